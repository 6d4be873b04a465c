// The system area: the devices a recorder or platform manages.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/base/korval_errors.h"
#include "src/core/sigleObject.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_rsa_retry.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr const char *kBasicInfosPath = "/OVRA/V1.0/Devices/System/BasicInfos";
constexpr uint32_t kAllDevTypes = 255;

// ---- reading entries -----------------------------------------------------------

constexpr OvraField kAddress[] = {
    OVRA_TEXT(DevBasicInfo, szIPAddress, "IP"),
    OVRA_I32(DevBasicInfo, dwPort, "Port"),
};
constexpr OvraField kZRAddress[] = {
    OVRA_I32(DevBasicInfo, dwAddrType, "Type"),
    OVRA_TEXT(DevBasicInfo, szIPAddress, "IP"),
    OVRA_I32(DevBasicInfo, dwPort, "Port"),
};
constexpr OvraField kOnvifInfo[] = {
    OVRA_U32(DevBasicInfo, udwOnvifTransportMode, "TransportMode"),
};
constexpr OvraField kGBInfo[] = {
    OVRA_TEXT(DevBasicInfo, szGBID, "GBID"),
    OVRA_U32(DevBasicInfo, udwGBTransportMode, "TransportMode"),
};

// An entry of the whole and paged lists, after "IPAddress".
constexpr OvraField kListEntryHead[] = {
    OVRA_I32(DevBasicInfo, dwID, "ID"),
    OVRA_I32(DevBasicInfo, dwOrgID, "OrgID"),
    OVRA_I32(DevBasicInfo, dwType, "Type"),
    OVRA_I32(DevBasicInfo, dwSubType, "SubType"),
    OVRA_TEXT(DevBasicInfo, szName, "Name"),
};
constexpr OvraField kListEntryBody[] = {
    OVRA_TEXT(DevBasicInfo, szLoginName, "LoginName"),
    OVRA_TEXT(DevBasicInfo, szPassword, "PIN"),
    OVRA_I32(DevBasicInfo, dwImageProtocol, "ImageProtocol"),
    OVRA_I32(DevBasicInfo, dwAccessProtocol, "AccessProtocol"),
    OVRA_I32(DevBasicInfo, dwAccessMode, "AccessMode"),
    OVRA_I32(DevBasicInfo, dwServerID, "ServerID"),
    OVRA_I32(DevBasicInfo, dwStatus, "Status"),
    OVRA_TEXT(DevBasicInfo, szModel, "Model"),
    OVRA_TEXT(DevBasicInfo, szManufacture, "Manufacture"),
    OVRA_TEXT(DevBasicInfo, szDeviceCode, "DeviceCode"),
    OVRA_TEXT(DevBasicInfo, szDescription, "Description"),
    OVRA_I32(DevBasicInfo, dwAudioResID, "AudioResID"),
    OVRA_I32(DevBasicInfo, dwIsPTZNeeded, "IsPTZNeeded"),
    OVRA_TEXT(DevBasicInfo, szVIIDCode, "VIIDCode"),
    OVRA_I32(DevBasicInfo, dwVIIDStatus, "VIIDStatus"),
    OVRA_TEXT(DevBasicInfo, szSerialNum, "SerialNum"),
    OVRA_TEXT(DevBasicInfo, szSoftVersion, "SoftVersion"),
    OVRA_TEXT(DevBasicInfo, szMacAddr, "MacAddr"),
    OVRA_I32(DevBasicInfo, dwStoreStatus, "StoreStatus"),
};

constexpr OvraField kSmartLock[] = {
    OVRA_U32(SmartLockInfo, udwType, "Type"),
    OVRA_U32(SmartLockInfo, udwSignal, "Signal"),
    OVRA_U32(SmartLockInfo, udwStatus, "Status"),
    OVRA_U32(SmartLockInfo, udwBatteryPercent, "BatteryPercent"),
    OVRA_TEXT(SmartLockInfo, szSN, "SN"),
    OVRA_TEXT(SmartLockInfo, szIMEI, "IMEI"),
    OVRA_TEXT(SmartLockInfo, szVersion, "Version"),
    OVRA_TEXT(SmartLockInfo, szRoomName, "RoomName"),
};

constexpr OvraField kResolution[] = {
    OVRA_U32(PlayerInfo, udwWidth, "Width"),
    OVRA_U32(PlayerInfo, udwHeight, "Height"),
};
// Read and sent; vendor and model are only sent.
constexpr OvraField kPlayer[] = {
    OVRA_U32(PlayerInfo, udwPlayerID, "PlayerID"),
    OVRA_U32(PlayerInfo, udwVendor, "Vendor").writeOnly(),
    OVRA_U32(PlayerInfo, udwModel, "Model").writeOnly(),
    OVRA_TEXT(PlayerInfo, szPlayerName, "PlayerName"),
    OVRA_U32(PlayerInfo, udwOrgID, "OrgID").readOnly(),
    OVRA_TEXT(PlayerInfo, szOrgName, "OrgName").readOnly(),
    OVRA_TEXT(PlayerInfo, szManagementServerName, "PlayerManagementServerName"),
    OVRA_TEXT(PlayerInfo, szManagementServerIP, "PlayerManagementServerIP"),
    OVRA_OBJ(PlayerInfo, "Resolution", kResolution),
};

