// The scripted cloud of the tests: accounts, devices, shares, organisations
// and recordings as a script gives them, standing behind the cloud layer
// while a test has one installed, with a journal of what the layer was
// asked. Built into the tests only.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "common/bp/log_writer.h"
#include "platform/cloud/skyrelay.h"
#include "skyrelay_script.h"

namespace ns_Velkit {

// The cloud service the layer talks to while a script is installed. Its methods are declared by
// expanding the operation list, so an operation added to skyrelay_ops.def needs a definition here
// before the tests link. The class declares no data of its own: everything lives in state(), which
// lets a test swap the script under a service that stays the same object.
class ScriptedCloud final : public CloudService {
public:
#define KV_CLOUD_OP(ret, name, params, args) ret name params override;
// Entries of both kinds become plain overrides, so the script answers for the local ones as well.
#define KV_CLOUD_LOCAL KV_CLOUD_OP
#include "platform/cloud/skyrelay_ops.def"
};

namespace {

// What an open list walks; a handle goes back to its own kind only.
enum class ListKind { DevEx, DevV30, ShareRecords, SharedDevs, DevShareLogs, Orgs, DevChannels, VideoTimes };

// An open list: a snapshot of raw records taken when it was opened.
struct CloudList {
    ListKind kind = ListKind::DevEx;
    // Each record is held as its raw bytes, so that one list type can carry any of the record
    // structs.
    std::vector<std::string> vecRecords;
    // Runs in step with vecRecords, one set of entries per record; it stays empty for the other
    // kinds.
    std::vector<std::vector<std::string>> vecEntries;  // of shared devices
    // Index of the record handed out next. It stops at the size of vecRecords, so asking again at
    // the end gives the end again.
    size_t next = 0;
};

// Copies the object's bytes with their length given, so zero bytes inside survive. R has to be
// trivially copyable, and a pointer in the record is copied as a pointer, not what it points to.
template <typename R>
std::string rawOf(const R &stRecord)
{
    return std::string(reinterpret_cast<const char *>(&stRecord), sizeof(R));
}

// All that the scripted cloud knows, guarded by the one lock. The open counts in the journal
// mirror the sizes of openConns and lists, so code that changes either container has to update its
// count too.
struct CloudState {
    std::mutex lock;
    std::condition_variable heldChanged;  // a script installed or the held roads opened
    // Goes up with every install. A held Connect compares it with the value it saw before waiting,
    // to learn whether its script is still the one in place.
    uint64_t udwScriptGeneration = 0;
    bool bHeldOpen = false;
    std::unique_ptr<CloudScript> script;  // null: no cloud to reach
    CloudJournal journal;
    std::set<uint32_t> openConns;
    // Like hNextList, this is not set back by an install, so a handle kept from an earlier script
    // does not soon name something opened under a new one.
    uint32_t udwNextConn = 1;
    std::map<SkyrelayListHandle, CloudList> lists;
    SkyrelayListHandle hNextList = 0x7000;
};

// Built on first use, which C++ makes safe between threads, so callers need no set-up before they
// take the lock.
CloudState &state()
{
    static CloudState s;
    return s;
}

// Cuts the text to fit and always terminates it: a capacity of 32 keeps at most 31 characters.
// Capacity must be at least 1, because 0 - 1 wraps to a huge size. Bytes after the terminator stay
// as they were.
void copyText(char *pszDst, size_t capacity, const std::string &src)
{
    size_t len = src.size() < capacity - 1 ? src.size() : capacity - 1;
    std::memcpy(pszDst, src.data(), len);
    pszDst[len] = '\0';
}

// Caller holds the lock.
const CloudScriptAccount *findAccount(const CloudState &s, SkyrelayHandle hCloud)
{
    // Handle 0 names no account even if the script has one with that handle. The pointer returned
    // leads into the script, and an install frees that script, so it must not be used once the
    // lock has been let go.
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
    // Checked first because comparing a std::string with a null pointer is undefined.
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

// Lets the helpers outside the class store a failure the way the layer does. Its return value is
// passed on as the result of the failed call, so a failing path can be a single return statement.
int32_t fail(uint32_t udwCode)
{
    return CloudService::fail(udwCode);
}

// Caller holds the lock.
CloudScriptAccount *findMutableAccount(CloudState &s, SkyrelayHandle hCloud)
{
    // Casting const away is allowed here because the script is a non-const copy made at install.
    // What the calls change, such as names and organisations, therefore stays in that copy and
    // does not reach the test's own script.
    return const_cast<CloudScriptAccount *>(findAccount(s, hCloud));
}

// The journal keeps strings, so a null argument and an empty one look the same in it.
std::string text(const char *psz) { return psz != nullptr ? psz : ""; }

// Reads a fixed field that may be full to its last byte: strnlen stops at N, where strlen would
// run on into the next field.
template <size_t N>
std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// Looks a listed device up by its register code or by the name in its record. With duplicates the
// first one in the list is found, and a null text finds nothing.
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

// Matches the user name in the record, not the display name. AddDevice stores the register code
// there, so a device added during a test is renamed or deleted by its register code.
CloudScriptListed *findListedByUser(CloudScriptAccount &acc, const char *pszDevUserName)
{
    for (CloudScriptListed &dev : acc.vecListed) {
        if (pszDevUserName != nullptr && fieldText(dev.stRecord.szDevUserName) == pszDevUserName) {
            return &dev;
        }
    }
    return nullptr;
}

// Caller holds the lock.
SkyrelayListHandle addList(CloudState &s, CloudList list)
{
    // Takes the next handle and moves the finished snapshot in, so a list is only visible once it
    // is complete.
    SkyrelayListHandle hList = s.hNextList++;
    s.lists[hList] = std::move(list);
    s.journal.udwOpenLists = static_cast<uint32_t>(s.lists.size());
    return hList;
}

SkyrelayListHandle openList(SkyrelayHandle hCloud, const void *pPageCond, bool bV30)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Kept before the account is looked up, so a request that is then refused still shows in the
    // journal. The caller's condition must have kCloudPageCondSize readable bytes.
    if (bV30 && pPageCond != nullptr) {
        s.journal.vecPageConds.emplace_back(static_cast<const char *>(pPageCond), kCloudPageCondSize);
    }
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr) {
        return static_cast<SkyrelayListHandle>(fail(kSkyrelayErrUnreachable));
    }
    // This call looks the account up with findAccount(), which does not consider bRefuseRequests,
    // so the refusal is checked here.
    if (pAcc->bRefuseRequests) {
        return static_cast<SkyrelayListHandle>(fail(pAcc->udwRequestError));
    }
    CloudList list;
    list.kind = bV30 ? ListKind::DevV30 : ListKind::DevEx;
    // The records are copied now, so a device added, renamed or deleted while the list is open
    // does not change what the list goes on to return.
    for (const CloudScriptListed &dev : pAcc->vecListed) {
        list.vecRecords.push_back(rawOf(dev.stRecord));
    }
    return addList(s, std::move(list));
}

// Caller holds the lock: the open list of that kind, or null with the failure stored.
CloudList *listOf(CloudState &s, SkyrelayListHandle hList, ListKind kind)
{
    // A handle of another kind is treated just like an unknown one: passing a V30 list to the Ex
    // calls fails and leaves that list open and where it was.
    auto it = s.lists.find(hList);
    if (it == s.lists.end() || it->second.kind != kind) {
        fail(kSkyrelayErrUnreachable);
        return nullptr;
    }
    return &it->second;
}

// The next raw record of a list into pstOut; 0 at the end.
template <typename R>
int32_t nextRecord(SkyrelayListHandle hList, ListKind kind, R *pstOut, size_t *pIndex = nullptr)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudList *pList = listOf(s, hList, kind);
    // A null output fails without moving on, so the record it would have received is still the
    // next one.
    if (pList == nullptr || pstOut == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    // The end is a plain 0 with no error stored, unlike the failures above. The list stays open
    // until it is closed.
    if (pList->next >= pList->vecRecords.size()) {
        return 0;
    }
    const std::string &raw = pList->vecRecords[pList->next];
    // Copies no more than the smaller of the two sizes, so neither the stored bytes nor the
    // caller's record is overrun.
    std::memcpy(static_cast<void *>(pstOut), raw.data(), raw.size() < sizeof(R) ? raw.size() : sizeof(R));
    if (pIndex != nullptr) {
        *pIndex = pList->next;
    }
    pList->next++;
    return 1;
}

int32_t nextOfList(SkyrelayListHandle hList, CloudDevRecord *pstDev, bool bV30)
{
    return nextRecord(hList, bV30 ? ListKind::DevV30 : ListKind::DevEx, pstDev);
}

int32_t closeListOf(SkyrelayListHandle hList, ListKind kind)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Closing a list twice fails the second time, because the first close erased its handle.
    if (listOf(s, hList, kind) == nullptr) {
        return 0;
    }
    s.lists.erase(hList);
    s.journal.udwOpenLists = static_cast<uint32_t>(s.lists.size());
    return 1;
}

