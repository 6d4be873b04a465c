// The record searches of an ONVIF session against the simulated camera's
// recordings: which service a search takes by file type, stream and device
// type, what it sends, what it finds, that every search it starts is ended,
// and the replay address of what it found.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "onvif_fixture.h"
#include "request/ovra_device.h"
#include "support/hostile_lists.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/media/media_url_records.h"

namespace onvif_test {

namespace {

struct DeviceRef {
    void operator()(CNetOnvif *p) const { p->ReleaseRef(); }
};
using Device = std::unique_ptr<CNetOnvif, DeviceRef>;

constexpr uint32_t kFail = 0xFFFFFFFFu;
constexpr int64_t kJan1 = 1704067200;  // 2024-01-01T00:00:00Z
constexpr uint32_t kDevIPC = 1;
constexpr uint32_t kDevRecorder = 101;
constexpr uint32_t kDevOther = 201;

class RecordSearchTest : public CameraTest {
protected:
    // A session of that device type (in the device class and in its login
    // record) whose channel table the camera's media gave.
    void connect(uint32_t udwDevType)
    {
        m_dev = Device(KV_NEW(CNetOnvif));
        m_login.m_udwDevType = udwDevType;
        m_dev->setLoginInfo(m_login);
        COnvifManager &mgr = m_dev->onvifManager();
        ASSERT_EQ(mgr.probeDeviceUrl(m_login), 0u);
        ASSERT_EQ(mgr.login(m_login, -1, 0), 0u);
        m_dev->setDeviceType(1, udwDevType);
        ASSERT_EQ(m_dev->getSourceChnInfo(), 0u);
        mgr.serviceSearch().setPolling({1, 8});
        mgr.servicePlus().setPolling({1, 8});
        m_camera.clearRequests();
    }
    // The search requests in order, as "tse:Op" and "tpl:Op", end requests
    // with the token they named.
    std::string road()
    {
        std::string strOut;
        for (const devsim::SoapRequest &req : m_camera.requests()) {
            std::string strPrefix;
            if (req.operationNs == "http://www.onvif.org/ver10/search/wsdl") {
                strPrefix = "tse:";
            } else if (req.operationNs == "http://www.onvif.org/ver10/plus/wsdl") {
                strPrefix = "tpl:";
            } else {
                continue;
            }
            strOut += (strOut.empty() ? "" : ", ") + strPrefix + req.operation;
            // The token's kind, without its serial number.
            if (req.operation == "EndSearch" || req.operation == "EndRecordingSearch") {
                const std::string strToken = req.text("SearchToken");
                strOut += "(" + strToken.substr(0, strToken.rfind('_')) + ")";
            }
        }
        return strOut;
    }
    static std::string names(CRecordQryList &list)
    {
        std::string strOut;
        for (const RecordFileEntry &e : list.m_lstRecord) {
            strOut += (strOut.empty() ? "" : " ") + e.strFileName;
        }
        return strOut;
    }
    static RecordFindCond findCond(uint32_t udwFileType, uint32_t udwStream, uint32_t udwChannel = 1)
    {
        RecordFindCond stCond = {};
        stCond.udwChannelID = udwChannel;
        stCond.udwStreamIndex = udwStream;
        stCond.dwFileType = udwFileType;
        stCond.ddwBegin = kJan1;
        stCond.ddwEnd = kJan1 + 86399;
        return stCond;
    }
    static EventFileFindCond withCount(EventFileFindCond stCond, int32_t dwCount)
    {
        stCond.dwEventNum = dwCount;
        return stCond;
    }
    static EventFileFindCond eventCond(std::vector<uint32_t> vecCodes, int32_t dwRelation, uint32_t udwStream = 0)
    {
        EventFileFindCond stCond = {};
        stCond.dwRelationOfTypes = dwRelation;
        stCond.dwEventNum = static_cast<int32_t>(vecCodes.size());
        for (size_t i = 0; i < vecCodes.size() && i < KORVAL_MAX_EVENT_TYPE_NUM; ++i) {
            stCond.audwEventTypes[i] = vecCodes[i];
        }
        stCond.udwChannelID = 1;
        stCond.ddwBegin = kJan1;
        stCond.ddwEnd = kJan1 + 86399;
        stCond.udwStreamIndex = udwStream;
        return stCond;
    }

