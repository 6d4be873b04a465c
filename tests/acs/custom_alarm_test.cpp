// Custom alarm types and the access-control capabilities through the
// exports, against devsim answering as each case sets it: the requests on
// the wire, what the device's answer writes into the caller's records, and
// the catalogue read that answers 130 at each of its three levels until the
// caller's arrays fit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "acs/acs_scripted.h"
#include "common/base/korval_errors.h"

namespace {

using acs_test::AcsScripted;

using CustomAlarms = AcsScripted;
using PacsCapability = AcsScripted;

CusAlarmInfo alarm(UINT32 udwID, const char *pszType, const char *pszSub, const char *pszDesc)
{
    CusAlarmInfo st{};
    st.udwID = udwID;
    std::strncpy(st.szAlarmType, pszType, sizeof(st.szAlarmType) - 1);
    std::strncpy(st.szAlarmSubType, pszSub, sizeof(st.szAlarmSubType) - 1);
    std::strncpy(st.szAlarmDesc, pszDesc, sizeof(st.szAlarmDesc) - 1);
    return st;
}

TEST_F(CustomAlarms, RequestsOnTheWire)
{
    CusAlarmInfo st = alarm(4, "Fire", "Smoke", "Hall \"A\"");
    UINT32 udwID = 0;
    UINT32 audwIDs[2] = {9, 0xFFFFFFFFu};
    IDList ids = {2, audwIDs};
    ACSDelResultInfo astRows[2] = {};
    ACSDelResultList results = {2, 0, astRows};
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        std::string wire;
    } cases[] = {
        {"add", [&] { return KORVAL_AddCustomAlarm(lpUserID, &st, &udwID); },
         R"(POST /OVRA/V1.0/Alarm/CustomAlams {"ID":4,"AlarmType":"Fire","AlarmSubType":"Smoke","AlarmDesc":"Hall \"A\""})"},
        {"modify", [&] { return KORVAL_ModifyCustomAlarmInfo(lpUserID, 7, &st); },
         R"(PUT /OVRA/V1.0/Alarm/CustomAlams/7 {"ID":4,"AlarmType":"Fire","AlarmSubType":"Smoke","AlarmDesc":"Hall \"A\""})"},
        {"get", [&] { return KORVAL_GetCustomAlarmInfo(lpUserID, 4294967295u, &st); },
         "GET /OVRA/V1.0/Alarm/CustomAlams/4294967295"},
        {"delete", [&] { return KORVAL_BatchDeleteCustomAlarm(lpUserID, &ids, &results); },
         R"(DELETE /OVRA/V1.0/Alarm/CustomAlams {"Num":2,"IDList":[9,-1]})"},
        {"list",
         [&] {
             LPVOID h = KORVAL_FindCustomAlarmList(lpUserID);
             return h != nullptr && KORVAL_FindCloseCustomAlarmInfo(h);
         },
         "GET /OVRA/V1.0/Alarm/CustomAlams"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reply(R"({"Num":1,"Result":[{"ID":9,"ResultCode":0}],"CustomAlarmInfoList":[]})");
        EXPECT_TRUE(c.call());
        EXPECT_EQ(sent(), c.wire);
    }
}

