// Media area: a channel's stream settings, audio decoding, recording state,
// timed snapshots, scrambling, key frames and file import, and the custom
// layouts of a video-wall controller.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;
// Recorders and platforms (device types 101 and 103) take no GOP type and
// no SVC mode.
constexpr uint32_t kOmitForRecorder = 1u;

// ---- stream settings ------------------------------------------------------------

constexpr const char kStreamListPath[] = "/OVRA/V1.0/Channels/%d/Media/Video/Streams/DetailInfos";
constexpr const char kDecodeStatusPath[] = "/OVRA/V1.0/Channels/%d/Media/Video/Streams/AudioDecodeStatuses";
constexpr const char kSnapshotCfgPath[] = "/OVRA/V1.0/Channels/%d/Media/Snapshot/Info";

constexpr OvraField kStreamResolution[] = {
    OVRA_U32(VideoStreamDetailInfo, udwWidth, "Width"),
    OVRA_U32(VideoStreamDetailInfo, udwHeight, "Height"),
};
constexpr OvraField kStreamEncode[] = {
    OVRA_U32(VideoStreamDetailInfo, udwEncodeFormat, "EncodeFormat"),
    OVRA_OBJ(VideoStreamDetailInfo, "Resolution", kStreamResolution),
    OVRA_U32(VideoStreamDetailInfo, udwBitRate, "BitRate"),
    OVRA_U32(VideoStreamDetailInfo, udwBitRateType, "BitRateType"),
    OVRA_U32(VideoStreamDetailInfo, udwFrameRate, "FrameRate"),
    OVRA_U32(VideoStreamDetailInfo, udwGOPType, "GOPType").omitWhen(kOmitForRecorder),
    OVRA_U32(VideoStreamDetailInfo, udwIFrameInterval, "IFrameInterval"),
    OVRA_U32(VideoStreamDetailInfo, udwImageQuality, "ImageQuality"),
    OVRA_U32(VideoStreamDetailInfo, udwSmoothLevel, "SmoothLevel"),
    OVRA_I32(VideoStreamDetailInfo, dwSVCMode, "SVCMode").omitWhen(kOmitForRecorder),
    OVRA_U32(VideoStreamDetailInfo, udwSmartEncodeMode, "SmartEncodeMode"),
};
constexpr OvraField kStreamEntry[] = {
    OVRA_U32(VideoStreamDetailInfo, udwID, "ID"),
    OVRA_U32(VideoStreamDetailInfo, udwMainStreamType, "MainStreamType"),
    OVRA_I32(VideoStreamDetailInfo, dwEnabled, "Enabled"),
    OVRA_OBJ(VideoStreamDetailInfo, "VideoEncodeInfo", kStreamEncode)
        .required(kErrUnspecified, "Video Encode Info is NULL"),
};
// A list missing from the reply leaves the count the device sent (within
// the capacity).
constexpr OvraField kStreamList[] = {
    OVRA_ARRAY(VideoStreamInfoList, udwNum, astStreamInfo, "Num", "VideoStreamInfos", kStreamEntry)
        .required(kErrUnspecified, "Video Stream Info is NULL"),
};

// ---- audio decoding ---------------------------------------------------------------

constexpr OvraField kDecodeStatusRead[] = {
    OVRA_I32(AudioDecStatus, dwStreamID, "StreamID"),
    OVRA_U32(AudioDecStatus, udwIsDecodeAudio, "IsDecodeAudio"),
};
constexpr OvraField kDecodeStatusWrite[] = {
    OVRA_I32(AudioDecStatus, dwStreamID, "StreamID"),
    OVRA_I32(AudioDecStatus, udwIsDecodeAudio, "IsDecodeAudio"),
};
constexpr OvraField kDecodeListRead[] = {
    OVRA_ARRAY(AudioDecStatusList, udwNum, astAudioDecStatus, nullptr, "Statuses", kDecodeStatusRead)
        .required(kErrUnspecified, "Audio decode status Data is NULL"),
};
constexpr OvraField kDecodeListWrite[] = {
    OVRA_ARRAY(AudioDecStatusList, udwNum, astAudioDecStatus, "Nums", "Statuses", kDecodeStatusWrite),
};

