// Door details, the permission status of a group, smart locks and the
// persons of a permission group: the bodies and paths sent, what scripted
// replies give, devsim keeping door details and locks; and for the exports
// of these families how an unknown user handle and an ONVIF session answer.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "acs/acs_fixture.h"
#include "acs/acs_scripted.h"
#include "common/bp/mem_management.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"

using acs_test::AcsController;
using acs_test::AcsScripted;
using acs_test::setText;

namespace {

DoorDetailInfo doorOf(UINT32 udwID)
{
    DoorDetailInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwID = udwID;
    setText(st.szName, "Gate");
    st.udwStatus = 1;
    st.udwDevID = 4;
    st.udwOrgID = 12;
    st.udwChlIndex = 2;
    setText(st.szDevName, "Controller");
    st.udwPermission = 5;
    setText(st.szDoorNo, "G-2");
    st.udwDoorDirect = 1;
    st.udwDoorStatus = 3;
    st.dwIsAttendanceSite = -1;
    return st;
}

TEST_F(AcsScripted, DoorDetailsGoAndComeAsTheDeviceKeepsThem)
{
    DoorDetailInfo door = doorOf(9);
    EXPECT_TRUE(KORVAL_ModifyDoorDetailInfo(lpUserID, 2, &door));
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/PACS/Door/2/DetailInfos {\"ID\":9,\"Name\":\"Gate\",\"Status\":1,"
                      "\"DoorNo\":\"G-2\",\"DoorDirect\":1,\"DoorStatus\":3,\"IsAttendanceSite\":-1,\"VMSCommon\":"
                      "{\"OrgID\":12,\"DevID\":4,\"DevName\":\"Controller\",\"ChlIndex\":2,\"Permission\":5}}");

    const std::string strLong(600, 'n');
    reply("{\"ID\":3,\"Name\":\"" + strLong + "\",\"Status\":2,\"DoorNo\":\"D\",\"DoorDirect\":0,\"DoorStatus\":1,"
          "\"IsAttendanceSite\":1}");
    DoorDetailInfo read = doorOf(0);
    EXPECT_FALSE(KORVAL_GetDoorDetailInfo(lpUserID, 3, &read));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_NE(logText().find("pJsVMSCommon is NULL"), std::string::npos);
    EXPECT_EQ(read.udwID, 3u);
    EXPECT_EQ(std::string(read.szName), strLong.substr(0, 511));
    EXPECT_EQ(read.udwStatus, 2u);
    EXPECT_STREQ(read.szDoorNo, "D");
    EXPECT_EQ(read.udwDoorDirect, 0u);
    EXPECT_EQ(read.dwIsAttendanceSite, 1);
    EXPECT_EQ(read.udwDevID, 4u) << "the platform fields stay as they were";
    EXPECT_STREQ(read.szDevName, "Controller");
    EXPECT_EQ(read.udwPermission, 5u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/PACS/Door/3/DetailInfos");

    struct Case {
        const char *data;
        UINT32 error;
        size_t records;
    };
    const Case kCases[] = {
        {R"({"Num":3,"DetailInfos":[{"ID":1,"VMSCommon":{"DevID":4,"DevName":"C"}},{"ID":2,"DoorNo":"X"}]})", 0, 2},
        {R"({"Num":1,"DetailInfos":[{"ID":1},{"ID":2}]})", 0, 1},
        {R"({"Num":0,"DetailInfos":[{"ID":1}]})", 205, 0},
        {R"({"DetailInfos":[{"ID":1}]})", 205, 0},
        {R"({"Num":2})", 0, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.data);
        reply(c.data);
        LPVOID h = KORVAL_FindDoorDetailInfoList(lpUserID, 0, 12);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/PACS/Door/DetailInfos?[DevID=0]&[OrgID=12]");
        if (c.error != 0) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            continue;
        }
        ASSERT_NE(h, nullptr);
        size_t n = 0;
        DoorDetailInfo st = doorOf(0);
        while (KORVAL_FindNextDoorDetailInfo(h, &st)) {
            ++n;
            if (st.udwID == 2) {
                EXPECT_EQ(st.udwDevID, 0u) << "a door without its platform part reads it as 0";
                EXPECT_STREQ(st.szDevName, "");
                EXPECT_STREQ(st.szDoorNo, "X");
            } else if (c.records == 2) {
                EXPECT_EQ(st.udwDevID, 4u);
                EXPECT_STREQ(st.szDevName, "C");
            }
        }
        EXPECT_EQ(n, c.records);
        EXPECT_TRUE(KORVAL_FindCloseDoorDetailInfoList(h));
    }
    EXPECT_NE(logText().find("Get real row fail"), std::string::npos);
}

TEST_F(AcsScripted, PermissionStatusQueuesWhatTheReplyHolds)
{
    auto cond = acs_test::cleared<SmartQueryCond>();
    cond->dwNum = 60;
    cond->dwLimit = 20;
    for (int i = 0; i < KORVAL_MAX_SMART_QUERY_COND_NUM; ++i) {
        cond->astQueryCondList[i].dwQryType = 8;
        setText(cond->astQueryCondList[i].szQryData, "605");
    }
    struct Case {
        const char *name;
        std::string data;
        UINT32 error;
        ListQueryResult after;
        size_t records;
    };
    std::string four;
    for (int i = 0; i < 4; ++i) {
        four += std::string(i ? "," : "") + "{\"PersonID\":" + std::to_string(i + 1) + ",\"PersonName\":\"" +
                std::string(300, 'p') + "\",\"DoorID\":7,\"Status\":1}";
    }
    const Case kCases[] = {
        {"more counted than held", R"({"Num":10,"Total":10,"Offset":0,"ACSPermissionStatusList":[)" + four + "]}", 0,
         {10, 0, 4}, 4},
        {"Num 0", R"({"Num":0,"Total":3,"ACSPermissionStatusList":[)" + four + "]}", 0, {3, 9, 0}, 0},
        {"no list", R"({"Num":2,"Total":2})", 204, {2, 9, 2}, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        ListQueryResult result = {9, 9, 9};
        LPVOID h = KORVAL_FindPermStatusList(lpUserID, 4294967295u, cond.get(), &result);
        EXPECT_EQ(result.udwTotal, c.after.udwTotal);
        EXPECT_EQ(result.udwOffset, c.after.udwOffset);
        EXPECT_EQ(result.udwNum, c.after.udwNum);
        cJSON *pBody = cJSON_Parse(server.requests().back().body.c_str());
        const cJSON *pInfos = cJSON_GetObjectItem(pBody, "QueryInfoList");
        EXPECT_EQ(cJSON_GetArraySize(pInfos), 48);
        EXPECT_STREQ(cJSON_GetObjectItem(pInfos->child, "QryData")->valuestring, "605");
        cJSON_Delete(pBody);
        EXPECT_EQ(server.requests().back().target, "/OVRA/V1.0/PACS/PermissionGroup/4294967295/Status");
        if (c.error != 0) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            EXPECT_NE(logText().find("Get ACSPermissionStatusList fail"), std::string::npos);
            continue;
        }
        ASSERT_NE(h, nullptr);
        ACSPermStatus st{};
        size_t n = 0;
        while (KORVAL_FindNextPermStatusInfo(h, &st)) {
            EXPECT_EQ(std::string(st.szPersonName), std::string(255, 'p'));
            EXPECT_EQ(st.udwDoorID, 7u);
            ++n;
        }
        EXPECT_EQ(n, c.records);
        EXPECT_TRUE(KORVAL_FindClosePermStatusList(h));
    }
}

TEST_F(AcsScripted, LocksAndGroupPersonsSendTheirBodies)
{
    LockInfo lock{};
    lock.udwType = 2;
    setText(lock.szSN, "SN-1");
    setText(lock.szIMEI, "860000000000001");
    UINT32 udwDev = 0xABCD;
    EXPECT_TRUE(KORVAL_AddDoorLocks(lpUserID, 12, &lock, &udwDev));
    EXPECT_EQ(udwDev, 0xABCDu) << "no DevID, the word untouched";
    EXPECT_TRUE(KORVAL_UnboundDoorLocks(lpUserID, 12));
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/PACS/Org/12/Room/SmartLock {\"Type\":2,\"SN\":\"SN-1\","
                      "\"IMEI\":\"860000000000001\"}; DELETE /OVRA/V1.0/PACS/Org/12/Room/SmartLock");
    reply(R"({"DevID":77})");
    EXPECT_TRUE(KORVAL_AddDoorLocks(lpUserID, 12, &lock, &udwDev));
    EXPECT_EQ(udwDev, 77u);
    (void)sent();

    ACSAddPersonInfo persons[2] = {};
    persons[0].udwID = 5;
    persons[0].stTimeSection = {-1, 4102444800LL, {}};
    persons[1].udwID = 4294967295u;
    ACSAddPersonList addList = {2, persons};
    EXPECT_TRUE(KORVAL_AddPersonPermission(lpUserID, 3, &addList));
    UINT32 ids[2] = {5, 4294967295u};
    IDList delList = {2, ids};
    EXPECT_TRUE(KORVAL_DeletePersonPermission(lpUserID, 3, &delList));
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/PACS/PermissionGroup/3/Person {\"PersonNum\":2,\"PersonList\":["
                      "{\"ID\":5,\"TimeSection\":{\"StartTime\":-1,\"EndTime\":4102444800}},"
                      "{\"ID\":4294967295,\"TimeSection\":{\"StartTime\":0,\"EndTime\":0}}]}; "
                      "DELETE /OVRA/V1.0/PACS/PermissionGroup/3/Person {\"PersonNum\":2,\"PersonList\":[5,-1]}");
    addList.pstPersonList = nullptr;
    delList.pudwIDs = nullptr;
    EXPECT_FALSE(KORVAL_AddPersonPermission(lpUserID, 3, &addList));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_DeletePersonPermission(lpUserID, 3, &delList));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

TEST_F(AcsController, DoorDetailsAndLocksAreKept)
{
    DoorDetailInfo door = doorOf(2);
    door.udwOrgID = 30;
    EXPECT_TRUE(KORVAL_ModifyDoorDetailInfo(lpUserID, 2, &door));
    DoorDetailInfo read;
    std::memset(&read, 0, sizeof(read));
    ASSERT_TRUE(KORVAL_GetDoorDetailInfo(lpUserID, 2, &read));
    EXPECT_STREQ(read.szDevName, "Controller");
    EXPECT_EQ(read.udwChlIndex, 2u);
    EXPECT_EQ(read.dwIsAttendanceSite, -1);
    EXPECT_FALSE(KORVAL_GetDoorDetailInfo(lpUserID, 9, &read));
    EXPECT_EQ(KORVAL_GetLastError(), 60041u);

    LPVOID h = KORVAL_FindDoorDetailInfoList(lpUserID, 0, 30);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(KORVAL_FindNextDoorDetailInfo(h, &read));
    EXPECT_EQ(read.udwID, 2u);
    EXPECT_FALSE(KORVAL_FindNextDoorDetailInfo(h, &read)) << "door 1 is in another organisation";
    EXPECT_TRUE(KORVAL_FindCloseDoorDetailInfoList(h));
    h = KORVAL_FindDoorDetailInfoList(lpUserID, 0, 0);
    ASSERT_NE(h, nullptr);
    size_t n = 0;
    while (KORVAL_FindNextDoorDetailInfo(h, &read)) {
        ++n;
    }
    EXPECT_EQ(n, 2u);
    EXPECT_TRUE(KORVAL_FindCloseDoorDetailInfoList(h));

    LockInfo lock{};
    setText(lock.szSN, "SN-1");
    UINT32 udwFirst = 0, udwSecond = 0;
    ASSERT_TRUE(KORVAL_AddDoorLocks(lpUserID, 30, &lock, &udwFirst));
    ASSERT_TRUE(KORVAL_AddDoorLocks(lpUserID, 30, &lock, &udwSecond));
    EXPECT_NE(udwFirst, udwSecond);
    device->inspectAccessControl([&](devsim::OvraPacs &pacs) {
        EXPECT_EQ(pacs.locks()[30], (std::vector<uint32_t>{udwFirst, udwSecond}));
    });
    EXPECT_TRUE(KORVAL_UnboundDoorLocks(lpUserID, 30));
    device->inspectAccessControl([](devsim::OvraPacs &pacs) { EXPECT_EQ(pacs.locks().count(30), 0u); });

    PACSCaptureInfo capture{};
    capture.udwCaptureType = 2;
    EXPECT_TRUE(KORVAL_SetPACSCaptureInfo(lpUserID, &capture));
    device->inspectAccessControl([](devsim::OvraPacs &pacs) { EXPECT_EQ(pacs.captureType(), 2); });
}

// ---- unknown user handles and ONVIF sessions

struct Calls {
    ACSPermissionInfo permission{};
    PermissionGroupInfo group{};
    BatchResultInfo row{};
    BatchCtrlInfo ids{1, &row};
    PermGroupDelResultList results{};
    BlackListInfo entry{};
    BlackListQueryCond blackCond{10, 0};
    QueryCondList listCond{0, nullptr, 10, 0};
    ListQueryResult page{};
    SmartQueryCond *cond = nullptr;
    DoorDetailInfo door{};
    LockInfo lock{};
    UINT32 udwID = 0;
    ACSAddPersonList addList{0, nullptr};
    IDList idList{0, nullptr};
    PACSCaptureInfo capture{};
};

using Export = std::function<BOOL(void *, Calls &)>;
struct Named {
    const char *name;
    Export call;
};

BOOL found(LPVOID h)
{
    return h != nullptr ? TRUE : FALSE;
}

const std::vector<Named> &exportsOfTheseFamilies()
{
    static const std::vector<Named> kExports = {
        {"GetACSPersonPermission", [](void *u, Calls &c) { return KORVAL_GetACSPersonPermission(u, 1, &c.permission); }},
        {"SetACSPersonPermission", [](void *u, Calls &c) { return KORVAL_SetACSPersonPermission(u, 1, &c.permission); }},
        {"AddACSPersonPermissionGroup",
         [](void *u, Calls &c) { return KORVAL_AddACSPersonPermissionGroup(u, &c.group, &c.udwID); }},
        {"ModifyACSPersonPermissionGroup", [](void *u, Calls &c) { return KORVAL_ModifyACSPersonPermissionGroup(u, &c.group); }},
        {"DeleteACSPersonPermissionGroup",
         [](void *u, Calls &c) { return KORVAL_DeleteACSPersonPermissionGroup(u, &c.ids, &c.results); }},
        {"FindACSPermissionGroupList",
         [](void *u, Calls &c) { return found(KORVAL_FindACSPermissionGroupList(u, &c.listCond, &c.page)); }},
        {"AddACSPersonBlackList", [](void *u, Calls &c) { return KORVAL_AddACSPersonBlackList(u, &c.entry, &c.udwID); }},
        {"ModifyACSPersonBlackList", [](void *u, Calls &c) { return KORVAL_ModifyACSPersonBlackList(u, &c.entry); }},
        {"DeleteACSPersonBlackList", [](void *u, Calls &c) { return KORVAL_DeleteACSPersonBlackList(u, &c.ids); }},
        {"GetACSPersonBlackList", [](void *u, Calls &c) { return KORVAL_GetACSPersonBlackList(u, &c.entry); }},
        {"FindACSPersonBlackList",
         [](void *u, Calls &c) { return found(KORVAL_FindACSPersonBlackList(u, &c.blackCond, &c.page)); }},
        {"FindACSAttendanceLogList",
         [](void *u, Calls &c) { return found(KORVAL_FindACSAttendanceLogList(u, c.cond, &c.page)); }},
        {"FindACSVisitLogList", [](void *u, Calls &c) { return found(KORVAL_FindACSVisitLogList(u, c.cond, &c.page)); }},
        // Reached through the Ovra hub on an ONVIF session too: from here on.
        {"GetSinglePermGroupInfo", [](void *u, Calls &c) { return KORVAL_GetSinglePermGroupInfo(u, 1, &c.group); }},
        {"ModifyDoorDetailInfo", [](void *u, Calls &c) { return KORVAL_ModifyDoorDetailInfo(u, 1, &c.door); }},
        {"GetDoorDetailInfo", [](void *u, Calls &c) { return KORVAL_GetDoorDetailInfo(u, 1, &c.door); }},
        {"AddDoorLocks", [](void *u, Calls &c) { return KORVAL_AddDoorLocks(u, 1, &c.lock, &c.udwID); }},
        {"UnboundDoorLocks", [](void *u, Calls &) { return KORVAL_UnboundDoorLocks(u, 1); }},
        {"FindDoorDetailInfoList", [](void *u, Calls &) { return found(KORVAL_FindDoorDetailInfoList(u, 0, 0)); }},
        {"FindAttendanceRecordList",
         [](void *u, Calls &c) { return found(KORVAL_FindAttendanceRecordList(u, c.cond, &c.page)); }},
        {"FindPermStatusList", [](void *u, Calls &c) { return found(KORVAL_FindPermStatusList(u, 1, c.cond, &c.page)); }},
        {"AddPersonPermission", [](void *u, Calls &c) { return KORVAL_AddPersonPermission(u, 1, &c.addList); }},
        {"DeletePersonPermission", [](void *u, Calls &c) { return KORVAL_DeletePersonPermission(u, 1, &c.idList); }},
        {"SetPACSCaptureInfo", [](void *u, Calls &c) { return KORVAL_SetPACSCaptureInfo(u, &c.capture); }},
    };
    return kExports;
}
constexpr size_t kOvraOnly = 13;  // the first entries answer 203 on an ONVIF session

TEST_F(AcsScripted, AnUnknownUserHandleIsAnInvalidParameterInFiveExports)
{
    auto cond = acs_test::cleared<SmartQueryCond>();
    int iNotADevice = 0;
    void *lpUnknown = &iNotADevice;
    const std::vector<std::pair<std::string, std::string>> kParamTexts = {
        {"GetSinglePermGroupInfo", "Invalid param, pDevice : (nil)"},
        {"ModifyDoorDetailInfo", "Invalid param, lpUserID : "},
        {"GetDoorDetailInfo", "Invalid param, lpUserID : "},
        {"AddDoorLocks", "Invalid param, lpUserID : "},
        {"UnboundDoorLocks", "Invalid param, lpUserID : "},
    };
    for (const Named &e : exportsOfTheseFamilies()) {
        SCOPED_TRACE(e.name);
        Calls calls;
        calls.cond = cond.get();
        LOG_ResetForTesting();
        korval_test::logInto(m_logDir, e.name);
        EXPECT_FALSE(e.call(lpUnknown, calls));
        bool bParam = false;
        for (const auto &p : kParamTexts) {
            if (p.first == e.name) {
                bParam = true;
                EXPECT_NE(logText().find(p.second), std::string::npos) << logText();
            }
        }
        EXPECT_EQ(KORVAL_GetLastError(), bParam ? KORVAL_E_INVALID_PARAM : KORVAL_E_DEVICE_NOT_FOUND);
        if (std::string(e.name) == "FindACSVisitLogList") {
            EXPECT_NE(logText().find("KORVAL_FindACSVisitLogList. Not find the device userID : "), std::string::npos);
        } else if (!bParam) {
            EXPECT_NE(logText().find("Not find the device userID : "), std::string::npos);
        }
    }
    EXPECT_EQ(sent(), "");
}

// An ONVIF session answers the families it cannot reach over Ovra with 203
// and sends nothing; the others go out through its Ovra hub.
TEST_F(AcsScripted, AnOnvifSessionReachesTheHubFamiliesOnly)
{
    ns_Velkit::CNetOnvif *pOnvif = KV_NEW(ns_Velkit::CNetOnvif);
    ASSERT_NE(pOnvif, nullptr);
    ns_Velkit::DevLoginInfo stLogin;
    static_cast<ns_Velkit::CVudAdaice *>(lpUserID)->getLoginInfo(stLogin);
    pOnvif->ovraManager().setLoginInfo(stLogin);
    ns_Velkit::s_pSingleObj->addDevice(pOnvif);
    auto cond = acs_test::cleared<SmartQueryCond>();
    const std::vector<Named> &exports = exportsOfTheseFamilies();
    for (size_t i = 0; i < exports.size(); ++i) {
        SCOPED_TRACE(exports[i].name);
        Calls calls;
        calls.cond = cond.get();
        reply("{}", 60041);
        EXPECT_FALSE(exports[i].call(pOnvif, calls));
        if (i < kOvraOnly) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
            EXPECT_EQ(sent(), "");
        } else {
            EXPECT_EQ(KORVAL_GetLastError(), 60041u);
            EXPECT_NE(sent(), "");
        }
    }
    ns_Velkit::CVudAdaice *pErased = ns_Velkit::s_pSingleObj->eraseDevice(pOnvif);
    ns_Velkit::s_pSingleObj->releaseRef(pErased);
}

}  // namespace
