// The one global context of the library: the registries through which every
// handle is validated, each under its own read-write lock, the pointers to
// the report, server and keep-alive thread singletons, a few process-wide
// settings and the last error.
//
// Lock order: the find-handle registry before the device registry, the
// play-handle registry before the device registry; never the other way.
// Every successful lookup takes a reference that the caller gives back with
// releaseRef exactly once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "common/bp/velkit_def.h"
#include "base/velkit_func.h"
#include "common/bp/jthread.h"
#include "base/kv_rsa.h"
#include "src/core/CloudDevConn.h"
#include "src/core/KeepAliveRTMP.h"
#include "src/core/KeepAliveThread.h"
#include "common/base/korval_errors.h"

namespace ns_Velkit {

class CVudAdaice;
class CNetMedia;
class CNetTransChanel;
class CLoginManager;

// Thread singletons; each is created by the code that needs it first.
class CNetTransChanelRevThread;
class CKeepAliveThread;
class CExceptionReportThread;
class CReSubScribeThread;
class CEventServerThread;
class CAlarmReportThread;
class CAlarmListenThread;
class CAlarmListenReportThread;
class CAlarmServerThreadOVRA_Old;
class COvraAlarmReportThread;
class CAlarmReportThreadOVRA_New;
class COvraResChangeReportThread;
class CPassengerFlowReportThread;
class CTmsServerThread;
class CTmsReportThread;
class CFGAlarmReportThread;
class CPersonAlarmReportThread;
class CStructAlarmReportThread;
class CConflagrationAlarmReportThread;
class CPicAlarmReportThread;
class CPeopleCountAlarmReportThread;
class CIACAlarmReportThread;
class CSmokeAlarmReportThread;
class CTemperatureDetcReportThread;
class CDynamicPwThread;
class CTMSSocketKeepAliveThread;
class CFaceAlarmReportThreadOVRA;
class CVehicleMsgReportThreadOVRA;
class CParkEventReportThreadOVRA;
class CDevLoginMgrThread;

// Play sessions and serial channels are counted objects of the media layer,
// and so is the serial channels' receive thread: the context holds them
// through these, which the media layer defines (src/media/media_context.cpp).
CRefObject *refObjectOf(CNetMedia *pMedia);
CRefObject *refObjectOf(CNetTransChanel *pChannel);
// The receive thread made unless it runs: false when it cannot be.
bool startTransChanelRevThread();
void releaseTransChanelRevThread();
// Stops and deletes a receive thread the context still holds (the thread
// frees itself once its callback has returned when it is the caller).
void deleteTransChanelRevThread(CNetTransChanelRevThread *pThread);

constexpr uint32_t kKeepAliveThreadNum = 10;
constexpr uint32_t kStructAlarmWorkerNum = 4;
constexpr uint32_t kReportCacheNum = 11;
constexpr uint32_t kExceptionExtraBytes = 392;
// A subscription that kept failing to renew was made anew (0x8001) or could
// not be (0x8002); the extra data's words carry the old ID, the new one (0
// while none is known) and the subscription type.
constexpr uint32_t kExceptionResubscribed = 0x8001;
constexpr uint32_t kExceptionResubscribeFail = 0x8002;
constexpr uint32_t kExceptionWordOldSubID = 68;
constexpr uint32_t kExceptionWordNewSubID = 69;
constexpr uint32_t kExceptionWordSubType = 70;

// Where exceptions go in place of the exception report thread (tests install
// one to watch the reporters).
typedef uint32_t (*ExceptionSink)(void *lpUserID, uint32_t udwType, const uint8_t *pExtra, void *pUser);

class CSingleObject final : public IHelperContext {
public:
    CSingleObject();
    ~CSingleObject();  // neither logs devices out nor releases registered objects
    CSingleObject(const CSingleObject &) = delete;
    CSingleObject &operator=(const CSingleObject &) = delete;

    // ---- references
    void releaseRef(CRefObject *pObject);

