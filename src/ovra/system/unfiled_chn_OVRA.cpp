// Unfiled area: the version request, system and device capabilities, the
// channel lists of each kind and the channel modifications.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_page_walk.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/unfiled_OVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

namespace {

// A capability text is a few kilobytes; a size the device claims beyond this
// is not allocated.
constexpr uint32_t kSystemCapSizeMax = 16u * 1024u * 1024u;

// Hand-built readers: a missing part gives each list its own code, and entries are queued as they are read.
template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szField)[N])
{
    CJsonFunc::GetStringByKey(pObj, pszKey, N, szField);
}

void readI32(const cJSON *pObj, const char *pszKey, int32_t &dwField)
{
    CJsonFunc::GetINT32(pObj, pszKey, dwField);
}

void readU32(const cJSON *pObj, const char *pszKey, uint32_t &udwField)
{
    CJsonFunc::GetUIntByKey(pObj, pszKey, udwField);
}

// The first items of a number array into a fixed array.
template <size_t N>
uint32_t readNumbers(const cJSON *pList, uint32_t (&audwOut)[N], uint32_t udwMax = N)
{
    uint32_t i = 0;
    if (!cJSON_IsArray(pList)) {
        return 0;
    }
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < udwMax && i < N; pItem = pItem->next, ++i) {
        audwOut[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
    return i;
}

// The elements of a list reply, each reached once; none when it is no array.
CJsonCursor itemsOf(const cJSON *pList)
{
    return CJsonCursor(cJSON_IsArray(pList) ? pList : nullptr);
}

constexpr OvraField kSmartCapability[] = {
    OVRA_U32(OvraDevCapabilityInfo, udwFaceRecognition, "IsFaceRecognitionSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwFaceDetection, "IsFaceDetectionSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwVehicleRecognition, "IsVehicleRecognitionSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwSearchByImage, "IsSearchByImageSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwObjectSearch, "IsObjectSearchSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwFaceSearch, "IsFaceSearchSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwPersonSearch, "IsPersonSearchSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwNonMotorVehicleSearch, "IsNonMotorVehicleSearchSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwVehicleSearch, "IsVehicleSearchSupported"),
    OVRA_U32(OvraDevCapabilityInfo, udwPassengerFlowStatistic, "IsPassengerFlowStatisticSupported"),
};

constexpr OvraField kVersionInfo[] = {
    OVRA_U32(OvraVMSVersionInfo, udwRegionType, "RegionType"),
    OVRA_U32(OvraVMSVersionInfo, udwCustomType, "CustomType"),
    OVRA_TEXT(OvraVMSVersionInfo, szWin32ClientVersion, "Win32ClientVersion"),
    OVRA_TEXT(OvraVMSVersionInfo, szWin64ClientVersion, "Win64ClientVersion"),
    OVRA_TEXT(OvraVMSVersionInfo, szAgentClientVersion, "AgentClientVersion"),
    OVRA_TEXT(OvraVMSVersionInfo, szJutoolClientVersion, "JutoolClientVision"),
    OVRA_TEXT(OvraVMSVersionInfo, szQVNClientVersion, "QVNClientVision"),
    OVRA_TEXT(OvraVMSVersionInfo, szGateClientVersion, "GateClientVersion"),
};

// The entries of one page: what the device counts, but no more than the
// elements it sent or, where it sent fewer, the page size the request asked
// for (a count alone makes records of nothing only that far). A page that
// sent more than asked is taken as sent, within the bound of the list.
uint32_t pageCount(int64_t ddwNum, const cJSON *pList)
{
    if (ddwNum <= 0) {
        return 0;
    }
    const int64_t ddwSent = cJSON_IsArray(pList) ? cJSON_GetArraySize(pList) : 0;
    const int64_t ddwMax = ddwSent > kOvraChnPageLimit ? ddwSent : kOvraChnPageLimit;
    return static_cast<uint32_t>(ddwNum < ddwMax ? ddwNum : ddwMax);
}

void readVideoKind(const cJSON *pItem, OvraVideoChnInfo &stRec)
{
    readU32(pItem, "PtzSupport", stRec.udwPtzSupport);
    readI32(pItem, "StreamNum", stRec.dwStreamNum);
    const cJSON *pStreams = jsonMember(pItem, "StreamInfoList");
    if (cJSON_IsArray(pStreams)) {
        uint32_t i = 0;
        for (const cJSON *pStream = pStreams->child; pStream != nullptr && i < kOvraVideoStreamMax;
             pStream = pStream->next, ++i) {
            readU32(pStream, "StreamIndex", stRec.astStream[i].udwStreamIndex);
            readU32(pStream, "EncodeFormat", stRec.astStream[i].udwEncodeFormat);
        }
    }
    readI32(pItem, "AudioResID", stRec.dwAudioResID);
}

}  // namespace

