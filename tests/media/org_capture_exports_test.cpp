// The organisation, alarm-picture and capture exports over the frame: their
// argument checks, unknown devices, and the family codes of the list walks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"

namespace {

using namespace ns_Velkit;

class OrgCaptureExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(createSingleObject(), nullptr);
        m_pDevice = CVudAdaice::CreateDevice(kProtocolOvra, 0);
        ASSERT_NE(m_pDevice, nullptr);
        s_pSingleObj->addDevice(m_pDevice);
    }
    void TearDown() override
    {
        CVudAdaice *pErased = s_pSingleObj->eraseDevice(m_pDevice);
        pErased->clearQueryMap();
        s_pSingleObj->releaseRef(pErased);
        destroySingleObject();
    }
    // A list registered the way a Find export registers the device's answer.
    template <typename List>
    List *registerList(std::initializer_list<typename List::Record> records)
    {
        List *pList = MEM_New<List>(__FILE__, __LINE__, __func__);
        for (const auto &rec : records) {
            pList->push(rec);
        }
        m_pDevice->addFindHandle(pList, pList);
        s_pSingleObj->addFindHandle(pList, m_pDevice);
        return pList;
    }
    CVudAdaice *m_pDevice = nullptr;
};

struct Case {
    const char *name;
    std::function<bool()> call;  // true when the export answered success
    UINT32 code;
};

void runCases(const Case *pCases, size_t udwNum)
{
    for (size_t i = 0; i < udwNum; ++i) {
        s_pSingleObj->setLastError(0);
        EXPECT_FALSE(pCases[i].call()) << pCases[i].name;
        EXPECT_EQ(KORVAL_GetLastError(), pCases[i].code) << pCases[i].name;
    }
}

