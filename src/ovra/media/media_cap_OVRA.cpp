// Media area: what a channel's video streams, audio and snapshots can do,
// for one channel and as per-channel capability lists.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/request/ovra_cap_list.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;

// ---- video stream capabilities ------------------------------------------------

constexpr OvraField kResolutionCap[] = {
    OVRA_U32(ResolutionCapInfo, udwWidth, "Width"),
    OVRA_U32(ResolutionCapInfo, udwHeight, "Height"),
    OVRA_U32(ResolutionCapInfo, udwMinBitRate, "MinBitRate"),
    OVRA_U32(ResolutionCapInfo, udwMaxBitRate, "MaxBitRate"),
    OVRA_U32(ResolutionCapInfo, udwDefaultBitRate, "DefaultBitRate"),
};
constexpr OvraField kSmartEncode[] = {
    OVRA_VALUES(StreamCapInfo, udwH264SmartEncodeModeNum, audwH264SmartEncodeModeList, "H264SmartEncodeModeNum",
                "H264SmartEncodeModeList", OvraType::U32),
    OVRA_VALUES(StreamCapInfo, udwH265SmartEncodeModeNum, audwH265SmartEncodeModeList, "H265SmartEncodeModeNum",
                "H265SmartEncodeModeList", OvraType::U32),
};
constexpr OvraField kStreamCap[] = {
    OVRA_U32(StreamCapInfo, udwID, "ID"),
    OVRA_ARRAY(StreamCapInfo, udwResolutionNum, astResolutionCapList, "ResolutionNum", "ResolutionCapabilityList",
               kResolutionCap),
    OVRA_U32(StreamCapInfo, udwMaxFrameRate, "MaxFrameRate"),
    OVRA_U32(StreamCapInfo, udwMaxMJPEGFrameRate, "MaxMJPEGFrameRate"),
    OVRA_VALUES(StreamCapInfo, udwFrameRateNum, audwFrameRateList, "FrameRateNum", "FrameRateList", OvraType::U32),
    OVRA_OBJ(StreamCapInfo, "SmartEncode", kSmartEncode),
};
constexpr OvraField kModeResolution[] = {
    OVRA_U32(VideoModeInfo, udwWidth, "Width"),
    OVRA_U32(VideoModeInfo, udwHeight, "Height"),
};
constexpr OvraField kVideoMode[] = {
    OVRA_OBJ(VideoModeInfo, "Resolution", kModeResolution),
    OVRA_U32(VideoModeInfo, udwFrameRate, "FrameRate"),
};
// A count whose list is missing stays as sent, within the list's capacity.
constexpr OvraField kVideoStreamCap[] = {
    OVRA_U32(VideoStreamCapInfo, udwIsSupportCfg, "IsSupportCfg"),
    OVRA_U32(VideoStreamCapInfo, udwIsSupportSmoothLevel, "IsSupportSmoothLevel"),
    OVRA_U32(VideoStreamCapInfo, udwIsSupportImageFormat, "IsSupportImageFormat"),
    OVRA_U32(VideoStreamCapInfo, udwIsSupportScrambled, "IsSupportScrambled"),
    OVRA_VALUES(VideoStreamCapInfo, udwEncodeFormatNum, audwEncodeFormatList, "EncodeFormatNum", "EncodeFormatList",
                OvraType::U32),
    OVRA_U32(VideoStreamCapInfo, udwMinIFrameInterval, "MinIFrameInterval"),
    OVRA_U32(VideoStreamCapInfo, udwMaxIFrameInterval, "MaxIFrameInterval"),
    OVRA_ARRAY(VideoStreamCapInfo, udwStreamCapabilityNum, astStreamCapabilityList, "StreamCapabilityNum",
               "StreamCapabilityList", kStreamCap),
    OVRA_ARRAY(VideoStreamCapInfo, udwVideoModeNum, astVideoModeInfoList, "VideoModeNum", "VideoModeInfoList",
               kVideoMode),
    OVRA_VALUES(VideoStreamCapInfo, udwGOPTypeNum, audwGOPTypeList, "GOPTypeNum", "GOPTypeList", OvraType::U32),
};

// ---- snapshot capabilities ------------------------------------------------------

constexpr OvraField kSnapshotCapHead[] = {
    OVRA_U32(SnapshotCapInfo, udwSupportSnapshotCfg, "SupportSnapshotCfg"),
    OVRA_U32(SnapshotCapInfo, udwPictureMaxSize, "PictureMaxSize"),
    OVRA_U32(SnapshotCapInfo, udwResolutionNum, "ResolutionNum"),
};
constexpr OvraField kSnapshotResolution[] = {
    OVRA_I32(SnapshotResolution, dwWidth, "Width"),
    OVRA_I32(SnapshotResolution, dwHeight, "Height"),
};
constexpr uint32_t kSnapshotResolutionMax = sizeof(SnapshotCapInfo::astResolutionCapabilityList) /
                                            sizeof(SnapshotCapInfo::astResolutionCapabilityList[0]);

