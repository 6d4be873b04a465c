#include "src/event/tms_thread.h"

#include <arpa/inet.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>

#include "common/bp/jthread.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/sigleObject.h"
#include "src/net/httpProtocol.h"

namespace ns_Velkit {

// ---------------------------------------------------------------- frames

void CTmsFrameReader::append(const uint8_t *pData, size_t udwLen)
{
    // Frames handed out before stay valid until now.
    if (m_udwStart != 0) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_udwStart));
        m_udwStart = 0;
    }
    m_buffer.insert(m_buffer.end(), pData, pData + udwLen);
}

void CTmsFrameReader::drop(size_t udwBytes)
{
    m_udwStart += udwBytes;
    m_udwDropped += udwBytes;
}

size_t CTmsFrameReader::takeDropped()
{
    size_t udwDropped = m_udwDropped;
    m_udwDropped = 0;
    return udwDropped;
}

bool CTmsFrameReader::next(const uint8_t *&pFrame, uint32_t &udwLen)
{
    for (;;) {
        const size_t n = held();
        const uint8_t *p = m_buffer.data() + m_udwStart;
        if (n < 4) {
            return false;
        }
        if (tmsWord(p) != kTmsSyncHeader) {
            // Up to the next sync word; without one, the last three bytes
            // may still begin it.
            size_t udwSkip = n - 3;
            for (size_t i = 1; i + 4 <= n; ++i) {
                if (tmsWord(p + i) == kTmsSyncHeader) {
                    udwSkip = i;
                    break;
                }
            }
            drop(udwSkip);
            continue;
        }
        if (n < 8) {
            return false;
        }
        const uint32_t udwDataLen = tmsWord(p + 4);
        if (udwDataLen < kTmsFrameOverhead || udwDataLen > kMaxFrame - kTmsFrameOverhead) {
            drop(1);  // not a frame start after all
            continue;
        }
        const size_t udwFrameLen = static_cast<size_t>(udwDataLen) + kTmsFrameOverhead;
        if (n < udwFrameLen) {
            return false;
        }
        if (tmsWord(p + udwFrameLen - 4) != kTmsSyncTrailer) {
            drop(1);
            continue;
        }
        pFrame = p;
        udwLen = static_cast<uint32_t>(udwFrameLen);
        m_udwStart += udwFrameLen;
        return true;
    }
}

// ---------------------------------------------------------------- server

