// The SOAP replies a hostile camera answers every operation with: the reply
// element of the operation holding every member its type has in the
// library's interface definition (the generated kReplySpec), each with a
// hostile value of one variant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sweep/hostile_document.h"

namespace sweep {

// Where the addresses of a reply point, the camera's front (every address
// but those of OtherHost) and another host's port where nothing should ever
// connect; and the step of the sweep the reply answers. Every reply of one
// step names the same tokens, so that what one reply refers to another
// holds (a profile's source among the sources); the hostile forms of tokens
// and addresses change from step to step.
struct ReplyContext {
    uint16_t usFront = 0;
    std::string strOtherHost;  // "127.0.0.2"
    uint16_t usOtherHost = 0;
    unsigned udwStep = 0;
};

struct SoapReply {
    std::string strBody;  // the reply element, for the envelope's Body
    // The MTOM attachments its references name: {content ID, bytes}.
    std::vector<std::pair<std::string, std::string>> attachments;
};

// The reply to a request whose body element is strOperation of the
// namespace strNs; false when the definition has no such operation.
bool hostileReply(Variant enVariant, const std::string &strNs, const std::string &strOperation,
                  const ReplyContext &context, SoapReply &reply);

// The operations the definition declares.
unsigned soapOperations();

// Each of them: its request element's namespace and local name, the reply
// element (prefix:local).
struct SoapOperation {
    std::string strNs;
    std::string strRequest;
    std::string strReply;
};
std::vector<SoapOperation> soapOperationList();
// The prefixes the replies use, with their namespaces.
std::vector<std::pair<std::string, std::string>> soapPrefixes();

// The entries of each list of ManyEntries: past the largest record array of
// the public header (1024 entries).
constexpr unsigned kManyElements = 1025;
// The texts of LongText, the long tokens of HostileTokens.
constexpr size_t kLongSoapText = 100 * 1024;

}  // namespace sweep
