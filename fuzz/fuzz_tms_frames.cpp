// The bytes of a TMS connection, cut into frames and each frame parsed and
// queued as the server does: frames never claim more bytes than were held,
// what waits stays below a frame, acknowledgements fit their buffer,
// pictures and lists lie where the record says and hold no more than a
// record does, and what a parse or a queued record owns is freed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/event/tms_thread.h"
#include "src/onvif/xmlParse.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

void KORVAL_STDCALL onReport(LPVOID, LPVOID, LPVOID) {}

void inside(const uint8_t *p, uint32_t udwSize, const uint8_t *pFrame, uint32_t udwLen)
{
    if (udwSize != 0 && (p < pFrame || p + udwSize > pFrame + udwLen)) {
        std::abort();
    }
}

void checkAndQueue(CTmsReportThread &thread, TmsInterfaceData &stData)
{
    const TmsPersonData &stPerson = stData.stPerson;
    if (stPerson.udwImageCount > kTmsMaxItems || stData.stStrut.udwVehicleNum > kTmsMaxItems ||
        stData.stStrut.udwNonVehicleNum > kTmsMaxItems || stData.stStrut.udwPersonNum > kTmsMaxItems ||
        stData.stStrut.udwFaceNum > kTmsMaxItems) {
        std::abort();
    }
    if (stPerson.udwImageCount != 0 && stPerson.pstImages == nullptr) {
        std::abort();
    }
    for (uint32_t i = 0; i < stPerson.udwImageCount; ++i) {
        inside(stPerson.pstImages[i].stPic.pData, stPerson.pstImages[i].stPic.udwSize, stData.pData,
               stData.udwDataLen);
    }
    for (const TmsPicRef &pic : stData.stHeatMap.astPic) {
        inside(pic.pData, pic.udwSize, stData.pData, stData.udwDataLen);
    }
    if (stData.stHeatMap.udwPicNum > KORVAL_TMS_PIC_COMMON_NUM || stData.stCarPlate.udwPicNum > KORVAL_TMS_PIC_COMMON_NUM ||
        stData.stStrut.udwPicNum > KORVAL_TMS_PIC_COMMON_NUM) {
        std::abort();
    }
    const TmsStrutData &st = stData.stStrut;
    if ((st.udwVehicleNum != 0 && st.pstVehicles == nullptr) ||
        (st.udwNonVehicleNum != 0 && st.pstNonVehicles == nullptr) ||
        (st.udwPersonNum != 0 && st.pstPersons == nullptr) || (st.udwFaceNum != 0 && st.pstFaces == nullptr)) {
        std::abort();
    }
    for (uint32_t i = 0; i < st.udwPersonNum; ++i) {
        if (std::memchr(st.pstPersons[i].szAppearTime, '\0', sizeof(st.pstPersons[i].szAppearTime)) == nullptr) {
            std::abort();
        }
    }
    KvCallback pfn = reinterpret_cast<KvCallback>(&onReport);
    if (stPerson.udwPicNumber != 0) {
        (void)thread.pushFaceSnapshotInfo(nullptr, pfn, stData, nullptr);
    }
    if (stData.stHeatMap.udwPicNum != 0) {
        (void)thread.pushHeatMapInfo(nullptr, pfn, stData, nullptr);
    }
    if (stData.stCarPlate.udwPicNum != 0) {
        (void)thread.pushCarPlateInfo(nullptr, pfn, stData, nullptr);
    }
    if (stData.stStrut.udwPicNum != 0) {
        (void)thread.pushStrutInfo(nullptr, pfn, stData, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte picks how the rest arrives: in reads of 1 to 256 bytes.
    size_t udwChunk = static_cast<size_t>(data[0]) + 1;
    ++data;
    --size;
    CTmsReportThread thread;  // not started: the queued records are freed with it
    CTmsFrameReader reader;
    for (size_t pos = 0; pos < size; pos += udwChunk) {
        if (!reader.append(data + pos, pos + udwChunk < size ? udwChunk : size - pos)) {
            std::abort();
        }
        const uint8_t *pFrame = nullptr;
        uint32_t udwLen = 0;
        while (reader.next(pFrame, udwLen)) {
            if (udwLen < 20 || udwLen > CTmsFrameReader::kMaxFrame) {
                std::abort();
            }
            TmsInterfaceData stData;
            stData.pData = pFrame;
            stData.udwDataLen = udwLen;
            uint8_t abAck[kTmsAckSize];
            uint32_t udwAckLen = 0;
            int32_t dwRet = CXmlParse::parseTmsInterfaceData(stData, abAck, udwAckLen);
            if (udwAckLen > kTmsAckSize || (dwRet != 0 && udwAckLen != 0)) {
                std::abort();
            }
            if (dwRet == 0) {
                checkAndQueue(thread, stData);
            }
            freeTmsInterfaceData(stData);
        }
        (void)reader.takeDropped();
        // What waits is less than a frame, in a room of a frame and a
        // little more.
        if (reader.held() >= CTmsFrameReader::kMaxFrame ||
            reader.capacity() > 2 * static_cast<size_t>(CTmsFrameReader::kMaxFrame)) {
            std::abort();
        }
    }
    return 0;
}
