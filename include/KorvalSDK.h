/*
 * KorvalSDK - client SDK for networked video-surveillance equipment.
 *
 * The whole public interface: base types, records, callbacks and the
 * KORVAL_ exports. Every export returns a BOOL (1 success, 0 failure) or a
 * handle (NULL on failure); KORVAL_GetLastError() tells why a call failed.
 * Records are owned by the caller; the library never keeps a pointer to one
 * after the call returns unless the export says so.
 */
#ifndef KORVAL_SDK_H
#define KORVAL_SDK_H

#include <stddef.h>
#include <stdint.h>

#if defined(__i386__)
#define KORVAL_STDCALL __attribute__((stdcall))
#else
#define KORVAL_STDCALL
#endif

#if defined(KORVAL_BUILDING_LIBRARY)
#define KORVAL_API __attribute__((visibility("default")))
#else
#define KORVAL_API
#endif

#ifdef __cplusplus
#define KORVAL_EXTERN_C_BEGIN extern "C" {
#define KORVAL_EXTERN_C_END }
#else
#define KORVAL_EXTERN_C_BEGIN
#define KORVAL_EXTERN_C_END
#endif

/*
 * Windows-style base types used by the exports. A program that already has
 * its own definitions of these names defines KORVAL_NO_BASE_TYPES before
 * including this header.
 */
#ifndef KORVAL_NO_BASE_TYPES
#ifndef KORVAL_BASE_TYPES_DEFINED
#define KORVAL_BASE_TYPES_DEFINED
typedef int32_t BOOL;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef int8_t INT8;
typedef uint8_t UINT8;
typedef int16_t INT16;
typedef uint16_t UINT16;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef float FLOAT;
typedef double DOUBLE;
typedef void VOID;
typedef void *LPVOID;
typedef char *LPSTR;
typedef const char *LPCSTR;
#endif
#endif

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* 64-bit fields of the records sit on 8-byte boundaries on every target
 * (the records' natural alignment), also where the ABI aligns them to 4. */
#if defined(__GNUC__)
#define KORVAL_ALIGN8 __attribute__((aligned(8)))
#else
#define KORVAL_ALIGN8
#endif

/* Families of exports, one header each. */
#include "korval/korval_basic.h"
#include "korval/korval_login.h"
#include "korval/korval_device.h"
#include "korval/korval_alarm.h"
#include "korval/korval_record.h"
#include "korval/korval_media.h"
#include "korval/korval_config.h"
#include "korval/korval_user.h"
#include "korval/korval_ptz.h"
#include "korval/korval_misc.h"
#include "korval/korval_alarmcfg.h"
#include "korval/korval_storage.h"
#include "korval/korval_netservice.h"
#include "korval/korval_stream.h"
#include "korval/korval_label.h"
#include "korval/korval_upgrade.h"
#include "korval/korval_cloud.h"
#include "korval/korval_vms.h"
#include "korval/korval_log.h"
#include "korval/korval_alarmdata.h"
#include "korval/korval_image.h"
#include "korval/korval_io.h"
#include "korval/korval_server.h"
#include "korval/korval_capability.h"
#include "korval/korval_smart.h"
#include "korval/korval_devcfg.h"
#include "korval/korval_onvifcfg.h"
#include "korval/korval_peoplelib.h"
#include "korval/korval_acs.h"
#include "korval/korval_passrecord.h"
#include "korval/korval_search.h"
#include "korval/korval_zr.h"
#include "korval/korval_zr_window.h"
#include "korval/korval_zr_maps.h"
#include "korval/korval_zr_led.h"
#include "korval/korval_zr_seq.h"
#include "korval/korval_zr_vled.h"
#include "korval/korval_zr_scene.h"
#include "korval/korval_zr_ports.h"
#include "korval/korval_zr_audio.h"
#include "korval/korval_monitor.h"
#include "korval/korval_voice.h"
#include "korval/korval_platform.h"
#include "korval/korval_personlist.h"
#include "korval/korval_vehicle.h"
#include "korval/korval_counting.h"
#include "korval/korval_parking.h"
#include "korval/korval_ipm.h"

#endif /* KORVAL_SDK_H */
