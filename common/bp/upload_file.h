// A caller's file that a request sends to a device, opened and read by the
// library itself. Only a regular file is taken: the file is opened without
// waiting (a FIFO nobody writes to would hold open(2) for ever, where no
// time-out applies), and a FIFO, a directory or a device is refused before
// anything is sent. It is read up to the length it had when it was opened;
// a read that fails, or an end that comes before that length (the file was
// cut meanwhile), fails the transfer instead of ending the file there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ns_Velkit {

class CUploadFile {
public:
    CUploadFile() = default;
    ~CUploadFile();
    CUploadFile(const CUploadFile &) = delete;
    CUploadFile &operator=(const CUploadFile &) = delete;

    // Opens the file for reading: 0; KORVAL_E_INVALID_PARAM (102) for a
    // path that names anything but a regular file; -1 when it cannot be
    // opened (missing, unreadable). Logged.
    int32_t open(const char *pszPath);
    uint64_t size() const { return m_ddwSize; }
    // The part of the path after its last "/": the name the file is sent
    // under.
    std::string name() const;

    // Up to udwLength bytes of the file into pBuffer: their number, 0 at the
    // length it had when opened, and 0 with failed() set when the read
    // failed or the file ended before that length (logged once).
    size_t read(char *pBuffer, size_t udwLength);
    // Reads again from ddwOffset (a transfer sent again): false when it
    // cannot.
    bool seek(uint64_t ddwOffset);
    bool failed() const { return m_bFailed; }

private:
    std::string m_strPath;
    int m_iFd = -1;
    uint64_t m_ddwSize = 0;
    uint64_t m_ddwOffset = 0;
    bool m_bFailed = false;
};

}  // namespace ns_Velkit
