#include "src/core/sdk_services.h"

#include <cstring>

#include "common/bp/log_writer.h"

namespace ns_Velkit {

// ---------------------------------------------------------------- discovery

uint32_t discoveryLogBridge(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFunction,
                        const char *pszMessage)
{
    if (pszMessage == nullptr) {
        return 0;
    }
    char szMessage[kLogMessageMax + 1];
    strncpy(szMessage, pszMessage, kLogMessageMax);
    szMessage[kLogMessageMax] = '\0';
    LOG_Write(dwLevel, pszFile != nullptr ? pszFile : "", dwLine, pszFunction != nullptr ? pszFunction : "", "%s",
              szMessage);
    return 0;
}

void discoveryInit()
{
    DiscoverySetLogCallBack(&discoveryLogBridge);
    DiscoveryInit();
}
void discoveryCleanup()
{
    DiscoveryCleanup();
}
void discoveryDumpMemory()
{
    DiscoveryDumpMemRecords();
}

// ---------------------------------------------------------------- cloud

// The cloud layer keeps nothing yet; its setters succeed.
void cloudInit() {}
void cloudCleanup() {}
void cloudDumpMemory() {}
int32_t cloudSetLogPath(const char *)
{
    return 1;
}
int32_t cloudSetLogFileSize(uint32_t, uint32_t)
{
    return 1;
}
int32_t cloudSetWriteLogFlag(uint32_t)
{
    return 1;
}
int32_t cloudSetLogToFile(uint32_t, const char *, uint32_t, uint32_t)
{
    return 1;
}
void cloudSetClientID(const char *) {}
void cloudRtmpKeepAlive(void *, const char *, uint32_t *) {}
void cloudLogoutSessions(void *) {}
void cloudLogout(void *) {}
void cloudDisconnect(uint32_t) {}

// ---------------------------------------------------------------- media

// The media layers are not built yet.
void initMediaLibs(uint32_t) {}
void cleanupMediaLibs() {}
void setMediaLogLevel(int32_t) {}

// ---------------------------------------------------------------- notification server

// The notification server is not built yet: the port is accepted.
bool ensureNotificationServer()
{
    return true;
}
uint32_t setNotificationServerPort(uint32_t, uint32_t)
{
    return 0;
}
int32_t releaseNotificationServer()
{
    return 1;
}

// ---------------------------------------------------------------- login-manager reaper

// Not built yet: there are no login managers to reap.
void startLoginMgrThread() {}
int32_t releaseLoginMgrThread()
{
    return 1;
}

}  // namespace ns_Velkit
