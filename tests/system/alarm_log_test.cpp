// The device's alarm log against the simulated device: conditions with
// alarm-type lists, the two page forms, the operator's check.
#include <string>
#include <vector>

#include "system/logs_fixture.h"
#include "src/device/onvif/NetOnvif.h"

using namespace ns_Velkit;
using namespace logs_test;

namespace {

std::unique_ptr<SmartQueryCond> smartCond(int32_t dwNum)
{
    auto p = zeroed<SmartQueryCond>();
    p->dwLimit = 20;
    p->dwOffset = 40;
    p->dwNum = dwNum;
    for (int32_t i = 0; i < KORVAL_MAX_SMART_QUERY_COND_NUM; ++i) {
        p->astQueryCondList[i].dwQryType = 1;
        p->astQueryCondList[i].dwQryCondition = i;
        std::snprintf(p->astQueryCondList[i].szQryData, 256, "c%d", i);
    }
    return p;
}

std::string alarmLog(int dwID, const char *pszType = "MotionAlarmOn")
{
    return R"({"AlarmID":)" + std::to_string(dwID) + R"(,"AlarmType":")" + pszType +
           R"(","AlarmSubType":"Nonsense","AlarmLevel":-2,"ChlID":4,"AlarmSrc":"cam","AlarmTime":17000000000999,)"
           R"("AlarmChecked":1,"AlarmCheckUser":"op","AlarmCheckTime":1700000001,"AlarmCheckDesc":"seen",)"
           R"("IsAlarmSnapExisted":1,"AlarmSrcBelong":3,"AlarmDetail":"detail","HasRelatedData":1})";
}

class AlarmLogs : public LogsTest {
protected:
    int conditionCount()
    {
        cJSON *pRoot = cJSON_Parse(lastBody().c_str());
        int n = cJSON_GetArraySize(cJSON_GetObjectItem(pRoot, "QueryInfos"));
        cJSON_Delete(pRoot);
        return n;
    }
};

TEST_F(AlarmLogs, AtMost48ConditionsWhateverTheCount)
{
    reply(R"({"Num":0})");
    CAlarmLogQryList list;
    uint32_t udwTotal = 0;
    EXPECT_EQ(dev().getAlarmLogList(smartCond(60).get(), &list, &udwTotal), 205u);
    EXPECT_EQ(lastBody().substr(0, 46), R"({"Limit":20,"Offset":40,"Num":60,"QueryInfos":)");
    EXPECT_EQ(conditionCount(), 48);
    EXPECT_EQ(dev().getAlarmLogList(smartCond(0).get(), &list, &udwTotal), 205u);
    EXPECT_EQ(lastBody(), R"({"Limit":20,"Offset":40,"Num":0,"QueryInfos":[]})");
    EXPECT_EQ(dev().getAlarmLogList(smartCond(-1).get(), &list, &udwTotal), 205u);
    EXPECT_EQ(conditionCount(), 0);
}

TEST_F(AlarmLogs, TypeListsTravelAsNames)
{
    reply(R"({"Num":0})");
    auto p = smartCond(2);
    std::string strTypes;
    std::string strSubTypes;
    ASSERT_EQ(COvraManager::getAlarmDescribes("1,2", strTypes), 0u);
    ASSERT_EQ(COvraManager::getAlarmSubDescribes("1", strSubTypes), 0u);
    p->astQueryCondList[0] = {8, 0, "1,2"};
    p->astQueryCondList[1] = {16, 1, "1"};
    CAlarmLogQryList list;
    uint32_t udwTotal = 0;
    (void)dev().getAlarmLogList(p.get(), &list, &udwTotal);
    EXPECT_EQ(sent(), R"(POST /OVRA/V1.0/System/AlarmLogs {"Limit":20,"Offset":40,"Num":2,"QueryInfos":[)"
                      R"({"QryType":8,"QryCondition":0,"QryData":")" + strTypes +
                          R"("},{"QryType":16,"QryCondition":1,"QryData":")" + strSubTypes + R"("}]})");

    // An empty type list stops the query before anything is sent.
    p->astQueryCondList[1] = {8, 0, ""};
    EXPECT_EQ(dev().getAlarmLogList(p.get(), &list, &udwTotal), 101u);
    auto v30 = zeroed<AlarmLogFindCondV30>();
    v30->udwNum = 1;
    v30->astQueryCondList[0] = {16, 0, ""};
    EXPECT_EQ(dev().getAlarmLogList_V30(v30.get(), &list), 101u);
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(list.empty());
}

