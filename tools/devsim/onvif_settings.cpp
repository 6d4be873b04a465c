/*
 * Plays the imaging and PTZ services of a simulated camera from state held in memory. The
 * constructor registers one handler per service, which picks its answer by the operation's name.
 * The setters seed the same members that the handlers read and change, and the getters hand out
 * copies. All of them hold m_lock for their whole body, so a test may read or change state while a
 * client talks to the camera.
 */
#include "onvif_settings.h"

#include <algorithm>

namespace devsim {

// Cuts from the first closing angle bracket to the last end tag, so nested children keep their own
// tags. Nothing is parsed: the text must be one element, with no closing angle bracket inside an
// attribute value.
std::string innerXml(const std::string &element)
{
    const size_t open = element.find('>');
    const size_t close = element.rfind("</");
    if (open == std::string::npos || close == std::string::npos || close <= open || element[open - 1] == '/') {
        return std::string();
    }
    return element.substr(open + 1, close - open - 1);
}

OnvifSettings::OnvifSettings(OnvifCamera &camera)
{
    // The prefix is part of the registered name because Stop exists in both services; the handlers
    // compare the bare name.
    for (const char *op : {"GetImagingSettings", "SetImagingSettings", "GetOptions", "Move", "Stop"}) {
        camera.answer(std::string("timg:") + op, [this](const SoapRequest &req) { return answerImaging(req); });
    }
    for (const char *op : {"GetPresets", "SetPreset", "RemovePreset", "GotoPreset", "GetNode", "ContinuousMove",
                           "Stop", "AbsoluteMove", "GetStatus", "GotoHomePosition", "SetHomePosition",
                           "SendAuxiliaryCommand"}) {
        camera.answer(std::string("tptz:") + op, [this](const SoapRequest &req) { return answerPtz(req); });
    }
}

void OnvifSettings::setImagingSettings(const std::string &source, const std::string &xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_imaging[source] = xml;
}

std::string OnvifSettings::imagingSettings(const std::string &source) const
{
    std::lock_guard<std::mutex> guard(m_lock);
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

std::vector<OnvifPreset> OnvifSettings::presets() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_presets;
}

void OnvifSettings::setAuxiliaryCommands(const std::vector<std::string> &commands)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_aux = commands;
}

void OnvifSettings::setStatus(const std::string &xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_status = xml;
}

std::string OnvifSettings::answerImaging(const SoapRequest &req)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string source = req.text("VideoSourceToken");
    const std::string &op = req.operation;
    if (op == "GetImagingSettings") {
        // Indexing the map adds an empty entry for a source not set before, so an unknown source
        // gets an empty ImagingSettings and no fault.
        return "<timg:GetImagingSettingsResponse><timg:ImagingSettings>" + m_imaging[source] +
               "</timg:ImagingSettings></timg:GetImagingSettingsResponse>";
    }
    if (op == "SetImagingSettings") {
        // Replaces the whole text and merges nothing: after a request that carries only
        // Brightness, a Contrast set earlier is gone from the next Get.
        m_imaging[source] = innerXml(req.element("ImagingSettings"));
        return "<timg:SetImagingSettingsResponse/>";
    }
    if (op == "GetOptions") {
        return "<timg:GetOptionsResponse><timg:ImagingOptions>" + m_imagingOptions[source] +
               "</timg:ImagingOptions></timg:GetOptionsResponse>";
    }
    // Move and Stop end here: they are acknowledged and change no state.
    return "<timg:" + op + "Response/>";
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
    if (op == "SetPreset") {
        const std::string token = req.text("PresetToken");
        auto it = std::find_if(m_presets.begin(), m_presets.end(),
                               [&](const OnvifPreset &p) { return p.token == token; });
        // A known token is renamed in place and keeps its position in GetPresets; a new one goes
        // to the end.
        if (it != m_presets.end()) {
            it->name = req.text("PresetName");
        } else {
            m_presets.push_back({token, req.text("PresetName")});
        }
        return "<tptz:SetPresetResponse>" + xmlElement("tptz:PresetToken", token) + "</tptz:SetPresetResponse>";
    }
    if (op == "RemovePreset") {
        const std::string token = req.text("PresetToken");
        // A token that no preset has removes nothing, and the answer is the same.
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
        return "<tptz:GetNodeResponse><tptz:PTZNode token=\"" + xmlText(req.text("NodeToken")) +
               "\"><tt:Name>node</tt:Name><tt:SupportedPTZSpaces/><tt:MaximumNumberOfPresets>256"
               "</tt:MaximumNumberOfPresets><tt:HomeSupported>true</tt:HomeSupported>" +
               aux + "</tptz:PTZNode></tptz:GetNodeResponse>";
    }
    if (op == "AbsoluteMove") {
        // Replaces all that setStatus gave, a MoveStatus included, with the position alone.
        m_status = "<tt:Position>" + innerXml(req.element("Position")) + "</tt:Position>";
        return "<tptz:AbsoluteMoveResponse/>";
    }
    if (op == "GetStatus") {
        return "<tptz:GetStatusResponse><tptz:PTZStatus>" + m_status +
               "<tt:UtcTime>2024-01-01T00:00:00Z</tt:UtcTime></tptz:PTZStatus></tptz:GetStatusResponse>";
    }
    // The remaining moves, the home and preset calls and the auxiliary commands are acknowledged
    // only; GetStatus goes on answering the position of before.
    return "<tptz:" + op + "Response/>";
}

}  // namespace devsim
