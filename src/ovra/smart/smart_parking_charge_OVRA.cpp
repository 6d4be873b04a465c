// A parking controller's pass records with their plate pictures, the
// vehicle picture of a record, plate checks and manual matches, barrier
// control, temporary-vehicle charges, abnormal-charge rules and fees, the
// operator's work shift and payment orders.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "src/core/alarm_data_tree.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/smart/smart_query.h"

namespace ns_Velkit {

namespace {

// Pictures are decoded only below this many Base64 characters, so the bytes
// and their zero byte fit KORVAL_PARK_PICTURE_SIZE.
constexpr uint32_t kPictureChars = 1400000;
// One byte is held back for the closing zero. Four Base64 characters decode to three bytes, so
// fewer than 1400000 characters make fewer than 1050000 bytes.
constexpr uint32_t kPictureBytes = KORVAL_PARK_PICTURE_SIZE - 1;

// A picture object: "Name", "Size" (the Base64 length) and "URL", then below
// the limit the decoded bytes and a zero byte, into the buffer at pData when
// there is one (the caller's), else into a new tracked block the record
// owns. Not decoded: -1, with Name, the Size as sent and URL filled.
// Hand-built: the picture's Base64 text is decoded into the caller's buffer or a tracked block.
uint32_t readPicture(const cJSON *pPic, OvraFileInfo &stFile)
{
    // The getter leaves the field alone when "Size" is missing, so without this reset an old size
    // in the record would pass for the announced length.
    stFile.udwSize = 0;
    (void)CJsonFunc::GetStringByKey(pPic, "Name", sizeof(stFile.szName), stFile.szName);
    (void)CJsonFunc::GetUIntByKey(pPic, "Size", stFile.udwSize);
    (void)CJsonFunc::GetStringByKey(pPic, "URL", sizeof(stFile.szURL), stFile.szURL);
    // Copied because udwSize changes its meaning further down: up to here it counts Base64
    // characters, afterwards decoded bytes.
    const uint32_t udwChars = stFile.udwSize;
    // Sizes from 1 to 1399999 go on; 0 and 1400000 or more stop here, before anything is decoded
    // or pData is touched.
    if (udwChars == 0 || udwChars >= kPictureChars) {
        KLOG_ERR("plate or vehicle data size error");
        return kErrUnspecified;
    }
    // Only the characters announced are decoded (a longer text cannot make
    // a picture larger than the buffers hold), into what they decode to:
    // nothing is allocated or cleared for the size announced.
    std::vector<uint8_t> bytes;
    (void)push_read::decodeKey(pPic, "Data", udwChars, kPictureBytes, bytes);
    const uint32_t udwLen = static_cast<uint32_t>(bytes.size());
    // Set from what was really decoded, not from the announcement: the 8 characters "QUJDREVG"
    // leave a size of 6. If nothing decodes, the size ends as 0 and the call fails.
    stFile.udwSize = udwLen;
    if (udwLen == 0) {
        return kErrUnspecified;
    }
    // Null is what asks for a new block, so a record must arrive with pData either null or
    // pointing at a real buffer. An uninitialised pointer would be written through as if it were
    // the caller's.
    if (stFile.pData == nullptr) {
        stFile.pData = newPictureData(udwLen);
        if (stFile.pData == nullptr) {
            // With no block to hold the bytes, the record must not go on announcing them.
            stFile.udwSize = 0;
            return KORVAL_E_NO_MEMORY;
        }
    } else {
        // Clears just the part in use, the picture and its closing zero: for 6 bytes, 7 are
        // cleared and 6 copied over them. The length of the buffer is not passed in, so the
        // caller's must hold KORVAL_PARK_PICTURE_SIZE bytes.
        std::memset(stFile.pData, 0, static_cast<size_t>(udwLen) + 1);
    }
    std::memcpy(stFile.pData, bytes.data(), udwLen);
    return 0;
}

// A picture member of an object, when it is there.
uint32_t readPictureOf(const cJSON *pObj, const char *pszKey, OvraFileInfo &stFile)
{
    // A member that is missing or not an object returns 0 and leaves stFile as it was: absence is
    // no failure, only a picture that could not be read is.
    const cJSON *pPic = jsonMember(pObj, pszKey);
    return cJSON_IsObject(pPic) ? readPicture(pPic, stFile) : 0;
}

// ---- plate checks and manual matches

constexpr OvraField kMatch[] = {
    OVRA_U32(MatchInfo, udwIsWhiteList, "IsWhiteList"),
    OVRA_U32(MatchInfo, udwIsBlackList, "IsBlackList"),
    OVRA_U32(MatchInfo, udwParkingTime, "ParkingTime"),
};
constexpr OvraField kEnter[] = {
    OVRA_U32(ParkEnterInfo, udwEnterTime, "EnterTime"),
};
constexpr OvraField kExit[] = {
    OVRA_U32(ParkExitInfo, udwExitTime, "ExitTime"),
    OVRA_U32(ParkExitInfo, udwTotalAmount, "TotalAmount"),
    OVRA_U32(ParkExitInfo, udwIsAlreadyPaid, "IsAlreadyPaid"),
    OVRA_U32(ParkExitInfo, udwChargeRecordID, "ChargeRecordID"),
    OVRA_TEXT(ParkExitInfo, szOperatorName, "OperatorName"),
};

// The entry or exit part of a match: filled only into a record whose two
// picture buffers are the caller's.
template <size_t N, typename Part>
void readMatchPart(const cJSON *pData, const char *pszKey, Part *pstPart, const OvraField (&fields)[N],
                   const char *pszMissing)
{
    // Works for the entry and the exit alike because both records have members named stPlateImage
    // and stVehicleImage; a new Part type needs them too.
    const cJSON *pObj = jsonMember(pData, pszKey);
    if (!cJSON_IsObject(pObj) || pstPart == nullptr) {
        KLOG_WAR("%s", pszMissing);
        return;
    }
    // Tested before any field is read, so one missing buffer leaves the whole part unfilled, the
    // times and amounts included. Without the test, readPicture would see the null pointer and
    // hang a new block on the caller's record.
    if (pstPart->stPlateImage.pData == nullptr || pstPart->stVehicleImage.pData == nullptr) {
        KLOG_WAR("Image  memory  is NULL ");
        return;
    }
    (void)ovraReadFields(pObj, fields, static_cast<uint32_t>(N), pstPart);
    (void)readPictureOf(pObj, "PlateImage", pstPart->stPlateImage);
    (void)readPictureOf(pObj, "VehicleImage", pstPart->stVehicleImage);
}

// Shared by the plate check and the manual match. It returns 0 whatever the reply holds: a part
// that is missing, or that the caller gave no memory for, only leaves a warning.
uint32_t readMatch(const cJSON *pData, MatchInfo &stMatch)
{
    (void)ovraReadRecord(pData, kMatch, stMatch);
    // The two parts are reached through pointers the caller has set in the match; kMatch has no
    // row for them, so a null one stays null and its part is skipped.
    readMatchPart(pData, "EnterInfo", stMatch.pstEnterInfo, kEnter,
                  "parse Enter Info Failed ,EnterInfo Jason is NULL or EntrInfo memory is NULL ");
    readMatchPart(pData, "ExitInfo", stMatch.pstExitInfo, kExit,
                  "parse Exit Info Failed ,ExitInfo Jason is NULL or ExitInfo memory is NULL");
    return 0;
}

// ---- lists

constexpr OvraField kRuleSummary[] = {
    OVRA_U32(ChgRuleInfo, udwNum, "Num"),
    OVRA_U32(ChgRuleInfo, udwType, "Type"),
};
constexpr OvraField kRule[] = {
    OVRA_U32(AbnChgRuleInfo, udwID, "ID"),
    OVRA_TEXT(AbnChgRuleInfo, szName, "Name"),
    OVRA_U32(AbnChgRuleInfo, udwChargeAmount, "ChargeAmount"),
    OVRA_TEXT(AbnChgRuleInfo, szDescription, "Description"),
    OVRA_U32(AbnChgRuleInfo, udwIsDefaultRule, "IsDefaultRule"),
};

// Shared by the pass-record and the charge query. Total and Offset stay as read, while Num is
// overwritten by queueItems with the number of records queued.
constexpr OvraField kPage[] = {
    OVRA_U32(ListQueryResult, udwTotal, "Total"),
    OVRA_U32(ListQueryResult, udwOffset, "Offset"),
    OVRA_U32(ListQueryResult, udwNum, "Num"),
};
// The plate picture has no row here, since it needs decoding: findPassRecordList reads it
// separately for each item.
constexpr OvraField kPassRecord[] = {
    OVRA_U32(ParkPassRecordInfo, udwRecordID, "RecordID"),
    OVRA_U32(ParkPassRecordInfo, udwVehicleType, "VehicleType"),
    OVRA_U32(ParkPassRecordInfo, udwVehicleColor, "VehicleColor"),
    OVRA_U32(ParkPassRecordInfo, udwIsBlackList, "IsBlackList"),
    OVRA_U32(ParkPassRecordInfo, udwIsWhiteList, "IsWhiteList"),
    OVRA_U32(ParkPassRecordInfo, udwCrossDirection, "CrossDirection"),
    OVRA_U32(ParkPassRecordInfo, udwPassTime, "PassTime"),
    OVRA_TEXT(ParkPassRecordInfo, szPlateNo, "PlateNo"),
    OVRA_TEXT(ParkPassRecordInfo, szName, "Name"),
    OVRA_TEXT(ParkPassRecordInfo, szParkingLotName, "ParkingLotName"),
    OVRA_TEXT(ParkPassRecordInfo, szEntranceName, "EntranceName"),
};

constexpr OvraField kChargeSummary[] = {
    OVRA_U32(ChgAmount, udwAmount, "Amount"),
    OVRA_U32(ChgAmount, udwManualPayment, "ManualPayment"),
    OVRA_U32(ChgAmount, udwSelfhelpPayment, "SelfhelpPayment"),
};
// ParkingTime is read here as a 64-bit number; readParkingTimeText then replaces it when the
// device sent a text.
constexpr OvraField kCharge[] = {
    OVRA_U32(TmpVehChgRecord, udwRecordID, "RecordID"),
    OVRA_U32(TmpVehChgRecord, udwVehicleType, "VehicleType"),
    OVRA_U32(TmpVehChgRecord, udwChargeTime, "ChargeTime"),
    OVRA_I64(TmpVehChgRecord, sdwParkingTime, "ParkingTime"),
    OVRA_U32(TmpVehChgRecord, udwAmount, "Amount"),
    OVRA_U32(TmpVehChgRecord, udwChargeType, "ChargeType"),
    OVRA_TEXT(TmpVehChgRecord, szPlateNo, "PlateNo"),
    OVRA_TEXT(TmpVehChgRecord, szAbnormalRuleName, "AbnormalRuleName"),
    OVRA_TEXT(TmpVehChgRecord, szParkingLot, "ParkingLot"),
    OVRA_TEXT(TmpVehChgRecord, szOperator, "Operator"),
    OVRA_U32(TmpVehChgRecord, udwFree, "Free"),
};

// The records of a list reply: min(udwNum, the array) items, each into a
// zeroed record that readItem may complete, appended to the list. The count
// is written back as the records queued: none without the array. A page
// (pstPage, whose Num beside its Total tells the caller what came) takes no
// more than the condition's Limit and the list take.
template <typename List, typename ReadItem>
void queueItems(const cJSON *pData, const char *pszArray, uint32_t &udwNum, List &list, ReadItem &&readItem,
                const SmartQueryCond *pstPage = nullptr)
{
    const cJSON *pArray = jsonMember(pData, pszArray);
    if (!cJSON_IsArray(pArray)) {
        // udwNum refers to the count in the caller's result, so this is what tells the caller that
        // nothing was queued.
        udwNum = 0;
        return;
    }
    // Neither the announced count nor the array is taken alone: Num 10 with 3 items gives 3, and
    // Num 2 with 5 items gives 2.
    uint32_t udwItems = std::min(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pArray)));
    if (pstPage != nullptr) {
        // Applied to the number already cut to the array, so the page limit can only be weighed
        // against items that are there. Without pstPage, as for the charge rules, no limit of a
        // condition applies.
        udwItems = list.pageCount(udwItems, smartPageLimit(*pstPage));
    }
    (void)list.readItems(
        pArray->child, udwItems,
        [&](const cJSON *pItem, typename List::Record &st) {
            // The callback answers 0 for each item, so an item with missing or odd fields is still
            // queued and does not end the list.
            readItem(pItem, st);
            return 0u;
        },
        &udwNum);
}

