// The player's feature switches, per session port and process-wide, and
// the cloud media cache.
#include <cstring>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "platform/player/rezuvaze.h"
#include "platform/relay/zoma_rm.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kAllocRecordRoom = 42;
constexpr uint32_t kMemTableMax = 32;

struct AllocRecord {
    uint32_t udwType;
    uint32_t audwWords[3];
};
static_assert(sizeof(AllocRecord) == 16, "allocation record");

// A refused process-wide call: the player's error, logged by the caller.
uint32_t playerError()
{
    return REZuvaze_GetLastError();
}

// A refusal of a switch whose failures answer dwOther: a switch the player
// does not offer answers the player's "not supported" all the same, so that
// the caller can tell it from a switch that failed.
int32_t refusedOr(int32_t dwOther)
{
    const uint32_t udwErr = playerError();
    return udwErr == REZUVAZE_ERR_NOT_SUPPORT ? static_cast<int32_t>(mapPlayerError(udwErr)) : dwOther;
}

}  // namespace

#define KV_PLAYER_CALL(call, text) \
    ((call) == 1 ? 0 : playerFailure(KORVAL_FILE, __LINE__, __func__, text))

// ---------------------------------------------------------------- per port

int32_t CNetMedia::setIVAEnable(uint32_t bEnable)
{
    const int32_t dwPort = m_dwPlayerPort.load();
    int32_t dwRet = KV_PLAYER_CALL(REZuvaze_EnableIVA(dwPort, bEnable),
                                   "Set IVA enable fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    if (dwRet == 0) {
        KLOG_INF("Set IVA enable succeed, REZuvaze port : %d, playHandle : %p", static_cast<int>(dwPort),
                 static_cast<void *>(this));
    }
    return dwRet;
}

int32_t CNetMedia::setIVAShowParamEx(uint32_t udwShowParam, uint32_t udwExtParam)
{
    if (REZuvaze_SetIVAShowParamEx(m_dwPlayerPort.load(), udwShowParam, udwExtParam) != 1) {
        KLOG_ERR("Set IVA show param fail, showparam : %d", static_cast<int>(udwShowParam));
        return refusedOr(-1);
    }
    return 0;
}

int32_t CNetMedia::enabledTargetTag(const uint32_t adwTag[3])
{
    if (REZuvaze_EnableTargetTag(m_dwPlayerPort.load(), adwTag[0], adwTag[1], adwTag[2]) != 1) {
        KLOG_ERR("enabled target tag fail.");
        return refusedOr(-1);
    }
    return 0;
}

int32_t CNetMedia::enabledIVAOsd(uint32_t bEnable)
{
    if (REZuvaze_EnableIVAOsd(m_dwPlayerPort.load(), bEnable) != 1) {
        KLOG_ERR("enabled IVA osd fail.");
        return refusedOr(-1);
    }
    return 0;
}

int32_t CNetMedia::isFishEyeStream(uint32_t *pbFishEye)
{
    *pbFishEye = static_cast<uint32_t>(REZuvaze_IsFishEyeStream(m_dwPlayerPort.load()));
    return 0;
}

