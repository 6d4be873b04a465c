// Readers of the intelligent-analysis alarms devices push (fire in two
// forms, people counting and crowd density, behaviour pictures, cyber
// attacks, smoking, temperature) and of structured data.
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

using namespace push_read;

namespace {

// Stored as the type when AlarmType cannot be read as text. For a name that is read, the stored
// type is whatever getAlarmTypeByName returns.
constexpr uint32_t kUnknownType = 65535;
// Starting value of the notification type in parseStructAlarmData. It differs from kUnknownType,
// so the two markers cannot be mixed up when a record is examined later.
constexpr uint32_t kNoType = 0xFFFFFFFF;

// The alarm type name through the alarm type table; 65535 for a name the
// table does not know or none.
uint32_t alarmTypeOf(const cJSON *pObj)
{
    // The table lookup runs only when the text read returns 0, so an empty strType from a failed
    // read does not reach the table.
    std::string strType;
    return CJsonFunc::GetStdString(pObj, "AlarmType", strType) == 0
               ? COvraManager::getAlarmTypeByName(strType.c_str())
               : kUnknownType;
}

// Common head of the newer alarm records: fire V30, pictures, cyber attacks, smoking and
// temperature. Crowd density and structured data cannot use it, because they send "SrcID" and
// "SrcName" where this head expects "SourceID" and "SourceName".
void readHead(const cJSON *pRoot, SmartAlarmHead &st)
{
    readText(pRoot, "Reference", st.szReference);
    st.udwAlarmType = alarmTypeOf(pRoot);
    readInt64(pRoot, "TimeStamp", st.ddwTimeStamp);
    readUInt(pRoot, "Seq", st.udwSeq);
    readUInt(pRoot, "SourceID", st.udwSourceID);
    readText(pRoot, "SourceName", st.szSourceName);
}

// "ImageNum" and "ImageList" of the node's "AlarmPicture"; the empty list
// logged at the reader's level.
template <typename Log>
uint32_t readAlarmPicture(const cJSON *pNode, bool bDataType, AlarmImageInfo *&pstImages, Log &&logEmpty)
{
    // The node is passed on without a null test, so child and readUInt have to accept a null
    // parent when "AlarmPicture" is absent.
    const cJSON *pPicture = child(pNode, "AlarmPicture");
    uint32_t udwSent = 0;
    readUInt(pPicture, "ImageNum", udwSent);
    const cJSON *pList = child(pPicture, "ImageList");
    // One number serves both as the length given to parseAlarmImageList and as the count returned
    // to the caller. Keep it that way, since the caller stores it beside pstImages and later
    // readers walk the list by it.
    uint32_t n = keptCount(pList, udwSent);
    pstImages = COvraManager::parseAlarmImageList(pList, n, bDataType);
    if (n == 0) {
        // The callback gets the announced number, because n is already known to be 0 here. With
        // "ImageNum" 3 and no usable entry, the log shows 3, which tells a broken list from an
        // alarm that announced no pictures.
        logEmpty(udwSent);
    }
    return n;
}

// The two array references tie the function to fields of exactly 32 and 16 characters, so a record
// with another width does not compile. The device code is a plain pointer because not every record
// has one; null skips that key.
void readDeviceIDs(const cJSON *pRoot, char (&szDeviceID)[32], char (&szRelatedID)[16], char *pszDeviceCode)
{
    readText(pRoot, "DeviceID", szDeviceID);
    readText(pRoot, "RelatedID", szRelatedID);
    if (pszDeviceCode != nullptr) {
        // A pointer carries no array size, so the width is given by hand. It must match the field
        // behind pszDeviceCode and has to be changed together with it.
        readTextWidth(pRoot, "DeviceCode", 32, pszDeviceCode);
    }
}

// Each frame holds the messages parseWith uses for one reader: null buffer, null target and
// unparsable text. The first two take a pointer and the third a string, so the placeholders must
// keep their kind and order when a text is edited.
const ParseFrame kFireTexts = {"parseConflagrationAlarmInfo. Invalid param, pszBuf : %p",
                               "parseConflagrationAlarmInfo. Invalid param, pstAlarmInfo : %p",
                               "Parse response msg fail, return buf : %s", kErrUnspecified};
const ParseFrame kFireV30Texts = {"parseConflagrationAlarmV30. Invalid param, pszBuf : %p",
                                  "parseConflagrationAlarmV30. Invalid param, pstAlarmInfo : %p",
                                  "Parse conflagration response msg fail, return buf : %s", kErrUnspecified};
// Shared by the area, line and crowd readers, so these messages alone do not show which of the
// three was called.
const ParseFrame kPeopleCountTexts = {"Invalid param, pszBuf : %p", "Invalid param, pstAlarmInfo : %p",
                                      "Parse struct response msg fail, return buf : %s", kErrUnspecified};
const ParseFrame kPicTexts = {"parseAlarmPicData. Invalid param, pszBuf : %p",
                              "parseAlarmPicData. Invalid param, pstAlarmPicData : %p",
                              "Parse AlarmPic response msg fail, return buf : %s", kErrUnspecified};
const ParseFrame kIACTexts = {"%p", "%p", "Parse IACAlarm response msg fail, return buf : %s", kErrUnspecified};
const ParseFrame kSmokeTexts = {"parseSmokeAlarmData. Invalid param, pszBuf : %p",
                                "parseSmokeAlarmData. Invalid param, pstSmokeAlarmData : %p",
                                "Parse Smoke Alarm response msg fail, return buf : %s", kErrUnspecified};
const ParseFrame kTemperatureTexts = {"parseTemperatureDetcData. Invalid param, pszBuf : %p",
                                      "parseTemperatureDetcData. Invalid param, pstTemperatureDetcData : %p",
                                      "Parse Temperature Alarm response msg fail, return buf : %s", kErrUnspecified};
const ParseFrame kStructTexts = {"parseStructAlarmData. Invalid param, pszBuf : %p",
                                 "parseStructAlarmData. Invalid param, pstAlarmInfo : %p",
                                 "Parse response msg fail, return buf : %s", kErrUnspecified};

// The head both people-counting rules share.
template <typename Part>
void readRuleHead(const cJSON *pRoot, Part &st)
{
    // Works for AreaRuleAlarmInfo and LineRuleAlarmInfo because both have these five members under
    // the same names. A further record type needs the same names to be used here.
    readText(pRoot, "Reference", st.szReference);
    readInt64(pRoot, "TimeStamp", st.ddwTimeStamp);
    readUInt(pRoot, "Seq", st.udwSeq);
    readText(pRoot, "DeviceID", st.szDeviceID);
    readUInt(pRoot, "ChannelID", st.udwChannelID);
}

}  // namespace