TEST_F(CustomAlarms, AddWritesTheDevicesIDOnlyWhenItAnswersOne)
{
    CusAlarmInfo st = alarm(0, "Door", "Forced", "");
    UINT32 udwID = 55;
    reply(R"({"ID":17})");
    ASSERT_TRUE(KORVAL_AddCustomAlarm(lpUserID, &st, &udwID));
    EXPECT_EQ(udwID, 17u);
    reply("{}");
    udwID = 55;
    ASSERT_TRUE(KORVAL_AddCustomAlarm(lpUserID, &st, &udwID));
    EXPECT_EQ(udwID, 55u);
    // Without room for the ID nothing is sent.
    reply(R"({"ID":17})");
    EXPECT_FALSE(KORVAL_AddCustomAlarm(lpUserID, &st, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_NE(logText().find("Invalid param, pudwAlarmID : "), std::string::npos);
    EXPECT_EQ(sent(), "");
}

TEST_F(CustomAlarms, ReadCutsTextsInsideTheirFieldsAndKeepsWhatTheReplyLacks)
{
    CusAlarmInfo st = alarm(3, "old", "old-sub", "old-desc");
    reply(R"({"ID":8,"AlarmType":"Intrusion","AlarmDesc":")" + std::string(200, 'd') + "\"}");
    ASSERT_TRUE(KORVAL_GetCustomAlarmInfo(lpUserID, 8, &st));
    EXPECT_EQ(st.udwID, 8u);
    EXPECT_STREQ(st.szAlarmType, "Intrusion");
    EXPECT_STREQ(st.szAlarmSubType, "old-sub");
    EXPECT_EQ(std::string(st.szAlarmDesc), std::string(127, 'd'));
}

struct DeleteCase {
    const char *name;
    UINT32 udwIDs;        // identifiers sent
    bool bIDArray;
    UINT32 udwCapacity;   // the result list's Num on entry
    bool bResultArray;
    std::string data;     // the device's answer
    UINT32 udwCode;       // 0: success
    UINT32 udwNumAfter;
    UINT32 udwRowsWritten;
    bool bSent;
};

TEST_F(CustomAlarms, BatchDeleteWritesTheRowsThatFitAndCountsThem)
{
    const std::string three = R"({"Num":3,"Result":[{"ID":1,"ResultCode":0},{"ID":2,"ResultCode":5},{"ID":3,"ResultCode":6}]})";
    const DeleteCase cases[] = {
        {"all rows fit", 3, true, 3, true, three, 0, 3, 3, true},
        {"room for two", 3, true, 2, true, three, 0, 2, 2, true},
        {"no result array", 3, true, 3, false, three, 0, 3, 0, true},
        {"device counts one", 3, true, 3, true,
         R"({"Num":1,"Result":[{"ID":1,"ResultCode":0},{"ID":2,"ResultCode":5}]})", 0, 1, 1, true},
        {"empty result", 3, true, 3, true, R"({"Num":3,"Result":[]})", 205, 3, 0, true},
        {"no result", 3, true, 3, true, R"({"Num":2})", static_cast<UINT32>(-1), 2, 0, true},
        {"nothing to delete", 0, true, 3, true, three, static_cast<UINT32>(-1), 3, 0, false},
        {"a negative count", 0x80000000u, true, 3, true, three, static_cast<UINT32>(-1), 3, 0, false},
        {"no identifiers", 3, false, 3, true, three, static_cast<UINT32>(-1), 3, 0, false},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        UINT32 audwIDs[3] = {1, 2, 3};
        IDList ids = {c.udwIDs, c.bIDArray ? audwIDs : nullptr};
        ACSDelResultInfo astRows[4];
        std::memset(astRows, 0xEE, sizeof(astRows));
        ACSDelResultList results = {c.udwCapacity, 77, c.bResultArray ? astRows : nullptr};
        EXPECT_EQ(KORVAL_BatchDeleteCustomAlarm(lpUserID, &ids, &results), c.udwCode == 0 ? TRUE : FALSE);
        if (c.udwCode != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.udwCode);
        }
        EXPECT_EQ(results.udwNum, c.udwNumAfter);
        EXPECT_EQ(results.udwStatus, 77u);
        for (UINT32 i = 0; i < 4; ++i) {
            if (i < c.udwRowsWritten) {
                EXPECT_EQ(astRows[i].udwID, i + 1);
            } else {
                EXPECT_EQ(astRows[i].udwID, 0xEEEEEEEEu) << i;  // never past the rows counted
            }
        }
        EXPECT_EQ(sent().empty(), !c.bSent);
    }
}

