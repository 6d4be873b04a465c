// Smart alarm callback setters: per-device pairs of the intelligent-analysis
// kinds the Ovra alarm server and long connections receive, and the face,
// vehicle and parking pairs that serve the whole process.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/event/smart_bridges.h"

using namespace ns_Velkit;

namespace {

template <typename Fn>
KvCallback asCallback(Fn pfn)
{
    return reinterpret_cast<KvCallback>(pfn);
}

// What a setter logs on success (null: nothing): the handle and the
// callback, or the handle and the user data.
struct SuccessLine {
    const char *pszFormat;
    bool bUserData;
};

constexpr SuccessLine kUserAndData = {"Success. lpUserID[%p],lpUserData[%p]", true};

// The frame of a per-device setter: the handle checked and looked up, the
// kind's bridge, servers and report thread started, the pair stored. A
// server or thread that does not start fails the setter with 207.
BOOL setPerDevice(const ExportSite &site, void *lpUserID, SmartAlarmKind enKind, KvCallback pfnCallBack,
                  void *lpUserData, const SuccessLine &success, std::initializer_list<ArgCheck> args)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, args)) {
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    uint32_t udwRet = setSmartAlarmCallBack(*pDevice, enKind, pfnCallBack, lpUserData);
    releaseObject(pDevice);
    if (udwRet != 0) {
        storeLastError(KORVAL_E_INIT_FAILED);
        return FALSE;
    }
    if (success.pszFormat != nullptr) {
        logAt(site, LOG_LEVEL_INF, success.pszFormat, lpUserID,
              success.bUserData ? lpUserData : reinterpret_cast<void *>(pfnCallBack));
    }
    return TRUE;
}

BOOL setPerDevice(const ExportSite &site, void *lpUserID, SmartAlarmKind enKind, KvCallback pfnCallBack,
                  void *lpUserData, const SuccessLine &success)
{
    return setPerDevice(site, lpUserID, enKind, pfnCallBack, lpUserData, success, {KV_ARG(lpUserID)});
}

// The face, vehicle and parking setters: the thread first, then the handle.
BOOL setProcessWide(const ExportSite &site, void *lpUserID, ProcessWideKind enKind, KvCallback pfnCallBack,
                    void *lpUserData, bool bLogSuccess)
{
    if (s_pSingleObj == nullptr || !checkArgs(site, {KV_ARG(lpUserID)})) {
        return FALSE;
    }
    if (!startProcessWideThread(enKind)) {
        storeLastError(KORVAL_E_INIT_FAILED);
        return FALSE;
    }
    CVudAdaice *pDevice = lookupDevice(site, lpUserID);
    if (pDevice == nullptr) {
        return FALSE;
    }
    if (enKind == ProcessWideKind::VehicleAlarm) {
        pDevice->setVehicleAlarmCallBack(pfnCallBack, lpUserData);
    }
    releaseObject(pDevice);
    if (setProcessWideCallBack(enKind, pfnCallBack, lpUserData) != 0) {
        storeLastError(KORVAL_E_INIT_FAILED);
        return FALSE;
    }
    if (bLogSuccess) {
        logAt(site, LOG_LEVEL_INF, kUserAndData.pszFormat, lpUserID, lpUserData);
    }
    return TRUE;
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetAlarmFGCallBack(LPVOID lpUserID, KORVAL_FGAlarmMessCallBack_PF pfAlarmMessCB,
                                                         LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::FG, asCallback(pfAlarmMessCB), lpUserData, kUserAndData);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPersonAlarmCallBack(LPVOID lpUserID,
                                                             KORVAL_PersonAlarmMessCallBack_PF pfAlarmMessCB,
                                                             LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::Person, asCallback(pfAlarmMessCB), lpUserData,
                        kUserAndData);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetStructAlarmCallBack(LPVOID lpUserID,
                                                             KORVAL_StructAlarmMessCallBack_PF pfAlarmMessCB,
                                                             LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::Struct, asCallback(pfAlarmMessCB), lpUserData,
                        {"Success!!, User:%p, CB:%p", false});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPicAlarmCallBack(LPVOID lpUserID, KORVAL_PicAlarmMessCallBack_PF pfAlarmMessCB,
                                                          LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::Pic, asCallback(pfAlarmMessCB), lpUserData,
                        {"Success!!, User:%p, KORVAL_PicAlarmMessCallBack_PF:%p", false});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetSmokeAlarmCallBack(LPVOID lpUserID,
                                                            KORVAL_SmokeAlarmMessCallBack_PF pfAlarmMessCB,
                                                            LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::Smoke, asCallback(pfAlarmMessCB), lpUserData,
                        {"Success!!, User:%p, KORVAL_SetSmokeAlarmCallBack:%p", false});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetTemperatureDetcCallBack(LPVOID lpUserID,
                                                                 KORVAL_TemperatureDetcCallBack_PF pfAlarmMessCB,
                                                                 LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::Temperature, asCallback(pfAlarmMessCB), lpUserData,
                        {"Success!!, User:%p, KORVAL_SetTemperatureDetcCallBack:%p", false});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConflagrationAlarmCallBack(
    LPVOID lpUserID, KORVAL_ConflagrationAlarmMessCallBack_PF pfAlarmMessCB, LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::Conflagration, asCallback(pfAlarmMessCB), lpUserData,
                        {"Success!!", false});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetConflagrationAlarmCallBackV30(
    LPVOID lpUserID, KORVAL_ConflagrationAlarmMessCallBack_PF_V30 pfAlarmMessCB, LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::ConflagrationV30, asCallback(pfAlarmMessCB), lpUserData,
                        {"Success!!", false});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPeopleCountAlarmCallBack(LPVOID lpUserID,
                                                                  KORVAL_PeopleCountAlarmMessCallBack_PF pfAlarmMessCB,
                                                                  LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::PeopleCount, asCallback(pfAlarmMessCB), lpUserData,
                        {nullptr, false});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetIACAlarmDataCallBack(LPVOID lpUserID, KORVAL_IACAlarmMessCallBack_PF pfAlarmMessCB,
                                                              LPVOID lpUserData)
{
    return setPerDevice(KV_SITE, lpUserID, SmartAlarmKind::IAC, asCallback(pfAlarmMessCB), lpUserData,
                        {"Success!!, User:%p, KORVAL_IACAlarmMessCallBack_PF:%p", false},
                        {KV_ARG(lpUserID), KV_ARG_TEXT(lpUserData, "Invalid param, lpUserID : %p")});
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetFaceAlarmCallBack(LPVOID lpUserID, KORVAL_FaceAlarmMessCallBack_PF pfAlarmMessCB,
                                                           LPVOID lpUserData)
{
    return setProcessWide(KV_SITE, lpUserID, ProcessWideKind::FaceAlarm, asCallback(pfAlarmMessCB), lpUserData, true);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVehicleAlarmCallBack(LPVOID lpUserID,
                                                              KORVAL_VehicleAlarmMessCallBack_PF pfAlarmMessCB,
                                                              LPVOID lpUserData)
{
    return setProcessWide(KV_SITE, lpUserID, ProcessWideKind::VehicleAlarm, asCallback(pfAlarmMessCB), lpUserData,
                          true);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetParkEventCallBack(LPVOID lpUserID, KORVAL_ParkEventCallBack_PF pfAlarmMessCB,
                                                           LPVOID lpUserData)
{
    return setProcessWide(KV_SITE, lpUserID, ProcessWideKind::ParkEvent, asCallback(pfAlarmMessCB), lpUserData,
                          false);
}
