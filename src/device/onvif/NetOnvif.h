// The device class of ONVIF devices. It answers every operation of the
// device interface as NetOnvif_routes.h says: by its own methods, which talk
// ONVIF through its service manager; by the embedded Ovra hub, for devices
// that also speak Ovra; by accessors of its own members; or by answering
// that the class does not support the operation.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/bp/velkit_def.h"
#include "src/core/BaseQuery.h"
#include "src/core/VudAdaice.h"
#include "src/core/device_fields.h"
#include "src/onvif/onvif_channels.h"
#include "src/onvif/onvif_manage.h"
#include "src/device/ovra/alarm_sub_registry.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/display/passive_decode.h"

namespace ns_Velkit {

// One video output of a decoder or controller, as a channel of its own.
struct OnvifVideoOutputInfo {
    std::string strToken;
    uint32_t udwStatus = 1;
    uint32_t udwChannelID = 0;
};
using OnvifVideoOutputTable = std::map<uint32_t, OnvifVideoOutputInfo>;

class CNetOnvif : public CVudAdaice {
public:
    CNetOnvif();
    ~CNetOnvif() override;
    CNetOnvif(const CNetOnvif &) = delete;
    CNetOnvif &operator=(const CNetOnvif &) = delete;

#define KV_OP(ret, name, params, args, stub) ret name params override;
#include "src/core/vudadaice_ops.def"
#undef KV_OP

    std::unique_ptr<CKeepAliveSteps> keepAliveSteps() override;
    int32_t protocolType() const override { return kProtocolOnvif; }

    // The session's service manager and Ovra hub, for the device's own
    // requests and for tests.
    COnvifManager &onvifManager() { return m_onvifManager; }
    COvraManager &ovraManager() { return m_ovraManager; }
    // Device UTC minus local UTC in seconds, as the last clock read left it.
    int64_t timeOffset();

    // ---- the channel table
    // Reads the sources and profiles from the device and builds the table
    // again (the login and the channel lists run it): 0 or the device's code,
    // the table untouched on failure.
    uint32_t getSourceChnInfo();
    // The profile token of the channel's stream (0 main, 1 sub ...): 0 or 102.
    uint32_t getProfileToken(int32_t dwChannelID, uint32_t udwStreamType, std::string &strProfileToken);
    // The recording token the record searches found for the channel.
    void setChnRecordingToken(int32_t dwChannelID, const std::string &strToken);
    // The device kind as the login's reading of the scopes found it
    // (recognised 1, else -1) and the number of video channels it announced.
    void setDeviceType(int32_t dwTypeRecognised, uint32_t udwDevType);
    void setVideoChnNum(int32_t dwCount) { m_dwVideoChnNum = dwCount; }
    int32_t getVideoChnNum() const { return m_dwVideoChnNum; }
    // A copy of the table, for tests (a test hook: the shipped library has
    // no body for it).
    OnvifChannelTable channelTable();

    // ---- quality levels of the library (0 best ... 31) and a device's
    // quality range: the level of a device value (-1 for none or an empty
    // range), and the device value of a level (another value passes as it is).
    static int32_t convertImageQuality(float fQuality, int32_t dwMin, int32_t dwMax);
    static uint32_t qualityLevelToValue(int32_t dwLevel, int32_t dwMin, int32_t dwMax, float &fValue);

    // ---- lookups by device token
    // The channel whose stream uses the video source configuration, or whose
    // video source is the token; -1 when none.
    int32_t getChnIDByToken(const std::string &strToken);
    // The first channel on that audio source; -1 when none.
    int32_t getChnIDByAudioToken(const std::string &strToken);
    // The channel and stream index an alarm of that type and source token
    // names; a lookup that finds nothing leaves both as they were.
    void locateAlarmChannel(uint32_t udwAlarmType, const std::string &strToken, uint32_t &udwChannelID,
                            uint32_t &udwStreamIndex);
    // "AlarmOutput_3" or "AlarmOutput_D12_1" -> channel 3 or 12: 0 or 102
    // (the out value untouched).
    static uint32_t outPutToken2ChannelID(const char *pszRelayOutputToken, uint32_t &udwChannelID);
    // The channel's analytics rules and modules, with the positions of the
    // first of each whose name holds the alarm kind's word: 0, 102 (no
    // channel or main stream), -1 (none of the kind) or the request's code.
    uint32_t getAnalysisBasicInfo(uint32_t udwChannel, uint32_t udwAlarmType, uint32_t &udwRuleIndex,
                                  uint32_t &udwModuleIndex, std::string &strToken,
                                  std::vector<OnvifAnalyticsConfig> &vecRules,
                                  std::vector<OnvifAnalyticsConfig> &vecModules);
    // The number of privacy masks the channel takes, asked of the plus
    // service until it once reports some: 0, 102, 203 (none) or its code.
    uint32_t getPrivacyMaskCap(uint32_t udwChannel, uint32_t &udwCount);

