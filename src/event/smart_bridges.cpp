/*
 * Turns alarm messages from OVRA devices into records for the report threads, and installs the
 * callbacks they are delivered to. A setter registers the bridge of a kind, makes sure its threads
 * run and then stores the callback in the device. A bridge finds the sending device, checks the
 * limit of the kind, parses the text and queues a record holding that callback; the report thread
 * calls the application later. Kinds set for the whole process keep their callback in the report
 * thread instead. Both setters index tables by the enum value, so rows and enumerators must stay
 * in step.
 */
#include "src/event/smart_bridges.h"

#include <cstdio>
#include <cstring>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "src/core/report_threads.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/eventServer_OVRA.h"
#include "src/event/smartAlarmThread.h"
#include "src/event/smart_dispatch.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

constexpr const char *kFireAlarmPath = "/OVRA/V1.0/System/Event/Notification/ConflagrationAlarm";
// Stands in udwKind until a path is recognised, outside the indexes 0 to 2 that name the
// recognised parts.
constexpr uint32_t kNoRuleKind = 65535;

using CallBackGetter = KvCallback (CVudAdaice::*)();
using UserDataGetter = void *(CVudAdaice::*)();

// What a bridge logs: without a callback (null: nothing) and when the
// message does not parse; both are followed by the message's length, its
// peer and the device, never by the message.
struct BridgeTexts {
    const char *pszNoCallBack;
    const char *pszParseFail;
};

// The kinds whose limit is none but the queue's ceiling.
bool noLimit()
{
    return false;
}

// The limit of a kind of its own queue, as bridgeTo looks at it.
template <typename Singleton>
auto queueLimit(uint32_t udwPosition, const char *pszLost)
{
    // Both values are captured by copy, since the lambda is called after this function has
    // returned; the count is taken then, once the sender is known to be a device.
    return [udwPosition, pszLost] { return overCacheLimit<Singleton>(udwPosition, pszLost); };
}

// Smoke, temperature and fire V30 records share one limit.
bool overSmokeTemperatureLimit()
{
    // The limit bounds the sum of three queues: at 100, with 40 fire, 35 smoke and 25 temperature
    // records waiting, the next of any of these kinds is dropped. First-form fire records are not
    // counted. The queues are read one after another, so the sum is approximate while other
    // threads push or deliver.
    uint32_t udwLimit = cacheLimit(cache_limit::kSmokeTemperature);
    uint32_t udwFire = ConflagrationAlarmReport::withInstance(
        [](CConflagrationAlarmReportThread &thread) { return thread.getListSizeV30(); }, 0u);
    uint32_t udwSmoke = queuedIn<SmokeAlarmReport>();
    uint32_t udwTemperature = queuedIn<TemperatureDetcReport>();
    uint32_t udwTotal = udwFire + udwSmoke + udwTemperature;
    if (udwTotal < udwLimit) {
        return false;
    }
    KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr,
                       "lost AlarmMsgCallBack_PF_OVRA_SMOKE data, num:%d, dwTotalReportListNum:%d,ConflagrationNum:%d,"
                       "SmokeNum:%d,TemperatureNum:%d",
                       udwLimit, udwTotal, udwFire, udwSmoke, udwTemperature);
    return true;
}

// Once a second for each line and peer, with the count since.
void logDropped(const char *pszWhat, const char *pszIP, const char *pszBuf, const CVudAdaice *pDevice)
{
    MessageSummary summary = summaryOf(pszBuf, pszIP);
    char szCause[CLogLimit::kPeerSize];
    // The peer and the text together are the key of the limit, so two different losses of one peer
    // do not hide each other. snprintf cuts a pair that is too long, and the peer, coming first,
    // is the part kept.
    std::snprintf(szCause, sizeof(szCause), "%s %s", summary.pszPeer, pszWhat);
    KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, szCause, "%s, msg length : %zu, peer : %s, UserID:%p", pszWhat,
                       summary.udwLength, summary.pszPeer, static_cast<const void *>(pDevice));
}

