/*
 * Serves the bytes of one regular file in order, bounded by the size fstat() gave at opening. Once
 * open() has stored the descriptor, read() moves m_ddwOffset along with the descriptor's own
 * position, and seek() sets both. A read that fails sets m_bFailed, which makes later reads return
 * 0 until a seek() succeeds, so failed() is what tells the real end from a broken read. The
 * destructor closes the descriptor.
 */
#include "common/bp/upload_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"

namespace ns_Velkit {

CUploadFile::~CUploadFile()
{
    if (m_iFd >= 0) {
        ::close(m_iFd);
    }
}

int32_t CUploadFile::open(const char *pszPath)
{
    // An object takes one file: once it is open, a second call returns -1 and the first file
    // stays. After a failed open m_iFd is still -1, so another try is allowed.
    if (pszPath == nullptr || m_iFd >= 0) {
        return -1;
    }
    m_strPath = pszPath;
    // O_NONBLOCK: opening a FIFO returns at once, writer or not; for a
    // regular file it changes nothing.
    const int iFd = ::open(pszPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (iFd < 0) {
        KLOG_ERR("Open file fail, errno : %d, file : %s", errno, pszPath);
        return -1;
    }
    struct stat stInfo {};
    if (fstat(iFd, &stInfo) != 0) {
        KLOG_ERR("Open file fail, errno : %d, file : %s", errno, pszPath);
        ::close(iFd);
        return -1;
    }
    if (!S_ISREG(stInfo.st_mode)) {
        KLOG_ERR("Invalid param, not a regular file, mode : 0%o, file : %s", static_cast<unsigned>(stInfo.st_mode),
                 pszPath);
        ::close(iFd);
        return static_cast<int32_t>(KORVAL_E_INVALID_PARAM);
    }
    // A regular file is read as any other: blocking, so that no file system
    // answers a read with EAGAIN.
    const int iFlags = fcntl(iFd, F_GETFL);
    if (iFlags < 0 || fcntl(iFd, F_SETFL, iFlags & ~O_NONBLOCK) != 0) {
        KLOG_ERR("Open file fail, errno : %d, file : %s", errno, pszPath);
        ::close(iFd);
        return -1;
    }
    // From here the destructor closes the descriptor; the failures above close it themselves.
    m_iFd = iFd;
    m_ddwSize = static_cast<uint64_t>(stInfo.st_size);
    m_ddwOffset = 0;
    m_bFailed = false;
    return 0;
}

std::string CUploadFile::name() const
{
    const size_t pos = m_strPath.rfind('/');
    return pos == std::string::npos ? m_strPath : m_strPath.substr(pos + 1);
}

size_t CUploadFile::read(char *pBuffer, size_t udwLength)
{
    if (m_iFd < 0 || m_bFailed || m_ddwOffset >= m_ddwSize) {
        return 0;
    }
    // Never past the length the transfer announced, should the file grow.
    udwLength = static_cast<size_t>(std::min<uint64_t>(udwLength, m_ddwSize - m_ddwOffset));
    for (;;) {
        const ssize_t n = ::read(m_iFd, pBuffer, udwLength);
        if (n > 0) {
            m_ddwOffset += static_cast<uint64_t>(n);
            return static_cast<size_t>(n);
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The guard at the top has already returned at the recorded end, so 0 bytes here means the
        // file shrank: recorded at 1000 bytes and cut to 600, it fails at 600 of 1000.
        m_bFailed = true;
        if (n == 0) {
            KLOG_ERR("Read file fail, cut at %llu of %llu bytes, file : %s",
                     static_cast<unsigned long long>(m_ddwOffset), static_cast<unsigned long long>(m_ddwSize),
                     m_strPath.c_str());
        } else {
            KLOG_ERR("Read file fail, errno : %d, at %llu of %llu bytes, file : %s", errno,
                     static_cast<unsigned long long>(m_ddwOffset), static_cast<unsigned long long>(m_ddwSize),
                     m_strPath.c_str());
        }
        return 0;
    }
}

bool CUploadFile::seek(uint64_t ddwOffset)
{
    // An offset equal to the size is accepted, and the next read() then returns 0 without failing.
    if (m_iFd < 0 || ddwOffset > m_ddwSize ||
        lseek(m_iFd, static_cast<off_t>(ddwOffset), SEEK_SET) != static_cast<off_t>(ddwOffset)) {
        return false;
    }
    m_ddwOffset = ddwOffset;
    m_bFailed = false;
    return true;
}

}  // namespace ns_Velkit
