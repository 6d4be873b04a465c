// Readers of the data a device keeps about an alarm: structured objects with
// their rules, lanes and riders, scene pictures, fire and smoke channels with
// their outlines, temperature rules, cyber attacks and the face and vehicle
// pass records. Counts from the device are cut to the lists it sent, and a
// picture is decoded only below the per-record picture memory.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/alarm_data_tree.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/smart/person_record.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kDefault255 = 255;
constexpr uint32_t kDefault65535 = 65535;

// Hand-built (with the helpers below): lists go into arrays allocated to the count cut to the list.
const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

uint32_t lengthOf(const cJSON *pArray)
{
    return pArray == nullptr ? 0u : static_cast<uint32_t>(cJSON_GetArraySize(pArray));
}

// The count the record keeps: the count key cut to the list's length; 0
// without a list.
uint32_t keptCount(uint32_t udwCount, const cJSON *pArray)
{
    return std::min(udwCount, lengthOf(pArray));
}

uint32_t readCount(const cJSON *pObj, const char *pszKey)
{
    uint32_t udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwCount);
    return udwCount;
}

// n entries filled from the first n items of the list; an item that is not
// an object leaves its entry cleared. null when n is 0 or memory ran out,
// and then the count is 0 too. No array is longer than one query list may
// be (a list of faces or pictures is a list too), and n says what was kept.
template <typename E, typename Fill>
E *readEntries(const cJSON *pArray, uint32_t &udwNum, Fill &&fill)
{
    if (udwNum > queryListCapacity<E>()) {
        KLOG_WAR("list cut to the bound of one call, sent : %u, kept : %zu", udwNum, queryListCapacity<E>());
        udwNum = static_cast<uint32_t>(queryListCapacity<E>());
    }
    E *pList = newClearedArray<E>(udwNum);
    if (pList == nullptr) {
        udwNum = 0;
        return nullptr;
    }
    const cJSON *pItem = pArray->child;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        if (cJSON_IsObject(pItem)) {
            fill(pItem, pList[i]);
        }
    }
    return pList;
}

// "Data" of a picture entry: at most udwSize Base64 characters decoded when
// 0 < udwSize < the picture memory; the entry's size becomes the decoded
// length. The buffer is sized by the data that came, never by the size a
// device announces: a picture without data (or whose data does not decode)
// keeps the size sent and no data, as one too large for the memory does.
// Hand-built: the picture's Base64 text is read at its announced size and decoded.
void readPictureData(const cJSON *pItem, uint32_t &udwSize, uint8_t *&pData)
{
    if (udwSize == 0 || udwSize >= COvraManager::getPicMemSize()) {
        return;
    }
    uint32_t udwLen = 0;
    bool bNoMemory = false;
    uint8_t *pDecoded = push_read::decodedPicture(pItem, "Data", udwSize, udwLen, bNoMemory);
    if (bNoMemory) {
        KLOG_ERR("picture memory new failed, size : %u", udwSize);
    }
    if (pDecoded != nullptr) {
        udwSize = udwLen;
        pData = pDecoded;
    }
}

constexpr OvraField kImage[] = {
    OVRA_U32(AlarmImageInfo, udwIndex, "Index"),
    OVRA_U32(AlarmImageInfo, udwType, "Type"),
    OVRA_U32(AlarmImageInfo, udwFormat, "Format"),
    OVRA_U32(AlarmImageInfo, udwWidth, "Width"),
    OVRA_U32(AlarmImageInfo, udwHeight, "Height"),
    OVRA_U32(AlarmImageInfo, udwCaptureTime, "CaptureTime"),
    OVRA_U32(AlarmImageInfo, udwSize, "Size"),
    OVRA_TEXT(AlarmImageInfo, szURL, "URL"),
};

// The pictures of a list; bDataType: the fire, smoke and temperature lists
// also carry "DataType".
// Hand-built: the list is allocated to its count, DataType read only where the list carries it.
AlarmImageInfo *readImages(const cJSON *pArray, uint32_t &udwNum, bool bDataType)
{
    return readEntries<AlarmImageInfo>(pArray, udwNum, [bDataType](const cJSON *pItem, AlarmImageInfo &stImage) {
        stImage.udwFormat = kDefault255;
        if (bDataType) {
            stImage.udwDataType = kDefault255;
            (void)CJsonFunc::GetUIntByKey(pItem, "DataType", stImage.udwDataType);
        }
        (void)ovraReadRecord(pItem, kImage, stImage);
        readPictureData(pItem, stImage.udwSize, stImage.pData);
    });
}

