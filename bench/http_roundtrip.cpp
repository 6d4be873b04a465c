// Round trips of CHttp against the simulated device on loopback: one fresh
// connection per request, as the client always does. Prints figures only.
#include <chrono>
#include <cstdio>
#include <string>

#include "common/bp/http.h"
#include "devsim.h"

using namespace ns_Velkit;

// Times two sequential loops against one in-process device, first a small JSON PUT and then a
// 200,000-byte picture GET, and prints the mean of each. Both loops reuse `result`, and a single
// failed request ends the program with 1, so a printed mean covers successful requests only.
int main()
{
    devsim::Server sim;
    if (!sim.start()) {
        fprintf(stderr, "cannot start the simulated device\n");
        return 1;
    }
    sim.route("PUT", "/OVRA/V1.0/Bench", devsim::Reply::envelope(0, "{\"Value\":1}"));
    sim.route("GET", "/pic.jpg", devsim::Reply::binary(std::string(200000, 'p'), "image/jpeg"));
    const std::string putUrl = sim.url("/OVRA/V1.0/Bench");
    const std::string picUrl = sim.url("/pic.jpg");
    constexpr int kRounds = 500;
    std::string result;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        if (CHttp::httpPutAll(putUrl.c_str(), "", "{\"Key\":1}", result) != 0) {
            fprintf(stderr, "request failed\n");
            return 1;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Seconds become microseconds per request: 0.25 s over 500 rounds prints 500.0 us.
    printf("json PUT round trip: %.1f us each (%d requests)\n", seconds * 1e6 / kRounds, kRounds);

    // Sized to the byte count of the served picture and allocated before the clock restarts, so
    // its cost stays out of the figure.
    std::string buffer(200000, '\0');
    int32_t received = 0;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        if (CHttp::ovraGetImageDataByHeader(picUrl.c_str(), "", static_cast<int32_t>(buffer.size()), &buffer[0],
                                            &received, result) != 0) {
            fprintf(stderr, "picture failed\n");
            return 1;
        }
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // MB here means 10^6 bytes: 500 pictures are 100 MB, so 0.5 s prints 1000.0 us and 200.0 MB/s.
    printf("200 kB picture download: %.1f us each, %.1f MB/s\n", seconds * 1e6 / kRounds,
           200000.0 * kRounds / seconds / 1e6);
    sim.stop();
    return 0;
}
