#include "src/ovra/smart/person_record.h"

#include <algorithm>
#include <cstring>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/alarm_data_tree.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_manager.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kUnset255 = 255;
constexpr uint32_t kPerPersonBytes = 136;  // what the body needs per person beyond its pictures
// The longest Base64 text a kept picture can have.
constexpr uint32_t kPictureTextMax = (kPersonPictureLimit + 2) / 3 * 4;
constexpr uint32_t kEncodeBufferSize = (kPersonUploadPictureMax + 1 + 2) / 3 * 4 + 1;

// ---- the keys, in the order an upload sends them ---------------------------------

constexpr OvraField kHead[] = {
    OVRA_U32(OvraPersonInfo, udwPersonID, "PersonID"),
    OVRA_U32(OvraPersonInfo, udwLastChange, "LastChange"),
    OVRA_TEXT(OvraPersonInfo, szPersonName, "PersonName"),
    OVRA_TEXT(OvraPersonInfo, szPersonCode, "PersonCode"),
    OVRA_U32(OvraPersonInfo, udwGender, "Gender"),
    OVRA_TEXT(OvraPersonInfo, szBirthday, "Birthday"),
    OVRA_TEXT(OvraPersonInfo, szRemarks, "Remarks"),
    OVRA_U32(OvraPersonInfo, udwReqSeq, "ReqSeq"),
    OVRA_U32(OvraPersonInfo, udwIsMonitored, "IsMonitored").readOnly(),
};
constexpr OvraField kRegionKeys[] = {
    OVRA_TEXT(OvraPersonInfo, szNation, "Nation"),
    OVRA_TEXT(OvraPersonInfo, szProvince, "Province"),
    OVRA_TEXT(OvraPersonInfo, szCity, "City"),
};
constexpr OvraField kRegion[] = {OVRA_OBJ(OvraPersonInfo, "Region", kRegionKeys)};
constexpr OvraField kStaff[] = {
    OVRA_TEXT(OvraPersonInfo, szStaffNumber, "Number"),
    OVRA_TEXT(OvraPersonInfo, szStaffBirthday, "Birthday"),
    OVRA_U32(OvraPersonInfo, udwDeptID, "DeptID"),
    OVRA_TEXT(OvraPersonInfo, szDeptName, "DeptName"),
};
constexpr OvraField kVisitor[] = {
    OVRA_U32(OvraPersonInfo, udwVisitorCount, "VisitorCount"),
    OVRA_TEXT(OvraPersonInfo, szCompany, "Company"),
    OVRA_U32(OvraPersonInfo, udwIntervieweeID, "IntervieweeID"),
};
constexpr OvraField kTail[] = {
    OVRA_TEXT(OvraPersonInfo, szTelephone, "Telephone"),
    OVRA_TEXT(OvraPersonInfo, szAddress, "Address"),
    OVRA_U32(OvraPersonInfo, udwCardNum, "CardNum"),
    OVRA_U32(OvraPersonInfo, udwFingerprintNum, "FingerprintNum"),
    OVRA_U32(OvraPersonInfo, udwType, "Type"),
    OVRA_OBJ(OvraPersonInfo, "Staff", kStaff),
    OVRA_OBJ(OvraPersonInfo, "Visitor", kVisitor),
    OVRA_TEXT(OvraPersonInfo, szDesc, "Desc"),
};
constexpr OvraField kTimeTemplate[] = {
    OVRA_U32(PersonTimeTemplate, udwBeginTime, "BeginTime"),
    OVRA_U32(PersonTimeTemplate, udwEndTime, "EndTime"),
    OVRA_U32(PersonTimeTemplate, udwIndex, "Index"),
};
constexpr OvraField kIdentification[] = {
    OVRA_U32(PersonIdentification, udwType, "Type"),
    OVRA_TEXT(PersonIdentification, szNumber, "Number"),
};
constexpr OvraField kCustomValue[] = {
    OVRA_U32(PersonCustomValue, udwID, "ID"),
    OVRA_TEXT(PersonCustomValue, szValue, "Value"),
    OVRA_U32(PersonCustomValue, udwModelStatus, "ModelStatus"),
};
// A picture's keys besides its data.
constexpr OvraField kImageFile[] = {
    OVRA_TEXT(OvraFileInfo, szName, "Name"),
    OVRA_U32(OvraFileInfo, udwSize, "Size"),
    OVRA_U32(OvraFileInfo, udwType, "Type"),
    OVRA_U32(OvraFileInfo, udwLastChange, "LastChange"),
    OVRA_TEXT(OvraFileInfo, szURL, "URL").readOnly(),
};
constexpr OvraField kImage[] = {
    OVRA_U32(PersonImageInfo, udwFaceID, "FaceID"),
    OVRA_I32(PersonImageInfo, dwModelStatus, "ModelStatus"),
};

