#include "layout/layout_check.h"

KV_SIZE(PersonEventInfo, 28336);
KV_OFFSET(PersonEventInfo, astFaceInfoList, 16);
KV_OFFSET(PersonEventInfo, udwFinishFaceNum, 27600);
KV_OFFSET(PersonEventInfo, szReference, 27764);

KV_SIZE(FaceMemberInfo, 5168);
KV_OFFSET(FaceMemberInfo, szNation, 299);
KV_OFFSET(FaceMemberInfo, udwIdentificationType, 1324);
KV_OFFSET(FaceMemberInfo, stMemberImage, 1584);
KV_OFFSET(FaceMemberInfo, udwCustomNum, 3024);
KV_OFFSET(FaceMemberInfo, udwIsMonitored, 4968);
KV_SIZE(SnapshotImageInfo, 1456);
KV_SIZE(FaceSnapshotInfo, 7420);
KV_OFFSET(FaceSnapshotInfo, szChannelName, 24);
KV_OFFSET(FaceSnapshotInfo, stMemberInfo, 288);
KV_OFFSET(FaceSnapshotInfo, stSnapshotImage, 5456);

KV_SIZE(VehicleSnapshotInfo, 1016);
KV_OFFSET(VehicleSnapshotInfo, udwVehicleInfoNum, 496);
KV_OFFSET(VehicleSnapshotInfo, pstVehicleInfoList, 500);
KV_SIZE(ParkEnterInfo, 1700);
KV_SIZE(ParkExitInfo, 1840);
KV_OFFSET(ParkExitInfo, szOperatorName, 1456);
KV_SIZE(ParkEventInfo, 792);
KV_OFFSET(ParkEventInfo, udwInWhiteList, 260);
KV_OFFSET(ParkEventInfo, udwCrossDirection, 524);
KV_OFFSET(ParkEventInfo, pstEnterInfo, 528);
KV_OFFSET(ParkEventInfo, pstExitInfo, 532);

KV_SIZE(CtrlFaceFeature, 672);
KV_SIZE(CtrlFaceInfo, 1636);
KV_OFFSET(CtrlFaceInfo, stPanoImage, 20);
KV_OFFSET(CtrlFaceInfo, dwLeftTopX, 1460);
KV_OFFSET(CtrlFaceInfo, fTemperature, 1508);
KV_SIZE(FaceTemperatureInfo, 272);
KV_SIZE(IDCardInfo, 1516);
KV_OFFSET(IDCardInfo, stIDImage, 664);
KV_SIZE(GateInfo, 148);
KV_SIZE(LibMatInfo, 604);
KV_OFFSET(LibMatInfo, udwVerifyMode, 476);
KV_SIZE(PersonVerificationInfo, 560);
KV_OFFSET(PersonVerificationInfo, udwFaceInfoNum, 400);
KV_OFFSET(PersonVerificationInfo, pstTemperatureInfoList, 436);

KV_SIZE(SmartAlarmHead, 536);
KV_OFFSET(SmartAlarmHead, ddwTimeStamp, 264);
KV_OFFSET(SmartAlarmHead, szSourceName, 280);
KV_SIZE(FirePositionInfo, 140);
KV_SIZE(FirePointInfo, 2500);
KV_SIZE(ConflagrationAlarmInfo, 40412);
KV_OFFSET(ConflagrationAlarmInfo, udwNum, 280);
KV_OFFSET(ConflagrationAlarmInfo, astFirePointInfoList, 284);
KV_OFFSET(ConflagrationAlarmInfo, fZoom, 40284);
KV_SIZE(ConflagrationAlarmInfoV30, 1112);
KV_OFFSET(ConflagrationAlarmInfoV30, szDeviceID, 536);
KV_OFFSET(ConflagrationAlarmInfoV30, fLongitude, 840);
KV_OFFSET(ConflagrationAlarmInfoV30, pstChannelList, 852);
KV_OFFSET(ConflagrationAlarmInfoV30, fZoom, 856);
KV_SIZE(AreaRuleData, 264);
KV_SIZE(LineRuleData, 396);
KV_SIZE(AreaRuleAlarmInfo, 576);
KV_OFFSET(AreaRuleAlarmInfo, ddwTimeStamp, 264);
KV_SIZE(LineRuleAlarmInfo, 576);
KV_SIZE(CrowdDensityAlarmInfo, 1680);
KV_OFFSET(CrowdDensityAlarmInfo, udwGroupID, 352);
KV_OFFSET(CrowdDensityAlarmInfo, ddwBeginTime, 360);
KV_SIZE(PeopleCountAlarmInfo, 2840);
KV_OFFSET(PeopleCountAlarmInfo, stAreaRule, 8);
KV_OFFSET(PeopleCountAlarmInfo, stLineRule, 584);
KV_OFFSET(PeopleCountAlarmInfo, stCrowdDensity, 1160);
KV_SIZE(PicAlarmInfo, 1360);
KV_OFFSET(PicAlarmInfo, udwImageNum, 840);
KV_SIZE(IACAlarmInfo, 1592);
KV_OFFSET(IACAlarmInfo, stCyberAttack, 552);
KV_SIZE(SmokeAlarmInfo, 1104);
KV_OFFSET(SmokeAlarmInfo, stSmoking, 840);
KV_SIZE(TemperatureAlarmInfo, 1136);
KV_OFFSET(TemperatureAlarmInfo, stTemperature, 840);

