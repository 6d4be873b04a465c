// The sequence configuration of a TV wall's current scene, set in one PUT:
// which sequence plays which resource, and how.
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kSequenceCfg[] = {
    OVRA_U32(ZRSequenceCfg, udwSequenceID, "SequenceID"),
    OVRA_U32(ZRSequenceCfg, udwResourceID, "ResourceID"),
    OVRA_U32(ZRSequenceCfg, udwResourceType, "ResourceType"),
    OVRA_U32(ZRSequenceCfg, udwOptionType, "OptionType"),
};

}  // namespace

uint32_t CUnfiledOVRA::setZRSequenceCfg(const ZRSequenceCfg *pstSeqCond)
{
    if (pstSeqCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Sequence", pstSeqCond->udwTVWallID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kSequenceCfg, *pstSeqCond, true, 0);
}

}  // namespace ns_Velkit
