#include "platform/cloud/skyrelay.h"

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "common/bp/log_writer.h"
#include "platform/cloud/skyrelay_script.h"

namespace ns_Velkit {

namespace {

// An open device list: a snapshot taken when it was opened.
struct CloudList {
    bool bV30 = false;
    std::vector<CloudDevRecord> vecRecords;
    size_t next = 0;
};

struct CloudState {
    std::mutex lock;
    std::unique_ptr<CloudScript> script;  // null: no cloud to reach
    CloudJournal journal;
    std::set<uint32_t> openConns;
    uint32_t udwNextConn = 1;
    std::map<SkyrelayListHandle, CloudList> lists;
    SkyrelayListHandle hNextList = 0x7000;
};

CloudState &state()
{
    static CloudState s;
    return s;
}

// Several login workers call the library at once; each reads back the code
// of its own failure.
thread_local uint32_t t_udwLastError = 0;

void copyText(char *pszDst, size_t capacity, const std::string &src)
{
    size_t len = src.size() < capacity - 1 ? src.size() : capacity - 1;
    std::memcpy(pszDst, src.data(), len);
    pszDst[len] = '\0';
}

// Caller holds the lock.
const CloudScriptAccount *findAccount(const CloudState &s, SkyrelayHandle hCloud)
{
    if (!s.script || hCloud == 0) {
        return nullptr;
    }
    for (const CloudScriptAccount &acc : s.script->vecAccounts) {
        if (acc.hCloud == hCloud) {
            return &acc;
        }
    }
    return nullptr;
}

const CloudScriptDevice *findDevice(const CloudScriptAccount &acc, const char *pszDevName)
{
    if (pszDevName == nullptr) {
        return nullptr;
    }
    for (const CloudScriptDevice &dev : acc.vecDevices) {
        if (dev.strName == pszDevName) {
            return &dev;
        }
    }
    return nullptr;
}

int32_t fail(uint32_t udwCode)
{
    t_udwLastError = udwCode;
    return 0;
}

// Caller holds the lock.
CloudScriptAccount *findMutableAccount(CloudState &s, SkyrelayHandle hCloud)
{
    return const_cast<CloudScriptAccount *>(findAccount(s, hCloud));
}

std::string text(const char *psz) { return psz != nullptr ? psz : ""; }

template <size_t N>
std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

CloudScriptListed *findListed(CloudScriptAccount &acc, const char *pszText, bool bByRegCode)
{
    if (pszText == nullptr) {
        return nullptr;
    }
    for (CloudScriptListed &dev : acc.vecListed) {
        if ((bByRegCode ? dev.strRegCode : fieldText(dev.stRecord.szDevName)) == pszText) {
            return &dev;
        }
    }
    return nullptr;
}

CloudScriptListed *findListedByUser(CloudScriptAccount &acc, const char *pszDevUserName)
{
    for (CloudScriptListed &dev : acc.vecListed) {
        if (pszDevUserName != nullptr && fieldText(dev.stRecord.szDevUserName) == pszDevUserName) {
            return &dev;
        }
    }
    return nullptr;
}

SkyrelayListHandle openList(SkyrelayHandle hCloud, const void *pPageCond, bool bV30)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (bV30 && pPageCond != nullptr) {
        s.journal.vecPageConds.emplace_back(static_cast<const char *>(pPageCond), kCloudPageCondSize);
    }
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr) {
        return static_cast<SkyrelayListHandle>(fail(kSkyrelayErrUnreachable));
    }
    if (pAcc->bRefuseRequests) {
        return static_cast<SkyrelayListHandle>(fail(pAcc->udwRequestError));
    }
    CloudList list;
    list.bV30 = bV30;
    for (const CloudScriptListed &dev : pAcc->vecListed) {
        list.vecRecords.push_back(dev.stRecord);
    }
    SkyrelayListHandle hList = s.hNextList++;
    s.lists[hList] = std::move(list);
    s.journal.udwOpenLists = static_cast<uint32_t>(s.lists.size());
    return hList;
}

int32_t nextOfList(SkyrelayListHandle hList, CloudDevRecord *pstDev, bool bV30)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.lists.find(hList);
    if (it == s.lists.end() || it->second.bV30 != bV30 || pstDev == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    CloudList &list = it->second;
    if (list.next >= list.vecRecords.size()) {
        return 0;
    }
    *pstDev = list.vecRecords[list.next++];
    return 1;
}

int32_t closeList(SkyrelayListHandle hList, bool bV30)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.lists.find(hList);
    if (it == s.lists.end() || it->second.bV30 != bV30) {
        return fail(kSkyrelayErrUnreachable);
    }
    s.lists.erase(it);
    s.journal.udwOpenLists = static_cast<uint32_t>(s.lists.size());
    return 1;
}

