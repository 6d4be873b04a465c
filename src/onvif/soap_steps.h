// A SOAP operation as steps (common/bp/http_multi.h), for a loop that runs
// many requests at once: the request frame of COnvifBase::soapRequest (a
// fresh context, the user token, the fault mapped to a code, on 11201 one
// read of the device clock and one retry at the device's time, each failure
// logged as there), with libcurl carrying the bytes gSOAP writes and reads
// instead of gSOAP's own blocking socket.
//
//   auto pHold = std::make_shared<std::pair<_trt__GetProfiles, _trt__GetProfilesResponse>>();
//   CSoapSteps steps(media, ONVIF_HERE, media.serviceUrl(), onvifMediaNamespaces(), kFailFormat,
//       [pHold](soap *s, const char *url) { return soap_send___trt__GetProfiles(s, url, nullptr, &pHold->first); },
//       [pHold](soap *s) { return soap_recv___trt__GetProfiles(s, pHold->second); });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/bp/http_multi.h"
#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

class CSoapSteps : public CHttpSteps {
public:
    using Send = std::function<int(struct soap *pSoap, const char *pszUrl)>;  // soap_send_ of the operation
    using Recv = std::function<int(struct soap *pSoap)>;                      // its soap_recv_

    // The service object must outlive the steps.
    CSoapSteps(COnvifBase &service, const OnvifCallSite &site, const std::string &strUrl,
               const struct Namespace *pNamespaces, const char *pszFailFormat, Send send, Recv recv);
    ~CSoapSteps() override;
    CSoapSteps(const CSoapSteps &) = delete;
    CSoapSteps &operator=(const CSoapSteps &) = delete;

    std::unique_ptr<CHttpTransfer> next() override;
    void take(int32_t dwRet, std::string &strResult) override;
    // Once next() gave null: 0, or the code soapRequest would answer.
    uint32_t result() const { return m_udwResult; }

    // The bytes between gSOAP and the transfer.
    struct Wire {
        std::string strOut;
        std::string strIn;
        size_t udwInPos = 0;
    };

private:
    enum class Stage { Call, Clock, Retry, Over };

    // The request the context's send writes, as a transfer; null when none
    // could be made (the stage then ended).
    std::unique_ptr<CHttpTransfer> transferOf(struct soap *pSoap, const Send &send, const std::string &strUrl);
    void end(uint32_t udwResult);
    void afterCall(uint32_t udwCode);
    void afterClock(uint32_t udwCode);

    COnvifBase &m_service;
    OnvifCallSite m_site;
    std::string m_strUrl;
    const struct Namespace *m_pNamespaces;
    const char *m_pszFailFormat;
    Send m_send;
    Recv m_recv;
    Stage m_enStage = Stage::Call;
    bool m_bStarted = false;
    struct soap *m_pSoap = nullptr;   // the operation's context
    struct soap *m_pClock = nullptr;  // the clock read's context
    struct soap *m_pActive = nullptr;  // the one whose request is out
    Wire m_wire;
    char m_szNonce[kOnvifNonceLength + 1] = {};
    struct ClockHold;
    std::unique_ptr<ClockHold> m_pClockHold;
    uint32_t m_udwResult = 0;
};

}  // namespace ns_Velkit
