// Organisations, video channels and audio files kept by the simulated device,
// driven through the exports end to end; pictures and diagnosis files the
// device serves, fetched from its own host only.
#include <cjson/cJSON.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "device/devexports_fixture.h"

using namespace ns_Velkit;
using namespace devexports_test;

namespace {

std::string allBytes(size_t udwSize)
{
    std::string out(udwSize, '\0');
    for (size_t i = 0; i < udwSize; ++i) {
        out[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return out;
}

std::string base64(const std::string &bytes)
{
    std::vector<char> out(bytes.size() * 2 + 8);
    CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              out.data());
    return out.data();
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The keys of a JSON object in their order.
std::string keysOf(const std::string &body)
{
    std::string out;
    cJSON *root = cJSON_Parse(body.c_str());
    for (const cJSON *p = root != nullptr ? root->child : nullptr; p != nullptr; p = p->next) {
        out += (out.empty() ? "" : ",") + std::string(p->string);
    }
    cJSON_Delete(root);
    return out;
}

OrgInfo org(uint32_t udwParent, uint32_t udwType, const char *pszName)
{
    OrgInfo st{};
    st.udwParentID = udwParent;
    st.udwType = udwType;
    std::snprintf(st.szName, sizeof(st.szName), "%s", pszName);
    std::snprintf(st.szDescription, sizeof(st.szDescription), "%s site", pszName);
    return st;
}

// The names a walk hands out, then the code that ended it.
template <typename Next, typename Rec>
std::string walk(void *lpFind, Next next, Rec &rec)
{
    std::string out;
    while (next(lpFind, &rec)) {
        out += std::string(rec.szName) + ";";
    }
    return out + std::to_string(lastError());
}

class Organisations : public DevExports {
protected:
    void SetUp() override
    {
        DevExports::SetUp();
        deviceRoutes();
    }
    uint32_t add(const OrgInfo &st)
    {
        UINT32 udwID = 0;
        EXPECT_TRUE(KORVAL_AddOrgInfo(lpUserID, &st, &udwID)) << lastError();
        return udwID;
    }
};

TEST_F(Organisations, TreeListedReadChangedAndDeleted)
{
    const uint32_t udwHQ = add(org(0, 1, "HQ"));
    const uint32_t udwFloor = add(org(udwHQ, 2, "Floor 1"));
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Org", &req));
    EXPECT_EQ(korval_test::compactJson(req.body),
              R"({"ID":0,"PID":10,"Name":"Floor 1","Desc":"Floor 1 site","Type":2})");
    const uint32_t udwRoom = add(org(udwFloor, 2, "Room A"));
    const uint32_t udwBranch = add(org(0, 1, "Branch"));
    EXPECT_EQ(udwHQ, 10u);
    EXPECT_EQ(udwBranch, 13u);

    OrgInfo stOut{};
    OrgFindCond stBelow{0, udwHQ, 0};
    void *lpFind = KORVAL_FindOrgInfoList(lpUserID, &stBelow);
    ASSERT_NE(lpFind, nullptr) << lastError();
    EXPECT_EQ(walk(lpFind, KORVAL_FindNextOrgInfo, stOut), "Floor 1;Room A;205");
    EXPECT_TRUE(KORVAL_FindCloseOrgInfo(lpFind));
    OrgFindCond stByType{1, 0, 1};
    lpFind = KORVAL_FindOrgInfoList(lpUserID, &stByType);
    ASSERT_NE(lpFind, nullptr) << lastError();
    EXPECT_EQ(walk(lpFind, KORVAL_FindNextOrgInfo, stOut), "HQ;Branch;205");
    EXPECT_TRUE(KORVAL_FindCloseOrgInfo(lpFind));

    // A mode the device does not know is refused before anything is sent.
    server.clearRequests();
    OrgFindCond stOther{1, 0, 2};
    EXPECT_EQ(KORVAL_FindOrgInfoList(lpUserID, &stOther), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(server.requests().empty());

    OrgInfo stFloor{};
    stFloor.udwID = udwFloor;
    ASSERT_TRUE(KORVAL_GetOrgInfo(lpUserID, &stFloor)) << lastError();
    EXPECT_STREQ(stFloor.szName, "Floor 1");
    EXPECT_EQ(stFloor.udwParentID, udwHQ);
    EXPECT_STREQ(stFloor.szUserName, "admin");
    std::snprintf(stFloor.szName, sizeof(stFloor.szName), "Floor One");
    ASSERT_TRUE(KORVAL_ModifyOrgInfo(lpUserID, &stFloor)) << lastError();
    OrgInfo stAgain{};
    stAgain.udwID = udwFloor;
    ASSERT_TRUE(KORVAL_GetOrgInfo(lpUserID, &stAgain));
    EXPECT_STREQ(stAgain.szName, "Floor One");

    OrgQueryCond stCond{2, 1, 0, nullptr, 1};
    OrgQueryResult stPage{};
    lpFind = KORVAL_FindOrgListByCondition(lpUserID, &stCond, &stPage);
    ASSERT_NE(lpFind, nullptr) << lastError();
    EXPECT_EQ(stPage.udwTotal, 4u);
    EXPECT_EQ(stPage.udwOffset, 1u);
    EXPECT_EQ(stPage.udwNum, 2u);
    EXPECT_EQ(walk(lpFind, KORVAL_FindNextOrgInfoByCondition, stOut), "Floor One;Room A;205");
    EXPECT_TRUE(KORVAL_FindCloseOrgListByCondition(lpFind));

    OrgDelResult astResults[2] = {};
    UINT32 audwIDs[] = {udwRoom, 99};
    OrgDelInfo stDel{2, audwIDs, 0};
    OrgDelResultInfo stDelResult{7, 2, astResults};
    ASSERT_TRUE(KORVAL_BatchDeleteOrgInfo(lpUserID, &stDel, &stDelResult)) << lastError();
    EXPECT_EQ(stDelResult.udwStatus, 0u);
    EXPECT_EQ(stDelResult.udwNum, 2u);
    EXPECT_EQ(astResults[0].udwID, udwRoom);
    EXPECT_EQ(astResults[0].udwResult, 0u);
    EXPECT_EQ(astResults[1].udwID, 99u);
    EXPECT_EQ(astResults[1].udwResult, static_cast<UINT32>(devsim::OvraVms::kNoSuchOrg));
    EXPECT_EQ(device->organisations().size(), 3u);
}

TEST_F(Organisations, ChannelsFiledUnderAnOrganisation)
{
    const uint32_t udwOrg = add(org(0, 1, "HQ"));
    UINT32 audwSet[] = {3, 4, 5};
    OrgChnShortInfo stSet{udwOrg, 3, audwSet};
    ASSERT_TRUE(KORVAL_ModifyOrgChnInfo(lpUserID, &stSet)) << lastError();

    // Too small an array: nothing written, the count needed comes back.
    UINT32 audwOut[8] = {};
    OrgChnShortInfo stSmall{0, 2, audwOut};
    EXPECT_FALSE(KORVAL_GetOrgChnInfo(lpUserID, udwOrg, &stSmall));
    EXPECT_EQ(lastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(stSmall.udwNum, 3u);
    EXPECT_EQ(audwOut[0], 0u);
    OrgChnShortInfo stRoom{0, 8, audwOut};
    ASSERT_TRUE(KORVAL_GetOrgChnInfo(lpUserID, udwOrg, &stRoom)) << lastError();
    EXPECT_EQ(stRoom.udwOrgID, udwOrg);
    EXPECT_EQ(stRoom.udwNum, 3u);
    EXPECT_EQ(audwOut[2], 5u);

    void *lpFind = KORVAL_FindOrgChnList(lpUserID, udwOrg, 0);
    ASSERT_NE(lpFind, nullptr) << lastError();
    OrgChnInfo stChn{};
    std::string strSeen;
    while (KORVAL_FindNextOrgChn(lpFind, &stChn)) {
        strSeen += std::to_string(stChn.udwChannelID) + ":" + stChn.szChannelName + ";";
    }
    EXPECT_EQ(strSeen, "3:Channel 3;4:Channel 4;5:Channel 5;");
    EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseOrgChn(lpFind));
}

// Replies the device might send, each read as the family reads it.
TEST_F(DevExports, OrganisationRepliesOfEveryShape)
{
    // Every entry, whatever "Num" says; each starts cleared, so a key one
    // entry lacks is not the one before it.
    reply(R"({"Num":1,"Orgs":[{"ID":1,"Name":"A","Desc":"d"},{"ID":2},{"ID":3,"Name":"C"}]})");
    OrgFindCond stCond{0, 0, 0};
    void *lpFind = KORVAL_FindOrgInfoList(lpUserID, &stCond);
    ASSERT_NE(lpFind, nullptr);
    OrgInfo stOut{};
    EXPECT_EQ(walk(lpFind, KORVAL_FindNextOrgInfo, stOut), "A;;C;205");
    EXPECT_TRUE(KORVAL_FindCloseOrgInfo(lpFind));

    reply(R"({"Num":0,"Orgs":[]})");
    EXPECT_EQ(KORVAL_FindOrgInfoList(lpUserID, &stCond), nullptr);
    EXPECT_EQ(lastError(), 205u);

    // An empty page by condition is a walk with nothing in it.
    reply(R"({"Total":0,"Offset":0,"Num":0})");
    OrgQueryItem stItem{1, 2, "x"};
    OrgQueryCond stQuery{20, 0, 1, &stItem, 0};
    OrgQueryResult stPage{9, 9, 9};
    lpFind = KORVAL_FindOrgListByCondition(lpUserID, &stQuery, &stPage);
    ASSERT_NE(lpFind, nullptr) << lastError();
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/System/Org/QueryByCondition?Limit=20&Offset=0 )"
                      R"({"Num":1,"QueryInfoList":[{"QryType":1,"QryCondition":2,"QryData":"x"}],"Recursion":0})");
    EXPECT_EQ(stPage.udwNum, 0u);
    EXPECT_FALSE(KORVAL_FindNextOrgInfoByCondition(lpFind, &stOut));
    EXPECT_EQ(lastError(), 205u);
    EXPECT_TRUE(KORVAL_FindCloseOrgListByCondition(lpFind));

    // No new ID named: the caller's word stays.
    reply("{}");
    OrgInfo stNew = org(0, 1, "N");
    UINT32 udwID = 77;
    EXPECT_TRUE(KORVAL_AddOrgInfo(lpUserID, &stNew, &udwID));
    EXPECT_EQ(udwID, 77u);

    // Results beyond the caller's room or the IDs sent are never written.
    reply(R"({"Status":1,"Num":3,"Result":[{"ID":5,"ResultCode":0},{"ID":6,"ResultCode":7},{"ID":8,"ResultCode":0}]})");
    OrgDelResult astResults[2] = {};
    UINT32 audwIDs[] = {5, 6, 8};
    OrgDelInfo stDel{3, audwIDs, 1};
    OrgDelResultInfo stResult{0, 2, astResults};
    ASSERT_TRUE(KORVAL_BatchDeleteOrgInfo(lpUserID, &stDel, &stResult));
    EXPECT_EQ(sent(), R"(DELETE /OVRA/V1.0/System/Org {"Num":3,"IDs":[5,6,8],"Type":1})");
    EXPECT_EQ(stResult.udwStatus, 1u);
    EXPECT_EQ(stResult.udwNum, 2u);
    EXPECT_EQ(astResults[1].udwResult, 7u);
    reply(R"({"Num":0})");
    EXPECT_FALSE(KORVAL_BatchDeleteOrgInfo(lpUserID, &stDel, &stResult));
    EXPECT_EQ(lastError(), KORVAL_E_JSON_NODE);

    reply(R"({"OrgID":4,"Num":0})");
    UINT32 audwOut[2] = {};
    OrgChnShortInfo stChn{0, 2, audwOut};
    EXPECT_FALSE(KORVAL_GetOrgChnInfo(lpUserID, 4, &stChn));
    EXPECT_EQ(lastError(), 205u);
}

// ---------------------------------------------------------------- video channels

ChannelsBasicInfo source(const char *pszAddress, const char *pszPassword)
{
    ChannelsBasicInfo st{};
    st.udwAddType = 1;
    std::snprintf(st.szAddress, sizeof(st.szAddress), "%s", pszAddress);
    st.udwPort = 80;
    std::snprintf(st.szLoginName, sizeof(st.szLoginName), "cam");
    std::snprintf(st.szPassword, sizeof(st.szPassword), "%s", pszPassword);
    st.udwAccessProtocol = 1;
    st.uwRemoteIndexNum = 2;
    st.audwRemoteIndexList[0] = 1;
    st.audwRemoteIndexList[1] = 2;
    std::snprintf(st.szGBUniCode, sizeof(st.szGBUniCode), "340200");
    st.udwIsPTZNeeded = 1;
    return st;
}

TEST_F(DevExports, VideoChannelsAddedReadChangedAndDeleted)
{
    deviceRoutes();
    const ChannelsBasicInfo stAdd = source("192.168.1.64", "cam-Secret1");
    ChannelsInfos stIDs{};
    ASSERT_TRUE(KORVAL_AddVideoChannel(lpUserID, &stAdd, &stIDs)) << lastError();
    ASSERT_EQ(stIDs.udwNum, 2u);
    EXPECT_EQ(stIDs.audwChannelIDs[0], 1u);
    EXPECT_EQ(stIDs.audwChannelIDs[1], 2u);
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/Channels/System/BasicInfos", &req));
    EXPECT_EQ(keysOf(req.body), "AddType,AddressType,Address,DDNSAddress,Port,LoginName,PIN,RSAPublicKey,"
                                "AccessProtocol,Num,RemoteIndexList,GBInfo,IsPTZNeeded");
    EXPECT_EQ(req.body.find("cam-Secret1"), std::string::npos) << "the password travels encrypted";
    std::vector<devsim::OvraVideoChannel> channels = device->videoChannels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].password, "cam-Secret1");

