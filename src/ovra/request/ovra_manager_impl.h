// Template operations of COvraManager (included by ovra_manager.h).
#pragma once

#include <type_traits>

#include "common/base/korval_errors.h"

namespace ns_Velkit {

template <typename List>
uint32_t COvraManager::getDevChnList(int32_t dwDevID, uint32_t udwChnType, List &&list)
{
    auto *pList = ovraRecordPtr(list);
    if (pList != nullptr) {
        OvraChnQueryTraits<std::remove_cv_t<std::remove_reference_t<decltype(*pList)>>>::setChnType(*pList,
                                                                                                  udwChnType);
    }
    char szPath[1024] = {};
    uint32_t udwRet = static_cast<uint32_t>(-1);
    if (!devChnListPath(dwDevID, udwChnType, szPath)) {
        if (dwDevID != 0) {
            KLOG_ERR("Get channel list failed, invalid channel type: %d", udwChnType);
        } else {
            KLOG_ERR("Get channel list, invalid channel type: %d", udwChnType);
        }
    } else {
        const char *pszPath = szPath;
        switch (udwChnType) {
            case 0: udwRet = getEncodeChnList(pszPath, std::forward<List>(list)); break;
            case 1: udwRet = getAlarmInChnList(pszPath, std::forward<List>(list)); break;
            case 2: udwRet = getAlarmOutChnList(pszPath, std::forward<List>(list)); break;
            case 3: udwRet = getDecodeChnList(pszPath, std::forward<List>(list)); break;
            case 4: udwRet = getAudioChnList(pszPath, std::forward<List>(list)); break;
            case 6: udwRet = getAlarmPointChnList(pszPath, std::forward<List>(list)); break;
            case 7: udwRet = getDoorChnList(pszPath, std::forward<List>(list)); break;
            case 8: udwRet = getZREncodeChnList(pszPath, std::forward<List>(list)); break;
            default: break;
        }
    }
    if (udwRet == 0) {
        return 0;
    }
    KLOG_ERR("failed, retcode: %d, channel type: %d ", udwRet, udwChnType);
    return udwRet;
}

template <typename Detail>
uint32_t COvraManager::getSystemPicture_V30(int32_t dwDevID, const char *pszURL, int32_t dwSize, uint8_t *pszData)
{
    // The picture and the managed device's password go to that device only.
    if (!isDevicePath(pszURL)) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (dwDevID == -1) {
        std::string strUrl = ownPictureUrl(pszURL);
        return m_oSystemOVRA.getSystemPicture_V30(strUrl.c_str(), dwSize, pszData);
    }
    // The request carries the SDK's public key, so the managed device's
    // password arrives encrypted and the system area decrypts it.
    Detail stDetail{};
    uint32_t udwRet = m_oSystemOVRA.getDevDetailInfo(dwDevID, &stDetail, 1);
    if (udwRet != 0) {
        return udwRet;
    }
    using Traits = OvraDevDetailTraits<Detail>;
    DevLoginInfo stInfo;
    const char *pszAddr = Traits::address(stDetail);
    const char *pszUser = Traits::userName(stDetail);
    const char *pszPassword = Traits::password(stDetail);
    stInfo.m_strDevIP = pszAddr != nullptr ? pszAddr : "";
    stInfo.m_udwPort = Traits::port(stDetail);
    stInfo.m_strUserName = pszUser != nullptr ? pszUser : "";
    stInfo.m_strPassword = pszPassword != nullptr ? pszPassword : "";
    return managedDevicePicture(stInfo, pszURL, dwSize, pszData);
}

}  // namespace ns_Velkit
