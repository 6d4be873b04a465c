#include "src/ovra/request/ovra_manager.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/velkit_func.h"
#include "common/bp/http.h"
#include "common/bp/mem_management.h"

namespace ns_Velkit {

std::atomic<uint32_t> COvraManager::s_udwPicMemPreSet{3};

COvraManager::COvraManager()
{
#define KV_OVRA_GIVE_CANCEL(area, cls, member) member.setFileTransfers(&m_oFileTransfers);
    KV_OVRA_AREAS(KV_OVRA_GIVE_CANCEL)
#undef KV_OVRA_GIVE_CANCEL
}

COvraManager::~COvraManager() = default;

void COvraManager::setLoginInfo(const DevLoginInfo &stInfo)
{
    {
        RWLockWriteGuard guard(m_oLoginLock);
        m_stLoginInfo = stInfo;
        m_udwDevType.store(stInfo.m_udwDevType, std::memory_order_relaxed);
    }
    // Each area copies the record under its own lock; the hub's lock is not
    // held meanwhile. The long connection's own setLoginInfo also points the
    // connection at the device.
#define KV_OVRA_GIVE_LOGIN(area, cls, member) member.setLoginInfo(stInfo);
    KV_OVRA_AREAS(KV_OVRA_GIVE_LOGIN)
#undef KV_OVRA_GIVE_LOGIN
}

DevLoginInfo &COvraManager::getLoginInfo(DevLoginInfo &stOut)
{
    RWLockReadGuard guard(m_oLoginLock);
    stOut = m_stLoginInfo;
    return stOut;
}

void COvraManager::setDigestCache(OvraDigestCache *pCache)
{
#define KV_OVRA_GIVE_CACHE(area, cls, member) member.setDigestCache(pCache);
    KV_OVRA_AREAS(KV_OVRA_GIVE_CACHE)
#undef KV_OVRA_GIVE_CACHE
}

void COvraManager::setVideoChnNum(uint32_t udwCount)
{
    RWLockWriteGuard guard(m_oChnNumLock);
    m_udwVideoChnNum = udwCount;
}

uint32_t COvraManager::convertChannelID(uint32_t udwChn)
{
    // Only the camera types number their single channel 0.
    uint32_t udwDevType = m_udwDevType.load(std::memory_order_relaxed);
    if (udwDevType < 1 || udwDevType > 4) {
        return udwChn;
    }
    RWLockReadGuard guard(m_oChnNumLock);
    if (static_cast<int32_t>(m_udwVideoChnNum) <= 1) {
        return static_cast<int32_t>(udwChn) >= 1 ? udwChn - 1 : 0;
    }
    return udwChn;
}

uint32_t COvraManager::getPicMemSize()
{
    // A setting of 4,096 MiB or more would wrap; the limit saturates instead.
    uint64_t ddwBytes = static_cast<uint64_t>(s_udwPicMemPreSet.load(std::memory_order_relaxed)) * 1048576u;
    return ddwBytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ddwBytes);
}

void COvraManager::setPicMemPreSet(uint32_t udwMegabytes)
{
    s_udwPicMemPreSet.store(udwMegabytes, std::memory_order_relaxed);
    // A reply must hold one picture of that size as Base64 text, and the
    // rest of its JSON beside it.
    const uint64_t ddwPicture = static_cast<uint64_t>(udwMegabytes) << 20;
    CHttp::setReplyLimit(static_cast<size_t>(ddwPicture / 3 * 4 + (1u << 20)));
}

std::string COvraManager::pictureUrl(const std::string &strAddr, uint32_t udwPort, const char *pszURL)
{
    char szUrl[1024] = {};
    snprintf(szUrl, sizeof(szUrl), "HTTP://%s:%hu%s", strAddr.c_str(), static_cast<unsigned short>(udwPort),
             pszURL != nullptr ? pszURL : "");
    return szUrl;
}

std::string COvraManager::ownPictureUrl(const char *pszURL)
{
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    return pictureUrl(stInfo.m_strDevIP, stInfo.m_udwPort, pszURL);
}

uint32_t COvraManager::downloadOwnFile(DiagnosisFileInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstDiagnosisFileInfo : %p", static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath(pstInfo->szFilePath, strnlen(pstInfo->szFilePath, sizeof(pstInfo->szFilePath)));
    if (!isDevicePath(strPath.c_str())) {
        return KORVAL_E_INVALID_PARAM;
    }
    DevLoginInfo stInfo;
    getLoginInfo(stInfo);
    return m_oSystemOVRA.downloadFileStream(COvraBase::buildUrl(stInfo, strPath).c_str(), pstInfo);
}

