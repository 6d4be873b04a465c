// The display area's standing assignments in a wall's current scene: live
// bindings of panes, sequence bindings of windows (at most 128 sources), and
// the streams a wall decodes. Sources written carry their credentials by the
// source rule (display_source.h); sources read back are unscrambled.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/display/display_bind_read.h"
#include "src/ovra/display/display_source.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr uint32_t kMissingNode = 0xFFFFFFFFu;
constexpr uint32_t kMaxSources = KORVAL_ZR_MAX_SEQ_SOURCE_NUM;
constexpr const char kWallsFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/Scenes/Windows/";

std::string fieldText(const char *pszField, size_t uSize)
{
    return std::string(pszField, strnlen(pszField, uSize));
}

struct BindPath {
    BindPath(uint32_t udwTVWallID, const char *pszRestFmt, uint32_t udwA = 0, uint32_t udwB = 0)
    {
        int n = std::snprintf(szPath, sizeof(szPath), kWallsFmt, udwTVWallID);
        if (n > 0 && static_cast<size_t>(n) < sizeof(szPath)) {
            std::snprintf(szPath + n, sizeof(szPath) - static_cast<size_t>(n), pszRestFmt, udwA, udwB);
        }
    }
    char szPath[1024] = {};
};

BindPath livePath(const ZRDisplayerID &stPane)
{
    return BindPath(stPane.udwTVWallID, "%u/Panes/%u/LiveBind", stPane.udwWindowID, stPane.udwPaneID);
}

// The keys a bound source reads back, into either record: the channel, the
// stream, the URL (a missing one leaves the text), the transport and type,
// the credentials unscrambled.
// Hand-built: the credentials come scrambled and the URL is read only when the reply has one.
template <typename Source>
void readSourceKeys(const cJSON *pSource, Source &stSource, uint32_t &udwChannel)
{
    (void)CJsonFunc::GetUIntByKey(pSource, "VideoInChannelID", udwChannel);
    (void)CJsonFunc::GetUIntByKey(pSource, "StreamID", stSource.udwStreamID);
    if (jsonMember(pSource, "URL") != nullptr) {
        (void)CJsonFunc::GetStringByKey(pSource, "URL", sizeof(stSource.szURL), stSource.szURL);
    }
    (void)CJsonFunc::GetUIntByKey(pSource, "TransMode", stSource.udwTransMode);
    zrReadSourceCredentials(pSource, stSource.szLoginName, stSource.szPIN);
    (void)CJsonFunc::GetUIntByKey(pSource, "IsMulticast", stSource.udwIsMulticast);
    (void)CJsonFunc::GetUIntByKey(pSource, "Type", stSource.udwType);
}

// ---- live bindings

// Hand-built: the source's key and its encrypted credentials stand between the record's keys.
uint32_t liveBindBody(const DevLoginInfo &stLogin, const ZRDisplayerID &stPane, const ZRVideoSource &stSource,
                      std::string &strBody)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pRoot.get(), "WindowID", stPane.udwWindowID);
    cJSON_AddNumberToObject(pRoot.get(), "PaneID", stPane.udwPaneID);
    cJSON *pSource = cJSON_AddObjectToObject(pRoot.get(), "VideoInSource");
    if (pSource == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pSource, "VideoInChannelID", stSource.udwVideoInID);
    cJSON_AddNumberToObject(pSource, "StreamID", stSource.udwStreamID);
    if (zrAddSourceKey(pSource, stLogin) != 0) {
        return KORVAL_E_NO_MEMORY;
    }
    const uint32_t udwRet =
        zrAddSourceCredentials(pSource, stLogin, stSource.udwCredentialFlag, zrCredentialsOf(stSource));
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON_AddStringToObject(pSource, "URL", fieldText(stSource.szURL, sizeof(stSource.szURL)).c_str());
    cJSON_AddNumberToObject(pSource, "TransMode", stSource.udwTransMode);
    cJSON_AddNumberToObject(pSource, "IsMulticast", stSource.udwIsMulticast);
    cJSON_AddNumberToObject(pSource, "Type", stSource.udwType);
    cJSON_AddNumberToObject(pSource, "ManageType", stSource.udwManageType);
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

