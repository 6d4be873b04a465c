#include "src/onvif/plus_Onvif.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/base/korval_errors.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

const RecordEventTypeRow kRecordEventTypeTable[kRecordEventTypeCount] = {
    {1, "Normal"},       {2, "Motion"},     {3, "DigitalInput"}, {4, "Manual"},        {5, "SignalLoss"},
    {6, "AudioDetect"},  {7, "FaceDetect"}, {8, "LineDetect"},   {9, "FieldDetect"},   {10, "FocusDetect"},
    {11, "SceneChange"}, {12, "SmartTracking"}, {13, "RemainArticle"}, {14, "CareArticle"},
};

const char *recordEventTypeName(uint32_t udwCode)
{
    for (const RecordEventTypeRow &row : kRecordEventTypeTable) {
        if (row.udwCode == udwCode) {
            return row.szName;
        }
    }
    return nullptr;
}

namespace {

constexpr uint32_t kAreaZoomIn = 4353;
constexpr uint32_t kTrackStart = 1;
constexpr double kGridCentre = 5000.0;
constexpr size_t kScopeTokenChars = 31;
constexpr int kMaxResults = 256;
constexpr size_t kCellBlockSize = 256;
constexpr uint32_t kThirdStream = 2;
constexpr const char *kThirdStreamElement = "<tplt:StreamType>Third</tplt:StreamType>";
constexpr uint32_t kIdleClosed = 2;
constexpr uint32_t kIdleOpen = 1;
constexpr int32_t kDefaultDelaySeconds = 5;

// A value of the device's -1..1 square scaled to the picture's grid, before
// its offset: v × 100 × 5000 ÷ 100.
double gridScaled(float fValue)
{
    return static_cast<double>(fValue) * 100.0 * kGridCentre / 100.0;
}

// Truncated toward zero and kept within the type's range (not a number: 0).
int32_t truncToI32(double dValue)
{
    if (std::isnan(dValue)) {
        return 0;
    }
    return static_cast<int32_t>(std::max(-2147483648.0, std::min(2147483647.0, std::trunc(dValue))));
}

// The picture grid's value on the device's square (y pointing up for Y).
float squareX(int32_t dwValue)
{
    return static_cast<float>((static_cast<double>(dwValue) - kGridCentre) / kGridCentre);
}

float squareY(int32_t dwValue)
{
    return static_cast<float>(-(static_cast<double>(dwValue) - kGridCentre) / kGridCentre);
}

void copyToken(char *pszDst, size_t udwSize, const char *pszSrc)
{
    std::strncpy(pszDst, pszSrc, udwSize - 1);
    pszDst[udwSize - 1] = '\0';
}

// The wire form of one rectangle mask; the pieces live as long as the object.
class CMaskWire {
public:
    // bSetOrder: the corner order of SetPrivacyMask, else CreatePrivacyMask's.
    CMaskWire(const std::string &strConfigToken, const std::string &strMaskToken, const OnvifMaskArea &stArea,
              bool bSetOrder)
    {
        const float fLeft = squareX(stArea.dwTopLeftX);
        const float fRight = squareX(stArea.dwBottomRightX);
        const float fTop = squareY(stArea.dwTopLeftY);
        const float fBottom = squareY(stArea.dwBottomRightY);
        const float afSet[4][2] = {{fRight, fBottom}, {fRight, fTop}, {fLeft, fTop}, {fLeft, fBottom}};
        const float afCreate[4][2] = {{fLeft, fTop}, {fLeft, fBottom}, {fRight, fBottom}, {fRight, fTop}};
        for (size_t i = 0; i < 4; ++i) {
            m_astPoints[i].x = bSetOrder ? afSet[i][0] : afCreate[i][0];
            m_astPoints[i].y = bSetOrder ? afSet[i][1] : afCreate[i][1];
        }
        m_stPolygon.__sizePoint = 4;
        m_stPolygon.Point = m_astPoints;
        m_stMask.token = soapText(strMaskToken);
        m_stMask.VideoSourceConfigurationToken = soapText(strConfigToken);
        m_stMask.Type = &m_enType;
        m_stMask.MaskArea = &m_stPolygon;
    }
    tplt__PrivacyMaskConfiguration *mask() { return &m_stMask; }

private:
    tt__Vector m_astPoints[4];
    tt__Polygon m_stPolygon;
    enum tplt__PolygonType m_enType = tplt__PolygonType__Rectangle;
    tplt__PrivacyMaskConfiguration m_stMask;
};

// One mask of a GetPrivacyMasks reply on the picture grid; false when it is
// not a rectangle of four points with a token, or a point is no number.
bool readMask(const tplt__PrivacyMaskConfiguration &stIn, OnvifMaskArea &stArea)
{
    const tt__Polygon *pArea = stIn.MaskArea;
    if (pArea == nullptr || stIn.token == nullptr || pArea->Point == nullptr || pArea->__sizePoint != 4) {
        return false;
    }
    // The fourth point closes the rectangle the first three span; a point
    // off the picture is put on its edge, one that is no number has no place.
    float afX[3];
    float afY[3];
    for (int i = 0; i < 3; ++i) {
        if (!onvifOnSquare(pArea->Point[i].x, afX[i]) || !onvifOnSquare(pArea->Point[i].y, afY[i])) {
            return false;
        }
    }
    const float fMinX = std::min({afX[0], afX[1], afX[2]});
    const float fMaxX = std::max({afX[0], afX[1], afX[2]});
    const float fMinY = std::min({afY[0], afY[1], afY[2]});
    const float fMaxY = std::max({afY[0], afY[1], afY[2]});
    stArea.udwEnable = 1;
    stArea.dwTopLeftX = truncToI32(gridScaled(fMinX) + kGridCentre);
    stArea.dwBottomRightX = truncToI32(gridScaled(fMaxX) + kGridCentre);
    stArea.dwTopLeftY = truncToI32((gridScaled(fMaxY) - kGridCentre) * -1.0);
    stArea.dwBottomRightY = truncToI32((gridScaled(fMinY) - kGridCentre) * -1.0);
    return true;
}

// The motion grid as the plus service carries it: one bit per cell, row by
// row, the first cell of each byte in its top bit, in a block of 256 bytes.
// Cells past the condition's array, or past the block, are not selected.
std::vector<unsigned char> packCells(const SmartSearchCond &stCond)
{
    std::vector<unsigned char> vecBlock(kCellBlockSize, 0);
    const uint64_t ullCells = std::min<uint64_t>(
        {static_cast<uint64_t>(stCond.udwColumns) * stCond.udwRows, stCond.vecCells.size(), kCellBlockSize * 8});
    for (uint64_t i = 0; i < ullCells; ++i) {
        if (stCond.vecCells[i] == 1) {
            vecBlock[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
        }
    }
    return vecBlock;
}

// The token of a started search.
uint32_t readSearchToken(const _tpl__StartRecordingSearchResponse &stResp, const std::string &strUrl,
                         std::string &strToken)
{
    if (stResp.SearchToken == nullptr) {
        KLOG_ERR("No find recording, url : %s", strUrl.c_str());
        return kErrUnspecified;
    }
    strToken = stResp.SearchToken;
    return 0;
}

// The parts of a StartRecordingSearch request; they live as long as the object.
class CSearchWire {
public:
    CSearchWire(const std::string &strSourceToken, int64_t ddwBegin, int64_t ddwEnd)
        : m_strSource(strSourceToken.substr(0, kScopeTokenChars))
    {
        m_pszSource = soapText(m_strSource);
        m_stScope.__sizeIncludedSources = 1;
        m_stScope.IncludedSources = &m_pszSource;
        m_stReq.StartPoint = static_cast<time_t>(ddwBegin);
        m_stReq.EndPoint = static_cast<time_t>(ddwEnd);
        m_stReq.Scope = &m_stScope;
        m_stReq.KeepAliveTime = 0;
    }
    // A filter with these recording types; the relation is left nil when null.
    void filter(const std::vector<std::string> &vecTypes, const char *pszRelation)
    {
        m_vecTypeTexts = vecTypes;
        for (const std::string &strType : m_vecTypeTexts) {
            m_vecTypes.push_back(soapText(strType));
        }
        m_stFilter.__sizeRecordingType = static_cast<int>(m_vecTypes.size());
        m_stFilter.RecordingType = m_vecTypes.empty() ? nullptr : m_vecTypes.data();
        m_stFilter.RelationType = const_cast<char *>(pszRelation);
        m_stScope.Filter = &m_stFilter;
    }
    void motion(const SmartSearchCond &stCond)
    {
        m_vecCells = packCells(stCond);
        m_stMotion.Columns = static_cast<int>(stCond.udwColumns);
        m_stMotion.Rows = static_cast<int>(stCond.udwRows);
        m_stMotion.Sensitivity = static_cast<int>(stCond.udwSensitivity);
        m_stMotion.Cells.__ptr = m_vecCells.data();
        m_stMotion.Cells.__size = static_cast<int>(m_vecCells.size());
        m_stRule.Motion = &m_stMotion;
        m_stFilter.SmartRule = &m_stRule;
    }
    void thirdStream()
    {
        m_pszExtension = const_cast<char *>(kThirdStreamElement);
        m_stExtension.__size = 1;
        m_stExtension.__any = &m_pszExtension;
        m_stFilter.Extension = &m_stExtension;
    }
    _tpl__StartRecordingSearch *request() { return &m_stReq; }

private:
    std::string m_strSource;
    char *m_pszSource = nullptr;
    std::vector<std::string> m_vecTypeTexts;
    std::vector<char *> m_vecTypes;
    std::vector<unsigned char> m_vecCells;
    char *m_pszExtension = nullptr;
    tplt__MotionRule m_stMotion;
    tplt__SmartRule m_stRule;
    tplt__SearchFilterExtension m_stExtension;
    tplt__SearchFilter m_stFilter;
    tplt__SearchScope m_stScope;
    _tpl__StartRecordingSearch m_stReq;
};

}  // namespace

// ---- privacy masks

uint32_t CPlusOnvif::getPrivacyMaskCap(const std::string &strConfigToken, uint32_t &udwMaximum)
{
    _tpl__GetPrivacyMaskOptions stReq;
    stReq.ConfigurationToken = soapText(strConfigToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__GetPrivacyMaskOptions, stReq,
                     "Get Privacy Mask Options fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetPrivacyMaskOptionsResponse &stResp) -> uint32_t {
            const tplt__PrivacyMaskConfigurationOptions *pOptions = stResp.Options;
            if (pOptions == nullptr || pOptions->PolygonType == nullptr || pOptions->__sizePolygonType <= 0) {
                KLOG_ERR("Get Mask Options Response Options is null, retcode : %d, url : %s",
                         static_cast<int32_t>(kErrUnspecified), serviceUrl().c_str());
                return kErrUnspecified;
            }
            const enum tplt__PolygonType *pBegin = pOptions->PolygonType;
            const enum tplt__PolygonType *pEnd = pBegin + pOptions->__sizePolygonType;
            if (std::find(pBegin, pEnd, tplt__PolygonType__Rectangle) == pEnd) {
                KLOG_ERR("Not support Rectangle privacy mask, retcode : %d, url : %s",
                         static_cast<int32_t>(kErrUnspecified), serviceUrl().c_str());
                return kErrUnspecified;
            }
            udwMaximum = static_cast<uint32_t>(
                std::min<int64_t>(std::max(pOptions->MaximumNumberOfPrivacyMasks, 0), kOnvifMaxPrivacyMasks));
            return 0;
        });
}

