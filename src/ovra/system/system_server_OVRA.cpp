// System area: the servers and platforms a device works with (intelligent
// and management servers, master-slave state, channel synchronisation), the
// camera's visible range, the enhanced-feature switch, the photo server and
// the custom protocols.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_rsa_retry.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kViidProtocol = 51;
constexpr uint32_t kViidUnset = 0xFFFFFF;
constexpr int32_t kKeyModeScramble = 1;

// ---- visible range, channel synchronisation, enhanced features

constexpr OvraField kVisibleRange[] = {
    OVRA_DOUBLE(VisibleRangeInfo, dAzimuthHorizontal, "AzimuthHorizontal"),
    OVRA_DOUBLE(VisibleRangeInfo, dAzimuthVertical, "AzimuthVertical"),
    OVRA_DOUBLE(VisibleRangeInfo, dInclinationHorizontal, "InclinationHorizontal"),
    OVRA_DOUBLE(VisibleRangeInfo, dAngelHorizontal, "AngelHorizontal"),
    OVRA_DOUBLE(VisibleRangeInfo, dAngelVertical, "AngelVertical"),
    OVRA_DOUBLE(VisibleRangeInfo, dDistance, "Distance"),
    OVRA_DOUBLE(VisibleRangeInfo, dInstallationHeight, "InstallationHeight"),
};
constexpr OvraField kSyncDevices[] = {
    OVRA_PTR_VALUES(DevIDList, udwNum, udwNum, pudwDevIDs, "Num", "DeviceList", OvraType::U32),
};
// Read as a number (a JSON boolean reads 0), sent as a boolean.
constexpr OvraField kEnhanced[] = {
    OVRA_U32(EnhancedConfigInfo, udwStorageEnable, "StorageEnable").readOnly(),
    OVRA_BOOL(EnhancedConfigInfo, udwStorageEnable, "StorageEnable").writeOnly(),
};

// ---- master-slave state

constexpr OvraField kMasterSlaveAddress[] = {
    OVRA_U32(MasterSlaveAddress, udwAddressType, "AddressType"),
    OVRA_TEXT(MasterSlaveAddress, szAddress, "Address"),
};
constexpr OvraField kMasterSlave[] = {
    OVRA_U32(MasterSlaveState, udwMode, "Mode"),
    OVRA_U32(MasterSlaveState, udwStatus, "Status"),
    OVRA_U32(MasterSlaveState, stAddress.udwAddressType, "AddressType"),
    OVRA_TEXT(MasterSlaveState, stAddress.szAddress, "Address"),
    OVRA_U32(MasterSlaveState, udwHotStandbyMode, "HotStandbyMode"),
    OVRA_U32(MasterSlaveState, udwOldHotStandbyMode, "OldHotStandbyMode"),
};
constexpr OvraField kHotStandby[] = {
    OVRA_U32(MasterSlaveHotStandbyParam, udwVirtualRouterID, "VirtualRouterID"),
    OVRA_U32(MasterSlaveHotStandbyParam, udwCleanupFlag, "CleanupFlag"),
    OVRA_TEXT(MasterSlaveHotStandbyParam, szVirtualNETMask, "VirtualNETMask"),
};

// ---- intelligent and management servers

