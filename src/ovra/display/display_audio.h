// What the display area's audio-output requests share with the older wall
// requests of the unfiled area: a change of a wall's audio-output list.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

// The verb on the wall's audio-output list with the body {"Num",
// "WindowAudioOutputList": [{"WindowID", "PaneID", "AudioOutputInfo": {"ID",
// "Volum", "IsMute"}}, ...]} of the first Num entries (an empty list for 0):
// 0, 102 for a null argument or a Num beyond the record's entries (nothing
// sent), 105, or the request's code.
uint32_t zrSendWinAudioOutputList(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, uint32_t udwTVWallID,
                                  const ZRWinAudioOutputList *pstList, uint32_t *pudwLastChange);

}  // namespace ns_Velkit