    // ---- decoders: a video-out capability fragment into a decoder profile:
    // 0, 101 (no text) or -1 (not XML, a required element missing)
    static uint32_t parseVideoOutCaps(const std::string &strXml, ZRDCProfile &stProfile);

    // ---- passenger flow: renews the subscription after a keep-alive (a
    // refused renewal subscribes again); 0 while not subscribed.
    uint32_t reNewPassengerFlow();

    // ---- what the login found, for the configuration operations and tests
    uint32_t getHttpPort() const { return m_udwHttpPort; }
    uint32_t getRtspPort() const { return m_udwRtspPort; }
    int32_t getTypeRecognised() const { return m_dwTypeRecognised; }
    uint32_t getDevTypeCode() const { return m_udwDevType; }
    std::vector<std::string> scopes();
    OnvifVideoOutputTable videoOutputs();

private:
    // ---- login steps
    uint32_t resolveDomain(DevLoginInfo &stRecord);
    // true when the ports are known afterwards; 114 in udwRet ends the login.
    bool discoverPorts(DevLoginInfo &stRecord, uint32_t &udwRet);
    uint32_t parseVersionHtml(const char *pszUrl, std::string &strPath);
    uint32_t parseMappingHtml(uint32_t udwLoginPort, const char *pszUrl, const std::string &strDevIP,
                              int32_t &dwRtspPort, int32_t &dwOnvifPort, uint32_t &udwConnMode);
    uint32_t classifyDeviceByScopes();
    uint32_t getVideoSourceNum();
    uint32_t updateNetworkPort();
    uint32_t readVideoOutputs(uint32_t udwDevType);
    void storeLoginRecord(const DevLoginInfo &stRecord);
    // The stream URL the device gave, moved onto the login host and its RTSP
    // port when the session reaches the device through a mapped address
    // (modes 2, 3, 4).
    void toLoginHost(std::string &strUrl);

    // ---- lookups in the channel table; the caller holds the channel lock
    OnvifChannelInfo *getChnVideoIn(int32_t dwChannelID);
    const OnvifStreamInfo *getVideoInParam(const OnvifChannelInfo &stChannel, uint32_t udwStreamType);
    // Marks the channel deleted and drops its streams: 0 or 102 (write lock).
    uint32_t deleteChnVideoInfo(int32_t dwChannelID);
    // Under the recording-token lock.
    const std::string *getChnRecordingToken(int32_t dwChannelID);
    // The PTZ support the configuration's options give: 0 or the request's code.
    uint32_t readPtzSupport(const std::string &strPTZToken, uint32_t &udwSupport);
    // Steps the basic and the extended list share: the channels of the
    // table into the records, PTZ support from each main stream's options.
    template <typename Record>
    uint32_t fillChannelRecords(int32_t *pdwCount, Record *pstRecords, int32_t &dwWritten);
    std::string devIP();
    // The device name from the cached scopes: 0 (empty when no name scope),
    // -1 when the cache is empty.
    uint32_t getDevName(std::string &strName);
    // The device-type word of the session's login record.
    uint32_t loginDevType();
    DevLoginInfo loginRecord();
    struct RuleSet;
    // 102 for a null record; otherwise the channel's rules and modules of the kind.
    uint32_t readRuleSet(const void *pCfg, uint32_t udwChannel, uint32_t udwCode, bool bSizeCheck, RuleSet &stSet);
    uint32_t writeRuleSet(uint32_t udwChannel, const RuleSet &stSet, const char *pszModuleFailure);

