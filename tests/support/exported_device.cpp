#include "support/exported_device.h"

#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"

using namespace ns_Velkit;

namespace korval_test {

void ExportedDeviceTest::SetUp()
{
    ASSERT_EQ(s_pSingleObj, nullptr);
    ASSERT_NE(createSingleObject(), nullptr);
    ASSERT_TRUE(server.start());
    CHttp::setTimeOut(5, 5);
    device.reset(new devsim::OvraDevice(server));
    device->setCredentials(kUser, kPassword);
    CNetOVRA *pDev = KV_NEW(CNetOVRA);
    ASSERT_NE(pDev, nullptr);
    DevLoginInfo st;
    st.m_strDevIP = "127.0.0.1";
    st.m_udwPort = server.port();
    st.m_strUserName = kUser;
    st.m_strPassword = kPassword;
    ASSERT_EQ(pDev->login(st, 0, nullptr), 0u);
    s_pSingleObj->addDevice(pDev);
    lpUserID = pDev;
    // Puts the catch-all in place and drops the requests login made, so the first sent() shows the
    // test's own calls only.
    reply("{}");
}

void ExportedDeviceTest::TearDown()
{
    // gtest runs TearDown even when an assertion stopped SetUp, so there may be no context yet.
    if (s_pSingleObj == nullptr) {
        return;
    }
    CVudAdaice *pErased = s_pSingleObj->eraseDevice(lpUserID);
    if (pErased != nullptr) {
        s_pSingleObj->releaseRef(pErased);
    }
    destroySingleObject();
}

void ExportedDeviceTest::reply(const std::string &strData, int dwStatus)
{
    m_answers.clear();
    m_oDefault = devsim::Reply::envelope(dwStatus, strData);
    installRoutes();
    server.clearRequests();
}

void ExportedDeviceTest::answer(const std::string &strMethod, const std::string &strPath,
                                const devsim::Reply &oReply)
{
    for (Answer &a : m_answers) {
        if (a.strMethod == strMethod && a.strPath == strPath) {
            a.oReply = oReply;  // a later answer replaces the earlier one
            installRoutes();
            return;
        }
    }
    m_answers.push_back({strMethod, strPath, oReply});
    installRoutes();
}

// Globs are tried in the order they were added, so the catch-all goes last.
void ExportedDeviceTest::installRoutes()
{
    server.clearRoutes();
    for (const Answer &a : m_answers) {
        server.route(a.strMethod, a.strPath, a.oReply);
    }
    server.route("*", "*", m_oDefault);
}

std::string ExportedDeviceTest::sent()
{
    std::string out;
    for (const devsim::Request &r : server.requests()) {
        // Left out of the text, yet cleared below with the rest.
        if (!r.authenticated) {
            continue;
        }
        out += (out.empty() ? "" : "; ") + r.method + " " + r.target;
        if (!r.body.empty()) {
            out += " " + compactJson(r.body);
        }
    }
    server.clearRequests();
    return out;
}

void LoggedExportTest::SetUp()
{
    logInto(m_logDir);
    ExportedDeviceTest::SetUp();
}

void LoggedExportTest::TearDown()
{
    ExportedDeviceTest::TearDown();
    LOG_ResetForTesting();
}

std::string LoggedExportTest::logText()
{
    return readFile(LOG_CurrentPathForTesting());
}

std::string LoggedExportTest::newLog()
{
    const std::string strAll = logText();
    // A log shorter than what was seen has been started anew: with 500 bytes seen and 120 there
    // now, all 120 are new.
    const std::string strNew = strAll.size() >= m_udwLogSeen ? strAll.substr(m_udwLogSeen) : strAll;
    m_udwLogSeen = strAll.size();
    return strNew;
}

}  // namespace korval_test
