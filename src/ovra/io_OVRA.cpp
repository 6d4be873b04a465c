#include "src/ovra/io_OVRA.h"

#include <cjson/cJSON.h>

#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/core/korval_errors.h"
#include "src/ovra/ovra_request_read.h"

namespace ns_Velkit {

namespace {
constexpr uint32_t kErrNoList = static_cast<uint32_t>(-1);
constexpr uint32_t kMaxAlarmOutputs = 64;
constexpr int32_t kOutputsPerChannel = 100;
}  // namespace

uint32_t CIOOVRA::getOutputSwitchesAlarmStatusList(ManualAlarmStatusList *pstStatusList)
{
    if (pstStatusList == nullptr) {
        KLOG_ERR("Invalid param, pstStatusList : %p", static_cast<void *>(pstStatusList));
        return kErrInvalidParam;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/IO/OutputSwitches/AlarmStatus", std::string(),
                       [&](const cJSON *pData) {
                           const cJSON *pList = cJSON_GetObjectItem(pData, "AlarmStatusList");
                           if (pList == nullptr) {
                               KLOG_ERR("getOutputSwitchesAlarmStatusList. Infos Data NULL,");
                               return kErrNoList;
                           }
                           int iSize = cJSON_IsArray(pList) ? cJSON_GetArraySize(pList) : 0;
                           uint32_t udwCount = iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
                           if (udwCount > kMaxAlarmOutputs) {
                               udwCount = kMaxAlarmOutputs;
                           }
                           if (udwCount == 0) {
                               KLOG_ERR("getOutputSwitchesAlarmStatusList. Alarm Status List is empty");
                               return kErrFindEnd;
                           }
                           const cJSON *pItem = pList->child;
                           for (uint32_t i = 0; i < udwCount; ++i, pItem = pItem->next) {
                               ManualAlarmStatus &stEntry = pstStatusList->astStatus[i];
                               int32_t dwStatus = static_cast<int32_t>(stEntry.udwStatus);
                               CJsonFunc::GetINT32(pItem, "ID", stEntry.dwID);
                               CJsonFunc::GetINT32(pItem, "AlarmStatus", dwStatus);
                               // The device says 0 while the output raises its alarm.
                               stEntry.udwStatus = dwStatus == 0 ? 1 : 0;
                               stEntry.udwGroup = stEntry.dwID >= kOutputsPerChannel
                                                      ? static_cast<uint32_t>(stEntry.dwID / kOutputsPerChannel)
                                                      : 0;
                           }
                           pstStatusList->udwNum = udwCount;
                           return 0u;
                       });
}

}  // namespace ns_Velkit