int32_t CNetMedia::getFishEyeParam(uint32_t *pudwX, uint32_t *pudwY, uint32_t *pudwRadius, void *pExt)
{
    uint16_t ausCenter[2] = {};
    int32_t dwRet = KV_PLAYER_CALL(REZuvaze_GetFishEyeParam(m_dwPlayerPort.load(), ausCenter, pudwRadius, pExt),
                                   "Get fish eye param fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
    if (dwRet == 0) {
        *pudwX = ausCenter[0];
        *pudwY = ausCenter[1];
    }
    return dwRet;
}

int32_t CNetMedia::setPtzDisplayMode(uint32_t udwMode)
{
    return KV_PLAYER_CALL(REZuvaze_SetPtzDisplayMode(m_dwPlayerPort.load(), udwMode),
                          "Set ptz display mode fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::setPtzAndFixMode(uint32_t udwPtzMode, uint32_t udwInstallMode)
{
    return KV_PLAYER_CALL(
        REZuvaze_SetFishEyePtzAndFixMode(m_dwPlayerPort.load(), udwPtzMode, udwInstallMode),
        "Set fish eye ptz and fix mode fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::getPtzAndFixMode(uint32_t *pudwPtzMode, uint32_t *pudwInstallMode)
{
    return KV_PLAYER_CALL(
        REZuvaze_GetFishEyePtzAndFixMode(m_dwPlayerPort.load(), pudwPtzMode, pudwInstallMode),
        "Get fish eye ptz and fix mode fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::setMouseMoveMode(uint32_t udwMode, uint32_t udwParam, uint16_t usExtra, uint32_t udwX,
                                    uint32_t udwY)
{
    // The player works with 16-bit coordinates: x low, y high.
    const uint32_t udwPoint = (udwX & 0xFFFFu) | ((udwY & 0xFFFFu) << 16);
    const int32_t dwPort = m_dwPlayerPort.load();
    int32_t dwOk = 0;
    if (udwMode <= 2) {
        dwOk = REZuvaze_FishEyeMouse(dwPort, udwMode, udwParam, 0, udwPoint);
    } else if (udwMode == 3) {
        dwOk = REZuvaze_FishEyeMouse(dwPort, udwMode, udwParam, usExtra, udwPoint);
    }
    if (dwOk == 1) {
        return 0;
    }
    // An unknown mode reaches no player operation; it answers the player's
    // last error all the same.
    const uint32_t udwErr = udwMode > 3 ? static_cast<uint32_t>(REZUVAZE_ERR_PARAM) : REZuvaze_GetLastError();
    KLOG_ERR("Set mouse move mode fail,retcode : %d,  opreate mode : %d, REZuvaze port : %d, playHandle : %p",
             static_cast<int>(udwErr), static_cast<int>(udwMode), static_cast<int>(dwPort),
             static_cast<void *>(this));
    return static_cast<int32_t>(mapPlayerError(udwErr));
}

int32_t CNetMedia::enableGpuDraw(uint32_t bEnable)
{
    return KV_PLAYER_CALL(REZuvaze_EnableGpuDraw(m_dwPlayerPort.load(), bEnable),
                          "Set gpu draw enable fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

// The decode queue is the player's own; there is nothing to hand it.
int32_t CNetMedia::setDecodeQueueBufferNum(uint32_t)
{
    return -1;
}

int32_t CNetMedia::getStatusByType(uint32_t udwType, uint32_t *pudwStatus)
{
    uint32_t adwRequest[2] = {udwType, 0};
    int32_t dwRet = ZOMA_RM_IsSupport(streamSessionNo(), adwRequest);
    if (dwRet != 0) {
        return static_cast<int32_t>(mapRelayError(static_cast<uint32_t>(dwRet)));
    }
    *pudwStatus = adwRequest[1];
    return 0;
}

int32_t CNetMedia::setRecordSize(uint32_t udwFileSize)
{
    return KV_PLAYER_CALL(REZuvaze_SetRecordSize(m_dwPlayerPort.load(), udwFileSize),
                          "set Record Size fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::enabledPos(uint32_t bEnable)
{
    return KV_PLAYER_CALL(REZuvaze_EnablePos(m_dwPlayerPort.load(), bEnable),
                          "Enabled POS failed, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::setPosCfgInfo(const uint32_t adwCfg[7])
{
    uint32_t adwCopy[8] = {};
    memcpy(adwCopy, adwCfg, 7 * sizeof(uint32_t));
    return KV_PLAYER_CALL(REZuvaze_SetPosCfg(m_dwPlayerPort.load(), adwCopy),
                          "Set pos cfg failed, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::SetTempeType(uint32_t udwType)
{
    if (REZuvaze_SetTempeType(m_dwPlayerPort.load(), udwType, 0, 0) != 1) {
        KLOG_ERR("SetTempeType fail.");
        return refusedOr(-1);
    }
    return 0;
}

int32_t CNetMedia::setPicQuality(uint32_t udwQuality)
{
    return KV_PLAYER_CALL(REZuvaze_SetPicQuality(m_dwPlayerPort.load(), udwQuality),
                          "Set Pic Quality fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::SetPacketCacheFrameNum(uint32_t udwFrameNum)
{
    return KV_PLAYER_CALL(
        REZuvaze_SetPacketCacheFrameNum(m_dwPlayerPort.load(), udwFrameNum),
        "Set packet cache frame number failed, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

int32_t CNetMedia::setThermalParam(const uint32_t adwParam[5])
{
    return KV_PLAYER_CALL(REZuvaze_SetThermalParam(m_dwPlayerPort.load(), adwParam, 0, 0),
                          "setThermalParam fail, retcode : %d, REZuvaze port : %d, playHandle : %p");
}

#undef KV_PLAYER_CALL

// ---------------------------------------------------------------- process-wide

int32_t CNetMedia::setIVAShowParam(uint32_t udwShowParam)
{
    if (REZuvaze_SetIVAShowParam(udwShowParam) != 1) {
        KLOG_ERR("Set IVA show param fail, showparam : %d", static_cast<int>(udwShowParam));
        return refusedOr(-1);
    }
    return 0;
}

int32_t CNetMedia::enabledGPUDecode(uint32_t bEnable)
{
    if (REZuvaze_EnableGpuDecode(bEnable) != 1) {
        KLOG_ERR("Enabled GPU failed");
        return refusedOr(-1);
    }
    KLOG_INF("Enabled GPU succeed");
    return 0;
}

int32_t CNetMedia::enabledGPUDecodeEx(uint32_t bEnable, uint32_t adwState[8])
{
    uint32_t adwCopy[8];
    memcpy(adwCopy, adwState, sizeof(adwCopy));
    if (REZuvaze_EnableGpuDecodeEx(bEnable, adwCopy) != 1) {
        KLOG_ERR("Enabled GPU EX failed");
        return refusedOr(-1);
    }
    memcpy(adwState, adwCopy, sizeof(adwCopy));
    KLOG_INF("Enabled GPU EX succeed");
    return 0;
}

int32_t CNetMedia::getTotalVirtualSize(uint32_t udwSystemType, uint32_t *pudwNum, uint32_t (*adwEntries)[3])
{
    AllocRecord astRecords[kAllocRecordRoom] = {};
    uint32_t udwMallocNum = kAllocRecordRoom;
    if (REZuvaze_GetMemInfo(&udwMallocNum, astRecords) != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("Get Total Virtual Size fail, retcode : %d, udwMallocNum : %u, stMallocInfo : %p",
                 static_cast<int>(udwErr), udwMallocNum, static_cast<void *>(astRecords));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    // Never more than the room the player was given.
    if (udwMallocNum > kAllocRecordRoom) {
        udwMallocNum = kAllocRecordRoom;
    }
    uint32_t udwStored = 0;
    for (uint32_t i = 0; i < udwMallocNum; ++i) {
        if (astRecords[i].udwType != udwSystemType) {
            continue;
        }
        if (udwStored == kMemTableMax) {
            uint32_t udwMatching = 0;
            for (uint32_t j = 0; j < udwMallocNum; ++j) {
                udwMatching += astRecords[j].udwType == udwSystemType ? 1 : 0;
            }
            KLOG_ERR("Get Total Virtual Size failed Total Virtual Size > MAXSIZE, Size : %u, MAXSIZE : %u",
                     udwMatching, kMemTableMax);
            return -1;
        }
        memcpy(adwEntries[udwStored++], astRecords[i].audwWords, sizeof(astRecords[i].audwWords));
    }
    *pudwNum = udwStored;
    if (udwStored == 0) {
        KLOG_ERR("Get Total Virtual Size failed , Malloc Num : %u", udwMallocNum);
        return -1;
    }
    KLOG_INF("Get Total Virtual Size succeed, Malloc Num : %u", udwMallocNum);
    return 0;
}

int32_t CNetMedia::setRsaKey(const void *pKey)
{
    uint8_t abFirst[kRezuvazeRsaKeySize];
    uint8_t abSecond[kRezuvazeRsaKeySize];
    memcpy(abFirst, pKey, sizeof(abFirst));
    memcpy(abSecond, pKey, sizeof(abSecond));
    int32_t dwRet = REZuvaze_SetRsaKey(abFirst);
    if (dwRet != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("REZuvaze_SetRsaKey. Set rsa key fail, LastError : %d", static_cast<int>(dwRet));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    dwRet = ZOMA_RM_SetRsaKey(abSecond);
    if (dwRet != 1) {
        // The relay has no last error of its own: the player's is taken.
        uint32_t udwErr = playerError();
        KLOG_ERR("ZOMA_RM_SetRsaKey. Set rsa key fail, LastError : %d", static_cast<int>(dwRet));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    return 0;
}

int32_t CNetMedia::getRsaKey(void *pKey)
{
    uint8_t abLocal[kRezuvazeRsaKeySize];
    memcpy(abLocal, pKey, sizeof(abLocal));
    int32_t dwRet = REZuvaze_GetRsaKey(abLocal);
    if (dwRet != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("REZuvaze_GetRsaKey. Get rsa key fail, LastError : %d", static_cast<int>(dwRet));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    memcpy(pKey, abLocal, sizeof(abLocal));
    return 0;
}

int32_t CNetMedia::correctFacePic(const char *pszFile, const char *pszFace, void *lpPlayHandle)
{
    if (REZuvaze_CorrectFacePic(pszFile, pszFace, lpPlayHandle) != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("correct face  fialed, retcode : %d", static_cast<int>(udwErr));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    return 0;
}

int32_t CNetMedia::setDrawLanguage(uint32_t udwLanguage)
{
    if (REZuvaze_SetDrawLanguage(udwLanguage) != 1) {
        return static_cast<int32_t>(mapPlayerError(playerError()));
    }
    return 0;
}

int32_t CNetMedia::fileRemuxing(const char *pszInput, const char *pszOutput)
{
    if (REZuvaze_FileRemuxing(pszInput, pszOutput) != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("fileRemuxing failed, retcode : %d", static_cast<int>(udwErr));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    return 0;
}

int32_t CNetMedia::setCloudMediaCache(const char *pszPath, uint32_t udwSize)
{
    if (REZuvaze_SetCloudCachePath(pszPath) != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("Set cloud cache path fail, retcode : %d, path : %s", static_cast<int>(udwErr), pszPath);
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    if (REZuvaze_SetCloudCacheSize(udwSize) != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("Set cloud cache size fail, retcode : %d, size : %u", static_cast<int>(udwErr), udwSize);
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    return 0;
}

int32_t CNetMedia::CleanCloudMediaCache()
{
    if (REZuvaze_CleanCloudCache() != 1) {
        uint32_t udwErr = playerError();
        KLOG_ERR("Clean cloud cache fail, retcode : %d", static_cast<int>(udwErr));
        return static_cast<int32_t>(mapPlayerError(udwErr));
    }
    return 0;
}

}  // namespace ns_Velkit
