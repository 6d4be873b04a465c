// The older wall request that removes the audio outputs of a wall's panes:
// a DELETE whose body lists them as the display area's set does (an empty
// list for Num 0).
#include "src/ovra/display/display_audio.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

uint32_t CUnfiledOVRA::deleteAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList,
                                             uint32_t *pudwLastChange)
{
    return zrSendWinAudioOutputList(OVRA_HERE, *this, OvraVerb::Delete, udwTVWallID, pstList, pudwLastChange);
}

}  // namespace ns_Velkit
