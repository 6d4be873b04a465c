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
#include "src/core/korval_errors.h"
#include "src/ovra/display_OVRA.h"
#include "src/ovra/ovra_json_tables.h"
#include "src/ovra/ovra_mapping.h"
#include "src/ovra/ovra_request.h"
#include "src/ovra/unfiled_lists.h"

namespace ns_Velkit {

namespace {

// The layout and its mapping sit under LEDWall. The card requests use two different roots:
// "Output/ReceiveCards" for settings and status, and the singular "ReceiveCard" for upgrade and
// reboot.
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
// Compared in upgradeRecvCard, which takes this code as success alongside 0.
constexpr uint32_t kNoEnvelope = 202;

// Copies a fixed-size char field up to its first zero byte, or whole when it has none. A 4-byte
// field holding "ABCD" with no terminator gives those four characters and nothing beyond the field
// is read. cJSON needs a terminated string, which c_str() of the result supplies.
std::string fieldText(const char *pszField, size_t uSize)
{
    return std::string(pszField, strnlen(pszField, uSize));
}

// The smaller of the array's length and the limit, used to bound the loops that fill records. With
// a limit of 3, an array of 5 gives 3 and an array of 2 gives 2.
uint32_t readCount(const cJSON *pList, uint32_t udwLimit)
{
    return std::min(ovraArraySize(pList), udwLimit);
}

// "SignalBackupListNum" and, for a non-zero count, "SignalBackupList": the
// caller's entries, or an empty list when it gave none.
uint32_t addSignalBackups(cJSON *pRoot, uint32_t udwNum, const ZRSignalBackupInfo *pList)
{
    // The count goes out even when it is zero; the list key is then left out altogether. On an
    // error code the half-built tree still belongs to the caller, which has to delete pRoot.
    cJSON_AddNumberToObject(pRoot, "SignalBackupListNum", udwNum);
    if (udwNum == 0) {
        return 0;
    }
    cJSON *pArray = cJSON_AddArrayToObject(pRoot, "SignalBackupList");
    // A count without entries is not an error: a count of 4 and a null list send
    // "SignalBackupListNum" 4 with an empty "SignalBackupList".
    if (pList == nullptr) {
        return pArray != nullptr ? 0 : kOvraCodeNoMemory;
    }
    // Reads udwNum records from pList, so the caller's array must really hold that many. The
    // lambda runs once per record and fills one JSON object.
    return ovraAddObjects(pArray, pList, udwNum, [](cJSON *pItem, const ZRSignalBackupInfo &b) {
        cJSON_AddStringToObject(pItem, "MasterDevice", fieldText(b.szMasterDevice, sizeof(b.szMasterDevice)).c_str());
        cJSON_AddNumberToObject(pItem, "MasterPortID", b.udwMasterPortID);
        cJSON_AddStringToObject(pItem, "BackupDevice", fieldText(b.szBackupDevice, sizeof(b.szBackupDevice)).c_str());
        cJSON_AddNumberToObject(pItem, "BackupPortID", b.udwBackupPortID);
    });
}

// The device's signal backups into the caller's array, whose capacity is the
// count on entry. Without an array the count becomes the device's, so that
// the caller can allocate and read again.
void readSignalBackups(const cJSON *pData, uint32_t &udwNum, ZRSignalBackupInfo *pList)
{
    uint32_t udwDevice = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "SignalBackupListNum", udwDevice);
    if (udwDevice == 0) {
        return;
    }
    // Asking for the size: with a null list and a device count of 6, udwNum becomes 6 and no entry
    // is read. The callers here still return 0, so a caller learns of the needed array from the
    // count and not from the return value.
    if (pList == nullptr) {
        udwNum = udwDevice;
        KLOG_WAR("pstSignalBackupList is NULL , need malloc memery!");
        return;
    }
    const cJSON *pArray = cJSON_GetObjectItem(pData, "SignalBackupList");
    if (pArray == nullptr) {
        return;
    }
    // Three bounds apply: the caller's capacity, the device's count and the array's real length.
    // Capacity 4, device count 6 and 6 entries give 4. udwNum has to be read as capacity here,
    // before the next step overwrites it with the number filled.
    const uint32_t n = readCount(pArray, std::min(udwNum, udwDevice));
    udwNum = n;
    ovraReadObjects(pArray, pList, n, [](const cJSON *pItem, ZRSignalBackupInfo &b, uint32_t) {
        (void)CJsonFunc::GetStringByKey(pItem, "MasterDevice", sizeof(b.szMasterDevice), b.szMasterDevice);
        (void)CJsonFunc::GetUIntByKey(pItem, "MasterPortID", b.udwMasterPortID);
        (void)CJsonFunc::GetStringByKey(pItem, "BackupDevice", sizeof(b.szBackupDevice), b.szBackupDevice);
        (void)CJsonFunc::GetUIntByKey(pItem, "BackupPortID", b.udwBackupPortID);
    });
}

// Builds the body shared by create and modify. The result is a tree the caller takes over, or null
// when any checked step failed. pCfgs must hold udwWiredCfgNum records, since that count drives
// the reading.
cJSON *layoutBody(const ZRLEDWallLayoutInfo &stLayout, const ZRWiredCfg *pCfgs)
{
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot == nullptr) {
        return nullptr;
    }
    cJSON_AddNumberToObject(pRoot, "ID", stLayout.udwID);
    cJSON_AddStringToObject(pRoot, "Name", fieldText(stLayout.szName, sizeof(stLayout.szName)).c_str());
    cJSON_AddNumberToObject(pRoot, "RowNum", stLayout.udwRowNum);
    cJSON_AddNumberToObject(pRoot, "ColumnNum", stLayout.udwColumnNum);
    cJSON_AddNumberToObject(pRoot, "ZoomEnabled", stLayout.dwZoomEnabled);
    cJSON_AddNumberToObject(pRoot, "UsageMode", stLayout.udwUsageMode);
    cJSON_AddNumberToObject(pRoot, "WiredCfgNum", stLayout.udwWiredCfgNum);
    // Each wired configuration becomes an object with its own nested card list, so the outer
    // lambda calls ovraAddObjects again for the cards of that one output.
    uint32_t udwRet = ovraAddObjects(
        cJSON_AddArrayToObject(pRoot, "WiredCfgList"), pCfgs, stLayout.udwWiredCfgNum,
        [](cJSON *pItem, const ZRWiredCfg &w) {
            cJSON_AddNumberToObject(pItem, "VideoOutID", w.udwVideoOutID);
            cJSON_AddNumberToObject(pItem, "ReceiveCardNum", w.udwReceiveCardNum);
            // The count goes as the caller set it; the record holds 64 places.
            (void)ovraAddObjects(cJSON_AddArrayToObject(pItem, "ReceiveCardInfoList"), w.astReceiveCardInfoList,
                                 std::min<uint32_t>(w.udwReceiveCardNum, KORVAL_ZR_MAX_WIRED_CARD),
                                 [](cJSON *pCard, const ZRWiredCardInfo &c) {
                                     cJSON_AddNumberToObject(pCard, "RowNo", c.udwRowNo);
                                     cJSON_AddNumberToObject(pCard, "ColumnNo", c.udwColumnNo);
                                 });
        });
    // The backups are added last and are skipped once the wired list has failed, so the first
    // error is the one that decides.
    if (udwRet == 0) {
        udwRet = addSignalBackups(pRoot, stLayout.udwSignalBackupListNum, stLayout.pstSignalBackupList);
    }
    // Deleting the root frees the arrays and objects already attached to it, so a partly built
    // layout is neither leaked nor sent.
    if (udwRet != 0) {
        cJSON_Delete(pRoot);
        return nullptr;
    }
    return pRoot;
}

