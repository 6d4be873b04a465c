#include "src/core/ipm_record_tree.h"

#include "common/bp/mem_management.h"

namespace ns_Velkit {

namespace {

template <typename E>
void freeArray(E *&p, uint32_t &udwCount)
{
    KV_DELETE_ARRAY(p);
    p = nullptr;
    udwCount = 0;
}

}  // namespace

void releaseDatabaseDisplay(DatabaseDisplay &stDisplay)
{
    if (stDisplay.pstTableList != nullptr) {
        for (uint32_t i = 0; i < stDisplay.udwTableNum; ++i) {
            TableDisplayStyle &stTable = stDisplay.pstTableList[i];
            freeArray(stTable.stHeader.pstFieldList, stTable.stHeader.udwFieldNum);
            freeArray(stTable.pstSpecialCellList, stTable.udwSpecialCellNum);
        }
    }
    freeArray(stDisplay.pstTableList, stDisplay.udwTableNum);
}

void releaseProgramPageTree(IPMProgramPageInfo &stPage)
{
    if (stPage.pstBlockList != nullptr) {
        for (uint32_t b = 0; b < stPage.udwBlockNum; ++b) {
            IPMBlockInfo &stBlock = stPage.pstBlockList[b];
            if (stBlock.pstAreaContentItemList != nullptr) {
                for (uint32_t i = 0; i < stBlock.udwAreaContentItemNum; ++i) {
                    releaseDatabaseDisplay(stBlock.pstAreaContentItemList[i].stDatabase);
                }
            }
            freeArray(stBlock.pstAreaContentItemList, stBlock.udwAreaContentItemNum);
        }
    }
    freeArray(stPage.pstBlockList, stPage.udwBlockNum);
}

void releaseTableData(TableData &stTable)
{
    freeArray(stTable.pszFieldNameList, stTable.udwFieldNum);
    if (stTable.pstRowDataList != nullptr) {
        for (uint32_t r = 0; r < stTable.udwRowNum; ++r) {
            TableRowData &stRow = stTable.pstRowDataList[r];
            freeArray(stRow.pszColumnDataList, stRow.udwColumnNum);
        }
    }
    freeArray(stTable.pstRowDataList, stTable.udwRowNum);
}

}  // namespace ns_Velkit
