#include "src/ovra/media/WanAlarm.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/log_mask.h"
#include "common/bp/json_text.h"
#include "common/bp/log_writer.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/smart/smart_OVRA.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kWanDuration = 600;
constexpr uint32_t kStatusAccepted = 3;  // still carries Data, yet a failure
constexpr const char kSubscriptionPath[] = "/OVRA/V1.0/System/Event/Subscription";
constexpr const char kPermanentPath[] = "/OVRA/V1.0/System/Event/Subscription/Permanent";

// Connections of made subscriptions are keyed by kind and ID, apart from
// those being opened (keyed by their socket value).
constexpr uint64_t kAlarmKeys = 1ull << 32;
constexpr uint64_t kSmartKeys = 2ull << 32;
uint64_t alarmKey(uint32_t udwID)
{
    return kAlarmKeys | udwID;
}
uint64_t smartKey(uint32_t udwID)
{
    return kSmartKeys | udwID;
}

struct WanSubscribeBody {
    uint32_t udwType;
    uint32_t udwImagePushMode;
};
constexpr OvraField kPermanentBody[] = {OVRA_U32(WanSubscribeBody, udwType, "Type")};
constexpr OvraField kDurationBody[] = {
    OVRA_CONST_NUMBER("AddressType", 0),
    OVRA_CONST_NUMBER("Duration", kWanDuration),
    OVRA_U32(WanSubscribeBody, udwType, "Type"),
    OVRA_U32(WanSubscribeBody, udwImagePushMode, "ImagePushMode").nonZero(),
};

struct WanSubscriptionID {
    uint32_t udwID;
};
constexpr OvraField kPermanentID[] = {OVRA_U32(WanSubscriptionID, udwID, "ID")};
constexpr OvraField kRenewBody[] = {OVRA_CONST_NUMBER("Duration", kWanDuration)};

std::atomic<WanPushHandler> s_apfnPushHandlers[static_cast<size_t>(WanPushWord::Count)];

// Which words a message reaches: a word with no path text takes every
// message, the others a message holding any of theirs.
struct PushRoute {
    WanPushWord enWord;
    const char *apszPaths[9];
};

const PushRoute kPushRoutes[] = {
    {WanPushWord::V2, {}},
    {WanPushWord::V30, {}},
    {WanPushWord::Struct, {"/OVRA/V1.0/System/Event/Notification/Structure"}},
    {WanPushWord::PeopleCount,
     {"/OVRA/V1.0/System/Event/Notification/PeopleCount/AreaRuleData",
      "/OVRA/V1.0/System/Event/Notification/PeopleCount/LineRuleData",
      "/OVRA/V1.0/System/Event/Notification/CrowdDensityData"}},
    {WanPushWord::Pic,
     {"Notification/HatDetection", "Notification/TelephoningDetection", "Notification/WorkClothesDetection",
      "Notification/FastMovingDetection", "Notification/SmokingDetection", "Notification/FallingObjectsDetection",
      "Notification/Loitering", "Notification/OffDutyDetection", "Notification/ClimbingDetection"}},
    {WanPushWord::ConflagrationV30, {"/OVRA/V1.0/System/Event/Notification/Conflagration"}},
    {WanPushWord::Smoke, {"/OVRA/V1.0/System/Event/Notification/SmokingDetection"}},
    {WanPushWord::Temperature, {"/OVRA/V1.0/System/Event/Notification/TemperatureDetection"}},
    {WanPushWord::ResChange, {"/Notification/ResChange"}},
};

bool routeTakes(const PushRoute &route, const std::string &strMessage)
{
    if (route.apszPaths[0] == nullptr) {
        return true;
    }
    for (const char *pszPath : route.apszPaths) {
        if (pszPath != nullptr && strMessage.find(pszPath) != std::string::npos) {
            return true;
        }
    }
    return false;
}

const char *methodTag(int32_t dwMethod)
{
    static const char *const kTags[] = {"POST:", "PUT:", "DELETE:"};
    return kTags[dwMethod];
}

}  // namespace

