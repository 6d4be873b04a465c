// Alarm area: capabilities, motion detection, video loss, tamper and
// temperature detection.
#include "src/ovra/media/alarm_OVRA.h"

#include <cjson/cJSON.h>

#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_cap_list.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

// ---- capabilities

using Cap = KORVAL_CHN_ALARM_CAP_INFO_S;
// Rows tie a field of the C record to a JSON key, so supporting a further key takes a row here
// rather than code in a method. A key is looked up in the object its table is nested under:
// IsSupportCfg stands here, in kTamperCap and in kFireCap, and reaches three different fields.
constexpr OvraField kMotionCap[] = {
    OVRA_U32(Cap, udwMotionIsSupportCfg, "IsSupportCfg"),
    OVRA_U32(Cap, udwMotionRectangleAreaNum, "RectangleAreaNum"),
    OVRA_U32(Cap, udwMotionBlockWidth, "BlockWidth"),
    OVRA_U32(Cap, udwMotionBlockHeight, "BlockHeight"),
};
// The area count goes by TamperRectangleAreaNum here, but by plain RectangleAreaNum for motion and
// human shape. A key that is not found leaves its field as it was instead of failing the read, so
// a misspelt key goes unnoticed.
constexpr OvraField kTamperCap[] = {
    OVRA_U32(Cap, udwTamperIsSupportCfg, "IsSupportCfg"),
    OVRA_U32(Cap, udwTamperRectangleAreaNum, "TamperRectangleAreaNum"),
};
constexpr OvraField kHumanShapeCap[] = {
    OVRA_U32(Cap, udwHumanShapeSupportCfg, "SupportCfg"),
    OVRA_U32(Cap, udwHumanShapeRectangleAreaNum, "RectangleAreaNum"),
};
constexpr OvraField kAudioCap[] = {OVRA_U32(Cap, udwAudioSupportCfg, "SupportCfg")};
constexpr OvraField kFireCap[] = {OVRA_U32(Cap, udwConflagrationIsSupportCfg, "IsSupportCfg")};
constexpr OvraField kTempCap[] = {
    OVRA_VALUES(Cap, dwTempSupportUnitNum, audwTempUnitList, "SupportUnitNum", "UnitList", OvraType::U32)
        .count(OvraCount::ClampToKey),
    OVRA_VALUES(Cap, dwTempSupportTypeNum, audwTempTypeList, "SupportTypeNum", "TypeList", OvraType::U32)
        .count(OvraCount::ClampToKey),
};
// The six groups are separate objects in JSON but share one flat record. Both getChannelsAlarmCap
// and parseAlarmCapability read through this table, so a group added here reaches the
// single-channel getter and the capability list alike.
constexpr OvraField kAlarmCap[] = {
    OVRA_OBJ(Cap, "MotionDetection", kMotionCap),
    OVRA_OBJ(Cap, "TamperDetection", kTamperCap),
    OVRA_OBJ(Cap, "HumanShapeDetection", kHumanShapeCap),
    OVRA_OBJ(Cap, "AudioDetection", kAudioCap),
    OVRA_OBJ(Cap, "ConflagrationDetection", kFireCap),
    OVRA_OBJ(Cap, "TemperatureDetection", kTempCap),
};

// The count key is nullptr because this reply is read without one, unlike the lists of kTempCap,
// which name a key for the count and another for the values.
constexpr OvraField kExcpCap[] = {
    OVRA_VALUES(KORVAL_EXCP_ALARM_CAP_INFO_S, udwNum, audwSupportType, nullptr, "SupportType", OvraType::U32),
};
constexpr OvraField kZRExcpCap[] = {
    OVRA_U32(ZRExcpAlarmCapInfo, udwID, "ID"),
    OVRA_VALUES(ZRExcpAlarmCapInfo, udwNum, audwSupportType, nullptr, "ExceptionCapabilities", OvraType::U32),
};

// ---- motion detection

constexpr uint32_t kGridBytes = 50;  // 396 cells, 8 to a byte
// Ample for the text writeGrid makes: even 52 packed bytes give 18 groups of three, hence 72
// Base64 characters and the terminator.
constexpr uint32_t kGridTextWidth = 256;
// More than the text buffer can ever yield: 255 Base64 characters decode to at most 191 bytes.
constexpr uint32_t kGridDecodeBytes = 1024;

