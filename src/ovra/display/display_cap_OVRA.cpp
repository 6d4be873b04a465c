// The display area as a whole: the controller's capabilities (and those of
// a decoder it manages), its last-change counter, deleting the whole
// video-wall configuration and its physical channels.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

// Sends display-area requests through ovraRequest and, for the queries, decodes the reply straight
// into the caller's structure by way of a reader passed as a lambda. Plain fields go through
// OvraField tables and ovraReadRecord, while lists are walked by hand with a CJsonCursor. Several
// counts in those structures work both ways: on entry they give the room in the caller's array, on
// return the number of entries, so a capacity has to be used before it is overwritten. The readers
// store as they go, so after an error the structure may be partly filled.
constexpr uint32_t kPaneTypesNone = KORVAL_ZR_PANE_TYPES_NONE;
// Longest format name kept, without the terminating zero; the buffers are declared one larger, 32
// bytes.
constexpr uint32_t kFormatNameChars = 31;

// Anything that is not an array, a null pointer included, counts as zero entries. A list key
// holding the wrong type therefore reads as an empty list and not as an error.
uint32_t arraySize(const cJSON *pArray)
{
    return cJSON_IsArray(pArray) ? static_cast<uint32_t>(cJSON_GetArraySize(pArray)) : 0;
}

// Read before the mandatory format list is looked up, so these limits are stored even when
// readCapability then fails for want of "SupportVideoFormats".
constexpr OvraField kCapWallLimits[] = {
    OVRA_U32(ZRCapInfo, udwMaxTVWallsNum, "MaxTVWallsNum"),
    OVRA_U32(ZRCapInfo, udwMaxScenesNum, "MaxScenesNum"),
    OVRA_U32(ZRCapInfo, udwMaxRowNum, "MaxRowNum"),
    OVRA_U32(ZRCapInfo, udwMaxColumnNum, "MaxColumnNum"),
    OVRA_U32(ZRCapInfo, udwMaxScenesPlanNumPerTVWall, "MaxScenesPlanNumPerTVWall"),
    OVRA_U32(ZRCapInfo, udwMaxPerTVWallVideoOutNum, "MaxPerTVWallVideoOutNum"),
};

// Read once the format names have been collected; a missing or null format entry returns before
// this table is applied.
constexpr OvraField kCapLimits[] = {
    OVRA_U32(ZRCapInfo, udwMaxWindowsNum, "MaxWindowsNum"),
    OVRA_U32(ZRCapInfo, udwMaxPerScreenWindowAreas, "MaxPerScreenWindowAreas"),
    OVRA_U32(ZRCapInfo, udwMaxPerWindowPaneNum, "MaxPerWindowPaneNum"),
    OVRA_U32(ZRCapInfo, udwMinWindowWidth, "MinWindowWidth"),
    OVRA_U32(ZRCapInfo, udwMinWindowHeight, "MinWindowHeight"),
    OVRA_U32(ZRCapInfo, udwMaxBaseMapNum, "MaxBaseMapNum"),
    OVRA_U32(ZRCapInfo, udwMaxPerSceneBaseMapNum, "MaxPerSceneBaseMapNum"),
    OVRA_U32(ZRCapInfo, udwMaxBaseMapSize, "MaxBaseMapSize"),
    OVRA_U32(ZRCapInfo, udwMaxBaseMapWidth, "MaxBaseMapWidth"),
    OVRA_U32(ZRCapInfo, udwMaxBaseMapHeight, "MaxBaseMapHeight"),
    OVRA_U32(ZRCapInfo, udwMinBaseMapWidth, "MinBaseMapWidth"),
    OVRA_U32(ZRCapInfo, udwMinBaseMapHeight, "MinBaseMapHeight"),
    OVRA_TEXT(ZRCapInfo, szBaseMapType, "BaseMapType"),
    OVRA_U32(ZRCapInfo, udwMaxPerSceneVirtualLEDNum, "MaxPerSceneVirtualLEDNum"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDRow, "MaxVirtualLEDRow"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDChars, "MaxVirtualLEDChars"),
    OVRA_U32(ZRCapInfo, udwMaxPerSceneRollingLEDNum, "MaxPerSceneRollingLEDNum"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDHeight, "MaxVirtualLEDHeight"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDGap, "MaxVirtualLEDGap"),
    OVRA_U32(ZRCapInfo, udwMaxStaticVirtualLEDChars, "MaxStaticVirtualLEDChars"),
    OVRA_U32(ZRCapInfo, udwSupportVirtualLEDDifferentColors, "SupportVirtualLEDDifferentColors"),
    OVRA_U32(ZRCapInfo, udwMaxPerSceneTimeLEDNum, "MaxPerSceneTimeLEDNum"),
    OVRA_U32(ZRCapInfo, udwMaxSequenceResourceNum, "MaxSequenceResourceNum"),
    OVRA_U32(ZRCapInfo, udwMaxPaneSequenceNum, "MaxPaneSequenceNum"),
    OVRA_U32(ZRCapInfo, udwMaxWindowSequenceNum, "MaxWindowSequenceNum"),
    OVRA_U32(ZRCapInfo, udwMaxSceneSequenceNum, "MaxSceneSequenceNum"),
    OVRA_U32(ZRCapInfo, udwMaxVideoNumPerSequenceResource, "MaxVideoNumPerSequenceResource"),
    OVRA_U32(ZRCapInfo, udwMaxSequencePerScene, "MaxSequencePerScene"),
    OVRA_U32(ZRCapInfo, udwIsSupportBacktoShow, "IsSupportBacktoShow"),
    OVRA_U32(ZRCapInfo, udwWindowCapabilities, "WindowCapabilities"),
    OVRA_U32(ZRCapInfo, udwPaneCapabilities, "PaneCapabilities"),
    OVRA_U32(ZRCapInfo, udwWindowRoamingCapabilities, "WindowRoamingCapabilities"),
    OVRA_U32(ZRCapInfo, udwIsSupportOverlay, "IsSupportOverlay"),
    OVRA_U32(ZRCapInfo, udwIsSupportTopWindowSetTransparency, "IsSupportTopWindowSetTransparency"),
    OVRA_U32(ZRCapInfo, udwMaxEncodeDevicesNum, "MaxEncodeDevicesNum"),
    OVRA_U32(ZRCapInfo, udwMaxVideoSourceNum, "MaxVideoSourceNum"),
    OVRA_U32(ZRCapInfo, udwSupportCustomizeOutputFormat, "SupportCustomizeOutputFormat"),
    OVRA_U32(ZRCapInfo, udwSupportCustomizeInputFormat, "SupportCustomizeInputFormat"),
    OVRA_U32(ZRCapInfo, udwSupportTimingSwitchPlanCfg, "SupportTimingSwitchPlanCfg"),
    OVRA_U32(ZRCapInfo, udwSupportKVM, "SupportKVM"),
    OVRA_U32(ZRCapInfo, udwMaxEncoderNodeNum, "MaxEncoderNodeNum"),
    OVRA_U32(ZRCapInfo, udwMaxDecoderNodeNum, "MaxDecoderNodeNum"),
    OVRA_U32(ZRCapInfo, udwRTSPSupportPTZ, "RTSPSupportPTZ"),
};

