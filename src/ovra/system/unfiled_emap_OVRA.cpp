// The unfiled area: the e-map of a management platform, its basic settings,
// map pictures (with their image files) and markers.
#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_download.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/unfiled_OVRA.h"
#include "src/ovra/system/unfiled_lists.h"

namespace ns_Velkit {

namespace {

constexpr size_t kPathSize = 1024;
// The local paths the file exports hand over fit a 256-byte buffer.
constexpr size_t kLocalPathMax = 255;

constexpr OvraField kGisMap[] = {
    OVRA_DOUBLE(MapConfigInfo, dLatitude, "Latitude"),
    OVRA_DOUBLE(MapConfigInfo, dLongitude, "Longitude"),
    OVRA_U32(MapConfigInfo, udwInitZoomLevel, "InitZoomLevel"),
};
constexpr OvraField kMapConfig[] = {
    OVRA_U32(MapConfigInfo, udwType, "Type"),
    OVRA_OBJ(MapConfigInfo, "GisMapInfo", kGisMap),
};

// "IsBuiltin" goes out signed and comes back unsigned.
constexpr OvraField kPicture[] = {
    OVRA_U32(PicInfo, udwID, "ID"),
    OVRA_TEXT(PicInfo, szName, "Name"),
    OVRA_U32(PicInfo, udwType, "Type"),
    OVRA_U32(PicInfo, udwSubType, "SubType"),
    OVRA_I32(PicInfo, udwIsBuiltin, "IsBuiltin").writeOnly(),
    OVRA_U32(PicInfo, udwIsBuiltin, "IsBuiltin").readOnly(),
    OVRA_TEXT(PicInfo, szURL, "URL"),
};
constexpr OvraField kAddedPicture[] = {
    OVRA_U32(PicInfo, udwID, "CreatedID"),
    OVRA_TEXT(PicInfo, szURL, "URL"),
};

constexpr OvraField kMarkerStyle[] = {
    OVRA_U32(MarkersInfo, udwColor, "Color"),
    OVRA_U32(MarkersInfo, udwPicID, "PicID"),
};
constexpr OvraField kMarker[] = {
    OVRA_U32(MarkersInfo, udwID, "ID"),
    OVRA_U32(MarkersInfo, udwPID, "PID"),
    OVRA_U32(MarkersInfo, udwType, "Type"),
    OVRA_U32(MarkersInfo, udwLinkID, "LinkID"),
    OVRA_OBJ(MarkersInfo, "MarkerStyle", kMarkerStyle),
    OVRA_DOUBLE(MarkersInfo, dPosX, "PosX"),
    OVRA_DOUBLE(MarkersInfo, dPosY, "PosY"),
    OVRA_TEXT(MarkersInfo, szName, "Name"),
};

// A count and the IDs of a picture or marker list; the device reads them
// signed.
// Hand-built: the IDs are one member of each of the caller's result entries.
cJSON *countedIDBody(const ViewIDList &stList)
{
    cJSON *pBody = cJSON_CreateObject();
    if (cJSON_AddNumberToObject(pBody, "Num", static_cast<int32_t>(stList.udwNum)) == nullptr) {
        cJSON_Delete(pBody);
        return nullptr;
    }
    return ovraWithIDArray(pBody, "IDList", stList);
}

// A path on the device as the path of its URL: it must start at the root,
// so that nothing of it can name another host, and the characters a URL
// cannot carry are percent-encoded. False when it is no such path.
bool devicePath(const char *pszPath, std::string &strOut)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (pszPath[0] != '/') {
        return false;
    }
    strOut.clear();
    for (const char *p = pszPath; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"#<>\\^`{|}", c) != nullptr) {
            strOut += '%';
            strOut += kHex[c >> 4];
            strOut += kHex[c & 0x0F];
        } else {
            strOut += static_cast<char>(c);
        }
    }
    return strOut.size() < kPathSize;
}

}  // namespace

uint32_t CUnfiledOVRA::setEMapBasicInfo(const MapConfigInfo *pstMapConfigInfo)
{
    OVRA_REQUIRE(pstMapConfigInfo);
    return OVRA_SEND_RECORD(OvraVerb::Post, "/OVRA/V1.0/Emaps/BasicInfo", kMapConfig, *pstMapConfigInfo, true, 0);
}

OVRA_ROUTE_GET(CUnfiledOVRA, getEMapBasicInfo, MapConfigInfo, "/OVRA/V1.0/Emaps/BasicInfo", kMapConfig)

// ---- pictures ------------------------------------------------------------------

uint32_t CUnfiledOVRA::addEMapPic(PicInfo *pstPicInfo)
{
    OVRA_REQUIRE(pstPicInfo);
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kPicture, *pstPicInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, "/OVRA/V1.0/Emaps/Pictures", strBody, oReply, OVRA_HERE);
    if (udwRet == 0 && oReply.data() != nullptr) {
        ovraReadRecord(oReply.data(), kAddedPicture, *pstPicInfo);
        KLOG_DBG("AddEMapPic, Parse response success, CreatedID=%d,URL addr = %p",
                 static_cast<int32_t>(pstPicInfo->udwID), static_cast<void *>(pstPicInfo->szURL));
    }
    return udwRet;
}