int32_t closeList(SkyrelayListHandle hList, bool bV30)
{
    return closeListOf(hList, bV30 ? ListKind::DevV30 : ListKind::DevEx);
}

// The account a management call is for, or null with the failure stored.
CloudScriptAccount *requestAccount(CloudState &s, SkyrelayHandle hCloud)
{
    CloudScriptAccount *pAcc = findMutableAccount(s, hCloud);
    // An unknown handle and a refusing account both end in null, but with different errors stored.
    // Callers must therefore return 0 on null and not call fail() again, which would replace the
    // reason. Calls that use findAccount() directly, such as Connect and GetLiveID, do not look at
    // bRefuseRequests.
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
    // The rename is journaled before the account is checked, so refused ones are seen too. bShared
    // only chooses which journal takes it; the device is looked up and renamed in the same way for
    // both.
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
    // A name too long for the field is cut and terminated. Lists already open keep the old name.
    copyText(pDev->stRecord.szDevName, sizeof(pDev->stRecord.szDevName), pszDevName);
    return 1;
}

// Caller holds the lock: removes one listed device; false when none is named so.
bool deleteListed(CloudState &s, CloudScriptAccount &acc, const char *pszDevUserName)
{
    // The name is journaled whether or not a device has it, and a null one as an empty text.
    s.journal.vecDeletes.push_back(text(pszDevUserName));
    for (auto it = acc.vecListed.begin(); it != acc.vecListed.end(); ++it) {
        if (pszDevUserName != nullptr && fieldText(it->stRecord.szDevUserName) == pszDevUserName) {
            // Erasing invalidates the iterator, so the loop has to be left at once. Of two devices
            // with the same user name only the first goes.
            acc.vecListed.erase(it);
            return true;
        }
    }
    return false;
}

// Without a script the log settings succeed, so code that sets up its log before a cloud is
// installed is not failed for it.
int32_t logSettingResult(CloudState &s) { return s.script ? s.script->dwLogSettingResult : 1; }

}  // namespace

SkyrelayHandle ScriptedCloud::Login(const CloudLoginRecord *pstLogin)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (pstLogin == nullptr) {
        return static_cast<SkyrelayHandle>(fail(kSkyrelayErrUnreachable));
    }
    // The whole record is kept before anything is matched, so logins that fail, or that find no
    // script, are in the journal as well.
    s.journal.vecLogins.push_back(*pstLogin);
    if (!s.script) {
        return static_cast<SkyrelayHandle>(fail(kSkyrelayErrUnreachable));
    }
    for (const CloudScriptAccount &acc : s.script->vecAccounts) {
        // An account with an empty user name is skipped, so it cannot be logged in to; its handle
        // still works in calls that look accounts up by handle. Server, user name and password
        // must all match exactly.
        if (!acc.strUserName.empty() && acc.strServer == fieldText(pstLogin->szCloudSrvUrl) &&
            acc.strUserName == fieldText(pstLogin->szUserName) &&
            acc.strPassword == fieldText(pstLogin->szPassWord)) {
            return acc.hCloud;
        }
    }
    // A script is in place but no account matched, so the script's own login error is given
    // instead of the unreachable one used when there is no cloud.
    return static_cast<SkyrelayHandle>(fail(s.script->udwLoginError));
}

SkyrelayListHandle ScriptedCloud::FindDevListEx(SkyrelayHandle hCloud) { return openList(hCloud, nullptr, false); }

int32_t ScriptedCloud::FindNextDevInfoEx(SkyrelayListHandle hList, CloudDevRecord *pstDev)
{
    return nextOfList(hList, pstDev, false);
}

int32_t ScriptedCloud::FindCloseDevListEx(SkyrelayListHandle hList) { return closeList(hList, false); }

SkyrelayListHandle ScriptedCloud::FindDevList_V30(SkyrelayHandle hCloud, const void *pPageCond)
{
    // openList() skips the journal for a null condition and would go on to open the list, so a
    // missing one is refused here.
    if (pPageCond == nullptr) {
        return static_cast<SkyrelayListHandle>(fail(kSkyrelayErrUnreachable));
    }
    return openList(hCloud, pPageCond, true);
}

int32_t ScriptedCloud::FindNextDevInfo_V30(SkyrelayListHandle hList, CloudDevRecord *pstDev)
{
    return nextOfList(hList, pstDev, true);
}

int32_t ScriptedCloud::FindCloseDevInfo_V30(SkyrelayListHandle hList) { return closeList(hList, true); }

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
    // A device not listed and a missing output record both give the account's scripted error.
    if (pDev == nullptr || pstDev == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    *pstDev = pDev->stRecord;
    return 1;
}

}  // namespace

int32_t ScriptedCloud::GetDevByRegCode(SkyrelayHandle hCloud, const char *pszRegCode, CloudDevRecord *pstDev)
{
    return findOne(hCloud, pszRegCode, pstDev, true);
}

int32_t ScriptedCloud::GetDevByName(SkyrelayHandle hCloud, const char *pszDevName, CloudDevRecord *pstDev)
{
    return findOne(hCloud, pszDevName, pstDev, false);
}

int32_t ScriptedCloud::AddDevice(SkyrelayHandle hCloud, const char *pszRegCode, const char *pszDevName,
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
    // The register code doubles as the device's user name, which is what the rename and delete
    // calls look for.
    copyText(dev.stRecord.szDevUserName, sizeof(dev.stRecord.szDevUserName), pszRegCode);
    copyText(dev.stRecord.szDevName, sizeof(dev.stRecord.szDevName), pszDevName);
    // The new device joins the listed ones only. Connect and GetDevNatInfo search vecDevices, so
    // adding a device here does not make it one that can be connected to.
    pAcc->vecListed.push_back(dev);
    *pstBase = pAcc->stAddAnswer;
    return 1;
}