uint32_t COvraManager::uploadCustomRecord(const UploadFileInfo &stInfo)
{
    const std::string strPath(stInfo.szFilePath, strnlen(stInfo.szFilePath, sizeof(stInfo.szFilePath)));
    const std::string strMd5(stInfo.szMd5, strnlen(stInfo.szMd5, sizeof(stInfo.szMd5)));
    return m_oSystemOVRA.uploadCustomFile(strPath.c_str(), strMd5.c_str());
}

bool COvraManager::devChnListPath(int32_t dwDevID, uint32_t udwChnType, char (&szPath)[1024])
{
    struct PathRow {
        uint32_t udwType;
        const char *pszOwn;
        const char *pszManaged;  // "DevID=%d" first
        bool bPaged;             // takes the page limit; the area appends each offset
    };
    static const PathRow kPaths[] = {
        {0, "/OVRA/V1.0/Channels/System/VideoDetailInfos?Limit=%d&Offset=",
         "/OVRA/V1.0/Channels/System/VideoDetailInfos?DevID=%d&Limit=%d&Offset=", true},
        {1, "/OVRA/V1.0/IO/InputSwitches/BasicInfos", "/OVRA/V1.0/IO/InputSwitches/BasicInfos?DevID=%d", false},
        {2, "/OVRA/V1.0/IO/OutputSwitches/BasicInfos", "/OVRA/V1.0/IO/OutputSwitches/BasicInfos?DevID=%d", false},
        {3, "/OVRA/V1.0/Channels/System/DecodeDetailInfos", "/OVRA/V1.0/Channels/System/DecodeDetailInfos?DevID=%d",
         false},
        {4, "/OVRA/V1.0/Channels/System/AudioDetailInfos?Limit=%d&Offset=",
         "/OVRA/V1.0/Channels/System/AudioDetailInfos?DevID=%d&Limit=%d&Offset=", true},
        {6, "/OVRA/V1.0/PACS/AlarmPoint/DetailInfos", "/OVRA/V1.0/PACS/AlarmPoint/DetailInfos?DevID=%d", false},
        {7, "/OVRA/V1.0/PACS/Door/DetailInfos", "/OVRA/V1.0/PACS/Door/DetailInfos?DevID=%d", false},
        {8, "/OVRA/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos",
         "/OVRA/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos?DevID=%d", false},
    };
    for (const PathRow &row : kPaths) {
        if (row.udwType != udwChnType) {
            continue;
        }
        const int dwLimit = static_cast<int>(kOvraChnPageLimit);
        if (dwDevID == 0) {
            snprintf(szPath, sizeof(szPath), row.pszOwn, dwLimit);
        } else if (row.bPaged) {
            snprintf(szPath, sizeof(szPath), row.pszManaged, dwDevID, dwLimit);
        } else {
            snprintf(szPath, sizeof(szPath), row.pszManaged, dwDevID);
        }
        return true;
    }
    return false;
}

uint32_t COvraManager::managedDevicePicture(DevLoginInfo &stInfo, const char *pszURL, int32_t dwSize,
                                            uint8_t *pszData)
{
    const char *pszAddr = stInfo.m_strDevIP.c_str();
    if (CCommonFunc::isIPv4Addr(pszAddr) == 0 && CCommonFunc::isIPv6Addr(pszAddr) == 0) {
        uint32_t udwPort = stInfo.m_udwPort;
        std::string strResolved;
        if (getHostByDomain(pszAddr, stInfo.m_strPassword.c_str(), udwPort, strResolved) != 1) {
            KLOG_ERR("getHostByDomain fail,ip : %s, port:%d", pszAddr, stInfo.m_udwPort);
            return KORVAL_E_TIMEOUT;
        }
        stInfo.m_strDevIP = strResolved;
        stInfo.m_udwPort = udwPort;
    }
    std::string strUrl = pictureUrl(stInfo.m_strDevIP, stInfo.m_udwPort, pszURL);

    // A request context of its own: the managed device's credentials and a
    // digest cache that the session's never sees.
    struct PrivateContext {
        CSystemOVRA oSystem;
        OvraDigestCache oCache;
    };
    PrivateContext *pCtx = KV_NEW(PrivateContext);
    if (pCtx == nullptr) {
        KLOG_ERR("memory new failed");
        return KORVAL_E_NO_MEMORY;
    }
    pCtx->oSystem.setLoginInfo(stInfo);
    pCtx->oSystem.setDigestCache(&pCtx->oCache);
    pCtx->oSystem.setFileTransfers(&m_oFileTransfers);
    uint32_t udwRet = pCtx->oSystem.getSystemPicture_V30(strUrl.c_str(), dwSize, pszData);
    KV_DELETE(pCtx);
    return udwRet;
}

}  // namespace ns_Velkit