using Grid = KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO;
// Tied to kGridBytes, which must stay this count divided by 8 and rounded up: 396 / 8 = 49.5 gives
// 50. If the SDK's dimensions grew and kGridBytes did not, packGrid and unpackGrid would run past
// the byte buffer.
constexpr uint32_t kGridCells = KORVAL_MOTION_GRID_ROW_NUM * KORVAL_MOTION_GRID_COLUMN_NUM;

// The cells row by row, first cell in the most significant bit. Any cell that
// is not 0 sets its bit.
void packGrid(const int16_t *pCells, uint8_t *pBytes)
{
    // Bits are only OR-ed in below, so the bytes must start at 0. Of the last byte just the upper
    // four bits belong to cells (392 to 395); the lower four stay 0.
    std::memset(pBytes, 0, kGridBytes);
    for (uint32_t i = 0; i < kGridCells; ++i) {
        if (pCells[i] != 0) {
            // Cell 10 falls in byte 10 / 8 = 1 at bit 10 % 8 = 2 from the left, so it sets 0x80 >>
            // 2 = 0x20 there.
            pBytes[i / 8] = static_cast<uint8_t>(pBytes[i / 8] | (0x80u >> (i % 8)));
        }
    }
}

// Mirror of packGrid; the bit order of the two must change together. Cells come back as 0 or 1
// only, so a cell that was packed from the value 5 returns as 1.
void unpackGrid(const uint8_t *pBytes, int16_t *pCells)
{
    for (uint32_t i = 0; i < kGridCells; ++i) {
        // For cell 10 this shifts byte 1 right by 7 - 2 = 5, which brings 0x20 down to 1; the mask
        // drops the cells to its left.
        pCells[i] = static_cast<int16_t>((pBytes[i / 8] >> (7 - i % 8)) & 1u);
    }
}

// A reply without the grid text reads as an empty grid.
// Hand-built (with writeGrid): the grid goes as Base64 of packed bits, through the engine's custom line.
uint32_t readGrid(const cJSON *pObj, const char *pszKey, void *pField, uint32_t)
{
    // Zeroed because the look-up's result is ignored: when the key is missing the buffer has to
    // hold an empty string for the decoder.
    char szText[kGridTextWidth] = {};
    (void)CJsonFunc::GetStringByKey(pObj, pszKey, sizeof(szText), szText);
    uint8_t aucDecoded[kGridDecodeBytes] = {};
    const uint32_t udwDecoded = CCommonFunc::Base64Decode(szText, sizeof(aucDecoded), aucDecoded);
    // Starts as all cells off, and stays so when nothing was decoded. The unpacking result is not
    // checked either, so an undecodable text does not fail the request.
    uint8_t aucBits[kGridBytes] = {};
    if (udwDecoded > 0) {
        (void)CCommonFunc::UnPackBits(aucDecoded, kGridBytes, udwDecoded, aucBits);
    }
    // Needs no initial value, since unpackGrid writes every cell. The copy that follows moves the
    // whole array, so the field bound to this codec must be an int16_t array of kGridCells
    // entries; the size argument is not consulted.
    int16_t awCells[kGridCells];
    unpackGrid(aucBits, awCells);
    std::memcpy(pField, awCells, sizeof(awCells));
    return 0;
}

// Runs the steps of readGrid backwards: cells to bits, bits through PackBits, packed bytes to
// Base64. The cells are first copied out of the untyped field into a typed array.
uint32_t writeGrid(cJSON *pObj, const char *pszKey, const void *pField, uint32_t)
{
    int16_t awCells[kGridCells];
    std::memcpy(awCells, pField, sizeof(awCells));
    uint8_t aucBits[kGridBytes];
    packGrid(awCells, aucBits);
    uint8_t aucPacked[kGridBytes + 2] = {};  // PackBits adds at most one byte per 128
    // The packed length varies with the content, so it has to be carried on to the encoder; a grid
    // with long runs of equal bytes takes far fewer than 50.
    const uint32_t udwPacked = CCommonFunc::PackBits(aucBits, kGridBytes, aucPacked);
    char szText[kGridTextWidth] = {};
    (void)CCommonFunc::Base64Encode(aucPacked, udwPacked, szText);
    // cJSON copies the string into the new node, so the local buffer may go out of scope. A null
    // result means the node could not be allocated.
    return cJSON_AddStringToObject(pObj, pszKey, szText) != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}
// Read function first, write function second. The Grid row of kGrid is what hooks the pair into
// the record tables.
constexpr OvraCustom kGridCodec{readGrid, writeGrid};

