// The image area against the simulated device: scenes with their triggers
// and environment conditions, and the image settings of a channel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "system/devcfg_golden.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;
using namespace devcfg_test;

namespace {

// The values follow from the index, so a condition read into the wrong place is noticed: index 1
// gives type 1 with a range of 10 to 15.
std::string environment(int e)
{
    return R"({"Type":)" + std::to_string(e) + R"(,"Min":)" + std::to_string(10 * e) + R"(,"Max":)" +
           std::to_string(10 * e + 5) + "}";
}

// A trigger with environments conditions and a time section unless begin is null.
std::string trigger(const char *begin, int count, int environments)
{
    std::string out = "{";
    // Without a begin the whole TimeSection is left out, not sent empty. The end is the same in
    // all triggers.
    if (begin != nullptr) {
        out += R"("TimeSection":{"Begin":")" + std::string(begin) + R"(","End":"18:00:00"},)";
    }
    // The announced count and the number of conditions written are separate arguments, so a reply
    // can claim more or fewer than it holds.
    return out + R"("EnvironmentNum":)" + std::to_string(count) + R"(,"EnvironmentList":[)" +
           repeat(environments, environment) + "]}";
}

// triggerNum is what the scene claims and triggers is what it contains; scene(0, 2, 3) says two
// and lists three. Each trigger has one condition, and the priority is the ID plus one.
std::string scene(int id, int triggerNum, int triggers)
{
    return R"({"ID":)" + std::to_string(id) + R"(,"Type":2,"Name":"scene )" + std::to_string(id) +
           R"(","AutoSwitchEnable":1,"Priority":)" + std::to_string(id + 1) + R"(,"TriggerNum":)" +
           std::to_string(triggerNum) + R"(,"TriggerList":[)" +
           repeat(triggers, [](int) { return trigger("06:00:00", 1, 1); }) + "]}";
}

// A scene record whose every array entry is filled, counts as given.
ImageSceneInfo sceneRecord(uint32_t udwID, uint32_t udwTriggers, uint32_t udwEnvironments)
{
    ImageSceneInfo st;
    // Zeroes everything first, so that reserved bytes and the ends of the text fields are defined.
    std::memset(&st, 0, sizeof(st));
    std::snprintf(st.szName, sizeof(st.szName), "s%u", udwID);
    st.udwID = udwID;
    st.udwType = 1;
    // All bits set; the body is expected to carry it as -1, so the number is printed signed.
    st.udwAutoSwitchEnable = 0xFFFFFFFFu;
    st.udwPriority = 3;
    // May exceed the array. The loops below fill exactly the room there is and do not follow these
    // counts, so a caller can pass 9 to test the limit.
    st.udwTriggerNum = udwTriggers;
    for (uint32_t t = 0; t < KORVAL_MAX_SCENE_TRIGGER_NUM; ++t) {
        ImageSceneTrigger &tr = st.astTrigger[t];
        // The index is the second digit of the hour, so it must stay below 10: trigger 1 runs from
        // "01:00" to "11:00".
        std::snprintf(tr.szBegin, sizeof(tr.szBegin), "0%u:00", t);
        std::snprintf(tr.szEnd, sizeof(tr.szEnd), "1%u:00", t);
        tr.udwEnvironmentNum = udwEnvironments;
        for (uint32_t e = 0; e < KORVAL_MAX_SCENE_ENVIRONMENT_NUM; ++e) {
            // Type is the condition's index, minimum the trigger's index and maximum 100 plus the
            // condition's index, so each entry names its own position.
            tr.astEnvironment[e] = {e, t, 100 + e, {}};
        }
    }
    return st;
}

// The text of sceneRecord(3, 1, 1): one trigger and one condition, although the record's arrays
// are completely filled. The surplus entries must not appear.
const char kSceneBody[] =
    R"({"ID":3,"Type":1,"Name":"s3","AutoSwitchEnable":-1,"Priority":3,"TriggerNum":1,"TriggerList":[)"
    R"({"TimeSection":{"Begin":"00:00","End":"10:00"},"EnvironmentNum":1,"EnvironmentList":[{"Type":0,"Min":0,"Max":100}]}]})";

