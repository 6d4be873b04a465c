// Person permissions, permission groups with their persons and doors, and
// the person blacklist: kept by devsim playing a controller and read back,
// and against scripted replies the counts that do not fit, the arrays the
// group list owns and hands into the caller's lists, and the bodies sent.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "acs/acs_fixture.h"
#include "acs/acs_scripted.h"
#include "common/bp/mem_management.h"

using acs_test::AcsController;
using acs_test::AcsScripted;
using acs_test::setText;

namespace {

std::vector<UINT32> idsOf(const BatchResultInfo *pst, INT32 dwNum)
{
    std::vector<UINT32> out;
    for (INT32 i = 0; i < dwNum; ++i) {
        out.push_back(pst[i].udwID);
    }
    return out;
}

PermissionGroupInfo groupOf(const char *pszName, BatchResultInfo *pstPersons, INT32 dwPersons,
                            BatchResultInfo *pstDoors, INT32 dwDoors)
{
    PermissionGroupInfo st;
    std::memset(&st, 0, sizeof(st));
    setText(st.szPermissionName, pszName);
    st.udwPermissionType = 1;
    st.udwTemplateID = 3;
    st.stTimeSection.ddwStartTime = 1700000000;
    st.stTimeSection.ddwEndTime = 1800000000;
    st.dwPersonNum = dwPersons;
    st.pstPersonList = pstPersons;
    st.dwDoorNum = dwDoors;
    st.pstDoorList = pstDoors;
    return st;
}

// ---- against devsim keeping them

TEST_F(AcsController, PermissionGroupsKeepTheirPersonsAndDoors)
{
    BatchResultInfo persons[2] = {}, doors[2] = {};
    persons[0].udwID = 100;
    persons[1].udwID = 101;
    doors[0].udwID = 1;
    doors[1].udwID = 2;
    PermissionGroupInfo group = groupOf("Day shift", persons, 2, doors, 2);
    UINT32 udwGroup = 0;
    ASSERT_TRUE(KORVAL_AddACSPersonPermissionGroup(lpUserID, &group, &udwGroup));
    ASSERT_NE(udwGroup, 0u);

    ACSAddPersonInfo added{};
    added.udwID = 102;
    added.stTimeSection.ddwStartTime = 10;
    added.stTimeSection.ddwEndTime = 20;
    ACSAddPersonList addList = {1, &added};
    EXPECT_TRUE(KORVAL_AddPersonPermission(lpUserID, udwGroup, &addList));
    UINT32 udwGone = 100;
    IDList goneList = {1, &udwGone};
    EXPECT_TRUE(KORVAL_DeletePersonPermission(lpUserID, udwGroup, &goneList));

    BatchResultInfo readPersons[4] = {}, readDoors[4] = {};
    PermissionGroupInfo read = groupOf("", readPersons, 4, readDoors, 4);
    ASSERT_TRUE(KORVAL_GetSinglePermGroupInfo(lpUserID, udwGroup, &read));
    EXPECT_EQ(read.udwPermissionID, udwGroup);
    EXPECT_STREQ(read.szPermissionName, "Day shift");
    EXPECT_EQ(read.stTimeSection.ddwEndTime, 1800000000);
    EXPECT_EQ(idsOf(readPersons, read.dwPersonNum), (std::vector<UINT32>{101, 102}));
    EXPECT_EQ(idsOf(readDoors, read.dwDoorNum), (std::vector<UINT32>{1, 2}));

    // Each person of the group at each of its doors.
    auto cond = acs_test::cleared<SmartQueryCond>();
    cond->dwLimit = 10;
    ListQueryResult page{};
    LPVOID h = KORVAL_FindPermStatusList(lpUserID, udwGroup, cond.get(), &page);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(page.udwTotal, 4u);
    ACSPermStatus status{};
    std::vector<std::pair<UINT32, UINT32>> pairs;
    while (KORVAL_FindNextPermStatusInfo(h, &status)) {
        pairs.push_back({status.udwPersonID, status.udwDoorID});
        EXPECT_STREQ(status.szDeviceName, "devsim");
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<UINT32, UINT32>>{{101, 1}, {101, 2}, {102, 1}, {102, 2}}));
    EXPECT_TRUE(KORVAL_FindClosePermStatusList(h));

