// The onvif family: the ONVIF readers through their exports, against
// devsim's ONVIF camera, whose answers to the operations each road reads
// grow with the size (scopes and services of the login, video sources and
// profiles, record search results, presets, OSDs, network interfaces,
// imaging extensions, pulled notifications). The camera counts the bytes of
// the answers that grow.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "bench/cost_size_delivered.h"
#include "bench/cost_size_peer.h"
#include "bench/cost_size_road.h"
#include "devsim.h"
#include "onvif/onvif_camera.h"
#include "onvif/onvif_events.h"
#include "onvif/onvif_media.h"
#include "src/api/core/config_commands.h"
#include "src/event/eventServer_thread.h"
#include "src/event/passengerFlow_thread.h"

namespace cost {

constexpr const char *kCameraUser = "admin";
// A notification at the densest step holds 8 x this many messages.
constexpr unsigned kDenseNotifies = 100;
constexpr const char *kCameraPassword = "Cost-pw1";

// What the camera answers with: the road's growing answers, at this scale.
enum class OnvifRoadKind : unsigned {
    None,
    LoginScopes,    // scopes and services
    Sources,        // video sources, a profile each
    Profiles,       // profiles on one source
    EventSearch,    // FindEvents results: the first names its recording, the others follow it
    PlusSearch,     // the plus service's recording search results
    Presets,
    Osds,
    Network,
    Imaging,        // imaging settings with extension elements
    Pull,           // notifications at the pull point
    PlusLong,       // plus search pages of 60 results of long tokens, 10 pages
};

struct OnvifShared {
    std::atomic<unsigned> page{0};  // of the plus search's pages asked since it started
    std::atomic<unsigned> kind{0};
    std::atomic<unsigned> scale{1};
    std::atomic<uint64_t> bytes{0};
    std::atomic<unsigned> answers{0};  // the answers that grow, sent since the call began
    std::atomic<uint64_t> largest{0};  // the largest of them

