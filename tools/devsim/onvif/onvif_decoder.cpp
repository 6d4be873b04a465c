/*
 * Gives a simulated camera the answers of a video decoder: its video outputs, their pane layouts,
 * its receivers and its serial ports. The constructor registers one shared handler for its list of
 * operations, and each such request then runs through answer(), which picks a branch by operation
 * name. Tests load the state with the setters, the client changes it with Set, Configure and
 * Delete requests, and outputs() and receiver() read back what it left. One mutex guards the three
 * lists, because requests may arrive while a test reads or replaces them.
 */
#include "onvif_decoder.h"

#include <algorithm>

namespace devsim {

namespace {

// Joins the text in unescaped, so a value holding "&" or "<" must already be in XML form.
std::string element(const std::string &name, const std::string &text)
{
    return "<" + name + ">" + text + "</" + name + ">";
}

}  // namespace

// The keys carry a prefix, so they win over an answer set under the bare operation name. The
// handlers keep a plain pointer to this object, which must therefore stay alive and in place for
// as long as the camera can call them.
OnvifDecoder::OnvifDecoder(OnvifCamera &camera)
{
    for (const char *op : {"tmd:GetVideoOutputs", "tmd:GetVideoOutputConfiguration", "tmd:SetVideoOutputConfiguration",
                           "tmd:GetSerialPorts", "tmd:GetSerialPortConfiguration", "tls:GetLayout", "tls:SetLayout",
                           "tls:GetPaneConfiguration", "trv:GetReceiver", "trv:ConfigureReceiver",
                           "trv:DeleteReceiver"}) {
        camera.answer(op, [this](const SoapRequest &req) { return answer(req); });
    }
}

// Replaces the whole list, so formats and panes that a client has set since the last call are
// lost.
void OnvifDecoder::setOutputs(const std::vector<OnvifDecoderOutput> &outputs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_outputs = outputs;
}

void OnvifDecoder::setReceivers(const std::vector<OnvifDecoderReceiver> &receivers)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_receivers = receivers;
}

void OnvifDecoder::setSerialPorts(const std::vector<std::pair<std::string, std::string>> &ports)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ports = ports;
}

// Returns a copy, which later requests do not change.
std::vector<OnvifDecoderOutput> OnvifDecoder::outputs() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_outputs;
}

// Copies the first receiver with that token; when there is none, out keeps its previous value.
bool OnvifDecoder::receiver(const std::string &token, OnvifDecoderReceiver &out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const OnvifDecoderReceiver &r : m_receivers) {
        if (r.token == token) {
            out = r;
            return true;
        }
    }
    return false;
}

// Builds the XML from its arguments alone, keeping list order and duplicates. With panes {1, 4},
// for example, it writes SupportPane 1 and then SupportPane 4. An empty list writes no such
// element, and nothing checks that a default is in its list.
std::string OnvifDecoder::capabilities(uint32_t defaultPane, uint32_t maxPane, const std::vector<uint32_t> &panes,
                                       uint32_t defaultStandard, const std::vector<uint32_t> &standards)
{
    std::string xml = "<tt:VideoOutCapabilities><tt:PaneCapabilities>" +
                      element("tt:DefaultPane", std::to_string(defaultPane)) +
                      element("tt:SupportMaxPane", std::to_string(maxPane));
    for (uint32_t p : panes) {
        xml += element("tt:SupportPane", std::to_string(p));
    }
    xml += "</tt:PaneCapabilities><tt:StandardCapabilities>" +
           element("tt:DefaultStandard", std::to_string(defaultStandard));
    for (uint32_t s : standards) {
        xml += element("tt:SupportStandard", std::to_string(s));
    }
    return xml + "</tt:StandardCapabilities></tt:VideoOutCapabilities>";
}

// Takes no lock: the caller must hold m_lock and drop the pointer before releasing it, since
// setOutputs() can replace the elements.
OnvifDecoderOutput *OnvifDecoder::output(const std::string &token)
{
    for (OnvifDecoderOutput &o : m_outputs) {
        if (o.token == token) {
            return &o;
        }
    }
    return nullptr;
}

