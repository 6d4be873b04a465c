#include "src/core/sigleObject.h"

#include <time.h>

#include "src/core/KeepAliveThread.h"
#include "src/core/VudAdaice.h"
#include "src/core/report_threads.h"
#include "src/core/sdk_services.h"

namespace ns_Velkit {

CSingleObject *s_pSingleObj = nullptr;

namespace {

// Milliseconds since system start.
uint64_t runTimeMs()
{
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

CRefObject *refObjectOf(CVudAdaice *pDevice)
{
    return pDevice;
}

// Lookup with a reference taken before the registry's lock is released.
template <typename T>
T *lookupWithRef(RWLock &lock, std::map<void *, T *> &registry, void *handle)
{
    if (handle == nullptr) {
        return nullptr;
    }
    RWLockReadGuard guard(lock);
    auto it = registry.find(handle);
    if (it == registry.end()) {
        return nullptr;
    }
    refObjectOf(it->second)->AddRef();
    return it->second;
}

template <typename T>
bool insertOnce(RWLock &lock, std::map<void *, T *> &registry, T *object)
{
    if (object == nullptr) {
        return false;
    }
    RWLockWriteGuard guard(lock);
    return registry.emplace(static_cast<void *>(object), object).second;
}

}  // namespace

CSingleObject::CSingleObject()
{
    m_lockNonce.Init();
}

CSingleObject::~CSingleObject()
{
    // No thread may outlive the context it works on. (The context is no
    // longer published here, so the receive thread is stopped directly.)
    stopKeepAliveThread();
    if (m_pTransChanelThread != nullptr) {
        deleteTransChanelRevThread(m_pTransChanelThread);
        m_pTransChanelThread = nullptr;
    }
    m_oKeepAliveRTMP.Stop();
    kv_rsa_free(&m_stSDKRSAKey);
}

void CSingleObject::releaseRef(CRefObject *pObject)
{
    if (pObject != nullptr) {
        pObject->ReleaseRef();
    }
}

// ---------------------------------------------------------------- devices

CVudAdaice *CSingleObject::getDeviceByUserID(void *lpUserID)
{
    return lookupWithRef(m_lockDevice, m_mapDevice, lpUserID);
}

namespace {

// Texts of a login record never hold a NUL, so it separates the fields.
// The protocol leads: a login of the other protocol to the same device is a
// session of its own.
std::string makeLoginKey(int32_t dwProtocol, const std::string &strIP, uint32_t udwPort,
                         const std::string &strUserName)
{
    std::string strKey;
    strKey.reserve(strIP.size() + strUserName.size() + 24);
    strKey.append(std::to_string(dwProtocol)).push_back('\0');
    strKey.append(strIP).push_back('\0');
    strKey.append(std::to_string(udwPort)).push_back('\0');
    strKey.append(strUserName);
    return strKey;
}

// The password comes along as the record's own store: nothing is copied.
std::string loginKeyOf(CVudAdaice *pDevice, SecretText *pPassword = nullptr)
{
    DevLoginInfo stInfo;
    pDevice->getLoginInfo(stInfo);
    if (pPassword != nullptr) {
        *pPassword = stInfo.m_strPassword;
    }
    return makeLoginKey(pDevice->protocolType(), stInfo.m_strDevIP, stInfo.m_udwPort, stInfo.m_strUserName);
}

// The first of the sessions (each holding a reference) whose password is
// the one given; every other reference is given back. Passwords change
// after a login, so the session's current record decides; it is compared
// where it is kept.
CVudAdaice *firstWithPassword(std::vector<CVudAdaice *> &sessions, const char *pszPassword)
{
    CVudAdaice *pFound = nullptr;
    for (CVudAdaice *pSession : sessions) {
        if (pFound == nullptr) {
            DevLoginInfo stInfo;
            pSession->getLoginInfo(stInfo);
            if (stInfo.m_strPassword == pszPassword) {
                pFound = pSession;
                continue;
            }
        }
        pSession->ReleaseRef();
    }
    return pFound;
}

}  // namespace

bool CSingleObject::addDevice(CVudAdaice *pDevice)
{
    if (pDevice == nullptr) {
        return false;
    }
    // The record is read before the registry's lock is taken.
    std::string strKey = loginKeyOf(pDevice);
    RWLockWriteGuard guard(m_lockDevice);
    if (m_mapDevice.count(pDevice) != 0) {
        return false;
    }
    indexDevice(pDevice, std::move(strKey));
    return true;
}

CVudAdaice *CSingleObject::addDeviceOnce(CVudAdaice *pDevice, bool bSkipMarked)
{
    if (pDevice == nullptr) {
        return nullptr;
    }
    SecretText strPassword;
    std::string strKey = loginKeyOf(pDevice, &strPassword);
    std::vector<CVudAdaice *> sessions;
    {
        RWLockWriteGuard guard(m_lockDevice);
        if (m_mapDevice.count(pDevice) != 0) {
            return nullptr;
        }
        sessions = sessionsOfKey(strKey, bSkipMarked);
        if (sessions.empty()) {
            indexDevice(pDevice, std::move(strKey));
            return pDevice;
        }
    }
    // Two logins of the same credentials racing: the later one yields. The
    // passwords are compared without the registry's lock.
    CVudAdaice *pSame = firstWithPassword(sessions, strPassword.c_str());
    if (pSame != nullptr) {
        return pSame;
    }
    RWLockWriteGuard guard(m_lockDevice);
    if (m_mapDevice.count(pDevice) != 0) {
        return nullptr;
    }
    indexDevice(pDevice, std::move(strKey));
    return pDevice;
}

CVudAdaice *CSingleObject::findDeviceByLogin(int32_t dwProtocol, const std::string &strIP, uint32_t udwPort,
                                             const std::string &strUserName, const char *pszPassword,
                                             bool bSkipMarked)
{
    std::vector<CVudAdaice *> sessions;
    {
        RWLockReadGuard guard(m_lockDevice);
        sessions = sessionsOfKey(makeLoginKey(dwProtocol, strIP, udwPort, strUserName), bSkipMarked);
    }
    return firstWithPassword(sessions, pszPassword != nullptr ? pszPassword : "");
}

// Caller holds m_lockDevice; each session answered holds a reference.
std::vector<CVudAdaice *> CSingleObject::sessionsOfKey(const std::string &strKey, bool bSkipMarked)
{
    std::vector<CVudAdaice *> sessions;
    auto range = m_indexLogin.equal_range(strKey);
    for (auto it = range.first; it != range.second; ++it) {
        if (!bSkipMarked || it->second->getOnlineFlag() == 0) {
            it->second->AddRef();
            sessions.push_back(it->second);
        }
    }
    return sessions;
}

// Caller holds m_lockDevice for writing.
void CSingleObject::indexDevice(CVudAdaice *pDevice, std::string strKey)
{
    m_mapDevice.emplace(static_cast<void *>(pDevice), pDevice);
    m_indexLogin.emplace(strKey, pDevice);
    m_mapLoginKey.emplace(static_cast<void *>(pDevice), std::move(strKey));
}

// Caller holds m_lockDevice for writing.
void CSingleObject::unindexLogin(void *lpUserID)
{
    auto itKey = m_mapLoginKey.find(lpUserID);
    if (itKey == m_mapLoginKey.end()) {
        return;
    }
    auto range = m_indexLogin.equal_range(itKey->second);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == lpUserID) {
            m_indexLogin.erase(it);
            break;
        }
    }
    m_mapLoginKey.erase(itKey);
}

