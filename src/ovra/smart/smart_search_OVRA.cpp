// Smart area: the searches a device runs in the background over what it
// stored (cross-line and intrusion pictures, object searches) and search by
// image against libraries or pass records. Each result page goes into a
// query list whose records own their pictures and nested arrays.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/smart/smart_query.h"

namespace ns_Velkit {

namespace {

// A picture of a picture page whose Base64 text is announced at this size
// or more is queued without data.
constexpr uint32_t kPicWorkSize = 1048576;
constexpr uint32_t kTargetWorkSize = 3145728;
constexpr uint32_t kTargetLimit = KORVAL_MAX_SEARCH_TARGET_SIZE;

const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

uint32_t arraySize(const cJSON *pArray)
{
    return pArray == nullptr ? 0u : static_cast<uint32_t>(cJSON_GetArraySize(pArray));
}

// The number at a key into the field; a missing key leaves it.
void readNumber(const cJSON *pObj, const char *pszKey, uint32_t &udwField)
{
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwField);
}

template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szField)[N])
{
    (void)CJsonFunc::GetStringByKey(pObj, pszKey, static_cast<uint32_t>(N), szField);
}

bool addNumber(cJSON *pObj, const char *pszKey, double dValue)
{
    return cJSON_AddNumberToObject(pObj, pszKey, dValue) != nullptr;
}

// An array of IDs sent as signed 32-bit numbers.
bool addSignedIDs(cJSON *pObj, const char *pszKey, const uint32_t *pudwIDs, uint32_t udwNum)
{
    cJSON *pList = cJSON_AddArrayToObject(pObj, pszKey);
    if (pList == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateNumber(static_cast<int32_t>(pudwIDs[i]));
        if (pItem == nullptr || !cJSON_AddItemToArray(pList, pItem)) {
            cJSON_Delete(pItem);
            return false;
        }
    }
    return true;
}

