// Template operations of COvraManager (included by ovra_manager.h).
#pragma once

#include <type_traits>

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
        return 102;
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

template <typename List>
uint32_t COvraManager::getZRTVWallCfgList_V30(List &&list)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfgList_V30(list);
    if (udwRet != 0) {
        return udwRet;
    }
    auto *pList = ovraRecordPtr(list);
    if (pList == nullptr) {
        return 0;
    }
    using LT = OvraTVWallListTraits<std::remove_cv_t<std::remove_reference_t<decltype(*pList)>>>;
    using CT = OvraTVWallCfgTraits<typename LT::Cfg>;
    uint32_t udwCount = LT::count(*pList);
    for (uint32_t i = 0; i < udwCount; ++i) {
        auto &cfg = LT::at(*pList, i);
        // A wall already marked unknown keeps the codes the device area gave.
        if (CT::formatCode(cfg) == kZRFormatUnknownWall) {
            continue;
        }
        if (ZRFormat_atoi(CT::formatName(cfg), CT::formatCode(cfg)) == 0) {
            KLOG_ERR("ZR Get TVWall List fail, szFormat : %s", CT::formatName(cfg));
            CT::formatCode(cfg) = kZRFormatUnknownWall;
        }
        uint32_t udwSpecs = CT::specCount(cfg);
        for (uint32_t j = 0; j < udwSpecs; ++j) {
            if (ZRFormat_atoi(CT::specName(cfg, j), CT::specCode(cfg, j)) == 0) {
                KLOG_ERR("ZR Get TVWall List fail, astFormatSpec[%u].szFormat : %p", j,
                         static_cast<const void *>(CT::specName(cfg, j)));
                return 102;
            }
        }
    }
    return 0;
}

template <typename ID, typename Cfg>
uint32_t COvraManager::getZRTVWallCfg_V30(ID id, Cfg &&cfg)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfg_V30(id, cfg);
    if (udwRet != 0) {
        return udwRet;
    }
    auto *pCfg = ovraRecordPtr(cfg);
    if (pCfg == nullptr) {
        return 0;
    }
    using CT = OvraTVWallCfgTraits<std::remove_cv_t<std::remove_reference_t<decltype(*pCfg)>>>;
    if (ZRFormat_atoi(CT::formatName(*pCfg), CT::formatCode(*pCfg)) == 0) {
        KLOG_ERR("ZR Get TVWall CFG fail, szFormat : %s", CT::formatName(*pCfg));
        return 102;
    }
    uint32_t udwSpecs = CT::specCount(*pCfg);
    for (uint32_t j = 0; j < udwSpecs; ++j) {
        if (ZRFormat_atoi(CT::specName(*pCfg, j), CT::specCode(*pCfg, j)) == 0) {
            KLOG_ERR("ZR Get TVWall CFG fail, astFormatSpec[%u].szFormat : %s", j, CT::specName(*pCfg, j));
            return 102;
        }
    }
    return 0;
}

template <typename List>
uint32_t COvraManager::getZRTVWallCfgList(List &&list)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfgList(list);
    if (udwRet == 11) {
        return 11;
    }
    if (udwRet != 0) {
        return m_oUnfiledOVRA.getZRTVWallCfgList(std::forward<List>(list));
    }
    auto *pList = ovraRecordPtr(list);
    if (pList == nullptr) {
        return 0;
    }
    using LT = OvraTVWallListTraits<std::remove_cv_t<std::remove_reference_t<decltype(*pList)>>>;
    using CT = OvraTVWallCfgTraits<typename LT::Cfg>;
    uint32_t udwCount = LT::count(*pList);
    for (uint32_t i = 0; i < udwCount; ++i) {
        auto &cfg = LT::at(*pList, i);
        if (ZRFormat_atoi(CT::formatName(cfg), CT::formatCode(cfg)) == 0) {
            KLOG_WAR("ZR Get TVWall List fail, szFormat : %s", CT::formatName(cfg));
        }
        uint32_t udwSpecs = CT::specCount(cfg);
        for (uint32_t j = 0; j < udwSpecs; ++j) {
            if (ZRFormat_atoi(CT::specName(cfg, j), CT::specCode(cfg, j)) == 0) {
                KLOG_WAR("ZR Get TVWall List fail, astFormatSpec[%u].szFormat : %p", j,
                         static_cast<const void *>(CT::specName(cfg, j)));
            }
        }
    }
    return 0;
}

template <typename ID, typename Cfg>
uint32_t COvraManager::getZRTVWallCfg(ID id, Cfg &&cfg)
{
    uint32_t udwRet = m_oDisplayOVRA.getZRTVWallCfg(id, cfg);
    if (udwRet != 0) {
        return m_oUnfiledOVRA.getZRTVWallCfg(id, std::forward<Cfg>(cfg));
    }
    auto *pCfg = ovraRecordPtr(cfg);
    if (pCfg == nullptr) {
        return 0;
    }
    using CT = OvraTVWallCfgTraits<std::remove_cv_t<std::remove_reference_t<decltype(*pCfg)>>>;
    if (ZRFormat_atoi(CT::formatName(*pCfg), CT::formatCode(*pCfg)) == 0) {
        KLOG_ERR("ZR Get TVWall CFG fail, szFormat : %s", CT::formatName(*pCfg));
        CT::formatCode(*pCfg) = kZRFormatUnknownWall;
    }
    uint32_t udwSpecs = CT::specCount(*pCfg);
    for (uint32_t j = 0; j < udwSpecs; ++j) {
        if (ZRFormat_atoi(CT::specName(*pCfg, j), CT::specCode(*pCfg, j)) == 0) {
            KLOG_ERR("ZR Get TVWall CFG fail, astFormatSpec[%u].szFormat : %s", j, CT::specName(*pCfg, j));
            return 102;
        }
    }
    return 0;
}

}  // namespace ns_Velkit