// "AlarmPicture" of a channel: "ImageNum" and "ImageList".
// Hand-built: the pictures go into an array allocated to their count cut to the list.
void readAlarmPicture(const cJSON *pChannel, uint32_t &udwImageNum, AlarmImageInfo *&pstImages,
                      int32_t dwEmptyLevel)
{
    const cJSON *pPicture = jsonMember(pChannel, "AlarmPicture");
    if (!cJSON_IsObject(pPicture)) {
        return;
    }
    const cJSON *pList = arrayOf(pPicture, "ImageList");
    udwImageNum = keptCount(readCount(pPicture, "ImageNum"), pList);
    if (udwImageNum == 0) {
        KLOG(dwEmptyLevel, "pJsImageInfoList, parse fail, Image Number:%d", 0);
        return;
    }
    pstImages = readImages(pList, udwImageNum, true);
}

// "Feature": at most 1,024 Base64 characters decoded into the field; text
// that does not decode leaves the field as it was.
// Hand-built: the feature's Base64 text is decoded into the field.
template <size_t N>
void readFeature(const cJSON *pItem, uint8_t (&abyFeature)[N])
{
    char szCoded[KORVAL_OBJECT_FEATURE_LEN + 1] = {};
    if (CJsonFunc::GetStringByKey(pItem, "Feature", sizeof(szCoded), szCoded) != 0 || szCoded[0] == '\0') {
        return;
    }
    uint8_t abyDecoded[N] = {};
    uint32_t udwLen = CCommonFunc::Base64Decode(szCoded, static_cast<uint32_t>(N), abyDecoded);
    if (udwLen != 0) {
        std::memcpy(abyFeature, abyDecoded, udwLen);
    }
}

// The rule of an object, always attached: RuleType and TrigerType 255
// unless "RuleInfo" says otherwise; its point count is the points made.
// Hand-built: the rule is always allocated, its count key ends in a blank and its points get an array.
SmartRuleInfo *readRule(const cJSON *pItem)
{
    auto *pstRule = KV_NEW(SmartRuleInfo);
    if (pstRule == nullptr) {
        return nullptr;
    }
    pstRule->udwRuleType = kDefault255;
    pstRule->udwTrigerType = kDefault255;
    const cJSON *pRule = jsonMember(pItem, "RuleInfo");
    if (!cJSON_IsObject(pRule)) {
        return pstRule;
    }
    (void)CJsonFunc::GetUIntByKey(pRule, "RuleType", pstRule->udwRuleType);
    (void)CJsonFunc::GetUIntByKey(pRule, "TrigerType", pstRule->udwTrigerType);
    // The device's key ends in a blank.
    uint32_t udwPointNum = readCount(pRule, "PointNum ");
    const cJSON *pPoints = udwPointNum != 0 ? arrayOf(pRule, "PointList") : nullptr;
    pstRule->udwPointNum = keptCount(udwPointNum, pPoints);
    pstRule->pstPointList =
        readEntries<SmartRulePoint>(pPoints, pstRule->udwPointNum, [](const cJSON *p, SmartRulePoint &stPoint) {
            (void)CJsonFunc::GetUIntByKey(p, "X", stPoint.udwX);
            (void)CJsonFunc::GetUIntByKey(p, "Y", stPoint.udwY);
        });
    return pstRule;
}

// The lane of a vehicle, always attached.
// Hand-built: the lane is allocated and attached even when the reply has none.
SmartLaneInfo *readLane(const cJSON *pItem)
{
    auto *pstLane = KV_NEW(SmartLaneInfo);
    const cJSON *pLane = jsonMember(pItem, "LaneInfo");
    if (pstLane != nullptr && cJSON_IsObject(pLane)) {
        (void)CJsonFunc::GetUIntByKey(pLane, "ID", pstLane->udwID);
        (void)CJsonFunc::GetStringByKey(pLane, "Description", sizeof(pstLane->szDescription),
                                        pstLane->szDescription);
    }
    return pstLane;
}

constexpr OvraField kFaceAttr[] = {
    OVRA_U32(SingleFaceInfo, udwGender, "Gender"),
    OVRA_U32(SingleFaceInfo, udwAgeRange, "AgeRange"),
    OVRA_U32(SingleFaceInfo, udwGlassFlag, "GlassFlag"),
    OVRA_U32(SingleFaceInfo, udwGlassesStyle, "GlassesStyle"),
    OVRA_U32(SingleFaceInfo, udwMaskFlag, "MaskFlag"),
    OVRA_FLOAT(SingleFaceInfo, fTemperature, "Temperature"),
    OVRA_U32(SingleFaceInfo, udwEmotion, "Emotion"),
    OVRA_U32(SingleFaceInfo, udwSmile, "Smile"),
    OVRA_U32(SingleFaceInfo, udwAttractive, "Attractive"),
    OVRA_U32(SingleFaceInfo, udwSkinColor, "SkinColor"),
    OVRA_U32(SingleFaceInfo, udwBeard, "Beard"),
    OVRA_U32(SingleFaceInfo, udwHatStyle, "HatStyle"),
    OVRA_U32(SingleFaceInfo, udwHatColor, "HatColor"),
};
constexpr OvraField kFace[] = {
    OVRA_U32(SingleFaceInfo, udwFaceID, "FaceID"),
    OVRA_U32(SingleFaceInfo, udwFaceDoforPersonID, "FaceDoforPersonID"),
    OVRA_TEXT(SingleFaceInfo, szPosition, "Position"),
    OVRA_U32(SingleFaceInfo, udwSmallPicAttachIndex, "SmallPicAttachIndex"),
    OVRA_U32(SingleFaceInfo, udwLargePicAttachIndex, "LargePicAttachIndex"),
    OVRA_TEXT(SingleFaceInfo, szFeaturVersion, "FeaturVersion"),
    OVRA_U32(SingleFaceInfo, udwFaceDoforNonMotorVehicleID, "FaceDoforNonMotorVehicleID"),
    OVRA_U32(SingleFaceInfo, udwFaceDoforVehicleID, "FaceDoforVehicleID"),
    OVRA_OBJ(SingleFaceInfo, "AttributeInfo", kFaceAttr),
};