void readWiredCfg(const cJSON *pItem, ZRWiredCfg &w)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "VideoOutID", w.udwVideoOutID);
    (void)CJsonFunc::GetUIntByKey(pItem, "ReceiveCardNum", w.udwReceiveCardNum);
    const cJSON *pCards = cJSON_GetObjectItem(pItem, "ReceiveCardInfoList");
    // The length of the reply's array decides how many cards are read, cut to the 64 places of the
    // record: 10 entries fill places 0 to 9, and 80 entries fill 64.
    ovraReadObjects(pCards, w.astReceiveCardInfoList, readCount(pCards, KORVAL_ZR_MAX_WIRED_CARD),
                    [](const cJSON *pCard, ZRWiredCardInfo &c, uint32_t) {
                        (void)CJsonFunc::GetUIntByKey(pCard, "RowNo", c.udwRowNo);
                        (void)CJsonFunc::GetUIntByKey(pCard, "ColumnNo", c.udwColumnNo);
                    });
}

// Expects a record that is already zeroed, as getZROutputRecvCardsStatus prepares it: the results
// of the key reads are dropped, so the fields' starting values matter.
void readCardStatus(const cJSON *pItem, ZRRecvCardsStatusInfo &s)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "VideoOutID", s.udwVideoOutID);
    (void)CJsonFunc::GetUIntByKey(pItem, "VideoOutIndex", s.udwVideoOutIndex);
    (void)CJsonFunc::GetUIntByKey(pItem, "ReceiveCardNum", s.udwReceiveCardNum);
    const cJSON *pCards = cJSON_GetObjectItem(pItem, "ReceiveCardInfoList");
    // Uses the card count read just above, so that read has to come first. A count of 3 with 5
    // entries in the array reads 3; the record's own size caps both.
    const uint32_t k = readCount(pCards, std::min<uint32_t>(s.udwReceiveCardNum, KORVAL_ZR_MAX_RECV_CARD));
    // The keys are names on the wire and have to match the device's spelling, "Hight" included;
    // changing one here would leave its field unread.
    ovraReadObjects(pCards, s.astReceiveCardInfoList, k, [](const cJSON *pCard, ZRRecvCardStatus &c, uint32_t) {
        (void)CJsonFunc::GetUIntByKey(pCard, "Index", c.udwIndex);
        (void)CJsonFunc::GetUIntByKey(pCard, "Status", c.udwStatus);
        (void)CJsonFunc::GetStringByKey(pCard, "ReceiveCardType", sizeof(c.szReceiveCardType), c.szReceiveCardType);
        (void)CJsonFunc::GetUIntByKey(pCard, "ChipType", c.udwChipType);
        (void)CJsonFunc::GetUIntByKey(pCard, "Hight", c.udwHight);
        (void)CJsonFunc::GetUIntByKey(pCard, "Width", c.udwWidth);
        (void)CJsonFunc::GetStringByKey(pCard, "Version", sizeof(c.szVersion), c.szVersion);
        (void)CJsonFunc::GetUIntByKey(pCard, "Temperature", c.udwTemperature);
        (void)CJsonFunc::GetUIntByKey(pCard, "Voltage", c.udwVoltage);
        (void)CJsonFunc::GetUIntByKey(pCard, "RunTime", c.udwRunTime);
    });
}