    ChannelsBasicInfo stRead{};
    ASSERT_TRUE(KORVAL_GetVideoChannel(lpUserID, 2, &stRead)) << lastError();
    EXPECT_STREQ(stRead.szAddress, "192.168.1.64");
    EXPECT_EQ(stRead.udwRemoteIndex, 2u);
    EXPECT_STREQ(stRead.szGBUniCode, "340200");
    EXPECT_STREQ(stRead.szPassword, "******");

    ChannelsBasicInfo stChange = source("192.168.1.65", "new-Secret2");
    stChange.udwLongHaulEnabled = 5;
    ASSERT_TRUE(KORVAL_ModifyVideoChannel(lpUserID, 2, &stChange)) << lastError();
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/Channels/2/System/BasicInfo", &req));
    EXPECT_EQ(keysOf(req.body), "AddressType,Address,DDNSAddress,Port,LoginName,PIN,RSAPublicKey,AccessProtocol,"
                                "AddType,RemoteIndex,IsPTZNeeded,GBInfo,LongHaulEnabled");
    EXPECT_NE(req.body.find("\"LongHaulEnabled\":\ttrue"), std::string::npos) << req.body;
    channels = device->videoChannels();
    EXPECT_EQ(channels[1].password, "new-Secret2");
    ASSERT_TRUE(KORVAL_GetVideoChannel(lpUserID, 2, &stRead));
    EXPECT_STREQ(stRead.szAddress, "192.168.1.65");

