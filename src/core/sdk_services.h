// The layers that initialisation and clean-up bring up and take down, and
// what the process-wide settings pass on to them: discovery, cloud and media
// layers, the ONVIF notification server and the login-manager reaper.
//
// Each is one call here, so that the rest of the core does not depend on how
// far a layer has been built. A layer that is not built yet answers as a
// layer with nothing to do: success, and nothing stored.
#pragma once

#include <atomic>
#include <cstdint>

namespace ns_Velkit {

// ---- discovery layer
// Where the discovery layer's own log records go: into the library's log at
// the given level and place, the message as plain text (at most 511
// characters, never used as a format).
uint32_t discoveryLogBridge(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFunction,
                        const char *pszMessage);
void discoveryInit();  // hands it the log bridge, then initialises it
void discoveryCleanup();
void discoveryDumpMemory();

// ---- cloud layer (1 is success for the setters, as the layer answers)
void cloudInit();
void cloudCleanup();
void cloudDumpMemory();
int32_t cloudSetLogPath(const char *pszPath);
int32_t cloudSetLogFileSize(uint32_t udwSize, uint32_t udwCount);
int32_t cloudSetWriteLogFlag(uint32_t udwSwitch);
int32_t cloudSetLogToFile(uint32_t udwLevel, const char *pszPath, uint32_t udwSize, uint32_t udwCount);
void cloudSetClientID(const char *pszClientID);
// The cloud layer may store the next interval (seconds) in *pudwInterval.
void cloudRtmpKeepAlive(void *lpCloudHandle, const char *pszClientID, uint32_t *pudwInterval);
// Ending a cloud account login: its sessions, then the account.
void cloudLogoutSessions(void *lpCloudHandle);
void cloudLogout(void *lpCloudHandle);
// Closes the P2P or relay connection a cloud-mode login opened (0: none).
void cloudDisconnect(uint32_t udwConnHandle);

// ---- media layers (player, stream relay, RTMP)
void initMediaLibs(uint32_t udwMaxDecChlNum);
void cleanupMediaLibs();
void setMediaLogLevel(int32_t dwLevel);
// (src/media/media_context.cpp) Play sessions of devices logged in over P2P
// take their device's current dynamic password.
void updateMediaDynamicPasswd();

// ---- ONVIF notification server (src/event/event_threads.cpp): port type 0
// the listening port, 1 the port kept for subscriptions. The server object
// is made (not started) when there is none yet; false when it cannot be made.
bool ensureNotificationServer();
// 0, or the server's code.
uint32_t setNotificationServerPort(uint32_t udwPortType, uint32_t udwPort);
// Takes the notification server down (a clean-up release; 1 is success).
int32_t releaseNotificationServer();

// ---- login-manager reaper
// (login_manager.cpp) The reaper into the context; at clean-up the reaper
// stopped, then every manager still listed stopped and deleted, so that no
// login worker outlives the context.
void startLoginMgrThread();
int32_t releaseLoginMgrThread();  // 1 is success

// ---- receive time-outs of the SOAP client in seconds (the Ovra scene
// switch waits at least as long): the normal one for every request and a
// longer one for file transfers. 5 and 60 until changed.
class RevTimeOutCfg {
public:
    RevTimeOutCfg() = default;
    // 0, or 102 (nothing changed) unless normal >= 1 and file >= 30.
    uint32_t set(int32_t dwNormal, int32_t dwFile);
    uint32_t normal() const { return m_udwNormal.load(std::memory_order_relaxed); }
    uint32_t file() const { return m_udwFile.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_udwNormal{5};
    std::atomic<uint32_t> m_udwFile{60};
};

// The process-wide time-outs; they outlive the context.
RevTimeOutCfg &soapRevTimeOut();

}  // namespace ns_Velkit
