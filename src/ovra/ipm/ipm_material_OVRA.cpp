// Information-publishing area: media materials, the server's maximum upload
// size and the upload of a material in chunks. The application drives the
// upload (task, chunks, state); nothing of a task is kept here between calls.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/ipm/ipm_common.h"

namespace ns_Velkit {

namespace {

// A material in the order a task creation sends it; the page count and the
// video length come only with lists.
constexpr OvraField kMaterial[] = {
    OVRA_U32(MediaMaterialInfo, udwID, "ID"),
    OVRA_TEXT(MediaMaterialInfo, szName, "Name"),
    OVRA_I64(MediaMaterialInfo, ddwSize, "Size"),
    OVRA_U32(MediaMaterialInfo, udwOrgID, "OrgID"),
    OVRA_U32(MediaMaterialInfo, udwTime, "Time"),
    OVRA_TEXT(MediaMaterialInfo, szUserName, "UserName"),
    OVRA_U32(MediaMaterialInfo, udwType, "Type"),
    OVRA_TEXT(MediaMaterialInfo, szThumbnailPath, "ThumbnailPath"),
    OVRA_TEXT(MediaMaterialInfo, szPreviewPath, "PreviewPath"),
    OVRA_TEXT(MediaMaterialInfo, szMD5, "MD5"),
    OVRA_U32(MediaMaterialInfo, udwPageNum, "PageNum").readOnly(),
    OVRA_U32(MediaMaterialInfo, udwVideoTimeLength, "VideoTimeLength").readOnly(),
};

constexpr const char kMaxUploadSizePath[] = "/OVRA/V1.0/IPM/MaxUploadSize";
constexpr const char kMaterialPath[] = "/OVRA/V1.0/IPM/MediaMaterial";
constexpr size_t kPathSize = 2048;

// A task ID as one path segment or query value: everything but letters,
// digits, '-' and '_' percent-encoded, so that the ID can add no parameter,
// segment or dot segment. False when the whole does not fit.
bool encodeTaskID(const char *pszTaskID, size_t udwMaxLength, std::string &strOut)
{
    static const char kHex[] = "0123456789ABCDEF";
    const size_t udwLength = strnlen(pszTaskID, udwMaxLength + 1);
    if (udwLength > udwMaxLength) {
        return false;
    }
    strOut.clear();
    for (size_t i = 0; i < udwLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(pszTaskID[i]);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_') {
            strOut += static_cast<char>(c);
        } else {
            strOut += '%';
            strOut += kHex[c >> 4];
            strOut += kHex[c & 0x0F];
        }
    }
    return true;
}

// "Num" and the first min(Num, array, 256) chunks of a task reply; Num 0
// without the array.
void readChunks(const cJSON *pData, MediaMaterialUploadStatus &stStatus)
{
    const cJSON *pChunks = jsonMember(pData, "ChunkUploadStatusList");
    if (!cJSON_IsArray(pChunks)) {
        stStatus.udwNum = 0;
        return;
    }
    const uint32_t udwTaken =
        std::min({ipm::countOf(pData, "Num"), ipm::arrayLength(pChunks), static_cast<uint32_t>(KORVAL_IPM_CHUNK_MAX)});
    const cJSON *pItem = pChunks->child;
    for (uint32_t i = 0; i < udwTaken; ++i, pItem = pItem->next) {
        pacs::readU32(pItem, "ChunkID", stStatus.astChunkUploadStatusList[i].udwChunkID);
        pacs::readU32(pItem, "UploadStatus", stStatus.astChunkUploadStatusList[i].udwUploadStatus);
    }
    stStatus.udwNum = udwTaken;
}

}  // namespace

uint32_t CIpmOVRA::setIPMMaxUploadSize(uint32_t udwMaxUploadSize)
{
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && !pacs::addU32(pBody, "MaxUploadSize", udwMaxUploadSize)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Post, kMaxUploadSizePath, pBody, true, nullptr);
}

uint32_t CIpmOVRA::getIPMMaxUploadSize(uint32_t *pudwMaxUploadSize)
{
    if (pudwMaxUploadSize == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kMaxUploadSizePath, std::string(), [&](const cJSON *pData) {
        pacs::readU32(pData, "MaxUploadSize", *pudwMaxUploadSize);
        return 0u;
    });
}