// ---- fire

void COvraManager::parseFirePointInfo(const cJSON *pNode, FirePointInfo *pstInfo)
{
    // There is no return value, so a null argument leaves the target as it was and the caller gets
    // no signal.
    if (pNode == nullptr || pstInfo == nullptr) {
        return;
    }
    uint32_t udwSent = 0;
    readUInt(pNode, "ChannelNum", udwSent);
    const cJSON *pList = child(pNode, "PositionList");
    // An announced count of 0 gives 0 positions even if the list has items. Otherwise the limit
    // passed in is the size of the fixed astPositionList array, which the loop below indexes
    // without a further test.
    pstInfo->udwChannelNum = udwSent != 0 ? keptCount(pList, udwSent, KORVAL_MAX_FIRE_POSITION) : 0;
    // The count must be stored before this call, since it decides how many items are visited and
    // so the highest index written.
    forItems(pList, pstInfo->udwChannelNum, [&](const cJSON *pItem, uint32_t i) {
        FirePositionInfo &st = pstInfo->astPositionList[i];
        readUInt(pItem, "ChannelId", st.udwChannelId);
        const cJSON *pPoint = child(pItem, "Point");
        readInt(pPoint, "X", st.dwX);
        readInt(pPoint, "Y", st.dwY);
    });
}

