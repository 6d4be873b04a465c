// TMS frames as devices send them, built byte by byte: 32-bit words in
// network order, sync word, length, version, command, payload, trailer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace event_test {

inline std::string word(uint32_t v)
{
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

inline uint32_t wordAt(const std::string &s, size_t pos)
{
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[pos + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The length word says what follows offset 12, trailer included.
inline std::string tmsFrame(uint32_t udwCommand, const std::string &payload, uint32_t udwVersion = 2)
{
    return word(0x77AA77AA) + word(static_cast<uint32_t>(payload.size()) + 8) + word(udwVersion) +
           word(udwCommand) + payload + word(0x77AB77AB);
}

// 52 bytes, as devices send them.
inline std::string heartbeat(char fill = 'h')
{
    return tmsFrame(101, std::string(32, fill));
}

// A data frame: the XML's length, the XML, the picture count, and each
// picture with its size in front.
inline std::string dataFrame(uint32_t udwCommand, const std::string &xml, const std::vector<std::string> &pictures,
                             uint32_t udwPicCount = UINT32_MAX)
{
    std::string payload = word(static_cast<uint32_t>(xml.size())) + xml +
                          word(udwPicCount == UINT32_MAX ? static_cast<uint32_t>(pictures.size()) : udwPicCount);
    for (const std::string &pic : pictures) {
        payload += word(static_cast<uint32_t>(pic.size())) + pic;
    }
    return tmsFrame(udwCommand, payload);
}

// A face snapshot of a scene picture (FaceID 0) and one picture per face.
inline std::string faceXml(const std::vector<uint32_t> &faceIDs, uint32_t udwPicNumber, uint32_t udwFaceNum,
                           const std::string &faces)
{
    std::string xml = "<?xml version=\"1.0\"?><Person><CamID>cam-1</CamID><RecordID>rec-9</RecordID>"
                      "<TollgateID>gate</TollgateID><PassTime>20240102030405</PassTime><PicNumber>" +
                      std::to_string(udwPicNumber) + "</PicNumber><FaceNum>" + std::to_string(udwFaceNum) +
                      "</FaceNum><Pictures>";
    uint32_t i = 0;
    for (uint32_t id : faceIDs) {
        xml += "<Image><ImageIndex>" + std::to_string(i) + "</ImageIndex><FaceID>" + std::to_string(id) +
               "</FaceID><ImageType>" + std::string(id == 0 ? "0" : "1") +
               "</ImageType><ImageFormat>1</ImageFormat><PassTime>t" + std::to_string(i) +
               "</PassTime><ImageWidth>640</ImageWidth><ImageHeight>480</ImageHeight></Image>";
        ++i;
    }
    return xml + "</Pictures>" + faces + "</Person>";
}

inline std::string faceElement(uint32_t udwFaceID, const std::string &position)
{
    return "<Face><AttachIndex>1</AttachIndex><FaceID>" + std::to_string(udwFaceID) + "</FaceID><Position>" +
           position + "</Position></Face>";
}

inline std::string heatMapXml()
{
    return "<Event><DevID>dev-7</DevID><RecordID>hm-1</RecordID><CollectTime>20240102030405</CollectTime>"
           "<Columns>4</Columns><RowS>3</RowS><HoldTime>60</HoldTime></Event>";
}

inline std::string carPlateXml()
{
    return "<Vehicle><CamID>cam-2</CamID><RecordID>cp-1</RecordID><TollgateID>gate-2</TollgateID>"
           "<PassTime>20240102030405</PassTime><LaneID>2</LaneID><CarPlate>AB-123</CarPlate>"
           "<PlateColor>3</PlateColor></Vehicle>";
}

}  // namespace event_test
