#include "src/api/media/media_road.h"

#include "common/bp/mem_management.h"

namespace ns_Velkit {

CNetMedia *registerMedia(const ExportSite &site, const MediaSetup &setup)
{
    CNetMedia *pMedia = MEM_New<CNetMedia>(site.file, site.line, site.function);
    if (pMedia == nullptr) {
        storeLastError(KORVAL_E_NO_MEMORY);
        return nullptr;
    }
    pMedia->setDevType(setup.udwDevType);
    pMedia->setUserID(setup.lpUserID);
    pMedia->setChannel(setup.udwChannel);
    pMedia->setMediaKind(setup.udwKind);
    pMedia->setCloudStream(setup.udwCloudStream);
    pMedia->setFastStart(setup.udwFastStart);
    pMedia->setPlaybackOption(setup.udwPlaybackOption);
    if (setup.pstStreamDataCB != nullptr) {
        pMedia->setStreamDataCB(*setup.pstStreamDataCB);
    }
    s_pSingleObj->addMediaHandle(pMedia);
    return pMedia;
}

void discardMedia(CNetMedia *pMedia, uint32_t udwCode)
{
    s_pSingleObj->eraseMediaHandle(pMedia);
    storeLastError(udwCode);
}

CNetMedia *takeMedia(const ExportSite &site, void *lpPlayHandle)
{
    CNetMedia *pMedia = s_pSingleObj->takeMediaHandle(lpPlayHandle);
    if (pMedia == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "Not find the play handle : %p", lpPlayHandle);
        storeLastError(KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    }
    return pMedia;
}

}  // namespace ns_Velkit
