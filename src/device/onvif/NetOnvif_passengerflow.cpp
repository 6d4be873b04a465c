// ONVIF device class: passenger flow. The device reports its counts to the
// library's passenger-flow server through a subscription filtered to the
// counting topic; the statistics come over the Ovra protocol, and the report
// interval and the counting switch are a parameter of the channel's
// counting rule and of its counting module.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"
#include "src/onvif/soap_time_types.h"

namespace ns_Velkit {

namespace {

constexpr const char *kCountRuleType = "tt:CountAggregation";
constexpr const char *kCountModuleType = "tt:CountAggregationEngine";

// The first simple item whose name holds the word, in the first entry whose
// type holds the type; null when there is none.
OnvifConfigItem *findItem(std::vector<OnvifAnalyticsConfig> &vecConfigs, const char *pszType, const char *pszName)
{
    for (OnvifAnalyticsConfig &stConfig : vecConfigs) {
        if (stConfig.strType.find(pszType) == std::string::npos) {
            continue;
        }
        for (OnvifConfigItem &stItem : stConfig.vecSimpleItems) {
            if (stItem.strName.find(pszName) != std::string::npos) {
                return &stItem;
            }
        }
        return nullptr;
    }
    return nullptr;
}

}  // namespace

bool CNetOnvif::durationToSeconds(const std::string &strText, uint32_t &udwSeconds)
{
    if (strText.find("PT") == std::string::npos) {
        return false;
    }
    // Whole seconds of the duration, its units all counted ("PT1H" is an
    // hour), within the record's field; a text that is no duration is 0.
    int64_t ddwMs = 0;
    if (!onvifDurationMs(strText.c_str(), ddwMs)) {
        ddwMs = 0;
    }
    udwSeconds = static_cast<uint32_t>(std::clamp<int64_t>(ddwMs / 1000, 0, UINT32_MAX));
    return true;
}

std::string CNetOnvif::secondsToDuration(uint32_t udwSeconds)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "PT%dS", static_cast<int32_t>(udwSeconds));
    return szText;
}

uint32_t CNetOnvif::boolTextToValue(const std::string &strText)
{
    return strText == "true" ? 1 : 0;
}

std::string CNetOnvif::valueToBoolText(uint32_t udwValue)
{
    return udwValue == 1 ? "true" : "false";
}

uint32_t CNetOnvif::subscribePassengerFlow()
{
    if (m_fields.m_dwNetWorkModeClient.load() == 1) {
        // Behind address translation the device cannot reach our server.
        KLOG_ERR("fail, IP : %s, ReportMode: %d, userID : %p", devIP().c_str(), 1, static_cast<void *>(this));
        return kErrUnspecified;
    }
    const uint32_t udwRet = m_onvifManager.subscribePassengerFlow();
    if (udwRet != 0) {
        KLOG_ERR("Subscribe passenger flow info fail, retcode : %d, IP : %s, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    m_udwPassengerFlowSubFlag = 1;
    return 0;
}

uint32_t CNetOnvif::unsubscribePassengerFlow()
{
    if (m_udwPassengerFlowSubFlag.load() != 1) {
        return 0;
    }
    const uint32_t udwRet = m_onvifManager.unSubscribePassengerFlow();
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<void *>(this));
        return udwRet;
    }
    m_udwPassengerFlowSubFlag = 0;
    return 0;
}

uint32_t CNetOnvif::reNewPassengerFlow()
{
    if (m_udwPassengerFlowSubFlag.load() != 1) {
        return 0;
    }
    if (m_onvifManager.reNewPassengerFlow() == 0) {
        return 0;
    }
    uint32_t udwRet = unsubscribePassengerFlow();
    if (udwRet != 0) {
        KLOG_ERR("failed, retcode: %d, IP: %s, userID: %p", static_cast<int32_t>(udwRet), devIP().c_str(),
                 static_cast<void *>(this));
    }
    udwRet = subscribePassengerFlow();
    if (udwRet == 0) {
        return 0;
    }
    m_udwPassengerFlowSubFlag = 0;
    KLOG_ERR("failed, retcode: %d, IP: %s, userID: %p", static_cast<int32_t>(udwRet), devIP().c_str(),
             static_cast<void *>(this));
    return udwRet;
}

