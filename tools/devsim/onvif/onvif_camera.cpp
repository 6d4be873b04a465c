/*
 * Simulates an ONVIF camera on top of a test HTTP server, with a UDP responder for WS-Discovery
 * beside it. A POST below /onvif/ is parsed, its user token checked, and the result logged under
 * one lock; then a scripted fault, a refusal, a registered handler or a built-in answer decides
 * the reply. Impl holds the settings, the logs and the mutex that the setters and both paths
 * share. Thread-local variables carry attachments and refusals from the answering code to the code
 * that wraps the reply. The server must outlive the camera, whose destructor still registers a
 * route on it.
 */
#include "onvif_camera.h"
#include "onvif_media.h"

#include <arpa/inet.h>
#include <mxml.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace devsim {

namespace {

const char kSoap12[] = "http://www.w3.org/2003/05/soap-envelope";
const char kSoap11[] = "http://schemas.xmlsoap.org/soap/envelope/";
// Compared as a whole with the Type attribute of the Password element, so a plain text password or
// a missing Type is refused.
const char kDigestType[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest";
const char kDeviceNs[] = "http://www.onvif.org/ver10/device/wsdl";
const char kMedia2Ns[] = "http://www.onvif.org/ver20/media/wsdl";
const char kMediaNs[] = "http://www.onvif.org/ver10/media/wsdl";
const char kWsaNs[] = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
const char kWsddNs[] = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
// Put into the discovery replies that a client ought to ignore, so a client that accepts one ends
// up with an address a test can recognise.
const char kSpoofedXAddrs[] = "http://127.0.0.1:9/onvif/device_service";

// The prefixes answers are written with, and their namespaces.
const std::pair<const char *, const char *> kDefaultPrefixes[] = {
    {"tt", "http://www.onvif.org/ver10/schema"},
    {"tds", kDeviceNs},
    {"trt", kMediaNs},
    {"tr2", kMedia2Ns},
    {"tptz", "http://www.onvif.org/ver20/ptz/wsdl"},
    {"timg", "http://www.onvif.org/ver20/imaging/wsdl"},
    {"tev", "http://www.onvif.org/ver10/events/wsdl"},
    {"wsnt", "http://docs.oasis-open.org/wsn/b-2"},
    {"wsa5", "http://www.w3.org/2005/08/addressing"},
    {"tse", "http://www.onvif.org/ver10/search/wsdl"},
    {"trp", "http://www.onvif.org/ver10/replay/wsdl"},
    {"trv", "http://www.onvif.org/ver10/receiver/wsdl"},
    {"tls", "http://www.onvif.org/ver10/display/wsdl"},
    {"tmd", "http://www.onvif.org/ver10/deviceIO/wsdl"},
    {"tan", "http://www.onvif.org/ver20/analytics/wsdl"},
    {"ter", "http://www.onvif.org/ver10/error"},
    {"tpl", "http://www.onvif.org/ver10/plus/wsdl"},
    {"tplt", "http://www.onvif.org/ver10/plus/schema"},
};

// The services of the built-in answers: capability name, default path,
// namespace (for GetServices), whether GetCapabilities lists it under
// Extension. Media2 is announced by GetServices only.
struct ServiceRow {
    // Serves both as the element name in GetCapabilities and as the key that setServiceAddress
    // overrides.
    const char *name;
    const char *path;
    const char *ns;
    bool extension;
};
const ServiceRow kServices[] = {
    {"Analytics", "/onvif/analytics_service", "http://www.onvif.org/ver20/analytics/wsdl", false},
    {"Events", "/onvif/events_service", "http://www.onvif.org/ver10/events/wsdl", false},
    {"Imaging", "/onvif/imaging_service", "http://www.onvif.org/ver20/imaging/wsdl", false},
    {"Media", "/onvif/media_service", "http://www.onvif.org/ver10/media/wsdl", false},
    {"PTZ", "/onvif/ptz_service", "http://www.onvif.org/ver20/ptz/wsdl", false},
    {"DeviceIO", "/onvif/deviceio_service", "http://www.onvif.org/ver10/deviceIO/wsdl", true},
    {"Display", "/onvif/display_service", "http://www.onvif.org/ver10/display/wsdl", true},
    {"Search", "/onvif/search_service", "http://www.onvif.org/ver10/search/wsdl", true},
    {"Replay", "/onvif/replay_service", "http://www.onvif.org/ver10/replay/wsdl", true},
    {"Receiver", "/onvif/receiver_service", "http://www.onvif.org/ver10/receiver/wsdl", true},
    {"Media2", "/onvif/media2_service", kMedia2Ns, false},
};

// "tds:GetScopes" gives "GetScopes"; a name without a colon comes back whole.
std::string localPart(const std::string &qname)
{
    size_t colon = qname.find(':');
    return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

// Single quotes pass unchanged, so the result fits element text and double-quoted attributes but
// not single-quoted ones.
std::string escapeXml(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// ---- reading XML: mxml trees, names resolved against their xmlns attributes

struct XmlTree {
    // The opaque callback keeps text as whole strings with their white space instead of splitting
    // it into words; textOf reads only such nodes. The root is null when the text cannot be
    // parsed, and the helpers below accept that.
    explicit XmlTree(const std::string &text)
        : root(mxmlLoadString(nullptr, text.c_str(), MXML_OPAQUE_CALLBACK))
    {
    }
    ~XmlTree() { mxmlDelete(root); }
    // The tree is owned by one object; a copy would delete the same nodes twice.
    XmlTree(const XmlTree &) = delete;
    XmlTree &operator=(const XmlTree &) = delete;
    mxml_node_t *root;
};

std::string nameOf(mxml_node_t *node)
{
    const char *name = mxmlGetElement(node);
    return name != nullptr ? name : "";
}

// Walks from the node outwards, so the nearest declaration wins as XML scoping demands. For
// "tds:GetScopes" it looks for "xmlns:tds", for a name without prefix for "xmlns"; an undeclared
// prefix gives an empty string.
std::string namespaceOf(mxml_node_t *node)
{
    std::string qname = nameOf(node);
    size_t colon = qname.find(':');
    std::string attr = colon == std::string::npos ? "xmlns" : "xmlns:" + qname.substr(0, colon);
    for (mxml_node_t *n = node; n != nullptr; n = mxmlGetParent(n)) {
        if (mxmlGetType(n) == MXML_ELEMENT) {
            const char *uri = mxmlElementGetAttr(n, attr.c_str());
            if (uri != nullptr) {
                return uri;
            }
        }
    }
    return "";
}

// Mini-XML stores declarations and comments as elements whose names start with '?' or '!'. Those
// and the white space between tags are passed over, and a null node gives null.
mxml_node_t *firstElement(mxml_node_t *node)
{
    for (mxml_node_t *c = node != nullptr ? mxmlGetFirstChild(node) : nullptr; c != nullptr;
         c = mxmlGetNextSibling(c)) {
        const std::string name = mxmlGetType(c) == MXML_ELEMENT ? nameOf(c) : std::string();
        if (!name.empty() && name[0] != '?' && name[0] != '!') {
            return c;
        }
    }
    return nullptr;
}

// The first element under node (node itself excluded) with that local name.
mxml_node_t *findLocal(mxml_node_t *node, const std::string &local)
{
    // Naming the node as the top of the walk too keeps the search inside its subtree. The order is
    // that of the document, so an earlier nested element wins over a later sibling.
    for (mxml_node_t *n = node != nullptr ? mxmlWalkNext(node, node, MXML_DESCEND) : nullptr; n != nullptr;
         n = mxmlWalkNext(n, node, MXML_DESCEND)) {
        if (mxmlGetType(n) == MXML_ELEMENT && localPart(nameOf(n)) == local) {
            return n;
        }
    }
    return nullptr;
}

// Joins the text directly below the node; text inside child elements is left out. A null node, an
// empty one and one with only white space all give an empty string.
std::string textOf(mxml_node_t *node)
{
    std::string out;
    for (mxml_node_t *c = node != nullptr ? mxmlGetFirstChild(node) : nullptr; c != nullptr;
         c = mxmlGetNextSibling(c)) {
        if (mxmlGetType(c) == MXML_OPAQUE && mxmlGetOpaque(c) != nullptr) {
            out += mxmlGetOpaque(c);
        }
    }
    size_t b = out.find_first_not_of(" \t\r\n");
    size_t e = out.find_last_not_of(" \t\r\n");
    // For "  ab " b is 2 and e is 3, so two characters are taken from position 2.
    return b == std::string::npos ? "" : out.substr(b, e - b + 1);
}

// An attribute by its local name, whatever its prefix.
const char *attrLocal(mxml_node_t *node, const std::string &local)
{
    // A null node skips the loop and gives null, so callers need no check of their own.
    for (int i = 0; node != nullptr && i < mxmlElementGetAttrCount(node); ++i) {
        const char *name = nullptr;
        const char *value = mxmlElementGetAttrByIndex(node, i, &name);
        if (name != nullptr && localPart(name) == local) {
            return value;
        }
    }
    return nullptr;
}

// ---- digests and times, the camera's own

std::string base64(const std::string &bytes)
{
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes. A 20-byte SHA-1 digest needs 4 * 7 + 1 = 29, and the resize below
    // cuts the string back to the 28 that count.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&out[0]),
                            reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool unbase64(const std::string &coded, std::string *bytes)
{
    // Base64 comes in groups of four, and the padding test further down reads the last two
    // characters, so short input has to leave here.
    if (coded.empty() || coded.size() % 4 != 0) {
        return false;
    }
    std::string out(coded.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(&out[0]),
                            reinterpret_cast<const unsigned char *>(coded.data()), static_cast<int>(coded.size()));
    if (n < 0) {
        return false;
    }
    // EVP_DecodeBlock counts padding as zero bytes. "YQ==" decodes to n = 3 with pad = 2, leaving
    // the single byte that was encoded; without this step the nonce would gain zero bytes and its
    // digest would not match.
    size_t pad = coded[coded.size() - 1] == '=' ? (coded[coded.size() - 2] == '=' ? 2 : 1) : 0;
    out.resize(static_cast<size_t>(n) - pad);
    *bytes = out;
    return true;
}

// Returns the 20 raw digest bytes, not hexadecimal text; checkToken encodes them itself.
std::string sha1(const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
    return std::string(reinterpret_cast<char *>(digest), length);
}

// "2026-12-27T10:00:00Z" (fractions allowed) as seconds since 1970; false when
// it is no such text.
bool parseCreated(const std::string &text, int64_t *seconds)
{
    struct tm t = {};
    char zulu = 0;
    int consumed = 0;
    // %n stores how many characters were read but is not counted in the result, hence the 6. The
    // count shows where the fraction or the Z must follow.
    if (sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
               &t.tm_sec, &consumed) != 6) {
        return false;
    }
    const char *rest = text.c_str() + consumed;
    if (*rest == '.') {
        ++rest;
        while (*rest >= '0' && *rest <= '9') {
            ++rest;
        }
    }
    zulu = *rest;
    // Z has to be the last character: a time with an offset such as "+08:00", or with no zone at
    // all, is rejected.
    if (zulu != 'Z' || rest[1] != '\0') {
        return false;
    }
    // struct tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11. timegm
    // then reads the fields as UTC, whatever the zone of the process.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    *seconds = static_cast<int64_t>(timegm(&t));
    return true;
}

// The attachments the answer being built carries (MTOM); set by the
// built-in answers on the request's own thread.
thread_local std::vector<MtomPart> t_replyAttachments;
// The fault a handler answered its request with (refuseAnswer).
thread_local bool t_refused = false;
// Holds a meaning only while t_refused is set. Being per thread, refusals of requests answered at
// the same time on different threads do not mix.
thread_local SoapFault t_refusal;

// Name and location scopes are the configurable ones.
bool configurableScope(const std::string &scope)
{
    // Comparing with 0 demands a match at the very start. GetScopes labels by this test and
    // SetScopes decides by it what to replace.
    return scope.find("onvif://www.onvif.org/name/") == 0 || scope.find("onvif://www.onvif.org/location/") == 0;
}

constexpr const char *kMtomBoundary = "devsim-mtom-boundary";

// A MIME header parameter ("boundary", "start") of a content type.
std::string mimeParam(const std::string &contentType, const std::string &name)
{
    // The '=' is part of the search, so asking for "start" does not stop at "start-info=". A
    // parameter that is absent gives an empty string.
    size_t pos = contentType.find(name + "=");
    if (pos == std::string::npos) {
        return std::string();
    }
    pos += name.size() + 1;
    if (pos < contentType.size() && contentType[pos] == '"') {
        return contentType.substr(pos + 1, contentType.find('"', pos + 1) - pos - 1);
    }
    // An unquoted value ends at a semicolon, a space or the end of the text: "boundary=abc;
    // type=x" gives "abc". When neither follows, the length is larger than what is left and substr
    // clamps it.
    return contentType.substr(pos, contentType.find_first_of("; ", pos) - pos);
}

// Splits a multipart body into {Content-ID, bytes}; the root part first.
std::vector<MtomPart> mimeParts(const std::string &body, const std::string &boundary)
{
    std::vector<MtomPart> parts;
    const std::string delimiter = "--" + boundary;
    size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        // The delimiter followed by two dashes closes the multipart body; whatever comes after it
        // is ignored.
        if (body.compare(pos, 2, "--") == 0) {
            break;
        }
        size_t headersEnd = body.find("\r\n\r\n", pos);
        // The line break before a delimiter belongs to the delimiter. Searching for both together
        // keeps those two bytes out of the part, which matters for binary content.
        size_t next = body.find("\r\n" + delimiter, pos);
        // A part without a blank line after its headers, or without a delimiter behind it, ends
        // the parse; the parts found so far are still returned.
        if (headersEnd == std::string::npos || next == std::string::npos || headersEnd > next) {
            break;
        }
        std::string headers = body.substr(pos, headersEnd - pos);
        std::string id;
        size_t at = headers.find("Content-ID:");
        if (at == std::string::npos) {
            at = headers.find("Content-Id:");
        }
        if (at != std::string::npos) {
            size_t end = headers.find("\r\n", at);
            // Both spellings of the header name take 11 characters with the colon. From
            // "Content-ID: <root@devsim>" the steps here leave "root@devsim", the form in which
            // read compares it with the start parameter.
            id = headers.substr(at + 11, end == std::string::npos ? std::string::npos : end - at - 11);
            id.erase(0, id.find_first_not_of(" <"));
            id = id.substr(0, id.find('>'));
        }
        parts.push_back({id, body.substr(headersEnd + 4, next - headersEnd - 4)});
        // Stepping over the line break makes the search land on the delimiter just found, which
        // opens the next part or closes the body.
        pos = body.find(delimiter, next + 2);
    }
    return parts;
}

// The UTC form ignores every zone. The local form follows the time zone of the process, not the TZ
// text that the camera reports.
std::string dateTimeXml(const char *element, time_t when, bool utc)
{
    struct tm t = {};
    if (utc) {
        gmtime_r(&when, &t);
    } else {
        localtime_r(&when, &t);
    }
    char text[512];
    snprintf(text, sizeof(text),
             "<tt:%s><tt:Time><tt:Hour>%d</tt:Hour><tt:Minute>%d</tt:Minute><tt:Second>%d</tt:Second></tt:Time>"
             "<tt:Date><tt:Year>%d</tt:Year><tt:Month>%d</tt:Month><tt:Day>%d</tt:Day></tt:Date></tt:%s>",
             element, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, element);
    return text;
}

// One entry per scripted operation. takeFault counts left down and drops the entry when it reaches
// 0, whereas an entry that starts at 0 is never counted and stays until it is replaced or cleared.
struct ScriptedFault {
    SoapFault fault;
    uint32_t left;  // 0: every request
};

}  // namespace

// ---- faults ------------------------------------------------------------------

SoapFault SoapFault::notAuthorized()
{
    // Code and HTTP status keep the defaults of SoapFault. handle sends this when an operation is
    // not open and its token was missing or refused.
    SoapFault f;
    f.subcode = "ter:NotAuthorized";
    f.reason = "Sender not Authorized";
    return f;
}

SoapFault SoapFault::invalidArgVal()
{
    // Also what handle sends when an answer reports that the request names something the camera
    // does not have.
    SoapFault f;
    f.subcode = "ter:InvalidArgVal";
    f.reason = "Argument Value Invalid";
    return f;
}

SoapFault SoapFault::noToken()
{
    // The addressing flag makes faultReply add WS-Addressing headers, which tie the fault to the
    // MessageID of the request when it has one.
    SoapFault f;
    f.httpStatus = 500;
    f.subcode = "ter:InvalidArgVal";
    f.innerSubcode = "ter:NoToken";
    f.reason = "The requested token does not exist";
    f.addressing = true;
    return f;
}

SoapFault SoapFault::subcodeOnly(const std::string &subcode)
{
    // Blames the receiver rather than the sender. handle uses it for operations nobody answers and
    // puts in a reason of its own.
    SoapFault f;
    f.code = "SOAP-ENV:Receiver";
    f.httpStatus = 500;
    f.subcode = subcode;
    f.reason = "The requested action failed";
    return f;
}

SoapFault SoapFault::soap11Fault(const std::string &faultcode, const std::string &faultstring)
{
    // With soap11 set, faultReply writes the older envelope with only a code and a string, so a
    // subcode set on such a fault would not be sent.
    SoapFault f;
    f.httpStatus = 500;
    f.soap11 = true;
    f.code = faultcode;
    f.reason = faultstring;
    return f;
}

SoapFault SoapFault::silence(uint32_t ms)
{
    // The time must be above 0: faultReply takes 0 as no silence and would send an ordinary fault.
    SoapFault f;
    f.silenceMs = ms;
    return f;
}

SoapFault SoapFault::httpOnly(int status)
{
    // Only the status line matters to the client here; faultReply sends no SOAP envelope for it.
    SoapFault f;
    f.httpStatus = status;
    f.emptyBody = true;
    return f;
}

// ---- requests ------------------------------------------------------------------

std::string SoapRequest::text(const std::string &localName) const
{
    // Parses the envelope anew on each call and takes the first match anywhere in it, headers
    // included; that is how handle finds the MessageID. An absent element and an empty one both
    // give an empty string.
    XmlTree tree(envelope);
    return textOf(findLocal(tree.root, localName));
}

std::vector<std::string> SoapRequest::texts(const std::string &localName) const
{
    // An absent element adds nothing while an empty one adds an empty string, so the size of the
    // result tells how often the name occurs. Unlike text, this also looks at the root node
    // itself.
    XmlTree tree(envelope);
    std::vector<std::string> out;
    for (mxml_node_t *n = tree.root; n != nullptr; n = mxmlWalkNext(n, tree.root, MXML_DESCEND)) {
        if (mxmlGetType(n) == MXML_ELEMENT && localPart(nameOf(n)) == localName) {
            out.push_back(textOf(n));
        }
    }
    return out;
}

std::string SoapRequest::element(const std::string &localName) const
{
    // The tree only tells the qualified name of the first match. The result is cut from the
    // envelope itself, so prefixes, spacing and attributes stay exactly as they were sent.
    XmlTree tree(envelope);
    mxml_node_t *node = findLocal(tree.root, localName);
    if (node == nullptr) {
        return "";
    }
    // The element's own text, found by its qualified name: the same name
    // nested inside it is counted so its own end tag is the one taken.
    const std::string qname = nameOf(node);
    // The character after the name must end it; otherwise "<tt:Name" would also match the start of
    // "<tt:NameList".
    auto isOpen = [&](size_t at) {
        if (envelope.compare(at, qname.size() + 1, "<" + qname) != 0) {
            return false;
        }
        char after = at + qname.size() + 1 < envelope.size() ? envelope[at + qname.size() + 1] : '\0';
        return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
    };
    size_t start = 0;
    while ((start = envelope.find("<" + qname, start)) != std::string::npos && !isOpen(start)) {
        ++start;
    }
    if (start == std::string::npos) {
        return "";
    }
    size_t pos = start;
    int depth = 0;
    // At each turn pos stands on a '<'. Opening tags raise the depth, matching end tags lower it,
    // and a self-closing tag counts only if it is the element itself. In <a><a/><a>x</a></a> the
    // depth runs 1, 1, 2, 1, 0, and the last end tag completes the result.
    while (pos < envelope.size()) {
        size_t tagEnd = envelope.find('>', pos);
        if (tagEnd == std::string::npos) {
            return "";
        }
        if (isOpen(pos)) {
            if (envelope[tagEnd - 1] != '/') {
                ++depth;
            } else if (depth == 0) {
                return envelope.substr(start, tagEnd + 1 - start);
            }
        } else if (envelope.compare(pos, qname.size() + 3, "</" + qname + ">") == 0 && --depth == 0) {
            return envelope.substr(start, tagEnd + 1 - start);
        }
        pos = envelope.find('<', tagEnd);
        if (pos == std::string::npos) {
            return "";
        }
    }
    return "";
}

// ---- the camera ------------------------------------------------------------------

struct OnvifCamera::Impl {
    // The defaults are copied into a vector so that declarePrefix can add to them for this camera
    // alone.
    explicit Impl(Server &s) : server(s)
    {
        for (const auto &p : kDefaultPrefixes) {
            prefixes.emplace_back(p.first, p.second);
        }
    }

    Reply handle(const Request &request);
    // Call with the mutex held: the token check reads the credentials and records the token.
    SoapRequest read(const Request &request);
    void checkToken(SoapRequest &soap, mxml_node_t *root);
    // unknown: the request names a search or recording the camera does not have.
    std::string answerOf(const SoapRequest &soap, bool *found, bool *unknown);
    // Runs with the mutex held, as answerOf calls it under its lock. Nothing in it may call the
    // public setters or getters, which would lock the same mutex again and hang.
    std::string builtIn(const SoapRequest &soap, bool *found, bool *unknown);
    // Takes no lock itself; it reads the prefixes, and OnvifCamera::envelope locks around it.
    std::string envelopeText(const std::string &body, const std::string &header = "") const;
    Reply envelopeReply(const std::string &body, int status = 200, const std::string &header = "") const;
    // relatesTo: the MessageID of the request answered (empty: none).
    Reply faultReply(const SoapFault &fault, const std::string &relatesTo = "") const;
    std::string prefixOf(const std::string &ns) const;
    std::string serviceAddress(const ServiceRow &row) const;
    // Changes the counts in faults, so the caller holds the mutex.
    bool takeFault(const SoapRequest &soap, SoapFault *fault);
    void probeLoop();
    std::string probeReplyDatagram(ProbeReply kind, const std::string &messageId) const;

    Server &server;
    // Mutable so that const getters can lock it. It is not recursive: a method that holds it must
    // not call another one that takes it.
    mutable std::mutex mutex;
    std::string user = "admin";
    std::string password;
    // Seconds added to the clock of the host, both for judging tokens and for the time the camera
    // reports.
    int64_t skew = 0;
    // Seconds a token may lie before or after the camera's time, both ends included.
    int64_t window = 10;
    // Operations answered without a token. The time is open from the start, so a client can learn
    // the camera's clock before it builds a token that depends on it.
    std::set<std::string> open = {"GetSystemDateAndTime"};
    // Keyed by "prefix:Operation" or by the operation alone; answerOf tries the first form before
    // the second.
    std::map<std::string, AnswerFn> answers;
    // Declared on the envelopes of answers and SOAP faults, and used backwards to turn the
    // namespace of a request into a prefix. The order counts: the first entry for a namespace is
    // the one found.
    std::vector<std::pair<std::string, std::string>> prefixes;
    std::string manufacturer = "devsim";
    std::string model = "ONVIF-IPC-SIM";
    std::string firmware = "1.0.0";
    std::string serial = "DS-ONVIF-0001";
    std::string hardwareId = "HW-O1";
    std::vector<std::string> scopes = {"onvif://www.onvif.org/type/video_encoder",
                                       "onvif://www.onvif.org/name/devsim",
                                       "onvif://www.onvif.org/hardware/ONVIF-IPC-SIM"};
    std::map<std::string, std::string> serviceAddresses;  // set by the test; absent: the default
    OnvifMedia media = OnvifMedia::camera(2, 1);
    OnvifRecordings recordings = OnvifRecordings::sample();
    OnvifSearchDesk searches;
    OnvifDeviceState deviceState;
    bool daylight = false;
    bool timeUtc = true;
    bool timeLocal = true;
    bool timeZone = true;
    std::string tz = "CST-8";
    // Keyed like answers, with "*" standing for any request that has no entry of its own.
    std::map<std::string, ScriptedFault> faults;
    std::vector<SoapRequest> log;
    // Nothing empties this set, not even clearRequests, so a token stays used up for the life of
    // the camera.
    std::set<std::string> acceptedTokens;  // nonce and creation time of every token taken

    // Negative until startProbe has bound a socket; this is also how startProbe and the destructor
    // tell whether there is one.
    int probeSocket = -1;
    uint16_t probePortNumber = 0;
    std::thread probeThread;
    // Atomic because the probe thread reads it in its loop condition without taking the mutex.
    std::atomic<bool> probeStop{false};
    std::string probeXAddrs;
    // Each probe gets one datagram per entry, in this order.
    std::vector<ProbeReply> probeReplies = {ProbeReply::Match};
    std::vector<std::string> probeLog;
};

std::string OnvifCamera::Impl::prefixOf(const std::string &ns) const
{
    // An empty result means the namespace is not declared; callers then look up the bare operation
    // name only.
    for (const auto &p : prefixes) {
        if (p.second == ns) {
            return p.first;
        }
    }
    return "";
}

// Does not fail: a body that holds no envelope still gives a request, with an empty operation and
// a refusal, which handle can log and answer with a fault.
SoapRequest OnvifCamera::Impl::read(const Request &request)
{
    SoapRequest soap;
    soap.path = request.path;
    soap.envelope = request.body;
    soap.httpAuthorization = request.header("Authorization");
    // SOAP 1.2 carries the action in the content type, SOAP 1.1 in a header.
    soap.action = request.header("SOAPAction");
    const std::string contentType = request.header("Content-Type");
    size_t actionAt = contentType.find("action=\"");
    if (actionAt != std::string::npos) {
        // The search text is 8 characters long, so this lands on the first character of the value,
        // and the closing quote ends it.
        actionAt += 8;
        soap.action = contentType.substr(actionAt, contentType.find('"', actionAt) - actionAt);
    }
    // Clients quote the SOAPAction header. The size test keeps a lone quote from being taken for
    // both the opening and the closing one.
    if (soap.action.size() >= 2 && soap.action.front() == '"' && soap.action.back() == '"') {
        soap.action = soap.action.substr(1, soap.action.size() - 2);
    }
    std::string envelopeText = request.body;
    if (contentType.find("multipart/related") != std::string::npos) {
        std::vector<MtomPart> parts = mimeParts(request.body, mimeParam(contentType, "boundary"));
        std::string start = mimeParam(contentType, "start");
        // The ids of the parts were stored without angle brackets, so they come off here as well
        // before the comparison.
        start.erase(0, start.find_first_not_of('<'));
        start = start.substr(0, start.find('>'));
        for (size_t i = 0; i < parts.size(); ++i) {
            // Without a start parameter the first part is the root, as multipart/related defines
            // it. The remaining parts are kept as attachments for the answering code.
            if ((start.empty() && i == 0) || parts[i].first == start) {
                envelopeText = parts[i].second;
            } else {
                soap.attachments.push_back(parts[i]);
            }
        }
        // text, texts and element parse this field later, so it has to hold the XML part alone and
        // not the multipart text around it.
        soap.envelope = envelopeText;
    }
    XmlTree tree(envelopeText);
    mxml_node_t *envelope = tree.root != nullptr ? findLocal(tree.root, "Envelope") : nullptr;
    if (envelope == nullptr) {
        soap.refusal = "no envelope";
        return soap;
    }
    soap.envelopeNs = namespaceOf(envelope);
    mxml_node_t *body = nullptr;
    // Looks only at direct children of the envelope, so an element named Body deeper inside a
    // header is not mistaken for it.
    for (mxml_node_t *c = firstElement(envelope); c != nullptr; c = mxmlGetNextSibling(c)) {
        if (mxmlGetType(c) == MXML_ELEMENT && localPart(nameOf(c)) == "Body") {
            body = c;
            break;
        }
    }
    // The first element of the body names the operation. With no body or an empty one the
    // operation stays empty, and handle answers that there is no SOAP request.
    mxml_node_t *op = firstElement(body);
    if (op != nullptr) {
        soap.operation = localPart(nameOf(op));
        soap.operationNs = namespaceOf(op);
    }
    checkToken(soap, envelope);
    return soap;
}

// Copies the fields of the token first, so the log shows them even when the token is refused. An
// empty refusal at the end means it was accepted.
void OnvifCamera::Impl::checkToken(SoapRequest &soap, mxml_node_t *root)
{
    mxml_node_t *security = findLocal(root, "Security");
    mxml_node_t *token = security != nullptr ? findLocal(security, "UsernameToken") : nullptr;
    if (token == nullptr) {
        soap.refusal = "no user token";
        return;
    }
    soap.hasToken = true;
    // Recorded for inspection; the checks below do not depend on it.
    soap.securityAttributes =
        attrLocal(security, "mustUnderstand") != nullptr || attrLocal(security, "actor") != nullptr;
    mxml_node_t *passwordNode = findLocal(token, "Password");
    mxml_node_t *nonceNode = findLocal(token, "Nonce");
    soap.username = textOf(findLocal(token, "Username"));
    soap.password = textOf(passwordNode);
    const char *type = passwordNode != nullptr ? mxmlElementGetAttr(passwordNode, "Type") : nullptr;
    soap.passwordType = type != nullptr ? type : "";
    soap.nonce = textOf(nonceNode);
    soap.nonceEncodingType = nonceNode != nullptr && mxmlElementGetAttr(nonceNode, "EncodingType") != nullptr;
    soap.created = textOf(findLocal(token, "Created"));
    const char *id = attrLocal(token, "Id");
    soap.tokenId = id != nullptr ? id : "";

    std::string nonceBytes;
    int64_t created = 0;
    // Tokens are measured against the simulated clock, so a client has to allow for the skew it
    // read from the camera.
    const int64_t cameraNow = static_cast<int64_t>(time(nullptr)) + skew;
    // The first check that fails gives the refusal. The order matters for the last one, which also
    // stores the token: it runs only after all others have passed, so a refused token is not used
    // up and may be sent again.
    if (soap.username != user) {
        soap.refusal = "unknown user";
    } else if (soap.passwordType != kDigestType) {
        soap.refusal = "not a password digest";
    } else if (!unbase64(soap.nonce, &nonceBytes)) {
        soap.refusal = "bad nonce";
    } else if (!parseCreated(soap.created, &created)) {
        soap.refusal = "bad creation time";
    } else if (base64(sha1(nonceBytes + soap.created + password)) != soap.password) {
        // The digest covers the decoded nonce bytes, the creation time exactly as sent and the
        // password, hashed with SHA-1 and written in Base64. Hashing the nonce in its Base64 form
        // would give another value.
        soap.refusal = "wrong digest";
    } else if (created > cameraNow + window || created < cameraNow - window) {
        // With a camera time of 1000 and a window of 10, creation times from 990 to 1010 pass and
        // 989 or 1011 do not.
        soap.refusal = "creation time outside the window";
    } else if (!acceptedTokens.insert(soap.nonce + "|" + soap.created).second) {
        // insert reports false when the pair of nonce and time is already in the set. A client
        // must therefore make a new nonce or time for each request that needs a token.
        soap.refusal = "replayed token";
    }
}

std::string OnvifCamera::Impl::serviceAddress(const ServiceRow &row) const
{
    // An override may be an empty string on purpose: GetCapabilities and GetServices leave such a
    // service out.
    auto it = serviceAddresses.find(row.name);
    return it != serviceAddresses.end() ? it->second : server.url(row.path);
}

std::string OnvifCamera::Impl::builtIn(const SoapRequest &soap, bool *found, bool *unknown)
{
    const std::string &operation = soap.operation;
    *found = true;
    // The two media namespaces are decided here as a whole. An operation that the media code
    // answers with an empty string counts as not found and is not tried against the branches
    // below, even if the name matches one.
    if (soap.operationNs == kMediaNs || soap.operationNs == kMedia2Ns) {
        std::string host = server.url("");
        host = host.substr(host.find("//") + 2);
        std::string xml = onvifMediaAnswer(media, operation, soap.operationNs == kMedia2Ns, soap.text("ProfileToken"), host);
        *found = !xml.empty();
        return xml;
    }
    if (operation == "GetSystemDateAndTime") {
        // Derived from the same skew as the token check, so a client that copies this time gets
        // tokens inside the window.
        time_t now = static_cast<time_t>(static_cast<int64_t>(time(nullptr)) + skew);
        std::string xml = "<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime>"
                          "<tt:DateTimeType>Manual</tt:DateTimeType><tt:DaylightSavings>" +
                          std::string(daylight ? "true" : "false") + "</tt:DaylightSavings>";
        // Zone, UTC and local time can each be left out through setSystemTimeParts, for clients
        // that must cope with a partial answer.
        if (timeZone) {
            xml += "<tt:TimeZone><tt:TZ>" + escapeXml(tz) + "</tt:TZ></tt:TimeZone>";
        }
        if (timeUtc) {
            xml += dateTimeXml("UTCDateTime", now, true);
        }
        if (timeLocal) {
            xml += dateTimeXml("LocalDateTime", now, false);
        }
        return xml + "</tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>";
    }
    if (operation == "GetDeviceInformation") {
        return "<tds:GetDeviceInformationResponse><tds:Manufacturer>" + escapeXml(manufacturer) +
               "</tds:Manufacturer><tds:Model>" + escapeXml(model) + "</tds:Model><tds:FirmwareVersion>" +
               escapeXml(firmware) + "</tds:FirmwareVersion><tds:SerialNumber>" + escapeXml(serial) +
               "</tds:SerialNumber><tds:HardwareId>" + escapeXml(hardwareId) +
               "</tds:HardwareId></tds:GetDeviceInformationResponse>";
    }
    if (operation == "GetScopes") {
        std::string xml = "<tds:GetScopesResponse>";
        for (const std::string &scope : scopes) {
            xml += std::string("<tds:Scopes><tt:ScopeDef>") + (configurableScope(scope) ? "Configurable" : "Fixed") +
                   "</tt:ScopeDef><tt:ScopeItem>" + escapeXml(scope) +
                   "</tt:ScopeItem></tds:Scopes>";
        }
        return xml + "</tds:GetScopesResponse>";
    }
    if (operation == "GetCapabilities") {
        std::string plain;
        std::string extension;
        for (const ServiceRow &row : kServices) {
            std::string address = serviceAddress(row);
            // Media2 has no element in this answer, so it is skipped here while GetServices does
            // list it.
            if (address.empty() || std::string(row.name) == "Media2") {
                continue;
            }
            const std::string name = row.name;
            // The item goes either beside the device entry or into the Extension block, which is
            // written only if something is in it.
            std::string item = "<tt:" + name + "><tt:XAddr>" + escapeXml(address) + "</tt:XAddr></tt:" + name + ">";
            (row.extension ? extension : plain) += item;
        }
        std::string device = "<tt:Device><tt:XAddr>" + escapeXml(server.url("/onvif/device_service")) +
                             "</tt:XAddr></tt:Device>";
        return "<tds:GetCapabilitiesResponse><tds:Capabilities>" + device + plain +
               (extension.empty() ? "" : "<tt:Extension>" + extension + "</tt:Extension>") +
               "</tds:Capabilities></tds:GetCapabilitiesResponse>";
    }
    if (operation == "GetNetworkProtocols") {
        // Only the HTTP port is the one the server really uses; the other rows are fixed values.
        const struct {
            const char *name;
            bool enabled;
            unsigned port;
        } rows[] = {{"HTTP", true, server.port()}, {"HTTPS", false, 443}, {"RTSP", true, 554}};
        std::string xml = "<tds:GetNetworkProtocolsResponse>";
        for (const auto &row : rows) {
            xml += std::string("<tds:NetworkProtocols><tt:Name>") + row.name + "</tt:Name><tt:Enabled>" +
                   (row.enabled ? "true" : "false") + "</tt:Enabled><tt:Port>" + std::to_string(row.port) +
                   "</tt:Port></tds:NetworkProtocols>";
        }
        return xml + "</tds:GetNetworkProtocolsResponse>";
    }
    if (operation == "GetServices") {
        std::string xml = "<tds:GetServicesResponse><tds:Service><tds:Namespace>" + std::string(kDeviceNs) +
                          "</tds:Namespace><tds:XAddr>" + escapeXml(server.url("/onvif/device_service")) +
                          "</tds:XAddr><tds:Version><tt:Major>2</tt:Major><tt:Minor>40</tt:Minor></tds:Version>"
                          "</tds:Service>";
        for (const ServiceRow &row : kServices) {
            std::string address = serviceAddress(row);
            if (!address.empty()) {
                xml += "<tds:Service><tds:Namespace>" + std::string(row.ns) + "</tds:Namespace><tds:XAddr>" +
                       escapeXml(address) +
                       "</tds:XAddr><tds:Version><tt:Major>2</tt:Major><tt:Minor>40</tt:Minor></tds:Version>"
                       "</tds:Service>";
            }
        }
        return xml + "</tds:GetServicesResponse>";
    }
    if (operation == "SetScopes") {
        // The configurable scopes are replaced; the fixed ones stay.
        std::vector<std::string> kept;
        // With scopes for type, name/devsim and hardware, a request that sends name/cam1 leaves
        // type, hardware and name/cam1, in that order.
        for (const std::string &scope : scopes) {
            if (!configurableScope(scope)) {
                kept.push_back(scope);
            }
        }
        for (const std::string &scope : soap.texts("Scopes")) {
            kept.push_back(scope);
        }
        scopes = kept;
        return "<tds:SetScopesResponse/>";
    }
    if (operation == "SetSystemDateAndTime") {
        // Only the zone text and the daylight flag are taken over. The reported time still follows
        // the host clock plus the skew, and a request without TZ leaves the zone text empty.
        tz = soap.text("TZ");
        daylight = soap.text("DaylightSavings") == "true";
        return "<tds:SetSystemDateAndTimeResponse/>";
    }
    // Operations not matched above go to the device state. It may add attachments to the thread's
    // list, which envelopeReply then sends along with the answer.
    std::string xml = deviceState.answer(soap, server.url("/firmware/upload"), found, &t_replyAttachments);
    if (*found) {
        return xml;
    }
    *found = true;
    // Cuts the server address down to host and port: the scheme goes first, then anything from the
    // first slash on.
    std::string host = server.url("");
    host = host.substr(host.find("//") + 2);
    host = host.substr(0, host.find('/'));
    // Last in line, so its found flag settles whether the operation is supported at all, and its
    // unknown flag whether what the request names exists.
    return searches.answer(recordings, soap, host, found, unknown);
}

std::string OnvifCamera::Impl::answerOf(const SoapRequest &soap, bool *found, bool *unknown)
{
    std::string prefix = prefixOf(soap.operationNs);
    AnswerFn fn;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // A handler for "trt:GetProfiles" is preferred to one for "GetProfiles", so a test can
        // treat the same operation of two services differently.
        auto it = prefix.empty() ? answers.end() : answers.find(prefix + ":" + soap.operation);
        if (it == answers.end()) {
            it = answers.find(soap.operation);
        }
        if (it == answers.end()) {
            // The lock is still held here, because the built-in answers read and change the
            // camera's settings.
            return builtIn(soap, found, unknown);
        }
        // Copied so that the handler stays alive after the lock is released, even if another
        // thread replaces the entry meanwhile.
        fn = it->second;
    }
    *found = true;
    return fn(soap);  // outside the lock: a handler may call back into the camera
}

bool OnvifCamera::Impl::takeFault(const SoapRequest &soap, SoapFault *fault)
{
    std::string prefix = prefixOf(soap.operationNs);
    // From the most specific key to the wildcard. The first entry found is the only one used and
    // counted, so a fault for the operation leaves the count of "*" untouched.
    for (const std::string &key : {prefix.empty() ? std::string() : prefix + ":" + soap.operation, soap.operation,
                                   std::string("*")}) {
        auto it = key.empty() ? faults.end() : faults.find(key);
        if (it == faults.end()) {
            continue;
        }
        *fault = it->second.fault;
        // With left at 2 the first request lowers it to 1 and the second to 0, which removes the
        // entry, so the third is answered normally. An entry that starts at 0 skips the countdown.
        if (it->second.left > 0 && --it->second.left == 0) {
            faults.erase(it);
        }
        return true;
    }
    return false;
}

std::string OnvifCamera::Impl::envelopeText(const std::string &body, const std::string &header) const
{
    // Declares each known prefix whether used or not, so a body given by a test may use them
    // without declarations of its own.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" +
                      std::string(kSoap12) + "\"";
    for (const auto &p : prefixes) {
        xml += " xmlns:" + p.first + "=\"" + p.second + "\"";
    }
    return xml + ">" + (header.empty() ? std::string() : "<SOAP-ENV:Header>" + header + "</SOAP-ENV:Header>") +
           "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

Reply OnvifCamera::Impl::envelopeReply(const std::string &body, int status, const std::string &header) const
{
    const std::string xml = envelopeText(body, header);
    // Attachments turn the reply into a multipart message with the envelope as its root part. The
    // Content-IDs let the XML refer to the other parts.
    if (!t_replyAttachments.empty()) {
        std::string multipart = std::string("--") + kMtomBoundary +
                                "\r\nContent-Type: application/xop+xml; charset=utf-8; type=\"application/soap+xml\""
                                "\r\nContent-Transfer-Encoding: binary\r\nContent-ID: <root@devsim>\r\n\r\n" + xml;
        for (const MtomPart &part : t_replyAttachments) {
            multipart += std::string("\r\n--") + kMtomBoundary +
                         "\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary"
                         "\r\nContent-ID: <" + part.first + ">\r\n\r\n" + part.second;
        }
        multipart += std::string("\r\n--") + kMtomBoundary + "--\r\n";
        // Each attachment is sent once; what stayed behind would otherwise turn another reply on
        // this thread into a multipart one.
        t_replyAttachments.clear();
        Reply reply = Reply::text(multipart, status);
        // Drops whatever headers Reply::text set, so that the SOAP content type is the only one
        // sent.
        reply.headers.clear();
        reply.header("Content-Type", std::string("multipart/related; type=\"application/xop+xml\"; "
                                                 "start=\"<root@devsim>\"; start-info=\"application/soap+xml\"; "
                                                 "boundary=\"") + kMtomBoundary + "\"");
        return reply;
    }
    Reply reply = Reply::text(xml, status);
    reply.headers.clear();
    reply.header("Content-Type", "application/soap+xml; charset=utf-8");
    return reply;
}

Reply OnvifCamera::Impl::faultReply(const SoapFault &fault, const std::string &relatesTo) const
{
    // The kinds are tested in a fixed order: silence beats an empty body, which beats SOAP 1.1,
    // and what is left becomes a SOAP 1.2 fault.
    if (fault.silenceMs > 0) {
        return Reply::dropped().delay(fault.silenceMs);
    }
    if (fault.emptyBody) {
        return Reply::code(fault.httpStatus);
    }
    if (fault.soap11) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" +
                          std::string(kSoap11) + "\"";
        // The fault code may carry a prefix such as "ter:", which means something to the client
        // only if it is declared.
        for (const auto &p : prefixes) {
            xml += " xmlns:" + p.first + "=\"" + p.second + "\"";
        }
        xml += "><SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>" +
                          escapeXml(fault.code) + "</faultcode><faultstring>" + escapeXml(fault.reason) +
                          "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
        Reply reply = Reply::text(xml, fault.httpStatus);
        reply.headers.clear();
        reply.header("Content-Type", "text/xml; charset=utf-8");
        return reply;
    }
    // Nested inside the outer subcode, so an inner subcode is sent only when the outer one is set
    // as well.
    std::string inner =
        fault.innerSubcode.empty() ? ""
                                   : "<SOAP-ENV:Subcode><SOAP-ENV:Value>" + escapeXml(fault.innerSubcode) +
                                         "</SOAP-ENV:Value></SOAP-ENV:Subcode>";
    std::string subcode =
        fault.subcode.empty() ? ""
                              : "<SOAP-ENV:Subcode><SOAP-ENV:Value>" + escapeXml(fault.subcode) +
                                    "</SOAP-ENV:Value>" + inner + "</SOAP-ENV:Subcode>";
    std::string header;
    if (fault.addressing) {
        const std::string must = " SOAP-ENV:mustUnderstand=\"true\"";
        // A request without a MessageID has nothing to relate to; the other addressing headers are
        // still sent.
        if (!relatesTo.empty()) {
            header += "<wsa5:RelatesTo" + must + ">" + escapeXml(relatesTo) + "</wsa5:RelatesTo>";
        }
        header += "<wsa5:ReplyTo" + must + "><wsa5:Address>http://www.w3.org/2005/08/addressing/anonymous"
                  "</wsa5:Address></wsa5:ReplyTo><wsa5:To" + must +
                  ">http://www.w3.org/2005/08/addressing/anonymous</wsa5:To><wsa5:Action" + must +
                  ">http://www.w3.org/2005/08/addressing/soap/fault</wsa5:Action>";
    }
    return envelopeReply("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>" + escapeXml(fault.code) +
                             "</SOAP-ENV:Value>" + subcode + "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text "
                             "xml:lang=\"en\">" + escapeXml(fault.reason) +
                             "</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>",
                         fault.httpStatus, header);
}

Reply OnvifCamera::Impl::handle(const Request &request)
{
    // The thread may have served another request before, and nothing that one left behind may
    // reach this reply.
    t_replyAttachments.clear();
    t_refused = false;
    SoapRequest soap;
    SoapFault fault;
    bool faulted = false;
    {
        // Parsing, logging and counting down the fault happen as one step, so parallel requests
        // cannot both use up the last scripted fault. The lock ends before the answer is built,
        // because answerOf takes it again.
        std::lock_guard<std::mutex> guard(mutex);
        soap = read(request);
        bool isOpen = open.count(soap.operation) != 0;
        // An open operation passes with any token or none; others need a token that was not
        // refused. A request without an operation is never authorised.
        soap.authorised = !soap.operation.empty() && (isOpen || (soap.hasToken && soap.refusal.empty()));
        if (isOpen) {
            // Keeps the log from showing "no user token" for an operation that does not need one.
            soap.refusal.clear();
        }
        // Logged before anything is decided, so tests also see requests that were refused or met a
        // scripted fault.
        log.push_back(soap);
        // Scripted faults come before the authorisation check and so also hit requests with a bad
        // token. The "*" entry even catches bodies that hold no SOAP request.
        faulted = takeFault(soap, &fault);
    }
    if (faulted) {
        return faultReply(fault, soap.text("MessageID"));
    }
    if (soap.operation.empty()) {
        SoapFault bad;
        bad.reason = "No SOAP request";
        return faultReply(bad);
    }
    if (!soap.authorised) {
        return faultReply(SoapFault::notAuthorized());
    }
    bool found = false;
    bool unknown = false;
    std::string body = answerOf(soap, &found, &unknown);
    // A refusal set by the handler wins over the body it returned, which is dropped.
    if (t_refused) {
        t_refused = false;
        return faultReply(t_refusal, soap.text("MessageID"));
    }
    // Tested before found, so a request naming something that does not exist gets an argument
    // fault rather than one about the operation.
    if (unknown) {
        return faultReply(SoapFault::invalidArgVal());
    }
    if (!found) {
        SoapFault unknown = SoapFault::subcodeOnly("ter:ActionNotSupported");
        unknown.reason = "Optional Action Not Implemented";
        return faultReply(unknown);
    }
    return envelopeReply(body);
}

// ---- WS-Discovery ---------------------------------------------------------------

std::string OnvifCamera::Impl::probeReplyDatagram(ProbeReply kind, const std::string &messageId) const
{
    // Called with the mutex held, as it reads probeXAddrs. The kind decides three things: which
    // message the reply relates to, which address it carries, and whether it is a match at all.
    std::string relatesTo;
    std::string xaddrs = probeXAddrs.empty() ? server.url("/onvif/device_service") : probeXAddrs;
    switch (kind) {
    case ProbeReply::Match:
    case ProbeReply::NoXAddrs:
        // Relating to the probe's own id is what makes a client accept the reply. A probe without
        // an id gets a reply without RelatesTo.
        relatesTo = messageId;
        break;
    case ProbeReply::OtherMessage:
        // A fixed id that belongs to another exchange, so a client has to compare ids to turn the
        // reply down.
        relatesTo = "urn:uuid:00000000-0000-4000-8000-000000000000";
        xaddrs = kSpoofedXAddrs;
        break;
    case ProbeReply::NoRelatesTo:
    case ProbeReply::NotAMatch:
        // relatesTo stays empty for both kinds, so the header below leaves the element out.
        xaddrs = kSpoofedXAddrs;
        break;
    }
    std::string header = "<wsa:MessageID>urn:uuid:5a1e0000-0000-4000-8000-00000000cafe</wsa:MessageID>";
    if (!relatesTo.empty()) {
        header += "<wsa:RelatesTo>" + escapeXml(relatesTo) + "</wsa:RelatesTo>";
    }
    header += "<wsa:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</wsa:To>";
    std::string body;
    // Well-formed discovery traffic, but a Probe where a client waits for ProbeMatches; it carries
    // no address.
    if (kind == ProbeReply::NotAMatch) {
        header += "<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</wsa:Action>";
        body = "<wsdd:Probe><wsdd:Types>dn:NetworkVideoTransmitter</wsdd:Types></wsdd:Probe>";
    } else {
        header += "<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches</wsa:Action>";
        body = "<wsdd:ProbeMatches><wsdd:ProbeMatch><wsa:EndpointReference><wsa:Address>"
               "urn:uuid:5a1e0000-0000-4000-8000-000000000001</wsa:Address></wsa:EndpointReference>"
               "<wsdd:Types>dn:NetworkVideoTransmitter</wsdd:Types>" +
               (kind == ProbeReply::NoXAddrs ? std::string() : "<wsdd:XAddrs>" + escapeXml(xaddrs) + "</wsdd:XAddrs>") +
               "<wsdd:MetadataVersion>1</wsdd:MetadataVersion></wsdd:ProbeMatch></wsdd:ProbeMatches>";
    }
    // Declares its own namespaces instead of the camera's prefixes: discovery uses the 2004/08
    // version of WS-Addressing, while the HTTP faults use 2005/08.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" + std::string(kSoap12) +
           "\" xmlns:wsa=\"" + kWsaNs + "\" xmlns:wsdd=\"" + kWsddNs +
           "\" xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\"><SOAP-ENV:Header>" + header +
           "</SOAP-ENV:Header><SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

void OnvifCamera::Impl::probeLoop()
{
    // Large enough for the biggest UDP datagram, so none is cut short.
    std::vector<char> buffer(65536);
    while (!probeStop.load()) {
        pollfd pfd{probeSocket, POLLIN, 0};
        // Waits 50 ms at most, which bounds how long the destructor waits for the thread to see
        // the stop flag. Timeouts and errors both lead back to that flag.
        if (poll(&pfd, 1, 50) <= 0) {
            continue;
        }
        sockaddr_in from{};
        socklen_t fromLen = sizeof(from);
        ssize_t got = recvfrom(probeSocket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr *>(&from),
                               &fromLen);
        if (got <= 0) {
            continue;
        }
        std::string datagram(buffer.data(), static_cast<size_t>(got));
        std::vector<std::string> replies;
        {
            std::lock_guard<std::mutex> guard(mutex);
            // Logged before it is parsed, so probes also returns datagrams that are no probes and
            // get no reply.
            probeLog.push_back(datagram);
            XmlTree tree(datagram);
            mxml_node_t *probe = findLocal(tree.root, "Probe");
            if (probe == nullptr) {
                continue;
            }
            std::string messageId = textOf(findLocal(tree.root, "MessageID"));
            for (ProbeReply kind : probeReplies) {
                replies.push_back(probeReplyDatagram(kind, messageId));
            }
        }
        // Sent to the address the probe came from, after the lock is released, so a slow send does
        // not hold up HTTP requests or setters.
        for (const std::string &reply : replies) {
            sendto(probeSocket, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), fromLen);
        }
    }
}

// ---- the interface ----------------------------------------------------------------

OnvifCamera::OnvifCamera(Server &server) : m_impl(new Impl(server))
{
    // The routes hold a plain pointer to Impl and do not own it. Impl lives on the heap, so its
    // address stays the same.
    Impl *impl = m_impl.get();
    server.route("POST", "/onvif/*", [impl](const Request &request) { return impl->handle(request); });
    server.route("POST", "/firmware/upload", [impl](const Request &request) {
        // The body is handed over as raw bytes together with the Authorization header; the reply
        // is 200 whatever was sent.
        impl->deviceState.addUpload(request.body, request.header("Authorization"));
        return Reply::code(200);
    });
}

OnvifDeviceState &OnvifCamera::deviceState()
{
    // A reference into the camera, valid only as long as the camera exists.
    return m_impl->deviceState;
}

OnvifCamera::~OnvifCamera()
{
    // The order matters: first the flag, then the join, then closing the socket, since the thread
    // polls that descriptor until it ends. Without startProbe there is no thread to join and no
    // socket to close.
    m_impl->probeStop.store(true);
    if (m_impl->probeThread.joinable()) {
        m_impl->probeThread.join();
    }
    if (m_impl->probeSocket >= 0) {
        close(m_impl->probeSocket);
    }
    // Requests still in flight answer from the server's own routes from now on.
    m_impl->server.route("POST", "/onvif/*", Reply::code(404));
}

void OnvifCamera::setCredentials(const std::string &user, const std::string &password)
{
    // Holds for requests read from now on. Tokens already taken remain used up.
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->user = user;
    m_impl->password = password;
}

void OnvifCamera::setClockSkew(int64_t seconds)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // A positive value puts the camera ahead. With 3600 and the default window of 10, a token
    // stamped with the host's own time is refused.
    m_impl->skew = seconds;
}