constexpr OvraField kServerAddress[] = {
    OVRA_TEXT(DataServerInfo, szAddress, "Address"),
    OVRA_U32(DataServerInfo, udwPort, "Port"),
};
constexpr OvraField kDataServerHead[] = {
    OVRA_U32(DataServerInfo, udwIndex, "Index"),
    OVRA_U32(DataServerInfo, udwEnabled, "Enabled").readOnly(),
    OVRA_I32(DataServerInfo, udwEnabled, "Enabled").writeOnly(),
    OVRA_U32(DataServerInfo, udwProtocol, "Protocol"),
    OVRA_TEXT(DataServerInfo, szCameraID, "CameraID"),
    OVRA_TEXT(DataServerInfo, szTollgateID, "TollgateID"),
    OVRA_OBJ(DataServerInfo, "ServerAddr", kServerAddress),
};
constexpr OvraField kViidCfg[] = {
    OVRA_U32(DataServerInfo, udwCoordinateType, "CoordinateType"),
    OVRA_TEXT(DataServerInfo, szViidServerID, "ViidServerID"),
    OVRA_U32(DataServerInfo, udwConnectMode, "ConnectMode"),
    OVRA_U32(DataServerInfo, udwObjectType, "ObjectType"),
};
constexpr OvraField kViidParam[] = {OVRA_OBJ(DataServerInfo, "ViidCfg", kViidCfg)};
constexpr OvraField kDataServerViid[] = {OVRA_OBJ(DataServerInfo, "ProtocolParam", kViidParam)};
constexpr OvraField kDataServerTail[] = {
    OVRA_TEXT(DataServerInfo, szDrivewayID, "DrivewayID"),
    OVRA_TEXT(DataServerInfo, szDirectionID, "DirectionID"),
    OVRA_TEXT(DataServerInfo, szDeviceID, "DeviceID"),
    OVRA_TEXT(DataServerInfo, szAreaId, "AreaId"),
    OVRA_TEXT(DataServerInfo, szUserName, "UserName"),
};
constexpr OvraField kManagerServer[] = {
    OVRA_U32(ManagerServerInfo, udwIndex, "Index"),
    OVRA_U32(ManagerServerInfo, udwMngProtocol, "MngProtocol"),
    OVRA_TEXT(ManagerServerInfo, szDeviceID, "DeviceID"),
    OVRA_TEXT(ManagerServerInfo, szServerID, "ServerID"),
    OVRA_TEXT(ManagerServerInfo, szDeviceName, "DeviceName"),
    OVRA_TEXT(ManagerServerInfo, szAddress, "Address"),
    OVRA_U32(ManagerServerInfo, udwPort, "Port"),
    OVRA_TEXT(ManagerServerInfo, szVideoChlID, "VideoChlID"),
    OVRA_TEXT(ManagerServerInfo, szAudioChlID, "AudioChlID"),
    OVRA_U32(ManagerServerInfo, udwExpire, "Expire"),
};

// ---- photo server and custom protocols

constexpr OvraField kPhotoServerAddress[] = {
    OVRA_TEXT(PhotoServerCfg, szServerAddress, "Address"),
    OVRA_U32(PhotoServerCfg, udwServerPort, "Port"),
};
constexpr OvraField kPhotoServer[] = {
    OVRA_U32(PhotoServerCfg, udwProtocol, "Protocol"),
    OVRA_U32(PhotoServerCfg, udwSubProtocol, "SubProtocol"),
    OVRA_TEXT(PhotoServerCfg, szCameraID, "CameraID"),
    OVRA_TEXT(PhotoServerCfg, szTollgateID, "TollgateID"),
    OVRA_OBJ(PhotoServerCfg, "ServerAddr", kPhotoServerAddress),
};
constexpr OvraField kProtocolStream[] = {
    OVRA_TEXT(CustomProtocolStream, szStreamURL, "StreamURL"),
    OVRA_U32(CustomProtocolStream, udwEnabled, "Enabled"),
    OVRA_TEXT(CustomProtocolStream, szPlaybackStreamURL, "PlaybackStreamURL"),
};
constexpr OvraField kProtocolPTZ[] = {
    OVRA_TEXT(CustomProtocolCfg, szPTZURL, "PTZURL"),
    OVRA_TEXT(CustomProtocolCfg, szPTZProfileToken, "ProfileToken"),
    OVRA_U32(CustomProtocolCfg, udwPTZPort, "Port"),
};
constexpr OvraField kCustomProtocol[] = {
    OVRA_TEXT(CustomProtocolCfg, szName, "Name"),
    OVRA_U32(CustomProtocolCfg, udwTransport, "Transport"),
    OVRA_U32(CustomProtocolCfg, udwPort, "Port"),
    OVRA_TEXT(CustomProtocolCfg, szConfigurationToken, "ConfigurationToken"),
    OVRA_U32(CustomProtocolCfg, udwDevAccessCap, "DevAccessCap"),
    OVRA_U32(CustomProtocolCfg, udwSupportPTZ, "SupportPTZ"),
    OVRA_OBJ(CustomProtocolCfg, "PTZ", kProtocolPTZ),
    OVRA_SUBOBJ(CustomProtocolCfg, stMainStream, "MainStream", kProtocolStream),
    OVRA_SUBOBJ(CustomProtocolCfg, stSubStream, "SubStream", kProtocolStream),
    OVRA_SUBOBJ(CustomProtocolCfg, stThirdStream, "ThirdStream", kProtocolStream),
};
constexpr OvraField kProtocolSimple[] = {
    OVRA_U32(CustomProtocolSimpleInfo, udwID, "ID"),
    OVRA_TEXT(CustomProtocolSimpleInfo, szName, "Name"),
};
constexpr OvraField kCustomProtocolList[] = {
    OVRA_ARRAY(CustomProtocolList, udwNum, astProtocol, "Num", "CustomProtocolSimpleInfoList", kProtocolSimple)
        .count(OvraCount::ClampToKey),
};

