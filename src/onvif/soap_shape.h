// The shape check of common/bp/xml_shape.h on every message a gSOAP context
// reads, whichever road the bytes take (gSOAP's own socket, the steps' wire,
// a stream): gSOAP hands each received piece to the context's fpreparerecv
// before it parses the piece, so the check runs there, a piece ahead of the
// parser. What comes before the XML is left to gSOAP and skipped here: the
// HTTP header (the check starts when gSOAP's header parser returns, on the
// body as it is after de-chunking) and a MIME part's framing; a body of an
// HTTP error status is not parsed as XML and not checked. A refused message
// reads as ended: the call fails and nothing more of it is parsed. A message
// that used SOAP encoding's references (which gSOAP resolves in SOAP 1.2
// whatever its mode) is refused once parsed, before it is read.
#pragma once

struct soap;

namespace ns_Velkit {

struct XmlShapeLimits;

// Every message the context reads from now on is held to the limits. Once per
// context: a later call keeps the first limits. false when it cannot be set
// (no memory).
bool watchSoapShape(struct soap *pSoap, const XmlShapeLimits &stLimits);

// The last message the context read was refused by the check.
bool soapShapeRefused(const struct soap *pSoap);

}  // namespace ns_Velkit
