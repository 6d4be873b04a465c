// ONVIF device class: the digital inputs, and the files the device keeps or
// takes through its Ovra requests.
#include <cstdio>
#include <vector>

#include "src/core/QueryLists.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

uint32_t CNetOnvif::findAlarmInputList(CAlarmInputQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::vector<OnvifDigitalInputEntry> vecInputs;
    uint32_t udwRet = m_onvifManager.getAlarmInputInfo(vecInputs);
    if (udwRet != 0) {
        return udwRet;
    }
    for (const OnvifDigitalInputEntry &stEntry : vecInputs) {
        AlarmInputInfo stInfo = {};
        std::snprintf(stInfo.szToken, sizeof(stInfo.szToken), "%s", stEntry.szToken);
        pList->push(stInfo);
    }
    return 0;
}

uint32_t CNetOnvif::downloadFileStream(DiagnosisFileInfo *pstInfo)
{
    return m_ovraManager.downloadOwnFile(pstInfo);
}

uint32_t CNetOnvif::uploadCustomFile(UploadFileInfo stUploadFileInfo)
{
    return m_ovraManager.uploadCustomRecord(stUploadFileInfo);
}

}  // namespace ns_Velkit
