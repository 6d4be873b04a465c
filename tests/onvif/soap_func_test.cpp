// The SOAP helpers against a real HTTP peer on the loopback: the peer answers
// one canned reply, the client parses it with the generated code, and the
// fault-to-code table reads what gSOAP made of the fault.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <thread>
#include <set>
#include <string>

#include "base/velkit_func.h"
#include "onvif/soapH.h"
#include "src/core/sigleObject.h"
#include "src/onvif/soap_func.h"
#include "common/bp/http.h"
#include "support/endless_reply_peer.h"
#include "support/hostile_camera.h"
#include "support/loopback.h"
#include "support/must_return.h"
#include "support/one_shot_peer.h"

// Checks which numeric code a finished gSOAP call turns into, and which bounds end a call that a
// peer would hold open. Small builders put together the reply text, faultCodeOf plays it through
// one GetDeviceInformation call, and the tests compare what getFaultCode reads from the context.
// The endless-reply and file-transfer tests run their own contexts because they need other peers
// and limits. A context that has made a call is read first and then released by soap_destroy,
// soap_end and soap_done, in that order. The receive time-outs are shared through
// soapRevTimeOut(), so the test that changes them sets them again at its end.
extern SOAP_NMAC struct Namespace namespaces[];

namespace {

using namespace ns_Velkit;

std::string httpReply(const std::string &status, const std::string &body)
{
    // Content-Length counts the bytes of the body, so "hello" is announced as 5 and the client
    // knows where the reply ends without waiting for the close.
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string soap12Fault(const std::string &code, const std::string &subcode)
{
    // An empty subcode drops the whole Subcode element instead of sending an empty one; the "1.2
    // without subcode" case depends on that.
    std::string sub = subcode.empty() ? "" : "<env:Subcode><env:Value>" + subcode + "</env:Value></env:Subcode>";
    // The ter prefix is declared on the envelope because the codes are qualified names inside
    // text: "ter:NotAuthorized" means nothing to the parser without it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:ter=\"http://www.onvif.org/ver10/error\"><env:Body><env:Fault>"
           "<env:Code><env:Value>" +
           code + "</env:Value>" + sub +
           "</env:Code><env:Reason><env:Text xml:lang=\"en\">refused</env:Text></env:Reason>"
           "</env:Fault></env:Body></env:Envelope>";
}

// SOAP 1.1 has no subcode, so the ONVIF error has to stand in faultcode itself:
// "ter:InvalidArgVal" there gives 102, while "SOAP-ENV:Server" gives kUnknown.
std::string soap11Fault(const std::string &code)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:ter=\"http://www.onvif.org/ver10/error\">"
           "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>" +
           code +
           "</faultcode><faultstring>refused</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>"
           "</SOAP-ENV:Envelope>";
}

// A fault that was read but that the table does not know: -1 as an unsigned 32-bit value.
constexpr uint32_t kUnknown = 0xFFFFFFFFu;
// A reply from which no SOAP answer could be read.
constexpr uint32_t kBadReply = 202;

// The envelope with a header of those items.
std::string withHeader(const std::string &envelope, const std::string &items)
{
    std::string out = envelope;
    // The envelope must hold the literal "<env:Body>", as the text of soap12Fault does. With a
    // soap11Fault text find would give npos and insert would throw. The header goes in front of
    // the body, where SOAP requires it.
    out.insert(out.find("<env:Body>"), "<env:Header>" + items + "</env:Header>");
    return out;
}

// One request through a context prepared by SoapInit; the fault's code.
uint32_t faultCodeOf(const std::string &reply, std::string *pRequest = nullptr)
{
    // The peer has one reply to give, so each call of this function makes its own.
    OneShotHttpPeer peer(reply);
    struct soap stSoap;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // uint32_t cannot do.
    EXPECT_EQ(CSoapFunc::SoapInit(namespaces, &stSoap), 0u);
    _tds__GetDeviceInformation req;
    _tds__GetDeviceInformationResponse resp;
    // The call's own result is not looked at; the outcome is read from the context, which serves
    // successes and failures alike.
    soap_call___tds__GetDeviceInformation(&stSoap, peer.url().c_str(), nullptr, &req, resp);
    // Must come before the clean-up, since the fault that gSOAP parsed lives in memory the context
    // owns and soap_end frees it.
    uint32_t udwCode = CSoapFunc::getFaultCode(&stSoap);
    soap_destroy(&stSoap);
    soap_end(&stSoap);
    soap_done(&stSoap);
    if (pRequest != nullptr) {
        *pRequest = peer.request();
    }
    return udwCode;
}

struct FaultCase {
    const char *name;
    std::string reply;
    uint32_t code;
};

TEST(SoapFault, CodesOfTheFaultsDevicesSend)
{
    // The fault in the body decides, not the HTTP status: InvalidArgVal gives 102 under status 400
    // and under 500. The same fault turns into 202 once the header carries a mustUnderstand item
    // the client does not know, and stays 102 when the items are WS-Addressing ones. An error
    // status without a body leaves nothing to read and gives 202.
    const FaultCase cases[] = {
        {"sender / NotAuthorized", httpReply("400 Bad Request", soap12Fault("env:Sender", "ter:NotAuthorized")), 11201},
        {"receiver / ActionNotSupported",
         httpReply("500 Internal Server Error", soap12Fault("env:Receiver", "ter:ActionNotSupported")), 113},
        {"sender / InvalidArgVal", httpReply("400 Bad Request", soap12Fault("env:Sender", "ter:InvalidArgVal")), 102},
        {"weak password subcode",
         httpReply("400 Bad Request", soap12Fault("env:Sender", "ter:RemoteUserWithWeakPassword")), 11219},
        {"unknown subcode", httpReply("400 Bad Request", soap12Fault("env:Sender", "ter:NoSuchThing")), 0xFFFFFFFFu},
        // What the device answered is never a time-out: a fault the table
        // does not know is -1, a reply that cannot be read 202.
        {"1.2 without subcode", httpReply("500 Internal Server Error", soap12Fault("env:Receiver", "")), kUnknown},
        {"1.1 unknown code", httpReply("500 Internal Server Error", soap11Fault("SOAP-ENV:Server")), kUnknown},
        {"1.1 code of the error namespace", httpReply("500 Internal Server Error", soap11Fault("ter:InvalidArgVal")),
         102},
        {"header item not understood",
         httpReply("500 Internal Server Error",
                   withHeader(soap12Fault("env:Sender", "ter:InvalidArgVal"),
                              "<x:Route xmlns:x=\"urn:x\" env:mustUnderstand=\"true\"/>")),
         kBadReply},
        {"addressing items understood",
         httpReply("500 Internal Server Error",
                   withHeader(soap12Fault("env:Sender", "ter:InvalidArgVal"),
                              "<wsa5:RelatesTo xmlns:wsa5=\"http://www.w3.org/2005/08/addressing\" "
                              "env:mustUnderstand=\"true\">urn:uuid:1</wsa5:RelatesTo>"
                              "<wsa:From xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
                              "env:mustUnderstand=\"true\"><wsa:Address>urn:x</wsa:Address></wsa:From>")),
         102},
        {"HTTP 500 without a body",
         "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", kBadReply},
        {"HTTP 404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", kBadReply},
        {"not XML", httpReply("200 OK", "hello"), kBadReply},
        {"another document", httpReply("200 OK", "<?xml version=\"1.0\"?><html><body>busy</body></html>"), kBadReply},
    };
    for (const FaultCase &c : cases) {
        EXPECT_EQ(faultCodeOf(c.reply), c.code) << c.name;
    }
}

TEST(SoapFault, SuccessHoldsNoFault)
{
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"><env:Body><tds:GetDeviceInformationResponse>"
        "<tds:Manufacturer>M</tds:Manufacturer><tds:Model>X</tds:Model><tds:FirmwareVersion>1</tds:FirmwareVersion>"
        "<tds:SerialNumber>S</tds:SerialNumber><tds:HardwareId>H</tds:HardwareId>"
        "</tds:GetDeviceInformationResponse></env:Body></env:Envelope>";
    std::string request;
    EXPECT_EQ(faultCodeOf(httpReply("200 OK", body), &request), 0u);
    // The request went out as SOAP 1.2 with the standard's element.
    EXPECT_NE(request.find("http://www.w3.org/2003/05/soap-envelope"), std::string::npos);
    EXPECT_NE(request.find("GetDeviceInformation"), std::string::npos);
}

// A bare 401 gives 11201, the same code as a NotAuthorized fault, whereas a bare 404 counts as an
// unreadable reply (202).
TEST(SoapFault, UnauthorizedHttpStatus)
{
    // A device that refuses at the HTTP level.
    EXPECT_EQ(faultCodeOf("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"), 11201u);
}

// Replies a device may send to hold the client: endless elements, one
// endless text, endless nesting. Each ends at a bound of the context with
// 202, and none is read to the gigabyte the peer would send.
TEST(SoapFault, RepliesPastTheContextsBoundsAre202)
{
    // No Content-Length is given, so the client cannot learn from the head where the reply ends
    // and has to stop by its own bound.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nConnection: close";
    // The body and the response element are left open, so the parser is still inside the response
    // when the filler arrives.
    const std::string open =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"><env:Body><tds:GetDeviceInformationResponse>";
    // Each filler strains something else: complete elements the response type does not have, one
    // string value that keeps growing, and start tags that are never closed, so the depth grows
    // with each repeat.
    const struct Case {
        const char *name;
        std::string prefix;
        std::string filler;
    } cases[] = {
        {"endless elements", open + "<tds:Manufacturer>M</tds:Manufacturer>", "<tds:Extra>more</tds:Extra>"},
        {"one endless text", open + "<tds:Manufacturer>", "MMMMMMMM"},
        {"endless nesting", open, "<tds:Model>"},
    };
    // Taken once before the loop, so the 512 MiB allowed below covers the three cases together.
    const size_t peakBefore = peakResidentBytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EndlessReplyPeer peer(head, c.prefix, c.filler);
        struct soap stSoap;
        ASSERT_EQ(CSoapFunc::SoapInit(namespaces, &stSoap), 0u);
        _tds__GetDeviceInformation req;
        _tds__GetDeviceInformationResponse resp;
        EXPECT_NE(soap_call___tds__GetDeviceInformation(&stSoap, peer.url().c_str(), nullptr, &req, resp), SOAP_OK);
        EXPECT_EQ(CSoapFunc::getFaultCode(&stSoap), 202u) << "gSOAP error " << stSoap.error;
        soap_destroy(&stSoap);
        soap_end(&stSoap);
        soap_done(&stSoap);
        // The peer can have sent more than the client has read, because bytes wait in the socket
        // buffers; the extra 64 MiB leaves room for them.
        EXPECT_LT(peer.sent(), CHttp::getReplyLimit() + (64u << 20));
    }
    EXPECT_LT(peakResidentBytes() - peakBefore, size_t(512) << 20);
}

