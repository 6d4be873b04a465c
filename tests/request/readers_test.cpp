// Readers of device JSON shared by the Ovra areas: fields only when present,
// texts cut inside their records, sizes checked before anything is allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/bp/mem_management.h"
#include "support/hooks/skyrelay_script.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

namespace {

struct Json {
    explicit Json(const char *text) : p(cJSON_Parse(text)) {}
    ~Json() { cJSON_Delete(p); }
    cJSON *p;
};

TEST(OvraReaders, ChannelBaseInfo)
{
    Json j("{\"id\":12,\"Status\":1,\"name\":\"Gate\",\"OfflineReason\":3,"
           "\"VMSCommon\":{\"DevID\":4,\"OrgID\":5,\"ChlIndex\":6,\"Permission\":7,"
           "\"VideoChannelAttributes\":{\"SpectralImagingType\":8,\"FunctionType\":9}}}");
    OvraChnBaseInfo info{};
    info.udwReserved = 0xAB;
    ASSERT_EQ(COvraManager::parseChnBaseInfo(j.p, info), 0u);
    EXPECT_EQ(info.dwID, 12);
    EXPECT_STREQ(info.szName, "Gate");
    EXPECT_EQ(info.dwDevID, 4);
    EXPECT_EQ(info.dwChlIndex, 6);
    EXPECT_EQ(info.udwPermission, 7u);
    EXPECT_EQ(info.udwFunctionType, 9u);
    EXPECT_EQ(info.udwReserved, 0xABu);

    std::string longName(400, 'n');
    std::string text = "{\"ID\":1,\"Name\":\"" + longName + "\",\"Status\":2,\"OfflineReason\":4}";
    Json k(text.c_str());
    OvraChnBaseInfo bare{};
    EXPECT_EQ(COvraManager::parseChnBaseInfo(k.p, bare), 0u);  // no VMSCommon still reads the rest
    EXPECT_EQ(std::strlen(bare.szName), 255u);
    EXPECT_EQ(bare.dwStatus, 2);
    EXPECT_EQ(bare.udwOfflineReason, 4u);
    EXPECT_EQ(COvraManager::parseChnBaseInfo(nullptr, bare), 204u);
}

TEST(OvraReaders, FileInfo)
{
    // "AQID" is three bytes 1, 2, 3.
    Json j("{\"Name\":\"a.jpg\",\"Size\":4,\"Type\":2,\"LastChange\":9,\"URL\":\"/x\",\"Data\":\"AQID\"}");
    OvraFileInfo file{};
    ASSERT_EQ(COvraManager::parseFileInfo(j.p, &file), 0u);
    EXPECT_EQ(file.udwSize, 3u);
    ASSERT_NE(file.pData, nullptr);
    EXPECT_TRUE(MEM_IsTracked(file.pData));
    EXPECT_EQ(file.pData[2], 3);
    EXPECT_EQ(file.pData[3], 0);
    KV_FREE(file.pData);

    Json none("{\"Size\":0,\"Data\":\"AQID\"}");
    OvraFileInfo empty{};
    EXPECT_EQ(COvraManager::parseFileInfo(none.p, &empty), 0u);
    EXPECT_EQ(empty.pData, nullptr);
    EXPECT_EQ(empty.udwType, 255u);

    // A size the device chose beyond any picture is refused, never allocated.
    Json huge("{\"Size\":4294967295,\"Data\":\"AQID\"}");
    OvraFileInfo big{};
    size_t live = MEM_LiveCount();
    EXPECT_EQ(COvraManager::parseFileInfo(huge.p, &big), 105u);
    EXPECT_EQ(big.pData, nullptr);
    EXPECT_EQ(MEM_LiveCount(), live);
    EXPECT_EQ(COvraManager::parseFileInfo(nullptr, &big), 102u);
    EXPECT_EQ(COvraManager::parseFileInfo(j.p, nullptr), 102u);
}

TEST(OvraReaders, FileDataAtTheLimitIsNotStored)
{
    // 699,050 groups of four give 2,097,150 bytes, "AAA" two more.
    std::string data = std::string(2097152 / 3 * 4, 'A') + "AAA=";
    std::string text = "{\"Size\":" + std::to_string(data.size()) + ",\"Data\":\"" + data + "\"}";
    Json j(text.c_str());
    OvraFileInfo file{};
    EXPECT_EQ(COvraManager::parseFileInfo(j.p, &file), 0u);
    EXPECT_EQ(file.udwSize, 2097152u);
    EXPECT_EQ(file.pData, nullptr);
}

TEST(OvraReaders, IDIndexAndChannelID)
{
    std::string id = "00E0FC1234ABCD5A";
    EXPECT_EQ(COvraManager::parseIDIndex(id), 0x5A);
    EXPECT_EQ(id, "000000000000005A");
    std::string shortID = "12";
    EXPECT_EQ(COvraManager::parseIDIndex(shortID), 0);
    EXPECT_EQ(shortID, std::string(14, '0'));

    uint32_t chn = 99;
    EXPECT_EQ(COvraManager::parseChannelID("/3/PassengerFlow", chn), 0u);
    EXPECT_EQ(chn, 3u);
    EXPECT_EQ(COvraManager::parseChannelID("/1234567/x", chn), 0u);
    EXPECT_EQ(chn, 1234567u);
    EXPECT_EQ(COvraManager::parseChannelID("/12345678/x", chn), static_cast<uint32_t>(-1));
    EXPECT_EQ(COvraManager::parseChannelID("/3", chn), static_cast<uint32_t>(-1));
    EXPECT_EQ(COvraManager::parseChannelID("none", chn), static_cast<uint32_t>(-1));
    EXPECT_EQ(COvraManager::parseChannelID(nullptr, chn), 102u);
    EXPECT_EQ(chn, 1234567u);
}

TEST(OvraReaders, PushedAlarmMessage)
{
    char ref[8] = "xxxxxxx";
    cJSON *pInfo = nullptr, *pRoot = nullptr, *pRelated = nullptr;
    const char *msg = "POST /alarm HTTP/1.1\r\n\r\n{\"Reference\":\"ref-0123456789\",\"AlarmInfo\":{\"A\":1}}";
    ASSERT_EQ(COvraManager::parseOvraJson(msg, sizeof(ref), ref, &pInfo, &pRoot, &pRelated), 0);
    EXPECT_STREQ(ref, "ref-012");
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pRelated, nullptr);
    cJSON_Delete(pRoot);