constexpr OvraField kChannelCounts[] = {
    OVRA_U32(DevBasicInfo, udwCustomProtocolID, "CustomProtocolID"),
    OVRA_U32(DevBasicInfo, udwChannelMaxNum, "ChannelMaxNum"),
};

constexpr OvraField kNetParam[] = {
    OVRA_U32(DevBasicInfoV30, udwPortEx, "PortEx"),
    OVRA_U32(DevBasicInfoV30, udwLocalPort, "LocalPort"),
    OVRA_U32(DevBasicInfoV30, udwLocalPortEx, "LocalPortEx"),
};
constexpr OvraField kPACSInfo[] = {
    OVRA_U32(DevBasicInfoV30, udwManuTag, "ManuTag"),
    OVRA_U32(DevBasicInfoV30, udwPACSModel, "Model"),
    OVRA_OBJ(DevBasicInfoV30, "NetParam", kNetParam),
};

constexpr OvraField kDetailHead[] = {
    OVRA_I32(DevBasicInfo, dwID, "ID"),
    OVRA_TEXT(DevBasicInfo, szName, "Name"),
};
constexpr OvraField kDetailBody[] = {
    OVRA_I32(DevBasicInfo, dwImageProtocol, "ImageProtocol"),
    OVRA_I32(DevBasicInfo, dwAccessProtocol, "AccessProtocol"),
    OVRA_I32(DevBasicInfo, dwAccessMode, "AccessMode"),
    OVRA_I32(DevBasicInfo, dwType, "Type"),
    OVRA_I32(DevBasicInfo, dwSubType, "SubType"),
    OVRA_I32(DevBasicInfo, dwServerID, "ServerID"),
    OVRA_I32(DevBasicInfo, dwOrgID, "OrgID"),
    OVRA_I32(DevBasicInfo, dwStatus, "Status"),
    OVRA_TEXT(DevBasicInfo, szModel, "Model"),
    OVRA_TEXT(DevBasicInfo, szManufacture, "Manufacture"),
    OVRA_TEXT(DevBasicInfo, szDeviceCode, "DeviceCode"),
    OVRA_TEXT(DevBasicInfo, szDescription, "Description"),
    OVRA_I32(DevBasicInfo, dwAudioResID, "AudioResID"),
    OVRA_TEXT(DevBasicInfo, szVIIDCode, "VIIDCode"),
    OVRA_I32(DevBasicInfo, dwVIIDStatus, "VIIDStatus"),
    OVRA_I32(DevBasicInfo, dwIsPTZNeeded, "IsPTZNeeded"),
};

constexpr OvraField kZRFields[] = {
    OVRA_I32(DevBasicInfo, dwID, "ID"),
    OVRA_TEXT(DevBasicInfo, szName, "Name"),
    OVRA_TEXT(DevBasicInfo, szLoginName, "LoginName"),
    OVRA_I32(DevBasicInfo, dwAccessProtocol, "AccessProtocol"),
    OVRA_I32(DevBasicInfo, dwAccessMode, "AccessMode"),
    OVRA_I32(DevBasicInfo, dwType, "Type"),
    OVRA_I32(DevBasicInfo, dwSubType, "SubType"),
    OVRA_I32(DevBasicInfo, dwServerID, "ServerID"),
    OVRA_I32(DevBasicInfo, dwOrgID, "OrgID"),
    OVRA_I32(DevBasicInfo, dwStatus, "Status"),
    OVRA_TEXT(DevBasicInfo, szModel, "Model"),
    OVRA_I32(DevBasicInfo, dwAudioResID, "AudioResID"),
    OVRA_I32(DevBasicInfo, dwIsPTZNeeded, "IsPTZNeeded"),
    OVRA_TEXT(DevBasicInfo, szDescription, "Description"),
};

bool isOnvifAccess(int32_t dwAccessProtocol)
{
    return dwAccessProtocol == 1 || dwAccessProtocol == 2;
}
bool isGBAccess(int32_t dwAccessProtocol)
{
    return dwAccessProtocol == 3;
}

// At most this many items of an array, even when the device's count is larger.
uint32_t boundedCount(int64_t ddwCount, const cJSON *pArray)
{
    int64_t ddwSize = cJSON_IsArray(pArray) ? cJSON_GetArraySize(pArray) : 0;
    return static_cast<uint32_t>(std::max<int64_t>(0, std::min(ddwCount, ddwSize)));
}

// The address, the ONVIF and national-standard blocks of a list entry.
void readEntryAddressAndAccess(const cJSON *pItem, DevBasicInfo &stInfo, int32_t dwGBLogLevel)
{
    const cJSON *pAddress = jsonMember(pItem, "IPAddress");
    if (pAddress == nullptr) {
        KLOG_WAR("getDevList fail, IPAddress Data is NULL");
    } else {
        ovraReadRecord(pAddress, kAddress, stInfo);
    }
    ovraReadRecord(pItem, kListEntryBody, stInfo);
    const cJSON *pOnvif = jsonMember(pItem, "OnvifInfo");
    if (pOnvif != nullptr) {
        ovraReadRecord(pOnvif, kOnvifInfo, stInfo);
    } else if (isOnvifAccess(stInfo.dwAccessProtocol)) {
        KLOG_WAR("pJsOnvifInfo is NULL");
    }
    const cJSON *pGB = jsonMember(pItem, "GBInfo");
    if (pGB != nullptr) {
        ovraReadRecord(pGB, kGBInfo, stInfo);
    } else if (isGBAccess(stInfo.dwAccessProtocol)) {
        KLOG(dwGBLogLevel, "pJsGBInfo is NULL");
    }
}

