// Alarm type and sub-type names as Ovra devices write them, and the
// display-format names of video walls, to and from the SDK's codes.
#include <cstdlib>
#include <cstring>

#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kNameNotFound = 65535;

uint32_t codeByName(const CodeTextRow *(*getter)(uint32_t &), const char *pszName)
{
    uint32_t udwCode = kNameNotFound;
    tableCodeOf(getter, pszName, udwCode);
    return udwCode;
}

uint32_t nameByCode(const CodeTextRow *(*getter)(uint32_t &), uint32_t udwCode, std::string &strName)
{
    const char *pszText = tableTextOf(getter, udwCode);
    if (pszText == nullptr) {
        return kNameNotFound;
    }
    strName = pszText;
    return 0;
}

uint32_t nameByCodeText(const CodeTextRow *(*getter)(uint32_t &), const char *pszCode, std::string &strName)
{
    if (pszCode == nullptr) {
        return kNameNotFound;
    }
    return nameByCode(getter, static_cast<uint32_t>(std::atoi(pszCode)), strName);
}

// Walks the items of a comma-separated list without changing the caller's
// text; empty items (leading, trailing, doubled commas) separate nothing.
uint32_t describeList(const CodeTextRow *(*getter)(uint32_t &), const char *pszList, std::string &strOut)
{
    if (pszList == nullptr) {
        KLOG_ERR("pcStr is invalid param.");
        return KORVAL_E_NULL_OBJECT;
    }
    std::string strNames;
    bool bAnyItem = false;
    bool bFirstName = true;
    const char *p = pszList;
    while (*p != '\0') {
        const char *pEnd = std::strchr(p, ',');
        size_t len = (pEnd == nullptr) ? std::strlen(p) : static_cast<size_t>(pEnd - p);
        if (len > 0) {
            bAnyItem = true;
            std::string strItem(p, len);
            std::string strName;
            if (nameByCodeText(getter, strItem.c_str(), strName) == 0) {
                if (!bFirstName) {
                    strNames += ',';
                }
                strNames += strName;
                bFirstName = false;
            } else {
                // An empty name would put an empty item into the device's list.
                KLOG_WAR("alarm code has no name, skipped : %s", strItem.c_str());
            }
        }
        if (pEnd == nullptr) {
            break;
        }
        p = pEnd + 1;
    }
    if (!bAnyItem) {
        return KORVAL_E_NULL_OBJECT;
    }
    strOut += strNames;
    return 0;
}

}  // namespace

int32_t ZRFormat_atoi(const char *pszName, uint32_t &udwCode)
{
    if (tableCodeOf(ZRFormatTable, pszName, udwCode)) {
        return 1;
    }
    udwCode = 255;
    return 0;
}

int32_t ZRFormat_itoa(uint32_t udwCode, char szName[32])
{
    const char *pszText = tableTextOf(ZRFormatTable, udwCode);
    if (pszText == nullptr || szName == nullptr) {
        return 0;
    }
    size_t len = std::strlen(pszText);
    if (len > 31) {
        len = 31;
    }
    std::memcpy(szName, pszText, len);
    szName[len] = '\0';
    return 1;
}

uint32_t COvraManager::convertToAlarmType(const char *pszName, uint32_t &udwCode)
{
    if (tableCodeOf(AlarmInfoTypeTable, pszName, udwCode)) {
        return 0;
    }
    KLOG_ERR("fail,AlarmType is unknown, recode : %d, strDescribe:%s", 11, pszName != nullptr ? pszName : "");
    return KORVAL_E_FIND_END;
}

uint32_t COvraManager::getAlarmTypeByName(const char *pszName) { return codeByName(AlarmTypeTable, pszName); }

uint32_t COvraManager::getAlarmSubTypeByName(const char *pszName) { return codeByName(AlarmSubTypeTable, pszName); }

uint32_t COvraManager::getAlarmTypeNameByText(const char *pszCode, std::string &strName)
{
    return nameByCodeText(AlarmTypeTable, pszCode, strName);
}

uint32_t COvraManager::getAlarmSubTypeNameByText(const char *pszCode, std::string &strName)
{
    return nameByCodeText(AlarmSubTypeTable, pszCode, strName);
}

uint32_t COvraManager::getAlarmSubTypeName(uint32_t udwCode, std::string &strName)
{
    return nameByCode(AlarmSubTypeTable, udwCode, strName);
}

uint32_t COvraManager::getAlarmTypeName(uint32_t udwType, std::string &strName)
{
    return nameByCode(AlarmTypeTable, udwType, strName);
}

uint32_t COvraManager::getAlarmDescribes(const char *pszList, std::string &strOut)
{
    return describeList(AlarmTypeTable, pszList, strOut);
}

uint32_t COvraManager::getAlarmSubDescribes(const char *pszList, std::string &strOut)
{
    return describeList(AlarmSubTypeTable, pszList, strOut);
}

}  // namespace ns_Velkit