// One bound source: the pane it names and the source's own keys. The
// credential flag, the decoding mode, ManageType and the text pointer stay
// as they were.
uint32_t readLiveBind(const cJSON *pData, ZRVideoSource &stSource)
{
    (void)CJsonFunc::GetUIntByKey(pData, "WindowID", stSource.stDisplayerID.udwWindowID);
    (void)CJsonFunc::GetUIntByKey(pData, "PaneID", stSource.stDisplayerID.udwPaneID);
    const cJSON *pSource = jsonMember(pData, "VideoInSource");
    if (!cJSON_IsObject(pSource)) {
        KLOG_ERR("VideoInSource is NULL");
        return kMissingNode;
    }
    readSourceKeys(pSource, stSource, stSource.udwVideoInID);
    return 0;
}

// ---- sequence bindings

// Hand-built: the session's key and each source's encrypted credentials stand between the record's keys.
uint32_t packZRSeqBind(const DevLoginInfo &stLogin, const ZRSequenceBindInfo &stBind, std::string &strBody)
{
    Tree pRoot(cJSON_CreateObject(), &cJSON_Delete);
    if (pRoot == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON_AddNumberToObject(pRoot.get(), "WindowID", stBind.udwWindowID);
    if (zrAddSourceKey(pRoot.get(), stLogin) != 0) {
        return KORVAL_E_NO_MEMORY;
    }
    cJSON *pList = cJSON_AddArrayToObject(pRoot.get(), "VideoInSourceList");
    if (pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < stBind.udwNum; ++i) {
        const ZRSequenceSource &stSource = stBind.astSources[i];
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || !cJSON_AddItemToArray(pList, pItem)) {
            cJSON_Delete(pItem);
            return KORVAL_E_NO_MEMORY;
        }
        cJSON_AddNumberToObject(pItem, "VideoInChannelID", stSource.udwVideoInChannelID);
        cJSON_AddNumberToObject(pItem, "StreamID", stSource.udwStreamID);
        const uint32_t udwRet =
            zrAddSourceCredentials(pItem, stLogin, stSource.udwCredentialFlag, zrCredentialsOf(stSource));
        if (udwRet != 0) {
            return udwRet;
        }
        cJSON_AddStringToObject(pItem, "URL", fieldText(stSource.szURL, sizeof(stSource.szURL)).c_str());
        cJSON_AddNumberToObject(pItem, "TransMode", stSource.udwTransMode);
        cJSON_AddNumberToObject(pItem, "IsMulticast", stSource.udwIsMulticast);
        cJSON_AddNumberToObject(pItem, "Type", stSource.udwType);
        cJSON_AddNumberToObject(pItem, "Preset", stSource.udwPreset);
        cJSON_AddNumberToObject(pItem, "SequenceInterval", stSource.udwSequenceInterval);
    }
    return ovraPrintJson(pRoot.get(), true, strBody) ? 0 : KORVAL_E_NO_MEMORY;
}

// "WindowID" and the first 128 sources of the item; entries beyond those
// read keep what the record had.
uint32_t readSeqBind(const cJSON *pItem, ZRSequenceBindInfo &stBind, const char *pszMissing)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "WindowID", stBind.udwWindowID);
    const cJSON *pList = jsonMember(pItem, "VideoInSourceList");
    if (!cJSON_IsArray(pList)) {
        KLOG_ERR("%s", pszMissing);
        return kMissingNode;
    }
    const uint32_t udwNum = std::min(static_cast<uint32_t>(cJSON_GetArraySize(pList)), kMaxSources);
    CJsonCursor listItems(pList);
    for (uint32_t i = 0; i < udwNum; ++i) {
        const cJSON *pSource = listItems.next();
        ZRSequenceSource &stSource = stBind.astSources[i];
        readSourceKeys(pSource, stSource, stSource.udwVideoInChannelID);
        (void)CJsonFunc::GetUIntByKey(pSource, "SequenceInterval", stSource.udwSequenceInterval);
        (void)CJsonFunc::GetUIntByKey(pSource, "Preset", stSource.udwPreset);
    }
    stBind.udwNum = udwNum;
    return 0;
}

