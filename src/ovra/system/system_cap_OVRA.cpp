// System area: what the device, its managed devices and its video channels
// can do: detail capabilities of a channel, the system capabilities, smart
// management and search capabilities, and resource capabilities.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_page_walk.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;
constexpr int32_t kDetailCapPageSize = 500;

// ---- video detail capabilities ---------------------------------------------------

constexpr OvraField kPTZDetailCap[] = {
    OVRA_U32(VideoCapabilityInfo, udwIsPTZSupported, "IsPTZSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsTrackSupported, "IsTrackSupported"),
};
constexpr OvraField kVideoDetailCap[] = {
    OVRA_U32(VideoCapabilityInfo, udwIsImageSettingsSupported, "IsImageSettingsSupported"),
    OVRA_U32(VideoCapabilityInfo, udwSupportCorrectCfg, "SupportCorrectCfg"),
    OVRA_U32(VideoCapabilityInfo, udwSupportEPTZ, "SupportEPTZ"),
    OVRA_U32(VideoCapabilityInfo, udwIsMultiViewSupported, "IsMultiViewSupported"),
};
constexpr OvraField kPlayBackDetailCap[] = {
    OVRA_U32(VideoCapabilityInfo, udwIsStepSupported, "IsStepSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsIntgVodSupported, "IsIntgVodSupported"),
};
constexpr OvraField kSmartDetailCap[] = {
    OVRA_U32(VideoCapabilityInfo, udwIsPassengerFlowSupported, "IsPassengerFlowSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsVehicleRecognitionSupported, "IsVehicleRecognitionSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsCrossLineSupported, "IsCrossLineSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsIntrusionSupported, "IsIntrusionSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsStructureRecognitionSupported, "IsStructureRecognitionSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsFaceRecognitionSupported, "IsFaceRecognitionSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsFaceDetectionSupported, "IsFaceDetectionSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsBoxDomeLinkageSupported, "IsBoxDomeLinkageSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsAttributeOverlaySupported, "IsAttributeOverlaySupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsLinesPeopleCountingSupported, "IsLinesPeopleCountingSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsAreasPeopleCountingSupported, "IsAreasPeopleCountingSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsAccessZoneSupported, "IsAccessZoneSupported"),
    OVRA_U32(VideoCapabilityInfo, udwIsLeaveZoneSupported, "IsLeaveZoneSupported"),
};
constexpr OvraField kVideoDetailGroups[] = {
    OVRA_OBJ(VideoCapabilityInfo, "PTZCapability", kPTZDetailCap),
    OVRA_OBJ(VideoCapabilityInfo, "VideoCapability", kVideoDetailCap),
    OVRA_OBJ(VideoCapabilityInfo, "PlayBackCapability", kPlayBackDetailCap),
    OVRA_OBJ(VideoCapabilityInfo, "SmartCapability", kSmartDetailCap),
};

// ---- system and management capabilities ------------------------------------------

constexpr OvraField kAudioFileCap[] = {
    OVRA_U32(KORVAL_SYS_CAPABILITY_S, udwAudioFileMaxNum, "MaxNum"),
    OVRA_U32(KORVAL_SYS_CAPABILITY_S, udwAudioFileMaxSize, "MaxSize"),
    OVRA_U32(KORVAL_SYS_CAPABILITY_S, udwAudioFileFormatNum, "FormatNum"),
    OVRA_TEXT(KORVAL_SYS_CAPABILITY_S, szAudioFileFormatList, "FormatList"),
};

constexpr OvraField kManagementCap[] = {
    OVRA_U32(ManagementCap, udwSupportAlarmRelatedData, "SupportAlarmRelatedData"),
    OVRA_U32(ManagementCap, udwSupportSearchByImage, "SupportSearchByImage"),
    OVRA_U32(ManagementCap, udwSupportObjectSearch, "SupportObjectSearch"),
    OVRA_U32(ManagementCap, udwSupportFaceSearch, "SupportFaceSearch"),
    OVRA_U32(ManagementCap, udwSupportPersonSearch, "SupportPersonSearch"),
    OVRA_U32(ManagementCap, udwSupportVehicleSearch, "SupportVehicleSearch"),
    OVRA_U32(ManagementCap, udwSupportNonMotorVehicleSearch, "SupportNonMotorVehicleSearch"),
    OVRA_U32(ManagementCap, udwSupportPassengerFlowStatistic, "SupportPassengerFlowStatistic"),
    OVRA_U32(ManagementCap, udwSupportHeatMapStatistic, "SupportHeatMapStatistic"),
};

// ---- resource capabilities -----------------------------------------------------------

constexpr OvraField kVideoChnAttributes[] = {
    OVRA_U32(VideoChnResCap, udwSpectralImagingType, "SpectralImagingType"),
    OVRA_U32(VideoChnResCap, udwFunctionType, "FunctionType"),
};
constexpr OvraField kVideoChnResCap[] = {
    OVRA_U32(VideoChnResCap, udwVideoChannelID, "VideoChannelID"),
    OVRA_OBJ(VideoChnResCap, "VideoChannelAttributes", kVideoChnAttributes),
    OVRA_U32(VideoChnResCap, udwSupportImageChannel, "SupportImageChannel"),
    OVRA_U32(VideoChnResCap, udwSupportIntelligentChannel, "SupportIntelligentChannel"),
    OVRA_U32(VideoChnResCap, udwSupportAudioChannel, "SupportAudioChannel"),
    OVRA_U32(VideoChnResCap, udwSupportAlarmChannel, "SupportAlarmChannel"),
    OVRA_U32(VideoChnResCap, udwSupportPTZChannel, "SupportPTZChannel"),
};
constexpr OvraField kDevResCounts[] = {
    OVRA_U32(DevSysResCap, udwSupportedIOInputChannelNums, "SupportedIOInputChannelNums"),
    OVRA_U32(DevSysResCap, udwSupportedIOOutputChannelNums, "SupportedIOOutputChannelNums"),
    OVRA_U32(DevSysResCap, udwSupportedAudioInChannelNums, "SupportedAudioInChannelNums"),
    OVRA_U32(DevSysResCap, udwSupportedAudioOutChannelNums, "SupportedAudioOutChannelNums"),
};

// Anything but an array lists nothing.
uint32_t arraySize(const cJSON *pArr)
{
    if (!cJSON_IsArray(pArr)) {
        return 0;
    }
    const int iSize = cJSON_GetArraySize(pArr);
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

// A management path: the device itself without a query, a managed device
// with "?DevID=".
void managementPath(char (&szPath)[kPathSize], const char *pszBase, uint32_t udwDevID)
{
    if (udwDevID == 0) {
        std::snprintf(szPath, sizeof(szPath), "%s", pszBase);
    } else {
        std::snprintf(szPath, sizeof(szPath), "%s?DevID=%u", pszBase, udwDevID);
    }
}

// A caller array for the reply's array of n entries: it takes them when its
// capacity holds n and it exists; otherwise the count needed goes back.
// An empty reply array needs no room.
bool callerArrayFits(uint32_t udwCapacity, const void *pArray, uint32_t udwNeed)
{
    return udwNeed == 0 || (pArray != nullptr && udwCapacity >= udwNeed);
}

enum class NumberArrayLog { RelatedData, SearchByImage };

// The numbers of a reply array into a caller array: 0, or 130 with the
// count needed.
uint32_t readCallerNumbers(const cJSON *pArr, uint32_t &udwNum, uint32_t *pudwValues, NumberArrayLog enLog)
{
    const uint32_t udwNeed = arraySize(pArr);
    if (!callerArrayFits(udwNum, pudwValues, udwNeed)) {
        if (enLog == NumberArrayLog::RelatedData) {
            KLOG_ERR("need more memory, user data:%p, user num:%d, data num:%d", static_cast<void *>(pudwValues),
                     static_cast<int>(udwNum), static_cast<int>(udwNeed));
        } else {
            KLOG_ERR("need more memory, user:%p, user num:%d, data:%d", static_cast<void *>(pudwValues),
                     static_cast<int>(udwNum), static_cast<int>(udwNeed));
        }
        udwNum = udwNeed;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    udwNum = udwNeed;
    uint32_t i = 0;
    for (const cJSON *pItem = pArr->child; pItem != nullptr && i < udwNeed; pItem = pItem->next, ++i) {
        pudwValues[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
    return 0;
}

// The result-data capabilities of a search reply, when it lists them.
uint32_t readResultDataCaps(const cJSON *pData, uint32_t &udwNum, ResultDataCap *pstCaps)
{
    const cJSON *pArr = jsonMember(pData, "SupportResultDataCaps");
    if (pArr == nullptr) {
        return 0;
    }
    uint32_t udwRet = CSystemOVRA::parseSupportResultDataCaps(pArr, &udwNum, pstCaps);
    if (udwRet != 0) {
        KLOG_ERR("parse support result data cap fail, iRet:%d", static_cast<int>(udwRet));
    }
    return udwRet;
}

uint32_t getObjectSearchCap(CSystemOVRA &area, const char *pszBase, ObjectSearchCap *pstCap,
                            const OvraCallSite &site)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize] = {};
    managementPath(szPath, pszBase, pstCap->udwDevID);
    return ovraRequest(site, area, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        return readResultDataCaps(pData, pstCap->udwResultDataCapNum, pstCap->pstResultDataCaps);
    });
}

// The video-channel resources of a list item into the caller's entries.
void readVideoChnResCaps(const cJSON *pList, uint32_t udwCount, VideoChnResCap *pstCaps)
{
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < udwCount; pItem = pItem->next, ++i) {
        if (cJSON_IsObject(pItem)) {
            ovraReadRecord(pItem, kVideoChnResCap, pstCaps[i]);
        }
    }
}

// One managed device: 105 when its video-channel array is missing or too
// small (its count then says what is needed).
uint32_t readDevSysResCap(const cJSON *pItem, DevSysResCap &stCap)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "ID", stCap.udwID);
    const cJSON *pCaps = jsonMember(pItem, "Capabilities");
    if (pCaps == nullptr) {
        return 0;
    }
    uint32_t udwVideoNum = 0;
    (void)CJsonFunc::GetUIntByKey(pCaps, "SupportedVideoChannelNums", udwVideoNum);
    const cJSON *pVideoList = jsonMember(pCaps, "VideoChannelResourcesList");
    if (udwVideoNum != 0 && cJSON_IsArray(pVideoList)) {
        const uint32_t udwListed = arraySize(pVideoList);
        if (udwListed < udwVideoNum) {
            udwVideoNum = udwListed;
        }
        if (stCap.pstVideoChnResCaps == nullptr || stCap.udwVideoChnNum < udwVideoNum) {
            KLOG_ERR("need more memory, user:%d, data:%d", static_cast<int>(stCap.udwVideoChnNum),
                     static_cast<int>(udwVideoNum));
            stCap.udwVideoChnNum = udwVideoNum;
            return KORVAL_E_NO_MEMORY;
        }
        stCap.udwVideoChnNum = udwVideoNum;
        readVideoChnResCaps(pVideoList, udwVideoNum, stCap.pstVideoChnResCaps);
    }
    ovraReadRecord(pCaps, kDevResCounts, stCap);
    return 0;
}

}  // namespace

