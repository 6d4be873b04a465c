// Parking lots, entrances and lanes; the dome list and the attribute monitor
// by command code, the manual link and the smart working status, against the
// simulated device.
#include <cstdio>
#include <memory>
#include <string>

#include "smart/smart_fixture.h"

using namespace smart_test;

namespace {

// A JSON array of n copies of one item, "%d" in it replaced by the index.
std::string items(int n, const std::string &strItem)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        std::string one = strItem;
        const size_t pos = one.find("%d");
        if (pos != std::string::npos) {
            one.replace(pos, 2, std::to_string(i + 1));
        }
        s += (i ? "," : "") + one;
    }
    return s + "]";
}

std::string lane(int sections, int devNum, int devIDs)
{
    return R"({"VehicleLaneID":%d,"Name":"lane","Type":2,"Num":)" + std::to_string(sections) +
           R"(,"EnableTimeSectionList":)" + items(sections, R"({"Begin":"0%d:00","End":"23:00"})") +
           R"(,"TempVehicleLetThrough":{"Type":1,"Num":5,"TimeSectionList":)" +
           items(5, R"({"Begin":"b%d","End":"e"})") + R"(},"DevNum":)" + std::to_string(devNum) +
           R"(,"DevIDList":)" + items(devIDs, "%d0") + "}";
}

}  // namespace

// ------------------------------------------------------------------ lots, entrances, lanes

TEST_F(SmartTest, LotAndEntranceListsAreCutToTheRecordAndToTheItemsSent)
{
    struct Case {
        const char *name;
        int num;
        int items;  // -1: no array
        UINT32 written;
    };
    const Case kLots[] = {
        {"TwentyLotsFillSixteen", 20, 20, 16}, {"SixteenFit", 16, 16, 16}, {"FewerItemsThanNum", 5, 3, 3},
        {"NoArrayKeepsTheCountCut", 40, -1, 16}, {"NoLots", 0, 0, 0},
    };
    const std::string kLongName(300, 'n');
    for (const Case &c : kLots) {
        SCOPED_TRACE(c.name);
        std::string strData = R"({"Num":)" + std::to_string(c.num);
        if (c.items >= 0) {
            strData += R"(,"ParkingLotInfoList":)" +
                       items(c.items, R"({"ParkingLotID":%d,"Name":")" + kLongName +
                                          R"(","TotalParkingSpaceNum":100,"RemainingReservedParkingSpaceNum":4,)"
                                          R"("MainParkingLotID":9})");
        }
        reply(strData + "}");
        std::unique_ptr<ParkInfoList> pList(new ParkInfoList());
        ASSERT_TRUE(KORVAL_GetParkInfoList(lpUserID, pList.get()));
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots");
        EXPECT_EQ(pList->udwNum, c.written);
        if (c.items > 0) {
            const ParkInfo &st = pList->astParkInfoList[c.written - 1];
            EXPECT_EQ(st.udwParkingLotID, c.written);
            EXPECT_EQ(std::string(st.szName), kLongName.substr(0, 259));
            EXPECT_EQ(st.udwTotalParkingSpaceNum, 100u);
            EXPECT_EQ(st.udwRemainingReservedParkingSpaceNum, 4u);
            EXPECT_EQ(st.udwMainParkingLotID, 9u);
        }
    }

    const Case kEntrances[] = {
        {"FiveSaidThreeSent", 5, 3, 3}, {"ThirtyThreeFillThirtyTwo", 33, 33, 32}, {"ThirtyTwoFit", 32, 32, 32},
    };
    for (const Case &c : kEntrances) {
        SCOPED_TRACE(c.name);
        reply(R"({"Num":)" + std::to_string(c.num) + R"(,"ParkingLotEntranceInfoList":)" +
              items(c.items, R"({"ParkingLotEntranceID":%d,"Name":"gate","VehicleLaneNum":6})") + "}");
        std::unique_ptr<ParkEntranceInfoList> pList(new ParkEntranceInfoList());
        ASSERT_TRUE(KORVAL_GetParkEntranceInfoList(lpUserID, 7, pList.get()));
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots/7/Entrances");
        EXPECT_EQ(pList->udwNum, c.written);
        EXPECT_EQ(pList->astParkEntranceInfoList[c.written - 1].udwParkingLotEntranceID, c.written);
        EXPECT_EQ(pList->astParkEntranceInfoList[0].udwVehicleLaneNum, 6u) << "the device's lane count passes";
        EXPECT_STREQ(pList->astParkEntranceInfoList[0].szName, "gate");
    }
}

