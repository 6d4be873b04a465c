// Channel changes, the channel detail queries and the channel list walks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <vector>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/ovra/system/unfiled_chn_records.h"

using namespace ns_Velkit;

namespace ns_Velkit {
// The channel list walks hand out the records of the type the Find asked for.
bool queryListEmpty(const CDevChnQryList &list)
{
    switch (list.m_udwChnType) {
    case 0: return list.m_lstVideo.empty();
    case 1: return list.m_lstAlarmIn.empty();
    case 2: return list.m_lstAlarmOut.empty();
    case 3: return list.m_lstDecode.empty();
    case 4: return list.m_lstAudio.empty();
    case 8: return list.m_lstZREncode.empty();
    case 6:
    case 7: return list.m_lstPacs.empty();
    default: return true;
    }
}
}  // namespace ns_Velkit

namespace {

constexpr FindFamily kVideoChnFamily{kErrFindHandleAbsentShort, kFindHandleNotExistText, KORVAL_E_FIND_END, kFindEndText};
constexpr FindFamily kDevChnFamily{KORVAL_E_FIND_HANDLE, kThisHandleNotExistText, KORVAL_E_FIND_HANDLE,
                                   "KORVAL_FindNextDevChn, Find end, list size : %d"};

template <size_t N>
void copyField(char (&szDst)[N], const char (&szSrc)[N])
{
    std::snprintf(szDst, N, "%.*s", static_cast<int>(N - 1), szSrc);
}

// A video channel of the device's list as the exported record.
void toDevChnDetail(const OvraVideoChnInfo &stIn, DevChnDetailInfo &stOut)
{
    std::memset(&stOut, 0, sizeof(stOut));
    stOut.dwID = stIn.stBase.dwID;
    stOut.dwDevID = stIn.stBase.dwDevID;
    stOut.dwOrgID = stIn.stBase.dwOrgID;
    stOut.udwChnType = stIn.stBase.udwReserved;
    stOut.dwStatus = stIn.stBase.dwStatus;
    stOut.dwChlIndex = stIn.stBase.dwChlIndex;
    copyField(stOut.szName, stIn.stBase.szName);
    stOut.udwPermission = stIn.stBase.udwPermission;
    stOut.udwOfflineReason = stIn.stBase.udwOfflineReason;
    stOut.udwSpectralImagingType = stIn.stBase.udwSpectralImagingType;
    stOut.udwFunctionType = stIn.stBase.udwFunctionType;
    stOut.dwStreamNum = stIn.dwStreamNum;
    for (uint32_t i = 0; i < KORVAL_MAX_CHN_STREAM_NUM; ++i) {
        stOut.astStreamInfo[i].udwStreamIndex = stIn.astStream[i].udwStreamIndex;
        stOut.astStreamInfo[i].udwEncodeFormat = stIn.astStream[i].udwEncodeFormat;
    }
    stOut.udwPtzSupport = stIn.udwPtzSupport;
    stOut.udwScrambleEnable = stIn.udwScrambleEnable;
    stOut.dwAudioResID = stIn.dwAudioResID;
    copyField(stOut.szGBID, stIn.szGBID);
}

void toVideoChlDetail(const OvraVideoChlInfo &stIn, VideoChlDetail &stOut)
{
    stOut.udwChannelID = stIn.udwChannelID;
    stOut.udwPtzSupport = stIn.udwPtzSupport;
    stOut.udwStatus = stIn.udwStatus;
    stOut.udwStreamNums = stIn.udwStreamNums;
    copyField(stOut.szName, stIn.szName);
}

void toVideoChlDetailEx(const OvraVideoChlInfoEx &stIn, VideoChlDetailEx &stOut)
{
    stOut.udwChannelID = stIn.udwChannelID;
    stOut.udwPtzSupport = stIn.udwPtzSupport;
    stOut.udwStatus = stIn.udwStatus;
    stOut.udwStreamNums = stIn.udwStreamNums;
    stOut.udwChannelType = stIn.udwChannelType;
    stOut.udwVideoFormat = stIn.udwVideoFormat;
    stOut.udwAddressType = stIn.udwAddressType;
    copyField(stOut.szAddress, stIn.szAddress);
    stOut.udwPort = stIn.udwPort;
    copyField(stOut.szName, stIn.szName);
    stOut.udwAllowDistribution = stIn.udwAllowDistribution;
    stOut.udwDeviceType = stIn.udwDeviceType;
    copyField(stOut.szManufacturer, stIn.szManufacturer);
    copyField(stOut.szDeviceModel, stIn.szDeviceModel);
    stOut.udwAccessProtocol = stIn.udwAccessProtocol;
    if (stOut.pstExtInfo != nullptr && stIn.pstExtInfo != nullptr) {
        const OvraChlDetailExt &stExtIn = *stIn.pstExtInfo;
        DevChlDetailExtInfo &stExt = *stOut.pstExtInfo;
        stExt.udwIsPoEPort = stExtIn.udwIsPoEPort;
        stExt.udwPoEStatus = stExtIn.udwPoEStatus;
        copyField(stExt.szAccessAddress, stExtIn.szAccessAddress);
        copyField(stExt.szMAC, stExtIn.szMAC);
        copyField(stExt.szDDNSAddress, stExtIn.szDDNSAddress);
        stExt.udwOffReason = stExtIn.udwOffReason;
        stExt.udwRemoteIndex = stExtIn.udwRemoteIndex;
        copyField(stExt.szGBID, stExtIn.szGBID);
        stExt.udwAddType = stExtIn.udwAddType;
        stExt.udwOrgID = stExtIn.udwOrgID;
        stExt.udwDevID = stExtIn.udwDevID;
        copyField(stExt.szGBIDEx, stExtIn.szGBIDEx);
        stExt.udwChlIndex = stExtIn.udwChlIndex;
        stExt.udwAudioResID = stExtIn.udwAudioResID;
    }
}

// Bytes of the record FindNextDevChn hands out per channel type.
uint32_t devChnRecordSize(uint32_t udwChnType)
{
    switch (udwChnType) {
    case 0: return sizeof(DevChnDetailInfo);
    case 1:
    case 2: return 680;
    case 3: return 1196;
    case 4: return 672;
    case 6:
    case 7: return 772;
    case 8: return 676;
    default: return 0;
    }
}

// A channel record of another kind: its fields lead the caller's record,
// the rest is cleared.
template <typename Rec>
uint32_t takeRaw(std::list<Rec> &lst, void *pOut, uint32_t udwSize)
{
    std::memset(pOut, 0, udwSize);
    std::memcpy(pOut, &lst.front(), std::min<size_t>(sizeof(Rec), udwSize));
    lst.pop_front();
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- channels

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVideoChnList(LPVOID lpUserID, UINT32 udwDevID,
                                                         VideoChnInfoList *pstVideoChnInfoList,
                                                         ResultInfoList *pstResultInfoList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstVideoChnInfoList), KV_ARG(pstResultInfoList)},
        [&](CVudAdaice &dev) -> uint32_t {
            if (pstVideoChnInfoList->udwNum != 0 && pstVideoChnInfoList->pstVideoChnInfo == nullptr) {
                return KORVAL_E_INVALID_PARAM;
            }
            std::vector<OvraVideoChnModifyEntry> vecEntries(pstVideoChnInfoList->udwNum);
            for (size_t i = 0; i < vecEntries.size(); ++i) {
                const VideoChnModifyInfo &stIn = pstVideoChnInfoList->pstVideoChnInfo[i];
                vecEntries[i].udwID = stIn.udwID;
                copyField(vecEntries[i].szName, stIn.szName);
                vecEntries[i].udwCameraType = stIn.udwCameraType;
                vecEntries[i].udwChannelIndex = stIn.udwChannelIndex;
                vecEntries[i].udwPtzSupport = stIn.udwPtzSupport;
            }
            // The results land in a list of the caller's capacity, then in its array.
            uint32_t udwCapacity = pstResultInfoList->pstResultInfo != nullptr ? pstResultInfoList->udwNum : 0;
            std::vector<OvraModifyResultEntry> vecResults(udwCapacity);
            OvraVideoChnModifyList stList{pstVideoChnInfoList->udwNum, vecEntries.data()};
            OvraModifyResultList stResults{udwCapacity, vecResults.data()};
            uint32_t udwRet = dev.modifyVideoChnList(udwDevID, &stList, &stResults);
            for (uint32_t i = 0; i < udwCapacity; ++i) {
                pstResultInfoList->pstResultInfo[i].udwID = vecResults[i].udwID;
                pstResultInfoList->pstResultInfo[i].udwResultStatus = vecResults[i].udwResultStatus;
            }
            pstResultInfoList->udwNum = stResults.udwNum;
            return udwRet;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyChnInfo(LPVOID lpUserID, ChnInfo *pstChnInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstChnInfo)}, [&](CVudAdaice &dev) {
        OvraChnNameInfo stInfo{};
        stInfo.udwID = pstChnInfo->udwID;
        copyField(stInfo.szName, pstChnInfo->szName);
        return dev.modifyChnInfo(&stInfo);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlDetailList(LPVOID lpUserID, INT32 *pdwCount,
                                                              VideoChlDetail *pstVideoChlList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pdwCount), KV_ARG(pstVideoChlList)},
        [&](CVudAdaice &dev) {
            std::vector<OvraVideoChlInfo> vecChannels(*pdwCount > 0 ? static_cast<size_t>(*pdwCount) : 0);
            uint32_t udwRet = dev.queryVideoChlList(pdwCount, vecChannels.data());
            if (udwRet == 0) {
                size_t udwCount = std::min(vecChannels.size(), static_cast<size_t>(std::max(*pdwCount, 0)));
                for (size_t i = 0; i < udwCount; ++i) {
                    toVideoChlDetail(vecChannels[i], pstVideoChlList[i]);
                }
            }
            return udwRet;
        },
        "Fail, retcode : %d");
}

