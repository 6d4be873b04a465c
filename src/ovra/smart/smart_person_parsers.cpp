// Readers of the person records devices push: person events with their face
// pass records, library persons, face snapshots with the matched member, the
// passages of face gates, and the face and body items of structured data.
// A missing key leaves its field at the default written first.
#include <cstring>

#include "common/bp/log_writer.h"
#include "src/ovra/media/push_body.h"
#include "src/ovra/media/push_readers.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

using namespace push_read;

namespace {

constexpr uint32_t kUnset = 255;
constexpr uint32_t kNoType = 0xFFFFFFFF;
constexpr uint32_t kCtrlFeatureChars = 512;

// A picture of a person or a gate: read with parseFileInfo when the key is
// there.
uint32_t readFile(const cJSON *pObj, const char *pszKey, OvraFileInfo &stFile)
{
    const cJSON *pItem = child(pObj, pszKey);
    return pItem != nullptr ? COvraManager::parseFileInfo(pItem, &stFile) : 0;
}

// A member or small snapshot picture: Name (and URL), Size, and data of up
// to the work size, kept without a terminating zero byte. 0 also when the
// picture does not fit (no data then); 105 when memory runs out.
uint32_t readSnapshotPicture(const cJSON *pPic, uint32_t udwWorkSize, bool bURL, const char *pszSizeError,
                             OvraFileInfo &stFile)
{
    readText(pPic, "Name", stFile.szName);
    if (bURL) {
        readText(pPic, "URL", stFile.szURL);
    }
    readUInt(pPic, "Size", stFile.udwSize);
    if (stFile.udwSize == 0 || stFile.udwSize > udwWorkSize) {
        KLOG_WAR(pszSizeError, stFile.udwSize);
        return 0;
    }
    // All Size characters of the text: a width of Size would drop the last.
    std::vector<uint8_t> bytes;
    (void)decodeKey(pPic, "Data", stFile.udwSize, stFile.udwSize + 1, bytes);
    stFile.udwSize = static_cast<uint32_t>(bytes.size());
    if (bytes.empty() || stFile.pData != nullptr) {
        return 0;
    }
    stFile.pData = trackedCopy(bytes, bytes.size());
    return stFile.pData != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}

void readCustomValue(const cJSON *pItem, PersonCustomValue &st)
{
    st.udwModelStatus = kUnset;
    readUInt(pItem, "ID", st.udwID);
    readTextWidth(pItem, "Value", sizeof(st.szValue) - 1, st.szValue);
    readUInt(pItem, "ModelStatus", st.udwModelStatus);
}

void readRegion(const cJSON *pObj, char *pszNation, char *pszProvince, char *pszCity, uint32_t udwWidth)
{
    const cJSON *pRegion = child(pObj, "Region");
    readTextWidth(pRegion, "Nation", udwWidth, pszNation);
    readTextWidth(pRegion, "Province", udwWidth, pszProvince);
    readTextWidth(pRegion, "City", udwWidth, pszCity);
}

}  // namespace

// ---- person events

uint32_t COvraManager::parsePersonEventInfo(const cJSON *pNode, PersonEventInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        KLOG_ERR("parsePersonEventInfo. Invalid param, lpUserID : %p", static_cast<const void *>(pNode));
        return KORVAL_E_INVALID_PARAM;
    }
    PersonEventInfo &st = *pstInfo;
    st.udwNotificationType = kNoType;
    readUInt(pNode, "ID", st.udwID);
    readUInt(pNode, "Timestamp", st.udwTimestamp);
    readUInt(pNode, "NotificationType", st.udwNotificationType);
    uint32_t udwFaces = 0;
    uint32_t udwFinished = 0;
    readUInt(pNode, "FaceInfoNum", udwFaces);
    readUInt(pNode, "FinishFaceNum", udwFinished);
    const cJSON *pList = child(pNode, "FinishFaceList");
    st.udwFinishFaceNum = keptCount(pList, udwFinished, KORVAL_MAX_FINISH_FACE);
    forItems(pList, st.udwFinishFaceNum,
             [&](const cJSON *pItem, uint32_t i) { readUInt(pItem, "FaceID", st.audwFinishFaceID[i]); });
    pList = child(pNode, "FaceInfoList");
    st.udwFaceInfoNum = keptCount(pList, udwFaces, KORVAL_MAX_PERSON_EVENT_FACE);
    forItems(pList, st.udwFaceInfoNum,
             [&](const cJSON *pItem, uint32_t i) { (void)praseFacePassRecordInfo(pItem, &st.astFaceInfoList[i]); });
    return 0;
}

