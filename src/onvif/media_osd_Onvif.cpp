// The on-screen displays of the media service: the library's date-and-time,
// channel-name and text-overlay slots sorted from, and written back to, the
// device's list of OSDs; and the same OSDs as a flat list.
#include <cstdio>
#include <cstring>

#include "onvif/soapH.h"
#include "src/onvif/media_Onvif.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kGridCentre = 5000;
constexpr uint32_t kSlotTime = 0;
constexpr uint32_t kSlotName = 1;
constexpr uint32_t kSlotOverlay = 2;
constexpr uint32_t kMaxPlainOsds = 7;
constexpr size_t kOsdTextChars = 67;
constexpr uint32_t kDefaultDateFormat = 4;
constexpr uint32_t kDefaultTimePosition = 200;
constexpr size_t kMaxListEntries = 8;
constexpr size_t kListTextChars = 63;

struct FormatRow {
    uint32_t udwCode;
    const char *pszText;
};
const FormatRow kOsdTimeFormatTable[] = {{1, "h:mm:ss tt"}, {1, "hh:mm:ss tt"}, {0, "H:mm:ss"}, {0, "HH:mm:ss"}};
const FormatRow kOsdDateFormatTable[] = {{0, "M/d/yyyy"},           {1, "MM/dd/yyyy"},          {2, "dd/MM/yyyy"},
                                         {3, "yyyy/MM/dd"},         {4, "yyyy-MM-dd"},          {5, "dddd, MMMM dd, yyyy"},
                                         {6, "MMMM dd, yyyy"},      {7, "dd MMMM, yyyy"}};

bool startsWith(const char *pszText, const char *pszPrefix)
{
    return pszText != nullptr && std::strncmp(pszText, pszPrefix, std::strlen(pszPrefix)) == 0;
}

int32_t thousandths(float fValue)
{
    return onvifFloatToI32(fValue * 1000.0f);
}

// A text of the record's fixed field, which may fill it without a terminator.
std::string fieldText(const char *pszField, size_t udwSize)
{
    return std::string(pszField, strnlen(pszField, udwSize));
}

void putText(const char *pszText, char *pszField, size_t udwChars)
{
    std::snprintf(pszField, udwChars + 1, "%s", pszText != nullptr ? pszText : "");
}

}  // namespace

uint32_t CMediaOnvif::_getOSDPosition_(const tt__OSDPosConfiguration *pPos, uint32_t &udwX, uint32_t &udwY)
{
    if (pPos == nullptr) {
        KLOG_ERR("Invalid OSD position : %p", static_cast<const void *>(pPos));
        return KORVAL_E_INVALID_PARAM;
    }
    float fX = 0;
    float fY = 0;
    if (pPos->Pos != nullptr) {
        fX = pPos->Pos->x;
        fY = pPos->Pos->y;
    } else if (startsWith(pPos->Type, "UpperLeft")) {
        fX = -1, fY = 1;
    } else if (startsWith(pPos->Type, "UpperRight")) {
        fX = 1, fY = 1;
    } else if (startsWith(pPos->Type, "LowerLeft")) {
        fX = -1, fY = -1;
    } else if (startsWith(pPos->Type, "LowerRight")) {
        fX = 1, fY = -1;
    } else {
        KLOG_ERR("Invalid OSD position, position type : %s", pPos->Type != nullptr ? pPos->Type : "");
        return KORVAL_E_INVALID_PARAM;
    }
    // A place off the picture is put on its edge; one that is no number has
    // none, and reads as (0, 0).
    if (!onvifOnSquare(fX, fX) || !onvifOnSquare(fY, fY)) {
        KLOG_ERR("Invalid OSD position, x : %f, y : %f", static_cast<double>(fX), static_cast<double>(fY));
        udwX = 0;
        udwY = 0;
        return KORVAL_E_INVALID_PARAM;
    }
    udwX = static_cast<uint32_t>(static_cast<int32_t>(kGridCentre) + thousandths(fX) * 5);
    udwY = static_cast<uint32_t>(static_cast<int32_t>(kGridCentre) - thousandths(fY) * 5);
    return 0;
}

void CMediaOnvif::_setOSDPosition_(uint32_t udwX, uint32_t udwY, tt__OSDPosConfiguration &stPos, tt__OSDVector &stVector)
{
    stVector.x = static_cast<float>((static_cast<double>(udwX) - kGridCentre) / kGridCentre);
    stVector.y = static_cast<float>(-(static_cast<double>(udwY) - kGridCentre) / kGridCentre);
    stPos.Type = const_cast<char *>("Custom");
    stPos.Pos = &stVector;
}