// The twenty values of the second chip family, in record order from
// udwDCLKRate.
constexpr const char *kChipValueKeys[] = {
    "DCLKRate",           "DCLKPhase",           "DCLKDutyCycle",      "DivisionFactor",
    "GCLKRate",           "GCLKPhase",           "GCLKDutyCycle",      "RefreshFrequency",
    "RefreshPower",       "GrayLevel",           "LineBlankTimes",     "NewLineTime",
    "EndTimeOfAfterglow", "AfterglowClearEnable", "VanishPotentialLevel", "VanishEnhancementEnabled",
    "MaxnumOfBrightness", "EffectiveRateOfBrightness", "DisplayMode", "SaveEnergyMode",
};
// Follows the key table by itself: twenty keys give 20, and the loops in the set and get of the
// parameters run over that number.
constexpr size_t kChipValueNum = sizeof(kChipValueKeys) / sizeof(kChipValueKeys[0]);
// Twenty u32 values in a row put the last one 19 * 4 = 76 bytes after the first. A field inserted
// into or removed from that run breaks the build here. The check covers the distance and not the
// order, so the names above must be kept in step with the record by hand.
static_assert(offsetof(ZRRecvCardsParamCfg, udwSaveEnergyMode) - offsetof(ZRRecvCardsParamCfg, udwDCLKRate) ==
                  (kChipValueNum - 1) * sizeof(uint32_t),
              "the chip values are one run of u32");

// Lets the run of values be walked by index: 0 is udwDCLKRate and 19 is udwSaveEnergyMode. An
// index is valid below kChipValueNum, and the same index picks the key in kChipValueKeys.
uint32_t *chipValues(ZRRecvCardsParamCfg &c)
{
    return &c.udwDCLKRate;
}
// The read-only twin, which the set needs because its record is const.
const uint32_t *chipValues(const ZRRecvCardsParamCfg &c)
{
    return &c.udwDCLKRate;
}

// Where one register text lives in the parameter record: its JSON key, its byte offset and the
// full size of its field. Set and get both loop over such entries, so neither names the fields one
// by one.
struct RegisterText {
    const char *pszKey;
    size_t udwOffset;
    size_t udwSize;
};
// The null pointer is not dereferenced: sizeof looks at the member's type without evaluating the
// expression. Taking offset and size from the same member keeps the two from drifting apart.
#define KV_REGISTER_TEXT(key, m) \
    RegisterText{key, offsetof(ZRRecvCardsParamCfg, m), sizeof(static_cast<ZRRecvCardsParamCfg *>(nullptr)->m)}
