// System area: the video channels a recorder takes from other devices.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_rsa_retry.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr const char *kBasicInfosPath = "/OVRA/V1.0/Channels/System/BasicInfos";
constexpr const char *kBasicInfoPath = "/OVRA/V1.0/Channels/%u/System/BasicInfo";

constexpr OvraField kGBInfo[] = {
    OVRA_TEXT(ChannelsBasicInfo, szGBUniCode, "UniCode"),
    OVRA_U32(ChannelsBasicInfo, udwGBTransport, "Transport"),
};

// The add's keys around the protected password, in the order they are sent.
constexpr OvraField kAddHead[] = {
    OVRA_U32(ChannelsBasicInfo, udwAddType, "AddType"),
    OVRA_U32(ChannelsBasicInfo, udwAddressType, "AddressType"),
    OVRA_TEXT(ChannelsBasicInfo, szAddress, "Address"),
    OVRA_TEXT(ChannelsBasicInfo, szDDNSAddress, "DDNSAddress"),
    OVRA_U32(ChannelsBasicInfo, udwPort, "Port"),
    OVRA_TEXT(ChannelsBasicInfo, szLoginName, "LoginName"),
};
constexpr OvraField kAddAccess[] = {
    OVRA_U32(ChannelsBasicInfo, udwAccessProtocol, "AccessProtocol"),
};
constexpr OvraField kAddTail[] = {
    OVRA_OBJ(ChannelsBasicInfo, "GBInfo", kGBInfo),
    OVRA_U32(ChannelsBasicInfo, udwIsPTZNeeded, "IsPTZNeeded"),
};

constexpr OvraField kModifyHead[] = {
    OVRA_U32(ChannelsBasicInfo, udwAddressType, "AddressType"),
    OVRA_TEXT(ChannelsBasicInfo, szAddress, "Address"),
    OVRA_TEXT(ChannelsBasicInfo, szDDNSAddress, "DDNSAddress"),
    OVRA_U32(ChannelsBasicInfo, udwPort, "Port"),
    OVRA_TEXT(ChannelsBasicInfo, szLoginName, "LoginName"),
};
constexpr OvraField kModifyTail[] = {
    OVRA_U32(ChannelsBasicInfo, udwAccessProtocol, "AccessProtocol"),
    OVRA_U32(ChannelsBasicInfo, udwAddType, "AddType"),
    OVRA_U32(ChannelsBasicInfo, udwRemoteIndex, "RemoteIndex"),
    OVRA_U32(ChannelsBasicInfo, udwIsPTZNeeded, "IsPTZNeeded"),
    OVRA_OBJ(ChannelsBasicInfo, "GBInfo", kGBInfo),
    OVRA_BOOL(ChannelsBasicInfo, udwLongHaulEnabled, "LongHaulEnabled"),
};

// What the read fills; every number unsigned, so a boolean reads as 0.
constexpr OvraField kReadFields[] = {
    OVRA_U32(ChannelsBasicInfo, udwAddressType, "AddressType"),
    OVRA_TEXT(ChannelsBasicInfo, szAddress, "Address"),
    OVRA_TEXT(ChannelsBasicInfo, szDDNSAddress, "DDNSAddress"),
    OVRA_U32(ChannelsBasicInfo, udwPort, "Port"),
    OVRA_TEXT(ChannelsBasicInfo, szLoginName, "LoginName"),
    OVRA_TEXT(ChannelsBasicInfo, szPassword, "PIN"),
    OVRA_U32(ChannelsBasicInfo, udwAccessProtocol, "AccessProtocol"),
    OVRA_U32(ChannelsBasicInfo, udwAddType, "AddType"),
    OVRA_U32(ChannelsBasicInfo, udwRemoteIndex, "RemoteIndex"),
    OVRA_OBJ(ChannelsBasicInfo, "GBInfo", kGBInfo),
    OVRA_U32(ChannelsBasicInfo, udwLongHaulEnabled, "LongHaulEnabled"),
    OVRA_U32(ChannelsBasicInfo, udwIsPTZNeeded, "IsPTZNeeded"),
};

std::string passwordOf(const ChannelsBasicInfo &stInfo)
{
    return std::string(stInfo.szPassword, strnlen(stInfo.szPassword, sizeof(stInfo.szPassword)));
}

// The password protected with the area's key, and the key that was used.
uint32_t addProtectedPassword(cJSON *pBody, const DevLoginInfo &stLoginInfo, const ChannelsBasicInfo &stInfo)
{
    uint32_t udwRet = ovraAddCipher(pBody, "PIN", stLoginInfo, passwordOf(stInfo).c_str());
    return udwRet != 0 ? udwRet : ovraAddPublicKey(pBody, stLoginInfo);
}

