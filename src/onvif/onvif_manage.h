// COnvifManager: the service objects of one ONVIF session, and the only way
// the device class reaches them. It finds the device service address (from
// the login port, or by a WS-Discovery probe), fills every other service
// address from GetCapabilities or from built defaults, rewrites them all to
// the host and port the application logged in with, hands the login record
// and the session's device-time offset to every service object, and passes
// each operation unchanged to the one service object that implements it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bp/velkit_def.h"
#include "src/core/DevLoginInfo.h"
#include "src/onvif/analysis_Onvif.h"
#include "src/onvif/deviceIO_Onvif.h"
#include "src/onvif/device_Onvif.h"
#include "src/onvif/discovery_Onvif.h"
#include "src/onvif/display_Onvif.h"
#include "src/onvif/events_Onvif.h"
#include "src/onvif/imaging_Onvif.h"
#include "src/onvif/media_Onvif.h"
#include "src/onvif/plus_Onvif.h"
#include "src/onvif/ptz_Onvif.h"
#include "src/onvif/receiver_Onvif.h"
#include "src/onvif/replay_Onvif.h"
#include "src/onvif/search_Onvif.h"
#include "src/onvif/soap_steps.h"

namespace ns_Velkit {

// The service objects in the order the manager hands them its settings.
#define KV_ONVIF_SERVICES(X)             \
    X(Device, CDeviceOnvif, m_oDevice)   \
    X(Media, CMediaOnvif, m_oMedia)      \
    X(Imaging, CImagingOnvif, m_oImaging) \
    X(Events, CEventsOnvif, m_oEvents)   \
    X(PTZ, CPTZOnvif, m_oPTZ)            \
    X(Search, CSearchOnvif, m_oSearch)   \
    X(Replay, CReplayOnvif, m_oReplay)   \
    X(Plus, CPlusOnvif, m_oPlus)         \
    X(Receiver, CReceiverOnvif, m_oReceiver) \
    X(Display, CDisplayOnvif, m_oDisplay) \
    X(Analysis, CAnalysisOnvif, m_oAnalysis) \
    X(DeviceIO, CDeviceIOOnvif, m_oDeviceIO)

// The set-up has an order: probeDeviceUrl stores the record and gives the service objects the
// device address, then login gets the other addresses through m_oDevice and moves them to the host
// and port of the stored record. It uses its own stLoginInfo argument for the error log only,
// because a probe may have put a port into the stored record that the caller's copy lacks. The
// forwarders take no lock, check nothing and return the service's code as it is.
class COnvifManager {
public:
    COnvifManager() = default;
    ~COnvifManager() = default;
    // One object per session, at one address: COnvifKeepAliveSteps holds a reference to it, and
    // the atomic flag could not be copied anyway. Declaring the copy operations also keeps the
    // compiler from adding moves.
    COnvifManager(const COnvifManager &) = delete;
    COnvifManager &operator=(const COnvifManager &) = delete;

