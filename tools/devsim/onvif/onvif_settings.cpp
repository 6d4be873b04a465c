/*
 * Plays the adjustable side of a camera: encoder, OSD, imaging, PTZ, preset and preset tour
 * requests are answered from values kept in memory. The constructor registers handlers on the
 * camera, and these read and change the same members as the public setters and getters, so a value
 * set by a request can be read back by the program and the other way round. The handlers and those
 * accessors take m_lock, which is not recursive, so none of them may call another that locks. Most
 * values are XML fragments, stored and sent back without being parsed. The handlers hold a pointer
 * to this object, so it has to outlive their use by the camera and stay at its address.
 */
#include "onvif_settings.h"

#include <algorithm>
#include <cstdio>

namespace devsim {

// Takes what lies between the first '>' and the last "</", so nested elements stay whole and the
// outer start tag is lost with its attributes. Empty text, or an element closed in its own start
// tag, gives an empty string.
std::string innerXml(const std::string &element)
{
    const size_t open = element.find('>');
    const size_t close = element.rfind("</");
    if (open == std::string::npos || close == std::string::npos || close <= open || element[open - 1] == '/') {
        return std::string();
    }
    return element.substr(open + 1, close - open - 1);
}

OnvifSettings::OnvifSettings(OnvifCamera &camera) : m_camera(camera)
{
    for (const char *op : {"trt:GetVideoEncoderConfiguration", "trt:SetVideoEncoderConfiguration",
                           "trt:GetVideoEncoderConfigurationOptions"}) {
        camera.answer(op, [this](const SoapRequest &req) { return answerEncoder(req); });
    }
    for (const char *op : {"GetOSDs", "GetOSD", "SetOSD", "CreateOSD", "DeleteOSD"}) {
        camera.answer(std::string("trt:") + op, [this](const SoapRequest &req) { return answerOsd(req); });
    }
    // "Stop" is registered for PTZ as well; the prefix keeps the two apart, and each goes to its
    // own handler.
    for (const char *op : {"GetImagingSettings", "SetImagingSettings", "GetOptions", "Move", "Stop"}) {
        camera.answer(std::string("timg:") + op, [this](const SoapRequest &req) { return answerImaging(req); });
    }
    for (const char *op : {"GetPresets", "SetPreset", "RemovePreset", "GotoPreset", "GetNode", "ContinuousMove",
                           "Stop", "AbsoluteMove", "GetStatus", "GotoHomePosition", "SetHomePosition",
                           "SendAuxiliaryCommand"}) {
        camera.answer(std::string("tptz:") + op, [this](const SoapRequest &req) { return answerPtz(req); });
    }
    // Tours share the tptz prefix with the PTZ operations above but have their own handler, so a
    // new tour operation has to be added to this list.
    for (const char *op :
         {"GetPresetTours", "CreatePresetTour", "ModifyPresetTour", "OperatePresetTour", "RemovePresetTour"}) {
        camera.answer(std::string("tptz:") + op, [this](const SoapRequest &req) { return answerTour(req); });
    }
}

// Takes the content of the ImagingSettings element without the element itself, since answerImaging
// writes that around it. The same holds for setImagingOptions and its ImagingOptions element.
void OnvifSettings::setImagingSettings(const std::string &source, const std::string &xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_imaging[source] = xml;
}

std::string OnvifSettings::imagingSettings(const std::string &source) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // find, unlike the [] used in the handlers, adds no entry for an unknown source. The caller
    // gets an empty string for it, the same as for an empty fragment.
    auto it = m_imaging.find(source);
    return it != m_imaging.end() ? it->second : std::string();
}

void OnvifSettings::setImagingOptions(const std::string &source, const std::string &xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_imagingOptions[source] = xml;
}

void OnvifSettings::setPresets(const std::vector<OnvifPreset> &presets)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_presets = presets;
}

// Returns a copy made under the lock, so the caller can go through it while requests change the
// list.
std::vector<OnvifPreset> OnvifSettings::presets() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_presets;
}

// The format is given to snprintf with one int, so it needs exactly one int conversion: "P%d"
// gives P1, P2 and so on. Setting it also makes answerPtz refuse preset tokens it does not know;
// an empty format turns both off.
void OnvifSettings::setOwnPresetTokens(const std::string &format)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_presetTokenFormat = format;
}

void OnvifSettings::setTours(const std::vector<OnvifTour> &tours)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tours = tours;
}

