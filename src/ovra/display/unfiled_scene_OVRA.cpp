// The older "Manage" scenes of a TV wall under "/OVRA/V1.0/Manage/TVWalls/%u/Scenes"
// (list, create, rename, status, save, delete a list) and the overview of a
// wall's current scene: its windows, window groups and what each window
// shows, into the caller's arrays.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/ovra_id_list.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"
#include "src/ovra/display/vled_board.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 512;

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

std::string fieldText(const char *pszField, size_t uSize) { return std::string(pszField, strnlen(pszField, uSize)); }

// ---- the current scene's overview

// The scene's own windows and the member windows of a group: the member
// windows carry no zoom type or split index, and name a missing part in
// their own words.
constexpr OvraField kTopLeft[] = {
    OVRA_U32(ZRSceneWindowInfo, udwTopLeftX, "X"),
    OVRA_U32(ZRSceneWindowInfo, udwTopLeftY, "Y"),
};
constexpr OvraField kBotRight[] = {
    OVRA_U32(ZRSceneWindowInfo, udwBotRightX, "X"),
    OVRA_U32(ZRSceneWindowInfo, udwBotRightY, "Y"),
};
constexpr OvraField kSceneWindowArea[] = {
    OVRA_OBJ(ZRSceneWindowInfo, "TopLeft", kTopLeft).required(KORVAL_E_JSON_NODE, "failed, top left is null"),
    OVRA_OBJ(ZRSceneWindowInfo, "BotRight", kBotRight).required(KORVAL_E_JSON_NODE, "failed, bottom right is null"),
};
constexpr OvraField kMemberWindowArea[] = {
    OVRA_OBJ(ZRSceneWindowInfo, "TopLeft", kTopLeft).required(KORVAL_E_JSON_NODE, "failed, top left is null"),
    OVRA_OBJ(ZRSceneWindowInfo, "BotRight", kBotRight).required(KORVAL_E_JSON_NODE, "failed, BotRightis null"),
};
constexpr OvraField kWindowKeys[] = {
    OVRA_U32(ZRSceneWindowInfo, udwID, "ID"),
    OVRA_TEXT(ZRSceneWindowInfo, szName, "Name"),
    OVRA_U32(ZRSceneWindowInfo, udwWindowType, "WindowType"),
    OVRA_U32(ZRSceneWindowInfo, udwStatus, "Status"),
    OVRA_U32(ZRSceneWindowInfo, udwDecodeChlID, "DecodeChlID"),
    OVRA_U32(ZRSceneWindowInfo, udwSplitScreenMod, "SplitScreenMod"),
    OVRA_U32(ZRSceneWindowInfo, udwLayer, "Layer"),
    OVRA_U32(ZRSceneWindowInfo, udwTransparency, "Transparency"),
};
constexpr OvraField kZoomAndSplit[] = {
    OVRA_U32(ZRSceneWindowInfo, udwZoomType, "ZoomType"),
    OVRA_U32(ZRSceneWindowInfo, udwSplitIndex, "SplitIndex"),
};
constexpr OvraField kSceneWindowAreaInfo[] = {
    OVRA_OBJ(ZRSceneWindowInfo, "AreaInfo", kSceneWindowArea).required(KORVAL_E_JSON_NODE, "failed, area is null"),
};
constexpr OvraField kMemberWindowAreaInfo[] = {
    OVRA_OBJ(ZRSceneWindowInfo, "AreaInfo", kMemberWindowArea).required(KORVAL_E_JSON_NODE, "failed, AreaInfo is null"),
};

uint32_t readWindow(const cJSON *pItem, ZRSceneWindowInfo &stWnd, bool bMember)
{
    (void)ovraReadRecord(pItem, kWindowKeys, stWnd);
    if (!bMember) {
        (void)ovraReadRecord(pItem, kZoomAndSplit, stWnd);
    }
    return ovraReadRecord(pItem, bMember ? kMemberWindowAreaInfo : kSceneWindowAreaInfo, stWnd);
}

// Hand-built (with readRequiredList): every announced entry is required, and a missing one ends the read.
const cJSON *required(const cJSON *pObj, const char *pszKey, const char *pszMissing)
{
    const cJSON *pNode = jsonMember(pObj, pszKey);
    if (pNode == nullptr || cJSON_IsNull(pNode)) {
        KLOG_ERR("%s", pszMissing);
        return nullptr;
    }
    return pNode;
}