// Applied after the pane types, so a null pane type leaves these fields unread.
constexpr OvraField kCapSupports[] = {
    OVRA_U32(ZRCapInfo, udwIsRSASupported, "IsRSASupported"),
    OVRA_U32(ZRCapInfo, udwSupportDeviceManage, "SupportDeviceManage"),
    OVRA_U32(ZRCapInfo, udwSupportDecode, "SupportDecode"),
    OVRA_U32(ZRCapInfo, udwSupportOrderNO, "SupportOrderNO"),
    OVRA_U32(ZRCapInfo, udwSupportChromaCalibration, "SupportChromaCalibration"),
    OVRA_U32(ZRCapInfo, udwSupportAutoSelectVideoSource, "SupportAutoSelectVideoSource"),
    OVRA_U32(ZRCapInfo, udwSupportTVWallType, "SupportTVWallType"),
    OVRA_U32(ZRCapInfo, udwSupportDistributedAudio, "SupportDistributedAudio"),
};

// Read last, after the lists that can end readCapability with an error.
constexpr OvraField kCapTail[] = {
    OVRA_U32(ZRCapInfo, udwSupportStreamTypeAdaptive, "SupportStreamTypeAdaptive"),
    OVRA_U32(ZRCapInfo, udwSupportVideoPreview, "SupportVideoPreview"),
    OVRA_U32(ZRCapInfo, udwSupportLEDScreen, "SupportLEDScreen"),
};

// The managed decoder's reply names some keys in the singular.
constexpr OvraField kAduWallLimits[] = {
    OVRA_U32(ZRCapInfo, udwMaxTVWallsNum, "MaxTVWallsNum"),
    OVRA_U32(ZRCapInfo, udwMaxScenesNum, "MaxScenesNum"),
    OVRA_U32(ZRCapInfo, udwMaxRowNum, "MaxRowNum"),
    OVRA_U32(ZRCapInfo, udwMaxColumnNum, "MaxColumnNum"),
};

