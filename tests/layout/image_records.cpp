#include "layout/layout_check.h"

KV_SIZE(ImageSceneAutoSwitchInfo, 260);
KV_SIZE(ImageSceneTemplateInfo, 260);
KV_SIZE(ImageSceneEnvironment, 268);
KV_OFFSET(ImageSceneTrigger, udwEnvironmentNum, 32);
KV_OFFSET(ImageSceneTrigger, astEnvironment, 36);
KV_SIZE(ImageSceneTrigger, 828);
KV_OFFSET(ImageSceneInfo, udwAutoSwitchEnable, 128);
KV_OFFSET(ImageSceneInfo, udwTriggerNum, 144);
KV_OFFSET(ImageSceneInfo, astTrigger, 148);
KV_SIZE(ImageSceneInfo, 3716);
KV_OFFSET(ImageAllSceneInfo, astScene, 4);
KV_SIZE(ImageAllSceneInfo, 18840);

KV_SIZE(ImagingCfg, 268);
KV_SIZE(ImageEnhanceCfg, 280);
KV_OFFSET(ImageEnhanceCfg, udw3DNoiseReduce, 24);
KV_SIZE(ImageWhiteBalanceCfg, 268);
KV_SIZE(ImageLampCtrlCfg, 288);
KV_OFFSET(ImageLampCtrlCfg, udwLaserAngle, 28);
KV_SIZE(BackFocusCtrl, 264);

KV_OFFSET(ImageExposureCfg, udwIris, 12);
KV_OFFSET(ImageExposureCfg, udwShutter, 152);
KV_OFFSET(ImageExposureCfg, udwSlowestShutter, 168);
KV_OFFSET(ImageExposureCfg, udwGain, 300);
KV_OFFSET(ImageExposureCfg, udwWideDynamicMode, 440);
KV_OFFSET(ImageExposureCfg, udwAntiFlicker, 456);
KV_OFFSET(ImageExposureCfg, udwMeteringMode, 588);
KV_OFFSET(ImageExposureCfg, udwTopLeftX, 600);
KV_OFFSET(ImageExposureCfg, udwBottomRightX, 736);
KV_OFFSET(ImageExposureCfg, udwDayNightMode, 1128);
KV_OFFSET(ImageExposureCfg, udwDayNightTime, 1136);
KV_OFFSET(ImageExposureCfg, udwAERecoveryTime, 1268);
KV_SIZE(ImageExposureCfg, 1524);
