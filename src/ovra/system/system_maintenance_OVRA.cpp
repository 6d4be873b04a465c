// System area: shutdown, clearing private information, the configuration
// and customisation files and the diagnosis package requests.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_download.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/request/ovra_rsa_retry.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;

constexpr uint32_t kDownloadToFile = 1;
constexpr size_t kLocalPathSize = 260;  // the record's file name with ".tgz", terminated
constexpr size_t kCopySize = 1024;      // the device path and the URL, terminated

struct JsonDeleter {
    void operator()(cJSON *p) const { cJSON_Delete(p); }
};
using JsonRoot = std::unique_ptr<cJSON, JsonDeleter>;

// A text field of a caller's record up to its terminator or its end.
std::string fieldText(const char *pszField, size_t udwSize)
{
    return std::string(pszField, strnlen(pszField, udwSize));
}

struct PackStatus {
    int32_t dwStatus;
};
constexpr OvraField kPackStatus[] = {OVRA_I32(PackStatus, dwStatus, "Status")};
constexpr OvraField kDiagnosisUrl[] = {OVRA_TEXT(DiagnosisInfoUrl, szUrl, "Url")};
constexpr OvraField kDiagnosisInfo[] = {
    OVRA_I32(DiagnosisInfo, dwTime, "Time"),
    OVRA_TEXT(DiagnosisInfo, szFileName, "FileName"),
    OVRA_I32(DiagnosisInfo, dwSize, "Size"),
};

uint32_t putEmpty(COvraBase &area, const char *pszPath, const OvraCallSite &site)
{
    OvraReply oReply;
    return ovraAreaCall(area, OvraVerb::Put, pszPath, std::string(), oReply, site);
}

}  // namespace

uint32_t CSystemOVRA::deviceShutdown()
{
    return putEmpty(*this, "/OVRA/V1.0/System/Shutdown", OVRA_HERE);
}

uint32_t CSystemOVRA::cleanDevConfig()
{
    return putEmpty(*this, "/OVRA/V1.0/System/Private/CleanInformation", OVRA_HERE);
}

uint32_t CSystemOVRA::getSysDiagnosisFileUrl(const char *pszFileName, DiagnosisInfoUrl *pstDiagnosisInfoUrl)
{
    if (pstDiagnosisInfoUrl == nullptr) {
        KLOG_ERR("Invalid param, pstDiagnosisInfoUrl : %p", static_cast<void *>(pstDiagnosisInfoUrl));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pszFileName == nullptr) {
        return OVRA_GET_RECORD("/OVRA/V1.0/System/Diagnosis/FileURL", kDiagnosisUrl, *pstDiagnosisInfoUrl);
    }
    char szPath[kPathSize];
    if (!ovraQueryPath("/OVRA/V1.0/System/Diagnosis/FileURL?FileName=", pszFileName, szPath, sizeof(szPath))) {
        KLOG_ERR("Invalid param, pszFileName too long");
        return KORVAL_E_INVALID_PARAM;
    }
    return OVRA_GET_RECORD(szPath, kDiagnosisUrl, *pstDiagnosisInfoUrl);
}

uint32_t CSystemOVRA::queryPackStatus(const char *pszFilePath, uint32_t *pudwStatus)
{
    if (pszFilePath == nullptr || pudwStatus == nullptr) {
        KLOG_ERR("Invalid param, pszFilePath : %p, pudwStatus : %p", static_cast<const void *>(pszFilePath),
                 static_cast<void *>(pudwStatus));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize];
    if (!ovraQueryPath("/OVRA/V1.0/System/Diagnosis/PackStatus?FilePath=", pszFilePath, szPath, sizeof(szPath))) {
        KLOG_ERR("Invalid param, pszFilePath too long");
        return KORVAL_E_INVALID_PARAM;
    }
    PackStatus st{static_cast<int32_t>(*pudwStatus)};
    uint32_t udwRet = OVRA_GET_RECORD(szPath, kPackStatus, st);
    if (udwRet == 0) {
        *pudwStatus = static_cast<uint32_t>(st.dwStatus);
    }
    return udwRet;
}

uint32_t CSystemOVRA::getSysDiagnosisInfoList(int64_t ddwBegin, int64_t ddwEnd, uint32_t *pudwNum,
                                              CDiagnosisInfoList *pList)
{
    if (pudwNum == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pudwNum : %p, pList : %p", static_cast<void *>(pudwNum), static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> szPath("/OVRA/V1.0/System/Diagnosis/Infos?Begin=%" PRId64 "&End=%" PRId64, ddwBegin, ddwEnd);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = static_cast<int32_t>(*pudwNum);
        if (CJsonFunc::GetINT32(pData, "Num", dwNum) == 0) {
            *pudwNum = static_cast<uint32_t>(dwNum);
        }
        const cJSON *pArray = jsonMember(pData, "DiagnosisInfoList");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("DiagnosisInfoList is NULL");
            return kErrUnspecified;
        }
        if (cJSON_GetArraySize(pArray) == 0) {
            KLOG_ERR("DiagnosisInfoList Num is NULL");
            return KORVAL_E_FIND_END;
        }
        for (const cJSON *pItem = pArray->child; pItem != nullptr; pItem = pItem->next) {
            if (!cJSON_IsObject(pItem)) {
                continue;
            }
            DiagnosisInfo stInfo{};
            ovraReadRecord(pItem, kDiagnosisInfo, stInfo);
            pList->push(stInfo);
        }
        return 0u;
    });
}

