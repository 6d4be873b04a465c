// The system area: what a device says about itself and about the devices
// behind its channels.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr const char *kDeviceInfoPath = "/OVRA/V1.0/System/DeviceInfo";

// The device's type number to the library's; any other number is kept as
// the device sent it.
// Hand-built: the device's type numbers are turned into the library's, through the engine's custom line.
uint32_t readDeviceType(const cJSON *pObj, const char *pszKey, void *pField, uint32_t)
{
    int32_t dwWire = 0;
    if (CJsonFunc::GetINT32(pObj, pszKey, dwWire) != 0) {
        return kErrUnspecified;
    }
    uint32_t udwType = static_cast<uint32_t>(dwWire);
    switch (dwWire) {
    case 0: udwType = 1; break;
    case 1: udwType = 101; break;
    case 3: udwType = 501; break;
    case 4: udwType = 103; break;
    default: break;
    }
    std::memcpy(pField, &udwType, sizeof(udwType));
    return 0;
}

// "ProtoName" travels Base64-encoded; the decoded bytes are cut to the field
// and terminated inside it.
// Hand-built: the name comes as Base64 and is decoded into the field.
uint32_t readProtoName(const cJSON *pObj, const char *pszKey, void *pField, uint32_t udwSize)
{
    std::string strCoded;
    if (CJsonFunc::GetStdString(pObj, pszKey, strCoded) != 0 || udwSize == 0) {
        return kErrUnspecified;
    }
    std::vector<uint8_t> vecPlain(strCoded.size() / 4 * 3 + 3);
    uint32_t udwLen = CCommonFunc::Base64Decode(strCoded.c_str(), static_cast<uint32_t>(vecPlain.size()),
                                                vecPlain.data());
    udwLen = std::min(udwLen, udwSize - 1);
    char *pszName = static_cast<char *>(pField);
    std::memcpy(pszName, vecPlain.data(), udwLen);
    pszName[udwLen] = '\0';
    return 0;
}

constexpr OvraCustom kDeviceType = {readDeviceType, nullptr};
constexpr OvraCustom kProtoName = {readProtoName, nullptr};

constexpr OvraField kBuildDate[] = {
    OVRA_I32(DeviceBaseInfo, udwBuildYear, "Year"),   OVRA_I32(DeviceBaseInfo, udwBuildMonth, "Month"),
    OVRA_I32(DeviceBaseInfo, udwBuildDay, "Day"),     OVRA_I32(DeviceBaseInfo, udwBuildHour, "Hour"),
    OVRA_I32(DeviceBaseInfo, udwBuildMinute, "Minute"),
};

constexpr OvraField kDeviceInfo[] = {
    OVRA_I32(DeviceBaseInfo, udwDevID, "ID"),
    OVRA_TEXT(DeviceBaseInfo, szDeviceName, "DeviceName"),
    OVRA_CUSTOM(DeviceBaseInfo, udwDevType, "DeviceType", kDeviceType),
    OVRA_I32(DeviceBaseInfo, udwDevCode, "DeviceCode"),
    OVRA_I32(DeviceBaseInfo, udwCurrentLang, "CurrentLang"),
    OVRA_TEXT(DeviceBaseInfo, szSerialNumber, "SerialNumber"),
    OVRA_TEXT(DeviceBaseInfo, szDeviceModel, "DeviceModel"),
    OVRA_TEXT(DeviceBaseInfo, szVIIDVersion, "VIIDVersion"),
    OVRA_TEXT(DeviceBaseInfo, szSoftwareVersion, "SoftwareVersion"),
    OVRA_TEXT(DeviceBaseInfo, szFirmwareVersion, "FirmwareVersion"),
    OVRA_TEXT(DeviceBaseInfo, szHardwareID, "HardewareID"),
    OVRA_TEXT(DeviceBaseInfo, szUbootVersion, "UbootVersion"),
    OVRA_TEXT(DeviceBaseInfo, szManufacturer, "Manufacturer"),
    OVRA_CUSTOM(DeviceBaseInfo, szProtoName, "ProtoName", kProtoName),
    OVRA_OBJ(DeviceBaseInfo, "BuildDate", kBuildDate),
};