    // ---- set-up and state
    // Stores the record, then gives every service object its own copy.
    void setLoginInfo(const DevLoginInfo &stLoginInfo);
    // Returns a copy made under the read lock, so the caller can go on using it while another
    // thread stores a new record. After a successful probe with login port 0 it holds the port
    // that was found.
    DevLoginInfo getLoginInfo();
    // Both pointers go as they are to the twelve services of KV_ONVIF_SERVICES; the offset is not
    // copied here, so the lock and the offset must live as long as the services may use them.
    // m_oDiscovery gets neither.
    void setTimeOffsetRef(RWLock *pOffsetLock, int64_t *pTimeOffset);
    // The device service address: from the record's HTTP port, or found by a
    // WS-Discovery probe when the port is 0 (an http address the device
    // announced on the probed host, whose port the record then takes); then
    // given to every service object. 0, or the probe's code (kErrProbeNoDevice
    // also when no announced address is on the probed host).
    uint32_t probeDeviceUrl(const DevLoginInfo &stLoginInfo);
    // Reads m_strDeviceUrl back and hands it to the twelve services, m_oDevice included.
    // probeDeviceUrl calls it after the new address is stored, else the old one would be spread,
    // and after the write lock is released, because getDeviceUrl takes the same lock for reading.
    void setDeviceUrl();
    // Every other service address: built for a recognised device type
    // (flag 1 and type 1, 2, 3, 101 or 103), else from GetCapabilities; each
    // rewritten to the record's host and port. 0 or the capability read's code.
    uint32_t login(const DevLoginInfo &stLoginInfo, int32_t dwTypeRecognised, uint32_t udwDevType);
    // GetServices (its result ignored), then the media2 address rewritten to
    // the host and port into the media service. 0.
    uint32_t updateMedia2Url(const std::string &strHost, uint32_t udwAddrKind, uint32_t udwPort);
    // Empty until a probeDeviceUrl has succeeded. One that fails later returns before the store,
    // so the former address stays.
    std::string getDeviceUrl();
    // An address the device announced (a service, an upload, a picture) at
    // the host and port of the login, its path kept; empty when it cannot
    // be moved there (base/stream_url.h, urlAtLogin).
    std::string atLogin(const std::string &strUrl);
    std::string getLocalAddr() const { return m_oDevice.localAddr(); }
    // Replaces the local address that login copied from m_oDevice into the events service; the
    // next successful login overwrites it again.
    void setEventLocalAddr(const std::string &strLocalAddr) { m_oEvents.setLocalAddr(strLocalAddr); }
    // Reaches the events service only. The port in the login record, which the address rewriting
    // uses, does not change.
    void setEventDevicePort(uint32_t udwPort) { m_oEvents.setDevicePort(udwPort); }
    // The address as the device service holds it, before updateMedia2Url moves it to the login's
    // host and port. The moved one is kept in m_oMedia, and that is where keepAliveProbeSteps
    // sends its request.
    std::string getMedia2Url() const { return m_oDevice.media2Url(); }
    uint32_t isSearchAndReplaySupported() const
    {
        // Both addresses must be there. login stores an empty one for a service that the device
        // did not announce or whose address could not be moved, so a device with a search address
        // but a refused replay address gives 0.
        return !m_oSearch.serviceUrl().empty() && !m_oReplay.serviceUrl().empty() ? 1 : 0;
    }
    // The replay address as the login set it; empty: the device has none.
    void setReplayUrl(const std::string &strUrl) { m_oReplay.setServiceUrl(strUrl); }
    uint32_t getMedia2ProfilesFlag() const { return m_udwMedia2Profiles.load(); }
    // The ONVIF request that tells whether the device still answers, as
    // steps (onvif_keepalive.cpp): the video outputs of a decoder (types 201,
    // 202, 801), else its media2 or media profiles. Null without memory.
    std::unique_ptr<CSoapSteps> keepAliveProbeSteps(uint32_t udwDevType);
    // With 1 keepAliveProbeSteps asks for the media2 profiles; with any other value, the initial 0
    // included, for the media ones. Give the media service its media2 address through
    // updateMedia2Url before setting 1, since the probe is sent there.
    void setMedia2ProfilesFlag(uint32_t udwFlag) { m_udwMedia2Profiles.store(udwFlag); }