    // ---- PTZ moves and focus by command code
    uint32_t ptzContinusMove(uint32_t udwChn, uint32_t udwCmd, int32_t dwSpeed);
    uint32_t stopPTZ(uint32_t udwChn, uint32_t udwCmd);
    uint32_t ptzFocusIn(uint32_t udwChn, uint32_t udwCmd, int32_t dwSpeed);
    uint32_t stopFocus(uint32_t udwChn);
    uint32_t ctrlPTZAuxCmd(uint32_t udwChn, uint32_t udwCmd);
    // The command's auxiliary text when the channel's cached node lists it,
    // else empty; 102 when the channel is gone.
    uint32_t checkPTZAux(uint32_t udwChn, uint32_t udwCmd, std::string &strAux);
    // ---- preset and tour IDs, kept with the device's tokens in the channel record
    using ChannelIds = OnvifPresetIds OnvifChannelInfo::*;  // the presets' or the tours'
    // The channel's IDs of that kind; the device's list is read for them
    // (readTokens: its code and the tokens in the device's order) once per
    // channel table.
    OnvifPresetIds channelIds(uint32_t udwChn, ChannelIds pIds,
                              const std::function<uint32_t(std::vector<std::string> &)> &readTokens);
    // Takes a list answer (its code and tokens) into the channel's IDs: the
    // ID of each token listed; pstIds receives the IDs as now kept.
    std::vector<int32_t> takeIds(uint32_t udwChn, ChannelIds pIds, uint32_t udwRet,
                                 const std::vector<std::string> &vecTokens, OnvifPresetIds *pstIds = nullptr);
    // Changes the channel's IDs under the channel lock (write); a channel
    // gone meanwhile has fn change a copy of nothing.
    void changeIds(uint32_t udwChn, ChannelIds pIds, const std::function<void(OnvifPresetIds &)> &fn);
    OnvifPresetIds presetIds(uint32_t udwChn, const std::string &strProfile);
    OnvifPresetIds tourIds(uint32_t udwChn, const std::string &strProfile);
    // Takes a GetPresets answer (its code and list) into the channel's preset IDs.
    std::vector<int32_t> takePresetList(uint32_t udwChn, uint32_t udwRet, const OnvifPtzPresetList &stList);
    // The channel's tours and the ID of each: 0, or the list's code (logged).
    uint32_t readTours(uint32_t udwChn, const std::string &strProfile, OnvifPtzTourList &stList,
                       std::vector<int32_t> &vecIds);
    // Cruise command 5: the entry of the cruise whose ID it holds, from the
    // device's tours; 102 when it has none of that ID.
    uint32_t readPTZCruise(uint32_t udwChn, const std::string &strProfile, CruiseInfo &stCruise);
    // The channel's video source token under the channel lock: 0, or 102 for
    // no channel or an empty token (logged with the format: IP, channel,
    // stream type 0, device).
    uint32_t channelVideoSource(uint32_t udwChn, const char *pszEmptyFormat, std::string &strToken);

    // ---- image settings
    // The channel's video source token and its cached imaging ranges, asked
    // for once per channel: 0, 102, or the options request's code.
    uint32_t imagingSourceAndOptions(uint32_t udwChn, bool bWrite, std::string &strSource,
                                     OnvifImagingOptions &stOptions);
    // The channel's current imaging settings: 0, the source lookup's code, or
    // the request's (logged; the texts name the channel "channel ID" or "chl").
    uint32_t readImaging(uint32_t udwChannelID, bool bChannelIdTexts, OnvifImagingSettings &stSettings);

    // ---- alarm subscription over the long connection (client behind NAT)
    uint32_t subscribeWanAlarm(uint32_t udwSubscribeType);
    uint32_t unSubscribeWanAlarm();

    // ---- the session's pull point
    // A pull point that lasts the next dwWaitTime seconds of pulling: the
    // kept one, renewed when it ends sooner; a new one when none is kept,
    // strGone names the one the device no longer knows, or the renewal shows
    // the device no longer knows it. 0 and its address, or the code.
    uint32_t readyPullPoint(int32_t dwWaitTime, const std::string &strGone, std::string &strPullPoint);
    // Between pulls, after a keep-alive: the kept pull point renewed before
    // its end (forgotten when the device no longer knows it).
    uint32_t keepPullPoint();

    // ---- stream encoding
    // The stream's encoder token and its cached options: 0, or 102 for no
    // stream or an empty token (logged for the get or the set).
    uint32_t streamEncoder(uint32_t udwChn, uint32_t udwStreamType, bool bSet, std::string &strToken,
                           OnvifEncoderOptions &stOptions, OnvifPlusEncoderOptions &stPlus);
    // Runs store on the stream record found again under the channel lock
    // (write): 0 or 102.
    template <typename Store>
    uint32_t storeInStream(uint32_t udwChn, uint32_t udwStreamType, Store store);
    void fillStreamCfg(const OnvifVideoEncoderInfo &stInfo, bool bMedia2, VideoStreamCfg &stCfg);

    // ---- on-screen displays
    // The main stream's video source configuration token (and its OSD token
    // list): 0, or 102 for no stream or an empty token, logged with the
    // format (IP, channel, stream type 0 when bStreamType, device).
    uint32_t osdSource(uint32_t udwChn, const char *pszEmptyFormat, bool bStreamType, std::string &strToken,
                       std::string *pTokens);
    uint32_t storeOsdTokens(uint32_t udwChn, const std::string *pTokens);