// The body attributes, the same keys in a person, a rider and a pass record.
#define KV_BODY_ATTR(Rec)                                                                                     \
    OVRA_U32(Rec, udwGender, "Gender"), OVRA_U32(Rec, udwAgeRange, "AgeRange"),                               \
        OVRA_U32(Rec, udwSleevesLength, "SleevesLength"), OVRA_U32(Rec, udwCoatColor, "CoatColor"),           \
        OVRA_U32(Rec, udwTrousersLength, "TrousersLength"), OVRA_U32(Rec, udwTrousersColor, "TrousersColor"), \
        OVRA_U32(Rec, udwBodyToward, "BodyToward"), OVRA_U32(Rec, udwShoesTubeLength, "ShoesTubeLength"),     \
        OVRA_U32(Rec, udwHairLength, "HairLength"), OVRA_U32(Rec, udwBagFlag, "BagFlag")

template <typename Rec>
void presetBody(Rec &rec)
{
    for (uint32_t *p : {&rec.udwGender, &rec.udwAgeRange, &rec.udwSleevesLength, &rec.udwCoatColor,
                        &rec.udwTrousersLength, &rec.udwTrousersColor, &rec.udwBodyToward, &rec.udwShoesTubeLength,
                        &rec.udwHairLength, &rec.udwBagFlag}) {
        *p = kDefault255;
    }
}

constexpr OvraField kPersonAttr[] = {
    KV_BODY_ATTR(SinglePersonInfo),
    OVRA_FLOAT(SinglePersonInfo, fTemperature, "Temperature"),
    OVRA_U32(SinglePersonInfo, udwMaskFlag, "MaskFlag"),
    OVRA_U32(SinglePersonInfo, udwCoatTexture, "CoatTexture"),
    OVRA_U32(SinglePersonInfo, udwMovingDirection, "MovingDirection"),
};
constexpr OvraField kPerson[] = {
    OVRA_U32(SinglePersonInfo, udwPersonID, "PersonID"),
    OVRA_U32(SinglePersonInfo, udwPersonDoforFaceID, "PersonDoforFaceID"),
    OVRA_TEXT(SinglePersonInfo, szPosition, "Position"),
    OVRA_U32(SinglePersonInfo, udwSmallPicAttachIndex, "SmallPicAttachIndex"),
    OVRA_U32(SinglePersonInfo, udwLargePicAttachIndex, "LargePicAttachIndex"),
    OVRA_TEXT(SinglePersonInfo, szFeaturVersion, "FeaturVersion"),
    OVRA_OBJ(SinglePersonInfo, "AttributeInfo", kPersonAttr),
};

constexpr OvraField kRider[] = {
    KV_BODY_ATTR(NonMotorPersonInfo),
    OVRA_FLOAT(NonMotorPersonInfo, fTemperature, "Temperature"),
};
constexpr OvraField kNonMotorAttr[] = {
    OVRA_U32(SingleNonMotorVehInfo, udwSpeedType, "SpeedType"),
    OVRA_U32(SingleNonMotorVehInfo, udwImageDirection, "ImageDirection"),
    OVRA_U32(SingleNonMotorVehInfo, udwNonVehicleType, "NonVehicleType"),
};
constexpr OvraField kNonMotor[] = {
    OVRA_U32(SingleNonMotorVehInfo, udwID, "ID"),
    OVRA_TEXT(SingleNonMotorVehInfo, szPosition, "Position"),
    OVRA_U32(SingleNonMotorVehInfo, udwSmallPicAttachIndex, "SmallPicAttachIndex"),
    OVRA_U32(SingleNonMotorVehInfo, udwLargePicAttachIndex, "LargePicAttachIndex"),
    OVRA_OBJ(SingleNonMotorVehInfo, "AttributeInfo", kNonMotorAttr),
};

