// Recordings into files that cannot be written whole, on every road that
// records through the player: live data saved, a download stopped, a
// download stopped with its path. The disk is full (/dev/full), the file
// reaches the process's size limit (EFBIG), the room ends just before the
// stop (the index no longer fits), the file is removed or replaced while it
// is written, or the next file of a split recording cannot be opened. Each
// is reported when it is found, logged once, and fails its stop with
// KORVAL_E_FILE_WRITE_FAILED; what was written stays, no descriptor is kept,
// and the next recording into a sound file is whole.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "demo_device.h"
#include "media/live_fixture.h"
#include "platform/player/rezuvaze.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/text_search.h"

namespace media_test {

namespace {

// The player's report of a recording that stopped: its word plus one.
constexpr uint32_t kRecordReport = REZUVAZE_EXCEPTION_RECORD + 1;
constexpr long kLimit = 64 * 1024;
// More than a file's header: the muxer has sent out its buffer of frames.
constexpr long kPastHeader = 4096;

// The alarms the device's V30 callback heard.
class Reports {
public:
    void add(void *lpHandle, uint32_t udwType, uint32_t udwMarker)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back({lpHandle, udwType, udwMarker});
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.clear();
    }
    // Reports that a recording of the handle stopped because its file
    // could not be written.
    size_t writeFaults(void *lpHandle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Seen &s : m_seen) {
            n += s.lpHandle == lpHandle && s.udwType == KORVAL_E_FILE_WRITE_FAILED && s.udwMarker == kRecordReport;
        }
        return n;
    }

private:
    struct Seen {
        void *lpHandle;
        uint32_t udwType;
        uint32_t udwMarker;
    };
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

void KORVAL_STDCALL onAlarmV30(LPVOID lpHandle, AlarmInfoV30 *pst, LPVOID, UINT32, LPVOID lpUser)
{
    static_cast<Reports *>(lpUser)->add(lpHandle, pst->udwAlarmType, pst->audwExtra[5]);
}

// The process's descriptors open on the path.
size_t descriptorsOn(const std::string &strPath)
{
    size_t n = 0;
    DIR *pDir = opendir("/proc/self/fd");
    if (pDir == nullptr) {
        return 0;
    }
    while (struct dirent *pEntry = readdir(pDir)) {
        char szLink[PATH_MAX] = {};
        const std::string strFd = std::string("/proc/self/fd/") + pEntry->d_name;
        const ssize_t len = readlink(strFd.c_str(), szLink, sizeof(szLink) - 1);
        n += len > 0 && strPath == std::string(szLink, static_cast<size_t>(len));
    }
    closedir(pDir);
    return n;
}

enum class Fault { DiskFull, SizeLimit, RoomEndsAtStop, Removed, Replaced, NextPartRefused };

struct FaultCase {
    const char *pszName;
    Fault fault;
    bool bFoundBeforeStop;  // told while the stream still runs
};

const FaultCase kFaults[] = {
    {"every write fails (/dev/full)", Fault::DiskFull, true},
    {"writes past 64 KiB fail (EFBIG)", Fault::SizeLimit, true},
    {"the room ends just before the stop", Fault::RoomEndsAtStop, false},
    {"the file is removed", Fault::Removed, false},
    {"the file is replaced", Fault::Replaced, false},
    {"the next file of a split recording cannot be opened", Fault::NextPartRefused, true},
};

enum class Road { SavedLiveData, Download, DownloadWithPath };

}  // namespace

class RecordFaults : public LiveViewTest, public ::testing::WithParamInterface<Road> {
protected:
    // Starts a recording into the file: the handle its stop takes, or null.
    LPVOID record(const std::string &strFile)
    {
        if (GetParam() == Road::SavedLiveData) {
            return KORVAL_SaveRealData(m_lpView, strFile.c_str(), 0) == TRUE ? m_lpView : nullptr;
        }
        PlayBackCond st{};
        st.dwChannelID = 1;
        st.tBeginTime = 1700000000;
        st.tEndTime = st.tBeginTime + 3600;
        st.dwLinkMode = 1;
        return KORVAL_GetFileByTime(m_lpUser, &st, strFile.c_str(), 0);
    }
    // Its stop; the path the stop copies, where it does.
    BOOL stop(LPVOID lpHandle, std::string &strPath)
    {
        switch (GetParam()) {
        case Road::SavedLiveData:
            return KORVAL_StopSaveRealData(lpHandle);
        case Road::Download:
            return KORVAL_StopGetFile(lpHandle);
        case Road::DownloadWithPath:
        default: {
            char szPath[260];
            std::memset(szPath, 'x', sizeof(szPath));
            const BOOL bRet = KORVAL_StopGetFileRtPath(lpHandle, szPath);
            strPath.assign(szPath, strnlen(szPath, sizeof(szPath)));
            return bRet;
        }
        }
    }

    LPVOID m_lpUser = nullptr;
    LPVOID m_lpView = nullptr;
    Reports m_reports;
};

