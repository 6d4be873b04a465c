// The smart capability tree of a channel, read into the capability record
// for one channel or for every channel the device reports.
#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"

namespace ns_Velkit {

namespace {

// The result code is dropped on purpose of tolerance: a key that is absent or unreadable does not
// stop the reading of the remaining capabilities.
void readU32(const cJSON *pObj, const char *pszKey, uint32_t &udwOut)
{
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwOut);
}

void readI32(const cJSON *pObj, const char *pszKey, int32_t &dwOut)
{
    (void)CJsonFunc::GetINT32(pObj, pszKey, dwOut);
}

// A group whose keys are read only when its object is present.
template <typename Read>
void group(const cJSON *pCap, const char *pszName, Read &&read)
{
    // A missing group, a JSON null and a value of another kind all fail the object test and are
    // skipped alike. The fields of that group then stay as the caller had them.
    const cJSON *pObj = jsonMember(pCap, pszName);
    if (cJSON_IsObject(pObj)) {
        read(pObj);
    }
}

void readSupportAndMode(const cJSON *pObj, SmartZoneCap &st)
{
    readU32(pObj, "SupportCfg", st.udwSupportCfg);
    readU32(pObj, "Mode", st.udwMode);
}

void readObjTrack(const cJSON *pObj, SmartObjTrackCap &st)
{
    readU32(pObj, "IsSupport", st.udwIsSupport);
    // Only the value 1 counts as support; with anything else the modes and time limits are not
    // touched.
    if (st.udwIsSupport != 1) {
        return;
    }
    bool bAnyMode = false;
    uint32_t i = 0;
    const cJSON *pModes = jsonMember(pObj, "Mode");
    // A value that is not an array gives a null start, so the loop does not run. The index limit
    // protects audwMode, and modes beyond it are ignored.
    for (const cJSON *pItem = cJSON_IsArray(pModes) ? pModes->child : nullptr;
         pItem != nullptr && i < KORVAL_SMART_CAP_TRACK_MODE_NUM; pItem = pItem->next, ++i) {
        st.audwMode[i] = CJsonFunc::GetUIntFromJson(pItem);
        bAnyMode = bAnyMode || st.audwMode[i] == 1;
    }
    // One enabled mode is enough to make the time limits worth reading. Modes 0, 1, 0 lead to
    // "OverAll" being read, while 0, 0, 0 or an absent list skip it. Modes cut off by the limit
    // above do not count.
    if (bAnyMode) {
        group(pObj, "OverAll", [&](const cJSON *pAll) {
            readI32(pAll, "TrackTimeMin", st.dwTrackTimeMin);
            readI32(pAll, "TrackTimeMax", st.dwTrackTimeMax);
        });
    }
}

void readSmartMotion(const cJSON *pObj, SmartMotionDetectionCap &st)
{
    readU32(pObj, "SupportCfg", st.udwSupportCfg);
    const cJSON *pList = jsonMember(pObj, "SupportDetectObjectList");
    if (cJSON_IsArray(pList)) {
        const int dwSize = cJSON_GetArraySize(pList);
        CJsonCursor listItems(pList);
        // Both limits are needed: one for the fixed target array, the other for the number of
        // items sent.
        for (int i = 0; i < KORVAL_SMART_CAP_DETECT_OBJECT_NUM && i < dwSize; ++i) {
            const cJSON *pItem = listItems.next();
            // A null entry ends the list instead of being skipped. From 1, null, 3 only the 1 is
            // stored. The break leaves just this loop, so the linkage plans below are still read.
            if (pItem == nullptr || cJSON_IsNull(pItem)) {
                KLOG_WAR("Get Smart motion detection object list. Type is NULL");
                break;
            }
            st.audwSupportDetectObjectList[i] = CJsonFunc::GetUIntFromJson(pItem);
        }
    }
    group(pObj, "LinkagePlanCfg", [&](const cJSON *pPlan) {
        readU32(pPlan, "SupportAudioLinkagePlan", st.udwSupportAudioLinkagePlan);
        readU32(pPlan, "SupportLightLinkagePlan", st.udwSupportLightLinkagePlan);
    });
}

}  // namespace