constexpr OvraField kClientVersion[] = {
    OVRA_U32(ClientVersionInfo, udwType, "Type"),
    OVRA_TEXT(ClientVersionInfo, szVersion, "Version"),
};

// "ClientVersionsInfo": the count becomes the smaller of "Num" and the
// caller's capacity; with an array, never more than the entries written.
// Hand-built: without the caller's array the count still becomes min(Num, room), the list unread.
void readClientVersions(const cJSON *pData, DeviceBaseInfo &stInfo)
{
    const cJSON *pVersions = jsonMember(pData, "ClientVersionsInfo");
    if (pVersions == nullptr) {
        return;
    }
    uint32_t udwNum = 0;
    CJsonFunc::GetUIntByKey(pVersions, "Num", udwNum);
    uint32_t udwCount = std::min(udwNum, stInfo.udwClientVersionNum);
    const cJSON *pList = jsonMember(pVersions, "ClientVersionList");
    if (stInfo.pstClientVersionList != nullptr) {
        uint32_t udwWritten = 0;
        const cJSON *pItem = cJSON_IsArray(pList) ? pList->child : nullptr;
        for (; udwWritten < udwCount && pItem != nullptr; pItem = pItem->next) {
            ovraReadRecord(pItem, kClientVersion, stInfo.pstClientVersionList[udwWritten]);
            ++udwWritten;
        }
        udwCount = udwWritten;
    }
    stInfo.udwClientVersionNum = udwCount;
}

constexpr OvraField kChlDeviceInfo[] = {
    OVRA_I32(ChlDeviceInfo, dwID, "ID"),
    OVRA_TEXT(ChlDeviceInfo, szDeviceModel, "DeviceModel"),
    OVRA_TEXT(ChlDeviceInfo, szSerialNumber, "SerialNumber"),
    OVRA_TEXT(ChlDeviceInfo, szFirmwareVersion, "FirmwareVersion"),
    OVRA_TEXT(ChlDeviceInfo, szHardwareID, "HardewareID"),
    OVRA_TEXT(ChlDeviceInfo, szUbootVersion, "UbootVersion"),
};

constexpr OvraField kRunInfo[] = {
    OVRA_U32(DeviceRunInfo, udwRuntime, "Runtime"),
    OVRA_U32(DeviceRunInfo, udwCPUUsage, "CPUUsage"),
    OVRA_U32(DeviceRunInfo, udwMemUsage, "MemUsage"),
};

constexpr OvraField kNetInterface[] = {
    OVRA_TEXT(NetInterfaceRunInfo, szName, "Name"),
    OVRA_U32(NetInterfaceRunInfo, udwInboundRate, "InboundRate"),
    OVRA_U32(NetInterfaceRunInfo, udwOutboundRate, "OutboundRate"),
};

constexpr OvraField kStream[] = {
    OVRA_U32(StreamInfo, udwStreamIndex, "StreamIndex"),
    OVRA_U32(StreamInfo, udwEncodeFormat, "EncodeFormat"),
};

constexpr OvraField kChnDetailHead[] = {
    OVRA_U32(VideoChnDetailInfo, udwID, "ID"),
    OVRA_TEXT(VideoChnDetailInfo, szName, "Name"),
    OVRA_U32(VideoChnDetailInfo, udwStatus, "Status"),
    OVRA_U32(VideoChnDetailInfo, udwOfflineReason, "OfflineReason"),
    OVRA_TEXT(VideoChnDetailInfo, szGBID, "GBID"),
    OVRA_U32(VideoChnDetailInfo, udwPtzSupport, "PtzSupport"),
    OVRA_U32(VideoChnDetailInfo, udwStreamNum, "StreamNum"),
};

constexpr OvraField kChnDetailVMS[] = {
    OVRA_U32(VideoChnDetailInfo, udwOrgID, "OrgID"),
    OVRA_U32(VideoChnDetailInfo, udwDevID, "DevID"),
    OVRA_TEXT(VideoChnDetailInfo, szDevName, "DevName"),
    OVRA_U32(VideoChnDetailInfo, udwChlIndex, "ChlIndex"),
    OVRA_U32(VideoChnDetailInfo, udwPermission, "Permission"),
};

