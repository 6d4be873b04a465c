// The push family: what devices push, through the library's servers and
// kept connections into a counting callback. Two of devsim's Ovra devices
// in the peer process: one subscribed the plain way, which posts its alarms
// to the Ovra alarm server, and one behind a NAT address, whose
// subscription is made over a kept connection that its alarms come down.
// An alarm holds 1,000 related objects a size step (the library keeps the
// first 1,024 of them); the alarms queued behind a busy callback are 20 a
// size step.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/cost_size_peer.h"
#include "bench/cost_size_road.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/event/alarmServer_OVRA.h"

namespace cost {

constexpr const char *kPushUser = "admin";
constexpr const char *kPushPassword = "Cost-pw1";
constexpr double kDeliveryDeadline = 30;  // seconds an alarm may take to reach the callback

// The peer's actions.
enum : uint32_t {
    kPostAlarms = 1,    // udwArg alarms posted to the alarm server (whose port is in the scale's high bits)
    kTrickleAlarm = 2,  // one alarm of 2,900 objects a size step (9.9 MB at the largest) down the kept connection, a KiB at a time
};

inline std::string objectAlarm(const std::string &reference, unsigned objects)
{
    std::string body = "{\"Reference\":\"" + reference +
                       "\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"TimeStamp\":1798372800,"
                       "\"AlarmSrcType\":1,\"AlarmSrcID\":1,\"AlarmSrcName\":\"Entrance\"},\"RelatedObjects\":{"
                       "\"ObjectNum\":" +
                       std::to_string(objects) + ",\"ObjectList\":[";
    for (unsigned i = 0; i < objects; ++i) {
        body += (i == 0 ? "" : ",") + std::string("{\"ObjectType\":1,\"ObjectID\":") + std::to_string(100000 + i) + "}";
    }
    return body + "]}}";
}

class PushingDevices {
public:
    PushingDevices()
    {
        m_plain.setCredentials(kPushUser, kPushPassword);
        m_natted.setCredentials(kPushUser, kPushPassword);
        m_natted.setNatOutAddress("198.51.100.7");
    }
    bool start() { return m_plainServer.start() && m_nattedServer.start(); }
    uint16_t plainPort() const { return m_plainServer.port(); }
    uint16_t nattedPort() const { return m_nattedServer.port(); }

    Answer act(const Command &c)
    {
        Answer a;
        if (c.udwAction == kPostAlarms) {
            const std::vector<devsim::OvraSubscription> subs = m_plain.subscriptions();
            const uint16_t uwPort = static_cast<uint16_t>(c.udwScale >> 16);
            const std::string body = objectAlarm(
                "devsim-subscription-" + std::to_string(subs.empty() ? 101 : subs[0].id), 1000 * (c.udwScale & 0xFFFF));
            for (uint32_t i = 0; i < c.udwArg; ++i) {
                std::string reply;
                a.udwValue += devsim::postEvent("127.0.0.1", uwPort, devsim::OvraDevice::kAlarmPath, body, &reply,
                                                30000)
                                  ? 1
                                  : 0;
                a.ullBytes += body.size();
            }
        } else if (c.udwAction == kTrickleAlarm) {
            const std::vector<devsim::OvraSubscription> subs = m_natted.subscriptions();
            if (subs.empty()) {
                return a;
            }
            const std::string reference = "devsim-subscription-" + std::to_string(subs[0].id);
            const std::string bytes = devsim::OvraDevice::pushRequest(devsim::OvraDevice::kAlarmPath,
                                                                      objectAlarm(reference, 2900 * c.udwScale));
            // The way a slow link delivers it: a KiB, then a pause.
            constexpr size_t kPiece = 1024;
            bool bSent = true;
            for (size_t at = 0; at < bytes.size() && bSent; at += kPiece) {
                bSent = m_natted.pushOn(subs[0].id, bytes.substr(at, kPiece));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            // Then an alarm without objects, which tells the library has read
            // what came before (a connection it closed takes none).
            a.udwValue = bSent && m_natted.pushOn(subs[0].id, devsim::OvraDevice::pushRequest(
                                                                  devsim::OvraDevice::kAlarmPath,
                                                                  devsim::OvraDevice::sampleAlarm(subs[0].id)))
                             ? 1
                             : 0;
            a.ullBytes = bytes.size();
        }
        return a;
    }

private:
    devsim::Server m_plainServer;
    devsim::OvraDevice m_plain{m_plainServer};
    devsim::Server m_nattedServer;
    devsim::OvraDevice m_natted{m_nattedServer};
};

// The callback: counts, and waits while held.
struct Delivered {
    std::mutex mutex;
    std::condition_variable cv;
    uint32_t udwCount = 0;
    uint32_t udwEmpty = 0;  // of them, alarms without objects
    bool bHeld = false;

    void hold(bool bHold)
    {
        std::lock_guard<std::mutex> lock(mutex);
        bHeld = bHold;
        cv.notify_all();
    }
    uint32_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return udwCount;
    }
    bool waitFor(uint32_t udwTarget, bool bEmpty = false)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::duration<double>(kDeliveryDeadline),
                           [&] { return (bEmpty ? udwEmpty : udwCount) >= udwTarget; });
    }
    uint32_t empties()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return udwEmpty;
    }
};

