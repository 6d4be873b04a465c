#include "src/core/sdk_services.h"

#include <cstring>

#include "common/bp/log_writer.h"
#include "platform/cloud/skyrelay.h"
#include "platform/discovery/kv_discovery.h"
#include "common/base/korval_errors.h"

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

namespace {
SkyrelayHandle cloudHandle(void *lpCloudHandle)
{
    return reinterpret_cast<SkyrelayHandle>(lpCloudHandle);
}
}  // namespace

void cloudInit()
{
    SKYRELAY_Init();
}
void cloudCleanup()
{
    SKYRELAY_Cleanup();
}
void cloudDumpMemory()
{
    SKYRELAY_DumpMemoryInfo();
}
int32_t cloudSetLogPath(const char *pszPath)
{
    return SKYRELAY_SetLogPath(pszPath);
}
int32_t cloudSetLogFileSize(uint32_t udwSize, uint32_t udwCount)
{
    return SKYRELAY_SetLogFileSize(udwSize, udwCount);
}
int32_t cloudSetWriteLogFlag(uint32_t udwSwitch)
{
    return SKYRELAY_SetWriteLogFlag(udwSwitch);
}
int32_t cloudSetLogToFile(uint32_t udwLevel, const char *pszPath, uint32_t udwSize, uint32_t udwCount)
{
    return SKYRELAY_SetLogToFile(udwLevel, pszPath, udwSize, udwCount);
}
void cloudSetClientID(const char *pszClientID)
{
    SKYRELAY_SetClientID(pszClientID);
}
void cloudRtmpKeepAlive(void *lpCloudHandle, const char *pszClientID, uint32_t *pudwInterval)
{
    SKYRELAY_RtmpKeepAlive(cloudHandle(lpCloudHandle), pszClientID, pudwInterval);
}
void cloudLogoutSessions(void *lpCloudHandle)
{
    SKYRELAY_LogoutSessions(cloudHandle(lpCloudHandle));
}
void cloudLogout(void *lpCloudHandle)
{
    SKYRELAY_Logout(cloudHandle(lpCloudHandle));
}
void cloudDisconnect(uint32_t udwConnHandle)
{
    SKYRELAY_Disconnect(udwConnHandle);
}

// ---------------------------------------------------------------- media
// (src/media/media_libs.cpp)

// ---------------------------------------------------------------- notification server
// (src/event/event_threads.cpp)

// ---------------------------------------------------------------- SOAP time-outs

uint32_t RevTimeOutCfg::set(int32_t dwNormal, int32_t dwFile)
{
    if (dwNormal < 1 || dwFile < 30) {
        return KORVAL_E_INVALID_PARAM;
    }
    m_udwNormal.store(static_cast<uint32_t>(dwNormal), std::memory_order_relaxed);
    m_udwFile.store(static_cast<uint32_t>(dwFile), std::memory_order_relaxed);
    return 0;
}

RevTimeOutCfg &soapRevTimeOut()
{
    static RevTimeOutCfg s_stRevTimeOut;
    return s_stRevTimeOut;
}

}  // namespace ns_Velkit
