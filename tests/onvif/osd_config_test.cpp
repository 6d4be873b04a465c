// The on-screen displays of an ONVIF channel: the device's OSDs sorted into
// the date-and-time, channel-name and overlay slots, positions between the
// grid and the device's vectors, and writes that change, create or delete
// the OSDs the simulated camera keeps; and the flat list.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace onvif_test {

namespace {

using Osd = devsim::OnvifSettings::Osd;

// An empty strPos leaves a Position that holds just its type, which
// PositionsAndFormatsFromTheDevice needs for its corner case.
std::string position(const std::string &strPos)
{
    return "<tt:Position><tt:Type>Custom</tt:Type>" + strPos + "</tt:Position>";
}

// The text and position go into the XML as given, without escaping, so callers pass strings that
// are valid inside an element. The source token VSC_VS_1 is the one the create request is later
// checked for.
Osd plain(const std::string &strToken, const std::string &strText, const std::string &strPos = "<tt:Pos x=\"0\" y=\"0\"/>")
{
    return {strToken, "<tt:VideoSourceConfigurationToken>VSC_VS_1</tt:VideoSourceConfigurationToken><tt:Type>Text"
                      "</tt:Type>" + position(strPos) + "<tt:TextString><tt:Type>Plain</tt:Type><tt:PlainText>" +
                          strText + "</tt:PlainText></tt:TextString>"};
}

// The position is fixed at (-0.5, 0.5), which reads back as 2500, 2500 on the grid. The FontSize
// is there so that WritesChangeCreateAndDelete can see it disappear when the formats change.
Osd clock(const std::string &strToken, const std::string &strDate, const std::string &strTime)
{
    return {strToken, "<tt:VideoSourceConfigurationToken>VSC_VS_1</tt:VideoSourceConfigurationToken><tt:Type>Text"
                      "</tt:Type>" + position("<tt:Pos x=\"-0.5\" y=\"0.5\"/>") +
                          "<tt:TextString><tt:Type>DateAndTime</tt:Type><tt:DateFormat>" + strDate +
                          "</tt:DateFormat><tt:TimeFormat>" + strTime + "</tt:TimeFormat><tt:FontSize>32</tt:FontSize>"
                          "</tt:TextString>"};
}

class OsdConfigTest : public SettingsSessionTest {
protected:
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        login();
    }
    // The struct is zeroed first, so a non-zero field afterwards was put there by the getter. The
    // check is an EXPECT because a gtest ASSERT can't be used in a function that returns a value;
    // after a failed read the test therefore goes on.
    OSDCfg read()
    {
        OSDCfg stCfg;
        std::memset(&stCfg, 0, sizeof(stCfg));
        EXPECT_EQ(m_dev->getOSDCfg(1, &stCfg), 0u);
        return stCfg;
    }
    // Lists the slot tokens of the first stream of channel 1, with an empty string for a free
    // slot. The table is kept in a local so that the strings outlive the loop over them; at()
    // throws if the channel or stream is absent.
    std::vector<std::string> tokens()
    {
        std::vector<std::string> vec;
        const OnvifChannelTable table = m_dev->channelTable();
        for (const std::string &s : table.at(1).vecStreams.at(0).astrOsdTokens) {
            vec.push_back(s);
        }
        return vec;
    }
    // The pointer goes into a static copy of the camera's OSDs that the next call replaces. It is
    // good until then, so a test finishes with one result before asking for another token. Null
    // means that the camera no longer keeps that token.
    const Osd *stored(const std::string &strToken) const
    {
        static std::vector<Osd> s_copy;
        s_copy = m_settings.osds();
        for (const Osd &o : s_copy) {
            if (o.token == strToken) {
                return &o;
            }
        }
        return nullptr;
    }
};

}  // namespace

