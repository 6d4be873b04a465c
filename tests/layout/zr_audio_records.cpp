/*
 * Pins the byte sizes and member offsets of the audio output and channel relation records, whose
 * pointers take 4 bytes each.
 */
#include "layout/layout_check.h"

KV_SIZE(ZRAudioOutputInfo, 12);
KV_OFFSET(ZRWinAudioOutput, stAudioOutputInfo, 8);
KV_OFFSET(ZRWinAudioOutput, byRes, 20);
// 8 bytes and the 12 of stAudioOutputInfo put byRes at 20, which leaves it 128.
KV_SIZE(ZRWinAudioOutput, 148);
KV_OFFSET(ZRWinAudioOutputList, astWinAudioOutput, 4);
KV_SIZE(ZRWinAudioOutputList, 4 + 148 * KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT);
KV_OFFSET(ZRAudioOutChnInfo, szChannelName, 4);
KV_OFFSET(ZRAudioOutChnInfo, udwIndex, 132);
KV_OFFSET(ZRAudioOutChnInfo, udwStatus, 140);
KV_SIZE(ZRAudioOutChnInfo, 272);
KV_OFFSET(ZRChnIDList, pudwIDs, 4);
KV_SIZE(ZRChnIDList, 8);
KV_SIZE(ZRRelatedChannel, 68);
KV_OFFSET(ZRRelatedChnResult, stDstChannel, 68);
KV_OFFSET(ZRRelatedChnResult, udwResultCode, 136);
KV_SIZE(ZRRelatedChnResult, 268);
KV_OFFSET(ZRRelatedChnResList, pstResults, 4);
KV_SIZE(ZRRelatedChnResList, 8);
