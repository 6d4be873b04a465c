// The device class of ONVIF devices. It answers every operation of the
// device interface as NetOnvif_routes.h says: by its own methods, which talk
// ONVIF through its service manager; by the embedded Ovra hub, for devices
// that also speak Ovra; by accessors of its own members; or by answering
// that the class does not support the operation.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/velkit_def.h"
#include "src/core/BaseQuery.h"
#include "src/core/VudAdaice.h"
#include "src/onvif/onvif_manage.h"
#include "src/ovra/ovra_manager.h"

namespace ns_Velkit {

// The callbacks the device keeps with a setter of their own, one function
// and user-data pair each (the V30 pair is set by the alarm subscription).
#define KV_ONVIF_CALLBACK_PAIRS(X) \
    X(Alarm)                       \
    X(AlarmV2)                     \
    X(AlarmEx)                     \
    X(Alarm_V40)                   \
    X(ResChangeEvent)              \
    X(PassengerFlowStatistic)      \
    X(FaceSnapshot)                \
    X(HeatMap)                     \
    X(CarPlate)                    \
    X(VideoStrut)                  \
    X(AlarmFG)                     \
    X(PersonAlarm)                 \
    X(VehicleAlarm)                \
    X(StructAlarm)                 \
    X(ConflagrationAlarm)          \
    X(PicAlarm)                    \
    X(PeopleCountAlarm)            \
    X(IACAlarmData)                \
    X(ConflagrationAlarmV30)       \
    X(SmokeAlarm)                  \
    X(TemperatureDetc)

class CNetOnvif : public CVudAdaice {
public:
    CNetOnvif();
    ~CNetOnvif() override;
    CNetOnvif(const CNetOnvif &) = delete;
    CNetOnvif &operator=(const CNetOnvif &) = delete;

#define KV_OP(ret, name, params, args, stub) ret name params override;
#include "src/core/vudadaice_ops.def"
#undef KV_OP

    // The session's service manager and Ovra hub, for the device's own
    // requests and for tests.
    COnvifManager &onvifManager() { return m_onvifManager; }
    COvraManager &ovraManager() { return m_ovraManager; }
    // Device UTC minus local UTC in seconds, as the last clock read left it.
    int64_t timeOffset();

private:
    // ---- 1 when the client's address as the device sees it differs from its own
    std::atomic<uint32_t> m_dwNetWorkModeClient{0};

    // ---- query lists opened on this device (the map owns them)
    CQueryMap m_queryMap;

    // ---- words and texts of the session
    RWLock m_lockText;            // guards the texts of this group
    std::string m_strDevIPAddr;   // the device's public address
    std::string m_strDevSN;
    std::string m_strCloudLoginKey;     // the texts given to setCloudLoginInfo, last first
    std::string m_strCloudLoginType;
    std::string m_strCloudLoginSerial;  // the cloud device ID
    std::string m_strRebootMarker;
    std::atomic<uint32_t> m_udwCloudDevConnMode{0};
    std::atomic<uint32_t> m_udwSparePort{50554};
    std::atomic<uint32_t> m_udwKeepAliveFailCount{0};
    std::atomic<uint32_t> m_udwP2PParam{0};
    std::atomic<uint32_t> m_udwP2PState{0};
    std::atomic<uint32_t> m_udwReservedDword{0};

    // ---- callbacks
    KvCallback m_pfnAlarm_V30CallBack = nullptr;
    void *m_pAlarm_V30UserData = nullptr;
#define KV_ONVIF_CALLBACK_FIELDS(name)           \
    KvCallback m_pfn##name##CallBack = nullptr; \
    void *m_p##name##UserData = nullptr;
    KV_ONVIF_CALLBACK_PAIRS(KV_ONVIF_CALLBACK_FIELDS)
#undef KV_ONVIF_CALLBACK_FIELDS

    // ---- subscription state: flag, two words, the Ovra alarm subscription
    // ID, and a last word that starts at -1
    std::atomic<uint32_t> m_udwAlarmSubFlag{0};
    std::atomic<uint32_t> m_udwSubWord1{0};
    std::atomic<uint32_t> m_udwOvraAlarmSubID{0};
    std::atomic<uint32_t> m_udwSubWord3{0};
    std::atomic<uint32_t> m_udwSubWord4{0xFFFFFFFFu};

    // ---- the service manager and the Ovra hub
    COnvifManager m_onvifManager;
    COvraManager m_ovraManager;
    RWLock m_lockLoginInfo;
    DevLoginInfo m_stLoginInfo;
    // The hub's digest challenge cache, lent to it at login.
    OvraDigestCache m_stDigestCache;
    // Device UTC minus local UTC, shared by every service object.
    RWLock m_lockTimeOffset;
    int64_t m_ddwTimeOffset = 0;
};

}  // namespace ns_Velkit