CWanAlarm::~CWanAlarm()
{
    // Before the members go: a push being handed on may still use this object.
    (void)m_oHttp.httpUninit();
}

void CWanAlarm::setLoginInfo(const DevLoginInfo &stLoginInfo)
{
    COvraBase::setLoginInfo(stLoginInfo);
    {
        std::lock_guard<std::mutex> lock(m_lockDevice);
        m_strDevIP = stLoginInfo.m_strDevIP;
        m_udwDevPort = stLoginInfo.m_udwPort;
    }
    (void)m_oHttp.setRecvCallBack(&CWanAlarm::wanAlarmRecvCallBack, this);
}

CWanAlarm::Sent CWanAlarm::send(const char *pszOperation, Method enMethod, uint64_t ddwIndex,
                                const std::string &strPath, const std::string &strBody)
{
    Sent stSent;
    stSent.strUrl = buildUrl(getLoginInfo(), strPath);
    auto sender = [this, enMethod, ddwIndex, &strBody](const char *pszUrl, const char *pszHeader,
                                                       std::string &strReply) {
        switch (enMethod) {
        case Method::Post:
            return m_oHttp.httpPost(ddwIndex, pszUrl, pszHeader, strBody, strReply);
        case Method::Put:
            return m_oHttp.httpPut(ddwIndex, pszUrl, pszHeader, strBody, strReply);
        case Method::Delete:
            break;
        }
        return m_oHttp.httpDelete(ddwIndex, pszUrl, pszHeader, strBody, strReply);
    };
    // The connection leads to the device's own address and port only, so
    // the credentials may answer its challenge.
    ExchangeResult stResult = exchange(pszOperation, methodTag(static_cast<int32_t>(enMethod)), strPath,
                                       stSent.strUrl, true, FailText::Plain, sender, stSent.strReply);
    stSent.udwRet = stResult.udwRet;
    stSent.bResent = stResult.bResent;
    stSent.bChallengedAgain = stResult.bChallengedAgain;
    return stSent;
}

uint32_t CWanAlarm::parseResponse(const char *pszRetBuf, uint32_t &udwStatus, cJSON **ppData, cJSON **ppRoot)
{
    if (pszRetBuf == nullptr) {
        KLOG_ERR("Invalid param. pszRetBuf : %p", static_cast<const void *>(pszRetBuf));
        return kErrUnspecified;
    }
    const char *pszOpen = std::strchr(pszRetBuf, '{');
    cJSON *pRoot = nullptr;
    if (pszOpen != nullptr && std::strchr(pszRetBuf, '}') != nullptr) {
        pRoot = loadJsonText(pszOpen);
    }
    if (pRoot == nullptr) {
        KLOG_ERR("Parse response msg fail, return buf : %s", maskSecretsForLog(pszRetBuf).c_str());
        return kErrUnspecified;
    }
    const cJSON *pResponse = jsonMember(pRoot, "Response");
    if (pResponse == nullptr) {
        cJSON_Delete(pRoot);
        return kErrUnspecified;
    }
    uint32_t udwCode = 0;
    uint32_t udwGet = CJsonFunc::GetUIntByKey(pResponse, "StatusCode", udwCode);
    if (udwCode != 0) {
        KLOG_ERR("Parse response msg status fail, return buf : %s, retcode : %d, dwRet : %d",
                 maskSecretsForLog(pszRetBuf).c_str(), udwCode, udwGet);
        if (udwCode != kStatusAccepted) {
            cJSON_Delete(pRoot);
            return udwCode;
        }
    }
    cJSON *pData = jsonMember(pResponse, "Data");
    if (pData == nullptr) {
        KLOG_ERR("Get Data fail, return buf : %s", maskSecretsForLog(pszRetBuf).c_str());
        cJSON_Delete(pRoot);
        return kErrUnspecified;
    }
    udwStatus = udwCode;
    *ppData = pData;
    *ppRoot = pRoot;
    return udwCode;
}

