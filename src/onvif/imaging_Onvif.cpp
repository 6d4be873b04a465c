/*
 * Reads, changes and writes back a video source's imaging settings over ONVIF, reads their allowed
 * ranges, and starts or stops a continuous focus move. The two reads and the focus commands each
 * hand one request to soapQuery; the reads also pass a lambda that copies the reply into the
 * caller's record. The write instead runs two calls on one soap context, because the structure it
 * sends is the reply it has just received. Reply elements are optional pointers, so each is tested
 * for null before it is read.
 */
#include "src/onvif/imaging_Onvif.h"

#include <cstring>

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

// Counts the terminating zero, so at most 15 characters of a defogging mode are sent.
constexpr size_t kDefoggingModeSize = 16;

// Defogging lies three Extension levels down, and a device may leave out any of them. Null means
// no defogging element was reported; otherwise the result points into the reply and is valid only
// as long as the reply is.
const tt__Defogging *defoggingOf(const tt__ImagingSettings20 &stIn)
{
    if (stIn.Extension == nullptr || stIn.Extension->Extension == nullptr ||
        stIn.Extension->Extension->Extension == nullptr) {
        return nullptr;
    }
    return stIn.Extension->Extension->Extension->Defogging;
}

// Copies only what the device reported. A field whose element is missing keeps the value the
// caller had in it, so a reused record can still hold older values.
void readSettings(const tt__ImagingSettings20 &stIn, OnvifImagingSettings &stOut)
{
    if (stIn.Brightness != nullptr) {
        stOut.fBrightness = *stIn.Brightness;
    }
    if (stIn.ColorSaturation != nullptr) {
        stOut.fColorSaturation = *stIn.ColorSaturation;
    }
    if (stIn.Contrast != nullptr) {
        stOut.fContrast = *stIn.Contrast;
    }
    if (stIn.Sharpness != nullptr) {
        stOut.fSharpness = *stIn.Sharpness;
    }
    if (stIn.IrCutFilter != nullptr) {
        // The enum's numbers are the record's numbers: AUTO arrives as 2 and is stored as 2.
        // setImagingSettings casts back the same way, so both sides must stay aligned.
        stOut.udwIrCutFilterMode = static_cast<uint32_t>(*stIn.IrCutFilter);
    }
    if (stIn.Focus != nullptr) {
        stOut.udwAutoFocusMode = static_cast<uint32_t>(stIn.Focus->AutoFocusMode);
    }
    const tt__Defogging *pDefogging = defoggingOf(stIn);
    if (pDefogging != nullptr) {
        if (pDefogging->Mode != nullptr) {
            stOut.strDefoggingMode = pDefogging->Mode;
        }
        if (pDefogging->Level != nullptr) {
            stOut.fDefoggingLevel = *pDefogging->Level;
        }
    }
}

// Sets both limits or neither; a null range leaves the caller's pair as it was.
void readRange(const tt__FloatRange *pRange, float &fMin, float &fMax)
{
    if (pRange != nullptr) {
        fMin = pRange->Min;
        fMax = pRange->Max;
    }
}

}  // namespace

