// The frame of every exported function, written once:
//   context present -> argument checks in parameter order (102) -> handle
//   lookup with a reference (101200 / 2003 / 1001) -> one operation ->
//   release -> log and store a non-zero result.
// An export names its parameters, its messages and its one operation:
//
//   return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstInfo)},
//                     [&](CVudAdaice &dev) { return dev.getSomething(*pstInfo); });
//
// The query-list walk (Find / FindNext / FindClose) has its own three frames
// below; FindNext takes the family's codes and texts from a FindFamily.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <mutex>

#include "KorvalSDK.h"
#include "common/bp/log_writer.h"
#include "src/core/BaseQuery.h"
#include "src/core/QueryLists.h"
#include "src/core/VudAdaice.h"
#include "common/base/korval_errors.h"
#include "src/core/sigleObject.h"

namespace ns_Velkit {

class CNetMedia;
class CNetTransChanel;

// Where an export is: its log records and tracked allocations name it.
struct ExportSite {
    const char *file;
    int32_t line;
    const char *function;
};
#define KV_SITE (::ns_Velkit::ExportSite{KORVAL_FILE, __LINE__, __func__})

// One argument check. A pointer check logs its own text with the value
// (for instance "Invalid param, pstInfo : %p"); a range check carries its
// message already formatted.
class ArgCheck {
public:
    ArgCheck(const void *pValue, const char *pszFormat) : m_bOk(pValue != nullptr), m_pszFormat(pszFormat) {}
    static ArgCheck when(bool bOk, const char *pszFormat, ...) __attribute__((format(printf, 2, 3)));

    bool ok() const { return m_bOk; }
    void log(const ExportSite &site) const;

private:
    ArgCheck() = default;
    bool m_bOk = true;
    const char *m_pszFormat = nullptr;  // pointer checks: logs "(null)" as %p
    char m_szText[256] = {};            // range checks: the formatted message
};

// A required pointer argument, reported under its own name.
#define KV_ARG(p) (::ns_Velkit::ArgCheck(static_cast<const void *>(p), "Invalid param, " #p " : %p"))
// A required pointer argument with a message of the export's own.
#define KV_ARG_TEXT(p, text) (::ns_Velkit::ArgCheck(static_cast<const void *>(p), text))
// A required pointer argument refused without a message.
#define KV_ARG_SILENT(p) (::ns_Velkit::ArgCheck::when((p) != nullptr, "%s", ""))
// A numeric argument with a range: KV_ARG_IF(cond, "Invalid param, dwX : %d", dwX).
#define KV_ARG_IF(cond, ...) (::ns_Velkit::ArgCheck::when((cond), __VA_ARGS__))

// The device user name of a login, read inside its field of udwField bytes
// (SIZE_MAX for a text without one): refused when it holds a control
// character (0x00 to 0x1F, 0x7F), which no request to the device carries as
// given, logged under its parameter's name without the name itself. A null
// name passes: KV_ARG checks that.
ArgCheck loginUserArg(const char *pszUserName, size_t udwField, const char *pszName);

// The texts most exports use.
constexpr const char *kFailUserFmt = "Fail, retcode : %d, userID : %p";
constexpr const char *kFailPlayFmt = "Fail, retcode : %d, play handle : %p";

// Step 2: the first failing check is logged at level 1 and stores 102.
bool checkArgs(const ExportSite &site, std::initializer_list<ArgCheck> args);
// Stores a code as the last error (nothing without a context).
void storeLastError(uint32_t udwCode);
// Logs at level 1 with the export's site.
void logAt(const ExportSite &site, int32_t level, const char *pszFormat, ...) __attribute__((format(printf, 3, 4)));

// A caller's UTF-8 path in the local multibyte encoding, inside the 256-byte
// buffer the device's file operations take. A path that cannot be converted
// or would be cut (a cut path names another file) is refused: 102, logged
// under the parameter's name.
constexpr size_t kLocalPathSize = 256;
uint32_t localPathArg(const ExportSite &site, const char *pszUtf8, const char *pszName,
                      char (&szLocal)[kLocalPathSize]);

// Step 3: the lookups, each logging and storing its own code on failure.
CVudAdaice *lookupDevice(const ExportSite &site, void *lpUserID);
// The same with an export's own text for an unknown handle.
CVudAdaice *lookupDeviceAs(const ExportSite &site, void *lpUserID, const char *pszNotFound);
// The device and channel a live view shows, read from the session, which is
// released again before the device is looked up.
bool lookupViewTarget(const ExportSite &site, void *lpPlayHandle, const char *pszNotFound, void *&lpUserID,
                      uint32_t &udwChannel);
CVudAdaice *lookupFindOwner(const ExportSite &site, void *lpFindHandle,
                            const char *pszNotFound = "Invalid FindHandle : %p");
CNetMedia *lookupMedia(const ExportSite &site, void *lpPlayHandle);
// The same with an export's own text for an unknown handle.
CNetMedia *lookupMediaAs(const ExportSite &site, void *lpPlayHandle, const char *pszNotFound);
CNetTransChanel *lookupSerial(const ExportSite &site, void *lpSerialHandle);
void releaseObject(CRefObject *pObject);
void releaseObject(CNetMedia *pMedia);
void releaseObject(CNetTransChanel *pChannel);

// Steps 6 and 7: a non-zero result is logged with (code, handle) and stored.
BOOL finishCall(const ExportSite &site, uint32_t udwResult, const char *pszFailFormat, const void *pHandle);

template <typename Object, typename Lookup, typename Op>
BOOL handleCall(const ExportSite &site, Lookup lookup, void *pHandle, std::initializer_list<ArgCheck> args, Op &&op,
                const char *pszFailFormat)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    Object *pObject = lookup(site, pHandle);
    if (pObject == nullptr) {
        return FALSE;
    }
    uint32_t udwResult = op(*pObject);
    releaseObject(pObject);
    return finishCall(site, udwResult, pszFailFormat, pHandle);
}

