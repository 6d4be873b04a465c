// What a devsim::OvraDevice keeps as a wall controller for its serial ports,
// the order numbers of channels, sequence resources and walls, its monitor
// resources, the alarm tasks of its walls and each wall's monitor link.
// Monitor changes advance the walls' last-change counter.
//
// Two serial ports (IDs 1 and 2) are there from the start; a setting must
// name its port in the body as in the path. The serial list answers under
// any display-device ID.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devsim.h"
#include "ovra_walls.h"

namespace devsim {

class OvraWallPorts {
public:
    static constexpr int kBadBody = 1;
    static constexpr int kNoSuchEntry = 60250;

    explicit OvraWallPorts(OvraWalls &walls);

    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request);

    // A kept serial port, monitor (its "Format"), alarm task or link (JSON
    // texts, empty when none); an order number, 0 when none.
    std::string serialPort(uint32_t id) const;
    std::string monitorFormat(uint32_t id) const;
    std::string alarmTask(uint32_t wall, uint32_t id) const;
    std::string monitorLink(const std::string &wallSegment) const;
    uint32_t orderNumber(const std::string &kind, uint32_t id) const;
    size_t monitorCount() const { return m_monitors.size(); }

private:
    Reply serialList() const;
    Reply setSerial(const Request &request, uint32_t id);
    Reply channelOrder(const Request &request);
    Reply monitors(const Request &request);
    Reply alarmTasks(const Request &request, const std::vector<std::string> &parts);
    Reply deleteAlarmTasks(const Request &request);
    Reply link(const Request &request, const std::string &wallSegment);

    OvraWalls &m_walls;
    std::map<uint32_t, std::string> m_serial;                       // ID -> the port as the list reads it
    std::map<std::pair<uint32_t, uint32_t>, std::string> m_orders;  // (channel, stream) -> entry
    std::map<std::string, uint32_t> m_orderNumbers;                 // "SequenceRes/3", "TVWalls/1" -> order
    std::map<uint32_t, std::string> m_monitors;                     // monitor ID -> {"VideoOutID","Format"}
    std::map<std::pair<uint32_t, uint32_t>, std::string> m_tasks;   // (wall, task) -> task
    std::map<std::string, std::string> m_links;                     // wall segment -> link
    uint32_t m_nextOrderID = 1;
    uint32_t m_nextMonitor = 101;
    uint32_t m_nextTask = 1;
};

}  // namespace devsim