int32_t ScriptedCloud::ModifyDevName(SkyrelayHandle hCloud, const char *pszDevUserName, const char *pszDevName)
{
    return renameDevice(hCloud, pszDevUserName, pszDevName, false);
}

int32_t ScriptedCloud::ModifyShareDevName(SkyrelayHandle hCloud, const char *pszDevUserName, const char *pszDevName)
{
    return renameDevice(hCloud, pszDevUserName, pszDevName, true);
}

int32_t ScriptedCloud::DeleteDevice(SkyrelayHandle hCloud, const char *pszDevUserName)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // The account is checked before deleteListed() writes the journal, so a delete refused by the
    // account leaves no trace there, unlike a refused rename.
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    return deleteListed(s, *pAcc, pszDevUserName) ? 1 : fail(pAcc->udwRequestError);
}

int32_t ScriptedCloud::DeleteBatchDevice(SkyrelayHandle hCloud, const CloudBatchDevList *pstList)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    // A null array is accepted when the count is 0; such an empty batch goes through the loop zero
    // times and succeeds.
    if (pstList == nullptr || (pstList->udwNum != 0 && pstList->ppszDevUserNames == nullptr)) {
        return fail(pAcc->udwRequestError);
    }
    // Every named device is tried; one not listed fails the batch.
    bool bAll = true;
    for (uint32_t i = 0; i < pstList->udwNum; ++i) {
        // deleteListed() stands on the left of && so that it runs even after a failure. With three
        // names of which the second is unknown, bAll goes true, false, false: the first and third
        // devices are gone although the batch reports failure.
        bAll = deleteListed(s, *pAcc, pstList->ppszDevUserNames[i]) && bAll;
    }
    return bAll ? 1 : fail(pAcc->udwRequestError);
}

int32_t ScriptedCloud::GetNATType(const char *pszDomain, uint32_t *pudwNATType)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.script || pszDomain == nullptr || pudwNATType == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    // The domain alone decides the answer and no account is involved. The first entry with that
    // exact name wins.
    for (const auto &entry : s.script->vecNatTypes) {
        if (entry.first == pszDomain) {
            *pudwNATType = entry.second;
            return 1;
        }
    }
    return fail(kSkyrelayErrUnreachable);
}

int32_t ScriptedCloud::SetLogPath(const char *pszPath)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // The path is kept even when the scripted result is a failure. SetLogToFile writes the same
    // field, so the journal shows the path given last by either call.
    s.journal.strLogPath = pszPath != nullptr ? pszPath : "";
    return logSettingResult(s);
}

int32_t ScriptedCloud::SetLogFileSize(uint32_t, uint32_t)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // The sizes are not kept; only the scripted result matters here.
    return logSettingResult(s);
}

int32_t ScriptedCloud::SetWriteLogFlag(uint32_t)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return logSettingResult(s);
}

int32_t ScriptedCloud::SetLogToFile(uint32_t, const char *pszPath, uint32_t, uint32_t)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.strLogPath = pszPath != nullptr ? pszPath : "";
    return logSettingResult(s);
}

void ScriptedCloud::SetClientID(const char *pszClientID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.strClientID = pszClientID != nullptr ? pszClientID : "";
}

int32_t ScriptedCloud::Init() { return 1; }

void ScriptedCloud::Cleanup()
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Forgets the open connections and lists but keeps the script and the rest of the journal. The
    // connections dropped here are not counted in udwDisconnects, so a test can tell them from
    // those closed one by one.
    s.openConns.clear();
    s.journal.udwOpenConnections = 0;
    s.lists.clear();
    s.journal.udwOpenLists = 0;
}

void ScriptedCloud::DumpMemoryInfo()
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    KLOG_INF("cloud layer: %u open connections", static_cast<uint32_t>(s.openConns.size()));
}

void ScriptedCloud::LogoutSessions(SkyrelayHandle hCloud)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Only noted: the account keeps its handle and goes on answering, as it does after Logout,
    // because accounts belong to the script and not to a session.
    s.journal.vecSessionLogouts.push_back(hCloud);
}

void ScriptedCloud::Logout(SkyrelayHandle hCloud)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecLogouts.push_back(hCloud);
}

// Works in two locked stages with a gap between them. The first finds out whether this device and
// mode are to be held or delayed, and waits for a held one; the second, after any delay, looks
// everything up afresh and makes the connection. Nothing found in the first stage except the delay
// may be used in the second.
uint32_t ScriptedCloud::Connect(SkyrelayHandle hCloud, const char *pszDevName, uint32_t udwNetworkMode, uint32_t,
                                uint32_t, const CloudNatRecord *pstNat, CloudConnRecord *pstConn)
{
    CloudState &s = state();
    uint32_t udwDelayMs = 0;
    {
        std::unique_lock<std::mutex> guard(s.lock);
        const CloudScriptAccount *pAcc = findAccount(s, hCloud);
        const CloudScriptDevice *pDev = pAcc != nullptr ? findDevice(*pAcc, pszDevName) : nullptr;
        // Delays are read only for modes 0 to 7; a higher mode gets none.
        if (pDev != nullptr && udwNetworkMode < 8) {
            udwDelayMs = pDev->audwConnectDelayMs[udwNetworkMode];
        }
        // Each mode is one bit: mode 3 is held when bit 1 << 3, that is 8, is set in udwHeldModes.
        // The check against 32 comes first because shifting a 32-bit value by 32 or more is
        // undefined.
        if (pDev != nullptr && udwNetworkMode < 32 && (pDev->udwHeldModes & (1u << udwNetworkMode)) != 0) {
            // Read before the wait, since the wait lets go of the lock and an install may then
            // raise the number.
            const uint64_t udwGeneration = s.udwScriptGeneration;
            s.journal.udwHeldConnects++;
            // The wait releases the lock, so the calls that end it can get in: opening the held
            // connects, or installing or removing a script. From here on pAcc and pDev may point
            // into a script that has been freed.
            s.heldChanged.wait(guard, [&] { return s.bHeldOpen || s.udwScriptGeneration != udwGeneration; });
            // An install also starts a new journal with its own count. Taking 1 off that count for
            // a wait that began under the old script would wrap it below 0.
            if (s.udwScriptGeneration == udwGeneration) {
                s.journal.udwHeldConnects--;
            }
        }
    }
    if (udwDelayMs != 0) {
        // Outside the lock: the other callers of the layer go on meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(udwDelayMs));
    }
    std::lock_guard<std::mutex> guard(s.lock);
    // Looked up again because the script may have been replaced during the wait or the delay. If
    // it was removed, the caller gets the unreachable error.
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pstConn == nullptr) {
        return static_cast<uint32_t>(fail(kSkyrelayErrUnreachable));
    }
    const CloudScriptDevice *pDev = findDevice(*pAcc, pszDevName);
    if (pDev == nullptr) {
        return static_cast<uint32_t>(fail(pAcc->udwNotFoundError));
    }
    // The same bit test as for held modes, here for the modes that may connect. The failures have
    // an order: first the account, then the device, then the mode, each with its own error.
    if (udwNetworkMode >= 32 || (pDev->udwConnectModes & (1u << udwNetworkMode)) == 0) {
        return static_cast<uint32_t>(fail(pDev->udwConnectError));
    }
    // Cleared so that a record used for an earlier connection carries nothing over into this one.
    std::memset(pstConn, 0, sizeof(*pstConn));
    copyText(pstConn->szLoginIP, sizeof(pstConn->szLoginIP), pDev->strConnectIP);
    const char *pszDevIP = pstNat != nullptr ? pstNat->szLocalIP : pDev->stNat.szLocalIP;
    copyText(pstConn->szDevIP, sizeof(pstConn->szDevIP), std::string(pszDevIP, strnlen(pszDevIP, 15)));
    pstConn->udwNetworkMode = udwNetworkMode;
    pstConn->udwHttpPort = pDev->udwConnectHttpPort;
    // Has to come after the address was copied in, because it takes it out again: such a mode
    // connects successfully but reports no login address.
    if ((pDev->udwNoAddressModes & (1u << udwNetworkMode)) != 0) {
        pstConn->szLoginIP[0] = '\0';
    }
    pstConn->udwRtspPort = pDev->udwConnectRtspPort;

    uint32_t udwHandle = s.udwNextConn++;
    // The counter skips 0 when it wraps, so a successful connection never has the handle 0: after
    // 4294967295 comes 1.
    if (s.udwNextConn == 0) {
        s.udwNextConn = 1;
    }
    s.openConns.insert(udwHandle);
    s.journal.udwConnects++;
    s.journal.udwOpenConnections = static_cast<uint32_t>(s.openConns.size());
    return udwHandle;
}

