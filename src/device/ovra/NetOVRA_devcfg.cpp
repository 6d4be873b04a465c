// Ovra device class: files the device keeps or takes, with a step of their own.
#include "src/device/ovra/NetOVRA.h"

namespace ns_Velkit {

uint32_t CNetOVRA::downloadFileStream(DiagnosisFileInfo *pstInfo)
{
    return m_manager.downloadOwnFile(pstInfo);
}

uint32_t CNetOVRA::uploadCustomFile(UploadFileInfo stUploadFileInfo)
{
    return m_manager.uploadCustomRecord(stUploadFileInfo);
}

}  // namespace ns_Velkit
