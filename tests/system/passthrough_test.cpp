// The pass-through and the SDK device settings from the export down to
// devsim's Ovra device, over a logged-in device object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "request/ovra_device.h"
#include "support/exported_device.h"
#include "src/core/sigleObject.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "common/base/korval_errors.h"

using namespace ns_Velkit;

namespace {

class PassThrough : public korval_test::ExportedDeviceTest {
protected:
    void TearDown() override
    {
        ExportedDeviceTest::TearDown();
        COvraManager::setPicMemPreSet(3);
    }
};

const char kPath[] = "/OVRA/V1.0/Custom/Thing";

TEST_F(PassThrough, ReplyFromItsFirstBraceInABlockOfOurOwn)
{
    answer("POST", kPath, devsim::Reply::text("prefix {\"Response\":{\"StatusCode\":4}}"));
    CHAR *pszReply = nullptr;
    INT32 iLength = 0;
    // A device-side error in the envelope is still the caller's to read.
    ASSERT_TRUE(KORVAL_HttpSendWithWait(lpUserID, kPath, 2, "{\"A\":1}", &pszReply, &iLength));
    ASSERT_NE(pszReply, nullptr);
    EXPECT_STREQ(pszReply, "{\"Response\":{\"StatusCode\":4}}");
    EXPECT_EQ(iLength, static_cast<INT32>(strlen(pszReply) + 1));
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest(kPath, &req));
    EXPECT_EQ(req.body, "{\"A\":1}");
    EXPECT_TRUE(req.authenticated);
    EXPECT_TRUE(KORVAL_HttpSendDataFree(pszReply));
    EXPECT_FALSE(KORVAL_HttpSendDataFree(pszReply));  // once only
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(PassThrough, ReplyWithoutJsonAndUnknownMethods)
{
    answer("GET", kPath, devsim::Reply::text("plain text"));
    CHAR *pszReply = nullptr;
    INT32 iLength = 0;
    EXPECT_FALSE(KORVAL_HttpSendWithWait(lpUserID, kPath, 3, "", &pszReply, &iLength));
    EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);
    EXPECT_EQ(pszReply, nullptr);

    server.clearRequests();
    for (UINT32 udwMethod : {0u, 5u}) {
        EXPECT_FALSE(KORVAL_HttpSendWithWait(lpUserID, kPath, udwMethod, "", &pszReply, &iLength));
        EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PassThrough, SdkSettingsReachTheDeviceAndStandWhenRefused)
{
    const char *pszPath = "/OVRA/V1.0/System/Device/SdkConfig";
    answer("PUT", pszPath, devsim::Reply::envelope(4));
    SDKDevConfig stConfig = {8};
    EXPECT_FALSE(KORVAL_SetSDKDevConfig(lpUserID, &stConfig));
    EXPECT_EQ(KORVAL_GetLastError(), 4u);
    EXPECT_EQ(COvraManager::getPicMemSize(), 8u * 1048576u);
    answer("PUT", pszPath, devsim::Reply::envelope(0));
    EXPECT_TRUE(KORVAL_SetSDKDevConfig(lpUserID, &stConfig));
    devsim::Request req;
    ASSERT_TRUE(server.lastRequest(pszPath, &req));
    EXPECT_NE(req.body.find("\"PicMemPreSet\":\t8"), std::string::npos) << req.body;
}

}  // namespace
