// devsim as a program: serves on 127.0.0.1 until SIGINT or SIGTERM.
//   devsim [--port N] [--auth none|md5|sha256|basic] [--user U] [--password P | --password-file F] [--no-qop]
//          [--ovra|--onvif] [--stream-url URL] [--record-url URL]
// --password-file: the password is the file's first line (a caller that
// must not keep the password in its own memory writes it there).
// --ovra: the built-in Ovra device (login, keep-alive, keys, device
// information, a video channel list, alarm subscriptions) with the given user and password and its own Digest
// check. --stream-url: the address the Ovra device gives for every live
// stream (an RTSP server of the caller's); --record-url: the address it
// gives for every recording (replay, smart record and download requests).
// --onvif: the simulated ONVIF camera, checking WS-Security user tokens for
// the given user and password, and answering WS-Discovery probes; with
// --stream-url, the address GetStreamUri gives for its first profile.
// Prints "port <N>" on its first line so that a script can read the port;
// with --onvif a second line "probe <N>" names the probe's UDP port.
//
//   devsim push-alarm --port N [--path P] [--body JSON]
// asks the device running on port N to push one alarm to every client
// subscribed to it (the sample motion alarm unless a body is given), and
// prints how many it reached.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "devsim.h"
#include "demo_device.h"
#include "onvif/onvif_camera.h"
#include "request/ovra_device.h"

namespace {

// Control path of the running device, on loopback only: not an Ovra path.
constexpr const char *kPushControl = "/devsim/PushAlarm";

int pushAlarmCommand(int argc, char **argv)
{
    uint16_t port = 0;
    std::string path = devsim::OvraDevice::kAlarmPath;
    std::string body;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--port") {
            port = static_cast<uint16_t>(atoi(argv[i + 1]));
        } else if (arg == "--path") {
            path = argv[i + 1];
        } else if (arg == "--body") {
            body = argv[i + 1];
        }
    }
    if (port == 0) {
        fprintf(stderr, "usage: %s push-alarm --port N [--path P] [--body JSON]\n", argv[0]);
        return 2;
    }
    std::string request = path + "\n" + body;
    std::string reply;
    if (!devsim::postEvent("127.0.0.1", port, kPushControl, request, &reply)) {
        fprintf(stderr, "devsim: no device on 127.0.0.1:%u\n", port);
        return 1;
    }
    size_t pos = reply.find("\r\n\r\n");
    std::string answer = pos == std::string::npos ? reply : reply.substr(pos + 4);
    printf("%s\n", answer.c_str());
    return answer.rfind("pushed 0", 0) == 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "push-alarm") {
        return pushAlarmCommand(argc, argv);
    }
    uint16_t port = 0;
    devsim::Auth auth = devsim::Auth::None;
    std::string user = "admin";
    std::string password;
    bool qop = true;
    bool ovra = false;
    bool onvif = false;
    std::string streamUrl;
    std::string recordUrl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            port = static_cast<uint16_t>(atoi(argv[++i]));
        } else if (arg == "--auth" && hasValue) {
            std::string mode = argv[++i];
            auth = mode == "md5"      ? devsim::Auth::DigestMD5
                   : mode == "sha256" ? devsim::Auth::DigestSHA256
                   : mode == "basic"  ? devsim::Auth::Basic
                                      : devsim::Auth::None;
        } else if (arg == "--user" && hasValue) {
            user = argv[++i];
        } else if (arg == "--password" && hasValue) {
            password = argv[++i];
        } else if (arg == "--password-file" && hasValue) {
            std::ifstream in(argv[++i]);
            if (!std::getline(in, password)) {
                fprintf(stderr, "devsim: cannot read the password from %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--no-qop") {
            qop = false;
        } else if (arg == "--ovra") {
            ovra = true;
        } else if (arg == "--onvif") {
            onvif = true;
        } else if (arg == "--stream-url" && hasValue) {
            streamUrl = argv[++i];
        } else if (arg == "--record-url" && hasValue) {
            recordUrl = argv[++i];
        } else {
            fprintf(stderr, "usage: %s [--port N] [--auth none|md5|sha256|basic] [--user U] "
                    "[--password P | --password-file F] [--no-qop] [--ovra|--onvif] [--stream-url URL] "
                    "[--record-url URL]\n",
                    argv[0]);
            return 2;
        }
    }
    if (ovra && onvif) {
        fprintf(stderr, "devsim: --ovra and --onvif are two devices; start one of each\n");
        return 2;
    }
    if ((auth != devsim::Auth::None || ovra || onvif) && password.empty()) {
        fprintf(stderr, "devsim: --password is required with --auth\n");
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts

    devsim::Server server;
    std::unique_ptr<devsim::OvraDevice> device;
    std::unique_ptr<devsim::OnvifCamera> camera;
    if (onvif) {
        camera.reset(new devsim::OnvifCamera(server));
        camera->setCredentials(user, password);
        // The scopes of a registered camera: the login knows its kind at once.
        camera->setScopes({"onvif://www.onvif.org/register_status/1", "onvif://www.onvif.org/register_server/0",
                           "onvif://www.onvif.org/regist_id/devsim", "onvif://www.onvif.org/type/IPC",
                           "onvif://www.onvif.org/name/devsim", "onvif://www.onvif.org/VideoSourceNumber/1"});
        if (!streamUrl.empty()) {
            devsim::OnvifMedia media = devsim::OnvifMedia::camera(2, 1);
            media.profiles[0].streamUri = streamUrl;
            camera->setMedia(media);
        }
    } else if (ovra) {
        // The built-in device checks its own Digest answers.
        device.reset(new devsim::OvraDevice(server));
        device->setCredentials(user, password);
        device->setDigest(auth == devsim::Auth::DigestSHA256, qop);
        devsim::installDemoDevice(*device);
        if (!streamUrl.empty()) {
            devsim::installStreamUrl(*device, streamUrl);
        }
        if (!recordUrl.empty()) {
            devsim::installRecordUrl(*device, recordUrl);
        }
        // The request body: the path to push to, a line feed, the JSON body.
        devsim::OvraDevice *pDevice = device.get();
        server.route("POST", kPushControl, [pDevice](const devsim::Request &request) {
            size_t eol = request.body.find('\n');
            std::string path = request.body.substr(0, eol);
            std::string body = eol == std::string::npos ? "" : request.body.substr(eol + 1);
            uint32_t reached = pDevice->pushAlarm(path.empty() ? devsim::OvraDevice::kAlarmPath : path, body);
            return devsim::Reply::text("pushed " + std::to_string(reached) + " alarm(s)");
        });
    } else {
        server.setAuth(auth, user, password, qop);
    }
    if (!server.start(port)) {
        fprintf(stderr, "devsim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    printf("port %u\n", server.port());
    if (camera) {
        uint16_t probe = camera->startProbe();
        if (probe == 0) {
            fprintf(stderr, "devsim: cannot answer probes on 127.0.0.1\n");
            return 1;
        }
        printf("probe %u\n", probe);
    }
    fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
