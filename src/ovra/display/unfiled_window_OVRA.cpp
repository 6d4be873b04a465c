// The older "Manage" settings of one window of a TV wall's current scene:
// split mode, lock, layer, transparency and layout, each a PUT of its own
// under ".../Manage/TVWalls/<wall>/Scenes/Windows/<window>/".
#include <cjson/cJSON.h>

#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

struct SplitMode {
    int32_t dwMode;
};
struct OneValue {
    uint32_t udwValue;
};

constexpr OvraField kSplitMode[] = {OVRA_I32(SplitMode, dwMode, "SplitScreenMod")};
constexpr OvraField kStatus[] = {OVRA_U32(OneValue, udwValue, "Status")};
constexpr OvraField kLayer[] = {OVRA_U32(OneValue, udwValue, "Layer")};
constexpr OvraField kTransparency[] = {OVRA_U32(OneValue, udwValue, "Transparency")};
constexpr OvraField kTopLeft[] = {
    OVRA_U32(ZRScreenLayout, udwTopLeftX, "X"),
    OVRA_U32(ZRScreenLayout, udwTopLeftY, "Y"),
};
constexpr OvraField kBottomRight[] = {
    OVRA_U32(ZRScreenLayout, udwBottomRightX, "X"),
    OVRA_U32(ZRScreenLayout, udwBottomRightY, "Y"),
};
constexpr OvraField kLayout[] = {
    OVRA_OBJ(ZRScreenLayout, "TopLeft", kTopLeft),
    OVRA_OBJ(ZRScreenLayout, "BottomRight", kBottomRight),
};

template <size_t N, typename Rec>
uint32_t putSetting(COvraBase &area, const OvraCallSite &site, const ZRWndIndex *pstWndIndex, const char *pszWord,
                    const OvraField (&fields)[N], const Rec &rec)
{
    if (pstWndIndex == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/Manage/TVWalls/%u/Scenes/Windows/%u/%s", pstWndIndex->udwTVWallID,
                             pstWndIndex->udwWindowID, pszWord);
    return ovraSendRecord(area, OvraVerb::Put, path, fields, rec, true, 0, site);
}

}  // namespace

uint32_t CUnfiledOVRA::setZRScreenMode(const ZRWndIndex *pstWndIndex, int32_t dwSplitMode)
{
    return putSetting(*this, OVRA_HERE, pstWndIndex, "SplitScreen", kSplitMode, SplitMode{dwSplitMode});
}

uint32_t CUnfiledOVRA::setZRScreenStatus(const ZRWndIndex *pstWndIndex, uint32_t udwStatus)
{
    return putSetting(*this, OVRA_HERE, pstWndIndex, "Lock", kStatus, OneValue{udwStatus});
}

uint32_t CUnfiledOVRA::setZRScreenLayer(const ZRWndIndex *pstWndIndex, uint32_t udwLayer)
{
    return putSetting(*this, OVRA_HERE, pstWndIndex, "Layer", kLayer, OneValue{udwLayer});
}

uint32_t CUnfiledOVRA::setZRScreenTransparency(const ZRWndIndex *pstWndIndex, uint32_t udwTransparency)
{
    return putSetting(*this, OVRA_HERE, pstWndIndex, "Transparency", kTransparency, OneValue{udwTransparency});
}

uint32_t CUnfiledOVRA::setZRScreenLayout(const ZRWndIndex *pstWndIndex, const ZRScreenLayout *pstLayout)
{
    if (pstLayout == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return putSetting(*this, OVRA_HERE, pstWndIndex, "Layout", kLayout, *pstLayout);
}

}  // namespace ns_Velkit
