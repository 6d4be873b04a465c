// Vehicle libraries and the vehicles they hold: the member list, batches of
// vehicles with their pictures, single reads and deletions, the libraries
// and their assignments, and the synchronisation of a library to the
// devices a managing device serves.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/mem_management.h"
#include "src/core/QueryLists.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/smart/smart_monitor_json.h"
#include "src/ovra/smart/smart_query.h"

namespace ns_Velkit {

using namespace monitor_json;

namespace {

constexpr uint32_t kMaxBelongLibs = KORVAL_MAX_VEHICLE_LIB_NUM;
constexpr uint32_t kPictureMax = KORVAL_MAX_VEHICLE_PICTURE_SIZE;
constexpr uint32_t kBatchMax = KORVAL_MAX_VEHICLE_BATCH_SIZE;
// What one vehicle counts towards a batch besides its picture's text.
constexpr uint32_t kVehicleAllowance = 1016;
constexpr const char kLibPath[] = "/OVRA/V1.0/VehicleLibraries";

enum class Batch { Add, Modify, Delete };

// The picture of a vehicle object: the Base64 text of udwSize bytes (empty
// without bytes).
std::string pictureText(const OvraFileInfo &stImage)
{
    if (stImage.udwSize == 0 || stImage.pData == nullptr) {
        return std::string();
    }
    std::string strCoded(4 * ((static_cast<size_t>(stImage.udwSize) + 2) / 3) + 1, '\0');
    const int32_t dwLen = CCommonFunc::Base64Encode(stImage.pData, stImage.udwSize, &strCoded[0]);
    strCoded.resize(dwLen > 0 ? static_cast<size_t>(dwLen) : 0u);
    return strCoded;
}

// Hand-built: the member's picture goes out as Base64 within the batch's size budget.
void addVehicle(Builder &body, cJSON *pItem, const VehicleMemberInfo &stInfo, const std::string &strPicture,
                bool bOwner)
{
    body.number(pItem, "ReqSeq", stInfo.udwReqSeq);
    body.number(pItem, "ID", stInfo.udwID);
    cJSON *pPlate = body.object(pItem, "PlateAttr");
    body.text(pPlate, "Plate", stInfo.stPlateAttr.szPlate);
    body.number(pPlate, "Color", stInfo.stPlateAttr.udwColor);
    body.number(pPlate, "Type", stInfo.stPlateAttr.udwType);
    cJSON *pAttr = body.object(pItem, "VehicleAttr");
    body.number(pAttr, "Color", stInfo.stVehicleAttr.udwColor);
    const OvraFileInfo &stImage = stInfo.stVehicleAttr.stVehicleImage;
    cJSON *pImage = body.object(pAttr, "VehicleImage");
    body.text(pImage, "Name", stImage.szName);
    body.text(pImage, "URL", stImage.szURL);
    body.number(pImage, "Size", static_cast<double>(strPicture.size()));
    if (body.ok() && cJSON_AddStringToObject(pImage, "Data", strPicture.c_str()) == nullptr) {
        body.fail();
    }
    if (bOwner) {
        cJSON *pOwner = body.object(pItem, "VehicleOwner");
        const VehicleOwnerInfo *pstOwner = stInfo.pstVehicleOwner;
        if (pstOwner != nullptr) {
            body.number(pOwner, "PersonID", pstOwner->udwPersonID);
            body.text(pOwner, "PersonName", pstOwner->szPersonName);
            cJSON *pID = body.object(pOwner, "IdentificationInfo");
            body.number(pID, "Type", pstOwner->stIdentificationInfo.udwType);
            body.text(pID, "Number", pstOwner->stIdentificationInfo.szNumber);
            body.text(pOwner, "Phone", pstOwner->szPhone);
            body.text(pOwner, "Address", pstOwner->szAddress);
        }
    }
    body.number(pItem, "IsMonitored", static_cast<int32_t>(stInfo.udwIsMonitored));
    const uint32_t udwLibs = std::min(stInfo.udwBelongLibNum, kMaxBelongLibs);
    body.number(pItem, "DatabaseNum", udwLibs);
    if (udwLibs != 0) {
        body.signedValues(pItem, "DatabaseIDList", stInfo.audwBelongLibIDList, udwLibs);
    }
}

// The body of a batch, checked before anything is sent: a picture the
// batch cannot carry, or a batch over its budget, sends nothing.
uint32_t batchBody(const VehicleMemberList &stList, Batch enBatch, std::string &strBody, const OvraCallSite &site)
{
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "Num", stList.udwNum);
    cJSON *pVehicles = body.array(pBody, "VehicleInfoList");
    uint64_t uddwTotal = 0;
    for (uint32_t i = 0; stList.pstMemberList != nullptr && i < stList.udwNum && body.ok(); ++i) {
        const VehicleMemberInfo &stInfo = stList.pstMemberList[i];
        const OvraFileInfo &stImage = stInfo.stVehicleAttr.stVehicleImage;
        if (stImage.pData != nullptr && stImage.udwSize >= kPictureMax) {
            KLOG_ERR("fail, Vehicle Image is too big, udwSize : %u ", stImage.udwSize);
            cJSON_Delete(pBody);
            return KORVAL_E_INVALID_PARAM;
        }
        const std::string strPicture = pictureText(stImage);
        uddwTotal += strPicture.size() + kVehicleAllowance;
        if (uddwTotal > kBatchMax) {
            if (enBatch == Batch::Add) {
                KLOG_ERR("Add Vehicle Member List fail, Total Member Data too big, udwDataSize : %u ",
                         static_cast<uint32_t>(uddwTotal));
            } else {
                KLOG_ERR("fail, Total Member Data too big, udwDataSize : %u ", static_cast<uint32_t>(uddwTotal));
            }
            cJSON_Delete(pBody);
            return KORVAL_E_UPLOAD_TOO_LARGE;
        }
        addVehicle(body, body.entry(pVehicles), stInfo, strPicture, enBatch != Batch::Delete);
    }
    return ovraTakeBody(built(body, pBody), true, strBody, site);
}

uint32_t sendBatch(COvraBase &area, OvraVerb enVerb, Batch enBatch, uint32_t udwLibID, const VehicleMemberList *pstList,
                   BatchResultList *pstResult, const OvraCallSite &site)
{
    if (pstList == nullptr || pstResult == nullptr) {
        return ovraNullArgument(nullptr, pstList == nullptr ? "pstVehicleMemberList" : "pstResultList", site);
    }
    if (enBatch == Batch::Add && pstList->udwNum == 0) {
        KLOG_ERR("add member fail, Add Num is zero");
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwRet = batchBody(*pstList, enBatch, strBody, site);
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwSent = pstList->pstMemberList != nullptr ? pstList->udwNum : 0u;
    OvraPath<512> path("%s/%u/Vehicle", kLibPath, udwLibID);
    return ovraRequest(site, area, enVerb, path, strBody, [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = pstResult->udwNum;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            pstResult->udwNum = 0;
            return 0u;
        }
        const bool bDelete = enBatch == Batch::Delete;
        const cJSON *pResults = arrayOf(pData, bDelete ? "ResultList" : "VehicleList");
        if (pResults == nullptr) {
            KLOG_ERR("%s", bDelete ? "ResultList  is NULL"
                                   : (enBatch == Batch::Add ? "addVehicleMemberList is NULL" : "VehicleList is NULL"));
            pstResult->udwNum = 0;
            return KORVAL_E_FIND_HANDLE;
        }
        readBatchResults(pResults, std::min(udwNum, udwSent), *pstResult,
                         [bDelete](const cJSON *pItem, BatchResultEntry &stEntry) {
                             if (!bDelete) {
                                 (void)CJsonFunc::GetUIntByKey(pItem, "ReqSeq", stEntry.udwReqSeq);
                             }
                             (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stEntry.udwResultCode);
                             (void)CJsonFunc::GetUIntByKey(pItem, bDelete ? "ID" : "VehicleID", stEntry.udwID);
                         });
        return 0u;
    });
}

// The picture of a vehicle object into a tracked block: at most Size Base64
// characters, and only below the picture memory (a larger one is dropped).
// Hand-built: the picture's Base64 text is read at its announced size and decoded.
uint32_t readVehicleImage(const cJSON *pImage, OvraFileInfo &stImage)
{
    uint32_t udwCoded = 0;
    (void)CJsonFunc::GetUIntByKey(pImage, "Size", udwCoded);
    stImage.udwSize = 0;
    stImage.pData = nullptr;
    if (udwCoded == 0) {
        return 0;
    }
    if (udwCoded >= COvraManager::getPicMemSize()) {
        KLOG_WAR("Vehicle Image is too big, VehicleImageSize = %u", udwCoded);
        return 0;
    }
    // The text that came is decoded, into a block of what it decodes to:
    // nothing is allocated for the size announced.
    std::vector<uint8_t> bytes;
    if (!push_read::decodeKey(pImage, "Data", udwCoded, udwCoded, bytes) || bytes.empty()) {
        return 0;
    }
    const uint32_t udwLen = static_cast<uint32_t>(bytes.size());
    BYTE *pBytes = newClearedArray<BYTE>(udwLen + 1);
    if (pBytes == nullptr) {
        KLOG_ERR("vehicle image memory new failed, size : %u", udwCoded);
        return KORVAL_E_NO_MEMORY;
    }
    std::memcpy(pBytes, bytes.data(), udwLen);
    pBytes[udwLen] = 0;
    stImage.pData = pBytes;
    stImage.udwSize = udwLen;
    return 0;
}

// The IDs of an assignment and the per-vehicle answers.
uint32_t assignRequest(COvraBase &area, OvraVerb enVerb, uint32_t udwLibID, const MemberIDList *pstIDList,
                       BatchResultList *pstResult, const OvraCallSite &site)
{
    if (pstIDList == nullptr || pstResult == nullptr) {
        KLOG_ERR("Invalid param, pstFileInfo : %p", static_cast<void *>(nullptr));
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "VehicleNum", pstIDList->udwNum);
    body.signedValues(pBody, "VehicleIDList", pstIDList->pudwIDs, pstIDList->udwNum);
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(built(body, pBody), true, strBody, site);
    if (udwRet != 0) {
        return udwRet;
    }
    const uint32_t udwSent = pstIDList->pudwIDs != nullptr ? pstIDList->udwNum : 0u;
    OvraPath<512> path("%s/%u/Vehicle/Assign", kLibPath, udwLibID);
    return ovraRequest(site, area, enVerb, path, strBody, [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = pstResult->udwNum;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            pstResult->udwNum = 0;
            return 0u;
        }
        const cJSON *pResults = arrayOf(pData, "Result");
        if (pResults == nullptr) {
            KLOG_ERR("Result is NULL");
            pstResult->udwNum = 0;
            return KORVAL_E_JSON_NODE;
        }
        readBatchResults(pResults, std::min(udwNum, udwSent), *pstResult,
                         [](const cJSON *pItem, BatchResultEntry &stEntry) {
                             (void)CJsonFunc::GetUIntByKey(pItem, "ID", stEntry.udwID);
                             (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stEntry.udwResultCode);
                         });
        return 0u;
    });
}

