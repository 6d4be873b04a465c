// The reply envelope, on whatever a device may send, and the log masking
// that runs over a reply before it is logged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/json_func.h"
#include "base/log_mask.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    for (int variant = 0; variant < 2; ++variant) {
        cJSON *created = nullptr;
        cJSON *node = nullptr;
        cJSON *root = nullptr;
        uint32_t ret = variant == 0 ? COvraManager::parseResponse(text.c_str(), &created, &node, &root)
                                    : COvraManager::parseResponseIgnoreStatus(text.c_str(), &created, &node, &root);
        if (root != nullptr) {
            uint32_t id = 0;
            CJsonFunc::GetUIntByKey(created, "ID", id);
            CJsonFunc::GetStringFromJson(node);
            cJSON_Delete(root);
        } else if (ret == 0) {
            __builtin_trap();  // success must hand the tree out
        }
    }
    maskSecretsForLog(text);
    return 0;
}