// Mode occurs at the top level and in three of the nested objects, each time for a different
// field, so a reader that looked in the wrong object would store the wrong number. The metering
// area lies two levels deeper still.
const char kExposureReply[] =
    R"({"Mode":1,"CompensationLevel":-3,"HLCSensitivity":4,"AERecoveryTime":9,)"
    R"("IrisInfo":{"Iris":5,"MinIris":1,"MaxIris":8},)"
    R"("ShutterInfo":{"Shutter":20,"MinShutter":2,"MaxShutter":40,"IsEnableSlowShutter":1,"SlowestShutter":60},)"
    R"("GainInfo":{"Gain":11,"MinGain":0,"MaxGain":99},)"
    R"("WideDynamic":{"Mode":2,"Level":50,"OpenSensitivity":6,"CloseSensitivity":7,"AntiFlicker":1},)"
    R"("Metering":{"Mode":3,"RefBrightness":55,"HoldTime":12,"Area":{"TopLeft":{"X":10,"Y":20},"BottomRight":{"X":30,"Y":40}}},)"
    R"("DayNight":{"Mode":1,"Sensitivity":2,"Time":3}})";

// Gives the unsigned fields consecutive numbers, so that each value in the sent body points back
// to one field and a swapped pair is caught.
ImageExposureCfg exposureRecord()
{
    ImageExposureCfg st;
    std::memset(&st, 0, sizeof(st));
    // The order here decides the numbers expected in the SetExposure row: Mode is 1,
    // HLCSensitivity 2, DayNightTime 28 and AERecoveryTime 29. Inserting or moving an entry shifts
    // all that follow.
    uint32_t *apudw[] = {&st.udwMode, &st.udwHLCSensitivity, &st.udwIris, &st.udwMinIris, &st.udwMaxIris,
                         &st.udwShutter, &st.udwMinShutter, &st.udwMaxShutter, &st.udwIsEnableSlowShutter,
                         &st.udwSlowestShutter, &st.udwGain, &st.udwMinGain, &st.udwMaxGain,
                         &st.udwWideDynamicMode, &st.udwWideDynamicLevel, &st.udwOpenSensitivity,
                         &st.udwCloseSensitivity, &st.udwAntiFlicker, &st.udwMeteringMode, &st.udwRefBrightness,
                         &st.udwHoldTime, &st.udwTopLeftX, &st.udwTopLeftY, &st.udwBottomRightX,
                         &st.udwBottomRightY, &st.udwDayNightMode, &st.udwDayNightSensitivity, &st.udwDayNightTime,
                         &st.udwAERecoveryTime};
    uint32_t udwValue = 1;
    for (uint32_t *p : apudw) {
        *p = udwValue++;
    }
    // The only signed field is left out of the array of unsigned pointers and gets a negative
    // value, which shows that its sign survives.
    st.dwCompensationLevel = -2;
    return st;
}