    ChannelsInfos stDel{};
    stDel.udwNum = 2;
    stDel.audwChannelIDs[0] = 1;
    stDel.audwChannelIDs[1] = 2;
    ASSERT_TRUE(KORVAL_DeleteVideoChannel(lpUserID, &stDel)) << lastError();
    EXPECT_TRUE(device->videoChannels().empty());
    EXPECT_FALSE(KORVAL_GetVideoChannel(lpUserID, 1, &stRead));
    EXPECT_EQ(lastError(), static_cast<uint32_t>(devsim::OvraVms::kNoSuchChannel));
}

// A device whose key changed answers 60068: the key is fetched once and the
// channel is sent once more, encrypted for the new key.
// The requests sent since the last look, "METHOD path;" each.
std::string pathsSent(devsim::Server &server)
{
    std::string out;
    for (const devsim::Request &r : server.requests()) {
        if (r.authenticated) {
            out += r.method + " " + r.path + ";";
        }
    }
    server.clearRequests();
    return out;
}

TEST_F(DevExports, VideoChannelAfterAKeyChange)
{
    deviceRoutes();
    const ChannelsBasicInfo stAdd = source("10.0.0.8", "after-Rotation3");
    ChannelsInfos stIDs{};
    // A session that holds no key yet fetches it before it sends a password.
    ASSERT_TRUE(KORVAL_AddVideoChannel(lpUserID, &stAdd, &stIDs)) << lastError();
    EXPECT_EQ(pathsSent(server), "GET /OVRA/V1.1/System/Security/RSA;POST /OVRA/V1.0/Channels/System/BasicInfos;");
    device->rotateKey();
    ASSERT_TRUE(KORVAL_AddVideoChannel(lpUserID, &stAdd, &stIDs)) << lastError();
    EXPECT_EQ(pathsSent(server), "POST /OVRA/V1.0/Channels/System/BasicInfos;GET /OVRA/V1.1/System/Security/RSA;"
                                 "POST /OVRA/V1.0/Channels/System/BasicInfos;");
    ASSERT_EQ(device->videoChannels().size(), 4u);
    EXPECT_EQ(device->videoChannels()[3].password, "after-Rotation3");

    // A device that keeps answering 60068 gets one more try, not a third.
    reply("{}", 60068);
    answerKey();
    EXPECT_FALSE(KORVAL_AddVideoChannel(lpUserID, &stAdd, &stIDs));
    EXPECT_EQ(lastError(), 60068u);
    EXPECT_EQ(pathsSent(server), "POST /OVRA/V1.0/Channels/System/BasicInfos;GET /OVRA/V1.1/System/Security/RSA;"
                                 "POST /OVRA/V1.0/Channels/System/BasicInfos;");
}

