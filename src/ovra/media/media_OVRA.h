// The media area: streams, snapshots, OSD, record searches and recording.
// Operations not declared here answer 203 through the stubs of
// COvraAreaMedia (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>

#include "KorvalSDK.h"
#include "src/ovra/media/media_url_records.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CRecordQryList;
class CAlarmPicQryList;
class CRecordLabelQryList;
class CRecordLockInfoList;
struct OvraCallSite;

class CMediaOVRA : public COvraAreaMedia {
public:
    // ---- record file search and record range (media_record_OVRA.cpp) ----
    // The condition's ChannelID is used as the caller gave it. Found files are
    // appended to the list; entries appended before a failure stay.
    uint32_t getRecordFileList(const RecordFindCond *pstFindCond, CRecordQryList *pList);
    // pstPageInfo and pstResultInfo may be null.
    uint32_t getRecordFileList_V40(const RecordFindCond *pstFindCond, const RecordPageInfo *pstPageInfo,
                                   RecordQueryResultInfo *pstResultInfo, CRecordQryList *pList);
    uint32_t getRecordListByEvent(const EventFileFindCond *pstEventFileCond, CRecordQryList *pList);
    uint32_t getSmartRecordList(const SmartRecordFindCond *pstFindCond, CRecordQryList *pList);
    uint32_t queryRecordRange(const RecordRangeChnList *pstChlList, RecordTimeList *pstRecordTimeList);
    // ---- end of record file search and record range ----

    // ---- stream, replay, download and talk URLs (media_url_OVRA.cpp)
    uint32_t getLivingStreamUrl(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl, std::string &strLoginName,
                                std::string &strPin);
    // The library's public key goes out; the PIN comes back encrypted with it.
    uint32_t getLivingStreamUrlRSA(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl,
                                   std::string &strLoginName, std::string &strPin);
    uint32_t getReplayUrl(int32_t dwChn, std::string &strUrl);
    uint32_t getDCRecordTransUrl(int32_t dwChn, uint32_t udwSessionID, uint32_t udwTransType, int64_t ddwBegin,
                                 int64_t ddwEnd, std::string &strUrl);
    uint32_t getRecordStreamUrlByCond(const OvraPlayBackCond *pstCond, std::string &strUrl);
    uint32_t getRecordDownloadUrl(const OvraPlayBackCond *pstCond, std::string &strUrl);
    uint32_t getSmartRecordStreamUrl(const OvraPlayBackCond *pstCond, std::string &strUrl);
    uint32_t getAudioComUrl(int32_t dwChn, std::string &strUrl);
    // ---- manual recording, day search, event records, playback URL
    uint32_t ctrlManualRecord(int32_t dwChn, int32_t dwAction);
    uint32_t getManualRecordStatus(const OvraManualRecordCfg *pstCfg, uint32_t *pudwStatus);
    uint32_t quickSearch(uint32_t udwChn, const OvraMonthInfo *pstMonthInfo, OvraMonthStatus *pstMonthStatus);
    uint32_t quickSearchMultiChl(const OvraChannelSet *pstChannels, const OvraMonthInfo *pstMonthInfo,
                                 OvraMonthStatus *pstMonthStatus);
    uint32_t getEventRecordList(const OvraEventRecordParam *pstParam, OvraListQueryResult *pstResult,
                                CEventRecordInfo *pList);
    uint32_t getPlaybackUrl(const OvraPlaybackUrlCond *pstCond, std::string &strUrl);
    // ---- voice broadcast and audio input
    uint32_t getVoiceBroadcastInfo(const OvraBroadcastChnList *pstChnList, std::string &strUrl, uint32_t *pudwGroupID);
    uint32_t getVoiceBroadcastChlStatus(uint32_t udwGroupID, OvraBroadcastGroupState *pstGroupInfo);
    uint32_t modifyVoiceBroadcastGroup(uint32_t udwGroupID, const OvraBroadcastModify *pstModifyInfo);
    uint32_t modifyVoiceBroadcastStatus(uint32_t udwGroupID, const OvraBroadcastCtrl *pstCtrlInfo);
    uint32_t getAudioInputCfg(uint32_t udwChn, OvraAudioInputCfg *pstCfg);
    uint32_t setAudioInputCfg(uint32_t udwChn, const OvraAudioInputCfg *pstCfg);

