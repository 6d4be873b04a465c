// Discovery and the other exports of the miscellaneous family.
#include <arpa/inet.h>

#include <cstring>

#include "KorvalSDK.h"
#include "base/velkit_func.h"
#include "common/base/common_utils.h"
#include "platform/discovery/kv_discovery.h"
#include "src/api/export_frame.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kDiscoveryMaxSpan = 2048;  // at most 2,049 addresses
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
