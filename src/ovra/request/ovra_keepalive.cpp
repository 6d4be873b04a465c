#include "src/ovra/request/ovra_keepalive.h"

#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/system/security_OVRA.h"
#include "src/ovra/system/system_OVRA.h"

namespace ns_Velkit {

namespace {

bool isSilence(uint32_t udwRet)
{
    return udwRet == KORVAL_E_TIMEOUT || udwRet == KORVAL_E_CONNECT_FAILED;
}

}  // namespace

COvraKeepAliveSteps::COvraKeepAliveSteps(COvraManager &manager)
    : m_manager(manager), m_pCall(manager.ovraAreaSecurity().keepAliveSteps())
{
}

std::unique_ptr<CHttpTransfer> COvraKeepAliveSteps::next()
{
    while (m_enStage != Stage::Over) {
        if (m_pCall != nullptr) {
            if (std::unique_ptr<CHttpTransfer> pTransfer = m_pCall->next()) {
                return pTransfer;
            }
        }
        OvraReply reply;
        uint32_t udwRet = m_pCall != nullptr ? m_pCall->result(reply) : static_cast<uint32_t>(KORVAL_E_NO_MEMORY);
        if (m_enStage == Stage::KeepAlive && udwRet == 0) {
            CSecurityOVRA::readKeepAliveStatus(reply, m_strStatus);
        }
        if (m_enStage == Stage::KeepAlive && udwRet != 0 && !isSilence(udwRet)) {
            m_enStage = Stage::DeviceInfo;
            m_pCall = m_manager.ovraAreaSystem().getDeviceInfoSteps();
            continue;
        }
        m_udwAnswer = isSilence(udwRet) ? KORVAL_E_TIMEOUT : udwRet;
        m_enStage = Stage::Over;
        m_pCall.reset();
    }
    return nullptr;
}

void COvraKeepAliveSteps::take(int32_t dwRet, std::string &strResult)
{
    m_pCall->take(dwRet, strResult);
}

uint32_t COvraKeepAliveSteps::answer(std::string &strStatus)
{
    if (m_udwAnswer == 0 && !m_strStatus.empty()) {
        strStatus = m_strStatus;
    }
    return m_udwAnswer;
}

}  // namespace ns_Velkit