// One unsigned key of the reply into *pudwOut (left as it was when missing).
uint32_t readOneNumber(COvraBase &area, OvraVerb enVerb, const char *pszPath, const std::string &strBody,
                       const char *pszKey, uint32_t *pudwOut, const OvraCallSite &site)
{
    if (pudwOut == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(site, area, enVerb, pszPath, strBody, [&](const cJSON *pData) {
        readNumber(pData, pszKey, *pudwOut);
        return 0u;
    });
}

// Hand-built: one key from the argument, no record behind it.
// {"SearchID": id}
std::string searchIDBody(uint32_t udwSearchID)
{
    cJSON *pBody = cJSON_CreateObject();
    std::string strBody;
    if (pBody != nullptr && addNumber(pBody, "SearchID", udwSearchID)) {
        (void)ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    } else {
        cJSON_Delete(pBody);
    }
    return strBody;
}

// ---- cross-line and intrusion pictures

struct PicFamily {
    const char *pszBase;
    const char *pszList;
    const char *pszNoList;  // with the request's result (0)
    bool bLogFirstID;
};
constexpr PicFamily kCrossLine = {"/OVRA/V1.0/Channels/Smart/CrossLineDetection", "CrossLineDetectionInfoList",
                                  "Parse pJsCrossLineDetectionInfoList fail, retcode : %d", true};
constexpr PicFamily kIntrusion = {"/OVRA/V1.0/Channels/Smart/IntrusionDetection", "IntrusionDetectionInfoList",
                                  "Parse IntrusionDetectionInfoList fail, retcode : %d, ", false};

uint32_t startPicSearch(COvraBase &area, const PicFamily &family, const PicSearchStartInfo *pstStart,
                        uint32_t *pudwSearchID, const OvraCallSite &site)
{
    if (pstStart == nullptr || pudwSearchID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstStart->udwNum != 0 && pstStart->pudwIDList == nullptr) {
        KLOG_ERR("Invalid param, pudwIDList : %p, udwNum : %u", static_cast<void *>(pstStart->pudwIDList),
                 pstStart->udwNum);
        return KORVAL_E_NULL_OBJECT;
    }
    // The IDs go out as signed numbers.
    static constexpr OvraField kPicSearchStart[] = {
        OVRA_U32(PicSearchStartInfo, udwNum, "Num"),
        OVRA_PTR_VALUES(PicSearchStartInfo, udwNum, udwNum, pudwIDList, nullptr, "IDList", OvraType::I32),
        OVRA_U32(PicSearchStartInfo, udwBegin, "Begin"),
        OVRA_U32(PicSearchStartInfo, udwEnd, "End"),
    };
    std::string strBody;
    if (ovraBuildBody(kPicSearchStart, *pstStart, strBody) != 0) {
        return KORVAL_E_NO_MEMORY;
    }
    if (family.bLogFirstID && pstStart->udwNum >= 1) {
        KLOG_DBG("startGetCrossLinePicurl : %d", static_cast<int32_t>(pstStart->pudwIDList[0]));
    }
    OvraPath<1024> path("%s/Start", family.pszBase);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(area, OvraVerb::Put, path, strBody, oReply, site);
    if (udwRet == 0) {
        readNumber(oReply.data(), "SearchID", *pudwSearchID);
    }
    return udwRet;
}

uint32_t picSearchProgress(COvraBase &area, const PicFamily &family, uint32_t udwSearchID, uint32_t *pudwPercent,
                           const OvraCallSite &site)
{
    OvraPath<1024> path("%s/Progress?SearchID=%u", family.pszBase, udwSearchID);
    return readOneNumber(area, OvraVerb::Get, path, std::string(), "Percent", pudwPercent, site);
}

constexpr OvraField kPicHead[] = {
    OVRA_U32(PicDataInfo, udwID, "ID"),
    OVRA_U32(PicDataInfo, udwTime, "Time"),
    OVRA_U32(PicDataInfo, udwSize, "Size"),
    OVRA_TEXT(PicDataInfo, szName, "Name"),
};

// Hand-built (picture pages): a picture's text is read at the size its entry announces and decoded.
// Each picture's text, cut at its Size, is decoded into a block of what it
// decodes to: nothing is allocated or cleared for the size announced.
uint32_t queuePictures(const cJSON *pArray, uint32_t udwNum, CPicDataQryList &list)
{
    const uint32_t udwItems = std::min(udwNum, arraySize(pArray));
    return list.readItems(pArray->child, udwItems, [&](const cJSON *pThis, PicDataInfo &st) -> uint32_t {
        (void)ovraReadRecord(pThis, kPicHead, st);
        if (st.udwSize == 0) {
            KLOG_WAR("Get picture data size is 0, picture size = %u", st.udwSize);
        } else if (st.udwSize >= kPicWorkSize) {
            // The text would not fit the work buffer: the picture is left out.
            KLOG_WAR("Get picture data size over limit, picture size = %u", st.udwSize);
            st.udwSize = 0;
        } else {
            bool bNoMemory = false;
            st.pcPicData = push_read::decodedPicture(pThis, "PicData", st.udwSize, st.udwSize, bNoMemory);
            if (bNoMemory) {
                KLOG_ERR("picture data malloc failed");
                return KORVAL_E_NO_MEMORY;
            }
        }
        return 0;
    });
}

uint32_t findPicList(COvraBase &area, const PicFamily &family, const PicQueryCond *pstCond,
                     PicQueryResult *pstResult, CPicDataQryList *pList, const OvraCallSite &site)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("%s?SearchID=%u&Limit=%u&Offset=%u", family.pszBase, pstCond->udwSearchID, pstCond->udwLimit,
                        pstCond->udwOffset);
    return ovraRequest(site, area, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        readNumber(pData, "Total", pstResult->udwTotal);
        readNumber(pData, "Num", pstResult->udwNum);
        const cJSON *pArray = arrayOf(pData, family.pszList);
        if (pArray == nullptr) {
            KLOG_ERR(family.pszNoList, 0);
            return KORVAL_E_JSON_NODE;
        }
        // Num keeps the reply's value; no more than the caller asked is kept.
        return queuePictures(pArray, queryLimited(pstResult->udwNum, pstCond->udwLimit), *pList);
    });
}

// ---- object search

// Only QryType 8 carries alarm-type codes here.
constexpr AlarmCondTexts kObjectSearchTexts = {"Invalid alarm type, retcode : %d, url : %s", nullptr};

constexpr OvraField kObjectHead[] = {
    OVRA_U32(ObjectResultInfo, udwRecordID, "RecordID"),
    OVRA_U32(ObjectResultInfo, udwType, "Type"),
    OVRA_U32(ObjectResultInfo, udwTime, "Time"),
    OVRA_U32(ObjectResultInfo, udwChannelID, "ChannelID"),
    OVRA_TEXT(ObjectResultInfo, szChannelName, "ChannelName"),
};

void readPicture(const cJSON *pItem, const char *pszKey, OvraFileInfo &stFile)
{
    const cJSON *pPicture = jsonMember(pItem, pszKey);
    if (pPicture == nullptr) {
        return;
    }
    uint32_t udwRet = COvraManager::parseFileInfo(pPicture, &stFile);
    if (udwRet != 0) {
        KLOG_WAR("parseFileInfo fail!, iRet : %d", static_cast<int32_t>(udwRet));
    }
    if (stFile.pData == nullptr) {
        stFile.udwSize = 0;  // nothing stored: nothing to hand out
    }
}

