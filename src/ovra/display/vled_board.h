// A virtual LED board as JSON, for the display requests and the older
// "Manage" ones: the board's keys, its font in either of the two key orders
// the devices expect, and the clock style the board points to.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

constexpr const char *kNoClockStyleText = "pstClockStyle is NULL, please allocate memory.";

// Which order the board's "FontInfo" keys go out in: the display requests'
// ("Gap", "ReferFontGap", "Color", ...) or the whole-board modify's
// ("Color", "Gap", ..., "ReferFontGap" last). A digital clock's font always
// goes in the display order.
enum class VledFontOrder { Display, Modify };

// The board's keys into pBoard: "ID" always, the parts whose change-mask
// bit udwParts holds, then "ClockDisplayStyle" when the record points to a
// clock style and bWithClock. 0, or 105 when a node cannot be made.
uint32_t vledWriteBoard(cJSON *pBoard, const ZRVirtualLEDInfo &stBoard, uint32_t udwParts, bool bWithClock,
                        VledFontOrder enOrder);

// The same as a formatted body: 0, or 105 (logged) when it cannot be built.
uint32_t vledBoardBody(const ZRVirtualLEDInfo &stBoard, uint32_t udwParts, bool bWithClock, VledFontOrder enOrder,
                       std::string &strBody, const OvraCallSite &site);

// The board's keys from a reply object; missing keys leave their fields.
// The clock style is read only into a block the record points to.
void vledReadBoard(const cJSON *pBoard, ZRVirtualLEDInfo &stBoard);

// Every part of a board (all change-mask bits).
constexpr uint32_t kVledAllParts = KORVAL_ZR_VLED_ENABLE | KORVAL_ZR_VLED_TYPE | KORVAL_ZR_VLED_AREA |
                                   KORVAL_ZR_VLED_BACKGROUND | KORVAL_ZR_VLED_FONT | KORVAL_ZR_VLED_CONTENT;

}  // namespace ns_Velkit