void ScriptedCloud::Disconnect(uint32_t udwConnHandle)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Only a handle that is still open counts, so a second disconnect, or one after Cleanup,
    // changes nothing in the journal.
    if (s.openConns.erase(udwConnHandle) > 0) {
        s.journal.udwDisconnects++;
        s.journal.udwOpenConnections = static_cast<uint32_t>(s.openConns.size());
    }
}

int32_t ScriptedCloud::RtmpKeepAlive(SkyrelayHandle hCloud, const char *, uint32_t *pudwInterval)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (findAccount(s, hCloud) == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    // An account was found, so there is a script to read. A scripted interval of 0 leaves the
    // caller's value as it was while the call still succeeds.
    if (pudwInterval != nullptr && s.script->udwRtmpInterval != 0) {
        *pudwInterval = s.script->udwRtmpInterval;
    }
    return 1;
}

int32_t ScriptedCloud::SetT2UPayLoad(uint32_t udwPayload)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Kept whatever the result is, and also without a script, in which case the call succeeds.
    s.journal.udwPayload = udwPayload;
    return s.script ? s.script->dwPayloadResult : 1;
}

int32_t ScriptedCloud::GetDevNatInfo(SkyrelayHandle hCloud, const char *pszDevName, uint32_t, uint32_t,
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

int32_t ScriptedCloud::GetHostByDomain(const char *pszServer, const char *pszDevName, const char *pszPassword,
                                       char szAddr[260], uint32_t *pudwPort)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.script || pszServer == nullptr || pszDevName == nullptr || szAddr == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    for (const CloudScriptDomain &dom : s.script->vecDomains) {
        // An entry with an empty password accepts any password, even a null one. With a password
        // set, the caller's must be given and equal.
        if (dom.strServer == pszServer && dom.strDevName == pszDevName &&
            (dom.strPassword.empty() || (pszPassword != nullptr && dom.strPassword == pszPassword))) {
            // The size is written out because an array parameter is really a pointer, so
            // sizeof(szAddr) would give the size of a pointer and not 260.
            copyText(szAddr, 260, dom.strAddr);
            if (pudwPort != nullptr) {
                *pudwPort = dom.udwPort;
            }
            return 1;
        }
    }
    return fail(kSkyrelayErrUnreachable);
}

int32_t ScriptedCloud::GetNatIPAddr(SkyrelayHandle hCloud, const char *pszStunAddr, uint32_t udwFlag,
                                    char szIP[32], uint32_t *pudwPort)
{
    CloudState &s = state();
    {
        // The inner scope releases the lock before the base class is asked further down. That
        // query can take its time, and holding the lock would stall every other call meanwhile.
        std::lock_guard<std::mutex> guard(s.lock);
        // A scripted cloud answers for its STUN server too.
        if (s.script) {
            // With a script in place the call ends here either way: an unknown account or an empty
            // public address is a failure and does not fall through to the real query.
            if (findAccount(s, hCloud) == nullptr || szIP == nullptr || s.script->strOwnPublicIP.empty()) {
                return fail(kSkyrelayErrUnreachable);
            }
            copyText(szIP, 32, s.script->strOwnPublicIP);
            if (pudwPort != nullptr) {
                *pudwPort = s.script->udwOwnPublicPort;
            }
            return 1;
        }
    }
    // Without a script the STUN server is asked as the layer itself asks it.
    return CloudService::GetNatIPAddr(hCloud, pszStunAddr, udwFlag, szIP, pudwPort);
}

int32_t ScriptedCloud::GetLiveID(SkyrelayHandle hCloud, uint32_t udwChannel, uint32_t udwStreamType,
                                 uint32_t udwStreamFlag, uint32_t udwStreamMode, const char *pszDevID,
                                 char szLiveID[260], uint32_t *pudwResult)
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
    // Noted before the checks, so requests that get no live ID are in the journal too.
    s.journal.vecLiveRequests.push_back(stRequest);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || szLiveID == nullptr || pAcc->strLiveID.empty()) {
        return fail(kSkyrelayErrUnreachable);
    }
    copyText(szLiveID, 260, pAcc->strLiveID);
    // A result word of 0 in the script means the caller's word is left alone, so a test can see
    // what it held before the call.
    if (pudwResult != nullptr && pAcc->udwLiveResultWord != 0) {
        *pudwResult = pAcc->udwLiveResultWord;
    }
    return 1;
}

void ScriptedCloud::AddLiveKeepAlive(SkyrelayHandle, const char *pszPullID, const char *pszLiveID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecLiveKeepAlives.emplace_back(pszPullID != nullptr ? pszPullID : "",
                                             pszLiveID != nullptr ? pszLiveID : "");
}

int32_t ScriptedCloud::StartPullStream(SkyrelayHandle hCloud, const char *pszLiveID, const char *pszClientID,
                                       char szPullID[260])
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Like the live requests, the attempt is noted first. An account with no pull ID scripted then
    // refuses it.
    s.journal.vecPullsStarted.emplace_back(pszLiveID != nullptr ? pszLiveID : "",
                                           pszClientID != nullptr ? pszClientID : "");
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pszLiveID == nullptr || szPullID == nullptr || pAcc->strPullID.empty()) {
        return fail(kSkyrelayErrUnreachable);
    }
    copyText(szPullID, 260, pAcc->strPullID);
    return 1;
}

int32_t ScriptedCloud::GetRtmpUrl(SkyrelayHandle hCloud, const char *pszLiveID, uint32_t, char szUrl[260])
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

int32_t ScriptedCloud::GetPushStreamStatus(SkyrelayHandle hCloud, const char *pszLiveID, uint32_t *pudwStatus)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr || pszLiveID == nullptr || pudwStatus == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    // The status is written only when the scripted result is 1. Other results go back as they are,
    // with the caller's status untouched and no error stored by this call.
    if (pAcc->dwPushStatusResult == 1) {
        *pudwStatus = pAcc->udwPushStatus;
    }
    return pAcc->dwPushStatusResult;
}