void readSearchObject(const cJSON *pItem, SearchObjectInfo &stObject)
{
    readNumber(pItem, "ObjectID", stObject.udwObjectID);
    readPicture(pItem, "ObjectPicture", stObject.stObjectPicture);
    const cJSON *pInfo = jsonMember(pItem, "ObjectInfo");
    if (pInfo == nullptr) {
        return;
    }
    readNumber(pInfo, "ObjectType", stObject.udwObjectType);
    if (const cJSON *p = jsonMember(pInfo, "FaceInfo")) {
        COvraManager::parseSingleFaceInfo(p, &stObject.stFaceInfo);
    }
    if (const cJSON *p = jsonMember(pInfo, "PersonInfo")) {
        COvraManager::parseSinglePersonInfo(p, &stObject.stPersonInfo);
    }
    if (const cJSON *p = jsonMember(pInfo, "NonMotorVehicleInfo")) {
        COvraManager::parseSingleNonMotorVehInfo(p, &stObject.stNonMotorVehicleInfo);
    }
    if (const cJSON *p = jsonMember(pInfo, "VehicleInfo")) {
        COvraManager::parseSingleVehInfo(p, &stObject.stVehicleInfo);
    }
}

// One result; on failure the caller releases what it already holds.
uint32_t readObjectResult(const cJSON *pItem, ObjectResultInfo &st)
{
    (void)ovraReadRecord(pItem, kObjectHead, st);
    readPicture(pItem, "FullPicture", st.stFullPicture);
    const cJSON *pObjects = arrayOf(pItem, "ObjectList");
    // The device's list is bounded before anything is allocated for it.
    const uint32_t udwNum = std::min<uint32_t>(arraySize(pObjects), KORVAL_MAX_SEARCH_OBJECT_NUM);
    if (udwNum == 0) {
        return 0;
    }
    st.pstObjectInfoList = newClearedArray<SearchObjectInfo>(udwNum);
    if (st.pstObjectInfoList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    st.udwObjectNum = udwNum;
    const cJSON *pObject = pObjects->child;
    for (uint32_t i = 0; i < udwNum && pObject != nullptr; ++i, pObject = pObject->next) {
        readSearchObject(pObject, st.pstObjectInfoList[i]);
    }
    return 0;
}

// ---- search by image

constexpr const char *kSearchByImage = "/OVRA/V1.0/Smart/SearchByImage";

bool ownDevice(uint32_t udwDevID)
{
    return udwDevID == KORVAL_SEARCH_OWN_DEVICE;
}

// "?DevID=%u" (or "&DevID=%u") for a managed device, nothing for the device
// itself.
std::string devParam(char cLead, uint32_t udwDevID)
{
    return ownDevice(udwDevID) ? std::string() : std::string(1, cLead) + "DevID=" + std::to_string(udwDevID);
}

constexpr OvraField kTaskBase[] = {
    OVRA_U32(SearchTaskBaseInfo, udwTaskID, "TaskID"),
    OVRA_U32(SearchTaskBaseInfo, udwSpeed, "Speed"),
    OVRA_U32(SearchTaskBaseInfo, udwPriority, "Priority"),
    OVRA_U32(SearchTaskBaseInfo, udwSimilarityThreshold, "SimilarityThreshold"),
    OVRA_U32(SearchTaskBaseInfo, udwBeginTime, "BeginTime"),
    OVRA_U32(SearchTaskBaseInfo, udwEndTime, "EndTime"),
    OVRA_U32(SearchTaskBaseInfo, udwStatus, "Status"),
};

constexpr OvraField kControl[] = {
    OVRA_U32(ControlSearchTask, udwControl, "Control"),
    OVRA_U32(ControlSearchTask, udwSpeed, "Speed"),
    OVRA_U32(ControlSearchTask, udwPriority, "Priority"),
};

constexpr OvraField kProgress[] = {
    OVRA_U32(SearchProgress, udwPercent, "Percent"),
    OVRA_U32(SearchProgress, udwBeginTime, "BeginTime"),
    OVRA_U32(SearchProgress, udwEndTime, "EndTime"),
    OVRA_U32(SearchProgress, udwMatchNum, "MatchNum"),
    OVRA_U32(SearchProgress, udwTotalNum, "TotalNum"),
    OVRA_U32(SearchProgress, udwCompleteNum, "CompleteNum"),
    OVRA_U32(SearchProgress, udwRunStatus, "RunStatus"),
};

// The entries of a counted list the caller reads into its own array:
// min(the reply's count (the capacity when missing), the list, the
// capacity), written into udwCount. A null array reads none and counts 0.
template <typename Copy>
void readCountedList(const cJSON *pObj, const char *pszCountKey, const char *pszListKey, uint32_t &udwCount,
                     bool bHaveArray, const char *pszNoArray, Copy &&copy)
{
    if (!bHaveArray) {
        if (pszNoArray != nullptr) {
            KLOG_WAR(pszNoArray, static_cast<int32_t>(KORVAL_E_NEED_MORE_MEMORY));
        }
        udwCount = 0;
        return;
    }
    uint32_t udwReply = udwCount;
    readNumber(pObj, pszCountKey, udwReply);
    const cJSON *pList = arrayOf(pObj, pszListKey);
    const uint32_t udwNum = std::min({udwReply, arraySize(pList), udwCount});
    const cJSON *pItem = pList != nullptr ? pList->child : nullptr;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        copy(pItem, i);
    }
    udwCount = udwNum;
}

