// Serial transparent channel exports.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "KorvalSDK.h"
#include "common/bp/mem_management.h"
#include "common/bp/sock_utils.h"
#include "src/api/core/export_frame.h"
#include "src/media/NetTransChanel.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kInBufferNeed = KORVAL_SERIAL_START_INBUF_SIZE;
constexpr uint32_t kAddrTypeIPv4 = 0;
constexpr uint32_t kAddrTypeIPv6 = 1;

// The serial port the caller asks for: the second word of its in-buffer.
uint32_t requestedSerialID(const void *lpInBuffer)
{
    uint32_t audwWords[2] = {};
    memcpy(audwWords, lpInBuffer, sizeof(audwWords));
    return audwWords[1];
}

void copyAddrText(char (&szField)[64], const std::string &strText)
{
    snprintf(szField, sizeof(szField), "%s", strText.c_str());
}

}  // namespace

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_SerialStart(LPVOID lpUserID, LPVOID lpInBuffer, UINT64 udwInBufferSize,
                                                    KORVAL_SERIAL_DATA_CALLBACK cbSerialDataCallBack,
                                                    LPVOID lpUserData)
{
    if (s_pSingleObj == nullptr ||
        !checkArgs(KV_SITE, {KV_ARG(lpUserID), KV_ARG(lpInBuffer),
                             KV_ARG_TEXT(reinterpret_cast<void *>(cbSerialDataCallBack),
                                         "Invalid param, cbSerialDataCallBack : %p")})) {
        return nullptr;
    }
    CVudAdaice *pDevice = lookupDevice(KV_SITE, lpUserID);
    if (pDevice == nullptr) {
        return nullptr;
    }
    CNetTransChanel *pChannel = KV_NEW(CNetTransChanel);
    if (pChannel == nullptr) {
        releaseObject(pDevice);
        storeLastError(KORVAL_E_NO_MEMORY);
        return nullptr;
    }
    pChannel->setUser(lpUserID, cbSerialDataCallBack, lpUserData);
    auto fail = [&](SerialTransInfo *pEntry) -> LPVOID {
        KV_FREE(pEntry);
        s_pSingleObj->releaseRef(pChannel);
        releaseObject(pDevice);
        return nullptr;
    };
    uint32_t udwSize = static_cast<uint32_t>(udwInBufferSize);
    if (udwSize < kInBufferNeed) {
        KLOG_ERR("Invalid param, in buffer size : [ %u ] <  need size [ %d ]", udwSize,
                 static_cast<int>(kInBufferNeed));
        storeLastError(KORVAL_E_INVALID_PARAM);
        return fail(nullptr);
    }
    // The device is told where to send: the receive thread's port must be bound.
    if (CNetTransChanelRevThread::GetInstance() == nullptr) {
        storeLastError(KORVAL_E_INIT_FAILED);
        return fail(nullptr);
    }
    SerialTransInfo *pEntry = static_cast<SerialTransInfo *>(KV_MALLOC(sizeof(SerialTransInfo)));
    if (pEntry == nullptr) {
        storeLastError(KORVAL_E_NO_MEMORY);
        return fail(nullptr);
    }
    memset(pEntry, 0, sizeof(*pEntry));
    SerialTransList stList{1, pEntry};
    uint32_t udwResult = pDevice->getSerialTrans(stList);
    if (udwResult != 0) {
        KLOG_ERR(" getSerialTrans. Fail ");
        storeLastError(udwResult);
        return fail(pEntry);
    }
    // A device reports one channel at most; never look past the entry we own.
    if (stList.udwNum < 1 || pEntry->udwSerialID != requestedSerialID(lpInBuffer)) {
        KLOG_ERR(" KORVAL_SerialStart TransChanel not exist ");
        return fail(pEntry);
    }
    DevLoginInfo stLogin;
    pDevice->getLoginInfo(stLogin);
    pEntry->udwEnabled = 1;
    pEntry->stLocalAddr.udwAddrType = stLogin.isIPv6() ? kAddrTypeIPv6 : kAddrTypeIPv4;
    copyAddrText(pEntry->stLocalAddr.szIPAddr, stLogin.m_strLocalIP);
    pEntry->stLocalAddr.udwPort = getTransChanelPort();
    stList.udwNum = 1;
    udwResult = pDevice->setSerialTrans(stList);
    if (udwResult != 0) {
        KLOG_ERR(" setSerialTrans. Fail ");
        storeLastError(udwResult);
        return fail(pEntry);
    }
    pChannel->setSerialParam(*pEntry);
    // The device's end is on the device's own host, whatever address it
    // names for it.
    pChannel->setDeviceHost(stLogin.m_strDevIP);
    KV_FREE(pEntry);
    s_pSingleObj->addSerialChannel(pChannel);
    releaseObject(pDevice);
    return pChannel;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SerialSend(LPVOID lpSerialHandle, UINT32 udwSendTag, const CHAR *pSendBuf,
                                                 UINT64 udwBufSize)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpSerialHandle), KV_ARG(pSendBuf)})) {
        return FALSE;
    }
    // The reference keeps the channel alive through the send.
    CNetTransChanel *pChannel = lookupSerial(KV_SITE, lpSerialHandle);
    if (pChannel == nullptr) {
        return FALSE;
    }
    sockaddr_in stPeer{};
    if (!pChannel->deviceEnd(stPeer)) {
        KLOG_ERR("Serial channel %p has no IPv4 device end", lpSerialHandle);
        releaseObject(pChannel);
        return FALSE;
    }
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        KLOG_ERR("sock_sendfd fail : %d", sock);
        releaseObject(pChannel);
        return FALSE;
    }
    ssize_t sendNum = sendto(sock, pSendBuf, static_cast<uint32_t>(udwBufSize), 0,
                             reinterpret_cast<sockaddr *>(&stPeer), sizeof(stPeer));
    close(sock);
    if (sendNum < 0) {
        KLOG_ERR("send_num : %d", static_cast<int>(sendNum));
        releaseObject(pChannel);
        return FALSE;
    }
    pChannel->setSendTag(static_cast<int32_t>(udwSendTag));
    releaseObject(pChannel);
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SerialStop(LPVOID lpSerialHandle)
{
    if (s_pSingleObj == nullptr || !checkArgs(KV_SITE, {KV_ARG(lpSerialHandle)})) {
        return FALSE;
    }
    CNetTransChanel *pChannel = s_pSingleObj->takeSerialChannel(lpSerialHandle);
    if (pChannel == nullptr) {
        KLOG_ERR("Not find the Serial handle : %p", lpSerialHandle);
        storeLastError(kErrSerialNotFound);
        return FALSE;
    }
    // The channel is gone from the registry whatever the device says, and
    // its callback is not called again: one running on another thread is
    // waited for (a callback stopping its own channel is not).
    pChannel->close();
    CVudAdaice *pDevice = lookupDevice(KV_SITE, pChannel->getUserID());
    if (pDevice == nullptr) {
        s_pSingleObj->releaseRef(pChannel);
        return FALSE;
    }
    SerialTransInfo stInfo = pChannel->getSerialInfo();
    stInfo.udwEnabled = 0;
    SerialTransList stList{1, &stInfo};
    uint32_t udwResult = pDevice->setSerialTrans(stList);
    releaseObject(pDevice);
    s_pSingleObj->releaseRef(pChannel);
    if (udwResult != 0) {
        KLOG_ERR(" setSerialTrans. Fail ");
        storeLastError(udwResult);
        return FALSE;
    }
    return TRUE;
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSerialDataTrans(LPVOID lpUserID, SerialDataTransInfo *pstSerialDataTransInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSerialDataTransInfo)},
                      [&](CVudAdaice &dev) { return dev.setSerialDataTrans(*pstSerialDataTransInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetSerialTrans(LPVOID lpUserID, SerialTransList *pstDeviceSerialTransInfo)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstDeviceSerialTransInfo)},
                      [&](CVudAdaice &dev) { return dev.getSerialTrans(*pstDeviceSerialTransInfo); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSerialTrans(LPVOID lpUserID, SerialTransList *pstSerialTrans)
{
    return deviceCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstSerialTrans)},
                      [&](CVudAdaice &dev) { return dev.setSerialTrans(*pstSerialTrans); });
}