constexpr const char *kVisibleRangePath = "/OVRA/V1.0/Channels/%d/System/VisibleRangeInfo";
constexpr const char *kDataServersPath = "/OVRA/V1.0/Channels/%u/System/DataServers";
constexpr const char *kManagerServersPath = "/OVRA/V1.0/System/ManagerServers";
constexpr const char *kEnhancedPath = "/OVRA/V1.0/System/EnhancedFeatures/Config";
constexpr const char *kPhotoServerPath = "/OVRA/V1.0/Channels/%u/System/PhotoServer";
constexpr const char *kCustomProtocolPath = "/OVRA/V1.0/System/CustomProtocols/%u";

// A server list of the reply into the record's entries: the count is the
// smallest of "Num", the list's length and the record's room, 0 without a
// list. read(item, entry) fills one entry.
template <typename Entry, size_t N, typename Read>
uint32_t readServerList(const cJSON *pData, const char *pszListKey, uint32_t &udwCount, Entry (&astEntries)[N],
                        Read &&read)
{
    const cJSON *pList = jsonMember(pData, pszListKey);
    if (!cJSON_IsArray(pList)) {
        udwCount = 0;
        return 0;
    }
    uint32_t udwNum = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
    const int iSize = cJSON_GetArraySize(pList);
    udwCount = std::min({udwNum, static_cast<uint32_t>(iSize > 0 ? iSize : 0), static_cast<uint32_t>(N)});
    const cJSON *pItem = pList->child;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        if (cJSON_IsObject(pItem)) {
            read(pItem, astEntries[i]);
        }
    }
    return 0;
}

// A password for the body: encrypted with the device's key, or scrambled
// with the program's own scrambler when the login record says so; an empty
// text stays empty. 0, or KORVAL_E_CONNECT_FAILED when it cannot be protected
// (nothing may be sent in its place).
uint32_t protectPassword(const DevLoginInfo &stLogin, const char *pszField, size_t uSize, std::string &strOut)
{
    const std::string strPlain(pszField, strnlen(pszField, uSize));
    strOut.clear();
    if (strPlain.empty()) {
        return 0;
    }
    if (stLogin.m_enAuthMode == kKeyModeScramble) {
        char szScrambled[kScrambledTextSize] = {};
        CCommonFunc::scramblePasswd(strPlain.c_str(), szScrambled);
        strOut = szScrambled;
        return 0;
    }
    return ovraEncryptCredential(stLogin, strPlain.c_str(), strOut) == 0 ? 0 : KORVAL_E_CONNECT_FAILED;
}

