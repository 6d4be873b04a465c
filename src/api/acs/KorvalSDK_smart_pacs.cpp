// Access-control exports of the smart family: remote door opening, the
// controller's pass records with their nested arrays and pictures, a
// pass-record picture by its path, and the verification templates.
#include <cstring>

#include "KorvalSDK.h"
#include "src/api/smart/smart_export_frame.h"
#include "src/ovra/media/ovra_event_records.h"

using namespace ns_Velkit;

namespace {

constexpr const char *kFindFailFmt = "failed, retcode: %d, lpUserID: %p";
constexpr const char *kPicFailFmt = "fail, retcode : %d, userID : %p";

// A queued picture goes into the caller's picture record: its fields, the
// caller's data pointer kept, and its bytes when the picture has any.
void copyPicture(const OvraFileInfo &stFrom, OvraFileInfo &stTo)
{
    BYTE *pData = stTo.pData;
    stTo = stFrom;
    stTo.pData = pData;
    if (stFrom.pData != nullptr && stFrom.udwSize != 0) {
        std::memcpy(pData, stFrom.pData, stFrom.udwSize);
    }
}

// Whether the caller's buffer cannot take a queued picture; its size is then
// written back. udwSize on entry is the capacity of pData.
bool pictureNeedsRoom(const OvraFileInfo &stFrom, OvraFileInfo &stTo)
{
    if (stFrom.udwSize == 0 || stFrom.pData == nullptr) {
        return false;
    }
    if (stTo.pData != nullptr && stTo.udwSize >= stFrom.udwSize) {
        return false;
    }
    stTo.udwSize = stFrom.udwSize;
    return true;
}

// Entries of a plain array into the caller's array.
template <typename E>
void copyEntries(const E *pFrom, uint32_t udwNum, E *pTo)
{
    if (udwNum != 0) {
        std::memcpy(static_cast<void *>(pTo), pFrom, sizeof(E) * udwNum);
    }
}

// The front pass record into the caller's record (the steps stop with 130
// or 101 and keep the record; what was copied before stays in the caller's
// arrays, and the next call delivers the record whole).
class PassRecordHandOver {
public:
    PassRecordHandOver(const ExportSite &site, void *lpFindHandle) : m_site(site), m_lpFindHandle(lpFindHandle) {}

    uint32_t operator()(CPersonVerifyInfoList &list, PersonVerificationInfo &stTo)
    {
        const PersonVerificationInfo &stFrom = list.front();
        uint32_t udwRet = checkCounts(stFrom, stTo);
        if (udwRet == 0) {
            udwRet = faces(stFrom, stTo);
        }
        if (udwRet == 0) {
            udwRet = cards(stFrom, stTo);
        }
        if (udwRet == 0) {
            udwRet = plain(stFrom.udwGateInfoNum, stFrom.pstGateInfoList, stTo.pstGateInfoList,
                           "pstCtrlGateInfo is NULL. lpFindHandle[%p]");
        }
        if (udwRet == 0) {
            udwRet = plain(stFrom.udwLibMatInfoNum, stFrom.pstLibMatInfoList, stTo.pstLibMatInfoList,
                           "pstLibMatchInfo is NULL. lpFindHandle[%p]");
        }
        if (udwRet == 0) {
            udwRet = plain(stFrom.udwTemperatureInfoNum, stFrom.pstTemperatureInfoList, stTo.pstTemperatureInfoList,
                           "pstTemperatureInfo is NULL. lpFindHandle[%p]");
        }
        if (udwRet != 0) {
            return udwRet;
        }
        std::memcpy(stTo.szReference, stFrom.szReference, sizeof(stTo.szReference));
        stTo.udwSeq = stFrom.udwSeq;
        stTo.udwChannelID = stFrom.udwChannelID;
        std::memcpy(stTo.szChannelName, stFrom.szChannelName, sizeof(stTo.szChannelName));
        stTo.udwTimestamp = stFrom.udwTimestamp;
        stTo.udwNotificationType = stFrom.udwNotificationType;
        writeCounts(stFrom, stTo);
        freeAlarmLists(list.front());
        list.popFront();
        return 0;
    }

private:
    static void writeCounts(const PersonVerificationInfo &stFrom, PersonVerificationInfo &stTo)
    {
        stTo.udwFaceInfoNum = stFrom.udwFaceInfoNum;
        stTo.udwCardInfoNum = stFrom.udwCardInfoNum;
        stTo.udwGateInfoNum = stFrom.udwGateInfoNum;
        stTo.udwLibMatInfoNum = stFrom.udwLibMatInfoNum;
        stTo.udwTemperatureInfoNum = stFrom.udwTemperatureInfoNum;
    }

