// Access-control area: attendance logs with their pictures, visit logs,
// daily attendance records, the capture setting.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/smart/smart_query.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/acs/pacs_common.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kUnknownAlarmType = 65535;
constexpr OvraField kFaceAttr[] = {
    OVRA_FLOAT(ACSAttendanceLogInfo, fTemperature, "Temperature"),
    OVRA_U32(ACSAttendanceLogInfo, udwMaskFlag, "MaskFlag"),
};
constexpr OvraField kLibMatch[] = {
    OVRA_U32(ACSAttendanceLogInfo, udwMatchStatus, "MatchStatus"),
};
constexpr OvraField kAttendanceLog[] = {
    OVRA_I64(ACSAttendanceLogInfo, ddwTimeStamp, "TimeStamp"),
    OVRA_TEXT(ACSAttendanceLogInfo, szDoorName, "DoorName"),
    OVRA_TEXT(ACSAttendanceLogInfo, szDoorNo, "DoorNo"),
    OVRA_U32(ACSAttendanceLogInfo, udwDoorDirect, "DoorDirect"),
    OVRA_TEXT(ACSAttendanceLogInfo, szCardNo, "CardNo"),
    OVRA_TEXT(ACSAttendanceLogInfo, szPersonName, "PersonName"),
    OVRA_U32(ACSAttendanceLogInfo, udwPersonType, "PersonType"),
    OVRA_TEXT(ACSAttendanceLogInfo, szPersonPhone, "PersonPhone"),
    OVRA_TEXT(ACSAttendanceLogInfo, szPersonDept, "PersonDept"),
    OVRA_U32(ACSAttendanceLogInfo, udwCardStatus, "CardStatus"),
    OVRA_OBJ(ACSAttendanceLogInfo, "FaceAttr", kFaceAttr),
    OVRA_OBJ(ACSAttendanceLogInfo, "CtrlLibMatchInfo", kLibMatch),
};

constexpr OvraField kVisitLog[] = {
    OVRA_U32(ACSVisitLogInfo, udwLogID, "LogID"),
    OVRA_U32(ACSVisitLogInfo, udwVisitorID, "VisitorID"),
    OVRA_TEXT(ACSVisitLogInfo, szVisitorName, "VisitorName"),
    OVRA_TEXT(ACSVisitLogInfo, szVisitorCompany, "VisitorCompany"),
    OVRA_TEXT(ACSVisitLogInfo, szVisitorPhone, "VisitorPhone"),
    OVRA_TEXT(ACSVisitLogInfo, szCardNo, "CardNo"),
    OVRA_U32(ACSVisitLogInfo, udwIntervieweeID, "IntervieweeID"),
    OVRA_TEXT(ACSVisitLogInfo, szIntervieweeName, "IntervieweeName"),
    OVRA_TEXT(ACSVisitLogInfo, szIntervieweeDept, "IntervieweeDept"),
    OVRA_I64(ACSVisitLogInfo, ddwScheduleStartTime, "ScheduleStartTime"),
    OVRA_I64(ACSVisitLogInfo, ddwRealStartTime, "RealStartTime"),
    OVRA_U32(ACSVisitLogInfo, udwStatus, "Status"),
};

constexpr OvraField kAttendanceRecord[] = {
    OVRA_TEXT(AttendanceRecordInfo, szDate, "Date"),
    OVRA_TEXT(AttendanceRecordInfo, szPersonName, "PersonName"),
    OVRA_TEXT(AttendanceRecordInfo, szPersonNumber, "PersonNumber"),
    OVRA_TEXT(AttendanceRecordInfo, szPersonDept, "PersonDept"),
    OVRA_TEXT(AttendanceRecordInfo, szChannelName, "ChannelName"),
    OVRA_U32(AttendanceRecordInfo, udwFirstPassTime, "FirstPassTime"),
    OVRA_U32(AttendanceRecordInfo, udwLastPassTime, "LastPassTime"),
};

constexpr OvraField kCapture[] = {
    OVRA_U32(PACSCaptureInfo, udwCaptureType, "CaptureType"),
};

// The texts of one search.
struct LogSearch {
    const char *pszPath;
    const char *pszList;
    const char *pszNoList;  // the family's array is missing (204)
    const char *pszEmpty;   // the family's array is empty (205)
};

constexpr LogSearch kAttendanceLogs = {"/OVRA/V1.0/PACS/AttendanceLogs", "ACSAttendanceLogList",
                                       "Get alarm log data fail", "Get alarm log size fail"};
constexpr LogSearch kVisitLogs = {"/OVRA/V1.0/PACS/VisitLogs", "ACSVisitLogList", "Get ACSVisitLogList fail",
                                  "Get alarm log Offset fail"};
constexpr LogSearch kAttendanceRecords = {"/OVRA/V1.0/PACS/AttendanceRecords", "AttendanceRecordList",
                                          "Get alarm log data fail", "Get alarm log size fail"};

