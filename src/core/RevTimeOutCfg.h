// The receive time-outs of the SOAP client, process-wide: they live from the
// moment the library is loaded and survive clean-up.
#pragma once

#include <atomic>
#include <cstdint>

#include "src/core/korval_errors.h"

namespace ns_Velkit {

class RevTimeOutCfg {
public:
    static constexpr uint32_t kDefaultNormal = 5;  // seconds
    static constexpr uint32_t kDefaultFile = 60;
    static constexpr int32_t kMinNormal = 1;
    static constexpr int32_t kMinFile = 30;

    RevTimeOutCfg() : m_udwNormal(kDefaultNormal), m_udwFile(kDefaultFile) {}

    // 0, or 102 (nothing changed) when a value is below its minimum.
    uint32_t set(uint32_t udwNormal, uint32_t udwFile)
    {
        if (static_cast<int32_t>(udwNormal) < kMinNormal || static_cast<int32_t>(udwFile) < kMinFile) {
            return kErrInvalidParam;
        }
        m_udwNormal.store(udwNormal);
        m_udwFile.store(udwFile);
        return 0;
    }
    uint32_t normal() const { return m_udwNormal.load(); }
    uint32_t file() const { return m_udwFile.load(); }

private:
    std::atomic<uint32_t> m_udwNormal;
    std::atomic<uint32_t> m_udwFile;
};

// The one record the ONVIF client reads.
RevTimeOutCfg &soapRevTimeOut();

}  // namespace ns_Velkit