uint32_t readPercent(COvraBase &area, const char *pszPath, uint32_t *pudwPercent, const OvraCallSite &site)
{
    if (pudwPercent == nullptr) {
        return ovraNullArgument(pudwPercent, "pudwPercent", site);
    }
    return ovraRequest(site, area, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "Percent", *pudwPercent);
        return 0u;
    });
}

}  // namespace

// ---------------------------------------------------------------- vehicles

uint32_t CSmartOVRA::parseVehicleMemberInfo(const cJSON *pJsMemberInfo, VehicleMemberInfo *pstMemberInfo)
{
    if (pJsMemberInfo == nullptr || pstMemberInfo == nullptr) {
        KLOG_ERR("fail, pJsMemberInfo is NULL or pstMemberInfo is NULL");
        return KORVAL_E_JSON_NODE;
    }
    VehicleMemberInfo &stInfo = *pstMemberInfo;
    (void)CJsonFunc::GetUIntByKey(pJsMemberInfo, "ReqSeq", stInfo.udwReqSeq);
    (void)CJsonFunc::GetUIntByKey(pJsMemberInfo, "ID", stInfo.udwID);
    const cJSON *pPlate = objectOf(pJsMemberInfo, "PlateAttr");
    if (pPlate != nullptr) {
        readText(pPlate, "Plate", stInfo.stPlateAttr.szPlate);
        (void)CJsonFunc::GetUIntByKey(pPlate, "Color", stInfo.stPlateAttr.udwColor);
        (void)CJsonFunc::GetUIntByKey(pPlate, "Type", stInfo.stPlateAttr.udwType);
    }
    const cJSON *pAttr = objectOf(pJsMemberInfo, "VehicleAttr");
    if (pAttr != nullptr) {
        (void)CJsonFunc::GetUIntByKey(pAttr, "Color", stInfo.stVehicleAttr.udwColor);
        const cJSON *pImage = objectOf(pAttr, "VehicleImage");
        if (pImage != nullptr) {
            OvraFileInfo &stImage = stInfo.stVehicleAttr.stVehicleImage;
            readText(pImage, "Name", stImage.szName);
            readText(pImage, "URL", stImage.szURL);
            const uint32_t udwRet = readVehicleImage(pImage, stImage);
            if (udwRet != 0) {
                return udwRet;
            }
        }
    }
    const cJSON *pOwner = objectOf(pJsMemberInfo, "VehicleOwner");
    if (pOwner != nullptr && stInfo.pstVehicleOwner != nullptr) {
        VehicleOwnerInfo &stOwner = *stInfo.pstVehicleOwner;
        (void)CJsonFunc::GetUIntByKey(pOwner, "PersonID", stOwner.udwPersonID);
        readText(pOwner, "PersonName", stOwner.szPersonName);
        const cJSON *pID = objectOf(pOwner, "IdentificationInfo");
        if (pID != nullptr) {
            (void)CJsonFunc::GetUIntByKey(pID, "Type", stOwner.stIdentificationInfo.udwType);
            readText(pID, "Number", stOwner.stIdentificationInfo.szNumber);
        }
        readText(pOwner, "Phone", stOwner.szPhone);
        readText(pOwner, "Address", stOwner.szAddress);
    }
    (void)CJsonFunc::GetUIntByKey(pJsMemberInfo, "IsMonitored", stInfo.udwIsMonitored);
    (void)CJsonFunc::GetUIntByKey(pJsMemberInfo, "BelongLibNum", stInfo.udwBelongLibNum);
    const cJSON *pLibs = arrayOf(pJsMemberInfo, "BelongLibIDList");
    if (pLibs != nullptr) {
        stInfo.udwBelongLibNum = takeEntries(pLibs, std::min(stInfo.udwBelongLibNum, kMaxBelongLibs),
                                             [&](const cJSON *pItem, uint32_t i) {
                                                 stInfo.audwBelongLibIDList[i] = CJsonFunc::GetUIntFromJson(pItem);
                                             });
    }
    return 0;
}