namespace {

constexpr size_t kRecvChunk = 65536;

const ServerTexts kScanTexts = {
    "CTmsServerThread. Create socket failed.",
    "CTmsServerThread. Bind port failed.",
    "CTmsServerThread bind to port %d",
    "CTmsServerThread. Listen port failed.",
    "CTmsServerThread create pipe failed.",
    "CTmsServerThread. Invalid param, pszStrAddr : %p",
};
const ServerTexts kFixedTexts = {
    "CTmsServerThread. Create socket failed.",
    "CTmsServerThread. Bind set port failed.",
    "CTmsServerThread bind to port %d",
    "CTmsServerThread. Listen port failed.",
    "CTmsServerThread create pipe failed.",
    "CTmsServerThread. Invalid param, pszStrAddr : %p",
};

std::atomic<TmsMessageHandler> s_pfnHandler{nullptr};

CReadingConnections s_connections;

// The connection threads: counted while they run, joined once they ended.
std::mutex s_lockThreads;
std::condition_variable s_threadsDone;
uint32_t s_udwRunning = 0;
std::vector<pthread_t> s_vecFinished;

void reapFinished()
{
    std::vector<pthread_t> vecDone;
    {
        std::lock_guard<std::mutex> lock(s_lockThreads);
        vecDone.swap(s_vecFinished);
    }
    for (pthread_t thread : vecDone) {
        (void)pthread_join(thread, nullptr);
    }
}

// The XML reader runs on these threads: a stack well above the pool's.
size_t connectionStackSize()
{
    return std::max<size_t>(256 * 1024, beginThreadStackSize() * 8);
}

struct Connection {
    int sock;
    char szIP[INET_ADDRSTRLEN];
    uint32_t udwFrameTimeoutMs;
};

void handleFrame(const Connection &stConn, const uint8_t *pFrame, uint32_t udwLen, uint8_t *pAck)
{
    if (tmsWord(pFrame + 12) == kTmsCmdStatus) {
        return;  // status frames are not handed over
    }
    TmsMessageHandler pfnHandler = s_pfnHandler.load();
    if (pfnHandler == nullptr) {
        return;
    }
    std::memset(pAck, 0, kTmsAckSize);
    uint32_t udwAckLen = 0;
    pfnHandler(stConn.szIP, stConn.sock, pFrame, udwLen, pAck, &udwAckLen);
    if (udwAckLen != 0 && !sendAll(stConn.sock, reinterpret_cast<const char *>(pAck),
                                   std::min<uint32_t>(udwAckLen, kTmsAckSize))) {
        KLOG_WAR("TmsServerThread. send data fail : %d", -1);
    }
}

void serveConnection(const Connection &stConn)
{
    // The send time-out bounds an acknowledgement; what is read has a
    // deadline for each frame, which bytes that complete none do not move.
    sock_settimeout(stConn.sock, CTmsServerThread::kRecvTimeoutSec, CTmsServerThread::kRecvTimeoutSec);
    const std::chrono::milliseconds frameTime(stConn.udwFrameTimeoutMs);
    auto deadline = std::chrono::steady_clock::now() + frameTime;
    CTmsFrameReader reader;
    std::vector<uint8_t> vecChunk(kRecvChunk);
    uint8_t abAck[kTmsAckSize];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        struct pollfd stPoll = {stConn.sock, POLLIN, 0};
        const int iReady = left > 0 ? ::poll(&stPoll, 1, static_cast<int>(left)) : 0;
        if (iReady < 0 && errno == EINTR) {
            continue;
        }
        if (iReady == 0) {
            KLOG_WAR("TMS connection closed, no whole frame for %u ms, %zu bytes held, IP : %s",
                     stConn.udwFrameTimeoutMs, reader.held(), stConn.szIP);
            break;
        }
        ssize_t n = iReady > 0 ? ::recv(stConn.sock, vecChunk.data(), vecChunk.size(), 0) : -1;
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // closed, failed, or made room for another
        }
        reader.append(vecChunk.data(), static_cast<size_t>(n));
        const uint8_t *pFrame = nullptr;
        uint32_t udwLen = 0;
        while (reader.next(pFrame, udwLen)) {
            // Counted before the answer goes, so that a peer that saw the
            // answer sees the connection's new standing.
            deadline = std::chrono::steady_clock::now() + frameTime;
            s_connections.progressed(stConn.sock);
            handleFrame(stConn, pFrame, udwLen, abAck);
        }
        if (size_t udwDropped = reader.takeDropped()) {
            KLOG_WAR("TMS data that is no frame dropped, %zu bytes, IP : %s", udwDropped, stConn.szIP);
        }
    }
    if (reader.held() != 0) {
        KLOG_WAR("TMS frame not complete when the connection ended, %zu bytes, IP : %s", reader.held(), stConn.szIP);
    }
}

void *connectionEntry(void *pArg)
{
    TrackedPtr<Connection> pConn(static_cast<Connection *>(pArg));
    serveConnection(*pConn);
    KLOG_DBG("TMS_recvack_msg Close Socket[%d] IP:%s\n", pConn->sock, pConn->szIP);
    s_connections.remove(pConn->sock);
    (void)::shutdown(pConn->sock, SHUT_RDWR);
    sock_close(pConn->sock);
    std::lock_guard<std::mutex> lock(s_lockThreads);
    s_vecFinished.push_back(pthread_self());
    --s_udwRunning;
    s_threadsDone.notify_all();
    return nullptr;
}

