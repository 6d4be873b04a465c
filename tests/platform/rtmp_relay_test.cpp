// The RTMP relay's accept road in a process out of descriptors: the client's
// connection waits in the relay's backlog, the relay tries again at the
// pace of the back-off rather than at once, and relays it to the server once
// descriptors are back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/rtmp/rtmp_relay.h"
#include "support/descriptor_hog.h"

namespace {

sockaddr_in loopback(uint16_t uwPort)
{
    sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    stAddr.sin_port = htons(uwPort);
    return stAddr;
}

TEST(RtmpRelay, OutOfDescriptorsTheAcceptBacksOffAndTheClientIsRelayedOnceTheyAreBack)
{
    // The RTMP server the relay connects to.
    const int iServer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in stServer = loopback(0);
    socklen_t len = sizeof(stServer);
    ASSERT_EQ(::bind(iServer, reinterpret_cast<sockaddr *>(&stServer), sizeof(stServer)), 0);
    ASSERT_EQ(::listen(iServer, 4), 0);
    ASSERT_EQ(::getsockname(iServer, reinterpret_cast<sockaddr *>(&stServer), &len), 0);
    kv_rtmp::RtmpRelay relay;
    ASSERT_TRUE(relay.start("127.0.0.1", ntohs(stServer.sin_port), 5000));

    const int iClient = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    korval_test::DescriptorHog hog;
    ASSERT_TRUE(hog.takeAllBut(0));
    const uint64_t ullStart = acceptBackOffsForTesting();
    const sockaddr_in stRelay = loopback(relay.port());
    ASSERT_EQ(::connect(iClient, reinterpret_cast<const sockaddr *>(&stRelay), sizeof(stRelay)), 0);
    const korval_test::BackOffPace stPace = korval_test::backOffPace(ullStart, 10);
    EXPECT_GE(stPace.ullTried, 10u);
    EXPECT_LE(stPace.ullTried, stPace.ullAllowed)
        << stPace.ullTried << " failed accepts in " << stPace.llElapsedMs << " ms";

    hog.giveBack();
    pollfd stWait = {iServer, POLLIN, 0};
    EXPECT_EQ(::poll(&stWait, 1, 30000), 1);
    relay.stop();
    ::close(iClient);
    ::close(iServer);
}

}  // namespace