// ---- audio capabilities ---------------------------------------------------------

constexpr uint32_t kAudioEntryMax = 16;
constexpr uint32_t kAudioValueMax = 8;
constexpr uint32_t kAudioOutTypeMax = 4;

uint32_t listSize(const cJSON *pList)
{
    const int iSize = cJSON_GetArraySize(pList);
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

// A count never claims more entries than the reader filled.
template <typename T>
void clampCount(T &count, uint32_t udwFilled)
{
    if (count > 0 && static_cast<uint32_t>(count) > udwFilled) {
        count = static_cast<T>(udwFilled);
    }
}

// What one reader of a list of audio entries logs.
struct AudioListTexts {
    const char *pszMissingItem;   // an item of the list cannot be taken
    const char *pszMissingValues; // the value list is missing while its count is not 0
    const char *pszEmptyValues;   // the value list is empty
};

// The values of one entry (ModeList or SampleList): required while the
// entry's count is not 0; a list present must not be empty.
uint32_t readAudioValues(const cJSON *pItem, const char *pszKey, uint32_t &udwNum, uint32_t (&audwValues)[8],
                         const AudioListTexts &texts)
{
    const cJSON *pValues = jsonMember(pItem, pszKey);
    if (pValues == nullptr) {
        if (udwNum != 0) {
            KLOG_ERR("%s", texts.pszMissingValues);
            return KORVAL_E_JSON_NODE;
        }
        return 0;
    }
    const uint32_t udwSize = listSize(pValues);
    if (udwSize == 0) {
        KLOG_ERR("%s", texts.pszEmptyValues);
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwFill = udwSize < kAudioValueMax ? udwSize : kAudioValueMax;
    CJsonCursor valuesItems(pValues);
    for (uint32_t j = 0; j < udwFill; ++j) {
        const cJSON *pValue = valuesItems.next();
        if (pValue == nullptr) {
            KLOG_ERR("Parse pJsModeList failed");
            return KORVAL_E_JSON_NODE;
        }
        audwValues[j] = CJsonFunc::GetUIntFromJson(pValue);
    }
    clampCount(udwNum, udwFill);
    return 0;
}

uint32_t readModeEntry(const cJSON *pItem, AudioModeInfo &stMode, const AudioListTexts &texts)
{
    CJsonFunc::GetINT32(pItem, "Channel", stMode.dwChannel);
    CJsonFunc::GetUIntByKey(pItem, "ModeNum", stMode.udwModeNum);
    return readAudioValues(pItem, "ModeList", stMode.udwModeNum, stMode.audwModeList, texts);
}

uint32_t readEncodeEntry(const cJSON *pItem, AudioEncodeFormatInfo &stFormat, const AudioListTexts &texts)
{
    CJsonFunc::GetUIntByKey(pItem, "Type", stFormat.udwType);
    CJsonFunc::GetUIntByKey(pItem, "Num", stFormat.udwNum);
    return readAudioValues(pItem, "SampleList", stFormat.udwNum, stFormat.audwSampleList, texts);
}

// One counted list of audio entries: read only while its count is above 0,
// then required and not empty; at most 16 entries, each required.
template <typename Entry, typename ReadEntry>
uint32_t readAudioList(const cJSON *pData, int32_t &dwNum, const char *pszKey, Entry (&astEntries)[16],
                       const char *pszMissingList, const char *pszEmptyList, const AudioListTexts &texts,
                       ReadEntry readEntry)
{
    if (dwNum <= 0) {
        return 0;
    }
    const cJSON *pList = jsonMember(pData, pszKey);
    if (pList == nullptr) {
        KLOG_ERR("%s", pszMissingList);
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwSize = listSize(pList);
    if (udwSize == 0) {
        KLOG_ERR("%s", pszEmptyList);
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwFill = udwSize < kAudioEntryMax ? udwSize : kAudioEntryMax;
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwFill; ++i) {
        const cJSON *pItem = listItems.next();
        if (pItem == nullptr) {
            KLOG_ERR("%s", texts.pszMissingItem);
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwRet = readEntry(pItem, astEntries[i], texts);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    clampCount(dwNum, udwFill);
    return 0;
}

// A count the reply must carry.
bool readRequiredCount(const cJSON *pData, const char *pszKey, int32_t &dwNum)
{
    return CJsonFunc::GetINT32(pData, pszKey, dwNum) == 0;
}

}  // namespace

void CMediaOVRA::parseVideoStreamCapability(const cJSON *pData, VideoStreamCapInfo &stCap)
{
    ovraReadRecord(pData, kVideoStreamCap, stCap);
}

void CMediaOVRA::parseSnapshotCapability(const cJSON *pData, SnapshotCapInfo &stCap)
{
    ovraReadRecord(pData, kSnapshotCapHead, stCap);
    if (stCap.udwResolutionNum > kSnapshotResolutionMax) {
        stCap.udwResolutionNum = kSnapshotResolutionMax;
    }
    const cJSON *pList = jsonMember(pData, "ResolutionCapabilityList");
    if (!cJSON_IsArray(pList)) {
        return;
    }
    // The count bounds the list: without one in the reply the record's own
    // count does, so a record the caller cleared reads no resolutions.
    uint32_t udwCount = listSize(pList);
    if (udwCount > stCap.udwResolutionNum) {
        udwCount = stCap.udwResolutionNum;
    }
    stCap.udwResolutionNum = udwCount;
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < udwCount; pItem = pItem->next, ++i) {
        ovraReadRecord(pItem, kSnapshotResolution, stCap.astResolutionCapabilityList[i]);
    }
}

uint32_t CMediaOVRA::getVideoStreamCap(int32_t dwChn, VideoStreamCapInfo *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/Video/Capabilities", dwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), oReply, OVRA_HERE);
    if (udwRet == 0) {
        parseVideoStreamCapability(oReply.data(), *pstCap);
    }
    return udwRet;
}

uint32_t CMediaOVRA::getVideoSnapCap(int32_t dwChn, SnapshotCapInfo *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/Snapshot/Capabilities", dwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), oReply, OVRA_HERE);
    if (udwRet == 0) {
        parseSnapshotCapability(oReply.data(), *pstCap);
    }
    return udwRet;
}

uint32_t CMediaOVRA::getAudioCap(int32_t dwChn, AudioCapInfo *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/Audio/Capabilities", dwChn);
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pData = oReply.data();
    AudioCapInfo &st = *pstCap;
    static constexpr AudioListTexts kAudioInModes{"Parse AudioModeInfo failed", "Get Mode list fail",
                                                  "Get pJsModeList size is 0, "};
    static constexpr AudioListTexts kAudioInFormats{"Parse EncodeFormatInfo failed", "Get Sample list fail",
                                                    "Get pJsSampleList size is 0"};
    static constexpr AudioListTexts kSerialInModes{"Parse SerialInModeInfo failed", "Get Mode list fail ",
                                                   "Get pJsModeList size is 0, "};
    static constexpr AudioListTexts kSerialInFormats{"Parse EncodeFormatInfo failed", "Get Sample list, url fail ",
                                                     "Get pJsSampleList size is 0, "};

    if (!readRequiredCount(pData, "AudioInNum", st.dwAudioInNum)) {
        KLOG_ERR("Parse AudioInNum fail, retcode : %d,", static_cast<int32_t>(kJsonFail));
        return KORVAL_E_JSON_NODE;
    }
    udwRet = readAudioList(pData, st.dwAudioInNum, "AudioInModeInfoList", st.astAudioInModeInfoList,
                           "AudioInModeInfoList Data is NULL", "Get pJsAudioInModeInfoList, ", kAudioInModes,
                           readModeEntry);
    if (udwRet != 0) {
        return udwRet;
    }
    if (!readRequiredCount(pData, "AudioInEncodeFormatNum", st.dwAudioInEncodeFormatNum)) {
        KLOG_ERR("Parse AudioInEncodeFormatNum fail, retcode : %d, ", static_cast<int32_t>(kJsonFail));
        return KORVAL_E_JSON_NODE;
    }
    udwRet = readAudioList(pData, st.dwAudioInEncodeFormatNum, "AudioInEncodeFormatInfoList",
                           st.astAudioInEncodeFormatInfoList, "AudioInEncodeFormatInfoList Data is NULL",
                           "AudioInEncodeFormatInfoList Data is NULL", kAudioInFormats, readEncodeEntry);
    if (udwRet != 0) {
        return udwRet;
    }
    if (!readRequiredCount(pData, "SerialInNum", st.dwSerialInNum)) {
        KLOG_ERR("Parse SerialInNum fail, retcode : %d", static_cast<int32_t>(kJsonFail));
        return KORVAL_E_JSON_NODE;
    }
    udwRet = readAudioList(pData, st.dwSerialInNum, "SerialInModeInfoList", st.astSerialInModeInfoList,
                           "SerialInModeInfoList Data is NULL", "Get pJsSerialInModeInfoList list fail",
                           kSerialInModes, readModeEntry);
    if (udwRet != 0) {
        return udwRet;
    }
    // Some devices send this key with a trailing blank.
    if (!readRequiredCount(pData, "SerialInEncodeFormatNum", st.dwSerialInEncodeFormatNum) &&
        !readRequiredCount(pData, "SerialInEncodeFormatNum ", st.dwSerialInEncodeFormatNum)) {
        KLOG_ERR("Parse SerialInEncodeFormatNum fail, retcode : %d ", static_cast<int32_t>(kJsonFail));
        return KORVAL_E_JSON_NODE;
    }
    udwRet = readAudioList(pData, st.dwSerialInEncodeFormatNum, "SerialInEncodeFormatInfoList",
                           st.astSerialInEncodeFormatInfoList, "SerialInEncodeFormatInfoList Data is NULL",
                           "SerialInEncodeFormatInfoList Data is NULL", kSerialInFormats, readEncodeEntry);
    if (udwRet != 0) {
        return udwRet;
    }

    CJsonFunc::GetINT32(pData, "AudioOutTypeNum", st.dwAudioOutTypeNum);
    const cJSON *pOutTypes = jsonMember(pData, "AudioOutTypeInfoList");
    if (pOutTypes == nullptr) {
        KLOG_WAR("AudioOutTypeInfoList Data is NULL, url : %s", path.c_str());
        clampCount(st.dwAudioOutTypeNum, kAudioOutTypeMax);
    } else {
        int32_t dwCount = static_cast<int32_t>(listSize(pOutTypes));
        if (st.dwAudioOutTypeNum < dwCount) {
            dwCount = st.dwAudioOutTypeNum;
        }
        if (dwCount > static_cast<int32_t>(kAudioOutTypeMax) || dwCount < 0) {
            dwCount = static_cast<int32_t>(kAudioOutTypeMax);
        }
        uint32_t udwFilled = 0;
        CJsonCursor outTypesItems(pOutTypes);
        for (int32_t i = 0; i < dwCount; ++i) {
            const cJSON *pItem = outTypesItems.next();
            if (pItem == nullptr) {
                KLOG_ERR("Parse AudioOut Type Info  failed");
                continue;
            }
            st.audwAudioOutTypeInfoList[i] = CJsonFunc::GetUIntFromJson(pItem);
            udwFilled = static_cast<uint32_t>(i) + 1;
        }
        clampCount(st.dwAudioOutTypeNum, udwFilled);
    }
    CJsonFunc::GetUIntByKey(pData, "SupportAudioOutGain", st.udwSupportAudioOutGain);
    return 0;
}

uint32_t CMediaOVRA::getVideoModeInfo(int32_t dwChn, VideoModeInfo *pstMode)
{
    return ovraGetChannelRecord(*this, "/OVRA/V1.0/Channels/%d/Media/Video/Mode", dwChn, kVideoMode, pstMode,
                                OVRA_HERE);
}

uint32_t CMediaOVRA::setVideoModeInfo(int32_t dwChn, const VideoModeInfo *pstMode)
{
    return ovraSendChannelRecord(*this, OvraVerb::Put, "/OVRA/V1.0/Channels/%d/Media/Video/Mode", dwChn, kVideoMode,
                                 pstMode, false, 0, OVRA_HERE);
}

uint32_t CMediaOVRA::getVideoSnapCapList(int32_t dwChn, uint32_t udwMode, VideoSnapCapInfoList *pstCapList)
{
    if (pstCapList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraCapPaths kPaths{"/OVRA/V1.0/Media/Snapshot/Capabilities?ChannelID=%d",
                                         "/OVRA/V1.0/Channels/%d/Media/Snapshot/Capabilities",
                                         "SnapshotCapabilitiesList", "SnapshotCapabilitys"};
    return ovraCapabilityList(*this, OVRA_HERE, kPaths, dwChn, udwMode, pstCapList->udwNum, pstCapList->pstCapInfo,
                              [](const cJSON *pCap, VideoSnapCapChnInfo &stEntry) {
                                  parseSnapshotCapability(pCap, stEntry.stSnapshotCap);
                              });
}

uint32_t CMediaOVRA::getVideoCapList(int32_t dwChn, uint32_t udwMode, VideoStreamCapInfoList *pstCapList)
{
    if (pstCapList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraCapPaths kPaths{"/OVRA/V1.0/Media/Video/Capabilities?ChannelID=%d",
                                         "/OVRA/V1.0/Channels/%d/Media/Video/Capabilities", "VideoCapabilitiesList",
                                         "VideoCapabilitys"};
    return ovraCapabilityList(*this, OVRA_HERE, kPaths, dwChn, udwMode, pstCapList->udwNum, pstCapList->pstCapInfo,
                              [](const cJSON *pCap, VideoStreamCapChnInfo &stEntry) {
                                  parseVideoStreamCapability(pCap, stEntry.stVideoCap);
                              });
}

}  // namespace ns_Velkit
