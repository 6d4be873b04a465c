// System area: the detail list of the device's own video channels.
#include <cstring>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/system_OVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

namespace {

template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szField)[N])
{
    CJsonFunc::GetStringByKey(pObj, pszKey, N, szField);
}

void readU32(const cJSON *pObj, const char *pszKey, uint32_t &udwField)
{
    CJsonFunc::GetUIntByKey(pObj, pszKey, udwField);
}

// Hand-built: the keys split between two records, an offline channel reads no further, the PTZ flag is inverted.
void readDetail(const cJSON *pItem, OvraChlDetailRecord &stRec, OvraChlDetailExt &stExt)
{
    int32_t dwID = static_cast<int32_t>(stRec.udwID);
    if (CJsonFunc::GetINT32(pItem, "ID", dwID) == 0) {
        stRec.udwID = static_cast<uint32_t>(dwID);
    }
    readU32(pItem, "Status", stRec.udwStatus);
    readU32(pItem, "ChannelType", stRec.udwChannelType);
    readU32(pItem, "AllowDistribution", stRec.udwAllowDistribution);
    readU32(pItem, "VideoFormat", stRec.udwVideoFormat);
    readText(pItem, "Name", stRec.szName);
    readText(pItem, "Manufacturer", stRec.szManufacturer);
    readText(pItem, "DeviceModel", stRec.szDeviceModel);
    readU32(pItem, "AccessProtocol", stRec.udwAccessProtocol);
    readU32(pItem, "OffReason", stExt.udwOffReason);
    // An offline channel (status 2) reports nothing more.
    if (stRec.udwStatus == 2) {
        return;
    }
    uint32_t udwPtz = 0;
    if (CJsonFunc::GetUIntByKey(pItem, "PtzSupport", udwPtz) == 0) {
        // The device reports the flag the other way round.
        stRec.udwPtzSupport = udwPtz == 0 ? 1 : 0;
    }
    readU32(pItem, "StreamNums", stRec.udwStreamNums);
    readU32(pItem, "DeviceType", stRec.udwDeviceType);
    const cJSON *pAddr = jsonMember(pItem, "AddressInfo");
    if (pAddr == nullptr) {
        return;
    }
    readText(pAddr, "Address", stRec.szAddress);
    readU32(pAddr, "Port", stRec.udwPort);
    readU32(pAddr, "AddressType", stRec.udwAddressType);
    readText(pAddr, "AccessAddress", stExt.szAccessAddress);
    readText(pAddr, "MAC", stExt.szMAC);
    readText(pItem, "DDNSAddress", stExt.szDDNSAddress);
    readU32(pItem, "RemoteIndex", stExt.udwRemoteIndex);
    readText(pItem, "GBID", stExt.szGBID);
    readU32(pItem, "AddType", stExt.udwAddType);
    readU32(pItem, "OrgID", stExt.udwOrgID);
    readU32(pItem, "DevID", stExt.udwDevID);
    readText(pItem, "GBID", stExt.szGBIDEx);
    readU32(pItem, "ChlIndex", stExt.udwChlIndex);
    readU32(pItem, "AudioResID", stExt.udwAudioResID);
    readU32(pItem, "IsPoEPort", stExt.udwIsPoEPort);
    readU32(pItem, "PoEStatus", stExt.udwPoEStatus);
}

}  // namespace

uint32_t CSystemOVRA::getDevChnDetailList(CDevChlDetailQryList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/Channels/System/ChannelDetailInfos", std::string(),
                                   reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: each record carries an allocated extension of its own.
    const cJSON *pInfos = jsonMember(reply.data(), "DetailInfos");
    if (!cJSON_IsArray(pInfos)) {
        KLOG_ERR("Device Detail Data NULL");
        return kErrUnspecified;
    }
    if (cJSON_GetArraySize(pInfos) == 0) {
        KLOG_ERR("Channel device list is empty");
        return KORVAL_E_FIND_END;
    }
    for (const cJSON *pItem = pInfos->child; pItem != nullptr; pItem = pItem->next) {
        if (!cJSON_IsObject(pItem)) {
            continue;
        }
        OvraChlDetailRecord stRec{};
        stRec.pstExt = KV_NEW(OvraChlDetailExt);
        if (stRec.pstExt == nullptr) {
            KLOG_ERR("failed, new memory failed");
            return KORVAL_E_NO_MEMORY;
        }
        std::memset(stRec.pstExt, 0, sizeof(*stRec.pstExt));
        readDetail(pItem, stRec, *stRec.pstExt);
        if (!pList->push(stRec)) {
            break;
        }
    }
    return 0;
}

}  // namespace ns_Velkit
