// The intelligent-analysis exports of the searches a device runs over what
// it stored: cross-line and intrusion pictures, object searches, search by
// image, and the structured data of one object. FindNext hands a result to
// the caller's record, its pictures and nested arrays into the caller's own
// buffers, and keeps the record when they are too small.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/api/smart/struct_data_copy.h"
#include "src/core/search_record_tree.h"

using namespace ns_Velkit;

namespace {

// ------------------------------------------------------------------ picture searches

struct PicSearchTexts {
    const char *pszStartFail;
    const char *pszProgressFail;
    const char *pszFindFail;  // (code, userID, searchID)
    const char *pszStopFail;
};
constexpr PicSearchTexts kCrossLineTexts = {
    "StartGetCrossLinePic fail, retcode : %d, userID : %p", "GetCrossLinePicProg fail, retcode : %d, userID : %p",
    "findCrossLinePicList fail, retcode : %d, userID : %p, searchID:%d",
    "StopGetCrossLinePic fail, retcode : %d, userID : %p"};
constexpr PicSearchTexts kIntrusionTexts = {
    "StartGetInstrusionDetecPic fail, retcode : %d, userID : %p",
    "GetInstrusionDetecPicProg fail, retcode : %d, userID : %p", "fail, retcode : %d, userID : %p, searchID:%d",
    "StopGetInstrusionDetecPic fail, retcode : %d, userID : %p"};
constexpr PicSearchTexts kObjectTexts = {"fail, retcode : %d, userID : %p", "fail, retcode : %d, userID : %p",
                                         "fail, retcode : %d, userID : %p, searchID:%d",
                                         "fail, retcode : %d, userID : %p"};

SmartTexts failText(const char *pszFail)
{
    SmartTexts texts;
    texts.pszFail = pszFail;
    return texts;
}

// A search's result page; the failure names the search.
template <typename List, typename Op>
LPVOID findSearchPage(const ExportSite &site, void *lpUserID, const PicQueryCond *pstCond,
                      std::initializer_list<ArgCheck> args, const char *pszNullList, const char *pszFail, Op &&op)
{
    FindTexts texts;
    texts.pszNullList = pszNullList;
    texts.pszSucceed = nullptr;
    return findListLogged<List>(site, lpUserID, args, op, texts, [&](uint32_t udwResult) {
        logAt(site, LOG_LEVEL_ERR, pszFail, static_cast<int>(udwResult), lpUserID,
              static_cast<int>(pstCond->udwSearchID));
    });
}

// The plain exports every search family has: op is the family's device
// operation.
template <typename Start, typename Rec>
BOOL searchStart(const ExportSite &site, void *lpUserID, Rec *pstStartInfo, UINT32 *pudwSearchID, Start start,
                 const char *pszFail)
{
    return smartCall(site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstStartInfo), KV_ARG(pudwSearchID)},
                     [&](CVudAdaice &dev) { return (dev.*start)(pstStartInfo, pudwSearchID); }, failText(pszFail));
}

BOOL searchProgress(const ExportSite &site, void *lpUserID, UINT32 udwSearchID, UINT32 *pudwPercent,
                    uint32_t (CVudAdaice::*progress)(uint32_t, uint32_t *), const char *pszFail)
{
    return smartCall(site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwPercent)},
                     [&](CVudAdaice &dev) { return (dev.*progress)(udwSearchID, pudwPercent); }, failText(pszFail));
}

BOOL searchStop(const ExportSite &site, void *lpUserID, UINT32 udwSearchID, uint32_t (CVudAdaice::*stop)(uint32_t),
                const char *pszFail)
{
    return smartCall(site, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return (dev.*stop)(udwSearchID); },
                     failText(pszFail));
}

template <typename List, typename Result>
LPVOID searchFind(const ExportSite &site, void *lpUserID, PicQueryCond *pstQueryCond, Result *pstQueryResult,
                  uint32_t (CVudAdaice::*find)(const PicQueryCond *, Result *, List *), const char *pszNullList,
                  const char *pszFail)
{
    return findSearchPage<List>(site, lpUserID, pstQueryCond,
                                {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstQueryResult)}, pszNullList,
                                pszFail, [&](CVudAdaice &dev, List &list) {
                                    return (dev.*find)(pstQueryCond, pstQueryResult, &list);
                                });
}