// A charge's parking time sent as text keeps all 64 bits (the shared
// getter reads a text as a 32-bit number).
void readParkingTimeText(const cJSON *pItem, int64_t &sdwTime)
{
    const cJSON *pTime = jsonMember(pItem, "ParkingTime");
    // A ParkingTime sent as a number is left as the table read it. For a text such as
    // "4294967300", which needs more than 32 bits, the full value is kept. strtoll stops at the
    // first character that is no digit, so "90s" gives 90, and a text without a leading number
    // gives 0.
    if (cJSON_IsString(pTime) && pTime->valuestring != nullptr) {
        sdwTime = static_cast<int64_t>(std::strtoll(pTime->valuestring, nullptr, 10));
    }
}

// Builds the JSON text that both paged queries post. The callers do this before the request, so a
// condition that cannot be turned into a body sends nothing.
uint32_t queryBody(const SmartQueryCond &stCond, std::string &strBody, const OvraCallSite &site)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = ovraAddSmartQueryCond(pBody, stCond);
    if (udwRet != 0) {
        // Until ovraTakeBody is called the tree belongs to this function, so this early return has
        // to delete it. After the handover below it is not deleted here.
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

}  // namespace

uint32_t CSmartOVRA::findAbnChgRuleList(const AbnChgRuleQueryCond *pstCond, ChgRuleInfo *pstInfo,
                                        CAbnChgRuleInfoQryList *pList)
{
    // The chained choice names the first null argument in the order of the parameters.
    if (pstCond == nullptr || pstInfo == nullptr || pList == nullptr) {
        return ovraNullArgument(
            nullptr, pstCond == nullptr ? "pstQueryCondtion" : (pstInfo == nullptr ? "pstChgRuleInfo" : "pList"),
            OVRA_HERE);
    }
    // This query has no body; its condition travels in the path. Lot 4 with type 1 asks for
    // /OVRA/V1.0/ParkingLots/4/Payment/Rules?Type=1.
    OvraPath<1024> path("/OVRA/V1.0/ParkingLots/%u/Payment/Rules?Type=%u", pstCond->udwParkingLotID,
                        pstCond->udwType);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        (void)ovraReadRecord(pData, kRuleSummary, *pstInfo);
        // No rules is reported as an error, KORVAL_E_FIND_HANDLE, and the list is left as it was.
        if (pstInfo->udwNum == 0) {
            KLOG_ERR("get charge rule num is 0 ");
            return KORVAL_E_FIND_HANDLE;
        }
        // udwNum goes in as the announced count and comes back as the number queued. A reply with
        // Num 3 but no array therefore returns 0 with a count of 0, so callers should go by the
        // count written back.
        queueItems(pData, "AbnormalChargeRuleInfoList", pstInfo->udwNum, *pList,
                   [](const cJSON *pItem, AbnChgRuleInfo &st) { (void)ovraReadRecord(pItem, kRule, st); });
        return 0u;
    });
}

