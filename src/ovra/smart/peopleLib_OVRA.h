// The people-library area: libraries, persons, time templates, synchronisation,
// and the alarm subscription that makes the device post to the Ovra alarm
// server.
// Operations not declared here answer 203 through the stubs of
// COvraAreaPeopleLib (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CPersonAndVehicleLibQryList;
class CPersonInfoQryList;
class CPersonLibSyncInfoList;
class CPersonSyncInfoList;

class CPeopleLibOVRA : public COvraAreaPeopleLib {
public:
    // ---- person libraries
    // GET ".../PeopleLibraries/BasicInfo" (with "?DevID=%d" unless udwDevID
    // is 0xFFFFFFFF): min("Num", the list's length) libraries appended; -1
    // without "LibList".
    uint32_t getPersonLibList(CPersonAndVehicleLibQryList *pList, uint32_t udwDevID);
    // POST ".../BasicInfo" with the library; the reply's "ID", when sent,
    // into *pudwID.
    uint32_t createPersonLibInfo(const PersonLibInfo *pstInfo, uint32_t *pudwID);
    // PUT ".../BasicInfo" {"Num", "LibList"}.
    uint32_t modifyPersonLibInfo(const PersonLibList *pstList);
    // DELETE ".../PeopleLibraries/%u?DevID=%u" {"IsDeleteMember"}.
    uint32_t deletePersonLibInfo(uint32_t udwLibID, const FlagInfo *pstFlag);

    // ---- persons
    // POST (PUT to change) ".../PeopleLibraries/%u/People" with the persons
    // and their pictures; per-person results into the result list, at most
    // its Num on entry. -1 for a picture over 786,431 bytes or a reply
    // without "PersonList", 111 for a body over 6 MiB (nothing is sent).
    uint32_t addPersonInfo(uint32_t udwLibID, const PersonInfoList *pstList, PersonResultList *pstResult);
    uint32_t modifyPersonInfo(uint32_t udwLibID, const PersonInfoList *pstList, PersonResultList *pstResult);
    // DELETE ".../PeopleLibraries/%u/People/%u" with an empty body.
    uint32_t deletePersonInfo(uint32_t udwLibID, uint32_t udwPersonID, uint32_t udwUnused);
    // GET ".../PeopleLibraries/People/%u" into the caller's record, arrays
    // and picture buffers; 130 for a picture without room.
    uint32_t getPersonMemberInfo(uint32_t udwPersonID, OvraPersonInfo *pstInfo);
    // POST ".../PeopleLibraries/%u/People/Info" with the conditions: the
    // page's totals into the result, its persons appended with their arrays
    // and pictures; 105 when a picture block cannot be had.
    uint32_t getPersonInfoList(uint32_t udwLibID, const QueryCondList *pstCond, ListQueryResult *pstResult,
                               CPersonInfoQryList *pList);

    // ---- ID lists, update stamps, image correction
    // DELETE ".../PeopleLibraries/%u/People", POST and DELETE ".../People/Assign"
    // {"PersonNum", "PersonIDList"}: one result per ID, at most the result
    // list's capacity; a reply without "Result" writes none.
    uint32_t deletePersonInfoList(uint32_t udwLibID, const MemberIDList *pstIDList, BatchResultList *pstResult);
    uint32_t addPersonLibMember(uint32_t udwLibID, const MemberIDList *pstIDList, BatchResultList *pstResult);
    uint32_t deletePersonLibMember(uint32_t udwLibID, const MemberIDList *pstIDList, BatchResultList *pstResult);
    // POST ".../PeopleLibraries/%u/UpdateTime" {"Limit", "Offset"}; -1
    // without "PersonList".
    uint32_t queryPersonUpdateList(uint32_t udwLibID, const UpdateQueryInfo *pstQuery, PersonUpdateInfoList *pstList);
    uint32_t queryPersonUpdateInfo(uint32_t udwLibID, uint32_t udwPersonID, UpdateInfo *pstInfo);
    uint32_t getImageCorrectParam(ImageCorrectParam *pstParam);

    // ---- time templates: ".../PeopleLibraries/TimeTemplates/%u"
    // -1 for a reply without its week or exception plan.
    uint32_t getTimeTemplatesCfg(uint32_t udwTemplateID, PersonTimeTemplateInfo *pstInfo);
    uint32_t addTimeTemplatesCfg(uint32_t udwTemplateID, const PersonTimeTemplateInfo *pstInfo);
    uint32_t modifyTimeTemplatesCfg(uint32_t udwTemplateID, const PersonTimeTemplateInfo *pstInfo);
    uint32_t deleteTimeTemplatesCfg(uint32_t udwTemplateID);
    uint32_t getTimeTemplateUpdateList(TimeTemplateUpdateInfo *pstInfo);

    // ---- capacity and synchronisation to managed devices
    // GET ".../PeopleLibraries/Capacity" within udwTimeOut seconds (114 when
    // the device is silent that long).
    uint32_t getPersonLibCapacity(uint32_t udwTimeOut, PersonLibCapacityList *pstList);
    // PUT ".../Capacity", printed unformatted.
    uint32_t setPersonLibCapacity(const PersonLibCapacityList *pstList);
    uint32_t syncPersonLibToDevice(uint32_t udwLibID, const DeviceIDList *pstList);
    // 205 when the device lists no device or no member.
    uint32_t getPersonLibSyncInfoList(uint32_t udwLibID, CPersonLibSyncInfoList *pList);
    uint32_t getPersonLibSyncDetaiInfoList(const SyncQueryInfo *pstQuery, ListQueryResult *pstResult,
                                           CPersonSyncInfoList *pList);
    uint32_t getSyncProgress(uint32_t udwLibID, uint32_t *pudwPercent);

    // ---- alarm subscription
    // POST "/OVRA/V1.0/System/Event/Subscription": this host's local address
    // and the Ovra alarm server's port, 600 seconds, the info's type, picture
    // push mode and library condition. With a reply record the reply's ID
    // is required.
    uint32_t subscibeOvraAlarm(const OvraSubscribeInfo &stSubInfo, OvraSubscribeSuccInfo *pstSubSuccInfo);
    // PUT "/OVRA/V1.0/System/Event/Subscription/%u" {"Duration": 600}.
    uint32_t reNewOvraAlarm(uint32_t udwSubscribeID);
    // DELETE "/OVRA/V1.0/System/Event/Subscription/%u".
    uint32_t unSubscribeOvraAlarm(uint32_t udwSubscribeID);
};

}  // namespace ns_Velkit
