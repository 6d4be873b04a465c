// What a queued monitoring record owns: the tracked arrays its Find gave it,
// freed when its list goes without handing it out.
#pragma once

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

// Each frees the record's arrays and leaves their pointers null and counts 0.
void releasePersonMonitorInfo(PersonMonitorInfo &stInfo);
void releaseLinkAction(LinkAction &stInfo);
void releaseMonitorDevResultInfo(MonitorDevResultInfo &stInfo);

template <>
struct QueryRecordRelease<PersonMonitorInfo> {
    static void release(PersonMonitorInfo &stInfo) { releasePersonMonitorInfo(stInfo); }
};
template <>
struct QueryRecordRelease<LinkAction> {
    static void release(LinkAction &stInfo) { releaseLinkAction(stInfo); }
};
template <>
struct QueryRecordRelease<MonitorDevResultInfo> {
    static void release(MonitorDevResultInfo &stInfo) { releaseMonitorDevResultInfo(stInfo); }
};

}  // namespace ns_Velkit
