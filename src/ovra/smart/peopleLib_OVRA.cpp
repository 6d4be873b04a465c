// People-library area: person libraries, persons and their pictures, and the
// alarm subscription on the normal road.
#include "src/ovra/smart/peopleLib_OVRA.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "src/core/QueryLists.h"
#include "src/core/report_threads.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/person_record.h"
#include "src/ovra/smart/smart_query.h"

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

// ---- person libraries

constexpr uint32_t kSelfDevice = 0xFFFFFFFFu;

constexpr OvraField kPersonLib[] = {
    OVRA_U32(PersonLibInfo, udwID, "ID"),
    OVRA_TEXT(PersonLibInfo, szName, "Name"),
    OVRA_U32(PersonLibInfo, udwType, "Type"),
    OVRA_U32(PersonLibInfo, udwPersonNum, "PersonNum"),
    OVRA_U32(PersonLibInfo, udwFaceNum, "FaceNum"),
    OVRA_U32(PersonLibInfo, udwMemberNum, "MemberNum"),
    OVRA_U32(PersonLibInfo, udwLastChange, "LastChange"),
    OVRA_TEXT(PersonLibInfo, szBelongIndex, "BelongIndex"),
    OVRA_U32(PersonLibInfo, udwIsMonitored, "IsMonitored").readOnly(),
};

const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

uint32_t readCount(const cJSON *pObj, const char *pszKey)
{
    uint32_t udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pObj, pszKey, udwCount);
    return udwCount;
}

// ---- persons

// The per-person answers of an upload: min(the reply's list, the caller's
// room) results, each with the faces it lists (at most 8).
// Hand-built: a list of lists: results cut to the list and the room whatever Num says, faces cut to 8.
uint32_t readPersonResults(const cJSON *pData, PersonResultList &stResult)
{
    const cJSON *pList = arrayOf(pData, "PersonList");
    if (pList == nullptr) {
        KLOG_ERR("PersonList is NULL");
        return kErrUnspecified;
    }
    const uint32_t udwNum = std::min(static_cast<uint32_t>(cJSON_GetArraySize(pList)), stResult.udwNum);
    const cJSON *pItem = pList->child;
    for (uint32_t i = 0; stResult.pstResultList != nullptr && i < udwNum && pItem != nullptr;
         ++i, pItem = pItem->next) {
        PersonResultInfo &stInfo = stResult.pstResultList[i];
        (void)CJsonFunc::GetUIntByKey(pItem, "ReqSeq", stInfo.udwReqSeq);
        (void)CJsonFunc::GetUIntByKey(pItem, "PersonID", stInfo.udwPersonID);
        (void)CJsonFunc::GetUIntByKey(pItem, "FaceNum", stInfo.udwFaceNum);
        const cJSON *pFaces = arrayOf(pItem, "FaceList");
        stInfo.udwFaceNum = std::min<uint32_t>({stInfo.udwFaceNum, KORVAL_MAX_PERSON_IMAGE_NUM,
                                                pFaces != nullptr ? static_cast<uint32_t>(cJSON_GetArraySize(pFaces)) : 0u});
        const cJSON *pFace = pFaces != nullptr ? pFaces->child : nullptr;
        for (uint32_t j = 0; j < stInfo.udwFaceNum && pFace != nullptr; ++j, pFace = pFace->next) {
            (void)CJsonFunc::GetUIntByKey(pFace, "FaceID", stInfo.astFaceList[j].udwFaceID);
            (void)CJsonFunc::GetUIntByKey(pFace, "ResultCode", stInfo.astFaceList[j].udwResultCode);
        }
    }
    stResult.udwNum = udwNum;
    return 0;
}

}  // namespace

uint32_t CPeopleLibOVRA::getPersonLibList(CPersonAndVehicleLibQryList *pList, uint32_t udwDevID)
{
    OVRA_REQUIRE(pList);
    OvraPath<1024> path = udwDevID != kSelfDevice
                              ? OvraPath<1024>("/OVRA/V1.0/PeopleLibraries/BasicInfo?DevID=%d",
                                               static_cast<int32_t>(udwDevID))
                              : OvraPath<1024>("/OVRA/V1.0/PeopleLibraries/BasicInfo");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        // Hand-built: the entries go onto the caller's query list, as many as Num says and the list holds.
        const uint32_t udwNum = readCount(pData, "Num");
        const cJSON *pLibs = arrayOf(pData, "LibList");
        if (pLibs == nullptr) {
            KLOG_ERR("Parse responce fail, retcode : %d", 0);
            return kErrUnspecified;
        }
        const cJSON *pItem = pLibs->child;
        for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
            PersonLibInfo stInfo{};
            (void)ovraReadRecord(pItem, kPersonLib, stInfo);
            pList->push(stInfo);
        }
        return 0u;
    });
}