// ---- recording state --------------------------------------------------------------

constexpr OvraField kRecordStatus[] = {
    OVRA_I32(RecordStatusInfo, dwID, "ID"),
    OVRA_I32(RecordStatusInfo, dwStatus, "Status"),
    OVRA_I32(RecordStatusInfo, dwRecordType, "RecordType"),
};
constexpr OvraField kRecordStatusList[] = {
    OVRA_ARRAY(RecordStatusList, udwNum, astRecordStatus, "Num", "RecordStatusList", kRecordStatus)
        .count(OvraCount::ClampToKey),
};

// ---- timed snapshots ----------------------------------------------------------------

constexpr OvraField kSnapshotResolution[] = {
    OVRA_I32(VideoSnapshotCfg, dwWidth, "Width"),
    OVRA_I32(VideoSnapshotCfg, dwHeight, "Height"),
};
constexpr OvraField kSnapshotCfg[] = {
    OVRA_I32(VideoSnapshotCfg, dwEnabled, "Enabled"),
    OVRA_OBJ(VideoSnapshotCfg, "Resolution", kSnapshotResolution),
    OVRA_U32(VideoSnapshotCfg, udwPictureMaxSize, "PictureMaxSize"),
    OVRA_U32(VideoSnapshotCfg, udwSnapshotInterval, "SnapshotInterval"),
    OVRA_U32(VideoSnapshotCfg, udwSnapshotNum, "SnapshotNum"),
};

// ---- scrambling -----------------------------------------------------------------------

struct ScrambleWord {
    uint32_t udwEnabled;
};
constexpr OvraField kScrambleRead[] = {OVRA_U32(ScrambleWord, udwEnabled, "Enabled")};
struct ScrambleSwitch {
    int32_t dwEnabled;
};
constexpr OvraField kScrambleWrite[] = {OVRA_I32(ScrambleSwitch, dwEnabled, "Enabled")};

// ---- custom layouts ----------------------------------------------------------------------

constexpr OvraField kLayout[] = {
    OVRA_U32(ZRCustomLayout, udwID, "ID"),
    OVRA_U32(ZRCustomLayout, udwRow, "Row"),
    OVRA_U32(ZRCustomLayout, udwCol, "Col"),
    OVRA_U32(ZRCustomLayout, udwLayoutNum, "LayoutNum"),
    OVRA_TEXT(ZRCustomLayout, szGroupID, "GroupID"),
};
constexpr OvraField kLayoutCount[] = {OVRA_U32(ZRCustomLayoutList, udwNum, "Num")};
constexpr OvraField kLayoutBody[] = {
    OVRA_U32(ZRCustomLayoutList, udwNum, "Num"),
    OVRA_PTR_ARRAY(ZRCustomLayoutList, udwNum, udwNum, pstCustomLayout, nullptr, "CustomLayoutList", kLayout),
};
constexpr OvraField kLayoutResult[] = {
    OVRA_U32(ZRIDResult, udwID, "ID"),
    OVRA_I32(ZRIDResult, dwResultCode, "ResultCode"),
};

template <typename Entry, size_t N>
uint32_t fillEntries(const cJSON *pList, uint32_t udwCount, Entry *pEntries, const OvraField (&fields)[N])
{
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < udwCount; pItem = pItem->next, ++i) {
        ovraReadRecord(pItem, fields, pEntries[i]);
    }
    return i;
}

uint32_t arrayLength(const cJSON *pList)
{
    const int iSize = cJSON_GetArraySize(pList);
    return iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
}

uint32_t smallest(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t m = a < b ? a : b;
    return m < c ? m : c;
}

}  // namespace