uint32_t CUnfiledOVRA::deleteEMapPic(PicIDList *pstPicIDList)
{
    uint32_t udwRet = ovraCheckIDList(pstPicIDList, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraIDListRequest(*this, OvraVerb::Delete, "/OVRA/V1.0/EMaps/Pictures", countedIDBody(*pstPicIDList),
                             *pstPicIDList, "DeleteByUrl, Result Data is NULL, url", OVRA_HERE);
}

uint32_t CUnfiledOVRA::findEMapPicList(CEMapPicQryList *pList)
{
    OVRA_REQUIRE(pList);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, "/OVRA/V1.0/EMaps/Pictures", std::string(),
                       [&](const cJSON *pData) {
                           return ovraAppendList(pData, "PictureList", kPicture, *pList,
                                                 {"Pic Data is NULL", "Get empty pic list"}, OVRA_HERE);
                       });
}

OVRA_ROUTE_GET_AT(CUnfiledOVRA, getEMapPicDetailInfo, int32_t, PicInfo, "/OVRA/V1.0/Emaps/Pictures/%d", kPicture)

uint32_t CUnfiledOVRA::uploadEMapPic(const char *pszFilePath, uint32_t udwPicID)
{
    OVRA_REQUIRE(pszFilePath);
    OvraPath<kPathSize> path("/OVRA/V1.0/EMaps/Pictures/%u/Upload", udwPicID);
    // The device may take the picture with a reply that carries no Data.
    return ovraPostFile(*this, path, pszFilePath, OVRA_HERE, Envelope::Optional);
}

uint32_t CUnfiledOVRA::downloadEMapPic(const char *pcServerPath, const char *pcLocalPath)
{
    if (pcServerPath == nullptr || pcLocalPath == nullptr) {
        KLOG_ERR("Invalid param, pcServerPath : %p, pcLocalPath : %p", static_cast<const void *>(pcServerPath),
                 static_cast<const void *>(pcLocalPath));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strUri;
    if (!devicePath(pcServerPath, strUri)) {
        KLOG_ERR("Invalid param, server path : %s", pcServerPath);
        return KORVAL_E_INVALID_PARAM;
    }
    const std::string strLocal(pcLocalPath);
    if (strLocal.empty() || strLocal.size() > kLocalPathMax || strLocal.back() == '/') {
        KLOG_ERR("Invalid param, local path of %zu characters", strLocal.size());
        return KORVAL_E_INVALID_PARAM;
    }
    // A directory that cannot be made makes the file fail below.
    if (strLocal.find('/') != std::string::npos) {
        (void)CCommonFunc::CreateDirectoryW(strLocal.c_str());
    }
    return ovraDownloadFile(*this, strUri.c_str(), strLocal, kPictureFileLimit, OVRA_HERE);
}

// ---- markers ---------------------------------------------------------------------

uint32_t CUnfiledOVRA::addEMapMarker(const MarkersInfo *pstMarkersInfo, uint32_t *pdwMarkerID)
{
    OVRA_REQUIRE(pstMarkersInfo);
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kMarker, *pstMarkersInfo, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oReply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, "/OVRA/V1.0/Emaps/Markers", strBody, oReply, OVRA_HERE);
    // Hand-built: the ID is taken only when the envelope announces one, no record behind it.
    uint32_t udwCreated = 0;
    // Announced by the envelope, read from the Data.
    if (udwRet == 0 && pdwMarkerID != nullptr && oReply.createdID(udwCreated) &&
        CJsonFunc::GetUIntByKey(oReply.data(), "CreatedID", *pdwMarkerID) == 0) {
        KLOG_DBG("Parse response success, udwMarkerID=%d", static_cast<int32_t>(*pdwMarkerID));
    }
    return udwRet;
}

OVRA_ROUTE_PUT(CUnfiledOVRA, modifyEMapMarker, MarkersInfo, "/OVRA/V1.0/Emaps/Markers", kMarker, true)

uint32_t CUnfiledOVRA::deleteEMapMarker(MarkerIDList *pstMarkerIDList)
{
    uint32_t udwRet = ovraCheckIDList(pstMarkerIDList, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraIDListRequest(*this, OvraVerb::Delete, "/OVRA/V1.0/Emaps/Markers", countedIDBody(*pstMarkerIDList),
                             *pstMarkerIDList, "Result Data is NULL", OVRA_HERE);
}

uint32_t CUnfiledOVRA::findEMapMarkerList(int32_t dwMarkerType, CEMapMarkerQryList *pList)
{
    OVRA_REQUIRE(pList);
    OvraPath<kPathSize> path = dwMarkerType == KORVAL_EMAP_MARKER_TYPE_ALL
                                   ? OvraPath<kPathSize>("/OVRA/V1.0/Emaps/Markers")
                                   : OvraPath<kPathSize>("/OVRA/V1.0/Emaps/Markers?Type=%d", dwMarkerType);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        return ovraAppendList(pData, "MarkerInfoList", kMarker, *pList,
                              {"MarkerInfoList is NULL", "Get empty hotspot list"}, OVRA_HERE);
    });
}

OVRA_ROUTE_GET_AT(CUnfiledOVRA, getEMapMarkerDetailInfo, uint32_t, MarkersInfo, "/OVRA/V1.0/Emaps/Markers/%u", kMarker)

}  // namespace ns_Velkit
