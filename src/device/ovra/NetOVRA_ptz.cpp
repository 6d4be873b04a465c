// The PTZ operations of the Ovra device class that pick one area method by
// a command argument. A command outside the table is refused before any
// request is made.
#include "common/base/korval_errors.h"
#include "src/device/ovra/NetOVRA.h"

namespace ns_Velkit {

uint32_t CNetOVRA::ctrlPTZPreset(uint32_t udwChn, uint32_t udwCmd, const PresetInfo *pstPresetInfo)
{
    switch (udwCmd) {
    case 0:
        return m_manager.setPTZPreset(udwChn, pstPresetInfo);
    case 1:
        return m_manager.deletePTZPreset(udwChn, pstPresetInfo);
    case 2:
        return m_manager.gotoPTZPreset(udwChn, pstPresetInfo);
    default:
        return KORVAL_E_INVALID_PARAM;
    }
}

uint32_t CNetOVRA::ctrlPTZCruise(uint32_t udwChn, uint32_t udwCmd, CruiseInfo *pstCruiseInfo)
{
    switch (udwCmd) {
    case 0:
        return m_manager.addPTZCruise(udwChn, pstCruiseInfo);
    case 1:
        return m_manager.modifyPTZCruise(udwChn, pstCruiseInfo);
    case 2:
        return m_manager.deletePTZCruise(udwChn, pstCruiseInfo);
    case 3:
        return m_manager.startPTZCruise(udwChn, pstCruiseInfo);
    case 4:
        return m_manager.stopPTZCruise(udwChn, pstCruiseInfo);
    case 5:
        return m_manager.getPTZCuriseInfo(udwChn, pstCruiseInfo);
    default:
        return KORVAL_E_INVALID_PARAM;
    }
}

uint32_t CNetOVRA::startPTZTrackCruise(uint32_t udwChn, uint32_t udwCmd, const TrackCruiseInfoV30 *pstTrackCruiseInfo)
{
    switch (udwCmd) {
    case 0:
        return m_manager.startPTZTrackCruise(udwChn, pstTrackCruiseInfo);
    case 1:
        return m_manager.stopPTZTrackCruise(udwChn, pstTrackCruiseInfo);
    case 2:
        return m_manager.startRecordTrackCruise(udwChn, pstTrackCruiseInfo);
    case 3:
        return m_manager.stopRecordPTZTrackCruise(udwChn, pstTrackCruiseInfo);
    case 4:
        return m_manager.addPTZTrackCruise(udwChn, pstTrackCruiseInfo);
    case 5:
        return m_manager.deletePTZTrackCruise(udwChn, pstTrackCruiseInfo);
    default:
        return KORVAL_E_INVALID_PARAM;
    }
}

// Both go through the hub's channel conversion.
uint32_t CNetOVRA::getPTZGuardInfo(uint32_t udwChn, uint32_t udwCmd, PTZGuardInfo *pstPTZGuardInfo)
{
    switch (udwCmd) {
    case 0:
        return m_manager.getPTZGuardInfo(udwChn, pstPTZGuardInfo);
    case 1:
        return m_manager.setPTZGuardInfo(udwChn, pstPTZGuardInfo);
    default:
        return KORVAL_E_INVALID_PARAM;
    }
}

}  // namespace ns_Velkit