constexpr OvraField kVehicleAttr[] = {
    OVRA_U32(SingleVehInfo, udwVehicleType, "Type"),
    OVRA_U32(SingleVehInfo, udwVehicleColor, "Color"),
    OVRA_U32(SingleVehInfo, udwSpeedUnit, "SpeedUnit"),
    OVRA_FLOAT(SingleVehInfo, fSpeedValue, "SpeedValue"),
    OVRA_U32(SingleVehInfo, udwSpeedType, "SpeedType"),
    OVRA_TEXT(SingleVehInfo, szVehicleBrand, "VehicleBrand"),
    OVRA_U32(SingleVehInfo, udwImageDirection, "ImageDirection"),
};
constexpr OvraField kVehiclePlate[] = {
    OVRA_TEXT(SingleVehInfo, szPlateNo, "PlateNo"),
    OVRA_U32(SingleVehInfo, udwPlateColor, "Color"),
    OVRA_U32(SingleVehInfo, udwPlateType, "Type"),
};
constexpr OvraField kVehicle[] = {
    OVRA_U32(SingleVehInfo, udwID, "ID"),
    OVRA_TEXT(SingleVehInfo, szPosition, "Position"),
    OVRA_U32(SingleVehInfo, udwSmallPicAttachIndex, "SmallPicAttachIndex"),
    OVRA_U32(SingleVehInfo, udwLargePicAttachIndex, "LargePicAttachIndex"),
    OVRA_U32(SingleVehInfo, udwPlatePicAttachIndex, "PlatePicAttachIndex"),
    OVRA_TEXT(SingleVehInfo, szFeaturVersion, "FeaturVersion"),
    OVRA_OBJ(SingleVehInfo, "VehicleAttributeInfo", kVehicleAttr),
    OVRA_OBJ(SingleVehInfo, "PlateAttributeInfo", kVehiclePlate),
};

// One object list of "ObjInfo": the count key cut to the list, then its
// entries; an empty one is logged.
// Hand-built: the entries go into an array allocated to the count cut to the list.
template <typename E, typename Fill>
void readObjects(const cJSON *pObjInfo, const char *pszCountKey, const char *pszListKey, const char *pszEmptyLog,
                 uint32_t &udwNum, E *&pList, Fill &&fill)
{
    const cJSON *pArray = arrayOf(pObjInfo, pszListKey);
    udwNum = keptCount(readCount(pObjInfo, pszCountKey), pArray);
    if (udwNum == 0) {
        KLOG_WAR(pszEmptyLog, 0);
        return;
    }
    pList = readEntries<E>(pArray, udwNum, fill);
}

// A fire or smoke outline list: "Num" and "FirePointsInfoList", each with
// "ID", "Num" and its "PointList".
// Hand-built: a list of lists of points, each allocated to its count cut to its list.
SmartFirePoint *readFirePoints(const cJSON *pChannel, uint32_t &udwNum)
{
    const cJSON *pArray = arrayOf(pChannel, "FirePointsInfoList");
    udwNum = keptCount(readCount(pChannel, "Num"), pArray);
    return readEntries<SmartFirePoint>(pArray, udwNum, [](const cJSON *pItem, SmartFirePoint &stPoint) {
        (void)CJsonFunc::GetUIntByKey(pItem, "ID", stPoint.udwID);
        const cJSON *pPoints = arrayOf(pItem, "PointList");
        stPoint.udwNum = keptCount(readCount(pItem, "Num"), pPoints);
        stPoint.pstPointList =
            readEntries<FirePointXY>(pPoints, stPoint.udwNum, [](const cJSON *p, FirePointXY &stXY) {
                (void)CJsonFunc::GetINT32(p, "X", stXY.dwX);
                (void)CJsonFunc::GetINT32(p, "Y", stXY.dwY);
            });
    });
}

// A picture of a vehicle pass record: Name, URL and Size; with bData the
// picture itself below the picture memory.
// Hand-built: the picture's Base64 text is read at its announced size and decoded.
void readPassPicture(const cJSON *pNode, const char *pszKey, OvraFileInfo &stFile, bool bData)
{
    stFile.udwType = kDefault255;
    const cJSON *pImage = jsonMember(pNode, pszKey);
    if (!cJSON_IsObject(pImage)) {
        return;
    }
    (void)CJsonFunc::GetStringByKey(pImage, "Name", sizeof(stFile.szName), stFile.szName);
    (void)CJsonFunc::GetStringByKey(pImage, "URL", sizeof(stFile.szURL), stFile.szURL);
    (void)CJsonFunc::GetUIntByKey(pImage, "Size", stFile.udwSize);
    KLOG_DBG("Get %s Size finish, %s Size : %u", pszKey, pszKey, stFile.udwSize);
    if (bData) {
        readPictureData(pImage, stFile.udwSize, stFile.pData);
    }
}

}  // namespace

AlarmImageInfo *COvraManager::parseAlarmImageList(const cJSON *pArray, uint32_t &udwNum, bool bDataType)
{
    return readImages(pArray, udwNum, bDataType);
}