// The road every bridge takes: the sending device, the kind's limit
// (overLimit() true: dropped), the device's callback of the kind, the
// record parsed by parse(record) and queued by push with the device's pair.
// A message from a host that is no device is dropped before the limit is
// looked at.
template <typename Record, typename OverLimit, typename Parse, typename Push>
void bridgeTo(const char *pszIP, uint32_t udwPort, const char *pszBuf, OverLimit &&overLimit,
              CallBackGetter pfnGetCallBack, UserDataGetter pfnGetUserData, const BridgeTexts &texts, Parse &&parse,
              Push &&push)
{
    if (pszBuf == nullptr) {
        return;
    }
    SenderDevice sender(pszIP, udwPort);
    CVudAdaice *pDevice = sender.get();
    // The order matters: overLimit may log a loss when it answers true, so an unknown host causes
    // no such line. Dropping here also spares the cost of parsing while the application is behind.
    if (pDevice == nullptr || overLimit()) {
        return;
    }
    // Read once, so that the pointer tested here is the one the record carries, even if the
    // application sets another callback meanwhile.
    KvCallback pfnCallBack = (pDevice->*pfnGetCallBack)();
    if (pfnCallBack == nullptr) {
        if (texts.pszNoCallBack != nullptr) {
            logDropped(texts.pszNoCallBack, pszIP, pszBuf, pDevice);
        }
        return;
    }
    uint32_t udwRet = parseAndQueue<Record>(
        [&](Record &st) {
            // The handle is what the queue insists on: pushTo refuses a record whose lpUserID is
            // null. These fields are filled before parse runs, since the picture parser logs the
            // handle.
            st.lpUserID = pDevice;
            st.pfnCallBack = pfnCallBack;
            st.lpUserData = (pDevice->*pfnGetUserData)();
            return parse(st);
        },
        push);
    if (udwRet != 0) {
        logDropped(texts.pszParseFail, pszIP, pszBuf, pDevice);
    }
}

// A bridge whose kind's one record goes to its one queue.
template <typename Singleton, typename Info, typename OverLimit>
void bridgeOne(const char *pszIP, uint32_t udwPort, const char *pszBuf, OverLimit &&overLimit,
               CallBackGetter pfnGetCallBack, UserDataGetter pfnGetUserData, const BridgeTexts &texts,
               uint32_t (*pfnParse)(const char *, Info *))
{
    bridgeTo<SmartAlarmRecord<Info>>(
        pszIP, udwPort, pszBuf, overLimit, pfnGetCallBack, pfnGetUserData, texts,
        [&](SmartAlarmRecord<Info> &st) { return pfnParse(pszBuf, &st.stInfo); }, PushTo<Singleton>());
}

// The push of the second fire form.
struct PushFireV30 {
    // The record is moved only when an instance exists; otherwise it stays in pRecord with the
    // caller. The result is not needed: pushV30 frees what a refused record owns, and a full queue
    // logs the loss.
    void operator()(TrackedPtr<CConflagrationAlarmReportThread::RecordV30> &pRecord) const
    {
        (void)ConflagrationAlarmReport::withInstance(
            [&](CConflagrationAlarmReportThread &thread) { return thread.pushV30(std::move(pRecord)); }, -1);
    }
};

}  // namespace

// A device without an FG callback causes no log line, because the first text is null; a failed
// parse is still logged.
void AlarmMsgCallBack_PF_OVRA_FG(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    bridgeOne<FGAlarmReport>(
        pszIP, udwPort, pszBuf,
        queueLimit<FGAlarmReport>(cache_limit::kFG, "lost AlarmMsgCallBack_PF_OVRA_FG data, num:%d,dwReportListNum:%d"),
        &CVudAdaice::getAlarmFGCallBack, &CVudAdaice::getAlarmFGUserData, {nullptr, "Parse FG Alarm data error"},
        &COvraManager::parseFGAlarmData);
}

void AlarmMsgCallBack_PF_OVRA_PERSON(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    bridgeOne<PersonAlarmReport>(
        pszIP, udwPort, pszBuf,
        queueLimit<PersonAlarmReport>(cache_limit::kPerson,
                                      "lost AlarmMsgCallBack_PF_OVRA_PERSON data, num:%d,dwReportListNum:%d"),
        &CVudAdaice::getPersonAlarmCallBack, &CVudAdaice::getPersonAlarmUserData,
        {nullptr, "Parse person Alarm data error"}, &COvraManager::parsePersonAlarmData);
}