uint32_t COvraManager::parsePersonAlarmData(const char *pszBuf, PersonEventInfo *pstInfo)
{
    const ParseFrame kFrame = {"parsePersonAlarmData. Invalid param, pszBuf : %p",
                               "parsePersonAlarmData. Invalid param, pstPersonEventInfo : %p",
                               "Parse response msg fail, return buf : %s", kErrUnspecified};
    return parseWith(pszBuf, pstInfo, kFrame, [&](const cJSON *pRoot, PersonEventInfo &st) {
        readText(pRoot, "Reference", st.szReference);
        const cJSON *pEvent = child(pRoot, "PersonEventInfo");
        if (pEvent == nullptr) {
            return 0u;
        }
        uint32_t udwRet = parsePersonEventInfo(pEvent, &st);
        if (udwRet != 0) {
            KLOG_ERR("fail, iRet:%d, pszBuf:%s", udwRet, messageLength(pszBuf).c_str());
        }
        return udwRet;
    });
}

uint32_t COvraManager::praseFaceDetection(const cJSON *pNode, FaceDetectionCap *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        KLOG_ERR("pJsFaceDetection or pstSmartCapInfo is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    FaceDetectionCap &st = *pstInfo;
    readUInt(pNode, "IsSupport", st.udwIsSupport);
    readUInt(pNode, "QualityAnalysisIsSupport", st.udwQualityAnalysisIsSupport);
    readInt(pNode, "QualityAnalysisType", st.dwQualityAnalysisType);
    readUInt(pNode, "AttributeAnalysisIsSupport", st.udwAttributeAnalysisIsSupport);
    if (st.udwAttributeAnalysisIsSupport != 0) {
        const cJSON *pSkills = child(pNode, "AttributeAnalysisSkills");
        forItems(pSkills, keptCount(pSkills, UINT32_MAX, 16), [&](const cJSON *pItem, uint32_t i) {
            st.audwAttributeAnalysisSkills[i] = cJSON_IsNumber(pItem) ? CJsonFunc::GetUIntFromJson(pItem) : 0;
        });
    }
    readUInt(pNode, "PersonSnapshotSupport", st.udwPersonSnapshotSupport);
    readUInt(pNode, "FeaturelIsSupport", st.udwFeaturelIsSupport);
    readUInt(pNode, "RecognitionIsSupport", st.udwRecognitionIsSupport);
    readInt(pNode, "FaceRecognitionType", st.dwFaceRecognitionType);
    return 0;
}

// ---- face snapshots

uint32_t COvraManager::parseFaceMemberBasicInfo(const cJSON *pNode, FaceMemberInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        KLOG_ERR("failed, param is valied");
        return KORVAL_E_JSON_NODE;
    }
    FaceMemberInfo &st = *pstInfo;
    st.udwGender = kUnset;
    st.udwIdentificationType = kUnset;
    readUInt(pNode, "ReqSeq", st.udwReqSeq);
    readUInt(pNode, "MemberID", st.udwMemberID);
    readText(pNode, "Name", st.szName);
    readUInt(pNode, "Gender", st.udwGender);
    readText(pNode, "Birthday", st.szBirthday);
    readRegion(pNode, st.szNation, st.szProvince, st.szCity, sizeof(st.szNation));
    const cJSON *pID = child(pNode, "Identification");
    readUInt(pID, "Type", st.udwIdentificationType);
    readText(pID, "Number", st.szIdentificationNumber);
    readUInt(pNode, "IsMonitored", st.udwIsMonitored);
    uint32_t udwSent = 0;
    readUInt(pNode, "CustomNum", udwSent);
    const cJSON *pList = child(pNode, "CustomValueList");
    st.udwCustomNum = keptCount(pList, udwSent, KORVAL_MAX_MEMBER_CUSTOM_VALUE);
    forItems(pList, st.udwCustomNum,
             [&](const cJSON *pItem, uint32_t i) { readCustomValue(pItem, st.astCustomValueList[i]); });
    udwSent = 0;
    readUInt(pNode, "DatabaseNum", udwSent);
    pList = child(pNode, "DatabaseIDList");
    st.udwDatabaseNum = keptCount(pList, udwSent, KORVAL_MAX_MEMBER_DATABASE);
    forItems(pList, st.udwDatabaseNum, [&](const cJSON *pItem, uint32_t i) {
        st.audwDatabaseID[i] = cJSON_IsNumber(pItem) ? CJsonFunc::GetUIntFromJson(pItem) : 0;
    });
    return 0;
}

