// People-library area: the alarm subscription on the normal road.
#include "src/ovra/peopleLib_OVRA.h"

#include <algorithm>
#include <string>

#include "base/json_func.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/ovra/ovra_request.h"
#include "src/ovra/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kSubscribeDuration = 600;
constexpr uint32_t kMaxLibIDs = 32;
constexpr uint32_t kOmitCondition = 1u << 0;

struct LibIDEntry {
    uint32_t udwLibID;
};

// The body as the device reads it: the caller's info plus where to post.
struct SubscribeBody {
    std::string strIPAddress;
    uint32_t udwPort = 0;
    uint32_t udwType = 0;
    uint32_t udwImagePushMode = 0;
    uint32_t udwLibIDNum = 0;   // sent unchanged
    uint32_t udwLibIDSent = 0;  // the entries that go into the list
    LibIDEntry astLibID[kMaxLibIDs] = {};
};

constexpr OvraField kLibIDEntry[] = {OVRA_U32(LibIDEntry, udwLibID, "LibID")};
constexpr OvraField kPersonCondition[] = {
    OVRA_U32(SubscribeBody, udwLibIDNum, "LibIDNum"),
    OVRA_ARRAY(SubscribeBody, udwLibIDSent, astLibID, nullptr, "LibIDList", kLibIDEntry),
};
constexpr OvraField kSubscribeBody[] = {
    OVRA_CONST_NUMBER("AddressType", 0),
    OVRA_STRING(SubscribeBody, strIPAddress, "IPAddress"),
    OVRA_U32(SubscribeBody, udwPort, "Port"),
    OVRA_CONST_NUMBER("Duration", kSubscribeDuration),
    OVRA_U32(SubscribeBody, udwType, "Type"),
    OVRA_U32(SubscribeBody, udwImagePushMode, "ImagePushMode").nonZero(),
    OVRA_OBJ(SubscribeBody, "SubscribePersonCondition", kPersonCondition).omitWhen(kOmitCondition),
};

struct RenewBody {
    uint32_t udwUnused;
};
constexpr OvraField kRenewBody[] = {OVRA_CONST_NUMBER("Duration", kSubscribeDuration)};

constexpr OvraField kSubscribeReply[] = {
    OVRA_TEXT(OvraSubscribeSuccInfo, szReference, "Reference"),
    OVRA_U32(OvraSubscribeSuccInfo, udwCurrentTime, "CurrentTime"),
    OVRA_U32(OvraSubscribeSuccInfo, udwTerminationTime, "TerminationTime"),
    OVRA_U32(OvraSubscribeSuccInfo, udwSupportType, "SupportType"),
};

}  // namespace

uint32_t CPeopleLibOVRA::subscibeOvraAlarm(const OvraSubscribeInfo &stSubInfo, OvraSubscribeSuccInfo *pstSubSuccInfo)
{
    SubscribeBody stBody;
    stBody.strIPAddress = getLocalAddress();
    stBody.udwPort = CAlarmServerThreadOVRA_Old::getPort();
    stBody.udwType = stSubInfo.udwSubscribeType;
    stBody.udwImagePushMode = stSubInfo.udwImagePushMode;
    stBody.udwLibIDNum = stSubInfo.udwLibIDNum;
    stBody.udwLibIDSent = std::min(stSubInfo.udwLibIDNum, kMaxLibIDs);
    for (uint32_t i = 0; i < stBody.udwLibIDSent; ++i) {
        stBody.astLibID[i].udwLibID = stSubInfo.audwLibID[i];
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kSubscribeBody, stBody, strBody, true,
                                    stSubInfo.udwLibIDNum == 0 ? kOmitCondition : 0);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/System/Event/Subscription", strBody,
                       [&](const cJSON *pData) {
                           if (pstSubSuccInfo == nullptr) {
                               return 0u;
                           }
                           uint32_t udwGet = CJsonFunc::GetUIntByKey(pData, "ID", pstSubSuccInfo->udwSubscribeID);
                           if (udwGet != 0) {
                               KLOG_ERR("subscibeOvraAlarm ID response fail, retcode : %d", udwGet);
                               return udwGet;
                           }
                           return ovraReadRecord(pData, kSubscribeReply, *pstSubSuccInfo);
                       });
}

uint32_t CPeopleLibOVRA::reNewOvraAlarm(uint32_t udwSubscribeID)
{
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kRenewBody, RenewBody{0}, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/System/Event/Subscription/%u", udwSubscribeID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CPeopleLibOVRA::unSubscribeOvraAlarm(uint32_t udwSubscribeID)
{
    OvraPath<512> path("/OVRA/V1.0/System/Event/Subscription/%u", udwSubscribeID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

}  // namespace ns_Velkit
