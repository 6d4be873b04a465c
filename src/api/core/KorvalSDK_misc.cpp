// Discovery and the other exports of the miscellaneous family.
#include <arpa/inet.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "common/bp/mem_management.h"
#include "common/base/common_utils.h"
#include "platform/discovery/kv_discovery.h"
#include "src/api/core/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kDiscoveryMaxSpan = kDiscoveryMaxAddresses - 1;
constexpr const char *kAnyAddress = "0.0.0.0";

uint32_t hostOrder(const char *pszIP)
{
    in_addr stAddr{};
    inet_pton(AF_INET, pszIP, &stAddr);
    return ntohl(stAddr.s_addr);
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetDiscoveryCallBack(KORVAL_DISCOVERY_CALLBACK cbDiscovery, LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr) {
        return FALSE;
    }
    uint32_t udwResult = DiscoverySetResultCallBack(cbDiscovery, lpUserData);
    if (udwResult != 0) {
        KLOG_ERR("Fail, retcode : %d", static_cast<int>(udwResult));
        storeLastError(udwResult);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_Discovery(const CHAR *pszBeginIP, const CHAR *pszEndIP)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pszBeginIP), KV_ARG(pszEndIP)})) {
        return FALSE;
    }
    bool bAny = strcmp(pszBeginIP, kAnyAddress) == 0 && strcmp(pszEndIP, kAnyAddress) == 0;
    bool bValid = bAny || (CCommonFunc::isIPv4Addr(pszBeginIP) != 0 && CCommonFunc::isIPv4Addr(pszEndIP) != 0);
    uint32_t udwBegin = bValid ? hostOrder(pszBeginIP) : 0;
    uint32_t udwEnd = bValid ? hostOrder(pszEndIP) : 0;
    bValid = bValid && udwEnd >= udwBegin && udwEnd - udwBegin <= kDiscoveryMaxSpan;
    if (!checkArgs(KV_SITE, {KV_ARG_IF(bValid, "Invalid param, Begin IP : %s, End IP : %s", pszBeginIP, pszEndIP)})) {
        return FALSE;
    }
    uint32_t udwResult = DiscoverySearch(udwBegin, udwEnd);
    if (udwResult != 0) {
        KLOG_ERR("Discovery fail, retcode : %d, Begin IP : %s, End IP : %s", static_cast<int>(udwResult), pszBeginIP,
                 pszEndIP);
        storeLastError(udwResult);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyDeviceAddr(const DeviceAddrModifyInfo *pstModifyInfo)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(pstModifyInfo)})) {
        return FALSE;
    }
    // The layer's record: fifteen 64-byte slots, the caller's seven texts in
    // the first seven, copied as strncpy does.
    char szRecord[kDiscoveryModifyRecordSize] = {};
    const char *apszTexts[] = {pstModifyInfo->szDevEndpoint, pstModifyInfo->szDevIP,    pstModifyInfo->szNewIP,
                               pstModifyInfo->szNetmask,     pstModifyInfo->szGateway,  pstModifyInfo->szUserName,
                               pstModifyInfo->szPassword};
    const size_t audwSizes[] = {sizeof(pstModifyInfo->szDevEndpoint), sizeof(pstModifyInfo->szDevIP),
                                sizeof(pstModifyInfo->szNewIP),       sizeof(pstModifyInfo->szNetmask),
                                sizeof(pstModifyInfo->szGateway),     sizeof(pstModifyInfo->szUserName),
                                sizeof(pstModifyInfo->szPassword)};
    for (size_t i = 0; i < sizeof(apszTexts) / sizeof(apszTexts[0]); ++i) {
        // A caller field may lack its terminator: never read past it.
        memcpy(szRecord + i * kDiscoverySlotSize, apszTexts[i], strnlen(apszTexts[i], audwSizes[i]));
    }
    uint32_t udwResult = DiscoveryModifyDevAddr(szRecord);
    explicit_bzero(szRecord, sizeof(szRecord));  // the password does not linger on the stack
    if (udwResult != 0) {
        KLOG_ERR("Discovery fail, retcode : %d", static_cast<int>(udwResult));
        uint32_t udwCode = static_cast<uint32_t>(-1);
        tableFirstOf(DiscoveryErrorMap, udwResult, udwCode);
        storeLastError(udwCode);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- integration kits

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindSDKInfoList(LPVOID lpUserID)
{
    FindTexts texts;
    texts.pszNullList = "pSDKInfoList null point, userID : %p";
    texts.pszSucceed = "success, find handle : %p";
    return findList<CSDKInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [](CVudAdaice &dev, CSDKInfoList &list) { return dev.getSDKInfoList(list); },
        texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextSDKInfo(LPVOID lpFindHandle, SDKInfo *pstSDKInfo)
{
    return findNext<CSDKInfoList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG_SILENT(pstSDKInfo)},
                                  pstSDKInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindCloseSDKInfo(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)});
}