constexpr OvraField kAreaType[] = {OVRA_U32(KORVAL_GET_MOTION_DETECTION_AREA_TYPE, udwType, "Type")};
// Enabled has two rows for one field, unsigned when reading and signed when writing. The same
// pairing recurs in the rectangle, video loss, tamper and temperature tables; a renamed key must
// be changed in both rows.
constexpr OvraField kGrid[] = {
    OVRA_U32(Grid, dwEnabled, "Enabled").readOnly(),
    OVRA_I32(Grid, dwEnabled, "Enabled").writeOnly(),
    OVRA_U32(Grid, udwSensitivity, "Sensitivity"),
    OVRA_CUSTOM(Grid, awGrid, "Grid", kGridCodec),
};

using RectList = KORVAL_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST;
constexpr OvraField kTopLeft[] = {
    OVRA_U32(MotionDetectionRectArea, udwTopLeftX, "X"),
    OVRA_U32(MotionDetectionRectArea, udwTopLeftY, "Y"),
};
constexpr OvraField kBottomRight[] = {
    OVRA_U32(MotionDetectionRectArea, udwBottomRightX, "X"),
    OVRA_U32(MotionDetectionRectArea, udwBottomRightY, "Y"),
};
// The corners are nested objects in JSON while the four coordinates lie flat in the record, so
// both rows keep the record type of the area itself. An area lacking either corner makes the read
// fail with the code given here.
constexpr OvraField kRectCorners[] = {
    OVRA_OBJ(MotionDetectionRectArea, "TopLeft", kTopLeft).required(KORVAL_E_JSON_NODE, "pJsAreaTopLeft is NULL"),
    OVRA_OBJ(MotionDetectionRectArea, "BottomRight", kBottomRight)
        .required(KORVAL_E_JSON_NODE, "pJsAreaBottomRight is NULL"),
};
constexpr OvraField kRectArea[] = {
    OVRA_U32(MotionDetectionRectArea, udwID, "ID"),
    OVRA_U32(MotionDetectionRectArea, dwEnabled, "Enabled").readOnly(),
    OVRA_I32(MotionDetectionRectArea, dwEnabled, "Enabled").writeOnly(),
    OVRA_U32(MotionDetectionRectArea, udwSensitivity, "Sensitivity"),
    OVRA_U32(MotionDetectionRectArea, udwDuration, "Duration"),
    OVRA_U32(MotionDetectionRectArea, udwTargetSize, "TargetSize"),
    OVRA_OBJ(MotionDetectionRectArea, "Area", kRectCorners).required(KORVAL_E_JSON_NODE, "pJsArea is NULL"),
};
// Serves reading and writing. The getter tests Num and RectangleAreas itself before it comes here,
// because it answers different codes for the two cases.
constexpr OvraField kRectList[] = {
    OVRA_ARRAY(RectList, udwNum, astAreas, "Num", "RectangleAreas", kRectArea).count(OvraCount::ClampToKey),
};

constexpr OvraField kInterval[] = {
    OVRA_U32(KORVAL_MOTION_INTERVAL_INFO_S, udwSuppressTime, "SuppressTime"),
    OVRA_U32(KORVAL_MOTION_INTERVAL_INFO_S, udwClearTime, "ClearTime"),
};

// ---- video loss and tamper

constexpr OvraField kVideoLoss[] = {
    OVRA_U32(KORVAL_GET_VIDEO_LOSS_RULE_INFO, dwEnabled, "Enabled").readOnly(),
    OVRA_I32(KORVAL_GET_VIDEO_LOSS_RULE_INFO, dwEnabled, "Enabled").writeOnly(),
};
constexpr OvraField kTamper[] = {
    OVRA_U32(KORVAL_GET_TAMPER_DETECTION_RULE_INFO, dwEnabled, "Enabled").readOnly(),
    OVRA_I32(KORVAL_GET_TAMPER_DETECTION_RULE_INFO, dwEnabled, "Enabled").writeOnly(),
    OVRA_U32(KORVAL_GET_TAMPER_DETECTION_RULE_INFO, udwSensitivity, "Sensitivity"),
    OVRA_U32(KORVAL_GET_TAMPER_DETECTION_RULE_INFO, udwDuration, "Duration"),
};

// ---- temperature