TEST_F(SmartTest, LanesAreCutAtEveryLevel)
{
    reply(R"({"Num":6,"VehicleLaneInfoList":)" + items(6, lane(5, 2, 3)) + "}");
    std::unique_ptr<VehicleLaneList> pList(new VehicleLaneList());
    ParkLaneCond stCond{3, 4};
    ASSERT_TRUE(KORVAL_GetParkLaneInfoList(lpUserID, &stCond, pList.get()));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots/3/Entrances/4/Lanes");
    EXPECT_EQ(pList->udwNum, 4u) << "six lanes fill four";
    const VehicleLaneInfo &st = pList->astVehicleLaneInfoList[3];
    EXPECT_EQ(st.udwVehicleLaneID, 4u);
    EXPECT_EQ(st.udwType, 2u);
    EXPECT_EQ(st.udwNum, 4u) << "five sections fill four";
    EXPECT_STREQ(st.astEnableTimeSectionList[3].szBegin, "04:00");
    EXPECT_EQ(st.stTempVehicleLetThrough.udwType, 1u);
    EXPECT_EQ(st.stTempVehicleLetThrough.udwNum, 4u);
    EXPECT_STREQ(st.stTempVehicleLetThrough.astTimeSectionList[3].szBegin, "b4");
    EXPECT_EQ(st.udwDevNum, 2u) << "two IDs said, three sent";
    EXPECT_EQ(st.audwDevIDList[1], 20u);
    EXPECT_EQ(st.audwDevIDList[2], 0u);

    struct Bad {
        const char *name;
        std::string data;
        UINT32 error;  // 0: success
        UINT32 num;
    };
    const Bad kBad[] = {
        {"EmptyArray", R"({"Num":3,"VehicleLaneInfoList":[]})", 0, 0},
        {"NoArray", R"({"Num":3})", KORVAL_E_NULL_OBJECT, 0},
    };
    for (const Bad &b : kBad) {
        SCOPED_TRACE(b.name);
        reply(b.data);
        pList->udwNum = 77;
        EXPECT_EQ(KORVAL_GetParkLaneInfoList(lpUserID, &stCond, pList.get()), b.error == 0 ? TRUE : FALSE);
        if (b.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), b.error);
        }
        EXPECT_EQ(pList->udwNum, b.num);
    }
}

TEST_F(SmartTest, BoothLanesAndRemainingSpaces)
{
    struct Case {
        const char *name;
        std::string data;
        UINT32 num;
    };
    const Case kCases[] = {
        {"ListNumReplacesTheTopCount",
         R"({"ParkingLotID":2,"EntranceID":3,"Num":9,"VehicleLaneList":{"Num":1,"VehicleLaneInfoList":)" +
             items(2, lane(1, 1, 1)) + "}}",
         1},
        {"NoListObjectCutsTheTopCount", R"({"ParkingLotID":2,"EntranceID":3,"Num":9})", 4},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        std::unique_ptr<ParkEntrLaneInfo> pInfo(new ParkEntrLaneInfo());
        ASSERT_TRUE(KORVAL_PARK_GetEntrLaneInfo(lpUserID, pInfo.get()));
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots/Operators/Lanes");
        EXPECT_EQ(pInfo->udwParkingLotID, 2u);
        EXPECT_EQ(pInfo->udwEntranceID, 3u);
        EXPECT_EQ(pInfo->udwNum, c.num);
    }

    reply(R"({"TotalParkingSpaceNum":300,"RemainingParkingSpaceNum":12,"ReservedParkingSpaceNum":20,)"
          R"("RemainingReservedParkingSpaceNum":5})");
    SpaceInfo stSpace{};
    ASSERT_TRUE(KORVAL_PARK_GetRmnSpace(lpUserID, 8, &stSpace));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/ParkingLots/8/Statistics/ParkingSpaceInfo");
    EXPECT_EQ(stSpace.udwTotalParkingSpaceNum, 300u);
    EXPECT_EQ(stSpace.udwRemainingParkingSpaceNum, 12u);
    EXPECT_EQ(stSpace.udwReservedParkingSpaceNum, 20u);
    EXPECT_EQ(stSpace.udwRemainingReservedParkingSpaceNum, 5u);

    reply("{}", 7);
    stSpace = SpaceInfo{};
    EXPECT_FALSE(KORVAL_PARK_GetRmnSpace(lpUserID, 8, &stSpace));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(stSpace.udwTotalParkingSpaceNum, 0u) << "a failed request writes nothing";
}

// ------------------------------------------------------------------ box-dome linkage, working status