uint32_t handOverPicture(CPicDataQryList &list, PicDataInfo &stTo)
{
    PicDataInfo &stFrom = list.front();
    stTo.udwID = stFrom.udwID;
    stTo.udwTime = stFrom.udwTime;
    copyTextField(stTo.szName, stFrom.szName);
    if (stTo.pcPicData != nullptr && stFrom.pcPicData != nullptr && stFrom.udwSize != 0) {
        stTo.udwSize = stFrom.udwSize;
        std::memcpy(stTo.pcPicData, stFrom.pcPicData, stFrom.udwSize);
    }
    releasePicData(stFrom);
    list.popFront();
    return 0;
}

// The riders of every queued object fit the caller's objects of the same
// index (objects, their room and array already checked).
uint32_t checkObjectRiders(const ExportSite &site, void *lpFindHandle, const ObjectResultInfo &stFrom,
                           ObjectResultInfo &stTo)
{
    bool bFit = true;
    for (uint32_t i = 0; i < stFrom.udwObjectNum; ++i) {
        bFit = ridersFit(&stFrom.pstObjectInfoList[i].stNonMotorVehicleInfo, 1,
                         &stTo.pstObjectInfoList[i].stNonMotorVehicleInfo) &&
               bFit;
    }
    if (!bFit) {
        logAt(site, LOG_LEVEL_ERR, "pstPersonOnNoVehicleInfoList need more memory. lpFindHandle[%p]", lpFindHandle);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    return 0;
}

uint32_t handOverObjectResult(const ExportSite &site, void *lpFindHandle, CObjectSearchDataQryList &list,
                              ObjectResultInfo &stTo)
{
    ObjectResultInfo &stFrom = list.front();
    if (stFrom.udwObjectNum != 0 && stFrom.udwObjectNum > stTo.udwObjectNum) {
        stTo.udwObjectNum = stFrom.udwObjectNum;
        logAt(site, LOG_LEVEL_ERR, "pstObjectResultInfo need more memory. lpFindHandle[%p]", lpFindHandle);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (stFrom.udwObjectNum != 0 && stTo.pstObjectInfoList == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "pstObjectInfoList is NULL. lpFindHandle[%p]", lpFindHandle);
        return KORVAL_E_NULL_OBJECT;
    }
    uint32_t udwRet = checkObjectRiders(site, lpFindHandle, stFrom, stTo);
    if (udwRet != 0) {
        return udwRet;
    }
    stTo.udwRecordID = stFrom.udwRecordID;
    stTo.udwType = stFrom.udwType;
    stTo.udwTime = stFrom.udwTime;
    stTo.udwChannelID = stFrom.udwChannelID;
    copyTextField(stTo.szChannelName, stFrom.szChannelName);
    copyFile(stFrom.stFullPicture, stTo.stFullPicture);
    for (uint32_t i = 0; i < stFrom.udwObjectNum; ++i) {
        const SearchObjectInfo &a = stFrom.pstObjectInfoList[i];
        SearchObjectInfo &b = stTo.pstObjectInfoList[i];
        b.udwObjectID = a.udwObjectID;
        copyFile(a.stObjectPicture, b.stObjectPicture);
        b.udwObjectType = a.udwObjectType;
        copyFaceObject(a.stFaceInfo, b.stFaceInfo);
        copyPersonObject(a.stPersonInfo, b.stPersonInfo);
        copyNonMotorObject(a.stNonMotorVehicleInfo, b.stNonMotorVehicleInfo);
        copyVehicleObject(a.stVehicleInfo, b.stVehicleInfo);
    }
    stTo.udwObjectNum = stFrom.udwObjectNum;
    releaseObjectResult(stFrom);
    list.popFront();
    return 0;
}

// ------------------------------------------------------------------ structured data

uint32_t handOverStructData(const ExportSite &site, void *lpFindHandle, CStructDataInfoList &list,
                            StructDataInfo &stTo)
{
    StructDataInfo &stFrom = list.front();
    struct Part {
        const char *pszCount;
        const char *pszPointer;
        uint32_t udwNeed;
        uint32_t &udwRoom;
        const void *pArray;
    } const parts[] = {
        {"Face Num:%d, Need Num:%d", "Face Pointer:%p", stFrom.udwFaceNum, stTo.udwFaceNum, stTo.pstFaceInfoList},
        {"Person Num:%d, Need Num:%d", "Person Pointer:%p", stFrom.udwPersonNum, stTo.udwPersonNum,
         stTo.pstPersonInfoList},
        {"NonMotor Num:%d, Need Num:%d", "NonMotor Pointer:%p", stFrom.udwNonMotorVehicleNum,
         stTo.udwNonMotorVehicleNum, stTo.pstNonMotorVehicleInfoList},
        {"Vehicle Num:%d, Need Num:%d", "Vehicle Pointer:%p", stFrom.udwVehicleNum, stTo.udwVehicleNum,
         stTo.pstVehicleInfoList},
        {"Image Num:%d, Need Num:%d", "Image Pointer:%p", stFrom.udwImageNum, stTo.udwImageNum,
         stTo.pstImageInfoList},
    };
    bool bShort = false;
    for (const Part &p : parts) {
        bShort = bShort || (p.udwNeed != 0 && p.udwNeed > p.udwRoom);
    }
    if (bShort) {
        for (const Part &p : parts) {
            logAt(site, LOG_LEVEL_ERR, p.pszCount, static_cast<int>(p.udwRoom), static_cast<int>(p.udwNeed));
            p.udwRoom = p.udwNeed;
        }
        logAt(site, LOG_LEVEL_ERR, "pstStructDataInfo need more memory. lpFindHandle[%p]", lpFindHandle);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    bool bNoArray = false;
    for (const Part &p : parts) {
        bNoArray = bNoArray || (p.udwRoom != 0 && p.pArray == nullptr);
    }
    if (bNoArray) {
        logAt(site, LOG_LEVEL_ERR, "Memory allocation failed. lpFindHandle[%p]", lpFindHandle);
        for (const Part &p : parts) {
            logAt(site, LOG_LEVEL_ERR, p.pszPointer, p.pArray);
        }
        return KORVAL_E_NO_MEMORY;
    }
    if (!ridersFit(stFrom.pstNonMotorVehicleInfoList, stFrom.udwNonMotorVehicleNum, stTo.pstNonMotorVehicleInfoList)) {
        logAt(site, LOG_LEVEL_ERR, "pstPersonOnNoVehicleInfoList need more memory. lpFindHandle[%p]", lpFindHandle);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    copyStructData(stFrom, stTo);
    releaseStructDataInfo(stFrom);
    list.popFront();
    return 0;
}

// ------------------------------------------------------------------ search by image

// A snapshot picture into the caller's buffer when its capacity holds it;
// udwSize reads the picture's size either way.
void handOverSnapshot(const OvraFileInfo &stFrom, OvraFileInfo &stTo, uint32_t udwRoom, const ExportSite &site,
                      const char *pszShortFmt)
{
    if (stTo.pData != nullptr && stFrom.pData != nullptr && udwRoom >= stFrom.udwSize) {
        std::memcpy(stTo.pData, stFrom.pData, stFrom.udwSize);
    } else {
        logAt(site, LOG_LEVEL_INF, pszShortFmt, stFrom.udwSize, udwRoom);
    }
}

void handOverPassRecord(const ExportSite &site, const SearchPassRecordResult &stFrom, SearchPassRecordResult &stTo)
{
    OvraFileInfo &stSmall = stTo.stSnapshotImage.stSmallImage;
    OvraFileInfo &stBig = stTo.stSnapshotImage.stBigImage;
    const uint32_t udwSmallRoom = stSmall.udwSize;
    const uint32_t udwBigRoom = stBig.udwSize;
    uint8_t *pSmall = stSmall.pData;
    uint8_t *pBig = stBig.pData;
    stTo = stFrom;
    stSmall.pData = pSmall;
    stBig.pData = pBig;
    handOverSnapshot(stFrom.stSnapshotImage.stSmallImage, stSmall, udwSmallRoom, site,
                     "Failed, SmallImageDecodeSize: %u, "
                     "pstSearchResult->stPassRecordResult.stSnapshotImage.stSmallImage.udwSize = %u");
    handOverSnapshot(stFrom.stSnapshotImage.stBigImage, stBig, udwBigRoom, site,
                     "Failed, BigImageDecodeSize: %u, "
                     "pstSearchResult->stPassRecordResult.stSnapshotImage.stBigImage.udwSize = %u");
}

// An array the caller gave (a null one is simply not filled) that is too
// small for what is queued.
bool exceeds(uint32_t udwNeed, uint32_t udwRoom, const void *pArray)
{
    return pArray != nullptr && udwNeed != 0 && udwNeed > udwRoom;
}

uint32_t handOverSearchResult(const ExportSite &site, void *lpFindHandle, CSearchResultList &list,
                              SearchResult &stTo)
{
    SearchResult &stFrom = list.front();
    if (stFrom.udwType == 2) {
        const OvraPersonInfo &stQ = stFrom.stPersonResult.stPersonInfo;
        OvraPersonInfo &stC = stTo.stPersonResult.stPersonInfo;
        if (exceeds(stQ.udwBelongLibNum, stC.udwBelongLibNum, stC.pudwBelongLibIDList) ||
            exceeds(stQ.udwCustomNum, stC.udwCustomNum, stC.pstCustomValueList) ||
            exceeds(stQ.udwTimeTemplateNum, stC.udwTimeTemplateNum, stC.pstTimeTemplateList)) {
            stC.udwBelongLibNum = stQ.udwBelongLibNum;
            stC.udwCustomNum = stQ.udwCustomNum;
            stC.udwTimeTemplateNum = stQ.udwTimeTemplateNum;
            logAt(site, LOG_LEVEL_ERR, "pstSearchResult need more memory. lpFindHandle[%p]", lpFindHandle);
            return KORVAL_E_NEED_MORE_MEMORY;
        }
    }
    stTo.udwType = stFrom.udwType;
    if (stFrom.udwType == 1) {
        handOverPassRecord(site, stFrom.stPassRecordResult, stTo.stPassRecordResult);
    } else if (stFrom.udwType == 2) {
        SearchPersonResult &stPerson = stTo.stPersonResult;
        copyTextField(stPerson.szTargetFileName, stFrom.stPersonResult.szTargetFileName);
        stPerson.udwSimilarity = stFrom.stPersonResult.udwSimilarity;
        copyPersonRecord(stFrom.stPersonResult.stPersonInfo, stPerson.stPersonInfo);
    } else {
        logAt(site, LOG_LEVEL_WAR, "Unknow type:%d", static_cast<int>(stFrom.udwType));
    }
    releaseSearchResult(stFrom);
    list.popFront();
    return 0;
}

}  // namespace

// ------------------------------------------------------------------ cross-line pictures

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartGetCrossLinePic(LPVOID lpUserID, PicSearchStartInfo *pstStartInfo,
                                                           UINT32 *pudwSearchID)
{
    return searchStart(KV_SITE, lpUserID, pstStartInfo, pudwSearchID, &CVudAdaice::startGetCrossLinePic,
                       kCrossLineTexts.pszStartFail);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetCrossLinePicProg(LPVOID lpUserID, UINT32 udwSearchID, UINT32 *pudwPercent)
{
    return searchProgress(KV_SITE, lpUserID, udwSearchID, pudwPercent, &CVudAdaice::getCrossLinePicProg,
                          kCrossLineTexts.pszProgressFail);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindCrossLinePicList(LPVOID lpUserID, PicQueryCond *pstPicQueryCond,
                                                             PicQueryResult *pstPicQueryResult)
{
    return searchFind<CPicDataQryList>(KV_SITE, lpUserID, pstPicQueryCond, pstPicQueryResult,
                                       &CVudAdaice::findCrossLinePicList, "pCPicDataQryList null point, userID : %p",
                                       kCrossLineTexts.pszFindFail);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextCrossLinePicInfo(LPVOID lpFindHandle, PicDataInfo *pstPicDataInfo)
{
    return smartFindNext<CPicDataQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstPicDataInfo)},
                                          pstPicDataInfo, handOverPicture);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseCrossLinePicList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetCrossLinePic(LPVOID lpUserID, UINT32 udwSearchID)
{
    return searchStop(KV_SITE, lpUserID, udwSearchID, &CVudAdaice::stopGetCrossLinePic, kCrossLineTexts.pszStopFail);
}

// ------------------------------------------------------------------ intrusion pictures

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartGetInstrusionDetecPic(LPVOID lpUserID, PicSearchStartInfo *pstStartInfo,
                                                                 UINT32 *pudwSearchID)
{
    return searchStart(KV_SITE, lpUserID, pstStartInfo, pudwSearchID, &CVudAdaice::startGetInstrusionDetecPic,
                       kIntrusionTexts.pszStartFail);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetInstrusionDetecPicProg(LPVOID lpUserID, UINT32 udwSearchID,
                                                                UINT32 *pudwPercent)
{
    return searchProgress(KV_SITE, lpUserID, udwSearchID, pudwPercent, &CVudAdaice::getInstrusionDetecPicProg,
                          kIntrusionTexts.pszProgressFail);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindInstrusionDetecPicList(LPVOID lpUserID, PicQueryCond *pstPicQueryCond,
                                                                   PicQueryResult *pstPicQueryResult)
{
    return searchFind<CPicDataQryList>(KV_SITE, lpUserID, pstPicQueryCond, pstPicQueryResult,
                                       &CVudAdaice::findInstrusionDetecPicList,
                                       "pCPicDataQryList null point, userID : %p", kIntrusionTexts.pszFindFail);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextInstrusionDetecPicInfo(LPVOID lpFindHandle,
                                                                     PicDataInfo *pstPicDataInfo)
{
    return smartFindNext<CPicDataQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstPicDataInfo)},
                                          pstPicDataInfo, handOverPicture);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseInstrusionDetecPicList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopGetInstrusionDetecPic(LPVOID lpUserID, UINT32 udwSearchID)
{
    return searchStop(KV_SITE, lpUserID, udwSearchID, &CVudAdaice::stopGetInstrusionDetecPic,
                      kIntrusionTexts.pszStopFail);
}

// ------------------------------------------------------------------ object search

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StartObjectSearch(LPVOID lpUserID, ObjectSearchStartInfo *pstStartInfo,
                                                        UINT32 *pudwSearchID)
{
    return searchStart(KV_SITE, lpUserID, pstStartInfo, pudwSearchID, &CVudAdaice::startObjectSearch,
                       kObjectTexts.pszStartFail);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetObjectSearchProg(LPVOID lpUserID, UINT32 udwSearchID, UINT32 *pudwPercent)
{
    return searchProgress(KV_SITE, lpUserID, udwSearchID, pudwPercent, &CVudAdaice::getObjectSearchProg,
                          kObjectTexts.pszProgressFail);
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindObjectSearchList(LPVOID lpUserID, PicQueryCond *pstQueryCond,
                                                             PicQueryResult *pstQueryResult)
{
    return searchFind<CObjectSearchDataQryList>(KV_SITE, lpUserID, pstQueryCond, pstQueryResult,
                                                &CVudAdaice::findObjectSearchList,
                                                "pCObjectSearchDataQryList null point, userID : %p",
                                                kObjectTexts.pszFindFail);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextObjectSearchInfo(LPVOID lpFindHandle,
                                                               ObjectResultInfo *pstObjectResultInfo)
{
    const ExportSite site = KV_SITE;
    return smartFindNext<CObjectSearchDataQryList>(
        site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstObjectResultInfo)}, pstObjectResultInfo,
        [&](CObjectSearchDataQryList &list, ObjectResultInfo &stTo) {
            return handOverObjectResult(site, lpFindHandle, list, stTo);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseObjectSearchList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_StopObjectSearch(LPVOID lpUserID, UINT32 udwSearchID)
{
    return searchStop(KV_SITE, lpUserID, udwSearchID, &CVudAdaice::stopObjectSearch, kObjectTexts.pszStopFail);
}

// ------------------------------------------------------------------ search by image

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreateSearchByImageTask(LPVOID lpUserID, UINT32 udwDevID, UINT32 *pudwTaskID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pudwTaskID)},
                     [&](CVudAdaice &dev) { return dev.createSearchByImageTask(udwDevID, pudwTaskID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSearchByImageTaskList(LPVOID lpUserID, UINT32 udwDevID,
                                                               SearchTaskList *pstSearchTaskList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSearchTaskList)},
                     [&](CVudAdaice &dev) { return dev.getSearchByImageTaskList(udwDevID, pstSearchTaskList); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSearchByImageTask(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID,
                                                           SearchTask *pstSearchTask)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSearchTask)},
                     [&](CVudAdaice &dev) { return dev.getSearchByImageTask(udwTaskID, udwDevID, pstSearchTask); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeleteSearchByImageTask(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)},
                     [&](CVudAdaice &dev) { return dev.delSearchByImageTask(udwTaskID, udwDevID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ControlSearchByImageTask(LPVOID lpUserID,
                                                               ControlSearchTask *pstControlSearchTask)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstControlSearchTask)},
                     [&](CVudAdaice &dev) { return dev.controlSearchByImageTask(pstControlSearchTask); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddSearchParam(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID,
                                                     SearchParam *pstSearchParam)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSearchParam)},
                     [&](CVudAdaice &dev) { return dev.addSearchParam(udwTaskID, udwDevID, pstSearchParam); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSearchProgress(LPVOID lpUserID, UINT32 udwTaskID, UINT32 udwDevID,
                                                        SearchProgress *pstSearchProgress)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSearchProgress)},
                     [&](CVudAdaice &dev) { return dev.getSearchProgress(udwTaskID, udwDevID, pstSearchProgress); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSearchResultList(LPVOID lpUserID, SearchResultQueryCond *pstQueryCond,
                                                             ListQueryResult *pstResultInfo)
{
    const ExportSite site = KV_SITE;
    FindTexts texts;
    texts.pszNullList = "pstSearchResultList null point, userID : %p";
    texts.pszFail = "Fail, retcode : %d, UserID : %p";
    texts.pszSucceed = "success,  find handle : %p";
    texts.pszNotFound = "Not find the device userID: %p";
    return findList<CSearchResultList>(
        site, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryCond), KV_ARG(pstResultInfo)},
        [&](CVudAdaice &dev, CSearchResultList &list) {
            return dev.findSearchResultList(pstQueryCond, pstResultInfo, &list);
        },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSearchResultInfo(LPVOID lpFindHandle, SearchResult *pstSearchResult)
{
    const ExportSite site = KV_SITE;
    return smartFindNext<CSearchResultList>(site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstSearchResult)},
                                            pstSearchResult, [&](CSearchResultList &list, SearchResult &stTo) {
                                                return handOverSearchResult(site, lpFindHandle, list, stTo);
                                            });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSearchResultList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

// ------------------------------------------------------------------ structured data

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindStructDataList(LPVOID lpUserID, UINT32 udwObjectType, UINT32 udwObjectID)
{
    const ExportSite site = KV_SITE;
    FindTexts texts;
    texts.pszNullList = "Invalid param, pList: %p";
    texts.pszSucceed = nullptr;
    return findListLogged<CStructDataInfoList>(
        site, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CStructDataInfoList &list) { return dev.getStructInfo(udwObjectType, udwObjectID, &list); },
        texts, [&](uint32_t udwResult) {
            logAt(site, LOG_LEVEL_ERR, "failed, retcode: %d, lpUserID: %p, udwObjectType: %u, udwObjectID: %u",
                  static_cast<int>(udwResult), lpUserID, udwObjectType, udwObjectID);
        });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextStructDataInfo(LPVOID lpFindHandle, StructDataInfo *pstStructDataInfo)
{
    const ExportSite site = KV_SITE;
    return smartFindNext<CStructDataInfoList>(site, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstStructDataInfo)},
                                              pstStructDataInfo, [&](CStructDataInfoList &list, StructDataInfo &stTo) {
                                                  return handOverStructData(site, lpFindHandle, list, stTo);
                                              });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseStructDataList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "succeed, find handle : %p");
}