// An export on a user handle: op(CVudAdaice &) answers 0 or the code.
template <typename Op>
BOOL deviceCall(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                const char *pszFailFormat = kFailUserFmt)
{
    return handleCall<CVudAdaice>(site, lookupDevice, lpUserID, args, op, pszFailFormat);
}

// Exports that are one device operation over the user handle, written as
// rows: the export, the pointer it checks and hands on (its type and name as
// the public header declares them) and the operation, then the failure text
// ("%d" the code, "%p" the handle):
//
//   KV_RECORD_EXPORT(KORVAL_ZR_SetSeamCal, ZRSeamInfoList *, pstSeamInfoList, setZRSeamCal, kFailUserFmt)
//   KV_PLAIN_EXPORT(KORVAL_ZR_ResetSeamCal, resetSeamCal, kFailUserFmt)
#define KV_RECORD_EXPORT(Export, Type, p, op, failFormat)                                                              \
    KORVAL_API BOOL KORVAL_STDCALL Export(LPVOID lpUserID, Type p)                                                     \
    {                                                                                                                  \
        return ::ns_Velkit::deviceCall(                                                                                \
            KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(p)}, [&](CVudAdaice &dev) { return dev.op(p); }, failFormat); \
    }
#define KV_PLAIN_EXPORT(Export, op, failFormat)                                                            \
    KORVAL_API BOOL KORVAL_STDCALL Export(LPVOID lpUserID)                                                 \
    {                                                                                                      \
        return ::ns_Velkit::deviceCall(                                                                    \
            KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.op(); }, failFormat); \
    }

// An export on a user handle whose failure message names more than the code
// and the handle: logFail(code) writes it.
template <typename Op, typename LogFail>
BOOL deviceCallLogged(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                      LogFail &&logFail)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    uint32_t udwResult = op(*pDevice);
    releaseObject(pDevice);
    if (udwResult == 0) {
        return TRUE;
    }
    logFail(udwResult);
    storeLastError(udwResult);
    return FALSE;
}

// An export on a play handle: op(CNetMedia &).
template <typename Op>
BOOL mediaCall(const ExportSite &site, void *lpPlayHandle, std::initializer_list<ArgCheck> args, Op &&op,
               const char *pszFailFormat = kFailPlayFmt)
{
    return handleCall<CNetMedia>(site, lookupMedia, lpPlayHandle, args, op, pszFailFormat);
}

// An export on a play handle with its own text for an unknown handle.
template <typename Op>
BOOL mediaCallAs(const ExportSite &site, void *lpPlayHandle, std::initializer_list<ArgCheck> args, Op &&op,
                 const char *pszFailFormat, const char *pszNotFound)
{
    auto lookup = [pszNotFound](const ExportSite &where, void *pHandle) {
        return lookupMediaAs(where, pHandle, pszNotFound);
    };
    return handleCall<CNetMedia>(site, lookup, lpPlayHandle, args, op, pszFailFormat);
}

// An export on a serial handle: op(CNetTransChanel &).
template <typename Op>
BOOL serialCall(const ExportSite &site, void *lpSerialHandle, std::initializer_list<ArgCheck> args, Op &&op,
                const char *pszFailFormat = kFailUserFmt)
{
    return handleCall<CNetTransChanel>(site, lookupSerial, lpSerialHandle, args, op, pszFailFormat);
}