uint32_t COvraManager::parseFaceMemberImageInfo(const cJSON *pNode, uint32_t udwWorkSize, FaceMemberInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr || udwWorkSize == 0) {
        KLOG_ERR("failed, param is valied");
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    const cJSON *pSemi = child(pNode, "Semi");
    if (pSemi != nullptr) {
        (void)readSnapshotPicture(pSemi, udwWorkSize, false, "Image Size error, imageSize = %u",
                                  pstInfo->stSemiImage);
    }
    const cJSON *pImage = child(pNode, "Image");
    if (pImage == nullptr) {
        KLOG_ERR("failed, Image is null");
        return KORVAL_E_IMAGE_EMPTY;
    }
    uint32_t udwRet =
        readSnapshotPicture(pImage, udwWorkSize, false, "Image Size error, imageSize = %u", pstInfo->stMemberImage);
    if (udwRet != 0) {
        KLOG_ERR("failed, memory new failed ");
    }
    return udwRet;
}

uint32_t COvraManager::parseSnapshotImageInfo(const cJSON *pNode, uint32_t udwWorkSize, SnapshotImageInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr || udwWorkSize == 0) {
        KLOG_ERR("failed, memory is NULL");
        return kErrUnspecified;
    }
    const cJSON *pArea = child(pNode, "Area");
    if (pArea == nullptr) {
        KLOG_ERR("Get Snapshot Image Area failed, DetailInfos is null");
        return KORVAL_E_JSON_NODE;
    }
    readUInt(pArea, "left", pstInfo->udwLeft);
    readUInt(pArea, "top", pstInfo->udwTop);
    readUInt(pArea, "right", pstInfo->udwRight);
    readUInt(pArea, "bottom", pstInfo->udwBottom);
    (void)readFile(pNode, "BigImage", pstInfo->stBigImage);
    const cJSON *pSmall = child(pNode, "SmallImage");
    if (pSmall == nullptr) {
        KLOG_WAR("Get SmallImage failed, DetailInfos is null");
        return 0;
    }
    uint32_t udwRet = readSnapshotPicture(pSmall, udwWorkSize, true,
                                          "Get Snapshot SmallImage size error, SmallImageSize = %u",
                                          pstInfo->stSmallImage);
    if (udwRet != 0) {
        KLOG_ERR("Get Snapshot Small Image data failed, memory new failed");
    }
    return udwRet;
}

uint32_t COvraManager::parseFaceSnapshotOVRAMsg(const char *pszBuf, FaceSnapshotInfo *pstReportInfo)
{
    const ParseFrame kFrame = {"param is null, Buf : %p, pstReportInfo : %p", nullptr,
                               "Failed to decode response message, Buf : %s", 202};
    return parseWith(pszBuf, pstReportInfo, kFrame, [&](const cJSON *pRoot, FaceSnapshotInfo &st) {
        const uint32_t udwWorkSize = getPicMemSize();
        readUInt(pRoot, "RecordID", st.udwRecordID);
        readUInt(pRoot, "ChannelID", st.udwChannelID);
        readText(pRoot, "ChannelName", st.szChannelName);
        readUInt(pRoot, "EventType", st.udwEventType);
        readUInt(pRoot, "PassingTime", st.udwPassingTime);
        bool bMatch = st.udwEventType == 2;
        const cJSON *pCompare = child(pRoot, "CompareInfo");
        if ((!bMatch && st.udwEventType != 1 && st.udwEventType != 4) || pCompare == nullptr) {
            return 0u;
        }
        const cJSON *pMember = bMatch ? child(pCompare, "MemberInfo") : nullptr;
        if (bMatch) {
            readUInt(pCompare, "Similarity", st.udwSimilarity);
        }
        if (pMember != nullptr) {
            uint32_t udwRet = parseFaceMemberBasicInfo(pMember, &st.stMemberInfo);
            if (udwRet != 0) {
                KLOG_ERR("Event Member Basic Info is NULL, Buf : %s", messageLength(pszBuf).c_str());
                return udwRet;
            }
            udwRet = parseFaceMemberImageInfo(pMember, udwWorkSize, &st.stMemberInfo);
            if (udwRet != 0) {
                KLOG_ERR("Event Member Image Info is NULL, Buf : %s", messageLength(pszBuf).c_str());
                return udwRet;
            }
        }
        const cJSON *pSnapshot = child(pCompare, "SnapshotImage");
        if (pSnapshot == nullptr) {
            KLOG_ERR("get Snapshot Image  failed, SnapshotImage is null");
            return uint32_t{KORVAL_E_IMAGE_EMPTY};
        }
        uint32_t udwRet = parseSnapshotImageInfo(pSnapshot, udwWorkSize, &st.stSnapshotImage);
        if (udwRet != 0) {
            KLOG_ERR("parse Snapshot Image Info failed, Buf : %s", messageLength(pszBuf).c_str());
        }
        return udwRet;
    });
}

