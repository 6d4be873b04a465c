// The unfiled area: device discovery run by a management platform.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kDiscoverCond[] = {
    OVRA_TEXT(DiscoverCondInfo, szBeginIP, "BeginIP"),
    OVRA_TEXT(DiscoverCondInfo, szEndIP, "EndIP"),
    OVRA_U32(DiscoverCondInfo, udwServiceID, "ServiceID"),
    OVRA_U32(DiscoverCondInfo, udwAccessMode, "AccessMode"),
};

constexpr OvraField kDiscovered[] = {
    OVRA_U32(DiscoverDeviceInfo, udwType, "Type"),
    OVRA_U32(DiscoverDeviceInfo, udwSubType, "SubType"),
    OVRA_U32(DiscoverDeviceInfo, udwPort, "Port"),
    OVRA_U32(DiscoverDeviceInfo, udwIsAdded, "IsAdded"),
    OVRA_TEXT(DiscoverDeviceInfo, szIP, "IP"),
    OVRA_TEXT(DiscoverDeviceInfo, szDeviceModel, "DeviceModel"),
    OVRA_TEXT(DiscoverDeviceInfo, szSerialNumber, "SerialNumber"),
    OVRA_TEXT(DiscoverDeviceInfo, szFirmwareVersion, "FirmwareVersion"),
    OVRA_TEXT(DiscoverDeviceInfo, szMac, "Mac"),
    OVRA_TEXT(DiscoverDeviceInfo, szManufacturer, "Manufacturer"),
    OVRA_TEXT(DiscoverDeviceInfo, szUniCode, "UniCode"),
    OVRA_U32(DiscoverDeviceInfo, udwProtocolType, "ProtocolType"),
};

}  // namespace

uint32_t CUnfiledOVRA::discoverDevice(const DiscoverCondInfo *pstCond)
{
    if (pstCond == nullptr) {
        KLOG_ERR("Invalid param, pstDiscoverCondInfo : %p", static_cast<const void *>(pstCond));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kDiscoverCond, *pstCond, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, "/OVRA/V1.0/System/DiscoverDevice", strBody);
}

uint32_t CUnfiledOVRA::findDiscoverDeviceInfoList(const DiscoverFindCond *pstCond, CDiscoverDevInfoQryList *pList)
{
    if (pstCond == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pstFindCond : %p, pList : %p", static_cast<const void *>(pstCond),
                 static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/DiscoverDevice?Type=%u&ServiceID=%u", pstCond->udwType,
                  pstCond->udwServiceID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pArray = jsonMember(pData, "DeviceInfos");
        if (pArray == nullptr) {
            KLOG_ERR("DeviceInfos is NULL");
            return KORVAL_E_JSON_NODE;
        }
        int iSize = cJSON_IsArray(pArray) ? cJSON_GetArraySize(pArray) : 0;
        uint32_t udwCount = std::min(udwNum, static_cast<uint32_t>(std::max(iSize, 0)));
        if (udwCount == 0) {
            KLOG_ERR("Get Device Info List, no  result");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pItem = pArray->child;
        for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
            DiscoverDeviceInfo stInfo{};
            ovraReadRecord(pItem, kDiscovered, stInfo);
            pList->push(stInfo);
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
