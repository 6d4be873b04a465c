// Information-publishing lists, one row per export where the record is flat:
// programmes of a player, publishing tasks and checks, player names of a
// check group, players, programmes, order plans and media materials, device
// bindings. Sub-systems (with their backup addresses), table data (with
// field names, rows and cells) and programme pages (a tree of arrays) hand
// their arrays into the caller's, each checked against its capacity first;
// a record that does not fit stays queued for the next call.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/core/export_find_fields.h"
#include "src/api/core/export_rows.h"

// The family's records log under its own source name.
#undef KORVAL_FILE
#define KORVAL_FILE "KorvalSDK_IPM.cpp"

using namespace ns_Velkit;

namespace {

constexpr const char *kFailLower = "fail, retcode : %d, userID : %p";
constexpr const char *kFailedLpUser = "failed, retcode: %d, lpUserID: %p";
constexpr const char *kFailUpperUser = "Fail, retcode : %d, UserID : %p";
constexpr const char *kSucceedLower = "succeed, find handle : %p";
constexpr const char *kSucceedUpper = "Succeed, find handle : %p";

FindTexts ipmTexts(const char *pszFail, const char *pszSucceed = nullptr)
{
    FindTexts texts;
    texts.pszNullList = "Invalid param, pList: %p";
    texts.pszFail = pszFail;
    texts.pszSucceed = pszSucceed;
    return texts;
}

// ---- programme pages, level by level

// A caller array of capacity udwHave for udwNeed entries; too small logs
// the level's text with both counts and writes the needed count back.
bool levelFits(const ExportSite &site, const char *pszText, uint32_t &udwHave, uint32_t udwNeed)
{
    if (udwHave >= udwNeed) {
        return true;
    }
    logAt(site, LOG_LEVEL_ERR, pszText, static_cast<int>(udwHave), static_cast<int>(udwNeed));
    udwHave = udwNeed;
    return false;
}

template <typename E>
void copyEntries(E *pTo, const E *pFrom, uint32_t udwNum)
{
    if (pTo != nullptr && pFrom != nullptr && udwNum != 0) {
        std::memcpy(static_cast<void *>(pTo), pFrom, sizeof(E) * udwNum);
    }
}

uint32_t copyTableStyle(const ExportSite &site, TableDisplayStyle &to, const TableDisplayStyle &from)
{
    to.udwDisplayCount = from.udwDisplayCount;
    copyTextField(to.szCommand, from.szCommand);
    to.stTitle = from.stTitle;
    to.stBorder = from.stBorder;
    to.stCommonCell = from.stCommonCell;
    to.stHeader.dwDisplay = from.stHeader.dwDisplay;
    if (!levelFits(site, "HedderDisplay.pstFieldDisplay memory is not enough,user size:%d, device size:%d ",
                   to.stHeader.udwFieldNum, from.stHeader.udwFieldNum)) {
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    copyEntries(to.stHeader.pstFieldList, from.stHeader.pstFieldList, from.stHeader.udwFieldNum);
    to.stHeader.udwFieldNum = from.stHeader.udwFieldNum;
    if (!levelFits(site, "SCellDisplay memory is not enough,user size:%d, device size:%d ", to.udwSpecialCellNum,
                   from.udwSpecialCellNum)) {
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    copyEntries(to.pstSpecialCellList, from.pstSpecialCellList, from.udwSpecialCellNum);
    to.udwSpecialCellNum = from.udwSpecialCellNum;
    return 0;
}

uint32_t copyContentItem(const ExportSite &site, AreaContentItem &to, const AreaContentItem &from)
{
    to.udwType = from.udwType;
    to.udwMediaMaterialID = from.udwMediaMaterialID;
    to.udwPlayTime = from.udwPlayTime;
    copyTextField(to.szPreviewPath, from.szPreviewPath);
    copyTextField(to.szThumbPath, from.szThumbPath);
    copyTextField(to.szURL, from.szURL);
    to.stCharacterStyle = from.stCharacterStyle;
    to.stClock = from.stClock;
    to.stEffect = from.stEffect;
    DatabaseDisplay &db = to.stDatabase;
    const DatabaseDisplay &fromDb = from.stDatabase;
    db.udwID = fromDb.udwID;
    db.udwPagePlayTime = fromDb.udwPagePlayTime;
    db.udwRefreshInterval = fromDb.udwRefreshInterval;
    db.udwTotalPlayTime = fromDb.udwTotalPlayTime;
    db.udwTransparency = fromDb.udwTransparency;
    if (!levelFits(site, "TableDisplay memory is not enough,user size:%d, device size:%d ", db.udwTableNum,
                   fromDb.udwTableNum)) {
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    db.udwTableNum = fromDb.udwTableNum;
    if (db.pstTableList == nullptr || fromDb.pstTableList == nullptr) {
        return 0;
    }
    for (uint32_t t = 0; t < fromDb.udwTableNum; ++t) {
        uint32_t udwResult = copyTableStyle(site, db.pstTableList[t], fromDb.pstTableList[t]);
        if (udwResult != 0) {
            return udwResult;
        }
    }
    return 0;
}

uint32_t copyBlock(const ExportSite &site, IPMBlockInfo &to, const IPMBlockInfo &from)
{
    to.udwBlockID = from.udwBlockID;
    to.udwReuse = from.udwReuse;
    to.udwSyncPlay = from.udwSyncPlay;
    to.udwTopLeftX = from.udwTopLeftX;
    to.udwTopLeftY = from.udwTopLeftY;
    to.udwBottomRightX = from.udwBottomRightX;
    to.udwBottomRightY = from.udwBottomRightY;
    to.stBorder = from.stBorder;
    if (!levelFits(site, "AreaContentItem memory is not enough,user size:%d, device size:%d ",
                   to.udwAreaContentItemNum, from.udwAreaContentItemNum)) {
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (to.pstAreaContentItemList != nullptr && from.pstAreaContentItemList != nullptr) {
        for (uint32_t i = 0; i < from.udwAreaContentItemNum; ++i) {
            uint32_t udwResult = copyContentItem(site, to.pstAreaContentItemList[i], from.pstAreaContentItemList[i]);
            if (udwResult != 0) {
                return udwResult;
            }
        }
    }
    to.udwAreaContentItemNum = from.udwAreaContentItemNum;
    return 0;
}

// The queued page into the caller's; it leaves the list only when all of it
// fitted. A level whose caller array is null gets its count and nothing
// below it.
uint32_t takeProgramPage(const ExportSite &site, CIPMProgramPageInfoQryList &list, IPMProgramPageInfo &caller)
{
    IPMProgramPageInfo &page = list.front();
    if (caller.udwBlockNum < page.udwBlockNum) {
        logAt(site, LOG_LEVEL_ERR, "memory is not enough,user BlockNum:%d, device BlockNum:%d",
              static_cast<int>(caller.udwBlockNum), static_cast<int>(page.udwBlockNum));
        caller.udwBlockNum = page.udwBlockNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    caller.udwProgramPageID = page.udwProgramPageID;
    caller.udwSeqNum = page.udwSeqNum;
    caller.udwPlayTimeLength = page.udwPlayTimeLength;
    caller.udwPlayTimeType = page.udwPlayTimeType;
    copyTextField(caller.szThumbnailPath, page.szThumbnailPath);
    if (!levelFits(site, "ProgramPageThumb memory is not enough,user size:%d, device size:%d ",
                   caller.udwProgramPageThumbSize, page.udwProgramPageThumbSize)) {
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    copyEntries(caller.pcProgramPageThumb, page.pcProgramPageThumb, page.udwProgramPageThumbSize);
    caller.udwProgramPageThumbSize = page.udwProgramPageThumbSize;
    caller.udwBlockNum = page.udwBlockNum;
    if (caller.pstBlockList != nullptr && page.pstBlockList != nullptr) {
        for (uint32_t b = 0; b < page.udwBlockNum; ++b) {
            uint32_t udwResult = copyBlock(site, caller.pstBlockList[b], page.pstBlockList[b]);
            if (udwResult != 0) {
                return udwResult;
            }
        }
    }
    QueryRecordRelease<IPMProgramPageInfo>::release(page);
    list.popFront();
    return 0;
}

// ---- sub-systems: the backup addresses into the caller's array

uint32_t takeSubSystem(const ExportSite &site, CIPMSubSystemQryList &list, SubSystemInfo &caller)
{
    SubSystemInfo &rec = list.front();
    IPAddressInfo *pAddresses = caller.pstBackupIPAddressList;
    if (caller.udwBackupIPAddressNum < rec.udwBackupIPAddressNum) {
        logAt(site, LOG_LEVEL_ERR, "User Num:%d < Need num:%d", static_cast<int>(caller.udwBackupIPAddressNum),
              static_cast<int>(rec.udwBackupIPAddressNum));
        caller.udwBackupIPAddressNum = rec.udwBackupIPAddressNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (rec.udwBackupIPAddressNum != 0 && pAddresses == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "Need more memory");
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    caller = rec;
    copyEntries(pAddresses, rec.pstBackupIPAddressList, rec.udwBackupIPAddressNum);
    caller.pstBackupIPAddressList = pAddresses;
    QueryRecordRelease<SubSystemInfo>::release(rec);
    list.popFront();
    return 0;
}

// ---- table data: field names, rows and each row's cells

void copySlots(IPMTableText *pTo, const IPMTableText *pFrom, uint32_t udwNum)
{
    for (uint32_t i = 0; i < udwNum; ++i) {
        copyTextField(pTo[i], pFrom[i]);
    }
}

uint32_t takeTable(const ExportSite &site, CIPMTableDataList &list, TableData &caller)
{
    TableData &rec = list.front();
    if (caller.udwFieldNum < rec.udwFieldNum || caller.udwRowNum < rec.udwRowNum) {
        logAt(site, LOG_LEVEL_ERR, "Fail,memory is not enough, FieldNum:%d,RowNum:%d",
              static_cast<int>(caller.udwFieldNum), static_cast<int>(caller.udwRowNum));
        caller.udwFieldNum = rec.udwFieldNum;
        caller.udwRowNum = rec.udwRowNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    copyTextField(caller.szTableName, rec.szTableName);
    if (caller.pszFieldNameList != nullptr && rec.pszFieldNameList != nullptr) {
        copySlots(caller.pszFieldNameList, rec.pszFieldNameList, rec.udwFieldNum);
    }
    // The count is the table's even when no names were delivered, so it
    // never claims entries that were not written.
    caller.udwFieldNum = rec.udwFieldNum;
    if (caller.pstRowDataList != nullptr && rec.pstRowDataList != nullptr) {
        for (uint32_t i = 0; i < rec.udwRowNum; ++i) {
            TableRowData &to = caller.pstRowDataList[i];
            const TableRowData &from = rec.pstRowDataList[i];
            if (from.udwColumnNum == 0) {
                to.udwColumnNum = 0;
                continue;
            }
            if (from.udwColumnNum > to.udwColumnNum || to.pszColumnDataList == nullptr ||
                from.pszColumnDataList == nullptr) {
                logAt(site, LOG_LEVEL_ERR,
                      "Fail,memory is not enough, i:%d, SDK ColumnNum:%d, JUColumnNum:%d, SDK pstColumnData:%p,JU "
                      "pstColumnData :%p",
                      static_cast<int>(i), static_cast<int>(from.udwColumnNum), static_cast<int>(to.udwColumnNum),
                      static_cast<const void *>(from.pszColumnDataList),
                      static_cast<const void *>(to.pszColumnDataList));
                to.udwColumnNum = from.udwColumnNum;
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            copySlots(to.pszColumnDataList, from.pszColumnDataList, from.udwColumnNum);
            to.udwColumnNum = from.udwColumnNum;
        }
    }
    caller.udwRowNum = rec.udwRowNum;
    QueryRecordRelease<TableData>::release(rec);
    list.popFront();
    return 0;
}

}  // namespace

#define KV_HANDLE KV_ARG(lpFindHandle)
#define KV_FAMILY(LIST) QueryFamilyOf<LIST>::kFamily

// A FindNext whose record owns arrays: TAKE(site, list, caller) copies the
// front record into the caller's arrays and answers 0 or the code.
#define KV_IPM_FIND_NEXT_TAKE(NAME, TYPE, REC, LIST, TAKE)                                                      \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpFindHandle, TYPE *REC)                                         \
    {                                                                                                           \
        const ExportSite site = KV_SITE;                                                                        \
        return findNextWith<LIST>(site, lpFindHandle, {KV_HANDLE, KV_ARG(REC)}, KV_FAMILY(LIST), REC,           \
                                  [&site](LIST &list, TYPE &caller) { return TAKE(site, list, caller); });     \
    }

extern "C" {

// ---- programmes of a player

KV_FIND_ROW(KORVAL_IPM_FindProgramInfoList, (LPVOID lpUserID, UINT32 udwPlayerID), (KV_ARG(lpUserID)),
            CIPMPlayerProgramInfoQryList, dev.getIPMProgramInfoList(udwPlayerID, &list), ipmTexts(kFailLower))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextProgramInfo, IPMPlayerProgramInfo, pstIPMPlayerBasicCfg, 776,
                 CIPMPlayerProgramInfoQryList, KV_FAMILY(CIPMPlayerProgramInfoQryList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseProgramInfoList, kSucceedLower)

// ---- publishing tasks and publish checks

KV_FIND_ROW(KORVAL_IPM_FindPublishInfoList,
            (LPVOID lpUserID, UINT32 udwQueryType, IPMFindCond *pstFindCond, ListQueryResult *pstBatchOperateBasicInfo),
            (KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstBatchOperateBasicInfo)), CIPMPublishInfoList,
            dev.getPublishInfoList(udwQueryType, pstFindCond, &list, pstBatchOperateBasicInfo),
            ipmTexts(kFailedLpUser))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextPublishInfo, PublishInfo, pstPublishInfo, 2904, CIPMPublishInfoList,
                 KV_FAMILY(CIPMPublishInfoList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindClosePublishInfoList, kSucceedLower)

KV_FIND_ROW(KORVAL_IPM_FindPublishCheckInfoList,
            (LPVOID lpUserID, IPMFindCond *pstFindCond, ListQueryResult *pstBatchOperateBasicInfo),
            (KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstBatchOperateBasicInfo)), CIPMPublishCheckList,
            dev.getPublishCheckInfoList(pstFindCond, &list, pstBatchOperateBasicInfo), ipmTexts(kFailedLpUser))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextPublishCheckInfo, PublishCheckInfo, pstPublishCheckInfo, 1624,
                 CIPMPublishCheckList, KV_FAMILY(CIPMPublishCheckList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindClosePublishCheckInfoList, kSucceedLower)

KV_FIND_ROW(KORVAL_IPM_FindPlayerNameInfoList, (LPVOID lpUserID, UINT32 udwPublishGroupID), (KV_ARG(lpUserID)),
            CIPMPlayerNameList, dev.getIPMPlayerNameInfoList(udwPublishGroupID, &list), ipmTexts(kFailLower))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextPlayerNameInfo, PlayerNameInfo, pstPlayerNameInfo, 516, CIPMPlayerNameList,
                 KV_FAMILY(CIPMPlayerNameList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindClosePlayerNameInfoList, kSucceedLower)

// ---- players, programmes and order plans

KV_FIND_ROW(KORVAL_IPM_FindPlayerBasicInfoList, (LPVOID lpUserID), (KV_ARG(lpUserID)), CIPMPlayerBasicInfoQryList,
            dev.getIPMPlayerBasicInfoList(&list), ipmTexts(kFailLower))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextPlayerBasicInfo, IPMPlayerBasicCfg, pstIPMPlayerBasicCfg, 696,
                 CIPMPlayerBasicInfoQryList, KV_FAMILY(CIPMPlayerBasicInfoQryList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindClosePlayerBasicInfoList, kSucceedLower)

KV_FIND_ROW(KORVAL_IPM_FindProgramBasicInfoList,
            (LPVOID lpUserID, IPMFindCond *pstFindCond, ListQueryResult *pstOperateResult),
            (KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstOperateResult)), CIPMProgramBasicInfoQryList,
            dev.getIPMProgramBasicInfoList(pstFindCond, &list, pstOperateResult), ipmTexts(kFailLower))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextProgramBasicInfo, IPMProgramBasicInfo, pstIPMProgramBasicInfo, 1816,
                 CIPMProgramBasicInfoQryList, KV_FAMILY(CIPMProgramBasicInfoQryList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseProgramBasicInfoList, kSucceedLower)

KV_FIND_ROW(KORVAL_IPM_FindOrderPlanInfoList,
            (LPVOID lpUserID, IPMFindCond *pstFindCond, ListQueryResult *pstOperateResult),
            (KV_ARG(lpUserID), KV_ARG(pstFindCond), KV_ARG(pstOperateResult)), CIPMOrderPlanInfoQryList,
            dev.getIPMOrderPlanInfoList(pstFindCond, &list, pstOperateResult), ipmTexts(kFailLower))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextOrderPlanInfo, IPMOrderPlanInfo, pstIPMOrderPlanInfo, 1120,
                 CIPMOrderPlanInfoQryList, KV_FAMILY(CIPMOrderPlanInfoQryList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseOrderPlanInfoList, kSucceedLower)

// ---- media materials

KV_FIND_ROW(KORVAL_IPM_FindMediaMaterialInfoList,
            (LPVOID lpUserID, UINT32 udwOrgID, UINT32 udwLimit, UINT32 udwOffset,
             ListQueryResult *pstBatchOperateBasicInfo),
            (KV_ARG(lpUserID), KV_ARG(pstBatchOperateBasicInfo)), CIPMMediaMaterialInfoList,
            dev.getMediaMaterialInfoList(udwOrgID, udwLimit, udwOffset, &list, pstBatchOperateBasicInfo),
            ipmTexts(kFailedLpUser))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextMediaMaterialInfo, MediaMaterialInfo, pstMediaMaterialInfo, 3616,
                 CIPMMediaMaterialInfoList, KV_FAMILY(CIPMMediaMaterialInfoList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseMediaMaterialInfoList, kSucceedLower)

// ---- sub-systems and their device bindings

KV_FIND_ROW(KORVAL_IPM_FindSubSystemCfgList, (LPVOID lpUserID, UINT32 *pudwSubSystemNum),
            (KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"),
             KV_ARG_TEXT(pudwSubSystemNum, "Invalid param, pudwSubSystemNum: %p")),
            CIPMSubSystemQryList, dev.getSubSystemCfgList(pudwSubSystemNum, &list),
            ipmTexts(kFailUpperUser, kSucceedLower))
KV_IPM_FIND_NEXT_TAKE(KORVAL_IPM_FindNextSubSystemCfg, SubSystemInfo, pstSubSystemInfo, CIPMSubSystemQryList,
                      takeSubSystem)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseSubSystemCfgList, kSucceedUpper)

KV_FIND_ROW(KORVAL_IPM_FindDeviceBindList, (LPVOID lpUserID, UINT32 udwSubSystemID, UINT32 *pudwDeviceNum),
            (KV_ARG_TEXT(lpUserID, "Invalid param, lpUserID: %p"),
             KV_ARG_TEXT(pudwDeviceNum, "Invalid param, pudwDeviceNum: %p")),
            CIPMDeviceBindQryList, dev.getDeviceBindList(udwSubSystemID, pudwDeviceNum, &list),
            ipmTexts(kFailUpperUser, kSucceedLower))
KV_FIND_NEXT_ROW(KORVAL_IPM_FindNextDeviceBind, DeviceBindInfo, pstDeviceInfo, 388, CIPMDeviceBindQryList,
                 KV_FAMILY(CIPMDeviceBindQryList), KV_HANDLE)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseDeviceBindList, kSucceedUpper)

// ---- table data of a database resource

KV_FIND_ROW(KORVAL_IPM_FindTableDataList,
            (LPVOID lpUserID, UINT32 udwID, const CHAR *pszCommand, UINT32 *udwDataNum),
            (KV_ARG(lpUserID), KV_ARG(pszCommand), KV_ARG(udwDataNum)), CIPMTableDataList,
            dev.getTableDataList(udwID, pszCommand, udwDataNum, &list), ipmTexts(kFailUserFmt))
KV_IPM_FIND_NEXT_TAKE(KORVAL_IPM_FindNextTableDataInfo, TableData, pstTableData, CIPMTableDataList, takeTable)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseTableDataList, kSucceedUpper)

// ---- the pages of a programme

KV_FIND_ROW(KORVAL_IPM_FindProgramContentInfoList, (LPVOID lpUserID, UINT32 udwProgramID), (KV_ARG(lpUserID)),
            CIPMProgramPageInfoQryList,
            dev.getIPMProgramContentInfoList(static_cast<int32_t>(udwProgramID), &list), ipmTexts(kFailedLpUser))
KV_IPM_FIND_NEXT_TAKE(KORVAL_IPM_FindNextProgramContentInfo, IPMProgramPageInfo, pstIPMProgramPageInfo,
                      CIPMProgramPageInfoQryList, takeProgramPage)
KV_FIND_CLOSE_ROW(KORVAL_IPM_FindCloseProgramContentInfoList, kSucceedLower)

}  // extern "C"
