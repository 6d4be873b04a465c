#include "src/api/media/media_road.h"

#include <utility>
#include <vector>

#include "common/bp/mem_management.h"
#include "platform/relay/zoma_rm.h"

namespace ns_Velkit {

MediaOpening::MediaOpening(const ExportSite &site, const MediaSetup &setup, CNetMedia *pMedia)
    : m_pSite(&site), m_pMedia(pMedia), m_bOfDevice(setup.bOfDevice)
{
}

MediaOpening::MediaOpening(MediaOpening &&other) noexcept
    : m_pSite(other.m_pSite), m_pMedia(std::exchange(other.m_pMedia, nullptr)), m_bOfDevice(other.m_bOfDevice)
{
}

MediaOpening::~MediaOpening()
{
    if (m_pMedia != nullptr) {
        drop();
    }
}

void MediaOpening::drop()
{
    // Closed already: a logout from here on only drops the entry. Then the
    // registry's reference, unless a logout took the entry, and the export's.
    (void)m_pMedia->removeForClosing();
    s_pSingleObj->releaseRef(s_pSingleObj->takeMediaHandle(m_pMedia));
    s_pSingleObj->releaseRef(std::exchange(m_pMedia, nullptr));
}

CNetMedia *MediaOpening::fail(uint32_t udwCode)
{
    if (m_pMedia != nullptr) {
        drop();
    }
    storeLastError(udwCode);
    return nullptr;
}

CNetMedia *MediaOpening::hand()
{
    CNetMedia *pMedia = m_pMedia;
    if (pMedia == nullptr) {
        return nullptr;  // an empty hold: its failure is stored already
    }
    void *lpDevice = m_bOfDevice ? pMedia->getUserID() : nullptr;
    if (pMedia->finishOpening()) {
        if (lpDevice == nullptr) {
            s_pSingleObj->releaseRef(std::exchange(m_pMedia, nullptr));
            return pMedia;
        }
        // Open before the device's logout took its sessions, or the device
        // is still there and its logout, to come, takes this one too.
        CVudAdaice *pDevice = s_pSingleObj->getDeviceByUserID(lpDevice);
        if (pDevice != nullptr) {
            s_pSingleObj->releaseRef(pDevice);
            s_pSingleObj->releaseRef(std::exchange(m_pMedia, nullptr));
            return pMedia;
        }
        // The device went while the stream opened: unless its logout took the
        // session (and closes it), it is this export's to close.
        CNetMedia *pTaken = s_pSingleObj->takeMediaHandle(pMedia);
        if (pTaken != nullptr) {
            pTaken->closeMedia();
            s_pSingleObj->releaseRef(pTaken);
        }
    } else {
        // Removed by a logout while it opened: nobody else closes it.
        pMedia->closeMedia();
    }
    s_pSingleObj->releaseRef(std::exchange(m_pMedia, nullptr));
    logAt(*m_pSite, LOG_LEVEL_ERR, "Not find the device userID : %p", lpDevice);
    storeLastError(KORVAL_E_DEVICE_NOT_FOUND);
    return nullptr;
}

MediaOpening registerMedia(const ExportSite &site, const MediaSetup &setup)
{
    CNetMedia *pMedia = MEM_New<CNetMedia>(site.file, site.line, site.function);
    if (pMedia == nullptr) {
        storeLastError(KORVAL_E_NO_MEMORY);
        return MediaOpening();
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
    pMedia->beginOpening();
    // The creator's reference goes to the registry; the export holds one more.
    pMedia->AddRef();
    s_pSingleObj->addMediaHandle(pMedia);
    return MediaOpening(site, setup, pMedia);
}

CNetMedia *takeMedia(const ExportSite &site, void *lpPlayHandle)
{
    CNetMedia *pMedia = s_pSingleObj->takeMediaHandleIf(lpPlayHandle, [](CNetMedia *p) { return !p->isOpening(); });
    if (pMedia == nullptr) {
        logAt(site, LOG_LEVEL_ERR, "Not find the play handle : %p", lpPlayHandle);
        storeLastError(KORVAL_E_PLAY_HANDLE_NOT_FOUND);
    }
    return pMedia;
}

void closeMediaOfDevice(void *lpUserID)
{
    const std::vector<CNetMedia *> vecTaken =
        s_pSingleObj->takeMediaIf([lpUserID](CNetMedia *p) { return p->getUserID() == lpUserID; });
    std::vector<CNetMedia *> vecClosing;
    std::vector<uint32_t> vecRelay;
    for (CNetMedia *pMedia : vecTaken) {
        if (pMedia->removeForClosing()) {
            vecClosing.push_back(pMedia);
            const int64_t llSession = pMedia->relaySessionOfClose();
            if (llSession > 0) {
                vecRelay.push_back(static_cast<uint32_t>(llSession));
            }
        }
    }
    // Their relay sessions stop together first, the TEARDOWNs of all under
    // one deadline, so that a device that no longer answers holds the
    // logout no longer for many sessions than for one; each close then
    // finds its session stopped.
    ZOMA_RM_StopStreams(vecRelay.data(), static_cast<uint32_t>(vecRelay.size()));
    for (CNetMedia *pMedia : vecClosing) {
        pMedia->closeMedia();
    }
    for (CNetMedia *pMedia : vecTaken) {
        s_pSingleObj->releaseRef(pMedia);
    }
}

}  // namespace ns_Velkit
