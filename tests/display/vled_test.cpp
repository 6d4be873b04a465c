// Virtual LED boards: what the device receives for each export (the set by
// its change mask, the whole-board writes with and without a clock style,
// the older per-part setters), how a board list hands each clock style into
// the caller's block, and a round trip against the boards devsim keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

using VledTest = WallControllerTest;
using VledLogTest = korval_test::LoggedExportTest;

// The wall number 3 is part of both roots, so the calls in this file have to name wall 3 for the
// expected requests to match.
constexpr const char kBoards[] = "/OVRA/V1.0/System/Displayer/TVWalls/3/Scenes/VirtualLEDs";
constexpr const char kManage[] = "/OVRA/V1.0/Manage/TVWalls/3/Scenes/VirtualLEDs";

// Gives the fields consecutive numbers from udwFirst, so two swapped fields show up in the body.
// font(1) has Font 1, Color 7 and ReferFontGap 10.
ZRLEDFontInfo font(uint32_t udwFirst)
{
    ZRLEDFontInfo f{};
    // The order of this list fixes which number each field gets. Moving an entry changes the
    // values expected in kFont, kModifyFont and the clock's own font.
    uint32_t *pFields[] = {&f.udwFont,  &f.udwSize,      &f.udwReferFontSize, &f.udwGap,
                           &f.udwLeftRightAlignment, &f.udwUpDownAlignment, &f.udwColor,
                           &f.udwScrollType, &f.udwScrollSpeed, &f.udwReferFontGap};
    for (uint32_t *p : pFields) {
        *p = udwFirst++;
    }
    return f;
}

// A style with a value in each part the device receives. The signed fields hold negative numbers,
// which must reach the body as -1, -2 and -3 and not as large unsigned ones.
ZRClockStyle sampleClock()
{
    // Starting from zero matters for the round trip, which compares the whole struct bytewise: the
    // unused tails of the strings have to be equal too.
    ZRClockStyle c{};
    c.udwDisplayTimeZone = 1;
    std::snprintf(c.szTimeZone, sizeof(c.szTimeZone), "UTC+08:00");
    c.udwLanguage = 2;
    c.udwClockType = 1;
    std::snprintf(c.stDigitalClock.szDatetimeDisplayInfo, sizeof(c.stDigitalClock.szDatetimeDisplayInfo),
                  "YYYY-MM-DD");
    c.stDigitalClock.udwDateStyle = 3;
    c.stDigitalClock.udwTimeFormat = 1;
    c.stDigitalClock.udwShowMeridiem = 1;
    c.stDigitalClock.dwMultiLineMode = -1;
    c.stDigitalClock.stFontInfo = font(11);
    c.stAnalogClock.udwShape = 2;
    c.stAnalogClock.stHourScaleInfo = {-1, 1, 2, 3, {}};
    c.stAnalogClock.stMinuteScaleInfo = {1, 4, 5, 6, {}};
    c.stAnalogClock.stHourHandInfo = {0, 7, {}};
    c.stAnalogClock.stMinuteHandInfo = {1, 8, {}};
    c.stAnalogClock.stSecondHandInfo = {-2, 9, {}};
    c.stAnalogClock.dwShowDate = -3;
    c.udwBackgroundTransparency = 60;
    // This is 2 to the power of 31, one more than a signed 32-bit number can hold, so a colour
    // handled as signed would come out negative.
    c.udwBackgroundColor = 2147483648u;
    return c;
}

// Builds board 4 with all parts filled, whatever the mask says, so a test can tell a part held
// back by the mask from one that was empty. The clock style is only pointed to and must outlive
// the board.
ZRVirtualLEDInfo sampleBoard(ZRClockStyle *pClock, uint32_t udwMask = 0)
{
    ZRVirtualLEDInfo b{};
    b.udwID = 4;
    b.udwChangeMask = udwMask;
    b.udwEnable = 1;
    b.udwType = 2;
    b.udwTopLeftX = 10;
    b.udwTopLeftY = 20;
    b.udwBottomRightX = 300;
    b.udwBottomRightY = 400;
    b.udwBackgroundTransparency = 50;
    // The largest 32-bit value; printed as signed it would read -1.
    b.udwBackgroundColor = 4294967295u;
    b.stFontInfo = font(1);
    std::snprintf(b.szContent, sizeof(b.szContent), "Welcome");
    b.pstClockStyle = pClock;
    return b;
}

// The sample's parts as the device receives them.
const std::string kHead = R"("ID":4)";
// The fragments follow the groups in which parts are sent, so a test lists the groups it expects
// and body() joins them. Enable and Type share one fragment.
const std::string kEnableType = R"("Enable":1,"Type":2)";
const std::string kArea = R"("Area":{"TopLeft":{"X":10,"Y":20},"BottomRight":{"X":300,"Y":400}})";
const std::string kBackground = R"("Background":{"Transparency":50,"Color":4294967295})";
// The same ten values appear in two key orders. Here ReferFontGap follows Gap, while the
// whole-board modify puts Color after ReferFontSize and ReferFontGap last. As bodies are compared
// as text, one constant cannot serve both.
const std::string kFont =
    R"("FontInfo":{"Font":1,"Size":2,"ReferFontSize":3,"Gap":4,"ReferFontGap":10,"Color":7,)"
    R"("LeftRightAlignment":5,"UpDownAlignment":6,"ScrollType":8,"ScrollSpeed":9})";
