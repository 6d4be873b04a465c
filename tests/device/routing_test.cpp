// The route table of the Ovra device class: every declared operation has a
// route, forwards reach their area, stubs answer their code, accessors keep
// their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "request/ovra_device.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/NetOVRA_routing.h"

using namespace ns_Velkit;

namespace {

struct DeviceRef {
    void operator()(CNetOVRA *p) const { p->ReleaseRef(); }
};
using Device = std::unique_ptr<CNetOVRA, DeviceRef>;

Device makeDevice()
{
    return Device(KV_NEW(CNetOVRA));
}

void callbackA() {}
void callbackB() {}

}  // namespace

TEST(OvraRouting, EveryDeclaredOperationHasOneRoute)
{
    uint32_t udwCount = 0;
    const OvraRouteRow *pRows = ovraRouteTable(udwCount);
    ASSERT_GT(udwCount, 0u);
    const std::set<std::string> areas = {"Alarm", "Display", "Image",   "IO",     "Media",     "NetWork",
                                         "Pacs",  "PeopleLib", "Ptz",   "Security", "Smart",   "Storage",
                                         "System", "Unfiled", "Pos",    "Ipm"};
    std::set<std::string> seen;
    std::map<OvraRouteKind, uint32_t> kinds;
    for (uint32_t i = 0; i < udwCount; ++i) {
        const OvraRouteRow &row = pRows[i];
        EXPECT_TRUE(seen.insert(row.pszOperation).second) << row.pszOperation;
        ++kinds[row.enKind];
        switch (row.enKind) {
        case OvraRouteKind::FWD:
        case OvraRouteKind::FWDARGS:
            EXPECT_EQ(areas.count(row.pszArea), 1u) << row.pszOperation << " -> " << row.pszArea;
            EXPECT_STRNE(row.pszTarget, "_") << row.pszOperation;
            break;
        case OvraRouteKind::PENDING:
            EXPECT_TRUE(std::strcmp(row.pszArea, "OWN") == 0 || std::strcmp(row.pszArea, "ACCESSOR") == 0 ||
                        std::strcmp(row.pszArea, "SELECT") == 0 || std::strcmp(row.pszArea, "FWDARGS") == 0)
                << row.pszOperation;
            break;
        case OvraRouteKind::MGR:
        case OvraRouteKind::CALL:
            EXPECT_STRNE(row.pszTarget, "_") << row.pszOperation;
            break;
        default:
            EXPECT_STREQ(row.pszTarget, "_") << row.pszOperation;
            break;
        }
    }
    // No operation reaches the long-connection alarm object directly.
    EXPECT_EQ(areas.count("WanAlarm"), 0u);
    EXPECT_GT(kinds[OvraRouteKind::FWD], 0u);
    EXPECT_GT(kinds[OvraRouteKind::OWN], 0u);
    EXPECT_GT(kinds[OvraRouteKind::ACCESSOR], 0u);
}

TEST(OvraRouting, ForwardsReachTheirArea)
{
    devsim::Server server;
    ASSERT_TRUE(server.start());
    devsim::OvraDevice device(server);
    device.setCredentials("admin", "pw");
    Device dev = makeDevice();
    DevLoginInfo st;
    st.m_strDevIP = "127.0.0.1";
    st.m_udwPort = server.port();
    st.m_strUserName = "admin";
    st.m_strPassword = "pw";
    ASSERT_EQ(dev->login(st, 0, nullptr), 0u);

    struct Case {
        const char *pszOperation;
        std::function<uint32_t()> call;
        const char *pszMethod;
        const char *pszPath;
        OvraRouteKind enKind;  // the logout closes the session's own sockets first
    } cases[] = {
        {"logout", [&] { return dev->logout(); }, "PUT", "/OVRA/V1.0/System/Security/Logout", OvraRouteKind::OWN},
        {"changePassword", [&] { return dev->changePassword("pw"); }, "PUT", "/OVRA/V1.0/System/Security/ChangePwd",
         OvraRouteKind::FWD},
    };
    uint32_t udwCount = 0;
    const OvraRouteRow *pRows = ovraRouteTable(udwCount);
    for (const Case &c : cases) {
        const OvraRouteRow *pRow = nullptr;
        for (uint32_t i = 0; i < udwCount; ++i) {
            if (std::strcmp(pRows[i].pszOperation, c.pszOperation) == 0) {
                pRow = &pRows[i];
            }
        }
        ASSERT_NE(pRow, nullptr) << c.pszOperation;
        EXPECT_EQ(pRow->enKind, c.enKind);
        EXPECT_STREQ(pRow->pszArea, c.enKind == OvraRouteKind::FWD ? "Security" : "_");
        server.clearRequests();
        EXPECT_EQ(c.call(), 0u) << c.pszOperation;
        devsim::Request last;
        ASSERT_TRUE(server.lastRequest(c.pszPath, &last)) << c.pszOperation;
        EXPECT_EQ(last.method, c.pszMethod);
    }
}

