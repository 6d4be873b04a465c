// Attendance logs, visit logs and attendance records through their exports:
// the search bodies (conditions cut at 48, alarm types sent by name), what
// a reply's counters and lists give, the attendance-log pictures (their
// bound, and the caller's buffers as capacities) and the capture setting.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "acs/acs_fixture.h"
#include "acs/acs_scripted.h"
#include "common/bp/mem_management.h"

using acs_test::setText;

namespace {

using acs_test::AcsScripted;

// Drives the three kinds of log search through one set of cases and compares what they send,
// return, log and allocate. Family picks the exports: findFamily starts a search, drain walks and
// closes the handle it returned, and both must be given the same value. The tests script an answer
// first, then call, then read the outcome from the handle, the last error, the request and the log
// text. The picture tests also compare the live allocation count before a search and after its
// handle is closed.
enum class Family { Attendance, Visit, Records };

const char *nameOf(Family f)
{
    return f == Family::Attendance ? "attendance logs" : f == Family::Visit ? "visit logs" : "attendance records";
}

LPVOID findFamily(void *lpUserID, Family f, SmartQueryCond *pstCond, ListQueryResult *pstResult)
{
    switch (f) {
    case Family::Attendance:
        return KORVAL_FindACSAttendanceLogList(lpUserID, pstCond, pstResult);
    case Family::Visit:
        return KORVAL_FindACSVisitLogList(lpUserID, pstCond, pstResult);
    // Records takes the default branch, so a Family value added later would go to the attendance
    // record export until it gets a case of its own.
    default:
        return KORVAL_FindAttendanceRecordList(lpUserID, pstCond, pstResult);
    }
}

// Walks a handle to its end and closes it: the records handed out.
size_t drain(LPVOID h, Family f)
{
    size_t n = 0;
    if (f == Family::Attendance) {
        ACSAttendanceLogInfo st{};
        // The walk ends at the first FALSE, whatever its reason; the last-error check at the
        // bottom is what tells a normal end from another failure.
        while (KORVAL_FindNextACSAttendanceLog(h, &st)) {
            ++n;
        }
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns a count.
        EXPECT_TRUE(KORVAL_FindCloseACSAttendanceLogList(h));
    } else if (f == Family::Visit) {
        ACSVisitLogInfo st{};
        while (KORVAL_FindNextACSVisitLog(h, &st)) {
            ++n;
        }
        EXPECT_TRUE(KORVAL_FindCloseACSVisitLog(h));
    } else {
        AttendanceRecordInfo st{};
        while (KORVAL_FindNextAttendanceRecord(h, &st)) {
            ++n;
        }
        EXPECT_TRUE(KORVAL_FindCloseAttendanceRecordList(h));
    }
    // Read after the close, so it also requires that a successful close leaves the code from the
    // end of the walk standing.
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    return n;
}

std::string keysOf(const cJSON *pObj)
{
    // Keys are joined in the order they stand in the text, which lets a test pin the order as well
    // as the names. Null gives an empty string. Pass an object, not an array: array elements have
    // no key to read.
    std::string out;
    for (const cJSON *p = pObj != nullptr ? pObj->child : nullptr; p != nullptr; p = p->next) {
        out += (out.empty() ? "" : ",") + std::string(p->string);
    }
    return out;
}

// ---- the search bodies

struct BodyCase {
    const char *name;
    std::vector<Family> families;
    // Runs on a freshly cleared record for each family, after the limit and offset are set, so no
    // case sees another's conditions.
    std::function<void(SmartQueryCond &)> fill;
    const char *key;           // the conditions' array
    int infos;                 // conditions sent; -1: nothing sent
    std::string firstData;     // QryData of the first condition sent
};

// The scripted answer is an empty object, so the find returns null in every case here. The last
// error tells a search that was sent and found nothing from one that was refused before sending.
TEST_F(AcsScripted, SearchBodiesCutTheirConditionsAndNameAlarmTypes)
{
    // Fills one slot and leaves dwNum alone, so a case can claim a count that differs from the
    // slots it wrote.
    auto condition = [](SmartQueryCond &st, int i, INT32 type, const char *data) {
        st.astQueryCondList[i].dwQryType = type;
        st.astQueryCondList[i].dwQryCondition = 2;
        setText(st.astQueryCondList[i].szQryData, data);
    };
    const std::vector<Family> logs = {Family::Attendance, Family::Visit};
    const BodyCase kCases[] = {
        {"60 conditions send 48", {Family::Attendance, Family::Visit, Family::Records},
         [&](SmartQueryCond &st) {
             st.dwNum = 60;
             // The loop stops at the array's declared maximum while dwNum claims 60; writing 60
             // slots could run past the array.
             for (int i = 0; i < KORVAL_MAX_SMART_QUERY_COND_NUM; ++i) {
                 condition(st, i, 1, "x");
             }
         },
         nullptr, 48, "x"},
        {"Num -1 sends an empty list", {Family::Attendance, Family::Visit, Family::Records},
         [](SmartQueryCond &st) { st.dwNum = -1; }, nullptr, 0, ""},
        {"alarm-type codes go as names", logs,
         [&](SmartQueryCond &st) {
             st.dwNum = 1;
             // Each code is replaced by its name with order and comma kept: 605 gives DiskOffline
             // and 601 gives DiskAbnormal.
             condition(st, 0, 8, "605,601");
         },
         nullptr, 1, "DiskOffline,DiskAbnormal"},
        {"alarm sub-type codes go as names", logs,
         [&](SmartQueryCond &st) {
             st.dwNum = 1;
             // Type 16 is translated like type 8, but from the sub-type codes: 100001 gives
             // DeviceFailure.
             condition(st, 0, 16, "100001,100002");
         },
         nullptr, 1, "DeviceFailure,DeviceEmergencyAlarm"},
        {"records send alarm-type codes as written", {Family::Records},
         [&](SmartQueryCond &st) {
             st.dwNum = 1;
             // The same input as the alarm-type case above, but attendance records pass the text
             // through untranslated.
             condition(st, 0, 8, "605,601");
         },
         nullptr, 1, "605,601"},
        {"an empty alarm-type list sends nothing", logs,
         [&](SmartQueryCond &st) {
             st.dwNum = 2;
             condition(st, 0, 1, "a");
             // The first condition is good and only the second is empty, which shows that one bad
             // condition stops the whole search and is not just left out.
             condition(st, 1, 8, "");
         },
         nullptr, -1, ""},
    };
    for (const BodyCase &c : kCases) {
        for (Family f : c.families) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(f));
            auto cond = acs_test::cleared<SmartQueryCond>();
            cond->dwLimit = 10;
            cond->dwOffset = 20;
            c.fill(*cond);
            ListQueryResult result{};
            // With no counters and no list in the answer there is nothing to hand out, so a null
            // handle says nothing about whether the body was right.
            reply("{}");
            EXPECT_EQ(findFamily(lpUserID, f, cond.get(), &result), nullptr);
            if (c.infos < 0) {
                EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
                EXPECT_EQ(sent(), "");
                const std::string strLog = logText();
                // The match runs through the line end, so the space before it in the visit text
                // counts. The log keeps growing during the test, and this difference keeps an
                // earlier attendance line from satisfying the visit check.
                EXPECT_NE(strLog.find(f == Family::Visit ? "fail,enType is invaild,retcode: 102 \n"
                                                         : "fail,enType is invaild,retcode: 102\n"),
                          std::string::npos);
                continue;
            }
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
            cJSON *pBody = sentBody();
            const char *pszKey = f == Family::Records ? "QueryInfoList" : "QueryInfos";
            // Key order is part of the check: attendance records put Num first, the two log
            // searches put it after Limit and Offset.
            EXPECT_EQ(keysOf(pBody), f == Family::Records ? std::string("Num,Limit,Offset,QueryInfoList")
                                                          : std::string("Limit,Offset,Num,QueryInfos"));
            // Num repeats the caller's count even when the list is cut: 60 goes out beside 48
            // conditions, and -1 beside an empty list.
            EXPECT_EQ(cJSON_GetObjectItem(pBody, "Num")->valueint, cond->dwNum);
            const cJSON *pInfos = cJSON_GetObjectItem(pBody, pszKey);
            ASSERT_TRUE(cJSON_IsArray(pInfos));
            EXPECT_EQ(cJSON_GetArraySize(pInfos), c.infos);
            if (c.infos > 0) {
                EXPECT_EQ(keysOf(pInfos->child), "QryType,QryCondition,QryData");
                EXPECT_EQ(std::string(cJSON_GetObjectItem(pInfos->child, "QryData")->valuestring), c.firstData);
            }
            // The parsed body belongs to the caller, so each pass has to free its own.
            cJSON_Delete(pBody);
        }
    }
    reply("{}");
    auto cond = acs_test::cleared<SmartQueryCond>();
    cond->dwLimit = 5;
    cond->dwNum = 1;
    condition(*cond, 0, 3, "a");
    ListQueryResult result{};
    EXPECT_EQ(KORVAL_FindACSAttendanceLogList(lpUserID, cond.get(), &result), nullptr);
    // One complete request as text, which also pins the target and the number format. The Offset
    // of 0 comes from the cleared record.
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/PACS/AttendanceLogs {\"Limit\":5,\"Offset\":0,\"Num\":1,\"QueryInfos\":"
                      "[{\"QryType\":3,\"QryCondition\":2,\"QryData\":\"a\"}]}");
}