const std::string kModifyFont =
    R"("FontInfo":{"Font":1,"Size":2,"ReferFontSize":3,"Color":7,"Gap":4,"LeftRightAlignment":5,)"
    R"("UpDownAlignment":6,"ScrollType":8,"ScrollSpeed":9,"ReferFontGap":10})";
const std::string kContent = R"("Content":"Welcome")";
// The digital clock's font comes from font(11), so its values run from 11 to 20 and cannot be
// confused with the board's own 1 to 10.
const std::string kClock =
    R"("ClockDisplayStyle":{"DisplayTimeZone":1,"TimeZone":"UTC+08:00","Language":2,"ClockType":1,)"
    R"("DigitalClock":{"DatetimeDisplayInfo":"YYYY-MM-DD","DateStyle":3,"TimeFormat":1,"ShowMeridiem":1,)"
    R"("MultiLineMode":-1,"FontInfo":{"Font":11,"Size":12,"ReferFontSize":13,"Gap":14,"ReferFontGap":20,)"
    R"("Color":17,"LeftRightAlignment":15,"UpDownAlignment":16,"ScrollType":18,"ScrollSpeed":19}},)"
    R"("AnalogClock":{"Shape":2,"ShowDate":-3,"HourScaleInfo":{"Enabled":-1,"Type":1,"Thickness":2,"Color":3},)"
    R"("MinuteScaleInfo":{"Enabled":1,"Type":4,"Thickness":5,"Color":6},"HourHandInfo":{"Enabled":0,"Color":7},)"
    R"("MinuteHandInfo":{"Enabled":1,"Color":8},"SecondHandInfo":{"Enabled":-2,"Color":9}},)"
    R"("Background":{"Transparency":60,"Color":2147483648}})";

// Joins the parts into one JSON object: the first is preceded by the opening brace, the later ones
// by a comma. body({kHead}) gives {"ID":4}. At least one part is needed, since the opening brace
// comes with the first.
std::string body(const std::vector<std::string> &parts)
{
    std::string out;
    for (const std::string &p : parts) {
        out += (out.empty() ? "{" : ",") + p;
    }
    return out + "}";
}

// One export call and the request it must produce. The call is kept as a function so that it runs
// only after the loop has set up its reply. strSent is method, path and, where there is one, the
// body, separated by spaces.
struct Golden {
    const char *pszName;
    std::function<BOOL()> call;
    std::string strSent;
};

}  // namespace

// The record is fully filled in each row, and the mask alone picks what leaves. The ID is sent
// even with mask 0, both in the path and in the body.
TEST_F(VledTest, SetSendsTheIDAndTheMaskedParts)
{
    struct Row {
        const char *pszName;
        uint32_t udwMask;
        bool bClock;
        std::vector<std::string> parts;
    };
    // The known bits are the low six, 0x3F. The font row shows that a missing clock style does not
    // fail the call, its key is just left out. The last row sets all the other bits and expects
    // the same body as mask 0, though a style is at hand.
    const std::vector<Row> kRows = {
        {"mask 0: the ID alone", 0, true, {kHead}},
        {"enable, type and area", 0x07, false, {kHead, kEnableType, kArea}},
        {"background without a clock style and no style needed", 0x08, false, {kHead, kBackground}},
        {"font without a clock style", 0x10, false, {kHead, kFont}},
        {"content brings the clock style", 0x20, true, {kHead, kContent, kClock}},
        {"every bit, in the device's order", 0x3F, true, {kHead, kEnableType, kArea, kBackground, kFont, kContent, kClock}},
        {"bits above the table send nothing more", 0xFFFFFFC0u, true, {kHead}},
    };
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.pszName);
        reply(R"({"LastChange":77})");
        // Declared before the board and in the same scope, because the board keeps a pointer to it
        // through the call.
        ZRClockStyle stClock = sampleClock();
        ZRVirtualLEDInfo stBoard = sampleBoard(row.bClock ? &stClock : nullptr, row.udwMask);
        UINT32 udwLast = 0;
        ASSERT_TRUE(KORVAL_ZR_SetVirtualLED(lpUserID, 3, &stBoard, &udwLast)) << KORVAL_GetLastError();
        EXPECT_EQ(udwLast, 77u);
        EXPECT_EQ(sent(), std::string("PUT ") + kBoards + "/4 " + body(row.parts));
    }
}

