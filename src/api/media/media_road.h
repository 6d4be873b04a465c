// The road of every export that opens a play session (live view, playback,
// downloads, voice, local files): a session set up and registered under its
// play handle before its stream opens, removed again when the opening fails,
// and taken out of the registry by its stop export.
#pragma once

#include <cstdint>

#include "src/api/core/export_frame.h"
#include "src/media/NetMedia.h"

namespace ns_Velkit {

struct MediaSetup {
    void *lpUserID = nullptr;
    uint32_t udwDevType = 0xFFFF;
    uint32_t udwChannel = 0;
    uint32_t udwKind = kMediaNone;
    uint32_t udwCloudStream = 0;
    uint32_t udwFastStart = 0;
    uint32_t udwPlaybackOption = 0;
    const StreamDataCBInfo *pstStreamDataCB = nullptr;  // null: none
};

// A new session set up as told and registered: the media layers' first
// block finds it. Null for lack of memory (105 stored).
CNetMedia *registerMedia(const ExportSite &site, const MediaSetup &setup);
// Removes a session whose opening failed (it has closed what it opened) and
// stores the code.
void discardMedia(CNetMedia *pMedia, uint32_t udwCode);
// The session of a stop export, out of the registry with the registry's
// reference: the export closes it and releases it. Null when the handle is
// not registered ("Not find the play handle : %p", 2003).
CNetMedia *takeMedia(const ExportSite &site, void *lpPlayHandle);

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
