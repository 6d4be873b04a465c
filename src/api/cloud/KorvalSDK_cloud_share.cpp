// Sharing the devices of a cloud account, and its organisations, device
// channels and population. Each export checks its arguments, converts
// records between the caller's layout and the cloud library's, makes one
// library call and reports its failure; list positions live in the library
// behind its list handles.
#include <array>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/cloud/cloud_export.h"

using namespace ns_Velkit;

namespace {
// Room the library is given for the targets of one shared device.
constexpr int32_t kShareEntriesOfWalk = 16;
constexpr int32_t kShareEntriesOfLookup = 128;
// More targets than a share could have: refused before anything is allocated.
constexpr uint32_t kMaxShareCfgEntries = 4096;

bool ready(const ExportSite &site, std::initializer_list<ArgCheck> args)
{
    return s_pSingleObj != nullptr && checkArgs(site, args);
}

// Find: the library's list handle, or its failure stored and logged.
template <typename LogFail>
LPVOID listOpened(SkyrelayListHandle hList, LogFail &&logFail)
{
    if (hList == 0) {
        logFail(storeCloudFailure());
        return nullptr;
    }
    return handleOf(hList);
}

// FindNext: a zeroed library record filled by next(); any result but 1
// (the end included) stores the family's code. convert() writes the
// caller's record and answers the export's result.
template <typename Record, typename Next, typename Convert>
BOOL walkNext(const ExportSite &site, LPVOID lpFindHandle, const void *pstOut, const char *pszOutName, Next next,
              uint32_t udwEndCode, const char *pszFailFormat, Convert &&convert)
{
    if (!ready(site, {KV_ARG(lpFindHandle), ArgCheck(pstOut, pszOutName)})) {
        return FALSE;
    }
    Record stRecord;
    std::memset(static_cast<void *>(&stRecord), 0, sizeof(stRecord));
    if (next(cloudOf(lpFindHandle), &stRecord) != 1) {
        storeLastError(udwEndCode);
        logAt(site, LOG_LEVEL_ERR, pszFailFormat, lpFindHandle);
        return FALSE;
    }
    return convert(stRecord);
}

template <typename Close>
BOOL walkClose(const ExportSite &site, LPVOID lpFindHandle, Close close)
{
    if (!ready(site, {KV_ARG(lpFindHandle)})) {
        return FALSE;
    }
    return close(cloudOf(lpFindHandle));
}

// A single call: 1, or the failure step with the export's text.
template <typename LogFail>
BOOL cloudDone(int32_t dwResult, LogFail &&logFail)
{
    if (dwResult == 1) {
        return TRUE;
    }
    logFail(storeCloudFailure());
    return FALSE;
}

// A single call whose failure stores a fixed code of the export.
BOOL fixedDone(const ExportSite &site, int32_t dwResult, uint32_t udwCode, const char *pszFormat, ...)
    __attribute__((format(printf, 4, 5)));
BOOL fixedDone(const ExportSite &site, int32_t dwResult, uint32_t udwCode, const char *pszFormat, ...)
{
    if (dwResult == 1) {
        return TRUE;
    }
    storeLastError(udwCode);
    char szText[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    logAt(site, LOG_LEVEL_ERR, "%s", szText);
    return FALSE;
}

// The sharing of one device into the caller's record; false with 12 when a
// device text has no terminator in its field (the fields before it written).
BOOL fillDevShare(const CloudDevShareRecord &stRecord, const CloudDevShareEntry *pstEntries, int32_t dwRoom,
                  DevShare &stOut)
{
    stOut.udwInfo = stRecord.udwInfo1;
    stOut.uqwInfo = stRecord.uqwInfo;
    if (!fitsField(stRecord.szText1)) {
        storeLastError(KORVAL_E_ARRAY_TOO_SMALL);
        return FALSE;
    }
    copyCut(stOut.szDevUserName, stRecord.szText1);
    if (!fitsField(stRecord.szText2)) {
        storeLastError(KORVAL_E_ARRAY_TOO_SMALL);
        return FALSE;
    }
    copyCut(stOut.szInfo, stRecord.szText2);
    int32_t dwCount = stOut.dwEntryNum;
    if (stRecord.dwEntryNum < dwCount) {
        dwCount = stRecord.dwEntryNum;
    }
    if (dwRoom < dwCount) {
        dwCount = dwRoom;
    }
    stOut.dwEntryNum = dwCount;
    for (int32_t i = 0; i < dwCount; ++i) {
        copyCut(stOut.pstEntries[i].szTarget, pstEntries[i].szText);
    }
    return TRUE;
}

// A caller's DevShare whose count promises entries must bring the array.
bool entriesGiven(const ExportSite &site, const DevShare &stShare)
{
    return checkArgs(site, {KV_ARG_IF(stShare.dwEntryNum <= 0 || stShare.pstEntries != nullptr,
                                      "Invalid param, pstEntries : %p, dwEntryNum : %d",
                                      static_cast<void *>(stShare.pstEntries), stShare.dwEntryNum)});
}

// The library's record of a shared device with room for N zeroed entries.
template <int32_t N>
struct DevShareQuery {
    CloudDevShareRecord stRecord;
    std::array<CloudDevShareEntry, N> astEntries;

    DevShareQuery()
    {
        std::memset(static_cast<void *>(&stRecord), 0, sizeof(stRecord));
        std::memset(static_cast<void *>(astEntries.data()), 0, sizeof(CloudDevShareEntry) * N);
        stRecord.dwEntryNum = N;
        stRecord.pstEntries = astEntries.data();
    }
};

}  // namespace

// ---------------------------------------------------------------- share records of the account

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindShareRecordList(LPVOID lpUserID)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID)})) {
        return nullptr;
    }
    return listOpened(SKYRELAY_FindShareRecordList(cloudOf(lpUserID)), [&](const CloudFailure &f) {
        logAt(site, LOG_LEVEL_ERR, "Fail, user id : %p, CloudError : %d, LastError : %d", lpUserID, f.dwCloudCode,
              f.dwLastError);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextShareRecordInfo(LPVOID lpFindHandle, ShareRecord *pstShareRecord)
{
    return walkNext<CloudShareRecord>(KV_SITE, lpFindHandle, pstShareRecord, "Invalid param, pstShareRecord : %p",
                                      SKYRELAY_FindNextShareRecordInfo, kErrShareRecordEnd,
                                      "find next share record info fail, find handler : %p",
                                      [&](const CloudShareRecord &r) {
                                          pstShareRecord->udwInfo1 = r.udwInfo1;
                                          pstShareRecord->udwInfo2 = r.udwInfo2;
                                          copyCut(pstShareRecord->szShortInfo1, r.aszShort[0]);
                                          copyCut(pstShareRecord->szShortInfo2, r.aszShort[1]);
                                          copyCut(pstShareRecord->szShortInfo3, r.aszShort[2]);
                                          copyCut(pstShareRecord->szLongInfo1, r.aszLong[0]);
                                          copyCut(pstShareRecord->szLongInfo2, r.aszLong[1]);
                                          copyCut(pstShareRecord->szLongInfo3, r.aszLong[2]);
                                          copyCut(pstShareRecord->szLongInfo4, r.aszLong[3]);
                                          return TRUE;
                                      });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseShareRecordList(LPVOID lpFindHandle)
{
    return walkClose(KV_SITE, lpFindHandle, SKYRELAY_FindCloseShareRecordList);
}

// ---------------------------------------------------------------- shared devices

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevShareList(LPVOID lpUserID)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID)})) {
        return nullptr;
    }
    return listOpened(SKYRELAY_FindDevShareList(cloudOf(lpUserID)), [&](const CloudFailure &f) {
        logAt(site, LOG_LEVEL_ERR, "find cloud share device list fail, user id : %p, CloudError : %d, LastError : %d",
              lpUserID, f.dwCloudCode, f.dwLastError);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevShareInfo(LPVOID lpFindHandle, DevShare *pstDevShare)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpFindHandle), KV_ARG(pstDevShare)}) || !entriesGiven(site, *pstDevShare)) {
        return FALSE;
    }
    DevShareQuery<kShareEntriesOfWalk> query;
    if (SKYRELAY_FindNextDevShareInfo(cloudOf(lpFindHandle), &query.stRecord) != 1) {
        storeLastError(kErrCloudListEnd);
        logAt(site, LOG_LEVEL_ERR, "Failed, find handle : %p", lpFindHandle);
        return FALSE;
    }
    return fillDevShare(query.stRecord, query.astEntries.data(), kShareEntriesOfWalk, *pstDevShare);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevShareList(LPVOID lpFindHandle)
{
    return walkClose(KV_SITE, lpFindHandle, SKYRELAY_FindCloseDevShareList);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetShareDevInfoByName(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                            DevShare *pstDevShare)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pszDevUserName), KV_ARG(pstDevShare)}) ||
        !entriesGiven(site, *pstDevShare)) {
        return FALSE;
    }
    DevShareQuery<kShareEntriesOfLookup> query;
    if (SKYRELAY_GetShareDevInfoByName(cloudOf(lpUserID), pszDevUserName, &query.stRecord) != 1) {
        const CloudFailure f = storeCloudFailure();
        logAt(site, LOG_LEVEL_ERR,
              "Get Share cloud device by name failed, user id : %p, device user name : %s, CloudError : %d, "
              "LastError : %d",
              lpUserID, pszDevUserName, f.dwCloudCode, f.dwLastError);
        return FALSE;
    }
    return fillDevShare(query.stRecord, query.astEntries.data(), kShareEntriesOfLookup, *pstDevShare);
}