    read.udwPermissionID = udwGroup;
    setText(read.szPermissionName, "Night shift");
    read.dwPersonNum = 1;
    EXPECT_TRUE(KORVAL_ModifyACSPersonPermissionGroup(lpUserID, &read));
    device->inspectAccessControl([&](devsim::OvraPacs &pacs) {
        const std::string strGroup = pacs.permissionGroup(udwGroup);
        EXPECT_NE(strGroup.find("\"PermissionName\":\"Night shift\""), std::string::npos) << strGroup;
        EXPECT_NE(strGroup.find("\"PersonList\":[101]"), std::string::npos) << strGroup;
    });

    PermissionGroupInfo second = groupOf("Visitors", nullptr, 0, nullptr, 0);
    UINT32 udwSecond = 0;
    ASSERT_TRUE(KORVAL_AddACSPersonPermissionGroup(lpUserID, &second, &udwSecond));
    QueryCondList listCond = {0, nullptr, 10, 0};
    h = KORVAL_FindACSPermissionGroupList(lpUserID, &listCond, &page);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(page.udwNum, 2u);
    BatchResultInfo walkPersons[2] = {}, walkDoors[2] = {};
    PermissionGroupInfo walked = groupOf("", walkPersons, 2, walkDoors, 2);
    ASSERT_TRUE(KORVAL_FindNextACSPermissionGroupInfo(h, &walked));
    EXPECT_STREQ(walked.szPermissionName, "Night shift");
    EXPECT_EQ(idsOf(walkPersons, walked.dwPersonNum), (std::vector<UINT32>{101}));
    EXPECT_EQ(idsOf(walkDoors, walked.dwDoorNum), (std::vector<UINT32>{1, 2}));
    walked.dwPersonNum = walked.dwDoorNum = 2;
    ASSERT_TRUE(KORVAL_FindNextACSPermissionGroupInfo(h, &walked));
    EXPECT_STREQ(walked.szPermissionName, "Visitors");
    EXPECT_EQ(walked.dwPersonNum, 0);
    EXPECT_FALSE(KORVAL_FindNextACSPermissionGroupInfo(h, &walked));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseACSPermissionGroupList(h));

    BatchResultInfo ids[2] = {};
    ids[0].udwID = udwGroup;
    ids[1].udwID = 999;
    BatchCtrlInfo idList = {2, ids};
    PermGroupDelResultInfo rows[2] = {};
    PermGroupDelResultList results = {0, 0, rows};
    ASSERT_TRUE(KORVAL_DeleteACSPersonPermissionGroup(lpUserID, &idList, &results));
    EXPECT_EQ(results.udwNum, 2u);
    EXPECT_EQ(rows[0].udwID, udwGroup);
    EXPECT_EQ(rows[0].udwResultCode, 0u);
    EXPECT_EQ(rows[1].udwResultCode, 60041u);
    EXPECT_FALSE(KORVAL_GetSinglePermGroupInfo(lpUserID, udwGroup, &read));
    EXPECT_EQ(KORVAL_GetLastError(), 60041u);
}

