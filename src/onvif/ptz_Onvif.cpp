#include "src/onvif/ptz_Onvif.h"

#include <algorithm>
#include <cstring>

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

constexpr float kSpeedLevelScale = 10.0f;
constexpr float kSpeedLevelRounding = 0.05f;

// The wire form of one vector; the pieces live as long as the object.
class CPtzWire {
public:
    CPtzWire(const OnvifPtzVector &stVector, bool bSpaces)
    {
        m_stPanTilt.x = stVector.fPanTiltX;
        m_stPanTilt.y = stVector.fPanTiltY;
        m_stPanTilt.space = bSpaces ? soapText(stVector.strPanTiltSpace) : nullptr;
        m_stZoom.x = stVector.fZoomX;
        m_stZoom.space = bSpaces ? soapText(stVector.strZoomSpace) : nullptr;
    }
    template <typename Wire>
    Wire *into(Wire &stOut, bool bPanTilt = true, bool bZoom = true)
    {
        stOut.PanTilt = bPanTilt ? &m_stPanTilt : nullptr;
        stOut.Zoom = bZoom ? &m_stZoom : nullptr;
        return &stOut;
    }

private:
    tt__Vector2D m_stPanTilt;
    tt__Vector1D m_stZoom;
};

template <typename Wire>
void readVector(const Wire *pIn, OnvifPtzVector &stOut)
{
    if (pIn == nullptr) {
        return;
    }
    if (const tt__Vector2D *pPanTilt = pIn->PanTilt) {
        stOut.fPanTiltX = pPanTilt->x;
        stOut.fPanTiltY = pPanTilt->y;
        if (pPanTilt->space != nullptr) {
            stOut.strPanTiltSpace = pPanTilt->space;
        }
    }
    if (const tt__Vector1D *pZoom = pIn->Zoom) {
        stOut.fZoomX = pZoom->x;
        if (pZoom->space != nullptr) {
            stOut.strZoomSpace = pZoom->space;
        }
    }
}

void readRange(const tt__FloatRange *pRange, float &fMin, float &fMax)
{
    if (pRange != nullptr) {
        fMin = pRange->Min;
        fMax = pRange->Max;
    }
}

void readSpace(const tt__Space2DDescription *pList, int iCount, OnvifPtzSpace &stSpace)
{
    if (pList == nullptr || iCount <= 0) {
        return;
    }
    stSpace.udwCount = static_cast<uint32_t>(iCount);
    if (pList->URI != nullptr) {
        stSpace.strUri = pList->URI;
    }
    readRange(pList->XRange, stSpace.fXMin, stSpace.fXMax);
    readRange(pList->YRange, stSpace.fYMin, stSpace.fYMax);
}

void readSpace(const tt__Space1DDescription *pList, int iCount, OnvifPtzSpace &stSpace)
{
    if (pList == nullptr || iCount <= 0) {
        return;
    }
    stSpace.udwCount = static_cast<uint32_t>(iCount);
    if (pList->URI != nullptr) {
        stSpace.strUri = pList->URI;
    }
    readRange(pList->XRange, stSpace.fXMin, stSpace.fXMax);
}

bool hasNoSpace(const tt__PTZSpaces &stIn)
{
    return stIn.__sizeAbsolutePanTiltPositionSpace <= 0 && stIn.__sizeAbsoluteZoomPositionSpace <= 0 &&
           stIn.__sizeRelativePanTiltTranslationSpace <= 0 && stIn.__sizeRelativeZoomTranslationSpace <= 0 &&
           stIn.__sizeContinuousPanTiltVelocitySpace <= 0 && stIn.__sizeContinuousZoomVelocitySpace <= 0 &&
           stIn.__sizePanTiltSpeedSpace <= 0 && stIn.__sizeZoomSpeedSpace <= 0;
}

