// The last Digest challenge the Ovra requests of one device object received.
// One per device object, shared by all its request objects: read before
// every request, written after a challenge, never held during an HTTP
// exchange.
#pragma once

#include <cstddef>
#include <string>

#include "common/bp/velkit_def.h"

namespace ns_Velkit {

// Values are cut to these many characters whenever they are stored: qop,
// algorithm and realm to 63, the nonce to 127, since servers of RFC 7616
// send SHA-256 nonces longer than 63 characters and a cut nonce can never be
// answered pre-emptively.
constexpr size_t kDigestValueMax = 63;
constexpr size_t kDigestNonceMax = 127;

// The values of a challenge: the server nonce, the qop value as quoted there
// (empty: no qop), the algorithm (empty: none named) and the realm.
struct OvraDigestChallenge {
    std::string strNonce;
    std::string strQop;
    std::string strAlgorithm;
    std::string strRealm;
};

class OvraDigestCache {
public:
    OvraDigestCache() = default;
    OvraDigestCache(const OvraDigestCache &) = delete;
    OvraDigestCache &operator=(const OvraDigestCache &) = delete;

    // A copy of the four values, taken under the read lock.
    OvraDigestChallenge read() const;
    // A challenge a request verb answered: all four values.
    void store(const OvraDigestChallenge &stChallenge);
    // A challenge the login read itself: nonce, qop and algorithm; an empty
    // strRealm takes the cached realm under the same lock.
    void storeLogin(const std::string &strNonce, const std::string &strQop, const std::string &strAlgorithm,
                    std::string &strRealm);

private:
    mutable RWLock m_lock;
    OvraDigestChallenge m_stChallenge;
};

}  // namespace ns_Velkit