uint32_t CSmartOVRA::getVehicleMemberDetailList(uint32_t udwLibID, CVehicleLibMemberQryList *pList,
                                                const QueryCondList *pstCond, ListQueryResult *pstResult)
{
    if (pList == nullptr || pstCond == nullptr || pstResult == nullptr) {
        return ovraNullArgument(
            nullptr, pList == nullptr ? "pList" : (pstCond == nullptr ? "pstFindCond" : "pstDBMemberList"), OVRA_HERE);
    }
    if (pstCond->udwNum != 0 && pstCond->pstQueryCondList == nullptr) {
        KLOG_ERR("Invalid param, pstQueryCondList : %p", static_cast<void *>(nullptr));
        return KORVAL_E_NULL_OBJECT;
    }
    OvraPath<512> path("%s/%u/Vehicle/Info", kLibPath, udwLibID);
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "Limit", pstCond->udwLimit);
    body.number(pBody, "Offset", pstCond->udwOffset);
    body.number(pBody, "Num", pstCond->udwNum);
    if (body.ok() && pstCond->udwNum != 0) {
        static const AlarmCondTexts kTexts{"fail,enType is invaild,retcode: %d", "fail,enSubType is invaild,retcode: %d"};
        const uint32_t udwRet = ovraAddAlarmQueryInfos(pBody, pstCond->pstQueryCondList, pstCond->udwNum, kTexts, path);
        if (udwRet != 0) {
            cJSON_Delete(pBody);
            return udwRet;
        }
    }
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(built(body, pBody), true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) -> uint32_t {
        (void)CJsonFunc::GetUIntByKey(pData, "Total", pstResult->udwTotal);
        (void)CJsonFunc::GetUIntByKey(pData, "Offset", pstResult->udwOffset);
        (void)CJsonFunc::GetUIntByKey(pData, "Num", pstResult->udwNum);
        if (pstResult->udwNum == 0) {
            KLOG_ERR("faild, no result");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pVehicles = arrayOf(pData, "VehicleList");
        if (pVehicles == nullptr) {
            KLOG_ERR("VehicleList  is NULL");
            return KORVAL_E_FIND_END;
        }
        // Only the vehicles the page holds are queued, whatever its count
        // says, and no more than the caller asked and the list takes.
        const uint32_t udwCount =
            pList->pageCount(std::min(pstResult->udwNum, sizeOf(pVehicles)), pstCond->udwLimit);
        return pList->readItems(
            pVehicles->child, udwCount,
            [&](const cJSON *pThis, VehicleMemberInfo &stInfo) {
                stInfo.pstVehicleOwner = KV_NEW(VehicleOwnerInfo);
                const uint32_t udwRead = parseVehicleMemberInfo(pThis, &stInfo);
                if (udwRead != 0) {
                    KLOG_ERR("Parse Vehicle Member Basic Info failed");
                }
                return udwRead;
            },
            &pstResult->udwNum);
    });
}

