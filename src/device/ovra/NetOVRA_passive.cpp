// Ovra device class: passive decoding of the application's own stream on a
// pane, and the logout that ends its sockets.
#include "src/device/ovra/NetOVRA.h"

namespace ns_Velkit {

uint32_t CNetOVRA::startPassiveDecode(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                      uint32_t *pudwTaskNo)
{
    return m_passive.start(devIPAddr(), pstDisplayerID, pstVideoSource, pudwTaskNo);
}

uint32_t CNetOVRA::sendPassiveData(uint32_t udwTaskNo, const ZRPassiveSendData *pstSendData)
{
    return m_passive.send(devIPAddr(), udwTaskNo, pstSendData);
}

uint32_t CNetOVRA::stopPassiveDecode(uint32_t udwTaskNo)
{
    return m_passive.stop(udwTaskNo);
}

uint32_t CNetOVRA::logout()
{
    // The decoders' push sockets end with the session, and so do its file
    // transfers in flight.
    m_passive.closeAll();
    m_manager.endFileTransfers();
    // The device ends the session's subscriptions when it takes the logout;
    // whatever it may still push for them is not delivered.
    m_alarmSubs.giveUpAll(devIPAddr());
    return m_manager.logout();
}

}  // namespace ns_Velkit
