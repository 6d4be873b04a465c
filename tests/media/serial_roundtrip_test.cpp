// The transparent serial channel end to end: a logged-in session opens the
// channel of a serial port of the simulated device, which then relays its
// port's bytes to the application's callback over UDP and takes the bytes
// the application sends; stopping switches the device's relay off again.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstring>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/sock_utils.h"
#include "media/serial_callback.h"
#include "media/serial_endpoint.h"
#include "src/core/sigleObject.h"
#include "src/media/NetTransChanel.h"
#include "support/exported_device.h"
#include "common/base/korval_errors.h"

namespace {

using namespace ns_Velkit;

using serial_test::onSerialData;
using serial_test::Received;

// The transmission settings of a settings body: enabled flag, the
// LocalAddress text and port, the PeerAddress port.
struct Written {
    int enabled = -1;
    std::string localIP;
    int localPort = -1;
    int peerPort = -1;
};

Written parseWritten(const std::string &strBody)
{
    Written w;
    cJSON *pRoot = cJSON_Parse(strBody.c_str());
    const cJSON *pCfg =
        cJSON_GetObjectItem(cJSON_GetArrayItem(cJSON_GetObjectItem(pRoot, "SerialTransList"), 0), "TransPortCfg");
    if (pCfg != nullptr) {
        const cJSON *pLocal = cJSON_GetObjectItem(pCfg, "LocalAddress");
        w.enabled = cJSON_GetObjectItem(pCfg, "Enabled")->valueint;
        w.localIP = cJSON_GetObjectItem(pLocal, "IPAddress")->valuestring;
        w.localPort = cJSON_GetObjectItem(pLocal, "Port")->valueint;
        w.peerPort = cJSON_GetObjectItem(cJSON_GetObjectItem(pCfg, "PeerAddress"), "Port")->valueint;
    }
    cJSON_Delete(pRoot);
    return w;
}

class SerialRoundTrip : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        ExportedDeviceTest::SetUp();
        // The device's own routes again: the fixture's catch-all answer would
        // hide its serial settings.
        server.clearRoutes();
        device->installRoutes();
        serial.reset(new devsim::SerialEndpoint(*device, 2));
        ASSERT_TRUE(serial->ok());
        std::memset(m_abInBuffer, 0, sizeof(m_abInBuffer));
    }
    void TearDown() override
    {
        if (m_lpHandle != nullptr) {
            KORVAL_SerialStop(m_lpHandle);
        }
        CNetTransChanelRevThread::ReleaseInstance();
        serial.reset();
        ExportedDeviceTest::TearDown();
    }

    void *start(uint32_t udwSerialID)
    {
        std::memcpy(m_abInBuffer + 4, &udwSerialID, sizeof(udwSerialID));
        return KORVAL_SerialStart(lpUserID, m_abInBuffer, sizeof(m_abInBuffer), onSerialData, &m_received);
    }

    std::unique_ptr<devsim::SerialEndpoint> serial;
    Received m_received;
    void *m_lpHandle = nullptr;
    unsigned char m_abInBuffer[KORVAL_SERIAL_START_INBUF_SIZE];
};

TEST_F(SerialRoundTrip, BytesTravelBothWaysUntilTheStop)
{
    m_lpHandle = start(2);
    ASSERT_NE(m_lpHandle, nullptr) << KORVAL_GetLastError();

    // The device was told to relay the port to the library's receive port.
    Written w = parseWritten(serial->written());
    EXPECT_EQ(w.enabled, 1);
    EXPECT_EQ(w.localIP, "127.0.0.1");
    EXPECT_EQ(static_cast<uint32_t>(w.localPort), getTransChanelPort());
    EXPECT_EQ(w.peerPort, serial->port());

    ASSERT_TRUE(serial->send("from the port"));
    ASSERT_TRUE(m_received.waitFor(1));
    ASSERT_TRUE(KORVAL_SerialSend(m_lpHandle, 5, "to the port", 11));
    std::string strAtPort;
    ASSERT_TRUE(serial->receive(&strAtPort, 5000));
    EXPECT_EQ(strAtPort, "to the port");
    ASSERT_TRUE(serial->send(std::string("\x00\x01\xFF", 3)));
    ASSERT_TRUE(m_received.waitFor(2));
    {
        std::lock_guard<std::mutex> guard(m_received.lock);
        EXPECT_EQ(m_received.items[0].data, "from the port");
        EXPECT_EQ(m_received.items[0].dwTag, -1);
        EXPECT_EQ(m_received.items[0].lpUserID, lpUserID);
        EXPECT_EQ(m_received.items[1].data, std::string("\x00\x01\xFF", 3));
        EXPECT_EQ(m_received.items[1].dwTag, 5);
    }

    ASSERT_TRUE(KORVAL_SerialStop(m_lpHandle));
    w = parseWritten(serial->written());
    EXPECT_EQ(w.enabled, 0);
    EXPECT_FALSE(serial->send("after the stop"));  // the device relays no more
    EXPECT_FALSE(KORVAL_SerialSend(m_lpHandle, 6, "x", 1));
    EXPECT_EQ(KORVAL_GetLastError(), kErrSerialNotFound);
    m_lpHandle = nullptr;
}

// A port the device does not relay opens nothing and writes nothing.
TEST_F(SerialRoundTrip, UnlistedPortWritesNothing)
{
    s_pSingleObj->setLastError(77);
    server.clearRequests();
    EXPECT_EQ(start(3), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 77u);
    for (const devsim::Request &r : server.requests()) {
        EXPECT_NE(r.method, "PUT") << r.path;
    }
    EXPECT_EQ(serial->written(), "");
}

// The settings exports read and write the same device settings.
TEST_F(SerialRoundTrip, SettingsExports)
{
    SerialTransInfo stEntry;
    std::memset(&stEntry, 0, sizeof(stEntry));
    SerialTransList stList{0, &stEntry};
    ASSERT_TRUE(KORVAL_GetSerialTrans(lpUserID, &stList));
    EXPECT_EQ(stList.udwNum, 1u);
    EXPECT_EQ(stEntry.udwSerialID, 2u);
    EXPECT_EQ(stEntry.stPeerAddr.udwPort, serial->port());
    stEntry.udwTransMode = 4;
    ASSERT_TRUE(KORVAL_SetSerialTrans(lpUserID, &stList));
    std::memset(&stEntry, 0, sizeof(stEntry));
    ASSERT_TRUE(KORVAL_GetSerialTrans(lpUserID, &stList));
    EXPECT_EQ(stEntry.udwTransMode, 4u);

    char szData[] = "AT";
    SerialDataTransInfo stData{1, 2, szData};
    device->answer("PUT", "/OVRA/V1.0/IO/SerialDataTrans", "{}");
    EXPECT_TRUE(KORVAL_SetSerialDataTrans(lpUserID, &stData));
    devsim::Request r;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/IO/SerialDataTrans", &r));
    EXPECT_NE(r.body.find("\"Data\":\t\"AT\""), std::string::npos) << r.body;
}

}  // namespace