    Device m_dev;
};

}  // namespace

// The file search: file type 0 searches events over the search service
// (unless on the third stream), every other type of 1..25 the plus service
// by the type's name; the end requests go by device type.
TEST_F(RecordSearchTest, FileSearchRoadByTypeStreamAndDevice)
{
    const struct {
        const char *pszName;
        uint32_t udwDevType;
        uint32_t udwFileType;
        uint32_t udwStream;
        uint32_t udwRet;
        const char *pszRoad;
        const char *pszFound;
        std::vector<std::string> vecTypesSent;  // the plus search's recording types
        const char *pszStreamSent;             // its StreamType
    } cases[] = {
        {"camera, all types: events, then a recording search it ends", kDevIPC, 0, 0, 0,
         "tse:FindEvents, tse:GetEventSearchResults, tse:EndSearch(EventSearch), tse:FindRecordings, "
         "tse:EndSearch(RecordingSearch)",
         "REC_VS1_0001 REC_VS1_0002 REC_VS1_0003 REC_VS1_0004 REC_VS1_0005", {}, ""},
        {"recorder, all types: ended by the plus service", kDevRecorder, 0, 1, 0,
         "tse:FindEvents, tse:GetEventSearchResults, tpl:EndRecordingSearch(EventSearch), tpl:EndRecordingSearch()",
         "REC_VS1_0001 REC_VS1_0002 REC_VS1_0003 REC_VS1_0004 REC_VS1_0005", {}, ""},
        {"other device, all types", kDevOther, 0, 0, 0,
         "tse:FindEvents, tse:GetEventSearchResults, tse:EndSearch(EventSearch), tse:EndSearch()",
         "REC_VS1_0001 REC_VS1_0002 REC_VS1_0003 REC_VS1_0004 REC_VS1_0005", {}, ""},
        {"all types of the third stream: the plus search for Normal", kDevIPC, 0, 2, 0,
         "tpl:StartRecordingSearch, tpl:GetRecordingSearchResults, tse:EndSearch(PlusSearch), "
         "tse:EndSearch(PlusSearch)",
         "REC_VS1_0004", {"Normal"}, "Third"},
        {"type 4 is Motion", kDevRecorder, 4, 0, 0,
         "tpl:StartRecordingSearch, tpl:GetRecordingSearchResults, tpl:EndRecordingSearch(PlusSearch), "
         "tpl:EndRecordingSearch(PlusSearch)",
         "REC_VS1_0002 REC_VS1_0003 REC_VS1_0005", {"Motion"}, ""},
        {"type 5 is DigitalInput", kDevIPC, 5, 0, 0, nullptr, "", {"DigitalInput"}, ""},
        {"type 7 is SignalLoss", kDevIPC, 7, 0, 0, nullptr, "", {"SignalLoss"}, ""},
        {"type 8 stays LineDetect", kDevIPC, 8, 0, 0, nullptr, "REC_VS1_0003", {"LineDetect"}, ""},
        {"type 14 is the table's last", kDevIPC, 14, 0, 0, nullptr, "", {"CareArticle"}, ""},
        {"type 15 has no row", kDevIPC, 15, 0, 102, "", "", {}, ""},
        {"type 25 has no row", kDevIPC, 25, 2, 102, "", "", {}, ""},
        {"type 26 is out of range", kDevIPC, 26, 0, 102, "", "", {}, ""},
    };
    for (const auto &c : cases) {
        connect(c.udwDevType);
        const RecordFindCond stCond = findCond(c.udwFileType, c.udwStream);
        CRecordQryList list;
        EXPECT_EQ(m_dev->getRecordFileList(&stCond, &list), c.udwRet) << c.pszName;
        if (c.pszRoad != nullptr) {
            EXPECT_EQ(road(), c.pszRoad) << c.pszName;
        }
        EXPECT_EQ(names(list), c.pszFound) << c.pszName;
        EXPECT_EQ(m_camera.openSearches(), 0u) << c.pszName;
        EXPECT_EQ(stCond.dwFileType, c.udwFileType) << c.pszName << ": the caller's condition is left as given";
        const std::vector<devsim::SoapRequest> starts = m_camera.requests("StartRecordingSearch");
        if (!c.vecTypesSent.empty()) {
            ASSERT_EQ(starts.size(), 1u) << c.pszName;
            EXPECT_EQ(starts[0].texts("RecordingType"), c.vecTypesSent) << c.pszName;
            EXPECT_EQ(starts[0].text("StreamType"), c.pszStreamSent) << c.pszName;
            EXPECT_EQ(starts[0].texts("IncludedSources"), std::vector<std::string>{"VS_1"}) << c.pszName;
        }
    }
    EXPECT_TRUE(m_log.contains("Invalid param, dwFileType : 26"));
    EXPECT_TRUE(m_log.contains("Invalid param, dwFileType : 15"));
}

// A recorder whose event search fails falls back to the recording search;
// other devices report the failure.
TEST_F(RecordSearchTest, RecorderFallsBackToTheRecordingSearch)
{
    connect(kDevRecorder);
    m_camera.fault("FindEvents", devsim::SoapFault::invalidArgVal(), 1);
    const RecordFindCond stCond = findCond(0, 0);
    CRecordQryList list;
    ASSERT_EQ(m_dev->getRecordFileList(&stCond, &list), 0u);
    EXPECT_EQ(road(), "tse:FindEvents, tpl:EndRecordingSearch(), tse:FindRecordings, tse:GetRecordingSearchResults, "
                      "tpl:EndRecordingSearch(RecordingSearch)");
    EXPECT_EQ(names(list), "REC_VS1_0001 REC_VS1_0002 REC_VS1_0003 REC_VS1_0004 REC_VS1_0005");
    EXPECT_TRUE(m_log.contains("FindEvents failed, retcode : 102"));
    EXPECT_EQ(m_camera.openSearches(), 0u);

    connect(kDevIPC);
    m_camera.fault("FindEvents", devsim::SoapFault::invalidArgVal(), 1);
    CRecordQryList none;
    EXPECT_EQ(m_dev->getRecordFileList(&stCond, &none), 102u);
    EXPECT_EQ(count("FindRecordings"), 0u);

    // A failed collection ends its search too and says why.
    connect(kDevOther);
    m_camera.fault("GetEventSearchResults", devsim::SoapFault::invalidArgVal(), 1);
    EXPECT_EQ(m_dev->getRecordFileList(&stCond, &none), 102u);
    EXPECT_EQ(m_camera.openSearches(), 0u);
    EXPECT_TRUE(m_log.contains("Find file list. Get event search result fail, retcode : 102"));

    // Events past what one call gathers are no failure a recording search
    // would mend: a recorder does not fall back then.
    connect(kDevRecorder);
    m_camera.setRecordings(korval_test::endlessRecordings(1));
    CRecordQryList endless;
    EXPECT_EQ(m_dev->getRecordFileList(&stCond, &endless), 202u);
    EXPECT_EQ(count("FindRecordings"), 0u);
    EXPECT_EQ(m_camera.openSearches(), 0u);
}

// Search by a list of event types over the plus service: the types' names,
// "Or" or "And", the third stream; codes without a row and counts beyond
// the record's 128 are refused before any request.
TEST_F(RecordSearchTest, SearchByEventTypes)
{
    const struct {
        const char *pszName;
        EventFileFindCond stCond;
        uint32_t udwRet;
        std::vector<std::string> vecTypes;
        const char *pszRelation;
        const char *pszFound;
    } cases[] = {
        {"motion or line", eventCond({2, 8}, 1), 0, {"Motion", "LineDetect"}, "Or",
         "REC_VS1_0002 REC_VS1_0003 REC_VS1_0005"},
        {"motion and line", eventCond({2, 8}, 0), 0, {"Motion", "LineDetect"}, "And", "REC_VS1_0003"},
        {"normal of the third stream", eventCond({1}, 0, 2), 0, {"Normal"}, "And", "REC_VS1_0004"},
        {"code 20 has no row", eventCond({2, 20}, 1), kFail, {}, nullptr, ""},
        {"129 codes", eventCond(std::vector<uint32_t>(129, 2), 1), 102, {}, nullptr, ""},
        {"a negative count", withCount(eventCond({2}, 1), -1), 102, {}, nullptr, ""},
    };
    for (const auto &c : cases) {
        connect(kDevIPC);
        EventFileFindCond stCond = c.stCond;
        CRecordQryList list;
        EXPECT_EQ(m_dev->getRecordListByEvent(&stCond, &list), c.udwRet) << c.pszName;
        EXPECT_EQ(names(list), c.pszFound) << c.pszName;
        const std::vector<devsim::SoapRequest> starts = m_camera.requests("StartRecordingSearch");
        if (c.pszRelation == nullptr) {
            EXPECT_TRUE(m_camera.requests().empty()) << c.pszName;
            continue;
        }
        ASSERT_EQ(starts.size(), 1u) << c.pszName;
        EXPECT_EQ(starts[0].texts("RecordingType"), c.vecTypes) << c.pszName;
        EXPECT_EQ(starts[0].text("RelationType"), c.pszRelation) << c.pszName;
        EXPECT_EQ(m_camera.openSearches(), 0u) << c.pszName;
    }
    EXPECT_TRUE(m_log.contains("Start smart search fail, dwDecordType : 20"));

    // A collection that fails is ended by both rules, and its code returned.
    connect(kDevIPC);
    m_camera.fault("tpl:GetRecordingSearchResults", devsim::SoapFault::invalidArgVal(), 1);
    EventFileFindCond stCond = eventCond({2}, 0);
    CRecordQryList list;
    EXPECT_EQ(m_dev->getRecordListByEvent(&stCond, &list), 102u);
    EXPECT_EQ(road(), "tpl:StartRecordingSearch, tpl:GetRecordingSearchResults, tse:EndSearch(PlusSearch), "
                      "tpl:EndRecordingSearch(PlusSearch)");
    EXPECT_TRUE(m_log.contains("getEventRecordList. Find event file fail, retcode : 102, chl : 1"));
}

// The motion-grid search: the condition checked before any request, the
// grid sent as 22 × 18 cells, the results collected under its token.
TEST_F(RecordSearchTest, SearchByMotionGrid)
{
    connect(kDevIPC);
    SmartFindCond stCond = {};
    stCond.udwChannelID = 1;
    stCond.ddwBegin = kJan1;
    stCond.ddwEnd = kJan1 + 86399;
    stCond.abyGrid[0][0] = 1;
    std::string strToken;
    for (uint32_t udwSensitivity : {0u, 9u}) {
        stCond.udwSensitivity = udwSensitivity;
        EXPECT_EQ(m_dev->getRecordBySmart(&stCond, strToken), 102u) << udwSensitivity;
    }
    EXPECT_TRUE(m_log.contains("The value of Sensitivity is invalid, the value range is 1-8."));
    stCond.udwSensitivity = 8;
    stCond.abyGrid[17][21] = 2;
    EXPECT_EQ(m_dev->getRecordBySmart(&stCond, strToken), 102u);
    EXPECT_TRUE(m_log.contains("The value of SmartBlock is invalid, the value range is 0-1."));
    EXPECT_TRUE(m_camera.requests().empty());

    stCond.abyGrid[17][21] = 1;
    ASSERT_EQ(m_dev->getRecordBySmart(&stCond, strToken), 0u);
    const devsim::SoapRequest req = m_camera.requests("StartRecordingSearch").at(0);
    EXPECT_EQ(req.texts("RecordingType"), std::vector<std::string>{"Smart"});
    EXPECT_EQ(req.text("Columns"), "22");
    EXPECT_EQ(req.text("Rows"), "18");
    EXPECT_EQ(req.text("Sensitivity"), "8");
    // Cells 0 and 395: the first byte's top bit, and bit 4 of byte 49.
    EXPECT_EQ(req.text("Cells").substr(0, 4), "gAAA");
    EXPECT_EQ(req.text("Cells").substr(64, 4), "ABAA");
    CRecordQryList list;
    ASSERT_EQ(m_dev->getEventRecordList2(1, strToken, &list), 0u);
    EXPECT_EQ(names(list), "REC_VS1_0005");
    EXPECT_EQ(m_camera.openSearches(), 0u);

    // Another channel than the table holds: 102 without a request.
    m_camera.clearRequests();
    stCond.udwChannelID = 9;
    EXPECT_EQ(m_dev->getRecordBySmart(&stCond, strToken), 102u);
    EXPECT_EQ(m_dev->getEventRecordList2(9, strToken, &list), 102u);
    EXPECT_TRUE(m_camera.requests().empty());
}

// A channel without a video source (the audio channel of a recorder): every
// search fails with 102 and its own line, before any request.
TEST_F(RecordSearchTest, ChannelWithoutVideoSource)
{
    devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 2);
    media.audioSources = {"AS_1", "AS_2", "AS_3"};
    m_camera.setMedia(media);
    connect(kDevRecorder);
    ASSERT_EQ(m_dev->channelTable().count(0), 1u);
    const RecordFindCond stFind = findCond(0, 0, 0);
    EventFileFindCond stEvent = eventCond({2}, 0);
    stEvent.udwChannelID = 0;
    SmartFindCond stSmart = {};
    stSmart.udwSensitivity = 4;
    CRecordQryList list;
    std::string strToken;
    EXPECT_EQ(m_dev->getRecordFileList(&stFind, &list), 102u);
    EXPECT_TRUE(m_log.contains("Find Recordings file. Can not find the res, video source token is empty, IP : "
                               "127.0.0.1, channel ID : 0, stream type : 0"));
    EXPECT_EQ(m_dev->getRecordListByEvent(&stEvent, &list), 102u);
    EXPECT_TRUE(m_log.contains("Find file by event. Can not find the res, video source token is empty"));
    EXPECT_EQ(m_dev->getRecordBySmart(&stSmart, strToken), 102u);
    EXPECT_TRUE(m_log.contains("Can not find the res, video source token is empty, IP : 127.0.0.1, chl : 0"));
    EXPECT_EQ(count("FindEvents") + count("FindRecordings") + count("StartRecordingSearch"), 0u);
}

