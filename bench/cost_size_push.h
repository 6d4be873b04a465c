// The push family: what devices push, through the library's servers and
// kept connections into a counting callback. Two of devsim's Ovra devices
// in the peer process: one subscribed the plain way, which posts its alarms
// to the Ovra alarm server, and one behind a NAT address, whose
// subscription is made over a kept connection that its alarms come down.
// An alarm holds 1,000 related objects a size step (the library keeps the
// first 1,024 of them); the alarms queued behind a busy callback, 1,024
// empty objects each, are 40 a size step. At the densest step (kDense) a
// push of the document is sweep::denseDocument of every key the readers
// take, an alarm holds 1 MiB of empty objects, 400 alarms are queued, and
// a TMS frame is of empty pictures (structured data of 60,000 empty
// persons, its count at its type's end).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "KorvalSDK.h"
#include "bench/cost_size_delivered.h"
#include "bench/cost_size_peer.h"
#include "bench/cost_size_reference.h"
#include "bench/cost_size_road.h"
#include "devsim.h"
#include "request/ovra_device.h"
#include "src/event/alarmServer_OVRA.h"
#include "src/event/tms_thread.h"
#include "src/net/httpProtocol.h"
#include "src/onvif/xmlParse.h"
#include "sweep/hostile_document.h"
#include "tests/event/peer_socket.h"
#include "tests/event/tms_frames.h"
#include "tests/support/ovra_login_record.h"

