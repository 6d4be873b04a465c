#include "src/onvif/soap_func.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/velkit_func.h"
#include "common/base/common_utils.h"
#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/bp/xml_shape.h"
#include "src/onvif/soap_shape.h"

// The namespace table of the ONVIF client, defined where every request's
// set-up can see it; the engine also falls back on it by the name
// "namespaces" for a context without a table of its own.
#include "onvif/soapH.h"
#include "onvif/DeviceBinding.nsmap"

namespace ns_Velkit {

namespace {

// ONVIF is document/literal: no element stands for another by an id and a
// reference (href, ref), and none is resolved so (one text referred to a
// million times would be copied a million times by the readers). SOAP 1.2
// encoding's own id and ref, which gSOAP resolves in any mode, refuse the
// message (src/onvif/soap_shape.h).
constexpr int kSoapInputMode = SOAP_IO_KEEPALIVE | SOAP_XML_TREE;
constexpr int kSoapOutputMode = SOAP_XML_INDENT;
constexpr int kSoapStringMode = SOAP_C_UTFSTRING;
constexpr int kHttpUnauthorized = 401;
constexpr const char *kHttpUnauthorizedText = "HTTP/1.1 401 Unauthorized";
constexpr unsigned short kNonceCounterStart = 1;  // the Ovra counter starts there too
// No text of an ONVIF reply (a token, a name, an address, an event's
// value) comes near this many bytes.
constexpr long kSoapTextLimit = 1L << 20;
// The deepest ONVIF documents nest a few tens of elements; deeper ones
// would only cost stack.
constexpr unsigned int kSoapDepthLimit = 100;
// The shape of a message (common/bp/xml_shape.h), bounded far above what
// devices send (a few tens of attributes and namespaces on a tag, of distinct
// attribute names in a message) and low enough that gSOAP's work per tag,
// attribute and prefix stays small: it walks the list of every attribute name
// the message has used for each tag and each attribute (2^28 names walked
// cost it a few seconds), and every binding in scope for a prefix.
// The depth bound counts every element, those gSOAP skips unread too.
constexpr XmlShapeLimits kSoapShape = {256, 512, kSoapDepthLimit, 512, uint64_t{1} << 28, true, 0};
constexpr const char *kTransferPluginId = "korval-file-transfer";

// The WS-Security nonces count on their own, under the same lock as the
// Ovra nonces.
unsigned short s_usOnvifNonceCounter = kNonceCounterStart;

bool faultTableCode(const char *pszText, uint32_t &udwCode)
{
    return pszText != nullptr && pszText[0] != '\0' && tableCodeOf(SoapFaultCodeTable, pszText, udwCode);
}

// The device sent a fault (the engine files its own transport failures as
// faults too, so the error number decides, not the presence of a fault).
bool faultRead(int iError)
{
    return iError == SOAP_FAULT || iError == SOAP_CLI_FAULT || iError == SOAP_SVR_FAULT;
}

// The device did answer, but with what cannot be read as its reply: an HTTP
// status of its own, another document, a header item not understood. Only a
// failure to reach it, or its silence, is left.
bool unreadableAnswer(int iError)
{
    return soap_soap_error_check(iError) || soap_xml_error_check(iError) || soap_http_error_check(iError) ||
           soap_mime_error_check(iError) || soap_dime_error_check(iError) || iError == SOAP_HDR;
}

// The deadline and the cancel of a context's file transfer, and the
// context's own send and receive, which serve what is not a socket.
struct TransferWatch {
    SoapFileTransfer stTransfer;
    bool bEnded = false;  // a read or write was given up (its stall, the deadline, the cancel)
    int (*pfnSend)(struct soap *, const char *, size_t) = nullptr;
    size_t (*pfnRecv)(struct soap *, char *, size_t) = nullptr;
};

TransferWatch *transferOf(struct soap *pSoap)
{
    return static_cast<TransferWatch *>(soap_lookup_plugin(pSoap, kTransferPluginId));
}

using SteadyClock = std::chrono::steady_clock;

// A gSOAP time-out as a duration: seconds, microseconds when negative, none
// (far off) at 0.
SteadyClock::duration stallOf(int iTimeout)
{
    if (iTimeout > 0) {
        return std::chrono::seconds(iTimeout);
    }
    if (iTimeout < 0) {
        return std::chrono::microseconds(-static_cast<int64_t>(iTimeout));
    }
    return std::chrono::hours(24 * 365);
}

// Waits until the socket is ready for events, at most the stall time-out
// and never past the deadline, and not once the transfer is cancelled.
SockReady waitReady(struct soap *pSoap, const SoapFileTransfer &stTransfer, short events, int iStallTimeout)
{
    const SteadyClock::time_point tEnd = std::min(stTransfer.tDeadline, SteadyClock::now() + stallOf(iStallTimeout));
    return waitSocket(pSoap->socket, events, tEnd, stTransfer.pCancel);
}

bool retryable(int iErrno)
{
    return iErrno == EINTR || iErrno == EAGAIN || iErrno == EWOULDBLOCK;
}

size_t watchedRecv(struct soap *pSoap, char *pBuffer, size_t len)
{
    TransferWatch *pWatch = transferOf(pSoap);
    if (pWatch == nullptr || !soap_valid_socket(pSoap->socket)) {
        return pWatch != nullptr && pWatch->pfnRecv != nullptr ? pWatch->pfnRecv(pSoap, pBuffer, len) : 0;
    }
    for (;;) {
        const SockReady enReady = waitReady(pSoap, pWatch->stTransfer, POLLIN, pSoap->recv_timeout);
        if (enReady != SockReady::Yes) {
            pSoap->errnum = enReady == SockReady::TimedOut ? ETIMEDOUT : ECANCELED;
            pWatch->bEnded = true;
            return 0;  // read as the end of the message
        }
        const ssize_t n = recv(pSoap->socket, pBuffer, len, MSG_DONTWAIT);
        if (n >= 0) {
            return static_cast<size_t>(n);
        }
        if (!retryable(errno)) {
            pSoap->errnum = errno;
            return 0;
        }
    }
}

int watchedSend(struct soap *pSoap, const char *pData, size_t len)
{
    TransferWatch *pWatch = transferOf(pSoap);
    if (pWatch == nullptr || !soap_valid_socket(pSoap->socket)) {
        return pWatch != nullptr && pWatch->pfnSend != nullptr ? pWatch->pfnSend(pSoap, pData, len) : SOAP_EOF;
    }
    while (len > 0) {
        const SockReady enReady = waitReady(pSoap, pWatch->stTransfer, POLLOUT, pSoap->send_timeout);
        if (enReady != SockReady::Yes) {
            pSoap->errnum = enReady == SockReady::TimedOut ? ETIMEDOUT : ECANCELED;
            pWatch->bEnded = true;
            return SOAP_EOF;
        }
        const ssize_t n = send(pSoap->socket, pData, len, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (!retryable(errno)) {
                pSoap->errnum = errno;
                return SOAP_EOF;
            }
            continue;
        }
        pData += n;
        len -= static_cast<size_t>(n);
    }
    return SOAP_OK;
}

void deleteTransfer(struct soap *, struct soap_plugin *pPlugin)
{
    auto *pWatch = static_cast<TransferWatch *>(pPlugin->data);
    KV_DELETE(pWatch);
    pPlugin->data = nullptr;
}

int copyTransfer(struct soap *, struct soap_plugin *pDst, struct soap_plugin *pSrc)
{
    TransferWatch *pCopy = KV_NEW(TransferWatch, *static_cast<const TransferWatch *>(pSrc->data));
    if (pCopy == nullptr) {
        return SOAP_EOM;
    }
    pDst->data = pCopy;
    return SOAP_OK;
}

int createTransfer(struct soap *pSoap, struct soap_plugin *pPlugin, void *pArg)
{
    TransferWatch *pWatch = KV_NEW(TransferWatch);
    if (pWatch == nullptr) {
        return SOAP_EOM;
    }
    pWatch->stTransfer = *static_cast<const SoapFileTransfer *>(pArg);
    pWatch->pfnSend = pSoap->fsend;
    pWatch->pfnRecv = pSoap->frecv;
    pSoap->fsend = &watchedSend;
    pSoap->frecv = &watchedRecv;
    pPlugin->id = kTransferPluginId;
    pPlugin->data = pWatch;
    pPlugin->fcopy = &copyTransfer;
    pPlugin->fdelete = &deleteTransfer;
    return SOAP_OK;
}

}  // namespace

uint32_t CSoapFunc::SoapInit(const struct Namespace *pNamespaces, struct soap *pstSoap)
{
    if (pstSoap == nullptr) {
        KLOG_ERR("Invalid param, pstSoap : %p", static_cast<void *>(pstSoap));
        return kErrUnspecified;
    }
    soap_init2(pstSoap, kSoapInputMode, kSoapOutputMode);
    int iRet = soap_set_namespaces(pstSoap, pNamespaces);
    if (iRet != 0) {
        KLOG_ERR("soap_set_namespaces fail, retcode : %d", iRet);
        return kErrUnspecified;
    }
    int iTimeout = static_cast<int>(soapRevTimeOut().normal());
    pstSoap->recv_timeout = iTimeout;
    pstSoap->send_timeout = iTimeout;
    pstSoap->connect_timeout = iTimeout;
    pstSoap->accept_timeout = iTimeout;
    soap_set_imode(pstSoap, kSoapStringMode);
    soap_set_omode(pstSoap, kSoapStringMode);
    if (!setReplyLimits(pstSoap)) {
        KLOG_ERR("Set the reply limits fail");
        return kErrUnspecified;
    }
    return 0;
}

bool CSoapFunc::setReplyLimits(struct soap *pstSoap)
{
    // A reply is read no further than the HTTP client reads one; longer is
    // a failure (SOAP_EOM), not memory taken.
    pstSoap->recv_maxlength = static_cast<ULONG64>(CHttp::getReplyLimit());
    pstSoap->maxlength = kSoapTextLimit;
    pstSoap->maxlevel = kSoapDepthLimit;
    return watchSoapShape(pstSoap, kSoapShape);
}

void CSoapFunc::allowFileReply(struct soap *pstSoap)
{
    // The files stream to disk, bounded as a configuration file is; the rest
    // of the reply as any reply.
    pstSoap->recv_maxlength = static_cast<ULONG64>(CHttp::kDeviceFileLimit) + CHttp::getReplyLimit();
}

SoapFileTransfer CSoapFunc::fileTransfer(CTransferCancel &cancel)
{
    SoapFileTransfer stTransfer;
    stTransfer.tDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(soapRevTimeOut().file());
    stTransfer.pCancel = &cancel;
    return stTransfer;
}

namespace {

bool watch(struct soap *pSoap, const SoapFileTransfer &stTransfer)
{
    if (TransferWatch *pWatch = transferOf(pSoap)) {
        pWatch->stTransfer = stTransfer;
        pWatch->bEnded = false;
        return true;
    }
    SoapFileTransfer stCopy = stTransfer;
    return soap_register_plugin_arg(pSoap, &createTransfer, &stCopy) == SOAP_OK && transferOf(pSoap) != nullptr;
}

}  // namespace

bool CSoapFunc::watchFileTransfer(struct soap *pstSoap, const SoapFileTransfer &stTransfer)
{
    const int iTimeout = static_cast<int>(soapRevTimeOut().file());
    pstSoap->recv_timeout = iTimeout;
    pstSoap->send_timeout = iTimeout;
    return watch(pstSoap, stTransfer);
}

bool CSoapFunc::continueFileTransfer(struct soap *pstSoap, struct soap *pFrom)
{
    const TransferWatch *pFromWatch = transferOf(pFrom);
    return pFromWatch == nullptr || watch(pstSoap, pFromWatch->stTransfer);
}

bool CSoapFunc::overLimit(const struct soap *pstSoap)
{
    const int iError = pstSoap->error;
    // The engine ends a message over its length as if the peer had closed
    // it; what it read tells the two apart.
    const bool bTooLong = pstSoap->recv_maxlength > 0 && pstSoap->count > pstSoap->recv_maxlength;
    return iError != SOAP_OK && (bTooLong || iError == SOAP_EOM || iError == SOAP_LENGTH || iError == SOAP_OCCURS ||
                                 iError == SOAP_LEVEL || soapShapeRefused(pstSoap));
}

uint32_t CSoapFunc::getFaultCode(struct soap *pstSoap)
{
    if (pstSoap == nullptr || pstSoap->error == SOAP_OK) {
        return 0;
    }
    const TransferWatch *pWatch = transferOf(pstSoap);
    if (pWatch != nullptr && pWatch->bEnded) {
        // Cut at its deadline or by its cancel, whatever gSOAP made of the
        // message it had then.
        return KORVAL_E_TIMEOUT;
    }
    if (overLimit(pstSoap)) {
        // Longer, deeper or larger than any reply of the service: not the
        // reply asked for, and nothing of it is kept.
        return kErrBadReply;
    }
    // The reason text first (SOAP 1.2 Reason, SOAP 1.1 faultstring). gSOAP
    // files a refused HTTP authentication under a reason of its own; the
    // table knows it by its status line.
    const char *pszReason = nullptr;
    const SOAP_ENV__Fault *pFault = pstSoap->fault;
    if (pstSoap->error == kHttpUnauthorized) {
        pszReason = kHttpUnauthorizedText;
    } else if (pFault != nullptr) {
        pszReason = pFault->SOAP_ENV__Reason != nullptr && pFault->SOAP_ENV__Reason->SOAP_ENV__Text != nullptr
                        ? pFault->SOAP_ENV__Reason->SOAP_ENV__Text
                        : pFault->faultstring;
    }
    uint32_t udwCode = 0;
    if (faultTableCode(pszReason, udwCode)) {
        return udwCode;
    }
    const char *pszSubcode = pstSoap->version == 2 && pFault != nullptr ? soap_fault_subcode(pstSoap) : nullptr;
    if (pszSubcode != nullptr && pszSubcode[0] != '\0') {
        return faultTableCode(pszSubcode, udwCode) ? udwCode : kErrUnspecified;
    }
    // A SOAP 1.1 fault names the ONVIF error in its faultcode.
    if (pstSoap->version != 2 && pstSoap->error == SOAP_FAULT && pFault != nullptr &&
        faultTableCode(pFault->faultcode, udwCode)) {
        return udwCode;
    }
    // An answer is no time-out: a fault the table does not know, or a reply
    // not as a reply should be.
    if (faultRead(pstSoap->error)) {
        return kErrUnspecified;
    }
    if (unreadableAnswer(pstSoap->error)) {
        return kErrBadReply;
    }
    // Transport failures: refused, timed out, cut.
    return KORVAL_E_TIMEOUT;
}

int32_t COnvifFunc::CalcNonce(uint32_t udwSize, char *pszNonce)
{
    if (pszNonce == nullptr) {
        KLOG_ERR("Invalid param, pszNonce : %p", static_cast<void *>(pszNonce));
        return -1;
    }
    // The nonce protects the password digest against replay: its random part
    // comes from the cryptographic generator.
    uint32_t udwRandom = 0;
    if (!CCommonFunc::secureRandom(&udwRandom, sizeof(udwRandom))) {
        KLOG_ERR("Get random number fail.");
        return -1;
    }
    JMutexAutoLock guard(nonceLock());
    unsigned short usCounter = s_usOnvifNonceCounter++;
    snprintf(pszNonce, udwSize, "%4.4hx%8.8x%8.8x", usCounter, udwRandom, static_cast<uint32_t>(time(nullptr)));
    return 0;
}

}  // namespace ns_Velkit