// Fills the same ZRCapInfo fields as the controller's tables, but under the decoder's own key
// spelling: "WindowCapabilitie" goes to udwWindowCapabilities and "MaxVirtualLEDChar" to
// udwMaxVirtualLEDChars. The two sets of tables are not interchangeable, and a key altered to
// match its field would no longer find its value.
constexpr OvraField kAduLimits[] = {
    OVRA_U32(ZRCapInfo, udwMaxWindowsNum, "MaxWindowsNum"),
    OVRA_U32(ZRCapInfo, udwMaxPerWindowPaneNum, "MaxPerWindowPaneNum"),
    OVRA_U32(ZRCapInfo, udwMinWindowWidth, "MinWindowWidth"),
    OVRA_U32(ZRCapInfo, udwMinWindowHeight, "MinWindowHeight"),
    OVRA_U32(ZRCapInfo, udwMaxPerScreenWindowAreas, "MaxPerScreenWindowArea"),
    OVRA_U32(ZRCapInfo, udwMaxBaseMapNum, "MaxBaseMapNum"),
    OVRA_U32(ZRCapInfo, udwMaxPerSceneBaseMapNum, "MaxPerSceneBaseMapNum"),
    OVRA_U32(ZRCapInfo, udwMaxBaseMapWidth, "MaxBaseMapWidth"),
    OVRA_U32(ZRCapInfo, udwMaxBaseMapHeight, "MaxBaseMapHeight"),
    OVRA_U32(ZRCapInfo, udwMaxPerSceneVirtualLEDNum, "MaxPerSceneVirtualLEDNum"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDRow, "MaxVirtualLEDRow"),
    OVRA_U32(ZRCapInfo, udwMaxPerSceneRollingLEDNum, "MaxPerSceneRollingLEDNum"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDHeight, "MaxVirtualLEDHeight"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDGap, "MaxVirtualLEDGap"),
    OVRA_U32(ZRCapInfo, udwMaxVirtualLEDChars, "MaxVirtualLEDChar"),
    OVRA_U32(ZRCapInfo, udwMaxStaticVirtualLEDChars, "MaxStaticVirtualLEDChar"),
    OVRA_U32(ZRCapInfo, udwIsSupportBacktoShow, "IsSupportBacktoShow"),
    OVRA_U32(ZRCapInfo, udwIsSupportOverlay, "IsSupportOverlay"),
    OVRA_U32(ZRCapInfo, udwIsSupportTopWindowSetTransparency, "IsSupportTopWindowSetTransparency"),
    OVRA_U32(ZRCapInfo, udwSupportDecode, "SupportDecode"),
    OVRA_U32(ZRCapInfo, udwWindowCapabilities, "WindowCapabilitie"),
    OVRA_U32(ZRCapInfo, udwPaneCapabilities, "PaneCapabilitie"),
    OVRA_U32(ZRCapInfo, udwWindowRoamingCapabilities, "WindowRoamingCapabilitie"),
};

// A list entry's text: a string's value, another item's printed form.
// Hand-built (with formatNameOf and formatCodeOf): formats come as names that are turned into codes.
std::string itemText(const cJSON *pEntry)
{
    // Looser than formatNameOf: an entry that is not a string is still turned into text, so it
    // does not stop the main format list or the screen protocols from being read.
    return cJSON_IsString(pEntry) && pEntry->valuestring != nullptr ? std::string(pEntry->valuestring)
                                                                    : CJsonFunc::GetStringFromJson(pEntry);
}

// The format name of a list entry: false for an entry that is not a text.
bool formatNameOf(const cJSON *pEntry, char (&szName)[kFormatNameChars + 1])
{
    // A number in an output's "FormatList" is refused here when names are expected, and
    // readExVideoFormats then gives up with kErrUnspecified.
    if (!cJSON_IsString(pEntry) || pEntry->valuestring == nullptr) {
        return false;
    }
    // The parameter is a reference to an array, so sizeof is the full 32 bytes and not a pointer's
    // size. A 40-character name is cut to its first 31 characters.
    std::snprintf(szName, sizeof(szName), "%s", pEntry->valuestring);
    return true;
}

// Turns a format name into its code. ZRFormat_atoi returning 0 is taken as failure, which costs a
// warning only: the entry keeps its place in the list. The code is preset to
// KORVAL_ZR_FORMAT_UNKNOWN so that it is never uninitialised, and udwIndex serves the log alone.
uint32_t formatCodeOf(const char *pszName, uint32_t udwIndex)
{
    uint32_t udwCode = KORVAL_ZR_FORMAT_UNKNOWN;
    if (ZRFormat_atoi(pszName, udwCode) == 0) {
        KLOG_WAR("ZR Get Capability fail, aszFormatName[%u] : %s", udwIndex, pszName);
    }
    return udwCode;
}