void COvraManager::parseSingleFaceInfo(const cJSON *pItem, SingleFaceInfo *pstInfo)
{
    if (pItem == nullptr || pstInfo == nullptr) {
        return;
    }
    for (uint32_t *p : {&pstInfo->udwGender, &pstInfo->udwAgeRange, &pstInfo->udwGlassFlag, &pstInfo->udwGlassesStyle,
                        &pstInfo->udwMaskFlag, &pstInfo->udwEmotion, &pstInfo->udwSmile, &pstInfo->udwSkinColor,
                        &pstInfo->udwBeard, &pstInfo->udwHatStyle, &pstInfo->udwHatColor}) {
        *p = kDefault255;
    }
    (void)ovraReadRecord(pItem, kFace, *pstInfo);
    readFeature(pItem, pstInfo->byFeature);
    pstInfo->pstRuleInfo = readRule(pItem);
}

void COvraManager::parseSinglePersonInfo(const cJSON *pItem, SinglePersonInfo *pstInfo)
{
    if (pItem == nullptr || pstInfo == nullptr) {
        return;
    }
    presetBody(*pstInfo);
    pstInfo->udwMaskFlag = kDefault65535;
    pstInfo->udwCoatTexture = kDefault65535;
    pstInfo->udwMovingDirection = kDefault65535;
    (void)ovraReadRecord(pItem, kPerson, *pstInfo);
    readFeature(pItem, pstInfo->byFeature);
    pstInfo->pstRuleInfo = readRule(pItem);
}

void COvraManager::parseSingleNonMotorVehInfo(const cJSON *pItem, SingleNonMotorVehInfo *pstInfo)
{
    if (pItem == nullptr || pstInfo == nullptr) {
        return;
    }
    pstInfo->udwSpeedType = kDefault255;
    pstInfo->udwImageDirection = kDefault255;
    pstInfo->udwNonVehicleType = kDefault255;
    (void)ovraReadRecord(pItem, kNonMotor, *pstInfo);
    // Hand-built: the riders go into an array allocated to their count cut to the list.
    const cJSON *pRiders = arrayOf(pItem, "PersonOnNoVehicleInfoList");
    pstInfo->udwPersonOnNoVehicleNum = keptCount(readCount(pItem, "PersonOnNoVehicleNum"), pRiders);
    if (pstInfo->udwPersonOnNoVehicleNum == 0) {
        KLOG_WAR("pJsObjInfo, parse fail, Person On Non vehicle Info Num:%d", 0);
    } else {
        pstInfo->pstPersonOnNoVehicleInfoList = readEntries<NonMotorPersonInfo>(
            pRiders, pstInfo->udwPersonOnNoVehicleNum, [](const cJSON *p, NonMotorPersonInfo &stRider) {
                presetBody(stRider);
                std::fill(std::begin(stRider.audwReserved), std::end(stRider.audwReserved), kDefault65535);
                (void)ovraReadRecord(p, kRider, stRider);
            });
    }
    pstInfo->pstRuleInfo = readRule(pItem);
    pstInfo->pstLaneInfo = readLane(pItem);
}

void COvraManager::parseSingleVehInfo(const cJSON *pItem, SingleVehInfo *pstInfo)
{
    if (pItem == nullptr || pstInfo == nullptr) {
        return;
    }
    pstInfo->udwVehicleType = kDefault65535;
    pstInfo->udwVehicleColor = kDefault255;
    pstInfo->udwSpeedType = kDefault255;
    pstInfo->udwImageDirection = kDefault255;
    pstInfo->udwPlateColor = kDefault255;
    pstInfo->udwPlateType = kDefault255;
    (void)ovraReadRecord(pItem, kVehicle, *pstInfo);
    readFeature(pItem, pstInfo->byFeature);
    pstInfo->pstRuleInfo = readRule(pItem);
    pstInfo->pstLaneInfo = readLane(pItem);
}

void COvraManager::parseStructDataInfo(const cJSON *pNode, StructDataInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        return;
    }
    // Hand-built: four object lists and the pictures, each in an array allocated to its count cut to the list.
    const cJSON *pObjInfo = jsonMember(pNode, "ObjInfo");
    if (cJSON_IsObject(pObjInfo)) {
        readObjects(pObjInfo, "FaceNum", "FaceInfoList", "FaceInfoList, parse fail, Face Info Num:%d",
                    pstInfo->udwFaceNum, pstInfo->pstFaceInfoList,
                    [](const cJSON *p, SingleFaceInfo &st) { parseSingleFaceInfo(p, &st); });
        readObjects(pObjInfo, "PersonNum", "PersonInfoList", "PersonInfoList, parse fail, Person Info Num:%d",
                    pstInfo->udwPersonNum, pstInfo->pstPersonInfoList,
                    [](const cJSON *p, SinglePersonInfo &st) { parseSinglePersonInfo(p, &st); });
        readObjects(pObjInfo, "NonMotorVehicleNum", "NonMotorVehicleInfoList",
                    "NonMotorVehicleInfoList, parse fail, Non vehicle Info Num:%d", pstInfo->udwNonMotorVehicleNum,
                    pstInfo->pstNonMotorVehicleInfoList,
                    [](const cJSON *p, SingleNonMotorVehInfo &st) { parseSingleNonMotorVehInfo(p, &st); });
        readObjects(pObjInfo, "VehicleNum", "VehicleInfoList", "VehicleInfoList, parse fail, vehicle Info Num:%d",
                    pstInfo->udwVehicleNum, pstInfo->pstVehicleInfoList,
                    [](const cJSON *p, SingleVehInfo &st) { parseSingleVehInfo(p, &st); });
    }
    const cJSON *pImages = arrayOf(pNode, "ImageInfoList");
    pstInfo->udwImageNum = keptCount(readCount(pNode, "ImageNum"), pImages);
    if (pstInfo->udwImageNum == 0) {
        KLOG_WAR("ImageInfoList, parse fail, ImageInfoList Number:%d", 0);
        return;
    }
    pstInfo->pstImageInfoList = readImages(pImages, pstInfo->udwImageNum, false);
}