namespace {
// The long records through the device operation: the caller's extension
// buffers are filled from records of the operation's own.
uint32_t queryVideoChlDetailsEx(CVudAdaice &dev, bool bV30, INT32 *pdwCount, VideoChlDetailEx *pstVideoChlList)
{
    size_t udwCapacity = *pdwCount > 0 ? static_cast<size_t>(*pdwCount) : 0;
    std::vector<OvraVideoChlInfoEx> vecChannels(udwCapacity);
    std::vector<OvraChlDetailExt> vecExt(udwCapacity);
    for (size_t i = 0; i < udwCapacity; ++i) {
        vecChannels[i].pstExtInfo = pstVideoChlList[i].pstExtInfo != nullptr ? &vecExt[i] : nullptr;
    }
    uint32_t udwRet = bV30 ? dev.queryVideoChlList_V30(pdwCount, vecChannels.data())
                           : dev.queryVideoChlListEx(pdwCount, vecChannels.data());
    if (udwRet != 0) {
        return udwRet;
    }
    size_t udwCount = std::min(udwCapacity, static_cast<size_t>(std::max(*pdwCount, 0)));
    for (size_t i = 0; i < udwCount; ++i) {
        toVideoChlDetailEx(vecChannels[i], pstVideoChlList[i]);
    }
    return 0;
}
}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlDetailListEx(LPVOID lpUserID, INT32 *pdwCount,
                                                                VideoChlDetailEx *pstVideoChlList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pdwCount), KV_ARG(pstVideoChlList)},
        [&](CVudAdaice &dev) { return queryVideoChlDetailsEx(dev, false, pdwCount, pstVideoChlList); },
        "Fail, retcode : %d");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlDetailList_V30(LPVOID lpUserID, INT32 *pdwCount,
                                                                  VideoChlDetailEx *pstVideoChlList)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pdwCount), KV_ARG(pstVideoChlList)},
        [&](CVudAdaice &dev) { return queryVideoChlDetailsEx(dev, true, pdwCount, pstVideoChlList); },
        "Fail, retcode : %d");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_QueryVideoChlInfo(LPVOID lpUserID, INT32 dwChannelID,
                                                        VideoChlDetail *pstVideoChlInfo)
{
    const ExportSite site = KV_SITE;
    return deviceCallLogged(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG_TEXT(pstVideoChlInfo, "nvalid param, pstVideoChlInfo : %p")},
        [&](CVudAdaice &dev) {
            OvraVideoChlInfo stInfo{};
            uint32_t udwRet = dev.queryVideoChlInfo(dwChannelID, &stInfo);
            if (udwRet == 0) {
                toVideoChlDetail(stInfo, *pstVideoChlInfo);
            }
            return udwRet;
        },
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, channel ID : %d", static_cast<int>(udwRet),
                  lpUserID, dwChannelID);
        });
}

