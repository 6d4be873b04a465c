// A play session (live view, playback, voice). Its address is the play
// handle; the session is kept alive by the reference the play-handle
// registry holds and by the references that lookups take.
#pragma once

#include <cstdint>
#include <string>

#include "base/velkit_def.h"

namespace ns_Velkit {

class CNetMedia : public CRefObject {
public:
    CNetMedia() = default;
    // The device and channel are fixed when the session is opened, so they
    // are read without a lock.
    CNetMedia(void *lpUserID, uint32_t udwChannel) : m_lpUserID(lpUserID), m_udwChannel(udwChannel) {}
    ~CNetMedia() override = default;

    // Stops the stream and the player of the session (a logout of its device).
    virtual void closeMedia() {}
    // The user handle of the device the session belongs to.
    virtual void *getUserID() { return m_lpUserID; }
    // The channel the session plays.
    uint32_t getChannel() const { return m_udwChannel; }
    // A new dynamic password for the session's stream; 0 when there is
    // nothing to do or it was taken.
    virtual uint32_t setDynamicPasswd(const std::string &strPassword)
    {
        (void)strPassword;
        return 0;
    }

private:
    void *const m_lpUserID = nullptr;
    const uint32_t m_udwChannel = 0;
};

}  // namespace ns_Velkit
