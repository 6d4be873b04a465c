// xsd:duration as milliseconds: the forms devices send, the ends of 64 bits
// of milliseconds, and the durations past them, which are refused instead
// of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "onvif/soapH.h"

namespace {

// Lets a unique_ptr own a gSOAP context, so it is freed even when an ASSERT leaves the test early.
struct SoapFree {
    void operator()(struct soap *p) const { soap_free(p); }
};

TEST(OnvifDuration, ReadsTheFormsAndRefusesWhatSixtyFourBitsOfMillisecondsDoNotHold)
{
    std::unique_ptr<struct soap, SoapFree> soap(soap_new());
    const struct {
        const char *pszText;
        bool bRead;
        // Compared only when bRead is true; refused rows just carry 0.
        int64_t ddwMs;
    } kCases[] = {
        {"PT10S", true, 10000},
        {"PT0.5S", true, 500},
        {"-PT1M", true, -60000},
        {"P1Y2M3DT4H5M6.007S", true, ((((((1 * 12 + 2) * 30 + 3) * 24 + 4) * 60 + 5) * 60) + 6) * 1000LL + 7},
        {"pt1h", true, 3600000},
        {"P106751991167DT7H12M55.807S", true, INT64_MAX},
        {"-P106751991167DT7H12M55.808S", true, INT64_MIN},
        {"P106751991167DT7H12M55.808S", false, 0},
        {"P106751991168D", false, 0},
        {"PT9223372036854775807S", false, 0},
        {"PT9223372036854775808S", false, 0},
        {"P99999999999999999999Y", false, 0},
        {"10S", false, 0},
        {"PT", true, 0},
        {"PTS", false, 0},
        {"PT1.5", false, 0},
        {"P1H", false, 0},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.pszText);
        // The context is shared by all rows, so an error left by a refused one is cleared first.
        soap->error = SOAP_OK;
        // No row expects -1, so a successful read that stores nothing still fails, even for "PT",
        // which expects 0.
        LONG64 ddwMs = -1;
        EXPECT_EQ(soap_s2xsd__duration(soap.get(), c.pszText, &ddwMs) == SOAP_OK, c.bRead);
        if (c.bRead) {
            EXPECT_EQ(ddwMs, c.ddwMs);
        }
    }
}

TEST(OnvifDuration, WritesEveryCountAsItReadsBack)
{
    std::unique_ptr<struct soap, SoapFree> soap(soap_new());
    // The int64_t braces give the list one element type, which its deduction needs.
    for (const int64_t ddwMs : {int64_t{0}, int64_t{10000}, int64_t{-1500}, int64_t{86400000}, INT64_MAX, INT64_MIN}) {
        SCOPED_TRACE(ddwMs);
        const std::string strText = soap_xsd__duration2s(soap.get(), ddwMs);
        soap->error = SOAP_OK;
        LONG64 ddwBack = 0;
        ASSERT_EQ(soap_s2xsd__duration(soap.get(), strText.c_str(), &ddwBack), SOAP_OK) << strText;
        EXPECT_EQ(ddwBack, ddwMs) << strText;
    }
    // Hours are written with two digits, though the reader also takes "7H".
    EXPECT_STREQ(soap_xsd__duration2s(soap.get(), INT64_MIN), "-P106751991167DT07H12M55.808S");
}

}  // namespace