// Hand-built: the count is a 16-bit word, which the tables do not count with.
// The remote indexes an add asks for: "Num" as the record holds it, with at
// most the record's room of entries.
uint32_t addRemoteIndexes(cJSON *pBody, const ChannelsBasicInfo &stInfo)
{
    cJSON *pList = cJSON_CreateArray();
    if (pList == nullptr || cJSON_AddNumberToObject(pBody, "Num", stInfo.uwRemoteIndexNum) == nullptr) {
        cJSON_Delete(pList);
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddItemToObject(pBody, "RemoteIndexList", pList);
    const uint32_t udwCount = std::min<uint32_t>(stInfo.uwRemoteIndexNum, KORVAL_MAX_REMOTE_INDEX_NUM);
    for (uint32_t i = 0; i < udwCount; ++i) {
        cJSON_AddItemToArray(pList, cJSON_CreateNumber(stInfo.audwRemoteIndexList[i]));
    }
    return 0;
}

// Builds a body from its parts in order; null when a part fails (udwRet says why).
template <typename Build>
cJSON *buildBody(uint32_t &udwRet, Build &&build)
{
    cJSON *pBody = cJSON_CreateObject();
    udwRet = pBody != nullptr ? build(pBody) : KORVAL_E_NO_MEMORY;
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

}  // namespace

uint32_t CSystemOVRA::addChannel(const ChannelsBasicInfo *pstInfo, ChannelsInfos *pstChannels)
{
    if (pstInfo == nullptr || pstChannels == nullptr) {
        KLOG_ERR("Invalid param, pstChannelsBasicInfo : %p, pstChannelsInfos : %p", static_cast<const void *>(pstInfo),
                 static_cast<void *>(pstChannels));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraSendWithKeyRetry(*this, [&]() -> uint32_t {
        const DevLoginInfo stLoginInfo = getLoginInfo();
        uint32_t udwRet = 0;
        cJSON *pBody = buildBody(udwRet, [&](cJSON *p) {
            uint32_t r = ovraWriteRecord(p, kAddHead, *pstInfo);
            r = r != 0 ? r : addProtectedPassword(p, stLoginInfo, *pstInfo);
            r = r != 0 ? r : ovraWriteRecord(p, kAddAccess, *pstInfo);
            r = r != 0 ? r : addRemoteIndexes(p, *pstInfo);
            return r != 0 ? r : ovraWriteRecord(p, kAddTail, *pstInfo);
        });
        if (pBody == nullptr) {
            return udwRet;
        }
        OvraReply reply;
        udwRet = OVRA_SEND_JSON(OvraVerb::Post, kBasicInfosPath, pBody, true, &reply);
        if (udwRet != 0) {
            return udwRet;
        }
        // The count says how many IDs were written, never more.
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(reply.data(), "Num", udwNum);
        const cJSON *pList = jsonMember(reply.data(), "ChannelList");
        uint32_t udwWritten = 0;
        if (cJSON_IsArray(pList)) {
            const uint32_t udwRoom = std::min<uint32_t>(udwNum, KORVAL_MAX_VIDEO_CHANNEL_ID_NUM);
            for (const cJSON *pID = pList->child; pID != nullptr && udwWritten < udwRoom; pID = pID->next) {
                pstChannels->audwChannelIDs[udwWritten++] = CJsonFunc::GetUIntFromJson(pID);
            }
        }
        pstChannels->udwNum = udwWritten;
        return 0u;
    });
}

uint32_t CSystemOVRA::modifyChannel(uint32_t udwChannelID, const ChannelsBasicInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstChannelsBasicInfo : %p", static_cast<const void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path(kBasicInfoPath, udwChannelID);
    return ovraSendWithKeyRetry(*this, [&]() -> uint32_t {
        const DevLoginInfo stLoginInfo = getLoginInfo();
        uint32_t udwRet = 0;
        cJSON *pBody = buildBody(udwRet, [&](cJSON *p) {
            uint32_t r = ovraWriteRecord(p, kModifyHead, *pstInfo);
            r = r != 0 ? r : addProtectedPassword(p, stLoginInfo, *pstInfo);
            return r != 0 ? r : ovraWriteRecord(p, kModifyTail, *pstInfo);
        });
        return pBody == nullptr ? udwRet : OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
    });
}

uint32_t CSystemOVRA::deleteChannel(const ChannelsInfos *pstChannels)
{
    if (pstChannels == nullptr || pstChannels->udwNum > KORVAL_MAX_VIDEO_CHANNEL_ID_NUM) {
        KLOG_ERR("Invalid param, pstChannelsInfos : %p, udwNum : %u", static_cast<const void *>(pstChannels),
                 pstChannels != nullptr ? pstChannels->udwNum : 0);
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kDeleteChannels[] = {
        OVRA_VALUES(ChannelsInfos, udwNum, audwChannelIDs, "Num", "ChannelList", OvraType::U32),
    };
    return OVRA_SEND_RECORD(OvraVerb::Delete, kBasicInfosPath, kDeleteChannels, *pstChannels, true, 0);
}

OVRA_ROUTE_GET_AT(CSystemOVRA, getChannel, uint32_t, ChannelsBasicInfo, kBasicInfoPath, kReadFields)

}  // namespace ns_Velkit