TEST_F(VledTest, RequestsOfTheOtherExports)
{
    // Static, so the lambdas below can use it without capturing it. It is assigned in a separate
    // statement so that it is filled anew each time the test runs, not just the first time.
    static ZRClockStyle s_stClock;
    s_stClock = sampleClock();
    // A local copy lets the lambdas capture the handle by value rather than the fixture.
    void *u = lpUserID;
    const std::vector<Golden> kRows = {
        {"create sends every part and the clock style",
         [u] {
             ZRVirtualLEDInfo b = sampleBoard(&s_stClock, 0);
             UINT32 udwLast = 0;
             return KORVAL_ZR_CreateVirtualLED(u, 3, &b, &udwLast);
         },
         std::string("POST ") + kBoards + " " +
             body({kHead, kEnableType, kArea, kBackground, kFont, kContent, kClock})},
        {"create without a clock style",
         [u] {
             ZRVirtualLEDInfo b = sampleBoard(nullptr, 0);
             UINT32 udwLast = 0;
             return KORVAL_ZR_CreateVirtualLED(u, 3, &b, &udwLast);
         },
         std::string("POST ") + kBoards + " " + body({kHead, kEnableType, kArea, kBackground, kFont, kContent})},
        {"modify: the whole board below the display root, its font in its own order",
         [u] {
             // The mask asks for a single bit, yet the expected body holds all parts: unlike the
             // set, modify does not go by the mask.
             ZRVirtualLEDInfo b = sampleBoard(&s_stClock, 0x01);
             UINT32 udwLast = 0;
             return KORVAL_ZR_ModifyVirtualLED(u, 3, &b, &udwLast);
         },
         std::string("PUT ") + kBoards + "/4 " +
             body({kHead, kEnableType, kArea, kBackground, kModifyFont, kContent, kClock})},
        {"modify without a clock style sends none",
         [u] {
             ZRVirtualLEDInfo b = sampleBoard(nullptr, 0);
             UINT32 udwLast = 0;
             return KORVAL_ZR_ModifyVirtualLED(u, 3, &b, &udwLast);
         },
         std::string("PUT ") + kBoards + "/4 " +
             body({kHead, kEnableType, kArea, kBackground, kModifyFont, kContent})},
        {"delete all: no body",
         [u] {
             UINT32 udwLast = 0;
             return KORVAL_ZR_DeleteAllVirtualLED(u, 3, &udwLast);
         },
         std::string("DELETE ") + kBoards},
        {"delete one: the ID as given, no body",
         [u] {
             UINT32 udwLast = 0;
             // The largest ID must appear in the path as an unsigned decimal, not as -1.
             return KORVAL_ZR_DeleteOneVirtualLED(u, 3, 4294967295u, &udwLast);
         },
         std::string("DELETE ") + kBoards + "/4294967295"},
        {"get by the record's ID",
         [u] {
             // The board to read is named by the record passed in, so the ID has to be set before
             // the call.
             ZRVirtualLEDInfo b{};
             b.udwID = 9;
             return KORVAL_ZR_GetVirtualLED(u, 3, &b);
         },
         std::string("GET ") + kBoards + "/9"},
        {"list delete below the Manage root",
         [u] {
             // The second field of each entry is the result code. Its 9 must not appear in the
             // request, which carries the count and the IDs only.
             ZRIDResult ids[2] = {{4, 9, {}}, {4294967295u, 9, {}}};
             ZRIDResultList list{2, ids};
             return KORVAL_ZR_DeleteVirtualLEDList(u, 3, &list);
         },
         std::string("DELETE ") + kManage + R"( {"Nums":2,"IDs":[4,4294967295]})"},
        {"area below the Manage root",
         [u] {
             // The index names wall 3 and board 5. The per-part setters take both numbers from it,
             // and both end up in the path.
             ZRLEDIndex idx{3, 5};
             ZRVirtualLEDLayout l{1, 2, 3, 4};
             return KORVAL_ZR_SetVirtualLEDLayout(u, &idx, &l);
         },
         std::string("PUT ") + kManage + R"(/5/Area {"Area":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}}})"},
        {"enable flag below the display root, the value unchecked",
         [u] {
             ZRLEDIndex idx{3, 5};
             return KORVAL_ZR_SetVirtualLEDStatus(u, &idx, 4294967295u);
         },
         std::string("PUT ") + kBoards + R"(/5/Enable {"Enable":4294967295})"},
        {"background: the colour as BaseColor",
         [u] {
             ZRLEDIndex idx{3, 5};
             ZRVirtualLEDBackground bg{30, 16711680};
             return KORVAL_ZR_SetVirtualLEDBackground(u, &idx, &bg);
         },
         std::string("PUT ") + kManage + R"(/5/Background {"Background":{"Transparency":30,"BaseColor":16711680}})"},
        {"font: nine keys, the scroll keys renamed, no reference gap",
         [u] {
             ZRLEDIndex idx{3, 5};
             // font(1) sets ReferFontGap to 10, and no 10 appears in the expected body. The scroll
             // type 8 and speed 9 go out under ScrollingMode and ScrollingRate.
             ZRLEDFontInfo f = font(1);
             return KORVAL_ZR_SetVirtualLEDFontInfo(u, &idx, &f);
         },
         std::string("PUT ") + kManage +
             R"(/5/FontInfos {"FontInfo":{"Font":1,"Size":2,"ReferFontSize":3,"Color":7,"Gap":4,)"
             R"("LeftRightAlignment":5,"UpDownAlignment":6,"ScrollingMode":8,"ScrollingRate":9}})"},
        {"text",
         [u] {
             ZRLEDIndex idx{3, 5};
             // The quotes have to be escaped for JSON, while the three bytes of the UTF-8
             // character go through unchanged.
             return KORVAL_ZR_SetVirtualLEDText(u, &idx, "Exit \"B\" \xE2\x86\x92");
         },
         std::string("PUT ") + kManage + "/5/Text {\"Text\":\"Exit \\\"B\\\" \xE2\x86\x92\"}"},
    };
    for (const Golden &row : kRows) {
        SCOPED_TRACE(row.pszName);
        // One reply suits all rows: LastChange for the exports with a counter, an empty Result for
        // the list delete, which still succeeds with no element for its two IDs.
        reply(R"({"LastChange":5,"Result":[]})");
        EXPECT_TRUE(row.call()) << KORVAL_GetLastError();
        EXPECT_EQ(sent(), row.strSent);
    }
}