uint32_t CSystemOVRA::parseSupportResultDataCaps(const cJSON *pArr, uint32_t *pudwNum, ResultDataCap *pstCaps)
{
    if (pArr == nullptr || pudwNum == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    const uint32_t udwNeed = arraySize(pArr);
    if (udwNeed == 0) {
        *pudwNum = 0;
        return 0;
    }
    if (pstCaps == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    if (*pudwNum < udwNeed) {
        KLOG_ERR("need more memory, user:%d, data:%d", static_cast<int>(*pudwNum), static_cast<int>(udwNeed));
        *pudwNum = udwNeed;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    *pudwNum = udwNeed;
    uint32_t i = 0;
    for (const cJSON *pItem = pArr->child; pItem != nullptr && i < udwNeed; pItem = pItem->next, ++i) {
        (void)CJsonFunc::GetUIntByKey(pItem, "ImageDataType", pstCaps[i].udwImageDataType);
        (void)CJsonFunc::GetUIntByKey(pItem, "ResultMaxNum", pstCaps[i].udwResultMaxNum);
    }
    return 0;
}

uint32_t CSystemOVRA::getVideoDetailCap(int32_t dwChn, VideoCapabilityInfo *pstCap)
{
    return ovraGetChannelRecord(*this, "/OVRA/V1.0/Channels/%d/System/VideoDetailCapabilityInfo", dwChn,
                                kVideoDetailGroups, pstCap, OVRA_HERE);
}

uint32_t CSystemOVRA::getVideoDetailCapList(CVideoCapbilityQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraWalkPages(*pList, OVRA_HERE, [&](uint32_t udwOffset, OvraPage &stNext) {
        OvraPath<kPathSize> path("/OVRA/V1.0/Channels/System/VideoDetailCapabilityInfo?Limit=%d&Offset=%d",
                                 kDetailCapPageSize, static_cast<int32_t>(udwOffset));
        return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
            int32_t dwTotal = 0;
            (void)CJsonFunc::GetINT32(pData, "Total", dwTotal);
            if (dwTotal == 0) {
                KLOG_ERR("failed, no result, dwTotal : %d ", dwTotal);
                return KORVAL_E_FIND_HANDLE;
            }
            int32_t dwNum = 0;
            (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
            const cJSON *pInfoList = jsonMember(pData, "VideoDetailCapabilityInfoList");
            if (dwNum != 0 && pInfoList == nullptr) {
                KLOG_ERR("failed, VideoCapbility info list is null");
                return KORVAL_E_JSON_NODE;
            }
            CJsonCursor items(pInfoList);
            for (int32_t i = 0; i < dwNum; ++i) {
                const cJSON *pItem = items.next();
                if (pItem == nullptr) {
                    KLOG_ERR("failed,pJsVideoInfoList has no pJsCapbilityInfo ");
                    return KORVAL_E_JSON_NODE;
                }
                VideoCapabilityInfo stCap;
                std::memset(&stCap, 0, sizeof(stCap));
                (void)CJsonFunc::GetINT32(pItem, "ID", stCap.dwChannelID);
                ovraReadRecord(pItem, kVideoDetailGroups, stCap);
                if (!pList->push(stCap)) {
                    break;
                }
            }
            // The offset moves by the entries the page counted.
            stNext = ovraPageAfter(udwOffset, dwNum > 0 ? static_cast<uint64_t>(dwNum) : 0, dwTotal);
            return 0u;
        });
    });
}

uint32_t CSystemOVRA::getSysCapability(KORVAL_SYS_CAPABILITY_S *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/Capabilities", std::string(),
                       [&](const cJSON *pData) {
                           (void)CJsonFunc::GetUIntByKey(pData, "SupportedChannelNums",
                                                         pstCap->udwSupportedChannelNums);
                           const cJSON *pAudioFile = jsonMember(pData, "AudioFile");
                           if (pAudioFile == nullptr) {
                               KLOG_DBG("getSysCapability get AudioFile Jason Info is NULL");
                               return 0u;
                           }
                           return ovraReadRecord(pAudioFile, kAudioFileCap, *pstCap);
                       });
}

uint32_t CSystemOVRA::getManagementCap(ManagementCap *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize] = {};
    managementPath(szPath, "/OVRA/V1.0/Smart/Management/Capabilities", pstCap->udwDevID);
    return OVRA_GET_RECORD(szPath, kManagementCap, *pstCap);
}