// Hand-built reading: lists go into tracked blocks or the caller's array, and pictures are decoded.
// ---- reading -----------------------------------------------------------------------

const cJSON *arrayOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *p = jsonMember(pObj, pszKey);
    return cJSON_IsArray(p) ? p : nullptr;
}

uint32_t lengthOf(const cJSON *pArray)
{
    return pArray == nullptr ? 0u : static_cast<uint32_t>(cJSON_GetArraySize(pArray));
}

// The entries a list holds: its count key cut to the list's length.
uint32_t countOf(const cJSON *pObj, const char *pszCountKey, const cJSON *pArray)
{
    uint32_t udwCount = 0;
    (void)CJsonFunc::GetUIntByKey(pObj, pszCountKey, udwCount);
    return std::min(udwCount, lengthOf(pArray));
}

template <typename E, size_t N>
void readEntry(const cJSON *pItem, E &stEntry, const OvraField (&fields)[N], bool bUnset255)
{
    if constexpr (std::is_same<E, PersonCustomValue>::value) {
        if (bUnset255) {
            stEntry.udwModelStatus = kUnset255;
        }
    }
    (void)ovraReadRecord(pItem, fields, stEntry);
}

// A counted array of the person: in new tracked blocks as long as the list
// (Queued, Pushed), or in the caller's array of udwCount entries (Caller).
template <typename E, size_t N>
void readArray(const cJSON *pNode, const char *pszCountKey, const char *pszListKey, const OvraField (&fields)[N],
               uint32_t &udwCount, E *&pList, PersonTarget enTarget)
{
    const cJSON *pArray = arrayOf(pNode, pszListKey);
    const bool bPushed = enTarget == PersonTarget::Pushed;
    if (enTarget == PersonTarget::Caller) {
        if (pArray == nullptr && jsonMember(pNode, pszCountKey) == nullptr) {
            return;
        }
        udwCount = std::min(udwCount, countOf(pNode, pszCountKey, pArray));
    } else {
        udwCount = countOf(pNode, pszCountKey, pArray);
        pList = newClearedArray<E>(udwCount);
        if (pList == nullptr) {
            udwCount = 0;
        }
    }
    if (pList == nullptr) {
        return;
    }
    const cJSON *pItem = pArray != nullptr ? pArray->child : nullptr;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        readEntry(pItem, pList[i], fields, bPushed);
    }
}

void readLibIDs(const cJSON *pNode, OvraPersonInfo &stInfo, PersonTarget enTarget)
{
    const cJSON *pArray = arrayOf(pNode, "BelongLibIDList");
    if (enTarget == PersonTarget::Caller) {
        if (pArray == nullptr && jsonMember(pNode, "BelongLibNum") == nullptr) {
            return;
        }
        stInfo.udwBelongLibNum = std::min(stInfo.udwBelongLibNum, countOf(pNode, "BelongLibNum", pArray));
    } else {
        stInfo.udwBelongLibNum = countOf(pNode, "BelongLibNum", pArray);
        stInfo.pudwBelongLibIDList = newClearedArray<uint32_t>(stInfo.udwBelongLibNum);
        if (stInfo.pudwBelongLibIDList == nullptr) {
            stInfo.udwBelongLibNum = 0;
        }
    }
    if (stInfo.pudwBelongLibIDList == nullptr) {
        return;
    }
    const cJSON *pItem = pArray != nullptr ? pArray->child : nullptr;
    for (uint32_t i = 0; i < stInfo.udwBelongLibNum && pItem != nullptr; ++i, pItem = pItem->next) {
        stInfo.pudwBelongLibIDList[i] = CJsonFunc::GetUIntFromJson(pItem);
    }
}

void readIdentifications(const cJSON *pNode, OvraPersonInfo &stInfo, bool bUnset255)
{
    const cJSON *pArray = arrayOf(pNode, "IdentificationList");
    if (pArray == nullptr && jsonMember(pNode, "IdentificationNum") == nullptr) {
        return;
    }
    stInfo.udwIdentificationNum =
        std::min<uint32_t>(countOf(pNode, "IdentificationNum", pArray), KORVAL_MAX_PERSON_IDENTIFICATION_NUM);
    const cJSON *pItem = pArray != nullptr ? pArray->child : nullptr;
    for (uint32_t i = 0; i < stInfo.udwIdentificationNum && pItem != nullptr; ++i, pItem = pItem->next) {
        PersonIdentification &stID = stInfo.astIdentificationList[i];
        if (bUnset255) {
            stID.udwType = kUnset255;
        }
        (void)ovraReadRecord(pItem, kIdentification, stID);
    }
}