constexpr OvraField kBasicRule[] = {
    OVRA_U32(TempBasicRule, udwType, "Type"),
    OVRA_I32(TempBasicRule, dwCondition, "Condition"),
    OVRA_FLOAT(TempBasicRule, fThreshold, "Threshold"),
    OVRA_FLOAT(TempBasicRule, fChangeRate, "ChangeRate"),
    OVRA_FLOAT(TempBasicRule, fRange, "Range"),
    OVRA_U32(TempBasicRule, udwDuration, "Duration"),
};
constexpr OvraField kPoint[] = {
    OVRA_I32(TempPolygonPoint, dwX, "X"),
    OVRA_I32(TempPolygonPoint, dwY, "Y"),
};
// Nested under PolygonInfo by kAreaRule, yet it fills udwPointNum and astPoints of the rule
// itself; the polygon has no struct of its own.
constexpr OvraField kPolygon[] = {
    OVRA_ARRAY(TempAreaRule, udwPointNum, astPoints, "Num", "PointList", kPoint).count(OvraCount::ClampToKey),
};
// BasicRule differs from PolygonInfo in kind: OVRA_SUBOBJ steps into the member stBasicRule, whose
// own type kBasicRule describes, while OVRA_OBJ stays on the same record.
constexpr OvraField kAreaRule[] = {
    OVRA_U32(TempAreaRule, udwID, "ID"),
    OVRA_U32(TempAreaRule, dwEnabled, "Enabled").readOnly(),
    OVRA_I32(TempAreaRule, dwEnabled, "Enabled").writeOnly(),
    OVRA_U32(TempAreaRule, udwAreaType, "AreaType"),
    OVRA_TEXT(TempAreaRule, szName, "Name"),
    OVRA_SUBOBJ(TempAreaRule, stBasicRule, "BasicRule", kBasicRule),
    OVRA_OBJ(TempAreaRule, "PolygonInfo", kPolygon),
};
constexpr OvraField kCompareRule[] = {
    OVRA_U32(TempCompareRule, udwID, "ID"),
    OVRA_U32(TempCompareRule, dwEnabled, "Enabled").readOnly(),
    OVRA_I32(TempCompareRule, dwEnabled, "Enabled").writeOnly(),
    OVRA_TEXT(TempCompareRule, szName, "Name"),
    OVRA_SUBOBJ(TempCompareRule, stBasicRule, "BasicRule", kBasicRule),
    OVRA_U32(TempCompareRule, udwFirstCompareRuleID, "FirstCompareRuleID"),
    OVRA_U32(TempCompareRule, udwSecondCompareRuleID, "SecondCompareRuleID"),
};
using TempRule = KORVAL_TEMP_DETECTION_RULE_INFO_S;
// The keys Num and RuleList also appear in kCompareRules. They do not clash, because kTempRule
// puts one pair under CommonRuleInfo and the other under CompareRuleInfo.
constexpr OvraField kCommonRules[] = {
    OVRA_ARRAY(TempRule, udwCommonRuleNum, astCommonRules, "Num", "RuleList", kAreaRule)
        .count(OvraCount::ClampToKey),
};
constexpr OvraField kCompareRules[] = {
    OVRA_ARRAY(TempRule, udwCompareRuleNum, astCompareRules, "Num", "RuleList", kCompareRule)
        .count(OvraCount::ClampToKey),
};
// kBasicRule is used in three places of this tree: for the entire image, in each common rule and
// in each compare rule. Changing a row there changes all three.
constexpr OvraField kTempRule[] = {
    OVRA_U32(TempRule, udwType, "Type"),
    OVRA_SUBOBJ(TempRule, stEntireImageRule, "EntireImageRuleInfo", kBasicRule),
    OVRA_OBJ(TempRule, "CommonRuleInfo", kCommonRules),
    OVRA_OBJ(TempRule, "CompareRuleInfo", kCompareRules),
};