// Hand-built: the password goes out encrypted with the session's key.
uint32_t addProtectedPassword(cJSON *pObj, const char *pszKey, const DevLoginInfo &stLogin, const char *pszField,
                              size_t uSize)
{
    std::string strProtected;
    uint32_t udwRet = protectPassword(stLogin, pszField, uSize, strProtected);
    if (udwRet != 0) {
        return udwRet;
    }
    if (cJSON_AddStringToObject(pObj, pszKey, strProtected.c_str()) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return ovraAddPublicKey(pObj, stLogin);
}

// The list key with one object per entry, each built by write(object,
// entry): 0 or the first failing code.
template <typename Entry, typename Write>
uint32_t addServerList(cJSON *pBody, const char *pszListKey, const Entry *pEntries, uint32_t udwCount, Write &&write)
{
    if (cJSON_AddNumberToObject(pBody, "Num", udwCount) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    if (udwCount == 0) {
        return 0;
    }
    cJSON *pList = cJSON_AddArrayToObject(pBody, pszListKey);
    if (pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddItemToArray(pList, pItem);
        const uint32_t udwRet = write(pItem, pEntries[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

}  // namespace

// ---- visible range, channel synchronisation, master-slave state, enhanced features

OVRA_ROUTE_RECORD_AT(CSystemOVRA, getVisibleRangeInfo, setVisibleRangeInfo, uint32_t, VisibleRangeInfo,
                     kVisibleRangePath, kVisibleRange, true)
OVRA_ROUTE_PUT(CSystemOVRA, syncDevChlInfo, DevIDList, "/OVRA/V1.0/System/SyncDeviceChannelInfo", kSyncDevices, true)

uint32_t CSystemOVRA::getMasterSlaveCfg(MasterSlaveState *pstState)
{
    OVRA_REQUIRE(pstState);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/MasterSlave/Mode", std::string(),
                       [&](const cJSON *pData) {
                           (void)ovraReadRecord(pData, kMasterSlave, *pstState);
                           const cJSON *pParam = jsonMember(pData, "HotStandbyParam");
                           if (!cJSON_IsObject(pParam)) {
                               KLOG_DBG("getMasterSlaveState fail, HotStandbyParam Data is NULL");
                               return 0u;
                           }
                           MasterSlaveHotStandbyParam &stParam = pstState->stHotStandbyParam;
                           (void)ovraReadRecord(pParam, kHotStandby, stParam);
                           const struct {
                               const char *pszKey;
                               MasterSlaveAddress *pstAddress;
                               const char *pszMissing;
                           } kAddresses[] = {
                               {"VirtualAddress", &stParam.stVirtualAddress,
                                "getMasterSlaveState fail, VirtualAddress Data is NULL"},
                               {"MasterAddress", &stParam.stMasterAddress,
                                "getMasterSlaveState fail, MasterAddress Data is NULL"},
                               {"BackupAddress", &stParam.stBackupAddress,
                                "getMasterSlaveState fail, BackupAddress Data is NULL"},
                           };
                           for (const auto &address : kAddresses) {
                               const cJSON *pAddress = jsonMember(pParam, address.pszKey);
                               if (!cJSON_IsObject(pAddress)) {
                                   KLOG_DBG("%s", address.pszMissing);
                                   continue;
                               }
                               (void)ovraReadRecord(pAddress, kMasterSlaveAddress, *address.pstAddress);
                           }
                           return 0u;
                       });
}

OVRA_ROUTE_RECORD(CSystemOVRA, getEnhancedConfigInfo, setEnhancedConfigInfo, EnhancedConfigInfo, kEnhancedPath,
                  kEnhanced, true)

// ---- intelligent and management servers

uint32_t CSystemOVRA::getIntelligentServerInfo(uint32_t udwChannel, IntelligentServerInfo *pstInfo)
{
    OVRA_REQUIRE(pstInfo);
    OvraPath<1024> path(kDataServersPath, udwChannel);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return readServerList(pData, "DataServerList", pstInfo->udwNum, pstInfo->astDataServer,
                              [](const cJSON *pItem, DataServerInfo &stEntry) {
                                  (void)ovraReadRecord(pItem, kDataServerHead, stEntry);
                                  // Left so when the reply has no image-database settings.
                                  stEntry.udwCoordinateType = kViidUnset;
                                  stEntry.udwConnectMode = kViidUnset;
                                  (void)ovraReadRecord(pItem, kDataServerViid, stEntry);
                                  (void)ovraReadRecord(pItem, kDataServerTail, stEntry);
                              });
    });
}

uint32_t CSystemOVRA::setIntelligentServerInfo(uint32_t udwChannel, const IntelligentServerInfo *pstInfo)
{
    OVRA_REQUIRE(pstInfo);
    const DevLoginInfo stLogin = getLoginInfo();
    const uint32_t udwCount = std::min(pstInfo->udwNum, static_cast<uint32_t>(KORVAL_MAX_DATA_SERVER_NUM));
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    const uint32_t udwRet = addServerList(
        pBody, "DataServerList", pstInfo->astDataServer, udwCount, [&](cJSON *pItem, const DataServerInfo &stEntry) {
            uint32_t udwWrite = ovraWriteRecord(pItem, kDataServerHead, stEntry);
            if (udwWrite == 0 && stEntry.udwProtocol == kViidProtocol) {
                udwWrite = ovraWriteRecord(pItem, kDataServerViid, stEntry);
            }
            if (udwWrite == 0) {
                udwWrite = ovraWriteRecord(pItem, kDataServerTail, stEntry);
            }
            if (udwWrite == 0 && stEntry.udwPasswordChange == 1) {
                udwWrite = addProtectedPassword(pItem, "PIN", stLogin, stEntry.szPassword, sizeof(stEntry.szPassword));
            }
            return udwWrite;
        });
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    OvraPath<1024> path(kDataServersPath, udwChannel);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CSystemOVRA::getManagerServerCfg(ManagerServerCfg *pstCfg)
{
    OVRA_REQUIRE(pstCfg);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kManagerServersPath, std::string(), [&](const cJSON *pData) {
        return readServerList(pData, "ManagerServersList", pstCfg->udwNum, pstCfg->astManagerServer,
                              [](const cJSON *pItem, ManagerServerInfo &stEntry) {
                                  (void)ovraReadRecord(pItem, kManagerServer, stEntry);
                              });
    });
}

uint32_t CSystemOVRA::setManagerServerCfg(const ManagerServerCfg *pstCfg)
{
    OVRA_REQUIRE(pstCfg);
    const DevLoginInfo stLogin = getLoginInfo();
    const uint32_t udwCount = std::min(pstCfg->udwNum, static_cast<uint32_t>(KORVAL_MAX_MANAGER_SERVER_NUM));
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    const uint32_t udwRet =
        addServerList(pBody, "ManagerServersList", pstCfg->astManagerServer, udwCount,
                      [&](cJSON *pItem, const ManagerServerInfo &stEntry) {
                          uint32_t udwWrite = ovraWriteRecord(pItem, kManagerServer, stEntry);
                          if (udwWrite == 0 && stEntry.szRegPassword[0] != '\0') {
                              udwWrite = addProtectedPassword(pItem, "RegPassword", stLogin, stEntry.szRegPassword,
                                                              sizeof(stEntry.szRegPassword));
                          }
                          return udwWrite;
                      });
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kManagerServersPath, pBody, true, nullptr);
}

// ---- photo server and custom protocols

uint32_t CSystemOVRA::getPhotoServerConfigInfo(uint32_t udwChannel, PhotoServerCfg *pstCfg)
{
    OVRA_REQUIRE(pstCfg);
    OvraPath<1024> path(kPhotoServerPath, udwChannel);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        pstCfg->udwValid = 1;
        return ovraReadRecord(pData, kPhotoServer, *pstCfg);
    });
}