uint32_t CSystemOVRA::getAlarmRelatedDataCap(AlarmRelatedDataCap *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize] = {};
    managementPath(szPath, "/OVRA/V1.0/Smart/Management/AlarmRelatedDataCapabilities", pstCap->udwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        const cJSON *pImageTypes = jsonMember(pData, "SupportImageDataTypes");
        if (pImageTypes != nullptr) {
            uint32_t udwRet = readCallerNumbers(pImageTypes, pstCap->udwImageDataTypeNum, pstCap->pudwImageDataTypes,
                                                NumberArrayLog::RelatedData);
            if (udwRet != 0) {
                return udwRet;
            }
        }
        const cJSON *pAlarmTypes = jsonMember(pData, "SupportAlarmTypes");
        if (pAlarmTypes == nullptr) {
            return 0u;
        }
        const uint32_t udwNeed = arraySize(pAlarmTypes);
        if (!callerArrayFits(pstCap->udwAlarmTypeNum, pstCap->pudwAlarmTypes, udwNeed)) {
            KLOG_ERR("need more memory, user data:%p, user num:%d, data num:%d",
                     static_cast<void *>(pstCap->pudwAlarmTypes), static_cast<int>(pstCap->udwAlarmTypeNum),
                     static_cast<int>(udwNeed));
            pstCap->udwAlarmTypeNum = udwNeed;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        pstCap->udwAlarmTypeNum = udwNeed;
        uint32_t udwRows = 0;
        const CodeTextRow *pRows = OvraAlarmEventTable(udwRows);
        uint32_t i = 0;
        for (const cJSON *pItem = pAlarmTypes->child; pItem != nullptr && i < udwNeed; pItem = pItem->next, ++i) {
            // An alarm type without a name in the table leaves its place as it was.
            (void)tableCodeOf(pRows, udwRows, cJSON_GetStringValue(pItem), pstCap->pudwAlarmTypes[i]);
        }
        return 0u;
    });
}

