// The player's local files, sound, microphone, voice service and feature
// switches.
#include <cstring>
#include <mutex>
#include <string>

#include "platform/player/player_port.h"
#include "platform/player/rezuvaze.h"

using kv_player::PlayerPort;
using namespace kv_player;

namespace {

// The success code as uint32_t, the type udwRet has below. A lambda that returns kOk therefore
// hands onPort the same result type as one that returns udwRet, instead of whatever type
// REZUVAZE_OK itself has.
constexpr uint32_t kOk = REZUVAZE_OK;

// Narrows onPort to the port's m_audio, so that the sound, microphone and voice calls need no
// PlayerPort of their own. op is captured by reference, as are the arguments in the callers'
// lambdas, so it must run before this call returns and must not be stored for later.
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
    // Tested before the port is looked up, so an empty path answers REZUVAZE_ERR_PARAM even when
    // dwPort names no port. The other pointer checks of these calls keep the same order.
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
    // The pointer is refused here because fileSeconds() gets it unchanged and is the one to write
    // through it.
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

// The volume goes on as given: no range is tested at this level, so the limits, and the answer to
// a value beyond them, are up to setSoundVolume(). SetMicVolume works the same way.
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
    // The lambda's parameter is called audio here, not a as in the calls above, because a is
    // already the first of the three values it passes on.
    return onAudio(dwPort, [&](PortAudio &audio) { return audio.setVoiceEncodeType(a, b, c); });
}

int32_t REZuvaze_SetVoicePayloadType(int32_t dwPort, uint32_t udwPayloadType)
{
    return onAudio(dwPort, [&](PortAudio &audio) { return audio.setVoicePayloadType(udwPayloadType); });
}

// What the device sends comes in as the port's input stream (the relay's
// blocks); what the port sends leaves on udwSendSocket.
int32_t REZuvaze_OpenVoiceService(int32_t dwPort, uint32_t udwMode, uint32_t udwSendSocket, uint32_t, uint16_t,
                                  const char *, uint32_t, uint32_t)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        // The voice side opens first. If that fails, the port's feed has not been touched and
        // there is nothing to undo.
        uint32_t udwRet = port.m_audio.openVoice(udwMode, udwSendSocket);
        if (udwRet != kOk) {
            return udwRet;
        }
        // A port that already has a feed keeps it, whatever its kind. An input feed is opened just
        // for a port that has none, so that the device's voice has a way in.
        if (port.feed() == PlayerPort::Feed::None) {
            udwRet = port.openFeed(PlayerPort::Feed::Input, 0);
            if (udwRet != kOk) {
                // Undoes openVoice(), so that a failed call does not leave a voice service open
                // without a feed. The caller still gets the error of openFeed(), since the result
                // of closeVoice() is not kept.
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
        // The feed is closed after the voice service has closed with success, and then just when
        // it is an input feed. A feed of another kind, which the open call left in place, stays
        // open; after a failed closeVoice() the feed stays as well.
        if (udwRet == kOk && port.feed() == PlayerPort::Feed::Input) {
            port.closeFeed(PlayerPort::Feed::Input);
        }
        return udwRet;
    });
}

int32_t REZuvaze_InputVoiceData(int32_t dwPort, const uint8_t *pData, uint32_t udwLen, const uint32_t adwParam[3])
{
    // adwParam is a plain pointer despite the [3] in its declaration, so it can be null, and the
    // compiler does not enforce its length: the caller must supply three values.
    if (pData == nullptr || udwLen == 0 || adwParam == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    return onAudio(dwPort, [&](PortAudio &a) { return a.inputVoice(pData, udwLen, adwParam); });
}

int32_t REZuvaze_SetParseVoiceCallBack(int32_t dwPort, REZuvaze_ParseVoiceCallBack pfn, uint32_t bDisplay, void *pUser)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        // Any non-zero bDisplay is stored as 1, so 2 and 1 mean the same to the code that reads
        // it. A null pfn is not refused here.
        port.setCallback(port.m_cbParseVoice, pfn, pUser, bDisplay != 0 ? 1 : 0);
        return kOk;
    });
}

// ---------------------------------------------------------------- switches of a port

// This player draws no analysis overlays, target tags, POS or thermal text,
// has no fisheye stream to de-warp or steer, decodes and draws on the CPU
// only (no hardware decoder is used), writes each recording as one file and
// hands packets on without a frame cache of its own. Those switches are not
// offered: they answer REZUVAZE_ERR_NOT_SUPPORT and keep nothing.

