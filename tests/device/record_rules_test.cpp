// How replies fill the caller's records: conversions, texts cut inside
// their fields, and counts from the device that never pass the caller's
// arrays.
#include <cstring>
#include <string>

#include "device/device_fixture.h"
#include "src/device/ovra/NetOVRA.h"

namespace device_test {
namespace {

class RecordRules : public DeviceTest {
protected:
    void reply(const char *pszMethod, const char *pszPath, const std::string &strData, int iStatus = 0)
    {
        m_server.route(pszMethod, pszPath, devsim::Reply::envelope(iStatus, strData));
    }
};

struct DeviceTypeCase {
    const char *data;
    UINT32 expected;
    UINT32 expectedSession;  // the session's device type afterwards
};

class DeviceTypeMapping : public RecordRules, public ::testing::WithParamInterface<DeviceTypeCase> {};

TEST_P(DeviceTypeMapping, ConvertsTheDeviceType)
{
    reply("GET", "/OVRA/V1.0/System/DeviceInfo", GetParam().data);
    DeviceBaseInfo st{};
    st.udwDevType = 77;
    ASSERT_TRUE(KORVAL_GetDeviceBaseInfo(user(), &st));
    EXPECT_EQ(st.udwDevType, GetParam().expected);
    // The session's login record takes the type too.
    DevLoginInfo stLoginInfo;
    m_pDevice->getLoginInfo(stLoginInfo);
    EXPECT_EQ(stLoginInfo.m_udwDevType, GetParam().expectedSession);
}

INSTANTIATE_TEST_SUITE_P(Types, DeviceTypeMapping,
                         ::testing::Values(DeviceTypeCase{R"({"DeviceType":0})", 1, 1},
                                           DeviceTypeCase{R"({"DeviceType":1})", 101, 101},
                                           DeviceTypeCase{R"({"DeviceType":3})", 501, 501},
                                           DeviceTypeCase{R"({"DeviceType":4})", 103, 103},
                                           DeviceTypeCase{R"({"DeviceType":2})", 2, 2},
                                           // Without a type the caller's value stays, and the session keeps its own.
                                           DeviceTypeCase{R"({"ID":5})", 77, 0}));

TEST_F(RecordRules, DeviceInfoOfARegisteredSessionAlwaysSucceeds)
{
    DevLoginInfo stLoginInfo;
    m_pDevice->getLoginInfo(stLoginInfo);
    stLoginInfo.m_udwDevType = 101;
    m_pDevice->setLoginInfo(stLoginInfo);
    DeviceInfo st{};
    st.udwChnNum = 77;
    EXPECT_TRUE(KORVAL_GetDeviceInfo(user(), &st));
    EXPECT_EQ(st.udwDevType, 101u);
    // An Ovra session keeps no channel lists: no count, and never a result code in its place.
    EXPECT_EQ(st.udwChnNum, 0u);
}

TEST_F(RecordRules, DeviceBaseInfoFieldsAndProtocolName)
{
    std::string strLong(300, 'n');
    // "KorvalProto" in Base64.
    reply("GET", "/OVRA/V1.0/System/DeviceInfo",
          R"({"ID":"12","DeviceCode":3,"SerialNumber":"SN-)" + std::string(40, '9') +
              R"(","DeviceName":")" + strLong +
              R"(","HardewareID":"HW1","UbootVersion":"U2","ProtoName":"S29ydmFsUHJvdG8=",)"
              R"("BuildDate":{"Year":2026,"Month":12,"Day":27,"Hour":9,"Minute":30}})");
    DeviceBaseInfo st{};
    std::strcpy(st.szDeviceModel, "kept");
    ASSERT_TRUE(KORVAL_GetDeviceBaseInfo(user(), &st));
    EXPECT_EQ(st.udwDevID, 12u);  // a decimal text reads as its number
    EXPECT_EQ(st.udwDevCode, 3u);
    EXPECT_EQ(std::strlen(st.szSerialNumber), sizeof(st.szSerialNumber) - 1);
    EXPECT_EQ(std::string(st.szDeviceName), std::string(sizeof(st.szDeviceName) - 1, 'n'));
    EXPECT_STREQ(st.szDeviceModel, "kept");
    EXPECT_STREQ(st.szHardwareID, "HW1");
    EXPECT_STREQ(st.szUbootVersion, "U2");
    EXPECT_STREQ(st.szProtoName, "KorvalProto");
    EXPECT_EQ(st.udwBuildYear, 2026u);
    EXPECT_EQ(st.udwBuildMinute, 30u);
}

