// The process-wide log: one writer, one rotating file.
//
// Every function of the library reports through LOG_Write with a level, the
// base name of its source file, its line, its function and a printf format.
// A record is one line: line breaks and other control characters of the
// message (a device's text among them) are written as escapes, and those
// that end the message end the record. Records are flushed as they are
// written; the file is rotated over a bounded number of numbered files once
// it grows past the size limit.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

enum {
    LOG_LEVEL_ERR = 1,
    LOG_LEVEL_WAR = 2,
    LOG_LEVEL_INF = 3,
    LOG_LEVEL_DBG = 4,
};

constexpr int32_t kLogDefaultMaxFileSize = 31457280;  // 30 MiB
constexpr int32_t kLogDefaultMaxFileNum = 10;
constexpr int kLogMessageMax = 511;                   // characters of a message
constexpr int kLogRecordMax = 1023;                   // characters of a record

void LOG_Write(int32_t level, const char *file, int32_t line, const char *function, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// As LOG_Write, with a tail of plain text (null: none) after the message
// that the record keeps whole: a message too long for both is cut shorter.
void LOG_WriteTail(int32_t level, const char *file, int32_t line, const char *function, const char *tail,
                   const char *format, va_list args) __attribute__((format(printf, 6, 0)));
int32_t LOG_WriteToFile(int32_t level, const char *file, int32_t line, const char *function, const char *message);
int32_t LOG_OpenFile();
bool LOG_IsFileOpen();
void LOG_SetFileName(const char *name);
int32_t LOG_SetPath(const char *directory);
void LOG_SetMaxFileSize(int32_t bytes);
void LOG_SetMaxFileNum(int32_t count);
int32_t LOG_SetWriteFlag(uint8_t flag);
int32_t LOG_SetLevel(int32_t level);
int32_t LOG_GetLevel();
const char *LOG_GetLevelName(int32_t level);

// Directory of the running executable, ending in "/".
std::string getModuleDir();
// Creates one directory level: 0 when created or already a directory, else -1.
int32_t makeDir(const char *path);
void sleepMs(uint32_t udwMs);

// Test support, defined with the test hooks (tests/support/hooks); the
// shipped library has no body for them. Closes the log and puts every
// setting back to its default, so that a test can start from a process that
// has never logged.
void LOG_ResetForTesting();
// The full path of the current log file, empty while none is open.
std::string LOG_CurrentPathForTesting();

// Base name of a source path, at compile time.
constexpr const char *korvalBaseName(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') {
            base = p + 1;
        }
    }
    return base;
}

#define KORVAL_FILE korvalBaseName(__FILE__)

// The writer as the library's code calls it: KLOG(LOG_LEVEL_ERR, "fmt", ...).
#define KLOG(level, ...) LOG_Write((level), KORVAL_FILE, __LINE__, __func__, __VA_ARGS__)
#define KLOG_ERR(...) KLOG(LOG_LEVEL_ERR, __VA_ARGS__)
#define KLOG_WAR(...) KLOG(LOG_LEVEL_WAR, __VA_ARGS__)
#define KLOG_INF(...) KLOG(LOG_LEVEL_INF, __VA_ARGS__)
#define KLOG_DBG(...) KLOG(LOG_LEVEL_DBG, __VA_ARGS__)
