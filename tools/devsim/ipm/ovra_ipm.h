// What a devsim::OvraDevice keeps when it plays an information-publishing
// server: programmes (added and changed whole, searched by page, read back
// as their page trees, deleted in batches), two players (details, snapshot
// path, the programmes put on them, the one they play, their order), the
// server's limits, publishing tasks (immediate ones put their programme on
// their players at once; plan tasks wait for a publish check, one check
// group per plan task) and publish checks (submitted, searched, deleted);
// and (ovra_ipm_resources.cpp) order plans, the publish-check switch, media
// materials uploaded in chunks (each chunk checked against the size the
// task announced, the whole against its MD5), sub-systems with their device
// bindings and database resources, whose passwords arrive RSA-encrypted
// (a body encrypted for an old key is refused with 60068).
// Internal to devsim: OvraDevice serialises every call.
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

class OvraIpm {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchObject = 60041;
    static constexpr int kKeyChanged = 60068;
    static constexpr int kBadCipher = 60013;
    static constexpr int kBadChunk = 60050;
    // Task states: chunks still missing, whole and its MD5 right, whole but
    // its MD5 wrong. Chunk states: waiting, received.
    static constexpr uint32_t kUploading = 0;
    static constexpr uint32_t kUploaded = 1;
    static constexpr uint32_t kBadMd5 = 2;

    explicit OvraIpm(OvraAccounts::Crypto crypto);

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // A programme as the server keeps it ({"BasicInfo", "ContentInfo"}), empty
    // when none.
    std::string programme(uint32_t id) const;
    std::vector<uint32_t> playerOrder() const;
    // The programme a player plays, and the programmes put on it.
    std::string playing(uint32_t player) const;
    std::vector<std::string> programmesOn(uint32_t player) const;

    // Bytes per chunk of the upload tasks made from now on (default 4096).
    void setChunkSize(size_t bytes);
    // The bytes of an upload task's chunks in their order, as received.
    std::string uploadedBytes(const std::string &taskId) const;
    // A password as the server decrypted it, empty when none arrived.
    std::string subSystemPassword(uint32_t id) const;
    std::string databasePassword(uint32_t id) const;

private:
    struct Player {
        uint32_t id = 0;
        std::string name;
        std::string playing;
        std::vector<std::string> programmes;
    };
    struct Task {
        uint32_t publishId = 0;
        uint32_t programId = 0;
        uint32_t playerId = 0;
        bool plan = false;
        uint32_t status = 0;  // 0 published, 1 waiting for its check, then the check's status
        uint32_t group = 0;   // the check group of a plan task
        std::string planTime;  // the PlanTimeInfo object as sent
        std::string comment;
    };

    Reply programmeRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply playerRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply publishRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply deleteTasks(const cJSON *body, bool plan);
    Reply taskList(const Request &request, uint32_t kind) const;
    Reply checkList(const Request &request) const;
    Player *player(uint32_t id);
    std::string programName(uint32_t id) const;
    std::string taskJson(const Task &task) const;

    struct Upload {
        std::string id;
        std::string md5;
        std::string material;  // the creating body
        std::vector<std::string> chunks;
        std::vector<size_t> sizes;
        uint32_t status = kUploading;
    };
    Reply orderPlanRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply materialRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply subSystemRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply databaseRequest(const Request &request, const std::vector<std::string> &seg, const cJSON *body);
    Reply uploadChunk(const Request &request, const std::string &taskId, uint32_t chunk);
    std::string uploadState(const Upload &upload, bool withStatus) const;
    // The plain password of a body: 0, or the refusal (key changed, bad cipher).
    int password(const cJSON *body, std::string *plain) const;

    OvraAccounts::Crypto m_crypto;
    std::map<uint32_t, std::string> m_orderPlans;  // ID -> the plan's nine keys
    uint32_t m_nextOrder = 100;
    double m_enableCheck = 0;
    uint32_t m_maxUploadSize = 0;
    size_t m_chunkSize = 4096;
    std::map<std::string, Upload> m_uploads;
    uint32_t m_nextUpload = 1;
    std::map<uint32_t, std::string> m_materials;  // ID -> the listed material
    uint32_t m_nextMaterial = 700;
    std::map<uint32_t, std::string> m_subSystems;  // ID -> the sub-system as listed
    std::map<uint32_t, std::string> m_subSystemPins;
    std::map<uint32_t, std::map<uint32_t, std::string>> m_bindings;  // sub-system -> device -> code
    uint32_t m_nextSubSystem = 30;
    std::map<uint32_t, std::string> m_databases;  // ID -> the resource as read back
    std::map<uint32_t, std::string> m_databasePins;
    uint32_t m_nextDatabase = 60;

    std::map<uint32_t, std::string> m_programmes;  // ID -> {"BasicInfo", "ContentInfo"}
    uint32_t m_nextProgramme = 1;
    std::vector<Player> m_players;  // in their order
    std::vector<Task> m_tasks;
    uint32_t m_nextPublish = 500;
    uint32_t m_nextGroup = 900;
};

}  // namespace devsim
