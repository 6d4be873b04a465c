// Smart area: the face, vehicle, non-motor-vehicle and person pass records a
// device keeps, one page per request into a query list, and the picture of
// a face or vehicle record fetched by its ID. Inline pictures are decoded
// only below the picture memory, into blocks the queued record owns.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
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

const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

uint32_t conditionsUsed(int32_t dwNum)
{
    return dwNum <= 0 ? 0u : std::min<uint32_t>(static_cast<uint32_t>(dwNum), KORVAL_MAX_SMART_QUERY_COND_NUM);
}

uint32_t takeBody(cJSON *pBody, uint32_t udwRet, std::string &strBody, const OvraCallSite &site)
{
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

// Hand-built (with cursorBody): alarm-type conditions go out as names of the caller's codes.
// "Limit", "Offset", "Num" (signed), then the conditions with alarm-type
// codes sent as names. Nothing is sent when a conversion fails.
uint32_t offsetBody(const SmartQueryCond &stCond, const AlarmCondTexts &texts, const char *pszPath,
                    std::string &strBody, const OvraCallSite &site)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = KORVAL_E_NO_MEMORY;
    if (cJSON_AddNumberToObject(pBody, "Limit", stCond.dwLimit) != nullptr &&
        cJSON_AddNumberToObject(pBody, "Offset", stCond.dwOffset) != nullptr &&
        cJSON_AddNumberToObject(pBody, "Num", stCond.dwNum) != nullptr) {
        udwRet = ovraAddAlarmQueryInfos(pBody, stCond.astQueryCondList, conditionsUsed(stCond.dwNum), texts, pszPath);
    }
    return takeBody(pBody, udwRet, strBody, site);
}

// "Limit", "SinceID", "Num", "Direction" (unsigned), then the conditions.
uint32_t cursorBody(const SmartCursorCond &stCond, const AlarmCondTexts &texts, const char *pszPath,
                    std::string &strBody, const OvraCallSite &site)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = KORVAL_E_NO_MEMORY;
    if (cJSON_AddNumberToObject(pBody, "Limit", stCond.udwLimit) != nullptr &&
        cJSON_AddNumberToObject(pBody, "SinceID", stCond.udwSinceID) != nullptr &&
        cJSON_AddNumberToObject(pBody, "Num", stCond.udwNum) != nullptr &&
        cJSON_AddNumberToObject(pBody, "Direction", stCond.udwDirection) != nullptr) {
        const uint32_t udwUsed = std::min<uint32_t>(stCond.udwNum, KORVAL_MAX_SMART_QUERY_COND_NUM);
        udwRet = ovraAddAlarmQueryInfos(pBody, stCond.astQueryCondList, udwUsed, texts, pszPath);
    }
    return takeBody(pBody, udwRet, strBody, site);
}

// The head of an offset-form page: the totals into the caller's result,
// then the record array, which must hold at least one record.
uint32_t offsetPage(const cJSON *pData, ListQueryResult &stResult, const char *pszList, const char *pszNoList,
                    const cJSON *&pArray)
{
    uint32_t udwValue = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "Total", udwValue);
    stResult.udwTotal = udwValue;
    if (udwValue == 0) {
        KLOG_ERR("Get total num fail");
        return KORVAL_E_FIND_HANDLE;
    }
    udwValue = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "Num", udwValue);
    stResult.udwNum = udwValue;
    if (udwValue == 0) {
        KLOG_ERR("Get real row fail");
        return KORVAL_E_FIND_HANDLE;
    }
    udwValue = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "Offset", udwValue);
    stResult.udwOffset = udwValue;
    pArray = arrayOf(pData, pszList);
    if (pArray == nullptr) {
        KLOG_ERR("%s", pszNoList);
        return KORVAL_E_JSON_NODE;
    }
    if (cJSON_GetArraySize(pArray) == 0) {
        KLOG_ERR("Get alarm log size fail");
        return KORVAL_E_FIND_HANDLE;
    }
    return 0;
}

