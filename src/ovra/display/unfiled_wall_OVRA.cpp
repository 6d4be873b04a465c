// The older "Manage" TV walls: list, read, create, modify and delete under
// "/OVRA/V1.0/Manage/TVWalls". They share the first-generation record with
// the display area, but send the format as its code and name the counts
// and keys in their own way.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/ovra_id_list.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 512;
constexpr const char kManageWalls[] = "/OVRA/V1.0/Manage/TVWalls";
// The older reply carries at most this many special formats.
constexpr uint32_t kManageSpecialFormats = 32;

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// One wall as the older body sends it: every key, empty tables included,
// the counts as the record holds them and never more entries than it holds.
constexpr OvraField kManageLED[] = {
    OVRA_U32(ZRTVWallCfg, stLEDResolution.udwWidth, "Width"),
    OVRA_U32(ZRTVWallCfg, stLEDResolution.udwHeight, "Height"),
};
constexpr OvraField kManageSpecialLED[] = {
    OVRA_U32(ZRTVWallSpecialLEDResolution, udwScreenID, "ScreenIndex"),
    OVRA_U32(ZRTVWallSpecialLEDResolution, udwWidth, "Width"),
    OVRA_U32(ZRTVWallSpecialLEDResolution, udwHeight, "Height"),
};
constexpr OvraField kManageSpecialFormat[] = {
    OVRA_U32(ZRTVWallSpecialFormat, udwScreenID, "ScreenIndex"),
    OVRA_U32(ZRTVWallSpecialFormat, udwFormat, "Format"),
};
constexpr OvraField kManageVideoOut[] = {
    OVRA_U32(ZRTVWallVideoOutInfo, udwScreenID, "ScreenIndex"),
    OVRA_U32(ZRTVWallVideoOutInfo, udwVideoOutID, "VideoOutID"),
};
constexpr OvraField kManageWall[] = {
    OVRA_TEXT(ZRTVWallCfg, szName, "Name"),
    OVRA_U32(ZRTVWallCfg, udwTvwallType, "TvwallType"),
    OVRA_I32(ZRTVWallCfg, dwADUDeviceID, "ADUDeviceID"),
    OVRA_U32(ZRTVWallCfg, udwFormat, "Format"),
    OVRA_U32(ZRTVWallCfg, udwRowScreenNum, "RowScreenNums"),
    OVRA_U32(ZRTVWallCfg, udwColumnScreenNum, "ColumnScreenNums"),
    OVRA_U32(ZRTVWallCfg, udwSpecialFormatNum, "SpecialFormatsNums"),
    OVRA_OBJ(ZRTVWallCfg, "LEDResolution", kManageLED),
    OVRA_U32(ZRTVWallCfg, udwSpecialLEDResolutionNum, "SpecialLEDResolutionNums"),
    OVRA_ARRAY(ZRTVWallCfg, udwSpecialLEDResolutionNum, astSpecialLEDResolution, nullptr, "SpecialLEDResolution",
               kManageSpecialLED)
        .countApart(),
    OVRA_ARRAY(ZRTVWallCfg, udwSpecialFormatNum, astSpecialFormats, nullptr, "SpecialFormats", kManageSpecialFormat)
        .countApart(),
    OVRA_U32(ZRTVWallCfg, udwVideoOutInfoNum, "VideoOutInfosNums"),
    OVRA_ARRAY(ZRTVWallCfg, udwVideoOutInfoNum, astVideoOutInfos, nullptr, "VideoOutInfos", kManageVideoOut)
        .countApart(),
};

cJSON *manageBody(const ZRTVWallCfg &c)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr || ovraWriteRecord(pRoot.get(), kManageWall, c) != 0) {
        return nullptr;
    }
    return pRoot.release();
}

}  // namespace