// The entry's own player record, allocated when the reply has one.
uint32_t readOwnPlayer(const cJSON *pItem, DevBasicInfo &stInfo)
{
    const cJSON *pPlayer = jsonMember(pItem, "PlayerInfo");
    if (pPlayer == nullptr) {
        return 0;
    }
    stInfo.pstPlayerInfo = KV_NEW(PlayerInfo);
    if (stInfo.pstPlayerInfo == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    ovraReadRecord(pPlayer, kPlayer, *stInfo.pstPlayerInfo);
    return 0;
}

// One entry of the whole and paged lists into a zeroed record.
uint32_t parseDevicesBasicInfo(const cJSON *pItem, DevBasicInfoV30 &stEntry)
{
    if (!cJSON_IsObject(pItem)) {
        KLOG_ERR("parseDevicesBasicInfo. Invalid param, pJsArray : %p", static_cast<const void *>(pItem));
        return KORVAL_E_INVALID_PARAM;
    }
    DevBasicInfo &stInfo = stEntry.stBasicInfo;
    ovraReadRecord(pItem, kListEntryHead, stInfo);
    readEntryAddressAndAccess(pItem, stInfo, LOG_LEVEL_WAR);

    const cJSON *pLock = jsonMember(pItem, "SmartLockInfo");
    if (pLock != nullptr) {
        stInfo.pstSmartLockInfo = KV_NEW(SmartLockInfo);
        if (stInfo.pstSmartLockInfo == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        ovraReadRecord(pLock, kSmartLock, *stInfo.pstSmartLockInfo);
        KLOG_INF("pJsSmartLockInfo parse success,SN:%s", stInfo.pstSmartLockInfo->szSN);
    }
    uint32_t udwRet = readOwnPlayer(pItem, stInfo);
    if (udwRet != 0) {
        return udwRet;
    }

    ovraReadRecord(pItem, kChannelCounts, stInfo);
    uint32_t udwIndexNum = 0;
    CJsonFunc::GetUIntByKey(pItem, "ChannelIndexNum", udwIndexNum);
    // The array is sized by what the reply holds, never by the count alone.
    const cJSON *pIndexes = jsonMember(pItem, "ChannelIndexList");
    udwIndexNum = boundedCount(udwIndexNum, pIndexes);
    if (udwIndexNum != 0) {
        stInfo.pudwChannelIndexList = newClearedArray<uint32_t>(udwIndexNum);
        if (stInfo.pudwChannelIndexList == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        const cJSON *pIndex = pIndexes->child;
        for (uint32_t i = 0; i < udwIndexNum; ++i, pIndex = pIndex->next) {
            stInfo.pudwChannelIndexList[i] = CJsonFunc::GetUIntFromJson(pIndex);
        }
    }
    stInfo.udwChannelIndexNum = udwIndexNum;

    const cJSON *pPACS = jsonMember(pItem, "PACSInfo");
    if (pPACS != nullptr) {
        ovraReadRecord(pPACS, kPACSInfo, stEntry);
    }
    return 0;
}

// One entry of the condition list into a zeroed record.
uint32_t parseConditionEntry(const cJSON *pItem, DevBasicInfoV30 &stEntry)
{
    if (!cJSON_IsObject(pItem)) {
        return KORVAL_E_INVALID_PARAM;
    }
    DevBasicInfo &stInfo = stEntry.stBasicInfo;
    ovraReadRecord(pItem, kListEntryHead, stInfo);
    readEntryAddressAndAccess(pItem, stInfo, LOG_LEVEL_ERR);
    return readOwnPlayer(pItem, stInfo);
}

// Appends the first udwCount entries that exist; an entry that cannot be
// read is skipped. Reading ends once the list is full.
template <typename Parse>
void appendEntries(const cJSON *pArray, uint32_t udwCount, CDevInfoQryList &list, Parse &&parse)
{
    const cJSON *pItem = pArray->child;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr && !list.full(); ++i, pItem = pItem->next) {
        DevBasicInfoV30 stEntry{};
        if (parse(pItem, stEntry) != 0 || list.full()) {
            freeDevInfoBlocks(stEntry.stBasicInfo);
            KLOG_WAR("parseDevicesBasicInfo fail, i:%d", i);
            continue;
        }
        (void)list.push(stEntry);
    }
}

constexpr OvraField kPageResult[] = {
    OVRA_U32(ListQueryResult, udwTotal, "Total"),
    OVRA_U32(ListQueryResult, udwOffset, "Offset"),
    OVRA_U32(ListQueryResult, udwNum, "Num"),
};

// The whole and the paged list share their reply.
uint32_t readBasicInfos(const cJSON *pData, int64_t ddwNum, CDevInfoQryList &list)
{
    if (ddwNum == 0) {
        KLOG_ERR("GetDevList, no result");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pArray = jsonMember(pData, "BasicInfos");
    if (pArray == nullptr) {
        KLOG_ERR("GetDevList, Device Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    appendEntries(pArray, boundedCount(ddwNum, pArray), list, parseDevicesBasicInfo);
    return 0;
}

// ---- the condition body ----------------------------------------------------------

constexpr OvraField kCondInfo[] = {
    OVRA_I32(QueryCondInfo, dwQryType, "QryType"),
    OVRA_I32(QueryCondInfo, dwQryCondition, "QryCondition"),
    OVRA_TEXT(QueryCondInfo, szQryData, "QryData"),
};
constexpr OvraField kCondWithList[] = {
    OVRA_PTR_ARRAY(DevQueryCond, udwNum, udwNum, pstQueryCondList, "Num", "QueryInfoList", kCondInfo),
    OVRA_U32(DevQueryCond, udwRecursion, "Recursion"),
};
constexpr OvraField kCondWithoutList[] = {
    OVRA_CONST_NUMBER("Num", 0),
    OVRA_U32(DevQueryCond, udwRecursion, "Recursion"),
};

// ---- the add and modify bodies ---------------------------------------------------

enum : uint32_t {
    kOmitIndexes = 1u << 0,
    kOmitPlayer = 1u << 1,
    kOmitOnvif = 1u << 2,
    kOmitGB = 1u << 3,
    kOmitPin = 1u << 4,
};

// A device entry as it goes out: the caller's fields, its player record and
// the encrypted password beside them.
constexpr size_t kKeyTextSize = 520;
template <typename Entry>
struct DeviceWire {
    Entry stEntry;
    PlayerInfo stPlayer;
    char szPin[kRsaBase64Length + 1];
    char szKeyE[kKeyTextSize];
    char szKeyN[kKeyTextSize];

    void setPin(const OvraCipherPin &stPin)
    {
        std::snprintf(szPin, sizeof(szPin), "%s", stPin.strPin.c_str());
        std::snprintf(szKeyE, sizeof(szKeyE), "%s", stPin.strKeyE.c_str());
        std::snprintf(szKeyN, sizeof(szKeyN), "%s", stPin.strKeyN.c_str());
    }
};
using AddWire = DeviceWire<AddDevEntry>;
using ModifyWire = DeviceWire<ModifyDeviceInfo>;

// The parts of a device entry that adding and modifying send alike.
template <typename Wire>
constexpr OvraField kDevPlayerResolution[] = {
    OVRA_U32(Wire, stPlayer.udwWidth, "Width"),
    OVRA_U32(Wire, stPlayer.udwHeight, "Height"),
};
template <typename Wire>
constexpr OvraField kDevPlayer[] = {
    OVRA_U32(Wire, stPlayer.udwPlayerID, "PlayerID"),
    OVRA_U32(Wire, stPlayer.udwVendor, "Vendor"),
    OVRA_U32(Wire, stPlayer.udwModel, "Model"),
    OVRA_TEXT(Wire, stPlayer.szPlayerName, "PlayerName"),
    OVRA_TEXT(Wire, stPlayer.szManagementServerName, "PlayerManagementServerName"),
    OVRA_TEXT(Wire, stPlayer.szManagementServerIP, "PlayerManagementServerIP"),
    OVRA_OBJ(Wire, "Resolution", kDevPlayerResolution<Wire>),
};
template <typename Wire>
constexpr OvraField kDevKey[] = {
    OVRA_TEXT(Wire, szKeyE, "RSAPublicKeyE"),
    OVRA_TEXT(Wire, szKeyN, "RSAPublicKeyN"),
};
template <typename Wire>
constexpr OvraField kDevAddress[] = {
    OVRA_I32(Wire, stEntry.dwAddrType, "Type"),
    OVRA_TEXT(Wire, stEntry.szIPAddress, "IP"),
    OVRA_I32(Wire, stEntry.dwPort, "Port"),
};
template <typename Wire>
constexpr OvraField kDevOnvif[] = {
    OVRA_U32(Wire, stEntry.udwOnvifTransportMode, "TransportMode"),
};
template <typename Wire>
constexpr OvraField kDevGB[] = {
    OVRA_TEXT(Wire, stEntry.szGBID, "GBID"),
    OVRA_U32(Wire, stEntry.udwGBTransportMode, "TransportMode"),
};
constexpr OvraField kAddEntry[] = {
    OVRA_U32(AddWire, stEntry.udwReqSeq, "ReqSeq"),
    OVRA_U32(AddWire, stEntry.udwAccessProtocol, "AccessProtocol"),
    OVRA_TEXT(AddWire, stEntry.szName, "Name"),
    OVRA_U32(AddWire, stEntry.udwType, "Type"),
    OVRA_U32(AddWire, stEntry.udwSubType, "SubType"),
    OVRA_U32(AddWire, stEntry.udwServerID, "ServerID"),
    OVRA_U32(AddWire, stEntry.udwOrgID, "OrgID"),
    OVRA_TEXT(AddWire, stEntry.szDescription, "Description"),
    OVRA_U32(AddWire, stEntry.udwIsPTZNeeded, "IsPTZNeeded"),
    OVRA_TEXT(AddWire, stEntry.szDeviceCode, "DeviceCode"),
    OVRA_U32(AddWire, stEntry.udwCustomProtocolID, "CustomProtocolID"),
    OVRA_U32(AddWire, stEntry.udwChannelMaxNum, "ChannelMaxNum"),
    OVRA_PTR_VALUES(AddWire, stEntry.udwChannelIndexNum, stEntry.udwChannelIndexNum, stEntry.pudwChannelIndexList,
                    "ChannelIndexNum", "ChannelIndexList", OvraType::U32)
        .omitWhen(kOmitIndexes),
    OVRA_OBJ(AddWire, "PlayerInfo", kDevPlayer<AddWire>).omitWhen(kOmitPlayer),
    OVRA_TEXT(AddWire, stEntry.szLoginName, "LoginName"),
    OVRA_TEXT(AddWire, szPin, "PIN"),
    OVRA_OBJ(AddWire, "RSAPublicKey", kDevKey<AddWire>),
    OVRA_OBJ(AddWire, "IPAddress", kDevAddress<AddWire>),
    OVRA_OBJ(AddWire, "OnvifInfo", kDevOnvif<AddWire>).omitWhen(kOmitOnvif),
    OVRA_OBJ(AddWire, "GBInfo", kDevGB<AddWire>).omitWhen(kOmitGB),
    OVRA_TEXT(AddWire, stEntry.szSN, "SN"),
    OVRA_TEXT(AddWire, stEntry.szIMEI, "IMEI"),
};

constexpr OvraField kModifyEntry[] = {
    OVRA_U32(ModifyWire, stEntry.udwAccessProtocol, "AccessProtocol"),
    OVRA_TEXT(ModifyWire, stEntry.szName, "Name"),
    OVRA_U32(ModifyWire, stEntry.udwType, "Type"),
    OVRA_U32(ModifyWire, stEntry.udwSubType, "SubType"),
    OVRA_U32(ModifyWire, stEntry.udwServerID, "ServerID"),
    OVRA_U32(ModifyWire, stEntry.udwOrgID, "OrgID"),
    OVRA_TEXT(ModifyWire, stEntry.szDescription, "Description"),
    OVRA_U32(ModifyWire, stEntry.udwIsPTZNeeded, "IsPTZNeeded"),
    OVRA_U32(ModifyWire, stEntry.udwCustomProtocolID, "CustomProtocolID"),
    OVRA_U32(ModifyWire, stEntry.udwChannelMaxNum, "ChannelMaxNum"),
    OVRA_TEXT(ModifyWire, stEntry.szLoginName, "LoginName"),
    OVRA_TEXT(ModifyWire, szPin, "PIN").omitWhen(kOmitPin),
    OVRA_OBJ(ModifyWire, "RSAPublicKey", kDevKey<ModifyWire>).omitWhen(kOmitPin),
    OVRA_OBJ(ModifyWire, "IPAddress", kDevAddress<ModifyWire>),
    OVRA_OBJ(ModifyWire, "OnvifInfo", kDevOnvif<ModifyWire>).omitWhen(kOmitOnvif),
    OVRA_OBJ(ModifyWire, "GBInfo", kDevGB<ModifyWire>).omitWhen(kOmitGB),
    OVRA_PTR_VALUES(ModifyWire, stEntry.udwChannelIndexNum, stEntry.udwChannelIndexNum,
                    stEntry.pudwChannelIndexList, "ChannelIndexNum", "ChannelIndexList", OvraType::U32)
        .omitWhen(kOmitIndexes),
    OVRA_OBJ(ModifyWire, "PlayerInfo", kDevPlayer<ModifyWire>).omitWhen(kOmitPlayer),
};

// A password field up to its terminator, never past its width.
template <size_t N>
std::string fieldText(const char (&szField)[N])
{
    return std::string(szField, strnlen(szField, N));
}

uint32_t accessOmits(uint32_t udwAccessProtocol)
{
    uint32_t udwOmit = 0;
    if (!isOnvifAccess(static_cast<int32_t>(udwAccessProtocol))) {
        udwOmit |= kOmitOnvif;
    }
    if (!isGBAccess(static_cast<int32_t>(udwAccessProtocol))) {
        udwOmit |= kOmitGB;
    }
    return udwOmit;
}

constexpr OvraField kAddResult[] = {
    OVRA_U32(BatchResultEntry, udwID, "ID"),
    OVRA_U32(BatchResultEntry, udwResultCode, "ResultCode"),
    OVRA_U32(BatchResultEntry, udwReqSeq, "ReqSeq"),
};
constexpr OvraField kDelResult[] = {
    OVRA_I32(DelResultEntry, dwID, "ID"),
    OVRA_I32(DelResultEntry, dwResultCode, "ResultCode"),
};

}  // namespace

// ---- lists --------------------------------------------------------------------------

uint32_t CSystemOVRA::getDevList(uint32_t udwDevType, CDevInfoQryList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pDevInfoQryList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024];
    if (udwDevType == kAllDevTypes) {
        std::snprintf(szPath, sizeof(szPath), "%s", kBasicInfosPath);
    } else {
        std::snprintf(szPath, sizeof(szPath), "%s?Type=%u", kBasicInfosPath, udwDevType);
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        return readBasicInfos(pData, dwNum, *pList);
    });
}

uint32_t CSystemOVRA::getDevListByPage(uint32_t udwDevType, const DevPageQuery *pstPage, ListQueryResult *pstResult,
                                       CDevInfoQryList *pList)
{
    if (pstPage == nullptr || pstResult == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pstQueryInfo : %p, pstResultInfo : %p", static_cast<const void *>(pstPage),
                 static_cast<void *>(pstResult));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "%s?Type=%u&Limit=%u&Offset=%u", kBasicInfosPath, udwDevType,
                  pstPage->udwLimit, pstPage->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        ovraReadRecord(pData, kPageResult, *pstResult);
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        return readBasicInfos(pData, udwNum, *pList);
    });
}

