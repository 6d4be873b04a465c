// What a devsim::OvraDevice keeps when it plays an access-control
// controller: its alarm points and doors (read one by one or as lists,
// controlled singly and in batches), its cards (added and deleted in
// batches, read, changed with the password encrypted with the device's key,
// listed by page) and its persons (added with their cards and face
// pictures, deleted, searched by page, read, changed, signed out) with the
// cards bound to each, the permission groups of each person, permission
// groups with their persons and doors, the person blacklist, the door
// details, the smart locks of organisations and the capture setting; the
// attendance logs, visit logs and attendance records it answers are the
// ones a test gives it. Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "system/ovra_accounts.h"

namespace devsim {

struct OvraAcsCard {
    uint32_t id = 0;
    std::string cardNo;
    uint32_t cardType = 0;
    uint32_t status = 0;
    long long start = 0;
    long long end = 0;
    std::string password;  // as decrypted from the last change
    uint32_t person = 0;   // the person it is bound to, 0 none
};

class OvraPacs {
public:
    using Crypto = OvraAccounts::Crypto;

    static constexpr int kBadBody = 1;
    static constexpr int kKeyChanged = 60068;
    static constexpr int kBadCipher = 60013;
    static constexpr int kNoSuchObject = 60041;

    explicit OvraPacs(Crypto crypto) : m_crypto(std::move(crypto)) {}

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // Channels 1..count of each kind answer; their state is the last action.
    void setChannels(uint32_t alarmPoints, uint32_t doors);
    int32_t doorState(uint32_t channel) const;
    int32_t alarmPointState(uint32_t channel) const;
    std::vector<OvraAcsCard> cards() const;
    // The person as the device keeps it (a JSON text), empty when none.
    std::string person(uint32_t id) const;
    std::vector<uint32_t> signedOut() const { return m_signedOut; }
    // The logs and records searches page through: each entry a JSON object.
    void setAttendanceLogs(std::vector<std::string> logs) { m_attendanceLogs = std::move(logs); }
    void setVisitLogs(std::vector<std::string> logs) { m_visitLogs = std::move(logs); }
    void setAttendanceRecords(std::vector<std::string> records) { m_attendanceRecords = std::move(records); }
    // The group as the device keeps it (a JSON text), empty when none.
    std::string permissionGroup(uint32_t id) const;
    // The blacklist entries by ID, each a JSON text.
    std::map<uint32_t, std::string> blackList() const { return m_blackList; }
    // The organisations' bound locks: organisation -> lock device IDs.
    std::map<uint32_t, std::vector<uint32_t>> locks() const { return m_locks; }
    long long captureType() const { return m_captureType; }

private:
    Reply channelRequest(const Request &request, const cJSON *body, bool door);
    std::string channelJson(uint32_t channel, bool door) const;
    Reply addCards(const cJSON *body);
    Reply deleteCards(const cJSON *body);
    Reply cardList(const Request &request) const;
    Reply modifyCard(uint32_t id, const cJSON *body);
    std::string cardJson(const OvraAcsCard &card, bool withPerson) const;
    Reply addPersons(const cJSON *body);
    Reply deletePersons(const cJSON *body);
    Reply personList(const cJSON *body) const;
    Reply personRequest(const Request &request, const cJSON *body);
    Reply personCards(uint32_t id, const Request &request, const cJSON *body);
    std::string personJson(uint32_t id) const;
    uint32_t bindCard(uint32_t person, const cJSON *card);
    Reply groupRequest(const Request &request, const cJSON *body);
    Reply groupList(const cJSON *body) const;
    Reply groupPersons(uint32_t id, const Request &request, const cJSON *body);
    Reply groupStatus(uint32_t id, const cJSON *body) const;
    Reply blackListRequest(const Request &request, const cJSON *body);
    Reply doorDetails(const Request &request, const cJSON *body);
    Reply lockRequest(const Request &request, const cJSON *body);
    std::string doorDetailJson(uint32_t door) const;

    Crypto m_crypto;
    uint32_t m_alarmPoints = 2;
    uint32_t m_doors = 2;
    std::map<uint32_t, int32_t> m_doorState;
    std::map<uint32_t, int32_t> m_pointState;
    std::map<uint32_t, OvraAcsCard> m_cards;
    uint32_t m_nextCard = 1;
    std::map<uint32_t, std::string> m_persons;  // ID -> the person's object as sent, without its cards
    uint32_t m_nextPerson = 100;
    std::vector<uint32_t> m_signedOut;
    std::map<uint32_t, std::string> m_permissions;  // person ID -> its permission object as sent
    std::map<uint32_t, std::string> m_groups;       // group ID -> the group object
    std::map<uint32_t, std::map<uint32_t, std::pair<long long, long long>>> m_groupPersons;  // group -> person -> period
    uint32_t m_nextGroup = 1;
    std::map<uint32_t, std::string> m_blackList;
    uint32_t m_nextBlackList = 1;
    std::map<uint32_t, std::string> m_doorDetails;  // door -> detail object as last changed
    std::map<uint32_t, std::vector<uint32_t>> m_locks;
    uint32_t m_nextLock = 500;
    long long m_captureType = -1;
    std::vector<std::string> m_attendanceLogs;
    std::vector<std::string> m_visitLogs;
    std::vector<std::string> m_attendanceRecords;
};

}  // namespace devsim
