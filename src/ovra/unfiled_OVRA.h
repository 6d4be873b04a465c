// The requests not filed under another area: platform views, e-maps, older video-wall requests, channel lists.
// Operations not declared here answer 203 through the stubs of
// COvraAreaUnfiled (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cstdint>
#include <string>

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CUnfiledOVRA : public COvraAreaUnfiled {
public:
    // ---- small requests of their own (unfiled_misc_OVRA.cpp)
    uint32_t resetPassengerFlow(int32_t dwChn);
    uint32_t getFaceRegcognizeCap(uint32_t &udwSupport);
    uint32_t getVideoDayNums(int32_t dwChn, uint32_t &udwDayNums);
    uint32_t uploadFirmwareChl(const std::string &strFileName, const std::string &strTaskID);
    // The reply text from its first "{", the envelope left in it.
    uint32_t sendWithWait(const char *pszUri, uint32_t udwMethod, const char *pszInputData, std::string &strReply);
    // Also sets the process-wide picture memory size before anything is sent.
    uint32_t setSDKDevConfig(const SDKDevConfig &stConfig);
};

}  // namespace ns_Velkit
