// The readers of pushed event messages over whatever a device may post:
// every reader runs on the same text, counts never claim more entries than
// were kept, texts stay terminated, and what a reader allocates is freed
// with the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/bp/log_writer.h"
#include "src/event/ovra_event_records.h"
#include "src/event/push_body.h"
#include "src/ovra/ovra_manager.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

template <size_t N>
void mustBeTerminated(const char (&sz)[N])
{
    if (std::memchr(sz, '\0', N) == nullptr) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    const char *psz = text.c_str();

    std::unique_ptr<AlarmInfoV30> pV30(new AlarmInfoV30());
    char szReference[260];
    std::memset(szReference, 0x5A, sizeof(szReference));
    if (COvraManager::parseOVRAEventMsg(psz, pV30.get(), szReference) == 0) {
        mustBeTerminated(pV30->szAlarmSrcName);
        mustBeTerminated(pV30->szDeviceID);
        mustBeTerminated(pV30->szRelatedID);
        if (pV30->udwResNum > 1024 && pV30->pstFurtherRes == nullptr) {
            std::abort();
        }
        for (uint32_t i = 1024; i < pV30->udwResNum; ++i) {
            (void)pV30->pstFurtherRes[i - 1024].udwResID;  // every entry counted is there
        }
    }
    for (uint32_t i = 0; i < pV30->udwRelatedObjectNum; ++i) {
        (void)pV30->pstRelatedObjects[i].udwObjectID;
    }
    freeAlarmLists(*pV30);

    OvraAlarmInfo stV2 = {};
    if (COvraManager::parseOvraAlarmData(psz, &stV2) == 0) {
        mustBeTerminated(stV2.szDeviceID);
        mustBeTerminated(stV2.szRelatedID);
    }
    for (uint32_t i = 0; i < stV2.udwObjectNum; ++i) {
        (void)stV2.pstObjectList[i].udwObjectType;
    }
    freeAlarmLists(stV2);

    std::unique_ptr<OvraResChangeInfo> pResChange(new OvraResChangeInfo());
    if (COvraManager::parseOvraEventData(psz, pResChange.get()) == 0) {
        mustBeTerminated(pResChange->szReference);
    }
    PassengerFlowInfo stFlow = {};
    (void)COvraManager::parsePassengerFlowData(psz, &stFlow);
    AlarmListenHead stHead = {};
    (void)COvraManager::getAlarmListenInfo(psz, &stHead);
    (void)PushBody::acceptable(psz);
    return 0;
}