    // ---- devices: user handle -> device (the handle is the object's address)
    CVudAdaice *getDeviceByUserID(void *lpUserID);
    // Takes over the creator's reference. false when the handle is registered.
    bool addDevice(CVudAdaice *pDevice);
    // Registers the device unless a session of the same login (protocol,
    // address, port, user name, password) is registered already; that session is then
    // answered with a reference and the device is not registered. Devices
    // that the P2P login marked (online flag) do not count when bSkipMarked.
    // Null when the handle itself is registered.
    CVudAdaice *addDeviceOnce(CVudAdaice *pDevice, bool bSkipMarked);
    // The first registered session of a login, with a reference; null when
    // there is none. The index kept with the registry narrows the search to
    // the sessions of the protocol (CVudAdaice::protocolType), address, port
    // and user name, whose current password is then compared, so the cost
    // does not grow with the number of sessions. The password is read where
    // the caller keeps it.
    CVudAdaice *findDeviceByLogin(int32_t dwProtocol, const std::string &strIP, uint32_t udwPort,
                                  const std::string &strUserName, const char *pszPassword, bool bSkipMarked);
    // Removes the entry and hands its reference to the caller (who releases
    // it); null when the handle is not registered.
    CVudAdaice *eraseDevice(void *lpUserID);
    // Calls fn(device) for each device under the registry's read lock until
    // fn answers true; no reference is taken.
    template <typename Fn>
    void forEachDevice(Fn &&fn)
    {
        RWLockReadGuard guard(m_lockDevice);
        for (auto &entry : m_mapDevice) {
            if (fn(entry.second)) {
                return;
            }
        }
    }

    // ---- keep-alive threads (started and stopped by initialisation and
    // clean-up; devices come with a login and go with a logout)
    void startKeepAliveThread();
    void stopKeepAliveThread();  // returns once every thread has ended
    void addKeepAliveDevice(CVudAdaice *pDevice);
    void removeKeepAliveDevice(CVudAdaice *pDevice);
    void setConnectTime(uint32_t udwWaitTime, uint32_t udwTryTimes);

    // ---- transparent-channel receive thread (started by the first serial
    // channel, CNetTransChanelRevThread::GetInstance)
    void stopTransChanelThread();

    // ---- re-subscription of alarm subscriptions (nothing while there is no
    // re-subscribe thread)
    void addSubScribeDevice(CVudAdaice *pDevice);
    void removeSubScribeDevice(CVudAdaice *pDevice);

    // ---- exceptions: pExtra is kExceptionExtraBytes long (zeros when null).
    // 101 while no exception report thread runs (the exception is lost).
    uint32_t reportException(void *lpUserID, uint32_t udwType, const uint8_t *pExtra = nullptr);
    static void setExceptionSink(ExceptionSink pfnSink, void *pUser);

    // Drops the registries' references to every device, play session and
    // serial channel (clean-up, once no thread works on them any more).
    void releaseRegistered();