uint32_t CSmartOVRA::findPassRecordList(const SmartQueryCond *pstCond, ListQueryResult *pstResult,
                                        CPassRecordList *pList)
{
    if (pstCond == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(
            nullptr, pstCond == nullptr ? "pstFindCond" : (pstResult == nullptr ? "pstQueryResultNum" : "pList"),
            OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = queryBody(*pstCond, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/ParkingLots/Vehicles/PassRecords", strBody,
                       [&](const cJSON *pData) -> uint32_t {
                           (void)ovraReadRecord(pData, kPage, *pstResult);
                           // Tested on the announced Num, before queueItems writes its own count
                           // over it.
                           if (pstResult->udwNum == 0) {
                               KLOG_ERR("get record num is 0 ");
                               return KORVAL_E_FIND_HANDLE;
                           }
                           queueItems(pData, "PassRecordInfoList", pstResult->udwNum, *pList,
                                      [](const cJSON *pItem, ParkPassRecordInfo &st) {
                                          (void)ovraReadRecord(pItem, kPassRecord, st);
                                          const cJSON *pPic = jsonMember(pItem, "PlateImage");
                                          // The record starts zeroed, so its pData is null and
                                          // readPicture puts the bytes into a new block. A picture
                                          // that fails costs only a warning: the record is queued
                                          // with its other fields.
                                          if (cJSON_IsObject(pPic) && readPicture(pPic, st.stPlateImage) != 0) {
                                              KLOG_WAR("parse Plate Image infomation fail");
                                          }
                                      },
                                      pstCond);
                           return 0u;
                       });
}

uint32_t CSmartOVRA::findTmpVehChgRecordList(const SmartQueryCond *pstCond, ChgAmount *pstAmount,
                                             ListQueryResult *pstResult, CTmpVehChgRecordList *pList)
{
    if (pstCond == nullptr || pstAmount == nullptr || pstResult == nullptr || pList == nullptr) {
        return ovraNullArgument(nullptr, pstCond == nullptr ? "pstFindCond" : "pstQueryResultNum", OVRA_HERE);
    }
    std::string strBody;
    uint32_t udwRet = queryBody(*pstCond, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/ParkingLots/Payment/Charge", strBody,
                       [&](const cJSON *pData) -> uint32_t {
                           (void)ovraReadRecord(pData, kChargeSummary, *pstAmount);
                           (void)ovraReadRecord(pData, kPage, *pstResult);
                           // The charge totals and the page come from the same object as the list
                           // and are already filled here, so the caller has them even when there
                           // are no records and the call returns KORVAL_E_FIND_HANDLE.
                           if (pstResult->udwNum == 0) {
                               KLOG_ERR("get record num is 0 ");
                               return KORVAL_E_FIND_HANDLE;
                           }
                           queueItems(pData, "ChargeRecordList", pstResult->udwNum, *pList,
                                      [](const cJSON *pItem, TmpVehChgRecord &st) {
                                          (void)ovraReadRecord(pItem, kCharge, st);
                                          // Has to follow the table read, which writes the same
                                          // field and would otherwise replace the 64-bit value.
                                          readParkingTimeText(pItem, st.sdwParkingTime);
                                      },
                                      pstCond);
                           return 0u;
                       });
}

uint32_t CSmartOVRA::getVehSnapImage(uint32_t udwRecordID, OvraFileInfo *pstImage)
{
    // The buffer is required here, unlike for the pictures of a list, so readPicture always writes
    // into the caller's memory and never makes a block of its own.
    if (pstImage == nullptr || pstImage->pData == nullptr) {
        return ovraNullArgument(nullptr, pstImage == nullptr ? "pstVehImage" : "pstVehImage->pData", OVRA_HERE);
    }
    OvraPath<1024> path("/OVRA/V1.0/ParkingLots/Vehicles/PassRecords/%u/Image", udwRecordID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        const cJSON *pPic = jsonMember(pData, "VehicleImage");
        // A reply without the picture object is an error, whereas a picture that is there but
        // cannot be decoded is only logged below and the call still returns 0.
        if (!cJSON_IsObject(pPic)) {
            KLOG_ERR("parse pJsVehicleImage infomation fail\xEF\xBC\x8CVehicle Image is NULL");
            return KORVAL_E_FIND_HANDLE;
        }
        if (readPicture(pPic, *pstImage) != 0) {
            KLOG_WAR("parse vehicle Image infomation fail");
        }
        return 0u;
    });
}

// Hand-built: keys from the arguments, no record behind them.
uint32_t CSmartOVRA::setEntrExitRecordInfo(uint32_t udwRecordID, const char *pszPlateNo, uint32_t udwType,
                                           MatchInfo *pstMatchInfo)
{
    if (pszPlateNo == nullptr || pstMatchInfo == nullptr) {
        return ovraNullArgument(nullptr, pszPlateNo == nullptr ? "pszPlateNo" : "pstMatchInfo", OVRA_HERE);
    }
    OvraPath<1024> path("/OVRA/V1.0/ParkingLots/Vehicles/PassRecords/%u/PlateCheck", udwRecordID);
    cJSON *pBody = cJSON_CreateObject();
    // The tests stop at the first failure, so a null body is never added to. One cleanup then
    // serves the three cases, as cJSON_Delete accepts null.
    if (pBody == nullptr || cJSON_AddStringToObject(pBody, "PlateNo", pszPlateNo) == nullptr ||
        cJSON_AddNumberToObject(pBody, "Type", udwType) == nullptr) {
        cJSON_Delete(pBody);
        return KORVAL_E_NO_MEMORY;
    }
    OvraReply oReply;
    // From here the body belongs to the send, which is why nothing deletes it below, even on
    // failure.
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, &oReply);
    // The match is filled only after a successful send. oReply has to stay in scope until then,
    // because readMatch works on the data it holds.
    return udwRet != 0 ? udwRet : readMatch(oReply.data(), *pstMatchInfo);
}

