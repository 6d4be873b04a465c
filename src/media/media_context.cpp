// What the global context and the keep-alive threads need of the media
// layer's objects, which they hold without knowing the classes
// (src/core/sigleObject.h, src/core/sdk_services.h).
#include <string>

#include "common/bp/mem_management.h"
#include "src/core/VudAdaice.h"
#include "src/core/sdk_services.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"
#include "src/media/NetTransChanel.h"

namespace ns_Velkit {

CRefObject *refObjectOf(CNetMedia *pMedia)
{
    return pMedia;
}

CRefObject *refObjectOf(CNetTransChanel *pChannel)
{
    return pChannel;
}

bool startTransChanelRevThread()
{
    // The receive thread registers itself in the context.
    return CNetTransChanelRevThread::GetInstance() != nullptr;
}

void releaseTransChanelRevThread()
{
    CNetTransChanelRevThread::ReleaseInstance();
}

void deleteTransChanelRevThread(CNetTransChanelRevThread *pThread)
{
    pThread->Stop();
    deleteStopped(pThread);
}

void updateMediaDynamicPasswd()
{
    if (s_pSingleObj == nullptr) {
        return;
    }
    // Play handles first, then devices: the order every thread keeps.
    s_pSingleObj->forEachMedia([](CNetMedia *pMedia) {
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(pMedia->getUserID());
        if (pDevice == nullptr) {
            return;
        }
        if (pDevice->getP2PState() == 1) {
            SecretText strPassword;
            pDevice->getDynamicPasswdInfo(strPassword);
            pMedia->setDynamicPasswd(strPassword);
        }
        s_pSingleObj->releaseRef(pDevice);
    });
}

}  // namespace ns_Velkit