uint32_t CPeopleLibOVRA::createPersonLibInfo(const PersonLibInfo *pstInfo, uint32_t *pudwID)
{
    if (pstInfo == nullptr || pudwID == nullptr) {
        return ovraNullArgument(nullptr, pstInfo == nullptr ? "pstPersonLibInfo" : "pudwID", OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kPersonLib, *pstInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/PeopleLibraries/BasicInfo", strBody,
                       [&](const cJSON *pData) {
                           // Hand-built: one key into the argument, no record behind it.
                           (void)CJsonFunc::GetUIntByKey(pData, "ID", *pudwID);
                           return 0u;
                       });
}

uint32_t CPeopleLibOVRA::modifyPersonLibInfo(const PersonLibList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstPersonLibList", OVRA_HERE);
    }
    // Hand-built: the count goes out as given while a null list goes out empty.
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pLibs = nullptr;
    uint32_t udwRet = 0;
    if (pBody == nullptr || cJSON_AddNumberToObject(pBody, "Num", pstList->udwNum) == nullptr ||
        (pLibs = cJSON_AddArrayToObject(pBody, "LibList")) == nullptr) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    // Without an array the list goes out empty.
    for (uint32_t i = 0; udwRet == 0 && pstList->pstLibList != nullptr && i < pstList->udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || !cJSON_AddItemToArray(pLibs, pItem)) {
            cJSON_Delete(pItem);
            udwRet = KORVAL_E_NO_MEMORY;
        } else {
            udwRet = ovraWriteRecord(pItem, kPersonLib, pstList->pstLibList[i]);
        }
    }
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/PeopleLibraries/BasicInfo", pBody, true, nullptr);
}

uint32_t CPeopleLibOVRA::deletePersonLibInfo(uint32_t udwLibID, const FlagInfo *pstFlag)
{
    if (pstFlag == nullptr) {
        return ovraNullArgument(nullptr, "pstFlagInfo", OVRA_HERE);
    }
    // Hand-built: one key from the argument, no record behind it.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr && cJSON_AddBoolToObject(pBody, "IsDeleteMember", pstFlag->udwIsDeleteMember != 0) == nullptr) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u?DevID=%u", udwLibID, pstFlag->udwDevID);
    return OVRA_SEND_JSON(OvraVerb::Delete, path, pBody, true, nullptr);
}

uint32_t CPeopleLibOVRA::addPersonInfo(uint32_t udwLibID, const PersonInfoList *pstList, PersonResultList *pstResult)
{
    if (pstList == nullptr || pstResult == nullptr) {
        return ovraNullArgument(nullptr, pstList == nullptr ? "pstPersonInfoList" : "pstPersonResultList", OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = buildPersonUpload(*pstList, false, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People", udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody,
                       [&](const cJSON *pData) { return readPersonResults(pData, *pstResult); });
}

uint32_t CPeopleLibOVRA::modifyPersonInfo(uint32_t udwLibID, const PersonInfoList *pstList,
                                          PersonResultList *pstResult)
{
    if (pstList == nullptr || pstResult == nullptr) {
        return ovraNullArgument(nullptr, pstList == nullptr ? "pstPersonInfoList" : "pstPersonResultList", OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = buildPersonUpload(*pstList, true, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People", udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody,
                       [&](const cJSON *pData) { return readPersonResults(pData, *pstResult); });
}

uint32_t CPeopleLibOVRA::deletePersonInfo(uint32_t udwLibID, uint32_t udwPersonID, uint32_t /*udwUnused*/)
{
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People/%u", udwLibID, udwPersonID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CPeopleLibOVRA::getPersonMemberInfo(uint32_t udwPersonID, OvraPersonInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstPersonInfo", OVRA_HERE);
    }
    OvraPath<512> path("/OVRA/V1.0/PeopleLibraries/People/%u", udwPersonID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return readPersonRecord(pData, *pstInfo, PersonTarget::Caller);
    });
}

uint32_t CPeopleLibOVRA::getPersonInfoList(uint32_t udwLibID, const QueryCondList *pstCond,
                                           ListQueryResult *pstResult, CPersonInfoQryList *pList)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(
            nullptr, pstCond == nullptr ? "pstQueryInfo" : (pstResult == nullptr ? "pstQueryResultInfo" : "pList"),
            OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = ovraQueryCondListBody(*pstCond, "QueryInfos", strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<1024> path("/OVRA/V1.0/PeopleLibraries/%u/People/Info", udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        // Hand-built: the count sits in the page object; the persons go through the person reader onto the query list.
        (void)CJsonFunc::GetUIntByKey(pData, "Total", pstResult->udwTotal);
        (void)CJsonFunc::GetUIntByKey(pData, "Offset", pstResult->udwOffset);
        const cJSON *pPage = jsonMember(pData, "PersonList");
        if (pPage == nullptr) {
            return 0u;
        }
        uint32_t udwNum = 0;
        if (CJsonFunc::GetUIntByKey(pPage, "Num", udwNum) == 0) {
            pstResult->udwNum = udwNum;
        }
        const cJSON *pPersons = arrayOf(pPage, "PersonInfoList");
        if (pPersons == nullptr) {
            return 0u;
        }
        // Only the persons the page holds are queued, whatever its count
        // says, and no more than the caller asked.
        const uint32_t udwCount = std::min(queryLimited(udwNum, pstCond->udwLimit),
                                           static_cast<uint32_t>(cJSON_GetArraySize(pPersons)));
        return pList->readItems(pPersons->child, udwCount, [&](const cJSON *pThis, OvraPersonInfo &stInfo) {
            return readPersonRecord(pThis, stInfo, PersonTarget::Queued);
        });
    });
}

uint32_t CPeopleLibOVRA::subscibeOvraAlarm(const OvraSubscribeInfo &stSubInfo, OvraSubscribeSuccInfo *pstSubSuccInfo)
{
    SubscribeBody stBody;
    stBody.strIPAddress = getLocalAddress();
    stBody.udwPort = ovraAlarmServerPort();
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
                           // Hand-built: a missing ID answers the getter's own code.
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