TEST_F(DevExports, VideoChannelBoundsAndReplies)
{
    // 600 indexes asked for: the count as given, at most the 512 entries held.
    ChannelsBasicInfo stAdd = source("10.0.0.9", "pw");
    stAdd.uwRemoteIndexNum = 600;
    reply(R"({"Num":3,"ChannelList":[41,42]})");
    answerKey();
    ChannelsInfos stIDs{};
    stIDs.audwChannelIDs[2] = 0xEE;
    ASSERT_TRUE(KORVAL_AddVideoChannel(lpUserID, &stAdd, &stIDs)) << lastError();
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/Channels/System/BasicInfos", &req));
    cJSON *pBody = cJSON_Parse(req.body.c_str());
    EXPECT_EQ(cJSON_GetObjectItem(pBody, "Num")->valueint, 600);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pBody, "RemoteIndexList")), 512);
    cJSON_Delete(pBody);
    // Three announced, two sent: the count is the IDs written.
    EXPECT_EQ(stIDs.udwNum, 2u);
    EXPECT_EQ(stIDs.audwChannelIDs[1], 42u);
    EXPECT_EQ(stIDs.audwChannelIDs[2], 0xEEu);

    // A modify with the switch off sends false; a read without GBInfo keeps the caller's fields.
    ChannelsBasicInfo stChange = source("10.0.0.9", "pw");
    reply("{}");
    ASSERT_TRUE(KORVAL_ModifyVideoChannel(lpUserID, 3, &stChange));
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/Channels/3/System/BasicInfo", &req));
    EXPECT_NE(req.body.find("\"LongHaulEnabled\":\tfalse"), std::string::npos) << req.body;
    reply(R"({"Address":"10.0.0.10","LongHaulEnabled":true})");
    ChannelsBasicInfo stRead{};
    std::snprintf(stRead.szGBUniCode, sizeof(stRead.szGBUniCode), "keep");
    stRead.udwGBTransport = 9;
    ASSERT_TRUE(KORVAL_GetVideoChannel(lpUserID, 3, &stRead));
    EXPECT_STREQ(stRead.szGBUniCode, "keep");
    EXPECT_EQ(stRead.udwGBTransport, 9u);
    EXPECT_EQ(stRead.udwLongHaulEnabled, 0u) << "a boolean reads as 0";

    // More IDs than the record holds are never read.
    server.clearRequests();
    ChannelsInfos stDel{};
    stDel.udwNum = KORVAL_MAX_VIDEO_CHANNEL_ID_NUM + 1;
    EXPECT_FALSE(KORVAL_DeleteVideoChannel(lpUserID, &stDel));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