// The token list has eight places: the clock first, the channel name second, then six overlays. In
// the first case token 1 takes the name although 5 came earlier, and 5 ends up behind 7, so the
// overlays read C, A. Without a token 1 the first plain OSD is the name and the others keep their
// order.
TEST_F(OsdConfigTest, DeviceOsdsSortIntoTheSlots)
{
    const struct {
        const char *pszName;
        std::vector<Osd> osds;
        const char *pszChannelName;
        std::vector<std::string> overlays;
        std::vector<std::string> tokenList;
    } cases[] = {
        {"name by token 1",
         {plain("5", "A"), clock("D", "yyyy-MM-dd", "HH:mm:ss"), plain("1", "B"), plain("7", "C")},
         "B",
         {"C", "A"},
         {"D", "1", "7", "5", "", "", "", ""}},
        {"no token 1: the first plain one",
         {plain("5", "A"), clock("D", "yyyy-MM-dd", "HH:mm:ss"), plain("2", "B"), plain("7", "C")},
         "A",
         {"B", "C"},
         {"D", "5", "2", "7", "", "", "", ""}},
        {"only the name", {plain("1", "N")}, "N", {}, {"", "1", "", "", "", "", "", ""}},
        {"eight plain ones: the eighth skipped",
         {plain("1", "N"), plain("11", "a"), plain("12", "b"), plain("13", "c"), plain("14", "d"), plain("15", "e"),
          plain("16", "f"), plain("17", "g")},
         "N",
         {"a", "b", "c", "d", "e", "f"},
         {"", "1", "11", "12", "13", "14", "15", "16"}},
    };
    for (const auto &c : cases) {
        m_settings.setOsds(c.osds);
        login();
        const OSDCfg stCfg = read();
        EXPECT_STREQ(stCfg.stName.szText, c.pszChannelName) << c.pszName;
        EXPECT_EQ(stCfg.stName.udwEnable, 1u) << c.pszName;
        // Fatal, because the loop below compares as many overlay slots as the case lists.
        ASSERT_EQ(stCfg.usOverlayNum, c.overlays.size()) << c.pszName;
        for (size_t i = 0; i < c.overlays.size(); ++i) {
            EXPECT_STREQ(stCfg.astOverlay[i].szText, c.overlays[i].c_str()) << c.pszName;
            EXPECT_EQ(stCfg.astOverlay[i].udwEnable, 1u) << c.pszName;
        }
        // A missing clock leaves the first place empty instead of moving the others up, as the
        // last two cases show.
        EXPECT_EQ(tokens(), c.tokenList) << c.pszName;
    }
    EXPECT_TRUE(m_log.contains("The OSD token error : 17"));
    // No date-and-time OSD: disabled at (200, 200), 24-hour clock, date format 4.
    const OSDCfg stCfg = read();
    // The camera still holds the eight plain OSDs of the last case, so this read finds no clock.
    // 200, 200 and 4 are defaults written by the getter, since read() started from zeros.
    EXPECT_EQ(stCfg.stTime.udwEnable, 0u);
    EXPECT_EQ(stCfg.stTime.udwX, 200u);
    EXPECT_EQ(stCfg.stTime.udwY, 200u);
    EXPECT_EQ(stCfg.stTime.udwTimeFormat, 0u);
    EXPECT_EQ(stCfg.stTime.udwDateFormat, 4u);
}

// The device's axes run from -1 to 1 with y pointing up, the grid from 0 to 10000 with y pointing
// down. So x becomes (x + 1) * 5000 and y becomes (1 - y) * 5000: 0.5 gives 7500, and -0.333 gives
// 1.333 * 5000 = 6665.
TEST_F(OsdConfigTest, PositionsAndFormatsFromTheDevice)
{
    const struct {
        std::string strPos;
        uint32_t udwX, udwY;
    } positions[] = {
        {"<tt:Pos x=\"0.5\" y=\"-0.333\"/>", 7500, 6665},
        {"", 10000, 10000},  // LowerRight below
        {"<tt:Pos x=\"-1\" y=\"1\"/>", 0, 0},
    };
    for (const auto &p : positions) {
        Osd stOsd = plain("1", "N", p.strPos);
        if (p.strPos.empty()) {
            // With no vector the named corner decides, and the lower right one is 10000, 10000.
            // The 6 is the length of "Custom".
            stOsd.innerXml.replace(stOsd.innerXml.find("Custom"), 6, "LowerRight");
        }
        m_settings.setOsds({stOsd});
        const OSDCfg stCfg = read();
        EXPECT_EQ(stCfg.stName.udwX, p.udwX) << p.strPos;
        EXPECT_EQ(stCfg.stName.udwY, p.udwY) << p.strPos;
    }
    // Both 12-hour spellings, with h and with hh, read as 1. A date format that isn't recognised
    // falls back to 4 and a time format to 0, the same values as with no clock at all, but the
    // slot stays enabled.
    const struct {
        const char *pszDate, *pszTime;
        uint32_t udwDate, udwTime;
    } formats[] = {
        {"M/d/yyyy", "h:mm:ss tt", 0, 1},      {"dd MMMM, yyyy", "HH:mm:ss", 7, 0},
        {"dddd, MMMM dd, yyyy", "hh:mm:ss tt", 5, 1}, {"unknown", "H:mm:ss", 4, 0},
        {"yyyy/MM/dd", "odd", 3, 0},
    };
    for (const auto &f : formats) {
        m_settings.setOsds({clock("D", f.pszDate, f.pszTime)});
        const OSDCfg stCfg = read();
        EXPECT_EQ(stCfg.stTime.udwEnable, 1u);
        EXPECT_EQ(stCfg.stTime.udwDateFormat, f.udwDate) << f.pszDate;
        EXPECT_EQ(stCfg.stTime.udwTimeFormat, f.udwTime) << f.pszTime;
        EXPECT_EQ(stCfg.stTime.udwX, 2500u);
        EXPECT_EQ(stCfg.stTime.udwY, 2500u);
    }
    EXPECT_TRUE(m_log.contains("Get OSD TimeFormat error, OSD TimeFormat type : odd"));
}