    pRoot = nullptr;
    EXPECT_EQ(COvraManager::parseOvraJson("{\"Reference\":\"r\"}", sizeof(ref), ref, &pInfo, &pRoot, &pRelated), -1);
    EXPECT_STREQ(ref, "r");  // already filled when AlarmInfo is missing
    EXPECT_EQ(pRoot, nullptr);
    EXPECT_EQ(COvraManager::parseOvraJson("{\"AlarmInfo\":{}}", sizeof(ref), ref, &pInfo, &pRoot, &pRelated), -1);
    EXPECT_EQ(COvraManager::parseOvraJson("no json", sizeof(ref), ref, &pInfo, &pRoot, &pRelated), -1);
    EXPECT_EQ(COvraManager::parseOvraJson(nullptr, sizeof(ref), ref, &pInfo, &pRoot, &pRelated), -1);
    // A zero-sized reference buffer takes nothing.
    char one = 'z';
    ASSERT_EQ(COvraManager::parseOvraJson("{\"Reference\":\"r\",\"AlarmInfo\":{},\"RelatedObjects\":[]}", 0, &one,
                                          &pInfo, &pRoot, &pRelated),
              0);
    EXPECT_EQ(one, 'z');
    EXPECT_NE(pRelated, nullptr);
    cJSON_Delete(pRoot);
}

TEST(OvraReaders, FontAndClockJson)
{
    OvraFontInfo font{};
    font.udwFont = 1;
    font.udwColor = 0xFFFFFFFF;
    font.dwBold = -1;
    font.udwReserved = 5;
    cJSON *pObj = cJSON_CreateObject();
    ASSERT_EQ(COvraManager::packageFontInfo(pObj, font), 0u);
    char *pszText = cJSON_PrintUnformatted(pObj);
    std::string text = pszText;
    cJSON_free(pszText);
    EXPECT_LT(text.find("\"ReferFontGap\""), text.find("\"Color\""));
    EXPECT_NE(text.find("\"Color\":4294967295"), std::string::npos);
    EXPECT_NE(text.find("\"Bold\":-1"), std::string::npos);

    OvraFontInfo back{};
    ASSERT_EQ(COvraManager::parseFontInfo(pObj, back), 0u);
    EXPECT_EQ(back.udwColor, 0xFFFFFFFFu);
    EXPECT_EQ(back.udwFont, 1u);
    EXPECT_EQ(back.udwReserved, 0u);
    cJSON_Delete(pObj);

    Json j("{\"enabled\":1,\"color\":255}");
    OvraAnalogClockHand hand{};
    EXPECT_EQ(COvraManager::parseAnalogClockHandleInfo(j.p, hand), 0u);
    EXPECT_EQ(hand.dwEnabled, 1);
    EXPECT_EQ(hand.udwColor, 255u);
    OvraAnalogClockScale scale{};
    EXPECT_EQ(COvraManager::parseAnalogClockScaleInfo(nullptr, scale), 102u);
    EXPECT_EQ(COvraManager::packageAnalogClockScaleStyle(nullptr, scale), 102u);
    EXPECT_EQ(COvraManager::packageAnalogClockHandleInfo(nullptr, hand), 102u);
    EXPECT_EQ(COvraManager::parseFontInfo(nullptr, font), 102u);
}

TEST(OvraReaders, HostByDomain)
{
    std::string resolved = "untouched";
    uint32_t port = 82;
    EXPECT_EQ(COvraManager::getHostByDomain("192.168.1.10", "pw", port, resolved), 0u);
    EXPECT_EQ(resolved, "untouched");

    CloudScript script;
    CloudScriptDomain dom;
    dom.strServer = "relay.example/v3/s";
    dom.strDevName = "SN0001";
    dom.strAddr = "127.0.0.1";
    dom.udwPort = 18082;
    script.vecDomains.push_back(dom);
    SKYRELAY_InstallScriptForTesting(&script);
    EXPECT_EQ(COvraManager::getHostByDomain("relay.example/SN0001", "pw", port, resolved), 1u);
    EXPECT_EQ(resolved, "127.0.0.1");
    EXPECT_EQ(port, 18082u);
    SKYRELAY_InstallScriptForTesting(nullptr);

    // Not a cloud name: plain name resolution.
    port = 82;
    EXPECT_EQ(COvraManager::getHostByDomain("localhost", "pw", port, resolved), 1u);
    EXPECT_EQ(resolved, "127.0.0.1");
    EXPECT_EQ(port, 82u);
}

}  // namespace