// ---- the reply's counters and lists

struct PageCase {
    const char *name;
    // Raw JSON members pasted right after the opening brace, so the text must not be empty or end
    // in a comma.
    std::string counters;  // before the list
    int elements;          // -1: no list
    UINT32 error;          // 0: a handle
    // In the order total, offset, number. A 7 is the value the test puts in beforehand, so it
    // means the call left that counter alone.
    ListQueryResult after;
    size_t records;
};

TEST_F(AcsScripted, RepliesGiveTheRecordsTheyHoldAndTheirCounters)
{
    // On success the number is the smaller of Num and the elements present: 5 and 3 give 3, 1 and
    // 3 give 1. A missing Num counts as 0 and ends the reading before Total, hence 7 for a Total
    // of 9. An empty list still gets its Offset of 4 stored, and its Num stays 2.
    const PageCase kCases[] = {
        {"fewer elements than Num", R"("Num":5,"Total":9,"Offset":2)", 3, 0, {9, 2, 3}, 3},
        {"more elements than Num", R"("Num":1,"Total":9,"Offset":0)", 3, 0, {9, 0, 1}, 1},
        {"Num 0", R"("Num":0,"Total":9)", 2, 205, {7, 7, 0}, 0},
        {"no Num", R"("Total":9)", 2, 205, {7, 7, 0}, 0},
        {"Total 0", R"("Num":2,"Total":0)", 2, 205, {0, 7, 2}, 0},
        {"no list", R"("Num":2,"Total":2)", -1, 204, {2, 7, 2}, 0},
        {"empty list", R"("Num":2,"Total":2,"Offset":4)", 0, 205, {2, 4, 2}, 0},
    };
    for (Family f : {Family::Attendance, Family::Visit, Family::Records}) {
        const char *pszList = f == Family::Attendance ? "ACSAttendanceLogList"
                              : f == Family::Visit    ? "ACSVisitLogList"
                                                      : "AttendanceRecordList";
        for (const PageCase &c : kCases) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(f));
            std::string data = "{" + c.counters;
            // A missing list and an empty one are different answers: -1 leaves the key out and
            // expects 204, while 0 writes empty brackets and expects 205.
            if (c.elements >= 0) {
                data += std::string(",\"") + pszList + "\":[";
                for (int i = 0; i < c.elements; ++i) {
                    data += (i ? "," : "") + std::string("{\"PersonName\":\"P\"}");
                }
                data += "]";
            }
            reply(data + "}");
            auto cond = acs_test::cleared<SmartQueryCond>();
            // None of the scripted counters is 7, so a counter that was never written can be told
            // from one that was.
            ListQueryResult result = {7, 7, 7};
            LPVOID h = findFamily(lpUserID, f, cond.get(), &result);
            // Checked before the error branch, because a failed search also leaves behind the
            // counters it had read by then.
            EXPECT_EQ(result.udwTotal, c.after.udwTotal);
            EXPECT_EQ(result.udwOffset, c.after.udwOffset);
            EXPECT_EQ(result.udwNum, c.after.udwNum);
            if (c.error != 0) {
                EXPECT_EQ(h, nullptr);
                EXPECT_EQ(KORVAL_GetLastError(), c.error);
                continue;
            }
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(drain(h, f), c.records);
        }
    }
    // Read once after all families and cases, so each text has to come from at least one of them,
    // not from a particular one.
    const std::string strLog = logText();
    for (const char *pszText : {"Get real row fail", "Get total real row fail", "Get alarm log data fail",
                                "Get ACSVisitLogList fail", "Get alarm log size fail", "Get alarm log Offset fail"}) {
        EXPECT_NE(strLog.find(pszText), std::string::npos) << pszText;
    }
}