int32_t REZuvaze_EnableIVA(int32_t dwPort, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_SetIVAShowParamEx(int32_t dwPort, uint32_t, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_EnableTargetTag(int32_t dwPort, uint32_t, uint32_t, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_EnableIVAOsd(int32_t dwPort, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_IsFishEyeStream(int32_t dwPort)
{
    findPort(dwPort);
    // The answer is 0 whether or not findPort() knows dwPort, so a caller cannot take 0 as proof
    // that the port exists.
    return 0;  // no stream of this player is a fisheye stream
}

// Only a fisheye stream has a circle to report.
int32_t REZuvaze_GetFishEyeParam(int32_t dwPort, uint16_t ausCenter[2], uint32_t *pudwRadius, void *)
{
    if (ausCenter == nullptr || pudwRadius == nullptr) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    // A known port answers REZUVAZE_ERR_STATE and the two outputs stay unwritten, so callers must
    // not read them. The cast gives the lambda the uint32_t result that the other port calls have.
    return onPort(dwPort, [](PlayerPort &) { return static_cast<uint32_t>(REZUVAZE_ERR_STATE); });
}

int32_t REZuvaze_SetPtzDisplayMode(int32_t dwPort, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_SetFishEyePtzAndFixMode(int32_t dwPort, uint32_t, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_GetFishEyePtzAndFixMode(int32_t dwPort, uint32_t *, uint32_t *) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_FishEyeMouse(int32_t dwPort, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return notSupportedOnPort(dwPort);
}

int32_t REZuvaze_EnableGpuDraw(int32_t dwPort, uint32_t) { return notSupportedOnPort(dwPort); }

// Unlike the switches around it, this one answers success and hands its value to the port.
int32_t REZuvaze_SetRecordSize(int32_t dwPort, uint32_t udwFileSize)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.setRecordSize(udwFileSize);
        return kOk;
    });
}

int32_t REZuvaze_EnablePos(int32_t dwPort, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_SetPosCfg(int32_t dwPort, const uint32_t *) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_SetTempeType(int32_t dwPort, uint32_t, uint32_t, uint32_t) { return notSupportedOnPort(dwPort); }

int32_t REZuvaze_SetThermalParam(int32_t dwPort, const uint32_t *, uint32_t, uint32_t)
{
    return notSupportedOnPort(dwPort);
}

int32_t REZuvaze_SetPicQuality(int32_t dwPort, uint32_t udwQuality)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.view().setQuality(udwQuality);
        return kOk;
    });
}

// Also passed to the port and answered with success, not with REZUVAZE_ERR_NOT_SUPPORT. The number
// is not tested here.
int32_t REZuvaze_SetPacketCacheFrameNum(int32_t dwPort, uint32_t udwFrameNum)
{
    return onPort(dwPort, [&](PlayerPort &port) {
        port.setCacheFrames(udwFrameNum);
        return kOk;
    });
}

// ---------------------------------------------------------------- process-wide

// Not offered either, for the same reasons: analysis overlays, GPU decoding,
// overlay languages; the player reads no encrypted streams, so it keeps no
// stream key; it plays no cloud media, so it has no cloud cache.

int32_t REZuvaze_SetIVAShowParam(uint32_t) { return notSupported(); }

int32_t REZuvaze_EnableGpuDecode(uint32_t) { return notSupported(); }

int32_t REZuvaze_EnableGpuDecodeEx(uint32_t, uint32_t *) { return notSupported(); }

// Fills one record of four uint32_t for each port. On entry *pudwNum is the room in records, on
// return the number filled, so pRecords must have space for 16 bytes times the entry value.
int32_t REZuvaze_GetMemInfo(uint32_t *pudwNum, void *pRecords)
{
    // A null pRecords is accepted with a count of 0. The loop then stops before its first write
    // and the answer is 0 records, not the number of ports.
    if (pudwNum == nullptr || (pRecords == nullptr && *pudwNum > 0)) {
        return fail(REZUVAZE_ERR_PARAM);
    }
    uint32_t udwFilled = 0;
    uint32_t *pOut = static_cast<uint32_t *>(pRecords);
    for (const std::shared_ptr<PlayerPort> &pPort : allPorts()) {
        // Tested before each write, so the caller's room is never exceeded. With room for 2 and
        // three ports, two records are filled and the call still succeeds; a full buffer therefore
        // does not prove that the list is complete.
        if (udwFilled == *pudwNum) {
            break;
        }
        // The index is used before it is raised: the first port takes words 0 to 3, the second
        // words 4 to 7.
        uint32_t *pRec = pOut + 4 * udwFilled++;
        pRec[0] = REZUVAZE_MEM_PORT;
        pRec[1] = static_cast<uint32_t>(pPort->m_dwPort);
        pRec[2] = pPort->queuedBytes();
        pRec[3] = pPort->packetBuffer();
    }
    *pudwNum = udwFilled;
    return ok();
}

int32_t REZuvaze_SetRsaKey(const void *) { return notSupported(); }

int32_t REZuvaze_GetRsaKey(void *) { return notSupported(); }

int32_t REZuvaze_SetDrawLanguage(uint32_t) { return notSupported(); }

int32_t REZuvaze_SetCloudCachePath(const char *) { return notSupported(); }

int32_t REZuvaze_SetCloudCacheSize(uint32_t) { return notSupported(); }

int32_t REZuvaze_CleanCloudCache() { return notSupported(); }

}  // extern "C"
