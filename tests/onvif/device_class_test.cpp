// The ONVIF device class: every declared operation routed once, the fixed
// answers that touch nothing, forwards that reach the Ovra hub, and the
// accessors of its members.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "request/ovra_device.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/device/onvif/NetOnvif_routing.h"
#include "src/device/ovra/NetOVRA_routing.h"

using namespace ns_Velkit;

namespace {

struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};
using Device = std::unique_ptr<CNetOnvif, DeviceRef>;

Device makeDevice()
{
    return Device(KV_NEW(CNetOnvif));
}

void callbackA() {}
void callbackB() {}

// An ONVIF session whose Ovra hub talks to a simulated Ovra device.
struct HubFixture {
    HubFixture()
    {
        server.start();
        device.setCredentials("admin", "pw");
        DevLoginInfo st;
        st.m_strDevIP = "127.0.0.1";
        st.m_udwPort = server.port();
        st.m_strUserName = "admin";
        st.m_strPassword = "pw";
        dev->setLoginInfo(st);
    }
    devsim::Server server;
    devsim::OvraDevice device{server};
    Device dev = makeDevice();
};

}  // namespace

TEST(OnvifRouting, EveryDeclaredOperationHasOneRoute)
{
    uint32_t udwCount = 0;
    const OnvifRouteRow *pRows = onvifRouteTable(udwCount);
    uint32_t udwOvraCount = 0;
    ovraRouteTable(udwOvraCount);
    EXPECT_EQ(udwCount, udwOvraCount);
    std::set<std::string> seen;
    std::map<OnvifRouteKind, uint32_t> kinds;
    for (uint32_t i = 0; i < udwCount; ++i) {
        const OnvifRouteRow &row = pRows[i];
        EXPECT_TRUE(seen.insert(row.pszOperation).second) << row.pszOperation;
        ++kinds[row.enKind];
        switch (row.enKind) {
        case OnvifRouteKind::HUB:
        case OnvifRouteKind::HUBARGS:
        case OnvifRouteKind::MGR:
            EXPECT_STRNE(row.pszTarget, "_") << row.pszOperation;
            break;
        case OnvifRouteKind::PENDING:
            EXPECT_TRUE(std::strcmp(row.pszTarget, "OWN") == 0 || std::strcmp(row.pszTarget, "ACCESSOR") == 0 ||
                        std::strcmp(row.pszTarget, "HUBARGS") == 0)
                << row.pszOperation;
            break;
        default:
            EXPECT_STREQ(row.pszTarget, "_") << row.pszOperation;
            break;
        }
    }
    EXPECT_GT(kinds[OnvifRouteKind::HUB], 0u);
    EXPECT_GT(kinds[OnvifRouteKind::STUB203], 0u);
    EXPECT_GT(kinds[OnvifRouteKind::MGR], 0u);
    EXPECT_GT(kinds[OnvifRouteKind::ACCESSOR], 0u);
}

// The operations the class does not support, and the fixed answers, give
// their code at once, before a login or after, and send nothing: not even
// the Ovra hub is asked (the Ovra class does ask it for some of them).
TEST(OnvifRouting, FixedAnswersTouchNothing)
{
    HubFixture f;
    CNetOnvif &d = *f.dev;
    std::string text = "caller's";
    uint32_t udwWord = 77;
    const struct {
        const char *pszOperation;
        std::function<uint32_t()> call;
        uint32_t udwCode;
    } cases[] = {
        {"changePassword", [&] { return d.changePassword("new"); }, 203},
        {"playBackSmartRecord", [&] { return d.playBackSmartRecord(); }, 203},
        {"reservedSlot1029", [&] { return d.reservedSlot1029(); }, 203},
        {"getDevCap", [&] { return d.getDevCap(nullptr); }, 203},
        {"getDevCapList", [&] { return d.getDevCapList(nullptr); }, 203},
        {"getSystemCap", [&] { return d.getSystemCap(1, nullptr, &udwWord); }, 203},
        {"getSmartRecordStreamUrl", [&] { return d.getSmartRecordStreamUrl(nullptr, text); }, 203},
        {"getVoiceBroadcastInfo", [&] { return d.getVoiceBroadcastInfo(nullptr, text, &udwWord); }, 203},
        {"getVoiceBroadcastChlStatus", [&] { return d.getVoiceBroadcastChlStatus(1, nullptr); }, 203},
        {"modifyVoiceBroadcastGroup", [&] { return d.modifyVoiceBroadcastGroup(1, nullptr); }, 203},
        {"modifyVoiceBroadcastStatus", [&] { return d.modifyVoiceBroadcastStatus(1, nullptr); }, 203},
        {"getManualRecordStatus", [&] { return d.getManualRecordStatus(nullptr, &udwWord); }, 203},
        {"getSmartRecordList", [&] { return d.getSmartRecordList(nullptr, nullptr); }, 203},
        {"pTZGetTrackCruiseV30", [&] { return d.pTZGetTrackCruiseV30(1, nullptr); }, 203},
        {"startPTZTrackCruise", [&] { return d.startPTZTrackCruise(1, 0, nullptr); }, 203},
        {"getPTZTrackStatus", [&] { return d.getPTZTrackStatus(1, nullptr); }, 203},
        {"getCurrentUserRightList", [&] { return d.getCurrentUserRightList(nullptr); }, 203},
        {"reNewSubscribeSmart", [&] { return d.reNewSubscribeSmart(); }, 203},
        {"generateRSAKey", [&] { return d.generateRSAKey(nullptr); }, 113},
    };
    uint32_t udwCount = 0;
    const OnvifRouteRow *pRows = onvifRouteTable(udwCount);
    std::set<std::string> fixed;
    for (uint32_t i = 0; i < udwCount; ++i) {
        if (pRows[i].enKind == OnvifRouteKind::STUB203 || pRows[i].enKind == OnvifRouteKind::FIXED112 ||
            pRows[i].enKind == OnvifRouteKind::FIXED113) {
            fixed.insert(pRows[i].pszOperation);
        }
    }
    for (const auto &c : cases) {
        EXPECT_EQ(fixed.count(c.pszOperation), 1u) << c.pszOperation;
        EXPECT_EQ(c.call(), c.udwCode) << c.pszOperation;
    }
    d.setWlanLoginParam(8080, 8554);
    d.reservedSlot1030(5);
    d.reservedSlot1049(6);
    EXPECT_EQ(text, "caller's");
    EXPECT_EQ(udwWord, 77u);
    EXPECT_TRUE(f.server.requests().empty());
}

