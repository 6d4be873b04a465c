// Alarm area: alarm plans (base information, linkage rules, alarm sources)
// and alarm levels.
#include <cjson/cJSON.h>

#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/media/alarm_OVRA.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

// The flags go out as JSON booleans and read back from a boolean or a number.
constexpr OvraField kBaseInfo[] = {
    OVRA_U32(AlarmPlanBaseInfo, udwPlanID, "PlanID"),
    OVRA_TEXT(AlarmPlanBaseInfo, szName, "Name"),
    OVRA_TEXT(AlarmPlanBaseInfo, szDesc, "Desc"),
    OVRA_U32(AlarmPlanBaseInfo, udwPlanType, "PlanType"),
    OVRA_U32(AlarmPlanBaseInfo, udwTimeTemplateID, "TimeTemplateID"),
    OVRA_TEXT(AlarmPlanBaseInfo, szTimeTemplateName, "TimeTemplateName"),
    OVRA_BOOL(AlarmPlanBaseInfo, udwPlanEnable, "PlanEnable"),
    OVRA_BOOL(AlarmPlanBaseInfo, udwCloudLinkageEnabled, "CloudLinkageEnabled"),
};

uint32_t parseAlarmPlanBaseInfo(const cJSON *pJsAlarmPlanBaseInfo, AlarmPlanBaseInfo *pstAlarmPlanBaseInfo)
{
    if (pJsAlarmPlanBaseInfo == nullptr || pstAlarmPlanBaseInfo == nullptr) {
        KLOG_ERR("null pointer,pJsAlarmPlanBaseInfo:%p, pstAlarmPlanBaseInfo:%p",
                 static_cast<const void *>(pJsAlarmPlanBaseInfo), static_cast<void *>(pstAlarmPlanBaseInfo));
        return KORVAL_E_NULL_OBJECT;
    }
    // Texts are read up to 511 characters.
    return ovraReadRecord(pJsAlarmPlanBaseInfo, kBaseInfo, *pstAlarmPlanBaseInfo);
}

