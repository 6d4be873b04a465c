// The display area's serial port settings, the order numbers that place
// channels, sequence resources and walls in the controller's lists, and the
// monitor resources that give a video output its display format. Results
// read into the caller's arrays never outrun them (display_fill.h).
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/display/display_fill.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr const char kOrderNOPath[] = "/OVRA/V1.0/System/Displayer/ChannelOrderNO";
constexpr const char kMonitorsPath[] = "/OVRA/V1.0/System/Displayer/Monitors";

// The setter names two keys in the singular, unlike the serial list.
constexpr OvraField kSerialCfg[] = {
    OVRA_U32(ZRSerialInfo, udwID, "ID"),
    OVRA_U32(ZRSerialInfo, udwType, "Type"),
    OVRA_U32(ZRSerialInfo, udwIndex, "Index"),
    OVRA_U32(ZRSerialInfo, udwSerialMode, "SerialMode"),
    OVRA_U32(ZRSerialInfo, udwWorkMode, "WorkMode"),
    OVRA_U32(ZRSerialInfo, udwBaudRate, "BaudRate"),
    OVRA_U32(ZRSerialInfo, udwDataBits, "DataBit"),
    OVRA_U32(ZRSerialInfo, udwStopBits, "StopBit"),
    OVRA_U32(ZRSerialInfo, udwParity, "Parity"),
    OVRA_U32(ZRSerialInfo, udwFlowCtrl, "FlowCtrl"),
};

constexpr OvraField kOrderNOEntry[] = {
    OVRA_U32(ZRChlOrderNOInfo, udwReqSeq, "ReqSeq"),
    OVRA_U32(ZRChlOrderNOInfo, udwChannelID, "ChannelID"),
    OVRA_U32(ZRChlOrderNOInfo, udwStreamType, "StreamType"),
    OVRA_U32(ZRChlOrderNOInfo, udwOrderNO, "OrderNO"),
};
constexpr OvraField kOrderNOList[] = {
    OVRA_PTR_ARRAY(ZRChlOrderNOInfoList, udwNum, udwNum, pstChlOrderNOInfoList, "Num", "ChannelOrderNOList",
                   kOrderNOEntry),
};
constexpr OvraField kAddResult[] = {
    OVRA_U32(ZRChlOrderNOResult, udwReqSeq, "ReqSeq"),
    OVRA_U32(ZRChlOrderNOResult, udwResultCode, "ResultCode"),
    OVRA_U32(ZRChlOrderNOResult, udwID, "ID"),
};
constexpr OvraField kDelResult[] = {
    OVRA_I32(ZRIDResult, udwID, "ID"),
    OVRA_I32(ZRIDResult, dwResultCode, "ResultCode"),
};
constexpr OvraField kOrderNO[] = {
    OVRA_U32(ZROrderNOInfo, udwOrderNO, "OrderNO"),
};

constexpr OvraField kMonitorRes[] = {
    OVRA_U32(ZRMonitorResInfo, udwVideoOutID, "VideoOutID"),
    OVRA_TEXT(ZRMonitorResInfo, szFormat, "Format"),
};
constexpr OvraField kMonitorResList[] = {
    OVRA_PTR_ARRAY(ZRMonitorResInfoList, udwNum, udwNum, pstMonitorResInfoList, "Num", "MonitorResourceInfoList",
                   kMonitorRes),
};
constexpr OvraField kMonitor[] = {
    OVRA_U32(ZRMonitorInfo, udwMonitorID, "MonitorID"),
    OVRA_TEXT(ZRMonitorInfo, szFormat, "Format"),
};
constexpr OvraField kMonitorList[] = {
    OVRA_PTR_ARRAY(ZRMonitorInfoList, udwNum, udwNum, pstMonitorInfoList, "Num", "MonitorInfoList", kMonitor),
};
// The IDs go out as signed numbers.
constexpr OvraField kMonitorIDs[] = {
    OVRA_PTR_VALUES(ZRMonitorIDList, udwNum, udwNum, pudwMonitorIDList, "MonitorNum", "MonitorList", OvraType::I32),
};
constexpr OvraField kMonitorResult[] = {
    OVRA_U32(ZRMonitorResult, udwVideoOutID, "VideoOutID"),
    OVRA_U32(ZRMonitorResult, udwMonitorID, "MonitorID"),
};