bool startConnectionThread(int sock, const char *szPeer, uint32_t udwFrameTimeoutMs)
{
    TrackedPtr<Connection> pConn(KV_NEW(Connection));
    if (!pConn) {
        return false;
    }
    pConn->sock = sock;
    pConn->udwFrameTimeoutMs = udwFrameTimeoutMs;
    std::strncpy(pConn->szIP, szPeer, sizeof(pConn->szIP) - 1);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, connectionStackSize());
    std::lock_guard<std::mutex> lock(s_lockThreads);
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, &connectionEntry, pConn.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        return false;
    }
    (void)pConn.release();  // the thread's now
    ++s_udwRunning;
    return true;
}

}  // namespace

std::mutex CTmsServerThread::s_lockSettings;
uint32_t CTmsServerThread::s_udwPort = CTmsServerThread::kFirstPort;
bool CTmsServerThread::s_bFixedPort = false;
std::string CTmsServerThread::s_strAddr;
std::atomic<uint32_t> CTmsServerThread::s_udwFrameTimeoutMs{CTmsServerThread::kRecvTimeoutSec * 1000};

CTmsServerThread::CTmsServerThread(bool bFixedPort) : CTcpAcceptThread(bFixedPort ? kFixedTexts : kScanTexts) {}

CTmsServerThread *CTmsServerThread::create()
{
    uint32_t udwPort = 0;
    bool bFixed = false;
    std::string strAddr;
    {
        std::lock_guard<std::mutex> lock(s_lockSettings);
        udwPort = s_udwPort;
        bFixed = s_bFixedPort;
        strAddr = s_strAddr;
    }
    uint32_t udwAddr = defaultBindAddress();
    if (!strAddr.empty() && ::inet_pton(AF_INET, strAddr.c_str(), &udwAddr) != 1) {
        KLOG_ERR("CTmsServerThread. Invalid listen address : %s", strAddr.c_str());
        return nullptr;
    }
    CTmsServerThread *p = KV_NEW(CTmsServerThread, bFixed);
    if (p == nullptr) {
        KLOG_ERR("FaceSnapshotServerThread not start");
        return nullptr;
    }
    uint32_t udwBound = 0;
    uint32_t udwFirst = bFixed ? udwPort : kFirstPort;
    uint32_t udwEnd = bFixed ? udwPort + 1 : kEndPort;
    if ((bFixed && (udwPort == 0 || udwPort > 65535)) || p->bindPortAt(udwAddr, udwFirst, udwEnd, udwBound) != 0) {
        if (bFixed && (udwPort == 0 || udwPort > 65535)) {
            KLOG_ERR("%s", kFixedTexts.pszBindFail);
        }
        KV_DELETE(p);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(s_lockSettings);
        if (!s_bFixedPort) {
            s_udwPort = udwBound;
        }
    }
    s_connections.open();
    if (p->StartLoop() != 0) {
        KLOG_ERR("FaceSnapshotServerThread not start");
        KV_DELETE(p);
        return nullptr;
    }
    return p;
}

void CTmsServerThread::shutdown()
{
    CTcpAcceptThread::shutdown();
    s_connections.shutdownAll();
    {
        std::unique_lock<std::mutex> lock(s_lockThreads);
        s_threadsDone.wait(lock, [] { return s_udwRunning == 0; });
    }
    reapFinished();
}

void CTmsServerThread::setMessageCallBack(TmsMessageHandler pfnHandler)
{
    s_pfnHandler = pfnHandler;
}

TmsMessageHandler CTmsServerThread::getMessageCallBack()
{
    return s_pfnHandler.load();
}

void CTmsServerThread::setListenPort(uint32_t udwPort)
{
    std::lock_guard<std::mutex> lock(s_lockSettings);
    s_udwPort = udwPort;
    s_bFixedPort = true;
}

void CTmsServerThread::setListenAddr(const char *pszAddr)
{
    std::lock_guard<std::mutex> lock(s_lockSettings);
    s_strAddr = pszAddr != nullptr ? std::string(pszAddr, strnlen(pszAddr, 15)) : std::string();
}