uint32_t CPlusOnvif::getPrivacyMasksInfo(const std::string &strConfigToken, OnvifMaskList &stList)
{
    _tpl__GetPrivacyMasks stReq;
    stReq.ConfigurationToken = soapText(strConfigToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__GetPrivacyMasks, stReq,
                     "Get Privacy Mask Options fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetPrivacyMasksResponse &stResp) -> uint32_t {
            const int iCount = stResp.PrivacyMask != nullptr
                                   ? std::min(stResp.__sizePrivacyMask, static_cast<int>(kOnvifMaxPrivacyMasks))
                                   : 0;
            for (int i = 0; i < iCount; ++i) {
                OnvifMaskArea stArea;
                if (readMask(stResp.PrivacyMask[i], stArea)) {
                    stList.vecTokens.emplace_back(stResp.PrivacyMask[i].token);
                    stList.vecAreas.push_back(stArea);
                }
            }
            return 0;
        });
}

uint32_t CPlusOnvif::setPrivacyMasksInfo(const std::string &strConfigToken, const OnvifMaskArea &stArea,
                                         const std::string &strMaskToken)
{
    CMaskWire wire(strConfigToken, strMaskToken, stArea, true);
    _tpl__SetPrivacyMask stReq;
    stReq.PrivacyMask = wire.mask();
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__SetPrivacyMask, stReq,
                     "Set Privacy Mask fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPlusOnvif::createPrivacyMasksInfo(const std::string &strConfigToken, const OnvifMaskArea &stArea)
{
    CMaskWire wire(strConfigToken, strConfigToken, stArea, false);
    _tpl__CreatePrivacyMask stReq;
    stReq.PrivacyMask = wire.mask();
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__CreatePrivacyMask, stReq,
                     "Set Privacy Mask fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPlusOnvif::deletePrivacyMasksInfo(const std::string &strConfigToken, const std::string &strMaskToken)
{
    _tpl__DeletePrivacyMask stReq;
    stReq.ConfigurationToken = soapText(strConfigToken);
    stReq.PrivacyMaskToken = soapText(strMaskToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__DeletePrivacyMask, stReq,
                     "Delete Privacy Mask fail, errcode : %d, retcode : %d, url : %s");
}

// ---- area zoom

uint32_t CPlusOnvif::operatePTZArea(const std::string &strProfileToken, int32_t dwR0, int32_t dwR1, int32_t dwR2,
                                    int32_t dwR3, uint32_t udwCommand)
{
    const bool bIn = udwCommand == kAreaZoomIn;
    tt__Vector2D stFirst;
    stFirst.x = static_cast<float>(dwR0 / kGridCentre);
    stFirst.y = static_cast<float>(dwR1 / kGridCentre);
    tt__Vector2D stSecond;
    stSecond.x = static_cast<float>(dwR2 / kGridCentre);
    stSecond.y = static_cast<float>(dwR3 / kGridCentre);
    tplt__AreaVector stArea;
    stArea.LeftupPoint = bIn ? &stFirst : &stSecond;
    stArea.RightDownPoint = bIn ? &stSecond : &stFirst;
    _tpl__OperatePtzArea stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    stReq.Operation = bIn ? tplt__OperateArea__PtzAreaIn : tplt__OperateArea__PtzAreaOut;
    stReq.Verctors = &stArea;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__OperatePtzArea, stReq,
                     "Operate Ptz Area fail, errcode : %d, retcode : %d, url : %s");
}

// ---- PTZ tracks

uint32_t CPlusOnvif::getTrackOptions(const std::string &strProfileToken, uint32_t &udwSupported)
{
    _tpl__GetTrackOptions stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__GetTrackOptions, stReq,
                     "Get Track Options fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetTrackOptionsResponse &stResp) -> uint32_t {
            if (stResp.Options == nullptr) {
                udwSupported = 0;
                return kErrBadReply;
            }
            udwSupported = stResp.Options->MaximumNumberOfPTZTracks > 0 ? 1 : 0;
            return 0;
        });
}