constexpr const char *kNoDeviceFmt = "Not find the device userID : %p";
constexpr const char *kNoViewFmt = "Not find the play handle : %p";

// An export whose failure text carries more than (code, handle):
// fail(code) logs it, the frame stores it.
template <typename Op, typename Fail>
BOOL deviceCallAs(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                  Fail &&fail, const char *pszNotFound = kNoDeviceFmt)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDeviceAs(site, lpUserID, pszNotFound);
    if (pDevice == nullptr) {
        return FALSE;
    }
    uint32_t udwResult = op(*pDevice);
    releaseObject(pDevice);
    if (udwResult == 0) {
        return TRUE;
    }
    fail(udwResult);
    storeLastError(udwResult);
    return FALSE;
}

// An export on a live view that acts on the device and channel the view
// shows: op(CVudAdaice &, channel), fail(code, user handle).
struct ViewTexts {
    const char *pszNoView = kNoViewFmt;
    const char *pszNoDevice = kNoDeviceFmt;
};

template <typename Op, typename Fail>
BOOL viewDeviceCall(const ExportSite &site, void *lpPlayHandle, std::initializer_list<ArgCheck> args, Op &&op,
                    Fail &&fail, const ViewTexts &texts = ViewTexts())
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    void *lpUserID = nullptr;
    uint32_t udwChannel = 0;
    if (!lookupViewTarget(site, lpPlayHandle, texts.pszNoView, lpUserID, udwChannel)) {
        return FALSE;
    }
    return deviceCallAs(
        site, lpUserID, {}, [&](CVudAdaice &dev) { return op(dev, udwChannel); },
        [&](uint32_t udwResult) { fail(udwResult, lpUserID); }, texts.pszNoDevice);
}

// ---------------------------------------------------------------- query lists

// Find: creates the family's list, lets op(dev, list) fill it in one
// exchange, registers it with the device and in the context and answers its
// address as the find handle.
struct FindTexts {
    const char *pszNullList = "pQryList null point, userID : %p";
    const char *pszFail = kFailUserFmt;  // (code, userID)
    const char *pszSucceed = "Succeed, find handle : %p";  // null: no success record
    const char *pszNotFound = nullptr;  // (userID); null: the frame's own text
    uint32_t udwNoDeviceCode = KORVAL_E_DEVICE_NOT_FOUND;  // stored for an unknown user handle
    uint32_t udwNullListCode = KORVAL_E_NULL_OBJECT;  // stored when the list cannot be made
};

// What a Find answers once its device operation has filled the list: the
// operation's code, or kErrBadReply when the list refused records, or
// blocks its records were to own, because the device sent more than one
// call holds (src/core/BaseQuery.h); a reader that found no room for a
// block may have answered that it had no memory. A request that hands the
// caller counts of its own cuts its page instead.
inline uint32_t queryFillResult(const ExportSite &site, const CBaseQuery &list, uint32_t udwResult)
{
    if ((udwResult == 0 || udwResult == KORVAL_E_NO_MEMORY) && list.overflowed()) {
        logAt(site, LOG_LEVEL_ERR, "the device sent more than one list holds, find handle not made");
        return kErrBadReply;
    }
    return udwResult;
}

// A Find whose failure message names more than the code and the handle:
// logFail(code) writes it in place of texts.pszFail.
template <typename List, typename Op, typename LogFail>
LPVOID findListLogged(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                      const FindTexts &texts, LogFail &&logFail);

template <typename List, typename Op>
LPVOID findList(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                const FindTexts &texts = FindTexts())
{
    return findListLogged<List>(site, lpUserID, args, op, texts, [&](uint32_t udwResult) {
        logAt(site, LOG_LEVEL_ERR, texts.pszFail, static_cast<int>(udwResult), lpUserID);
    });
}

