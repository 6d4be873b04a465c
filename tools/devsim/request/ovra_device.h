// devsim::OvraDevice: the built-in Ovra device on a devsim::Server.
//
// It answers the session requests the way a device does: the login exchange
// (a PUT without credentials is challenged, the repeated PUT with a correct
// Digest answer and the address body opens a session, a wrong one is refused
// with a status code and the lock counters), keep-alive, logout, password
// change, user accounts and roles, its RSA public key in both request
// versions (from a key pair of its own, so it can decrypt what a client
// encrypts with it) and its device
// information, the client address it sees, and alarm subscriptions (normal
// ones that name where to post, with a duration, and permanent ones of the
// long connection, and smart-event subscriptions of a channel), renewed and
// cancelled by ID. Every request other than
// the first login PUT must carry a
// correct Digest answer to the device's current nonce; requests without one
// are challenged. The Digest check is devsim's own code.
//
//   devsim::Server s;
//   s.start();
//   devsim::OvraDevice dev(s);          // installs the routes; s keeps Auth::None
//   dev.setCredentials("admin", "pw");
//
// A route the test sets on the server afterwards replaces the built-in one
// of the same method and path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "system/ovra_firmware.h"
#include "ipm/ovra_ipm.h"
#include "acs/ovra_pacs.h"
#include "smart/ovra_parking.h"
#include "smart/ovra_passrecords.h"
#include "smart/ovra_searches.h"
#include "system/ovra_vms.h"
#include "display/ovra_wall_play.h"
#include "display/ovra_wall_seq.h"
#include "display/ovra_wall_vled.h"
#include "display/ovra_wall_ports.h"
#include "display/ovra_wall_audio.h"

namespace devsim {

// An alarm subscription the device holds.
struct OvraSubscription {
    uint32_t id = 0;
    bool permanent = false;  // POSTed to ".../Subscription/Permanent"
    bool smart = false;      // a channel's smart events (".../Channels/<n>/Smart/Subscription")
    uint32_t channel = 0;    // of a smart subscription
    std::string body;        // the subscribing request's body as sent
    uint32_t renewals = 0;
    uint32_t connection = 0;  // the long connection it was made on (Server::push), 0 none
};

class OvraDevice {
public:
    // Status of a renewal or cancelling of an ID the device does not hold,
    // and of a subscription body without its numbers.
    static constexpr int kNoSuchSubscription = 60004;
    static constexpr int kBadBody = 1;

    explicit OvraDevice(Server &server);
    ~OvraDevice();
    OvraDevice(const OvraDevice &) = delete;
    OvraDevice &operator=(const OvraDevice &) = delete;

    void setCredentials(const std::string &user, const std::string &password);
    std::string password() const;  // as changed by the password requests

    // Accounts beyond that one are made, changed and removed by the user
    // requests of both generations (see ovra_accounts.h); each can log in
    // with its password unless it is locked.
    std::vector<std::string> users() const;
    std::string passwordOf(const std::string &user) const;  // empty for an unknown user
    // A directory user the domain authorisation accepts (and Digest too).
    void setDomainUser(const std::string &user, const std::string &password);
    // A new key pair: bodies encrypted for the old one are refused with
    // 60068 until the key is fetched again.
    void rotateKey();
    // Digest with SHA-256 instead of MD5; with or without qop="auth".
    void setDigest(bool sha256, bool qop);
    // Challenge parameters sent without quotation marks (realm=devsim, ...).
    void setUnquotedChallenge(bool unquoted);
    // The challenge's header name, scheme and parameter names written in
    // capitals (WWW-AUTHENTICATE: DIGEST REALM="ovra-devsim", ...), which
    // HTTP allows: they match in any case.
    void setCapitalChallenge(bool capitals);
    void setRealm(const std::string &realm);
    std::string realm() const;
    std::string nonce() const;

    // A refused login answers this status (11201, 11211 or 3) with
    // RemainLockTimes (one less after every refusal, not below 0) and
    // RemainUnlockTime.
    void setRefusal(int statusCode, int remainLockTimes, int remainUnlockTime);

    // Keep-alive: the envelope status (0 succeeds) and the DeviceStatusCode
    // text of a successful answer.
    void setKeepAlive(int statusCode, const std::string &deviceStatusCode);
    // When each keep-alive was answered: seconds on CLOCK_MONOTONIC, which
    // every process of the machine shares.
    std::vector<double> keepAliveTimes() const;
    // The V1.1 key request answers 404 when switched off.
    void setRsaV11(bool available);
    // The Data object of the device-information answer (a JSON text).
    void setDeviceInfo(const std::string &dataJson);
    // Another request the device answers with this Data object (a JSON
    // text), behind the same Digest check as the built-in ones.
    void answer(const std::string &method, const std::string &path, const std::string &dataJson);

