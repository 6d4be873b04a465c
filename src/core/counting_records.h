// What a queued crowd-density group owns: the tracked channel-rule array its
// Find gave it, freed when its list goes without handing it out.
#pragma once

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

// Frees the group's channel-rule array and leaves its pointer null and count 0.
void releaseCrowdDensityGroupInfo(CrowdDensityGroupInfo &stInfo);

template <>
struct QueryRecordRelease<CrowdDensityGroupInfo> {
    static void release(CrowdDensityGroupInfo &stInfo) { releaseCrowdDensityGroupInfo(stInfo); }
};

}  // namespace ns_Velkit