uint32_t CSmartOVRA::addVehicleMemberList(uint32_t udwLibID, const VehicleMemberList *pstList,
                                          BatchResultList *pstResult)
{
    return sendBatch(*this, OvraVerb::Post, Batch::Add, udwLibID, pstList, pstResult, OVRA_HERE);
}

uint32_t CSmartOVRA::modifyVehicleMemberInfo(uint32_t udwLibID, const VehicleMemberList *pstList,
                                             BatchResultList *pstResult)
{
    return sendBatch(*this, OvraVerb::Put, Batch::Modify, udwLibID, pstList, pstResult, OVRA_HERE);
}

uint32_t CSmartOVRA::deleteVehicleMemberList(uint32_t udwLibID, const VehicleMemberList *pstList,
                                             BatchResultList *pstResult)
{
    return sendBatch(*this, OvraVerb::Delete, Batch::Delete, udwLibID, pstList, pstResult, OVRA_HERE);
}

uint32_t CSmartOVRA::deleteVehicleInfo(uint32_t udwLibID, uint32_t udwVehicleID)
{
    OvraPath<1024> path("%s/%u/Vehicle/%u", kLibPath, udwLibID, udwVehicleID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CSmartOVRA::getVehicleMemberInfo(uint32_t udwVehicleID, VehicleMemberInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstFileInfo", OVRA_HERE);
    }
    OvraPath<512> path("%s/Vehicle/%u", kLibPath, udwVehicleID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        VehicleMemberInfo stRead;
        std::memset(&stRead, 0, sizeof(stRead));
        if (pstInfo->pstVehicleOwner != nullptr) {
            stRead.pstVehicleOwner = KV_NEW(VehicleOwnerInfo);
            if (stRead.pstVehicleOwner != nullptr) {
                std::memset(stRead.pstVehicleOwner, 0, sizeof(VehicleOwnerInfo));
            }
        }
        uint32_t udwRet = parseVehicleMemberInfo(pData, &stRead);
        if (udwRet == 0) {
            udwRet = handOverVehicleMember(stRead, *pstInfo);
        }
        releaseVehicleMemberInfo(stRead);  // what the hand-over did not take
        return udwRet;
    });
}