namespace {

// A reply the device refused again with a challenge tells nothing more when
// it has no envelope: the credentials, most often.
uint32_t refusedAgain(uint32_t udwRet, bool bChallengedAgain)
{
    return udwRet == kErrUnspecified && bChallengedAgain ? KORVAL_E_AUTH_FAILED : udwRet;
}

// The envelope of a renewal's or a cancel's reply, read and freed.
// pbRefused: whether the device answered with a status of its own.
uint32_t readAlarmReply(const std::string &strReply, bool bChallengedAgain, bool *pbRefused = nullptr)
{
    uint32_t udwStatus = 0;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = CWanAlarm::parseResponse(strReply.c_str(), udwStatus, &pData, &pRoot);
    cJSON_Delete(pRoot);
    if (pbRefused != nullptr) {
        *pbRefused = udwRet != 0 && udwRet != kErrUnspecified;
    }
    return refusedAgain(udwRet, bChallengedAgain);
}

}  // namespace

uint32_t CWanAlarm::subscribeWan(const OvraSubscribeInfo &stSubInfo, uint32_t udwKind, uint32_t &udwSubscribeID)
{
    std::string strIP;
    uint32_t udwPort = 0;
    {
        std::lock_guard<std::mutex> lock(m_lockDevice);
        strIP = m_strDevIP;
        udwPort = m_udwDevPort;
    }
    uint64_t ddwIndex = 0;
    if (m_oHttp.httpInit(strIP, udwPort, ddwIndex) != 0) {
        KLOG_ERR("wanSubscribe httpInit fail, retcode: %d", -1);
        return kErrUnspecified;
    }
    const WanSubscribeBody stBody{stSubInfo.udwSubscribeType, stSubInfo.udwImagePushMode};
    const bool bPermanent = udwKind == kWanSubPermanent;
    std::string strBody;
    uint32_t udwRet = bPermanent ? ovraBuildBody(kPermanentBody, stBody, strBody)
                                 : ovraBuildBody(kDurationBody, stBody, strBody);
    if (udwRet != 0) {
        (void)m_oHttp.httpClose(ddwIndex);
        return udwRet;
    }
    // A connection that made no subscription is closed on every failure.
    Sent stSent = send(__func__, Method::Post, ddwIndex, bPermanent ? kPermanentPath : kSubscriptionPath, strBody);
    if (stSent.udwRet != 0) {
        if (stSent.udwRet != KORVAL_E_AUTH_FAILED) {
            if (stSent.bResent) {
                KLOG_ERR("Subscribe, Http Post wanSubscribe fail,url : %s", stSent.strUrl.c_str());
            } else {
                KLOG_ERR("Http Post wanSubscribe fail,url : %s", stSent.strUrl.c_str());
            }
        }
        (void)m_oHttp.httpClose(ddwIndex);
        return stSent.udwRet;
    }
    uint32_t udwStatus = 0;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    udwRet = refusedAgain(parseResponse(stSent.strReply.c_str(), udwStatus, &pData, &pRoot), stSent.bChallengedAgain);
    if (udwRet != 0) {
        cJSON_Delete(pRoot);
        KLOG_ERR("Parse response fail, retcode : %d, url : %s, response : %s", udwRet, stSent.strUrl.c_str(),
                 maskSecretsForLog(stSent.strReply).c_str());
        (void)m_oHttp.httpClose(ddwIndex);
        return udwRet;
    }
    uint32_t udwID = 0;
    udwRet = CJsonFunc::GetUIntByKey(pData, "ID", udwID);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        KLOG_ERR("Parse response ID fail, retcode : %d, url : %s, response : %s", udwRet, stSent.strUrl.c_str(),
                 maskSecretsForLog(stSent.strReply).c_str());
        (void)m_oHttp.httpClose(ddwIndex);
        return udwRet;
    }
    if (m_oHttp.httpUpdateIndex(ddwIndex, alarmKey(udwID)) != 0) {
        // The device closed it right after answering: no pushes would come.
        KLOG_ERR("wanSubscribe connection lost, url : %s, m_udwID : %d", stSent.strUrl.c_str(), udwID);
        return kErrUnspecified;
    }
    udwSubscribeID = udwID;
    KLOG_INF("wanSubscribe success, url : %s, Type:%d, m_udwID : %d, retCode : %d", stSent.strUrl.c_str(),
             stSubInfo.udwSubscribeType, udwID, 0);
    return 0;
}

