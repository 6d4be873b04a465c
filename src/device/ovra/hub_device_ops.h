// Operations that both device classes answer through their Ovra hub in the
// same way: alarm pictures and picture files on the login address, the
// management codes, firmware upgrades and their status, and the alarm
// states of the output switches. Each takes the session's hub, its login
// record (address for the logs, address and port for the URLs) and the
// device object the log lines name.
#pragma once

#include <cstdint>
#include <string>

#include "src/core/DevLoginInfo.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

uint32_t hubAlarmSnapShotURL(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                             const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics);
uint32_t hubSaveSnapShotFile(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                             PicFileInfo &stPicFileInfo);
uint32_t hubDevManageInfo(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                          DevManageInfo &stManageInfo);

uint32_t hubUpgradeDevice(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf, uint32_t udwUpgradeType,
                          std::string &strTaskNo);
// Channel 0 upgrades the device itself; type 3 also uploads the file.
uint32_t hubUpgradeDeviceChl(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                             const UpgradeChlInfo *pstInfo, std::string &strTaskNo);
// A camera (type 1 or 2 in the login record) reports its own upgrade only.
uint32_t hubUpgradeStatusList(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                              CUpgradeStatusQryList *pList);
// 11 when the list has no entry for the channel.
uint32_t hubUpgradeStatusByChl(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf,
                               uint32_t udwChannelID, UpgradeStatus *pstStatus);

// Channel 0: every output; another channel: its outputs, -1 when it has none.
uint32_t hubOutputStatusList(COvraManager &hub, const DevLoginInfo &stLogin, const void *pSelf, uint32_t udwChannel,
                             ManualAlarmStatusList *pstStatusList);

}  // namespace ns_Velkit