    // ---- record searches
    // Which search's log line an empty video source token gets.
    enum class RecordSearchKind { Service, Plus, ByEvent };
    // The channel's video source token, read under the channel lock: 0, or
    // 102 for no channel or an empty token.
    uint32_t recordSourceToken(int32_t dwChannelID, RecordSearchKind enKind, std::string &strToken);
    // Ends a search by the device type's service (recorders: plus), or by
    // the login record's (cameras: plus); the result is not looked at.
    void endRecordSearch(const std::string &strSearchToken);
    void endRecordSearchByLogin(const std::string &strSearchToken);
    // The first found recording becomes the channel's recording token.
    void rememberRecordingToken(int32_t dwChannelID, CRecordQryList &list);
    // The event search of the search service; a camera (type 1) also starts
    // a recording search, whose token is handed back for the caller to end.
    uint32_t getEventRecordAndResult(int32_t dwChannelID, const RecordFindCond &stCond, CRecordQryList &list,
                                     std::string &strSearchToken);
    // The recording search of the search service.
    uint32_t getRecordAndResult(int32_t dwChannelID, const RecordFindCond &stCond, CRecordQryList &list);
    // Starts a plus search by the condition's file type.
    uint32_t getRecordByEventType(int32_t dwChannelID, const RecordFindCond &stCond, std::string &strSearchToken);
    // The channel's replay address, else the hub's record stream address.
    uint32_t replayOrHubUrl(OvraPlayBackCond *pstPlayBackCond, std::string &strUrl);

    // ---- device kind and channels
    std::atomic<int32_t> m_dwTypeRecognised{-1};
    std::atomic<uint32_t> m_udwDevType{0};
    std::atomic<int32_t> m_dwVideoChnNum{0};
    RWLock m_lockChannel;
    OnvifChannelTable m_mapChannels;
    RWLock m_lockRecordingToken;
    std::map<uint32_t, std::string> m_mapRecordingToken;

    // ---- 1 when the client's address as the device sees it differs from its own
    // (the mode itself is m_fields.m_dwNetWorkModeClient)
    RWLock m_lockNat;
    std::string m_strNatIP;

    // ---- ports the device reported, its scopes, its video outputs
    std::atomic<uint32_t> m_udwHttpPort{80};
    std::atomic<uint32_t> m_udwRtspPort{554};
    RWLock m_lockScopes;
    std::vector<std::string> m_vecScopes;
    RWLock m_lockVideoOutput;
    OnvifVideoOutputTable m_mapVideoOutputs;

    // ---- privacy mask index -> plus-service token, per channel
    RWLock m_lockPrivacyMask;
    std::map<uint32_t, std::map<uint32_t, std::string>> m_mapPrivacyMaskTokens;

    // ---- the device's quality range, read once per session; until then
    // {0, -1} (the maximum reads 4,294,967,295 as an unsigned word)
    std::atomic<uint32_t> m_udwEncoderOptionsFetched{0};
    std::atomic<int32_t> m_dwQualityMin{0};
    std::atomic<int32_t> m_dwQualityMax{-1};

    // ---- the alarm subscription's text
    RWLock m_lockSession;
    std::string m_strSessionString;

    // ---- query lists opened on this device (the map owns them)
    CQueryMap m_queryMap;

    // ---- what reservedGetter1052 answers
    std::atomic<uint32_t> m_udwSparePort{50554};

    // ---- the callbacks, words and texts every device class keeps
    CDeviceFields m_fields;

    // ---- alarm subscription state besides m_fields' (subscribed on either
    // road, the long connection's subscription ID): on the long connection,
    // its alarm type mask, and its kind (2 timed, 1 permanent, 0 ended, -1
    // before the first)
    std::atomic<uint32_t> m_udwWanSubFlag{0};
    std::atomic<uint32_t> m_udwWanAlarmType{0};
    std::atomic<uint32_t> m_udwWanSubKind{0xFFFFFFFFu};
    // The Ovra and long-connection subscriptions of this session.
    COvraAlarmSubRegistry m_alarmSubs;
    // Held while the pull point is made, renewed or ended (never while it
    // is pulled), so that one session keeps one; after the logout a pull
    // still under way makes none (under the lock).
    std::mutex m_lockPullPointSetup;
    bool m_bPullPointsEnded = false;

