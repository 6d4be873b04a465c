// Exports that differ only in their operation and record, one row each, over
// the export frame: the parameter list, the pointer arguments refused when
// null (in parameter order), the device operation called, and the failure
// text with its arguments (KV_ROW_CODE: the code and the user handle;
// KV_ROW_CODE_CHN: and the channel).
//
//   KV_RECORD_ROW(KORVAL_GetX, XInfo *, pstXInfo, getX, kFailUserFmt, KV_ROW_CODE)
#pragma once

#include "src/api/core/export_frame.h"

#define KV_UNPAREN(...) __VA_ARGS__

#define KV_ROW_CODE static_cast<int>(udwResult), lpUserID
#define KV_ROW_CODE_CHN static_cast<int>(udwResult), lpUserID, static_cast<int>(udwChannelID)

#define KV_DEVICE_ROW(NAME, PARAMS, CHECKS, CALL, ...) \
    KV_DEVICE_ROW_AT(NAME, PARAMS, CHECKS, dev.CALL, LOG_LEVEL_ERR, ::ns_Velkit::kNoDeviceFmt, __VA_ARGS__)

// The general row: EXPR is the operation on `dev` (a CVudAdaice &), LEVEL
// the level of the failure record, NOTFOUND the text of an unknown user
// handle (with the handle).
#define KV_DEVICE_ROW_AT(NAME, PARAMS, CHECKS, EXPR, LEVEL, NOTFOUND, ...)                          \
    KORVAL_API BOOL KORVAL_STDCALL NAME PARAMS                                                      \
    {                                                                                               \
        const ::ns_Velkit::ExportSite site = KV_SITE; /* the failure record names the export */     \
        return ::ns_Velkit::deviceCallAs(                                                           \
            site, lpUserID, {KV_UNPAREN CHECKS},                                                    \
            [&](::ns_Velkit::CVudAdaice &dev) -> uint32_t { return EXPR; },                         \
            [&](uint32_t udwResult) { ::ns_Velkit::logAt(site, LEVEL, __VA_ARGS__); }, NOTFOUND);   \
    }

// (lpUserID): op()
#define KV_PLAIN_ROW(NAME, OP, ...) KV_DEVICE_ROW(NAME, (LPVOID lpUserID), (KV_ARG(lpUserID)), OP(), __VA_ARGS__)
// (lpUserID, record): op(record)
#define KV_RECORD_ROW(NAME, TYPE, REC, OP, ...) \
    KV_DEVICE_ROW(NAME, (LPVOID lpUserID, TYPE REC), (KV_ARG(lpUserID), KV_ARG(REC)), OP(REC), __VA_ARGS__)
// (lpUserID, u32 value): op(value)
#define KV_VALUE_ROW(NAME, VALUE, OP, ...) \
    KV_DEVICE_ROW(NAME, (LPVOID lpUserID, UINT32 VALUE), (KV_ARG(lpUserID)), OP(VALUE), __VA_ARGS__)
// (lpUserID, u32 channel, record): op(channel, record)
#define KV_CHN_RECORD_ROW(NAME, TYPE, REC, OP, ...)                                                    \
    KV_DEVICE_ROW(NAME, (LPVOID lpUserID, UINT32 udwChannelID, TYPE REC), (KV_ARG(lpUserID), KV_ARG(REC)), \
                  OP(udwChannelID, REC), __VA_ARGS__)
// (lpUserID, u32 channel, u32 value): op(channel, value)
#define KV_CHN_VALUE_ROW(NAME, VALUE, OP, ...)                                                                  \
    KV_DEVICE_ROW(NAME, (LPVOID lpUserID, UINT32 udwChannelID, UINT32 VALUE), (KV_ARG(lpUserID)), OP(udwChannelID, VALUE), \
                  __VA_ARGS__)
// (lpUserID, u32 channel, u32 selector, record): op(channel, selector, record)
#define KV_CHN_SEL_RECORD_ROW(NAME, SEL, TYPE, REC, OP, ...)                                                  \
    KV_DEVICE_ROW(NAME, (LPVOID lpUserID, UINT32 udwChannelID, UINT32 SEL, TYPE REC), (KV_ARG(lpUserID), KV_ARG(REC)), \
                  OP(udwChannelID, SEL, REC), __VA_ARGS__)

// The list walk, one row per export:
// Find: the parameter list, the pointer checks, the family's list class, the
// operation that fills `list` (a LIST &) on `dev`, and the FindTexts.
#define KV_FIND_ROW(NAME, PARAMS, CHECKS, LIST, EXPR, TEXTS)                                         \
    KORVAL_API LPVOID KORVAL_STDCALL NAME PARAMS                                                   \
    {                                                                                              \
        return ::ns_Velkit::findList<LIST>(                                                        \
            KV_SITE, lpUserID, {KV_UNPAREN CHECKS},                                                \
            [&](::ns_Velkit::CVudAdaice &dev, LIST &list) -> uint32_t { return EXPR; }, TEXTS);    \
    }
// FindNext: the record type and parameter, the bytes one record hands over,
// the list class, the family's answers and the check of the find handle.
#define KV_FIND_NEXT_ROW(NAME, TYPE, REC, SIZE, LIST, FAMILY, HANDLE_CHECK)                                      \
    static_assert(sizeof(TYPE) == (SIZE), #NAME " hands over records of " #SIZE " bytes");                      \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpFindHandle, TYPE *REC)                                          \
    {                                                                                                            \
        return ::ns_Velkit::findNext<LIST>(KV_SITE, lpFindHandle, {HANDLE_CHECK, KV_ARG(REC)}, FAMILY, REC);     \
    }
// FindClose: the text of a closed handle.
#define KV_FIND_CLOSE_ROW(NAME, SUCCEED)                                                        \
    KORVAL_API BOOL KORVAL_STDCALL NAME(LPVOID lpFindHandle)                                    \
    {                                                                                           \
        return ::ns_Velkit::findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, SUCCEED); \
    }
