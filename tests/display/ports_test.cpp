// Serial ports, order numbers, monitor resources, monitor links and custom
// layouts through the exports: what the device receives (goldens as data),
// result arrays that never outrun the caller's, format names written before
// anything is sent, and the controller devsim keeps them on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/base/korval_errors.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"
#include "support/exported_device.h"
#include "zr_fixture.h"

namespace zr_test {

namespace {

using PortsTest = WallControllerTest;

const char kDisplay[] = "/OVRA/V1.0/System/Displayer/";

std::string at(const char *pszRest)
{
    return std::string(kDisplay) + pszRest;
}

ZRChlOrderNOInfo order(UINT32 udwSeq, UINT32 udwChannel, UINT32 udwOrder)
{
    ZRChlOrderNOInfo st{};
    st.udwReqSeq = udwSeq;
    st.udwChannelID = udwChannel;
    st.udwStreamType = 1;
    st.udwOrderNO = udwOrder;
    return st;
}

struct Golden {
    const char *pszName;
    std::function<BOOL(void *)> call;
    std::string strSent;
};

TEST_F(PortsTest, RequestsOfEveryExport)
{
    const std::vector<Golden> kRows = {
        {"a serial port names its ID in the path and the body, two keys in the singular",
         [](void *u) {
             ZRSerialInfo st{3, 1, 2, 0, 1, 115200, 8, 1, 2, 0, {}};
             return KORVAL_ZR_SetSerialCfg(u, &st);
         },
         "PUT " + at("Serial/3") +
             R"( {"ID":3,"Type":1,"Index":2,"SerialMode":0,"WorkMode":1,"BaudRate":115200,"DataBit":8,)"
             R"("StopBit":1,"Parity":2,"FlowCtrl":0})"},
        {"the serial list goes to the display device's own resource",
         [](void *u) {
             ZRSerialInfoList st{};
             return KORVAL_ZR_GetSerialInfoList(u, 4, &st);
         },
         "GET " + at("4/Serial")},
        {"an order number changed alone",
         [](void *u) {
             ZRChlOrderNOInfo st = order(9, 5, 2);
             return KORVAL_ZR_ModifyChlOrderNOInfo(u, &st);
         },
         "PUT " + at("ChannelOrderNO") + R"( {"ReqSeq":9,"ChannelID":5,"StreamType":1,"OrderNO":2})"},
        {"an add of no entries sends an empty list",
         [](void *u) {
             ZRChlOrderNOInfoList st{0, nullptr};
             ZRAddResultInfo stResult{};
             return KORVAL_ZR_AddChlOrderNOInfo(u, &st, &stResult);
         },
         "POST " + at("ChannelOrderNO") + R"( {"Num":0,"ChannelOrderNOList":[]})"},
        {"a delete sends the entries as an add does",
         [](void *u) {
             ZRChlOrderNOInfo ast[2] = {order(1, 5, 2), order(2, 6, 3)};
             ZRChlOrderNOInfoList st{2, ast};
             ZRIDResultList stResult{};
             return KORVAL_ZR_DelChlOrderNOInfo(u, &st, &stResult);
         },
         "DELETE " + at("ChannelOrderNO") +
             R"( {"Num":2,"ChannelOrderNOList":[{"ReqSeq":1,"ChannelID":5,"StreamType":1,"OrderNO":2},)"
             R"({"ReqSeq":2,"ChannelID":6,"StreamType":1,"OrderNO":3}]})"},
        {"a sequence resource's order number",
         [](void *u) {
             ZROrderNOInfo st{7};
             return KORVAL_ZR_ModifySeqResOrderNO(u, 12, &st);
         },
         "PUT " + at("SequenceRes/12/OrderNO") + R"( {"OrderNO":7})"},
        {"a wall's order number",
         [](void *u) {
             ZROrderNOInfo st{4};
             return KORVAL_ZR_ModifyTVWallOrderNO(u, 3, &st);
         },
         "PUT " + at("TVWalls/3/OrderNO") + R"( {"OrderNO":4})"},
        {"monitors are created with their format names",
         [](void *u) {
             ZRMonitorResInfo ast[2] = {{1, 14, "junk", {}}, {2, 13, {}, {}}};
             ZRMonitorResInfoList st{2, ast};
             ZRMonitorResultInfo stResult{};
             return KORVAL_ZR_CreateMonitorResource(u, &st, &stResult);
         },
         "POST " + at("Monitors") +
             R"( {"Num":2,"MonitorResourceInfoList":[{"VideoOutID":1,"Format":"1920x1080@60"},)"
             R"({"VideoOutID":2,"Format":"1920x1080@50"}]})"},
        {"monitors are modified with their format names",
         [](void *u) {
             ZRMonitorInfo ast[1] = {{101, 14, {}, {}}};
             ZRMonitorInfoList st{1, ast};
             UINT32 udwLast = 0;
             return KORVAL_ZR_ModifyMonitorResource(u, &st, &udwLast);
         },
         "PUT " + at("Monitors") + R"( {"Num":1,"MonitorInfoList":[{"MonitorID":101,"Format":"1920x1080@60"}]})"},
        {"monitor IDs go out as signed numbers",
         [](void *u) {
             UINT32 audw[2] = {101, 0xFFFFFFFFu};
             ZRMonitorIDList st{2, audw};
             UINT32 udwLast = 0;
             return KORVAL_ZR_DeleteMonitorResource(u, &st, &udwLast);
         },
         "DELETE " + at("Monitors") + R"( {"MonitorNum":2,"MonitorList":[101,-1]})"},
        {"a link named by the wall's code, which is percent-encoded, sends the record's own wall ID",
         [](void *u) {
             ZRMonitorLinkConfig st{};
             st.udwTVWallID = 8;
             std::snprintf(st.szTVWallCode, sizeof(st.szTVWallCode), "hall/1");
             st.udwControlType = 1;
             std::snprintf(st.szIPAddress, sizeof(st.szIPAddress), "10.0.0.5");
             st.udwPort = 4001;
             st.udwSerialID = 2;
             st.udwSerialProtocal = 3;
             return KORVAL_ZR_SetMonitorLinkConfig(u, 5, &st);
         },
         "PUT " + at("TVWalls/hall%2F1/Monitor/LinkConfig") +
             R"( {"TVWallID":8,"TVWallCode":"hall/1","ControlType":1,"AddressType":0,"IPAddress":"10.0.0.5",)"
             R"("IPv6Address":"","DomainName":"","Port":4001,"SerialID":2,"SerialProtocal":3})"},
        {"a link without a code names the wall by the argument",
         [](void *u) {
             ZRMonitorLinkConfig st{};
             st.udwTVWallID = 8;
             return KORVAL_ZR_GetMonitorLinkConfig(u, 5, &st);
         },
         "GET " + at("TVWalls/5/Monitor/LinkConfig")},
        {"custom layouts are the media area's",
         [](void *u) {
             ZRCustomLayout ast[1] = {{1, 2, 2, 4, "g"}};
             ZRCustomLayoutList st{1, ast};
             ZRIDResult astResult[1] = {};
             ZRIDResultList stResult{1, astResult};
             return KORVAL_ZR_SetCustomLayouts(u, &st, &stResult);
         },
         R"(PUT /OVRA/V1.0/Media/CustomLayouts {"Num":1,"CustomLayoutList":[{"ID":1,"Row":2,"Col":2,)"
         R"("LayoutNum":4,"GroupID":"g"}]})"},
    };
    for (const Golden &row : kRows) {
        reply(R"({"Num":1,"Result":[],"CustomLayoutList":[],"SerialInfoList":[]})");
        EXPECT_TRUE(row.call(lpUserID)) << row.pszName << " " << KORVAL_GetLastError();
        EXPECT_EQ(sent(), row.strSent) << row.pszName;
    }
}

// Every reader of a result array: the count is the array's capacity on
// entry; a reply that delivers more is 130 with the needed count, one that
// fits leaves the count at what was filled (the shorter of the reply's count
// and its array).
struct CapacityRow {
    const char *pszName;
    std::string strData;
    UINT32 udwCapacity;
    bool bOk;
    UINT32 udwCountAfter;
};

struct ResultArrays {
    ZRChlOrderNOInfo astOrders[4] = {};
    ZRChlOrderNOResult astAdded[4] = {};
    ZRIDResult astDeleted[4] = {};
    ZRMonitorResult astMonitors[4] = {};
};

class PortsCapacityTest : public WallControllerTest {
protected:
    void check(const std::vector<CapacityRow> &rows, const std::function<BOOL(UINT32 &, ResultArrays &)> &call,
               const std::function<UINT32(const ResultArrays &)> &lastFilled)
    {
        constexpr UINT32 kUntouched = 0x5EED;
        for (const CapacityRow &row : rows) {
            reply(row.strData);
            ResultArrays arrays;
            UINT32 udwCount = row.udwCapacity;
            ns_Velkit::s_pSingleObj->setLastError(kUntouched);
            EXPECT_EQ(call(udwCount, arrays), row.bOk ? TRUE : FALSE) << row.pszName;
            // A success leaves the last error as it was.
            EXPECT_EQ(KORVAL_GetLastError(), row.bOk ? kUntouched : KORVAL_E_NEED_MORE_MEMORY) << row.pszName;
            EXPECT_EQ(udwCount, row.udwCountAfter) << row.pszName;
            if (row.bOk && udwCount > 0) {
                EXPECT_NE(lastFilled(arrays), 0u) << row.pszName;  // the last entry counted was written
            }
        }
    }
};

std::string list3(const char *pszNumKey, UINT32 udwNum, const char *pszKey, const char *pszItem)
{
    std::string out = std::string("{\"") + pszNumKey + "\":" + std::to_string(udwNum) + ",\"" + pszKey + "\":[";
    for (int i = 1; i <= 3; ++i) {
        out += std::string(i == 1 ? "" : ",") + "{" + pszItem + std::to_string(i) + "}";
    }
    return out + "],\"LastChange\":9}";
}

std::vector<CapacityRow> rowsFor(const char *pszNumKey, const char *pszKey, const char *pszItem)
{
    return {
        {"three delivered, room for four", list3(pszNumKey, 3, pszKey, pszItem), 4, true, 3},
        {"the count names five, the array three", list3(pszNumKey, 5, pszKey, pszItem), 4, true, 3},
        {"the count names two of three", list3(pszNumKey, 2, pszKey, pszItem), 4, true, 2},
        {"three delivered, room for two", list3(pszNumKey, 3, pszKey, pszItem), 2, false, 3},
    };
}

TEST_F(PortsCapacityTest, OrderNumberList)
{
    check(
        rowsFor("Num", "ChannelOrderNOList", "\"ChannelID\":"),
        [&](UINT32 &udwCount, ResultArrays &a) {
            ZRChlOrderNOInfoList st{udwCount, a.astOrders};
            const BOOL bRet = KORVAL_ZR_GetChlOrderNOInfo(lpUserID, &st);
            udwCount = st.udwNum;
            return bRet;
        },
        [](const ResultArrays &a) {
            UINT32 n = 0;
            for (const ZRChlOrderNOInfo &st : a.astOrders) {
                n = st.udwChannelID != 0 ? st.udwChannelID : n;
            }
            return n;
        });
}

TEST_F(PortsCapacityTest, AddResults)
{
    ZRChlOrderNOInfo astIn[1] = {order(1, 5, 2)};
    check(
        rowsFor("Num", "Result", "\"ResultCode\":0,\"ID\":"),
        [&](UINT32 &udwCount, ResultArrays &a) {
            ZRChlOrderNOInfoList st{1, astIn};
            ZRAddResultInfo stResult{0, udwCount, a.astAdded};
            const BOOL bRet = KORVAL_ZR_AddChlOrderNOInfo(lpUserID, &st, &stResult);
            udwCount = stResult.udwNum;
            return bRet;
        },
        [](const ResultArrays &a) { return a.astAdded[0].udwID; });
}

TEST_F(PortsCapacityTest, DeleteResults)
{
    ZRChlOrderNOInfo astIn[1] = {order(1, 5, 2)};
    check(
        rowsFor("Num", "Result", "\"ResultCode\":\"60\",\"ID\":"),
        [&](UINT32 &udwCount, ResultArrays &a) {
            ZRChlOrderNOInfoList st{1, astIn};
            ZRIDResultList stResult{static_cast<INT32>(udwCount), a.astDeleted};
            const BOOL bRet = KORVAL_ZR_DelChlOrderNOInfo(lpUserID, &st, &stResult);
            udwCount = static_cast<UINT32>(stResult.dwNum);
            EXPECT_TRUE(bRet == FALSE || a.astDeleted[0].dwResultCode == 60);  // a decimal text reads too
            return bRet;
        },
        [](const ResultArrays &a) { return a.astDeleted[0].udwID; });
}

TEST_F(PortsCapacityTest, CreatedMonitors)
{
    ZRMonitorResInfo astIn[1] = {{1, 14, {}, {}}};
    check(
        rowsFor("MonitorNum", "MonitorResultInfoList", "\"VideoOutID\":1,\"MonitorID\":"),
        [&](UINT32 &udwCount, ResultArrays &a) {
            ZRMonitorResInfoList st{1, astIn};
            ZRMonitorResultInfo stResult{udwCount, a.astMonitors, 0};
            const BOOL bRet = KORVAL_ZR_CreateMonitorResource(lpUserID, &st, &stResult);
            udwCount = stResult.udwMonitorNum;
            EXPECT_EQ(stResult.udwLastChange, 9u);  // the monitors exist either way
            return bRet;
        },
        [](const ResultArrays &a) { return a.astMonitors[0].udwMonitorID; });
}

TEST_F(PortsTest, RepliesWithoutTheirLists)
{
    ZRChlOrderNOInfo astIn[1] = {order(1, 5, 2)};
    ZRChlOrderNOInfoList stIn{1, astIn};

    // Order numbers listed but no array to take them: 105.
    reply(R"({"Num":1,"ChannelOrderNOList":[{"ChannelID":5}]})");
    ZRChlOrderNOInfoList stNull{4, nullptr};
    EXPECT_FALSE(KORVAL_ZR_GetChlOrderNOInfo(lpUserID, &stNull));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NO_MEMORY);

