// The alarm subscription over a long connection, for a client the device
// sees behind address translation: the library opens a kept connection to
// the device, subscribes over it, and the device pushes its alarms back down
// that connection, so the subscription names no address or port. Each
// subscription has its own connection, named by its ID once it is made;
// renewal and cancelling go over it. Pushes go to the process-wide push
// handlers, which find the device by its address and port.
// Operations not declared here answer 203 through the stubs of
// COvraAreaWanAlarm (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "KorvalSDK.h"
#include "src/net/httpProtocol.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

// Kinds of long-connection subscription.
constexpr uint32_t kWanSubPermanent = 1;
constexpr uint32_t kWanSubDuration = 2;

// The push handler words of the long connection, in the order they are
// tried on every pushed message.
enum class WanPushWord : uint32_t {
    V2,                // every message
    V30,               // every message
    Struct,            // structured data
    PeopleCount,       // people counting and crowd density
    Pic,               // the picture alarms
    ConflagrationV30,  // fire
    Smoke,
    Temperature,
    ResChange,  // resource change
    Count
};

// Device address, device port, the whole pushed message; the same shape as
// the Ovra alarm server's handlers.
using WanPushHandler = void (*)(const char *pszIP, uint32_t udwPort, const char *pszBuf);

class CWanAlarm : public COvraAreaWanAlarm {
public:
    CWanAlarm() = default;
    ~CWanAlarm();

    // Hides the one of COvraBase, so that the hub's call also points the
    // connections at the device's address and port and installs the push
    // routing.
    void setLoginInfo(const DevLoginInfo &stLoginInfo);

    // Over a new connection. Kind 1: POST
    // "/OVRA/V1.0/System/Event/Subscription/Permanent" {"Type"}; other
    // kinds: POST "/OVRA/V1.0/System/Event/Subscription" {"AddressType",
    // "Duration", "Type", "ImagePushMode" when not 0}. The reply's ID goes
    // to udwSubscribeID and names the connection from then on; on every
    // failure the connection is closed and nothing is written.
    uint32_t subscribeWan(const OvraSubscribeInfo &stSubInfo, uint32_t udwKind, uint32_t &udwSubscribeID);
    // Over the subscription's connection. Kind 1: PUT
    // ".../Subscription/Permanent" {"ID"}; other kinds: PUT
    // ".../Subscription/%u" {"Duration": 600}. The connection stays.
    uint32_t reNewWan(uint32_t udwKind, uint32_t udwSubscribeID);
    // Kind 1: DELETE ".../Subscription/Permanent" {"ID"}; other kinds:
    // DELETE ".../Subscription/%u" {}. The connection is closed, unless the
    // device refused with a status: the subscription then still runs on it.
    uint32_t unSubscribeWan(uint32_t udwKind, uint32_t udwSubscribeID);

    // Closes the connection of an alarm subscription given up, whether or
    // not the device took its cancel.
    void closeWan(uint32_t udwSubscribeID);
    // Whether an alarm subscription's connection is still open.
    bool holdsWan(uint32_t udwSubscribeID);

    // A channel's smart events over a new connection: POST
    // "/OVRA/V1.0/Channels/%d/Smart/Subscription" with the body of the
    // ordinary smart subscription; the reply's ID, current and end time go
    // into the record and the ID names the connection. On every failure the
    // connection is closed and the record is left as it was.
    uint32_t subscribeWanSmart(const SubscribeInfo &stSubscribeInfo, SmartInfo &stSmartInfo);
    // DELETE ".../Smart/Subscription/%u" with a body of one space; the
    // connection is closed whatever the answer.
    uint32_t unSubscribeWanSmart(const SmartInfo &stSmartInfo);
    // PUT ".../Smart/Subscription/%u" {"Duration": 600}; the connection stays.
    uint32_t reNewWanSmart(const SmartInfo &stSmartInfo);

    // The reply envelope of the alarm operations: the status (0, or 3 with
    // its Data) with the Data node and the tree, which the caller deletes; -1
    // for a reply without JSON, "Response" or "Data"; any other status as it
    // is, with the tree deleted.
    static uint32_t parseResponse(const char *pszRetBuf, uint32_t &udwStatus, cJSON **ppData, cJSON **ppRoot);

    // Hands a pushed message to every installed word whose paths it holds.
    static void wanAlarmRecvCallBack(std::string strMessage, void *pUser);

    // Words stay installed for the life of the process (null uninstalls).
    static void setPushHandler(WanPushWord enWord, WanPushHandler pfnHandler);
    static WanPushHandler getPushHandler(WanPushWord enWord);

    CHttpProtocol &connections() { return m_oHttp; }

private:
    enum class Method { Post, Put, Delete };
    struct Sent {
        uint32_t udwRet = 0;
        bool bResent = false;           // the failure was that of the second send
        bool bChallengedAgain = false;  // the second send was refused with a challenge too
        std::string strUrl;
        std::string strReply;
    };
    // One request over the connection, a Digest or Basic challenge answered.
    Sent send(const char *pszOperation, Method enMethod, uint64_t ddwIndex, const std::string &strPath,
              const std::string &strBody);

    std::mutex m_lockDevice;
    std::string m_strDevIP;
    uint32_t m_udwDevPort = 0;
    CHttpProtocol m_oHttp;
};

}  // namespace ns_Velkit