void readSpaces(const tt__PTZSpaces &stIn, OnvifPtzSpaces &stOut)
{
    readSpace(stIn.AbsolutePanTiltPositionSpace, stIn.__sizeAbsolutePanTiltPositionSpace, stOut.stAbsolutePanTilt);
    readSpace(stIn.AbsoluteZoomPositionSpace, stIn.__sizeAbsoluteZoomPositionSpace, stOut.stAbsoluteZoom);
    readSpace(stIn.RelativePanTiltTranslationSpace, stIn.__sizeRelativePanTiltTranslationSpace,
              stOut.stRelativePanTilt);
    readSpace(stIn.RelativeZoomTranslationSpace, stIn.__sizeRelativeZoomTranslationSpace, stOut.stRelativeZoom);
    readSpace(stIn.ContinuousPanTiltVelocitySpace, stIn.__sizeContinuousPanTiltVelocitySpace,
              stOut.stContinuousPanTilt);
    readSpace(stIn.ContinuousZoomVelocitySpace, stIn.__sizeContinuousZoomVelocitySpace, stOut.stContinuousZoom);
    readSpace(stIn.PanTiltSpeedSpace, stIn.__sizePanTiltSpeedSpace, stOut.stPanTiltSpeed);
    readSpace(stIn.ZoomSpeedSpace, stIn.__sizeZoomSpeedSpace, stOut.stZoomSpeed);
}

void readDirection(const tt__PTControlDirectionOptions &stIn, OnvifPtzDirection &stOut)
{
    if (stIn.EFlip != nullptr && stIn.EFlip->__sizeMode > 0 && stIn.EFlip->Mode != nullptr) {
        stOut.udwEFlipCount = static_cast<uint32_t>(stIn.EFlip->__sizeMode);
        stOut.udwEFlipMode = static_cast<uint32_t>(stIn.EFlip->Mode[0]);
    }
    if (stIn.Reverse != nullptr && stIn.Reverse->__sizeMode > 0 && stIn.Reverse->Mode != nullptr) {
        stOut.udwReverseCount = static_cast<uint32_t>(stIn.Reverse->__sizeMode);
        stOut.udwReverseMode = static_cast<uint32_t>(stIn.Reverse->Mode[0]);
    }
}

void readTour(const tt__PresetTour &stIn, OnvifPtzTour &stOut)
{
    stOut = OnvifPtzTour();
    if (stIn.token != nullptr) {
        stOut.strToken = stIn.token;
    }
    if (stIn.Name != nullptr) {
        stOut.strName = stIn.Name;
    }
    const uint32_t udwSpots =
        stIn.TourSpot != nullptr ? std::min(static_cast<uint32_t>(std::max(stIn.__sizeTourSpot, 0)), kOnvifMaxTourSpots)
                                 : 0;
    stOut.udwSpotCount = udwSpots;
    for (uint32_t i = 0; i < udwSpots; ++i) {
        const tt__PTZPresetTourSpot &stSpot = stIn.TourSpot[i];
        OnvifPtzTourSpot &stOutSpot = stOut.astSpots[i];
        if (stSpot.Speed != nullptr && stSpot.Speed->PanTilt != nullptr) {
            stOutSpot.udwSpeedLevel = onvifTourSpeedLevel(stSpot.Speed->PanTilt->x);
        }
        if (stSpot.StayTime != nullptr) {
            // Within the record's field: longer is its longest, negative none.
            stOutSpot.udwStayTimeMs = static_cast<uint32_t>(std::clamp<int64_t>(*stSpot.StayTime, 0, UINT32_MAX));
        }
        // A spot at home, at a position or of an extension names no preset.
        if (stSpot.PresetDetail != nullptr && stSpot.PresetDetail->PresetToken != nullptr) {
            stOutSpot.strPresetToken = stSpot.PresetDetail->PresetToken;
        }
    }
}

// A request that names only the profile.
template <typename Request>
Request profileRequest(const std::string &strProfileToken)
{
    Request stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    return stReq;
}

}  // namespace

uint32_t onvifTourSpeedLevel(float fPanTiltX)
{
    return onvifFloatToU32((fPanTiltX + kSpeedLevelRounding) * kSpeedLevelScale);
}

float onvifTourSpeed(uint32_t udwLevel)
{
    return static_cast<float>(udwLevel) / kSpeedLevelScale;
}

