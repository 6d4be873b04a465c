// The local file of a picture download: the caller's file name (read no
// further than its field) followed by ".jpg", at most 259 characters, with
// the missing directories of the path created.
#pragma once

#include <cstddef>
#include <string>

namespace ns_Velkit {

constexpr size_t kPictureFileNameMax = 259;

// A directory that cannot be created is only logged: the download that
// follows then fails on its own and reports that.
std::string preparePictureFile(const char *pszName, size_t udwFieldSize);

// A text of a caller's record: up to its terminator, never past its field.
std::string fieldText(const char *pszField, size_t udwFieldSize);

// At most udwBufSize - 1 characters of the text into a caller's buffer,
// terminated; nothing when there is no buffer.
void copyBoundedText(const std::string &strText, size_t udwBufSize, char *pszBuf);

}  // namespace ns_Velkit
