// The access-control area: persons, cards, doors, permissions, alarm points.
// Operations not declared here answer 203 through the stubs of
// COvraAreaPacs (ovra_catalogue.def); declaring one here replaces its stub.
//
// Every method returns 0 or a code: the verb's code unchanged (device status
// codes such as 60068 included), 204 for a required reply node that is
// missing, 205 for an empty list. A failed request writes nothing into the
// caller's records; a key the reply lacks leaves its field as it was.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CDevChnQryList;

class CPacsOVRA : public COvraAreaPacs {
public:
    // ---- alarm points and doors (pacs_OVRA.cpp)
    // GET ".../AlarmPoint/%d/DetailInfos" and ".../Door/%d/DetailInfos".
    uint32_t getAlarmPointChlDetailInfo(int32_t dwChn, AlarmPointChnDetailInfo *pstInfo);
    uint32_t getDoorChnDetail(int32_t dwChn, DoorChnDetailInfo *pstInfo);
    // PUT {"Action"} to the channel's Control path; the action is the caller's.
    uint32_t alarmPointCtrl(int32_t dwChn, int32_t dwAction);
    uint32_t doorCtrl(int32_t dwChn, int32_t dwAction);
    // PUT {"Num", "IDs", "Action"}; each entry sent gets its row's ResultCode,
    // and Num becomes the number of rows written.
    uint32_t alarmPointBatchCtrl(int32_t dwAction, BatchCtrlInfo *pstBatchCtrlInfo);
    uint32_t doorBatchCtrl(int32_t dwAction, BatchCtrlInfo *pstBatchCtrlInfo);
    // The channel lists of types 6 and 7 of the device channel query.
    uint32_t getAlarmPointChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getDoorChnList(const char *pszPath, CDevChnQryList *pList);

    // ---- cards (pacs_card_OVRA.cpp)
    // One card object into the record: 0, or 204 when its person lacks
    // "Identification".
    static uint32_t parseACSCardInfo(const cJSON *pJsCard, ACSCardInfo *pstCardInfo);
    uint32_t addACSCardList(const ACSCardList *pstCardList, ACSResultList *pstResultList);
    uint32_t deleteACSCardList(const IDList *pstIDList, ACSDelResultList *pstResultList);
    uint32_t getACSCard(uint32_t udwCardID, ACSCardInfo *pstCardInfo);
    // The password travels RSA-encrypted with the device's key; after 60068
    // the key is read again and the request sent once more.
    uint32_t modifyACSCard(uint32_t udwCardID, const ACSCardInfo *pstCardInfo);
    uint32_t getACSCardList(const ACSCardQueryCond *pstQueryCond, CACSCardList *pList, ListQueryResult *pstResult);
    uint32_t getACSPersonCardList(uint32_t udwPersonID, CACSPersonCardQryList *pList);
    uint32_t bindACSPersonCard(uint32_t udwPersonID, const ACSPersonCardList *pstCardList,
                               ACSResultList *pstResultList);
    uint32_t unBindACSPersonCard(uint32_t udwPersonID, const IDList *pstIDList);

    // ---- persons (pacs_person_OVRA.cpp)
    // Pictures over 524,288 bytes, more than 6 cards or 16 pictures: 102,
    // nothing sent.
    uint32_t addACSPersonList(const ACSPersonList *pstPersonList, ACSPersonResultList *pstResultList);
    uint32_t deleteACSPersonList(ACSPersonBatchCtrlInfo *pstBatchCtrlInfo);
    uint32_t getACSPersonlist(CACSPersonInfoQryList *pList, const QueryCondList *pstQueryCond,
                              ListQueryResult *pstResultInfo);
    uint32_t getACSPersonInfo(ACSPersonInfo *pstPersonInfo);
    uint32_t modifyACSPersonInfo(const ACSPersonInfo *pstPersonInfo);
    // PUT ".../Person/%u/Signout" with an empty body.
    uint32_t signoutACSPerson(uint32_t udwPersonID);
    // The person object into the record; pictures are decoded through the
    // two scratch buffers of udwScratchSize bytes into the slots' buffers.
    static uint32_t ParseACSPersonInfo(const cJSON *pJsPerson, uint8_t *pucScratchA, uint8_t *pucScratchB,
                                       uint32_t udwScratchSize, ACSPersonInfo *pstPersonInfo);
    static uint32_t ParseACSPersonBaseInfo(const cJSON *pJsPerson, ACSPersonBaseInfo *pstPersonInfo);

    // ---- person permissions, permission groups, blacklists (pacs_perm_OVRA.cpp)
    // A count above 0 with a null array is 102 and sends nothing. Counts
    // read are cut to the caller's capacity and to the reply's list, and a
    // negative count reads as 0.
    uint32_t getACSPersonPermission(uint32_t udwPersonID, ACSPermissionInfo *pstInfo);
    uint32_t setACSPersonPermission(uint32_t udwPersonID, const ACSPermissionInfo *pstInfo);
    // The envelope's "CreatedID" goes to *pudwGroupID on success only.
    uint32_t addACSPersonPermissionGroup(const PermissionGroupInfo *pstGroup, uint32_t *pudwGroupID);
    uint32_t modifyACSPersonPermissionGroup(const PermissionGroupInfo *pstGroup);
    // The result list is required; it gets at most one row per ID sent, and
    // its Num says how many rows were written.
    uint32_t deleteACSPersonPermissionGroup(const BatchCtrlInfo *pstIDList, PermGroupDelResultList *pstResult);
    // A reply count above the record's capacity (or a list without an
    // array) is a warning: that count becomes 0 and the read succeeds.
    uint32_t getSinglePermGroupInfo(uint32_t udwGroupID, PermissionGroupInfo *pstGroup);
    // The queued groups own their person and door arrays.
    uint32_t getACSPermissionGroupList(CACSPermissionGroupList *pList, const QueryCondList *pstQueryCond,
                                       ListQueryResult *pstResult);
    uint32_t addACSPersonBlackList(const BlackListInfo *pstInfo, uint32_t *pudwID);
    uint32_t modifyACSPersonBlackList(const BlackListInfo *pstInfo);
    uint32_t deleteACSPersonBlackList(const BatchCtrlInfo *pstIDList);
    uint32_t getACSPersonBlackList(BlackListInfo *pstInfo);
    uint32_t getACSPersonBlackLists(CACSPersonBlackListInfoQryList *pList, const BlackListQueryCond *pstQueryCond,
                                    ListQueryResult *pstResult);

