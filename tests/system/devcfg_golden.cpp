#include "system/devcfg_golden.h"

#include "KorvalSDK.h"
#include "src/device/ovra/NetOVRA.h"

namespace devcfg_test {

std::string lastBody(devsim::Server &server)
{
    std::string strBody;
    for (const devsim::Request &r : server.requests()) {
        if (r.authenticated) {
            strBody = r.body;
        }
    }
    return strBody;
}

void expectPrinterForms(devsim::Server &server, std::initializer_list<PrinterCase> cases)
{
    for (const PrinterCase &c : cases) {
        server.clearRequests();
        ASSERT_EQ(c.call(), 0u) << c.name;
        const std::string strBody = lastBody(server);
        EXPECT_EQ(strBody.find('\n') == std::string::npos, c.compact) << c.name << ": " << strBody;
    }
}

TEST_P(DevCfgGolden, RequestRecordAndCode)
{
    const Golden &g = GetParam();
    if (g.devType != kAnyType) {
        ASSERT_TRUE(KORVAL_SetDeviceType(lpUserID, g.devType));
    }
    reply(g.replyData, g.status);
    ns_Velkit::CVudAdaice &dev = *static_cast<ns_Velkit::CNetOVRA *>(lpUserID);
    EXPECT_EQ(g.call(dev), g.result);
    const std::string strSent = sent();
    if (g.request != "*") {
        EXPECT_EQ(strSent, g.request);
    }
}

}  // namespace devcfg_test