// "Data" of a picture, at most its "Size" characters, decoded: the length
// (0 for no data or none that decodes) and the bytes in a tracked block the
// caller frees, or null for none.
uint8_t *decodePicture(const cJSON *pItem, uint32_t udwTextSize, uint32_t &udwLen)
{
    udwLen = 0;
    const char *pszText = cJSON_GetStringValue(jsonMember(pItem, "Data"));
    if (pszText == nullptr || udwTextSize == 0) {
        return nullptr;
    }
    const uint32_t udwCut = static_cast<uint32_t>(strnlen(pszText, udwTextSize));
    char *pszCut = static_cast<char *>(KV_MALLOC(udwCut + 1));
    uint8_t *pBytes = static_cast<uint8_t *>(KV_MALLOC(udwCut / 4 * 3 + 3));
    if (pszCut != nullptr && pBytes != nullptr) {
        std::memcpy(pszCut, pszText, udwCut);
        pszCut[udwCut] = '\0';
        udwLen = CCommonFunc::Base64Decode(pszCut, udwCut / 4 * 3 + 3, pBytes);
    }
    KV_FREE(pszCut);
    if (udwLen == 0) {
        KV_FREE(pBytes);
        return nullptr;
    }
    return pBytes;
}

// One picture of a library person. udwRoom is the caller's buffer (Caller).
uint32_t readPicture(const cJSON *pItem, PersonImageInfo &stImage, PersonTarget enTarget, uint32_t udwRoom)
{
    OvraFileInfo &stFile = stImage.stImage;
    stFile.udwSize = 0;  // the caller's room is no size the device sent
    (void)ovraReadRecord(pItem, kImage, stImage);
    (void)ovraReadRecord(pItem, kImageFile, stFile);
    const uint32_t udwTextSize = stFile.udwSize;
    stFile.udwSize = 0;
    if (udwTextSize > kPictureTextMax) {
        // No picture the library keeps has a text this long.
        KLOG_WAR("Pano Image Data Size error, Image Size over limit, imageSize = %u", udwTextSize);
        return 0;
    }
    uint32_t udwLen = 0;
    uint8_t *pBytes = decodePicture(pItem, udwTextSize, udwLen);
    if (pBytes == nullptr) {
        return 0;
    }
    uint32_t udwRet = 0;
    if (udwLen >= kPersonPictureLimit) {
        KLOG_WAR("Pano Image Data Size error, Image Size over limit, imageSize = %u", udwLen);
    } else if (enTarget == PersonTarget::Caller) {
        stFile.udwSize = udwLen;
        if (stFile.pData == nullptr || udwRoom < udwLen) {
            KLOG_ERR("Pano Image Data failed, memory new failed ");
            udwRet = KORVAL_E_NEED_MORE_MEMORY;
        } else {
            std::memcpy(stFile.pData, pBytes, udwLen);
        }
    } else {
        stFile.pData = newPictureData(udwLen);
        if (stFile.pData == nullptr) {
            KLOG_ERR("Pano Image Data failed, memory new failed ");
            udwRet = KORVAL_E_NO_MEMORY;
        } else {
            std::memcpy(stFile.pData, pBytes, udwLen);
            stFile.udwSize = udwLen;
        }
    }
    KV_FREE(pBytes);
    return udwRet;
}

