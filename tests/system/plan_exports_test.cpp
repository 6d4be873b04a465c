// The time-template and record-plan exports against the simulated device:
// the export frame around each request, the batch checks that refuse a
// result list too small before anything is sent, per-item results, and the
// fields the two list walks hand over.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "system/storage_test_util.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"

using namespace ns_Velkit;
using namespace storage_test;

namespace {

uint32_t lastError()
{
    return s_pSingleObj->getLastError();
}

class PlanExports : public korval_test::ExportedDeviceTest {
protected:
    void SetUp() override
    {
        korval_test::logInto(m_logDir);
        ExportedDeviceTest::SetUp();
    }
    void TearDown() override
    {
        ExportedDeviceTest::TearDown();
        LOG_ResetForTesting();
    }
    std::string logText() { return korval_test::readFile(LOG_CurrentPathForTesting()); }

private:
    korval_test::TempDir m_logDir;
};

// One batch export: its request and result lists, what it sends, its
// result and the log line a refusal writes.
struct Batch {
    const char *name;
    std::function<BOOL(void *lpUserID, uint32_t udwItems, uint32_t udwRoom, PlanResultInfo *pResults)> call;
    uint32_t items;
    uint32_t room;
    bool resultArray;
    const char *request;  // "" when nothing may reach the device
    uint32_t lastError;   // 0: success
    const char *logged;   // a line the refusal logs, or ""
};

void PrintTo(const Batch &b, std::ostream *os)
{
    *os << b.name;
}

uint32_t g_audwIDs[4] = {11, 12, 13, 14};
PlanResultList g_stResults;

PlanResultList *results(uint32_t udwRoom, PlanResultInfo *pResults)
{
    g_stResults = PlanResultList{udwRoom, 7, pResults};
    return &g_stResults;
}

BOOL deleteTemplates(void *u, uint32_t n, uint32_t room, PlanResultInfo *p)
{
    TemplateIDList st{n, g_audwIDs};
    return KORVAL_BatchDeleteTimeTemplate(u, &st, results(room, p));
}

BOOL deleteNoTemplateIDs(void *u, uint32_t n, uint32_t room, PlanResultInfo *p)
{
    TemplateIDList st{n, nullptr};
    return KORVAL_BatchDeleteTimeTemplate(u, &st, results(room, p));
}

BOOL deletePlans(void *u, uint32_t n, uint32_t room, PlanResultInfo *p)
{
    PlanIDList st{n, g_audwIDs};
    return KORVAL_DeletePlan(u, &st, results(room, p));
}

BOOL switchPlans(void *u, uint32_t n, uint32_t room, PlanResultInfo *p)
{
    PlanIDList st{n, g_audwIDs};
    return KORVAL_SetPlanStatus(u, &st, 1, results(room, p));
}

BOOL addPlans(void *u, uint32_t n, uint32_t room, PlanResultInfo *p)
{
    static RecordScheduleInfo astPlans[2];
    std::memset(astPlans, 0, sizeof(astPlans));
    RecordPlanList st{n, n != 0 ? astPlans : nullptr};
    return KORVAL_AddRecordPlan(u, &st, results(room, p));
}

const char kTemplates[] = "/OVRA/V1.0/System/TimeTemplates";
const char kPlans[] = "/OVRA/V1.0/Channels/Storage/Schedule/Record";

const Batch kBatches[] = {
    {"TemplatesDeleted", deleteTemplates, 3, 3, true,
     R"(DELETE /OVRA/V1.0/System/TimeTemplates {"Num":3,"IDList":[11,12,13]})", 0, ""},
    {"TemplatesRoomTooSmall", deleteTemplates, 3, 2, true, "", 130,
     "Need More Memory. pstDeleteResults->udwNum[2] < pstTemplateIDList->udwNum[3]"},
    {"TemplatesWithoutResultArray", deleteTemplates, 2, 2, false, "", 101,
     "pstTemplateIDList->pudwIDs[0x"},
    {"TemplatesCountedWithoutIDs", deleteNoTemplateIDs, 2, 2, true, "", 101, "pstTemplateIDList->pudwIDs[(nil)]"},
    {"TemplatesNoneToDelete", deleteTemplates, 0, 0, false, R"(DELETE /OVRA/V1.0/System/TimeTemplates {"Num":0})", 0,
     ""},
    {"PlansDeleted", deletePlans, 2, 4, true,
     R"(DELETE /OVRA/V1.0/Channels/Storage/Schedule/Record {"Num":2,"IDList":[11,12]})", 0, ""},
    {"PlansDeleteRoomTooSmall", deletePlans, 3, 2, true, "", 130,
     "Fail, pstDeleteResults->udwNum[2], less than pstPlanIDList->udwNum[3]"},
    {"PlansDeleteWithoutResultArray", deletePlans, 1, 1, false, "", 101,
     "Fail, pstDeleteResults->pstBatchList is NULL"},
    {"PlansSwitched", switchPlans, 2, 2, true,
     R"(PUT /OVRA/V1.0/Channels/Storage/Schedule/Record/Status {"Num":2,"Enabled":1,"IDList":[11,12]})", 0, ""},
    {"PlansSwitchRoomTooSmall", switchPlans, 2, 1, true, "", 130,
     "Fail, pstModifyResults->udwNum[1], less than pstPlanIDList->udwNum[2]"},
    {"PlansSwitchWithoutResultArray", switchPlans, 2, 2, false, "", 101,
     "Fail, pstModifyResults->pstBatchList is NULL"},
    {"PlansAddRoomTooSmall", addPlans, 2, 1, true, "", 130,
     "Fail, pstAddResults->udwNum[1], less than pstRecordPlanList->udwNum[2]"},
    {"PlansAddWithoutResultArray", addPlans, 1, 1, false, "", 101, "Fail, pstAddResults->pstBatchList is NULL"},
    // Nothing to add: no checks, and the device is asked.
    {"PlansAddNothing", addPlans, 0, 0, false, R"(POST /OVRA/V1.0/Channels/Storage/Schedule/Record {"Num":0})", 0,
     ""},
};

class PlanBatch : public PlanExports, public ::testing::WithParamInterface<Batch> {};

}  // namespace