    // A count without a list claims nothing.
    reply(R"({"Num":3})");
    ZRChlOrderNOInfo astOut[4] = {};
    ZRChlOrderNOInfoList stOut{4, astOut};
    EXPECT_TRUE(KORVAL_ZR_GetChlOrderNOInfo(lpUserID, &stOut));
    EXPECT_EQ(stOut.udwNum, 0u);

    // An add without "Result": 102, Status and Num kept.
    reply(R"({"Status":2,"Num":1})");
    ZRChlOrderNOResult astAdded[1] = {};
    ZRAddResultInfo stAdded{0, 1, astAdded};
    EXPECT_FALSE(KORVAL_ZR_AddChlOrderNOInfo(lpUserID, &stIn, &stAdded));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(stAdded.udwStatus, 2u);
    EXPECT_EQ(stAdded.udwNum, 1u);

    // A delete without "Result": done, nothing reported.
    reply(R"({"Num":1})");
    ZRIDResult astDeleted[1] = {};
    ZRIDResultList stDeleted{1, astDeleted};
    EXPECT_TRUE(KORVAL_ZR_DelChlOrderNOInfo(lpUserID, &stIn, &stDeleted));
    EXPECT_EQ(stDeleted.dwNum, 0);

    // A create without its list: the counter, no results.
    reply(R"({"MonitorNum":1,"LastChange":12})");
    ZRMonitorResInfo astRes[1] = {{1, 14, {}, {}}};
    ZRMonitorResInfoList stRes{1, astRes};
    ZRMonitorResult astMon[1] = {};
    ZRMonitorResultInfo stMon{1, astMon, 0};
    EXPECT_TRUE(KORVAL_ZR_CreateMonitorResource(lpUserID, &stRes, &stMon));
    EXPECT_EQ(stMon.udwMonitorNum, 0u);
    EXPECT_EQ(stMon.udwLastChange, 12u);
}

std::string serialReply(int iNum, int iItems)
{
    std::string out = iNum < 0 ? "{" : "{\"Num\":" + std::to_string(iNum) + ",";
    out += "\"SerialInfoList\":[";
    for (int i = 0; i < iItems; ++i) {
        out += std::string(i == 0 ? "" : ",") + "{\"ID\":" + std::to_string(i + 1) + ",\"DataBits\":8,\"StopBits\":1}";
    }
    return out + "]}";
}

TEST_F(PortsTest, SerialListRows)
{
    struct Row {
        const char *pszName;
        std::string strData;
        UINT32 udwCallerNum;
        UINT32 udwError;  // 0: success
        UINT32 udwNum;
    };
    const std::vector<Row> kRows = {
        {"twenty ports give the record's sixteen", serialReply(20, 20), 0, 0, 16},
        {"the count cut to the list", serialReply(5, 2), 0, 0, 2},
        {"a count of zero ends the list whatever follows", serialReply(0, 3), 7, 205, 0},
        {"no count leaves the caller's, cut to the list", serialReply(-1, 3), 2, 0, 2},
        {"no list", R"({"Num":2})", 0, 204, 2},
    };
    for (const Row &row : kRows) {
        reply(row.strData);
        ZRSerialInfoList st{};
        st.udwNum = row.udwCallerNum;
        EXPECT_EQ(KORVAL_ZR_GetSerialInfoList(lpUserID, 1, &st), row.udwError == 0 ? TRUE : FALSE) << row.pszName;
        if (row.udwError != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), row.udwError) << row.pszName;
        } else {
            EXPECT_EQ(st.astSerialInfo[st.udwNum - 1].udwID, st.udwNum) << row.pszName;
            EXPECT_EQ(st.astSerialInfo[0].udwDataBits, 8u) << row.pszName;
        }
        EXPECT_EQ(st.udwNum, row.udwNum) << row.pszName;
    }
}

