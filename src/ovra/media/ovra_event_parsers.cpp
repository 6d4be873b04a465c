// Readers of the event messages Ovra devices push: the general alarm and
// event records, resource changes, passenger-flow reports and alarm-listen
// pushes. A missing key leaves its field at the default written first; only
// the keys named below make a reader fail.
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

using namespace push_read;

namespace {

constexpr uint32_t kUnknownType = 65535;
constexpr uint32_t kKindUnset = 255;
constexpr uint32_t kKindAlarm = 0;
constexpr uint32_t kKindResource = 1;
constexpr int32_t kNoSubType = 0x7FFFFFFF;
constexpr int32_t kSrcTypeUnset = 65535;
constexpr int32_t kSrcTypeMissing = 8;
constexpr int32_t kSrcTypeChannel = 9;  // source ID = channel * 100 + index
constexpr uint32_t kInputAlarmOn = 7;
constexpr uint32_t kInputAlarmOff = 8;
constexpr uint32_t kAlarmPointEvent = 1402;
constexpr uint32_t kDoorEvent = 1403;
constexpr uint32_t kInlineResources = 1024;
constexpr uint32_t kResChangeEntries = 64;
constexpr uint32_t kReferenceSize = 260;

// The related objects of a pushed alarm: n = the smaller of the count sent
// and the list's length, each entry read from its list item.
// Hand-built: the objects go into an array allocated to the count cut to the list.
uint32_t readRelatedObjects(const cJSON *pRelated, bool bPresetType, OvraRelatedObject *&pList)
{
    int32_t dwNum = 0;
    readInt(pRelated, "ObjectNum", dwNum);
    const cJSON *pItems = jsonMember(pRelated, "ObjectList");
    if (pItems == nullptr || !cJSON_IsArray(pItems) || dwNum <= 0) {
        return 0;
    }
    uint32_t udwLen = static_cast<uint32_t>(cJSON_GetArraySize(pItems));
    uint32_t udwNum = static_cast<uint32_t>(dwNum) < udwLen ? static_cast<uint32_t>(dwNum) : udwLen;
    if (udwNum == 0) {
        return 0;
    }
    pList = newClearedArray<OvraRelatedObject>(udwNum);
    if (pList == nullptr) {
        return 0;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pItems->child; pItem != nullptr && i < udwNum; pItem = pItem->next, ++i) {
        if (bPresetType) {
            pList[i].udwObjectType = kUnknownType;
        }
        readUInt(pItem, "ObjectType", pList[i].udwObjectType);
        readUInt(pItem, "ObjectID", pList[i].udwObjectID);
    }
    return udwNum;
}

// Hand-built: the alarm type comes as a name turned into a code, and the source ID splits by its type.
void readAlarmInfoV30(const cJSON *pAlarm, AlarmInfoV30 &st)
{
    st.udwReportKind = kKindAlarm;
    std::string strType;
    st.udwAlarmType = CJsonFunc::GetStdString(pAlarm, "AlarmType", strType) == 0
                          ? COvraManager::getAlarmTypeByName(strType.c_str())
                          : kUnknownType;
    readInt(pAlarm, "AlarmSubType", st.dwAlarmSubType);
    readInt(pAlarm, "AlarmLevel", st.dwAlarmLevel);
    (void)CJsonFunc::GetINT64(pAlarm, "TimeStamp", st.ddwTimeStamp);
    readInt(pAlarm, "AlarmSeq", st.dwAlarmSeq);
    readUInt(pAlarm, "IsAlarmSnapExisted", st.udwIsAlarmSnapExisted);
    readText(pAlarm, "AlarmSrcName", st.szAlarmSrcName);
    int32_t dwSrcID = 0;
    readInt(pAlarm, "AlarmSrcID", dwSrcID);
    if (CJsonFunc::GetINT32(pAlarm, "AlarmSrcType", st.dwAlarmSrcType) != 0) {
        st.dwAlarmSrcType = kSrcTypeMissing;
    }
    readText(pAlarm, "DeviceID", st.szDeviceID);
    readText(pAlarm, "RelatedID", st.szRelatedID);

    bool bInput = st.udwAlarmType == kInputAlarmOn || st.udwAlarmType == kInputAlarmOff;
    if (st.dwAlarmSrcType == kSrcTypeChannel || bInput) {
        st.dwChannelID = dwSrcID / 100;
        st.wIndex = static_cast<uint16_t>(dwSrcID % 100);
        if (bInput) {
            st.dwAlarmSrcType = dwSrcID;
        }
    } else if (st.dwAlarmSrcType < 0 || st.dwAlarmSrcType > 7) {
        st.dwChannelID = dwSrcID;
        st.wIndex = 0;
        st.dwAlarmSrcType = dwSrcID;
    } else {
        st.dwChannelID = 0;
        st.wIndex = static_cast<uint16_t>(dwSrcID);
    }
}

// The resource list: the first 1,024 inline, the rest in an array of their
// own. 0, 205 for an empty list, 202 for an item that cannot be read.
// Hand-built: the first 1,024 go inline and the rest into an array allocated for them.
uint32_t readResources(const cJSON *pRoot, const cJSON *pList, const char *pszBuf, AlarmInfoV30 &st)
{
    st.udwReportKind = kKindResource;
    st.udwAction = kKindUnset;
    uint32_t udwCount = cJSON_IsArray(pList) ? static_cast<uint32_t>(cJSON_GetArraySize(pList)) : 0;
    if (udwCount == 0) {
        KLOG_ERR("Event info list is empty, Buf : %s", pszBuf);
        return KORVAL_E_FIND_HANDLE;
    }
    if (udwCount > kInlineResources) {
        uint32_t udwOut = udwCount - kInlineResources;
        KLOG_WAR("Event Num : %d, dwOutSize : %d", udwCount, udwOut);
        st.pstFurtherRes = newClearedArray<OvraResInfo>(udwOut);
        if (st.pstFurtherRes == nullptr) {
            udwCount = kInlineResources;  // the count names only what was read
        }
    }
    st.udwResNum = udwCount;
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; i < udwCount; ++i, pItem = pItem != nullptr ? pItem->next : nullptr) {
        if (pItem == nullptr) {
            KLOG_ERR("Event ArrayItem is NULL, Buf : %s", pszBuf);
            KV_DELETE_ARRAY(st.pstFurtherRes);
            st.pstFurtherRes = nullptr;
            return kErrBadReply;
        }
        OvraResInfo &stRes = i < kInlineResources ? st.astResInfo[i] : st.pstFurtherRes[i - kInlineResources];
        stRes.udwResType = kKindUnset;
        readInt(pItem, "ResType", stRes.udwResType);
        readInt(pItem, "ResID", stRes.udwResID);
        readInt(pItem, "FirstSubResID", stRes.udwFirstSubResID);
        readInt(pItem, "SecondSubResID", stRes.udwSecondSubResID);
    }
    readInt(pRoot, "Action", st.udwAction);
    return 0;
}

