// The one run of every golden row; the tables are instantiated beside their
// requests.
#include "system/unfiled_golden.h"

#include "devsim.h"

namespace unfiled_test {

TEST_P(UnfiledGolden, RequestRecordAndResult)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    if (!g.createdID.empty()) {
        answer("*", "*", devsim::Reply::envelope(g.status, g.replyData, g.createdID));
    }
    EXPECT_EQ(g.call(dev()), g.result);
    const std::string strSent = sent();
    if (g.request != "*") {
        EXPECT_EQ(strSent, g.request);
    }
}

}  // namespace unfiled_test
