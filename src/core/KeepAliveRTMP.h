// Keeps the RTMP service of the first cloud login alive. Embedded in the
// global context: constructed with it, started by initialisation, stopped by
// clean-up.
#pragma once

#include <atomic>
#include <cstdint>

#include "src/core/StoppableThread.h"

namespace ns_Velkit {

class CSingleObject;

class CKeepAliveRTMP : public CStoppableThread {
public:
    explicit CKeepAliveRTMP(CSingleObject *pOwner) : m_pOwner(pOwner) {}
    ~CKeepAliveRTMP() override;

protected:
    int32_t Run() override;

private:
    CSingleObject *m_pOwner;
    // Seconds between keep-alives; the cloud layer may set it. 0: every second.
    std::atomic<uint32_t> m_udwRtmpInterval{0};
};

}  // namespace ns_Velkit