TEST_F(CustomAlarms, TheWalkHandsOutEachAlarmWithOnlyItsOwnFields)
{
    reply(R"({"Num":3,"CustomAlarmInfoList":[{"ID":1,"AlarmType":"A","AlarmSubType":"a","AlarmDesc":"first"},)"
          R"({"ID":2,"AlarmType":"B"},{"ID":3}]})");
    LPVOID h = KORVAL_FindCustomAlarmList(lpUserID);
    ASSERT_NE(h, nullptr);
    CusAlarmInfo st{};
    ASSERT_TRUE(KORVAL_FindNextCustomAlarmInfo(h, &st));
    EXPECT_STREQ(st.szAlarmDesc, "first");
    ASSERT_TRUE(KORVAL_FindNextCustomAlarmInfo(h, &st));
    EXPECT_EQ(st.udwID, 2u);
    EXPECT_STREQ(st.szAlarmType, "B");
    EXPECT_STREQ(st.szAlarmSubType, "");  // nothing carried over from the first alarm
    EXPECT_STREQ(st.szAlarmDesc, "");
    ASSERT_TRUE(KORVAL_FindNextCustomAlarmInfo(h, &st));
    EXPECT_EQ(st.udwID, 3u);
    EXPECT_STREQ(st.szAlarmType, "");
    EXPECT_FALSE(KORVAL_FindNextCustomAlarmInfo(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseCustomAlarmInfo(h));

    const struct {
        const char *data;
        bool bHandle;
    } replies[] = {
        {R"({"Num":0,"CustomAlarmInfoList":[{"ID":1}]})", true},
        {R"({"CustomAlarmInfoList":[{"ID":1}]})", true},
        {R"({"Num":5,"CustomAlarmInfoList":[]})", true},
        {R"({"Num":1})", false},
    };
    for (const auto &r : replies) {
        SCOPED_TRACE(r.data);
        reply(r.data);
        h = KORVAL_FindCustomAlarmList(lpUserID);
        ASSERT_EQ(h != nullptr, r.bHandle);
        if (h == nullptr) {
            EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
            EXPECT_NE(logText().find("CustomAlarmInfoList Data Info parse fail"), std::string::npos);
            continue;
        }
        EXPECT_FALSE(KORVAL_FindNextCustomAlarmInfo(h, &st));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
        EXPECT_TRUE(KORVAL_FindCloseCustomAlarmInfo(h));
    }
}

// ---- capabilities

TEST_F(PacsCapability, CaptureCapabilityIsReadIntoTheFirstField)
{
    UINT32 udwBytes = 0;
    KORVAL_PACS_CAP_INFO_S st{};
    st.udwSupportCaptureMode = 9;
    reply("{}");
    ASSERT_TRUE(KORVAL_GetDeviceCapability(lpUserID, 0, 15, &st, 132, &udwBytes));
    EXPECT_EQ(st.udwSupportCaptureMode, 9u);  // left as it was
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/PACS/Capabilities");
    reply(R"({"supportCaptureMode":3})");
    ASSERT_TRUE(KORVAL_GetDeviceCapability(lpUserID, 0, 15, &st, 132, &udwBytes));
    EXPECT_EQ(st.udwSupportCaptureMode, 3u);
    EXPECT_FALSE(KORVAL_GetDeviceCapability(lpUserID, 0, 15, &st, 131, &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/PACS/Capabilities");  // only the one before
}

// Two manufacturer types: the first with one manufacturer of one model, the
// second with two manufacturers, the second of which has three models.
const char *const kCatalogue =
    R"({"Num":2,"DeviceCapabilitiesList":[)"
    R"({"Type":1,"Name":"Reader","Num":1,"ManufactoriesList":[{"ID":10,"Name":"M10","Num":1,"ModelsList":[)"
    R"({"ID":100,"Name":"R1","Mode":2,"Port":[80,443,554,8000,9],"ComBaudrate":9600,"RemoteConctrolCap":1}]}]},)"
    R"({"Type":2,"Name":"Lock","Num":2,"ManufactoriesList":[)"
    R"({"ID":20,"Name":"M20","Num":1,"ModelsList":[{"ID":200,"Name":"L1"}]},)"
    R"({"ID":21,"Name":"M21","Num":3,"ModelsList":[{"ID":210,"Port":[1,2]},{"ID":211},{"ID":212,"Name":"L4"}]}]}]})";

// The caller's three levels of arrays. Each starts with a capacity of one and
// room for more: a count written back by a 130 is the capacity of the next call.
struct Catalogue {
    PacsModelInfo models[4][4] = {};
    PacsManufacInfo manufacturers[2][2] = {};
    PacsManuTypeInfo types[2] = {};
    KORVAL_DEVICE_CAPABILITY_S cap = {};
    Catalogue()
    {
        cap.pstDeviceCapList = types;
        for (int t = 0; t < 2; ++t) {
            types[t].pstManufacList = manufacturers[t];
            types[t].udwManuNum = 1;
            for (int m = 0; m < 2; ++m) {
                manufacturers[t][m].pstModelList = models[t * 2 + m];
                manufacturers[t][m].udwModelNum = 1;
            }
        }
        cap.udwNum = 1;
    }
};

TEST_F(PacsCapability, TheCatalogueAnswers130AtEachLevelUntilTheArraysFit)
{
    Catalogue c;
    struct Step {
        const char *name;
        UINT32 udwCode;
        std::function<UINT32()> count;  // the count written back
        UINT32 udwCount;
    } steps[] = {
        {"types", 130, [&] { return c.cap.udwNum; }, 2},
        {"manufacturers of the second type", 130, [&] { return c.types[1].udwManuNum; }, 2},
        {"models of its second manufacturer", 130, [&] { return c.manufacturers[1][1].udwModelNum; }, 3},
        {"all fit", 0, [&] { return c.cap.udwNum; }, 2},
    };
    UINT32 udwBytes = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        reply(kCatalogue);
        const BOOL bOk = KORVAL_GetDeviceCapability(lpUserID, 0, 24, &c.cap, sizeof(c.cap), &udwBytes);
        EXPECT_EQ(bOk, s.udwCode == 0 ? TRUE : FALSE);
        if (s.udwCode != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), s.udwCode);
        }
        EXPECT_EQ(s.count(), s.udwCount);
        if (&s == &steps[0]) {
            EXPECT_EQ(c.types[0].udwType, 0u);  // nothing filled
            EXPECT_NE(logText().find("Manufactory type num:1, Need num:2"), std::string::npos);
        }
        if (&s == &steps[1]) {
            EXPECT_STREQ(c.types[0].szName, "Reader");  // the entries before are filled
            EXPECT_EQ(c.models[0][0].udwID, 100u);
            EXPECT_NE(logText().find("Manufactory num:1, need num:2"), std::string::npos);
        }
        if (&s == &steps[2]) {
            EXPECT_NE(logText().find("Model num:1, need num:3"), std::string::npos);
            EXPECT_NE(logText().find("parseManufactoryList fail, retcode:130"), std::string::npos);
        }
    }
    EXPECT_EQ(c.types[1].udwType, 2u);
    EXPECT_EQ(c.types[1].udwManuNum, 2u);
    EXPECT_EQ(c.manufacturers[1][0].udwModelNum, 1u);
    EXPECT_STREQ(c.models[2][0].szName, "L1");
    EXPECT_EQ(c.models[3][2].udwID, 212u);
    const PacsModelInfo &stFirst = c.models[0][0];
    EXPECT_EQ(stFirst.udwMode, 2u);
    EXPECT_EQ(stFirst.audwPort[3], 8000u);  // four of the five
    EXPECT_EQ(stFirst.udwComBaudrate, 9600u);
    EXPECT_EQ(stFirst.udwRemoteConctrolCap, 1u);
    const PacsModelInfo &stShort = c.models[3][0];
    EXPECT_EQ(stShort.audwPort[1], 2u);
    EXPECT_EQ(stShort.audwPort[2], 0u);
    EXPECT_EQ(stShort.audwPort[3], 0u);
}