// A call that moves a file ends by its deadline, or at once when its
// session's transfers are cancelled (by the session or by the clean-up),
// however the peer trickles its answer or leaves the request unread; the
// stall time-out of each read (the file time-out) never comes into it.
TEST(SoapFileTransfer, EndsAtItsDeadlineOrItsCancel)
{
    korval_test::HostileCamera cam([](const korval_test::CameraRequest &) {
        korval_test::CameraReply reply;
        reply.bytes = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nConnection: close\r\n\r\n"
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope "
                      "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
                      "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"><env:Body><tds:SetScopesResponse>";
        // White space between elements is legal XML, so the parser keeps reading. The 20 ms gaps
        // are far shorter than a time-out counted in whole seconds, so no single read stalls.
        reply.filler = " ";
        reply.fillerCap = size_t(1) << 30;
        reply.gapMs = 20;
        return std::optional<korval_test::CameraReply>(reply);
    });
    ASSERT_TRUE(cam.start());
    // A peer that takes the connection and reads nothing of the request.
    const int iSilent = korval_test::loopbackSocket(SOCK_STREAM);
    // The kernel completes connections up to the backlog without an accept call. The client
    // therefore connects and starts to send, and blocks once the socket buffers are full.
    ASSERT_EQ(listen(iSilent, 4), 0);
    const std::string strSilent = "http://127.0.0.1:" + std::to_string(korval_test::boundPort(iSilent)) + "/onvif";

    // What ends the transfer: its own deadline, the cancel object it was made with, the static
    // cancelAll, or a cancel given before the call begins.
    enum class End { Deadline, Cancel, CancelAll, CancelledBefore };
    const struct Case {
        const char *name;
        End end;
        bool bSilentPeer;
    } cases[] = {
        {"trickled answer, deadline", End::Deadline, false},
        {"trickled answer, the session's cancel", End::Cancel, false},
        {"trickled answer, the clean-up's cancel", End::CancelAll, false},
        {"unread request, deadline", End::Deadline, true},
        {"cancelled before it starts", End::CancelledBefore, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, because a cancel that was already given ends a transfer
        // before it starts, as the last case shows.
        CTransferCancel cancel;
        SoapFileTransfer stTransfer = CSoapFunc::fileTransfer(cancel);
        const bool bDeadline = c.end == End::Deadline;
        // The deadline is shortened to one second just for these cases; the others keep what
        // fileTransfer set and are ended by a cancel.
        if (bDeadline) {
            stTransfer.tDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        }
        if (c.end == End::CancelledBefore) {
            cancel.cancel();
        }
        // Read before the thread and the call start. Read any later, the count could already
        // include this case's answer, and the thread would wait for another one that never comes.
        const size_t udwAnsweredBefore = cam.answered();
        std::thread stop;
        if (c.end == End::Cancel || c.end == End::CancelAll) {
            // The thread holds references to objects of this loop pass, so it has to be joined
            // before the pass ends.
            stop = std::thread([&cam, &cancel, &c, udwAnsweredBefore] {
                // Once the answer is under way.
                while (cam.answered() == udwAnsweredBefore) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                if (c.end == End::Cancel) {
                    cancel.cancel();
                } else {
                    CTransferCancel::cancelAll();
                }
            });
        }
        korval_test::mustReturn(c.name, [&] {
            struct soap stSoap;
            ASSERT_EQ(CSoapFunc::SoapInit(namespaces, &stSoap), 0u);
            // Comes after SoapInit, which prepares the context, and before the call that is to be
            // watched.
            ASSERT_TRUE(CSoapFunc::watchFileTransfer(&stSoap, stTransfer));
            // The watch replaces the normal receive time-out that SoapInit put there with the file
            // one.
            EXPECT_EQ(stSoap.recv_timeout, static_cast<int>(soapRevTimeOut().file()));
            // A request larger than what the sockets between them hold.
            std::string strScope(c.bSilentPeer ? (size_t(64) << 20) : 8, 's');
            // The request takes an array of char pointers: here one entry, pointing into strScope,
            // which must live until the call returns.
            char *pszScope = &strScope[0];
            _tds__SetScopes req;
            req.__sizeScopes = 1;
            req.Scopes = &pszScope;
            _tds__SetScopesResponse resp;
            const std::string strUrl = c.bSilentPeer ? strSilent : cam.url();
            EXPECT_NE(soap_call___tds__SetScopes(&stSoap, strUrl.c_str(), nullptr, &req, resp), SOAP_OK);
            // Deadline and cancel give the same code, 114, which keeps them apart from the 202 of
            // an unreadable reply.
            EXPECT_EQ(CSoapFunc::getFaultCode(&stSoap), 114u) << "gSOAP error " << stSoap.error;
            soap_destroy(&stSoap);
            soap_end(&stSoap);
            soap_done(&stSoap);
        });
        // Only the two cases that cancel during the call start the thread. Destroying a thread
        // that is still joinable would terminate the process.
        if (stop.joinable()) {
            stop.join();
        }
        if (c.end == End::CancelledBefore) {
            EXPECT_EQ(cam.answered(), udwAnsweredBefore) << "a cancelled transfer sent its request";
        }
    }
    close(iSilent);
}

TEST(SoapInit, ContextTakesTheTimeOutsAndModes)
{
    struct soap stSoap;
    EXPECT_EQ(CSoapFunc::SoapInit(namespaces, nullptr), 0xFFFFFFFFu);
    ASSERT_EQ(CSoapFunc::SoapInit(namespaces, &stSoap), 0u);
    // Five seconds is the shared normal time-out, so this holds only while no earlier test has
    // left another value behind.
    EXPECT_EQ(stSoap.recv_timeout, 5);
    EXPECT_EQ(stSoap.send_timeout, 5);
    EXPECT_EQ(stSoap.connect_timeout, 5);
    EXPECT_EQ(stSoap.accept_timeout, 5);
    EXPECT_TRUE(stSoap.imode & SOAP_IO_KEEPALIVE);
    EXPECT_TRUE(stSoap.omode & SOAP_XML_INDENT);
    // With this flag gSOAP keeps char strings as UTF-8; it is checked for input and output
    // separately.
    EXPECT_TRUE(stSoap.imode & SOAP_C_UTFSTRING);
    EXPECT_TRUE(stSoap.omode & SOAP_C_UTFSTRING);
    soap_done(&stSoap);

    RevTimeOutCfg &cfg = soapRevTimeOut();
    // A normal time-out of 0 and a file time-out of 29 are each refused with 102 and leave the
    // values alone; 30 is accepted below.
    EXPECT_EQ(cfg.set(0, 60), 102u);
    EXPECT_EQ(cfg.set(5, 29), 102u);
    EXPECT_EQ(cfg.normal(), 5u);
    EXPECT_EQ(cfg.set(9, 30), 0u);
    // The context copies the time-out when it is prepared, so the new 9 seconds show in a context
    // initialised after the change.
    ASSERT_EQ(CSoapFunc::SoapInit(namespaces, &stSoap), 0u);
    EXPECT_EQ(stSoap.recv_timeout, 9);
    soap_done(&stSoap);
    // Puts back the 5 seconds that other contexts in this process expect.
    EXPECT_EQ(cfg.set(5, 60), 0u);
}

// A context that has made no call reads as 0, just like one whose call succeeded.
TEST(SoapFault, ContextWithoutFaultGivesZero)
{
    struct soap stSoap;
    ASSERT_EQ(CSoapFunc::SoapInit(namespaces, &stSoap), 0u);
    EXPECT_EQ(CSoapFunc::getFaultCode(&stSoap), 0u);
    soap_done(&stSoap);
}

// Empty text passes, so the callers check the length separately. The casts matter because the
// ctype functions are undefined for negative char values.
bool isLowerHex(const std::string &text)
{
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

TEST(SoapNonce, TwentyHexDigitsCutToTheBuffer)
{
    char szNonce[32];
    ASSERT_EQ(COnvifFunc::CalcNonce(sizeof(szNonce), szNonce), 0);
    EXPECT_EQ(std::string(szNonce).size(), 20u);
    EXPECT_TRUE(isLowerHex(szNonce));
    // Nine bytes hold eight digits and the terminating zero: the nonce is cut to fit and the call
    // still reports success.
    char szShort[9];
    ASSERT_EQ(COnvifFunc::CalcNonce(sizeof(szShort), szShort), 0);
    EXPECT_EQ(std::string(szShort).size(), 8u);
    EXPECT_EQ(COnvifFunc::CalcNonce(8, nullptr), -1);
}

TEST(SoapUuid, FreshRandomUuidEveryCall)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        std::string uuid = makeUuid();
        // 45 is the 9 characters of "urn:uuid:" plus the 36 of the UUID, which is why the
        // positions below are counted from 9.
        ASSERT_EQ(uuid.size(), 45u) << uuid;
        EXPECT_EQ(uuid.compare(0, 9, "urn:uuid:"), 0);
        EXPECT_EQ(uuid[9 + 8], '-');
        EXPECT_EQ(uuid[9 + 14], '4');  // version 4
        seen.insert(uuid);
    }
    // The set drops duplicates, so 64 entries after 64 calls mean that all of them differ.
    EXPECT_EQ(seen.size(), 64u);  // no repeats within the same second
}

}  // namespace
