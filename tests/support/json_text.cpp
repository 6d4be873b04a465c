#include "support/json_text.h"

#include <cjson/cJSON.h>

namespace korval_test {

std::string compactJson(const std::string &strBody)
{
    cJSON *pRoot = cJSON_Parse(strBody.c_str());
    if (pRoot == nullptr) {
        return strBody;
    }
    char *psz = cJSON_PrintUnformatted(pRoot);
    std::string strOut = psz != nullptr ? psz : "";
    cJSON_free(psz);
    cJSON_Delete(pRoot);
    return strOut;
}

}  // namespace korval_test