// The records a cursor-form page holds: min("Num", the array), none for a
// count of 0 or less or without the array.
uint32_t cursorPage(const cJSON *pData, const char *pszList, const char *pszPath, const cJSON *&pArray)
{
    int32_t dwNum = 0;
    (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
    pArray = arrayOf(pData, pszList);
    if (dwNum <= 0 || pArray == nullptr) {
        KLOG_WAR("dwSize: %d,pJsAlarmLogs: %p, url : %s", dwNum, static_cast<const void *>(pArray), pszPath);
        return 0;
    }
    return std::min(static_cast<uint32_t>(dwNum), static_cast<uint32_t>(cJSON_GetArraySize(pArray)));
}

// An inline picture: name, size (of the Base64 text) and URL; with bData
// the bytes, decoded only when 0 < Size < the picture memory, into a block
// of the decoded size and a zero byte (no work buffer of the announced
// size: the text that came is decoded). A picture not decoded reads size 0.
// 0, or 105 when memory runs out.
// Hand-built: the picture's Base64 text is read at its announced size and decoded.
uint32_t readInlinePicture(const cJSON *pNode, const char *pszKey, bool bData, OvraFileInfo &stFile)
{
    const cJSON *pImage = jsonMember(pNode, pszKey);
    if (!cJSON_IsObject(pImage)) {
        return 0;
    }
    (void)CJsonFunc::GetStringByKey(pImage, "Name", sizeof(stFile.szName), stFile.szName);
    (void)CJsonFunc::GetUIntByKey(pImage, "Size", stFile.udwSize);
    (void)CJsonFunc::GetStringByKey(pImage, "URL", sizeof(stFile.szURL), stFile.szURL);
    KLOG_DBG("Get %s Size finish, %s Size : %u", pszKey, pszKey, stFile.udwSize);
    if (!bData) {
        return 0;
    }
    const uint32_t udwCoded = stFile.udwSize;
    stFile.udwSize = 0;
    if (udwCoded == 0 || udwCoded >= COvraManager::getPicMemSize()) {
        if (udwCoded != 0) {
            KLOG_WAR("%s size %u is not below the picture memory, not decoded", pszKey, udwCoded);
        }
        return 0;
    }
    bool bNoMemory = false;
    stFile.pData = push_read::decodedPicture(pImage, "Data", udwCoded, stFile.udwSize, bNoMemory);
    if (bNoMemory) {
        KLOG_ERR("%s memory new failed, size : %u", pszKey, udwCoded + 1);
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

// A member or small snapshot picture the parsers left without data has no
// size either.
void dropUnstored(OvraFileInfo &stFile)
{
    if (stFile.pData == nullptr) {
        stFile.udwSize = 0;
    }
}

// ---- face records

constexpr OvraField kFaceHead[] = {
    OVRA_U32(FaceAlarmLogInfo, udwRecordID, "RecordID"),
    OVRA_U32(FaceAlarmLogInfo, udwChannelID, "ChannelID"),
    OVRA_U32(FaceAlarmLogInfo, udwType, "Type"),
    OVRA_U32(FaceAlarmLogInfo, udwPassingTime, "PassingTime"),
    OVRA_TEXT(FaceAlarmLogInfo, szChannelName, "ChannelName"),
};

#define KV_FACE_ATTR_BASE(Rec)                                                                     \
    OVRA_U32(Rec, udwGender, "Gender"), OVRA_U32(Rec, udwAgeRange, "AgeRange"),                    \
        OVRA_U32(Rec, udwGlassFlag, "GlassFlag"), OVRA_U32(Rec, udwGlassesStyle, "GlassesStyle"), \
        OVRA_U32(Rec, udwMaskFlag, "MaskFlag"), OVRA_FLOAT(Rec, fTemperature, "Temperature")

constexpr OvraField kFaceAttr[] = {
    KV_FACE_ATTR_BASE(FaceAttr),
    OVRA_U32(FaceAttr, udwEmotion, "Emotion"),
    OVRA_U32(FaceAttr, udwSmile, "Smile"),
    OVRA_U32(FaceAttr, udwAttractive, "Attractive"),
    OVRA_U32(FaceAttr, udwSkinColor, "SkinColor"),
    OVRA_U32(FaceAttr, udwBeard, "Beard"),
    OVRA_U32(FaceAttr, udwHatStyle, "HatStyle"),
    OVRA_U32(FaceAttr, udwHatColor, "HatColor"),
};
constexpr OvraField kFaceAttrBasic[] = {KV_FACE_ATTR_BASE(FaceAttr)};

// A rider carries the first ten body attributes, a person also Temperature.
constexpr OvraField kPersonAttr[] = {
    OVRA_U32(PersonAttr, udwGender, "Gender"),
    OVRA_U32(PersonAttr, udwAgeRange, "AgeRange"),
    OVRA_U32(PersonAttr, udwSleevesLength, "SleevesLength"),
    OVRA_U32(PersonAttr, udwCoatColor, "CoatColor"),
    OVRA_U32(PersonAttr, udwTrousersLength, "TrousersLength"),
    OVRA_U32(PersonAttr, udwTrousersColor, "TrousersColor"),
    OVRA_U32(PersonAttr, udwBodyToward, "BodyToward"),
    OVRA_U32(PersonAttr, udwShoesTubeLength, "ShoesTubeLength"),
    OVRA_U32(PersonAttr, udwHairLength, "HairLength"),
    OVRA_U32(PersonAttr, udwBagFlag, "BagFlag"),
    OVRA_FLOAT(PersonAttr, fTemperature, "Temperature"),
};
constexpr size_t kRiderAttrs = 10;

template <size_t N>
uint32_t readAttrs(const cJSON *pObj, const OvraField (&fields)[N], size_t udwCount, void *pRec)
{
    return ovraReadFields(pObj, fields, static_cast<uint32_t>(std::min(udwCount, N)), pRec);
}

// An attribute block of its own when the reply carries the node.
template <typename Attr, size_t N>
uint32_t readAttrBlock(const cJSON *pCompare, const char *pszKey, const OvraField (&fields)[N], Attr *&pBlock)
{
    const cJSON *pNode = jsonMember(pCompare, pszKey);
    if (pNode == nullptr) {
        return 0;
    }
    pBlock = newClearedArray<Attr>(1);
    if (pBlock == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    (void)readAttrs(pNode, fields, N, pBlock);
    return 0;
}

struct FaceTexts {
    const char *pszNoCompare;
    const char *pszMemberImage;
    const char *pszSnapshot;
};
constexpr FaceTexts kFaceOffsetTexts = {"fail, CompareInfo Data is NULL", "Parse Face Alarm Log  Member Image Info failed",
                                        "Parse Face Alarm Log  Snapshot Image Info failed"};
constexpr FaceTexts kFaceCursorTexts = {"CompareInfo Data is NULL",
                                        "Parse Face Alarm Log  Member Image Info failed, retcode: %d",
                                        "Parse Face Alarm Log  Snapshot Image Info failed, retcode: %d"};

// One face record; bFull: the offset form's person and attribute blocks.
// On failure the caller releases what the record already holds.
uint32_t readFaceRecord(const cJSON *pItem, bool bFull, const FaceTexts &texts, FaceAlarmLogInfo &st)
{
    const uint32_t udwWork = COvraManager::getPicMemSize();
    (void)ovraReadRecord(pItem, kFaceHead, st);
    const cJSON *pCompare = jsonMember(pItem, "CompareInfo");
    if (pCompare == nullptr) {
        KLOG_ERR("%s", texts.pszNoCompare);
        return KORVAL_E_JSON_NODE;
    }
    CompareInfo &stCompare = st.stCompareInfo;
    (void)CJsonFunc::GetUIntByKey(pCompare, "Similarity", stCompare.udwSimilarity);
    const cJSON *pMember = jsonMember(pCompare, "MemberInfo");
    if (pMember != nullptr) {
        uint32_t udwRet = COvraManager::parseFaceMemberBasicInfo(pMember, &stCompare.stMemberInfo);
        if (udwRet != 0) {
            KLOG_ERR("Parse Face Alarm Log  Member Basic Info failed, retcode: %d", static_cast<int32_t>(udwRet));
            return udwRet;
        }
        udwRet = COvraManager::parseFaceMemberImageInfo(pMember, udwWork, &stCompare.stMemberInfo);
        if (udwRet != 0) {
            KLOG_ERR(texts.pszMemberImage, static_cast<int32_t>(udwRet));
            return udwRet;
        }
        dropUnstored(stCompare.stMemberInfo.stMemberImage);
        dropUnstored(stCompare.stMemberInfo.stSemiImage);
    }
    const cJSON *pSnapshot = jsonMember(pCompare, "SnapshotImage");
    if (pSnapshot == nullptr) {
        KLOG_ERR("Get Snapshot Image  failed, SnapshotImage is null");
        return KORVAL_E_JSON_NODE;
    }
    uint32_t udwRet = COvraManager::parseSnapshotImageInfo(pSnapshot, udwWork, &stCompare.stSnapshotImage);
    if (udwRet != 0) {
        KLOG_ERR(texts.pszSnapshot, static_cast<int32_t>(udwRet));
        return udwRet;
    }
    dropUnstored(stCompare.stSnapshotImage.stSmallImage);
    if (!bFull) {
        return 0;
    }
    const cJSON *pPerson = jsonMember(pItem, "PersonInfo");
    if (pPerson != nullptr) {
        st.pstPersonInfo = newClearedArray<OvraPersonInfo>(1);
        if (st.pstPersonInfo == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        (void)COvraManager::parsePersonInfo(pPerson, st.pstPersonInfo);
    }
    udwRet = readAttrBlock(pItem, "FaceAttr", kFaceAttr, st.pstFaceAttr);
    return udwRet != 0 ? udwRet : readAttrBlock(pItem, "PersonAttr", kPersonAttr, st.pstPersonAttr);
}

// The first udwNum items of the array (at most its length), queued in
// order; a record that fails is released and not queued.
uint32_t queueFaceRecords(const cJSON *pArray, uint32_t udwNum, bool bFull, const FaceTexts &texts,
                          CFaceRecordDetailList &list)
{
    return list.readItems(pArray->child, std::min(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pArray))),
                          [&](const cJSON *pThis, FaceAlarmLogInfo &st) {
                              return readFaceRecord(pThis, bFull, texts, st);
                          });
}

// ---- vehicle records

#define KV_VEHICLE_FIELDS(plateKey)                                                        \
    {                                                                                      \
        OVRA_U32(VehPassRecordInfo, udwRecordID, "RecordID"),                              \
            OVRA_U32(VehPassRecordInfo, udwChannelID, "ChannelID"),                        \
            OVRA_U32(VehPassRecordInfo, udwPassingTime, "PassingTime"),                    \
            OVRA_TEXT(VehPassRecordInfo, szChannelName, "ChannelName"),                    \
            OVRA_OBJ(VehPassRecordInfo, "MonitorAlarmInfo", kVehicleMonitor),              \
            OVRA_OBJ(VehPassRecordInfo, "PlateAttr", kVehiclePlate##plateKey),             \
            OVRA_OBJ(VehPassRecordInfo, "VehicleAttr", kVehicleAttr),                      \
    }

constexpr OvraField kVehicleMonitor[] = {
    OVRA_U32(VehPassRecordInfo, udwMonitorReason, "MonitorReason"),
    OVRA_U32(VehPassRecordInfo, udwMonitorAlarmType, "MonitorAlarmType"),
    OVRA_U32(VehPassRecordInfo, udwMemberID, "MemberID"),
};
constexpr OvraField kVehiclePlatePlateNo[] = {
    OVRA_TEXT(VehPassRecordInfo, szPlate, "PlateNo"),
    OVRA_U32(VehPassRecordInfo, udwPlateColor, "Color"),
    OVRA_U32(VehPassRecordInfo, udwPlateType, "Type"),
};
constexpr OvraField kVehiclePlatePlate[] = {
    OVRA_TEXT(VehPassRecordInfo, szPlate, "Plate"),
    OVRA_U32(VehPassRecordInfo, udwPlateColor, "Color"),
    OVRA_U32(VehPassRecordInfo, udwPlateType, "Type"),
};
constexpr OvraField kVehicleAttr[] = {
    OVRA_U32(VehPassRecordInfo, udwVehicleType, "Type"),
    OVRA_U32(VehPassRecordInfo, udwVehicleColor, "Color"),
    OVRA_FLOAT(VehPassRecordInfo, fSpeedValue, "SpeedValue"),
    OVRA_U32(VehPassRecordInfo, udwSpeedUnit, "SpeedUnit"),
    OVRA_U32(VehPassRecordInfo, udwSpeedType, "SpeedType"),
    OVRA_U32(VehPassRecordInfo, udwImageDirection, "ImageDirection"),
    OVRA_TEXT(VehPassRecordInfo, szVehicleBrand, "VehicleBrand"),
};
// The offset form names the plate "PlateNo", the cursor form "Plate".
constexpr OvraField kVehicleOffset[] = KV_VEHICLE_FIELDS(PlateNo);
constexpr OvraField kVehicleCursor[] = KV_VEHICLE_FIELDS(Plate);

// The first udwNum items (at most the array's length) become records, one
// that is not an object a record of zeros.
template <size_t N>
uint32_t queueVehicleRecords(const cJSON *pArray, uint32_t udwNum, const OvraField (&fields)[N],
                             CVehicleRecordInfoList &list)
{
    return list.readItems(pArray->child, std::min(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pArray))),
                          [&](const cJSON *pThis, VehPassRecordInfo &st) {
                              (void)ovraReadRecord(pThis, fields, st);
                              uint32_t udwRet = readInlinePicture(pThis, "PlateImage", true, st.stPlateImage);
                              if (udwRet == 0) {
                                  udwRet = readInlinePicture(pThis, "VehicleImage", true, st.stVehicleImage);
                              }
                              (void)readInlinePicture(pThis, "PanoImage", false, st.stPanoImage);
                              return udwRet;
                          });
}

// ---- non-motor-vehicle and person records

constexpr OvraField kNonVehHead[] = {
    OVRA_U32(NonVehRecordInfo, udwRecordID, "RecordID"),
    OVRA_U32(NonVehRecordInfo, udwPassingTime, "PassingTime"),
    OVRA_TEXT(NonVehRecordInfo, szChannelName, "ChannelName"),
};
constexpr OvraField kNonVehAttr[] = {
    OVRA_U32(NonVehRecordInfo, udwSpeedType, "SpeedType"),
    OVRA_U32(NonVehRecordInfo, udwImageDirection, "ImageDirection"),
    OVRA_U32(NonVehRecordInfo, udwNonVehicleType, "NonVehicleType"),
};
constexpr OvraField kNonVehInfo[] = {
    OVRA_U32(NonVehRecordInfo, udwID, "ID"),
    OVRA_TEXT(NonVehRecordInfo, szPosition, "Position"),
    OVRA_U32(NonVehRecordInfo, udwSmallPicAttachIndex, "SmallPicAttachIndex"),
    OVRA_U32(NonVehRecordInfo, udwLargePicAttachIndex, "LargePicAttachIndex"),
    OVRA_OBJ(NonVehRecordInfo, "AttributeInfo", kNonVehAttr),
};
constexpr OvraField kPersonPassHead[] = {
    OVRA_U32(PersonPassRecordInfo, udwRecordID, "RecordID"),
    OVRA_U32(PersonPassRecordInfo, udwPassingTime, "PassingTime"),
    OVRA_TEXT(PersonPassRecordInfo, szChannelName, "ChannelName"),
};

// The riders: as many as both the count and the list give, and the count
// says so (0 without the list).
uint32_t readRiders(const cJSON *pInfo, NonVehRecordInfo &st)
{
    uint32_t udwSent = 0;
    (void)CJsonFunc::GetUIntByKey(pInfo, "PersonOnNoVehicleNum", udwSent);
    const cJSON *pList = arrayOf(pInfo, "PersonOnNoVehicleInfoList");
    const uint32_t udwLen = pList == nullptr ? 0u : static_cast<uint32_t>(cJSON_GetArraySize(pList));
    const uint32_t udwNum = std::min(udwSent, udwLen);
    if (udwNum == 0) {
        return 0;
    }
    st.pstPersonOnNoVehicleList = newClearedArray<PersonAttr>(udwNum);
    if (st.pstPersonOnNoVehicleList == nullptr) {
        KLOG_ERR("riders memory new failed, num : %u", udwNum);
        return KORVAL_E_NO_MEMORY;
    }
    st.udwPersonOnNoVehicleNum = udwNum;
    const cJSON *pItem = pList->child;
    for (uint32_t i = 0; i < udwNum; ++i, pItem = pItem->next) {
        (void)readAttrs(pItem, kPersonAttr, kRiderAttrs, &st.pstPersonOnNoVehicleList[i]);
    }
    return 0;
}

uint32_t readNonVehRecord(const cJSON *pItem, NonVehRecordInfo &st)
{
    (void)ovraReadRecord(pItem, kNonVehHead, st);
    const cJSON *pInfo = jsonMember(pItem, "NonMotorVehicleInfo");
    if (pInfo != nullptr) {
        (void)ovraReadRecord(pInfo, kNonVehInfo, st);
        uint32_t udwRet = readRiders(pInfo, st);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    uint32_t udwRet = readInlinePicture(pItem, "NoMotorVehicleImage", true, st.stNoMotorVehicleImage);
    (void)readInlinePicture(pItem, "PanoImage", false, st.stPanoImage);
    return udwRet;
}

uint32_t readPersonPassRecord(const cJSON *pItem, PersonPassRecordInfo &st)
{
    (void)ovraReadRecord(pItem, kPersonPassHead, st);
    const cJSON *pFace = jsonMember(pItem, "FaceAttr");
    if (pFace != nullptr) {
        (void)readAttrs(pFace, kFaceAttrBasic, std::size(kFaceAttrBasic), &st.stFaceAttr);
    }
    const cJSON *pBody = jsonMember(pItem, "PersonAttr");
    if (pBody != nullptr) {
        (void)readAttrs(pBody, kPersonAttr, std::size(kPersonAttr), &st.stPersonAttr);
    }
    uint32_t udwRet = readInlinePicture(pItem, "FaceImage", true, st.stFaceImage);
    if (udwRet == 0) {
        udwRet = readInlinePicture(pItem, "PersonImage", true, st.stPersonImage);
    }
    (void)readInlinePicture(pItem, "PanoImage", false, st.stPanoImage);
    return udwRet;
}

// The page of a structured-record read: the totals, then min("Num", the
// array) records, no more than the caller's limit (udwLimit, 0 for none)
// and the list take, that count written back; 0 without the array.
template <typename List, typename Read>
uint32_t queueStructPage(const cJSON *pData, ListQueryResult &stResult, const char *pszList, const char *pszNoNum,
                         uint32_t udwLimit, List &list, Read &&read)
{
    (void)CJsonFunc::GetUIntByKey(pData, "Total", stResult.udwTotal);
    (void)CJsonFunc::GetUIntByKey(pData, "Offset", stResult.udwOffset);
    uint32_t udwNum = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
    stResult.udwNum = udwNum;
    if (udwNum == 0) {
        KLOG_ERR("%s", pszNoNum);
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pArray = arrayOf(pData, pszList);
    if (pArray == nullptr) {
        return 0;
    }
    udwNum = list.pageCount(std::min(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pArray))), udwLimit);
    return list.readItems(pArray->child, udwNum, read, &stResult.udwNum);
}

// The body of a structured-record read; the caller's Num becomes the
// conditions sent.
// Hand-built: the condition count is cut to what is sent before the shared writer adds them.
uint32_t structBody(SmartQueryCond &stCond, std::string &strBody, const OvraCallSite &site)
{
    if (stCond.dwNum >= 0) {
        stCond.dwNum = static_cast<int32_t>(conditionsUsed(stCond.dwNum));
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return takeBody(pBody, ovraAddSmartQueryCond(pBody, stCond), strBody, site);
}

constexpr AlarmCondTexts kOffsetCondTexts = {"fail,enType is invaild,retcode: %d",
                                             "fail,enSubType is invaild,retcode: %d"};
constexpr AlarmCondTexts kFaceCursorCondTexts = {"get Alarm Describes fail,enType is invaild,retcode: %d",
                                                 "get Alarm Describes fail,enSubType is invaild,retcode: %d"};
constexpr AlarmCondTexts kVehicleCursorCondTexts = {"fail,enType is invaild,retcode: %d, url: %s",
                                                    "fail,enSubType is invaild,retcode: %d, url: %s"};

// A page of records after an offset: the conditions' body, the request, and
// the page's list (the key pszList) handed to queue(pArray).
template <typename Queue>
uint32_t offsetQuery(COvraBase &area, const char *pszPath, const SmartQueryCond &stCond, ListQueryResult &stResult,
                     const char *pszList, const char *pszNoList, const OvraCallSite &site, Queue &&queue)
{
    std::string strBody;
    uint32_t udwRet = offsetBody(stCond, kOffsetCondTexts, pszPath, strBody, site);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(site, area, OvraVerb::Post, pszPath, strBody, [&](const cJSON *pData) {
        const cJSON *pArray = nullptr;
        uint32_t udwPage = offsetPage(pData, stResult, pszList, pszNoList, pArray);
        return udwPage != 0 ? udwPage : queue(pArray);
    });
}

// A page of records after a cursor: queue(pArray, count) for a page that
// holds any.
template <typename Queue>
uint32_t cursorQuery(COvraBase &area, const char *pszPath, const SmartCursorCond &stCond,
                     const AlarmCondTexts &texts, const char *pszList, const OvraCallSite &site, Queue &&queue)
{
    std::string strBody;
    uint32_t udwRet = cursorBody(stCond, texts, pszPath, strBody, site);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(site, area, OvraVerb::Post, pszPath, strBody, [&](const cJSON *pData) {
        const cJSON *pArray = nullptr;
        const uint32_t udwNum = cursorPage(pData, pszList, pszPath, pArray);
        return udwNum == 0 ? 0u : queue(pArray, udwNum);
    });
}

}  // namespace

uint32_t CSmartOVRA::getFaceRecordLogList(CFaceRecordDetailList *pList, const SmartQueryCond *pstCond,
                                          ListQueryResult *pstResult)
{
    if (pList == nullptr || pstCond == nullptr || pstResult == nullptr) {
        return ovraNullArgument(
            nullptr, pList == nullptr ? "pList" : (pstCond == nullptr ? "pstFindCond" : "pstResultInfo"), OVRA_HERE);
    }
    return offsetQuery(*this, "/OVRA/V1.0/Smart/Face/PassRecord", *pstCond, *pstResult, "FacePassRecordInfoList",
                       "findFaceAlarmLogList, Get alarm log data fail", OVRA_HERE, [&](const cJSON *pArray) {
                           return queueFaceRecords(pArray, queryLimited(UINT32_MAX, smartPageLimit(*pstCond)),
                                                   true, kFaceOffsetTexts, *pList);
                       });
}

uint32_t CSmartOVRA::getFaceRecordLogList_V30(CFaceRecordDetailList *pList, const SmartCursorCond *pstCond)
{
    if (pList == nullptr || pstCond == nullptr) {
        return ovraNullArgument(nullptr, pList == nullptr ? "pList" : "pstFindCond", OVRA_HERE);
    }
    return cursorQuery(*this, "/OVRA/V1.0/Smart/Face/PassRecordEx", *pstCond, kFaceCursorCondTexts,
                       "FacePassRecordInfoList", OVRA_HERE, [&](const cJSON *pArray, uint32_t udwNum) {
                           return queueFaceRecords(pArray, queryLimited(udwNum, pstCond->udwLimit), false,
                                                   kFaceCursorTexts, *pList);
                       });
}

uint32_t CSmartOVRA::getVehicleRecordList(CVehicleRecordInfoList *pList, const SmartQueryCond *pstCond,
                                          ListQueryResult *pstResult)
{
    if (pList == nullptr || pstCond == nullptr || pstResult == nullptr) {
        return ovraNullArgument(
            nullptr, pList == nullptr ? "pList" : (pstCond == nullptr ? "pstFindCond" : "pstResultInfo"), OVRA_HERE);
    }
    return offsetQuery(*this, "/OVRA/V1.0/Smart/Vehicle/PassRecord", *pstCond, *pstResult,
                       "VehicleRecognitionRecordDetailInfoList", "Get VehicleRecognitionRecordDetailInfoList fail",
                       OVRA_HERE, [&](const cJSON *pArray) {
                           return queueVehicleRecords(pArray, queryLimited(UINT32_MAX, smartPageLimit(*pstCond)),
                                                      kVehicleOffset, *pList);
                       });
}

uint32_t CSmartOVRA::getVehicleRecordList_V30(CVehicleRecordInfoList *pList, const SmartCursorCond *pstCond)
{
    if (pList == nullptr || pstCond == nullptr) {
        return ovraNullArgument(nullptr, pList == nullptr ? "pList" : "pstFindCond", OVRA_HERE);
    }
    return cursorQuery(*this, "/OVRA/V1.0/Smart/Vehicle/PassRecordEx", *pstCond, kVehicleCursorCondTexts,
                       "VehiclePassRecordInfoList", OVRA_HERE, [&](const cJSON *pArray, uint32_t udwNum) {
                           return queueVehicleRecords(pArray, queryLimited(udwNum, pstCond->udwLimit),
                                                      kVehicleCursor, *pList);
                       });
}

uint32_t CSmartOVRA::findNonVehRecordList(SmartQueryCond *pstCond, ListQueryResult *pstResult,
                                          CNonMotorVehicleRecordList *pList)
{
    if (pList == nullptr || pstCond == nullptr || pstResult == nullptr) {
        return ovraNullArgument(
            nullptr, pList == nullptr ? "pList" : (pstCond == nullptr ? "pstFindCond" : "pstResultInfo"), OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = structBody(*pstCond, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/Smart/NonMotorVehicle/PassRecord", strBody,
                       [&](const cJSON *pData) {
                           return queueStructPage(pData, *pstResult, "NonMotorVehicleRecordList",
                                                  "findNonVehRecordList, Get Num is 0", smartPageLimit(*pstCond),
                                                  *pList, readNonVehRecord);
                       });
}

uint32_t CSmartOVRA::findPersonRecordList(SmartQueryCond *pstCond, ListQueryResult *pstResult,
                                          CPersonPassRecordList *pList)
{
    if (pList == nullptr || pstCond == nullptr || pstResult == nullptr) {
        return ovraNullArgument(
            nullptr, pList == nullptr ? "pList" : (pstCond == nullptr ? "pstFindCond" : "pstResultInfo"), OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = structBody(*pstCond, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/Smart/Person/PassRecord", strBody,
                       [&](const cJSON *pData) {
                           return queueStructPage(pData, *pstResult, "PersonPassRecordInfoList",
                                                  "findPersonRecordList, Get Num is 0", smartPageLimit(*pstCond),
                                                  *pList, readPersonPassRecord);
                       });
}

uint32_t CSmartOVRA::getFaceRecordImage(uint32_t udwRecordID, uint32_t udwType, OvraFileInfo *pstFileInfo)
{
    OvraPath<512> path("/OVRA/V1.0/Smart/Face/Recognition/PassRecord/%u/FaceImage?Type=%u", udwRecordID, udwType);
    return getImageFileInfo(path.c_str(), COvraManager::getPicMemSize(), pstFileInfo);
}

uint32_t CSmartOVRA::getVehicleRecordImage(uint32_t udwRecordID, OvraFileInfo *pstFileInfo)
{
    OvraPath<512> path("/OVRA/V1.0/Smart/Vehicle/Recognition/PassRecord/%u/VehicleImage", udwRecordID);
    return getImageFileInfo(path.c_str(), COvraManager::getPicMemSize(), pstFileInfo);
}

// Hand-built: the picture's Base64 text is read at its announced size and decoded.
uint32_t CSmartOVRA::getImageFileInfo(const char *pszPath, uint32_t udwLimit, OvraFileInfo *pstFileInfo)
{
    OVRA_REQUIRE(pstFileInfo);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) {
        OvraFileInfo &stFile = *pstFileInfo;
        const uint32_t udwRoom = stFile.udwSize;
        (void)CJsonFunc::GetStringByKey(pData, "Name", sizeof(stFile.szName), stFile.szName);
        // Without "Size" the text's length is unknown: nothing is decoded.
        uint32_t udwCoded = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Size", udwCoded);
        stFile.udwSize = udwCoded;
        KLOG_DBG("Get Image Size finish, Image Size : %u", udwCoded);
        if (udwCoded == 0 || udwCoded >= udwLimit) {
            KLOG_ERR("Get ImageInfo size = %u is not correct ", udwCoded);
            return kErrUnspecified;
        }
        // The text that came is decoded, never a work buffer of the size
        // announced.
        std::vector<uint8_t> bytes;
        (void)push_read::decodeKey(pData, "Data", udwCoded, udwCoded + 1, bytes);
        const uint32_t udwLen = static_cast<uint32_t>(bytes.size());
        stFile.udwSize = udwLen;
        if (udwLen == 0) {
            KLOG_ERR("Get ImageInfo, the picture data is empty or not decodable, size : %u", udwCoded);
            return static_cast<uint32_t>(KORVAL_E_IMAGE_EMPTY);
        }
        if (udwLen > udwRoom || stFile.pData == nullptr) {
            KLOG_ERR("Get ImageInfo, need more memory, pcData size: %u, image size: %u", udwRoom, udwLen);
            return static_cast<uint32_t>(KORVAL_E_NEED_MORE_MEMORY);
        }
        std::memset(stFile.pData, 0, udwRoom);
        std::memcpy(stFile.pData, bytes.data(), udwLen);
        return 0u;
    });
}

}  // namespace ns_Velkit