using BlackBody = KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S;
// Only the getter uses this one-row table. It reads the area separately to check the corners,
// whereas kBlackBody below describes the whole body for the setter.
constexpr OvraField kBlackBodyTemp[] = {OVRA_FLOAT(BlackBody, fTemperature, "Temperature")};
constexpr OvraField kBlackBodyTopLeft[] = {
    OVRA_U32(BlackBody, udwTopLeftX, "X"),
    OVRA_U32(BlackBody, udwTopLeftY, "Y"),
};
constexpr OvraField kBlackBodyBottomRight[] = {
    OVRA_U32(BlackBody, udwBottomRightX, "X"),
    OVRA_U32(BlackBody, udwBottomRightY, "Y"),
};
// Shared by the getter, which applies it straight to the AreaInfo object, and by kBlackBody, which
// nests it. The corners are not marked required here; the getter makes that check by hand.
constexpr OvraField kBlackBodyArea[] = {
    OVRA_OBJ(BlackBody, "TopLeft", kBlackBodyTopLeft),
    OVRA_OBJ(BlackBody, "BottomRight", kBlackBodyBottomRight),
};
constexpr OvraField kBlackBody[] = {
    OVRA_FLOAT(BlackBody, fTemperature, "Temperature"),
    OVRA_OBJ(BlackBody, "AreaInfo", kBlackBodyArea),
};

constexpr OvraField kCorrect[] = {
    OVRA_I32(KORVAL_TEMP_DETECTION_CORRECT_INFO_S, dwMode, "Mode"),
    OVRA_FLOAT(KORVAL_TEMP_DETECTION_CORRECT_INFO_S, fCorrectionTemperature, "CorrectionTemperature"),
    OVRA_FLOAT(KORVAL_TEMP_DETECTION_CORRECT_INFO_S, fEnvironmentTemperature, "EnvironmentTemperature"),
};
constexpr OvraField kUnit[] = {OVRA_I32(KORVAL_TEMP_DETECTION_UNIT_INFO_S, dwTemperature, "Temperature")};

// Handed to the motion detection setters; those for video loss, tamper and temperature pass
// kCompact instead.
constexpr bool kFormatted = true;
constexpr bool kCompact = false;

// The %d in this path and the ones below takes the channel. Getter and setter of a resource share
// one constant, so they cannot drift apart.
constexpr const char *kAreaTypePath = "/OVRA/V1.0/Channels/%d/Alarm/MotionDetection/AreaType";
constexpr const char *kGridPath = "/OVRA/V1.0/Channels/%d/Alarm/MotionDetection/Areas/Grid";
constexpr const char *kRectPath = "/OVRA/V1.0/Channels/%d/Alarm/MotionDetection/Areas/Rectangle";
constexpr const char *kIntervalPath = "/OVRA/V1.0/Channels/%d/Alarm/MotionDetection/Interval";
constexpr const char *kVideoLossPath = "/OVRA/V1.0/Channels/%d/Alarm/VideoLoss/Rule";
constexpr const char *kTamperPath = "/OVRA/V1.0/Channels/%d/Alarm/TamperDetection/Rule";
constexpr const char *kTempRulePath = "/OVRA/V1.0/Channels/%d/Alarm/TemperatureDetection/Rule";
constexpr const char *kBlackBodyPath = "/OVRA/V1.0/Channels/%d/Alarm/TemperatureDetection/BlackBody";
constexpr const char *kCorrectPath = "/OVRA/V1.0/Channels/%d/Alarm/TemperatureDetection/Correction";
// Has no %d, since the unit is a setting of the whole device; the two methods using it leave their
// channel parameter unnamed.
constexpr const char *kUnitPath = "/OVRA/V1.0/System/MeasureUnits";

}  // namespace

// ---- capabilities ------------------------------------------------------------

void CAlarmOVRA::parseAlarmCapability(const cJSON *pCap, KORVAL_CHN_ALARM_CAP_INFO_S &stCap)
{
    (void)ovraReadRecord(pCap, kAlarmCap, stCap);
}

// The macro supplies the method body. Its path is repeated among kPaths in getAlarmCapList, so a
// change has to be made in both places.
OVRA_ROUTE_GET_AT(CAlarmOVRA, getChannelsAlarmCap, int32_t, KORVAL_CHN_ALARM_CAP_INFO_S,
                  "/OVRA/V1.0/Channels/%d/Alarm/Capabilities", kAlarmCap)

uint32_t CAlarmOVRA::getAlarmCapList(int32_t dwChn, uint32_t udwMode, AlarmCapInfoList *pstCapList)
{
    OVRA_REQUIRE(pstCapList);
    // In order: the path asking for the channel list, the path for a single channel, and the two
    // JSON keys under which the list reply keeps its entries and their capabilities.
    static constexpr OvraCapPaths kPaths{"/OVRA/V1.0/Alarm/Capabilities?ChannelID=%d",
                                         "/OVRA/V1.0/Channels/%d/Alarm/Capabilities", "AlarmCapabilitiesList",
                                         "AlarmCapabilities"};
    // The helper deals with modes, counts and room; the callback only turns one capability object
    // into one entry. It can do without captures because parseAlarmCapability is static.
    return ovraCapabilityList(*this, OVRA_HERE, kPaths, dwChn, udwMode, pstCapList->udwNum, pstCapList->pstCapInfo,
                              [](const cJSON *pCap, AlarmChnCapInfo &stEntry) {
                                  parseAlarmCapability(pCap, stEntry.stAlarmCap);
                              });
}

