#include "src/onvif/receiver_Onvif.h"

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

uint32_t CReceiverOnvif::getReceiver(OnvifReceiverCfg &stCfg)
{
    _trv__GetReceiver stReq;
    stReq.ReceiverToken = soapText(stCfg.strToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifReceiverNamespaces(), soap_call___trv__GetReceiver, stReq,
                     "Get Receiver fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trv__GetReceiverResponse &stResp) -> uint32_t {
            const tt__Receiver *pReceiver = stResp.Receiver;
            if (pReceiver == nullptr) {
                return 0;
            }
            if (pReceiver->Token != nullptr) {
                stCfg.strToken = pReceiver->Token;
            }
            if (const tt__ReceiverConfiguration *pCfg = pReceiver->Configuration) {
                stCfg.udwMode = static_cast<uint32_t>(pCfg->Mode);
                if (pCfg->MediaUri != nullptr) {
                    stCfg.strMediaUri = pCfg->MediaUri;
                }
                if (pCfg->StreamSetup != nullptr) {
                    stCfg.udwStreamType = static_cast<uint32_t>(pCfg->StreamSetup->Stream);
                    if (pCfg->StreamSetup->Transport != nullptr) {
                        stCfg.udwProtocol = static_cast<uint32_t>(pCfg->StreamSetup->Transport->Protocol);
                    }
                }
            }
            return 0;
        });
}

uint32_t CReceiverOnvif::deleteReceiver(const std::string &strReceiverToken)
{
    _trv__DeleteReceiver stReq;
    stReq.ReceiverToken = soapText(strReceiverToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifReceiverNamespaces(), soap_call___trv__DeleteReceiver, stReq,
                     "Delete receiver fail, errcode : %d, retcode : %d, url : %s");
}

uint32_t CReceiverOnvif::setReceiverCfg(const OnvifReceiverCfg &stCfg)
{
    tt__Transport stTransport;
    stTransport.Protocol = static_cast<tt__TransportProtocol>(stCfg.udwProtocol);
    tt__StreamSetup stSetup;
    stSetup.Stream = static_cast<tt__StreamType>(stCfg.udwStreamType);
    stSetup.Transport = &stTransport;
    char *pszExtension = soapText(stCfg.strExtension);
    tt__ReceiverConfiguration stWire;
    stWire.Mode = static_cast<tt__ReceiverMode>(stCfg.udwMode);
    stWire.MediaUri = soapText(stCfg.strMediaUri);
    stWire.StreamSetup = &stSetup;
    if (!stCfg.strExtension.empty()) {
        stWire.__size = 1;
        stWire.__any = &pszExtension;
    }
    _trv__ConfigureReceiver stReq;
    stReq.ReceiverToken = soapText(stCfg.strToken);
    stReq.Configuration = &stWire;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifReceiverNamespaces(), soap_call___trv__ConfigureReceiver, stReq,
                     "Configure receiver fail, errcode : %d, retcode : %d, url : %s");
}

}  // namespace ns_Velkit