TEST_F(AcsController, PersonPermissionsAndTheBlackListAreKept)
{
    auto person = acs_test::cleared<ACSPersonInfo>();
    setText(person->szName, "Ada");
    ACSPersonList persons = {1, person.get()};
    ACSPersonResultInfo added = {};
    ACSPersonResultList addedList = {1, 0, &added};
    ASSERT_TRUE(KORVAL_AddACSPersonList(lpUserID, &persons, &addedList));
    const UINT32 udwPerson = added.udwID;
    PermGroupBaseInfo groups[2] = {};
    groups[0].udwPermissionGroupID = 4;
    setText(groups[0].szPermissionGroupName, "Day");
    groups[1].udwPermissionGroupID = 5;
    setText(groups[1].szPermissionGroupName, "Night");
    ACSPermissionInfo set{};
    set.udwNums = 2;
    set.stTimeSection.ddwStartTime = 7;
    set.pstGroupList = groups;
    EXPECT_TRUE(KORVAL_SetACSPersonPermission(lpUserID, udwPerson, &set));
    PermGroupBaseInfo read[3] = {};
    ACSPermissionInfo get{};
    get.udwNums = 3;
    get.pstGroupList = read;
    ASSERT_TRUE(KORVAL_GetACSPersonPermission(lpUserID, udwPerson, &get));
    EXPECT_EQ(get.udwNums, 2u);
    EXPECT_EQ(get.stTimeSection.ddwStartTime, 7);
    EXPECT_EQ(read[1].udwPermissionGroupID, 5u);
    EXPECT_STREQ(read[1].szPermissionGroupName, "Night");

    BlackListInfo entry{};
    entry.udwType = 1;
    setText(entry.szNumber, "ID-77");
    UINT32 udwFirst = 0, udwSecond = 0;
    ASSERT_TRUE(KORVAL_AddACSPersonBlackList(lpUserID, &entry, &udwFirst));
    setText(entry.szNumber, "ID-78");
    ASSERT_TRUE(KORVAL_AddACSPersonBlackList(lpUserID, &entry, &udwSecond));
    entry.udwID = udwSecond;
    entry.udwType = 2;
    EXPECT_TRUE(KORVAL_ModifyACSPersonBlackList(lpUserID, &entry));
    BlackListInfo back{};
    back.udwID = udwSecond;
    ASSERT_TRUE(KORVAL_GetACSPersonBlackList(lpUserID, &back));
    EXPECT_EQ(back.udwType, 2u);
    EXPECT_STREQ(back.szNumber, "ID-78");

    BlackListQueryCond cond = {10, 1};
    ListQueryResult page{};
    LPVOID h = KORVAL_FindACSPersonBlackList(lpUserID, &cond, &page);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(page.udwTotal, 2u);
    EXPECT_EQ(page.udwOffset, 1u);
    ASSERT_TRUE(KORVAL_FindNextACSPersonBlackListInfo(h, &back));
    EXPECT_EQ(back.udwID, udwSecond);
    EXPECT_FALSE(KORVAL_FindNextACSPersonBlackListInfo(h, &back));
    EXPECT_TRUE(KORVAL_FindCloseACSPersonBlackList(h));

    BatchResultInfo ids[2] = {};
    ids[0].udwID = udwFirst;
    ids[1].udwID = udwSecond;
    BatchCtrlInfo idList = {2, ids};
    EXPECT_TRUE(KORVAL_DeleteACSPersonBlackList(lpUserID, &idList));
    cond.udwOffset = 0;
    EXPECT_EQ(KORVAL_FindACSPersonBlackList(lpUserID, &cond, &page), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
}

// ---- scripted replies

TEST_F(AcsScripted, PersonPermissionsFillNoMoreThanTheRoomAndTheReply)
{
    struct Case {
        const char *name;
        std::string data;
        UINT32 capacity;
        UINT32 nums;  // afterwards
    };
    const std::string two = R"([{"PermissionGroupID":1,"PermissionGroupName":"A"},{"PermissionGroupID":2}])";
    const Case kCases[] = {
        {"device counts more than the room", R"({"Nums":5,"PermissionGroupList":)" + two + "}", 1, 1},
        {"device counts more than its list", R"({"Nums":5,"PermissionGroupList":)" + two + "}", 3, 2},
        {"no list", R"({"Nums":5})", 3, 0},
        {"negative count", R"({"Nums":-1,"PermissionGroupList":)" + two + "}", 3, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        PermGroupBaseInfo groups[4];
        std::memset(groups, 0x5A, sizeof(groups));
        ACSPermissionInfo st{};
        st.udwNums = c.capacity;
        st.pstGroupList = groups;
        ASSERT_TRUE(KORVAL_GetACSPersonPermission(lpUserID, 9, &st));
        EXPECT_EQ(st.udwNums, c.nums);
        EXPECT_EQ(groups[c.capacity].udwPermissionGroupID, 0x5A5A5A5Au) << "nothing past the room";
        if (c.nums != 0) {
            EXPECT_EQ(groups[0].udwPermissionGroupID, 1u);
            EXPECT_STREQ(groups[0].szPermissionGroupName, "A");
        }
    }
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/PACS/Person/9/Permission");

    ACSPermissionInfo noArray{};
    noArray.udwNums = 2;
    EXPECT_FALSE(KORVAL_GetACSPersonPermission(lpUserID, 9, &noArray));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_SetACSPersonPermission(lpUserID, 9, &noArray));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");

    PermGroupBaseInfo group{};
    group.udwPermissionGroupID = 4294967295u;
    setText(group.szPermissionGroupName, "All");
    ACSPermissionInfo set{};
    set.udwNums = 1;
    set.stTimeSection = {1, 2, {}};
    set.pstGroupList = &group;
    EXPECT_TRUE(KORVAL_SetACSPersonPermission(lpUserID, 9, &set));
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/PACS/Person/9/Permission {\"TimeSection\":{\"StartTime\":1,\"EndTime\":2},"
                      "\"Nums\":1,\"PermissionGroupList\":[{\"PermissionGroupID\":4294967295,"
                      "\"PermissionGroupName\":\"All\"}]}");
}

TEST_F(AcsScripted, GroupReadKeepsCountsWithinTheRoom)
{
    struct Case {
        const char *name;
        std::string persons;  // the persons' part of the reply
        INT32 capacity;
        bool array;
        INT32 personNum;  // afterwards
        const char *warning;
    };
    const Case kCases[] = {
        {"more persons than the room", R"("PersonNum":10,"PersonList":[1,2,3,4,5,6,7,8,9,10])", 4, true, 0,
         "Parse personlist memory distribution fail, Assigned size:4, Get size:10"},
        {"fewer elements than counted", R"("PersonNum":3,"PersonList":[7,8])", 4, true, 2, nullptr},
        {"negative count", R"("PersonNum":-3,"PersonList":[7,8])", 4, true, 0, nullptr},
        {"no list", R"("PersonNum":2)", 4, true, 0, "Parse personlist fail"},
        {"no array of the caller's", R"("PersonNum":2,"PersonList":[7,8])", 4, false, 0,
         "Parse personlist memory distribution fail, Assigned size:4, Get size:2"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply("{\"PermissionID\":6,\"PermissionName\":\"G\"," + c.persons +
              ",\"DoorNum\":2,\"DoorList\":[11,12],\"TemplateID\":5,\"TimeSection\":{\"StartTime\":3,\"EndTime\":4}}");
        BatchResultInfo persons[5] = {}, doors[2] = {};
        persons[4].udwID = 0xAB;
        PermissionGroupInfo st = groupOf("", c.array ? persons : nullptr, c.capacity, doors, 2);
        ASSERT_TRUE(KORVAL_GetSinglePermGroupInfo(lpUserID, 6, &st));
        EXPECT_EQ(st.dwPersonNum, c.personNum);
        EXPECT_EQ(persons[4].udwID, 0xABu) << "nothing past the room";
        if (c.personNum == 2) {
            EXPECT_EQ(idsOf(persons, 2), (std::vector<UINT32>{7, 8}));
        }
        EXPECT_EQ(idsOf(doors, st.dwDoorNum), (std::vector<UINT32>{11, 12})) << "the doors are read all the same";
        EXPECT_EQ(st.udwTemplateID, 5u);
        EXPECT_EQ(st.stTimeSection.ddwEndTime, 4);
        if (c.warning != nullptr) {
            EXPECT_NE(logText().find(c.warning), std::string::npos);
        }
    }
    reply(R"({"DoorNum":3,"DoorList":[1,2,3]})");
    BatchResultInfo door = {};
    PermissionGroupInfo st = groupOf("", nullptr, 0, &door, 1);
    ASSERT_TRUE(KORVAL_GetSinglePermGroupInfo(lpUserID, 6, &st));
    EXPECT_EQ(st.dwDoorNum, 0);
    EXPECT_NE(logText().find("Parse DoorList memory distribution fail,  Assigned size:1, Get size:3"),
              std::string::npos);
}

// The group list owns its groups' arrays; FindNext hands them into the
// caller's lists, whose counts on entry are their room.
class GroupWalk : public AcsScripted {
protected:
    void SetUp() override
    {
        AcsScripted::SetUp();
        reply(R"({"Total":3,"Offset":0,"Num":3,"ACSPermissionList":[
            {"PermissionID":1,"PermissionName":"A","PersonNum":3,"PersonList":[5,6,7],"DoorNum":2,"DoorList":[8,9]},
            {"PermissionID":2,"PersonNum":-4,"PersonList":[5],"DoorNum":9,"DoorList":[8]},
            {"PermissionID":3,"DoorNum":1}]})");
        udwLive = MEM_LiveCount();
    }
    LPVOID find()
    {
        QueryCondList cond = {0, nullptr, 10, 0};
        ListQueryResult page{};
        LPVOID h = KORVAL_FindACSPermissionGroupList(lpUserID, &cond, &page);
        EXPECT_NE(h, nullptr);
        return h;
    }
    size_t udwLive = 0;
};