    uint32_t needMore(const char *pszText)
    {
        logAt(m_site, LOG_LEVEL_ERR, pszText, m_lpFindHandle);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    uint32_t nullArray(const char *pszText)
    {
        logAt(m_site, LOG_LEVEL_ERR, pszText, m_lpFindHandle);
        return KORVAL_E_NULL_OBJECT;
    }

    uint32_t checkCounts(const PersonVerificationInfo &stFrom, PersonVerificationInfo &stTo)
    {
        const uint32_t audwFrom[] = {stFrom.udwFaceInfoNum, stFrom.udwCardInfoNum, stFrom.udwGateInfoNum,
                                     stFrom.udwLibMatInfoNum, stFrom.udwTemperatureInfoNum};
        const uint32_t audwTo[] = {stTo.udwFaceInfoNum, stTo.udwCardInfoNum, stTo.udwGateInfoNum,
                                   stTo.udwLibMatInfoNum, stTo.udwTemperatureInfoNum};
        for (uint32_t i = 0; i < 5; ++i) {
            if (audwFrom[i] != 0 && audwFrom[i] > audwTo[i]) {
                writeCounts(stFrom, stTo);
                return needMore("pstPersonVerifyInfo need more memory. lpFindHandle[%p]");
            }
        }
        return 0;
    }

    uint32_t faces(const PersonVerificationInfo &stFrom, PersonVerificationInfo &stTo)
    {
        if (stFrom.udwFaceInfoNum == 0 || stFrom.pstFaceInfoList == nullptr) {
            return 0;
        }
        if (stTo.pstFaceInfoList == nullptr) {
            return nullArray("pstCtrlFaceInfo is NULL. lpFindHandle[%p]");
        }
        bool bShort = false;
        for (uint32_t i = 0; i < stFrom.udwFaceInfoNum; ++i) {
            const CtrlFaceInfo &stFace = stFrom.pstFaceInfoList[i];
            CtrlFaceInfo &stSlot = stTo.pstFaceInfoList[i];
            if (stFace.udwFeatureNum != 0 && stSlot.udwFeatureNum < stFace.udwFeatureNum) {
                stSlot.udwFeatureNum = stFace.udwFeatureNum;
                bShort = true;
            } else if (stFace.udwFeatureNum != 0 && stSlot.pstFeatureList == nullptr) {
                return nullArray("pstCtrlFaceInfo->pstFeatureInfo is NULL. lpFindHandle[%p]");
            }
            bShort = pictureNeedsRoom(stFace.stPanoImage, stSlot.stPanoImage) || bShort;
            bShort = pictureNeedsRoom(stFace.stFaceImage, stSlot.stFaceImage) || bShort;
        }
        if (bShort) {
            return needMore("pstCtrlFaceInfo->pstFeatureInfo need more memory. lpFindHandle[%p]");
        }
        for (uint32_t i = 0; i < stFrom.udwFaceInfoNum; ++i) {
            const CtrlFaceInfo &stFace = stFrom.pstFaceInfoList[i];
            CtrlFaceInfo &stSlot = stTo.pstFaceInfoList[i];
            CtrlFaceFeature *pFeatures = stSlot.pstFeatureList;
            OvraFileInfo stPano = stSlot.stPanoImage;
            OvraFileInfo stImage = stSlot.stFaceImage;
            stSlot = stFace;
            stSlot.pstFeatureList = pFeatures;
            stSlot.stPanoImage = stPano;
            stSlot.stFaceImage = stImage;
            copyEntries(stFace.pstFeatureList, stFace.pstFeatureList != nullptr ? stFace.udwFeatureNum : 0, pFeatures);
            copyPicture(stFace.stPanoImage, stSlot.stPanoImage);
            copyPicture(stFace.stFaceImage, stSlot.stFaceImage);
        }
        return 0;
    }

    uint32_t cards(const PersonVerificationInfo &stFrom, PersonVerificationInfo &stTo)
    {
        if (stFrom.udwCardInfoNum == 0 || stFrom.pstCardInfoList == nullptr) {
            return 0;
        }
        if (stTo.pstCardInfoList == nullptr) {
            return nullArray("pstCtrlCardInfo is NULL. lpFindHandle[%p]");
        }
        bool bShort = false;
        for (uint32_t i = 0; i < stFrom.udwCardInfoNum; ++i) {
            bShort = pictureNeedsRoom(stFrom.pstCardInfoList[i].stIDImage, stTo.pstCardInfoList[i].stIDImage) || bShort;
        }
        if (bShort) {
            return needMore("pstCtrlCardInfo->stIDImage need more memory. lpFindHandle[%p]");
        }
        for (uint32_t i = 0; i < stFrom.udwCardInfoNum; ++i) {
            IDCardInfo &stSlot = stTo.pstCardInfoList[i];
            OvraFileInfo stImage = stSlot.stIDImage;
            stSlot = stFrom.pstCardInfoList[i];
            stSlot.stIDImage = stImage;
            copyPicture(stFrom.pstCardInfoList[i].stIDImage, stSlot.stIDImage);
        }
        return 0;
    }

    template <typename E>
    uint32_t plain(uint32_t udwNum, const E *pFrom, E *pTo, const char *pszNullText)
    {
        if (udwNum == 0 || pFrom == nullptr) {
            return 0;
        }
        if (pTo == nullptr) {
            return nullArray(pszNullText);
        }
        copyEntries(pFrom, udwNum, pTo);
        return 0;
    }

    const ExportSite &m_site;
    void *m_lpFindHandle;
};

}  // namespace

KORVAL_API BOOL KORVAL_STDCALL KORVAL_RemoteOpened(LPVOID lpUserID)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID)}, [&](CVudAdaice &dev) { return dev.remoteOpened(); });
}