TEST_F(VledTest, CreateAndModifyReadTheReply)
{
    // The board starts with ID 4, so the 31 checked after the first create can only come from the
    // reply.
    ZRVirtualLEDInfo stBoard = sampleBoard(nullptr);
    UINT32 udwLast = 0;
    reply(R"({"LastChange":12,"ID":31})");
    ASSERT_TRUE(KORVAL_ZR_CreateVirtualLED(lpUserID, 3, &stBoard, &udwLast));
    EXPECT_EQ(stBoard.udwID, 31u);
    EXPECT_EQ(udwLast, 12u);

    // A reply without the keys leaves the ID as sent and the counter as it was.
    reply("{}");
    ASSERT_TRUE(KORVAL_ZR_CreateVirtualLED(lpUserID, 3, &stBoard, &udwLast));
    EXPECT_EQ(stBoard.udwID, 31u);
    EXPECT_EQ(udwLast, 12u);

    reply(R"({"LastChange":13})");
    ASSERT_TRUE(KORVAL_ZR_ModifyVirtualLED(lpUserID, 3, &stBoard, &udwLast));
    EXPECT_EQ(udwLast, 13u);

    // A refusal is passed on and writes nothing back.
    reply(R"({"LastChange":14,"ID":32})", 60261);
    // The refused reply carries 14 and 32, values not used before, so a write-back despite the
    // error would be seen in the checks below.
    EXPECT_FALSE(KORVAL_ZR_CreateVirtualLED(lpUserID, 3, &stBoard, &udwLast));
    EXPECT_EQ(KORVAL_GetLastError(), 60261u);
    EXPECT_EQ(stBoard.udwID, 31u);
    EXPECT_EQ(udwLast, 13u);
}

TEST_F(VledTest, NullArgumentsSendNothing)
{
    // With a reply in place a call that got through could succeed, so a failure below is due to
    // the argument check and not to a missing answer.
    reply("{}");
    ZRLEDIndex idx{3, 5};
    ZRVirtualLEDInfo stBoard{};
    UINT32 udwLast = 0;
    ZRIDResultList stList{0, nullptr};
    const std::vector<std::pair<const char *, std::function<BOOL()>>> kRows = {
        {"create without a counter", [&] { return KORVAL_ZR_CreateVirtualLED(lpUserID, 3, &stBoard, nullptr); }},
        {"set without a board", [&] { return KORVAL_ZR_SetVirtualLED(lpUserID, 3, nullptr, &udwLast); }},
        {"get without a board", [&] { return KORVAL_ZR_GetVirtualLED(lpUserID, 3, nullptr); }},
        {"delete one without a counter", [&] { return KORVAL_ZR_DeleteOneVirtualLED(lpUserID, 3, 1, nullptr); }},
        {"modify without a counter", [&] { return KORVAL_ZR_ModifyVirtualLED(lpUserID, 3, &stBoard, nullptr); }},
        {"list delete without a list", [&] { return KORVAL_ZR_DeleteVirtualLEDList(lpUserID, 3, nullptr); }},
        {"list delete of a count without entries",
         [&] {
             // The count is raised here, while the entry pointer stays null, so the refusal is for
             // a count that promises entries the list does not have.
             stList.dwNum = 2;
             return KORVAL_ZR_DeleteVirtualLEDList(lpUserID, 3, &stList);
         }},
        {"area without a layout", [&] { return KORVAL_ZR_SetVirtualLEDLayout(lpUserID, &idx, nullptr); }},
        {"enable without an index", [&] { return KORVAL_ZR_SetVirtualLEDStatus(lpUserID, nullptr, 1); }},
        {"background without one", [&] { return KORVAL_ZR_SetVirtualLEDBackground(lpUserID, &idx, nullptr); }},
        {"font without one", [&] { return KORVAL_ZR_SetVirtualLEDFontInfo(lpUserID, &idx, nullptr); }},
        {"text without one", [&] { return KORVAL_ZR_SetVirtualLEDText(lpUserID, &idx, nullptr); }},
    };
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.first);
        EXPECT_FALSE(row.second());
        // The error is read right after the call, before another export can replace it.
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_EQ(sent(), "");
    }
}

