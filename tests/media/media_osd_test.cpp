// The OSD requests of the media area against the simulated device: the
// capability lists, the text style, the areas in both record sizes and the
// scrolling text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/media/media_OVRA.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

using MediaOsd = ovra_test::AreaOf<CMediaOVRA>;

std::string numbers(int n)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        s += (i == 0 ? "" : ",") + std::to_string(i + 1);
    }
    return s + "]";
}

// An area with n content items, each with the text.
std::string osdArea(int dwID, int n, const std::string &strText)
{
    return R"({"ID":)" + std::to_string(dwID) + R"(,"Enabled":1,"Num":)" + std::to_string(n) +
           R"(,"Area":{"TopLeft":{"X":10,"Y":20}},"ContentInfo":)" +
           ovra_test::jsonRepeat(n, R"({"ContentType":4,"Value":")" + strText + R"("})") + "}";
}

}  // namespace

TEST_F(MediaOsd, CapabilitiesFillTheirListsWithinTheRecord)
{
    const std::string strFull = R"({"IsSupportCfg":1,"SupportedOSDContentTypeNum":30,"SupportedOSDContentTypeList":)" +
                                numbers(30) + R"(,"MaxAreaNum":4,"SupportedTimeFormatNum":9,"SupportedTimeFormatList":)" +
                                numbers(9) + R"(,"SupportedDateFormatNum":2,"SupportedDateFormatList":[5,6],)" +
                                R"("SupportedFontSizeNum":2,"SupportedFontSizeList":[16,32],"SupportedFontStyleNum":9})";
    OSDCapInfo cap;
    std::memset(&cap, 0, sizeof(cap));
    cap.audwSupportedFontStyleList[0] = 77;
    reply(strFull);
    ASSERT_EQ(area.getOSDCap(3, &cap), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/3/Media/OSDs/Capabilities");
    EXPECT_EQ(cap.udwSupportedOSDContentTypeNum, 26u);
    EXPECT_EQ(cap.audwSupportedOSDContentTypeList[25], 26u);
    EXPECT_EQ(cap.udwSupportedTimeFormatNum, 7u);
    EXPECT_EQ(cap.udwSupportedDateFormatNum, 2u);
    EXPECT_EQ(cap.audwSupportedDateFormatList[1], 6u);
    EXPECT_EQ(cap.udwSupportedFontSizeNum, 2u);
    EXPECT_EQ(cap.audwSupportedFontSizeList[1], 32u);
    EXPECT_EQ(cap.udwMaxAreaNum, 4u);
    EXPECT_EQ(cap.udwSupportedFontStyleNum, 4u) << "no list: the count within the capacity";
    EXPECT_EQ(cap.audwSupportedFontStyleList[0], 77u);

    struct Case {
        const char *name;
        std::string data;
        const char *pszLog;
    } cases[] = {
        {"no content types", R"({"SupportedTimeFormatList":[],"SupportedDateFormatList":[]})",
         "Supported OSD Content Type List is NULL,"},
        {"no time formats", R"({"SupportedOSDContentTypeList":[],"SupportedDateFormatList":[]})",
         "Supported Time Format List is NULL"},
        {"no date formats", R"({"SupportedOSDContentTypeList":[],"SupportedTimeFormatList":[]})",
         "Supported Date Format List is NULL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ovra_test::LogCapture log;
        reply(c.data);
        EXPECT_EQ(area.getOSDCap(3, &cap), static_cast<uint32_t>(-1));
        EXPECT_TRUE(log.contains(c.pszLog)) << log.text();
    }
}

TEST_F(MediaOsd, StyleAlignmentFilledAsSentAndWrittenWhole)
{
    OSDContentStyle st;
    for (uint32_t &udw : st.audwFontAlignList) {
        udw = 9;
    }
    reply(R"({"FontStyle":1,"FontSize":2,"Color":16777215,"DateFormat":3,"TimeFormat":4,"FontAlignList":[0,1,2],)"
          R"("Margin":5})");
    ASSERT_EQ(area.getOSDContentStyle(2, &st), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/2/Media/OSDs/ContentStyle");
    EXPECT_EQ(st.udwColor, 16777215u);
    EXPECT_EQ(st.audwFontAlignList[2], 2u);
    EXPECT_EQ(st.audwFontAlignList[3], 9u) << "beyond the reply's list: untouched";
    EXPECT_EQ(st.udwMargin, 5u);

    ovra_test::LogCapture log;
    reply(R"({"Margin":8})");
    ASSERT_EQ(area.getOSDContentStyle(2, &st), 0u);
    EXPECT_EQ(st.udwMargin, 8u);
    EXPECT_TRUE(log.contains("Font Align List is NULL"));

    reply("{}");
    ASSERT_EQ(area.setOSDContentStyle(2, &st), 0u);
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(compactJson(last().body),
              R"({"FontStyle":1,"FontSize":2,"Color":16777215,"DateFormat":3,"TimeFormat":4,)"
              R"("FontAlignList":[0,1,2,9,9,9,9,9],"Margin":8})");
    EXPECT_EQ(last().body.find('\n'), std::string::npos) << "printed without formatting";
}

TEST_F(MediaOsd, ContentsInBothRecordSizes)
{
    const std::string strLong(100, 'v');
    const std::string strReply = R"({"Num":40,"ContentList":[)" + osdArea(1, 10, strLong) + "," + osdArea(2, 1, "date") +
                                 "," + ovra_test::jsonRepeat(38, osdArea(3, 1, "x")).substr(1) + "}";
    auto plain = std::make_unique<OSDContentInfo>();
    std::memset(plain.get(), 0, sizeof(*plain));
    reply(strReply);
    ASSERT_EQ(area.getOSDContent(5, plain.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/5/Media/OSDs/Contents") << "type 0: every area";
    EXPECT_EQ(plain->udwNum, 32u);
    const OSDAreaInfo &first = plain->astContentList[0];
    EXPECT_EQ(first.udwNum, 8u) << "10 items, 8 places";
    EXPECT_EQ(first.udwTopLeftY, 20u);
    EXPECT_EQ(first.astContentInfo[7].udwContentType, 4u);
    EXPECT_EQ(std::string(first.astContentInfo[0].szValue), strLong.substr(0, 67));
    EXPECT_STREQ(plain->astContentList[1].astContentInfo[0].szValue, "date");

    auto ex = std::make_unique<OSDContentInfoEx>();
    std::memset(ex.get(), 0, sizeof(*ex));
    ex->udwType = 3;
    ASSERT_EQ(area.getOSDContentEx(5, ex.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/5/Media/OSDs/Contents?Type=3");
    EXPECT_EQ(std::string(ex->astContentList[0].astContentInfo[0].szValue), strLong);

    // Texts beyond what the long form keeps.
    reply(R"({"Num":1,"ContentList":[)" + osdArea(1, 1, std::string(700, 'w')) + "]}");
    ASSERT_EQ(area.getOSDContentEx(5, ex.get()), 0u);
    EXPECT_EQ(std::strlen(ex->astContentList[0].astContentInfo[0].szValue), 515u);

    ovra_test::LogCapture log;
    reply(R"({"Num":2})");
    plain->udwNum = 0;
    EXPECT_EQ(area.getOSDContent(5, plain.get()), static_cast<uint32_t>(-1));
    EXPECT_EQ(plain->udwNum, 2u);
    EXPECT_TRUE(log.contains("Content List is NULL"));
    reply(R"({"Num":2,"ContentList":[)" + osdArea(6, 1, "kept") + R"(,{"ID":7,"Num":3}]})");
    EXPECT_EQ(area.getOSDContent(5, plain.get()), static_cast<uint32_t>(-1));
    EXPECT_EQ(plain->astContentList[0].udwID, 6u) << "the area before stays filled";
    EXPECT_TRUE(log.contains("Content Info is NULL"));
}

TEST_F(MediaOsd, ContentsWrittenUpToTheirCounts)
{
    auto plain = std::make_unique<OSDContentInfo>();
    std::memset(plain.get(), 0, sizeof(*plain));
    plain->udwNum = 1;
    plain->udwType = 3;  // never sent with a write
    OSDAreaInfo &a = plain->astContentList[0];
    a.dwEnabled = -1;
    a.udwID = 2;
    a.udwNum = 2;
    a.udwTopLeftX = 100;
    a.udwTopLeftY = 200;
    a.astContentInfo[0] = {1, "cam"};
    a.astContentInfo[1].udwContentType = 6;
    std::memset(a.astContentInfo[1].szValue, 'z', sizeof(a.astContentInfo[1].szValue));  // no terminator
    a.astContentInfo[2] = {9, "beyond the count"};
    reply("{}");
    ASSERT_EQ(area.setOSDContent(1, plain.get()), 0u);
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/Media/OSDs/Contents");
    EXPECT_EQ(compactJson(last().body),
              R"({"Num":1,"ContentList":[{"ID":2,"Enabled":-1,"Num":2,"ContentInfo":[{"ContentType":1,"Value":"cam"},)"
              R"({"ContentType":6,"Value":")" +
                  std::string(68, 'z') + R"("}],"Area":{"TopLeft":{"X":100,"Y":200}}}]})");

    dev.clearRequests();
    a.udwNum = 9;
    EXPECT_EQ(area.setOSDContent(1, plain.get()), 102u);
    a.udwNum = 1;
    plain->udwNum = 33;
    EXPECT_EQ(area.setOSDContent(1, plain.get()), 102u);
    EXPECT_EQ(acceptedCount(), 0u);

    auto ex = std::make_unique<OSDContentInfoEx>();
    std::memset(ex.get(), 0, sizeof(*ex));
    ex->udwNum = 1;
    ex->astContentList[0].udwNum = 1;
    std::memset(ex->astContentList[0].astContentInfo[0].szValue, 'q', 800);
    reply("{}");
    ASSERT_EQ(area.setOSDContentEx(1, ex.get()), 0u);
    EXPECT_NE(last().body.find(std::string(800, 'q') + "\""), std::string::npos) << "the long text whole";
}

TEST_F(MediaOsd, MarqueeText)
{
    MarqueeContentInfo st;
    std::strcpy(st.szValue, "kept");
    reply("{}");
    EXPECT_EQ(area.getScrollOSDContent(2, 3, &st), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/2/Media/OSDs/3/MarqueeContent");
    EXPECT_STREQ(st.szValue, "kept") << "no text in the reply: as it was";
    reply(R"({"Value":")" + std::string(2500, 'm') + R"("})");
    EXPECT_EQ(area.getScrollOSDContent(2, 3, &st), 0u);
    EXPECT_EQ(std::strlen(st.szValue), 1999u);

    std::strcpy(st.szValue, "Welcome \"home\"");
    reply("{}");
    EXPECT_EQ(area.setScrollOSDContent(2, 4, &st), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/2/Media/OSDs/4/MarqueeContent");
    EXPECT_EQ(compactJson(last().body), R"({"Value":"Welcome \"home\""})");
}
