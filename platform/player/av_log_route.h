// FFmpeg writes its messages through one process-wide hook. The media layers
// route the messages of their own threads into their own logs; messages of
// other threads (an application that uses FFmpeg itself) go where FFmpeg
// would send them anyway.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace kv_av {

// Receives one finished FFmpeg message with the layer's level (1 fatal ... 5 debug).
typedef void (*LogSink)(int32_t dwLevel, const char *pszMessage);

// Installed by each layer's initialisation, taken back by its clean-up; the
// hook goes back to FFmpeg's own once no layer needs it.
void acquireLogHook();
void releaseLogHook();

// While one lives, FFmpeg messages of this thread go to sink.
class ThreadLogSink {
public:
    explicit ThreadLogSink(LogSink sink);
    ~ThreadLogSink();
    ThreadLogSink(const ThreadLogSink &) = delete;
    ThreadLogSink &operator=(const ThreadLogSink &) = delete;

private:
    LogSink m_previous;
};

// The text with the password of every "scheme://user:password@" hidden, and
// the values of an RTMP address's query (its access token).
void maskCredentials(char *pszText);

// A layer's own log callback, as the relay and RTMP layers offer it.
typedef void (*LayerLogFn)(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...);

// One message of a layer: formatted, its credentials hidden, handed to the
// layer's callback with the source file's base name. Nothing when no
// callback is set or the level is above the layer's.
void layerLog(LayerLogFn pfn, int32_t dwMaxLevel, int32_t dwLevel, const char *pszFile, int32_t dwLine,
              const char *pszFormat, va_list args);

// FFmpeg's error text for an AVERROR code.
const char *errorText(int iError, char *pszBuffer, uint32_t udwSize);

}  // namespace kv_av
