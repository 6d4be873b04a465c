// Steps shared by the exports that install callbacks: the callback stored as
// the device keeps it, the report threads started on first need, and the
// device held for the call.
#pragma once

#include "src/api/core/export_frame.h"
#include "src/core/report_threads.h"

namespace ns_Velkit {

template <typename Fn>
KvCallback asCallback(Fn pfn)
{
    return reinterpret_cast<KvCallback>(pfn);
}

// A server or report thread that cannot be started fails the export with
// the thread's text and the start's code as last error: KORVAL_E_INIT_FAILED,
// or what the server noted (13 for an address and port it cannot bind).
inline bool ensureOrFail(const ExportSite &site, ReportThreadKind enKind, const char *pszText)
{
    const uint32_t udwCode = startReportThread(enKind);
    if (udwCode == 0) {
        return true;
    }
    logAt(site, LOG_LEVEL_ERR, "%s", pszText);
    storeLastError(udwCode);
    return false;
}

// The device found, held for the call (none for a null pointer). opened():
// the library started, the handle given and found, as the first steps of an
// export check them.
class DeviceRef {
public:
    DeviceRef(const ExportSite &site, void *lpUserID) : m_pDevice(lookupDevice(site, lpUserID)) {}
    explicit DeviceRef(CVudAdaice *pDevice) : m_pDevice(pDevice) {}
    ~DeviceRef()
    {
        if (m_pDevice != nullptr) {
            releaseObject(m_pDevice);
        }
    }
    DeviceRef(const DeviceRef &) = delete;
    DeviceRef &operator=(const DeviceRef &) = delete;

    static CVudAdaice *opened(const ExportSite &site, void *lpUserID)
    {
        return s_pSingleObj != nullptr && checkArgs(site, {KV_ARG(lpUserID)}) ? lookupDevice(site, lpUserID) : nullptr;
    }
    explicit operator bool() const { return m_pDevice != nullptr; }
    CVudAdaice *operator->() const { return m_pDevice; }

private:
    CVudAdaice *m_pDevice;
};

}  // namespace ns_Velkit