CVudAdaice *CSingleObject::eraseDevice(void *lpUserID)
{
    if (lpUserID == nullptr) {
        return nullptr;
    }
    RWLockWriteGuard guard(m_lockDevice);
    auto it = m_mapDevice.find(lpUserID);
    if (it == m_mapDevice.end()) {
        return nullptr;
    }
    CVudAdaice *pDevice = it->second;
    m_mapDevice.erase(it);
    unindexLogin(lpUserID);
    return pDevice;
}

// ---------------------------------------------------------------- keep-alive threads

void CSingleObject::startKeepAliveThread()
{
    if (m_pKeepAliveThreads != nullptr) {
        return;  // a second initialisation keeps the threads it has
    }
    {
        RWLockWriteGuard guard(m_lockKeepAlive);
        m_udwKeepAliveIndex = 0;
    }
    // Each thread starts with the first device it is given.
    m_pKeepAliveThreads = KV_NEW_ARRAY(CKeepAliveThread, kKeepAliveThreadNum);
    if (m_pKeepAliveThreads == nullptr) {
        KLOG_ERR("Keep alive threads not created");
        return;
    }
    for (uint32_t i = 0; i < kKeepAliveThreadNum; ++i) {
        m_pKeepAliveThreads[i].setPhase(i, kKeepAliveThreadNum);
    }
}