// A target picture into the caller's record, its bytes only into the
// caller's buffer (udwSize its capacity): false when that is too small
// (udwSize then holds the size needed).
bool readTarget(const cJSON *pItem, OvraFileInfo &stTo)
{
    OvraFileInfo stRead{};
    uint32_t udwRet = COvraManager::parseFileInfo(pItem, &stRead);
    if (udwRet != 0) {
        KLOG_WAR("parseFileInfo fail!, iRet : %d", static_cast<int32_t>(udwRet));
    }
    uint8_t *pBuffer = stTo.pData;
    const uint32_t udwRoom = stTo.udwSize;
    stTo = stRead;
    stTo.pData = pBuffer;
    std::memset(stTo.byReserved, 0, sizeof(stTo.byReserved));
    bool bFits = true;
    if (stRead.pData == nullptr) {
        stTo.udwSize = 0;
    } else if (pBuffer != nullptr) {
        bFits = stRead.udwSize <= udwRoom;
        if (bFits) {
            std::memcpy(pBuffer, stRead.pData, stRead.udwSize);
        }
    }
    releaseFileData(stRead);
    return bFits;
}

uint32_t readTask(const cJSON *pData, SearchTask &stTask)
{
    const cJSON *pInfo = jsonMember(pData, "TaskInfo");
    if (pInfo == nullptr) {
        return 0;
    }
    if (const cJSON *pBase = jsonMember(pInfo, "TaskBaseInfo")) {
        (void)ovraReadRecord(pBase, kTaskBase, stTask.stBaseInfo);
    }
    SearchParam &stParam = stTask.stSearchParam;
    bool bShort = false;
    const cJSON *pTarget = jsonMember(jsonMember(pInfo, "SearchTarget"), "TargetInfo");
    if (pTarget != nullptr) {
        SearchTargetInfo &st = stParam.stSearchTarget;
        readNumber(pTarget, "SimilarityThreshold", st.udwSimilarityThreshold);
        readCountedList(pTarget, "TargetNum", "TargetInfoList", st.udwTargetNum, st.pstTargetList != nullptr,
                        nullptr, [&](const cJSON *pItem, uint32_t i) {
                            bShort = !readTarget(pItem, st.pstTargetList[i]) || bShort;
                        });
    }
    const cJSON *pCompare = jsonMember(pInfo, "CompareTarget");
    if (pCompare != nullptr) {
        readNumber(pCompare, "Type", stParam.udwCompareType);
        if (const cJSON *pLib = jsonMember(pCompare, "CompareLib")) {
            SearchCompareLib &st = stParam.stCompareLib;
            readNumber(pLib, "LibType", st.udwLibType);
            readCountedList(pLib, "LibNum", "LibList", st.udwLibNum, st.pudwLibIDList != nullptr,
                            "pudwLibIDList need more memory, retcode : %d", [&](const cJSON *pItem, uint32_t i) {
                                st.pudwLibIDList[i] = CJsonFunc::GetUIntFromJson(pItem);
                            });
        }
        if (const cJSON *pRecord = jsonMember(pCompare, "CompareRecord")) {
            SearchCompareRecord &st = stParam.stCompareRecord;
            readNumber(pRecord, "BeginTime", st.udwBeginTime);
            readNumber(pRecord, "EndTime", st.udwEndTime);
            readCountedList(pRecord, "Num", "ChannelList", st.udwNum, st.pudwChannelIDList != nullptr,
                            "pudwChannelIDList need more memory, retcode : %d", [&](const cJSON *pItem, uint32_t i) {
                                st.pudwChannelIDList[i] = CJsonFunc::GetUIntFromJson(pItem);
                            });
        }
    }
    if (bShort) {
        KLOG_ERR("pstTargetList need more memory, retcode : %d", static_cast<int32_t>(KORVAL_E_NEED_MORE_MEMORY));
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    return 0;
}

// What addSearchParam refuses before building anything: 211 for a target
// over the limit, 101 for a count without its array.
uint32_t checkSearchParam(const SearchParam &stParam)
{
    const SearchTargetInfo &stTarget = stParam.stSearchTarget;
    if (stTarget.udwTargetNum != 0 && stTarget.pstTargetList == nullptr) {
        KLOG_ERR("Invalid param, pstTargetList : %p", static_cast<void *>(stTarget.pstTargetList));
        return KORVAL_E_NULL_OBJECT;
    }
    for (uint32_t i = 0; i < stTarget.udwTargetNum; ++i) {
        const OvraFileInfo &stFile = stTarget.pstTargetList[i];
        if (stFile.udwSize > kTargetLimit) {
            KLOG_ERR("Image Data over limit, udwImageSize : %u", stFile.udwSize);
            return KORVAL_E_IMAGE_OVER_LIMIT;
        }
        if (stFile.udwSize != 0 && stFile.pData == nullptr) {
            KLOG_ERR("Invalid param, pData : %p, udwSize : %u", static_cast<void *>(stFile.pData), stFile.udwSize);
            return KORVAL_E_NULL_OBJECT;
        }
    }
    if ((stParam.udwCompareMode == 1 && stParam.stCompareLib.udwLibNum != 0 &&
         stParam.stCompareLib.pudwLibIDList == nullptr) ||
        (stParam.udwCompareMode == 2 && stParam.stCompareRecord.udwNum != 0 &&
         stParam.stCompareRecord.pudwChannelIDList == nullptr)) {
        KLOG_ERR("Invalid param, compare list is NULL, mode : %u", stParam.udwCompareMode);
        return KORVAL_E_NULL_OBJECT;
    }
    return 0;
}

// Hand-built: the target pictures go out as Base64 of the files they name.
bool addTargets(cJSON *pBody, const SearchTargetInfo &stTarget, char *pszWork)
{
    cJSON *pInfo = cJSON_AddObjectToObject(cJSON_AddObjectToObject(pBody, "SearchTarget"), "TargetInfo");
    if (pInfo == nullptr || !addNumber(pInfo, "SimilarityThreshold", stTarget.udwSimilarityThreshold) ||
        !addNumber(pInfo, "TargetNum", stTarget.udwTargetNum)) {
        return false;
    }
    cJSON *pList = cJSON_AddArrayToObject(pInfo, "TargetInfoList");
    if (pList == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < stTarget.udwTargetNum; ++i) {
        const OvraFileInfo &stFile = stTarget.pstTargetList[i];
        std::memset(pszWork, 0, kTargetWorkSize);
        int32_t dwLen = stFile.udwSize == 0 ? 0 : CCommonFunc::Base64Encode(stFile.pData, stFile.udwSize, pszWork);
        std::string strName(stFile.szName, strnlen(stFile.szName, sizeof(stFile.szName)));
        std::string strURL(stFile.szURL, strnlen(stFile.szURL, sizeof(stFile.szURL)));
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || !cJSON_AddItemToArray(pList, pItem)) {
            cJSON_Delete(pItem);
            return false;
        }
        if (cJSON_AddStringToObject(pItem, "Name", strName.c_str()) == nullptr ||
            !addNumber(pItem, "Type", stFile.udwType) || !addNumber(pItem, "LastChange", stFile.udwLastChange) ||
            cJSON_AddStringToObject(pItem, "URL", strURL.c_str()) == nullptr ||
            !addNumber(pItem, "Size", dwLen < 0 ? 0 : dwLen) || cJSON_AddStringToObject(pItem, "Data", pszWork) == nullptr) {
            return false;
        }
    }
    return true;
}