    // Settings the device keeps, behind the same Digest check as the
    // built-in routes (see SettingsStore).
    SettingsStore store(const std::string &pathPattern, const std::string &initialDataJson = "{}");

    // Firmware upgrades run for real from now on (see ovra_firmware.h): the
    // upgrade commands, the firmware uploads and the progress reads, behind
    // the same Digest check. An image whose MD5 is not expectedMd5 (when one
    // is given) is refused; each progress read after an accepted image adds
    // percentStep up to 100.
    void acceptFirmware(const std::string &expectedMd5 = "", uint32_t percentStep = 25);
    std::vector<OvraFirmwareUpload> firmwareUploads() const;

    // What the device keeps as a recorder or platform (see ovra_vms.h): the
    // video channels added to it, its organisations and its audio files.
    std::vector<OvraVideoChannel> videoChannels() const;
    std::vector<OvraOrganisation> organisations() const;
    std::vector<OvraAudioFile> audioFiles() const;
    // Person libraries and their persons are kept from now on (see
    // ovra_peoplelib.h), behind the same Digest check.
    void keepPeopleLibraries();
    // A kept person as the device holds it (a JSON text), empty when none.
    std::string keptPerson(uint32_t personId) const;
    // Monitoring tasks and face members are kept from now on (see
    // ovra_monitors.h), behind the same Digest check.
    void keepMonitors();
    // A kept task or face member (a JSON text), empty when none.
    std::string keptMonitorTask(uint32_t id) const;
    std::string keptFaceMember(uint32_t id) const;
    // Vehicle libraries, their vehicles and their synchronisation are kept
    // from now on (see ovra_vehicles.h), behind the same Digest check.
    void keepVehicleLibraries();
    // A kept vehicle as the device holds it (a JSON text), empty when none.
    std::string keptVehicle(uint32_t id) const;
    // People counting is kept from now on (see ovra_counting.h), behind the
    // same Digest check: channel counts, statistics searches and
    // crowd-density groups.
    void keepCounting();
    void setChannelCounts(uint32_t channel, const std::vector<uint32_t> &enter, const std::vector<uint32_t> &exit);
    // A kept crowd-density group (a JSON text), empty when none.
    std::string keptCrowdGroup(uint32_t id) const;
    // The device plays a video-wall controller from now on (see
    // ovra_walls.h), behind the same Digest check; without the display
    // service it answers only the older "Manage" wall requests.
    void keepVideoWalls(bool displayService = true);
    // The device plays a parking controller from now on (see
    // ovra_parking.h), behind the same Digest check; use() runs under the
    // device's lock, to seed it or look at what it kept.
    void keepParking();
    void withParking(const std::function<void(OvraParking &)> &use);
    // A kept wall (a JSON text) of the display or the older resources, empty
    // when none; the last-change counter.
    std::string keptWall(uint32_t id) const;
    std::string keptManageWall(uint32_t id) const;
    // What a kept wall keeps of its own (see ovra_wall_maps.h): a base map's
    // picture and thumbnail bytes (false when none), the bound template IDs,
    // a sequence plan as the JSON last sent (empty when none).
    bool keptBaseMap(uint32_t wall, uint32_t id, std::string *picture, std::string *thumbnail) const;
    std::vector<uint32_t> boundTimeTemplates(uint32_t wall) const;
    std::string keptSequencePlan(uint32_t wall, uint32_t id) const;
    uint32_t wallLastChange() const;
    // The tasks the controller started on panes, and its passive decoder
    // (see ovra_wall_play.h); kept from keepVideoWalls() on. The decoder
    // reads wait on the decoder's own lock, never on the device's.
    std::vector<OvraPaneTask> paneTasks() const;
    // Bindings, resources and plans (see ovra_wall_seq.h): the scrambler
    // their reads hand the kept credentials back through, and every source
    // credential received.
    void setSourceScrambler(std::function<std::string(const std::string &)> scrambler);
    std::vector<OvraSourceCredential> sourceCredentials() const;
    // Serial ports, order numbers, monitors, alarm tasks and monitor links
    // (see ovra_wall_ports.h), read under the device's lock; empty before
    // keepVideoWalls().
    std::string readWallPorts(const std::function<std::string(const OvraWallPorts &)> &read) const;
    // Pane audio outputs, a wall's audio ports and related channels (see
    // ovra_wall_audio.h); kept from keepVideoWalls() on.
    void setWallAudioPorts(uint32_t wall, std::vector<OvraAudioPort> ports);
    std::map<std::pair<uint32_t, uint32_t>, OvraAudioOutput> wallAudioOutputs(uint32_t wall) const;
    std::vector<uint32_t> relatedChannels(uint32_t channel) const;
    void setPaneTaskNo(uint32_t taskNo);
    void setDecoderListens(bool listens);
    uint16_t decoderPort(bool udp);
    std::string decoderStream(uint32_t taskNo, size_t atLeast) const;
    std::vector<std::string> decoderDatagrams(uint32_t taskNo, size_t atLeast) const;
    bool decoderPeerClosed(uint32_t taskNo) const;
    uint32_t decoderConnections(uint32_t taskNo) const;
    // The device drives an LED screen from now on (see ovra_led.h), behind
    // the same Digest check: the LED-wall layout, the LED and card settings
    // and the calibration, screen-parameter and upgrade files.
    void keepLEDScreen();
    // A kept file by its request target (path and query), empty when none;
    // a file put there for a download.
    std::string keptLEDFile(const std::string &target) const;
    void putLEDFile(const std::string &target, const std::string &bytes);
    // The kept LED-wall layout (a JSON text), empty when none.
    std::string keptLEDLayout() const;
    // The device plays an access-control controller from now on (see
    // ovra_pacs.h), behind the same Digest check and the refusals of
    // refuse(); inspect() runs under the device's lock.
    void keepAccessControl();
    void inspectAccessControl(const std::function<void(OvraPacs &)> &inspect) const;
    // The device plays an information-publishing server from now on (see
    // ovra_ipm.h), behind the same Digest check and the refusals of
    // refuse(); inspect() runs under the device's lock.
    void keepInformationPublishing();
    void inspectInformationPublishing(const std::function<void(OvraIpm &)> &inspect) const;
    // A pass record the device keeps from now on (see ovra_passrecords.h),
    // behind the same Digest check; the first one installs the routes.
    void addPassRecord(PassKind kind, const std::string &recordJson, const std::string &picture = "");
    // The device runs picture searches and search-by-image tasks from now on
    // (see ovra_searches.h), behind the same Digest check; a result item it
    // lists on its pages, and the target body a task last received.
    void keepSearches();
    void addSearchResult(SearchKind kind, const std::string &itemJson);
    void addImageSearchResult(const std::string &listKey, const std::string &itemJson);
    std::string searchTargets(uint32_t taskId) const;

