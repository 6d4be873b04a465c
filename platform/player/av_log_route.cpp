#include "platform/player/av_log_route.h"

#include <cstdio>
#include <cctype>
#include <cstring>
#include <mutex>

#include "common/base/protocol_text.h"
#include "common/bp/log_limit.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace kv_av {

namespace {

thread_local LogSink t_sink = nullptr;
std::mutex g_hookMutex;
int g_hookUsers = 0;

// What a peer sends may make FFmpeg write a message per packet or frame (a
// broken stream, a decoder's complaint about each slice): one message of a
// kind, a call site in one FFmpeg object, goes on at most once a second,
// with the count since it last went. The table holds the kinds of a few
// hundred streams.
ns_Velkit::CLogLimit g_repeatLimit(std::chrono::seconds(1), 4 * ns_Velkit::CLogLimit::kPeers);

int32_t layerLevel(int iAvLevel)
{
    if (iAvLevel <= AV_LOG_FATAL) {
        return 1;
    }
    if (iAvLevel <= AV_LOG_ERROR) {
        return 2;
    }
    if (iAvLevel <= AV_LOG_WARNING) {
        return 3;
    }
    if (iAvLevel <= AV_LOG_INFO) {
        return 4;
    }
    return 5;
}

void hook(void *pClass, int iLevel, const char *pszFormat, va_list args)
{
    LogSink sink = t_sink;
    if (sink == nullptr) {
        av_log_default_callback(pClass, iLevel, pszFormat, args);
        return;
    }
    // FFmpeg's debug output prints whole requests, credentials included:
    // nothing below warnings leaves FFmpeg.
    if (iLevel > AV_LOG_WARNING) {
        return;
    }
    char szLine[512];
    int iPrefix = 1;
    av_log_format_line2(pClass, iLevel, pszFormat, args, szLine, sizeof(szLine), &iPrefix);
    size_t len = strlen(szLine);
    while (len > 0 && (szLine[len - 1] == '\n' || szLine[len - 1] == '\r')) {
        szLine[--len] = '\0';
    }
    if (len == 0 || strstr(szLine, "uthorization") != nullptr) {
        return;
    }
    char szKind[ns_Velkit::CLogLimit::kPeerSize];
    snprintf(szKind, sizeof(szKind), "%p %s", pClass, pszFormat);
    uint64_t ullSince = 0;
    if (!g_repeatLimit.take(szKind, &ullSince)) {
        return;
    }
    if (ullSince > 1 && len < sizeof(szLine) - 1) {
        snprintf(szLine + len, sizeof(szLine) - len, " (%llu like it since the last record)",
                 static_cast<unsigned long long>(ullSince));
    }
    maskCredentials(szLine);
    sink(layerLevel(iLevel), szLine);
}

}  // namespace

void acquireLogHook()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (g_hookUsers++ == 0) {
        av_log_set_callback(&hook);
    }
}

void releaseLogHook()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (g_hookUsers > 0 && --g_hookUsers == 0) {
        av_log_set_callback(&av_log_default_callback);
    }
}

ThreadLogSink::ThreadLogSink(LogSink sink) : m_previous(t_sink)
{
    t_sink = sink;
}

ThreadLogSink::~ThreadLogSink()
{
    t_sink = m_previous;
}

namespace {

// The values of an RTMP address's query are its access token
// ("?txSecret=...&txTime=..."): each becomes the mask, the names stay.
void maskRtmpQuery(char *pszText, char *pszAfterScheme)
{
    static const char kMask[] = "******";
    // The scheme: the letters before "://" ("rtmp", "rtmps", "rtmpt" ...).
    const char *pszScheme = pszAfterScheme - 3;
    while (pszScheme > pszText && isalpha(static_cast<unsigned char>(pszScheme[-1])) != 0) {
        --pszScheme;
    }
    if (!ns_Velkit::asciiStartsNoCase(pszScheme, "rtmp")) {
        return;
    }
    char *p = pszAfterScheme + strcspn(pszAfterScheme, "? \t\r\n\"");
    if (*p != '?') {
        return;
    }
    ++p;
    while (*p != '\0' && strchr(" \t\r\n\"", *p) == nullptr) {
        char *pEq = p + strcspn(p, "=& \t\r\n\"");
        if (*pEq != '=') {
            p = *pEq == '&' ? pEq + 1 : pEq;
            continue;
        }
        char *pValue = pEq + 1;
        char *pEnd = pValue + strcspn(pValue, "& \t\r\n\"");
        // The text may only shrink or keep its length.
        size_t room = static_cast<size_t>(pEnd - pValue);
        size_t mask = room < sizeof(kMask) - 1 ? room : sizeof(kMask) - 1;
        memcpy(pValue, kMask, mask);
        memmove(pValue + mask, pEnd, strlen(pEnd) + 1);
        p = pValue + mask;
        if (*p == '&') {
            ++p;
        }
    }
}

}  // namespace

void layerLog(LayerLogFn pfn, int32_t dwMaxLevel, int32_t dwLevel, const char *pszFile, int32_t dwLine,
              const char *pszFormat, va_list args)
{
    if (pfn == nullptr || dwLevel > dwMaxLevel) {
        return;
    }
    char szMessage[512];
    vsnprintf(szMessage, sizeof(szMessage), pszFormat, args);
    maskCredentials(szMessage);
    const char *pszBase = strrchr(pszFile, '/');
    pfn(dwLevel, pszBase != nullptr ? pszBase + 1 : pszFile, dwLine, "%s", szMessage);
}

void maskCredentials(char *pszText)
{
    static const char kMask[] = "******";
    for (char *p = strstr(pszText, "://"); p != nullptr; p = strstr(p, "://")) {
        p += 3;
        maskRtmpQuery(pszText, p);
        char *pAt = p + strcspn(p, "@/ \t\r\n");
        if (*pAt != '@') {
            continue;
        }
        char *pColon = static_cast<char *>(memchr(p, ':', static_cast<size_t>(pAt - p)));
        if (pColon == nullptr) {
            continue;
        }
        // user:password@ becomes user:******@ (the text may only shrink or keep its length)
        size_t keep = strlen(pAt);
        size_t room = static_cast<size_t>(pAt - (pColon + 1));
        size_t mask = room < sizeof(kMask) - 1 ? room : sizeof(kMask) - 1;
        memcpy(pColon + 1, kMask, mask);
        memmove(pColon + 1 + mask, pAt, keep + 1);
        p = pColon + 1 + mask;
    }
}

const char *errorText(int iError, char *pszBuffer, uint32_t udwSize)
{
    if (av_strerror(iError, pszBuffer, udwSize) < 0) {
        snprintf(pszBuffer, udwSize, "error %d", iError);
    }
    return pszBuffer;
}

}  // namespace kv_av