// Hand-built: the compare mode decides which part goes out; IDs go as signed numbers.
bool addCompare(cJSON *pBody, const SearchParam &stParam)
{
    cJSON *pCompare = cJSON_AddObjectToObject(pBody, "CompareTarget");
    if (pCompare == nullptr || !addNumber(pCompare, "Type", stParam.udwCompareType)) {
        return false;
    }
    if (stParam.udwCompareMode == 1) {
        const SearchCompareLib &st = stParam.stCompareLib;
        cJSON *pLib = cJSON_AddObjectToObject(pCompare, "CompareLib");
        return pLib != nullptr && addNumber(pLib, "LibType", st.udwLibType) && addNumber(pLib, "LibNum", st.udwLibNum) &&
               addSignedIDs(pLib, "LibList", st.pudwLibIDList, st.udwLibNum);
    }
    if (stParam.udwCompareMode == 2) {
        const SearchCompareRecord &st = stParam.stCompareRecord;
        cJSON *pRecord = cJSON_AddObjectToObject(pCompare, "CompareRecord");
        return pRecord != nullptr && addNumber(pRecord, "BeginTime", st.udwBeginTime) &&
               addNumber(pRecord, "EndTime", st.udwEndTime) && addNumber(pRecord, "Num", st.udwNum) &&
               addSignedIDs(pRecord, "ChannelList", st.pudwChannelIDList, st.udwNum);
    }
    return true;
}

