// The exports that take a whole list from a device in one call, as the
// hostile-device tests and the benchmark drive them: each Find with a
// condition of its own, and the reply a device gives to one of its requests
// with n small entries under the keys the reader takes. Header-only, for the
// benchmarks too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "common/base/korval_errors.h"
#include "hostile_device.h"
#include "onvif/onvif_recordings.h"

namespace korval_test {

struct HostileList {
    const char *pszName;
    bool bPaged;  // walks pages until the device's Total is reached
    // The reply's keys: the count, the list, one element; the Total and
    // Offset go in front when bPaged or bTotal. pszWrap names an object the
    // list sits in ("" for none).
    const char *pszCountKey;
    const char *pszListKey;
    const char *pszElement;
    bool bTotal;
    const char *pszWrap;
    // The Find; pstResult receives the page counts where the export has them.
    LPVOID (*find)(LPVOID lpUserID, ListQueryResult *pstResult);
    BOOL (*close)(LPVOID lpFindHandle);

    // The Data of a reply with n entries, the Total claimed and the offset
    // answered.
    std::string reply(size_t n, uint64_t ullTotal, uint32_t udwOffset) const
    {
        std::string out = "{";
        if (bPaged || bTotal) {
            out += "\"Total\":" + std::to_string(ullTotal) + ",\"Offset\":" + std::to_string(udwOffset) + ",";
        }
        std::string list = "\"" + std::string(pszCountKey) + "\":" + std::to_string(n) + ",\"" + pszListKey +
                           "\":" + repeatedArray(n, pszElement);
        out += pszWrap[0] != '\0' ? "\"" + std::string(pszWrap) + "\":{" + list + "}" : list;
        return out + "}";
    }
};

namespace hostile_lists {

inline LPVOID labels(LPVOID lp, ListQueryResult *)
{
    LabelFindData st{};
    return KORVAL_FindRecordLabelList(lp, &st);
}
inline LPVOID locks(LPVOID lp, ListQueryResult *)
{
    RecordLockQryInfo st{};
    return KORVAL_FindRecordLockList(lp, &st);
}
inline LPVOID videoCaps(LPVOID lp, ListQueryResult *) { return KORVAL_FindVideoDetailCapbilityList(lp); }
inline LPVOID devCaps(LPVOID lp, ListQueryResult *) { return KORVAL_FindDevCapbilityList(lp); }
inline LPVOID structData(LPVOID lp, ListQueryResult *) { return KORVAL_FindStructDataList(lp, 1, 2); }
inline LPVOID searchResults(LPVOID lp, ListQueryResult *pstResult)
{
    SearchResultQueryCond st{};
    st.udwTaskID = 1;
    st.udwLimit = 100000;
    return KORVAL_FindSearchResultList(lp, &st, pstResult);
}
inline LPVOID roles(LPVOID lp, ListQueryResult *) { return KORVAL_FindRoleInfoList(lp); }
inline LPVOID rolePermissions(LPVOID lp, ListQueryResult *)
{
    RoleInfo st{};
    st.udwID = 3;
    return KORVAL_FindRoleInfo(lp, &st);
}
inline LPVOID alarmTasks(LPVOID lp, ListQueryResult *) { return KORVAL_FindAlarmTaskList(lp, 1); }
inline LPVOID smartRecords(LPVOID lp, ListQueryResult *)
{
    SmartRecordFindCond st{};
    return KORVAL_FindSmartRecordList(lp, &st);
}
// A Find of a zeroed condition whose page counts go to pstResult (to a
// record of its own without one).
template <typename Cond, typename Find>
LPVOID findWithCounts(LPVOID lp, ListQueryResult *pstResult, Find &&find)
{
    Cond st{};
    ListQueryResult stOwn{};
    return find(lp, &st, pstResult != nullptr ? pstResult : &stOwn);
}
inline LPVOID vehicleRecords(LPVOID lp, ListQueryResult *pst)
{
    return findWithCounts<SmartQueryCond>(lp, pst, KORVAL_FindVehicleRecordInfoList);
}
inline LPVOID nonVehRecords(LPVOID lp, ListQueryResult *pst)
{
    return findWithCounts<SmartQueryCond>(lp, pst, KORVAL_FindNonVehRecordList);
}
inline LPVOID personRecords(LPVOID lp, ListQueryResult *pst)
{
    return findWithCounts<SmartQueryCond>(lp, pst, KORVAL_FindPersonRecordList);
}
inline LPVOID vehicleMembers(LPVOID lp, ListQueryResult *pst)
{
    return findWithCounts<QueryCondList>(lp, pst, [](LPVOID l, QueryCondList *c, ListQueryResult *r) {
        return KORVAL_FindVehicleMemberDetailList(l, 1, c, r);
    });
}
inline LPVOID parkPassRecords(LPVOID lp, ListQueryResult *pst)
{
    return findWithCounts<SmartQueryCond>(lp, pst, KORVAL_PARK_FindPassRecordList);
}
inline LPVOID orderPlans(LPVOID lp, ListQueryResult *pst)
{
    return findWithCounts<IPMFindCond>(lp, pst, KORVAL_IPM_FindOrderPlanInfoList);
}
inline LPVOID crossLinePictures(LPVOID lp, ListQueryResult *pstResult)
{
    PicQueryCond st{};
    st.udwSearchID = 1;
    PicQueryResult stPage{};
    LPVOID lpFind = KORVAL_FindCrossLinePicList(lp, &st, &stPage);
    if (pstResult != nullptr) {
        pstResult->udwTotal = stPage.udwTotal;
        pstResult->udwNum = stPage.udwNum;
    }
    return lpFind;
}

}  // namespace hostile_lists

// Pictures announced at 100,000 bytes that carry no data.
constexpr const char *kHostileSnapshot =
    R"({"TargetFileName":"t","PassRecordInfo":{"RecordID":1,"SnapshotImage":{"Area":{"left":1},)"
    R"("BigImage":{"Size":100000},"SmallImage":{"Size":100000}}}})";

inline const HostileList (&hostileLists())[17]
{
    static const HostileList kLists[17] = {
        {"KORVAL_FindRecordLabelList", true, "Num", "TagInfos",
         R"({"ChannelID":1,"Desc":"d","Time":7,"TagID":"t","ServerID":1})", true, "", hostile_lists::labels,
         KORVAL_FindCloseRecordLable},
        {"KORVAL_FindRecordLockList", true, "Num", "RecordlockInfoList",
         R"({"LocKID":"k","ChannelID":1,"LockDesc":"d","Begin":1,"End":2})", true, "", hostile_lists::locks,
         KORVAL_FindCloseRecordLockList},
        {"KORVAL_FindVideoDetailCapbilityList", true, "Num", "VideoDetailCapabilityInfoList",
         R"({"ID":1,"PTZCapability":{"IsPTZSupported":1}})", true, "", hostile_lists::videoCaps,
         KORVAL_FindCloseVideoDetailCapbility},
        {"KORVAL_FindDevCapbilityList", true, "Num", "DeviceCapabilityInfoList",
         R"({"ID":1,"SmartCapability":{"IsFaceSearchSupported":1}})", true, "", hostile_lists::devCaps,
         KORVAL_FindCloseDevCapbility},
        {"KORVAL_FindStructDataList", false, "ImageNum", "ImageInfoList", R"({"Index":1,"Size":100000})", false,
         "StructureDataInfo", hostile_lists::structData, KORVAL_FindCloseStructDataList},
        {"KORVAL_FindSearchResultList", false, "Num", "FacePassRecordList", kHostileSnapshot, true, "",
         hostile_lists::searchResults, KORVAL_FindCloseSearchResultList},
        {"KORVAL_FindRoleInfoList", false, "Num", "Roles", R"({"ID":1,"Name":"r","Level":1})", false, "",
         hostile_lists::roles, KORVAL_FindCloseRoleInfoList},
        {"KORVAL_FindRoleInfo", false, "Num", "Permissions",
         R"({"MajorPermission":1,"OrgNum":1,"Orgs":[1],"ChannelNum":1,"ChannelIDs":[2]})", false, "",
         hostile_lists::rolePermissions, KORVAL_FindCloseRolePermissionList},
        {"KORVAL_FindAlarmTaskList", false, "Num", "AlarmTaskInfoList", R"({"TaskID":1,"TVWallID":1,"Name":"t"})",
         false, "", hostile_lists::alarmTasks, KORVAL_FindCloseAlarmTaskList},
        {"KORVAL_FindSmartRecordList", false, "Nums", "RecordInfos", R"({"Begin":1,"End":2,"ServerID":1})", false,
         "", hostile_lists::smartRecords, KORVAL_FindClose},
        // Pictures announced just below the picture memory (3 MiB unless
        // set; below their own limits for the picture search and the
        // parking records) that carry no data, or two bytes of it.
        {"KORVAL_FindVehicleRecordInfoList", false, "Num", "VehicleRecognitionRecordDetailInfoList",
         R"({"RecordID":1,"PlateImage":{"Size":3000000},"VehicleImage":{"Size":3000000}})", true, "",
         hostile_lists::vehicleRecords, KORVAL_FindCloseVehicleRecordList},
        {"KORVAL_FindNonVehRecordList", false, "Num", "NonMotorVehicleRecordList",
         R"({"RecordID":1,"NoMotorVehicleImage":{"Size":3000000}})", true, "", hostile_lists::nonVehRecords,
         KORVAL_FindCloseNonVehRecordList},
        {"KORVAL_FindPersonRecordList", false, "Num", "PersonPassRecordInfoList",
         R"({"RecordID":1,"FaceImage":{"Size":3000000},"PersonImage":{"Size":3000000}})", true, "",
         hostile_lists::personRecords, KORVAL_FindClosePersonRecordList},
        {"KORVAL_FindVehicleMemberDetailList", false, "Num", "VehicleList",
         R"({"ID":1,"VehicleAttr":{"VehicleImage":{"Size":3000000}}})", true, "", hostile_lists::vehicleMembers,
         KORVAL_FindCloseVehicleMemberDetail},
        {"KORVAL_FindCrossLinePicList", false, "Num", "CrossLineDetectionInfoList", R"({"ID":1,"Size":1000000})",
         true, "", hostile_lists::crossLinePictures, KORVAL_FindCloseCrossLinePicList},
        {"KORVAL_PARK_FindPassRecordList", false, "Num", "PassRecordInfoList",
         R"({"RecordID":1,"PlateImage":{"Size":1399999,"Data":"aGk="}})", true, "", hostile_lists::parkPassRecords,
         KORVAL_PARK_FindClosePassRecordList},
        {"KORVAL_IPM_FindOrderPlanInfoList", false, "Num", "OrderInfoList", R"({"OrderID":1,"OrderType":1})", true,
         "", hostile_lists::orderPlans, KORVAL_IPM_FindCloseOrderPlanInfoList},
    };
    return kLists;
}

// The answer of a device whose list has no end: every page holds the
// entries asked for (perPage when the page names no Limit, or is not paged)
// at the offset asked, and the Total is 2^31 - 1.
inline HostileAnswer endlessAnswer(const HostileList &list, size_t perPage = 500)
{
    return [&list, perPage](const devsim::Request &r) {
        PageAsked page = pageAsked(r);
        const size_t n = page.udwLimit != 0 && page.udwLimit < perPage ? page.udwLimit : perPage;
        return list.reply(n, 2147483647u, page.udwOffset);
    };
}

// The answer of a device that sends n entries in one reply (its Total n):
// built once, as a device that holds them would.
inline HostileAnswer manyAnswer(const HostileList &list, size_t n)
{
    auto text = std::make_shared<std::string>(list.reply(n, n, 0));
    return [text](const devsim::Request &) { return *text; };
}

// The record searches of an ONVIF session: each polls a search on the
// device until the device reports it completed (the file search of all
// types through the event search, of one type through the plus service, as
// ".type4" names it). udwCode is the last error of a search whose results
// pass what one call gathers.
struct HostileSearch {
    const char *pszName;
    uint32_t udwCode;
    LPVOID (*find)(LPVOID lpUserID);
};

namespace hostile_searches {

constexpr INT64 kJan1 = 1704067200;  // 2024-01-01T00:00:00Z

inline RecordFindCond fileCond(INT32 dwFileType)
{
    RecordFindCond st{};
    st.udwChannelID = 1;
    st.dwFileType = dwFileType;
    st.ddwBegin = kJan1;
    st.ddwEnd = kJan1 + 86399;
    return st;
}
inline LPVOID events(LPVOID lp)
{
    const RecordFindCond st = fileCond(0);
    return KORVAL_FindFile(lp, &st);
}
inline LPVOID plusByType(LPVOID lp)
{
    const RecordFindCond st = fileCond(4);
    return KORVAL_FindFile(lp, &st);
}
inline LPVOID byEvent(LPVOID lp)
{
    EventFileFindCond st{};
    st.dwRelationOfTypes = 1;
    st.dwEventNum = 1;
    st.audwEventTypes[0] = 2;
    st.udwChannelID = 1;
    st.ddwBegin = kJan1;
    st.ddwEnd = kJan1 + 86399;
    return KORVAL_FindFileByEvent(lp, &st);
}
// A motion search of channel 1 over the day, its first cell selected.
inline SmartFindCond smartCond()
{
    SmartFindCond st{};
    st.udwSensitivity = 4;
    st.udwChannelID = 1;
    st.ddwBegin = kJan1;
    st.ddwEnd = kJan1 + 86399;
    st.abyGrid[0][0] = 1;
    return st;
}
inline LPVOID bySmart(LPVOID lp)
{
    SmartFindCond st = smartCond();
    return KORVAL_FindFileBySmart(lp, &st);
}

}  // namespace hostile_searches

inline const HostileSearch (&hostileSearches())[4]
{
    static const HostileSearch kSearches[4] = {
        {"KORVAL_FindFile", ns_Velkit::kErrSearchFailed, hostile_searches::events},
        {"KORVAL_FindFile.type4", ns_Velkit::kErrSearchFailed, hostile_searches::plusByType},
        {"KORVAL_FindFileByEvent", ns_Velkit::kErrBadReply, hostile_searches::byEvent},
        {"KORVAL_FindFileBySmart", ns_Velkit::kErrBadReply, hostile_searches::bySmart},
    };
    return kSearches;
}

// The recordings of a camera whose search never completes: n recordings of
// 1 January 2024 on VS_1, of every type the searches ask for, and every
// results reply Searching with as many of them as the request allows.
inline devsim::OnvifRecordings endlessRecordings(size_t n)
{
    devsim::OnvifRecordings recs;
    for (size_t i = 0; i < n; ++i) {
        devsim::OnvifRecording r;
        r.token = "REC_" + std::to_string(i);
        r.start = hostile_searches::kJan1 + 3600 + static_cast<int64_t>(i);
        r.end = r.start + 1;
        r.types = {"Normal", "Motion", "Smart"};
        r.size = 1;
        recs.recordings.push_back(r);
    }
    recs.endless = true;
    return recs;
}

}  // namespace korval_test