TEST_F(PacsCapability, TheCatalogueRefusesMissingArraysAndSmallBuffers)
{
    UINT32 udwBytes = 0;
    {
        Catalogue c;
        c.cap.udwNum = 2;
        c.cap.pstDeviceCapList = nullptr;
        reply(kCatalogue);
        EXPECT_FALSE(KORVAL_GetDeviceCapability(lpUserID, 0, 24, &c.cap, sizeof(c.cap), &udwBytes));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
    }
    {
        Catalogue c;
        c.cap.udwNum = 2;
        c.types[1].udwManuNum = 2;
        c.types[1].pstManufacList = nullptr;
        reply(kCatalogue);
        EXPECT_FALSE(KORVAL_GetDeviceCapability(lpUserID, 0, 24, &c.cap, sizeof(c.cap), &udwBytes));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
        EXPECT_NE(logText().find("pstManuTypeList[1].pstManufacList is null."), std::string::npos);
    }
    {
        // Without the list the record stays as the caller left it.
        Catalogue c;
        reply(R"({"Num":4})");
        EXPECT_TRUE(KORVAL_GetDeviceCapability(lpUserID, 0, 24, &c.cap, sizeof(c.cap), &udwBytes));
        EXPECT_EQ(c.cap.udwNum, 1u);
        // A type without its manufacturer list is passed over.
        reply(R"({"Num":1,"DeviceCapabilitiesList":[{"Type":7,"Name":"Gate","Num":3}]})");
        EXPECT_TRUE(KORVAL_GetDeviceCapability(lpUserID, 0, 24, &c.cap, sizeof(c.cap), &udwBytes));
        EXPECT_EQ(c.types[0].udwType, 7u);
        EXPECT_EQ(c.types[0].udwManuNum, 1u);
        EXPECT_NE(logText().find("ManufactoriesList parse fail"), std::string::npos);
    }
    Catalogue c;
    reply(kCatalogue);
    EXPECT_FALSE(KORVAL_GetDeviceCapability(lpUserID, 0, 24, &c.cap, 519, &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

}  // namespace
