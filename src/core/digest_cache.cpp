#include "src/core/digest_cache.h"

namespace ns_Velkit {

namespace {

std::string cut(const std::string &strValue, size_t udwMax)
{
    return strValue.size() <= udwMax ? strValue : strValue.substr(0, udwMax);
}

}  // namespace

OvraDigestChallenge OvraDigestCache::read() const
{
    RWLockReadGuard guard(m_lock);
    return m_stChallenge;
}

void OvraDigestCache::store(const OvraDigestChallenge &stChallenge)
{
    RWLockWriteGuard guard(m_lock);
    m_stChallenge.strNonce = cut(stChallenge.strNonce, kDigestNonceMax);
    m_stChallenge.strQop = cut(stChallenge.strQop, kDigestValueMax);
    m_stChallenge.strAlgorithm = cut(stChallenge.strAlgorithm, kDigestValueMax);
    m_stChallenge.strRealm = cut(stChallenge.strRealm, kDigestValueMax);
}

void OvraDigestCache::storeLogin(const std::string &strNonce, const std::string &strQop,
                                 const std::string &strAlgorithm, std::string &strRealm)
{
    RWLockWriteGuard guard(m_lock);
    m_stChallenge.strNonce = cut(strNonce, kDigestNonceMax);
    m_stChallenge.strQop = cut(strQop, kDigestValueMax);
    m_stChallenge.strAlgorithm = cut(strAlgorithm, kDigestValueMax);
    if (strRealm.empty()) {
        strRealm = m_stChallenge.strRealm;
    }
}

}  // namespace ns_Velkit
