// What the readers of pushed messages share: the key getters as the records
// use them (a missing key leaves the field alone), lists read up to the
// smaller of the count sent and the list's length, and Base64 data decoded
// into tracked buffers that the record owns.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/alarm_data_tree.h"
#include "src/ovra/media/push_body.h"

namespace ns_Velkit {

namespace push_read {

// Hand-built (the helpers below): pushed lists go into arrays allocated to their count, data decoded from Base64.
inline void readInt(const cJSON *pObj, const char *pszKey, int32_t &dwField)
{
    (void)CJsonFunc::GetINT32(pObj, pszKey, dwField);
}

inline void readInt(const cJSON *pObj, const char *pszKey, uint32_t &udwField)
{
    int32_t dwValue = 0;
    if (CJsonFunc::GetINT32(pObj, pszKey, dwValue) == 0) {
        udwField = static_cast<uint32_t>(dwValue);
    }
}

inline void readInt64(const cJSON *pObj, const char *pszKey, int64_t &ddwField)
{
    (void)CJsonFunc::GetINT64(pObj, pszKey, ddwField);
}

// A number; any other member reads as 0.
inline void readUInt(const cJSON *pObj, const char *pszKey, uint32_t &udwField)
{
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwField);
}

inline void readFloat(const cJSON *pObj, const char *pszKey, float &fField)
{
    (void)CJsonFunc::GetFloat(pObj, pszKey, fField);
}

template <size_t N>
void readText(const cJSON *pObj, const char *pszKey, char (&szField)[N])
{
    (void)CJsonFunc::GetStringByKey(pObj, pszKey, static_cast<uint32_t>(N), szField);
}

// At most udwWidth - 1 characters into a field of at least udwWidth bytes.
inline void readTextWidth(const cJSON *pObj, const char *pszKey, uint32_t udwWidth, char *pszField)
{
    (void)CJsonFunc::GetStringByKey(pObj, pszKey, udwWidth, pszField);
}

inline const cJSON *child(const cJSON *pObj, const char *pszKey)
{
    return pObj != nullptr ? jsonMember(pObj, pszKey) : nullptr;
}

// The entries of a list that are read: the smaller of the count sent, the
// list's length and the record's capacity (a list that is no array has
// none).
inline uint32_t keptCount(const cJSON *pList, uint32_t udwSent, uint32_t udwCapacity = UINT32_MAX)
{
    uint32_t udwLen = cJSON_IsArray(pList) ? static_cast<uint32_t>(cJSON_GetArraySize(pList)) : 0;
    uint32_t n = udwSent < udwLen ? udwSent : udwLen;
    return n < udwCapacity ? n : udwCapacity;
}

// Calls read(item, index) for the first n items.
template <typename Read>
void forItems(const cJSON *pList, uint32_t n, Read &&read)
{
    uint32_t i = 0;
    for (const cJSON *pItem = pList != nullptr ? pList->child : nullptr; pItem != nullptr && i < n;
         pItem = pItem->next, ++i) {
        read(pItem, i);
    }
}

// The first n items of the list into a new cleared array, each read by
// read(item, entry): the count of entries, 0 (and no array) for none or
// when memory runs out.
template <typename E, typename Read>
uint32_t readList(const cJSON *pList, uint32_t n, E *&pArray, Read &&read)
{
    pArray = nullptr;
    if (n == 0) {
        return 0;
    }
    pArray = newClearedArray<E>(n);
    if (pArray == nullptr) {
        return 0;
    }
    forItems(pList, n, [&](const cJSON *pItem, uint32_t i) { read(pItem, pArray[i]); });
    return n;
}

// The list under the key with the count the record keeps: the list read
// when it is there, no entries without it.
template <typename E, typename Read>
uint32_t readKeyList(const cJSON *pObj, const char *pszKey, uint32_t udwSent, E *&pArray, Read &&read)
{
    const cJSON *pList = child(pObj, pszKey);
    return readList(pList, keptCount(pList, udwSent), pArray, read);
}

// A list the record counts under the count key: nothing without the list;
// its entries allocated, then read by read(list, n, array); the empty log
// (given the count sent) when it yields none.
template <typename E, typename Read>
uint32_t readCountedList(const cJSON *pObj, const char *pszCountKey, const char *pszListKey, const char *pszEmpty,
                         E *&pArray, Read &&read)
{
    uint32_t udwSent = 0;
    readUInt(pObj, pszCountKey, udwSent);
    const cJSON *pList = child(pObj, pszListKey);
    if (pList == nullptr) {
        return 0;
    }
    uint32_t n = readList(pList, keptCount(pList, udwSent), pArray, [](const cJSON *, E &) {});
    if (n == 0) {
        KLOG_WAR(pszEmpty, udwSent);
        return 0;
    }
    read(pList, n, pArray);
    return n;
}

// The frame of a reader of one pushed message: its null checks and their
// texts, the body, then read(root, record) gives the result.
struct ParseFrame {
    const char *pszNullText;    // given the text; without pszNullRecord the text and the record
    const char *pszNullRecord;  // given the record; null: pszNullText names both
    const char *pszNoBody;      // given the text
    uint32_t udwNoBody;         // the answer to a text without a JSON body
};

// "(N bytes)", what a log shows in place of a pushed text.
std::string messageLength(const char *pszBuf);

template <typename Record, typename Read>
uint32_t parseWith(const char *pszBuf, Record *pstRecord, const ParseFrame &frame, Read &&read)
{
    if (pszBuf == nullptr || pstRecord == nullptr) {
        if (frame.pszNullRecord == nullptr) {
            KLOG_ERR(frame.pszNullText, static_cast<const void *>(pszBuf), static_cast<void *>(pstRecord));
        } else if (pszBuf == nullptr) {
            KLOG_ERR(frame.pszNullText, static_cast<const void *>(pszBuf));
        } else {
            KLOG_ERR(frame.pszNullRecord, static_cast<void *>(pstRecord));
        }
        return KORVAL_E_INVALID_PARAM;
    }
    PushBody root(pszBuf);
    if (!root) {
        // The message itself may name persons: only its length is logged.
        KLOG_ERR(frame.pszNoBody, messageLength(pszBuf).c_str());
        return frame.udwNoBody;
    }
    return read(static_cast<const cJSON *>(root.get()), *pstRecord);
}

// Base64 text of a key, at most udwMaxChars characters of it, decoded with
// the capacity (bytes never grows past what the text decodes to). false
// when the key holds no text; bytes is empty when the text does not decode.
bool decodeKey(const cJSON *pObj, const char *pszKey, uint32_t udwMaxChars, uint32_t udwCapacity,
               std::vector<uint8_t> &bytes);

// A tracked, cleared buffer of udwAlloc bytes (at least the bytes given)
// holding the bytes; null when memory runs out or the list the calling
// thread fills has no room for it (queryFillTakes).
uint8_t *trackedCopy(const std::vector<uint8_t> &bytes, size_t udwAlloc);

// The picture under a key: at most udwMaxChars Base64 characters decoded
// (decodeKey) into a tracked block of the decoded length and a zero byte,
// that length in udwLen. Null with udwLen 0 when nothing decodes, and with
// bNoMemory set when the block cannot be had. Nothing is allocated for more
// than the text that came.
uint8_t *decodedPicture(const cJSON *pObj, const char *pszKey, uint32_t udwMaxChars, uint32_t &udwLen,
                        bool &bNoMemory);

// Feature bytes decoded from the key into a field of udwCapacity bytes; text
// that does not decode leaves the field as it was.
void readFeature(const cJSON *pObj, const char *pszKey, uint32_t udwMaxChars, uint32_t udwCapacity,
                 uint8_t *pField);

}  // namespace push_read

}  // namespace ns_Velkit