// A format code outside the table stops the change before anything is sent;
// the names of the entries before it stay written.
TEST_F(PortsTest, FormatCheckRows)
{
    struct Row {
        const char *pszName;
        std::function<BOOL(void *, char (*)[32])> call;
    };
    const std::vector<Row> kRows = {
        {"create",
         [](void *u, char (*names)[32]) {
             ZRMonitorResInfo ast[3] = {{1, 14, {}, {}}, {2, 13, {}, {}}, {3, 254, {}, {}}};
             ZRMonitorResInfoList st{3, ast};
             ZRMonitorResultInfo stResult{};
             const BOOL bRet = KORVAL_ZR_CreateMonitorResource(u, &st, &stResult);
             for (int i = 0; i < 3; ++i) {
                 std::memcpy(names[i], ast[i].szFormat, 32);
             }
             return bRet;
         }},
        {"modify",
         [](void *u, char (*names)[32]) {
             ZRMonitorInfo ast[3] = {{101, 14, {}, {}}, {102, 13, {}, {}}, {103, 254, {}, {}}};
             ZRMonitorInfoList st{3, ast};
             UINT32 udwLast = 0;
             const BOOL bRet = KORVAL_ZR_ModifyMonitorResource(u, &st, &udwLast);
             for (int i = 0; i < 3; ++i) {
                 std::memcpy(names[i], ast[i].szFormat, 32);
             }
             return bRet;
         }},
    };
    // Both session kinds write the names before their hub sends anything.
    ns_Velkit::CNetOnvif *pOnvif = KV_NEW(ns_Velkit::CNetOnvif);
    ASSERT_NE(pOnvif, nullptr);
    ns_Velkit::s_pSingleObj->addDevice(pOnvif);
    for (void *pSession : {lpUserID, static_cast<void *>(pOnvif)}) {
        for (const Row &row : kRows) {
            reply("{}");
            char names[3][32] = {};
            EXPECT_FALSE(row.call(pSession, names)) << row.pszName;
            EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << row.pszName;
            EXPECT_STREQ(names[0], "1920x1080@60") << row.pszName;
            EXPECT_STREQ(names[1], "1920x1080@50") << row.pszName;
            EXPECT_STREQ(names[2], "") << row.pszName;
            EXPECT_EQ(sent(), "") << row.pszName;
        }
    }
    ns_Velkit::s_pSingleObj->releaseRef(ns_Velkit::s_pSingleObj->eraseDevice(pOnvif));
    // A count without its entries is refused the same way.
    ZRMonitorResInfoList stNull{2, nullptr};
    ZRMonitorResultInfo stResult{};
    EXPECT_FALSE(KORVAL_ZR_CreateMonitorResource(lpUserID, &stNull, &stResult));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "");
}

