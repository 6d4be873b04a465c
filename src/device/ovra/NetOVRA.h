// The device class of devices that speak Ovra. It answers every operation of
// the device interface as NetOVRA_routes.h says: most go to one method of one
// area object of its request hub, the rest are stubs, accessors of its own
// fields, or operations with logic of their own (login, keep-alive, keys).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/device/ovra/alarm_sub_registry.h"
#include "common/bp/velkit_def.h"
#include "src/core/BaseQuery.h"
#include "src/core/VudAdaice.h"
#include "src/core/device_fields.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/display/passive_decode.h"

namespace ns_Velkit {

class CNetOVRA : public CVudAdaice {
public:
    CNetOVRA();
    ~CNetOVRA() override;
    CNetOVRA(const CNetOVRA &) = delete;
    CNetOVRA &operator=(const CNetOVRA &) = delete;

#define KV_OP(ret, name, params, args, stub) ret name params override;
#include "src/core/vudadaice_ops.def"
#undef KV_OP

    std::unique_ptr<CKeepAliveSteps> keepAliveSteps() override;
    int32_t protocolType() const override { return kProtocolOvra; }

    // The device's request hub, for the device's own requests and for tests.
    COvraManager &manager() { return m_manager; }
    // A copy of the alarm subscription registry in ascending ID order.
    std::vector<OvraAlarmSubRecord> alarmSubRecords();
    // A platform's version information, read without a login or a device
    // object from the address and port of the record; 0 or a code.
    static uint32_t getVMSVersionInfo(const DevLoginInfo &stInfo, VMSVersionInfo *pstVersionInfo);

private:
    std::string devIPAddr();
    // The cloud ID of the device's recordings, and whether the cloud asks for
    // them under channel 0.
    bool cloudRecordingsOnChannelZero(std::string &strDevID);

    // ---- the callbacks, words and texts every device class keeps
    CDeviceFields m_fields;

    // ---- query lists opened on this device (the map owns them)
    CQueryMap m_queryMap;

    // ---- keep-alive and subscription words
    RWLock m_lockNatIPAddr;         // guards m_strNatIPAddr
    std::string m_strNatIPAddr;     // the client address the device reported
    std::atomic<uint32_t> m_udwReservedSlot1049{0};
    std::atomic<uint32_t> m_udwReservedSlot1029{0};
    std::atomic<uint16_t> m_uwWlanLoginPort{0};
    std::atomic<uint32_t> m_udwReservedGetter1052{0};
    std::atomic<uint32_t> m_udwCloudStreamFlag{1};
    std::atomic<uint32_t> m_udwOnlineFlag{0};

    // ---- cloud login data and the dynamic password (under m_fields.m_lockText)
    SecretText m_strDynamicPasswd;
    std::string m_strCloudDevName;      // the device's name on the cloud
    std::atomic<uint32_t> m_udwWlanHttpPort{0};
    std::atomic<uint32_t> m_udwWlanRtspPort{0};
    std::atomic<uintptr_t> m_hCloudDev{0};  // the cloud account the session came through

    // ---- alarm subscription state
    std::atomic<uint32_t> m_udwSubscribed{0};
    std::atomic<uint32_t> m_udwWanSubKind{0};
    std::atomic<uint32_t> m_udwWanAlarmType{0xFFFFFFFFu};
    COvraAlarmSubRegistry m_alarmSubs;
    RWLock m_lockSmartSub;  // guards the smart registry only; no request is sent under it
    std::map<uint32_t, SmartInfo> m_mapSmartSub;  // key: the subscription ID

    // ---- the request hub and the session's login record
    COvraManager m_manager;
    RWLock m_lockLoginInfo;  // taken before the hub's and the areas' own locks, never after
    DevLoginInfo m_stLoginInfo;

    // ---- the digest challenge cache shared by every area object
    OvraDigestCache m_oDigestCache;

    // ---- passive decoding over the hub's live-view requests
    CPassiveDecode m_passive{m_manager};
};

}  // namespace ns_Velkit
