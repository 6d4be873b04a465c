#include "src/ovra/display/vled_board.h"

#include <cstddef>

#include "common/bp/json_text.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_hub_record.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

namespace {

// The analog clock's scales and hands go through the hub's own readers and
// writers.
static_assert(offsetof(ZRAnalogClockScaleInfo, udwColor) == offsetof(OvraAnalogClockScale, udwColor),
              "the scale's words sit where the hub's scale record has them");
static_assert(offsetof(ZRAnalogClockHandleInfo, udwColor) == offsetof(OvraAnalogClockHand, udwColor),
              "the hand's words sit where the hub's hand record has them");
using ScalePart = HubRecord<ZRAnalogClockScaleInfo, OvraAnalogClockScale, &COvraManager::parseAnalogClockScaleInfo,
                            &COvraManager::packageAnalogClockScaleStyle>;
using HandPart = HubRecord<ZRAnalogClockHandleInfo, OvraAnalogClockHand, &COvraManager::parseAnalogClockHandleInfo,
                           &COvraManager::packageAnalogClockHandleInfo>;

// ---- fonts

constexpr OvraField kFontDisplay[] = {
    OVRA_U32(ZRLEDFontInfo, udwFont, "Font"),
    OVRA_U32(ZRLEDFontInfo, udwSize, "Size"),
    OVRA_U32(ZRLEDFontInfo, udwReferFontSize, "ReferFontSize"),
    OVRA_U32(ZRLEDFontInfo, udwGap, "Gap"),
    OVRA_U32(ZRLEDFontInfo, udwReferFontGap, "ReferFontGap"),
    OVRA_U32(ZRLEDFontInfo, udwColor, "Color"),
    OVRA_U32(ZRLEDFontInfo, udwLeftRightAlignment, "LeftRightAlignment"),
    OVRA_U32(ZRLEDFontInfo, udwUpDownAlignment, "UpDownAlignment"),
    OVRA_U32(ZRLEDFontInfo, udwScrollType, "ScrollType"),
    OVRA_U32(ZRLEDFontInfo, udwScrollSpeed, "ScrollSpeed"),
};
constexpr OvraField kFontModify[] = {
    OVRA_U32(ZRLEDFontInfo, udwFont, "Font"),
    OVRA_U32(ZRLEDFontInfo, udwSize, "Size"),
    OVRA_U32(ZRLEDFontInfo, udwReferFontSize, "ReferFontSize"),
    OVRA_U32(ZRLEDFontInfo, udwColor, "Color"),
    OVRA_U32(ZRLEDFontInfo, udwGap, "Gap"),
    OVRA_U32(ZRLEDFontInfo, udwLeftRightAlignment, "LeftRightAlignment"),
    OVRA_U32(ZRLEDFontInfo, udwUpDownAlignment, "UpDownAlignment"),
    OVRA_U32(ZRLEDFontInfo, udwScrollType, "ScrollType"),
    OVRA_U32(ZRLEDFontInfo, udwScrollSpeed, "ScrollSpeed"),
    OVRA_U32(ZRLEDFontInfo, udwReferFontGap, "ReferFontGap"),
};

// ---- the board

constexpr OvraField kTopLeft[] = {
    OVRA_U32(ZRVirtualLEDInfo, udwTopLeftX, "X"),
    OVRA_U32(ZRVirtualLEDInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kBottomRight[] = {
    OVRA_U32(ZRVirtualLEDInfo, udwBottomRightX, "X"),
    OVRA_U32(ZRVirtualLEDInfo, udwBottomRightY, "Y"),
};
constexpr OvraField kArea[] = {
    OVRA_OBJ(ZRVirtualLEDInfo, "TopLeft", kTopLeft),
    OVRA_OBJ(ZRVirtualLEDInfo, "BottomRight", kBottomRight),
};
constexpr OvraField kBackground[] = {
    OVRA_U32(ZRVirtualLEDInfo, udwBackgroundTransparency, "Transparency"),
    OVRA_U32(ZRVirtualLEDInfo, udwBackgroundColor, "Color"),
};
// The omit masks are the change-mask bits: the writer is given the bits
// that are not set.
constexpr OvraField kBoardHead[] = {
    OVRA_U32(ZRVirtualLEDInfo, udwID, "ID"),
    OVRA_U32(ZRVirtualLEDInfo, udwEnable, "Enable").omitWhen(KORVAL_ZR_VLED_ENABLE),
    OVRA_U32(ZRVirtualLEDInfo, udwType, "Type").omitWhen(KORVAL_ZR_VLED_TYPE),
    OVRA_OBJ(ZRVirtualLEDInfo, "Area", kArea).omitWhen(KORVAL_ZR_VLED_AREA),
    OVRA_OBJ(ZRVirtualLEDInfo, "Background", kBackground).omitWhen(KORVAL_ZR_VLED_BACKGROUND),
};
constexpr OvraField kBoardFont[] = {
    OVRA_SUBOBJ(ZRVirtualLEDInfo, stFontInfo, "FontInfo", kFontDisplay).omitWhen(KORVAL_ZR_VLED_FONT),
};
constexpr OvraField kBoardFontModify[] = {
    OVRA_SUBOBJ(ZRVirtualLEDInfo, stFontInfo, "FontInfo", kFontModify).omitWhen(KORVAL_ZR_VLED_FONT),
};
constexpr OvraField kBoardContent[] = {
    OVRA_TEXT(ZRVirtualLEDInfo, szContent, "Content").omitWhen(KORVAL_ZR_VLED_CONTENT),
};

// ---- the clock style

constexpr OvraField kDigitalClock[] = {
    OVRA_TEXT(ZRDigitalClockInfo, szDatetimeDisplayInfo, "DatetimeDisplayInfo"),
    OVRA_U32(ZRDigitalClockInfo, udwDateStyle, "DateStyle"),
    OVRA_U32(ZRDigitalClockInfo, udwTimeFormat, "TimeFormat"),
    OVRA_U32(ZRDigitalClockInfo, udwShowMeridiem, "ShowMeridiem"),
    OVRA_I32(ZRDigitalClockInfo, dwMultiLineMode, "MultiLineMode"),
    OVRA_SUBOBJ(ZRDigitalClockInfo, stFontInfo, "FontInfo", kFontDisplay),
};
constexpr OvraField kAnalogClock[] = {
    OVRA_U32(ZRAnalogClockInfo, udwShape, "Shape"),
    OVRA_I32(ZRAnalogClockInfo, dwShowDate, "ShowDate"),
    OVRA_CUSTOM(ZRAnalogClockInfo, stHourScaleInfo, "HourScaleInfo", ScalePart::kHandler),
    OVRA_CUSTOM(ZRAnalogClockInfo, stMinuteScaleInfo, "MinuteScaleInfo", ScalePart::kHandler),
    OVRA_CUSTOM(ZRAnalogClockInfo, stHourHandInfo, "HourHandInfo", HandPart::kHandler),
    OVRA_CUSTOM(ZRAnalogClockInfo, stMinuteHandInfo, "MinuteHandInfo", HandPart::kHandler),
    OVRA_CUSTOM(ZRAnalogClockInfo, stSecondHandInfo, "SecondHandInfo", HandPart::kHandler),
};
constexpr OvraField kClockBackground[] = {
    OVRA_U32(ZRClockStyle, udwBackgroundTransparency, "Transparency"),
    OVRA_U32(ZRClockStyle, udwBackgroundColor, "Color"),
};
constexpr OvraField kClockStyle[] = {
    OVRA_U32(ZRClockStyle, udwDisplayTimeZone, "DisplayTimeZone"),
    OVRA_TEXT(ZRClockStyle, szTimeZone, "TimeZone"),
    OVRA_U32(ZRClockStyle, udwLanguage, "Language"),
    OVRA_U32(ZRClockStyle, udwClockType, "ClockType"),
    OVRA_SUBOBJ(ZRClockStyle, stDigitalClock, "DigitalClock", kDigitalClock),
    OVRA_SUBOBJ(ZRClockStyle, stAnalogClock, "AnalogClock", kAnalogClock),
    OVRA_OBJ(ZRClockStyle, "Background", kClockBackground),
};

}  // namespace

// Hand-built (with vledReadBoard): the clock style sits behind the caller's pointer and goes only when asked.
uint32_t vledWriteBoard(cJSON *pBoard, const ZRVirtualLEDInfo &stBoard, uint32_t udwParts, bool bWithClock,
                        VledFontOrder enOrder)
{
    const uint32_t udwOmit = ~udwParts;
    uint32_t udwRet = ovraWriteRecord(pBoard, kBoardHead, stBoard, udwOmit);
    if (udwRet == 0) {
        udwRet = enOrder == VledFontOrder::Modify ? ovraWriteRecord(pBoard, kBoardFontModify, stBoard, udwOmit)
                                                  : ovraWriteRecord(pBoard, kBoardFont, stBoard, udwOmit);
    }
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pBoard, kBoardContent, stBoard, udwOmit);
    }
    if (udwRet != 0 || !bWithClock) {
        return udwRet;
    }
    if (stBoard.pstClockStyle == nullptr) {
        KLOG_WAR("%s", kNoClockStyleText);
        return 0;
    }
    return ovraWriteRecord(cJSON_AddObjectToObject(pBoard, "ClockDisplayStyle"), kClockStyle, *stBoard.pstClockStyle);
}

uint32_t vledBoardBody(const ZRVirtualLEDInfo &stBoard, uint32_t udwParts, bool bWithClock, VledFontOrder enOrder,
                       std::string &strBody, const OvraCallSite &site)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr && vledWriteBoard(pBody, stBoard, udwParts, bWithClock, enOrder) != 0) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

void vledReadBoard(const cJSON *pBoard, ZRVirtualLEDInfo &stBoard)
{
    (void)ovraReadRecord(pBoard, kBoardHead, stBoard);
    (void)ovraReadRecord(pBoard, kBoardFont, stBoard);
    (void)ovraReadRecord(pBoard, kBoardContent, stBoard);
    const cJSON *pClock = jsonMember(pBoard, "ClockDisplayStyle");
    if (stBoard.pstClockStyle != nullptr && cJSON_IsObject(pClock)) {
        (void)ovraReadRecord(pClock, kClockStyle, *stBoard.pstClockStyle);
    }
}

}  // namespace ns_Velkit
