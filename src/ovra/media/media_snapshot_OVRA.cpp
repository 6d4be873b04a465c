// Media area: pictures fetched by URL into a file or a buffer, and the
// pictures a device stored for an alarm.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "src/core/QueryLists.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/media/snapshot_file.h"

namespace ns_Velkit {

namespace {

constexpr size_t kUrlBufferSize = 1024;
constexpr size_t kPicUrlMax = sizeof(AlarmSnapShotURL::szURL) - 1;
constexpr size_t kPicNameMax = sizeof(AlarmSnapShotURL::szName) - 1;
// The digest uri the device expects for an alarm picture, whatever its URL.
constexpr const char *kAlarmSnapshotUri = "/OVRA/V1.0/Channels/1/Alarm/Snapshot";
// Save mode of the picture-file request that asks for the caller's buffer.
constexpr uint32_t kSaveToBuffer = 1;

const char *alarmSnapshotTypeName(uint32_t udwType)
{
    uint32_t udwCount = 0;
    const CodeTextRow *pRows = alarmSnapshotTypeTable(udwCount);
    return tableTextOf(pRows, udwCount, udwType);
}

// The texts of one reader: the no-picture and the missing-list messages.
struct PicListTexts {
    const char *pszNoPicture;
    const char *pszNoList;
};

// "Num" pictures of "PicInfos", one entry each; a count beyond the list
// takes what the list holds.
// Hand-built: the entries go onto the caller's query list, and none counted answers 205.
uint32_t readPicList(const cJSON *pData, CAlarmPicQryList &lstPics, const PicListTexts &texts)
{
    uint32_t udwNum = 0;
    CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
    if (udwNum == 0) {
        KLOG_ERR(texts.pszNoPicture, KORVAL_E_FIND_HANDLE);
        return KORVAL_E_FIND_HANDLE;
    }
    const cJSON *pInfos = jsonMember(pData, "PicInfos");
    if (pInfos == nullptr) {
        KLOG_ERR("%s", texts.pszNoList);
        return KORVAL_E_JSON_NODE;
    }
    uint32_t udwIndex = 0;
    for (const cJSON *pItem = cJSON_IsArray(pInfos) ? pInfos->child : nullptr; pItem != nullptr && udwIndex < udwNum;
         pItem = pItem->next, ++udwIndex) {
        AlarmSnapShotURL stPic;
        std::memset(&stPic, 0, sizeof(stPic));
        CJsonFunc::GetStringByKey(pItem, "URL", kPicUrlMax + 1, stPic.szURL);
        CJsonFunc::GetStringByKey(pItem, "Name", kPicNameMax + 1, stPic.szName);
        int32_t dwSize = 0;
        if (CJsonFunc::GetINT32(pItem, "Size", dwSize) == 0) {
            stPic.udwSize = static_cast<UINT32>(dwSize);
        }
        lstPics.push(stPic);
    }
    return 0;
}

}  // namespace

uint32_t CMediaOVRA::saveSnapShotFileByURL(const std::string &strUrl, const char *pszFilePath)
{
    if (pszFilePath == nullptr) {
        KLOG_ERR("Invalid param, pszFilePath : %p", static_cast<const void *>(pszFilePath));
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strBounded = strUrl.substr(0, kUrlBufferSize - 1);
    std::string strReply;
    uint32_t udwRet = ovraGetFileByHeader(strBounded.c_str(), strBounded.c_str(), pszFilePath, strReply);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", udwRet);
    }
    return udwRet;
}

uint32_t CMediaOVRA::getSnapShotFileData(const std::string &strUrl, uint32_t udwBufSize, char *pszBuffer,
                                         uint32_t &udwRealSize)
{
    const std::string strBounded = strUrl.substr(0, kUrlBufferSize - 1);
    // A size beyond the signed range is as large as a buffer can be said to be.
    const int32_t dwCapacity = udwBufSize > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(udwBufSize);
    int32_t dwReceived = 0;
    uint32_t udwRet = ovraGetImageDataByHeader(strBounded.c_str(), dwCapacity, pszBuffer, &dwReceived);
    udwRealSize = dwReceived > 0 ? static_cast<uint32_t>(dwReceived) : 0;
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", udwRet);
    }
    return udwRet;
}

uint32_t CMediaOVRA::getAlarmSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics)
{
    const char *pszType = alarmSnapshotTypeName(stCond.udwAlarmType);
    if (pszType == nullptr) {
        KLOG_ERR("Get Alarm SnapShot URL fail,enAlarmType is invaild,retcode: %d", KORVAL_E_INVALID_PARAM);
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Alarm/SnapshotURL?Type=%s&Time=%lld",
                       static_cast<int32_t>(stCond.udwChannelID), pszType,
                       static_cast<long long>(stCond.ddwAlarmTime));
    // The colon of the message is a full-width one, as the device's tools log it.
    static const PicListTexts kTexts{"URL number\xA3\xBA"
                                     "0, retcode : %d, ",
                                     "URL Infos is NULL,"};
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(),
                       [&](const cJSON *pData) { return readPicList(pData, lstPics, kTexts); });
}

uint32_t CMediaOVRA::getAlarmInputSnapShotURL(const AlarmSnapShotCond &stCond, CAlarmPicQryList &lstPics)
{
    OvraPath<512> path("/OVRA/V1.0/IO/InputSwitches/%d/Alarm/SnapshotURL?Time=%lld",
                       static_cast<int32_t>(stCond.udwChannelID), static_cast<long long>(stCond.ddwAlarmTime));
    static const PicListTexts kTexts{"URL number\xA3\xBA"
                                     "0, retcode : %d",
                                     "URL Infos is NULL"};
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(),
                       [&](const cJSON *pData) { return readPicList(pData, lstPics, kTexts); });
}

uint32_t CMediaOVRA::saveSnapShotFile(const PicFileInfo &stPicFileInfo)
{
    const std::string strUrl = fieldText(stPicFileInfo.szURL, sizeof(stPicFileInfo.szURL));
    std::string strBody;
    if (stPicFileInfo.udwSaveMode != kSaveToBuffer) {
        const std::string strFile = preparePictureFile(stPicFileInfo.szFileName, sizeof(stPicFileInfo.szFileName));
        uint32_t udwRet = ovraGetFileByHeader(kAlarmSnapshotUri, strUrl.c_str(), strFile.c_str(), strBody);
        if (udwRet != 0) {
            KLOG_ERR("operation fail, retcode : %d", udwRet);
        }
        return udwRet;
    }
    uint32_t udwRet = ovraGetFileByHeader(kAlarmSnapshotUri, strUrl.c_str(), nullptr, strBody);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", udwRet);
        return udwRet;
    }
    if (stPicFileInfo.pszBuffer == nullptr || stPicFileInfo.udwBufSize == 0) {
        KLOG_ERR("Invalid param, pszBuffer : %p, udwBufSize : %u", static_cast<void *>(stPicFileInfo.pszBuffer),
                 stPicFileInfo.udwBufSize);
        return KORVAL_E_INVALID_PARAM;
    }
    std::memset(stPicFileInfo.pszBuffer, 0, stPicFileInfo.udwBufSize);
    size_t udwCopy = strBody.size() < stPicFileInfo.udwBufSize ? strBody.size() : stPicFileInfo.udwBufSize;
    std::memcpy(stPicFileInfo.pszBuffer, strBody.data(), udwCopy);
    return 0;
}

}  // namespace ns_Velkit
