/*
 * Builds the XML bodies with which a simulated camera answers media requests, for both the trt
 * (Media1) and tr2 (Media2) services. onvifMediaAnswer picks the answer by operation name and
 * assembles it from small string builders that read an OnvifMedia and change nothing, so equal
 * inputs give equal answers. The camera and fisheye factories fill such a model with consistent
 * tokens. The fragments use the prefixes trt, tr2 and tt without declaring them, so the envelope
 * around them has to bind all three.
 */
#include "onvif_media.h"

#include <set>

namespace devsim {

// Escapes in a single pass over the input, so the ampersands it writes are not escaped again:
// a<b&c becomes a&lt;b&amp;c. The apostrophe goes through unchanged, which is enough because
// attributes here are written in double quotes.
std::string xmlText(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Only the text is escaped; the name is written as given. Pass raw text: ready XML would show up
// as literal characters, and text that is already escaped would be escaped twice.
std::string xmlElement(const std::string &name, const std::string &text)
{
    return "<" + name + ">" + xmlText(text) + "</" + name + ">";
}

namespace {

// Without a configuration of its own a profile gets one derived from its source, VS_1 giving
// VSC_VS_1, so profiles on the same source share it. viewConfigs uses this function too, which
// keeps its derived list in step with the tokens in GetProfiles.
std::string viewConfigToken(const OnvifMediaProfile &p)
{
    return p.videoSourceConfig.empty() ? "VSC_" + p.videoSource : p.videoSourceConfig;
}

// The children every configuration starts with.
std::string entity(const std::string &name)
{
    return xmlElement("tt:Name", name) + xmlElement("tt:UseCount", "1");
}

// The two services name this element differently but share its content, hence the tag parameter.
// The bounds are the profile's own width and height.
std::string videoSourceConfig(const std::string &tag, const OnvifMediaProfile &p)
{
    const std::string token = viewConfigToken(p);
    return "<" + tag + " token=\"" + xmlText(token) + "\">" + entity(token) + xmlElement("tt:SourceToken", p.videoSource) +
           "<tt:Bounds x=\"0\" y=\"0\" width=\"" + std::to_string(p.width) + "\" height=\"" +
           std::to_string(p.height) + "\"/></" + tag + ">";
}

// The token is always derived from the source, as the profile's audio side has no override like
// videoSourceConfig.
std::string audioSourceConfig(const std::string &tag, const OnvifMediaProfile &p)
{
    const std::string token = "ASC_" + p.audioSource;
    return "<" + tag + " token=\"" + xmlText(token) + "\">" + entity(token) + xmlElement("tt:SourceToken", p.audioSource) +
           "</" + tag + ">";
}

std::string ptzConfig(const std::string &tag, const OnvifMediaProfile &p)
{
    return "<" + tag + " token=\"" + xmlText(p.ptzConfig) + "\">" + entity(p.ptzConfig) +
           xmlElement("tt:NodeToken", p.ptzNode) + "</" + tag + ">";
}

// The ONVIF schema defines these children as a sequence, so a new block belongs at its schema
// position, not simply at the end. Video source, audio source, analytics and PTZ appear only when
// the profile names them; the video encoder is always written.
std::string media1Profile(const OnvifMediaProfile &p)
{
    std::string xml = "<trt:Profiles token=\"" + xmlText(p.token) + "\" fixed=\"true\">" + xmlElement("tt:Name", p.name);
    if (!p.videoSource.empty()) {
        xml += videoSourceConfig("tt:VideoSourceConfiguration", p);
    }
    if (!p.audioSource.empty()) {
        xml += audioSourceConfig("tt:AudioSourceConfiguration", p);
    }
    // Derived from the profile token, so profiles with distinct tokens never share an encoder:
    // Profile_1 has VEC_Profile_1. media2Profile derives the same token, so both services name the
    // same encoder.
    const std::string encoder = "VEC_" + p.token;
    xml += "<tt:VideoEncoderConfiguration token=\"" + xmlText(encoder) + "\">" + entity(encoder) +
           xmlElement("tt:Encoding", p.encoding) + "<tt:Resolution>" + xmlElement("tt:Width", std::to_string(p.width)) +
           xmlElement("tt:Height", std::to_string(p.height)) + "</tt:Resolution>" + xmlElement("tt:Quality", "4") +
           "<tt:RateControl>" + xmlElement("tt:FrameRateLimit", p.frameRate) + xmlElement("tt:EncodingInterval", "1") +
           xmlElement("tt:BitrateLimit", std::to_string(p.bitrate)) + "</tt:RateControl>" +
           "<tt:Multicast><tt:Address><tt:Type>IPv4</tt:Type><tt:IPv4Address>0.0.0.0</tt:IPv4Address></tt:Address>"
           "<tt:Port>0</tt:Port><tt:TTL>1</tt:TTL><tt:AutoStart>false</tt:AutoStart></tt:Multicast>"
           "<tt:SessionTimeout>PT60S</tt:SessionTimeout></tt:VideoEncoderConfiguration>";
    if (!p.analyticsConfig.empty()) {
        xml += "<tt:VideoAnalyticsConfiguration token=\"" + xmlText(p.analyticsConfig) + "\">" +
               entity(p.analyticsConfig) + "<tt:AnalyticsEngineConfiguration/><tt:RuleEngineConfiguration/>"
               "</tt:VideoAnalyticsConfiguration>";
    }
    if (!p.ptzConfig.empty()) {
        xml += ptzConfig("tt:PTZConfiguration", p);
    }
    return xml + "</trt:Profiles>";
}

// Carries the same data as media1Profile in the Media2 layout: configurations sit inside one
// tr2:Configurations element, GovLength and Profile are encoder attributes, and Quality follows
// RateControl instead of preceding it.
std::string media2Profile(const OnvifMediaProfile &p)
{
    std::string xml = "<tr2:Profiles token=\"" + xmlText(p.token) + "\" fixed=\"true\">" + xmlElement("tr2:Name", p.name) +
                      "<tr2:Configurations>";
    if (!p.videoSource.empty()) {
        xml += videoSourceConfig("tr2:VideoSource", p);
    }
    if (!p.audioSource.empty()) {
        xml += audioSourceConfig("tr2:AudioSource", p);
    }
    const std::string encoder = "VEC_" + p.token;
    xml += "<tr2:VideoEncoder token=\"" + xmlText(encoder) + "\" GovLength=\"50\" Profile=\"Main\">" + entity(encoder) +
           xmlElement("tt:Encoding", p.encoding) + "<tt:Resolution>" + xmlElement("tt:Width", std::to_string(p.width)) +
           xmlElement("tt:Height", std::to_string(p.height)) + "</tt:Resolution>" +
           "<tt:RateControl ConstantBitRate=\"false\">" + xmlElement("tt:FrameRateLimit", p.frameRate) +
           xmlElement("tt:BitrateLimit", std::to_string(p.bitrate)) + "</tt:RateControl>" + xmlElement("tt:Quality", "4") +
           "</tr2:VideoEncoder>";
    if (!p.analyticsConfig.empty()) {
        xml += "<tr2:Analytics token=\"" + xmlText(p.analyticsConfig) + "\">" + entity(p.analyticsConfig) +
               "</tr2:Analytics>";
    }
    if (!p.ptzConfig.empty()) {
        xml += ptzConfig("tr2:PTZ", p);
    }
    return xml + "</tr2:Configurations></tr2:Profiles>";
}

// The inner text is inserted unescaped and must be well-formed XML. An empty list gives an empty
// string, so the response element is still sent, just without children.
std::string tokens(const std::string &tag, const std::vector<std::string> &list, const std::string &inner)
{
    std::string xml;
    for (const std::string &token : list) {
        xml += "<" + tag + " token=\"" + xmlText(token) + "\">" + inner + "</" + tag + ">";
    }
    return xml;
}

std::string viewConfigs(const OnvifMedia &media)
{
    std::vector<OnvifMediaViewConfig> views = media.viewConfigs;
    // A configured list replaces the derived one entirely; the two are never merged.
    if (views.empty()) {
        std::set<std::string> seen;
        for (const OnvifMediaProfile &p : media.profiles) {
            // The set keeps one entry per token, in order of first use. Four profiles alternating
            // over VS_1 and VS_2 give two entries, VSC_VS_1 and VSC_VS_2.
            if (!p.videoSource.empty() && seen.insert(viewConfigToken(p)).second) {
                views.push_back({viewConfigToken(p), p.videoSource, ""});
            }
        }
    }
    std::string xml;
    for (const OnvifMediaViewConfig &v : views) {
        // With no view mode the attribute is left out altogether rather than sent empty, as for
        // every derived entry.
        std::string mode = v.viewMode.empty() ? "" : " ViewMode=\"" + xmlText(v.viewMode) + "\"";
        xml += "<trt:Configurations token=\"" + xmlText(v.token) + "\"" + mode + ">" + entity(v.token) +
               xmlElement("tt:SourceToken", v.sourceToken) +
               "<tt:Bounds x=\"0\" y=\"0\" width=\"1920\" height=\"1080\"/></trt:Configurations>";
    }
    return xml;
}

// The address a profile's field names, or the default when it names none.
std::string profileUri(const OnvifMedia &media, const std::string &token, std::string OnvifMediaProfile::*field,
                       const std::string &fallback)
{
    // An unknown token ends in the fallback just like a profile with an empty field, so a URI
    // request is answered even for a profile that does not exist.
    for (const OnvifMediaProfile &p : media.profiles) {
        if (p.token == token && !(p.*field).empty()) {
            return p.*field;
        }
    }
    return fallback;
}

// Takes the raw URI; xmlElement escapes it, so a query's & arrives as &amp; in the XML.
std::string mediaUri(const std::string &uri)
{
    return "<trt:MediaUri>" + xmlElement("tt:Uri", uri) +
           "<tt:InvalidAfterConnect>false</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false</tt:InvalidAfterReboot>"
           "<tt:Timeout>PT0S</tt:Timeout></trt:MediaUri>";
}

}  // namespace

// Sources are dealt out to the profiles in turn. Needs at least one source when there are
// profiles, because the index is taken modulo sources.
OnvifMedia OnvifMedia::camera(int profiles, int sources)
{
    OnvifMedia media;
    for (int s = 1; s <= sources; ++s) {
        media.videoSources.push_back("VS_" + std::to_string(s));
    }
    for (int i = 0; i < profiles; ++i) {
        OnvifMediaProfile p;
        p.token = "Profile_" + std::to_string(i + 1);
        p.name = "profile " + std::to_string(i + 1);
        p.videoSource = media.videoSources.at(static_cast<size_t>(i % sources));
        // The first round over the sources keeps the default size and bitrate; later rounds become
        // smaller streams. With three profiles on two sources, Profile_3 is back on VS_1 at
        // 640x360.
        if (i >= sources) {
            p.width = 640;
            p.height = 360;
            p.bitrate = 512;
        }
        media.profiles.push_back(p);
    }
    return media;
}

OnvifMedia OnvifMedia::fisheye(const std::string &viewMode, int views)
{
    OnvifMedia media;
    media.videoSources = {"VS_1"};
    for (int i = 1; i <= views; ++i) {
        const std::string view = "VIEW_" + std::to_string(i);
        media.viewConfigs.push_back({view, "VS_1", viewMode});
        OnvifMediaProfile p;
        p.token = "Profile_" + std::to_string(i);
        p.name = "view " + std::to_string(i);
        p.videoSource = "VS_1";
        // Ties the profile to its own view on the shared source. Left empty, every profile would
        // report VSC_VS_1, a token absent from viewConfigs.
        p.videoSourceConfig = view;
        media.profiles.push_back(p);
    }
    return media;
}

// Returns an empty string for an operation it does not handle, which no handled operation yields.
// Only the two URI operations use profileToken and host.
std::string onvifMediaAnswer(const OnvifMedia &media, const std::string &operation, bool media2,
                             const std::string &profileToken, const std::string &host)
{
    if (operation == "GetProfiles") {
        std::string xml;
        for (const OnvifMediaProfile &p : media.profiles) {
            xml += media2 ? media2Profile(p) : media1Profile(p);
        }
        return media2 ? "<tr2:GetProfilesResponse>" + xml + "</tr2:GetProfilesResponse>"
                      : "<trt:GetProfilesResponse>" + xml + "</trt:GetProfilesResponse>";
    }
    // Everything below answers in the trt namespace, so Media2 stops here with GetProfiles as its
    // only answer. Another Media2 operation has to be handled above this check.
    if (media2) {
        return "";
    }
    if (operation == "GetVideoSources") {
        return "<trt:GetVideoSourcesResponse>" +
               tokens("trt:VideoSources", media.videoSources,
                      "<tt:Framerate>25</tt:Framerate><tt:Resolution><tt:Width>1920</tt:Width>"
                      "<tt:Height>1080</tt:Height></tt:Resolution>") +
               "</trt:GetVideoSourcesResponse>";
    }
    if (operation == "GetAudioSources") {
        return "<trt:GetAudioSourcesResponse>" +
               tokens("trt:AudioSources", media.audioSources, "<tt:Channels>1</tt:Channels>") +
               "</trt:GetAudioSourcesResponse>";
    }
    if (operation == "GetAudioOutputs") {
        return "<trt:GetAudioOutputsResponse>" + tokens("trt:AudioOutputs", media.audioOutputs, "") +
               "</trt:GetAudioOutputsResponse>";
    }
    if (operation == "GetVideoSourceConfigurations") {
        return "<trt:GetVideoSourceConfigurationsResponse>" + viewConfigs(media) +
               "</trt:GetVideoSourceConfigurationsResponse>";
    }
    if (operation == "GetStreamUri") {
        // The default address uses the requested token as it came and the host unchanged,
        // including any port it carries.
        const std::string uri = profileUri(media, profileToken, &OnvifMediaProfile::streamUri,
                                           "rtsp://" + host + "/live/" + profileToken);
        return "<trt:GetStreamUriResponse>" + mediaUri(uri) + "</trt:GetStreamUriResponse>";
    }
    if (operation == "GetSnapshotUri") {
        const std::string uri = profileUri(media, profileToken, &OnvifMediaProfile::snapshotUri,
                                           "http://" + host + "/snapshot/" + profileToken);
        return "<trt:GetSnapshotUriResponse>" + mediaUri(uri) + "</trt:GetSnapshotUriResponse>";
    }
    if (operation == "SetSynchronizationPoint") {
        return "<trt:SetSynchronizationPointResponse/>";
    }
    return "";
}

}  // namespace devsim
