// The player's local files, sound, microphone, voice service and feature
// switches.
#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <string>

#include "platform/player/player_port.h"
#include "platform/player/rezuvaze.h"

using kv_player::PlayerPort;
using kv_player::PortSwitches;
using namespace kv_player;

namespace {

constexpr uint32_t kOk = REZUVAZE_OK;

// Process-wide switches and the stream key.
struct GlobalSwitches {
    std::mutex mutex;
    uint32_t udwIvaShow = 0;
    uint32_t udwGpuDecode = 0;
    uint32_t udwDrawLanguage = 0;
    bool bHaveKey = false;
    uint8_t abRsaKey[kRezuvazeRsaKeySize] = {};
    std::string strCachePath;
    uint32_t udwCacheSize = 0;
};

GlobalSwitches &globals()
{
    static GlobalSwitches s_globals;
    return s_globals;
}

// Writes one port's switches under its lock.
template <typename Write>
int32_t setSwitch(int32_t dwPort, Write &&write)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        std::lock_guard<std::mutex> lock(port.m_switchMutex);
        write(port.m_switches);
        return kOk;
    });
}

template <typename Write>
int32_t setGlobal(Write &&write)
{
    GlobalSwitches &g = globals();
    std::lock_guard<std::mutex> lock(g.mutex);
    write(g);
    return ok();
}

template <typename Op>
int32_t onAudio(int32_t dwPort, Op &&op)
{
    return onPort(dwPort, [&](PlayerPort &port) { return op(port.m_audio); });
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- local files

int32_t REZuvaze_OpenFile(int32_t dwPort, const char *pszFile)
{
    if (pszFile == nullptr || pszFile[0] == '\0') {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) { return port.openFile(pszFile); });
}

int32_t REZuvaze_CloseFile(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) { return port.closeFile(); });
}

int32_t REZuvaze_GetFileTotalTime(int32_t dwPort, uint32_t *pudwTime)
{
    if (pudwTime == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) { return port.fileSeconds(pudwTime); });
}

// ---------------------------------------------------------------- sound and microphone

int32_t REZuvaze_OpenSound(int32_t dwPort)
{
    return onAudio(dwPort, [](PortAudio &a) { return a.openSound(); });
}

int32_t REZuvaze_CloseSound(int32_t dwPort)
{
    return onAudio(dwPort, [](PortAudio &a) { return a.closeSound(); });
}

int32_t REZuvaze_SetSoundVolume(int32_t dwPort, uint32_t udwVolume)
{
    return onAudio(dwPort, [&](PortAudio &a) { return a.setSoundVolume(udwVolume); });
}

int32_t REZuvaze_GetSoundVolume(int32_t dwPort, uint32_t *pudwVolume)
{
    if (pudwVolume == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onAudio(dwPort, [&](PortAudio &a) { return a.soundVolume(pudwVolume); });
}

int32_t REZuvaze_SetMute(int32_t dwPort, uint32_t bMute)
{
    return onAudio(dwPort, [&](PortAudio &a) { return a.setMute(bMute); });
}

int32_t REZuvaze_GetMute(int32_t dwPort, uint32_t *pbMute)
{
    if (pbMute == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onAudio(dwPort, [&](PortAudio &a) { return a.mute(pbMute); });
}

int32_t REZuvaze_MicSwitch(int32_t dwPort, uint32_t bOff)
{
    return onAudio(dwPort, [&](PortAudio &a) { return a.micSwitch(bOff); });
}

int32_t REZuvaze_SetMicVolume(int32_t dwPort, uint32_t udwVolume)
{
    return onAudio(dwPort, [&](PortAudio &a) { return a.setMicVolume(udwVolume); });
}

int32_t REZuvaze_GetMicVolume(int32_t dwPort, uint32_t *pudwVolume)
{
    if (pudwVolume == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onAudio(dwPort, [&](PortAudio &a) { return a.micVolume(pudwVolume); });
}

// ---------------------------------------------------------------- voice service

int32_t REZuvaze_SetVoiceEncodeType(int32_t dwPort, uint32_t a, uint32_t b, uint32_t c)
{
    return onAudio(dwPort, [&](PortAudio &audio) { return audio.setVoiceEncodeType(a, b, c); });
}

// What the device sends comes in as the port's input stream (the relay's
// blocks); what the port sends leaves on udwSendSocket.
int32_t REZuvaze_OpenVoiceService(int32_t dwPort, uint32_t udwMode, uint32_t udwSendSocket, uint32_t, uint16_t,
                                  const char *, uint32_t, uint32_t)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        uint32_t udwRet = port.m_audio.openVoice(udwMode, udwSendSocket);
        if (udwRet != kOk) {
            return udwRet;
        }
        if (port.feed() == PlayerPort::Feed::None) {
            udwRet = port.openFeed(PlayerPort::Feed::Input, 0);
            if (udwRet != kOk) {
                port.m_audio.closeVoice();
            }
        }
        return udwRet;
    });
}