uint32_t CPlusOnvif::getTracks(const std::string &strProfileToken, TrackCruiseInfo &stTracks)
{
    _tpl__GetTracks stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__GetTracks, stReq,
                     "Get Tracks fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetTracksResponse &stResp) -> uint32_t {
            stTracks.udwNum = 0;
            const int iCount = stResp.Track != nullptr ? stResp.__sizeTrack : 0;
            for (int i = 0; i < iCount; ++i) {
                if (stResp.Track[i].token != nullptr) {
                    copyToken(stTracks.aszName[0], sizeof(stTracks.aszName[0]), stResp.Track[i].token);
                    stTracks.udwNum = 1;
                    break;
                }
            }
            return 0;
        });
}

uint32_t CPlusOnvif::createTrack(const std::string &strProfileToken, std::string &strTrackToken)
{
    _tpl__CreateTrack stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__CreateTrack, stReq,
                     "Create Track fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__CreateTrackResponse &stResp) -> uint32_t {
            if (stResp.TrackToken == nullptr) {
                KLOG_ERR("TrackToken is NULL");
                return kErrUnspecified;
            }
            strTrackToken = stResp.TrackToken;
            return 0;
        });
}

uint32_t CPlusOnvif::deleteTrack(const std::string &strProfileToken, const std::string &strTrackToken)
{
    _tpl__DeleteTrack stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    stReq.TrackToken = soapText(strTrackToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__DeleteTrack, stReq,
                     "Delete Track fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPlusOnvif::recordTrack(const std::string &strProfileToken, const std::string &strTrackToken,
                                 uint32_t udwCommand)
{
    _tpl__OperateTrackRecord stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    stReq.TrackToken = soapText(strTrackToken);
    stReq.Operation = udwCommand == kTrackStart ? tplt__PTZTrackRecordOperation__Start
                                                : tplt__PTZTrackRecordOperation__Stop;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__OperateTrackRecord, stReq,
                     "Operate Track Record fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CPlusOnvif::operateTrack(const std::string &strProfileToken, const std::string &strTrackToken,
                                  uint32_t udwCommand)
{
    _tpl__OperateTrack stReq;
    stReq.ProfileToken = soapText(strProfileToken);
    stReq.TrackToken = soapText(strTrackToken);
    stReq.Operation = udwCommand == kTrackStart ? tplt__PTZTrackOperation__Start : tplt__PTZTrackOperation__Stop;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__OperateTrack, stReq,
                     "Operate Track fail, errcode : %d, retcode : %d, url : %s");
}

