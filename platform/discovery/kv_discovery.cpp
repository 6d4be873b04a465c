#include "platform/discovery/kv_discovery.h"

#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <mxml.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/sha256.h"
#include "base/velkit_func.h"
#include "common/bp/json_text.h"
#include "common/bp/jthread.h"
#include "common/bp/log_writer.h"
#include "common/bp/xml_text.h"

namespace ns_Velkit {

namespace {

constexpr size_t kDatagramMax = 65535;
constexpr int kSearchSocketBuffer = 2 * 1024 * 1024;
constexpr size_t kDrainPerProbe = 16;  // answers read between two probes at most
constexpr uint32_t kModifySlotNum = 7;

// What a search shares with the layer: asked to end, and ended. Each search
// has its own, so that a search left to end by itself (its callback cleaned
// the layer up) is not set going again by the next initialisation.
struct SearchRun {
    std::atomic<bool> bStop{false};
    std::atomic<bool> bDone{false};
};

struct Search {
    ns_Velkit::LibraryThread thread;
    std::shared_ptr<SearchRun> pRun;
};

struct DiscoveryState {
    std::mutex lock;  // guards everything below
    bool bInit = false;
    KORVAL_DISCOVERY_CALLBACK cbResult = nullptr;
    LPVOID lpUserData = nullptr;
    DiscoveryLogFn fnLog = nullptr;
    std::list<Search> searches;
    std::atomic<uint16_t> usPort{kDiscoveryPort};
    // Where the layer's own sockets bind: 0 any port, INADDR_ANY every address.
    std::atomic<uint16_t> usListenPort{0};
    std::atomic<uint32_t> udwListenAddr{INADDR_ANY};  // network byte order
    std::atomic<uint32_t> udwWaitMs{3000};
    std::atomic<uint32_t> udwSearchCount{0};
    std::mutex modifyLock;  // one address change at a time
};

DiscoveryState &state()
{
    static DiscoveryState s_state;
    return s_state;
}

void discoveryLog(int32_t level, const char *function, const char *format, ...) __attribute__((format(printf, 3, 4)));
void discoveryLog(int32_t level, const char *function, const char *format, ...)
{
    DiscoveryLogFn fnLog = nullptr;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        fnLog = state().fnLog;
    }
    if (fnLog == nullptr) {
        return;
    }
    char szMessage[512];
    va_list args;
    va_start(args, format);
    vsnprintf(szMessage, sizeof(szMessage), format, args);
    va_end(args);
    fnLog(level, "kv_discovery.cpp", 0, function, szMessage);
}

// The local name of an element, without its prefix.
const char *localName(const char *pszName)
{
    const char *pColon = pszName != nullptr ? strrchr(pszName, ':') : nullptr;
    return pColon != nullptr ? pColon + 1 : (pszName != nullptr ? pszName : "");
}

mxml_node_t *findLocal(mxml_node_t *pTop, mxml_node_t *pFrom, const char *pszLocal)
{
    for (mxml_node_t *p = mxmlWalkNext(pFrom, pTop, MXML_DESCEND); p != nullptr;
         p = mxmlWalkNext(p, pTop, MXML_DESCEND)) {
        if (mxmlGetType(p) == MXML_ELEMENT && strcmp(localName(mxmlGetElement(p)), pszLocal) == 0) {
            return p;
        }
    }
    return nullptr;
}

// The text of the first descendant element named pszLocal, whitespace kept.
std::string childText(mxml_node_t *pTop, const char *pszLocal)
{
    mxml_node_t *pNode = findLocal(pTop, pTop, pszLocal);
    if (pNode == nullptr) {
        return std::string();
    }
    std::string strText;
    for (mxml_node_t *p = mxmlGetFirstChild(pNode); p != nullptr; p = mxmlGetNextSibling(p)) {
        const char *pszOpaque = mxmlGetType(p) == MXML_OPAQUE ? mxmlGetOpaque(p) : nullptr;
        if (pszOpaque != nullptr) {
            strText += pszOpaque;
        }
    }
    // Trim the layout whitespace of indented answers.
    size_t b = strText.find_first_not_of(" \t\r\n");
    size_t e = strText.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : strText.substr(b, e - b + 1);
}

void copyText(char *pszField, size_t udwSize, const std::string &strText)
{
    snprintf(pszField, udwSize, "%s", strText.c_str());
}

std::string probeMessage(const std::string &strMessageID)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\">"
           "<s:Header><a:Action s:mustUnderstand=\"1\">http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</a:Action>"
           "<a:MessageID>" +
           strMessageID +
           "</a:MessageID><a:ReplyTo><a:Address>"
           "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</a:Address></a:ReplyTo>"
           "<a:To s:mustUnderstand=\"1\">urn:schemas-xmlsoap-org:ws:2005:04:discovery</a:To></s:Header>"
           "<s:Body><d:Probe/></s:Body></s:Envelope>";
}