uint32_t CSystemOVRA::downloadFileStream(const char *pszUrl, DiagnosisFileInfo *pstInfo)
{
    if (pszUrl == nullptr || pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pszUrl : %p, pstDiagnosisFileInfo : %p", static_cast<const void *>(pszUrl),
                 static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strUri = fieldText(pstInfo->szFilePath, std::min(sizeof(pstInfo->szFilePath), kCopySize - 1));
    const std::string strUrl = fieldText(pszUrl, kCopySize);
    if (strUrl.size() >= kCopySize) {
        // A cut address would fetch another file.
        KLOG_ERR("Invalid param, url of more than %zu characters", kCopySize - 1);
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    if (pstInfo->udwMode == kDownloadToFile) {
        const std::string strLocal = fieldText(pstInfo->szFileName, sizeof(pstInfo->szFileName)) + ".tgz";
        if (strLocal.size() >= kLocalPathSize) {
            // A cut name would write another file than the one asked for.
            KLOG_ERR("Invalid param, file name of %zu characters", strLocal.size() - 4);
            return KORVAL_E_INVALID_PARAM;
        }
        // A bare file name has no directory to create.
        if (strLocal.find('/') != std::string::npos) {
            CCommonFunc::CreateDirectoryW(strLocal.c_str());
        }
        uint32_t udwRet = ovraGetFileByHeader(strUri.c_str(), strUrl.c_str(), strLocal.c_str(), strBody,
                                               CHttp::kDiagnosisFileLimit);
        if (udwRet != 0) {
            KLOG_ERR("operation fail, retcode : %d", udwRet);
        }
        return udwRet;
    }
    uint32_t udwRet = ovraGetFileByHeader(strUri.c_str(), strUrl.c_str(), nullptr, strBody);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", udwRet);
        return udwRet;
    }
    if (strBody.size() > pstInfo->udwBufferSize) {
        // Nothing is copied; the size needed goes back as the other
        // need-more-memory answers give theirs.
        KLOG_WAR("download FileStream. Need more memory");
        pstInfo->udwBufferSize = strBody.size() > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(strBody.size());
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (pstInfo->udwBufferSize == 0 || pstInfo->pBuffer == nullptr) {
        KLOG_ERR("Invalid param, pBuffer : %p, udwBufferSize : %u", static_cast<void *>(pstInfo->pBuffer),
                 pstInfo->udwBufferSize);
        return KORVAL_E_INVALID_PARAM;
    }
    memset(pstInfo->pBuffer, 0, pstInfo->udwBufferSize);
    memcpy(pstInfo->pBuffer, strBody.data(), strBody.size());
    pstInfo->udwBufferSize = static_cast<uint32_t>(strBody.size());
    return 0;
}

uint32_t CSystemOVRA::getConfigFile(const char *pszConfigPath)
{
    if (pszConfigPath == nullptr) {
        KLOG_ERR("Invalid param, pszConfigPath : %p", static_cast<const void *>(pszConfigPath));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraDownloadFile(*this, "/OVRA/V1.0/System/Configuration", pszConfigPath, CHttp::kDeviceFileLimit,
                            OVRA_HERE);
}

uint32_t CSystemOVRA::setConfigFile(const char *pszConfigPath)
{
    if (pszConfigPath == nullptr) {
        KLOG_ERR("Invalid param, pszConfigPath : %p", static_cast<const void *>(pszConfigPath));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraPostFile(*this, "/OVRA/V1.0/System/Configuration", pszConfigPath, OVRA_HERE);
}

// Hand-built: the key goes out encrypted, with the public key it is sealed for.
uint32_t CSystemOVRA::setConfigFileKey(const char *pszFileKey)
{
    if (pszFileKey == nullptr) {
        KLOG_ERR("Invalid param, pszFileKey : %p", static_cast<const void *>(pszFileKey));
        return KORVAL_E_INVALID_PARAM;
    }
    JsonRoot body(cJSON_CreateObject());
    if (body == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    if (pszFileKey[0] != '\0') {
        const OvraCipherPin stPin = ovraEncryptPin(getLoginInfo(), pszFileKey);
        if (stPin.strPin.empty()) {
            // An empty cipher text would leave the file without the key asked for.
            KLOG_ERR("Encrypt config file key fail");
            return KORVAL_E_CONNECT_FAILED;
        }
        cJSON_AddStringToObject(body.get(), "PIN", stPin.strPin.c_str());
        cJSON *pKey = cJSON_AddObjectToObject(body.get(), "RSAPublicKey");
        if (pKey == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddStringToObject(pKey, "RSAPublicKeyE", stPin.strKeyE.c_str());
        cJSON_AddStringToObject(pKey, "RSAPublicKeyN", stPin.strKeyN.c_str());
    }
    std::string strBody;
    if (!ovraPrintJson(body.get(), true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, "/OVRA/V1.0/System/Configuration/ConfigFileKey", strBody);
}

uint32_t CSystemOVRA::uploadCustomFile(const char *pszFilePath, const char *pszMd5)
{
    if (pszFilePath == nullptr || pszMd5 == nullptr) {
        KLOG_ERR("Invalid param, pszFilePath : %p, pszMd5 : %p", static_cast<const void *>(pszFilePath),
                 static_cast<const void *>(pszMd5));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize];
    if (!ovraQueryPath("/OVRA/V1.0/System/Private/CustomizeCfg?Md5Data=", pszMd5, szPath, sizeof(szPath))) {
        KLOG_ERR("Invalid param, pszMd5 too long");
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraPostFile(*this, szPath, pszFilePath, OVRA_HERE);
}

}  // namespace ns_Velkit