// ---- recording search

uint32_t CPlusOnvif::startRecordingSearch(const std::string &strSourceToken, const RecordFindCond &stCond,
                                          std::string &strSearchToken)
{
    const char *pszType = recordEventTypeName(stCond.dwFileType);
    if (pszType == nullptr) {
        KLOG_ERR("Invalid param, dwFileType : %d", static_cast<int32_t>(stCond.dwFileType));
        return KORVAL_E_INVALID_PARAM;
    }
    CSearchWire wire(strSourceToken, stCond.ddwBegin, stCond.ddwEnd);
    wire.filter({pszType}, "And");
    if (stCond.udwStreamIndex == kThirdStream) {
        wire.thirdStream();
    }
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__StartRecordingSearch,
                     *wire.request(), "Start Recoring Search fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__StartRecordingSearchResponse &stResp) {
                         return readSearchToken(stResp, serviceUrl(), strSearchToken);
                     });
}

uint32_t CPlusOnvif::startSmartSearch(const std::string &strSourceToken, const SmartSearchCond &stCond,
                                      std::string &strSearchToken)
{
    CSearchWire wire(strSourceToken, stCond.ddwBegin, stCond.ddwEnd);
    const bool bMotion = stCond.udwColumns != 0 || stCond.udwRows != 0 || stCond.udwSensitivity != 0;
    const bool bTypes = !stCond.vecRecordingTypes.empty();
    if (bTypes || bMotion) {
        wire.filter(stCond.vecRecordingTypes, bTypes ? stCond.strRelation.c_str() : nullptr);
    }
    if (bMotion) {
        if (stCond.vecCells.empty()) {
            KLOG_ERR("Start smart search failed, url : %s", serviceUrl().c_str());
            return kErrUnspecified;
        }
        wire.motion(stCond);
    }
    // Without a recording type the filter carries no stream: the search
    // covers the main recordings.
    if (stCond.udwStreamType == kThirdStream && bTypes) {
        wire.thirdStream();
    }
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__StartRecordingSearch,
                     *wire.request(), "Start Smart Search fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__StartRecordingSearchResponse &stResp) {
                         return readSearchToken(stResp, serviceUrl(), strSearchToken);
                     });
}