uint32_t CWanAlarm::reNewWan(uint32_t udwKind, uint32_t udwSubscribeID)
{
    const bool bPermanent = udwKind == kWanSubPermanent;
    const WanSubscriptionID stID{udwSubscribeID};
    std::string strBody;
    uint32_t udwRet =
        bPermanent ? ovraBuildBody(kPermanentID, stID, strBody) : ovraBuildBody(kRenewBody, stID, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("%s/%u", kSubscriptionPath, udwSubscribeID);
    Sent stSent = send(__func__, Method::Put, alarmKey(udwSubscribeID), bPermanent ? kPermanentPath : path.c_str(),
                       strBody);
    if (stSent.udwRet != 0) {
        KLOG_ERR("HTTP PUT OVRA wanReNew fail, retcode: %d, url: %s", stSent.udwRet, stSent.strUrl.c_str());
        return stSent.udwRet;
    }
    udwRet = readAlarmReply(stSent.strReply, stSent.bChallengedAgain);
    if (udwRet != 0) {
        KLOG_ERR("wanReNew Parse responce fail, retcode : %d, url : %s, response : %s", udwRet,
                 stSent.strUrl.c_str(), maskSecretsForLog(stSent.strReply).c_str());
        return udwRet;
    }
    KLOG_INF("wanReNew success, url : %s", stSent.strUrl.c_str());
    return 0;
}

uint32_t CWanAlarm::unSubscribeWan(uint32_t udwKind, uint32_t udwSubscribeID)
{
    const bool bPermanent = udwKind == kWanSubPermanent;
    const uint64_t ddwIndex = alarmKey(udwSubscribeID);
    std::string strBody;
    const WanSubscriptionID stID{udwSubscribeID};
    uint32_t udwRet = bPermanent ? ovraBuildBody(kPermanentID, stID, strBody)
                                 : ovraBuildBodyFields(nullptr, 0, &stID, 0, true, strBody);
    if (udwRet != 0) {
        (void)m_oHttp.httpClose(ddwIndex);
        return udwRet;
    }
    OvraPath<1024> path("%s/%u", kSubscriptionPath, udwSubscribeID);
    Sent stSent = send(__func__, Method::Delete, ddwIndex, bPermanent ? kPermanentPath : path.c_str(), strBody);
    if (stSent.udwRet != 0) {
        if (stSent.bResent) {
            KLOG_ERR("HTTP DELETE OVRA wanUnSubscribe fail, udwSubID:%d, retcode: %d, url: %s", udwSubscribeID,
                     stSent.udwRet, stSent.strUrl.c_str());
        } else {
            KLOG_ERR("HTTP DELETE OVRA wanUnSubscribe fail, retcode: %d, url: %s, %d", stSent.udwRet,
                     stSent.strUrl.c_str(), udwSubscribeID);
        }
        (void)m_oHttp.httpClose(ddwIndex);
        return stSent.udwRet;
    }
    bool bRefused = false;
    udwRet = readAlarmReply(stSent.strReply, stSent.bChallengedAgain, &bRefused);
    // Refused by the device, the subscription still runs on it, and its
    // pushes and the next try still go over the connection.
    if (!bRefused) {
        (void)m_oHttp.httpClose(ddwIndex);
    }
    if (udwRet != 0) {
        KLOG_ERR("wanUnSubscribe Parse responce fail, ID:%d, retcode : %d, url : %s, response : %s", udwSubscribeID,
                 udwRet, stSent.strUrl.c_str(), maskSecretsForLog(stSent.strReply).c_str());
        return udwRet;
    }
    KLOG_INF("httpDelete end udwSubID:%d", udwSubscribeID);
    return 0;
}

void CWanAlarm::closeWan(uint32_t udwSubscribeID)
{
    (void)m_oHttp.httpClose(alarmKey(udwSubscribeID));
}

bool CWanAlarm::holdsWan(uint32_t udwSubscribeID)
{
    return m_oHttp.isRegistered(alarmKey(udwSubscribeID));
}

// ---- smart subscriptions

namespace {

// The ordinary envelope of a smart operation's reply, read and freed; with a
// record, its fields are read into it.
uint32_t readSmartReply(const std::string &strReply, bool bChallengedAgain, SmartInfo *pstInfo)
{
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = COvraManager::parseResponse(strReply.c_str(), nullptr, &pData, &pRoot);
    if (udwRet == 0 && pstInfo != nullptr) {
        udwRet = CSmartOVRA::readSubscribeReply(pData, *pstInfo);
    }
    cJSON_Delete(pRoot);
    return bChallengedAgain ? COvraBase::refusedAnswerCode(strReply, udwRet) : udwRet;
}

}  // namespace

uint32_t CWanAlarm::subscribeWanSmart(const SubscribeInfo &stSubscribeInfo, SmartInfo &stSmartInfo)
{
    std::string strIP;
    uint32_t udwPort = 0;
    {
        std::lock_guard<std::mutex> lock(m_lockDevice);
        strIP = m_strDevIP;
        udwPort = m_udwDevPort;
    }
    uint64_t ddwIndex = 0;
    if (m_oHttp.httpInit(strIP, udwPort, ddwIndex) != 0) {
        KLOG_ERR("wanSubscribe httpInit fail, retcode: %d", -1);
        return kErrUnspecified;
    }
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Smart/Subscription", static_cast<int32_t>(stSmartInfo.udwChannelID));
    std::string strBody;
    uint32_t udwRet = CSmartOVRA::buildSubscribeBody(getLocalAddress(), stSubscribeInfo, strBody);
    if (udwRet != 0) {
        KLOG_ERR("SubscribeSmart new smart type array fail,url : %s", path.c_str());
        (void)m_oHttp.httpClose(ddwIndex);
        return udwRet;
    }
    Sent stSent = send(__func__, Method::Post, ddwIndex, path.c_str(), strBody);
    if (stSent.udwRet != 0) {
        if (stSent.udwRet != KORVAL_E_AUTH_FAILED) {
            KLOG_ERR("Subscribe, Http Post wanSubscribe fail,url : %s", stSent.strUrl.c_str());
        }
        (void)m_oHttp.httpClose(ddwIndex);
        return stSent.udwRet;
    }
    SmartInfo stRead = stSmartInfo;
    udwRet = readSmartReply(stSent.strReply, stSent.bChallengedAgain, &stRead);
    if (udwRet != 0) {
        KLOG_ERR("wanSubscribe, Parse response fail, retcode : %d, url : %s, response : %s", udwRet,
                 stSent.strUrl.c_str(), maskSecretsForLog(stSent.strReply).c_str());
        (void)m_oHttp.httpClose(ddwIndex);
        return udwRet;
    }
    if (m_oHttp.httpUpdateIndex(ddwIndex, smartKey(stRead.udwSubscribeID)) != 0) {
        KLOG_ERR("wanSubscribe connection lost, url : %s, m_udwID : %d", stSent.strUrl.c_str(),
                 stRead.udwSubscribeID);
        return kErrUnspecified;
    }
    stSmartInfo = stRead;
    KLOG_INF("wanSubscribe success, url : %s, m_udwID : %d, retCode : %d", stSent.strUrl.c_str(),
             stSmartInfo.udwSubscribeID, 0);
    return 0;
}

uint32_t CWanAlarm::unSubscribeWanSmart(const SmartInfo &stSmartInfo)
{
    const uint64_t ddwIndex = smartKey(stSmartInfo.udwSubscribeID);
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Smart/Subscription/%u", static_cast<int32_t>(stSmartInfo.udwChannelID),
                       stSmartInfo.udwSubscribeID);
    Sent stSent = send(__func__, Method::Delete, ddwIndex, path.c_str(), " ");
    (void)m_oHttp.httpClose(ddwIndex);
    if (stSent.udwRet != 0) {
        if (stSent.bResent) {
            KLOG_ERR("unSubscribeSmart, Http delete unsubscribe fail,  retcode: %d, url: %s, response: %s",
                     stSent.udwRet, stSent.strUrl.c_str(), maskSecretsForLog(stSent.strReply).c_str());
        } else {
            KLOG_ERR("Http delete unsubscribe fail,  retcode: %d, url: %s, response: %s", stSent.udwRet,
                     stSent.strUrl.c_str(), maskSecretsForLog(stSent.strReply).c_str());
        }
        return stSent.udwRet;
    }
    uint32_t udwRet = readSmartReply(stSent.strReply, stSent.bChallengedAgain, nullptr);
    if (udwRet != 0) {
        KLOG_ERR("unSubscribeSmart, Parse response fail, retcode : %d, url : %s, response : %s", udwRet,
                 stSent.strUrl.c_str(), maskSecretsForLog(stSent.strReply).c_str());
    }
    return udwRet;
}

