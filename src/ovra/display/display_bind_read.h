// One live binding and one sequence binding read from a reply object, as the
// binding requests read them: for the other display requests that carry
// bindings (a scene's full content).
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

// The pane and the source's keys from "VideoInSource" (required: -1 when
// absent), the credentials unscrambled.
uint32_t zrReadLiveBind(const cJSON *pItem, ZRVideoSource &stSource);
// "WindowID" and at most 128 sources of the required "VideoInSourceList"
// (absent: pszMissing logged, -1).
uint32_t zrReadSeqBind(const cJSON *pItem, ZRSequenceBindInfo &stBind, const char *pszMissing);

}  // namespace ns_Velkit
