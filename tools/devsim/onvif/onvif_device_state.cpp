/*
 * Answers a simulated camera's device, recording, analytics and privacy mask requests from state
 * held in memory. The request envelope is read with plain text searches, the matching branch of
 * answer() reads or changes the members, and the reply body is joined together as a string. Tests
 * reach the same members through the setters and getters, so a Set request shows in the getters
 * and a setter shows in the next Get. One mutex guards it all: answer() holds it from start to end
 * and the public setters and getters take it themselves, so answer() must not call them.
 */
#include "onvif_device_state.h"

#include <cstdlib>

#include "onvif_camera.h"
#include "onvif_media.h"

namespace devsim {

namespace {

// Every element of that local name in the text, tags included (elements of
// one name are not nested in the messages read here).
std::vector<std::string> chunks(const std::string &xml, const std::string &local)
{
    // Scans from one '<' to the next. The results are verbatim copies in document order, with the
    // prefixes the sender used, so they can be stored and sent back unchanged.
    std::vector<std::string> out;
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string::npos) {
        // A name ends at a space, '/' or '>'. For a closing tag the '/' comes at once, so its name
        // is empty and the tag is passed over below.
        size_t nameEnd = xml.find_first_of(" />", pos + 1);
        if (nameEnd == std::string::npos) {
            break;
        }
        std::string name = xml.substr(pos + 1, nameEnd - pos - 1);
        // Only the part after the prefix is compared, and as a whole: "tt:MTU" matches "MTU",
        // while "FromDHCP" does not match "DHCP".
        std::string bare = name.substr(name.find(':') == std::string::npos ? 0 : name.find(':') + 1);
        if (name.empty() || name[0] == '/' || bare != local) {
            // Moving on by one character, not past the element, lets the search go into the
            // children of an element that does not match.
            ++pos;
            continue;
        }
        size_t tagEnd = xml.find('>', pos);
        if (tagEnd == std::string::npos) {
            break;
        }
        // A self-closing element has no end tag to look for, so the chunk is just this one tag.
        if (xml[tagEnd - 1] == '/') {
            out.push_back(xml.substr(pos, tagEnd + 1 - pos));
            pos = tagEnd + 1;
            continue;
        }
        // The end tag is searched with the prefix of the start tag. The first one found ends the
        // chunk, which is why an element must not contain another of its own name.
        size_t close = xml.find("</" + name + ">", tagEnd);
        if (close == std::string::npos) {
            break;
        }
        // The 3 stands for the characters of "</" and ">" around the name: for "tt:MTU" the end
        // tag is 6 + 3 = 9 characters long.
        size_t end = close + name.size() + 3;
        out.push_back(xml.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

// The text content of the first element of that local name; empty when none.
std::string inner(const std::string &xml, const std::string &local)
{
    std::vector<std::string> found = chunks(xml, local);
    if (found.empty()) {
        return std::string();
    }
    // The result is the raw text between the tags. It may hold child elements, so a caller can
    // pass it to inner() again, as the IPv4 and Manual steps of SetNetworkInterfaces do.
    const std::string &c = found[0];
    size_t start = c.find('>') + 1;
    size_t end = c.rfind("</");
    // A self-closing element has no "</" and gives an empty string, so callers cannot tell it from
    // an element that is absent.
    return end == std::string::npos || end < start ? std::string() : c.substr(start, end - start);
}

std::string attribute(const std::string &chunk, const std::string &name)
{
    // The leading space makes the match start at a whole attribute name, so "href" is not found at
    // the end of a longer name. Only double-quoted values are recognised.
    size_t pos = chunk.find(" " + name + "=\"");
    if (pos == std::string::npos) {
        return std::string();
    }
    // Skips the space, the name, the '=' and the opening quote: for "href" that is 4 + 3 = 7
    // characters.
    pos += name.size() + 3;
    return chunk.substr(pos, chunk.find('"', pos) - pos);
}

std::string hostXml(const OnvifNtpHost &host, const char *element)
{
    std::string xml = std::string("<tt:") + element + "><tt:Type>" + host.type + "</tt:Type>";
    if (!host.address.empty()) {
        // Any type other than IPv4 or IPv6 is written as a DNSname, which covers the type "DNS".
        const char *tag = host.type == "IPv4" ? "IPv4Address" : host.type == "IPv6" ? "IPv6Address" : "DNSname";
        xml += std::string("<tt:") + tag + ">" + xmlText(host.address) + "</tt:" + tag + ">";
    }
    return xml + "</tt:" + element + ">";
}

}  // namespace

OnvifDeviceState::OnvifDeviceState()
{
    // The starting state holds one interface, one manual NTP server, one relay and one backup
    // file, so the matching Get requests have something to list before a test sets anything.
    m_interfaces.push_back(OnvifInterface());
    m_ntpManual.push_back({"IPv4", "192.168.1.10"});
    m_relays.push_back(OnvifRelay());
    // The length is given because the content has a zero byte in it: "BACKUP" is 6 bytes and 3
    // more follow. Without the 9 the string would end at the zero.
    m_backupFiles.push_back({"config.bin", std::string("BACKUP\0\x01\x02", 9)});
}

std::string OnvifDeviceState::answer(const SoapRequest &soap, const std::string &uploadUrl, bool *found,
                                     std::vector<MtomPart> *attachments)
{
    // Held for the whole request, so a Get never sees a half-applied Set. The mutex is not
    // recursive, and a call to a locking method from here would block on itself.
    std::lock_guard<std::mutex> guard(m_mutex);
    // Operations are compared by their local names, without a prefix. A new one needs its own
    // branch that returns before the end of the function.
    const std::string &op = soap.operation;
    const std::string &env = soap.envelope;
    *found = true;
    if (op == "GetNetworkInterfaces") {
        std::string xml = "<tds:GetNetworkInterfacesResponse>";
        for (const OnvifInterface &i : m_interfaces) {
            xml += "<tds:NetworkInterfaces token=\"" + xmlText(i.token) +
                   "\"><tt:Enabled>true</tt:Enabled><tt:Info><tt:Name>" + xmlText(i.token) +
                   "</tt:Name><tt:HwAddress>" + xmlText(i.mac) + "</tt:HwAddress><tt:MTU>" + std::to_string(i.mtu) +
                   "</tt:MTU></tt:Info><tt:IPv4><tt:Enabled>true</tt:Enabled><tt:Config>";
            // Manual and DHCP addresses are written independently of the dhcp flag, so an
            // interface can report both, one or neither.
            if (!i.manual.empty()) {
                xml += "<tt:Manual><tt:Address>" + xmlText(i.manual) + "</tt:Address><tt:PrefixLength>" +
                       std::to_string(i.manualPrefix) + "</tt:PrefixLength></tt:Manual>";
            }
            if (!i.fromDhcp.empty()) {
                xml += "<tt:FromDHCP><tt:Address>" + xmlText(i.fromDhcp) + "</tt:Address><tt:PrefixLength>" +
                       std::to_string(i.dhcpPrefix) + "</tt:PrefixLength></tt:FromDHCP>";
            }
            xml += std::string("<tt:DHCP>") + (i.dhcp ? "true" : "false") +
                   "</tt:DHCP></tt:Config></tt:IPv4></tds:NetworkInterfaces>";
        }
        return xml + "</tds:GetNetworkInterfacesResponse>";
    }
    if (op == "GetNetworkDefaultGateway") {
        return "<tds:GetNetworkDefaultGatewayResponse><tds:NetworkGateway>" +
               (m_gateway.empty() ? std::string() : "<tt:IPv4Address>" + xmlText(m_gateway) + "</tt:IPv4Address>") +
               "</tds:NetworkGateway></tds:GetNetworkDefaultGatewayResponse>";
    }
    if (op == "SetNetworkInterfaces") {
        const std::string token = inner(env, "InterfaceToken");
        // Only the interface whose token matches is changed. The gateway further down belongs to
        // the device, not to an interface, and is handled outside this loop.
        for (OnvifInterface &i : m_interfaces) {
            if (i.token != token) {
                continue;
            }
            // DHCP and Manual are looked up inside the IPv4 element only, so elements of the same
            // name elsewhere in the request are not picked up.
            const std::string ipv4 = inner(env, "IPv4");
            // An absent or empty MTU keeps the old value, and so does an absent Manual. The DHCP
            // flag differs: without the element it becomes false.
            if (!inner(env, "MTU").empty()) {
                i.mtu = atoi(inner(env, "MTU").c_str());
            }
            i.dhcp = inner(ipv4, "DHCP") == "true";
            const std::string manual = inner(ipv4, "Manual");
            if (!manual.empty()) {
                i.manual = inner(manual, "Address");
                i.manualPrefix = atoi(inner(manual, "PrefixLength").c_str());
            }
        }
        // m_sentGateway is overwritten even with an empty string, so it tells whether the last
        // request carried a gateway. m_gateway keeps its value in that case.
        m_sentGateway = inner(env, "IPv4NetworkGateway");
        if (!m_sentGateway.empty()) {
            m_gateway = m_sentGateway;
        }
        return "<tds:SetNetworkInterfacesResponse><tds:RebootNeeded>false</tds:RebootNeeded>"
               "</tds:SetNetworkInterfacesResponse>";
    }
    if (op == "GetNTP") {
        std::string xml = std::string("<tds:GetNTPResponse><tds:NTPInformation><tt:FromDHCP>") +
                          (m_ntpFromDhcp ? "true" : "false") + "</tt:FromDHCP>";
        // These servers come from setNtp() alone. SetNTP leaves them as they are, whatever it does
        // to the FromDHCP flag.
        for (const OnvifNtpHost &h : m_ntpDhcp) {
            xml += hostXml(h, "NTPFromDHCP");
        }
        for (const OnvifNtpHost &h : m_ntpManual) {
            xml += hostXml(h, "NTPManual");
        }
        return xml + "</tds:NTPInformation></tds:GetNTPResponse>";
    }
    if (op == "SetNTP") {
        m_ntpFromDhcp = inner(env, "FromDHCP") == "true";
        // The request replaces the whole manual list, so one without NTPManual elements leaves it
        // empty.
        m_ntpManual.clear();
        for (const std::string &c : chunks(env, "NTPManual")) {
            OnvifNtpHost host{inner(c, "Type"), inner(c, "IPv4Address")};
            // The address is taken from the first filled element in the order IPv4Address,
            // IPv6Address, DNSname. The Type is stored as sent and does not steer this choice.
            if (host.address.empty()) {
                host.address = inner(c, "IPv6Address");
            }
            if (host.address.empty()) {
                host.address = inner(c, "DNSname");
            }
            m_ntpManual.push_back(host);
        }
        return "<tds:SetNTPResponse/>";
    }
    if (op == "SystemReboot") {
        // A reboot is only counted; the rest of the state stays and the service goes on answering.
        ++m_reboots;
        return "<tds:SystemRebootResponse><tds:Message>Rebooting in 30 seconds</tds:Message>"
               "</tds:SystemRebootResponse>";
    }
    if (op == "SetSystemFactoryDefault") {
        // The requested kind of reset is recorded in order of arrival, and no setting goes back to
        // its default.
        m_factoryDefaults.push_back(inner(env, "FactoryDefault"));
        return "<tds:SetSystemFactoryDefaultResponse/>";
    }
    if (op == "GetRelayOutputs") {
        std::string xml = "<tds:GetRelayOutputsResponse>";
        for (const OnvifRelay &r : m_relays) {
            xml += "<tds:RelayOutputs token=\"" + xmlText(r.token) + "\">";
            // A relay without properties is still listed, as an element that has a token and no
            // children.
            if (r.properties) {
                xml += "<tt:Properties><tt:Mode>" + r.mode + "</tt:Mode>" +
                       (r.delay.empty() ? std::string() : "<tt:DelayTime>" + r.delay + "</tt:DelayTime>") +
                       "<tt:IdleState>" + r.idleState + "</tt:IdleState></tt:Properties>";
            }
            xml += "</tds:RelayOutputs>";
        }
        return xml + "</tds:GetRelayOutputsResponse>";
    }
    if (op == "SetRelayOutputSettings") {
        const std::string token = inner(env, "RelayOutputToken");
        for (OnvifRelay &r : m_relays) {
            if (r.token == token) {
                // Settings received for a relay make it report Properties from then on, even if it
                // was set up without them.
                r.properties = true;
                r.mode = inner(env, "Mode");
                // A request without DelayTime stores an empty delay, and the next GetRelayOutputs
                // then leaves the element out.
                r.delay = inner(env, "DelayTime");
                r.idleState = inner(env, "IdleState");
            }
        }
        return "<tds:SetRelayOutputSettingsResponse/>";
    }
    if (op == "SetRelayOutputState") {
        // Each request is appended to a log, also when its token names no known relay. The relay
        // list itself does not change.
        m_relayStates.emplace_back(inner(env, "RelayOutputToken"), inner(env, "LogicalState"));
        return "<tds:SetRelayOutputStateResponse/>";
    }
    if (op == "GetSystemBackup") {
        std::string xml = "<tds:GetSystemBackupResponse>";
        for (size_t n = 0; n < m_backupFiles.size(); ++n) {
            // The content ID ties the Include element to its attachment, so both must use the same
            // text. The "cid:" scheme belongs in the href only; the first file gets
            // "part1@devsim".
            const std::string cid = "part" + std::to_string(n + 1) + "@devsim";
            xml += "<tds:BackupFiles><tt:Name>" + xmlText(m_backupFiles[n].first) +
                   "</tt:Name><tt:Data><xop:Include xmlns:xop=\"http://www.w3.org/2004/08/xop/include\" "
                   "href=\"cid:" + cid + "\"/></tt:Data></tds:BackupFiles>";
            // This branch is the only one that adds attachments, and the pointer must be valid
            // here.
            attachments->push_back({cid, m_backupFiles[n].second});
        }
        return xml + "</tds:GetSystemBackupResponse>";
    }
    if (op == "RestoreSystem") {
        // Only the files of the latest restore are kept, while the counter runs on and also counts
        // a request that has no files.
        m_restored.clear();
        ++m_restoreCount;
        for (const std::string &file : chunks(env, "BackupFiles")) {
            std::vector<std::string> includes = chunks(file, "Include");
            std::string cid = includes.empty() ? std::string() : attribute(includes[0], "href");
            // Undoes the href form, as attachments are listed under the bare ID:
            // "cid:part1@devsim" is looked up as "part1@devsim".
            if (cid.compare(0, 4, "cid:") == 0) {
                cid = cid.substr(4);
            }
            std::string bytes;
            // When no attachment has the ID, the file is still recorded with empty bytes, so a
            // test can see that its content did not arrive. Of several with the same ID the last
            // one counts.
            for (const auto &part : soap.attachments) {
                if (part.first == cid) {
                    bytes = part.second;
                }
            }
            m_restored.push_back({inner(file, "Name"), bytes});
        }
        return "<tds:RestoreSystemResponse/>";
    }
    if (op == "StartFirmwareUpgrade") {
        // A configured upload address wins over the one the caller passes in. It is escaped
        // because a query string may contain '&'.
        return "<tds:StartFirmwareUpgradeResponse><tds:UploadUri>" +
               xmlText(m_uploadUri.empty() ? uploadUrl : m_uploadUri) + "</tds:UploadUri><tds:UploadDelay>" +
               m_uploadDelay + "</tds:UploadDelay><tds:ExpectedDownTime>" + m_downTime +
               "</tds:ExpectedDownTime></tds:StartFirmwareUpgradeResponse>";
    }
    if (op == "GetRecordingSummary") {
        // Zero and a negative count differ: 0 is reported as a summary with no recordings, below 0
        // the summary is missing.
        if (m_recordings < 0) {
            return "<tse:GetRecordingSummaryResponse/>";
        }
        return "<tse:GetRecordingSummaryResponse><tse:Summary><tt:DataFrom>2026-01-01T00:00:00Z</tt:DataFrom>"
               "<tt:DataUntil>2026-12-01T00:00:00Z</tt:DataUntil><tt:NumberRecordings>" +
               std::to_string(m_recordings) + "</tt:NumberRecordings></tse:Summary></tse:GetRecordingSummaryResponse>";
    }
    if (op == "GetAnalyticsModules" || op == "GetRules") {
        // Modules and rules work alike, so one branch serves both and this flag picks the map and
        // the default.
        const bool modules = op == "GetAnalyticsModules";
        const std::string token = inner(env, "ConfigurationToken");
        const auto &stored = modules ? m_modules : m_rules;
        // find() is used because operator[] would add an empty entry for an unknown token, and
        // that entry would hide the default from then on.
        auto it = stored.find(token);
        const std::string &xml = it != stored.end() ? it->second : (modules ? m_defaultModules : m_defaultRules);
        return "<tan:" + op + "Response>" + xml + "</tan:" + op + "Response>";
    }
    if (op == "ModifyAnalyticsModules" || op == "ModifyRules") {
        const bool modules = op == "ModifyAnalyticsModules";
        // The elements sent become the complete new content for this token. An empty list is
        // stored too and then hides the default, so the next Get answers without elements.
        std::string xml;
        for (const std::string &c : chunks(env, modules ? "AnalyticsModule" : "Rule")) {
            xml += c;
        }
        (modules ? m_modules : m_rules)[inner(env, "ConfigurationToken")] = xml;
        return "<tan:" + op + "Response/>";
    }
    if (op == "GetPrivacyMaskOptions") {
        // A maximum of 0 or less leaves the element out instead of reporting 0.
        return "<tpl:GetPrivacyMaskOptionsResponse><tpl:Options>" +
               (m_maskMaximum > 0 ? "<tplt:MaximumNumberOfPrivacyMasks>" + std::to_string(m_maskMaximum) +
                                        "</tplt:MaximumNumberOfPrivacyMasks>"
                                  : std::string()) +
               "<tplt:PolygonType>Rectangle</tplt:PolygonType></tpl:Options></tpl:GetPrivacyMaskOptionsResponse>";
    }
    if (op == "GetPrivacyMasks") {
        const std::string token = inner(env, "ConfigurationToken");
        std::string xml = "<tpl:GetPrivacyMasksResponse>";
        // An unknown token gets an empty list here, which reads the same as having no masks. The
        // area is stored XML and goes out unescaped, unlike the tokens.
        for (const auto &mask : m_masks[token]) {
            xml += "<tpl:PrivacyMask token=\"" + xmlText(mask.first) + "\"><tplt:VideoSourceConfigurationToken>" +
                   xmlText(token) + "</tplt:VideoSourceConfigurationToken>" + mask.second + "</tpl:PrivacyMask>";
        }
        return xml + "</tpl:GetPrivacyMasksResponse>";
    }
    if (op == "CreatePrivacyMask" || op == "SetPrivacyMask") {
        const std::string token = inner(env, "VideoSourceConfigurationToken");
        std::vector<std::string> areas = chunks(env, "MaskArea");
        // A missing MaskArea gives an empty area. For SetPrivacyMask that replaces the stored one.
        const std::string area = areas.empty() ? std::string() : areas[0];
        auto &list = m_masks[token];
        if (op == "CreatePrivacyMask") {
            // The number runs across all configurations and is not reused after a delete: if
            // Mask_1 is deleted, the next mask created after Mask_2 is Mask_3.
            list.push_back({"Mask_" + std::to_string(m_nextMask++), area});
        } else {
            // The operation's own element, SetPrivacyMask, is not matched because whole names are
            // compared. The token is read from the attribute of the mask inside it.
            std::vector<std::string> masks = chunks(env, "PrivacyMask");
            const std::string maskToken = masks.empty() ? std::string() : attribute(masks[0], "token");
            for (auto &mask : list) {
                if (mask.first == maskToken) {
                    mask.second = area;
                }
            }
        }
        return "<tpl:" + op + "Response/>";
    }
    if (op == "DeletePrivacyMask") {
        auto &list = m_masks[inner(env, "ConfigurationToken")];
        const std::string maskToken = inner(env, "PrivacyMaskToken");
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].first == maskToken) {
                // Erasing moves the later masks down and invalidates iterators, so the loop stops
                // right after it.
                list.erase(list.begin() + static_cast<long>(i));
                break;
            }
        }
        return "<tpl:DeletePrivacyMaskResponse/>";
    }
    *found = false;
    // No branch matched: found is false and the empty text is not an answer, which leaves the
    // operation to the caller.
    return std::string();
}

