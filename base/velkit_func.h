// Shared static helpers of the protocol code: codecs (Base64, PackBits,
// text conversions), address and URL helpers, the client nonce, directory
// creation, the run-time clock, the small TCP/UDP layer of passive decoding,
// and the credential helpers (RSA, dynamic password, scrambler).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bp/velkit_def.h"
#include "common/bp/jthread.h"
#include "base/kv_rsa.h"

namespace ns_Velkit {

class CTransferCancel;

// How long a passive-decoding connect or send (CCommonFunc) may wait:
// udwIdleMs without progress (0: no bound), after which it fails with 114,
// and never once pCancel (when given) is cancelled, which fails it with -1.
struct SocketWait {
    uint32_t udwIdleMs = 0;
    CTransferCancel *pCancel = nullptr;
};

// Address families as the callers name them.
constexpr int32_t KV_FAMILY_IPV4 = 2;
constexpr int32_t KV_FAMILY_IPV6 = 23;

// Interleaved frame of the TCP sending mode: "$", channel 0, 16-bit length.
constexpr uint32_t kInterleavedPayloadMax = 16000;

constexpr uint32_t kRsaBlockBytes = 128;        // 1,024-bit keys
constexpr uint32_t kRsaPlainMax = 117;          // PKCS#1 v1.5 in one block
constexpr uint32_t kRsaBase64Length = 172;      // Base64 of one block
constexpr uint32_t kRsaDecodeCapacity = 1024;   // output of RSADecode
constexpr uint32_t kScrambleMax = 260;          // bytes of a scrambled credential
constexpr uint32_t kScrambledTextSize = 349;    // Base64 of 260 bytes and a terminator

// A daylight-saving rule: start and end of the POSIX "M" form (month 1..12,
// week 1..5 with 5 the last, weekday 0..6 from Sunday, hour).
struct DSTInfo {
    uint32_t udwStartMonth;
    uint32_t udwStartWeek;
    uint32_t udwStartWeekDay;
    uint32_t udwStartHour;
    uint32_t udwEndMonth;
    uint32_t udwEndWeek;
    uint32_t udwEndWeekDay;
    uint32_t udwEndHour;
};

class CCommonFunc {
public:
    // ---- codecs ----
    // Destination: at least 4 * ceil(length / 3) + 1 characters.
    static int32_t Base64Encode(const uint8_t *pucPlainSrc, uint32_t length, char *pszCodedDst);
    // Bytes written, 0 on failure or when they would exceed capacity.
    static uint32_t Base64Decode(const char *pucCodedSrc, uint32_t capacity, uint8_t *pucPlainDst);
    // Destination: at least length + ceil(length / 128) bytes.
    static uint32_t PackBits(const uint8_t *src, uint32_t length, uint8_t *dst);
    // Destination: rowLength bytes; never written beyond.
    static uint32_t UnPackBits(const uint8_t *src, uint32_t rowLength, uint32_t srcLength, uint8_t *dst);
    // UTF-8 to the locale's multibyte encoding, cut to size - 2 characters.
    static uint32_t UTF8ToMultiBytes(const char *utf8, uint32_t size, char *dst);
    static int32_t StrToInt(const char *text);

    // ---- nonce, addresses, URLs ----
    // 20 lower-case hex digits "%4.4hx%8.8x%8.8x" (counter, random, time),
    // cut to size - 1 characters.
    static int32_t CalcNonce(uint32_t size, char *pszNonce);
    static uint32_t isIPv4Addr(const char *text);
    static uint32_t isIPv6Addr(const char *text);
    // While set, isIPv6Addr takes the loopback address as well, so that a
    // test reaches a simulated device at ::1 as it would one at an address
    // of its own. A test hook (tests/support/hooks): the shipped library has
    // no body for it.
    static void setLoopbackIPv6ForTesting(bool bTaken);
    // Whether two address texts name the same host: two IPv6 addresses are
    // compared as addresses, however each is written ("2001:db8::1" is
    // "2001:DB8:0:0::1"), anything else as text. Null names nothing.
    static bool sameAddress(const char *a, const char *b);
    // Families KV_FAMILY_IPV4 / KV_FAMILY_IPV6; out holds 4 or 16 bytes.
    static int32_t inetPton(int32_t family, const char *text, void *out);
    static int32_t inetNtop(int32_t family, const void *address, uint32_t size, char *out);
    static uint32_t getHostByDomain(const char *domain, std::string &address);
    static uint32_t GetLocalIP(const char *deviceAddress, uint16_t port, std::string &localAddress);
    // addressKind 1: IPv6 ("[host]:port").
    static std::string replaceUrlHost(const std::string &url, const std::string &host, int32_t addressKind,
                                      uint32_t port);
    static void getRtmpStreamName(const std::string &url, std::string &name);
    // Creates the missing directories of a path whose last element is a file
    // name (or empty: the path ends in "/"). An existing directory counts.
    static uint32_t CreateDirectoryW(const char *pszPath);
    // Milliseconds since system start.
    static uint32_t GetRunTime(uint64_t *out);