// One write covers the three outcomes: a slot with an OSD is changed, a disabled slot with an OSD
// loses it, and an enabled slot without one gets a new OSD.
TEST_F(OsdConfigTest, WritesChangeCreateAndDelete)
{
    m_settings.setOsds({clock("D", "yyyy-MM-dd", "HH:mm:ss"), plain("1", "gate", "<tt:Pos x=\"0\" y=\"0\"/>"),
                        plain("9", "old overlay")});
    OSDCfg stCfg = read();
    ASSERT_EQ(stCfg.usOverlayNum, 1u);
    stCfg.stTime.udwX = 0;
    stCfg.stTime.udwY = 0;
    stCfg.stTime.udwTimeFormat = 1;
    stCfg.stTime.udwDateFormat = 2;
    std::snprintf(stCfg.stName.szText, sizeof(stCfg.stName.szText), "north gate");
    stCfg.stName.udwX = 7500;
    stCfg.stName.udwY = 10000;
    stCfg.astOverlay[0].udwEnable = 0;  // deleted
    // Overlay 1 has no OSD behind it, so enabling it makes a CreateOSD. The count of 2 below is
    // needed to bring this slot into the write.
    stCfg.astOverlay[1] = {1, 5000, 5000, "new overlay"};
    stCfg.usOverlayNum = 2;
    ASSERT_EQ(m_dev->setOSDCfg(1, &stCfg), 0u);

    const Osd *pTime = stored("D");
    ASSERT_NE(pTime, nullptr);
    EXPECT_NE(pTime->innerXml.find("<tt:DateFormat>dd/MM/yyyy</tt:DateFormat>"), std::string::npos);
    EXPECT_NE(pTime->innerXml.find("<tt:TimeFormat>hh:mm:ss tt</tt:TimeFormat>"), std::string::npos);
    EXPECT_EQ(pTime->innerXml.find("FontSize"), std::string::npos);  // cleared on a change
    // Grid 0, 0 goes back to x = 0 / 5000 - 1 = -1 and y = 1 - 0 / 5000 = 1. The search text stops
    // at the last quote, so how the tag is closed doesn't matter.
    EXPECT_NE(pTime->innerXml.find("<tt:Pos x=\"-1\" y=\"1\""), std::string::npos) << pTime->innerXml;
    const Osd *pName = stored("1");
    ASSERT_NE(pName, nullptr);
    EXPECT_NE(pName->innerXml.find("<tt:PlainText>north gate</tt:PlainText>"), std::string::npos);
    // 7500 / 5000 - 1 = 0.5 and 1 - 10000 / 5000 = -1.
    EXPECT_NE(pName->innerXml.find("<tt:Pos x=\"0.5\" y=\"-1\""), std::string::npos) << pName->innerXml;
    EXPECT_EQ(stored("9"), nullptr);
    EXPECT_EQ(m_camera.requests("CreateOSD").size(), 1u);
    EXPECT_EQ(m_camera.requests("CreateOSD")[0].text("VideoSourceConfigurationToken"), "VSC_VS_1");

    const OSDCfg stBack = read();
    EXPECT_STREQ(stBack.stName.szText, "north gate");
    EXPECT_EQ(stBack.stName.udwX, 7500u);
    EXPECT_EQ(stBack.stName.udwY, 10000u);
    EXPECT_EQ(stBack.stTime.udwDateFormat, 2u);
    EXPECT_EQ(stBack.stTime.udwTimeFormat, 1u);
    // The deleted overlay leaves no gap: the one written from slot 1 is read back in slot 0.
    ASSERT_EQ(stBack.usOverlayNum, 1u);
    EXPECT_STREQ(stBack.astOverlay[0].szText, "new overlay");
    EXPECT_EQ(stBack.astOverlay[0].udwX, 5000u);
}