// The account a management call is for, or null with the failure stored.
CloudScriptAccount *requestAccount(CloudState &s, SkyrelayHandle hCloud)
{
    CloudScriptAccount *pAcc = findMutableAccount(s, hCloud);
    if (pAcc == nullptr) {
        fail(kSkyrelayErrUnreachable);
    } else if (pAcc->bRefuseRequests) {
        fail(pAcc->udwRequestError);
        return nullptr;
    }
    return pAcc;
}

int32_t renameDevice(SkyrelayHandle hCloud, const char *pszDevUserName, const char *pszDevName, bool bShared)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    (bShared ? s.journal.vecShareRenames : s.journal.vecRenames).emplace_back(text(pszDevUserName), text(pszDevName));
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    CloudScriptListed *pDev = findListedByUser(*pAcc, pszDevUserName);
    if (pDev == nullptr || pszDevName == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    copyText(pDev->stRecord.szDevName, sizeof(pDev->stRecord.szDevName), pszDevName);
    return 1;
}

// Caller holds the lock: removes one listed device; false when none is named so.
bool deleteListed(CloudState &s, CloudScriptAccount &acc, const char *pszDevUserName)
{
    s.journal.vecDeletes.push_back(text(pszDevUserName));
    for (auto it = acc.vecListed.begin(); it != acc.vecListed.end(); ++it) {
        if (pszDevUserName != nullptr && fieldText(it->stRecord.szDevUserName) == pszDevUserName) {
            acc.vecListed.erase(it);
            return true;
        }
    }
    return false;
}

int32_t logSettingResult(CloudState &s) { return s.script ? s.script->dwLogSettingResult : 1; }

}  // namespace

uint32_t SKYRELAY_GetLastError() { return t_udwLastError; }

SkyrelayHandle SKYRELAY_Login(const CloudLoginRecord *pstLogin)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (pstLogin == nullptr) {
        return static_cast<SkyrelayHandle>(fail(kSkyrelayErrUnreachable));
    }
    s.journal.vecLogins.push_back(*pstLogin);
    if (!s.script) {
        return static_cast<SkyrelayHandle>(fail(kSkyrelayErrUnreachable));
    }
    for (const CloudScriptAccount &acc : s.script->vecAccounts) {
        if (!acc.strUserName.empty() && acc.strServer == fieldText(pstLogin->szCloudSrvUrl) &&
            acc.strUserName == fieldText(pstLogin->szUserName) &&
            acc.strPassword == fieldText(pstLogin->szPassWord)) {
            return acc.hCloud;
        }
    }
    return static_cast<SkyrelayHandle>(fail(s.script->udwLoginError));
}

SkyrelayListHandle SKYRELAY_FindDevListEx(SkyrelayHandle hCloud) { return openList(hCloud, nullptr, false); }

int32_t SKYRELAY_FindNextDevInfoEx(SkyrelayListHandle hList, CloudDevRecord *pstDev)
{
    return nextOfList(hList, pstDev, false);
}

int32_t SKYRELAY_FindCloseDevListEx(SkyrelayListHandle hList) { return closeList(hList, false); }

SkyrelayListHandle SKYRELAY_FindDevList_V30(SkyrelayHandle hCloud, const void *pPageCond)
{
    if (pPageCond == nullptr) {
        return static_cast<SkyrelayListHandle>(fail(kSkyrelayErrUnreachable));
    }
    return openList(hCloud, pPageCond, true);
}

int32_t SKYRELAY_FindNextDevInfo_V30(SkyrelayListHandle hList, CloudDevRecord *pstDev)
{
    return nextOfList(hList, pstDev, true);
}

int32_t SKYRELAY_FindCloseDevInfo_V30(SkyrelayListHandle hList) { return closeList(hList, true); }

namespace {

int32_t findOne(SkyrelayHandle hCloud, const char *pszText, CloudDevRecord *pstDev, bool bByRegCode)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    const CloudScriptListed *pDev = findListed(*pAcc, pszText, bByRegCode);
    if (pDev == nullptr || pstDev == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    *pstDev = pDev->stRecord;
    return 1;
}

}  // namespace

int32_t SKYRELAY_GetDevByRegCode(SkyrelayHandle hCloud, const char *pszRegCode, CloudDevRecord *pstDev)
{
    return findOne(hCloud, pszRegCode, pstDev, true);
}

int32_t SKYRELAY_GetDevByName(SkyrelayHandle hCloud, const char *pszDevName, CloudDevRecord *pstDev)
{
    return findOne(hCloud, pszDevName, pstDev, false);
}