    // ---- pictures by URL and alarm pictures (media_snapshot_OVRA.cpp)
    // The picture at a full URL into a file.
    uint32_t saveSnapShotFileByURL(const std::string &strUrl, const char *pszFilePath);
    // The picture at a full URL into the caller's buffer; -1 when it is
    // larger than the buffer (udwRealSize then tells its size).
    uint32_t getSnapShotFileData(const std::string &strUrl, uint32_t udwBufSize, char *pszBuffer,
                                 uint32_t &udwRealSize);
    // The pictures the device stored for one alarm of a channel, appended to
    // the list; entries appended before a failure stay.
    uint32_t getAlarmSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics);
    // The same for an alarm input (the condition's channel is the input).
    uint32_t getAlarmInputSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics);
    // One alarm picture into the caller's buffer or into a file.
    uint32_t saveSnapShotFile(const PicFileInfo &stPicFileInfo);

    // ---- capabilities of a channel (media_cap_OVRA.cpp)
    uint32_t getVideoStreamCap(int32_t dwChn, VideoStreamCapInfo *pstCap);
    uint32_t getVideoSnapCap(int32_t dwChn, SnapshotCapInfo *pstCap);
    // 204 when a count or list the reply must carry is missing; what was read
    // before stays.
    uint32_t getAudioCap(int32_t dwChn, AudioCapInfo *pstCap);
    // udwMode 0: every channel into the caller's entries (130 with the needed
    // count when they do not fit, 11 for none); 2: the channel into the first
    // entry; other modes 203.
    uint32_t getVideoSnapCapList(int32_t dwChn, uint32_t udwMode, VideoSnapCapInfoList *pstCapList);
    uint32_t getVideoCapList(int32_t dwChn, uint32_t udwMode, VideoStreamCapInfoList *pstCapList);
    // The readers of one capability object; keys the node lacks leave their
    // fields as they were.
    static void parseVideoStreamCapability(const cJSON *pData, VideoStreamCapInfo &stCap);
    static void parseSnapshotCapability(const cJSON *pData, SnapshotCapInfo &stCap);
    uint32_t getVideoModeInfo(int32_t dwChn, VideoModeInfo *pstMode);
    uint32_t setVideoModeInfo(int32_t dwChn, const VideoModeInfo *pstMode);

    // ---- stream settings, scrambling, key frames, layouts (media_stream_OVRA.cpp)
    // -1 when the reply lacks the stream list or a stream its encoding.
    uint32_t getVideoStreamInfoList(int32_t dwChn, VideoStreamInfoList *pstList);
    // 102 for more streams than the record holds.
    uint32_t setVideoStreamInfoList(int32_t dwChn, const VideoStreamInfoList *pstList);
    // -1 without a status list, 11 for an empty one.
    uint32_t getChnAudioDecodeStatus(int32_t dwChn, AudioDecStatusList *pstList);
    uint32_t setChnAudioDecodeStatus(int32_t dwChn, const AudioDecStatusList *pstList);
    // A reply without channels (or without Num) leaves the list as it was.
    uint32_t getRecordStatus(RecordStatusList *pstList);
    uint32_t getVideoSnapshotCfg(int32_t dwChn, VideoSnapshotCfg *pstCfg);
    uint32_t setVideoSnapshotCfg(int32_t dwChn, const VideoSnapshotCfg *pstCfg);
    uint32_t getVideoScrambleStatus(uint32_t udwChn, uint32_t *pudwStatus);
    uint32_t setVideoScrambleStatus(uint32_t udwChn, int32_t dwStatus);
    uint32_t makeKeyFrame(int32_t dwChn, int32_t dwStreamType);
    // The local file posted as a form.
    uint32_t importFile(uint32_t udwChn, std::string strFilePath);
    // The caller's udwNum is the capacity of its array; 11 for no layouts.
    uint32_t getCustomLayoutInfo(ZRCustomLayoutList *pstList);
    // The result's dwNum is the capacity of its array; 205 when the device
    // reports no result.
    uint32_t setCustomLayoutInfo(const ZRCustomLayoutList *pstList, ZRIDResultList *pstResult);

    // ---- on-screen display (media_osd_OVRA.cpp)
    // -1 without one of the three format lists, 204 for an unreadable item.
    uint32_t getOSDCap(int32_t dwChn, OSDCapInfo *pstCap);
    uint32_t getOSDContentStyle(int32_t dwChn, OSDContentStyle *pstStyle);
    uint32_t setOSDContentStyle(int32_t dwChn, const OSDContentStyle *pstStyle);
    // -1 without the area list or an area's items; the areas before stay.
    uint32_t getOSDContent(int32_t dwChn, OSDContentInfo *pstContent);
    uint32_t getOSDContentEx(int32_t dwChn, OSDContentInfoEx *pstContent);
    // 102 for more areas, or items in an area, than the record holds.
    uint32_t setOSDContent(int32_t dwChn, const OSDContentInfo *pstContent);
    uint32_t setOSDContentEx(int32_t dwChn, const OSDContentInfoEx *pstContent);
    uint32_t getScrollOSDContent(int32_t dwChn, int32_t dwOSDIndex, MarqueeContentInfo *pstContent);
    uint32_t setScrollOSDContent(int32_t dwChn, int32_t dwOSDIndex, const MarqueeContentInfo *pstContent);

    // ---- record labels and locks (media_label_OVRA.cpp)
    // The new label's TagID and ServerID come back into the record.
    uint32_t addRecordLabel(uint32_t udwPosition, RecordLabel *pstLabel);
    uint32_t modifyRecordLabel(uint32_t udwPosition, const RecordLabel *pstLabel);
    // Each entry's result word: 2 when the device reports it deleted.
    uint32_t deleteRecordLabel(LabelBaseList *pstList);
    // Every page of the labels appended to the list; 205 for a page without
    // labels, entries of earlier pages staying.
    uint32_t getRecordLabelList(const LabelFindData *pstCond, CRecordLabelQryList *pList);
    // -1 with the needed count when the caller's IDs do not fit.
    uint32_t createRecordLock(int32_t dwChn, uint32_t udwPosition, const RecordSectionInfo *pstSection,
                              LockIdList *pstLockIds);
    uint32_t deleteRecordLock(int32_t dwChn, const LockIdInfo *pstLockId, uint32_t udwPosition);
    uint32_t getRecordLockList(const RecordLockQryInfo *pstCond, CRecordLockInfoList *pList);

private:
    template <typename Record>
    uint32_t getOSDContentOf(int32_t dwChn, Record *pstContent, const OvraCallSite &site);
    template <typename Record>
    uint32_t setOSDContentOf(int32_t dwChn, const Record *pstContent, const OvraCallSite &site);
    uint32_t getUrlByPath(const char *pszPath, std::string &strUrl);
    static uint32_t readMonthStatus(const cJSON *pData, OvraMonthStatus &stStatus, const char *pszMissingLog);
};

}  // namespace ns_Velkit
