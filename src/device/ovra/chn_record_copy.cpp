#include "src/device/ovra/chn_record_copy.h"

#include <cstdio>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/base/korval_errors.h"

namespace ns_Velkit {

namespace {
template <size_t N, size_t M>
void copyText(char (&szDst)[N], const char (&szSrc)[M])
{
    std::snprintf(szDst, N, "%.*s", static_cast<int>((N < M ? N : M) - 1), szSrc);
}
}  // namespace

void copyChlDetailTail(const OvraChlDetailRecord &stRec, OvraVideoChlInfoEx &stOut)
{
    stOut.udwStatus = stRec.udwStatus;
    stOut.udwChannelType = stRec.udwChannelType;
    stOut.udwVideoFormat = stRec.udwVideoFormat;
    stOut.udwAddressType = stRec.udwAddressType;
    copyText(stOut.szAddress, stRec.szAddress);
    stOut.udwPort = stRec.udwPort;
    copyText(stOut.szName, stRec.szName);
    stOut.udwAllowDistribution = stRec.udwAllowDistribution;
    stOut.udwDeviceType = stRec.udwDeviceType;
    copyText(stOut.szManufacturer, stRec.szManufacturer);
    copyText(stOut.szDeviceModel, stRec.szDeviceModel);
    stOut.udwAccessProtocol = stRec.udwAccessProtocol;
    OvraChlDetailExt *pstExt = stOut.pstExtInfo;
    if (pstExt == nullptr || stRec.pstExt == nullptr) {
        return;
    }
    const OvraChlDetailExt &src = *stRec.pstExt;
    pstExt->udwIsPoEPort = src.udwIsPoEPort;
    pstExt->udwPoEStatus = src.udwPoEStatus;
    copyText(pstExt->szAccessAddress, src.szAccessAddress);
    copyText(pstExt->szMAC, src.szMAC);
    copyText(pstExt->szDDNSAddress, src.szDDNSAddress);
    pstExt->udwOffReason = src.udwOffReason;
    pstExt->udwRemoteIndex = src.udwRemoteIndex;
    copyText(pstExt->szGBID, src.szGBID);
    pstExt->udwAddType = src.udwAddType;
    pstExt->udwOrgID = src.udwOrgID;
    pstExt->udwDevID = src.udwDevID;
    copyText(pstExt->szGBIDEx, src.szGBIDEx);
    pstExt->udwChlIndex = src.udwChlIndex;
    pstExt->udwAudioResID = src.udwAudioResID;
}

uint32_t queryHubChlListEx(COvraManager &hub, int32_t *pdwCount, OvraVideoChlInfoEx *pstList)
{
    if (pdwCount == nullptr || pstList == nullptr) {
        KLOG_ERR("Invalid param, pdwCount : %p, pstVideoChlList : %p", static_cast<void *>(pdwCount),
                 static_cast<void *>(pstList));
        return KORVAL_E_INVALID_PARAM;
    }
    CDevChlDetailQryList list;
    uint32_t udwRet = hub.getDevChnDetailList(&list);
    int32_t dwNum = static_cast<int32_t>(list.size());
    if (dwNum > *pdwCount) {
        KLOG_ERR("Failed, iRet:%d, pdwCount:%d, ListNum:%d", udwRet, *pdwCount, dwNum);
        *pdwCount = dwNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (udwRet != 0) {
        KLOG_ERR("Failed, iRet:%d", udwRet);
        return udwRet;
    }
    OvraVideoChlInfoEx *pstOut = pstList;
    for (OvraChlDetailRecord &stRec : list.m_lstRecord) {
        pstOut->udwChannelID = stRec.udwID;
        pstOut->udwPtzSupport = stRec.udwDeviceType == 1 ? 1 : stRec.udwPtzSupport;
        pstOut->udwStreamNums = stRec.udwStreamNums;
        copyChlDetailTail(stRec, *pstOut);
        KV_DELETE(stRec.pstExt);
        stRec.pstExt = nullptr;
        ++pstOut;
    }
    *pdwCount = dwNum;
    hub.setVideoChnNum(static_cast<uint32_t>(dwNum));
    return 0;
}

void toDevChlBasicInfo(const ChlDeviceInfo &stDevice, DevChlBasicInfo &stOut)
{
    stOut.udwID = 0;
    copyText(stOut.szDeviceModel, stDevice.szDeviceModel);
    copyText(stOut.szSerialNumber, stDevice.szSerialNumber);
    copyText(stOut.szFirmwareVersion, stDevice.szFirmwareVersion);
    copyText(stOut.szHardwareID, stDevice.szHardwareID);
    copyText(stOut.szUbootVersion, stDevice.szUbootVersion);
}

}  // namespace ns_Velkit
