// CDeviceIOOnvif: the device-IO service of one ONVIF session (digital
// inputs, video outputs and their configurations, serial ports).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

constexpr size_t kOnvifInputTokenSize = 64;

// One digital input of an alarm-input list: its token, cut to fit.
struct OnvifDigitalInputEntry {
    char szToken[kOnvifInputTokenSize] = {};
};

class CDeviceIOOnvif : public COnvifBase {
public:
    // An entry per digital input that has a token, appended.
    uint32_t getAlarmInputInfo(std::vector<OnvifDigitalInputEntry> &vecInputs);
    // The output tokens, and the XML of the first extension element of
    // every output that has one: two lists, not necessarily as long.
    uint32_t getVideoOutput(std::vector<std::string> &vecTokens, std::vector<std::string> &vecExtensions);
    // The XML of the configuration's first extension element; unchanged
    // when it has none.
    uint32_t getVideoOutputCfg(const std::string &strVideoOutput, std::string &strXml);
    // Reads the output's configuration, then writes it back with the given
    // output token and the XML as its one extension element, persistently.
    uint32_t setVideoOutputCfg(const std::string &strVideoOutput, const std::string &strXml);
    // The token of every serial port that has one, appended.
    uint32_t getSerialInfoList(std::vector<std::string> &vecTokens);
    // The port's type: 0 RS232, 1 RS422 half, 2 RS422 full, 3 RS485 half,
    // 4 RS485 full duplex, 5 generic.
    uint32_t getSerialCfgInfo(const std::string &strSerialPort, uint32_t &udwType);
};

}  // namespace ns_Velkit
