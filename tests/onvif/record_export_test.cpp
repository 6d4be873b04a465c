// The record-search exports on a session to the simulated ONVIF camera, end
// to end: the find handle walks what the camera holds, every search the
// library starts on the camera is ended, and the replay address of the
// channel is the first recording found.
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "onvif/onvif_camera.h"
#include "support/hostile_lists.h"
#include "support/library_fixture.h"
#include "common/base/korval_errors.h"
#include "src/core/BaseQuery.h"

namespace onvif_test {

namespace {

using namespace library_test;

constexpr INT64 kJan1 = 1704067200;  // 2024-01-01T00:00:00Z

class OnvifRecordExportTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(m_server.start());
        m_camera.setCredentials("admin", "pw");
        m_camera.setScopes({"onvif://www.onvif.org/type/IPC", "onvif://www.onvif.org/name/cam"});
        ASSERT_EQ(KORVAL_Init(), TRUE);
        DeviceInfo stInfo{};
        m_lpUserID = KORVAL_Login("127.0.0.1", m_server.port(), "admin", "pw", &stInfo);
        ASSERT_NE(m_lpUserID, nullptr);
        m_camera.clearRequests();
    }
    void TearDown() override
    {
        if (m_lpUserID != nullptr) {
            EXPECT_EQ(KORVAL_Logout(m_lpUserID), TRUE);
        }
        LibraryTest::TearDown();
    }
    // The names a find handle gives, then its end, and the handle closed.
    static std::string walk(LPVOID lpFind, std::vector<RecordFileData> *pRecords = nullptr)
    {
        std::string strNames;
        RecordFileData stData;
        for (int i = 0; i < 20; ++i) {
            memset(&stData, 0, sizeof(stData));
            if (KORVAL_FindNextFile(lpFind, &stData) != TRUE) {
                break;
            }
            strNames += (strNames.empty() ? "" : " ") + std::string(stData.szFileName);
            if (pRecords != nullptr) {
                pRecords->push_back(stData);
            }
        }
        EXPECT_EQ(KORVAL_FindClose(lpFind), TRUE);
        return strNames;
    }

    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    LPVOID m_lpUserID = nullptr;
};

}  // namespace

// One search, then the replay address of what it found: before the search
// the channel has no recording to replay.
TEST_F(OnvifRecordExportTest, FindFileThenReplay)
{
    char szUrl[260] = {};
    EXPECT_EQ(KORVAL_GetReplayUrl(m_lpUserID, 1, 0, szUrl), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    RecordFindCond stCond{};
    stCond.udwChannelID = 1;
    stCond.dwFileType = 0;
    stCond.ddwBegin = kJan1;
    stCond.ddwEnd = kJan1 + 86399;
    LPVOID lpFind = KORVAL_FindFile(m_lpUserID, &stCond);
    ASSERT_NE(lpFind, nullptr);
    std::vector<RecordFileData> records;
    EXPECT_EQ(walk(lpFind, &records), "REC_VS1_0001 REC_VS1_0002 REC_VS1_0003 REC_VS1_0004 REC_VS1_0005");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].ddwBegin, kJan1 + 8 * 3600);
    EXPECT_EQ(records[0].ddwEnd, kJan1 + 8 * 3600 + 1800);
    EXPECT_EQ(m_camera.openSearches(), 0u);

    ASSERT_EQ(KORVAL_GetReplayUrl(m_lpUserID, 1, 0, szUrl), TRUE);
    EXPECT_STREQ(szUrl, ("rtsp://127.0.0.1:" + std::to_string(m_server.port()) + "/replay/REC_VS1_0001").c_str());
    ASSERT_EQ(m_camera.requests("GetReplayUri").size(), 1u);
    EXPECT_EQ(m_camera.requests("GetReplayUri")[0].text("RecordingToken"), "REC_VS1_0001");

    // A search by type takes the plus service and finds the motion ones.
    stCond.dwFileType = 4;
    lpFind = KORVAL_FindFile(m_lpUserID, &stCond);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(walk(lpFind), "REC_VS1_0002 REC_VS1_0003 REC_VS1_0005");

    // A type the event table has no row for: no handle, the find failure.
    stCond.dwFileType = 15;
    EXPECT_EQ(KORVAL_FindFile(m_lpUserID, &stCond), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrSearchFailed);
    EXPECT_EQ(m_camera.openSearches(), 0u);
}

