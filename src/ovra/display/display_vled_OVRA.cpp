// The display area's virtual LED boards: text boards and clocks drawn over a
// wall's scene, under ".../TVWalls/%u/Scenes/VirtualLEDs". A board points to
// its clock style; the lists give every board a block of its own.
#include <cjson/cJSON.h>

#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/display/vled_board.h"

namespace ns_Velkit {

namespace {

constexpr const char kBoardsFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/VirtualLEDs";
constexpr const char kBoardFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/VirtualLEDs/%u";

// The request's reply carries the new "LastChange" (a reply without one
// leaves the caller's counter as it was); read(pData) may take more.
template <typename Read>
uint32_t changeBoards(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                      const std::string &strBody, uint32_t *pudwLastChange, Read &&read)
{
    return ovraRequest(site, area, enVerb, pszPath, strBody, [&](const cJSON *pData) {
        if (pudwLastChange != nullptr) {
            (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        }
        read(pData);
        return 0u;
    });
}
uint32_t changeBoards(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                      const std::string &strBody, uint32_t *pudwLastChange)
{
    return changeBoards(site, area, enVerb, pszPath, strBody, pudwLastChange, [](const cJSON *) {});
}

}  // namespace

uint32_t CDisplayOVRA::findZRVirtualLEDList(uint32_t udwTVWallID, CZRVirtualLEDInfoQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kBoardsFmt, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum == 0) {
            KLOG_ERR("VirtualLEDInfos Num is NULL");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pBoards = jsonMember(pData, "VirtualLEDInfoList");
        if (pBoards == nullptr) {
            pBoards = jsonMember(pData, "VirtualLEDInfos");
        }
        if (!cJSON_IsArray(pBoards)) {
            KLOG_ERR("VirtualLEDInfos is NULL");
            return kErrUnspecified;
        }
        // The array's own length decides; "Num" only says whether there is one.
        for (const cJSON *pItem = pBoards->child; pItem != nullptr; pItem = pItem->next) {
            ZRVirtualLEDInfo stBoard{};
            stBoard.pstClockStyle = KV_NEW(ZRClockStyle);
            if (stBoard.pstClockStyle == nullptr) {
                // The boards queued so far go with the list.
                return KORVAL_E_NO_MEMORY;
            }
            vledReadBoard(pItem, stBoard);
            pList->push(stBoard);
        }
        return 0u;
    });
}

uint32_t CDisplayOVRA::createZRVirtualLED(uint32_t udwTVWallID, ZRVirtualLEDInfo *pstVirtualLEDInfo,
                                          uint32_t *pudwLastChange)
{
    if (pstVirtualLEDInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwRet = vledBoardBody(*pstVirtualLEDInfo, kVledAllParts, true, VledFontOrder::Display, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const OvraPath<512> path(kBoardsFmt, udwTVWallID);
    return changeBoards(OVRA_HERE, *this, OvraVerb::Post, path, strBody, pudwLastChange, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstVirtualLEDInfo->udwID);
    });
}

uint32_t CDisplayOVRA::deleteZRAllVirtualLED(uint32_t udwTVWallID, uint32_t *pudwLastChange)
{
    const OvraPath<512> path(kBoardsFmt, udwTVWallID);
    return changeBoards(OVRA_HERE, *this, OvraVerb::Delete, path, std::string(), pudwLastChange);
}

uint32_t CDisplayOVRA::getZRVirtualLED(uint32_t udwTVWallID, ZRVirtualLEDInfo *pstVirtualLEDInfo)
{
    if (pstVirtualLEDInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstVirtualLEDInfo->pstClockStyle == nullptr) {
        KLOG_WAR("%s", kNoClockStyleText);
    }
    const OvraPath<512> path(kBoardFmt, udwTVWallID, pstVirtualLEDInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        vledReadBoard(pData, *pstVirtualLEDInfo);
        return 0u;
    });
}

uint32_t CDisplayOVRA::setZRVirtualLED(uint32_t udwTVWallID, const ZRVirtualLEDInfo *pstVirtualLEDInfo,
                                       uint32_t *pudwLastChange)
{
    if (pstVirtualLEDInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The clock style travels with the font or the content.
    const uint32_t udwParts = pstVirtualLEDInfo->udwChangeMask;
    const bool bWithClock = (udwParts & (KORVAL_ZR_VLED_FONT | KORVAL_ZR_VLED_CONTENT)) != 0;
    std::string strBody;
    const uint32_t udwRet = vledBoardBody(*pstVirtualLEDInfo, udwParts, bWithClock, VledFontOrder::Display, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const OvraPath<512> path(kBoardFmt, udwTVWallID, pstVirtualLEDInfo->udwID);
    return changeBoards(OVRA_HERE, *this, OvraVerb::Put, path, strBody, pudwLastChange);
}

uint32_t CDisplayOVRA::deleteZRVirtualLED(uint32_t udwTVWallID, uint32_t udwLEDID, uint32_t *pudwLastChange)
{
    const OvraPath<512> path(kBoardFmt, udwTVWallID, udwLEDID);
    return changeBoards(OVRA_HERE, *this, OvraVerb::Delete, path, std::string(), pudwLastChange);
}

}  // namespace ns_Velkit