uint32_t CWanAlarm::reNewWanSmart(const SmartInfo &stSmartInfo)
{
    std::string strBody;
    uint32_t udwRet = CSmartOVRA::buildRenewBody(strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Smart/Subscription/%u", static_cast<int32_t>(stSmartInfo.udwChannelID),
                       stSmartInfo.udwSubscribeID);
    Sent stSent = send(__func__, Method::Put, smartKey(stSmartInfo.udwSubscribeID), path.c_str(), strBody);
    if (stSent.udwRet != 0) {
        KLOG_ERR("Http Put set reNewSubscribeSmart fail, retcode: %d, url: %s, response: %s", stSent.udwRet,
                 stSent.strUrl.c_str(), maskSecretsForLog(stSent.strReply).c_str());
        return stSent.udwRet;
    }
    udwRet = readSmartReply(stSent.strReply, stSent.bChallengedAgain, nullptr);
    if (udwRet != 0) {
        KLOG_ERR("Parse response fail, retcode : %d, url : %s, response : %s", udwRet, stSent.strUrl.c_str(),
                 maskSecretsForLog(stSent.strReply).c_str());
    }
    return udwRet;
}

// ---- the pushes

void CWanAlarm::setPushHandler(WanPushWord enWord, WanPushHandler pfnHandler)
{
    if (enWord < WanPushWord::Count) {
        s_apfnPushHandlers[static_cast<size_t>(enWord)] = pfnHandler;
    }
}