TEST_F(RecordRules, ProtocolNameLongerThanItsFieldIsCutAndTerminated)
{
    std::string strPlain(600, 'p');
    char szCoded[1024] = {};
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(strPlain.data()),
                              static_cast<uint32_t>(strPlain.size()), szCoded);
    reply("GET", "/OVRA/V1.0/System/DeviceInfo", std::string(R"({"ProtoName":")") + szCoded + "\"}");
    DeviceBaseInfo st{};
    std::memset(st.szProtoName, 'x', sizeof(st.szProtoName));
    ASSERT_TRUE(KORVAL_GetDeviceBaseInfo(user(), &st));
    EXPECT_EQ(std::string(st.szProtoName), std::string(sizeof(st.szProtoName) - 1, 'p'));
}

// More entries from the device than the caller's array holds.
struct ClientVersionCase {
    const char *name;
    const char *versions;
    UINT32 capacity;
    bool array;
    UINT32 expectedCount;
};

class ClientVersions : public RecordRules, public ::testing::WithParamInterface<ClientVersionCase> {};

TEST_P(ClientVersions, CountsNeverPassTheCallersArray)
{
    const ClientVersionCase &c = GetParam();
    reply("GET", "/OVRA/V1.0/System/DeviceInfo", std::string(R"({"ClientVersionsInfo":)") + c.versions + "}");
    ClientVersionInfo astVersions[3] = {};
    astVersions[2].udwType = 99;  // beyond the capacity: never written
    DeviceBaseInfo st{};
    st.udwClientVersionNum = c.capacity;
    st.pstClientVersionList = c.array ? astVersions : nullptr;
    ASSERT_TRUE(KORVAL_GetDeviceBaseInfo(user(), &st));
    EXPECT_EQ(st.udwClientVersionNum, c.expectedCount);
    if (c.array && c.expectedCount > 0) {
        EXPECT_EQ(astVersions[0].udwType, 10u);
        EXPECT_STREQ(astVersions[0].szVersion, "v10");
    }
    EXPECT_EQ(astVersions[2].udwType, 99u);
}

const char kFiveVersions[] =
    R"({"Num":5,"ClientVersionList":[{"Type":10,"Version":"v10"},{"Type":11,"Version":"v11"},)"
    R"({"Type":12,"Version":"v12"},{"Type":13,"Version":"v13"},{"Type":14,"Version":"v14"}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientVersions,
    ::testing::Values(ClientVersionCase{"five_into_two", kFiveVersions, 2, true, 2},
                      ClientVersionCase{"no_array", kFiveVersions, 2, false, 2},
                      ClientVersionCase{"count_above_list", R"({"Num":4,"ClientVersionList":[{"Type":10,"Version":"v10"}]})",
                                        2, true, 1},
                      ClientVersionCase{"no_list", R"({"Num":4})", 2, true, 0}),
    [](const ::testing::TestParamInfo<ClientVersionCase> &i) { return std::string(i.param.name); });

TEST_F(RecordRules, RunInfoTakesAtMostEightInterfaces)
{
    std::string strList;
    for (int i = 0; i < 10; ++i) {
        strList += std::string(i == 0 ? "" : ",") + R"({"Name":"eth)" + std::to_string(i) + R"(","InboundRate":)" +
                   std::to_string(i) + "}";
    }
    reply("GET", "/OVRA/V1.0/System/RunInfo", R"({"Runtime":9,"CPUUsage":40,"NetInterfaceNum":12,"NetInterfaceInfoList":[)" +
                                                  strList + "]}");
    DeviceRunInfo st{};
    ASSERT_TRUE(KORVAL_GetDeviceRunInfo(user(), &st));
    EXPECT_EQ(st.udwRuntime, 9u);
    EXPECT_EQ(st.udwNetInterfaceNum, 8u);
    EXPECT_STREQ(st.astNetInterface[7].szName, "eth7");
    EXPECT_EQ(st.astNetInterface[7].udwInboundRate, 7u);

    m_server.clearRoutes();
    reply("GET", "/OVRA/V1.0/System/RunInfo", R"({"NetInterfaceNum":0,"NetInterfaceInfoList":[{"Name":"x"}]})");
    DeviceRunInfo stKept{};
    stKept.udwNetInterfaceNum = 3;
    ASSERT_TRUE(KORVAL_GetDeviceRunInfo(user(), &stKept));
    EXPECT_EQ(stKept.udwNetInterfaceNum, 3u);
    EXPECT_STREQ(stKept.astNetInterface[0].szName, "");
}