uint32_t CTmsServerThread::getPort()
{
    std::lock_guard<std::mutex> lock(s_lockSettings);
    return s_udwPort;
}

uint32_t CTmsServerThread::connectionCount()
{
    std::lock_guard<std::mutex> lock(s_lockThreads);
    return s_udwRunning;
}

void CTmsServerThread::onAccepted(int sock, const struct sockaddr_in &, const char *szPeer)
{
    reapFinished();
    // While reports go to the sending device's callbacks, a sender that is
    // no logged-in device has nothing to deliver: it holds no connection.
    // The process-wide callbacks take any sender.
    if (s_pSingleObj != nullptr && s_pSingleObj->m_udwTmsDispatchMode.load() != 0) {
        void *lpUserID = nullptr;
        findUserIDByIP(szPeer, 0, &lpUserID);
        if (lpUserID == nullptr) {
            KLOG_WAR("TMS connection refused, not a logged-in device, IP : %s", szPeer);
            sock_close(sock);
            return;
        }
    }
    // A full table makes room by ending the connection that went longest
    // without a whole frame; the threads of connections still ending are
    // bounded too.
    if (s_connections.liveCount() >= kMaxConnections) {
        if (connectionCount() >= 2 * kMaxConnections || s_connections.evictStalest() == kSockInvalid) {
            KLOG_WAR("TMS connection refused, %u connections served, IP : %s", kMaxConnections, szPeer);
            sock_close(sock);
            return;
        }
        KLOG_WAR("TMS connections full, the one longest without a whole frame closed for IP : %s", szPeer);
    }
    if (!s_connections.add(sock)) {
        sock_close(sock);
        return;
    }
    if (!startConnectionThread(sock, szPeer, s_udwFrameTimeoutMs.load())) {
        KLOG_ERR("CTmsServerThread Creat Task Thread  failed.");
        s_connections.remove(sock);
        sock_close(sock);
    }
}

// ---------------------------------------------------------------- report thread

