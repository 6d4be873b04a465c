// Person libraries and persons through their exports against the simulated
// device: the requests sent, the replies read into records, and the walk of
// a find handle.
#include <functional>
#include <string>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"
#include "common/base/korval_errors.h"

using namespace smart_test;

namespace {

struct RequestCase {
    const char *name;
    std::function<BOOL(void *)> call;
    UINT32 error;         // the last error afterwards; kUntouched for success
    std::string request;  // "" when nothing may reach the device
};

void PrintTo(const RequestCase &c, std::ostream *os)
{
    *os << c.name;
}

BOOL found(LPVOID lpHandle)
{
    return lpHandle != nullptr && KORVAL_FindClosePersonLibList(lpHandle) ? TRUE : FALSE;
}

PersonLibInfo library(UINT32 udwID, const char *pszName)
{
    PersonLibInfo st{};
    st.udwID = udwID;
    setText(st.szName, pszName);
    st.udwType = 4294967295u;
    st.udwPersonNum = 2;
    st.udwFaceNum = 3;
    st.udwMemberNum = 4;
    st.udwLastChange = 5;
    setText(st.szBelongIndex, "b/1");
    st.udwIsMonitored = 1;  // never sent
    return st;
}

const std::string kLibBody = R"({"ID":9,"Name":"Staff","Type":4294967295,"PersonNum":2,"FaceNum":3,"MemberNum":4,)"
                             R"("LastChange":5,"BelongIndex":"b/1"})";

const RequestCase kRequests[] = {
    {"ListOfTheDeviceItself", [](void *u) { return found(KORVAL_FindPersonLibList(u)); }, kUntouched,
     "GET /OVRA/V1.0/PeopleLibraries/BasicInfo"},
    {"V30ListOfTheDeviceItself",
     [](void *u) { return found(KORVAL_FindPersonLibList_V30(u, KORVAL_SELF_DEVICE_ID)); }, kUntouched,
     "GET /OVRA/V1.0/PeopleLibraries/BasicInfo"},
    {"V30ListOfDevice0", [](void *u) { return found(KORVAL_FindPersonLibList_V30(u, 0)); }, kUntouched,
     "GET /OVRA/V1.0/PeopleLibraries/BasicInfo?DevID=0"},
    {"CreateSendsEveryKeyButIsMonitored",
     [](void *u) {
         PersonLibInfo st = library(9, "Staff");
         UINT32 udwID = 0;
         return KORVAL_CreatePersonLibInfo(u, &st, &udwID);
     },
     kUntouched, "POST /OVRA/V1.0/PeopleLibraries/BasicInfo " + kLibBody},
    {"CreateWithoutIDOutput",
     [](void *u) {
         PersonLibInfo st = library(9, "Staff");
         return KORVAL_CreatePersonLibInfo(u, &st, nullptr);
     },
     KORVAL_E_INVALID_PARAM, ""},
    {"ModifyTwo",
     [](void *u) {
         PersonLibInfo ast[2] = {library(9, "Staff"), library(10, "Guests")};
         PersonLibList stList{2, ast};
         return KORVAL_ModifyPersonLibInfo(u, &stList);
     },
     kUntouched,
     "PUT /OVRA/V1.0/PeopleLibraries/BasicInfo {\"Num\":2,\"LibList\":[" + kLibBody + "," +
         R"({"ID":10,"Name":"Guests","Type":4294967295,"PersonNum":2,"FaceNum":3,"MemberNum":4,)"
         R"("LastChange":5,"BelongIndex":"b/1"}]})"},
    {"ModifyWithoutArraySendsAnEmptyList",
     [](void *u) {
         PersonLibList stList{2, nullptr};
         return KORVAL_ModifyPersonLibInfo(u, &stList);
     },
     kUntouched, R"(PUT /OVRA/V1.0/PeopleLibraries/BasicInfo {"Num":2,"LibList":[]})"},
    {"DeleteLibrary0WithMembers",
     [](void *u) {
         FlagInfo st{7, 3};
         return KORVAL_DeletePersonLibInfo(u, 0, &st);
     },
     kUntouched, R"(DELETE /OVRA/V1.0/PeopleLibraries/0?DevID=3 {"IsDeleteMember":true})"},
    {"DeleteWithoutFlags", [](void *u) { return KORVAL_DeletePersonLibInfo(u, 1, nullptr); },
     KORVAL_E_INVALID_PARAM, ""},
    {"DeletePersonSendsAnEmptyBody", [](void *u) { return KORVAL_DeletePersonInfo(u, 2, 5, 77); }, kUntouched,
     "DELETE /OVRA/V1.0/PeopleLibraries/2/People/5"},
    {"ReadOnePerson",
     [](void *u) {
         PersonInfo st{};
         return KORVAL_GetPersonMemberInfo(u, 7, &st);
     },
     kUntouched, "GET /OVRA/V1.0/PeopleLibraries/People/7"},
    {"PersonPageWithACondition",
     [](void *u) {
         QueryCondInfo stCond{-1, 2, "Ann"};
         QueryCondList st{1, &stCond, 10, 4294967295u};
         ListQueryResult stResult{};
         LPVOID h = KORVAL_FindPersonInfoList(u, 3, &st, &stResult);
         return h != nullptr && KORVAL_FindClosePersonInfoList(h) ? TRUE : FALSE;
     },
     kUntouched,
     R"(POST /OVRA/V1.0/PeopleLibraries/3/People/Info {"Num":1,"QueryInfos":[{"QryType":-1,"QryCondition":2,)"
     R"("QryData":"Ann"}],"Limit":10,"Offset":4294967295})"},
    {"PersonPageWithoutConditions",
     [](void *u) {
         QueryCondList st{0, nullptr, 5, 0};
         ListQueryResult stResult{};
         LPVOID h = KORVAL_FindPersonInfoList(u, 3, &st, &stResult);
         return h != nullptr && KORVAL_FindClosePersonInfoList(h) ? TRUE : FALSE;
     },
     kUntouched, R"(POST /OVRA/V1.0/PeopleLibraries/3/People/Info {"Num":0,"Limit":5,"Offset":0})"},
    {"PersonPageCountingConditionsItHasNot",
     [](void *u) {
         QueryCondList st{2, nullptr, 5, 0};
         ListQueryResult stResult{};
         return KORVAL_FindPersonInfoList(u, 3, &st, &stResult) != nullptr ? TRUE : FALSE;
     },
     KORVAL_E_NULL_OBJECT, ""},
    {"AddWithoutResultList",
     [](void *u) {
         PersonInfoList stList{0, nullptr};
         return KORVAL_AddPersonInfo(u, 1, &stList, nullptr);
     },
     KORVAL_E_INVALID_PARAM, ""},
};

class PeopleLibRequests : public SmartTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(PeopleLibRequests, SendsItsRequest)
{
    reply(R"({"Num":0,"LibList":[],"PersonList":[]})");
    markLastError();
    const BOOL bOk = GetParam().call(lpUserID);
    EXPECT_EQ(bOk, GetParam().error == kUntouched ? TRUE : FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), GetParam().error);
    EXPECT_EQ(sent(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(Smart, PeopleLibRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase> &i) { return std::string(i.param.name); });

// ---- replies read into library records

struct LibReplyCase {
    const char *name;
    std::string reply;
    std::vector<UINT32> ids;  // the records FindNext hands out, in order
    size_t nameLength;        // of the first record's name
};

void PrintTo(const LibReplyCase &c, std::ostream *os)
{
    *os << c.name;
}

const LibReplyCase kLibReplies[] = {
    {"NumAboveTheList", R"({"Num":5,"LibList":[{"ID":1},{"ID":2},{"ID":3}]})", {1, 2, 3}, 0},
    {"NumBelowTheList", R"({"Num":2,"LibList":[{"ID":1},{"ID":2},{"ID":3}]})", {1, 2}, 0},
    {"NoNum", R"({"LibList":[{"ID":1}]})", {}, 0},
    {"NumberAsStringReadsZero", R"({"Num":1,"LibList":[{"ID":"7","Name":"x"}]})", {0}, 1},
    {"LongNameCutAndTerminated",
     R"({"Num":1,"LibList":[{"ID":4294967295,"Name":")" + std::string(300, 'n') + R"("}]})", {4294967295u}, 255},
};

class LibReplies : public SmartTest, public ::testing::WithParamInterface<LibReplyCase> {};

TEST_P(LibReplies, BecomeRecords)
{
    reply(GetParam().reply);
    LPVOID h = KORVAL_FindPersonLibList(lpUserID);
    ASSERT_NE(h, nullptr);
    for (size_t i = 0; i < GetParam().ids.size(); ++i) {
        PersonLibInfo st;
        std::memset(&st, 0x7F, sizeof(st));
        ASSERT_TRUE(KORVAL_FindNextPersonLibInfo(h, &st)) << i;
        EXPECT_EQ(st.udwID, GetParam().ids[i]);
        if (i == 0 && GetParam().nameLength != 0) {
            EXPECT_EQ(strnlen(st.szName, sizeof(st.szName)), GetParam().nameLength);
        }
        EXPECT_EQ(st.byReserved[0], 0);  // the record is handed over whole
    }
    PersonLibInfo st{};
    EXPECT_FALSE(KORVAL_FindNextPersonLibInfo(h, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindClosePersonLibList(h));
}

INSTANTIATE_TEST_SUITE_P(Smart, LibReplies, ::testing::ValuesIn(kLibReplies),
                         [](const ::testing::TestParamInfo<LibReplyCase> &i) { return std::string(i.param.name); });

TEST_F(SmartTest, LibraryListWithoutItsListFailsTheFind)
{
    reply(R"({"Num":2})");
    EXPECT_EQ(KORVAL_FindPersonLibList(lpUserID), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrUnspecified);
    reply("{}", 60001);
    EXPECT_EQ(KORVAL_FindPersonLibList_V30(lpUserID, 4), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 60001u);
}

TEST_F(SmartTest, FindHandleLifecycle)
{
    reply(R"({"Num":0,"LibList":[]})");
    LPVOID h = KORVAL_FindPersonLibList(lpUserID);
    ASSERT_NE(h, nullptr);
    PersonLibInfo stLib{};
    PersonInfo stPerson{};
    // An empty list is a handle whose walk ends at once, and keeps ending.
    for (int i = 0; i < 2; ++i) {
        markLastError();
        EXPECT_FALSE(KORVAL_FindNextPersonLibInfo(h, &stLib));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    }
    // A handle of another family is no list of persons.
    markLastError();
    EXPECT_FALSE(KORVAL_FindNextPersonInfo(h, &stPerson));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_FALSE(KORVAL_FindNextPersonLibInfo(h, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(KORVAL_FindClosePersonLibList(h));
    for (auto next : {+[](LPVOID x) { PersonLibInfo s{}; return KORVAL_FindNextPersonLibInfo(x, &s); },
                      +[](LPVOID x) { return KORVAL_FindClosePersonLibList(x); }}) {
        markLastError();
        EXPECT_FALSE(next(h));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    }
    EXPECT_FALSE(KORVAL_FindClosePersonLibList(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_FindPersonLibList(reinterpret_cast<void *>(0x1234)), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(SmartTest, CreatedLibraryIDComesFromTheReply)
{
    PersonLibInfo st = library(0, "New");
    UINT32 udwID = 77;
    reply(R"({"ID":12})");
    EXPECT_TRUE(KORVAL_CreatePersonLibInfo(lpUserID, &st, &udwID));
    EXPECT_EQ(udwID, 12u);
    reply("{}");
    EXPECT_TRUE(KORVAL_CreatePersonLibInfo(lpUserID, &st, &udwID));
    EXPECT_EQ(udwID, 12u);  // a reply without an ID leaves it
}

}  // namespace