uint32_t createAlarmPlanBaseInfo(const AlarmPlanBaseInfo *pstBaseInfo, cJSON *pJsBaseInfo)
{
    if (pstBaseInfo == nullptr || pJsBaseInfo == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    return ovraWriteRecord(pJsBaseInfo, kBaseInfo, *pstBaseInfo);
}

// ---- alarm sources

constexpr OvraField kSrcName[] = {OVRA_TEXT(AlarmSrcInfo, szAlarmSrcName, "AlarmSrcName")};

// Hand-built: the alarm type and subtype go out as names of the caller's codes.
uint32_t addAlarmSource(cJSON *pList, const AlarmSrcInfo &stSrc)
{
    std::string strType;
    std::string strSubType;
    if (COvraManager::getAlarmTypeName(stSrc.udwAlarmType, strType) != 0) {
        KLOG_INF("convert alarm type to string fail, type:%d", static_cast<int32_t>(stSrc.udwAlarmType));
        strType.clear();
    }
    if (COvraManager::getAlarmSubTypeName(stSrc.udwAlarmSubType, strSubType) != 0) {
        KLOG_INF("convert alarm sub type to string fail, type:%d", static_cast<int32_t>(stSrc.udwAlarmSubType));
        strSubType.clear();
    }
    cJSON *pSrc = cJSON_CreateObject();
    if (pSrc == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddItemToArray(pList, pSrc);
    const bool bOk = cJSON_AddStringToObject(pSrc, "AlarmType", strType.c_str()) != nullptr &&
                     cJSON_AddStringToObject(pSrc, "AlarmSubType", strSubType.c_str()) != nullptr &&
                     cJSON_AddNumberToObject(pSrc, "AlarmSrcID", static_cast<double>(stSrc.udwAlarmSrcID)) != nullptr;
    return bOk ? ovraWriteRecord(pSrc, kSrcName, stSrc) : KORVAL_E_NO_MEMORY;
}

// The name and the ID; the text up to 511 characters as the device's
// other texts.
constexpr uint32_t kSrcNameRead = 512;
// Hand-built: the alarm type and subtype come as names that are turned into codes.
void readAlarmSource(const cJSON *pSrc, AlarmSrcInfo &stSrc)
{
    std::string strName;
    if (CJsonFunc::GetStdString(pSrc, "AlarmType", strName) == 0) {
        stSrc.udwAlarmType = COvraManager::getAlarmTypeByName(strName.c_str());
    }
    if (CJsonFunc::GetStdString(pSrc, "AlarmSubType", strName) == 0) {
        stSrc.udwAlarmSubType = COvraManager::getAlarmSubTypeByName(strName.c_str());
    }
    (void)CJsonFunc::GetUIntByKey(pSrc, "AlarmSrcID", stSrc.udwAlarmSrcID);
    (void)CJsonFunc::GetStringByKey(pSrc, "AlarmSrcName", kSrcNameRead, stSrc.szAlarmSrcName);
}

cJSON *addNumber(cJSON *pObj, const char *pszKey, uint32_t udwValue)
{
    return cJSON_AddNumberToObject(pObj, pszKey, static_cast<double>(udwValue));
}

constexpr const char *kPlansPath = "/OVRA/V1.0/Alarm/AlarmPlans";

// Hand-built: rules nest sources and actions behind the caller's pointers, each action through its codec.
// The plan JSON of add and modify.
uint32_t createAlarmPlanJson(CAlarmOVRA &area, const AlarmPlanInfo &stPlan, cJSON *pJsPlan)
{
    cJSON *pBase = cJSON_AddObjectToObject(pJsPlan, "AlarmPlanBaseInfo");
    uint32_t udwRet = pBase != nullptr ? createAlarmPlanBaseInfo(&stPlan.stBaseInfo, pBase) : KORVAL_E_NO_MEMORY;
    if (udwRet != 0 || stPlan.udwLinkageRuleNum == 0) {
        return udwRet;
    }
    if (stPlan.pstLinkageRule == nullptr) {
        KLOG_ERR("need malloc memory, Num:%d", static_cast<int32_t>(stPlan.udwLinkageRuleNum));
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    cJSON *pRules = nullptr;
    if (addNumber(pJsPlan, "LinkageRuleNum", stPlan.udwLinkageRuleNum) == nullptr ||
        (pRules = cJSON_AddArrayToObject(pJsPlan, "LinkageRuleList")) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < stPlan.udwLinkageRuleNum; ++i) {
        const LinkageRuleInfo &stRule = stPlan.pstLinkageRule[i];
        cJSON *pRule = cJSON_CreateObject();
        if (pRule == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddItemToArray(pRules, pRule);
        if (addNumber(pRule, "LinkageRuleID", stRule.udwLinkageRuleID) == nullptr ||
            addNumber(pRule, "AlarmSrcNum", stRule.udwAlarmSrcNum) == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        if (stRule.udwAlarmSrcNum != 0) {
            if (stRule.pstAlarmSrc == nullptr) {
                KLOG_ERR("need malloc memory, Num:%d", static_cast<int32_t>(stRule.udwAlarmSrcNum));
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            cJSON *pSrcs = cJSON_AddArrayToObject(pRule, "AlarmSrcList");
            if (pSrcs == nullptr) {
                return KORVAL_E_NO_MEMORY;
            }
            for (uint32_t k = 0; k < stRule.udwAlarmSrcNum; ++k) {
                udwRet = addAlarmSource(pSrcs, stRule.pstAlarmSrc[k]);
                if (udwRet != 0) {
                    return udwRet;
                }
            }
        }
        if (addNumber(pRule, "LinkageActionNum", stRule.udwLinkageActionNum) == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        if (stRule.udwLinkageActionNum != 0) {
            cJSON *pActs = cJSON_AddArrayToObject(pRule, "LinkageActionList");
            udwRet = pActs != nullptr
                         ? area.createLinkActList(stRule.udwLinkageActionNum, stRule.pstLinkageAction, pActs)
                         : KORVAL_E_NO_MEMORY;
            if (udwRet != 0) {
                KLOG_ERR("create alarm linkage list fail");
                return udwRet;
            }
        }
    }
    return 0;
}

// One rule of a plan reply into the caller's rule.
uint32_t parseLinkageRule(CAlarmOVRA &area, const cJSON *pJsRule, const DevLoginInfo &stLogin, LinkageRuleInfo &stRule)
{
    (void)CJsonFunc::GetUIntByKey(pJsRule, "LinkageRuleID", stRule.udwLinkageRuleID);
    uint32_t udwSrcNum = 0;
    (void)CJsonFunc::GetUIntByKey(pJsRule, "AlarmSrcNum", udwSrcNum);
    if (udwSrcNum == 0) {
        stRule.udwAlarmSrcNum = 0;
    } else if (udwSrcNum > stRule.udwAlarmSrcNum || stRule.pstAlarmSrc == nullptr) {
        KLOG_ERR("need malloc memory, user num:%d,alarm src num:%d,list:%p", static_cast<int32_t>(stRule.udwAlarmSrcNum),
                 static_cast<int32_t>(udwSrcNum), static_cast<void *>(stRule.pstAlarmSrc));
        stRule.udwAlarmSrcNum = udwSrcNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    } else {
        const cJSON *pSrcs = jsonMember(pJsRule, "AlarmSrcList");
        if (!cJSON_IsArray(pSrcs)) {
            KLOG_ERR("user num:%d,alarm src num:%d,AlarmSrcList:%p", static_cast<int32_t>(stRule.udwAlarmSrcNum),
                     static_cast<int32_t>(udwSrcNum), static_cast<const void *>(pSrcs));
            return kErrBadReply;
        }
        const uint32_t udwSize = static_cast<uint32_t>(cJSON_GetArraySize(pSrcs));
        stRule.udwAlarmSrcNum = udwSrcNum < udwSize ? udwSrcNum : udwSize;
        uint32_t k = 0;
        for (const cJSON *pSrc = pSrcs->child; pSrc != nullptr && k < stRule.udwAlarmSrcNum; pSrc = pSrc->next, ++k) {
            readAlarmSource(pSrc, stRule.pstAlarmSrc[k]);
        }
    }

    uint32_t udwActNum = 0;
    (void)CJsonFunc::GetUIntByKey(pJsRule, "LinkageActionNum", udwActNum);
    if (stRule.udwLinkageActionNum < udwActNum || stRule.pstLinkageAction == nullptr) {
        KLOG_ERR("need more memory, link num:%d, user num:%d, user data:%p", static_cast<int32_t>(udwActNum),
                 static_cast<int32_t>(stRule.udwLinkageActionNum), static_cast<void *>(stRule.pstLinkageAction));
        stRule.udwLinkageActionNum = udwActNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (udwActNum == 0) {
        stRule.udwLinkageActionNum = 0;
        return 0;
    }
    const cJSON *pActs = jsonMember(pJsRule, "LinkageActionList");
    if (pActs == nullptr) {
        KLOG_ERR("LinkageActionList is null, num:%d", static_cast<int32_t>(udwActNum));
        return kErrBadReply;
    }
    uint32_t udwRet = area.parseLinkActList(pActs, stLogin, udwActNum, stRule.pstLinkageAction);
    stRule.udwLinkageActionNum = udwActNum;
    if (udwRet != 0) {
        KLOG_ERR("parse Linkage Action list fail, iRet:%d", static_cast<int32_t>(udwRet));
    }
    return udwRet;
}

uint32_t parseAlarmPlan(CAlarmOVRA &area, const cJSON *pJsAlarmPlan, const DevLoginInfo &stLogin,
                        AlarmPlanInfo *pstAlarmPlanInfo)
{
    if (pJsAlarmPlan == nullptr || pstAlarmPlanInfo == nullptr) {
        KLOG_ERR("null pointer,pJsAlarmPlan:%p, pstAlarmPlanInfo:%p", static_cast<const void *>(pJsAlarmPlan),
                 static_cast<void *>(pstAlarmPlanInfo));
        return KORVAL_E_NULL_OBJECT;
    }
    AlarmPlanInfo &stPlan = *pstAlarmPlanInfo;
    const cJSON *pBase = jsonMember(pJsAlarmPlan, "AlarmPlanBaseInfo");
    if (pBase != nullptr) {
        const uint32_t udwRet = parseAlarmPlanBaseInfo(pBase, &stPlan.stBaseInfo);
        if (udwRet != 0) {
            KLOG_ERR("parse Alarm Plan base info fail!");
            return udwRet;
        }
    }
    uint32_t udwRuleNum = 0;
    (void)CJsonFunc::GetUIntByKey(pJsAlarmPlan, "LinkageRuleNum", udwRuleNum);
    if (udwRuleNum > stPlan.udwLinkageRuleNum || stPlan.pstLinkageRule == nullptr) {
        KLOG_ERR("need malloc memory, data num:%d, user data:%p, user num:%d", static_cast<int32_t>(udwRuleNum),
                 static_cast<void *>(stPlan.pstLinkageRule), static_cast<int32_t>(stPlan.udwLinkageRuleNum));
        stPlan.udwLinkageRuleNum = udwRuleNum;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    if (udwRuleNum == 0) {
        stPlan.udwLinkageRuleNum = 0;
        return 0;
    }
    const cJSON *pRules = jsonMember(pJsAlarmPlan, "LinkageRuleList");
    if (!cJSON_IsArray(pRules)) {
        KLOG_ERR("json format error, num:%d, list id null", static_cast<int32_t>(stPlan.udwLinkageRuleNum));
        return kErrBadReply;
    }
    const uint32_t udwSize = static_cast<uint32_t>(cJSON_GetArraySize(pRules));
    stPlan.udwLinkageRuleNum = udwRuleNum < udwSize ? udwRuleNum : udwSize;
    uint32_t i = 0;
    for (const cJSON *pRule = pRules->child; pRule != nullptr && i < stPlan.udwLinkageRuleNum;
         pRule = pRule->next, ++i) {
        const uint32_t udwRet = parseLinkageRule(area, pRule, stLogin, stPlan.pstLinkageRule[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// The plan JSON built and sent; nothing is sent when it cannot be built.
uint32_t sendAlarmPlan(CAlarmOVRA &area, OvraVerb enVerb, const char *pszPath, const AlarmPlanInfo &stPlan,
                       OvraReply *pReply, const OvraCallSite &site)
{
    cJSON *pBody = cJSON_CreateObject();
    const uint32_t udwRet = pBody != nullptr ? createAlarmPlanJson(area, stPlan, pBody) : KORVAL_E_NO_MEMORY;
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraSendJson(area, enVerb, pszPath, pBody, true, pReply, site);
}

}  // namespace

uint32_t CAlarmOVRA::addAlarmPlan(const AlarmPlanInfo *pstAlarmPlanInfo, uint32_t *pudwPlanID)
{
    if (pstAlarmPlanInfo == nullptr || pudwPlanID == nullptr) {
        return ovraNullArgument(pstAlarmPlanInfo == nullptr ? static_cast<const void *>(pstAlarmPlanInfo) : pudwPlanID,
                                pstAlarmPlanInfo == nullptr ? "pstAlarmPlanInfo" : "pudwPlanID", OVRA_HERE);
    }
    OvraPath<512> path("%s", kPlansPath);
    OvraReply oReply;
    const uint32_t udwRet = sendAlarmPlan(*this, OvraVerb::Post, path, *pstAlarmPlanInfo, &oReply, OVRA_HERE);
    if (udwRet == 0) {
        (void)CJsonFunc::GetUIntByKey(oReply.data(), "PlanID", *pudwPlanID);
    }
    return udwRet;
}

uint32_t CAlarmOVRA::modifyAlarmPlan(uint32_t udwPlanID, const AlarmPlanInfo *pstAlarmPlanInfo)
{
    OVRA_REQUIRE(pstAlarmPlanInfo);
    OvraPath<512> path("/OVRA/V1.0/Alarm/AlarmPlans/%u", udwPlanID);
    return sendAlarmPlan(*this, OvraVerb::Put, path, *pstAlarmPlanInfo, nullptr, OVRA_HERE);
}

uint32_t CAlarmOVRA::modifyAlarmPlanBaseInfo(const AlarmPlanBaseInfo *pstAlarmPlan)
{
    OVRA_REQUIRE(pstAlarmPlan);
    OvraPath<512> path("/OVRA/V1.0/Alarm/AlarmPlans/%u/BaseInfo", pstAlarmPlan->udwPlanID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kBaseInfo, *pstAlarmPlan, true, 0);
}

uint32_t CAlarmOVRA::getAlarmPlan(uint32_t udwPlanID, AlarmPlanInfo *pstAlarmPlan)
{
    OVRA_REQUIRE(pstAlarmPlan);
    OvraPath<1024> path("/OVRA/V1.0/Alarm/AlarmPlans/%u", udwPlanID);
    const DevLoginInfo stLogin = getLoginInfo();
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        const uint32_t udwRet = parseAlarmPlan(*this, pData, stLogin, pstAlarmPlan);
        if (udwRet != 0) {
            KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
        }
        return udwRet;
    });
}

uint32_t CAlarmOVRA::getAlarmPlanList(CAlarmPlanInfoList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kPlansPath, std::string(), [pList](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_INF("get alarmplan,num:%d", static_cast<int32_t>(udwNum));
            return KORVAL_E_FIND_END;
        }
        const cJSON *pPlans = jsonMember(pData, "AlarmPlanBaseInfoList");
        if (pPlans == nullptr) {
            return 0u;
        }
        const int iSize = cJSON_GetArraySize(pPlans);
        if (!cJSON_IsArray(pPlans) || static_cast<uint32_t>(iSize) != udwNum) {
            KLOG_ERR("num:%d, array size :%d", static_cast<int32_t>(udwNum), iSize);
            return kErrBadReply;
        }
        for (const cJSON *pItem = pPlans->child; pItem != nullptr; pItem = pItem->next) {
            AlarmPlanBaseInfo stInfo{};
            if (parseAlarmPlanBaseInfo(pItem, &stInfo) == 0) {
                pList->push(stInfo);
            }
        }
        return 0u;
    });
}

uint32_t CAlarmOVRA::deleteAlarmPlan(const IDList *pstPlanIDList, BatchCtrlInfo *pstResultList)
{
    if (pstPlanIDList == nullptr || pstResultList == nullptr) {
        return ovraNullArgument(pstPlanIDList == nullptr ? static_cast<const void *>(pstPlanIDList) : pstResultList,
                                pstPlanIDList == nullptr ? "pstPlanIDList" : "pstResultList", OVRA_HERE);
    }
    const IDList &stIDs = *pstPlanIDList;
    BatchCtrlInfo &stResults = *pstResultList;
    if (stIDs.udwNum != 0 && (stIDs.pudwIDs == nullptr || stResults.pstResult == nullptr)) {
        KLOG_ERR("need malloc memory, ID Num:%d, Result Num:%d", static_cast<int32_t>(stIDs.udwNum),
                 static_cast<int32_t>(stResults.udwNum));
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    // Hand-built: the ID list is left out when there are no IDs.
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pIDs = nullptr;
    bool bBuilt = pBody != nullptr && addNumber(pBody, "Num", stIDs.udwNum) != nullptr;
    if (bBuilt && stIDs.udwNum != 0) {
        pIDs = cJSON_AddArrayToObject(pBody, "PlanIDList");
        bBuilt = pIDs != nullptr;
        for (uint32_t i = 0; bBuilt && i < stIDs.udwNum; ++i) {
            cJSON *pID = cJSON_CreateNumber(static_cast<double>(stIDs.pudwIDs[i]));
            bBuilt = pID != nullptr;
            if (bBuilt) {
                cJSON_AddItemToArray(pIDs, pID);
            }
        }
    }
    if (!bBuilt) {
        cJSON_Delete(pBody);
        return KORVAL_E_NO_MEMORY;
    }
    OvraReply oReply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Delete, kPlansPath, pBody, true, &oReply);
    if (udwRet != 0) {
        return udwRet;
    }
    int32_t dwNum = 0;
    (void)CJsonFunc::GetINT32(oReply.data(), "Num", dwNum);
    const cJSON *pResult = jsonMember(oReply.data(), "Result");
    if (pResult == nullptr) {
        KLOG_ERR("Result Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    const int iSize = cJSON_GetArraySize(pResult);
    if (dwNum < 0) {
        // Never stored: as a count it would claim more entries than any list holds.
        KLOG_ERR("array num:%d, data num:%d", iSize, dwNum);
        return KORVAL_E_JSON_NODE;
    }
    if (dwNum > static_cast<int32_t>(stResults.udwNum)) {
        KLOG_ERR("user num:%d < data num:%d", static_cast<int32_t>(stResults.udwNum), dwNum);
        stResults.udwNum = static_cast<uint32_t>(dwNum);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    stResults.udwNum = static_cast<uint32_t>(dwNum);
    if (!cJSON_IsArray(pResult) || iSize != dwNum) {
        KLOG_ERR("array num:%d, data num:%d", iSize, dwNum);
        return KORVAL_E_JSON_NODE;
    }
    int32_t i = 0;
    for (const cJSON *pItem = pResult->child; pItem != nullptr; pItem = pItem->next, ++i) {
        BatchResultInfo &stEntry = stResults.pstResult[i];
        (void)CJsonFunc::GetUIntByKey(pItem, "ID", stEntry.udwID);
        int32_t dwCode = static_cast<int32_t>(stEntry.udwResultCode);
        if (CJsonFunc::GetINT32(pItem, "ResultCode", dwCode) == 0) {
            stEntry.udwResultCode = static_cast<uint32_t>(dwCode);
        }
    }
    return 0;
}

uint32_t CAlarmOVRA::setAlarmLevel(const AlarmLevelInfoList *pstAlarmLevelInfoList)
{
    OVRA_REQUIRE(pstAlarmLevelInfoList);
    const AlarmLevelInfoList &stList = *pstAlarmLevelInfoList;
    if (stList.dwNum > 0 && stList.pstAlarmLevelInfo == nullptr) {
        return ovraNullArgument(stList.pstAlarmLevelInfo, "pstAlarmLevelInfo", OVRA_HERE);
    }
    // Hand-built: each level's alarm type and subtype go out as names of the caller's codes.
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pLevels = nullptr;
    if (pBody == nullptr || cJSON_AddNumberToObject(pBody, "Num", static_cast<double>(stList.dwNum)) == nullptr ||
        (pLevels = cJSON_AddArrayToObject(pBody, "AlarmLevelInfoList")) == nullptr) {
        cJSON_Delete(pBody);
        return KORVAL_E_NO_MEMORY;
    }
    for (int32_t i = 0; i < stList.dwNum; ++i) {
        const AlarmLevelInfo &stLevel = stList.pstAlarmLevelInfo[i];
        std::string strType;
        std::string strSubType;
        uint32_t udwRet = COvraManager::getAlarmTypeName(stLevel.udwAlarmType, strType);
        if (udwRet != 0) {
            KLOG_ERR("convert play alarm type to string fail");
            cJSON_Delete(pBody);
            return udwRet;
        }
        udwRet = COvraManager::getAlarmSubTypeName(stLevel.udwAlarmSubType, strSubType);
        if (udwRet != 0) {
            KLOG_ERR("convert play alarm sub type to string fail");
            cJSON_Delete(pBody);
            return udwRet;
        }
        cJSON *pLevel = cJSON_CreateObject();
        if (pLevel == nullptr) {
            cJSON_Delete(pBody);
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddItemToArray(pLevels, pLevel);
        if (cJSON_AddStringToObject(pLevel, "AlarmType", strType.c_str()) == nullptr ||
            cJSON_AddStringToObject(pLevel, "AlarmSubType", strSubType.c_str()) == nullptr ||
            cJSON_AddNumberToObject(pLevel, "AlarmLevel", static_cast<double>(stLevel.dwAlarmLevel)) == nullptr) {
            cJSON_Delete(pBody);
            return KORVAL_E_NO_MEMORY;
        }
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/Alarm/AlarmLevel", pBody, true, nullptr);
}

}  // namespace ns_Velkit
