// Local media files, event record search, and the cloud keep-alive, cloud
// media cache, relay session ID and packet buffer exports.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "base/stream_url.h"
#include "base/velkit_func.h"
#include "platform/cloud/skyrelay.h"
#include "src/api/core/export_frame.h"
#include "src/api/media/media_road.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"
#include "src/ovra/media/media_url_records.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kFileNameSize = 260;
constexpr size_t kCloudTextSize = 260;

static_assert(sizeof(OvraListQueryResult) == sizeof(ListQueryResult), "list query result");

}  // namespace

// ---------------------------------------------------------------- local media files

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_OpenMediaFile(const CHAR *pszFilename)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(pszFilename)})) {
        return nullptr;
    }
    char szName[kFileNameSize] = {};
    CCommonFunc::UTF8ToMultiBytes(pszFilename, kFileNameSize, szName);
    szName[kFileNameSize - 1] = '\0';
    CNetMedia *pMedia = MEM_New<CNetMedia>(site.file, site.line, site.function);
    if (pMedia == nullptr) {
        storeLastError(KORVAL_E_NO_MEMORY);
        return nullptr;
    }
    int32_t dwRet = pMedia->openMediaFile(szName);
    if (dwRet != 0) {
        s_pSingleObj->releaseRef(pMedia);
        logAt(site, LOG_LEVEL_ERR, "Open media file fail, retcode : %d, filename : %s", static_cast<int>(dwRet),
              szName);
        storeLastError(static_cast<uint32_t>(dwRet));
        return nullptr;
    }
    s_pSingleObj->addMediaHandle(pMedia);
    logAt(site, LOG_LEVEL_INF, "Open media file succeed, play handle : %p", static_cast<void *>(pMedia));
    return pMedia;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartPlayMediaFile(LPVOID lpPlayHandle, LPVOID lpPlayWnd)
{
    const ExportSite site = KV_SITE;
    BOOL bOk = mediaCall(site, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(lpPlayWnd)}, [&](CNetMedia &m) {
        int32_t dwRet = m.startPlayMediaFile(reinterpret_cast<uintptr_t>(lpPlayWnd));
        // A failed start has given the port back: the session is a file
        // session all the same, and its stop finds nothing left to free.
        m.setMediaKind(kMediaLocalFile);
        return static_cast<uint32_t>(dwRet);
    });
    if (bOk) {
        logAt(site, LOG_LEVEL_INF, "Succeed, play handle : %p", lpPlayHandle);
    }
    return bOk;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopPlayMediaFile(LPVOID lpPlayHandle)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpPlayHandle)})) {
        return FALSE;
    }
    CNetMedia *pMedia = takeMedia(site, lpPlayHandle);
    if (pMedia == nullptr) {
        return FALSE;
    }
    // A handle of another kind is closed as its kind wants, so that its
    // stream is not left running.
    const uint32_t udwKind = pMedia->getMediaKind();
    const int32_t dwRet = udwKind == kMediaLocalFile || udwKind == kMediaNone ? pMedia->stopPlayMediaFile()
                                                                              : pMedia->closeMedia();
    releaseObject(pMedia);
    if (dwRet != 0) {
        logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d", static_cast<int>(dwRet));
        storeLastError(static_cast<uint32_t>(dwRet));
        return FALSE;
    }
    logAt(site, LOG_LEVEL_INF, "Succeed, play handle : %p", lpPlayHandle);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetMediaFileTime(LPVOID lpPlayHandle, UINT32 *pdwTotalTime)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pdwTotalTime)}, [&](CNetMedia &m) {
        return static_cast<uint32_t>(m.getMediaFileTime(pdwTotalTime));
    });
}