TEST_P(PlanBatch, ChecksThenRequest)
{
    const Batch &b = GetParam();
    reply(R"({"Num":2,"Result":[{"ID":11,"ResultCode":0},{"ID":12,"ResultCode":60001}]})");
    s_pSingleObj->setLastError(77);
    PlanResultInfo astResults[4];
    std::memset(astResults, kMark, sizeof(astResults));
    EXPECT_EQ(b.call(lpUserID, b.items, b.room, b.resultArray ? astResults : nullptr), b.lastError == 0 ? TRUE : FALSE);
    EXPECT_EQ(sent(), b.request);
    EXPECT_EQ(lastError(), b.lastError == 0 ? 77u : b.lastError);
    if (b.logged[0] != '\0') {
        EXPECT_NE(logText().find(b.logged), std::string::npos) << logText();
        EXPECT_EQ(logText().find("fail, retcode"), std::string::npos) << "the refusal is logged once";
    }
    if (b.lastError != 0) {
        EXPECT_EQ(astResults[0].udwID, kMarkWord);
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, PlanBatch, ::testing::ValuesIn(kBatches),
                         [](const ::testing::TestParamInfo<Batch> &info) { return std::string(info.param.name); });

TEST_F(PlanExports, PerItemResultsOfADeletion)
{
    reply(R"({"Num":2,"Status":0,"Result":[{"ID":11,"ResultCode":0},{"ID":12,"ResultCode":60001}]})");
    PlanResultInfo astResults[3];
    std::memset(astResults, kMark, sizeof(astResults));
    ASSERT_TRUE(deletePlans(lpUserID, 2, 3, astResults));
    EXPECT_EQ(g_stResults.udwNum, 2u);
    EXPECT_EQ(astResults[0].udwID, 11u);
    EXPECT_EQ(astResults[0].udwResultCode, 0u);
    EXPECT_EQ(astResults[1].udwID, 12u);
    EXPECT_EQ(astResults[1].udwResultCode, 60001u) << "a failed item does not fail the batch";
    EXPECT_EQ(astResults[2].udwID, kMarkWord);

    reply(R"({"Num":2,"Result":[{"ID":11,"ResultCode":0},{"ID":12,"ResultCode":5}]})");
    std::memset(astResults, kMark, sizeof(astResults));
    ASSERT_TRUE(deleteTemplates(lpUserID, 2, 2, astResults));
    EXPECT_EQ(g_stResults.udwNum, 2u);
    EXPECT_EQ(astResults[1].udwResultCode, 5u);
}

TEST_F(PlanExports, TemplatesAndStreamType)
{
    reply(R"({"ID":31})");
    auto pTemplate = zeroed<TimeTemplate>();
    std::strcpy(pTemplate->szName, "shifts");
    UINT32 udwID = 0;
    ASSERT_TRUE(KORVAL_AddTimeTemplate(lpUserID, pTemplate.get(), &udwID));
    EXPECT_EQ(udwID, 31u);
    EXPECT_FALSE(KORVAL_AddTimeTemplate(lpUserID, pTemplate.get(), nullptr));
    EXPECT_EQ(lastError(), KORVAL_E_INVALID_PARAM);

    reply("{}", 60005);
    pTemplate->udwID = 7;
    EXPECT_FALSE(KORVAL_GetTimeTemplate(lpUserID, pTemplate.get()));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/TimeTemplates/7");
    EXPECT_EQ(lastError(), 60005u);
    EXPECT_NE(logText().find("Get Time Template[ID:7] fail, retcode : 60005, userID : "), std::string::npos);
    EXPECT_FALSE(KORVAL_ModifyTimeTemplate(lpUserID, pTemplate.get()));
    EXPECT_EQ(lastError(), 60005u);

    reply(R"({"StreamType":2})");
    UINT32 udwType = 0;
    ASSERT_TRUE(KORVAL_GetRecordStreamType(lpUserID, 3, &udwType));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/3/Storage/Record/StreamInfo");
    EXPECT_EQ(udwType, 2u);
    ASSERT_TRUE(KORVAL_SetRecordStreamType(lpUserID, 3, 1));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/Channels/3/Storage/Record/StreamInfo {"StreamType":1})");
    EXPECT_FALSE(KORVAL_SetRecordStreamType(reinterpret_cast<void *>(16), 3, 1));
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TEST_F(PlanExports, TemplateWalkHandsOverItsThreeFields)
{
    const std::string strLong(300, 'n');
    reply(R"({"Num":2,"List":[{"ID":4,"Name":")" + strLong +
          R"(","LastChange":99},{"ID":5,"Name":"short","LastChange":1}]})");
    void *lpFind = KORVAL_FindTimeTemplateByTypeList(lpUserID, 65535);
    ASSERT_NE(lpFind, nullptr) << lastError();
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/TimeTemplates/BasicInfo");
    auto p = marked<TimeTemplateBaseInfo>();
    ASSERT_TRUE(KORVAL_FindNextTimeTemplateByTypeInfo(lpFind, p.get()));
    EXPECT_EQ(p->udwID, 4u);
    EXPECT_EQ(std::string(p->szName), strLong.substr(0, 255)) << "cut and terminated in its field";
    EXPECT_EQ(p->udwLastChange, 99u);
    EXPECT_EQ(p->byRes[0], kMark);
    EXPECT_EQ(p->byRes[255], kMark);
    ASSERT_TRUE(KORVAL_FindNextTimeTemplateByTypeInfo(lpFind, p.get()));
    EXPECT_STREQ(p->szName, "short");
    EXPECT_EQ(p->szName[254], '\0') << "zero-padded";
    EXPECT_FALSE(KORVAL_FindNextTimeTemplateByTypeInfo(lpFind, p.get()));
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseTimeTemplateByTypeList(lpFind));
    EXPECT_FALSE(KORVAL_FindCloseTimeTemplateByTypeList(lpFind));
    EXPECT_EQ(lastError(), KORVAL_E_DEVICE_NOT_FOUND);

    reply(R"({"Num":0,"List":[]})");
    EXPECT_EQ(KORVAL_FindTimeTemplateByTypeList(lpUserID, 2), nullptr);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/TimeTemplates/BasicInfo?Type=2");
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
}

