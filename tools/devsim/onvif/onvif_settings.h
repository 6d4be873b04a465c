// devsim::OnvifSettings: settings a simulated ONVIF camera keeps. Installed
// on a camera, it answers the imaging and PTZ operations from its own
// state: what a Set request carries is stored as it was sent and the next
// Get answers it back, so set-then-get round trips show what the client
// converted on the way.
//
//   devsim::OnvifCamera cam(s);
//   devsim::OnvifSettings settings(cam);
//   settings.setImagingSettings("VS_1", "<tt:Brightness>50</tt:Brightness>");
//   settings.setImagingOptions("VS_1", "<tt:Brightness><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tt:Brightness>");
//   ... client writes ...
//   settings.imagingSettings("VS_1");   // the children of ImagingSettings as last set
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "onvif_camera.h"

namespace devsim {

struct OnvifPreset {
    std::string token;
    std::string name;
};

// A preset tour: its spots name presets by their tokens; state "Idle" or
// "Touring".
struct OnvifTour {
    std::string token;
    std::string name;
    std::vector<std::string> spots;
    std::string state = "Idle";
};

class OnvifSettings {
public:
    // Installs the answers on the camera; the object must outlive its use.
    explicit OnvifSettings(OnvifCamera &camera);

    // ---- imaging, per video source: the children of tt:ImagingSettings20
    // and of tt:ImagingOptions20, in the camera's prefixes
    void setImagingSettings(const std::string &source, const std::string &innerXml);
    std::string imagingSettings(const std::string &source) const;
    void setImagingOptions(const std::string &source, const std::string &innerXml);

    // ---- PTZ: the presets of every profile, the node's auxiliary commands,
    // the position an absolute move left
    void setPresets(const std::vector<OnvifPreset> &presets);
    std::vector<OnvifPreset> presets() const;
    // By default the camera takes the preset token a SetPreset names, new or
    // not, and goes to or removes any token. A camera that names its presets
    // itself (a printf format of one number, such as "P%03d") gives a
    // SetPreset without a token the format's name with the lowest number no
    // preset has, and refuses a token it does not have (HTTP 500,
    // InvalidArgVal / NoToken, behind an addressing header) in SetPreset,
    // GotoPreset and RemovePreset.
    void setOwnPresetTokens(const std::string &format);
    // The preset tours of every profile. CreatePresetTour names a new tour
    // with the lowest free number, or, for a camera that names its tours
    // itself (a printf format of one number, such as "Tour_%d"), with the
    // format's name of the lowest free number; ModifyPresetTour keeps the
    // name and the spots' preset tokens; OperatePresetTour Start and Stop
    // change the state. A token the camera does not have is refused
    // (HTTP 500, InvalidArgVal / NoToken, behind an addressing header).
    void setTours(const std::vector<OnvifTour> &tours);
    std::vector<OnvifTour> tours() const;
    void setOwnTourTokens(const std::string &format);
    void setAuxiliaryCommands(const std::vector<std::string> &commands);
    // The GetStatus answer's children (Position, MoveStatus ...); by default
    // what the last AbsoluteMove's Position was.
    void setStatus(const std::string &innerXml);

    // ---- video encoders, by configuration token: media 1 configurations
    // (the whole tt:VideoEncoderConfiguration element's children and its
    // token), their options (the children of trt:Options), media2
    // configurations (whole tr2:Configurations elements), and the plus
    // service's configuration (whole tpl:Configuration elements) and options
    // (the children of tpl:Options). A plus or media2 part never set is not
    // answered (the camera refuses the operation).
    void setEncoder(const std::string &token, const std::string &innerXml);
    std::string encoder(const std::string &token) const;
    void setEncoderOptions(const std::string &token, const std::string &innerXml);
    void setMedia2Encoders(const std::string &configurationsXml);
    void setPlusEncoder(const std::string &token, const std::string &configurationXml);
    std::string plusEncoder(const std::string &token) const;
    void setPlusEncoderOptions(const std::string &innerXml);

    // ---- on-screen displays, in the device's order: token and the children
    // of the tt:OSDConfiguration. CreateOSD keeps the token asked for when it
    // is new, else makes "OSD_<n>"; GetOSD of an unknown token answers
    // without an OSD.
    struct Osd {
        std::string token;
        std::string innerXml;
    };
    void setOsds(const std::vector<Osd> &osds);
    std::vector<Osd> osds() const;

private:
    std::string answerImaging(const SoapRequest &req);
    std::string answerPtz(const SoapRequest &req);
    std::string answerTour(const SoapRequest &req);
    std::string answerEncoder(const SoapRequest &req);
    std::string answerOsd(const SoapRequest &req);
    void answerPlus();

    OnvifCamera &m_camera;

    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_imaging;
    std::map<std::string, std::string> m_imagingOptions;
    std::vector<OnvifPreset> m_presets;
    std::string m_presetTokenFormat;
    std::vector<OnvifTour> m_tours;
    std::string m_tourTokenFormat;
    std::vector<std::string> m_aux;
    std::string m_status;
    std::map<std::string, std::string> m_encoders;
    std::map<std::string, std::string> m_encoderOptions;
    std::string m_media2Encoders;
    std::map<std::string, std::string> m_plusEncoders;
    std::string m_plusOptions;
    bool m_plusAnswered = false;
    std::vector<Osd> m_osds;
    int m_osdSerial = 0;
};

// The children of an element as sent (its first tag and its end tag taken
// off); empty for an empty or self-closed element.
std::string innerXml(const std::string &element);

}  // namespace devsim
