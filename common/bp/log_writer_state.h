// The log writer's state: its settings and the file it writes. The writer
// (log_writer.cpp) is its one user in the library; the test hooks reach it
// to start a test from a process that has never logged.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "common/bp/log_writer.h"

namespace log_writer_state {

// Process-wide settings. The switch and the level are single words read
// without a lock; the rest changes under the file lock.
struct LogConfig {
    std::atomic<uint8_t> writeFlag{1};
    std::atomic<int32_t> level{LOG_LEVEL_INF};
    std::atomic<int32_t> maxFileSize{kLogDefaultMaxFileSize};
    std::atomic<int32_t> maxFileNum{kLogDefaultMaxFileNum};
    std::string dir;
    std::string fileName;
};

// Forms one record, as LOG_Write writes it, into out.
size_t formatRecord(char *out, size_t cap, int32_t level, const char *file, int32_t line, const char *function,
                    const char *format, ...) __attribute__((format(printf, 7, 8)));

class FileRotator {
public:
    FileRotator(int32_t maxSize, const std::string &path, int32_t maxFiles)
        : m_maxSize(maxSize), m_maxFiles(maxFiles)
    {
        int width = 0;
        for (long long p = 1; p < maxFiles; p *= 10) {
            ++width;
        }
        m_width = width;
        splitPath(path);
    }
    virtual ~FileRotator() { close(); }

    // Opens the file at its path, appending to what it holds, or empty.
    bool open(bool bEmpty = false)
    {
        close();
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (bEmpty ? O_TRUNC : 0), 0666);
        if (m_fd < 0) {
            return false;
        }
        struct stat st;
        m_size = ::fstat(m_fd, &st) == 0 ? static_cast<long>(st.st_size) : 0;
        m_bCut = false;
        return true;
    }

    void close()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    int32_t write(int32_t level, const char *file, int32_t line, const char *function, const char *message)
    {
        if (message == nullptr) {
            return -1;
        }
        size_t len = formatRecord(m_line, sizeof(m_line), level, file, line, function, "%s", message);
        return writeRecord(m_line, len);
    }

    // Writes one formatted record whole, or nothing of it: a record the file
    // system takes only part of is cut off again, so that the file ends at
    // its last whole record. -1 when the record is not in the file.
    int32_t writeRecord(const char *record, size_t len)
    {
        if (m_fd >= 0) {
            checkFile();
        }
        if (m_fd < 0) {
            return -1;
        }
        // After a piece that could not be cut off, the next record starts a
        // line of its own.
        if (m_bCut && !writeWhole("\n", 1)) {
            return -1;
        }
        m_bCut = false;
        return writeWhole(record, len) ? 0 : -1;
    }

    void checkFile()
    {
        // Whether the file still stands at its path (removed or moved away by
        // someone else). Asking costs a system call as dear as the write
        // itself, so it is asked at most once per millisecond.
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        int64_t nowMs = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        if (nowMs != m_lastCheckMs) {
            m_lastCheckMs = nowMs;
            struct stat st;
            if (::stat(m_path.c_str(), &st) != 0) {
                close();
                if (makeDir(m_dir.c_str()) != 0) {
                    return;
                }
                open(true);
            }
        }
        if (m_fd >= 0 && m_size > m_maxSize) {
            close();
            rotate();
            open(true);
        }
    }

    void rotate()
    {
        char name[256];
        for (int32_t i = m_nextFree; i < m_maxFiles; ++i) {
            formatName(name, sizeof(name), i);
            FILE *probe = std::fopen(name, "r");
            if (probe == nullptr) {
                std::rename(m_path.c_str(), name);
                m_nextFree = i + 1;
                return;
            }
            std::fclose(probe);
        }
        formatName(name, sizeof(name), m_roundRobin);
        ++m_roundRobin;
        if (m_roundRobin >= m_maxFiles) {
            m_roundRobin = 0;
        }
        std::remove(name);
        std::rename(m_path.c_str(), name);
    }

    void setPath(const std::string &path, const std::string &dir)
    {
        splitPath(path);
        m_dir = dir;
    }
    void setDir(const std::string &dir) { m_dir = dir; }
    void setMaxSize(int32_t size) { m_maxSize = size; }
    void setMaxFiles(int32_t count) { m_maxFiles = count; }
    bool isOpen() const { return m_fd >= 0; }
    const std::string &path() const { return m_path; }

private:
    // Appends the bytes, counted once they are in the file. Bytes that only
    // partly went in are taken out again; where that fails too, the next
    // record goes after a line break of its own.
    bool writeWhole(const char *bytes, size_t len)
    {
        size_t done = 0;
        while (done < len) {
            const ssize_t n = ::write(m_fd, bytes + done, len - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        if (done == len) {
            m_size += static_cast<long>(len);
            return true;
        }
        struct stat st;
        // Appended, so the piece ends the file whoever wrote before it.
        if (done > 0 && (::fstat(m_fd, &st) != 0 || ::ftruncate(m_fd, st.st_size - static_cast<off_t>(done)) != 0)) {
            m_size += static_cast<long>(done);
            m_bCut = true;
        }
        return false;
    }

    void splitPath(const std::string &path)
    {
        m_path = path;
        size_t dot = path.rfind('.');
        size_t slash = path.rfind('/');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
            m_stem = path;
            m_ext.clear();
        } else {
            m_stem = path.substr(0, dot);
            m_ext = path.substr(dot);
        }
    }

    void formatName(char *out, size_t size, int32_t index) const
    {
        std::snprintf(out, size, "%s%0*d%s", m_stem.c_str(), m_width, index, m_ext.c_str());
    }

    int m_fd = -1;
    int32_t m_maxSize;
    std::string m_dir;
    std::string m_path;
    std::string m_stem;
    std::string m_ext;
    char m_line[kLogRecordMax + 1] = {};
    int32_t m_nextFree = 0;
    int32_t m_roundRobin = 0;
    int32_t m_maxFiles;
    int m_width = 0;
    long m_size = 0;     // bytes in the current file, kept as we write
    bool m_bCut = false;  // the file ends in a piece of a record
    int64_t m_lastCheckMs = -1;
};

// Process-wide; the settings' words are read without the lock, everything
// else (the rest of the settings, the file) changes under fileLock().
LogConfig &config();
std::mutex &fileLock();
FileRotator *&rotator();  // null while no file is open

}  // namespace log_writer_state