uint32_t CPlusOnvif::GetRecordingSearchResults(const std::string &strSearchToken, CRecordQryList &list)
{
    const OnvifCallSite site = ONVIF_HERE;
    int iMinResults = 0;
    int iMaxResults = kMaxResults;
    _tpl__GetRecordingSearchResults stReq;
    stReq.SearchToken = soapText(strSearchToken);
    stReq.MinResults = &iMinResults;
    stReq.MaxResults = &iMaxResults;
    return pollSearchResults(site, m_stPolling, serviceUrl(), list, [&](OnvifSearchPage &stPage) {
        _tpl__GetRecordingSearchResultsResponse stResp;
        return soapRequest(
            site, serviceUrl(), onvifPlusNamespaces(), "Get Recoring Results fail, errcode : %d, retcode : %d, url : %s",
            soapCall(soap_call___tpl__GetRecordingSearchResults, stReq, stResp),
            [&](struct soap *) -> uint32_t {
                const tplt__FindRecordingResultList *pList = stResp.ResultList;
                if (pList == nullptr) {
                    KLOG_ERR("Get Recoring Results fail.");
                    return kErrUnspecified;
                }
                stPage.enState = pList->SearchState;
                const int iCount = pList->Result != nullptr ? pList->__sizeResult : 0;
                for (int i = 0; i < iCount; ++i) {
                    const tplt__RecordingSearchResult &stResult = pList->Result[i];
                    RecordFileEntry stEntry;
                    if (!takeRecordingToken(list, stResult.RecordingToken, stEntry.strFileName)) {
                        break;
                    }
                    if (const tplt__TimePeriod *pPeriod = stResult.TimePeriod) {
                        stEntry.ddwBegin = pPeriod->StartTime != nullptr ? static_cast<int64_t>(*pPeriod->StartTime) : 0;
                        stEntry.ddwEnd = pPeriod->EndTime != nullptr ? static_cast<int64_t>(*pPeriod->EndTime) : 0;
                    }
                    const int iTypes = stResult.RecordingType != nullptr ? stResult.__sizeRecordingType : 0;
                    for (int t = 0; t < iTypes && stEntry.vecEventTypes.size() < kRecordEventTypesMax; ++t) {
                        for (const RecordEventTypeRow &row : kRecordEventTypeTable) {
                            if (stResult.RecordingType[t] != nullptr && std::strcmp(stResult.RecordingType[t], row.szName) == 0) {
                                stEntry.vecEventTypes.push_back(row.udwCode);
                            }
                        }
                    }
                    if (stResult.RecordingSize != nullptr) {
                        stEntry.udwExtra = static_cast<uint32_t>(*stResult.RecordingSize);
                    }
                    if (!list.push(std::move(stEntry))) {
                        break;
                    }
                    ++stPage.udwResults;
                }
                return 0;
            });
    });
}