uint32_t CAlarmOVRA::getExceptionAlarmCap(KORVAL_EXCP_ALARM_CAP_INFO_S *pstCap)
{
    OVRA_REQUIRE(pstCap);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Alarm/Exceptions/Capabilities", std::string(),
                       [pstCap](const cJSON *pData) {
                           // Hand-built: without SupportType the count is cleared and the rest left unread.
                           if (jsonMember(pData, "SupportType") == nullptr) {
                               KLOG_WAR("pJsSupportType is NULL");
                               // Clearing the count keeps a reused record from showing old
                               // entries: one that arrives with udwNum 5 leaves with 0, although
                               // audwSupportType still holds its former values. The method then
                               // reports success.
                               pstCap->udwNum = 0;
                               return 0u;
                           }
                           return ovraReadRecord(pData, kExcpCap, *pstCap);
                       });
}

uint32_t CAlarmOVRA::getZRExcpAlarmCapList(CExcpAlarmCapQryList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Device/Alarm/Exceptions/Capabilities",
                       std::string(), [pList](const cJSON *pData) {
                           // Hand-built: the entries go onto the caller's query list, a missing part only logged.
                           uint32_t udwNum = 0;
                           (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
                           const cJSON *pCaps = jsonMember(pData, "CapabilitiesList");
                           // A missing Num reads as 0, so it ends here as well: success, with
                           // nothing pushed.
                           if (udwNum == 0 || !cJSON_IsArray(pCaps)) {
                               return 0u;
                           }
                           uint32_t i = 0;
                           // Bounded by the announced count and by the real length. Num 3 with two
                           // items pushes two records; Num 1 with two items pushes one.
                           for (const cJSON *pItem = pCaps->child; pItem != nullptr && i < udwNum;
                                pItem = pItem->next, ++i) {
                               // Declared inside the loop so that every item starts from zeros; a
                               // key missing in one item cannot inherit the value of the item
                               // before.
                               ZRExcpAlarmCapInfo stRec{};
                               if (jsonMember(pItem, "ExceptionCapabilities") == nullptr) {
                                   // Only logged: the record is still pushed, with its ID if there
                                   // is one and a list count of 0.
                                   KLOG_WAR("pJsSupportType is NULL");
                               }
                               (void)ovraReadRecord(pItem, kZRExcpCap, stRec);
                               pList->push(stRec);
                           }
                           return 0u;
                       });
}

// ---- motion detection ---------------------------------------------------------

OVRA_ROUTE_RECORD_AT(CAlarmOVRA, getMotionDedectionAreaType, setMotionDedectionAreaType, int32_t,
                     KORVAL_GET_MOTION_DETECTION_AREA_TYPE, kAreaTypePath, kAreaType, kFormatted)
OVRA_ROUTE_RECORD_AT(CAlarmOVRA, getMotionDedectionAreaGridInfo, setMotionDedectionAreaGridInfo, int32_t,
                     KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO, kGridPath, kGrid, kFormatted)

uint32_t CAlarmOVRA::getMotionDedectionAreaRectInfoList(int32_t dwChn, RectList *pstList)
{
    OVRA_REQUIRE(pstList);
    OvraPath<1024> path(kRectPath, dwChn);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [pstList](const cJSON *pData) -> uint32_t {
        // Hand-built: a count of 0 and a missing list answer codes of their own before the table reads.
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        // A reply without Num lands here too, as udwNum keeps its initial 0. Both early returns
        // leave the caller's list untouched.
        if (udwNum == 0) {
            KLOG_ERR("RectangleAreas Num is 0");
            return uint32_t{KORVAL_E_FIND_END};
        }
        if (jsonMember(pData, "RectangleAreas") == nullptr) {
            KLOG_ERR("RectangleAreas is NULL");
            return KORVAL_E_JSON_NODE;
        }
        return ovraReadRecord(pData, kRectList, *pstList);
    });
}

