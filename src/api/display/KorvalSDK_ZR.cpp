// Video-wall exports: the controller's capabilities and physical channels,
// its last-change counter, deleting its whole configuration, the outputs
// of decoders reached over ONVIF, and the TV walls in both generations.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailedUserFmt = "Failed, retcode: %d, userID: %p";
constexpr const char *kFailedLpUserFmt = "Failed, retcode: %d, lpUserID: %p";
constexpr uint32_t kStandardUnused = 255;

// An export on a decoder's video output: the failure names the channel too.
template <typename Op>
BOOL channelCall(const ExportSite &site, LPVOID lpUserID, UINT32 dwChannelID, std::initializer_list<ArgCheck> args,
                 Op &&op)
{
    return deviceCallAs(site, lpUserID, args, op, [&](uint32_t udwResult) {
        logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d, userID : %p, chl : %d", static_cast<int>(udwResult),
              lpUserID, static_cast<int>(dwChannelID));
    });
}

// A caller's table fits a queued one when it has room for every entry and,
// with entries to take, an array to take them.
template <typename Entry>
bool tableFits(UINT32 udwCapacity, const Entry *pEntries, UINT32 udwNeeded)
{
    return udwCapacity >= udwNeeded && (udwNeeded == 0 || pEntries != nullptr);
}

template <typename Entry>
void copyTable(Entry *pTo, const Entry *pFrom, UINT32 udwCount)
{
    if (udwCount != 0) {
        std::memcpy(pTo, pFrom, sizeof(Entry) * udwCount);
    }
}

}  // namespace

extern "C" {

KV_RECORD_EXPORT(KORVAL_ZR_GetCapability, ZRCapInfo *, pstCapInfo, getZRCapability, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetCapInfoByDevID(LPVOID lpUserID, UINT32 udwDevID, ZRCapInfo *pstCapInfo)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"), KV_ARG_TEXT(pstCapInfo, "Invalid param, pstCapInfo: %p")},
        [&](CVudAdaice &dev) { return dev.getZRCapByDevID(udwDevID, pstCapInfo); }, kFailedUserFmt);
}

KV_RECORD_EXPORT(KORVAL_ZR_GetChannelsInfoList, ZRChannelsList *, pstChannelsList, getZRChannelList, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetChannelsNum(LPVOID lpUserID, ZRChannelsNum *pstEncode)
{
    // A session that keeps no channel lists has no counts to give.
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstEncode)}, [&](CVudAdaice &dev) -> uint32_t {
        if (dev.keepsChannelLists() == 0) {
            return KORVAL_E_NOT_SUPPORTED;
        }
        pstEncode->udwChnListSize = dev.getChnListSize();
        pstEncode->udwChnListSize2 = dev.getChnListSize2();
        return 0;
    });
}