int64_t OnvifCamera::clockSkew() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->skew;
}

void OnvifCamera::setTokenWindow(int64_t seconds)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // 0 still accepts a token created in the same second as the camera's time.
    m_impl->window = seconds;
}

void OnvifCamera::setOpen(const std::string &operation, bool open)
{
    // Takes the bare operation name without a prefix, since it is compared with the local name
    // from the request. Closing GetSystemDateAndTime makes it need a token too.
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (open) {
        m_impl->open.insert(operation);
    } else {
        m_impl->open.erase(operation);
    }
}

void OnvifCamera::answer(const std::string &operation, const std::string &bodyXml)
{
    // The body is captured by value, so the caller's string may go away.
    answer(operation, [bodyXml](const SoapRequest &) { return bodyXml; });
}

void OnvifCamera::refuseAnswer(const SoapFault &fault)
{
    // For use inside a handler, on the thread that runs it; handle then sends this fault instead
    // of the handler's result. A call on another thread does not reach the request.
    t_refused = true;
    t_refusal = fault;
}

void OnvifCamera::answer(const std::string &operation, AnswerFn handler)
{
    // The key is a bare operation name or one with a declared prefix, and a second call for the
    // same key replaces the first. The handler runs without the lock and may call the camera.
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->answers[operation] = std::move(handler);
}