namespace cost {

constexpr const char *kPushUser = "admin";
constexpr const char *kPushPassword = "Cost-pw1";

// The peer's actions.
enum : uint32_t {
    kPostAlarms = 1,    // udwArg alarms of 1,000 objects a size step (the scale's low bits; 0: none; 0xFFFF:
                        // 1,024 empty ones; 0xFFFE: kDenseObjects empty ones) posted to the alarm server (whose port is in the high bits)
    kTrickleAlarm = 2,  // one alarm of 2,900 objects a size step (9.9 MB at the largest) down the kept connection, a KiB at a time
    kTrickleStatusLines = 3,  // a push whose body is "HTTP/1.1 0 " over and over, 29.7 KB a size step, 4 KiB at a time
    kPostPush = 4,      // row udwArg of kPushRows, its body the sized document
    kTmsFrame = 5,      // row udwArg of kTmsRows to the TMS server (whose port is in the scale's high bits)
    // With a trickle down the kept connection: sent the same way to the
    // benchmark's plain reader instead, whose port is in the scale's high
    // bits (a trickled TMS row is sent to the port its command names).
    kToPlainReader = 0x100,
};

// A kind a device posts to the Ovra alarm server, with the export whose
// callback takes it. Its body is the sized document (sweep::sizedDocument):
// every key the Ovra readers take, its lists and texts growing with the size.
// The alarm server hands a message no path picks to the general handlers
// that were ever installed in the process, the V2 one and then the V30 one,
// and each may deliver it: the kinds of the V30 callback (bV30) are weighed
// in a process of their own, where only the V30 handler is, so that each
// push reaches one callback.
struct PushRow {
    const char *pszName;
    const char *pszExport;
    const char *pszPath;  // under "/OVRA/V1.0/System/Event/Notification/" unless it begins with "/"
    bool bSmart;          // posted to the smart subscription, else to the alarm one
    bool bV30;
    bool bObjects = false;  // the body is an alarm of 1,000 related objects a size step instead
};

constexpr PushRow kPushRows[] = {
    {"alarm server: resource change callback", "KORVAL_SetResChangeEventCallBack", "ResChange", false, false},
    {"alarm server: V2 alarm", "KORVAL_SetAlarmCallBackV2", "Alarm", false, false, true},
    {"alarm server: V40 alarm", "KORVAL_SetAlarmCallBack_V40", "Alarm", false, false, true},
    {"smart push: person verification", "KORVAL_SetAlarmFGCallBack", "PersonVerification", true, false},
    {"smart push: person event", "KORVAL_SetPersonAlarmCallBack", "PersonInfo", true, false},
    {"smart push: structured data", "KORVAL_SetStructAlarmCallBack", "Structure", true, false},
    {"smart push: picture alarm", "KORVAL_SetPicAlarmCallBack", "HatDetection", true, false},
    {"smart push: smoking", "KORVAL_SetSmokeAlarmCallBack", "SmokingDetection", true, false},
    {"smart push: temperature", "KORVAL_SetTemperatureDetcCallBack", "TemperatureDetection", true, false},
    {"smart push: fire", "KORVAL_SetConflagrationAlarmCallBack", "ConflagrationAlarm", true, false},
    {"smart push: fire V30", "KORVAL_SetConflagrationAlarmCallBackV30", "Conflagration", true, false},
    {"smart push: people counting", "KORVAL_SetPeopleCountAlarmCallBack", "PeopleCount/AreaRuleData", true, false},
    {"smart push: cyber attack", "KORVAL_SetIACAlarmDataCallBack", "CyberAttack", true, false},
    {"alarm server: V30 alarm", "KORVAL_SetAlarmCallBack_V30", "Alarm", false, true, true},
    {"alarm server: V30 resource change", "KORVAL_SetAlarmCallBack_V30", "ResChange", false, true},
    {"alarm server: access-control door event", "KORVAL_SetAlarmCallBack_V30", "/OVRA/V1.0/PACS/Door/Event/Notification",
     false, true},
    {"alarm server: access-control alarm point event", "KORVAL_SetAlarmCallBack_V30",
     "/OVRA/V1.0/PACS/AlarmPoint/Event/Notification", false, true},
    {"alarm server: face snapshot", "KORVAL_SetFaceAlarmCallBack", "/OVRA/V1.0/Face/Snapshot", false, true},
    {"alarm server: vehicle event", "KORVAL_SetVehicleAlarmCallBack", "VehicleEventInfo", false, true},
    {"alarm server: parking event", "KORVAL_SetParkEventCallBack", "ParkingLotEventInfo", false, true},
};

inline std::string pushPath(const PushRow &row)
{
    return row.pszPath[0] == '/' ? row.pszPath : std::string("/OVRA/V1.0/System/Event/Notification/") + row.pszPath;
}

// A frame a device sends to the TMS server, with the export whose callback
// takes it and the records it makes: structured data of 10 persons a size
// step with two pictures of a KiB a step; a heat map, a face snapshot (a
// scene and a face) and a car plate, each of pictures of 8 KiB a step.
// Then what a hostile peer sends: structured data of 3,000 empty vehicles
// a size step (3 MB at the largest), on one connection or on 32 at once; a
// face snapshot that announces 2^32-1 pictures and carries 7,800 empty ones
// a step; one of 1,500 faces and as many pictures a step; and, read as it
// comes, (sync, length) pairs 64 bytes every 50 us behind a frame's worth of
// them, beside heartbeats sent the same way. A frame holds 1,024 face
// records at most.
enum class TmsKind {
    Strut,
    HeatMap,
    Face,
    CarPlate,
    EmptyVehicles,
    EmptyPictures,
    ManyFaces,
    TrickledPairs,
    TrickledHeartbeats,
};
struct TmsRow {
    const char *pszName;
    const char *pszExport;
    TmsKind kind;
    unsigned records;
    unsigned connections = 1;  // each sends the frame, all at once
};

constexpr TmsRow kTmsRows[] = {
    {"TMS server: structured data of many persons", "KORVAL_SetVideoStrutCallBack", TmsKind::Strut, 1},
    {"TMS server: heat map of large pictures", "KORVAL_SetHeatMapCallBack", TmsKind::HeatMap, 1},
    {"TMS server: face snapshot of large pictures", "KORVAL_SetFaceSnapshotCallBack", TmsKind::Face, 2},
    {"TMS server: car plate of a large picture", "KORVAL_SetCarPlateCallBack", TmsKind::CarPlate, 1},
    {"TMS server: structured data of empty vehicles", "KORVAL_SetVideoStrutCallBack", TmsKind::EmptyVehicles, 1},
    {"TMS server: 32 frames of empty vehicles at once", "KORVAL_SetVideoStrutCallBack", TmsKind::EmptyVehicles, 32,
     32},
    {"TMS server: 2^32-1 face pictures announced, empty", "KORVAL_SetFaceSnapshotCallBack", TmsKind::EmptyPictures,
     1024},
    {"TMS server: face snapshot of many faces", "KORVAL_SetFaceSnapshotCallBack", TmsKind::ManyFaces, 1024},
    {"TMS server: (sync, length) pairs trickled", "KORVAL_SetHeatMapCallBack", TmsKind::TrickledPairs, 1},
    {"TMS server: heartbeats trickled", "KORVAL_SetHeatMapCallBack", TmsKind::TrickledHeartbeats, 1},
};

inline bool tmsTrickled(const TmsRow &row)
{
    return row.kind == TmsKind::TrickledPairs || row.kind == TmsKind::TrickledHeartbeats;
}

inline std::string repeatedText(const std::string &item, size_t n)
{
    std::string out;
    out.reserve(item.size() * n);
    for (size_t i = 0; i < n; ++i) {
        out += item;
    }
    return out;
}

// The empty objects of an alarm at the densest step: 1 MiB of {}.
constexpr unsigned kDenseObjects = 1024 * 1024 / 3;

inline std::string tmsFrameOf(const TmsRow &row, unsigned scale)
{
    const std::string picture(8192 * scale, 'h');
    switch (row.kind) {
    case TmsKind::Strut: {
        std::string xml = "<StructureInfo><CommonHeader><PlaceCode>p</PlaceCode><PlaceName>n</PlaceName>"
                          "<LaneDirection>l</LaneDirection><Direction>d</Direction><DirectionName>dn</DirectionName>"
                          "<DevID>strut-dev</DevID><LaneID>1</LaneID><LaneType>t</LaneType><LaneDescription>x"
                          "</LaneDescription></CommonHeader><PersonInfo><PersonNum>" +
                          (scale == kDense ? std::string("4294967295") : std::to_string(10 * scale)) + "</PersonNum>";
        for (unsigned i = 0; scale == kDense && i < 60000; ++i) {
            xml += "<Person/>";
        }
        for (unsigned i = 0; i < 10 * scale; ++i) {
            xml += "<Person><AppearTime>20240102030405</AppearTime><DisAppearTime>20240102030406</DisAppearTime>"
                   "<MovingDirection>north</MovingDirection></Person>";
        }
        xml += "</PersonInfo></StructureInfo>";
        return event_test::dataFrame(2101, xml, {std::string(1024 * scale, 'p'), std::string(1024 * scale, 'q')});
    }
    case TmsKind::HeatMap:
        return event_test::dataFrame(6061, event_test::heatMapXml(), {picture, picture});
    case TmsKind::Face:
        return event_test::dataFrame(
            2011, event_test::faceXml({0, 7}, 2, 1, event_test::faceElement(7, "1,2;3,4")), {picture, picture});
    case TmsKind::CarPlate:
        return event_test::dataFrame(118, event_test::carPlateXml(), {picture});
    case TmsKind::EmptyVehicles:
        return event_test::dataFrame(2101,
                                     "<StructureInfo><VehicleInfo><VehicleNum>" + std::to_string(3000 * scale) +
                                         "</VehicleNum>" + repeatedText("<Vehicle/>", 3000 * scale) +
                                         "</VehicleInfo></StructureInfo>",
                                     {"p"});
    case TmsKind::EmptyPictures:
        return event_test::dataFrame(
            2011, event_test::faceXml({}, UINT32_MAX, 1, event_test::faceElement(1, "1,2;3,4")),
            std::vector<std::string>(7800 * scale));
    case TmsKind::ManyFaces: {
        // The faces and pictures as short as they come: no element of either
        // has a child.
        const std::string xml = "<Person><CamID>c</CamID><RecordID>r</RecordID><TollgateID>t</TollgateID>"
                                "<PassTime>p</PassTime><PicNumber>" +
                                std::to_string(1500 * scale) + "</PicNumber><FaceNum>" + std::to_string(1500 * scale) +
                                "</FaceNum><Pictures>" + repeatedText("<I/>", 1500 * scale) + "</Pictures>" +
                                repeatedText("<Face/>", 1500 * scale) + "</Person>";
        return event_test::dataFrame(2011, xml, std::vector<std::string>(1500 * scale));
    }
    case TmsKind::TrickledPairs:
    case TmsKind::TrickledHeartbeats:
        break;
    }
    return "";
}

// A TMS trickle: pieces of 64 bytes with a pause after each, of (sync,
// length) pairs whose frames never end, each decided a frame later, behind
// a frame's worth of them (lead) and followed by a frame's worth of zeros
// that decide the last; or of heartbeats. Then a heat map, whose
// acknowledgement tells that everything before it was read.
struct TmsTrickle {
    std::string lead;  // sent at once before
    std::string body;  // trickled
    std::string tail;  // sent at once after
};
constexpr size_t kTmsPiece = 64;
struct TmsPace {
    unsigned udwPieces;  // a size step
    std::chrono::microseconds pause;
};
// The TMS server's trickled rows: 100 pieces a size step, 50 us apart.
constexpr TmsPace kTmsPace{100, std::chrono::microseconds(50)};
// The check of the benchmark's: paced so that its reader, which moves a
// frame's worth at every receive (a few hundred microseconds, more on a
// loaded core), keeps up, so that what it costs is its fault's, not the
// trickle's time; as many pieces as the plain reader takes in well over the
// CPU allowance.
constexpr TmsPace kCheckPace{40, std::chrono::microseconds(500)};

inline TmsTrickle tmsTrickle(bool bPairs, unsigned scale, const TmsPace &pace = kTmsPace)
{
    TmsTrickle t;
    const std::string pair = event_test::word(0x77AA77AA) + event_test::word(3 * 1024 * 1024 - 12);
    if (bPairs) {
        t.lead = repeatedText(pair, 3 * 1024 * 1024 / pair.size());
    }
    const size_t udwBody = static_cast<size_t>(pace.udwPieces) * scale * kTmsPiece;
    t.body = bPairs ? repeatedText(pair, udwBody / pair.size())
                    : repeatedText(event_test::heartbeat(), udwBody / 52 + 1).substr(0, udwBody);
    // What a heartbeat cut short leaves is ended by the heat map's own
    // sync word: the bytes before it are dropped.
    t.tail = (bPairs ? std::string(3 * 1024 * 1024, '\0') : std::string()) +
             event_test::dataFrame(6061, event_test::heatMapXml(), {"h"});
    return t;
}

// What the TMS server answers to a trickle, by the count of bytes after
// which each answer goes: every whole heartbeat, and the heat map.
inline std::vector<std::pair<uint64_t, std::string>> tmsAnswers(bool bPairs, unsigned scale,
                                                                 const TmsPace &pace = kTmsPace)
{
    const TmsTrickle t = tmsTrickle(bPairs, scale, pace);
    std::vector<std::pair<uint64_t, std::string>> answers;
    const std::string heartbeatAck = event_test::tmsFrame(ns_Velkit::kTmsCmdHeartbeatAck, std::string(32, 'h'));
    for (size_t end = 52; !bPairs && end <= t.body.size(); end += 52) {
        answers.emplace_back(t.lead.size() + end, heartbeatAck);
    }
    answers.emplace_back(t.lead.size() + t.body.size() + t.tail.size(),
                         event_test::tmsFrame(16011, event_test::word(0)));
    return answers;
}

// Sends the trickle to the port (the TMS server, or the plain reader that
// stands for it) and reads the acknowledgements as they come, until the
// heat map's; the bytes trickled.
inline Answer sendTmsTrickle(bool bPairs, uint16_t uwPort, unsigned scale, const TmsPace &pace = kTmsPace)
{
    Answer a;
    event_test::PeerSocket peer("127.0.0.1", uwPort);
    std::atomic<bool> bAcked{false};
    std::thread reader([&peer, &bAcked] {
        for (;;) {
            const std::string head = peer.read(8, 60000);
            const std::string rest = head.size() == 8 ? peer.read(event_test::wordAt(head, 4) + 4, 60000) : "";
            if (rest.size() < 8) {
                return;
            }
            if (event_test::wordAt(head + rest, 12) == 16011) {
                bAcked = true;
                return;
            }
        }
    });
    const TmsTrickle t = tmsTrickle(bPairs, scale, pace);
    bool bSent = peer.connected && (t.lead.empty() || peer.send(t.lead));
    for (size_t at = 0; bSent && at < t.body.size(); at += kTmsPiece) {
        bSent = peer.send(t.body.substr(at, kTmsPiece));
        std::this_thread::sleep_for(pace.pause);
    }
    bSent = bSent && peer.send(t.tail);
    if (!bSent) {
        peer.shutdownWrite();
    }
    reader.join();
    a.udwValue = bSent && bAcked ? 1 : 0;
    // What is trickled: what goes before and after is the same at every size.
    a.ullBytes = t.body.size();
    return a;
}

// An alarm of that many related objects; bEmpty: objects that say nothing,
// 3 bytes each in the push and a whole record entry each in the library.
inline std::string objectAlarm(const std::string &reference, unsigned objects, bool bEmpty = false)
{
    std::string body = "{\"Reference\":\"" + reference +
                       "\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"TimeStamp\":1798372800,"
                       "\"AlarmSrcType\":1,\"AlarmSrcID\":1,\"AlarmSrcName\":\"Entrance\"},\"RelatedObjects\":{"
                       "\"ObjectNum\":" +
                       std::to_string(objects) + ",\"ObjectList\":[";
    for (unsigned i = 0; i < objects; ++i) {
        body += (i == 0 ? "" : ",") +
                (bEmpty ? std::string("{}")
                        : std::string("{\"ObjectType\":1,\"ObjectID\":") + std::to_string(100000 + i) + "}");
    }
    return body + "]}}";
}

class PushingDevices {
public:
    PushingDevices()
    {
        m_plain.setCredentials(kPushUser, kPushPassword);
        m_natted.setCredentials(kPushUser, kPushPassword);
        m_natted.setNatOutAddress("198.51.100.7");
    }
    bool start() { return m_plainServer.start() && m_nattedServer.start(); }
    uint16_t plainPort() const { return m_plainServer.port(); }
    uint16_t nattedPort() const { return m_nattedServer.port(); }

