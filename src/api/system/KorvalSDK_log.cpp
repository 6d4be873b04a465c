// The device log (two forms) and the alarms of a channel, walked with
// Find / FindNext / FindClose.
#include <cstddef>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

FindTexts logTexts(const char *pszFail)
{
    FindTexts texts;
    texts.pszFail = pszFail;
    texts.pszSucceed = "success, find handle : %p";
    return texts;
}

// A record up to its reserved tail, which FindNext leaves to the caller.
// The texts come terminated inside their fields.
template <typename List, typename Rec>
uint32_t takeUpTo(List &list, Rec &caller, size_t udwBytes)
{
    std::memcpy(&caller, &list.front(), udwBytes);
    list.popFront();
    return 0u;
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindLogInfoList(LPVOID lpUserID, LogFindCond *pstLogFindCond)
{
    return findList<CLogQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstLogFindCond)},
        [&](CVudAdaice &dev, CLogQryList &list) { return dev.getLogInfoList(pstLogFindCond, &list); },
        logTexts(kFailUserFmt));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLogInfo(LPVOID lpFindHandle, LogInfo *pstLogInfo)
{
    return findNextWith<CLogQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstLogInfo)},
                                     QueryFamilyOf<CLogQryList>::kFamily, pstLogInfo,
                                     [](CLogQryList &list, LogInfo &caller) {
                                         return takeUpTo(list, caller, offsetof(LogInfo, byReserved));
                                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLogInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindLogInfoList_V30(LPVOID lpUserID, QueryCond *pstQueryCond,
                                                           ListQueryResult *pstQueryResult)
{
    return findList<CLogQryListV30>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstQueryResult)},
        [&](CVudAdaice &dev, CLogQryListV30 &list) {
            return dev.getLogInfoListV30(pstQueryCond, pstQueryResult, &list);
        },
        logTexts("fail, retcode : %d, userID : %p"));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextLogInfo_V30(LPVOID lpFindHandle, LogInfoV30 *pstLogInfo)
{
    return findNextWith<CLogQryListV30>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstLogInfo)},
                                        QueryFamilyOf<CLogQryListV30>::kFamily, pstLogInfo,
                                        [](CLogQryListV30 &list, LogInfoV30 &caller) {
                                            return takeUpTo(list, caller, offsetof(LogInfoV30, byReserved));
                                        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseLogInfoList_V30(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "succeed, find handle : %p");
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindAlarmInfoList(LPVOID lpUserID, AlarmFindCond *pstAlarmFindCond)
{
    return findList<CAlarmQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstAlarmFindCond)},
        [&](CVudAdaice &dev, CAlarmQryList &list) { return dev.getAlarmInfoList(pstAlarmFindCond, &list); },
        logTexts(kFailUserFmt));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextAlarmInfo(LPVOID lpFindHandle, AlarmInfo *pstAlarmInfo)
{
    return findNextWith<CAlarmQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstAlarmInfo)},
                                       QueryFamilyOf<CAlarmQryList>::kFamily, pstAlarmInfo,
                                       [](CAlarmQryList &list, AlarmInfo &caller) {
                                           // Only the time and the type are the caller's answer.
                                           caller.ddwTime = list.front().ddwTime;
                                           caller.udwAlarmType = list.front().udwAlarmType;
                                           list.popFront();
                                           return 0u;
                                       });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseAlarmInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}