std::string OnvifCamera::envelope(const std::string &bodyXml) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->envelopeText(bodyXml);
}

void OnvifCamera::declarePrefix(const std::string &prefix, const std::string &uri)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // Add each prefix once only: every entry becomes an xmlns attribute, and the same attribute
    // twice makes the envelope ill-formed.
    m_impl->prefixes.emplace_back(prefix, uri);
}

void OnvifCamera::setDeviceInfo(const std::string &manufacturer, const std::string &model,
                                const std::string &firmware, const std::string &serial,
                                const std::string &hardwareId)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->manufacturer = manufacturer;
    m_impl->model = model;
    m_impl->firmware = firmware;
    m_impl->serial = serial;
    m_impl->hardwareId = hardwareId;
}

void OnvifCamera::setScopes(const std::vector<std::string> &scopes)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // Replaces the fixed scopes as well, unlike the SetScopes operation.
    m_impl->scopes = scopes;
}

void OnvifCamera::setServiceAddress(const std::string &service, const std::string &address)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // The service is a name from kServices, such as "Media2"; other names have no effect. An empty
    // address hides the service from GetCapabilities and GetServices.
    m_impl->serviceAddresses[service] = address;
}

void OnvifCamera::setRecordings(const OnvifRecordings &recordings)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->recordings = recordings;
}