void OnvifDeviceState::setInterfaces(const std::vector<OnvifInterface> &interfaces)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_interfaces = interfaces;
}

std::vector<OnvifInterface> OnvifDeviceState::interfaces() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_interfaces;
}

void OnvifDeviceState::setGateway(const std::string &gateway)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The gateway last sent by a client is left alone, so sentGateway() still reports only what
    // came in a request.
    m_gateway = gateway;
}

std::string OnvifDeviceState::gateway() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_gateway;
}

std::string OnvifDeviceState::sentGateway() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_sentGateway;
}

void OnvifDeviceState::setNtp(bool fromDhcp, const std::vector<OnvifNtpHost> &manual,
                              const std::vector<OnvifNtpHost> &dhcp)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The flag and both lists change under one lock, so a GetNTP sees either all old or all new
    // values.
    m_ntpFromDhcp = fromDhcp;
    m_ntpManual = manual;
    m_ntpDhcp = dhcp;
}

std::vector<OnvifNtpHost> OnvifDeviceState::ntpManual() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_ntpManual;
}

bool OnvifDeviceState::ntpFromDhcp() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_ntpFromDhcp;
}

void OnvifDeviceState::setRelays(const std::vector<OnvifRelay> &relays)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_relays = relays;
}

std::vector<OnvifRelay> OnvifDeviceState::relays() const
{
    // The list is copied while the lock is held, so the caller can go through it while requests
    // change the original. The other list getters do the same.
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_relays;
}