// ---------------------------------------------------------------- libraries

uint32_t CSmartOVRA::getVehicleLibList(CPersonAndVehicleLibQryList *pList)
{
    OVRA_REQUIRE(pList);
    OvraPath<512> path("%s/BasicInfo", kLibPath);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        const uint32_t udwNum = countOf(pData, "Num");
        if (udwNum == 0) {
            KLOG_ERR("getAllVehicleDBInfo faild, no result");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pLibs = arrayOf(pData, "VehicleLibList");
        if (pLibs == nullptr) {
            KLOG_ERR("VehicleLibList is NULL,");
            return KORVAL_E_FIND_END;
        }
        (void)takeEntries(pLibs, udwNum, [&](const cJSON *pItem, uint32_t) {
            VehicleLibInfo stInfo{};
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", stInfo.udwID);
            readText(pItem, "Name", stInfo.szName);
            (void)CJsonFunc::GetUIntByKey(pItem, "IsMonitored", stInfo.udwIsMonitored);
            (void)CJsonFunc::GetUIntByKey(pItem, "VehicleNum", stInfo.udwMemberNum);
            (void)CJsonFunc::GetUIntByKey(pItem, "LastChange", stInfo.udwLastChange);
            pList->push(stInfo);
        });
        return 0u;
    });
}

