// The user callbacks of a session: installing and removing them with the
// player for the session's port, and the bridges through which the player's
// threads reach them.
#include <thread>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "platform/player/rezuvaze.h"
#include "src/media/NetMedia.h"
#include "src/media/media_callbacks.h"
#include "src/media/media_libs.h"

namespace ns_Velkit {

// ---------------------------------------------------------------- the pairs

template <typename Write>
void MediaCallBackPair::write(Write &&write)
{
    std::lock_guard<std::mutex> lock(m_writers);
    m_udwSeq.fetch_add(1);
    write();
    m_udwSeq.fetch_add(1);
}

void MediaCallBackPair::set(MediaCallBackFn pfn, void *pUser)
{
    write([&] {
        m_pfn.store(pfn);
        m_pUser.store(pUser);
    });
}

void MediaCallBackPair::setV30(MediaCallBackFn pfnV30, void *pUser)
{
    write([&] {
        m_pfnV30.store(pfnV30);
        m_pUser.store(pUser);
    });
}

MediaCallBackPair::View MediaCallBackPair::read() const
{
    for (;;) {
        const uint32_t udwBefore = m_udwSeq.load();
        if ((udwBefore & 1) != 0) {
            std::this_thread::yield();  // a writer is between its two stores
            continue;
        }
        View view;
        view.pfn = m_pfn.load();
        view.pfnV30 = m_pfnV30.load();
        view.pUser = m_pUser.load();
        if (m_udwSeq.load() == udwBefore) {
            return view;
        }
    }
}

// ---------------------------------------------------------------- installing

template <typename Register>
int32_t CNetMedia::installCallBack(MediaCallBackKind eKind, bool bV30, const char *pszName, MediaCallBackFn pfn,
                                   void *pUser, Register &&registerBridge)
{
    const bool bInstall = pfn != nullptr;
    int32_t dwPort = 0;
    bool bRegistered = false;
    {
        std::shared_lock<std::shared_mutex> lock(m_portLock);
        dwPort = m_dwPlayerPort.load();
        bRegistered = registerBridge(dwPort, bInstall) == 1;
    }
    if (!bRegistered) {
        const uint32_t udwErr = REZuvaze_GetLastError();
        if (pszName != nullptr) {
            KLOG_ERR("%s %s fail, retcode : %d, REZuvaze port : %d, playHandle : %p", pszName,
                     bInstall ? "open" : "close", static_cast<int>(udwErr), static_cast<int>(dwPort),
                     static_cast<void *>(this));
        } else {
            KLOG_ERR("SetPlayIvaDataCB fail, retcode : %d, REZuvaze port : %d, playHandle : %p, pfnIVADataCBFun : %p",
                     static_cast<int>(udwErr), static_cast<int>(dwPort), static_cast<void *>(this),
                     reinterpret_cast<void *>(pfn));
        }
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    if (pszName != nullptr) {
        KLOG_INF("%s %s succeed, REZuvaze port : %d, playHandle : %p", pszName, bInstall ? "open" : "close",
                 static_cast<int>(dwPort), static_cast<void *>(this));
    }
    if (bV30) {
        m_aCallBacks[eKind].setV30(pfn, pUser);
    } else {
        m_aCallBacks[eKind].set(pfn, pUser);
    }
    if (pszName != nullptr) {
        KLOG_INF("%s callback set, playHandle : %p", pszName, static_cast<void *>(this));
    } else {
        KLOG_INF("SetPlayIvaDataCB success, REZuvaze port : %d, playHandle : %p, pfnIVADataCBFun : %p",
                 static_cast<int>(dwPort), static_cast<void *>(this), reinterpret_cast<void *>(pfn));
    }
    return 0;
}

// The player registration of a kind: the bridge while installing, null
// while removing, with the session as the player's user pointer.
#define KV_REGISTER(call, bridge, ...)                                                  \
    [&](int32_t dwPort, bool bInstall) {                                                \
        return call(dwPort, bInstall ? &bridge : nullptr, ##__VA_ARGS__);              \
    }

int32_t CNetMedia::setPlayDataCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser)
{
    return installCallBack(kCbPlayData, false, "setPlayDataCallBack", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetDataCallBack, PLAYER_PlayDataCB, udwFlag, this));
}

int32_t CNetMedia::setPlayParseCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser)
{
    return installCallBack(kCbParseVideo, false, "setPlayParseCB", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetParseVideoCallBack, PLAYER_ParseVideoDataCB, udwFlag, this));
}