namespace {

template <size_t N>
void copyText(char (&szOut)[N], const char *pszIn, size_t udwMax = N - 1)
{
    size_t len = strnlen(pszIn, std::min(udwMax, N - 1));
    std::memcpy(szOut, pszIn, len);
    szOut[len] = '\0';
}

// The picture's own copy (udwExtra zero bytes after it), or null after
// logging when memory runs out; null for an empty picture.
uint8_t *copyPicture(const TmsPicRef &stPic, uint32_t udwExtra = 0)
{
    if (stPic.udwSize == 0 && udwExtra == 0) {
        return nullptr;
    }
    auto *p = static_cast<uint8_t *>(KV_MALLOC(stPic.udwSize + udwExtra));
    if (p == nullptr) {
        KLOG_ERR("malloc memory failed");
        return nullptr;
    }
    if (stPic.udwSize != 0) {
        std::memcpy(p, stPic.pData, stPic.udwSize);
    }
    std::memset(p + stPic.udwSize, 0, udwExtra);
    return p;
}

// The pictures of a heat map or car plate. When memory runs out the copying
// stops and the count says how many were copied.
template <size_t N, size_t M>
uint32_t copyPictures(const TmsPicRef (&astIn)[N], uint32_t udwCount, TmsPicture (&astOut)[M])
{
    uint32_t i = 0;
    for (; i < udwCount && i < M; ++i) {
        astOut[i].pPicData = copyPicture(astIn[i]);
        if (astOut[i].pPicData == nullptr && astIn[i].udwSize != 0) {
            break;
        }
        astOut[i].udwPicSize = astIn[i].udwSize;
    }
    return i;
}

void freeInfo(TmsFaceSnapshotInfo &stInfo)
{
    KV_FREE(stInfo.pPicData);
}

template <typename Info>
void freePictures(Info &stInfo)
{
    for (TmsPicture &stPic : stInfo.astPic) {
        KV_FREE(stPic.pPicData);
    }
}

void freeInfo(HeatMapInfo &stInfo)
{
    freePictures(stInfo);
}

void freeInfo(CarPlateInfo &stInfo)
{
    freePictures(stInfo);
}

void freeInfo(VideoStrutInfo &stInfo)
{
    KV_DELETE_ARRAY(stInfo.pstVehicles);
    KV_DELETE_ARRAY(stInfo.pstNonVehicles);
    KV_DELETE_ARRAY(stInfo.pstPersons);
    KV_DELETE_ARRAY(stInfo.pstFaces);
    for (TmsStrutPicture &stPic : stInfo.astPic) {
        KV_FREE(stPic.pPicData);
    }
}

template <typename Info>
bool deliverFrom(CReportQueue<TmsReportRecord<Info>> &queue)
{
    TrackedPtr<TmsReportRecord<Info>> pRecord = queue.pop();
    if (!pRecord) {
        return false;
    }
    using Fn = void(KORVAL_STDCALL *)(LPVOID, Info *, LPVOID);
    reinterpret_cast<Fn>(pRecord->pfnCallBack)(pRecord->lpUserID, &pRecord->stInfo, pRecord->lpUserData);
    freeInfo(pRecord->stInfo);
    return true;
}

template <typename Info>
void discard(CReportQueue<TmsReportRecord<Info>> &queue)
{
    while (TrackedPtr<TmsReportRecord<Info>> pRecord = queue.pop()) {
        freeInfo(pRecord->stInfo);
    }
}

// A record its queue does not take is freed.
template <typename Info>
void queueOrFree(CReportQueue<TmsReportRecord<Info>> &queue, TrackedPtr<TmsReportRecord<Info>> &pRecord)
{
    if (queue.push(pRecord) == Queued::No) {
        freeInfo(pRecord->stInfo);
    }
}

template <typename Info>
TrackedPtr<TmsReportRecord<Info>> newTmsRecord(void *lpUserID, KvCallback pfnCallBack, void *lpUserData,
                                               const char *pszPeerIP)
{
    TrackedPtr<TmsReportRecord<Info>> pRecord = newRecord<TmsReportRecord<Info>>();
    if (pRecord) {
        pRecord->lpUserID = lpUserID;
        pRecord->pfnCallBack = pfnCallBack;
        pRecord->lpUserData = lpUserData;
        copyText(pRecord->stInfo.szDevIP, pszPeerIP, 15);
    }
    return pRecord;
}

}  // namespace

CTmsReportThread::~CTmsReportThread()
{
    Stop();
    discard(m_faceQueue);
    discard(m_heatMapQueue);
    discard(m_carPlateQueue);
    discard(m_strutQueue);
}

CTmsReportThread *CTmsReportThread::create()
{
    return createStartedThread<CTmsReportThread>("TmsInterfaceReportThread not start");
}

void CTmsReportThread::setCallBack(TmsKind enKind, KvCallback pfnCallBack, void *pUserData)
{
    if (enKind >= TmsKind::Count) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_lockPairs);
    m_apfnCallBack[static_cast<size_t>(enKind)] = pfnCallBack;
    m_apUserData[static_cast<size_t>(enKind)] = pUserData;
}

bool CTmsReportThread::pairFor(TmsKind enKind, void *lpUserID, KvCallback pfnCallBack, void *lpUserData,
                               KvCallback &pfnOut, void *&pUserOut)
{
    std::lock_guard<std::mutex> lock(m_lockPairs);
    pfnOut = pfnCallBack != nullptr ? pfnCallBack : m_apfnCallBack[static_cast<size_t>(enKind)];
    pUserOut = lpUserID != nullptr ? lpUserData : m_apUserData[static_cast<size_t>(enKind)];
    return pfnOut != nullptr;
}