uint32_t CMediaOnvif::_getOSDTimeFormat_(const char *pszTimeFormat, uint32_t &udwCode)
{
    if (pszTimeFormat == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    udwCode = 0;
    bool bFound = false;
    for (const FormatRow &stRow : kOsdTimeFormatTable) {
        if (startsWith(pszTimeFormat, stRow.pszText)) {
            udwCode = stRow.udwCode;
            bFound = true;
        }
    }
    if (!bFound) {
        KLOG_ERR("Get OSD TimeFormat error, OSD TimeFormat type : %s", pszTimeFormat);
        return KORVAL_E_INVALID_PARAM;
    }
    return 0;
}

uint32_t CMediaOnvif::_convertTimeFormat_(uint32_t udwCode, const char *&pszTimeFormat)
{
    const char *pszFound = nullptr;
    for (const FormatRow &stRow : kOsdTimeFormatTable) {
        if (stRow.udwCode == udwCode) {
            pszFound = stRow.pszText;
        }
    }
    if (pszFound == nullptr) {
        KLOG_ERR("Convert TimeFormat error, TimeFormat type : %d", static_cast<int32_t>(udwCode));
        return KORVAL_E_INVALID_PARAM;
    }
    pszTimeFormat = pszFound;
    return 0;
}

uint32_t CMediaOnvif::_getOSDDateFormat_(const char *pszDateFormat)
{
    if (pszDateFormat == nullptr) {
        return kDefaultDateFormat;
    }
    for (const FormatRow &stRow : kOsdDateFormatTable) {
        if (startsWith(pszDateFormat, stRow.pszText)) {
            return stRow.udwCode;
        }
    }
    return kDefaultDateFormat;
}

uint32_t CMediaOnvif::_convertDateFormat_(uint32_t udwCode, const char *&pszDateFormat)
{
    for (const FormatRow &stRow : kOsdDateFormatTable) {
        if (stRow.udwCode == udwCode) {
            pszDateFormat = stRow.pszText;
            return 0;
        }
    }
    KLOG_ERR("Convert DateFormat error, DateFormat type : %d", static_cast<int32_t>(udwCode));
    return KORVAL_E_INVALID_PARAM;
}

// ---- inner requests on the caller's context ------------------------------------

uint32_t CMediaOnvif::_getOSDs_(struct soap *pSoap, const std::string &strVscToken, _trt__GetOSDsResponse &stResp)
{
    _trt__GetOSDs stReq;
    stReq.ConfigurationToken = soapText(strVscToken);
    return signedCall(ONVIF_HERE, pSoap, serviceUrl(), "Get OSD cfgs fail , errcode : %d, retcode : %d, url : %s",
                      soapCall(soap_call___trt__GetOSDs, stReq, stResp));
}

uint32_t CMediaOnvif::_getOSD_(struct soap *pSoap, const std::string &strOsdToken, _trt__GetOSDResponse &stResp)
{
    _trt__GetOSD stReq;
    stReq.OSDToken = soapText(strOsdToken);
    return signedCall(ONVIF_HERE, pSoap, serviceUrl(), "Get OSD Info fail, errcode : %d,  retcode : %d, url : %s",
                      soapCall(soap_call___trt__GetOSD, stReq, stResp));
}

uint32_t CMediaOnvif::_creatOSD_(struct soap *pSoap, tt__OSDConfiguration &stOsd, std::string &strOsdToken)
{
    _trt__CreateOSD stReq;
    stReq.OSD = &stOsd;
    _trt__CreateOSDResponse stResp;
    uint32_t udwRet = signedCall(ONVIF_HERE, pSoap, serviceUrl(), "Create OSD fail, errcode : %d, retcode : %d, url : %s",
                                 soapCall(soap_call___trt__CreateOSD, stReq, stResp));
    if (udwRet == 0 && stResp.OSDToken != nullptr) {
        strOsdToken = stResp.OSDToken;
    }
    return udwRet;
}

uint32_t CMediaOnvif::_setOSD_(struct soap *pSoap, tt__OSDConfiguration &stOsd)
{
    _trt__SetOSD stReq;
    stReq.OSD = &stOsd;
    _trt__SetOSDResponse stResp;
    return signedCall(ONVIF_HERE, pSoap, serviceUrl(), "Set OSD fail, errcode : %d, retcode : %d, url : %s",
                      soapCall(soap_call___trt__SetOSD, stReq, stResp));
}

uint32_t CMediaOnvif::_deleteOSD_(struct soap *pSoap, const std::string &strOsdToken)
{
    _trt__DeleteOSD stReq;
    stReq.OSDToken = soapText(strOsdToken);
    _trt__DeleteOSDResponse stResp;
    return signedCall(ONVIF_HERE, pSoap, serviceUrl(), "Delete OSD fail, errcode : %d, retcode : %d, url : %s",
                      soapCall(soap_call___trt__DeleteOSD, stReq, stResp));
}

// ---- the slots -------------------------------------------------------------------

uint32_t CMediaOnvif::getOSDCfg(const std::string &strVscToken, OSDCfg &stCfg, std::string (&astrTokens)[kOnvifOsdSlots])
{
    if (serviceUrl().empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifMediaNamespaces(), ONVIF_HERE);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    CSoapGuard guard(pSoap);
    _trt__GetOSDsResponse stResp;
    if (_getOSDs_(pSoap, strVscToken, stResp) != 0) {
        return kErrUnspecified;
    }
    bool bTime = false;
    bool bNameFound = false;
    bool bCandidate = false;
    OSDTextCfg stCandidate = {};
    std::string strCandidate;
    uint32_t udwPlain = 0;
    uint32_t udwOverlays = 0;
    const int iCount = stResp.OSDs != nullptr ? stResp.__sizeOSDs : 0;
    for (int i = 0; i < iCount; ++i) {
        const tt__OSDConfiguration &stOsd = stResp.OSDs[i];
        if (stOsd.token == nullptr) {
            KLOG_ERR("OSD token error.");
            stCfg.usOverlayNum = static_cast<uint16_t>(udwOverlays);
            return kErrUnspecified;
        }
        const tt__OSDTextConfiguration *pText = stOsd.TextString;
        const bool bText = stOsd.Type == tt__OSDType__Text && pText != nullptr && pText->Type != nullptr;
        if (bText && startsWith(pText->Type, "DateAndTime")) {
            if (bTime) {
                continue;
            }
            bTime = true;
            stCfg.stTime.udwEnable = 1;
            astrTokens[kSlotTime] = stOsd.token;
            _getOSDPosition_(stOsd.Position, stCfg.stTime.udwX, stCfg.stTime.udwY);
            _getOSDTimeFormat_(pText->TimeFormat, stCfg.stTime.udwTimeFormat);
            stCfg.stTime.udwDateFormat = _getOSDDateFormat_(pText->DateFormat);
            continue;
        }
        if (!bText || !startsWith(pText->Type, "Plain") || udwPlain >= kMaxPlainOsds) {
            KLOG_WAR("The OSD token error : %s", stOsd.token);
            continue;
        }
        ++udwPlain;
        OSDTextCfg *pSlot = nullptr;
        if (std::strcmp(stOsd.token, "1") == 0) {
            bNameFound = true;
            pSlot = &stCfg.stName;
            astrTokens[kSlotName] = stOsd.token;
        } else if (!bNameFound && !bCandidate) {
            bCandidate = true;
            pSlot = &stCandidate;
            strCandidate = stOsd.token;
        } else if (udwOverlays < KORVAL_MAX_OSD_OVERLAY_NUM) {
            pSlot = &stCfg.astOverlay[udwOverlays];
            astrTokens[kSlotOverlay + udwOverlays] = stOsd.token;
            ++udwOverlays;
        } else {
            continue;
        }
        pSlot->udwEnable = 1;
        _getOSDPosition_(stOsd.Position, pSlot->udwX, pSlot->udwY);
        putText(pText->PlainText, pSlot->szText, kOsdTextChars);
    }
    if (bNameFound && bCandidate) {
        for (uint32_t i = 0; i < KORVAL_MAX_OSD_OVERLAY_NUM; ++i) {
            if (stCfg.astOverlay[i].udwEnable == 0) {
                stCfg.astOverlay[i] = stCandidate;
                astrTokens[kSlotOverlay + i] = strCandidate;
                ++udwOverlays;
                break;
            }
        }
    } else if (!bNameFound && bCandidate) {
        stCfg.stName = stCandidate;
        astrTokens[kSlotName] = strCandidate;
    } else if (!bNameFound) {
        stCfg.stName = OSDTextCfg{};
        astrTokens[kSlotName].clear();
    }
    if (!bTime) {
        stCfg.stTime.udwTimeFormat = 0;
        stCfg.stTime.udwDateFormat = kDefaultDateFormat;
        stCfg.stTime.udwX = kDefaultTimePosition;
        stCfg.stTime.udwY = kDefaultTimePosition;
    }
    stCfg.usOverlayNum = static_cast<uint16_t>(std::min<uint32_t>(udwOverlays, KORVAL_MAX_OSD_OVERLAY_NUM));
    return 0;
}

uint32_t CMediaOnvif::writeOsdSlot(struct soap *pSoap, const std::string &strVscToken, const OsdSlotWrite &stSlot,
                                   std::string &strToken)
{
    if (stSlot.udwEnable != 1) {
        return strToken.empty() ? 0 : _deleteOSD_(pSoap, strToken);
    }
    tt__OSDVector stVector;
    tt__OSDPosConfiguration stPos;
    _setOSDPosition_(stSlot.udwX, stSlot.udwY, stPos, stVector);
    std::string strText = stSlot.strText;
    const char *pszTime = nullptr;
    const char *pszDate = nullptr;
    const bool bTimeOk = stSlot.bTime && _convertTimeFormat_(stSlot.udwTimeFormat, pszTime) == 0;
    const bool bDateOk = stSlot.bTime && _convertDateFormat_(stSlot.udwDateFormat, pszDate) == 0;
    const char *pszType = stSlot.bTime ? "DateAndTime" : "Plain";

    _trt__GetOSDResponse stGot;
    tt__OSDConfiguration *pOsd = nullptr;
    if (!strToken.empty() && _getOSD_(pSoap, strToken, stGot) == 0) {
        pOsd = stGot.OSD;
    }
    tt__OSDTextConfiguration stNewText;
    if (pOsd != nullptr && (stSlot.bTime || pOsd->token != nullptr)) {
        pOsd->Position = &stPos;
        if (pOsd->TextString == nullptr) {
            stNewText.Type = const_cast<char *>(pszType);
            pOsd->TextString = &stNewText;
        }
        tt__OSDTextConfiguration *pText = pOsd->TextString;
        if (stSlot.bTime) {
            if (bTimeOk) {
                pText->TimeFormat = const_cast<char *>(pszTime);
            }
            if (bDateOk) {
                pText->DateFormat = const_cast<char *>(pszDate);
            }
            pText->FontSize = nullptr;
            pText->FontColor = nullptr;
            pText->BackgroundColor = nullptr;
        } else {
            pText->PlainText = soapText(strText);
        }
        return _setOSD_(pSoap, *pOsd);
    }
    tt__OSDTextConfiguration stText;
    stText.Type = const_cast<char *>(pszType);
    if (stSlot.bTime) {
        stText.TimeFormat = bTimeOk ? const_cast<char *>(pszTime) : nullptr;
        stText.DateFormat = bDateOk ? const_cast<char *>(pszDate) : nullptr;
    } else {
        stText.PlainText = soapText(strText);
    }
    tt__OSDConfiguration stOsd;
    stOsd.Type = tt__OSDType__Text;
    stOsd.VideoSourceConfigurationToken = soapText(strVscToken);
    const std::string strOld = strToken;
    stOsd.token = strOld.empty() ? nullptr : soapText(strOld);
    stOsd.TextString = &stText;
    stOsd.Position = &stPos;
    return _creatOSD_(pSoap, stOsd, strToken);
}

uint32_t CMediaOnvif::setOSDCfgs(const std::string &strVscToken, const OSDCfg &stCfg,
                                 std::string (&astrTokens)[kOnvifOsdSlots])
{
    if (serviceUrl().empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifMediaNamespaces(), ONVIF_HERE);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    CSoapGuard guard(pSoap);
    _trt__GetOSDsResponse stList;
    if (_getOSDs_(pSoap, strVscToken, stList) != 0) {
        return kErrUnspecified;
    }
    OsdSlotWrite stTime;
    stTime.bTime = true;
    stTime.udwEnable = stCfg.stTime.udwEnable;
    stTime.udwX = stCfg.stTime.udwX;
    stTime.udwY = stCfg.stTime.udwY;
    stTime.udwTimeFormat = stCfg.stTime.udwTimeFormat;
    stTime.udwDateFormat = stCfg.stTime.udwDateFormat;
    if (writeOsdSlot(pSoap, strVscToken, stTime, astrTokens[kSlotTime]) != 0) {
        return kErrUnspecified;
    }
    auto textSlot = [](const OSDTextCfg &stText) {
        OsdSlotWrite stSlot;
        stSlot.udwEnable = stText.udwEnable;
        stSlot.udwX = stText.udwX;
        stSlot.udwY = stText.udwY;
        stSlot.strText = fieldText(stText.szText, sizeof(stText.szText));
        return stSlot;
    };
    if (writeOsdSlot(pSoap, strVscToken, textSlot(stCfg.stName), astrTokens[kSlotName]) != 0) {
        return kErrUnspecified;
    }
    const uint32_t udwOverlays = std::min<uint32_t>(stCfg.usOverlayNum, KORVAL_MAX_OSD_OVERLAY_NUM);
    for (uint32_t i = 0; i < udwOverlays; ++i) {
        if (writeOsdSlot(pSoap, strVscToken, textSlot(stCfg.astOverlay[i]), astrTokens[kSlotOverlay + i]) != 0) {
            return kErrUnspecified;
        }
    }
    return 0;
}

// ---- the flat list -------------------------------------------------------------

uint32_t CMediaOnvif::getOsdCfgEx(const std::string &strVscToken, std::vector<OnvifOsdEntry> &vecEntries)
{
    _trt__GetOSDs stReq;
    stReq.ConfigurationToken = soapText(strVscToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifMediaNamespaces(), soap_call___trt__GetOSDs, stReq,
                     "Failed to get OSD configurations , errcode : %d, retcode : %d, url : %s",
                     [&](const _trt__GetOSDsResponse &stResp) -> uint32_t {
            const int iCount = stResp.OSDs != nullptr ? stResp.__sizeOSDs : 0;
            for (int i = 0; i < iCount && vecEntries.size() < kMaxListEntries; ++i) {
                const tt__OSDConfiguration &stOsd = stResp.OSDs[i];
                if (stOsd.token == nullptr) {
                    KLOG_ERR("OSD token error.");
                    return kErrUnspecified;
                }
                OnvifOsdEntry stEntry;
                stEntry.strToken = stOsd.token;
                if (_getOSDPosition_(stOsd.Position, stEntry.udwX, stEntry.udwY) != 0) {
                    stEntry.udwX = 0;
                    stEntry.udwY = 0;
                }
                const tt__OSDTextConfiguration *pText = stOsd.TextString;
                if (stOsd.Type == tt__OSDType__Text && pText != nullptr && pText->Type != nullptr) {
                    if (std::strcmp(pText->Type, "DateAndTime") == 0) {
                        stEntry.udwKind = 0;
                        if (pText->DateFormat != nullptr && pText->TimeFormat != nullptr) {
                            stEntry.strText = std::string(pText->DateFormat) + "." + pText->TimeFormat;
                            stEntry.strText.resize(std::min(stEntry.strText.size(), kListTextChars));
                        }
                    } else if (std::strcmp(pText->Type, "Plain") == 0) {
                        stEntry.udwKind = 1;
                        if (pText->PlainText != nullptr) {
                            stEntry.strText = pText->PlainText;
                        }
                    }
                }
                vecEntries.push_back(stEntry);
            }
            return 0;
        });
}

uint32_t CMediaOnvif::setOsdCfgEx(uint32_t, const std::vector<OnvifOsdEntry> &vecEntries)
{
    for (const OnvifOsdEntry &stEntry : vecEntries) {
        tt__OSDVector stVector;
        tt__OSDPosConfiguration stPos;
        _setOSDPosition_(stEntry.udwX, stEntry.udwY, stPos, stVector);
        tt__OSDTextConfiguration stText;
        std::string strDate;
        std::string strTime;
        std::string strPlain = stEntry.strText;
        if (stEntry.udwKind == 0) {
            const size_t udwDot = stEntry.strText.find('.');
            strDate = udwDot == std::string::npos ? stEntry.strText : stEntry.strText.substr(0, udwDot);
            strTime = udwDot == std::string::npos ? stEntry.strText : stEntry.strText.substr(udwDot + 1);
            stText.Type = const_cast<char *>("DateAndTime");
            stText.DateFormat = soapText(strDate);
            stText.TimeFormat = soapText(strTime);
        } else if (stEntry.udwKind == 1) {
            stText.Type = const_cast<char *>("Plain");
            stText.PlainText = soapText(strPlain);
        }
        tt__OSDConfiguration stOsd;
        stOsd.token = soapText(stEntry.strToken);
        stOsd.Type = tt__OSDType__Text;
        stOsd.Position = &stPos;
        stOsd.TextString = &stText;
        _trt__SetOSD stReq;
        stReq.OSD = &stOsd;
        _trt__SetOSDResponse stResp;
        uint32_t udwRet = ONVIF_REQUEST(
            serviceUrl(), onvifMediaNamespaces(), "Set OSD fail, errcode : %d, retcode : %d, url : %s",
            soapCall(soap_call___trt__SetOSD, stReq, stResp), nullptr);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

}  // namespace ns_Velkit