int32_t REZuvaze_CloseVoiceService(int32_t dwPort)
{
    return onPort(dwPort, [](PlayerPort &port) {
        uint32_t udwRet = port.m_audio.closeVoice();
        if (udwRet == kOk && port.feed() == PlayerPort::Feed::Input) {
            port.closeFeed(PlayerPort::Feed::Input);
        }
        return udwRet;
    });
}

int32_t REZuvaze_InputVoiceData(int32_t dwPort, const uint8_t *pData, uint32_t udwLen, const uint32_t adwParam[3])
{
    if (pData == nullptr || udwLen == 0 || adwParam == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onAudio(dwPort, [&](PortAudio &a) { return a.inputVoice(pData, udwLen, adwParam); });
}

int32_t REZuvaze_SetParseVoiceCallBack(int32_t dwPort, REZuvaze_ParseVoiceCallBack pfn, uint32_t bDisplay, void *pUser)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.setCallback(port.m_cbParseVoice, pfn, pUser, bDisplay != 0 ? 1 : 0);
        return kOk;
    });
}

// ---------------------------------------------------------------- switches of a port

int32_t REZuvaze_EnableIVA(int32_t dwPort, uint32_t bEnable)
{
    return setSwitch(dwPort, [&](PortSwitches &s) { s.udwIva = bEnable; });
}

int32_t REZuvaze_SetIVAShowParamEx(int32_t dwPort, uint32_t a, uint32_t b)
{
    return setSwitch(dwPort, [&](PortSwitches &s) {
        s.audwIvaShow[0] = a;
        s.audwIvaShow[1] = b;
    });
}

int32_t REZuvaze_EnableTargetTag(int32_t dwPort, uint32_t a, uint32_t b, uint32_t c)
{
    return setSwitch(dwPort, [&](PortSwitches &s) {
        s.audwTargetTag[0] = a;
        s.audwTargetTag[1] = b;
        s.audwTargetTag[2] = c;
    });
}

int32_t REZuvaze_EnableIVAOsd(int32_t dwPort, uint32_t bEnable)
{
    return setSwitch(dwPort, [&](PortSwitches &s) { s.udwIvaOsd = bEnable; });
}

int32_t REZuvaze_IsFishEyeStream(int32_t dwPort)
{
    findPort(dwPort);
    return 0;  // no stream of this player is a fisheye stream
}

// Only a fisheye stream has a circle to report.
int32_t REZuvaze_GetFishEyeParam(int32_t dwPort, uint16_t ausCenter[2], uint32_t *pudwRadius, void *)
{
    if (ausCenter == nullptr || pudwRadius == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [](PlayerPort &) { return static_cast<uint32_t>(REZUVAZE_ERR_STATE); });
}

int32_t REZuvaze_SetPtzDisplayMode(int32_t dwPort, uint32_t udwMode)
{
    return setSwitch(dwPort, [&](PortSwitches &s) { s.udwPtzDisplayMode = udwMode; });
}

int32_t REZuvaze_SetFishEyePtzAndFixMode(int32_t dwPort, uint32_t udwPtzMode, uint32_t udwInstallMode)
{
    return setSwitch(dwPort, [&](PortSwitches &s) {
        s.udwPtzMode = udwPtzMode;
        s.udwInstallMode = udwInstallMode;
    });
}

int32_t REZuvaze_GetFishEyePtzAndFixMode(int32_t dwPort, uint32_t *pudwPtzMode, uint32_t *pudwInstallMode)
{
    if (pudwPtzMode == nullptr || pudwInstallMode == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onPort(dwPort, [&](PlayerPort &port) {
        std::lock_guard<std::mutex> lock(port.m_switchMutex);
        *pudwPtzMode = port.m_switches.udwPtzMode;
        *pudwInstallMode = port.m_switches.udwInstallMode;
        return kOk;
    });
}

int32_t REZuvaze_FishEyeMouse(int32_t dwPort, uint32_t udwOperation, uint32_t udwParam, uint32_t udwExtra,
                              uint32_t udwPoint)
{
    if (udwOperation > 3) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return setSwitch(dwPort, [&](PortSwitches &s) {
        s.audwMouse[0] = udwOperation;
        s.audwMouse[1] = udwParam;
        s.audwMouse[2] = udwExtra;
        s.audwMouse[3] = udwPoint;
    });
}

int32_t REZuvaze_EnableGpuDraw(int32_t dwPort, uint32_t bEnable)
{
    return setSwitch(dwPort, [&](PortSwitches &s) { s.udwGpuDraw = bEnable; });
}

int32_t REZuvaze_SetRecordSize(int32_t dwPort, uint32_t udwFileSize)
{
    return setSwitch(dwPort, [&](PortSwitches &s) { s.udwRecordSize = udwFileSize; });
}

int32_t REZuvaze_EnablePos(int32_t dwPort, uint32_t bEnable)
{
    return setSwitch(dwPort, [&](PortSwitches &s) { s.udwPos = bEnable; });
}

int32_t REZuvaze_SetPosCfg(int32_t dwPort, const uint32_t adwCfg[8])
{
    if (adwCfg == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return setSwitch(dwPort, [&](PortSwitches &s) { memcpy(s.audwPosCfg, adwCfg, sizeof(s.audwPosCfg)); });
}

int32_t REZuvaze_SetTempeType(int32_t dwPort, uint32_t udwType, uint32_t a, uint32_t b)
{
    return setSwitch(dwPort, [&](PortSwitches &s) {
        s.audwTempe[0] = udwType;
        s.audwTempe[1] = a;
        s.audwTempe[2] = b;
    });
}

int32_t REZuvaze_SetThermalParam(int32_t dwPort, const uint32_t adwParam[5], uint32_t a, uint32_t b)
{
    if (adwParam == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return setSwitch(dwPort, [&](PortSwitches &s) {
        memcpy(s.audwThermal, adwParam, 5 * sizeof(uint32_t));
        s.audwThermal[5] = a;
        s.audwThermal[6] = b;
    });
}

int32_t REZuvaze_SetPicQuality(int32_t dwPort, uint32_t udwQuality)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.view().setQuality(udwQuality);
        return kOk;
    });
}