uint32_t CSmartOVRA::manCmpEntrExitData(const SnapRecordID *pstIDs, MatchInfo *pstMatchInfo)
{
    if (pstIDs == nullptr || pstMatchInfo == nullptr) {
        return ovraNullArgument(nullptr, pstIDs == nullptr ? "pstSnapRecordID" : "pstMatchInfo", OVRA_HERE);
    }
    // Kept inside the method because only this request sends the pair of IDs.
    static constexpr OvraField kSnapIDs[] = {
        OVRA_U32(SnapRecordID, udwEnterID, "EnterID"),
        OVRA_U32(SnapRecordID, udwExitID, "ExitID"),
    };
    std::string strBody;
    // Whatever stops the body from being built is reported as KORVAL_E_NO_MEMORY here;
    // issuePayOrder and askAmount pass the builder's own code on instead.
    if (ovraBuildBody(kSnapIDs, *pstIDs, strBody) != 0) {
        return KORVAL_E_NO_MEMORY;
    }
    OvraReply oReply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Post, "/OVRA/V1.0/ParkingLots/Vehicles/PassRecords/ManualMatching",
                                   strBody, oReply, OVRA_HERE);
    return udwRet != 0 ? udwRet : readMatch(oReply.data(), *pstMatchInfo);
}

namespace {

constexpr OvraField kShift[] = {
    OVRA_TEXT(ShiftInfo, szName, "Name"),
    OVRA_U32(ShiftInfo, udwAmount, "Amount"),
};

// Wraps a single number in a record, so that the gate command can go through the same table-driven
// sender as the larger bodies.
struct GateCommand {
    uint32_t udwCommand;
};
constexpr OvraField kGate[] = {
    OVRA_U32(GateCommand, udwCommand, "Command"),
};

// calculateAmount fills this with a braced list, by position, so the order of the members must
// match the order given there.
struct AmountQuestion {
    uint32_t udwVehicleType;
    int64_t sdwParkingTime;
};
constexpr OvraField kAmountQuestion[] = {
    OVRA_U32(AmountQuestion, udwVehicleType, "VehicleType"),
    OVRA_I64(AmountQuestion, sdwParkingTime, "ParkingTime"),
};

// A private record for the reply, so that askAmount can read the one key with a table and then
// hand back a plain number.
struct AmountAnswer {
    uint32_t udwAmount;
};
constexpr OvraField kAmountAnswer[] = {
    OVRA_U32(AmountAnswer, udwAmount, "Amount"),
};

// The ID of the charge record has no row: modifyChgInfo puts it in the path instead.
constexpr OvraField kChgInfo[] = {
    OVRA_TEXT(ChgInfo, szPlate, "Plate"),
    OVRA_U32(ChgInfo, udwAmount, "Amount"),
    OVRA_U32(ChgInfo, udwAbnormalRuleID, "AbnormalRuleID"),
    OVRA_U32(ChgInfo, udwIsFree, "IsFree"),
    OVRA_I64(ChgInfo, sdwParkingTime, "ParkingTime"),
};

constexpr OvraField kPayOrder[] = {
    OVRA_TEXT(PayOrder, szOrderNo, "OrderNo"),
    OVRA_TEXT(PayOrder, szPayTradeNo, "PayTradeNo"),
    OVRA_TEXT(PayOrder, szPlateNo, "PlateNo"),
    OVRA_U32(PayOrder, udwDiscountAmount, "DiscountAmount"),
    OVRA_U32(PayOrder, udwOrderStatus, "OrderStatus"),
    OVRA_U32(PayOrder, udwPayType, "PayType"),
    OVRA_U32(PayOrder, udwTotalAmount, "TotalAmount"),
};
// The answer to kPayOrder. TotalAmount appears in both tables but belongs to two different
// records, the order sent and the cost returned.
constexpr OvraField kPayOrderCost[] = {
    OVRA_U32(PayOrderCost, udwTotalAmount, "TotalAmount"),
    OVRA_U32(PayOrderCost, udwEnterTime, "EnterTime"),
    OVRA_U32(PayOrderCost, udwExitLimitTime, "ExitLimitTime"),
};

// Only udwAmount of this record's "Amount" is sent; the amount the device answers with goes to the
// separate pudwAmount, so the caller's record is not changed.
constexpr OvraField kAbnPay[] = {
    OVRA_U32(AbnPayInfo, udwType, "Type"),
    OVRA_U32(AbnPayInfo, udwVehicleType, "VehicleType"),
    OVRA_U32(AbnPayInfo, udwParkingTime, "ParkingTime"),
    OVRA_U32(AbnPayInfo, udwAmount, "Amount"),
    OVRA_U32(AbnPayInfo, udwAbnormalRuleID, "AbnormalRuleID"),
    OVRA_U32(AbnPayInfo, udwExitID, "ExitID"),
};

// A question whose answer is one amount.
template <size_t N, typename Rec>
uint32_t askAmount(COvraBase &area, const char *pszPath, const OvraField (&fields)[N], const Rec &rec,
                   uint32_t &udwAmount, const OvraCallSite &site)
{
    // The two questions differ only in path, table and record, so the rest is kept here. The table
    // must describe the type passed as rec, and site is that of the public method, not of this
    // helper.
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(fields, rec, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(site, area, OvraVerb::Put, pszPath, strBody, [&](const cJSON *pData) {
        // Starts from the caller's present amount, so if the reader writes nothing, that value
        // goes back unchanged. The result of the read is dropped and the call returns 0, so a
        // caller should set the amount to a known value beforehand.
        AmountAnswer stAnswer{udwAmount};
        (void)ovraReadRecord(pData, kAmountAnswer, stAnswer);
        udwAmount = stAnswer.udwAmount;
        return 0u;
    });
}

}  // namespace

uint32_t CSmartOVRA::getShiftInfo(ShiftInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstShiftInfo", OVRA_HERE);
    }
    return OVRA_GET_RECORD("/OVRA/V1.0/ParkingLots/Operators/WorkShift", kShift, *pstInfo);
}