// ---------------------------------------------------------------- starting and stopping shares

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartCloudDevShare(LPVOID lpUserID, DevShareCfg *pstDevShareCfg)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstDevShareCfg)})) {
        return FALSE;
    }
    const uint32_t udwSize = pstDevShareCfg->dwSize;
    if (!checkArgs(site, {KV_ARG_IF(udwSize != 0 && udwSize <= kMaxShareCfgEntries, "Invalid param, dwSize : %d",
                                    static_cast<int32_t>(udwSize)),
                          KV_ARG_TEXT(pstDevShareCfg->pstEntries, "Invalid param, pstEntries : %p")})) {
        return FALSE;
    }
    CloudShareCfg stCfg;
    std::memset(static_cast<void *>(&stCfg), 0, sizeof(stCfg));
    stCfg.udwInfo1 = pstDevShareCfg->udwInfo1;
    stCfg.udwInfo2 = pstDevShareCfg->udwInfo2;

    CloudShareCfgEntry *pstEntries = KV_NEW_ARRAY(CloudShareCfgEntry, udwSize);
    if (pstEntries == nullptr) {
        storeLastError(KORVAL_E_NO_MEMORY);
        logAt(site, LOG_LEVEL_ERR, "New memory fail, dwSize : %d", static_cast<int32_t>(udwSize));
        return FALSE;
    }
    std::memset(static_cast<void *>(pstEntries), 0, sizeof(CloudShareCfgEntry) * udwSize);
    auto refuse = [&]() {
        KV_DELETE_ARRAY(pstEntries);
        storeLastError(KORVAL_E_ARRAY_TOO_SMALL);
        return FALSE;
    };
    const DevShareCfgEntry *pstGiven = pstDevShareCfg->pstEntries;
    for (uint32_t i = 0; i < udwSize; ++i) {
        if (!fitsField(pstGiven[i].szTarget)) {
            return refuse();
        }
        copyCut(pstEntries[i].szText, pstGiven[i].szTarget);
        pstEntries[i].udwValue = pstGiven[i].udwValue;
    }
    const char(*apszTexts[3])[260] = {&pstDevShareCfg->szDevUserName, &pstDevShareCfg->szInfo1,
                                      &pstDevShareCfg->szInfo2};
    for (size_t i = 0; i < 3; ++i) {
        if (!fitsField(*apszTexts[i])) {
            return refuse();
        }
        copyCut(stCfg.aszText[i], *apszTexts[i]);
    }
    stCfg.udwEntryNum = udwSize;
    stCfg.pstEntries = pstEntries;
    if (SKYRELAY_StartDevShare(cloudOf(lpUserID), &stCfg) != 1) {
        KV_DELETE_ARRAY(pstEntries);
        const CloudFailure f = storeCloudFailure();
        logAt(site, LOG_LEVEL_ERR, "start cloud device share fail, user id : %p, CloudError : %d, LastError : %d",
              lpUserID, f.dwCloudCode, f.dwLastError);
        return FALSE;
    }
    // A target the cloud kept as given receives the cloud's value.
    for (uint32_t i = 0; i < udwSize; ++i) {
        if (std::strncmp(pstEntries[i].szText, pstDevShareCfg->pstEntries[i].szTarget,
                         sizeof(pstEntries[i].szText)) == 0) {
            pstDevShareCfg->pstEntries[i].udwValue = pstEntries[i].udwValue;
        }
    }
    KV_DELETE_ARRAY(pstEntries);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopCloudDevShare(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                        UINT32 dwShareParam, const CHAR *pszTarget)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pszDevUserName), KV_ARG(pszTarget)})) {
        return FALSE;
    }
    return cloudDone(SKYRELAY_StopDevShare(cloudOf(lpUserID), pszDevUserName, dwShareParam, pszTarget),
                     [&](const CloudFailure &f) {
                         logAt(site, LOG_LEVEL_ERR,
                               "stop cloud device share fail! user id : %p, device user name : %s, CloudError : %d, "
                               "LastError : %d",
                               lpUserID, pszDevUserName, f.dwCloudCode, f.dwLastError);
                     });
}

