// The end of a session's long transfers (a file moved, a stream pushed to a
// decoder), given from another thread: the session's logout or the stream's
// stop ends what is in flight and refuses what would start after it, and the
// library's clean-up does so for every session at once. A transfer waits on
// its socket and on fd() together (waitSocket below); fd() becomes readable
// when the transfers are ended and stays so.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ns_Velkit {

class CTransferCancel {
public:
    CTransferCancel();
    ~CTransferCancel();
    CTransferCancel(const CTransferCancel &) = delete;
    CTransferCancel &operator=(const CTransferCancel &) = delete;

    // Ends every transfer waiting on fd() now and every later one.
    void cancel();
    bool cancelled() const;
    // A descriptor to wait on for reading beside the transfer's socket; -1
    // when none can be made (the transfer then ends at its deadline only).
    int fd();
    // Waits that long, or less when the cancel comes meanwhile: false when
    // it has come.
    bool waitFor(std::chrono::milliseconds duration);

    // cancel() of every object that exists now.
    static void cancelAll();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cancelled;
    bool m_bCancelled = false;
    int m_iEventFd = -1;  // made on the first fd()
};

enum class SockReady { Yes, TimedOut, Ended };

// Waits until the socket is ready for events (or in error or hung up: the
// call that follows tells which), at most until tEnd (time_point::max(): no
// bound) and not once pCancel, when given, is cancelled. A wait that fails
// is Ended.
SockReady waitSocket(int iSock, short events, std::chrono::steady_clock::time_point tEnd, CTransferCancel *pCancel);

}  // namespace ns_Velkit