    // ---- passive decoding sockets ----
    // mode 0 TCP (connected), 1 UDP, other: nothing. The socket does not
    // block; a connect that fails leaves the socket it made in sock.
    static uint32_t connectTcp(const char *address, uint16_t port, uint32_t mode, int *sock,
                               const SocketWait &wait = SocketWait());
    // A send waits while the peer takes the data, however long that is, and
    // within wait's bound while it takes none.
    static uint32_t sendDate(int sock, const char *address, uint16_t port, uint32_t mode, int32_t length,
                             const char *data, const SocketWait &wait = SocketWait());
    static void closeSocket(int sock);

    // ---- credentials ----
    // mode non-zero: E is hexadecimal, 0: decimal. out: 172 characters and a
    // terminator. 0, or 200 on failure (plain over 117 bytes included).
    static uint32_t RSAEncode(uint32_t mode, const char *pszE, const char *pszN, const char *pszPlain, char *out);
    // One 128-byte block decrypted with the library's own key (the context's,
    // read under its lock); out holds 1,024 bytes. The caller terminates or measures the plain text.
    static int32_t RSADecode(const uint8_t *cipher, uint8_t *out);
    static int32_t RSADecodeWithKey(const KvRsaKey *key, const uint8_t *cipher, uint8_t *out, size_t *outLen);
    static int32_t RSAGenKey(KvRsaKey *key);
    // type "A": MD5 of "<time rounded down to 30 s>:<key>:<serial>", 32 hex
    // digits (out: 33 bytes); another type: empty.
    static uint32_t CalcDynamicPasswd(const char *type, const char *key, const char *time, const char *serial,
                                      char *out);
    // in: at most 260 bytes are used; out: kScrambledTextSize bytes.
    static void scramblePasswd(const char *in, char *out);
    // out: kScrambleMax + 1 bytes.
    static void unscramblePasswd(const char *in, char *out);

    // Cryptographic random bytes (the kernel's generator): true on success.
    static bool secureRandom(void *buffer, size_t length);

    // ---- POSIX time-zone texts (velkit_timezone.cpp) ----
    // "CST-8CDT,M3.2.0/2,M11.1.0/2" -> "CST-8", "CDT", "M3.2.0/2,M11.1.0/2". 0 or -1.
    static uint32_t DevideTimeZoneInfo(const char *pszTimeZone, std::string &strStandard, std::string &strDSTName,
                                       std::string &strDSTRule);
    // "CST-8" -> offset -480 minutes (west of UTC) and zone 27. The offset is
    // written whenever the text has one; the zone only when a table row has
    // that offset. 0 or -1.
    static uint32_t GetTimeZoneInfo(const char *pszStandard, uint32_t &udwZone, int32_t &dwOffset);
    // "M3.2.0/2,M11.1.0/2" -> 3, 2, 0, 2, 11, 1, 0, 2. 0 or -1.
    static uint32_t GetDSTInfo(const char *pszDSTRule, DSTInfo &stDSTInfo);

private:
    static std::atomic<bool> s_bLoopbackIPv6;
};

// A fresh "urn:uuid:" message ID (a random version-4 UUID); empty when no
// random bytes can be had.
std::string makeUuid();

uint32_t roundDiv10(int32_t value);
uint32_t getOvraPath(const char *url, char out[260]);
int64_t getTime64(int64_t *out);

// The lock that serialises nonce generation (the Ovra and the SOAP nonce):
// the context's while there is one.
JMutex &nonceLock();

// What the helpers take from the library's global context. The context
// names itself here once it is made and takes itself back before it goes;
// the helpers reach it only through this, and do without it meanwhile.
class IHelperContext {
public:
    virtual ~IHelperContext() = default;
    // Serialises nonce generation.
    virtual JMutex &getNonceLock() = 0;
    // The library's own RSA key pair and the lock it is read under.
    virtual RWLock &rsaKeyLock() = 0;
    virtual const KvRsaKey *rsaKey() = 0;
};

void setHelperContext(IHelperContext *pContext);
// Null while there is no context.
IHelperContext *helperContext();

}  // namespace ns_Velkit
