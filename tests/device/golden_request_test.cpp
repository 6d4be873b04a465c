// Golden requests: what each export sends, as data. A row names the call,
// the reply that lets it succeed, and the method, target and body that must
// reach the device (bodies compared in their key order).
#include <cctype>
#include <cstring>

#include "device/device_fixture.h"

namespace device_test {
namespace {

struct GoldenCase {
    const char *name;
    const char *method;
    const char *target;  // path and query as sent
    const char *body;    // JSON; "" for none
    const char *replyData;
    BOOL (*call)(LPVOID lpUserID);
};

template <typename Close>
BOOL found(LPVOID lpFind, Close close)
{
    if (lpFind == nullptr) {
        return FALSE;
    }
    close(lpFind);
    return TRUE;
}

const char kBasicInfoReply[] = R"({"Num":1,"Total":1,"Offset":0,"BasicInfos":[{"ID":4}],"DeviceList":[{"ID":4}]})";

// ---- exports of one call
const GoldenCase kInfoCases[] = {
    {"GetDeviceBaseInfo", "GET", "/OVRA/V1.0/System/DeviceInfo", "", R"({"ID":1})",
     [](LPVOID u) {
         DeviceBaseInfo st{};
         return KORVAL_GetDeviceBaseInfo(u, &st);
     }},
    {"GetDeviceRunInfo", "GET", "/OVRA/V1.0/System/RunInfo", "", R"({"Runtime":5})",
     [](LPVOID u) {
         DeviceRunInfo st{};
         return KORVAL_GetDeviceRunInfo(u, &st);
     }},
    {"GetChnDetailInfo", "GET", "/OVRA/V1.0/Channels/7/System/VideoDetailInfos", "", R"({"ID":7,"VMSCommon":{}})",
     [](LPVOID u) {
         VideoChnDetailInfo st{};
         st.udwID = 7;
         return KORVAL_GetChnDetailInfo(u, &st);
     }},
    {"GetDevChlBasicInfo", "GET", "/OVRA/V1.0/Channels/3/System/DeviceInfo", "", R"({"DeviceModel":"M"})",
     [](LPVOID u) {
         DevChlBasicInfo st{};
         return KORVAL_GetDevChlBasicInfo(u, 3, &st);
     }},
    {"GetChnType", "GET", "/OVRA/V1.0/Channels/4/System/GeneralChannelInfo", "", R"({"ChlType":2})",
     [](LPVOID u) {
         UINT32 udwType = 0;
         return KORVAL_GetChnType(u, 4, &udwType) && udwType == 2 ? TRUE : FALSE;
     }},
    {"GetDeviceInfo_V30", "GET", "/OVRA/V1.0/Devices/12/System/BasicInfos", "", R"({"ID":12})",
     [](LPVOID u) {
         DevBasicInfo st{};
         return KORVAL_GetDeviceInfo_V30(u, 12, &st);
     }},
    {"ZR_GetDeviceInfo", "GET", "/OVRA/V1.0/Devices/9/System/BasicInfos", "", R"({"ID":9,"IPAddress":{}})",
     [](LPVOID u) {
         DevBasicInfo st{};
         st.dwID = 9;
         return KORVAL_ZR_GetDeviceInfo(u, &st);
     }},
    {"ZR_DeleteDeviceInfo", "DELETE", "/OVRA/V1.0/Devices/9/System/BasicInfos", "", "{}",
     [](LPVOID u) { return KORVAL_ZR_DeleteDeviceInfo(u, 9); }},
    {"DiscoverDevice", "PUT", "/OVRA/V1.0/System/DiscoverDevice",
     R"({"BeginIP":"10.0.0.1","EndIP":"10.0.0.9","ServiceID":2,"AccessMode":1})", "{}",
     [](LPVOID u) {
         DiscoverCondInfo st{};
         std::strcpy(st.szBeginIP, "10.0.0.1");
         std::strcpy(st.szEndIP, "10.0.0.9");
         st.udwServiceID = 2;
         st.udwAccessMode = 1;
         return KORVAL_DiscoverDevice(u, &st);
     }},
    {"BatchDelDevice", "DELETE", "/OVRA/V1.0/Devices/System/BasicInfos?Type=1", R"({"Num":2,"Devices":[4,5]})",
     R"({"Num":0,"Result":[]})",
     [](LPVOID u) {
         UINT32 audwIDs[2] = {4, 5};
         DelDevInfo stDel{2, 1, audwIDs};
         DelResultEntry astResults[2] = {};
         DelResultInfo stResult{0, astResults};
         return KORVAL_BatchDelDevice(u, &stDel, &stResult);
     }},
    {"ModifyDeviceInfo, no password", "PUT", "/OVRA/V1.0/Devices/3/System/BasicInfos",
     R"({"AccessProtocol":1,"Name":"gate","Type":1,"SubType":0,"ServerID":0,"OrgID":2,"Description":"",)"
     R"("IsPTZNeeded":0,"CustomProtocolID":0,"ChannelMaxNum":4,"LoginName":"op",)"
     R"("IPAddress":{"Type":0,"IP":"10.1.1.5","Port":80},"OnvifInfo":{"TransportMode":1}})",
     "{}",
     [](LPVOID u) {
         ModifyDeviceInfo st{};
         st.udwID = 3;
         std::strcpy(st.szName, "gate");
         std::strcpy(st.szIPAddress, "10.1.1.5");
         st.dwPort = 80;
         std::strcpy(st.szLoginName, "op");
         st.udwAccessProtocol = 1;
         st.udwOrgID = 2;
         st.udwOnvifTransportMode = 1;
         st.udwType = 1;
         st.udwChannelMaxNum = 4;
         return KORVAL_ModifyDeviceInfo(u, &st);
     }},
};

// ---- list walks: the request of the Find
const GoldenCase kListCases[] = {
    {"FindDevList, all types", "GET", "/OVRA/V1.0/Devices/System/BasicInfos", "", kBasicInfoReply,
     [](LPVOID u) { return found(KORVAL_FindDevList(u, 255), KORVAL_FindCloseDevInfo); }},
    {"FindDevList, one type", "GET", "/OVRA/V1.0/Devices/System/BasicInfos?Type=3", "", kBasicInfoReply,
     [](LPVOID u) { return found(KORVAL_FindDevList(u, 3), KORVAL_FindCloseDevInfo); }},
    {"FindDevListByPage", "GET", "/OVRA/V1.0/Devices/System/BasicInfos?Type=1&Limit=10&Offset=20", "",
     kBasicInfoReply,
     [](LPVOID u) {
         DevPageQuery stPage{10, 20};
         ListQueryResult stResult{};
         return found(KORVAL_FindDevListByPage(u, 1, &stPage, &stResult), KORVAL_FindCloseDevInfo);
     }},
    {"FindDevInfoListByCondition, no condition", "POST",
     "/OVRA/V1.0/Devices/System/BasicInfos/QueryByCondition?Limit=5&Offset=0", R"({"Num":0,"Recursion":1})",
     kBasicInfoReply,
     [](LPVOID u) {
         DevQueryCond stCond{5, 0, 0, nullptr, 1};
         ListQueryResult stResult{};
         return found(KORVAL_FindDevInfoListByCondition(u, &stCond, &stResult), KORVAL_FindCloseDevInfo);
     }},
    {"FindDevInfoListByCondition, one condition", "POST",
     "/OVRA/V1.0/Devices/System/BasicInfos/QueryByCondition?Limit=8&Offset=16",
     R"({"Num":1,"QueryInfoList":[{"QryType":2,"QryCondition":0,"QryData":"cam"}],"Recursion":0})",
     kBasicInfoReply,
     [](LPVOID u) {
         QueryCondInfo stInfo{2, 0, "cam"};
         DevQueryCond stCond{8, 16, 1, &stInfo, 0};
         ListQueryResult stResult{};
         return found(KORVAL_FindDevInfoListByCondition(u, &stCond, &stResult), KORVAL_FindCloseDevInfo);
     }},
    {"FindDiscoverDeviceInfoList", "GET", "/OVRA/V1.0/System/DiscoverDevice?Type=1&ServiceID=7", "",
     R"({"Num":1,"DeviceInfos":[{"IP":"10.0.0.3"}]})",
     [](LPVOID u) {
         DiscoverFindCond stCond{1, 7};
         return found(KORVAL_FindDiscoverDeviceInfoList(u, &stCond), KORVAL_FindCloseDiscoverDeviceInfoList);
     }},
    {"FindDevChnDetailInfoList, conditions without an array", "POST",
     "/OVRA/V1.0/Channels/System/VideoDetailInfos/QueryByCondition?Limit=10&Offset=0",
     R"({"Num":1,"QueryInfoList":[{}],"Recursion":0})",
     R"({"Total":1,"Offset":0,"Num":1,"VideoDetailInfoList":[{"ID":3,"VMSCommon":{}}]})",
     [](LPVOID u) {
         ChnDetailFindCond stCond{10, 0, 1, nullptr, 0};
         ListQueryResult stResult{};
         return found(KORVAL_FindDevChnDetailInfoList(u, &stCond, &stResult), KORVAL_FindCloseDevChnDetailInfo);
     }},
    {"FindDevChlBasicInfoList", "GET", "/OVRA/V1.0/Channels/System/DeviceInfos", "",
     R"({"DeviceInfos":[{"ID":1}]})",
     [](LPVOID u) { return found(KORVAL_FindDevChlBasicInfoList(u), KORVAL_FindCloseDevChlBasicInfo); }},
};

class GoldenRequest : public DeviceTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenRequest, SendsItsRequest)
{
    const GoldenCase &c = GetParam();
    std::string strPath(c.target);
    strPath = strPath.substr(0, strPath.find('?'));
    m_server.route(c.method, strPath, devsim::Reply::envelope(0, c.replyData));
    ASSERT_EQ(KORVAL_GetLastError(), 0u);
    EXPECT_TRUE(c.call(user())) << "last error " << KORVAL_GetLastError();
    devsim::Request req = sent(strPath);
    EXPECT_TRUE(req.authenticated);
    EXPECT_EQ(req.method, c.method);
    EXPECT_EQ(req.target, c.target);
    if (c.body[0] == '\0') {
        EXPECT_EQ(req.body, "");
    } else {
        EXPECT_EQ(compactJson(req.body), compactJson(c.body));
    }
}

std::string caseName(const ::testing::TestParamInfo<GoldenCase> &info)
{
    std::string s;
    for (const char *p = info.param.name; *p != '\0'; ++p) {
        s += (std::isalnum(static_cast<unsigned char>(*p)) != 0) ? *p : '_';
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(Info, GoldenRequest, ::testing::ValuesIn(kInfoCases), caseName);
INSTANTIATE_TEST_SUITE_P(Lists, GoldenRequest, ::testing::ValuesIn(kListCases), caseName);

// Passwords of other devices go out encrypted with the device's key, with
// the key beside them.
TEST_F(GoldenRequest, BatchAddSendsThePasswordEncrypted)
{
    giveDeviceKey();
    m_server.route("POST", "/OVRA/V1.0/Devices/System/BasicInfos",
                   devsim::Reply::envelope(0, R"({"Num":1,"Result":[{"ID":31,"ResultCode":0,"ReqSeq":1}]})"));
    UINT32 audwIndexes[2] = {1, 2};
    PlayerInfo stPlayer{};
    stPlayer.udwPlayerID = 6;
    std::strcpy(stPlayer.szPlayerName, "hall");
    stPlayer.udwWidth = 1920;
    stPlayer.udwHeight = 1080;
    AddDevEntry stEntry{};
    stEntry.udwReqSeq = 1;
    std::strcpy(stEntry.szName, "cam");
    std::strcpy(stEntry.szIPAddress, "10.1.1.7");
    stEntry.dwPort = 80;
    std::strcpy(stEntry.szLoginName, "admin");
    std::strcpy(stEntry.szPassword, "s3cret");
    stEntry.udwAccessProtocol = 3;
    std::strcpy(stEntry.szGBID, "3402");
    stEntry.udwChannelIndexNum = 2;
    stEntry.pudwChannelIndexList = audwIndexes;
    stEntry.pstPlayerInfo = &stPlayer;
    AddDevInfo stAdd{1, 4, &stEntry};
    BatchResultEntry astResults[1] = {};
    AddResultInfo stResult{{}, 1, astResults};
    ASSERT_TRUE(KORVAL_BatchAddDevice(user(), &stAdd, &stResult)) << KORVAL_GetLastError();

    devsim::Request req = sent("/OVRA/V1.0/Devices/System/BasicInfos");
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.target, "/OVRA/V1.0/Devices/System/BasicInfos?Type=4");
    cJSON *pRoot = cJSON_Parse(req.body.c_str());
    ASSERT_NE(pRoot, nullptr);
    cJSON *pEntry = cJSON_GetArrayItem(cJSON_GetObjectItem(pRoot, "BasicInfos"), 0);
    ASSERT_NE(pEntry, nullptr);
    cJSON *pPin = cJSON_DetachItemFromObject(pEntry, "PIN");
    ASSERT_TRUE(cJSON_IsString(pPin));
    EXPECT_EQ(decryptPin(pPin->valuestring), "s3cret");
    EXPECT_EQ(req.body.find("s3cret"), std::string::npos);
    cJSON_Delete(pPin);
    cJSON *pKey = cJSON_DetachItemFromObject(pEntry, "RSAPublicKey");
    ASSERT_NE(pKey, nullptr);
    DevLoginInfo stLoginInfo;
    m_pDevice->getLoginInfo(stLoginInfo);
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(pKey, "RSAPublicKeyN")),
                 stLoginInfo.m_strRSAPublicKeyN.c_str());
    cJSON_Delete(pKey);
    char *pszRest = cJSON_PrintUnformatted(pRoot);
    EXPECT_EQ(std::string(pszRest),
              compactJson(R"({"Num":1,"BasicInfos":[{"ReqSeq":1,"AccessProtocol":3,"Name":"cam","Type":0,)"
                            R"("SubType":0,"ServerID":0,"OrgID":0,"Description":"","IsPTZNeeded":0,"DeviceCode":"",)"
                            R"("CustomProtocolID":0,"ChannelMaxNum":0,"ChannelIndexNum":2,"ChannelIndexList":[1,2],)"
                            R"("PlayerInfo":{"PlayerID":6,"Vendor":0,"Model":0,"PlayerName":"hall",)"
                            R"("PlayerManagementServerName":"","PlayerManagementServerIP":"",)"
                            R"("Resolution":{"Width":1920,"Height":1080}},"LoginName":"admin",)"
                            R"("IPAddress":{"Type":0,"IP":"10.1.1.7","Port":80},"GBInfo":{"GBID":"3402","TransportMode":0},)"
                            R"("SN":"","IMEI":""}]})"));
    cJSON_free(pszRest);
    cJSON_Delete(pRoot);
    EXPECT_EQ(stResult.udwNum, 1u);
    EXPECT_EQ(astResults[0].udwID, 31u);
}

