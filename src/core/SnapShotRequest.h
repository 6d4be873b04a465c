// The request of a snapshot into a file: the picture-file record of the
// caller followed by the capture mode, which travels with it and is only
// logged.
#pragma once

#include <cstdint>

#include "KorvalSDK.h"

namespace ns_Velkit {

struct SnapShotRequest {
    PicFileInfo stFile;          // URL, save mode 0, file name; no buffer
    uint32_t udwCaptureMode = 0;
    uint8_t abyRes[256] = {};
};

}  // namespace ns_Velkit
