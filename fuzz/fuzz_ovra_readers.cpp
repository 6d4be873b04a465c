// The shared Ovra readers over whatever a device may send: channel base
// records, file records with Base64 data, fonts and clocks, pushed alarm
// messages and channel paths. Every record is checked to stay terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

// Runs one input through two roads: as a reply envelope, whose info node and related entries are
// read, and as a bare JSON tree, whose root and direct children are read. Both give each node to
// readItem, which runs five record readers on it whatever its shape. The raw text then goes to the
// two readers of channel paths.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

void readItem(const cJSON *pItem)
{
    OvraChnBaseInfo chn{};
    COvraManager::parseChnBaseInfo(pItem, chn);
    // The record starts zeroed, so a missing terminator means the reader filled the name to its
    // last byte.
    if (std::memchr(chn.szName, '\0', sizeof(chn.szName)) == nullptr) {
        std::abort();
    }
    OvraFileInfo file{};
    COvraManager::parseFileInfo(pItem, &file);
    if (std::memchr(file.szName, '\0', sizeof(file.szName)) == nullptr ||
        std::memchr(file.szURL, '\0', sizeof(file.szURL)) == nullptr) {
        std::abort();
    }
    // The file's data is left to the caller, so it is freed here, node by node.
    KV_FREE(file.pData);
    OvraFontInfo font{};
    COvraManager::parseFontInfo(pItem, font);
    OvraAnalogClockScale scale{};
    COvraManager::parseAnalogClockScaleInfo(pItem, scale);
    OvraAnalogClockHand hand{};
    COvraManager::parseAnalogClockHandleInfo(pItem, hand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);

    char szRef[16];
    // Filled with 'x' so that a terminator found later was written by the parser; a zeroed buffer
    // would pass the check untouched.
    std::memset(szRef, 'x', sizeof(szRef));
    cJSON *pInfo = nullptr, *pRoot = nullptr, *pRelated = nullptr;
    if (COvraManager::parseOvraJson(text.c_str(), sizeof(szRef), szRef, &pInfo, &pRoot, &pRelated) == 0) {
        if (std::memchr(szRef, '\0', sizeof(szRef)) == nullptr) {
            std::abort();
        }
        readItem(pInfo);
        if (pRelated != nullptr) {
            for (const cJSON *pEntry = pRelated->child; pEntry != nullptr; pEntry = pEntry->next) {
                readItem(pEntry);
            }
        }
        cJSON_Delete(pRoot);
    }

    cJSON *pTree = cJSON_Parse(text.c_str());
    if (pTree != nullptr) {
        readItem(pTree);
        for (const cJSON *pEntry = pTree->child; pEntry != nullptr; pEntry = pEntry->next) {
            readItem(pEntry);
        }
        cJSON_Delete(pTree);
    }

    uint32_t udwChn = 0;
    COvraManager::parseChannelID(text.c_str(), udwChn);
    // At most 64 characters are kept; a shorter text is taken whole.
    std::string strID = text.substr(0, 64);
    COvraManager::parseIDIndex(strID);
    return 0;
}