// The event and motion-grid searches: event types and sizes as the plus
// service gave them; a refused condition leaves no handle and no search.
TEST_F(OnvifRecordExportTest, FindByEventAndBySmart)
{
    EventFileFindCond stEvent{};
    stEvent.dwRelationOfTypes = 1;
    stEvent.dwEventNum = 2;
    stEvent.audwEventTypes[0] = 2;
    stEvent.audwEventTypes[1] = 8;
    stEvent.udwChannelID = 1;
    stEvent.ddwBegin = kJan1;
    stEvent.ddwEnd = kJan1 + 86399;
    LPVOID lpFind = KORVAL_FindFileByEvent(m_lpUserID, &stEvent);
    ASSERT_NE(lpFind, nullptr);
    EventFileData stData{};
    ASSERT_EQ(KORVAL_FindNextFileByEventOrSmart(lpFind, &stData), TRUE);
    EXPECT_STREQ(stData.szFileName, "REC_VS1_0002");
    EXPECT_EQ(stData.dwEventNum, 1);
    EXPECT_EQ(stData.audwEventTypes[0], 2u);
    EXPECT_EQ(stData.udwExtra, 512u);
    ASSERT_EQ(KORVAL_FindNextFileByEventOrSmart(lpFind, &stData), TRUE);
    EXPECT_STREQ(stData.szFileName, "REC_VS1_0003");
    EXPECT_EQ(stData.dwEventNum, 2);
    EXPECT_EQ(stData.audwEventTypes[1], 8u);
    EXPECT_EQ(KORVAL_FindClose(lpFind), TRUE);

    stEvent.dwEventNum = 129;
    EXPECT_EQ(KORVAL_FindFileByEvent(m_lpUserID, &stEvent), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    SmartFindCond stSmart = korval_test::hostile_searches::smartCond();
    lpFind = KORVAL_FindFileBySmart(m_lpUserID, &stSmart);
    ASSERT_NE(lpFind, nullptr);
    ASSERT_EQ(KORVAL_FindNextFileByEventOrSmart(lpFind, &stData), TRUE);
    EXPECT_STREQ(stData.szFileName, "REC_VS1_0005");
    EXPECT_EQ(KORVAL_FindClose(lpFind), TRUE);

    stSmart.udwSensitivity = 0;
    EXPECT_EQ(KORVAL_FindFileBySmart(m_lpUserID, &stSmart), nullptr);
    EXPECT_EQ(m_camera.requests("StartRecordingSearch").size(), 2u);
    EXPECT_EQ(m_camera.openSearches(), 0u);
}

// A camera whose search never completes: every search export ends within
// the bounds of one call, without a handle, and ends the search it started.
TEST_F(OnvifRecordExportTest, ASearchThatNeverCompletesEndsTheCall)
{
    m_camera.setRecordings(korval_test::endlessRecordings(1));
    for (const korval_test::HostileSearch &search : korval_test::hostileSearches()) {
        SCOPED_TRACE(search.pszName);
        m_camera.clearRequests();
        EXPECT_EQ(search.find(m_lpUserID), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), search.udwCode);
        const size_t udwPolls =
            m_camera.requests("GetEventSearchResults").size() + m_camera.requests("GetRecordingSearchResults").size();
        EXPECT_EQ(udwPolls, ns_Velkit::kListWalkMaxPages);
        EXPECT_EQ(m_camera.openSearches(), 0u);
    }
}

}  // namespace onvif_test
