#include "src/ovra/WanAlarm.h"

#include <string>

#include "base/json_func.h"
#include "src/ovra/ovra_request.h"
#include "src/ovra/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kWanDuration = 600;
constexpr const char kSubscriptionPath[] = "/OVRA/V1.0/System/Event/Subscription";
constexpr const char kPermanentPath[] = "/OVRA/V1.0/System/Event/Subscription/Permanent";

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

std::string printed(const cJSON *pNode)
{
    std::string strText;
    (void)ovraPrintJson(pNode, false, strText);
    return strText;
}

}  // namespace

uint32_t CWanAlarm::subscribeWan(const OvraSubscribeInfo &stSubInfo, uint32_t udwKind, uint32_t &udwSubscribeID)
{
    const WanSubscribeBody stBody{stSubInfo.udwSubscribeType, stSubInfo.udwImagePushMode};
    const bool bPermanent = udwKind == kWanSubPermanent;
    const char *pszPath = bPermanent ? kPermanentPath : kSubscriptionPath;
    std::string strBody;
    uint32_t udwRet = bPermanent ? ovraBuildBody(kPermanentBody, stBody, strBody)
                                 : ovraBuildBody(kDurationBody, stBody, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, pszPath, strBody, [&](const cJSON *pData) {
        uint32_t udwID = 0;
        uint32_t udwGet = CJsonFunc::GetUIntByKey(pData, "ID", udwID);
        if (udwGet != 0) {
            KLOG_ERR("Parse response ID fail, retcode : %d, url : %s, response : %s", udwGet, pszPath,
                     printed(pData).c_str());
            return udwGet;
        }
        udwSubscribeID = udwID;
        KLOG_INF("wanSubscribe success, url : %s, Type:%d, m_udwID : %d, retCode : %d", pszPath,
                 stSubInfo.udwSubscribeType, udwID, 0);
        return 0u;
    });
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
    const char *pszPath = bPermanent ? kPermanentPath : path.c_str();
    udwRet = ovraRequest(OVRA_HERE, *this, OvraVerb::Put, pszPath, strBody);
    if (udwRet != 0) {
        KLOG_ERR("HTTP PUT OVRA wanReNew fail, retcode: %d, url: %s", udwRet, pszPath);
        return udwRet;
    }
    KLOG_INF("wanReNew success, url : %s", pszPath);
    return 0;
}

uint32_t CWanAlarm::unSubscribeWan(uint32_t udwKind, uint32_t udwSubscribeID)
{
    std::string strBody;
    if (udwKind == kWanSubPermanent) {
        const WanSubscriptionID stID{udwSubscribeID};
        uint32_t udwRet = ovraBuildBody(kPermanentID, stID, strBody);
        if (udwRet != 0) {
            return udwRet;
        }
        return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, kPermanentPath, strBody);
    }
    OvraPath<1024> path("%s/%u", kSubscriptionPath, udwSubscribeID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, "{}");
}

}  // namespace ns_Velkit