    // ---- the service manager and the Ovra hub
    COnvifManager m_onvifManager;
    COvraManager m_ovraManager;
    RWLock m_lockLoginInfo;
    DevLoginInfo m_stLoginInfo;
    // The hub's digest challenge cache, lent to it at login.
    OvraDigestCache m_oDigestCache;
    // Device UTC minus local UTC, shared by every service object.
    RWLock m_lockTimeOffset;
    int64_t m_ddwTimeOffset = 0;

    // ---- passenger flow: the four value conversions, the subscribed flag
    static bool durationToSeconds(const std::string &strText, uint32_t &udwSeconds);
    static std::string secondsToDuration(uint32_t udwSeconds);
    static uint32_t boolTextToValue(const std::string &strText);
    static std::string valueToBoolText(uint32_t udwValue);
    // The channel's rules or modules, by the main stream's analytics
    // configuration token (looked up when strToken is empty): 0, 102 or the
    // request's code, logged with the format (code, IP, channel, device).
    uint32_t countingConfigs(uint32_t udwChannel, bool bRules, const char *pszFailFormat, std::string &strToken,
                             std::vector<OnvifAnalyticsConfig> &vecConfigs);
    std::atomic<uint32_t> m_udwPassengerFlowSubFlag{0};

    // ---- PTZ tracks and area zoom
    // The main stream's profile token and the channel's track-cruise
    // capacity (channel lock, read): 0, or 102 (an empty token logged with
    // the format: IP, channel, stream type 0, device).
    uint32_t trackCruiseTarget(uint32_t udwChn, const char *pszEmptyFormat, std::string &strProfile,
                               int32_t &dwCapacity);
    uint32_t storeTrackCruiseCapacity(uint32_t udwChn, int32_t dwCapacity);
    // The centre and extent as an area, its corners swapped to zoom out.
    uint32_t zoomArea(uint32_t udwChn, const ZoomAreaInfo &stInfo, bool bOut);

    // ---- decoders and video walls
    // The output token of a TV-wall channel (logged when there is none).
    bool getChnVideoOut(uint32_t udwChannel, std::string &strToken);
    // The receiver feeding a pane of the channel's layout, read: 0, 102 (no
    // output, a pane outside the layout) or the request's code.
    uint32_t playToTVWall(uint32_t udwChannel, uint32_t udwPane, OnvifReceiverCfg &stCfg);
    // A stream for a pane: its receiver reconfigured and remembered.
    struct TVWallFeed {
        uint32_t udwChannel = 0;
        uint32_t udwPane = 0;
        uint32_t udwStreamType = 0;
        uint32_t udwProtocol = 0;
        std::string strUrl;
        std::string strExtension;
        const char *pszPlayFail = "";
        const char *pszSetFail = "";
    };
    uint32_t feedTVWallPane(const TVWallFeed &stFeed);
    void rememberReceiver(uint32_t udwChannel, uint32_t udwPane, const std::string &strToken);
    // (channel << 16 | pane) -> the receiver's token
    RWLock m_lockReceiver;
    std::map<uint32_t, std::string> m_mapReceivers;
    // audio channel number / COM ID -> the device's token
    RWLock m_lockAudioMap;
    std::map<uint32_t, std::string> m_oAudioMap;
    RWLock m_lockSerialMap;
    std::map<uint32_t, std::string> m_mapSerialPorts;
    // ---- pane audio outputs named by those numbers (NetOnvif_audio.cpp):
    // every ID of the list translated, or none (-1, logged with the texts).
public:
    struct AudioMapTexts {
        const char *pszEmpty;    // (map size)
        const char *pszCount;    // (count, map size)
        const char *pszMissing;  // (the ID without an entry)
    };

private:
    uint32_t translateAudioIDs(uint32_t *const *ppudwIDs, uint32_t udwCount, bool bToDevice,
                               const AudioMapTexts &texts);
    uint32_t changeAudioOutputInfo(const ZRDisplayerID *pstDisplayerID, const ZRAudioOutputInfo *pstAudioOutputInfo,
                                   uint32_t *pudwLastChange, bool bDelete);
    uint32_t changeAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList,
                                   uint32_t *pudwLastChange, bool bDelete);

    // ---- passive decoding over the hub's live-view requests
    CPassiveDecode m_passive{m_ovraManager};

    // ---- the cloud road: the cloud account's handle, the device's name on
    // the cloud (under m_fields.m_lockText), the live-ID request's stream word
    std::string cloudDevID();
    bool cloudRecordingsOnChannelZero();
    std::atomic<uintptr_t> m_hCloudDev{0};
    std::string m_strCloudDevName;
    uint32_t m_udwCloudStreamFlag = 1;
    std::atomic<uint32_t> m_udwOnlineFlag{0};
};

}  // namespace ns_Velkit