// Fills one record for both the single-channel and the all-channel requests. It does not clear the
// record, and absent groups leave their fields alone, so the caller should pass one that is
// already initialised.
void CSmartOVRA::parseSmartCap(const cJSON *pJsCap, SmartCapInfo &st)
{
    group(pJsCap, "FaceDetection",
          [&](const cJSON *p) { (void)COvraManager::praseFaceDetection(p, &st.stFaceDetection); });
    group(pJsCap, "IntrusionDetection", [&](const cJSON *p) {
        SmartIntrusionCap &g = st.stIntrusionDetection;
        readU32(p, "SupportCfg", g.udwSupportCfg);
        // The ranges and the mode are read only with a support value of 1, so check udwSupportCfg
        // before using them. Cross-line detection below differs and reads its mode regardless.
        if (g.udwSupportCfg == 1) {
            readI32(p, "PecentMin", g.dwPecentMin);
            readI32(p, "PecentMax", g.dwPecentMax);
            readI32(p, "ThresholdMin", g.dwThresholdMin);
            readI32(p, "ThresholdMax", g.dwThresholdMax);
            readU32(p, "Mode", g.udwMode);
        }
    });
    group(pJsCap, "CrossLineDetection", [&](const cJSON *p) {
        readU32(p, "SupportCfg", st.stCrossLineDetection.udwSupportCfg);
        readU32(p, "Mode", st.stCrossLineDetection.udwMode);
    });
    group(pJsCap, "PassengerFlow", [&](const cJSON *p) { readU32(p, "IsSupport", st.stPassengerFlow.udwIsSupport); });
    group(pJsCap, "AudioDetection", [&](const cJSON *p) {
        SmartAudioCap &g = st.stAudioDetection;
        readU32(p, "IsSupport", g.udwIsSupport);
        // Same condition as for intrusion: the difference limits have meaning only when support is
        // 1.
        if (g.udwIsSupport == 1) {
            readI32(p, "DiffMin", g.dwDiffMin);
            readI32(p, "DiffMax", g.dwDiffMax);
        }
    });
    group(pJsCap, "ObjTrack", [&](const cJSON *p) { readObjTrack(p, st.stObjTrack); });
    // The support flag is spelled differently from group to group, such as "IsSupport",
    // "IsSupported", "SupportCfg" and "Support". The keys must be left as they are, because a
    // unified spelling would no longer match what is looked up in the reply.
    group(pJsCap, "MixDetection", [&](const cJSON *p) { readU32(p, "IsSupported", st.stMixDetection.udwIsSupported); });
    group(pJsCap, "MasterSlaveLinkage",
          [&](const cJSON *p) { readU32(p, "SupportMode", st.stMasterSlaveLinkage.udwSupportMode); });
    group(pJsCap, "ObjectAttributeOverlayStream",
          [&](const cJSON *p) { readU32(p, "Support", st.stObjectAttributeOverlayStream.udwSupport); });
    group(pJsCap, "AccessZone", [&](const cJSON *p) { readSupportAndMode(p, st.stAccessZone); });
    group(pJsCap, "LeaveZone", [&](const cJSON *p) { readSupportAndMode(p, st.stLeaveZone); });
    group(pJsCap, "LinesPeopleCounting", [&](const cJSON *p) {
        readU32(p, "SupportLinesPeopleCounting", st.stLinesPeopleCounting.udwSupportLinesPeopleCounting);
        readU32(p, "MaxLineNum", st.stLinesPeopleCounting.udwMaxLineNum);
    });
    group(pJsCap, "AreasPeopleCounting", [&](const cJSON *p) {
        readU32(p, "SupportAreasPeopleCounting", st.stAreasPeopleCounting.udwSupportAreasPeopleCounting);
        readU32(p, "MaxAreaNum", st.stAreasPeopleCounting.udwMaxAreaNum);
    });
    group(pJsCap, "CrowdDensity",
          [&](const cJSON *p) { readU32(p, "SupportCrowdDensity", st.stCrowdDensity.udwSupportCrowdDensity); });
    group(pJsCap, "AccessElevator",
          [&](const cJSON *p) { readU32(p, "SupportAccessElevator", st.stAccessElevator.udwSupportAccessElevator); });
    group(pJsCap, "SmartMotionDetection", [&](const cJSON *p) { readSmartMotion(p, st.stSmartMotionDetection); });
    group(pJsCap, "FallingObjectsDetection", [&](const cJSON *p) {
        readU32(p, "SupportFallingObjectsDetection",
                st.stFallingObjectsDetection.udwSupportFallingObjectsDetection);
    });
    // The limits are read whatever "IsSupported" says, so users of this group have to test the
    // flag themselves.
    group(pJsCap, "TrafficMonitoring", [&](const cJSON *p) {
        SmartTrafficMonitoringCap &g = st.stTrafficMonitoring;
        readU32(p, "IsSupported", g.udwIsSupported);
        readU32(p, "DetectionType", g.udwDetectionType);
        readU32(p, "MaxRuleNum", g.udwMaxRuleNum);
        readU32(p, "MaxLaneNum", g.udwMaxLaneNum);
    });
}

