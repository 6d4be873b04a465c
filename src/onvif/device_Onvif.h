// CDeviceOnvif: the device management service of one ONVIF session. Its
// requests go to the device service address. Besides its own operations it
// keeps, for the whole login, the address of every other service as the
// device announced it, the local address the device was reached from, and
// the device's last reported UTC time as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "common/bp/transfer_cancel.h"
#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

// What GetDeviceInformation tells; a text the reply lacks keeps its value.
struct OnvifDeviceIdentity {
    std::string strManufacturer;
    std::string strModel;
    std::string strFirmwareVersion;
    std::string strSerialNumber;
    std::string strHardwareId;
};

// The device clock as GetSystemDateAndTime tells it.
struct OnvifDeviceTime {
    uint32_t udwUTCYear = 0;
    uint32_t udwUTCMonth = 0;  // 1-12
    uint32_t udwUTCDay = 0;
    uint32_t udwUTCHour = 0;
    uint32_t udwUTCMinute = 0;
    uint32_t udwUTCSecond = 0;
    uint32_t udwLocalYear = 0;
    uint32_t udwLocalMonth = 0;
    uint32_t udwLocalDay = 0;
    uint32_t udwLocalHour = 0;
    uint32_t udwLocalMinute = 0;
    uint32_t udwLocalSecond = 0;
    uint32_t udwDateTimeType = 0;  // 0 Manual, 1 NTP
    uint32_t udwDaylightSavings = 0;
    std::string strTimeZone;  // POSIX TZ, such as "CST-8"
};

// One entry of the device's network protocols.
struct OnvifNetworkProtocol {
    uint32_t udwProtocol = 0;  // 0 HTTP, 1 HTTPS, 2 RTSP
    uint32_t udwEnabled = 0;
    uint32_t udwPort = 0;      // the first port the device gave; 0 when none
};

// The first network interface as GetNetworkInterfaces and
// GetNetworkDefaultGateway tell it (IPv4 only).
struct OnvifNetworkInfo {
    uint32_t udwMTU = 0;
    std::string strToken;
    std::string strIPAddress;
    std::string strGateway;
    std::string strMAC;
    uint32_t udwDHCP = 0;  // 0 static, 1 DHCP
    uint32_t udwPrefixLength = 0;
};

// One NTP server: type 0 IPv4 address, 1 IPv6 address, 2 DNS name.
struct OnvifNTPServer {
    uint32_t udwType = 0;
    std::string strAddress;
};

struct OnvifNTPInfo {
    uint32_t udwFromDHCP = 0;
    std::vector<OnvifNTPServer> vecManual;
    std::vector<OnvifNTPServer> vecDHCP;
};

// A relay to switch: its token and the logical state (0 active, 1 inactive).
struct OnvifRelayTrigger {
    char szToken[64] = {};
    uint32_t udwLogicalState = 0;
};

// Where and when the device takes a firmware file; times in milliseconds.
struct OnvifFirmwareUpgrade {
    std::string strUploadUri;
    uint32_t udwUploadDelay = 0;
    uint32_t udwExpectedDownTime = 0;
};

// The standard scope of the device name.
constexpr const char *kOnvifNameScopePrefix = "onvif://www.onvif.org/name/";

class CDeviceOnvif : public COnvifBase {
public:
    // ---- addresses, identity and clock
    // GetCapabilities (All): the service addresses as announced, and the
    // plus address derived from the media one.
    uint32_t getCapabilities();
    // The addresses a recognised device type has, built from the login
    // address and HTTP port without asking the device. 0.
    uint32_t buildDefaultServiceUrls();
    // GetServices: the media2 address (empty when none is offered).
    uint32_t getMedia2Service(std::string &strMedia2Url);
    // GetScopes: the scope items in reply order; also records the local
    // address of the connection. More than 1,024 items or 1 MiB of them:
    // 202, and none of them is added.
    uint32_t getScopes(std::vector<std::string> &vecScopes);
    // GetDeviceInformation; with the EnableMOI switch on, unsigned and
    // answered with an HTTP Digest on a 401.
    uint32_t getDeviceInfo(OnvifDeviceIdentity &stIdentity);
    // GetSystemDateAndTime, unsigned and never retried.
    uint32_t getSystemTime(OnvifDeviceTime &stTime);

    // ---- network
    // GetNetworkProtocols: the entries in reply order (none is no failure).
    uint32_t getNetworkProtocols(std::vector<OnvifNetworkProtocol> &vecProtocols);
    uint32_t setNetworkProtocols(const std::vector<OnvifNetworkProtocol> &vecProtocols);
    // The first interface with its default gateway (two requests).
    uint32_t getNetworkInterfaces(OnvifNetworkInfo &stInfo);
    // The first interface only; a reply without one leaves the record.
    uint32_t getNetworkWithoutGateWay(OnvifNetworkInfo &stInfo);
    // The first IPv4 gateway; none leaves the text as it was.
    uint32_t getNetworkDefaultGateway(std::string &strGateway);
    // Reads the current interface, then sends it with what the record
    // changes: the DHCP flag, and with static addressing also the address,
    // gateway, MTU and prefix length.
    uint32_t setNetworkInterfaces(const OnvifNetworkInfo &stInfo);

