// The hostile camera's replies are what the library's reader of its
// interface definition takes: each is read whole as its operation's reply
// element in the engine's strict mode, which refuses an element or an
// attribute its type does not have, so that no hostile value is lost to a
// name the reader would skip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "onvif/soapH.h"
#include "sweep/hostile_replies.h"

namespace sweep_test {

namespace {

struct SoapFree {
    void operator()(struct soap *p) const
    {
        soap_destroy(p);
        soap_end(p);
        soap_free(p);
    }
};

// The error of reading the reply element whole, 0 when it was; the element
// read goes to strTag.
int readStrictly(const std::vector<Namespace> &table, const std::string &strBody, std::string &strTag)
{
    std::unique_ptr<struct soap, SoapFree> soap(soap_new1(SOAP_XML_STRICT | SOAP_C_UTFSTRING));
    soap_set_namespaces(soap.get(), table.data());
    std::istringstream in("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\">"
                          "<SOAP-ENV:Body>" + strBody + "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
    soap->is = &in;
    int type = 0;
    if (soap_begin_recv(soap.get()) || soap_envelope_begin_in(soap.get()) || soap_recv_header(soap.get()) ||
        soap_body_begin_in(soap.get()) || soap_peek_element(soap.get())) {
        return soap->error;
    }
    strTag = soap->tag;
    if (soap_getelement(soap.get(), nullptr, &type) == nullptr || soap_body_end_in(soap.get()) ||
        soap_envelope_end_in(soap.get())) {
        return soap->error != SOAP_OK ? soap->error : -1;
    }
    return SOAP_OK;
}

}  // namespace

TEST(HostileReplies, EachIsReadWholeAsItsOperationsReply)
{
    const std::vector<std::pair<std::string, std::string>> prefixes = sweep::soapPrefixes();
    std::vector<Namespace> table = {
        {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", nullptr, nullptr},
        {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", nullptr, nullptr},
        {"xsi", "http://www.w3.org/2001/XMLSchema-instance", nullptr, nullptr},
        {"xsd", "http://www.w3.org/2001/XMLSchema", nullptr, nullptr},
    };
    for (const auto &p : prefixes) {
        table.push_back({p.first.c_str(), p.second.c_str(), nullptr, nullptr});
    }
    table.push_back({nullptr, nullptr, nullptr, nullptr});

    const sweep::ReplyContext context{8000, "127.0.0.2", 8001, 0};
    const std::vector<sweep::SoapOperation> operations = sweep::soapOperationList();
    EXPECT_EQ(operations.size(), sweep::soapOperations());
    for (sweep::Variant v : {sweep::Variant::LongText, sweep::Variant::ManyEntries, sweep::Variant::HugeNumbers,
                             sweep::Variant::NegativeNumbers, sweep::Variant::NanAndInf, sweep::Variant::HostileTokens,
                             sweep::Variant::OtherHost}) {
        std::vector<std::string> refused;
        size_t bytes = 0;
        for (const sweep::SoapOperation &op : operations) {
            sweep::SoapReply reply;
            ASSERT_TRUE(sweep::hostileReply(v, op.strNs, op.strRequest, context, reply)) << op.strRequest;
            bytes += reply.strBody.size();
            std::string strTag;
            const int error = readStrictly(table, reply.strBody, strTag);
            if (error != SOAP_OK || strTag != op.strReply) {
                refused.push_back(op.strRequest + " (error " + std::to_string(error) + ", " + strTag + ")");
            }
        }
        std::printf("%s: %zu replies, %zu bytes in all\n", sweep::variantName(v), operations.size(), bytes);
        EXPECT_THAT(refused, ::testing::IsEmpty()) << sweep::variantName(v);
    }
}

}  // namespace sweep_test