void readPointOrDoor(const cJSON *pEvent, uint32_t udwAlarmType, AlarmInfoV30 &st)
{
    st.udwReportKind = kKindAlarm;
    st.udwAlarmType = udwAlarmType;
    readInt(pEvent, "AlarmType", st.dwAlarmSubType);
    readInt(pEvent, "AlarmLevel", st.dwAlarmLevel);
    (void)CJsonFunc::GetINT64(pEvent, "TimeStamp", st.ddwTimeStamp);
    readInt(pEvent, "AlarmSeq", st.dwAlarmSeq);
    readInt(pEvent, "AlarmSrcID", st.dwAlarmSrcType);
    readText(pEvent, "AlarmSrcName", st.szAlarmSrcName);
}

// Ovra alarm name to SDK alarm type: the name's Ovra code, then its row of
// the type map; a code without a row stays as it is.
uint32_t ovraAlarmTypeOf(const char *pszName)
{
    uint32_t udwCode = kUnknownType;
    if (!tableCodeOf(OvraAlarmEventTable, pszName, udwCode)) {
        return kUnknownType;
    }
    uint32_t udwType = udwCode;
    (void)tableSecondOf(OvraAlarmTypeMapTable, udwCode, udwType);
    return udwType;
}

}  // namespace

void freeAlarmLists(OvraAlarmInfo &stInfo)
{
    KV_DELETE_ARRAY(stInfo.pstObjectList);
    stInfo.pstObjectList = nullptr;
}

void freeAlarmLists(AlarmInfoV30 &stInfo)
{
    KV_DELETE_ARRAY(stInfo.pstRelatedObjects);
    stInfo.pstRelatedObjects = nullptr;
    KV_DELETE_ARRAY(stInfo.pstFurtherRes);
    stInfo.pstFurtherRes = nullptr;
}

