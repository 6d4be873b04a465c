// The media side of devsim::OnvifCamera: what it streams and where. A
// camera has video sources, audio sources, media profiles on them and, on a
// fisheye camera, video source configurations that name their view mode;
// from that it answers the media service's source, profile (media 1 and
// media2), configuration, stream, snapshot and key-frame requests.
//
//   devsim::OnvifMedia media = devsim::OnvifMedia::camera(3, 1);  // 3 profiles, 1 source
//   media.audioSources = {"AS1"};
//   cam.setMedia(media);
#pragma once

#include <string>
#include <vector>

namespace devsim {

struct OnvifMediaProfile {
    std::string token;
    std::string name;
    std::string videoSource;  // SourceToken of its video source configuration; empty: no such configuration
    std::string videoSourceConfig;  // that configuration's token ("VSC_" + video source when empty)
    std::string audioSource;  // SourceToken of its audio source configuration; empty: none
    std::string encoding = "H264";  // as media2 writes it; media 1 sends the same word
    int width = 1920;
    int height = 1080;
    std::string frameRate = "25";  // as written (media2 writes a float)
    int bitrate = 4096;
    std::string ptzConfig;  // token of its PTZ configuration; empty: none
    std::string analyticsConfig;  // token of its video analytics configuration; empty: none
    std::string ptzNode = "PTZNODE_1";
    std::string streamUri;  // what GetStreamUri gives; empty: "rtsp://<host>/live/<token>"
    std::string snapshotUri;  // what GetSnapshotUri gives; empty: "http://<host>/snapshot/<token>"
};

struct OnvifMediaViewConfig {
    std::string token;
    std::string sourceToken;
    std::string viewMode;  // empty: no ViewMode attribute
};

struct OnvifMedia {
    std::vector<std::string> videoSources;
    std::vector<std::string> audioSources;
    std::vector<OnvifMediaProfile> profiles;
    // GetVideoSourceConfigurations; empty: one per distinct video source
    // configuration of the profiles, without a view mode.
    std::vector<OnvifMediaViewConfig> viewConfigs;
    std::vector<std::string> audioOutputs;

    // 1-4 profiles spread over 1-2 video sources ("VS_1", "VS_2"): profile
    // i goes to source i % sources, so the first profiles of each source are
    // their main streams. Profile tokens "Profile_1" ...
    static OnvifMedia camera(int profiles, int sources);
    // One source seen through views of the given mode: a view configuration
    // per view ("VIEW_1" ...), each with one profile.
    static OnvifMedia fisheye(const std::string &viewMode, int views);
};

// Text as XML character data or attribute value, and one element holding it.
std::string xmlText(const std::string &text);
std::string xmlElement(const std::string &name, const std::string &text);

// The answer body of a media request (local name of the operation, media2
// when it came in the media2 namespace), or empty when the operation is not
// one of the media service's. Stream and snapshot addresses are made on
// host ("127.0.0.1:8080"), from the profile token the request names.
std::string onvifMediaAnswer(const OnvifMedia &media, const std::string &operation, bool media2,
                             const std::string &profileToken, const std::string &host);

}  // namespace devsim