// Holds m_lock for the whole request, so a change and its reply are one step. The mutex is not
// recursive, so calling outputs() or receiver() from here would deadlock.
std::string OnvifDecoder::answer(const SoapRequest &req)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string &op = req.operation;
    const std::string unknown = "<SOAP-ENV:Fault/>";  // an unreadable answer: the client reports a failure
    if (op == "GetVideoOutputs") {
        std::string xml = "<tmd:GetVideoOutputsResponse>";
        for (const OnvifDecoderOutput &o : m_outputs) {
            // An output with empty capabilities gets no Extension element at all, rather than an
            // empty one.
            xml += "<tmd:VideoOutputs token=\"" + o.token + "\"><tt:Layout/>" +
                   (o.capabilities.empty() ? "" : "<tt:Extension>" + o.capabilities + "</tt:Extension>") +
                   "</tmd:VideoOutputs>";
        }
        return xml + "</tmd:GetVideoOutputsResponse>";
    }
    if (op == "GetVideoOutputConfiguration" || op == "SetVideoOutputConfiguration") {
        // The two requests name the output in different elements, so the lookup depends on the
        // operation.
        const std::string token = req.text(op == "GetVideoOutputConfiguration" ? "VideoOutputToken" : "OutputToken");
        OnvifDecoderOutput *o = output(token);
        if (o == nullptr) {
            return unknown;
        }
        if (op == "SetVideoOutputConfiguration") {
            // Stored with its tags, which is why the Get answer below inserts it without wrapping
            // it.
            o->format = req.element("SupportStandard");
            return "<tmd:SetVideoOutputConfigurationResponse/>";
        }
        // The configuration token is derived from the output's: output "V1" is answered with
        // "VOC_V1".
        return "<tmd:GetVideoOutputConfigurationResponse><tmd:VideoOutputConfiguration token=\"VOC_" + token +
               "\"><tt:Name>out</tt:Name><tt:UseCount>1</tt:UseCount><tt:OutputToken>" + token +
               "</tt:OutputToken>" + o->format + "</tmd:VideoOutputConfiguration></tmd:GetVideoOutputConfigurationResponse>";
    }
    if (op == "GetLayout" || op == "SetLayout" || op == "GetPaneConfiguration") {
        OnvifDecoderOutput *o = output(req.text("VideoOutput"));
        if (o == nullptr) {
            return unknown;
        }
        if (op == "SetLayout") {
            // The request's panes replace the old ones in document order, each starting with an
            // empty second member. A request without any Pane leaves the output with none.
            o->panes.clear();
            for (const std::string &pane : req.texts("Pane")) {
                o->panes.push_back({pane, ""});
            }
            return "<tls:SetLayoutResponse/>";
        }
        if (op == "GetLayout") {
            std::string xml = "<tls:GetLayoutResponse><tls:Layout>";
            for (const OnvifDecoderPane &p : o->panes) {
                // Every pane is reported with the same full area, from -1 to 1 both ways, because
                // SetLayout keeps only the pane tokens.
                xml += "<tt:PaneLayout>" + element("tt:Pane", p.token) +
                       "<tt:Area bottom=\"-1\" top=\"1\" right=\"1\" left=\"-1\"/></tt:PaneLayout>";
            }
            return xml + "</tls:Layout></tls:GetLayoutResponse>";
        }
        // The pane is looked up within the named output only, so a pane of another output counts
        // as unknown.
        const std::string pane = req.text("Pane");
        for (const OnvifDecoderPane &p : o->panes) {
            if (p.token == pane) {
                return "<tls:GetPaneConfigurationResponse><tls:PaneConfiguration>" +
                       element("tt:ReceiverToken", p.receiver) + element("tt:Token", p.token) +
                       "</tls:PaneConfiguration></tls:GetPaneConfigurationResponse>";
            }
        }
        return unknown;
    }
    if (op == "GetReceiver" || op == "ConfigureReceiver" || op == "DeleteReceiver") {
        const std::string token = req.text("ReceiverToken");
        auto it = std::find_if(m_receivers.begin(), m_receivers.end(),
                               [&](const OnvifDecoderReceiver &r) { return r.token == token; });
        if (it == m_receivers.end()) {
            return unknown;
        }
        if (op == "DeleteReceiver") {
            // Erasing invalidates the iterator, so the branch returns at once. Panes that name
            // this receiver are left as they are.
            m_receivers.erase(it);
            return "<trv:DeleteReceiverResponse/>";
        }
        if (op == "ConfigureReceiver") {
            // All five fields are overwritten; a text the request leaves out becomes empty instead
            // of keeping its old value.
            it->mode = req.text("Mode");
            it->uri = req.text("MediaUri");
            it->stream = req.text("Stream");
            it->protocol = req.text("Protocol");
            // GetReceiver does not send this back; it can be read through receiver().
            it->extension = req.element("ReplayConfig");
            return "<trv:ConfigureReceiverResponse/>";
        }
        return "<trv:GetReceiverResponse><trv:Receiver>" + element("tt:Token", it->token) + "<tt:Configuration>" +
               element("tt:Mode", it->mode) + element("tt:MediaUri", it->uri) + "<tt:StreamSetup>" +
               element("tt:Stream", it->stream) + "<tt:Transport>" + element("tt:Protocol", it->protocol) +
               "</tt:Transport></tt:StreamSetup></tt:Configuration></trv:Receiver></trv:GetReceiverResponse>";
    }
    if (op == "GetSerialPorts") {
        std::string xml = "<tmd:GetSerialPortsResponse>";
        for (const auto &port : m_ports) {
            xml += "<tmd:SerialPort token=\"" + port.first + "\"/>";
        }
        return xml + "</tmd:GetSerialPortsResponse>";
    }
    // GetSerialPortConfiguration
    const std::string token = req.text("SerialPortToken");
    // Each pair holds the port's token and then its type; the baud rate is the same for all ports.
    for (const auto &port : m_ports) {
        if (port.first == token) {
            return "<tmd:GetSerialPortConfigurationResponse><tmd:SerialPortConfiguration token=\"" + token +
                   "\" type=\"" + port.second +
                   "\"><tmd:BaudRate>9600</tmd:BaudRate></tmd:SerialPortConfiguration>"
                   "</tmd:GetSerialPortConfigurationResponse>";
        }
    }
    return unknown;
}

}  // namespace devsim