uint32_t COvraManager::parseConflagrationAlarmInfo(const char *pszBuf, ConflagrationAlarmInfo *pstAlarmInfo)
{
    return parseWith(pszBuf, pstAlarmInfo, kFireTexts, [](const cJSON *pRoot, ConflagrationAlarmInfo &st) {
        readText(pRoot, "Reference", st.szReference);
        readUInt(pRoot, "TimeStamp", st.udwTimeStamp);
        readUInt(pRoot, "AlarmSeq", st.udwAlarmSeq);
        readFloat(pRoot, "LensView", st.fLensView);
        readFloat(pRoot, "Zoom", st.fZoom);
        const cJSON *pPosition = child(pRoot, "PTPosition");
        // A missing position is only worth a warning. The two reads below still run with the null
        // node, and the rest of the alarm is read as usual.
        if (pPosition == nullptr) {
            KLOG_WAR("PTPosition parse fail");
        }
        readFloat(pPosition, "Longitude", st.fLongitude);
        readFloat(pPosition, "Latitude", st.fLatitude);
        uint32_t udwSent = 0;
        readUInt(pRoot, "Num", udwSent);
        // When "Num" is 0 or absent the list is not looked up and no warning is logged, since no
        // fire points were announced. udwNum and the array are then not written here.
        if (udwSent != 0) {
            const cJSON *pList = child(pRoot, "FirePointInfoList");
            if (pList == nullptr) {
                KLOG_WAR("FirePointInfoList parse fail");
            }
            // Two levels of fixed arrays are filled: this limit bounds the fire points, and
            // parseFirePointInfo applies its own limit to the positions inside each point. Both
            // limits must follow the array sizes in the records.
            st.udwNum = keptCount(pList, udwSent, KORVAL_MAX_FIRE_POINT);
            forItems(pList, st.udwNum,
                     [&](const cJSON *pItem, uint32_t i) { parseFirePointInfo(pItem, &st.astFirePointInfoList[i]); });
        }
        KLOG_DBG("parseConflagrationAlarmInfo,Reference:%s", st.szReference);
        return 0u;
    });
}

uint32_t COvraManager::parseConflagrationAlarmV30(const char *pszBuf, ConflagrationAlarmInfoV30 *pstAlarmInfo)
{
    return parseWith(pszBuf, pstAlarmInfo, kFireV30Texts, [](const cJSON *pRoot, ConflagrationAlarmInfoV30 &st) {
        readHead(pRoot, st.stHead);
        readDeviceIDs(pRoot, st.szDeviceID, st.szRelatedID, st.szDeviceCode);
        const cJSON *pFire = child(pRoot, "Conflagration");
        // An alarm without this node still succeeds: the head and the device identifiers read
        // above are kept, and the fire fields are not touched.
        if (pFire == nullptr) {
            return 0u;
        }
        // In this form the position, zoom and count sit inside "Conflagration", whereas the older
        // form has them at the root. The two readers therefore cannot share this part.
        const cJSON *pPosition = child(pFire, "PTPosition");
        readFloat(pPosition, "Longitude", st.fLongitude);
        readFloat(pPosition, "Latitude", st.fLatitude);
        readFloat(pFire, "Zoom", st.fZoom);
        uint32_t udwSent = 0;
        readUInt(pFire, "Num", udwSent);
        // The call takes the list field and returns the number of entries, so pointer and count
        // belong together; changing one without the other would mislead whoever walks the list.
        st.udwNum = readKeyList(pFire, "ConflagrationChannelInfoList", udwSent, st.pstChannelList,
                                [](const cJSON *pItem, ConflagrationChannelInfo &stChannel) {
                                    parseConflagrationChannelInfo(pItem, &stChannel);
                                });
        return 0u;
    });
}