// ---- search-by-image results

// The search-by-image results of a page; the records appended go to
// *pudwTaken.
uint32_t queueFaceResults(const cJSON *pArray, uint32_t udwNum, const char *pszPath, CSearchResultList &list,
                          uint32_t *pudwTaken)
{
    const uint32_t udwWork = COvraManager::getPicMemSize();
    return list.readItems(pArray->child, udwNum, [&](const cJSON *pItem, SearchResult &st) -> uint32_t {
        SearchPassRecordResult &stPass = st.stPassRecordResult;
        readText(pItem, "TargetFileName", stPass.szTargetFileName);
        if (const cJSON *pRecord = jsonMember(pItem, "PassRecordInfo")) {
            readNumber(pRecord, "RecordID", stPass.udwRecordID);
            readNumber(pRecord, "ChannelID", stPass.udwChannelID);
            readNumber(pRecord, "PassingTime", stPass.udwPassingTime);
            readText(pRecord, "ChannelName", stPass.szChannelName);
            readNumber(pRecord, "Similarity", stPass.udwSimilarity);
            const cJSON *pSnapshot = jsonMember(pRecord, "SnapshotImage");
            if (pSnapshot == nullptr) {
                KLOG_WAR("Get Snapshot Image  failed, SnapshotImage is null");
            } else {
                uint32_t udwRet = COvraManager::parseSnapshotImageInfo(pSnapshot, udwWork, &stPass.stSnapshotImage);
                if (udwRet != 0 && udwRet != KORVAL_E_IMAGE_EMPTY) {
                    KLOG_ERR("Parse Face Snapshot Image Info failed, retcode: %d, url: %s",
                             static_cast<int32_t>(udwRet), pszPath);
                    return udwRet;
                }
            }
        }
        st.udwType = 1;
        return 0;
    }, pudwTaken);
}

uint32_t queuePersonResults(const cJSON *pArray, uint32_t udwNum, CSearchResultList &list, uint32_t *pudwTaken)
{
    return list.readItems(pArray->child, udwNum, [&](const cJSON *pItem, SearchResult &st) -> uint32_t {
        SearchPersonResult &stPerson = st.stPersonResult;
        readText(pItem, "TargetFileName", stPerson.szTargetFileName);
        readNumber(pItem, "Similarity", stPerson.udwSimilarity);
        if (const cJSON *pTarget = jsonMember(pItem, "TargetInfo")) {
            uint32_t udwRet = COvraManager::parsePersonInfo(pTarget, &stPerson.stPersonInfo);
            if (udwRet != 0) {
                KLOG_ERR("parse targer info fail, iRet:%d", static_cast<int32_t>(udwRet));
                return udwRet;
            }
        }
        st.udwType = 2;
        return 0;
    }, pudwTaken);
}

}  // namespace

// ---- cross-line and intrusion pictures

uint32_t CSmartOVRA::startGetCrossLinePic(const PicSearchStartInfo *pstStartInfo, uint32_t *pudwSearchID)
{
    return startPicSearch(*this, kCrossLine, pstStartInfo, pudwSearchID, OVRA_HERE);
}

uint32_t CSmartOVRA::getCrossLinePicProg(uint32_t udwSearchID, uint32_t *pudwPercent)
{
    return picSearchProgress(*this, kCrossLine, udwSearchID, pudwPercent, OVRA_HERE);
}

uint32_t CSmartOVRA::findCrossLinePicList(const PicQueryCond *pstCond, PicQueryResult *pstResult,
                                          CPicDataQryList *pList)
{
    return findPicList(*this, kCrossLine, pstCond, pstResult, pList, OVRA_HERE);
}

uint32_t CSmartOVRA::stopGetCrossLinePic(uint32_t udwSearchID)
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, "/OVRA/V1.0/Channels/Smart/CrossLineDetection/Stop",
                       searchIDBody(udwSearchID));
}

uint32_t CSmartOVRA::startGetInstrusionDetecPic(const PicSearchStartInfo *pstStartInfo, uint32_t *pudwSearchID)
{
    return startPicSearch(*this, kIntrusion, pstStartInfo, pudwSearchID, OVRA_HERE);
}

