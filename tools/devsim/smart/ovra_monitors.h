// The person monitoring tasks and uploaded face members a
// devsim::OvraDevice keeps: tasks are added, listed by page or by ID, read,
// changed and deleted (one by one or in a batch), and their rule, linkage
// actions and plan are read and written on their own; face members are
// stored with an ID each. What was sent is answered back as it came.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraMonitors {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchTask = 60050;

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // A kept task or face member (a JSON text), empty when none.
    std::string task(uint32_t id) const;
    std::string member(uint32_t id) const;

private:
    Reply listTasks(const Request &request);
    Reply addTask(const Request &request);
    Reply deleteTasks(const Request &request);
    Reply taskPart(uint32_t id, const std::string &part, const Request &request);
    Reply addMembers(const Request &request);

    uint32_t m_nextTask = 1;
    uint32_t m_nextMember = 9001;
    std::map<uint32_t, std::string> m_tasks;    // ID -> the task object with its "ID"
    std::map<uint32_t, std::string> m_members;  // ID -> the member object with its "MemberID"
};

}  // namespace devsim