// One more entry here adds a text to both directions, the body that is sent and the reply that is
// read.
const RegisterText kRegisterTexts[] = {
    KV_REGISTER_TEXT("PmData", szPmData),
    KV_REGISTER_TEXT("DmFirstData", szDmFirstData),
    KV_REGISTER_TEXT("DmSecondData", szDmSecondData),
    KV_REGISTER_TEXT("DmThirdData", szDmThirdData),
    KV_REGISTER_TEXT("BitData", szBitData),
};
#undef KV_REGISTER_TEXT

// Ties record fields to JSON keys for clearZRBadPoint, which sends the record through this table
// instead of building the body by hand.
constexpr OvraField kBadPoint[] = {
    OVRA_U32(ZRClearBadPointInfo, udwEnable, "Enable"),
    OVRA_U32(ZRClearBadPointInfo, udwType, "Type"),
    OVRA_U32(ZRClearBadPointInfo, udwRedChipValue, "RedChipValue"),
    OVRA_U32(ZRClearBadPointInfo, udwGreenChipValue, "GreenChipValue"),
    OVRA_U32(ZRClearBadPointInfo, udwBlueChipValue, "BlueChipValue"),
};
// The same kind of table in the other direction: getTaskProgressStatus fills its record from the
// reply through it.
constexpr OvraField kProgress[] = {
    OVRA_U32(ZRProgressInfo, udwStatus, "Status"),
    OVRA_U32(ZRProgressInfo, udwPercent, "Percent"),
};

}  // namespace

// ---- the LED-wall layout -------------------------------------------------------------------

uint32_t CDisplayOVRA::createZRLEDWallInfo(const ZRLEDWallLayoutInfo *pstLayout, const ZRWiredCfg *pstWiredCfgs,
                                           ZRIDAndLastChange *pstIDAndLastChange)
{
    // All three pointers are checked before anything is built, because layoutBody takes the layout
    // by reference and the reply values are written without a further check.
    if (pstLayout == nullptr || pstWiredCfgs == nullptr || pstIDAndLastChange == nullptr) {
        return ovraNullArgument(nullptr, "pstLEDWallLayoutInfo", OVRA_HERE);
    }
    OvraReply oReply;
    // layoutBody gives null when the body could not be built, and that null is passed on as the
    // body. The tree is handed over with the call; nothing here deletes it afterwards.
    uint32_t udwRet =
        OVRA_SEND_JSON(OvraVerb::Post, kLEDWallPath, layoutBody(*pstLayout, pstWiredCfgs), true, &oReply);
    // The caller's record is touched after a successful request and not before. The results of the
    // two key reads are dropped, so a reply that lacks "LastChange" or "ID" still returns 0.
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "LastChange", pstIDAndLastChange->udwLastChange);
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "ID", pstIDAndLastChange->udwID);
    }
    return udwRet;
}

// Sends the whole layout, not just what changed: the same body as the create, by Put on the same
// path. The layout's ID travels inside the body, so the caller should start from a completely
// filled record.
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

// The request carries no ID and no body: it goes to the LED-wall path itself.
uint32_t CDisplayOVRA::deleteZRLEDWallInfo(uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return ovraNullArgument(pudwLastChange, "pudwLastChange", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Delete, kLEDWallPath, "", oReply, OVRA_HERE);
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "LastChange", *pudwLastChange);
    }
    return udwRet;
}

// pstLayout is both input and output. Before the call its pstSignalBackupList must be null or
// point to an array, with udwSignalBackupListNum holding that array's capacity, so an
// uninitialised record must not be passed in.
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
    (void)CJsonFunc::GetUIntByKey(pData, "ID", pstLayout->udwID);
    (void)CJsonFunc::GetStringByKey(pData, "Name", sizeof(pstLayout->szName), pstLayout->szName);
    (void)CJsonFunc::GetUIntByKey(pData, "RowNum", pstLayout->udwRowNum);
    (void)CJsonFunc::GetUIntByKey(pData, "ColumnNum", pstLayout->udwColumnNum);
    (void)CJsonFunc::GetINT32(pData, "ZoomEnabled", pstLayout->dwZoomEnabled);
    (void)CJsonFunc::GetUIntByKey(pData, "UsageMode", pstLayout->udwUsageMode);
    // The capacity is still the caller's value at this point; reading "SignalBackupListNum"
    // straight into the record beforehand would lose it.
    readSignalBackups(pData, pstLayout->udwSignalBackupListNum, pstLayout->pstSignalBackupList);
    (void)CJsonFunc::GetUIntByKey(pData, "WiredCfgNum", pstLayout->udwWiredCfgNum);
    const cJSON *pCfgs = cJSON_GetObjectItem(pData, "WiredCfgList");
    // The wired configurations go into pList, while udwWiredCfgNum keeps the device's number. With
    // "WiredCfgNum" 4 and three entries in the array, three records are pushed.
    const uint32_t m = readCount(pCfgs, pstLayout->udwWiredCfgNum);
    for (uint32_t i = 0; i < m; ++i) {
        // A fresh zeroed record for each entry, so that cards of a longer list before it do not
        // show up in a shorter one after it. pList is not emptied first: records are added to what
        // it already holds.
        ZRWiredCfg stWork{};
        readWiredCfg(cJSON_GetArrayItem(pCfgs, static_cast<int>(i)), stWork);
        pList->push(stWork);
    }
    return 0;
}