TEST(OvraRouting, StubsAnswerTheirCodeAndTouchNothing)
{
    Device dev = makeDevice();
    EXPECT_EQ(dev->reNew(), 0u);
    std::string text = "caller's";
    dev->getKeepAliveKey(text);
    dev->getSessionString(text);
    EXPECT_EQ(text, "caller's");
    dev->setDevIP("10.0.0.9");
    dev->setDevIPAndPort("10.0.0.9", 80);
    DevLoginInfo st;
    dev->getLoginInfo(st);
    EXPECT_EQ(st.m_strDevIP, "") << "the stubs store nothing";
    EXPECT_EQ(st.m_udwPort, 82u);
}

TEST(OvraRouting, AccessorsKeepTheirFields)
{
    Device dev = makeDevice();
    EXPECT_EQ(dev->getFindHandle(dev.get()), nullptr);

    // Every callback pair keeps what its setter stored.
#define KV_CHECK_PAIR(name)                                  \
    EXPECT_EQ(dev->get##name##CallBack(), nullptr);          \
    dev->set##name##CallBack(callbackA, &dev);               \
    dev->set##name##CallBack(callbackB, dev.get());          \
    EXPECT_EQ(dev->get##name##CallBack(), &callbackB) << #name; \
    EXPECT_EQ(dev->get##name##UserData(), dev.get()) << #name;
    KV_DEVICE_CALLBACK_PAIRS(KV_CHECK_PAIR)
#undef KV_CHECK_PAIR
    EXPECT_EQ(dev->getAlarm_V30CallBack(), nullptr);

    dev->setWlanLoginParam(70000, 5);
    EXPECT_EQ(dev->playBackSmartRecord(), 5u);
    EXPECT_EQ(dev->setP2PParam(0), 101u);
    EXPECT_EQ(dev->getLogoutState(), 0u);
    EXPECT_EQ(dev->setP2PParam(77), 0u);
    EXPECT_EQ(dev->getLogoutState(), 77u);
    EXPECT_EQ(dev->setDevIPAddr(nullptr), 101u);
    EXPECT_EQ(dev->setDevIPAddr("192.0.2.1"), 0u);

    std::string sn = "stale";
    dev->setDevSN(nullptr);
    dev->getLoginV2Info(sn);
    EXPECT_EQ(sn, "");
    dev->setDevSN("SN-9");
    dev->getLoginV2Info(sn);
    EXPECT_EQ(sn, "SN-9");

    EXPECT_EQ(dev->getP2PState(), 0u);
    dev->setCloudLoginInfo("a", "b", "c");
    EXPECT_EQ(dev->getP2PState(), 1u);

    dev->setOvraAlarmSubID(12);
    EXPECT_EQ(dev->getOvraAlarmSubID(), 12u);
    dev->setReservedDword(3);
    EXPECT_EQ(dev->getReservedDword(), 3u);
    dev->reservedSlot1030(4);
    EXPECT_EQ(dev->reservedSlot1029(), 4u);
    dev->setCloudDevConnMode(2);
    EXPECT_EQ(dev->getCloudDevConnMode(), 2u);
    dev->setOnlineFlag(1);
    EXPECT_EQ(dev->getOnlineFlag(), 1u);
    EXPECT_EQ(dev->getSubscribeState(), 0u);
    EXPECT_EQ(dev->getAlarmSubFlag(), 0u);

    // A record handed to the device reaches every area object.
    DevLoginInfo st;
    st.m_strDevIP = "192.0.2.7";
    st.m_strPassword = "changed";
    st.m_udwConnMode = 3;
    dev->setLoginInfo(st);
    EXPECT_EQ(dev->manager().ovraAreaMedia().getLoginInfo().m_strPassword, "changed");
    EXPECT_EQ(dev->manager().ovraAreaSecurity().getLoginInfo().m_strDevIP, "192.0.2.7");
    int32_t dwMode = -1;
    dev->getDevLoginParamInfo(dwMode);
    EXPECT_EQ(dwMode, 3);
}
