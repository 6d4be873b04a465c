// The display area's audio outputs: the output of one pane (read, set,
// removed with a body), the outputs of all panes of a wall in one list, the
// audio output ports of a wall, and related device channels. Every fill is
// bounded by the caller's array; a list that does not fit is 130 with the
// needed count written back, and a count written back never claims more
// entries than were filled.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/display/display_audio.h"
#include "src/ovra/display/display_fill.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kMissingNode = 0xFFFFFFFFu;
constexpr uint32_t kMaxWinAudioOutputs = KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT;
constexpr const char kWallAudioOutputsFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/AudioOutputs";

constexpr OvraField kAudioOutput[] = {
    OVRA_U32(ZRAudioOutputInfo, udwID, "ID"),
    OVRA_U32(ZRAudioOutputInfo, udwVolum, "Volum"),
    OVRA_U32(ZRAudioOutputInfo, udwIsMute, "IsMute"),
};
constexpr OvraField kWinAudioOutput[] = {
    OVRA_U32(ZRWinAudioOutput, udwWindowID, "WindowID"),
    OVRA_U32(ZRWinAudioOutput, udwPaneID, "PaneID"),
    OVRA_SUBOBJ(ZRWinAudioOutput, stAudioOutputInfo, "AudioOutputInfo", kAudioOutput),
};
constexpr OvraField kAudioOutChn[] = {
    OVRA_U32(ZRAudioOutChnInfo, udwChannelID, "ChannelID"),
    OVRA_TEXT(ZRAudioOutChnInfo, szChannelName, "ChannelName"),
    OVRA_U32(ZRAudioOutChnInfo, udwIndex, "Index"),
    OVRA_U32(ZRAudioOutChnInfo, udwAudioPortType, "AudioPortType"),
    OVRA_U32(ZRAudioOutChnInfo, udwStatus, "Status"),
};

OvraPath<512> panePath(const ZRDisplayerID &stPane)
{
    return OvraPath<512>("/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/%u/Panes/%u/AudioOutput",
                         stPane.udwTVWallID, stPane.udwWindowID, stPane.udwPaneID);
}

OvraPath<1024> relatedPath(uint32_t udwChannelID)
{
    return OvraPath<1024>("/OVRA/V1.0/Channels/%d/System/RelatedChannel", static_cast<int32_t>(udwChannelID));
}

// How many entries of a reply list to fill: the smaller of the reply's count
// (the caller's value when the reply has none) and the list's length. More
// than the caller's capacity: 130 with the needed count in *pudwNum, nothing
// filled. Otherwise *pudwNum becomes the count filled.
uint32_t boundedFill(const cJSON *pData, const cJSON *pArray, uint32_t udwCapacity, uint32_t *pudwNum,
                     uint32_t &udwFill)
{
    udwFill = zrDeliveredCount(pData, "Num", pArray, *pudwNum);
    if (!zrFitCount(udwFill, udwCapacity, *pudwNum)) {
        KLOG_ERR("caller's array too small, capacity : %u, needed : %u", udwCapacity, udwFill);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    return 0;
}

uint32_t audioOutputBody(const ZRAudioOutputInfo &stInfo, std::string &strBody)
{
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr && ovraWriteRecord(pBody, kAudioOutput, stInfo) != 0) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
}

// A change whose reply carries the new "LastChange" (kept as it was when it
// has none).
uint32_t lastChangeRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                             const std::string &strBody, uint32_t *pudwLastChange)
{
    return ovraRequest(site, area, enVerb, pszPath, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        return 0u;
    });
}

