// Readers that turn JSON items of Ovra replies and pushes into records, the
// writers of the text-style settings, and the resolution of device domains.
// Every count and text stays inside the record it fills.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/json_text.h"
#include "common/bp/mem_management.h"
#include "platform/cloud/skyrelay.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

// Decoded pictures of this size or more are not stored.
constexpr uint32_t kFileDataLimit = 2097152;

void readInt(const cJSON *pObj, const char *pszKey, int32_t &dwField)
{
    int32_t dwValue = 0;
    if (CJsonFunc::GetINT32(pObj, pszKey, dwValue) == 0) {
        dwField = dwValue;
    }
}

void readUInt(const cJSON *pObj, const char *pszKey, uint32_t &udwField)
{
    uint32_t udwValue = 0;
    if (CJsonFunc::GetUIntByKey(pObj, pszKey, udwValue) == 0) {
        udwField = udwValue;
    }
}

// A signed field read with the unsigned getter keeps the bits.
void readUInt(const cJSON *pObj, const char *pszKey, int32_t &dwField)
{
    uint32_t udwValue = 0;
    if (CJsonFunc::GetUIntByKey(pObj, pszKey, udwValue) == 0) {
        dwField = static_cast<int32_t>(udwValue);
    }
}

template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szField)[N])
{
    CJsonFunc::GetStringByKey(pObj, pszKey, static_cast<uint32_t>(N), szField);
}

void addUInt(cJSON *pObj, const char *pszKey, uint32_t udwValue)
{
    cJSON_AddNumberToObject(pObj, pszKey, static_cast<double>(udwValue));
}

void addInt(cJSON *pObj, const char *pszKey, int32_t dwValue)
{
    cJSON_AddNumberToObject(pObj, pszKey, static_cast<double>(dwValue));
}

}  // namespace

template <typename Base>
uint32_t COvraManager::parseChnBaseInfo(const cJSON *pItem, Base &stInfo)
{
    if (pItem == nullptr) {
        KLOG_ERR("failed, device channel info is null");
        return KORVAL_E_JSON_NODE;
    }
    readInt(pItem, "ID", stInfo.dwID);
    readInt(pItem, "Status", stInfo.dwStatus);
    readText(pItem, "Name", stInfo.szName);
    readUInt(pItem, "OfflineReason", stInfo.udwOfflineReason);
    const cJSON *pVms = jsonMember(pItem, "VMSCommon");
    if (pVms == nullptr) {
        KLOG_WAR("pJsVMSCommon is null");
        return 0;
    }
    readInt(pVms, "DevID", stInfo.dwDevID);
    readInt(pVms, "OrgID", stInfo.dwOrgID);
    readInt(pVms, "ChlIndex", stInfo.dwChlIndex);
    readUInt(pVms, "Permission", stInfo.udwPermission);
    const cJSON *pAttr = jsonMember(pVms, "VideoChannelAttributes");
    if (pAttr != nullptr) {
        readUInt(pAttr, "SpectralImagingType", stInfo.udwSpectralImagingType);
        readUInt(pAttr, "FunctionType", stInfo.udwFunctionType);
    }
    return 0;
}

template uint32_t COvraManager::parseChnBaseInfo(const cJSON *, OvraChnBaseInfo &);
template uint32_t COvraManager::parseChnBaseInfo(const cJSON *, ChnBaseInfo &);
template uint32_t COvraManager::parseChnBaseInfo(const cJSON *, DevChnDetailInfo &);

