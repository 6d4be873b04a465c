#include "src/onvif/replay_Onvif.h"

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {
constexpr uint32_t kReplaySelectorRtsp = 1;
}  // namespace

uint32_t CReplayOnvif::getReplayUrl(const std::string &strRecordingToken, uint32_t udwUnused, uint32_t udwTransport,
                                    std::string &strUri)
{
    (void)udwUnused;
    tt__Transport stTransport;
    stTransport.Protocol = udwTransport == kReplaySelectorRtsp ? tt__TransportProtocol__RTSP
                                                               : static_cast<tt__TransportProtocol>(udwTransport);
    tt__StreamSetup stSetup;
    stSetup.Stream = tt__StreamType__RTP_Unicast;
    stSetup.Transport = &stTransport;
    _trp__GetReplayUri stReq;
    stReq.StreamSetup = &stSetup;
    stReq.RecordingToken = soapText(strRecordingToken);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifReplayNamespaces(), soap_call___trp__GetReplayUri, stReq,
                     "Get replay url fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _trp__GetReplayUriResponse &stResp) -> uint32_t {
            if (stResp.Uri == nullptr) {
                KLOG_ERR("Response replay url is null, url : %s", serviceUrl().c_str());
                return kErrUnspecified;
            }
            strUri = stResp.Uri;
            return 0;
        });
}

}  // namespace ns_Velkit
