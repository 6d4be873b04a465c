#include "src/api/core/export_frame.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/base/protocol_text.h"
#include "src/media/NetMedia.h"
#include "src/media/NetTransChanel.h"

namespace ns_Velkit {

ArgCheck ArgCheck::when(bool bOk, const char *pszFormat, ...)
{
    ArgCheck check;
    check.m_bOk = bOk;
    if (!bOk) {
        va_list args;
        va_start(args, pszFormat);
        vsnprintf(check.m_szText, sizeof(check.m_szText), pszFormat, args);
        va_end(args);
    }
    return check;
}

void ArgCheck::log(const ExportSite &site) const
{
    if (m_pszFormat != nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.file, site.line, site.function, m_pszFormat, static_cast<void *>(nullptr));
    } else if (m_szText[0] != '\0') {
        LOG_Write(LOG_LEVEL_ERR, site.file, site.line, site.function, "%s", m_szText);
    }
}

ArgCheck loginUserArg(const char *pszUserName, size_t udwField, const char *pszName)
{
    const bool bOk =
        pszUserName == nullptr || !holdsControlChar(std::string_view(pszUserName, strnlen(pszUserName, udwField)));
    return ArgCheck::when(bOk, "Invalid param, %s holds a control character", pszName);
}

bool checkArgs(const ExportSite &site, std::initializer_list<ArgCheck> args)
{
    for (const ArgCheck &check : args) {
        if (!check.ok()) {
            check.log(site);
            storeLastError(KORVAL_E_INVALID_PARAM);
            return false;
        }
    }
    return true;
}

void storeLastError(uint32_t udwCode)
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->setLastError(udwCode);
    }
}

void logAt(const ExportSite &site, int32_t level, const char *pszFormat, ...)
{
    char szMessage[kLogMessageMax + 1];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szMessage, sizeof(szMessage), pszFormat, args);
    va_end(args);
    LOG_Write(level, site.file, site.line, site.function, "%s", szMessage);
}

uint32_t localPathArg(const ExportSite &site, const char *pszUtf8, const char *pszName,
                      char (&szLocal)[kLocalPathSize])
{
    std::memset(szLocal, 0, sizeof(szLocal));
    // Room for the whole conversion, so that a cut shows.
    std::string strWide(std::strlen(pszUtf8) * 4 + 8, '\0');
    bool bOk = CCommonFunc::UTF8ToMultiBytes(pszUtf8, static_cast<uint32_t>(strWide.size()), &strWide[0]) == 0;
    const size_t udwLocal = bOk ? std::strlen(strWide.c_str()) : 0;
    // The conversion keeps at most its buffer size less two bytes.
    if (!bOk || udwLocal > kLocalPathSize - 2) {
        logAt(site, LOG_LEVEL_ERR, "Invalid param, %s : %p", pszName, static_cast<const void *>(pszUtf8));
        return KORVAL_E_INVALID_PARAM;
    }
    std::memcpy(szLocal, strWide.c_str(), udwLocal);
    return 0;
}

CVudAdaice *lookupDevice(const ExportSite &site, void *lpUserID)
{
    CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
    if (pDevice == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "Not find the device userID : %p", lpUserID);
        storeLastError(KORVAL_E_DEVICE_NOT_FOUND);
    }
    return pDevice;
}

CVudAdaice *lookupDeviceAs(const ExportSite &site, void *lpUserID, const char *pszNotFound)
{
    CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpUserID);
    if (pDevice == nullptr) {
        logAt(site, LOG_LEVEL_ERR, pszNotFound, lpUserID);
        storeLastError(KORVAL_E_DEVICE_NOT_FOUND);
    }
    return pDevice;
}

bool lookupViewTarget(const ExportSite &site, void *lpPlayHandle, const char *pszNotFound, void *&lpUserID,
                      uint32_t &udwChannel)
{
    CNetMedia *pMedia = s_pSingleObj->getMediaByHandle(lpPlayHandle);
    if (pMedia == nullptr) {
        logAt(site, LOG_LEVEL_ERR, pszNotFound, lpPlayHandle);
        storeLastError(KORVAL_E_PLAY_HANDLE_NOT_FOUND);
        return false;
    }
    lpUserID = pMedia->getUserID();
    udwChannel = pMedia->getChannel();
    releaseObject(pMedia);
    return true;
}

CVudAdaice *lookupFindOwner(const ExportSite &site, void *lpFindHandle, const char *pszNotFound)
{
    CVudAdaice *pDevice = s_pSingleObj->getDeviceByFindHandle(lpFindHandle);
    if (pDevice == nullptr) {
        logAt(site, LOG_LEVEL_ERR, pszNotFound, lpFindHandle);
        storeLastError(KORVAL_E_DEVICE_NOT_FOUND);
    }
    return pDevice;
}