// ---------------------------------------------------------------- HTTP pass-through

namespace {

// The reply blocks handed to the application and not yet given back: a
// pointer that is not one of them (or is given back twice) is refused
// instead of freed.
std::mutex s_lockReplyBlocks;
std::set<void *> s_setReplyBlocks;

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_HttpSendWithWait(LPVOID lpUserID, const CHAR *pszUri, UINT32 udwMethod,
                                                       const CHAR *pszInputData, CHAR **ppszReturnData,
                                                       INT32 *iLength)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG_TEXT(lpUserID, "Invalid Param, lpUserID : %p"),
                             KV_ARG_TEXT(pszUri, "Invalid Param, pszUri : %p"),
                             KV_ARG_TEXT(pszInputData, "Invalid Param, pszInputData : %p"),
                             KV_ARG_TEXT(ppszReturnData, "Invalid Param, pszReturnData : %p"),
                             KV_ARG_TEXT(iLength, "Invalid Param, iLength : %p")})) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    std::string strReply;
    uint32_t udwResult = pDevice->sendWithWait(pszUri, udwMethod, pszInputData, strReply);
    releaseObject(pDevice);
    if (udwResult == 0 && strReply.size() >= static_cast<size_t>(INT32_MAX)) {
        udwResult = 105;  // its length would not fit the caller's word
    }
    if (udwResult != 0) {
        storeLastError(udwResult);
        KLOG_ERR("Failed, retcode:%d", static_cast<int>(udwResult));
        return FALSE;
    }
    size_t udwSize = strReply.size() + 1;
    char *pszBlock = static_cast<char *>(KV_MALLOC(udwSize));
    if (pszBlock == nullptr) {
        KLOG_ERR("no memory");
        storeLastError(KORVAL_E_NO_MEMORY);
        return FALSE;
    }
    memcpy(pszBlock, strReply.c_str(), udwSize);
    {
        std::lock_guard<std::mutex> guard(s_lockReplyBlocks);
        s_setReplyBlocks.insert(pszBlock);
    }
    *ppszReturnData = pszBlock;
    *iLength = static_cast<INT32>(udwSize);
    KLOG_INF("Succeed. *ppszReturnData: %p", static_cast<void *>(pszBlock));
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_HttpSendDataFree(CHAR *pszReturnData)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG_TEXT(pszReturnData, "Invalid Param, pszReturnData : %p")})) {
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(s_lockReplyBlocks);
        if (s_setReplyBlocks.erase(pszReturnData) == 0) {
            KLOG_ERR("Invalid Param, pszReturnData : %p is no reply block", static_cast<void *>(pszReturnData));
            storeLastError(KORVAL_E_INVALID_PARAM);
            return FALSE;
        }
    }
    KLOG_INF("ppszReturnData: %p", static_cast<void *>(pszReturnData));
    KV_FREE(pszReturnData);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetClientNatMode(LPVOID lpUserID, UINT32 *pdwNetMode)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pdwNetMode)},
                      [&](CVudAdaice &dev) { return dev.getClientNatMode(*pdwNetMode); });
}
