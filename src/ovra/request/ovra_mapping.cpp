#include "src/ovra/request/ovra_mapping.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/json_func.h"
#include "common/base/protocol_text.h"
#include "common/bp/log_writer.h"

namespace ns_Velkit {

namespace {

template <typename T>
T loadAt(const void *pRec, uint32_t udwOffset)
{
    T value;
    std::memcpy(&value, static_cast<const char *>(pRec) + udwOffset, sizeof(T));
    return value;
}

template <typename T>
void storeAt(void *pRec, uint32_t udwOffset, const T &value)
{
    std::memcpy(static_cast<char *>(pRec) + udwOffset, &value, sizeof(T));
}

void *fieldAt(void *pRec, uint32_t udwOffset)
{
    return static_cast<char *>(pRec) + udwOffset;
}

const void *fieldAt(const void *pRec, uint32_t udwOffset)
{
    return static_cast<const char *>(pRec) + udwOffset;
}

// A boolean of either width the records use (a C++ bool or a 32-bit word).
void storeBool(void *pRec, uint32_t udwOffset, uint32_t udwSize, bool bValue)
{
    if (udwSize == 1) {
        storeAt<uint8_t>(pRec, udwOffset, bValue ? 1 : 0);
    } else {
        storeAt<uint32_t>(pRec, udwOffset, bValue ? 1u : 0u);
    }
}

bool loadBool(const void *pRec, uint32_t udwOffset, uint32_t udwSize)
{
    return udwSize == 1 ? loadAt<uint8_t>(pRec, udwOffset) != 0 : loadAt<uint32_t>(pRec, udwOffset) != 0;
}

uint32_t readBoolItem(const cJSON *pItem, bool &bOut)
{
    if (cJSON_IsBool(pItem)) {
        bOut = cJSON_IsTrue(pItem);
        return 0;
    }
    if (cJSON_IsNumber(pItem)) {
        bOut = pItem->valuedouble != 0.0;
        return 0;
    }
    KLOG_ERR("Unknown json type %d", CJsonFunc::TypeNumber(pItem));
    return kErrUnspecified;
}

// The number a float field stands for, as the shortest decimal that reads
// back as the same float, so 0.1f goes out as 0.1 and not 0.100000001490116.
double floatForJson(float fValue)
{
    if (!std::isfinite(fValue)) {
        return static_cast<double>(fValue);
    }
    return readDecimal(decimalText(fValue).c_str());
}

// A text field up to its terminator, never past its width.
std::string textOf(const void *pRec, uint32_t udwOffset, uint32_t udwWidth)
{
    const char *psz = static_cast<const char *>(fieldAt(pRec, udwOffset));
    size_t len = 0;
    while (len < udwWidth && psz[len] != '\0') {
        ++len;
    }
    return std::string(psz, len);
}

void copyText(char *pszDst, uint32_t udwWidth, const char *pszSrc)
{
    if (udwWidth == 0) {
        return;
    }
    size_t len = std::strlen(pszSrc);
    if (len > udwWidth - 1) {
        len = udwWidth - 1;
    }
    std::memcpy(pszDst, pszSrc, len);
    pszDst[len] = '\0';
}

uint32_t missing(const OvraField &f)
{
    if (f.pszMissingLog != nullptr) {
        KLOG_ERR("%s", f.pszMissingLog);
    }
    return f.udwCode;
}

// One single value of an array, read from the item itself by the rules the
// key getters follow.
void readValueItem(const cJSON *pItem, OvraType enElem, void *pField, uint32_t udwSize)
{
    switch (enElem) {
    case OvraType::U32: {
        uint32_t udw = CJsonFunc::GetUIntFromJson(pItem);
        std::memcpy(pField, &udw, sizeof(udw));
        break;
    }
    case OvraType::U16: {
        uint16_t uw = static_cast<uint16_t>(CJsonFunc::GetUIntFromJson(pItem) & 0xFFFF);
        std::memcpy(pField, &uw, sizeof(uw));
        break;
    }
    case OvraType::I32:
    case OvraType::I64: {
        int64_t ddw = 0;
        if (cJSON_IsNumber(pItem)) {
            ddw = enElem == OvraType::I32 ? static_cast<int64_t>(pItem->valueint)
                                          : CJsonFunc::NumberToInt64(pItem->valuedouble);
        } else if (cJSON_IsString(pItem) && pItem->valuestring != nullptr) {
            ddw = std::atoi(pItem->valuestring);
        } else {
            KLOG_ERR("Unknown json type %d", CJsonFunc::TypeNumber(pItem));
            return;
        }
        if (enElem == OvraType::I32) {
            int32_t dw = static_cast<int32_t>(ddw);
            std::memcpy(pField, &dw, sizeof(dw));
        } else {
            std::memcpy(pField, &ddw, sizeof(ddw));
        }
        break;
    }
    case OvraType::Float:
    case OvraType::Double: {
        double d = 0.0;
        if (cJSON_IsNumber(pItem)) {
            d = pItem->valuedouble;
        } else if (cJSON_IsString(pItem) && pItem->valuestring != nullptr) {
            d = readDecimal(pItem->valuestring);
        } else {
            KLOG_ERR("unknown json type %d", CJsonFunc::TypeNumber(pItem));
            return;
        }
        if (enElem == OvraType::Float) {
            float f = static_cast<float>(d);
            std::memcpy(pField, &f, sizeof(f));
        } else {
            std::memcpy(pField, &d, sizeof(d));
        }
        break;
    }
    case OvraType::Text:
        if (cJSON_IsString(pItem) && pItem->valuestring != nullptr) {
            copyText(static_cast<char *>(pField), udwSize, pItem->valuestring);
        } else {
            KLOG_ERR("Unknown json type : %d", CJsonFunc::TypeNumber(pItem));
        }
        break;
    case OvraType::Bool: {
        bool b = false;
        if (readBoolItem(pItem, b) == 0) {
            if (udwSize == 1) {
                uint8_t uc = b ? 1 : 0;
                std::memcpy(pField, &uc, 1);
            } else {
                uint32_t udw = b ? 1u : 0u;
                std::memcpy(pField, &udw, sizeof(udw));
            }
        }
        break;
    }
    default:
        break;
    }
}

cJSON *valueItem(OvraType enElem, const void *pField, uint32_t udwSize)
{
    switch (enElem) {
    case OvraType::U32: {
        uint32_t udw;
        std::memcpy(&udw, pField, sizeof(udw));
        return cJSON_CreateNumber(static_cast<double>(udw));
    }
    case OvraType::U16: {
        uint16_t uw;
        std::memcpy(&uw, pField, sizeof(uw));
        return cJSON_CreateNumber(static_cast<double>(uw));
    }
    case OvraType::I32: {
        int32_t dw;
        std::memcpy(&dw, pField, sizeof(dw));
        return cJSON_CreateNumber(static_cast<double>(dw));
    }
    case OvraType::I64: {
        int64_t ddw;
        std::memcpy(&ddw, pField, sizeof(ddw));
        return cJSON_CreateNumber(static_cast<double>(ddw));
    }
    case OvraType::Float: {
        float f;
        std::memcpy(&f, pField, sizeof(f));
        return cJSON_CreateNumber(floatForJson(f));
    }
    case OvraType::Double: {
        double d;
        std::memcpy(&d, pField, sizeof(d));
        return cJSON_CreateNumber(d);
    }
    case OvraType::Text:
        return cJSON_CreateString(textOf(pField, 0, udwSize).c_str());
    case OvraType::Bool: {
        bool b = udwSize == 1 ? *static_cast<const uint8_t *>(pField) != 0
                              : loadAt<uint32_t>(pField, 0) != 0;
        return cJSON_CreateBool(b);
    }
    default:
        return nullptr;
    }
}

// The entries of an array line: where they are and how many fit.
struct ArrayPlace {
    char *pEntries = nullptr;
    uint32_t udwCapacity = 0;
};

ArrayPlace placeOf(const OvraField &f, const void *pRec)
{
    ArrayPlace place;
    if ((f.udwFlags & kOvraPointer) != 0) {
        void *p = nullptr;
        std::memcpy(&p, fieldAt(pRec, f.udwOffset), sizeof(p));
        place.pEntries = static_cast<char *>(p);
        place.udwCapacity = p != nullptr ? loadAt<uint32_t>(pRec, f.udwCapOffset) : 0;
    } else {
        place.pEntries = const_cast<char *>(static_cast<const char *>(fieldAt(pRec, f.udwOffset)));
        place.udwCapacity = f.udwCapacity;
    }
    return place;
}

uint32_t readArray(const cJSON *pObj, const OvraField &f, void *pRec)
{
    bool bHasCountField = f.udwCountOffset != kOvraNoField;
    uint32_t udwKeyCount = 0;
    bool bHasKey = false;
    if (f.pszCountKey != nullptr && CJsonFunc::GetUIntByKey(pObj, f.pszCountKey, udwKeyCount) == 0) {
        bHasKey = true;
    }
    const cJSON *pList = jsonMember(pObj, f.pszKey);
    ArrayPlace place = placeOf(f, pRec);

    if (f.enCount == OvraCount::NeedOrFail) {
        // The caller's capacity must hold what the device has; otherwise it
        // learns the count it needs and nothing else is written.
        uint32_t udwNeed = bHasKey ? udwKeyCount : (cJSON_IsArray(pList) ? cJSON_GetArraySize(pList) : 0);
        if (pList != nullptr && (place.pEntries == nullptr || udwNeed > place.udwCapacity)) {
            if (bHasCountField) {
                storeAt<uint32_t>(pRec, f.udwCountOffset, udwNeed);
            }
            return KORVAL_E_NEED_MORE_MEMORY;
        }
    }
    if (!cJSON_IsArray(pList)) {
        // The count field may still hold the device's count key here, but it
        // is brought within the capacity so that it never claims more.
        if (bHasKey && bHasCountField) {
            storeAt<uint32_t>(pRec, f.udwCountOffset, udwKeyCount < place.udwCapacity ? udwKeyCount : place.udwCapacity);
        }
        bool bRequired = (f.udwFlags & kOvraRequired) != 0;
        if ((f.udwFlags & kOvraRequiredIfCounted) != 0 && (!bHasKey || udwKeyCount == 0)) {
            bRequired = false;
        }
        return bRequired ? missing(f) : 0;
    }

    int iSize = cJSON_GetArraySize(pList);
    uint32_t udwCount = iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
    if (udwCount > place.udwCapacity) {
        udwCount = place.udwCapacity;
    }
    if (f.enCount == OvraCount::ClampToKey && bHasKey && udwKeyCount < udwCount) {
        udwCount = udwKeyCount;
    }
    if (bHasCountField) {
        storeAt<uint32_t>(pRec, f.udwCountOffset, udwCount);
    }
    const cJSON *pItem = pList->child;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        char *pEntry = place.pEntries + static_cast<size_t>(i) * f.udwElemSize;
        if (f.pSub != nullptr) {
            if (!cJSON_IsObject(pItem)) {
                continue;  // an item that is no object fills nothing
            }
            uint32_t udwRet = ovraReadFields(pItem, f.pSub, f.udwSubCount, pEntry);
            if (udwRet != 0) {
                return udwRet;
            }
        } else {
            readValueItem(pItem, f.enElem, pEntry, f.udwElemSize);
        }
    }
    return 0;
}

uint32_t writeArray(cJSON *pObj, const OvraField &f, const void *pRec, uint32_t udwOmit)
{
    ArrayPlace place = placeOf(f, pRec);
    uint32_t udwCount = f.udwCountOffset != kOvraNoField ? loadAt<uint32_t>(pRec, f.udwCountOffset) : place.udwCapacity;
    if ((f.udwFlags & kOvraFullCapacity) != 0) {
        udwCount = place.udwCapacity;
    }
    const bool bApart = (f.udwFlags & kOvraCountApart) != 0;
    if (bApart && udwCount > place.udwCapacity) {
        udwCount = place.udwCapacity;
    }
    if (udwCount > 0 && place.pEntries == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    if (udwCount > place.udwCapacity) {
        KLOG_ERR("Invalid param, count : %u, capacity : %u, key : %s", udwCount, place.udwCapacity, f.pszKey);
        return KORVAL_E_INVALID_PARAM;
    }
    if (f.pszCountKey != nullptr && !bApart &&
        cJSON_AddNumberToObject(pObj, f.pszCountKey, static_cast<double>(udwCount)) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON *pList = cJSON_AddArrayToObject(pObj, f.pszKey);
    if (pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        const char *pEntry = place.pEntries + static_cast<size_t>(i) * f.udwElemSize;
        cJSON *pItem = nullptr;
        if (f.pSub != nullptr) {
            pItem = cJSON_CreateObject();
            if (pItem == nullptr) {
                return KORVAL_E_NO_MEMORY;
            }
            cJSON_AddItemToArray(pList, pItem);
            uint32_t udwRet = ovraWriteFields(pItem, f.pSub, f.udwSubCount, pEntry, udwOmit);
            if (udwRet != 0) {
                return udwRet;
            }
        } else {
            pItem = valueItem(f.enElem, pEntry, f.udwElemSize);
            if (pItem == nullptr) {
                return KORVAL_E_NO_MEMORY;
            }
            cJSON_AddItemToArray(pList, pItem);
        }
    }
    return 0;
}

bool isZero(const OvraField &f, const void *pRec)
{
    switch (f.enType) {
    case OvraType::U32:
    case OvraType::I32:
        return loadAt<uint32_t>(pRec, f.udwOffset) == 0;
    case OvraType::I64:
        return loadAt<int64_t>(pRec, f.udwOffset) == 0;
    case OvraType::U16:
        return loadAt<uint16_t>(pRec, f.udwOffset) == 0;
    case OvraType::Float:
        return loadAt<float>(pRec, f.udwOffset) == 0.0f;
    case OvraType::Double:
        return loadAt<double>(pRec, f.udwOffset) == 0.0;
    case OvraType::Text:
        return f.udwSize == 0 || *static_cast<const char *>(fieldAt(pRec, f.udwOffset)) == '\0';
    case OvraType::String:
        return static_cast<const std::string *>(fieldAt(pRec, f.udwOffset))->empty();
    case OvraType::Bool:
        return !loadBool(pRec, f.udwOffset, f.udwSize);
    case OvraType::Array:
        return f.udwCountOffset != kOvraNoField && loadAt<uint32_t>(pRec, f.udwCountOffset) == 0;
    default:
        return false;
    }
}

}  // namespace

uint32_t ovraReadFields(const cJSON *pObj, const OvraField *pFields, uint32_t udwCount, void *pRec)
{
    for (uint32_t i = 0; i < udwCount; ++i) {
        const OvraField &f = pFields[i];
        if ((f.udwFlags & kOvraWriteOnly) != 0 || f.enType == OvraType::ConstNumber ||
            f.enType == OvraType::ConstText) {
            continue;
        }
        uint32_t udwRet = 0;
        switch (f.enType) {
        case OvraType::U32: {
            uint32_t udw = 0;
            udwRet = CJsonFunc::GetUIntByKey(pObj, f.pszKey, udw);
            if (udwRet == 0) {
                storeAt(pRec, f.udwOffset, udw);
            }
            break;
        }
        case OvraType::I32: {
            int32_t dw = 0;
            udwRet = CJsonFunc::GetINT32(pObj, f.pszKey, dw);
            if (udwRet == 0) {
                storeAt(pRec, f.udwOffset, dw);
            }
            break;
        }
        case OvraType::I64: {
            int64_t ddw = 0;
            udwRet = CJsonFunc::GetINT64(pObj, f.pszKey, ddw);
            if (udwRet == 0) {
                storeAt(pRec, f.udwOffset, ddw);
            }
            break;
        }
        case OvraType::U16: {
            uint16_t uw = 0;
            udwRet = CJsonFunc::GetUShortByKey(pObj, f.pszKey, uw);
            if (udwRet == 0) {
                storeAt(pRec, f.udwOffset, uw);
            }
            break;
        }
        case OvraType::Float: {
            float fl = 0.0f;
            udwRet = CJsonFunc::GetFloat(pObj, f.pszKey, fl);
            if (udwRet == 0) {
                storeAt(pRec, f.udwOffset, fl);
            }
            break;
        }
        case OvraType::Double: {
            double d = 0.0;
            udwRet = CJsonFunc::GetDouble(pObj, f.pszKey, d);
            if (udwRet == 0) {
                storeAt(pRec, f.udwOffset, d);
            }
            break;
        }
        case OvraType::Text:
            udwRet = CJsonFunc::GetStringByKey(pObj, f.pszKey, f.udwSize,
                                               static_cast<char *>(fieldAt(pRec, f.udwOffset)));
            break;
        case OvraType::String:
            udwRet = CJsonFunc::GetStdString(pObj, f.pszKey, *static_cast<std::string *>(fieldAt(pRec, f.udwOffset)));
            break;
        case OvraType::Bool: {
            const cJSON *pItem = jsonMember(pObj, f.pszKey);
            bool b = false;
            udwRet = pItem == nullptr ? kErrUnspecified : readBoolItem(pItem, b);
            if (udwRet == 0) {
                storeBool(pRec, f.udwOffset, f.udwSize, b);
            }
            break;
        }
        case OvraType::Object: {
            const cJSON *pSub = f.pszKey != nullptr ? jsonMember(pObj, f.pszKey) : pObj;
            if (!cJSON_IsObject(pSub)) {
                udwRet = kErrUnspecified;
                break;
            }
            uint32_t udwSubRet = ovraReadFields(pSub, f.pSub, f.udwSubCount, fieldAt(pRec, f.udwOffset));
            if (udwSubRet != 0) {
                return udwSubRet;
            }
            break;
        }
        case OvraType::Array: {
            uint32_t udwArrRet = readArray(pObj, f, pRec);
            if (udwArrRet != 0) {
                return udwArrRet;
            }
            break;
        }
        case OvraType::Custom:
            udwRet = f.pCustom != nullptr && f.pCustom->read != nullptr
                         ? f.pCustom->read(pObj, f.pszKey, fieldAt(pRec, f.udwOffset), f.udwSize)
                         : 0;
            break;
        default:
            break;
        }
        if (udwRet != 0 && (f.udwFlags & kOvraRequired) != 0) {
            return missing(f);
        }
    }
    return 0;
}

uint32_t ovraWriteFields(cJSON *pObj, const OvraField *pFields, uint32_t udwCount, const void *pRec,
                         uint32_t udwOmit)
{
    if (pObj == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        const OvraField &f = pFields[i];
        if ((f.udwFlags & kOvraReadOnly) != 0 || (f.udwOmitMask & udwOmit) != 0) {
            continue;
        }
        if ((f.udwFlags & kOvraNonZero) != 0 && isZero(f, pRec)) {
            continue;
        }
        const cJSON *pAdded = nullptr;
        switch (f.enType) {
        case OvraType::U32:
        case OvraType::I32:
        case OvraType::I64:
        case OvraType::U16:
        case OvraType::Float:
        case OvraType::Double:
        case OvraType::Text:
        case OvraType::Bool: {
            cJSON *pItem = valueItem(f.enType, fieldAt(pRec, f.udwOffset), f.udwSize);
            if (pItem != nullptr) {
                cJSON_AddItemToObject(pObj, f.pszKey, pItem);
            }
            pAdded = pItem;
            break;
        }
        case OvraType::String:
            pAdded = cJSON_AddStringToObject(pObj, f.pszKey,
                                             static_cast<const std::string *>(fieldAt(pRec, f.udwOffset))->c_str());
            break;
        case OvraType::ConstNumber:
            pAdded = cJSON_AddNumberToObject(pObj, f.pszKey, static_cast<double>(f.ddwConst));
            break;
        case OvraType::ConstText:
            pAdded = cJSON_AddStringToObject(pObj, f.pszKey, f.pszConst != nullptr ? f.pszConst : "");
            break;
        case OvraType::Object: {
            cJSON *pSub = f.pszKey != nullptr ? cJSON_AddObjectToObject(pObj, f.pszKey) : pObj;
            if (pSub == nullptr) {
                return KORVAL_E_NO_MEMORY;
            }
            uint32_t udwRet = ovraWriteFields(pSub, f.pSub, f.udwSubCount, fieldAt(pRec, f.udwOffset), udwOmit);
            if (udwRet != 0) {
                return udwRet;
            }
            pAdded = pSub;
            break;
        }
        case OvraType::Array: {
            uint32_t udwRet = writeArray(pObj, f, pRec, udwOmit);
            if (udwRet != 0) {
                return udwRet;
            }
            pAdded = pObj;
            break;
        }
        case OvraType::Custom: {
            if (f.pCustom == nullptr || f.pCustom->write == nullptr) {
                pAdded = pObj;
                break;
            }
            uint32_t udwRet = f.pCustom->write(pObj, f.pszKey, fieldAt(pRec, f.udwOffset), f.udwSize);
            if (udwRet != 0) {
                return udwRet;
            }
            pAdded = pObj;
            break;
        }
        }
        if (pAdded == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
    }
    return 0;
}

bool ovraPrintJson(const cJSON *pRoot, bool bFormatted, std::string &strBody)
{
    if (pRoot == nullptr) {
        return false;
    }
    char *pszText = bFormatted ? cJSON_Print(pRoot) : cJSON_PrintUnformatted(pRoot);
    if (pszText == nullptr) {
        return false;
    }
    strBody.assign(pszText);
    cJSON_free(pszText);
    return true;
}

uint32_t ovraBuildBodyFields(const OvraField *pFields, uint32_t udwCount, const void *pRec, uint32_t udwOmit,
                             bool bFormatted, std::string &strBody)
{
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = ovraWriteFields(pRoot, pFields, udwCount, pRec, udwOmit);
    if (udwRet == 0 && !ovraPrintJson(pRoot, bFormatted, strBody)) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    cJSON_Delete(pRoot);
    return udwRet;
}

}  // namespace ns_Velkit