// Entries 0 to udwCount - 1 of the reply's array read into the caller's.
template <size_t N, typename Entry>
void readEntries(const cJSON *pArray, Entry *pEntries, uint32_t udwCount, const OvraField (&fields)[N])
{
    ovraReadObjects(pArray, pEntries, udwCount,
                    [&](const cJSON *pItem, Entry &stEntry, uint32_t) { (void)ovraReadRecord(pItem, fields, stEntry); });
}

// A body built from the record, sent with the verb; the reply's Data goes
// to read.
template <size_t N, typename Rec, typename Read>
uint32_t sendRecordAndRead(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                           const OvraField (&fields)[N], const Rec &rec, Read &&read)
{
    std::string strBody;
    const uint32_t udwBuilt = ovraBuildBody(fields, rec, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    return ovraRequest(site, area, enVerb, pszPath, strBody, read);
}

auto lastChangeInto(uint32_t *pudwLastChange)
{
    return [pudwLastChange](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        return 0u;
    };
}

}  // namespace

// ---- serial ports

uint32_t CDisplayOVRA::setZRSerialCfg(const ZRSerialInfo *pstSerialCfg)
{
    if (pstSerialCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/System/Displayer/Serial/%u", pstSerialCfg->udwID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kSerialCfg, *pstSerialCfg, true, 0);
}

// ---- order numbers

uint32_t CDisplayOVRA::getChlOrderNOInfo(ZRChlOrderNOInfoList *pstChlOrderNOInfoList)
{
    if (pstChlOrderNOInfoList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ZRChlOrderNOInfoList &stList = *pstChlOrderNOInfoList;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kOrderNOPath, "", [&](const cJSON *pData) -> uint32_t {
        const cJSON *pArray = jsonMember(pData, "ChannelOrderNOList");
        const uint32_t udwDelivered = zrDeliveredCount(pData, "Num", pArray);
        if (udwDelivered != 0 && stList.pstChlOrderNOInfoList == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        if (!zrTakeCount(udwDelivered, stList.udwNum, stList.pstChlOrderNOInfoList)) {
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        readEntries(pArray, stList.pstChlOrderNOInfoList, stList.udwNum, kOrderNOEntry);
        return 0u;
    });
}

uint32_t CDisplayOVRA::addChlOrderNOInfo(const ZRChlOrderNOInfoList *pstChlOrderNOInfoList,
                                         ZRAddResultInfo *pstAddResultInfo)
{
    if (pstChlOrderNOInfoList == nullptr || pstAddResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ZRAddResultInfo &stResult = *pstAddResultInfo;
    return sendRecordAndRead(
        OVRA_HERE, *this, OvraVerb::Post, kOrderNOPath, kOrderNOList, *pstChlOrderNOInfoList,
        [&](const cJSON *pData) -> uint32_t {
            (void)CJsonFunc::GetUIntByKey(pData, "Status", stResult.udwStatus);
            const cJSON *pArray = jsonMember(pData, "Result");
            if (!cJSON_IsArray(pArray)) {
                (void)CJsonFunc::GetUIntByKey(pData, "Num", stResult.udwNum);
                KLOG_ERR("Result List is NULL");
                return KORVAL_E_INVALID_PARAM;
            }
            if (!zrTakeCount(zrDeliveredCount(pData, "Num", pArray), stResult.udwNum, stResult.pstResultList)) {
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            readEntries(pArray, stResult.pstResultList, stResult.udwNum, kAddResult);
            return 0u;
        });
}

OVRA_ROUTE_PUT(CDisplayOVRA, modifyChlOrderNOInfo, ZRChlOrderNOInfo, kOrderNOPath, kOrderNOEntry, true)

uint32_t CDisplayOVRA::delChlOrderNOInfo(const ZRChlOrderNOInfoList *pstChlOrderNOInfoList,
                                         ZRIDResultList *pstDelResultInfo)
{
    if (pstChlOrderNOInfoList == nullptr || pstDelResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ZRIDResultList &stResult = *pstDelResultInfo;
    return sendRecordAndRead(
        OVRA_HERE, *this, OvraVerb::Delete, kOrderNOPath, kOrderNOList, *pstChlOrderNOInfoList,
        [&](const cJSON *pData) -> uint32_t {
            const cJSON *pArray = jsonMember(pData, "Result");
            uint32_t udwCount = stResult.dwNum < 0 ? 0 : static_cast<uint32_t>(stResult.dwNum);
            const bool bFits = zrTakeCount(zrDeliveredCount(pData, "Num", pArray), udwCount, stResult.pstResult);
            stResult.dwNum = static_cast<int32_t>(udwCount);
            if (!bFits) {
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            readEntries(pArray, stResult.pstResult, udwCount, kDelResult);
            return 0u;
        });
}

OVRA_ROUTE_PUT_AT(CDisplayOVRA, modifySeqResOrderNO, uint32_t, ZROrderNOInfo,
                  "/OVRA/V1.0/System/Displayer/SequenceRes/%u/OrderNO", kOrderNO, true)
OVRA_ROUTE_PUT_AT(CDisplayOVRA, modifyTVWallOrderNO, uint32_t, ZROrderNOInfo,
                  "/OVRA/V1.0/System/Displayer/TVWalls/%u/OrderNO", kOrderNO, true)

// ---- monitor resources

uint32_t CDisplayOVRA::createMonitorResource(const ZRMonitorResInfoList *pstMonitorResInfo,
                                             ZRMonitorResultInfo *pstMonitorResultInfo)
{
    if (pstMonitorResInfo == nullptr || pstMonitorResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ZRMonitorResultInfo &stResult = *pstMonitorResultInfo;
    return sendRecordAndRead(
        OVRA_HERE, *this, OvraVerb::Post, kMonitorsPath, kMonitorResList, *pstMonitorResInfo,
        [&](const cJSON *pData) -> uint32_t {
            const cJSON *pArray = jsonMember(pData, "MonitorResultInfoList");
            // The monitors exist on the device either way: its counter is kept.
            (void)CJsonFunc::GetUIntByKey(pData, "LastChange", stResult.udwLastChange);
            if (!zrTakeCount(zrDeliveredCount(pData, "MonitorNum", pArray), stResult.udwMonitorNum,
                             stResult.pstMonitorResultList)) {
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            readEntries(pArray, stResult.pstMonitorResultList, stResult.udwMonitorNum, kMonitorResult);
            return 0u;
        });
}

uint32_t CDisplayOVRA::deleteMonitorResource(const ZRMonitorIDList *pstMonitorList, uint32_t *pudwLastChange)
{
    if (pstMonitorList == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return sendRecordAndRead(OVRA_HERE, *this, OvraVerb::Delete, kMonitorsPath, kMonitorIDs, *pstMonitorList,
                             lastChangeInto(pudwLastChange));
}

uint32_t CDisplayOVRA::modifyMonitorResource(const ZRMonitorInfoList *pstMonitorInfo, uint32_t *pudwLastChange)
{
    if (pstMonitorInfo == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return sendRecordAndRead(OVRA_HERE, *this, OvraVerb::Put, kMonitorsPath, kMonitorList, *pstMonitorInfo,
                             lastChangeInto(pudwLastChange));
}

}  // namespace ns_Velkit
