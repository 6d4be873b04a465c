// The serial ports of a display device, read through the display system's
// own resource.
#include <algorithm>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kSerialEntry[] = {
    OVRA_U32(ZRSerialInfo, udwID, "ID"),
    OVRA_U32(ZRSerialInfo, udwType, "Type"),
    OVRA_U32(ZRSerialInfo, udwIndex, "Index"),
    OVRA_U32(ZRSerialInfo, udwSerialMode, "SerialMode"),
    OVRA_U32(ZRSerialInfo, udwWorkMode, "WorkMode"),
    OVRA_U32(ZRSerialInfo, udwBaudRate, "BaudRate"),
    OVRA_U32(ZRSerialInfo, udwDataBits, "DataBits"),
    OVRA_U32(ZRSerialInfo, udwStopBits, "StopBits"),
    OVRA_U32(ZRSerialInfo, udwParity, "Parity"),
    OVRA_U32(ZRSerialInfo, udwFlowCtrl, "FlowCtrl"),
};

}  // namespace

uint32_t CUnfiledOVRA::getZRSerialInfoList(uint32_t udwDeviceID, ZRSerialInfoList *pstSerialList)
{
    if (pstSerialList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/System/Displayer/%d/Serial", static_cast<int32_t>(udwDeviceID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) -> uint32_t {
        (void)CJsonFunc::GetUIntByKey(pData, "Num", pstSerialList->udwNum);
        if (pstSerialList->udwNum == 0) {
            KLOG_ERR("ZR Serial Info Num is zero");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pList = jsonMember(pData, "SerialInfoList");
        if (!cJSON_IsArray(pList)) {
            KLOG_ERR("ZR Com Info List is NULL");
            return KORVAL_E_JSON_NODE;
        }
        // The record holds 16 ports; the count never claims more than were read.
        pstSerialList->udwNum = std::min({pstSerialList->udwNum, ovraArraySize(pList),
                                          static_cast<uint32_t>(KORVAL_ZR_MAX_SERIAL)});
        ovraReadObjects(pList, pstSerialList->astSerialInfo, pstSerialList->udwNum,
                        [](const cJSON *pItem, ZRSerialInfo &stEntry, uint32_t) {
                            (void)ovraReadRecord(pItem, kSerialEntry, stEntry);
                        });
        return 0u;
    });
}

}  // namespace ns_Velkit
