/*
 * Runs one keep-alive round as a pull loop: the caller takes a transfer from next(), performs it
 * and hands the outcome to take(), until next() returns null and answer() gives the result.
 * m_pCurrent remembers which steps handed out the last transfer, so that its reply goes back to
 * the same ones. The Ovra steps run first when there are any; their end either closes the round or
 * makes way for one SOAP probe, built only at that point. Whatever ends the round sets m_bOver,
 * and next() then gives nothing more.
 */
#include "src/onvif/onvif_keepalive.h"

#include <new>
#include <utility>

#include "onvif/soapH.h"
#include "src/onvif/onvif_manage.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/ovra/request/ovra_keepalive.h"

namespace ns_Velkit {

namespace {

// A request and its reply, held for the steps that send and read them.
template <typename Req, typename Resp>
struct SoapHold {
    Req stReq;
    Resp stResp;
};

template <typename Req, typename Resp, typename SendFn, typename RecvFn>
std::unique_ptr<CSoapSteps> probeSteps(COnvifBase &service, const OnvifCallSite &site, const std::string &strUrl,
                                       const struct Namespace *pNamespaces, const char *pszFailFormat, SendFn send,
                                       RecvFn recv, void (*prepare)(Req &) = nullptr)
{
    // Both lambdas below share this hold, so the request and the reply outlive this function and
    // last until the steps drop the last copy.
    auto pHold = std::make_shared<SoapHold<Req, Resp>>();
    if (prepare != nullptr) {
        prepare(pHold->stReq);
    }
    return std::unique_ptr<CSoapSteps>(new (std::nothrow) CSoapSteps(
        service, site, strUrl, pNamespaces, pszFailFormat,
        [pHold, send](struct soap *pSoap, const char *pszUrl) { return send(pSoap, pszUrl, nullptr, &pHold->stReq); },
        [pHold, recv](struct soap *pSoap) { return recv(pSoap, pHold->stResp); }));
}

// Every profile type, as the media2 profile read asks.
char g_szAllTypes[] = "All";
char *g_apszAllTypes[] = {g_szAllTypes};

void askAllTypes(_ns1__GetProfiles &stReq)
{
    // gSOAP reads the pair as a counted array: the count must match the entries of g_apszAllTypes,
    // here 1. The array is static, so the request may point at it until it is sent.
    stReq.__sizeType = 1;
    stReq.Type = g_apszAllTypes;
}

}  // namespace

std::unique_ptr<CSoapSteps> COnvifManager::keepAliveProbeSteps(uint32_t udwDevType)
{
    // Logged under the names of the reads they stand for.
    const char *const pszProfilesFail = "Get Profiles fail, errcode : %d, retcode : %d, url : %s";
    if (udwDevType == 201 || udwDevType == 202 || udwDevType == 801) {
        return probeSteps<_tmd__GetVideoOutputs, _tmd__GetVideoOutputsResponse>(
            m_oDeviceIO, OnvifCallSite{KORVAL_FILE, __LINE__, "getVideoOutput"}, m_oDeviceIO.serviceUrl(),
            onvifDeviceIONamespaces(), "Get video output fail, errcode : %d, retcode : %d, url : %s",
            soap_send___tmd__GetVideoOutputs, soap_recv___tmd__GetVideoOutputs);
    }
    if (getMedia2ProfilesFlag() == 1) {
        return probeSteps<_ns1__GetProfiles, _ns1__GetProfilesResponse>(
            m_oMedia, OnvifCallSite{KORVAL_FILE, __LINE__, "getMedia2Profiles"}, m_oMedia.media2Url(),
            onvifMediaNamespaces(), pszProfilesFail, soap_send___ns1__GetProfiles, soap_recv___ns1__GetProfiles,
            &askAllTypes);
    }
    return probeSteps<_trt__GetProfiles, _trt__GetProfilesResponse>(
        m_oMedia, OnvifCallSite{KORVAL_FILE, __LINE__, "getProfiles"}, m_oMedia.serviceUrl(), onvifMediaNamespaces(),
        pszProfilesFail, soap_send___trt__GetProfiles, soap_recv___trt__GetProfiles);
}

COnvifKeepAliveSteps::COnvifKeepAliveSteps(COvraManager *pOvra, COnvifManager &onvif, uint32_t udwDevType)
    : m_onvif(onvif), m_udwDevType(udwDevType)
{
    // Without memory m_pOvra stays null, and next() goes straight to the ONVIF probe.
    if (pOvra != nullptr) {
        m_pOvra.reset(new (std::nothrow) COvraKeepAliveSteps(*pOvra));
    }
}

COnvifKeepAliveSteps::~COnvifKeepAliveSteps() = default;

std::unique_ptr<CHttpTransfer> COnvifKeepAliveSteps::next()
{
    // Each pass returns a transfer or sets m_bOver, so the body runs at most once a call.
    while (!m_bOver) {
        if (m_pOvra != nullptr) {
            m_pCurrent = m_pOvra.get();
            if (std::unique_ptr<CHttpTransfer> pTransfer = m_pOvra->next()) {
                return pTransfer;
            }
            // The answer is read before the reset destroys its steps. Success and timeout both end
            // the round: a silent device is not asked again over ONVIF.
            uint32_t udwAnswer = m_pOvra->answer(m_strStatus);
            m_pOvra.reset();
            if (udwAnswer == 0 || udwAnswer == KORVAL_E_TIMEOUT) {
                m_udwAnswer = udwAnswer;
                m_bOver = true;
                break;
            }
            // Not over Ovra: the device may still answer ONVIF.
            m_strStatus.clear();
            m_pProbe = m_onvif.keepAliveProbeSteps(m_udwDevType);
            if (m_pProbe == nullptr) {
                m_udwAnswer = static_cast<uint32_t>(-1);
                m_bOver = true;
                break;
            }
        } else if (m_pProbe == nullptr) {
            m_pProbe = m_onvif.keepAliveProbeSteps(m_udwDevType);
            if (m_pProbe == nullptr) {
                m_udwAnswer = static_cast<uint32_t>(-1);
                m_bOver = true;
                break;
            }
        }
        m_pCurrent = m_pProbe.get();
        if (std::unique_ptr<CHttpTransfer> pTransfer = m_pProbe->next()) {
            return pTransfer;
        }
        m_udwAnswer = m_pProbe->result();
        m_bOver = true;
    }
    return nullptr;
}

void COnvifKeepAliveSteps::take(int32_t dwRet, std::string &strResult)
{
    // Valid only for a transfer that next() returned: before the first one m_pCurrent is null.
    m_pCurrent->take(dwRet, strResult);
}

uint32_t COnvifKeepAliveSteps::answer(std::string &strStatus)
{
    // Only a successful Ovra round leaves a status; otherwise strStatus stays as the caller passed
    // it.
    if (m_udwAnswer == 0 && !m_strStatus.empty()) {
        strStatus = m_strStatus;
    }
    return m_udwAnswer;
}

}  // namespace ns_Velkit