void reportDevice(const DiscoveryDevInfo &stInfo)
{
    KORVAL_DISCOVERY_CALLBACK cbResult = nullptr;
    LPVOID lpUserData = nullptr;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        cbResult = state().cbResult;
        lpUserData = state().lpUserData;
    }
    if (cbResult != nullptr) {
        cbResult(&stInfo, lpUserData);
    }
}

// The device of one answer when it relates to strMessageID, the probe sent to
// its sender: false for anything else. Of several ProbeMatch the first counts.
bool deviceOfAnswer(const char *pszSender, const std::string &strAnswer, const std::string &strMessageID,
                    DiscoveryDevInfo &stInfo)
{
    mxml_node_t *pTree = loadXmlText(nullptr, strAnswer.c_str());
    if (pTree == nullptr) {
        discoveryLog(LOG_LEVEL_WAR, __func__, "Bad answer from %s", pszSender);
        return false;
    }
    mxml_node_t *pMatch = childText(pTree, "RelatesTo") == strMessageID ? findLocal(pTree, pTree, "ProbeMatch")
                                                                         : nullptr;
    if (pMatch != nullptr) {
        stInfo = DiscoveryDevInfo{};
        copyText(stInfo.szIPAddress, sizeof(stInfo.szIPAddress), pszSender);
        copyText(stInfo.szEndpoint, sizeof(stInfo.szEndpoint), childText(pMatch, "Address"));
        copyText(stInfo.szTypes, sizeof(stInfo.szTypes), childText(pMatch, "Types"));
        copyText(stInfo.szXAddrs, sizeof(stInfo.szXAddrs), childText(pMatch, "XAddrs"));
        copyText(stInfo.szScopes, sizeof(stInfo.szScopes), childText(pMatch, "Scopes"));
    }
    mxmlDelete(pTree);
    return pMatch != nullptr;
}

sockaddr_in peerAddress(uint32_t udwHostOrderIP, uint16_t usPort)
{
    sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_addr.s_addr = htonl(udwHostOrderIP);
    stAddr.sin_port = htons(usPort);
    return stAddr;
}