uint32_t CDisplayOVRA::setZRLEDWallMapping(const ZRLEDWallMappingInfo *pstMappingInfo)
{
    if (pstMappingInfo == nullptr) {
        return ovraNullArgument(pstMappingInfo, "pstMappingInfo", OVRA_HERE);
    }
    cJSON *pRoot = cJSON_CreateObject();
    // When the root could not be created the building is skipped and the null goes to the send
    // below, the same way a failed backup list does.
    if (pRoot != nullptr) {
        cJSON_AddNumberToObject(pRoot, "Enabled", pstMappingInfo->dwEnabled);
        cJSON_AddStringToObject(
            pRoot, "MappingName",
            fieldText(pstMappingInfo->szMappingName, sizeof(pstMappingInfo->szMappingName)).c_str());
        // Setting pRoot to null after the delete matters: the send that follows would otherwise be
        // given a freed tree.
        if (addSignalBackups(pRoot, pstMappingInfo->udwSignalBackupListNum, pstMappingInfo->pstSignalBackupList) !=
            0) {
            cJSON_Delete(pRoot);
            pRoot = nullptr;
        }
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kMappingPath, pRoot, true, nullptr);
}

// The backup array works as in getZRLEDWallInfo: its pointer and capacity have to be set in the
// record before the call.
uint32_t CDisplayOVRA::getZRLEDWallMapping(ZRLEDWallMappingInfo *pstMappingInfo)
{
    if (pstMappingInfo == nullptr) {
        return ovraNullArgument(pstMappingInfo, "pstMappingInfo", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kMappingPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = oReply.data();
    (void)CJsonFunc::GetINT32(pData, "Enabled", pstMappingInfo->dwEnabled);
    (void)CJsonFunc::GetStringByKey(pData, "MappingName", sizeof(pstMappingInfo->szMappingName),
                                    pstMappingInfo->szMappingName);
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
    // The number handed to the caller is the one the device states, while the list grows by the
    // entries really present: "Num" 5 with an array of 3 gives *pudwNum 5 and three new records.
    uint32_t udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwCount);
    *pudwNum = udwCount;
    const cJSON *pOutputs = cJSON_GetObjectItem(oReply.data(), "ReceiveCardsStatusInfoList");
    const uint32_t n = readCount(pOutputs, udwCount);
    for (uint32_t i = 0; i < n; ++i) {
        // 39 KiB a record: built in the list's own node, not on the stack.
        pList->m_lstRecord.emplace_back();
        ZRRecvCardsStatusInfo &stWork = pList->m_lstRecord.back();
        // readCardStatus relies on these zeros. Clearing by memset is right for as long as the
        // record stays plain data; a member with a constructor, such as a std::string, would be
        // corrupted by it.
        std::memset(&stWork, 0, sizeof(stWork));
        readCardStatus(cJSON_GetArrayItem(pOutputs, static_cast<int>(i)), stWork);
    }
    return 0;
}

// Reads two independent parts, the module and the box, either of which may be absent from the
// reply. The caller sets pstDataGroupsSwapList and its capacity in udwDataGroups beforehand.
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
    // The module part is filled before the box is looked at, so it is already valid when the call
    // ends early or returns kErrNoMemory for the swap list.
    if (const cJSON *pModule = cJSON_GetObjectItem(oReply.data(), "ModuleInfo")) {
        ZRRecvCardModuleInfo &m = pstPhyParm->stModuleInfo;
        (void)CJsonFunc::GetUIntByKey(pModule, "ChipType", m.udwChipType);
        (void)CJsonFunc::GetStringByKey(pModule, "DecodeIC", sizeof(m.szDecodeIC), m.szDecodeIC);
        (void)CJsonFunc::GetUIntByKey(pModule, "SannNum", m.udwSannNum);
        (void)CJsonFunc::GetUIntByKey(pModule, "ModuleWidth", m.udwModuleWidth);
        (void)CJsonFunc::GetUIntByKey(pModule, "ModuleHigh", m.udwModuleHigh);
    }
    const cJSON *pBox = cJSON_GetObjectItem(oReply.data(), "BoxInfo");
    if (pBox == nullptr) {
        return 0;
    }
    ZRRecvCardBoxInfo &b = pstPhyParm->stBoxInfo;
    // Saved first because the "DataGroups" read below overwrites the same field with the device's
    // number.
    const uint32_t udwCapacity = b.udwDataGroups;
    (void)CJsonFunc::GetUIntByKey(pBox, "BoxWidth", b.udwBoxWidth);
    (void)CJsonFunc::GetUIntByKey(pBox, "BoxHigh", b.udwBoxHigh);
    (void)CJsonFunc::GetUIntByKey(pBox, "Cascade", b.udwCascade);
    (void)CJsonFunc::GetUIntByKey(pBox, "DataGroups", b.udwDataGroups);
    const cJSON *pSwaps = cJSON_GetObjectItem(pBox, "DataGroupsSwapList");
    if (pSwaps == nullptr) {
        return 0;
    }
    // udwDataGroups holds the device's number by now, so after this error the caller can allocate
    // that many entries and ask again. The other size queries in this area return 0 in the same
    // situation.
    if (b.pstDataGroupsSwapList == nullptr) {
        KLOG_ERR("ZR get RecvCard DevPhyParm fail, need more memory");
        return kErrNoMemory;
    }
    // The count on entry is the array's capacity.
    const uint32_t n = readCount(pSwaps, std::min(b.udwDataGroups, udwCapacity));
    // From here the count means entries filled: capacity 4, "DataGroups" 6 and six swaps in the
    // reply leave 4.
    b.udwDataGroups = n;
    ovraReadObjects(pSwaps, b.pstDataGroupsSwapList, n, [](const cJSON *pItem, ZRDataGroupSwap &s, uint32_t) {
        (void)CJsonFunc::GetUIntByKey(pItem, "Index", s.udwIndex);
        (void)CJsonFunc::GetUIntByKey(pItem, "Value", s.udwValue);
    });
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
    if (pRoot != nullptr) {
        cJSON_AddNumberToObject(pRoot, "ChipType", c.udwChipType);
    }
    // The two groups are nested objects named after their chips: "LS9929" takes the register
    // texts, "ICN2xxx" the twenty values and the register groups.
    cJSON *pTexts = pRoot != nullptr ? cJSON_AddObjectToObject(pRoot, "LS9929") : nullptr;
    cJSON *pValues = pRoot != nullptr ? cJSON_AddObjectToObject(pRoot, "ICN2xxx") : nullptr;
    // Covers a missing root as well, since both pointers are then null; cJSON_Delete does nothing
    // with a null root. The tree owns both groups, so one delete frees whichever was created.
    if (pTexts == nullptr || pValues == nullptr) {
        cJSON_Delete(pRoot);
        return OVRA_SEND_JSON(OvraVerb::Put, kParamCfgPath, nullptr, true, nullptr);
    }
    for (const RegisterText &t : kRegisterTexts) {
        // A text that fills its field still ends.
        const char *pszField = reinterpret_cast<const char *>(&c) + t.udwOffset;
        cJSON_AddStringToObject(pTexts, t.pszKey, fieldText(pszField, t.udwSize).c_str());
    }
    // Keys and values are paired by index alone, which is why the key table must follow the
    // record's order.
    const uint32_t *pudwValues = chipValues(c);
    for (size_t i = 0; i < kChipValueNum; ++i) {
        cJSON_AddNumberToObject(pValues, kChipValueKeys[i], pudwValues[i]);
    }
    cJSON_AddNumberToObject(pValues, "RegisterGroupNum", c.udwRegisterGroupNum);
    cJSON *pGroups = cJSON_AddArrayToObject(pValues, "RegisterGroupList");
    uint32_t udwRet = 0;
    // Without an array the list goes out empty while "RegisterGroupNum" keeps the caller's count.
    // That passes as success as long as the JSON array itself could be created.
    if (c.pastRegisterGroupList == nullptr) {
        KLOG_DBG("Missing allocation,pastRegisterGroupList:%p,num:%d", static_cast<void *>(nullptr),
                 static_cast<int>(c.udwRegisterGroupNum));
        udwRet = pGroups != nullptr ? 0 : kOvraCodeNoMemory;
    } else {
        // Reads udwRegisterGroupNum records, so that count must not exceed what
        // pastRegisterGroupList holds.
        udwRet = ovraAddObjects(pGroups, c.pastRegisterGroupList, c.udwRegisterGroupNum,
                                [](cJSON *pItem, const ZRRegisterGroup &g) {
                                    cJSON_AddNumberToObject(pItem, "RedChipRegister", g.udwRedChipRegister);
                                    cJSON_AddNumberToObject(pItem, "GreenChipRegister", g.udwGreenChipRegister);
                                    cJSON_AddNumberToObject(pItem, "BlueChipRegister", g.udwBlueChipRegister);
                                });
    }
    if (udwRet != 0) {
        cJSON_Delete(pRoot);
        pRoot = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kParamCfgPath, pRoot, true, nullptr);
}