    Answer act(const Command &c)
    {
        Answer a;
        if (c.udwAction == kPostAlarms) {
            const std::vector<devsim::OvraSubscription> subs = m_plain.subscriptions();
            const uint16_t uwPort = static_cast<uint16_t>(c.udwScale >> 16);
            // Low bits 0xFFFF: an alarm of 1,024 empty objects; 0xFFFE: of kDenseObjects.
            const unsigned objects = c.udwScale & 0xFFFF;
            const std::string body =
                objectAlarm("devsim-subscription-" + std::to_string(subs.empty() ? 101 : subs[0].id),
                            objects == 0xFFFF ? 1024 : objects == 0xFFFE ? kDenseObjects : 1000 * objects,
                            objects >= 0xFFFE);
            for (uint32_t i = 0; i < c.udwArg; ++i) {
                std::string reply;
                a.udwValue += devsim::postEvent("127.0.0.1", uwPort, devsim::OvraDevice::kAlarmPath, body, &reply,
                                                30000)
                                  ? 1
                                  : 0;
                a.ullBytes += body.size();
            }
        } else if ((c.udwAction & ~kToPlainReader) == kTrickleAlarm ||
                   (c.udwAction & ~kToPlainReader) == kTrickleStatusLines) {
            const std::vector<devsim::OvraSubscription> subs = m_natted.subscriptions();
            if (subs.empty()) {
                return a;
            }
            const bool bToReader = (c.udwAction & kToPlainReader) != 0;
            const unsigned scale = bToReader ? c.udwScale & 0xFFFF : c.udwScale;
            std::unique_ptr<event_test::PeerSocket> pReader;
            if (bToReader) {
                pReader =
                    std::make_unique<event_test::PeerSocket>("127.0.0.1", static_cast<uint16_t>(c.udwScale >> 16));
            }
            const std::function<bool(const std::string &)> send = [&](const std::string &bytes) {
                return pReader ? pReader->send(bytes) : m_natted.pushOn(subs[0].id, bytes);
            };
            const bool bDense = scale == kDense;
            if ((c.udwAction & ~kToPlainReader) == kTrickleAlarm) {
                // The way a slow link delivers it: a KiB, then a pause.
                a = trickle(objectAlarm("devsim-subscription-" + std::to_string(subs[0].id),
                                        bDense ? kDenseObjects : 2900 * scale, bDense),
                            1024, std::chrono::microseconds(200), subs[0].id, send);
            } else {
                // Status lines are its densest shape at every size.
                a = trickleStatusLines(bDense ? 10 : scale, subs[0].id, send);
            }
        } else if (c.udwAction == kPostPush) {
            const PushRow &row = kPushRows[c.udwArg];
            const bool bDense = c.udwScale == kDense;
            const std::string &body =
                row.bObjects ? objectAlarm("devsim-subscription-101", bDense ? kDenseObjects : 1000 * c.udwScale, bDense)
                             : sizedDocument(c.udwScale);
            a.udwValue = row.bSmart ? m_plain.pushSmart(pushPath(row), body) : m_plain.pushAlarm(pushPath(row), body);
            a.ullBytes = body.size();
        } else if (c.udwAction == kTmsFrame) {
            const TmsRow &row = kTmsRows[c.udwArg];
            const uint16_t uwPort = static_cast<uint16_t>(c.udwScale >> 16);
            // The hostile kinds are at their densest at every size: at the
            // densest step they are sent as at the first.
            const bool bHostile = row.kind >= TmsKind::EmptyVehicles;
            const unsigned scale = bHostile && (c.udwScale & 0xFFFF) == kDense ? 1 : c.udwScale & 0xFFFF;
            if (tmsTrickled(row)) {
                return sendTmsTrickle(row.kind == TmsKind::TrickledPairs, uwPort, scale);
            }
            const std::string frame = tmsFrameOf(row, scale);
            std::vector<std::unique_ptr<event_test::PeerSocket>> peers;
            for (unsigned i = 0; i < row.connections; ++i) {
                peers.push_back(std::make_unique<event_test::PeerSocket>("127.0.0.1", uwPort));
            }
            // Sent when its acknowledgement came back, all at once.
            std::atomic<uint32_t> udwAcked{0};
            std::vector<std::thread> senders;
            for (auto &peer : peers) {
                senders.emplace_back([&frame, &udwAcked, p = peer.get()] {
                    const std::string head = p->connected && p->send(frame) ? p->read(20, 60000) : std::string();
                    udwAcked += head.size() == 20 && p->read(event_test::wordAt(head, 16) + 4, 60000).size() > 0;
                });
            }
            for (std::thread &sender : senders) {
                sender.join();
            }
            a.udwValue = udwAcked == row.connections ? 1 : 0;
            a.ullBytes = frame.size() * row.connections;
        }
        return a;
    }

private:
    // The kept connection's framing in the shape that made each read scan
    // the whole push again: a push whose body is status lines, 4 KiB every
    // 5 ms.
    static Answer trickleStatusLines(unsigned scale, uint32_t udwSubscription,
                                     const std::function<bool(const std::string &)> &send)
    {
        std::string body;
        const std::string line = "HTTP/1.1 0 ";
        while (body.size() < 29700u * scale) {
            body += line;
        }
        body.resize(29700u * scale);
        return trickle(body, 4096, std::chrono::milliseconds(5), udwSubscription, send);
    }