// Up to udwMax items of a reply's list, each read by readOne(item, index);
// a reply without any logs "Response <what> is null" and answers udwNone.
template <typename Item, typename ReadOne>
uint32_t CPTZOnvif::readList(const Item *pItems, int iSize, uint32_t udwMax, uint32_t &udwCount, const char *pszWhat,
                             uint32_t udwNone, const ReadOne &readOne)
{
    if (pItems == nullptr || iSize <= 0) {
        KLOG_ERR("Response %s is null, url : %s", pszWhat, serviceUrl().c_str());
        return udwNone;
    }
    udwCount = std::min(static_cast<uint32_t>(iSize), udwMax);
    for (uint32_t i = 0; i < udwCount; ++i) {
        readOne(pItems[i], i);
    }
    return 0;
}

template <typename Req, typename Resp, typename Read>
uint32_t CPTZOnvif::query(const OnvifCallSite &site,
                          int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &), Req &stReq,
                          const char *pszFailFormat, const Read &read)
{
    return soapQuery(site, serviceUrl(), onvifPTZNamespaces(), pfnCall, stReq, pszFailFormat, read);
}

template <typename Req, typename Resp>
uint32_t CPTZOnvif::command(const OnvifCallSite &site,
                            int (*pfnCall)(struct soap *, const char *, const char *, Req *, Resp &), Req &stReq,
                            const char *pszFailFormat)
{
    return soapQuery(site, serviceUrl(), onvifPTZNamespaces(), pfnCall, stReq, pszFailFormat);
}