// What a search found can be replayed: the first entry's token is the one
// the replay service gives an address for.
TEST_F(RecordSearchTest, ReplayAddressOfAFoundRecording)
{
    connect(kDevIPC);
    const RecordFindCond stCond = findCond(4, 0);
    CRecordQryList list;
    ASSERT_EQ(m_dev->getRecordFileList(&stCond, &list), 0u);
    ASSERT_FALSE(list.empty());
    std::string strUri;
    ASSERT_EQ(m_dev->onvifManager().getReplayUrl(list.front().strFileName, 0, 2, strUri), 0u);
    EXPECT_EQ(strUri, "rtsp://127.0.0.1:" + std::to_string(m_server.port()) + "/replay/REC_VS1_0002");
}

// Playback and download by time on a channel without a recording token:
// the hub's record stream address.
TEST_F(RecordSearchTest, PlaybackByTimeWithoutRecordingFallsBackToTheHub)
{
    devsim::OvraDevice ovra(m_server);
    ovra.setCredentials("admin", "pw");
    // A camera's one channel is the hub's channel 0.
    ovra.answer("GET", "/OVRA/V1.0/Channels/0/Media/Video/Streams/RecordURL", R"({"URL":"rtsp://hub/record"})");
    connect(kDevIPC);
    OvraPlayBackCond stCond = {};
    stCond.dwChannelID = 1;
    stCond.tBeginTime = kJan1;
    stCond.tEndTime = kJan1 + 600;
    std::string strUrl;
    ASSERT_EQ(m_dev->playBackByTime(&stCond, strUrl), 0u);
    EXPECT_EQ(strUrl, "rtsp://hub/record");
    strUrl.clear();
    ASSERT_EQ(m_dev->getRecordDownloadUrl(&stCond, strUrl), 0u);
    EXPECT_EQ(strUrl, "rtsp://hub/record");
    EXPECT_EQ(count("GetReplayUri"), 0u);
}

}  // namespace onvif_test
