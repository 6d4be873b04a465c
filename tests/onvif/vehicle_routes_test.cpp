// On an ONVIF session the vehicle member list and single read, the vehicle
// library list, changes and assignments, the vehicle monitoring tasks and
// the image correction answer 203 without a request; the other vehicle and
// synchronisation operations reach the Ovra device through the hub.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "common/bp/mem_management.h"
#include "request/ovra_device.h"
#include "src/core/QueryLists.h"
#include "src/device/onvif/NetOnvif.h"

using namespace ns_Velkit;

namespace {

// Drives a CNetOnvif through its public calls against a simulated server on the loopback, and
// checks both the return codes and the server's request log. Each test builds its own OnvifHub, so
// requests and libraries from one test cannot show up in the next. The first test expects the log
// to stay empty; the second creates a library and carries its ID through synchronisation, progress
// and deletion.
struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};

// Member order matters: device holds on to server, so server comes first, and dev comes last so
// that its reference is released before the two it talks to are destroyed.
struct OnvifHub {
    OnvifHub()
    {
        dev.reset(KV_NEW(CNetOnvif));
        server.start();
        device.setCredentials("admin", "pw");
        device.keepVehicleLibraries();
        DevLoginInfo st;
        st.m_strDevIP = "127.0.0.1";
        st.m_udwPort = server.port();
        st.m_strUserName = "admin";
        st.m_strPassword = "pw";
        dev->setLoginInfo(st);
    }
    devsim::Server server;
    devsim::OvraDevice device{server};
    std::unique_ptr<CNetOnvif, DeviceRef> dev;
};

TEST(OnvifVehicleRoutes, OvraOnlyOperationsAnswer203AndSendNothing)
{
    OnvifHub f;
    CNetOnvif &d = *f.dev;
    CVehicleLibMemberQryList members;
    CPersonAndVehicleLibQryList libs;
    CFaceAndVehicleMonitorList tasks;
    QueryCondList stCond{0, nullptr, 10, 0};
    ListQueryResult stResult{};
    VehicleMemberInfo stVehicle{};
    VehicleLibList stLibs{0, nullptr};
    MemberIDList stIDs{0, 0, nullptr};
    BatchResultList stBatch{0, 0, nullptr};
    std::unique_ptr<VehicleMonitorInfo> pTask(new VehicleMonitorInfo());
    MonitorRuleInfo stRule{};
    ImageCorrectParam stCorrect{};
    const std::function<uint32_t()> calls[] = {
        [&] { return d.getVehicleMemberDetailList(1, &members, &stCond, &stResult); },
        [&] { return d.getVehicleMemberInfo(1, &stVehicle); },
        [&] { return d.getVehicleLibList(&libs); },
        [&] { return d.modifyVehicleLibInfo(&stLibs); },
        [&] { return d.addVehicleLibMember(1, &stIDs, &stBatch); },
        [&] { return d.deleteVehicleLibMember(1, &stIDs, &stBatch); },
        [&] { return d.getVehicleMonitorList(&tasks); },
        [&] { return d.addVehicleMonitorInfo(pTask.get()); },
        [&] { return d.deleteVehicleMonitorInfo(&stBatch); },
        [&] { return d.getVehicleMonitorRuleInfo(1, &stRule); },
        [&] { return d.setVehicleMonitorRuleInfo(1, &stRule); },
        [&] { return d.getImageCorrectParam(&stCorrect); },
    };
    // The lambdas capture by reference, so they must run while the structures above are in scope.
    // A wrong code does not stop the loop.
    for (const auto &call : calls) {
        EXPECT_EQ(call(), 203u);
    }
    // Read after all twelve calls, the log also covers setLoginInfo, which must not have sent
    // anything either.
    EXPECT_TRUE(f.server.requests().empty());
}

TEST(OnvifVehicleRoutes, TheOthersReachTheOvraDevice)
{
    OnvifHub f;
    CNetOnvif &d = *f.dev;
    VehicleLibInfo stLib{};
    std::strcpy(stLib.szName, "Staff");
    // An assertion, because the calls below take stLib.udwID, which is 0 until this call and which
    // the test never sets itself.
    ASSERT_EQ(d.addVehicleLibInfo(&stLib), 0u);
    UINT32 ids[1] = {3};
    DeviceIDList stDevices{1, ids};
    EXPECT_EQ(d.syncVehicleLibToDevice(stLib.udwID, &stDevices), 0u);
    UINT32 udwPercent = 0;
    EXPECT_EQ(d.getVehicleLibSyncProgress(stLib.udwID, &udwPercent), 0u);
    EXPECT_EQ(udwPercent, 100u);
    DelLibFlag stFlag{0};
    EXPECT_EQ(d.deleteVehicleLibInfo(stLib.udwID, &stFlag), 0u);
}

}  // namespace