void AlarmMsgCallBack_PF_OVRA_STRUCT(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    // Records a worker has already popped are no longer counted, so up to four more can be in
    // callbacks while the queue stands at its limit.
    auto overStructLimit = [] {
        uint32_t udwLimit = cacheLimit(cache_limit::kStruct);
        uint32_t udwQueued = queuedIn<StructAlarmReport>();
        // At a limit of 200, 199 waiting records let the message through and 200 drop it. Count
        // and push are separate steps, so this limit is approximate when several messages come at
        // once.
        if (udwQueued < udwLimit) {
            return false;
        }
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "lost struct data, num:%d,s_pSingleObj->m_udwMaxStructCacheNum:%d",
                           udwQueued, udwLimit);
        return true;
    };
    bridgeTo<StructAlarmRecord>(
        pszIP, udwPort, pszBuf, overStructLimit, &CVudAdaice::getStructAlarmCallBack,
        &CVudAdaice::getStructAlarmUserData,
        {"Parse Struct Alarm data error", "parseStructAlarmData fail"},
        [&](StructAlarmRecord &st) {
            return COvraManager::parseStructAlarmData(pszBuf, &st.stAlarmInfo, &st.stStructData);
        },
        PushTo<StructAlarmReport>());
}

void AlarmMsgCallBack_PF_OVRA_PIC(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    bridgeTo<SmartAlarmRecord<PicAlarmInfo>>(
        pszIP, udwPort, pszBuf,
        queueLimit<PicAlarmReport>(cache_limit::kPic,
                                   "lost AlarmMsgCallBack_PF_OVRA_PIC data, num:%d,dwReportListNum:%d"),
        &CVudAdaice::getPicAlarmCallBack, &CVudAdaice::getPicAlarmUserData,
        {"Parse PIC Alarm data error", "parsePicAlarmData fail"},
        [&](SmartAlarmRecord<PicAlarmInfo> &st) {
            // The result goes back unchanged, so that bridgeTo still sees a failure. The line
            // below shows a parsed record, not yet a queued one.
            uint32_t udwRet = COvraManager::parsePicAlarmData(pszBuf, &st.stInfo);
            if (udwRet == 0) {
                KLOG_INF("Parse Pic Alarm data Success, UserID:%p,AlarmType:%d, SourceID:%d, Time:%lld",
                         st.lpUserID, st.stInfo.stHead.udwAlarmType, st.stInfo.stHead.udwSourceID,
                         static_cast<long long>(st.stInfo.stHead.ddwTimeStamp));
            }
            return udwRet;
        },
        PushTo<PicAlarmReport>());
}

void AlarmMsgCallBack_PF_OVRA_IAC(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    // No configured limit applies, yet the queue still refuses past 10000 records or a quarter of
    // the byte bound, 64 MiB of 256 MiB by default.
    bridgeOne<IACAlarmReport>(pszIP, udwPort, pszBuf, &noLimit, &CVudAdaice::getIACAlarmDataCallBack,
                              &CVudAdaice::getIACAlarmDataUserData,
                              {"pfAlarmMessCB is null", "parseIACAlarmData fail"},
                              &COvraManager::parseIACAlarmData);
}

void AlarmMsgCallBack_PF_OVRA_SMOKE(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    bridgeOne<SmokeAlarmReport>(
        pszIP, udwPort, pszBuf, &overSmokeTemperatureLimit, &CVudAdaice::getSmokeAlarmCallBack,
        &CVudAdaice::getSmokeAlarmUserData,
        {"Parse Smoke Alarm data error", "parseSmokeAlarmData fail"},
        &COvraManager::parseSmokeAlarmData);
}

void AlarmMsgCallBack_PF_OVRA_TEMPERATURE(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    bridgeOne<TemperatureDetcReport>(pszIP, udwPort, pszBuf, &overSmokeTemperatureLimit,
                                     &CVudAdaice::getTemperatureDetcCallBack,
                                     &CVudAdaice::getTemperatureDetcUserData,
                                     {"Parse Temperature Detction data error", "parseTemperatureDetcData fail"},
                                     &COvraManager::parseTemperatureDetcData);
}