int32_t CNetMedia::setPlayDecodeVideoCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser)
{
    return installCallBack(kCbDecodeVideo, false, "setPlayDecodeVideoCB", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetDecodeVideoCallBack, PLAYER_DecodeVideoDataCB, udwFlag, this));
}

int32_t CNetMedia::setPlayDecodeVideoCB_V30(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser)
{
    return installCallBack(kCbDecodeVideo, true, "setPlayDecodeVideoCB", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetDecodeVideoCallBack, PLAYER_DecodeVideoDataCB, udwFlag, this));
}

int32_t CNetMedia::setPlayParseAudioCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser)
{
    return installCallBack(kCbParseAudio, false, "setPlayParseAudioCB", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetParseAudioCallBack, PLAYER_ParseAudioDataCB, udwFlag, this));
}

int32_t CNetMedia::setPlayDecodeAudioCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser)
{
    return installCallBack(kCbDecodeAudio, false, "setPlayDecodeAudioCB", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetDecodeAudioCallBack, PLAYER_DecodeAudioDataCB, udwFlag, this));
}

int32_t CNetMedia::setDisplayCB(MediaCallBackFn pfn, void *pUser)
{
    return installCallBack(kCbDisplay, false, "SetDrawMediaDataCB", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetDrawCallBack, PLAYER_DisplayCB, this));
}

int32_t CNetMedia::setParseVoiceDataCB(MediaCallBackFn pfn, uint32_t udwFlag, void *pUser)
{
    return installCallBack(kCbParseVoice, false, "SetParseVoiceDataCB", pfn, pUser,
                           KV_REGISTER(REZuvaze_SetParseVoiceCallBack, PLAYER_ParseVoiceDataCB, udwFlag, this));
}

int32_t CNetMedia::SetPlayIvaDataCB(MediaCallBackFn pfn, void *pUser)
{
    return installCallBack(kCbIva, false, nullptr, pfn, pUser,
                           KV_REGISTER(REZuvaze_SetIvaDataCallBack, PLAYER_IVADataCB, this));
}

#undef KV_REGISTER

int32_t CNetMedia::setVideoCallbackMode(uint32_t udwMode)
{
    if (REZuvaze_SetVideoCallBackMode(m_dwPlayerPort.load(), udwMode) != 1) {
        return playerFailure(KORVAL_FILE, __LINE__, __func__,
                             "Set video call back mode fail,retcode : %d, REZuvaze port : %d, playHandle : %p");
    }
    return 0;
}

// ---------------------------------------------------------------- bridges

uint32_t convertPlayerFrameType(uint32_t udwPlayerType)
{
    switch (udwPlayerType) {
    case 0:
    case 1:
    case 3:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return udwPlayerType;
    }
}

namespace {

// The session's current pair of a kind; no function: nothing to call.
bool userOf(void *pUser, MediaCallBackKind eKind, CNetMedia *&pMedia, MediaCallBackPair::View &view)
{
    pMedia = static_cast<CNetMedia *>(pUser);
    if (pMedia == nullptr) {
        return false;
    }
    view = pMedia->callBack(eKind);
    return view.pfn != nullptr;
}

template <typename Fn>
Fn as(MediaCallBackFn pfn)
{
    return reinterpret_cast<Fn>(pfn);
}

}  // namespace

