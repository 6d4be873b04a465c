// CPlusOnvif: the extension service "plus" of one ONVIF session, beside the
// standard services; its address sits next to the media service's, and an
// empty address means the device has none. Each method is one plus
// operation (setVideoEncoderCfg two) between the library's records and the
// plus elements: privacy masks, area zoom, PTZ tracks, the recording search
// by event type and motion grid, the extended encoder configuration, disks,
// the alarm inputs and outputs of a video source, manual recording.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/onvif/OnvifBase.h"
#include "src/onvif/search_poll.h"

namespace ns_Velkit {

// The event types the plus search knows by name; row r holds code r + 1.
struct RecordEventTypeRow {
    uint32_t udwCode;
    char szName[32];
};
constexpr uint32_t kRecordEventTypeCount = 14;
extern const RecordEventTypeRow kRecordEventTypeTable[kRecordEventTypeCount];
// The name of the type with that code; null when the table has none.
const char *recordEventTypeName(uint32_t udwCode);

// One privacy mask on the picture's 0..10000 grid, origin top left.
struct OnvifMaskArea {
    uint32_t udwEnable = 0;
    int32_t dwTopLeftX = 0;
    int32_t dwTopLeftY = 0;
    int32_t dwBottomRightX = 0;
    int32_t dwBottomRightY = 0;
};

// Masks as the device lists them: tokens and areas, index for index.
struct OnvifMaskList {
    std::vector<std::string> vecTokens;
    std::vector<OnvifMaskArea> vecAreas;
};

constexpr uint32_t kOnvifMaxPrivacyMasks = 8;
constexpr uint32_t kOnvifMaxChlAlarmIO = 64;
constexpr uint32_t kOnvifAlarmTokenSize = 64;

// The alarm inputs of a video source: udwNum tokens, packed.
struct OnvifAlarmInputList {
    uint32_t udwNum = 0;
    char aszToken[kOnvifMaxChlAlarmIO][kOnvifAlarmTokenSize] = {};
};

struct OnvifDiskEntry {
    uint32_t udwCabinetIndex = 0;
    uint32_t udwSlotIndex = 0;
    uint32_t udwTotalCapacity = 0;
    uint32_t udwUsedCapacity = 0;
    std::string strStatus;
    std::string strManufacturer;
};

// The plus encoding code that stands for H.265.
constexpr int32_t kOnvifPlusH265 = 3;

// The extended encoder configuration of a stream: the library's codec and
// the plus encoding (-1 none).
struct OnvifPlusEncoderCfg {
    uint32_t udwCodec = 0;
    int32_t dwPlusEncoding = -1;
};

constexpr uint32_t kOnvifMaxPlusEncodings = 8;

// The encodings the plus service offers (kOnvifPlusH265 for H.265, else the
// encoding's position), and whether they were fetched.
struct OnvifPlusEncoderOptions {
    uint32_t udwFetched = 0;
    uint32_t udwCount = 0;
    uint32_t audwCodecs[kOnvifMaxPlusEncodings] = {};
};

struct OnvifManualRecordCfg {
    std::string strVideoSourceToken;
    std::string strRecordStoreType;
};

// The condition of a plus search by recording types and motion grid.
struct SmartSearchCond {
    std::string strRelation;  // "And" or "Or"
    int64_t ddwBegin = 0;
    int64_t ddwEnd = 0;
    uint32_t udwColumns = 0;
    uint32_t udwRows = 0;
    uint32_t udwSensitivity = 0;
    std::vector<uint8_t> vecCells;  // one byte per cell, row by row; 1 = selected
    uint32_t udwStreamType = 255;   // 2: the third stream's recordings
    std::vector<std::string> vecRecordingTypes;
};

class CPlusOnvif : public COnvifBase {
public:
    // ---- privacy masks
    // The number of rectangle masks the configuration takes (at most 8).
    uint32_t getPrivacyMaskCap(const std::string &strConfigToken, uint32_t &udwMaximum);
    // The first 8 masks that are rectangles of four points with a token.
    uint32_t getPrivacyMasksInfo(const std::string &strConfigToken, OnvifMaskList &stList);
    uint32_t setPrivacyMasksInfo(const std::string &strConfigToken, const OnvifMaskArea &stArea,
                                 const std::string &strMaskToken);
    // The device names the new mask; its token is not handed back.
    uint32_t createPrivacyMasksInfo(const std::string &strConfigToken, const OnvifMaskArea &stArea);
    uint32_t deletePrivacyMasksInfo(const std::string &strConfigToken, const std::string &strMaskToken);