void Conflagration_AlarmMsgCallBack_PF(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    bridgeOne<ConflagrationAlarmReport>(
        pszIP, udwPort, pszBuf,
        queueLimit<ConflagrationAlarmReport>(cache_limit::kConflagration,
                                             "lost Conflagration_AlarmMsgCallBack_PF data, num:%d,ReportListNum:%d"),
        &CVudAdaice::getConflagrationAlarmCallBack, &CVudAdaice::getConflagrationAlarmUserData,
        {"Parse Conflagration Alarm data error", "parseConflagrationAlarmData fail"},
        &COvraManager::parseConflagrationAlarmInfo);
}

void Conflagration_AlarmMsgCallBack_PF_V30(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    // The null test has to come before strstr, as bridgeTo's own test would be too late for it. A
    // message holding kFireAlarmPath is passed over silently, before any device is looked up.
    if (pszBuf == nullptr || std::strstr(pszBuf, kFireAlarmPath) != nullptr) {
        return;
    }
    bridgeTo<CConflagrationAlarmReportThread::RecordV30>(
        pszIP, udwPort, pszBuf, &overSmokeTemperatureLimit, &CVudAdaice::getConflagrationAlarmV30CallBack,
        &CVudAdaice::getConflagrationAlarmV30UserData,
        {"Parse Conflagration Alarm data error", "parseConflagrationAlarmData fail"},
        [&](CConflagrationAlarmReportThread::RecordV30 &st) {
            return COvraManager::parseConflagrationAlarmV30(pszBuf, &st.stInfo);
        },
        PushFireV30());
}

void PeopleCount_AlarmMessCallBack_PF(const char *pszIP, uint32_t udwPort, const char *pszBuf)
{
    bridgeTo<SmartAlarmRecord<PeopleCountAlarmInfo>>(
        pszIP, udwPort, pszBuf,
        queueLimit<PeopleCountAlarmReport>(cache_limit::kPeopleCount,
                                           "lost PeopleCount_AlarmMessCallBack_PF data, num:%d, dwReportListNum:%d"),
        &CVudAdaice::getPeopleCountAlarmCallBack, &CVudAdaice::getPeopleCountAlarmUserData,
        {"Parse PeopleCount Alarm data error", "parsePeopleCountAlarmData fail"},
        [&](SmartAlarmRecord<PeopleCountAlarmInfo> &st) {
            struct Part {
                const char *pszPath;
                uint32_t (*pfnParse)(const char *, PeopleCountAlarmInfo *);
            };
            // A row's index becomes udwKind, which the application receives: 0 for area rules, 1
            // for line rules, 2 for crowd density. Moving a row changes those values. The search
            // takes the first row whose path occurs, so a message holding both
            // PeopleCount/LineRuleData and CrowdDensityData is parsed as line data.
            static const Part kParts[] = {
                {"PeopleCount/AreaRuleData", &COvraManager::parsePeopleCountAreaRuleAlarmInfo},
                {"PeopleCount/LineRuleData", &COvraManager::parsePeopleCountLineRuleAlarmInfo},
                {"CrowdDensityData", &COvraManager::parseCrowdDensityAlarmInfo},
            };
            st.stInfo.udwKind = kNoRuleKind;
            for (uint32_t i = 0; i < sizeof(kParts) / sizeof(kParts[0]); ++i) {
                if (std::strstr(pszBuf, kParts[i].pszPath) != nullptr) {
                    st.stInfo.udwKind = i;
                    return kParts[i].pfnParse(pszBuf, &st.stInfo);
                }
            }
            return kErrUnspecified;
        },
        PushTo<PeopleCountAlarmReport>());
}

// ---- the setters' work

