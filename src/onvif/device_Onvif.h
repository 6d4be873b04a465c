// CDeviceOnvif: the device management service of one ONVIF session. Its
// requests go to the device service address. Besides its own operations it
// keeps, for the whole login, the address of every other service as the
// device announced it, the local address the device was reached from, and
// the device's last reported UTC time as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // address of the connection.
    uint32_t getScopes(std::vector<std::string> &vecScopes);
    // GetDeviceInformation; with the EnableMOI switch on, unsigned and
    // answered with an HTTP Digest on a 401.
    uint32_t getDeviceInfo(OnvifDeviceIdentity &stIdentity);
    // GetSystemDateAndTime, unsigned and never retried.
    uint32_t getSystemTime(OnvifDeviceTime &stTime);

    // ---- network
    // GetNetworkProtocols: the entries in reply order (none is no failure).
    uint32_t getNetworkProtocols(std::vector<OnvifNetworkProtocol> &vecProtocols);

    // ---- maintenance (not built yet: 203)
    uint32_t reboot(std::string &strMessage);
    uint32_t setSystemFactoryDefault(uint32_t udwMode);
    uint32_t modifyDeviceName(const char *pszDeviceName);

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
};

// The HTTP Digest answer of GetDeviceInformation to a 401 challenge: the
// "Authorization" header value, empty when the challenge lacks a realm or a
// nonce. An empty qop gives the form without qop, nc and cnonce.
std::string onvifDigestAuthorization(const std::string &strUser, const std::string &strPassword,
                                     const std::string &strRealm, const std::string &strQop,
                                     const std::string &strNonce, const std::string &strUri,
                                     const std::string &strCnonce);

}  // namespace ns_Velkit
