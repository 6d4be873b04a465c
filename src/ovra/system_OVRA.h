// The system area: device information, managed devices, time, upgrade, logs, organisations.
// Operations not declared here answer 203 through the stubs of
// COvraAreaSystem (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include "KorvalSDK.h"
#include "src/ovra/ovra_area_stubs.h"

namespace ns_Velkit {

class CDevChlDetailQryList;

// The device information the system area reads for the session.
struct OvraSysDeviceInfo {
    uint32_t udwID;
    uint32_t udwDevType;         // the library's device type (1, 101, 501, 103)
    char szSerialNumber[32];
    char szReserved[64];         // not filled
    char szDeviceName[256];
    char szDeviceModel[256];
    char szFirmwareVersion[256];
    char szManufacturer[64];
};

class CSystemOVRA : public COvraAreaSystem {
public:
    // The detail list of the device's own video channels (system_chn_OVRA.cpp).
    uint32_t getDevChnDetailList(CDevChlDetailQryList *pList);
    using COvraAreaSystem::getDeviceInfo;  // other argument types still reach the stub
    // GET "/OVRA/V1.0/System/DeviceInfo".
    uint32_t getDeviceInfo(OvraSysDeviceInfo &stInfo);

    // PUT "/OVRA/V1.0/System/Reboot" without a body.
    uint32_t reboot();
    // PUT "/OVRA/V1.0/System/FactoryReset" {"Mode"}.
    uint32_t resetSystemFactory(uint32_t udwMode);
    // "/OVRA/V1.0/System/Time": the clock in the host's local calendar time.
    uint32_t getSystemTimeCfg(SystemTimeInfo *pstSystemTimeInfo);
    uint32_t setSyncTime(const SystemTimeInfo *pstSystemTimeInfo);
    // The V30 forms address the device behind a channel; channel 0xFFFFFF
    // is the device itself.
    uint32_t getSystemTimeCfgV30(uint32_t udwChn, SystemTimeInfoV30 *pstSystemTimeInfo);
    uint32_t setSystemTimeCfgV30(uint32_t udwChn, const SystemTimeInfoV30 *pstSystemTimeInfo);
    static uint32_t parseSystemTimeCfg_V30(const cJSON *pJsData, SystemTimeInfoV30 *pstSystemTimeInfo);
    // "/OVRA/V1.0/System/Time/NTP" {"Num", "NTPServerInfos"}, and its V30 forms.
    uint32_t getNTPCfgList(NTPCfgExInfo *pstNTPCfgExInfo);
    uint32_t setNTPCfgList(const NTPCfgExInfo *pstNTPCfgExInfo);
    uint32_t getNTPCfgListV30(uint32_t udwChn, NTPCfgExInfo *pstNTPCfgExInfo);
    uint32_t setNTPCfgListV30(uint32_t udwChn, const NTPCfgExInfo *pstNTPCfgExInfo);
    static uint32_t parseNTPCfgList(const cJSON *pJsData, NTPCfgExInfo *pstNTPCfgExInfo);
    // "/OVRA/V1.0/System/Time/SyncMode" {"Mode"}, and its V30 forms.
    uint32_t getDeviceTimeSyncmode(TimeSyncModeCfg *pstTimeSyncModeCfg);
    uint32_t setDeviceTimeSyncmode(const TimeSyncModeCfg *pstTimeSyncModeCfg);
    uint32_t getDeviceTimeSyncmodeV30(uint32_t udwChn, TimeSyncModeCfg *pstTimeSyncModeCfg);
    uint32_t setDeviceTimeSyncmodeV30(uint32_t udwChn, const TimeSyncModeCfg *pstTimeSyncModeCfg);
    // "/OVRA/V1.0/System/Time/DST".
    uint32_t getDSTCfg(DSTCfgInfo *pstDSTCfgInfo);
    uint32_t setDSTCfg(const DSTCfgInfo *pstDSTCfgInfo);
    // PUT "/OVRA/V1.0/System/Shutdown" and ".../Private/CleanInformation",
    // each with an empty body.
    uint32_t deviceShutdown();
    uint32_t cleanDevConfig();
    // GET "/OVRA/V1.0/System/Diagnosis/FileURL[?FileName=...]" ("Url").
    uint32_t getSysDiagnosisFileUrl(const char *pszFileName, DiagnosisInfoUrl *pstDiagnosisInfoUrl);
    // GET "/OVRA/V1.0/System/Diagnosis/PackStatus?FilePath=..." ("Status").
    uint32_t queryPackStatus(const char *pszFilePath, uint32_t *pudwStatus);

    // The reply's Data into the record; 0 or 102.
    static uint32_t parseSystemTimeCfg(const cJSON *pJsData, SystemTimeInfo *pstSystemTimeInfo);
};

}  // namespace ns_Velkit