void PLAYER_PlayDataCB(int32_t, uint32_t udwDataType, const uint8_t *pBuffer, uint32_t udwSize, void *pUser, uint32_t)
{
    CNetMedia *pMedia = nullptr;
    MediaCallBackPair::View view;
    if (userOf(pUser, kCbPlayData, pMedia, view)) {
        as<KORVAL_PlayDataCallBack_PF>(view.pfn)(pMedia, udwDataType, pBuffer, udwSize, view.pUser);
    }
}

void PLAYER_ParseVideoDataCB(int32_t, const REZuvaze_ParseVideoInfo *pInfo, void *pUser, uint32_t)
{
    CNetMedia *pMedia = nullptr;
    MediaCallBackPair::View view;
    if (pInfo == nullptr || !userOf(pUser, kCbParseVideo, pMedia, view)) {
        return;
    }
    ParseVideoData stData;
    stData.pBuffer = pInfo->pBuffer;
    stData.udwBufSize = pInfo->udwBufSize;
    stData.udwFrameType = pInfo->udwFrameType;
    stData.udwEncodeType = convertPlayerFrameType(pInfo->udwEncodeType);
    stData.udwWidth = pInfo->udwWidth;
    stData.udwHeight = pInfo->udwHeight;
    stData.udwFrameRate = pInfo->udwFrameRate;
    stData.udwTimeStamp = pInfo->udwTimeStamp;
    stData.udwFrameNum = pInfo->udwFrameNum;
    stData.udwReserved = 0;
    as<KORVAL_ParseVideoDataCallBack_PF>(view.pfn)(pMedia, &stData, view.pUser);
}

void PLAYER_DecodeVideoDataCB(int32_t, const REZuvaze_DecodeVideoInfo *pInfo, void *pUser, uint32_t)
{
    CNetMedia *pMedia = static_cast<CNetMedia *>(pUser);
    if (pMedia == nullptr || pInfo == nullptr) {
        return;
    }
    const MediaCallBackPair::View view = pMedia->callBack(kCbDecodeVideo);
    if (view.pfn != nullptr) {
        DecodeVideoData stData;
        stData.pY = pInfo->pY;
        stData.pU = pInfo->pU;
        stData.pV = pInfo->pV;
        stData.udwStrideY = pInfo->udwStrideY;
        stData.udwStrideU = pInfo->udwStrideU;
        stData.udwStrideV = pInfo->udwStrideV;
        stData.udwWidth = pInfo->udwWidth;
        stData.udwHeight = pInfo->udwHeight;
        stData.udwPixelFormat = pInfo->udwPixelFormat;
        stData.udwTimeStamp = pInfo->udwTimeStamp;
        stData.audwReserved[0] = 0;
        stData.audwReserved[1] = 0;
        stData.udwFrameNum = pInfo->udwFrameNum;
        stData.udwFrameRate = pInfo->udwFrameRate;
        as<KORVAL_DecodeVideoDataCallBack_PF>(view.pfn)(pMedia, &stData, view.pUser);
    }
    if (view.pfnV30 != nullptr) {
        DecodeVideoDataV30 stData = {};
        stData.pY = pInfo->pY;
        stData.pU = pInfo->pU;
        stData.pV = pInfo->pV;
        stData.udwStrideY = pInfo->udwStrideY;
        stData.udwStrideU = pInfo->udwStrideU;
        stData.udwStrideV = pInfo->udwStrideV;
        stData.udwWidth = pInfo->udwWidth;
        stData.udwHeight = pInfo->udwHeight;
        stData.udwPixelFormat = pInfo->udwPixelFormat;
        stData.udwTimeStamp = pInfo->udwTimeStamp;
        stData.udwEncodeType = pInfo->udwEncodeType;
        stData.udwFrameNum = pInfo->udwFrameNum;
        stData.udwFrameRate = pInfo->udwFrameRate;
        stData.udwTimeStampHigh = pInfo->udwTimeStampHigh;
        stData.udwKeyFrame = pInfo->udwKeyFrame;
        stData.audwReserved1[0] = pInfo->udwReserved1;
        stData.audwReserved1[1] = pInfo->udwReserved2;
        as<KORVAL_DecodeVideoDataCallBack_V30_PF>(view.pfnV30)(pMedia, &stData, view.pUser);
    }
}