int32_t ScriptedCloud::StopPullStream(SkyrelayHandle hCloud, const char *pszLiveID, const char *pszPullID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecPullsStopped.emplace_back(pszLiveID != nullptr ? pszLiveID : "",
                                           pszPullID != nullptr ? pszPullID : "");
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    if (pAcc == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    // The scripted result goes back as it is; a failing one stores no error of its own.
    return pAcc->dwStopPullResult;
}

void ScriptedCloud::ReleaseLiveID(SkyrelayHandle, const char *pszLiveID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.journal.vecReleasedLiveIDs.push_back(pszLiveID != nullptr ? pszLiveID : "");
}

namespace {

// Caller holds the lock: the account of a request, or null with the failure stored.
const CloudScriptAccount *askAccount(CloudState &s, SkyrelayHandle hCloud)
{
    // The same checks as requestAccount(), but the account comes back const, for the calls that
    // only read it.
    return requestAccount(s, hCloud);
}

// Caller holds the lock: the account an address (and, where given, user
// name and password) names, or null with the failure stored.
CloudScriptAccount *accountAt(CloudState &s, const char *pszServer, const char *pszUser, const char *pszPassword)
{
    // Finds an account without a handle, by its server address. With a null user the first account
    // with a user name at that address is taken; with a user, the name and the password must both
    // match. A script without a match gives the login error, while no script or no address gives
    // the unreachable one.
    if (s.script && pszServer != nullptr) {
        for (CloudScriptAccount &acc : s.script->vecAccounts) {
            if (acc.strServer != pszServer || acc.strUserName.empty()) {
                continue;
            }
            if (pszUser != nullptr && (acc.strUserName != pszUser || pszPassword == nullptr ||
                                       acc.strPassword != pszPassword)) {
                continue;
            }
            // Checked only once an account matches, and it ends the search: another matching
            // account further on is not tried.
            if (acc.bRefuseRequests) {
                fail(acc.udwRequestError);
                return nullptr;
            }
            return &acc;
        }
        fail(s.script->udwLoginError);
        return nullptr;
    }
    fail(kSkyrelayErrUnreachable);
    return nullptr;
}

void journalCall(CloudState &s, const char *pszCall, const std::string &strText, uint32_t udwValue1 = 0,
                 uint32_t udwValue2 = 0, const std::string &strText2 = std::string())
{
    // Calls of many kinds share this one list in the order they came, so a test can check the
    // order between different operations as well.
    CloudNamedCall call;
    call.strCall = pszCall;
    call.strText = strText;
    call.udwValue1 = udwValue1;
    call.udwValue2 = udwValue2;
    call.strText2 = strText2;
    s.journal.vecCalls.push_back(call);
}

// Serves both recording calls: the time list, and with bPlaylist the playlist information written
// into pVideoInfo. The return value is accordingly a list handle or the scripted result. For a
// playlist pVideoInfo must not be null; GetVideoM3u8Info checks that.
SkyrelayListHandle recordingRequest(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID,
                                    void *pVideoInfo, bool bPlaylist)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudRecordingRequest stRequest;
    stRequest.hCloud = hCloud;
    stRequest.bPlaylist = bPlaylist;
    if (pCond != nullptr) {
        // Copied byte by byte because the condition comes as an untyped pointer that need not be
        // aligned for a direct read. The caller must provide at least sizeof(CloudVideoTimeCond)
        // bytes for the copy that follows.
        std::memcpy(&stRequest.udwFirstWord, pCond, sizeof(stRequest.udwFirstWord));
        stRequest.strCond.assign(static_cast<const char *>(pCond), sizeof(CloudVideoTimeCond));
    }
    if (pVideoInfo != nullptr) {
        // Takes the buffer as the caller passed it, so this has to happen before the answer is
        // written into it below.
        stRequest.strVideoInfo.assign(static_cast<const char *>(pVideoInfo), kCloudVideoInfoSize);
    }
    stRequest.strDevID = pszDevID != nullptr ? pszDevID : "";
    s.journal.vecRecordingRequests.push_back(stRequest);
    const CloudScriptAccount *pAcc = findAccount(s, hCloud);
    // A scripted result of 0 refuses both calls. For the time list other values only mean that it
    // opens; the number is not returned.
    if (pAcc == nullptr || pCond == nullptr || pAcc->dwRecordingResult == 0) {
        return static_cast<SkyrelayListHandle>(fail(kSkyrelayErrUnreachable));
    }
    if (bPlaylist) {
        // The information is written only for a result of 1. Other non-zero results reach the
        // caller with the buffer untouched.
        if (pAcc->dwRecordingResult == 1 && !pAcc->strVideoInfo.empty()) {
            std::memcpy(pVideoInfo, pAcc->strVideoInfo.data(),
                        pAcc->strVideoInfo.size() < kCloudVideoInfoSize ? pAcc->strVideoInfo.size()
                                                                        : kCloudVideoInfoSize);
        }
        return static_cast<SkyrelayListHandle>(pAcc->dwRecordingResult);
    }
    CloudList list;
    list.kind = ListKind::VideoTimes;
    for (const auto &times : pAcc->vecVideoTimes) {
        CloudVideoTimeBlock stBlock;
        std::memset(&stBlock, 0x5A, sizeof(stBlock));  // the library's own bytes behind the times
        stBlock.dBegin = times.first;
        stBlock.dEnd = times.second;
        list.vecRecords.push_back(rawOf(stBlock));
    }
    return addList(s, std::move(list));
}

// Caller holds the lock: a list of an account's records, or 0 with the failure stored.
template <typename Fill>
SkyrelayListHandle openAccountList(CloudState &s, const CloudScriptAccount *pAcc, ListKind kind, Fill &&fill)
{
    // The lookup that gave null has already stored its error, so only 0 is returned here.
    if (pAcc == nullptr) {
        return 0;
    }
    CloudList list;
    list.kind = kind;
    // The fill function returns false when what was asked for is not in the script. The half-built
    // list is then dropped without using up a handle, and the account's error is stored.
    if (!fill(*pAcc, list)) {
        return static_cast<SkyrelayListHandle>(fail(pAcc->udwRequestError));
    }
    return addList(s, std::move(list));
}

// Writes a shared device into the caller's record: its own entry array
// keeps its room (dwEntryNum), and comes back with the entries written.
void writeSharedDev(const CloudDevShareRecord &stFrom, const std::vector<std::string> &vecEntries,
                    CloudDevShareRecord *pstOut)
{
    // The caller's array and its room are saved first, because assigning the whole record
    // overwrites both with the script's values. With room for 2 and three scripted entries, two
    // are written and dwEntryNum comes back as 2; with a null array it comes back as 0.
    CloudDevShareEntry *pstEntries = pstOut->pstEntries;
    const int32_t dwRoom = pstOut->dwEntryNum;
    *pstOut = stFrom;
    pstOut->pstEntries = pstEntries;
    int32_t dwWritten = 0;
    if (pstEntries != nullptr) {
        for (const std::string &strEntry : vecEntries) {
            if (dwWritten >= dwRoom) {
                break;
            }
            char *pszText = pstEntries[dwWritten].szText;
            std::memset(pszText, 0, sizeof(pstEntries[dwWritten].szText));
            // Up to 260 bytes are copied with no place kept for a terminator, so an entry that
            // long arrives unterminated. Shorter ones end in the zeros set just before.
            std::memcpy(pszText, strEntry.data(), strEntry.size() < 260 ? strEntry.size() : 260);
            dwWritten++;
        }
    }
    pstOut->dwEntryNum = dwWritten;
}

}  // namespace