uint32_t COvraManager::parseCyberAttackInfo(const cJSON *pNode, CyberAttackInfo *pstInfo)
{
    static constexpr OvraField kCyberAttack[] = {
        OVRA_TEXT(CyberAttackInfo, szAttackSrcIP, "AttackSrcIP"),
        OVRA_TEXT(CyberAttackInfo, szAttackDstIP, "AttackDstIP"),
        OVRA_U32(CyberAttackInfo, udwAttackProtocol, "AttackProtocol"),
        OVRA_U32(CyberAttackInfo, udwAttackType, "AttackType"),
        OVRA_TEXT(CyberAttackInfo, szAttackName, "AttackName"),
        OVRA_U32(CyberAttackInfo, udwAttackTime, "AttackTime"),
    };
    if (pNode == nullptr || pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pJsCyberAttack : %p, pstCyberAttack : %p", static_cast<const void *>(pNode),
                 static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    (void)ovraReadRecord(pNode, kCyberAttack, *pstInfo);
    return 0;
}

// Hand-built: the outlines are a list of lists and the pictures an allocated list.
void COvraManager::parseConflagrationChannelInfo(const cJSON *pItem, ConflagrationChannelInfo *pstInfo)
{
    if (pItem == nullptr || pstInfo == nullptr) {
        return;
    }
    (void)CJsonFunc::GetUIntByKey(pItem, "ChannelID", pstInfo->udwChannelID);
    (void)CJsonFunc::GetFloat(pItem, "LensView", pstInfo->fLensView);
    (void)CJsonFunc::GetFloat(pItem, "HorizontalFieldAngle", pstInfo->fHorizontalFieldAngle);
    (void)CJsonFunc::GetFloat(pItem, "VerticalFieldAngle", pstInfo->fVerticalFieldAngle);
    pstInfo->pstFirePointsInfoList = readFirePoints(pItem, pstInfo->udwNum);
    readAlarmPicture(pItem, pstInfo->udwImageNum, pstInfo->pstImageList, LOG_LEVEL_INF);
}

// Hand-built: the outlines are a list of lists and the pictures an allocated list.
void COvraManager::parseSmokeChannelInfo(const cJSON *pItem, SmokeChannelInfo *pstInfo)
{
    if (pItem == nullptr || pstInfo == nullptr) {
        return;
    }
    (void)CJsonFunc::GetUIntByKey(pItem, "ChannelID", pstInfo->udwChannelID);
    pstInfo->pstFirePointsInfoList = readFirePoints(pItem, pstInfo->udwNum);
    readAlarmPicture(pItem, pstInfo->udwImageNum, pstInfo->pstImageList, LOG_LEVEL_ERR);
}

void COvraManager::parseTemperatureInfo(const cJSON *pNode, TemperatureInfo *pstInfo)
{
    static constexpr OvraField kRule[] = {
        OVRA_U32(TemperatureInfo, udwRuleType, "RuleType"),
        OVRA_U32(TemperatureInfo, udwRuleId, "RuleId"),
        OVRA_U32(TemperatureInfo, udwReferenceRuleId, "ReferenceRuleId"),
        OVRA_U32(TemperatureInfo, udwAlarmCondition, "AlarmCondition"),
        OVRA_U32(TemperatureInfo, udwValueType, "ValueType"),
        OVRA_FLOAT(TemperatureInfo, fAlarmValue, "AlarmValue"),
        OVRA_FLOAT(TemperatureInfo, fThreshold, "Threshold"),
    };
    if (pNode == nullptr || pstInfo == nullptr) {
        return;
    }
    pstInfo->udwRuleType = kDefault255;
    pstInfo->udwValueType = kDefault255;
    (void)ovraReadRecord(pNode, kRule, *pstInfo);
    // Hand-built: the channels go into an array allocated to their count, each with its pictures.
    const cJSON *pChannels = arrayOf(pNode, "TemperatureChannelInfoList");
    pstInfo->udwChannelNum = keptCount(readCount(pNode, "ChannelNum"), pChannels);
    if (pstInfo->udwChannelNum == 0) {
        KLOG_INF("pJsTemperatureChannel, parse fail,Channel Num:%d", 0);
        return;
    }
    pstInfo->pstChannelList = readEntries<TemperatureChannelInfo>(
        pChannels, pstInfo->udwChannelNum, [](const cJSON *pItem, TemperatureChannelInfo &stChn) {
            (void)CJsonFunc::GetUIntByKey(pItem, "ChannelID", stChn.udwChannelID);
            readAlarmPicture(pItem, stChn.udwImageNum, stChn.pstImageList, LOG_LEVEL_INF);
        });
}

uint32_t COvraManager::parsePersonInfo(const cJSON *pNode, OvraPersonInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        KLOG_ERR("parsePersonInfo. Invalid param, lpUserID : %p", static_cast<const void *>(pNode));
        return KORVAL_E_INVALID_PARAM;
    }
    (void)readPersonRecord(pNode, *pstInfo, PersonTarget::Pushed);
    return 0;
}