// Each listed board carries its own clock style, delivered into the caller's
// block; a board whose element has none delivers a zero-filled style.
TEST_F(VledTest, ListsUnderEitherKeyHandOverEachClockStyle)
{
    // Longer than the board's content field. The first board checks that the text is cut to the
    // size of the field less one, which leaves room for the terminator.
    const std::string strLong(1500, 'x');
    // Three cases in one list: a style with some keys only, no style at all, and a style with a
    // nested background but neither clock.
    const std::string strElements = R"([{"ID":1,"Content":")" + strLong +
                                    R"(","ClockDisplayStyle":{"TimeZone":"UTC","DigitalClock":{"MultiLineMode":-1},)"
                                    R"("AnalogClock":{"ShowDate":-2,"SecondHandInfo":{"Enabled":-1,"Color":5}}}},)"
                                    R"({"ID":2,"Content":"plain"},)"
                                    R"({"ID":3,"ClockDisplayStyle":{"ClockType":2,"Background":{"Color":9}}}])";
    for (const char *pszKey : {"VirtualLEDInfoList", "VirtualLEDInfos"}) {
        SCOPED_TRACE(pszKey);
        // "Num" only says whether there is a list; the array's length decides.
        reply(std::string(R"({"Num":"2",")") + pszKey + "\":" + strElements + "}");
        // Blocks are counted relative to this point, so whatever the fixture already holds does
        // not matter.
        const size_t udwLiveBefore = MEM_LiveCount();
        LPVOID lpFind = KORVAL_ZR_FindVirtualLEDList(lpUserID, 3);
        ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
        EXPECT_EQ(sent(), std::string("GET ") + kBoards);
        // Board 2 has no style in the reply but still owns a block, hence 1 + 3 = 4. That block is
        // what later delivers the zero-filled style.
        EXPECT_EQ(MEM_LiveCount() - udwLiveBefore, 1u + 3u) << "the list and one clock style per board";

        ZRClockStyle stBlock;
        std::vector<ZRVirtualLEDInfo> boards;
        for (;;) {
            // The block is filled with a non-zero pattern before each call. Without it, zeros left
            // over from an earlier board could pass for a style that was really delivered.
            std::memset(&stBlock, 0x5A, sizeof(stBlock));
            ZRVirtualLEDInfo stBoard{};
            // The caller's block has to be attached before the call, as that is where the style is
            // copied. All boards share one block, so its contents must be checked before the next
            // round overwrites them.
            stBoard.pstClockStyle = &stBlock;
            if (!KORVAL_ZR_FindNextVirtualLED(lpFind, &stBoard)) {
                break;
            }
            // The record comes back with the caller's own pointer, not one into the list's memory,
            // which is given back as the boards are taken.
            EXPECT_EQ(stBoard.pstClockStyle, &stBlock);
            boards.push_back(stBoard);
            switch (stBoard.udwID) {
            case 1:
                EXPECT_EQ(std::strlen(stBoard.szContent), sizeof(stBoard.szContent) - 1);
                EXPECT_STREQ(stBlock.szTimeZone, "UTC");
                EXPECT_EQ(stBlock.stDigitalClock.dwMultiLineMode, -1);
                EXPECT_EQ(stBlock.stAnalogClock.dwShowDate, -2);
                EXPECT_EQ(stBlock.stAnalogClock.stSecondHandInfo.dwEnabled, -1);
                EXPECT_EQ(stBlock.stAnalogClock.stSecondHandInfo.udwColor, 5u);
                // This hand is not in the reply, so it reads 0 in place of the fill pattern: a
                // delivered style replaces the whole block.
                EXPECT_EQ(stBlock.stAnalogClock.stHourHandInfo.udwColor, 0u);
                break;
            case 2: {
                const ZRClockStyle stZero{};
                EXPECT_STREQ(stBoard.szContent, "plain");
                EXPECT_EQ(std::memcmp(&stBlock, &stZero, sizeof(stBlock)), 0);
                break;
            }
            default:
                EXPECT_EQ(stBlock.udwClockType, 2u);
                EXPECT_EQ(stBlock.udwBackgroundColor, 9u);
                break;
            }
        }
        // The loop stops on the first failure of any kind, so the error is checked to make sure it
        // was the end of the list.
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
        ASSERT_EQ(boards.size(), 3u);
        EXPECT_EQ(boards[0].udwID, 1u);
        EXPECT_EQ(boards[2].udwID, 3u);
        // Taking the three boards released their three styles. What remains is the list itself,
        // which stays allocated until it is closed, even at its end.
        EXPECT_EQ(MEM_LiveCount() - udwLiveBefore, 1u) << "each delivered board gave its style back";
        EXPECT_TRUE(KORVAL_ZR_FindCloseVirtualLED(lpFind));
        EXPECT_EQ(MEM_LiveCount(), udwLiveBefore);
    }
}