std::vector<OnvifTour> OnvifSettings::tours() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tours;
}

// Takes one int conversion like the preset format. Here an empty format means plain numbers, and
// unknown tour tokens are refused whether or not a format is set.
void OnvifSettings::setOwnTourTokens(const std::string &format)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tourTokenFormat = format;
}

void OnvifSettings::setAuxiliaryCommands(const std::vector<std::string> &commands)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_aux = commands;
}

// The fragment is sent as it stands in GetStatus, ahead of the time. A later AbsoluteMove replaces
// all of it.
void OnvifSettings::setStatus(const std::string &xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_status = xml;
}

// xml is the content of the Configuration element; answerEncoder adds the element and its token
// attribute. The plus encoders are kept differently, as whole elements.
void OnvifSettings::setEncoder(const std::string &token, const std::string &xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_encoders[token] = xml;
}

std::string OnvifSettings::encoder(const std::string &token) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_encoders.find(token);
    return it != m_encoders.end() ? it->second : std::string();
}

void OnvifSettings::setEncoderOptions(const std::string &token, const std::string &xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_encoderOptions[token] = xml;
}

void OnvifSettings::setMedia2Encoders(const std::string &xml)
{
    {
        // The inner block ends the lock before the camera is called, so m_lock is not held while a
        // handler that takes the same lock is being registered.
        std::lock_guard<std::mutex> guard(m_lock);
        m_media2Encoders = xml;
    }
    m_camera.answer("tr2:GetVideoEncoderConfigurations", [this](const SoapRequest &req) { return answerEncoder(req); });
}

// Registers the plus operations the first time a plus setter is used, so a camera that was never
// given plus settings has no handlers for them from here. The flag keeps later calls from
// registering again.
void OnvifSettings::answerPlus()
{
    if (m_plusAnswered) {
        return;
    }
    m_plusAnswered = true;
    for (const char *op : {"tpl:GetVideoEncoderConfiguration", "tpl:SetVideoEncoderConfiguration",
                           "tpl:GetVideoEncoderConfigurationOptions"}) {
        m_camera.answer(op, [this](const SoapRequest &req) { return answerEncoder(req); });
    }
}

// xml is the whole Configuration element with its token attribute, because the plus reply adds
// nothing around it.
void OnvifSettings::setPlusEncoder(const std::string &token, const std::string &xml)
{
    answerPlus();
    std::lock_guard<std::mutex> guard(m_lock);
    m_plusEncoders[token] = xml;
}

std::string OnvifSettings::plusEncoder(const std::string &token) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_plusEncoders.find(token);
    return it != m_plusEncoders.end() ? it->second : std::string();
}

void OnvifSettings::setPlusEncoderOptions(const std::string &xml)
{
    answerPlus();
    std::lock_guard<std::mutex> guard(m_lock);
    m_plusOptions = xml;
}

// One handler serves media 1, media2 and plus; the namespace of the request decides which store is
// used and in which form the answer is written.
std::string OnvifSettings::answerEncoder(const SoapRequest &req)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string &op = req.operation;
    const bool plus = req.operationNs.find("/plus/") != std::string::npos;
    const bool media2 = req.operationNs.find("/ver20/media/") != std::string::npos;
    const std::string token = req.text("ConfigurationToken");
    // Media2 sends the whole stored list and ignores any token in the request.
    if (media2) {
        return "<tr2:GetVideoEncoderConfigurationsResponse>" + m_media2Encoders +
               "</tr2:GetVideoEncoderConfigurationsResponse>";
    }
    if (plus) {
        if (op == "GetVideoEncoderConfiguration") {
            // The [] adds an empty entry for an unknown token, so the reply is then an empty
            // response and not a fault.
            return "<tpl:GetVideoEncoderConfigurationResponse>" + m_plusEncoders[token] +
                   "</tpl:GetVideoEncoderConfigurationResponse>";
        }
        if (op == "SetVideoEncoderConfiguration") {
            const std::string cfg = req.element("Configuration");
            const size_t at = cfg.find("token=\"");
            // The 7 skips token=" to reach the value. With at = 15 and the closing quote at 24,
            // the key is the 24 - 15 - 7 = 2 characters from position 22. Without the attribute,
            // the ConfigurationToken of the request is the key.
            const std::string key = at == std::string::npos ? token : cfg.substr(at + 7, cfg.find('"', at + 7) - at - 7);
            m_plusEncoders[key] = cfg;
            return "<tpl:SetVideoEncoderConfigurationResponse/>";
        }
        // Plus options are one fragment for all tokens, while media 1 below keeps them per token.
        return "<tpl:GetVideoEncoderConfigurationOptionsResponse><tpl:Options>" + m_plusOptions +
               "</tpl:Options></tpl:GetVideoEncoderConfigurationOptionsResponse>";
    }
    if (op == "GetVideoEncoderConfiguration") {
        return "<trt:GetVideoEncoderConfigurationResponse><trt:Configuration token=\"" + xmlText(token) + "\">" +
               m_encoders[token] + "</trt:Configuration></trt:GetVideoEncoderConfigurationResponse>";
    }
    if (op == "SetVideoEncoderConfiguration") {
        const std::string cfg = req.element("Configuration");
        const size_t at = cfg.find("token=\"");
        const std::string key = at == std::string::npos ? std::string() : cfg.substr(at + 7, cfg.find('"', at + 7) - at - 7);
        // Just the content is kept, since the Get branch writes a new start tag around it. Storing
        // the whole element would nest one Configuration in another.
        m_encoders[key] = innerXml(cfg);
        return "<trt:SetVideoEncoderConfigurationResponse/>";
    }
    return "<trt:GetVideoEncoderConfigurationOptionsResponse><trt:Options>" + m_encoderOptions[token] +
           "</trt:Options></trt:GetVideoEncoderConfigurationOptionsResponse>";
}