uint32_t CUnfiledOVRA::parseZRTVWallCfgInfo(const cJSON *pJsTVWallInfo, ZRTVWallCfg *pstTVWallCfg)
{
    if (pJsTVWallInfo == nullptr || cJSON_IsNull(pJsTVWallInfo)) {
        KLOG_ERR("pJsTVWallInfo is NULL");
        return KORVAL_E_NULL_OBJECT;
    }
    // Hand-built: each table's count ends as the entries read, by its own rule for a missing list.
    ZRTVWallCfg &c = *pstTVWallCfg;
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "TVWallID", c.udwID);
    (void)CJsonFunc::GetStringByKey(pJsTVWallInfo, "Name", sizeof(c.szName), c.szName);
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "TvwallType", c.udwTvwallType);
    (void)CJsonFunc::GetINT32(pJsTVWallInfo, "ADUDeviceID", c.dwADUDeviceID);
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "RowScreenNums", c.udwRowScreenNum);
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "ColumnScreenNums", c.udwColumnScreenNum);
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "Format", c.udwFormat);
    const cJSON *pLED = jsonMember(pJsTVWallInfo, "LEDResolution");
    if (pLED == nullptr) {
        KLOG_DBG("LEDResolution is NULL");
    } else {
        (void)CJsonFunc::GetUIntByKey(pLED, "Width", c.stLEDResolution.udwWidth);
        (void)CJsonFunc::GetUIntByKey(pLED, "Height", c.stLEDResolution.udwHeight);
    }

    // Every count ends as the entries written: a count the device sent for
    // a table it did not list would point the caller past the record.
    uint32_t udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "SpecialFormatsNums", udwCount);
    const cJSON *pFormats = jsonMember(pJsTVWallInfo, "SpecialFormats");
    if (pFormats == nullptr) {
        KLOG_DBG("SpecialFormats is NULL");
        udwCount = 0;
    }
    udwCount = std::min({udwCount, ovraArraySize(pFormats), kManageSpecialFormats});
    c.udwSpecialFormatNum = udwCount;
    ovraReadObjects(pFormats, c.astSpecialFormats, udwCount, [](const cJSON *pEntry, ZRTVWallSpecialFormat &e, uint32_t) {
        (void)CJsonFunc::GetUIntByKey(pEntry, "ScreenIndex", e.udwScreenID);
        (void)CJsonFunc::GetUIntByKey(pEntry, "Format", e.udwFormat);
    });

    udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "SpecialLEDResolutionNums", udwCount);
    const cJSON *pLEDs = jsonMember(pJsTVWallInfo, "SpecialLEDResolution");
    if (pLEDs == nullptr) {
        KLOG_DBG("SpecialLEDResolution is NULL");
        udwCount = 0;
    }
    udwCount = std::min({udwCount, ovraArraySize(pLEDs), static_cast<uint32_t>(KORVAL_ZR_MAX_SPECIAL_LED_RESOLUTION)});
    c.udwSpecialLEDResolutionNum = udwCount;
    ovraReadObjects(pLEDs, c.astSpecialLEDResolution, udwCount,
                    [](const cJSON *pEntry, ZRTVWallSpecialLEDResolution &e, uint32_t) {
                        (void)CJsonFunc::GetUIntByKey(pEntry, "ScreenIndex", e.udwScreenID);
                        (void)CJsonFunc::GetUIntByKey(pEntry, "Width", e.udwWidth);
                        (void)CJsonFunc::GetUIntByKey(pEntry, "Height", e.udwHeight);
                    });

    udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pJsTVWallInfo, "VideoOutInfosNums", udwCount);
    const cJSON *pOuts = jsonMember(pJsTVWallInfo, "VideoOutInfos");
    if (udwCount != 0 && pOuts == nullptr) {
        KLOG_ERR("Get ZR TVWall video out info list failed");
        return kErrUnspecified;
    }
    udwCount = std::min({udwCount, ovraArraySize(pOuts), static_cast<uint32_t>(KORVAL_ZR_MAX_WALL_VIDEO_OUT)});
    c.udwVideoOutInfoNum = udwCount;
    ovraReadObjects(pOuts, c.astVideoOutInfos, udwCount, [](const cJSON *pEntry, ZRTVWallVideoOutInfo &e, uint32_t) {
        (void)CJsonFunc::GetUIntByKey(pEntry, "ScreenIndex", e.udwScreenID);
        (void)CJsonFunc::GetUIntByKey(pEntry, "VideoOutID", e.udwVideoOutID);
    });
    return 0;
}

uint32_t CUnfiledOVRA::getZRTVWallCfgList(CZRTVWallCfgQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kManageWalls, "", [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNums = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Nums", udwNums);
        const cJSON *pWalls = jsonMember(pData, "TVWalls");
        if (udwNums != 0 && pWalls == nullptr) {
            KLOG_ERR("failed, TVWalls is NULL");
            return KORVAL_E_JSON_NODE;
        }
        // A count beyond the list stops at its first missing element.
        CJsonCursor walls(pWalls);
        for (uint32_t i = 0; i < udwNums; ++i) {
            std::unique_ptr<ZRTVWallCfg> pCfg(new ZRTVWallCfg());
            uint32_t udwRet = parseZRTVWallCfgInfo(walls.next(), pCfg.get());
            if (udwRet != 0) {
                KLOG_ERR("failed, parse TVWall cfg failed, retcode: %d, ", static_cast<int32_t>(udwRet));
                return udwRet;
            }
            if (!pList->push(*pCfg)) {
                break;
            }
        }
        return 0u;
    });
}

uint32_t CUnfiledOVRA::getZRTVWallCfg(uint32_t udwTVWallID, ZRTVWallCfg *pstTVWallCfg)
{
    if (pstTVWallCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<kPathSize> path("%s/%u", kManageWalls, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) {
        uint32_t udwRet = parseZRTVWallCfgInfo(pData, pstTVWallCfg);
        if (udwRet != 0) {
            KLOG_ERR("failed, retcode: %d, TVWallID: %u ", static_cast<int32_t>(udwRet), udwTVWallID);
        }
        return udwRet;
    });
}

uint32_t CUnfiledOVRA::createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg)
{
    if (pstTVWallCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply oReply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, kManageWalls, manageBody(*pstTVWallCfg), true, &oReply);
    if (udwRet != 0) {
        return udwRet;
    }
    if (!oReply.createdID(pstTVWallCfg->udwID)) {
        KLOG_ERR("get TVWallID failed, createdID: %p", static_cast<const void *>(nullptr));
        return kErrUnspecified;
    }
    return 0;
}

uint32_t CUnfiledOVRA::modifyZRTVWallCfg(uint32_t udwTVWallID, const ZRTVWallCfg *pstTVWallCfg)
{
    if (pstTVWallCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<kPathSize> path("%s/%u", kManageWalls, udwTVWallID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, manageBody(*pstTVWallCfg), true, nullptr);
}

uint32_t CUnfiledOVRA::deleteZRTVWalList(ZRIDResultList *pstTVWallIDList)
{
    return ovraDeleteIDList(*this, OVRA_HERE, kManageWalls, pstTVWallIDList, "Invalid param, pstTVWallIDList : %p",
                            "Result Data is NULL");
}

}  // namespace ns_Velkit