// ---- decoded streams

constexpr OvraField kStreamSrc[] = {
    OVRA_U32(ZRStreamSrcInfo, udwVideoInChannelID, "VideoInChannelID"),
    OVRA_U32(ZRStreamSrcInfo, udwStreamType, "StreamType"),
    OVRA_TEXT(ZRStreamSrcInfo, szIPAddress, "IPAddress"),
    OVRA_U32(ZRStreamSrcInfo, udwPort, "Port"),
};
constexpr OvraField kStreamDest[] = {
    OVRA_U32(ZRStreamDestInfo, udwWindowID, "WindowID"),
    OVRA_U32(ZRStreamDestInfo, udwPaneID, "PaneID"),
    OVRA_TEXT(ZRStreamDestInfo, szIPAddress, "IPAddress"),
    OVRA_U32(ZRStreamDestInfo, udwPort, "Port"),
};
constexpr OvraField kStreamResolution[] = {
    OVRA_U32(ZRStreamResolution, udwWidth, "Width"),
    OVRA_U32(ZRStreamResolution, udwHeight, "Height"),
};

uint32_t readStream(const cJSON *pItem, ZRStreamInfo &stStream)
{
    (void)CJsonFunc::GetUIntByKey(pItem, "TaskNo", stStream.udwTaskNo);
    (void)CJsonFunc::GetUIntByKey(pItem, "Type", stStream.udwType);
    const cJSON *pSrc = jsonMember(pItem, "Src");
    if (!cJSON_IsObject(pSrc)) {
        KLOG_ERR("findZRStreamList fail, Src is NULL");
        return kMissingNode;
    }
    (void)ovraReadRecord(pSrc, kStreamSrc, stStream.stSrc);
    const cJSON *pDest = jsonMember(pItem, "Dest");
    if (!cJSON_IsObject(pDest)) {
        KLOG_ERR("findZRStreamList fail, Dest is NULL");
        return kMissingNode;
    }
    (void)ovraReadRecord(pDest, kStreamDest, stStream.stDest);
    (void)CJsonFunc::GetUIntByKey(pItem, "TransMode", stStream.udwTransMode);
    (void)CJsonFunc::GetUIntByKey(pItem, "IsMulticast", stStream.udwIsMulticast);
    const cJSON *pResolution = jsonMember(pItem, "Resolution");
    if (!cJSON_IsObject(pResolution)) {
        KLOG_ERR("findZRStreamList fail, Resolution is NULL");
        return kMissingNode;
    }
    (void)ovraReadRecord(pResolution, kStreamResolution, stStream.stResolution);
    (void)CJsonFunc::GetUIntByKey(pItem, "Frame", stStream.udwFrame);
    (void)CJsonFunc::GetUIntByKey(pItem, "EncodeFormat", stStream.udwEncodeFormat);
    (void)CJsonFunc::GetUIntByKey(pItem, "IsInvalidAfterReboot", stStream.udwIsInvalidAfterReboot);
    return 0;
}