void CSingleObject::stopKeepAliveThread()
{
    if (m_pKeepAliveThreads == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < kKeepAliveThreadNum; ++i) {
        m_pKeepAliveThreads[i].Stop();
    }
    CKeepAliveThread::stopRenewals();
    KV_DELETE_ARRAY(m_pKeepAliveThreads);
    m_pKeepAliveThreads = nullptr;
}

void CSingleObject::addKeepAliveDevice(CVudAdaice *pDevice)
{
    if (m_pKeepAliveThreads == nullptr || pDevice == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < kKeepAliveThreadNum; ++i) {
        if (m_pKeepAliveThreads[i].findDevice(pDevice) == 0) {
            KLOG_INF("the device is exist");
            return;
        }
    }
    RWLockWriteGuard guard(m_lockKeepAlive);
    if (m_udwKeepAliveIndex >= kKeepAliveThreadNum) {
        m_udwKeepAliveIndex = 0;
    }
    m_pKeepAliveThreads[m_udwKeepAliveIndex].addDevice(pDevice);
    ++m_udwKeepAliveIndex;
}

void CSingleObject::removeKeepAliveDevice(CVudAdaice *pDevice)
{
    if (m_pKeepAliveThreads == nullptr || pDevice == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < kKeepAliveThreadNum; ++i) {
        if (m_pKeepAliveThreads[i].findDevice(pDevice) == 0) {
            m_pKeepAliveThreads[i].deleteDevice(pDevice);
            return;
        }
    }
}

void CSingleObject::setConnectTime(uint32_t udwWaitTime, uint32_t udwTryTimes)
{
    if (m_pKeepAliveThreads != nullptr) {
        for (uint32_t i = 0; i < kKeepAliveThreadNum; ++i) {
            m_pKeepAliveThreads[i].setParam(udwWaitTime, udwTryTimes);
        }
    }
    m_udwKeepAliveTryTimes.store(udwTryTimes);
    m_udwKeepAliveWaitTime.store(udwWaitTime);
}

// ---------------------------------------------------------------- transparent channels

void CSingleObject::stopTransChanelThread()
{
    releaseTransChanelRevThread();
}

// ---------------------------------------------------------------- re-subscription

// Nothing while the re-subscribe thread does not run.
void CSingleObject::addSubScribeDevice(CVudAdaice *pDevice)
{
    ns_Velkit::addSubScribeDevice(pDevice);
}

void CSingleObject::removeSubScribeDevice(CVudAdaice *pDevice)
{
    ns_Velkit::removeSubScribeDevice(pDevice);
}

// ---------------------------------------------------------------- exceptions

namespace {
std::atomic<ExceptionSink> g_pfnExceptionSink{nullptr};
std::atomic<void *> g_pExceptionSinkUser{nullptr};
}  // namespace

void CSingleObject::setExceptionSink(ExceptionSink pfnSink, void *pUser)
{
    g_pExceptionSinkUser.store(pUser);
    g_pfnExceptionSink.store(pfnSink);
}

uint32_t CSingleObject::reportException(void *lpUserID, uint32_t udwType, const uint8_t *pExtra)
{
    uint8_t abZeros[kExceptionExtraBytes] = {};
    const uint8_t *pBlock = pExtra != nullptr ? pExtra : abZeros;
    ExceptionSink pfnSink = g_pfnExceptionSink.load();
    if (pfnSink != nullptr) {
        return pfnSink(lpUserID, udwType, pBlock, g_pExceptionSinkUser.load());
    }
    // Before the first KORVAL_SetExceptionCallBack nothing takes them.
    return queueExceptionReport(lpUserID, udwType, pBlock);
}

// ---------------------------------------------------------------- clean-up