int openUdpSocket()
{
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return -1;
    }
    sockaddr_in stLocal{};
    stLocal.sin_family = AF_INET;
    stLocal.sin_addr.s_addr = state().udwListenAddr.load();
    stLocal.sin_port = htons(state().usListenPort.load());
    if (bind(sock, reinterpret_cast<sockaddr *>(&stLocal), sizeof(stLocal)) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

// Waits up to udwMs for one datagram; its length, 0 on time-out, -1 on error.
ssize_t receiveFor(int sock, uint32_t udwMs, std::string &strData, sockaddr_in &stFrom)
{
    pollfd stPoll{sock, POLLIN, 0};
    int iReady = poll(&stPoll, 1, static_cast<int>(udwMs));
    if (iReady <= 0) {
        return iReady;
    }
    strData.resize(kDatagramMax);
    socklen_t len = sizeof(stFrom);
    ssize_t got = recvfrom(sock, &strData[0], strData.size(), 0, reinterpret_cast<sockaddr *>(&stFrom), &len);
    strData.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return got < 0 ? -1 : got;
}

void runSearch(uint32_t udwBeginIP, uint32_t udwEndIP, std::shared_ptr<SearchRun> pRun)
{
    DiscoveryState &st = state();
    const std::atomic<bool> &bStop = pRun->bStop;
    int sock = openUdpSocket();
    if (sock < 0) {
        discoveryLog(LOG_LEVEL_ERR, __func__, "Open socket fail");
        pRun->bDone.store(true);
        return;
    }
    // Room for the answers of a whole range that come in while probes are
    // still going out (the system may grant less).
    int iBuffer = kSearchSocketBuffer;
    (void)setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &iBuffer, sizeof(iBuffer));
    const uint16_t usPort = st.usPort.load();
    // Per probed address: the MessageID of its probe (empty until sent) and
    // whether it has been reported. Nothing else grows with the answers.
    const size_t udwCount = static_cast<size_t>(udwEndIP - udwBeginIP) + 1;
    std::vector<std::string> probeIDs(udwCount);
    std::vector<bool> reported(udwCount, false);
    std::string strData;
    auto drain = [&](uint32_t udwMs, size_t udwMaxDatagrams) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(udwMs);
        for (size_t n = 0; n < udwMaxDatagrams && !bStop.load(); ++n) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                              std::chrono::steady_clock::now());
            if (left.count() <= 0 && udwMs != 0) {
                return;  // the wait is over, however much is still coming
            }
            const uint32_t udwWait =
                left.count() <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(left.count(), 100));
            sockaddr_in stFrom{};
            ssize_t got = receiveFor(sock, udwWait, strData, stFrom);
            if (got <= 0) {
                if (udwMs == 0) {
                    return;  // nothing more waiting
                }
                continue;
            }
            // Only the addresses we probed, from the discovery port, are heard,
            // and each of them until it has been reported.
            uint32_t udwFrom = ntohl(stFrom.sin_addr.s_addr);
            if (udwFrom < udwBeginIP || udwFrom > udwEndIP || ntohs(stFrom.sin_port) != usPort) {
                continue;
            }
            const size_t udwIndex = udwFrom - udwBeginIP;
            if (reported[udwIndex] || probeIDs[udwIndex].empty()) {
                continue;
            }
            char szSender[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &stFrom.sin_addr, szSender, sizeof(szSender));
            DiscoveryDevInfo stInfo;
            if (deviceOfAnswer(szSender, strData, probeIDs[udwIndex], stInfo)) {
                reported[udwIndex] = true;
                reportDevice(stInfo);
            }
        }
    };
    for (uint64_t ip = udwBeginIP; ip <= udwEndIP && !bStop.load(); ++ip) {
        if (ip == 0) {
            continue;
        }
        const size_t udwIndex = static_cast<size_t>(ip - udwBeginIP);
        probeIDs[udwIndex] = makeUuid();
        if (probeIDs[udwIndex].empty()) {
            continue;  // no ID to match an answer by: no probe
        }
        const std::string strProbe = probeMessage(probeIDs[udwIndex]);
        sockaddr_in stPeer = peerAddress(static_cast<uint32_t>(ip), usPort);
        if (sendto(sock, strProbe.data(), strProbe.size(), 0, reinterpret_cast<sockaddr *>(&stPeer),
                   sizeof(stPeer)) < 0) {
            discoveryLog(LOG_LEVEL_DBG, __func__, "Probe to %s not sent, errno : %d", inet_ntoa(stPeer.sin_addr),
                         errno);
        }
        // What has come in meanwhile, a little at a time: a flood from one
        // host must not hold up the probes of the others.
        drain(0, kDrainPerProbe);
    }
    drain(st.udwWaitMs.load(), SIZE_MAX);
    close(sock);
    st.udwSearchCount.fetch_add(1);
    pRun->bDone.store(true);
}

// 16 random bytes in hex, empty when the system gives none.
std::string clientNonce()
{
    unsigned char aucBytes[16] = {};
    if (!CCommonFunc::secureRandom(aucBytes, sizeof(aucBytes))) {
        discoveryLog(LOG_LEVEL_ERR, __func__, "Get random number fail.");
        return std::string();
    }
    char szHex[2 * sizeof(aucBytes) + 1] = {};
    for (size_t i = 0; i < sizeof(aucBytes); ++i) {
        snprintf(szHex + 2 * i, 3, "%02x", aucBytes[i]);
    }
    return szHex;
}

// A slot of the record as text: at most 64 characters, terminated or not.
std::string slotText(const char *pszRecord, uint32_t udwSlot)
{
    const char *pSlot = pszRecord + udwSlot * kDiscoverySlotSize;
    return std::string(pSlot, strnlen(pSlot, kDiscoverySlotSize));
}

// Sends a JSON request to the device and waits for its JSON answer from the
// same address and port. 0 with the answer, or a layer code.
uint32_t exchange(int sock, const sockaddr_in &stPeer, cJSON *pRequest, cJSON **ppAnswer)
{
    char *pszText = cJSON_PrintUnformatted(pRequest);
    if (pszText == nullptr) {
        return kDiscoveryFail;
    }
    ssize_t sent = sendto(sock, pszText, strlen(pszText), 0, reinterpret_cast<const sockaddr *>(&stPeer),
                          sizeof(stPeer));
    cJSON_free(pszText);
    if (sent < 0) {
        return kDiscoveryFail;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(state().udwWaitMs.load());
    std::string strData;
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return kDiscoveryNoAnswer;
        }
        sockaddr_in stFrom{};
        if (receiveFor(sock, static_cast<uint32_t>(left.count()), strData, stFrom) <= 0) {
            continue;
        }
        if (stFrom.sin_addr.s_addr != stPeer.sin_addr.s_addr || stFrom.sin_port != stPeer.sin_port) {
            continue;  // not the device we asked
        }
        *ppAnswer = loadJsonText(strData.data(), strData.size());
        if (*ppAnswer != nullptr) {
            return 0;
        }
    }
}