void OnvifSettings::setOsds(const std::vector<Osd> &osds)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_osds = osds;
}

std::vector<OnvifSettings::Osd> OnvifSettings::osds() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_osds;
}

namespace {

std::string tokenAttribute(const std::string &element)
{
    // The search stays within the start tag, so the token of a nested element is not mistaken for
    // this one's. The leading space in the pattern rules out attributes whose names merely end in
    // "token", and makes the length to skip 8.
    const std::string tag = element.substr(0, element.find('>'));
    const size_t at = tag.find(" token=\"");
    if (at == std::string::npos) {
        return std::string();
    }
    return tag.substr(at + 8, tag.find('"', at + 8) - at - 8);
}

}  // namespace

std::string OnvifSettings::answerOsd(const SoapRequest &req)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string &op = req.operation;
    auto find = [this](const std::string &token) {
        return std::find_if(m_osds.begin(), m_osds.end(), [&](const Osd &o) { return o.token == token; });
    };
    if (op == "GetOSDs") {
        std::string xml;
        for (const Osd &o : m_osds) {
            xml += "<trt:OSDs token=\"" + xmlText(o.token) + "\">" + o.innerXml + "</trt:OSDs>";
        }
        return "<trt:GetOSDsResponse>" + xml + "</trt:GetOSDsResponse>";
    }
    if (op == "GetOSD") {
        auto it = find(req.text("OSDToken"));
        // An unknown token gets an empty response here, and DeleteOSD likewise answers as if it
        // had deleted something; neither raises a fault.
        if (it == m_osds.end()) {
            return "<trt:GetOSDResponse/>";
        }
        return "<trt:GetOSDResponse><trt:OSD token=\"" + xmlText(it->token) + "\">" + it->innerXml +
               "</trt:OSD></trt:GetOSDResponse>";
    }
    if (op == "DeleteOSD") {
        auto it = find(req.text("OSDToken"));
        if (it != m_osds.end()) {
            m_osds.erase(it);
        }
        return "<trt:DeleteOSDResponse/>";
    }
    // SetOSD and CreateOSD both carry an OSD element, so its token is looked up once for the two
    // of them.
    const std::string element = req.element("OSD");
    std::string token = tokenAttribute(element);
    auto it = find(token);
    if (op == "SetOSD") {
        if (it != m_osds.end()) {
            it->innerXml = innerXml(element);
        } else {
            // Setting an OSD that does not exist adds it under the token given.
            m_osds.push_back({token, innerXml(element)});
        }
        return "<trt:SetOSDResponse/>";
    }
    // CreateOSD keeps the client's token when it is given and not yet in use; otherwise the next
    // serial number makes one. The client learns the result from the reply.
    if (token.empty() || it != m_osds.end()) {
        token = "OSD_" + std::to_string(++m_osdSerial);
    }
    m_osds.push_back({token, innerXml(element)});
    return "<trt:CreateOSDResponse>" + xmlElement("trt:OSDToken", token) + "</trt:CreateOSDResponse>";
}