// ---- people counting

uint32_t COvraManager::parsePeopleCountAreaRuleAlarmInfo(const char *pszBuf, PeopleCountAlarmInfo *pstAlarmInfo)
{
    return parseWith(pszBuf, pstAlarmInfo, kPeopleCountTexts, [](const cJSON *pRoot, PeopleCountAlarmInfo &stInfo) {
        // Only the area part of the shared record is filled. Nothing here marks which part is in
        // use, so the caller has to know it from the reader it called.
        AreaRuleAlarmInfo &st = stInfo.stAreaRule;
        readRuleHead(pRoot, st);
        uint32_t udwSent = 0;
        readUInt(pRoot, "AreaNum", udwSent);
        st.udwAreaNum = readKeyList(pRoot, "AreaRuleDataList", udwSent, st.pstAreaRuleDataList,
                                    [](const cJSON *pItem, AreaRuleData &stArea) {
                                        readUInt(pItem, "AreaID", stArea.udwAreaID);
                                        readUInt(pItem, "ObjectNum", stArea.udwObjectNum);
                                    });
        // No areas is a warning and not a failure, so callers must look at udwAreaNum and not only
        // at the result. The logged number is the announced one: 4 announced and none kept logs 4.
        if (st.udwAreaNum == 0) {
            KLOG_WAR("pJsAreaRuleDataList, parse fail, Area Info Num:%d", udwSent);
        }
        return 0u;
    });
}

uint32_t COvraManager::parsePeopleCountLineRuleAlarmInfo(const char *pszBuf, PeopleCountAlarmInfo *pstAlarmInfo)
{
    return parseWith(pszBuf, pstAlarmInfo, kPeopleCountTexts, [](const cJSON *pRoot, PeopleCountAlarmInfo &stInfo) {
        // Same pattern as the area reader, but writing stLineRule, with entries that carry a time
        // span and counts for both directions.
        LineRuleAlarmInfo &st = stInfo.stLineRule;
        readRuleHead(pRoot, st);
        uint32_t udwSent = 0;
        readUInt(pRoot, "LineNum", udwSent);
        st.udwLineNum = readKeyList(pRoot, "LineRuleDataList", udwSent, st.pstLineRuleDataList,
                                    [](const cJSON *pItem, LineRuleData &stLine) {
                                        readUInt(pItem, "LineID", stLine.udwLineID);
                                        readText(pItem, "BeginPassTime", stLine.szBeginPassTime);
                                        readText(pItem, "EndPassTime", stLine.szEndPassTime);
                                        readUInt(pItem, "ObjectIn", stLine.udwObjectIn);
                                        readUInt(pItem, "ObjectOut", stLine.udwObjectOut);
                                    });
        // Zero lines still returns 0 to the caller, as with areas; the head stays usable without
        // the list.
        if (st.udwLineNum == 0) {
            KLOG_WAR("pJsLineRuleDataList, parse fail, Area Info Num is zero");
        }
        return 0u;
    });
}