void OvraChnQueryTraits<CDevChnQryList>::setChnType(CDevChnQryList &list, uint32_t udwChnType)
{
    list.m_udwChnType = udwChnType;
}

// ---- version and capabilities --------------------------------------------------

uint32_t CUnfiledOVRA::getVMSVersionInfo(const DevLoginInfo &stInfo, OvraVMSVersionInfo *pstVersionInfo)
{
    if (pstVersionInfo == nullptr) {
        KLOG_ERR("Invalid param, pstVersionInfo : %p", static_cast<void *>(pstVersionInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strHost = stInfo.m_strDevIP;
    if (CCommonFunc::isIPv4Addr(strHost.c_str()) == 0 && CCommonFunc::isIPv6Addr(strHost.c_str()) == 0) {
        uint32_t udwPort = stInfo.m_udwPort;
        std::string strResolved;
        if (COvraManager::getHostByDomain(strHost.c_str(), stInfo.m_strPassword.c_str(), udwPort, strResolved) == 1) {
            strHost = strResolved;
        }
    }
    OvraPath<1024> url("HTTP://%s:%hu%s", strHost.c_str(), static_cast<unsigned short>(stInfo.m_udwPort),
                       "/OVRA/V1.0/System/VersionInfo");
    std::string strReply;
    // No authorisation: the version is read before any login.
    int32_t dwRet = CHttp::httpGetByHeader(url, " ", strReply);
    if (dwRet != 0) {
        KLOG_ERR("Http Get VMS Version Info fail,url : %s", url.c_str());
        return static_cast<uint32_t>(dwRet);
    }
    OvraReply reply;
    cJSON *pCreatedID = nullptr;
    uint32_t udwRet = COvraManager::parseResponse(strReply.c_str(), &pCreatedID, &reply.m_pData, &reply.m_pRoot);
    if (udwRet != 0) {
        KLOG_ERR("Parse response fail, retcode : %d, url : %s, response : %s", udwRet, url.c_str(), strReply.c_str());
        return udwRet;
    }
    readU32(reply.data(), "DefaultLang", pstVersionInfo->udwDefaultLang);
    readU32(reply.data(), "Num", pstVersionInfo->udwLangNum);
    const cJSON *pLangs = jsonMember(reply.data(), "LangList");
    if (pLangs != nullptr) {
        readNumbers(pLangs, pstVersionInfo->audwLangList, pstVersionInfo->udwLangNum);
    }
    ovraReadRecord(reply.data(), kVersionInfo, *pstVersionInfo);
    return 0;
}

uint32_t CUnfiledOVRA::getSystemCap(uint32_t udwServerID, CSystemCapbilityQryList *pList, uint32_t *pudwSize)
{
    if (pList == nullptr || pudwSize == nullptr) {
        KLOG_ERR("Invalid param, pList : %p, pudwSize : %p", static_cast<void *>(pList), static_cast<void *>(pudwSize));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/System/CapabilityInfo?ServerID=%u", udwServerID);
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    readU32(reply.data(), "Size", *pudwSize);
    if (*pudwSize == 0) {
        KLOG_ERR("failed, System Capbility info size is null");
        return KORVAL_E_FIND_HANDLE;
    }
    // The record keeps the size sent, which the caller's buffer must hold;
    // the library holds only the text that came (within that size) and a
    // zero byte, never a buffer of the size announced.
    OvraSystemCapEntry stEntry{*pudwSize, nullptr};
    if (*pudwSize <= kSystemCapSizeMax) {
        std::string strText;
        (void)CJsonFunc::GetStdString(reply.data(), "Data", strText);
        const size_t udwLen = std::min<size_t>(strText.size(), *pudwSize);
        stEntry.pszData = newClearedArray<char>(static_cast<uint32_t>(udwLen) + 1);
        if (stEntry.pszData != nullptr) {
            std::memcpy(stEntry.pszData, strText.data(), udwLen);
            stEntry.pszData[udwLen] = '\0';
        }
    }
    if (stEntry.pszData == nullptr) {
        KLOG_ERR("failed, new memory failed");
        stEntry.udwSize = 0;
    }
    pList->push(stEntry);
    return 0;
}

uint32_t CUnfiledOVRA::getDevCap(DevCapabilityInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDevCapabilityInfo : %p", static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/Device/%d/System/CapabilityInfo", static_cast<int32_t>(pstInfo->udwID));
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pSmart = jsonMember(reply.data(), "SmartCapability");
    if (pSmart == nullptr) {
        KLOG_ERR("getDevCapbilityInfo failed, SmartCapability is NULL");
        return KORVAL_E_JSON_NODE;
    }
    ovraReadRecord(pSmart, kSmartCapability, *pstInfo);
    return 0;
}

uint32_t CUnfiledOVRA::getDevCapList(CDevCapbilityQryList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwTotal = 0;  // a page without it keeps the one before
    return ovraWalkPages(*pList, OVRA_HERE, [&](uint32_t udwOffset, OvraPage &stNext) -> uint32_t {
        OvraPath<1024> path("/OVRA/V1.0/Devices/System/CapabilityInfo?Limit=%d&Offset=%d",
                            static_cast<int32_t>(kOvraChnPageLimit), static_cast<int32_t>(udwOffset));
        OvraReply reply;
        uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
        if (udwRet != 0) {
            return udwRet;
        }
        readU32(reply.data(), "Total", udwTotal);
        if (udwTotal == 0) {
            KLOG_ERR("failed, no result, udwTotal : %u", udwTotal);
            return KORVAL_E_FIND_HANDLE;
        }
        uint32_t udwNum = 0;
        readU32(reply.data(), "Num", udwNum);
        const cJSON *pList2 = jsonMember(reply.data(), "DeviceCapabilityInfoList");
        if (udwNum != 0 && pList2 == nullptr) {
            KLOG_ERR("failed, DeviceCapabilityInfoList is null");
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwCount = pageCount(udwNum, pList2);
        CJsonCursor items = itemsOf(pList2);
        for (uint32_t i = 0; i < udwCount; ++i) {
            OvraDevCapabilityInfo stRec{};
            const cJSON *pItem = items.next();
            if (pItem != nullptr) {
                readU32(pItem, "ID", stRec.udwID);
                const cJSON *pSmart = jsonMember(pItem, "SmartCapability");
                if (pSmart == nullptr) {
                    KLOG_ERR("failed, SmartCapability is NULL");
                    return KORVAL_E_JSON_NODE;
                }
                ovraReadRecord(pSmart, kSmartCapability, stRec);
            }
            if (!pList->push(stRec)) {
                break;
            }
        }
        stNext = ovraPageAfter(udwOffset, udwCount, udwTotal);
        return 0;
    });
}

// ---- channel lists of one kind ---------------------------------------------------

template <typename Rec, typename Fill>
uint32_t CUnfiledOVRA::readPagedChnList(const char *pszPrefix, const char *pszListKey, uint32_t udwType,
                                        bool bKeepMissing, CBaseQuery &owner, std::list<Rec> &lstOut, Fill fill)
{
    return ovraWalkPages(owner, OVRA_HERE, [&](uint32_t udwOffset, OvraPage &stNext) -> uint32_t {
        OvraPath<1024> path("%s%u", pszPrefix, udwOffset);
        OvraReply reply;
        uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
        if (udwRet != 0) {
            return udwRet;
        }
        int32_t dwNum = 0;
        int32_t dwTotal = 0;
        readI32(reply.data(), "Num", dwNum);
        readI32(reply.data(), "Total", dwTotal);
        const cJSON *pList = jsonMember(reply.data(), pszListKey);
        if (dwNum != 0 && pList == nullptr) {
            KLOG_ERR("failed, %s is null", pszListKey);
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwCount = pageCount(dwNum, pList);
        CJsonCursor items = itemsOf(pList);
        for (uint32_t i = 0; i < udwCount; ++i) {
            const cJSON *pItem = items.next();
            if (pItem == nullptr && !bKeepMissing) {
                continue;
            }
            Rec stRec{};
            stRec.stBase.udwReserved = udwType;
            if (pItem != nullptr) {
                COvraManager::parseChnBaseInfo(pItem, stRec.stBase);
                fill(pItem, stRec);
            }
            if (!queryAppend(owner, lstOut, stRec)) {
                break;
            }
        }
        stNext = ovraPageAfter(udwOffset, udwCount, dwTotal);
        return 0;
    });
}

template <typename Rec, typename Fill>
uint32_t CUnfiledOVRA::readChnList(const char *pszPath, const char *pszListKey, uint32_t udwType,
                                   CBaseQuery &owner, std::list<Rec> &lstOut, Fill fill)
{
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, pszPath, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwNum = 0;
    readU32(reply.data(), "Num", udwNum);
    if (udwNum == 0) {
        KLOG_ERR("failed, no result");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pList = jsonMember(reply.data(), pszListKey);
    if (pList == nullptr) {
        KLOG_ERR("failed, %s is null", pszListKey);
        return KORVAL_E_JSON_NODE;
    }
    // Only elements that exist become records, so the count the device
    // sends never sizes anything here.
    uint32_t i = 0;
    for (const cJSON *pItem = cJSON_IsArray(pList) ? pList->child : nullptr; pItem != nullptr && i < udwNum;
         pItem = pItem->next, ++i) {
        Rec stRec{};
        stRec.stBase.udwReserved = udwType;
        COvraManager::parseChnBaseInfo(pItem, stRec.stBase);
        fill(pItem, stRec);
        if (!queryAppend(owner, lstOut, stRec)) {
            break;
        }
    }
    return 0;
}

uint32_t CUnfiledOVRA::getEncodeChnList(const char *pszPath, CDevChnQryList *pList)
{
    if (pszPath == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return readPagedChnList(pszPath, "VideoDetailInfos", kOvraChnTypeVideo, false, *pList, pList->m_lstVideo,
                            readVideoKind);
}

uint32_t CUnfiledOVRA::getAudioChnList(const char *pszPath, CDevChnQryList *pList)
{
    if (pszPath == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return readPagedChnList(pszPath, "AudioDetailInfos", kOvraChnTypeAudio, true, *pList, pList->m_lstAudio,
                            [](const cJSON *pItem, OvraAudioChnInfo &stRec) {
                                readI32(pItem, "AssociatedResID", stRec.dwAssociatedResID);
                            });
}

uint32_t CUnfiledOVRA::getDecodeChnList(const char *pszPath, CDevChnQryList *pList)
{
    if (pszPath == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return readChnList(pszPath, "DetailInfos", kOvraChnTypeDecode, *pList, pList->m_lstDecode,
                       [](const cJSON *pItem, OvraDecodeChnInfo &stRec) {
                           readNumbers(jsonMember(pItem, "ScreenSet"), stRec.audwScreenSet);
                           readNumbers(jsonMember(pItem, "ResolutionSet"), stRec.audwResolutionSet);
                           readI32(pItem, "ResolutionDefault", stRec.dwResolutionDefault);
                       });
}

uint32_t CUnfiledOVRA::getAlarmInChnList(const char *pszPath, CDevChnQryList *pList)
{
    if (pszPath == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return readChnList(pszPath, "BasicInfos", kOvraChnTypeAlarmIn, *pList, pList->m_lstAlarmIn,
                       [](const cJSON *pItem, OvraAlarmInChnInfo &stRec) {
                           readI32(pItem, "RunMode", stRec.dwRunMode);
                           readU32(pItem, "Enabled", stRec.udwEnabled);
                       });
}

uint32_t CUnfiledOVRA::getAlarmOutChnList(const char *pszPath, CDevChnQryList *pList)
{
    if (pszPath == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return readChnList(pszPath, "BasicInfos", kOvraChnTypeAlarmOut, *pList, pList->m_lstAlarmOut,
                       [](const cJSON *pItem, OvraAlarmOutChnInfo &stRec) {
                           readI32(pItem, "RunMode", stRec.dwRunMode);
                           readI32(pItem, "Duration", stRec.dwDuration);
                           readU32(pItem, "RelayMode", stRec.udwRelayMode);
                           readU32(pItem, "ID", stRec.udwID);
                       });
}

// ---- video channels of a platform and channel modifications ---------------------

uint32_t CUnfiledOVRA::findVideoChnList(const OvraVideoChnQuery *pstFindCond, CDevVideoChnInfoQryList *pList)
{
    if (pstFindCond == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pstFindCond : %p, pList : %p", static_cast<const void *>(pstFindCond),
                 static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraVideoChnQuery &q = *pstFindCond;
    OvraPath<1024> path;
    switch (q.udwFindType) {
    case 0:
        path =
            OvraPath<1024>("/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=%u&Offset=%u", q.udwLimit, q.udwOffset);
        break;
    case 1:
        path = OvraPath<1024>("/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=%u&OrgID=%u&Limit=%u&Offset=%u",
                              q.udwDevID, q.udwOrgID, q.udwLimit, q.udwOffset);
        break;
    case 2:
        path = OvraPath<1024>("/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=%u&Limit=%u&Offset=%u", q.udwDevID,
                              q.udwLimit, q.udwOffset);
        break;
    case 3:
        path = OvraPath<1024>("/OVRA/V1.0/Channels/System/VideoDetailInfos?OrgID=%u&Limit=%u&Offset=%u", q.udwOrgID,
                              q.udwLimit, q.udwOffset);
        break;
    default:
        KLOG_ERR("Http find Video Channel List fail,FindType invalid :%u", q.udwFindType);
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwNum = 0;
    readU32(reply.data(), "Num", udwNum);
    const cJSON *pInfos = jsonMember(reply.data(), "VideoDetailInfos");
    if (pInfos == nullptr) {
        KLOG_ERR("VideoDetailInfos is NULL");
        return KORVAL_E_JSON_NODE;
    }
    uint32_t udwSize = cJSON_IsArray(pInfos) ? static_cast<uint32_t>(cJSON_GetArraySize(pInfos)) : 0;
    uint32_t udwCount = udwNum < udwSize ? udwNum : udwSize;
    if (udwCount == 0) {
        KLOG_ERR("Get Video Detail Info List, no  result");
        return KORVAL_E_FIND_END;
    }
    const cJSON *pItem = pInfos->child;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        OvraVideoChannelInfo stRec{};
        readU32(pItem, "ID", stRec.udwID);
        readText(pItem, "Name", stRec.szName);
        readU32(pItem, "Status", stRec.udwStatus);
        readU32(pItem, "OfflineReason", stRec.udwOfflineReason);
        readText(pItem, "GBID", stRec.szGBID);
        readU32(pItem, "PtzSupport", stRec.udwPtzSupport);
        readU32(pItem, "StreamNum", stRec.udwStreamNum);
        readU32(pItem, "AudioResID", stRec.udwAudioResID);
        const cJSON *pVms = jsonMember(pItem, "VMSCommon");
        if (pVms == nullptr) {
            KLOG_ERR("VMSCommon is NULL, url ");
            return KORVAL_E_JSON_NODE;
        }
        readU32(pVms, "OrgID", stRec.udwOrgID);
        readU32(pVms, "DevID", stRec.udwDevID);
        readText(pVms, "DevName", stRec.szDevName);
        readU32(pVms, "ChlIndex", stRec.udwChlIndex);
        readU32(pVms, "Permission", stRec.udwPermission);
        pList->push(stRec);
    }
    return 0;
}

uint32_t CUnfiledOVRA::modifyVideoChnList(uint32_t udwDevID, const OvraVideoChnModifyList *pstVideoChnInfoList,
                                          OvraModifyResultList *pstResultInfoList)
{
    if (pstVideoChnInfoList == nullptr || pstResultInfoList == nullptr) {
        KLOG_ERR("Invalid param, pstVideoChnInfoList : %p, pstResultInfoList : %p",
                 static_cast<const void *>(pstVideoChnInfoList), static_cast<void *>(pstResultInfoList));
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    // Hand-built: an entry's ID, name and camera type go out only when its ID is set.
    cJSON_AddNumberToObject(pBody, "Num", pstVideoChnInfoList->udwNum);
    cJSON *pInfos = cJSON_AddArrayToObject(pBody, "VideoChannelInfos");
    if (pInfos != nullptr && pstVideoChnInfoList->pstVideoChnInfo != nullptr) {
        for (uint32_t i = 0; i < pstVideoChnInfoList->udwNum; ++i) {
            const OvraVideoChnModifyEntry &e = pstVideoChnInfoList->pstVideoChnInfo[i];
            cJSON *pItem = cJSON_CreateObject();
            if (pItem == nullptr) {
                break;
            }
            if (e.udwID != 0) {
                cJSON_AddNumberToObject(pItem, "ID", e.udwID);
                char szName[sizeof(e.szName) + 1] = {};
                std::memcpy(szName, e.szName, sizeof(e.szName));
                cJSON_AddStringToObject(pItem, "Name", szName);
                cJSON_AddNumberToObject(pItem, "CameraType", e.udwCameraType);
            }
            cJSON_AddNumberToObject(pItem, "ChannelIndex", e.udwChannelIndex);
            cJSON_AddNumberToObject(pItem, "SupportPTZ", e.udwPtzSupport);
            cJSON_AddItemToArray(pInfos, pItem);
        }
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=%u", udwDevID);
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwCapacity = pstResultInfoList->udwNum;
    uint32_t udwNum = 0;
    readU32(reply.data(), "Num", udwNum);
    pstResultInfoList->udwNum = udwNum;
    const cJSON *pResults = jsonMember(reply.data(), "ResultInfoList");
    if (pResults == nullptr) {
        KLOG_ERR("Result List is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstResultInfoList->pstResultInfo == nullptr) {
        return 0;  // nothing can be written without the caller's array
    }
    uint32_t i = 0;
    for (const cJSON *pItem = cJSON_IsArray(pResults) ? pResults->child : nullptr;
         pItem != nullptr && i < udwCapacity && i < udwNum; pItem = pItem->next, ++i) {
        readU32(pItem, "ID", pstResultInfoList->pstResultInfo[i].udwID);
        readU32(pItem, "ResultStatus", pstResultInfoList->pstResultInfo[i].udwResultStatus);
    }
    return 0;
}

uint32_t CUnfiledOVRA::modifyChnInfo(const OvraChnNameInfo *pstChnInfo)
{
    if (pstChnInfo == nullptr) {
        KLOG_ERR("Invalid param, pstChnInfo : %p", static_cast<const void *>(pstChnInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kChnName[] = {
        OVRA_TEXT(OvraChnNameInfo, szName, "Name"),
        OVRA_U32(OvraChnNameInfo, udwID, "ID"),
    };
    return OVRA_SEND_RECORD(OvraVerb::Put, "/OVRA/V1.0/System/DevChannel", kChnName, *pstChnInfo, true, 0);
}

}  // namespace ns_Velkit
