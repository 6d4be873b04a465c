// ONVIF device class: decoders and video walls. Each video output is a
// TV-wall channel; the display service splits it into panes, each fed by a
// receiver that pulls a stream. The device object remembers which receiver
// feeds which pane, and numbers the device's audio outputs and serial ports
// by their position in the device's lists.
#include <mxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "common/base/korval_errors.h"
#include "common/bp/xml_text.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {
// A layout of more panes than this is no pane split a decoder offers.
constexpr int32_t kMaxLayoutPanes = 256;
// Audio outputs and serial ports numbered per list call.
constexpr uint32_t kMaxNumbered = 16;

uint32_t receiverKey(uint32_t udwChannel, uint32_t udwPane)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(udwChannel)) << 16) | static_cast<uint16_t>(udwPane);
}

// The decimal value of the element's leading digits; 0xFFFFFFFF for an
// element without text.
uint32_t elementNumber(mxml_node_t *pNode)
{
    const char *pszText = mxmlGetOpaque(pNode);
    if (pszText == nullptr) {
        return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(std::strtoul(pszText, nullptr, 10));
}

// The first 16 tokens numbered by position (a number already known keeps
// its token), then the first 16 numbers into the entries' IDs: the number
// written.
template <typename Entry>
uint32_t numberTokens(RWLock &lock, std::map<uint32_t, std::string> &mapTokens,
                      const std::vector<std::string> &vecTokens, Entry *pEntries)
{
    const size_t uKept = std::min<size_t>(vecTokens.size(), kMaxNumbered);
    {
        RWLockWriteGuard guard(lock);
        for (size_t i = 0; i < uKept; ++i) {
            mapTokens.emplace(static_cast<uint32_t>(i), vecTokens[i]);
        }
    }
    RWLockReadGuard guard(lock);
    uint32_t udwWritten = 0;
    for (auto it = mapTokens.begin(); it != mapTokens.end() && udwWritten < kMaxNumbered; ++it) {
        pEntries[udwWritten++].udwID = it->first;
    }
    return udwWritten;
}

void mxmlWarning(const char *pszMessage)
{
    KLOG_WAR("Video out xml : %s", pszMessage);
}

class MxmlDoc {
public:
    explicit MxmlDoc(const std::string &strXml)
    {
        mxmlSetErrorCallback(&mxmlWarning);
        m_pDoc = mxmlNewXML("1.0");
        if (m_pDoc != nullptr && loadXmlText(m_pDoc, strXml.c_str()) == nullptr) {
            mxmlDelete(m_pDoc);
            m_pDoc = nullptr;
        }
    }
    ~MxmlDoc()
    {
        if (m_pDoc != nullptr) {
            mxmlDelete(m_pDoc);
        }
    }
    MxmlDoc(const MxmlDoc &) = delete;
    MxmlDoc &operator=(const MxmlDoc &) = delete;
    mxml_node_t *doc() const { return m_pDoc; }
    // The next element of that name after pFrom in document order, below the
    // document; null when none.
    mxml_node_t *findFrom(mxml_node_t *pFrom, const char *pszName) const
    {
        return mxmlFindElement(pFrom, m_pDoc, pszName, nullptr, nullptr, MXML_DESCEND);
    }

private:
    mxml_node_t *m_pDoc = nullptr;
};

}  // namespace