    // ---- forwarders: the service object's method of the same name
    // events service
    uint32_t subscribe(std::string &strReference, uint32_t udwPortType)
    {
        return m_oEvents.subscribe(strReference, udwPortType);
    }
    // Takes no reference, and neither does reNew: which subscription is meant is the events
    // object's own state, not the strReference that subscribe gave out.
    uint32_t unSubscribe() { return m_oEvents.unSubscribe(); }
    uint32_t reNew() { return m_oEvents.reNew(); }
    // The passenger flow has its own three calls beside the alarm ones; ending or renewing one
    // subscription through this class does not call the other's method.
    uint32_t subscribePassengerFlow() { return m_oEvents.subscribePassengerFlow(); }
    uint32_t unSubscribePassengerFlow() { return m_oEvents.unSubscribePassengerFlow(); }
    uint32_t reNewPassengerFlow() { return m_oEvents.reNewPassengerFlow(); }
    // pstAlarmList is a bare pointer: the array stays the caller's, and its size cannot be checked
    // here.
    uint32_t pullMessages(int32_t dwWaitTime, uint32_t &udwCount, PullAlarmInfo *pstAlarmList,
                          std::vector<std::string> &vecChannels)
    {
        return m_oEvents.pullMessages(dwWaitTime, udwCount, pstAlarmList, vecChannels);
    }
    // The same object that serviceEvents() returns. The reference is good only while the manager
    // lives.
    CEventsOnvif &events() { return m_oEvents; }
    // device service
    uint32_t getDeviceInfo(OnvifDeviceIdentity &stIdentity) { return m_oDevice.getDeviceInfo(stIdentity); }
    uint32_t getScopes(std::vector<std::string> &vecScopes) { return m_oDevice.getScopes(vecScopes); }
    uint32_t getSystemTime(OnvifDeviceTime &stTime) { return m_oDevice.getSystemTime(stTime); }
    uint32_t getNetworkProtocols(std::vector<OnvifNetworkProtocol> &vecProtocols)
    {
        return m_oDevice.getNetworkProtocols(vecProtocols);
    }
    uint32_t reboot(std::string &strMessage) { return m_oDevice.reboot(strMessage); }
    uint32_t setSystemFactoryDefault(uint32_t udwMode) { return m_oDevice.setSystemFactoryDefault(udwMode); }
    // The name is taken by value and handed on as a C string; the pointer is good until the call
    // returns, when the copy goes.
    uint32_t modifyDeviceName(std::string strDeviceName) { return m_oDevice.modifyDeviceName(strDeviceName.c_str()); }
    uint32_t setNetworkProtocols(const std::vector<OnvifNetworkProtocol> &vecProtocols)
    {
        return m_oDevice.setNetworkProtocols(vecProtocols);
    }
    uint32_t getNetworkInterfaces(OnvifNetworkInfo &stInfo) { return m_oDevice.getNetworkInterfaces(stInfo); }
    uint32_t setNetworkInterfaces(const OnvifNetworkInfo &stInfo) { return m_oDevice.setNetworkInterfaces(stInfo); }
    uint32_t setSystemTime(const OnvifDeviceTime &stTime) { return m_oDevice.setSystemTime(stTime); }
    uint32_t getNTP(OnvifNTPInfo &stInfo) { return m_oDevice.getNTP(stInfo); }
    uint32_t setNTP(const OnvifNTPInfo &stInfo) { return m_oDevice.setNTP(stInfo); }
    uint32_t getOutPutCfgs(std::vector<AlarmOutputInfo> &vecOutputs) { return m_oDevice.getOutPutCfgs(vecOutputs); }
    uint32_t setOutPutCfgs(const AlarmOutputInfo &stOutput) { return m_oDevice.setOutPutCfgs(stOutput); }
    uint32_t triggerRelayOutput(const OnvifRelayTrigger &stTrigger) { return m_oDevice.triggerRelayOutput(stTrigger); }
    uint32_t getConfigFile(const char *pszFilePath) { return m_oDevice.getConfigFile(pszFilePath); }
    uint32_t setConfigFile(const char *pszFilePath) { return m_oDevice.setConfigFile(pszFilePath); }
    uint32_t startFirmwareUpgrade(OnvifFirmwareUpgrade &stUpgrade) { return m_oDevice.startFirmwareUpgrade(stUpgrade); }
    uint32_t getRecordingSummary(uint32_t &udwNumber) { return m_oDevice.getRecordingSummary(udwNumber); }
    // analytics service
    uint32_t getAnalyticsModules(const std::string &strToken, std::vector<OnvifAnalyticsConfig> &vecModules)
    {
        return m_oAnalysis.getAnalyticsModules(strToken, vecModules);
    }
    uint32_t modifyAnalyticsModules(const std::string &strToken, const std::vector<OnvifAnalyticsConfig> &vecModules)
    {
        return m_oAnalysis.modifyAnalyticsModules(strToken, vecModules);
    }
    uint32_t getRules(const std::string &strToken, std::vector<OnvifAnalyticsConfig> &vecRules)
    {
        return m_oAnalysis.getRules(strToken, vecRules);
    }
    // Modules and rules share the type OnvifAnalyticsConfig, so the compiler does not notice a
    // list of rules passed to modifyAnalyticsModules or the other way round.
    uint32_t modifyRules(const std::string &strToken, const std::vector<OnvifAnalyticsConfig> &vecRules)
    {
        return m_oAnalysis.modifyRules(strToken, vecRules);
    }
    // device-IO service
    uint32_t getAlarmInputInfo(std::vector<OnvifDigitalInputEntry> &vecInputs)
    {
        return m_oDeviceIO.getAlarmInputInfo(vecInputs);
    }
    // For device types 201, 202 and 801 keepAliveProbeSteps sends the same GetVideoOutputs request
    // as its sign of life, but without handing the tokens to anybody.
    uint32_t getVideoOutput(std::vector<std::string> &vecTokens, std::vector<std::string> &vecExtensions)
    {
        return m_oDeviceIO.getVideoOutput(vecTokens, vecExtensions);
    }
    uint32_t getVideoOutputCfg(const std::string &strVideoOutput, std::string &strXml)
    {
        return m_oDeviceIO.getVideoOutputCfg(strVideoOutput, strXml);
    }
    uint32_t setVideoOutputCfg(const std::string &strVideoOutput, const std::string &strXml)
    {
        return m_oDeviceIO.setVideoOutputCfg(strVideoOutput, strXml);
    }
    uint32_t getSerialInfoList(std::vector<std::string> &vecTokens) { return m_oDeviceIO.getSerialInfoList(vecTokens); }
    uint32_t getSerialCfgInfo(const std::string &strSerialPort, uint32_t &udwType)
    {
        return m_oDeviceIO.getSerialCfgInfo(strSerialPort, udwType);
    }
    // PTZ service
    uint32_t getPTZNode(const std::string &strNode, OnvifPtzNodeInfo &stNode) { return m_oPTZ.getPTZNode(strNode, stNode); }
    // strConfig is the token of a PTZ configuration, such as the one in OnvifStreamInfo::stPTZ,
    // while the moves, presets and tours below take a profile token. Both are plain strings, so a
    // mix-up compiles.
    uint32_t getPTZConfigOptions(const std::string &strConfig, OnvifPtzConfigOptions &stOptions)
    {
        return m_oPTZ.getPTZConfigOptions(strConfig, stOptions);
    }
    uint32_t absoluteMovePTZ(const std::string &strProfile, const OnvifPtzAbsoluteMove &stMove)
    {
        return m_oPTZ.absoluteMovePTZ(strProfile, stMove);
    }
    uint32_t continuousMovePTZ(const std::string &strProfile, const OnvifPtzVector &stVelocity)
    {
        return m_oPTZ.continuousMovePTZ(strProfile, stVelocity);
    }
    uint32_t stopPTZ(const std::string &strProfile, const OnvifPtzStopFlags &stFlags)
    {
        return m_oPTZ.stopPTZ(strProfile, stFlags);
    }
    uint32_t getPTZStatus(const std::string &strProfile, OnvifPtzStatusInfo &stStatus)
    {
        return m_oPTZ.getPTZStatus(strProfile, stStatus);
    }
    // The name comes before the token, and both are strings, so a swap compiles silently. With the
    // default null the caller does not ask for the token the device answered.
    uint32_t setPTZPreset(const std::string &strProfile, const std::string &strName, const std::string &strToken,
                          std::string *pstrAnswered = nullptr)
    {
        return m_oPTZ.setPTZPreset(strProfile, strName, strToken, pstrAnswered);
    }
    uint32_t getPTZPresets(const std::string &strProfile, OnvifPtzPresetList &stList)
    {
        return m_oPTZ.getPTZPresets(strProfile, stList);
    }
    uint32_t gotoPTZPreset(const std::string &strProfile, const std::string &strToken)
    {
        return m_oPTZ.gotoPTZPreset(strProfile, strToken);
    }
    uint32_t removePTZPreset(const std::string &strProfile, const std::string &strToken)
    {
        return m_oPTZ.removePTZPreset(strProfile, strToken);
    }
    uint32_t gotoPTZHomePosition(const std::string &strProfile, const OnvifPtzVector &stSpeed)
    {
        return m_oPTZ.gotoPTZHomePosition(strProfile, stSpeed);
    }
    uint32_t setPTZHomePosition(const std::string &strProfile) { return m_oPTZ.setPTZHomePosition(strProfile); }
    uint32_t sendPTZAuxiliaryCommond(const std::string &strProfile, const std::string &strAuxiliary)
    {
        return m_oPTZ.sendPTZAuxiliaryCommond(strProfile, strAuxiliary);
    }
    // strTourToken is the output that the start, stop and remove calls take as input.
    // modifyPTZTour has no token parameter: what identifies the tour has to travel inside its
    // OnvifPtzTour.
    uint32_t createPTZPresetTour(const std::string &strProfile, std::string &strTourToken)
    {
        return m_oPTZ.createPTZPresetTour(strProfile, strTourToken);
    }
    uint32_t getPTZPresetTours(const std::string &strProfile, OnvifPtzTourList &stList)
    {
        return m_oPTZ.getPTZPresetTours(strProfile, stList);
    }
    uint32_t modifyPTZTour(const std::string &strProfile, const OnvifPtzTour &stTour)
    {
        return m_oPTZ.modifyPTZTour(strProfile, stTour);
    }
    uint32_t startPTZPresetTour(const std::string &strProfile, const std::string &strTourToken)
    {
        return m_oPTZ.startPTZPresetTour(strProfile, strTourToken);
    }
    uint32_t stopPTZPresetTour(const std::string &strProfile, const std::string &strTourToken)
    {
        return m_oPTZ.stopPTZPresetTour(strProfile, strTourToken);
    }
    uint32_t removePTZPresetTour(const std::string &strProfile, const std::string &strTourToken)
    {
        return m_oPTZ.removePTZPresetTour(strProfile, strTourToken);
    }
    // media service
    uint32_t getProfiles(std::vector<OnvifProfileInfo> &vecProfiles) { return m_oMedia.getProfiles(vecProfiles); }
    // Does not look at the media2 flag: the caller picks between this and getProfiles. Both fill
    // the same OnvifProfileInfo, so the code that builds the channel table need not know which was
    // asked.
    uint32_t getMedia2Profiles(std::vector<OnvifProfileInfo> &vecProfiles)
    {
        return m_oMedia.getMedia2Profiles(vecProfiles);
    }
    // udwStreamType and udwTransport have the same type; keep their order here and in the service,
    // because a swap would compile and ask for another stream.
    uint32_t getStreamUrl(const std::string &strProfile, uint32_t udwStreamType, uint32_t udwTransport,
                          std::string &strUri)
    {
        return m_oMedia.getStreamUrl(strProfile, udwStreamType, udwTransport, strUri);
    }
    uint32_t setSynchronizationPoint(const std::string &strProfile)
    {
        return m_oMedia.setSynchronizationPoint(strProfile);
    }
    uint32_t getSnapshotUrl(const std::string &strProfile, std::string &strUri)
    {
        return m_oMedia.getSnapshotUrl(strProfile, strUri);
    }
    uint32_t getAudioSources(std::vector<std::string> &vecTokens) { return m_oMedia.getAudioSources(vecTokens); }
    uint32_t getVideoSources(std::vector<std::string> &vecTokens) { return m_oMedia.getVideoSources(vecTokens); }
    // Gives references of the type that OnvifChannelSources::vecVideoSourceCfgs holds, from which
    // the channel table is built on a fisheye view instead of from the video sources.
    uint32_t getVideoSourceConfigurations(std::vector<OnvifConfigRef> &vecConfigs)
    {
        return m_oMedia.getVideoSourceConfigurations(vecConfigs);
    }
    uint32_t getAudioList(std::vector<std::string> &vecTokens) { return m_oMedia.getAudioList(vecTokens); }
    // search service
    uint32_t findRecordings(const std::string &strSourceToken, int64_t ddwBegin, int64_t ddwEnd,
                            std::string &strSearchToken)
    {
        // Begin and end are both int64_t and are passed on unchecked, begin first.
        return m_oSearch.findRecordings(strSourceToken, ddwBegin, ddwEnd, strSearchToken);
    }
    // The token must come from findRecordings; getEventSearchResult likewise belongs to
    // findEvents. Both append their outcome to the caller's kind of list, CRecordQryList, so later
    // code can read them alike.
    uint32_t getRecordingsResult(const std::string &strSearchToken, CRecordQryList &list)
    {
        return m_oSearch.getRecordingsResult(strSearchToken, list);
    }
    uint32_t findEvents(const std::string &strSourceToken, int64_t ddwBegin, int64_t ddwEnd,
                        std::string &strSearchToken)
    {
        return m_oSearch.findEvents(strSourceToken, ddwBegin, ddwEnd, strSearchToken);
    }
    uint32_t getEventSearchResult(const std::string &strSearchToken, CRecordQryList &list)
    {
        return m_oSearch.getEventSearchResult(strSearchToken, list);
    }
    // Closes a search of the search service. A token from startRecordingSearch or startSmartSearch
    // belongs to the plus service and goes to endRecordingSearch instead.
    uint32_t endSearch(std::string strSearchToken) { return m_oSearch.endSearch(strSearchToken); }
    // replay service
    uint32_t getReplayUrl(const std::string &strRecording, uint32_t udwUnused, uint32_t udwTransport,
                          std::string &strUri)
    {
        // udwUnused is still passed on in its place: dropping it here alone would shift
        // udwTransport into the wrong parameter.
        return m_oReplay.getReplayUrl(strRecording, udwUnused, udwTransport, strUri);
    }
    // plus service
    uint32_t getPrivacyMaskCap(const std::string &strConfigToken, uint32_t &udwMaximum)
    {
        return m_oPlus.getPrivacyMaskCap(strConfigToken, udwMaximum);
    }
    uint32_t getPrivacyMasksInfo(const std::string &strConfigToken, OnvifMaskList &stList)
    {
        return m_oPlus.getPrivacyMasksInfo(strConfigToken, stList);
    }
    uint32_t setPrivacyMasksInfo(const std::string &strConfigToken, const OnvifMaskArea &stArea,
                                 const std::string &strMaskToken)
    {
        return m_oPlus.setPrivacyMasksInfo(strConfigToken, stArea, strMaskToken);
    }
    // Takes no mask token, since the mask does not exist yet; setPrivacyMasksInfo and
    // deletePrivacyMasksInfo need one to say which mask of the configuration they mean.
    uint32_t createPrivacyMasksInfo(const std::string &strConfigToken, const OnvifMaskArea &stArea)
    {
        return m_oPlus.createPrivacyMasksInfo(strConfigToken, stArea);
    }
    uint32_t deletePrivacyMasksInfo(const std::string &strConfigToken, const std::string &strMaskToken)
    {
        return m_oPlus.deletePrivacyMasksInfo(strConfigToken, strMaskToken);
    }
    // The four int32_t values go on in the order given, and the command comes last. Integer types
    // convert silently, so a wrong order gives no compile error.
    uint32_t operatePTZArea(const std::string &strProfileToken, int32_t dwR0, int32_t dwR1, int32_t dwR2,
                            int32_t dwR3, uint32_t udwCommand)
    {
        return m_oPlus.operatePTZArea(strProfileToken, dwR0, dwR1, dwR2, dwR3, udwCommand);
    }
    uint32_t getTrackOptions(const std::string &strProfileToken, uint32_t &udwSupported)
    {
        return m_oPlus.getTrackOptions(strProfileToken, udwSupported);
    }
    uint32_t getTracks(const std::string &strProfileToken, TrackCruiseInfo &stTracks)
    {
        return m_oPlus.getTracks(strProfileToken, stTracks);
    }
    // strTrackToken is the output here and the input of deleteTrack, recordTrack and operateTrack.
    uint32_t createTrack(const std::string &strProfileToken, std::string &strTrackToken)
    {
        return m_oPlus.createTrack(strProfileToken, strTrackToken);
    }
    uint32_t deleteTrack(const std::string &strProfileToken, const std::string &strTrackToken)
    {
        return m_oPlus.deleteTrack(strProfileToken, strTrackToken);
    }
    // Has the same parameter list as operateTrack, so a command meant for the other method
    // compiles here too.
    uint32_t recordTrack(const std::string &strProfileToken, const std::string &strTrackToken, uint32_t udwCommand)
    {
        return m_oPlus.recordTrack(strProfileToken, strTrackToken, udwCommand);
    }
    uint32_t operateTrack(const std::string &strProfileToken, const std::string &strTrackToken, uint32_t udwCommand)
    {
        return m_oPlus.operateTrack(strProfileToken, strTrackToken, udwCommand);
    }
    uint32_t startRecordingSearch(const std::string &strSourceToken, const RecordFindCond &stCond,
                                  std::string &strSearchToken)
    {
        return m_oPlus.startRecordingSearch(strSourceToken, stCond, strSearchToken);
    }
    // Differs from startRecordingSearch in the type of its condition, and both give a search token
    // of the plus service.
    uint32_t startSmartSearch(const std::string &strSourceToken, const SmartSearchCond &stCond,
                              std::string &strSearchToken)
    {
        return m_oPlus.startSmartSearch(strSourceToken, stCond, strSearchToken);
    }
    uint32_t GetRecordingSearchResults(const std::string &strSearchToken, CRecordQryList &list)
    {
        return m_oPlus.GetRecordingSearchResults(strSearchToken, list);
    }
    uint32_t endRecordingSearch(std::string strSearchToken) { return m_oPlus.endRecordingSearch(strSearchToken); }
    // Carries "Plus" in its name because the media service has a forwarder
    // getVideoEncoderCfgOptions of its own; the plus service's method has the name without it. The
    // same holds for the two calls that follow.
    uint32_t getPlusVideoEncoderCfgOptions(OnvifPlusEncoderOptions &stOptions)
    {
        return m_oPlus.getVideoEncoderCfgOptions(stOptions);
    }
    uint32_t getPlusVideoEncoderCfg(const std::string &strConfigToken, OnvifPlusEncoderCfg &stCfg)
    {
        return m_oPlus.getVideoEncoderCfg(strConfigToken, stCfg);
    }
    uint32_t setPlusVideoEncoderCfg(const std::string &strConfigToken, const OnvifPlusEncoderCfg &stCfg)
    {
        return m_oPlus.setVideoEncoderCfg(strConfigToken, stCfg);
    }
    uint32_t getDisksInfo(std::vector<OnvifDiskEntry> &vecDisks) { return m_oPlus.getDisksInfo(vecDisks); }
    uint32_t getChlAlarmInputInfo(const std::string &strSourceToken, OnvifAlarmInputList &stList)
    {
        return m_oPlus.getChlAlarmInputInfo(strSourceToken, stList);
    }
    uint32_t getChlAlarmOutputCfgs(const std::string &strSourceToken, AlarmOutputCfgList &stList)
    {
        return m_oPlus.getChlAlarmOutputCfgs(strSourceToken, stList);
    }
    // There is no separate call to stop: udwEnable and the configuration go to the service
    // together for either direction.
    uint32_t ctrlManualRecord(uint32_t udwEnable, const OnvifManualRecordCfg &stCfg)
    {
        return m_oPlus.ctrlManualRecord(udwEnable, stCfg);
    }
    // receiver service
    uint32_t getReceiver(OnvifReceiverCfg &stCfg) { return m_oReceiver.getReceiver(stCfg); }
    uint32_t deleteReceiver(const std::string &strToken) { return m_oReceiver.deleteReceiver(strToken); }
    uint32_t setReceiverCfg(const OnvifReceiverCfg &stCfg) { return m_oReceiver.setReceiverCfg(stCfg); }
    // display service
    uint32_t getPaneCfg(const std::string &strVideoOutput, const std::string &strPane, std::string &strReceiver)
    {
        return m_oDisplay.getPaneCfg(strVideoOutput, strPane, strReceiver);
    }
    uint32_t getLayout(const std::string &strVideoOutput, std::vector<OnvifPaneLayout> &vecPanes)
    {
        return m_oDisplay.getLayout(strVideoOutput, vecPanes);
    }
    uint32_t setLayout(const std::string &strVideoOutput, const std::vector<OnvifPaneLayout> &vecPanes)
    {
        return m_oDisplay.setLayout(strVideoOutput, vecPanes);
    }
    // imaging service
    uint32_t getImagingSettings(const std::string &strSource, OnvifImagingSettings &stSettings)
    {
        return m_oImaging.getImagingSettings(strSource, stSettings);
    }
    uint32_t setImagingSettings(const std::string &strSource, int32_t dwMode, const OnvifImagingSettings &stSettings)
    {
        return m_oImaging.setImagingSettings(strSource, dwMode, stSettings);
    }
    uint32_t getImagingOptions(const std::string &strSource, OnvifImagingOptions &stOptions)
    {
        return m_oImaging.getImagingOptions(strSource, stOptions);
    }
    uint32_t moveImagingFocus(const std::string &strSource, const OnvifFocusMove &stMove)
    {
        return m_oImaging.moveImagingFocus(strSource, stMove);
    }
    uint32_t stopImagingFocus(const std::string &strSource) { return m_oImaging.stopImagingFocus(strSource); }
    // media service: video encoders and on-screen displays
    uint32_t getVideoEncoderCfg(const std::string &strToken, OnvifVideoEncoderInfo &stInfo)
    {
        return m_oMedia.getVideoEncoderCfg(strToken, stInfo);
    }
    // Fills a vector where getVideoEncoderCfg fills one entry, so the caller has to allow for a
    // count other than one.
    uint32_t getVideoEncoderCfgTr2(const std::string &strToken, std::vector<OnvifVideoEncoderInfo> &vecInfo)
    {
        return m_oMedia.getVideoEncoderCfgTr2(strToken, vecInfo);
    }
    uint32_t getVideoEncoderCfgOptions(const std::string &strToken, OnvifEncoderOptions &stOptions)
    {
        return m_oMedia.getVideoEncoderCfgOptions(strToken, stOptions);
    }
    uint32_t setVideoEncoderCfg(const std::string &strToken, const OnvifVideoEncoderInfo &stInfo)
    {
        return m_oMedia.setVideoEncoderCfg(strToken, stInfo);
    }
    // The tokens are a reference to an array of exactly kOnvifOsdSlots strings, so an array of
    // another length does not compile. OnvifStreamInfo::astrOsdTokens, sized by kOnvifOsdTokens,
    // fits only while the two constants are equal.
    uint32_t getOSDCfg(const std::string &strVsc, OSDCfg &stCfg, std::string (&astrTokens)[kOnvifOsdSlots])
    {
        return m_oMedia.getOSDCfg(strVsc, stCfg, astrTokens);
    }
    // The token array is not const: the service can change the caller's tokens, so pass the kept
    // array and not a temporary copy.
    uint32_t setOSDCfgs(const std::string &strVsc, const OSDCfg &stCfg, std::string (&astrTokens)[kOnvifOsdSlots])
    {
        return m_oMedia.setOSDCfgs(strVsc, stCfg, astrTokens);
    }
    uint32_t getOsdCfgEx(const std::string &strVsc, std::vector<OnvifOsdEntry> &vecEntries)
    {
        return m_oMedia.getOsdCfgEx(strVsc, vecEntries);
    }
    uint32_t setOsdCfgEx(uint32_t udwUnused, const std::vector<OnvifOsdEntry> &vecEntries)
    {
        return m_oMedia.setOsdCfgEx(udwUnused, vecEntries);
    }

