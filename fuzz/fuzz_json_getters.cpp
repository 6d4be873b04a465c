// Every JSON getter over every member of whatever object a device may send.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"

using namespace ns_Velkit;

// Parses the input as JSON and walks the tree, calling the getters on each member whatever its
// type, so mismatched types are covered too. Results are dropped; only a crash, hang or sanitizer
// report fails a run.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

void readAll(const cJSON *obj, int depth)
{
    // The root is depth 0, so members are read down to depth 8 and deeper nesting is skipped,
    // which bounds the recursion.
    if (obj == nullptr || depth > 8) {
        return;
    }
    for (const cJSON *item = obj->child; item != nullptr; item = item->next) {
        // Array elements carry no name, so they are looked up under an empty key.
        const char *key = item->string != nullptr ? item->string : "";
        std::string s;
        // Holds four characters and the terminator, so "abcde" cannot fit here but does in big.
        char small[5];
        char big[64];
        int32_t i32 = 0;
        int64_t i64 = 0;
        float f = 0;
        double d = 0;
        uint32_t u32 = 0;
        uint16_t u16 = 0;
        CJsonFunc::GetStdString(obj, key, s);
        CJsonFunc::GetStringByKey(obj, key, sizeof(small), small);
        CJsonFunc::GetStringByKey(obj, key, sizeof(big), big);
        CJsonFunc::GetINT32(obj, key, i32);
        CJsonFunc::GetINT64(obj, key, i64);
        CJsonFunc::GetFloat(obj, key, f);
        CJsonFunc::GetDouble(obj, key, d);
        CJsonFunc::GetUIntByKey(obj, key, u32);
        CJsonFunc::GetUShortByKey(obj, key, u16);
        CJsonFunc::GetUIntFromJson(item);
        CJsonFunc::GetStringFromJson(item);
        readAll(item, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    cJSON *root = cJSON_Parse(text.c_str());
    if (root != nullptr) {
        readAll(root, 0);
        cJSON_Delete(root);
    }
    return 0;
}