uint32_t CPlusOnvif::endRecordingSearch(const std::string &strSearchToken)
{
    OnvifCallSite site = ONVIF_HERE;
    site.dwFailLevel = LOG_LEVEL_WAR;
    _tpl__EndRecordingSearch stReq;
    stReq.SearchToken = soapText(strSearchToken);
    _tpl__EndRecordingSearchResponse stResp;
    return soapRequest(
        site, serviceUrl(), onvifPlusNamespaces(), "Get record search result fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tpl__EndRecordingSearch, stReq, stResp), nullptr);
}

// ---- extended encoder configuration

uint32_t CPlusOnvif::getVideoEncoderCfgOptions(OnvifPlusEncoderOptions &stOptions)
{
    _tpl__GetVideoEncoderConfigurationOptions stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(),
                     soap_call___tpl__GetVideoEncoderConfigurationOptions, stReq,
                     "Get Video Encoder Cfg Options fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetVideoEncoderConfigurationOptionsResponse &stResp) -> uint32_t {
            const tplt__VideoEncoderConfigurationOptions *pOptions = stResp.Options;
            if (pOptions == nullptr || pOptions->Encoding == nullptr || pOptions->__sizeEncoding <= 0) {
                return 0;
            }
            const uint32_t udwCount =
                std::min(static_cast<uint32_t>(pOptions->__sizeEncoding), kOnvifMaxPlusEncodings);
            for (uint32_t i = 0; i < udwCount; ++i) {
                const enum tplt__VideoEncoding enEncoding = pOptions->Encoding[i];
                stOptions.audwCodecs[i] = enEncoding == tplt__VideoEncoding__H265 ? static_cast<uint32_t>(kOnvifPlusH265)
                                                                                  : static_cast<uint32_t>(enEncoding);
            }
            stOptions.udwCount = udwCount;
            return 0;
        });
}