int32_t CTmsReportThread::pushFaceSnapshotInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                                               void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::FaceSnapshot, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    const TmsPersonData &stPerson = stData.stPerson;
    for (uint32_t i = 0; i < stPerson.udwImageCount; ++i) {
        auto pRecord = newTmsRecord<TmsFaceSnapshotInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
        if (!pRecord) {
            KLOG_ERR("malloc memory failed");
            break;
        }
        const TmsImageInfo &stImage = stPerson.pstImages[i];
        TmsFaceSnapshotInfo &stInfo = pRecord->stInfo;
        stInfo.udwFaceID = stImage.udwFaceID;
        stInfo.pPicData = copyPicture(stImage.stPic);
        stInfo.udwPicSize = stInfo.pPicData != nullptr ? stImage.stPic.udwSize : 0;
        stInfo.udwImageType = stImage.udwImageType;
        stInfo.udwImageFormat = stImage.udwImageFormat;
        stInfo.adwFaceArea[0] = stImage.stFace.dwLeft;
        stInfo.adwFaceArea[1] = stImage.stFace.dwTop;
        stInfo.adwFaceArea[2] = stImage.stFace.dwRight;
        stInfo.adwFaceArea[3] = stImage.stFace.dwBottom;
        stInfo.udwImageWidth = stImage.udwImageWidth;
        stInfo.udwImageHeight = stImage.udwImageHeight;
        copyText(stInfo.szCamID, stPerson.szCamID);
        copyText(stInfo.szRecordID, stPerson.szRecordID);
        copyText(stInfo.szTollgateID, stPerson.szTollgateID);
        copyText(stInfo.szPassTime, stImage.szPassTime);
        stInfo.udwFaceNum = stImage.udwFaceNum;
        queueOrFree(m_faceQueue, pRecord);
    }
    wakeUp();
    return 0;
}

int32_t CTmsReportThread::pushHeatMapInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                                          void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::HeatMap, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    auto pRecord = newTmsRecord<HeatMapInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
    if (!pRecord) {
        KLOG_ERR("malloc memory failed");
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    const TmsHeatMapData &stIn = stData.stHeatMap;
    HeatMapInfo &stInfo = pRecord->stInfo;
    copyText(stInfo.szDevID, stIn.szDevID);
    copyText(stInfo.szRecordID, stIn.szRecordID);
    copyText(stInfo.szCollectTime, stIn.szCollectTime, 17);
    stInfo.udwColumns = stIn.udwColumns;
    stInfo.udwRows = stIn.udwRows;
    stInfo.udwHoldTime = stIn.udwHoldTime;
    stInfo.udwPicNum = copyPictures(stIn.astPic, stIn.udwPicNum, stInfo.astPic);
    queueOrFree(m_heatMapQueue, pRecord);
    wakeUp();
    return 0;
}