uint32_t readPictures(const cJSON *pNode, OvraPersonInfo &stInfo, PersonTarget enTarget)
{
    const cJSON *pArray = arrayOf(pNode, "ImageList");
    if (pArray == nullptr && jsonMember(pNode, "ImageNum") == nullptr) {
        return 0;
    }
    stInfo.udwImageNum = std::min<uint32_t>(countOf(pNode, "ImageNum", pArray), KORVAL_MAX_PERSON_IMAGE_NUM);
    const cJSON *pItem = pArray != nullptr ? pArray->child : nullptr;
    for (uint32_t i = 0; i < stInfo.udwImageNum && pItem != nullptr; ++i, pItem = pItem->next) {
        PersonImageInfo &stImage = stInfo.astImageList[i];
        if (enTarget == PersonTarget::Pushed) {
            stImage.dwModelStatus = static_cast<int32_t>(kUnset255);
            (void)ovraReadRecord(pItem, kImage, stImage);
            uint32_t udwRet = COvraManager::parseFileInfo(pItem, &stImage.stImage);
            if (udwRet != 0) {
                KLOG_WAR("parse file info fail ! iRet : %d", static_cast<int32_t>(udwRet));
            }
            continue;
        }
        uint32_t udwRet = readPicture(pItem, stImage, enTarget, stImage.stImage.udwSize);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// Hand-built writing: the pictures are encoded into one buffer within the body's size budget.
// ---- writing -----------------------------------------------------------------------

// The running size of an upload body and the one buffer its pictures are
// encoded in.
struct UploadBudget {
    bool bModify = false;
    uint32_t udwTotal = 0;
    char *pszCoded = nullptr;
};

template <typename E, size_t N>
uint32_t addEntries(cJSON *pPerson, const char *pszKey, const E *pList, uint32_t udwNum,
                    const OvraField (&fields)[N])
{
    if (udwNum != 0 && pList == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    cJSON *pArray = cJSON_AddArrayToObject(pPerson, pszKey);
    if (pArray == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || !cJSON_AddItemToArray(pArray, pItem)) {
            cJSON_Delete(pItem);
            return KORVAL_E_NO_MEMORY;
        }
        uint32_t udwRet = ovraWriteRecord(pItem, fields, pList[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

bool addNumber(cJSON *pObj, const char *pszKey, double dValue)
{
    return cJSON_AddNumberToObject(pObj, pszKey, dValue) != nullptr;
}

uint32_t addPictures(cJSON *pPerson, const OvraPersonInfo &stInfo, UploadBudget &budget)
{
    const uint32_t udwNum = std::min<uint32_t>(stInfo.udwImageNum, KORVAL_MAX_PERSON_IMAGE_NUM);
    cJSON *pArray = nullptr;
    if (!addNumber(pPerson, "ImageNum", udwNum) || (pArray = cJSON_AddArrayToObject(pPerson, "ImageList")) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        const PersonImageInfo &stImage = stInfo.astImageList[i];
        const OvraFileInfo &stFile = stImage.stImage;
        if (stFile.udwSize > kPersonUploadPictureMax) {
            KLOG_ERR(budget.bModify ? "modify person Info Image Data over limit, udwImageSize : %u"
                                    : "add person Info Image Data over limit, udwImageSize : %u",
                     stFile.udwSize);
            return kErrUnspecified;
        }
        if (stFile.udwSize != 0 && stFile.pData == nullptr) {
            return KORVAL_E_NULL_OBJECT;
        }
        std::memset(budget.pszCoded, 0, kEncodeBufferSize);
        const int32_t dwLen =
            stFile.udwSize == 0 ? 0 : CCommonFunc::Base64Encode(stFile.pData, stFile.udwSize, budget.pszCoded);
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || !cJSON_AddItemToArray(pArray, pItem)) {
            cJSON_Delete(pItem);
            return KORVAL_E_NO_MEMORY;
        }
        // The picture goes out as its Base64 text, "Size" being the text's length.
        OvraFileInfo stSent = stFile;
        stSent.udwSize = static_cast<uint32_t>(dwLen);
        if (ovraWriteRecord(pItem, kImage, stImage) != 0 || ovraWriteRecord(pItem, kImageFile, stSent) != 0 ||
            cJSON_AddStringToObject(pItem, "Data", budget.pszCoded) == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        budget.udwTotal += static_cast<uint32_t>(dwLen);
    }
    return 0;
}

uint32_t addPerson(cJSON *pPerson, const OvraPersonInfo &stInfo, UploadBudget &budget)
{
    uint32_t udwRet = ovraWriteRecord(pPerson, kHead, stInfo);
    if (udwRet == 0 && budget.bModify && !addNumber(pPerson, "BelongLibNum", stInfo.udwBelongLibNum)) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pPerson, kRegion, stInfo);
    }
    if (udwRet == 0 && budget.bModify && stInfo.pudwBelongLibIDList != nullptr) {
        cJSON *pIDs = cJSON_AddArrayToObject(pPerson, "BelongLibIDList");
        for (uint32_t i = 0; pIDs != nullptr && i < stInfo.udwBelongLibNum; ++i) {
            cJSON *pID = cJSON_CreateNumber(stInfo.pudwBelongLibIDList[i]);
            if (pID == nullptr || !cJSON_AddItemToArray(pIDs, pID)) {
                cJSON_Delete(pID);
                pIDs = nullptr;
            }
        }
        udwRet = pIDs == nullptr ? KORVAL_E_NO_MEMORY : 0;
    }
    if (udwRet == 0) {
        udwRet = addNumber(pPerson, "TimeTemplateNum", stInfo.udwTimeTemplateNum) ? 0 : KORVAL_E_NO_MEMORY;
    }
    if (udwRet == 0 && stInfo.udwTimeTemplateNum != 0) {
        udwRet = addEntries(pPerson, "TimeTemplateList", stInfo.pstTimeTemplateList, stInfo.udwTimeTemplateNum,
                            kTimeTemplate);
    }
    if (udwRet == 0) {
        const uint32_t udwIDs =
            std::min<uint32_t>(stInfo.udwIdentificationNum, KORVAL_MAX_PERSON_IDENTIFICATION_NUM);
        udwRet = addNumber(pPerson, "IdentificationNum", udwIDs)
                     ? addEntries(pPerson, "IdentificationList", stInfo.astIdentificationList, udwIDs, kIdentification)
                     : KORVAL_E_NO_MEMORY;
    }
    if (udwRet == 0) {
        udwRet = addNumber(pPerson, "CustomNum", stInfo.udwCustomNum)
                     ? addEntries(pPerson, "CustomValueList", stInfo.pstCustomValueList, stInfo.udwCustomNum,
                                  kCustomValue)
                     : KORVAL_E_NO_MEMORY;
    }
    if (udwRet == 0) {
        udwRet = addPictures(pPerson, stInfo, budget);
    }
    if (udwRet == 0) {
        udwRet = ovraWriteRecord(pPerson, kTail, stInfo);
    }
    return udwRet;
}

}  // namespace

uint32_t readPersonRecord(const cJSON *pNode, OvraPersonInfo &stInfo, PersonTarget enTarget)
{
    const bool bPushed = enTarget == PersonTarget::Pushed;
    if (bPushed) {
        stInfo.udwGender = kUnset255;
        stInfo.udwType = 0xFFFFFFFFu;
    }
    // "ReqSeq" belongs to uploads and pushed alarms; reads of the library
    // leave it.
    const uint32_t udwReqSeq = stInfo.udwReqSeq;
    (void)ovraReadRecord(pNode, kHead, stInfo);
    if (!bPushed) {
        stInfo.udwReqSeq = udwReqSeq;
    }
    (void)ovraReadRecord(pNode, kRegion, stInfo);
    (void)ovraReadRecord(pNode, kTail, stInfo);
    readLibIDs(pNode, stInfo, enTarget);
    readArray(pNode, "CustomNum", "CustomValueList", kCustomValue, stInfo.udwCustomNum, stInfo.pstCustomValueList,
              enTarget);
    readArray(pNode, "TimeTemplateNum", "TimeTemplateList", kTimeTemplate, stInfo.udwTimeTemplateNum,
              stInfo.pstTimeTemplateList, enTarget);
    readIdentifications(pNode, stInfo, bPushed);
    return readPictures(pNode, stInfo, enTarget);
}

uint32_t buildPersonUpload(const PersonInfoList &stList, bool bModify, std::string &strBody)
{
    UploadBudget budget;
    budget.bModify = bModify;
    budget.pszCoded = static_cast<char *>(KV_MALLOC(kEncodeBufferSize));
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pPersons = nullptr;
    uint32_t udwRet = 0;
    if (budget.pszCoded == nullptr || pBody == nullptr || !addNumber(pBody, "Num", stList.udwNum) ||
        (pPersons = cJSON_AddArrayToObject(pBody, "PersonInfoList")) == nullptr) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; udwRet == 0 && i < stList.udwNum; ++i) {
        cJSON *pPerson = cJSON_CreateObject();
        if (pPerson == nullptr || !cJSON_AddItemToArray(pPersons, pPerson)) {
            cJSON_Delete(pPerson);
            udwRet = KORVAL_E_NO_MEMORY;
            break;
        }
        if (stList.pstPersonList != nullptr) {
            udwRet = addPerson(pPerson, stList.pstPersonList[i], budget);
        }
        // An entry without a person still counts, so that a count alone
        // cannot grow the body without bound.
        budget.udwTotal += kPerPersonBytes;
        if (udwRet == 0 && budget.udwTotal > kPersonUploadBodyMax) {
            KLOG_ERR(bModify ? "modify person Info fail, Total Member Data too big "
                             : "add person Info fail, Total Member Data too big");
            udwRet = KORVAL_E_UPLOAD_TOO_LARGE;
        }
    }
    KV_FREE(budget.pszCoded);
    if (udwRet == 0 && !ovraPrintJson(pBody, true, strBody)) {
        udwRet = KORVAL_E_NO_MEMORY;
    }
    cJSON_Delete(pBody);
    return udwRet;
}

}  // namespace ns_Velkit