// Waits until the searches, taken out of the list, have ended. A search
// cannot wait for itself (the caller is its result callback): its thread is
// left to end by itself once the callback has returned; it uses nothing but
// its own run and the layer's state, which lives as long as the process.
void waitForSearches(std::list<Search> &searches)
{
    for (Search &search : searches) {
        if (search.thread.get_id() == std::this_thread::get_id()) {
            search.thread.detach();
        } else {
            search.thread.join();
        }
    }
}

}  // namespace

uint32_t DiscoveryInit()
{
    std::lock_guard<std::mutex> guard(state().lock);
    state().bInit = true;
    return 0;
}

uint32_t DiscoveryCleanup()
{
    std::list<Search> searches;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        state().bInit = false;
        for (Search &search : state().searches) {
            search.pRun->bStop = true;
        }
        searches.swap(state().searches);
    }
    waitForSearches(searches);
    std::lock_guard<std::mutex> guard(state().lock);
    state().cbResult = nullptr;
    state().lpUserData = nullptr;
    return 0;
}

void DiscoveryWaitSearches()
{
    std::list<Search> searches;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        searches.swap(state().searches);
    }
    waitForSearches(searches);
}

uint32_t DiscoverySearch(uint32_t udwBeginIP, uint32_t udwEndIP)
{
    if (udwEndIP < udwBeginIP || udwEndIP - udwBeginIP >= kDiscoveryMaxAddresses) {
        return kDiscoveryFail;
    }
    std::lock_guard<std::mutex> guard(state().lock);
    if (!state().bInit) {
        return kDiscoveryFail;
    }
    // Finished searches are joined here, so the list holds only live ones.
    for (auto it = state().searches.begin(); it != state().searches.end();) {
        if (it->pRun->bDone.load()) {
            it->thread.join();
            it = state().searches.erase(it);
        } else {
            ++it;
        }
    }
    // The search's place first: once its thread runs, nothing that can fail
    // is left (a running thread dropped with a failed insertion would end
    // the process).
    try {
        state().searches.push_back(Search{{}, std::make_shared<SearchRun>()});
    } catch (const std::bad_alloc &) {
        return kDiscoveryFail;
    }
    Search &search = state().searches.back();
    try {
        std::shared_ptr<SearchRun> pRun = search.pRun;
        search.thread =
            ns_Velkit::LibraryThread([udwBeginIP, udwEndIP, pRun] { runSearch(udwBeginIP, udwEndIP, pRun); });
    } catch (const std::exception &) {
        state().searches.pop_back();
        return kDiscoveryFail;
    }
    return 0;
}

uint32_t DiscoverySetResultCallBack(KORVAL_DISCOVERY_CALLBACK cbResult, LPVOID lpUserData)
{
    std::lock_guard<std::mutex> guard(state().lock);
    state().cbResult = cbResult;
    state().lpUserData = lpUserData;
    return 0;
}

uint32_t DiscoverySetLogCallBack(DiscoveryLogFn fnLog)
{
    std::lock_guard<std::mutex> guard(state().lock);
    state().fnLog = fnLog;
    return 0;
}

