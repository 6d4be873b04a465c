// The tables that queued second-generation TV walls own: FindNext hands
// them into the caller's arrays and frees them.
#pragma once

#include <array>

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

template <>
struct QueryRecordArrays<ZRTVWallCfg_V30> {
    static constexpr bool kOwnsArrays = true;
    static const std::array<QueryArrayField, 3> &fields()
    {
        static const std::array<QueryArrayField, 3> kFields = {
            KV_QUERY_ARRAY(ZRTVWallCfg_V30, udwSpecialFormatNum, pstSpecialFormats,
                           "pstTVWallCfg->pstSpecialFormats is NULL"),
            KV_QUERY_ARRAY(ZRTVWallCfg_V30, udwSpecialLEDResolutionNum, pstSpecialLEDResolution,
                           "pstTVWallCfg->pstSpecialLEDResolution is NULL"),
            KV_QUERY_ARRAY(ZRTVWallCfg_V30, udwVideoOutInfoNum, pstVideoOutInfos,
                           "pstTVWallCfg->pstVideoOutInfos is NULL"),
        };
        return kFields;
    }
};

// A listed base map owns its thumbnail (a tracked byte array) until FindNext
// hands it over or the list goes.
template <>
struct QueryRecordRelease<ZRBaseMapInfo> {
    static void release(ZRBaseMapInfo &rec)
    {
        if (rec.pcThumbnailPicData != nullptr) {
            KV_DELETE_ARRAY(rec.pcThumbnailPicData);
            rec.pcThumbnailPicData = nullptr;
        }
        rec.udwThumbnailSize = 0;
    }
};

// A listed scene sequence plan owns its scene list and its time table
// (tracked arrays) until FindNext hands the plan out or the list goes.
template <>
struct QueryRecordRelease<ZRScenesPlanInfo> {
    static void release(ZRScenesPlanInfo &rec)
    {
        if (rec.stTimerInfo.pudwSceneIDList != nullptr) {
            KV_DELETE_ARRAY(rec.stTimerInfo.pudwSceneIDList);
            rec.stTimerInfo.pudwSceneIDList = nullptr;
        }
        if (rec.stTimeTableInfo.pstTimeTableList != nullptr) {
            KV_DELETE_ARRAY(rec.stTimeTableInfo.pstTimeTableList);
            rec.stTimeTableInfo.pstTimeTableList = nullptr;
        }
    }
};

}  // namespace ns_Velkit