// ---------------------------------------------------------------- audio files

TEST_F(DevExports, AudioFileUploadedListedAndDeleted)
{
    deviceRoutes();
    korval_test::TempDir dir;
    const std::string strPath = dir.file("gr\xc3\xbc\xc3\x9f" "e.wav");  // UTF-8 name
    const std::string strBytes = allBytes(5000);
    writeFile(strPath, strBytes);
    ASSERT_TRUE(KORVAL_ImportAudioFile(lpUserID, strPath.c_str())) << lastError();
    std::vector<devsim::OvraAudioFile> files = device->audioFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].bytes, strBytes);

    UINT32 udwNum = 0;
    void *lpFind = KORVAL_FindAudioFileList(lpUserID, &udwNum);
    ASSERT_NE(lpFind, nullptr) << lastError();
    EXPECT_EQ(udwNum, 1u);
    AudioFileInfo stFile{};
    ASSERT_TRUE(KORVAL_FindNextAudioFileInfo(lpFind, &stFile));
    EXPECT_EQ(stFile.udwID, files[0].id);
    EXPECT_EQ(std::string(stFile.szFileName), files[0].fileName);
    EXPECT_FALSE(KORVAL_FindNextAudioFileInfo(lpFind, &stFile));
    EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE) << "this family ends with 205, not 11";
    EXPECT_TRUE(KORVAL_FindCloseAudioFileList(lpFind));

    ASSERT_TRUE(KORVAL_DeleteAudioFile(lpUserID, files[0].id)) << lastError();
    EXPECT_TRUE(device->audioFiles().empty());
    lpFind = KORVAL_FindAudioFileList(lpUserID, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(udwNum, 0u);
    EXPECT_FALSE(KORVAL_FindNextAudioFileInfo(lpFind, &stFile));
    EXPECT_TRUE(KORVAL_FindCloseAudioFileList(lpFind));
}

