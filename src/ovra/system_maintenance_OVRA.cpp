// System area: shutdown, clearing private information and the diagnosis
// package requests.
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "src/ovra/ovra_area_call.h"
#include "src/ovra/ovra_manager.h"
#include "src/ovra/ovra_request.h"
#include "src/ovra/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;
constexpr uint32_t kInvalidParam = 102;

// A caller's text as a query value: percent-encoded so that it can add no
// parameter and change no path. False when it does not fit.
bool encodeQueryValue(const char *pszText, char (&szOut)[kPathSize])
{
    return COvraManager::urlEncode(static_cast<uint32_t>(strlen(pszText)), pszText, szOut, kPathSize) >= 0;
}

struct PackStatus {
    int32_t dwStatus;
};
constexpr OvraField kPackStatus[] = {OVRA_I32(PackStatus, dwStatus, "Status")};
constexpr OvraField kDiagnosisUrl[] = {OVRA_TEXT(DiagnosisInfoUrl, szUrl, "Url")};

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
        return kInvalidParam;
    }
    if (pszFileName == nullptr) {
        return OVRA_GET_RECORD("/OVRA/V1.0/System/Diagnosis/FileURL", kDiagnosisUrl, *pstDiagnosisInfoUrl);
    }
    char szName[kPathSize];
    if (!encodeQueryValue(pszFileName, szName)) {
        KLOG_ERR("Invalid param, pszFileName too long");
        return kInvalidParam;
    }
    OvraPath<kPathSize> szPath("/OVRA/V1.0/System/Diagnosis/FileURL?FileName=%s", szName);
    return OVRA_GET_RECORD(szPath, kDiagnosisUrl, *pstDiagnosisInfoUrl);
}

uint32_t CSystemOVRA::queryPackStatus(const char *pszFilePath, uint32_t *pudwStatus)
{
    if (pszFilePath == nullptr || pudwStatus == nullptr) {
        KLOG_ERR("Invalid param, pszFilePath : %p, pudwStatus : %p", static_cast<const void *>(pszFilePath),
                 static_cast<void *>(pudwStatus));
        return kInvalidParam;
    }
    char szFilePath[kPathSize];
    if (!encodeQueryValue(pszFilePath, szFilePath)) {
        KLOG_ERR("Invalid param, pszFilePath too long");
        return kInvalidParam;
    }
    OvraPath<kPathSize> szPath("/OVRA/V1.0/System/Diagnosis/PackStatus?FilePath=%s", szFilePath);
    PackStatus st{static_cast<int32_t>(*pudwStatus)};
    uint32_t udwRet = OVRA_GET_RECORD(szPath, kPackStatus, st);
    if (udwRet == 0) {
        *pudwStatus = static_cast<uint32_t>(st.dwStatus);
    }
    return udwRet;
}

}  // namespace ns_Velkit
