// The Ovra device class: snapshot URLs and picture files, alarm pictures
// pointed at the address through which the application reaches the device,
// the client's outside address, the management codes and system pictures.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/device/ovra/hub_device_ops.h"
#include "src/ovra/media/snapshot_file.h"

namespace ns_Velkit {

namespace {

DevLoginInfo loginOf(CNetOVRA &device)
{
    DevLoginInfo stInfo;
    device.getLoginInfo(stInfo);
    return stInfo;
}


}  // namespace

uint32_t CNetOVRA::getSnapShotUrl(uint32_t udwChannelID, uint32_t udwStreamType, std::string &strUrl)
{
    char szPath[1024] = {};
    std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/Channels/%d/Media/Video/Streams/%d/Snapshot",
                  static_cast<int32_t>(udwChannelID), static_cast<int32_t>(udwStreamType));
    strUrl = COvraBase::buildUrl(loginOf(*this), szPath);
    return 0;
}

uint32_t CNetOVRA::saveSnapShotFileByURL(const SnapShotRequest &stRequest)
{
    const std::string strFile = preparePictureFile(stRequest.stFile.szFileName, sizeof(stRequest.stFile.szFileName));
    return m_manager.saveSnapShotFileByURL(fieldText(stRequest.stFile.szURL, sizeof(stRequest.stFile.szURL)),
                                           strFile.c_str());
}

uint32_t CNetOVRA::getAlarmSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics)
{
    return hubAlarmSnapShotURL(m_manager, loginOf(*this), this, stCond, lstPics);
}

uint32_t CNetOVRA::saveSnapShotFile(PicFileInfo &stPicFileInfo)
{
    return hubSaveSnapShotFile(m_manager, loginOf(*this), this, stPicFileInfo);
}

uint32_t CNetOVRA::getNatIPAddr_V30(uint32_t udwBufSize, char *pszNatIP)
{
    std::string strAddr;
    uint32_t udwRet = m_manager.getNatIPAddr(strAddr);
    if (udwRet != 0) {
        KLOG_ERR("Get Nat IP fail, retcode : %d, userID : %p", udwRet, static_cast<void *>(this));
        return udwRet;
    }
    copyBoundedText(strAddr, udwBufSize, pszNatIP);
    return 0;
}

uint32_t CNetOVRA::getDevManageInfo(DevManageInfo &stManageInfo)
{
    return hubDevManageInfo(m_manager, loginOf(*this), this, stManageInfo);
}

uint32_t CNetOVRA::getSystemPicture_V30(int32_t dwChannelID, const char *pszURL, int32_t dwBufSize, uint8_t *pszData)
{
    return m_manager.getSystemPicture_V30<DevBasicInfo>(dwChannelID, pszURL, dwBufSize, pszData);
}

}  // namespace ns_Velkit
