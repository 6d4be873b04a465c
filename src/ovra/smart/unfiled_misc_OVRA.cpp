// Small requests of the unfiled area: passenger-flow reset, face-recognition
// capability, recorded day count, channel firmware upload, raw requests and
// the SDK's device-side settings.
#include <cjson/cJSON.h>

#include <cstdio>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr size_t kUrlSize = 1024;

struct JsonDeleter {
    void operator()(cJSON *pRoot) const { cJSON_Delete(pRoot); }
};
using JsonRoot = std::unique_ptr<cJSON, JsonDeleter>;

}  // namespace

uint32_t CUnfiledOVRA::resetPassengerFlow(int32_t dwChn)
{
    OvraPath<kUrlSize> path("/OVRA/V1.0/Channels/%d/Smart/PersonCount", static_cast<int>(dwChn));
    OvraReply reply;
    // Hand-built: a fixed body, no record behind it.
    return ovraAreaCall(*this, OvraVerb::Put, path, "{\"ResetRule\":{\"Reset\":1}}", reply, OVRA_HERE);
}

uint32_t CUnfiledOVRA::getFaceRegcognizeCap(uint32_t &udwSupport)
{
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/Smart/FaceRecognition/Capabilities",
                                   std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // A missing key leaves the caller's word as it was.
    // Hand-built: one key into the argument, no record behind it.
    CJsonFunc::GetUIntByKey(reply.data(), "SupportFaceRecognition", udwSupport);
    return 0;
}

uint32_t CUnfiledOVRA::getVideoDayNums(int32_t dwChn, uint32_t &udwDayNums)
{
    OvraPath<kUrlSize> path("/OVRA/V1.0/Channels/%d/Media/Video/Records/DayNum", static_cast<int>(dwChn));
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: one key into the argument, no record behind it.
    CJsonFunc::GetUIntByKey(reply.data(), "DayNum", udwDayNums);
    return 0;
}

uint32_t CUnfiledOVRA::uploadFirmwareChl(const std::string &strFileName, const std::string &strTaskID)
{
    // The task ID is one query value, whatever characters it holds.
    char szPath[kUrlSize] = {};
    if (!ovraQueryPath("/OVRA/V1.0/Channels/System/UploadFirmware?UpdateTaskID=", strTaskID.c_str(), szPath,
                       sizeof(szPath))) {
        KLOG_ERR("Invalid param, update task ID of %zu characters", strTaskID.size());
        return KORVAL_E_INVALID_PARAM;
    }
    // A device may answer the taken file without the envelope.
    return ovraPostFile(*this, szPath, strFileName.c_str(), OVRA_HERE, Envelope::Optional);
}

uint32_t CUnfiledOVRA::sendWithWait(const char *pszUri, uint32_t udwMethod, const char *pszInputData,
                                    std::string &strReply)
{
    std::string strResponse;
    uint32_t udwRet = ovraHttpWithoutParse(pszUri, udwMethod, pszInputData, strResponse);
    if (udwRet != 0) {
        KLOG_ERR("post: %d", static_cast<int>(udwRet));
        return udwRet;
    }
    size_t udwBrace = strResponse.find('{');
    if (udwBrace == std::string::npos) {
        KLOG_ERR("Parse response fail, buf : %s", strResponse.c_str());
        return kErrBadReply;
    }
    strReply = strResponse.substr(udwBrace);
    KLOG_DBG("strResponse length: %d, strResponse: %s", static_cast<int>(strReply.size()), strReply.c_str());
    return 0;
}

uint32_t CUnfiledOVRA::setSDKDevConfig(const SDKDevConfig &stConfig)
{
    JsonRoot body(cJSON_CreateObject());
    if (body == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    // Hand-built: the setting also takes effect here, and a body without it goes as {}.
    if (stConfig.udwPicMemPreSet != 0) {
        // The setting stands even when the device refuses the request.
        COvraManager::setPicMemPreSet(stConfig.udwPicMemPreSet);
        cJSON_AddNumberToObject(body.get(), "PicMemPreSet", stConfig.udwPicMemPreSet);
    }
    // Printed formatted; an object without members is sent as "{}".
    std::string strBody = "{}";
    if (body->child != nullptr && !ovraPrintJson(body.get(), true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    OvraReply reply;
    return ovraAreaCall(*this, OvraVerb::Put, "/OVRA/V1.0/System/Device/SdkConfig", strBody, reply, OVRA_HERE);
}

}  // namespace ns_Velkit