void PLAYER_ParseAudioDataCB(int32_t, const REZuvaze_ParseAudioInfo *pInfo, void *pUser, uint32_t)
{
    CNetMedia *pMedia = nullptr;
    MediaCallBackPair::View view;
    if (pInfo == nullptr || !userOf(pUser, kCbParseAudio, pMedia, view)) {
        return;
    }
    ParseAudioData stData;
    stData.pBuffer = pInfo->pBuffer;
    stData.udwBufSize = pInfo->udwBufSize;
    stData.udwEncodeType = pInfo->udwEncodeType;
    stData.udwSampleRate = pInfo->udwSampleRate;
    stData.udwChannels = pInfo->udwChannels;
    stData.udwTimeStamp = pInfo->udwTimeStamp;
    stData.audwReserved[0] = 0;
    stData.audwReserved[1] = 0;
    as<KORVAL_ParseAudioDataCallBack_PF>(view.pfn)(pMedia, &stData, view.pUser);
}

void PLAYER_DecodeAudioDataCB(int32_t, const REZuvaze_DecodeAudioInfo *pInfo, void *pUser, uint32_t)
{
    CNetMedia *pMedia = nullptr;
    MediaCallBackPair::View view;
    if (pInfo == nullptr || !userOf(pUser, kCbDecodeAudio, pMedia, view)) {
        return;
    }
    DecodeAudioData stData;
    stData.pBuffer = pInfo->pBuffer;
    stData.udwBufSize = pInfo->udwBufSize;
    stData.udwSampleRate = pInfo->udwSampleRate;
    as<KORVAL_DecodeAudioDataCallBack_PF>(view.pfn)(pMedia, &stData, view.pUser);
}

void PLAYER_DisplayCB(int32_t, uint32_t udwTimeStamp, void *pUser, uint32_t)
{
    CNetMedia *pMedia = nullptr;
    MediaCallBackPair::View view;
    if (userOf(pUser, kCbDisplay, pMedia, view)) {
        as<KORVAL_DisplayCallBack_PF>(view.pfn)(pMedia, udwTimeStamp, view.pUser);
    }
}

void PLAYER_ParseVoiceDataCB(int32_t, const REZuvaze_ParseVoiceInfo *pInfo, void *pUser, uint32_t udwReserved)
{
    CNetMedia *pMedia = nullptr;
    MediaCallBackPair::View view;
    if (pInfo == nullptr || !userOf(pUser, kCbParseVoice, pMedia, view)) {
        return;
    }
    ParseVoiceData stData;
    stData.pBuffer = pInfo->pBuffer;
    stData.udwBufSize = pInfo->udwBufSize;
    stData.udwEncodeType = pInfo->udwEncodeType;
    as<KORVAL_ParseVoiceDataCallBack_PF>(view.pfn)(pMedia, &stData, view.pUser, udwReserved);
}

void PLAYER_IVADataCB(int32_t, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, void *pUser,
                      uint32_t udwReserved)
{
    if (pUser == nullptr) {
        KLOG_WAR("pUserParam is NULL");
        return;
    }
    CNetMedia *pMedia = nullptr;
    MediaCallBackPair::View view;
    if (userOf(pUser, kCbIva, pMedia, view)) {
        as<KORVAL_IVADataCallBack_PF>(view.pfn)(pMedia, a, b, c, d, e, f, view.pUser, udwReserved);
    }
}

}  // namespace ns_Velkit
