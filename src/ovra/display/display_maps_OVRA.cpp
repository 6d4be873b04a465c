// The display area's base maps of a TV wall (listed with their thumbnails,
// added with picture and thumbnail as Base64, renamed and enabled, deleted,
// their picture downloaded into a file), the time templates bound to a wall,
// the KVM state of a channel and the login state of the walls.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "common/base/korval_errors.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/request/ovra_download.h"
#include "src/ovra/request/ovra_json_tables.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

using Tree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// One above the largest size allowed, because checkPart refuses sizes equal to the limit as well
// as those above it.
constexpr uint32_t kThumbnailLimit = KORVAL_ZR_MAX_THUMBNAIL_SIZE + 1;  // an add sends less than this
// The same exclusive form for the picture: exactly KORVAL_ZR_MAX_PICTURE_SIZE bytes still pass,
// one more does not.
constexpr uint32_t kPictureLimit = KORVAL_ZR_MAX_PICTURE_SIZE + 1;
// The Base64 length of the largest thumbnail: a listed one announced longer
// is not taken.
constexpr uint32_t kThumbnailTextLimit = (kThumbnailLimit - 1 + 2) / 3 * 4;

// Shared by the batch bind, the batch unbind and the listing, which differ only in the verb.
constexpr const char kTemplatesFmt[] = "/OVRA/V1.0/System/Displayer/TVWalls/%u/TimeTemplates";
constexpr const char kKVMFmt[] = "/OVRA/V1.0/Channels/%d/System/Displayer/KVMStatus";

// Common end of the replies that carry a change number. It returns 0 so that a reply handler can
// return its result directly, and a null pointer means the caller does not want the number.
uint32_t takeLastChange(const cJSON *pData, uint32_t *pudwLastChange)
{
    if (pudwLastChange != nullptr) {
        (void)CJsonFunc::GetUIntByKey(pData, "LastChange", *pudwLastChange);
    }
    return 0;
}

std::string nameText(const ZRBaseMapInfo &stInfo)
{
    // szName may fill its array without a terminator; strnlen stops at the array's end, where a
    // plain string constructor would read on.
    return std::string(stInfo.szName, strnlen(stInfo.szName, sizeof(stInfo.szName)));
}

