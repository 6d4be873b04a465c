// The display area's TV walls in both record generations: list, read,
// create, modify and delete under ".../System/Displayer/TVWalls". The wall's
// display format travels as its name; the device layer writes the names
// before a change and the hub turns names into codes after a read.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr const char kWalls[] = "/OVRA/V1.0/System/Displayer/TVWalls";
constexpr uint32_t kFormatNameChars = 31;

// The keys of a wall both generations share, in the device's order (the
// second generation's "KVMEnabled" goes between the two parts).
template <typename Cfg>
constexpr OvraField kHeadFront[] = {
    OVRA_U32(Cfg, udwID, "ID"),
    OVRA_TEXT(Cfg, szTVWallCode, "TVWallCode"),
    OVRA_TEXT(Cfg, szName, "Name"),
    OVRA_U32(Cfg, udwOrderNo, "OrderNo"),
};
template <typename Cfg>
constexpr OvraField kHeadBack[] = {
    OVRA_U32(Cfg, udwRowScreenNum, "RowScreenNum"),
    OVRA_U32(Cfg, udwColumnScreenNum, "ColumnScreenNum"),
    OVRA_TEXT(Cfg, szFormat, "Format"),
    OVRA_U32(Cfg, udwAdvancedParametersEffect, "AdvancedParametersEffect").readOnly(),
    OVRA_I32(Cfg, udwAdvancedParametersEffect, "AdvancedParametersEffect").writeOnly(),
};
constexpr OvraField kKVM[] = {OVRA_U32(ZRTVWallCfg_V30, udwKVMEnabled, "KVMEnabled")};
// The custom timing, sent and read only when "AdvancedParametersEffect" is 1.
template <typename Cfg>
constexpr OvraField kAdvanced[] = {
    OVRA_U32(Cfg, udwHorizontalTotalPixets, "HorizontalTotalPixets"),
    OVRA_U32(Cfg, udwHorizontalSyncFrontier, "HorizontalSyncFrontier"),
    OVRA_U32(Cfg, udwHorizontalSyncWidth, "HorizontalSyncWidth"),
    OVRA_U32(Cfg, udwHorizontalSyncPolarity, "HorizontalSyncPolarity"),
    OVRA_U32(Cfg, udwVerticalTotalPixets, "VerticalTotalPixets"),
    OVRA_U32(Cfg, udwVerticalSyncFrontier, "VerticalSyncFrontier"),
    OVRA_U32(Cfg, udwVerticalSyncWidth, "VerticalSyncWidth"),
    OVRA_U32(Cfg, udwVerticalSyncPolarity, "VerticalSyncPolarity"),
};
constexpr OvraField kLEDResolution[] = {
    OVRA_U32(ZRLEDResolution, udwWidth, "Width"),
    OVRA_U32(ZRLEDResolution, udwHeight, "Height"),
};
constexpr OvraField kSpecialFormat[] = {
    OVRA_U32(ZRTVWallSpecialFormat, udwScreenID, "ScreenID"),
    OVRA_TEXT(ZRTVWallSpecialFormat, szFormat, "Format"),
};
constexpr OvraField kSpecialLED[] = {
    OVRA_U32(ZRTVWallSpecialLEDResolution, udwScreenID, "ScreenID"),
    OVRA_U32(ZRTVWallSpecialLEDResolution, udwWidth, "Width"),
    OVRA_U32(ZRTVWallSpecialLEDResolution, udwHeight, "Height"),
};
constexpr OvraField kVideoOut[] = {
    OVRA_U32(ZRTVWallVideoOutInfo, udwScreenID, "ScreenID"),
    OVRA_U32(ZRTVWallVideoOutInfo, udwVideoOutID, "VideoOutID"),
};

uint32_t arraySize(const cJSON *pArray)
{
    return ovraArraySize(pArray);
}

// The tables of one wall as a read or a write sees them: the entries and
// how many there is room for (read) or to send (write).
struct WallTables {
    ZRTVWallSpecialFormat *pFormats = nullptr;
    uint32_t udwFormats = 0;
    ZRTVWallSpecialLEDResolution *pLEDs = nullptr;
    uint32_t udwLEDs = 0;
    ZRTVWallVideoOutInfo *pOuts = nullptr;
    uint32_t udwOuts = 0;
};

WallTables inlineTables(ZRTVWallCfg &c)
{
    return {c.astSpecialFormats, KORVAL_ZR_MAX_SPECIAL_FORMAT, c.astSpecialLEDResolution,
            KORVAL_ZR_MAX_SPECIAL_LED_RESOLUTION, c.astVideoOutInfos, KORVAL_ZR_MAX_WALL_VIDEO_OUT};
}

