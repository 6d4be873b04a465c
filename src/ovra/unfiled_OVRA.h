// The requests not filed under another area: platform views, e-maps, older video-wall requests, channel lists.
// Operations not declared here answer 203 through the stubs of
// COvraAreaUnfiled (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "KorvalSDK.h"
#include "src/core/DevLoginInfo.h"
#include "src/core/QueryLists.h"
#include "src/ovra/ovra_area_stubs.h"
#include "src/ovra/ovra_record_traits.h"

namespace ns_Velkit {

// Records of unfiled_chn_records.h (it needs the hub's channel base record).
struct OvraVMSVersionInfo;
struct OvraDevCapabilityInfo;
struct OvraVideoChnQuery;
struct OvraVideoChnModifyList;
struct OvraModifyResultList;
struct OvraChnNameInfo;
class CSystemCapbilityQryList;
class CDevCapbilityQryList;
class CDevChnQryList;
class CDevVideoChnInfoQryList;

// The hub writes the kind asked for into the channel list.
template <>
struct OvraChnQueryTraits<CDevChnQryList> {
    static void setChnType(CDevChnQryList &list, uint32_t udwChnType);
};

class CUnfiledOVRA : public COvraAreaUnfiled {
public:
    // ---- small requests of their own (unfiled_misc_OVRA.cpp)
    uint32_t resetPassengerFlow(int32_t dwChn);
    uint32_t getFaceRegcognizeCap(uint32_t &udwSupport);
    uint32_t getVideoDayNums(int32_t dwChn, uint32_t &udwDayNums);
    uint32_t uploadFirmwareChl(const std::string &strFileName, const std::string &strTaskID);
    // The reply text from its first "{", the envelope left in it.
    uint32_t sendWithWait(const char *pszUri, uint32_t udwMethod, const char *pszInputData, std::string &strReply);
    // Also sets the process-wide picture memory size before anything is sent.
    uint32_t setSDKDevConfig(const SDKDevConfig &stConfig);

    // ---- version and capabilities (unfiled_chn_OVRA.cpp)
    // Read before any login: no device object, no authorisation.
    static uint32_t getVMSVersionInfo(const DevLoginInfo &stInfo, OvraVMSVersionInfo *pstVersionInfo);
    uint32_t getSystemCap(uint32_t udwServerID, CSystemCapbilityQryList *pList, uint32_t *pudwSize);
    uint32_t getDevCap(OvraDevCapabilityInfo *pstInfo);
    uint32_t getDevCapList(CDevCapbilityQryList *pList);
    // ---- channel lists of one kind; the paged paths end in "Offset="
    uint32_t getEncodeChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getDecodeChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getAlarmInChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getAlarmOutChnList(const char *pszPath, CDevChnQryList *pList);
    uint32_t getAudioChnList(const char *pszPath, CDevChnQryList *pList);
    // ---- video channels of a platform, channel modifications
    uint32_t findVideoChnList(const OvraVideoChnQuery *pstFindCond, CDevVideoChnInfoQryList *pList);
    uint32_t modifyVideoChnList(uint32_t udwDevID, const OvraVideoChnModifyList *pstVideoChnInfoList,
                                OvraModifyResultList *pstResultInfoList);
    uint32_t modifyChnInfo(const OvraChnNameInfo *pstChnInfo);

    // ---- week plans (unfiled_plan_OVRA.cpp): 0, -1 for an event or command
    // outside its table (nothing sent), 102 for a null record, 204 for a list
    // the reply must carry, or the verb's code.
    // The path word of a week-plan event, the URL format of a command code.
    static uint32_t getWeekPlanEvent(uint32_t udwEvent, std::string &strWord);
    static uint32_t getWeekPlanURL(uint32_t udwCommand, std::string &strFormat);
    uint32_t setChnWeekPlanStatus(int32_t dwChn, uint32_t udwEvent, int32_t dwEnable);
    // The word is left as it was when the reply lacks "Enable".
    uint32_t getChnWeekPlanStatus(int32_t dwChn, uint32_t udwEvent, uint32_t *pbWeekPlanStatus);
    uint32_t setChnWeekPlan(int32_t dwChn, uint32_t udwEvent, const WeekPlan *pstWeekPlan);
    uint32_t getChnWeekPlan(int32_t dwChn, uint32_t udwEvent, WeekPlan *pstWeekPlan);
    uint32_t getWeekPlanInfo(int32_t dwChn, uint32_t udwCommand, WeekPlanInfo *pstWeekPlan);
    uint32_t setWeekPlanInfo(int32_t dwChn, uint32_t udwCommand, const WeekPlanInfo *pstWeekPlan);

    // ---- time templates and holidays (unfiled_plan_OVRA.cpp): 0, 102 for a
    // null record, or the verb's code. The list: 204 without "TimeTemplates",
    // 205 for an empty one. The template: 202 without "TimeRange". The
    // holidays: 202 without "HolidayInfos".
    uint32_t getTimeTemplateList(int32_t dwTemplateType, TemplateList *pstTemplateList);
    uint32_t getTimeTemplateInfo(int32_t dwTemplateID, TimeTemplateInfo *pstTimeTemplateInfo);
    uint32_t getHolidayInfoList(HolidayInfoList *pstHolidayInfoList);

    // ---- device discovery run by a platform
    uint32_t discoverDevice(const DiscoverCondInfo *pstCond);
    uint32_t findDiscoverDeviceInfoList(const DiscoverFindCond *pstCond, CDiscoverDevInfoQryList *pList);

private:
    template <typename Rec, typename Fill>
    uint32_t readPagedChnList(const char *pszPrefix, const char *pszListKey, uint32_t udwType, bool bKeepMissing,
                              std::list<Rec> &lstOut, Fill fill);
    template <typename Rec, typename Fill>
    uint32_t readChnList(const char *pszPath, const char *pszListKey, uint32_t udwType, std::list<Rec> &lstOut,
                         Fill fill);
};

}  // namespace ns_Velkit