    void count(size_t size)
    {
        bytes += size;
        ++answers;
        uint64_t ullLargest = largest.load();
        while (size > ullLargest && !largest.compare_exchange_weak(ullLargest, size)) {
        }
    }
};

// The camera's growing answers; everything else is devsim's own.
class GrowingCamera {
public:
    explicit GrowingCamera(OnvifShared *pShared) : m_pShared(pShared)
    {
        m_camera.setCredentials(kCameraUser, kCameraPassword);
        m_camera.setScopes({"onvif://www.onvif.org/type/IPC", "onvif://www.onvif.org/name/cost"});
    }
    bool start()
    {
        if (!m_server.start()) {
            return false;
        }
        m_host = "127.0.0.1:" + std::to_string(m_server.port());
        answer(
            "GetScopes", OnvifRoadKind::LoginScopes,
            [this](const devsim::SoapRequest &, unsigned k) {
                std::string xml = "<tds:GetScopesResponse>" + scope("onvif://www.onvif.org/type/IPC");
                for (unsigned i = 0; i < 10 * k; ++i) {
                    xml += scope("onvif://www.onvif.org/name/cost" + std::to_string(i));
                }
                return xml + "</tds:GetScopesResponse>";
            },
            {"<tds:GetScopesResponse>", "<tds:Scopes/>", "</tds:GetScopesResponse>"});
        answer("GetServices", OnvifRoadKind::LoginScopes, [this](const devsim::SoapRequest &, unsigned k) {
            // devsim's services, then as many more that the library does not know.
            std::string xml = "<tds:GetServicesResponse>";
            for (const char *pszService : {"device", "ver20/analytics", "ver10/events", "ver20/imaging",
                                           "ver10/media", "ver20/ptz", "ver10/deviceIO", "ver10/display",
                                           "ver10/search", "ver10/replay", "ver10/receiver", "ver20/media"}) {
                const std::string name = std::strchr(pszService, '/') != nullptr ? std::strchr(pszService, '/') + 1
                                                                                  : pszService;
                const std::string ns = name == "device" ? "http://www.onvif.org/ver10/device/wsdl"
                                                        : "http://www.onvif.org/" + std::string(pszService) + "/wsdl";
                const std::string path = name == "media" && ns.find("ver20") != std::string::npos
                                             ? "/onvif/media2_service"
                                             : "/onvif/" + (name == "deviceIO" ? std::string("deviceio") : name) +
                                                   "_service";
                xml += service(ns, path);
            }
            for (unsigned i = 0; i < 4 * k; ++i) {
                xml += service("http://www.example.com/service/" + std::to_string(i), "/onvif/s" + std::to_string(i));
            }
            return xml + "</tds:GetServicesResponse>";
        }, {"<tds:GetServicesResponse>", "<tds:Service/>", "</tds:GetServicesResponse>"});
        for (const char *pszOp : {"GetVideoSources", "GetProfiles"}) {
            const std::string op = pszOp;
            m_camera.answer(op, [this, op](const devsim::SoapRequest &req) {
                const OnvifRoadKind kind = current();
                const unsigned k = m_pShared->scale.load();
                const bool bMedia2 = req.operationNs == "http://www.onvif.org/ver20/media/wsdl";
                devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
                if (kind == OnvifRoadKind::Sources) {
                    media = devsim::OnvifMedia::camera(static_cast<int>(300 * k), static_cast<int>(300 * k));
                } else if (kind == OnvifRoadKind::Profiles) {
                    media = devsim::OnvifMedia::camera(static_cast<int>(600 * k), 1);
                }
                const bool bDense = m_pShared->scale.load() == kDense &&
                                    (kind == OnvifRoadKind::Sources || kind == OnvifRoadKind::Profiles);
                // The densest: the session's own sources and profiles, then
                // empty elements. The channels the roads after this one ask
                // for stay the session's.
                std::string body = devsim::onvifMediaAnswer(bDense ? devsim::OnvifMedia::camera(2, 1) : media, op,
                                                            bMedia2, req.text("ProfileToken"), m_host);
                if (bDense) {
                    const std::string ns = bMedia2 ? "tr2" : "trt";
                    const size_t udwClose = body.rfind("</" + ns + ":" + op + "Response>");
                    if (udwClose != std::string::npos) {
                        body.insert(udwClose, denseList("", "<" + ns + ":" +
                                                                (op == "GetVideoSources" ? "VideoSources" : "Profiles") +
                                                                " token=\"\"/>",
                                                        ""));
                    }
                }
                if (kind == OnvifRoadKind::Sources || kind == OnvifRoadKind::Profiles) {
                    m_pShared->count(body.size());
                }
                return body;
            });
        }
        answerSearch();
        answer("GetPresets", OnvifRoadKind::Presets, [](const devsim::SoapRequest &, unsigned k) {
            std::string xml = "<tptz:GetPresetsResponse>";
            for (unsigned i = 0; i < 30 * k; ++i) {
                xml += "<tptz:Preset token=\"P" + std::to_string(i) + "\"><tt:Name>preset " + std::to_string(i) +
                       "</tt:Name></tptz:Preset>";
            }
            return xml + "</tptz:GetPresetsResponse>";
        }, {"<tptz:GetPresetsResponse>", "<tptz:Preset token=\"\"/>", "</tptz:GetPresetsResponse>"});
        answer("GetOSDs", OnvifRoadKind::Osds, [](const devsim::SoapRequest &, unsigned k) {
            std::string xml = "<trt:GetOSDsResponse>";
            for (unsigned i = 0; i < 10 * k; ++i) {
                xml += "<trt:OSDs token=\"OSD_" + std::to_string(i) +
                       "\"><tt:VideoSourceConfigurationToken>VSC_VS_1</tt:VideoSourceConfigurationToken>"
                       "<tt:Type>Text</tt:Type><tt:Position><tt:Type>Custom</tt:Type><tt:Pos x=\"0.1\" y=\"0.2\"/>"
                       "</tt:Position><tt:TextString><tt:Type>Plain</tt:Type><tt:PlainText>" +
                       std::string(8 * k, 'T') + "</tt:PlainText></tt:TextString></trt:OSDs>";
            }
            return xml + "</trt:GetOSDsResponse>";
        }, {"<trt:GetOSDsResponse>", "<trt:OSDs token=\"\"/>", "</trt:GetOSDsResponse>"});
        answer("GetNetworkInterfaces", OnvifRoadKind::Network, [](const devsim::SoapRequest &, unsigned k) {
            std::string xml = "<tds:GetNetworkInterfacesResponse>";
            for (unsigned i = 0; i < 10 * k; ++i) {
                xml += "<tds:NetworkInterfaces token=\"eth" + std::to_string(i) +
                       "\"><tt:Enabled>true</tt:Enabled><tt:Info><tt:Name>eth" + std::to_string(i) +
                       "</tt:Name><tt:HwAddress>00:11:22:33:44:55</tt:HwAddress><tt:MTU>1500</tt:MTU></tt:Info>"
                       "<tt:IPv4><tt:Enabled>true</tt:Enabled><tt:Config><tt:Manual><tt:Address>127.0.0.1"
                       "</tt:Address><tt:PrefixLength>8</tt:PrefixLength></tt:Manual><tt:DHCP>false</tt:DHCP>"
                       "</tt:Config></tt:IPv4></tds:NetworkInterfaces>";
            }
            return xml + "</tds:GetNetworkInterfacesResponse>";
        }, {"<tds:GetNetworkInterfacesResponse>", "<tds:NetworkInterfaces token=\"\"/>",
            "</tds:GetNetworkInterfacesResponse>"});
        answer("timg:GetOptions", OnvifRoadKind::None, [](const devsim::SoapRequest &, unsigned) {
            std::string xml = "<timg:GetOptionsResponse><timg:ImagingOptions>";
            for (const char *pszName : {"Brightness", "ColorSaturation", "Contrast", "Sharpness"}) {
                xml += std::string("<tt:") + pszName + "><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tt:" + pszName + ">";
            }
            return xml + "</timg:ImagingOptions></timg:GetOptionsResponse>";
        });
        answer("GetImagingSettings", OnvifRoadKind::Imaging, [](const devsim::SoapRequest &, unsigned k) {
            std::string extension;
            for (unsigned i = 0; i < 20 * k; ++i) {
                extension += "<tt:Extra" + std::to_string(i % 7) + ">" + std::string(8 * k, 'E') + "</tt:Extra" +
                             std::to_string(i % 7) + ">";
            }
            return "<timg:GetImagingSettingsResponse><timg:ImagingSettings><tt:Brightness>50</tt:Brightness>"
                   "<tt:ColorSaturation>50</tt:ColorSaturation><tt:Contrast>50</tt:Contrast><tt:Sharpness>50"
                   "</tt:Sharpness><tt:Extension>" +
                   extension + "</tt:Extension></timg:ImagingSettings></timg:GetImagingSettingsResponse>";
        }, {"<timg:GetImagingSettingsResponse><timg:ImagingSettings><tt:Extension>", "<tt:E/>",
            "</tt:Extension></timg:ImagingSettings></timg:GetImagingSettingsResponse>"});
        return true;
    }
    uint16_t port() const { return m_server.port(); }
    // Before a pull: the notifications the pull point holds.
    void queuePull(unsigned k)
    {
        std::vector<devsim::OnvifEvent> events;
        uint64_t ullBytes = 0;
        // The densest: 1,000 notifications of an empty source.
        for (unsigned i = 0; i < (k == kDense ? 1000 : 10 * k); ++i) {
            events.push_back(devsim::OnvifEvents::motion(i % 2 == 0, k == kDense ? "" : "VSC_" + std::string(8 * k, 'V')));
            ullBytes += events.back().messageXml.size() + events.back().topic.size() + 160;
        }
        m_events.queuePull(events);
        m_ullPullBytes = ullBytes;
    }
    uint64_t pullBytes() const { return m_ullPullBytes; }
    // One Notify of 8 k motion messages to the alarm consumers (the densest:
    // 8 x kDenseNotifies): its bytes.
    uint64_t notify(unsigned k)
    {
        const std::vector<devsim::OnvifEvent> events(8 * (k == kDense ? kDenseNotifies : k),
                                                     devsim::OnvifEvents::motion(true, "VSC_VS_1"));
        return m_events.notify(events) == 1 ? devsim::OnvifEvents::notifyEnvelope(events, "").size() : 0;
    }
    // A passenger-flow report of 12 k areas posted to the server at the port
    // (the densest: empty areas, as many as the server's bound of a report
    // holds with its head, CPassengerFlowServerThread::kMaxReport).
    static uint64_t postFlowReport(unsigned k, uint16_t uwPort)
    {
        std::string body = "{\"ReportTime\":1700000000,\"ObjectInfo\":{\"PeopleCounting\":{\"Interval\":60,\"InNum\":5,"
                           "\"OutNum\":4,\"TotalInNum\":100,\"TotalOutNum\":90},\"Areas\":[";
        for (unsigned i = 0; k == kDense && body.size() + 1024 < ns_Velkit::CPassengerFlowServerThread::kMaxReport; ++i) {
            body += i == 0 ? "{}" : ",{}";
        }
        for (unsigned i = 0; i < 12 * k; ++i) {
            body += (i == 0 ? "{" : ",{") + std::string("\"ID\":") + std::to_string(i) + ",\"InNum\":1,\"OutNum\":2}";
        }
        body += "]}}";
        std::string reply;
        return devsim::postEvent("127.0.0.1", uwPort, "/1/PassengerFlow", body, &reply) ? body.size() : 0;
    }

private:
    using Body = std::function<std::string(const devsim::SoapRequest &, unsigned)>;
    // An answer at the densest step: its list of empty elements.
    struct Dense {
        std::string open;
        std::string element;
        std::string close;
    };
    static std::string denseList(const std::string &open, const std::string &element, const std::string &close)
    {
        std::string xml = open;
        xml.reserve(kDenseFill + open.size() + close.size());
        while (xml.size() < kDenseFill) {
            xml += element;
        }
        return xml + close;
    }

