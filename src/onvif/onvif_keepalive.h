// The keep-alive of an ONVIF session as steps: a device recognised as the
// maker's is asked over Ovra first (keep-alive, then its information); one
// that answers neither for another reason than silence, and every other
// device, is asked an ONVIF request that it answers while it works.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "src/core/keepalive_steps.h"
#include "src/onvif/soap_steps.h"

namespace ns_Velkit {

class COnvifManager;
class COvraManager;

class COnvifKeepAliveSteps : public CKeepAliveSteps {
public:
    // pOvra: the session's Ovra hub when the device is recognised, else
    // null. Both hubs must outlive the steps.
    COnvifKeepAliveSteps(COvraManager *pOvra, COnvifManager &onvif, uint32_t udwDevType);
    ~COnvifKeepAliveSteps() override;
    std::unique_ptr<CHttpTransfer> next() override;
    void take(int32_t dwRet, std::string &strResult) override;
    uint32_t answer(std::string &strStatus) override;

private:
    std::unique_ptr<CKeepAliveSteps> m_pOvra;
    COnvifManager &m_onvif;
    uint32_t m_udwDevType;
    std::unique_ptr<CSoapSteps> m_pProbe;
    CHttpSteps *m_pCurrent = nullptr;
    bool m_bOver = false;
    uint32_t m_udwAnswer = 0;
    std::string m_strStatus;
};

}  // namespace ns_Velkit