constexpr OvraField kSDKInfo[] = {
    OVRA_TEXT(SDKInfo, szType, "Type"),
    OVRA_TEXT(SDKInfo, szVersion, "Version"),
};

}  // namespace

uint32_t CSystemOVRA::getDeviceInfo(DeviceBaseInfo *pstDeviceInfo, bool *pbHasType)
{
    if (pstDeviceInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDeviceInfo : %p", static_cast<void *>(pstDeviceInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kDeviceInfoPath, std::string(), [&](const cJSON *pData) {
        // No key is required: what the device leaves out stays as the caller had it.
        ovraReadRecord(pData, kDeviceInfo, *pstDeviceInfo);
        readClientVersions(pData, *pstDeviceInfo);
        if (pbHasType != nullptr) {
            // Hand-built: whether the reply has the key goes back to the caller.
            *pbHasType = jsonMember(pData, "DeviceType") != nullptr;
        }
        return 0u;
    });
}

std::unique_ptr<COvraAreaCallSteps> CSystemOVRA::getDeviceInfoSteps()
{
    const OvraCallSite site{KORVAL_FILE, __LINE__, "getDeviceInfo"};
    return std::unique_ptr<COvraAreaCallSteps>(
        new (std::nothrow) COvraAreaCallSteps(*this, OvraVerb::Get, kDeviceInfoPath, std::string(), site));
}

uint32_t CSystemOVRA::getDevSerailNum(char *pszSerialNum)
{
    if (pszSerialNum == nullptr) {
        KLOG_ERR("Invalid param, pszSerialNum : %p", static_cast<void *>(pszSerialNum));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kDeviceInfoPath, std::string(), [&](const cJSON *pData) {
        // Hand-built: one key into the caller's buffer, no record behind it.
        CJsonFunc::GetStringByKey(pData, "SerialNumber", kDevSerialNumSize, pszSerialNum);
        return 0u;
    });
}

uint32_t CSystemOVRA::getSDKInfoList(CSDKInfoList &lstSDKInfo)
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/IntegrationInfo", std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           // Hand-built: the entries go onto the query list; a missing and an empty list have codes of their own.
                           const cJSON *pArray = jsonMember(pData, "SDKInfoList");
                           if (!cJSON_IsArray(pArray)) {
                               KLOG_ERR("SDKInfoList is NULL");
                               return kErrUnspecified;
                           }
                           if (cJSON_GetArraySize(pArray) == 0) {
                               KLOG_ERR("SDKInfoList is empty");
                               return KORVAL_E_FIND_END;
                           }
                           for (const cJSON *pItem = pArray->child; pItem != nullptr; pItem = pItem->next) {
                               if (!cJSON_IsObject(pItem)) {
                                   continue;
                               }
                               SDKInfo stInfo{};
                               ovraReadRecord(pItem, kSDKInfo, stInfo);
                               lstSDKInfo.push(stInfo);
                           }
                           return 0u;
                       });
}

uint32_t CSystemOVRA::getDevChlBasicInfo(int32_t dwChannelID, ChlDeviceInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstChlDeviceInfo : %p", static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Channels/%d/System/DeviceInfo", dwChannelID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        // The channel's own ID is not taken: the record names the device.
        ovraReadFields(pData, kChlDeviceInfo + 1, std::size(kChlDeviceInfo) - 1, pstInfo);
        return 0u;
    });
}