WanPushHandler CWanAlarm::getPushHandler(WanPushWord enWord)
{
    return enWord < WanPushWord::Count ? s_apfnPushHandlers[static_cast<size_t>(enWord)].load() : nullptr;
}

void CWanAlarm::wanAlarmRecvCallBack(std::string strMessage, void *pUser)
{
    auto *pSelf = static_cast<CWanAlarm *>(pUser);
    if (pSelf == nullptr) {
        return;
    }
    std::string strIP;
    uint32_t udwPort = 0;
    {
        std::lock_guard<std::mutex> lock(pSelf->m_lockDevice);
        strIP = pSelf->m_strDevIP;
        udwPort = pSelf->m_udwDevPort;
    }
    // From here on only the copies: a handler may drop the device's last
    // reference, and this object goes with it.
    PushBody::trimLists(strMessage);
    WanPushHandler apfnCalled[static_cast<size_t>(WanPushWord::Count)] = {};
    size_t udwCalled = 0;
    for (const PushRoute &route : kPushRoutes) {
        WanPushHandler pfn = getPushHandler(route.enWord);
        if (pfn == nullptr || !routeTakes(route, strMessage)) {
            continue;
        }
        // One handler hears a message once, though two words hold it (the
        // general and the resource-change words).
        if (std::find(apfnCalled, apfnCalled + udwCalled, pfn) != apfnCalled + udwCalled) {
            continue;
        }
        apfnCalled[udwCalled++] = pfn;
        pfn(strIP.c_str(), udwPort, strMessage.c_str());
    }
}

}  // namespace ns_Velkit