constexpr AlarmCondTexts kAttendanceCondTexts = {"fail,enType is invaild,retcode: %d",
                                                 "fail,enSubType is invaild,retcode: %d", KORVAL_E_INVALID_PARAM};
constexpr AlarmCondTexts kVisitCondTexts = {"fail,enType is invaild,retcode: %d ",
                                            "fail,enSubType is invaild,retcode: %d", KORVAL_E_INVALID_PARAM};

uint32_t conditionsUsed(int32_t dwNum)
{
    return dwNum <= 0 ? 0u : std::min<uint32_t>(static_cast<uint32_t>(dwNum), KORVAL_MAX_SMART_QUERY_COND_NUM);
}

// A body that add() fills, printed; nothing when add() fails.
template <typename Add>
uint32_t buildBody(std::string &strBody, Add &&add)
{
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    const uint32_t udwRet = add(pBody);
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
}

bool addSigned(cJSON *pBody, const char *pszKey, int32_t dwValue)
{
    return cJSON_AddNumberToObject(pBody, pszKey, dwValue) != nullptr;
}

// "Limit", "Offset", "Num", then "QueryInfos" with alarm-type codes sent as
// their names; a conversion that fails sends nothing.
// Hand-built: alarm-type conditions go out as names of the caller's codes, the signed count as given.
uint32_t logSearchBody(const SmartQueryCond &stCond, const AlarmCondTexts &texts, const char *pszPath,
                       std::string &strBody)
{
    return buildBody(strBody, [&](cJSON *pBody) -> uint32_t {
        if (!addSigned(pBody, "Limit", stCond.dwLimit) || !addSigned(pBody, "Offset", stCond.dwOffset) ||
            !addSigned(pBody, "Num", stCond.dwNum)) {
            return KORVAL_E_NO_MEMORY;
        }
        return ovraAddAlarmQueryInfos(pBody, stCond.astQueryCondList, conditionsUsed(stCond.dwNum), texts, pszPath);
    });
}

}  // namespace

namespace pacs {

// Hand-built: the signed count goes out as the caller gave it while the list is cut to the record's room.
uint32_t smartListBody(const SmartQueryCond &stCond, std::string &strBody)
{
    return buildBody(strBody, [&](cJSON *pBody) -> uint32_t {
        if (!addSigned(pBody, "Num", stCond.dwNum) || !addSigned(pBody, "Limit", stCond.dwLimit) ||
            !addSigned(pBody, "Offset", stCond.dwOffset)) {
            return KORVAL_E_NO_MEMORY;
        }
        return ovraAddQueryInfos(pBody, "QueryInfoList", stCond.astQueryCondList, conditionsUsed(stCond.dwNum));
    });
}

}  // namespace pacs

