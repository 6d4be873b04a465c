// The record-search exports from the export to devsim's Ovra device: the
// find handle walk, the FindFile family's 10806, the event search's own
// codes and the end codes of the two walks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "request/ovra_device.h"
#include "support/exported_device.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;

namespace {

// The wildcards stand for the channel and the stream, so the channel 2 and stream 1 of cond() are
// matched.
const char kRecords[] = "/OVRA/V1.0/Channels/*/Media/Video/Streams/*/Records";

// Supplies the search condition that the tests share; the login and the simulated device come from
// the base class.
class RecordExports : public korval_test::ExportedDeviceTest {
protected:
    // Returns a fresh copy per call with the remaining fields zeroed. The window from 100 to 200
    // encloses the two records of the first walk.
    static RecordFindCond cond()
    {
        RecordFindCond st{};
        st.udwChannelID = 2;
        st.udwStreamIndex = 1;
        st.ddwBegin = 100;
        st.ddwEnd = 200;
        return st;
    }
};

// Follows a find handle through its whole life: search, one step per record, the end, the close,
// and use after the close.
TEST_F(RecordExports, FoundFilesAreWalkedThenTheEndIsReported)
{
    // Longer than the name field, to show that the name is cut to 255 characters and still
    // terminated.
    std::string strLong(300, 'n');
    answer("GET", kRecords,
           devsim::Reply::envelope(0, R"({"Nums":2,"RecordInfos":[{"FileName":")" + strLong +
                                          R"(","RecordType":8,"Begin":101,"End":150,"ServerID":7},)"
                                          R"({"FileName":"b","RecordType":8,"Begin":151,"End":199}]})"));
    RecordFindCond st = cond();
    LPVOID lpFind = KORVAL_FindFile(lpUserID, &st);
    ASSERT_NE(lpFind, nullptr);
    RecordFileData stData;
    // Non-zero filler, so the zero expected in udwExtra must be written by the call.
    memset(&stData, 0x5a, sizeof(stData));
    ASSERT_TRUE(KORVAL_FindNextFile(lpFind, &stData));
    EXPECT_EQ(std::string(stData.szFileName), std::string(255, 'n'));
    EXPECT_EQ(stData.ddwBegin, 101);
    EXPECT_EQ(stData.ddwEnd, 150);
    // The device's record type 8 comes back as file type 1, and both the byte field and the wide
    // field carry it.
    EXPECT_EQ(stData.byFileType, 1u);
    EXPECT_EQ(stData.udwFileType, 1u);
    EXPECT_EQ(stData.udwServerID, 7u);
    EXPECT_EQ(stData.udwExtra, 0u);
    ASSERT_TRUE(KORVAL_FindNextFile(lpFind, &stData));
    EXPECT_STREQ(stData.szFileName, "b");
    // Two records were returned, so the third step fails. The last error is what tells the end of
    // the walk from a real failure.
    EXPECT_FALSE(KORVAL_FindNextFile(lpFind, &stData));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    // Reaching the end does not release the handle; it still has to be closed.
    EXPECT_TRUE(KORVAL_FindClose(lpFind));
    EXPECT_FALSE(KORVAL_FindNextFile(lpFind, &stData));
    // Once closed, the handle is treated like one that was never issued, hence the same code as
    // for an unknown handle.
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(RecordExports, SmartWalkWritesTimesOnlyAndEndsWith205)
{
    answer("GET", kRecords,
           devsim::Reply::envelope(0, R"({"Nums":1,"RecordInfos":[{"FileName":"a","Begin":5,"End":6,"ServerID":2}]})"));
    RecordFindCond st = cond();
    LPVOID lpFind = KORVAL_FindFile_V30(lpUserID, &st);
    ASSERT_NE(lpFind, nullptr);
    RecordFileData stData;
    memset(&stData, 0, sizeof(stData));
    // The reply names its file "a"; the text put here must survive, because this walk leaves the
    // name alone.
    snprintf(stData.szFileName, sizeof(stData.szFileName), "kept");
    ASSERT_TRUE(KORVAL_FindNextSmartRecord(lpFind, &stData));
    EXPECT_STREQ(stData.szFileName, "kept");
    EXPECT_EQ(stData.ddwBegin, 5);
    EXPECT_EQ(stData.udwServerID, 2u);
    EXPECT_FALSE(KORVAL_FindNextSmartRecord(lpFind, &stData));
    // This walk ends with another code than KORVAL_FindNextFile, so a loop has to test for the
    // code that belongs to the step function it calls.
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_TRUE(KORVAL_FindCloseSmartRecord(lpFind));
}

