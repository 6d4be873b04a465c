// A file of the device fetched into a local path of the caller. The HTTP
// layer writes the body beside that path and replaces it only once the whole
// body arrived; on any failure nothing of the download is left behind and an
// earlier file of that name stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bp/http.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

// The bound of a picture file: the reply bound as the download starts.
constexpr size_t kPictureFileLimit = 0;

// GET pszPath from the device (its own address and port, authenticated) into
// strLocal, a file of at most udwLimit bytes (CHttp's bounds, or
// kPictureFileLimit; longer fails with 202): 0, or the code, logged as
// "operation fail, retcode : %d".
uint32_t ovraDownloadFile(COvraBase &area, const char *pszPath, const std::string &strLocal, size_t udwLimit,
                          const OvraCallSite &site);

}  // namespace ns_Velkit