void CSingleObject::releaseRegistered()
{
    std::map<void *, CNetMedia *> mapMedia;
    {
        RWLockWriteGuard guard(m_lockMedia);
        mapMedia.swap(m_mapMedia);
    }
    for (auto &entry : mapMedia) {
        releaseMediaRef(entry.second);
    }
    std::map<void *, CNetTransChanel *> mapSerial;
    {
        RWLockWriteGuard guard(m_lockSerialChannel);
        mapSerial.swap(m_mapSerialChannel);
    }
    for (auto &entry : mapSerial) {
        releaseRef(refObjectOf(entry.second));
    }
    std::map<void *, CVudAdaice *> mapDevice;
    {
        RWLockWriteGuard guard(m_lockDevice);
        mapDevice.swap(m_mapDevice);
        m_indexLogin.clear();
        m_mapLoginKey.clear();
    }
    for (auto &entry : mapDevice) {
        removeFindHandlesOfDevice(entry.second);
        entry.second->clearQueryMap();
        releaseRef(entry.second);
    }
}

// ---------------------------------------------------------------- play sessions

CNetMedia *CSingleObject::getMediaByHandle(void *lpPlayHandle)
{
    return lookupWithRef(m_lockMedia, m_mapMedia, lpPlayHandle);
}

bool CSingleObject::addMediaHandle(CNetMedia *pMedia)
{
    return insertOnce(m_lockMedia, m_mapMedia, pMedia);
}

void CSingleObject::eraseMediaHandle(void *lpPlayHandle)
{
    CNetMedia *pMedia = nullptr;
    {
        RWLockWriteGuard guard(m_lockMedia);
        auto it = m_mapMedia.find(lpPlayHandle);
        if (it == m_mapMedia.end()) {
            KLOG_WAR("eraseMediaHandle. Not find the play handle : %p", lpPlayHandle);
            return;
        }
        pMedia = it->second;
        m_mapMedia.erase(it);
    }
    // A call that still holds the session keeps it until it releases it.
    releaseMediaRef(pMedia);
}

CNetMedia *CSingleObject::takeMediaHandle(void *lpPlayHandle)
{
    return takeMediaHandleIf(lpPlayHandle, [](CNetMedia *) { return true; });
}

void CSingleObject::releaseMediaRef(CNetMedia *pMedia)
{
    releaseRef(refObjectOf(pMedia));
}

// ---------------------------------------------------------------- serial channels

CNetTransChanel *CSingleObject::getSerialChannelByHandle(void *lpSerialHandle)
{
    return lookupWithRef(m_lockSerialChannel, m_mapSerialChannel, lpSerialHandle);
}

bool CSingleObject::addSerialChannel(CNetTransChanel *pChannel)
{
    return insertOnce(m_lockSerialChannel, m_mapSerialChannel, pChannel);
}

void CSingleObject::eraseSerialChannel(void *lpSerialHandle)
{
    CNetTransChanel *pChannel = nullptr;
    {
        RWLockWriteGuard guard(m_lockSerialChannel);
        auto it = m_mapSerialChannel.find(lpSerialHandle);
        if (it == m_mapSerialChannel.end()) {
            return;
        }
        pChannel = it->second;
        m_mapSerialChannel.erase(it);
    }
    releaseRef(refObjectOf(pChannel));
}

CNetTransChanel *CSingleObject::takeSerialChannel(void *lpSerialHandle)
{
    RWLockWriteGuard guard(m_lockSerialChannel);
    auto it = m_mapSerialChannel.find(lpSerialHandle);
    if (it == m_mapSerialChannel.end()) {
        return nullptr;
    }
    CNetTransChanel *pChannel = it->second;
    m_mapSerialChannel.erase(it);
    return pChannel;
}

// ---------------------------------------------------------------- find handles

void CSingleObject::addFindHandle(void *lpFindHandle, CVudAdaice *pDevice)
{
    if (lpFindHandle == nullptr || pDevice == nullptr) {
        return;
    }
    // A live list has an address of its own, so an entry already under this
    // address is left over from a list that is gone: the new one wins.
    RWLockWriteGuard guard(m_lockFindHandle);
    m_mapFindHandle[lpFindHandle] = pDevice;
}

void CSingleObject::removeFindHandle(void *lpFindHandle)
{
    RWLockWriteGuard guard(m_lockFindHandle);
    m_mapFindHandle.erase(lpFindHandle);
}

