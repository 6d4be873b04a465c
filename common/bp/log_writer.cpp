#include "common/bp/log_writer.h"

#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "common/bp/jthread.h"

namespace {

struct LevelName {
    int32_t level;
    const char *tag;
};
constexpr LevelName kLevelNames[] = {
    {LOG_LEVEL_ERR, "ERR"},
    {LOG_LEVEL_WAR, "WAR"},
    {LOG_LEVEL_INF, "INF"},
    {LOG_LEVEL_DBG, "DBG"},
};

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

// The calling thread's operating-system id, asked once per thread.
long threadId()
{
    static thread_local long tid = static_cast<long>(syscall(SYS_gettid));
    return tid;
}

// Forms "[%02d-%02d %02d:%02d:%02d.%03d] [thr:%ld][%s][%s:%d](%s) %s\n" in out:
// the message is cut at 511 characters, the record at cap - 1.
size_t vformatRecord(char *out, size_t cap, int32_t level, const char *file, int32_t line, const char *function,
                     const char *format, va_list args)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm lt;
    localtime_r(&tv.tv_sec, &lt);
    const char *tag = LOG_GetLevelName(level);
    int n = std::snprintf(out, cap, "[%02d-%02d %02d:%02d:%02d.%03d] [thr:%ld][%s][%s:%d](%s) ", lt.tm_mon + 1,
                          lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, static_cast<int>(tv.tv_usec / 1000),
                          threadId(), tag != nullptr ? tag : "", file != nullptr ? file : "", line,
                          function != nullptr ? function : "");
    size_t used = n < 0 ? 0 : (static_cast<size_t>(n) < cap ? static_cast<size_t>(n) : cap - 1);
    size_t room = cap - 1 - used;  // keeps one byte for the newline
    if (room > 0) {
        size_t messageCap = room < static_cast<size_t>(kLogMessageMax) + 1 ? room : static_cast<size_t>(kLogMessageMax) + 1;
        int m = std::vsnprintf(out + used, messageCap, format, args);
        if (m > 0) {
            used += static_cast<size_t>(m) < messageCap ? static_cast<size_t>(m) : messageCap - 1;
        }
    }
    out[used++] = '\n';
    if (used < cap) {
        out[used] = '\0';
    }
    return used;
}

size_t formatRecord(char *out, size_t cap, int32_t level, const char *file, int32_t line, const char *function,
                    const char *format, ...)
{
    va_list args;
    va_start(args, format);
    size_t len = vformatRecord(out, cap, level, file, line, function, format, args);
    va_end(args);
    return len;
}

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

// Both live for the whole process; they are never destroyed, so records
// written from static destructors and detached threads stay safe.
LogConfig &config()
{
    static LogConfig *c = new LogConfig();
    return *c;
}
std::mutex &fileLock()
{
    static std::mutex *m = new std::mutex();
    return *m;
}
FileRotator *g_rotator = nullptr;

int32_t openLocked()
{
    if (g_rotator != nullptr) {
        return 0;
    }
    LogConfig &cfg = config();
    std::string name = cfg.fileName.empty() ? std::string("common.log") : cfg.fileName;
    std::string dir;
    std::string path;
    if (cfg.dir.empty()) {
        std::string moduleDir = getModuleDir();
        dir = moduleDir + "log/";
        if (makeDir(dir.c_str()) != 0) {
            dir = moduleDir;
        }
        path = dir + name;
    } else {
        dir = cfg.dir;
        path = cfg.dir + "/" + name;
    }
    auto *rotator = new (std::nothrow) FileRotator(cfg.maxFileSize.load(), path, cfg.maxFileNum.load());
    if (rotator == nullptr) {
        return -1;
    }
    rotator->setDir(dir);
    if (!rotator->open("a+")) {
        delete rotator;
        return -1;
    }
    g_rotator = rotator;
    return 0;
}

}  // namespace