int32_t SKYRELAY_AddDevice(SkyrelayHandle hCloud, const char *pszRegCode, const char *pszDevName,
                           CloudDevBaseRecord *pstBase)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    // A register code already listed is refused, as is an incomplete call.
    if (pszRegCode == nullptr || pszDevName == nullptr || pstBase == nullptr ||
        findListed(*pAcc, pszRegCode, true) != nullptr) {
        return fail(pAcc->udwRequestError);
    }
    CloudScriptListed dev;
    dev.strRegCode = pszRegCode;
    copyText(dev.stRecord.szDevUserName, sizeof(dev.stRecord.szDevUserName), pszRegCode);
    copyText(dev.stRecord.szDevName, sizeof(dev.stRecord.szDevName), pszDevName);
    pAcc->vecListed.push_back(dev);
    *pstBase = pAcc->stAddAnswer;
    return 1;
}

int32_t SKYRELAY_ModifyDevName(SkyrelayHandle hCloud, const char *pszDevUserName, const char *pszDevName)
{
    return renameDevice(hCloud, pszDevUserName, pszDevName, false);
}

int32_t SKYRELAY_ModifyShareDevName(SkyrelayHandle hCloud, const char *pszDevUserName, const char *pszDevName)
{
    return renameDevice(hCloud, pszDevUserName, pszDevName, true);
}

int32_t SKYRELAY_DeleteDevice(SkyrelayHandle hCloud, const char *pszDevUserName)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    return deleteListed(s, *pAcc, pszDevUserName) ? 1 : fail(pAcc->udwRequestError);
}

int32_t SKYRELAY_DeleteBatchDevice(SkyrelayHandle hCloud, const CloudBatchDevList *pstList)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    if (pstList == nullptr || (pstList->udwNum != 0 && pstList->ppszDevUserNames == nullptr)) {
        return fail(pAcc->udwRequestError);
    }
    // Every named device is tried; one not listed fails the batch.
    bool bAll = true;
    for (uint32_t i = 0; i < pstList->udwNum; ++i) {
        bAll = deleteListed(s, *pAcc, pstList->ppszDevUserNames[i]) && bAll;
    }
    return bAll ? 1 : fail(pAcc->udwRequestError);
}

int32_t SKYRELAY_GetNATType(const char *pszDomain, uint32_t *pudwNATType)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.script || pszDomain == nullptr || pudwNATType == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    for (const auto &entry : s.script->vecNatTypes) {
        if (entry.first == pszDomain) {
            *pudwNATType = entry.second;
            return 1;
        }
    }
    return fail(kSkyrelayErrUnreachable);
}

int32_t SKYRELAY_SetLogPath(const char *pszPath)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.strLogPath = pszPath != nullptr ? pszPath : "";
    return logSettingResult(s);
}

int32_t SKYRELAY_SetLogFileSize(uint32_t, uint32_t)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return logSettingResult(s);
}

int32_t SKYRELAY_SetWriteLogFlag(uint32_t)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return logSettingResult(s);
}

int32_t SKYRELAY_SetLogToFile(uint32_t, const char *pszPath, uint32_t, uint32_t)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.strLogPath = pszPath != nullptr ? pszPath : "";
    return logSettingResult(s);
}

void SKYRELAY_SetClientID(const char *pszClientID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.strClientID = pszClientID != nullptr ? pszClientID : "";
}

int32_t SKYRELAY_Init() { return 1; }

void SKYRELAY_Cleanup()
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.openConns.clear();
    s.journal.udwOpenConnections = 0;
    s.lists.clear();
    s.journal.udwOpenLists = 0;
}

void SKYRELAY_DumpMemoryInfo()
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    KLOG_INF("cloud layer: %u open connections", static_cast<uint32_t>(s.openConns.size()));
}

void SKYRELAY_LogoutSessions(SkyrelayHandle hCloud)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecSessionLogouts.push_back(hCloud);
}

void SKYRELAY_Logout(SkyrelayHandle hCloud)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecLogouts.push_back(hCloud);
}

