#include "src/api/smart/struct_data_copy.h"

#include <cstring>

namespace ns_Velkit {

void copyPicture(uint32_t udwSize, const uint8_t *pData, uint32_t &udwCallerSize, uint8_t *pCallerData)
{
    if (pData != nullptr && pCallerData != nullptr && udwSize > 0 && udwSize <= udwCallerSize) {
        std::memcpy(pCallerData, pData, udwSize);
        udwCallerSize = udwSize;
    } else {
        udwCallerSize = 0;
    }
}

namespace {

// A picture record copied whole over the caller's, keeping the caller's
// buffer, whose capacity is the caller's udwSize.
template <typename Rec>
void copyKeepingBuffer(const Rec &stFrom, Rec &stTo)
{
    uint8_t *pBuffer = stTo.pData;
    uint32_t udwRoom = stTo.udwSize;
    stTo = stFrom;
    stTo.pData = pBuffer;
    stTo.udwSize = udwRoom;
    copyPicture(stFrom.udwSize, stFrom.pData, stTo.udwSize, pBuffer);
}

}  // namespace

void copyFile(const OvraFileInfo &stFrom, OvraFileInfo &stTo)
{
    copyKeepingBuffer(stFrom, stTo);
}

void copyStructImage(const AlarmImageInfo &stFrom, AlarmImageInfo &stTo)
{
    copyKeepingBuffer(stFrom, stTo);
}

namespace {

// The rule of an object: its 80 bytes, but never the library's points.
void copyRule(const SmartRuleInfo *pstFrom, SmartRuleInfo *pstTo)
{
    if (pstFrom != nullptr && pstTo != nullptr) {
        SmartRulePoint *pPoints = pstTo->pstPointList;
        *pstTo = *pstFrom;
        pstTo->pstPointList = pPoints;
    }
}

void copyLane(const SmartLaneInfo *pstFrom, SmartLaneInfo *pstTo)
{
    if (pstFrom != nullptr && pstTo != nullptr) {
        *pstTo = *pstFrom;
    }
}

}  // namespace

void copyFaceObject(const SingleFaceInfo &a, SingleFaceInfo &b)
{
    SmartRuleInfo *pRule = b.pstRuleInfo;
    b = a;
    b.pstRuleInfo = pRule;
    copyRule(a.pstRuleInfo, pRule);
}

void copyPersonObject(const SinglePersonInfo &a, SinglePersonInfo &b)
{
    SmartRuleInfo *pRule = b.pstRuleInfo;
    b = a;
    b.pstRuleInfo = pRule;
    copyRule(a.pstRuleInfo, pRule);
}

void copyNonMotorObject(const SingleNonMotorVehInfo &a, SingleNonMotorVehInfo &b)
{
    SmartRuleInfo *pRule = b.pstRuleInfo;
    SmartLaneInfo *pLane = b.pstLaneInfo;
    NonMotorPersonInfo *pRiders = b.pstPersonOnNoVehicleInfoList;
    uint32_t udwRiders = b.udwPersonOnNoVehicleNum;
    b = a;
    b.pstRuleInfo = pRule;
    b.pstLaneInfo = pLane;
    b.pstPersonOnNoVehicleInfoList = pRiders;
    b.udwPersonOnNoVehicleNum = udwRiders;
    copyRule(a.pstRuleInfo, pRule);
    copyLane(a.pstLaneInfo, pLane);
    copyPlain(a.pstPersonOnNoVehicleInfoList, a.udwPersonOnNoVehicleNum, pRiders, b.udwPersonOnNoVehicleNum);
}

void copyVehicleObject(const SingleVehInfo &a, SingleVehInfo &b)
{
    SmartRuleInfo *pRule = b.pstRuleInfo;
    SmartLaneInfo *pLane = b.pstLaneInfo;
    b = a;
    b.pstRuleInfo = pRule;
    b.pstLaneInfo = pLane;
    copyRule(a.pstRuleInfo, pRule);
    copyLane(a.pstLaneInfo, pLane);
}

void copyStructData(const StructDataInfo &stFrom, StructDataInfo &stTo)
{
    copyEntries(stFrom.pstFaceInfoList, stFrom.udwFaceNum, stTo.pstFaceInfoList, stTo.udwFaceNum, copyFaceObject);
    copyEntries(stFrom.pstPersonInfoList, stFrom.udwPersonNum, stTo.pstPersonInfoList, stTo.udwPersonNum,
                copyPersonObject);
    copyEntries(stFrom.pstNonMotorVehicleInfoList, stFrom.udwNonMotorVehicleNum, stTo.pstNonMotorVehicleInfoList,
                stTo.udwNonMotorVehicleNum, copyNonMotorObject);
    copyEntries(stFrom.pstVehicleInfoList, stFrom.udwVehicleNum, stTo.pstVehicleInfoList, stTo.udwVehicleNum,
                copyVehicleObject);
    copyEntries(stFrom.pstImageInfoList, stFrom.udwImageNum, stTo.pstImageInfoList, stTo.udwImageNum,
                copyStructImage);
}

void copyPersonRecord(const OvraPersonInfo &stFrom, OvraPersonInfo &stTo)
{
    PersonTimeTemplate *pTemplates = stTo.pstTimeTemplateList;
    uint32_t udwTemplates = stTo.udwTimeTemplateNum;
    uint32_t *pLibs = stTo.pudwBelongLibIDList;
    uint32_t udwLibs = stTo.udwBelongLibNum;
    PersonCustomValue *pCustoms = stTo.pstCustomValueList;
    uint32_t udwCustoms = stTo.udwCustomNum;
    OvraFileInfo astImages[KORVAL_MAX_PERSON_IMAGE_NUM];
    for (uint32_t i = 0; i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
        astImages[i] = stTo.astImageList[i].stImage;
    }
    stTo = stFrom;
    stTo.pstTimeTemplateList = pTemplates;
    stTo.udwTimeTemplateNum = udwTemplates;
    stTo.pudwBelongLibIDList = pLibs;
    stTo.udwBelongLibNum = udwLibs;
    stTo.pstCustomValueList = pCustoms;
    stTo.udwCustomNum = udwCustoms;
    copyPlain(stFrom.pstTimeTemplateList, stFrom.udwTimeTemplateNum, pTemplates, stTo.udwTimeTemplateNum);
    copyPlain(stFrom.pudwBelongLibIDList, stFrom.udwBelongLibNum, pLibs, stTo.udwBelongLibNum);
    copyPlain(stFrom.pstCustomValueList, stFrom.udwCustomNum, pCustoms, stTo.udwCustomNum);
    for (uint32_t i = 0; i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
        stTo.astImageList[i].stImage = astImages[i];
        copyFile(stFrom.astImageList[i].stImage, stTo.astImageList[i].stImage);
    }
}

bool ridersFit(const SingleNonMotorVehInfo *pFrom, uint32_t udwNum, SingleNonMotorVehInfo *pTo)
{
    bool bFit = true;
    for (uint32_t i = 0; pFrom != nullptr && pTo != nullptr && i < udwNum; ++i) {
        const uint32_t udwNeed = pFrom[i].pstPersonOnNoVehicleInfoList != nullptr ? pFrom[i].udwPersonOnNoVehicleNum : 0;
        if (udwNeed > pTo[i].udwPersonOnNoVehicleNum && pTo[i].pstPersonOnNoVehicleInfoList != nullptr) {
            pTo[i].udwPersonOnNoVehicleNum = udwNeed;
            bFit = false;
        }
    }
    return bFit;
}

}  // namespace ns_Velkit
