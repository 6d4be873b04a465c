// The record in which a structured-data report travels from the server that
// received it to the code that calls the application back. The incoming
// message's buffers are released once the message is handled, so the record
// holds deep copies of the data items.
#pragma once

#include <cstdint>

namespace ns_Velkit {

constexpr uint32_t kStrutItemMax = 10;
constexpr uint32_t kStrutFixedSize = 768;

struct StrutDataItem {
    uint32_t udwDataLen;
    uint8_t *pData;
    uint8_t abExtra[256];  // not copied by setStrutInfo
};

// The report as the parser delivers it: item count, fixed block, items.
struct StrutReportData {
    uint32_t udwItemNum;
    uint8_t abFixed[kStrutFixedSize];
    StrutDataItem astItems[kStrutItemMax];
};

class CStrutReportInfo {
public:
    CStrutReportInfo();
    // Clears the two leading words; the item buffers belong to the owner,
    // which frees them with the tracked free.
    ~CStrutReportInfo();

    // Copies the count and the fixed block and takes a copy of every item's
    // data (length + 1 bytes, tracked). An allocation failure stops the copy;
    // the later items stay empty.
    void setStrutInfo(const StrutReportData &stSrc);

    uint32_t udwFirstWord;   // set by the owner
    uint32_t udwSecondWord;  // set by the owner
    StrutReportData stInfo;
};

}  // namespace ns_Velkit
