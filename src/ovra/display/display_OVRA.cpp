// The display area: live view and playback on a pane of a video wall, their
// stop and the playback control. The other display requests answer 203
// through the area's stubs.
#include "src/ovra/display/display_OVRA.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_source.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kDecodePassive = 1;
constexpr size_t kSourceUrlMax = 511;
using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

struct PanePath {
    explicit PanePath(const ZRDisplayerID &stPane, const char *pszAction)
    {
        std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/%u/Panes/%u/%s",
                      stPane.udwTVWallID, stPane.udwWindowID, stPane.udwPaneID, pszAction);
    }
    char szPath[1024] = {};
};

std::string fieldText(const char *pszField, size_t uSize)
{
    return std::string(pszField, strnlen(pszField, uSize));
}

// The URL a live source sends: the caller's, or for passive decoding the
// client's own address and the port the caller's URL ends with, where the
// decoder is to expect the stream. 102 for a URL that names no port.
uint32_t liveSourceUrl(const DevLoginInfo &stLogin, const ZRVideoSource &stSource, std::string &strUrl)
{
    strUrl = fieldText(stSource.szURL, sizeof(stSource.szURL));
    if (stSource.udwDecodeMode != kDecodePassive) {
        return 0;
    }
    const size_t uColon = strUrl.rfind(':');
    if (uColon == std::string::npos && !strUrl.empty()) {
        KLOG_ERR("startZRRealPlay: szRealplayURL%s", strUrl.c_str());
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwPort = uColon == std::string::npos ? 0 : std::atoi(strUrl.c_str() + uColon + 1);
    char szPassive[kSourceUrlMax + 1];
    std::snprintf(szPassive, sizeof(szPassive), stSource.udwTransMode == 0 ? "tcp://%s:%d/" : "udp://%s:%d/",
                  stLogin.m_strLocalIP.c_str(), dwPort);
    strUrl = szPassive;
    return 0;
}

// The "StartLive" body: {"VideoSource": {...}} from the display object's
// login record as it stands.
// Hand-built: the URL and TCPMode are worked out, the credentials encrypted, the content only with its pointer.
uint32_t liveBody(const DevLoginInfo &stLogin, const ZRVideoSource &stSource, std::string &strBody)
{
    std::string strUrl;
    uint32_t udwRet = liveSourceUrl(stLogin, stSource, strUrl);
    if (udwRet != 0) {
        return udwRet;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    cJSON *pSource = pRoot != nullptr ? cJSON_AddObjectToObject(pRoot.get(), "VideoSource") : nullptr;
    if (pSource == nullptr || zrAddSourceKey(pSource, stLogin) != 0) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pSource, "VideoInID", stSource.udwVideoInID);
    cJSON_AddNumberToObject(pSource, "StreamID", stSource.udwStreamID);
    cJSON_AddStringToObject(pSource, "URL", strUrl.c_str());
    udwRet = zrAddSourceCredentials(pSource, stLogin, stSource.udwCredentialFlag, zrCredentialsOf(stSource));
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON_AddNumberToObject(pSource, "TransMode", stSource.udwTransMode);
    cJSON_AddNumberToObject(pSource, "TCPMode", stSource.udwDecodeMode == 0 ? 1 : 0);
    cJSON_AddNumberToObject(pSource, "IsMulticast", stSource.udwIsMulticast);
    cJSON_AddNumberToObject(pSource, "Type", stSource.udwType);
    if (const ZRContentInfo *pContent = stSource.pstContentInfo) {
        cJSON *pInfo = cJSON_AddObjectToObject(pSource, "ContentInfo");
        if (pInfo == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddStringToObject(pInfo, "Content", fieldText(pContent->szContent, sizeof(pContent->szContent)).c_str());
        cJSON_AddNumberToObject(pInfo, "Font", pContent->udwFont);
        cJSON_AddNumberToObject(pInfo, "FontSize", pContent->udwFontSize);
        cJSON_AddNumberToObject(pInfo, "FontColor", pContent->udwFontColor);
        cJSON_AddNumberToObject(pInfo, "Position", pContent->udwPosition);
    }
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

// The "StartPlayback" body: {"Channels": {...}}.
// Hand-built: the encrypted credentials and the session key stand between the record's keys.
uint32_t playbackBody(const DevLoginInfo &stLogin, const ZRPlaybackChannel &stChannel, std::string &strBody)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    cJSON *pSource = pRoot != nullptr ? cJSON_AddObjectToObject(pRoot.get(), "Channels") : nullptr;
    if (pSource == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pSource, "VideoInID", stChannel.udwVideoInID);
    cJSON_AddStringToObject(pSource, "URL", fieldText(stChannel.szURL, sizeof(stChannel.szURL)).c_str());
    uint32_t udwRet = zrAddSourceCredentials(pSource, stLogin, stChannel.udwCredentialFlag, zrCredentialsOf(stChannel));
    if (udwRet != 0) {
        return udwRet;
    }
    if (zrAddSourceKey(pSource, stLogin) != 0) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pSource, "TransMode", stChannel.udwTransMode);
    cJSON_AddNumberToObject(pSource, "IsMulticast", stChannel.udwIsMulticast);
    cJSON_AddNumberToObject(pSource, "Begin", static_cast<double>(stChannel.lBegin));
    cJSON_AddNumberToObject(pSource, "End", static_cast<double>(stChannel.lEnd));
    cJSON_AddNumberToObject(pSource, "ManageType", stChannel.udwManageType);
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

// The stop requests' body: the task to stop.
struct TaskNoBody {
    uint32_t udwTaskNo;
};
constexpr OvraField kTaskNo[] = {
    OVRA_U32(TaskNoBody, udwTaskNo, "TaskNo"),
};

}  // namespace

// ---- live view

namespace {

// A start on the pane: the body built (udwBuilt its code), the request, the
// reply's Data to read().
template <typename Read>
uint32_t startOnPane(COvraBase &display, const ZRDisplayerID &stPane, const char *pszAction, uint32_t udwBuilt,
                     const std::string &strBody, Read &&read)
{
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const PanePath path(stPane, pszAction);
    return ovraRequest(OVRA_HERE, display, OvraVerb::Put, path.szPath, strBody, [&](const cJSON *pData) {
        read(pData);
        return 0u;
    });
}

}  // namespace

uint32_t CDisplayOVRA::startZRRealPlayEx(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                         uint32_t *pudwTaskNo)
{
    std::string strBody;
    const uint32_t udwBuilt = liveBody(getLoginInfo(), *pstVideoSource, strBody);
    return startOnPane(*this, *pstDisplayerID, "StartLive", udwBuilt, strBody,
                       [&](const cJSON *pData) { (void)CJsonFunc::GetUIntByKey(pData, "TaskNo", *pudwTaskNo); });
}

uint32_t CDisplayOVRA::startZRRealPlayEX(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                         ZRLiveResult *pstLiveInfo)
{
    std::string strBody;
    const uint32_t udwBuilt = liveBody(getLoginInfo(), *pstVideoSource, strBody);
    return startOnPane(*this, *pstDisplayerID, "StartLive", udwBuilt, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "TaskNo", pstLiveInfo->udwTaskNo);
        const cJSON *pStream = jsonMember(pData, "StreamInfo");
        if (pStream == nullptr) {
            char *pszText = cJSON_PrintUnformatted(pData);
            KLOG_WAR("StreamInfo is NULL, response : %s", pszText != nullptr ? pszText : "");
            cJSON_free(pszText);
            return;
        }
        (void)CJsonFunc::GetUIntByKey(pStream, "StreamID", pstLiveInfo->udwStreamID);
    });
}

