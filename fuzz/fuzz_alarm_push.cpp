// The readers of pushed event messages over whatever a device may post:
// every reader runs on the same text, counts never claim more entries than
// were kept, texts stay terminated, and what a reader allocates is freed
// with the record. The lists of the text are cut to what a record holds as
// the receivers cut them: a body that parsed still parses, and no list is
// left longer than its bound.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

// The longest list anywhere in the tree.
size_t longestList(const cJSON *pItem)
{
    size_t udwLongest = 0;
    for (; pItem != nullptr; pItem = pItem->next) {
        if (cJSON_IsArray(pItem)) {
            udwLongest = std::max(udwLongest, static_cast<size_t>(cJSON_GetArraySize(pItem)));
        }
        udwLongest = std::max(udwLongest, longestList(pItem->child));
    }
    return udwLongest;
}

void checkTrimmed(const std::string &text)
{
    std::string trimmed = text;
    std::string reference;
    PushBody::trimLists(trimmed, &reference);
    if (trimmed.size() > text.size() || std::strlen(trimmed.c_str()) != trimmed.size()) {
        std::abort();
    }
    PushBody before(text.c_str());
    PushBody after(trimmed.c_str());
    if (before && (!after || longestList(after.get()) > PushBody::kMaxResources)) {
        std::abort();
    }
    if (before && longestList(before.get()) <= PushBody::kMaxListItems && trimmed != text) {
        std::abort();  // nothing to cut, nothing cut
    }
}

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
    checkTrimmed(std::string(psz));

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