uint32_t CPlusOnvif::getVideoEncoderCfg(const std::string &strConfigToken, OnvifPlusEncoderCfg &stCfg)
{
    OnvifCallSite site = ONVIF_HERE;
    site.dwFailLevel = LOG_LEVEL_WAR;
    _tpl__GetVideoEncoderConfiguration stReq;
    stReq.ConfigurationToken = soapText(strConfigToken);
    _tpl__GetVideoEncoderConfigurationResponse stResp;
    return soapRequest(
        site, serviceUrl(), onvifPlusNamespaces(), "Get Video Encoder Cfg fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tpl__GetVideoEncoderConfiguration, stReq, stResp),
        [&](struct soap *) -> uint32_t {
            const tplt__VideoEncoderConfiguration *pCfg = stResp.Configuration;
            if (pCfg != nullptr && pCfg->Encoding != nullptr && *pCfg->Encoding == tplt__VideoEncoding__H265) {
                stCfg.dwPlusEncoding = kOnvifPlusH265;
            }
            return 0;
        });
}

uint32_t CPlusOnvif::setVideoEncoderCfg(const std::string &strConfigToken, const OnvifPlusEncoderCfg &stCfg)
{
    const std::string &strUrl = serviceUrl();
    if (strUrl.empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifPlusNamespaces(), ONVIF_HERE);
    CSoapGuard guard(pSoap);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    OnvifCallSite site = ONVIF_HERE;
    site.dwFailLevel = LOG_LEVEL_WAR;
    _tpl__GetVideoEncoderConfiguration stGetReq;
    stGetReq.ConfigurationToken = soapText(strConfigToken);
    _tpl__GetVideoEncoderConfigurationResponse stGetResp;
    uint32_t udwRet = signedCall(site, pSoap, strUrl, "Get Video Encoder Cfg fail, errcode : %d, retcode : %d, url : %s",
                                 soapCall(soap_call___tpl__GetVideoEncoderConfiguration, stGetReq, stGetResp));
    if (udwRet != 0) {
        return udwRet;
    }
    // What is kept of the device's configuration, copied before the next
    // exchange reuses the context.
    const tplt__VideoEncoderConfiguration *pCurrent = stGetResp.Configuration;
    const bool bToken = pCurrent != nullptr && pCurrent->token != nullptr;
    const bool bName = pCurrent != nullptr && pCurrent->tt__Name != nullptr;
    const std::string strToken = bToken ? pCurrent->token : "";
    const std::string strName = bName ? pCurrent->tt__Name : "";
    enum tplt__VideoEncoding enH265 = tplt__VideoEncoding__H265;
    tplt__VideoEncoderConfiguration stNew;
    stNew.token = bToken ? soapText(strToken) : nullptr;
    stNew.tt__Name = bName ? soapText(strName) : nullptr;
    stNew.tt__UseCount = pCurrent != nullptr ? pCurrent->tt__UseCount : 0;
    stNew.Encoding = stCfg.dwPlusEncoding == kOnvifPlusH265 ? &enH265 : nullptr;
    _tpl__SetVideoEncoderConfiguration stSetReq;
    stSetReq.Configuration = &stNew;
    _tpl__SetVideoEncoderConfigurationResponse stSetResp;
    return signedCall(site, pSoap, strUrl, "Set Video Encoder Cfg fail, errcode : %d, retcode : %d, url : %s",
                      soapCall(soap_call___tpl__SetVideoEncoderConfiguration, stSetReq, stSetResp));
}

// ---- disks, alarm inputs and outputs, manual recording

uint32_t CPlusOnvif::getDisksInfo(std::vector<OnvifDiskEntry> &vecDisks)
{
    _tpl__GetDisksInfo stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__GetDisksInfo, stReq,
                     "Get disks info fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetDisksInfoResponse &stResp) -> uint32_t {
            const int iCount = stResp.DisksInfo != nullptr ? stResp.__sizeDisksInfo : 0;
            for (int i = 0; i < iCount; ++i) {
                const tplt__DiskInfo &stIn = stResp.DisksInfo[i];
                OnvifDiskEntry stDisk;
                stDisk.udwCabinetIndex = static_cast<uint32_t>(stIn.DiskCabinetIndex);
                stDisk.udwSlotIndex = static_cast<uint32_t>(stIn.SlotIndex);
                stDisk.udwTotalCapacity = static_cast<uint32_t>(stIn.TotalCapacity);
                stDisk.udwUsedCapacity = static_cast<uint32_t>(stIn.UsedCapacity);
                if (stIn.Status != nullptr) {
                    stDisk.strStatus = stIn.Status;
                }
                if (stIn.Manufacturer != nullptr) {
                    stDisk.strManufacturer = stIn.Manufacturer;
                }
                vecDisks.push_back(std::move(stDisk));
            }
            return 0;
        });
}