// The device's own code, here 60002, does not reach the caller: the file searches replace it with
// one common code.
TEST_F(RecordExports, DeviceFailuresOfTheFileSearchesAre10806)
{
    answer("GET", kRecords, devsim::Reply::envelope(60002));
    RecordFindCond st = cond();
    EXPECT_EQ(KORVAL_FindFile(lpUserID, &st), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrSearchFailed);
    RecordPageInfo stPage = {10, 0};
    RecordQueryResultInfo stResult = {};
    EXPECT_EQ(KORVAL_FindFile_V40(lpUserID, &st, &stPage, &stResult), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrSearchFailed);
    // No results at all is the device's 205, reported as 10806 as well.
    answer("GET", kRecords, devsim::Reply::envelope(0, R"({"Nums":0,"RecordInfos":[]})"));
    // An empty result gives no handle at all, rather than one that ends at its first step. The
    // caller cannot tell it from a failed search by the last error.
    EXPECT_EQ(KORVAL_FindFile(lpUserID, &st), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrSearchFailed);
}

TEST_F(RecordExports, ArgumentsAndUnknownHandles)
{
    // The address of a local variable: a non-null pointer that no export has handed out as a
    // handle.
    int unknown = 0;
    RecordFindCond st = cond();
    RecordFileData stData{};
    EventFileData stEvent{};
    EXPECT_EQ(KORVAL_FindFile(lpUserID, nullptr), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(KORVAL_FindFile(&unknown, &st), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(KORVAL_FindSmartRecordList(&unknown, reinterpret_cast<const SmartRecordFindCond *>(&st)), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    // Both arguments are bad, and the code is the one for the null record, so arguments are
    // checked before the handle is looked up.
    EXPECT_FALSE(KORVAL_FindNextFile(&unknown, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_FindNextFileByEventOrSmart(&unknown, &stEvent));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    // A null handle counts as a bad argument, while a non-null unknown one is reported as not
    // found.
    EXPECT_FALSE(KORVAL_FindClose(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_FindNextSmartRecord(&unknown, &stData));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

}  // namespace

namespace {

// Covers the calls that work on a POS search task by its number, without a find handle.
TEST_F(RecordExports, PosTaskProgressStopAndFailure)
{
    answer("GET", "/OVRA/V1.0/POS/Record/SearchProgress", devsim::Reply::envelope(0, R"({"Percent":40})"));
    UINT32 udwPercent = 0;
    ASSERT_TRUE(KORVAL_GetPosSearchProg(lpUserID, 9, &udwPercent));
    EXPECT_EQ(udwPercent, 40u);
    devsim::Request req;
    // The request is looked up by its path alone; the task number is then checked in the query,
    // which is kept separately.
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/POS/Record/SearchProgress", &req));
    EXPECT_EQ(req.query, "TaskID=9");

    answer("DELETE", "/OVRA/V1.0/POS/Record/Search", devsim::Reply::envelope(60003));
    EXPECT_FALSE(KORVAL_StopPosRecordQuery(lpUserID, 9));
    // Unlike the file searches above, this call passes the device's code through unchanged.
    EXPECT_EQ(KORVAL_GetLastError(), 60003u);
    // The progress route would still answer, so the failure comes from the missing output pointer.
    EXPECT_FALSE(KORVAL_GetPosSearchProg(lpUserID, 9, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

}  // namespace
