// The set-up that every ONVIF request shares: a gSOAP context prepared the
// same way each time (with the receive time-outs of src/core/sdk_services.h),
// the nonce of the WS-Security user token, and the translation of a SOAP
// fault into an SDK code.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "common/bp/transfer_cancel.h"
#include "src/core/sdk_services.h"

struct soap;
struct Namespace;

namespace ns_Velkit {

// A call that moves a file: the time it must end by, whatever it retries,
// and the session's cancel, which ends it at once.
struct SoapFileTransfer {
    std::chrono::steady_clock::time_point tDeadline;
    CTransferCancel *pCancel = nullptr;
};

class CSoapFunc {
public:
    // Initialises the context with keep-alive input, indented output, the
    // namespace table, the SOAP time-outs and UTF-8 strings. 0 or -1.
    static uint32_t SoapInit(const struct Namespace *pNamespaces, struct soap *pstSoap);
    // The bounds of what a reply may hold (set by SoapInit): its length
    // (that of the HTTP client, CHttp::getReplyLimit), the length of one text,
    // the depth of its elements and its shape (src/onvif/soap_shape.h: the
    // attributes of a tag, the namespace bindings in scope, the distinct
    // attribute names). false when the shape check cannot be set.
    static bool setReplyLimits(struct soap *pstSoap);
    // Raises the length bound for a reply whose attachments stream to files:
    // files of CHttp::kDeviceFileLimit together, and room for the envelope.
    static void allowFileReply(struct soap *pstSoap);
    // A transfer that starts now: its deadline is the file-transfer time-out
    // (the second value of KORVAL_SetRevTimeOut) from now.
    static SoapFileTransfer fileTransfer(CTransferCancel &cancel);
    // Holds the context's calls to the transfer: each read and write waits
    // at most the file-transfer time-out, and none goes on past the
    // deadline or once the cancel has come (the call then fails as cut,
    // 114). The same context may be watched again (a retry keeps the
    // deadline it is given). false when it cannot be set (no memory).
    static bool watchFileTransfer(struct soap *pstSoap, const SoapFileTransfer &stTransfer);
    // A request made for pFrom's call on a context of its own (the clock
    // read before a retry) keeps to that call's deadline and cancel, with
    // its own time-outs; nothing when pFrom moves no file. false when it
    // cannot be set.
    static bool continueFileTransfer(struct soap *pstSoap, struct soap *pFrom);
    // The last call failed on one of those bounds.
    static bool overLimit(const struct soap *pstSoap);
    // 0 when the last call succeeded; 114 for a file transfer ended at its
    // deadline or by its cancel; else the code of the fault-to-code table
    // row that matches the fault's reason text (or, failing that, its SOAP
    // 1.2 subcode); -1 when a subcode matches no row; 202 for a reply over
    // the bounds of setReplyLimits; 114 otherwise, which covers every
    // transport failure.
    static uint32_t getFaultCode(struct soap *pstSoap);
};

class COnvifFunc {
public:
    // 20 lower-case hexadecimal digits (counter, random number, time), cut to
    // udwSize - 1 characters. 0 or -1.
    static int32_t CalcNonce(uint32_t udwSize, char *pszNonce);
};

}  // namespace ns_Velkit