    OnvifRoadKind current() const { return static_cast<OnvifRoadKind>(m_pShared->kind.load()); }

    // The operation answered by body while its road runs, by devsim's own
    // answer (the same body at the smallest size) otherwise.
    void answer(const std::string &op, OnvifRoadKind kind, Body body, Dense dense = {})
    {
        m_camera.answer(op, [this, kind, body, dense](const devsim::SoapRequest &req) {
            if (current() != kind) {
                return body(req, 0);
            }
            const unsigned scale = m_pShared->scale.load();
            const std::string xml = scale == kDense && !dense.element.empty()
                                        ? denseList(dense.open, dense.element, dense.close)
                                        : body(req, scale);
            m_pShared->count(xml.size());
            return xml;
        });
    }

    static std::string scope(const std::string &item)
    {
        return "<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>" + item + "</tt:ScopeItem></tds:Scopes>";
    }
    std::string service(const std::string &ns, const std::string &path) const
    {
        return "<tds:Service><tds:Namespace>" + ns + "</tds:Namespace><tds:XAddr>http://" + m_host + path +
               "</tds:XAddr><tds:Version><tt:Major>2</tt:Major><tt:Minor>40</tt:Minor></tds:Version></tds:Service>";
    }

    // The event search: 50 k results, their recording named by the first
    // alone (a long token, 1 KiB k), the others following it; the plus
    // search: 25 k results, each of four recording types.
    void answerSearch()
    {
        answer("FindEvents", OnvifRoadKind::None, [](const devsim::SoapRequest &, unsigned) {
            return std::string("<tse:FindEventsResponse><tse:SearchToken>ES_1</tse:SearchToken></tse:FindEventsResponse>");
        });
        answer("FindRecordings", OnvifRoadKind::None, [](const devsim::SoapRequest &, unsigned) {
            return std::string(
                "<tse:FindRecordingsResponse><tse:SearchToken>RS_1</tse:SearchToken></tse:FindRecordingsResponse>");
        });
        answer("EndSearch", OnvifRoadKind::None, [](const devsim::SoapRequest &, unsigned) {
            return std::string("<tse:EndSearchResponse><tse:Endpoint>2024-01-01T00:00:00Z</tse:Endpoint>"
                               "</tse:EndSearchResponse>");
        });
        answer("GetEventSearchResults", OnvifRoadKind::EventSearch, [](const devsim::SoapRequest &, unsigned k) {
            std::string xml = "<tse:GetEventSearchResultsResponse><tse:ResultList><tt:SearchState>Completed"
                              "</tt:SearchState>";
            for (unsigned i = 0; i < 50 * k; ++i) {
                xml += "<tt:Result>";
                if (i == 0) {
                    xml += "<tt:RecordingToken>" + std::string(1024 * k, 'R') + "</tt:RecordingToken>";
                }
                xml += "<tt:TrackToken></tt:TrackToken><tt:Time>2024-01-01T00:" + std::to_string(10 + i % 50) +
                       ":00Z</tt:Time><tt:Event><wsnt:Topic Dialect=\"http://www.onvif.org/ver10/tev/"
                       "topicExpression/ConcreteSet\">tns1:RecordingHistory/Recording/State</wsnt:Topic>"
                       "<wsnt:Message><tt:Message UtcTime=\"2024-01-01T00:00:00Z\"><tt:Data><tt:SimpleItem "
                       "Name=\"IsRecording\" Value=\"true\"/></tt:Data></tt:Message></wsnt:Message></tt:Event>"
                       "<tt:StartStateEvent>false</tt:StartStateEvent></tt:Result>";
            }
            return xml + "</tse:ResultList></tse:GetEventSearchResultsResponse>";
        }, {"<tse:GetEventSearchResultsResponse><tse:ResultList><tt:SearchState>Completed</tt:SearchState>",
            "<tt:Result/>", "</tse:ResultList></tse:GetEventSearchResultsResponse>"});
        m_camera.answer("GetRecordingSearchResults", [this](const devsim::SoapRequest &req) {
            const bool bPlus = current() == OnvifRoadKind::PlusSearch || current() == OnvifRoadKind::PlusLong;
            const std::string xml =
                bPlus && m_pShared->scale.load() == kDense
                    ? denseList("<tpl:GetRecordingSearchResultsResponse><tpl:ResultList><tplt:SearchState>Completed"
                                "</tplt:SearchState>",
                                "<tplt:Result/>", "</tpl:ResultList></tpl:GetRecordingSearchResultsResponse>")
                : current() == OnvifRoadKind::PlusLong
                    ? longTokenPage(++m_pShared->page, m_pShared->scale.load())
                    : plusPage(req, current() == OnvifRoadKind::PlusSearch ? m_pShared->scale.load() : 0);
            if (current() == OnvifRoadKind::PlusSearch || current() == OnvifRoadKind::PlusLong) {
                m_pShared->count(xml.size());
            }
            return xml;
        });
        answer("StartRecordingSearch", OnvifRoadKind::None, [this](const devsim::SoapRequest &, unsigned) {
            m_pShared->page = 0;
            return std::string("<tpl:StartRecordingSearchResponse><tpl:SearchToken>PS_1</tpl:SearchToken>"
                               "</tpl:StartRecordingSearchResponse>");
        });
        answer("EndRecordingSearch", OnvifRoadKind::None, [](const devsim::SoapRequest &, unsigned) {
            return std::string("<tpl:EndRecordingSearchResponse/>");
        });
    }

