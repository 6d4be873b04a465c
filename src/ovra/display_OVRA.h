// The display area: video walls, scenes, windows, sequences, virtual LEDs, LED walls, decoders.
// Operations not declared here answer 203 through the stubs of
// COvraAreaDisplay (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CDisplayOVRA : public COvraAreaDisplay {
public:
    // "StartLive" on the pane: the device's task number into *pudwTaskNo; a
    // source of decoding mode 1 (passive) names the client's own address and
    // the port its URL ends with. Sent again once with a fresh key when the
    // device reports a changed key.
    uint32_t startZRRealPlay(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                             uint32_t *pudwTaskNo);
    // "StopLive" of the pane's task.
    uint32_t stopZRRealPlay(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo);

private:
    uint32_t startZRRealPlayEx(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                               uint32_t *pudwTaskNo);
};

}  // namespace ns_Velkit