uint32_t CSmartOVRA::setShift()
{
    // Same path as getShiftInfo, told apart by the verb alone. No reader is passed, so only the
    // result code comes back.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, "/OVRA/V1.0/ParkingLots/Operators/WorkShift", std::string());
}

uint32_t CSmartOVRA::issueGateInfo(uint32_t udwLaneID, uint32_t udwCommand)
{
    // The lane goes in the path and the command in the body: lane 7 posts to
    // /OVRA/V1.0/ParkingLots/Entrances/Lanes/7/GateControl. The number is passed on as given,
    // without a range check here.
    OvraPath<1024> path("/OVRA/V1.0/ParkingLots/Entrances/Lanes/%u/GateControl", udwLaneID);
    return OVRA_SEND_RECORD(OvraVerb::Post, path, kGate, GateCommand{udwCommand}, true, 0);
}

uint32_t CSmartOVRA::calculateAmount(uint32_t udwVehicleType, int64_t sdwParkingTime, uint32_t *pudwAmount)
{
    // Has to stand before the call below, which dereferences the pointer to pass the amount by
    // reference.
    OVRA_REQUIRE(pudwAmount);
    return askAmount(*this, "/OVRA/V1.0/ParkingLots/Payment/AbnormalAmount", kAmountQuestion,
                     AmountQuestion{udwVehicleType, sdwParkingTime}, *pudwAmount, OVRA_HERE);
}

