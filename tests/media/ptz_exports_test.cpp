// The PTZ exports against the simulated device: the request each export
// sends, the record it fills and the last error it leaves; the live-view
// forms through a session registered in the play-handle registry.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "support/exported_device.h"
#include "common/bp/http.h"
#include "common/bp/mem_management.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;

namespace {

// Differs from channels 1 and 2 of the rows that pass a user handle, so a path with Channels/4
// proves that the channel came from the registered view.
constexpr uint32_t kViewChannel = 4;

// Adds a registered live view to the logged-in device, so a test can call both forms of an export:
// the one that takes the user and channel, and the one that takes a play handle and finds both
// through the view.
class PtzExports : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        ExportedDeviceTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the view would be built on a login that did not succeed.
        if (HasFatalFailure()) {
            return;
        }
        // A live view of channel 4 on that device, as the live-view export
        // would register it.
        CNetMedia *pMedia = KV_NEW(CNetMedia, lpUserID, kViewChannel);
        ASSERT_NE(pMedia, nullptr);
        // The object's own address serves as the play handle; the exports accept it because it has
        // been registered here.
        s_pSingleObj->addMediaHandle(pMedia);
        lpPlayHandle = pMedia;
    }

    void TearDown() override
    {
        if (s_pSingleObj != nullptr) {
            // The handle may still be null after a set-up that ended early, or already erased by
            // the stopped-view test.
            s_pSingleObj->eraseMediaHandle(lpPlayHandle);
        }
        ExportedDeviceTest::TearDown();
    }

    void *lpPlayHandle = nullptr;
};

