// Ovra GET requests through COvraBase against the simulated device with
// Digest authentication (the cached challenge signs each request at once, so
// one exchange per request), next to plain libcurl with CURLAUTH_DIGEST and a
// fresh easy handle per request (a challenge and an answer: two exchanges).
// Prints the rate of both and their ratio; the target is a ratio of 1.5.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "devsim.h"
#include "src/ovra/request/OvraBase.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

namespace {

const char kPath[] = "/OVRA/V1.0/System/DeviceInfo";
const char kUser[] = "admin";
const char kPass[] = "bench-pass";

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    int requests = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (requests <= 0) {
        requests = 2000;
    }
    curl_global_init(CURL_GLOBAL_ALL);
    LOG_SetWriteFlag(0);

    devsim::Server dev;
    if (!dev.start()) {
        std::fprintf(stderr, "devsim could not listen on 127.0.0.1\n");
        return 1;
    }
    dev.setAuth(devsim::Auth::DigestMD5, kUser, kPass, true);
    dev.route("GET", kPath, devsim::Reply::envelope(0, R"({"DeviceName":"bench","SerialNum":"0001"})"));

    DevLoginInfo login;
    login.m_strDevIP = "127.0.0.1";
    login.m_udwPort = dev.port();
    login.m_strUserName = kUser;
    login.m_strPassword = kPass;
    OvraDigestCache cache;
    COvraBase area;
    area.setDigestCache(&cache);
    area.setLoginInfo(login);

    // One request fills the cache, as the login would.
    cJSON *created = nullptr, *data = nullptr, *root = nullptr;
    if (area.ovraGetByHeader(kPath, &created, &data, &root) != 0) {
        std::fprintf(stderr, "warm-up request failed\n");
        return 1;
    }
    cJSON_Delete(root);

    dev.clearRequests();
    int failures = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < requests; ++i) {
        root = nullptr;
        if (area.ovraGetByHeader(kPath, &created, &data, &root) != 0) {
            ++failures;
        }
        cJSON_Delete(root);
    }
    double sdkSeconds = secondsSince(start);
    size_t sdkExchanges = dev.requests().size();

    dev.clearRequests();
    const std::string url = dev.url(kPath);
    const std::string credentials = std::string(kUser) + ":" + kPass;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < requests; ++i) {
        CURL *curl = curl_easy_init();
        if (curl == nullptr) {
            ++failures;
            continue;
        }
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_DIGEST);
        curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        long status = 0;
        if (curl_easy_perform(curl) != CURLE_OK ||
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
            ++failures;
        }
        curl_easy_cleanup(curl);
    }
    double curlSeconds = secondsSince(start);
    size_t curlExchanges = dev.requests().size();

    double sdkRate = requests / sdkSeconds;
    double curlRate = requests / curlSeconds;
    std::printf("requests per run        : %d\n", requests);
    std::printf("ovraGetByHeader (Digest): %10.1f requests/s, %zu exchanges\n", sdkRate, sdkExchanges);
    std::printf("libcurl CURLAUTH_DIGEST : %10.1f requests/s, %zu exchanges\n", curlRate, curlExchanges);
    std::printf("ratio                   : %10.2f (target 1.50)\n", sdkRate / curlRate);
    if (failures != 0) {
        std::printf("failed requests         : %d\n", failures);
    }
    dev.stop();
    curl_global_cleanup();
    return failures == 0 ? 0 : 1;
}