uint32_t SKYRELAY_Connect(SkyrelayHandle hCloud, const char *pszDevName, uint32_t udwNetworkMode, uint32_t,
                          uint32_t, const CloudNatRecord *pstNat, CloudConnRecord *pstConn)
{
    CloudState &s = state();
    uint32_t udwDelayMs = 0;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        const CloudScriptAccount *pAcc = findAccount(s, hCloud);
        const CloudScriptDevice *pDev = pAcc != nullptr ? findDevice(*pAcc, pszDevName) : nullptr;
        if (pDev != nullptr && udwNetworkMode < 8) {
            udwDelayMs = pDev->audwConnectDelayMs[udwNetworkMode];
        }
    }
    if (udwDelayMs != 0) {
        // Outside the lock: the other callers of the layer go on meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(udwDelayMs));
    }
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pstConn == nullptr) {
        return static_cast<uint32_t>(fail(kSkyrelayErrUnreachable));
    }
    const CloudScriptDevice *pDev = findDevice(*pAcc, pszDevName);
    if (pDev == nullptr) {
        return static_cast<uint32_t>(fail(pAcc->udwNotFoundError));
    }
    if (udwNetworkMode >= 32 || (pDev->udwConnectModes & (1u << udwNetworkMode)) == 0) {
        return static_cast<uint32_t>(fail(pDev->udwConnectError));
    }
    std::memset(pstConn, 0, sizeof(*pstConn));
    copyText(pstConn->szLoginIP, sizeof(pstConn->szLoginIP), pDev->strConnectIP);
    const char *pszDevIP = pstNat != nullptr ? pstNat->szLocalIP : pDev->stNat.szLocalIP;
    copyText(pstConn->szDevIP, sizeof(pstConn->szDevIP), std::string(pszDevIP, strnlen(pszDevIP, 15)));
    pstConn->udwNetworkMode = udwNetworkMode;
    pstConn->udwHttpPort = pDev->udwConnectHttpPort;
    if ((pDev->udwNoAddressModes & (1u << udwNetworkMode)) != 0) {
        pstConn->szLoginIP[0] = '\0';
    }
    pstConn->udwRtspPort = pDev->udwConnectRtspPort;

    uint32_t udwHandle = s.udwNextConn++;
    if (s.udwNextConn == 0) {
        s.udwNextConn = 1;
    }
    s.openConns.insert(udwHandle);
    s.journal.udwConnects++;
    s.journal.udwOpenConnections = static_cast<uint32_t>(s.openConns.size());
    return udwHandle;
}

void SKYRELAY_Disconnect(uint32_t udwConnHandle)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.openConns.erase(udwConnHandle) > 0) {
        s.journal.udwDisconnects++;
        s.journal.udwOpenConnections = static_cast<uint32_t>(s.openConns.size());
    }
}

int32_t SKYRELAY_RtmpKeepAlive(SkyrelayHandle hCloud, const char *, uint32_t *pudwInterval)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (findAccount(s, hCloud) == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    if (pudwInterval != nullptr && s.script->udwRtmpInterval != 0) {
        *pudwInterval = s.script->udwRtmpInterval;
    }
    return 1;
}

int32_t SKYRELAY_SetT2UPayLoad(uint32_t udwPayload)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.udwPayload = udwPayload;
    return s.script ? s.script->dwPayloadResult : 1;
}

int32_t SKYRELAY_GetDevNatInfo(SkyrelayHandle hCloud, const char *pszDevName, uint32_t, uint32_t,
                               CloudNatRecord *pstNat)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pstNat == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    const CloudScriptDevice *pDev = findDevice(*pAcc, pszDevName);
    if (pDev == nullptr) {
        return fail(pAcc->udwNotFoundError);
    }
    *pstNat = pDev->stNat;
    return 1;
}

int32_t SKYRELAY_GetHostByDomain(const char *pszServer, const char *pszDevName, const char *pszPassword,
                                 char szAddr[260], uint32_t *pudwPort)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.script || pszServer == nullptr || pszDevName == nullptr || szAddr == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    for (const CloudScriptDomain &dom : s.script->vecDomains) {
        if (dom.strServer == pszServer && dom.strDevName == pszDevName &&
            (dom.strPassword.empty() || (pszPassword != nullptr && dom.strPassword == pszPassword))) {
            copyText(szAddr, 260, dom.strAddr);
            if (pudwPort != nullptr) {
                *pudwPort = dom.udwPort;
            }
            return 1;
        }
    }
    return fail(kSkyrelayErrUnreachable);
}

int32_t SKYRELAY_GetNatIPAddr(SkyrelayHandle hCloud, const char *, uint32_t, char szIP[32], uint32_t *pudwPort)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (findAccount(s, hCloud) == nullptr || szIP == nullptr || s.script->strOwnPublicIP.empty()) {
        return fail(kSkyrelayErrUnreachable);
    }
    copyText(szIP, 32, s.script->strOwnPublicIP);
    if (pudwPort != nullptr) {
        *pudwPort = s.script->udwOwnPublicPort;
    }
    return 1;
}