SkyrelayListHandle ScriptedCloud::FindVideoTimeList(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID)
{
    return recordingRequest(hCloud, pCond, pszDevID, nullptr, false);
}

int32_t ScriptedCloud::FindNextVideoTime(SkyrelayListHandle hList, CloudVideoTimeBlock *pstBlock)
{
    return nextRecord(hList, ListKind::VideoTimes, pstBlock);
}

int32_t ScriptedCloud::FindCloseVideoTimeList(SkyrelayListHandle hList)
{
    return closeListOf(hList, ListKind::VideoTimes);
}

int32_t ScriptedCloud::GetVideoM3u8Info(SkyrelayHandle hCloud, const void *pCond, const char *pszDevID,
                                        void *pVideoInfo)
{
    // Refused before the journal is written, so a call without a buffer leaves no recording
    // request behind.
    if (pVideoInfo == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    return static_cast<int32_t>(recordingRequest(hCloud, pCond, pszDevID, pVideoInfo, true));
}

int32_t ScriptedCloud::ReportMobileInfo(SkyrelayHandle hCloud, const void *pMobileInfo, void *pLimitInfo)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = askAccount(s, hCloud);
    if (pAcc == nullptr || pMobileInfo == nullptr || pLimitInfo == nullptr) {
        // A null account has its error stored already; only the missing buffers need one here. In
        // both cases nothing is journaled.
        return pAcc == nullptr ? 0 : fail(pAcc->udwRequestError);
    }
    journalCall(s, "ReportMobileInfo", std::string(static_cast<const char *>(pMobileInfo), kCloudMobileInfoSize));
    // A scripted answer shorter than kCloudLimitSize changes only the first bytes; the rest of the
    // caller's buffer stays as it was.
    std::memcpy(pLimitInfo, pAcc->strLimitInfo.data(),
                pAcc->strLimitInfo.size() < kCloudLimitSize ? pAcc->strLimitInfo.size() : kCloudLimitSize);
    return 1;
}

namespace {

int32_t noAccountCall(SkyrelayHandle hCloud, const void *pInfo, const char *pszCall)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = askAccount(s, hCloud);
    if (pAcc == nullptr || pInfo == nullptr) {
        return pAcc == nullptr ? 0 : fail(pAcc->udwRequestError);
    }
    // The information is kept as kCloudNoAccountSize raw bytes, zeros included, so a test can
    // compare the whole record. The caller must provide that many.
    journalCall(s, pszCall, std::string(static_cast<const char *>(pInfo), kCloudNoAccountSize));
    return 1;
}

}  // namespace

int32_t ScriptedCloud::NoAccountBinding(SkyrelayHandle hCloud, const void *pNoAccountInfo)
{
    return noAccountCall(hCloud, pNoAccountInfo, "NoAccountBinding");
}

int32_t ScriptedCloud::NoAccountCancel(SkyrelayHandle hCloud, const void *pNoAccountInfo)
{
    return noAccountCall(hCloud, pNoAccountInfo, "NoAccountCancel");
}

// ---------------------------------------------------------------- sharing

SkyrelayListHandle ScriptedCloud::FindShareRecordList(SkyrelayHandle hCloud)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return openAccountList(s, askAccount(s, hCloud), ListKind::ShareRecords,
                           [](const CloudScriptAccount &acc, CloudList &list) {
                               for (const CloudShareRecord &stRecord : acc.vecShareRecords) {
                                   list.vecRecords.push_back(rawOf(stRecord));
                               }
                               return true;
                           });
}

int32_t ScriptedCloud::FindNextShareRecordInfo(SkyrelayListHandle hList, CloudShareRecord *pstRecord)
{
    return nextRecord(hList, ListKind::ShareRecords, pstRecord);
}

int32_t ScriptedCloud::FindCloseShareRecordList(SkyrelayListHandle hList)
{
    return closeListOf(hList, ListKind::ShareRecords);
}

SkyrelayListHandle ScriptedCloud::FindDevShareList(SkyrelayHandle hCloud)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return openAccountList(s, askAccount(s, hCloud), ListKind::SharedDevs,
                           [](const CloudScriptAccount &acc, CloudList &list) {
                               for (const CloudScriptSharedDev &dev : acc.vecSharedDevs) {
                                   list.vecRecords.push_back(rawOf(dev.stRecord));
                                   // Pushed together with the record so that both have the same
                                   // index, which FindNextDevShareInfo relies on.
                                   list.vecEntries.push_back(dev.vecEntries);
                               }
                               return true;
                           });
}

int32_t ScriptedCloud::FindNextDevShareInfo(SkyrelayListHandle hList, CloudDevShareRecord *pstRecord)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudList *pList = listOf(s, hList, ListKind::SharedDevs);
    if (pList == nullptr || pstRecord == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    if (pList->next >= pList->vecRecords.size()) {
        return 0;
    }
    CloudDevShareRecord stFrom;
    // nextRecord() is not used here because it would write over the caller's entry pointer and
    // room. The record goes through a local copy, and writeSharedDev() puts the entries into the
    // caller's own array.
    std::memcpy(static_cast<void *>(&stFrom), pList->vecRecords[pList->next].data(), sizeof(stFrom));
    writeSharedDev(stFrom, pList->vecEntries[pList->next], pstRecord);
    pList->next++;
    return 1;
}

int32_t ScriptedCloud::FindCloseDevShareList(SkyrelayListHandle hList)
{
    return closeListOf(hList, ListKind::SharedDevs);
}

int32_t ScriptedCloud::GetShareDevInfoByName(SkyrelayHandle hCloud, const char *pszDevUserName,
                                             CloudDevShareRecord *pstRecord)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = askAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    for (const CloudScriptSharedDev &dev : pAcc->vecSharedDevs) {
        // The null checks sit inside the loop, so a call with a missing argument matches no device
        // and ends in the same error as an unknown name.
        if (pszDevUserName != nullptr && pstRecord != nullptr &&
            std::string(dev.stRecord.szText1, strnlen(dev.stRecord.szText1, 260)) == pszDevUserName) {
            writeSharedDev(dev.stRecord, dev.vecEntries, pstRecord);
            return 1;
        }
    }
    return fail(pAcc->udwRequestError);
}

int32_t ScriptedCloud::StartDevShare(SkyrelayHandle hCloud, CloudShareCfg *pstCfg)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = askAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    if (pstCfg == nullptr || (pstCfg->udwEntryNum != 0 && pstCfg->pstEntries == nullptr)) {
        return fail(pAcc->udwRequestError);
    }
    CloudShareStart stStart;
    stStart.stCfg = *pstCfg;
    // The caller's array may be gone by the time a test reads the journal, so its pointer is not
    // kept; the entries are copied one by one instead.
    stStart.stCfg.pstEntries = nullptr;
    for (uint32_t i = 0; i < pstCfg->udwEntryNum; ++i) {
        CloudShareCfgEntry &stEntry = pstCfg->pstEntries[i];
        // Copied before the lines below change the entry, so the journal shows what was asked and
        // the caller's array what was answered.
        stStart.vecEntries.push_back(stEntry);
        // The one entry the script names comes back changed: with strShareRenamedEntry set to
        // guest, an entry guest returns as guest@cloud. An empty setting renames nothing.
        if (!pAcc->strShareRenamedEntry.empty() && fieldText(stEntry.szText) == pAcc->strShareRenamedEntry) {
            copyText(stEntry.szText, sizeof(stEntry.szText), pAcc->strShareRenamedEntry + "@cloud");
        }
        stEntry.udwValue = pAcc->udwShareValue;
    }
    s.journal.vecShareStarts.push_back(stStart);
    return 1;
}