TEST(OnvifRouting, HubOperationsReachTheOvraDevice)
{
    HubFixture f;
    f.device.answer("GET", "/OVRA/V1.0/Network/Ports", R"({"HTTPPort":8080,"HTTPSPort":443,"RTSPPort":8554})");
    NetworkPorts stPorts = {};
    ASSERT_EQ(f.dev->getDevPort(&stPorts), 0u);
    EXPECT_EQ(stPorts.udwHTTPPort, 8080u);
    EXPECT_EQ(stPorts.udwRTSPPort, 8554u);
    devsim::Request last;
    ASSERT_TRUE(f.server.lastRequest("/OVRA/V1.0/Network/Ports", &last));
    EXPECT_TRUE(last.authenticated);
}

TEST(OnvifRouting, LoginRecordReachesEveryHolder)
{
    Device dev = makeDevice();
    DevLoginInfo st;
    dev->getLoginInfo(st);
    EXPECT_EQ(st.m_udwPort, 0u) << "no port: the login probes for the device service";
    st.m_strDevIP = "192.0.2.4";
    st.m_strPassword = "pw";
    st.m_udwConnMode = 3;
    dev->setLoginInfo(st);
    EXPECT_EQ(dev->onvifManager().getLoginInfo().m_strDevIP, "192.0.2.4");
    EXPECT_EQ(dev->onvifManager().serviceDevice().getLoginInfo().m_strPassword, "pw");
    EXPECT_EQ(dev->onvifManager().serviceDeviceIO().getLoginInfo().m_strDevIP, "192.0.2.4");
    DevLoginInfo stHub;
    dev->ovraManager().getLoginInfo(stHub);
    EXPECT_EQ(stHub.m_strDevIP, "192.0.2.4");
    int32_t dwMode = 0;
    dev->getDevLoginParamInfo(dwMode);
    EXPECT_EQ(dwMode, 3);
    // The session offset is shared by every service object from the start.
    EXPECT_EQ(dev->timeOffset(), 0);
}

TEST(OnvifRouting, AccessorsKeepTheirMembers)
{
    Device dev = makeDevice();
#define KV_CHECK_PAIR(name)                                     \
    EXPECT_EQ(dev->get##name##CallBack(), nullptr);             \
    dev->set##name##CallBack(callbackA, &dev);                  \
    dev->set##name##CallBack(callbackB, dev.get());             \
    EXPECT_EQ(dev->get##name##CallBack(), &callbackB) << #name; \
    EXPECT_EQ(dev->get##name##UserData(), dev.get()) << #name;
    KV_DEVICE_CALLBACK_PAIRS(KV_CHECK_PAIR)
#undef KV_CHECK_PAIR
    EXPECT_EQ(dev->getAlarm_V30CallBack(), nullptr);
    EXPECT_EQ(dev->getAlarm_V30UserData(), nullptr);

    EXPECT_EQ(dev->setP2PParam(9), 0u);
    EXPECT_EQ(dev->setP2PParam(0), 101u);
    EXPECT_EQ(dev->getLogoutState(), 9u) << "a refused value keeps the old one";
    EXPECT_EQ(dev->setDevIPAddr(nullptr), 101u);
    EXPECT_EQ(dev->setDevIPAddr("198.51.100.2"), 0u);
    EXPECT_EQ(dev->reservedGetter1052(), 50554u);
    EXPECT_EQ(dev->getP2PState(), 0u);
    dev->setCloudLoginInfo("SN-1", "A", "key");
    EXPECT_EQ(dev->getP2PState(), 1u);
    dev->setCloudDevConnMode(2);
    EXPECT_EQ(dev->getCloudDevConnMode(), 2u);
    dev->setReservedDword(0x55);
    EXPECT_EQ(dev->getReservedDword(), 0x55u);
    dev->setOvraAlarmSubID(41);
    EXPECT_EQ(dev->getOvraAlarmSubID(), 41u);
    EXPECT_EQ(dev->getAlarmSubFlag(), 0u);
    EXPECT_EQ(dev->getSubscribeState(), 0u);
    dev->setKeepAliveFailCount(2);
    EXPECT_EQ(dev->getKeepAliveFailCount(), 2u);
    dev->setRebootMarker("boot-1");
    EXPECT_EQ(dev->getRebootMarker(), "boot-1");
    std::string strSerial = "caller's";
    dev->getLoginV2Info(strSerial);
    EXPECT_EQ(strSerial, "");

    // The NAT address cannot be read yet: the mode stays 0 and the call succeeds.
    uint32_t udwMode = 7;
    EXPECT_EQ(dev->getClientNatMode(udwMode), 0u);
    EXPECT_EQ(udwMode, 0u);
}
