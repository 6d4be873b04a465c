// Information-publishing area: database resources and the table data a
// command fetches from one. A password travels as a sub-system's does; a
// request refused because the device changed its key is not repeated.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/core/ipm_record_tree.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/ipm/ipm_common.h"

namespace ns_Velkit {

namespace {

// A resource in the order its body sends it; the password goes by
// ipm::addPassword after these.
constexpr OvraField kDatabase[] = {
    OVRA_U32(DatabaseConfig, udwID, "ID"),
    OVRA_U32(DatabaseConfig, udwType, "Type"),
    OVRA_SUBOBJ(DatabaseConfig, stIPAddress, "IPAddress", ipm::kAddress),
    OVRA_TEXT(DatabaseConfig, szName, "Name"),
    OVRA_TEXT(DatabaseConfig, szUserName, "UserName"),
    OVRA_TEXT(DatabaseConfig, szPassword, "PIN").readOnly(),
};

constexpr const char kDatabasePath[] = "/OVRA/V1.0/IPM/Program/Block/Database";
// Characters a table-data command may hold; a longer one is refused, since a
// cut command would ask for something else.
constexpr size_t kCommandMax = 1023;
// Characters kept of a field name or cell.
constexpr size_t kCellMax = 256;

// Hand-built: the PIN goes out encrypted with the session's key.
uint32_t databaseBody(const DevLoginInfo &stLogin, const DatabaseConfig &stConfig, std::string &strBody,
                      const OvraCallSite &site)
{
    cJSON *pBody = ipm::newBody(site);
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = ovraWriteRecord(pBody, kDatabase, stConfig);
    if (udwRet == 0) {
        udwRet = ipm::addPassword(pBody, stLogin, stConfig.szPassword, false);
    }
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

// The first n elements of a text array into n zero-filled slots: strings
// only, each cut to kCellMax characters (the rest of its slot stays zero).
// False when the slots cannot be allocated.
// Hand-built (with readTable and readTables): lists of lists of texts, each in an array allocated to its count.
bool readTexts(const cJSON *pArray, uint32_t udwNum, IPMTableText *&pszTexts, uint32_t &udwCount)
{
    pszTexts = nullptr;
    udwCount = 0;
    if (udwNum == 0) {
        return true;
    }
    pszTexts = newClearedArray<IPMTableText>(udwNum);
    if (pszTexts == nullptr) {
        return false;
    }
    const cJSON *pItem = pArray->child;
    for (uint32_t i = 0; i < udwNum; ++i, pItem = pItem->next) {
        if (cJSON_IsString(pItem) && pItem->valuestring != nullptr) {
            std::memcpy(pszTexts[i], pItem->valuestring, strnlen(pItem->valuestring, kCellMax));
        }
    }
    udwCount = udwNum;
    return true;
}

// One table of the reply into a zero-filled record with arrays of its own:
// false when one cannot be allocated (what was allocated is then freed).
bool readTable(const cJSON *pItem, TableData &stTable)
{
    pacs::readText(pItem, "TableName", stTable.szTableName);
    uint32_t udwNum = 0;
    pacs::readU32(pItem, "FieldNum", udwNum);
    const cJSON *pFields = jsonMember(pItem, "FieldNameList");
    bool bOk = readTexts(pFields, std::min(udwNum, ipm::arrayLength(pFields)), stTable.pszFieldNameList,
                         stTable.udwFieldNum);
    udwNum = 0;
    pacs::readU32(pItem, "RowNum", udwNum);
    const cJSON *pRows = jsonMember(pItem, "RowDataList");
    const uint32_t udwRows = std::min(udwNum, ipm::arrayLength(pRows));
    if (bOk && udwRows != 0) {
        stTable.pstRowDataList = newClearedArray<TableRowData>(udwRows);
        bOk = stTable.pstRowDataList != nullptr;
        stTable.udwRowNum = bOk ? udwRows : 0;
    }
    const cJSON *pRow = bOk && udwRows != 0 ? pRows->child : nullptr;
    for (uint32_t r = 0; bOk && r < udwRows; ++r, pRow = pRow->next) {
        if (!cJSON_IsObject(pRow)) {
            continue;
        }
        TableRowData &stRow = stTable.pstRowDataList[r];
        uint32_t udwColumns = 0;
        pacs::readU32(pRow, "ColumnNum", udwColumns);
        const cJSON *pCells = jsonMember(pRow, "ColumnDataList");
        bOk = readTexts(pCells, std::min(udwColumns, ipm::arrayLength(pCells)), stRow.pszColumnDataList,
                        stRow.udwColumnNum);
    }
    if (!bOk) {
        releaseTableData(stTable);
    }
    return bOk;
}

// The tables of a table-data reply, appended with their arrays; the count
// is the number taken. 205 when none can be taken; 105 when an array cannot
// be allocated (the Find then fails, the list with it) and the count 0.
uint32_t readTables(const cJSON *pData, uint32_t &udwDataNum, CIPMTableDataList &list)
{
    const cJSON *pTables = jsonMember(pData, "DataInfoList");
    if (!cJSON_IsArray(pTables)) {
        KLOG_ERR("get DataInfoList Jason size is NULL");
        return KORVAL_E_FIND_HANDLE;
    }
    const uint32_t udwTaken = std::min(ipm::countOf(pData, "DataNum"), ipm::arrayLength(pTables));
    udwDataNum = udwTaken;
    if (udwTaken == 0) {
        KLOG_ERR("get DataInfoList Jason size is NULL");
        return KORVAL_E_FIND_HANDLE;
    }
    uint32_t i = 0;
    const uint32_t udwRet = list.readItems(
        pTables->child, udwTaken,
        [&](const cJSON *pThis, TableData &stTable) -> uint32_t {
            if (cJSON_IsObject(pThis) && !readTable(pThis, stTable)) {
                KLOG_ERR("memory is not enough, table %u", i);
                return KORVAL_E_NO_MEMORY;
            }
            ++i;
            KLOG_DBG("szTableName:%s, udwFieldNum:%d,udwRowNum:%d", stTable.szTableName,
                     static_cast<int32_t>(stTable.udwFieldNum), static_cast<int32_t>(stTable.udwRowNum));
            return 0u;
        },
        &udwDataNum);
    if (udwRet != 0) {
        udwDataNum = 0;
    }
    return udwRet;
}

}  // namespace

uint32_t CIpmOVRA::creatDatabaseResource(const DatabaseConfig *pstDatabase, uint32_t *pudwID)
{
    if (pstDatabase == nullptr || pudwID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = databaseBody(getLoginInfo(), *pstDatabase, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: one key into the argument, no record behind it.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, kDatabasePath, strBody, [&](const cJSON *pData) {
        pacs::readU32(pData, "ID", *pudwID);
        return 0u;
    });
}

OVRA_ROUTE_GET_AT(CIpmOVRA, getDatabaseCfg, uint32_t, DatabaseConfig, "/OVRA/V1.0/IPM/Program/Block/Database/%u",
                  kDatabase)

uint32_t CIpmOVRA::modifyDatabaseCfg(uint32_t udwID, const DatabaseConfig *pstDatabase)
{
    if (pstDatabase == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = databaseBody(getLoginInfo(), *pstDatabase, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Program/Block/Database/%u", udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CIpmOVRA::deleteDatabaseResource(uint32_t udwID)
{
    OvraPath<512> path("/OVRA/V1.0/IPM/Program/Block/Database/%u", udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CIpmOVRA::getTableDataList(uint32_t udwID, const char *pszCommand, uint32_t *pudwDataNum,
                                    CIPMTableDataList *pList)
{
    if (pszCommand == nullptr || pudwDataNum == nullptr || pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The command is the caller's business with the database: never logged.
    if (strnlen(pszCommand, kCommandMax + 1) > kCommandMax) {
        KLOG_ERR("Invalid param, command longer than %zu characters", kCommandMax);
        return KORVAL_E_INVALID_PARAM;
    }
    // Hand-built: one key from the argument, no record behind it.
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && cJSON_AddStringToObject(pBody, "Command", pszCommand) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Program/Block/Database/%u/Data", udwID);
    return ipm::sendJsonAndRead(*this, OVRA_HERE, OvraVerb::Post, path, pBody, [&](const cJSON *pData) {
        return readTables(pData, *pudwDataNum, *pList);
    });
}

}  // namespace ns_Velkit
