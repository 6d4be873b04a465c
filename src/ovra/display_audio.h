// What the display area's audio-output requests share with the older wall
// requests of the unfiled area: the body of a wall's audio-output list and
// a change whose reply carries the new "LastChange".
#pragma once

#include <cstdint>
#include <string>

#include "KorvalSDK.h"
#include "src/ovra/ovra_request.h"

namespace ns_Velkit {

// "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/AudioOutputs"
constexpr const char kZRWallAudioOutputsFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/AudioOutputs";

// {"Num", "WindowAudioOutputList": [{"WindowID", "PaneID", "AudioOutputInfo":
// {"ID", "Volum", "IsMute"}}, ...]} for the first Num entries, printed
// formatted: 0, 102 for a Num beyond the record's entries, 105.
uint32_t zrWinAudioOutputBody(const ZRWinAudioOutputList &stList, std::string &strBody);

// The verb with the body; the reply's "LastChange" (when it has one) into
// *pudwLastChange.
uint32_t zrLastChangeRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                             const std::string &strBody, uint32_t *pudwLastChange);

}  // namespace ns_Velkit
