// System area: reboot, factory reset, the device clock and daylight saving.
#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "KorvalSDK.h"
#include "base/calendar.h"
#include "base/json_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

// The first named row with exactly this name gives the code; none leaves it.
bool zoneCodeOf(const char *pszName, uint32_t &udwCode)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = TimeZoneNameTable(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].pszText != nullptr && pRows[i].pszText[0] != '\0' && strcmp(pRows[i].pszText, pszName) == 0) {
            udwCode = pRows[i].udwCode;
            return true;
        }
    }
    return false;
}

// The name of the first row with this code; an unknown code is "".
const char *zoneNameOf(uint32_t udwCode)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = TimeZoneNameTable(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].udwCode == udwCode && pRows[i].pszText != nullptr) {
            return pRows[i].pszText;
        }
    }
    return "";
}

const cJSON *itemOf(const cJSON *pObj, const char *pszKey)
{
    return jsonMember(pObj, pszKey);  // case-insensitive
}

// Numbers beyond a field's range give its nearer end (valueint is held
// within int's range), never a cast of a double that does not fit.
void readI32(const cJSON *pObj, const char *pszKey, int32_t &dwOut)
{
    const cJSON *p = itemOf(pObj, pszKey);
    if (cJSON_IsNumber(p)) {
        dwOut = p->valueint;
    }
}

void readU32(const cJSON *pObj, const char *pszKey, uint32_t &udwOut)
{
    const cJSON *p = itemOf(pObj, pszKey);
    if (cJSON_IsNumber(p)) {
        udwOut = static_cast<uint32_t>(CJsonFunc::NumberToInt64(p->valuedouble));
    }
}

void readI64(const cJSON *pObj, const char *pszKey, int64_t &ddwOut)
{
    const cJSON *p = itemOf(pObj, pszKey);
    if (cJSON_IsNumber(p)) {
        ddwOut = CJsonFunc::NumberToInt64(p->valuedouble);
    }
}

// Cut to the field and always terminated inside it.
template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szOut)[N])
{
    const cJSON *p = itemOf(pObj, pszKey);
    if (cJSON_IsString(p) && p->valuestring != nullptr) {
        snprintf(szOut, N, "%s", p->valuestring);
    }
}

// The wire counts weekdays 1..7 with Sunday as 7; the record 0..6.
int32_t weekdayFromWire(int32_t dwDay)
{
    return dwDay == 7 ? 0 : dwDay;
}
int32_t weekdayToWire(int32_t dwDay)
{
    return dwDay == 0 ? 7 : dwDay;
}

// Hand-built: the weekday goes out in the wire's count (Sunday 7).
cJSON *dstPoint(int32_t dwMonth, int32_t dwWeekNum, int32_t dwWeekDay, int32_t dwHour)
{
    cJSON *p = cJSON_CreateObject();
    if (p != nullptr) {
        cJSON_AddNumberToObject(p, "Month", dwMonth);
        cJSON_AddNumberToObject(p, "WeekNum", dwWeekNum);
        cJSON_AddNumberToObject(p, "WeekDay", weekdayToWire(dwWeekDay));
        cJSON_AddNumberToObject(p, "Hour", dwHour);
    }
    return p;
}

constexpr uint32_t kSelfChannel = 0xFFFFFF;
constexpr size_t kPathSize = 128;

// The channel's path, or the device's own for the device itself.
OvraPath<kPathSize> channelPath(uint32_t udwChn, const char *pszTail)
{
    if (udwChn == kSelfChannel) {
        return OvraPath<kPathSize>("/OVRA/V1.0/System/%s", pszTail);
    }
    return OvraPath<kPathSize>("/OVRA/V1.0/Channels/%u/System/%s", udwChn, pszTail);
}

constexpr OvraField kSyncMode[] = {OVRA_U32(TimeSyncModeCfg, udwMode, "Mode")};