// ---- passages of face gates

void COvraManager::parseCtrlFaceInfo(const cJSON *pList, uint32_t udwNum, CtrlFaceInfo *pstList)
{
    forItems(pList, udwNum, [&](const cJSON *pItem, uint32_t i) {
        CtrlFaceInfo &st = pstList[i];
        st.udwMaskFlag = kNoType;
        st.udwCapSrc = kUnset;
        readUInt(pItem, "ID", st.udwID);
        readUInt(pItem, "Timestamp", st.udwTimestamp);
        readUInt(pItem, "CapSrc", st.udwCapSrc);
        readFloat(pItem, "Temperature", st.fTemperature);
        readUInt(pItem, "MaskFlag", st.udwMaskFlag);
        uint32_t udwSent = 0;
        readUInt(pItem, "FeatureNum", udwSent);
        st.udwFeatureNum = readKeyList(pItem, "FeatureList", udwSent, st.pstFeatureList,
                                       [](const cJSON *pFeature, CtrlFaceFeature &stFeature) {
                                           readText(pFeature, "FeatureVersion", stFeature.szFeatureVersion);
                                           readFeature(pFeature, "Feature", kCtrlFeatureChars, kCtrlFeatureChars,
                                                       stFeature.byFeature);
                                       });
        if (st.udwFeatureNum == 0) {
            KLOG_WAR("parse fail, Feature Num:%d", udwSent);
        }
        (void)readFile(pItem, "PanoImage", st.stPanoImage);
        (void)readFile(pItem, "FaceImage", st.stFaceImage);
        const cJSON *pArea = child(pItem, "FaceArea");
        readInt(pArea, "LeftTopX", st.dwLeftTopX);
        readInt(pArea, "LeftTopY", st.dwLeftTopY);
        readInt(pArea, "RightBottomX", st.dwRightBottomX);
        readInt(pArea, "RightBottomY", st.dwRightBottomY);
    });
}

void COvraManager::parseFaceTemperatureList(const cJSON *pList, uint32_t udwNum, FaceTemperatureInfo *pstList)
{
    forItems(pList, udwNum, [&](const cJSON *pItem, uint32_t i) {
        readUInt(pItem, "RelativeFaceID", pstList[i].udwRelativeFaceID);
        readFloat(pItem, "EnvTemperature", pstList[i].fEnvTemperature);
        readFloat(pItem, "TemperatureThreshold", pstList[i].fTemperatureThreshold);
        readFloat(pItem, "BodyTemperature", pstList[i].fBodyTemperature);
    });
}

void COvraManager::parseIDCardInfoList(const cJSON *pList, uint32_t udwNum, IDCardInfo *pstList)
{
    for (uint32_t i = 0; i < udwNum; ++i) {
        pstList[i].udwCapSrc = kUnset;
        pstList[i].udwCardType = kNoType;
        pstList[i].udwGender = kUnset;
    }
    forItems(pList, udwNum, [&](const cJSON *pItem, uint32_t i) {
        IDCardInfo &st = pstList[i];
        readUInt(pItem, "ID", st.udwID);
        readUInt(pItem, "Timestamp", st.udwTimestamp);
        readUInt(pItem, "CapSrc", st.udwCapSrc);
        readUInt(pItem, "CardType", st.udwCardType);
        readText(pItem, "CardID", st.szCardID);
        readUInt(pItem, "CardStatus", st.udwCardStatus);
        readText(pItem, "Name", st.szName);
        readUInt(pItem, "Gender", st.udwGender);
        readText(pItem, "Birthday", st.szBirthday);
        readText(pItem, "ResidentialAddress", st.szResidentialAddress);
        readText(pItem, "IdentityNo", st.szIdentityNo);
        readText(pItem, "IssuingAuthority", st.szIssuingAuthority);
        readText(pItem, "IssuingDate", st.szIssuingDate);
        readText(pItem, "ValidDateStart", st.szValidDateStart);
        readText(pItem, "ValidDateEnd", st.szValidDateEnd);
        (void)readFile(pItem, "IDImage", st.stIDImage);
    });
}

