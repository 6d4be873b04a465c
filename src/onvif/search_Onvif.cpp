#include "src/onvif/search_Onvif.h"

#include <cinttypes>
#include <cstdio>

#include "common/base/korval_errors.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

constexpr int64_t kSearchKeepAliveMs = 10000;
constexpr int kMaxResults = 256;
constexpr size_t kFilterSize = 260;

// The scope of one video source; the pieces live as long as the object.
class CSourceScope {
public:
    explicit CSourceScope(const std::string &strSourceToken)
    {
        m_stSource.Token = soapText(strSourceToken);
        m_stScope.__sizeIncludedSources = 1;
        m_stScope.IncludedSources = &m_stSource;
    }
    tt__SearchScope *scope() { return &m_stScope; }

private:
    tt__SourceReference m_stSource;
    tt__SearchScope m_stScope;
};

// The token a Find answer carries: 0, or -1 with the method's line when the
// answer has none.
uint32_t takeSearchToken(const char *pszToken, const char *pszMissingText, std::string &strSearchToken)
{
    if (pszToken == nullptr) {
        KLOG_ERR("%s", pszMissingText);
        return kErrUnspecified;
    }
    strSearchToken = pszToken;
    return 0;
}

}  // namespace

uint32_t CSearchOnvif::findRecordings(const std::string &strSourceToken, int64_t ddwBegin, int64_t ddwEnd,
                                      std::string &strSearchToken)
{
    char szFilter[kFilterSize] = {};
    snprintf(szFilter, sizeof(szFilter),
             "boolean(//SearchTime[@EarliestRecording = \"%" PRId64
             "\"]) and boolean(//SearchTime[@LatestRecording = \"%" PRId64 "\"])",
             ddwBegin, ddwEnd);
    CSourceScope scope(strSourceToken);
    scope.scope()->RecordingInformationFilter = szFilter;
    _tse__FindRecordings stReq;
    stReq.Scope = scope.scope();
    stReq.KeepAliveTime = kSearchKeepAliveMs;
    _tse__FindRecordingsResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifSearchNamespaces(), "Failed to find recording fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tse__FindRecordings, stReq, stResp),
        [&](struct soap *) {
            return takeSearchToken(stResp.SearchToken, "Find recording fail, search token is null.", strSearchToken);
        });
}

