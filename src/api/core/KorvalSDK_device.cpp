// Device information, managed devices and the device and channel list walks.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/api/core/login_road.h"
#include "src/core/DevInfoQryList.h"

using namespace ns_Velkit;


namespace {

constexpr FindTexts kDevInfoFindTexts{"pDevInfoQryList null point, userID : %p", kFailUserFmt,
                                      "Find device list succeed, find handle : %p"};

// The caller's buffers of a managed-device record: FindNext writes into
// them and leaves them where they are.
struct DevInfoBuffers {
    SmartLockInfo *pstSmartLock;
    PlayerInfo *pstPlayer;
    UINT32 udwIndexCapacity;
    UINT32 *pudwIndexes;

    explicit DevInfoBuffers(const DevBasicInfo &stCaller)
        : pstSmartLock(stCaller.pstSmartLockInfo),
          pstPlayer(stCaller.pstPlayerInfo),
          udwIndexCapacity(stCaller.udwChannelIndexNum),
          pudwIndexes(stCaller.pudwChannelIndexList)
    {
    }
    void restorePointers(DevBasicInfo &stCaller) const
    {
        stCaller.pstSmartLockInfo = pstSmartLock;
        stCaller.pstPlayerInfo = pstPlayer;
        stCaller.pudwChannelIndexList = pudwIndexes;
    }
};

// Hands the entry's own blocks over to the caller's buffers and frees them.
void handOverBlocks(const ExportSite &site, void *lpFindHandle, DevBasicInfo &stEntry, const DevInfoBuffers &buffers)
{
    if (buffers.pstSmartLock != nullptr && stEntry.pstSmartLockInfo != nullptr) {
        *buffers.pstSmartLock = *stEntry.pstSmartLockInfo;
        logAt(site, LOG_LEVEL_DBG, "success, find handle : %p, SN:%s", lpFindHandle, stEntry.pstSmartLockInfo->szSN);
    } else {
        logAt(site, LOG_LEVEL_WAR, "fail, find handle : %p", lpFindHandle);
    }
    if (buffers.pstPlayer != nullptr && stEntry.pstPlayerInfo != nullptr) {
        *buffers.pstPlayer = *stEntry.pstPlayerInfo;
    }
    if (stEntry.udwChannelIndexNum != 0 && buffers.udwIndexCapacity >= stEntry.udwChannelIndexNum &&
        buffers.pudwIndexes != nullptr && stEntry.pudwChannelIndexList != nullptr) {
        std::memcpy(buffers.pudwIndexes, stEntry.pudwChannelIndexList,
                    static_cast<size_t>(stEntry.udwChannelIndexNum) * sizeof(UINT32));
    }
    freeDevInfoBlocks(stEntry);
}

template <size_t N, size_t M>
void copyText63(char (&szDst)[N], const char (&szSrc)[M])
{
    std::snprintf(szDst, N, "%.*s", 63, szSrc);
}

}  // namespace

// ---------------------------------------------------------------- one call

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceInfo(LPVOID lpUserID, DeviceInfo *pstDevInfo)
{
    return deviceCall(KV_SITE, lpUserID,
                      {KV_ARG(lpUserID), KV_ARG_TEXT(pstDevInfo, "Invalid param, pstWepstDevInfoekPlan : %p")},
                      [&](CVudAdaice &dev) { return fillDeviceInfo(&dev, pstDevInfo); },
                      "Fail, retcode : %d, userID : %p ");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceBaseInfo(LPVOID lpUserID, DeviceBaseInfo *pstDeviceInfo)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"),
         KV_ARG_TEXT(pstDeviceInfo, "Invalid param, pstDeviceInfo: %p")},
        [&](CVudAdaice &dev) { return dev.getDeviceInfo(pstDeviceInfo); }, "Fail, retcode: %d, userID: %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceInfo_V30(LPVOID lpUserID, UINT32 udwDevID,
                                                        DevBasicInfo *pstDevDetailInfo)
{
    const ExportSite site = KV_SITE;
    return deviceCallLogged(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDevDetailInfo)},
        [&](CVudAdaice &dev) { return dev.getDevDetailInfo(udwDevID, pstDevDetailInfo); },
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, device ID : %d", static_cast<int>(udwRet),
                  lpUserID, static_cast<int>(udwDevID));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDeviceRunInfo(LPVOID lpUserID, DeviceRunInfo *pstDeviceRunInfo)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"),
         KV_ARG_TEXT(pstDeviceRunInfo, " Invalid param, pstDeviceRunInfo: %p")},
        [&](CVudAdaice &dev) { return dev.getDevRunInfo(pstDeviceRunInfo); }, "fail, retcode: %d, userID: %p");
}