    // The plus search's one page: 25 k results, each of four recording types.
    static std::string plusPage(const devsim::SoapRequest &req, unsigned k)
    {
        if (req.operationNs != "http://www.onvif.org/ver10/plus/wsdl") {
            return std::string("<tse:GetRecordingSearchResultsResponse><tse:ResultList><tt:SearchState>Completed"
                               "</tt:SearchState></tse:ResultList></tse:GetRecordingSearchResultsResponse>");
        }
        std::string xml = "<tpl:GetRecordingSearchResultsResponse><tpl:ResultList><tplt:SearchState>Completed"
                          "</tplt:SearchState>";
        for (unsigned i = 0; i < 25 * k; ++i) {
            xml += "<tplt:Result><tplt:RecordingToken>REC_" + std::to_string(i) +
                   "</tplt:RecordingToken><tplt:TimePeriod><tplt:StartTime>2024-01-01T00:00:00Z</tplt:StartTime>"
                   "<tplt:EndTime>2024-01-01T01:00:00Z</tplt:EndTime></tplt:TimePeriod><tplt:RecordingType>"
                   "Motion</tplt:RecordingType><tplt:RecordingType>Normal</tplt:RecordingType><tplt:RecordingType>"
                   "LineDetect</tplt:RecordingType><tplt:RecordingType>Alarm</tplt:RecordingType>"
                   "<tplt:RecordingSize>1024</tplt:RecordingSize></tplt:Result>";
        }
        return xml + "</tpl:ResultList></tpl:GetRecordingSearchResultsResponse>";
    }