TEST_F(AcsScripted, LogsAndRecordsReadEveryField)
{
    // The first log fills the fields checked below; the second holds nothing but an alarm name
    // that has no code.
    reply(R"({"Num":2,"Total":2,"ACSAttendanceLogList":[
        {"AlarmType":"DiskOffline","TimeStamp":1700000000123,"DoorName":"Gate","DoorNo":"G1","DoorDirect":1,
         "CardNo":"C-1","PersonName":"Ada","PersonType":2,"PersonPhone":"555","PersonDept":"Ops","CardStatus":4,
         "FaceAttr":{"Temperature":"36.5","MaskFlag":1},"CtrlLibMatchInfo":{"MatchStatus":3}},
        {"AlarmType":"NoSuchAlarm"}]})");
    auto cond = acs_test::cleared<SmartQueryCond>();
    ListQueryResult result{};
    LPVOID h = KORVAL_FindACSAttendanceLogList(lpUserID, cond.get(), &result);
    ASSERT_NE(h, nullptr);
    ACSAttendanceLogInfo st{};
    ASSERT_TRUE(KORVAL_FindNextACSAttendanceLog(h, &st));
    // The reverse of the search translation: the name DiskOffline comes back as code 605.
    EXPECT_EQ(st.udwAlarmType, 605u);
    // Milliseconds since 1970 do not fit in 32 bits, so a narrower read anywhere on the way would
    // change this value.
    EXPECT_EQ(st.ddwTimeStamp, 1700000000123LL);
    EXPECT_STREQ(st.szDoorName, "Gate");
    EXPECT_STREQ(st.szDoorNo, "G1");
    EXPECT_EQ(st.udwDoorDirect, 1u);
    EXPECT_STREQ(st.szCardNo, "C-1");
    EXPECT_STREQ(st.szPersonName, "Ada");
    EXPECT_EQ(st.udwPersonType, 2u);
    EXPECT_STREQ(st.szPersonPhone, "555");
    EXPECT_STREQ(st.szPersonDept, "Ops");
    EXPECT_EQ(st.udwCardStatus, 4u);
    // The device sends the temperature as the text 36.5 and the record holds it as a float.
    EXPECT_FLOAT_EQ(st.fTemperature, 36.5f);
    EXPECT_EQ(st.udwMaskFlag, 1u);
    EXPECT_EQ(st.udwMatchStatus, 3u);
    EXPECT_EQ(st.stPersonImage.udwSize, 0u);
    ASSERT_TRUE(KORVAL_FindNextACSAttendanceLog(h, &st));
    // An unknown alarm name does not fail the record; it is handed out with 65535 as its type.
    EXPECT_EQ(st.udwAlarmType, 65535u);
    EXPECT_TRUE(KORVAL_FindCloseACSAttendanceLogList(h));
    EXPECT_EQ(logText().find("Image is NULL"), std::string::npos) << "no CompareInfo, no warning";

    reply(R"({"Num":1,"Total":1,"ACSVisitLogList":[{"LogID":4,"VisitorID":5,"VisitorName":"Bo",
        "VisitorCompany":"Acme","VisitorPhone":"1","CardNo":"ABCDEFGHIJKLMNOPQRST","IntervieweeID":6,
        "IntervieweeName":"Ada","IntervieweeDept":"Ops","ScheduleStartTime":5000000000,"RealStartTime":-2,
        "Status":1}]})");
    h = KORVAL_FindACSVisitLogList(lpUserID, cond.get(), &result);
    ASSERT_NE(h, nullptr);
    ACSVisitLogInfo visit;
    // Fills the record with a non-zero pattern, so a byte the call does not write stays visible.
    // The byRes check below relies on it.
    std::memset(&visit, 0x7F, sizeof(visit));
    ASSERT_TRUE(KORVAL_FindNextACSVisitLog(h, &visit));
    EXPECT_EQ(visit.udwLogID, 4u);
    EXPECT_EQ(visit.udwVisitorID, 5u);
    EXPECT_STREQ(visit.szVisitorCompany, "Acme");
    // Twenty characters are cut to the first 15, which leaves room for the terminating zero in a
    // field of 16.
    EXPECT_STREQ(visit.szCardNo, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(visit.udwIntervieweeID, 6u);
    EXPECT_STREQ(visit.szIntervieweeDept, "Ops");
    // 5000000000 is above the 32-bit range and the -2 below needs a sign, so together they require
    // signed 64-bit times.
    EXPECT_EQ(visit.ddwScheduleStartTime, 5000000000LL);
    EXPECT_EQ(visit.ddwRealStartTime, -2);
    EXPECT_EQ(visit.udwStatus, 1u);
    EXPECT_EQ(visit.byRes[0], 0) << "the record is the list's, cleared before it was read";
    EXPECT_TRUE(KORVAL_FindCloseACSVisitLog(h));

    reply(R"({"Num":1,"Total":1,"AttendanceRecordList":[{"Date":"2024-05-06","PersonName":"Ada",
        "PersonNumber":"S-9","PersonDept":"Ops","ChannelName":"Gate","FirstPassTime":4294967295,
        "LastPassTime":100}]})");
    h = KORVAL_FindAttendanceRecordList(lpUserID, cond.get(), &result);
    ASSERT_NE(h, nullptr);
    AttendanceRecordInfo record{};
    ASSERT_TRUE(KORVAL_FindNextAttendanceRecord(h, &record));
    EXPECT_STREQ(record.szDate, "2024-05-06");
    EXPECT_STREQ(record.szPersonNumber, "S-9");
    EXPECT_STREQ(record.szChannelName, "Gate");
    // The largest unsigned 32-bit value. cJSON's int field stops at 2147483647, so the time has to
    // be taken from the number's double value.
    EXPECT_EQ(record.udwFirstPassTime, 4294967295u);
    EXPECT_EQ(record.udwLastPassTime, 100u);
    EXPECT_TRUE(KORVAL_FindCloseAttendanceRecordList(h));
}