KV_RECORD_EXPORT(KORVAL_DiscoverDevice, DiscoverCondInfo *, pstDiscoverCondInfo, discoverDevice, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_GetChnDetailInfo, VideoChnDetailInfo *, pstDevChnDetailInfo, getChnDetailInfo, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchAddDevice(LPVOID lpUserID, AddDevInfo *pstAddDevInfo,
                                                     AddResultInfo *pstAddResultInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstAddDevInfo), KV_ARG(pstAddResultInfo)},
                      [&](CVudAdaice &dev) { return dev.batchAddDevice(pstAddDevInfo, pstAddResultInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDelDevice(LPVOID lpUserID, DelDevInfo *pstDelDevInfo,
                                                     DelResultInfo *pstDelResultInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDelDevInfo), KV_ARG(pstDelResultInfo)},
                      [&](CVudAdaice &dev) { return dev.batchDelDevice(pstDelDevInfo, pstDelResultInfo); });
}

KV_RECORD_EXPORT(KORVAL_ModifyDeviceInfo, ModifyDeviceInfo *, pstDeviceInfo, modifyDeviceInfo, kFailUserFmt)
KV_RECORD_EXPORT(KORVAL_ZR_GetDeviceInfo, DevBasicInfo *, pstDeviceInfo, getZRDeviceInfo, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteDeviceInfo(LPVOID lpUserID, UINT32 udwDevID)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                      [&](CVudAdaice &dev) { return dev.deleteZRDeviceInfo(udwDevID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetDevChlBasicInfo(LPVOID lpUserID, INT32 dwChannelID,
                                                         DevChlBasicInfo *pstStatisticCond)
{
    const ExportSite site = KV_SITE;
    return deviceCallLogged(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstStatisticCond)},
        [&](CVudAdaice &dev) { return dev.getDevChlBasicInfo(dwChannelID, pstStatisticCond); },
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwRet),
                  lpUserID, dwChannelID);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChnType(LPVOID lpUserID, INT32 dwChannelID, UINT32 *pdwChnType)
{
    const ExportSite site = KV_SITE;
    return deviceCallLogged(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pdwChnType)},
        [&](CVudAdaice &dev) { return dev.getChnType(dwChannelID, pdwChnType); },
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Get channel detail info fail, retcode : %d, chl : %d, userID : %p",
                  static_cast<int>(udwRet), dwChannelID, lpUserID);
        });
}