// The formats of each video output: at most as many outputs as the caller
// has room for, and no more than the device announced.
// Hand-built: a list of lists, each output's formats read as names or codes.
uint32_t readExVideoFormats(const cJSON *pData, ZRCapInfo &stCap, bool bCodes, uint32_t udwCap)
{
    // Seeded with the caller's own count before the reply's "SupportExVideoFormatNum" is looked
    // up.
    uint32_t udwDeviceNum = stCap.udwExVideoFormatNum;
    (void)CJsonFunc::GetUIntByKey(pData, "SupportExVideoFormatNum", udwDeviceNum);
    const cJSON *pList = jsonMember(pData, "SupportExVideoFormatList");
    // With no array to fill, only the number of outputs is reported: if the device announces 12,
    // the count becomes 12 and a caller can size an array from it. This test comes before the one
    // for a missing list, so the number is given even when the list is absent.
    if (stCap.pstExVideoFormats == nullptr) {
        stCap.udwExVideoFormatNum = udwDeviceNum;
        return 0;
    }
    if (pList == nullptr) {
        // Nothing is written into the caller's array.
        stCap.udwExVideoFormatNum = 0;
        return 0;
    }
    // The smallest of three bounds wins. With 4 outputs announced, 3 in the list and room for 2,
    // two are read and the count becomes 2. The list's real length has to take part because the
    // announced number may be larger than what was sent.
    const uint32_t udwNum = std::min({udwDeviceNum, arraySize(pList), udwCap});
    stCap.udwExVideoFormatNum = udwNum;
    CJsonCursor listItems(pList);
    // The cursor and the index advance together, also past a null entry, so output i always lands
    // in slot i. For a list of A, null, B, slots 0 and 2 are written, slot 1 keeps what the caller
    // had there, and the count stays 3.
    for (uint32_t i = 0; i < udwNum; ++i) {
        const cJSON *pEntry = listItems.next();
        if (pEntry == nullptr || cJSON_IsNull(pEntry)) {
            continue;
        }
        ZRExVideoFormatInfo &stOut = stCap.pstExVideoFormats[i];
        (void)CJsonFunc::GetUIntByKey(pEntry, "VideoOutID", stOut.udwVideoOutID);
        // As with the outer count, the value already in the slot is the starting point for the
        // "FormatNum" lookup.
        uint32_t udwFormats = stOut.udwFormatNum;
        (void)CJsonFunc::GetUIntByKey(pEntry, "FormatNum", udwFormats);
        const cJSON *pFormats = jsonMember(pEntry, "FormatList");
        if (pFormats == nullptr) {
            // Without a list no code was written: the count claims none.
            stOut.udwFormatNum = 0;
            continue;
        }
        // audwFormats is a fixed array inside the entry, so KORVAL_ZR_MAX_EX_VIDEO_FORMAT has to
        // be among the bounds whatever the reply claims. A "FormatNum" of 5 with only 3 entries
        // listed gives 3.
        udwFormats = std::min({udwFormats, arraySize(pFormats), static_cast<uint32_t>(KORVAL_ZR_MAX_EX_VIDEO_FORMAT)});
        stOut.udwFormatNum = udwFormats;
        CJsonCursor formatsItems(pFormats);
        for (uint32_t j = 0; j < udwFormats; ++j) {
            const cJSON *pFormat = formatsItems.next();
            if (pFormat == nullptr || cJSON_IsNull(pFormat)) {
                // Harsher than for a null output, which is just skipped: a null format ends the
                // whole read. Outputs before this one stay filled, and the counts have already
                // been set.
                KLOG_ERR(bCodes ? "VideoFormatsEx is NULL" : "VideoFormats is NULL");
                return kErrUnspecified;
            }
            // Decoder replies carry numeric codes that are stored as they are; controller replies
            // carry names that must pass through formatCodeOf.
            if (bCodes) {
                stOut.audwFormats[j] = CJsonFunc::GetUIntFromJson(pFormat);
                continue;
            }
            char szName[kFormatNameChars + 1] = {};
            if (!formatNameOf(pFormat, szName)) {
                return kErrUnspecified;
            }
            stOut.audwFormats[j] = formatCodeOf(szName, j);
        }
    }
    return 0;
}

// The u32 entries of a list into the caller's array: false at a null entry.
// Hand-built: a null entry ends the read.
bool readUIntList(const cJSON *pList, uint32_t udwCount, uint32_t *pudwOut)
{
    // Does no bounds check of its own: the caller must make sure that pudwOut has room for
    // udwCount entries. Entries ahead of a null one have already been written when false is
    // returned.
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwCount; ++i) {
        const cJSON *pEntry = listItems.next();
        if (pEntry == nullptr || cJSON_IsNull(pEntry)) {
            return false;
        }
        pudwOut[i] = CJsonFunc::GetUIntFromJson(pEntry);
    }
    return true;
}

