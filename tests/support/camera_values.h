// Values a hostile ONVIF camera sends, as answer bodies for the hostile
// camera's front (support/hostile_camera.h) or devsim's camera: service
// addresses, search results whose texts are large or shared between
// entries, media of very many sources and profiles, and on-screen displays
// placed off the picture. Header-only, so that the benchmarks use the same
// shapes as the tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "onvif/onvif_media.h"

namespace korval_test {

// The capability names of every service devsim's camera announces.
inline const std::vector<std::string> &cameraServiceNames()
{
    static const std::vector<std::string> names = {"Media",    "Media2", "Events",  "Imaging", "PTZ",     "Analytics",
                                                   "DeviceIO", "Display", "Search", "Replay",  "Receiver"};
    return names;
}

// A search's event of the recording token (none when empty), at the second
// of the day.
inline std::string searchEvent(const std::string &strToken, unsigned uSecond)
{
    char szTime[32];
    std::snprintf(szTime, sizeof(szTime), "2024-01-01T%02u:%02u:%02uZ", (uSecond / 3600) % 24, (uSecond / 60) % 60,
                  uSecond % 60);
    return "<tt:Result>" + (strToken.empty() ? std::string() : "<tt:RecordingToken>" + strToken + "</tt:RecordingToken>") +
           "<tt:Time>" + szTime + "</tt:Time></tt:Result>";
}

// GetEventSearchResults, completed: udwEvents events of which only the first
// names its recording, by a token of udwTokenBytes characters; the others
// name none, so that each entry takes the token of the one before.
inline std::string eventsSharingOneToken(size_t udwEvents, size_t udwTokenBytes)
{
    std::string strXml = "<tse:GetEventSearchResultsResponse><tse:ResultList><tt:SearchState>Completed</tt:SearchState>";
    strXml.reserve(udwTokenBytes + udwEvents * 64 + 256);
    for (size_t i = 0; i < udwEvents; ++i) {
        strXml += searchEvent(i == 0 ? std::string(udwTokenBytes, 'T') : std::string(), static_cast<unsigned>(i));
    }
    return strXml + "</tse:ResultList></tse:GetEventSearchResultsResponse>";
}

// A page of the plus service's recording search: udwResults recordings, each
// named by a token of udwTokenBytes characters (distinct in their first
// characters) and of udwTypes recording types; Searching, or Completed.
inline std::string plusRecordingsPage(size_t udwResults, size_t udwTokenBytes, bool bCompleted, size_t udwTypes = 1)
{
    std::string strXml = std::string("<tpl:GetRecordingSearchResultsResponse><tpl:ResultList><tplt:SearchState>") +
                         (bCompleted ? "Completed" : "Searching") + "</tplt:SearchState>";
    strXml.reserve(udwResults * (udwTokenBytes + udwTypes * 48 + 160) + 256);
    for (size_t i = 0; i < udwResults; ++i) {
        std::string strToken = "REC_" + std::to_string(i) + "_";
        strToken.resize(std::max(udwTokenBytes, strToken.size()), 'R');
        strXml += "<tplt:Result><tplt:RecordingToken>" + strToken +
                  "</tplt:RecordingToken><tplt:TimePeriod><tplt:StartTime>2024-01-01T08:00:00Z</tplt:StartTime>"
                  "<tplt:EndTime>2024-01-01T08:30:00Z</tplt:EndTime></tplt:TimePeriod>";
        for (size_t t = 0; t < udwTypes; ++t) {
            strXml += "<tplt:RecordingType>Motion</tplt:RecordingType>";
        }
        strXml += "</tplt:Result>";
    }
    return strXml + "</tpl:ResultList></tpl:GetRecordingSearchResultsResponse>";
}

// udwSources video sources and udwProfiles profiles, the profiles on a source
// the device does not list (bOnListed false) or all on its first source.
inline devsim::OnvifMedia manySourcesAndProfiles(size_t udwSources, size_t udwProfiles, bool bOnListed)
{
    devsim::OnvifMedia media;
    for (size_t i = 0; i < udwSources; ++i) {
        media.videoSources.push_back("VS_" + std::to_string(i + 1));
    }
    for (size_t i = 0; i < udwProfiles; ++i) {
        devsim::OnvifMediaProfile profile;
        profile.token = "P" + std::to_string(i + 1);
        profile.name = profile.token;
        profile.videoSource = bOnListed ? "VS_1" : "VS_UNLISTED";
        profile.videoSourceConfig = "VSC_1";
        media.profiles.push_back(profile);
    }
    return media;
}

// A media2 GetProfiles answer of udwProfiles profiles, each with no more
// than the video source configuration that puts it on the source.
inline std::string media2ProfilesOn(const std::string &strSource, size_t udwProfiles)
{
    std::string strXml = "<tr2:GetProfilesResponse>";
    strXml.reserve(udwProfiles * 300 + 64);
    for (size_t i = 0; i < udwProfiles; ++i) {
        const std::string strToken = "P" + std::to_string(i + 1);
        strXml += "<tr2:Profiles token=\"" + strToken + "\" fixed=\"false\"><tr2:Name>" + strToken +
                  "</tr2:Name><tr2:Configurations><tr2:VideoSource token=\"VSC_1\"><tt:Name>v</tt:Name>"
                  "<tt:UseCount>1</tt:UseCount><tt:SourceToken>" + strSource +
                  "</tt:SourceToken><tt:Bounds x=\"0\" y=\"0\" width=\"1920\" height=\"1080\"/></tr2:VideoSource>"
                  "</tr2:Configurations></tr2:Profiles>";
    }
    return strXml + "</tr2:GetProfilesResponse>";
}

// GetOSDs with one plain OSD, the channel name (token "1"), at the position
// (x, y) as written in its Pos element.
inline std::string channelNameOsdAt(const std::string &strX, const std::string &strY)
{
    return "<trt:GetOSDsResponse><trt:OSDs token=\"1\"><tt:VideoSourceConfigurationToken>VSC_VS_1"
           "</tt:VideoSourceConfigurationToken><tt:Type>Text</tt:Type><tt:Position><tt:Type>Custom</tt:Type>"
           "<tt:Pos x=\"" + strX + "\" y=\"" + strY + "\"/></tt:Position><tt:TextString><tt:Type>Plain</tt:Type>"
           "<tt:PlainText>name</tt:PlainText></tt:TextString></trt:OSDs></trt:GetOSDsResponse>";
}

}  // namespace korval_test