int32_t SKYRELAY_GetLiveID(SkyrelayHandle hCloud, uint32_t udwChannel, uint32_t udwStreamType, uint32_t udwStreamFlag,
                           uint32_t udwStreamMode, const char *pszDevID, char szLiveID[260], uint32_t *pudwResult)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudLiveRequest stRequest;
    stRequest.hCloud = hCloud;
    stRequest.udwChannel = udwChannel;
    stRequest.udwStreamType = udwStreamType;
    stRequest.udwStreamFlag = udwStreamFlag;
    stRequest.udwStreamMode = udwStreamMode;
    stRequest.strDevID = pszDevID != nullptr ? pszDevID : "";
    s.journal.vecLiveRequests.push_back(stRequest);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || szLiveID == nullptr || pAcc->strLiveID.empty()) {
        return fail(kSkyrelayErrUnreachable);
    }
    copyText(szLiveID, 260, pAcc->strLiveID);
    if (pudwResult != nullptr && pAcc->udwLiveResultWord != 0) {
        *pudwResult = pAcc->udwLiveResultWord;
    }
    return 1;
}

void SKYRELAY_AddLiveKeepAlive(SkyrelayHandle, const char *pszPullID, const char *pszLiveID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecLiveKeepAlives.emplace_back(pszPullID != nullptr ? pszPullID : "",
                                             pszLiveID != nullptr ? pszLiveID : "");
}

int32_t SKYRELAY_StartPullStream(SkyrelayHandle hCloud, const char *pszLiveID, const char *pszClientID,
                                 char szPullID[260])
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecPullsStarted.emplace_back(pszLiveID != nullptr ? pszLiveID : "",
                                           pszClientID != nullptr ? pszClientID : "");
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pszLiveID == nullptr || szPullID == nullptr || pAcc->strPullID.empty()) {
        return fail(kSkyrelayErrUnreachable);
    }
    copyText(szPullID, 260, pAcc->strPullID);
    return 1;
}

int32_t SKYRELAY_GetRtmpUrl(SkyrelayHandle hCloud, const char *pszLiveID, uint32_t, char szUrl[260])
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pszLiveID == nullptr || szUrl == nullptr || pAcc->strRtmpUrl.empty()) {
        return fail(kSkyrelayErrUnreachable);
    }
    copyText(szUrl, 260, pAcc->strRtmpUrl);
    return 1;
}

int32_t SKYRELAY_GetPushStreamStatus(SkyrelayHandle hCloud, const char *pszLiveID, uint32_t *pudwStatus)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pszLiveID == nullptr || pudwStatus == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    if (pAcc->dwPushStatusResult == 1) {
        *pudwStatus = pAcc->udwPushStatus;
    }
    return pAcc->dwPushStatusResult;
}

int32_t SKYRELAY_StopPullStream(SkyrelayHandle hCloud, const char *pszLiveID, const char *pszPullID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecPullsStopped.emplace_back(pszLiveID != nullptr ? pszLiveID : "",
                                           pszPullID != nullptr ? pszPullID : "");
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    return pAcc->dwStopPullResult;
}

void SKYRELAY_ReleaseLiveID(SkyrelayHandle, const char *pszLiveID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecReleasedLiveIDs.push_back(pszLiveID != nullptr ? pszLiveID : "");
}

namespace {

int32_t recordingRequest(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID, bool bPlaylist)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudRecordingRequest stRequest;
    stRequest.hCloud = hCloud;
    stRequest.bPlaylist = bPlaylist;
    if (pCond != nullptr) {
        std::memcpy(&stRequest.udwFirstWord, pCond, sizeof(stRequest.udwFirstWord));
    }
    stRequest.strDevID = pszDevID != nullptr ? pszDevID : "";
    s.journal.vecRecordingRequests.push_back(stRequest);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pCond == nullptr || pAcc->dwRecordingResult == 0) {
        return fail(kSkyrelayErrUnreachable);
    }
    return pAcc->dwRecordingResult;
}

}  // namespace

int32_t SKYRELAY_FindVideoTimeList(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID)
{
    return recordingRequest(hCloud, pCond, pszDevID, false);
}

int32_t SKYRELAY_GetVideoM3u8Info(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID, void *pVideoInfo)
{
    if (pVideoInfo == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    return recordingRequest(hCloud, pCond, pszDevID, true);
}

void SKYRELAY_InstallScriptForTesting(const CloudScript *pScript)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.script.reset(pScript != nullptr ? new CloudScript(*pScript) : nullptr);
    s.journal = CloudJournal();
    s.openConns.clear();
    s.lists.clear();
}

CloudJournal SKYRELAY_JournalForTesting()
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.journal;
}

}  // namespace ns_Velkit