// ---- stream settings ------------------------------------------------------------

uint32_t CMediaOVRA::getVideoStreamInfoList(int32_t dwChn, VideoStreamInfoList *pstList)
{
    return ovraGetChannelRecord(*this, kStreamListPath, dwChn, kStreamList, pstList, OVRA_HERE);
}

uint32_t CMediaOVRA::setVideoStreamInfoList(int32_t dwChn, const VideoStreamInfoList *pstList)
{
    const uint32_t udwDevType = getLoginInfo().m_udwDevType;
    const uint32_t udwOmit = udwDevType == 101 || udwDevType == 103 ? kOmitForRecorder : 0;
    return ovraSendChannelRecord(*this, OvraVerb::Put, kStreamListPath, dwChn, kStreamList, pstList, false, udwOmit,
                                 OVRA_HERE);
}

uint32_t CMediaOVRA::getChnAudioDecodeStatus(int32_t dwChn, AudioDecStatusList *pstList)
{
    uint32_t udwRet = ovraGetChannelRecord(*this, kDecodeStatusPath, dwChn, kDecodeListRead, pstList, OVRA_HERE);
    if (udwRet == 0 && pstList->udwNum == 0) {
        KLOG_ERR("Audio decode status list is empty");
        return KORVAL_E_FIND_END;
    }
    return udwRet;
}

uint32_t CMediaOVRA::setChnAudioDecodeStatus(int32_t dwChn, const AudioDecStatusList *pstList)
{
    return ovraSendChannelRecord(*this, OvraVerb::Put, kDecodeStatusPath, dwChn, kDecodeListWrite, pstList, false, 0,
                                 OVRA_HERE);
}

uint32_t CMediaOVRA::getRecordStatus(RecordStatusList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply oReply;
    uint32_t udwRet =
        ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/Channels/Media/Records/Status", std::string(), oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // No recording channel leaves the caller's list as it was.
    uint32_t udwNum = 0;
    const uint32_t udwRead = CJsonFunc::GetUIntByKey(oReply.data(), "Num", udwNum);
    if (udwRead != 0 || udwNum == 0) {
        KLOG_ERR("Parse responce fail, retcode : %d, udwNum : %d", static_cast<int32_t>(udwRead),
                 static_cast<int32_t>(udwNum));
        return udwRead;
    }
    if (!cJSON_IsArray(jsonMember(oReply.data(), "RecordStatusList"))) {
        KLOG_ERR("Record Status Info  is NULL");
        return KORVAL_E_JSON_NODE;
    }
    return ovraReadRecord(oReply.data(), kRecordStatusList, *pstList);
}

uint32_t CMediaOVRA::getVideoSnapshotCfg(int32_t dwChn, VideoSnapshotCfg *pstCfg)
{
    return ovraGetChannelRecord(*this, kSnapshotCfgPath, dwChn, kSnapshotCfg, pstCfg, OVRA_HERE);
}

uint32_t CMediaOVRA::setVideoSnapshotCfg(int32_t dwChn, const VideoSnapshotCfg *pstCfg)
{
    return ovraSendChannelRecord(*this, OvraVerb::Put, kSnapshotCfgPath, dwChn, kSnapshotCfg, pstCfg, false, 0,
                                 OVRA_HERE);
}

// ---- scrambling, key frames, file import ----------------------------------------

uint32_t CMediaOVRA::getVideoScrambleStatus(uint32_t udwChn, uint32_t *pudwStatus)
{
    if (pudwStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%u/Media/Video/Streams/Scramble", udwChn);
    ScrambleWord stWord{*pudwStatus};
    uint32_t udwRet = OVRA_GET_RECORD(path, kScrambleRead, stWord);
    if (udwRet == 0) {
        *pudwStatus = stWord.udwEnabled;
    }
    return udwRet;
}

uint32_t CMediaOVRA::setVideoScrambleStatus(uint32_t udwChn, int32_t dwStatus)
{
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%u/Media/Video/Streams/Scramble", udwChn);
    const ScrambleSwitch stSwitch{dwStatus};
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kScrambleWrite, stSwitch, true, 0);
}

