#include "platform/cloud/stun_probe.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

namespace ns_Velkit {

namespace {

constexpr uint32_t kMagicCookie = 0x2112A442;
constexpr uint16_t kBindingRequest = 0x0001;
constexpr uint16_t kBindingSuccess = 0x0101;
constexpr uint16_t kAttrMappedAddress = 0x0001;
constexpr uint16_t kAttrXorMappedAddress = 0x0020;
constexpr size_t kHeaderSize = 20;

uint16_t read16(const uint8_t *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t read32(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool splitServer(const char *pszServer, std::string &strHost, std::string &strPort)
{
    std::string strText(pszServer);
    const size_t colon = strText.rfind(':');
    if (colon == std::string::npos) {
        strHost = strText;
        strPort = std::to_string(kStunDefaultPort);
    } else {
        strHost = strText.substr(0, colon);
        strPort = strText.substr(colon + 1);
    }
    return !strHost.empty() && !strPort.empty() && strPort.find_first_not_of("0123456789") == std::string::npos;
}

// The mapped address of a Binding success answer to our transaction; every
// length is checked against what was received.
bool parseAnswer(const uint8_t *pData, size_t len, const uint8_t (&abTxn)[12], std::string &strAddr,
                 uint16_t &uwPort)
{
    if (len < kHeaderSize || read16(pData) != kBindingSuccess || read32(pData + 4) != kMagicCookie ||
        std::memcmp(pData + 8, abTxn, sizeof(abTxn)) != 0) {
        return false;
    }
    const size_t udwBody = read16(pData + 2);
    if (udwBody > len - kHeaderSize) {
        return false;
    }
    bool bFound = false;
    const uint8_t *p = pData + kHeaderSize;
    const uint8_t *pEnd = p + udwBody;
    while (pEnd - p >= 4) {
        const uint16_t uwType = read16(p);
        const size_t udwLen = read16(p + 2);
        const uint8_t *pValue = p + 4;
        if (udwLen > static_cast<size_t>(pEnd - pValue)) {
            return false;
        }
        const bool bXor = uwType == kAttrXorMappedAddress;
        // An IPv4 address: reserved byte, family 1, port, address.
        if ((bXor || uwType == kAttrMappedAddress) && udwLen >= 8 && pValue[1] == 0x01 && (!bFound || bXor)) {
            uint16_t uwMapped = read16(pValue + 2);
            uint32_t udwMapped = read32(pValue + 4);
            if (bXor) {
                uwMapped ^= static_cast<uint16_t>(kMagicCookie >> 16);
                udwMapped ^= kMagicCookie;
            }
            struct in_addr stAddr;
            stAddr.s_addr = htonl(udwMapped);
            char szText[INET_ADDRSTRLEN] = {};
            if (inet_ntop(AF_INET, &stAddr, szText, sizeof(szText)) != nullptr) {
                strAddr = szText;
                uwPort = uwMapped;
                bFound = true;
            }
        }
        const size_t udwPadded = (udwLen + 3) & ~static_cast<size_t>(3);
        if (udwPadded > static_cast<size_t>(pEnd - pValue)) {
            break;
        }
        p = pValue + udwPadded;
    }
    return bFound;
}

}  // namespace

bool stunMappedAddress(const char *pszServer, std::string &strAddr, uint16_t &uwPort, uint32_t udwTimeoutMs)
{
    std::string strHost;
    std::string strPort;
    if (pszServer == nullptr || !splitServer(pszServer, strHost, strPort)) {
        return false;
    }
    struct addrinfo stHints;
    std::memset(&stHints, 0, sizeof(stHints));
    stHints.ai_family = AF_INET;
    stHints.ai_socktype = SOCK_DGRAM;
    struct addrinfo *pInfo = nullptr;
    if (getaddrinfo(strHost.c_str(), strPort.c_str(), &stHints, &pInfo) != 0 || pInfo == nullptr) {
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, pInfo->ai_addr, pInfo->ai_addrlen) != 0) {
        freeaddrinfo(pInfo);
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    freeaddrinfo(pInfo);

    uint8_t abRequest[kHeaderSize] = {};
    abRequest[1] = kBindingRequest;
    abRequest[4] = 0x21;
    abRequest[5] = 0x12;
    abRequest[6] = 0xA4;
    abRequest[7] = 0x42;
    uint8_t abTxn[12];
    std::random_device rd;
    for (uint8_t &b : abTxn) {
        b = static_cast<uint8_t>(rd());
    }
    std::memcpy(abRequest + 8, abTxn, sizeof(abTxn));

    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(udwTimeoutMs);
    const uint32_t udwStepMs = udwTimeoutMs / 3 > 0 ? udwTimeoutMs / 3 : 1;
    bool bOk = false;
    for (int attempt = 0; attempt < 3 && !bOk; ++attempt) {
        if (send(fd, abRequest, sizeof(abRequest), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(abRequest))) {
            break;
        }
        const Clock::time_point stepEnd =
            attempt == 2 ? end : std::min(end, Clock::now() + std::chrono::milliseconds(udwStepMs));
        bool bRefused = false;
        while (!bOk) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stepEnd - Clock::now()).count();
            if (left <= 0) {
                break;
            }
            struct pollfd stPoll = {fd, POLLIN, 0};
            if (poll(&stPoll, 1, static_cast<int>(left)) <= 0) {
                continue;
            }
            uint8_t abAnswer[1500];
            const ssize_t got = recv(fd, abAnswer, sizeof(abAnswer), 0);
            if (got < 0) {
                bRefused = errno == ECONNREFUSED;  // nothing listens there
                break;
            }
            // Answers that are not ours are ignored.
            bOk = parseAnswer(abAnswer, static_cast<size_t>(got), abTxn, strAddr, uwPort);
        }
        if (bRefused) {
            break;
        }
    }
    close(fd);
    return bOk;
}

}  // namespace ns_Velkit