    // Page n of 10 of a plus search of 60 results a page, each naming its
    // recording with a token of 4.5 KiB k (at the largest, 60 pages of 27
    // MB in all); the last page says Completed.
    static std::string longTokenPage(unsigned page, unsigned k)
    {
        std::string xml = "<tpl:GetRecordingSearchResultsResponse><tpl:ResultList><tplt:SearchState>" +
                          std::string(page >= 10 ? "Completed" : "Searching") + "</tplt:SearchState>";
        const std::string token(4608 * k, 'R');
        for (unsigned i = 0; i < 60; ++i) {
            xml += "<tplt:Result><tplt:RecordingToken>" + token +
                   "</tplt:RecordingToken><tplt:TimePeriod><tplt:StartTime>2024-01-01T00:00:00Z</tplt:StartTime>"
                   "<tplt:EndTime>2024-01-01T01:00:00Z</tplt:EndTime></tplt:TimePeriod><tplt:RecordingType>Motion"
                   "</tplt:RecordingType></tplt:Result>";
        }
        return xml + "</tpl:ResultList></tpl:GetRecordingSearchResultsResponse>";
    }

    OnvifShared *m_pShared;
    devsim::Server m_server;
    devsim::OnvifCamera m_camera{m_server};
    devsim::OnvifEvents m_events{m_camera, m_server};
    std::string m_host;
    uint64_t m_ullPullBytes = 0;
};

// The peer's actions beside its hello.
constexpr uint32_t kQueuePull = 1;
constexpr uint32_t kNotify = 2;
constexpr uint32_t kFlowReport = 3;  // to the passenger-flow server at udwArg

struct OnvifSession {
    OnvifShared *pShared = nullptr;
    std::unique_ptr<PeerProcess> camera;
    LPVOID lpUserID = nullptr;
    std::vector<unsigned char> buffer;  // a call's records, made before it is measured
    Delivered delivered;                // what the notification and report callbacks received
    std::string form;    // the session's alarm callback form now
    bool bFlowSet = false;
    const char *pszFailure = nullptr;   // of the last call
};

// The camera's answers of a kind (their bytes counted), what is made ready
// before the call, the call and the exports it reads through. bLogin: the
// road logs in itself, before the session is logged in; bAsync: what it
// weighs reaches the library's servers and goes on after the call.
using OnvifCall = std::function<bool(OnvifSession &)>;
struct OnvifRow {
    const char *pszName;
    OnvifRoadKind kind;
    std::vector<std::string> exports;
    std::function<void(OnvifSession &, unsigned)> before;
    OnvifCall call;
    bool bLogin = false;
    bool bAsync = false;
};

inline LPVOID onvifLogin(uint16_t uwPort)
{
    DeviceInfo stInfo{};
    return KORVAL_Login("127.0.0.1", uwPort, kCameraUser, kCameraPassword, &stInfo);
}

// A record buffer of the configuration dispatcher's row for the code.
inline uint32_t cfgSize(uint32_t udwCode)
{
    uint32_t udwRows = 0;
    const ns_Velkit::CfgCommand *pRows = ns_Velkit::cfgCommands(udwRows);
    for (uint32_t r = 0; r < udwRows; ++r) {
        for (uint32_t k = 0; k < ns_Velkit::kCfgMaxCodesPerRow && pRows[r].audwCodes[k] != 0; ++k) {
            if (pRows[r].audwCodes[k] == udwCode && pRows[r].enDispatcher == ns_Velkit::CfgDispatcher::Get) {
                return pRows[r].udwMinSize;
            }
        }
    }
    return 0;
}

inline std::vector<Road> onvifRoads()
{
    auto s = std::make_shared<OnvifSession>();
    s->pShared = sharedValue<OnvifShared>();
    if (s->pShared == nullptr) {
        return {};
    }
    OnvifShared *pShared = s->pShared;
    s->camera = std::make_unique<PeerProcess>([pShared]() -> PeerHandler {
        auto camera = std::make_shared<GrowingCamera>(pShared);
        const bool bStarted = camera->start();
        return [camera, bStarted](const Command &c) {
            if (c.udwAction == kQueuePull) {
                camera->queuePull(c.udwScale);
                return Answer{0, camera->pullBytes()};
            }
            if (c.udwAction == kNotify) {
                return Answer{0, camera->notify(c.udwScale)};
            }
            if (c.udwAction == kFlowReport) {
                return Answer{0, GrowingCamera::postFlowReport(c.udwScale, static_cast<uint16_t>(c.udwArg))};
            }
            return Answer{bStarted ? camera->port() : 0u, 0};
        };
    });
    if (s->camera->port() == 0 || KORVAL_Init() != TRUE || !KORVAL_SetConnectTime(3600, 3)) {
        return {};
    }
    // The roads after the logins share one session, logged in before the
    // first of them (a login to a device already logged in returns the
    // session it has, reading nothing).
    auto road = [s](const OnvifRow &row) {
        Road r = makeRoad(row.pszName, row.exports, nullptr);
        r.bAsync = row.bAsync;
        r.prepare = [s, row](unsigned scale) {
            if (!row.bLogin && s->lpUserID == nullptr) {
                s->pShared->kind = static_cast<unsigned>(OnvifRoadKind::None);
                s->lpUserID = onvifLogin(s->camera->port());
            }
            s->pShared->kind = static_cast<unsigned>(row.kind);
            s->pShared->scale = scale;
            s->pShared->bytes = 0;
            s->pShared->answers = 0;
            s->pShared->largest = 0;
            if (row.before) {
                row.before(*s, scale);
            }
        };
        r.drive = [s, row](unsigned) {
            s->pszFailure = nullptr;
            (void)row.call(*s);
            Reach reach;
            reach.ullBytes = s->pShared->bytes.load();
            reach.udwCount = s->pShared->answers.load();
            reach.ullLargest = s->pShared->largest.load();
            reach.bReached = reach.ullBytes > 0;
            reach.pszFailure = s->pszFailure;
            s->pShared->kind = static_cast<unsigned>(OnvifRoadKind::None);
            return reach;
        };
        return r;
    };
    // The session's own list walked to its end.
    auto findFile = [](uint32_t udwFileType) {
        return [udwFileType](OnvifSession &o) {
            RecordFindCond stCond{};
            stCond.udwChannelID = 1;
            stCond.dwFileType = udwFileType;
            stCond.ddwBegin = 1704067200;
            stCond.ddwEnd = 1704067200 + 86399;
            LPVOID lpFind = KORVAL_FindFile(o.lpUserID, &stCond);
            if (lpFind == nullptr) {
                return false;
            }
            noteHeld();
            RecordFileData stData{};
            while (KORVAL_FindNextFile(lpFind, &stData)) {
            }
            return KORVAL_FindClose(lpFind) != FALSE;
        };
    };
    auto records = [](size_t size) {
        return [size](OnvifSession &o, unsigned) { o.buffer.assign(size, 0); };
    };
    auto getConfig = [](uint32_t udwCode) {
        return [udwCode](OnvifSession &o) {
            UINT32 udwReturned = 0;
            return o.lpUserID != nullptr && KORVAL_GetDevConfig(o.lpUserID, 1, udwCode, o.buffer.data(),
                                                                static_cast<UINT32>(o.buffer.size()),
                                                                &udwReturned) != FALSE;
        };
    };
    auto login = [](OnvifSession &o) {
        LPVOID lpUser = onvifLogin(o.camera->port());
        return lpUser != nullptr && KORVAL_Logout(lpUser) != FALSE;
    };
    auto loginAll = [](OnvifSession &o) {
        DeviceInfo stInfo{};
        LPVOID lpUser = KORVAL_Login_All("127.0.0.1", o.camera->port(), kCameraUser, kCameraPassword, &stInfo);
        return lpUser != nullptr && KORVAL_Logout(lpUser) != FALSE;
    };
    // The peer sends (its bytes are what it answers), and the callbacks
    // receive that many records a size step (none: one in all).
    // A notification of many messages is sent with the callback held until
    // every record it makes waits in the report queue (the server answers
    // before its pool reads the message): the peak is the whole notification
    // queued, not what the report thread happened to deliver meanwhile.
    auto pushed = [](uint32_t udwAction, uint32_t udwPerStep, std::function<uint32_t()> arg) {
        return [udwAction, udwPerStep, arg](OnvifSession &o) {
            const unsigned step = o.pShared->scale.load();
            const unsigned scale = step == kDense ? kDenseNotifies : step;
            const uint32_t udwBefore = o.delivered.count();
            o.delivered.hold(udwPerStep != 0);
            o.pShared->bytes = o.camera->ask({udwAction, step, arg ? arg() : 0}).ullBytes;
            if (udwPerStep != 0) {
                // The record the held callback has, and those behind it.
                const uint32_t udwRecords = udwPerStep * scale;
                const auto deadline =
                    std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeliveryDeadline);
                while (ns_Velkit::AlarmReport::withInstance(
                           [](ns_Velkit::CAlarmReportThread &t) { return t.getListSize(); }, 0u) + 1 < udwRecords &&
                       std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                noteHeld("report queue");
            }
            o.delivered.hold(false);
            if (o.pShared->bytes == 0 || !o.delivered.waitFor(udwBefore + (udwPerStep != 0 ? udwPerStep * scale : 1))) {
                o.pszFailure = "the push never reached its callback";
            }
            return o.pszFailure == nullptr;
        };
    };
    // The session's alarm callback form made the named one, a counting one.
    auto alarmForm = [](std::string name) {
        return [name](OnvifSession &o, unsigned) {
            if (o.form == name) {
                return;
            }
            static const SubscribeInfo kAll{};
            BOOL bSet = FALSE;
            if (name == "KORVAL_SetAlarmCallBack") {
                bSet = KORVAL_SetAlarmCallBack(o.lpUserID, countingFor(KORVAL_ALARM_MESS_CALLBACK{}), &o.delivered);
            } else if (name == "KORVAL_SetAlarmCallBackV2") {
                bSet = KORVAL_SetAlarmCallBackV2(o.lpUserID, countingFor(KORVAL_ALARM_MESS_CALLBACK_V2{}), &kAll,
                                                 &o.delivered);
            } else {
                bSet = KORVAL_SetAlarmCallBack_V30(o.lpUserID, countingFor(KORVAL_ALARM_MESS_CALLBACK_V30{}),
                                                   &o.delivered);
            }
            o.form = bSet ? name : std::string();
        };
    };
    constexpr uint32_t kGetOsd = 140;
    constexpr uint32_t kGetImage = 160;
    constexpr uint32_t kGetNetwork = 170;
    constexpr size_t kChannels = 30000;  // the most channels of the largest size
    const std::vector<OnvifRow> rows = {
        // A login and a logout at each size, before the session is logged in.
        {"ONVIF login: scopes and services", OnvifRoadKind::LoginScopes, {"KORVAL_Login", "KORVAL_Logout"}, nullptr,
         login, true},
        {"ONVIF login: video sources", OnvifRoadKind::Sources, {"KORVAL_Login", "KORVAL_Logout"}, nullptr, login,
         true},
        {"ONVIF login: profiles", OnvifRoadKind::Profiles, {"KORVAL_Login", "KORVAL_Logout"}, nullptr, login, true},
        {"ONVIF login of every kind: scopes and services", OnvifRoadKind::LoginScopes,
         {"KORVAL_Login_All", "KORVAL_Logout"}, nullptr, loginAll, true},
        {"KORVAL_QueryVideoChlDetailList (ONVIF sources)", OnvifRoadKind::Sources,
         {"KORVAL_QueryVideoChlDetailList"}, records(kChannels * sizeof(VideoChlDetail)),
         [](OnvifSession &o) {
             INT32 dwCount = static_cast<INT32>(kChannels);
             return KORVAL_QueryVideoChlDetailList(o.lpUserID, &dwCount,
                                                   reinterpret_cast<VideoChlDetail *>(o.buffer.data())) != FALSE;
         }},
        {"KORVAL_FindFile (ONVIF event search)", OnvifRoadKind::EventSearch,
         {"KORVAL_FindFile", "KORVAL_FindNextFile"}, nullptr, findFile(0)},
        {"KORVAL_FindFile (plus recording search)", OnvifRoadKind::PlusSearch,
         {"KORVAL_FindFile", "KORVAL_FindNextFile"}, nullptr, findFile(4)},
        {"KORVAL_FindFile (plus search, 10 pages of long tokens)", OnvifRoadKind::PlusLong,
         {"KORVAL_FindFile", "KORVAL_FindNextFile"}, nullptr, findFile(4)},
        {"KORVAL_GetPTZPresetList (ONVIF)", OnvifRoadKind::Presets, {"KORVAL_GetPTZPresetList"},
         records(sizeof(PresetList)),
         [](OnvifSession &o) {
             return KORVAL_GetPTZPresetList(o.lpUserID, 1, reinterpret_cast<PresetList *>(o.buffer.data())) != FALSE;
         }},
        {"KORVAL_GetDevConfig OSD (ONVIF)", OnvifRoadKind::Osds, {"KORVAL_GetDevConfig"}, records(cfgSize(kGetOsd)),
         getConfig(kGetOsd)},
        {"KORVAL_GetDevConfig image (ONVIF)", OnvifRoadKind::Imaging, {"KORVAL_GetDevConfig"},
         records(cfgSize(kGetImage)), getConfig(kGetImage)},
        {"KORVAL_GetDevConfig network (ONVIF)", OnvifRoadKind::Network, {"KORVAL_GetDevConfig"},
         records(cfgSize(kGetNetwork)), getConfig(kGetNetwork)},
        // The pull point's notifications: their bytes are what the camera queued.
        {"KORVAL_PullAlarm (ONVIF pull point)", OnvifRoadKind::Pull, {"KORVAL_PullAlarm"},
         [](OnvifSession &o, unsigned scale) {
             o.buffer.assign(64 * sizeof(PullAlarmInfo), 0);
             o.pShared->bytes = o.camera->ask({kQueuePull, scale, 0}).ullBytes;
         },
         [](OnvifSession &o) {
             UINT32 udwCount = 64;
             return KORVAL_PullAlarm(o.lpUserID, 0, &udwCount, reinterpret_cast<PullAlarmInfo *>(o.buffer.data())) !=
                    FALSE;
         }},
        // The notification server: one Notify of 8 messages a size step,
        // through each callback form in turn.
        {"ONVIF notification server: V30 callback", OnvifRoadKind::None, {"KORVAL_SetAlarmCallBack_V30"},
         alarmForm("KORVAL_SetAlarmCallBack_V30"), pushed(kNotify, 8, nullptr), false, true},
        {"ONVIF notification server: V1 callback", OnvifRoadKind::None, {"KORVAL_SetAlarmCallBack"},
         alarmForm("KORVAL_SetAlarmCallBack"), pushed(kNotify, 8, nullptr), false, true},
        {"ONVIF notification server: V2 callback", OnvifRoadKind::None, {"KORVAL_SetAlarmCallBackV2"},
         alarmForm("KORVAL_SetAlarmCallBackV2"), pushed(kNotify, 8, nullptr), false, true},
        // The passenger-flow server: a report of 12 areas a size step.
        {"passenger-flow server: a report of many areas", OnvifRoadKind::None,
         {"KORVAL_SetPassengerFlowStatisticCallBack"},
         [](OnvifSession &o, unsigned) {
             if (!o.bFlowSet) {
                 o.bFlowSet = KORVAL_SetPassengerFlowStatisticCallBack(
                                  o.lpUserID, countingFor(KORVAL_PassengerFlowStatisticCallBack_PF{}),
                                  &o.delivered) != FALSE;
             }
         },
         pushed(kFlowReport, 0, [] { return ns_Velkit::CPassengerFlowServerThread::getPort(); }), false, true},
    };
    std::vector<Road> roads;
    for (const OnvifRow &row : rows) {
        roads.push_back(road(row));
    }
    return roads;
}

}  // namespace cost