uint32_t CSearchOnvif::getRecordingsResult(const std::string &strSearchToken, CRecordQryList &list)
{
    const OnvifCallSite site = ONVIF_HERE;
    int iMinResults = 0;
    int iMaxResults = kMaxResults;
    xsd__duration ddwWaitTime = 0;
    _tse__GetRecordingSearchResults stReq;
    stReq.SearchToken = soapText(strSearchToken);
    stReq.MinResults = &iMinResults;
    stReq.MaxResults = &iMaxResults;
    stReq.WaitTime = &ddwWaitTime;
    return pollSearchResults(site, m_stPolling, serviceUrl(), list, [&](OnvifSearchPage &stPage) {
        _tse__GetRecordingSearchResultsResponse stResp;
        return soapRequest(
            site, serviceUrl(), onvifSearchNamespaces(),
            "Failed to get record search result, errcode : %d, retcode : %d, url : %s",
            soapCall(soap_call___tse__GetRecordingSearchResults, stReq, stResp),
            [&](struct soap *) -> uint32_t {
                const tt__FindRecordingResultList *pList = stResp.ResultList;
                if (pList == nullptr) {
                    KLOG_ERR("ResultList is null");
                    return KORVAL_E_FIND_END;
                }
                stPage.enState = pList->SearchState;
                const int iCount = pList->RecordingInformation != nullptr ? pList->__sizeRecordingInformation : 0;
                for (int i = 0; i < iCount; ++i) {
                    const tt__RecordingInformation &stInfo = pList->RecordingInformation[i];
                    RecordFileEntry stEntry;
                    if (!takeRecordingToken(list, stInfo.RecordingToken, stEntry.strFileName)) {
                        break;
                    }
                    if (stInfo.EarliestRecording != nullptr) {
                        stEntry.ddwBegin = static_cast<int64_t>(*stInfo.EarliestRecording);
                    }
                    if (stInfo.LatestRecording != nullptr) {
                        stEntry.ddwEnd = static_cast<int64_t>(*stInfo.LatestRecording);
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

uint32_t CSearchOnvif::findEvents(const std::string &strSourceToken, int64_t ddwBegin, int64_t ddwEnd,
                                  std::string &strSearchToken)
{
    CSourceScope scope(strSourceToken);
    time_t tEnd = static_cast<time_t>(ddwEnd);
    _tse__FindEvents stReq;
    stReq.StartPoint = static_cast<time_t>(ddwBegin);
    stReq.EndPoint = &tEnd;
    stReq.Scope = scope.scope();
    stReq.IncludeStartState = false;
    stReq.KeepAliveTime = kSearchKeepAliveMs;
    _tse__FindEventsResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifSearchNamespaces(), "Find recording fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tse__FindEvents, stReq, stResp),
        [&](struct soap *) { return takeSearchToken(stResp.SearchToken, "Failed to find events", strSearchToken); });
}

uint32_t CSearchOnvif::getEventSearchResult(const std::string &strSearchToken, CRecordQryList &list)
{
    const OnvifCallSite site = ONVIF_HERE;
    int iMaxResults = kMaxResults;
    _tse__GetEventSearchResults stReq;
    stReq.SearchToken = soapText(strSearchToken);
    stReq.MaxResults = &iMaxResults;
    return pollSearchResults(site, m_stPolling, serviceUrl(), list, [&](OnvifSearchPage &stPage) {
        _tse__GetEventSearchResultsResponse stResp;
        return soapRequest(
            site, serviceUrl(), onvifSearchNamespaces(),
            "Get record search result fail, errcode : %d, retcode : %d, url : %s",
            soapCall(soap_call___tse__GetEventSearchResults, stReq, stResp),
            [&](struct soap *) -> uint32_t {
                const tt__FindEventResultList *pList = stResp.ResultList;
                if (pList == nullptr) {
                    KLOG_ERR("Get event search reault responce is null");
                    return KORVAL_E_FIND_END;
                }
                stPage.enState = pList->SearchState;
                const int iCount = pList->Result != nullptr ? pList->__sizeResult : 0;
                stPage.udwResults = iCount > 0 ? static_cast<uint32_t>(iCount) : 0;
                // Events of a track are not recording starts or ends.
                uint32_t udwTaken = 0;
                RecordFileEntry stEntry;
                std::string strPrevious;
                for (int i = 0; i < iCount; ++i) {
                    const tt__FindEventResult &stEvent = pList->Result[i];
                    if (stEvent.TrackToken != nullptr && *stEvent.TrackToken != '\0') {
                        continue;
                    }
                    const int64_t ddwTime = stEvent.Time != nullptr ? static_cast<int64_t>(*stEvent.Time) : 0;
                    if (udwTaken++ % 2 == 0) {
                        stEntry = RecordFileEntry();
                        stEntry.ddwBegin = ddwTime;
                        if (stEvent.RecordingToken == nullptr) {
                            stEntry.strFileName = strPrevious;
                        } else if (!takeRecordingToken(list, stEvent.RecordingToken, stEntry.strFileName)) {
                            break;
                        }
                    } else {
                        stEntry.ddwEnd = ddwTime;
                        strPrevious = stEntry.strFileName;
                        if (!list.push(stEntry)) {
                            break;
                        }
                    }
                }
                return 0;
            });
    });
}

uint32_t CSearchOnvif::endSearch(const std::string &strSearchToken)
{
    OnvifCallSite site = ONVIF_HERE;
    site.dwFailLevel = LOG_LEVEL_WAR;
    _tse__EndSearch stReq;
    stReq.SearchToken = soapText(strSearchToken);
    _tse__EndSearchResponse stResp;
    return soapRequest(
        site, serviceUrl(), onvifSearchNamespaces(), "Get record search result fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tse__EndSearch, stReq, stResp), nullptr);
}

}  // namespace ns_Velkit