void CSingleObject::removeFindHandlesOfDevice(CVudAdaice *pDevice)
{
    RWLockWriteGuard guard(m_lockFindHandle);
    for (auto it = m_mapFindHandle.begin(); it != m_mapFindHandle.end();) {
        if (it->second == pDevice) {
            it = m_mapFindHandle.erase(it);
        } else {
            ++it;
        }
    }
}

CVudAdaice *CSingleObject::getDeviceByFindHandle(void *lpFindHandle)
{
    if (lpFindHandle == nullptr) {
        return nullptr;
    }
    // Find-handle registry first, then the device registry inside it.
    RWLockReadGuard guard(m_lockFindHandle);
    auto it = m_mapFindHandle.find(lpFindHandle);
    if (it == m_mapFindHandle.end()) {
        return nullptr;
    }
    return getDeviceByUserID(it->second);
}

// ---------------------------------------------------------------- cloud logins

void CSingleObject::addCloudLogin(void *lpCloudHandle)
{
    if (lpCloudHandle == nullptr) {
        return;
    }
    {
        RWLockWriteGuard guard(m_lockCloud);
        m_mapCloudLogin.emplace(lpCloudHandle, lpCloudHandle);
    }
    // What serves cloud logins starts with the first one.
    int32_t dwRet = m_oKeepAliveRTMP.StartLoop();
    if (dwRet != 0 && dwRet != -5) {  // -5: running already
        KLOG_ERR("RTMP keep alive thread not start, retcode : %d", static_cast<int>(dwRet));
    }
    CDynamicPwThread::startWork();
}

bool CSingleObject::findCloudLogin(void *lpCloudHandle)
{
    RWLockReadGuard guard(m_lockCloud);
    return m_mapCloudLogin.count(lpCloudHandle) != 0;
}

// ---------------------------------------------------------------- login managers

void CSingleObject::addLoginMgr(CLoginManager *pManager)
{
    if (pManager == nullptr) {
        return;
    }
    {
        RWLockWriteGuard guard(m_lockLoginMgr);
        m_lstLoginMgr.push_back(pManager);
    }
    // The reaper comes with the first manager it has to wait for.
    startLoginMgrThread();
}

size_t CSingleObject::getLoginMgrCount()
{
    RWLockReadGuard guard(m_lockLoginMgr);
    return m_lstLoginMgr.size();
}

// ---------------------------------------------------------------- cloud sessions

void CSingleObject::saveCloudDevConnRecord(uintptr_t hCloud, const CloudDevConnRecord &stRecord)
{
    RWLockWriteGuard guard(m_lockCloudDevConn);
    std::list<CloudDevConnRecord> &records = m_mapCloudDevConn[hCloud];
    for (CloudDevConnRecord &existing : records) {
        if (existing.strDevName == stRecord.strDevName) {
            existing = stRecord;
            return;
        }
    }
    records.push_back(stRecord);
}

bool CSingleObject::getCloudDevConnRecord(uintptr_t hCloud, const std::string &strDevName,
                                          CloudDevConnRecord &stRecord)
{
    RWLockReadGuard guard(m_lockCloudDevConn);
    auto it = m_mapCloudDevConn.find(hCloud);
    if (it == m_mapCloudDevConn.end()) {
        return false;
    }
    for (const CloudDevConnRecord &existing : it->second) {
        if (existing.strDevName == strDevName) {
            stRecord = existing;
            return true;
        }
    }
    return false;
}

size_t CSingleObject::getCloudDevConnRecordCount(uintptr_t hCloud)
{
    RWLockReadGuard guard(m_lockCloudDevConn);
    auto it = m_mapCloudDevConn.find(hCloud);
    return it == m_mapCloudDevConn.end() ? 0 : it->second.size();
}

// ---------------------------------------------------------------- cloud time, client ID

void CSingleObject::modifyCloudSrvTime(const std::string &strCloudTime)
{
    if (strCloudTime.empty()) {
        KLOG_WAR("Fail!. strCloudTime is invalid");
        return;
    }
    {
        RWLockWriteGuard guard(m_lockCloudSrvTime);
        m_strCloudSrvTime = strCloudTime;
    }
    RWLockWriteGuard guard(m_lockCloudTimeStamp);
    m_ullCloudTimeStamp = runTimeMs();
}