// Follows the styles' memory where the caller does not take them: 1 + 3 blocks after the find, 1 +
// 2 after one board is taken without a block, and none once the list is closed.
TEST_F(VledTest, FindNextWithoutABlockAndCloseWithBoardsLeft)
{
    reply(R"({"Num":3,"VirtualLEDInfoList":[{"ID":1,"Content":"a","ClockDisplayStyle":{"ClockType":1}},)"
          R"({"ID":2},{"ID":3}]})");
    const size_t udwLiveBefore = MEM_LiveCount();
    LPVOID lpFind = KORVAL_ZR_FindVirtualLEDList(lpUserID, 3);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();

    // A caller without a block gets the board without its clock style.
    ZRVirtualLEDInfo stBoard{};
    ASSERT_TRUE(KORVAL_ZR_FindNextVirtualLED(lpFind, &stBoard));
    EXPECT_EQ(stBoard.udwID, 1u);
    EXPECT_STREQ(stBoard.szContent, "a");
    // The reply had a style for this board, but the pointer stays null: the caller is not handed a
    // block it would have to free.
    EXPECT_EQ(stBoard.pstClockStyle, nullptr);
    // The style of the first board is released although nobody received it.
    EXPECT_EQ(MEM_LiveCount() - udwLiveBefore, 1u + 2u);

    // Two boards never taken: closing gives their styles back.
    EXPECT_TRUE(KORVAL_ZR_FindCloseVirtualLED(lpFind));
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore);
    // A closed handle is refused, so a late call gets FALSE and no board.
    EXPECT_FALSE(KORVAL_ZR_FindNextVirtualLED(lpFind, &stBoard));
}

TEST_F(VledTest, ListRepliesWithoutBoards)
{
    struct Row {
        const char *pszName;
        std::string strReply;
        UINT32 udwError;
    };
    // Num is looked at first: with 0 or no Num the find ends with 11, even though the array holds
    // a board. With Num 1 the array must exist and be an array, otherwise the error is 0xFFFFFFFF.
    const std::vector<Row> kRows = {
        {"Num 0 with an array", R"({"Num":0,"VirtualLEDInfoList":[{"ID":1}]})", 11},
        {"no Num", R"({"VirtualLEDInfoList":[{"ID":1}]})", 11},
        {"no array", R"({"Num":1})", 0xFFFFFFFFu},
        {"an array that is none", R"({"Num":1,"VirtualLEDInfos":{"ID":1}})", 0xFFFFFFFFu},
    };
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.pszName);
        reply(row.strReply);
        const size_t udwLiveBefore = MEM_LiveCount();
        EXPECT_EQ(KORVAL_ZR_FindVirtualLEDList(lpUserID, 3), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), row.udwError);
        // A find that returns null leaves no handle to close, so it must have released all it
        // allocated by itself.
        EXPECT_EQ(MEM_LiveCount(), udwLiveBefore);
    }
}

TEST_F(VledTest, GetWithoutABlockFillsTheBoard)
{
    reply(R"({"ID":4,"Enable":1,"Area":{"TopLeft":{"X":7}},"FontInfo":{"ReferFontGap":3},)"
          R"("ClockDisplayStyle":{"ClockType":2}})");
    ZRVirtualLEDInfo stBoard{};
    stBoard.udwID = 4;
    // A marker for a partial reply: Area has a TopLeft with X only, so Y must keep 99 while X
    // becomes 7.
    stBoard.udwTopLeftY = 99;
    ASSERT_TRUE(KORVAL_ZR_GetVirtualLED(lpUserID, 3, &stBoard));
    EXPECT_EQ(stBoard.udwEnable, 1u);
    EXPECT_EQ(stBoard.udwTopLeftX, 7u);
    EXPECT_EQ(stBoard.udwTopLeftY, 99u) << "a key the reply lacks leaves its field";
    EXPECT_EQ(stBoard.stFontInfo.udwReferFontGap, 3u);
    // The reply's clock style is dropped when the record offers no block. The read still succeeds
    // and fills the other fields.
    EXPECT_EQ(stBoard.pstClockStyle, nullptr);
}

