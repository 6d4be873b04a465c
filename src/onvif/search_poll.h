// The collection of a device-side search: one results request after another
// until the device reports the search completed, inside the bounds of one
// call (src/core/BaseQuery.h). The search services and the plus service
// share it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"
#include "onvif/soapH.h"
#include "src/core/BaseQuery.h"
#include "src/core/RecordFileEntry.h"
#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

// A recording token of a result as an entry's file name: its bytes counted
// toward the list (false past the list's bound), the name cut to what a
// record takes (src/core/RecordFileEntry.h). No token is an empty name.
inline bool takeRecordingToken(CBaseQuery &list, const char *pszToken, std::string &strFileName)
{
    if (pszToken == nullptr) {
        strFileName.clear();
        return true;
    }
    strFileName = recordFileName(pszToken);
    return list.takeTextBytes(std::strlen(pszToken));
}

// What one results reply said.
struct OnvifSearchPage {
    enum tt__SearchState enState = tt__SearchState__Queued;
    uint32_t udwResults = 0;  // results the reply carried
};

// How long a collection waits for a device that is still searching. A reply
// that is not the last and brought nothing is followed by a pause, and a
// device that answers so this many times in a row is given up on (the
// search is then ended by the caller as after any failure).
struct OnvifSearchPolling {
    uint32_t udwPauseMs = 200;
    uint32_t udwMaxIdlePolls = 150;
};

// More Queued replies than this end the collection with -1.
constexpr uint32_t kOnvifMaxQueuedReplies = 5;

// Polls until a reply is Completed: 0, the request's code, or -1 past the
// Queued count or the idle limit. poll makes one request, appends the
// results to the query list and fills the page. A search that fills the
// list, or is not completed after kListWalkMaxPages polls, is one whose
// results have no end for one call: kErrBadReply, what came kept.
inline uint32_t pollSearchResults(const OnvifCallSite &site, const OnvifSearchPolling &stPolling,
                                  const std::string &strUrl, const CBaseQuery &list,
                                  const std::function<uint32_t(OnvifSearchPage &)> &poll)
{
    uint32_t udwWaitTimes = 0;
    uint32_t udwIdlePolls = 0;
    for (uint32_t udwPolls = 1;; ++udwPolls) {
        OnvifSearchPage stPage;
        uint32_t udwRet = poll(stPage);
        if (udwRet != 0) {
            return udwRet;
        }
        if (list.overflowed()) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                      "search results past the bound of one list, polls : %u, url : %s", udwPolls, strUrl.c_str());
            return kErrBadReply;
        }
        if (stPage.enState == tt__SearchState__Completed) {
            return 0;
        }
        if (udwPolls >= kListWalkMaxPages) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                      "search not completed after %u polls, url : %s", udwPolls, strUrl.c_str());
            return kErrBadReply;
        }
        if (stPage.enState == tt__SearchState__Queued && ++udwWaitTimes > kOnvifMaxQueuedReplies) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                      "Get Recoring Results fail, dwWaitTimes : %d, url : %s", static_cast<int32_t>(udwWaitTimes),
                      strUrl.c_str());
            return kErrUnspecified;
        }
        if (stPage.udwResults != 0) {
            udwIdlePolls = 0;
            continue;
        }
        if (++udwIdlePolls > stPolling.udwMaxIdlePolls) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                      "Search not completed after %d polls without results, url : %s",
                      static_cast<int32_t>(udwIdlePolls - 1), strUrl.c_str());
            return kErrUnspecified;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(stPolling.udwPauseMs));
    }
}

}  // namespace ns_Velkit
