// The export frame and the last error, through small exports written the
// way the library's own are.
#include "KorvalSDK.h"
#include "core_fixture.h"
#include "src/api/core/export_frame.h"
#include "src/media/NetMedia.h"
#include "src/media/NetTransChanel.h"
#include "common/base/korval_errors.h"

namespace core_test {

namespace {

// A device whose operation answers what the test asks.
struct ScriptedDevice : CVudAdaice {
    uint32_t udwAnswer = 0;
    uint32_t keepAlive(std::string &strStatus) override
    {
        strStatus = "called";
        return udwAnswer;
    }
};

BOOL exportKeepAlive(void *lpUserID, std::string *pstrStatus)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstrStatus)},
                      [&](CVudAdaice &dev) { return dev.keepAlive(*pstrStatus); });
}

BOOL exportWithRange(void *lpUserID, uint32_t dwTrytimes, uint32_t dwWaitTime)
{
    return deviceCall(KV_SITE, lpUserID,
                      {KV_ARG(lpUserID),
                       KV_ARG_IF(dwTrytimes >= 1 && dwWaitTime <= 60, "Invalid param, dwTrytimes : %d, dwWaitTime : %d",
                                 static_cast<int>(dwTrytimes), static_cast<int>(dwWaitTime))},
                      [&](CVudAdaice &) { return 0u; });
}

BOOL exportOnPlayHandle(void *lpPlayHandle, uint32_t udwAnswer)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG(lpPlayHandle)}, [&](CNetMedia &) { return udwAnswer; });
}

BOOL exportOnSerialHandle(void *lpSerialHandle)
{
    return serialCall(KV_SITE, lpSerialHandle, {KV_ARG(lpSerialHandle)}, [&](CNetTransChanel &) { return 0u; });
}

}  // namespace

TEST(LastError, WithoutContext)
{
    ASSERT_EQ(s_pSingleObj, nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);
    EXPECT_EQ(KORVAL_GetSDKVersion(), 0x02070000u);
    std::string strStatus;
    EXPECT_EQ(exportKeepAlive(nullptr, &strStatus), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);

    ASSERT_NE(createSingleObject(), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 0u);
    destroySingleObject();
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_INITIALISED);
}

class ExportFrame : public ContextTest {
protected:
    ScriptedDevice *scripted(uint32_t udwAnswer)
    {
        ScriptedDevice *pDevice = KV_NEW(ScriptedDevice);
        pDevice->udwAnswer = udwAnswer;
        s_pSingleObj->addDevice(pDevice);
        m_devices.push_back(pDevice);
        return pDevice;
    }
};

TEST_F(ExportFrame, FailureStoredAndSurvivesLaterSuccess)
{
    ScriptedDevice *pFailing = scripted(11209);
    ScriptedDevice *pFine = scripted(0);
    std::string strStatus;
    EXPECT_EQ(exportKeepAlive(pFailing, &strStatus), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), 11209u);
    EXPECT_EQ(KORVAL_GetLastError(), 11209u);  // reading does not clear it
    EXPECT_EQ(exportKeepAlive(pFine, &strStatus), TRUE);
    EXPECT_EQ(strStatus, "called");
    EXPECT_EQ(KORVAL_GetLastError(), 11209u);
    // The reference of each call was given back.
    EXPECT_EQ(pFailing->RefCountForTesting(), 1);
    EXPECT_EQ(pFine->RefCountForTesting(), 1);
}

TEST_F(ExportFrame, StubAnswerBecomesTheLastError)
{
    CVudAdaice *pDevice = login(kProtocolOnvif);
    LogWatch log;
    // The ONVIF class answers the cloud device address with the stub.
    std::string strUrl;
    EXPECT_EQ(deviceCall(KV_SITE, pDevice, {KV_ARG(pDevice)},
                         [&](CVudAdaice &dev) { return dev.getCloudDevUrl(strUrl); }),
              FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_TRUE(log.saw("Fail, retcode : 203, userID : "));
}

TEST_F(ExportFrame, ArgumentsAreCheckedBeforeTheLookup)
{
    void *pUnknown = reinterpret_cast<void *>(0x5151);
    struct Case {
        void *lpUserID;
        bool bStatus;
        uint32_t udwError;
        const char *pszLog;
    } cases[] = {
        {nullptr, true, 102, "Invalid param, lpUserID : "},
        {pUnknown, false, 102, "Invalid param, pstrStatus : "},
        {pUnknown, true, 101200, "Not find the device userID : "},
    };
    for (const Case &c : cases) {
        std::string strStatus;
        s_pSingleObj->setLastError(0);
        LogWatch log;
        EXPECT_EQ(exportKeepAlive(c.lpUserID, c.bStatus ? &strStatus : nullptr), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), c.udwError) << c.pszLog;
        EXPECT_TRUE(log.saw(c.pszLog)) << c.pszLog;
    }
}

TEST_F(ExportFrame, RangeCheckTakesItsPlaceInParameterOrder)
{
    ScriptedDevice *pDevice = scripted(0);
    EXPECT_EQ(exportWithRange(nullptr, 0, 0), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    s_pSingleObj->setLastError(0);
    LogWatch log;
    EXPECT_EQ(exportWithRange(pDevice, 0, 61), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(log.saw("Invalid param, dwTrytimes : 0, dwWaitTime : 61"));
    EXPECT_EQ(exportWithRange(pDevice, 3, 5), TRUE);
}

TEST_F(ExportFrame, LoggedOutHandleIsNotFound)
{
    CVudAdaice *pDevice = login();
    logout(pDevice);
    std::string strStatus;
    EXPECT_EQ(exportKeepAlive(pDevice, &strStatus), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(ExportFrame, PlayAndSerialHandles)
{
    int iUnknown = 0;
    LogWatch log;
    EXPECT_EQ(exportOnPlayHandle(&iUnknown, 0), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    EXPECT_TRUE(log.saw("Not find the play handle : "));
    EXPECT_EQ(exportOnSerialHandle(&iUnknown), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrSerialNotFound);
    EXPECT_TRUE(log.saw("Not find the Serial handle : "));

    CNetMedia *pMedia = KV_NEW(CNetMedia);
    s_pSingleObj->addMediaHandle(pMedia);
    EXPECT_EQ(exportOnPlayHandle(pMedia, 0), TRUE);
    EXPECT_EQ(exportOnPlayHandle(pMedia, 17), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), 17u);
    EXPECT_TRUE(log.saw("Fail, retcode : 17, play handle : "));
    EXPECT_EQ(pMedia->RefCountForTesting(), 1);
    s_pSingleObj->eraseMediaHandle(pMedia);

    CNetTransChanel *pChannel = KV_NEW(CNetTransChanel);
    s_pSingleObj->addSerialChannel(pChannel);
    EXPECT_EQ(exportOnSerialHandle(pChannel), TRUE);
    s_pSingleObj->eraseSerialChannel(pChannel);
}

}  // namespace core_test
