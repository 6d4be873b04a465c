// The intelligent-analysis exports of person libraries and their persons.
#include <algorithm>
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/core/alarm_data_tree.h"

using namespace ns_Velkit;

namespace {

constexpr uint32_t kSelfDevice = KORVAL_SELF_DEVICE_ID;

// A counted array of a queued person into the caller's: as many entries as
// both hold, when both have a buffer; the queued block goes either way.
template <typename E>
void handOverArray(uint32_t udwQueued, E *&pQueued, uint32_t &udwCaller, E *pCaller)
{
    udwCaller = std::min(udwQueued, udwCaller);
    if (pCaller != nullptr && pQueued != nullptr) {
        std::memcpy(pCaller, pQueued, sizeof(E) * udwCaller);
    }
    KV_DELETE_ARRAY(pQueued);
    pQueued = nullptr;
}

// The front person into the caller's record, field by field: the caller's
// pointers stay, its arrays and picture buffers receive what fits.
uint32_t handOverPerson(CPersonInfoQryList &list, OvraPersonInfo &stTo)
{
    OvraPersonInfo &stFrom = list.front();
    stTo.udwPersonID = stFrom.udwPersonID;
    stTo.udwLastChange = stFrom.udwLastChange;
    stTo.udwGender = stFrom.udwGender;
    stTo.udwIdentificationNum = stFrom.udwIdentificationNum;
    std::memcpy(stTo.astIdentificationList, stFrom.astIdentificationList, sizeof(stTo.astIdentificationList));
    stTo.udwImageNum = stFrom.udwImageNum;
    stTo.udwReqSeq = stFrom.udwReqSeq;
    stTo.udwIsMonitored = stFrom.udwIsMonitored;
    stTo.udwCardNum = stFrom.udwCardNum;
    stTo.udwFingerprintNum = stFrom.udwFingerprintNum;
    stTo.udwType = stFrom.udwType;
    copyTextField(stTo.szPersonName, stFrom.szPersonName);
    copyTextField(stTo.szPersonCode, stFrom.szPersonCode);
    copyTextField(stTo.szBirthday, stFrom.szBirthday);
    copyTextField(stTo.szRemarks, stFrom.szRemarks);
    copyTextField(stTo.szTelephone, stFrom.szTelephone);
    copyTextField(stTo.szAddress, stFrom.szAddress);
    copyTextField(stTo.szDesc, stFrom.szDesc);
    // The region, staff and visitor blocks with the reserved span after each.
    const auto block = [&](const void *pFirst, const void *pEnd) {
        const size_t udwFrom = static_cast<const char *>(pFirst) - reinterpret_cast<const char *>(&stFrom);
        const size_t udwLen = static_cast<const char *>(pEnd) - static_cast<const char *>(pFirst);
        std::memcpy(reinterpret_cast<char *>(&stTo) + udwFrom, pFirst, udwLen);
    };
    block(stFrom.szNation, &stFrom.udwTimeTemplateNum);
    block(stFrom.szStaffNumber, &stFrom.udwVisitorCount);
    block(&stFrom.udwVisitorCount, stFrom.szDesc);

    handOverArray(stFrom.udwTimeTemplateNum, stFrom.pstTimeTemplateList, stTo.udwTimeTemplateNum,
                  stTo.pstTimeTemplateList);
    handOverArray(stFrom.udwBelongLibNum, stFrom.pudwBelongLibIDList, stTo.udwBelongLibNum, stTo.pudwBelongLibIDList);
    handOverArray(stFrom.udwCustomNum, stFrom.pstCustomValueList, stTo.udwCustomNum, stTo.pstCustomValueList);

    for (uint32_t i = 0; i < stFrom.udwImageNum && i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
        const PersonImageInfo &stImage = stFrom.astImageList[i];
        PersonImageInfo &stSlot = stTo.astImageList[i];
        OvraFileInfo &stFile = stSlot.stImage;
        const uint32_t udwRoom = stFile.udwSize;
        stSlot.udwFaceID = stImage.udwFaceID;
        stSlot.dwModelStatus = stImage.dwModelStatus;
        stFile.udwType = stImage.stImage.udwType;
        stFile.udwLastChange = stImage.stImage.udwLastChange;
        copyTextField(stFile.szName, stImage.stImage.szName);
        copyTextField(stFile.szURL, stImage.stImage.szURL);
        const uint32_t udwSize = stImage.stImage.udwSize;
        if (stImage.stImage.pData != nullptr && udwSize != 0) {
            if (stFile.pData != nullptr && udwRoom >= udwSize) {
                std::memcpy(stFile.pData, stImage.stImage.pData, udwSize);
            } else {
                KLOG_WAR("Get Image fail, have not malloc or not enough memory for stFileInfo.pcData.[%u] [%u]", udwRoom,
                         udwSize);
            }
        }
        stFile.udwSize = udwSize;
    }
    releasePersonInfo(stFrom);
    list.popFront();
    return 0;
}

}  // namespace

