#include "common/bp/log_writer.h"

#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "common/bp/jthread.h"
#include "common/bp/log_writer_state.h"

using namespace log_writer_state;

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

// The calling thread's operating-system id, asked once per thread.
long threadId()
{
    static thread_local long tid = static_cast<long>(syscall(SYS_gettid));
    return tid;
}

// Copies the message into out (at most room bytes) with its line breaks and
// other control characters written as escapes: a line feed as the two
// characters \n, a carriage return as \r, a tab as \t, any other as \x and
// two hexadecimal digits. Text of any origin so stays on its record's line,
// and every line of the log is a record of the writer's own. Line breaks
// that end the message are the record's own end and are left out. An escape
// that does not fit whole is left out. Returns the bytes written.
size_t copyEscaped(char *out, size_t room, const char *message, size_t length)
{
    static const char kHex[] = "0123456789abcdef";
    while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r')) {
        --length;
    }
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        char escape[4];
        size_t n = 0;
        if (c == '\n' || c == '\r' || c == '\t') {
            escape[n++] = '\\';
            escape[n++] = c == '\n' ? 'n' : (c == '\r' ? 'r' : 't');
        } else if (c < 0x20 || c == 0x7f) {
            escape[n++] = '\\';
            escape[n++] = 'x';
            escape[n++] = kHex[c >> 4];
            escape[n++] = kHex[c & 0x0f];
        } else {
            escape[n++] = static_cast<char>(c);
        }
        if (used + n > room) {
            break;
        }
        memcpy(out + used, escape, n);
        used += n;
    }
    return used;
}

// Forms "[%02d-%02d %02d:%02d:%02d.%03d] [thr:%ld][%s][%s:%d](%s) %s\n" in out:
// the message is cut at 511 characters (before its escapes), the record at
// cap - 1. A tail (plain text, or null) follows the message whole: the
// message is cut shorter where both would not fit.
size_t vformatRecord(char *out, size_t cap, int32_t level, const char *file, int32_t line, const char *function,
                     const char *tail, const char *format, va_list args)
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
    const size_t tailLength = tail != nullptr ? std::min(strlen(tail), room) : 0;
    room -= tailLength;
    if (room > 0) {
        char message[kLogMessageMax + 1];
        int m = std::vsnprintf(message, sizeof(message), format, args);
        if (m > 0) {
            const size_t length = static_cast<size_t>(m) < sizeof(message) ? static_cast<size_t>(m) : sizeof(message) - 1;
            used += copyEscaped(out + used, room, message, length);
        }
    }
    if (tailLength != 0) {
        memcpy(out + used, tail, tailLength);
        used += tailLength;
    }
    out[used++] = '\n';
    if (used < cap) {
        out[used] = '\0';
    }
    return used;
}

int32_t openLocked()
{
    if (rotator() != nullptr) {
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
    auto *pRotator = new (std::nothrow) FileRotator(cfg.maxFileSize.load(), path, cfg.maxFileNum.load());
    if (pRotator == nullptr) {
        return -1;
    }
    pRotator->setDir(dir);
    if (!pRotator->open()) {
        delete pRotator;
        return -1;
    }
    rotator() = pRotator;
    return 0;
}

}  // namespace

namespace log_writer_state {

size_t formatRecord(char *out, size_t cap, int32_t level, const char *file, int32_t line, const char *function,
                    const char *format, ...)
{
    va_list args;
    va_start(args, format);
    size_t len = vformatRecord(out, cap, level, file, line, function, nullptr, format, args);
    va_end(args);
    return len;
}

// They live for the whole process and are never destroyed, so records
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

FileRotator *&rotator()
{
    static FileRotator *p = nullptr;
    return p;
}

}  // namespace log_writer_state

void LOG_Write(int32_t level, const char *file, int32_t line, const char *function, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    LOG_WriteTail(level, file, line, function, nullptr, format, args);
    va_end(args);
}

void LOG_WriteTail(int32_t level, const char *file, int32_t line, const char *function, const char *tail,
                   const char *format, va_list args)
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
    size_t len = vformatRecord(record, sizeof(record), level, file, line, function, tail, format, args);

    std::lock_guard<std::mutex> lock(fileLock());
    if (openLocked() == 0) {
        rotator()->writeRecord(record, len);
    }
}

int32_t LOG_WriteToFile(int32_t level, const char *file, int32_t line, const char *function, const char *message)
{
    std::lock_guard<std::mutex> lock(fileLock());
    int32_t rc = openLocked();
    if (rc != 0) {
        return rc;
    }
    return rotator()->write(level, file, line, function, message);
}

int32_t LOG_OpenFile()
{
    std::lock_guard<std::mutex> lock(fileLock());
    return openLocked();
}

bool LOG_IsFileOpen()
{
    std::lock_guard<std::mutex> lock(fileLock());
    return rotator() != nullptr;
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
    if (rotator() == nullptr) {
        return openLocked();
    }
    LogConfig &cfg = config();
    std::string name = cfg.fileName.empty() ? std::string("common.log") : cfg.fileName;
    rotator()->setPath(std::string(directory) + "/" + name, directory);
    return rotator()->open() ? 0 : -1;
}

void LOG_SetMaxFileSize(int32_t bytes)
{
    config().maxFileSize = bytes;
    std::lock_guard<std::mutex> lock(fileLock());
    if (rotator() != nullptr) {
        rotator()->setMaxSize(bytes);
    }
}

void LOG_SetMaxFileNum(int32_t count)
{
    config().maxFileNum = count;
    std::lock_guard<std::mutex> lock(fileLock());
    if (rotator() != nullptr) {
        rotator()->setMaxFiles(count);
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