// Hand-built: formats come as names turned into codes, and each list has its own rule for room.
uint32_t readCapability(const cJSON *pData, ZRCapInfo &stCap)
{
    (void)ovraReadRecord(pData, kCapWallLimits, stCap);
    // This key is mandatory, unlike the other lists below. A key that is present but holds no
    // array passes this test and gives zero formats.
    const cJSON *pFormats = jsonMember(pData, "SupportVideoFormats");
    if (pFormats == nullptr) {
        KLOG_ERR("SupportVideoFormats is NULL");
        return kErrUnspecified;
    }
    // audwVideoFormats has fixed room, so surplus formats are dropped without an error. The
    // unclamped list length must not be used in either of the loops that run to udwFormats.
    const uint32_t udwFormats = std::min<uint32_t>(arraySize(pFormats), KORVAL_ZR_MAX_VIDEO_FORMAT);
    stCap.udwVideoFormatNum = udwFormats;
    // Names are only gathered here and turned into codes in the last loop of the function. Until
    // then udwVideoFormatNum is set while audwVideoFormats is not, so the codes may be relied on
    // only when 0 is returned.
    char aszNames[KORVAL_ZR_MAX_VIDEO_FORMAT][kFormatNameChars + 1] = {};
    CJsonCursor formatsItems(pFormats);
    for (uint32_t i = 0; i < udwFormats; ++i) {
        const cJSON *pEntry = formatsItems.next();
        if (pEntry == nullptr || cJSON_IsNull(pEntry)) {
            KLOG_ERR("VideoFormats is NULL");
            return kErrUnspecified;
        }
        std::snprintf(aszNames[i], sizeof(aszNames[i]), "%s", itemText(pEntry).c_str());
    }
    (void)ovraReadRecord(pData, kCapLimits, stCap);

    const cJSON *pPaneTypes = jsonMember(pData, "SupportPaneTypes");
    // A missing pane type list is tolerated: the first slot, if there is an array, is marked with
    // kPaneTypesNone and reading goes on.
    if (pPaneTypes == nullptr) {
        KLOG_WAR("SupportPaneTypes is NULL, url");
        if (stCap.pudwPaneTypes != nullptr) {
            stCap.pudwPaneTypes[0] = kPaneTypesNone;
        }
    } else if (arraySize(pPaneTypes) > stCap.udwPaneTypeNum || stCap.pudwPaneTypes == nullptr) {
        // Too little room is no error here. With 6 types in the reply and room for 4, nothing is
        // copied, udwPaneTypeNum stays 4 and the rest of the reply is still read. The window types
        // below treat the same case as a failure.
        KLOG_WAR("Get pane types fail,  Need more memory");
    } else {
        if (!readUIntList(pPaneTypes, arraySize(pPaneTypes), stCap.pudwPaneTypes)) {
            KLOG_ERR("PaneType is NULL, url");
            return kErrUnspecified;
        }
        // Replaced only after the copy, since until then the field holds the caller's capacity
        // that the check above compares against.
        stCap.udwPaneTypeNum = arraySize(pPaneTypes);
    }
    if (CJsonFunc::GetUIntByKey(pData, "MaxWindowsNumPerScreen", stCap.udwMaxWindowsNumPerScreen) != 0) {
        // Optional key: when it cannot be read, the limit is set to a definite 0 and the request
        // still succeeds.
        KLOG_WAR("MaxWindowsNumPerScreen is NULL");
        stCap.udwMaxWindowsNumPerScreen = 0;
    }
    (void)ovraReadRecord(pData, kCapSupports, stCap);

    const cJSON *pWindowTypes = jsonMember(pData, "SupportWindowTypes");
    // Skipped altogether when the caller passes no array or the reply has no list;
    // udwWindowTypeNum then keeps its value.
    if (pWindowTypes != nullptr && stCap.pudwWindowTypes != nullptr) {
        const uint32_t udwTypes = arraySize(pWindowTypes);
        // Must run before the count is overwritten just below, as the field still means capacity
        // here. Six types against room for 4 return KORVAL_E_NO_MEMORY with nothing copied and the
        // count still 4; whatever is read further down stays unread.
        if (udwTypes > stCap.udwWindowTypeNum) {
            KLOG_ERR("Get Support Window Types fail,  Need more memory");
            return KORVAL_E_NO_MEMORY;
        }
        stCap.udwWindowTypeNum = udwTypes;
        CJsonCursor windowTypesItems(pWindowTypes);
        for (uint32_t i = 0; i < udwTypes; ++i) {
            const cJSON *pEntry = windowTypesItems.next();
            // A null window type leaves its slot as it was and does not end the read, in contrast
            // to a null pane type.
            if (pEntry != nullptr && !cJSON_IsNull(pEntry)) {
                stCap.pudwWindowTypes[i] = CJsonFunc::GetUIntFromJson(pEntry);
            }
        }
    }

    char szSuggest[kFormatNameChars + 1] = {};
    (void)CJsonFunc::GetStringByKey(pData, "SuggestVideoFormat", sizeof(szSuggest), szSuggest);
    // A suggestion that cannot be translated is only logged, as the formats themselves do not
    // depend on it.
    if (ZRFormat_atoi(szSuggest, stCap.udwSuggestVideoFormat) == 0) {
        KLOG_WAR("ZR Get SuggestVideoFormat fail, szSuggestVideoFormat : %s", szSuggest);
    }

    // The device's number bounds nothing the caller holds: the entries
    // written stop at the caller's capacity.
    uint32_t udwRet = readExVideoFormats(pData, stCap, false, stCap.udwExVideoFormatNum);
    // Stopping here leaves the batch, alarm and screen control fields, kCapTail and the codes in
    // audwVideoFormats unread.
    if (udwRet != 0) {
        return udwRet;
    }
    (void)CJsonFunc::GetUIntByKey(pData, "BatchCapabilities", stCap.udwBatchCapabilities);

    const cJSON *pAlarm = jsonMember(pData, "AlarmCapabilities");
    if (pAlarm != nullptr) {
        // The alarm block is the caller's to allocate. Without it the value is dropped with a
        // warning and the call can still succeed.
        if (stCap.pstAlarmCap != nullptr) {
            (void)CJsonFunc::GetUIntByKey(pAlarm, "SupportOSD", stCap.pstAlarmCap->udwSupportOSD);
        } else {
            KLOG_WAR("pstAlarmCap need to allocate memory!");
        }
    }
    // Asking for screen protocols is optional: a null pointer here means that the reply's section
    // is ignored without a log.
    if (ZRScreenCtrlCap *pScreen = stCap.pstScreenCtrlCap) {
        const cJSON *pCtrl = jsonMember(pData, "ScreenControlCapabilities");
        const cJSON *pProtocols = pCtrl != nullptr ? jsonMember(pCtrl, "SupportScreenProtocols") : nullptr;
        if (pProtocols != nullptr) {
            // Capacity becomes count in one step: room for 8 with 3 listed gives 3, room for 2
            // with 3 listed gives 2, and the surplus is dropped quietly.
            pScreen->udwScreenProtocolNum = std::min(pScreen->udwScreenProtocolNum, arraySize(pProtocols));
            CJsonCursor protocolsItems(pProtocols);
            // The pointer test is part of the loop condition, so a caller without an array still
            // gets the adjusted count but nothing is written.
            for (uint32_t i = 0; pScreen->pstScreenProtocols != nullptr && i < pScreen->udwScreenProtocolNum; ++i) {
                const cJSON *pEntry = protocolsItems.next();
                if (pEntry == nullptr || cJSON_IsNull(pEntry)) {
                    KLOG_ERR("ScreenProtocols[%d] is NULL", static_cast<int>(i));
                    // Logged and passed over; the slot keeps its earlier content and is still
                    // included in the count.
                    continue;
                }
                std::snprintf(pScreen->pstScreenProtocols[i].szName, sizeof(pScreen->pstScreenProtocols[i].szName),
                              "%s", itemText(pEntry).c_str());
            }
        }
    }
    (void)ovraReadRecord(pData, kCapTail, stCap);
    // Uses the udwFormats taken at the top, the same bound under which aszNames was filled, so
    // each name read has its code at the same index.
    for (uint32_t i = 0; i < udwFormats; ++i) {
        stCap.audwVideoFormats[i] = formatCodeOf(aszNames[i], i);
    }
    return 0;
}