uint32_t CSystemOVRA::getDevListByCondition(const DevQueryCond *pstCond, ListQueryResult *pstResult,
                                            CDevInfoQryList *pList)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pstQueryCond : %p, pstQueryResult : %p", static_cast<const void *>(pstCond),
                 static_cast<void *>(pstResult));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = (pstCond->udwNum >= 1 && pstCond->pstQueryCondList != nullptr)
                          ? ovraBuildBody(kCondWithList, *pstCond, strBody)
                          : ovraBuildBody(kCondWithoutList, *pstCond, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "%s/QueryByCondition?Limit=%d&Offset=%d", kBasicInfosPath,
                  static_cast<int32_t>(pstCond->udwLimit), static_cast<int32_t>(pstCond->udwOffset));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, szPath, strBody, [&](const cJSON *pData) -> uint32_t {
        CJsonFunc::GetUIntByKey(pData, "Total", pstResult->udwTotal);
        CJsonFunc::GetUIntByKey(pData, "Offset", pstResult->udwOffset);
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum == 0) {
            KLOG_ERR("no result");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pArray = jsonMember(pData, "DeviceList");
        if (pArray == nullptr) {
            KLOG_ERR("DeviceList is NULL");
            return KORVAL_E_JSON_NODE;
        }
        uint32_t udwCount = boundedCount(dwNum, pArray);
        pstResult->udwNum = udwCount;
        appendEntries(pArray, udwCount, *pList, parseConditionEntry);
        return 0u;
    });
}