// Against the controller devsim plays: boards made, read, changed by either
// family of requests and deleted, with the walls' last-change counter.
TEST_F(VledTest, BoardsKeptByTheController)
{
    keepWalls();
    ZRClockStyle stClock = sampleClock();
    ZRVirtualLEDInfo stBoard = sampleBoard(&stClock);
    UINT32 udwLast = 0;
    // The counter is read from the simulated device before the first change, so the test does not
    // depend on its starting value.
    const UINT32 udwBefore = device->wallLastChange();
    ASSERT_TRUE(KORVAL_ZR_CreateVirtualLED(lpUserID, 3, &stBoard, &udwLast)) << KORVAL_GetLastError();
    EXPECT_EQ(udwLast, udwBefore + 1);
    const UINT32 udwID = stBoard.udwID;
    // This board also asks for ID 4, the sample's default, but the controller has to give it an ID
    // different from the first one's.
    ZRVirtualLEDInfo stSecond = sampleBoard(nullptr);
    ASSERT_TRUE(KORVAL_ZR_CreateVirtualLED(lpUserID, 3, &stSecond, &udwLast));
    EXPECT_NE(stSecond.udwID, udwID);

    // Reads a board into a fresh record, so nothing from an earlier read can hide a missing key.
    // The returned copy still points to stInto, which must live as long as the copy is used.
    auto read = [&](UINT32 udwBoard, ZRClockStyle &stInto) {
        ZRVirtualLEDInfo st{};
        st.udwID = udwBoard;
        st.pstClockStyle = &stInto;
        EXPECT_TRUE(KORVAL_ZR_GetVirtualLED(lpUserID, 3, &st)) << KORVAL_GetLastError();
        return st;
    };
    ZRClockStyle stReadClock{};
    ZRVirtualLEDInfo stRead = read(udwID, stReadClock);
    // The comparison stops before pstClockStyle, since the two records point to different blocks.
    // The styles behind the pointers are compared on their own.
    EXPECT_EQ(std::memcmp(&stRead, &stBoard, offsetof(ZRVirtualLEDInfo, pstClockStyle)), 0);
    EXPECT_EQ(std::memcmp(&stReadClock, &stClock, sizeof(stClock)), 0);

    // The set sends the content and with it the clock style.
    stBoard.udwChangeMask = KORVAL_ZR_VLED_CONTENT;
    std::snprintf(stBoard.szContent, sizeof(stBoard.szContent), "Closed");
    // The board points to stClock, so this change travels with the set although only the content
    // bit is in the mask.
    stClock.udwClockType = 2;
    stBoard.udwEnable = 0;  // not in the mask
    ASSERT_TRUE(KORVAL_ZR_SetVirtualLED(lpUserID, 3, &stBoard, &udwLast));
    stRead = read(udwID, stReadClock);
    EXPECT_STREQ(stRead.szContent, "Closed");
    EXPECT_EQ(stReadClock.udwClockType, 2u);
    // The device still has 1: the 0 in the record was not sent, as its bit is not in the mask.
    EXPECT_EQ(stRead.udwEnable, 1u);

    // The older per-part requests.
    ZRLEDIndex idx{3, udwID};
    ZRVirtualLEDLayout stLayout{5, 6, 7, 8};
    ZRVirtualLEDBackground stBackground{1, 2};
    // font(40) makes the scroll speed 48 and the reference gap 49. After the request the speed
    // must read 48, but the gap still 10 from the board's creation, because this request does not
    // carry it.
    ZRLEDFontInfo stFont = font(40);
    ASSERT_TRUE(KORVAL_ZR_SetVirtualLEDLayout(lpUserID, &idx, &stLayout)) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_ZR_SetVirtualLEDStatus(lpUserID, &idx, 0)) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_ZR_SetVirtualLEDBackground(lpUserID, &idx, &stBackground)) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_ZR_SetVirtualLEDFontInfo(lpUserID, &idx, &stFont)) << KORVAL_GetLastError();
    ASSERT_TRUE(KORVAL_ZR_SetVirtualLEDText(lpUserID, &idx, "Open")) << KORVAL_GetLastError();
    stRead = read(udwID, stReadClock);
    EXPECT_EQ(stRead.udwTopLeftX, 5u);
    EXPECT_EQ(stRead.udwBottomRightY, 8u);
    EXPECT_EQ(stRead.udwEnable, 0u);
    // The setter sends the colour as BaseColor and the read finds it under Color, so the two names
    // must lead to the same stored value.
    EXPECT_EQ(stRead.udwBackgroundColor, 2u);
    EXPECT_EQ(stRead.stFontInfo.udwScrollSpeed, stFont.udwScrollSpeed);
    EXPECT_EQ(stRead.stFontInfo.udwReferFontGap, 10u) << "the font request leaves the reference gap";
    EXPECT_STREQ(stRead.szContent, "Open");

    LPVOID lpFind = KORVAL_ZR_FindVirtualLEDList(lpUserID, 3);
    ASSERT_NE(lpFind, nullptr) << KORVAL_GetLastError();
    EXPECT_TRUE(KORVAL_ZR_FindCloseVirtualLED(lpFind));

    // The list delete: one result per ID, each from its own element.
    ZRIDResult results[2] = {{udwID, 99, {}}, {777, 99, {}}};
    // Both codes start at 99, so each has to be overwritten. The call returns TRUE although 777
    // does not exist; the failure shows only in that entry's code, so a caller must look at each
    // entry.
    ZRIDResultList stList{2, results};
    ASSERT_TRUE(KORVAL_ZR_DeleteVirtualLEDList(lpUserID, 3, &stList)) << KORVAL_GetLastError();
    EXPECT_EQ(results[0].dwResultCode, 0);
    EXPECT_EQ(results[1].dwResultCode, 60261);
    // stRead still carries the ID of the deleted board, so this asks for it once more and gets the
    // error the unknown ID got in the list delete.
    EXPECT_FALSE(KORVAL_ZR_GetVirtualLED(lpUserID, 3, &stRead));
    EXPECT_EQ(KORVAL_GetLastError(), 60261u);

    ASSERT_TRUE(KORVAL_ZR_DeleteOneVirtualLED(lpUserID, 3, stSecond.udwID, &udwLast));
    EXPECT_EQ(udwLast, device->wallLastChange());
    // The second board was just deleted, so it is made again to give the delete of all boards
    // something to remove.
    ASSERT_TRUE(KORVAL_ZR_CreateVirtualLED(lpUserID, 3, &stSecond, &udwLast));
    ASSERT_TRUE(KORVAL_ZR_DeleteAllVirtualLED(lpUserID, 3, &udwLast));
    EXPECT_EQ(udwLast, device->wallLastChange());
    // An emptied wall gives no handle at all: the find itself reports the end of the list, and
    // there is nothing to close.
    EXPECT_EQ(KORVAL_ZR_FindVirtualLEDList(lpUserID, 3), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
}