uint32_t COvraManager::praseFacePassRecordInfo(const cJSON *pNode, FacePassRecordInfo *pstInfo)
{
    static constexpr OvraField kHead[] = {
        OVRA_U32(FacePassRecordInfo, udwRecordID, "RecordID"),
        OVRA_TEXT(FacePassRecordInfo, szRelatedID, "RelatedID"),
        OVRA_U32(FacePassRecordInfo, udwType, "Type"),
        OVRA_I64(FacePassRecordInfo, ddwPassingTime, "PassingTime"),
        OVRA_U32(FacePassRecordInfo, udwChannelID, "ChannelID"),
        OVRA_TEXT(FacePassRecordInfo, szChannelName, "ChannelName"),
        // The record has no field of its own for the feature version.
        OVRA_TEXT(FacePassRecordInfo, szChannelName, "FeatureVersion"),
    };
    static constexpr OvraField kArea[] = {
        OVRA_I32(FacePassRecordInfo, dwLeft, "left"),
        OVRA_I32(FacePassRecordInfo, dwTop, "top"),
        OVRA_I32(FacePassRecordInfo, dwRight, "right"),
        OVRA_I32(FacePassRecordInfo, dwBottom, "bottom"),
    };
    static constexpr OvraField kFaceAttrs[] = {
        OVRA_U32(FacePassRecordInfo, udwFaceGender, "Gender"),
        OVRA_U32(FacePassRecordInfo, udwFaceAgeRange, "AgeRange"),
        OVRA_U32(FacePassRecordInfo, udwFaceGlassFlag, "GlassFlag"),
        OVRA_U32(FacePassRecordInfo, udwFaceGlassesStyle, "GlassesStyle"),
        OVRA_U32(FacePassRecordInfo, udwFaceMaskFlag, "MaskFlag"),
        OVRA_FLOAT(FacePassRecordInfo, fFaceTemperature, "Temperature"),
    };
    static constexpr OvraField kBodyAttrs[] = {KV_BODY_ATTR(FacePassRecordInfo)};
    if (pNode == nullptr || pstInfo == nullptr) {
        return 0;
    }
    pstInfo->udwType = kDefault255;
    for (uint32_t *p : {&pstInfo->udwFaceGender, &pstInfo->udwFaceAgeRange, &pstInfo->udwFaceGlassFlag,
                        &pstInfo->udwFaceGlassesStyle, &pstInfo->udwFaceMaskFlag}) {
        *p = kDefault255;
    }
    pstInfo->audwFaceReserved[0] = kDefault255;
    pstInfo->audwFaceReserved[1] = kDefault255;
    pstInfo->audwFaceReserved[3] = kDefault255;
    pstInfo->audwFaceReserved[4] = kDefault255;
    presetBody(*pstInfo);
    for (uint32_t i = 1; i < 4; ++i) {
        pstInfo->audwBodyReserved[i] = kDefault65535;
    }
    pstInfo->stBigImage.udwType = kDefault255;
    pstInfo->stSmallImage.udwType = kDefault255;
    (void)ovraReadRecord(pNode, kHead, *pstInfo);
    // Hand-built: the person goes through the shared person reader and each picture is decoded, its failure logged.
    const cJSON *pCompare = jsonMember(pNode, "CompareInfo");
    if (!cJSON_IsObject(pCompare)) {
        return 0;
    }
    (void)CJsonFunc::GetUIntByKey(pCompare, "Similarity", pstInfo->udwSimilarity);
    const cJSON *pPerson = jsonMember(pCompare, "PersonInfo");
    if (cJSON_IsObject(pPerson)) {
        (void)parsePersonInfo(pPerson, &pstInfo->stPersonInfo);
    }
    const cJSON *pSnapshot = jsonMember(pCompare, "SnapshotImage");
    if (cJSON_IsObject(pSnapshot)) {
        const cJSON *pBig = jsonMember(pSnapshot, "BigImage");
        if (pBig != nullptr) {
            uint32_t udwRet = parseFileInfo(pBig, &pstInfo->stBigImage);
            if (udwRet != 0) {
                KLOG_WAR(" parse big image fail !!, iRet : %d", static_cast<int32_t>(udwRet));
            }
        }
        const cJSON *pSmall = jsonMember(pSnapshot, "SmallImage");
        if (pSmall != nullptr) {
            uint32_t udwRet = parseFileInfo(pSmall, &pstInfo->stSmallImage);
            if (udwRet != 0) {
                KLOG_WAR("parse small image fail !!, iRet : %d", static_cast<int32_t>(udwRet));
            }
        }
        const cJSON *pArea = jsonMember(pSnapshot, "Area");
        if (cJSON_IsObject(pArea)) {
            (void)ovraReadRecord(pArea, kArea, *pstInfo);
        }
    }
    const cJSON *pFaceAttr = jsonMember(pCompare, "FaceAttr");
    if (cJSON_IsObject(pFaceAttr)) {
        (void)ovraReadRecord(pFaceAttr, kFaceAttrs, *pstInfo);
    }
    const cJSON *pBodyAttr = jsonMember(pCompare, "PersonAttr");
    if (cJSON_IsObject(pBodyAttr)) {
        (void)ovraReadRecord(pBodyAttr, kBodyAttrs, *pstInfo);
    }
    return 0;
}