size_t OnvifCamera::openSearches() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->searches.openSearches();
}

void OnvifCamera::setMedia(const OnvifMedia &media)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->media = media;
}

void OnvifCamera::setSystemTimeParts(bool utc, bool local, bool zone)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->timeUtc = utc;
    m_impl->timeLocal = local;
    m_impl->timeZone = zone;
}

void OnvifCamera::setTimeZone(const std::string &tz)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->tz = tz;
}

void OnvifCamera::fault(const std::string &operation, const SoapFault &fault, uint32_t times)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // Replaces an earlier fault for the same key along with what was left of its count. A times of
    // 0 lasts until clearFaults or the next call for that key.
    m_impl->faults[operation] = ScriptedFault{fault, times};
}

void OnvifCamera::clearFaults()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->faults.clear();
}

std::vector<SoapRequest> OnvifCamera::requests() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // Returns a copy, so the caller can go through it while further requests arrive.
    return m_impl->log;
}

std::vector<SoapRequest> OnvifCamera::requests(const std::string &operation) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    std::vector<SoapRequest> out;
    for (const SoapRequest &r : m_impl->log) {
        // Compares the local name only, so the same operation of two services is returned
        // together.
        if (r.operation == operation) {
            out.push_back(r);
        }
    }
    return out;
}