uint32_t CNetOnvif::parseVideoOutCaps(const std::string &strXml, ZRDCProfile &stProfile)
{
    if (strXml.empty()) {
        return KORVAL_E_NULL_OBJECT;
    }
    MxmlDoc doc(strXml);
    if (doc.doc() == nullptr) {
        return kErrUnspecified;
    }
    mxml_node_t *pCaps = doc.findFrom(doc.doc(), "tt:VideoOutCapabilities");
    mxml_node_t *pPane = pCaps != nullptr ? doc.findFrom(pCaps, "tt:PaneCapabilities") : nullptr;
    mxml_node_t *pDefaultPane = pPane != nullptr ? doc.findFrom(pPane, "tt:DefaultPane") : nullptr;
    mxml_node_t *pMaxPane = pPane != nullptr ? doc.findFrom(pPane, "tt:SupportMaxPane") : nullptr;
    if (pDefaultPane == nullptr || pMaxPane == nullptr) {
        return kErrUnspecified;
    }
    mxml_node_t *pStandard = pPane;
    while ((pStandard = mxmlGetNextSibling(pStandard)) != nullptr) {
        const char *pszName = mxmlGetElement(pStandard);
        if (pszName != nullptr && std::strcmp(pszName, "tt:StandardCapabilities") == 0) {
            break;
        }
    }
    mxml_node_t *pDefaultStandard = pStandard != nullptr ? doc.findFrom(pStandard, "tt:DefaultStandard") : nullptr;
    if (pDefaultStandard == nullptr) {
        return kErrUnspecified;
    }
    mxml_node_t *pNode = pMaxPane;
    for (uint32_t i = 0; i < KORVAL_ZR_MAX_DC_PANE && (pNode = doc.findFrom(pNode, "tt:SupportPane")) != nullptr; ++i) {
        stProfile.audwSupportPanes[i] = elementNumber(pNode);
    }
    uint32_t udwStandards = 0;
    pNode = pDefaultStandard;
    while (udwStandards < KORVAL_ZR_MAX_DC_STANDARD && (pNode = doc.findFrom(pNode, "tt:SupportStandard")) != nullptr) {
        stProfile.audwSupportStandards[udwStandards++] = elementNumber(pNode);
    }
    stProfile.udwSupportStandardNum = udwStandards;
    stProfile.udwDefaultPane = elementNumber(pDefaultPane);
    stProfile.udwSupportMaxPane = elementNumber(pMaxPane);
    stProfile.udwDefaultStandard = elementNumber(pDefaultStandard);
    return 0;
}

bool CNetOnvif::getChnVideoOut(uint32_t udwChannel, std::string &strToken)
{
    RWLockReadGuard guard(m_lockVideoOutput);
    auto it = m_mapVideoOutputs.find(udwChannel);
    if (it == m_mapVideoOutputs.end()) {
        KLOG_ERR("Can not find the video out res, IP : %s, chl : %d, userID : %p", devIP().c_str(),
                 static_cast<int32_t>(udwChannel), static_cast<void *>(this));
        return false;
    }
    strToken = it->second.strToken;
    return true;
}