uint32_t CPTZOnvif::getPTZNode(const std::string &strNodeToken, OnvifPtzNodeInfo &stNode)
{
    _tptz__GetNode stReq;
    stReq.NodeToken = soapText(strNodeToken);
    return query(ONVIF_HERE, soap_call___tptz__GetNode, stReq,
                 "Get PTZ node fail, errcode : %d, retcode : %d, url : %s",
                 [&](const _tptz__GetNodeResponse &stResp) -> uint32_t {
            const tt__PTZNode *pNode = stResp.PTZNode;
            if (pNode == nullptr) {
                KLOG_ERR("PTZNode is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            if (pNode->token != nullptr) {
                stNode.strToken = pNode->token;
            }
            if (pNode->Name != nullptr) {
                stNode.strName = pNode->Name;
            }
            stNode.udwPresetMax = static_cast<uint32_t>(pNode->MaximumNumberOfPresets);
            stNode.udwHomeSupported = pNode->HomeSupported ? 1 : 0;
            const int iAux = pNode->AuxiliaryCommands != nullptr ? std::max(pNode->__sizeAuxiliaryCommands, 0) : 0;
            stNode.udwAuxCount = static_cast<uint32_t>(iAux);
            const uint32_t udwKept = std::min(static_cast<uint32_t>(iAux), kOnvifMaxAuxCommands);
            for (uint32_t i = 0; i < udwKept; ++i) {
                const char *pszAux = pNode->AuxiliaryCommands[i] != nullptr ? pNode->AuxiliaryCommands[i] : "";
                std::strncpy(stNode.aszAuxCommands[i], pszAux, kOnvifAuxCommandSize - 1);
                stNode.aszAuxCommands[i][kOnvifAuxCommandSize - 1] = '\0';
            }
            return 0;
        });
}

uint32_t CPTZOnvif::getPTZConfigOptions(const std::string &strConfigToken, OnvifPtzConfigOptions &stOptions)
{
    _tptz__GetConfigurationOptions stReq;
    stReq.ConfigurationToken = soapText(strConfigToken);
    return query(ONVIF_HERE, soap_call___tptz__GetConfigurationOptions, stReq,
                 "Get PTZ cfg Options fail, errcode : %d, retcode : %d, url : %s",
                 [&](const _tptz__GetConfigurationOptionsResponse &stResp) -> uint32_t {
            const tt__PTZConfigurationOptions *pIn = stResp.PTZConfigurationOptions;
            if (pIn == nullptr) {
                KLOG_ERR("PTZ cfg Options is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            if (pIn->Spaces != nullptr && hasNoSpace(*pIn->Spaces)) {
                return kErrUnspecified;
            }
            if (pIn->Spaces != nullptr) {
                stOptions.udwSupported = 1;
                readSpaces(*pIn->Spaces, stOptions.stSpaces);
            }
            if (pIn->PTZTimeout != nullptr) {
                stOptions.ddwTimeoutMin = pIn->PTZTimeout->Min;
                stOptions.ddwTimeoutMax = pIn->PTZTimeout->Max;
            }
            // One control-direction block comes back: only a first entry has a source.
            if (pIn->PTControlDirection != nullptr && stOptions.udwDirectionCapacity >= 1 &&
                stOptions.pstDirections != nullptr) {
                readDirection(*pIn->PTControlDirection, stOptions.pstDirections[0]);
            }
            return 0;
        });
}

uint32_t CPTZOnvif::absoluteMovePTZ(const std::string &strProfileToken, const OnvifPtzAbsoluteMove &stMove)
{
    CPtzWire position(stMove.stPosition, true);
    CPtzWire speed(stMove.stSpeed, true);
    tt__PTZVector stPosition;
    tt__PTZSpeed stSpeed;
    _tptz__AbsoluteMove stReq = profileRequest<_tptz__AbsoluteMove>(strProfileToken);
    stReq.Position = position.into(stPosition);
    stReq.Speed = speed.into(stSpeed);
    return command(ONVIF_HERE, soap_call___tptz__AbsoluteMove, stReq,
                   "Absolute Move PTZ fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::continuousMovePTZ(const std::string &strProfileToken, const OnvifPtzVector &stVelocity)
{
    CPtzWire velocity(stVelocity, false);
    tt__PTZSpeed stSpeed;
    _tptz__ContinuousMove stReq = profileRequest<_tptz__ContinuousMove>(strProfileToken);
    stReq.Velocity = velocity.into(stSpeed, stVelocity.udwPanTiltPresent == 1, stVelocity.udwZoomPresent == 1);
    return command(ONVIF_HERE, soap_call___tptz__ContinuousMove, stReq,
                   "Continuous Move PTZ fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::stopPTZ(const std::string &strProfileToken, const OnvifPtzStopFlags &stFlags)
{
    bool bPanTilt = stFlags.udwStopPanTilt == 1;
    bool bZoom = stFlags.udwStopZoom == 1;
    _tptz__Stop stReq = profileRequest<_tptz__Stop>(strProfileToken);
    stReq.PanTilt = &bPanTilt;
    stReq.Zoom = &bZoom;
    return command(ONVIF_HERE, soap_call___tptz__Stop, stReq, "Stop PTZ fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::getPTZStatus(const std::string &strProfileToken, OnvifPtzStatusInfo &stStatus)
{
    _tptz__GetStatus stReq = profileRequest<_tptz__GetStatus>(strProfileToken);
    return query(ONVIF_HERE, soap_call___tptz__GetStatus, stReq,
                 "Get PTZ status fail, errcode : %d, retcode : %d, url : %s",
                 [&](const _tptz__GetStatusResponse &stResp) -> uint32_t {
            const tt__PTZStatus *pIn = stResp.PTZStatus;
            if (pIn == nullptr) {
                KLOG_ERR("PTZStatus is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            readVector(pIn->Position, stStatus.stPosition);
            if (pIn->MoveStatus != nullptr && pIn->MoveStatus->PanTilt != nullptr) {
                stStatus.udwPanTiltMoveStatus = static_cast<uint32_t>(*pIn->MoveStatus->PanTilt);
            }
            if (pIn->MoveStatus != nullptr && pIn->MoveStatus->Zoom != nullptr) {
                stStatus.udwZoomMoveStatus = static_cast<uint32_t>(*pIn->MoveStatus->Zoom);
            }
            return 0;
        });
}

uint32_t CPTZOnvif::setPTZPreset(const std::string &strProfileToken, const std::string &strPresetName,
                                 const std::string &strPresetToken, std::string *pstrAnswered)
{
    _tptz__SetPreset stReq = profileRequest<_tptz__SetPreset>(strProfileToken);
    stReq.PresetName = soapText(strPresetName);
    stReq.PresetToken = strPresetToken.empty() ? nullptr : soapText(strPresetToken);
    return query(ONVIF_HERE, soap_call___tptz__SetPreset, stReq,
                 "Set PTZ preset fail, errcode : %d, retcode : %d, url : %s",
                 [&](const _tptz__SetPresetResponse &stResp) -> uint32_t {
            if (pstrAnswered != nullptr) {
                *pstrAnswered = stResp.PresetToken != nullptr ? stResp.PresetToken : "";
            }
            return 0;
        });
}

uint32_t CPTZOnvif::getPTZPresets(const std::string &strProfileToken, OnvifPtzPresetList &stList)
{
    _tptz__GetPresets stReq = profileRequest<_tptz__GetPresets>(strProfileToken);
    return query(ONVIF_HERE, soap_call___tptz__GetPresets, stReq,
                 "Get PTZ preset fail, errcode : %d, retcode : %d, url : %s",
                 [&](const _tptz__GetPresetsResponse &stResp) -> uint32_t {
            return readList(stResp.Preset, stResp.__sizePreset, kOnvifMaxPresets, stList.udwCount, "Preset",
                            KORVAL_E_FIND_END, [&](const tt__PTZPreset &stIn, uint32_t i) {
                                OnvifPtzPreset &stOut = stList.astPresets[i];
                                stOut = OnvifPtzPreset();
                                if (stIn.Name != nullptr) {
                                    stOut.strName = stIn.Name;
                                }
                                if (stIn.token != nullptr) {
                                    stOut.strToken = stIn.token;
                                }
                                readVector(stIn.PTZPosition, stOut.stPosition);
                            });
        });
}

uint32_t CPTZOnvif::gotoPTZPreset(const std::string &strProfileToken, const std::string &strPresetToken)
{
    _tptz__GotoPreset stReq = profileRequest<_tptz__GotoPreset>(strProfileToken);
    stReq.PresetToken = soapText(strPresetToken);
    return command(ONVIF_HERE, soap_call___tptz__GotoPreset, stReq,
                   "Goto PTZ preset fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::removePTZPreset(const std::string &strProfileToken, const std::string &strPresetToken)
{
    _tptz__RemovePreset stReq = profileRequest<_tptz__RemovePreset>(strProfileToken);
    stReq.PresetToken = soapText(strPresetToken);
    return command(ONVIF_HERE, soap_call___tptz__RemovePreset, stReq,
                   "Remove PTZ preset fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::gotoPTZHomePosition(const std::string &strProfileToken, const OnvifPtzVector &stSpeed)
{
    CPtzWire speed(stSpeed, true);
    tt__PTZSpeed stWire;
    _tptz__GotoHomePosition stReq = profileRequest<_tptz__GotoHomePosition>(strProfileToken);
    stReq.Speed = speed.into(stWire);
    return command(ONVIF_HERE, soap_call___tptz__GotoHomePosition, stReq,
                   "Goto HomePosition fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::setPTZHomePosition(const std::string &strProfileToken)
{
    _tptz__SetHomePosition stReq = profileRequest<_tptz__SetHomePosition>(strProfileToken);
    return command(ONVIF_HERE, soap_call___tptz__SetHomePosition, stReq,
                   "Set Home Position fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::sendPTZAuxiliaryCommond(const std::string &strProfileToken, const std::string &strAuxiliary)
{
    _tptz__SendAuxiliaryCommand stReq = profileRequest<_tptz__SendAuxiliaryCommand>(strProfileToken);
    stReq.AuxiliaryData = soapText(strAuxiliary);
    return command(ONVIF_HERE, soap_call___tptz__SendAuxiliaryCommand, stReq,
                   "Send Auxiliary Command fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::createPTZPresetTour(const std::string &strProfileToken, std::string &strTourToken)
{
    _tptz__CreatePresetTour stReq = profileRequest<_tptz__CreatePresetTour>(strProfileToken);
    return query(ONVIF_HERE, soap_call___tptz__CreatePresetTour, stReq,
                 "Create PresetTour fail, errcode : %d, retcode : %d, url : %s",
                 [&](const _tptz__CreatePresetTourResponse &stResp) -> uint32_t {
            if (stResp.PresetTourToken == nullptr) {
                KLOG_ERR("Response PresetTourToken is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            strTourToken = stResp.PresetTourToken;
            return 0;
        });
}

uint32_t CPTZOnvif::getPTZPresetTours(const std::string &strProfileToken, OnvifPtzTourList &stList)
{
    _tptz__GetPresetTours stReq = profileRequest<_tptz__GetPresetTours>(strProfileToken);
    return query(ONVIF_HERE, soap_call___tptz__GetPresetTours, stReq,
                 "Get all PresetTours fail, errcode : %d, retcode : %d, url : %s",
                 [&](const _tptz__GetPresetToursResponse &stResp) -> uint32_t {
            return readList(stResp.PresetTour, stResp.__sizePresetTour, kOnvifMaxTours, stList.udwCount,
                            "PresetTours", kErrUnspecified,
                            [&](const tt__PresetTour &stIn, uint32_t i) { readTour(stIn, stList.astTours[i]); });
        });
}

uint32_t CPTZOnvif::modifyPTZTour(const std::string &strProfileToken, const OnvifPtzTour &stTour)
{
    const uint32_t udwSpots = std::min(stTour.udwSpotCount, kOnvifMaxTourSpots);
    tt__PTZPresetTourPresetDetail astDetails[kOnvifMaxTourSpots];
    tt__Vector2D astSpeeds[kOnvifMaxTourSpots];
    tt__PTZSpeed astSpeedWires[kOnvifMaxTourSpots];
    xsd__duration addwStay[kOnvifMaxTourSpots];
    tt__PTZPresetTourSpot astSpots[kOnvifMaxTourSpots];
    for (uint32_t i = 0; i < udwSpots; ++i) {
        const OnvifPtzTourSpot &stSpot = stTour.astSpots[i];
        astDetails[i].PresetToken = soapText(stSpot.strPresetToken);
        astSpeeds[i].x = onvifTourSpeed(stSpot.udwSpeedLevel);
        astSpeeds[i].y = astSpeeds[i].x;
        astSpeedWires[i].PanTilt = &astSpeeds[i];
        addwStay[i] = static_cast<xsd__duration>(stSpot.udwStayTimeMs);
        astSpots[i].PresetDetail = &astDetails[i];
        astSpots[i].Speed = &astSpeedWires[i];
        astSpots[i].StayTime = &addwStay[i];
    }
    tt__PTZPresetTourStatus stStatus;
    stStatus.State = tt__PTZPresetTourState__Idle;
    tt__PresetTour stWire;
    stWire.token = soapText(stTour.strToken);
    stWire.Name = soapText(stTour.strName);
    stWire.Status = &stStatus;
    stWire.AutoStart = true;
    stWire.__sizeTourSpot = static_cast<int>(udwSpots);
    stWire.TourSpot = udwSpots > 0 ? astSpots : nullptr;
    _tptz__ModifyPresetTour stReq = profileRequest<_tptz__ModifyPresetTour>(strProfileToken);
    stReq.PresetTour = &stWire;
    return command(ONVIF_HERE, soap_call___tptz__ModifyPresetTour, stReq,
                   "Modify preset tour fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::operatePresetTour(const std::string &strProfileToken, const std::string &strTourToken,
                                      uint32_t udwOperation, const char *pszFailFormat)
{
    _tptz__OperatePresetTour stReq = profileRequest<_tptz__OperatePresetTour>(strProfileToken);
    stReq.PresetTourToken = soapText(strTourToken);
    stReq.Operation = static_cast<tt__PTZPresetTourOperation>(udwOperation);
    return command(ONVIF_HERE, soap_call___tptz__OperatePresetTour, stReq, pszFailFormat);
}

uint32_t CPTZOnvif::startPTZPresetTour(const std::string &strProfileToken, const std::string &strTourToken)
{
    return operatePresetTour(strProfileToken, strTourToken, tt__PTZPresetTourOperation__Start,
                             "Start preset tour fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::stopPTZPresetTour(const std::string &strProfileToken, const std::string &strTourToken)
{
    return operatePresetTour(strProfileToken, strTourToken, tt__PTZPresetTourOperation__Stop,
                             "Stop preset tour fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPTZOnvif::removePTZPresetTour(const std::string &strProfileToken, const std::string &strTourToken)
{
    _tptz__RemovePresetTour stReq = profileRequest<_tptz__RemovePresetTour>(strProfileToken);
    stReq.PresetTourToken = soapText(strTourToken);
    return command(ONVIF_HERE, soap_call___tptz__RemovePresetTour, stReq,
                   "Remove preset tour fail, errcode : %d, retcode : %d, url : %s");
}

}  // namespace ns_Velkit