void OnvifCamera::clearRequests()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->log.clear();
}

uint16_t OnvifCamera::startProbe()
{
    // A second call starts nothing new and returns the port already in use.
    if (m_impl->probeSocket >= 0) {
        return m_impl->probePortNumber;
    }
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Bound to loopback only. The port stays 0 from the initialiser, so the system picks a free
    // one and getsockname reads it back.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // Any failure closes what was opened and returns 0. The members are still unset then, so a
    // later call can try again.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return 0;
    }
    // Set before the thread starts, because probeLoop reads it without a lock.
    m_impl->probeSocket = fd;
    m_impl->probePortNumber = ntohs(addr.sin_port);
    Impl *impl = m_impl.get();
    m_impl->probeThread = std::thread([impl] { impl->probeLoop(); });
    return m_impl->probePortNumber;
}

uint16_t OnvifCamera::probePort() const
{
    // 0 until startProbe has succeeded.
    return m_impl->probePortNumber;
}

void OnvifCamera::setProbeXAddrs(const std::string &xaddrs)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // An empty string restores the default, the address of the device service on the server.
    m_impl->probeXAddrs = xaddrs;
}

void OnvifCamera::setProbeReplies(const std::vector<ProbeReply> &replies)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // With OtherMessage before Match a client receives the reply it must ignore first. An empty
    // list leaves probes unanswered but still logged.
    m_impl->probeReplies = replies;
}

std::vector<std::string> OnvifCamera::probes() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->probeLog;
}

}  // namespace devsim