// Hand-built: the lists are cut to fixed room and the output formats read as a list of lists.
uint32_t readManagedCapability(const cJSON *pData, ZRCapInfo &stCap)
{
    (void)ovraReadRecord(pData, kAduWallLimits, stCap);
    const cJSON *pFormats = jsonMember(pData, "SupportVideoFormatList");
    // Mandatory as for the controller, but under another key and with another error code,
    // KORVAL_E_JSON_NODE. The wall limits are already stored at this point.
    if (pFormats == nullptr) {
        KLOG_ERR("getZRCapInfo failed, support video formats is null");
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwFormats = std::min<uint32_t>(arraySize(pFormats), KORVAL_ZR_MAX_VIDEO_FORMAT);
    stCap.udwVideoFormatNum = udwFormats;
    CJsonCursor formatsItems(pFormats);
    for (uint32_t i = 0; i < udwFormats; ++i) {
        // The decoder sends format codes and not names, so they are stored directly and need no
        // second pass.
        stCap.audwVideoFormats[i] = CJsonFunc::GetUIntFromJson(formatsItems.next());
    }
    (void)CJsonFunc::GetUIntByKey(pData, "SuggestVideoFormat", stCap.udwSuggestVideoFormat);
    // Worked out before the call because readExVideoFormats overwrites udwExVideoFormatNum, which
    // still holds the caller's room. The outputs read are also held to
    // KORVAL_ZR_MAX_EX_VIDEO_FORMAT, a bound that the controller's reader does not put on them.
    const uint32_t udwCap = std::min<uint32_t>(stCap.udwExVideoFormatNum, KORVAL_ZR_MAX_EX_VIDEO_FORMAT);
    uint32_t udwRet = readExVideoFormats(pData, stCap, true, udwCap);
    // kAduLimits is read after this, so a bad output format leaves those limits unfilled.
    if (udwRet != 0) {
        return udwRet;
    }
    (void)ovraReadRecord(pData, kAduLimits, stCap);
    return 0;
}

// One block of the channel list: skipped without a count; the caller's
// count becomes what was filled.
// Hand-built: an entry read is marked present, and a block without a count is skipped.
template <typename Entry, size_t N>
uint32_t readChannelBlock(const cJSON *pData, const char *pszCountKey, const char *pszListKey,
                          const char *pszMissingLog, const OvraField (&fields)[N], uint32_t &udwNum, Entry *pEntries)
{
    uint32_t udwCount = 0;
    // The reply's count only decides whether the block is read at all; it does not set how many
    // entries are. With a count of 10, 4 entries listed and room for 6, four are read.
    if (CJsonFunc::GetUIntByKey(pData, pszCountKey, udwCount) != 0 || udwCount == 0) {
        return 0;
    }
    const cJSON *pList = jsonMember(pData, pszListKey);
    if (pList == nullptr) {
        // A null message doubles as a switch: the block's list is then optional and its absence
        // counts as success. With a message, a count without a list is an error.
        if (pszMissingLog == nullptr) {
            return 0;
        }
        KLOG_ERR("%s", pszMissingLog);
        return kErrUnspecified;
    }
    // udwNum is a reference to the caller's field, so this turns its capacity into the count. The
    // loop is bounded by it and thus stays within both the caller's array and the list.
    udwNum = std::min(udwNum, arraySize(pList));
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwNum; ++i) {
        const cJSON *pEntry = listItems.next();
        if (pEntry == nullptr || cJSON_IsNull(pEntry)) {
            continue;
        }
        // Has to come before the record is read: the field tables also map "Status" to udwStatus,
        // so a status sent by the device replaces this 1. In the other order the device's value
        // would be lost. It also means that any Entry type used here needs a udwStatus member.
        pEntries[i].udwStatus = 1;
        (void)ovraReadRecord(pEntry, fields, pEntries[i]);
    }
    return 0;
}

