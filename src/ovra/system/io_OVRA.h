// The alarm input/output and serial area.
// Operations not declared here answer 203 through the stubs of
// COvraAreaIO (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CIOOVRA : public COvraAreaIO {
public:
    // ---- alarm inputs and outputs (io_OVRA.cpp). A recorder names a switch
    // by group (its channel) and index, the device by group x 100 + index;
    // which requests compose or split IDs depends on the session's device
    // type. Lists fill what the record holds, and their counts say how many
    // entries were filled.

    // Every alarm input: 11 when the device lists none, -1 without its list.
    uint32_t getInputSwitchInfoList(InputSwitchInfoList *pstList);
    uint32_t getInputSwitchInfo(uint32_t udwChannel, uint32_t udwIndex, InputSwitchInfo *pstInfo);
    uint32_t setInputSwitchInfo(uint32_t udwChannel, uint32_t udwIndex, const InputSwitchInfo *pstInfo);
    uint32_t getAlarmInChnDetail(uint32_t udwChannel, AlarmChnDetail *pstDetail);
    uint32_t getAlarmOutChnDetail(uint32_t udwChannel, AlarmChnDetail *pstDetail);
    // The ID sent is written into the record first.
    uint32_t setAlarmOutChnDetail(uint32_t udwChannel, AlarmChnDetail *pstDetail);
    // Every alarm output with the channel it belongs to and whether it
    // raises an alarm now; 11 when the device lists none.
    uint32_t getOutputSwitchesAlarmStatusList(ManualAlarmStatusList *pstStatusList);
    // The device's states unchanged onto the list: 205 when it reports no
    // output, 11 without its list.
    uint32_t getOutputSwitchStatusList(COutputSwitchStatusQryList *pList);
    // 102 when the record names more IDs than it holds.
    uint32_t setOutputSwitchesAlarmStatus(const ManualAlarmCfg *pstCfg);
    uint32_t setOutputSwitchList(int32_t dwAction, const BatchCtrlInfo *pstBatch);
    // Every alarm output, durations in seconds: 11 when the device lists
    // none, 204 without its list.
    uint32_t getAlarmOutputCfg(uint32_t udwChannel, AlarmOutputCfgList *pstList);
    uint32_t setAlarmOutputInfo(const AlarmOutputCfg *pstCfg);

    // ---- serial ports and transparent transmission (io_serial_OVRA.cpp).
    // Reads fill at most one entry of the caller's array and need one; writes
    // send Num entries, which the array must hold.
    uint32_t getSerialPort(SerialCfgList *pstList);
    uint32_t setSerialPort(const SerialCfgList *pstList);
    uint32_t setSerialDataTrans(const SerialDataTransInfo &stDataInfo);
    uint32_t getSerialTrans(SerialTransList &stTransList);
    uint32_t setSerialTrans(const SerialTransList &stTransList);

    // ---- emergency bells and the week plans of switches (io_plan_OVRA.cpp)
    // 205 when the device has no bell of the type, 204 without its list.
    uint32_t getEmergencyBellList(uint32_t udwBellType, EmergencyBellList *pstList);
    uint32_t getEmergencyBellInfo(uint32_t udwBellID, EmergencyBellInfo *pstInfo);
    uint32_t setEmergencyBellInfo(uint32_t udwBellID, uint32_t udwBellType, const EmergencyBellInfo *pstInfo);
    // The input switch's plan for command 294 (295 to write), the output
    // switch's for any other; 204 without its days, or without the sections
    // of a day that counts some.
    uint32_t getSwitchWeekPlan(uint32_t udwGroup, uint32_t udwIndex, uint32_t udwCommand, SwitchWeekPlan *pstPlan);
    uint32_t setSwitchWeekPlan(uint32_t udwGroup, uint32_t udwIndex, uint32_t udwCommand,
                               const SwitchWeekPlan *pstPlan);

private:
    // The recorder types, which number a switch within its group.
    static bool groupsSwitches(uint32_t udwDevType);
};

}  // namespace ns_Velkit
