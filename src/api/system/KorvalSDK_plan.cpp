// Time-template and record-plan exports: templates added, changed, read and
// deleted in batches, the stream a channel records, plans added, deleted and
// switched, and the lists of templates and plans.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_find_fields.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailLower = "fail, retcode : %d, userID : %p";

// A batch export: once the device is found, and only for a request with
// items, check() refuses a result list that cannot hold a result per item
// (logging its own text, nothing sent); otherwise op(dev) sends the batch.
template <typename Check, typename Op>
BOOL batchCall(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, uint32_t udwItems,
               Check &&check, Op &&op, const char *pszFail)
{
    bool bRefused = false;
    return deviceCallAs(
        site, lpUserID, args,
        [&](CVudAdaice &dev) {
            uint32_t udwRet = udwItems > 0 ? check() : 0;
            bRefused = udwRet != 0;
            return bRefused ? udwRet : op(dev);
        },
        [&](uint32_t udwResult) {
            if (!bRefused) {
                logAt(site, LOG_LEVEL_ERR, pszFail, static_cast<int>(udwResult), lpUserID);
            }
        });
}

// The result list's room for udwItems results, then its array.
uint32_t checkResults(const ExportSite &site, const PlanResultList &stResults, uint32_t udwItems,
                      const char *pszTooSmall, const char *pszNoArray)
{
    if (stResults.udwNum < udwItems) {
        logAt(site, LOG_LEVEL_ERR, pszTooSmall, stResults.udwNum, udwItems);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (stResults.pstBatchList == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "%s", pszNoArray);
        return KORVAL_E_NULL_OBJECT;
    }
    return 0;
}

FindTexts findTexts()
{
    FindTexts texts;
    texts.pszSucceed = "success, find handle : %p";
    return texts;
}

}  // namespace

// ---------------------------------------------------------------- time templates

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddTimeTemplate(LPVOID lpUserID, const TimeTemplate *pstTimeTemplate,
                                                      UINT32 *pudwTemplateID)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplate), KV_ARG(pudwTemplateID)},
        [&](CVudAdaice &dev) { return dev.addTimeTemplate(pstTimeTemplate, pudwTemplateID); },
        "Add Time Template fail, retcode : %d, userID : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_BatchDeleteTimeTemplate(LPVOID lpUserID, const TemplateIDList *pstTemplateIDList,
                                                              PlanResultList *pstDeleteResults)
{
    return batchCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTemplateIDList), KV_ARG(pstDeleteResults)},
        pstTemplateIDList != nullptr ? pstTemplateIDList->udwNum : 0,
        [&]() -> uint32_t {
            if (pstDeleteResults->udwNum < pstTemplateIDList->udwNum) {
                logAt(KV_SITE, LOG_LEVEL_ERR,
                      "Need More Memory. pstDeleteResults->udwNum[%u] < pstTemplateIDList->udwNum[%u]",
                      pstDeleteResults->udwNum, pstTemplateIDList->udwNum);
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            if (pstTemplateIDList->pudwIDs == nullptr || pstDeleteResults->pstBatchList == nullptr) {
                logAt(KV_SITE, LOG_LEVEL_ERR, "pstTemplateIDList->pudwIDs[%p].pstDeleteResults->pstBatchList[%p].",
                      static_cast<void *>(pstTemplateIDList->pudwIDs),
                      static_cast<void *>(pstDeleteResults->pstBatchList));
                return KORVAL_E_NULL_OBJECT;
            }
            return 0;
        },
        [&](CVudAdaice &dev) { return dev.batchDeleteTimeTemplate(pstTemplateIDList, pstDeleteResults); },
        "Batch Delete Time Template fail, retcode : %d, userID : %p");
}