uint32_t CSystemOVRA::getSearchByImageCap(SearchByImageCap *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize] = {};
    managementPath(szPath, "/OVRA/V1.0/Smart/Management/SearchByImageCapabilities", pstCap->udwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "TaskMaxNum", pstCap->udwTaskMaxNum);
        uint32_t udwRet = readResultDataCaps(pData, pstCap->udwResultDataCapNum, pstCap->pstResultDataCaps);
        if (udwRet != 0) {
            return udwRet;
        }
        const cJSON *pCompare = jsonMember(pData, "SupportCompareTypes");
        if (pCompare != nullptr) {
            udwRet = readCallerNumbers(pCompare, pstCap->udwCompareTypeNum, pstCap->pudwCompareTypes,
                                       NumberArrayLog::SearchByImage);
            if (udwRet != 0) {
                return udwRet;
            }
        }
        const cJSON *pObjects = jsonMember(pData, "SupportObjectTypes");
        if (pObjects != nullptr) {
            return readCallerNumbers(pObjects, pstCap->udwObjectTypeNum, pstCap->pudwObjectTypes,
                                     NumberArrayLog::SearchByImage);
        }
        return 0u;
    });
}

uint32_t CSystemOVRA::getFaceSearchCap(ObjectSearchCap *pstCap)
{
    return getObjectSearchCap(*this, "/OVRA/V1.0/Smart/Management/FaceSearchCapabilities", pstCap, OVRA_HERE);
}

