// The log writer's state: its settings and the file it writes. The writer
// (log_writer.cpp) is its one user in the library; the test hooks reach it
// to start a test from a process that has never logged.
#pragma once

#include <sys/stat.h>

#include <atomic>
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

    bool open(const char *mode)
    {
        close();
        m_file = std::fopen(m_path.c_str(), mode);
        if (m_file == nullptr) {
            return false;
        }
        std::fseek(m_file, 0, SEEK_END);
        long pos = std::ftell(m_file);
        m_size = pos > 0 ? pos : 0;
        return true;
    }

    void close()
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
            m_file = nullptr;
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

    // Writes one formatted record and flushes it at once.
    int32_t writeRecord(const char *record, size_t len)
    {
        if (m_file != nullptr) {
            checkFile();
        }
        if (m_file == nullptr) {
            return -1;
        }
        std::fwrite(record, 1, len, m_file);
        std::fflush(m_file);
        m_size += static_cast<long>(len);
        return 0;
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
                open("w+");
            }
        }
        if (m_file != nullptr && m_size > m_maxSize) {
            close();
            rotate();
            open("w+");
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
    bool isOpen() const { return m_file != nullptr; }
    const std::string &path() const { return m_path; }

private:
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

    FILE *m_file = nullptr;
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
    long m_size = 0;  // bytes in the current file, kept as we write
    int64_t m_lastCheckMs = -1;
};

// Process-wide; the settings' words are read without the lock, everything
// else (the rest of the settings, the file) changes under fileLock().
LogConfig &config();
std::mutex &fileLock();
FileRotator *&rotator();  // null while no file is open

}  // namespace log_writer_state