template <typename List, typename Op, typename LogFail>
LPVOID findListLogged(const ExportSite &site, void *lpUserID, std::initializer_list<ArgCheck> args, Op &&op,
                      const FindTexts &texts, LogFail &&logFail)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return nullptr;
    }
    CVudAdaice *pDevice = texts.pszNotFound == nullptr ? lookupDevice(site, lpUserID)
                                                       : s_pSingleObj->getDeviceByUserID(lpUserID);
    if (pDevice == nullptr) {
        if (texts.pszNotFound != nullptr) {
            logAt(site, LOG_LEVEL_ERR, texts.pszNotFound, lpUserID);
            storeLastError(texts.udwNoDeviceCode);
        } else if (texts.udwNoDeviceCode != KORVAL_E_DEVICE_NOT_FOUND) {
            storeLastError(texts.udwNoDeviceCode);
        }
        return nullptr;
    }
    List *pList = MEM_New<List>(site.file, site.line, site.function);
    if (pList == nullptr) {
        releaseObject(pDevice);
        logAt(site, LOG_LEVEL_ERR, texts.pszNullList, lpUserID);
        storeLastError(texts.udwNullListCode);
        return nullptr;
    }
    uint32_t udwResult = 0;
    {
        CQueryFill fill(*pList);
        udwResult = op(*pDevice, *pList);
    }
    udwResult = queryFillResult(site, *pList, udwResult);
    if (udwResult != 0) {
        logFail(udwResult);
        deleteTrackedQuery(pList);
        releaseObject(pDevice);
        storeLastError(udwResult);
        return nullptr;
    }
    pDevice->addFindHandle(pList, pList);
    s_pSingleObj->addFindHandle(pList, pDevice);
    releaseObject(pDevice);
    if (texts.pszSucceed != nullptr) {
        logAt(site, LOG_LEVEL_INF, texts.pszSucceed, static_cast<void *>(pList));
    }
    return pList;
}

// Takes the front record of a list into the caller's record. Records that
// own arrays go through the capacity check: too small a capacity writes
// the needed counts back and answers 130, a capacity without a buffer
// answers 101; in both cases the record stays.
uint32_t takeFrontWithArrays(const ExportSite &site, void *pStored, void *pCaller, size_t udwRecordSize,
                             const QueryArrayField *pFields, size_t udwFieldNum);

template <typename Rec>
uint32_t takeFront(const ExportSite &site, CQueryList<Rec> &list, Rec &caller)
{
    if constexpr (QueryRecordArrays<Rec>::kOwnsArrays) {
        const auto &fields = QueryRecordArrays<Rec>::fields();
        uint32_t udwResult =
            takeFrontWithArrays(site, &list.front(), &caller, sizeof(Rec), fields.data(), fields.size());
        if (udwResult == 0) {
            list.popFront();
        }
        return udwResult;
    } else {
        (void)site;
        caller = list.front();
        list.popFront();
        return 0;
    }
}

// Whether a list has nothing left to hand out; a list class of several
// record lists gives an overload of its own.
template <typename List>
bool queryListEmpty(const List &list)
{
    return list.empty();
}

// FindNext. The caller's record is left untouched by every failure but 130.
// copy(list, caller) may replace the whole-record copy (it answers 0 when
// it took the front record, else the code).
template <typename List, typename CallerRec, typename Copy>
BOOL findNextWith(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
                  const FindFamily &family, CallerRec *pRecord, Copy &&copy)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupFindOwner(site, lpFindHandle, family.pszNoHandleText);
    if (pDevice == nullptr) {
        return FALSE;
    }
    // The hold keeps the list while this call reads it, even when another
    // thread closes the handle or logs the device out meanwhile.
    QueryHold pHeld = pDevice->getFindHandle(lpFindHandle);
    releaseObject(pDevice);
    // A handle of another family is a list this family does not know.
    List *pList = dynamic_cast<List *>(pHeld.get());
    uint32_t udwResult = 0;
    if (pList == nullptr) {
        logAt(site, LOG_LEVEL_ERR, family.pszNotFoundText, lpFindHandle);
        udwResult = family.udwNotFoundCode;
    } else {
        // Looking at the front record and taking it is one step.
        std::lock_guard<std::mutex> walk(pList->walkLock());
        if (queryListEmpty(*pList)) {
            logAt(site, LOG_LEVEL_ERR, family.pszEndText, 0);
            udwResult = family.udwEndCode;
        } else {
            udwResult = copy(*pList, *pRecord);
        }
    }
    if (udwResult != 0) {
        storeLastError(udwResult);
        return FALSE;
    }
    return TRUE;
}

template <typename List>
BOOL findNext(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
              const FindFamily &family, typename List::Record *pRecord)
{
    return findNextWith<List>(site, lpFindHandle, args, family, pRecord,
                              [&site](List &list, typename List::Record &caller) {
                                  return takeFront(site, list, caller);
                              });
}

// FindNext with the answers of the family's list class.
template <typename List>
BOOL findNext(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
              typename List::Record *pRecord)
{
    return findNext<List>(site, lpFindHandle, args, QueryFamilyOf<List>::kFamily, pRecord);
}

// FindClose: the device deletes the list, the context forgets the handle.
BOOL findClose(const ExportSite &site, void *lpFindHandle, std::initializer_list<ArgCheck> args,
               const char *pszSucceed = "Succeed, find handle : %p",
               const char *pszNotFound = "Invalid FindHandle : %p");

}  // namespace ns_Velkit
