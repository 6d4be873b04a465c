// Access-control area: the capture capability, the catalogue of supported
// device types on three caller-owned levels, and custom alarm types.
#include <algorithm>
#include <cstring>
#include <string>

#include "src/core/QueryLists.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/acs/pacs_common.h"

namespace ns_Velkit {

namespace {

constexpr const char *kCustomAlarms = "/OVRA/V1.0/Alarm/CustomAlams";  // the protocol spells it so
constexpr size_t kLongPathSize = 1024;

const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

// "Num" of an object, no larger than the array it counts.
uint32_t countIn(const cJSON *pObj, const cJSON *pArray)
{
    return std::min(pacs::countOf(pObj, "Num"), pacs::arrayLength(pArray));
}

void readAlarm(const cJSON *pObj, CusAlarmInfo &st)
{
    pacs::readU32(pObj, "ID", st.udwID);
    pacs::readText(pObj, "AlarmType", st.szAlarmType);
    pacs::readText(pObj, "AlarmSubType", st.szAlarmSubType);
    pacs::readText(pObj, "AlarmDesc", st.szAlarmDesc);
}

cJSON *alarmBody(const CusAlarmInfo &st)
{
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr &&
        !(pacs::addU32(pBody, "ID", st.udwID) && pacs::addText(pBody, "AlarmType", st.szAlarmType) &&
          pacs::addText(pBody, "AlarmSubType", st.szAlarmSubType) &&
          pacs::addText(pBody, "AlarmDesc", st.szAlarmDesc))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return pBody;
}

}  // namespace

// ---------------------------------------------------------------- capabilities

uint32_t CPacsOVRA::getPACSCap(KORVAL_PACS_CAP_INFO_S *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/PACS/Capabilities", std::string(),
                       [&](const cJSON *pData) {
                           pacs::readU32(pData, "supportCaptureMode", pstCap->udwSupportCaptureMode);
                           return 0u;
                       });
}

uint32_t CPacsOVRA::getPacsCapability(KORVAL_DEVICE_CAPABILITY_S *pstCap)
{
    if (pstCap == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(
        OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/PACS/Device/Capabilities", std::string(),
        [&](const cJSON *pData) -> uint32_t {
            const cJSON *pTypes = arrayOf(pData, "DeviceCapabilitiesList");
            if (pTypes == nullptr) {
                return 0;
            }
            const uint32_t udwNum = countIn(pData, pTypes);
            if (pstCap->udwNum < udwNum) {
                KLOG_ERR("Manufactory type num:%d, Need num:%d", static_cast<int>(pstCap->udwNum),
                         static_cast<int>(udwNum));
                pstCap->udwNum = udwNum;
                return KORVAL_E_NEED_MORE_MEMORY;
            }
            if (pstCap->pstDeviceCapList == nullptr) {
                KLOG_ERR("pstPacsCapability->pstDeviceCapList is null");
                return KORVAL_E_NULL_OBJECT;
            }
            const uint32_t udwRet = parseManuTypeList(pTypes, udwNum, pstCap->pstDeviceCapList);
            if (udwRet != 0) {
                KLOG_ERR("parseManuTypeList fail,iRet:%d, udwManuNum:%d", static_cast<int>(udwRet),
                         static_cast<int>(pstCap->pstDeviceCapList[0].udwManuNum));
                return udwRet;
            }
            pstCap->udwNum = udwNum;
            return 0;
        });
}

uint32_t CPacsOVRA::parseManuTypeList(const cJSON *pJsList, uint32_t udwNum, PacsManuTypeInfo *pstList)
{
    const cJSON *pItem = cJSON_IsArray(pJsList) ? pJsList->child : nullptr;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        PacsManuTypeInfo &st = pstList[i];
        pacs::readU32(pItem, "Type", st.udwType);
        pacs::readText(pItem, "Name", st.szName);
        const cJSON *pManufacturers = arrayOf(pItem, "ManufactoriesList");
        if (pManufacturers == nullptr) {
            KLOG_ERR("ManufactoriesList parse fail");
            continue;
        }
        const uint32_t udwManu = countIn(pItem, pManufacturers);
        if (st.udwManuNum < udwManu) {
            KLOG_ERR("Manufactory num:%d, need num:%d", static_cast<int>(st.udwManuNum), static_cast<int>(udwManu));
            st.udwManuNum = udwManu;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        if (st.pstManufacList == nullptr) {
            KLOG_ERR("pstManuTypeList[%d].pstManufacList is null.", static_cast<int>(i));
            return KORVAL_E_NULL_OBJECT;
        }
        const uint32_t udwRet = parseManufactoryList(pManufacturers, udwManu, st.pstManufacList);
        if (udwRet != 0) {
            KLOG_ERR("parseManufactoryList fail, retcode:%d", static_cast<int>(udwRet));
            return udwRet;
        }
        st.udwManuNum = udwManu;
    }
    return 0;
}

uint32_t CPacsOVRA::parseManufactoryList(const cJSON *pJsList, uint32_t udwNum, PacsManufacInfo *pstList)
{
    const cJSON *pItem = cJSON_IsArray(pJsList) ? pJsList->child : nullptr;
    for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
        PacsManufacInfo &st = pstList[i];
        pacs::readU32(pItem, "ID", st.udwID);
        pacs::readText(pItem, "Name", st.szName);
        const cJSON *pModels = arrayOf(pItem, "ModelsList");
        if (pModels == nullptr) {
            KLOG_ERR("ModelsList parse fail.");
            continue;
        }
        const uint32_t udwModels = countIn(pItem, pModels);
        if (st.udwModelNum < udwModels) {
            KLOG_ERR("Model num:%d, need num:%d", static_cast<int>(st.udwModelNum), static_cast<int>(udwModels));
            st.udwModelNum = udwModels;
            return KORVAL_E_NEED_MORE_MEMORY;
        }
        if (st.pstModelList == nullptr) {
            KLOG_ERR("pstManufacList[%d].pstModelList is null.", static_cast<int>(i));
            return KORVAL_E_NULL_OBJECT;
        }
        parseModelInfo(pModels, udwModels, st.pstModelList);
        st.udwModelNum = udwModels;
    }
    return 0;
}

