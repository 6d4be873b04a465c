// COvraManager: the per-device Ovra request hub. This header carries its
// static services that every Ovra request passes through (authorization
// lines, the challenge reader, the reply envelope, URL encoding) and the
// digest challenge cache each device object shares with its request objects.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/velkit_def.h"
#include "src/core/DevLoginInfo.h"

namespace ns_Velkit {

// Values are cut to these many characters whenever they are stored: qop,
// algorithm and realm to 63, the nonce to the 127 its buffer holds, since
// servers of RFC 7616 send SHA-256 nonces longer than 63 characters and a cut
// nonce can never be answered pre-emptively.
constexpr size_t kDigestValueMax = 63;
constexpr size_t kDigestNonceMax = 127;

// The last challenge an Ovra request of the device received; one per device
// object, read under the read lock before every request and written under
// the write lock after a challenge. Never held during an HTTP exchange.
struct OvraDigestCache {
    RWLock lock;
    char szNonce[kDigestNonceMax + 1] = {};
    char szQop[kDigestValueMax + 1] = {};
    char szAlgorithm[kDigestValueMax + 1] = {};
    char szRealm[kDigestValueMax + 1] = {};
};

// Stores a value into a cache text of at most udwMax characters, terminated;
// nothing for a null text.
void storeDigestText(char *pszDst, const std::string &strValue, size_t udwMax);

// One challenge of a "WWW-Authenticate:" line: its scheme and auth-params
// (names as sent, values unquoted).
struct AuthChallenge {
    std::string scheme;
    std::vector<std::pair<std::string, std::string>> params;
};

// Display-format name ("1920x1080@60") to code: 1 found; 0 with code 255.
int32_t ZRFormat_atoi(const char *pszName, uint32_t &udwCode);
// Code to name (at most 31 characters): 1 found; 0 with the name untouched.
int32_t ZRFormat_itoa(uint32_t udwCode, char szName[32]);

class COvraManager {
public:
    // ---- reply envelope ---------------------------------------------------
    // 0 with the nodes handed out; the accepted statuses 11201, 11211 and 3
    // also hand them out. 102 null text, 202 no JSON / no Response / no Data,
    // 5 ResponseCode 5, any other device status unchanged (-1 with no code).
    // The caller deletes *ppRoot once the nodes are read.
    static uint32_t parseResponse(const char *pszRetBuf, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);
    // As parseResponse, but a non-zero status is only logged: Data present is 0.
    static uint32_t parseResponseIgnoreStatus(const char *pszRetBuf, cJSON **ppCreatedID, cJSON **ppData,
                                              cJSON **ppRoot);
    // Percent-encodes udwLength bytes; digits, letters, "/" and "." stay.
    // -1 for a null text or when the result and its terminator do not fit
    // udwDstSize bytes (the destination is then empty).
    static int32_t urlEncode(uint32_t udwLength, const char *pszSrc, char *pszDst, uint32_t udwDstSize);

    // ---- authentication ---------------------------------------------------
    // True when the text holds "WWW-Authenticate:" (exact case).
    static bool hasAuthChallenge(const std::string &strReply);
    // The challenges of every "WWW-Authenticate:" line of the reply, in order.
    static std::vector<AuthChallenge> readAuthChallenges(const std::string &strReply);
    // True when one of the challenges names the scheme (any case).
    static bool offersAuthScheme(const std::string &strReply, const char *pszScheme);
    // The value of the named parameter of the reply's Digest challenge (of its
    // first challenge when none is Digest); left unchanged when absent.
    static void getChallengeValue(const std::string &strText, const std::string &strName, std::string &strValue);

    // The pre-emptive Digest line from a cached challenge, with the record's
    // user name, realm and password; empty when no nonce is cached.
    static std::string buildDigestAuthorization(const std::string &strMethod, const DevLoginInfo &stLoginInfo,
                                                const std::string &strNonce, const std::string &strQop,
                                                const std::string &strUri, const std::string &strAlgorithm);
    // Reads qop, algorithm, realm and nonce of the reply's challenge (a value
    // the challenge lacks stays as given, the realm starts empty), builds the
    // Digest answer and sets the record's realm to the challenge's.
    static void parseAuthChallenge(DevLoginInfo &stLoginInfo, const std::string &strMethod,
                                   const std::string &strReply, const std::string &strUri, std::string &strNonce,
                                   std::string &strQop, std::string &strAlgorithm, std::string &strLine);
    static void buildDigestFromChallenge(DevLoginInfo &stLoginInfo, const std::string &strMethod,
                                         const std::string &strUri, const std::string &strReply,
                                         std::string &strNonce, std::string &strQop, std::string &strAlgorithm,
                                         std::string &strLine);
    // A Digest line; strMethod is the method tag ("GET:", "PUT:" ...). SHA-256
    // only for the exact text "SHA-256", otherwise MD5; nc is always 00000001.
    static std::string buildDigestLine(const std::string &strMethod, const std::string &strUser,
                                       const std::string &strRealm, const std::string &strPassword,
                                       const std::string &strNonce, const std::string &strQop,
                                       const std::string &strUri, const std::string &strAlgorithm);
    static void buildBasicAuthorization(const std::string &strUser, const std::string &strPassword,
                                        std::string &strLine);
    static std::string buildNonceAuthorization(const std::string &strNonce);

    // ---- alarm type names <-> codes ----------------------------------------
    // Name of AlarmInfoTypeTable to its code: 0, or 11 (code untouched).
    static uint32_t convertToAlarmType(const char *pszName, uint32_t &udwCode);
    // Name to code over AlarmTypeTable / AlarmSubTypeTable; 65535 when absent.
    static uint32_t getAlarmTypeByName(const char *pszName);
    static uint32_t getAlarmSubTypeByName(const char *pszName);
    // Decimal code text (read as atoi reads it) to name: 0, or 65535 with the
    // name untouched.
    static uint32_t getAlarmTypeNameByText(const char *pszCode, std::string &strName);
    static uint32_t getAlarmSubTypeNameByText(const char *pszCode, std::string &strName);
    static uint32_t getAlarmSubTypeName(uint32_t udwCode, std::string &strName);
    static uint32_t getAlarmTypeName(uint32_t udwType, std::string &strName);
    // Comma-separated code list to the comma-separated name list, appended to
    // strOut: 0, or 101 for a null list or a list without any item. The
    // caller's list is left as it is.
    static uint32_t getAlarmDescribes(const char *pszList, std::string &strOut);
    static uint32_t getAlarmSubDescribes(const char *pszList, std::string &strOut);
};

}  // namespace ns_Velkit