std::vector<std::pair<std::string, std::string>> OnvifDeviceState::relayStates() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_relayStates;
}

void OnvifDeviceState::setBackupFiles(const std::vector<MtomPart> &files)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Replaces what GetSystemBackup sends. A RestoreSystem does not feed into this list; its files
    // are read with restoredFiles().
    m_backupFiles = files;
}

std::vector<MtomPart> OnvifDeviceState::restoredFiles() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_restored;
}

uint32_t OnvifDeviceState::restoreCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_restoreCount;
}

void OnvifDeviceState::setFirmwareUpgrade(const std::string &uploadDelay, const std::string &downTime,
                                          const std::string &uploadUri)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_uploadDelay = uploadDelay;
    m_downTime = downTime;
    m_uploadUri = uploadUri;
}

void OnvifDeviceState::addUpload(const std::string &body, const std::string &authorization)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    (void)authorization;
    m_uploads.push_back(body);
}

std::vector<std::string> OnvifDeviceState::uploads() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_uploads;
}

void OnvifDeviceState::setRecordingCount(int count)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_recordings = count;
}

uint32_t OnvifDeviceState::reboots() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_reboots;
}

std::vector<std::string> OnvifDeviceState::factoryDefaults() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_factoryDefaults;
}

void OnvifDeviceState::setAnalytics(const std::string &modulesXml, const std::string &rulesXml)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_defaultModules = modulesXml;
    m_defaultRules = rulesXml;
    // Content stored per token would go on hiding the defaults, so it is dropped and the new XML
    // applies to every configuration.
    m_modules.clear();
    m_rules.clear();
}

std::string OnvifDeviceState::modulesXml(const std::string &configToken) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The same lookup as in GetAnalyticsModules, so a test reads what a client would get, without
    // the response element around it.
    auto it = m_modules.find(configToken);
    return it != m_modules.end() ? it->second : m_defaultModules;
}

std::string OnvifDeviceState::rulesXml(const std::string &configToken) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_rules.find(configToken);
    return it != m_rules.end() ? it->second : m_defaultRules;
}

void OnvifDeviceState::setPrivacyMaskMaximum(int maximum)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_maskMaximum = maximum;
}

std::vector<std::pair<std::string, std::string>> OnvifDeviceState::privacyMasks(const std::string &configToken) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A const method cannot use operator[], so an unknown token is answered with an empty list and
    // no entry is made.
    auto it = m_masks.find(configToken);
    return it != m_masks.end() ? it->second : std::vector<std::pair<std::string, std::string>>();
}

void OnvifDeviceState::setPrivacyMasks(const std::string &configToken,
                                       const std::vector<std::pair<std::string, std::string>> &masks)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Replaces the whole list of this one configuration; the masks of the others stay.
    m_masks[configToken] = masks;
}

}  // namespace devsim
