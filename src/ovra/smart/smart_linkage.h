// The linkage-action writer and reader shared by the whole-task requests and
// the requests of a task's linkage actions alone.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

// Task: the whole-task form (8 to 14, 16 and 17 sent as their ActID alone,
// empty preset and output lists sent). Strategy: the linkage-action requests
// (only 0 to 7, and only non-empty preset and output lists).
enum class LinkActForm { Task, Strategy };

// One reply action into the record; udwDevType is the session's.
uint32_t parseLinkageAction(const cJSON *pJsActions, ActionInfo *pstActionInfo, uint32_t udwDevType);
// The first udwNum actions appended to the "Actions" array.
uint32_t addLinkageActions(cJSON *pJsActions, const ActionInfo *pstActions, uint32_t udwNum, LinkActForm enForm);

}  // namespace ns_Velkit
