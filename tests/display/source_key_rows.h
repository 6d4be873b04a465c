// The credential flag x key mode table every request that sends a video
// source answers alike: only the two key requests' modes protect the PIN as
// they stand; any other mode fetches the key first.
#pragma once

#include <cstdint>
#include <string>

#include "src/core/DevLoginInfo.h"
#include "src/ovra/request/OvraBase.h"
#include "tools/devsim/request/ovra_device.h"

namespace zr_test {

struct SourceKeyRow {
    uint32_t udwFlag;
    int32_t dwMode;
    bool bFetchesKey;
};

inline const SourceKeyRow (&sourceKeyRows())[9]
{
    static const SourceKeyRow kRows[9] = {
        {0, 2, false}, {0, 0, false}, {0, 1, false}, {0, -1, false},
        {1, 2, false}, {1, 0, false}, {1, 1, true},  {1, 3, true}, {1, -1, true},
    };
    return kRows;
}

inline std::string sourceKeyTrace(const SourceKeyRow &row)
{
    return "flag " + std::to_string(row.udwFlag) + ", key mode " + std::to_string(row.dwMode);
}

// The display object's key mode, with the key texts of that mode.
inline void setSourceKeyMode(ns_Velkit::COvraBase &display, const devsim::OvraDevice &device, int32_t dwMode)
{
    ns_Velkit::DevLoginInfo st = display.getLoginInfo();
    st.m_enAuthMode = dwMode;
    st.m_strRSAPublicKeyE = dwMode == 0 ? device.rsaExponentDecimal() : device.rsaExponentHex();
    st.m_strRSAPublicKeyN = device.rsaModulusHex();
    display.setLoginInfo(st);
}

}  // namespace zr_test