// ---- one device -----------------------------------------------------------------------

uint32_t CSystemOVRA::getDevDetailInfo(int32_t dwDevID, DevBasicInfo *pstInfo, int32_t dwDecode)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDevDetailInfo : %p", static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Devices/%d/System/BasicInfos", dwDevID);
    std::string strBody;
    if (dwDecode != 0) {
        // The device encrypts the password with the library's own key.
        // Hand-built: the key is the library's, read under its lock.
        cJSON *pBody = cJSON_CreateObject();
        if (pBody == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        if (s_pSingleObj != nullptr) {
            RWLockReadGuard guard(s_pSingleObj->m_lockRSAKey);
            cJSON_AddStringToObject(pBody, "RSAPublicKeyE", s_pSingleObj->m_szRSAPublicKeyE);
            cJSON_AddStringToObject(pBody, "RSAPublicKeyN", s_pSingleObj->m_szRSAPublicKeyN);
        }
        bool bPrinted = ovraPrintJson(pBody, true, strBody);
        cJSON_Delete(pBody);
        if (!bPrinted) {
            return KORVAL_E_NO_MEMORY;
        }
    }
    OvraVerb enVerb = dwDecode != 0 ? OvraVerb::Post : OvraVerb::Get;
    return ovraRequest(OVRA_HERE, *this, enVerb, szPath, strBody, [&](const cJSON *pData) {
        ovraReadRecord(pData, kDetailHead, *pstInfo);
        const cJSON *pAddress = jsonMember(pData, "IPAddress");
        if (pAddress == nullptr) {
            KLOG_WAR("getDevDetailInfo fail, IPAddress Data is NULL");
        } else {
            ovraReadRecord(pAddress, kAddress, *pstInfo);
        }
        // Hand-built: the PIN comes back encrypted with the library's key.
        CJsonFunc::GetStringByKey(pData, "LoginName", sizeof(pstInfo->szLoginName), pstInfo->szLoginName);
        if (dwDecode != 0) {
            char szCoded[260] = {};
            uint8_t aucCipher[kRsaBlockBytes] = {};
            uint8_t aucPlain[kRsaDecodeCapacity] = {};
            size_t udwPlainLen = 0;
            bool bDecoded =
                CJsonFunc::GetStringByKey(pData, "PIN", sizeof(szCoded), szCoded) == 0 &&
                CCommonFunc::Base64Decode(szCoded, sizeof(aucCipher), aucCipher) == kRsaBlockBytes &&
                CCommonFunc::RSADecode(aucCipher, aucPlain) == 0;
            if (bDecoded) {
                udwPlainLen = strnlen(reinterpret_cast<const char *>(aucPlain), sizeof(aucPlain));
                bDecoded = udwPlainLen < sizeof(pstInfo->szPassword);
            }
            if (bDecoded) {
                std::memcpy(pstInfo->szPassword, aucPlain, udwPlainLen);
                pstInfo->szPassword[udwPlainLen] = '\0';
            } else {
                KLOG_WAR("PassWord decode fail");
            }
            std::memset(aucPlain, 0, sizeof(aucPlain));
        }
        ovraReadRecord(pData, kDetailBody, *pstInfo);
        const cJSON *pPlayer = jsonMember(pData, "PlayerInfo");
        if (pPlayer != nullptr && pstInfo->pstPlayerInfo != nullptr) {
            ovraReadRecord(pPlayer, kPlayer, *pstInfo->pstPlayerInfo);
        }
        return 0u;
    });
}