uint32_t COvraManager::praseVehPassRecordInfo(const cJSON *pNode, VehPassRecordInfo *pstInfo)
{
    static constexpr OvraField kMonitor[] = {
        OVRA_U32(VehPassRecordInfo, udwMonitorReason, "MonitorReason"),
        OVRA_U32(VehPassRecordInfo, udwMonitorAlarmType, "MonitorAlarmType"),
        OVRA_U32(VehPassRecordInfo, udwMemberID, "MemberID"),
    };
    static constexpr OvraField kPlate[] = {
        OVRA_TEXT(VehPassRecordInfo, szPlate, "Plate"),
        OVRA_U32(VehPassRecordInfo, udwPlateColor, "Color"),
        OVRA_U32(VehPassRecordInfo, udwPlateType, "Type"),
    };
    static constexpr OvraField kVehicleAttrs[] = {
        OVRA_U32(VehPassRecordInfo, udwVehicleType, "Type"),
        OVRA_U32(VehPassRecordInfo, udwVehicleColor, "Color"),
        OVRA_FLOAT(VehPassRecordInfo, fSpeedValue, "SpeedValue"),
        OVRA_U32(VehPassRecordInfo, udwSpeedUnit, "SpeedUnit"),
        OVRA_U32(VehPassRecordInfo, udwSpeedType, "SpeedType"),
        OVRA_U32(VehPassRecordInfo, udwImageDirection, "ImageDirection"),
        OVRA_TEXT(VehPassRecordInfo, szVehicleBrand, "VehicleBrand"),
    };
    static constexpr OvraField kPassRecord[] = {
        OVRA_U32(VehPassRecordInfo, udwRecordID, "RecordID"),
        OVRA_U32(VehPassRecordInfo, udwPassingTime, "PassingTime"),
        OVRA_TEXT(VehPassRecordInfo, szChannelName, "ChannelName"),
        OVRA_U32(VehPassRecordInfo, udwChannelID, "ChannelID"),
        OVRA_TEXT(VehPassRecordInfo, szRelatedID, "RelatedID"),
        OVRA_OBJ(VehPassRecordInfo, "MonitorAlarmInfo", kMonitor),
        OVRA_OBJ(VehPassRecordInfo, "PlateAttr", kPlate),
        OVRA_OBJ(VehPassRecordInfo, "VehicleAttr", kVehicleAttrs),
    };
    if (pNode == nullptr || pstInfo == nullptr) {
        return 0;
    }
    pstInfo->udwPlateColor = kDefault255;
    pstInfo->udwPlateType = kDefault255;
    pstInfo->udwVehicleType = kDefault65535;
    pstInfo->udwVehicleColor = kDefault255;
    pstInfo->udwSpeedType = kDefault255;
    pstInfo->udwImageDirection = kDefault255;
    pstInfo->udwMonitorAlarmType = 0xFFFFFFFFu;
    (void)ovraReadRecord(pNode, kPassRecord, *pstInfo);
    readPassPicture(pNode, "PlateImage", pstInfo->stPlateImage, true);
    readPassPicture(pNode, "VehicleImage", pstInfo->stVehicleImage, true);
    // The panorama stays on the device; only its name, size and address come.
    readPassPicture(pNode, "PanoImage", pstInfo->stPanoImage, false);
    return 0;
}

}  // namespace ns_Velkit