CNetMedia *lookupMedia(const ExportSite &site, void *lpPlayHandle)
{
    return lookupMediaAs(site, lpPlayHandle, "Not find the play handle : %p");
}

CNetMedia *lookupMediaAs(const ExportSite &site, void *lpPlayHandle, const char *pszNotFound)
{
    CNetMedia *pMedia = s_pSingleObj->getMediaByHandle(lpPlayHandle);
    if (pMedia == nullptr) {
        logAt(site, LOG_LEVEL_ERR, pszNotFound, lpPlayHandle);
        storeLastError(KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    }
    return pMedia;
}

CNetTransChanel *lookupSerial(const ExportSite &site, void *lpSerialHandle)
{
    CNetTransChanel *pChannel = s_pSingleObj->getSerialChannelByHandle(lpSerialHandle);
    if (pChannel == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "Not find the Serial handle : %p", lpSerialHandle);
        storeLastError(kErrSerialNotFound);
    }
    return pChannel;
}

void releaseObject(CRefObject *pObject)
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->releaseRef(pObject);
    } else if (pObject != nullptr) {
        pObject->ReleaseRef();
    }
}

void releaseObject(CNetMedia *pMedia)
{
    releaseObject(static_cast<CRefObject *>(pMedia));
}

void releaseObject(CNetTransChanel *pChannel)
{
    releaseObject(static_cast<CRefObject *>(pChannel));
}

BOOL finishCall(const ExportSite &site, uint32_t udwResult, const char *pszFailFormat, const void *pHandle)
{
    if (udwResult == 0) {
        return TRUE;
    }
    logAt(site, LOG_LEVEL_ERR, pszFailFormat, static_cast<int>(udwResult), pHandle);
    storeLastError(udwResult);
    return FALSE;
}

uint32_t takeFrontWithArrays(const ExportSite &site, void *pStored, void *pCaller, size_t udwRecordSize,
                             const QueryArrayField *pFields, size_t udwFieldNum)
{
    struct Fields {
        const QueryArrayField *b, *e;
        const QueryArrayField *begin() const { return b; }
        const QueryArrayField *end() const { return e; }
        size_t size() const { return static_cast<size_t>(e - b); }
    } fields{pFields, pFields + udwFieldNum};

    using query_detail::countAt;
    using query_detail::dataAt;

    bool bTooSmall = false;
    for (const QueryArrayField &f : fields) {
        if (countAt(pCaller, f) < countAt(pStored, f)) {
            bTooSmall = true;
        }
    }
    if (bTooSmall) {
        for (const QueryArrayField &f : fields) {
            countAt(pCaller, f) = countAt(pStored, f);
        }
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    for (const QueryArrayField &f : fields) {
        if (countAt(pCaller, f) != 0 && dataAt(pCaller, f) == nullptr) {
            logAt(site, LOG_LEVEL_ERR, "%s", f.missingText);
            return KORVAL_E_NULL_OBJECT;
        }
    }

    // The fixed fields and the counts come from the record, the buffers stay
    // the caller's and receive the arrays.
    std::vector<void *> buffers;
    buffers.reserve(fields.size());
    for (const QueryArrayField &f : fields) {
        buffers.push_back(dataAt(pCaller, f));
    }
    std::memcpy(pCaller, pStored, udwRecordSize);
    size_t i = 0;
    for (const QueryArrayField &f : fields) {
        void *pBuffer = buffers[i++];
        void *&pArray = dataAt(pStored, f);
        uint32_t udwCount = countAt(pStored, f);
        if (udwCount != 0 && pArray != nullptr) {
            std::memcpy(pBuffer, pArray, static_cast<size_t>(udwCount) * f.elementSize);
        }
        dataAt(pCaller, f) = pBuffer;
        if (pArray != nullptr) {
            f.freeArray(pArray);
            pArray = nullptr;
        }
        countAt(pStored, f) = 0;
    }
    return 0;
}

BOOL findClose(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
               const char *pszSucceed, const char *pszNotFound)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupFindOwner(site, lpFindHandle, pszNotFound);
    if (pDevice == nullptr) {
        return FALSE;
    }
    pDevice->eraseFindHandle(lpFindHandle);
    s_pSingleObj->removeFindHandle(lpFindHandle);
    releaseObject(pDevice);
    logAt(site, LOG_LEVEL_INF, pszSucceed, lpFindHandle);
    return TRUE;
}

}  // namespace ns_Velkit
