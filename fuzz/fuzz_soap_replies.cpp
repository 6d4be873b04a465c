// What an ONVIF device answers, as the library's SOAP requests take it: the
// first byte picks the operation, the rest is the whole HTTP reply a server
// on 127.0.0.1 writes (status line, headers, envelope). gSOAP reads it with
// the limits the library sets, and the operation copies the reply into its
// records: the service manager's addresses at the login, the channel table
// built from the profiles, the searches' lists.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/peer_target.h"
#include "src/onvif/analysis_Onvif.h"
#include "src/onvif/deviceIO_Onvif.h"
#include "src/onvif/device_Onvif.h"
#include "src/onvif/imaging_Onvif.h"
#include "src/onvif/media_Onvif.h"
#include "src/onvif/onvif_channels.h"
#include "src/onvif/onvif_manage.h"
#include "src/onvif/plus_Onvif.h"
#include "src/onvif/ptz_Onvif.h"
#include "src/onvif/receiver_Onvif.h"
#include "src/onvif/replay_Onvif.h"
#include "src/onvif/search_Onvif.h"

using namespace ns_Velkit;

namespace {

// Runs one SOAP operation per input against a reply taken from that input. playInput gives the
// scripted peer the reply bytes, then picks a lambda from the operations table and runs it on one
// Services set, built on the first input and reused for the rest of the process. Every client in
// the set is pointed at the peer, so a request is answered with the scripted bytes whatever it
// asks. Results are discarded, as only the parsing and copying on the way matter. The reply must
// be scripted before the operation runs, because a connection gets the script in force when it is
// accepted.
struct Services {
    CDeviceOnvif device;
    CMediaOnvif media;
    CPTZOnvif ptz;
    CImagingOnvif imaging;
    CSearchOnvif search;
    CReplayOnvif replay;
    CDeviceIOOnvif deviceIO;
    CReceiverOnvif receiver;
    CAnalysisOnvif analysis;
    CPlusOnvif plus;
    COnvifManager manager;
    // Kept after construction because the login and updateMedia2Url operations read it again on
    // later inputs.
    DevLoginInfo stLogin;