uint32_t CPlusOnvif::getChlAlarmInputInfo(const std::string &strSourceToken, OnvifAlarmInputList &stList)
{
    _tpl__GetDigitalInputs stReq;
    stReq.VideoSourceToken = soapText(strSourceToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__GetDigitalInputs, stReq,
                     "Get digital inputs plus fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetDigitalInputsResponse &stResp) -> uint32_t {
            const int iCount = stResp.DigitalInput != nullptr
                                   ? std::min(stResp.__sizeDigitalInput, static_cast<int>(kOnvifMaxChlAlarmIO))
                                   : 0;
            // The count says how many tokens were written: an input without
            // one leaves no entry.
            uint32_t udwWritten = 0;
            for (int i = 0; i < iCount; ++i) {
                if (stResp.DigitalInput[i].Token != nullptr) {
                    copyToken(stList.aszToken[udwWritten], kOnvifAlarmTokenSize, stResp.DigitalInput[i].Token);
                    ++udwWritten;
                }
            }
            stList.udwNum = udwWritten;
            return 0;
        });
}

uint32_t CPlusOnvif::getChlAlarmOutputCfgs(const std::string &strSourceToken, AlarmOutputCfgList &stList)
{
    _tpl__GetRelayOutputsRequest stReq;
    stReq.VideoSourceToken = soapText(strSourceToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__GetRelayOutputs, stReq,
                     "Get RelayOutputs plus fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tpl__GetRelayOutputsResponse &stResp) -> uint32_t {
            if (stResp.RelayOutputs == nullptr || stResp.__sizeRelayOutputs <= 0) {
                KLOG_ERR("RelayOutputs plus is null");
                return kErrUnspecified;
            }
            const uint32_t udwCount =
                std::min(static_cast<uint32_t>(stResp.__sizeRelayOutputs), static_cast<uint32_t>(KORVAL_MAX_ALARM_OUTPUT_NUM));
            for (uint32_t i = 0; i < udwCount; ++i) {
                const tt__RelayOutput &stIn = stResp.RelayOutputs[i];
                AlarmOutputCfg &stOut = stList.astAlarmOutput[i];
                if (stIn.token != nullptr) {
                    copyToken(stOut.szName, sizeof(stOut.szName), stIn.token);
                }
                if (const tt__RelayOutputSettings *pSettings = stIn.Properties) {
                    if (pSettings->IdleState != nullptr) {
                        stOut.dwRunMode = static_cast<INT32>(*pSettings->IdleState == tt__RelayIdleState__closed
                                                                 ? kIdleClosed
                                                                 : kIdleOpen);
                    }
                    const int64_t ddwDelayMs = pSettings->DelayTime != nullptr ? *pSettings->DelayTime : 0;
                    stOut.dwDuration = ddwDelayMs <= 0
                                           ? kDefaultDelaySeconds
                                           : static_cast<int32_t>(std::min<int64_t>(ddwDelayMs / 1000, INT32_MAX));
                }
            }
            stList.udwNum = udwCount;
            return 0;
        });
}

uint32_t CPlusOnvif::ctrlManualRecord(uint32_t udwEnable, const OnvifManualRecordCfg &stCfg)
{
    tplt__RecordingControl stControl;
    stControl.VideoSourceToken = soapText(stCfg.strVideoSourceToken);
    stControl.RecordStoreType = soapText(stCfg.strRecordStoreType);
    stControl.RecordingStoreEnable = udwEnable != 0;
    _tpl__SetRecordingControl stReq;
    stReq.RecordingControl = &stControl;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifPlusNamespaces(), soap_call___tpl__SetRecordingControl, stReq,
                     "Set Manual Record Info fail, errcode : %d, retcode : %d, url : %s");
}

}  // namespace ns_Velkit