// The controller devsim keeps: what was written reads back.
TEST_F(PortsTest, KeptByTheController)
{
    keepWalls();
    ZRSerialInfo stPort{2, 1, 1, 0, 1, 57600, 7, 2, 1, 1, {}};
    ASSERT_TRUE(KORVAL_ZR_SetSerialCfg(lpUserID, &stPort));
    ZRSerialInfoList stPorts{};
    ASSERT_TRUE(KORVAL_ZR_GetSerialInfoList(lpUserID, 0, &stPorts));
    ASSERT_EQ(stPorts.udwNum, 2u);
    EXPECT_EQ(stPorts.astSerialInfo[1].udwBaudRate, 57600u);
    EXPECT_EQ(stPorts.astSerialInfo[1].udwDataBits, 7u);
    EXPECT_EQ(stPorts.astSerialInfo[1].udwStopBits, 2u);

    ZRChlOrderNOInfo astIn[2] = {order(1, 5, 2), order(2, 6, 3)};
    ZRChlOrderNOInfoList stIn{2, astIn};
    ZRChlOrderNOResult astAdded[2] = {};
    ZRAddResultInfo stAdded{0, 2, astAdded};
    ASSERT_TRUE(KORVAL_ZR_AddChlOrderNOInfo(lpUserID, &stIn, &stAdded));
    EXPECT_EQ(stAdded.udwNum, 2u);
    EXPECT_EQ(astAdded[1].udwReqSeq, 2u);
    ZRChlOrderNOInfo stChanged = order(3, 6, 9);
    ASSERT_TRUE(KORVAL_ZR_ModifyChlOrderNOInfo(lpUserID, &stChanged));
    ZRChlOrderNOInfoList stOne{1, astIn};
    ZRIDResult astDeleted[1] = {};
    ZRIDResultList stDeleted{1, astDeleted};
    ASSERT_TRUE(KORVAL_ZR_DelChlOrderNOInfo(lpUserID, &stOne, &stDeleted));
    EXPECT_EQ(astDeleted[0].dwResultCode, 0);
    ZRChlOrderNOInfo astOut[2] = {};
    ZRChlOrderNOInfoList stOut{2, astOut};
    ASSERT_TRUE(KORVAL_ZR_GetChlOrderNOInfo(lpUserID, &stOut));
    ASSERT_EQ(stOut.udwNum, 1u);
    EXPECT_EQ(astOut[0].udwChannelID, 6u);
    EXPECT_EQ(astOut[0].udwOrderNO, 9u);
    ZROrderNOInfo stOrder{5};
    ASSERT_TRUE(KORVAL_ZR_ModifyTVWallOrderNO(lpUserID, 1, &stOrder));
    ASSERT_TRUE(KORVAL_ZR_ModifySeqResOrderNO(lpUserID, 12, &stOrder));
    EXPECT_EQ(device->readWallPorts([](const devsim::OvraWallPorts &p) {
        return std::to_string(p.orderNumber("TVWalls", 1)) + " " + std::to_string(p.orderNumber("SequenceRes", 12));
    }),
              "5 5");

    ZRMonitorResInfo astRes[2] = {{1, 14, {}, {}}, {2, 14, {}, {}}};
    ZRMonitorResInfoList stRes{2, astRes};
    ZRMonitorResult astMon[2] = {};
    ZRMonitorResultInfo stMon{2, astMon, 0};
    ASSERT_TRUE(KORVAL_ZR_CreateMonitorResource(lpUserID, &stRes, &stMon));
    ASSERT_EQ(stMon.udwMonitorNum, 2u);
    EXPECT_EQ(stMon.udwLastChange, device->wallLastChange());
    ZRMonitorInfo astMod[1] = {{astMon[1].udwMonitorID, 13, {}, {}}};
    ZRMonitorInfoList stMod{1, astMod};
    UINT32 udwLast = 0;
    ASSERT_TRUE(KORVAL_ZR_ModifyMonitorResource(lpUserID, &stMod, &udwLast));
    const UINT32 udwModified = astMon[1].udwMonitorID;
    EXPECT_EQ(device->readWallPorts([udwModified](const devsim::OvraWallPorts &p) {
        return p.monitorFormat(udwModified);
    }),
              "1920x1080@50");
    UINT32 audwIDs[1] = {astMon[0].udwMonitorID};
    ZRMonitorIDList stIDs{1, audwIDs};
    ASSERT_TRUE(KORVAL_ZR_DeleteMonitorResource(lpUserID, &stIDs, &udwLast));
    EXPECT_EQ(udwLast, device->wallLastChange());
    EXPECT_EQ(device->readWallPorts(
                  [](const devsim::OvraWallPorts &p) { return std::to_string(p.monitorCount()); }),
              "1");

    ZRMonitorLinkConfig stLink{};
    stLink.udwTVWallID = 1;
    std::snprintf(stLink.szTVWallCode, sizeof(stLink.szTVWallCode), "lobby");
    stLink.udwControlType = 2;
    std::snprintf(stLink.szDomainName, sizeof(stLink.szDomainName), "monitors.example");
    stLink.udwPort = 5000;
    ASSERT_TRUE(KORVAL_ZR_SetMonitorLinkConfig(lpUserID, 1, &stLink));
    ZRMonitorLinkConfig stRead{};
    std::snprintf(stRead.szTVWallCode, sizeof(stRead.szTVWallCode), "lobby");
    ASSERT_TRUE(KORVAL_ZR_GetMonitorLinkConfig(lpUserID, 99, &stRead));
    EXPECT_EQ(stRead.udwControlType, 2u);
    EXPECT_STREQ(stRead.szDomainName, "monitors.example");
    EXPECT_EQ(stRead.udwPort, 5000u);
    ZRMonitorLinkConfig stOther{};
    EXPECT_FALSE(KORVAL_ZR_GetMonitorLinkConfig(lpUserID, 1, &stOther));  // by ID: another resource, none kept
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraWallPorts::kNoSuchEntry));
}

