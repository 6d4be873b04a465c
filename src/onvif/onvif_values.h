// Small conversions between the values of SOAP messages and the records of
// the ONVIF service objects.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace ns_Velkit {

// A request text for gSOAP, which only reads the texts it sends.
inline char *soapText(const std::string &strText)
{
    return const_cast<char *>(strText.c_str());
}

// A coordinate of the device's -1..1 square kept on it: a value past an
// edge is that edge, so that what is scaled to the picture's grid stays on
// it. False for a value that is not a number (no place on the square).
inline bool onvifOnSquare(float fValue, float &fOnSquare)
{
    if (std::isnan(fValue)) {
        return false;
    }
    fOnSquare = fValue < -1.0f ? -1.0f : fValue > 1.0f ? 1.0f : fValue;
    return true;
}

// A float truncated toward zero; negative (and not-a-number) is 0, and a
// value beyond the type's range its largest value.
inline uint32_t onvifFloatToU32(float fValue)
{
    if (!(fValue >= 0.0f)) {
        return 0;
    }
    if (fValue >= 4294967295.0f) {
        return UINT32_MAX;
    }
    return static_cast<uint32_t>(fValue);
}

// A float truncated toward zero and kept within the type's range (not a
// number: 0).
inline int32_t onvifFloatToI32(float fValue)
{
    if (std::isnan(fValue)) {
        return 0;
    }
    if (fValue >= 2147483647.0f) {
        return INT32_MAX;
    }
    if (fValue <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(fValue);
}

}  // namespace ns_Velkit