TEST_F(OrgCaptureExports, ArgumentsAndUnknownDevices)
{
    int unknown = 0;
    AlarmSnapShotCond stCond = {};
    PicFileInfo stPic = {};
    OrgFindCond stFind = {};
    OrgQueryCond stQuery = {};
    OrgQueryResult stResult = {};
    OrgInfo stOrg = {};
    OrgDelInfo stDel = {};
    OrgDelResultInfo stDelResult = {};
    OrgChnShortInfo stChn = {};
    DevManageInfo stManage = {};
    UINT32 udwID = 0, udwCount = 4, udwReal = 0;
    PullAlarmInfo astAlarms[4] = {};
    char szBuf[64] = {};
    void *dev = m_pDevice;
    const Case cases[] = {
        {"alarm pictures null cond", [&] { return KORVAL_FindAlarmSnapShotURL(dev, nullptr) != nullptr; }, 102},
        {"alarm pictures unknown", [&] { return KORVAL_FindAlarmSnapShotURL(&unknown, &stCond) != nullptr; }, 101200},
        {"save picture null", [&] { return KORVAL_SaveSnapShotFile(dev, nullptr) == TRUE; }, 102},
        {"save picture unknown", [&] { return KORVAL_SaveSnapShotFile(&unknown, &stPic) == TRUE; }, 101200},
        {"nat ip null", [&] { return KORVAL_GetNatIP(dev, 16, nullptr) == TRUE; }, 102},
        {"org list null cond", [&] { return KORVAL_FindOrgInfoList(dev, nullptr) != nullptr; }, 102},
        {"org list unknown", [&] { return KORVAL_FindOrgInfoList(&unknown, &stFind) != nullptr; }, 101200},
        {"org by condition unknown",
         [&] { return KORVAL_FindOrgListByCondition(&unknown, &stQuery, &stResult) != nullptr; }, 101200},
        {"org by condition null result",
         [&] { return KORVAL_FindOrgListByCondition(dev, &stQuery, nullptr) != nullptr; }, 102},
        {"add org null id", [&] { return KORVAL_AddOrgInfo(dev, &stOrg, nullptr) == TRUE; }, 102},
        {"add org unknown", [&] { return KORVAL_AddOrgInfo(&unknown, &stOrg, &udwID) == TRUE; }, 101200},
        {"get org null", [&] { return KORVAL_GetOrgInfo(dev, nullptr) == TRUE; }, 102},
        {"batch delete null result", [&] { return KORVAL_BatchDeleteOrgInfo(dev, &stDel, nullptr) == TRUE; }, 102},
        {"batch delete unknown",
         [&] { return KORVAL_BatchDeleteOrgInfo(&unknown, &stDel, &stDelResult) == TRUE; }, 101200},
        {"org channels unknown", [&] { return KORVAL_FindOrgChnList(&unknown, 1, 2) != nullptr; }, 101200},
        {"org channel ids null", [&] { return KORVAL_GetOrgChnInfo(dev, 1, nullptr) == TRUE; }, 102},
        {"org channel ids unknown", [&] { return KORVAL_GetOrgChnInfo(&unknown, 1, &stChn) == TRUE; }, 101200},
        {"modify org unknown", [&] { return KORVAL_ModifyOrgInfo(&unknown, &stOrg) == TRUE; }, 101200},
        {"org channels null handle", [&] { return KORVAL_FindOrgChnList(nullptr, 1, 2) != nullptr; }, 102},
        {"modify org channels null", [&] { return KORVAL_ModifyOrgChnInfo(dev, nullptr) == TRUE; }, 102},
        {"manage info null", [&] { return KORVAL_GetDevManageInfo(dev, nullptr) == TRUE; }, 102},
        {"manage info unknown", [&] { return KORVAL_GetDevManageInfo(&unknown, &stManage) == TRUE; }, 101200},
        {"pull null list", [&] { return KORVAL_PullAlarm(dev, 1, &udwCount, nullptr) == TRUE; }, 102},
        // Pull points are an ONVIF feature: an Ovra device has none.
        {"pull on an Ovra device", [&] { return KORVAL_PullAlarm(dev, 1, &udwCount, astAlarms) == TRUE; }, 203},
        {"capture null name", [&] { return KORVAL_CaptureNoPreview(dev, 1, 0, nullptr, 0) == TRUE; }, 102},
        {"capture V2 null size",
         [&] { return KORVAL_CaptureNoPreviewV2(dev, 1, 0, 0, 64, szBuf, nullptr) == TRUE; }, 102},
        {"key frame unknown", [&] { return KORVAL_MakeKeyFrame(&unknown, 1, 0) == TRUE; }, 101200},
        {"picture null data", [&] { return KORVAL_GetSystemPicture(dev, "/p", 64, nullptr) == TRUE; }, 102},
        {"picture V30 null url", [&] { return KORVAL_GetSystemPicture_V30(dev, -1, nullptr, 64, szBuf) == TRUE; }, 102},
        {"capture V2 unknown",
         [&] { return KORVAL_CaptureNoPreviewV2(&unknown, 1, 0, 0, 64, szBuf, &udwReal) == TRUE; }, 101200},
    };
    runCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(OrgCaptureExports, PullChecksCountAndWaitBeforeTheDevice)
{
    int unknown = 0;
    PullAlarmInfo astAlarms[2] = {};
    UINT32 udwZero = 0, udwTwo = 2, udwHuge = 0x80000000u;
    const Case cases[] = {
        {"count 0", [&] { return KORVAL_PullAlarm(&unknown, 1, &udwZero, astAlarms) == TRUE; }, 102},
        {"negative wait", [&] { return KORVAL_PullAlarm(&unknown, -1, &udwTwo, astAlarms) == TRUE; }, 102},
        {"count negative as signed", [&] { return KORVAL_PullAlarm(&unknown, 1, &udwHuge, astAlarms) == TRUE; }, 102},
        {"then the device", [&] { return KORVAL_PullAlarm(&unknown, 0, &udwTwo, astAlarms) == TRUE; }, 101200},
    };
    runCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(OrgCaptureExports, ListWalksAnswerTheirFamiliesEndCodes)
{
    AlarmSnapShotURL stPic = {};
    snprintf(stPic.szURL, sizeof(stPic.szURL), "HTTP://127.0.0.1:80/pic/1.jpg");
    stPic.udwSize = 1234;
    void *pPics = registerList<CAlarmPicQryList>({stPic});
    AlarmSnapShotURL stOut = {};
    ASSERT_TRUE(KORVAL_FindNextAlarmSnapShotURL(pPics, &stOut));
    EXPECT_STREQ(stOut.szURL, stPic.szURL);
    EXPECT_EQ(stOut.udwSize, 1234u);
    EXPECT_FALSE(KORVAL_FindNextAlarmSnapShotURL(pPics, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);

    OrgInfo stOrg = {};
    stOrg.udwID = 9;
    void *pOrgs = registerList<COrgQryList>({stOrg});
    OrgInfo stOrgOut = {};
    ASSERT_TRUE(KORVAL_FindNextOrgInfo(pOrgs, &stOrgOut));
    EXPECT_EQ(stOrgOut.udwID, 9u);
    EXPECT_FALSE(KORVAL_FindNextOrgInfoByCondition(pOrgs, &stOrgOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);

    void *pChns = registerList<COrgChnQryList>({});
    OrgChnInfo stChn = {};
    EXPECT_FALSE(KORVAL_FindNextOrgChn(pChns, &stChn));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    // A handle of another family is no list of this one.
    EXPECT_FALSE(KORVAL_FindNextOrgChn(pPics, &stChn));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_HANDLE);
    EXPECT_FALSE(KORVAL_FindNextAlarmSnapShotURL(pOrgs, &stOut));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_LIST_GONE);

    EXPECT_TRUE(KORVAL_FindCloseAlarmSnapShotURL(pPics));
    EXPECT_TRUE(KORVAL_FindCloseOrgListByCondition(pOrgs));
    EXPECT_TRUE(KORVAL_FindCloseOrgChn(pChns));
    EXPECT_FALSE(KORVAL_FindCloseOrgChn(pChns));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

}  // namespace
