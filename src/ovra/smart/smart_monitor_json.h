// Small JSON helpers shared by the monitoring requests: reads that leave a
// field as it was when its key is missing, and a body builder that remembers
// the first node it could not make.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <cstring>

#include "KorvalSDK.h"
#include "base/json_func.h"

namespace ns_Velkit {
namespace monitor_json {

// Hand-built (the helpers below): tools of the monitoring bodies and readers the field tables cannot describe.
inline const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

inline const cJSON *objectOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsObject(p) ? p : nullptr;
}

inline uint32_t sizeOf(const cJSON *pArray)
{
    const int dwSize = pArray != nullptr ? cJSON_GetArraySize(pArray) : 0;
    return dwSize > 0 ? static_cast<uint32_t>(dwSize) : 0u;
}

// The count key as an unsigned number; 0 when missing.
inline uint32_t countOf(const cJSON *pObj, const char *pszKey)
{
    uint32_t udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwCount);
    return udwCount;
}

template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szField)[N])
{
    (void)CJsonFunc::GetStringByKey(pObj, pszKey, static_cast<uint32_t>(N), szField);
}

// Each of the first udwMax elements of the array, with its index, to
// take(item, i): the number handed (none without an array).
template <typename Take>
uint32_t takeEntries(const cJSON *pArray, uint32_t udwMax, Take &&take)
{
    uint32_t udwTaken = 0;
    for (const cJSON *pItem = pArray != nullptr ? pArray->child : nullptr; pItem != nullptr && udwTaken < udwMax;
         pItem = pItem->next) {
        take(pItem, udwTaken++);
    }
    return udwTaken;
}

// Per-item answers of a batch into the caller's result list: at most
// udwCount (the reply's count) of them and never more than the list's
// capacity on entry; Num becomes the number written.
template <typename Read>
void readBatchResults(const cJSON *pArray, uint32_t udwCount, BatchResultList &stResult, Read &&read)
{
    const uint32_t udwRoom = stResult.pstResultList != nullptr ? stResult.udwNum : 0u;
    stResult.udwNum = takeEntries(pArray, udwCount < udwRoom ? udwCount : udwRoom,
                                  [&](const cJSON *pItem, uint32_t i) { read(pItem, stResult.pstResultList[i]); });
}

// A body under construction: every add is skipped once one has failed, and
// ok() tells at the end.
class Builder {
public:
    bool ok() const { return m_bOk; }
    void fail() { m_bOk = false; }

    void number(cJSON *pObj, const char *pszKey, double dValue)
    {
        if (m_bOk && (pObj == nullptr || cJSON_AddNumberToObject(pObj, pszKey, dValue) == nullptr)) {
            m_bOk = false;
        }
    }
    template <size_t N>
    void text(cJSON *pObj, const char *pszKey, const char (&szField)[N])
    {
        if (!m_bOk) {
            return;
        }
        char szCopy[N + 1] = {};
        std::memcpy(szCopy, szField, N);
        if (pObj == nullptr || cJSON_AddStringToObject(pObj, pszKey, szCopy) == nullptr) {
            m_bOk = false;
        }
    }
    cJSON *object(cJSON *pObj, const char *pszKey)
    {
        cJSON *p = m_bOk && pObj != nullptr ? cJSON_AddObjectToObject(pObj, pszKey) : nullptr;
        m_bOk = m_bOk && p != nullptr;
        return p;
    }
    cJSON *array(cJSON *pObj, const char *pszKey)
    {
        cJSON *p = m_bOk && pObj != nullptr ? cJSON_AddArrayToObject(pObj, pszKey) : nullptr;
        m_bOk = m_bOk && p != nullptr;
        return p;
    }
    // A new object appended to the array.
    cJSON *entry(cJSON *pArray)
    {
        if (!m_bOk || pArray == nullptr) {
            m_bOk = false;
            return nullptr;
        }
        cJSON *p = cJSON_CreateObject();
        if (p == nullptr || !cJSON_AddItemToArray(pArray, p)) {
            cJSON_Delete(p);
            m_bOk = false;
            return nullptr;
        }
        return p;
    }
    // An array of the first udwNum values as signed 32-bit numbers (an ID of
    // 2^31 or more goes out negative, as the devices read IDs).
    void signedValues(cJSON *pObj, const char *pszKey, const uint32_t *pudwValues, uint32_t udwNum)
    {
        cJSON *pArray = array(pObj, pszKey);
        for (uint32_t i = 0; m_bOk && pudwValues != nullptr && i < udwNum; ++i) {
            cJSON *p = cJSON_CreateNumber(static_cast<int32_t>(pudwValues[i]));
            if (p == nullptr || !cJSON_AddItemToArray(pArray, p)) {
                cJSON_Delete(p);
                m_bOk = false;
            }
        }
    }
    // An array of the first udwNum unsigned values (empty for none).
    void values(cJSON *pObj, const char *pszKey, const uint32_t *pudwValues, uint32_t udwNum)
    {
        cJSON *pArray = array(pObj, pszKey);
        for (uint32_t i = 0; m_bOk && pudwValues != nullptr && i < udwNum; ++i) {
            cJSON *p = cJSON_CreateNumber(pudwValues[i]);
            if (p == nullptr || !cJSON_AddItemToArray(pArray, p)) {
                cJSON_Delete(p);
                m_bOk = false;
            }
        }
    }

private:
    bool m_bOk = true;
};

// The body when every add succeeded; otherwise it is deleted and null (the
// senders answer 105 for it).
inline cJSON *built(const Builder &body, cJSON *pBody)
{
    if (!body.ok() || pBody == nullptr) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

}  // namespace monitor_json
}  // namespace ns_Velkit