KORVAL_API LPVOID KORVAL_STDCALL KORVAL_FindPassRecordList(LPVOID lpUserID, QueryCondList *pstQueryInfo,
                                                           ListQueryResult *pstQueryResultInfo)
{
    return smartFind<CPersonVerifyInfoList>(
        KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstQueryInfo), KV_ARG(pstQueryResultInfo)},
        [&](CVudAdaice &dev, CPersonVerifyInfoList &list) {
            return dev.getPassRecordList(pstQueryInfo, pstQueryResultInfo, &list);
        },
        false, kFindFailFmt);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindNextPassRecordInfo(LPVOID lpFindHandle, PersonVerifyInfo *pstPersonVerifyInfo)
{
    return smartFindNext<CPersonVerifyInfoList>(KV_SITE, lpFindHandle,
                                                {KV_ARG(lpFindHandle), KV_ARG(pstPersonVerifyInfo)},
                                                pstPersonVerifyInfo, PassRecordHandOver(KV_SITE, lpFindHandle));
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_FindClosePassRecordList(LPVOID lpFindHandle)
{
    return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}, "succeed, find handle : %p");
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetPerosonVerifyPic(LPVOID lpUserID, const CHAR *pcPicPath,
                                                          OvraFileInfo *pstFileInfo)
{
    SmartTexts texts;
    texts.pszFail = kPicFailFmt;
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pcPicPath), KV_ARG(pstFileInfo)},
                     [&](CVudAdaice &dev) { return dev.getPerosonVerifyPic(pcPicPath, pstFileInfo); }, texts);
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVerifyTemplateCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                           TemplateCfgInfo *pstTemplateCfgInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTemplateCfgInfo)}, [&](CVudAdaice &dev) {
        return dev.getVerifyTemplateCfg(udwTemplateID, pstTemplateCfgInfo);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_ModifyVerifyTemplateCfg(LPVOID lpUserID, UINT32 udwTemplateID,
                                                              TemplateCfgInfo *pstTemplateCfgInfo)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTemplateCfgInfo)}, [&](CVudAdaice &dev) {
        return dev.modifyVerifyTemplateCfg(udwTemplateID, pstTemplateCfgInfo);
    });
}

KORVAL_API BOOL KORVAL_STDCALL KORVAL_GetVerifyTmplBasicInfoList(LPVOID lpUserID,
                                                                 TemplateBasicInfoList *pstTemplateBasicInfoList)
{
    return smartCall(KV_SITE, lpUserID, {KV_ARG(lpUserID), KV_ARG(pstTemplateBasicInfoList)},
                     [&](CVudAdaice &dev) { return dev.getVerifyTmplBasicInfoList(pstTemplateBasicInfoList); });
}
