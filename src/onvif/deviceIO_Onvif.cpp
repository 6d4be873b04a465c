#include "src/onvif/deviceIO_Onvif.h"

#include <cstring>

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

constexpr const char *kGetOutputCfgFail = "Get video output cfg fail, errcode : %d, retcode : %d, url : %s";

// The first extension element, as the parser kept it.
bool firstLiteral(int iCount, char *const *ppszAny, std::string &strXml)
{
    if (iCount <= 0 || ppszAny == nullptr || ppszAny[0] == nullptr) {
        return false;
    }
    strXml = ppszAny[0];
    return true;
}

}  // namespace

uint32_t CDeviceIOOnvif::getAlarmInputInfo(std::vector<OnvifDigitalInputEntry> &vecInputs)
{
    _tmd__GetDigitalInputs stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifDeviceIONamespaces(), soap_call___tmd__GetDigitalInputs, stReq,
                     "Get digital inputs fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tmd__GetDigitalInputsResponse &stResp) -> uint32_t {
            for (int i = 0; i < stResp.__sizeDigitalInputs && stResp.DigitalInputs != nullptr; ++i) {
                if (stResp.DigitalInputs[i].token != nullptr) {
                    OnvifDigitalInputEntry stEntry;
                    std::strncpy(stEntry.szToken, stResp.DigitalInputs[i].token, sizeof(stEntry.szToken) - 1);
                    vecInputs.push_back(stEntry);
                }
            }
            return 0;
        });
}

uint32_t CDeviceIOOnvif::getVideoOutput(std::vector<std::string> &vecTokens, std::vector<std::string> &vecExtensions)
{
    _tmd__GetVideoOutputs stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifDeviceIONamespaces(), soap_call___tmd__GetVideoOutputs, stReq,
                     "Get video output fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tmd__GetVideoOutputsResponse &stResp) -> uint32_t {
            for (int i = 0; i < stResp.__sizeVideoOutputs && stResp.VideoOutputs != nullptr; ++i) {
                const tt__VideoOutput &stOutput = stResp.VideoOutputs[i];
                if (stOutput.token != nullptr) {
                    vecTokens.emplace_back(stOutput.token);
                }
                std::string strXml;
                if (stOutput.Extension != nullptr &&
                    firstLiteral(stOutput.Extension->__size, stOutput.Extension->__any, strXml)) {
                    vecExtensions.push_back(strXml);
                }
            }
            return 0;
        });
}

uint32_t CDeviceIOOnvif::getVideoOutputCfg(const std::string &strVideoOutput, std::string &strXml)
{
    _tmd__GetVideoOutputConfiguration stReq;
    stReq.VideoOutputToken = soapText(strVideoOutput);
    _tmd__GetVideoOutputConfigurationResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifDeviceIONamespaces(), kGetOutputCfgFail,
        soapCall(soap_call___tmd__GetVideoOutputConfiguration, stReq, stResp),
        [&](struct soap *) -> uint32_t {
            if (const tt__VideoOutputConfiguration *pCfg = stResp.VideoOutputConfiguration) {
                firstLiteral(pCfg->__size, pCfg->__any, strXml);
            }
            return 0;
        });
}

uint32_t CDeviceIOOnvif::setVideoOutputCfg(const std::string &strVideoOutput, const std::string &strXml)
{
    const std::string &strUrl = serviceUrl();
    if (strUrl.empty()) {
        KLOG_ERR("No Support.");
        return kErrUnspecified;
    }
    struct soap *pSoap = newSoapContext(onvifDeviceIONamespaces(), ONVIF_HERE);
    CSoapGuard guard(pSoap);
    if (pSoap == nullptr) {
        return kErrUnspecified;
    }
    _tmd__GetVideoOutputConfiguration stGetReq;
    stGetReq.VideoOutputToken = soapText(strVideoOutput);
    _tmd__GetVideoOutputConfigurationResponse stGetResp;
    uint32_t udwRet = signedCall(ONVIF_HERE, pSoap, strUrl, kGetOutputCfgFail, soapCall(soap_call___tmd__GetVideoOutputConfiguration, stGetReq, stGetResp));
    if (udwRet != 0) {
        return udwRet;
    }
    const tt__VideoOutputConfiguration *pCurrent = stGetResp.VideoOutputConfiguration;
    if (pCurrent == nullptr) {
        // Nothing to carry the name and token over from.
        KLOG_ERR("Video output cfg is null, url : %s", strUrl.c_str());
        return kErrUnspecified;
    }
    // What is kept of the device's configuration, copied before the next
    // exchange reuses the context.
    const std::string strToken = pCurrent->token != nullptr ? pCurrent->token : "";
    const std::string strName = pCurrent->Name != nullptr ? pCurrent->Name : "";
    char *pszXml = soapText(strXml);
    tt__VideoOutputConfiguration stNew;
    stNew.token = soapText(strToken);
    stNew.Name = soapText(strName);
    stNew.UseCount = pCurrent->UseCount;
    stNew.OutputToken = soapText(strVideoOutput);
    stNew.__size = 1;
    stNew.__any = &pszXml;
    _tmd__SetVideoOutputConfiguration stSetReq;
    stSetReq.Configuration = &stNew;
    stSetReq.ForcePersistence = true;
    _tmd__SetVideoOutputConfigurationResponse stSetResp;
    return signedCall(ONVIF_HERE, pSoap, strUrl, "Set video output cfg, errcode : %d, retcode : %d, url : %s",
                      soapCall(soap_call___tmd__SetVideoOutputConfiguration, stSetReq, stSetResp));
}

uint32_t CDeviceIOOnvif::getSerialInfoList(std::vector<std::string> &vecTokens)
{
    _tmd__GetSerialPorts stReq;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifDeviceIONamespaces(), soap_call___tmd__GetSerialPorts, stReq,
                     "Get Com List fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tmd__GetSerialPortsResponse &stResp) -> uint32_t {
            for (int i = 0; i < stResp.__sizeSerialPort && stResp.SerialPort != nullptr; ++i) {
                if (stResp.SerialPort[i].token != nullptr) {
                    vecTokens.emplace_back(stResp.SerialPort[i].token);
                }
            }
            return 0;
        });
}

uint32_t CDeviceIOOnvif::getSerialCfgInfo(const std::string &strSerialPort, uint32_t &udwType)
{
    _tmd__GetSerialPortConfiguration stReq;
    stReq.SerialPortToken = soapText(strSerialPort);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifDeviceIONamespaces(), soap_call___tmd__GetSerialPortConfiguration,
                     stReq, "Get Com Cfg Info fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tmd__GetSerialPortConfigurationResponse &stResp) -> uint32_t {
            const tmd__SerialPortConfiguration *pCfg = stResp.SerialPortConfiguration;
            if (pCfg != nullptr && pCfg->type != nullptr) {
                udwType = static_cast<uint32_t>(*pCfg->type);
            }
            return 0;
        });
}

}  // namespace ns_Velkit
