// The older requests on the virtual LED boards of a wall's current scene:
// the whole-board modify, the list delete and one PUT per part of a board
// (area, enable flag, background, font, text).
#include <cjson/cJSON.h>

#include <string>

#include "base/json_func.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/ovra_id_list.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"
#include "src/ovra/display/vled_board.h"

namespace ns_Velkit {

namespace {

constexpr const char kDisplayBoardFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/VirtualLEDs/%u";
constexpr const char kManageBoardsFmt[] = "/OVRA/V1.0/Manage/TVWalls/%u/Scenes/VirtualLEDs";

struct OneValue {
    uint32_t udwValue;
};

constexpr OvraField kEnable[] = {OVRA_U32(OneValue, udwValue, "Enable")};
constexpr OvraField kTopLeft[] = {
    OVRA_U32(ZRVirtualLEDLayout, udwTopLeftX, "X"),
    OVRA_U32(ZRVirtualLEDLayout, udwTopLeftY, "Y"),
};
constexpr OvraField kBottomRight[] = {
    OVRA_U32(ZRVirtualLEDLayout, udwBottomRightX, "X"),
    OVRA_U32(ZRVirtualLEDLayout, udwBottomRightY, "Y"),
};
constexpr OvraField kCorners[] = {
    OVRA_OBJ(ZRVirtualLEDLayout, "TopLeft", kTopLeft),
    OVRA_OBJ(ZRVirtualLEDLayout, "BottomRight", kBottomRight),
};
constexpr OvraField kArea[] = {OVRA_OBJ(ZRVirtualLEDLayout, "Area", kCorners)};
constexpr OvraField kBackgroundKeys[] = {
    OVRA_U32(ZRVirtualLEDBackground, udwTransparency, "Transparency"),
    OVRA_U32(ZRVirtualLEDBackground, udwBaseColor, "BaseColor"),
};
constexpr OvraField kBackground[] = {OVRA_OBJ(ZRVirtualLEDBackground, "Background", kBackgroundKeys)};
// This request names the scroll keys its own way and leaves the reference
// font gap out.
constexpr OvraField kFontKeys[] = {
    OVRA_U32(ZRLEDFontInfo, udwFont, "Font"),
    OVRA_U32(ZRLEDFontInfo, udwSize, "Size"),
    OVRA_U32(ZRLEDFontInfo, udwReferFontSize, "ReferFontSize"),
    OVRA_U32(ZRLEDFontInfo, udwColor, "Color"),
    OVRA_U32(ZRLEDFontInfo, udwGap, "Gap"),
    OVRA_U32(ZRLEDFontInfo, udwLeftRightAlignment, "LeftRightAlignment"),
    OVRA_U32(ZRLEDFontInfo, udwUpDownAlignment, "UpDownAlignment"),
    OVRA_U32(ZRLEDFontInfo, udwScrollType, "ScrollingMode"),
    OVRA_U32(ZRLEDFontInfo, udwScrollSpeed, "ScrollingRate"),
};
constexpr OvraField kFont[] = {OVRA_OBJ(ZRLEDFontInfo, "FontInfo", kFontKeys)};

// One part of one board: the board's path below the root's format and the
// part's word.
template <size_t N, typename Rec>
uint32_t putPart(COvraBase &area, const OvraCallSite &site, const char *pszRootFmt, const ZRLEDIndex *pstLEDIndex,
                 const char *pszWord, const OvraField (&fields)[N], const Rec *pRec)
{
    if (pstLEDIndex == nullptr || pRec == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(pszRootFmt, pstLEDIndex->udwTVWallID, pstLEDIndex->udwLEDID, pszWord);
    return ovraSendRecord(area, OvraVerb::Put, path, fields, *pRec, true, 0, site);
}

constexpr const char kDisplayPartFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/VirtualLEDs/%u/%s";
constexpr const char kManagePartFmt[] = "/OVRA/V1.0/Manage/TVWalls/%u/Scenes/VirtualLEDs/%u/%s";

}  // namespace

uint32_t CUnfiledOVRA::modifyZRVirtualLED(uint32_t udwTVWallID, const ZRVirtualLEDInfo *pstVirtualLED,
                                          uint32_t *pudwLastChange)
{
    if (pstVirtualLED == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Every part, whatever the change mask says; the clock style only when
    // the board has one.
    std::string strBody;
    const uint32_t udwRet = vledBoardBody(*pstVirtualLED, kVledAllParts, pstVirtualLED->pstClockStyle != nullptr,
                                          VledFontOrder::Modify, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const OvraPath<512> path(kDisplayBoardFmt, udwTVWallID, pstVirtualLED->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody, [&](const cJSON *pData) {
        if (pudwLastChange != nullptr) {
            // Hand-built: one key into the argument, no record behind it.
            (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        }
        return 0u;
    });
}

uint32_t CUnfiledOVRA::deleteZRVirtualLEDList(uint32_t udwTVWallID, ZRIDResultList *pstLEDIDList)
{
    const OvraPath<512> path(kManageBoardsFmt, udwTVWallID);
    return ovraDeleteIDList(*this, OVRA_HERE, path, pstLEDIDList, "Invalid param, pstLEDIDList : %p",
                            "Result Data is NULL");
}

uint32_t CUnfiledOVRA::setZRVirtualLEDLayout(const ZRLEDIndex *pstLEDIndex, const ZRVirtualLEDLayout *pstLayout)
{
    return putPart(*this, OVRA_HERE, kManagePartFmt, pstLEDIndex, "Area", kArea, pstLayout);
}

uint32_t CUnfiledOVRA::setZRVirtualLEDStatus(const ZRLEDIndex *pstLEDIndex, uint32_t udwStatus)
{
    const OneValue stStatus{udwStatus};
    return putPart(*this, OVRA_HERE, kDisplayPartFmt, pstLEDIndex, "Enable", kEnable, &stStatus);
}

uint32_t CUnfiledOVRA::setZRVirtualLEDBackground(const ZRLEDIndex *pstLEDIndex,
                                                 const ZRVirtualLEDBackground *pstBackground)
{
    return putPart(*this, OVRA_HERE, kManagePartFmt, pstLEDIndex, "Background", kBackground, pstBackground);
}

uint32_t CUnfiledOVRA::setZRVirtualLEDFontInfo(const ZRLEDIndex *pstLEDIndex, const ZRLEDFontInfo *pstFontInfo)
{
    return putPart(*this, OVRA_HERE, kManagePartFmt, pstLEDIndex, "FontInfos", kFont, pstFontInfo);
}

uint32_t CUnfiledOVRA::setZRVirtualLEDText(const ZRLEDIndex *pstLEDIndex, const char *pszText)
{
    if (pstLEDIndex == nullptr || pszText == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kManagePartFmt, pstLEDIndex->udwTVWallID, pstLEDIndex->udwLEDID, "Text");
    // Hand-built: one key from the argument, no record behind it.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr && cJSON_AddStringToObject(pBody, "Text", pszText) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

}  // namespace ns_Velkit