OVRA_ROUTE_PUT_AT(CSystemOVRA, setPhotoServerConfigInfo, uint32_t, PhotoServerCfg, kPhotoServerPath, kPhotoServer, true)

uint32_t CSystemOVRA::getCustomProtocolcfgInfo(uint32_t udwChannel, CustomProtocolCfg *pstCfg)
{
    (void)udwChannel;
    OVRA_REQUIRE(pstCfg);
    OvraPath<1024> path(kCustomProtocolPath, pstCfg->udwProtocolID);
    return OVRA_GET_RECORD(path, kCustomProtocol, *pstCfg);
}

uint32_t CSystemOVRA::getCustomProtocolcfgInfoList(uint32_t udwChannel, CustomProtocolList *pstList)
{
    (void)udwChannel;
    OVRA_REQUIRE(pstList);
    return OVRA_GET_RECORD("/OVRA/V1.0/System/CustomProtocols", kCustomProtocolList, *pstList);
}

uint32_t CSystemOVRA::setCustomProtocolcfgInfo(uint32_t udwChannel, const CustomProtocolCfg *pstCfg)
{
    (void)udwChannel;
    OVRA_REQUIRE(pstCfg);
    OvraPath<1024> path(kCustomProtocolPath, pstCfg->udwProtocolID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kCustomProtocol, *pstCfg, true, 0);
}

}  // namespace ns_Velkit