namespace {

// The head of a log or record page, then read(item, record) for each of
// the first min(list length, Num, the caller's Limit) elements into a
// cleared record that is queued; Num becomes the records queued. A failing
// read drops its record.
// Hand-built: each missing part has its own code, and the records go onto the caller's query list.
template <typename List, typename Read>
uint32_t readLogPage(const cJSON *pData, const LogSearch &search, const SmartQueryCond &stCond,
                     ListQueryResult &stResult, List &list, Read &&read)
{
    stResult.udwNum = pacs::countOf(pData, "Num");
    if (stResult.udwNum == 0) {
        KLOG_ERR("Get real row fail");
        return KORVAL_E_FIND_HANDLE;
    }
    stResult.udwTotal = pacs::countOf(pData, "Total");
    if (stResult.udwTotal == 0) {
        KLOG_ERR("Get total real row fail");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pList = jsonMember(pData, search.pszList);
    if (pList == nullptr) {
        KLOG_ERR("%s", search.pszNoList);
        return KORVAL_E_JSON_NODE;
    }
    pacs::readU32(pData, "Offset", stResult.udwOffset);
    const uint32_t udwRows = std::min(pacs::arrayLength(pList), stResult.udwNum);
    if (udwRows == 0) {
        KLOG_ERR("%s", search.pszEmpty);
        return KORVAL_E_FIND_HANDLE;
    }
    return list.readItems(pList->child, queryLimited(udwRows, smartPageLimit(stCond)), read, &stResult.udwNum);
}

// One picture of a log into a buffer of its own: Size is the length of the
// Base64 text, at most the picture memory per record. 0 (the picture may
// stay empty), or 105.
// Hand-built: the picture's Base64 text is read at its announced size and decoded.
uint32_t readImage(const cJSON *pImage, ACSPersonImageInfo &stImage, const char *pszTooBig)
{
    pacs::readText(pImage, "Name", stImage.szName);
    const uint32_t udwSize = pacs::countOf(pImage, "Size");
    if (udwSize == 0 || udwSize > COvraManager::getPicMemSize()) {
        KLOG_WAR(pszTooBig, udwSize);
        return 0;
    }
    const cJSON *pText = jsonMember(pImage, "Data");
    std::string strText = cJSON_IsString(pText) && pText->valuestring != nullptr ? pText->valuestring : "";
    if (strText.size() > udwSize) {
        strText.resize(udwSize);
    }
    std::vector<uint8_t> vecPlain((strText.size() + 3) / 4 * 3 + 1);
    const uint32_t udwPlain =
        strText.empty() ? 0
                        : CCommonFunc::Base64Decode(strText.c_str(), static_cast<uint32_t>(vecPlain.size()),
                                                    vecPlain.data());
    if (udwPlain == 0) {
        return 0;
    }
    uint8_t *pucData = newClearedArray<uint8_t>(udwPlain);
    if (pucData == nullptr) {
        KLOG_ERR("Get Person Image data failed, memory new failed");
        return KORVAL_E_NO_MEMORY;
    }
    std::memcpy(pucData, vecPlain.data(), udwPlain);
    stImage.pucData = pucData;
    stImage.udwSize = udwPlain;
    return 0;
}

// Hand-built: the alarm type comes as a name that is turned into a code, the pictures as Base64.
uint32_t readAttendanceLog(const cJSON *pItem, ACSAttendanceLogInfo &stLog)
{
    std::string strType;
    stLog.udwAlarmType = CJsonFunc::GetStdString(pItem, "AlarmType", strType) == 0
                             ? COvraManager::getAlarmTypeByName(strType.c_str())
                             : kUnknownAlarmType;
    (void)ovraReadRecord(pItem, kAttendanceLog, stLog);
    const cJSON *pCompare = jsonMember(pItem, "CompareInfo");
    if (pCompare == nullptr) {
        return 0;
    }
    const cJSON *pPerson = jsonMember(pCompare, "PersonImage");
    const cJSON *pSnapshot = jsonMember(pCompare, "SnapshotImage");
    uint32_t udwRet = 0;
    if (pPerson == nullptr) {
        KLOG_WAR("Get Person Image is NULL");
    } else {
        udwRet = readImage(pPerson, stLog.stPersonImage,
                           "Get Person Image is too big or PersonImageSize is 0, udwDecodeSize = %u");
    }
    if (udwRet == 0 && pSnapshot == nullptr) {
        KLOG_WAR("Get Snapshot Image is NULL");
    } else if (udwRet == 0) {
        udwRet = readImage(pSnapshot, stLog.stSnapshotImage,
                           "Get Snapshot Image is too big or PersonImageSize is 0, udwDecodeSize = %u");
    }
    if (udwRet != 0) {
        releaseAttendanceLog(stLog);
    }
    return udwRet;
}

}  // namespace

uint32_t CPacsOVRA::getACSAttendanceLogList(const SmartQueryCond *pstCond, CACSAttendanceLogInfoQryList *pList,
                                            ListQueryResult *pstResult)
{
    if (pstCond == nullptr || pList == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = logSearchBody(*pstCond, kAttendanceCondTexts, kAttendanceLogs.pszPath, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kAttendanceLogs.pszPath, strBody, [&](const cJSON *pData) {
        return readLogPage(pData, kAttendanceLogs, *pstCond, *pstResult, *pList, readAttendanceLog);
    });
}

uint32_t CPacsOVRA::getACSVisitLogList(const SmartQueryCond *pstCond, CACSVisitLogInfoQryList *pList,
                                       ListQueryResult *pstResult)
{
    if (pstCond == nullptr || pList == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = logSearchBody(*pstCond, kVisitCondTexts, kVisitLogs.pszPath, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kVisitLogs.pszPath, strBody, [&](const cJSON *pData) {
        return readLogPage(pData, kVisitLogs, *pstCond, *pstResult, *pList,
                           [](const cJSON *pItem, ACSVisitLogInfo &stLog) {
                               return ovraReadRecord(pItem, kVisitLog, stLog);
                           });
    });
}

uint32_t CPacsOVRA::getAttendanceRecordList(const SmartQueryCond *pstCond, CAttendanceRecordQryList *pList,
                                            ListQueryResult *pstResult)
{
    if (pstCond == nullptr || pList == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = pacs::smartListBody(*pstCond, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const LogSearch &search = kAttendanceRecords;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, search.pszPath, strBody, [&](const cJSON *pData) {
        return readLogPage(pData, search, *pstCond, *pstResult, *pList,
                           [](const cJSON *pItem, AttendanceRecordInfo &stRec) {
                               return ovraReadRecord(pItem, kAttendanceRecord, stRec);
                           });
    });
}

uint32_t CPacsOVRA::setPACSCaptureInfo(const PACSCaptureInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return OVRA_SEND_RECORD(OvraVerb::Post, "/OVRA/V1.0/PACS/Controller/CaptureInfo", kCapture, *pstInfo, true, 0);
}

}  // namespace ns_Velkit