uint32_t CSystemOVRA::getPersonSearchCap(ObjectSearchCap *pstCap)
{
    return getObjectSearchCap(*this, "/OVRA/V1.0/Smart/Management/PersonSearchCapabilities", pstCap, OVRA_HERE);
}

uint32_t CSystemOVRA::getVehicleSearchCap(ObjectSearchCap *pstCap)
{
    return getObjectSearchCap(*this, "/OVRA/V1.0/Smart/Management/VehicleSearchCapabilities", pstCap, OVRA_HERE);
}

uint32_t CSystemOVRA::getNonMotorVehicleSearchCap(ObjectSearchCap *pstCap)
{
    return getObjectSearchCap(*this, "/OVRA/V1.0/Smart/Management/NonMotorVehicleSearchCapabilities", pstCap,
                              OVRA_HERE);
}

uint32_t CSystemOVRA::getDevSysResCapList(int32_t dwDevID, DevSysResCapList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/System/Devices/ResourcesCapabilities?ID=%d", dwDevID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            pstList->udwNum = 0;
            return KORVAL_E_FIND_END;
        }
        // The first entry is looked at only once the array is known to hold it.
        if (pstList->pstDevSysResCaps == nullptr || pstList->udwNum < udwNum ||
            pstList->pstDevSysResCaps[0].pstVideoChnResCaps == nullptr) {
            pstList->udwNum = udwNum;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        const cJSON *pDevList = jsonMember(pData, "List");
        if (!cJSON_IsArray(pDevList)) {
            pstList->udwNum = 0;
            return KORVAL_E_FIND_HANDLE;
        }
        const uint32_t udwListed = arraySize(pDevList);
        const uint32_t udwCount = udwNum < udwListed ? udwNum : udwListed;
        pstList->udwNum = udwCount;
        uint32_t i = 0;
        for (const cJSON *pItem = pDevList->child; pItem != nullptr && i < udwCount; pItem = pItem->next, ++i) {
            if (!cJSON_IsObject(pItem)) {
                continue;
            }
            uint32_t udwRet = readDevSysResCap(pItem, pstList->pstDevSysResCaps[i]);
            if (udwRet != 0) {
                return udwRet;
            }
        }
        return 0u;
    });
}

uint32_t CSystemOVRA::getChnSysResCapList(int32_t dwChn, ChnSysResCapList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/System/VideoChannelResourceGroup", dwChn);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            pstList->udwNum = 0;
            return KORVAL_E_FIND_END;
        }
        if (pstList->udwNum == 0 || pstList->pstVideoChnResCaps == nullptr || pstList->udwNum < udwNum) {
            pstList->udwNum = udwNum;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        const cJSON *pResList = jsonMember(pData, "VideoChannelResourcesList");
        if (!cJSON_IsArray(pResList)) {
            pstList->udwNum = 0;
            return KORVAL_E_FIND_HANDLE;
        }
        const uint32_t udwListed = arraySize(pResList);
        pstList->udwNum = udwNum < udwListed ? udwNum : udwListed;
        readVideoChnResCaps(pResList, pstList->udwNum, pstList->pstVideoChnResCaps);
        return 0u;
    });
}

}  // namespace ns_Velkit