// "Num" 0 or missing: an empty list (11).
bool listIsEmpty(const cJSON *pData, const char *pszText)
{
    uint32_t udwNum = 0;
    (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
    if (udwNum == 0) {
        KLOG_ERR("%s", pszText);
        return true;
    }
    return false;
}

// A list reply: with pszEmptyText, "Num" 0 is an empty list (11) first; the
// array is required; each item it yields is read into a zeroed record and
// appended. Records read before a failing item stay in the list.
template <typename Rec, typename List, typename Read>
uint32_t readList(const cJSON *pData, List &list, const char *pszEmptyText, const char *pszArrayKey,
                  const char *pszNoArray, Read &&read)
{
    if (pszEmptyText != nullptr && listIsEmpty(pData, pszEmptyText)) {
        return KORVAL_E_FIND_END;
    }
    const cJSON *pArray = jsonMember(pData, pszArrayKey);
    if (!cJSON_IsArray(pArray)) {
        KLOG_ERR("%s", pszNoArray);
        return kMissingNode;
    }
    const cJSON *pItem = nullptr;
    cJSON_ArrayForEach(pItem, pArray)
    {
        // Some records are large: off the stack.
        std::unique_ptr<Rec> pRec(new Rec{});
        const uint32_t udwRet = read(pItem, *pRec);
        if (udwRet != 0) {
            return udwRet;
        }
        list.push(*pRec);
    }
    return 0u;
}

// A change whose reply carries the new "LastChange".
uint32_t changeRequest(const OvraCallSite &site, COvraBase &area, OvraVerb enVerb, const char *pszPath,
                       const std::string &strBody, uint32_t *pudwLastChange)
{
    return ovraRequest(site, area, enVerb, pszPath, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
        return 0u;
    });
}

}  // namespace

uint32_t zrReadLiveBind(const cJSON *pItem, ZRVideoSource &stSource) { return readLiveBind(pItem, stSource); }

uint32_t zrReadSeqBind(const cJSON *pItem, ZRSequenceBindInfo &stBind, const char *pszMissing)
{
    return readSeqBind(pItem, stBind, pszMissing);
}

// ---- live bindings

uint32_t CDisplayOVRA::createZRLiveBindEx(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                          uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwBuilt = liveBindBody(getLoginInfo(), *pstDisplayerID, *pstVideoSource, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const BindPath path = livePath(*pstDisplayerID);
    return changeRequest(OVRA_HERE, *this, OvraVerb::Put, path.szPath, strBody, pudwLastChange);
}

uint32_t CDisplayOVRA::createZRLiveBindEX(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                          ZRLiveBindResult *pstResult)
{
    std::string strBody;
    const uint32_t udwBuilt = liveBindBody(getLoginInfo(), *pstDisplayerID, *pstVideoSource, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const BindPath path = livePath(*pstDisplayerID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path.szPath, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", pstResult->udwLastChange);
        const cJSON *pStream = jsonMember(pData, "StreamInfo");
        if (pStream == nullptr) {
            char *pszText = cJSON_PrintUnformatted(pData);
            KLOG_WAR("StreamInfo is NULL, response : %s", pszText != nullptr ? pszText : "");
            cJSON_free(pszText);
            return 0u;
        }
        (void)CJsonFunc::GetUIntByKey(pStream, "StreamID", pstResult->udwStreamID);
        return 0u;
    });
}

uint32_t CDisplayOVRA::createZRLiveBind(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                        uint32_t *pudwLastChange)
{
    if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_DBG,
                            [&]() { return createZRLiveBindEx(pstDisplayerID, pstVideoSource, pudwLastChange); });
}

uint32_t CDisplayOVRA::createZRLiveBindV30(const ZRDisplayerID *pstDisplayerID, const ZRVideoSource *pstVideoSource,
                                           ZRLiveBindResult *pstResult)
{
    if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_DBG,
                            [&]() { return createZRLiveBindEX(pstDisplayerID, pstVideoSource, pstResult); });
}