TEST_F(PlanExports, ScheduleWalkLeavesTheRequestSequence)
{
    reply(R"({"Num":1,"RecordScheduleInfoList":[{"ID":9,"Enabled":1,"IsRedundantStorage":1,"TimeTemplateID":4,)"
          R"("TimeTemplateName":"work days","RecordRule":{"PreRecordTime":10,"PostRecordTime":20},)"
          R"("WeekPlan":{"Enabled":1,"Num":1,"Days":[{"ID":2,"Num":1,"TimeSectionInfos":[{"Begin":"08:00",)"
          R"("End":"17:00","ArmingType":3}]}]}}]})");
    void *lpFind = KORVAL_FindRecordScheduleList(lpUserID);
    ASSERT_NE(lpFind, nullptr) << lastError();
    auto p = marked<RecordScheduleInfo>();
    ASSERT_TRUE(KORVAL_FindNextRecordScheduleInfo(lpFind, p.get()));
    EXPECT_EQ(p->udwID, 9u);
    EXPECT_EQ(p->dwEnabled, 1);
    EXPECT_EQ(p->udwPreRecordTime, 10u);
    EXPECT_EQ(p->udwTimeTemplateID, 4u);
    EXPECT_STREQ(p->szTimeTemplateName, "work days");
    EXPECT_EQ(p->udwDayNum, 1u);
    EXPECT_EQ(p->astDayPlan[0].udwID, 2u);
    EXPECT_STREQ(p->astDayPlan[0].astSections[0].szEnd, "17:00");
    EXPECT_EQ(p->udwReqSeq, kMarkWord);
    EXPECT_EQ(p->byRes3[0], kMark);
    EXPECT_FALSE(KORVAL_FindNextRecordScheduleInfo(lpFind, p.get()));
    EXPECT_EQ(lastError(), KORVAL_E_FIND_END);
    EXPECT_TRUE(KORVAL_FindCloseRecordScheduleList(lpFind));
}
