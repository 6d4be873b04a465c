// The PTZ area against the simulated device: golden requests, the speed's
// place by command code, and list replies bounded by the records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "request/area_fixture.h"
#include "request/ovra_test_util.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/media/ptz_OVRA.h"

using namespace ns_Velkit;
using ovra_test::compactJson;

namespace {

class PtzArea : public ovra_test::AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        attach(ptz);
    }
    CPtzOVRA ptz;
};

struct Golden {
    const char *name;
    std::function<uint32_t(CPtzOVRA &)> call;
    const char *method;
    const char *target;
    const char *body;  // compact JSON; "" for an empty body
};

ZoomAreaInfo zoomArea()
{
    return ZoomAreaInfo{100, 200, 30, 40, 1920, 4294967295u};
}
const char kZoomAreaBody[] =
    R"({"CenterPointX":100,"CenterPointY":200,"LengthX":30,"LengthY":40,"Width":1920,"Height":4294967295})";

CruiseInfo patrol()
{
    CruiseInfo st{};
    st.udwID = 7;
    std::strcpy(st.szName, "gate");
    st.udwNum = 2;
    st.astActions[0] = CruiseAction{3, 10, 5, 1};
    st.astActions[1] = CruiseAction{4, 20, 6, 2};
    st.astActions[2] = CruiseAction{9, 9, 9, 9};  // beyond Num: not sent
    return st;
}
const char kPatrolBody[] =
    R"({"ID":7,"Name":"gate","Num":2,"Actions":[{"ID":1,"Type":1538,"Para1":5,"PresetID":3,"Duration":10},)"
    R"({"ID":2,"Type":1538,"Para1":6,"PresetID":4,"Duration":20}]})";

TrackCruiseInfoV30 track()
{
    TrackCruiseInfoV30 st{};
    st.udwID = 3000000000u;
    std::strcpy(st.szName, "round");
    return st;
}

}  // namespace