uint32_t CDisplayOVRA::getZRLiveBindVideoSource(const ZRDisplayerID *pstDisplayerID, ZRVideoSource *pstVideoSource)
{
    if (pstDisplayerID == nullptr || pstVideoSource == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const BindPath path = livePath(*pstDisplayerID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path.szPath, "",
                       [&](const cJSON *pData) { return readLiveBind(pData, *pstVideoSource); });
}

uint32_t CDisplayOVRA::deleteZRLiveBind(const ZRDisplayerID *pstDisplayerID, uint32_t *pudwLastChange)
{
    if (pstDisplayerID == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const BindPath path = livePath(*pstDisplayerID);
    return changeRequest(OVRA_HERE, *this, OvraVerb::Delete, path.szPath, "", pudwLastChange);
}

uint32_t CDisplayOVRA::getZRLiveBindList(uint32_t udwTVWallID, CLiveBindSourceList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const BindPath path(udwTVWallID, "LiveBind");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path.szPath, "", [&](const cJSON *pData) {
        return readList<ZRLiveBindInfo>(pData, *pList, nullptr, "LiveBindInfos", "LiveBindInfos is NULL",
                                        [](const cJSON *pItem, ZRLiveBindInfo &stBind) {
                                            return readLiveBind(pItem, stBind);
                                        });
    });
}

// ---- sequence bindings

uint32_t CDisplayOVRA::createZRSeqBindEx(uint32_t udwTVWallID, const ZRSequenceBindInfo *pstBindInfo,
                                         uint32_t *pudwLastChange)
{
    std::string strBody;
    const uint32_t udwBuilt = packZRSeqBind(getLoginInfo(), *pstBindInfo, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    const BindPath path(udwTVWallID, "%u/SequenceBind", pstBindInfo->udwWindowID);
    return changeRequest(OVRA_HERE, *this, OvraVerb::Put, path.szPath, strBody, pudwLastChange);
}

uint32_t CDisplayOVRA::createZRSeqBind(uint32_t udwTVWallID, const ZRSequenceBindInfo *pstBindInfo,
                                       uint32_t *pudwLastChange)
{
    if (pstBindInfo == nullptr || pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // The record holds 128 sources; a larger count would read past it.
    if (pstBindInfo->udwNum > kMaxSources) {
        KLOG_ERR("ZRSequenceBind Depacketize fail,TVWallID : %u", udwTVWallID);
        return KORVAL_E_INVALID_PARAM;
    }
    return zrSendWithSource(*this, LOG_LEVEL_DBG,
                            [&]() { return createZRSeqBindEx(udwTVWallID, pstBindInfo, pudwLastChange); });
}

uint32_t CDisplayOVRA::getZRSeqBindVideoSource(uint32_t udwTVWallID, ZRSequenceBindInfo *pstBindInfo)
{
    if (pstBindInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const BindPath path(udwTVWallID, "%u/SequenceBind", pstBindInfo->udwWindowID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path.szPath, "", [&](const cJSON *pData) {
        return readSeqBind(pData, *pstBindInfo, "VideoInSourceList is NULL");
    });
}

uint32_t CDisplayOVRA::deleteZRSeqBind(uint32_t udwTVWallID, uint32_t udwWindowID, uint32_t *pudwLastChange)
{
    if (pudwLastChange == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const BindPath path(udwTVWallID, "%u/SequenceBind", udwWindowID);
    return changeRequest(OVRA_HERE, *this, OvraVerb::Delete, path.szPath, "", pudwLastChange);
}

uint32_t CDisplayOVRA::getZRSeqBindList(uint32_t udwTVWallID, CSequenceBindSourceList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const BindPath path(udwTVWallID, "SequenceBind");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path.szPath, "", [&](const cJSON *pData) {
        return readList<ZRSequenceBindInfo>(
            pData, *pList, "findZRSequenceBind fail, SequenceList Num is NULL", "SequenceBindInfos",
            "findZRSequenceBind fail, SequenceBindInfos is NULL", [](const cJSON *pItem, ZRSequenceBindInfo &stBind) {
                return readSeqBind(pItem, stBind, "findZRSequenceBind fail, VideoInSourceList is NULL");
            });
    });
}

// ---- decoded streams

uint32_t CDisplayOVRA::getZRStreamList(uint32_t udwTVWallID, CStreamInfoList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const BindPath path(udwTVWallID, "Panes/StreamInfos");
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path.szPath, "", [&](const cJSON *pData) {
        return readList<ZRStreamInfo>(pData, *pList, "findZRStreamList fail, StreamInfos Num is 0, ", "StreamInfos",
                                      "findZRStreamList fail, StreamInfos is NULL", readStream);
    });
}

}  // namespace ns_Velkit
