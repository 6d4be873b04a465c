// The display area: video walls, scenes, windows, sequences, virtual LEDs, LED walls, decoders.
// Operations not declared here answer 203 through the stubs of
// COvraAreaDisplay (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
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
    // The same with the device's stream index of the live view too.
    uint32_t startZRRealPlayV30(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                ZRLiveResult *pstLiveInfo);
    // "StopLive" of the pane's task.
    uint32_t stopZRRealPlay(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo);
    // Whatever plays on the pane, without a task number.
    uint32_t stopZRRealPlayWithoutTaskNo(const ZRDisplayerID *pstDisplayerID);
    // A recorded channel on the pane: the device's task number into
    // *pudwTaskNo; sent again once with a fresh key like the live view.
    uint32_t startZRPlayback(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackChannel *pstChannels,
                             uint32_t *pudwTaskNo);
    uint32_t stopZRPlayback(const ZRDisplayerID *pstDisplayerID, uint32_t udwTaskNo);
    // A reply without Data counts as done.
    uint32_t ctrlZRPlayback(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackParam *pstPlaybackParam);

    // ---- the controller as a whole (display_cap_OVRA.cpp)
    uint32_t getZRCapability(ZRCapInfo *pstCapInfo);
    // A decoder the controller manages: its reply names some keys in the singular.
    uint32_t getZRCapByDevID(uint32_t udwDevID, ZRCapInfo *pstCapInfo);
    uint32_t getZRLastChange(uint32_t *pudwLastChange);
    uint32_t deleteZRAllCfg();
    uint32_t getZRChannelList(ZRChannelsList *pstChannelsList);

    // ---- TV walls (display_wall_OVRA.cpp). The records carry the format
    // names the device layer wrote; the reads leave the codes to the hub,
    // except the special formats of the single reads.
    uint32_t getZRTVWallCfgList(CZRTVWallCfgQryList *pList);
    uint32_t getZRTVWallCfg(uint32_t udwTVWallID, ZRTVWallCfg *pstTVWallCfg);
    uint32_t createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange);
    uint32_t modifyZRTVWallCfg(const ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange);
    uint32_t deleteZRTVWallCfg(uint32_t udwTVWallID, uint32_t *pudwLastChange);
    // Each queued record owns its three tables, sized to the device's.
    uint32_t getZRTVWallCfgList_V30(CZRTVWallCfgQryList_V30 *pList);
    uint32_t getZRTVWallCfg_V30(uint32_t udwTVWallID, ZRTVWallCfg_V30 *pstTVWallCfg);
    uint32_t createZRTVWallCfg_V30(ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange);
    uint32_t modifyZRTVWallCfg_V30(const ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange);

private:
    // One attempt each, with the login record as it stands.
    uint32_t startZRRealPlayEx(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                               uint32_t *pudwTaskNo);
    uint32_t startZRRealPlayEX(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                               ZRLiveResult *pstLiveInfo);
    uint32_t startZRPlaybackEx(const ZRDisplayerID *pstDisplayerID, const ZRPlaybackChannel *pstChannels,
                               uint32_t *pudwTaskNo);
};

}  // namespace ns_Velkit
