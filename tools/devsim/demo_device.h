// What the built-in Ovra device of the devsim program shows the demo: a
// small recorder with two cameras behind it.
#pragma once

#include <string>

#include "request/ovra_device.h"

namespace devsim {

inline void installDemoDevice(OvraDevice &device)
{
    // "Ovra" Base64-encoded as the protocol name.
    device.setDeviceInfo(
        R"({"ID":1,"DeviceType":1,"DeviceCode":2001,"CurrentLang":1,"SerialNumber":"DS-NVR-0001",)"
        R"("DeviceName":"devsim recorder","DeviceModel":"OVRA-NVR-SIM","SoftwareVersion":"2.7.0",)"
        R"("FirmwareVersion":"1.0.0","HardewareID":"HW-A1","UbootVersion":"U-1.2","Manufacturer":"devsim",)"
        R"("ProtoName":"T3ZyYQ==","BuildDate":{"Year":2026,"Month":12,"Day":1,"Hour":8,"Minute":0},)"
        R"("ClientVersionsInfo":{"Num":1,"ClientVersionList":[{"Type":1,"Version":"3.1.0"}]}})");
    device.answer("GET", "/OVRA/V1.0/Channels/System/DeviceInfos",
                  R"({"DeviceInfos":[)"
                  R"({"ID":1,"DeviceModel":"OVRA-IPC-SIM","SerialNumber":"DS-IPC-0011","FirmwareVersion":"1.4.2",)"
                  R"("HardewareID":"HW-C1","UbootVersion":"U-0.9"},)"
                  R"({"ID":2,"DeviceModel":"OVRA-PTZ-SIM","SerialNumber":"DS-PTZ-0012","FirmwareVersion":"1.5.0",)"
                  R"("HardewareID":"HW-C2","UbootVersion":"U-0.9"}]})");
    device.answer("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos",
                  R"({"Total":2,"Offset":0,"Num":2,"VideoDetailInfos":[)"
                  R"({"ID":1,"Name":"Entrance","Status":1,"StreamNum":2,"PtzSupport":0,)"
                  R"("VMSCommon":{"DevID":11,"OrgID":1,"ChlIndex":1,"Permission":7}},)"
                  R"({"ID":2,"Name":"Car park","Status":0,"StreamNum":1,"PtzSupport":1,)"
                  R"("VMSCommon":{"DevID":12,"OrgID":1,"ChlIndex":2,"Permission":7}}]})");
    device.answer("GET", "/OVRA/V1.0/System/Time",
                  R"({"TimeZone":"GMT+01:00","DeviceTime":1798372800,"DateFormat":0,"HourFormat":1})");
    device.answer("GET", "/OVRA/V1.0/System/Capabilities",
                  R"({"SupportedChannelNums":2,"AudioFile":{"MaxNum":8,"MaxSize":512,"FormatNum":2,)"
                  R"("FormatList":"wav,mp3"}})");
    device.answer("GET", "/OVRA/V1.0/Channels/*/PTZ/Presets",
                  R"({"Nums":2,"PresetInfos":[{"ID":1,"Name":"Gate"},{"ID":2,"Name":"Barrier"}]})");
}

// The address the device gives for the live stream of every channel, in
// the plain and in the RSA form of the request (without a sealed PIN: the
// client uses its login credentials).
inline void installStreamUrl(OvraDevice &device, const std::string &url)
{
    const std::string data = "{\"URL\":\"" + url + "\"}";
    for (const char *method : {"GET", "POST"}) {
        device.answer(method, "/OVRA/V1.0/Channels/*/Media/Video/Streams/*/LiveStreamURL", data);
    }
}

// The address the device gives for its recordings: the replay, smart
// record and download requests of every channel and range answer it.
inline void installRecordUrl(OvraDevice &device, const std::string &url)
{
    const std::string data = "{\"URL\":\"" + url + "\"}";
    device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Video/Streams/RecordURL", data);
    device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Video/Streams/*/RecordURL", data);
    device.answer("GET", "/OVRA/V1.0/Channels/*/Media/Video/Streams/SmartRecordURL", data);
    device.answer("GET", "/OVRA/V1.0/Channel/*/Media/DownloadStream/*", data);
}

}  // namespace devsim