namespace {

// Joins what the setter needs for one kind. The two fire rows name the same report thread, which
// serves both their queues. A row out of order would install another kind's bridge and callback
// without any error.
struct SmartKindRow {
    OvraPushHandler enWord;
    OvraAlarmMsgHandler pfnBridge;
    ReportThreadKind enReport;
    const char *pszServerText;
    const char *pszReportText;
    const char *pszReSubscribeText;  // null: the kind needs no re-subscription
    void (CVudAdaice::*pfnStore)(KvCallback, void *);
};

// In the order of SmartAlarmKind.
const SmartKindRow kSmartKinds[] = {
    {OvraPushHandler::FG, &AlarmMsgCallBack_PF_OVRA_FG, ReportThreadKind::FGAlarmReport,
     "FG alarm server thread not start", "FG Alarm report thread not start", nullptr,
     &CVudAdaice::setAlarmFGCallBack},
    {OvraPushHandler::Person, &AlarmMsgCallBack_PF_OVRA_PERSON, ReportThreadKind::PersonAlarmReport,
     "ovra alarm server thread not start", "Person Alarm report thread not start",
     "ReSubScribe thread thread not start.", &CVudAdaice::setPersonAlarmCallBack},
    {OvraPushHandler::Struct, &AlarmMsgCallBack_PF_OVRA_STRUCT, ReportThreadKind::StructAlarmReport,
     "Struct alarm server thread not start", "Struct Alarm report thread not start", nullptr,
     &CVudAdaice::setStructAlarmCallBack},
    {OvraPushHandler::Conflagration, &Conflagration_AlarmMsgCallBack_PF, ReportThreadKind::ConflagrationAlarmReport,
     "Conflagration alarm server thread not start", "Conflagration Alarm report thread not start",
     "ReSubScribe thread thread not start.", &CVudAdaice::setConflagrationAlarmCallBack},
    {OvraPushHandler::ConflagrationV30, &Conflagration_AlarmMsgCallBack_PF_V30,
     ReportThreadKind::ConflagrationAlarmReport, "Conflagration alarm server thread not start",
     "Conflagration Alarm report thread not start", nullptr, &CVudAdaice::setConflagrationAlarmV30CallBack},
    {OvraPushHandler::Pic, &AlarmMsgCallBack_PF_OVRA_PIC, ReportThreadKind::PicAlarmReport,
     "Pic alarm server thread not start", "Pic Alarm report thread not start", nullptr,
     &CVudAdaice::setPicAlarmCallBack},
    {OvraPushHandler::PeopleCount, &PeopleCount_AlarmMessCallBack_PF, ReportThreadKind::PeopleCountAlarmReport,
     "PeopleCount alarm server thread not start", "PeopleCount alarm report thread not start",
     "ReSubScribe thread not start.", &CVudAdaice::setPeopleCountAlarmCallBack},
    {OvraPushHandler::IAC, &AlarmMsgCallBack_PF_OVRA_IAC, ReportThreadKind::IACAlarmReport,
     "IAC alarm server thread not start", "IAC Alarm report thread not start", nullptr,
     &CVudAdaice::setIACAlarmDataCallBack},
    {OvraPushHandler::Smoke, &AlarmMsgCallBack_PF_OVRA_SMOKE, ReportThreadKind::SmokeAlarmReport,
     "Smoke alarm server thread not start", "Smoke Alarm report thread not start", nullptr,
     &CVudAdaice::setSmokeAlarmCallBack},
    {OvraPushHandler::Temperature, &AlarmMsgCallBack_PF_OVRA_TEMPERATURE, ReportThreadKind::TemperatureDetcReport,
     "Temperature alarm server thread not start", "Temperature Alarm report thread not start", nullptr,
     &CVudAdaice::setTemperatureDetcCallBack},
};

bool started(ReportThreadKind enKind, const char *pszText)
{
    if (ensureReportThread(enKind)) {
        return true;
    }
    KLOG_ERR("%s", pszText);
    return false;
}

}  // namespace