void COvraManager::parseGateInfoList(const cJSON *pList, uint32_t udwNum, GateInfo *pstList)
{
    forItems(pList, udwNum, [&](const cJSON *pItem, uint32_t i) {
        GateInfo &st = pstList[i];
        st.udwCapSrc = kUnset;
        readUInt(pItem, "ID", st.udwID);
        readUInt(pItem, "Timestamp", st.udwTimestamp);
        readUInt(pItem, "CapSrc", st.udwCapSrc);
        readUInt(pItem, "InPersonCnt", st.udwInPersonCnt);
        readUInt(pItem, "OutPersonCnt", st.udwOutPersonCnt);
    });
}

void COvraManager::parseLibMatInfoList(const cJSON *pList, uint32_t udwNum, LibMatInfo *pstList)
{
    forItems(pList, udwNum, [&](const cJSON *pItem, uint32_t i) {
        LibMatInfo &st = pstList[i];
        st.udwMatchStatus = kUnset;
        st.udwGender = kUnset;
        readUInt(pItem, "ID", st.udwID);
        readUInt(pItem, "LibID", st.udwLibID);
        readUInt(pItem, "LibType", st.udwLibType);
        readUInt(pItem, "MatchStatus", st.udwMatchStatus);
        readUInt(pItem, "MatchPersonID", st.udwMatchPersonID);
        readUInt(pItem, "MatchFaceID", st.udwMatchFaceID);
        const cJSON *pPerson = child(pItem, "MatchPersonInfo");
        readText(pPerson, "PersonName", st.szPersonName);
        readUInt(pPerson, "Gender", st.udwGender);
        readText(pPerson, "CardID", st.szCardID);
        readText(pPerson, "IdentityNo", st.szIdentityNo);
        readText(pPerson, "PersonCode", st.szPersonCode);
        readUInt(pItem, "VerifyMode", st.udwVerifyMode);
    });
}

uint32_t COvraManager::parsePersonVerificationInfo(const cJSON *pNode, PersonVerificationInfo *pstInfo)
{
    if (pNode == nullptr || pstInfo == nullptr) {
        return 0;
    }
    PersonVerificationInfo &st = *pstInfo;
    st.udwNotificationType = kNoType;
    readText(pNode, "Reference", st.szReference);
    readUInt(pNode, "Seq", st.udwSeq);
    readUInt(pNode, "ChannelID", st.udwChannelID);
    readText(pNode, "ChannelName", st.szChannelName);
    readUInt(pNode, "Timestamp", st.udwTimestamp);
    readUInt(pNode, "NotificationType", st.udwNotificationType);
    st.udwFaceInfoNum = readCountedList(pNode, "FaceInfoNum", "FaceInfoList",
                                        "pJsFaceInfoList, parse fail, Face Info Num:%d", st.pstFaceInfoList,
                                        &parseCtrlFaceInfo);
    st.udwTemperatureInfoNum = readCountedList(pNode, "TemperatureInfoNum", "TemperatureInfoList",
                                               "TemperatureInfoList, parse fail, Temperature Info Num:%d",
                                               st.pstTemperatureInfoList, &parseFaceTemperatureList);
    st.udwCardInfoNum = readCountedList(pNode, "CardInfoNum", "CardInfoList",
                                        "pJsCardInfoList, parse fail, Card Info Num:%d", st.pstCardInfoList,
                                        &parseIDCardInfoList);
    st.udwGateInfoNum = readCountedList(pNode, "GateInfoNum", "GateInfoList",
                                        "GateInfoList, parse fail, Card Info Num:%d", st.pstGateInfoList,
                                        &parseGateInfoList);
    st.udwLibMatInfoNum = readCountedList(pNode, "LibMatInfoNum", "LibMatInfoList",
                                          "LibMatInfoList, parse fail, Card Info Num:%d", st.pstLibMatInfoList,
                                          &parseLibMatInfoList);
    return 0;
}

uint32_t COvraManager::parseFGAlarmData(const char *pszBuf, PersonVerificationInfo *pstInfo)
{
    if (pszBuf == nullptr || pstInfo == nullptr) {
        KLOG_ERR("Invalid param. pszRetBuf : %p", static_cast<const void *>(pszBuf));
        return kErrUnspecified;
    }
    PushBody root(pszBuf);
    if (!root) {
        KLOG_ERR("Parse response msg fail, return buf : %s", messageLength(pszBuf).c_str());
        return kErrUnspecified;
    }
    return parsePersonVerificationInfo(root.get(), pstInfo);
}

}  // namespace ns_Velkit