// A set or a removal of one pane's output: the output's keys as the body.
uint32_t changePaneAudioOutput(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb,
                               const ZRDisplayerID *pstDisplayerID, const ZRAudioOutputInfo *pstAudioOutputInfo,
                               uint32_t *pudwLastChange)
{
    if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwBuilt = audioOutputBody(*pstAudioOutputInfo, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    return lastChangeRequest(site, area, enVerb, panePath(*pstDisplayerID), strBody, pudwLastChange);
}

uint32_t winAudioOutputBody(const ZRWinAudioOutputList &stList, std::string &strBody)
{
    // The record holds no more entries; a larger count would read past it.
    if (stList.udwNum > kMaxWinAudioOutputs) {
        KLOG_ERR("Audio output num : %u, more than the list holds : %u", stList.udwNum, kMaxWinAudioOutputs);
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody == nullptr) {
        return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    }
    cJSON_AddNumberToObject(pBody, "Num", stList.udwNum);
    const uint32_t udwRet = ovraAddObjects(cJSON_AddArrayToObject(pBody, "WindowAudioOutputList"),
                                           stList.astWinAudioOutput, stList.udwNum,
                                           [](cJSON *pEntry, const ZRWinAudioOutput &stEntry) {
                                               (void)ovraWriteRecord(pEntry, kWinAudioOutput, stEntry);
                                           });
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraTakeBody(pBody, true, strBody, OVRA_HERE);
}

}  // namespace

uint32_t zrSendWinAudioOutputList(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, uint32_t udwTVWallID,
                                  const ZRWinAudioOutputList *pstList, uint32_t *pudwLastChange)
{
    if (pstList == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    const uint32_t udwBuilt = winAudioOutputBody(*pstList, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const OvraPath<512> path(kWallAudioOutputsFmt, udwTVWallID);
    return lastChangeRequest(site, area, enVerb, path, strBody, pudwLastChange);
}

// ---- the audio output of one pane

uint32_t CDisplayOVRA::getAudioOutputInfo(const ZRDisplayerID *pstDisplayerID, ZRAudioOutputInfo *pstAudioOutputInfo)
{
    if (pstDisplayerID == nullptr || pstAudioOutputInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraGetRecord(*this, panePath(*pstDisplayerID), kAudioOutput, *pstAudioOutputInfo, OVRA_HERE);
}

uint32_t CDisplayOVRA::setAudioOutputInfo(const ZRDisplayerID *pstDisplayerID,
                                          const ZRAudioOutputInfo *pstAudioOutputInfo, uint32_t *pudwLastChange)
{
    return changePaneAudioOutput(OVRA_HERE, *this, OvraVerb::Put, pstDisplayerID, pstAudioOutputInfo, pudwLastChange);
}

uint32_t CDisplayOVRA::deleteAudioOutputInfo(const ZRDisplayerID *pstDisplayerID,
                                             const ZRAudioOutputInfo *pstAudioOutputInfo, uint32_t *pudwLastChange)
{
    return changePaneAudioOutput(OVRA_HERE, *this, OvraVerb::Delete, pstDisplayerID, pstAudioOutputInfo,
                                 pudwLastChange);
}

// ---- the audio outputs of a wall's panes

uint32_t CDisplayOVRA::getAudioOutputList(uint32_t udwTVWallID, ZRWinAudioOutputList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<512> path(kWallAudioOutputsFmt, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = pstList->udwNum;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            KLOG_ERR("getAudioOutputList faild, no result, ");
            pstList->udwNum = 0;
            return KORVAL_E_FIND_HANDLE;
        }
        // A reply without the list fills nothing and is no error.
        const cJSON *pArray = jsonMember(pData, "WindowAudioOutputList");
        uint32_t udwFill = 0;
        const uint32_t udwRet = boundedFill(pData, pArray, kMaxWinAudioOutputs, &pstList->udwNum, udwFill);
        if (udwRet != 0) {
            return udwRet;
        }
        ovraReadObjects(pArray, pstList->astWinAudioOutput, udwFill,
                        [](const cJSON *pItem, ZRWinAudioOutput &stEntry, uint32_t) {
                            (void)ovraReadRecord(pItem, kWinAudioOutput, stEntry);
                        });
        return 0u;
    });
}

uint32_t CDisplayOVRA::setAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList,
                                          uint32_t *pudwLastChange)
{
    return zrSendWinAudioOutputList(OVRA_HERE, *this, OvraVerb::Put, udwTVWallID, pstList, pudwLastChange);
}

// ---- the audio output ports of a wall