uint32_t CNetOnvif::getTrafficStatistic(const StatisticCond *pstStatisticCond, TrafficStatisticData *pstTrafficStatistic)
{
    std::vector<uint32_t> vecEnter, vecExit;
    if (m_ovraManager.getTrafficStatistic(*pstStatisticCond, vecEnter, vecExit) != 0) {
        KLOG_ERR("Get traffic stats fail");
        return kErrUnspecified;
    }
    // The count never claims more than the 60 slots written.
    pstTrafficStatistic->udwNum = static_cast<uint32_t>(
        std::min<size_t>(std::max(vecEnter.size(), vecExit.size()), KORVAL_MAX_TRAFFIC_COUNT));
    const uint32_t udwType = pstStatisticCond->udwStatisticsType;
    // Each list stays within its 60 slots; a shorter list's slots beyond its
    // length keep what the caller had there.
    if (udwType == 0 || udwType == 2) {
        std::copy_n(vecEnter.begin(), std::min<size_t>(vecEnter.size(), KORVAL_MAX_TRAFFIC_COUNT),
                    pstTrafficStatistic->audwEnterCount);
    }
    if (udwType == 1 || udwType == 2) {
        std::copy_n(vecExit.begin(), std::min<size_t>(vecExit.size(), KORVAL_MAX_TRAFFIC_COUNT),
                    pstTrafficStatistic->audwExitCount);
    }
    return 0;
}

uint32_t CNetOnvif::countingConfigs(uint32_t udwChannel, bool bRules, const char *pszFailFormat,
                                   std::string &strToken, std::vector<OnvifAnalyticsConfig> &vecConfigs)
{
    if (strToken.empty()) {
        RWLockReadGuard guard(m_lockChannel);
        const OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannel));
        const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pStream == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        strToken = pStream->stAnalytics.strToken;
    }
    const uint32_t udwRet = bRules ? m_onvifManager.getRules(strToken, vecConfigs)
                                   : m_onvifManager.getAnalyticsModules(strToken, vecConfigs);
    if (udwRet != 0) {
        KLOG_ERR(pszFailFormat, static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<int32_t>(udwChannel),
                 static_cast<void *>(this));
    }
    return udwRet;
}

uint32_t CNetOnvif::getTrafficStatisticReportTime(uint32_t udwChannel, TrafficStatisticReportTime *pstReportTime)
{
    std::string strToken;
    std::vector<OnvifAnalyticsConfig> vecRules, vecModules;
    uint32_t udwRet = countingConfigs(
        udwChannel, true, "Get Rules basic info. Get rules fail, retcode : %d, IP : %s, chl : %d, userID : %p",
        strToken, vecRules);
    if (udwRet != 0) {
        return udwRet;
    }
    if (const OnvifConfigItem *pItem = findItem(vecRules, kCountRuleType, "ReportTimeInterval")) {
        uint32_t udwSeconds = 0;
        (void)durationToSeconds(pItem->strValue, udwSeconds);
        pstReportTime->udwReportTime = udwSeconds;
    }
    udwRet = countingConfigs(
        udwChannel, false,
        "Get analysis basic info. Get analytics modules fail, retcode : %d, IP : %s, chl : %d, userID : %p", strToken,
        vecModules);
    if (udwRet != 0) {
        return udwRet;
    }
    if (const OnvifConfigItem *pItem = findItem(vecModules, kCountModuleType, "Enable")) {
        pstReportTime->udwEnable = boolTextToValue(pItem->strValue);
    }
    return 0;
}

uint32_t CNetOnvif::setTrafficStatisticReportTime(uint32_t udwChannel, const TrafficStatisticReportTime *pstReportTime)
{
    std::string strToken;
    std::vector<OnvifAnalyticsConfig> vecRules, vecModules;
    uint32_t udwRet = countingConfigs(
        udwChannel, true, "Get Rules basic info. Get rules fail, retcode : %d, IP : %s, chl : %d , userID : %p",
        strToken, vecRules);
    if (udwRet != 0) {
        return udwRet;
    }
    if (OnvifConfigItem *pItem = findItem(vecRules, kCountRuleType, "ReportTimeInterval")) {
        pItem->strValue = secondsToDuration(pstReportTime->udwReportTime);
    }
    udwRet = m_onvifManager.modifyRules(strToken, vecRules);
    if (udwRet != 0) {
        KLOG_ERR("Set rules fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<int32_t>(udwChannel), static_cast<void *>(this));
        return udwRet;
    }
    udwRet = countingConfigs(udwChannel, false,
                             "Get analytics modules fail, retcode : %d, IP : %s, chl : %d, userID : %p", strToken,
                             vecModules);
    if (udwRet != 0) {
        return udwRet;
    }
    if (OnvifConfigItem *pItem = findItem(vecModules, kCountModuleType, "Enable")) {
        pItem->strValue = valueToBoolText(pstReportTime->udwEnable);
    }
    return m_onvifManager.modifyAnalyticsModules(strToken, vecModules);
}

}  // namespace ns_Velkit