uint32_t CSystemOVRA::getDevChlBasicInfoList(CDevChlInfoQryList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Channels/System/DeviceInfos", std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           // Hand-built: the entries go onto the caller's query list until one is no object.
                           const cJSON *pArray = jsonMember(pData, "DeviceInfos");
                           if (!cJSON_IsArray(pArray)) {
                               KLOG_ERR("DeviceInfos Data NULL");
                               return kErrUnspecified;
                           }
                           if (cJSON_GetArraySize(pArray) == 0) {
                               KLOG_ERR("Channel device list is empty");
                               return KORVAL_E_FIND_END;
                           }
                           for (const cJSON *pItem = pArray->child; pItem != nullptr; pItem = pItem->next) {
                               if (!cJSON_IsObject(pItem)) {
                                   KLOG_WAR("Get ChlDeviceInfo List. Enter count null");
                                   break;
                               }
                               ChlDeviceInfo stInfo{};
                               ovraReadRecord(pItem, kChlDeviceInfo, stInfo);
                               pList->push(stInfo);
                           }
                           return 0u;
                       });
}

uint32_t CSystemOVRA::getDevRunInfo(DeviceRunInfo *pstRunInfo)
{
    if (pstRunInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDeviceRunInfo : %p", static_cast<void *>(pstRunInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/RunInfo", std::string(),
                       [&](const cJSON *pData) {
                           ovraReadRecord(pData, kRunInfo, *pstRunInfo);
                           // Hand-built: without NetInterfaceNum or a list the interfaces stay as the caller had them.
                           uint32_t udwNum = 0;
                           CJsonFunc::GetUIntByKey(pData, "NetInterfaceNum", udwNum);
                           const cJSON *pList = jsonMember(pData, "NetInterfaceInfoList");
                           if (udwNum == 0 || !cJSON_IsArray(pList)) {
                               return 0u;  // the interfaces stay as the caller had them
                           }
                           uint32_t udwCount = std::min<uint32_t>(
                               {udwNum, KORVAL_MAX_NET_INTERFACE_NUM,
                                static_cast<uint32_t>(cJSON_GetArraySize(pList))});
                           pstRunInfo->udwNetInterfaceNum = udwCount;
                           const cJSON *pItem = pList->child;
                           for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
                               ovraReadRecord(pItem, kNetInterface, pstRunInfo->astNetInterface[i]);
                           }
                           return 0u;
                       });
}

uint32_t CSystemOVRA::getChnDetailInfo(VideoChnDetailInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDevChnDetailInfo : %p", static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    // The record carries no capacity of its stream array: the stream count
    // the caller put in is taken as that capacity.
    uint32_t udwStreamCapacity = pstInfo->pstStreamInfoList != nullptr ? pstInfo->udwStreamNum : 0;
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Channels/%u/System/VideoDetailInfos", pstInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        ovraReadRecord(pData, kChnDetailHead, *pstInfo);
        // Hand-built: the caller's stream count is the capacity, and VMSCommon is required after the rest.
        const cJSON *pStreams = jsonMember(pData, "StreamInfoList");
        if (pstInfo->udwStreamNum != 0 && cJSON_IsArray(pStreams)) {
            uint32_t udwCount = std::min(pstInfo->udwStreamNum, udwStreamCapacity);
            const cJSON *pItem = pStreams->child;
            for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
                ovraReadRecord(pItem, kStream, pstInfo->pstStreamInfoList[i]);
            }
        }
        CJsonFunc::GetUIntByKey(pData, "AudioResID", pstInfo->udwAudioResID);
        const cJSON *pVMS = jsonMember(pData, "VMSCommon");
        if (pVMS == nullptr) {
            KLOG_ERR("VMSCommon is NULL");
            return KORVAL_E_JSON_NODE;
        }
        ovraReadRecord(pVMS, kChnDetailVMS, *pstInfo);
        return 0u;
    });
}

uint32_t CSystemOVRA::getChnType(int32_t dwChannelID, uint32_t *pudwChnType)
{
    if (pudwChnType == nullptr) {
        KLOG_ERR("Invalid param, pdwChnType : %p", static_cast<void *>(pudwChnType));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Channels/%d/System/GeneralChannelInfo", dwChannelID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        // Hand-built: one key into the argument, no record behind it.
        int32_t dwType = 0;
        if (CJsonFunc::GetINT32(pData, "ChlType", dwType) == 0) {
            *pudwChnType = static_cast<uint32_t>(dwType);
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