uint32_t COvraManager::parseCrowdDensityAlarmInfo(const char *pszBuf, PeopleCountAlarmInfo *pstAlarmInfo)
{
    return parseWith(pszBuf, pstAlarmInfo, kPeopleCountTexts, [](const cJSON *pRoot, PeopleCountAlarmInfo &stInfo) {
        CrowdDensityAlarmInfo &st = stInfo.stCrowdDensity;
        readText(pRoot, "Reference", st.szReference);
        readInt64(pRoot, "TimeStamp", st.ddwTimeStamp);
        readUInt(pRoot, "Seq", st.udwSeq);
        readUInt(pRoot, "SrcID", st.udwSrcID);
        readText(pRoot, "SrcName", st.szSrcName);
        // This alarm carries "RelatedID" as a number, while the other records that have the key
        // read it as text. That is one reason why readDeviceIDs is not used here.
        readUInt(pRoot, "RelatedID", st.udwRelatedID);
        const cJSON *pData = child(pRoot, "CrowdDensityData");
        readUInt(pData, "GroupID", st.udwGroupID);
        readInt64(pData, "BeginTime", st.ddwBeginTime);
        readInt64(pData, "EndTime", st.ddwEndTime);
        readUInt(pData, "ObjectIn", st.udwObjectIn);
        readUInt(pData, "ObjectOut", st.udwObjectOut);
        // The totals are one level deeper than the counts above them: "Summary" lies inside
        // "CrowdDensityData". If the outer node is missing, null is passed down through both
        // levels and the reader still returns 0.
        const cJSON *pSummary = child(pData, "Summary");
        readUInt(pSummary, "TotalIn", st.udwTotalIn);
        readUInt(pSummary, "TotalOut", st.udwTotalOut);
        readUInt(pSummary, "AlarmThermal", st.udwAlarmThermal);
        return 0u;
    });
}

// ---- behaviour pictures and cyber attacks

uint32_t COvraManager::parsePicAlarmData(const char *pszBuf, PicAlarmInfo *pstAlarmPicData)
{
    return parseWith(pszBuf, pstAlarmPicData, kPicTexts, [](const cJSON *pRoot, PicAlarmInfo &st) {
        readHead(pRoot, st.stHead);
        // PicAlarmInfo is read without a device code, so null is passed to skip that key.
        readDeviceIDs(pRoot, st.szDeviceID, st.szRelatedID, nullptr);
        // An empty picture list only leads to the warning; the behaviour alarm itself is still
        // reported as parsed.
        st.udwImageNum = readAlarmPicture(pRoot, false, st.pstImageList, [](uint32_t udwSent) {
            KLOG_WAR("pJsImageInfoList, parse fail, Image Number:%d", udwSent);
        });
        return 0u;
    });
}

uint32_t COvraManager::parseIACAlarmData(const char *pszBuf, IACAlarmInfo *pstAlarmInfo)
{
    return parseWith(pszBuf, pstAlarmInfo, kIACTexts, [](const cJSON *pRoot, IACAlarmInfo &st) {
        readHead(pRoot, st.stHead);
        // Only the related identifier is read for this alarm, so readDeviceIDs, which also wants a
        // device field, does not fit.
        readText(pRoot, "RelatedID", st.szRelatedID);
        const cJSON *pAttack = child(pRoot, "CyberAttack");
        // Neither a missing node nor a failure inside parseCyberAttackInfo changes the result,
        // since the latter's return value is discarded. A result of 0 therefore does not prove
        // that stCyberAttack was filled.
        if (pAttack == nullptr) {
            KLOG_WAR("Cyber Attack msg parse fail.");
        } else {
            (void)parseCyberAttackInfo(pAttack, &st.stCyberAttack);
        }
        return 0u;
    });
}

// ---- smoking and temperature

uint32_t COvraManager::parseSmokeAlarmData(const char *pszBuf, SmokeAlarmInfo *pstSmokeAlarmData)
{
    return parseWith(pszBuf, pstSmokeAlarmData, kSmokeTexts, [](const cJSON *pRoot, SmokeAlarmInfo &st) {
        readHead(pRoot, st.stHead);
        readDeviceIDs(pRoot, st.szDeviceID, st.szRelatedID, st.szDeviceCode);
        const cJSON *pSmoke = child(pRoot, "SmokingDetection");
        uint32_t udwSent = 0;
        readUInt(pSmoke, "ChannelNum", udwSent);
        const cJSON *pList = child(pSmoke, "SmokingDetectionChannelInfoList");
        // An absent list counts as an alarm without channel details and succeeds. This must come
        // before the zero test further down, which would otherwise turn the same case into an
        // error.
        if (pList == nullptr) {
            return 0u;
        }
        SmokingInfo &stSmoking = st.stSmoking;
        stSmoking.udwChannelNum = readList(pList, keptCount(pList, udwSent), stSmoking.pstChannelList,
                                           [](const cJSON *pItem, SmokeChannelInfo &stChannel) {
                                               parseSmokeChannelInfo(pItem, &stChannel);
                                           });
        // A list that is present but yields no channel is an error here, unlike in the people
        // counting and picture readers, which only warn.
        if (stSmoking.udwChannelNum == 0) {
            KLOG_ERR("pJsSmokeChannelList, parse fail, Smoke Channel Num:%d", udwSent);
            // The lambda states no return type, so all its returns must have the same one. The
            // conversion makes the constant match the 0u of the other returns.
            return uint32_t{KORVAL_E_FIND_HANDLE};
        }
        return 0u;
    });
}