uint32_t DiscoveryModifyDevAddr(const char *pszRecord)
{
    if (pszRecord == nullptr) {
        return kDiscoveryFail;
    }
    {
        std::lock_guard<std::mutex> guard(state().lock);
        if (!state().bInit) {
            return kDiscoveryFail;
        }
    }
    std::string astrSlot[kModifySlotNum];
    for (uint32_t i = 0; i < kModifySlotNum; ++i) {
        astrSlot[i] = slotText(pszRecord, i);
    }
    in_addr stDevIP{};
    if (inet_pton(AF_INET, astrSlot[1].c_str(), &stDevIP) != 1) {
        discoveryLog(LOG_LEVEL_ERR, __func__, "Invalid device address : %s", astrSlot[1].c_str());
        return kDiscoveryFail;
    }
    std::lock_guard<std::mutex> modifyGuard(state().modifyLock);
    int sock = openUdpSocket();
    if (sock < 0) {
        return kDiscoveryFail;
    }
    sockaddr_in stPeer = peerAddress(ntohl(stDevIP.s_addr), state().usPort.load());

    cJSON *pChallenge = cJSON_CreateObject();
    cJSON_AddStringToObject(pChallenge, "Cmd", "ModifyAddrChallenge");
    cJSON_AddStringToObject(pChallenge, "Endpoint", astrSlot[0].c_str());
    cJSON *pAnswer = nullptr;
    uint32_t udwResult = exchange(sock, stPeer, pChallenge, &pAnswer);
    cJSON_Delete(pChallenge);
    std::string strNonce;
    if (udwResult == 0) {
        const cJSON *pNonce = cJSON_GetObjectItemCaseSensitive(pAnswer, "Nonce");
        strNonce = cJSON_IsString(pNonce) ? pNonce->valuestring : "";
        cJSON_Delete(pAnswer);
        pAnswer = nullptr;
        udwResult = strNonce.empty() ? kDiscoveryFail : 0;
    }
    // Our own random client nonce goes into the proof beside the device's, so
    // that a device (or whoever answers in its place) choosing the nonce
    // cannot have the proof match a table computed in advance.
    std::string strCNonce;
    if (udwResult == 0) {
        strCNonce = clientNonce();
        udwResult = strCNonce.empty() ? kDiscoveryFail : 0;
    }
    if (udwResult == 0) {
        std::string strProof = astrSlot[5] + ":" + strNonce + ":" + strCNonce + ":" + astrSlot[6];
        char szDigest[65] = {};
        SHA256_HexString(strProof.data(), static_cast<uint32_t>(strProof.size()), szDigest);
        cJSON *pModify = cJSON_CreateObject();
        cJSON_AddStringToObject(pModify, "Cmd", "ModifyAddr");
        cJSON_AddStringToObject(pModify, "Endpoint", astrSlot[0].c_str());
        cJSON_AddStringToObject(pModify, "IPAddress", astrSlot[2].c_str());
        cJSON_AddStringToObject(pModify, "Netmask", astrSlot[3].c_str());
        cJSON_AddStringToObject(pModify, "Gateway", astrSlot[4].c_str());
        cJSON_AddStringToObject(pModify, "UserName", astrSlot[5].c_str());
        cJSON_AddStringToObject(pModify, "Nonce", strNonce.c_str());
        cJSON_AddStringToObject(pModify, "CNonce", strCNonce.c_str());
        cJSON_AddStringToObject(pModify, "Digest", szDigest);
        udwResult = exchange(sock, stPeer, pModify, &pAnswer);
        cJSON_Delete(pModify);
    }
    if (udwResult == 0) {
        const cJSON *pResult = cJSON_GetObjectItemCaseSensitive(pAnswer, "Result");
        int iResult = cJSON_IsNumber(pResult) ? pResult->valueint : -1;
        udwResult = iResult == 0 ? 0 : (iResult == static_cast<int>(kDiscoveryAuthFail) ? kDiscoveryAuthFail
                                                                                           : kDiscoveryFail);
        cJSON_Delete(pAnswer);
    }
    close(sock);
    return udwResult;
}

uint32_t DiscoveryDumpMemRecords()
{
    size_t udwLive = 0;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        udwLive = state().searches.size();
    }
    discoveryLog(LOG_LEVEL_INF, __func__, "searches kept : %zu, finished : %u", udwLive,
                 state().udwSearchCount.load());
    return 0;
}

void DiscoverySetPort(uint16_t usPort)
{
    state().usPort = usPort;
}

void DiscoverySetListenPort(uint16_t usPort)
{
    state().usListenPort = usPort;
}

uint32_t DiscoverySetListenAddr(const char *pszAddr)
{
    if (pszAddr == nullptr) {
        return kDiscoveryFail;
    }
    in_addr stAddr{};
    if (*pszAddr == '\0') {
        stAddr.s_addr = htonl(INADDR_ANY);
    } else if (inet_pton(AF_INET, pszAddr, &stAddr) != 1) {
        return kDiscoveryFail;
    }
    state().udwListenAddr = stAddr.s_addr;
    return 0;
}

void DiscoverySetWaitMs(uint32_t udwMs)
{
    state().udwWaitMs = udwMs;
}

}  // namespace ns_Velkit
