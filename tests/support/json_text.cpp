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

std::string formPart(const std::string &strBody)
{
    const size_t at = strBody.find("name=\"");
    const size_t head = strBody.find("\r\n\r\n", at);
    if (at == std::string::npos || head == std::string::npos) {
        return "?";
    }
    std::string strName = strBody.substr(at + 6, strBody.find('"', at + 6) - at - 6);
    const size_t file = strBody.find("filename=\"", at);
    std::string strFile = file < head ? strBody.substr(file + 10, strBody.find('"', file + 10) - file - 10) : "";
    const size_t end = strBody.find("\r\n--", head + 4);
    return strName + "=" + strFile + ":" + strBody.substr(head + 4, end - head - 4);
}

std::string describeBody(const std::string &strContentType, const std::string &strBody)
{
    if (strContentType.rfind("multipart/form-data", 0) == 0) {
        return " form:" + formPart(strBody);
    }
    return strBody.empty() ? std::string() : " " + compactJson(strBody);
}

}  // namespace korval_test
