// The shape check on the replies gSOAP reads (src/onvif/soap_shape.h): a
// peer on the loopback answers GetScopes with a reply at a bound or one past
// it, written whole with its length, in small chunks, or in many small
// writes; the reply at the bound is read, the one past it fails with 202
// before gSOAP parses it. SOAP references are not resolved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "onvif/soapH.h"
#include "src/onvif/soap_func.h"
#include "support/one_shot_peer.h"
#include "support/xml_shapes.h"

extern SOAP_NMAC struct Namespace namespaces[];

namespace {

using namespace ns_Velkit;

constexpr uint32_t kBadReply = 202;
const std::string kScope = "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>onvif://www.onvif.org/name/cam"
                           "</tt:ScopeItem></tds:Scopes>";

// A GetScopes reply whose response element carries the attributes, with the
// content before its one scope. The envelope binds three prefixes.
std::string scopesEnvelope(const std::string &attrs, const std::string &content = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" xmlns:tt=\"http://www.onvif.org/ver10/schema\">"
           "<env:Body><tds:GetScopesResponse" +
           attrs + ">" + content + kScope + "</tds:GetScopesResponse></env:Body></env:Envelope>";
}

using korval_test::xmlAttributes;

// An element gSOAP does not know (and skips) with the attributes and content.
std::string element(const std::string &attrs, const std::string &content = "")
{
    return "<tt:Extra" + attrs + ">" + content + "</tt:Extra>";
}

enum class Transport { Length, Chunks, Pieces };

std::string httpReply(const std::string &body, Transport enHow)
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n";
    if (enHow != Transport::Chunks) {
        return head + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    std::string out = head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    constexpr size_t kChunk = 7;
    for (size_t at = 0; at < body.size(); at += kChunk) {
        const std::string chunk = body.substr(at, kChunk);
        char szSize[16];
        snprintf(szSize, sizeof(szSize), "%zx\r\n", chunk.size());
        out += szSize + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// GetScopes answered so; the code, and the scope items gSOAP read.
uint32_t getScopes(const std::string &reply, std::vector<std::string> *pScopes = nullptr, size_t pieceBytes = 0)
{
    OneShotHttpPeer peer(reply, pieceBytes);
    struct soap stSoap;
    EXPECT_EQ(CSoapFunc::SoapInit(namespaces, &stSoap), 0u);
    _tds__GetScopes req;
    _tds__GetScopesResponse resp;
    soap_call___tds__GetScopes(&stSoap, peer.url().c_str(), nullptr, &req, resp);
    const uint32_t udwCode = CSoapFunc::getFaultCode(&stSoap);
    for (int i = 0; pScopes != nullptr && i < resp.__sizeScopes; ++i) {
        pScopes->push_back(resp.Scopes[i].ScopeItem != nullptr ? resp.Scopes[i].ScopeItem : "(none)");
    }
    soap_destroy(&stSoap);
    soap_end(&stSoap);
    soap_done(&stSoap);
    return udwCode;
}

TEST(SoapShape, RepliesAtTheBoundsAreReadAndPastThemRefusedOnEveryTransport)
{
    const std::string p250 = xmlAttributes(250, "xmlns:p");
    const struct Case {
        const char *name;
        std::string body;
        uint32_t code;
    } cases[] = {
        {"256 attributes on a tag", scopesEnvelope(xmlAttributes(256)), 0},
        {"257 attributes on a tag", scopesEnvelope(xmlAttributes(257)), kBadReply},
        // The envelope's 3, then 250 + 250 + 9 bindings of the same prefixes
        // again (so that only 253 attribute names are distinct).
        {"512 bindings in scope", scopesEnvelope(p250, element(p250, element(xmlAttributes(9, "xmlns:p")))), 0},
        {"513 bindings in scope", scopesEnvelope(p250, element(p250, element(xmlAttributes(10, "xmlns:p")))),
         kBadReply},
        // Those of elements that ended are out of scope.
        {"bindings of siblings", scopesEnvelope("", element(p250) + element(p250) + element(p250)), 0},
        // The envelope's 3 bindings, 254 names, 255 new ones below, the first
        // 254 again (which count once).
        {"512 distinct attribute names",
         scopesEnvelope(xmlAttributes(254), element(xmlAttributes(255, "b")) + element(xmlAttributes(254))), 0},
        {"513 distinct attribute names", scopesEnvelope(xmlAttributes(254), element(xmlAttributes(256, "b"))),
         kBadReply},
        // Envelope, Body and response are 3 deep.
        {"100 deep", scopesEnvelope("", korval_test::xmlNested(97)), 0},
        {"101 deep, in a subtree gSOAP skips", scopesEnvelope("", korval_test::xmlNested(98)), kBadReply},
        {"a document type", "<!DOCTYPE x [<!ENTITY e \"v\">]>" + scopesEnvelope(""), kBadReply},
        {"a '<' inside a value", scopesEnvelope(" a=\"<!--\" b=\"-->\""), kBadReply},
        // What the check reads past: comments, CDATA, instructions, quoted
        // '>' and "/>", and what follows the envelope.
        {"comments, CDATA, '>' in values",
         scopesEnvelope(" a=\"x>y\" b='/>'", "<!-- <tt:Extra a b c> --><?pi x?>" +
                                                  element("", "<![CDATA[<a b c d>]]>")) +
             "<junk <<< \x01",
         0},
    };
    for (const Case &c : cases) {
        for (Transport enHow : {Transport::Length, Transport::Chunks, Transport::Pieces}) {
            SCOPED_TRACE(std::string(c.name) + ", transport " + std::to_string(static_cast<int>(enHow)));
            std::vector<std::string> vecScopes;
            EXPECT_EQ(getScopes(httpReply(c.body, enHow), &vecScopes, enHow == Transport::Pieces ? 13 : 0), c.code);
            if (c.code == 0) {
                EXPECT_EQ(vecScopes, std::vector<std::string>{"onvif://www.onvif.org/name/cam"});
            }
        }
    }
}

// The check starts where gSOAP's XML does: at once in a reply without an
// HTTP header (after a byte-order mark too), after the header otherwise; in
// a reply in MIME parts (as a backup's comes, its files attached) after the
// first part's header, stopping with the envelope, for what the attachments
// hold is not XML. The root is the first part whatever the reply names as
// its start. DIME is refused.
TEST(SoapShape, TheCheckStartsWhereTheXmlStarts)
{
    auto mime = [](const std::string &start, const std::string &firstHeader, const std::string &first,
                   const std::string &second) {
        const std::string body = "preamble\r\n--B\r\nContent-Type: application/xop+xml; type=\"application/soap+xml\""
                                 "\r\nContent-ID: <root>\r\n" +
                                 firstHeader + "\r\n" + first + "\r\n--B\r\nContent-Type: application/octet-stream\r\n"
                                 "Content-ID: <file>\r\n\r\n" + second + "\r\n--B--\r\n";
        return "HTTP/1.1 200 OK\r\nContent-Type: multipart/related; boundary=\"B\"; type=\"application/xop+xml\"" +
               start + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    };
    const std::string good = scopesEnvelope("");
    const std::string junk = std::string("<<<!-- <a b c> \x01\x02", 16) + xmlAttributes(300);
    std::string other = scopesEnvelope(xmlAttributes(300));
    other.replace(other.find("name/cam"), 8, "name/two");
    const struct Case {
        const char *name;
        std::string reply;
        uint32_t code;
    } cases[] = {
        {"no HTTP header", good, 0},
        {"no HTTP header, over a bound", scopesEnvelope(xmlAttributes(257)), kBadReply},
        {"a byte-order mark, no header", "\xEF\xBB\xBF" + scopesEnvelope(xmlAttributes(257)), kBadReply},
        {"a byte-order mark, then the header", "\xEF\xBB\xBF" + httpReply(scopesEnvelope(xmlAttributes(257)), Transport::Length),
         kBadReply},
        {"root first, a file of markup after it", mime("", "", good, junk), 0},
        {"the root over a bound", mime("", "", scopesEnvelope(xmlAttributes(257)), "x"), kBadReply},
        {"markup in the root's header", mime("", "Content-Description: <!-- \"\r\n", scopesEnvelope(xmlAttributes(257)), "x"),
         kBadReply},
        {"a start naming the second part", mime("; start=\"<file>\"", "", good, other), 0},
        {"a lone carriage return in the header", mime("", "X: a\rb\r\n", good, "x"), kBadReply},
        {"DIME", "HTTP/1.1 200 OK\r\nContent-Type: application/dime\r\nContent-Length: " +
                     std::to_string(good.size()) + "\r\nConnection: close\r\n\r\n" + good,
         kBadReply},
    };
    for (const Case &c : cases) {
        std::vector<std::string> vecScopes;
        EXPECT_EQ(getScopes(c.reply, &vecScopes), c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(vecScopes, std::vector<std::string>{"onvif://www.onvif.org/name/cam"}) << c.name;
        }
    }
}

// ONVIF is document/literal: an element that refers to another by SOAP
// encoding's id and href or ref is not given the other's value (a reply
// could otherwise have one value copied into every entry of a list). SOAP
// 1.1's are not read as references; SOAP 1.2's namespaced ones, which gSOAP
// reads whatever its mode, refuse the reply.
TEST(SoapShape, ReferencesAreNotResolved)
{
    const std::string item = "onvif://www.onvif.org/name/cam";
    const std::string enc = " xmlns:enc=\"http://www.w3.org/2003/05/soap-encoding\"";
    const std::string referred = "<tds:Scopes><tt:ScopeItem id=\"s\">" + item + "</tt:ScopeItem></tds:Scopes>";
    const std::string referring = "<tds:Scopes><tt:ScopeItem href=\"#s\"/></tds:Scopes><tds:Scopes><tt:ScopeItem ref=\"s\"/></tds:Scopes>";
    std::string soap11 = scopesEnvelope("", referred + referring);
    soap11.replace(soap11.find("http://www.w3.org/2003/05/soap-envelope"), 39, "http://schemas.xmlsoap.org/soap/envelope/");
    // A value in the header, which gSOAP resolves at once.
    std::string header = scopesEnvelope(enc, "<tds:Scopes><tt:ScopeItem enc:ref=\"h\"/></tds:Scopes>");
    header.insert(header.find("<env:Body>"), "<env:Header" + enc + "><wsa5:Action xmlns:wsa5=\"http://www.w3.org/2005/08/addressing\" enc:id=\"h\">" +
                                                 item + "</wsa5:Action></env:Header>");
    const struct Case {
        const char *name;
        std::string body;
        uint32_t code;
        std::vector<std::string> scopes;
    } cases[] = {
        {"SOAP 1.2, id, href, ref", scopesEnvelope("", referred + referring), 0, {item, "", "", item}},
        {"SOAP 1.1, id, href, ref", soap11, 0, {item, "", "", item}},
        {"SOAP 1.2, encoding's id and ref",
         scopesEnvelope(enc, "<tds:Scopes><tt:ScopeItem enc:id=\"s\">" + item + "</tt:ScopeItem></tds:Scopes>"
                             "<tds:Scopes><tt:ScopeItem enc:ref=\"s\"/></tds:Scopes>"),
         kBadReply, {}},
        {"SOAP 1.2, encoding's ref to the header", header, kBadReply, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> vecScopes;
        EXPECT_EQ(getScopes(httpReply(c.body, Transport::Length), &vecScopes), c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(vecScopes, c.scopes) << c.name;
        }
    }
}

}  // namespace
