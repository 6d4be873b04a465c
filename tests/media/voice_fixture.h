// Voice sessions: the suite's RTSP server for live view, and a second one
// with an ONVIF audio back channel, whose address the device gives for
// talk; what reaches the back channel is written to a file.
#pragma once

#include <cstdint>
#include <string>

#include "media/live_fixture.h"
#include "support/temp_dir.h"

namespace media_test {

class VoiceTest : public LiveViewTest {
protected:
    static void SetUpTestSuite()
    {
        LiveViewTest::SetUpTestSuite();
        s_pTalkDir = new korval_test::TempDir();
        s_pTalk = new RtspServer();
        RtspOptions options;
        options.strTalkFile = s_pTalkDir->file("received.pcma");
        if (!s_pTalk->start(*s_pTalkDir, options)) {
            s_pTalk->stop();
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pTalk;
        s_pTalk = nullptr;
        delete s_pTalkDir;
        s_pTalkDir = nullptr;
        LiveViewTest::TearDownTestSuite();
    }
    bool talkOrSkip()
    {
        if (s_pTalk->port() == 0) {
            if (s_pTalk->skipReason().empty()) {
                ADD_FAILURE() << "the RTSP server with the back channel did not start";
            }
            return false;
        }
        return true;
    }
    void serveTalkUrl(const std::string &strUrl)
    {
        m_device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Talk", "{\"URL\":\"" + strUrl + "\"}");
    }
    static std::string received() { return korval_test::readFile(s_pTalkDir->file("received.pcma")); }
    static uint32_t portsInUse()
    {
        PlayMemTable stTable{};
        return KORVAL_GetRealPlayMemTable(REZUVAZE_MEM_PORT, &stTable) ? stTable.udwNum : 0;
    }

    static inline korval_test::TempDir *s_pTalkDir = nullptr;
    static inline RtspServer *s_pTalk = nullptr;
};

}  // namespace media_test
