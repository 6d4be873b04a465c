// Presets of ONVIF cameras as they come: cameras that take the caller's
// numbers as tokens, cameras that name their presets themselves ("P001",
// "Home"), and cameras with both. Each preset is listed under an ID, and going
// to, setting and removing that ID, and the cruise spots that name it, reach
// the camera's own token.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session_fixture.h"

namespace onvif_test {

namespace {

enum PresetCommand : uint32_t { kSet = 0, kRemove = 1, kGoto = 2 };

struct PresetCamera {
    const char *pszWhat;
    std::vector<devsim::OnvifPreset> vecPresets;  // in the camera's order
    const char *pszOwnTokens;                     // the camera's own naming; empty: it takes the caller's
    std::vector<int32_t> vecIds;                  // the ID each preset is listed under
    const char *pszNewToken;                      // the token a preset set under kNewId gets
};

constexpr int32_t kNewId = 9;

const PresetCamera kCameras[] = {
    {"numeric", {{"1", "Gate"}, {"2", "Door"}, {"5", "Yard"}}, "", {1, 2, 5}, "9"},
    {"named",
     {{"P001", "Gate"}, {"P002", "Door"}, {"DarkAutoIROn", "Night"}, {"Home", "Home"}},
     "P%03d",
     {1, 2, 3, 4},
     "P003"},
    // A number keeps its own ID; "cam_1" finds 1 taken by "p1" and takes the
    // lowest free one after "Home".
    {"mixed", {{"3", "Gate"}, {"p1", "Door"}, {"Home", "Home"}, {"cam_1", "Side"}}, "p%d", {3, 1, 2, 4}, "p2"},
};

std::string tourXml(const std::vector<std::string> &vecSpotTokens)
{
    std::string strSpots;
    for (const std::string &strToken : vecSpotTokens) {
        strSpots += "<tt:TourSpot><tt:PresetDetail><tt:PresetToken>" + strToken +
                    "</tt:PresetToken></tt:PresetDetail><tt:StayTime>PT5S</tt:StayTime></tt:TourSpot>";
    }
    return "<tptz:GetPresetToursResponse><tptz:PresetTour token=\"1\"><tt:Name>round</tt:Name>" + strSpots +
           "</tptz:PresetTour></tptz:GetPresetToursResponse>";
}

class PresetIdsTest : public SettingsSessionTest, public ::testing::WithParamInterface<PresetCamera> {
protected:
    void SetUp() override
    {
        SettingsSessionTest::SetUp();
        m_settings.setPresets(GetParam().vecPresets);
        m_settings.setOwnPresetTokens(GetParam().pszOwnTokens);
        login();
    }
    std::unique_ptr<PresetListV30> list()
    {
        std::unique_ptr<PresetListV30> pList(new PresetListV30());
        EXPECT_EQ(m_dev->getPTZPresetList(1, pList.get()), 0u);
        return pList;
    }
    uint32_t command(uint32_t udwCmd, int32_t dwID, const char *pszName = "")
    {
        PresetInfo stPreset;
        std::memset(&stPreset, 0, sizeof(stPreset));
        stPreset.dwID = dwID;
        std::snprintf(stPreset.szName, sizeof(stPreset.szName), "%s", pszName);
        return m_dev->ctrlPTZPreset(1, udwCmd, &stPreset);
    }
    // The token the last request of the operation named ("-" when it named none).
    std::string sentToken(const std::string &strOperation)
    {
        const auto reqs = m_camera.requests(strOperation);
        if (reqs.empty()) {
            return "(not sent)";
        }
        return reqs.back().element("PresetToken").empty() ? "-" : reqs.back().text("PresetToken");
    }
    // The ID the list gives the token; -1 when it lists none.
    static int32_t idOf(const PresetListV30 &stList, const std::vector<devsim::OnvifPreset> &vecOnCamera,
                        const std::string &strToken)
    {
        for (uint32_t i = 0; i < stList.udwNum && i < vecOnCamera.size(); ++i) {
            if (vecOnCamera[i].token == strToken) {
                return stList.astPresetInfo[i].dwID;
            }
        }
        return -1;
    }
};

}  // namespace

TEST_P(PresetIdsTest, ListedIdsGoToTheCamerasTokens)
{
    const PresetCamera &cam = GetParam();
    auto pList = list();
    ASSERT_EQ(pList->udwNum, cam.vecPresets.size());
    for (size_t i = 0; i < cam.vecPresets.size(); ++i) {
        EXPECT_EQ(pList->astPresetInfo[i].dwID, cam.vecIds[i]) << cam.vecPresets[i].token;
        EXPECT_EQ(std::string(pList->astPresetInfo[i].szName), cam.vecPresets[i].name);
    }
    for (size_t i = 0; i < cam.vecPresets.size(); ++i) {
        ASSERT_EQ(command(kGoto, cam.vecIds[i]), 0u) << cam.vecPresets[i].token;
        EXPECT_EQ(sentToken("GotoPreset"), cam.vecPresets[i].token);
    }
    // Read again, every preset keeps its ID.
    auto pAgain = list();
    ASSERT_EQ(pAgain->udwNum, cam.vecPresets.size());
    for (size_t i = 0; i < cam.vecPresets.size(); ++i) {
        EXPECT_EQ(pAgain->astPresetInfo[i].dwID, cam.vecIds[i]);
    }
    // An ID the channel has no preset under goes out as its number, which a
    // camera that names its presets refuses.
    EXPECT_EQ(command(kGoto, 77), cam.pszOwnTokens[0] != '\0' ? 102u : 0u);
    EXPECT_EQ(sentToken("GotoPreset"), "77");
}

TEST_P(PresetIdsTest, SetAndRemoveSendTheCamerasTokens)
{
    const PresetCamera &cam = GetParam();
    (void)list();

    // Setting a listed ID stores that preset again, under its new name.
    ASSERT_EQ(command(kSet, cam.vecIds[0], "Main gate"), 0u);
    EXPECT_EQ(sentToken("SetPreset"), cam.vecPresets[0].token);
    std::vector<devsim::OnvifPreset> vecOnCamera = m_settings.presets();
    ASSERT_EQ(vecOnCamera.size(), cam.vecPresets.size());
    EXPECT_EQ(vecOnCamera[0].name, "Main gate");

    // A new ID: a camera that takes the caller's tokens gets the number; one
    // that names its presets gets none and names the preset itself. Either
    // way the ID reaches the new preset at once and in the list.
    ASSERT_EQ(command(kSet, kNewId, "Porch"), 0u);
    EXPECT_EQ(sentToken("SetPreset"), cam.pszOwnTokens[0] != '\0' ? "-" : std::to_string(kNewId));
    vecOnCamera = m_settings.presets();
    ASSERT_EQ(vecOnCamera.size(), cam.vecPresets.size() + 1);
    EXPECT_EQ(vecOnCamera.back().token, cam.pszNewToken);
    ASSERT_EQ(command(kGoto, kNewId), 0u);
    EXPECT_EQ(sentToken("GotoPreset"), cam.pszNewToken);
    auto pList = list();
    EXPECT_EQ(idOf(*pList, vecOnCamera, cam.pszNewToken), kNewId);

    // Removing an ID removes the camera's preset; the others keep their IDs.
    ASSERT_EQ(command(kRemove, cam.vecIds[1]), 0u);
    EXPECT_EQ(sentToken("RemovePreset"), cam.vecPresets[1].token);
    vecOnCamera = m_settings.presets();
    ASSERT_EQ(vecOnCamera.size(), cam.vecPresets.size());
    pList = list();
    ASSERT_EQ(pList->udwNum, vecOnCamera.size());
    for (size_t i = 0; i < cam.vecPresets.size(); ++i) {
        EXPECT_EQ(idOf(*pList, vecOnCamera, cam.vecPresets[i].token), i == 1 ? -1 : cam.vecIds[i])
            << cam.vecPresets[i].token;
    }
}

// A caller that kept an ID from an earlier session goes to it without
// listing first.
TEST_P(PresetIdsTest, AnIdReachesItsPresetBeforeAnyList)
{
    const PresetCamera &cam = GetParam();
    ASSERT_EQ(command(kGoto, cam.vecIds.back()), 0u);
    EXPECT_EQ(sentToken("GotoPreset"), cam.vecPresets.back().token);
    ASSERT_EQ(command(kGoto, cam.vecIds.front()), 0u);
    EXPECT_EQ(sentToken("GotoPreset"), cam.vecPresets.front().token);
    EXPECT_EQ(count("GetPresets"), 1u);  // read once for the channel
}

TEST_P(PresetIdsTest, CruiseSpotsNamePresetsByTheirIds)
{
    const PresetCamera &cam = GetParam();
    m_camera.answer("tptz:GetPresetTours", tourXml({cam.vecPresets.back().token, cam.vecPresets.front().token}));
    m_camera.answer("tptz:ModifyPresetTour", "<tptz:ModifyPresetTourResponse/>");
    auto pCruises = std::make_unique<CruiseList>();
    ASSERT_EQ(m_dev->getPTZCruiseList(1, pCruises.get()), 0u);
    ASSERT_EQ(pCruises->udwNum, 1u);
    ASSERT_EQ(pCruises->astCruiseInfo[0].udwNum, 2u);
    EXPECT_EQ(pCruises->astCruiseInfo[0].astActions[0].udwPresetID, static_cast<uint32_t>(cam.vecIds.back()));
    EXPECT_EQ(pCruises->astCruiseInfo[0].astActions[1].udwPresetID, static_cast<uint32_t>(cam.vecIds.front()));

    CruiseInfo stCruise = pCruises->astCruiseInfo[0];
    std::swap(stCruise.astActions[0], stCruise.astActions[1]);
    ASSERT_EQ(m_dev->ctrlPTZCruise(1, 1, &stCruise), 0u);
    const auto vecSent = m_camera.requests("ModifyPresetTour").at(0).texts("PresetToken");
    EXPECT_EQ(vecSent, (std::vector<std::string>{cam.vecPresets.front().token, cam.vecPresets.back().token}));
}

INSTANTIATE_TEST_SUITE_P(Cameras, PresetIdsTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<PresetCamera> &info) { return info.param.pszWhat; });

}  // namespace onvif_test