WallTables callerTables(const ZRTVWallCfg_V30 &c)
{
    return {c.pstSpecialFormats, c.udwSpecialFormatNum, c.pstSpecialLEDResolution, c.udwSpecialLEDResolutionNum,
            c.pstVideoOutInfos, c.udwVideoOutInfoNum};
}

// A count with no array behind it could only be read or written through null.
bool tablesUsable(const ZRTVWallCfg_V30 &c)
{
    return (c.udwSpecialFormatNum == 0 || c.pstSpecialFormats != nullptr) &&
           (c.udwSpecialLEDResolutionNum == 0 || c.pstSpecialLEDResolution != nullptr) &&
           (c.udwVideoOutInfoNum == 0 || c.pstVideoOutInfos != nullptr);
}

void setCounts(ZRTVWallCfg &c, const WallTables &t)
{
    c.udwSpecialFormatNum = t.udwFormats;
    c.udwSpecialLEDResolutionNum = t.udwLEDs;
    c.udwVideoOutInfoNum = t.udwOuts;
}
void setCounts(ZRTVWallCfg_V30 &c, const WallTables &t)
{
    c.udwSpecialFormatNum = t.udwFormats;
    c.udwSpecialLEDResolutionNum = t.udwLEDs;
    c.udwVideoOutInfoNum = t.udwOuts;
}

void readKVM(const cJSON *, ZRTVWallCfg &) {}
void readKVM(const cJSON *pObj, ZRTVWallCfg_V30 &c)
{
    (void)ovraReadRecord(pObj, kKVM, c);
}
uint32_t writeKVM(cJSON *, const ZRTVWallCfg &)
{
    return 0;
}
uint32_t writeKVM(cJSON *pObj, const ZRTVWallCfg_V30 &c)
{
    return ovraWriteRecord(pObj, kKVM, c);
}

// The wall's own keys (both generations): 0, or -1 when custom timing is
// announced without its parameters.
template <typename Cfg>
uint32_t readWallHead(const cJSON *pObj, Cfg &c)
{
    (void)ovraReadRecord(pObj, kHeadFront<Cfg>, c);
    readKVM(pObj, c);
    (void)ovraReadRecord(pObj, kHeadBack<Cfg>, c);
    if (c.udwAdvancedParametersEffect == 1) {
        const cJSON *pAdvanced = jsonMember(pObj, "AdvancedParameters");
        if (pAdvanced == nullptr) {
            KLOG_ERR("AdvancedParameters is NULL");
            return kErrUnspecified;
        }
        (void)ovraReadRecord(pAdvanced, kAdvanced<Cfg>, c);
        c.udwFormat = KORVAL_ZR_FORMAT_CUSTOM;
    }
    const cJSON *pLED = jsonMember(pObj, "LEDResolution");
    if (pLED == nullptr) {
        KLOG_WAR("LEDResolution is NULL");
    } else {
        (void)ovraReadRecord(pLED, kLEDResolution, c.stLEDResolution);
    }
    return 0;
}

enum class SpecCodes { NameOnly, Warn, Error };

// One table of the reply into room for udwCount entries; udwCount becomes
// the entries read (0 when the reply lacks the table). Null entries are
// skipped.
template <typename Entry, typename Read>
void readTable(const cJSON *pObj, const char *pszKey, Entry *pEntries, uint32_t &udwCount, Read &&read)
{
    const cJSON *pList = jsonMember(pObj, pszKey);
    if (pList == nullptr) {
        KLOG_WAR("%s is NULL", pszKey);
        udwCount = 0;
        return;
    }
    udwCount = std::min(udwCount, arraySize(pList));
    ovraReadObjects(pList, pEntries, udwCount, read);
}