uint32_t CSmartOVRA::modifyChgInfo(uint32_t udwRecordID, const ChgInfo *pstInfo)
{
    if (pstInfo == nullptr) {
        return ovraNullArgument(nullptr, "pstChgInfo", OVRA_HERE);
    }
    // Record 12 is changed by a PUT to /OVRA/V1.0/ParkingLots/Payment/Charge/12, with all the
    // fields of kChgInfo taken from the caller's record.
    OvraPath<1024> path("/OVRA/V1.0/ParkingLots/Payment/Charge/%u", udwRecordID);
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kChgInfo, *pstInfo, true, 0);
}

uint32_t CSmartOVRA::issuePayOrder(const PayOrder *pstOrder, PayOrderCost *pstCost)
{
    if (pstOrder == nullptr || pstCost == nullptr) {
        return ovraNullArgument(nullptr, pstOrder == nullptr ? "pstPayOrder" : "pstCost", OVRA_HERE);
    }
    std::string strBody;
    // Built before the request, so an order that cannot be turned into a body is never posted and
    // pstCost stays as it was.
    uint32_t udwRet = ovraBuildBody(kPayOrder, *pstOrder, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/ParkingLots/Payment/Order");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        // Unlike in askAmount, the result of the read is returned, so a cost that could not be
        // read makes the whole call fail.
        return ovraReadRecord(pData, kPayOrderCost, *pstCost);
    });
}

uint32_t CSmartOVRA::getAbnPayAmount(const AbnPayInfo *pstInfo, uint32_t *pudwAmount)
{
    if (pstInfo == nullptr || pudwAmount == nullptr) {
        return ovraNullArgument(nullptr, pstInfo == nullptr ? "pstAbnPayInfo" : "pudwAmount", OVRA_HERE);
    }
    // Takes the same way as calculateAmount, but with the caller's own record as the question and
    // another path.
    return askAmount(*this, "/OVRA/V1.0/ParkingLots/Payment/AbnormalPay", kAbnPay, *pstInfo, *pudwAmount, OVRA_HERE);
}

}  // namespace ns_Velkit