KV_RECORD_EXPORT(KORVAL_ZR_GetLastChange, UINT32 *, pudwLastChange, getZRLastChange, kFailUserFmt)
KV_PLAIN_EXPORT(KORVAL_ZR_DeleteAllCfg, deleteZRAllCfg, kFailUserFmt)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVideoOutProfiles(LPVOID lpUserID, ZRDCProfileList *pstDCProfiles)
{
    return deviceCall(
        KV_SITE, lpUserID,
        {KV_ARG(lpUserID), KV_ARG(pstDCProfiles),
         KV_ARG_IF(pstDCProfiles == nullptr || pstDCProfiles->dwNum <= 0 || pstDCProfiles->pstProfiles != nullptr,
                   "Invalid param, pstDCProfiles->pstProfiles : %p",
                   pstDCProfiles != nullptr ? static_cast<void *>(pstDCProfiles->pstProfiles) : nullptr)},
        [&](CVudAdaice &dev) {
            for (INT32 i = 0; i < pstDCProfiles->dwNum; ++i) {
                for (UINT32 &udwStandard : pstDCProfiles->pstProfiles[i].audwSupportStandards) {
                    udwStandard = kStandardUnused;
                }
            }
            return dev.getVideoOutProfiles(pstDCProfiles);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTVWallChlPaneNum(LPVOID lpUserID, UINT32 dwChannelID, UINT32 *pdwPaneNum)
{
    return channelCall(KV_SITE, lpUserID, dwChannelID, {KV_ARG(lpUserID), KV_ARG(pdwPaneNum)},
                       [&](CVudAdaice &dev) { return dev.getTVWallChlPaneNum(dwChannelID, pdwPaneNum); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTVWallChlPaneNum(LPVOID lpUserID, UINT32 dwChannelID, UINT32 *pdwPaneNum)
{
    return channelCall(KV_SITE, lpUserID, dwChannelID, {KV_ARG(lpUserID), KV_ARG(pdwPaneNum)},
                       [&](CVudAdaice &dev) { return dev.setTVWallChlPaneNum(dwChannelID, pdwPaneNum); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetChlVideoFormat(LPVOID lpUserID, UINT32 dwChannelID,
                                                        UINT32 *pdwChlVideoFormat)
{
    return channelCall(KV_SITE, lpUserID, dwChannelID, {KV_ARG(lpUserID), KV_ARG(pdwChlVideoFormat)},
                       [&](CVudAdaice &dev) { return dev.getChlVideoFormat(dwChannelID, pdwChlVideoFormat); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetChlVideoFormat(LPVOID lpUserID, UINT32 dwChannelID,
                                                        UINT32 *pdwChlVideoFormat)
{
    return channelCall(KV_SITE, lpUserID, dwChannelID, {KV_ARG(lpUserID), KV_ARG(pdwChlVideoFormat)},
                       [&](CVudAdaice &dev) { return dev.setChlVideoFormat(dwChannelID, *pdwChlVideoFormat); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetReceiverInfoList(LPVOID lpUserID, UINT16 dwChannelID,
                                                          ZRReceiverInfoList *pstReceiverInfoList)
{
    return deviceCallAs(
        KV_SITE, lpUserID,
        {KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"),
         KV_ARG_TEXT(pstReceiverInfoList, "Invalid param, pstReceiverInfoList: %p")},
        [&](CVudAdaice &dev) { return dev.getReceiverInfoList(dwChannelID, pstReceiverInfoList); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Failed, retcode: %d, chl : %d, userID: %p", static_cast<int>(udwResult),
                  static_cast<int>(dwChannelID), lpUserID);
        },
        "Not find the device userID: %p");
}

// ---- TV walls, first generation

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindTVWallCfgList(LPVOID lpUserID)
{
    FindTexts texts;
    texts.pszSucceed = nullptr;
    return findList<CZRTVWallCfgQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [](CVudAdaice &dev, CZRTVWallCfgQryList &list) { return dev.getZRTVWallCfgList(&list); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextTVWallCfg(LPVOID lpFindHandle, ZRTVWallCfg *pstTVWallCfg)
{
    return findNext<CZRTVWallCfgQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstTVWallCfg)},
                                         pstTVWallCfg);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseTVWallCfg(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTVWallCfg(LPVOID lpUserID, UINT32 udwTVWallID, ZRTVWallCfg *pstTVWallCfg)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTVWallCfg)},
        [&](CVudAdaice &dev) { return dev.getZRTVWallCfg(udwTVWallID, pstTVWallCfg); }, kFailedLpUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateTVWallCfg(LPVOID lpUserID, ZRTVWallCfg *pstTVWallCfg,
                                                         UINT32 *pudwLastChange)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTVWallCfg), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.createZRTVWallCfg(pstTVWallCfg, pudwLastChange); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, kFailUserFmt, static_cast<int>(udwResult), lpUserID);
        },
        "KORVAL_ZR_CreateTVWallCfg. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyTVWallCfg(LPVOID lpUserID, ZRTVWallCfg *pstTVWallCfg,
                                                         UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTVWallCfg), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.modifyZRTVWallCfg(pstTVWallCfg, pudwLastChange); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_DeleteTVWallCfg(LPVOID lpUserID, UINT32 udwTVWallID, UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.deleteZRTVWallCfg(udwTVWallID, pudwLastChange); });
}

KV_RECORD_EXPORT(KORVAL_ZR_DeleteTVWallList, ZRIDResultList *, pstTVWallIDList, deleteZRTVWalList, kFailedUserFmt)

// ---- TV walls, second generation: the screen tables in the caller's arrays

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_ZR_FindTVWallCfgList_V30(LPVOID lpUserID)
{
    return findList<CZRTVWallCfgQryList_V30>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [](CVudAdaice &dev, CZRTVWallCfgQryList_V30 &list) { return dev.getZRTVWallCfgList_V30(&list); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindNextTVWallCfg_V30(LPVOID lpFindHandle, ZRTVWallCfg_V30 *pstTVWallCfg)
{
    const ExportSite site = KV_SITE;
    return findNextWith<CZRTVWallCfgQryList_V30>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstTVWallCfg)},
        QueryFamilyOf<CZRTVWallCfgQryList_V30>::kFamily, pstTVWallCfg,
        [&](CZRTVWallCfgQryList_V30 &list, ZRTVWallCfg_V30 &caller) -> uint32_t {
            ZRTVWallCfg_V30 &rec = list.front();
            if (!tableFits(caller.udwSpecialFormatNum, caller.pstSpecialFormats, rec.udwSpecialFormatNum) ||
                !tableFits(caller.udwSpecialLEDResolutionNum, caller.pstSpecialLEDResolution,
                           rec.udwSpecialLEDResolutionNum) ||
                !tableFits(caller.udwVideoOutInfoNum, caller.pstVideoOutInfos, rec.udwVideoOutInfoNum)) {
                logAt(site, LOG_LEVEL_ERR, "pstTVWallCfg memory is not enough, lpFindHandle : %p", lpFindHandle);
                caller.udwSpecialFormatNum = rec.udwSpecialFormatNum;
                caller.udwSpecialLEDResolutionNum = rec.udwSpecialLEDResolutionNum;
                caller.udwVideoOutInfoNum = rec.udwVideoOutInfoNum;
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            // The fixed fields and the counts come from the record, the
            // arrays stay the caller's and receive the tables.
            ZRTVWallSpecialFormat *pFormats = caller.pstSpecialFormats;
            ZRTVWallSpecialLEDResolution *pLEDs = caller.pstSpecialLEDResolution;
            ZRTVWallVideoOutInfo *pOuts = caller.pstVideoOutInfos;
            caller = rec;
            caller.pstSpecialFormats = pFormats;
            caller.pstSpecialLEDResolution = pLEDs;
            caller.pstVideoOutInfos = pOuts;
            copyTable(pFormats, rec.pstSpecialFormats, rec.udwSpecialFormatNum);
            copyTable(pLEDs, rec.pstSpecialLEDResolution, rec.udwSpecialLEDResolutionNum);
            copyTable(pOuts, rec.pstVideoOutInfos, rec.udwVideoOutInfoNum);
            QueryRecordRelease<ZRTVWallCfg_V30>::release(rec);
            list.popFront();
            return 0;
        });
}

// Closing the handle frees the tables of the walls still queued.
KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_FindCloseTVWallCfg_V30(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_GetTVWallCfg_V30(LPVOID lpUserID, UINT32 udwTVWallID,
                                                          ZRTVWallCfg_V30 *pstTVWallCfg)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTVWallCfg)},
        [&](CVudAdaice &dev) { return dev.getZRTVWallCfg_V30(udwTVWallID, pstTVWallCfg); }, kFailedLpUserFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_CreateTVWallCfg_V30(LPVOID lpUserID, ZRTVWallCfg_V30 *pstTVWallCfg,
                                                             UINT32 *pudwLastChange)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTVWallCfg), KV_ARG(pudwLastChange)},
        [&](CVudAdaice &dev) { return dev.createZRTVWallCfg_V30(pstTVWallCfg, pudwLastChange); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, kFailUserFmt, static_cast<int>(udwResult), lpUserID);
        },
        "KORVAL_ZR_CreateTVWallCfg_V30. Not find the device userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ZR_ModifyTVWallCfg_V30(LPVOID lpUserID, ZRTVWallCfg_V30 *pstTVWallCfg,
                                                             UINT32 *pudwLastChange)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTVWallCfg), KV_ARG(pudwLastChange)},
                      [&](CVudAdaice &dev) { return dev.modifyZRTVWallCfg_V30(pstTVWallCfg, pudwLastChange); });
}

}  // extern "C"