TEST_F(RecordRules, ChannelDetailStreamsStayWithinTheCallersArray)
{
    reply("GET", "/OVRA/V1.0/Channels/2/System/VideoDetailInfos",
          R"({"ID":2,"Name":"door","StreamNum":3,"StreamInfoList":[{"StreamIndex":0,"EncodeFormat":1},)"
          R"({"StreamIndex":1,"EncodeFormat":2},{"StreamIndex":2,"EncodeFormat":3}],)"
          R"("VMSCommon":{"DevID":8,"DevName":"nvr","Permission":7}})");
    StreamInfo astStreams[3] = {};
    astStreams[2].udwStreamIndex = 55;
    VideoChnDetailInfo st{};
    st.udwID = 2;
    st.udwStreamNum = 2;  // the caller's array holds two
    st.pstStreamInfoList = astStreams;
    ASSERT_TRUE(KORVAL_GetChnDetailInfo(user(), &st));
    EXPECT_EQ(st.udwStreamNum, 3u);
    EXPECT_EQ(astStreams[1].udwEncodeFormat, 2u);
    EXPECT_EQ(astStreams[2].udwStreamIndex, 55u);
    EXPECT_EQ(st.udwDevID, 8u);
    EXPECT_STREQ(st.szDevName, "nvr");

    m_server.clearRoutes();
    reply("GET", "/OVRA/V1.0/Channels/2/System/VideoDetailInfos", R"({"ID":2,"Name":"door"})");
    VideoChnDetailInfo stNoVMS{};
    stNoVMS.udwID = 2;
    EXPECT_FALSE(KORVAL_GetChnDetailInfo(user(), &stNoVMS));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_JSON_NODE);
    EXPECT_STREQ(stNoVMS.szName, "door");  // what came before stays written
}

TEST_F(RecordRules, ChannelDeviceTextsAreCutTo63)
{
    reply("GET", "/OVRA/V1.0/Channels/1/System/DeviceInfo",
          R"({"DeviceModel":")" + std::string(100, 'm') + R"(","SerialNumber":"S1"})");
    DevChlBasicInfo st{};
    st.udwID = 9;
    ASSERT_TRUE(KORVAL_GetDevChlBasicInfo(user(), 1, &st));
    EXPECT_EQ(st.udwID, 0u);
    EXPECT_EQ(std::string(st.szDeviceModel), std::string(63, 'm'));
    EXPECT_STREQ(st.szSerialNumber, "S1");
}

struct ZRIndexCase {
    const char *name;
    const char *indexes;
    UINT32 capacity;
    bool array;
    BOOL ok;
    UINT32 expectedCount;
};

class ZRChannelIndexes : public RecordRules, public ::testing::WithParamInterface<ZRIndexCase> {};

TEST_P(ZRChannelIndexes, CapacityRules)
{
    const ZRIndexCase &c = GetParam();
    reply("GET", "/OVRA/V1.0/Devices/5/System/BasicInfos",
          std::string(R"({"ID":5,"IPAddress":{"Type":1,"IP":"10.0.0.5","Port":81},)") + c.indexes + "}");
    UINT32 audwIndexes[8] = {};
    audwIndexes[4] = 0xABCD;
    DevBasicInfo st{};
    st.dwID = 5;
    st.udwChannelIndexNum = c.capacity;
    st.pudwChannelIndexList = c.array ? audwIndexes : nullptr;
    EXPECT_EQ(KORVAL_ZR_GetDeviceInfo(user(), &st), c.ok);
    if (!c.ok) {
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    }
    EXPECT_EQ(st.udwChannelIndexNum, c.expectedCount);
    EXPECT_EQ(st.dwPort, 81);
    EXPECT_EQ(audwIndexes[4], 0xABCDu);  // beyond the capacity of 4
}

const char kSixIndexes[] = R"("ChannelIndexNum":6,"ChannelIndexList":[1,2,3,4,5,6])";