uint32_t CDisplayOVRA::startZRRealPlay(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                       uint32_t *pudwTaskNo)
{
    if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pudwTaskNo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_DBG,
                            [&]() { return startZRRealPlayEx(pstDisplayerID, pstVideoSource, pudwTaskNo); });
}

uint32_t CDisplayOVRA::startZRRealPlayV30(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                          ZRLiveResult *pstLiveInfo)
{
    if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pstLiveInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_WAR,
                            [&]() { return startZRRealPlayEX(pstDisplayerID, pstVideoSource, pstLiveInfo); });
}

uint32_t CDisplayOVRA::stopZRRealPlay(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo)
{
    if (pstDisplayerID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const PanePath path(*pstDisplayerID, "StopLive");
    return OVRA_SEND_RECORD(OvraVerb::Put, path.szPath, kTaskNo, TaskNoBody{udwTaskNo}, true, 0);
}

uint32_t CDisplayOVRA::stopZRRealPlayWithoutTaskNo(const ZRDisplayerID *pstDisplayerID)
{
    if (pstDisplayerID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const PanePath path(*pstDisplayerID, "StopLiveForInter");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path.szPath, std::string());
}

// ---- playback

uint32_t CDisplayOVRA::startZRPlaybackEx(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackChannel *pstChannels,
                                         uint32_t *pudwTaskNo)
{
    std::string strBody;
    const uint32_t udwBuilt = playbackBody(getLoginInfo(), *pstChannels, strBody);
    return startOnPane(*this, *pstDisplayerID, "StartPlayback", udwBuilt, strBody,
                       [&](const cJSON *pData) { (void)CJsonFunc::GetUIntByKey(pData, "TaskNo", *pudwTaskNo); });
}

uint32_t CDisplayOVRA::startZRPlayback(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackChannel *pstChannels,
                                       uint32_t *pudwTaskNo)
{
    if (pstDisplayerID == nullptr || pstChannels == nullptr || pudwTaskNo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_DBG,
                            [&]() { return startZRPlaybackEx(pstDisplayerID, pstChannels, pudwTaskNo); });
}

uint32_t CDisplayOVRA::stopZRPlayback(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo)
{
    if (pstDisplayerID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const PanePath path(*pstDisplayerID, "StopPlayback");
    return OVRA_SEND_RECORD(OvraVerb::Put, path.szPath, kTaskNo, TaskNoBody{udwTaskNo}, true, 0);
}

uint32_t CDisplayOVRA::ctrlZRPlayback(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackParam *pstPlaybackParam)
{
    if (pstDisplayerID == nullptr || pstPlaybackParam == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kControl[] = {
        OVRA_U32(ZRPlaybackParam, udwTaskNo, "TaskNo"),
        OVRA_U32(ZRPlaybackParam, udwControlType, "ControlType"),
        OVRA_U32(ZRPlaybackParam, udwControlParam, "ControlParam"),
    };
    static constexpr OvraField kBody[] = {
        OVRA_OBJ(ZRPlaybackParam, "Channels", kControl),
    };
    const PanePath path(*pstDisplayerID, "ControlPlayback");
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kBody, *pstPlaybackParam, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    // A controller that answers the control with an empty object has done it.
    udwRet = ovraPutAll(path.szPath, strBody.c_str(), &pCreatedID, &pData, &pRoot, Envelope::Optional);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
    }
    return udwRet;
}

}  // namespace ns_Velkit