// ------------------------------------------------------------------ person libraries

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibList(LPVOID lpUserID)
{
    return smartFind<CPersonAndVehicleLibQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CPersonAndVehicleLibQryList &list) { return dev.getPersonLibList(&list, kSelfDevice); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonLibList_V30(LPVOID lpUserID, UINT32 udwDevID)
{
    return smartFind<CPersonAndVehicleLibQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID)},
        [&](CVudAdaice &dev, CPersonAndVehicleLibQryList &list) { return dev.getPersonLibList(&list, udwDevID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonLibInfo(LPVOID lpFindHandle, PersonLibInfo *pstPersonLibInfo)
{
    return smartFindNext<CPersonAndVehicleLibQryList>(KV_SITE, lpFindHandle,
                                                      {KV_ARG(lpFindHandle), KV_ARG(pstPersonLibInfo)},
                                                      pstPersonLibInfo);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonLibList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_CreatePersonLibInfo(LPVOID lpUserID, PersonLibInfo *pstPersonLibInfo,
                                                          UINT32 *pudwID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonLibInfo), KV_ARG(pudwID)},
                     [&](CVudAdaice &dev) { return dev.createPersonLibInfo(pstPersonLibInfo, pudwID); });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyPersonLibInfo(LPVOID lpUserID, PersonLibList *pstPersonLibList)
{
    SmartTexts texts;
    texts.pszSuccess = "success,userID : %p";
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonLibList)},
                     [&](CVudAdaice &dev) { return dev.modifyPersonLibInfo(pstPersonLibList); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonLibInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                          FlagInfo *pstFlagInfo)
{
    SmartTexts texts;
    texts.pszBegin = "begin, userID: %p";
    texts.pszSuccess = "success, retcode: %d, userID: %p";
    texts.bSuccessCode = true;
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstFlagInfo)},
                     [&](CVudAdaice &dev) { return dev.deletePersonLibInfo(udwPersonLibID, pstFlagInfo); }, texts);
}

// ------------------------------------------------------------------ persons

KORVAL_API BOOL KORVAL_STDCALL KORVAL_AddPersonInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                    PersonInfoList *pstPersonInfoList,
                                                    PersonResultList *pstPersonResultList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonInfoList), KV_ARG(pstPersonResultList)},
                     [&](CVudAdaice &dev) {
                         return dev.addPersonInfo(udwPersonLibID, pstPersonInfoList, pstPersonResultList);
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyPersonInfo(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                       PersonInfoList *pstPersonInfoList,
                                                       PersonResultList *pstPersonResultList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonInfoList), KV_ARG(pstPersonResultList)},
                     [&](CVudAdaice &dev) {
                         return dev.modifyPersonInfo(udwPersonLibID, pstPersonInfoList, pstPersonResultList);
                     });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_DeletePersonInfo(LPVOID lpUserID, UINT32 udwPersonLibID, UINT32 udwPersonID,
                                                       UINT32 udwReserved)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) {
        return dev.deletePersonInfo(udwPersonLibID, udwPersonID, udwReserved);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPersonMemberInfo(LPVOID lpUserID, UINT32 udwPersonID,
                                                          PersonInfo *pstPersonInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstPersonInfo)},
                     [&](CVudAdaice &dev) { return dev.getPersonMemberInfo(udwPersonID, pstPersonInfo); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPersonInfoList(LPVOID lpUserID, UINT32 udwPersonLibID,
                                                          QueryCondList *pstQueryInfo,
                                                          ListQueryResult *pstQueryResultInfo)
{
    return smartFind<CPersonInfoQryList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryInfo), KV_ARG(pstQueryResultInfo)},
        [&](CVudAdaice &dev, CPersonInfoQryList &list) {
            return dev.getPersonInfoList(udwPersonLibID, pstQueryInfo, pstQueryResultInfo, &list);
        },
        false);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPersonInfo(LPVOID lpFindHandle, PersonInfo *pstPersonInfo)
{
    return smartFindNext<CPersonInfoQryList>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pstPersonInfo)},
                                             pstPersonInfo, handOverPerson);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePersonInfoList(LPVOID lpFindHandle)
{
    return smartFindClose(KV_SITE, lpFindHandle);
}