inline void KORVAL_STDCALL onPushedAlarm(LPVOID, OvraAlarmInfo *pInfo, LPVOID lpUser)
{
    Delivered *pDelivered = static_cast<Delivered *>(lpUser);
    std::unique_lock<std::mutex> lock(pDelivered->mutex);
    pDelivered->cv.wait(lock, [&] { return !pDelivered->bHeld; });
    ++pDelivered->udwCount;
    pDelivered->udwEmpty += pInfo != nullptr && pInfo->udwObjectNum == 0 ? 1 : 0;
    pDelivered->cv.notify_all();
}

struct PushSession {
    std::unique_ptr<PeerProcess> devices;
    uint16_t uwPlainPort = 0;
    uint16_t uwNattedPort = 0;
    Delivered delivered;
};

inline LPVOID pushLogin(uint16_t uwPort, Delivered &delivered)
{
    DeviceLoginRecord stRecord{};
    std::strcpy(stRecord.szDevIP, "127.0.0.1");
    stRecord.udwDevPort = uwPort;
    std::strcpy(stRecord.szUserName, kPushUser);
    std::strcpy(stRecord.szPassword, kPushPassword);
    stRecord.udwProtocol = 1;
    stRecord.udwDevType = 101;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    // The device's NAT address read first: a device behind one is subscribed
    // over a kept connection.
    UINT32 udwNatMode = 0;
    if (lpUserID == nullptr || !KORVAL_GetClientNatMode(lpUserID, &udwNatMode) ||
        !KORVAL_SetAlarmCallBackEx(lpUserID, onPushedAlarm, &delivered)) {
        std::printf("push: login or subscription of 127.0.0.1:%u failed (%u)\n", uwPort, KORVAL_GetLastError());
        return nullptr;
    }
    return lpUserID;
}

inline std::vector<Road> pushRoads()
{
    auto s = std::make_shared<PushSession>();
    auto ports = std::make_shared<std::pair<uint16_t, uint16_t>>();
    s->devices = std::make_unique<PeerProcess>([]() -> PeerHandler {
        auto devices = std::make_shared<PushingDevices>();
        const bool bStarted = devices->start();
        return [devices, bStarted](const Command &c) {
            if (c.udwAction == kHello) {
                // Both ports in one word: the plain device's low, the other's high.
                return Answer{bStarted ? devices->plainPort() | (static_cast<uint32_t>(devices->nattedPort()) << 16)
                                       : 0u,
                              0};
            }
            return devices->act(c);
        };
    });
    const uint32_t udwPorts = s->devices->ask({kHello, 0, 0}).udwValue;
    s->uwPlainPort = static_cast<uint16_t>(udwPorts & 0xFFFF);
    s->uwNattedPort = static_cast<uint16_t>(udwPorts >> 16);
    // The keep-alive cycle renews the subscriptions: none comes while a push is weighed.
    if (udwPorts == 0 || KORVAL_Init() != TRUE || !KORVAL_SetConnectTime(3600, 3) ||
        pushLogin(s->uwPlainPort, s->delivered) == nullptr || pushLogin(s->uwNattedPort, s->delivered) == nullptr) {
        return {};
    }
    const uint32_t udwServerPort = static_cast<uint32_t>(ns_Velkit::CAlarmServerThreadOVRA_Old::getPort());
    // Posts n alarms of the size (n grows with it when bQueued), the callback
    // held until all are posted when bQueued.
    auto posted = [s, udwServerPort](bool bQueued) {
        return [s, udwServerPort, bQueued](unsigned scale) {
            const uint32_t udwPosts = bQueued ? 20 * scale : 1;
            const unsigned objects = bQueued ? 1 : scale;
            const uint32_t udwBefore = s->delivered.count();
            s->delivered.hold(bQueued);
            const Answer a = s->devices->ask({kPostAlarms, (udwServerPort << 16) | objects, udwPosts});
            s->delivered.hold(false);
            Reach r;
            r.ullBytes = a.ullBytes;
            r.udwCount = udwPosts;
            r.bReached = a.udwValue == udwPosts && s->delivered.waitFor(udwBefore + udwPosts);
            return r;
        };
    };
    std::vector<Road> roads;
    roads.push_back(makeRoad("alarm server: one alarm of many objects", {"KORVAL_SetAlarmCallBackEx"}, posted(false)));
    roads.push_back(
        makeRoad("alarm server: alarms queued behind a busy callback", {"KORVAL_SetAlarmCallBackEx"}, posted(true)));
    roads.push_back(makeRoad("kept connection: one alarm trickled", {"KORVAL_SetAlarmCallBackEx"}, [s](unsigned scale) {
                         const uint32_t udwBefore = s->delivered.empties();
                         const Answer a = s->devices->ask({kTrickleAlarm, scale, 0});
                         Reach r;
                         r.ullBytes = a.ullBytes;
                         r.udwCount = 1;
                         r.bReached = a.ullBytes > 0;
                         if (a.udwValue == 1) {
                             (void)s->delivered.waitFor(udwBefore + 1, true);
                         }
                         return r;
                     }));
    return roads;
}

}  // namespace cost