// The caller's list is the library's record.
static_assert(sizeof(BatchDevShareItem) == sizeof(CloudBatchShareItem), "batch share layout");
static_assert(offsetof(BatchDevShareItem, udwShareParam) == offsetof(CloudBatchShareItem, udwShareParam),
              "batch share layout");
static_assert(sizeof(BatchDevShareList) == sizeof(CloudBatchShareList), "batch share layout");
static_assert(offsetof(BatchDevShareList, pstItems) == offsetof(CloudBatchShareList, pstItems), "batch share layout");

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopBatchCloudDevShare(LPVOID lpUserID,
                                                             const BatchDevShareList *pstBatchDevShareList)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstBatchDevShareList)})) {
        return FALSE;
    }
    const auto *pstList = reinterpret_cast<const CloudBatchShareList *>(pstBatchDevShareList);
    return cloudDone(SKYRELAY_StopBatchDevShare(cloudOf(lpUserID), pstList), [&](const CloudFailure &f) {
        logAt(site, LOG_LEVEL_ERR, "userID : %p, CloudError : %d, LastError : %d", lpUserID, f.dwCloudCode,
              f.dwLastError);
    });
}

// ---------------------------------------------------------------- share records of one device

static_assert(sizeof(DevShareRecordListInfo) == sizeof(CloudDevShareRecordListInfo), "share list info layout");

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevShareRecordList(LPVOID lpUserID, const CHAR *pszDevUserName,
                                                                    DevShareRecordListInfo *pstDevInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pszDevUserName), KV_ARG(pstDevInfo)})) {
        return nullptr;
    }
    CloudDevShareRecordListInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    LPVOID lpList = listOpened(SKYRELAY_FindDevShareRecordList(cloudOf(lpUserID), pszDevUserName, &stInfo),
                               [&](const CloudFailure &f) {
                                   logAt(site, LOG_LEVEL_ERR, "Fail, user id : %p, CloudError : %d, LastError : %d",
                                         lpUserID, f.dwCloudCode, f.dwLastError);
                               });
    if (lpList != nullptr) {
        std::memcpy(pstDevInfo, &stInfo, sizeof(stInfo));
    }
    return lpList;
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevShareRecordListByDynamic(const CHAR *pszCloudSrvUrl,
                                                                             const CHAR *pszUserName,
                                                                             const CHAR *pszPasswd,
                                                                             const CHAR *pszDevUserName,
                                                                             DevShareRecordListInfo *pstDevInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(pszCloudSrvUrl), KV_ARG(pszDevUserName), KV_ARG(pstDevInfo)})) {
        return nullptr;
    }
    // The credentials are refused with their own code; neither is ever logged.
    for (const ArgCheck &check : {KV_ARG(pszUserName), KV_ARG(pszPasswd)}) {
        if (!check.ok()) {
            check.log(site);
            storeLastError(kErrUserNotExist);
            return nullptr;
        }
    }
    CloudDevShareRecordListInfo stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    LPVOID lpList = listOpened(
        SKYRELAY_FindDevShareRecordListByDynamic(pszCloudSrvUrl, pszUserName, pszPasswd, pszDevUserName, &stInfo),
        [&](const CloudFailure &f) {
            logAt(site, LOG_LEVEL_ERR, "Fail, CloudSrvUrl : %s, CloudError : %d, LastError : %d", pszCloudSrvUrl,
                  f.dwCloudCode, f.dwLastError);
        });
    if (lpList != nullptr) {
        std::memcpy(pstDevInfo, &stInfo, sizeof(stInfo));
    }
    return lpList;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevShareRecordInfo(LPVOID lpFindHandle,
                                                                      DevShareRecord *pstDevShare)
{
    return walkNext<CloudDevShareLogRecord>(KV_SITE, lpFindHandle, pstDevShare, "Invalid param, pstDevShare : %p",
                                            SKYRELAY_FindNextDevShareRecordInfo, kErrCloudListEnd,
                                            "Failed, find handle : %p", [&](const CloudDevShareLogRecord &r) {
                                                copyCut(pstDevShare->szInfo1, r.szText1);
                                                copyCut(pstDevShare->szInfo2, r.szText2);
                                                copyCut(pstDevShare->szInfo3, r.szText3);
                                                pstDevShare->uqwValue1 = r.uqwValue1;
                                                pstDevShare->uqwValue2 = r.uqwValue2;
                                                copyCut(pstDevShare->szInfo4, r.szText4);
                                                pstDevShare->uqwValue3 = r.uqwValue3;
                                                copyCut(pstDevShare->szInfo5, r.szText5);
                                                copyCut(pstDevShare->szInfo6, r.szText6);
                                                return TRUE;
                                            });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevShareRecordList(LPVOID lpFindHandle)
{
    return walkClose(KV_SITE, lpFindHandle, SKYRELAY_FindCloseDevShareRecordList);
}

// ---------------------------------------------------------------- channel shares

static_assert(sizeof(DevChannelShareSetInfo) == sizeof(CloudChannelShareSet), "channel share layout");
static_assert(sizeof(DevChannelShareResult) == sizeof(CloudChannelShareResult), "channel share layout");
static_assert(sizeof(DevChannelShareInfo) == sizeof(CloudChannelShareDelete), "channel share layout");

namespace {

// Copies of the caller's set record and a zeroed result; the result goes
// back to the caller only on success.
template <typename Set, typename LogFail>
BOOL setChannelShare(const DevChannelShareSetInfo *pstInfo, DevChannelShareResult *pstResult, Set &&set,
                     LogFail &&logFail)
{
    CloudChannelShareSet stSet;
    std::memcpy(&stSet, pstInfo, sizeof(stSet));
    CloudChannelShareResult stResult;
    std::memset(&stResult, 0, sizeof(stResult));
    if (!cloudDone(set(&stSet, &stResult), logFail)) {
        return FALSE;
    }
    std::memcpy(pstResult, &stResult, sizeof(stResult));
    return TRUE;
}

template <typename Delete, typename LogFail>
BOOL deleteChannelShare(const DevChannelShareInfo *pstInfo, Delete &&del, LogFail &&logFail)
{
    CloudChannelShareDelete stDelete;
    std::memcpy(&stDelete, pstInfo, sizeof(stDelete));
    return cloudDone(del(&stDelete), logFail);
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDevChannelShare(LPVOID lpUserID,
                                                         const DevChannelShareSetInfo *pstDevChannelShareInfo,
                                                         DevChannelShareResult *pstShareResult)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstDevChannelShareInfo), KV_ARG(pstShareResult)})) {
        return FALSE;
    }
    return setChannelShare(
        pstDevChannelShareInfo, pstShareResult,
        [&](const CloudChannelShareSet *pstSet, CloudChannelShareResult *pstResult) {
            return SKYRELAY_SetDevChannelShare(cloudOf(lpUserID), pstSet, pstResult);
        },
        [&](const CloudFailure &f) {
            logAt(site, LOG_LEVEL_ERR, "Failed, user id : %p, CloudError : %d, LastError : %d", lpUserID,
                  f.dwCloudCode, f.dwLastError);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDevChannelShareByDynamic(const CHAR *pszCloudSrvUrl,
                                                                  const DevChannelShareSetInfo *pstDevChannelShareInfo,
                                                                  DevChannelShareResult *pstShareResult)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(pszCloudSrvUrl), KV_ARG(pstDevChannelShareInfo), KV_ARG(pstShareResult)})) {
        return FALSE;
    }
    return setChannelShare(
        pstDevChannelShareInfo, pstShareResult,
        [&](const CloudChannelShareSet *pstSet, CloudChannelShareResult *pstResult) {
            return SKYRELAY_SetDevChannelShareByDynamic(pszCloudSrvUrl, pstSet, pstResult);
        },
        [&](const CloudFailure &f) {
            logAt(site, LOG_LEVEL_ERR, "Failed, user CloudSrvUrl : %s, CloudError : %d, LastError : %d",
                  pszCloudSrvUrl, f.dwCloudCode, f.dwLastError);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteDevChannelShare(LPVOID lpUserID,
                                                            const DevChannelShareInfo *pstDevChannelShareInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstDevChannelShareInfo)})) {
        return FALSE;
    }
    return deleteChannelShare(
        pstDevChannelShareInfo,
        [&](const CloudChannelShareDelete *pstDelete) {
            return SKYRELAY_DeleteDevChannelShare(cloudOf(lpUserID), pstDelete);
        },
        [&](const CloudFailure &f) {
            logAt(site, LOG_LEVEL_ERR, "Failed, user id : %p, CloudError : %d, LastError : %d", lpUserID,
                  f.dwCloudCode, f.dwLastError);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteDevChannelShareByDynamic(const CHAR *pszCloudSrvUrl,
                                                                     const DevChannelShareInfo *pstDevChannelShareInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(pszCloudSrvUrl), KV_ARG(pstDevChannelShareInfo)})) {
        return FALSE;
    }
    return deleteChannelShare(
        pstDevChannelShareInfo,
        [&](const CloudChannelShareDelete *pstDelete) {
            return SKYRELAY_DeleteDevChannelShareByDynamic(pszCloudSrvUrl, pstDelete);
        },
        [&](const CloudFailure &f) {
            logAt(site, LOG_LEVEL_ERR, "Failed, CloudSrvUrl : %s, CloudError : %d, LastError : %d", pszCloudSrvUrl,
                  f.dwCloudCode, f.dwLastError);
        });
}