namespace {

// The kinds a device also pushes down a long connection, and their word
// there (Count: none).
WanPushWord wanWordOf(SmartAlarmKind enKind)
{
    switch (enKind) {
    case SmartAlarmKind::Struct:
        return WanPushWord::Struct;
    case SmartAlarmKind::PeopleCount:
        return WanPushWord::PeopleCount;
    case SmartAlarmKind::Pic:
        return WanPushWord::Pic;
    case SmartAlarmKind::ConflagrationV30:
        return WanPushWord::ConflagrationV30;
    case SmartAlarmKind::Smoke:
        return WanPushWord::Smoke;
    case SmartAlarmKind::Temperature:
        return WanPushWord::Temperature;
    // FG, person events, the first fire form and IAC come here and have no word on a long
    // connection.
    default:
        return WanPushWord::Count;
    }
}

}  // namespace

uint32_t setSmartAlarmCallBack(CVudAdaice &device, SmartAlarmKind enKind, KvCallback pfnCallBack, void *pUserData)
{
    const SmartKindRow &row = kSmartKinds[static_cast<uint32_t>(enKind)];
    // The bridge is registered before the server thread is started, so a message that arrives at
    // once already finds it. A later step that fails does not undo this one, and the device then
    // keeps the callback it had.
    CAlarmServerThreadOVRA_Old::setHandler(row.enWord, row.pfnBridge);
    if (!started(ReportThreadKind::OvraAlarmServer, row.pszServerText)) {
        return kErrUnspecified;
    }
    if (!started(row.enReport, row.pszReportText)) {
        // FG alone has a code of its own for a report thread that does not start; for the server
        // thread it answers as the others do.
        return enKind == SmartAlarmKind::FG ? KORVAL_E_INIT_FAILED : kErrUnspecified;
    }
    // The same bridge serves messages pushed down a long connection. The call is made for every
    // kind, with Count for those that have no word there.
    CWanAlarm::setPushHandler(wanWordOf(enKind), row.pfnBridge);
    // Person events, the first fire form and people counting need this thread; the null text of
    // the others skips it.
    if (row.pszReSubscribeText != nullptr && !started(ReportThreadKind::ReSubscribe, row.pszReSubscribeText)) {
        return kErrUnspecified;
    }
    (device.*row.pfnStore)(pfnCallBack, pUserData);
    // The callback went in last, once every thread it needs had started; until then the bridges
    // used the device's former one, or dropped the message when that was null.
    return 0;
}

namespace {

struct ProcessWideRow {
    ReportThreadKind enReport;
    const char *pszText;
};

// In the order of ProcessWideKind.
const ProcessWideRow kProcessWideKinds[] = {
    {ReportThreadKind::FaceAlarmReport, "face alarm report thread not start"},
    {ReportThreadKind::VehicleAlarmReport, "vehicle alarm report thread not start"},
    {ReportThreadKind::ParkEventReport, "KORVAL_SetParkVehAlarmCallBack, report thread not start"},
};

}  // namespace

bool startProcessWideThread(ProcessWideKind enKind)
{
    const ProcessWideRow &row = kProcessWideKinds[static_cast<uint32_t>(enKind)];
    return started(row.enReport, row.pszText);
}

uint32_t setProcessWideCallBack(ProcessWideKind enKind, KvCallback pfnCallBack, void *pUserData)
{
    // withInstance makes no instance, so the thread has to exist before the callback can be
    // stored.
    if (!startProcessWideThread(enKind)) {
        return kErrUnspecified;
    }
    // The argument is an object passed for its type alone, from which the lambda reaches the
    // static withInstance of the right class. One lambda then serves the three thread classes.
    auto store = [&](auto singleton) {
        using Singleton = decltype(singleton);
        // An instance released between the start and this call is not made again: no callback is
        // stored and the answer is kErrUnspecified.
        return Singleton::withInstance(
            [&](auto &thread) {
                thread.setCallBack(pfnCallBack, pUserData);
                return 0u;
            },
            kErrUnspecified);
    };
    // The kind is known only at run time, while store needs a type. A new kind needs a case here
    // as well as a table row; without the case its thread would start and the answer would still
    // be an error.
    switch (enKind) {
    case ProcessWideKind::FaceAlarm:
        return store(FaceAlarmReport());
    case ProcessWideKind::VehicleAlarm:
        return store(VehicleAlarmReport());
    case ProcessWideKind::ParkEvent:
        return store(ParkEventReport());
    }
    return kErrUnspecified;
}

}  // namespace ns_Velkit