uint32_t CSystemOVRA::getZRDeviceInfo(DevBasicInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDeviceInfo : %p", static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Devices/%u/System/BasicInfos",
                  static_cast<uint32_t>(pstInfo->dwID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        ovraReadRecord(pData, kZRFields, *pstInfo);
        const cJSON *pAddress = jsonMember(pData, "IPAddress");
        if (pAddress == nullptr) {
            KLOG_ERR("pJsIPAddress is NULL");
            return KORVAL_E_JSON_NODE;
        }
        ovraReadRecord(pAddress, kZRAddress, *pstInfo);
        if (isOnvifAccess(pstInfo->dwAccessProtocol)) {
            const cJSON *pOnvif = jsonMember(pData, "OnvifInfo");
            if (pOnvif == nullptr) {
                KLOG_ERR("pJsOnvifInfo is NULL");
                return KORVAL_E_JSON_NODE;
            }
            ovraReadRecord(pOnvif, kOnvifInfo, *pstInfo);
        } else if (isGBAccess(pstInfo->dwAccessProtocol)) {
            const cJSON *pGB = jsonMember(pData, "GBInfo");
            if (pGB == nullptr) {
                KLOG_ERR("pJsGBInfo is NULL");
                return KORVAL_E_JSON_NODE;
            }
            ovraReadRecord(pGB, kGBInfo, *pstInfo);
        }
        ovraReadRecord(pData, kChannelCounts, *pstInfo);
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "ChannelIndexNum", udwNum);
        if (udwNum == 0) {
            pstInfo->udwChannelIndexNum = 0;
            return 0u;
        }
        if (pstInfo->udwChannelIndexNum == 0 || pstInfo->pudwChannelIndexList == nullptr) {
            // The caller learns the size of the array to give.
            pstInfo->udwChannelIndexNum = udwNum;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        // Never more than the caller's array holds, and never a count above
        // what was written.
        const cJSON *pIndexes = jsonMember(pData, "ChannelIndexList");
        uint32_t udwCount = boundedCount(std::min(udwNum, pstInfo->udwChannelIndexNum), pIndexes);
        const cJSON *pIndex = udwCount != 0 ? pIndexes->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pIndex = pIndex->next) {
            pstInfo->pudwChannelIndexList[i] = CJsonFunc::GetUIntFromJson(pIndex);
        }
        pstInfo->udwChannelIndexNum = udwCount;
        return 0u;
    });
}