std::string OnvifSettings::answerImaging(const SoapRequest &req)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string source = req.text("VideoSourceToken");
    const std::string &op = req.operation;
    if (op == "GetImagingSettings") {
        return "<timg:GetImagingSettingsResponse><timg:ImagingSettings>" + m_imaging[source] +
               "</timg:ImagingSettings></timg:GetImagingSettingsResponse>";
    }
    if (op == "SetImagingSettings") {
        // The stored fragment is replaced whole, not merged: a setting that the request leaves out
        // is missing from the next GetImagingSettings.
        m_imaging[source] = innerXml(req.element("ImagingSettings"));
        return "<timg:SetImagingSettingsResponse/>";
    }
    if (op == "GetOptions") {
        return "<timg:GetOptionsResponse><timg:ImagingOptions>" + m_imagingOptions[source] +
               "</timg:ImagingOptions></timg:GetOptionsResponse>";
    }
    // Move and Stop end up here; they are acknowledged and change nothing.
    return "<timg:" + op + "Response/>";
}

std::string OnvifSettings::answerTour(const SoapRequest &req)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string &op = req.operation;
    auto tourOf = [this](const std::string &token) {
        return std::find_if(m_tours.begin(), m_tours.end(), [&](const OnvifTour &t) { return t.token == token; });
    };
    if (op == "GetPresetTours") {
        std::string xml;
        for (const OnvifTour &t : m_tours) {
            xml += "<tptz:PresetTour token=\"" + xmlText(t.token) + "\">" + xmlElement("tt:Name", t.name) +
                   "<tt:Status><tt:State>" + t.state + "</tt:State></tt:Status><tt:AutoStart>false</tt:AutoStart>"
                   "<tt:StartingCondition/>";
            // Spots are preset tokens, sent in their stored order. Each gets the same stay time of
            // five seconds, as stay times are not kept.
            for (const std::string &spot : t.spots) {
                xml += "<tt:TourSpot><tt:PresetDetail>" + xmlElement("tt:PresetToken", spot) +
                       "</tt:PresetDetail><tt:StayTime>PT5S</tt:StayTime></tt:TourSpot>";
            }
            xml += "</tptz:PresetTour>";
        }
        return "<tptz:GetPresetToursResponse>" + xml + "</tptz:GetPresetToursResponse>";
    }
    if (op == "CreatePresetTour") {
        std::string token;
        // Counts up from 1 to the first token no tour has: with "1" and "3" taken it gives "2", so
        // the token of a removed tour can come back. The empty test makes the first round run. The
        // format must bring the number into the token, or a taken token would repeat for ever.
        for (int n = 1; token.empty() || tourOf(token) != m_tours.end(); ++n) {
            char name[64];
            std::snprintf(name, sizeof(name), m_tourTokenFormat.empty() ? "%d" : m_tourTokenFormat.c_str(), n);
            token = name;
        }
        // A new tour has nothing but its token set; the name and spots arrive with a later
        // ModifyPresetTour.
        OnvifTour tour;
        tour.token = token;
        m_tours.push_back(tour);
        return "<tptz:CreatePresetTourResponse>" + xmlElement("tptz:PresetTourToken", token) +
               "</tptz:CreatePresetTourResponse>";
    }
    // Modify names the tour by the token attribute of its PresetTour.
    std::string token = req.text("PresetTourToken");
    if (op == "ModifyPresetTour") {
        const std::string tour = req.element("PresetTour");
        const size_t at = tour.find("token=\"");
        token = at == std::string::npos ? std::string() : tour.substr(at + 7, tour.find('"', at + 7) - at - 7);
    }
    auto it = tourOf(token);
    // This check covers modify, operate and remove alike, so the iterator points at a real tour in
    // all the branches below.
    if (it == m_tours.end()) {
        OnvifCamera::refuseAnswer(SoapFault::noToken());
        return std::string();
    }
    if (op == "ModifyPresetTour") {
        // Name and spots are both overwritten, so a modify request has to carry the full list of
        // spots and not just the changed ones.
        it->name = req.text("Name");
        it->spots = req.texts("PresetToken");
    } else if (op == "OperatePresetTour") {
        const std::string operation = req.text("Operation");
        // Any operation other than Start and Stop is acknowledged but leaves the state as it was.
        it->state = operation == "Start" ? "Touring" : operation == "Stop" ? "Idle" : it->state;
    } else {
        m_tours.erase(it);
    }
    return "<tptz:" + op + "Response/>";
}