// udwSize bytes as Base64 under pszDataKey, and the text's length under
// pszSizeKey: 0, or 105.
// Hand-built (with the base-map bodies): the picture and thumbnail go out as Base64 of the caller's bytes.
uint32_t addCoded(cJSON *pBody, const char *pData, uint32_t udwSize, const char *pszDataKey, const char *pszSizeKey)
{
    // Four characters for each started group of three bytes, and one more for a terminator: 10
    // bytes give 12 / 3 * 4 + 1 = 17. The encoder writes straight into this buffer, so it must
    // have its full size beforehand.
    std::string strCoded(static_cast<size_t>(udwSize + 2) / 3 * 4 + 1, '\0');
    const int32_t dwLen =
        CCommonFunc::Base64Encode(reinterpret_cast<const uint8_t *>(pData), udwSize, &strCoded[0]);
    // Cut to the length the encoder reported, which drops the spare terminator byte: the 10 bytes
    // above leave 16 characters.
    strCoded.resize(dwLen > 0 ? static_cast<size_t>(dwLen) : 0);
    // The size sent is that of the Base64 text, not of the bytes: a 10-byte part announces 16.
    // readThumbnail takes the listed ThumbnailSize in the same sense.
    if (cJSON_AddStringToObject(pBody, pszDataKey, strCoded.c_str()) == nullptr ||
        cJSON_AddNumberToObject(pBody, pszSizeKey, static_cast<double>(strCoded.size())) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

// A part to send: 0 when it is to be sent or left out (size 0), else the code
// that refuses the add before anything goes out.
uint32_t checkPart(uint32_t udwSize, const char *pData, uint32_t udwLimit, const char *pszName)
{
    // Size 0 means that the part is not given, and the data pointer is then not looked at.
    if (udwSize == 0) {
        return 0;
    }
    // A size without data is refused here, before addCoded would read through the pointer.
    if (pData == nullptr) {
        KLOG_ERR("Invalid param, %s is NULL, size : %u", pszName, udwSize);
        return KORVAL_E_INVALID_PARAM;
    }
    // The limits are exclusive, so the log prints udwLimit - 1, the largest size that would have
    // passed.
    if (udwSize >= udwLimit) {
        KLOG_ERR("%s too large, size : %u, limit : %u", pszName, udwSize, udwLimit - 1);
        return KORVAL_E_UPLOAD_TOO_LARGE;
    }
    return 0;
}

// The thumbnail of a listed entry: its Base64 text (ThumbnailSize characters
// announced) decoded into a tracked array the entry owns.
// Hand-built (with the list reader): the thumbnail comes as Base64 decoded into a block the entry owns.
void readThumbnail(const cJSON *pItem, uint32_t udwCodedSize, ZRBaseMapInfo &stEntry)
{
    // Cleared first so that every early return below leaves an entry without a thumbnail. None of
    // these returns is reported to the caller: a map with a bad thumbnail is still listed.
    stEntry.udwThumbnailSize = 0;
    if (udwCodedSize == 0) {
        KLOG_DBG("Get picture data size is 0, picture size = %u", udwCodedSize);
        return;
    }
    // Tested before the text is fetched or memory is taken. If the largest thumbnail were 100
    // bytes, the bound would be (100 + 2) / 3 * 4 = 136 characters.
    if (udwCodedSize > kThumbnailTextLimit) {
        KLOG_WAR("Thumbnail size out of range, size : %u", udwCodedSize);
        return;
    }
    std::string strCoded;
    (void)CJsonFunc::GetStdString(pItem, "ThumbnailPicData", strCoded);
    // The announced size is the upper bound, so extra text is cut off. Text shorter than announced
    // is taken at its real length.
    if (strCoded.size() > udwCodedSize) {
        strCoded.resize(udwCodedSize);
    }
    // Three bytes for each full group of four characters, and three more for an incomplete last
    // group: 16 characters give room for 15 bytes where at most 12 are needed.
    const uint32_t udwRoom = static_cast<uint32_t>(strCoded.size() / 4 * 3 + 3);
    // A scratch buffer, freed on every way out. The nothrow form turns lack of memory into a null
    // result, so only this thumbnail is lost and not the whole listing.
    std::unique_ptr<uint8_t[]> pDecoded(new (std::nothrow) uint8_t[udwRoom]);
    if (pDecoded == nullptr) {
        KLOG_ERR("Thumbnail memory allocation fail, size : %u", udwRoom);
        return;
    }
    const uint32_t udwLen = CCommonFunc::Base64Decode(strCoded.c_str(), udwRoom, pDecoded.get());
    // Nothing decoded counts as invalid data; the entry keeps size 0 and no pointer.
    if (udwLen == 0) {
        KLOG_WAR("Thumbnail data invalid, size : %u", udwCodedSize);
        return;
    }
    // The decoded length is known only now, so the block handed out is allocated to fit it and not
    // to the larger scratch room. The extra byte holds a terminator that udwThumbnailSize does not
    // count.
    char *pThumbnail = newClearedArray<char>(udwLen + 1);
    if (pThumbnail == nullptr) {
        KLOG_ERR("Thumbnail memory allocation fail, size : %u", udwLen + 1);
        return;
    }
    std::memcpy(pThumbnail, pDecoded.get(), udwLen);
    pThumbnail[udwLen] = '\0';
    // Pointer and size are set together as the last step, so an entry never shows a size without
    // its data.
    stEntry.pcThumbnailPicData = pThumbnail;
    stEntry.udwThumbnailSize = udwLen;
}

// The batch bind and unbind: the IDs sent, one result per entry read back.
template <typename Entry>
uint32_t sendTemplateBatch(CDisplayOVRA &area, const OvraCallSite &site, OvraVerb enVerb, uint32_t udwTVWallID,
                           const ZRTimeTemplateBindInfo *pstBindInfo, ZRTimeTemplateResultList *pstResultList)
{
    // Entry is the result struct of the direction in use and needs the members udwResultCode and
    // udwID. The call site is passed in so that log lines name the public method and not this
    // helper.
    if (pstBindInfo == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // An empty batch is an error and is not sent, so a caller with nothing to bind should not make
    // the call.
    if (pstBindInfo->udwNum == 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "The number of TimeTemplate is 0");
        return kErrUnspecified;
    }
    if (pstBindInfo->pudwTimeTemplateIDs == nullptr) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction,
                  "Invalid param, pudwTimeTemplateIDs is NULL, Num : %u", pstBindInfo->udwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    static constexpr OvraField kTemplateIDs[] = {
        OVRA_PTR_VALUES(ZRTimeTemplateBindInfo, udwNum, udwNum, pudwTimeTemplateIDs, "Num", "TimeTemplatesIDList",
                        OvraType::U32),
    };
    std::string strBody;
    // Builds the body from Num and the ID array. A failure is returned as it is, before any
    // request goes out.
    const uint32_t udwBuilt = ovraBuildBody(kTemplateIDs, *pstBindInfo, strBody);
    if (udwBuilt != 0) {
        return udwBuilt;
    }
    OvraPath<1024> path(kTemplatesFmt, udwTVWallID);
    return ovraRequest(site, area, enVerb, path, strBody, [&](const cJSON *pData) {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pResults = jsonMember(pData, "Result");
        // A reply without Result is still a success, only with no results to show; the count is
        // cleared so that the caller does not read old entries.
        if (pResults == nullptr) {
            pstResultList->udwNum = 0;
            return 0u;
        }
        // One result per ID sent: the count never claims more.
        const uint32_t udwCount = std::min({ovraArraySize(pResults), udwNum, pstBindInfo->udwNum});
        // pstResultList->udwNum is not read as a capacity. The caller must provide room for one
        // result per ID sent: with 5 IDs the array needs 5 entries, even if the device then
        // answers for only 3.
        pstResultList->udwNum = udwCount;
        // Without an array the caller still gets the number of results.
        if (pstResultList->pResults != nullptr) {
            // pResults does not carry its element type, so the cast relies on the caller having
            // allocated the struct this template was instantiated with.
            ovraReadObjects(pResults, static_cast<Entry *>(pstResultList->pResults), udwCount,
                            [](const cJSON *pItem, Entry &e, uint32_t) {
                                (void)CJsonFunc::GetUIntByKey(pItem, "ResultCode", e.udwResultCode);
                                (void)CJsonFunc::GetUIntByKey(pItem, "ID", e.udwID);
                            });
        }
        return 0u;
    });
}

}  // namespace

// ---- base maps

uint32_t CDisplayOVRA::getBaseMapList(uint32_t udwTVWallID, CZRTVWallBaseMapQryList *pList, uint32_t *pudwBaseMapNum)
{
    // Both outputs are required: the entries go into the list, the announced number into the
    // counter.
    if (pList == nullptr || pudwBaseMapNum == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/BaseMaps", udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        // A wall without base maps answers KORVAL_E_FIND_END and not 0, and the caller's counter
        // keeps its old value.
        if (udwNum == 0) {
            KLOG_ERR("BaseMapInfoList Num is NULL");
            return KORVAL_E_FIND_END;
        }
        *pudwBaseMapNum = udwNum;
        const cJSON *pMaps = jsonMember(pData, "BaseMapInfoList");
        // The counter has already been set at this point, so after this error it holds a number
        // with no entries behind it.
        if (pMaps == nullptr) {
            KLOG_ERR("BaseMapInfoList is NULL");
            return kErrUnspecified;
        }
        const cJSON *pItem = nullptr;
        // Walks the list to its end without using Num as a bound. Null elements are skipped, so
        // the number of entries pushed can differ from *pudwBaseMapNum.
        cJSON_ArrayForEach(pItem, pMaps)
        {
            if (cJSON_IsNull(pItem)) {
                continue;
            }
            // A new zeroed entry for each map: a key that one element lacks cannot show the value
            // of the element before it, and the thumbnail pointer starts as null.
            ZRBaseMapInfo stEntry{};
            (void)CJsonFunc::GetUIntByKey(pItem, "ID", stEntry.udwID);
            (void)CJsonFunc::GetUIntByKey(pItem, "Enabled", stEntry.udwEnabled);
            (void)CJsonFunc::GetStringByKey(pItem, "Name", sizeof(stEntry.szName), stEntry.szName);
            uint32_t udwCodedSize = 0;
            (void)CJsonFunc::GetUIntByKey(pItem, "ThumbnailSize", udwCodedSize);
            readThumbnail(pItem, udwCodedSize, stEntry);
            // Pushed only after readThumbnail has attached its block, so the entry in the list
            // carries the pointer and the size. The block is not freed here.
            pList->push(stEntry);
        }
        return 0u;
    });
}

