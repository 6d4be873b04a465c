// CDisplayOnvif: the display service of one ONVIF session (the pane layouts
// of a decoder's video outputs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

// One pane of a layout; the device's normalised area held as whole numbers.
struct OnvifPaneLayout {
    std::string strPane;
    int32_t dwLeft = 0;
    int32_t dwTop = 0;
    int32_t dwRight = 0;
    int32_t dwBottom = 0;
};

class CDisplayOnvif : public COnvifBase {
public:
    // The receiver token of the pane's configuration.
    uint32_t getPaneCfg(const std::string &strVideoOutput, const std::string &strPane, std::string &strReceiverToken);
    // The panes in device order, appended; coordinates truncated toward zero.
    uint32_t getLayout(const std::string &strVideoOutput, std::vector<OnvifPaneLayout> &vecPanes);
    uint32_t setLayout(const std::string &strVideoOutput, const std::vector<OnvifPaneLayout> &vecPanes);
};

}  // namespace ns_Velkit