// ---- attendance-log pictures

std::string imageJson(const char *pszName, size_t udwSize, const std::string &strData)
{
    // Nothing is escaped, so name and data must be free of quotes and backslashes. The size is
    // written as given and not measured, so the caller must pass the length of the encoded text.
    return std::string("{\"Name\":\"") + pszName + "\",\"Size\":" + std::to_string(udwSize) + ",\"Data\":\"" +
           strData + "\"}";
}

TEST_F(AcsScripted, PicturesUpToThePictureMemoryAreKept)
{
    const size_t udwLimit = 3145728;  // the picture memory per record when never set
    // The bound applies to the encoded text: this one has exactly 3145728 characters and is kept,
    // the next has one more and is dropped.
    const std::string strAtLimit(udwLimit, 'A');
    const std::string strPastLimit(udwLimit + 1, 'A');
    reply("{\"Num\":2,\"Total\":2,\"ACSAttendanceLogList\":[{\"CompareInfo\":{\"PersonImage\":" +
          imageJson("p.jpg", udwLimit, strAtLimit) + ",\"SnapshotImage\":" +
          imageJson("s.jpg", udwLimit + 1, strPastLimit) + "}},{\"CompareInfo\":{\"PersonImage\":" +
          imageJson("empty.jpg", 0, "") + ",\"SnapshotImage\":" + imageJson("s2.jpg", 8, "aGVsbG8=") + "}}]}");
    // Taken before the search so that what the list allocates can be weighed against what closing
    // it frees.
    const size_t udwLive = MEM_LiveCount();
    auto cond = acs_test::cleared<SmartQueryCond>();
    ListQueryResult result{};
    LPVOID h = KORVAL_FindACSAttendanceLogList(lpUserID, cond.get(), &result);
    ASSERT_NE(h, nullptr);
    std::vector<BYTE> person(udwLimit), snapshot(udwLimit);
    ACSAttendanceLogInfo st{};
    st.stPersonImage.pucData = person.data();
    // On the way in udwSize is the room in the caller's buffer; on the way out it is the picture's
    // decoded size.
    st.stPersonImage.udwSize = static_cast<UINT32>(person.size());
    st.stSnapshotImage.pucData = snapshot.data();
    st.stSnapshotImage.udwSize = static_cast<UINT32>(snapshot.size());
    ASSERT_TRUE(KORVAL_FindNextACSAttendanceLog(h, &st));
    // Four characters decode to three bytes: 3145728 / 4 * 3 = 2359296.
    EXPECT_EQ(st.stPersonImage.udwSize, udwLimit / 4 * 3);
    EXPECT_EQ(person[0], 0u);
    EXPECT_STREQ(st.stPersonImage.szName, "p.jpg");
    EXPECT_EQ(st.stPersonImage.pucData, person.data());
    // A picture past the bound does not fail the log. It is reported with size 0 and the caller's
    // buffer pointer stays in place.
    EXPECT_EQ(st.stSnapshotImage.udwSize, 0u);
    EXPECT_EQ(st.stSnapshotImage.pucData, snapshot.data());
    // The previous call overwrote both sizes, the snapshot's with 0. Left so, the five bytes of
    // the next snapshot would not fit and the call would fail.
    st.stPersonImage.udwSize = static_cast<UINT32>(person.size());
    st.stSnapshotImage.udwSize = static_cast<UINT32>(snapshot.size());
    ASSERT_TRUE(KORVAL_FindNextACSAttendanceLog(h, &st));
    EXPECT_EQ(st.stPersonImage.udwSize, 0u);
    // Eight characters with one padding sign decode to five bytes.
    EXPECT_EQ(st.stSnapshotImage.udwSize, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(snapshot.data()), 5), "hello");
    EXPECT_TRUE(KORVAL_FindCloseACSAttendanceLogList(h));
    EXPECT_EQ(MEM_LiveCount(), udwLive);
    const std::string strLog = logText();
    // An oversized picture and an empty one share this wording, so the number tells them apart:
    // 3145729 is the bound plus one, 0 is the empty person picture.
    EXPECT_NE(strLog.find("Get Snapshot Image is too big or PersonImageSize is 0, udwDecodeSize = 3145729"),
              std::string::npos);
    EXPECT_NE(strLog.find("Get Person Image is too big or PersonImageSize is 0, udwDecodeSize = 0"),
              std::string::npos);
}