uint32_t CSystemOVRA::deleteZRDeviceInfo(uint32_t udwDevID)
{
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Devices/%u/System/BasicInfos", udwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, szPath, std::string());
}

// ---- additions, changes, deletions ---------------------------------------------------

uint32_t CSystemOVRA::batchAddDevice(const AddDevInfo *pstAddDevInfo, AddResultInfo *pstResult)
{
    return ovraSendWithKeyRetry(*this, [&]() { return batchAddDeviceEx(pstAddDevInfo, pstResult); });
}

uint32_t CSystemOVRA::batchAddDeviceEx(const AddDevInfo *pstAddDevInfo, AddResultInfo *pstResult)
{
    if (pstAddDevInfo == nullptr || pstResult == nullptr || pstResult->udwNum == 0 ||
        pstResult->pstResultList == nullptr) {
        KLOG_ERR("fail, udwNum: %u, pstResultInfoList:%p", pstResult != nullptr ? pstResult->udwNum : 0,
                 pstResult != nullptr ? static_cast<void *>(pstResult->pstResultList) : nullptr);
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstAddDevInfo->udwNum != 0 && pstAddDevInfo->pstDevList == nullptr) {
        KLOG_ERR("Invalid param, pstDevList : %p", static_cast<void *>(pstAddDevInfo->pstDevList));
        return KORVAL_E_INVALID_PARAM;
    }
    DevLoginInfo stLoginInfo = getLoginInfo();

    // Hand-built list: each entry goes out with its own omit mask and its PIN encrypted.
    cJSON *pRoot = cJSON_CreateObject();
    cJSON *pList = pRoot != nullptr ? cJSON_CreateArray() : nullptr;
    if (pList == nullptr) {
        cJSON_Delete(pRoot);
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pRoot, "Num", pstAddDevInfo->udwNum);
    cJSON_AddItemToObject(pRoot, "BasicInfos", pList);
    uint32_t udwRet = 0;
    for (uint32_t i = 0; i < pstAddDevInfo->udwNum && udwRet == 0; ++i) {
        const AddDevEntry &stEntry = pstAddDevInfo->pstDevList[i];
        if (stEntry.udwChannelIndexNum != 0 && stEntry.pudwChannelIndexList == nullptr) {
            KLOG_ERR("Invalid param, ChannelIndexNum : %u, pudwChannelIndexList : %p", stEntry.udwChannelIndexNum,
                     static_cast<void *>(stEntry.pudwChannelIndexList));
            udwRet = KORVAL_E_NEED_MORE_MEMORY;
            break;
        }
        AddWire stWire{};
        stWire.stEntry = stEntry;
        stWire.setPin(ovraEncryptPin(stLoginInfo, fieldText(stEntry.szPassword).c_str()));
        uint32_t udwOmit = accessOmits(stEntry.udwAccessProtocol);
        if (stEntry.udwChannelIndexNum == 0) {
            udwOmit |= kOmitIndexes;
        }
        if (stEntry.pstPlayerInfo != nullptr) {
            stWire.stPlayer = *stEntry.pstPlayerInfo;
        } else {
            udwOmit |= kOmitPlayer;
        }
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            udwRet = KORVAL_E_NO_MEMORY;
            break;
        }
        cJSON_AddItemToArray(pList, pItem);
        udwRet = ovraWriteRecord(pItem, kAddEntry, stWire, udwOmit);
    }
    std::string strBody;
    if (udwRet == 0 && !ovraPrintJson(pRoot, true, strBody)) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        return udwRet;
    }

    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "%s?Type=%u", kBasicInfosPath, pstAddDevInfo->udwDevType);
    uint32_t udwCapacity = pstResult->udwNum;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, szPath, strBody, [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pResults = jsonMember(pData, "Result");
        if (pResults == nullptr) {
            pstResult->udwNum = 0;
            KLOG_ERR("Result List is NULL");
            return KORVAL_E_INVALID_PARAM;
        }
        // Never more entries than the caller's array holds.
        uint32_t udwCount = boundedCount(std::min(udwNum, udwCapacity), pResults);
        const cJSON *pItem = udwCount != 0 ? pResults->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            ovraReadRecord(pItem, kAddResult, pstResult->pstResultList[i]);
        }
        pstResult->udwNum = udwCount;
        return 0u;
    });
}