// Each row holds a name, the kind of device, the reply data, the device status, the call, its
// expected result and the expected request. The kind affects the channel: the kCamera rows expect
// one less than the caller passed, so channel 1 becomes 0, while the kAnyType rows expect the
// number as given.
const Golden kScenes[] = {
    {"AutoSwitch", kAnyType, R"({"Enabled":1})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageSceneAutoSwitchInfo>();
         uint32_t udwRet = dev.getSceneAutoSwitchInfo(2, p.get());
         EXPECT_EQ(p->udwEnabled, 1u);
         // Reading fills the named field only; reserved bytes keep the caller's content.
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/2/Image/Scene/AutoSwitch"},
    {"SetAutoSwitchSendsASignedNumber", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         // The field is unsigned in the record but goes out signed, so all bits set becomes -1.
         ImageSceneAutoSwitchInfo st{0xFFFFFFFFu, {}};
         return dev.setSceneAutoSwitchInfo(2, &st);
     },
     0, R"(PUT /OVRA/V1.0/Channels/2/Image/Scene/AutoSwitch {"Enabled":-1})"},
    {"CurrentTemplateOnACamera", kCamera, R"({"ID":7})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageSceneTemplateInfo>();
         // Channel 1 of a camera is channel 0 in the path.
         uint32_t udwRet = dev.getCurrentSceneTemplateInfo(1, p.get());
         EXPECT_EQ(p->udwID, 7u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/0/Image/Scene/CurrentScene"},
    {"SetCurrentTemplate", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         ImageSceneTemplateInfo st{4, {}};
         return dev.setCurrentSceneTemplateInfo(1, &st);
     },
     0, R"(PUT /OVRA/V1.0/Channels/1/Image/Scene/CurrentScene {"ID":4})"},
    {"DefaultTemplateKeepsAMissingID", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageSceneTemplateInfo>();
         uint32_t udwRet = dev.getDefaultSceneTemplateInfo(3, p.get());
         // An empty object is a success: the call returns 0 and the missing ID leaves the record
         // as it was.
         EXPECT_EQ(p->udwID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/3/Image/Scene/DefaultScene"},
    {"SetDefaultTemplate", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         ImageSceneTemplateInfo st{9, {}};
         return dev.setDefaultSceneTemplateInfo(3, &st);
     },
     0, R"(PUT /OVRA/V1.0/Channels/3/Image/Scene/DefaultScene {"ID":9})"},

    // Seven scenes fill five; the first counts two of its three triggers, the
    // second six triggers of which four fit; a trigger's third condition and
    // a long time text do not fit either.
    {"SceneListBeyondTheRecord", kAnyType,
     R"({"Num":7,"SceneInfoList":[)" + scene(0, 2, 3) + "," + scene(1, 6, 6) + "," +
         R"({"ID":2,"TriggerNum":2,"TriggerList":[)" + trigger("01234567890123456789", 3, 3) + "," +
         trigger(nullptr, 1, 1) + "]}," + repeat(4, [](int i) { return scene(3 + i, 0, 0); }) + "]}",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageAllSceneInfo>();
         uint32_t udwRet = dev.getSceneInfoList(1, p.get());
         // The stored count is cut to the room of the record, so a caller may loop up to udwNum
         // without leaving the array.
         EXPECT_EQ(p->udwNum, 5u);
         // The last scene that fits. The repeated scenes start at ID 3, so index 4 holds ID 4.
         EXPECT_EQ(p->astScene[4].udwID, 4u);
         EXPECT_STREQ(p->astScene[0].szName, "scene 0");
         EXPECT_EQ(p->astScene[0].udwPriority, 1u);
         EXPECT_EQ(p->astScene[0].udwTriggerNum, 2u);
         // The third trigger is in the reply, but TriggerNum says two, so its place is not
         // written.
         EXPECT_EQ(p->astScene[0].astTrigger[2].udwEnvironmentNum, kMarkWord);
         // Six triggers announced and present, four stored, and the count lowered to match.
         EXPECT_EQ(p->astScene[1].udwTriggerNum, 4u);
         EXPECT_STREQ(p->astScene[1].astTrigger[3].szEnd, "18:00:00");
         const ImageSceneInfo &s2 = p->astScene[2];
         // 20 characters cut to 15 plus the terminator.
         EXPECT_STREQ(s2.astTrigger[0].szBegin, "012345678901234");
         EXPECT_EQ(s2.astTrigger[0].udwEnvironmentNum, 2u);
         // The second condition is the last that fits; its maximum is 10 * 1 + 5.
         EXPECT_EQ(s2.astTrigger[0].astEnvironment[1].udwMax, 15u);
         EXPECT_EQ(s2.astTrigger[0].byRes[0], kMark);
         EXPECT_EQ(s2.astTrigger[1].szBegin[0], static_cast<char>(kMark));  // no time section
         // A missing time section does not stop the trigger's conditions from being read.
         EXPECT_EQ(s2.astTrigger[1].udwEnvironmentNum, 1u);
         EXPECT_EQ(s2.astTrigger[1].astEnvironment[0].udwType, 0u);
         // This scene came without a Type, so the mark remains.
         EXPECT_EQ(s2.udwType, kMarkWord);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Image/Scenes"},
    {"SceneListWithoutScenes", kAnyType, R"({"Num":3})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageAllSceneInfo>();
         uint32_t udwRet = dev.getSceneInfoList(1, p.get());
         // Without the list the count is still stored as received, and the call succeeds. A count
         // of 3 therefore does not prove that scenes were written.
         EXPECT_EQ(p->udwNum, 3u);
         EXPECT_EQ(p->astScene[0].udwID, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Image/Scenes"},
    {"SceneListRefused", kAnyType, "{}", 60001,
     [](CVudAdaice &dev) {
         auto p = marked<ImageAllSceneInfo>();
         uint32_t udwRet = dev.getSceneInfoList(1, p.get());
         // A refused request leaves the whole record alone, the count included.
         EXPECT_EQ(p->udwNum, kMarkWord);
         return udwRet;
     },
     60001, "GET /OVRA/V1.0/Channels/1/Image/Scenes"},
    {"SceneByTheRecordsID", kCamera, scene(3, 1, 1), 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageSceneInfo>();
         // The ID is an input here: it chooses the scene and becomes the last part of the path, so
         // it has to be set before the call.
         p->udwID = 3;
         uint32_t udwRet = dev.getSceneInfo(2, p.get());
         EXPECT_EQ(p->udwAutoSwitchEnable, 1u);
         EXPECT_EQ(p->udwTriggerNum, 1u);
         EXPECT_STREQ(p->astTrigger[0].szBegin, "06:00:00");
         EXPECT_EQ(p->astTrigger[0].astEnvironment[0].udwMin, 0u);
         // The only trigger received fills entry 0; the entries after it are not cleared.
         EXPECT_EQ(p->astTrigger[1].udwEnvironmentNum, kMarkWord);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Image/Scenes/3"},
    {"SetScene", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         // The ID 3 goes both into the path and into the body.
         ImageSceneInfo st = sceneRecord(3, 1, 1);
         return dev.setSceneInfo(5, &st);
     },
     0, std::string("PUT /OVRA/V1.0/Channels/5/Image/Scenes/3 ") + kSceneBody},
    {"NullScene", kAnyType, "{}", 0, [](CVudAdaice &dev) { return dev.getSceneInfo(1, nullptr); }, 102, ""},
    {"NullSceneList", kAnyType, "{}", 0, [](CVudAdaice &dev) { return dev.setSceneInfoList(1, nullptr); }, 102, ""},
};

const Golden kSettings[] = {
    // One device setting read two ways: signed with Contrast first, and
    // unsigned with Brightness first.
    {"ImagingFromTheEnhancement", kAnyType,
     R"({"Brightness":-5,"Contrast":7,"Saturation":1,"Sharpness":2,"ImageRotation":3})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImagingCfg>();
         // Reads the same device setting as getImageEnhance, but into a smaller signed record; the
         // keys it has no use for, such as ImageRotation, are ignored.
         uint32_t udwRet = dev.getImageCfg(4, p.get());
         EXPECT_EQ(p->dwContrast, 7);
         EXPECT_EQ(p->dwBrightness, -5);
         EXPECT_EQ(p->dwSharpness, 2);
         EXPECT_EQ(p->byRes[0], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/4/Image/Enhance"},
    {"Enhancement", kAnyType,
     R"({"Brightness":-5,"Contrast":7,"Saturation":1,"Sharpness":2,"ImageRotation":3,"2DNoiseReduce":4,"3DNoiseReduce":"5"})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageEnhanceCfg>();
         uint32_t udwRet = dev.getImageEnhance(4, p.get());
         // -5 becomes 4294967291, that is 2 to the power of 32 minus 5.
         EXPECT_EQ(p->udwBrightness, 0xFFFFFFFBu);  // an unsigned read wraps
         EXPECT_EQ(p->udwContrast, 7u);
         EXPECT_EQ(p->udw2DNoiseReduce, 4u);
         EXPECT_EQ(p->udw3DNoiseReduce, 0u);  // a text reads 0
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/4/Image/Enhance"},
    {"SetImagingSendsFourKeys", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         // Contrast is the first member and brightness the second, so 1 is the contrast and -2 the
         // brightness. The body lists brightness first, which makes a mix-up of the two visible.
         ImagingCfg st{1, -2, 3, 4, {}};
         return dev.setImageCfg(4, &st);
     },
     0, R"(PUT /OVRA/V1.0/Channels/4/Image/Enhance {"Brightness":-2,"Contrast":1,"Saturation":3,"Sharpness":4})"},
    {"SetEnhancement", kCamera, "{}", 0,
     [](CVudAdaice &dev) {
         // In this record brightness comes first, unlike ImagingCfg, so the same positions mean
         // different settings.
         ImageEnhanceCfg st{1, 2, 3, 4, 5, 6, 7, {}};
         return dev.setImageEnhance(1, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/0/Image/Enhance {"Brightness":1,"Contrast":2,"Saturation":3,"Sharpness":4,)"
     R"("ImageRotation":5,"2DNoiseReduce":6,"3DNoiseReduce":7})"},
    {"Exposure", kAnyType, kExposureReply, 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageExposureCfg>();
         uint32_t udwRet = dev.getImageExposure(2, p.get());
         // The signed level keeps its minus; the checks that follow take at least one value from
         // every nested object.
         EXPECT_EQ(p->dwCompensationLevel, -3);
         EXPECT_EQ(p->udwMaxIris, 8u);
         EXPECT_EQ(p->udwSlowestShutter, 60u);
         EXPECT_EQ(p->udwMaxGain, 99u);
         EXPECT_EQ(p->udwWideDynamicMode, 2u);
         EXPECT_EQ(p->udwAntiFlicker, 1u);
         EXPECT_EQ(p->udwMeteringMode, 3u);
         EXPECT_EQ(p->udwTopLeftY, 20u);
         EXPECT_EQ(p->udwBottomRightX, 30u);
         EXPECT_EQ(p->udwDayNightTime, 3u);
         EXPECT_EQ(p->udwAERecoveryTime, 9u);
         EXPECT_EQ(p->byRes1[0], kMark);
         // Looks near the end of a reserved block, so that a write running past the named fields
         // is noticed there as well.
         EXPECT_EQ(p->byRes6[383], kMark);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/2/Image/Advanced/Exposure"},
    {"ExposureWithoutMetering", kAnyType, R"({"Mode":1,"GainInfo":{"Gain":3}})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageExposureCfg>();
         uint32_t udwRet = dev.getImageExposure(2, p.get());
         EXPECT_EQ(p->udwGain, 3u);
         // GainInfo is present but holds only Gain. Missing keys are skipped one by one, so the
         // limits beside it keep the mark.
         EXPECT_EQ(p->udwMinGain, kMarkWord);
         EXPECT_EQ(p->udwMeteringMode, kMarkWord);
         // With Metering absent, the area nested in it is not touched either.
         EXPECT_EQ(p->udwTopLeftX, kMarkWord);
         EXPECT_EQ(p->udwBottomRightY, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"ExposureMeteringWithoutArea", kAnyType, R"({"Metering":{"Mode":1,"RefBrightness":2,"HoldTime":3}})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageExposureCfg>();
         uint32_t udwRet = dev.getImageExposure(2, p.get());
         EXPECT_EQ(p->udwMeteringMode, 1u);
         EXPECT_EQ(p->udwHoldTime, 3u);
         // Metering is read even though its Area is missing; only the corner coordinates stay as
         // they were.
         EXPECT_EQ(p->udwTopLeftX, kMarkWord);
         // The Mode inside Metering must not be taken for the top-level Mode, which this reply
         // lacks.
         EXPECT_EQ(p->udwMode, kMarkWord);
         return udwRet;
     },
     0, "*"},
    {"SetExposureSendsTheWholeTree", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         // All objects are written in full. The numbers in the expected body follow the order of
         // the array in exposureRecord, which is why AERecoveryTime has 29 although it stands near
         // the front.
         ImageExposureCfg st = exposureRecord();
         return dev.setImageExposure(2, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/2/Image/Advanced/Exposure {"Mode":1,"CompensationLevel":-2,"HLCSensitivity":2,)"
     R"("AERecoveryTime":29,"IrisInfo":{"Iris":3,"MinIris":4,"MaxIris":5},)"
     R"("ShutterInfo":{"Shutter":6,"MinShutter":7,"MaxShutter":8,"IsEnableSlowShutter":9,"SlowestShutter":10},)"
     R"("GainInfo":{"Gain":11,"MinGain":12,"MaxGain":13},)"
     R"("WideDynamic":{"Mode":14,"Level":15,"OpenSensitivity":16,"CloseSensitivity":17,"AntiFlicker":18},)"
     R"("Metering":{"Mode":19,"RefBrightness":20,"HoldTime":21,"Area":{"TopLeft":{"X":22,"Y":23},)"
     R"("BottomRight":{"X":24,"Y":25}}},"DayNight":{"Mode":26,"Sensitivity":27,"Time":28}})"},
    {"WhiteBalance", kAnyType, R"({"Mode":2,"RedOffset":-12,"BlueOffset":"7"})", 0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageWhiteBalanceCfg>();
         uint32_t udwRet = dev.getIamgeWhiteBalance(1, p.get());
         EXPECT_EQ(p->udwMode, 2u);
         // The offsets are signed, so a negative one is kept without wrapping.
         EXPECT_EQ(p->dwRedOffset, -12);
         EXPECT_EQ(p->dwBlueOffset, 7);  // a signed read takes a decimal text
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Image/WhiteBalance"},
    {"SetWhiteBalance", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         // The members in order are mode, red offset and blue offset.
         ImageWhiteBalanceCfg st{1, -4, 5, {}};
         return dev.setIamgeWhiteBalance(1, &st);
     },
     0, R"(PUT /OVRA/V1.0/Channels/1/Image/WhiteBalance {"Mode":1,"RedOffset":-4,"BlueOffset":5})"},
    {"LampControl", kAnyType,
     R"({"Enabled":1,"Type":2,"Mode":3,"NearLevel":4,"MiddleLevel":5,"FarLevel":6,"SuperFarLevel":7,"LaserAngle":8})",
     0,
     [](CVudAdaice &dev) {
         auto p = marked<ImageLampCtrlCfg>();
         uint32_t udwRet = dev.getIamgeLampCtrl(1, p.get());
         EXPECT_EQ(p->udwEnabled, 1u);
         // Each key in the reply has its own number, so a level stored in a neighbouring field
         // would fail here or at the laser angle.
         EXPECT_EQ(p->udwSuperFarLevel, 7u);
         EXPECT_EQ(p->udwLaserAngle, 8u);
         return udwRet;
     },
     0, "GET /OVRA/V1.0/Channels/1/Image/LampCtrl"},
    {"SetLampControl", kAnyType, "{}", 0,
     [](CVudAdaice &dev) {
         // The eight numbers equal their positions, so the expected body shows directly that
         // members and keys are paired in order.
         ImageLampCtrlCfg st{1, 2, 3, 4, 5, 6, 7, 8, {}};
         return dev.setIamgeLampCtrl(1, &st);
     },
     0,
     R"(PUT /OVRA/V1.0/Channels/1/Image/LampCtrl {"Enabled":1,"Type":2,"Mode":3,"NearLevel":4,"MiddleLevel":5,)"
     R"("FarLevel":6,"SuperFarLevel":7,"LaserAngle":8})"},
    {"ResetSendsOnlyTheType", kCamera, R"({"Whatever":1})", 0,
     [](CVudAdaice &dev) { return dev.resetImageParam(1, 2); }, 0,
     R"(PUT /OVRA/V1.0/Channels/0/Image/ImageParamReset {"Type":2})"},
    {"BackFocusHasNoChannel", kCamera, "{}", 0,
     [](CVudAdaice &dev) {
         // This setting belongs to the device as a whole: the call takes no channel, and its path
         // has none even on a camera.
         BackFocusCtrl st{3, 40, {}};
         return dev.setBackFocus(&st);
     },
     0, R"(PUT /OVRA/V1.0/Image/BackFocus {"Cmd":3,"Para1":40})"},
    {"RefusedRead", kAnyType, "{}", 60009,
     [](CVudAdaice &dev) {
         auto p = marked<ImageLampCtrlCfg>();
         uint32_t udwRet = dev.getIamgeLampCtrl(1, p.get());
         // The device's code 60009 is returned unchanged, and the record is not written.
         EXPECT_EQ(p->udwEnabled, kMarkWord);
         return udwRet;
     },
     60009, "GET /OVRA/V1.0/Channels/1/Image/LampCtrl"},
    {"NullExposure", kAnyType, "{}", 0, [](CVudAdaice &dev) { return dev.setImageExposure(1, nullptr); }, 102, ""},
    {"NullBackFocus", kAnyType, "{}", 0, [](CVudAdaice &dev) { return dev.setBackFocus(nullptr); }, 102, ""},
};

}  // namespace

// The row names become test names, so they must be unique within a table and consist of characters
// that googletest accepts.
INSTANTIATE_TEST_SUITE_P(Scenes, DevCfgGolden, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ImageSettings, DevCfgGolden, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<Golden> &info) { return std::string(info.param.name); });

// For checks a golden row cannot express: a body examined by structure instead of as one text, and
// the layout in which bodies are printed.
class ImageBodies : public korval_test::ExportedDeviceTest {
protected:
    // The login handle is cast to the device object to reach its methods directly. static_cast
    // checks nothing at run time, so the fixture must have logged in to a device of exactly this
    // class.
    CVudAdaice &dev() { return *static_cast<CNetOVRA *>(lpUserID); }
};

// Counts go out as the record holds them, with at most the record's room of
// scenes, triggers and conditions.
TEST_F(ImageBodies, SceneListWriteBoundedByTheRecord)
{
    auto p = zeroed<ImageAllSceneInfo>();
    // One more than the five scenes the record has room for.
    p->udwNum = 6;
    for (uint32_t i = 0; i < KORVAL_MAX_IMAGE_SCENE_NUM; ++i) {
        // Each scene claims nine triggers and each trigger three conditions, more than the four
        // and two that fit. A writer that trusted these counts would read beyond the arrays.
        p->astScene[i] = sceneRecord(i, 9, 3);
    }
    ASSERT_EQ(dev().setSceneInfoList(2, p.get()), 0u);
    // The parsed tree belongs to this test; the pointers fetched from it below are borrowed and
    // end with it.
    cJSON *pRoot = cJSON_Parse(devcfg_test::lastBody(server).c_str());
    ASSERT_NE(pRoot, nullptr);
    // The count is sent as given, 6, while the list beside it stops at 5.
    EXPECT_EQ(cJSON_GetObjectItem(pRoot, "Num")->valueint, 6);
    const cJSON *pScenes = cJSON_GetObjectItem(pRoot, "SceneInfoList");
    ASSERT_EQ(cJSON_GetArraySize(pScenes), 5);
    // The last scene and, below, its last trigger are examined, because a wrong limit would show
    // at the end of the arrays.
    const cJSON *pLast = cJSON_GetArrayItem(pScenes, 4);
    EXPECT_EQ(cJSON_GetObjectItem(pLast, "TriggerNum")->valueint, 9);
    const cJSON *pTriggers = cJSON_GetObjectItem(pLast, "TriggerList");
    ASSERT_EQ(cJSON_GetArraySize(pTriggers), 4);
    const cJSON *pTrigger = cJSON_GetArrayItem(pTriggers, 3);
    EXPECT_EQ(cJSON_GetObjectItem(pTrigger, "EnvironmentNum")->valueint, 3);
    // Three conditions claimed, two sent.
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(pTrigger, "EnvironmentList")), 2);
    // Frees the root together with all its items, so it has to come after the last check.
    cJSON_Delete(pRoot);
}

// The bodies the device expects compact, and those it takes formatted.
TEST_F(ImageBodies, PrinterForm)
{
    // The contents do not matter here, only the layout of the printed body, so zeroed records are
    // enough.
    ImagingCfg stImaging{};
    ImageEnhanceCfg stEnhance{};
    ImageExposureCfg stExposure{};
    ImageWhiteBalanceCfg stWhite{};
    ImageLampCtrlCfg stLamp{};
    BackFocusCtrl stFocus{};
    ImageSceneAutoSwitchInfo stSwitch{};
    // The flag tells whether the body is expected formatted: false for the first three, true for
    // the rest. The calls are wrapped in lambdas so that the helper can run them itself; they
    // refer to the records above, which must outlive it.
    devcfg_test::expectPrinterForms(server, {
        {"imaging", [&] { return dev().setImageCfg(1, &stImaging); }, false},
        {"back focus", [&] { return dev().setBackFocus(&stFocus); }, false},
        {"auto switch", [&] { return dev().setSceneAutoSwitchInfo(1, &stSwitch); }, false},
        {"enhance", [&] { return dev().setImageEnhance(1, &stEnhance); }, true},
        {"exposure", [&] { return dev().setImageExposure(1, &stExposure); }, true},
        {"white balance", [&] { return dev().setIamgeWhiteBalance(1, &stWhite); }, true},
        {"lamp", [&] { return dev().setIamgeLampCtrl(1, &stLamp); }, true},
        {"reset", [&] { return dev().resetImageParam(1, 1); }, true},
    });
}