uint32_t CSmartOVRA::addVehicleLibInfo(VehicleLibInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstVehicleLibInfo", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "ID", pstInfo->udwID);
    body.number(pBody, "VehicleNum", pstInfo->udwMemberNum);
    if (body.ok() && cJSON_AddBoolToObject(pBody, "IsMonitored", pstInfo->udwIsMonitored != 0) == nullptr) {
        body.fail();
    }
    body.text(pBody, "Name", pstInfo->szName);
    std::string strBody;
    const uint32_t udwRet = ovraTakeBody(built(body, pBody), true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("%s/BasicInfo", kLibPath);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstInfo->udwID);
        return 0u;
    });
}

uint32_t CSmartOVRA::modifyVehicleLibInfo(const VehicleLibList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstVehicleLibList", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "Num", pstList->udwNum);
    cJSON *pLibs = body.array(pBody, "VehicleLibList");
    for (uint32_t i = 0; pstList->pstLibList != nullptr && i < pstList->udwNum && body.ok(); ++i) {
        const VehicleLibInfo &stInfo = pstList->pstLibList[i];
        cJSON *pLib = body.entry(pLibs);
        body.number(pLib, "ID", stInfo.udwID);
        body.text(pLib, "Name", stInfo.szName);
        body.number(pLib, "VehicleNum", stInfo.udwMemberNum);
        body.number(pLib, "LastChange", stInfo.udwLastChange);
    }
    OvraPath<512> path("%s/BasicInfo", kLibPath);
    return OVRA_SEND_JSON(OvraVerb::Put, path, built(body, pBody), true, nullptr);
}

