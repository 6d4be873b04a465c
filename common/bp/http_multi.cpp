#include "common/bp/http_multi.h"

#include <curl/curl.h>

#include <utility>
#include <vector>

#include "common/bp/log_writer.h"

namespace ns_Velkit {

void runSteps(CHttpSteps &steps)
{
    while (std::unique_ptr<CHttpTransfer> pTransfer = steps.next()) {
        int32_t dwRet = pTransfer->perform();
        steps.take(dwRet, pTransfer->result());
    }
}

CHttpMulti::CHttpMulti() : m_pMulti(curl_multi_init())
{
    if (m_pMulti == nullptr) {
        KLOG_ERR("curl_multi_init fail");
    }
}

CHttpMulti::~CHttpMulti()
{
    clear();
    if (m_pMulti != nullptr) {
        curl_multi_cleanup(static_cast<CURLM *>(m_pMulti));
    }
}

void CHttpMulti::add(std::shared_ptr<CHttpSteps> pSteps, std::function<void()> whenDone)
{
    Request request;
    request.pSteps = std::move(pSteps);
    request.whenDone = std::move(whenDone);
    advance(std::move(request));
}

void CHttpMulti::advance(Request request)
{
    for (;;) {
        request.pTransfer = request.pSteps->next();
        if (request.pTransfer == nullptr) {
            request.whenDone();
            return;
        }
        if (m_pMulti == nullptr) {
            int32_t dwRet = request.pTransfer->perform();
            request.pSteps->take(dwRet, request.pTransfer->result());
            continue;
        }
        void *pEasy = request.pTransfer->easyHandle();
        if (curl_multi_add_handle(static_cast<CURLM *>(m_pMulti), static_cast<CURL *>(pEasy)) == CURLM_OK) {
            m_mapRunning.emplace(pEasy, std::move(request));
            return;
        }
        KLOG_ERR("curl_multi_add_handle fail, pCurlHandle : %p", pEasy);
        std::string strNone;
        request.pSteps->take(CHttp::kFailed, strNone);
    }
}

size_t CHttpMulti::collect()
{
    CURLM *pMulti = static_cast<CURLM *>(m_pMulti);
    // The ended transfers first: their steps may start new ones.
    std::vector<std::pair<Request, int32_t>> vecEnded;
    int iLeft = 0;
    while (CURLMsg *pMsg = curl_multi_info_read(pMulti, &iLeft)) {
        if (pMsg->msg != CURLMSG_DONE) {
            continue;
        }
        auto it = m_mapRunning.find(pMsg->easy_handle);
        curl_multi_remove_handle(pMulti, pMsg->easy_handle);
        if (it == m_mapRunning.end()) {
            continue;
        }
        vecEnded.emplace_back(std::move(it->second), static_cast<int32_t>(pMsg->data.result));
        m_mapRunning.erase(it);
    }
    for (auto &ended : vecEnded) {
        Request &request = ended.first;
        int32_t dwRet = request.pTransfer->finish(ended.second);
        request.pSteps->take(dwRet, request.pTransfer->result());
        request.pTransfer.reset();
        advance(std::move(request));
    }
    return vecEnded.size();
}

void CHttpMulti::run(uint32_t udwMs)
{
    if (m_pMulti == nullptr) {
        return;
    }
    CURLM *pMulti = static_cast<CURLM *>(m_pMulti);
    int iRunning = 0;
    curl_multi_perform(pMulti, &iRunning);
    if (collect() != 0) {
        return;  // something ended: the caller looks at it first
    }
    curl_multi_poll(pMulti, nullptr, 0, static_cast<int>(udwMs), nullptr);
    curl_multi_perform(pMulti, &iRunning);
    collect();
}

void CHttpMulti::wake()
{
    if (m_pMulti != nullptr) {
        curl_multi_wakeup(static_cast<CURLM *>(m_pMulti));
    }
}

void CHttpMulti::clear()
{
    for (auto &entry : m_mapRunning) {
        curl_multi_remove_handle(static_cast<CURLM *>(m_pMulti), static_cast<CURL *>(entry.first));
    }
    m_mapRunning.clear();
}

}  // namespace ns_Velkit