// ---------------------------------------------------------------- channel list walks

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindVideoChnList(LPVOID lpUserID, VideoChnFindCond *pstFindCond)
{
    FindTexts texts;
    texts.pszSucceed = nullptr;
    return findList<CDevVideoChnInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
        [&](CVudAdaice &dev, CDevVideoChnInfoQryList &list) {
            OvraVideoChnQuery stQuery{pstFindCond->udwDevID, pstFindCond->udwOrgID, pstFindCond->udwLimit,
                                      pstFindCond->udwOffset, pstFindCond->udwFindType};
            return dev.findVideoChnList(&stQuery, &list);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextVideoChn(LPVOID lpFindHandle, VideoChnDetailInfo *pstVideoChannelInfo)
{
    return findNextWith<CDevVideoChnInfoQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstVideoChannelInfo)}, kVideoChnFamily,
        pstVideoChannelInfo, [](CDevVideoChnInfoQryList &list, VideoChnDetailInfo &stOut) {
            const OvraVideoChannelInfo &stIn = list.front();
            std::memset(&stOut, 0, sizeof(stOut));
            stOut.udwID = stIn.udwID;
            copyField(stOut.szName, stIn.szName);
            stOut.udwStatus = stIn.udwStatus;
            copyField(stOut.szGBID, stIn.szGBID);
            stOut.udwDevID = stIn.udwDevID;
            stOut.udwOrgID = stIn.udwOrgID;
            stOut.udwChlIndex = stIn.udwChlIndex;
            copyField(stOut.szDevName, stIn.szDevName);
            stOut.udwPermission = stIn.udwPermission;
            stOut.udwStreamNum = stIn.udwStreamNum;
            stOut.udwPtzSupport = stIn.udwPtzSupport;
            stOut.udwAudioResID = stIn.udwAudioResID;
            stOut.udwOfflineReason = stIn.udwOfflineReason;
            list.popFront();
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseVideoChnList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevChnDetailInfoList(LPVOID lpUserID, ChnDetailFindCond *pstFindCond,
                                                                 ListQueryResult *pstChnDetailList)
{
    FindTexts texts;
    texts.pszNullList = "pDevChnQryList null point, userID : %p";
    texts.pszFail = "Failed, retcode: %d, lpUserID: %p";
    texts.pszSucceed = nullptr;
    return findList<CDevChnQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstChnDetailList)},
        [&](CVudAdaice &dev, CDevChnQryList &list) {
            return dev.getDevDevChnDetailInfoList(&list, pstFindCond, pstChnDetailList);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevChnDetailInfo(LPVOID lpFindHandle,
                                                               DevChnDetailInfo *pstDevChnDetailInfo)
{
    return findNextWith<CDevChnQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDevChnDetailInfo)},
        FindFamily{KORVAL_E_FIND_HANDLE, kThisHandleNotExistText, KORVAL_E_FIND_HANDLE, kFindEndText}, pstDevChnDetailInfo,
        [](CDevChnQryList &list, DevChnDetailInfo &stOut) {
            toDevChnDetail(list.m_lstVideo.front(), stOut);
            list.m_lstVideo.pop_front();
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevChnDetailInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevChnList(LPVOID lpUserID, UINT32 udwDevID, UINT32 udwChnType)
{
    const ExportSite site = KV_SITE;
    FindTexts texts;
    texts.pszNullList = "pDevChnQryList null point, userID : %p";
    texts.udwNoDeviceCode = KORVAL_E_INVALID_PARAM;
    return findListLogged<CDevChnQryList>(
        site, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CDevChnQryList &list) {
            return dev.findDevChnList(static_cast<int32_t>(udwDevID), udwChnType, &list);
        },
        texts,
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, device ID : %d, channel type : %d",
                  static_cast<int>(udwRet), lpUserID, static_cast<int>(udwDevID), static_cast<int>(udwChnType));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevChn(LPVOID lpFindHandle, LPVOID pstDevChnInfo, UINT32 udwSize,
                                                     UINT32 udwReserved)
{
    (void)udwReserved;
    const ExportSite site = KV_SITE;
    return findNextWith<CDevChnQryList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDevChnInfo)}, kDevChnFamily,
        static_cast<char *>(pstDevChnInfo), [&](CDevChnQryList &list, char &cOut) -> uint32_t {
            void *pOut = &cOut;
            uint32_t udwNeed = devChnRecordSize(list.m_udwChnType);
            if (udwSize < udwNeed) {
                // The record stays for a call with a large enough buffer.
                logAt(site, LOG_LEVEL_ERR, "Invalid param, out buffer size : [ %d ] <  need size [ %d ]",
                      static_cast<int>(udwSize), static_cast<int>(udwNeed));
                return KORVAL_E_INVALID_PARAM;
            }
            switch (list.m_udwChnType) {
            case 0:
                toDevChnDetail(list.m_lstVideo.front(), *static_cast<DevChnDetailInfo *>(pOut));
                list.m_lstVideo.pop_front();
                return 0u;
            case 1: return takeRaw(list.m_lstAlarmIn, pOut, udwNeed);
            case 2: return takeRaw(list.m_lstAlarmOut, pOut, udwNeed);
            case 3: return takeRaw(list.m_lstDecode, pOut, udwNeed);
            case 8: return takeRaw(list.m_lstZREncode, pOut, udwNeed);
            case 6:
            case 7: return takeRaw(list.m_lstPacs, pOut, udwNeed);
            default: return takeRaw(list.m_lstAudio, pOut, udwNeed);
            }
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevChn(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}