// ---------------------------------------------------------------- devices found by a platform

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDiscoverDeviceInfoList(LPVOID lpUserID, DiscoverFindCond *pstFindCond)
{
    FindTexts texts;
    texts.pszSucceed = nullptr;
    return findList<CDiscoverDevInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFindCond)},
        [&](CVudAdaice &dev, CDiscoverDevInfoQryList &list) {
            return dev.findDiscoverDeviceInfoList(pstFindCond, &list);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDiscoverDeviceInfo(LPVOID lpFindHandle,
                                                                 DiscoverDeviceInfo *pstDiscoverDeviceInfo)
{
    return findNext<CDiscoverDevInfoQryList>(KV_SITE, lpFindHandle,
                                             {KV_ARG(lpFindHandle), KV_ARG(pstDiscoverDeviceInfo)},
                                             pstDiscoverDeviceInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDiscoverDeviceInfoList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- managed devices

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevList(LPVOID lpUserID, UINT32 udwDevType)
{
    const ExportSite site = KV_SITE;
    return findListLogged<CDevInfoQryList>(
        site, lpUserID, {KV_ARG_TEXT(lpUserID, "KORVAL_FindDevList. Invalid param, lpUserID : %p")},
        [&](CVudAdaice &dev, CDevInfoQryList &list) { return dev.getDevList(udwDevType, &list); }, kDevInfoFindTexts,
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, device type : %d", static_cast<int>(udwRet),
                  lpUserID, static_cast<int>(udwDevType));
        });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevListByPage(LPVOID lpUserID, UINT32 udwDevType,
                                                          DevPageQuery *pstQueryInfo, ListQueryResult *pstResultInfo)
{
    const ExportSite site = KV_SITE;
    return findListLogged<CDevInfoQryList>(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryInfo), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CDevInfoQryList &list) {
            return dev.getDevListByPage(udwDevType, pstQueryInfo, pstResultInfo, &list);
        },
        kDevInfoFindTexts,
        [&](uint32_t udwRet) {
            logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, device type : %d", static_cast<int>(udwRet),
                  lpUserID, static_cast<int>(udwDevType));
        });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevInfoListByCondition(LPVOID lpUserID, DevQueryCond *pstQueryCond,
                                                                   ListQueryResult *pstQueryResult)
{
    return findList<CDevInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstQueryResult)},
        [&](CVudAdaice &dev, CDevInfoQryList &list) {
            return dev.getDevListByCondition(pstQueryCond, pstQueryResult, &list);
        },
        kDevInfoFindTexts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevInfo(LPVOID lpFindHandle, DevBasicInfo *pstDevBasicInfo)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CDevInfoQryList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDevBasicInfo)}, QueryFamilyOf<CDevInfoQryList>::kFamily,
        pstDevBasicInfo, [&](CDevInfoQryList &list, DevBasicInfo &stCaller) {
            // The entry leaves the list before anything is written.
            DevBasicInfoV30 stEntry = list.front();
            list.popFront();
            DevInfoBuffers buffers(stCaller);
            stCaller = stEntry.stBasicInfo;
            buffers.restorePointers(stCaller);
            stCaller.udwChannelIndexNum = buffers.udwIndexCapacity;
            handOverBlocks(site, lpFindHandle, stEntry.stBasicInfo, buffers);
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevInfoV30(LPVOID lpFindHandle, DevBasicInfoV30 *pstDevBasicInfoV30)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CDevInfoQryList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDevBasicInfoV30)},
        QueryFamilyOf<CDevInfoQryList>::kFamily, pstDevBasicInfoV30,
        [&](CDevInfoQryList &list, DevBasicInfoV30 &stCaller) {
            DevBasicInfoV30 stEntry = list.front();
            list.popFront();
            DevInfoBuffers buffers(stCaller.stBasicInfo);
            // The count at the channel-index field tells the caller how many
            // indexes the device has.
            stCaller = stEntry;
            buffers.restorePointers(stCaller.stBasicInfo);
            handOverBlocks(site, lpFindHandle, stEntry.stBasicInfo, buffers);
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevInfo(LPVOID lpFindHandle)
{
    // The entries still held free their blocks with the list.
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- the devices behind the channels

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindDevChlBasicInfoList(LPVOID lpUserID)
{
    FindTexts texts;
    texts.pszNullList = "pDevChlInfoQryList null point, userID : %p";
    return findList<CDevChlInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CDevChlInfoQryList &list) { return dev.getDevChlBasicInfoList(&list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextDevChlBasicInfo(LPVOID lpFindHandle, DevChlBasicInfo *pstDeviceInfo)
{
    return findNextWith<CDevChlInfoQryList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstDeviceInfo)},
        QueryFamilyOf<CDevChlInfoQryList>::kFamily, pstDeviceInfo,
        [](CDevChlInfoQryList &list, DevChlBasicInfo &stCaller) {
            const ChlDeviceInfo &stDevice = list.front();
            stCaller.udwID = static_cast<UINT32>(stDevice.dwID);
            copyText63(stCaller.szDeviceModel, stDevice.szDeviceModel);
            copyText63(stCaller.szSerialNumber, stDevice.szSerialNumber);
            copyText63(stCaller.szFirmwareVersion, stDevice.szFirmwareVersion);
            copyText63(stCaller.szHardwareID, stDevice.szHardwareID);
            copyText63(stCaller.szUbootVersion, stDevice.szUbootVersion);
            list.popFront();
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseDevChlBasicInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

