/*
 * Pins the sizes and offsets of the profile, receiver, playback, audio channel, serial and video
 * source records.
 */
#include "layout/layout_check.h"

KV_SIZE(ZRDCProfile, 272);
KV_OFFSET(ZRDCProfile, udwDefaultStandard, 136);
KV_OFFSET(ZRDCProfile, audwSupportStandards, 144);
KV_SIZE(ZRDCProfileList, 8);
KV_SIZE(ZRReceiverInfo, 340);
KV_OFFSET(ZRReceiverInfo, udwMode, 4);
KV_OFFSET(ZRReceiverInfo, szMediaUri, 16);
KV_OFFSET(ZRReceiverInfoList, astReceiverInfo, 4);
KV_SIZE(ZRTvWallInfo, 272);
KV_OFFSET(ZRTvWallInfo, udwTransportProtocol, 268);
KV_OFFSET(ZRDCPlaybackCond, ddwBeginTime, 24);
KV_OFFSET(ZRDCPlaybackCond, udwTransportProtocol, 40);
KV_OFFSET(ZRDCPlaybackCond, szURL, 56);
KV_SIZE(ZRAudioChannel, 208);
// 3332 is 4 + 16 * 208, and ZRSerialInfoList below is 4 + 16 * 168 = 2692, so a change to an
// entry's size changes its list too.
KV_SIZE(ZRAudioChannelList, 3332);
KV_SIZE(ZRSerialInfo, 168);
KV_SIZE(ZRSerialInfoList, 2692);
KV_SIZE(ZRSerialCfgInfo, 8);
KV_SIZE(ZRDisplayerID, 28);
KV_SIZE(ZRContentInfo, 276);
KV_OFFSET(ZRVideoSource, szURL, 32);
KV_OFFSET(ZRVideoSource, szLoginName, 552);
KV_OFFSET(ZRVideoSource, udwTransMode, 1132);
KV_OFFSET(ZRVideoSource, pstContentInfo, 1152);
KV_SIZE(ZRVideoSource, 1212);
KV_SIZE(ZRPassiveSendData, 12);
