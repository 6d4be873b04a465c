#include "layout/layout_check.h"

KV_SIZE(VideoStreamCfg, 68);
KV_OFFSET(VideoStreamCfg, udwCodec, 24);
KV_OFFSET(VideoStreamCfg, udwCBR, 36);
KV_SIZE(VideoEncodeCodecCap, 296);
KV_OFFSET(VideoEncodeCodecCap, udwGOPMin, 264);
KV_SIZE(VideoEncodeCap, 4752);
KV_OFFSET(VideoEncodeCap, dwQualityMin, 4744);
KV_SIZE(FocusModeInfo, 20);
KV_SIZE(IrCutFilterInfo, 20);
KV_SIZE(DefoggingInfo, 72);
KV_OFFSET(DefoggingInfo, fLevel, 4);

KV_SIZE(OSDTimeCfg, 24);
KV_SIZE(OSDTextCfg, 84);
KV_OFFSET(OSDCfg, stName, 24);
KV_OFFSET(OSDCfg, usOverlayNum, 108);
KV_OFFSET(OSDCfg, astOverlay, 112);
KV_SIZE(OSDCfg, 616);
KV_SIZE(OSDEntryCfg, 84);
KV_SIZE(OSDCfgEx, 676);