int32_t ScriptedCloud::StopDevShare(SkyrelayHandle hCloud, const char *pszDevUserName, uint32_t udwShareParam,
                                    const char *pszTarget)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // The account is checked before the call is noted, so a refused stop is not in the journal.
    // Nothing in the script changes: the shared devices are listed afterwards as before.
    if (askAccount(s, hCloud) == nullptr) {
        return 0;
    }
    journalCall(s, "StopDevShare", text(pszDevUserName), udwShareParam, 0, text(pszTarget));
    return 1;
}

int32_t ScriptedCloud::StopBatchDevShare(SkyrelayHandle hCloud, const CloudBatchShareList *pstList)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = askAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    if (pstList == nullptr || (pstList->udwNum != 0 && pstList->pstItems == nullptr)) {
        return fail(pAcc->udwRequestError);
    }
    // Each item becomes a journal entry of its own, so a batch of three shows as three calls. An
    // empty batch succeeds and leaves none.
    for (uint32_t i = 0; i < pstList->udwNum; ++i) {
        const CloudBatchShareItem &item = pstList->pstItems[i];
        journalCall(s, "StopBatchDevShare", fieldText(item.szDevUserName), item.udwShareParam, 0,
                    fieldText(item.szTarget));
    }
    return 1;
}

namespace {

// Caller holds the lock.
SkyrelayListHandle openShareLog(CloudState &s, const CloudScriptAccount *pAcc, const char *pszDevUserName,
                                CloudDevShareRecordListInfo *pstInfo)
{
    // The caller's information is filled in only when a log for that device is found. A log with
    // no records still opens, as an empty list; a device without a log, or a missing argument,
    // fails.
    return openAccountList(s, pAcc, ListKind::DevShareLogs, [&](const CloudScriptAccount &acc, CloudList &list) {
        for (const CloudScriptDevShareLog &log : acc.vecDevShareLogs) {
            if (pszDevUserName != nullptr && pstInfo != nullptr && log.strDevUserName == pszDevUserName) {
                *pstInfo = log.stInfo;
                for (const CloudDevShareLogRecord &stRecord : log.vecRecords) {
                    list.vecRecords.push_back(rawOf(stRecord));
                }
                return true;
            }
        }
        return false;
    });
}

}  // namespace

SkyrelayListHandle ScriptedCloud::FindDevShareRecordList(SkyrelayHandle hCloud, const char *pszDevUserName,
                                                         CloudDevShareRecordListInfo *pstInfo)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Noted before the account is checked, so this call is in the journal even when it is refused.
    journalCall(s, "FindDevShareRecordList", text(pszDevUserName));
    return openShareLog(s, askAccount(s, hCloud), pszDevUserName, pstInfo);
}

SkyrelayListHandle ScriptedCloud::FindDevShareRecordListByDynamic(const char *pszCloudSrvUrl, const char *pszUserName,
                                                                  const char *pszPasswd, const char *pszDevUserName,
                                                                  CloudDevShareRecordListInfo *pstInfo)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    journalCall(s, "FindDevShareRecordListByDynamic", text(pszDevUserName), 0, 0, text(pszCloudSrvUrl));
    // accountAt() takes a null user to mean any account at the address, so a missing name has to
    // be refused here or the call would succeed without credentials.
    if (pszUserName == nullptr || pszPasswd == nullptr) {
        return static_cast<SkyrelayListHandle>(fail(kSkyrelayErrUnreachable));
    }
    return openShareLog(s, accountAt(s, pszCloudSrvUrl, pszUserName, pszPasswd), pszDevUserName, pstInfo);
}

int32_t ScriptedCloud::FindNextDevShareRecordInfo(SkyrelayListHandle hList, CloudDevShareLogRecord *pstRecord)
{
    return nextRecord(hList, ListKind::DevShareLogs, pstRecord);
}

int32_t ScriptedCloud::FindCloseDevShareRecordList(SkyrelayListHandle hList)
{
    return closeListOf(hList, ListKind::DevShareLogs);
}

namespace {

int32_t channelShare(const CloudScriptAccount *pAcc, CloudState &s, const char *pszCall, const char *pszText,
                     size_t udwTextSize, CloudChannelShareResult *pstResult)
{
    if (pAcc == nullptr) {
        return 0;
    }
    if (pszText == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    // The text is read up to its terminator or to udwTextSize, whichever comes first, so a field
    // filled to the brim is taken whole.
    journalCall(s, pszCall, std::string(pszText, strnlen(pszText, udwTextSize)));
    if (pstResult != nullptr) {
        *pstResult = pAcc->stChannelShareResult;
    }
    return 1;
}

}  // namespace

int32_t ScriptedCloud::SetDevChannelShare(SkyrelayHandle hCloud, const CloudChannelShareSet *pstSet,
                                         CloudChannelShareResult *pstResult)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Comes before the account lookup, so a missing result gives the unreachable error even for an
    // account that refuses requests.
    if (pstResult == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    return channelShare(askAccount(s, hCloud), s, "SetDevChannelShare", pstSet != nullptr ? pstSet->szText : nullptr,
                        64, pstResult);
}

int32_t ScriptedCloud::SetDevChannelShareByDynamic(const char *pszCloudSrvUrl, const CloudChannelShareSet *pstSet,
                                                  CloudChannelShareResult *pstResult)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (pstResult == nullptr) {
        return fail(kSkyrelayErrUnreachable);
    }
    // Null user and password make accountAt() go by the address alone.
    return channelShare(accountAt(s, pszCloudSrvUrl, nullptr, nullptr), s, "SetDevChannelShareByDynamic",
                        pstSet != nullptr ? pstSet->szText : nullptr, 64, pstResult);
}

int32_t ScriptedCloud::DeleteDevChannelShare(SkyrelayHandle hCloud, const CloudChannelShareDelete *pstDelete)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Deleting has no result record, so null is passed for it and channelShare() writes none. A
    // missing pstDelete turns into a null text, which is refused there.
    return channelShare(askAccount(s, hCloud), s, "DeleteDevChannelShare",
                        pstDelete != nullptr ? pstDelete->szText : nullptr, 32, nullptr);
}

int32_t ScriptedCloud::DeleteDevChannelShareByDynamic(const char *pszCloudSrvUrl,
                                                      const CloudChannelShareDelete *pstDelete)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return channelShare(accountAt(s, pszCloudSrvUrl, nullptr, nullptr), s, "DeleteDevChannelShareByDynamic",
                        pstDelete != nullptr ? pstDelete->szText : nullptr, 32, nullptr);
}

// ---------------------------------------------------------------- organisations

namespace {

// Caller holds the lock.
CloudOrgRecord *findOrg(CloudScriptAccount &acc, uint32_t udwOrgID)
{
    // The pointer returned leads into the vector, so it holds only until an organisation is added
    // or deleted.
    for (CloudOrgRecord &stOrg : acc.vecOrgs) {
        if (stOrg.udwOrgID == udwOrgID) {
            return &stOrg;
        }
    }
    return nullptr;
}

}  // namespace

