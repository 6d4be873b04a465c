// Entry point of every test program: runs the suites with the log kept in
// the build tree, so that no test depends on where the executable lives.
// The library's event servers listen on 127.0.0.1 only (on ::1 for those
// that also take IPv6 peers).
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "src/net/TCPSocket.h"

int main(int argc, char **argv)
{
    ns_Velkit::CTcpAcceptThread::setBindAddressForTesting(htonl(INADDR_LOOPBACK));
    ns_Velkit::CTcpAcceptThread::setBindLoopback6ForTesting(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
