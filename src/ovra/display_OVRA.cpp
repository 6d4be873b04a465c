// The display area: live view on a pane of a video wall and its stop. The
// other display requests answer 203 through the area's stubs.
#include "src/ovra/display_OVRA.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/korval_errors.h"
#include "src/ovra/ovra_mapping.h"
#include "src/ovra/ovra_request.h"
#include "src/ovra/ovra_request_read.h"
#include "src/ovra/ovra_rsa_retry.h"

namespace ns_Velkit {

namespace {

constexpr int32_t kKeyModeV10 = 0;
constexpr int32_t kKeyModeScramble = 1;
constexpr int32_t kKeyModeV11 = 2;
constexpr uint32_t kDecodePassive = 1;
constexpr size_t kSourceUrlMax = 511;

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

// The source's login name and PIN as they travel: the PIN encrypted with the
// device's key, or both scrambled, by the key mode of the login record;
// empty for a mode the rule does not know.
void sourceCredentials(const DevLoginInfo &stLogin, const ZRVideoSource &stSource, std::string &strName,
                       std::string &strPin)
{
    const std::string strPlainName = fieldText(stSource.szLoginName, sizeof(stSource.szLoginName));
    const std::string strPlainPin = fieldText(stSource.szPIN, sizeof(stSource.szPIN));
    if (stLogin.m_enAuthMode == kKeyModeV10 || stLogin.m_enAuthMode == kKeyModeV11) {
        strName = strPlainName;
        strPin = ovraEncryptPin(stLogin, strPlainPin.c_str()).strPin;
    } else if (stLogin.m_enAuthMode == kKeyModeScramble) {
        char szScrambled[kScrambledTextSize] = {};
        CCommonFunc::scramblePasswd(strPlainName.c_str(), szScrambled);
        strName = szScrambled;
        CCommonFunc::scramblePasswd(strPlainPin.c_str(), szScrambled);
        strPin = szScrambled;
    }
}

}  // namespace

uint32_t CDisplayOVRA::startZRRealPlayEx(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                         uint32_t *pudwTaskNo)
{
    const DevLoginInfo stLogin = getLoginInfo();
    std::string strUrl = fieldText(pstVideoSource->szURL, sizeof(pstVideoSource->szURL));
    if (pstVideoSource->udwDecodeMode == kDecodePassive) {
        // The decoder is to expect the client's own stream on the port the
        // caller's URL ends with.
        const size_t uColon = strUrl.rfind(':');
        if (uColon == std::string::npos && !strUrl.empty()) {
            KLOG_ERR("startZRRealPlay: szRealplayURL%s", strUrl.c_str());
            return kErrInvalidParam;
        }
        const int32_t dwPort = uColon == std::string::npos ? 0 : std::atoi(strUrl.c_str() + uColon + 1);
        char szPassive[kSourceUrlMax + 1];
        std::snprintf(szPassive, sizeof(szPassive), pstVideoSource->udwTransMode == 0 ? "tcp://%s:%d/" : "udp://%s:%d/",
                      stLogin.m_strLocalIP.c_str(), dwPort);
        strUrl = szPassive;
    }
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> pRoot(cJSON_CreateObject(), &cJSON_Delete);
    cJSON *pSource = pRoot != nullptr ? cJSON_AddObjectToObject(pRoot.get(), "VideoSource") : nullptr;
    if (pSource == nullptr || ovraAddPublicKey(pSource, stLogin) != 0) {
        return kErrNoMemory;
    }
    cJSON_AddNumberToObject(pSource, "VideoInID", pstVideoSource->udwVideoInID);
    cJSON_AddNumberToObject(pSource, "StreamID", pstVideoSource->udwStreamID);
    cJSON_AddStringToObject(pSource, "URL", strUrl.c_str());
    if (pstVideoSource->udwCredentialFlag == 1) {
        std::string strName, strPin;
        sourceCredentials(stLogin, *pstVideoSource, strName, strPin);
        cJSON_AddStringToObject(pSource, "LoginName", strName.c_str());
        cJSON_AddStringToObject(pSource, "PIN", strPin.c_str());
    }
    cJSON_AddNumberToObject(pSource, "TransMode", pstVideoSource->udwTransMode);
    cJSON_AddNumberToObject(pSource, "TCPMode", pstVideoSource->udwDecodeMode == 0 ? 1 : 0);
    cJSON_AddNumberToObject(pSource, "IsMulticast", pstVideoSource->udwIsMulticast);
    cJSON_AddNumberToObject(pSource, "Type", pstVideoSource->udwType);
    if (const ZRContentInfo *pContent = pstVideoSource->pstContentInfo) {
        cJSON *pInfo = cJSON_AddObjectToObject(pSource, "ContentInfo");
        if (pInfo == nullptr) {
            return kErrNoMemory;
        }
        cJSON_AddStringToObject(pInfo, "Content", fieldText(pContent->szContent, sizeof(pContent->szContent)).c_str());
        cJSON_AddNumberToObject(pInfo, "Font", pContent->udwFont);
        cJSON_AddNumberToObject(pInfo, "FontSize", pContent->udwFontSize);
        cJSON_AddNumberToObject(pInfo, "FontColor", pContent->udwFontColor);
        cJSON_AddNumberToObject(pInfo, "Position", pContent->udwPosition);
    }
    std::string strBody;
    if (!ovraPrintJson(pRoot.get(), true, strBody)) {
        return kErrNoMemory;
    }
    const PanePath path(*pstDisplayerID, "StartLive");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path.szPath, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "TaskNo", *pudwTaskNo);
        return 0u;
    });
}

uint32_t CDisplayOVRA::startZRRealPlay(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                       uint32_t *pudwTaskNo)
{
    if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pudwTaskNo == nullptr) {
        return kErrInvalidParam;
    }
    return ovraSendWithKeyRetry(*this, [&]() { return startZRRealPlayEx(pstDisplayerID, pstVideoSource, pudwTaskNo); });
}

uint32_t CDisplayOVRA::stopZRRealPlay(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo)
{
    if (pstDisplayerID == nullptr) {
        return kErrInvalidParam;
    }
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> pRoot(cJSON_CreateObject(), &cJSON_Delete);
    std::string strBody;
    if (pRoot == nullptr || cJSON_AddNumberToObject(pRoot.get(), "TaskNo", udwTaskNo) == nullptr ||
        !ovraPrintJson(pRoot.get(), true, strBody)) {
        return kErrNoMemory;
    }
    const PanePath path(*pstDisplayerID, "StopLive");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path.szPath, strBody);
}

}  // namespace ns_Velkit