// The mirror of the set, through the same two tables. pastRegisterGroupList must be null or point
// to an array, and udwRegisterGroupNum must hold its capacity on entry.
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
    (void)CJsonFunc::GetUIntByKey(oReply.data(), "ChipType", c.udwChipType);
    if (const cJSON *pTexts = cJSON_GetObjectItem(oReply.data(), "LS9929")) {
        // Each text is written straight into its field, found by offset; the field's full size
        // goes along as the limit for the copy.
        for (const RegisterText &t : kRegisterTexts) {
            char *pszField = reinterpret_cast<char *>(&c) + t.udwOffset;
            (void)CJsonFunc::GetStringByKey(pTexts, t.pszKey, static_cast<uint32_t>(t.udwSize), pszField);
        }
    }
    // A reply with no "ICN2xxx" group is a success: the chip type and the register texts are
    // already in place, and the count of register groups keeps the caller's value.
    const cJSON *pValues = cJSON_GetObjectItem(oReply.data(), "ICN2xxx");
    if (pValues == nullptr) {
        return 0;
    }
    uint32_t *pudwValues = chipValues(c);
    for (size_t i = 0; i < kChipValueNum; ++i) {
        (void)CJsonFunc::GetUIntByKey(pValues, kChipValueKeys[i], pudwValues[i]);
    }
    // The count on entry is the array's capacity; without an array it
    // becomes the device's.
    const uint32_t udwCapacity = c.udwRegisterGroupNum;
    (void)CJsonFunc::GetUIntByKey(pValues, "RegisterGroupNum", c.udwRegisterGroupNum);
    const cJSON *pGroups = cJSON_GetObjectItem(pValues, "RegisterGroupList");
    // Returns 0 and not an error. A caller that passed no array finds the device's count in
    // udwRegisterGroupNum, allocates that many groups and calls again.
    if (pGroups == nullptr || c.pastRegisterGroupList == nullptr) {
        KLOG_DBG("Missing allocation,pastRegisterGroupList:%p,num:%d", static_cast<void *>(c.pastRegisterGroupList),
                 static_cast<int>(c.udwRegisterGroupNum));
        return 0;
    }
    // With a capacity of 8 and a device that reports and sends 16 groups, 8 are read and the count
    // ends as 8.
    const uint32_t n = readCount(pGroups, std::min(c.udwRegisterGroupNum, udwCapacity));
    c.udwRegisterGroupNum = n;
    ovraReadObjects(pGroups, c.pastRegisterGroupList, n, [](const cJSON *pItem, ZRRegisterGroup &g, uint32_t) {
        (void)CJsonFunc::GetUIntByKey(pItem, "RedChipRegister", g.udwRedChipRegister);
        (void)CJsonFunc::GetUIntByKey(pItem, "GreenChipRegister", g.udwGreenChipRegister);
        (void)CJsonFunc::GetUIntByKey(pItem, "BlueChipRegister", g.udwBlueChipRegister);
    });
    return 0;
}

