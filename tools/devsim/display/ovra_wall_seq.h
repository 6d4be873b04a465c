// What a devsim::OvraDevice keeps as a wall controller for the standing
// assignments of a wall's current scene: live bindings of panes, sequence
// bindings of windows, and the streams the wall decodes (one per live
// binding); and the controller's sequence resources, the resources the
// scene binds to its windows, the sequences windows run with their status,
// pane bind services and the older sequence configuration of a scene
// (ovra_wall_seqres.cpp). Every change advances the walls' last-change
// counter.
//
// A source that carries a PIN must name the device's current key and decrypt
// with it: a stale key is refused with 60068. The device keeps the plain
// credentials; reads hand them back through the scrambler a test sets (none
// set: without "LoginName" and "PIN").
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "devsim.h"
#include "system/ovra_accounts.h"
#include "ovra_walls.h"

namespace devsim {

// Credentials of a source as the device received them.
struct OvraSourceCredential {
    std::string loginName;
    std::string pin;  // decrypted
};

class OvraWallSeq {
public:
    using Crypto = OvraAccounts::Crypto;
    using Scrambler = std::function<std::string(const std::string &plain)>;
    static constexpr int kBadBody = 1;
    static constexpr int kBadCipher = 2;
    static constexpr int kKeyChanged = 60068;
    static constexpr int kNoSuchBinding = 60241;
    static constexpr int kNoSuchResource = 60242;

    OvraWallSeq(Crypto crypto, OvraWalls &walls);

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    void setScrambler(Scrambler scrambler) { m_scrambler = std::move(scrambler); }
    // Every source credential received, in order.
    std::vector<OvraSourceCredential> credentials() const { return m_credentials; }

private:
    Reply liveBind(const Request &request, uint32_t wall, uint32_t window, uint32_t pane);
    Reply liveBindList(uint32_t wall) const;
    Reply seqBind(const Request &request, uint32_t wall, uint32_t window);
    Reply seqBindList(uint32_t wall) const;
    Reply streams(uint32_t wall) const;
    Reply changed(const std::string &extraJson = "");
    // The source's PIN checked against keyObject and decrypted in place;
    // the key object dropped. 0 or the refusal's status.
    int takeCredentials(cJSON *source, const cJSON *keyObject);
    // A kept source as a reply carries it.
    std::string readBack(const std::string &sourceJson) const;

    // ---- sequences (ovra_wall_seqres.cpp)
    static bool isSequencePath(const std::string &path);
    Reply sequence(const Request &request);
    Reply resources(const Request &request, const std::vector<std::string> &rest);
    Reply sceneSequence(const Request &request, uint32_t wall, const std::vector<std::string> &rest);
    Reply windowSequence(const Request &request, uint32_t wall, const std::vector<std::string> &rest);
    // The inputs' credentials taken from a resource body: 0 or the refusal.
    int takeInputs(cJSON *body);

    Crypto m_crypto;
    OvraWalls &m_walls;
    Scrambler m_scrambler;
    std::vector<OvraSourceCredential> m_credentials;
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, std::string> m_live;  // (wall, window, pane) -> source
    std::map<std::pair<uint32_t, uint32_t>, std::vector<std::string>> m_seq;   // (wall, window) -> sources
    struct WindowSequence {
        uint32_t status = 0;
        uint32_t interval = 0;
    };
    std::map<uint32_t, std::string> m_resources;  // ID -> resource without credentials
    uint32_t m_nextResourceID = 1;
    std::map<std::pair<uint32_t, uint32_t>, std::string> m_sceneSeq;  // (wall, ID) -> binding
    uint32_t m_nextSceneSeqID = 1;
    std::map<std::pair<uint32_t, uint32_t>, WindowSequence> m_windowSeq;  // (wall, window)
};

}  // namespace devsim
