// Each export of these families reaches the device with its own request and
// fills the caller's record from the reply; its failures carry their own
// texts and codes.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "device/devexports_fixture.h"

using namespace ns_Velkit;
using namespace devexports_test;

namespace {

struct Golden {
    const char *name;
    std::function<BOOL(void *lpUserID)> call;
    const char *replyData;
    const char *request;  // "METHOD target body" as sent
    std::function<bool()> check;  // the record the reply filled; null: nothing to check
};

void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

// Records the rows share; each row sets what it sends and checks what it read.
BandwidthInfo g_stBandwidth;
AudioDecStatusList g_stAudioDec;
WeekPlan g_stWeekPlan;
UINT32 g_udwValue;
DiagnosisInfoUrl g_stUrl;
DSTCfgInfo g_stDST;
MyCloudInfo g_stCloud;
CDNRule g_stRule;
MarqueeContentInfo g_stMarquee;
AudioOutputCfg g_stOutput;
ChannelsBasicInfo g_stChannel;
DevIDList g_stDevIDs;
OrgInfo g_stOrg;
UINT32 g_audwOrgChannels[4];
OrgChnShortInfo g_stOrgChannels;

// A Find answers success with a handle, which the row closes again.
BOOL found(void *lpFind, BOOL (*close)(LPVOID))
{
    return lpFind != nullptr && close(lpFind);
}

template <typename T>
T &cleared(T &rec)
{
    std::memset(&rec, 0, sizeof(rec));
    return rec;
}

const Golden kGoldens[] = {
    {"Bandwidth", [](void *u) { return KORVAL_GetNetworkBandWidth(u, &cleared(g_stBandwidth)); },
     R"({"Live":{"Input":50,"Output":5},"ReplayAndDownload":{"Input":30,"Output":6},"Free":{"Input":10,"Output":7}})",
     "GET /OVRA/V1.0/Network/BandWidth",
     [] { return g_stBandwidth.udwTotalInput == 90 && g_stBandwidth.udwLiveInput == 50; }},
    {"AudioDecodeRead",
     [](void *u) { return KORVAL_GetChnAudioDecodeStatus(u, 2, &cleared(g_stAudioDec)); },
     R"({"Statuses":[{"StreamID":1,"IsDecodeAudio":1}]})",
     "GET /OVRA/V1.0/Channels/2/Media/Video/Streams/AudioDecodeStatuses",
     [] { return g_stAudioDec.udwNum == 1 && g_stAudioDec.astAudioDecStatus[0].udwIsDecodeAudio == 1; }},
    {"WeekPlanOfMotion", [](void *u) { return KORVAL_GetChnWeekPlan(u, 3, 1, &cleared(g_stWeekPlan)); },
     R"({"DayNum":1,"Day":[{"ID":2,"SectionNum":1,"TimeSection":[{"Begin":"08:00:00","End":"18:00:00"}]}]})",
     "GET /OVRA/V1.0/Channel/3/Plan/WeekPlan/MotionDetect",
     [] { return g_stWeekPlan.udwDayNum == 1 && std::strcmp(g_stWeekPlan.astDays[0].astSections[0].szEnd, "18:00:00") == 0; }},
    {"WeekPlanStatusOfSDStorage", [](void *u) { return KORVAL_GetChnWeekPlanStatus(u, 3, 22, &g_udwValue); },
     R"({"Enable":1})", "GET /OVRA/V1.0/Channel/3/Plan/WeekPlanStatus/SDStorage", [] { return g_udwValue == 1; }},
    {"WeekPlanSwitchedOff", [](void *u) { return KORVAL_SetChnWeekPlanStatus(u, 3, 6, 0); }, "{}",
     R"(PUT /OVRA/V1.0/Channel/3/Plan/WeekPlanStatus/CrossLine {"Enable":0})", nullptr},
    {"DiagnosisUrlOfAName",
     [](void *u) { return KORVAL_GetSysDiagnosisFileUrl(u, "log 1&x.tgz", &cleared(g_stUrl)); },
     R"({"Url":"/diag/log1.tgz"})", "GET /OVRA/V1.0/System/Diagnosis/FileURL?FileName=log%201%26x.tgz",
     [] { return std::strcmp(g_stUrl.szUrl, "/diag/log1.tgz") == 0; }},
    {"DiagnosisUrlWithoutAName", [](void *u) { return KORVAL_GetSysDiagnosisFileUrl(u, nullptr, &cleared(g_stUrl)); },
     R"({"Url":"/diag/all.tgz"})", "GET /OVRA/V1.0/System/Diagnosis/FileURL", nullptr},
    {"PackStatus", [](void *u) { return KORVAL_QueryPackStatus(u, "/tmp/a b", &g_udwValue); }, R"({"Status":2})",
     "GET /OVRA/V1.0/System/Diagnosis/PackStatus?FilePath=/tmp/a%20b", [] { return g_udwValue == 2; }},
    {"DiskFullStrategyRead", [](void *u) { return KORVAL_GetDiskFullStrategy(u, &g_udwValue); },
     R"({"StoreStrategy":1})", "GET /OVRA/V1.0/Storage/StoreStrategy", [] { return g_udwValue == 1; }},
    // Values given by argument go out without a range test.
    {"DiskFullStrategyAnyValue", [](void *u) { return KORVAL_SetDiskFullStrategy(u, 77); }, "{}",
     R"(PUT /OVRA/V1.0/Storage/StoreStrategy {"StoreStrategy":77})", nullptr},
    {"DiskModeRead", [](void *u) { return KORVAL_GetDiskMode(u, &g_udwValue); }, R"({"DiskMode":3})",
     "GET /OVRA/V1.0/Storage/Containers/DiskMode", [] { return g_udwValue == 3; }},
    {"DiskModeAnyValue", [](void *u) { return KORVAL_SetDiskMode(u, 9); }, "{}",
     R"(PUT /OVRA/V1.0/Storage/Containers/DiskMode {"DiskMode":9})", nullptr},
    {"DaylightSavingRead", [](void *u) { return KORVAL_GetDSTCfgInfo(u, &cleared(g_stDST)); },
     R"({"Enabled":1,"BeginTime":{"Month":3,"WeekNum":5,"WeekDay":0,"Hour":2},)"
     R"("EndTime":{"Month":10,"WeekNum":5,"WeekDay":0,"Hour":3},"DSTBias":60})",
     "GET /OVRA/V1.0/System/Time/DST",
     [] { return g_stDST.udwEnabled == 1 && g_stDST.dwEndMonth == 10 && g_stDST.dwDSTBias == 60; }},
    {"CloudSwitchAnyValue", [](void *u) { return KORVAL_EnableCloudState(u, 5); }, "{}",
     R"(PUT /OVRA/V1.0/Network/Cloud {"Enabled":5})", nullptr},
    {"CloudRead", [](void *u) { return KORVAL_GetNetWorkCloudInfo(u, &cleared(g_stCloud)); },
     R"({"Enabled":1,"Domain":"cloud.example"})", "GET /OVRA/V1.0/Network/Cloud",
     [] { return g_stCloud.udwEnabled == 1 && std::strcmp(g_stCloud.szDomain, "cloud.example") == 0; }},
    {"CDNRule", [](void *u) { return KORVAL_GetCDNRule(u, &cleared(g_stRule)); }, R"({"RuleType":2})",
     "GET /OVRA/V1.0/Network/CDN/Rule", nullptr},
    {"ScrambleRead", [](void *u) { return KORVAL_GetVideoChlScrambleStatus(u, 4, &g_udwValue); },
     R"({"Enabled":1})", "GET /OVRA/V1.0/Channels/4/Media/Video/Streams/Scramble", [] { return g_udwValue == 1; }},
    {"ScrambleAnyValue", [](void *u) { return KORVAL_SetVideoChlScrambleStatus(u, 4, 3); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/4/Media/Video/Streams/Scramble {"Enabled":3})", nullptr},
    {"Clean", [](void *u) { return KORVAL_CleanDevConfig(u); }, "{}", "PUT /OVRA/V1.0/System/Private/CleanInformation",
     nullptr},
    {"Shutdown", [](void *u) { return KORVAL_DeviceShutdown(u); }, "{}", "PUT /OVRA/V1.0/System/Shutdown", nullptr},
    {"CloudUnregistration", [](void *u) { return KORVAL_UnRegCloud(u, "owner@example"); }, "{}",
     R"(PUT /OVRA/V1.0/Network/Cloud/Unregistration {"UserName":"owner@example"})", nullptr},
    {"MarqueeRead", [](void *u) { return KORVAL_GetScrollOSDContent(u, 1, 2, &cleared(g_stMarquee)); },
     R"({"Value":"welcome"})", "GET /OVRA/V1.0/Channels/1/Media/OSDs/2/MarqueeContent",
     [] { return std::strcmp(g_stMarquee.szValue, "welcome") == 0; }},
    {"AudioFileDeleted", [](void *u) { return KORVAL_DeleteAudioFile(u, 7); }, "{}",
     "DELETE /OVRA/V1.0/System/AudioFile/7", nullptr},
    {"AudioOutputRead", [](void *u) { return KORVAL_GetAudioOutputCfg(u, 2, &cleared(g_stOutput)); },
     R"({"Type":1,"Gain":40})", "GET /OVRA/V1.0/Channels/2/Media/Audio/Output",
     [] { return g_stOutput.udwType == 1 && g_stOutput.udwGain == 40; }},
    {"AudioOutputWritten",
     [](void *u) {
         cleared(g_stOutput).udwType = 2;
         g_stOutput.udwGain = 55;
         return KORVAL_SetAudioOutputCfg(u, 2, &g_stOutput);
     },
     "{}", R"(PUT /OVRA/V1.0/Channels/2/Media/Audio/Output {"Type":2,"Gain":55})", nullptr},
    {"AuthModeRead", [](void *u) { return KORVAL_GetAuthModeInfo(u, 3, &g_udwValue); }, R"({"Mode":2})",
     "GET /OVRA/V1.0/Channels/3/System/OnvifAuthMode", [] { return g_udwValue == 2; }},
    // Any mode reaches the device, as a signed number.
    {"AuthModeAnyValue", [](void *u) { return KORVAL_SetAuthModeInfo(u, 3, 0xFFFFFFFFu); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/3/System/OnvifAuthMode {"Mode":-1})", nullptr},
    {"SyncOfTwoDevices",
     [](void *u) {
         static UINT32 audwIDs[] = {4, 9};
         cleared(g_stDevIDs).udwNum = 2;
         g_stDevIDs.pudwDevIDs = audwIDs;
         return KORVAL_SyncDeviceChlInfo(u, &g_stDevIDs);
     },
     "{}", R"(PUT /OVRA/V1.0/System/SyncDeviceChannelInfo {"Num":2,"DeviceList":[4,9]})", nullptr},
    {"OrganisationRead",
     [](void *u) {
         cleared(g_stOrg).udwID = 12;
         return KORVAL_GetOrgInfo(u, &g_stOrg);
     },
     R"({"ID":12,"PID":3,"Type":2,"Name":"Hall","Desc":"east","Time":99,"UserName":"op"})",
     "GET /OVRA/V1.0/System/Org/12",
     [] { return g_stOrg.udwParentID == 3 && std::strcmp(g_stOrg.szDescription, "east") == 0 && g_stOrg.udwTime == 99; }},
    {"OrganisationChanged",
     [](void *u) {
         cleared(g_stOrg).udwID = 12;
         g_stOrg.udwParentID = 3;
         g_stOrg.udwType = 2;
         std::snprintf(g_stOrg.szName, sizeof(g_stOrg.szName), "Hall");
         return KORVAL_ModifyOrgInfo(u, &g_stOrg);
     },
     "{}", R"(PUT /OVRA/V1.0/System/Org/12 {"ID":12,"PID":3,"Name":"Hall","Desc":"","Type":2})", nullptr},
    {"OrganisationsOfAType",
     [](void *u) {
         OrgFindCond st{5, 0, 1};
         return found(KORVAL_FindOrgInfoList(u, &st), KORVAL_FindCloseOrgInfo);
     },
     R"({"Num":1,"Orgs":[{"ID":1}]})", "GET /OVRA/V1.0/System/Org/OrgList?Type=5", nullptr},
    {"OrganisationsBelowARoot",
     [](void *u) {
         OrgFindCond st{5, 8, 0};
         return found(KORVAL_FindOrgInfoList(u, &st), KORVAL_FindCloseOrgInfo);
     },
     R"({"Num":1,"Orgs":[{"ID":9}]})", "GET /OVRA/V1.0/System/Org/OrgList?RootID=8", nullptr},
    {"OrganisationsByNoCondition",
     [](void *u) {
         OrgQueryCond st{10, 20, 0, nullptr, 1};
         OrgQueryResult stResult{};
         return found(KORVAL_FindOrgListByCondition(u, &st, &stResult), KORVAL_FindCloseOrgListByCondition);
     },
     R"({"Total":0,"Offset":20,"Num":0})",
     R"(POST /OVRA/V1.0/System/Org/QueryByCondition?Limit=10&Offset=20 {"Num":0,"Recursion":1})", nullptr},
    {"OrganisationChannels", [](void *u) { return found(KORVAL_FindOrgChnList(u, 12, 3), KORVAL_FindCloseOrgChn); },
     R"({"ChlInfos":[]})", "GET /OVRA/V1.0/System/Qry/ChlInfos?OrgID=12&ChlType=3", nullptr},
    {"OrganisationChannelIDsRead",
     [](void *u) {
         cleared(g_stOrgChannels).udwNum = 4;
         g_stOrgChannels.pudwChannelIDs = g_audwOrgChannels;
         return KORVAL_GetOrgChnInfo(u, 12, &g_stOrgChannels);
     },
     R"({"OrgID":12,"Num":2,"ChannelIDs":[7,8]})", "GET /OVRA/V1.0/System/Org/12/Channels",
     [] { return g_stOrgChannels.udwNum == 2 && g_audwOrgChannels[1] == 8 && g_stOrgChannels.udwOrgID == 12; }},
    {"OrganisationChannelIDsWritten",
     [](void *u) {
         g_audwOrgChannels[0] = 7;
         g_audwOrgChannels[1] = 8;
         g_stOrgChannels = OrgChnShortInfo{12, 2, g_audwOrgChannels};
         return KORVAL_ModifyOrgChnInfo(u, &g_stOrgChannels);
     },
     "{}", R"(PUT /OVRA/V1.0/System/Org/12/Channels {"OrgID":12,"Num":2,"ChannelIDs":[7,8]})", nullptr},
    {"VideoChannelRead", [](void *u) { return KORVAL_GetVideoChannel(u, 5, &cleared(g_stChannel)); },
     R"({"AddressType":0,"Address":"10.0.0.5","Port":80,"LoginName":"cam","PIN":"******","AccessProtocol":1,)"
     R"("AddType":1,"RemoteIndex":2,"GBInfo":{"UniCode":"340200","Transport":1},"LongHaulEnabled":1,"IsPTZNeeded":1})",
     "GET /OVRA/V1.0/Channels/5/System/BasicInfo",
     [] {
         return std::strcmp(g_stChannel.szAddress, "10.0.0.5") == 0 && g_stChannel.udwPort == 80 &&
                std::strcmp(g_stChannel.szPassword, "******") == 0 && g_stChannel.udwRemoteIndex == 2 &&
                std::strcmp(g_stChannel.szGBUniCode, "340200") == 0 && g_stChannel.udwLongHaulEnabled == 1 &&
                g_stChannel.udwIsPTZNeeded == 1;
     }},
};

class ExportGolden : public DevExports, public ::testing::WithParamInterface<Golden> {};

TEST_P(ExportGolden, SendsItsRequestAndReadsItsReply)
{
    const Golden &g = GetParam();
    reply(g.replyData);
    EXPECT_TRUE(g.call(lpUserID)) << lastError();
    EXPECT_EQ(sent(), g.request);
    if (g.check) {
        EXPECT_TRUE(g.check());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportGolden, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- failures

struct Failure {
    const char *name;
    std::function<BOOL(void *lpUserID)> call;
    uint32_t code;
    const char *logged;  // "": nothing of its own
    bool asksDevice;
};

void PrintTo(const Failure &f, std::ostream *os)
{
    *os << f.name;
}

UINT32 g_udwOut;

const Failure kFailures[] = {
    {"NullRecord", [](void *u) { return KORVAL_GetNetworkBandWidth(u, nullptr); }, 102,
     "Invalid param, pstBandwidthInfo : (nil)", false},
    {"NullPackStatus", [](void *u) { return KORVAL_QueryPackStatus(u, "/p", nullptr); }, 102,
     "Invalid param, pudwPackStatus : (nil)", false},
    {"NullUserName", [](void *u) { return KORVAL_UnRegCloud(u, nullptr); }, 102, "Invalid param, pszUserName : (nil)",
     false},
    {"ModifyWithoutRecord", [](void *u) { return KORVAL_ModifyVideoChannel(u, 3, nullptr); }, 102,
     "Invalid param, pstChannelsBasicInfo : (nil)", false},
    {"UnknownDevice",
     [](void *) {
         static int unknown;
         return KORVAL_GetDiskMode(&unknown, &g_udwOut);
     },
     101200, "Not find the device userID", false},
    // An unknown event has no path.
    {"UnknownWeekPlanEvent", [](void *u) { return KORVAL_GetChnWeekPlanStatus(u, 1, 23, &g_udwOut); }, 0xFFFFFFFFu,
     "Get Week Plan Event fail", false},
    // The record holds 3 streams: a larger count is not sent.
    {"AudioDecodeCountBeyondTheRecord",
     [](void *u) {
         AudioDecStatusList st{};
         st.udwNum = 4;
         return KORVAL_SetChnAudioDecodeStatus(u, 1, &st);
     },
     102, "Invalid param, count : 4, capacity : 3", false},
    // Ovra devices answer these only as ONVIF devices do.
    {"NetworkInfoOnOvra",
     [](void *u) {
         NetWorkInfo st{};
         return KORVAL_GetDevNetWorkInfo(u, &st);
     },
     203, "Fail, retcode : 203, cloud count userID : ", false},
    {"RecordingCapOnOvra", [](void *u) { return KORVAL_GetRecordingCap(u, &g_udwOut); }, 203, "", false},
    {"AlarmInputsOnOvra", [](void *u) { return KORVAL_FindAlarmInputList(u) != nullptr; }, 203, "", false},
    {"AlarmOutputsOnOvra", [](void *u) { return KORVAL_FindAlarmOutputList(u) != nullptr; }, 203, "", false},
    {"RefusedShutdown", [](void *u) { return KORVAL_DeviceShutdown(u); }, 60001,
     "device shutdown fail, retcode : 60001, userID : ", true},
    {"RefusedModifyNamesTheChannel",
     [](void *u) {
         ChannelsBasicInfo st{};
         return KORVAL_ModifyVideoChannel(u, 6, &st);
     },
     60001, ", chl : 6", true},
    {"RefusedScramble", [](void *u) { return KORVAL_GetVideoChlScrambleStatus(u, 1, &g_udwOut); }, 60001,
     "Get Video Chl Scramble status fail, retcode : 60001", true},
    {"RefusedDiskMode", [](void *u) { return KORVAL_SetDiskMode(u, 1); }, 60001, "Failed, retcode: 60001, userID: ",
     true},
};

class ExportFailure : public DevExports, public ::testing::WithParamInterface<Failure> {};

TEST_P(ExportFailure, StoresItsCodeAndLogsItsText)
{
    const Failure &f = GetParam();
    reply("{}", 60001);
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(f.call(lpUserID));
    EXPECT_EQ(lastError(), f.code);
    if (f.logged[0] != '\0') {
        EXPECT_NE(logText().find(f.logged), std::string::npos) << logText();
    }
    EXPECT_EQ(!sent().empty(), f.asksDevice);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure> &info) { return std::string(info.param.name); });

// The SDK switch changes the context only: no device, any value, nothing
// before the library is set up.
TEST(SDKConfig, StoresTheRebootCheckWordOnly)
{
    SDKConfig st{};
    st.udwRebootCheck = 1;
    EXPECT_FALSE(KORVAL_SetSDKConfig(&st));
    ASSERT_NE(createSingleObject(), nullptr);
    EXPECT_TRUE(KORVAL_SetSDKConfig(&st));
    EXPECT_EQ(s_pSingleObj->getSDKConfigWord(), 1u);
    st.udwRebootCheck = 2;
    EXPECT_TRUE(KORVAL_SetSDKConfig(&st));
    EXPECT_EQ(s_pSingleObj->getSDKConfigWord(), 2u);
    EXPECT_FALSE(KORVAL_SetSDKConfig(nullptr));
    EXPECT_EQ(s_pSingleObj->getLastError(), KORVAL_E_INVALID_PARAM);
    destroySingleObject();
}

// Disk mode and the CDN requests are Ovra requests an ONVIF device does not send.
TEST(OnvifDevice, AnswersDiskModeAndCDNWith203)
{
    ASSERT_NE(createSingleObject(), nullptr);
    CVudAdaice *pDevice = CVudAdaice::CreateDevice(kProtocolOnvif, 0);
    ASSERT_NE(pDevice, nullptr);
    s_pSingleObj->addDevice(pDevice);
    UINT32 udwMode = 7;
    EXPECT_FALSE(KORVAL_GetDiskMode(pDevice, &udwMode));
    EXPECT_EQ(s_pSingleObj->getLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(udwMode, 7u);
    CDNSrvInfo stSrv{};
    EXPECT_FALSE(KORVAL_GetCDNSrvInfo(pDevice, &stSrv));
    EXPECT_EQ(s_pSingleObj->getLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(KORVAL_FindCDNChlList(pDevice), nullptr);
    EXPECT_EQ(s_pSingleObj->getLastError(), KORVAL_E_NOT_SUPPORTED);
    CVudAdaice *pErased = s_pSingleObj->eraseDevice(pDevice);
    s_pSingleObj->releaseRef(pErased);
    destroySingleObject();
}

}  // namespace