// ---------------------------------------------------------------- event record search

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindEventRecordList(LPVOID lpUserID, EventRecordParam *pstEventRecordParam,
                                                           ListQueryResult *pstResultInfo)
{
    FindTexts texts;
    texts.pszFail = "Failed, retcode: %d, lpUserID: %p";
    texts.pszSucceed = nullptr;
    return findList<CEventRecordInfo>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstEventRecordParam), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CEventRecordInfo &list) {
            OvraEventRecordParam stParam{};
            stParam.udwChnNum = pstEventRecordParam->udwChnNum;
            stParam.pudwChannels = pstEventRecordParam->pudwChannels;
            stParam.udwRecordType = pstEventRecordParam->udwRecordType;
            stParam.ddwBegin = pstEventRecordParam->tBeginTime;
            stParam.ddwEnd = pstEventRecordParam->tEndTime;
            stParam.udwLimit = pstEventRecordParam->udwLimit;
            stParam.udwPage = pstEventRecordParam->udwPage;
            return dev.getEventRecordList(&stParam, reinterpret_cast<OvraListQueryResult *>(pstResultInfo), &list);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextEventRecordInfo(LPVOID lpFindHandle,
                                                             EventRecordInfo *pstEventRecordInfo)
{
    return findNextWith<CEventRecordInfo>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstEventRecordInfo)}, kFamilyEnd205,
        pstEventRecordInfo, [](CEventRecordInfo &list, EventRecordInfo &caller) {
            const OvraEventRecord &stFront = list.front();
            memset(&caller, 0, sizeof(caller));
            caller.udwChannelID = stFront.udwChannelID;
            caller.udwRecordType = stFront.udwRecordType;
            caller.udwBeginTime = stFront.udwBegin;
            caller.udwEndTime = stFront.udwEnd;
            list.popFront();
            return 0u;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseEventRecordList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- cloud keep-alive

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_StartRtmpKeepAlive(LPVOID lpUserID, LPVOID lpPlayHandle, const CHAR *pszUrl)
{
    const ExportSite site = KV_SITE;
    if (s_pSingleObj == nullptr ||
        !checkArgs(site, {KV_ARG(lpUserID), KV_ARG(lpPlayHandle), KV_ARG(pszUrl)})) {
        return nullptr;
    }
    const SkyrelayHandle hCloud = reinterpret_cast<SkyrelayHandle>(lpUserID);
    std::string strLiveID;
    CCommonFunc::getRtmpStreamName(pszUrl, strLiveID);
    char szPullID[kCloudTextSize] = {};
    int32_t dwRet = 0;
    {
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        dwRet = SKYRELAY_StartPullStream(hCloud, strLiveID.c_str(), s_pSingleObj->getClientID().c_str(), szPullID);
    }
    szPullID[kCloudTextSize - 1] = '\0';
    if (dwRet != 1) {
        logAt(site, LOG_LEVEL_ERR, "Start pull stream fail, retcode : %d, UserID :%p", static_cast<int>(dwRet),
              lpUserID);
        storeLastError(kErrPullFailed);
        return nullptr;
    }
    CNetMedia *pMedia = lookupMedia(site, lpPlayHandle);
    if (pMedia == nullptr) {
        // Nothing would ever stop the pull just started.
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        SKYRELAY_StopPullStream(hCloud, strLiveID.c_str(), szPullID);
        return nullptr;
    }
    {
        RWLockWriteGuard media(s_pSingleObj->getCloudStreamLock());
        RWLockReadGuard cloud(s_pSingleObj->getCloudLock());
        SKYRELAY_AddLiveKeepAlive(hCloud, szPullID, strLiveID.c_str());
        pMedia->setCloudLiveID(strLiveID);
        pMedia->setCloudPullID(szPullID);
        pMedia->setCloudHandle(lpUserID);
    }
    releaseObject(pMedia);
    logAt(site, LOG_LEVEL_INF, "get live by url succeed,  pszUrl : %s ", urlForLog(pszUrl).c_str());
    return lpPlayHandle;
}

// ---------------------------------------------------------------- cloud media cache

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreateCloudMediaCache(const CHAR *pszCachePath, UINT32 dwSize)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {KV_ARG(pszCachePath)}, [&] { return CNetMedia::setCloudMediaCache(pszCachePath, dwSize); },
        [&](uint32_t udwCode) {
            logAt(site, LOG_LEVEL_ERR, "Fail, cache path : %s, dwSize : %d, retcode : %d", pszCachePath,
                  static_cast<int>(dwSize), static_cast<int>(udwCode));
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteCloudMediaCache(void)
{
    const ExportSite site = KV_SITE;
    return mediaLibCall(
        site, {}, [] { return CNetMedia::CleanCloudMediaCache(); },
        [&](uint32_t udwCode) { logAt(site, LOG_LEVEL_ERR, "Fail, retcode : %d", static_cast<int>(udwCode)); });
}

// ---------------------------------------------------------------- session ID and packet buffer

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSessionID(LPVOID lpPlayHandle, CHAR *pszSessionID)
{
    std::string strID;
    BOOL bOk = mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle), KV_ARG(pszSessionID)}, [&](CNetMedia &m) {
        strID = m.getSessionID();
        return 0u;
    });
    if (bOk) {
        // The session keeps its ID within 64 bytes, terminated.
        memcpy(pszSessionID, strID.c_str(), strID.size() + 1);
    }
    return bOk;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPacketBuffer(UINT32 udwPacketBufferNum)
{
    setPacketBufferNum(udwPacketBufferNum);
    return TRUE;
}