// The caller's picture sizes are the capacities of its buffers: a log
// whose pictures do not fit stays in the list, with the sizes it needs.
TEST_F(AcsScripted, PictureBuffersTooSmallKeepTheLog)
{
    const std::string strPerson(400, 'B');  // 300 bytes once decoded
    const std::string strSnapshot(160, 'C');  // 120 bytes
    // Scripted once before the loop: the same answer serves the search that every case makes anew.
    reply("{\"Num\":1,\"Total\":1,\"ACSAttendanceLogList\":[{\"PersonName\":\"Ada\",\"CompareInfo\":{"
          "\"PersonImage\":" + imageJson("p", 400, strPerson) + ",\"SnapshotImage\":" +
          imageJson("s", 160, strSnapshot) + "}}]}");
    struct Case {
        const char *name;
        UINT32 person, snapshot;  // capacities
        // Whether the caller passes a buffer pointer at all; false hands over null whatever the
        // capacity says.
        bool personBuffer, snapshotBuffer;
        UINT32 error;  // 0: delivered
    };
    // Capacity is tested only where a buffer is given. The person picture needs 300 bytes, so 299
    // fails with 130 and 300 passes, while 0 with a null buffer passes because that picture is not
    // copied.
    const Case kCases[] = {
        {"person buffer one short", 299, 120, true, true, 130},
        {"snapshot buffer one short", 300, 119, true, true, 130},
        {"both fit exactly", 300, 120, true, true, 0},
        {"no buffers take no pictures", 0, 0, false, false, 0},
        {"a short capacity without its buffer", 0, 120, false, true, 0},
    };
    const size_t udwLive = MEM_LiveCount();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        auto cond = acs_test::cleared<SmartQueryCond>();
        ListQueryResult result{};
        LPVOID h = KORVAL_FindACSAttendanceLogList(lpUserID, cond.get(), &result);
        ASSERT_NE(h, nullptr);
        // Eight marked bytes follow the stated capacity, so a write past it changes the first of
        // them. They also keep data() usable when the capacity is 0.
        std::vector<BYTE> person(c.person + 8, 0xEE), snapshot(c.snapshot + 8, 0xEE);
        ACSAttendanceLogInfo st{};
        st.stPersonImage.udwSize = c.person;
        st.stPersonImage.pucData = c.personBuffer ? person.data() : nullptr;
        st.stSnapshotImage.udwSize = c.snapshot;
        st.stSnapshotImage.pucData = c.snapshotBuffer ? snapshot.data() : nullptr;
        EXPECT_EQ(KORVAL_FindNextACSAttendanceLog(h, &st), c.error == 0 ? TRUE : FALSE);
        // Both sizes are reported whether or not the call succeeds, even when just one buffer is
        // short, so a caller can fix both before its second try.
        EXPECT_EQ(st.stPersonImage.udwSize, 300u);
        EXPECT_EQ(st.stSnapshotImage.udwSize, 120u);
        EXPECT_EQ(person[c.person], 0xEE) << "nothing past the capacity";
        EXPECT_EQ(snapshot[c.snapshot], 0xEE) << "nothing past the capacity";
        if (c.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            EXPECT_STREQ(st.szPersonName, "") << "nothing but the sizes written";
            // Only the pointers are replaced for the retry: the failed call left 300 and 120 in
            // the sizes, and these now serve as the capacities.
            std::vector<BYTE> bigPerson(300), bigSnapshot(120);
            st.stPersonImage.pucData = bigPerson.data();
            st.stSnapshotImage.pucData = bigSnapshot.data();
            ASSERT_TRUE(KORVAL_FindNextACSAttendanceLog(h, &st)) << "the log was kept";
            // Byte 299 closes the hundredth group of three, so this also shows that the copy ran
            // to the end of the picture.
            EXPECT_EQ(bigPerson[299], 0x41u);  // "BBBB" decodes to 04 10 41
            EXPECT_EQ(bigSnapshot[119], 0x82u);  // "CCCC" decodes to 08 20 82
        } else {
            EXPECT_STREQ(st.szPersonName, "Ada");
            EXPECT_EQ(st.stPersonImage.pucData, c.personBuffer ? person.data() : nullptr);
            if (c.snapshotBuffer) {
                EXPECT_EQ(snapshot[0], 0x08u);
            }
        }
        // The answer held one log, so once it is delivered, at the first try or at the retry, the
        // list has nothing more to give.
        EXPECT_FALSE(KORVAL_FindNextACSAttendanceLog(h, &st));
        EXPECT_TRUE(KORVAL_FindCloseACSAttendanceLogList(h));
    }
    // Covers all cases together, the refused deliveries included.
    EXPECT_EQ(MEM_LiveCount(), udwLive);
}

TEST_F(AcsScripted, CaptureSettingIsPosted)
{
    PACSCaptureInfo st{};
    st.udwCaptureType = 3;
    EXPECT_TRUE(KORVAL_SetPACSCaptureInfo(lpUserID, &st));
    EXPECT_EQ(sent(), "POST /OVRA/V1.0/PACS/Controller/CaptureInfo {\"CaptureType\":3}");
    // The second argument is the code the device answers with. It has to reach the caller
    // unchanged as the last error and also appear in the log.
    reply("{}", 60041);
    EXPECT_FALSE(KORVAL_SetPACSCaptureInfo(lpUserID, &st));
    EXPECT_EQ(KORVAL_GetLastError(), 60041u);
    EXPECT_NE(logText().find("Failed, retcode: 60041, userID: "), std::string::npos);
}

}  // namespace
