// Access-control area: persons with their cards and face pictures.
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/acs/pacs_common.h"

namespace ns_Velkit {

namespace {

using pacs::readText;
using pacs::readU32;

constexpr uint32_t kImageSizeMax = KORVAL_ACS_IMAGE_SIZE_MAX;
// The Base64 text of the largest picture and its terminator.
constexpr uint32_t kImageTextSize = (kImageSizeMax + 2) / 3 * 4 + 1;
static_assert(kImageTextSize == 699053, "699,052 characters and the terminator");

// A tracked block freed on every road.
class TrackedBlock {
public:
    explicit TrackedBlock(uint32_t udwSize) : m_p(static_cast<uint8_t *>(KV_MALLOC(udwSize))) {}
    ~TrackedBlock() { KV_FREE(m_p); }
    TrackedBlock(const TrackedBlock &) = delete;
    TrackedBlock &operator=(const TrackedBlock &) = delete;
    uint8_t *get() const { return m_p; }

private:
    uint8_t *m_p;
};

// The person's counts fit its arrays and its pictures the device's limit:
// 0, or 102 (logged with pszOverLimit for a picture).
uint32_t checkPerson(const ACSPersonInfo &stPerson, bool bLogSize)
{
    if (stPerson.udwCardNum > KORVAL_ACS_PERSON_CARD_MAX || stPerson.udwImageNum > KORVAL_ACS_PERSON_IMAGE_MAX) {
        KLOG_ERR("Invalid param, udwCardNum : %u, udwImageNum : %u", stPerson.udwCardNum, stPerson.udwImageNum);
        return KORVAL_E_INVALID_PARAM;
    }
    for (uint32_t i = 0; i < stPerson.udwImageNum; ++i) {
        const uint32_t udwSize = stPerson.astImages[i].udwSize;
        if (udwSize > kImageSizeMax) {
            if (bLogSize) {
                KLOG_ERR("Image Data over limit, udwImageSize : %u", udwSize);
            } else {
                KLOG_ERR("Image Data over limit");
            }
            return KORVAL_E_INVALID_PARAM;
        }
    }
    return 0;
}

// Hand-built: the pictures go out as Base64 texts of files read from disk.
bool addFaceImages(cJSON *pPerson, const ACSPersonInfo &stPerson, char *pszWork)
{
    cJSON *pFace = cJSON_AddObjectToObject(pPerson, "FaceImage");
    if (pFace == nullptr || !pacs::addU32(pFace, "Num", stPerson.udwImageNum) ||
        !pacs::addU32(pFace, "MajorImageIndex", stPerson.udwMajorImageIndex)) {
        return false;
    }
    cJSON *pList = cJSON_AddArrayToObject(pFace, "ImageList");
    if (pList == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < stPerson.udwImageNum; ++i) {
        const ACSPersonImageInfo &stImage = stPerson.astImages[i];
        uint32_t udwChars = 0;
        pszWork[0] = '\0';
        if (stImage.udwSize != 0 && stImage.pucData != nullptr) {
            udwChars = static_cast<uint32_t>(CCommonFunc::Base64Encode(stImage.pucData, stImage.udwSize, pszWork));
        }
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            return false;
        }
        cJSON_AddItemToArray(pList, pItem);
        if (!pacs::addText(pItem, "Name", stImage.szName) || !pacs::addU32(pItem, "Size", udwChars) ||
            cJSON_AddStringToObject(pItem, "Data", pszWork) == nullptr) {
            return false;
        }
    }
    return true;
}

// Hand-built (with addPersonKeys): the type decides Staff or Visitor, the request decides their order.
bool addStaffOrVisitor(cJSON *pPerson, const ACSPersonInfo &stPerson)
{
    if (stPerson.udwType != 0) {
        cJSON *pVisitor = cJSON_AddObjectToObject(pPerson, "Visitor");
        return pVisitor != nullptr && pacs::addU32(pVisitor, "VisitorCount", stPerson.udwVisitorCount) &&
               pacs::addText(pVisitor, "Company", stPerson.szCompany) &&
               pacs::addU32(pVisitor, "IntervieweeID", stPerson.udwIntervieweeID) &&
               pacs::addTimeSection(pVisitor, "ScheduleTime", stPerson.stScheduleTime) &&
               pacs::addTimeSection(pVisitor, "RealTime", stPerson.stRealTime) &&
               pacs::addU32(pVisitor, "Status", stPerson.udwVisitorStatus);
    }
    cJSON *pStaff = cJSON_AddObjectToObject(pPerson, "Staff");
    return pStaff != nullptr && pacs::addText(pStaff, "Number", stPerson.szStaffNumber) &&
           pacs::addText(pStaff, "Birthday", stPerson.szBirthday) &&
           pacs::addU32(pStaff, "DeptID", stPerson.udwDeptID) && pacs::addText(pStaff, "DeptName", stPerson.szDeptName);
}

// The person object; the modify writes Staff or Visitor before the pictures.
bool addPersonKeys(cJSON *pPerson, const ACSPersonInfo &stPerson, bool bModify, char *pszWork)
{
    bool bOk = pacs::addU32(pPerson, "ReqSeq", stPerson.udwReqSeq) && pacs::addU32(pPerson, "ID", stPerson.udwID) &&
               pacs::addText(pPerson, "Name", stPerson.szName) && pacs::addU32(pPerson, "Gender", stPerson.udwGender);
    cJSON *pIdent = bOk ? cJSON_AddObjectToObject(pPerson, "Identification") : nullptr;
    bOk = pIdent != nullptr && pacs::addU32(pIdent, "Type", stPerson.udwIdentificationType) &&
          pacs::addText(pIdent, "Number", stPerson.szIdentificationNumber) &&
          pacs::addText(pPerson, "Telephone", stPerson.szTelephone) &&
          pacs::addText(pPerson, "Address", stPerson.szAddress) && pacs::addText(pPerson, "Desc", stPerson.szDesc) &&
          pacs::addU32(pPerson, "CardNum", stPerson.udwCardNum);
    cJSON *pCards = bOk ? cJSON_AddArrayToObject(pPerson, "ACSPersonCardList") : nullptr;
    bOk = pCards != nullptr;
    for (uint32_t i = 0; bOk && i < stPerson.udwCardNum; ++i) {
        cJSON *pCard = cJSON_CreateObject();
        bOk = pCard != nullptr;
        if (bOk) {
            cJSON_AddItemToArray(pCards, pCard);
            bOk = pacs::addU32(pCard, "CardID", stPerson.astCards[i].udwCardID) &&
                  pacs::addText(pCard, "CardNo", stPerson.astCards[i].szCardNo);
        }
    }
    bOk = bOk && pacs::addU32(pPerson, "Type", stPerson.udwType);
    if (bModify) {
        return bOk && addStaffOrVisitor(pPerson, stPerson) && addFaceImages(pPerson, stPerson, pszWork);
    }
    return bOk && addFaceImages(pPerson, stPerson, pszWork) && addStaffOrVisitor(pPerson, stPerson);
}

// "Staff" and "Visitor" of a person object, for both person records.
// Hand-built (with readPersonHead): one reader serves both person records, and a missing part has its own code.
template <typename Person>
uint32_t readStaffAndVisitor(const cJSON *pJsPerson, Person &stPerson, const char *pszNoSchedule)
{
    const cJSON *pStaff = jsonMember(pJsPerson, "Staff");
    if (pStaff != nullptr) {
        readText(pStaff, "Number", stPerson.szStaffNumber);
        readText(pStaff, "Birthday", stPerson.szBirthday);
        readU32(pStaff, "DeptID", stPerson.udwDeptID);
        readText(pStaff, "DeptName", stPerson.szDeptName);
    }
    const cJSON *pVisitor = jsonMember(pJsPerson, "Visitor");
    if (pVisitor != nullptr) {
        readU32(pVisitor, "VisitorCount", stPerson.udwVisitorCount);
        readText(pVisitor, "Company", stPerson.szCompany);
        readU32(pVisitor, "IntervieweeID", stPerson.udwIntervieweeID);
        readText(pVisitor, "IntervieweeName", stPerson.szIntervieweeName);
        readText(pVisitor, "IntervieweeDeptName", stPerson.szIntervieweeDeptName);
        readU32(pVisitor, "Status", stPerson.udwVisitorStatus);
        if (jsonMember(pVisitor, "ScheduleTime") == nullptr) {
            KLOG_ERR("%s", pszNoSchedule);
            return KORVAL_E_JSON_NODE;
        }
        pacs::readTimeSection(pVisitor, "ScheduleTime", stPerson.stScheduleTime);
        pacs::readTimeSection(pVisitor, "RealTime", stPerson.stRealTime);
    }
    return 0;
}

// The fields both person records share up to the telephone.
template <typename Person>
uint32_t readPersonHead(const cJSON *pJsPerson, Person &stPerson)
{
    readU32(pJsPerson, "ID", stPerson.udwID);
    readText(pJsPerson, "Name", stPerson.szName);
    readU32(pJsPerson, "Gender", stPerson.udwGender);
    const cJSON *pIdent = jsonMember(pJsPerson, "Identification");
    if (pIdent == nullptr) {
        KLOG_ERR("failed, Identification info is null");
        return KORVAL_E_JSON_NODE;
    }
    readU32(pIdent, "Type", stPerson.udwIdentificationType);
    readText(pIdent, "Number", stPerson.szIdentificationNumber);
    readText(pJsPerson, "Telephone", stPerson.szTelephone);
    return 0;
}

// One picture of a read reply into its slot through the scratch buffers.
void readFaceImage(const cJSON *pItem, uint32_t udwIndex, uint8_t *pucScratchA, uint8_t *pucScratchB,
                   uint32_t udwScratchSize, ACSPersonImageInfo &stSlot)
{
    readText(pItem, "Name", stSlot.szName);
    uint32_t udwTextSize = 0;
    readU32(pItem, "Size", udwTextSize);
    if (udwTextSize == 0 || udwTextSize >= udwScratchSize) {
        KLOG_WAR("ParseACSPersonInfo Member size error, imageSize = %u", udwTextSize);
        return;
    }
    if (stSlot.pucData == nullptr) {
        KLOG_WAR("ParseACSPersonInfo Member Image No malloc memory");
        return;
    }
    const cJSON *pData = jsonMember(pItem, "Data");
    const char *pszText = cJSON_IsString(pData) && pData->valuestring != nullptr ? pData->valuestring : "";
    const size_t udwCopy = strnlen(pszText, udwTextSize);
    std::memcpy(pucScratchA, pszText, udwCopy);
    pucScratchA[udwCopy] = '\0';
    const uint32_t udwDecoded =
        CCommonFunc::Base64Decode(reinterpret_cast<const char *>(pucScratchA), udwScratchSize, pucScratchB);
    if (udwDecoded > stSlot.udwSize) {
        KLOG_WAR("ParseACSPersonInfo malloc memory Not Enough, udwImageSize: %u, "
                 "pstACSPersonInfo->stFaceImage.stImageList[%u].udwSize = %u",
                 udwDecoded, udwIndex, stSlot.udwSize);
        stSlot.udwSize = 0;
        return;
    }
    std::memcpy(stSlot.pucData, pucScratchB, udwDecoded);
    stSlot.udwSize = udwDecoded;
}

// One person object for the body of add or modify, checked first.
uint32_t personBody(const ACSPersonInfo *pstPersons, uint32_t udwNum, bool bModify, std::string &strBody,
                    const OvraCallSite &site)
{
    for (uint32_t i = 0; i < udwNum; ++i) {
        uint32_t udwRet = checkPerson(pstPersons[i], !bModify);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    // One work buffer serves every picture of every person.
    TrackedBlock work(kImageTextSize);
    if (work.get() == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    char *pszWork = reinterpret_cast<char *>(work.get());
    cJSON *pBody = pacs::newBody(site);
    bool bOk = pBody != nullptr;
    if (bModify) {
        bOk = bOk && addPersonKeys(pBody, pstPersons[0], true, pszWork);
    } else {
        bOk = bOk && pacs::addEntryList(pBody, "ACSPersonList", pstPersons, udwNum,
                                        [&](cJSON *pPerson, const ACSPersonInfo &stPerson) {
                                            return addPersonKeys(pPerson, stPerson, false, pszWork);
                                        });
    }
    if (!bOk) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

}  // namespace

uint32_t CPacsOVRA::ParseACSPersonBaseInfo(const cJSON *pJsPerson, ACSPersonBaseInfo *pstPersonInfo)
{
    if (pJsPerson == nullptr || pstPersonInfo == nullptr) {
        KLOG_ERR("failed, ACS Person info is null");
        return KORVAL_E_JSON_NODE;
    }
    uint32_t udwRet = readPersonHead(pJsPerson, *pstPersonInfo);
    if (udwRet != 0) {
        return udwRet;
    }
    readU32(pJsPerson, "CardID", pstPersonInfo->udwCardID);
    readText(pJsPerson, "CardNo", pstPersonInfo->szCardNo);
    readU32(pJsPerson, "Type", pstPersonInfo->udwType);
    return readStaffAndVisitor(pJsPerson, *pstPersonInfo, "fail, ScheduleTime info is null");
}

uint32_t CPacsOVRA::ParseACSPersonInfo(const cJSON *pJsPerson, uint8_t *pucScratchA, uint8_t *pucScratchB,
                                       uint32_t udwScratchSize, ACSPersonInfo *pstPersonInfo)
{
    if (pJsPerson == nullptr || pucScratchA == nullptr || pucScratchB == nullptr || pstPersonInfo == nullptr) {
        KLOG_ERR("failed, ACS Person info is null");
        return KORVAL_E_JSON_NODE;
    }
    ACSPersonInfo &stPerson = *pstPersonInfo;
    readU32(pJsPerson, "ReqSeq", stPerson.udwReqSeq);
    uint32_t udwRet = readPersonHead(pJsPerson, stPerson);
    if (udwRet != 0) {
        return udwRet;
    }
    readText(pJsPerson, "Address", stPerson.szAddress);
    readText(pJsPerson, "Desc", stPerson.szDesc);
    readU32(pJsPerson, "CardNum", stPerson.udwCardNum);
    // The record describes six cards at most, with or without a card list.
    stPerson.udwCardNum = std::min<uint32_t>(stPerson.udwCardNum, KORVAL_ACS_PERSON_CARD_MAX);
    const cJSON *pCards = jsonMember(pJsPerson, "ACSPersonCardList");
    if (pCards != nullptr) {
        stPerson.udwCardNum = std::min<uint32_t>(pacs::arrayLength(pCards), KORVAL_ACS_PERSON_CARD_MAX);
        pacs::forEachRow(pCards, stPerson.udwCardNum, [&](uint32_t i, const cJSON *pCard) {
            ACSPersonCardInfo &stCard = stPerson.astCards[i];
            readU32(pCard, "CardID", stCard.udwCardID);
            readText(pCard, "CardNo", stCard.szCardNo);
            readU32(pCard, "CardType", stCard.udwCardType);
            readU32(pCard, "CardStatus", stCard.udwCardStatus);
            pacs::readTimeSection(pCard, "TimeSection", stCard.stTimeSection);
        });
    }
    readU32(pJsPerson, "Type", stPerson.udwType);
    const cJSON *pFace = jsonMember(pJsPerson, "FaceImage");
    if (pFace != nullptr) {
        readU32(pFace, "Num", stPerson.udwImageNum);
        readU32(pFace, "MajorImageIndex", stPerson.udwMajorImageIndex);
        const cJSON *pImages = jsonMember(pFace, "ImageList");
        stPerson.udwImageNum = std::min<uint32_t>(
            {stPerson.udwImageNum, pacs::arrayLength(pImages), static_cast<uint32_t>(KORVAL_ACS_PERSON_IMAGE_MAX)});
        pacs::forEachRow(pImages, stPerson.udwImageNum, [&](uint32_t i, const cJSON *pItem) {
            readFaceImage(pItem, i, pucScratchA, pucScratchB, udwScratchSize, stPerson.astImages[i]);
        });
    } else {
        KLOG_WAR("ParseACSPersonInfo, FaceImage info is null");
    }
    return readStaffAndVisitor(pJsPerson, stPerson, "ScheduleTime info is null");
}

uint32_t CPacsOVRA::addACSPersonList(const ACSPersonList *pstPersonList, ACSPersonResultList *pstResultList)
{
    if (pstPersonList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstPersonList->udwNum != 0 && pstPersonList->pstPersonList == nullptr) {
        KLOG_ERR("Invalid param, pstPersonList : %p, udwNum : %u", static_cast<void *>(pstPersonList->pstPersonList),
                 pstPersonList->udwNum);
        return KORVAL_E_NULL_OBJECT;
    }
    std::string strBody;
    uint32_t udwRet = personBody(pstPersonList->pstPersonList, pstPersonList->udwNum, false, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/PACS/Person", strBody,
                       [&](const cJSON *pData) -> uint32_t {
                           const uint32_t udwNum = pacs::countOf(pData, "Num");
                           const cJSON *pResult = jsonMember(pData, "Result");
                           if (pResult == nullptr) {
                               KLOG_ERR("Result is NULL");
                               return KORVAL_E_FIND_END;
                           }
                           const uint32_t udwRoom =
                               pstResultList->pstResult != nullptr ? pstResultList->udwNum : 0;
                           const uint32_t udwRows = std::min({pacs::arrayLength(pResult), udwRoom, udwNum});
                           pacs::forEachRow(pResult, udwRows, [&](uint32_t i, const cJSON *pRow) {
                               readU32(pRow, "ReqSeq", pstResultList->pstResult[i].udwReqSeq);
                               readU32(pRow, "ResultCode", pstResultList->pstResult[i].udwResultCode);
                               readU32(pRow, "ID", pstResultList->pstResult[i].udwID);
                           });
                           return 0u;
                       });
}

uint32_t CPacsOVRA::deleteACSPersonList(ACSPersonBatchCtrlInfo *pstBatchCtrlInfo)
{
    if (pstBatchCtrlInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ACSPersonBatchCtrlInfo &stInfo = *pstBatchCtrlInfo;
    if (stInfo.udwNum != 0 && stInfo.pstResult == nullptr) {
        KLOG_ERR("Invalid param, pstResult : %p, udwNum : %u", static_cast<void *>(stInfo.pstResult), stInfo.udwNum);
        return KORVAL_E_NULL_OBJECT;
    }
    const uint32_t udwSent = stInfo.udwNum;
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr &&
        !(pacs::addU32(pBody, "Num", udwSent) &&
          pacs::addIDArray(pBody, "IDList", udwSent, [&](uint32_t i) { return stInfo.pstResult[i].udwID; }))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Delete, "/OVRA/V1.0/PACS/Person", pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    const cJSON *pResult = jsonMember(reply.data(), "Result");
    if (pResult == nullptr) {
        KLOG_ERR("Result Data is NULL");
        return KORVAL_E_JSON_NODE;
    }
    uint32_t udwNum = udwSent;
    readU32(reply.data(), "Num", udwNum);
    const uint32_t udwRows = std::min({pacs::arrayLength(pResult), udwNum, udwSent});
    pacs::forEachRow(pResult, udwRows, [&](uint32_t i, const cJSON *pRow) {
        readU32(pRow, "ID", stInfo.pstResult[i].udwID);
        readU32(pRow, "ResultCode", stInfo.pstResult[i].udwResultCode);
    });
    // The count never claims rows that were not written.
    stInfo.udwNum = udwRows;
    return 0;
}

uint32_t CPacsOVRA::getACSPersonlist(CACSPersonInfoQryList *pList, const QueryCondList *pstQueryCond,
                                     ListQueryResult *pstResultInfo)
{
    if (pList == nullptr || pstQueryCond == nullptr || pstResultInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = pacs::listQueryBody(*pstQueryCond);
    if (pBody == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/PACS/PersonList", pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    pacs::readListCounts(reply.data(), *pstResultInfo);
    if (pstResultInfo->udwTotal == 0 || pstResultInfo->udwNum == 0) {
        KLOG_ERR("faild, no result");
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pPersons = jsonMember(reply.data(), "ACSPersonBaseList");
    if (pPersons == nullptr) {
        KLOG_ERR("ACSPersonBaseList List is NULL");
        return KORVAL_E_FIND_HANDLE;
    }
    // No more than the page holds and the caller asked.
    const uint32_t udwRows =
        std::min(pacs::arrayLength(pPersons), queryLimited(pstResultInfo->udwNum, pstQueryCond->udwLimit));
    const cJSON *pItem = cJSON_IsArray(pPersons) ? pPersons->child : nullptr;
    for (uint32_t i = 0; i < udwRows && pItem != nullptr; ++i, pItem = pItem->next) {
        ACSPersonBaseInfo stPerson;
        std::memset(&stPerson, 0, sizeof(stPerson));
        udwRet = ParseACSPersonBaseInfo(pItem, &stPerson);
        if (udwRet != 0) {
            KLOG_ERR("Parse ACS Person Info fail, retcode : %d", udwRet);
            return udwRet;
        }
        pList->push(stPerson);
    }
    return 0;
}

uint32_t CPacsOVRA::getACSPersonInfo(ACSPersonInfo *pstPersonInfo)
{
    if (pstPersonInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u", pstPersonInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        const uint32_t udwScratch = COvraManager::getPicMemSize();
        TrackedBlock scratchA(udwScratch);
        TrackedBlock scratchB(udwScratch);
        if (scratchA.get() == nullptr || scratchB.get() == nullptr) {
            KLOG_ERR("malloc picture memory fail, size : %u", udwScratch);
            return KORVAL_E_NO_MEMORY;
        }
        uint32_t udwRet = ParseACSPersonInfo(pData, scratchA.get(), scratchB.get(), udwScratch, pstPersonInfo);
        if (udwRet != 0) {
            KLOG_ERR("Parse ACS Person Info fail, retcode : %d", udwRet);
        }
        return udwRet;
    });
}

uint32_t CPacsOVRA::modifyACSPersonInfo(const ACSPersonInfo *pstPersonInfo)
{
    if (pstPersonInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = personBody(pstPersonInfo, 1, true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u", pstPersonInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

}  // namespace ns_Velkit
