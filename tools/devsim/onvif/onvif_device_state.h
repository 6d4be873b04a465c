// devsim::OnvifDeviceState: what the simulated ONVIF camera's device
// service keeps and changes: the network interface and gateway, NTP
// servers, the clock settings last set, relay outputs, the configuration
// files it backs up and restores (as MTOM attachments), the firmware
// upgrade it offers and the files uploaded to it, the recording summary,
// reboots and factory resets. Set-then-get round trips go through it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace devsim {

struct SoapRequest;

struct OnvifNtpHost {
    std::string type;     // IPv4, IPv6 or DNS
    std::string address;  // empty: the entry carries no address element
};

struct OnvifRelay {
    std::string token;
    bool properties = true;      // false: no Properties element
    std::string idleState = "open";
    std::string delay = "PT5S";  // empty: no DelayTime
    std::string mode = "Bistable";
};

// One attachment of an MTOM message: its content ID and bytes.
using MtomPart = std::pair<std::string, std::string>;

struct OnvifInterface {
    std::string token = "eth0";
    std::string mac = "00:11:22:33:44:55";
    int mtu = 1500;
    bool dhcp = false;
    std::string manual = "192.168.1.64";  // empty: no Manual entry
    int manualPrefix = 24;
    std::string fromDhcp;                  // empty: no FromDHCP
    int dhcpPrefix = 16;
};

class OnvifDeviceState {
public:
    OnvifDeviceState();

    // The answer body for a device operation this state serves (found set),
    // with the attachments the reply carries.
    std::string answer(const SoapRequest &soap, const std::string &uploadUrl, bool *found,
                       std::vector<MtomPart> *attachments);

    // ---- data, for tests to set and read back
    void setInterfaces(const std::vector<OnvifInterface> &interfaces);
    std::vector<OnvifInterface> interfaces() const;
    void setGateway(const std::string &gateway);  // empty: no IPv4Address
    std::string gateway() const;
    // The last tt:IPv4NetworkGateway a SetNetworkInterfaces carried.
    std::string sentGateway() const;

    void setNtp(bool fromDhcp, const std::vector<OnvifNtpHost> &manual, const std::vector<OnvifNtpHost> &dhcp);
    std::vector<OnvifNtpHost> ntpManual() const;
    bool ntpFromDhcp() const;

    void setRelays(const std::vector<OnvifRelay> &relays);
    std::vector<OnvifRelay> relays() const;
    // token and logical state of every SetRelayOutputState, in order.
    std::vector<std::pair<std::string, std::string>> relayStates() const;

    // The backup a GetSystemBackup sends: one attachment per file.
    void setBackupFiles(const std::vector<MtomPart> &files);
    // What RestoreSystem delivered last: {BackupFiles Name, attachment bytes}.
    std::vector<MtomPart> restoredFiles() const;
    uint32_t restoreCount() const;

    // StartFirmwareUpgrade: the delays as xsd:duration texts; an empty
    // upload address means this server's own upload path.
    void setFirmwareUpgrade(const std::string &uploadDelay, const std::string &downTime,
                            const std::string &uploadUri = "");
    // Bodies and Authorization headers of the uploads received.
    void addUpload(const std::string &body, const std::string &authorization);
    std::vector<std::string> uploads() const;


    // ---- analytics: the modules and rules of every configuration, as the
    // XML of their AnalyticsModule / Rule elements (the same for every
    // configuration token until one is modified).
    void setAnalytics(const std::string &modulesXml, const std::string &rulesXml);
    std::string modulesXml(const std::string &configToken) const;
    std::string rulesXml(const std::string &configToken) const;

    // ---- privacy masks of the plus service, per video source configuration
    void setPrivacyMaskMaximum(int maximum);  // 0: the options carry none
    // Masks as {token, MaskArea XML}; new tokens are "Mask_<n>".
    std::vector<std::pair<std::string, std::string>> privacyMasks(const std::string &configToken) const;
    void setPrivacyMasks(const std::string &configToken,
                         const std::vector<std::pair<std::string, std::string>> &masks);

    void setRecordingCount(int count);  // negative: no Summary
    uint32_t reboots() const;
    std::vector<std::string> factoryDefaults() const;

private:
    mutable std::mutex m_mutex;
    std::vector<OnvifInterface> m_interfaces;
    std::string m_gateway = "192.168.1.1";
    std::string m_sentGateway;
    bool m_ntpFromDhcp = false;
    std::vector<OnvifNtpHost> m_ntpManual;
    std::vector<OnvifNtpHost> m_ntpDhcp;
    std::vector<OnvifRelay> m_relays;
    std::vector<std::pair<std::string, std::string>> m_relayStates;
    std::vector<MtomPart> m_backupFiles;
    std::vector<MtomPart> m_restored;
    uint32_t m_restoreCount = 0;
    std::string m_uploadDelay = "PT1S";
    std::string m_downTime = "PT2M";
    std::string m_uploadUri;
    std::vector<std::string> m_uploads;
    std::string m_defaultModules;
    std::string m_defaultRules;
    std::map<std::string, std::string> m_modules;
    std::map<std::string, std::string> m_rules;
    int m_maskMaximum = 4;
    uint32_t m_nextMask = 1;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_masks;
    int m_recordings = 3;
    uint32_t m_reboots = 0;
    std::vector<std::string> m_factoryDefaults;
};

}  // namespace devsim
