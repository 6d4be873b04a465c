// The Ovra device class: snapshot URLs and picture files, alarm pictures
// pointed at the address through which the application reaches the device,
// the client's outside address, the management codes and system pictures.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "src/ovra/NetOVRA.h"
#include "src/ovra/snapshot_file.h"

namespace ns_Velkit {

namespace {

DevLoginInfo loginOf(CNetOVRA &device)
{
    DevLoginInfo stInfo;
    device.getLoginInfo(stInfo);
    return stInfo;
}

// A URL the device reported, moved onto the login address and HTTP port
// (whatever the login mode) and cut to its 512-byte field.
void pointAtLogin(char (&szUrl)[512], const DevLoginInfo &stInfo)
{
    // An IPv6 login address (the only kind with a colon) needs brackets to
    // stay apart from the port.
    int32_t dwKind = stInfo.m_strDevIP.find(':') != std::string::npos ? 1 : 0;
    std::string strUrl = CCommonFunc::replaceUrlHost(fieldText(szUrl, sizeof(szUrl)), stInfo.m_strDevIP, dwKind,
                                                     stInfo.m_udwPort);
    std::snprintf(szUrl, sizeof(szUrl), "%s", strUrl.c_str());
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
    uint32_t udwRet = stCond.udwAlarmType == 3 ? m_manager.getAlarmInputSnapShotURL(stCond, lstPics)
                                               : m_manager.getAlarmSnapShotURL(stCond, lstPics);
    DevLoginInfo stInfo = loginOf(*this);
    if (udwRet != 0) {
        KLOG_ERR("Get Alarm SnapShot URLs fail, retcode : %d, IP : %s, userID : %p", udwRet,
                 stInfo.m_strDevIP.c_str(), static_cast<void *>(this));
        return udwRet;
    }
    for (AlarmSnapShotURL &stPic : lstPics.m_lstRecord) {
        pointAtLogin(stPic.szURL, stInfo);
    }
    return 0;
}

uint32_t CNetOVRA::saveSnapShotFile(PicFileInfo &stPicFileInfo)
{
    DevLoginInfo stInfo = loginOf(*this);
    pointAtLogin(stPicFileInfo.szURL, stInfo);
    uint32_t udwRet = m_manager.saveSnapShotFile(stPicFileInfo);
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, IP : %s, userID : %p", udwRet, stInfo.m_strDevIP.c_str(),
                 static_cast<void *>(this));
        return udwRet;
    }
    return 0;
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
    uint32_t udwRet = m_manager.getDevActiveCode(stManageInfo.szCloudCode);
    if (udwRet != 0) {
        KLOG_ERR("Get Device ActiveCode fail, retcode : %d, IP : %s, userID : %p", udwRet,
                 loginOf(*this).m_strDevIP.c_str(), static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_manager.getDevSerailNum(stManageInfo.szSerialNumber);
    if (udwRet != 0) {
        KLOG_ERR("Get Device SerailNum fail, retcode : %d, IP : %s, userID : %p", udwRet,
                 loginOf(*this).m_strDevIP.c_str(), static_cast<void *>(this));
        return udwRet;
    }
    return 0;
}

uint32_t CNetOVRA::getSystemPicture_V30(int32_t dwChannelID, const char *pszURL, int32_t dwBufSize, uint8_t *pszData)
{
    return m_manager.getSystemPicture_V30<DevBasicInfo>(dwChannelID, pszURL, dwBufSize, pszData);
}

}  // namespace ns_Velkit