void CPacsOVRA::parseModelInfo(const cJSON *pJsList, uint32_t udwNum, PacsModelInfo *pstList)
{
    const cJSON *pItem = cJSON_IsArray(pJsList) ? pJsList->child : nullptr;
    for (uint32_t j = 0; j < udwNum && pItem != nullptr; ++j, pItem = pItem->next) {
        PacsModelInfo &st = pstList[j];
        pacs::readU32(pItem, "ID", st.udwID);
        pacs::readText(pItem, "Name", st.szName);
        pacs::readU32(pItem, "Mode", st.udwMode);
        const cJSON *pPorts = arrayOf(pItem, "Port");
        if (pPorts != nullptr) {
            const cJSON *pPort = pPorts->child;
            for (uint32_t k = 0; k < 4; ++k) {
                st.audwPort[k] = 0;
                if (pPort != nullptr) {
                    st.audwPort[k] =
                        cJSON_IsNumber(pPort) ? static_cast<uint32_t>(CJsonFunc::NumberToInt64(pPort->valuedouble)) : 0;
                    pPort = pPort->next;
                }
            }
        }
        pacs::readU32(pItem, "ComBaudrate", st.udwComBaudrate);
        pacs::readU32(pItem, "RemoteConctrolCap", st.udwRemoteConctrolCap);
    }
}

// ---------------------------------------------------------------- custom alarms

uint32_t CPacsOVRA::addCustomAlarm(const CusAlarmInfo *pstInfo, uint32_t *pudwAlarmID)
{
    if (pstInfo == nullptr || pudwAlarmID == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply reply;
    const uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, kCustomAlarms, alarmBody(*pstInfo), true, &reply);
    if (udwRet == 0) {
        pacs::readU32(reply.data(), "ID", *pudwAlarmID);
    }
    return udwRet;
}

uint32_t CPacsOVRA::modifyCustomAlarm(uint32_t udwAlarmID, const CusAlarmInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kLongPathSize> path("%s/%u", kCustomAlarms, udwAlarmID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, alarmBody(*pstInfo), true, nullptr);
}

uint32_t CPacsOVRA::getCustomAlarm(uint32_t udwAlarmID, CusAlarmInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kLongPathSize> path("%s/%u", kCustomAlarms, udwAlarmID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        readAlarm(pData, *pstInfo);
        return 0u;
    });
}

uint32_t CPacsOVRA::getCustomAlarmList(CCustomAlarmQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kCustomAlarms, std::string(),
                       [&](const cJSON *pData) -> uint32_t {
                           const cJSON *pAlarms = arrayOf(pData, "CustomAlarmInfoList");
                           if (pAlarms == nullptr) {
                               KLOG_ERR("CustomAlarmInfoList Data Info parse fail");
                               return kErrUnspecified;
                           }
                           const uint32_t udwNum = countIn(pData, pAlarms);
                           const cJSON *pItem = pAlarms->child;
                           for (uint32_t i = 0; i < udwNum && pItem != nullptr; ++i, pItem = pItem->next) {
                               // Each alarm starts cleared: a key one element lacks is empty in its record.
                               CusAlarmInfo st{};
                               readAlarm(pItem, st);
                               pList->push(st);
                           }
                           return 0;
                       });
}

uint32_t CPacsOVRA::batchDeleteCustomAlarm(const IDList *pstIDList, ACSDelResultList *pstResultList)
{
    if (pstIDList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const int32_t dwNum = static_cast<int32_t>(pstIDList->udwNum);
    if (dwNum <= 0 || pstIDList->pudwIDs == nullptr) {
        KLOG_ERR("Input Data is null");
        return kErrUnspecified;
    }
    cJSON *pBody = pacs::idListBody(*pstIDList, "IDList", OVRA_HERE);
    OvraReply reply;
    const uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Delete, kCustomAlarms, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwCapacity = pstResultList->udwNum;
    pacs::readU32(reply.data(), "Num", pstResultList->udwNum);
    const cJSON *pResult = jsonMember(reply.data(), "Result");
    if (pResult == nullptr) {
        KLOG_ERR("Result parse fail");
        return kErrUnspecified;
    }
    if (pacs::arrayLength(pResult) == 0) {
        KLOG_ERR("Get result size fail");
        return KORVAL_E_FIND_HANDLE;
    }
    const uint32_t udwRows = std::min({pacs::arrayLength(pResult), pstResultList->udwNum, udwCapacity});
    pstResultList->udwNum = udwRows;
    if (pstResultList->pstResult != nullptr) {
        pacs::forEachRow(pResult, udwRows, [&](uint32_t i, const cJSON *pRow) {
            pacs::readU32(pRow, "ResultCode", pstResultList->pstResult[i].udwResultCode);
            pacs::readU32(pRow, "ID", pstResultList->pstResult[i].udwID);
        });
    }
    return 0;
}

}  // namespace ns_Velkit
