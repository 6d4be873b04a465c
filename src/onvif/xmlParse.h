// The frames TMS devices send: a header of 32-bit words in network order
// (sync word, data length L, protocol version, command), for data commands
// an XML document and pictures, and a trailer; the frame is L + 12 bytes.
// CXmlParse reads one frame into a TmsInterfaceData and writes the
// acknowledgement the device expects.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <string>

#include "KorvalSDK.h"
#include "src/onvif/onvif_alarm_parse.h"

namespace ns_Velkit {

constexpr uint32_t kTmsSyncHeader = 0x77AA77AA;
constexpr uint32_t kTmsSyncTrailer = 0x77AB77AB;
constexpr uint32_t kTmsFrameOverhead = 12;  // the frame is L + 12 bytes
constexpr uint32_t kTmsAckSize = 512;        // the acknowledgement buffer

// Commands.
constexpr uint32_t kTmsCmdHeartbeat = 101;
constexpr uint32_t kTmsCmdHeartbeatAck = 501;
constexpr uint32_t kTmsCmdStatus = 103;  // skipped by the server

// The most items a record holds of a list a frame announces: the pictures
// of a face snapshot (one record each) and each list of structured data, as
// the lists of the Ovra pushes (PushBody::kMaxListItems).
constexpr uint32_t kTmsMaxItems = 1024;

// A picture inside the received frame.
struct TmsPicRef {
    uint32_t udwSize = 0;
    const uint8_t *pData = nullptr;
};

struct TmsFaceInfo {
    uint32_t udwFaceID = 0;
    int32_t dwLeft = 0;
    int32_t dwTop = 0;
    int32_t dwRight = 0;
    int32_t dwBottom = 0;
};

// One picture of a face snapshot as its XML describes it.
struct TmsImageInfo {
    uint32_t udwFaceID = 0;
    TmsPicRef stPic;
    char szPassTime[32] = {};
    TmsFaceInfo stFace;  // the face whose FaceID the picture has
    uint32_t udwImageType = 0;
    uint32_t udwImageFormat = 0;
    uint32_t udwImageWidth = 0;
    uint32_t udwImageHeight = 0;
    uint32_t udwFaceNum = 0;  // the message's FaceNum for image type 1
};

// Face snapshot and face-capture end. A picture's face is the last face
// whose FaceID it has.
struct TmsPersonData {
    uint32_t udwFaceNum = 0;
    uint32_t udwPicNumber = 0;  // pictures described (0: nothing to deliver)
    uint32_t udwFaceID = 0;     // face-capture end only
    char szCamID[32] = {};
    char szRecordID[32] = {};
    char szTollgateID[32] = {};
    char szPassTime[32] = {};
    uint32_t udwFaceCaptureFinish = 0;  // face-capture end only
    TmsImageInfo *pstImages = nullptr;  // udwImageCount entries, tracked array
    uint32_t udwImageCount = 0;         // at most kTmsMaxItems
};

struct TmsHeatMapData {
    uint32_t udwPicNum = 0;  // 0: nothing to deliver
    char szDevID[32] = {};
    char szRecordID[16] = {};
    char szCollectTime[20] = {};
    uint32_t udwColumns = 0;
    uint32_t udwRows = 0;
    uint32_t udwHoldTime = 0;
    TmsPicRef astPic[KORVAL_TMS_PIC_COMMON_NUM];
};

struct TmsCarPlateData {
    uint32_t udwPicNum = 0;  // 0: nothing to deliver
    char szCamID[32] = {};
    char szRecordID[32] = {};
    char szTollgateID[32] = {};
    char szPassTime[18] = {};
    char szLaneID[18] = {};
    char szCarPlate[32] = {};
    uint32_t udwPlateColor = 0;
    TmsPicRef astPic[KORVAL_TMS_PIC_COMMON_NUM];
};

// The item arrays are tracked arrays, each of exactly its count, at most
// kTmsMaxItems.
struct TmsStrutData {
    uint32_t udwPicNum = 0;
    TmsStrutCommonHeader stHeader = {};
    uint32_t udwVehicleNum = 0;
    TmsStrutVehicle *pstVehicles = nullptr;
    uint32_t udwNonVehicleNum = 0;
    TmsStrutNonVehicle *pstNonVehicles = nullptr;
    uint32_t udwPersonNum = 0;
    TmsStrutPerson *pstPersons = nullptr;
    uint32_t udwFaceNum = 0;
    TmsStrutFace *pstFaces = nullptr;
    TmsPicRef astPic[KORVAL_TMS_PIC_COMMON_NUM];
};

// One frame parsed. The pictures point into the received bytes; what the
// parse allocated is freed by freeTmsInterfaceData.
struct TmsInterfaceData {
    const uint8_t *pData = nullptr;  // the frame
    uint32_t udwDataLen = 0;
    // When given and raised, the parse gives up where it is and the frame
    // is refused.
    const std::atomic<bool> *pbAbandon = nullptr;
    uint32_t udwCommand = 0;
    TmsPersonData stPerson;
    TmsHeatMapData stHeatMap;
    TmsCarPlateData stCarPlate;
    TmsStrutData stStrut;
    char szPeerIP[16] = {};  // the sender's address, at most 15 characters
};

void freeTmsInterfaceData(TmsInterfaceData &stData);

class CXmlParse {
public:
    // The frame at stData.pData (one frame from its first byte): 0, with the
    // acknowledgement in pAck (kTmsAckSize bytes) and its length in
    // udwAckLen (0: none to send); -1 when the frame is refused (nothing to
    // send).
    static int32_t parseTmsInterfaceData(TmsInterfaceData &stData, uint8_t *pAck, uint32_t &udwAckLen);

    // The command of a frame whose header holds: -1 when it does not.
    static int64_t parseTMSPacketHeader(const uint8_t *pData, uint32_t udwLen);

    // The acknowledgement frame of a data command: 0, or -1 when the text
    // does not fit the buffer.
    static int32_t buildTMSAck(uint32_t udwCommand, uint32_t udwAckCommand, uint32_t udwResult,
                               const TmsInterfaceData &stData, uint8_t *pAck, uint32_t &udwAckLen);

    // ---- ONVIF event notifications (onvif_alarm_parse.cpp)
    // The topic's row, then the body where the row has one: 0, or -1 with
    // the message dropped. pszSourceToken: kOnvifTokenSize bytes.
    static int32_t parseAlarmEvent(const OnvifNotifyMessage &stMsg, AlarmInfoRecord &stRecord, char *pszSourceToken);
    // Reads the time and body of one message whose type is already set;
    // strMessage loses the root's namespace prefix. 0, -1, or 101 for no text.
    static int32_t matchAlarmType(std::string *pstrMessage, AlarmInfoRecord &stRecord, char *pszSourceToken);
    // The type of a topic (exact comparison); false when no row has it.
    static bool topicAlarmType(const std::string &strTopic, uint32_t &udwType, bool &bTypeOnly);
};

// The 32-bit word in network order at p.
uint32_t tmsWord(const uint8_t *p);

}  // namespace ns_Velkit