// Both time records carry the zone and the two display formats under the
// same keys; only the form of the device time differs.
template <class TimeRec, class ReadTime>
uint32_t parseTimeRecord(const cJSON *pJsData, TimeRec *pstSystemTimeInfo, ReadTime readTime)
{
    if (pJsData == nullptr) {
        KLOG_ERR("Invalid param, pJsData : %p", static_cast<const void *>(pJsData));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstSystemTimeInfo == nullptr) {
        KLOG_ERR("Invalid param, pstSystemTimeInfo : %p", static_cast<void *>(pstSystemTimeInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    const cJSON *pZone = itemOf(pJsData, "TimeZone");
    if (cJSON_IsString(pZone) && pZone->valuestring != nullptr) {
        zoneCodeOf(pZone->valuestring, pstSystemTimeInfo->udwTimeZone);
    }
    readTime(itemOf(pJsData, "DeviceTime"), *pstSystemTimeInfo);
    readU32(pJsData, "DateFormat", pstSystemTimeInfo->udwDateFormat);
    readU32(pJsData, "HourFormat", pstSystemTimeInfo->udwHourFormat);
    return 0;
}

}  // namespace

uint32_t CSystemOVRA::reboot()
{
    OvraReply oReply;
    cJSON *pCreatedID = nullptr;
    uint32_t udwRet = ovraPutByHeader("/OVRA/V1.0/System/Reboot", &pCreatedID, &oReply.m_pData, &oReply.m_pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int>(udwRet));
    }
    return udwRet;
}

uint32_t CSystemOVRA::resetSystemFactory(uint32_t udwMode)
{
    // Hand-built: one key from the argument, no record behind it.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "Mode", udwMode);
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/System/FactoryReset", pBody, true, nullptr);
}

uint32_t CSystemOVRA::parseSystemTimeCfg(const cJSON *pJsData, SystemTimeInfo *pstSystemTimeInfo)
{
    return parseTimeRecord(pJsData, pstSystemTimeInfo, [](const cJSON *pTime, SystemTimeInfo &stRec) {
        const int64_t ddwTime = cJSON_IsNumber(pTime) ? CJsonFunc::NumberToInt64(pTime->valuedouble) : 0;
        if (ddwTime >= 0) {
            const time_t tTime = static_cast<time_t>(ddwTime);
            struct tm stTm;
            int32_t dwYear = 0;
            // The runtime counts years past what the record's field holds.
            if (localtime_r(&tTime, &stTm) != nullptr && calendarYear(stTm, dwYear)) {
                stRec.dwYear = dwYear;
                stRec.dwMonth = stTm.tm_mon + 1;
                stRec.dwDay = stTm.tm_mday;
                stRec.dwHour = stTm.tm_hour;
                stRec.dwMinute = stTm.tm_min;
                stRec.dwSecond = stTm.tm_sec;
            }
        }
    });
}

uint32_t CSystemOVRA::getSystemTimeCfg(SystemTimeInfo *pstSystemTimeInfo)
{
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/System/Time", std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // A reply the parser refuses is a failure, not an untouched record
    // reported as read.
    return parseSystemTimeCfg(oReply.data(), pstSystemTimeInfo);
}

uint32_t CSystemOVRA::setSyncTime(const SystemTimeInfo *pstSystemTimeInfo)
{
    if (pstSystemTimeInfo == nullptr) {
        KLOG_ERR("Invalid param, pstSystemTimeInfo : %p", static_cast<const void *>(pstSystemTimeInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    const SystemTimeInfo &st = *pstSystemTimeInfo;
    struct tm stTm;
    if (!calendarToTm(st.dwYear, st.dwMonth, st.dwDay, st.dwHour, st.dwMinute, st.dwSecond, stTm)) {
        KLOG_ERR("Invalid param, dwYear : %d, dwMonth : %d", st.dwYear, st.dwMonth);
        return KORVAL_E_INVALID_PARAM;
    }
    stTm.tm_isdst = 0;  // the host's standard time
    const int64_t ddwTime = static_cast<int64_t>(mktime(&stTm));

    // Hand-built: the zone goes out as its name and the time is the host's reading of the record.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddStringToObject(pBody, "TimeZone", zoneNameOf(pstSystemTimeInfo->udwTimeZone));
        cJSON_AddNumberToObject(pBody, "DeviceTime", static_cast<double>(ddwTime));
        cJSON_AddNumberToObject(pBody, "DateFormat", pstSystemTimeInfo->udwDateFormat);
        cJSON_AddNumberToObject(pBody, "HourFormat", pstSystemTimeInfo->udwHourFormat);
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/System/Time", pBody, true, nullptr);
}

uint32_t CSystemOVRA::parseSystemTimeCfg_V30(const cJSON *pJsData, SystemTimeInfoV30 *pstSystemTimeInfo)
{
    return parseTimeRecord(pJsData, pstSystemTimeInfo, [](const cJSON *pTime, SystemTimeInfoV30 &stRec) {
        if (cJSON_IsNumber(pTime)) {
            stRec.ddwDeviceTime = CJsonFunc::NumberToInt64(pTime->valuedouble);
        }
    });
}

uint32_t CSystemOVRA::getSystemTimeCfgV30(uint32_t udwChn, SystemTimeInfoV30 *pstSystemTimeInfo)
{
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, channelPath(udwChn, "Time"), std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return parseSystemTimeCfg_V30(oReply.data(), pstSystemTimeInfo);
}

uint32_t CSystemOVRA::setSystemTimeCfgV30(uint32_t udwChn, const SystemTimeInfoV30 *pstSystemTimeInfo)
{
    if (pstSystemTimeInfo == nullptr) {
        KLOG_ERR("Invalid param, pstSystemTimeInfo : %p", static_cast<const void *>(pstSystemTimeInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: the zone goes out as its name.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddStringToObject(pBody, "TimeZone", zoneNameOf(pstSystemTimeInfo->udwTimeZone));
        cJSON_AddNumberToObject(pBody, "DeviceTime", static_cast<double>(pstSystemTimeInfo->ddwDeviceTime));
        cJSON_AddNumberToObject(pBody, "DateFormat", pstSystemTimeInfo->udwDateFormat);
        cJSON_AddNumberToObject(pBody, "HourFormat", pstSystemTimeInfo->udwHourFormat);
    }
    return OVRA_SEND_JSON(OvraVerb::Put, channelPath(udwChn, "Time"), pBody, true, nullptr);
}

uint32_t CSystemOVRA::parseNTPCfgList(const cJSON *pJsData, NTPCfgExInfo *pstNTPCfgExInfo)
{
    if (pJsData == nullptr) {
        KLOG_ERR("Invalid param, pJsData : %p", static_cast<const void *>(pJsData));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstNTPCfgExInfo == nullptr) {
        KLOG_ERR("Invalid param, pstNTPCfgExInfo : %p", static_cast<void *>(pstNTPCfgExInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: the count is a 64-bit word, and only numbers are taken from the reply.
    readI64(pJsData, "Num", pstNTPCfgExInfo->ddwNum);
    const cJSON *pList = itemOf(pJsData, "NTPServerInfos");
    if (pList == nullptr) {
        KLOG_ERR("Parse pJsNTPList fail,NTPList is NULL");
        return KORVAL_E_JSON_NODE;
    }
    int iFill = cJSON_GetArraySize(pList);
    iFill = iFill < KORVAL_MAX_NTP_SERVER_NUM ? iFill : KORVAL_MAX_NTP_SERVER_NUM;
    CJsonCursor listItems(pList);
    for (int i = 0; i < iFill; ++i) {
        const cJSON *pItem = listItems.next();
        if (pItem == nullptr) {
            KLOG_ERR("Parse pJsNTPList fail");
            return KORVAL_E_JSON_NODE;
        }
        NTPServerInfo &st = pstNTPCfgExInfo->astNTPServerInfo[i];
        readU32(pItem, "Enabled", st.udwEnabled);
        readI64(pItem, "AddressType", st.ddwAddressType);
        readText(pItem, "IPAddress", st.szIPAddress);
        readText(pItem, "DomainName", st.szDomainName);
        readI64(pItem, "Port", st.ddwPort);
        readI64(pItem, "SynchronizeInterval", st.ddwSynchronizeInterval);
    }
    return 0;
}

uint32_t CSystemOVRA::getNTPCfgList(NTPCfgExInfo *pstNTPCfgExInfo)
{
    return getNTPCfgListV30(kSelfChannel, pstNTPCfgExInfo);
}

uint32_t CSystemOVRA::setNTPCfgList(const NTPCfgExInfo *pstNTPCfgExInfo)
{
    return setNTPCfgListV30(kSelfChannel, pstNTPCfgExInfo);
}

uint32_t CSystemOVRA::getNTPCfgListV30(uint32_t udwChn, NTPCfgExInfo *pstNTPCfgExInfo)
{
    OvraReply oReply;
    uint32_t udwRet =
        ovraAreaCall(*this, OvraVerb::Get, channelPath(udwChn, "Time/NTP"), std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return parseNTPCfgList(oReply.data(), pstNTPCfgExInfo);
}

uint32_t CSystemOVRA::setNTPCfgListV30(uint32_t udwChn, const NTPCfgExInfo *pstNTPCfgExInfo)
{
    if (pstNTPCfgExInfo == nullptr) {
        KLOG_ERR("Invalid param, pstNTPCfgExInfo : %p", static_cast<const void *>(pstNTPCfgExInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: the 64-bit count goes out as given while the list is cut to its capacity.
    const int64_t ddwNum = pstNTPCfgExInfo->ddwNum;
    const int iSend = ddwNum < 0 ? 0 : (ddwNum > KORVAL_MAX_NTP_SERVER_NUM ? KORVAL_MAX_NTP_SERVER_NUM : int(ddwNum));
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pList = cJSON_CreateArray();
    if (pBody == nullptr || pList == nullptr) {
        cJSON_Delete(pBody);
        cJSON_Delete(pList);
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pBody, "Num", static_cast<double>(ddwNum));
    for (int i = 0; i < iSend; ++i) {
        const NTPServerInfo &st = pstNTPCfgExInfo->astNTPServerInfo[i];
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            continue;
        }
        cJSON_AddNumberToObject(pItem, "Enabled", st.udwEnabled);
        cJSON_AddNumberToObject(pItem, "AddressType", static_cast<double>(st.ddwAddressType));
        cJSON_AddStringToObject(pItem, "IPAddress", std::string(st.szIPAddress, strnlen(st.szIPAddress, 64)).c_str());
        cJSON_AddStringToObject(pItem, "DomainName",
                                std::string(st.szDomainName, strnlen(st.szDomainName, 64)).c_str());
        cJSON_AddNumberToObject(pItem, "Port", static_cast<double>(st.ddwPort));
        cJSON_AddNumberToObject(pItem, "SynchronizeInterval", static_cast<double>(st.ddwSynchronizeInterval));
        cJSON_AddItemToArray(pList, pItem);
    }
    cJSON_AddItemToObject(pBody, "NTPServerInfos", pList);
    return OVRA_SEND_JSON(OvraVerb::Put, channelPath(udwChn, "Time/NTP"), pBody, true, nullptr);
}

uint32_t CSystemOVRA::getDeviceTimeSyncmode(TimeSyncModeCfg *pstTimeSyncModeCfg)
{
    return getDeviceTimeSyncmodeV30(kSelfChannel, pstTimeSyncModeCfg);
}

uint32_t CSystemOVRA::setDeviceTimeSyncmode(const TimeSyncModeCfg *pstTimeSyncModeCfg)
{
    return setDeviceTimeSyncmodeV30(kSelfChannel, pstTimeSyncModeCfg);
}

uint32_t CSystemOVRA::getDeviceTimeSyncmodeV30(uint32_t udwChn, TimeSyncModeCfg *pstTimeSyncModeCfg)
{
    if (pstTimeSyncModeCfg == nullptr) {
        KLOG_ERR("Invalid param, pstTimeSyncModeCfg : %p", static_cast<void *>(pstTimeSyncModeCfg));
        return KORVAL_E_INVALID_PARAM;
    }
    return OVRA_GET_RECORD(channelPath(udwChn, "Time/SyncMode"), kSyncMode, *pstTimeSyncModeCfg);
}

uint32_t CSystemOVRA::setDeviceTimeSyncmodeV30(uint32_t udwChn, const TimeSyncModeCfg *pstTimeSyncModeCfg)
{
    if (pstTimeSyncModeCfg == nullptr) {
        KLOG_ERR("Invalid param, pstTimeSyncModeCfg : %p", static_cast<const void *>(pstTimeSyncModeCfg));
        return KORVAL_E_INVALID_PARAM;
    }
    return OVRA_SEND_RECORD(OvraVerb::Put, channelPath(udwChn, "Time/SyncMode"), kSyncMode, *pstTimeSyncModeCfg,
                            true, 0);
}

uint32_t CSystemOVRA::getDSTCfg(DSTCfgInfo *pstDSTCfgInfo)
{
    if (pstDSTCfgInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDSTCfgInfo : %p", static_cast<void *>(pstDSTCfgInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply oReply;
    uint32_t udwRet =
        ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/System/Time/DST", std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: the weekdays come in the wire's count, and each missing point has its own log.
    const cJSON *pData = oReply.data();
    readU32(pData, "Enabled", pstDSTCfgInfo->udwEnabled);
    const cJSON *pBegin = itemOf(pData, "BeginTime");
    if (pBegin == nullptr) {
        KLOG_ERR("Parse BeginTime info fail");
        return KORVAL_E_JSON_NODE;
    }
    readI32(pBegin, "Month", pstDSTCfgInfo->dwBeginMonth);
    readI32(pBegin, "WeekNum", pstDSTCfgInfo->dwBeginWeekNum);
    readI32(pBegin, "WeekDay", pstDSTCfgInfo->dwBeginWeekDay);
    pstDSTCfgInfo->dwBeginWeekDay = weekdayFromWire(pstDSTCfgInfo->dwBeginWeekDay);
    readI32(pBegin, "Hour", pstDSTCfgInfo->dwBeginHour);
    const cJSON *pEnd = itemOf(pData, "EndTime");
    if (pEnd == nullptr) {
        KLOG_ERR("Parse EndTime info fail");
        return KORVAL_E_JSON_NODE;
    }
    readI32(pEnd, "Month", pstDSTCfgInfo->dwEndMonth);
    readI32(pEnd, "WeekNum", pstDSTCfgInfo->dwEndWeekNum);
    readI32(pEnd, "WeekDay", pstDSTCfgInfo->dwEndWeekDay);
    pstDSTCfgInfo->dwEndWeekDay = weekdayFromWire(pstDSTCfgInfo->dwEndWeekDay);
    readI32(pEnd, "Hour", pstDSTCfgInfo->dwEndHour);
    readI32(pData, "DSTBias", pstDSTCfgInfo->dwDSTBias);
    return 0;
}

uint32_t CSystemOVRA::setDSTCfg(const DSTCfgInfo *pstDSTCfgInfo)
{
    if (pstDSTCfgInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDSTCfgInfo : %p", static_cast<const void *>(pstDSTCfgInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    const DSTCfgInfo &st = *pstDSTCfgInfo;
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "Enabled", static_cast<int32_t>(st.udwEnabled));
        cJSON_AddItemToObject(pBody, "BeginTime",
                              dstPoint(st.dwBeginMonth, st.dwBeginWeekNum, st.dwBeginWeekDay, st.dwBeginHour));
        cJSON_AddItemToObject(pBody, "EndTime",
                              dstPoint(st.dwEndMonth, st.dwEndWeekNum, st.dwEndWeekDay, st.dwEndHour));
        cJSON_AddNumberToObject(pBody, "DSTBias", st.dwDSTBias);
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/System/Time/DST", pBody, true, nullptr);
}

}  // namespace ns_Velkit