uint32_t CSmartOVRA::getInstrusionDetecPicProg(uint32_t udwSearchID, uint32_t *pudwPercent)
{
    return picSearchProgress(*this, kIntrusion, udwSearchID, pudwPercent, OVRA_HERE);
}

uint32_t CSmartOVRA::findInstrusionDetecPicList(const PicQueryCond *pstCond, PicQueryResult *pstResult,
                                                CPicDataQryList *pList)
{
    return findPicList(*this, kIntrusion, pstCond, pstResult, pList, OVRA_HERE);
}

uint32_t CSmartOVRA::stopGetInstrusionDetecPic(uint32_t udwSearchID)
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, "/OVRA/V1.0/Channels/Smart/IntrusionDetection/Stop",
                       searchIDBody(udwSearchID));
}

// ---- object search

uint32_t CSmartOVRA::startObjectSearch(const ObjectSearchStartInfo *pstStartInfo, uint32_t *pudwSearchID)
{
    if (pstStartInfo == nullptr || pudwSearchID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstStartInfo->udwNum != 0 && pstStartInfo->pstQueryCondList == nullptr) {
        KLOG_ERR("Invalid param, pstQueryCondList : %p, udwNum : %u", static_cast<void *>(nullptr),
                 pstStartInfo->udwNum);
        return KORVAL_E_NULL_OBJECT;
    }
    const char *pszPath = "/OVRA/V1.0/Channels/Smart/ObjectSearch/Start";
    // Hand-built: alarm-type conditions go out as names of the caller's codes.
    cJSON *pBody = cJSON_CreateObject();
    uint32_t udwRet = KORVAL_E_NO_MEMORY;
    if (pBody != nullptr && addNumber(pBody, "Num", static_cast<int32_t>(pstStartInfo->udwNum))) {
        udwRet = ovraAddAlarmQueryInfos(pBody, pstStartInfo->pstQueryCondList, pstStartInfo->udwNum,
                                        kObjectSearchTexts, pszPath);
    }
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    OvraReply oReply;
    udwRet = OVRA_SEND_JSON(OvraVerb::Put, pszPath, pBody, true, &oReply);
    if (udwRet == 0) {
        readNumber(oReply.data(), "SearchID", *pudwSearchID);
    }
    return udwRet;
}

uint32_t CSmartOVRA::getObjectSearchProg(uint32_t udwSearchID, uint32_t *pudwPercent)
{
    OvraPath<1024> path("/OVRA/V1.0/Channels/Smart/ObjectSearch/Progress?SearchID=%u", udwSearchID);
    return readOneNumber(*this, OvraVerb::Get, path, std::string(), "Percent", pudwPercent, OVRA_HERE);
}

uint32_t CSmartOVRA::findObjectSearchList(const PicQueryCond *pstCond, PicQueryResult *pstResult,
                                          CObjectSearchDataQryList *pList)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/Smart/ObjectSearch?SearchID=%u&Limit=%u&Offset=%u",
                        pstCond->udwSearchID, pstCond->udwLimit, pstCond->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readNumber(pData, "Total", pstResult->udwTotal);
        readNumber(pData, "Num", pstResult->udwNum);
        const cJSON *pArray = arrayOf(pData, "SmartObjectInfoList");
        if (pArray == nullptr) {
            return 0u;
        }
        // Num keeps the reply's value; no more than the caller asked is kept.
        const uint32_t udwNum = std::min(queryLimited(pstResult->udwNum, pstCond->udwLimit), arraySize(pArray));
        return pList->readItems(pArray->child, udwNum, readObjectResult);
    });
}

uint32_t CSmartOVRA::stopObjectSearch(uint32_t udwSearchID)
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, "/OVRA/V1.0/Channels/Smart/ObjectSearch/Stop",
                       searchIDBody(udwSearchID));
}

// ---- search by image

uint32_t CSmartOVRA::createSearchByImageTask(uint32_t udwDevID, uint32_t *pudwTaskID)
{
    const std::string strPath = std::string(kSearchByImage) + "/Task" + devParam('?', udwDevID);
    return readOneNumber(*this, OvraVerb::Post, strPath.c_str(), std::string(), "TaskID", pudwTaskID, OVRA_HERE);
}

uint32_t CSmartOVRA::getSearchByImageTaskList(uint32_t udwDevID, SearchTaskList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = std::string(kSearchByImage) + "/Task" + devParam('?', udwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), std::string(), [&](const cJSON *pData) -> uint32_t {
        const cJSON *pTasks = arrayOf(pData, "TaskList");
        if (pTasks == nullptr) {
            KLOG_ERR("TaskList is NULL, url : %s", strPath.c_str());
            return KORVAL_E_FIND_END;
        }
        if (pstList->pstTaskList == nullptr) {
            KLOG_ERR("pstTaskList is NULL, url : %s", strPath.c_str());
            return KORVAL_E_NO_MEMORY;
        }
        readCountedList(pData, "Num", "TaskList", pstList->udwNum, true, nullptr, [&](const cJSON *pItem, uint32_t i) {
            SearchTaskBaseInfo &st = pstList->pstTaskList[i];
            (void)ovraReadRecord(pItem, kTaskBase, st);
        });
        return 0u;
    });
}

