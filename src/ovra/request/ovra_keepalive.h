// The keep-alive of an Ovra session as steps: the keep-alive request, and,
// when the device refuses it for another reason than silence, its
// information request (older firmware knows no keep-alive; a device that
// still answers that counts as alive). A timed-out or refused connection
// answers 114 at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "src/core/keepalive_steps.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

class COvraManager;

class COvraKeepAliveSteps : public CKeepAliveSteps {
public:
    // The hub must outlive the steps.
    explicit COvraKeepAliveSteps(COvraManager &manager);
    std::unique_ptr<CHttpTransfer> next() override;
    void take(int32_t dwRet, std::string &strResult) override;
    uint32_t answer(std::string &strStatus) override;

private:
    enum class Stage { KeepAlive, DeviceInfo, Over };

    COvraManager &m_manager;
    Stage m_enStage = Stage::KeepAlive;
    std::unique_ptr<COvraAreaCallSteps> m_pCall;
    uint32_t m_udwAnswer = 0;
    std::string m_strStatus;
};

}  // namespace ns_Velkit