uint32_t CNetOnvif::getVideoOutProfiles(ZRDCProfileList *pstDCProfiles)
{
    if (pstDCProfiles->dwNum > 0 && pstDCProfiles->pstProfiles == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<std::string> vecTokens, vecExtensions;
    uint32_t udwRet = m_onvifManager.getVideoOutput(vecTokens, vecExtensions);
    if (udwRet != 0) {
        KLOG_ERR("Get vide output fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    const size_t uEntries = pstDCProfiles->dwNum > 0 ? static_cast<size_t>(pstDCProfiles->dwNum) : 0;
    for (size_t i = 0; i < std::min(uEntries, vecExtensions.size()); ++i) {
        udwRet = parseVideoOutCaps(vecExtensions[i], pstDCProfiles->pstProfiles[i]);
        if (udwRet != 0) {
            KLOG_ERR("Get DC Profiles XML fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                     devIP().c_str(), static_cast<void *>(this));
            return udwRet;
        }
    }
    return 0;
}

uint32_t CNetOnvif::getTVWallChlPaneNum(uint32_t udwChannel, uint32_t *pdwPaneNum)
{
    std::string strOutput;
    if (!getChnVideoOut(udwChannel, strOutput)) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<OnvifPaneLayout> vecPanes;
    const uint32_t udwRet = m_onvifManager.getLayout(strOutput, vecPanes);
    if (udwRet != 0) {
        KLOG_ERR("Get TVWall layout fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChannel), static_cast<void *>(this));
        return udwRet;
    }
    *pdwPaneNum = static_cast<uint32_t>(vecPanes.size());
    return 0;
}

uint32_t CNetOnvif::setTVWallChlPaneNum(uint32_t udwChannel, const uint32_t *pdwPaneNum)
{
    std::string strOutput;
    if (!getChnVideoOut(udwChannel, strOutput)) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwPanes = static_cast<int32_t>(*pdwPaneNum);
    if (dwPanes > kMaxLayoutPanes) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::vector<OnvifPaneLayout> vecPanes(dwPanes > 0 ? static_cast<size_t>(dwPanes) : 0);
    return m_onvifManager.setLayout(strOutput, vecPanes);
}

uint32_t CNetOnvif::getChlVideoFormat(uint32_t udwChannel, uint32_t *pdwChlVideoFormat)
{
    std::string strOutput;
    if (!getChnVideoOut(udwChannel, strOutput)) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strXml;
    const uint32_t udwRet = m_onvifManager.getVideoOutputCfg(strOutput, strXml);
    if (udwRet != 0) {
        KLOG_ERR("Get channel video output cfg fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChannel),
                 static_cast<void *>(this));
        return udwRet;
    }
    if (strXml.empty()) {
        KLOG_ERR("Get channel video output format. Resolution is invalid, IP : %s, chl : %d, userID : %p",
                 devIP().c_str(), static_cast<int32_t>(udwChannel), static_cast<void *>(this));
        return kErrUnspecified;
    }
    const size_t uOpen = strXml.find('>');
    const size_t uClose = strXml.rfind('<');
    const std::string strValue = uOpen != std::string::npos && uClose != std::string::npos && uClose > uOpen
                                     ? strXml.substr(uOpen + 1, uClose - uOpen - 1)
                                     : std::string();
    *pdwChlVideoFormat = static_cast<uint32_t>(std::strtoul(strValue.c_str(), nullptr, 10));
    return 0;
}

uint32_t CNetOnvif::setChlVideoFormat(uint32_t udwChannel, uint32_t udwFormat)
{
    std::string strOutput;
    if (!getChnVideoOut(udwChannel, strOutput)) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szXml[64];
    std::snprintf(szXml, sizeof(szXml), "<tt:SupportStandard>%d</tt:SupportStandard>", static_cast<int32_t>(udwFormat));
    return m_onvifManager.setVideoOutputCfg(strOutput, szXml);
}

void CNetOnvif::rememberReceiver(uint32_t udwChannel, uint32_t udwPane, const std::string &strToken)
{
    RWLockWriteGuard guard(m_lockReceiver);
    m_mapReceivers[receiverKey(udwChannel, udwPane)] = strToken;
}

uint32_t CNetOnvif::getReceiverInfoList(uint16_t wChannel, ZRReceiverInfoList *pstReceiverInfoList)
{
    std::string strOutput;
    if (!getChnVideoOut(wChannel, strOutput)) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<OnvifPaneLayout> vecPanes;
    uint32_t udwRet = m_onvifManager.getLayout(strOutput, vecPanes);
    if (udwRet != 0) {
        KLOG_ERR("Get Receiver Info List. Get layout fail, retcode: %d, IP: %s, chl : %d, userID: %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(wChannel),
                 static_cast<void *>(this));
        return udwRet;
    }
    // One entry per pane, as many as the record holds.
    const uint32_t udwPanes = std::min<uint32_t>(static_cast<uint32_t>(vecPanes.size()), KORVAL_ZR_MAX_RECEIVER);
    pstReceiverInfoList->udwNum = udwPanes;
    for (uint32_t n = 1; n <= udwPanes; ++n) {
        OnvifReceiverCfg stCfg;
        udwRet = m_onvifManager.getPaneCfg(strOutput, vecPanes[n - 1].strPane, stCfg.strToken);
        if (udwRet != 0) {
            KLOG_ERR("Get Receiver Info List. Get pane cfg fail, retcode: %d, IP: %s, chl : %d, pane index: %d, "
                     "userID: %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(wChannel),
                     static_cast<int32_t>(n), static_cast<void *>(this));
            return udwRet;
        }
        udwRet = m_onvifManager.getReceiver(stCfg);
        if (udwRet != 0) {
            KLOG_ERR("Get Receiver Info List. Get receiver fail, retcode: %d, IP: %s, chl : %d, pane index: %d, "
                     "userID: %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(wChannel),
                     static_cast<int32_t>(n), static_cast<void *>(this));
            return udwRet;
        }
        rememberReceiver(wChannel, n, stCfg.strToken);
        ZRReceiverInfo &stEntry = pstReceiverInfoList->astReceiverInfo[n - 1];
        stEntry.wPaneIndex = static_cast<uint16_t>(n);
        stEntry.udwMode = stCfg.udwMode;
        stEntry.udwStream = stCfg.udwStreamType;
        stEntry.udwProtocol = stCfg.udwProtocol;
        std::snprintf(stEntry.szMediaUri, sizeof(stEntry.szMediaUri), "%s", stCfg.strMediaUri.c_str());
    }
    return 0;
}

uint32_t CNetOnvif::playToTVWall(uint32_t udwChannel, uint32_t udwPane, OnvifReceiverCfg &stCfg)
{
    std::string strOutput;
    if (!getChnVideoOut(udwChannel, strOutput)) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<OnvifPaneLayout> vecPanes;
    uint32_t udwRet = m_onvifManager.getLayout(strOutput, vecPanes);
    if (udwRet != 0) {
        KLOG_ERR("Play to TVWall. Get layout fail, retcode : %d, IP : %s, chl : %d, pane index : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChannel),
                 static_cast<int32_t>(udwPane), static_cast<void *>(this));
        return udwRet;
    }
    if (udwPane == 0 || udwPane > vecPanes.size()) {
        KLOG_ERR("Play to TVWall. Invalid param, Pane Num : %d > %d, IP : %s, chl : %d, pane index : %d, userID : %p",
                 static_cast<int32_t>(udwPane), static_cast<int32_t>(vecPanes.size()), devIP().c_str(),
                 static_cast<int32_t>(udwChannel), static_cast<int32_t>(udwPane), static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    udwRet = m_onvifManager.getPaneCfg(strOutput, vecPanes[udwPane - 1].strPane, stCfg.strToken);
    if (udwRet != 0) {
        KLOG_ERR("Play to TVWall. Get pane cfg fail, retcode : %d, IP : %s, chl : %d, pane index : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChannel),
                 static_cast<int32_t>(udwPane), static_cast<void *>(this));
        return udwRet;
    }
    return m_onvifManager.getReceiver(stCfg);
}

uint32_t CNetOnvif::feedTVWallPane(const TVWallFeed &stFeed)
{
    OnvifReceiverCfg stCfg;
    uint32_t udwRet = playToTVWall(stFeed.udwChannel, stFeed.udwPane, stCfg);
    if (udwRet != 0) {
        KLOG_ERR(stFeed.pszPlayFail, static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<int32_t>(stFeed.udwChannel), static_cast<int32_t>(stFeed.udwPane),
                 static_cast<void *>(this));
        return udwRet;
    }
    // The pane's own receiver is reconfigured; its mode stays.
    stCfg.udwStreamType = stFeed.udwStreamType;
    stCfg.strMediaUri = stFeed.strUrl;
    stCfg.udwProtocol = stFeed.udwProtocol;
    stCfg.strExtension = stFeed.strExtension;
    udwRet = m_onvifManager.setReceiverCfg(stCfg);
    if (udwRet != 0) {
        KLOG_ERR(stFeed.pszSetFail, static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<int32_t>(stFeed.udwChannel), static_cast<int32_t>(stFeed.udwPane),
                 static_cast<void *>(this));
        return udwRet;
    }
    rememberReceiver(stFeed.udwChannel, stFeed.udwPane, stCfg.strToken);
    return 0;
}

uint32_t CNetOnvif::realPlayToTVWall(const ZRTvWallInfo *pstTvWallInfo)
{
    TVWallFeed stFeed;
    stFeed.udwChannel = pstTvWallInfo->wChannel;
    stFeed.udwPane = pstTvWallInfo->wPaneIndex;
    stFeed.udwStreamType = pstTvWallInfo->udwStreamType;
    stFeed.strUrl.assign(pstTvWallInfo->szURL, strnlen(pstTvWallInfo->szURL, sizeof(pstTvWallInfo->szURL)));
    stFeed.udwProtocol = pstTvWallInfo->udwTransportProtocol;
    stFeed.pszPlayFail = "Real play to TVWall fail, retcode : %d, IP : %s, chl : %d, pane index : %d, userID : %p";
    stFeed.pszSetFail =
        "Real play to TVWall. Set receiver cfg fail, retcode : %d, IP : %s, chl : %d, pane index : %d, userID : %p";
    return feedTVWallPane(stFeed);
}

uint32_t CNetOnvif::playBackToTVWall(const ZRDCPlaybackCond *pstDCPlaybackCond, uint32_t *pudwSessionID)
{
    (void)pudwSessionID;  // a receiver has no session of its own
    TVWallFeed stFeed;
    stFeed.udwChannel = static_cast<uint16_t>(pstDCPlaybackCond->udwChannel);
    stFeed.udwPane = static_cast<uint16_t>(pstDCPlaybackCond->udwPaneIndex);
    stFeed.udwStreamType = pstDCPlaybackCond->udwStreamType;
    stFeed.strUrl.assign(pstDCPlaybackCond->szURL, strnlen(pstDCPlaybackCond->szURL, sizeof(pstDCPlaybackCond->szURL)));
    stFeed.udwProtocol = pstDCPlaybackCond->udwTransportProtocol;
    char szReplay[1024];
    std::snprintf(szReplay, sizeof(szReplay),
                  "<tt:ReplayConfig><tt:BeginTime>%lld</tt:BeginTime><tt:EndTime>%lld</tt:EndTime></tt:ReplayConfig>",
                  static_cast<long long>(pstDCPlaybackCond->ddwBeginTime),
                  static_cast<long long>(pstDCPlaybackCond->ddwEndTime));
    stFeed.strExtension = szReplay;
    stFeed.pszPlayFail = "Play back to TVWall fail, retcode : %d, IP : %s, chl : %d, pane index : %d, userID : %p";
    stFeed.pszSetFail =
        "Play back to TVWall. Set receiver cfg fail, retcode : %d, IP : %s, chl : %d, pane index : %d, userID : %p";
    return feedTVWallPane(stFeed);
}

uint32_t CNetOnvif::stopPlayToTVWall(uint16_t wChannel, uint16_t wPaneIndex)
{
    const uint32_t udwKey = receiverKey(wChannel, wPaneIndex);
    std::string strToken;
    {
        RWLockReadGuard guard(m_lockReceiver);
        auto it = m_mapReceivers.find(udwKey);
        if (it == m_mapReceivers.end()) {
            KLOG_ERR("Stop Play to TVWall fail, not find the result, IP: %s, ChannelID: %d, PaneIndex: %d, userID: %p",
                     devIP().c_str(), static_cast<int32_t>(wChannel), static_cast<int32_t>(wPaneIndex),
                     static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        strToken = it->second;
    }
    const uint32_t udwRet = m_onvifManager.deleteReceiver(strToken);
    if (udwRet != 0) {
        // The receiver is still there: a later stop may try again.
        return udwRet;
    }
    RWLockWriteGuard guard(m_lockReceiver);
    auto it = m_mapReceivers.find(udwKey);
    if (it != m_mapReceivers.end() && it->second == strToken) {
        m_mapReceivers.erase(it);
    }
    return 0;
}

uint32_t CNetOnvif::getZRAudioChlInfoList(ZRAudioChannelList *pstAudioChannelsList)
{
    std::vector<std::string> vecTokens;
    const uint32_t udwRet = m_onvifManager.getAudioList(vecTokens);
    if (udwRet != 0) {
        KLOG_ERR("Get ZR Audio Channel List fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    const uint32_t udwWritten = numberTokens(m_lockAudioMap, m_oAudioMap, vecTokens, pstAudioChannelsList->astAudioChannel);
    // The count never claims more entries than were written.
    pstAudioChannelsList->udwNum = std::min<uint32_t>(static_cast<uint32_t>(vecTokens.size()), udwWritten);
    return 0;
}

uint32_t CNetOnvif::getZRSerialInfoList(uint32_t udwDeviceID, ZRSerialInfoList *pstSerialList)
{
    (void)udwDeviceID;  // a decoder has only its own ports
    std::vector<std::string> vecTokens;
    const uint32_t udwRet = m_onvifManager.getSerialInfoList(vecTokens);
    if (udwRet != 0) {
        KLOG_ERR("Get ZR Device Com List fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    const uint32_t udwWritten = numberTokens(m_lockSerialMap, m_mapSerialPorts, vecTokens, pstSerialList->astSerialInfo);
    pstSerialList->udwNum = std::min<uint32_t>(static_cast<uint32_t>(vecTokens.size()), udwWritten);
    return 0;
}

uint32_t CNetOnvif::getZRSerialCfgInfo(ZRSerialCfgInfo *pstSerialCfgInfo)
{
    std::string strToken;
    {
        RWLockReadGuard guard(m_lockSerialMap);
        auto it = m_mapSerialPorts.find(pstSerialCfgInfo->udwComID);
        if (it == m_mapSerialPorts.end()) {
            KLOG_ERR("Can not find the COM ID res, IP : %s, userID : %p, COMID : %d", devIP().c_str(),
                     static_cast<void *>(this), static_cast<int32_t>(pstSerialCfgInfo->udwComID));
            return kErrUnspecified;
        }
        strToken = it->second;
    }
    uint32_t udwType = 0;
    const uint32_t udwRet = m_onvifManager.getSerialCfgInfo(strToken, udwType);
    if (udwRet != 0) {
        KLOG_ERR("Get ZR Com Cfg fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    // RS232; RS422 half or full duplex; RS485 half or full duplex.
    static const uint32_t kSerialTypes[] = {0, 1, 1, 2, 2};
    if (udwType >= sizeof(kSerialTypes) / sizeof(kSerialTypes[0])) {
        KLOG_ERR("getZRSerialCfgInfo Serial enumeration value conversion failed,SerialType %d",
                 static_cast<int32_t>(udwType));
        return kErrUnspecified;
    }
    pstSerialCfgInfo->udwSerialType = kSerialTypes[udwType];
    KLOG_INF("getZRComCfgInfo success, IP : %s, userID : %p, udwComD : %d, strComToken : %s", devIP().c_str(),
             static_cast<void *>(this), static_cast<int32_t>(pstSerialCfgInfo->udwComID), strToken.c_str());
    return 0;
}

}  // namespace ns_Velkit