void LOG_Write(int32_t level, const char *file, int32_t line, const char *function, const char *format, ...)
{
    LogConfig &cfg = config();
    if (cfg.writeFlag.load(std::memory_order_relaxed) != 1) {
        return;
    }
    int32_t current = cfg.level.load(std::memory_order_relaxed);
    if (current == 0 || level > current || format == nullptr) {
        return;
    }
    // The whole record is formed on the caller's stack, outside the lock.
    char record[kLogRecordMax + 1];
    va_list args;
    va_start(args, format);
    size_t len = vformatRecord(record, sizeof(record), level, file, line, function, format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(fileLock());
    if (openLocked() == 0) {
        g_rotator->writeRecord(record, len);
    }
}

int32_t LOG_WriteToFile(int32_t level, const char *file, int32_t line, const char *function, const char *message)
{
    std::lock_guard<std::mutex> lock(fileLock());
    int32_t rc = openLocked();
    if (rc != 0) {
        return rc;
    }
    return g_rotator->write(level, file, line, function, message);
}

int32_t LOG_OpenFile()
{
    std::lock_guard<std::mutex> lock(fileLock());
    return openLocked();
}

bool LOG_IsFileOpen()
{
    std::lock_guard<std::mutex> lock(fileLock());
    return g_rotator != nullptr;
}

void LOG_SetFileName(const char *name)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    std::lock_guard<std::mutex> lock(fileLock());
    if (config().fileName.empty()) {
        config().fileName = name;
    }
}

int32_t LOG_SetPath(const char *directory)
{
    if (directory == nullptr) {
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(fileLock());
        config().dir = directory;
    }
    if (makeDir(directory) != 0) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(fileLock());
    if (g_rotator == nullptr) {
        return openLocked();
    }
    LogConfig &cfg = config();
    std::string name = cfg.fileName.empty() ? std::string("common.log") : cfg.fileName;
    g_rotator->setPath(std::string(directory) + "/" + name, directory);
    return g_rotator->open("a+") ? 0 : -1;
}

void LOG_SetMaxFileSize(int32_t bytes)
{
    config().maxFileSize = bytes;
    std::lock_guard<std::mutex> lock(fileLock());
    if (g_rotator != nullptr) {
        g_rotator->setMaxSize(bytes);
    }
}

void LOG_SetMaxFileNum(int32_t count)
{
    config().maxFileNum = count;
    std::lock_guard<std::mutex> lock(fileLock());
    if (g_rotator != nullptr) {
        g_rotator->setMaxFiles(count);
    }
}

int32_t LOG_SetWriteFlag(uint8_t flag)
{
    config().writeFlag = flag;
    return 0;
}

int32_t LOG_SetLevel(int32_t level)
{
    config().level = level;
    return 0;
}

int32_t LOG_GetLevel()
{
    return config().level.load();
}

const char *LOG_GetLevelName(int32_t level)
{
    for (const LevelName &row : kLevelNames) {
        if (row.level == level) {
            return row.tag;
        }
    }
    int32_t current = config().level.load();
    for (const LevelName &row : kLevelNames) {
        if (row.level == current) {
            return row.tag;
        }
    }
    return nullptr;
}

std::string getModuleDir()
{
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) {
        return "./";
    }
    buf[n] = '\0';
    std::string path(buf);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

int32_t makeDir(const char *path)
{
    if (path == nullptr || path[0] == '\0') {
        return -1;
    }
    if (::mkdir(path, 0755) == 0) {
        return 0;
    }
    struct stat st;
    if (errno == EEXIST && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        return 0;
    }
    return -1;
}

void sleepMs(uint32_t udwMs)
{
    struct timespec ts;
    ts.tv_sec = udwMs / 1000;
    ts.tv_nsec = static_cast<long>(udwMs % 1000) * 1000000L;
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void LOG_ResetForTesting()
{
    std::lock_guard<std::mutex> lock(fileLock());
    delete g_rotator;
    g_rotator = nullptr;
    LogConfig &cfg = config();
    cfg.writeFlag = 1;
    cfg.level = LOG_LEVEL_INF;
    cfg.maxFileSize = kLogDefaultMaxFileSize;
    cfg.maxFileNum = kLogDefaultMaxFileNum;
    cfg.dir.clear();
    cfg.fileName.clear();
}

std::string LOG_CurrentPathForTesting()
{
    std::lock_guard<std::mutex> lock(fileLock());
    return (g_rotator != nullptr && g_rotator->isOpen()) ? g_rotator->path() : std::string();
}
