// Media area: the on-screen display of a channel (capabilities, text style,
// the areas and their contents in the short- and long-text records, and the
// scrolling text of one OSD).
#include <cstddef>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;
constexpr uint32_t kAreaMax = 32;
constexpr uint32_t kItemMax = 8;
// The long-text reader keeps at most this much of a text, terminator included.
constexpr uint32_t kExTextWidth = 516;

uint32_t listSize(const cJSON *pList)
{
    const int iSize = cJSON_GetArraySize(pList);
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

uint32_t smaller(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// A required list of numbers: missing gives -1, an item that cannot be taken
// 204; udwNum becomes the number filled.
uint32_t readNumberList(const cJSON *pData, const char *pszKey, uint32_t *pudwValues, uint32_t udwCapacity,
                        uint32_t &udwNum, const char *pszMissing, const char *pszBadItem)
{
    const cJSON *pList = jsonMember(pData, pszKey);
    if (pList == nullptr) {
        KLOG_ERR("%s", pszMissing);
        if (udwNum > udwCapacity) {
            udwNum = udwCapacity;
        }
        return kErrUnspecified;
    }
    udwNum = smaller(listSize(pList), udwCapacity);
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwNum; ++i) {
        const cJSON *pItem = listItems.next();
        if (pItem == nullptr) {
            KLOG_ERR("%s", pszBadItem);
            return KORVAL_E_JSON_NODE;
        }
        pudwValues[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
    return 0;
}

// An optional list of numbers: absent items are skipped.
void readOptionalNumbers(const cJSON *pData, const char *pszKey, uint32_t *pudwValues, uint32_t udwCapacity,
                         uint32_t &udwNum)
{
    const cJSON *pList = jsonMember(pData, pszKey);
    if (pList == nullptr) {
        if (udwNum > udwCapacity) {
            udwNum = udwCapacity;
        }
        return;
    }
    udwNum = smaller(listSize(pList), udwCapacity);
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwNum; ++i) {
        const cJSON *pItem = listItems.next();
        if (pItem != nullptr) {
            pudwValues[i] = CJsonFunc::GetUIntFromJson(pItem);
        }
    }
}

constexpr OvraField kOSDCapTypeNum[] = {
    OVRA_U32(OSDCapInfo, udwIsSupportCfg, "IsSupportCfg"),
    OVRA_U32(OSDCapInfo, udwSupportedOSDContentTypeNum, "SupportedOSDContentTypeNum"),
};
constexpr OvraField kOSDCapSupport[] = {
    OVRA_U32(OSDCapInfo, udwIsSupportFontSizeCfg, "IsSupportFontSizeCfg"),
    OVRA_U32(OSDCapInfo, udwIsSupportFontColorCfg, "IsSupportFontColorCfg"),
    OVRA_U32(OSDCapInfo, udwIsSupportLineWidthCfg, "IsSupportLineWidthCfg"),
    OVRA_U32(OSDCapInfo, udwMaxAreaNum, "MaxAreaNum"),
    OVRA_U32(OSDCapInfo, udwMaxOSDNum, "MaxOSDNum"),
    OVRA_U32(OSDCapInfo, udwMaxPerAreaOSDNum, "MaxPerAreaOSDNum"),
    OVRA_U32(OSDCapInfo, udwSupportedTimeFormatNum, "SupportedTimeFormatNum"),
};
constexpr OvraField kOSDCapDateNum[] = {
    OVRA_U32(OSDCapInfo, udwSupportedDateFormatNum, "SupportedDateFormatNum"),
};
constexpr OvraField kOSDCapFontSizeNum[] = {
    OVRA_U32(OSDCapInfo, udwSupportedFontSizeNum, "SupportedFontSizeNum"),
};
constexpr OvraField kOSDCapFontStyleNum[] = {
    OVRA_U32(OSDCapInfo, udwSupportedFontStyleNum, "SupportedFontStyleNum"),
};

// The three format lists the capability reply must carry, each after the
// keys read before it.
struct RequiredList {
    const OvraField *pBefore;
    uint32_t udwBefore;
    const char *pszKey;
    size_t udwValues;  // offsets in the record
    size_t udwCount;
    uint32_t udwCapacity;
    const char *pszMissing;
    const char *pszBadItem;
};
#define KV_OSD_LIST(before, key, values, count, missing, bad)                                                    \
    RequiredList                                                                                                \
    {                                                                                                           \
        before, static_cast<uint32_t>(sizeof(before) / sizeof(before[0])), key, offsetof(OSDCapInfo, values),     \
            offsetof(OSDCapInfo, count),                                                                        \
            static_cast<uint32_t>(sizeof(OSDCapInfo::values) / sizeof(OSDCapInfo::values[0])), missing, bad     \
    }
const RequiredList kOSDCapLists[] = {
    KV_OSD_LIST(kOSDCapTypeNum, "SupportedOSDContentTypeList", audwSupportedOSDContentTypeList,
                udwSupportedOSDContentTypeNum, "Supported OSD Content Type List is NULL,",
                "Parse Supported OSD Content Type List fail"),
    KV_OSD_LIST(kOSDCapSupport, "SupportedTimeFormatList", audwSupportedTimeFormatList, udwSupportedTimeFormatNum,
                "Supported Time Format List is NULL", "Parse Supported Time Format List fail"),
    KV_OSD_LIST(kOSDCapDateNum, "SupportedDateFormatList", audwSupportedDateFormatList, udwSupportedDateFormatNum,
                "Supported Date Format List is NULL", "Parse Supported Date Format List fail"),
};
#undef KV_OSD_LIST

// The whole alignment list goes out, as signed numbers; it is read on its
// own (slots beyond the reply's list stay as they were).
constexpr OvraField kStyleBody[] = {
    OVRA_U32(OSDContentStyle, udwFontStyle, "FontStyle"),
    OVRA_U32(OSDContentStyle, udwFontSize, "FontSize"),
    OVRA_U32(OSDContentStyle, udwColor, "Color"),
    OVRA_U32(OSDContentStyle, udwDateFormat, "DateFormat"),
    OVRA_U32(OSDContentStyle, udwTimeFormat, "TimeFormat"),
    OVRA_VALUES(OSDContentStyle, udwFontStyle, audwFontAlignList, nullptr, "FontAlignList", OvraType::I32)
        .fullCapacity()
        .writeOnly(),
    OVRA_U32(OSDContentStyle, udwMargin, "Margin"),
};

constexpr OvraField kMarquee[] = {OVRA_TEXT(MarqueeContentInfo, szValue, "Value")};

// The two content records differ in their text width and entry stride; the
// walk is the same.
template <typename Record>
struct OSDForm;
template <>
struct OSDForm<OSDContentInfo> {
    static constexpr uint32_t kTextWidth = sizeof(OSDContentItem::szValue);
};
template <>
struct OSDForm<OSDContentInfoEx> {
    static constexpr uint32_t kTextWidth = kExTextWidth;
};

// Hand-built (with buildOSDContent): one reader and writer serve both record forms, whose texts differ in width.
template <typename Record>
uint32_t readOSDContent(const cJSON *pData, Record &stRec)
{
    CJsonFunc::GetUIntByKey(pData, "Num", stRec.udwNum);
    const cJSON *pAreas = jsonMember(pData, "ContentList");
    if (pAreas == nullptr) {
        if (stRec.udwNum > kAreaMax) {
            stRec.udwNum = kAreaMax;
        }
        KLOG_ERR("Content List is NULL");
        return kErrUnspecified;
    }
    stRec.udwNum = smaller(listSize(pAreas), kAreaMax);
    CJsonCursor areasItems(pAreas);
    for (uint32_t i = 0; i < stRec.udwNum; ++i) {
        const cJSON *pArea = areasItems.next();
        if (pArea == nullptr) {
            continue;
        }
        auto &stArea = stRec.astContentList[i];
        CJsonFunc::GetUIntByKey(pArea, "ID", stArea.udwID);
        CJsonFunc::GetINT32(pArea, "Enabled", stArea.dwEnabled);
        CJsonFunc::GetUIntByKey(pArea, "Num", stArea.udwNum);
        const cJSON *pItems = jsonMember(pArea, "ContentInfo");
        if (pItems == nullptr) {
            if (stArea.udwNum > kItemMax) {
                stArea.udwNum = kItemMax;
            }
            KLOG_ERR("Content Info is NULL");
            return kErrUnspecified;
        }
        const uint32_t udwItems = smaller(listSize(pItems), kItemMax);
        CJsonCursor entries(pItems);
        for (uint32_t j = 0; j < udwItems; ++j) {
            const cJSON *pItem = entries.next();
            if (pItem == nullptr) {
                continue;
            }
            CJsonFunc::GetUIntByKey(pItem, "ContentType", stArea.astContentInfo[j].udwContentType);
            CJsonFunc::GetStringByKey(pItem, "Value", OSDForm<Record>::kTextWidth, stArea.astContentInfo[j].szValue);
        }
        // The area's count never claims more items than were read.
        if (stArea.udwNum > udwItems) {
            stArea.udwNum = udwItems;
        }
        const cJSON *pAreaNode = jsonMember(pArea, "Area");
        const cJSON *pTopLeft = pAreaNode != nullptr ? jsonMember(pAreaNode, "TopLeft") : nullptr;
        if (pTopLeft != nullptr) {
            CJsonFunc::GetUIntByKey(pTopLeft, "X", stArea.udwTopLeftX);
            CJsonFunc::GetUIntByKey(pTopLeft, "Y", stArea.udwTopLeftY);
        }
    }
    return 0;
}

// A text field up to its terminator, never past its width.
std::string fieldText(const char *psz, size_t udwWidth)
{
    size_t len = 0;
    while (len < udwWidth && psz[len] != '\0') {
        ++len;
    }
    return std::string(psz, len);
}

template <typename Record>
cJSON *buildOSDContent(const Record &stRec, uint32_t &udwRet)
{
    udwRet = KORVAL_E_NO_MEMORY;
    if (stRec.udwNum > kAreaMax) {
        KLOG_ERR("Invalid param, area count : %u, capacity : %u", stRec.udwNum, kAreaMax);
        udwRet = KORVAL_E_INVALID_PARAM;
        return nullptr;
    }
    for (uint32_t i = 0; i < stRec.udwNum; ++i) {
        if (stRec.astContentList[i].udwNum > kItemMax) {
            KLOG_ERR("Invalid param, area %u item count : %u, capacity : %u", i, stRec.astContentList[i].udwNum,
                     kItemMax);
            udwRet = KORVAL_E_INVALID_PARAM;
            return nullptr;
        }
    }
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot == nullptr || cJSON_AddNumberToObject(pRoot, "Num", stRec.udwNum) == nullptr) {
        cJSON_Delete(pRoot);
        return nullptr;
    }
    cJSON *pAreas = cJSON_AddArrayToObject(pRoot, "ContentList");
    if (pAreas == nullptr) {
        cJSON_Delete(pRoot);
        return nullptr;
    }
    for (uint32_t i = 0; i < stRec.udwNum; ++i) {
        const auto &stArea = stRec.astContentList[i];
        cJSON *pArea = cJSON_CreateObject();
        if (pArea == nullptr) {
            cJSON_Delete(pRoot);
            return nullptr;
        }
        cJSON_AddItemToArray(pAreas, pArea);
        cJSON *pItems = nullptr;
        bool bOk = cJSON_AddNumberToObject(pArea, "ID", stArea.udwID) != nullptr &&
                   cJSON_AddNumberToObject(pArea, "Enabled", stArea.dwEnabled) != nullptr &&
                   cJSON_AddNumberToObject(pArea, "Num", stArea.udwNum) != nullptr &&
                   (pItems = cJSON_AddArrayToObject(pArea, "ContentInfo")) != nullptr;
        for (uint32_t j = 0; bOk && j < stArea.udwNum; ++j) {
            const auto &stItem = stArea.astContentInfo[j];
            cJSON *pItem = cJSON_CreateObject();
            bOk = pItem != nullptr;
            if (bOk) {
                cJSON_AddItemToArray(pItems, pItem);
                bOk = cJSON_AddNumberToObject(pItem, "ContentType", stItem.udwContentType) != nullptr &&
                      cJSON_AddStringToObject(pItem, "Value",
                                              fieldText(stItem.szValue, sizeof(stItem.szValue)).c_str()) != nullptr;
            }
        }
        cJSON *pAreaNode = bOk ? cJSON_AddObjectToObject(pArea, "Area") : nullptr;
        cJSON *pTopLeft = pAreaNode != nullptr ? cJSON_AddObjectToObject(pAreaNode, "TopLeft") : nullptr;
        bOk = pTopLeft != nullptr && cJSON_AddNumberToObject(pTopLeft, "X", stArea.udwTopLeftX) != nullptr &&
              cJSON_AddNumberToObject(pTopLeft, "Y", stArea.udwTopLeftY) != nullptr;
        if (!bOk) {
            cJSON_Delete(pRoot);
            return nullptr;
        }
    }
    udwRet = 0;
    return pRoot;
}

}  // namespace