TEST_F(DevExports, AudioFileRefusalsAndReplies)
{
    // The count pointer is written by the device: a null one asks nothing.
    EXPECT_EQ(KORVAL_FindAudioFileList(lpUserID, nullptr), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    // A path that would have to be cut names another file.
    const std::string strLong(300, 'a');
    EXPECT_FALSE(KORVAL_ImportAudioFile(lpUserID, strLong.c_str()));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");

    reply(R"({"Num":10,"FileInfoList":[{"ID":1,"FileName":"a"},{"ID":2,"FileName":"b"},{"ID":3}]})");
    UINT32 udwNum = 0;
    void *lpFind = KORVAL_FindAudioFileList(lpUserID, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(udwNum, 3u);
    EXPECT_TRUE(KORVAL_FindCloseAudioFileList(lpFind));
    reply(R"({"Num":2})");
    udwNum = 9;
    EXPECT_EQ(KORVAL_FindAudioFileList(lpUserID, &udwNum), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_EQ(udwNum, 9u);
}

// ---------------------------------------------------------------- pictures and diagnosis files

TEST_F(DevExports, SystemPictureFromTheDevicesOwnHost)
{
    const std::string strPicture = allBytes(300);
    answer("GET", "/Pictures/7/snap.jpg", devsim::Reply::envelope(0, "\"" + base64(strPicture) + "\""));
    std::vector<char> buf(1024, '\x55');
    ASSERT_TRUE(KORVAL_GetSystemPicture(lpUserID, "/Pictures/7/snap.jpg", 1024, buf.data())) << lastError();
    EXPECT_EQ(std::string(buf.data(), strPicture.size()), strPicture);

    // The size bounds the text: a cut text gives the picture's beginning.
    std::vector<char> small(100, '\x55');
    ASSERT_TRUE(KORVAL_GetSystemPicture(lpUserID, "/Pictures/7/snap.jpg", 100, small.data()));
    EXPECT_EQ(std::string(small.data(), 72), strPicture.substr(0, 72));

    answer("GET", "/Pictures/7/raw.jpg", devsim::Reply::binary(strPicture, "image/jpeg"));
    std::vector<char> raw(1024, 0);
    ASSERT_TRUE(KORVAL_GetSystemPicture_V30(lpUserID, -1, "/Pictures/7/raw.jpg", 1024, raw.data())) << lastError();
    EXPECT_EQ(std::string(raw.data(), strPicture.size()), strPicture);

    // Anything but a path of the device could name another host, and the
    // session's or a managed device's credentials would go there.
    server.clearRequests();
    EXPECT_FALSE(KORVAL_GetSystemPicture(lpUserID, "@127.0.0.2/x.jpg", 64, buf.data()));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_GetSystemPicture_V30(lpUserID, -1, "@127.0.0.2/x.jpg", 64, raw.data()));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_GetSystemPicture_V30(lpUserID, 5, ".evil/x.jpg", 64, raw.data()));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DevExports, DiagnosisFileDownloadedFromTheDevice)
{
    const std::string strPack = allBytes(2000);
    answer("GET", "/diag/pack.tgz", devsim::Reply::binary(strPack));
    std::vector<char> buf(4096, 0);
    DiagnosisFileInfo stInfo{};
    std::snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "/diag/pack.tgz");
    stInfo.pBuffer = buf.data();
    stInfo.udwBufferSize = static_cast<UINT32>(buf.size());
    ASSERT_TRUE(KORVAL_DownloadFileStream(lpUserID, &stInfo)) << lastError();
    EXPECT_EQ(stInfo.udwBufferSize, 2000u);
    EXPECT_EQ(std::string(buf.data(), 2000), strPack);

    korval_test::TempDir dir;
    stInfo.udwMode = 1;
    std::snprintf(stInfo.szFileName, sizeof(stInfo.szFileName), "%s", dir.file("pack").c_str());
    ASSERT_TRUE(KORVAL_DownloadFileStream(lpUserID, &stInfo)) << lastError();
    EXPECT_EQ(korval_test::readFile(dir.file("pack.tgz")), strPack);

    server.clearRequests();
    std::snprintf(stInfo.szFilePath, sizeof(stInfo.szFilePath), "@127.0.0.2/pack.tgz");
    EXPECT_FALSE(KORVAL_DownloadFileStream(lpUserID, &stInfo));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(server.requests().empty());
}