uint32_t CSmartOVRA::getSearchByImageTask(uint32_t udwTaskID, uint32_t udwDevID, SearchTask *pstTask)
{
    if (pstTask == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath =
        std::string(kSearchByImage) + "/Task/" + std::to_string(udwTaskID) + devParam('?', udwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), std::string(),
                       [&](const cJSON *pData) { return readTask(pData, *pstTask); });
}

uint32_t CSmartOVRA::delSearchByImageTask(uint32_t udwTaskID, uint32_t udwDevID)
{
    const std::string strPath =
        std::string(kSearchByImage) + "/Task/" + std::to_string(udwTaskID) + devParam('?', udwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, strPath.c_str(), std::string());
}

uint32_t CSmartOVRA::controlSearchByImageTask(const ControlSearchTask *pstControl)
{
    if (pstControl == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = std::string(kSearchByImage) + "/Task/" + std::to_string(pstControl->udwTaskID) +
                                "/Control" + devParam('?', pstControl->udwDevID);
    return OVRA_SEND_RECORD(OvraVerb::Put, strPath.c_str(), kControl, *pstControl, true, 0);
}

uint32_t CSmartOVRA::addSearchParam(uint32_t udwTaskID, uint32_t udwDevID, const SearchParam *pstParam)
{
    if (pstParam == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = checkSearchParam(*pstParam);
    if (udwRet != 0) {
        return udwRet;
    }
    char *pszWork = static_cast<char *>(KV_MALLOC(kTargetWorkSize));
    cJSON *pBody = pszWork != nullptr ? cJSON_CreateObject() : nullptr;
    const bool bBuilt =
        pBody != nullptr && addTargets(pBody, pstParam->stSearchTarget, pszWork) && addCompare(pBody, *pstParam);
    KV_FREE(pszWork);
    if (!bBuilt) {
        cJSON_Delete(pBody);
        KLOG_ERR("addSearchParam body could not be built");
        return KORVAL_E_NO_MEMORY;
    }
    const std::string strPath = std::string(kSearchByImage) + "/Task/" + std::to_string(udwTaskID) + "/Target" +
                                devParam('?', udwDevID);
    return OVRA_SEND_JSON(OvraVerb::Post, strPath.c_str(), pBody, true, nullptr);
}

uint32_t CSmartOVRA::getSearchProgress(uint32_t udwTaskID, uint32_t udwDevID, SearchProgress *pstProgress)
{
    if (pstProgress == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = std::string(kSearchByImage) + "/Progress?TaskID=" + std::to_string(udwTaskID) +
                                devParam('&', udwDevID);
    return OVRA_GET_RECORD(strPath.c_str(), kProgress, *pstProgress);
}

uint32_t CSmartOVRA::findSearchResultList(const SearchResultQueryCond *pstCond, ListQueryResult *pstResult,
                                          CSearchResultList *pList)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("%s/Query?Task=%u&Limit=%u&Offset=%u%s&ImageDataType=%u", kSearchByImage,
                        pstCond->udwTaskID, pstCond->udwLimit, pstCond->udwOffset,
                        devParam('&', pstCond->udwDevID).c_str(), pstCond->udwImageDataType);
    // A page holds no more than the caller asked for and one list holds; its
    // Num beside the Total tells the caller what it got.
    auto pageOf = [&](uint32_t udwNum, const cJSON *pArray) {
        return pList->pageCount(std::min(udwNum, arraySize(pArray)), pstCond->udwLimit);
    };
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readNumber(pData, "Total", pstResult->udwTotal);
        readNumber(pData, "Offset", pstResult->udwOffset);
        uint32_t udwNum = 0;
        readNumber(pData, "Num", udwNum);
        if (const cJSON *pFaces = arrayOf(pData, "FacePassRecordList")) {
            uint32_t udwRet = queueFaceResults(pFaces, pageOf(udwNum, pFaces), path, *pList, &pstResult->udwNum);
            if (udwRet != 0) {
                return udwRet;
            }
        }
        if (const cJSON *pPersons = arrayOf(pData, "PersonList")) {
            return queuePersonResults(pPersons, pageOf(udwNum, pPersons), *pList, &pstResult->udwNum);
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