uint32_t CMediaOVRA::getOSDCap(int32_t dwChn, OSDCapInfo *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/OSDs/Capabilities", dwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = oReply.data();
    OSDCapInfo &st = *pstCap;
    char *pRec = reinterpret_cast<char *>(&st);
    for (const RequiredList &l : kOSDCapLists) {
        ovraReadFields(pData, l.pBefore, l.udwBefore, &st);
        udwRet = readNumberList(pData, l.pszKey, reinterpret_cast<uint32_t *>(pRec + l.udwValues), l.udwCapacity,
                                *reinterpret_cast<uint32_t *>(pRec + l.udwCount), l.pszMissing, l.pszBadItem);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    ovraReadRecord(pData, kOSDCapFontSizeNum, st);
    readOptionalNumbers(pData, "SupportedFontSizeList", st.audwSupportedFontSizeList, 4, st.udwSupportedFontSizeNum);
    ovraReadRecord(pData, kOSDCapFontStyleNum, st);
    readOptionalNumbers(pData, "SupportedFontStyleList", st.audwSupportedFontStyleList, 4,
                        st.udwSupportedFontStyleNum);
    return 0;
}

uint32_t CMediaOVRA::getOSDContentStyle(int32_t dwChn, OSDContentStyle *pstStyle)
{
    if (pstStyle == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/OSDs/ContentStyle", dwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = oReply.data();
    ovraReadRecord(pData, kStyleBody, *pstStyle);
    const cJSON *pAlign = jsonMember(pData, "FontAlignList");
    if (pAlign == nullptr) {
        KLOG_WAR("Font Align List is NULL");
    } else {
        // Slots beyond the reply's list stay as they were.
        const uint32_t udwCount = smaller(listSize(pAlign), kItemMax);
        CJsonCursor alignItems(pAlign);
        for (uint32_t j = 0; j < udwCount; ++j) {
            const cJSON *pItem = alignItems.next();
            if (pItem == nullptr) {
                KLOG_ERR("Parse Font Align List fail");
                return KORVAL_E_JSON_NODE;
            }
            pstStyle->audwFontAlignList[j] = CJsonFunc::GetUIntFromJson(pItem);
        }
    }
    return 0;
}

uint32_t CMediaOVRA::setOSDContentStyle(int32_t dwChn, const OSDContentStyle *pstStyle)
{
    return ovraSendChannelRecord(*this, OvraVerb::Put, "/OVRA/V1.0/Channels/%d/Media/OSDs/ContentStyle", dwChn,
                                 kStyleBody, pstStyle, false, 0, OVRA_HERE);
}

template <typename Record>
uint32_t CMediaOVRA::getOSDContentOf(int32_t dwChn, Record *pstContent, const OvraCallSite &site)
{
    if (pstContent == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path;
    if (pstContent->udwType != 0) {
        path = OvraPath<kPathSize>("/OVRA/V1.0/Channels/%d/Media/OSDs/Contents?Type=%d", dwChn,
                                   static_cast<int32_t>(pstContent->udwType));
    } else {
        path = OvraPath<kPathSize>("/OVRA/V1.0/Channels/%d/Media/OSDs/Contents", dwChn);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), oReply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    return readOSDContent(oReply.data(), *pstContent);
}

template <typename Record>
uint32_t CMediaOVRA::setOSDContentOf(int32_t dwChn, const Record *pstContent, const OvraCallSite &site)
{
    if (pstContent == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = 0;
    cJSON *pBody = buildOSDContent(*pstContent, udwRet);
    if (pBody == nullptr) {
        return udwRet;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/OSDs/Contents", dwChn);
    return ovraSendJson(*this, OvraVerb::Put, path, pBody, false, nullptr, site);
}

uint32_t CMediaOVRA::getOSDContent(int32_t dwChn, OSDContentInfo *pstContent)
{
    return getOSDContentOf(dwChn, pstContent, OVRA_HERE);
}

uint32_t CMediaOVRA::getOSDContentEx(int32_t dwChn, OSDContentInfoEx *pstContent)
{
    return getOSDContentOf(dwChn, pstContent, OVRA_HERE);
}

uint32_t CMediaOVRA::setOSDContent(int32_t dwChn, const OSDContentInfo *pstContent)
{
    return setOSDContentOf(dwChn, pstContent, OVRA_HERE);
}

uint32_t CMediaOVRA::setOSDContentEx(int32_t dwChn, const OSDContentInfoEx *pstContent)
{
    return setOSDContentOf(dwChn, pstContent, OVRA_HERE);
}

uint32_t CMediaOVRA::getScrollOSDContent(int32_t dwChn, int32_t dwOSDIndex, MarqueeContentInfo *pstContent)
{
    if (pstContent == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/OSDs/%d/MarqueeContent", dwChn, dwOSDIndex);
    return OVRA_GET_RECORD(path, kMarquee, *pstContent);
}

uint32_t CMediaOVRA::setScrollOSDContent(int32_t dwChn, int32_t dwOSDIndex, const MarqueeContentInfo *pstContent)
{
    if (pstContent == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/OSDs/%d/MarqueeContent", dwChn, dwOSDIndex);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kMarquee, *pstContent, false, 0);
}

}  // namespace ns_Velkit
