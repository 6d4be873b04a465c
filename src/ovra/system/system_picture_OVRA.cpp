// System area: pictures the device keeps under a path.
#include <cjson/cJSON.h>

#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/json_text.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

// The caller's path or URL is taken into a buffer of this size.
constexpr size_t kPictureUrlBuffer = 512;

std::string boundedText(const char *pszText)
{
    return std::string(pszText, strnlen(pszText, kPictureUrlBuffer - 1));
}

}  // namespace

bool isDevicePath(const char *pszPath)
{
    // Appended to "HTTP://host:port", anything else could name another host
    // ("@other/...") and take the session's credentials there.
    if (pszPath != nullptr && pszPath[0] == '/') {
        return true;
    }
    KLOG_ERR("Invalid param, path not on the device : %s", pszPath != nullptr ? pszPath : "(null)");
    return false;
}

uint32_t CSystemOVRA::getSystemPicture(const char *pszURL, uint32_t udwBufSize, char *pszData)
{
    if (pszURL == nullptr || pszData == nullptr) {
        KLOG_ERR("Invalid param, pszURL : %p, pszData : %p", static_cast<const void *>(pszURL),
                 static_cast<void *>(pszData));
        return KORVAL_E_INVALID_PARAM;
    }
    if (!isDevicePath(pszURL)) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = boundedText(pszURL);
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraExchange(*this, OvraVerb::Get, strPath.c_str(), "", OVRA_HERE, &pData, &pRoot);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pText = jsonMember(jsonMember(pRoot, "Response"), "Data");
    if (cJSON_IsString(pText) && pText->valuestring != nullptr && udwBufSize != 0) {
        // The caller's size bounds the text as well as the picture.
        std::string strText(pText->valuestring, strnlen(pText->valuestring, udwBufSize - 1));
        CCommonFunc::Base64Decode(strText.c_str(), udwBufSize, reinterpret_cast<uint8_t *>(pszData));
    }
    cJSON_Delete(pRoot);
    return 0;
}

uint32_t CSystemOVRA::getSystemPicture_V30(const char *pszURL, int32_t dwBufSize, uint8_t *pszData)
{
    if (pszURL == nullptr) {
        KLOG_ERR("Invalid param, pszURL : %p", static_cast<const void *>(pszURL));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strUrl = boundedText(pszURL);
    int32_t dwReceived = 0;
    uint32_t udwRet =
        ovraGetImageDataByHeader(strUrl.c_str(), dwBufSize, reinterpret_cast<char *>(pszData), &dwReceived);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", udwRet);
    }
    return udwRet;
}

}  // namespace ns_Velkit
