// The unfiled area: the face feature library files of a channel and the
// channel permissions of a platform user.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"
#include "src/ovra/system/unfiled_lists.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;

constexpr OvraField kGalley[] = {
    OVRA_TEXT(FaceGalleyInfo, szGalleyID, "GalleyID"),
    OVRA_U32(FaceGalleyInfo, udwGalleyType, "GalleyType"),
    OVRA_U32(FaceGalleyInfo, udwFeatureFileDataLength, "FeatureFileDataLength"),
    OVRA_TEXT(FaceGalleyInfo, szFeatureVersion, "FeatureVersion"),
    OVRA_TEXT(FaceGalleyInfo, szFeatureFileDataMD5, "FeatureFileDataMD5"),
};

constexpr OvraField kPermission[] = {
    OVRA_I32(PermissionInfo, dwID, "ID"),
    OVRA_I32(PermissionInfo, dwPermission, "Permission"),
};

// The feature file path of a channel.
OvraPath<kPathSize> galleyFilePath(int32_t dwChannelID)
{
    return OvraPath<kPathSize>("/OVRA/V1.0/Channels/%d/Smart/FaceRecognition/FeatureGalleyFile", dwChannelID);
}

}  // namespace

// ---- face feature library files --------------------------------------------------

uint32_t CUnfiledOVRA::getFaceFeatureList(CFaceFeatureQryList *pList, int32_t dwChannelID, uint32_t *pudwGalleyNum)
{
    if (pList == nullptr || pudwGalleyNum == nullptr) {
        KLOG_ERR("Invalid param, pList : %p, pudwGalleyNum : %p", static_cast<void *>(pList),
                 static_cast<void *>(pudwGalleyNum));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<kPathSize> path("/OVRA/V1.0/Channels/%d/Smart/FaceRecognition/FeatureInfo", dwChannelID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        CJsonFunc::GetUIntByKey(pData, "GalleyNum", *pudwGalleyNum);
        if (*pudwGalleyNum == 0) {
            KLOG_ERR("GalleyNum is NULL");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pArray = jsonMember(pData, "Galley");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("GalleyInfo is NULL");
            return KORVAL_E_FIND_END;
        }
        ovraAppendEntries(pArray, kGalley, *pList, *pudwGalleyNum);
        return 0u;
    });
}

uint32_t CUnfiledOVRA::setFaceFeatureFile(int32_t dwChannelID, const char *pcFilePath)
{
    if (pcFilePath == nullptr) {
        KLOG_ERR("fail, pcFilePath is NULL");
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraPostMimeAll(galleyFilePath(dwChannelID), pcFilePath, &pCreatedID, &pData, &pRoot);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        KLOG_ERR("operation fail, retcode : %d", udwRet);
    }
    return udwRet;
}

uint32_t CUnfiledOVRA::deleteFaceFeatureFile(int32_t dwChannelID)
{
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, galleyFilePath(dwChannelID), std::string());
}

// ---- channel permissions -------------------------------------------------------------

uint32_t CUnfiledOVRA::getChlPermissionList(const char *pszUsername, CChnPermissionQryList *pList)
{
    return getPermissionsAt("/OVRA/V1.0/System/Security/User/ChannelPermission?UserName=", pszUsername, pList,
                            nullptr);
}

uint32_t CUnfiledOVRA::getChlPermissionListV30(const char *pszUsername, CChnPermissionQryList *pList)
{
    return getPermissionsAt("/OVRA/V1.2/System/Security/User/ChannelPermission?UserName=", pszUsername, pList,
                            nullptr);
}

uint32_t CUnfiledOVRA::getPermissionList(const char *pszUsername, int32_t dwRevision, CChnPermissionQryList *pList,
                                         uint32_t *pudwBasePermission)
{
    const char *pszPrefix = nullptr;
    if (dwRevision == 1) {
        pszPrefix = "/OVRA/V1.1/System/Security/User/Permission?UserName=";
    } else if (dwRevision == 2) {
        pszPrefix = "/OVRA/V1.2/System/Security/User/Permission?UserName=";
    }
    // Another revision has no request; nothing is sent.
    if (pszPrefix == nullptr || pudwBasePermission == nullptr) {
        KLOG_ERR("Invalid param, revision : %d, pudwBasePermission : %p", dwRevision,
                 static_cast<void *>(pudwBasePermission));
        return KORVAL_E_INVALID_PARAM;
    }
    return getPermissionsAt(pszPrefix, pszUsername, pList, pudwBasePermission);
}

uint32_t CUnfiledOVRA::getPermissionsAt(const char *pszPrefix, const char *pszUsername, CChnPermissionQryList *pList,
                                        uint32_t *pudwBasePermission)
{
    if (pszUsername == nullptr || pList == nullptr) {
        KLOG_ERR("Invalid param, pszUsername : %p, pList : %p", static_cast<const void *>(pszUsername),
                 static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[kPathSize];
    // A name that no longer fits once encoded would ask for another user.
    if (!ovraQueryPath(pszPrefix, pszUsername, szPath, sizeof(szPath))) {
        KLOG_ERR("Invalid param, user name of %zu characters", std::strlen(pszUsername));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        if (pudwBasePermission != nullptr) {
            CJsonFunc::GetUIntByKey(pData, "BasePermission", *pudwBasePermission);
        }
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum == 0) {
            KLOG_ERR("Channel Num : 0, url");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pArray = jsonMember(pData, "ChannelPermissionList");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("Channel Permission List is NULL, url");
            return KORVAL_E_JSON_NODE;
        }
        ovraAppendEntries(pArray, kPermission, *pList, dwNum > 0 ? static_cast<uint32_t>(dwNum) : 0);
        return 0u;
    });
}

}  // namespace ns_Velkit
