// The IDs by which the library lists the presets of an ONVIF channel, kept
// with the device's own preset tokens; the channel's preset tours (cruises)
// have IDs of their own the same way. A device that takes the tokens it is
// given (decimal numbers) lists a preset under its number; a device that
// names its presets itself ("P001", "Home") has each name kept under an ID of
// the channel, so that the ID a caller was given reaches that preset.
//
// The ID of a token, each time the device's list is read:
//   1. a token made of decimal digits only: its number;
//   2. a token the channel already keeps: its ID, unless a number of step 1
//      took it;
//   3. a token with digits in it: the number of its last run of digits
//      ("P001" is 1, "cam2_preset12" is 12), when no other preset holds it;
//   4. any other: the lowest ID from 1 up that no preset holds.
// Each step goes through the list in the device's order. Tokens the device no
// longer lists are forgotten; a preset listed without a token is listed as 0.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ns_Velkit {

class OnvifPresetIds {
public:
    // Takes the device's preset tokens, in its order: the ID of each.
    std::vector<int32_t> take(const std::vector<std::string> &vecTokens);
    // The device's list could not be read: the IDs kept stay as they are.
    void markRead() { m_bRead = true; }
    bool isRead() const { return m_bRead; }
    // Some token of the last list read is not a decimal number: the device
    // names its presets itself.
    bool deviceNames() const { return m_bDeviceNames; }

    // The token kept under the ID; false when none.
    bool tokenOf(int32_t dwID, std::string &strToken) const;
    // The ID kept for the token; false when none.
    bool idOf(const std::string &strToken, int32_t &dwID) const;
    // Keeps the token under the ID (a preset just stored), in place of what
    // either had before.
    void keep(int32_t dwID, const std::string &strToken);
    void forget(int32_t dwID);

private:
    std::vector<std::pair<int32_t, std::string>> m_vecIds;
    bool m_bRead = false;
    bool m_bDeviceNames = false;
};

}  // namespace ns_Velkit