uint32_t COvraManager::parseFileInfo(const cJSON *pItem, OvraFileInfo *pstInfo)
{
    if (pItem == nullptr || pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pJsFileInfo : %p, pstFileInfo : %p", static_cast<const void *>(pItem),
                 static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    pstInfo->udwType = 255;
    readUInt(pItem, "Size", pstInfo->udwSize);
    readUInt(pItem, "Type", pstInfo->udwType);
    readUInt(pItem, "LastChange", pstInfo->udwLastChange);
    readText(pItem, "Name", pstInfo->szName);
    readText(pItem, "URL", pstInfo->szURL);
    uint32_t udwSize = pstInfo->udwSize;
    if (udwSize == 0) {
        return 0;
    }
    // The device chooses the size: nothing is allocated for more than one
    // picture may take, and size + 1 never wraps.
    if (udwSize >= getPicMemSize()) {
        KLOG_ERR("file size over limit, size : %u, limit : %u", udwSize, getPicMemSize());
        return KORVAL_E_NO_MEMORY;
    }
    // At most Size characters decoded, into as much as they decode to: the
    // work never costs the size a device announces.
    std::vector<uint8_t> bytes;
    (void)push_read::decodeKey(pItem, "Data", udwSize, udwSize, bytes);
    const uint8_t *pDecoded = bytes.data();
    const uint32_t udwLen = static_cast<uint32_t>(bytes.size());
    uint32_t udwRet = 0;
    if (udwLen == 0) {
        pstInfo->pData = nullptr;
    } else {
        pstInfo->udwSize = udwLen;
        if (udwLen >= kFileDataLimit) {
            KLOG_WAR("Pano Image Data Size error, Image Size over limit, imageSize = %u", udwLen);
        } else {
            if (pstInfo->pData == nullptr) {
                pstInfo->pData = newPictureData(udwLen);
            }
            if (pstInfo->pData == nullptr) {
                KLOG_ERR("Pano Image Data failed, memory new failed ");
                udwRet = KORVAL_E_NO_MEMORY;
            } else {
                std::memset(pstInfo->pData, 0, udwLen + 1);
                std::memcpy(pstInfo->pData, pDecoded, udwLen);
            }
        }
    }
    return udwRet;
}

int32_t COvraManager::parseIDIndex(std::string &strText)
{
    if (strText.size() < 14) {
        strText.assign(14, '0');
    } else {
        strText.replace(0, 14, 14, '0');
    }
    // A longer text saturates rather than wrapping into another channel.
    const long lValue = std::strtol(strText.c_str(), nullptr, 16);
    if (lValue > INT32_MAX) {
        return INT32_MAX;
    }
    return lValue < INT32_MIN ? INT32_MIN : static_cast<int32_t>(lValue);
}

uint32_t COvraManager::parseChannelID(const char *pszBuf, uint32_t &udwChn)
{
    if (pszBuf == nullptr) {
        KLOG_ERR("Invalid param. pszBuf : %p", static_cast<const void *>(pszBuf));
        return KORVAL_E_INVALID_PARAM;
    }
    const char *pFirst = std::strchr(pszBuf, '/');
    const char *pSecond = pFirst != nullptr ? std::strchr(pFirst + 1, '/') : nullptr;
    if (pSecond == nullptr) {
        KLOG_ERR("fail, buffer : %s", pszBuf);
        return kErrUnspecified;
    }
    int32_t dwLen = static_cast<int32_t>(pSecond - pFirst - 1);
    if (dwLen >= 8) {
        KLOG_ERR("fail, dwChlLen : %d, buffer : %s", dwLen, pszBuf);
        return kErrUnspecified;
    }
    char szChn[8] = {};
    std::memcpy(szChn, pFirst + 1, static_cast<size_t>(dwLen));
    udwChn = static_cast<uint32_t>(std::atoi(szChn));
    return 0;
}

int32_t COvraManager::parseOvraJson(const char *pszRetBuf, uint32_t udwRefSize, char *pszReference,
                                    cJSON **ppAlarmInfo, cJSON **ppRoot, cJSON **ppRelatedObjects)
{
    if (pszRetBuf == nullptr) {
        KLOG_ERR("Invalid param. pszRetBuf : %p", static_cast<const void *>(pszRetBuf));
        return -1;
    }
    const char *pBegin = std::strchr(pszRetBuf, '{');
    cJSON *pRoot = nullptr;
    if (pBegin != nullptr && std::strchr(pBegin, '}') != nullptr) {
        pRoot = loadJsonText(pBegin);
    }
    if (pRoot == nullptr) {
        KLOG_ERR("Parse response msg fail, return buf : %s", pszRetBuf);
        return -1;
    }
    std::string strReference;
    if (CJsonFunc::GetStdString(pRoot, "Reference", strReference) != 0) {
        KLOG_ERR("Get Reference fail, return buf : %s", pszRetBuf);
        cJSON_Delete(pRoot);
        return -1;
    }
    // A zero-sized buffer takes nothing (size - 1 would wrap).
    if (pszReference != nullptr && udwRefSize > 0) {
        size_t len = strReference.size() < udwRefSize - 1 ? strReference.size() : udwRefSize - 1;
        std::memcpy(pszReference, strReference.data(), len);
        pszReference[len] = '\0';
    }
    cJSON *pAlarmInfo = jsonMember(pRoot, "AlarmInfo");
    if (pAlarmInfo == nullptr || !cJSON_IsObject(pAlarmInfo)) {
        KLOG_ERR("Get AlarmInfo fail, return buf : %s", pszRetBuf);
        cJSON_Delete(pRoot);
        return -1;
    }
    if (ppAlarmInfo != nullptr) {
        *ppAlarmInfo = pAlarmInfo;
    }
    cJSON *pRelated = jsonMember(pRoot, "RelatedObjects");
    if (pRelated != nullptr) {
        if (ppRelatedObjects != nullptr) {
            *ppRelatedObjects = pRelated;
        }
    } else {
        KLOG_WAR("Get RelatedObjects fail, return buf : %s", pszRetBuf);
    }
    if (ppRoot != nullptr) {
        *ppRoot = pRoot;
    } else {
        cJSON_Delete(pRoot);  // nobody would free it
    }
    return 0;
}

uint32_t COvraManager::getHostByDomain(const char *pszAddr, const char *pszPassword, uint32_t &udwPort,
                                       std::string &strResolved)
{
    if (pszAddr == nullptr) {
        return 0;
    }
    if (CCommonFunc::isIPv4Addr(pszAddr) != 0 || CCommonFunc::isIPv6Addr(pszAddr) != 0) {
        return 0;
    }
    std::string strAddr = pszAddr;
    size_t pos = strAddr.find_last_of("/\\");
    std::string strServer = (pos == std::string::npos ? strAddr : strAddr.substr(0, pos)) + "/v3/s";
    std::string strDevName = pos == std::string::npos ? strAddr : strAddr.substr(pos + 1);
    char szAddr[260] = {};
    int32_t dwRet = SKYRELAY_GetHostByDomain(strServer.c_str(), strDevName.c_str(),
                                             pszPassword != nullptr ? pszPassword : "", szAddr, &udwPort);
    if (dwRet == 1) {
        szAddr[sizeof(szAddr) - 1] = '\0';
        strResolved = szAddr;
        return 1;
    }
    KLOG_DBG("Get DDNS info fail, retcode : %d, Url : %s", dwRet, pszAddr);
    std::string strPlain;
    uint32_t udwRet = CCommonFunc::getHostByDomain(pszAddr, strPlain);
    if (udwRet == 0) {
        strResolved = strPlain;
        return 1;
    }
    KLOG_ERR("Login. Get Domain info fail, retcode : %d, Url : %s", udwRet, pszAddr);
    return 0;
}

uint32_t COvraManager::parseFontInfo(const cJSON *pItem, OvraFontInfo &stInfo)
{
    if (pItem == nullptr) {
        KLOG_ERR("Invalid param, pJsFontInfo : %p", static_cast<const void *>(pItem));
        return KORVAL_E_INVALID_PARAM;
    }
    readUInt(pItem, "Font", stInfo.udwFont);
    readUInt(pItem, "Size", stInfo.udwSize);
    readUInt(pItem, "ReferFontSize", stInfo.udwReferFontSize);
    readUInt(pItem, "Gap", stInfo.udwGap);
    readUInt(pItem, "Color", stInfo.udwColor);
    readUInt(pItem, "ReferFontGap", stInfo.udwReferFontGap);
    readUInt(pItem, "LeftRightAlignment", stInfo.udwLeftRightAlignment);
    readUInt(pItem, "UpDownAlignment", stInfo.udwUpDownAlignment);
    readUInt(pItem, "ScrollType", stInfo.udwScrollType);
    readUInt(pItem, "ScrollSpeed", stInfo.udwScrollSpeed);
    readUInt(pItem, "LineSpace", stInfo.udwLineSpace);
    readUInt(pItem, "Bold", stInfo.dwBold);
    readUInt(pItem, "Slope", stInfo.dwSlope);
    readUInt(pItem, "Underline", stInfo.dwUnderline);
    return 0;
}

uint32_t COvraManager::parseAnalogClockScaleInfo(const cJSON *pItem, OvraAnalogClockScale &stInfo)
{
    if (pItem == nullptr) {
        KLOG_ERR("Invalid param, pJsAnalogClockScaleInfo : %p", static_cast<const void *>(pItem));
        return KORVAL_E_INVALID_PARAM;
    }
    readUInt(pItem, "Enabled", stInfo.dwEnabled);
    readUInt(pItem, "Type", stInfo.udwType);
    readUInt(pItem, "Thickness", stInfo.udwThickness);
    readUInt(pItem, "Color", stInfo.udwColor);
    return 0;
}

uint32_t COvraManager::parseAnalogClockHandleInfo(const cJSON *pItem, OvraAnalogClockHand &stInfo)
{
    if (pItem == nullptr) {
        KLOG_ERR("Invalid param, pJsAnalogClockHandleInfo : %p", static_cast<const void *>(pItem));
        return KORVAL_E_INVALID_PARAM;
    }
    readUInt(pItem, "Enabled", stInfo.dwEnabled);
    readUInt(pItem, "Color", stInfo.udwColor);
    return 0;
}

uint32_t COvraManager::packageFontInfo(cJSON *pObj, const OvraFontInfo &stInfo)
{
    if (pObj == nullptr) {
        KLOG_ERR("Invalid param, pJsFontInfo : %p", static_cast<void *>(pObj));
        return KORVAL_E_INVALID_PARAM;
    }
    addUInt(pObj, "Font", stInfo.udwFont);
    addUInt(pObj, "Size", stInfo.udwSize);
    addUInt(pObj, "ReferFontSize", stInfo.udwReferFontSize);
    addUInt(pObj, "Gap", stInfo.udwGap);
    addUInt(pObj, "ReferFontGap", stInfo.udwReferFontGap);
    addUInt(pObj, "Color", stInfo.udwColor);
    addUInt(pObj, "LeftRightAlignment", stInfo.udwLeftRightAlignment);
    addUInt(pObj, "UpDownAlignment", stInfo.udwUpDownAlignment);
    addUInt(pObj, "ScrollType", stInfo.udwScrollType);
    addUInt(pObj, "ScrollSpeed", stInfo.udwScrollSpeed);
    addUInt(pObj, "LineSpace", stInfo.udwLineSpace);
    addInt(pObj, "Bold", stInfo.dwBold);
    addInt(pObj, "Slope", stInfo.dwSlope);
    addInt(pObj, "Underline", stInfo.dwUnderline);
    return 0;
}

uint32_t COvraManager::packageAnalogClockScaleStyle(cJSON *pObj, const OvraAnalogClockScale &stInfo)
{
    if (pObj == nullptr) {
        KLOG_ERR("Invalid param, pJsAnalogClockScaleInfo : %p", static_cast<void *>(pObj));
        return KORVAL_E_INVALID_PARAM;
    }
    addInt(pObj, "Enabled", stInfo.dwEnabled);
    addUInt(pObj, "Type", stInfo.udwType);
    addUInt(pObj, "Thickness", stInfo.udwThickness);
    addUInt(pObj, "Color", stInfo.udwColor);
    return 0;
}

uint32_t COvraManager::packageAnalogClockHandleInfo(cJSON *pObj, const OvraAnalogClockHand &stInfo)
{
    if (pObj == nullptr) {
        KLOG_ERR("Invalid param, pJsAnalogClockHandleInfo : %p", static_cast<void *>(pObj));
        return KORVAL_E_INVALID_PARAM;
    }
    addInt(pObj, "Enabled", stInfo.dwEnabled);
    addUInt(pObj, "Color", stInfo.udwColor);
    return 0;
}

}  // namespace ns_Velkit