INSTANTIATE_TEST_SUITE_P(
    Cases, ZRChannelIndexes,
    ::testing::Values(ZRIndexCase{"six_into_four", kSixIndexes, 4, true, TRUE, 4},
                      ZRIndexCase{"no_capacity", kSixIndexes, 0, true, FALSE, 6},
                      ZRIndexCase{"no_array", kSixIndexes, 4, false, FALSE, 6},
                      ZRIndexCase{"none", R"("ChannelIndexNum":0)", 4, true, TRUE, 0},
                      ZRIndexCase{"list_shorter", R"("ChannelIndexNum":6,"ChannelIndexList":[1,2])", 4, true, TRUE, 2}),
    [](const ::testing::TestParamInfo<ZRIndexCase> &i) { return std::string(i.param.name); });

TEST_F(RecordRules, BatchResultsNeverPassTheCallersArray)
{
    reply("DELETE", "/OVRA/V1.0/Devices/System/BasicInfos",
          R"({"Num":4,"Result":[{"ID":1,"ResultCode":0},{"ID":2,"ResultCode":5},{"ID":3},{"ID":4}]})");
    UINT32 audwIDs[2] = {1, 2};
    DelDevInfo stDel{2, 1, audwIDs};
    DelResultEntry astResults[3] = {};
    astResults[2].dwID = -7;
    DelResultInfo stResult{0, astResults};
    ASSERT_TRUE(KORVAL_BatchDelDevice(user(), &stDel, &stResult));
    EXPECT_EQ(stResult.udwNum, 2u);
    EXPECT_EQ(astResults[1].dwResultCode, 5);
    EXPECT_EQ(astResults[2].dwID, -7);

    AddDevEntry stEntry{};
    AddDevInfo stAdd{1, 1, &stEntry};
    BatchResultEntry stAddResult{};
    AddResultInfo stNoRoom{{}, 0, &stAddResult};
    m_server.clearRequests();
    EXPECT_FALSE(KORVAL_BatchAddDevice(user(), &stAdd, &stNoRoom));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(m_server.requests().empty());  // refused before sending
}

TEST_F(RecordRules, DetailWithTheLibrarysKeyDecryptsThePassword)
{
    // The library's own key pair, as the login makes it.
    {
        RWLockWriteGuard guard(s_pSingleObj->m_lockRSAKey);
        ASSERT_EQ(CCommonFunc::RSAGenKey(&s_pSingleObj->m_stSDKRSAKey), 0);
        size_t udwE = sizeof(s_pSingleObj->m_szRSAPublicKeyE);
        size_t udwN = sizeof(s_pSingleObj->m_szRSAPublicKeyN);
        ASSERT_EQ(kv_rsa_write_hex(&s_pSingleObj->m_stSDKRSAKey, KV_RSA_E, s_pSingleObj->m_szRSAPublicKeyE, &udwE), 0);
        ASSERT_EQ(kv_rsa_write_hex(&s_pSingleObj->m_stSDKRSAKey, KV_RSA_N, s_pSingleObj->m_szRSAPublicKeyN, &udwN), 0);
    }
    char szCipher[kRsaBase64Length + 1] = {};
    ASSERT_EQ(CCommonFunc::RSAEncode(1, s_pSingleObj->m_szRSAPublicKeyE, s_pSingleObj->m_szRSAPublicKeyN, "camPw",
                                     szCipher),
              0u);
    reply("POST", "/OVRA/V1.0/Devices/6/System/BasicInfos",
          std::string(R"({"ID":6,"IPAddress":{"IP":"10.0.0.6","Port":80},"LoginName":"admin","PIN":")") + szCipher +
              "\"}");
    reply("GET", "/OVRA/V1.0/Devices/6/System/BasicInfos", R"({"ID":6,"PIN":"not for the plain read"})");
    DevBasicInfo st{};
    ASSERT_EQ(m_pDevice->getDevDetailInfo(6, &st), 0u);  // the plain read sends no key
    EXPECT_STREQ(st.szPassword, "");
    auto *pOvra = dynamic_cast<CNetOVRA *>(m_pDevice);
    ASSERT_NE(pOvra, nullptr);
    ASSERT_EQ(pOvra->manager().ovraAreaSystem().getDevDetailInfo(6, &st, 1), 0u);
    EXPECT_STREQ(st.szPassword, "camPw");
    devsim::Request req = sent("/OVRA/V1.0/Devices/6/System/BasicInfos");
    EXPECT_EQ(req.method, "POST");
    cJSON *pBody = cJSON_Parse(req.body.c_str());
    ASSERT_NE(pBody, nullptr);
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(pBody, "RSAPublicKeyN")), s_pSingleObj->m_szRSAPublicKeyN);
    cJSON_Delete(pBody);
}

}  // namespace
}  // namespace device_test