TEST_F(GroupWalk, ListsTooSmallKeepTheGroup)
{
    struct Case {
        const char *name;
        INT32 persons, doors;  // room
        bool personArray, doorArray;
        BOOL ok;
    };
    const Case kCases[] = {
        {"person list one short", 2, 2, true, true, FALSE},
        {"door list one short", 3, 1, true, true, FALSE},
        {"negative room", -1, 2, true, true, FALSE},
        {"both fit", 3, 2, true, true, TRUE},
        {"no lists take no entries", 0, 0, false, false, TRUE},
        {"a list without room and without its array", 0, 2, false, true, TRUE},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        LPVOID h = find();
        BatchResultInfo persons[4] = {}, doors[3] = {};
        persons[3].udwID = doors[2].udwID = 0xAB;
        PermissionGroupInfo st = groupOf("", c.personArray ? persons : nullptr, c.persons,
                                         c.doorArray ? doors : nullptr, c.doors);
        EXPECT_EQ(KORVAL_FindNextACSPermissionGroupInfo(h, &st), c.ok);
        EXPECT_EQ(st.dwPersonNum, 3);
        EXPECT_EQ(st.dwDoorNum, 2);
        EXPECT_EQ(persons[3].udwID, 0xABu);
        EXPECT_EQ(doors[2].udwID, 0xABu);
        if (!c.ok) {
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
            EXPECT_EQ(st.udwPermissionID, 0u) << "nothing but the counts written";
            st.pstPersonList = persons;
            st.pstDoorList = doors;
            ASSERT_TRUE(KORVAL_FindNextACSPermissionGroupInfo(h, &st)) << "the group was kept";
        }
        EXPECT_EQ(st.udwPermissionID, 1u);
        EXPECT_STREQ(st.szPermissionName, "A");
        if (st.pstPersonList != nullptr) {
            EXPECT_EQ(idsOf(persons, 3), (std::vector<UINT32>{5, 6, 7}));
        }
        if (st.pstDoorList != nullptr) {
            EXPECT_EQ(idsOf(doors, 2), (std::vector<UINT32>{8, 9}));
        }
        // The counts the device gave that did not come with their lists read as none.
        BatchResultInfo more[1] = {};
        PermissionGroupInfo next = groupOf("", more, 1, more, 1);
        ASSERT_TRUE(KORVAL_FindNextACSPermissionGroupInfo(h, &next));
        EXPECT_EQ(next.udwPermissionID, 2u);
        EXPECT_EQ(next.dwPersonNum, 0);
        EXPECT_EQ(next.dwDoorNum, 1);
        ASSERT_TRUE(KORVAL_FindNextACSPermissionGroupInfo(h, &next));
        EXPECT_EQ(next.udwPermissionID, 3u);
        EXPECT_EQ(next.dwDoorNum, 0);
        EXPECT_EQ(next.pstDoorList, more);
        EXPECT_TRUE(KORVAL_FindCloseACSPermissionGroupList(h));
    }
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

TEST_F(GroupWalk, ClosingFreesWhatIsLeftAndOtherFamiliesAreRefused)
{
    LPVOID h = find();
    EXPECT_GT(MEM_LiveCount(), udwLive);
    BlackListInfo entry{};
    EXPECT_FALSE(KORVAL_FindNextACSPersonBlackListInfo(h, &entry));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    ACSAttendanceLogInfo log{};
    EXPECT_FALSE(KORVAL_FindNextACSAttendanceLog(h, &log));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_NE(logText().find("This handle not exist, find handle : "), std::string::npos);
    PermissionGroupInfo st = groupOf("", nullptr, 0, nullptr, 0);
    ASSERT_TRUE(KORVAL_FindNextACSPermissionGroupInfo(h, &st)) << "the other families took nothing";
    EXPECT_EQ(st.udwPermissionID, 1u);
    EXPECT_TRUE(KORVAL_FindCloseACSPermissionGroupList(h));
    EXPECT_EQ(MEM_LiveCount(), udwLive);
    EXPECT_FALSE(KORVAL_FindCloseACSPermissionGroupList(h));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);

    // A logout frees the arrays of the lists still open.
    find();
    ns_Velkit::CVudAdaice *pDev = static_cast<ns_Velkit::CVudAdaice *>(lpUserID);
    pDev->clearQueryMap();
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

TEST_F(AcsScripted, GroupBodiesAndDeletes)
{
    BatchResultInfo persons[2] = {}, doors[1] = {};
    persons[0].udwID = 7;
    persons[1].udwID = 4294967295u;
    doors[0].udwID = 3;
    PermissionGroupInfo group = groupOf("G", persons, 2, doors, 1);
    group.udwPermissionID = 12;
    UINT32 udwID = 0xABCD;
    EXPECT_TRUE(KORVAL_AddACSPersonPermissionGroup(lpUserID, &group, &udwID));
    EXPECT_EQ(udwID, 0xABCDu) << "no CreatedID, the word untouched";
    const std::string strGroup = "{\"PermissionID\":12,\"PermissionName\":\"G\",\"PermissionType\":1,\"PersonNum\":2,"
                                 "\"PersonList\":[7,-1],\"TemplateID\":3,\"TimeSection\":{\"StartTime\":1700000000,"
                                 "\"EndTime\":1800000000},\"DoorNum\":1,\"DoorList\":[3]}";
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/PACS/PermissionGroup " + strGroup);
    EXPECT_TRUE(KORVAL_ModifyACSPersonPermissionGroup(lpUserID, &group));
    EXPECT_EQ(sent(), "PUT /OVRA/V1.0/PACS/PermissionGroup/12 " + strGroup);
    group.pstDoorList = nullptr;
    EXPECT_FALSE(KORVAL_AddACSPersonPermissionGroup(lpUserID, &group, &udwID));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    group.dwDoorNum = -2;
    EXPECT_TRUE(KORVAL_ModifyACSPersonPermissionGroup(lpUserID, &group));
    EXPECT_NE(sent().find("\"DoorNum\":0,\"DoorList\":[]"), std::string::npos);

    struct Case {
        const char *name;
        std::string data;
        bool rows;     // the result list has its array
        UINT32 num;    // afterwards
        UINT32 code0;  // of the first row
    };
    const Case kCases[] = {
        {"more counted than rows", R"({"Num":4,"Result":[{"ID":5,"ResultCode":9},{"ID":6,"ResultCode":8}]})", true, 2, 9},
        {"more rows than IDs sent", R"({"Num":3,"Result":[{"ID":5,"ResultCode":9},{"ID":6},{"ID":7}]})", true, 2, 9},
        {"no rows", R"({"Num":3})", true, 0, 0xEE},
        {"no array for the rows", R"({"Num":2,"Result":[{"ID":5,"ResultCode":9},{"ID":6}]})", false, 2, 0xEE},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        BatchResultInfo ids[2] = {};
        ids[0].udwID = 5;
        ids[1].udwID = 6;
        BatchCtrlInfo idList = {2, ids};
        PermGroupDelResultInfo rows[3];
        std::memset(rows, 0, sizeof(rows));
        rows[0].udwResultCode = rows[2].udwResultCode = 0xEE;
        PermGroupDelResultList results = {0, 0, c.rows ? rows : nullptr};
        ASSERT_TRUE(KORVAL_DeleteACSPersonPermissionGroup(lpUserID, &idList, &results));
        EXPECT_EQ(results.udwNum, c.num);
        EXPECT_EQ(rows[0].udwResultCode, c.code0);
        EXPECT_EQ(rows[2].udwResultCode, 0xEEu) << "no row past the IDs sent";
        EXPECT_EQ(sent(), "DELETE /OVRA/V1.0/PACS/PermissionGroup {\"Num\":2,\"IDList\":[5,6]}");
    }
    BatchCtrlInfo noIDs = {1, nullptr};
    PermGroupDelResultList results = {0, 0, nullptr};
    EXPECT_FALSE(KORVAL_DeleteACSPersonPermissionGroup(lpUserID, &noIDs, &results));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    BatchResultInfo id = {};
    BatchCtrlInfo oneID = {1, &id};
    EXPECT_FALSE(KORVAL_DeleteACSPersonPermissionGroup(lpUserID, &oneID, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

TEST_F(AcsScripted, BlackListBodiesAndPaths)
{
    BlackListInfo entry{};
    entry.udwID = 3;
    entry.udwType = 2;
    setText(entry.szNumber, "N-1");
    UINT32 udwID = 0xABCD;
    EXPECT_TRUE(KORVAL_AddACSPersonBlackList(lpUserID, &entry, &udwID));
    EXPECT_EQ(udwID, 0xABCDu) << "no CreatedID, the word untouched";
    EXPECT_TRUE(KORVAL_ModifyACSPersonBlackList(lpUserID, &entry));
    BatchResultInfo ids[2] = {};
    ids[0].udwID = 3;
    ids[1].udwID = 4294967295u;
    BatchCtrlInfo idList = {2, ids};
    EXPECT_TRUE(KORVAL_DeleteACSPersonBlackList(lpUserID, &idList));
    const std::string strEntry = "{\"ID\":3,\"IdentificationInfo\":{\"Type\":2,\"Number\":\"N-1\"}}";
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/PACS/Person/BlackList " + strEntry +
                          "; PUT /OVRA/V1.0/PACS/Person/BlackList/3 " + strEntry +
                          "; DELETE /OVRA/V1.0/PACS/Person/BlackList {\"Num\":2,\"IDList\":[3,-1]}");
    idList.pstResult = nullptr;
    EXPECT_FALSE(KORVAL_DeleteACSPersonBlackList(lpUserID, &idList));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");

    reply(R"({"Total":5,"Offset":4,"Num":9,"BlackListList":[{"ID":8,"IdentificationInfo":{"Type":1,"Number":"X"}}]})");
    BlackListQueryCond cond = {2, 4};
    ListQueryResult page{};
    LPVOID h = KORVAL_FindACSPersonBlackList(lpUserID, &cond, &page);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/PACS/Person/BlackList?Limit=2&Offset=4");
    EXPECT_EQ(page.udwNum, 1u) << "the entries queued";
    ASSERT_TRUE(KORVAL_FindNextACSPersonBlackListInfo(h, &entry));
    EXPECT_EQ(entry.udwID, 8u);
    EXPECT_STREQ(entry.szNumber, "X");
    EXPECT_TRUE(KORVAL_FindCloseACSPersonBlackList(h));
    for (const char *pszData : {R"({"Total":0,"Num":1,"BlackListList":[{}]})", R"({"Total":1,"Num":1})"}) {
        reply(pszData);
        EXPECT_EQ(KORVAL_FindACSPersonBlackList(lpUserID, &cond, &page), nullptr) << pszData;
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE) << pszData;
    }
}

}  // namespace
