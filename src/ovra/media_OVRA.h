// The media area: streams, snapshots, OSD, record searches and recording.
// Operations not declared here answer 203 through the stubs of
// COvraAreaMedia (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CRecordQryList;

class CMediaOVRA : public COvraAreaMedia {
public:
    // ---- record file search and record range (media_record_OVRA.cpp) ----
    // The condition's ChannelID is used as the caller gave it. Found files are
    // appended to the list; entries appended before a failure stay.
    uint32_t getRecordFileList(const RecordFindCond *pstFindCond, CRecordQryList *pList);
    // pstPageInfo and pstResultInfo may be null.
    uint32_t getRecordFileList_V40(const RecordFindCond *pstFindCond, const RecordPageInfo *pstPageInfo,
                                   RecordQueryResultInfo *pstResultInfo, CRecordQryList *pList);
    uint32_t getRecordListByEvent(const EventFileFindCond *pstEventFileCond, CRecordQryList *pList);
    uint32_t getSmartRecordList(const SmartRecordFindCond *pstFindCond, CRecordQryList *pList);
    uint32_t queryRecordRange(const RecordRangeChnList *pstChlList, RecordTimeList *pstRecordTimeList);
    // ---- end of record file search and record range ----
};

}  // namespace ns_Velkit
