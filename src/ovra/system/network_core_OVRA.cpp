// Network area: the telnet switch, the client's outside address and the
// cloud activation code.
#include "src/ovra/system/network_OVRA.h"

#include "base/json_func.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

struct TelnetSwitch {
    int32_t dwEnabled;
};
constexpr OvraField kTelnet[] = {OVRA_I32(TelnetSwitch, dwEnabled, "Enabled")};

constexpr uint32_t kNatAddrSize = 128;

}  // namespace

uint32_t CNetWorkOVRA::enableTelnet(int32_t dwEnable)
{
    const TelnetSwitch st{dwEnable};
    return OVRA_SEND_RECORD(OvraVerb::Put, "/OVRA/V1.0/Network/Telnet", kTelnet, st, false, 0);
}

uint32_t CNetWorkOVRA::getNatIPAddr(std::string &strNatIP)
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Network/NATOutAddress", std::string(),
                       [&](const cJSON *pData) {
                           // Hand-built: one key into the caller's string, cut to 127 characters.
                           char szAddr[kNatAddrSize] = {};
                           CJsonFunc::GetStringByKey(pData, "IPAddress", sizeof(szAddr), szAddr);
                           strNatIP = szAddr;
                           return 0u;
                       });
}

uint32_t CNetWorkOVRA::getDevActiveCode(char *pszActiveCode)
{
    if (pszActiveCode == nullptr) {
        KLOG_ERR("Invalid param, pszActiveCode : %p", static_cast<void *>(pszActiveCode));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/Network/Cloud", std::string(),
                       [&](const cJSON *pData) {
                           // Hand-built: one key into the caller's buffer, no record behind it.
                           CJsonFunc::GetStringByKey(pData, "ActiveCode", kDevActiveCodeSize, pszActiveCode);
                           return 0u;
                       });
}

}  // namespace ns_Velkit
