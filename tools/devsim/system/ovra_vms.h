// What a devsim::OvraDevice keeps when it plays a recorder or a
// video-management platform: the video channels it takes from other devices
// (their passwords arrive encrypted with the device's key; a body naming
// another key is refused with 60068), its organisation tree with the
// channels filed under each organisation, and its audio files (uploaded as
// forms, listed, deleted). Internal to devsim: OvraDevice serialises every
// call.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "ovra_accounts.h"

namespace devsim {

// A video channel as the device keeps it: the body's keys as sent (without
// "PIN" and "RSAPublicKey") and the decrypted password.
struct OvraVideoChannel {
    uint32_t id = 0;
    std::string fieldsJson;
    std::string password;
};

struct OvraOrganisation {
    int32_t id = 0;
    int32_t parent = 0;
    int32_t type = 0;
    std::string name;
    std::string desc;
    std::vector<uint32_t> channels;
};

struct OvraAudioFile {
    uint32_t id = 0;
    std::string fileName;
    std::string bytes;
};

class OvraVms {
public:
    // The device's key pair, as the accounts use it.
    using Crypto = OvraAccounts::Crypto;

    static constexpr int kBadBody = 1;
    static constexpr int kKeyChanged = 60068;
    static constexpr int kBadCipher = 60013;
    static constexpr int kNoSuchChannel = 60041;
    static constexpr int kNoSuchOrg = 60042;
    static constexpr int kNoSuchFile = 60043;
    static constexpr int kBadForm = 60032;

    explicit OvraVms(Crypto crypto) : m_crypto(std::move(crypto)) {}

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    std::vector<OvraVideoChannel> channels() const;
    std::vector<OvraOrganisation> organisations() const;
    std::vector<OvraAudioFile> audioFiles() const;

private:
    Reply addChannels(const cJSON *body);
    Reply modifyChannel(uint32_t id, const cJSON *body);
    Reply readChannel(uint32_t id) const;
    Reply deleteChannels(const cJSON *body);
    // The decrypted "PIN" of a body: 0, or the refusal status.
    int password(const cJSON *body, std::string *plain) const;

    Reply orgRequest(const Request &request, const cJSON *body);
    Reply orgList(const Request &request) const;
    Reply orgPage(const Request &request) const;
    Reply orgChannelInfos(const Request &request) const;
    Reply deleteOrgs(const cJSON *body);
    OvraOrganisation *findOrg(int32_t id);
    bool below(int32_t id, int32_t root) const;

    Reply audioRequest(const Request &request);

    Crypto m_crypto;
    std::map<uint32_t, OvraVideoChannel> m_channels;
    uint32_t m_nextChannel = 1;
    std::map<int32_t, OvraOrganisation> m_orgs;
    int32_t m_nextOrg = 10;
    std::map<uint32_t, OvraAudioFile> m_audio;
    uint32_t m_nextAudio = 1;
};

}  // namespace devsim