// The three tables into the room t gives; t's counts become the entries read.
void readWallTables(const cJSON *pObj, WallTables &t, SpecCodes enCodes)
{
    readTable(pObj, "SpecialFormats", t.pFormats, t.udwFormats,
              [enCodes](const cJSON *pEntry, ZRTVWallSpecialFormat &e, uint32_t i) {
                  (void)CJsonFunc::GetUIntByKey(pEntry, "ScreenID", e.udwScreenID);
                  // By hand: the name is cut to the characters a format name has, not to the field.
                  (void)CJsonFunc::GetStringByKey(pEntry, "Format", kFormatNameChars + 1, e.szFormat);
                  if (enCodes == SpecCodes::NameOnly || ZRFormat_atoi(e.szFormat, e.udwFormat) != 0) {
                      return;
                  }
                  if (enCodes == SpecCodes::Warn) {
                      KLOG_WAR("ZRFormat_atoi fail, aszFormatName[%d] : %s", static_cast<int>(i), e.szFormat);
                  } else {
                      KLOG_ERR("ZRFormat_atoi fail, aszFormatName[%d] : %s", static_cast<int>(i), e.szFormat);
                  }
              });
    readTable(pObj, "SpecialLEDResolution", t.pLEDs, t.udwLEDs,
              [](const cJSON *pEntry, ZRTVWallSpecialLEDResolution &e, uint32_t) {
                  (void)ovraReadRecord(pEntry, kSpecialLED, e);
              });
    readTable(pObj, "VideoOutInfos", t.pOuts, t.udwOuts, [](const cJSON *pEntry, ZRTVWallVideoOutInfo &e, uint32_t) {
        (void)ovraReadRecord(pEntry, kVideoOut, e);
    });
}

// One table of entries as objects under pszKey.
template <typename Entry, size_t N>
uint32_t writeTable(cJSON *pObj, const char *pszKey, const Entry *pEntries, uint32_t udwCount,
                    const OvraField (&fields)[N])
{
    return ovraAddObjects(cJSON_AddArrayToObject(pObj, pszKey), pEntries, udwCount,
                          [&fields](cJSON *pEntry, const Entry &e) { (void)ovraWriteRecord(pEntry, fields, e); });
}

// The body of create and modify, keys in the device's order; t holds the
// entries to send. The tables go by hand: one generation holds them in the
// record, the other in the caller's arrays, each with its own count.
template <typename Cfg>
uint32_t wallBody(const Cfg &c, const WallTables &t, std::string &strBody)
{
    cJSON *pRoot = cJSON_CreateObject();
    uint32_t udwRet = ovraWriteRecord(pRoot, kHeadFront<Cfg>, c);
    if (udwRet == 0) {
        udwRet = writeKVM(pRoot, c);
    }
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pRoot, kHeadBack<Cfg>, c);
    }
    if (udwRet == 0 && c.udwAdvancedParametersEffect == 1) {
        udwRet = ovraWriteRecord(cJSON_AddObjectToObject(pRoot, "AdvancedParameters"), kAdvanced<Cfg>, c);
    }
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(cJSON_AddObjectToObject(pRoot, "LEDResolution"), kLEDResolution, c.stLEDResolution);
    }
    if (udwRet == 0) {
        udwRet = writeTable(pRoot, "SpecialFormats", t.pFormats, t.udwFormats, kSpecialFormat);
    }
    if (udwRet == 0) {
        udwRet = writeTable(pRoot, "SpecialLEDResolution", t.pLEDs, t.udwLEDs, kSpecialLED);
    }
    if (udwRet == 0) {
        udwRet = writeTable(pRoot, "VideoOutInfos", t.pOuts, t.udwOuts, kVideoOut);
    }
    if (udwRet != 0) {
        cJSON_Delete(pRoot);
        return udwRet;
    }
    return ovraTakeBody(pRoot, true, strBody, OVRA_HERE);
}

// The tables of a first-generation record as sent: never more than it holds.
WallTables sentTables(const ZRTVWallCfg &c)
{
    WallTables t = inlineTables(const_cast<ZRTVWallCfg &>(c));
    t.udwFormats = std::min<uint32_t>(c.udwSpecialFormatNum, KORVAL_ZR_MAX_SPECIAL_FORMAT);
    t.udwLEDs = std::min<uint32_t>(c.udwSpecialLEDResolutionNum, KORVAL_ZR_MAX_SPECIAL_LED_RESOLUTION);
    t.udwOuts = std::min<uint32_t>(c.udwVideoOutInfoNum, KORVAL_ZR_MAX_WALL_VIDEO_OUT);
    return t;
}

// Percent-encodes all but letters, digits and "-_~": a code can name no
// other path, nor add a query.
std::string pathSegment(const std::string &strText)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string strOut;
    for (unsigned char ch : strText) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '~') {
            strOut += static_cast<char>(ch);
        } else {
            strOut += '%';
            strOut += kHex[ch >> 4];
            strOut += kHex[ch & 0x0F];
        }
    }
    return strOut;
}

// ".../TVWalls/<code>" when the record names a code, else ".../TVWalls/<ID>".
template <size_t N>
std::string wallPath(const char (&szCode)[N], uint32_t udwID)
{
    return displayWallPath(szCode, N, udwID);
}