// ---------------------------------------------------------------- organisations

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddCloudOrg(LPVOID lpUserID, UINT32 dwOrgID, const CHAR *pszOrgName,
                                                  UINT32 *pdwOrgID)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pszOrgName), KV_ARG(pdwOrgID)})) {
        return FALSE;
    }
    return fixedDone(site, SKYRELAY_AddOrg(cloudOf(lpUserID), dwOrgID, pszOrgName, pdwOrgID), kErrAddOrg,
                     "Fail, user id : %p, org id : %d, org name : %s", lpUserID, static_cast<int32_t>(dwOrgID),
                     pszOrgName);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyCloudOrg(LPVOID lpUserID, UINT32 dwOrgID, const CHAR *pszOrgName)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pszOrgName)})) {
        return FALSE;
    }
    return fixedDone(site, SKYRELAY_ModifyOrg(cloudOf(lpUserID), dwOrgID, pszOrgName), kErrModifyOrg,
                     "Fail, user id : %p, org id : %d, org name : %s", lpUserID, static_cast<int32_t>(dwOrgID),
                     pszOrgName);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCloudOrg(LPVOID lpUserID, UINT32 dwOrgID, UINT32 dwDeleteMode)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID)})) {
        return FALSE;
    }
    return fixedDone(site, SKYRELAY_DeleteOrg(cloudOf(lpUserID), dwOrgID, dwDeleteMode), kErrDeleteOrg,
                     "Fail, user id : %p, org id : %d, delete mode : %d", lpUserID, static_cast<int32_t>(dwOrgID),
                     static_cast<int32_t>(dwDeleteMode));
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudOrgList(LPVOID lpUserID)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID)})) {
        return nullptr;
    }
    const SkyrelayListHandle hList = SKYRELAY_FindOrgList(cloudOf(lpUserID));
    fixedDone(site, hList != 0 ? 1 : 0, kErrOrgList, "Fail, user id : %p", lpUserID);
    return hList != 0 ? handleOf(hList) : nullptr;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudOrgInfo(LPVOID lpFindHandle, CloudOrgInfo *pstOrgInfo)
{
    return walkNext<CloudOrgRecord>(KV_SITE, lpFindHandle, pstOrgInfo, "Invalid param, pstOrgInfo : %p",
                                    SKYRELAY_FindNextOrgInfo, kErrDevChannels, "Fail, find handle : %p",
                                    [&](const CloudOrgRecord &r) {
                                        pstOrgInfo->udwOrgID = r.udwOrgID;
                                        pstOrgInfo->udwInfo = r.udwInfo;
                                        copyCut(pstOrgInfo->szOrgName, r.szName);
                                        return TRUE;
                                    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudOrgList(LPVOID lpFindHandle)
{
    return walkClose(KV_SITE, lpFindHandle, SKYRELAY_FindCloseOrgList);
}

static_assert(sizeof(CloudDevBindInfo) == kCloudBindRecordSize, "bind record layout");

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddDevice2Org(LPVOID lpUserID, const CloudDevBindInfo *pstCloudDevBindInfo,
                                                    UINT32 dwBindParam)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstCloudDevBindInfo)})) {
        return FALSE;
    }
    CloudDevBindInfo stBind;
    std::memcpy(&stBind, pstCloudDevBindInfo, sizeof(stBind));
    return fixedDone(site, SKYRELAY_AddDevice2Org(cloudOf(lpUserID), &stBind, dwBindParam), kErrAddDevice2Org,
                     "Fail, cloud count userID : %p ", lpUserID);
}

