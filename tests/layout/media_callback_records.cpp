#include "layout/layout_check.h"

KV_SIZE(StreamDataCBInfo, 20);
KV_OFFSET(StreamDataCBInfo, dwCBType, 4);
KV_OFFSET(StreamDataCBInfo, cbVideoCallBack, 8);
KV_OFFSET(StreamDataCBInfo, cbAudioCallBack, 12);
KV_OFFSET(StreamDataCBInfo, lpUserData, 16);

KV_SIZE(ParseVideoData, 40);
KV_OFFSET(ParseVideoData, udwEncodeType, 12);
KV_OFFSET(ParseVideoData, udwFrameNum, 32);
KV_OFFSET(ParseVideoData, udwReserved, 36);

KV_SIZE(DecodeVideoData, 56);
KV_OFFSET(DecodeVideoData, udwStrideY, 12);
KV_OFFSET(DecodeVideoData, udwTimeStamp, 36);
KV_OFFSET(DecodeVideoData, audwReserved, 40);
KV_OFFSET(DecodeVideoData, udwFrameNum, 48);
KV_OFFSET(DecodeVideoData, udwFrameRate, 52);

KV_SIZE(DecodeVideoDataV30, 328);
KV_OFFSET(DecodeVideoDataV30, udwReserved0, 40);
KV_OFFSET(DecodeVideoDataV30, udwEncodeType, 44);
KV_OFFSET(DecodeVideoDataV30, udwKeyFrame, 60);
KV_OFFSET(DecodeVideoDataV30, audwReserved1, 64);
KV_OFFSET(DecodeVideoDataV30, audwReserved2, 72);

KV_SIZE(ParseAudioData, 32);
KV_OFFSET(ParseAudioData, udwEncodeType, 8);
KV_OFFSET(ParseAudioData, udwTimeStamp, 20);
KV_OFFSET(ParseAudioData, audwReserved, 24);

KV_SIZE(DecodeAudioData, 12);
KV_OFFSET(DecodeAudioData, udwSampleRate, 8);
KV_SIZE(ParseVoiceData, 12);
KV_OFFSET(ParseVoiceData, udwEncodeType, 8);

KV_SIZE(PlayBackNameInfo, 304);
KV_OFFSET(PlayBackNameInfo, tBeginTime, 264);
KV_OFFSET(PlayBackNameInfo, tEndTime, 272);
KV_OFFSET(PlayBackNameInfo, dwLinkMode, 280);
KV_OFFSET(PlayBackNameInfo, hPlayWnd, 284);
KV_OFFSET(PlayBackNameInfo, dwDownloadSpeed, 292);
KV_OFFSET(PlayBackNameInfo, dwRelayFlags, 296);
KV_SIZE(ZoomRect, 16);
KV_OFFSET(ZoomRect, dwBottom, 12);
KV_SIZE(VideoEffectInfo, 20);
KV_OFFSET(VideoEffectInfo, dwAdjust5, 16);
KV_SIZE(PlaybackUrlCond, 40);
KV_OFFSET(PlaybackUrlCond, udwExtended, 36);
