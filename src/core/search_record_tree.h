// What a queued search result owns: a picture search's picture; an object
// search's full picture, object array and each object's picture, rules,
// riders and lanes; a search-by-image result's snapshot pictures or its
// person's arrays and pictures. Each release leaves the record's pointers
// null and its counts 0.
#pragma once

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"
#include "src/core/alarm_data_tree.h"

namespace ns_Velkit {

void releasePicData(PicDataInfo &stInfo);
void releaseSearchObject(SearchObjectInfo &stObject);
void releaseObjectResult(ObjectResultInfo &stInfo);
void releaseSearchResult(SearchResult &stInfo);

template <>
struct QueryRecordRelease<PicDataInfo> {
    static void release(PicDataInfo &stInfo) { releasePicData(stInfo); }
};

template <>
struct QueryRecordRelease<ObjectResultInfo> {
    static void release(ObjectResultInfo &stInfo) { releaseObjectResult(stInfo); }
};

template <>
struct QueryRecordRelease<SearchResult> {
    static void release(SearchResult &stInfo) { releaseSearchResult(stInfo); }
};

}  // namespace ns_Velkit