uint32_t COvraManager::parseTemperatureDetcData(const char *pszBuf, TemperatureAlarmInfo *pstTemperatureDetcData)
{
    return parseWith(pszBuf, pstTemperatureDetcData, kTemperatureTexts,
                     [](const cJSON *pRoot, TemperatureAlarmInfo &st) {
                         readHead(pRoot, st.stHead);
                         readDeviceIDs(pRoot, st.szDeviceID, st.szRelatedID, st.szDeviceCode);
                         // The node is handed over unchecked, so parseTemperatureInfo has to cope
                         // with null when the key is missing. Its outcome does not affect the
                         // result, which is 0 either way.
                         parseTemperatureInfo(child(pRoot, "TemperatureAlarmInfo"), &st.stTemperature);
                         return 0u;
                     });
}

// ---- structured data

uint32_t COvraManager::parseStructAlarmData(const char *pszBuf, StructAlarmInfo *pstAlarmInfo,
                                           StructDataInfo *pstStructData)
{
    // parseWith knows only the buffer and the alarm record, so the third pointer is tested
    // separately below. Sending these two cases to it first keeps its messages and error code, and
    // the empty lambda is there only to complete the call.
    if (pszBuf == nullptr || pstAlarmInfo == nullptr) {
        return parseWith(pszBuf, pstAlarmInfo, kStructTexts, [](const cJSON *, StructAlarmInfo &) { return 0u; });
    }
    if (pstStructData == nullptr) {
        KLOG_ERR("parseStructAlarmData. Invalid param, pstStructData : %p", static_cast<void *>(pstStructData));
        return KORVAL_E_INVALID_PARAM;
    }
    return parseWith(pszBuf, pstAlarmInfo, kStructTexts, [&](const cJSON *pRoot, StructAlarmInfo &st) {
        // Must stay ahead of the "NotificationType" read below, or it would overwrite the value
        // the device sent.
        st.udwNotificationType = kNoType;
        readText(pRoot, "Reference", st.szReference);
        readUInt(pRoot, "TimeStamp", st.udwTimeStamp);
        readUInt(pRoot, "Seq", st.udwSeq);
        readUInt(pRoot, "SrcID", st.udwSrcID);
        readText(pRoot, "SrcName", st.szSrcName);
        readUInt(pRoot, "NotificationType", st.udwNotificationType);
        readText(pRoot, "DeviceID", st.szDeviceID);
        readText(pRoot, "RelatedID", st.szRelatedID);
        st.udwAlarmType = alarmTypeOf(pRoot);
        const cJSON *pStructure = child(pRoot, "StructureInfo");
        // Without this node the alarm head is still delivered and the result is 0, but nothing is
        // written through pstStructData.
        if (pStructure == nullptr) {
            KLOG_WAR("Structure Data Info parse fail");
        } else {
            parseStructDataInfo(pStructure, pstStructData);
        }
        KLOG_DBG("parseStructAlarmData,SrcID:%d, udwNonMotorVehNum:%d", st.udwSrcID,
                 pstStructData->udwNonMotorVehicleNum);
        return 0u;
    });
}

}  // namespace ns_Velkit
