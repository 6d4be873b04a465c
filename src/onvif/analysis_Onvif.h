// CAnalysisOnvif: the analytics service of one ONVIF session. For one video
// analytics configuration it reads and replaces the analytics modules and
// the rules, each as a generic configuration (a name, a type and named
// parameters), so that a caller can change one parameter and write the
// whole list back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

// One parameter: a simple item's value, or an element item's content as
// its literal XML.
struct OnvifConfigItem {
    std::string strName;
    std::string strValue;
};

// One analytics module or rule.
struct OnvifAnalyticsConfig {
    std::string strName;
    std::string strType;  // a QName with the prefixes of the analytics table ("tt:CellMotionEngine")
    std::vector<OnvifConfigItem> vecSimpleItems;
    std::vector<OnvifConfigItem> vecElementItems;
};

class CAnalysisOnvif : public COnvifBase {
public:
    // The get methods append to the list.
    uint32_t getAnalyticsModules(const std::string &strConfigToken, std::vector<OnvifAnalyticsConfig> &vecModules);
    uint32_t modifyAnalyticsModules(const std::string &strConfigToken,
                                    const std::vector<OnvifAnalyticsConfig> &vecModules);
    uint32_t getRules(const std::string &strConfigToken, std::vector<OnvifAnalyticsConfig> &vecRules);
    uint32_t modifyRules(const std::string &strConfigToken, const std::vector<OnvifAnalyticsConfig> &vecRules);
};

}  // namespace ns_Velkit