// Failure lines give a value for every placeholder; the serial configuration
// query is not an Ovra request.
class PortsLogTest : public korval_test::LoggedExportTest {};

TEST_F(PortsLogTest, FailureLinesAndWhatAnOvraSessionLacks)
{
    reply("{}", 60019);
    ZRMonitorLinkConfig stLink{};
    newLog();
    EXPECT_FALSE(KORVAL_ZR_GetMonitorLinkConfig(lpUserID, 5, &stLink));
    EXPECT_NE(newLog().find(", device ID : 5"), std::string::npos);
    ZRMonitorResInfo astRes[1] = {{7, 14, {}, {}}};
    ZRMonitorResInfoList stRes{1, astRes};
    ZRMonitorResultInfo stMon{};
    EXPECT_FALSE(KORVAL_ZR_CreateMonitorResource(lpUserID, &stRes, &stMon));
    const std::string strLog = newLog();
    EXPECT_NE(strLog.find("fail, retcode : 60019, userID : "), std::string::npos) << strLog;
    EXPECT_NE(strLog.find(", device ID : 7"), std::string::npos) << strLog;

    ZRSerialCfgInfo stCfg{1, 9};
    EXPECT_FALSE(KORVAL_ZR_GetSerialCfgInfo(lpUserID, &stCfg));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_EQ(stCfg.udwSerialType, 9u);
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/System/Displayer/TVWalls/5/Monitor/LinkConfig; POST "
                      "/OVRA/V1.0/System/Displayer/Monitors "
                      R"({"Num":1,"MonitorResourceInfoList":[{"VideoOutID":7,"Format":"1920x1080@60"}]})");
}

TEST_F(PortsLogTest, CustomLayoutsAreNotOnOnvifSessions)
{
    ns_Velkit::CNetOnvif *pOnvif = KV_NEW(ns_Velkit::CNetOnvif);
    ASSERT_NE(pOnvif, nullptr);
    ns_Velkit::s_pSingleObj->addDevice(pOnvif);
    ZRCustomLayout ast[1] = {};
    ZRCustomLayoutList st{1, ast};
    ZRIDResult astResult[1] = {};
    ZRIDResultList stResult{1, astResult};
    EXPECT_FALSE(KORVAL_ZR_GetCustomLayouts(pOnvif, &st));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrNoLayout);
    EXPECT_FALSE(KORVAL_ZR_SetCustomLayouts(pOnvif, &st, &stResult));
    EXPECT_EQ(KORVAL_GetLastError(), ns_Velkit::kErrNoLayout);
    EXPECT_NE(newLog().find("v fail, retcode : 112, userID : "), std::string::npos);
    ns_Velkit::CVudAdaice *pErased = ns_Velkit::s_pSingleObj->eraseDevice(pOnvif);
    ns_Velkit::s_pSingleObj->releaseRef(pErased);
}

}  // namespace

}  // namespace zr_test