TEST_F(PtzArea, GoldenRequests)
{
    PresetInfo preset{};
    preset.dwID = 5;
    std::strcpy(preset.szName, "door");
    const Golden kCases[] = {
        {"3D position", [](CPtzOVRA &a) { ZoomAreaInfo z = zoomArea(); return a.ptz3DPosition(1, &z); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/Position3D", kZoomAreaBody},
        {"area zoom in", [](CPtzOVRA &a) { ZoomAreaInfo z = zoomArea(); return a.ptzAreaZoomIn(2, &z); }, "PUT",
         "/OVRA/V1.0/Channels/2/PTZ/AreaZoomIn", kZoomAreaBody},
        {"area zoom out", [](CPtzOVRA &a) { ZoomAreaInfo z = zoomArea(); return a.ptzAreaZoomOut(3, &z); }, "PUT",
         "/OVRA/V1.0/Channels/3/PTZ/AreaZoomOut", kZoomAreaBody},
        {"calibrate", [](CPtzOVRA &a) { OrientationInfo o{-2}; return a.PTZCalibrate(4000000000u, &o); }, "PUT",
         "/OVRA/V1.0/Channels/4000000000/PTZ/Orientation", R"({"Direction":-2})"},
        {"absolute pan-tilt",
         [](CPtzOVRA &a) { PTPositionInfo p{12.5f, -3.25f}; return a.setPTZAbsolutePTInfo(1, &p); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/AbsoluteMove", R"({"Longitude":12.5,"Latitude":-3.25})"},
        {"absolute zoom", [](CPtzOVRA &a) { return a.setPTZAbsoluteZoomInfo(1, -1.5f); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/AbsoluteZoom", R"({"ZoomRatio":-1.5})"},
        {"zoom and focus",
         [](CPtzOVRA &a) {
             KORVAL_ZOOM_FOCUS_POS_S z{};
             z.dwZoomPos = -7;
             z.uwFocusPos = 0xFFFE;  // widened with its sign
             z.udwFocusCorrectPara = 4294967295u;
             z.udwNotTriggerFocus = 1;
             return a.setPTZZoomFocusPos(2, &z);
         },
         "PUT", "/OVRA/V1.0/PTZ/ZoomFocusPos?ChannelID=2",
         R"({"ZoomPos":-7,"FocusPos":-2,"FocusCorrectPara":4294967295,"NotTriggerFocus":1})"},
        {"area focus",
         [](CPtzOVRA &a) { PTZAreaFocusInfo f{1, 2, 3, 4}; return a.setPTZAreaFocusPos(2, &f); }, "PUT",
         "/OVRA/V1.0/PTZ/AreaFocus?ChannelID=2", R"({"TopLeft":{"X":1,"Y":2},"BotRight":{"X":3,"Y":4}})"},
        {"set preset", [&](CPtzOVRA &a) { return a.setPTZPreset(1, &preset); }, "POST",
         "/OVRA/V1.0/Channels/1/PTZ/Presets", R"({"ID":5,"Name":"door"})"},
        {"delete preset", [&](CPtzOVRA &a) { return a.deletePTZPreset(1, &preset); }, "DELETE",
         "/OVRA/V1.0/Channels/1/PTZ/Presets/5", ""},
        {"go to preset", [&](CPtzOVRA &a) { return a.gotoPTZPreset(1, &preset); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/Presets/5/Goto", ""},
        {"add patrol", [](CPtzOVRA &a) { CruiseInfo c = patrol(); return a.addPTZCruise(1, &c); }, "POST",
         "/OVRA/V1.0/Channels/1/PTZ/Patrols", kPatrolBody},
        {"modify patrol", [](CPtzOVRA &a) { CruiseInfo c = patrol(); return a.modifyPTZCruise(1, &c); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/Patrols/7", kPatrolBody},
        {"delete patrol", [](CPtzOVRA &a) { CruiseInfo c = patrol(); return a.deletePTZCruise(1, &c); }, "DELETE",
         "/OVRA/V1.0/Channels/1/PTZ/Patrols/7", ""},
        {"start patrol", [](CPtzOVRA &a) { CruiseInfo c = patrol(); return a.startPTZCruise(1, &c); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/Patrols/7/Start", ""},
        {"stop patrol", [](CPtzOVRA &a) { CruiseInfo c = patrol(); return a.stopPTZCruise(1, &c); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/Patrols/7/Stop", ""},
        {"start track", [](CPtzOVRA &a) { TrackCruiseInfoV30 t = track(); return a.startPTZTrackCruise(1, &t); },
         "PUT", "/OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/3000000000/Start", ""},
        {"stop track", [](CPtzOVRA &a) { TrackCruiseInfoV30 t = track(); return a.stopPTZTrackCruise(1, &t); },
         "PUT", "/OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/3000000000/Stop", ""},
        {"start recording track",
         [](CPtzOVRA &a) { TrackCruiseInfoV30 t = track(); return a.startRecordTrackCruise(1, &t); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/3000000000/StartRecord", ""},
        {"stop recording track",
         [](CPtzOVRA &a) { TrackCruiseInfoV30 t = track(); return a.stopRecordPTZTrackCruise(1, &t); }, "PUT",
         "/OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/3000000000/StopRecord", ""},
        {"add track", [](CPtzOVRA &a) { TrackCruiseInfoV30 t = track(); return a.addPTZTrackCruise(1, &t); },
         "POST", "/OVRA/V1.0/Channels/1/PTZ/RecordedPatrols", R"({"ID":3000000000,"Name":"round"})"},
        {"delete track", [](CPtzOVRA &a) { TrackCruiseInfoV30 t = track(); return a.deletePTZTrackCruise(1, &t); },
         "DELETE", "/OVRA/V1.0/Channels/1/PTZ/RecordedPatrols/3000000000", ""},
        {"set guard",
         [](CPtzOVRA &a) { PTZGuardInfo g{1, 2, 3, 4294967295u}; return a.setPTZGuardInfo(6, &g); }, "PUT",
         "/OVRA/V1.0/Channels/6/PTZ/Guard", R"({"Enabled":1,"Mode":2,"Param":3,"Time":4294967295})"},
    };
    for (const Golden &c : kCases) {
        SCOPED_TRACE(c.name);
        reply("{}");
        EXPECT_EQ(c.call(ptz), 0u);
        devsim::Request req = last();
        EXPECT_EQ(req.method, c.method);
        EXPECT_EQ(req.target, c.target);
        if (c.body[0] == '\0') {
            EXPECT_EQ(req.body, "");
        } else {
            EXPECT_EQ(compactJson(req.body), c.body);
            EXPECT_NE(req.body.find('\n'), std::string::npos) << "printed formatted";
        }
    }
}

TEST_F(PtzArea, SpeedPlacedByCommandCode)
{
    struct Case {
        int32_t dwCmd;
        int dwPara1, dwPara2, dwPara3;  // 1 where the speed goes
    } kCases[] = {
        {0x0502, 1, 0, 0}, {0x0504, 1, 0, 0}, {0x1801, 1, 0, 0}, {0x0402, 0, 1, 0}, {0x0404, 0, 1, 0},
        {0x0702, 1, 1, 0}, {0x0704, 1, 1, 0}, {0x0802, 1, 1, 0}, {0x0804, 1, 1, 0}, {0x0202, 0, 0, 1},
        {0x0204, 0, 0, 1}, {0x0302, 0, 0, 1}, {0x0304, 0, 0, 1}, {0x0901, 0, 0, 0}, {0x0101, 0, 0, 0},
        {0x0104, 0, 0, 0}, {0x0A01, 0, 0, 0}, {0x0501, 0, 0, 0}, {0x0201, 0, 0, 0}, {-1, 0, 0, 0},
    };
    for (int32_t dwSpeed : {5, -3}) {
        for (const Case &c : kCases) {
            SCOPED_TRACE(testing::Message() << "command " << c.dwCmd << " speed " << dwSpeed);
            reply("{}");
            ASSERT_EQ(ptz.ctrlPTZMove(1, c.dwCmd, dwSpeed), 0u);
            devsim::Request req = last();
            EXPECT_EQ(req.method, "PUT");
            EXPECT_EQ(req.target, "/OVRA/V1.0/Channels/1/PTZ/PTZCtrl");
            std::string expected = "{\"PTZCmd\":" + std::to_string(c.dwCmd) +
                                   ",\"Para1\":" + std::to_string(c.dwPara1 * dwSpeed) +
                                   ",\"Para2\":" + std::to_string(c.dwPara2 * dwSpeed) +
                                   ",\"Para3\":" + std::to_string(c.dwPara3 * dwSpeed) + "}";
            EXPECT_EQ(compactJson(req.body), expected);
        }
    }
}

TEST_F(PtzArea, GettersFillNamedFieldsOnly)
{
    reply(R"({"Longitude":10.5,"Latitude":-20.25})");
    PTPositionInfo pos{1, 2};
    EXPECT_EQ(ptz.getPTZAbsolutePTInfo(3, &pos), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/3/PTZ/AbsoluteMove");
    EXPECT_FLOAT_EQ(pos.fLongitude, 10.5f);
    EXPECT_FLOAT_EQ(pos.fLatitude, -20.25f);

    reply(R"({"ZoomRatio":"2.5"})");
    float fRatio = 0;
    EXPECT_EQ(ptz.getPTZAbsoluteZoomInfo(3, &fRatio), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/3/PTZ/AbsoluteZoom");
    EXPECT_FLOAT_EQ(fRatio, 2.5f);

    reply(R"({"HorizontalAngle":60.5,"VerticalAngle":33})");
    LensAngleInfo lens{};
    EXPECT_EQ(ptz.getPTZLensangle(3, &lens), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/3/PTZ/LensAngle");
    EXPECT_FLOAT_EQ(lens.fHorizontalAngle, 60.5f);
    EXPECT_FLOAT_EQ(lens.fVerticalAngle, 33.0f);

    // No NotTriggerFocus: the caller's value stays; FocusPos keeps its low 16 bits.
    reply(R"({"ZoomPos":-4,"FocusPos":65537,"FocusCorrectPara":9})");
    KORVAL_ZOOM_FOCUS_POS_S zf{};
    zf.udwNotTriggerFocus = 77;
    EXPECT_EQ(ptz.getPTZZoomFocusPos(2, &zf), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PTZ/ZoomFocusPos?ChannelID=2");
    EXPECT_EQ(zf.dwZoomPos, -4);
    EXPECT_EQ(zf.uwFocusPos, 1u);
    EXPECT_EQ(zf.udwFocusCorrectPara, 9u);
    EXPECT_EQ(zf.udwNotTriggerFocus, 77u);

    reply(R"({"Status":"2","ID":-1})");
    TrackStatus status{};
    EXPECT_EQ(ptz.getPTZTrackStatus(1, &status), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/PTZ/Patrols/ActionStatus");
    EXPECT_EQ(status.dwStatus, 2);
    EXPECT_EQ(status.dwID, -1);

    reply(R"({"Enabled":1,"Mode":4294967295,"Param":3,"Time":60})");
    PTZGuardInfo guard{};
    EXPECT_EQ(ptz.getPTZGuardInfo(6, &guard), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/6/PTZ/Guard");
    EXPECT_EQ(guard.udwMode, 4294967295u);
    EXPECT_EQ(guard.udwTime, 60u);

    reply(R"({"IsSupportPTZ":1})");
    PTZCapInfo cap{0, 9};
    EXPECT_EQ(ptz.getPTZCapability(5, &cap), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/5/PTZ/Capabilities");
    EXPECT_EQ(cap.udwIsSupportPTZ, 1u);
    EXPECT_EQ(cap.udwIsSupportRecordPatrol, 9u);
}

TEST_F(PtzArea, FailedVerbLeavesTheRecordAndIsReturned)
{
    ovra_test::LogCapture log;
    reply(R"({"Longitude":10.5})", 60001);
    PTPositionInfo pos{1, 2};
    EXPECT_EQ(ptz.getPTZAbsolutePTInfo(3, &pos), 60001u);
    EXPECT_FLOAT_EQ(pos.fLongitude, 1.0f);
    EXPECT_TRUE(log.contains("operation fail, retcode : 60001"));
}

TEST_F(PtzArea, PresetListKeepsTheDeviceCountAndFillsTheCapacity)
{
    std::string items;
    for (int i = 0; i < 300; ++i) {
        items += (i ? "," : "") + std::string("{\"ID\":") + std::to_string(i + 1) + ",\"Name\":\"p" +
                 std::to_string(i + 1) + "\"}";
    }
    reply(R"({"Nums":300,"PresetInfos":[)" + items + "]}");
    auto list = std::make_unique<PresetListV30>();
    std::memset(list.get(), 0, sizeof(*list));
    list->byRes[0] = 0x5A;
    EXPECT_EQ(ptz.getPTZPresetList(1, list.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/PTZ/Presets");
    EXPECT_EQ(list->udwNum, 300u);
    EXPECT_EQ(list->astPresetInfo[255].dwID, 256);
    EXPECT_STREQ(list->astPresetInfo[255].szName, "p256");
    EXPECT_EQ(list->byRes[0], 0x5A);  // nothing past the 256 entries

    // A long name is cut inside its field.
    std::string longName(200, 'n');
    reply(R"({"Nums":1,"PresetInfos":[{"ID":1,"Name":")" + longName + "\"}]}");
    EXPECT_EQ(ptz.getPTZPresetList(1, list.get()), 0u);
    EXPECT_EQ(std::strlen(list->astPresetInfo[0].szName), 127u);

    // Without Nums the caller's count stays; 0 then means no presets.
    list->udwNum = 0;
    reply(R"({"PresetInfos":[]})");
    EXPECT_EQ(ptz.getPTZPresetList(1, list.get()), 205u);
    reply(R"({"Nums":2})");
    EXPECT_EQ(ptz.getPTZPresetList(1, list.get()), 204u);
    EXPECT_EQ(list->udwNum, 2u);
}

TEST_F(PtzArea, PatrolListsAreBoundedByTheRecord)
{
    // Num 3 with two items: two patrols, count 3; 40 actions: 32 points.
    std::string actions;
    for (int k = 0; k < 40; ++k) {
        actions += (k ? "," : "") + std::string("{\"ID\":") + std::to_string(k) +
                   ",\"Para1\":1,\"PresetID\":" + std::to_string(k + 100) + ",\"Duration\":5}";
    }
    reply(R"({"Num":3,"PatrolInfos":[{"ID":1,"Name":"a-name-longer-than-thirty-one-characters","Num":40,"Actions":[)" +
          actions + R"(]},{"ID":2,"Name":"b","Num":1,"Actions":[{"ID":0,"PresetID":9}]}]})");
    auto list = std::make_unique<CruiseList>();
    std::memset(list.get(), 0, sizeof(*list));
    list->astCruiseInfo[2].udwID = 99;
    EXPECT_EQ(ptz.getPTZCruiseList(1, list.get()), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/PTZ/Patrols");
    EXPECT_EQ(list->udwNum, 3u);
    EXPECT_EQ(std::strlen(list->astCruiseInfo[0].szName), 31u);
    EXPECT_EQ(list->astCruiseInfo[0].udwNum, 40u);
    EXPECT_EQ(list->astCruiseInfo[0].astActions[31].udwPresetID, 131u);
    EXPECT_EQ(list->astCruiseInfo[1].astActions[0].udwPresetID, 9u);
    EXPECT_EQ(list->astCruiseInfo[2].udwID, 99u);  // beyond the array: as the caller had it

    // More patrols than the record holds.
    std::string many;
    for (int i = 0; i < 20; ++i) {
        many += (i ? "," : "") + std::string("{\"ID\":") + std::to_string(i) + ",\"Num\":0,\"Actions\":[]}";
    }
    reply(R"({"Num":20,"PatrolInfos":[)" + many + "]}");
    EXPECT_EQ(ptz.getPTZCruiseList(1, list.get()), 0u);
    EXPECT_EQ(list->udwNum, 20u);
    EXPECT_EQ(list->astCruiseInfo[15].udwID, 15u);

    reply(R"({"Num":1})");
    EXPECT_EQ(ptz.getPTZCruiseList(1, list.get()), 204u);
    reply(R"({"Num":1,"PatrolInfos":[{"ID":5,"Name":"x","Num":2}]})");
    EXPECT_EQ(ptz.getPTZCruiseList(1, list.get()), 204u);
    EXPECT_EQ(list->astCruiseInfo[0].udwID, 5u);
}

TEST_F(PtzArea, SinglePatrolIsReadBackIntoItsRecord)
{
    ovra_test::LogCapture log;
    reply(R"({"ID":7,"Name":"gate","Num":1,"Actions":[{"ID":1,"Para1":-2,"PresetID":3,"Duration":10}]})");
    CruiseInfo c{};
    c.udwID = 7;
    EXPECT_EQ(ptz.getPTZCuriseInfo(4, &c), 0u);
    EXPECT_EQ(last().method, "GET");
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/4/PTZ/Patrols/7");
    EXPECT_STREQ(c.szName, "gate");
    EXPECT_EQ(static_cast<int32_t>(c.astActions[0].udwPara1), -2);

    reply(R"({"ID":7,"Name":"gate","Num":1})");
    EXPECT_EQ(ptz.getPTZCuriseInfo(4, &c), 204u);
    EXPECT_TRUE(log.contains("getCurise, Actions is NULL"));
}

TEST_F(PtzArea, RecordedPatrolListIsBoundedByItsCapacity)
{
    std::string items;
    for (int i = 0; i < 20; ++i) {
        items += (i ? "," : "") + std::string("{\"ID\":") + std::to_string(i + 1) + ",\"Name\":\"t\"}";
    }
    reply(R"({"Num":20,"RecordedPatrolInfos":[)" + items + "]}");
    TrackCruiseList list{};
    EXPECT_EQ(ptz.getPTZTrackCruiseList(1, &list), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/PTZ/RecordedPatrols");
    EXPECT_EQ(list.udwNum, 20u);
    EXPECT_EQ(list.astTrackCruiseInfo[KORVAL_MAX_TRACK_CRUISE_NUM - 1].udwID,
              static_cast<uint32_t>(KORVAL_MAX_TRACK_CRUISE_NUM));
    reply(R"({"Num":2})");
    EXPECT_EQ(ptz.getPTZTrackCruiseList(1, &list), 204u);
}

TEST_F(PtzArea, CapabilityListModesAndCapacity)
{
    PTZChnCapInfo entries[3] = {};
    PTZCapInfoList list{};
    list.pstCapInfo = entries;

    dev.clearRequests();
    list.udwNum = 3;
    EXPECT_EQ(ptz.getPTZCapList(1, 1, &list), 203u);
    EXPECT_EQ(dev.requests().size(), 0u);

    reply(R"({"Num":4,"PTZCapabilitiesList":[]})");
    list.udwNum = 2;
    EXPECT_EQ(ptz.getPTZCapList(1, 0, &list), 130u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PTZ/Capabilities?ChannelID=1");
    EXPECT_EQ(list.udwNum, 4u);
    EXPECT_EQ(entries[0].udwChannelID, 0u);

    reply(R"({"Num":3,"PTZCapabilitiesList":[{"ChannelID":1,"PTZCapabilities":{"IsSupportPTZ":1,)"
          R"("IsSupportRecordPatrol":0}},{"ChannelID":2}]})");
    entries[1].stPTZCap.udwIsSupportPTZ = 8;
    list.udwNum = 3;
    EXPECT_EQ(ptz.getPTZCapList(1, 0, &list), 0u);
    EXPECT_EQ(list.udwNum, 2u);
    EXPECT_EQ(entries[0].stPTZCap.udwIsSupportPTZ, 1u);
    EXPECT_EQ(entries[1].udwChannelID, 2u);
    EXPECT_EQ(entries[1].stPTZCap.udwIsSupportPTZ, 8u);

    reply(R"({"Num":0})");
    EXPECT_EQ(ptz.getPTZCapList(1, 0, &list), 11u);
    EXPECT_EQ(list.udwNum, 0u);
    reply(R"({"Num":2})");
    list.udwNum = 3;
    EXPECT_EQ(ptz.getPTZCapList(1, 0, &list), 205u);
    EXPECT_EQ(list.udwNum, 0u);

    // Mode 2: one channel into the first entry; its ChannelID and the count stay.
    reply(R"({"IsSupportPTZ":1,"IsSupportRecordPatrol":1})");
    entries[0].udwChannelID = 42;
    list.udwNum = 3;
    EXPECT_EQ(ptz.getPTZCapList(9, 2, &list), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/9/PTZ/Capabilities");
    EXPECT_EQ(entries[0].stPTZCap.udwIsSupportRecordPatrol, 1u);
    EXPECT_EQ(entries[0].udwChannelID, 42u);
    EXPECT_EQ(list.udwNum, 3u);

    // Mode 2 without an entry: nothing asked, nothing written.
    dev.clearRequests();
    list.pstCapInfo = nullptr;
    EXPECT_EQ(ptz.getPTZCapList(9, 2, &list), 101u);
    EXPECT_EQ(dev.requests().size(), 0u);
}

// The hub converts the channel for the guard and the zoom-and-focus requests
// only; a camera with one channel numbers it 0.
TEST_F(PtzArea, HubConvertsTheChannelWhereTheAreaNeedsIt)
{
    COvraManager hub;
    login.m_udwDevType = 1;
    hub.setDigestCache(&cache);
    hub.setLoginInfo(login);
    hub.setVideoChnNum(1);

    reply(R"({"Enabled":1})");
    PTZGuardInfo guard{};
    EXPECT_EQ(hub.getPTZGuardInfo(1u, &guard), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/0/PTZ/Guard");
    EXPECT_EQ(hub.setPTZGuardInfo(1u, &guard), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/0/PTZ/Guard");
    KORVAL_ZOOM_FOCUS_POS_S zf{};
    EXPECT_EQ(hub.getPTZZoomFocusPos(1u, &zf), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PTZ/ZoomFocusPos?ChannelID=0");
    PTZAreaFocusInfo area{};
    EXPECT_EQ(hub.setPTZAreaFocusPos(1u, &area), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/PTZ/AreaFocus?ChannelID=0");

    // Movement and presets take the caller's channel as it is.
    EXPECT_EQ(hub.ctrlPTZMove(1u, 0x0502, 3u), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/PTZ/PTZCtrl");
    PresetInfo preset{};
    preset.dwID = 2;
    EXPECT_EQ(hub.gotoPTZPreset(1u, &preset), 0u);
    EXPECT_EQ(last().target, "/OVRA/V1.0/Channels/1/PTZ/Presets/2/Goto");
}