// Hand-built: which record is read depends on which part the push carries.
uint32_t COvraManager::parseOVRAEventMsg(const char *pszBuf, AlarmInfoV30 *pstReportInfo, char *pszReference)
{
    if (pszBuf == nullptr || pstReportInfo == nullptr) {
        KLOG_ERR("param is null, Buf : %p, pstReportInfo : %p", static_cast<const void *>(pszBuf),
                 static_cast<void *>(pstReportInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    PushBody root(pszBuf);
    if (!root) {
        KLOG_ERR("Failed to decode response message, Buf : %s", pszBuf);
        return kErrBadReply;
    }
    AlarmInfoV30 &st = *pstReportInfo;
    st.udwReportKind = kKindUnset;
    st.dwAlarmSubType = kNoSubType;
    st.dwAlarmSrcType = kSrcTypeUnset;
    st.audwExtra[4] = 255;
    if (pszReference != nullptr) {
        (void)CJsonFunc::GetStringByKey(root.get(), "Reference", kReferenceSize, pszReference);
    }
    const cJSON *pAlarm = jsonMember(root.get(), "AlarmInfo");
    const cJSON *pResInfos = jsonMember(root.get(), "ResInfos");
    const cJSON *pPoint = jsonMember(root.get(), "AlarmPointEvent");
    const cJSON *pDoor = jsonMember(root.get(), "DoorEvent");
    const cJSON *pRelated = jsonMember(root.get(), "RelatedObjects");
    if (pRelated != nullptr) {
        st.udwRelatedObjectNum = readRelatedObjects(pRelated, true, st.pstRelatedObjects);
    }
    if (pAlarm != nullptr) {
        readAlarmInfoV30(pAlarm, st);
        return 0;
    }
    if (pResInfos != nullptr) {
        return readResources(root.get(), pResInfos, pszBuf, st);
    }
    if (pPoint != nullptr) {
        readPointOrDoor(pPoint, kAlarmPointEvent, st);
        return 0;
    }
    if (pDoor != nullptr) {
        readPointOrDoor(pDoor, kDoorEvent, st);
        return 0;
    }
    return kErrBadReply;
}

// Hand-built: the alarm type comes as a name turned into a code, and the source ID splits by its type.
uint32_t COvraManager::parseOvraAlarmData(const char *pszBuf, OvraAlarmInfo *pstOvraAlarmData)
{
    if (pszBuf == nullptr) {
        KLOG_ERR("parseOvraAlarmData. Invalid param, pszBuf : %p", static_cast<const void *>(pszBuf));
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstOvraAlarmData == nullptr) {
        KLOG_ERR("parseOvraAlarmData. Invalid param, pstOvraAlarmData : %p", static_cast<void *>(pstOvraAlarmData));
        return KORVAL_E_INVALID_PARAM;
    }
    if (!PushBody::acceptable(pszBuf)) {
        KLOG_ERR("Parse response msg fail, return buf : %s", pszBuf);
        KLOG_ERR("fail, retcode : %d, Data : %s", -1, pszBuf);
        return kErrUnspecified;
    }
    char szReference[1024] = {};
    cJSON *pAlarm = nullptr;
    cJSON *pRoot = nullptr;
    cJSON *pRelated = nullptr;
    int32_t dwRet = parseOvraJson(pszBuf, sizeof(szReference), szReference, &pAlarm, &pRoot, &pRelated);
    if (dwRet != 0) {
        KLOG_ERR("fail, retcode : %d, Data : %s", dwRet, pszBuf);
        return kErrUnspecified;
    }
    std::unique_ptr<cJSON, void (*)(cJSON *)> tree(pRoot, cJSON_Delete);
    OvraAlarmInfo &st = *pstOvraAlarmData;
    char szType[64] = {};
    readText(pAlarm, "AlarmType", szType);
    st.udwAlarmType = ovraAlarmTypeOf(szType);
    (void)CJsonFunc::GetINT64(pAlarm, "TimeStamp", st.ddwTimeStamp);
    int32_t dwSrcID = 0;
    readInt(pAlarm, "AlarmSrcID", dwSrcID);
    readInt(pAlarm, "AlarmSrcType", st.dwAlarmSrcType);
    readText(pAlarm, "DeviceID", st.szDeviceID);
    readText(pAlarm, "RelatedID", st.szRelatedID);
    // The count names only the objects read: none without a list.
    st.udwObjectNum = pRelated != nullptr ? readRelatedObjects(pRelated, false, st.pstObjectList) : 0;
    if (st.dwAlarmSrcType == kSrcTypeChannel) {
        st.dwChannelID = dwSrcID / 100;
        st.wIndex = static_cast<uint16_t>(dwSrcID % 100);
    } else {
        st.dwChannelID = dwSrcID;
    }
    return 0;
}

// Hand-built: Num stays as the device sent it while the list fills at most the inline room.
uint32_t COvraManager::parseOvraEventData(const char *pszBuf, OvraResChangeInfo *pstResChangeInfo)
{
    PushBody root(pszBuf);
    if (!root || pstResChangeInfo == nullptr) {
        KLOG_ERR("Parse response msg fail, return buf : %s", pszBuf != nullptr ? pszBuf : "");
        return kErrUnspecified;
    }
    OvraResChangeInfo &st = *pstResChangeInfo;
    readText(root.get(), "Reference", st.szReference);
    readUInt(root.get(), "Action", st.udwAction);
    readUInt(root.get(), "Num", st.udwNum);
    const cJSON *pList = jsonMember(root.get(), "ResInfos");
    if (pList == nullptr) {
        KLOG_ERR("Parse ResInfos fail,ResChangeList is NULL");
        return KORVAL_E_JSON_NODE;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < kResChangeEntries; pItem = pItem->next, ++i) {
        readUInt(pItem, "ResType", st.astResChangeInfo[i].udwResType);
        readUInt(pItem, "ResID", st.astResChangeInfo[i].udwResID);
    }
    return 0;
}

// Hand-built: a missing part is logged with the whole message, which fixed texts cannot carry.
uint32_t COvraManager::parsePassengerFlowData(const char *pszBuf, PassengerFlowInfo *pstInfo)
{
    if (pszBuf == nullptr || pstInfo == nullptr) {
        KLOG_ERR("Invalid param. pszBuf : %p", static_cast<const void *>(pszBuf));
        return KORVAL_E_INVALID_PARAM;
    }
    PushBody root(pszBuf);
    if (!root) {
        KLOG_ERR("Parse fail, buffer : %s", pszBuf);
        return kErrUnspecified;
    }
    if (parseChannelID(pszBuf, pstInfo->udwChannelID) != 0) {
        KLOG_ERR("Parse channel ID fail, buffer : %s", pszBuf);
        return kErrUnspecified;
    }
    (void)CJsonFunc::GetINT64(root.get(), "ReportTime", pstInfo->ddwReportTime);
    const cJSON *pObject = jsonMember(root.get(), "ObjectInfo");
    if (pObject == nullptr) {
        KLOG_ERR("Parse ObjectInfo fail, msg: %s", pszBuf);
        return KORVAL_E_JSON_NODE;
    }
    const cJSON *pCounting = jsonMember(pObject, "PeopleCounting");
    if (pCounting == nullptr) {
        KLOG_ERR("Parse PeopleCounting fail, msg: %s", pszBuf);
        return KORVAL_E_JSON_NODE;
    }
    readInt(pCounting, "Interval", pstInfo->dwInterval);
    readInt(pCounting, "InNum", pstInfo->dwInNum);
    readInt(pCounting, "OutNum", pstInfo->dwOutNum);
    readInt(pCounting, "TotalInNum", pstInfo->dwTotalInNum);
    readInt(pCounting, "TotalOutNum", pstInfo->dwTotalOutNum);
    return 0;
}

// Hand-built: the alarm object and its tree go back to the caller, no record behind them.
int32_t COvraManager::parseAlarmResponse(const char *pszBuf, cJSON **ppAlarmInfo, cJSON **ppRoot)
{
    PushBody root(pszBuf);
    if (!root) {
        KLOG_ERR("Parse response msg fail, return buf : %s", pszBuf != nullptr ? pszBuf : "");
        return -1;
    }
    cJSON *pAlarm = jsonMember(root.get(), "AlarmInfo");
    if (pAlarm == nullptr) {
        KLOG_ERR("Get AlarmInfo fail, return buf : %s", pszBuf);
        return -1;
    }
    if (ppAlarmInfo != nullptr) {
        *ppAlarmInfo = pAlarm;
    }
    cJSON *pTree = root.release();
    if (ppRoot != nullptr) {
        *ppRoot = pTree;
    } else {
        cJSON_Delete(pTree);
    }
    return 0;
}

// Hand-built: the alarm type comes as a name turned into a code.
uint32_t COvraManager::getAlarmListenInfo(const char *pszBuf, AlarmListenHead *pstHead)
{
    cJSON *pAlarm = nullptr;
    cJSON *pRoot = nullptr;
    int32_t dwRet = parseAlarmResponse(pszBuf, &pAlarm, &pRoot);
    if (dwRet != 0 || pstHead == nullptr) {
        KLOG_ERR("Parse responce fail, retcode : %d, response : %s", dwRet, pszBuf != nullptr ? pszBuf : "");
        cJSON_Delete(pRoot);
        return 0;
    }
    std::unique_ptr<cJSON, void (*)(cJSON *)> tree(pRoot, cJSON_Delete);
    const cJSON *pType = jsonMember(pAlarm, "AlarmType");
    if (pType == nullptr) {
        KLOG_ERR("Parse AlarmType fail, retcode : %d, response : %s", 204, pszBuf);
        return 0;
    }
    readInt(pAlarm, "AlarmSrcType", pstHead->dwAlarmSrcType);
    readInt(pAlarm, "AlarmSrcID", pstHead->dwAlarmSrcID);
    (void)CJsonFunc::GetINT64(pAlarm, "TimeStamp", pstHead->ddwTimeStamp);
    pstHead->udwAlarmCode = kUnknownType;
    if (cJSON_IsString(pType) && pType->valuestring != nullptr) {
        (void)tableCodeOf(AlarmListenTypeTable, pType->valuestring, pstHead->udwAlarmCode);
    }
    return 1;
}

}  // namespace ns_Velkit
