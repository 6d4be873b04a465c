#include "layout/layout_check.h"

KV_SIZE(NetWorkInfo, 40);
KV_OFFSET(NetWorkInfo, udwHttpPort, 32);
KV_OFFSET(NetWorkInfo, udwRtspPort, 36);
KV_SIZE(AlarmInputInfo, 64);
KV_SIZE(AlarmOutputInfo, 80);
KV_OFFSET(AlarmOutputInfo, udwChannelID, 64);
KV_OFFSET(AlarmOutputInfo, udwIdleState, 68);
KV_OFFSET(AlarmOutputInfo, udwDelay, 72);

KV_OFFSET(ChannelsBasicInfo, szAddress, 8);
KV_OFFSET(ChannelsBasicInfo, szDDNSAddress, 72);
KV_OFFSET(ChannelsBasicInfo, udwPort, 136);
KV_OFFSET(ChannelsBasicInfo, szLoginName, 140);
KV_OFFSET(ChannelsBasicInfo, szPassword, 396);
KV_OFFSET(ChannelsBasicInfo, udwAccessProtocol, 652);
KV_OFFSET(ChannelsBasicInfo, uwRemoteIndexNum, 656);
KV_OFFSET(ChannelsBasicInfo, audwRemoteIndexList, 660);
KV_OFFSET(ChannelsBasicInfo, udwRemoteIndex, 2708);
KV_OFFSET(ChannelsBasicInfo, szGBUniCode, 2712);
KV_OFFSET(ChannelsBasicInfo, udwGBTransport, 2744);
KV_OFFSET(ChannelsBasicInfo, udwIsPTZNeeded, 2876);
KV_OFFSET(ChannelsBasicInfo, udwLongHaulEnabled, 2880);
KV_SIZE(ChannelsBasicInfo, 2884);
KV_SIZE(ChannelsInfos, 2052);

KV_SIZE(ChnBaseInfo, 412);
KV_OFFSET(ChnBaseInfo, udwChnType, 12);
KV_OFFSET(ChnBaseInfo, szName, 24);
KV_OFFSET(ChnBaseInfo, udwPermission, 280);
KV_OFFSET(ChnBaseInfo, udwFunctionType, 292);
KV_SIZE(DecodeChnDetailInfo, 1196);
KV_OFFSET(DecodeChnDetailInfo, udwResolutionNum, 412);
KV_OFFSET(DecodeChnDetailInfo, udwScreenNum, 672);
KV_OFFSET(DecodeChnDetailInfo, dwResolutionDefault, 932);
KV_SIZE(AudioChnDetailInfo, 672);
KV_OFFSET(AudioChnDetailInfo, dwAssociatedResID, 412);
KV_SIZE(ZREncodeChnDetailInfo, 676);
KV_OFFSET(ZREncodeChnDetailInfo, dwVideoInPortType, 412);

KV_SIZE(UploadFileInfo, 448);
KV_OFFSET(UploadFileInfo, szMd5, 128);
KV_SIZE(AudioFileInfo, 1292);
KV_OFFSET(AudioFileInfo, szFileName, 12);
KV_OFFSET(AudioOutputCfg, udwGain, 4);
KV_OFFSET(SDKConfig, udwRebootCheck, 0);
