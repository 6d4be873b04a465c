// The firmware upgrades a devsim::OvraDevice runs: an upgrade command opens a
// task (of the device itself, or of some of its channels) and answers its ID;
// the firmware posted as a form under that task is taken when its MD5 is the
// one the device expects; the progress read afterwards grows by a step per
// read until the upgrade is done. Internal to devsim: OvraDevice serialises
// every call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

// One firmware file the device received.
struct OvraFirmwareUpload {
    std::string taskId;    // empty for an upload without a task
    std::string fileName;  // the form part's file name
    std::string bytes;
    std::string md5;                // of bytes, lower-case hex
    std::vector<uint32_t> channels;  // empty: the device itself
    bool accepted = false;
};

class OvraFirmware {
public:
    // Statuses of refusals.
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchTask = 60030;
    static constexpr int kBadImage = 60031;  // not the expected MD5
    static constexpr int kBadForm = 60032;   // no file part

    // Progress states the device reports.
    static constexpr int kIdle = 0;
    static constexpr int kUpgrading = 1;
    static constexpr int kDone = 2;

    OvraFirmware(std::string expectedMd5, uint32_t percentStep);

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);
    const std::vector<OvraFirmwareUpload> &uploads() const { return m_uploads; }

private:
    struct Task {
        std::string id;
        std::vector<uint32_t> channels;
        int32_t type = 0;
        bool loaded = false;  // an accepted image
        uint32_t percent = 0;
    };

    Reply upgrade(const Request &request, bool channels);
    Reply upload(const Request &request, bool channels);
    Reply status();
    Reply statuses();
    Task *findTask(const std::string &id, bool channels);
    // One read of a task's progress ("Status" and "Percent" members): the
    // step is added once an image is in.
    std::string progress(Task &task);

    std::string m_expectedMd5;
    uint32_t m_percentStep;
    uint32_t m_nextTask = 1;
    std::vector<Task> m_tasks;
    std::vector<OvraFirmwareUpload> m_uploads;
};

}  // namespace devsim