int32_t CTmsReportThread::pushCarPlateInfo(void *lpUserID, KvCallback pfnCallBack, const TmsInterfaceData &stData,
                                           void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::CarPlate, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    auto pRecord = newTmsRecord<CarPlateInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
    if (!pRecord) {
        KLOG_ERR("malloc memory failed");
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    const TmsCarPlateData &stIn = stData.stCarPlate;
    CarPlateInfo &stInfo = pRecord->stInfo;
    copyText(stInfo.szCamID, stIn.szCamID);
    copyText(stInfo.szRecordID, stIn.szRecordID);
    copyText(stInfo.szTollgateID, stIn.szTollgateID);
    copyText(stInfo.szPassTime, stIn.szPassTime);
    copyText(stInfo.szLaneID, stIn.szLaneID);
    copyText(stInfo.szCarPlate, stIn.szCarPlate);
    stInfo.udwPlateColor = stIn.udwPlateColor;
    stInfo.udwPicNum = copyPictures(stIn.astPic, stIn.udwPicNum, stInfo.astPic);
    queueOrFree(m_carPlateQueue, pRecord);
    wakeUp();
    return 0;
}

int32_t CTmsReportThread::pushStrutInfo(void *lpUserID, KvCallback pfnCallBack, TmsInterfaceData &stData,
                                        void *lpUserData)
{
    KvCallback pfn = nullptr;
    void *pUser = nullptr;
    if (!pairFor(TmsKind::VideoStrut, lpUserID, pfnCallBack, lpUserData, pfn, pUser)) {
        return -1;
    }
    auto pRecord = newTmsRecord<VideoStrutInfo>(lpUserID, pfn, pUser, stData.szPeerIP);
    if (!pRecord) {
        KLOG_ERR("malloc memory failed");
        return static_cast<int32_t>(KORVAL_E_NO_MEMORY);
    }
    TmsStrutData &stIn = stData.stStrut;
    VideoStrutInfo &stInfo = pRecord->stInfo;
    stInfo.stCommonHeader = stIn.stHeader;
    // The lists change owner: the record frees them after the callback.
    stInfo.udwVehicleNum = stIn.udwVehicleNum;
    stInfo.pstVehicles = stIn.pstVehicles;
    stInfo.udwNonVehicleNum = stIn.udwNonVehicleNum;
    stInfo.pstNonVehicles = stIn.pstNonVehicles;
    stInfo.udwPersonNum = stIn.udwPersonNum;
    stInfo.pstPersons = stIn.pstPersons;
    stInfo.udwFaceNum = stIn.udwFaceNum;
    stInfo.pstFaces = stIn.pstFaces;
    stIn.pstVehicles = nullptr;
    stIn.pstNonVehicles = nullptr;
    stIn.pstPersons = nullptr;
    stIn.pstFaces = nullptr;
    stIn.udwVehicleNum = stIn.udwNonVehicleNum = stIn.udwPersonNum = stIn.udwFaceNum = 0;
    uint32_t i = 0;
    for (; i < stIn.udwPicNum && i < KORVAL_TMS_PIC_COMMON_NUM; ++i) {
        stInfo.astPic[i].pPicData = copyPicture(stIn.astPic[i], 1);
        if (stInfo.astPic[i].pPicData == nullptr) {
            break;
        }
        stInfo.astPic[i].udwPicSize = stIn.astPic[i].udwSize;
    }
    stInfo.udwPicNum = i;
    queueOrFree(m_strutQueue, pRecord);
    wakeUp();
    return 0;
}

uint32_t CTmsReportThread::getListSize(TmsKind enKind)
{
    switch (enKind) {
    case TmsKind::FaceSnapshot:
        return m_faceQueue.size();
    case TmsKind::HeatMap:
        return m_heatMapQueue.size();
    case TmsKind::CarPlate:
        return m_carPlateQueue.size();
    case TmsKind::VideoStrut:
        return m_strutQueue.size();
    default:
        return 0;
    }
}

bool CTmsReportThread::deliverOne()
{
    // One of each kind per pass, so that no kind waits behind another; a
    // callback that stopped the thread is the last one.
    bool bAny = deliverFrom(m_faceQueue);
    bAny = (ShouldRun() && deliverFrom(m_heatMapQueue)) || bAny;
    bAny = (ShouldRun() && deliverFrom(m_carPlateQueue)) || bAny;
    bAny = (ShouldRun() && deliverFrom(m_strutQueue)) || bAny;
    return bAny;
}

// ---------------------------------------------------------------- handler

namespace {

struct DeviceRelease {
    void operator()(CVudAdaice *p) const
    {
        if (s_pSingleObj != nullptr) {
            s_pSingleObj->releaseRef(p);
        }
    }
};

}  // namespace

void TmsInterfaceMessCallBack_PF(const char *pszIP, int, const uint8_t *pData, uint32_t udwLen, uint8_t *pAck,
                                 uint32_t *pudwAckLen)
{
    if (pData == nullptr || pAck == nullptr || pudwAckLen == nullptr || pszIP == nullptr) {
        KLOG_ERR("TmsInterfaceMessCallBack_PF. Msg invalid, pszBuf : %p", static_cast<const void *>(pData));
        return;
    }
    *pudwAckLen = 0;
    if (s_pSingleObj == nullptr) {
        return;
    }
    const bool bPerDevice = s_pSingleObj->m_udwTmsDispatchMode.load() != 0;
    std::unique_ptr<CVudAdaice, DeviceRelease> device;
    if (bPerDevice) {
        // Only a logged-in device's frames are taken, and answered.
        device.reset(findDeviceByIP(pszIP, 0));
        if (!device) {
            return;
        }
    }
    beginReportRecord();
    TmsInterfaceData stData;
    stData.pData = pData;
    stData.udwDataLen = udwLen;
    copyText(stData.szPeerIP, pszIP, 15);
    if (CXmlParse::parseTmsInterfaceData(stData, pAck, *pudwAckLen) != 0) {
        // What a device sends may name people and plates: never logged.
        KLOG_ERR("Parse TMS Interface data error, command : %u, length : %u, IP : %s",
                 udwLen >= 16 ? tmsWord(pData + 12) : 0u, udwLen, stData.szPeerIP);
        freeTmsInterfaceData(stData);
        return;
    }
    const bool abHas[] = {stData.stPerson.udwPicNumber != 0, stData.stHeatMap.udwPicNum != 0,
                          stData.stCarPlate.udwPicNum != 0, stData.stStrut.udwPicNum != 0};
    KvCallback apfn[4] = {};
    void *apUser[4] = {};
    void *lpUserID = device.get();
    if (bPerDevice) {
        apfn[0] = device->getFaceSnapshotCallBack();
        apfn[1] = device->getHeatMapCallBack();
        apfn[2] = device->getCarPlateCallBack();
        apfn[3] = device->getVideoStrutCallBack();
        apUser[0] = device->getFaceSnapshotUserData();
        apUser[1] = device->getHeatMapUserData();
        apUser[2] = device->getCarPlateUserData();
        apUser[3] = device->getVideoStrutUserData();
        if (apfn[0] == nullptr && apfn[1] == nullptr && apfn[2] == nullptr && apfn[3] == nullptr) {
            // Heartbeats carry nothing to deliver: no line for each of them.
            if (abHas[0] || abHas[1] || abHas[2] || abHas[3]) {
                KLOG_ERR("pfFunctionCB is NULL");
            }
            freeTmsInterfaceData(stData);
            return;
        }
    }
    (void)TmsReport::withInstance(
        [&](CTmsReportThread &thread) {
            // Per device a kind goes only where the device has a callback.
            auto wanted = [&](size_t k) { return abHas[k] && (!bPerDevice || apfn[k] != nullptr); };
            if (wanted(0) && thread.pushFaceSnapshotInfo(lpUserID, apfn[0], stData, apUser[0]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Face Snapshot info, userID : %p, Face Picture num : %d", lpUserID,
                             static_cast<int>(stData.stPerson.udwPicNumber));
                } else {
                    KLOG_DBG("Face Snapshot info, ip : %s, Face Picture num : %d", stData.szPeerIP,
                             static_cast<int>(stData.stPerson.udwPicNumber));
                }
            }
            if (wanted(1) && thread.pushHeatMapInfo(lpUserID, apfn[1], stData, apUser[1]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Report Heat Map info, userID : %p", lpUserID);
                } else {
                    KLOG_DBG("Report Heat Map info, IP : %s", stData.szPeerIP);
                }
            }
            if (wanted(2) && thread.pushCarPlateInfo(lpUserID, apfn[2], stData, apUser[2]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Report Car Plate info, userID : %p", lpUserID);
                } else {
                    KLOG_DBG("Report Car Plate info, IP : %s", stData.szPeerIP);
                }
            }
            if (wanted(3) && thread.pushStrutInfo(lpUserID, apfn[3], stData, apUser[3]) == 0) {
                if (bPerDevice) {
                    KLOG_DBG("Report Video Strut info, userID : %p", lpUserID);
                } else {
                    KLOG_DBG("Report Video Strut info, IP : %s", stData.szPeerIP);
                }
            }
            return 0;
        },
        0);
    freeTmsInterfaceData(stData);
}

}  // namespace ns_Velkit
