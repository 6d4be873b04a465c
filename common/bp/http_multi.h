// Requests made of HTTP transfers in a row, and a loop that runs many of
// them at once on one thread.
//
// A CHttpSteps object is written once: it hands out its next transfer and
// takes each transfer's code and result, and decides from it what comes
// next. runSteps() runs it on the calling thread, one blocking transfer
// after the other; CHttpMulti runs any number of them side by side on one
// thread with libcurl's multi interface, so that a peer that never answers
// holds up nothing but its own request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/bp/http.h"

namespace ns_Velkit {

class CHttpSteps {
public:
    virtual ~CHttpSteps() = default;
    // The next transfer; null once the request is over. A step whose
    // transfer cannot be set up takes that as a failure (CHttp::kFailed) by
    // itself and goes on.
    virtual std::unique_ptr<CHttpTransfer> next() = 0;
    // The code and result of the transfer next() handed out last.
    virtual void take(int32_t dwRet, std::string &strResult) = 0;
};

// Runs the steps on the calling thread.
void runSteps(CHttpSteps &steps);

// Not thread-safe but for wake(): one thread adds and runs.
class CHttpMulti {
public:
    CHttpMulti();
    ~CHttpMulti();  // clear()
    CHttpMulti(const CHttpMulti &) = delete;
    CHttpMulti &operator=(const CHttpMulti &) = delete;

    // false when libcurl gave no multi handle: add() then runs steps on
    // the calling thread.
    bool isReady() const { return m_pMulti != nullptr; }

    // Runs the steps; whenDone runs on this thread once they are over (at
    // once, inside this call, when they need no transfer).
    void add(std::shared_ptr<CHttpSteps> pSteps, std::function<void()> whenDone);
    // Moves the transfers on until some have ended (their steps taken, the
    // next transfers started), wake() was called, or udwMs passed.
    void run(uint32_t udwMs);
    // Ends a run() from any thread.
    void wake();
    // Requests with a transfer running.
    size_t running() const { return m_mapRunning.size(); }
    // Ends every transfer at once; the steps are dropped without whenDone.
    void clear();

private:
    struct Request {
        std::unique_ptr<CHttpTransfer> pTransfer;
        std::shared_ptr<CHttpSteps> pSteps;
        std::function<void()> whenDone;
    };
    // Starts the request's next transfer, or ends the request.
    void advance(Request request);
    size_t collect();  // the number of transfers that ended

    void *m_pMulti = nullptr;  // CURLM
    std::map<void *, Request> m_mapRunning;  // by easy handle
};

}  // namespace ns_Velkit