    // ---- logs, attendance records, capture (pacs_log_OVRA.cpp)
    // The queued logs own their pictures, each at most three quarters of
    // the picture memory per record.
    uint32_t getACSAttendanceLogList(const SmartQueryCond *pstCond, CACSAttendanceLogInfoQryList *pList,
                                     ListQueryResult *pstResult);
    uint32_t getACSVisitLogList(const SmartQueryCond *pstCond, CACSVisitLogInfoQryList *pList,
                                ListQueryResult *pstResult);
    uint32_t getAttendanceRecordList(const SmartQueryCond *pstCond, CAttendanceRecordQryList *pList,
                                     ListQueryResult *pstResult);
    uint32_t setPACSCaptureInfo(const PACSCaptureInfo *pstInfo);

    // ---- door details, permission status, smart locks, persons of a group (pacs_door_OVRA.cpp)
    uint32_t modifyDoorDetailInfo(uint32_t udwDoorID, const DoorDetailInfo *pstInfo);
    // 205 when the reply lacks "VMSCommon" (the other fields are read).
    uint32_t getDoorDetailInfo(uint32_t udwDoorID, DoorDetailInfo *pstInfo);
    uint32_t getDoorDetailInfoList(uint32_t udwDevID, uint32_t udwOrgID, CDoorDetailInfoQryList *pList);
    uint32_t getPermStatusList(uint32_t udwGroupID, const SmartQueryCond *pstCond, ListQueryResult *pstResult,
                               CACSPermissionStatus *pList);
    // The reply's "DevID" goes to *pudwDevID when present.
    uint32_t addDoorLocks(uint32_t udwOrgID, const LockInfo *pstLock, uint32_t *pudwDevID);
    uint32_t unboundDoorLocks(uint32_t udwOrgID);
    uint32_t addPersonPermission(uint32_t udwGroupID, const ACSAddPersonList *pstList);
    uint32_t deletePersonPermission(uint32_t udwGroupID, const IDList *pstList);

    // ---- door opening, pass records, verification templates (pacs_verify_OVRA.cpp)
    // PUT ".../Controller/RemoteOpened" with an empty body.
    uint32_t remoteOpened();
    // One page of pass records: Total and Offset of the reply, and in Num
    // the records queued (at most the reply's "Num" and its list).
    uint32_t getPassRecordList(const QueryCondList *pstQueryInfo, ListQueryResult *pstResult,
                               CPersonVerifyInfoList *pList);
    // A pass-record picture into the caller's buffer, whose capacity is
    // udwSize: 130 with the Base64 length when it is smaller (or there is
    // no buffer), 210 for an empty or undecodable picture, 102 for a path
    // with a ".." segment or one that does not fit the request once encoded.
    uint32_t getPerosonVerifyPic(const char *pszPicPath, OvraFileInfo *pstFileInfo);
    // Counts read are cut to the record's arrays; counts sent as well.
    uint32_t getVerifyTemplateCfg(uint32_t udwTemplateID, TemplateCfgInfo *pstCfg);
    uint32_t modifyVerifyTemplateCfg(uint32_t udwTemplateID, const TemplateCfgInfo *pstCfg);
    // At most KORVAL_MAX_VERIFY_TEMPLATE entries.
    uint32_t getVerifyTmplBasicInfoList(TemplateBasicInfoList *pstList);

    // ---- capabilities and custom alarms (pacs_custom_OVRA.cpp)
    uint32_t getPACSCap(KORVAL_PACS_CAP_INFO_S *pstCap);
    // The catalogue into the caller's arrays on three levels: a level too
    // small answers 130 with its needed count written into its count field.
    uint32_t getPacsCapability(KORVAL_DEVICE_CAPABILITY_S *pstCap);
    static uint32_t parseManuTypeList(const cJSON *pJsList, uint32_t udwNum, PacsManuTypeInfo *pstList);
    static uint32_t parseManufactoryList(const cJSON *pJsList, uint32_t udwNum, PacsManufacInfo *pstList);
    static void parseModelInfo(const cJSON *pJsList, uint32_t udwNum, PacsModelInfo *pstList);
    // The device's ID of the new alarm goes to *pudwAlarmID when it answers one.
    uint32_t addCustomAlarm(const CusAlarmInfo *pstInfo, uint32_t *pudwAlarmID);
    // Rows written: at most the result array's capacity (its Num on entry).
    uint32_t batchDeleteCustomAlarm(const IDList *pstIDList, ACSDelResultList *pstResultList);
    // Each queued record holds only what its own element carries.
    uint32_t getCustomAlarmList(CCustomAlarmQryList *pList);
    uint32_t modifyCustomAlarm(uint32_t udwAlarmID, const CusAlarmInfo *pstInfo);
    uint32_t getCustomAlarm(uint32_t udwAlarmID, CusAlarmInfo *pstInfo);
};

}  // namespace ns_Velkit