// Like the other channel tables, this one describes a single list entry; readChannelBlock applies
// it to each entry that is not null.
constexpr OvraField kVideoIn[] = {
    OVRA_I32(ZRVideoInInfo, dwChannelID, "ChannelID"),
    OVRA_I32(ZRVideoInInfo, dwIndex, "Index"),
    OVRA_U32(ZRVideoInInfo, udwVideoPortType, "VideoPortType"),
    OVRA_U32(ZRVideoInInfo, udwStatus, "Status"),
    OVRA_U32(ZRVideoInInfo, udwOfflineReason, "OfflineReason"),
    OVRA_TEXT(ZRVideoInInfo, szChannelName, "ChannelName"),
};
constexpr OvraField kVideoOut[] = {
    OVRA_I32(ZRVideoOutPortInfo, dwChannelID, "ChannelID"),
    OVRA_I32(ZRVideoOutPortInfo, dwSlotID, "SlotID"),
    OVRA_I32(ZRVideoOutPortInfo, dwIndex, "Index"),
    OVRA_U32(ZRVideoOutPortInfo, udwVideoPortType, "VideoPortType"),
    OVRA_U32(ZRVideoOutPortInfo, udwStatus, "Status"),
    OVRA_TEXT(ZRVideoOutPortInfo, szChannelName, "ChannelName"),
};
// Shared by the audio inputs and the audio outputs, so a change here affects both blocks.
constexpr OvraField kAudioPort[] = {
    OVRA_I32(ZRAudioPortInfo, dwChannelID, "ChannelID"),
    OVRA_U32(ZRAudioPortInfo, udwAudioPortType, "AudioPortType"),
    OVRA_U32(ZRAudioPortInfo, udwIndex, "Index"),
    OVRA_U32(ZRAudioPortInfo, udwStatus, "Status"),
    OVRA_TEXT(ZRAudioPortInfo, szChannelName, "ChannelName"),
};
// Serial ports are read without a channel name, unlike the video and audio tables.
constexpr OvraField kSerialPort[] = {
    OVRA_I32(ZRSerialPortInfo, dwChannelID, "ChannelID"),
    OVRA_I32(ZRSerialPortInfo, dwIndex, "Index"),
    OVRA_U32(ZRSerialPortInfo, udwSerialPortType, "SerialPortType"),
    OVRA_U32(ZRSerialPortInfo, udwStatus, "Status"),
};

}  // namespace

