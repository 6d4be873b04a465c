// Information-publishing area: the shared request shapes and the programme
// content model with its JSON, both ways.
#include "src/ovra/ipm/ipm_OVRA.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/bp/log_writer.h"
#include "src/core/ipm_record_tree.h"
#include "src/ovra/ipm/ipm_common.h"
#include "src/ovra/request/ovra_hub_record.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_rsa_retry.h"

namespace ns_Velkit {

namespace ipm {

namespace {
constexpr OvraField kResolution[] = {
    OVRA_U32(IPMProgramBasicInfo, udwWidth, "Width"),
    OVRA_U32(IPMProgramBasicInfo, udwHeight, "Height"),
};
}  // namespace

const OvraField kProgramBasicInfo[8] = {
    OVRA_U32(IPMProgramBasicInfo, udwProgramID, "ProgramID"),
    OVRA_TEXT(IPMProgramBasicInfo, szProgramName, "ProgramName"),
    OVRA_OBJ(IPMProgramBasicInfo, "Resolution", kResolution),
    OVRA_U32(IPMProgramBasicInfo, udwProgramSize, "ProgramSize"),
    OVRA_TEXT(IPMProgramBasicInfo, szUserName, "UserName"),
    OVRA_U32(IPMProgramBasicInfo, udwProgramType, "ProgramType"),
    OVRA_U32(IPMProgramBasicInfo, udwUpdateTime, "UpdateTime"),
    OVRA_TEXT(IPMProgramBasicInfo, szComments, "Comments"),
};

// Hand-built (with addIDList): a list without entries or pointer goes out as a count of 0.
cJSON *findCondBody(const IPMFindCond &stCond)
{
    const uint32_t udwNum =
        stCond.pstQueryInfoList != nullptr && stCond.dwNum > 0 ? static_cast<uint32_t>(stCond.dwNum) : 0;
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr || cJSON_AddNumberToObject(pBody, "Num", static_cast<int32_t>(udwNum)) == nullptr ||
        !pacs::addQueryConds(pBody, stCond.pstQueryInfoList, udwNum)) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

void readListCounts(const cJSON *pData, ListQueryResult &stResult)
{
    pacs::readListCounts(pData, stResult);
    // A reply without a count holds no records.
    stResult.udwNum = countOf(pData, "Num");
}

bool addIDList(cJSON *pBody, const char *pszCountKey, const char *pszListKey, const IDList *pstIDs)
{
    const uint32_t udwNum = pstIDs != nullptr && pstIDs->pudwIDs != nullptr ? pstIDs->udwNum : 0;
    if (!pacs::addU32(pBody, pszCountKey, udwNum)) {
        return false;
    }
    return udwNum == 0 || pacs::addIDArray(pBody, pszListKey, udwNum, [&](uint32_t i) { return pstIDs->pudwIDs[i]; });
}

void readAddresses(const cJSON *pArray, uint32_t udwNum, IPAddressInfo *pstAddresses)
{
    pacs::forEachRow(pArray, udwNum,
                     [&](uint32_t i, const cJSON *pItem) { (void)ovraReadRecord(pItem, kAddress, pstAddresses[i]); });
}

// Hand-built: the PIN goes out encrypted with the session's key.
uint32_t addPassword(cJSON *pBody, const DevLoginInfo &stLogin, const char (&szPassword)[256], bool bEmptyPin)
{
    constexpr int32_t kKeyModeV10 = 0;  // key of the V1.0 request: decimal exponent
    constexpr int32_t kKeyModeV11 = 2;  // key of the V1.1 request: hexadecimal exponent
    std::string strCipher;
    if (!bEmptyPin) {
        if (stLogin.m_enAuthMode != kKeyModeV10 && stLogin.m_enAuthMode != kKeyModeV11) {
            KLOG_ERR("RSA public key mode not supported : %d", stLogin.m_enAuthMode);
            return KORVAL_E_CONNECT_FAILED;
        }
        const std::string strPlain(szPassword, strnlen(szPassword, sizeof(szPassword)));
        if (ovraEncryptCredential(stLogin, strPlain.c_str(), strCipher) != 0) {
            return KORVAL_E_CONNECT_FAILED;
        }
    }
    if (ovraAddPublicKey(pBody, stLogin) != 0 || cJSON_AddStringToObject(pBody, "PIN", strCipher.c_str()) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

cJSON *idListBody(const char *pszCountKey, const char *pszListKey, const IDList *pstIDs, const OvraCallSite &site)
{
    cJSON *pBody = newBody(site);
    if (pBody != nullptr && !addIDList(pBody, pszCountKey, pszListKey, pstIDs)) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return pBody;
}

bool readBatchRows(const cJSON *pData, uint32_t udwNumIfMissing, OperateResultList &stList, uint32_t &udwRows)
{
    udwRows = 0;
    const cJSON *pResult = jsonMember(pData, "Result");
    if (!cJSON_IsArray(pResult)) {
        return false;
    }
    uint32_t udwNum = udwNumIfMissing;
    (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
    // Rows are written only where the caller has room for them.
    const uint32_t udwCapacity = stList.pstResultList != nullptr ? stList.udwNum : 0;
    udwRows = std::min({arrayLength(pResult), udwNum, udwCapacity});
    pacs::forEachRow(pResult, udwRows, [&](uint32_t i, const cJSON *pRow) {
        OperateResult &stRow = stList.pstResultList[i];
        pacs::readU32(pRow, "ResultCode", stRow.udwResultCode);
        pacs::readU32(pRow, "ID", stRow.udwID);
    });
    return true;
}

uint32_t batchDelete(COvraBase &area, const OvraCallSite &site, const char *pszPath, cJSON *pBody,
                     OperateResultList *pstResults, bool bRowsRequired)
{
    if (pstResults == nullptr) {
        cJSON_Delete(pBody);
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply reply;
    uint32_t udwRet = ovraSendJson(area, OvraVerb::Delete, pszPath, pBody, true, &reply, site);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwRows = 0;
    const bool bHasRows = readBatchRows(reply.data(), bRowsRequired ? pstResults->udwNum : 0, *pstResults, udwRows);
    if (bRowsRequired) {
        // Without a row to take, the caller's entries stay as they were.
        if (!bHasRows) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                      "Parse response failed, Result Data is NULL");
            return KORVAL_E_JSON_NODE;
        }
        if (udwRows == 0) {
            LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "Parse response failed");
            return KORVAL_E_FIND_HANDLE;
        }
    }
    pstResults->udwNum = udwRows;
    return 0;
}

}  // namespace ipm

namespace {

// ---- the style records, described once for both ways (keys in send order)

static_assert(offsetof(FontInfo, udwLineSpace) == offsetof(OvraFontInfo, udwLineSpace) &&
                  offsetof(FontInfo, dwBold) == offsetof(OvraFontInfo, dwBold),
              "the font's words sit where the hub's font record has them");
static_assert(offsetof(AnalogClockScaleInfo, udwColor) == offsetof(OvraAnalogClockScale, udwColor),
              "the scale's words sit where the hub's scale record has them");
static_assert(offsetof(AnalogClockHandleInfo, udwColor) == offsetof(OvraAnalogClockHand, udwColor),
              "the hand's words sit where the hub's hand record has them");

using Font = HubRecord<FontInfo, OvraFontInfo, &COvraManager::parseFontInfo, &COvraManager::packageFontInfo>;
using Scale = HubRecord<AnalogClockScaleInfo, OvraAnalogClockScale, &COvraManager::parseAnalogClockScaleInfo,
                        &COvraManager::packageAnalogClockScaleStyle>;
using Hand = HubRecord<AnalogClockHandleInfo, OvraAnalogClockHand, &COvraManager::parseAnalogClockHandleInfo,
                       &COvraManager::packageAnalogClockHandleInfo>;

constexpr OvraField kBackground[] = {
    OVRA_U32(BackgroundInfo, udwTransparency, "Transparency"),
    OVRA_U32(BackgroundInfo, udwColor, "Color"),
};
constexpr OvraField kBorder[] = {
    OVRA_U32(BorderInfo, udwType, "Type"),
    OVRA_U32(BorderInfo, udwColor, "Color"),
    OVRA_U32(BorderInfo, udwWidth, "Width"),
};
constexpr OvraField kCharacter[] = {
    OVRA_TEXT(CharacterDisplayStyle, szContent, "Content"),
    OVRA_SUBOBJ(CharacterDisplayStyle, stBackground, "Background", kBackground),
    OVRA_CUSTOM(CharacterDisplayStyle, stFont, "FontInfo", Font::kHandler),
};
constexpr OvraField kDigital[] = {
    OVRA_TEXT(DigitalClock, szDatetimeDisplayInfo, "DatetimeDisplayInfo"),
    OVRA_U32(DigitalClock, udwDateStyle, "DateStyle"),
    OVRA_U32(DigitalClock, udwTimeFormat, "TimeFormat"),
    OVRA_U32(DigitalClock, udwShowMeridiem, "ShowMeridiem"),
    OVRA_I32(DigitalClock, dwMultiLineMode, "MultiLineMode"),
    OVRA_CUSTOM(DigitalClock, stFont, "FontInfo", Font::kHandler),
};
constexpr OvraField kAnalog[] = {
    OVRA_U32(AnalogClock, udwShape, "Shape"),
    OVRA_I32(AnalogClock, dwShowDate, "ShowDate"),
    OVRA_CUSTOM(AnalogClock, stHourScale, "HourScaleInfo", Scale::kHandler),
    OVRA_CUSTOM(AnalogClock, stMinuteScale, "MinuteScaleInfo", Scale::kHandler),
    OVRA_CUSTOM(AnalogClock, stHourHand, "HourHandInfo", Hand::kHandler),
    OVRA_CUSTOM(AnalogClock, stMinuteHand, "MinuteHandInfo", Hand::kHandler),
    OVRA_CUSTOM(AnalogClock, stSecondHand, "SecondHandInfo", Hand::kHandler),
};
constexpr OvraField kClock[] = {
    OVRA_U32(ClockStyle, udwDisplayTimeZone, "DisplayTimeZone"),
    OVRA_TEXT(ClockStyle, szTimeZone, "TimeZone"),
    OVRA_U32(ClockStyle, udwLanguage, "Language"),
    OVRA_U32(ClockStyle, udwClockType, "ClockType"),
    OVRA_SUBOBJ(ClockStyle, stDigital, "DigitalClock", kDigital),
    OVRA_SUBOBJ(ClockStyle, stAnalog, "AnalogClock", kAnalog),
};
constexpr OvraField kEffect[] = {
    OVRA_U32(EffectInfo, udwEffectType, "EffectType"),
    OVRA_U32(EffectInfo, udwEffectTime, "EffectTime"),
    OVRA_U32(EffectInfo, udwIsTran, "IsTran"),
};
constexpr OvraField kPlayEffect[] = {
    OVRA_U32(PlayEffect, udwDuration, "Duration"),
    OVRA_U32(PlayEffect, udwDisplayMode, "DisplayMode"),
    OVRA_SUBOBJ(PlayEffect, stIn, "InEffect", kEffect),
    OVRA_SUBOBJ(PlayEffect, stOut, "OutEffect", kEffect),
};
// An item up to its database display, which has arrays of its own.
constexpr OvraField kItem[] = {
    OVRA_U32(AreaContentItem, udwType, "Type"),
    OVRA_U32(AreaContentItem, udwPlayTime, "PlayTime"),
    OVRA_U32(AreaContentItem, udwMediaMaterialID, "MediaMaterialID"),
    OVRA_TEXT(AreaContentItem, szPreviewPath, "PreviewPath"),
    OVRA_TEXT(AreaContentItem, szThumbPath, "ThumbPath"),
    OVRA_TEXT(AreaContentItem, szURL, "URL"),
    OVRA_SUBOBJ(AreaContentItem, stCharacterStyle, "CharacterDisplayStyle", kCharacter),
    OVRA_SUBOBJ(AreaContentItem, stClock, "ClockStyle", kClock),
    OVRA_SUBOBJ(AreaContentItem, stEffect, "PlayEffect", kPlayEffect),
};
constexpr OvraField kDatabase[] = {
    OVRA_U32(DatabaseDisplay, udwID, "ID"),
    OVRA_U32(DatabaseDisplay, udwTotalPlayTime, "TotalPlayTime"),
    OVRA_U32(DatabaseDisplay, udwPagePlayTime, "PagePlayTime"),
    OVRA_U32(DatabaseDisplay, udwRefreshInterval, "RefreshInterval"),
    OVRA_U32(DatabaseDisplay, udwTransparency, "Transparency"),
};
constexpr OvraField kTitle[] = {
    OVRA_U32(TableTitleDisplayStyle, udwEnabled, "Enabled"),
    OVRA_TEXT(TableTitleDisplayStyle, szTableTitle, "TableTitle"),
    OVRA_CUSTOM(TableTitleDisplayStyle, stFont, "FontInfo", Font::kHandler),
    OVRA_SUBOBJ(TableTitleDisplayStyle, stBackground, "Background", kBackground),
};
constexpr OvraField kField[] = {
    OVRA_TEXT(FieldDisplayStyle, szFieldName, "FieldName"),
    OVRA_I32(FieldDisplayStyle, dwDisplay, "Display"),
    OVRA_TEXT(FieldDisplayStyle, szAlias, "Alias"),
};
constexpr OvraField kCell[] = {
    OVRA_U32(CellDisplayStyle, udwCellWidth, "CellWidth"),
    OVRA_U32(CellDisplayStyle, udwCellHeight, "CellHeight"),
    OVRA_CUSTOM(CellDisplayStyle, stFont, "FontInfo", Font::kHandler),
    OVRA_SUBOBJ(CellDisplayStyle, stBackground, "Background", kBackground),
};
constexpr OvraField kSpecialCell[] = {
    OVRA_TEXT(SpecialCellDisplayStyle, szFieldName, "FieldName"),
    OVRA_U32(SpecialCellDisplayStyle, udwRowID, "RowID"),
    OVRA_SUBOBJ(SpecialCellDisplayStyle, stCell, "CellDisplayStyle", kCell),
};
constexpr OvraField kTableTail[] = {
    OVRA_TEXT(TableDisplayStyle, szCommand, "Command"),
    OVRA_U32(TableDisplayStyle, udwDisplayCount, "DisplayCount"),
    OVRA_U32(TableDisplayStyle, udwDisplayDuration, "DisplayDuration"),
};
constexpr OvraField kTopLeft[] = {
    OVRA_U32(IPMBlockInfo, udwTopLeftX, "X"),
    OVRA_U32(IPMBlockInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kBottomRight[] = {
    OVRA_U32(IPMBlockInfo, udwBottomRightX, "X"),
    OVRA_U32(IPMBlockInfo, udwBottomRightY, "Y"),
};
constexpr OvraField kArea[] = {
    OVRA_OBJ(IPMBlockInfo, "TopLeft", kTopLeft),
    OVRA_OBJ(IPMBlockInfo, "BottomRight", kBottomRight),
};
constexpr OvraField kBlock[] = {
    OVRA_U32(IPMBlockInfo, udwBlockID, "BlockID"),
    OVRA_U32(IPMBlockInfo, udwReuse, "Reuse"),
    OVRA_U32(IPMBlockInfo, udwSyncPlay, "SyncPlay"),
    OVRA_OBJ(IPMBlockInfo, "AreaInfo", kArea),
};
// The thumbnail itself is sent by hand and never read back; its size is read.
constexpr OvraField kPageBasic[] = {
    OVRA_U32(IPMProgramPageInfo, udwProgramPageID, "ProgramPageID"),
    OVRA_U32(IPMProgramPageInfo, udwSeqNum, "SeqNum"),
    OVRA_U32(IPMProgramPageInfo, udwPlayTimeType, "PlayTimeType"),
    OVRA_U32(IPMProgramPageInfo, udwPlayTimeLength, "PlayTimeLength"),
    OVRA_TEXT(IPMProgramPageInfo, szThumbnailPath, "ThumbnailPath"),
    OVRA_U32(IPMProgramPageInfo, udwProgramPageThumbSize, "ProgramPageThumbSize").readOnly(),
};

// ---- counted arrays

// Hand-built: counted arrays of the programme model, whose entries carry arrays and pointers of their own.
// Adds the count key (0 for a null list) and the list key with one object
// per record, each filled by write(object, record).
template <typename E, typename Write>
uint32_t addObjectArray(cJSON *pObj, const char *pszCountKey, const char *pszListKey, const E *pList,
                        uint32_t udwCount, Write &&write)
{
    const uint32_t udwNum = pList != nullptr ? udwCount : 0;
    cJSON *pArray = pacs::addU32(pObj, pszCountKey, udwNum) ? cJSON_AddArrayToObject(pObj, pszListKey) : nullptr;
    if (pArray == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddItemToArray(pArray, pItem);
        uint32_t udwRet = write(pItem, pList[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// Adds pszKey as an object filled by write(object).
template <typename Write>
uint32_t addObject(cJSON *pObj, const char *pszKey, Write &&write)
{
    cJSON *pItem = cJSON_AddObjectToObject(pObj, pszKey);
    return pItem != nullptr ? write(pItem) : KORVAL_E_NO_MEMORY;
}

// The array under pszListKey read into a new zero-filled tracked array of
// min(udwCount, length) records, each by read(element, record); the count
// becomes that number (0 and no array without the list). The count always
// names the records allocated, so a release walk over a record left half
// read frees exactly what exists.
template <typename E, typename Read>
uint32_t readOwnedArray(const cJSON *pObj, uint32_t udwCount, const char *pszListKey, E *&pList, uint32_t &udwNum,
                        Read &&read)
{
    const cJSON *pArray = jsonMember(pObj, pszListKey);
    const uint32_t udwTaken = std::min(udwCount, ipm::arrayLength(pArray));
    pList = nullptr;
    udwNum = 0;
    if (udwTaken == 0) {
        return 0;
    }
    pList = newClearedArray<E>(udwTaken);
    if (pList == nullptr) {
        KLOG_ERR("new memory failed, %s num : %u", pszListKey, udwTaken);
        return KORVAL_E_NO_MEMORY;
    }
    udwNum = udwTaken;
    const cJSON *pItem = pArray->child;
    for (uint32_t i = 0; i < udwTaken && pItem != nullptr; ++i, pItem = pItem->next) {
        uint32_t udwRet = read(pItem, pList[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

uint32_t writeTable(cJSON *pObj, const TableDisplayStyle &stTable)
{
    uint32_t udwRet = addObject(pObj, "TableTitleDisplayStyle",
                                [&](cJSON *p) { return ovraWriteRecord(p, kTitle, stTable.stTitle); });
    if (udwRet == 0) {
        udwRet = addObject(pObj, "TableHeaderDisplayStyle", [&](cJSON *p) -> uint32_t {
            const TableHeaderDisplayStyle &stHeader = stTable.stHeader;
            if (cJSON_AddNumberToObject(p, "Display", stHeader.dwDisplay) == nullptr) {
                return KORVAL_E_NO_MEMORY;
            }
            return addObjectArray(p, "FieldNum", "FieldDisplayStyleList", stHeader.pstFieldList, stHeader.udwFieldNum,
                                  [](cJSON *pItem, const FieldDisplayStyle &stField) {
                                      return ovraWriteRecord(pItem, kField, stField);
                                  });
        });
    }
    if (udwRet == 0) {
        udwRet = addObject(pObj, "BorderInfo",
                           [&](cJSON *p) { return CIpmOVRA::packageBorderInfo(p, &stTable.stBorder); });
    }
    if (udwRet == 0) {
        udwRet = addObject(pObj, "CommonCellDisplayStyle",
                           [&](cJSON *p) { return ovraWriteRecord(p, kCell, stTable.stCommonCell); });
    }
    if (udwRet == 0) {
        udwRet = addObjectArray(pObj, "SpecialCellDisplayStyleNum", "SpecialCellDisplayStyleList",
                                stTable.pstSpecialCellList, stTable.udwSpecialCellNum,
                                [](cJSON *pItem, const SpecialCellDisplayStyle &stCell) {
                                    return ovraWriteRecord(pItem, kSpecialCell, stCell);
                                });
    }
    return udwRet != 0 ? udwRet : ovraWriteRecord(pObj, kTableTail, stTable);
}

uint32_t readTable(const cJSON *pObj, TableDisplayStyle &stTable)
{
    (void)ovraReadRecord(jsonMember(pObj, "TableTitleDisplayStyle"), kTitle, stTable.stTitle);
    uint32_t udwRet = 0;
    const cJSON *pHeader = jsonMember(pObj, "TableHeaderDisplayStyle");
    if (cJSON_IsObject(pHeader)) {
        TableHeaderDisplayStyle &stHeader = stTable.stHeader;
        (void)CJsonFunc::GetINT32(pHeader, "Display", stHeader.dwDisplay);
        udwRet = readOwnedArray(pHeader, ipm::countOf(pHeader, "FieldNum"), "FieldDisplayStyleList",
                                stHeader.pstFieldList, stHeader.udwFieldNum,
                                [](const cJSON *pItem, FieldDisplayStyle &stField) {
                                    return ovraReadRecord(pItem, kField, stField);
                                });
    }
    const cJSON *pBorder = jsonMember(pObj, "BorderInfo");
    if (pBorder != nullptr) {
        (void)CIpmOVRA::parseBorderInfo(pBorder, &stTable.stBorder);
    }
    (void)ovraReadRecord(jsonMember(pObj, "CommonCellDisplayStyle"), kCell, stTable.stCommonCell);
    if (udwRet == 0) {
        udwRet = readOwnedArray(pObj, ipm::countOf(pObj, "SpecialCellDisplayStyleNum"), "SpecialCellDisplayStyleList",
                                stTable.pstSpecialCellList, stTable.udwSpecialCellNum,
                                [](const cJSON *pItem, SpecialCellDisplayStyle &stCell) {
                                    return ovraReadRecord(pItem, kSpecialCell, stCell);
                                });
    }
    (void)ovraReadRecord(pObj, kTableTail, stTable);
    return udwRet;
}

uint32_t writeBlock(cJSON *pObj, const IPMBlockInfo &stBlock)
{
    uint32_t udwRet = ovraWriteRecord(pObj, kBlock, stBlock);
    if (udwRet == 0) {
        udwRet = addObject(pObj, "BorderInfo", [&](cJSON *p) { return CIpmOVRA::packageBorderInfo(p, &stBlock.stBorder); });
    }
    if (udwRet == 0) {
        udwRet = addObjectArray(pObj, "AreaContentItemNum", "AreaContentItemList", stBlock.pstAreaContentItemList,
                                stBlock.udwAreaContentItemNum, [](cJSON *pItem, const AreaContentItem &stItem) {
                                    return CIpmOVRA::packageAreaContentItem(pItem, &stItem);
                                });
    }
    return udwRet;
}

uint32_t readBlock(const cJSON *pObj, IPMBlockInfo &stBlock)
{
    (void)ovraReadRecord(pObj, kBlock, stBlock);
    const cJSON *pBorder = jsonMember(pObj, "BorderInfo");
    if (pBorder != nullptr) {
        (void)CIpmOVRA::parseBorderInfo(pBorder, &stBlock.stBorder);
    }
    return readOwnedArray(pObj, ipm::countOf(pObj, "AreaContentItemNum"), "AreaContentItemList",
                          stBlock.pstAreaContentItemList, stBlock.udwAreaContentItemNum,
                          [](const cJSON *pItem, AreaContentItem &stItem) {
                              return CIpmOVRA::getAreaContentItem(pItem, &stItem);
                          });
}

uint32_t writePage(cJSON *pObj, const IPMProgramPageInfo &stPage)
{
    uint32_t udwRet = addObject(pObj, "PageBasicInfo", [&](cJSON *p) -> uint32_t {
        uint32_t udwBasic = ovraWriteRecord(p, kPageBasic, stPage);
        if (udwBasic != 0) {
            return udwBasic;
        }
        if (stPage.udwProgramPageThumbSize == 0 || stPage.pcProgramPageThumb == nullptr) {
            return pacs::addU32(p, "ProgramPageThumbSize", 0) ? 0 : KORVAL_E_NO_MEMORY;
        }
        // The thumbnail is read no further than the size the caller gave.
        const std::string strThumb(stPage.pcProgramPageThumb,
                                   strnlen(stPage.pcProgramPageThumb, stPage.udwProgramPageThumbSize));
        return pacs::addU32(p, "ProgramPageThumbSize", stPage.udwProgramPageThumbSize) &&
                       cJSON_AddStringToObject(p, "ProgramPageThumb", strThumb.c_str()) != nullptr
                   ? 0
                   : KORVAL_E_NO_MEMORY;
    });
    if (udwRet == 0) {
        udwRet = addObject(pObj, "PageContentInfo", [&](cJSON *p) {
            return addObjectArray(p, "BlockNum", "BlockList", stPage.pstBlockList, stPage.udwBlockNum, writeBlock);
        });
    }
    return udwRet;
}

uint32_t readPage(const cJSON *pObj, IPMProgramPageInfo &stPage)
{
    (void)ovraReadRecord(jsonMember(pObj, "PageBasicInfo"), kPageBasic, stPage);
    const cJSON *pContent = jsonMember(pObj, "PageContentInfo");
    if (!cJSON_IsObject(pContent)) {
        return 0;
    }
    return readOwnedArray(pContent, ipm::countOf(pContent, "BlockNum"), "BlockList", stPage.pstBlockList,
                          stPage.udwBlockNum, readBlock);
}

}  // namespace

// ---- the programme routines

uint32_t CIpmOVRA::packageBorderInfo(cJSON *pJsBorderInfo, const BorderInfo *pstBorderInfo)
{
    if (pJsBorderInfo == nullptr) {
        KLOG_ERR("Invalid param, pJsBorderInfo : %p", static_cast<void *>(pJsBorderInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstBorderInfo == nullptr) {
        KLOG_ERR("Invalid param, pstBorderInfo : %p", static_cast<const void *>(pstBorderInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraWriteRecord(pJsBorderInfo, kBorder, *pstBorderInfo);
}

uint32_t CIpmOVRA::parseBorderInfo(const cJSON *pJsBorderInfo, BorderInfo *pstBorderInfo)
{
    if (pJsBorderInfo == nullptr) {
        KLOG_ERR("Invalid param, pJsBorderInfo : %p", static_cast<const void *>(pJsBorderInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstBorderInfo == nullptr) {
        KLOG_ERR("Invalid param, pstBorderInfo : %p", static_cast<void *>(pstBorderInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraReadRecord(pJsBorderInfo, kBorder, *pstBorderInfo);
}

uint32_t CIpmOVRA::packageDatabaseDisplay(cJSON *pJsDatabaseDisplayStyle, const DatabaseDisplay *pstDatabaseDisplay)
{
    if (pJsDatabaseDisplayStyle == nullptr) {
        KLOG_ERR("Invalid param, pJsDatabaseDisplayStyle : %p", static_cast<void *>(pJsDatabaseDisplayStyle));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstDatabaseDisplay == nullptr) {
        KLOG_ERR("Invalid param, pstDatabaseDisplay : %p", static_cast<const void *>(pstDatabaseDisplay));
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = ovraWriteRecord(pJsDatabaseDisplayStyle, kDatabase, *pstDatabaseDisplay);
    if (udwRet != 0) {
        return udwRet;
    }
    return addObjectArray(pJsDatabaseDisplayStyle, "TableNum", "TableDisplayStyleList",
                          pstDatabaseDisplay->pstTableList, pstDatabaseDisplay->udwTableNum, writeTable);
}

uint32_t CIpmOVRA::parseDatabaseDisplay(const cJSON *pJsDatabaseDisplay, DatabaseDisplay *pstIPMDataBaseDisplay)
{
    if (pJsDatabaseDisplay == nullptr) {
        KLOG_ERR("Invalid param, pJsDatabaseDisplay : %p", static_cast<const void *>(pJsDatabaseDisplay));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstIPMDataBaseDisplay == nullptr) {
        KLOG_ERR("Invalid param, pstIPMDataBaseDisplay : %p", static_cast<void *>(pstIPMDataBaseDisplay));
        return KORVAL_E_INVALID_PARAM;
    }
    DatabaseDisplay &stDisplay = *pstIPMDataBaseDisplay;
    (void)ovraReadRecord(pJsDatabaseDisplay, kDatabase, stDisplay);
    uint32_t udwRet = readOwnedArray(pJsDatabaseDisplay, ipm::countOf(pJsDatabaseDisplay, "TableNum"),
                                     "TableDisplayStyleList", stDisplay.pstTableList, stDisplay.udwTableNum, readTable);
    if (udwRet != 0) {
        releaseDatabaseDisplay(stDisplay);
    }
    return udwRet;
}

uint32_t CIpmOVRA::packageAreaContentItem(cJSON *pJsAreaContentItem, const AreaContentItem *pstAreaContentItem)
{
    if (pJsAreaContentItem == nullptr) {
        KLOG_ERR("Invalid param, pJsAreaContentItem : %p", static_cast<void *>(pJsAreaContentItem));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstAreaContentItem == nullptr) {
        KLOG_ERR("Invalid param, pstAreaContentItem : %p", static_cast<const void *>(pstAreaContentItem));
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = ovraWriteRecord(pJsAreaContentItem, kItem, *pstAreaContentItem);
    if (udwRet != 0) {
        return udwRet;
    }
    return addObject(pJsAreaContentItem, "DatabaseDisplayStyle",
                     [&](cJSON *p) { return packageDatabaseDisplay(p, &pstAreaContentItem->stDatabase); });
}

uint32_t CIpmOVRA::getAreaContentItem(const cJSON *pJsAreaContentItem, AreaContentItem *pstAreaContentItem)
{
    if (pJsAreaContentItem == nullptr) {
        KLOG_ERR("Invalid param, pJsAreaContentItem : %p", static_cast<const void *>(pJsAreaContentItem));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstAreaContentItem == nullptr) {
        KLOG_ERR("Invalid param, pstAreaContentItem : %p", static_cast<void *>(pstAreaContentItem));
        return KORVAL_E_INVALID_PARAM;
    }
    (void)ovraReadRecord(pJsAreaContentItem, kItem, *pstAreaContentItem);
    const cJSON *pDatabase = jsonMember(pJsAreaContentItem, "DatabaseDisplayStyle");
    return pDatabase != nullptr ? parseDatabaseDisplay(pDatabase, &pstAreaContentItem->stDatabase) : 0;
}

uint32_t CIpmOVRA::packageProgramInfo(cJSON *pJsProgramInfo, const IPMProgramInfo *pstProgramInfo)
{
    if (pJsProgramInfo == nullptr) {
        KLOG_ERR("Invalid param, pJsProgramInfo : %p", static_cast<void *>(pJsProgramInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstProgramInfo == nullptr) {
        KLOG_ERR("Invalid param, pstIPMProgramInfo : %p", static_cast<const void *>(pstProgramInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    const IPMProgramBasicInfo &stBasic = pstProgramInfo->stBasicInfo;
    uint32_t udwRet = addObject(pJsProgramInfo, "BasicInfo", [&](cJSON *p) -> uint32_t {
        return ovraWriteRecord(p, ipm::kProgramBasicInfo, stBasic);
    });
    if (udwRet == 0) {
        udwRet = addObject(pJsProgramInfo, "ContentInfo", [&](cJSON *p) {
            return addObjectArray(p, "ProgramPageNum", "ProgramPageList", pstProgramInfo->pstProgramPageList,
                                  pstProgramInfo->udwProgramPageNum, writePage);
        });
    }
    return udwRet;
}

uint32_t CIpmOVRA::parseProgramPageList(const cJSON *pData, CIPMProgramPageInfoQryList &list)
{
    const cJSON *pPages = jsonMember(pData, "ProgramPageList");
    const uint32_t udwTaken = std::min(ipm::countOf(pData, "ProgramPageNum"), ipm::arrayLength(pPages));
    return list.readItems(udwTaken != 0 ? pPages->child : nullptr, udwTaken, readPage);
}

}  // namespace ns_Velkit