uint32_t readLastChange(const cJSON *pData, uint32_t *pudwLastChange)
{
    (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
    return 0;
}

// A zero-filled table of n entries the queued record owns (none for 0):
// false when it cannot be allocated or the list has no room for it.
template <typename Entry>
bool newTable(Entry *&pTable, uint32_t udwCount)
{
    pTable = nullptr;
    if (udwCount == 0) {
        return true;
    }
    pTable = newClearedArray<Entry>(udwCount);
    return pTable != nullptr;
}

// The list reply: 11 without walls, -1 without the list; add(entry) reads
// and queues one wall.
template <typename Add>
uint32_t readWallList(const cJSON *pData, Add &&add)
{
    int32_t dwNum = 0;
    if (CJsonFunc::GetINT32(pData, "Num", dwNum) != 0 || dwNum == 0) {
        KLOG_ERR("TVWalls Num is NULL");
        return KORVAL_E_FIND_END;
    }
    const cJSON *pWalls = jsonMember(pData, "TVWalls");
    if (pWalls == nullptr) {
        KLOG_ERR("TVWalls is NULL");
        return kErrUnspecified;
    }
    for (const cJSON *pWall = cJSON_IsArray(pWalls) ? pWalls->child : nullptr; pWall != nullptr;
         pWall = pWall->next) {
        if (cJSON_IsNull(pWall)) {
            continue;
        }
        uint32_t udwRet = add(pWall);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// The room a single read fills, the entries a change sends, and how loud
// an unknown special-format name is, per generation.
WallTables readRoom(ZRTVWallCfg &c) { return inlineTables(c); }
WallTables readRoom(ZRTVWallCfg_V30 &c) { return callerTables(c); }
WallTables sendTables(const ZRTVWallCfg &c) { return sentTables(c); }
WallTables sendTables(const ZRTVWallCfg_V30 &c) { return callerTables(c); }
SpecCodes readCodes(const ZRTVWallCfg &) { return SpecCodes::Warn; }
SpecCodes readCodes(const ZRTVWallCfg_V30 &) { return SpecCodes::Error; }
bool usable(const ZRTVWallCfg &) { return true; }
bool usable(const ZRTVWallCfg_V30 &c) { return tablesUsable(c); }

template <typename Cfg>
uint32_t readOneWall(COvraBase &area, const OvraCallSite &site, uint32_t udwTVWallID, Cfg *pCfg)
{
    if (pCfg == nullptr || !usable(*pCfg)) {
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = wallPath(pCfg->szTVWallCode, udwTVWallID);
    return ovraRequest(site, area, OvraVerb::Get, strPath.c_str(), "", [&](const cJSON *pData) {
        uint32_t udwRet = readWallHead(pData, *pCfg);
        if (udwRet != 0) {
            return udwRet;
        }
        WallTables t = readRoom(*pCfg);
        readWallTables(pData, t, readCodes(*pCfg));
        setCounts(*pCfg, t);
        return 0u;
    });
}

// POST (pCreated receives the new ID and order) or PUT to the wall's path;
// both read the last change.
template <typename Cfg>
uint32_t sendWall(COvraBase &area, const OvraCallSite &site, OvraVerb enVerb, const Cfg *pCfg, Cfg *pCreated,
                  uint32_t *pudwLastChange)
{
    if (pCfg == nullptr || pudwLastChange == nullptr || !usable(*pCfg)) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = wallBody(*pCfg, sendTables(*pCfg), strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    const std::string strPath = enVerb == OvraVerb::Post ? std::string(kWalls) : wallPath(pCfg->szTVWallCode, pCfg->udwID);
    return ovraRequest(site, area, enVerb, strPath.c_str(), strBody, [&](const cJSON *pData) {
        if (pCreated != nullptr) {
            (void)CJsonFunc::GetUIntByKey(pData, "ID", pCreated->udwID);
            (void)CJsonFunc::GetUIntByKey(pData, "OrderNo", pCreated->udwOrderNo);
        }
        return readLastChange(pData, pudwLastChange);
    });
}

}  // namespace

std::string displayWallPath(const char *pszCode, size_t udwCodeSize, uint32_t udwID)
{
    const std::string strCode(pszCode, strnlen(pszCode, udwCodeSize));
    if (!strCode.empty()) {
        return std::string(kWalls) + "/" + pathSegment(strCode);
    }
    return std::string(kWalls) + "/" + std::to_string(udwID);
}

uint32_t CDisplayOVRA::getZRTVWallCfgList(CZRTVWallCfgQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kWalls, "", [&](const cJSON *pData) {
        return readWallList(pData, [&](const cJSON *pWall) {
            std::unique_ptr<ZRTVWallCfg> pCfg(new ZRTVWallCfg());
            uint32_t udwRet = readWallHead(pWall, *pCfg);
            if (udwRet != 0) {
                return udwRet;
            }
            WallTables t = inlineTables(*pCfg);
            readWallTables(pWall, t, SpecCodes::NameOnly);
            setCounts(*pCfg, t);
            (void)CJsonFunc::GetUIntByKey(pWall, "ZoomEnabled", pCfg->udwZoomEnabled);
            pList->push(*pCfg);
            return 0u;
        });
    });
}

uint32_t CDisplayOVRA::getZRTVWallCfgList_V30(CZRTVWallCfgQryList_V30 *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kWalls, "", [&](const cJSON *pData) -> uint32_t {
        return readWallList(pData, [&](const cJSON *pWall) -> uint32_t {
            ZRTVWallCfg_V30 stCfg{};
            uint32_t udwRet = readWallHead(pWall, stCfg);
            if (udwRet != 0) {
                return udwRet;
            }
            // Each table is as long as the device's, in memory the record owns
            // (sized by the parsed reply, so the device cannot ask for more).
            WallTables t;
            t.udwFormats = arraySize(jsonMember(pWall, "SpecialFormats"));
            t.udwLEDs = arraySize(jsonMember(pWall, "SpecialLEDResolution"));
            t.udwOuts = arraySize(jsonMember(pWall, "VideoOutInfos"));
            stCfg.udwSpecialFormatNum = t.udwFormats;
            stCfg.udwSpecialLEDResolutionNum = t.udwLEDs;
            stCfg.udwVideoOutInfoNum = t.udwOuts;
            if (!newTable(stCfg.pstSpecialFormats, t.udwFormats) || !newTable(stCfg.pstSpecialLEDResolution, t.udwLEDs) ||
                !newTable(stCfg.pstVideoOutInfos, t.udwOuts)) {
                KLOG_ERR("TVWall tables allocation fail");
                QueryRecordRelease<ZRTVWallCfg_V30>::release(stCfg);
                return KORVAL_E_NO_MEMORY;
            }
            t.pFormats = stCfg.pstSpecialFormats;
            t.pLEDs = stCfg.pstSpecialLEDResolution;
            t.pOuts = stCfg.pstVideoOutInfos;
            readWallTables(pWall, t, SpecCodes::NameOnly);
            (void)CJsonFunc::GetUIntByKey(pWall, "ZoomEnabled", stCfg.udwZoomEnabled);
            // The list owns the tables from here on.
            pList->push(stCfg);
            return 0u;
        });
    });
}

uint32_t CDisplayOVRA::getZRTVWallCfg(uint32_t udwTVWallID, ZRTVWallCfg *pstTVWallCfg)
{
    return readOneWall(*this, OVRA_HERE, udwTVWallID, pstTVWallCfg);
}

uint32_t CDisplayOVRA::getZRTVWallCfg_V30(uint32_t udwTVWallID, ZRTVWallCfg_V30 *pstTVWallCfg)
{
    return readOneWall(*this, OVRA_HERE, udwTVWallID, pstTVWallCfg);
}

uint32_t CDisplayOVRA::createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return sendWall(*this, OVRA_HERE, OvraVerb::Post, pstTVWallCfg, pstTVWallCfg, pudwLastChange);
}

uint32_t CDisplayOVRA::createZRTVWallCfg_V30(ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return sendWall(*this, OVRA_HERE, OvraVerb::Post, pstTVWallCfg, pstTVWallCfg, pudwLastChange);
}

uint32_t CDisplayOVRA::modifyZRTVWallCfg(const ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return sendWall<ZRTVWallCfg>(*this, OVRA_HERE, OvraVerb::Put, pstTVWallCfg, nullptr, pudwLastChange);
}

uint32_t CDisplayOVRA::modifyZRTVWallCfg_V30(const ZRTVWallCfg_V30 *pstTVWallCfg, uint32_t *pudwLastChange)
{
    return sendWall<ZRTVWallCfg_V30>(*this, OVRA_HERE, OvraVerb::Put, pstTVWallCfg, nullptr, pudwLastChange);
}

uint32_t CDisplayOVRA::deleteZRTVWallCfg(uint32_t udwTVWallID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<1024> path("%s/%u", kWalls, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, "",
                       [&](const cJSON *pData) { return readLastChange(pData, pudwLastChange); });
}

}  // namespace ns_Velkit