// The clock-style warning stands where a style would have gone and the
// board has none; nowhere else.
TEST_F(VledLogTest, ClockStyleWarningWhereAStyleIsMissing)
{
    // The call receives the board by reference because some rows set the change mask first. bBlock
    // says whether the board has a style, bWarns whether the log must contain the warning.
    struct Row {
        const char *pszName;
        std::function<BOOL(void *, ZRVirtualLEDInfo &)> call;
        bool bBlock;
        bool bWarns;
    };
    const std::vector<Row> kRows = {
        {"create without a style",
         [](void *u, ZRVirtualLEDInfo &b) {
             UINT32 udwLast = 0;
             return KORVAL_ZR_CreateVirtualLED(u, 3, &b, &udwLast);
         },
         false, true},
        {"create with one",
         [](void *u, ZRVirtualLEDInfo &b) {
             UINT32 udwLast = 0;
             return KORVAL_ZR_CreateVirtualLED(u, 3, &b, &udwLast);
         },
         true, false},
        {"set of the font without a style",
         [](void *u, ZRVirtualLEDInfo &b) {
             UINT32 udwLast = 0;
             // The font bit calls for a clock style just as the content does, so a missing one is
             // logged. The background bit in the next case does not.
             b.udwChangeMask = KORVAL_ZR_VLED_FONT;
             return KORVAL_ZR_SetVirtualLED(u, 3, &b, &udwLast);
         },
         false, true},
        {"set of the background needs no style",
         [](void *u, ZRVirtualLEDInfo &b) {
             UINT32 udwLast = 0;
             b.udwChangeMask = KORVAL_ZR_VLED_BACKGROUND;
             return KORVAL_ZR_SetVirtualLED(u, 3, &b, &udwLast);
         },
         false, false},
        {"get without a style", [](void *u, ZRVirtualLEDInfo &b) { return KORVAL_ZR_GetVirtualLED(u, 3, &b); }, false,
         true},
        {"modify without a style", [](void *u, ZRVirtualLEDInfo &b) {
             // Modify also goes without the style when there is none, but says nothing in the log,
             // unlike create.
             UINT32 udwLast = 0;
             return KORVAL_ZR_ModifyVirtualLED(u, 3, &b, &udwLast);
         },
         false, false},
    };
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.pszName);
        reply(R"({"LastChange":2})");
        ZRClockStyle stClock = sampleClock();
        ZRVirtualLEDInfo stBoard = sampleBoard(row.bBlock ? &stClock : nullptr);
        // Reads and drops what was logged so far, so the search after the call sees only the lines
        // of that call.
        newLog();
        // The call has to succeed in all rows: a missing style is worth a warning but is no error.
        EXPECT_TRUE(row.call(lpUserID, stBoard)) << KORVAL_GetLastError();
        const bool bWarned = newLog().find("pstClockStyle is NULL, please allocate memory.") != std::string::npos;
        EXPECT_EQ(bWarned, row.bWarns);
    }

    ZRLEDIndex idx{3, 5};
    newLog();
    EXPECT_FALSE(KORVAL_ZR_SetVirtualLEDLayout(lpUserID, &idx, nullptr));
    // The search text ends at the colon, so what the log prints after the parameter's name is left
    // open.
    EXPECT_NE(newLog().find("Invalid param, pstLayout: "), std::string::npos);
}

}  // namespace zr_test
