// A passenger-flow report as the server reads it off its connection (the
// request's head, a body to its Content-Length or to the close, within the
// bound) and parses it: what is kept never exceeds the bound, a complete
// request is exactly its head and body, and the reader never fails on it.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/bp/log_writer.h"
#include "src/event/httpProtocol.h"
#include "src/event/ovra_event_records.h"
#include "src/event/passengerFlow_thread.h"
#include "src/ovra/ovra_manager.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int aSock[2];
    if (size > 65536 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, aSock) != 0) {
        return 0;
    }
    int bufSize = 1 << 20;
    (void)::setsockopt(aSock[1], SOL_SOCKET, SO_SNDBUF, &bufSize, sizeof(bufSize));
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = ::send(aSock[1], data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    ::shutdown(aSock[1], SHUT_WR);
    HttpRequestText stReport;
    HttpReadResult enRead = readHttpRequest(aSock[0], 2000, CPassengerFlowServerThread::kMaxReport, stReport);
    ::close(aSock[0]);
    ::close(aSock[1]);
    if (enRead == HttpReadResult::TimedOut || stReport.strText.size() > CPassengerFlowServerThread::kMaxReport ||
        (enRead == HttpReadResult::Complete && stReport.strText.size() != stReport.udwHeadSize + stReport.udwLength)) {
        std::abort();
    }
    PassengerFlowInfo stInfo = {};
    (void)COvraManager::parsePassengerFlowData(stReport.strText.c_str(), &stInfo);
    return 0;
}