TEST_F(AlarmLogs, EveryEntryOfThePageAndItsFields)
{
    reply(R"({"Num":2,"Total":9,"AlarmLogs":[)" + alarmLog(1) + "," + alarmLog(2, "Nonsense") + "," + alarmLog(3) +
          "," + alarmLog(4) + "," + alarmLog(5) + "]}");
    CAlarmLogQryList list;
    uint32_t udwTotal = 0;
    ASSERT_EQ(dev().getAlarmLogList(smartCond(0).get(), &list, &udwTotal), 0u);
    EXPECT_EQ(udwTotal, 9u);
    ASSERT_EQ(list.size(), 5u);  // not cut to "Num"
    const AlarmLogInfo &st = list.front();
    EXPECT_EQ(st.dwAlarmID, 1);
    EXPECT_EQ(st.udwAlarmType, COvraManager::getAlarmTypeByName("MotionAlarmOn"));
    EXPECT_EQ(st.udwAlarmSubType, 65535u);
    EXPECT_EQ(st.dwAlarmLevel, -2);
    EXPECT_EQ(st.dwChlID, 4);
    EXPECT_STREQ(st.szAlarmSrc, "cam");
    EXPECT_EQ(st.ddwAlarmTime, 17000000000999);
    EXPECT_EQ(st.udwAlarmChecked, 1u);
    EXPECT_STREQ(st.szAlarmCheckUser, "op");
    EXPECT_EQ(st.ddwAlarmCheckTime, 1700000001);
    EXPECT_STREQ(st.szAlarmCheckDesc, "seen");
    EXPECT_EQ(st.udwIsAlarmSnapExisted, 1u);
    EXPECT_EQ(st.dwAlarmSrcBelong, 3);
    EXPECT_STREQ(st.szAlarmDetail, "detail");
    EXPECT_EQ(st.dwHasRelatedData, 1);
    EXPECT_EQ(std::next(list.m_lstRecord.begin())->udwAlarmType, 65535u);  // kept with an unknown type

    CAlarmLogQryList listV30;
    auto v30 = zeroed<AlarmLogFindCondV30>();
    v30->udwLimit = 5;
    v30->udwSinceID = 77;
    v30->udwDirection = 1;
    ASSERT_EQ(dev().getAlarmLogList_V30(v30.get(), &listV30), 0u);
    EXPECT_EQ(lastBody(), R"({"Limit":5,"SinceID":77,"Num":0,"Direction":1,"QueryInfos":[]})");
    ASSERT_EQ(listV30.size(), 2u);  // cut to "Num"
    EXPECT_EQ(listV30.front().udwIsAlarmSnapExisted, 0u);
    EXPECT_EQ(listV30.front().dwHasRelatedData, 0);
}

TEST_F(AlarmLogs, EmptyPages)
{
    struct Case {
        std::string data;
        uint32_t result;
        size_t udwV30Records;  // the V30 form looks at neither the total nor an empty list
    } const cases[] = {
        {R"({"Num":0,"Total":3,"AlarmLogs":[{}]})", 205, 0},
        {R"({"Num":1,"Total":0,"AlarmLogs":[{}]})", 205, 1},
        {R"({"Num":1,"Total":3})", 204, 0},
        {R"({"Num":1,"Total":3,"AlarmLogs":[]})", 205, 0},
    };
    for (const Case &c : cases) {
        reply(c.data);
        CAlarmLogQryList list;
        uint32_t udwTotal = 0;
        EXPECT_EQ(dev().getAlarmLogList(smartCond(0).get(), &list, &udwTotal), c.result) << c.data;
        EXPECT_TRUE(list.empty()) << c.data;
        auto v30 = zeroed<AlarmLogFindCondV30>();
        EXPECT_EQ(dev().getAlarmLogList_V30(v30.get(), &list), 0u) << c.data;
        EXPECT_EQ(list.size(), c.udwV30Records) << c.data;
    }
}

TEST_F(AlarmLogs, CheckSendsOnlyEntriesWithIDs)
{
    reply("{}");
    uint32_t audwA[2] = {11, 12};
    uint32_t audwC[1] = {31};
    AlarmCheckedEntry astEntries[3] = {};
    astEntries[0] = {2, audwA, "first"};
    astEntries[1] = {0, nullptr, "skipped"};
    astEntries[2] = {1, audwC, ""};
    std::memset(astEntries[2].szAlarmCheckDesc, 'd', sizeof(astEntries[2].szAlarmCheckDesc));  // no terminator
    AlarmCheckedList st{3, astEntries};
    EXPECT_EQ(dev().checkAlarmLog(&st), 0u);
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/Alarm/Chk/AlarmLogs {"ChkAlarmLogs":[{"AlarmID":[11,12],"AlarmCheckDesc":"first"},)"
                      R"({"AlarmID":[31],"AlarmCheckDesc":")" + std::string(643, 'd') + R"("}]})");
    AlarmCheckedList stMissing{1, nullptr};
    EXPECT_EQ(dev().checkAlarmLog(&stMissing), 102u);
    EXPECT_EQ(sent(), "");
}

TEST_F(AlarmLogs, OnvifSessionReachesOnlyTheV30Form)
{
    CNetOnvif onvif;
    CAlarmLogQryList list;
    uint32_t udwTotal = 0;
    EXPECT_EQ(onvif.getAlarmLogList(smartCond(0).get(), &list, &udwTotal), 203u);
    AlarmCheckedList st{0, nullptr};
    EXPECT_EQ(onvif.checkAlarmLog(&st), 203u);
}

}  // namespace