// An end of 0 is the device's present time, read first.
TEST_F(DevExports, DiagnosisListUpToTheDevicesTime)
{
    answer("GET", "/OVRA/V1.0/System/Time", devsim::Reply::envelope(0, R"({"DeviceTime":1700000000})"));
    answer("GET", "/OVRA/V1.0/System/Diagnosis/Infos",
           devsim::Reply::envelope(0, R"({"Num":2,"DiagnosisInfoList":[{"Time":5,"FileName":")" +
                                          std::string(70, 'n') + R"(","Size":9},{"Time":6,"FileName":"b","Size":1}]})"));
    UINT32 udwNum = 0;
    void *lpFind = KORVAL_FindSysDiagnosisInfoList(lpUserID, 100, 0, &udwNum);
    ASSERT_NE(lpFind, nullptr) << lastError();
    time_t tDevice = 1700000000;
    struct tm stTm;
    localtime_r(&tDevice, &stTm);
    stTm.tm_isdst = 0;
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Time; GET /OVRA/V1.0/System/Diagnosis/Infos?Begin=100&End=" +
                          std::to_string(static_cast<long long>(mktime(&stTm))));
    EXPECT_EQ(udwNum, 2u);
    DiagnosisInfo stFile;
    std::memset(&stFile, 0xEE, sizeof(stFile));
    ASSERT_TRUE(KORVAL_FindNextDiagnosisInfo(lpFind, &stFile));
    EXPECT_EQ(stFile.dwTime, 5);
    EXPECT_EQ(std::string(stFile.szFileName), std::string(63, 'n')) << "terminated inside its field";
    EXPECT_EQ(stFile.dwSize, 9);
    ASSERT_TRUE(KORVAL_FindNextDiagnosisInfo(lpFind, &stFile));
    EXPECT_FALSE(KORVAL_FindNextDiagnosisInfo(lpFind, &stFile));
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseDiagnosisInfo(lpFind));

    lpFind = KORVAL_FindSysDiagnosisInfoList(lpUserID, 100, 200, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Diagnosis/Infos?Begin=100&End=200");
    EXPECT_TRUE(KORVAL_FindCloseDiagnosisInfo(lpFind));

    // The device's clock refused: no list, its code.
    answer("GET", "/OVRA/V1.0/System/Time", devsim::Reply::envelope(60001));
    EXPECT_EQ(KORVAL_FindSysDiagnosisInfoList(lpUserID, 100, 0, &udwNum), nullptr);
    EXPECT_EQ(lastError(), 60001u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Time");
}

TEST_F(DevExports, CDNChannelsInTheDevicesOrder)
{
    reply(R"({"Num":2,"CDNChannelInfoList":[{"ID":4,"StreamType":1,"StreamURL":"rtmp://cdn/4"},)"
          R"({"ID":2,"StreamType":0,"StreamURL":"rtmp://cdn/2"}]})");
    void *lpFind = KORVAL_FindCDNChlList(lpUserID);
    ASSERT_NE(lpFind, nullptr) << lastError();
    CDNChlInfo stChl{};
    std::string strSeen;
    while (KORVAL_FindNextCDNChlInfo(lpFind, &stChl)) {
        strSeen += std::to_string(stChl.udwID) + ":" + stChl.szStreamURL + ";";
    }
    EXPECT_EQ(strSeen, "4:rtmp://cdn/4;2:rtmp://cdn/2;");
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseCDNChlInfo(lpFind));
    reply(R"({"Num":0})");
    EXPECT_EQ(KORVAL_FindCDNChlList(lpUserID), nullptr);
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
}

// Caller texts of the file requests go into the URL encoded; any channel
// reaches the device.
TEST_F(DevExports, FileUploadsOfTheCaller)
{
    korval_test::TempDir dir;
    writeFile(dir.file("custom.bin"), "custom");
    UploadFileInfo stUpload{};
    std::snprintf(stUpload.szFilePath, sizeof(stUpload.szFilePath), "%s", dir.file("custom.bin").c_str());
    ASSERT_TRUE(KORVAL_UploadCustomFile(lpUserID, &stUpload)) << lastError();
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Private/CustomizeCfg", &req));
    EXPECT_EQ(req.target, "/OVRA/V1.0/System/Private/CustomizeCfg?Md5Data=");
    std::snprintf(stUpload.szMd5, sizeof(stUpload.szMd5), "ab&c d");
    ASSERT_TRUE(KORVAL_UploadCustomFile(lpUserID, &stUpload));
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Private/CustomizeCfg", &req));
    EXPECT_EQ(req.target, "/OVRA/V1.0/System/Private/CustomizeCfg?Md5Data=ab%26c%20d");
    devsim::FormPart part;
    ASSERT_TRUE(devsim::formPart(req, "file", &part));
    EXPECT_EQ(part.content, "custom");

    ASSERT_TRUE(KORVAL_ImportFile(lpUserID, 65535, dir.file("custom.bin").c_str())) << lastError();
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/Channels/65535/Media/ImportFile", &req));
}

}  // namespace