// ---------------------------------------------------------------- device channels and population

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCloudDevChlList(LPVOID lpUserID, const CHAR *pszDeviceSN)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pszDeviceSN)})) {
        return nullptr;
    }
    const SkyrelayListHandle hList = SKYRELAY_FindDevChlList(cloudOf(lpUserID), pszDeviceSN);
    fixedDone(site, hList != 0 ? 1 : 0, kErrDevChannels, "Find cloud device channel list fail, user id : %p",
              lpUserID);
    return hList != 0 ? handleOf(hList) : nullptr;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCloudDevChlInfo(LPVOID lpFindHandle, CloudDevChlInfo *pstCloudDevChlInfo)
{
    CloudDevChlInfo *pstOut = pstCloudDevChlInfo;
    return walkNext<CloudDevChlRecord>(KV_SITE, lpFindHandle, pstOut, "Invalid param, pstCloudDevChlInfo : %p",
                                       SKYRELAY_FindNextDevChlInfo, kErrDevChannels, "Fail, find handle : %p",
                                       [&](const CloudDevChlRecord &r) {
                                           pstOut->udwInfo1 = r.udwInfo1;
                                           copyCut(pstOut->szInfo1, r.szText1);
                                           copyCut(pstOut->szInfo2, r.szText2);
                                           // The reserved bytes of each entry stay the caller's.
                                           for (size_t i = 0; i < 8; ++i) {
                                               std::memcpy(pstOut->astEntries[i].audwInfo, r.astEntries[i].audwInfo,
                                                           sizeof(pstOut->astEntries[i].audwInfo));
                                           }
                                           pstOut->udwInfo2 = r.udwInfo2;
                                           return TRUE;
                                       });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCloudDevChlList(LPVOID lpFindHandle)
{
    return walkClose(KV_SITE, lpFindHandle, SKYRELAY_FindCloseDevChlList);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCloudDevPopulation(LPVOID lpUserID, CloudDevPopulInfo *pstCloudDevPopulInfo)
{
    const ExportSite site = KV_SITE;
    if (!ready(site, {KV_ARG(lpUserID), KV_ARG(pstCloudDevPopulInfo)})) {
        return FALSE;
    }
    CloudPopulRecord stRecord;
    std::memset(&stRecord, 0, sizeof(stRecord));
    if (!fixedDone(site, SKYRELAY_GetDevPopulation(cloudOf(lpUserID), &stRecord), kErrPopulation,
                   "Fail, cloud count userID : %p ", lpUserID)) {
        return FALSE;
    }
    pstCloudDevPopulInfo->udwCount1 = stRecord.udwCount1;
    pstCloudDevPopulInfo->udwCount2 = stRecord.udwCount2;
    return TRUE;
}