uint32_t CMediaOVRA::makeKeyFrame(int32_t dwChn, int32_t dwStreamType)
{
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Media/Video/Streams/%d/RequestKeyFrame", dwChn, dwStreamType);
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraPutByHeader(path, &pCreatedID, &pData, &pRoot);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
    }
    return udwRet;
}

uint32_t CMediaOVRA::importFile(uint32_t udwChn, std::string strFilePath)
{
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%u/Media/ImportFile", udwChn);
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraPostFileByForm(path, strFilePath.c_str(), &pCreatedID, &pData, &pRoot);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
    }
    return udwRet;
}

// ---- custom layouts ---------------------------------------------------------------

uint32_t CMediaOVRA::getCustomLayoutInfo(ZRCustomLayoutList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/Media/CustomLayouts", std::string(), oReply,
                                   OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // The caller's count is the capacity of its array.
    const uint32_t udwCapacity = pstList->pstCustomLayout != nullptr ? pstList->udwNum : 0;
    ovraReadRecord(oReply.data(), kLayoutCount, *pstList);
    if (pstList->udwNum == 0) {
        KLOG_ERR("Get Custom Layout List faild, no result");
        return KORVAL_E_FIND_END;
    }
    if (pstList->pstCustomLayout == nullptr) {
        return 0;  // the device's count alone: how many there are
    }
    const cJSON *pLayouts = jsonMember(oReply.data(), "CustomLayoutList");
    uint32_t udwFilled = 0;
    if (cJSON_IsArray(pLayouts)) {
        const uint32_t udwCount = smallest(pstList->udwNum, arrayLength(pLayouts), udwCapacity);
        // An item without a group ID gives an empty one.
        for (uint32_t i = 0; i < udwCount; ++i) {
            pstList->pstCustomLayout[i].szGroupID[0] = '\0';
        }
        udwFilled = fillEntries(pLayouts, udwCount, pstList->pstCustomLayout, kLayout);
    }
    pstList->udwNum = udwFilled;
    return 0;
}

uint32_t CMediaOVRA::setCustomLayoutInfo(const ZRCustomLayoutList *pstList, ZRIDResultList *pstResult)
{
    if (pstList == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = pstList->udwNum > 0 && pstList->pstCustomLayout != nullptr
                          ? ovraBuildBody(kLayoutBody, *pstList, strBody)
                          : ovraBuildBody(kLayoutCount, *pstList, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Put, "/OVRA/V1.0/Media/CustomLayouts", strBody, oReply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // The caller's count is the capacity of its result array.
    const uint32_t udwCapacity =
        pstResult->pstResult != nullptr && pstResult->dwNum > 0 ? static_cast<uint32_t>(pstResult->dwNum) : 0;
    int32_t dwNum = 0;
    CJsonFunc::GetINT32(oReply.data(), "Num", dwNum);
    pstResult->dwNum = dwNum;
    if (dwNum < 1) {
        KLOG_ERR("Set Custom Layout List faild, no response");
        return KORVAL_E_FIND_HANDLE;
    }
    if (pstResult->pstResult == nullptr) {
        return 0;
    }
    const cJSON *pResults = jsonMember(oReply.data(), "Result");
    uint32_t udwFilled = 0;
    if (cJSON_IsArray(pResults)) {
        udwFilled = fillEntries(pResults, smallest(static_cast<uint32_t>(dwNum), arrayLength(pResults), udwCapacity),
                                pstResult->pstResult, kLayoutResult);
    }
    pstResult->dwNum = static_cast<int32_t>(udwFilled);
    return 0;
}

}  // namespace ns_Velkit