uint32_t CIpmOVRA::deleteMediaMaterial(uint32_t udwOrgID, const IDList *pstIDList, OperateResultList *pstResultList)
{
    if (pstIDList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && !(pacs::addU32(pBody, "OrgID", udwOrgID) &&
                              ipm::addIDList(pBody, "MediaMaterialNum", "MediaMaterialIDList", pstIDList))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ipm::batchDelete(*this, OVRA_HERE, kMaterialPath, pBody, pstResultList);
}

uint32_t CIpmOVRA::createMediaMaterialUploadTaskInfoList(const MediaMaterialInfo *pstMaterial,
                                                         MediaMaterialUploadStatus *pstUploadStatus)
{
    if (pstMaterial == nullptr || pstUploadStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = ipm::newBody(OVRA_HERE);
    if (pBody != nullptr && ovraWriteRecord(pBody, kMaterial, *pstMaterial) != 0) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, kMaterialPath, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    pacs::readText(reply.data(), "UploadTaskID", pstUploadStatus->szUploadTaskID);
    pacs::readU32(reply.data(), "Size", pstUploadStatus->udwSize);
    readChunks(reply.data(), *pstUploadStatus);
    return 0;
}

uint32_t CIpmOVRA::getMediaMaterialInfoList(uint32_t udwOrgID, uint32_t udwLimit, uint32_t udwOffset,
                                            CIPMMediaMaterialInfoList *pList, ListQueryResult *pstResult)
{
    OvraPath<512> path("/OVRA/V1.0/IPM/MediaMaterial?OrgID=%u&Limit=%u&Offset=%u", udwOrgID, udwLimit, udwOffset);
    return ipm::pagedListQuery(*this, OVRA_HERE, OvraVerb::Get, path, std::string(), udwLimit,
                               "MediaMaterialInfoList", kMaterial, pList, pstResult);
}

uint32_t CIpmOVRA::getMediaMaterialUploadStatus(MediaMaterialUploadStatus *pstUploadStatus)
{
    if (pstUploadStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strTaskID;
    if (!encodeTaskID(pstUploadStatus->szUploadTaskID, sizeof(pstUploadStatus->szUploadTaskID) - 1, strTaskID)) {
        KLOG_ERR("Invalid param, UploadTaskID is not terminated");
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strPath = "/OVRA/V1.0/IPM/MediaMaterial/UploadStatus?UploadTaskID=" + strTaskID;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, strPath.c_str(), std::string(), [&](const cJSON *pData) {
        pacs::readU32(pData, "Size", pstUploadStatus->udwSize);
        pacs::readU32(pData, "Status", pstUploadStatus->udwStatus);
        readChunks(pData, *pstUploadStatus);
        return 0u;
    });
}

uint32_t CIpmOVRA::uploadMediaMaterialChunk(uint32_t udwChunkID, const char *pszUploadTaskID,
                                            const char *pszFilePath, uint32_t *pudwUploadStatus)
{
    if (pszUploadTaskID == nullptr || pszFilePath == nullptr || pudwUploadStatus == nullptr) {
        KLOG_ERR("Invalid param, pszUploadTaskID : %p, pszFilePath : %p, pudwUploadStatus : %p",
                 static_cast<const void *>(pszUploadTaskID), static_cast<const void *>(pszFilePath),
                 static_cast<const void *>(pudwUploadStatus));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strTaskID;
    if (!encodeTaskID(pszUploadTaskID, sizeof(MediaMaterialUploadStatus::szUploadTaskID) - 1, strTaskID)) {
        KLOG_ERR("Invalid param, upload task ID longer than %zu characters",
                 sizeof(MediaMaterialUploadStatus::szUploadTaskID) - 1);
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize] = {};
    const int iLen = std::snprintf(szPath, sizeof(szPath), "/OVRA/V1.0/IPM/MediaMaterial/Upload/%s/Chunk/%u",
                                   strTaskID.c_str(), udwChunkID);
    if (iLen < 0 || static_cast<size_t>(iLen) >= sizeof(szPath)) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraPostFileByForm(szPath, pszFilePath, &pCreatedID, &pData, &pRoot, Envelope::StrictAs202);
    if (udwRet == 0) {
        pacs::readU32(pData, "UploadStatus", *pudwUploadStatus);
    } else {
        KLOG_ERR("operation fail, retcode : %d", static_cast<int32_t>(udwRet));
    }
    cJSON_Delete(pRoot);
    return udwRet;
}

}  // namespace ns_Velkit