// The list under pszKey, required when udwCount is above 0; each of its
// first udwCount elements is required and read by read(element, entry).
template <typename Entry, typename Read>
uint32_t readRequiredList(const cJSON *pData, const char *pszKey, const char *pszNoList, Entry *pEntries,
                          uint32_t udwCount, Read &&read)
{
    if (udwCount == 0) {
        return 0;
    }
    const cJSON *pList = required(pData, pszKey, pszNoList);
    if (pList == nullptr) {
        return KORVAL_E_JSON_NODE;
    }
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwCount; ++i) {
        const cJSON *pItem = listItems.next();
        if (pItem == nullptr) {
            KLOG_ERR("Parse response failed, retcode: %d ", 0);
            return KORVAL_E_JSON_NODE;
        }
        const uint32_t udwRet = read(pItem, pEntries[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// One window group; its member windows come into the group's own array,
// whose capacity is the group's WindowNum.
// Hand-built: the member count key ends in a blank, and a count beyond the room gives the count needed.
uint32_t readGroup(const cJSON *pItem, ZRGroupWindowInfo &stGroup)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "GroupWindowID", stGroup.udwGroupWindowID);
    (void)CJsonFunc::GetUIntByKey(pItem, "Status", stGroup.udwStatus);
    (void)CJsonFunc::GetUIntByKey(pItem, "SequenceID", stGroup.udwSequenceID);
    (void)CJsonFunc::GetUIntByKey(pItem, "SequenceStatus", stGroup.udwSequenceStatus);
    // The device names the member count with a trailing blank.
    uint32_t udwMembers = 0;
    (void)CJsonFunc::GetUIntByKey(pItem, "GroupWindowNum ", udwMembers);
    if (udwMembers > stGroup.udwWindowNum) {
        KLOG_ERR("WindowNum: %u < %u ", stGroup.udwWindowNum, udwMembers);
        stGroup.udwWindowNum = udwMembers;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    const cJSON *pMembers = required(pItem, "GroupWindowInfoList", "GroupWindowInfoList is NULL");
    if (pMembers == nullptr) {
        return KORVAL_E_JSON_NODE;
    }
    const uint32_t udwNum = std::min(udwMembers, static_cast<uint32_t>(std::max(cJSON_GetArraySize(pMembers), 0)));
    if (udwNum != 0 && stGroup.pstWindowInfo == nullptr) {
        KLOG_ERR("GroupWindowID : %u, pstWindowInfo is NULL, WindowNum : %u", stGroup.udwGroupWindowID, udwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    stGroup.udwWindowNum = udwNum;
    CJsonCursor membersItems(pMembers);
    for (uint32_t j = 0; j < udwNum; ++j) {
        const cJSON *pMember = membersItems.next();
        if (pMember == nullptr) {
            continue;
        }
        const uint32_t udwRet = readWindow(pMember, stGroup.pstWindowInfo[j], true);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// One board of the overview: its area with both corners, its background
// and its font are required here; the clock style is read only into a block
// the record points to.
// Hand-built: the parts are required before the shared board reader runs.
uint32_t readBoard(const cJSON *pItem, ZRVirtualLEDInfo &stBoard)
{
    const cJSON *pArea = jsonMember(pItem, "Area");
    if (pArea == nullptr) {
        KLOG_ERR("Parse response failed, retcode: %d", 0);
        return KORVAL_E_JSON_NODE;
    }
    for (const cJSON *pNode : {jsonMember(pArea, "TopLeft"), jsonMember(pArea, "BottomRight"),
                               jsonMember(pItem, "Background"), jsonMember(pItem, "FontInfo")}) {
        if (pNode == nullptr) {
            KLOG_ERR("Parse response failed, retcode: %d ", 0);
            return KORVAL_E_JSON_NODE;
        }
    }
    vledReadBoard(pItem, stBoard);
    return 0;
}

uint32_t readChannel(const cJSON *pItem, ZRSceneVideoInChannel &stChannel)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "WindowID", stChannel.udwWindowID);
    (void)CJsonFunc::GetUIntByKey(pItem, "SequenceID", stChannel.udwSequenceID);
    (void)CJsonFunc::GetUIntByKey(pItem, "SequenceStatus", stChannel.udwSequenceStatus);
    const cJSON *pSource = jsonMember(pItem, "VideoInSourceInfo");
    if (pSource != nullptr) {
        ZRPaneInfo &stPane = stChannel.stPaneInfo;
        (void)CJsonFunc::GetUIntByKey(pSource, "PaneID", stPane.udwPaneID);
        (void)CJsonFunc::GetINT32(pSource, "VideoInChannelID", stPane.dwVideoInChannelID);
        (void)CJsonFunc::GetUIntByKey(pSource, "StreamID", stPane.udwStreamID);
        (void)CJsonFunc::GetUIntByKey(pSource, "SessionID", stPane.udwSessionID);
        (void)CJsonFunc::GetUIntByKey(pSource, "TransMode", stPane.udwTransMode);
        (void)CJsonFunc::GetUIntByKey(pSource, "SessionType", stPane.udwSessionType);
    }
    return 0;
}

// Hand-built: four counts must all fit before any list is read, else all four go back as needed.
uint32_t readCurrentScene(const cJSON *pData, ZRTVWallCurrentScene &stScene)
{
    uint32_t udwLEDs = 0;
    uint32_t udwWindows = 0;
    uint32_t udwGroups = 0;
    uint32_t udwChannels = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "VirtualLEDNum", udwLEDs);
    (void)CJsonFunc::GetUIntByKey(pData, "WindowNum", udwWindows);
    (void)CJsonFunc::GetUIntByKey(pData, "GroupWindowNum", udwGroups);
    (void)CJsonFunc::GetUIntByKey(pData, "VideoInChannelNum", udwChannels);
    if (udwLEDs > stScene.udwVirtualLEDNum || udwWindows > stScene.udwWindowNum ||
        udwGroups > stScene.udwGroupWindowNum || udwChannels > stScene.udwVideoInChannelNum) {
        stScene.udwVirtualLEDNum = udwLEDs;
        stScene.udwWindowNum = udwWindows;
        stScene.udwGroupWindowNum = udwGroups;
        stScene.udwVideoInChannelNum = udwChannels;
        KLOG_ERR("Need more memory Parse response failed");
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    // A count the device has for an array the caller did not give could
    // only be written through null.
    if ((udwLEDs != 0 && stScene.pstVirtualLEDInfo == nullptr) ||
        (udwWindows != 0 && stScene.pstWindowInfo == nullptr) ||
        (udwGroups != 0 && stScene.pstGroupWindowInfo == nullptr) ||
        (udwChannels != 0 && stScene.pstVideoInChannel == nullptr)) {
        KLOG_ERR(
            "Parse response failed, a list without its array, VirtualLEDNum : %u, WindowNum : %u, "
            "GroupWindowNum : %u, VideoInChannelNum : %u",
            udwLEDs, udwWindows, udwGroups, udwChannels);
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = readRequiredList(pData, "VirtualLEDInfoList", "VirtualLEDInfoList is NULL",
                                       stScene.pstVirtualLEDInfo, udwLEDs, readBoard);
    if (udwRet == 0) {
        udwRet = readRequiredList(
            pData, "SceneWindowInfoList", "Parse response failed, retcode: 0 ", stScene.pstWindowInfo, udwWindows,
            [](const cJSON *pItem, ZRSceneWindowInfo &stWnd) { return readWindow(pItem, stWnd, false); });
    }
    if (udwRet == 0) {
        udwRet = readRequiredList(pData, "SceneGroupWindowInfoList", "Parse response failed, retcode: 0 ",
                                  stScene.pstGroupWindowInfo, udwGroups, readGroup);
    }
    if (udwRet == 0) {
        udwRet = readRequiredList(pData, "VideoInChannelInfoList", "Parse response failed, retcode: 0 ",
                                  stScene.pstVideoInChannel, udwChannels, readChannel);
    }
    if (udwRet != 0) {
        return udwRet;
    }
    stScene.udwVirtualLEDNum = udwLEDs;
    stScene.udwWindowNum = udwWindows;
    stScene.udwGroupWindowNum = udwGroups;
    stScene.udwVideoInChannelNum = udwChannels;
    return 0;
}

}  // namespace

uint32_t CUnfiledOVRA::getZRSceneCfgList(uint32_t udwTVWallID, CZRSceneInfoQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<kPathSize> path("/OVRA/V1.0/Manage/TVWalls/%u/Scenes", udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) -> uint32_t {
        // Hand-built: every announced scene gets a record, an empty one where the list falls short.
        uint32_t udwNums = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Nums", udwNums);
        const cJSON *pScenes = jsonMember(pData, "SceneInfos");
        if (udwNums != 0 && pScenes == nullptr) {
            KLOG_ERR("failed, SceneInfos is NULL");
            return KORVAL_E_JSON_NODE;
        }
        // Every announced scene gets a record, an empty one where the list
        // falls short, as long as the list takes them.
        CJsonCursor scenes(pScenes);
        for (uint32_t i = 0; i < udwNums; ++i) {
            ZRSceneShortInfo stScene{};
            const cJSON *pItem = scenes.next();
            if (pItem != nullptr) {
                (void)CJsonFunc::GetUIntByKey(pItem, "SceneID", stScene.udwID);
                (void)CJsonFunc::GetStringByKey(pItem, "Name", sizeof(stScene.szName), stScene.szName);
                (void)CJsonFunc::GetUIntByKey(pItem, "Status", stScene.udwStatus);
            }
            if (!pList->push(stScene)) {
                break;
            }
        }
        return 0u;
    });
}

uint32_t CUnfiledOVRA::createZRSceneInfo(uint32_t udwTVWallID, ZRSceneBase *pstSceneBase, uint32_t *pudwLastChange)
{
    (void)pudwLastChange;
    if (pstSceneBase == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot != nullptr) {
        cJSON_AddStringToObject(pRoot.get(), "Name",
                                fieldText(pstSceneBase->szName, sizeof(pstSceneBase->szName)).c_str());
        cJSON_AddNumberToObject(pRoot.get(), "Status", pstSceneBase->udwStatus);
    }
    const OvraPath<kPathSize> path("/OVRA/V1.0/Manage/TVWalls/%u/Scenes", udwTVWallID);
    OvraReply oReply;
    const uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, path, pRoot.release(), true, &oReply);
    if (udwRet == 0) {
        (void)oReply.createdID(pstSceneBase->udwID);
    }
    return udwRet;
}

uint32_t CUnfiledOVRA::modifyZRSceneName(const ZRSceneBase *pstSceneInfo)
{
    if (pstSceneInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot != nullptr) {
        cJSON_AddStringToObject(pRoot.get(), "Name",
                                fieldText(pstSceneInfo->szName, sizeof(pstSceneInfo->szName)).c_str());
    }
    const OvraPath<kPathSize> path("/OVRA/V1.0/Manage/TVWalls/%u/Scenes/%u/Name", pstSceneInfo->udwTVWallID,
                                   pstSceneInfo->udwID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pRoot.release(), true, nullptr);
}

uint32_t CUnfiledOVRA::modifyZRSceneStatus(int32_t dwTimeOut, const ZRSceneBase *pstSceneInfo)
{
    if (pstSceneInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<kPathSize> path("/OVRA/V1.0/Manage/TVWalls/%u/Scenes/%u/Status", pstSceneInfo->udwTVWallID,
                                   pstSceneInfo->udwID);
    return ovraRequestWithTime(OVRA_HERE, *this, OvraVerb::Put, path, "", static_cast<uint32_t>(dwTimeOut),
                               [](const cJSON *) { return 0u; });
}

uint32_t CUnfiledOVRA::saveZRSceneInfo(uint32_t udwSceneID, uint32_t udwTVWallID)
{
    const OvraPath<kPathSize> path("/OVRA/V1.0/Manage/TVWalls/%u/Scenes/%u", udwTVWallID, udwSceneID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, " ");
}

uint32_t CUnfiledOVRA::deleteZRSceneList(uint32_t udwTVWallID, ZRIDResultList *pstSceneIDList)
{
    const OvraPath<kPathSize> path("/OVRA/V1.0/Manage/TVWalls/%u/Scenes", udwTVWallID);
    return ovraDeleteIDList(*this, OVRA_HERE, path, pstSceneIDList, "Invalid param, pstSceneIDList : %p",
                            "Result Data is NULL");
}

uint32_t CUnfiledOVRA::getZRTVWallCurrentScene(uint32_t udwTVWallID, ZRTVWallCurrentScene *pstSceneDetailInfo)
{
    if (pstSceneDetailInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<kPathSize> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/CurrentScene/DetailInfos", udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "",
                       [&](const cJSON *pData) { return readCurrentScene(pData, *pstSceneDetailInfo); });
}

}  // namespace ns_Velkit