std::string OnvifSettings::answerPtz(const SoapRequest &req)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string &op = req.operation;
    if (op == "GetPresets") {
        std::string xml;
        for (const OnvifPreset &p : m_presets) {
            xml += "<tptz:Preset token=\"" + xmlText(p.token) + "\">" + xmlElement("tt:Name", p.name) + "</tptz:Preset>";
        }
        return "<tptz:GetPresetsResponse>" + xml + "</tptz:GetPresetsResponse>";
    }
    const bool ownTokens = !m_presetTokenFormat.empty();
    auto presetOf = [this](const std::string &token) {
        return std::find_if(m_presets.begin(), m_presets.end(), [&](const OnvifPreset &p) { return p.token == token; });
    };
    // With own tokens, a request that names an unknown preset is refused. One without a
    // PresetToken element passes, which is how SetPreset asks for a new preset. Without own tokens
    // nothing is refused: SetPreset stores whatever token the client sends, and GotoPreset and
    // RemovePreset succeed for any.
    if ((op == "SetPreset" || op == "GotoPreset" || op == "RemovePreset") && ownTokens &&
        req.element("PresetToken").size() > 0 && presetOf(req.text("PresetToken")) == m_presets.end()) {
        OnvifCamera::refuseAnswer(SoapFault::noToken());
        return std::string();
    }
    if (op == "SetPreset") {
        std::string token = req.text("PresetToken");
        if (ownTokens && req.element("PresetToken").empty()) {
            // Takes the lowest free number: with the format "P%d" and P1 and P3 stored, the new
            // preset is P2. As with tours, the format has to contain the number for the loop to
            // end.
            for (int n = 1; token.empty() || presetOf(token) != m_presets.end(); ++n) {
                char name[64];
                std::snprintf(name, sizeof(name), m_presetTokenFormat.c_str(), n);
                token = name;
            }
        }
        auto it = presetOf(token);
        // A known token renames its preset in place, so the order of the list is kept; a new one
        // goes to the end.
        if (it != m_presets.end()) {
            it->name = req.text("PresetName");
        } else {
            m_presets.push_back({token, req.text("PresetName")});
        }
        return "<tptz:SetPresetResponse>" + xmlElement("tptz:PresetToken", token) + "</tptz:SetPresetResponse>";
    }
    if (op == "RemovePreset") {
        const std::string token = req.text("PresetToken");
        // Removes every preset with this token; when there is none, the list stays as it is and
        // the answer is the same.
        m_presets.erase(std::remove_if(m_presets.begin(), m_presets.end(),
                                       [&](const OnvifPreset &p) { return p.token == token; }),
                        m_presets.end());
        return "<tptz:RemovePresetResponse/>";
    }
    if (op == "GetNode") {
        std::string aux;
        for (const std::string &a : m_aux) {
            aux += xmlElement("tt:AuxiliaryCommands", a);
        }
        // The node token is echoed from the request, so any node asked for appears to exist, with
        // the same auxiliary commands.
        return "<tptz:GetNodeResponse><tptz:PTZNode token=\"" + xmlText(req.text("NodeToken")) +
               "\"><tt:Name>node</tt:Name><tt:SupportedPTZSpaces/><tt:MaximumNumberOfPresets>256"
               "</tt:MaximumNumberOfPresets><tt:HomeSupported>true</tt:HomeSupported>" +
               aux + "</tptz:PTZNode></tptz:GetNodeResponse>";
    }
    if (op == "AbsoluteMove") {
        // The move is finished at once: the requested position becomes the status that the next
        // GetStatus reports.
        m_status = "<tt:Position>" + innerXml(req.element("Position")) + "</tt:Position>";
        return "<tptz:AbsoluteMoveResponse/>";
    }
    if (op == "GetStatus") {
        return "<tptz:GetStatusResponse><tptz:PTZStatus>" + m_status +
               "<tt:UtcTime>2024-01-01T00:00:00Z</tt:UtcTime></tptz:PTZStatus></tptz:GetStatusResponse>";
    }
    // The remaining operations, such as GotoPreset and ContinuousMove, are acknowledged without
    // touching m_status, so the reported position does not follow them.
    return "<tptz:" + op + "Response/>";
}

}  // namespace devsim