TEST_F(SmartTest, DomeListByCommandCode)
{
    const std::string kDome =
        R"({"DomeID":%d,"IPAddr":"10.0.0.9","UserName":"admin","PIN":"dome-secret","HttpPort":80,"ZoomCoefficient":3})";
    struct Case {
        const char *name;
        std::string data;
        UINT32 error;
        UINT32 num;
    };
    const Case kCases[] = {
        {"TenDomesFillEight", R"({"LinkDomeNum":10,"DomeInfoList":)" + items(10, kDome) + "}", 0, 8},
        {"FewerItemsThanCount", R"({"LinkDomeNum":3,"DomeInfoList":)" + items(2, kDome) + "}", 0, 2},
        {"CountZero", R"({"LinkDomeNum":0,"DomeInfoList":)" + items(2, kDome) + "}", 204, 0},
        {"NoList", R"({"LinkDomeNum":2})", 204, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        std::unique_ptr<BoxDomeLinkageInfo> pInfo(new BoxDomeLinkageInfo());
        UINT32 udwBytes = 0;
        EXPECT_EQ(KORVAL_GetDevConfig(lpUserID, 1, 547, pInfo.get(), sizeof(*pInfo), &udwBytes),
                  c.error == 0 ? TRUE : FALSE);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Smart/BoxDomeLinkage/DomeInfo");
        EXPECT_EQ(pInfo->udwLinkDomeNum, c.num);
        if (c.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            continue;
        }
        const DomeInfo &st = pInfo->astDomeInfo[c.num - 1];
        EXPECT_EQ(st.udwDomeID, c.num);
        EXPECT_STREQ(st.szIPAddr, "10.0.0.9");
        EXPECT_STREQ(st.szUserName, "admin");
        EXPECT_STREQ(st.szPIN, "dome-secret");
        EXPECT_EQ(st.udwHttpPort, 80u);
        EXPECT_EQ(st.udwZoomCoefficient, 3u);
    }
}

TEST_F(SmartTest, AttributeMonitorReadAndWrittenByCommandCode)
{
    std::unique_ptr<SmartAttrMonitorCfg> pCfg(new SmartAttrMonitorCfg());
    UINT32 udwBytes = 0;
    const std::string kLong(80, 't');
    reply(R"({"FaceAttribute":{"MaskCfg":{"Condition":2},"TempCfg":{"Condition":1,"Threshold":")" + kLong +
          R"(","Range":"35-42"}}})");
    ASSERT_TRUE(KORVAL_GetDevConfig(lpUserID, 3, 508, pCfg.get(), sizeof(*pCfg), &udwBytes));
    EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/3/Smart/AttributeMonitor");
    EXPECT_EQ(pCfg->stMaskCfg.udwCondition, 2u);
    EXPECT_EQ(pCfg->stTempCfg.udwCondition, 1u);
    EXPECT_EQ(std::string(pCfg->stTempCfg.szThreshold), kLong.substr(0, 63));
    EXPECT_STREQ(pCfg->stTempCfg.szRange, "35-42");

    reply(R"({"MaskCfg":{"Condition":2}})");
    EXPECT_FALSE(KORVAL_GetDevConfig(lpUserID, 3, 508, pCfg.get(), sizeof(*pCfg), &udwBytes));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);

    reply("{}");
    setText(pCfg->stTempCfg.szThreshold, "37.3");
    ASSERT_TRUE(KORVAL_SetDevConfig(lpUserID, 3, 509, pCfg.get(), sizeof(*pCfg)));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/Channels/3/Smart/AttributeMonitor {"FaceAttribute":{"MaskCfg":)"
                      R"({"Condition":2},"TempCfg":{"Condition":1,"Threshold":"37.3","Range":"35-42"}}})");
}