uint32_t CSystemOVRA::batchDelDevice(const DelDevInfo *pstDelDevInfo, DelResultInfo *pstResult)
{
    if (pstDelDevInfo == nullptr || pstResult == nullptr ||
        (pstDelDevInfo->udwNum != 0 && pstDelDevInfo->pudwDevIDList == nullptr)) {
        KLOG_ERR("Invalid param, pstDelDevInfo : %p, pstDelResultInfo : %p", static_cast<const void *>(pstDelDevInfo),
                 static_cast<void *>(pstResult));
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kDelDevices[] = {
        OVRA_PTR_VALUES(DelDevInfo, udwNum, udwNum, pudwDevIDList, "Num", "Devices", OvraType::U32),
    };
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kDelDevices, *pstDelDevInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "%s?Type=%u", kBasicInfosPath, pstDelDevInfo->udwDevType);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, szPath, strBody, [&](const cJSON *pData) -> uint32_t {
        const cJSON *pResults = jsonMember(pData, "Result");
        if (pResults == nullptr) {
            KLOG_ERR("Result Data is NULL");
            return KORVAL_E_JSON_NODE;
        }
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        // At most one result per device the request named: the caller's
        // array is sized by that.
        uint32_t udwCount = pstResult->pstResultList != nullptr
                                ? boundedCount(std::min(udwNum, pstDelDevInfo->udwNum), pResults)
                                : 0;
        const cJSON *pItem = udwCount != 0 ? pResults->child : nullptr;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
            ovraReadRecord(pItem, kDelResult, pstResult->pstResultList[i]);
        }
        pstResult->udwNum = udwCount;
        return 0u;
    });
}

uint32_t CSystemOVRA::modifyDeviceInfo(const ModifyDeviceInfo *pstInfo)
{
    return ovraSendWithKeyRetry(*this, [&]() { return modifyDeviceInfoEx(pstInfo); });
}

uint32_t CSystemOVRA::modifyDeviceInfoEx(const ModifyDeviceInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDeviceInfo : %p", static_cast<const void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    ModifyWire stWire{};
    stWire.stEntry = *pstInfo;
    uint32_t udwOmit = accessOmits(pstInfo->udwAccessProtocol);
    std::string strPassword = fieldText(pstInfo->szPassword);
    if (strPassword.empty()) {
        udwOmit |= kOmitPin;
    } else {
        stWire.setPin(ovraEncryptPin(getLoginInfo(), strPassword.c_str()));
    }
    if (pstInfo->udwChannelIndexNum == 0 || pstInfo->pudwChannelIndexList == nullptr) {
        udwOmit |= kOmitIndexes;
    }
    if (pstInfo->pstPlayerInfo != nullptr) {
        stWire.stPlayer = *pstInfo->pstPlayerInfo;
    } else {
        udwOmit |= kOmitPlayer;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kModifyEntry, stWire, strBody, true, udwOmit);
    if (udwRet != 0) {
        return udwRet;
    }
    char szPath[1024];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Devices/%u/System/BasicInfos", pstInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, szPath, strBody);
}

}  // namespace ns_Velkit
