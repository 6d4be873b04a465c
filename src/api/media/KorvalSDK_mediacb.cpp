// Media callback exports: each installs (or, with a null function, removes)
// one kind of user callback on a play handle.
#include "KorvalSDK.h"
#include "src/api/core/export_frame.h"
#include "src/media/NetMedia.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kNullPlayHandle = "Invalid param, playhandle : %p";
constexpr const char *kNullLpPlayHandle = "Invalid param, lpPlayHandle : %p";

template <typename Fn>
MediaCallBackFn anyFn(Fn pfn)
{
    return reinterpret_cast<MediaCallBackFn>(pfn);
}

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDataCallBack(LPVOID lpPlayHandle,
                                                          KORVAL_PlayDataCallBack_PF cbPlayDataCallBack,
                                                          UINT32 dwFlag, LPVOID lpUserData)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullPlayHandle)}, [&](CNetMedia &media) {
        return static_cast<uint32_t>(media.setPlayDataCB(anyFn(cbPlayDataCallBack), dwFlag, lpUserData));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayParseCB(LPVOID lpPlayHandle,
                                                     KORVAL_ParseVideoDataCallBack_PF cbPlayParseCallBack,
                                                     UINT32 dwFlag, LPVOID lpUserData)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullPlayHandle)}, [&](CNetMedia &media) {
        return static_cast<uint32_t>(media.setPlayParseCB(anyFn(cbPlayParseCallBack), dwFlag, lpUserData));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDecodeVideoCB(LPVOID lpPlayHandle,
                                                           KORVAL_DecodeVideoDataCallBack_PF cbDecodeVideoCallBack,
                                                           UINT32 dwFlag, LPVOID lpUserData)
{
    return mediaCallAs(
        KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullLpPlayHandle)},
        [&](CNetMedia &media) {
            return static_cast<uint32_t>(media.setPlayDecodeVideoCB(anyFn(cbDecodeVideoCallBack), dwFlag, lpUserData));
        },
        kFailPlayFmt, "Not  find the play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDecodeVideoCB_V30(
    LPVOID lpPlayHandle, KORVAL_DecodeVideoDataCallBack_V30_PF cbDecodeVideoV30CallBack, UINT32 dwFlag,
    LPVOID lpUserData)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullLpPlayHandle)},
        [&](CNetMedia &media) {
            return static_cast<uint32_t>(
                media.setPlayDecodeVideoCB_V30(anyFn(cbDecodeVideoV30CallBack), dwFlag, lpUserData));
        },
        "fail, retcode : %d, play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayParseAudioCB(LPVOID lpPlayHandle,
                                                          KORVAL_ParseAudioDataCallBack_PF cbParseAudioCallBack,
                                                          UINT32 dwFlag, LPVOID lpUserData)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullPlayHandle)}, [&](CNetMedia &media) {
        return static_cast<uint32_t>(media.setPlayParseAudioCB(anyFn(cbParseAudioCallBack), dwFlag, lpUserData));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDecodeAudioCB(LPVOID lpPlayHandle,
                                                           KORVAL_DecodeAudioDataCallBack_PF cbPlayDecodeAudioCallBack,
                                                           UINT32 dwFlag, LPVOID lpUserData)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullPlayHandle)}, [&](CNetMedia &media) {
        return static_cast<uint32_t>(
            media.setPlayDecodeAudioCB(anyFn(cbPlayDecodeAudioCallBack), dwFlag, lpUserData));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayDisplayCB(LPVOID lpPlayHandle,
                                                       KORVAL_DisplayCallBack_PF cbPlayDisplayCallBack,
                                                       LPVOID lpUserData)
{
    return mediaCall(KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullPlayHandle)}, [&](CNetMedia &media) {
        return static_cast<uint32_t>(media.setDisplayCB(anyFn(cbPlayDisplayCallBack), lpUserData));
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetPlayIvaDataCB(LPVOID lpPlayHandle, KORVAL_IVADataCallBack_PF pfnIVADataCBFun,
                                                       LPVOID lpUserData)
{
    return mediaCallAs(
        KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, "KORVAL_SetPlayIvaDataCB. Invalid param, playhandle : %p")},
        [&](CNetMedia &media) {
            return static_cast<uint32_t>(media.SetPlayIvaDataCB(anyFn(pfnIVADataCBFun), lpUserData));
        },
        "KORVAL_SetPlayIvaDataCB fail, retcode : %d, play handle : %p",
        "KORVAL_SetPlayIvaDataCB. Not find the play handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_SetVideoCallBackMode(LPVOID lpPlayHandle, UINT32 dwMode)
{
    return mediaCall(
        KV_SITE, lpPlayHandle, {KV_ARG_TEXT(lpPlayHandle, kNullLpPlayHandle)},
        [&](CNetMedia &media) { return static_cast<uint32_t>(media.setVideoCallbackMode(dwMode)); },
        "Set video call back fail, retcode : %d, player Handler : %p");
}