    // Runs once, before playInput has scripted its first reply. A connection the closing probe
    // opens is therefore sent an empty stream, and the probe's result is ignored.
    Services(const std::string &strUrl, uint16_t uwPort)
    {
        stLogin.m_strDevIP = "127.0.0.1";
        stLogin.m_strUserName = "admin";
        stLogin.m_strPassword = "pw";
        stLogin.m_udwPort = uwPort;
        stLogin.m_udwAddrKind = 0;
        // The manager is not in this list because it takes the login record as an argument. A
        // client added to the struct must be added here too, or it gets neither login nor address.
        for (COnvifBase *p : std::initializer_list<COnvifBase *>{&device, &media, &ptz, &imaging, &search, &replay,
                                                                  &deviceIO, &receiver, &analysis, &plus}) {
            p->setLoginInfo(stLogin);
            p->setUrl(strUrl);
            p->setServiceUrl(strUrl);
        }
        // Outside the loop because only the media client is given a Media2 address.
        media.setMedia2Url(strUrl);
        // A device that keeps searching is polled without the pause a real
        // one is given: the idle limit still ends the collection, and an
        // input costs its parses, not 150 pauses of 200 ms.
        OnvifSearchPolling stPolling;
        stPolling.udwPauseMs = 0;
        search.setPolling(stPolling);
        // Both clients need the setting, since the table fetches search results through each of
        // them.
        plus.setPolling(stPolling);
        (void)manager.probeDeviceUrl(stLogin);
    }
};

using Operation = std::function<void(Services &)>;

// The position in the table is what an input's first byte means, so inserting, removing or
// reordering entries changes which operation a saved input reaches.
const std::vector<Operation> &operations()
{
    // Each lambda fills records of its own, so no output record carries over to the next input.
    // The tokens are arbitrary, since the peer drops the request without looking at it.
    static const std::vector<Operation> ops = {
        [](Services &s) { (void)s.device.getCapabilities(); },
        [](Services &s) { std::vector<std::string> v; (void)s.device.getScopes(v); },
        [](Services &s) { OnvifDeviceIdentity st; (void)s.device.getDeviceInfo(st); },
        [](Services &s) { OnvifDeviceTime st; (void)s.device.getSystemTime(st); },
        [](Services &s) { std::vector<OnvifNetworkProtocol> v; (void)s.device.getNetworkProtocols(v); },
        [](Services &s) { OnvifNetworkInfo st; (void)s.device.getNetworkInterfaces(st); },
        [](Services &s) { std::string str; (void)s.device.getNetworkDefaultGateway(str); },
        [](Services &s) { OnvifNTPInfo st; (void)s.device.getNTP(st); },
        [](Services &s) { std::vector<AlarmOutputInfo> v; (void)s.device.getOutPutCfgs(v); },
        [](Services &s) { uint32_t n = 0; (void)s.device.getRecordingSummary(n); },
        [](Services &s) { int64_t t = 0; (void)s.device.getSystemUTCTime(t); },
        [](Services &s) { std::vector<OnvifProfileInfo> v; (void)s.media.getProfiles(v); },
        [](Services &s) { std::string str; (void)s.media.getStreamUrl("P1", 0, 1, str); },
        [](Services &s) { std::string str; (void)s.media.getSnapshotUrl("P1", str); },
        [](Services &s) { std::vector<std::string> v; (void)s.media.getVideoSources(v); },
        [](Services &s) { std::vector<OnvifConfigRef> v; (void)s.media.getVideoSourceConfigurations(v); },
        [](Services &s) { OnvifVideoEncoderInfo st; (void)s.media.getVideoEncoderCfg("VE", st); },
        [](Services &s) { OnvifEncoderOptions st; (void)s.media.getVideoEncoderCfgOptions("VE", st); },
        [](Services &s) { std::vector<OnvifOsdEntry> v; (void)s.media.getOsdCfgEx("VSC", v); },
        [](Services &s) { OnvifPtzNodeInfo st; (void)s.ptz.getPTZNode("N", st); },
        [](Services &s) { OnvifPtzConfigOptions st; (void)s.ptz.getPTZConfigOptions("C", st); },
        [](Services &s) { OnvifPtzStatusInfo st; (void)s.ptz.getPTZStatus("P1", st); },
        [](Services &s) { OnvifPtzPresetList st; (void)s.ptz.getPTZPresets("P1", st); },
        [](Services &s) { OnvifImagingSettings st; (void)s.imaging.getImagingSettings("VS", st); },
        [](Services &s) { OnvifImagingOptions st; (void)s.imaging.getImagingOptions("VS", st); },
        [](Services &s) { CRecordQryList list; (void)s.search.getRecordingsResult("S", list); },
        [](Services &s) { CRecordQryList list; (void)s.search.getEventSearchResult("S", list); },
        [](Services &s) { std::string str; (void)s.replay.getReplayUrl("R", 0, 1, str); },
        [](Services &s) { std::vector<OnvifDigitalInputEntry> v; (void)s.deviceIO.getAlarmInputInfo(v); },
        [](Services &s) {
            std::vector<std::string> v, e;
            (void)s.deviceIO.getVideoOutput(v, e);
        },
        [](Services &s) { uint32_t t = 0; (void)s.deviceIO.getSerialCfgInfo("SP", t); },
        [](Services &s) { OnvifReceiverCfg st; (void)s.receiver.getReceiver(st); },
        [](Services &s) { std::vector<OnvifAnalyticsConfig> v; (void)s.analysis.getRules("A", v); },
        [](Services &s) { std::vector<OnvifAnalyticsConfig> v; (void)s.analysis.getAnalyticsModules("A", v); },
        [](Services &s) { CRecordQryList list; (void)s.plus.GetRecordingSearchResults("S", list); },
        [](Services &s) {
            OSDCfg st{};
            // Sized by the library's own constant, so the array follows a change in the number of
            // slots.
            std::string astrTokens[kOnvifOsdSlots];
            (void)s.media.getOSDCfg("VSC", st, astrTokens);
        },
        [](Services &s) {
            OnvifChannelSources stSources;
            // The table is built only from a reply that was accepted; a nonzero return ends the
            // operation here.
            if (s.media.getMedia2Profiles(stSources.vecProfiles) == 0) {
                for (const OnvifProfileInfo &stProfile : stSources.vecProfiles) {
                    // The source tokens come from the profiles because a second request would be
                    // sent the same bytes again. Nothing is filtered: two profiles naming one
                    // source put its token in the list twice, and an empty token is kept.
                    stSources.vecVideoSources.push_back(stProfile.stVideoSource.strSourceToken);
                    stSources.vecAudioSources.push_back(stProfile.stAudioSource.strSourceToken);
                }
                OnvifChannelTable mapTable;
                (void)onvifBuildChannelTable(stSources, false, 101, 1, mapTable);
            }
        },
        [](Services &s) { (void)s.manager.login(s.stLogin, -1, 0); },
        [](Services &s) { (void)s.manager.updateMedia2Url("127.0.0.1", 0, s.stLogin.m_udwPort); },
        [](Services &s) { OnvifMaskList st; (void)s.plus.getPrivacyMasksInfo("VSC", st); },
    };
    return ops;
}

}  // namespace

// The size must be at least 1, which the harness ensures by skipping empty inputs; with 0, size -
// 1 would wrap to a huge length.
void fuzz_peer::playInput(ScriptedPeer &peer, const uint8_t *data, size_t size)
{
    static Services services(peer.url("http", "/onvif/service"), peer.port());
    // The length is passed explicitly, so zero bytes stay part of the reply. An input of one byte
    // scripts an empty reply.
    peer.script(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
    // The remainder keeps every byte value within the table. With its 40 entries, byte 45 gives 45
    // % 40 = 5, the network interfaces request.
    operations()[data[0] % operations().size()](services);
}