uint32_t CDisplayOVRA::getAudioOutChnInfoList(uint32_t udwTVWallID, CAudioOutChnQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%d/AudioOutputChannels",
                              static_cast<int32_t>(udwTVWallID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, "", [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "AudioOutNum", dwNum);
        if (dwNum == 0) {
            KLOG_ERR("AudioOut Num is NULL");
            return KORVAL_E_FIND_END;
        }
        const cJSON *pArray = jsonMember(pData, "AudioOutInfoList");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("AudioOutInfoList is NULL");
            return kMissingNode;
        }
        // The list's own length counts, whatever the count says.
        const cJSON *pItem = nullptr;
        cJSON_ArrayForEach(pItem, pArray)
        {
            ZRAudioOutChnInfo stInfo{};
            (void)ovraReadRecord(pItem, kAudioOutChn, stInfo);
            pList->push(stInfo);
        }
        return 0u;
    });
}

// ---- related channels

// Hand-built: each ID of the caller's array goes out as an object of its own.
uint32_t CDisplayOVRA::addRelatedChn(uint32_t udwChannelID, const ZRChnIDList *pstChnList,
                                     ZRRelatedChnResList *pstResults)
{
    if (pstChnList == nullptr || pstResults == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "Num", pstChnList->udwNum);
        // A null ID array sends an empty list with the caller's count.
        const uint32_t udwIDs = pstChnList->pudwIDs != nullptr ? pstChnList->udwNum : 0;
        if (ovraAddObjects(cJSON_AddArrayToObject(pBody, "IDs"), pstChnList->pudwIDs, udwIDs,
                           [](cJSON *pEntry, uint32_t udwID) { cJSON_AddNumberToObject(pEntry, "ID", udwID); }) != 0) {
            cJSON_Delete(pBody);
            pBody = nullptr;
        }
    }
    std::string strBody;
    const uint32_t udwBuilt = ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, relatedPath(udwChannelID), strBody, [&](const cJSON *pData) -> uint32_t {
        const cJSON *pArray = jsonMember(pData, "RelatedChannelResults");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("Result List is NULL");
            return KORVAL_E_INVALID_PARAM;
        }
        const uint32_t udwCapacity = pstResults->pstResults != nullptr ? pstResults->udwNum : 0;
        uint32_t udwFill = 0;
        const uint32_t udwRet = boundedFill(pData, pArray, udwCapacity, &pstResults->udwNum, udwFill);
        if (udwRet != 0) {
            return udwRet;
        }
        ovraReadObjects(pArray, pstResults->pstResults, udwFill,
                        [](const cJSON *pItem, ZRRelatedChnResult &stResult, uint32_t) {
                            const cJSON *pSrc = jsonMember(pItem, "SrcChannel");
                            if (pSrc == nullptr) {
                                KLOG_WAR("SrcChannel is NULL");
                            } else {
                                (void)CJsonFunc::GetUIntByKey(pSrc, "ID", stResult.stSrcChannel.udwID);
                            }
                            const cJSON *pDst = jsonMember(pItem, "DstChannel");
                            if (pDst == nullptr) {
                                KLOG_WAR("DstChannel is NULL");
                            } else {
                                (void)CJsonFunc::GetUIntByKey(pDst, "ID", stResult.stDstChannel.udwID);
                            }
                            (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", stResult.udwResultCode);
                        });
        return 0u;
    });
}

uint32_t CDisplayOVRA::getRelatedChn(uint32_t udwChannelID, ZRChnIDList *pstChnList)
{
    if (pstChnList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, relatedPath(udwChannelID), "", [&](const cJSON *pData) -> uint32_t {
        const cJSON *pArray = jsonMember(pData, "IDs");
        if (!cJSON_IsArray(pArray)) {
            KLOG_ERR("Result List is NULL");
            return KORVAL_E_INVALID_PARAM;
        }
        if (pstChnList->pudwIDs == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        uint32_t udwFill = 0;
        const uint32_t udwRet = boundedFill(pData, pArray, pstChnList->udwNum, &pstChnList->udwNum, udwFill);
        if (udwRet != 0) {
            return udwRet;
        }
        ovraReadObjects(pArray, pstChnList->pudwIDs, udwFill, [](const cJSON *pItem, uint32_t &udwID, uint32_t) {
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", udwID);
        });
        return 0u;
    });
}

}  // namespace ns_Velkit
