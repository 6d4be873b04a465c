// The readers that take a whole list from what a device sent, over any
// input: the structured data of one object (four object lists, each object
// with its rule, riders and lane, and the pictures) and a picture list, read
// from the input's root and from each of its members. Every count stays
// within the list that came and within the bound of one list, every picture
// within the picture memory, and what the readers allocate stays within what
// the input could describe (a size a device announces costs nothing by
// itself).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/alarm_data_tree.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

// The bytes the readers may hold per byte of input: a few records for the
// shortest element ("{}," makes a face with its rule).
constexpr size_t kBytesPerInputByte = 2048;
constexpr size_t kBytesFixed = 1 << 20;

void check(bool bHolds)
{
    if (!bHolds) {
        std::abort();
    }
}

uint32_t elementsOf(const cJSON *pObj, const char *pszKey)
{
    const cJSON *pList = pObj != nullptr ? cJSON_GetObjectItem(pObj, pszKey) : nullptr;
    return cJSON_IsArray(pList) ? static_cast<uint32_t>(cJSON_GetArraySize(pList)) : 0;
}

void checkImages(const AlarmImageInfo *pstImages, uint32_t udwNum)
{
    check((udwNum == 0) == (pstImages == nullptr));
    for (uint32_t i = 0; i < udwNum; ++i) {
        check(std::memchr(pstImages[i].szURL, '\0', sizeof(pstImages[i].szURL)) != nullptr);
        if (pstImages[i].pData != nullptr) {
            check(MEM_IsTracked(pstImages[i].pData));
            check(pstImages[i].udwSize < COvraManager::getPicMemSize());
        }
    }
}

void readStruct(const cJSON *pNode, size_t udwInput)
{
    const uint32_t udwBefore = MEM_LiveBytes();
    StructDataInfo st{};
    COvraManager::parseStructDataInfo(pNode, &st);
    check(MEM_LiveBytes() - udwBefore <= kBytesFixed + kBytesPerInputByte * udwInput);
    const cJSON *pObjInfo = cJSON_GetObjectItem(pNode, "ObjInfo");
    check(st.udwFaceNum <= elementsOf(pObjInfo, "FaceInfoList"));
    check(st.udwPersonNum <= elementsOf(pObjInfo, "PersonInfoList"));
    check(st.udwNonMotorVehicleNum <= elementsOf(pObjInfo, "NonMotorVehicleInfoList"));
    check(st.udwVehicleNum <= elementsOf(pObjInfo, "VehicleInfoList"));
    check(st.udwImageNum <= elementsOf(pNode, "ImageInfoList"));
    check(st.udwImageNum <= queryListCapacity<AlarmImageInfo>());
    for (uint32_t i = 0; i < st.udwFaceNum; ++i) {
        const SmartRuleInfo *pRule = st.pstFaceInfoList[i].pstRuleInfo;
        check(pRule == nullptr || (pRule->udwPointNum == 0) == (pRule->pstPointList == nullptr));
    }
    for (uint32_t i = 0; i < st.udwNonMotorVehicleNum; ++i) {
        const SingleNonMotorVehInfo &stVeh = st.pstNonMotorVehicleInfoList[i];
        check((stVeh.udwPersonOnNoVehicleNum == 0) == (stVeh.pstPersonOnNoVehicleInfoList == nullptr));
    }
    checkImages(st.pstImageInfoList, st.udwImageNum);
    releaseStructDataInfo(st);
}

void readPictures(const cJSON *pArray)
{
    uint32_t udwNum = cJSON_IsArray(pArray) ? static_cast<uint32_t>(cJSON_GetArraySize(pArray)) : 0;
    if (udwNum == 0) {
        return;
    }
    AlarmImageInfo *pstImages = COvraManager::parseAlarmImageList(pArray, udwNum, true);
    checkImages(pstImages, udwNum);
    releaseImageList(pstImages, udwNum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    cJSON *pTree = cJSON_Parse(text.c_str());
    if (pTree == nullptr) {
        return 0;
    }
    readStruct(pTree, size);
    readPictures(pTree);
    for (const cJSON *pEntry = pTree->child; pEntry != nullptr; pEntry = pEntry->next) {
        readStruct(pEntry, size);
        readPictures(pEntry);
    }
    cJSON_Delete(pTree);
    return 0;
}
