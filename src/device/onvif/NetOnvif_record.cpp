// The ONVIF device class: record searches over the recording search service
// and the plus service, and the replay, download and talk addresses of what
// they found. Every search starts from the channel's video source token; a
// search started on the device is ended here (except the motion-grid search,
// which the collection ends), by the device type's service.
#include <string>
#include <vector>

#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/media/media_url_records.h"

namespace ns_Velkit {

namespace {
constexpr uint32_t kThirdStream = 2;
constexpr uint32_t kMaxFileType = 26;
constexpr uint32_t kMinSensitivity = 1;
constexpr uint32_t kMaxSensitivity = 8;

bool isRecorderType(uint32_t udwDevType)
{
    return udwDevType == 101 || udwDevType == 103;
}

bool isCameraType(uint32_t udwDevType)
{
    return udwDevType >= 1 && udwDevType <= 3;
}

// The file types the plus search knows under another code.
uint32_t plusFileType(uint32_t udwFileType)
{
    switch (udwFileType) {
    case 0:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    case 7:
        return 5;
    default:
        return udwFileType;
    }
}

}  // namespace

uint32_t CNetOnvif::recordSourceToken(int32_t dwChannelID, RecordSearchKind enKind, std::string &strToken)
{
    RWLockReadGuard guard(m_lockChannel);
    const OnvifChannelInfo *pChannel = getChnVideoIn(dwChannelID);
    if (pChannel == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pChannel->strVideoSourceToken.empty()) {
        const std::string strIP = devIP();
        void *pSelf = static_cast<void *>(this);
        switch (enKind) {
        case RecordSearchKind::Service:
            KLOG_ERR("Find Recordings file. Can not find the res, video source token is empty, IP : %s, "
                     "channel ID : %d, stream type : %d, userID : %p",
                     strIP.c_str(), dwChannelID, 0, pSelf);
            break;
        case RecordSearchKind::Plus:
            KLOG_ERR("Can not find the res, video source token is empty, IP : %s, chl : %d, stream type : %d, "
                     "userID : %p",
                     strIP.c_str(), dwChannelID, 0, pSelf);
            break;
        case RecordSearchKind::ByEvent:
            KLOG_ERR("Find file by event. Can not find the res, video source token is empty, IP : %s, chl : %d, "
                     "stream type : %d, userID : %p",
                     strIP.c_str(), dwChannelID, 0, pSelf);
            break;
        }
        return KORVAL_E_INVALID_PARAM;
    }
    strToken = pChannel->strVideoSourceToken;
    return 0;
}

void CNetOnvif::endRecordSearch(const std::string &strSearchToken)
{
    if (isRecorderType(m_udwDevType)) {
        (void)m_onvifManager.endRecordingSearch(strSearchToken);
    } else {
        (void)m_onvifManager.endSearch(strSearchToken);
    }
}

void CNetOnvif::endRecordSearchByLogin(const std::string &strSearchToken)
{
    DevLoginInfo stLogin;
    getLoginInfo(stLogin);
    if (isCameraType(stLogin.m_udwDevType)) {
        (void)m_onvifManager.endRecordingSearch(strSearchToken);
    } else {
        (void)m_onvifManager.endSearch(strSearchToken);
    }
}

void CNetOnvif::rememberRecordingToken(int32_t dwChannelID, CRecordQryList &list)
{
    if (!list.empty()) {
        setChnRecordingToken(dwChannelID, list.front().strFileName);
    }
}

uint32_t CNetOnvif::getRecordFileList(const RecordFindCond *pstFindCond, CRecordQryList *pList)
{
    if (pstFindCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwChannelID = static_cast<int32_t>(pstFindCond->udwChannelID);
    const uint32_t udwFileType = pstFindCond->dwFileType;
    if (udwFileType == 0 && pstFindCond->udwStreamIndex != kThirdStream) {
        std::string strToken;
        uint32_t udwRet = getEventRecordAndResult(dwChannelID, *pstFindCond, *pList, strToken);
        endRecordSearch(strToken);
        // Events past the bounds of one call are no failure of the event
        // search that a recording search would mend.
        if (udwRet == 0 || udwRet == kErrBadReply) {
            return udwRet;
        }
        KLOG_WAR("FindEvents failed, retcode : %d, IP : %s, channel ID : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChannelID, static_cast<void *>(this));
        if (!isRecorderType(m_udwDevType)) {
            return udwRet;
        }
        pList->m_lstRecord.clear();
        udwRet = getRecordAndResult(dwChannelID, *pstFindCond, *pList);
        if (udwRet != 0) {
            KLOG_ERR("FindRecordings failed, retcode : %d, IP : %s, channel ID : %d, userID : %p",
                     static_cast<int32_t>(udwRet), devIP().c_str(), dwChannelID, static_cast<void *>(this));
            return udwRet;
        }
        return 0;
    }
    if (udwFileType < kMaxFileType) {
        uint32_t udwRet = getRecordFileListByEventType(pstFindCond, pList);
        if (udwRet != 0) {
            KLOG_ERR("Get record file list by event type fail, retcode : %d, chl : %d, event type : %d",
                     static_cast<int32_t>(udwRet), dwChannelID, static_cast<int32_t>(udwFileType));
        }
        return udwRet;
    }
    KLOG_ERR("Invalid param, dwFileType : %d", static_cast<int32_t>(udwFileType));
    return KORVAL_E_INVALID_PARAM;
}

uint32_t CNetOnvif::getEventRecordAndResult(int32_t dwChannelID, const RecordFindCond &stCond, CRecordQryList &list,
                                            std::string &strSearchToken)
{
    std::string strSource;
    uint32_t udwRet = recordSourceToken(dwChannelID, RecordSearchKind::Service, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strIP = devIP();
    std::string strEventToken;
    udwRet = m_onvifManager.findEvents(strSource, stCond.ddwBegin, stCond.ddwEnd, strEventToken);
    if (udwRet != 0) {
        KLOG_ERR("Find events fail, retcode : %d, IP : %s, channel ID : %d, userID : %p", static_cast<int32_t>(udwRet),
                 strIP.c_str(), dwChannelID, static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_onvifManager.getEventSearchResult(strEventToken, list);
    endRecordSearch(strEventToken);
    if (udwRet != 0) {
        KLOG_ERR("Find file list. Get event search result fail, retcode : %d, IP : %s, channel ID : %d, userID : %p",
                 static_cast<int32_t>(udwRet), strIP.c_str(), dwChannelID, static_cast<void *>(this));
        return udwRet;
    }
    if (m_udwDevType == 1) {
        udwRet = m_onvifManager.findRecordings(strSource, stCond.ddwBegin, stCond.ddwEnd, strSearchToken);
        if (udwRet != 0) {
            KLOG_ERR("Find Recordings fail, retcode : %d, IP : %s, channel ID : %d, userID : %p",
                     static_cast<int32_t>(udwRet), strIP.c_str(), dwChannelID, static_cast<void *>(this));
            return udwRet;
        }
    }
    rememberRecordingToken(dwChannelID, list);
    return 0;
}

uint32_t CNetOnvif::getRecordAndResult(int32_t dwChannelID, const RecordFindCond &stCond, CRecordQryList &list)
{
    std::string strSource;
    uint32_t udwRet = recordSourceToken(dwChannelID, RecordSearchKind::Service, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strIP = devIP();
    std::string strSearchToken;
    udwRet = m_onvifManager.findRecordings(strSource, stCond.ddwBegin, stCond.ddwEnd, strSearchToken);
    if (udwRet != 0) {
        KLOG_ERR("Find Recordings fail, retcode : %d, IP : %s, channel ID : %d, userID : %p",
                 static_cast<int32_t>(udwRet), strIP.c_str(), dwChannelID, static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_onvifManager.getRecordingsResult(strSearchToken, list);
    endRecordSearch(strSearchToken);
    if (udwRet != 0) {
        KLOG_ERR("Find file list. Get recording search result fail, retcode : %d, IP : %s, channel ID : %d, "
                 "userID : %p",
                 static_cast<int32_t>(udwRet), strIP.c_str(), dwChannelID, static_cast<void *>(this));
        return udwRet;
    }
    rememberRecordingToken(dwChannelID, list);
    return 0;
}

uint32_t CNetOnvif::getRecordByEventType(int32_t dwChannelID, const RecordFindCond &stCond,
                                         std::string &strSearchToken)
{
    std::string strSource;
    uint32_t udwRet = recordSourceToken(dwChannelID, RecordSearchKind::Plus, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    // The caller's condition stays as given; the search is made with the
    // plus service's code of the file type.
    RecordFindCond stPlusCond = stCond;
    stPlusCond.dwFileType = plusFileType(stCond.dwFileType);
    if (recordEventTypeName(stPlusCond.dwFileType) == nullptr) {
        KLOG_ERR("Invalid param, dwFileType : %d", static_cast<int32_t>(stCond.dwFileType));
        return KORVAL_E_INVALID_PARAM;
    }
    udwRet = m_onvifManager.startRecordingSearch(strSource, stPlusCond, strSearchToken);
    if (udwRet != 0) {
        KLOG_ERR("Get search token by event type fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChannelID, static_cast<void *>(this));
        return kErrSearchFailed;
    }
    return 0;
}

uint32_t CNetOnvif::getRecordFileListByEventType(const RecordFindCond *pstFindCond, CRecordQryList *pList)
{
    if (pstFindCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwChannelID = static_cast<int32_t>(pstFindCond->udwChannelID);
    std::string strSearchToken;
    uint32_t udwRet = getRecordByEventType(dwChannelID, *pstFindCond, strSearchToken);
    if (udwRet == KORVAL_E_INVALID_PARAM) {
        return udwRet;
    }
    if (udwRet != 0) {
        return kErrSearchFailed;
    }
    udwRet = getEventRecordList2(pstFindCond->udwChannelID, strSearchToken, pList);
    endRecordSearch(strSearchToken);
    if (udwRet != 0) {
        KLOG_ERR("Get search file list by event type fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), dwChannelID, static_cast<void *>(this));
        return kErrSearchFailed;
    }
    return 0;
}

uint32_t CNetOnvif::getEventRecordList2(uint32_t udwChannelID, const std::string &strSearchToken, CRecordQryList *pList)
{
    const int32_t dwChannelID = static_cast<int32_t>(udwChannelID);
    {
        RWLockReadGuard guard(m_lockChannel);
        if (getChnVideoIn(dwChannelID) == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
    }
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = m_onvifManager.GetRecordingSearchResults(strSearchToken, *pList);
    endRecordSearch(strSearchToken);
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), dwChannelID, static_cast<void *>(this));
        return udwRet;
    }
    rememberRecordingToken(dwChannelID, *pList);
    return 0;
}

uint32_t CNetOnvif::getRecordByEvent(const EventFileFindCond *pstEventFileCond, std::string &strSearchToken)
{
    if (pstEventFileCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwChannelID = static_cast<int32_t>(pstEventFileCond->udwChannelID);
    std::string strSource;
    uint32_t udwRet = recordSourceToken(dwChannelID, RecordSearchKind::ByEvent, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    // The record holds 128 codes: a larger count would read past them.
    const uint32_t udwEventNum = static_cast<uint32_t>(pstEventFileCond->dwEventNum);
    if (udwEventNum > KORVAL_MAX_EVENT_TYPE_NUM) {
        KLOG_ERR("Invalid param, dwEventNum : %d", pstEventFileCond->dwEventNum);
        return KORVAL_E_INVALID_PARAM;
    }
    SmartSearchCond stCond;
    stCond.strRelation = pstEventFileCond->dwRelationOfTypes != 0 ? "Or" : "And";
    stCond.ddwBegin = pstEventFileCond->ddwBegin;
    stCond.ddwEnd = pstEventFileCond->ddwEnd;
    stCond.udwStreamType = pstEventFileCond->udwStreamIndex;
    for (uint32_t i = 0; i < udwEventNum; ++i) {
        const uint32_t udwCode = pstEventFileCond->audwEventTypes[i];
        const char *pszName = recordEventTypeName(udwCode);
        if (pszName == nullptr) {
            KLOG_ERR("Start smart search fail, dwDecordType : %d, IP : %s, chl : %d, userID : %p",
                     static_cast<int32_t>(udwCode), devIP().c_str(), dwChannelID, static_cast<void *>(this));
            return kErrUnspecified;
        }
        stCond.vecRecordingTypes.emplace_back(pszName);
    }
    return m_onvifManager.startSmartSearch(strSource, stCond, strSearchToken);
}

uint32_t CNetOnvif::getRecordListByEvent(const EventFileFindCond *pstEventFileCond, CRecordQryList *pList)
{
    if (pstEventFileCond == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwChannelID = static_cast<int32_t>(pstEventFileCond->udwChannelID);
    std::string strSearchToken;
    uint32_t udwRet = getRecordByEvent(pstEventFileCond, strSearchToken);
    if (udwRet != 0) {
        KLOG_ERR("getRecordListByEvent. Get records fail, retcode : %d, chl : %d", static_cast<int32_t>(udwRet),
                 dwChannelID);
        return udwRet;
    }
    udwRet = getEventRecordList2(pstEventFileCond->udwChannelID, strSearchToken, pList);
    if (udwRet != 0) {
        KLOG_WAR("getEventRecordList. Find event file fail, retcode : %d, chl : %d", static_cast<int32_t>(udwRet),
                 dwChannelID);
        endRecordSearchByLogin(strSearchToken);
        return udwRet;
    }
    return 0;
}

uint32_t CNetOnvif::getRecordBySmart(const SmartFindCond *pstSmartFindCond, std::string &strSearchToken)
{
    if (pstSmartFindCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwChannelID = static_cast<int32_t>(pstSmartFindCond->udwChannelID);
    std::string strSource;
    uint32_t udwRet = recordSourceToken(dwChannelID, RecordSearchKind::Plus, strSource);
    if (udwRet != 0) {
        return udwRet;
    }
    if (pstSmartFindCond->udwSensitivity < kMinSensitivity || pstSmartFindCond->udwSensitivity > kMaxSensitivity) {
        KLOG_ERR("The value of Sensitivity is invalid, the value range is 1-8.");
        return KORVAL_E_INVALID_PARAM;
    }
    SmartSearchCond stCond;
    stCond.vecCells.reserve(KORVAL_SMART_GRID_ROWS * KORVAL_SMART_GRID_COLUMNS);
    for (const auto &row : pstSmartFindCond->abyGrid) {
        for (BYTE byCell : row) {
            if (byCell > 1) {
                KLOG_ERR("The value of SmartBlock is invalid, the value range is 0-1.");
                return KORVAL_E_INVALID_PARAM;
            }
            stCond.vecCells.push_back(byCell);
        }
    }
    stCond.udwColumns = KORVAL_SMART_GRID_COLUMNS;
    stCond.udwRows = KORVAL_SMART_GRID_ROWS;
    stCond.udwSensitivity = pstSmartFindCond->udwSensitivity;
    stCond.ddwBegin = pstSmartFindCond->ddwBegin;
    stCond.ddwEnd = pstSmartFindCond->ddwEnd;
    stCond.strRelation = "And";
    stCond.vecRecordingTypes = {"Smart"};
    return m_onvifManager.startSmartSearch(strSource, stCond, strSearchToken);
}

uint32_t CNetOnvif::playBackByTime(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl)
{
    return replayOrHubUrl(pstPlayBackCond, strUrl);
}

uint32_t CNetOnvif::getRecordDownloadUrl(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl)
{
    return replayOrHubUrl(pstPlayBackCond, strUrl);
}

uint32_t CNetOnvif::replayOrHubUrl(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl)
{
    if (pstPlayBackCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (getReplayUrl(static_cast<int32_t>(pstPlayBackCond->dwChannelID), strUrl) == 0) {
        return 0;
    }
    return m_ovraManager.getRecordStreamUrlByCond(pstPlayBackCond, strUrl);
}

uint32_t CNetOnvif::getAudioComUrl(uint32_t udwChannelID, std::string &strUrl)
{
    OvraPreviewInfo stRequest = {};
    stRequest.dwChannelID = udwChannelID;
    std::string strUserName;
    std::string strPassword;
    return getLivingStreamUrl(&stRequest, strUrl, strUserName, strPassword);
}

}  // namespace ns_Velkit