// Before the call the caller sets the capacities next to the arrays it supplies, and udwDevID to
// choose whose capabilities are wanted. The lambda writes through a reference to the caller's
// structure, so that structure has to stay alive until the call returns.
uint32_t CDisplayOVRA::getZRCapability(ZRCapInfo *pstCapInfo)
{
    if (pstCapInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024] = {};
    // Zero stands for no particular device and leaves the parameter out of the path. Other
    // identifiers are printed as signed numbers, so one above 2147483647 appears negative.
    if (pstCapInfo->udwDevID != 0) {
        std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Displayer/Capabilities?DevID=%d",
                      static_cast<int32_t>(pstCapInfo->udwDevID));
    } else {
        std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/System/Displayer/Capabilities");
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, "",
                       [&](const cJSON *pData) { return readCapability(pData, *pstCapInfo); });
}

// Asks about a managed decoder, whose identifier is part of the path and comes from the argument;
// udwDevID inside the structure is not consulted. The reply has its own layout and goes to
// readManagedCapability. That reader does not touch the pane type, window type, alarm or screen
// control pointers.
uint32_t CDisplayOVRA::getZRCapByDevID(uint32_t udwDevID, ZRCapInfo *pstCapInfo)
{
    if (pstCapInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<1024> path("/OVRA/V1.0/Device/%u/Displayer/AduCapabilities", udwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "",
                       [&](const cJSON *pData) { return readManagedCapability(pData, *pstCapInfo); });
}

uint32_t CDisplayOVRA::getZRLastChange(uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/Displayer/GetLastChange", "",
                       [&](const cJSON *pData) {
                           // Hand-built: one key into the argument, no record behind it.
                           (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
                           // A reply without "LastChange" is still a success, so a caller cannot
                           // tell from the result alone that the key was there. The u suffix gives
                           // the lambda an unsigned return type.
                           return 0u;
                       });
}

// Takes no argument that would narrow it, so it applies to the whole configuration. No reader is
// passed: only the result code comes back.
uint32_t CDisplayOVRA::deleteZRAllCfg()
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, "/OVRA/V1.0/System/Displayer/DeleteAllConfigure", "");
}

// Each count must hold the room in its array on entry. A count of 0 is allowed with a null array
// and leaves that block empty, since no entry is then read.
uint32_t CDisplayOVRA::getZRChannelList(ZRChannelsList *pstChannelsList)
{
    if (pstChannelsList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ZRChannelsList &l = *pstChannelsList;
    // A capacity without its array could only be written through null.
    if ((l.udwVideoInNum != 0 && l.pstVideoInInfos == nullptr) ||
        (l.udwVideoOutNum != 0 && l.pstVideoOutInfos == nullptr) ||
        (l.udwAudioInNum != 0 && l.pstAudioInInfos == nullptr) ||
        (l.udwAudioOutNum != 0 && l.pstAudioOutInfos == nullptr) ||
        (l.udwSerialNum != 0 && l.pstSerialInfos == nullptr)) {
        KLOG_ERR("Invalid param, a channel count without its array");
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/Displayer/PhisicalResourceInfo", "",
                       [&](const cJSON *pData) {
                           // The blocks are read one after another and the first error stops the
                           // chain. Blocks already read stay filled, while later ones still hold
                           // the caller's capacities, so the counts mean entries read only after
                           // success.
                           uint32_t udwRet = readChannelBlock(pData, "VideoInNum", "VideoInInfos",
                                                              "getZRChannelsInfoList fail, VideoInInfos is NULL",
                                                              kVideoIn, l.udwVideoInNum, l.pstVideoInInfos);
                           if (udwRet == 0) {
                               udwRet = readChannelBlock(pData, "VideoOutNum", "VideoOutInfos",
                                                         "getZRChannelsInfoList fail,VideoOutInfos is NULL",
                                                         kVideoOut, l.udwVideoOutNum, l.pstVideoOutInfos);
                           }
                           if (udwRet == 0) {
                               // The only block passed without a message, so a serial count
                               // without its list does not keep the audio blocks from being read.
                               udwRet = readChannelBlock(pData, "SerialNum", "SerialInfos", nullptr, kSerialPort,
                                                         l.udwSerialNum, l.pstSerialInfos);
                           }
                           if (udwRet == 0) {
                               udwRet = readChannelBlock(pData, "AudioInNum", "AudioInInfos",
                                                         "getZRChannelsInfoList fail, AudioInInfos is NULL",
                                                         kAudioPort, l.udwAudioInNum, l.pstAudioInInfos);
                           }
                           if (udwRet == 0) {
                               udwRet = readChannelBlock(pData, "AudioOutNum", "AudioOutInfos",
                                                         "getZRChannelsInfoList fail, AudioOutInfos is NULL",
                                                         kAudioPort, l.udwAudioOutNum, l.pstAudioOutInfos);
                           }
                           return udwRet;
                       });
}

}  // namespace ns_Velkit
