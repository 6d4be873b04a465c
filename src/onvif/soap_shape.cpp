#include "src/onvif/soap_shape.h"

#include "common/bp/mem_management.h"
#include "common/bp/xml_shape.h"
#include "onvif/soapH.h"

namespace ns_Velkit {

namespace {

const char kPluginId[] = "korval-xml-shape";

// Where the bytes gSOAP receives stand in the message. gSOAP decides from the
// first of them, as these stages do: after blanks (and a UTF-8 byte-order
// mark) a letter starts an HTTP header, "--" MIME framing without one, and
// anything else is the XML itself.
enum class Stage : uint8_t {
    Start,
    StartDash,      // a first '-'
    StartBom,       // inside the byte-order mark
    Header,         // the HTTP header: gSOAP's header parser reads it
    MimePreamble,   // MIME: up to the first "--"
    MimeHeader,     // MIME: the boundary line and the part's header, to its empty line
    Xml,            // what the parser reads as XML: checked
    Off,            // no more XML in this message
};

struct ShapeWatch {
    explicit ShapeWatch(const XmlShapeLimits &stLimits) : scan(stLimits) {}

    CXmlShapeScan scan;
    Stage enStage = Stage::Start;
    bool bRefused = false;
    uint8_t ucBom = 0;          // bytes of the byte-order mark read
    bool bDash = false;         // the MIME preamble's last byte was '-'
    bool bLineHasText = false;  // the MIME header line read so far is not empty
    bool bAfterCr = false;      // the MIME header's last byte was '\r'
    int (*pfnParse)(struct soap *) = nullptr;
    int (*pfnPrepareInitRecv)(struct soap *) = nullptr;
    int (*pfnPrepareRecv)(struct soap *, const char *, size_t) = nullptr;
    int (*pfnPrepareFinalRecv)(struct soap *) = nullptr;
};

ShapeWatch *watchOf(struct soap *pSoap)
{
    return static_cast<ShapeWatch *>(soap_lookup_plugin(pSoap, kPluginId));
}

bool isLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void startXml(ShapeWatch &watch)
{
    watch.scan.reset();
    watch.enStage = Stage::Xml;
}

// gSOAP reads a MIME part from its first "--": the boundary line, then the
// part's header.
void boundaryLine(ShapeWatch &watch)
{
    watch.enStage = Stage::MimeHeader;
    watch.bLineHasText = true;
    watch.bAfterCr = false;
}

// gSOAP reads a MIME part's header line by line up to an empty one; a '\r'
// not followed by '\n' it reads in a way of its own, so that is refused.
bool readMimeHeader(ShapeWatch &watch, unsigned char c)
{
    if (watch.bAfterCr && c != '\n') {
        return false;
    }
    watch.bAfterCr = c == '\r';
    if (c == '\n') {
        if (!watch.bLineHasText) {
            startXml(watch);
        }
        watch.bLineHasText = false;
    } else if (c != '\r') {
        watch.bLineHasText = true;
    }
    return true;
}

// The stages before the XML, one byte at a time; false: refused. A byte that
// turns out to be the XML's first is left for the check (i not advanced).
bool readFraming(ShapeWatch &watch, unsigned char c, size_t &i)
{
    static const unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
    ++i;
    switch (watch.enStage) {
    case Stage::Start:
        if (c <= ' ') {
            return true;
        }
        if (isLetter(c)) {
            watch.enStage = Stage::Header;
        } else if (watch.ucBom == 0 && c == '-') {
            watch.enStage = Stage::StartDash;
        } else if (watch.ucBom == 0 && c == kBom[0]) {
            watch.ucBom = 1;
            watch.enStage = Stage::StartBom;
        } else {
            startXml(watch);
            --i;
        }
        return true;
    case Stage::StartBom:
        if (c != kBom[watch.ucBom]) {
            startXml(watch);
            --i;
        } else if (++watch.ucBom == sizeof(kBom)) {
            watch.enStage = Stage::Start;  // blanks, then what follows the mark
        }
        return true;
    case Stage::StartDash:
        if (c == '-') {
            boundaryLine(watch);
        } else {
            startXml(watch);
            --i;
        }
        return true;
    case Stage::MimePreamble:
        if (c == '-' && watch.bDash) {
            boundaryLine(watch);
        }
        watch.bDash = c == '-';
        return true;
    case Stage::MimeHeader:
        return readMimeHeader(watch, c);
    case Stage::Header:
    case Stage::Xml:
    case Stage::Off:
        return true;
    }
    return true;
}

int refusal(struct soap *pSoap, ShapeWatch &watch)
{
    watch.bRefused = true;
    // Nothing of the piece is parsed: gSOAP reads on from where the buffer
    // ends, and every later piece is refused too.
    pSoap->buflen = pSoap->bufidx;
    return watch.scan.verdict() == XmlShape::Depth ? SOAP_LEVEL : SOAP_LENGTH;
}

int prepareRecv(struct soap *pSoap, const char *pData, size_t udwLen)
{
    ShapeWatch *pWatch = watchOf(pSoap);
    if (pWatch == nullptr) {
        return SOAP_OK;
    }
    if (pWatch->pfnPrepareRecv != nullptr) {
        int iRet = pWatch->pfnPrepareRecv(pSoap, pData, udwLen);
        if (iRet != SOAP_OK) {
            return iRet;
        }
    }
    // DIME framing wraps the XML in binary records the check cannot see
    // through; ONVIF has no use for it.
    if (pWatch->bRefused || ((pSoap->mode | pSoap->imode) & SOAP_ENC_DIME) != 0) {
        return refusal(pSoap, *pWatch);
    }
    size_t i = 0;
    while (i < udwLen && pWatch->enStage != Stage::Xml) {
        if (pWatch->enStage == Stage::Header || pWatch->enStage == Stage::Off) {
            return SOAP_OK;
        }
        if (!readFraming(*pWatch, static_cast<unsigned char>(pData[i]), i)) {
            return refusal(pSoap, *pWatch);
        }
    }
    if (i < udwLen) {
        const XmlShape enShape = pWatch->scan.feed(pData + i, udwLen - i);
        if (enShape == XmlShape::Complete) {
            pWatch->enStage = Stage::Off;
        } else if (enShape != XmlShape::Open) {
            return refusal(pSoap, *pWatch);
        }
    }
    return SOAP_OK;
}

// The start of every message gSOAP reads. Bytes a kept connection already
// holds are read first, without passing through fpreparerecv: they are
// checked here.
int prepareInitRecv(struct soap *pSoap)
{
    ShapeWatch *pWatch = watchOf(pSoap);
    if (pWatch == nullptr) {
        return SOAP_OK;
    }
    if (pWatch->pfnPrepareInitRecv != nullptr) {
        int iRet = pWatch->pfnPrepareInitRecv(pSoap);
        if (iRet != SOAP_OK) {
            return iRet;
        }
    }
    pWatch->enStage = Stage::Start;
    pWatch->bRefused = false;
    pWatch->ucBom = 0;
    pWatch->scan.reset();
    if (pSoap->bufidx < pSoap->buflen) {
        return prepareRecv(pSoap, pSoap->buf + pSoap->bufidx, pSoap->buflen - pSoap->bufidx);
    }
    return SOAP_OK;
}

// The end of every message gSOAP read whole. SOAP_XML_TREE keeps gSOAP from
// taking the id, href and ref attributes of SOAP encoding as references, but
// for SOAP 1.2's namespaced id and ref, which it takes in any mode: it then
// hands one element's value to every element that refers to it, and a reader
// copies it for each. A message that used either (gSOAP's table of ids is not
// empty) is refused here, before anything of it is read.
int prepareFinalRecv(struct soap *pSoap)
{
    ShapeWatch *pWatch = watchOf(pSoap);
    if (pWatch == nullptr) {
        return SOAP_OK;
    }
    for (const struct soap_ilist *pId : pSoap->iht) {
        if (pId != nullptr) {
            pWatch->bRefused = true;
            return SOAP_SYNTAX_ERROR;
        }
    }
    return pWatch->pfnPrepareFinalRecv != nullptr ? pWatch->pfnPrepareFinalRecv(pSoap) : SOAP_OK;
}

// gSOAP's HTTP header parser: the bytes it reads are the header's; the body
// starts when it returns. gSOAP passes the part of the body already received
// to fpreparerecv itself, right after (or, chunked, once taken out of its
// chunks). A MIME body's root part is taken to be its first part, which is
// the part checked.
int parseHeader(struct soap *pSoap)
{
    ShapeWatch *pWatch = watchOf(pSoap);
    if (pWatch == nullptr || pWatch->pfnParse == nullptr) {
        return SOAP_OK;
    }
    pWatch->enStage = Stage::Header;
    int iRet = pWatch->pfnParse(pSoap);
    if (iRet != SOAP_OK) {
        // An HTTP error: gSOAP reads the body as text, not as XML.
        pWatch->enStage = Stage::Off;
        return iRet;
    }
    if ((pSoap->imode & SOAP_ENC_MIME) != 0) {
        pSoap->mime.start = nullptr;
        pWatch->enStage = Stage::MimePreamble;
        pWatch->bDash = false;
    } else {
        startXml(*pWatch);
    }
    return SOAP_OK;
}

void deleteWatch(struct soap *, struct soap_plugin *pPlugin)
{
    auto *pWatch = static_cast<ShapeWatch *>(pPlugin->data);
    KV_DELETE(pWatch);
    pPlugin->data = nullptr;
}

int copyWatch(struct soap *, struct soap_plugin *pDst, struct soap_plugin *pSrc)
{
    const auto *pFrom = static_cast<const ShapeWatch *>(pSrc->data);
    ShapeWatch *pCopy = KV_NEW(ShapeWatch, *pFrom);
    if (pCopy == nullptr) {
        return SOAP_EOM;
    }
    pCopy->enStage = Stage::Start;
    pCopy->bRefused = false;
    pCopy->scan.reset();
    pDst->data = pCopy;
    return SOAP_OK;
}

int createWatch(struct soap *pSoap, struct soap_plugin *pPlugin, void *pArg)
{
    ShapeWatch *pWatch = KV_NEW(ShapeWatch, *static_cast<const XmlShapeLimits *>(pArg));
    if (pWatch == nullptr) {
        return SOAP_EOM;
    }
    pWatch->pfnParse = pSoap->fparse;
    pWatch->pfnPrepareInitRecv = pSoap->fprepareinitrecv;
    pWatch->pfnPrepareRecv = pSoap->fpreparerecv;
    pWatch->pfnPrepareFinalRecv = pSoap->fpreparefinalrecv;
    pSoap->fparse = &parseHeader;
    pSoap->fprepareinitrecv = &prepareInitRecv;
    pSoap->fpreparerecv = &prepareRecv;
    pSoap->fpreparefinalrecv = &prepareFinalRecv;
    pPlugin->id = kPluginId;
    pPlugin->data = pWatch;
    pPlugin->fcopy = &copyWatch;
    pPlugin->fdelete = &deleteWatch;
    return SOAP_OK;
}

}  // namespace

bool watchSoapShape(struct soap *pSoap, const XmlShapeLimits &stLimits)
{
    if (watchOf(pSoap) != nullptr) {
        return true;
    }
    XmlShapeLimits stCopy = stLimits;
    return soap_register_plugin_arg(pSoap, &createWatch, &stCopy) == SOAP_OK && watchOf(pSoap) != nullptr;
}

bool soapShapeRefused(const struct soap *pSoap)
{
    // The look-up reads the context only.
    const ShapeWatch *pWatch = watchOf(const_cast<struct soap *>(pSoap));
    return pWatch != nullptr && pWatch->bRefused;
}

}  // namespace ns_Velkit
