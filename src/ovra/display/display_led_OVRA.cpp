// The display area: the LED-wall layout and its mapping, and the receiving
// cards behind the screen (status, physical parameters, driver-chip
// configuration, gamma, commit, bad points, upgrade, reboot, task progress).
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/unfiled_lists.h"

namespace ns_Velkit {

namespace {

constexpr const char *kLEDWallPath = "/OVRA/V1.0/System/Displayer/LEDWall";
constexpr const char *kMappingPath = "/OVRA/V1.0/System/Displayer/LEDWall/Mapping";
constexpr const char *kCardsPath = "/OVRA/V1.0/System/Displayer/Output/ReceiveCards";
constexpr const char *kCardsStatusPath = "/OVRA/V1.0/System/Displayer/Output/ReceiveCards/Status";
constexpr const char *kParamCfgPath = "/OVRA/V1.0/System/Displayer/Output/ReceiveCards/ParamConfig";
constexpr const char *kGammaPath = "/OVRA/V1.0/System/Displayer/Output/ReceiveCards/Gamma";
constexpr const char *kCardsCommitPath = "/OVRA/V1.0/System/Displayer/Output/ReceiveCards/Commit";
constexpr const char *kBadPointPath = "/OVRA/V1.0/System/Displayer/Output/ReceiveCards/ClearBadPoint";
constexpr const char *kUpgradePath = "/OVRA/V1.0/System/Displayer/ReceiveCard/Upgrade";
constexpr const char *kRebootPath = "/OVRA/V1.0/System/Displayer/ReceiveCard/Reboot";

// ---- the keys of the records, one line each

constexpr OvraField kSignalBackup[] = {
    OVRA_TEXT(ZRSignalBackupInfo, szMasterDevice, "MasterDevice"),
    OVRA_U32(ZRSignalBackupInfo, udwMasterPortID, "MasterPortID"),
    OVRA_TEXT(ZRSignalBackupInfo, szBackupDevice, "BackupDevice"),
    OVRA_U32(ZRSignalBackupInfo, udwBackupPortID, "BackupPortID"),
};
constexpr OvraField kLayoutHead[] = {
    OVRA_U32(ZRLEDWallLayoutInfo, udwID, "ID"),
    OVRA_TEXT(ZRLEDWallLayoutInfo, szName, "Name"),
    OVRA_U32(ZRLEDWallLayoutInfo, udwRowNum, "RowNum"),
    OVRA_U32(ZRLEDWallLayoutInfo, udwColumnNum, "ColumnNum"),
    OVRA_I32(ZRLEDWallLayoutInfo, dwZoomEnabled, "ZoomEnabled"),
    OVRA_U32(ZRLEDWallLayoutInfo, udwUsageMode, "UsageMode"),
};
constexpr OvraField kWiredCard[] = {
    OVRA_U32(ZRWiredCardInfo, udwRowNo, "RowNo"),
    OVRA_U32(ZRWiredCardInfo, udwColumnNo, "ColumnNo"),
};
constexpr OvraField kWiredCfgHead[] = {
    OVRA_U32(ZRWiredCfg, udwVideoOutID, "VideoOutID"),
    OVRA_U32(ZRWiredCfg, udwReceiveCardNum, "ReceiveCardNum"),
};
// The count goes as the caller set it; the record holds 64 places.
constexpr OvraField kWiredCfgBody[] = {
    OVRA_U32(ZRWiredCfg, udwVideoOutID, "VideoOutID"),
    OVRA_U32(ZRWiredCfg, udwReceiveCardNum, "ReceiveCardNum"),
    OVRA_ARRAY(ZRWiredCfg, udwReceiveCardNum, astReceiveCardInfoList, "ReceiveCardNum", "ReceiveCardInfoList",
               kWiredCard)
        .countApart(),
};
constexpr OvraField kMapping[] = {
    OVRA_I32(ZRLEDWallMappingInfo, dwEnabled, "Enabled"),
    OVRA_TEXT(ZRLEDWallMappingInfo, szMappingName, "MappingName"),
};
constexpr OvraField kIDAndLastChange[] = {
    OVRA_U32(ZRIDAndLastChange, udwLastChange, "LastChange"),
    OVRA_U32(ZRIDAndLastChange, udwID, "ID"),
};
constexpr OvraField kCardsStatusHead[] = {
    OVRA_U32(ZRRecvCardsStatusInfo, udwVideoOutID, "VideoOutID"),
    OVRA_U32(ZRRecvCardsStatusInfo, udwVideoOutIndex, "VideoOutIndex"),
    OVRA_U32(ZRRecvCardsStatusInfo, udwReceiveCardNum, "ReceiveCardNum"),
};
constexpr OvraField kCardStatus[] = {
    OVRA_U32(ZRRecvCardStatus, udwIndex, "Index"),
    OVRA_U32(ZRRecvCardStatus, udwStatus, "Status"),
    OVRA_TEXT(ZRRecvCardStatus, szReceiveCardType, "ReceiveCardType"),
    OVRA_U32(ZRRecvCardStatus, udwChipType, "ChipType"),
    OVRA_U32(ZRRecvCardStatus, udwHight, "Hight"),
    OVRA_U32(ZRRecvCardStatus, udwWidth, "Width"),
    OVRA_TEXT(ZRRecvCardStatus, szVersion, "Version"),
    OVRA_U32(ZRRecvCardStatus, udwTemperature, "Temperature"),
    OVRA_U32(ZRRecvCardStatus, udwVoltage, "Voltage"),
    OVRA_U32(ZRRecvCardStatus, udwRunTime, "RunTime"),
};
constexpr OvraField kModule[] = {
    OVRA_U32(ZRRecvCardModuleInfo, udwChipType, "ChipType"),
    OVRA_TEXT(ZRRecvCardModuleInfo, szDecodeIC, "DecodeIC"),
    OVRA_U32(ZRRecvCardModuleInfo, udwSannNum, "SannNum"),
    OVRA_U32(ZRRecvCardModuleInfo, udwModuleWidth, "ModuleWidth"),
    OVRA_U32(ZRRecvCardModuleInfo, udwModuleHigh, "ModuleHigh"),
};
constexpr OvraField kBox[] = {
    OVRA_U32(ZRRecvCardBoxInfo, udwBoxWidth, "BoxWidth"),
    OVRA_U32(ZRRecvCardBoxInfo, udwBoxHigh, "BoxHigh"),
    OVRA_U32(ZRRecvCardBoxInfo, udwCascade, "Cascade"),
    OVRA_U32(ZRRecvCardBoxInfo, udwDataGroups, "DataGroups"),
};
constexpr OvraField kSwap[] = {
    OVRA_U32(ZRDataGroupSwap, udwIndex, "Index"),
    OVRA_U32(ZRDataGroupSwap, udwValue, "Value"),
};
constexpr OvraField kGamma[] = {
    OVRA_U32(ZRGammaInfo, udwIndex, "Index"),
    OVRA_U32(ZRGammaInfo, udwValue, "Value"),
};
constexpr OvraField kRegisterGroup[] = {
    OVRA_U32(ZRRegisterGroup, udwRedChipRegister, "RedChipRegister"),
    OVRA_U32(ZRRegisterGroup, udwGreenChipRegister, "GreenChipRegister"),
    OVRA_U32(ZRRegisterGroup, udwBlueChipRegister, "BlueChipRegister"),
};
// The register texts of one chip family and the twenty values of the other.
constexpr OvraField kRegisterTexts[] = {
    OVRA_TEXT(ZRRecvCardsParamCfg, szPmData, "PmData"),
    OVRA_TEXT(ZRRecvCardsParamCfg, szDmFirstData, "DmFirstData"),
    OVRA_TEXT(ZRRecvCardsParamCfg, szDmSecondData, "DmSecondData"),
    OVRA_TEXT(ZRRecvCardsParamCfg, szDmThirdData, "DmThirdData"),
    OVRA_TEXT(ZRRecvCardsParamCfg, szBitData, "BitData"),
};
constexpr OvraField kParamHead[] = {
    OVRA_U32(ZRRecvCardsParamCfg, udwChipType, "ChipType"),
    OVRA_OBJ(ZRRecvCardsParamCfg, "LS9929", kRegisterTexts),
};
constexpr OvraField kChipValues[] = {
    OVRA_U32(ZRRecvCardsParamCfg, udwDCLKRate, "DCLKRate"),
    OVRA_U32(ZRRecvCardsParamCfg, udwDCLKPhase, "DCLKPhase"),
    OVRA_U32(ZRRecvCardsParamCfg, udwDCLKDutyCycle, "DCLKDutyCycle"),
    OVRA_U32(ZRRecvCardsParamCfg, udwDivisionFactor, "DivisionFactor"),
    OVRA_U32(ZRRecvCardsParamCfg, udwGCLKRate, "GCLKRate"),
    OVRA_U32(ZRRecvCardsParamCfg, udwGCLKPhase, "GCLKPhase"),
    OVRA_U32(ZRRecvCardsParamCfg, udwGCLKDutyCycle, "GCLKDutyCycle"),
    OVRA_U32(ZRRecvCardsParamCfg, udwRefreshFrequency, "RefreshFrequency"),
    OVRA_U32(ZRRecvCardsParamCfg, udwRefreshPower, "RefreshPower"),
    OVRA_U32(ZRRecvCardsParamCfg, udwGrayLevel, "GrayLevel"),
    OVRA_U32(ZRRecvCardsParamCfg, udwLineBlankTimes, "LineBlankTimes"),
    OVRA_U32(ZRRecvCardsParamCfg, udwNewLineTime, "NewLineTime"),
    OVRA_U32(ZRRecvCardsParamCfg, udwEndTimeOfAfterglow, "EndTimeOfAfterglow"),
    OVRA_U32(ZRRecvCardsParamCfg, udwAfterglowClearEnable, "AfterglowClearEnable"),
    OVRA_U32(ZRRecvCardsParamCfg, udwVanishPotentialLevel, "VanishPotentialLevel"),
    OVRA_U32(ZRRecvCardsParamCfg, udwVanishEnhancementEnabled, "VanishEnhancementEnabled"),
    OVRA_U32(ZRRecvCardsParamCfg, udwMaxnumOfBrightness, "MaxnumOfBrightness"),
    OVRA_U32(ZRRecvCardsParamCfg, udwEffectiveRateOfBrightness, "EffectiveRateOfBrightness"),
    OVRA_U32(ZRRecvCardsParamCfg, udwDisplayMode, "DisplayMode"),
    OVRA_U32(ZRRecvCardsParamCfg, udwSaveEnergyMode, "SaveEnergyMode"),
};

uint32_t readCount(const cJSON *pList, uint32_t udwLimit)
{
    return std::min(ovraArraySize(pList), udwLimit);
}

// "SignalBackupListNum" and, for a non-zero count, "SignalBackupList": the
// caller's entries, or an empty list when it gave none (by hand: the
// description would refuse a count without its entries).
uint32_t addSignalBackups(cJSON *pRoot, uint32_t udwNum, const ZRSignalBackupInfo *pList)
{
    cJSON_AddNumberToObject(pRoot, "SignalBackupListNum", udwNum);
    if (udwNum == 0) {
        return 0;
    }
    cJSON *pArray = cJSON_AddArrayToObject(pRoot, "SignalBackupList");
    if (pList == nullptr) {
        return pArray != nullptr ? 0 : KORVAL_E_NO_MEMORY;
    }
    return ovraAddRecords(pArray, pList, udwNum, kSignalBackup);
}

// The device's signal backups into the caller's array, whose capacity is the
// count on entry. Without an array the count becomes the device's, so that
// the caller can allocate and read again (by hand: the description has no
// such count).
void readSignalBackups(const cJSON *pData, uint32_t &udwNum, ZRSignalBackupInfo *pList)
{
    uint32_t udwDevice = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "SignalBackupListNum", udwDevice);
    if (udwDevice == 0) {
        return;
    }
    if (pList == nullptr) {
        udwNum = udwDevice;
        KLOG_WAR("pstSignalBackupList is NULL , need malloc memery!");
        return;
    }
    const cJSON *pArray = jsonMember(pData, "SignalBackupList");
    if (pArray == nullptr) {
        return;
    }
    const uint32_t n = readCount(pArray, std::min(udwNum, udwDevice));
    udwNum = n;
    ovraReadRecords(pArray, pList, n, kSignalBackup);
}

cJSON *layoutBody(const ZRLEDWallLayoutInfo &stLayout, const ZRWiredCfg *pCfgs)
{
    // Hand-built: the wired configurations are the caller's second argument.
    cJSON *pRoot = cJSON_CreateObject();
    uint32_t udwRet = ovraWriteRecord(pRoot, kLayoutHead, stLayout);
    if (udwRet == 0) {
        cJSON_AddNumberToObject(pRoot, "WiredCfgNum", stLayout.udwWiredCfgNum);
        udwRet = ovraAddRecords(cJSON_AddArrayToObject(pRoot, "WiredCfgList"), pCfgs, stLayout.udwWiredCfgNum,
                                kWiredCfgBody);
    }
    if (udwRet == 0) {
        udwRet = addSignalBackups(pRoot, stLayout.udwSignalBackupListNum, stLayout.pstSignalBackupList);
    }
    if (udwRet != 0) {
        cJSON_Delete(pRoot);
        return nullptr;
    }
    return pRoot;
}

// The count stays the device's, whatever the record could hold.
void readWiredCfg(const cJSON *pItem, ZRWiredCfg &w)
{
    (void)ovraReadRecord(pItem, kWiredCfgHead, w);
    const cJSON *pCards = jsonMember(pItem, "ReceiveCardInfoList");
    ovraReadRecords(pCards, w.astReceiveCardInfoList, readCount(pCards, KORVAL_ZR_MAX_WIRED_CARD), kWiredCard);
}

void readCardStatus(const cJSON *pItem, ZRRecvCardsStatusInfo &s)
{
    (void)ovraReadRecord(pItem, kCardsStatusHead, s);
    const cJSON *pCards = jsonMember(pItem, "ReceiveCardInfoList");
    const uint32_t k = readCount(pCards, std::min<uint32_t>(s.udwReceiveCardNum, KORVAL_ZR_MAX_RECV_CARD));
    ovraReadRecords(pCards, s.astReceiveCardInfoList, k, kCardStatus);
}

constexpr OvraField kBadPoint[] = {
    OVRA_U32(ZRClearBadPointInfo, udwEnable, "Enable"),
    OVRA_U32(ZRClearBadPointInfo, udwType, "Type"),
    OVRA_U32(ZRClearBadPointInfo, udwRedChipValue, "RedChipValue"),
    OVRA_U32(ZRClearBadPointInfo, udwGreenChipValue, "GreenChipValue"),
    OVRA_U32(ZRClearBadPointInfo, udwBlueChipValue, "BlueChipValue"),
};
constexpr OvraField kProgress[] = {
    OVRA_U32(ZRProgressInfo, udwStatus, "Status"),
    OVRA_U32(ZRProgressInfo, udwPercent, "Percent"),
};

}  // namespace

