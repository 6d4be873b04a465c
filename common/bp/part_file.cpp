#include "common/bp/part_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace ns_Velkit {

namespace {

constexpr uint32_t kPartNameTries = 16;

}  // namespace

CPartFile::CPartFile(std::string strTarget) : m_strTarget(std::move(strTarget)) {}

CPartFile::~CPartFile()
{
    discard();
}

bool CPartFile::open()
{
    if (m_pFile != nullptr || !m_strPart.empty()) {
        return false;
    }
    static std::atomic<uint32_t> s_udwPartCounter{0};
    for (uint32_t udwTry = 0; udwTry < kPartNameTries; ++udwTry) {
        char szSuffix[40];
        snprintf(szSuffix, sizeof(szSuffix), ".part%ld-%u", static_cast<long>(getpid()), s_udwPartCounter++);
        std::string strPart = m_strTarget + szSuffix;
        // A new file only: O_EXCL refuses a name that exists, a symbolic
        // link included, so nothing is written through one.
        int fd = ::open(strPart.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        m_pFile = fdopen(fd, "wb");
        if (m_pFile == nullptr) {
            ::close(fd);
            unlink(strPart.c_str());
            return false;
        }
        m_strPart = std::move(strPart);
        return true;
    }
    return false;
}

bool CPartFile::write(const char *pData, size_t udwLength)
{
    if (m_pFile == nullptr) {
        return false;
    }
    while (udwLength > 0) {
        size_t written = fwrite(pData, 1, udwLength, m_pFile);
        if (written == 0) {
            m_bWriteFailed = true;
            return false;
        }
        pData += written;
        udwLength -= written;
        m_ddwWritten += written;
    }
    return true;
}

bool CPartFile::close()
{
    if (m_pFile == nullptr) {
        return !m_strPart.empty() && !m_bWriteFailed;
    }
    const bool bFlushed = fclose(m_pFile) == 0;
    m_pFile = nullptr;
    m_bWriteFailed = m_bWriteFailed || !bFlushed;
    return !m_bWriteFailed;
}

bool CPartFile::commit()
{
    if (!close() || rename(m_strPart.c_str(), m_strTarget.c_str()) != 0) {
        discard();
        return false;
    }
    m_strPart.clear();
    return true;
}

void CPartFile::discard()
{
    if (m_pFile != nullptr) {
        fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_strPart.empty()) {
        unlink(m_strPart.c_str());
        m_strPart.clear();
    }
}

}  // namespace ns_Velkit
