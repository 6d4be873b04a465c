// ONVIF device class: passive decoding. The decode task is started and
// stopped through the Ovra hub's display requests; the application's bytes
// travel over a socket to the decoder's own address.
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

uint32_t CNetOnvif::startPassiveDecode(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                       uint32_t *pudwTaskNo)
{
    return m_passive.start(devIP(), pstDisplayerID, pstVideoSource, pudwTaskNo);
}

uint32_t CNetOnvif::sendPassiveData(uint32_t udwTaskNo, const ZRPassiveSendData *pstSendData)
{
    return m_passive.send(devIP(), udwTaskNo, pstSendData);
}

uint32_t CNetOnvif::stopPassiveDecode(uint32_t udwTaskNo)
{
    return m_passive.stop(udwTaskNo);
}

}  // namespace ns_Velkit