uint32_t CDisplayOVRA::setZRRecvCardsGamma(const ZRGammaInfoList *pstGammaInfoList)
{
    if (pstGammaInfoList == nullptr) {
        return ovraNullArgument(pstGammaInfoList, "pstGammaInfoList", OVRA_HERE);
    }
    // The table holds 1024 entries: a larger count would go out with a
    // list that does not match it.
    if (pstGammaInfoList->udwNum > KORVAL_ZR_MAX_GAMMA) {
        KLOG_ERR("Invalid param, udwNum : %u", pstGammaInfoList->udwNum);
        return kErrInvalidParam;
    }
    cJSON *pRoot = cJSON_CreateObject();
    if (pRoot != nullptr) {
        cJSON_AddNumberToObject(pRoot, "Num", pstGammaInfoList->udwNum);
        // The count was checked above, so the loop stays inside the table. On failure the tree is
        // deleted and null is sent on in its place.
        if (ovraAddObjects(cJSON_AddArrayToObject(pRoot, "GammaInfoList"), pstGammaInfoList->astGammaInfoList,
                           pstGammaInfoList->udwNum, [](cJSON *pItem, const ZRGammaInfo &g) {
                               cJSON_AddNumberToObject(pItem, "Index", g.udwIndex);
                               cJSON_AddNumberToObject(pItem, "Value", g.udwValue);
                           }) != 0) {
            cJSON_Delete(pRoot);
            pRoot = nullptr;
        }
    }
    return OVRA_SEND_JSON(OvraVerb::Put, kGammaPath, pRoot, true, nullptr);
}