uint32_t CImagingOnvif::getImagingSettings(const std::string &strVideoSourceToken, OnvifImagingSettings &stSettings)
{
    _timg__GetImagingSettings stReq;
    stReq.VideoSourceToken = soapText(strVideoSourceToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifImagingNamespaces(), soap_call___timg__GetImagingSettings, stReq,
                     "Get imageSettings fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _timg__GetImagingSettingsResponse &stResp) -> uint32_t {
            // A reply without settings counts as a failure, and stSettings is left untouched.
            if (stResp.ImagingSettings == nullptr) {
                KLOG_ERR("Response ImageSettings is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            readSettings(*stResp.ImagingSettings, stSettings);
            return 0;
        });
}

// The request carries a whole settings structure, so the current one is fetched first and only the
// part chosen by dwMode is replaced. If the read fails, nothing is written.
uint32_t CImagingOnvif::setImagingSettings(const std::string &strVideoSourceToken, int32_t dwMode,
                                           const OnvifImagingSettings &stSettings)
{
    const std::string strUrl = serviceUrl();
    if (strUrl.empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifImagingNamespaces(), ONVIF_HERE);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    // Declared ahead of both calls because the first reply, held in this context, is still needed
    // when the second is sent.
    CSoapGuard guard(pSoap);

    _timg__GetImagingSettings stGetReq;
    stGetReq.VideoSourceToken = soapText(strVideoSourceToken);
    _timg__GetImagingSettingsResponse stGetResp;
    uint32_t udwRet = signedCall(ONVIF_HERE, pSoap, strUrl,
                                 "Get ImageSettings fail, errcode : %d, retcode : %d, url : %s",
                                 soapCall(soap_call___timg__GetImagingSettings, stGetReq, stGetResp));
    if (udwRet != 0) {
        return udwRet;
    }
    tt__ImagingSettings20 *pCurrent = stGetResp.ImagingSettings;
    if (pCurrent == nullptr) {
        KLOG_ERR("Response ImageSettings is null, url : %s", strUrl.c_str());
        return kErrUnspecified;
    }

    // Values laid over the reply live until the write is sent.
    float fBrightness = stSettings.fBrightness;
    float fSaturation = stSettings.fColorSaturation;
    float fContrast = stSettings.fContrast;
    float fSharpness = stSettings.fSharpness;
    float fLevel = stSettings.fDefoggingLevel;
    enum tt__IrCutFilterMode enIrCut = static_cast<enum tt__IrCutFilterMode>(stSettings.udwIrCutFilterMode);
    // Zero-filled and copied one short of its size, so the text stays terminated even when cut: a
    // 20-character mode goes out as its first 15. Mode is a plain char pointer, hence a writable
    // buffer rather than c_str().
    char szMode[kDefoggingModeSize] = {};
    std::strncpy(szMode, stSettings.strDefoggingMode.c_str(), kDefoggingModeSize - 1);

    switch (dwMode) {
    case kOnvifImagingFocus:
        // Without a Focus element nothing is changed, yet the write below still goes out and its
        // result is returned. AutoFocusMode is a plain member, so it is set in place and the rest
        // of Focus goes back as read.
        if (pCurrent->Focus != nullptr) {
            pCurrent->Focus->AutoFocusMode = static_cast<enum tt__AutoFocusMode>(stSettings.udwAutoFocusMode);
        }
        break;
    case kOnvifImagingPicture:
    case kOnvifImagingNoSaturation:
        // These pointers are set even if the device reported no such element, so the values are
        // sent regardless. With kOnvifImagingNoSaturation, ColorSaturation still points at the
        // device's own value, which is returned unchanged.
        pCurrent->Brightness = &fBrightness;
        pCurrent->Contrast = &fContrast;
        pCurrent->Sharpness = &fSharpness;
        if (dwMode == kOnvifImagingPicture) {
            pCurrent->ColorSaturation = &fSaturation;
        }
        break;
    case kOnvifImagingDefogging: {
        // The const comes only from the helper's signature; the reply itself is modifiable.
        tt__Defogging *pDefogging = const_cast<tt__Defogging *>(defoggingOf(*pCurrent));
        if (pDefogging != nullptr) {
            pDefogging->Mode = szMode;
            pDefogging->Level = &fLevel;
        }
        break;
    }
    case kOnvifImagingIrCut:
        // Replaced only if the device reported a filter, so the element is never added for a
        // device that left it out.
        if (pCurrent->IrCutFilter != nullptr) {
            pCurrent->IrCutFilter = &enIrCut;
        }
        break;
    default:
        break;
    }

    // ForcePersistence is an optional element held by pointer, so the flag needs a variable that
    // outlives the call.
    bool bPersist = true;
    _timg__SetImagingSettings stSetReq;
    stSetReq.VideoSourceToken = soapText(strVideoSourceToken);
    // Sends the reply structure itself, so elements held as literal XML, such as Exposure and
    // WhiteBalance, go back with it.
    stSetReq.ImagingSettings = pCurrent;
    stSetReq.ForcePersistence = &bPersist;
    _timg__SetImagingSettingsResponse stSetResp;
    return signedCall(ONVIF_HERE, pSoap, strUrl, "Set image settings fail, errcode : %d, retcode : %d, url : %s",
                      soapCall(soap_call___timg__SetImagingSettings, stSetReq, stSetResp));
}

// The four ranges are filled independently, so one missing range does not stop the others.
// udwFetched is not touched here.
uint32_t CImagingOnvif::getImagingOptions(const std::string &strVideoSourceToken, OnvifImagingOptions &stOptions)
{
    _timg__GetOptions stReq;
    stReq.VideoSourceToken = soapText(strVideoSourceToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifImagingNamespaces(), soap_call___timg__GetOptions, stReq,
                     "Get options fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _timg__GetOptionsResponse &stResp) -> uint32_t {
            const tt__ImagingOptions20 *pIn = stResp.ImagingOptions;
            if (pIn == nullptr) {
                KLOG_ERR("Response ImagingOptions is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            readRange(pIn->Brightness, stOptions.fBrightnessMin, stOptions.fBrightnessMax);
            readRange(pIn->ColorSaturation, stOptions.fColorSaturationMin, stOptions.fColorSaturationMax);
            readRange(pIn->Contrast, stOptions.fContrastMin, stOptions.fContrastMax);
            readRange(pIn->Sharpness, stOptions.fSharpnessMin, stOptions.fSharpnessMax);
            return 0;
        });
}

uint32_t CImagingOnvif::moveImagingFocus(const std::string &strVideoSourceToken, const OnvifFocusMove &stMove)
{
    // The request only points at these nested locals, so they must stay in scope until soapQuery
    // returns.
    tt__ContinuousFocus stContinuous;
    stContinuous.Speed = stMove.fContinuousSpeed;
    tt__FocusMove stFocus;
    stFocus.Continuous = &stContinuous;
    _timg__Move stReq;
    stReq.VideoSourceToken = soapText(strVideoSourceToken);
    stReq.Focus = &stFocus;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifImagingNamespaces(), soap_call___timg__Move, stReq,
                     "Move image fail, errcode : %d, retcode : %d, url : %s");
}

// Ends a focus move on the given source. The reply has no content to read, so the result is just
// that of the call.
uint32_t CImagingOnvif::stopImagingFocus(const std::string &strVideoSourceToken)
{
    _timg__Stop stReq;
    stReq.VideoSourceToken = soapText(strVideoSourceToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifImagingNamespaces(), soap_call___timg__Stop, stReq,
                     "Stop image fail, errcode : %d, retcode : %d, url : %s");
}

}  // namespace ns_Velkit