// One export call: what it sends, what the device answers, and what it
// leaves (result, last error, and a record check).
struct Golden {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char *name;
    // Receives both handles; a row uses the one its export takes and ignores the other.
    std::function<BOOL(void *lpUserID, void *lpPlayHandle)> call;
    const char *replyData;
    // Method and target, followed by a space and the JSON body when the request carries one.
    const char *request;  // "" when nothing reaches the device
    BOOL result;
    uint32_t lastError;  // checked on failure
    // Left out by rows whose device answers with success. A row in which the device refuses sets
    // this and lastError to the same code, as with 60003.
    int status = 0;      // the reply's status code
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Golden's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

// The records live at namespace scope so that the table's lambdas can use them without captures.
// They are shared by the rows and not reset between them.
PresetListV30 g_stPresets;
// ID 7 ends up in the patrol paths. The reply of the read row repeats 7 and "yard", so the other
// patrol rows send the same path whether they run before or after it.
CruiseInfo g_stCruise = {7, "yard", 0, {}};
TrackStatus g_stTrack;
PTZGuardInfo g_stGuard;
LensAngleInfo g_stLens;
PTPositionInfo g_stPos;
PTZCapInfo g_stCap;
float g_fZoom;
// Six different values, so two swapped fields would show in the expected body.
ZoomAreaInfo g_stArea = {10, 20, 30, 40, 1920, 1080};

// Command codes appear in decimal in the body: 0x0502 is 5 * 256 + 2 = 1282. Its speed 5 goes to
// Para1 alone, while the diagonal 0x0702 (1794) puts its speed 3 in both Para1 and Para2, and
// 0x0501 (1281) is sent with zeros although the caller passed 2. The preset rows fix the order of
// checks: an unknown user together with a missing name answers 101200, so the user is looked up
// before the name is examined.
const Golden kGolden[] = {
    {"ControlOtherPanRight", [](void *u, void *) { return KORVAL_PTZControl_Other(u, 1, 0x0502, 5); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/1/PTZ/PTZCtrl {"PTZCmd":1282,"Para1":5,"Para2":0,"Para3":0})", TRUE, 0},
    {"ControlOtherLeftUp", [](void *u, void *) { return KORVAL_PTZControl_Other(u, 1, 0x0702, 3); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/1/PTZ/PTZCtrl {"PTZCmd":1794,"Para1":3,"Para2":3,"Para3":0})", TRUE, 0},
    {"ControlViewUnlistedCode", [](void *, void *p) { return KORVAL_PTZControl(p, 0x0501, 2); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/4/PTZ/PTZCtrl {"PTZCmd":1281,"Para1":0,"Para2":0,"Para3":0})", TRUE, 0},
    {"ControlDeviceRefuses", [](void *u, void *) { return KORVAL_PTZControl_Other(u, 1, 0x0901, 0); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/1/PTZ/PTZCtrl {"PTZCmd":2305,"Para1":0,"Para2":0,"Para3":0})", FALSE, 60003, 60003},
    {"PresetOtherClearWithoutName", [](void *u, void *) { return KORVAL_PTZPreset_Other(u, 2, 1, nullptr, 9); },
     "{}", "DELETE /OVRA/V1.0/Channels/2/PTZ/Presets/9", TRUE, 0},
    {"PresetOtherSetWithoutName", [](void *u, void *) { return KORVAL_PTZPreset_Other(u, 2, 0, nullptr, 9); }, "{}",
     "", FALSE, 102},
    {"PresetOtherUnknownUserFirst",
     [](void *, void *) { return KORVAL_PTZPreset_Other(reinterpret_cast<void *>(0x10), 2, 0, nullptr, 9); }, "{}",
     "", FALSE, 101200},
    {"PresetViewGoto", [](void *, void *p) { return KORVAL_PTZPreset(p, 2, "door", 3); }, "{}",
     "PUT /OVRA/V1.0/Channels/4/PTZ/Presets/3/Goto", TRUE, 0},
    {"PresetViewNullName", [](void *, void *p) { return KORVAL_PTZPreset(p, 1, nullptr, 3); }, "{}", "", FALSE, 102},
    {"PresetsV30", [](void *u, void *) { return KORVAL_GetPTZPresetList_V30(u, 1, &g_stPresets); },
     R"({"Nums":1,"PresetInfos":[{"ID":4,"Name":"gate"}]})", "GET /OVRA/V1.0/Channels/1/PTZ/Presets", TRUE, 0},
    {"CruiseOtherRead", [](void *u, void *) { return KORVAL_PTZCruise_Other(u, 1, 5, &g_stCruise); },
     R"({"ID":7,"Name":"yard","Num":0,"Actions":[]})", "GET /OVRA/V1.0/Channels/1/PTZ/Patrols/7", TRUE, 0},
    {"CruiseViewStart", [](void *, void *p) { return KORVAL_PTZCruise(p, 3, &g_stCruise); }, "{}",
     "PUT /OVRA/V1.0/Channels/4/PTZ/Patrols/7/Start", TRUE, 0},
    {"CruiseBadCommand", [](void *u, void *) { return KORVAL_PTZCruise_Other(u, 1, 6, &g_stCruise); }, "{}", "",
     FALSE, 102},
    {"TrackCruiseNotOnOvra",
     [](void *u, void *) {
         // A local record is enough here, since the call is expected to fail with 203 and nothing
         // reads the record afterwards. The status and absolute-move rows work the same way.
         TrackCruiseInfo st{};
         return KORVAL_PTZGetTrackCruise(u, 1, &st);
     },
     "{}", "", FALSE, 203},
    {"HomePositionNotOnOvra", [](void *, void *p) { return KORVAL_PTZHomePosition(p, 0); }, "{}", "", FALSE, 203},
    {"ThreeDPositionView", [](void *, void *p) { return KORVAL_PTZ3DPosition(p, &g_stArea); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/4/PTZ/Position3D {"CenterPointX":10,"CenterPointY":20,"LengthX":30,"LengthY":40,"Width":1920,"Height":1080})",
     TRUE, 0},
    {"AreaZoomOutOther", [](void *u, void *) { return KORVAL_PTZAreaZoomOut_Other(u, 2, &g_stArea); }, "{}",
     R"(PUT /OVRA/V1.0/Channels/2/PTZ/AreaZoomOut {"CenterPointX":10,"CenterPointY":20,"LengthX":30,"LengthY":40,"Width":1920,"Height":1080})",
     TRUE, 0},
    // Positions, status and capability.
    {"TrackStatus", [](void *u, void *) { return KORVAL_PTZGetTrackStatus(u, 1, &g_stTrack); },
     R"({"Status":1,"ID":3})", "GET /OVRA/V1.0/Channels/1/PTZ/Patrols/ActionStatus", TRUE, 0},
    {"StatusNotOnOvra",
     [](void *u, void *) {
         PTZStatus st{};
         return KORVAL_PTZGetStatus(u, 1, &st);
     },
     "{}", "", FALSE, 203},
    {"AbsoluteMoveNotOnOvra",
     [](void *u, void *) {
         AbsoluteMove st{};
         return KORVAL_PTZAbsoluteMove(u, 1, &st);
     },
     "{}", "", FALSE, 203},
    {"GuardRead", [](void *u, void *) { return KORVAL_PTZGetGuard_Other(u, 1, 0, &g_stGuard); },
     R"({"Enabled":1,"Mode":2,"Param":3,"Time":60})", "GET /OVRA/V1.0/Channels/1/PTZ/Guard", TRUE, 0},
    {"GuardBadCommand", [](void *u, void *) { return KORVAL_PTZGetGuard_Other(u, 1, 2, &g_stGuard); }, "{}", "",
     FALSE, 102},
    {"GuardNullUser", [](void *, void *) { return KORVAL_PTZGetGuard_Other(nullptr, 1, 0, &g_stGuard); }, "{}", "",
     FALSE, 102},
    {"LensAngle", [](void *u, void *) { return KORVAL_PTZGetLensAngle(u, 1, &g_stLens); },
     R"({"HorizontalAngle":60.5,"VerticalAngle":33.25})", "GET /OVRA/V1.0/Channels/1/PTZ/LensAngle", TRUE, 0},
    {"LensAngleUnknownUser",
     [](void *, void *) { return KORVAL_PTZGetLensAngle(reinterpret_cast<void *>(0x10), 1, &g_stLens); }, "{}", "",
     FALSE, 101200},
    {"AbsolutePTRead", [](void *u, void *) { return KORVAL_GetPTZAbsolutePTInfo(u, 1, &g_stPos); },
     R"({"Longitude":120.5,"Latitude":-10.25})", "GET /OVRA/V1.0/Channels/1/PTZ/AbsoluteMove", TRUE, 0},
    {"AbsoluteZoomRead", [](void *u, void *) { return KORVAL_GetPTZAbsoluteZoomInfo(u, 1, &g_fZoom); },
     R"({"ZoomRatio":4.5})", "GET /OVRA/V1.0/Channels/1/PTZ/AbsoluteZoom", TRUE, 0},
    {"AbsoluteZoomNegativeGoesAsItIs", [](void *u, void *) { return KORVAL_SetPTZAbsoluteZoomInfo(u, 1, -2.5f); },
     "{}", R"(PUT /OVRA/V1.0/Channels/1/PTZ/AbsoluteZoom {"ZoomRatio":-2.5})", TRUE, 0},
    {"Capability", [](void *u, void *) { return KORVAL_GetPtzCapability(u, 1, &g_stCap); },
     R"({"IsSupportPTZ":1,"IsSupportRecordPatrol":0})", "GET /OVRA/V1.0/Channels/1/PTZ/Capabilities", TRUE, 0},
};

// Separate from PtzExports so that the plain TEST_F tests below, which have no parameter, run once
// and not once per row.
class PtzGolden : public PtzExports, public ::testing::WithParamInterface<Golden> {};

}  // namespace

// Runs one row of the table: prepare the reply, make the call, then compare the result, the
// request and, for a failure, the code left behind.
TEST_P(PtzGolden, RequestRecordAndLastError)
{
    const Golden &g = GetParam();
    reply(g.replyData, g.status);
    // Clears what an earlier call left, so a failing row passes only if its own call sets the
    // code.
    s_pSingleObj->setLastError(0);
    EXPECT_EQ(g.call(lpUserID, lpPlayHandle), g.result);
    // Compared on success and failure alike: for a call refused by its argument checks the row
    // holds "", which proves that the refusal came before any traffic.
    EXPECT_EQ(sent(), g.request);
    // A successful call makes no promise here about the last error, so it is not looked at.
    if (!g.result) {
        EXPECT_EQ(s_pSingleObj->getLastError(), g.lastError);
    }
}

// The generator turns the row's name into the suffix, giving for example
// Exports/PtzGolden.RequestRecordAndLastError/GuardRead.
INSTANTIATE_TEST_SUITE_P(Exports, PtzGolden, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// The table above checks results and requests; this test looks at the values that land in the
// caller's record.
TEST_F(PtzExports, RecordsFilledFromReplies)
{
    reply(R"({"Enabled":1,"Mode":2,"Param":3,"Time":60})");
    PTZGuardInfo guard{};
    ASSERT_TRUE(KORVAL_PTZGetGuard_Other(lpUserID, 1, 0, &guard));
    EXPECT_EQ(guard.udwMode, 2u);
    EXPECT_EQ(guard.udwTime, 60u);
    reply(R"({"Longitude":120.5})");  // a missing key leaves the field
    // Start values that differ from the reply: longitude has to change from 1 to 120.5, and
    // latitude has to keep its 7 because the reply has no such key.
    PTPositionInfo pos{1.0f, 7.0f};
    ASSERT_TRUE(KORVAL_GetPTZAbsolutePTInfo(lpUserID, 1, &pos));
    EXPECT_FLOAT_EQ(pos.fLongitude, 120.5f);
    EXPECT_FLOAT_EQ(pos.fLatitude, 7.0f);
}

// The count is the device's own, even when it exceeds the 256 entries that the record can hold. A
// caller that walks the entries by udwNum therefore has to stop at 256 itself.
TEST_F(PtzExports, PresetListKeepsTheCountAndCutsNames)
{
    // 300 presets reported, names of 40 characters.
    const std::string strLong(40, 'n');
    std::string strList;
    for (int i = 0; i < 300; ++i) {
        // IDs start at 1, so the entry at index 255 must carry ID 256. The comma goes before each
        // item except the first, which keeps the JSON valid.
        strList += (i ? "," : "") + std::string("{\"ID\":") + std::to_string(i + 1) + ",\"Name\":\"" + strLong + "\"}";
    }
    reply("{\"Nums\":300,\"PresetInfos\":[" + strList + "]}");
    PresetList *pList = KV_NEW(PresetList);
    ASSERT_NE(pList, nullptr);
    // Fills the record with a non-zero byte, so the terminator checked below must have been
    // written by the call and cannot be left over from a cleared buffer.
    memset(pList, 0x7F, sizeof(*pList));
    ASSERT_TRUE(KORVAL_GetPTZPresetList(lpUserID, 1, pList));
    EXPECT_EQ(pList->udwNum, 300u);
    EXPECT_EQ(pList->astPresetInfo[0].udwID, 1u);
    EXPECT_EQ(pList->astPresetInfo[255].udwID, 256u);
    // Of the 40 characters 31 are kept, which leaves index 31 for the terminator.
    EXPECT_EQ(std::string(pList->astPresetInfo[255].szName, 31), strLong.substr(0, 31));
    EXPECT_EQ(pList->astPresetInfo[255].szName[31], '\0');  // terminated inside the field
    // The entries past the capacity are not written.
    const uint8_t *pTail = reinterpret_cast<const uint8_t *>(&pList->astPresetInfo[255]) + sizeof(PresetListItem);
    // Entry 255 ends exactly where the record ends, so an entry at index 256 would lie outside the
    // allocation.
    EXPECT_EQ(pTail, reinterpret_cast<const uint8_t *>(pList) + sizeof(*pList));

    // A failure leaves the caller's record as it was.
    reply("{}", 60001);
    // A value that differs from both 0 and the earlier 300, so clearing or refilling the record on
    // failure would be noticed.
    pList->udwNum = 12;
    EXPECT_FALSE(KORVAL_GetPTZPresetList(lpUserID, 1, pList));
    EXPECT_EQ(pList->udwNum, 12u);
    KV_DELETE(pList);
}

// The rows mark the limits of an area: coordinates run from 0 to 15000, and a side may be exactly
// 0 or at least as long as the tested 50, while 30 is refused.
TEST_F(PtzExports, AreaChecksComeBeforeTheLookup)
{
    struct Case {
        PTZOperateArea area;
        BOOL passes;
    };
    const Case kCases[] = {
        {{100, 100, 130, 400}, FALSE},     // 30 wide: a line
        {{100, 100, 400, 130}, FALSE},     // 30 high: a line
        {{100, 100, 100, 400}, TRUE},      // shared X: sent as it is
        {{100, 100, 400, 100}, TRUE},      // shared Y
        {{0, 0, 15000, 15000}, TRUE},      // the grid's ends
        {{0, 0, 15001, 15000}, FALSE},     // past the grid
        {{-1, 0, 1000, 1000}, FALSE},      // negative
        {{100, 100, 150, 150}, TRUE},      // exactly 50 on both sides
    };
    for (const Case &c : kCases) {
        PTZOperateArea area = c.area;
        s_pSingleObj->setLastError(0);
        // The plain form on a stopped view: failing checks answer 102 before
        // the play handle is looked up, passing ones reach the look-up.
        EXPECT_FALSE(KORVAL_PTZSelZoomIn(reinterpret_cast<void *>(0x20), &area));
        // Handle 0x20 was not registered, so 2003 means that the area passed and the look-up
        // failed. For {100, 100, 130, 400} the width is 130 - 100 = 30, and the answer is 102
        // before any look-up.
        EXPECT_EQ(s_pSingleObj->getLastError(), c.passes ? 2003u : 102u)
            << area.dwBeginPointX << "," << area.dwBeginPointY << " " << area.dwEndPointX << "," << area.dwEndPointY;
        // On the device the area operation is not an Ovra one.
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(KORVAL_PTZSelZoomIn_Other(lpUserID, 1, &area));
        // Here the user is valid, so an area that passes gets as far as the device class and
        // returns 203. A bad area gives 102 as in the plain form.
        EXPECT_EQ(s_pSingleObj->getLastError(), c.passes ? 203u : 102u);
    }
    // Checked once after the loop: none of the sixteen calls may have reached the device.
    EXPECT_EQ(sent(), "");
}

// A play-handle call needs two look-ups, the view and then the view's device. The test breaks one
// at a time and expects a different code for each.
TEST_F(PtzExports, StoppedViewAndLoggedOutDevice)
{
    // A view that was stopped.
    void *lpStopped = lpPlayHandle;
    s_pSingleObj->eraseMediaHandle(lpStopped);
    s_pSingleObj->setLastError(0);
    EXPECT_FALSE(KORVAL_PTZControl(lpStopped, 0x0502, 5));
    EXPECT_EQ(s_pSingleObj->getLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);

    // A view whose device has logged out.
    CNetMedia *pOrphan = KV_NEW(CNetMedia, reinterpret_cast<void *>(0x30), 1u);
    ASSERT_NE(pOrphan, nullptr);
    // Registered like a real view, so the first look-up succeeds and the failure comes from its
    // user handle 0x30, which belongs to no login.
    s_pSingleObj->addMediaHandle(pOrphan);
    EXPECT_FALSE(KORVAL_PTZCruise(pOrphan, 3, &g_stCruise));
    EXPECT_EQ(s_pSingleObj->getLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    // TearDown erases just the fixture's own view, so this one has to be removed here.
    s_pSingleObj->eraseMediaHandle(pOrphan);
    EXPECT_EQ(sent(), "");
}
