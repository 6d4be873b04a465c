// The road of every export that opens a play session (live view, playback,
// downloads, voice, local files): a session set up and registered under its
// play handle before its stream opens, held by its opening export for the
// whole call, removed again when the opening fails, and taken out of the
// registry by its stop export.
#pragma once

#include <cstdint>

#include "src/api/core/export_frame.h"
#include "src/media/NetMedia.h"

namespace ns_Velkit {

struct MediaSetup {
    void *lpUserID = nullptr;
    bool bOfDevice = true;  // lpUserID is a device the export found (false: only compared at its logout)
    uint32_t udwDevType = 0xFFFF;
    uint32_t udwChannel = 0;
    uint32_t udwKind = kMediaNone;
    uint32_t udwCloudStream = 0;
    uint32_t udwFastStart = 0;
    uint32_t udwPlaybackOption = 0;
    const StreamDataCBInfo *pstStreamDataCB = nullptr;  // null: none
};

// The opening export's hold on the session it registered: a reference of
// its own for the length of the call, whatever the registry's does meanwhile
// (the logout of the device removes it). The export ends it either way:
// fail() when its open failed, hand() when it succeeded; a hold ended by
// neither removes the session as fail() does, storing nothing.
class MediaOpening {
public:
    MediaOpening() = default;
    MediaOpening(const ExportSite &site, const MediaSetup &setup, CNetMedia *pMedia);
    ~MediaOpening();
    MediaOpening(MediaOpening &&other) noexcept;
    MediaOpening(const MediaOpening &) = delete;
    MediaOpening &operator=(const MediaOpening &) = delete;
    MediaOpening &operator=(MediaOpening &&) = delete;

    explicit operator bool() const { return m_pMedia != nullptr; }
    CNetMedia *operator->() const { return m_pMedia; }
    CNetMedia &operator*() const { return *m_pMedia; }
    CNetMedia *get() const { return m_pMedia; }

    // The open failed and closed what it had opened: the handle leaves the
    // registry (unless a logout took it) and the code is stored. Null.
    CNetMedia *fail(uint32_t udwCode);
    // The open succeeded: the session, now the application's. Null, with
    // 101200 stored, when the device was logged out meanwhile; what the open
    // opened is closed then, by this export or by the logout. Null for an
    // empty hold (its failure stored when it was made).
    CNetMedia *hand();

private:
    void drop();

    const ExportSite *m_pSite = nullptr;
    CNetMedia *m_pMedia = nullptr;
    bool m_bOfDevice = false;  // the session's user ID is a device, whose logout ends it
};

// A new session set up as told, registered and held by the caller. Empty
// for lack of memory (105 stored).
MediaOpening registerMedia(const ExportSite &site, const MediaSetup &setup);
// The session of a stop export, out of the registry with the registry's
// reference: the export closes it and releases it. Null when the handle is
// not registered, or is not yet handed out by its opening export ("Not find
// the play handle : %p", 2003).
CNetMedia *takeMedia(const ExportSite &site, void *lpPlayHandle);
// The sessions of a device, out of the registry: those open are closed (their
// relay sessions all together, within one close deadline), those still being
// opened are left to their opening export (KORVAL_Logout).
void closeMediaOfDevice(void *lpUserID);

// A play-handle export whose failure record names more than (code, handle):
// logFail(code) writes it; pszSucceed, when given, is logged at level 3
// with the handle.
template <typename Op, typename LogFail>
BOOL mediaCallLogged(const ExportSite &site, void *lpPlayHandle, std::initializer_list<ArgCheck> args, Op &&op,
                     LogFail &&logFail, const char *pszSucceed = nullptr,
                     const char *pszNotFound = "Not find the play handle : %p")
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CNetMedia *pMedia = lookupMediaAs(site, lpPlayHandle, pszNotFound);
    if (pMedia == nullptr) {
        return FALSE;
    }
    const uint32_t udwResult = static_cast<uint32_t>(op(*pMedia));
    releaseObject(pMedia);
    if (udwResult != 0) {
        logFail(udwResult);
        storeLastError(udwResult);
        return FALSE;
    }
    if (pszSucceed != nullptr) {
        logAt(site, LOG_LEVEL_INF, pszSucceed, lpPlayHandle);
    }
    return TRUE;
}

// A process-wide media export: op() answers 0 or the code.
template <typename Op, typename LogFail>
BOOL mediaLibCall(const ExportSite &site, std::initializer_list<ArgCheck> args, Op &&op, LogFail &&logFail)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    const uint32_t udwResult = static_cast<uint32_t>(op());
    if (udwResult != 0) {
        logFail(udwResult);
        storeLastError(udwResult);
        return FALSE;
    }
    return TRUE;
}

}  // namespace ns_Velkit