KV_SIZE(StructAlarmInfo, 664);
KV_OFFSET(StructAlarmInfo, szSrcName, 272);
KV_OFFSET(StructAlarmInfo, udwAlarmType, 632);

KV_SIZE(SmartInfo, 20);
KV_SIZE(StatisticCond, 32);
KV_OFFSET(StatisticCond, ddwBeginTime, 16);
KV_SIZE(TrafficStatisticData, 484);
KV_SIZE(TrafficStatisticReportTime, 8);
KV_OFFSET(TrafficStatisticReportTime, udwEnable, 4);
KV_OFFSET(SubscribeInfo, pudwSmartType, 4);

KV_SIZE(AlarmListenInfo, 432);
KV_OFFSET(AlarmListenInfo, ddwTimeStamp, 8);
KV_OFFSET(AlarmListenInfo, dwAlarmSrcID, 16);
KV_OFFSET(AlarmListenInfo, szSenderIP, 280);
KV_OFFSET(AlarmListenInfo, udwSrcID, 296);

KV_SIZE(PassengerFlowStatisticData, 40);
KV_OFFSET(PassengerFlowStatisticData, ddwReportTime, 8);
KV_OFFSET(PassengerFlowStatisticData, dwInterval, 16);
KV_OFFSET(PassengerFlowStatisticData, dwTotalOutNum, 32);

KV_SIZE(TmsFaceSnapshotInfo, 300);
KV_OFFSET(TmsFaceSnapshotInfo, udwPicSize, 8);
KV_OFFSET(TmsFaceSnapshotInfo, udwImageType, 12);
KV_OFFSET(TmsFaceSnapshotInfo, adwFaceArea, 20);
KV_OFFSET(TmsFaceSnapshotInfo, udwImageWidth, 68);
KV_OFFSET(TmsFaceSnapshotInfo, szCamID, 76);
KV_OFFSET(TmsFaceSnapshotInfo, szPassTime, 172);
KV_OFFSET(TmsFaceSnapshotInfo, udwFaceNum, 204);
KV_OFFSET(TmsFaceSnapshotInfo, szDevIP, 208);

KV_SIZE(HeatMapInfo, 420);
KV_OFFSET(HeatMapInfo, szRecordID, 36);
KV_OFFSET(HeatMapInfo, szCollectTime, 52);
KV_OFFSET(HeatMapInfo, udwColumns, 72);
KV_OFFSET(HeatMapInfo, udwHoldTime, 80);
KV_OFFSET(HeatMapInfo, szDevIP, 84);
KV_OFFSET(HeatMapInfo, astPic, 340);

KV_SIZE(CarPlateInfo, 760);
KV_OFFSET(CarPlateInfo, szTollgateID, 68);
KV_OFFSET(CarPlateInfo, szPassTime, 100);
KV_OFFSET(CarPlateInfo, szLaneID, 118);
KV_OFFSET(CarPlateInfo, szCarPlate, 136);
KV_OFFSET(CarPlateInfo, szDevIP, 168);
KV_OFFSET(CarPlateInfo, udwPlateColor, 184);
KV_OFFSET(CarPlateInfo, astPic, 680);

KV_SIZE(TmsStrutCommonHeader, 480);
KV_SIZE(TmsStrutVehicle, 864);
KV_SIZE(TmsStrutNonVehicle, 256);
KV_SIZE(TmsStrutPerson, 224);
KV_SIZE(TmsStrutFace, 192);
KV_SIZE(TmsStrutPicture, 264);
KV_SIZE(VideoStrutInfo, 3412);
KV_OFFSET(VideoStrutInfo, udwVehicleNum, 612);
KV_OFFSET(VideoStrutInfo, pstFaces, 640);
KV_OFFSET(VideoStrutInfo, szDevIP, 644);
KV_OFFSET(VideoStrutInfo, astPic, 772);

// Access-control verification templates.
KV_SIZE(VerifyTmplTimeSection, 348);
KV_OFFSET(VerifyTmplTimeSection, udwVerifyModeNum, 64);
KV_SIZE(VerifyTmplDayInfo, 3048);
KV_OFFSET(VerifyTmplDayInfo, astTimeSectionInfos, 8);
KV_SIZE(TemplateCfgInfo, 24656);
KV_OFFSET(TemplateCfgInfo, udwLastChange, 260);
KV_OFFSET(TemplateCfgInfo, udwEnabled, 264);
KV_OFFSET(TemplateCfgInfo, astDays, 272);
KV_SIZE(VerifyTmplBasicInfo, 520);
KV_SIZE(TemplateBasicInfoList, 33284);
