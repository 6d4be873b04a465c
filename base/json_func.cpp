#include "base/json_func.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/base/protocol_text.h"
#include "common/bp/log_writer.h"

namespace ns_Velkit {

namespace {

// strtoul in base 10 with a 32-bit unsigned long: out-of-range values give
// 4294967295, a leading minus negates within 32 bits.
uint32_t strtoul32(const char *pszText)
{
    const char *p = pszText;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = (*p == '-');
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        return 0;
    }
    errno = 0;
    unsigned long long ullValue = std::strtoull(p, nullptr, 10);
    if (errno == ERANGE || ullValue > UINT32_MAX) {
        return UINT32_MAX;
    }
    uint32_t udwValue = static_cast<uint32_t>(ullValue);
    return bNegative ? static_cast<uint32_t>(0u - udwValue) : udwValue;
}

}  // namespace

int64_t CJsonFunc::NumberToInt64(double dValue)
{
    if (std::isnan(dValue)) {
        return 0;
    }
    if (dValue >= 9223372036854775807.0) {
        return INT64_MAX;
    }
    if (dValue <= -9223372036854775808.0) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(dValue);
}

int32_t CJsonFunc::TypeNumber(const cJSON *pItem)
{
    if (pItem == nullptr) {
        return -1;
    }
    int iType = pItem->type & 0xFF;
    for (int32_t i = 0; i < 8; ++i) {
        if (iType & (1 << i)) {
            return i;
        }
    }
    return -1;
}

uint32_t CJsonFunc::GetUIntFromJson(const cJSON *pItem)
{
    if (pItem == nullptr) {
        return 0;
    }
    char *pszText = cJSON_Print(pItem);
    if (pszText == nullptr) {
        return 0;
    }
    uint32_t udwValue = strtoul32(pszText);
    cJSON_free(pszText);
    return udwValue;
}

std::string CJsonFunc::GetStringFromJson(const cJSON *pItem)
{
    if (pItem == nullptr) {
        return std::string();
    }
    char *pszText = cJSON_Print(pItem);
    if (pszText == nullptr) {
        return std::string();
    }
    std::string strText(pszText);
    cJSON_free(pszText);
    return strText;
}

uint32_t CJsonFunc::GetStdString(const cJSON *pObj, const char *pszKey, std::string &strOut)
{
    const cJSON *pItem = jsonMember(pObj, pszKey);
    if (pItem == nullptr) {
        return kJsonFail;
    }
    if (!cJSON_IsString(pItem)) {
        KLOG_ERR("Unknown json type : %d", TypeNumber(pItem));
        return kJsonFail;
    }
    if (pItem->valuestring == nullptr) {
        KLOG_WAR("Item->valuestring is NULL");
        return kJsonFail;
    }
    strOut = pItem->valuestring;
    return 0;
}

uint32_t CJsonFunc::GetStringByKey(const cJSON *pObj, const char *pszKey, uint32_t udwSize, char *pszBuf)
{
    std::string strValue;
    uint32_t udwRet = GetStdString(pObj, pszKey, strValue);
    if (udwRet != 0) {
        return udwRet;
    }
    // Nowhere to write even the terminator: the read itself still succeeded.
    if (pszBuf == nullptr || udwSize == 0) {
        return udwRet;
    }
    size_t len = strValue.size() < udwSize - 1 ? strValue.size() : udwSize - 1;
    std::memcpy(pszBuf, strValue.data(), len);
    pszBuf[len] = '\0';
    return udwRet;
}

uint32_t CJsonFunc::GetINT32(const cJSON *pObj, const char *pszKey, int32_t &dwOut)
{
    const cJSON *pItem = jsonMember(pObj, pszKey);
    if (pItem == nullptr) {
        return kJsonFail;
    }
    if (cJSON_IsNumber(pItem)) {
        dwOut = pItem->valueint;
        return 0;
    }
    if (cJSON_IsString(pItem)) {
        if (pItem->valuestring == nullptr) {
            KLOG_WAR("Item->valuestring is NULL");
            return kJsonFail;
        }
        dwOut = std::atoi(pItem->valuestring);
        return 0;
    }
    KLOG_ERR("Unknown json type %d", TypeNumber(pItem));
    return kJsonFail;
}

uint32_t CJsonFunc::GetINT64(const cJSON *pObj, const char *pszKey, int64_t &ddwOut)
{
    const cJSON *pItem = jsonMember(pObj, pszKey);
    if (pItem == nullptr) {
        return kJsonFail;
    }
    if (cJSON_IsNumber(pItem)) {
        ddwOut = NumberToInt64(pItem->valuedouble);
        return 0;
    }
    if (cJSON_IsString(pItem)) {
        if (pItem->valuestring == nullptr) {
            KLOG_WAR("Item->valuestring is NULL");
            return kJsonFail;
        }
        ddwOut = static_cast<int64_t>(std::atoi(pItem->valuestring));
        return 0;
    }
    KLOG_ERR("Unknown json type %d", TypeNumber(pItem));
    return kJsonFail;
}

uint32_t CJsonFunc::GetDouble(const cJSON *pObj, const char *pszKey, double &dOut)
{
    const cJSON *pItem = jsonMember(pObj, pszKey);
    if (pItem == nullptr) {
        return kJsonFail;
    }
    if (cJSON_IsNumber(pItem)) {
        dOut = pItem->valuedouble;
        return 0;
    }
    if (cJSON_IsString(pItem)) {
        if (pItem->valuestring == nullptr) {
            KLOG_WAR("Item->valuestring is NULL");
            return kJsonFail;
        }
        dOut = readDecimal(pItem->valuestring);
        return 0;
    }
    KLOG_ERR("unknown json type %d", TypeNumber(pItem));
    return kJsonFail;
}

uint32_t CJsonFunc::GetFloat(const cJSON *pObj, const char *pszKey, float &fOut)
{
    const cJSON *pItem = jsonMember(pObj, pszKey);
    if (pItem == nullptr) {
        return kJsonFail;
    }
    if (cJSON_IsNumber(pItem)) {
        fOut = static_cast<float>(pItem->valuedouble);
        return 0;
    }
    if (cJSON_IsString(pItem)) {
        if (pItem->valuestring == nullptr) {
            KLOG_WAR("Item->valuestring is NULL");
            return kJsonFail;
        }
        fOut = static_cast<float>(readDecimal(pItem->valuestring));
        return 0;
    }
    KLOG_ERR("unknown json type %d", TypeNumber(pItem));
    return kJsonFail;
}

uint32_t CJsonFunc::GetUIntByKey(const cJSON *pObj, const char *pszKey, uint32_t &udwOut)
{
    const cJSON *pItem = jsonMember(pObj, pszKey);
    if (pItem == nullptr) {
        return kJsonFail;
    }
    udwOut = GetUIntFromJson(pItem);
    return 0;
}

uint32_t CJsonFunc::GetUShortByKey(const cJSON *pObj, const char *pszKey, uint16_t &uwOut)
{
    const cJSON *pItem = jsonMember(pObj, pszKey);
    if (pItem == nullptr) {
        return kJsonFail;
    }
    uwOut = static_cast<uint16_t>(GetUIntFromJson(pItem) & 0xFFFF);
    return 0;
}

}  // namespace ns_Velkit