// ---- the LED-wall layout -------------------------------------------------------------------

uint32_t CDisplayOVRA::createZRLEDWallInfo(const ZRLEDWallLayoutInfo *pstLayout, const ZRWiredCfg *pstWiredCfgs,
                                           ZRIDAndLastChange *pstIDAndLastChange)
{
    if (pstLayout == nullptr || pstWiredCfgs == nullptr || pstIDAndLastChange == nullptr) {
        return ovraNullArgument(nullptr, "pstLEDWallLayoutInfo", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet =
        OVRA_SEND_JSON(OvraVerb::Post, kLEDWallPath, layoutBody(*pstLayout, pstWiredCfgs), true, &oReply);
    if (udwRet == 0) {
        (void)ovraReadRecord(oReply.data(), kIDAndLastChange, *pstIDAndLastChange);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::modifyZRLEDWallInfo(const ZRLEDWallLayoutInfo *pstLayout, const ZRWiredCfg *pstWiredCfgs,
                                           uint32_t *pudwLastChange)
{
    if (pstLayout == nullptr || pstWiredCfgs == nullptr || pudwLastChange == nullptr) {
        return ovraNullArgument(nullptr, "pstLEDWallLayoutInfo", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet =
        OVRA_SEND_JSON(OvraVerb::Put, kLEDWallPath, layoutBody(*pstLayout, pstWiredCfgs), true, &oReply);
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "LastChange", *pudwLastChange);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::deleteZRLEDWallInfo(uint32_t *pudwLastChange)
{
    OVRA_REQUIRE(pudwLastChange);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Delete, kLEDWallPath, "", oReply, OVRA_HERE);
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "LastChange", *pudwLastChange);
    }
    return udwRet;
}

uint32_t CDisplayOVRA::getZRLEDWallInfo(ZRLEDWallLayoutInfo *pstLayout, CWiredCfgList *pList)
{
    if (pstLayout == nullptr || pList == nullptr) {
        return ovraNullArgument(nullptr, "pstLEDWallLayoutInfo", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kLEDWallPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = oReply.data();
    (void)ovraReadRecord(pData, kLayoutHead, *pstLayout);
    readSignalBackups(pData, pstLayout->udwSignalBackupListNum, pstLayout->pstSignalBackupList);
    (void)CJsonFunc::GetUIntByKey(pData, "WiredCfgNum", pstLayout->udwWiredCfgNum);
    const cJSON *pCfgs = jsonMember(pData, "WiredCfgList");
    const uint32_t m = readCount(pCfgs, pstLayout->udwWiredCfgNum);
    CJsonCursor cfgs(pCfgs);
    for (uint32_t i = 0; i < m; ++i) {
        ZRWiredCfg stWork{};
        readWiredCfg(cfgs.next(), stWork);
        if (!pList->push(stWork)) {
            break;
        }
    }
    return 0;
}

uint32_t CDisplayOVRA::setZRLEDWallMapping(const ZRLEDWallMappingInfo *pstMappingInfo)
{
    OVRA_REQUIRE(pstMappingInfo);
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot != nullptr) {
        if (ovraWriteRecord(pRoot, kMapping, *pstMappingInfo) != 0 ||
            addSignalBackups(pRoot, pstMappingInfo->udwSignalBackupListNum, pstMappingInfo->pstSignalBackupList) != 0) {
            cJSON_Delete(pRoot);
            pRoot = nullptr;
        }
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kMappingPath, pRoot, true, nullptr);
}

uint32_t CDisplayOVRA::getZRLEDWallMapping(ZRLEDWallMappingInfo *pstMappingInfo)
{
    OVRA_REQUIRE(pstMappingInfo);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kMappingPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = oReply.data();
    (void)ovraReadRecord(pData, kMapping, *pstMappingInfo);
    readSignalBackups(pData, pstMappingInfo->udwSignalBackupListNum, pstMappingInfo->pstSignalBackupList);
    return 0;
}

// ---- receiving cards -----------------------------------------------------------------------

uint32_t CDisplayOVRA::getZROutputRecvCardsStatus(CRecvCardsStatusInfoList *pList, uint32_t *pudwNum)
{
    if (pList == nullptr || pudwNum == nullptr) {
        return ovraNullArgument(pudwNum, "pudwNum", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kCardsStatusPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwCount);
    *pudwNum = udwCount;
    const cJSON *pOutputs = jsonMember(oReply.data(), "ReceiveCardsStatusInfoList");
    const uint32_t n = readCount(pOutputs, udwCount);
    CJsonCursor outputs(pOutputs);
    for (uint32_t i = 0; i < n; ++i) {
        // 39 KiB a record: built in the list's own node, not on the stack.
        ZRRecvCardsStatusInfo *pstWork = pList->emplace();
        if (pstWork == nullptr) {
            break;
        }
        std::memset(pstWork, 0, sizeof(*pstWork));
        readCardStatus(outputs.next(), *pstWork);
    }
    return 0;
}

uint32_t CDisplayOVRA::getRecvCardDevPhyParm(ZRRecvCardDevPhyParm *pstPhyParm)
{
    if (pstPhyParm == nullptr) {
        return ovraNullArgument(pstPhyParm, "pstRecvCardDevPhyParm", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kCardsPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    (void)ovraReadRecord(jsonMember(oReply.data(), "ModuleInfo"), kModule, pstPhyParm->stModuleInfo);
    const cJSON *pBox = jsonMember(oReply.data(), "BoxInfo");
    if (pBox == nullptr) {
        return 0;
    }
    ZRRecvCardBoxInfo &b = pstPhyParm->stBoxInfo;
    const uint32_t udwCapacity = b.udwDataGroups;
    (void)ovraReadRecord(pBox, kBox, b);
    const cJSON *pSwaps = jsonMember(pBox, "DataGroupsSwapList");
    if (pSwaps == nullptr) {
        return 0;
    }
    if (b.pstDataGroupsSwapList == nullptr) {
        KLOG_ERR("ZR get RecvCard DevPhyParm fail, need more memory");
        return KORVAL_E_NO_MEMORY;
    }
    // The count on entry is the array's capacity (by hand: the device's
    // count also bounds what is read).
    const uint32_t n = readCount(pSwaps, std::min(b.udwDataGroups, udwCapacity));
    b.udwDataGroups = n;
    ovraReadRecords(pSwaps, b.pstDataGroupsSwapList, n, kSwap);
    return 0;
}

uint32_t CDisplayOVRA::setZRRecvCardsParamCfg(const ZRRecvCardsParamCfg *pstParamCfg)
{
    if (pstParamCfg == nullptr) {
        return ovraNullArgument(pstParamCfg, "pstZRRecvCardsParamCfg", OVRA_HERE);
    }
    const ZRRecvCardsParamCfg &c = *pstParamCfg;
    // Both chip groups go, whatever ChipType says.
    cJSON *pRoot = cJSON_CreateObject();
    cJSON *pValues = ovraWriteRecord(pRoot, kParamHead, c) == 0 ? cJSON_AddObjectToObject(pRoot, "ICN2xxx") : nullptr;
    if (ovraWriteRecord(pValues, kChipValues, c) != 0) {
        cJSON_Delete(pRoot);
        return OVRA_SEND_JSON(OvraVerb::Put, kParamCfgPath, nullptr, true, nullptr);
    }
    // The groups by hand: a count without its array still sends an empty list.
    cJSON_AddNumberToObject(pValues, "RegisterGroupNum", c.udwRegisterGroupNum);
    cJSON *pGroups = cJSON_AddArrayToObject(pValues, "RegisterGroupList");
    uint32_t udwRet = 0;
    if (c.pastRegisterGroupList == nullptr) {
        KLOG_DBG("Missing allocation,pastRegisterGroupList:%p,num:%d", static_cast<void *>(nullptr),
                 static_cast<int>(c.udwRegisterGroupNum));
        udwRet = pGroups != nullptr ? 0 : KORVAL_E_NO_MEMORY;
    } else {
        udwRet = ovraAddRecords(pGroups, c.pastRegisterGroupList, c.udwRegisterGroupNum, kRegisterGroup);
    }
    if (udwRet != 0) {
        cJSON_Delete(pRoot);
        pRoot = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kParamCfgPath, pRoot, true, nullptr);
}

uint32_t CDisplayOVRA::getZRRecvCardsParamCfg(ZRRecvCardsParamCfg *pstParamCfg)
{
    if (pstParamCfg == nullptr) {
        return ovraNullArgument(pstParamCfg, "pstZRRecvCardsParamCfg", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kParamCfgPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    ZRRecvCardsParamCfg &c = *pstParamCfg;
    (void)ovraReadRecord(oReply.data(), kParamHead, c);
    const cJSON *pValues = jsonMember(oReply.data(), "ICN2xxx");
    if (pValues == nullptr) {
        return 0;
    }
    (void)ovraReadRecord(pValues, kChipValues, c);
    // The count on entry is the array's capacity; without an array it
    // becomes the device's (by hand: the description has no such count).
    const uint32_t udwCapacity = c.udwRegisterGroupNum;
    (void)CJsonFunc::GetUIntByKey(pValues, "RegisterGroupNum", c.udwRegisterGroupNum);
    const cJSON *pGroups = jsonMember(pValues, "RegisterGroupList");
    if (pGroups == nullptr || c.pastRegisterGroupList == nullptr) {
        KLOG_DBG("Missing allocation,pastRegisterGroupList:%p,num:%d", static_cast<void *>(c.pastRegisterGroupList),
                 static_cast<int>(c.udwRegisterGroupNum));
        return 0;
    }
    const uint32_t n = readCount(pGroups, std::min(c.udwRegisterGroupNum, udwCapacity));
    c.udwRegisterGroupNum = n;
    ovraReadRecords(pGroups, c.pastRegisterGroupList, n, kRegisterGroup);
    return 0;
}

uint32_t CDisplayOVRA::setZRRecvCardsGamma(const ZRGammaInfoList *pstGammaInfoList)
{
    OVRA_REQUIRE(pstGammaInfoList);
    // The table holds 1024 entries: a larger count would go out with a
    // list that does not match it.
    if (pstGammaInfoList->udwNum > KORVAL_ZR_MAX_GAMMA) {
        KLOG_ERR("Invalid param, udwNum : %u", pstGammaInfoList->udwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kGammaBody[] = {
        OVRA_ARRAY(ZRGammaInfoList, udwNum, astGammaInfoList, "Num", "GammaInfoList", kGamma),
    };
    return OVRA_SEND_RECORD(OvraVerb::Put, kGammaPath, kGammaBody, *pstGammaInfoList, true, 0);
}

uint32_t CDisplayOVRA::getZRRecvCardsGamma(ZRGammaInfoList *pstGammaInfoList)
{
    OVRA_REQUIRE(pstGammaInfoList);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kGammaPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwDevice = pstGammaInfoList->udwNum;
    (void)CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwDevice);
    const cJSON *pList = jsonMember(oReply.data(), "GammaInfoList");
    // Num never claims more entries than the table received.
    const uint32_t n = readCount(pList, std::min<uint32_t>(udwDevice, KORVAL_ZR_MAX_GAMMA));
    pstGammaInfoList->udwNum = n;
    ovraReadRecords(pList, pstGammaInfoList->astGammaInfoList, n, kGamma);
    return 0;
}

uint32_t CDisplayOVRA::commitRecvCardsCfg()
{
    return ovraPutWithoutBody(*this, kCardsCommitPath, OVRA_HERE);
}

uint32_t CDisplayOVRA::rebootRecvCard()
{
    return ovraPutWithoutBody(*this, kRebootPath, OVRA_HERE);
}

OVRA_ROUTE_PUT(CDisplayOVRA, clearZRBadPoint, ZRClearBadPointInfo, kBadPointPath, kBadPoint, true)

uint32_t CDisplayOVRA::upgradeRecvCard(const std::string &strFilePath)
{
    // The cards' upgrade may be answered without the reply envelope.
    return ovraPostFile(*this, kUpgradePath, strFilePath.c_str(), OVRA_HERE, Envelope::Optional);
}

uint32_t CDisplayOVRA::getTaskProgressStatus(uint32_t udwTaskType, ZRProgressInfo *pstProgressInfo)
{
    OVRA_REQUIRE(pstProgressInfo);
    char szPath[128];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Displayer/ProgressStatus?Type=%u", udwTaskType);
    return OVRA_GET_RECORD(szPath, kProgress, *pstProgressInfo);
}

}  // namespace ns_Velkit
