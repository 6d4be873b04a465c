// System area: the device's audio files, a channel's audio output and the
// authentication mode the device asks of ONVIF clients.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr const char *kAudioFileInfoPath = "/OVRA/V1.0/System/AudioFile/Info";
constexpr const char *kAudioOutputPath = "/OVRA/V1.0/Channels/%d/Media/Audio/Output";
constexpr const char *kAuthModePath = "/OVRA/V1.0/Channels/%d/System/OnvifAuthMode";

constexpr OvraField kAudioFile[] = {
    OVRA_U32(AudioFileInfo, udwID, "ID"),
    OVRA_U32(AudioFileInfo, udwStatus, "Status"),
    OVRA_U32(AudioFileInfo, udwInstallType, "InstallType"),
    OVRA_TEXT(AudioFileInfo, szFileName, "FileName"),
};
constexpr OvraField kAudioOutput[] = {
    OVRA_U32(AudioOutputCfg, udwType, "Type"),
    OVRA_U32(AudioOutputCfg, udwGain, "Gain"),
};

struct AuthMode {
    int32_t dwMode;
};
constexpr OvraField kAuthMode[] = {
    OVRA_I32(AuthMode, dwMode, "Mode"),
};

}  // namespace

uint32_t CSystemOVRA::importAudioFile(const char *pszFilePath)
{
    if (pszFilePath == nullptr) {
        KLOG_ERR("Invalid param, pszFilePath : %p", static_cast<const void *>(pszFilePath));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraPostFile(*this, "/OVRA/V1.0/System/AudioFile", pszFilePath, OVRA_HERE);
}

uint32_t CSystemOVRA::deleteAudioFile(uint32_t udwFileID)
{
    OvraPath<512> path("/OVRA/V1.0/System/AudioFile/%u", udwFileID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CSystemOVRA::getAudioFile(uint32_t *pudwFileNum, CAudioFileInfoQryList *pList)
{
    if (pudwFileNum == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pudwNum : %p, pList : %p", static_cast<void *>(pudwFileNum), static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kAudioFileInfoPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pFiles = jsonMember(pData, "FileInfoList");
        if (!cJSON_IsArray(pFiles)) {
            KLOG_ERR("get Audio File fail, url : %s", kAudioFileInfoPath);
            return KORVAL_E_FIND_HANDLE;
        }
        const uint32_t udwCount = std::min(static_cast<uint32_t>(cJSON_GetArraySize(pFiles)), udwNum);
        const cJSON *pItem = pFiles->child;
        for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem != nullptr ? pItem->next : nullptr) {
            AudioFileInfo stInfo;
            std::memset(&stInfo, 0, sizeof(stInfo));
            ovraReadRecord(pItem, kAudioFile, stInfo);
            pList->push(stInfo);
        }
        *pudwFileNum = udwCount;
        return 0u;
    });
}

uint32_t CSystemOVRA::getAudioOutputCfg(uint32_t udwChannelID, AudioOutputCfg *pstCfg)
{
    return ovraGetChannelRecord(*this, kAudioOutputPath, static_cast<int32_t>(udwChannelID), kAudioOutput, pstCfg,
                                OVRA_HERE);
}

uint32_t CSystemOVRA::setAudioOutputCfg(uint32_t udwChannelID, const AudioOutputCfg *pstCfg)
{
    return ovraSendChannelRecord(*this, OvraVerb::Put, kAudioOutputPath, static_cast<int32_t>(udwChannelID),
                                 kAudioOutput, pstCfg, true, 0, OVRA_HERE);
}

uint32_t CSystemOVRA::getAuthModeInfo(uint32_t udwChannelID, uint32_t *pudwMode)
{
    if (pudwMode == nullptr) {
        KLOG_ERR("Invalid param, pdwAuthMode : %p", static_cast<void *>(pudwMode));
        return KORVAL_E_INVALID_PARAM;
    }
    AuthMode stMode{static_cast<int32_t>(*pudwMode)};
    uint32_t udwRet = ovraGetChannelRecord(*this, kAuthModePath, static_cast<int32_t>(udwChannelID), kAuthMode, &stMode,
                                           OVRA_HERE);
    if (udwRet == 0) {
        *pudwMode = static_cast<uint32_t>(stMode.dwMode);
    }
    return udwRet;
}

uint32_t CSystemOVRA::setAuthModeInfo(uint32_t udwChannelID, uint32_t udwMode)
{
    const AuthMode stMode{static_cast<int32_t>(udwMode)};
    return ovraSendChannelRecord(*this, OvraVerb::Put, kAuthModePath, static_cast<int32_t>(udwChannelID), kAuthMode,
                                 &stMode, true, 0, OVRA_HERE);
}

}  // namespace ns_Velkit
