// The hostile device fixture itself: the session is devsim's, everything
// else is the test's answer, counted.
#include <string>

#include "support/hostile_fixture.h"

namespace hostile_test {

using korval_test::HostileDevice;
using korval_test::HostileDeviceTest;

TEST_F(HostileDeviceTest, LogsInThroughTheSessionDeviceAndAnswersTheRestItself)
{
    EXPECT_EQ(device.sessionDevice().sessions(), 1u);
    EXPECT_EQ(device.answered(), 0u);
    std::string strAsked;
    device.answer([&](const devsim::Request &r) {
        korval_test::PageAsked page = korval_test::pageAsked(r);
        strAsked = r.method + " " + r.path + " " + std::to_string(page.udwLimit) + "/" + std::to_string(page.udwOffset);
        return std::string("{\"Total\":0}");
    });
    EXPECT_EQ(KORVAL_FindDevCapbilityList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<uint32_t>(KORVAL_E_FIND_HANDLE));
    EXPECT_EQ(strAsked, "GET /OVRA/V1.0/Devices/System/CapabilityInfo 500/0");
    EXPECT_EQ(device.answered(), 1u);
}

}  // namespace hostile_test