KV_RECORD_EXPORT(KORVAL_ModifyTimeTemplate, const TimeTemplate *, pstTimeTemplate, modifyTimeTemplate, kFailLower)

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetTimeTemplate(LPVOID lpUserID, TimeTemplate *pstTimeTemplate)
{
    return deviceCallAs(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTimeTemplate)},
        [&](CVudAdaice &dev) { return dev.getTimeTemplate(pstTimeTemplate); },
        [&](uint32_t udwResult) {
            logAt(KV_SITE, LOG_LEVEL_ERR, "Get Time Template[ID:%u] fail, retcode : %d, userID : %p",
                  pstTimeTemplate->udwID, static_cast<int>(udwResult), lpUserID);
        });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindTimeTemplateByTypeList(LPVOID lpUserID, UINT32 udwTemplateType)
{
    return findList<CTimeTemplateBaseInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CTimeTemplateBaseInfoList &list) {
            return dev.getTimeTemplateListV2(static_cast<int32_t>(udwTemplateType), &list);
        },
        findTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextTimeTemplateByTypeInfo(LPVOID lpFindHandle,
                                                                     TimeTemplateBaseInfo *pstTimeTemplate)
{
    return findNextFields<CTimeTemplateBaseInfoList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstTimeTemplate)}, pstTimeTemplate,
        [](TimeTemplateBaseInfo &stTo, const TimeTemplateBaseInfo &stFrom) {
            stTo.udwID = stFrom.udwID;
            copyTextField(stTo.szName, stFrom.szName);
            stTo.udwLastChange = stFrom.udwLastChange;
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseTimeTemplateByTypeList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- record stream and plans

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetRecordStreamType(LPVOID lpUserID, UINT32 udwChannelID,
                                                          UINT32 *pudwStreamType)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwStreamType)},
        [&](CVudAdaice &dev) { return dev.getRecordStreamType(udwChannelID, pudwStreamType); }, kFailLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetRecordStreamType(LPVOID lpUserID, UINT32 udwChannelID, UINT32 udwStreamType)
{
    return deviceCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev) { return dev.setRecordStreamType(udwChannelID, udwStreamType); }, kFailLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddRecordPlan(LPVOID lpUserID, const RecordPlanList *pstRecordPlanList,
                                                    PlanResultList *pstAddResults)
{
    return batchCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstRecordPlanList), KV_ARG(pstAddResults)},
        pstRecordPlanList != nullptr ? pstRecordPlanList->udwNum : 0,
        [&]() {
            return checkResults(KV_SITE, *pstAddResults, pstRecordPlanList->udwNum,
                                "Fail, pstAddResults->udwNum[%u], less than pstRecordPlanList->udwNum[%u]",
                                "Fail, pstAddResults->pstBatchList is NULL");
        },
        [&](CVudAdaice &dev) { return dev.addRecordPlan(pstRecordPlanList, pstAddResults); }, kFailLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePlan(LPVOID lpUserID, const PlanIDList *pstPlanIDList,
                                                 PlanResultList *pstDeleteResults)
{
    return batchCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPlanIDList), KV_ARG(pstDeleteResults)},
        pstPlanIDList != nullptr ? pstPlanIDList->udwNum : 0,
        [&]() {
            return checkResults(KV_SITE, *pstDeleteResults, pstPlanIDList->udwNum,
                                "Fail, pstDeleteResults->udwNum[%u], less than pstPlanIDList->udwNum[%u]",
                                "Fail, pstDeleteResults->pstBatchList is NULL");
        },
        [&](CVudAdaice &dev) { return dev.deletePlan(pstPlanIDList, pstDeleteResults); }, kFailLower);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlanStatus(LPVOID lpUserID, const PlanIDList *pstPlanIDList, UINT32 udwStatus,
                                                    PlanResultList *pstModifyResults)
{
    return batchCall(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPlanIDList), KV_ARG(pstModifyResults)},
        pstPlanIDList != nullptr ? pstPlanIDList->udwNum : 0,
        [&]() {
            return checkResults(KV_SITE, *pstModifyResults, pstPlanIDList->udwNum,
                                "Fail, pstModifyResults->udwNum[%u], less than pstPlanIDList->udwNum[%u]",
                                "Fail, pstModifyResults->pstBatchList is NULL");
        },
        [&](CVudAdaice &dev) { return dev.setPlanStatus(pstPlanIDList, udwStatus, pstModifyResults); }, kFailLower);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindRecordScheduleList(LPVOID lpUserID)
{
    return findList<CScheduleRecordList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CScheduleRecordList &list) { return dev.getRecordScheduleList(&list); }, findTexts());
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextRecordScheduleInfo(LPVOID lpFindHandle,
                                                                 RecordScheduleInfo *pstRecordScheduleInfo)
{
    return findNextFields<CScheduleRecordList>(
        KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstRecordScheduleInfo)}, pstRecordScheduleInfo,
        [](RecordScheduleInfo &stTo, const RecordScheduleInfo &stFrom) {
            // The request sequence and the bytes after the template name stay the caller's.
            stTo.dwEnabled = stFrom.dwEnabled;
            stTo.dwIsRedundantStorage = stFrom.dwIsRedundantStorage;
            stTo.udwPreRecordTime = stFrom.udwPreRecordTime;
            stTo.udwPostRecordTime = stFrom.udwPostRecordTime;
            std::memcpy(stTo.byRes1, stFrom.byRes1, sizeof(stTo.byRes1));
            stTo.dwWeekPlanEnabled = stFrom.dwWeekPlanEnabled;
            stTo.udwDayNum = stFrom.udwDayNum;
            std::memcpy(stTo.astDayPlan, stFrom.astDayPlan, sizeof(stTo.astDayPlan));
            stTo.udwID = stFrom.udwID;
            stTo.udwTimeTemplateID = stFrom.udwTimeTemplateID;
            copyTextField(stTo.szTimeTemplateName, stFrom.szTimeTemplateName);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseRecordScheduleList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}