uint32_t CSmartOVRA::getSmartCapInfo(uint32_t udwChn, SmartCapInfo *pstCap)
{
    if (pstCap == nullptr) {
        KLOG_ERR("Invalid param, pstSmartCapInfo : %p", static_cast<void *>(pstCap));
        return KORVAL_E_INVALID_PARAM;
    }
    // The channel is cast because the path format uses %d, which expects a signed int.
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/Capabilities", static_cast<int32_t>(udwChn));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        parseSmartCap(pData, *pstCap);
        return 0u;
    });
}

uint32_t CSmartOVRA::getSmartCapList(uint32_t udwChn, uint32_t udwMode, SmartCapList *pstList)
{
    // The mode is tested before the pointer, so an unsupported mode with a null list returns the
    // not-supported code.
    if (udwMode != 0 && udwMode != 2) {
        return KORVAL_E_NOT_SUPPORTED;
    }
    if (pstList == nullptr) {
        KLOG_ERR("Invalid param, pstSmartCapList : %p", static_cast<void *>(pstList));
        return KORVAL_E_INVALID_PARAM;
    }
    if (udwMode == 2) {
        // One channel's record goes into the first entry: there must be one.
        if (pstList->udwNum == 0 || pstList->pstCapInfoList == nullptr) {
            // No request is sent in this case. The needed size is put into udwNum, so the caller
            // can allocate one entry and call again.
            pstList->udwNum = 1;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Smart/Capabilities", static_cast<int32_t>(udwChn));
        return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
            parseSmartCap(pData, pstList->pstCapInfoList[0].stCapInfo);
            return 0u;
        });
    }
    // Here the channel is a query parameter, and the reply holds a counted list instead of a
    // single capability tree.
    OvraPath<1024> path("/OVRA/V1.0/Smart/Capabilities?ChannelID=%d", static_cast<int32_t>(udwChn));
    // The return type is stated because the returns mix error constants with 0u, whose types need
    // not be the same.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        readU32(pData, "Num", udwNum);
        if (udwNum == 0) {
            pstList->udwNum = 0;
            return KORVAL_E_FIND_END;
        }
        // On entry udwNum is the capacity of the caller's array. With room for 4 and 16 reported,
        // it becomes 16 and nothing is written to the array; the caller then allocates 16 entries
        // and repeats the call. The second reply is checked again, so a number that has grown
        // meanwhile asks for more room once more.
        if (pstList->udwNum == 0 || pstList->pstCapInfoList == nullptr || pstList->udwNum < udwNum) {
            pstList->udwNum = udwNum;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        const cJSON *pArray = jsonMember(pData, "SmartCapInfoList");
        // A count without a usable list is treated like no channels, and udwNum is reset so that
        // the capacity is not taken for a result.
        if (!cJSON_IsArray(pArray)) {
            pstList->udwNum = 0;
            return KORVAL_E_FIND_END;
        }
        uint32_t udwFilled = 0;
        // The capacity test above ensures that udwNum entries fit, so stopping there keeps the
        // writes in bounds even if the array is longer than announced.
        for (const cJSON *pItem = pArray->child; pItem != nullptr && udwFilled < udwNum; pItem = pItem->next) {
            SmartChnCapInfo &stEntry = pstList->pstCapInfoList[udwFilled++];
            readU32(pItem, "ChannelID", stEntry.udwChannelID);
            const cJSON *pCap = jsonMember(pItem, "SmartCapabilities");
            // The entry is already counted, so a channel without capabilities still appears in the
            // result with its number only.
            if (pCap != nullptr) {
                parseSmartCap(pCap, stEntry.stCapInfo);
            }
        }
        // From here on udwNum is the number of entries filled, which can be below the announced
        // one: 16 announced with 12 items gives 12.
        pstList->udwNum = udwFilled;
        return 0u;
    });
}

}  // namespace ns_Velkit
