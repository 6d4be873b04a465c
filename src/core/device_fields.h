// What every device class keeps of its session besides the login record:
// the application's callbacks, the keep-alive and subscription words and the
// cloud texts. The device operations that only read or write them are written
// here once; a device class holds one CDeviceFields and its route table sends
// those operations to it (kind FIELD), keeping only the accessors that are its
// own.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "common/bp/velkit_def.h"
#include "src/core/VudAdaice.h"

namespace ns_Velkit {

// The callbacks a device keeps, one function and user-data pair each.
#define KV_DEVICE_CALLBACK_PAIRS(X) \
    X(Alarm)                        \
    X(AlarmV2)                      \
    X(AlarmEx)                      \
    X(Alarm_V40)                    \
    X(ResChangeEvent)               \
    X(PassengerFlowStatistic)       \
    X(FaceSnapshot)                 \
    X(HeatMap)                      \
    X(CarPlate)                     \
    X(VideoStrut)                   \
    X(AlarmFG)                      \
    X(PersonAlarm)                  \
    X(VehicleAlarm)                 \
    X(StructAlarm)                  \
    X(ConflagrationAlarm)           \
    X(PicAlarm)                     \
    X(PeopleCountAlarm)             \
    X(IACAlarmData)                 \
    X(ConflagrationAlarmV30)        \
    X(SmokeAlarm)                   \
    X(TemperatureDetc)

class CDeviceFields {
public:
    CDeviceFields() = default;
    CDeviceFields(const CDeviceFields &) = delete;
    CDeviceFields &operator=(const CDeviceFields &) = delete;

    // ---- callbacks: receiving threads read the pairs while the application
    // sets them. The V30 pair is set by the device's own subscribing setter.
#define KV_DEVICE_CALLBACK_ACCESSORS(name)                         \
    void set##name##CallBack(KvCallback pfnCallBack, void *pUserData); \
    KvCallback get##name##CallBack();                              \
    void *get##name##UserData();
    KV_DEVICE_CALLBACK_PAIRS(KV_DEVICE_CALLBACK_ACCESSORS)
#undef KV_DEVICE_CALLBACK_ACCESSORS
    KvCallback getAlarm_V30CallBack();
    void *getAlarm_V30UserData();
    void setAlarm_V30(KvCallback pfnCallBack, void *pUserData);
    // Every pair null: a report thread that still reads a callback through
    // the getters finds none from here on.
    void clearCallBacks();

    // ---- keep-alive words
    uint32_t getKeepAliveFailCount();
    void setKeepAliveFailCount(uint32_t udwCount);
    std::string getRebootMarker();
    void setRebootMarker(const std::string &strMarker);

    // ---- addresses, cloud login and connection words
    uint32_t setDevIPAddr(const char *pszDevIP);
    void getLoginV2Info(std::string &strSerialNumber);
    void setCloudLoginInfo(const char *pszSerialNum, const char *pszType, const char *pszKey);
    uint32_t getP2PState();
    uint32_t setP2PParam(uint32_t udwConnHandle);
    uint32_t getLogoutState();
    void setCloudDevConnMode(uint32_t udwMode);
    uint32_t getCloudDevConnMode();
    uint32_t getReservedDword();
    void setReservedDword(uint32_t udwValue);

    // ---- subscription words
    uint32_t getSubscribeState();
    uint32_t getAlarmSubFlag();
    void setOvraAlarmSubID(uint32_t udwID);
    uint32_t getOvraAlarmSubID();

    // The fields, for the device class's own operations.
    std::mutex m_lockCallBackPairs;
    KvCallback m_pfnAlarm_V30CallBack = nullptr;
    void *m_pAlarm_V30UserData = nullptr;
#define KV_DEVICE_CALLBACK_FIELDS(name)          \
    KvCallback m_pfn##name##CallBack = nullptr; \
    void *m_p##name##UserData = nullptr;
    KV_DEVICE_CALLBACK_PAIRS(KV_DEVICE_CALLBACK_FIELDS)
#undef KV_DEVICE_CALLBACK_FIELDS

    RWLock m_lockText;  // guards the texts of the session, and the device class's own
    std::string m_strRebootMarker;  // the device status text last recorded
    std::string m_strDevIPAddr;     // the device's public address
    std::string m_strDevSN;
    std::string m_strCloudLoginKey;     // the key of the dynamic password
    std::string m_strCloudLoginType;    // its algorithm tag
    std::string m_strCloudLoginSerial;  // the cloud device ID
    std::atomic<uint32_t> m_udwKeepAliveFailCount{0};
    std::atomic<uint32_t> m_udwP2PParam{0};  // the cloud connection's handle
    std::atomic<uint32_t> m_udwP2PState{0};  // 1 once the cloud login texts are set
    std::atomic<uint32_t> m_udwCloudDevConnMode{0};
    std::atomic<uint32_t> m_udwReservedDword{0};
    std::atomic<uint32_t> m_dwNetWorkModeClient{0};  // 1: alarms over the long connection
    std::atomic<uint32_t> m_udwAlarmSubFlag{0};
    std::atomic<uint32_t> m_udwOvraAlarmSubID{0};
};

}  // namespace ns_Velkit