    // ---- the members, for the device class's own requests and for tests
#define KV_ONVIF_SERVICE_ACCESSOR(name, cls, member) \
    cls &service##name() { return member; }
    // Makes twelve accessors, serviceDevice() to serviceDeviceIO(). A service added to the list
    // also gets the login record, the time offset and the device address, but its own service
    // address comes from the table inside login, which has to be extended by hand.
    KV_ONVIF_SERVICES(KV_ONVIF_SERVICE_ACCESSOR)
#undef KV_ONVIF_SERVICE_ACCESSOR
    CDiscoveryOnvif &discovery() { return m_oDiscovery; }

private:
    // Run after a successful m_oDiscovery.probe, whose addresses it reads. It stores the port it
    // found through setLoginInfo: an announced port 8080 is stored as 8080, a missing one as 80.
    // As that takes the write lock, call it without holding m_lockLoginInfo. strUrl is written
    // only on success.
    uint32_t chooseDeviceService(const DevLoginInfo &stLoginInfo, std::string &strUrl);

    // Declared in the standard's member order; handled in KV_ONVIF_SERVICES order.
    CDeviceOnvif m_oDevice;
    CEventsOnvif m_oEvents;
    CImagingOnvif m_oImaging;
    // Holds two addresses: the media one, set by login, and the media2 one, set by
    // updateMedia2Url.
    CMediaOnvif m_oMedia;
    CPTZOnvif m_oPTZ;
    CSearchOnvif m_oSearch;
    CReplayOnvif m_oReplay;
    // Not in KV_ONVIF_SERVICES: it gets the record as an argument of probe, and neither the time
    // offset nor the device address. It is used only when the login port is 0.
    CDiscoveryOnvif m_oDiscovery;
    CPlusOnvif m_oPlus;
    CReceiverOnvif m_oReceiver;
    CDisplayOnvif m_oDisplay;
    CAnalysisOnvif m_oAnalysis;
    CDeviceIOOnvif m_oDeviceIO;
    // Guards m_stLoginInfo and m_strDeviceUrl. The getters return copies, and the writers hold it
    // just for the assignment, so no service call runs under it.
    RWLock m_lockLoginInfo;
    DevLoginInfo m_stLoginInfo;
    std::string m_strDeviceUrl;
    // Atomic, so it is read and set without m_lockLoginInfo.
    std::atomic<uint32_t> m_udwMedia2Profiles{0};
};

}  // namespace ns_Velkit
