// The road of every export that opens a play session (live view, playback,
// downloads, voice, local files): a session set up and registered under its
// play handle before its stream opens, removed again when the opening fails,
// and taken out of the registry by its stop export.
#pragma once

#include <cstdint>

#include "src/api/export_frame.h"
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

}  // namespace ns_Velkit