TEST_F(OsdConfigTest, WriteChecksAndDisabledSlots)
{
    OSDCfg stCfg;
    std::memset(&stCfg, 0, sizeof(stCfg));
    // One past the end of the grid, which runs to 10000 inclusive.
    stCfg.stTime.udwX = 10001;
    EXPECT_EQ(m_dev->setOSDCfg(1, &stCfg), 102u);
    stCfg.stTime.udwX = 0;
    stCfg.usOverlayNum = 3;
    // Index 2 is within the count of 3, so it is checked even though the slot is disabled. The log
    // line names X, which is 0, while Y is the value out of range.
    stCfg.astOverlay[2].udwY = 20000;
    EXPECT_EQ(m_dev->setOSDCfg(1, &stCfg), 102u);
    EXPECT_TRUE(m_log.contains("Set OSD cfg. Invalid param, text overlay [2] area scope locate X : 0"));
    // Both refusals come before anything is sent to the camera.
    EXPECT_EQ(m_camera.requests().size(), 0u);

    // Nine overlays: only six are looked at and written. Everything
    // disabled on an empty device: nothing but the two reads.
    stCfg.astOverlay[2].udwY = 0;
    stCfg.usOverlayNum = 9;
    ASSERT_EQ(m_dev->setOSDCfg(1, &stCfg), 0u);
    EXPECT_EQ(count("GetOSDs"), 2u);
    EXPECT_EQ(m_camera.requests().size(), 2u);

    // A failing step ends the write: -1, and what came before stays.
    stCfg.stName = {1, 0, 0, "name"};
    m_camera.fault("CreateOSD", devsim::SoapFault::invalidArgVal(), 1);
    // The result is unsigned, so -1 arrives as 0xFFFFFFFF.
    EXPECT_EQ(m_dev->setOSDCfg(1, &stCfg), static_cast<uint32_t>(-1));
    EXPECT_TRUE(m_log.contains("Create OSD fail, errcode : "));
}

TEST_F(OsdConfigTest, TheFlatList)
{
    m_settings.setOsds({clock("0", "yyyy-MM-dd", "HH:mm:ss"), plain("1", "gate"), plain("00120", "x"),
                        plain("long-token", "y")});
    std::unique_ptr<OSDCfgEx> pList(new OSDCfgEx());
    std::memset(pList.get(), 0, sizeof(OSDCfgEx));
    // Set after the zeroing, so that an untouched ID shows as 42 and can't be mistaken for a
    // written 0.
    pList->astEntry[3].udwID = 42;
    ASSERT_EQ(m_dev->getOSDCfgEx(1, pList.get()), 0u);
    ASSERT_EQ(pList->udwNum, 4u);
    // A one-digit token gives its number plus 1, so "0" is 1 and "1" is 2. IDs can repeat: "00120"
    // also comes out as 1 below.
    EXPECT_EQ(pList->astEntry[0].udwID, 1u);
    EXPECT_EQ(pList->astEntry[0].udwType, 0u);
    // A clock's text is its date format and time format joined by a dot; the write further down
    // splits it at the dot again.
    EXPECT_STREQ(pList->astEntry[0].szText, "yyyy-MM-dd.HH:mm:ss");
    EXPECT_EQ(pList->astEntry[1].udwID, 2u);
    EXPECT_EQ(pList->astEntry[1].udwType, 1u);
    EXPECT_STREQ(pList->astEntry[1].szText, "gate");
    EXPECT_EQ(pList->astEntry[2].udwID, 1u);   // the fifth character's number + 1
    EXPECT_EQ(pList->astEntry[3].udwID, 42u);  // another length: left as it was

    pList->udwNum = 1;
    // A clock (type 0) at grid 10000, 0, which is x = 10000 / 5000 - 1 = 1 and y = 1 - 0 = 1 for
    // the device.
    pList->astEntry[0] = {1, 0, 10000, 0, "dd/MM/yyyy.hh:mm:ss tt"};
    ASSERT_EQ(m_dev->setOSDCfgEx(1, pList.get()), 0u);
    const devsim::SoapRequest req = m_camera.requests("SetOSD").at(0);
    EXPECT_EQ(req.text("DateFormat"), "dd/MM/yyyy");
    EXPECT_EQ(req.text("TimeFormat"), "hh:mm:ss tt");
    // Unlike the CreateOSD of the slot-based write, this request carries no source token.
    EXPECT_EQ(req.element("VideoSourceConfigurationToken"), "");
    EXPECT_FLOAT_EQ(attribute(req, "Pos", "x"), 1.0f);
    EXPECT_FLOAT_EQ(attribute(req, "Pos", "y"), 1.0f);

    pList->astEntry[0].udwID = 9;
    EXPECT_EQ(m_dev->setOSDCfgEx(1, pList.get()), 102u);
    // Still the one request from before: the ID was refused before sending.
    EXPECT_EQ(m_camera.requests("SetOSD").size(), 1u);
}

}  // namespace onvif_test
