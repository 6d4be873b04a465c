#include "src/onvif/soap_steps.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "common/base/protocol_text.h"
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/soap_func.h"

namespace ns_Velkit {

struct CSoapSteps::ClockHold {
    _tds__GetSystemDateAndTime stReq;
    _tds__GetSystemDateAndTimeResponse stResp;
};

namespace {

// gSOAP writes into and reads from the wire of the steps instead of a
// socket; the "socket" it holds meanwhile is never used as one.
constexpr SOAP_SOCKET kWireSocket = INT_MAX;

CSoapSteps::Wire &wireOf(struct soap *pSoap)
{
    return *static_cast<CSoapSteps::Wire *>(pSoap->user);
}

SOAP_SOCKET wireOpen(struct soap *, const char *, const char *, int)
{
    return kWireSocket;
}

int wireClose(struct soap *)
{
    return SOAP_OK;
}

int wireCloseSocket(struct soap *, SOAP_SOCKET)
{
    return SOAP_OK;
}

int wireShutdown(struct soap *, SOAP_SOCKET, int)
{
    return SOAP_OK;
}

int wirePoll(struct soap *)
{
    return SOAP_OK;
}

int wireSend(struct soap *pSoap, const char *pData, size_t udwLen)
{
    wireOf(pSoap).strOut.append(pData, udwLen);
    return SOAP_OK;
}

size_t wireRecv(struct soap *pSoap, char *pBuffer, size_t udwLen)
{
    CSoapSteps::Wire &wire = wireOf(pSoap);
    size_t udwLeft = wire.strIn.size() - wire.udwInPos;
    size_t udwTake = udwLen < udwLeft ? udwLen : udwLeft;
    std::memcpy(pBuffer, wire.strIn.data() + wire.udwInPos, udwTake);
    wire.udwInPos += udwTake;
    return udwTake;
}

void attachWire(struct soap *pSoap, CSoapSteps::Wire &wire)
{
    pSoap->user = &wire;
    pSoap->fopen = &wireOpen;
    pSoap->fclose = &wireClose;
    pSoap->fclosesocket = &wireCloseSocket;
    pSoap->fshutdownsocket = &wireShutdown;
    pSoap->fpoll = &wirePoll;
    pSoap->fsend = &wireSend;
    pSoap->frecv = &wireRecv;
}

// The lines of a request head that say what the body is and which
// operation it asks for; the transfer writes the others itself.
std::vector<std::string> requestLines(const std::string &strHead)
{
    std::vector<std::string> vecLines;
    size_t udwAt = 0;
    while (udwAt < strHead.size()) {
        size_t udwEnd = strHead.find("\r\n", udwAt);
        std::string strLine = strHead.substr(udwAt, udwEnd == std::string::npos ? std::string::npos : udwEnd - udwAt);
        if (asciiStartsNoCase(strLine, "Content-Type:") || asciiStartsNoCase(strLine, "SOAPAction:")) {
            vecLines.push_back(strLine);
        }
        if (udwEnd == std::string::npos) {
            break;
        }
        udwAt = udwEnd + 2;
    }
    return vecLines;
}

// The reply as gSOAP reads it from a socket, but for the body that the
// transfer already took out of its chunks.
std::string replyForSoap(const std::string &strReply)
{
    size_t udwHeadEnd = strReply.find("\r\n\r\n");
    if (udwHeadEnd == std::string::npos) {
        return strReply;
    }
    std::string strOut;
    size_t udwAt = 0;
    while (udwAt < udwHeadEnd) {
        size_t udwEnd = strReply.find("\r\n", udwAt);
        std::string strLine = strReply.substr(udwAt, udwEnd - udwAt);
        if (!asciiStartsNoCase(strLine, "Transfer-Encoding:")) {
            strOut += strLine;
            strOut += "\r\n";
        }
        udwAt = udwEnd + 2;
    }
    strOut += "\r\n";
    strOut.append(strReply, udwHeadEnd + 4, std::string::npos);
    return strOut;
}

int64_t nowUtc()
{
    return static_cast<int64_t>(time(nullptr));
}

}  // namespace

CSoapSteps::CSoapSteps(COnvifBase &service, const OnvifCallSite &site, const std::string &strUrl,
                       const struct Namespace *pNamespaces, const char *pszFailFormat, Send send, Recv recv)
    : m_service(service),
      m_site(site),
      m_strUrl(strUrl),
      m_pNamespaces(pNamespaces),
      m_pszFailFormat(pszFailFormat),
      m_send(std::move(send)),
      m_recv(std::move(recv))
{
}

CSoapSteps::~CSoapSteps()
{
    CSoapGuard(m_pSoap).release();
    CSoapGuard(m_pClock).release();
}

std::unique_ptr<CHttpTransfer> CSoapSteps::next()
{
    while (m_enStage != Stage::Over) {
        if (m_enStage == Stage::Call && !m_bStarted) {
            m_bStarted = true;
            if (m_strUrl.empty()) {
                LOG_Write(LOG_LEVEL_ERR, m_site.pszFile, m_site.dwLine, m_site.pszFunction, "No Support.");
                end(kErrUnspecified);
                continue;
            }
            m_pSoap = newSoapContext(m_pNamespaces, m_site);
            if (m_pSoap == nullptr) {
                end(kErrUnspecified);
                continue;
            }
            COnvifFunc::CalcNonce(sizeof(m_szNonce), m_szNonce);
            if (m_service.setUsernameTokenDigest(m_pSoap, m_szNonce) != 0) {
                LOG_Write(LOG_LEVEL_ERR, m_site.pszFile, m_site.dwLine, m_site.pszFunction,
                          "Set user name token digest fail, retcode : %d, url : %s", static_cast<int32_t>(kErrUnspecified),
                          m_strUrl.c_str());
                end(kErrUnspecified);
                continue;
            }
        }
        std::unique_ptr<CHttpTransfer> pTransfer;
        if (m_enStage == Stage::Clock) {
            const std::string &strDeviceUrl = m_service.m_strDeviceUrl;
            if (strDeviceUrl.empty()) {
                LOG_Write(LOG_LEVEL_ERR, m_site.pszFile, m_site.dwLine, m_site.pszFunction, "No Support.");
                afterClock(kErrUnspecified);
                continue;
            }
            m_pClock = newSoapContext(onvifDeviceNamespaces(), m_site);
            m_pClockHold.reset(new (std::nothrow) ClockHold);
            if (m_pClock == nullptr || m_pClockHold == nullptr) {
                afterClock(kErrUnspecified);
                continue;
            }
            ClockHold *pHold = m_pClockHold.get();
            pTransfer = transferOf(
                m_pClock,
                [pHold](struct soap *pSoap, const char *pszUrl) {
                    return soap_send___tds__GetSystemDateAndTime(pSoap, pszUrl, nullptr, &pHold->stReq);
                },
                strDeviceUrl);
        } else {
            pTransfer = transferOf(m_pSoap, m_send, m_strUrl);
        }
        if (pTransfer != nullptr) {
            return pTransfer;
        }
    }
    return nullptr;
}

std::unique_ptr<CHttpTransfer> CSoapSteps::transferOf(struct soap *pSoap, const Send &send,
                                                     const std::string &strUrl)
{
    attachWire(pSoap, m_wire);
    m_wire.strOut.clear();
    m_pActive = pSoap;
    std::unique_ptr<CHttpTransfer> pTransfer;
    if (send(pSoap, strUrl.c_str()) == SOAP_OK) {
        size_t udwHeadEnd = m_wire.strOut.find("\r\n\r\n");
        if (udwHeadEnd != std::string::npos) {
            pTransfer = CHttp::transferSoapPost(strUrl.c_str(), requestLines(m_wire.strOut.substr(0, udwHeadEnd)),
                                                m_wire.strOut.substr(udwHeadEnd + 4), soapRevTimeOut().normal());
        }
        if (pTransfer == nullptr) {
            pSoap->error = SOAP_EOF;
        }
    }
    if (pTransfer == nullptr) {
        std::string strNone;
        take(CHttp::kFailed, strNone);
    }
    return pTransfer;
}

void CSoapSteps::take(int32_t dwRet, std::string &strResult)
{
    struct soap *pSoap = m_pActive;
    int iRecv = SOAP_OK;
    if (dwRet != 0) {
        // Refused, timed out or cut: what gSOAP's own transport reports.
        if (pSoap->error == SOAP_OK) {
            pSoap->error = dwRet == KORVAL_E_CONNECT_FAILED ? SOAP_TCP_ERROR : SOAP_EOF;
        }
        iRecv = pSoap->error;
    } else {
        m_wire.strIn = replyForSoap(strResult);
        m_wire.udwInPos = 0;
        iRecv = m_enStage == Stage::Clock ? soap_recv___tds__GetSystemDateAndTime(pSoap, m_pClockHold->stResp)
                                          : m_recv(pSoap);
    }
    uint32_t udwCode = iRecv == SOAP_OK ? 0 : CSoapFunc::getFaultCode(pSoap);
    if (m_enStage == Stage::Clock) {
        afterClock(udwCode);
    } else {
        afterCall(udwCode);
    }
}

void CSoapSteps::afterCall(uint32_t udwCode)
{
    if (udwCode == KORVAL_E_AUTH_FAILED && m_enStage == Stage::Call) {
        // Refused: most often the device clock is far from ours. Sign again
        // at the device's own time, once.
        m_enStage = Stage::Clock;
        return;
    }
    if (udwCode != 0) {
        COnvifBase::logFailure(m_site, m_pszFailFormat, m_pSoap->error, udwCode, m_strUrl);
    }
    end(udwCode);
}

void CSoapSteps::afterClock(uint32_t udwCode)
{
    int64_t ddwDeviceUTC = 0;
    if (udwCode != 0) {
        LOG_Write(LOG_LEVEL_ERR, m_site.pszFile, m_site.dwLine, m_site.pszFunction,
                  "Get system time fail, errcode : %d, retcode:%d", m_pClock != nullptr ? m_pClock->error : 0,
                  static_cast<int32_t>(udwCode));
    } else {
        const tt__SystemDateTime *pTime = m_pClockHold->stResp.SystemDateAndTime;
        if (pTime == nullptr ||
            (pTime->TimeZone == nullptr && pTime->UTCDateTime == nullptr && pTime->LocalDateTime == nullptr)) {
            LOG_Write(LOG_LEVEL_ERR, m_site.pszFile, m_site.dwLine, m_site.pszFunction, "Get system time fail,url:%s.",
                      m_service.m_strDeviceUrl.c_str());
            udwCode = kErrUnspecified;
        } else {
            udwCode = onvifDeviceUtc(*pTime, ddwDeviceUTC);
        }
    }
    if (udwCode != 0) {
        LOG_Write(LOG_LEVEL_ERR, m_site.pszFile, m_site.dwLine, m_site.pszFunction,
                  "update user name token digest fail, retcode : %d, url : %s", static_cast<int32_t>(udwCode),
                  m_strUrl.c_str());
        end(udwCode);
        return;
    }
    {
        RWLockWriteGuard guard(*m_service.m_pOffsetLock);
        *m_service.m_pTimeOffset = ddwDeviceUTC - nowUtc();
    }
    m_service.addUsernameToken(m_pSoap, m_szNonce, ddwDeviceUTC);
    m_enStage = Stage::Retry;
}

void CSoapSteps::end(uint32_t udwResult)
{
    m_udwResult = udwResult;
    m_enStage = Stage::Over;
}

}  // namespace ns_Velkit