std::string CSingleObject::getCloudSrvTime()
{
    RWLockReadGuard guard(m_lockCloudSrvTime);
    return m_strCloudSrvTime;
}

uint64_t CSingleObject::getCloudTimeStamp()
{
    RWLockReadGuard guard(m_lockCloudTimeStamp);
    return m_ullCloudTimeStamp;
}

void CSingleObject::setCloudTimeStamp(uint64_t ullStamp)
{
    RWLockWriteGuard guard(m_lockCloudTimeStamp);
    m_ullCloudTimeStamp = ullStamp;
}

void CSingleObject::storeCloudSrvTime(const std::string &strCloudTime)
{
    RWLockWriteGuard guard(m_lockCloudSrvTime);
    m_strCloudSrvTime = strCloudTime;
}

void CSingleObject::setAlarmListenSenders(std::vector<SenderRange> vecRanges)
{
    RWLockWriteGuard guard(m_lockSDKConfig);
    m_vecAlarmListenSenders = std::move(vecRanges);
}

bool CSingleObject::isAlarmListenSender(uint32_t udwAddr)
{
    RWLockReadGuard guard(m_lockSDKConfig);
    for (const SenderRange &stRange : m_vecAlarmListenSenders) {
        if ((udwAddr & stRange.udwMask) == stRange.udwNet) {
            return true;
        }
    }
    return false;
}

void CSingleObject::setClientID(const std::string &strClientID)
{
    RWLockWriteGuard guard(m_lockClientID);
    m_strClientID = strClientID;
}

std::string CSingleObject::getClientID()
{
    RWLockReadGuard guard(m_lockClientID);
    return m_strClientID;
}

// ---------------------------------------------------------------- lifecycle

CSingleObject *createSingleObject()
{
    if (s_pSingleObj == nullptr) {
        s_pSingleObj = KV_NEW(CSingleObject);
        setHelperContext(s_pSingleObj);
    }
    return s_pSingleObj;
}

void destroySingleObject()
{
    CSingleObject *pContext = s_pSingleObj;
    s_pSingleObj = nullptr;
    setHelperContext(nullptr);
    KV_DELETE(pContext);
}

// ---------------------------------------------------------------- address lookup

namespace {

// Under the registry's read lock: the first device with the address (and
// the port when not 0) that the filter, when there is one, takes, with a
// reference taken when bAddRef.
CVudAdaice *deviceByIP(const char *pszIP, uint32_t udwPort, bool bAddRef, const DeviceFilter *pFilter)
{
    CVudAdaice *pFound = nullptr;
    if (s_pSingleObj == nullptr || pszIP == nullptr) {
        return nullptr;
    }
    s_pSingleObj->forEachDevice([&](CVudAdaice *pDevice) {
        DevLoginInfo stLoginInfo;
        pDevice->getLoginInfo(stLoginInfo);
        if (!CCommonFunc::sameAddress(stLoginInfo.m_strDevIP.c_str(), pszIP)) {
            return false;
        }
        if (udwPort != 0 && udwPort != stLoginInfo.m_udwPort) {
            return false;
        }
        if (pFilter != nullptr && !(*pFilter)(*pDevice)) {
            return false;
        }
        if (bAddRef) {
            pDevice->AddRef();
        }
        pFound = pDevice;
        return true;
    });
    return pFound;
}

}  // namespace

void findUserIDByIP(const char *pszIP, uint32_t udwPort, void **ppUserID)
{
    if (ppUserID == nullptr) {
        return;
    }
    CVudAdaice *pDevice = deviceByIP(pszIP, udwPort, false, nullptr);
    if (pDevice != nullptr) {
        *ppUserID = pDevice;
    }
}

bool isLoggedInAt(const char *pszIP)
{
    return deviceByIP(pszIP, 0, false, nullptr) != nullptr;
}

CVudAdaice *findDeviceByIP(const char *pszIP, uint32_t udwPort)
{
    return deviceByIP(pszIP, udwPort, true, nullptr);
}

CVudAdaice *findDeviceByIP(const char *pszIP, uint32_t udwPort, const DeviceFilter &filter)
{
    return deviceByIP(pszIP, udwPort, true, &filter);
}

}  // namespace ns_Velkit
