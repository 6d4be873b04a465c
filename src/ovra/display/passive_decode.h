// Passive decoding, as both device classes do it: the pane's decoder is told
// by the hub's live-view request to expect the client's own stream on the
// port the caller's URL ends with; this object then opens a socket to the
// device's address and that port and sends the application's bytes on it,
// framed on TCP or as UDP datagrams, until the task is stopped.
//
// Task number -> pane address and task number -> socket, each under a lock
// of its own; no operation holds both. A socket is registered before it
// connects. Its connect and its sends wait at most the normal receive
// time-out without progress (114 past it); stop(), closeAll() (at logout)
// and the library's clean-up end them at once (-1). The sockets are closed
// by stop(), by closeAll() and with the object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/velkit_def.h"

namespace ns_Velkit {

class COvraManager;

class CPassiveDecode {
public:
    explicit CPassiveDecode(COvraManager &hub) : m_hub(hub) {}
    ~CPassiveDecode();
    CPassiveDecode(const CPassiveDecode &) = delete;
    CPassiveDecode &operator=(const CPassiveDecode &) = delete;

    // 102 before any request for a transport other than 0 (TCP) and 1 (UDP)
    // or a URL that ends in no usable port; the live-view request's code;
    // -1 when the socket cannot be opened, 114 when the decoder does not
    // accept it in time, the decoder's task then stopped again; -1 when the
    // connect is ended, nothing more sent. A task that has its socket
    // already keeps it.
    uint32_t start(const std::string &strDevIP, const ZRDisplayerID *pstDisplayerID,
                   const ZRVideoSource *pstVideoSource, uint32_t *pudwTaskNo);
    // 102 for a negative length, a null data pointer with data to send or an
    // unknown transport word; -1 for a task without a socket, a failed send
    // or one ended; 114 when the decoder takes nothing for the time-out.
    uint32_t send(const std::string &strDevIP, uint32_t udwTaskNo, const ZRPassiveSendData *pstSendData);
    // -1 for a task not started; otherwise both entries go and the socket is
    // closed, and the result is that of the device's stop request.
    uint32_t stop(uint32_t udwTaskNo);
    // Closes every socket and forgets every task; nothing is sent.
    void closeAll();

private:
    struct Socket;
    void abandon(uint32_t udwTaskNo, const ZRDisplayerID &stPane);

    COvraManager &m_hub;
    RWLock m_lockTasks;
    std::map<uint32_t, ZRDisplayerID> m_mapTasks;
    RWLock m_lockSockets;
    std::map<uint32_t, std::shared_ptr<Socket>> m_mapSockets;
};

}  // namespace ns_Velkit
