/*
 * Pins the sizes and offsets of the scene, scene plan and scene window records, several of which
 * build on one another.
 */
#include "layout/layout_check.h"

KV_OFFSET(ZRSceneBase, udwOrderNo, 264);
KV_OFFSET(ZRSceneBase, byRes, 276);
KV_SIZE(ZRSceneBase, 296);
// 296 equals the size of ZRSceneBase, as does the offset of udwModifyType below.
KV_OFFSET(ZRSceneShortInfo, udwIsCurrent, 296);
KV_SIZE(ZRSceneShortInfo, 364);
KV_OFFSET(ZRSceneModifyInfo, udwModifyType, 296);
KV_SIZE(ZRSceneModifyInfo, 300);
KV_SIZE(ZRSceneTimeSection, 36);
KV_OFFSET(ZRSceneDayPlan, astTimeSection, 8);
KV_SIZE(ZRSceneDayPlan, 296);
KV_OFFSET(ZRScenePlan, astPlans, 8);
// The plans start at 8 and leave 2368 bytes, eight entries of 296; such an entry is in turn 8 + 8
// * 36.
KV_SIZE(ZRScenePlan, 2376);
KV_OFFSET(ZRSceneDetailInfo, szTVWallCode, 264);
KV_OFFSET(ZRSceneDetailInfo, udwVirtualLEDSize, 736);
KV_OFFSET(ZRSceneDetailInfo, pstWndInfo, 748);
KV_OFFSET(ZRSceneDetailInfo, pstWindowsSequenceBindInfo, 772);
KV_OFFSET(ZRSceneDetailInfo, udwSceneSessionMode, 784);
KV_SIZE(ZRSceneDetailInfo, 788);
KV_OFFSET(ZRSceneWindowInfo, udwWindowType, 268);
KV_OFFSET(ZRSceneWindowInfo, udwBotRightY, 308);
KV_SIZE(ZRSceneWindowInfo, 312);
KV_OFFSET(ZRGroupWindowInfo, pstWindowInfo, 20);
KV_SIZE(ZRGroupWindowInfo, 24);
KV_OFFSET(ZRSceneVideoInChannel, stPaneInfo, 12);
KV_SIZE(ZRSceneVideoInChannel, 36);
KV_OFFSET(ZRTVWallCurrentScene, pstVideoInChannel, 28);
KV_SIZE(ZRTVWallCurrentScene, 32);