// The table is part of the record, so no capacity is passed in: the bound is the table's fixed
// size.
uint32_t CDisplayOVRA::getZRRecvCardsGamma(ZRGammaInfoList *pstGammaInfoList)
{
    if (pstGammaInfoList == nullptr) {
        return ovraNullArgument(pstGammaInfoList, "pstGammaInfoList", OVRA_HERE);
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, kGammaPath, "", oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // The caller's count is the starting value here, not a capacity.
    uint32_t udwDevice = pstGammaInfoList->udwNum;
    (void)CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwDevice);
    const cJSON *pList = cJSON_GetObjectItem(oReply.data(), "GammaInfoList");
    // Num never claims more entries than the table received.
    const uint32_t n = readCount(pList, std::min<uint32_t>(udwDevice, KORVAL_ZR_MAX_GAMMA));
    // A device that reports and sends 2000 entries leaves 1024, and one that reports 256 but sends
    // 200 leaves 200.
    pstGammaInfoList->udwNum = n;
    ovraReadObjects(pList, pstGammaInfoList->astGammaInfoList, n, [](const cJSON *pItem, ZRGammaInfo &g, uint32_t) {
        (void)CJsonFunc::GetUIntByKey(pItem, "Index", g.udwIndex);
        (void)CJsonFunc::GetUIntByKey(pItem, "Value", g.udwValue);
    });
    return 0;
}

// The setters for parameters and gamma do not send this themselves; the caller decides when to
// commit.
uint32_t CDisplayOVRA::commitRecvCardsCfg()
{
    return ovraPutWithoutBody(*this, kCardsCommitPath, OVRA_HERE);
}

uint32_t CDisplayOVRA::rebootRecvCard()
{
    return ovraPutWithoutBody(*this, kRebootPath, OVRA_HERE);
}

// The record's five values go out through the kBadPoint table; a field added to the record is not
// sent until it has an entry there.
uint32_t CDisplayOVRA::clearZRBadPoint(const ZRClearBadPointInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(pstInfo, "pstClearBadPointInfo", OVRA_HERE);
    }
    return OVRA_SEND_RECORD(OvraVerb::Put, kBadPointPath, kBadPoint, *pstInfo, true, 0);
}

uint32_t CDisplayOVRA::upgradeRecvCard(const std::string &strFilePath)
{
    // The upload hands back up to three pointers, but neither the created ID nor the data is used
    // here; the return code alone decides the result.
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraPostFileByForm(kUpgradePath, strFilePath.c_str(), &pCreatedID, &pData, &pRoot);
    // Done before the code is looked at, so that the reply is freed on success and on failure
    // alike.
    cJSON_Delete(pRoot);
    // The cards' upgrade may be answered without the reply envelope.
    if (udwRet == 0 || udwRet == kNoEnvelope) {
        return 0;
    }
    KLOG_ERR("operation fail, retcode : %d", static_cast<int>(udwRet));
    return udwRet;
}

uint32_t CDisplayOVRA::getTaskProgressStatus(uint32_t udwTaskType, ZRProgressInfo *pstProgressInfo)
{
    if (pstProgressInfo == nullptr) {
        return ovraNullArgument(pstProgressInfo, "pstProgressInfo", OVRA_HERE);
    }
    // The fixed part of the path is 48 characters and a 32-bit number takes at most 10 digits, so
    // 59 bytes with the terminator are the most that is needed.
    char szPath[128];
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Displayer/ProgressStatus?Type=%u", udwTaskType);
    // The task type goes out as given, without a range check. The call asks once and does not
    // wait, so a caller that follows a task has to repeat it.
    return OVRA_GET_RECORD(szPath, kProgress, *pstProgressInfo);
}

}  // namespace ns_Velkit