    // ---- play sessions: play handle -> session
    CNetMedia *getMediaByHandle(void *lpPlayHandle);
    bool addMediaHandle(CNetMedia *pMedia);  // takes over the creator's reference
    void eraseMediaHandle(void *lpPlayHandle);
    // Removes the entry and hands its reference to the caller (a stop
    // export closes and releases it); null when the handle is not registered.
    CNetMedia *takeMediaHandle(void *lpPlayHandle);
    // The same for a session for which pred(session) answers true; one it
    // answers false for stays registered (null).
    template <typename Pred>
    CNetMedia *takeMediaHandleIf(void *lpPlayHandle, Pred &&pred)
    {
        RWLockWriteGuard guard(m_lockMedia);
        auto it = m_mapMedia.find(lpPlayHandle);
        if (it == m_mapMedia.end() || !pred(it->second)) {
            return nullptr;
        }
        CNetMedia *pMedia = it->second;
        m_mapMedia.erase(it);
        return pMedia;
    }
    // Under the registry's write lock, removes every session for which
    // pred(session) answers true and hands their references to the caller,
    // who closes and releases them once the lock is gone: closing waits for
    // the media layers' threads, which take the read side to find sessions.
    template <typename Pred>
    std::vector<CNetMedia *> takeMediaIf(Pred &&pred)
    {
        std::vector<CNetMedia *> taken;
        RWLockWriteGuard guard(m_lockMedia);
        for (auto it = m_mapMedia.begin(); it != m_mapMedia.end();) {
            if (pred(it->second)) {
                taken.push_back(it->second);
                it = m_mapMedia.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }

    // Calls fn(session) for each session under the registry's read lock.
    template <typename Fn>
    void forEachMedia(Fn &&fn)
    {
        RWLockReadGuard guard(m_lockMedia);
        for (auto &entry : m_mapMedia) {
            fn(entry.second);
        }
    }

    // ---- transparent serial channels: serial handle -> channel
    CNetTransChanel *getSerialChannelByHandle(void *lpSerialHandle);
    bool addSerialChannel(CNetTransChanel *pChannel);  // takes over the creator's reference
    void eraseSerialChannel(void *lpSerialHandle);
    // Removes the entry and hands its reference to the caller; null when the
    // handle is not registered.
    CNetTransChanel *takeSerialChannel(void *lpSerialHandle);
    // Calls fn(channel) for each channel under the registry's write lock
    // until fn answers true; no reference is taken. fn runs under the lock:
    // it calls no export.
    template <typename Fn>
    void forEachSerialChannel(Fn &&fn)
    {
        RWLockWriteGuard guard(m_lockSerialChannel);
        for (auto &entry : m_mapSerialChannel) {
            if (fn(entry.second)) {
                return;
            }
        }
    }

    // ---- find handles: find handle -> owning device (owns nothing)
    void addFindHandle(void *lpFindHandle, CVudAdaice *pDevice);
    void removeFindHandle(void *lpFindHandle);
    // Drops every handle routed to the device (its lists are gone).
    void removeFindHandlesOfDevice(CVudAdaice *pDevice);
    // The owning device with a reference taken, or null when the handle is
    // unknown or its device is no longer registered.
    CVudAdaice *getDeviceByFindHandle(void *lpFindHandle);

    // ---- cloud logins: account handle -> itself
    void addCloudLogin(void *lpCloudHandle);
    bool findCloudLogin(void *lpCloudHandle);
    // Under the registry's write lock: when the handle is registered, calls
    // whileLocked(handle), erases it and answers true.
    template <typename Fn>
    bool eraseCloudLogin(void *lpCloudHandle, Fn &&whileLocked)
    {
        RWLockWriteGuard guard(m_lockCloud);
        auto it = m_mapCloudLogin.find(lpCloudHandle);
        if (it == m_mapCloudLogin.end()) {
            return false;
        }
        whileLocked(it->second);
        m_mapCloudLogin.erase(it);
        return true;
    }
    // Under the registry's read lock: fn(handle) with the first cloud login
    // when there is one.
    template <typename Fn>
    void withFirstCloudLogin(Fn &&fn)
    {
        RWLockReadGuard guard(m_lockCloud);
        if (!m_mapCloudLogin.empty()) {
            fn(m_mapCloudLogin.begin()->second);
        }
    }
    RWLock &getCloudLock() { return m_lockCloud; }  // read-held around cloud-library calls
    RWLock &getCloudStreamLock() { return m_lockCloudStream; }

    // ---- login managers in progress
    void addLoginMgr(CLoginManager *pManager);
    // Under the list's write lock, removes every manager for which
    // pred(manager) answers true (pred may delete it).
    template <typename Pred>
    void eraseLoginMgrIf(Pred &&pred)
    {
        RWLockWriteGuard guard(m_lockLoginMgr);
        m_lstLoginMgr.remove_if(pred);
    }
    size_t getLoginMgrCount();
    // Under the list's write lock: removes and answers the first manager for
    // which pred(manager) answers true; null when none does.
    template <typename Pred>
    CLoginManager *takeLoginMgrIf(Pred &&pred)
    {
        RWLockWriteGuard guard(m_lockLoginMgr);
        for (auto it = m_lstLoginMgr.begin(); it != m_lstLoginMgr.end(); ++it) {
            if (pred(*it)) {
                CLoginManager *pManager = *it;
                m_lstLoginMgr.erase(it);
                return pManager;
            }
        }
        return nullptr;
    }

    // ---- sessions opened through the cloud, per cloud account: a record
    // for a device name already kept replaces it, a new one is appended
    void saveCloudDevConnRecord(uintptr_t hCloud, const CloudDevConnRecord &stRecord);
    bool getCloudDevConnRecord(uintptr_t hCloud, const std::string &strDevName, CloudDevConnRecord &stRecord);
    size_t getCloudDevConnRecordCount(uintptr_t hCloud);

    // ---- cloud server time
    void modifyCloudSrvTime(const std::string &strCloudTime);
    std::string getCloudSrvTime();

    // ---- the first word of the SDK configuration: 1 makes a login record
    // the device's keep-alive status as its reboot marker
    uint32_t getSDKConfigWord()
    {
        RWLockReadGuard guard(m_lockSDKConfig);
        return m_udwSDKConfigWord;
    }
    void setSDKConfigWord(uint32_t udwValue)
    {
        RWLockWriteGuard guard(m_lockSDKConfig);
        m_udwSDKConfigWord = udwValue;
    }

    // ---- senders the alarm listener takes alarms from without a login
    // (IPv4, host order); none: logged-in devices only
    struct SenderRange {
        uint32_t udwNet;
        uint32_t udwMask;
    };
    void setAlarmListenSenders(std::vector<SenderRange> vecRanges);
    bool isAlarmListenSender(uint32_t udwAddr);

    uint64_t getCloudTimeStamp();
    // The two halves of modifyCloudSrvTime, for the thread that advances the
    // time by itself.
    void setCloudTimeStamp(uint64_t ullStamp);
    void storeCloudSrvTime(const std::string &strCloudTime);

    // ---- client identifier
    void setClientID(const std::string &strClientID);
    std::string getClientID();

    // ---- nonces are generated one at a time
    JMutex &getNonceLock() override { return m_lockNonce; }

    // ---- the last error: one word for the whole process, last writer wins
    void setLastError(uint32_t udwError) { m_udwLastError.store(udwError, std::memory_order_relaxed); }
    uint32_t getLastError() const { return m_udwLastError.load(std::memory_order_relaxed); }

    // ---- report threads: forwarders call the thread's operation when the
    // thread exists and answer udwAbsent (101 unless a forwarder says
    // otherwise) when it does not.
    template <typename Thread, typename Op>
    static uint32_t forwardToThread(Thread *pThread, Op &&op, uint32_t udwAbsent = KORVAL_E_NULL_OBJECT)
    {
        return pThread == nullptr ? udwAbsent : op(*pThread);
    }

    // ---- process-wide settings, set by exports and read by any thread
    std::atomic<uint32_t> m_udwKeepAliveTryTimes{kDefaultKeepAliveTryTimes};
    std::atomic<uint32_t> m_udwKeepAliveWaitTime{kDefaultKeepAliveWaitTime};  // seconds between keep-alives
    std::atomic<uint32_t> m_bRSAStreamUrlFailed{0};
    std::atomic<uint32_t> m_udwTmsDispatchMode{1};
    std::atomic<uint32_t> m_bEnableMOI{0};
    std::atomic<uint32_t> m_udwPicMemPreSet{0};
    // Report-cache limits (0: none), the first being the structured-alarm one.
    std::atomic<uint32_t> m_audwReportCacheNum[kReportCacheNum] = {};
    std::atomic<uint32_t> &m_udwMaxStructCacheNum = m_audwReportCacheNum[0];

    // ---- the cloud-device login report: called by the P2P login workers
    std::atomic<void (*)()> m_pfnCloudDevLoginCallBack{nullptr};
    std::atomic<void *> m_pCloudDevLoginUserData{nullptr};

    // ---- the library's own RSA key pair
    RWLock m_lockRSAKey;
    KvRsaKey m_stSDKRSAKey;  // released with the context
    RWLock &rsaKeyLock() override { return m_lockRSAKey; }
    const KvRsaKey *rsaKey() override { return &m_stSDKRSAKey; }
    char m_szRSAPublicKeyE[32] = {};
    char m_szRSAPublicKeyN[260] = {};

    // ---- thread singletons (null until created)
    CNetTransChanelRevThread *m_pTransChanelThread = nullptr;
    CKeepAliveThread *m_pKeepAliveThreads = nullptr;  // array of kKeepAliveThreadNum
    RWLock m_lockKeepAlive;                           // guards m_udwKeepAliveIndex
    uint32_t m_udwKeepAliveIndex = 0;
    CExceptionReportThread *m_pExceptionReportThread = nullptr;
    CReSubScribeThread *m_pReSubScribeThread = nullptr;
    CEventServerThread *m_pAlarmServerThread = nullptr;
    CAlarmReportThread *m_pAlarmReportThread = nullptr;
    CAlarmListenThread *m_pAlarmListenThread = nullptr;
    CAlarmListenReportThread *m_pAlarmListenReportThread = nullptr;
    CAlarmServerThreadOVRA_Old *m_pOvraAlarmServerThread = nullptr;
    COvraAlarmReportThread *m_pOvraAlarmReportThread = nullptr;
    CAlarmReportThreadOVRA_New *m_pOvraAlarmReportThreadNew = nullptr;
    COvraResChangeReportThread *m_pResChangeReportThread = nullptr;
    CKeepAliveRTMP m_oKeepAliveRTMP{this};
    CPassengerFlowReportThread *m_pPassengerFlowReportThread = nullptr;
    CTmsServerThread *m_pTmsServerThread = nullptr;
    CTmsReportThread *m_pTmsReportThread = nullptr;
    CFGAlarmReportThread *m_pFGAlarmReportThread = nullptr;
    CPersonAlarmReportThread *m_pPersonAlarmReportThread = nullptr;
    CStructAlarmReportThread *m_pStructAlarmReportThreads[kStructAlarmWorkerNum] = {};
    RWLock m_lockStructAlarm;  // guards the structured-alarm queue
    CConflagrationAlarmReportThread *m_pConflagrationAlarmReportThread = nullptr;
    CPicAlarmReportThread *m_pPicAlarmReportThread = nullptr;
    CPeopleCountAlarmReportThread *m_pPeopleCountAlarmReportThread = nullptr;
    CIACAlarmReportThread *m_pIACAlarmReportThread = nullptr;
    CSmokeAlarmReportThread *m_pSmokeAlarmReportThread = nullptr;
    CTemperatureDetcReportThread *m_pTemperatureDetcReportThread = nullptr;
    CDynamicPwThread *m_pDynamicPwThread = nullptr;
    CTMSSocketKeepAliveThread *m_pTMSSocketKeepAliveThread = nullptr;
    RWLock m_lockCloudDev;  // guards the cloud device list
    CFaceAlarmReportThreadOVRA *m_pFaceAlarmReportThread = nullptr;
    CVehicleMsgReportThreadOVRA *m_pVehicleAlarmReportThread = nullptr;
    CParkEventReportThreadOVRA *m_pParkEventReportThread = nullptr;
    CDevLoginMgrThread *m_pDevLoginMgrThread = nullptr;

private:
    void releaseMediaRef(CNetMedia *pMedia);

    RWLock m_lockSerialChannel;
    std::map<void *, CNetTransChanel *> m_mapSerialChannel;
    RWLock m_lockMedia;
    std::map<void *, CNetMedia *> m_mapMedia;
    RWLock m_lockClientID;
    std::string m_strClientID;
    std::vector<CVudAdaice *> sessionsOfKey(const std::string &strKey, bool bSkipMarked);
    void indexDevice(CVudAdaice *pDevice, std::string strKey);
    void unindexLogin(void *lpUserID);

    RWLock m_lockDevice;
    std::map<void *, CVudAdaice *> m_mapDevice;
    // Under m_lockDevice: protocol, address, port and user name -> sessions in
    // registration order, and the key each session is indexed under.
    std::multimap<std::string, CVudAdaice *> m_indexLogin;
    std::map<void *, std::string> m_mapLoginKey;
    RWLock m_lockCloudStream;
    RWLock m_lockSDKConfig;
    uint32_t m_udwSDKConfigWord = 0;
    std::vector<SenderRange> m_vecAlarmListenSenders;  // under m_lockSDKConfig
    RWLock m_lockCloudSrvTime;
    std::string m_strCloudSrvTime{"ZeroTime"};
    RWLock m_lockCloudTimeStamp;
    uint64_t m_ullCloudTimeStamp = 0;
    JMutex m_lockNonce;
    RWLock m_lockFindHandle;
    std::map<void *, CVudAdaice *> m_mapFindHandle;
    RWLock m_lockCloud;
    std::map<void *, void *> m_mapCloudLogin;
    std::atomic<uint32_t> m_udwLastError{0};
    RWLock m_lockLoginMgr;
    std::list<CLoginManager *> m_lstLoginMgr;
    RWLock m_lockCloudDevConn;
    std::map<uintptr_t, std::list<CloudDevConnRecord>> m_mapCloudDevConn;
};

// The process-wide context: null before the library is initialised and after
// it is cleaned up.
extern CSingleObject *s_pSingleObj;

// Creates the context when there is none (tracked new) and answers it; null
// when it cannot be allocated.
CSingleObject *createSingleObject();
// Deletes the context and sets s_pSingleObj back to null.
void destroySingleObject();

// The first registered device whose login address is pszIP (the address
// a login by host name resolved to; IPv6 compared as addresses, however
// written) and whose port is udwPort (any port when 0) goes into *ppUserID;
// no reference is taken and *ppUserID is left alone when nothing matches.
void findUserIDByIP(const char *pszIP, uint32_t udwPort, void **ppUserID);
// Whether any registered device was logged in at that address (any port):
// what a server takes from a peer that is not is no device's.
bool isLoggedInAt(const char *pszIP);
// The same device with a reference taken before the registry's lock is
// released (the caller gives it back with releaseRef); null when none.
CVudAdaice *findDeviceByIP(const char *pszIP, uint32_t udwPort);
// The first such device that the filter also takes (called under the
// registry's read lock), with a reference.
using DeviceFilter = std::function<bool(CVudAdaice &)>;
CVudAdaice *findDeviceByIP(const char *pszIP, uint32_t udwPort, const DeviceFilter &filter);

}  // namespace ns_Velkit