    // ---- time
    // SetSystemDateAndTime: type, daylight saving, zone and UTC fields.
    uint32_t setSystemTime(const OnvifDeviceTime &stTime);
    uint32_t getNTP(OnvifNTPInfo &stInfo);
    // Sends the flag and the manual servers (the DHCP list is the device's).
    uint32_t setNTP(const OnvifNTPInfo &stInfo);

    // ---- maintenance
    uint32_t reboot(std::string &strMessage);
    // Mode 0 soft, any other hard.
    uint32_t setSystemFactoryDefault(uint32_t udwMode);
    // The name scope replaced; the device's other configurable scopes kept.
    uint32_t modifyDeviceName(const char *pszDeviceName);

    // ---- relays, configuration files, firmware, recordings
    // Appends one record per relay output in reply order.
    uint32_t getOutPutCfgs(std::vector<AlarmOutputInfo> &vecOutputs);
    uint32_t setOutPutCfgs(const AlarmOutputInfo &stOutput);
    uint32_t triggerRelayOutput(const OnvifRelayTrigger &stTrigger);
    // GetSystemBackup: the attachments of the reply stored at the path, the
    // first under its name, each further one beside it with its number
    // (".2", ".3" ...). They take their names only once the whole reply has
    // been read: a failed backup leaves the files there as they were. At most
    // kMaxBackupFiles files of CHttp::kDeviceFileLimit together; more fails
    // with 202.
    uint32_t getConfigFile(const char *pszFilePath);
    // RestoreSystem with the file as the one attachment: only a regular file
    // (102 for anything else, nothing sent), read to its end (a file cut
    // meanwhile fails as a cut message, 114).
    uint32_t setConfigFile(const char *pszFilePath);
    // A backup or restore ends within the file-transfer time-out from its
    // start; endFileTransfers (the session's logout) ends one in flight and
    // refuses those after it, which then answer 101200. The firmware upload
    // of the session runs under the same cancel.
    void endFileTransfers() { m_fileTransfers.cancel(); }
    CTransferCancel &fileTransfers() { return m_fileTransfers; }
    static constexpr uint32_t kMaxBackupFiles = 16;
    uint32_t startFirmwareUpgrade(OnvifFirmwareUpgrade &stUpgrade);
    // GetRecordingSummary of the search service, sent to the device service.
    uint32_t getRecordingSummary(uint32_t &udwNumber);

    // ---- what the login reads back
    const std::string &mediaUrl() const { return m_strMediaUrl; }
    const std::string &media2Url() const { return m_strMedia2Url; }
    const std::string &eventsUrl() const { return m_strEventsUrl; }
    const std::string &imagingUrl() const { return m_strImagingUrl; }
    const std::string &ptzUrl() const { return m_strPTZUrl; }
    const std::string &searchUrl() const { return m_strSearchUrl; }
    const std::string &replayUrl() const { return m_strReplayUrl; }
    const std::string &plusUrl() const { return m_strPlusUrl; }
    const std::string &displayUrl() const { return m_strDisplayUrl; }
    const std::string &receiverUrl() const { return m_strReceiverUrl; }
    const std::string &analyticsUrl() const { return m_strAnalyticsUrl; }
    const std::string &deviceIOUrl() const { return m_strDeviceIOUrl; }
    const std::string &localAddr() const { return m_strLocalAddr; }
    const std::string &deviceTimeText() const { return m_strDeviceTimeText; }

private:
    uint32_t getDeviceInfoWithDigest(OnvifDeviceIdentity &stIdentity);

    std::string m_strMediaUrl;
    std::string m_strMedia2Url;
    std::string m_strEventsUrl;
    std::string m_strImagingUrl;
    std::string m_strPTZUrl;
    std::string m_strSearchUrl;
    std::string m_strReplayUrl;
    std::string m_strPlusUrl;
    std::string m_strDisplayUrl;
    std::string m_strReceiverUrl;
    std::string m_strAnalyticsUrl;
    std::string m_strDeviceIOUrl;
    std::string m_strLocalAddr;
    std::string m_strDeviceTimeText;
    CTransferCancel m_fileTransfers;
};

// The HTTP Digest answer of GetDeviceInformation to a 401 challenge: the
// "Authorization" header value, empty when the challenge lacks a realm or a
// nonce, or when a value cannot be written into it (digestAuthorization).
// An empty qop gives the form without qop, nc and cnonce.
std::string onvifDigestAuthorization(const std::string &strUser, const std::string &strPassword,
                                     const std::string &strRealm, const std::string &strQop,
                                     const std::string &strNonce, const std::string &strUri,
                                     const std::string &strCnonce);

}  // namespace ns_Velkit
