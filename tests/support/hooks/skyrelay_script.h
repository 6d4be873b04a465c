// The scripted cloud of the tests (scripted_cloud.cpp): accounts and devices
// that a script gives, standing behind the cloud layer as its service, so
// that every cloud road of the SDK can be driven against simulated devices
// on 127.0.0.1. Only the tests and benchmarks are built with it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/skyrelay.h"

namespace ns_Velkit {

struct CloudScriptDevice {
    std::string strName;               // cloud device name or register code
    CloudNatRecord stNat{};           // what SKYRELAY_GetDevNatInfo hands out
    uint32_t udwConnectModes = 0;      // bit (1 << network mode): SKYRELAY_Connect succeeds in that mode
    std::string strConnectIP = "127.0.0.1";  // near end of a connection
    uint32_t udwConnectHttpPort = 0;
    uint32_t udwConnectRtspPort = 0;
    uint32_t udwNoAddressModes = 0;    // bit (1 << network mode): the connection opens but names no address
    uint32_t udwConnectError = kSkyrelayErrUnreachable;  // cloud code of a refused connection
    // Per network mode (0..7): how long SKYRELAY_Connect takes before it
    // answers, as opening a P2P road takes its time on a real cloud.
    uint32_t audwConnectDelayMs[8] = {};
    // Bit (1 << network mode): SKYRELAY_Connect in that mode waits until
    // the test opens the road (SKYRELAY_OpenHeldConnectsForTesting), so that
    // a test decides which road is first instead of a delay.
    uint32_t udwHeldModes = 0;
};

// A device on an account's device list.
struct CloudScriptListed {
    std::string strRegCode;            // what SKYRELAY_GetDevByRegCode finds it by
    CloudDevRecord stRecord{};         // found by name through stRecord.szDevName
};

// A shared device of an account: its record (found by name through
// stRecord.szText1) and the texts of its entries (a text of 260 characters
// is handed out without a terminator).
struct CloudScriptSharedDev {
    CloudDevShareRecord stRecord{};
    std::vector<std::string> vecEntries;
};

// The share records of one device.
struct CloudScriptDevShareLog {
    std::string strDevUserName;
    CloudDevShareRecordListInfo stInfo{};
    std::vector<CloudDevShareLogRecord> vecRecords;
};

struct CloudScriptAccount {
    SkyrelayHandle hCloud = 0;         // non-zero
    // SKYRELAY_Login answers hCloud for exactly these three (an empty user
    // name: the account cannot be logged in to).
    std::string strServer;
    std::string strUserName;
    std::string strPassword;
    std::vector<CloudScriptListed> vecListed;  // the device list; management requests change it
    uint32_t udwRequestError = kSkyrelayErrUnreachable;  // cloud code of a refused list, look-up or management call
    bool bRefuseRequests = false;      // every list, look-up and management call is refused
    CloudDevBaseRecord stAddAnswer{};  // what a device addition writes back
    std::vector<CloudScriptDevice> vecDevices;
    uint32_t udwNotFoundError = kSkyrelayErrUnreachable;  // cloud code of an unknown device
    std::string strLiveID;             // answer of SKYRELAY_GetLiveID; empty: refused
    uint32_t udwLiveResultWord = 0;    // written through the live request's result word when non-zero
    int32_t dwRecordingResult = 0;     // answer of the recording searches (0: refused, unreachable)
    // Live streams pulled through the cloud.
    std::string strPullID;             // answer of SKYRELAY_StartPullStream; empty: refused
    std::string strRtmpUrl;            // answer of SKYRELAY_GetRtmpUrl; empty: refused
    int32_t dwPushStatusResult = 1;    // answer of SKYRELAY_GetPushStreamStatus
    uint32_t udwPushStatus = 1;
    int32_t dwStopPullResult = 1;      // answer of SKYRELAY_StopPullStream
    // Recordings: the time blocks a search lists and the playlist record
    // (kCloudVideoInfoSize bytes) written whole on success.
    std::vector<std::pair<double, double>> vecVideoTimes;
    std::string strVideoInfo;
    // Sharing (refused, as every request, with bRefuseRequests).
    std::vector<CloudShareRecord> vecShareRecords;
    std::vector<CloudScriptSharedDev> vecSharedDevs;
    std::vector<CloudScriptDevShareLog> vecDevShareLogs;
    uint32_t udwShareValue = 0;        // written back into every entry of a started share
    std::string strShareRenamedEntry;  // an entry of this text comes back with a text of the cloud's own
    CloudChannelShareResult stChannelShareResult{};
    // Organisations, device channels by serial number, population.
    std::vector<CloudOrgRecord> vecOrgs;
    uint32_t udwNextOrgID = 100;       // given to the next organisation added
    std::vector<std::pair<std::string, std::vector<CloudDevChlRecord>>> vecDevChannels;
    uint32_t audwPopulation[2] = {};
    // Reporting: the limits record (kCloudLimitSize bytes) of a mobile report.
    std::string strLimitInfo;
};

struct CloudScriptDomain {
    std::string strServer;             // as the caller passes it, "/v3/s" included
    std::string strDevName;
    std::string strPassword;           // empty: any password
    std::string strAddr;
    uint32_t udwPort = 0;
};

struct CloudScript {
    std::vector<CloudScriptAccount> vecAccounts;
    uint32_t udwLoginError = kSkyrelayErrUnreachable;  // cloud code of a refused account login
    std::vector<std::pair<std::string, uint32_t>> vecNatTypes;  // domain -> NAT type; other domains fail
    std::vector<CloudScriptDomain> vecDomains;
    std::string strOwnPublicIP;        // empty: the STUN query fails
    uint32_t udwOwnPublicPort = 0;
    uint32_t udwRtmpInterval = 0;      // written back by the RTMP keep-alive when non-zero
    int32_t dwLogSettingResult = 1;    // answer of the log settings
    int32_t dwPayloadResult = 1;       // answer of the payload setting
};

// One live-ID or recording request, as the layer received it.
struct CloudLiveRequest {
    SkyrelayHandle hCloud = 0;
    uint32_t udwChannel = 0;
    uint32_t udwStreamType = 0;
    uint32_t udwStreamFlag = 0;
    uint32_t udwStreamMode = 0;
    std::string strDevID;
};
struct CloudRecordingRequest {
    SkyrelayHandle hCloud = 0;
    bool bPlaylist = false;            // SKYRELAY_GetVideoM3u8Info
    uint32_t udwFirstWord = 0;         // of the condition record
    std::string strDevID;
    std::string strCond;               // the whole condition record
    std::string strVideoInfo;          // the playlist record as received
};

// A share started, with its entries as received.
struct CloudShareStart {
    CloudShareCfg stCfg{};             // pstEntries no longer points anywhere
    std::vector<CloudShareCfgEntry> vecEntries;
};

// One call that names a device (or record) by text, with its numbers.
struct CloudNamedCall {
    std::string strCall;               // "StopDevShare", "DeleteOrg", ...
    std::string strText;
    uint32_t udwValue1 = 0;
    uint32_t udwValue2 = 0;
    std::string strText2;
};

// What the layer was asked, for assertions.
struct CloudJournal {
    std::vector<CloudLoginRecord> vecLogins;  // every account login, as received
    std::vector<std::string> vecPageConds;    // the page conditions of V30 lists, whole
    uint32_t udwOpenLists = 0;
    std::vector<std::pair<std::string, std::string>> vecRenames;       // (device user name, new name)
    std::vector<std::pair<std::string, std::string>> vecShareRenames;  // (device user name, new name)
    std::vector<std::string> vecDeletes;      // device user names, batch deletions included
    std::vector<CloudLiveRequest> vecLiveRequests;
    std::vector<std::pair<std::string, std::string>> vecLiveKeepAlives;  // (pull ID, live ID)
    std::vector<CloudRecordingRequest> vecRecordingRequests;
    uint32_t udwHeldConnects = 0;      // connections waiting now for their road to open
    uint32_t udwConnects = 0;          // successful connections
    uint32_t udwDisconnects = 0;       // connections closed (unknown handles not counted)
    uint32_t udwOpenConnections = 0;
    std::vector<SkyrelayHandle> vecLogouts;  // handles given to SKYRELAY_Logout
    std::vector<SkyrelayHandle> vecSessionLogouts;
    std::vector<std::pair<std::string, std::string>> vecPullsStarted;  // (live ID, client ID)
    std::vector<std::pair<std::string, std::string>> vecPullsStopped;  // (live ID, pull ID)
    std::vector<std::string> vecReleasedLiveIDs;
    std::vector<CloudShareStart> vecShareStarts;
    // Stops, batch stops (one per item), channel shares, record-list queries,
    // organisation changes, bindings, channel lists, reports, in order.
    std::vector<CloudNamedCall> vecCalls;
    std::string strClientID;
    std::string strLogPath;
    uint32_t udwPayload = 0;
};

// Installs a copy of the script as the cloud layer's service (null: no
// service, the layer's own unreachable cloud) and clears the journal.
void SKYRELAY_InstallScriptForTesting(const CloudScript *pScript);
CloudJournal SKYRELAY_JournalForTesting();
// Lets every held connection of the installed script go on, and those that
// come later pass at once. A new script (or none) lets the waiting ones go
// too, and holds again as it says.
void SKYRELAY_OpenHeldConnectsForTesting();

}  // namespace ns_Velkit