uint32_t CSmartOVRA::deleteVehicleLibInfo(uint32_t udwLibID, const DelLibFlag *pstFlag)
{
    if (pstFlag == nullptr) {
        return ovraNullArgument(nullptr, "pstDelLibFlag", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    if (pBody == nullptr || cJSON_AddBoolToObject(pBody, "IsDeleteVehicle", pstFlag->udwIsDeleteVehicle != 0) == nullptr) {
        body.fail();
    }
    OvraPath<512> path("%s/%u", kLibPath, udwLibID);
    return OVRA_SEND_JSON(OvraVerb::Delete, path, built(body, pBody), true, nullptr);
}

uint32_t CSmartOVRA::addVehicleLibMember(uint32_t udwLibID, const MemberIDList *pstIDList, BatchResultList *pstResult)
{
    return assignRequest(*this, OvraVerb::Post, udwLibID, pstIDList, pstResult, OVRA_HERE);
}

uint32_t CSmartOVRA::deleteVehicleLibMember(uint32_t udwLibID, const MemberIDList *pstIDList,
                                            BatchResultList *pstResult)
{
    return assignRequest(*this, OvraVerb::Delete, udwLibID, pstIDList, pstResult, OVRA_HERE);
}

// ---------------------------------------------------------------- synchronisation

uint32_t CSmartOVRA::syncVehicleLibToDevice(uint32_t udwLibID, const DeviceIDList *pstList)
{
    if (pstList == nullptr) {
        return ovraNullArgument(nullptr, "pstVehicleLibInfo", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    Builder body;
    body.number(pBody, "Num", pstList->udwNum);
    // Hand-built: without an array the list still carries one entry per device counted.
    cJSON *pIDs = body.array(pBody, "DeviceIDList");
    // Without an array the list carries zeros, one per device counted.
    for (uint32_t i = 0; i < pstList->udwNum && body.ok(); ++i) {
        const uint32_t udwID = pstList->pudwDevIDs != nullptr ? pstList->pudwDevIDs[i] : 0u;
        cJSON *p = cJSON_CreateNumber(static_cast<int32_t>(udwID));
        if (p == nullptr || !cJSON_AddItemToArray(pIDs, p)) {
            cJSON_Delete(p);
            body.fail();
        }
    }
    OvraPath<512> path("%s/%u/Synchronization", kLibPath, udwLibID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, built(body, pBody), true, nullptr);
}

uint32_t CSmartOVRA::getVehicleLibSyncList(uint32_t udwLibID, CVehicleSyncInfo *pList)
{
    OVRA_REQUIRE(pList);
    OvraPath<512> path("%s/%u/Synchronization", kLibPath, udwLibID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        // An absent or empty list is an empty walk.
        (void)takeEntries(arrayOf(pData, "SyncInfoList"), countOf(pData, "Num"), [&](const cJSON *pItem, uint32_t) {
            LibSyncInfo stInfo{};
            (void)CJsonFunc::GetUIntByKey(pItem, "DevID", stInfo.udwDevID);
            (void)CJsonFunc::GetUIntByKey(pItem, "SucceededNum", stInfo.udwSucceedNum);
            (void)CJsonFunc::GetUIntByKey(pItem, "FailedNum", stInfo.udwFailedNum);
            pList->push(stInfo);
        });
        return 0u;
    });
}

uint32_t CSmartOVRA::getSyncDetaiList(const SyncQueryInfo *pstQuery, ListQueryResult *pstResult,
                                      CMemberStatusInfo *pList)
{
    if (pstQuery == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(
            nullptr, pstQuery == nullptr ? "pstQueryInfo" : (pstResult == nullptr ? "pstQueryResult" : "pList"),
            OVRA_HERE);
    }
    OvraPath<512> path("%s/%u/Synchronization/Detail?DevID=%u&Limit=%u&Offset=%u", kLibPath, pstQuery->udwLibID,
                       pstQuery->udwDevID, pstQuery->udwLimit, pstQuery->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "Total", pstResult->udwTotal);
        (void)CJsonFunc::GetUIntByKey(pData, "Offset", pstResult->udwOffset);
        (void)CJsonFunc::GetUIntByKey(pData, "Num", pstResult->udwNum);
        // The page's count names the members listed.
        pstResult->udwNum = takeEntries(arrayOf(pData, "MemberStatusInfoList"),
                                        queryLimited(pstResult->udwNum, pstQuery->udwLimit),
                                        [&](const cJSON *pItem, uint32_t) {
                                            MemberSyncStatus stInfo{};
                                            (void)CJsonFunc::GetUIntByKey(pItem, "ID", stInfo.udwID);
                                            readText(pItem, "Name", stInfo.szName);
                                            (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stInfo.udwResultCode);
                                            pList->push(stInfo);
                                        });
        return 0u;
    });
}

uint32_t CSmartOVRA::getVehicleLibSyncProgress(uint32_t udwLibID, uint32_t *pudwPercent)
{
    OvraPath<512> path("%s/%u/Synchronization/Progress", kLibPath, udwLibID);
    return readPercent(*this, path, pudwPercent, OVRA_HERE);
}

}  // namespace ns_Velkit
