// Readers of the vehicle records devices push: vehicle recognition events,
// parking lot entrances and exits, and the vehicle and non-motor vehicle
// items of structured data.
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

using namespace push_read;

namespace {

constexpr uint32_t kUnset = 255;
// The frame of the vehicle and parking readers.
const ParseFrame kEventFrame = {"param is null, Buf : %p, pstReportInfo : %p", nullptr,
                                "Failed to decode response message, Buf : %s", 202};

// Parking pictures are decoded only below this many Base64 characters.
constexpr uint32_t kParkPictureLimit = 1400000;

// A plate or vehicle picture of a pass record: the decoded data with a zero
// byte after it. The device announces the size; nothing beyond one
// picture's memory is decoded.
// A parking picture: below the fixed limit its data, in a buffer of the
// decoded length with a zero byte after it, and that length as its size. A
// picture announced without data (or whose data does not decode) keeps the
// size sent and gets no buffer: the buffer is sized by the data that came,
// never by the size a device announces.
void readParkPicture(const cJSON *pObj, const char *pszKey, OvraFileInfo &stFile)
{
    const cJSON *pPic = child(pObj, pszKey);
    readText(pPic, "Name", stFile.szName);
    readText(pPic, "URL", stFile.szURL);
    readUInt(pPic, "Size", stFile.udwSize);
    KLOG_DBG("Get PlateImage Size finish, PlateImage Size : %u", stFile.udwSize);
    if (stFile.udwSize == 0 || stFile.udwSize >= kParkPictureLimit || stFile.pData != nullptr) {
        return;
    }
    uint32_t udwLen = 0;
    bool bNoMemory = false;
    stFile.pData = decodedPicture(pPic, "Data", stFile.udwSize, udwLen, bNoMemory);
    if (stFile.pData != nullptr) {
        stFile.udwSize = udwLen;
    }
}

}  // namespace

uint32_t COvraManager::parseVehicleSnapshotOVRAMsg(const char *pszBuf, VehicleSnapshotInfo *pstReportInfo)
{
    return parseWith(pszBuf, pstReportInfo, kEventFrame, [&](const cJSON *pRoot, VehicleSnapshotInfo &st) {
        st.udwNotificationType = kUnset;
        readText(pRoot, "Reference", st.szReference);
        readUInt(pRoot, "SrcID", st.udwSrcID);
        const cJSON *pEvent = child(pRoot, "VehicleEventInfo");
        if (pEvent == nullptr) {
            return 0u;
        }
        readUInt(pEvent, "ID", st.udwID);
        readUInt(pEvent, "Timestamp", st.udwTimestamp);
        readUInt(pEvent, "NotificationType", st.udwNotificationType);
        // The device's "VehicleInfoNum" is not trusted: the list says how many.
        const cJSON *pList = child(pEvent, "VehicleInfoList");
        uint32_t n = keptCount(pList, UINT32_MAX);
        if (pList != nullptr && n == 0) {
            KLOG_WAR("VehicleInfoList size is 0 , Buf : %s", messageLength(pszBuf).c_str());
        }
        st.udwVehicleInfoNum = readList(pList, n, st.pstVehicleInfoList,
                                        [](const cJSON *pItem, VehPassRecordInfo &stRec) {
                                            (void)praseVehPassRecordInfo(pItem, &stRec);
                                        });
        return 0u;
    });
}

void COvraManager::parseEntrJsonInfo(const cJSON *pNode, ParkEnterInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        return;
    }
    readUInt(pNode, "EnterTime", pstInfo->udwEnterTime);
    readParkPicture(pNode, "PlateImage", pstInfo->stPlateImage);
    readParkPicture(pNode, "VehicleImage", pstInfo->stVehicleImage);
}

void COvraManager::parseExitJsonInfo(const cJSON *pNode, ParkExitInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        return;
    }
    readUInt(pNode, "ExitTime", pstInfo->udwExitTime);
    readUInt(pNode, "TotalAmount", pstInfo->udwTotalAmount);
    readUInt(pNode, "IsAlreadyPaid", pstInfo->udwIsAlreadyPaid);
    readUInt(pNode, "ChargeRecordID", pstInfo->udwChargeRecordID);
    readParkPicture(pNode, "PlateImage", pstInfo->stPlateImage);
    readParkPicture(pNode, "VehicleImage", pstInfo->stVehicleImage);
    readText(pNode, "OperatorName", pstInfo->szOperatorName);
}

uint32_t COvraManager::parseParkEventInfo(const char *pszBuf, ParkEventInfo *pstReportInfo)
{
    return parseWith(pszBuf, pstReportInfo, kEventFrame, [&](const cJSON *pRoot, ParkEventInfo &st) {
        readUInt(pRoot, "ID", st.udwID);
        readUInt(pRoot, "ParkingLotID", st.udwParkingLotID);
        readText(pRoot, "PlateNo", st.szPlateNo);
        const cJSON *pVehicle = child(pRoot, "VehicleAttr");
        readUInt(pVehicle, "VehicleType", st.udwVehicleType);
        readUInt(pVehicle, "VehicleColor", st.udwVehicleColor);
        readUInt(pRoot, "InWhiteList", st.udwInWhiteList);
        readUInt(pRoot, "InBlackList", st.udwInBlackList);
        readText(pRoot, "EntranceName", st.szEntranceName);
        readText(pRoot, "LaneName", st.szLaneName);
        readUInt(pRoot, "CrossDirection", st.udwCrossDirection);
        const cJSON *pEnter = child(pRoot, "EnterInfo");
        if (pEnter == nullptr) {
            KLOG_WAR("parse Enter Info Failed , Buf : %s", messageLength(pszBuf).c_str());
        } else if ((st.pstEnterInfo = newClearedArray<ParkEnterInfo>(1)) != nullptr) {
            parseEntrJsonInfo(pEnter, st.pstEnterInfo);
        }
        const cJSON *pExit = child(pRoot, "ExitInfo");
        if (pExit == nullptr) {
            KLOG_WAR("parse Exit Info Failed , Buf : %s", messageLength(pszBuf).c_str());
        } else if ((st.pstExitInfo = newClearedArray<ParkExitInfo>(1)) != nullptr) {
            parseExitJsonInfo(pExit, st.pstExitInfo);
        }
        return 0u;
    });
}

uint32_t COvraManager::parsePlateVehImage(const cJSON *pNode, OvraFileInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    readText(pNode, "Name", pstInfo->szName);
    readUInt(pNode, "Size", pstInfo->udwSize);
    readText(pNode, "URL", pstInfo->szURL);
    if (pstInfo->udwSize == 0 || pstInfo->udwSize >= kParkPictureLimit) {
        KLOG_ERR("plate or vehicle data size error");
        return kErrUnspecified;
    }
    std::vector<uint8_t> bytes;
    if (!decodeKey(pNode, "Data", pstInfo->udwSize - 1, pstInfo->udwSize, bytes) || pstInfo->pData != nullptr) {
        return 0;
    }
    pstInfo->udwSize = static_cast<uint32_t>(bytes.size());
    pstInfo->pData = trackedCopy(bytes, bytes.size() + 1);
    return 0;
}

}  // namespace ns_Velkit