TEST_F(SmartTest, ManualLinkSendsSignedCoordinates)
{
    reply("{}");
    ManualLinkInfo st{};
    st.udwType = 1;
    st.stPoint = {-5, 7};
    st.stRectangle = {{-1, -2}, {300, 400}};
    ASSERT_TRUE(KORVAL_ManualLink(lpUserID, 2, &st));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/Channels/2/Smart/BoxDomeLinkage/ManualLink {"Type":1,"Point":{"X":-5,"Y":7},)"
                      R"("Rectangle":{"TopLeft":{"X":-1,"Y":-2},"BotRight":{"X":300,"Y":400}}})");

    reply("{}");
    EXPECT_FALSE(KORVAL_ManualLink(lpUserID, 2, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(sent(), "") << "a null record sends nothing";
}

TEST_F(SmartTest, WorkingStatusReadsBoundedLists)
{
    struct Case {
        const char *name;
        std::string data;
        UINT32 error;
        UINT32 enable;
        UINT32 disable;
    };
    const Case kCases[] = {
        {"BothLists", R"({"EnableNum":2,"EnableIDs":[4,5],"DisableNum":1,"DisableIDs":[9]})", 0, 2, 1},
        {"CountAboveTheIDsSent", R"({"EnableNum":3,"EnableIDs":[4,5],"DisableNum":0})", 0, 2, 0},
        {"BothZeroWithoutLists", R"({"EnableNum":0,"DisableNum":0})", 0, 0, 0},
        {"CountAboveTheRecord", R"({"EnableNum":600,"EnableIDs":)" + items(600, "%d") + R"(,"DisableNum":0})", 0,
         512, 0},
        {"EnableCountWithoutIDs", R"({"EnableNum":1,"DisableNum":0})", 11, 0, 0},
        {"DisableCountWithoutIDs", R"({"EnableNum":0,"DisableNum":2})", 11, 0, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.data);
        std::unique_ptr<SmartWorkingStatus> pStatus(new SmartWorkingStatus());
        EXPECT_EQ(KORVAL_GetSmartWorkingStatus(lpUserID, 6, pStatus.get()), c.error == 0 ? TRUE : FALSE);
        EXPECT_EQ(sent(), "GET /OVRA/V1.0/Channels/6/Smart/WorkingStatus");
        if (c.error != 0) {
            EXPECT_EQ(KORVAL_GetLastError(), c.error);
            continue;
        }
        EXPECT_EQ(pStatus->udwEnableNum, c.enable);
        EXPECT_EQ(pStatus->udwDisableNum, c.disable);
        if (c.enable != 0) {
            EXPECT_EQ(pStatus->audwEnableIDs[1], c.enable == 512 ? 2u : 5u);
        }
    }
    EXPECT_FALSE(KORVAL_GetSmartWorkingStatus(reinterpret_cast<LPVOID>(0x1234), 6, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

TEST_F(SmartTest, WorkingStatusWriteSendsTheListsAndRefusesCountsPastThem)
{
    std::unique_ptr<SmartWorkingStatus> pStatus(new SmartWorkingStatus());
    pStatus->udwDisableNum = 2;
    pStatus->audwDisableIDs[0] = 3;
    pStatus->audwDisableIDs[1] = 4;
    reply("{}");
    ASSERT_TRUE(KORVAL_SetSmartWorkingStatus(lpUserID, 6, pStatus.get()));
    EXPECT_EQ(sent(), R"(PUT /OVRA/V1.0/Channels/6/Smart/WorkingStatus {"EnableNum":0,"EnableIDs":[],)"
                      R"("DisableNum":2,"DisableIDs":[3,4]})");

    const UINT32 kTooMany[][2] = {{513, 0}, {0, 513}};
    for (const auto &counts : kTooMany) {
        reply("{}");
        pStatus->udwEnableNum = counts[0];
        pStatus->udwDisableNum = counts[1];
        EXPECT_FALSE(KORVAL_SetSmartWorkingStatus(lpUserID, 6, pStatus.get()));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_EQ(sent(), "");
    }
}

// ------------------------------------------------------------------ face feature galleries

TEST_F(SmartTest, FaceFeatureGalleriesWalkUploadAndDelete)
{
    const std::string kPath = "/OVRA/V1.0/Channels/5/Smart/FaceRecognition/";
    reply(R"({"GalleyNum":3,"Galley":[{"GalleyID":"g1","GalleyType":1,"FeatureFileDataLength":40,)"
          R"("FeatureVersion":"v2","FeatureFileDataMD5":"0123456789abcdefXYZ"},{"GalleyID":"g2"}]})");
    UINT32 udwNum = 0;
    LPVOID lpFind = KORVAL_FindFaceFeatureList(lpUserID, 5, &udwNum);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(sent(), "GET " + kPath + "FeatureInfo");
    EXPECT_EQ(udwNum, 3u) << "the count the device reports";
    FaceGalleyInfo st{};
    ASSERT_TRUE(KORVAL_FindNextFaceFeatureInfo(lpFind, &st));
    EXPECT_STREQ(st.szGalleyID, "g1");
    EXPECT_EQ(st.udwFeatureFileDataLength, 40u);
    EXPECT_STREQ(st.szFeatureVersion, "v2");
    EXPECT_EQ(std::string(st.szFeatureFileDataMD5), "0123456789abcde") << "cut inside its field";
    EXPECT_FALSE(KORVAL_FindNextFaceFeatureInfo(lpFind, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    ASSERT_TRUE(KORVAL_FindNextFaceFeatureInfo(lpFind, &st));
    EXPECT_STREQ(st.szGalleyID, "g2");
    EXPECT_FALSE(KORVAL_FindNextFaceFeatureInfo(lpFind, &st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END) << "end of the list";
    EXPECT_TRUE(KORVAL_FindCloseFaceFeatureList(lpFind));

    reply(R"({"GalleyNum":0})");
    udwNum = 9;
    EXPECT_EQ(KORVAL_FindFaceFeatureList(lpUserID, 5, &udwNum), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(udwNum, 0u);

    const std::string strFile = ::testing::TempDir() + "korval_gallery.bin";
    const std::string strBytes = patternBytes(300);
    {
        std::FILE *pFile = std::fopen(strFile.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fwrite(strBytes.data(), 1, strBytes.size(), pFile);
        std::fclose(pFile);
    }
    std::string strPathText = strFile;
    reply("{}");
    ASSERT_TRUE(KORVAL_SetFaceFeatureFile(lpUserID, 5, &strPathText[0]));
    EXPECT_EQ(strPathText, strFile) << "the caller's path is only read";
    const std::string strSent = sent();
    EXPECT_EQ(strSent.rfind("POST " + kPath + "FeatureGalleyFile ", 0), 0u) << strSent.substr(0, 120);
    EXPECT_NE(strSent.find("name=\"filename\""), std::string::npos);
    EXPECT_NE(strSent.find(strBytes), std::string::npos) << "the file's bytes as they are";
    std::remove(strFile.c_str());

    EXPECT_FALSE(KORVAL_SetFaceFeatureFile(lpUserID, 5, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);

    reply("{}");
    ASSERT_TRUE(KORVAL_DeleteFaceFeatureFile(lpUserID, 5));
    EXPECT_EQ(sent(), "DELETE " + kPath + "FeatureGalleyFile");
}

// ------------------------------------------------------------------ face database import report

TEST_F(SmartTest, FaceDatabaseImportReport)
{
    const std::string kPath = "/OVRA/V1.0/Smart/Face/Database/Member/ImportInfos";
    reply(R"({"MaxMemberNum":50000,"ImportedSum":70,"Num":5,"DatabaseImportList":[)"
          R"({"ID":1,"ImportedNum":30},{"ID":2,"ImportedNum":40},{"ID":3}]})");
    FaceImportInfo stInfo{};
    LPVOID lpFind = KORVAL_FindFaceDBImportMemberList(lpUserID, 5, &stInfo);
    ASSERT_NE(lpFind, nullptr);
    EXPECT_EQ(sent(), "GET " + kPath);
    EXPECT_EQ(stInfo.udwMaxMemberNum, 50000u);
    EXPECT_EQ(stInfo.udwImportedSum, 70u);
    EXPECT_EQ(stInfo.udwNum, 5u) << "the device's count; the list holds what it sent";
    FaceDBImportMemberInfo st{};
    UINT32 udwGot = 0;
    while (KORVAL_FindNextFaceDBImportMember(lpFind, &st)) {
        ++udwGot;
        EXPECT_EQ(st.udwID, udwGot);
    }
    EXPECT_EQ(udwGot, 3u);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_FALSE(KORVAL_FindNextFaceDBImportMember(lpFind, nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_TRUE(KORVAL_FindCloseFaceDBImportMemberList(lpFind));

    const char *kNone[] = {R"({"MaxMemberNum":9,"ImportedSum":4,"Num":0,"DatabaseImportList":[{"ID":1}]})",
                           R"({"MaxMemberNum":9,"ImportedSum":4,"Num":2})"};
    for (const char *pszData : kNone) {
        SCOPED_TRACE(pszData);
        reply(pszData);
        stInfo = FaceImportInfo{};
        EXPECT_EQ(KORVAL_FindFaceDBImportMemberList(lpUserID, 5, &stInfo), nullptr);
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
        EXPECT_EQ(stInfo.udwMaxMemberNum, 9u) << "the summary is filled first";
        EXPECT_EQ(stInfo.udwImportedSum, 4u);
    }

    reply("{}");
    answer("GET", kPath, devsim::Reply::envelope(0, R"({"Num":0})").delay(2500));
    EXPECT_EQ(KORVAL_FindFaceDBImportMemberList(lpUserID, 1, &stInfo), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_TIMEOUT) << "the report did not come within the caller's second";
}
