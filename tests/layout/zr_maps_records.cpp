/*
 * Pins the layout of the base map, time template and TV wall login records for 4-byte pointers.
 */
#include "layout/layout_check.h"

KV_OFFSET(ZRBaseMapInfo, szName, 8);
KV_OFFSET(ZRBaseMapInfo, udwThumbnailSize, 136);
// This pointer has the 4 bytes from 140 to 144; 8-byte pointers would move the members after it.
KV_OFFSET(ZRBaseMapInfo, pcThumbnailPicData, 140);
KV_OFFSET(ZRBaseMapInfo, udwPictureSize, 144);
KV_OFFSET(ZRBaseMapInfo, pcPictureData, 148);
KV_SIZE(ZRBaseMapInfo, 152);
KV_SIZE(ZRTimeTemplateBindInfo, 8);
KV_OFFSET(ZRTimeTemplateBindResult, udwResultCode, 4);
KV_OFFSET(ZRTimeTemplateBindResult, udwID, 8);
KV_SIZE(ZRTimeTemplateBindResult, 400);
KV_OFFSET(ZRTimeTemplateUnbindResult, udwResultCode, 4);
KV_SIZE(ZRTimeTemplateUnbindResult, 264);
KV_OFFSET(ZRTimeTemplateResultList, pResults, 8);
KV_SIZE(ZRTimeTemplateResultList, 12);
KV_SIZE(ZRKVMStatus, 4);
KV_OFFSET(ZRTVWallLoginStatus, udwStatus, 4);
KV_SIZE(ZRTVWallLoginStatus, 268);
KV_SIZE(ZRTVWallLoginStatusList, 8);
