/*
 * Runs the socket helpers against real sockets: a bounded descriptor list, timeouts in seconds,
 * accept with a deadline, loopback pipes and the accessors of an HTTP data record. Each test makes
 * what it needs and gives it back at its end, so no state passes between tests. The accept test
 * plays both peers on one thread.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "common/bp/sock_utils.h"

namespace {

TEST(SockHelpers, FdSetIsBoundedAndDeduplicated)
{
    SockFdSet set;
    set.fd_count = 0;
    int highest = 0;
    sock_fdset_add(5, &set, &highest);
    sock_fdset_add(5, &set, &highest);
    EXPECT_EQ(set.fd_count, 1u);
    EXPECT_EQ(highest, 5);
    // Values 100 to 162 are 63 new descriptors; with the 5 already held they fill the list to
    // exactly 64.
    for (int s = 100; s < 163; ++s) {
        sock_fdset_add(s, &set, &highest);
    }
    EXPECT_EQ(set.fd_count, 64u);
    sock_fdset_add(500, &set, &highest);  // the 65th is not added ...
    EXPECT_EQ(set.fd_count, 64u);
    EXPECT_EQ(highest, 500);  // ... but still raises the highest value
    // Either pointer may be null. Nothing is checked afterwards, so these calls pass by returning.
    sock_fdset_add(1, nullptr, &highest);
    sock_fdset_add(1, &set, nullptr);
}

TEST(SockHelpers, TimeoutsAreSeconds)
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sock_settimeout(s, 10, 5);
    struct timeval tv;
    socklen_t len = sizeof(tv);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, &len), 0);
    EXPECT_EQ(tv.tv_sec, 10);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, &len), 0);
    EXPECT_EQ(tv.tv_sec, 5);
    EXPECT_EQ(sock_close(s), 0);
    EXPECT_EQ(sock_close(-1), 0);
}

TEST(SockHelpers, AcceptTimesOutThenAcceptsAPeer)
{
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    struct sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the memset, so the kernel picks a free one; getsockname below
    // writes it into addr for the connect.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len), 0);

    EXPECT_EQ(sock_accept(listener, nullptr, 1), 0);  // nobody came

    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    // The kernel completes this connect through the listen backlog, before accept is called, so
    // one thread can do both in turn.
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    struct sockaddr_in peer;
    int accepted = sock_accept(listener, &peer, 5);
    EXPECT_GT(accepted, 0);
    EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    sock_close(accepted);
    sock_close(client);
    sock_close(listener);
}

TEST(LoopbackPipeTest, TwoPipesHaveDistinctPortsAndWake)
{
    LoopbackPipe a, b;
    ASSERT_EQ(create_pipe(&a), 0);
    ASSERT_EQ(create_pipe_wrapper(&b), 0);
    // Both pipes are open at once here, so equal ports would mean a clash.
    EXPECT_NE(a.readPort, b.readPort);
    EXPECT_NE(a.writePort, b.writePort);
    EXPECT_GE(a.readPort, kPipePortFirst);
    EXPECT_LT(b.writePort, kPipePortEnd);
    for (LoopbackPipe *p : {&a, &b}) {
        const char wake = 'w';
        EXPECT_EQ(pipe_write_wrapper(p, &wake, 1), 1);
        // One written byte must make the read end readable within five seconds; it is never read
        // out.
        struct pollfd pfd = {p->readSocket, POLLIN, 0};
        EXPECT_EQ(::poll(&pfd, 1, 5000), 1);
    }
    EXPECT_EQ(create_pipe(nullptr), -1);
    EXPECT_EQ(pipe_write(nullptr, "x", 1), -1);
    close_pipe(&a);
    close_pipe(&b);
}

TEST(HttpDataRecord, LockedAccessors)
{
    auto *data = KV_NEW(ns_Velkit::CHttpData);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getSocket(), -1);
    data->setSocket(9);
    data->setResponse("reply");
    data->setResponseState(2);
    // rcvData returns a reference, so the append reaches the record itself and shows in the later
    // call.
    data->rcvData() += "abc";
    EXPECT_EQ(data->getSocket(), 9);
    EXPECT_EQ(data->getResponse(), "reply");
    EXPECT_EQ(data->getResponseState(), 2u);
    EXPECT_EQ(data->rcvData(), "abc");
    data->ReleaseRef();
}

}  // namespace