// Only the PUT comes from a macro, since the getter is written out above for its own return codes.
OVRA_ROUTE_PUT_AT(CAlarmOVRA, setMotionDedectionAreaRectInfoList, int32_t, RectList, kRectPath, kRectList, kFormatted)

OVRA_ROUTE_RECORD_AT(CAlarmOVRA, getMotionIntervalInfo, setMotionIntervalInfo, int32_t, KORVAL_MOTION_INTERVAL_INFO_S,
                     kIntervalPath, kInterval, kFormatted)

// ---- video loss and tamper ----------------------------------------------------

OVRA_ROUTE_RECORD_AT(CAlarmOVRA, getVideoLossRuleInfo, setVideoLossRuleInfo, int32_t, KORVAL_GET_VIDEO_LOSS_RULE_INFO,
                     kVideoLossPath, kVideoLoss, kCompact)
OVRA_ROUTE_RECORD_AT(CAlarmOVRA, getTamperDetectionRuleInfo, setTamperDetectionRuleInfo, int32_t,
                     KORVAL_GET_TAMPER_DETECTION_RULE_INFO, kTamperPath, kTamper, kCompact)

// ---- temperature --------------------------------------------------------------

OVRA_ROUTE_RECORD_AT(CAlarmOVRA, getTempDetectionRuleInfo, setTempDetectionRuleInfo, int32_t,
                     KORVAL_TEMP_DETECTION_RULE_INFO_S, kTempRulePath, kTempRule, kCompact)

uint32_t CAlarmOVRA::getTempDetectionBlackBodyInfo(int32_t dwChn, KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S *pstBlackBody)
{
    OVRA_REQUIRE(pstBlackBody);
    OvraPath<1024> path(kBlackBodyPath, dwChn);
    // The callback holds this bare pointer for its log lines; it points into path, which lives
    // until ovraRequest has returned.
    const char *pszPath = path.c_str();
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(),
                       [pstBlackBody, pszPath](const cJSON *pData) -> uint32_t {
                           (void)ovraReadRecord(pData, kBlackBodyTemp, *pstBlackBody);
                           // Hand-built: the area is optional, but an area missing either corner fails.
                           const cJSON *pArea = jsonMember(pData, "AreaInfo");
                           // No area counts as success. The temperature has been read by now, and
                           // the old coordinates stay in the record.
                           if (pArea == nullptr) {
                               return 0u;
                           }
                           // Both corners or none.
                           if (jsonMember(pArea, "TopLeft") == nullptr) {
                               KLOG_ERR("pJsAreaTopLeft is NULL, url : %s", pszPath);
                               return KORVAL_E_JSON_NODE;
                           }
                           // Both corners are checked before any coordinate is read, so a half
                           // rectangle cannot mix new values with old ones.
                           if (jsonMember(pArea, "BottomRight") == nullptr) {
                               KLOG_ERR("pJsAreaBottomRight is NULL, url : %s", pszPath);
                               return KORVAL_E_JSON_NODE;
                           }
                           return ovraReadRecord(pArea, kBlackBodyArea, *pstBlackBody);
                       });
}

OVRA_ROUTE_PUT_AT(CAlarmOVRA, setTempDetectionBlackBodyInfo, int32_t, KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S,
                  kBlackBodyPath, kBlackBody, kCompact)

OVRA_ROUTE_RECORD_AT(CAlarmOVRA, getTempDetectionCorrectInfo, setTempDetectionCorrectInfo, int32_t,
                     KORVAL_TEMP_DETECTION_CORRECT_INFO_S, kCorrectPath, kCorrect, kCompact)

uint32_t CAlarmOVRA::getTempDetectionUnitInfo(int32_t, KORVAL_TEMP_DETECTION_UNIT_INFO_S *pstUnit)
{
    OVRA_REQUIRE(pstUnit);
    // Unlike the channel getters, the path goes in as it stands, with nothing to format.
    return OVRA_GET_RECORD(kUnitPath, kUnit, *pstUnit);
}

uint32_t CAlarmOVRA::setTempDetectionUnitInfo(int32_t, const KORVAL_TEMP_DETECTION_UNIT_INFO_S *pstUnit)
{
    OVRA_REQUIRE(pstUnit);
    return OVRA_SEND_RECORD(OvraVerb::Put, kUnitPath, kUnit, *pstUnit, kCompact, 0);
}

}  // namespace ns_Velkit