    // A push of the body down the kept connection (through send) in pieces
    // with a pause after each, then an alarm without objects, which tells
    // the library has read what came before (a connection it closed takes
    // none).
    static Answer trickle(const std::string &body, size_t piece, std::chrono::microseconds pause,
                          uint32_t udwSubscription, const std::function<bool(const std::string &)> &send)
    {
        Answer a;
        const std::string bytes = devsim::OvraDevice::pushRequest(devsim::OvraDevice::kAlarmPath, body);
        bool bSent = true;
        for (size_t at = 0; at < bytes.size() && bSent; at += piece) {
            bSent = send(bytes.substr(at, piece));
            std::this_thread::sleep_for(pause);
        }
        a.udwValue = bSent && send(devsim::OvraDevice::pushRequest(devsim::OvraDevice::kAlarmPath,
                                                                    devsim::OvraDevice::sampleAlarm(udwSubscription)))
                         ? 1
                         : 0;
        a.ullBytes = bytes.size();
        return a;
    }

    const std::string &sizedDocument(unsigned scale)
    {
        std::string &doc = m_documents[scale];
        if (doc.empty()) {
            doc = scale == kDense ? sweep::denseDocument("", kDenseValues) : sweep::sizedDocument(scale);
        }
        return doc;
    }

    std::map<unsigned, std::string> m_documents;
    devsim::Server m_plainServer;
    devsim::OvraDevice m_plain{m_plainServer};
    devsim::Server m_nattedServer;
    devsim::OvraDevice m_natted{m_nattedServer};
};

inline void KORVAL_STDCALL onPushedAlarm(LPVOID, OvraAlarmInfo *pInfo, LPVOID lpUser)
{
    delivered(static_cast<Delivered *>(lpUser), pInfo != nullptr && pInfo->udwObjectNum == 0);
}

// A setter export of the usual form (handle, callback, user data), given
// the counting callback of its form.
template <typename Cb>
BOOL setCounting(BOOL(KORVAL_STDCALL *pfnSet)(LPVOID, Cb, LPVOID), LPVOID lpUserID, Delivered &d)
{
    return pfnSet(lpUserID, countingFor(Cb{}), &d);
}

// The setter of a row, by its export's name.
inline BOOL setPushCallBack(const std::string &name, LPVOID lpUserID, Delivered &d)
{
    static const SubscribeInfo kAll{};
    if (name == "KORVAL_SetAlarmCallBackV2") {
        return KORVAL_SetAlarmCallBackV2(lpUserID, countingFor(KORVAL_ALARM_MESS_CALLBACK_V2{}), &kAll, &d);
    }
    const struct {
        const char *pszName;
        std::function<BOOL(LPVOID, Delivered &)> set;
    } kSetters[] = {
#define KV_COUNTING(fn) {#fn, [](LPVOID lpUser, Delivered &dd) { return setCounting(fn, lpUser, dd); }}
        KV_COUNTING(KORVAL_SetAlarmCallBackEx), KV_COUNTING(KORVAL_SetAlarmCallBack_V30),
        KV_COUNTING(KORVAL_SetAlarmCallBack_V40), KV_COUNTING(KORVAL_SetResChangeEventCallBack),
        KV_COUNTING(KORVAL_SetFaceAlarmCallBack), KV_COUNTING(KORVAL_SetVehicleAlarmCallBack),
        KV_COUNTING(KORVAL_SetParkEventCallBack), KV_COUNTING(KORVAL_SetAlarmFGCallBack),
        KV_COUNTING(KORVAL_SetPersonAlarmCallBack), KV_COUNTING(KORVAL_SetStructAlarmCallBack),
        KV_COUNTING(KORVAL_SetPicAlarmCallBack), KV_COUNTING(KORVAL_SetSmokeAlarmCallBack),
        KV_COUNTING(KORVAL_SetTemperatureDetcCallBack), KV_COUNTING(KORVAL_SetConflagrationAlarmCallBack),
        KV_COUNTING(KORVAL_SetConflagrationAlarmCallBackV30), KV_COUNTING(KORVAL_SetPeopleCountAlarmCallBack),
        KV_COUNTING(KORVAL_SetIACAlarmDataCallBack), KV_COUNTING(KORVAL_SetVideoStrutCallBack),
        KV_COUNTING(KORVAL_SetHeatMapCallBack), KV_COUNTING(KORVAL_SetFaceSnapshotCallBack),
        KV_COUNTING(KORVAL_SetCarPlateCallBack),
#undef KV_COUNTING
    };
    for (const auto &setter : kSetters) {
        if (name == setter.pszName) {
            return setter.set(lpUserID, d);
        }
    }
    return FALSE;
}

struct PushSession {
    std::unique_ptr<PeerProcess> devices;
    PlainReader reader;  // what the roads read as it comes are weighed against
    uint16_t uwPlainPort = 0;
    uint16_t uwNattedPort = 0;
    LPVOID lpPlain = nullptr;
    std::set<std::string> set;  // the table's setters called so far
    Delivered delivered;
};

// A session subscribed for its alarms with the Ex form, or the V30 one.
inline LPVOID pushLogin(uint16_t uwPort, Delivered &delivered, bool bV30 = false)
{
    DeviceLoginRecord stRecord = korval_test::ovraLoginRecord(uwPort, kPushUser, kPushPassword);
    stRecord.udwDevType = 101;
    LoginLockInfo stLock{};
    LPVOID lpUserID = KORVAL_Login_V30(&stRecord, &stLock);
    // The device's NAT address read first: a device behind one is subscribed
    // over a kept connection.
    UINT32 udwNatMode = 0;
    if (lpUserID == nullptr || !KORVAL_GetClientNatMode(lpUserID, &udwNatMode) ||
        !(bV30 ? setPushCallBack("KORVAL_SetAlarmCallBack_V30", lpUserID, delivered)
               : KORVAL_SetAlarmCallBackEx(lpUserID, onPushedAlarm, &delivered))) {
        std::printf("push: login or subscription of 127.0.0.1:%u failed (%u)\n", uwPort, KORVAL_GetLastError());
        return nullptr;
    }
    return lpUserID;
}

// A road that sends once (the peer's action) and waits for one more record
// at the callback (bEmpty: one more alarm without objects).
inline Road sentOnce(std::shared_ptr<PushSession> s, const std::string &name, const std::string &setter,
                     std::function<Command(unsigned)> command, bool bEmpty = false, unsigned records = 1)
{
    Road road = makeRoad(name, {setter}, [s, command, bEmpty, records](unsigned scale) {
        const uint32_t udwBefore = bEmpty ? s->delivered.empties() : s->delivered.count();
        const Answer a = s->devices->ask(command(scale));
        Reach r;
        r.ullBytes = a.ullBytes;
        r.udwCount = 1;
        r.bReached = a.ullBytes > 0;
        if (a.udwValue == 0 || !s->delivered.waitFor(udwBefore + records, bEmpty)) {
            r.pszFailure = "the push never reached its callback";
        }
        return r;
    });
    road.bAsync = true;
    return road;
}

// The peer's devices, the library and the sessions of a push family; null
// when one could not be had.
inline std::shared_ptr<PushSession> openPushes(bool bV30)
{
    auto s = std::make_shared<PushSession>();
    s->devices = std::make_unique<PeerProcess>([]() -> PeerHandler {
        auto devices = std::make_shared<PushingDevices>();
        const bool bStarted = devices->start();
        return [devices, bStarted](const Command &c) {
            if (c.udwAction == kHello) {
                // Both ports in one word: the plain device's low, the other's high.
                return Answer{bStarted ? devices->plainPort() | (static_cast<uint32_t>(devices->nattedPort()) << 16)
                                       : 0u,
                              0};
            }
            return devices->act(c);
        };
    });
    const uint32_t udwPorts = s->devices->ask({kHello, 0, 0}).udwValue;
    s->uwPlainPort = static_cast<uint16_t>(udwPorts & 0xFFFF);
    s->uwNattedPort = static_cast<uint16_t>(udwPorts >> 16);
    // The keep-alive cycle renews the subscriptions: none comes while a push is weighed.
    if (udwPorts == 0 || KORVAL_Init() != TRUE || !KORVAL_SetConnectTime(3600, 3) ||
        (s->lpPlain = pushLogin(s->uwPlainPort, s->delivered, bV30)) == nullptr ||
        (!bV30 && pushLogin(s->uwNattedPort, s->delivered) == nullptr)) {
        return nullptr;
    }
    return s;
}

// The rows of the table of one family, each export's callback set before
// its first push.
inline void addPostedRows(const std::shared_ptr<PushSession> &s, bool bV30, std::vector<Road> &roads)
{
    for (uint32_t i = 0; i < sizeof(kPushRows) / sizeof(kPushRows[0]); ++i) {
        const PushRow &row = kPushRows[i];
        if (row.bV30 != bV30) {
            continue;
        }
        Road road = sentOnce(s, row.pszName, row.pszExport, [i](unsigned scale) { return Command{kPostPush, scale, i}; });
        road.prepare = [s, row](unsigned) {
            if (!s->set.insert(row.pszExport).second) {
                return;
            }
            if (std::string(row.pszExport) == "KORVAL_SetAlarmCallBack_V40") {
                // The V40 callback takes what no other form takes: the
                // session's alarms come to a subscription of no callback.
                static const SubscribeInfo kAll{};
                (void)KORVAL_SetAlarmCallBackV2(s->lpPlain, nullptr, &kAll, nullptr);
                (void)KORVAL_SetAlarmCallBackEx(s->lpPlain, nullptr, nullptr);
                (void)KORVAL_Subscribe(s->lpPlain, 0);
            }
            (void)setPushCallBack(row.pszExport, s->lpPlain, s->delivered);
        };
        roads.push_back(std::move(road));
    }
}

// The TMS server's loops receive 64 KiB at a time.
constexpr size_t kTmsRecv = 65536;

// How the plain reader takes a TMS trickle at each size it is measured at,
// worked out before the road is weighed: as the TMS server receives it,
// answered where the server answers it; udwMovedHeld, the check's fault.
inline std::map<unsigned, Reading> tmsReadings(bool bPairs, const TmsPace &pace, size_t udwMovedHeld = 0)
{
    std::map<unsigned, Reading> readings;
    for (size_t i = 0; i < kGrowthSteps; ++i) {
        Reading &reading = readings[kScales[i]];
        reading.udwRecv = kTmsRecv;
        reading.answers = tmsAnswers(bPairs, kScales[i], pace);
        reading.udwMovedHeld = udwMovedHeld;
    }
    return readings;
}

// The plain reader of a trickled TMS row: the bytes the row's peer sends
// the TMS server, answered where the server answers them.
inline std::function<Reach(unsigned)> tmsReference(const std::shared_ptr<PushSession> &s, uint32_t udwRow)
{
    auto readings = std::make_shared<std::map<unsigned, Reading>>(
        tmsReadings(kTmsRows[udwRow].kind == TmsKind::TrickledPairs, kTmsPace));
    return [s, udwRow, readings](unsigned scale) {
        return s->reader.read(readings->at(scale), [&] {
            return s->devices->ask({kTmsFrame, (static_cast<uint32_t>(s->reader.port()) << 16) | scale, udwRow});
        });
    };
}

inline std::vector<Road> pushRoads()
{
    std::shared_ptr<PushSession> s = openPushes(false);
    if (!s) {
        return {};
    }
    // The smart kinds come to a smart subscription of channel 1.
    UINT32 audwTypes[] = {1};
    SubscribeInfo stTypes = {1, audwTypes};
    SmartInfo stSmart = {1, 0, 0, 0, 0};
    if (!KORVAL_SubscribeSmart(s->lpPlain, &stTypes, &stSmart)) {
        std::printf("push: no smart subscription (%u)\n", KORVAL_GetLastError());
        return {};
    }
    const uint32_t udwServerPort = static_cast<uint32_t>(ns_Velkit::CAlarmServerThreadOVRA_Old::getPort());
    // Posts n alarms of the size (n grows with it when bQueued), the callback
    // held until all are posted when bQueued.
    // Posts one alarm of 1,000 related objects a size step, or (bQueued) 40
    // alarms a size step of 1,024 empty objects each, 3.5 KB in the push,
    // while the callback is held. The queue may drop what passes its bound:
    // an alarm without objects, posted once the callback goes on, tells
    // that what was queued before it came.
    auto posted = [s, udwServerPort](bool bQueued) {
        return [s, udwServerPort, bQueued](unsigned scale) {
            // The queued alarms are of their densest shape at every size.
            const uint32_t udwPosts = bQueued ? 40 * (scale == kDense ? 10 : scale) : 1;
            const unsigned objects = bQueued ? 0xFFFF : scale == kDense ? 0xFFFE : scale;
            const uint32_t udwBefore = s->delivered.count();
            const uint32_t udwEmpties = s->delivered.empties();
            s->delivered.hold(bQueued);
            const Answer a = s->devices->ask({kPostAlarms, (udwServerPort << 16) | objects, udwPosts});
            if (bQueued) {
                noteHeld("report queue");
            }
            s->delivered.hold(false);
            Reach r;
            r.ullBytes = a.ullBytes;
            r.udwCount = udwPosts;
            r.bReached = a.udwValue == udwPosts;
            const bool bCame = bQueued ? s->devices->ask({kPostAlarms, udwServerPort << 16, 1}).udwValue == 1 &&
                                             s->delivered.waitFor(udwEmpties + 1, true)
                                       : s->delivered.waitFor(udwBefore + udwPosts);
            if (!bCame) {
                r.pszFailure = "the pushes never reached their callback";
            }
            return r;
        };
    };
    std::vector<Road> roads;
    roads.push_back(makeRoad("alarm server: one alarm of many objects", {"KORVAL_SetAlarmCallBackEx"}, posted(false)));
    roads.push_back(
        makeRoad("alarm server: alarms queued behind a busy callback", {"KORVAL_SetAlarmCallBackEx"}, posted(true)));
    roads[0].bAsync = roads[1].bAsync = true;
    roads.push_back(sentOnce(s, "kept connection: one alarm trickled", "KORVAL_SetAlarmCallBackEx",
                             [](unsigned scale) { return Command{kTrickleAlarm, scale, 0}; }, true));
    roads.push_back(sentOnce(s, "kept connection: a push of status lines trickled", "KORVAL_SetAlarmCallBackEx",
                             [](unsigned scale) { return Command{kTrickleStatusLines, scale, 0}; }, true));
    // The kept connection is received 2 MiB at a time, and answers no push.
    auto keptReference = [s](uint32_t udwAction) {
        return [s, udwAction](unsigned scale) {
            Reading reading;
            reading.udwRecv = ns_Velkit::CHttpProtocol::kRecvBufferSize;
            return s->reader.read(reading, [&] {
                return s->devices->ask(
                    {udwAction | kToPlainReader, (static_cast<uint32_t>(s->reader.port()) << 16) | scale, 0});
            });
        };
    };
    roads[2].reference = keptReference(kTrickleAlarm);
    roads[3].reference = keptReference(kTrickleStatusLines);
    addPostedRows(s, false, roads);
    // The TMS kinds take the process-wide callbacks, which start the server.
    for (uint32_t i = 0; i < sizeof(kTmsRows) / sizeof(kTmsRows[0]); ++i) {
        const TmsRow &row = kTmsRows[i];
        if (!setPushCallBack(row.pszExport, nullptr, s->delivered)) {
            std::printf("push: %s failed (%u)\n", row.pszExport, KORVAL_GetLastError());
            return {};
        }
        const uint32_t udwTmsPort = static_cast<uint32_t>(ns_Velkit::CTmsServerThread::getPort());
        roads.push_back(sentOnce(
            s, row.pszName, row.pszExport,
            [i, udwTmsPort](unsigned scale) { return Command{kTmsFrame, (udwTmsPort << 16) | scale, i}; }, false,
            row.records));
        if (tmsTrickled(row)) {
            roads.back().reference = tmsReference(s, i);
        }
        if (row.connections > 1) {
            // One frame a connection: each is a reply of its own.
            roads.back().drive = [drive = roads.back().drive, n = row.connections](unsigned scale) {
                Reach r = drive(scale);
                r.udwCount = n;
                return r;
            };
        }
    }
    return roads;
}

// The check of the benchmark: a reader with the fault the CPU a MiB goal of
// what is read as it comes is for, a frame reader that moved all it held
// to the front of its buffer at every receive, under a trickle of (sync,
// length) pairs as the TMS server's row of it takes them (kCheckPace),
// whose frame's worth it holds; weighed against the plain reader as that
// row is, it must miss. No library call is weighed.
inline std::vector<Road> checkRoads()
{
    struct Check {
        std::unique_ptr<PeerProcess> peer;
        PlainReader reader;
        std::map<unsigned, Reading> faulty;
        std::map<unsigned, Reading> plain;
    };
    auto s = std::make_shared<Check>();
    // The peer has no port of its own: its hello answers 1, and a peer that
    // did not start answers nothing.
    s->peer = std::make_unique<PeerProcess>([]() -> PeerHandler {
        return [](const Command &c) {
            return c.udwAction == kHello ? Answer{1, 0}
                                         : sendTmsTrickle(true, static_cast<uint16_t>(c.udwScale >> 16),
                                                          c.udwScale & 0xFFFF, kCheckPace);
        };
    });
    if (s->peer->port() == 0) {
        return {};
    }
    s->plain = tmsReadings(true, kCheckPace);
    s->faulty = tmsReadings(true, kCheckPace, ns_Velkit::CTmsFrameReader::kMaxFrame);
    auto readWith = [s](const std::map<unsigned, Reading> Check::*readings) {
        return [s, readings](unsigned scale) {
            // The densest step trickles as the first does.
            const unsigned trickled = scale == kDense ? kScales[0] : scale;
            return s->reader.read(((*s).*readings).at(trickled), [&] {
                return s->peer->ask({kTmsFrame, (static_cast<uint32_t>(s->reader.port()) << 16) | trickled, 0});
            });
        };
    };
    Road road = makeRoad("check of the benchmark: buffer moved per read", {}, readWith(&Check::faulty));
    road.reference = readWith(&Check::plain);
    road.bCheck = true;
    return {road};
}

// The kinds of the V30 callback, the access-control events among them.
inline std::vector<Road> alarmV30Roads()
{
    std::shared_ptr<PushSession> s = openPushes(true);
    if (!s) {
        return {};
    }
    s->set.insert("KORVAL_SetAlarmCallBack_V30");
    std::vector<Road> roads;
    addPostedRows(s, true, roads);
    return roads;
}

}  // namespace cost