// Both parts are checked first, then the body is built, printed and sent. The struct is not const
// because the ID from the reply is stored in it.
uint32_t CDisplayOVRA::addBaseMap(uint32_t udwTVWallID, ZRBaseMapInfo *pstBaseMapInfo, uint32_t *pudwLastChange)
{
    if (pstBaseMapInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // A part that cannot go out fails the add: a base map without the
    // picture the caller gave is not what was asked for.
    uint32_t udwRet = checkPart(pstBaseMapInfo->udwThumbnailSize, pstBaseMapInfo->pcThumbnailPicData,
                                kThumbnailLimit, "pcThumbnailPicData");
    // The picture is checked only if the thumbnail passed, so the code returned is that of the
    // first part refused.
    if (udwRet == 0) {
        udwRet = checkPart(pstBaseMapInfo->udwPictureSize, pstBaseMapInfo->pcPictureData, kPictureLimit,
                           "pcPictureData");
    }
    if (udwRet != 0) {
        return udwRet;
    }
    // The smart pointer frees the tree on each early return below, with whatever has been added so
    // far.
    Tree pBody(cJSON_CreateObject(), &cJSON_Delete);
    if (pBody == nullptr || cJSON_AddStringToObject(pBody.get(), "Name", nameText(*pstBaseMapInfo).c_str()) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    // A part of size 0 leaves out both its data key and its size key. The data key here is
    // ThumbnailData, while the listing reads ThumbnailPicData, so the two cannot share one
    // constant.
    if (pstBaseMapInfo->udwThumbnailSize != 0) {
        udwRet = addCoded(pBody.get(), pstBaseMapInfo->pcThumbnailPicData, pstBaseMapInfo->udwThumbnailSize,
                          "ThumbnailData", "ThumbnailSize");
    }
    if (udwRet == 0 && pstBaseMapInfo->udwPictureSize != 0) {
        udwRet = addCoded(pBody.get(), pstBaseMapInfo->pcPictureData, pstBaseMapInfo->udwPictureSize, "PictureData",
                          "PictureSize");
    }
    std::string strBody;
    // addCoded fails only with KORVAL_E_NO_MEMORY, so folding its result and the print into one
    // code loses nothing.
    if (udwRet != 0 || !ovraPrintJson(pBody.get(), true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    // The text is complete in strBody, so the tree is released before the request. A large picture
    // would otherwise be held in Base64 twice for as long as the transfer takes.
    pBody.reset();
    OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/BaseMaps", udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, path, strBody, [&](const cJSON *pData) {
        (void)CJsonFunc::GetUIntByKey(pData, "ID", pstBaseMapInfo->udwID);
        return takeLastChange(pData, pudwLastChange);
    });
}

// Changes the name and the enabled flag only; picture and thumbnail members of the struct are
// ignored.
uint32_t CDisplayOVRA::setBaseMap(uint32_t udwTVWallID, const ZRBaseMapInfo *pstBaseMapInfo, uint32_t *pudwLastChange)
{
    if (pstBaseMapInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    Tree pBody(cJSON_CreateObject(), &cJSON_Delete);
    std::string strBody;
    // Name and Enabled both go out each time. A caller that only wants to rename must also fill in
    // the current udwEnabled, or the flag is sent as whatever the struct holds.
    if (pBody == nullptr || cJSON_AddStringToObject(pBody.get(), "Name", nameText(*pstBaseMapInfo).c_str()) == nullptr ||
        cJSON_AddNumberToObject(pBody.get(), "Enabled", pstBaseMapInfo->udwEnabled) == nullptr ||
        !ovraPrintJson(pBody.get(), true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    // The map to change is chosen by udwID in the struct, for example the one addBaseMap stored
    // there.
    OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/BaseMaps/%u", udwTVWallID, pstBaseMapInfo->udwID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody,
                       [&](const cJSON *pData) { return takeLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::deleteBaseMap(uint32_t udwTVWallID, uint32_t udwBaseMapID, uint32_t *pudwLastChange)
{
    OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/BaseMaps/%u", udwTVWallID, udwBaseMapID);
    // Nothing but the path identifies the map; the change number is taken from the reply if the
    // caller wants it.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string(),
                       [&](const cJSON *pData) { return takeLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::getBaseMap(uint32_t udwTVWallID, uint32_t udwBaseMapID, const std::string &strFilePath)
{
    // Refused before the request, since there would be nowhere to put the picture.
    if (strFilePath.empty()) {
        KLOG_ERR("Invalid param, file path is empty");
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/BaseMaps/%u", udwTVWallID, udwBaseMapID);
    // The body is the picture; the client writes it beside the caller's
    // path and renames it there only when the whole picture has come.
    return ovraDownloadFile(*this, path.c_str(), strFilePath, kPictureFileLimit, OVRA_HERE);
}

// ---- time templates bound to a wall

uint32_t CDisplayOVRA::bindTimeTemplate(uint32_t udwTVWallID, uint32_t udwTemplateID, uint32_t *pudwLastChange)
{
    // For a single bind the template ID is part of the path, so no list and no per-ID result is
    // involved, unlike batchBindTimeTemplate.
    OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/TimeTemplates/%u", udwTVWallID, udwTemplateID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, std::string(),
                       [&](const cJSON *pData) { return takeLastChange(pData, pudwLastChange); });
}

uint32_t CDisplayOVRA::unBindTimeTemplate(uint32_t udwTVWallID, uint32_t udwTemplateID)
{
    OvraPath<1024> path("/OVRA/V1.0/System/Displayer/TVWalls/%u/TimeTemplates/%u", udwTVWallID, udwTemplateID);
    // No reply handler is passed: this method has no change number to hand back, and only the
    // return code tells the outcome.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Delete, path, std::string());
}

uint32_t CDisplayOVRA::batchBindTimeTemplate(uint32_t udwTVWallID, const ZRTimeTemplateBindInfo *pstBindInfo,
                                             ZRTimeTemplateResultList *pstResultList)
{
    // OVRA_HERE is evaluated here so that the log names this method. The result array must consist
    // of ZRTimeTemplateBindResult entries.
    return sendTemplateBatch<ZRTimeTemplateBindResult>(*this, OVRA_HERE, OvraVerb::Put, udwTVWallID, pstBindInfo,
                                                       pstResultList);
}

uint32_t CDisplayOVRA::batchUnBindTimeTemplate(uint32_t udwTVWallID, const ZRTimeTemplateBindInfo *pstBindInfo,
                                               ZRTimeTemplateResultList *pstResultList)
{
    // The same exchange with the Delete verb, and the result array is read as
    // ZRTimeTemplateUnbindResult.
    return sendTemplateBatch<ZRTimeTemplateUnbindResult>(*this, OVRA_HERE, OvraVerb::Delete, udwTVWallID,
                                                         pstBindInfo, pstResultList);
}

uint32_t CDisplayOVRA::getAllBindTimeTemplateList(uint32_t udwTVWallID, ZRTimeTemplateBindInfo *pstBindInfo)
{
    if (pstBindInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Saved before the request because udwNum is overwritten with the result; it is the only
    // record of how many IDs the array can hold.
    const uint32_t udwCapacity = pstBindInfo->udwNum;
    if (udwCapacity != 0 && pstBindInfo->pudwTimeTemplateIDs == nullptr) {
        KLOG_ERR("Invalid param, pudwTimeTemplateIDs is NULL, Num : %u", udwCapacity);
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path(kTemplatesFmt, udwTVWallID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        if (udwNum == 0) {
            // No bindings: the caller's array stays the caller's.
            pstBindInfo->udwNum = 0;
            return 0u;
        }
        const cJSON *pIDs = jsonMember(pData, "TimeTemplatesIDList");
        // The device announced bindings but sent no list, which is an error; only a count of 0
        // means that there are none.
        if (pIDs == nullptr) {
            KLOG_ERR("TimeTemplatesIDList is NULL");
            return KORVAL_E_FIND_END;
        }
        // A list longer than the array is cut and the call still succeeds: 5 bindings with room
        // for 3 store 3 and report 3. This differs from the capability getters, which answer with
        // the size needed.
        const uint32_t udwCount = std::min({ovraArraySize(pIDs), udwNum, udwCapacity});
        CJsonCursor iDsItems(pIDs);
        for (uint32_t i = 0; i < udwCount; ++i) {
            // The cursor must advance once per turn, before any skip, so that i and the list
            // position stay in step.
            const cJSON *pID = iDsItems.next();
            if (pID == nullptr || cJSON_IsNull(pID)) {
                KLOG_WAR("Parse TimeTemplate ID failed");
                continue;
            }
            pstBindInfo->pudwTimeTemplateIDs[i] = ovraItemU32(pID);
        }
        pstBindInfo->udwNum = udwCount;
        return 0u;
    });
}

// ---- KVM state of a channel (the channel number goes out as given, signed)

uint32_t CDisplayOVRA::setZRKVMStatus(uint32_t udwChannelID, const ZRKVMStatus *pstStatus)
{
    if (pstStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    Tree pBody(cJSON_CreateObject(), &cJSON_Delete);
    std::string strBody;
    // Only the Enabled member goes into the body, and a failure to build or print it ends the call
    // before the request.
    if (pBody == nullptr || cJSON_AddNumberToObject(pBody.get(), "Enabled", pstStatus->dwEnabled) == nullptr ||
        !ovraPrintJson(pBody.get(), true, strBody)) {
        return KORVAL_E_NO_MEMORY;
    }
    // The format uses %d, so the unsigned number is converted first: 4294967295 goes into the path
    // as -1.
    OvraPath<1024> path(kKVMFmt, static_cast<int32_t>(udwChannelID));
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CDisplayOVRA::getZRKVMStatus(uint32_t udwChannelID, ZRKVMStatus *pstStatus)
{
    if (pstStatus == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path(kKVMFmt, static_cast<int32_t>(udwChannelID));
    // Uses the same path and conversion as the setter, so the same channel number reaches the same
    // state.
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        (void)CJsonFunc::GetINT32(pData, "Enabled", pstStatus->dwEnabled);
        return 0u;
    });
}

// ---- login state of the walls

uint32_t CDisplayOVRA::getZRTVWallLoginStatus(ZRTVWallLoginStatusList *pstLoginStatusList)
{
    if (pstLoginStatusList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    // Read before the request, since udwNum is replaced by the number of entries filled.
    const uint32_t udwCapacity = pstLoginStatusList->udwNum;
    // A capacity of 0 may come without an array; a nonzero one may not, as the entries are written
    // through that pointer.
    if (udwCapacity != 0 && pstLoginStatusList->pstLoginStatus == nullptr) {
        KLOG_ERR("Invalid param, pstLoginStatus is NULL, Num : %u", udwCapacity);
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(
        OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/System/Displayer/TVWall/LoginStatus", std::string(),
        [&](const cJSON *pData) -> uint32_t {
            uint32_t udwNum = 0;
            (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
            const cJSON *pWalls = jsonMember(pData, "TVWallLoginStatusList");
            // A missing list and an empty one have different codes, KORVAL_E_JSON_NODE here and
            // KORVAL_E_FIND_HANDLE below. In both cases udwNum still holds the caller's capacity
            // and not a result.
            if (pWalls == nullptr) {
                KLOG_ERR("getZRTVWallLoginStatus, Longin Status Data is NULL");
                return KORVAL_E_JSON_NODE;
            }
            if (ovraArraySize(pWalls) == 0) {
                KLOG_ERR("getZRTVWallLoginStatus, Get longin status empty list");
                return KORVAL_E_FIND_HANDLE;
            }
            // The smallest of list length, announced number and capacity: 4 elements, Num 6 and
            // room for 3 give 3. Walls beyond the capacity are left out without an error.
            const uint32_t udwCount = std::min({ovraArraySize(pWalls), udwNum, udwCapacity});
            pstLoginStatusList->udwNum = udwCount;
            ovraReadObjects(pWalls, pstLoginStatusList->pstLoginStatus, udwCount,
                            [](const cJSON *pItem, ZRTVWallLoginStatus &e, uint32_t) {
                                (void)CJsonFunc::GetUIntByKey(pItem, "TVWallID", e.udwTVWallID);
                                (void)CJsonFunc::GetUIntByKey(pItem, "Status", e.udwStatus);
                            });
            return 0u;
        });
}

}  // namespace ns_Velkit