TEST_P(RecordFaults, AFileNotWrittenWholeIsToldAndFailsItsStop)
{
    if (!rtspOrSkip()) {
        GTEST_SKIP() << "the RTSP server is not there";
    }
    // A stream that fills the muxer's buffer at once; the device's
    // recordings are that stream too, so that a download runs until it is
    // stopped.
    serveStreamUrl(rtspUrl("/busy"));
    devsim::installRecordUrl(m_device, rtspUrl("/busy"));
    m_lpUser = login(101);
    ASSERT_NE(m_lpUser, nullptr) << KORVAL_GetLastError();
    ASSERT_EQ(KORVAL_SetAlarmCallBack_V30(m_lpUser, onAlarmV30, &m_reports), TRUE) << KORVAL_GetLastError();
    if (GetParam() == Road::SavedLiveData) {
        PreviewInfo st = preview(1);
        m_lpView = KORVAL_RealPlay(m_lpUser, &st, nullptr, nullptr);
        ASSERT_NE(m_lpView, nullptr) << KORVAL_GetLastError();
    }
    for (const FaultCase &c : kFaults) {
        SCOPED_TRACE(c.pszName);
        // A log of the row's own, which a size limit leaves room for.
        korval_test::TempDir dir;
        korval_test::logInto(dir);
        const std::string strFile = c.fault == Fault::DiskFull ? std::string("/dev/full") : dir.file("rec.mp4");
        auto written = [&] { return korval_test::fileSize(strFile) > kPastHeader; };
        if (c.fault == Fault::NextPartRefused) {
            ASSERT_EQ(mkdir(dir.file("rec_1.mp4").c_str(), 0700), 0);
        }
        std::unique_ptr<korval_test::FileSizeLimit> pLimit;
        if (c.fault == Fault::SizeLimit) {
            pLimit.reset(new korval_test::FileSizeLimit(kLimit));
            ASSERT_TRUE(pLimit->set());
        }
        m_reports.clear();
        LPVOID lpHandle = record(strFile);
        ASSERT_NE(lpHandle, nullptr) << KORVAL_GetLastError();
        if (c.fault == Fault::NextPartRefused) {
            ASSERT_EQ(KORVAL_SetRecordSize(lpHandle, 16 * 1024), TRUE) << KORVAL_GetLastError();
        }
        long lKept = -1;  // what stays in the file
        switch (c.fault) {
        case Fault::RoomEndsAtStop:
            ASSERT_TRUE(eventually(written));
            lKept = korval_test::fileSize(strFile);
            pLimit.reset(new korval_test::FileSizeLimit(lKept));
            ASSERT_TRUE(pLimit->set());
            break;
        case Fault::Removed:
        case Fault::Replaced:
            ASSERT_TRUE(eventually(written));
            ASSERT_EQ(unlink(strFile.c_str()), 0);
            if (c.fault == Fault::Replaced) {
                ASSERT_TRUE(korval_test::writeFile(strFile, "another"));
            }
            break;
        case Fault::SizeLimit:
            lKept = kLimit;
            break;
        default:
            break;
        }
        if (c.bFoundBeforeStop) {
            EXPECT_TRUE(eventually([&] { return m_reports.writeFaults(lpHandle) > 0; }));
        }
        std::string strPath;
        EXPECT_EQ(stop(lpHandle, strPath), FALSE);

        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FILE_WRITE_FAILED);
        if (GetParam() == Road::DownloadWithPath) {
            EXPECT_EQ(strPath, strFile);
        }
        if (c.bFoundBeforeStop) {
            EXPECT_EQ(m_reports.writeFaults(lpHandle), 1u);
        }
        pLimit.reset();
        EXPECT_EQ(korval_test::occurrences(korval_test::readFile(dir.file("test.log")), "Recording of port"), 1u);
        EXPECT_EQ(descriptorsOn(strFile), 0u);
        if (lKept >= 0) {
            EXPECT_EQ(korval_test::fileSize(strFile), lKept);
        }
        if (c.fault == Fault::Replaced) {
            EXPECT_EQ(korval_test::readFile(strFile), "another");
        }
        if (c.fault == Fault::NextPartRefused) {
            // The file before the split is whole.
            EXPECT_GT(durationOf(strFile), 0.0);
            if (m_lpView != nullptr) {
                ASSERT_EQ(KORVAL_SetRecordSize(m_lpView, 0), TRUE);
            }
        }

        // The next recording, into a sound file, is whole.
        const std::string strSound = dir.file("sound.mp4");
        LPVOID lpNext = record(strSound);
        ASSERT_NE(lpNext, nullptr) << KORVAL_GetLastError();
        ASSERT_TRUE(eventually([&] { return korval_test::fileSize(strSound) > kPastHeader; }));
        EXPECT_EQ(stop(lpNext, strPath), TRUE) << KORVAL_GetLastError();
        EXPECT_GT(durationOf(strSound), 0.0);
    }
    if (m_lpView != nullptr) {
        EXPECT_EQ(KORVAL_StopRealPlay(m_lpView), TRUE);
    }
    EXPECT_EQ(liveSessions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Roads, RecordFaults,
                         ::testing::Values(Road::SavedLiveData, Road::Download, Road::DownloadWithPath),
                         [](const ::testing::TestParamInfo<Road> &info) {
                             switch (info.param) {
                             case Road::SavedLiveData:
                                 return std::string("SavedLiveData");
                             case Road::Download:
                                 return std::string("Download");
                             default:
                                 return std::string("DownloadWithPath");
                             }
                         });

}  // namespace media_test
