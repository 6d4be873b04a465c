// What the relay, RTMP and player layers report about a running stream's
// trouble reaches the application as an alarm of the device that owns the
// session, with the play handle in place of the user handle. The stream is
// left as it is and no last error is stored.
#include <cstring>
#include <ctime>

#include "common/bp/log_writer.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "src/event/eventServer_thread.h"
#include "src/media/NetMedia.h"
#include "src/media/media_libs.h"

namespace ns_Velkit {

namespace {

struct AlarmPair {
    uint32_t udwError;
    uint32_t udwAlarm;
};

// First match wins; the rows are not sorted.
const AlarmPair kRelayErrorAlarmMap[] = {
    {0, 401},       {1, 402},       {2, 403},       {3, 404},       {4, 405},       {9, 472},       {5, 406},
    {7, 409},       {10100, 417},   {10101, 418},   {10102, 419},   {10103, 420},   {10401, 421},   {10403, 422},
    {10405, 423},   {10412, 424},   {10454, 425},   {10105, 426},   {10106, 427},   {10107, 428},   {10108, 429},
    {10109, 430},   {10110, 431},   {10111, 432},   {10112, 433},   {10113, 434},   {10114, 435},   {10115, 436},
    {10116, 437},   {10117, 438},   {10118, 439},   {10000, 440},   {10400, 441},   {10402, 442},   {10404, 443},
    {10406, 444},   {10407, 445},   {10408, 446},   {10410, 447},   {10411, 448},   {10413, 449},   {10414, 450},
    {10415, 451},   {10451, 452},   {10452, 453},   {10453, 454},   {10455, 455},   {10456, 456},   {10457, 457},
    {10458, 458},   {10459, 459},   {10460, 460},   {10461, 461},   {10462, 462},   {10500, 463},   {10501, 464},
    {10502, 465},   {10503, 466},   {10505, 467},   {10504, 468},   {10551, 469},   {10104, 470},   {10199, 471},
};
static_assert(sizeof(kRelayErrorAlarmMap) / sizeof(kRelayErrorAlarmMap[0]) == 63, "relay error alarm rows");

const AlarmPair kRtmpErrorAlarmMap[] = {{0, 401}, {1, 402}, {2, 404}, {3, 405}, {4, 407}, {5, 408}};

constexpr uint32_t kUnknownAlarmType = 65535;
// The relay's new payload types: handed to the player, not reported.
constexpr uint32_t kReportPayloadChanged = 6;
// The player's code 285 after mapPlayerError.
constexpr uint32_t kPlayerErrorAsException = 1285;
static_assert(sizeof(PlayerReportRecord) >= kExceptionExtraBytes, "the record is read as an exception block");

constexpr uint32_t kNoSubType = 2147483647;
constexpr uint32_t kRelayMarker = 255;
// Words of the ONVIF record.
constexpr size_t kWordKind = 4;
constexpr size_t kWordReserved = 5;
constexpr size_t kWordMarker = 6;

template <size_t N>
uint32_t alarmTypeOf(const AlarmPair (&map)[N], uint32_t udwError)
{
    for (const AlarmPair &row : map) {
        if (row.udwError == udwError) {
            return row.udwAlarm;
        }
    }
    return kUnknownAlarmType;
}

// The first session for which pred answers true, with a reference taken
// before the registry's lock is released; null when none.
template <typename Pred>
CNetMedia *takeSession(CSingleObject &context, Pred &&pred)
{
    CNetMedia *pFound = nullptr;
    context.forEachMedia([&](CNetMedia *pMedia) {
        if (pFound == nullptr && pred(*pMedia)) {
            pMedia->AddRef();
            pFound = pMedia;
        }
    });
    return pFound;
}

// What a report says about its session.
struct StreamError {
    void *lpPlayHandle;
    void *lpUserID;
    uint32_t udwChannel;
    uint32_t udwKind;
    uint32_t udwAlarmType;
    uint32_t udwReserved;  // the player's reserved word, else 0
    uint32_t udwMarker;    // 255 (relay), 0 (RTMP) or the player's first report word + 1
    const char *pszText;   // the player's text, else empty
};

StreamError errorOf(CNetMedia &media, uint32_t udwAlarmType)
{
    return {&media, media.getUserID(), media.getChannel(), media.getMediaKind(), udwAlarmType, 0, 0, ""};
}

OnvifAlarmInfo onvifRecord(const StreamError &e)
{
    OnvifAlarmInfo st;
    std::memset(&st, 0, sizeof(st));
    st.udwAlarmType = e.udwAlarmType;
    st.ddwTimeStamp = static_cast<int64_t>(time(nullptr));
    st.udwChannel = e.udwChannel;
    st.audwExtra[kWordKind] = e.udwKind;
    st.audwExtra[kWordReserved] = e.udwReserved;
    st.audwExtra[kWordMarker] = e.udwMarker;
    return st;
}

// null when memory runs out. dwSourceType: 65535 for the relay, 0 for the
// player.
TrackedPtr<AlarmInfoV30> v30Record(const StreamError &e, int32_t dwSourceType)
{
    TrackedPtr<AlarmInfoV30> pst = newRecord<AlarmInfoV30>();
    if (!pst) {
        return pst;
    }
    pst->udwAlarmType = e.udwAlarmType;
    pst->dwAlarmSubType = static_cast<int32_t>(kNoSubType);
    pst->ddwTimeStamp = static_cast<int64_t>(time(nullptr));
    pst->dwChannelID = static_cast<int32_t>(e.udwChannel);
    pst->dwAlarmSrcType = dwSourceType;
    pst->audwExtra[4] = e.udwKind;
    pst->audwExtra[5] = e.udwMarker;
    pst->udwExtra7 = e.udwReserved;
    snprintf(pst->szExtraText, sizeof(pst->szExtraText), "%.255s", e.pszText);
    return pst;
}

void queueOnvif(const StreamError &e, OnvifAlarmForm enForm, KvCallback pfnCallBack, void *pUserData)
{
    beginReportRecord();
    OnvifAlarmInfo st = onvifRecord(e);
    (void)AlarmReport::withInstance(
        [&](CAlarmReportThread &thread) {
            return thread.pushAlarmInfo(e.lpPlayHandle, enForm, pfnCallBack, st, pUserData);
        },
        static_cast<int32_t>(KORVAL_E_NULL_OBJECT));
}

void queueV30(const StreamError &e, int32_t dwSourceType, KvCallback pfnCallBack, void *pUserData)
{
    beginReportRecord();
    (void)reportAlarmV30(e.lpPlayHandle, pfnCallBack, v30Record(e, dwSourceType), pUserData);
}

// Relay and RTMP: the V1 callback, and for the relay the V30 callback as
// well; a device with both hears of the error twice.
void reportRelayError(CSingleObject &context, const StreamError &e, uint32_t udwSessionNo, bool bV30)
{
    CVudAdaice *pDevice = context.getDeviceByUserID(e.lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("RM error report. Not find the device, device handle : %p, play Handle : %p", e.lpUserID,
                 e.lpPlayHandle);
        return;
    }
    KvCallback pfnV1 = pDevice->getAlarmCallBack();
    if (pfnV1 != nullptr) {
        queueOnvif(e, OnvifAlarmForm::V1, pfnV1, pDevice->getAlarmUserData());
        KLOG_DBG("Report RM error, RM session ID : %d, chl : %d, alarm type : %d, userID : %p, play handle : %p",
                 static_cast<int>(udwSessionNo), static_cast<int>(e.udwChannel), static_cast<int>(e.udwAlarmType),
                 e.lpUserID, e.lpPlayHandle);
    }
    KvCallback pfnV30 = bV30 ? pDevice->getAlarm_V30CallBack() : nullptr;
    if (pfnV30 != nullptr) {
        queueV30(e, kUnknownAlarmType, pfnV30, pDevice->getAlarm_V30UserData());
        KLOG_DBG("Report RM error, RM session ID : %d, chl : %d, alarm type : %d, userID : %p, play handle : %p",
                 static_cast<int>(udwSessionNo), static_cast<int>(e.udwChannel), static_cast<int>(e.udwAlarmType),
                 e.lpUserID, e.lpPlayHandle);
    }
    context.releaseRef(pDevice);
}

// Relay and RTMP reports share their steps and their log texts.
template <size_t N>
void onRelayReport(uint32_t udwSource, const AlarmPair (&map)[N], uint32_t udwSessionNo, uint32_t udwErrorType)
{
    KLOG_DBG("RM error report, RM sessionID : %d, RM error type : %d", static_cast<int>(udwSessionNo),
             static_cast<int>(udwErrorType));
    CSingleObject *pContext = s_pSingleObj;
    if (pContext == nullptr) {
        return;
    }
    CNetMedia *pMedia = takeSession(*pContext, [&](CNetMedia &media) {
        return media.getStreamSessionNo(udwSource) == static_cast<int64_t>(udwSessionNo);
    });
    if (pMedia == nullptr) {
        KLOG_ERR("RM error report. Not find the session, RM sessionID : %d", static_cast<int>(udwSessionNo));
        return;
    }
    KLOG_DBG("RM error report. Found play handle, RM sessionID : %d, RM error type : %d, play handle : %p",
             static_cast<int>(udwSessionNo), static_cast<int>(udwErrorType), static_cast<void *>(pMedia));
    if (udwErrorType == kReportPayloadChanged) {
        (void)pMedia->setPayloadType();
    } else {
        bool bRelay = udwSource == kStreamFromRelay;
        StreamError e = errorOf(*pMedia, alarmTypeOf(map, udwErrorType));
        e.udwMarker = bRelay ? kRelayMarker : 0;
        reportRelayError(*pContext, e, udwSessionNo, bRelay);
    }
    pContext->releaseRef(pMedia);
}

}  // namespace

void RM_ErrorReportCallBack(uint32_t udwSessionNo, uint32_t udwErrorType)
{
    onRelayReport(kStreamFromRelay, kRelayErrorAlarmMap, udwSessionNo, udwErrorType);
}

void RTMP_ErrorReportCallBack_EX(uint32_t udwHandle, uint32_t udwErrorType)
{
    onRelayReport(kStreamFromRtmp, kRtmpErrorAlarmMap, udwHandle, udwErrorType);
}

void Player_ErrorReportCallBack(uint32_t udwPort, uint32_t udwErrorType, uint32_t udwReserved,
                                const PlayerReportRecord *pRecord)
{
    KLOG_DBG("REZuvaze error report, REZuvaze port : %d, error type : %d, dwReserved : %d", static_cast<int>(udwPort),
             static_cast<int>(udwErrorType), static_cast<int>(udwReserved));
    CSingleObject *pContext = s_pSingleObj;
    if (pContext == nullptr) {
        return;
    }
    // The player's code 285 is an exception of the library, not of a device.
    if (udwErrorType == kPlayerErrorAsException) {
        (void)pContext->reportException(nullptr, KORVAL_EXCEPTION_PLAYER_ERROR,
                                        reinterpret_cast<const uint8_t *>(pRecord));
        return;
    }
    // Port 0 is never a player port: sessions without one carry it.
    CNetMedia *pMedia = udwPort == 0 ? nullptr : takeSession(*pContext, [&](CNetMedia &media) {
        return media.getPlayerPort() == static_cast<int32_t>(udwPort);
    });
    if (pMedia == nullptr) {
        KLOG_ERR("REZuvaze error report. Not find the session, REZuvaze port : %d", static_cast<int>(udwPort));
        return;
    }
    KLOG_DBG("REZuvaze error report. Find play handle, REZuvaze port : %d, error type : %d, play handle : %p",
             static_cast<int>(udwPort), static_cast<int>(udwErrorType), static_cast<void *>(pMedia));
    StreamError e = errorOf(*pMedia, udwErrorType);
    e.udwReserved = udwReserved;
    e.udwMarker = (pRecord != nullptr ? pRecord->udwValue : 0) + 1;
    e.pszText = pRecord != nullptr ? pRecord->szText : "";

    CVudAdaice *pDevice = pContext->getDeviceByUserID(e.lpUserID);
    if (pDevice == nullptr) {
        KLOG_ERR("REZuvaze error report. Not find the device, userID : %p, play Handle : %p", e.lpUserID,
                 e.lpPlayHandle);
        pContext->releaseRef(pMedia);
        return;
    }
    // One callback of the device, the V2 form first.
    KvCallback pfnV2 = pDevice->getAlarmV2CallBack();
    KvCallback pfnV1 = pDevice->getAlarmCallBack();
    KvCallback pfnV30 = pDevice->getAlarm_V30CallBack();
    int iPort = static_cast<int>(udwPort);
    int iChannel = static_cast<int>(e.udwChannel);
    int iType = static_cast<int>(e.udwAlarmType);
    if (pfnV2 != nullptr) {
        void *pUserData = pDevice->getAlarmV2UserData();
        queueOnvif(e, OnvifAlarmForm::V2, pfnV2, pUserData);
        KLOG_DBG("Report REZuvaze error, REZuvaze port : %d, chl : %d, alarm type : %d, userID : %p, play handle : "
                 "%p,AlarmCBUser_V2 : %p",
                 iPort, iChannel, iType, e.lpUserID, e.lpPlayHandle, pUserData);
    } else if (pfnV1 != nullptr) {
        void *pUserData = pDevice->getAlarmUserData();
        queueOnvif(e, OnvifAlarmForm::V1, pfnV1, pUserData);
        KLOG_DBG("Report REZuvaze error, REZuvaze port : %d, chl : %d, alarm type : %d, userID : %p, play handle : "
                 "%p,AlarmCBUser: %p",
                 iPort, iChannel, iType, e.lpUserID, e.lpPlayHandle, pUserData);
    } else if (pfnV30 != nullptr) {
        void *pUserData = pDevice->getAlarm_V30UserData();
        queueV30(e, 0, pfnV30, pUserData);
        KLOG_DBG("Report REZuvaze error, REZuvaze port : %d, chl : %d, alarm type : %d, userID : %p, play handle : "
                 "%p,AlarmCBUser_V30 : %p",
                 iPort, iChannel, iType, e.lpUserID, e.lpPlayHandle, pUserData);
    }
    pContext->releaseRef(pDevice);
    pContext->releaseRef(pMedia);
}

}  // namespace ns_Velkit
