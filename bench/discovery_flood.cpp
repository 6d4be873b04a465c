// One host floods a one-address discovery search with ProbeMatches: every
// probe it receives is answered by many datagrams of many matches, each
// match another endpoint. Prints the datagrams and matches sent, the devices
// reported and the growth of the peak resident size over the searches.
// Exits 1 when a search reports other than one device, or the peak grows by
// more than 16 MiB.
//   bench_discovery_flood [datagrams per probe] [matches per datagram] [searches]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KorvalSDK.h"
#include "platform/discovery/kv_discovery.h"
#include "tests/support/loopback.h"

namespace {

constexpr long kGrowthTargetKiB = 16 * 1024;

std::atomic<size_t> g_devices{0};

void KORVAL_STDCALL onDevice(const DiscoveryDevInfo *, LPVOID)
{
    ++g_devices;
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The flooding host, in a process of its own so that its memory is not
// counted: answers each probe on sock, until the parent closes the pipe.
void flooder(int sock, int stopFd, int datagrams, int matches)
{
    char buf[65536];
    for (;;) {
        pollfd fds[2] = {{sock, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) <= 0 || (fds[1].revents != 0)) {
            return;
        }
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        ssize_t got = recvfrom(sock, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (got <= 0) {
            continue;
        }
        // The probe's MessageID, which the answers quote.
        const std::string probe(buf, static_cast<size_t>(got));
        const size_t open = probe.find("<a:MessageID>") + strlen("<a:MessageID>");
        const std::string id = probe.substr(open, probe.find("</a:MessageID>") - open);
        for (int d = 0; d < datagrams; ++d) {
            std::string text =
                "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
                "xmlns:w=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
                "xmlns:dn=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><e:Header><w:RelatesTo>" +
                id + "</w:RelatesTo></e:Header><e:Body><dn:ProbeMatches>";
            for (int m = 0; m < matches; ++m) {
                text += "<dn:ProbeMatch><w:EndpointReference><w:Address>urn:uuid:flood-" + std::to_string(d) + "-" +
                        std::to_string(m) +
                        "</w:Address></w:EndpointReference><dn:Types>dn:NetworkVideoTransmitter</dn:Types>"
                        "<dn:XAddrs>http://127.0.0.1/onvif/device_service</dn:XAddrs></dn:ProbeMatch>";
            }
            text += "</dn:ProbeMatches></e:Body></e:Envelope>";
            if (text.size() > 65000) {
                text.resize(65000);  // still one datagram, if no longer well formed
            }
            sendto(sock, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&from), sizeof(from));
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    const int datagrams = argc > 1 ? atoi(argv[1]) : 14000;
    const int matches = argc > 2 ? atoi(argv[2]) : 100;
    const int searches = argc > 3 ? atoi(argv[3]) : 3;

    const int sock = korval_test::loopbackSocket(SOCK_DGRAM);
    const uint16_t port = sock < 0 ? 0 : korval_test::boundPort(sock);
    int stop[2];
    if (port == 0 || pipe(stop) != 0) {
        fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 2;
    }
    pid_t child = fork();
    if (child == 0) {
        close(stop[1]);
        flooder(sock, stop[0], datagrams, matches);
        _exit(0);
    }
    close(stop[0]);
    close(sock);

    if (!KORVAL_Init()) {
        fprintf(stderr, "KORVAL_Init failed\n");
        return 2;
    }
    ns_Velkit::DiscoverySetPort(port);
    ns_Velkit::DiscoverySetWaitMs(1000);
    KORVAL_SetDiscoveryCallBack(onDevice, nullptr);
    // One search before measuring: what every search needs is there by then.
    KORVAL_Discovery("127.0.0.1", "127.0.0.1");
    ns_Velkit::DiscoveryWaitSearches();
    const long before = peakKiB();
    bool ok = g_devices.load() == 1;
    double seconds = 0;
    for (int i = 0; i < searches; ++i) {
        g_devices = 0;
        auto start = std::chrono::steady_clock::now();
        KORVAL_Discovery("127.0.0.1", "127.0.0.1");
        ns_Velkit::DiscoveryWaitSearches();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ok = ok && g_devices.load() == 1;
        printf("search %d: devices reported %zu\n", i + 1, g_devices.load());
    }
    const long growth = peakKiB() - before;
    KORVAL_Cleanup();
    close(stop[1]);
    waitpid(child, nullptr, 0);

    printf("per probe: %d datagrams of %d matches (%ld matches)\n", datagrams, matches,
           static_cast<long>(datagrams) * matches);
    printf("peak resident size grew by %ld KiB over %d searches (target: at most %ld KiB)\n", growth, searches,
           kGrowthTargetKiB);
    printf("mean search time: %.2f s (its wait for answers: 1 s)\n", seconds / searches);
    ok = ok && growth <= kGrowthTargetKiB;
    printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