    // ---- area zoom: the corners (r0, r1) and (r2, r3) on a grid centred on
    // 0 with 5000 to an edge; command 4353 zooms in, any other out.
    uint32_t operatePTZArea(const std::string &strProfileToken, int32_t dwR0, int32_t dwR1, int32_t dwR2,
                            int32_t dwR3, uint32_t udwCommand);

    // ---- PTZ tracks; command 1 starts, any other stops
    // 1 when the device keeps tracks; 202 (and 0) without options.
    uint32_t getTrackOptions(const std::string &strProfileToken, uint32_t &udwSupported);
    // The first track that has a token, as the one name.
    uint32_t getTracks(const std::string &strProfileToken, TrackCruiseInfo &stTracks);
    uint32_t createTrack(const std::string &strProfileToken, std::string &strTrackToken);
    uint32_t deleteTrack(const std::string &strProfileToken, const std::string &strTrackToken);
    uint32_t recordTrack(const std::string &strProfileToken, const std::string &strTrackToken, uint32_t udwCommand);
    uint32_t operateTrack(const std::string &strProfileToken, const std::string &strTrackToken, uint32_t udwCommand);

    // ---- recording search
    // By the event type the condition's file type names (its code in the
    // event-type table; 102 when the table has no such code).
    uint32_t startRecordingSearch(const std::string &strSourceToken, const RecordFindCond &stCond,
                                  std::string &strSearchToken);
    uint32_t startSmartSearch(const std::string &strSourceToken, const SmartSearchCond &stCond,
                              std::string &strSearchToken);
    // Polls the results until the search is completed, appending one entry
    // per result (within the bounds of one call, as pollSearchResults);
    // entries appended before a failure stay.
    uint32_t GetRecordingSearchResults(const std::string &strSearchToken, CRecordQryList &list);
    uint32_t endRecordingSearch(const std::string &strSearchToken);
    void setPolling(const OnvifSearchPolling &stPolling) { m_stPolling = stPolling; }

    // ---- extended encoder configuration
    // Left unchanged when the device lists no encoding.
    uint32_t getVideoEncoderCfgOptions(OnvifPlusEncoderOptions &stOptions);
    // Sets the plus encoding to H.265 when the configuration has it.
    uint32_t getVideoEncoderCfg(const std::string &strConfigToken, OnvifPlusEncoderCfg &stCfg);
    // Reads the configuration, then writes it back with H.265 or without an
    // encoding.
    uint32_t setVideoEncoderCfg(const std::string &strConfigToken, const OnvifPlusEncoderCfg &stCfg);

    // ---- disks, the alarm inputs and outputs of a video source, recording
    uint32_t getDisksInfo(std::vector<OnvifDiskEntry> &vecDisks);
    uint32_t getChlAlarmInputInfo(const std::string &strSourceToken, OnvifAlarmInputList &stList);
    // Fills the token, idle state (2 closed, 1 open) and delay in seconds of
    // up to 64 outputs; the other words of each entry are left alone.
    uint32_t getChlAlarmOutputCfgs(const std::string &strSourceToken, AlarmOutputCfgList &stList);
    uint32_t ctrlManualRecord(uint32_t udwEnable, const OnvifManualRecordCfg &stCfg);

private:
    OnvifSearchPolling m_stPolling;
};

}  // namespace ns_Velkit