int32_t ScriptedCloud::AddOrg(SkyrelayHandle hCloud, uint32_t udwOrgID, const char *pszOrgName, uint32_t *pudwNewOrgID)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    journalCall(s, "AddOrg", text(pszOrgName), udwOrgID);
    // Checked after the call was noted but before an ID is taken, so a refused call does not use
    // one up.
    if (pszOrgName == nullptr || pudwNewOrgID == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    CloudOrgRecord stOrg{};
    // IDs only count upwards, so deleting an organisation does not free its number for the next
    // one. With udwNextOrgID at 5, the first one added gets 5 and the next 6, even if 5 was
    // deleted in between.
    stOrg.udwOrgID = pAcc->udwNextOrgID++;
    stOrg.udwInfo = udwOrgID;  // the organisation it was added under
    copyText(stOrg.szName, sizeof(stOrg.szName), pszOrgName);
    pAcc->vecOrgs.push_back(stOrg);
    *pudwNewOrgID = stOrg.udwOrgID;
    return 1;
}

int32_t ScriptedCloud::ModifyOrg(SkyrelayHandle hCloud, uint32_t udwOrgID, const char *pszOrgName)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    journalCall(s, "ModifyOrg", text(pszOrgName), udwOrgID);
    CloudOrgRecord *pOrg = findOrg(*pAcc, udwOrgID);
    if (pOrg == nullptr || pszOrgName == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    copyText(pOrg->szName, sizeof(pOrg->szName), pszOrgName);
    return 1;
}

int32_t ScriptedCloud::DeleteOrg(SkyrelayHandle hCloud, uint32_t udwOrgID, uint32_t udwDeleteMode)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    CloudScriptAccount *pAcc = requestAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    journalCall(s, "DeleteOrg", std::string(), udwOrgID, udwDeleteMode);
    // Only the organisation with this ID goes. Those added under it, which carry its ID in
    // udwInfo, stay, and the delete mode is noted without changing what is removed.
    for (auto it = pAcc->vecOrgs.begin(); it != pAcc->vecOrgs.end(); ++it) {
        if (it->udwOrgID == udwOrgID) {
            pAcc->vecOrgs.erase(it);
            return 1;
        }
    }
    return fail(pAcc->udwRequestError);
}

SkyrelayListHandle ScriptedCloud::FindOrgList(SkyrelayHandle hCloud)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return openAccountList(s, askAccount(s, hCloud), ListKind::Orgs,
                           [](const CloudScriptAccount &acc, CloudList &list) {
                               for (const CloudOrgRecord &stOrg : acc.vecOrgs) {
                                   CloudOrgRecord stOut = stOrg;
                                   // Filled in the copy only, so the script's own record keeps its
                                   // bytes. A caller that passes the reserved bytes on shows them
                                   // as 0x5A.
                                   std::memset(stOut.abReserved, 0x5A, sizeof(stOut.abReserved));
                                   list.vecRecords.push_back(rawOf(stOut));
                               }
                               return true;
                           });
}

int32_t ScriptedCloud::FindNextOrgInfo(SkyrelayListHandle hList, CloudOrgRecord *pstRecord)
{
    return nextRecord(hList, ListKind::Orgs, pstRecord);
}

int32_t ScriptedCloud::FindCloseOrgList(SkyrelayListHandle hList) { return closeListOf(hList, ListKind::Orgs); }

int32_t ScriptedCloud::AddDevice2Org(SkyrelayHandle hCloud, const void *pBindInfo, uint32_t udwBindParam)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = askAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    if (pBindInfo == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    // Kept as kCloudBindRecordSize raw bytes, which the caller must provide. The binding is only
    // noted; no device or organisation in the script changes.
    journalCall(s, "AddDevice2Org", std::string(static_cast<const char *>(pBindInfo), kCloudBindRecordSize),
                udwBindParam);
    return 1;
}

SkyrelayListHandle ScriptedCloud::FindDevChlList(SkyrelayHandle hCloud, const char *pszDeviceSN)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    journalCall(s, "FindDevChlList", text(pszDeviceSN));
    return openAccountList(s, askAccount(s, hCloud), ListKind::DevChannels,
                           [&](const CloudScriptAccount &acc, CloudList &list) {
                               // The first entry with this serial number is used. One without
                               // channels opens an empty list, whereas an unknown or null serial
                               // number fails.
                               for (const auto &dev : acc.vecDevChannels) {
                                   if (pszDeviceSN != nullptr && dev.first == pszDeviceSN) {
                                       for (const CloudDevChlRecord &stChl : dev.second) {
                                           list.vecRecords.push_back(rawOf(stChl));
                                       }
                                       return true;
                                   }
                               }
                               return false;
                           });
}

int32_t ScriptedCloud::FindNextDevChlInfo(SkyrelayListHandle hList, CloudDevChlRecord *pstRecord)
{
    return nextRecord(hList, ListKind::DevChannels, pstRecord);
}

int32_t ScriptedCloud::FindCloseDevChlList(SkyrelayListHandle hList)
{
    return closeListOf(hList, ListKind::DevChannels);
}

int32_t ScriptedCloud::GetDevPopulation(SkyrelayHandle hCloud, CloudPopulRecord *pstRecord)
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    const CloudScriptAccount *pAcc = askAccount(s, hCloud);
    if (pAcc == nullptr) {
        return 0;
    }
    if (pstRecord == nullptr) {
        return fail(pAcc->udwRequestError);
    }
    // Only the two counts are written; anything else in the caller's record stays as it was.
    pstRecord->udwCount1 = pAcc->audwPopulation[0];
    pstRecord->udwCount2 = pAcc->audwPopulation[1];
    return 1;
}

ScriptedCloud &scriptedCloud()
{
    static ScriptedCloud *s_pCloud = new ScriptedCloud();  // never destroyed: late callers stay safe
    return *s_pCloud;
}

// Starts a fresh cloud from a script, or takes the cloud away when given null. Either way the
// journal, the open connections and the open lists begin empty, and a Connect still held under the
// old script is released.
void SKYRELAY_InstallScriptForTesting(const CloudScript *pScript)
{
    {
        CloudState &s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        // The script is copied, so the test may change or drop its own afterwards without effect
        // here. Freeing the old one is the reason pointers into the script must not outlive the
        // lock.
        s.script.reset(pScript != nullptr ? new CloudScript(*pScript) : nullptr);
        s.journal = CloudJournal();
        s.openConns.clear();
        s.lists.clear();
        // Must change under the lock and before the wake-up below: a held Connect checks it on
        // waking and would go back to sleep if it were unchanged.
        s.udwScriptGeneration++;
        s.bHeldOpen = false;
    }
    // Called after the lock is released, so the woken threads can take it straight away.
    state().heldChanged.notify_all();
    // Comes last, so a new script is ready before the layer is pointed at it. When a script is
    // removed, a call arriving just before this line still gets here, finds no script and fails as
    // unreachable wherever it needs one.
    SKYRELAY_SetService(pScript != nullptr ? &scriptedCloud() : nullptr);
}

void SKYRELAY_OpenHeldConnectsForTesting()
{
    CloudState &s = state();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // Stays set until the next install, so a Connect that comes later in a held mode passes
        // without waiting.
        s.bHeldOpen = true;
    }
    s.heldChanged.notify_all();
}

CloudJournal SKYRELAY_JournalForTesting()
{
    CloudState &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // A copy made under the lock: it does not follow later calls, so a test asks again after each
    // step it wants to check.
    return s.journal;
}

}  // namespace ns_Velkit