// A device whose key changed answers 60068: the key is fetched again and the
// request sent once more with it.
TEST_F(GoldenRequest, ModifyRetriesOnceWithAFreshKey)
{
    giveDeviceKey();
    m_server.route("PUT", "/OVRA/V1.0/Devices/3/System/BasicInfos", devsim::Reply::envelope(60068));
    m_server.route("PUT", "/OVRA/V1.0/Devices/3/System/BasicInfos", devsim::Reply::envelope(0));
    m_server.route("GET", "/OVRA/V1.1/System/Security/RSA",
                   devsim::Reply::envelope(0, R"({"RSAPublicKeyE":"10001","RSAPublicKeyN":"C0FFEE"})"));
    ModifyDeviceInfo st{};
    st.udwID = 3;
    std::strcpy(st.szPassword, "pw");
    ASSERT_TRUE(KORVAL_ModifyDeviceInfo(user(), &st)) << KORVAL_GetLastError();
    uint32_t udwPuts = 0;
    std::string strLastBody;
    for (const devsim::Request &r : m_server.requests()) {
        if (r.method == "PUT" && r.authenticated) {
            ++udwPuts;
            strLastBody = r.body;
        }
    }
    EXPECT_EQ(udwPuts, 2u);
    cJSON *pRoot = cJSON_Parse(strLastBody.c_str());
    ASSERT_NE(pRoot, nullptr);
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(cJSON_GetObjectItem(pRoot, "RSAPublicKey"), "RSAPublicKeyN")),
                 "C0FFEE");
    cJSON_Delete(pRoot);
}

}  // namespace
}  // namespace device_test
