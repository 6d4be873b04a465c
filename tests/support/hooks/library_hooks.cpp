// The test hooks of the library's layers: what tests set, reset or read that
// the library itself never does. They are built into the archive the tests
// and benchmarks link (korval_internal), never into the shipped library.
#include <arpa/inet.h>

#include "base/velkit_func.h"
#include "common/bp/jthread.h"
#include "common/bp/log_limit.h"
#include "common/bp/velkit_def.h"
#include "common/bp/log_writer.h"
#include "common/bp/log_writer_state.h"
#include "common/bp/sock_utils.h"
#include "common/bp/mem_tracker.h"
#include "platform/relay/backchannel.h"
#include "src/core/login_manager.h"
#include "src/core/sdk_lifecycle.h"
#include "src/net/TCPSocket.h"
#include "src/event/tms_thread.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/ovra/system/network_OVRA.h"

// ---------------------------------------------------------------- log writer

void LOG_ResetForTesting()
{
    using namespace log_writer_state;
    // Held to the end of the reset, so that whoever takes the same lock finds either the old log
    // with its settings or none with the defaults, never a mix.
    std::lock_guard<std::mutex> lock(fileLock());
    // Deleting a null rotator does nothing, so a reset without an open log, or two in a row,
    // works. The pointer must be nulled next, since LOG_CurrentPathForTesting() reads through it.
    delete rotator();
    rotator() = nullptr;
    LogConfig &cfg = config();
    cfg.writeFlag = 1;
    cfg.level = LOG_LEVEL_INF;
    cfg.maxFileSize = kLogDefaultMaxFileSize;
    cfg.maxFileNum = kLogDefaultMaxFileNum;
    cfg.dir.clear();
    cfg.fileName.clear();
    // Nor has any line been held back.
    ns_Velkit::CLogLimit::clearAllForTesting();
}

std::string LOG_CurrentPathForTesting()
{
    using namespace log_writer_state;
    std::lock_guard<std::mutex> lock(fileLock());
    // A rotator whose file is not open counts as no log, and gives an empty path.
    return (rotator() != nullptr && rotator()->isOpen()) ? rotator()->path() : std::string();
}

// ---------------------------------------------------------------- tracked allocator

size_t MEM_LiveCount()
{
    size_t count = 0;
    // The shards are locked one after another, not together, so the sum is exact only while no
    // other thread allocates or frees.
    for (mem_tracker::Shard &shard : mem_tracker::tracker().shards) {
        std::lock_guard<std::mutex> guard(shard.lock);
        count += shard.records.size();
    }
    return count;
}

uint32_t MEM_LiveBytes()
{
    // The sum is 32 bits wide and wraps past 4 GiB.
    uint32_t total = 0;
    for (mem_tracker::Shard &shard : mem_tracker::tracker().shards) {
        std::lock_guard<std::mutex> guard(shard.lock);
        for (const auto &entry : shard.records) {
            total += entry.second.size;
        }
    }
    return total;
}

bool MEM_IsTracked(const void *address)
{
    // Only the shard the address belongs to is searched, and only for that exact key: an address
    // in the middle of a block is not found.
    mem_tracker::Shard &shard = mem_tracker::tracker().of(address);
    std::lock_guard<std::mutex> guard(shard.lock);
    return shard.records.count(address) != 0;
}

namespace ns_Velkit {

// ---------------------------------------------------------------- log limits

void CLogLimit::setClockForTesting(NowFn pfnNow)
{
    s_pfnNow.store(pfnNow);
}

void CLogLimit::clearAllForTesting()
{
    // Nothing is erased here; only the epoch moves on.
    ++s_udwEpoch;
}

// ---------------------------------------------------------------- references

int32_t CRefObject::RefCountForTesting()
{
    RWLockReadGuard guard(m_objLock);
    // The lock covers the read alone, so the count may have changed by the time the caller looks
    // at it.
    return m_dwRefCount;
}

// ---------------------------------------------------------------- device tables

OnvifChannelTable CNetOnvif::channelTable()
{
    RWLockReadGuard guard(m_lockChannel);
    return m_mapChannels;
}

std::map<int32_t, NetChannelEntry> CNetWorkOVRA::channelTable() const
{
    RWLockReadGuard guard(m_oChnLock);
    // The map is copied while the guard is held, so a test can walk the result without the lock.
    return m_mapChannels;
}

// ---------------------------------------------------------------- addresses

void CCommonFunc::setLoopbackIPv6ForTesting(bool bTaken)
{
    s_bLoopbackIPv6 = bTaken;
}

// ---------------------------------------------------------------- servers

void CTcpAcceptThread::setBindAddressForTesting(uint32_t udwAddr)
{
    s_udwBindAddr = udwAddr;
}

void CTcpAcceptThread::setBindLoopback6ForTesting(bool bLoopback)
{
    s_bBindLoopback6 = bLoopback;
}

void CTcpAcceptThread::setNoIPv6ForTesting(bool bNone)
{
    s_bNoIPv6 = bNone;
}

void CTmsServerThread::resetListenSettingsForTesting()
{
    // Port, fixed flag and address go back under one lock, so that a reader holding it does not
    // see the default port with an old address.
    std::lock_guard<std::mutex> lock(s_lockSettings);
    s_udwPort = kFirstPort;
    s_bFixedPort = false;
    s_strAddr.clear();
}

void CTmsServerThread::setFrameTimeoutForTesting(uint32_t udwMs)
{
    s_udwFrameTimeoutMs = udwMs;
}

// ---------------------------------------------------------------- core

void setThreadPoolCreateForTesting(ThreadPoolCreateFn pfnCreate)
{
    g_pfnPoolCreate.store(pfnCreate);
}

void JThread::setKillBoundForTesting(uint32_t udwMs)
{
    // Zero stands for the built-in bound, so a test restores it with 0 and cannot ask for a bound
    // of 0 ms. The login timeout and the keep-alive interval below follow the same rule.
    s_udwKillBoundMs.store(udwMs == 0 ? kKillBoundMs : udwMs);
}

void CLoginManager::setLoginTimeoutForTesting(uint32_t udwMs)
{
    s_udwLoginTimeoutMs.store(udwMs == 0 ? kCloudLoginTimeoutMs : udwMs);
}

}  // namespace ns_Velkit

// ---------------------------------------------------------------- relay

void kv_relay::BackChannel::setKeepAliveIntervalForTesting(uint32_t udwMs)
{
    s_udwKeepAliveEveryMs.store(udwMs == 0 ? kKeepAliveEveryMs : udwMs);
}

// ---------------------------------------------------------------- sockets

uint64_t acceptBackOffsForTesting()
{
    // A running total that is not reset here: callers compare two readings, as backOffPace() does.
    return g_ullAcceptBackOffs.load();
}
