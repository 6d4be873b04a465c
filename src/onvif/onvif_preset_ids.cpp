#include "src/onvif/onvif_preset_ids.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

namespace ns_Velkit {

namespace {

constexpr int64_t kLargestId = std::numeric_limits<int32_t>::max();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number the digits spell; -1 beyond the largest ID.
int64_t numberOf(const std::string &strDigits)
{
    int64_t llValue = 0;
    for (char c : strDigits) {
        llValue = llValue * 10 + (c - '0');
        if (llValue > kLargestId) {
            return -1;
        }
    }
    return llValue;
}

// The number of a token made of digits only; -1 for any other token.
int64_t decimalToken(const std::string &strToken)
{
    if (strToken.empty() || !std::all_of(strToken.begin(), strToken.end(), isDigit)) {
        return -1;
    }
    return numberOf(strToken);
}

// The number of the token's last run of digits; -1 when it has none.
int64_t lastDigits(const std::string &strToken)
{
    const size_t uEnd = strToken.find_last_of("0123456789");
    if (uEnd == std::string::npos) {
        return -1;
    }
    size_t uStart = uEnd;
    while (uStart > 0 && isDigit(strToken[uStart - 1])) {
        --uStart;
    }
    return numberOf(strToken.substr(uStart, uEnd - uStart + 1));
}

}  // namespace

std::vector<int32_t> OnvifPresetIds::take(const std::vector<std::string> &vecTokens)
{
    const size_t n = vecTokens.size();
    std::vector<int64_t> vecIds(n, -1);
    std::set<int64_t> setTaken;
    // A token the list names twice is one preset.
    auto settle = [&](size_t i, int64_t llId) {
        for (size_t j = 0; j < n; ++j) {
            if (vecTokens[j] == vecTokens[i]) {
                vecIds[j] = llId;
            }
        }
        setTaken.insert(llId);
    };
    auto isFree = [&](int64_t llId) { return llId >= 0 && setTaken.count(llId) == 0; };

    for (size_t i = 0; i < n; ++i) {
        const int64_t llId = decimalToken(vecTokens[i]);
        if (vecIds[i] < 0 && isFree(llId)) {
            settle(i, llId);
        }
    }
    // A preset without a token cannot be named in a request: listed as 0,
    // kept under nothing.
    for (size_t i = 0; i < n; ++i) {
        if (vecTokens[i].empty()) {
            vecIds[i] = 0;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        int32_t dwKept = 0;
        if (vecIds[i] < 0 && idOf(vecTokens[i], dwKept) && isFree(dwKept)) {
            settle(i, dwKept);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const int64_t llId = lastDigits(vecTokens[i]);
        if (vecIds[i] < 0 && llId > 0 && isFree(llId)) {
            settle(i, llId);
        }
    }
    int64_t llNext = 1;
    for (size_t i = 0; i < n; ++i) {
        if (vecIds[i] < 0) {
            while (!isFree(llNext)) {
                ++llNext;
            }
            settle(i, llNext);
        }
    }

    m_vecIds.clear();
    m_bDeviceNames = false;
    std::vector<int32_t> vecOut(n);
    for (size_t i = 0; i < n; ++i) {
        vecOut[i] = static_cast<int32_t>(vecIds[i]);
        std::string strKnown;
        if (!vecTokens[i].empty() && !tokenOf(vecOut[i], strKnown)) {
            m_vecIds.emplace_back(vecOut[i], vecTokens[i]);
        }
        m_bDeviceNames = m_bDeviceNames || (!vecTokens[i].empty() && decimalToken(vecTokens[i]) < 0);
    }
    m_bRead = true;
    return vecOut;
}

bool OnvifPresetIds::tokenOf(int32_t dwID, std::string &strToken) const
{
    for (const auto &entry : m_vecIds) {
        if (entry.first == dwID) {
            strToken = entry.second;
            return true;
        }
    }
    return false;
}

bool OnvifPresetIds::idOf(const std::string &strToken, int32_t &dwID) const
{
    for (const auto &entry : m_vecIds) {
        if (entry.second == strToken) {
            dwID = entry.first;
            return true;
        }
    }
    return false;
}

void OnvifPresetIds::keep(int32_t dwID, const std::string &strToken)
{
    m_vecIds.erase(std::remove_if(m_vecIds.begin(), m_vecIds.end(),
                                  [&](const std::pair<int32_t, std::string> &entry) {
                                      return entry.first == dwID || entry.second == strToken;
                                  }),
                   m_vecIds.end());
    m_vecIds.emplace_back(dwID, strToken);
}

void OnvifPresetIds::forget(int32_t dwID)
{
    m_vecIds.erase(std::remove_if(m_vecIds.begin(), m_vecIds.end(),
                                  [&](const std::pair<int32_t, std::string> &entry) { return entry.first == dwID; }),
                   m_vecIds.end());
}

}  // namespace ns_Velkit