    // The address the NAT-address request reports (default "127.0.0.1").
    void setNatOutAddress(const std::string &address);
    // The built-in answer to {method, exact request path} becomes this
    // status (0: the device works again).
    void refuse(const std::string &method, const std::string &path, int statusCode);
    // The subscriptions held now, in the order they were made; IDs count up
    // from 101. A logout ends those of the normal road (not the smart ones,
    // nor those made over a long connection).
    std::vector<OvraSubscription> subscriptions() const;

    // Where pushAlarm posts when given no path, and what: a motion alarm of
    // the device's first channel (bodyJson for the subscription's ID).
    static constexpr const char *kAlarmPath = "/OVRA/V1.0/System/Event/Notification/Alarm";
    static std::string sampleAlarm(uint32_t subscriptionId = 101);
    // Pushes one event as a device does: a POST of the body to the address
    // and port that each normal subscription named, and down the long
    // connection of each subscription made over one. An empty body sends the
    // sample alarm with each subscription's own reference. The number of
    // subscribers that took the connection and the whole request.
    uint32_t pushAlarm(const std::string &path = kAlarmPath, const std::string &bodyJson = "") const;
    // The same for the smart subscriptions: each posts the body to where it
    // named, or down its long connection.
    uint32_t pushSmart(const std::string &path, const std::string &bodyJson) const;
    // The POST a device writes onto a long connection.
    static std::string pushRequest(const std::string &path, const std::string &bodyJson);
    // Raw bytes down the long connection of a subscription: false when it
    // has none open.
    bool pushOn(uint32_t subscriptionId, const std::string &bytes) const;
    // Drops the long connection of every subscription, as a device that
    // restarts or loses its network; the number dropped. The subscriptions
    // are forgotten with them.
    uint32_t dropLongConnections();
    // The built-in routes again, after a test cleared the server's routes.
    void installRoutes();

    // The key pair's public half as the device sends it: E in hexadecimal
    // (V1.1) or decimal (V1.0), N in hexadecimal.
    std::string rsaExponentHex() const;
    std::string rsaExponentDecimal() const;
    std::string rsaModulusHex() const;
    // Decrypts one Base64 block encrypted with the device's public key
    // (PKCS#1 v1.5): true with the plain text.
    bool decrypt(const std::string &base64, std::string *plain) const;

    // Sessions opened and logins refused so far.
    uint32_t sessions() const;
    uint32_t refusals() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace devsim