int32_t REZuvaze_SetPacketCacheFrameNum(int32_t dwPort, uint32_t udwFrameNum)
{
    return setSwitch(dwPort, [&](PortSwitches &s) { s.udwCacheFrames = udwFrameNum; });
}

// ---------------------------------------------------------------- process-wide

int32_t REZuvaze_SetIVAShowParam(uint32_t a)
{
    return setGlobal([&](GlobalSwitches &g) { g.udwIvaShow = a; });
}

// Decoding stays on the CPU: the switch is kept, and the state record says
// that no GPU decoder is in use.
int32_t REZuvaze_EnableGpuDecode(uint32_t bEnable)
{
    return setGlobal([&](GlobalSwitches &g) { g.udwGpuDecode = bEnable; });
}

int32_t REZuvaze_EnableGpuDecodeEx(uint32_t bEnable, uint32_t adwState[8])
{
    if (adwState == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return setGlobal([&](GlobalSwitches &g) {
        g.udwGpuDecode = bEnable;
        memset(adwState, 0, 8 * sizeof(uint32_t));
        adwState[0] = bEnable;
    });
}

int32_t REZuvaze_GetMemInfo(uint32_t *pudwNum, void *pRecords)
{
    if (pudwNum == nullptr || (pRecords == nullptr && *pudwNum > 0)) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    uint32_t udwFilled = 0;
    uint32_t *pOut = static_cast<uint32_t *>(pRecords);
    for (const std::shared_ptr<PlayerPort> &pPort : allPorts()) {
        if (udwFilled == *pudwNum) {
            break;
        }
        uint32_t *pRec = pOut + 4 * udwFilled++;
        pRec[0] = REZUVAZE_MEM_PORT;
        pRec[1] = static_cast<uint32_t>(pPort->m_dwPort);
        pRec[2] = pPort->queuedBytes();
        pRec[3] = pPort->packetBuffer();
    }
    *pudwNum = udwFilled;
    return ok();
}

// The key is kept for the application to read back; encrypted streams are
// not decoded by this player.
int32_t REZuvaze_SetRsaKey(const void *pKey)
{
    if (pKey == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return setGlobal([&](GlobalSwitches &g) {
        memcpy(g.abRsaKey, pKey, sizeof(g.abRsaKey));
        g.bHaveKey = true;
    });
}

int32_t REZuvaze_GetRsaKey(void *pKey)
{
    if (pKey == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    GlobalSwitches &g = globals();
    std::lock_guard<std::mutex> lock(g.mutex);
    if (!g.bHaveKey) {
        return fail(REZUVAZE_ERR_STATE);
    }
    memcpy(pKey, g.abRsaKey, sizeof(g.abRsaKey));
    return ok();
}

int32_t REZuvaze_SetDrawLanguage(uint32_t udwLanguage)
{
    return setGlobal([&](GlobalSwitches &g) { g.udwDrawLanguage = udwLanguage; });
}

// The cache lives in an existing directory the application names.
int32_t REZuvaze_SetCloudCachePath(const char *pszPath)
{
    struct stat st {};
    if (pszPath == nullptr || pszPath[0] == '\0') {
        return fail(REZUVAZE_ERR_PARAM);
    }
    if (stat(pszPath, &st) != 0 || !S_ISDIR(st.st_mode)) {
        return fail(REZUVAZE_ERR_OPEN_FILE);
    }
    return setGlobal([&](GlobalSwitches &g) { g.strCachePath = pszPath; });
}

int32_t REZuvaze_SetCloudCacheSize(uint32_t udwSize)
{
    return setGlobal([&](GlobalSwitches &g) { g.udwCacheSize = udwSize; });
}

// Nothing of the cache outlives this call; the player keeps no files of its
// own in the directory, so none are removed.
int32_t REZuvaze_CleanCloudCache()
{
    return setGlobal([](GlobalSwitches &g) {
        g.strCachePath.clear();
        g.udwCacheSize = 0;
    });
}

}  // extern "C"
