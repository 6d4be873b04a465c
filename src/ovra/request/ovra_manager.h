// COvraManager: the per-device entry point to the Ovra protocol.
//
// Every device session object embeds one hub. The hub owns one request
// object per Ovra area, keeps the device's login record and hands it to all
// of them, points all of them at the device's digest-challenge cache, and
// offers every Ovra operation of the catalogue (ovra_catalogue.def) under
// the area method's name. Most operations only forward; the channel
// operations first turn the SDK channel number into the device's
// (convertChannelID), and a few add a fallback or a conversion of their own.
//
// The static part holds what the Ovra areas share: alarm-name conversions,
// display-format names, and the readers and writers of small JSON items.
#pragma once

#include <cjson/cJSON.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/http_digest.h"
#include "common/bp/velkit_def.h"
#include "common/bp/log_writer.h"
#include "common/bp/transfer_cancel.h"
#include "src/core/DevLoginInfo.h"
#include "src/core/digest_cache.h"
#include "src/ovra/media/WanAlarm.h"
#include "src/ovra/media/alarm_OVRA.h"
#include "src/ovra/display/display_OVRA.h"
#include "src/ovra/media/image_OVRA.h"
#include "src/ovra/system/io_OVRA.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/system/network_OVRA.h"
#include "src/ovra/request/ovra_record_traits.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/smart/peopleLib_OVRA.h"
#include "src/ovra/media/pos_OVRA.h"
#include "src/ovra/media/ptz_OVRA.h"
#include "src/ovra/system/security_OVRA.h"
#include "src/ovra/smart/smart_OVRA.h"
#include "src/ovra/system/storage_OVRA.h"
#include "src/ovra/system/system_OVRA.h"
#include "src/ovra/system/unfiled_OVRA.h"

namespace ns_Velkit {

using PassengerFlowInfo = ::PassengerFlowStatisticData;
struct AlarmListenHead;

// Display-format name ("1920x1080@60") to code: 1 found; 0 with code 255.
int32_t ZRFormat_atoi(const char *pszName, uint32_t &udwCode);
// Code to name (at most 31 characters): 1 found; 0 with the name untouched.
int32_t ZRFormat_itoa(uint32_t udwCode, char szName[32]);

// Display-format code of a video wall whose format name has no row.
constexpr uint32_t kZRFormatUnknownWall = 100;
// "Limit" of the paged channel-list paths.
constexpr uint32_t kOvraChnPageLimit = 500;

// ---- records of the shared readers (fields in the order of the exported
// records that carry them) ---------------------------------------------------

struct OvraChnBaseInfo {
    int32_t dwID;
    int32_t dwDevID;
    int32_t dwOrgID;
    uint32_t udwReserved;  // not touched by the reader
    int32_t dwStatus;
    int32_t dwChlIndex;
    char szName[256];
    uint32_t udwPermission;
    uint32_t udwOfflineReason;
    uint32_t udwSpectralImagingType;
    uint32_t udwFunctionType;
};

struct OvraFontInfo {
    uint32_t udwFont;
    uint32_t udwSize;
    uint32_t udwReferFontSize;
    uint32_t udwGap;
    uint32_t udwLeftRightAlignment;
    uint32_t udwUpDownAlignment;
    uint32_t udwColor;
    uint32_t udwScrollType;
    uint32_t udwScrollSpeed;
    uint32_t udwReferFontGap;
    uint32_t udwReserved;    // not touched
    int32_t dwBold;
    int32_t dwSlope;
    int32_t dwUnderline;
    uint32_t udwLineSpace;
};

struct OvraAnalogClockScale {
    int32_t dwEnabled;
    uint32_t udwType;
    uint32_t udwThickness;
    uint32_t udwColor;
};

struct OvraAnalogClockHand {
    int32_t dwEnabled;
    uint32_t udwColor;
};

// A pointer or a reference to a caller's record, as a pointer.
template <typename T>
T *ovraRecordPtr(T *p)
{
    return p;
}
template <typename T>
T *ovraRecordPtr(T &r)
{
    return &r;
}

// The areas in the order the hub hands its login record and digest cache on.
#define KV_OVRA_AREAS(X)                                    \
    X(Alarm, CAlarmOVRA, m_oAlarmOVRA)                      \
    X(Display, CDisplayOVRA, m_oDisplayOVRA)                \
    X(Image, CImageOVRA, m_oImageOVRA)                      \
    X(IO, CIOOVRA, m_oIOOVRA)                               \
    X(Media, CMediaOVRA, m_oMediaOVRA)                      \
    X(NetWork, CNetWorkOVRA, m_oNetWorkOVRA)                \
    X(Pacs, CPacsOVRA, m_oPacsOVRA)                         \
    X(PeopleLib, CPeopleLibOVRA, m_oPeopleLibOVRA)          \
    X(Ptz, CPtzOVRA, m_oPtzOVRA)                            \
    X(Security, CSecurityOVRA, m_oSecurityOVRA)             \
    X(Smart, CSmartOVRA, m_oSmartOVRA)                      \
    X(Storage, CStorageOVRA, m_oStorageOVRA)                \
    X(System, CSystemOVRA, m_oSystemOVRA)                   \
    X(Unfiled, CUnfiledOVRA, m_oUnfiledOVRA)                \
    X(WanAlarm, CWanAlarm, m_oWanAlarm)                     \
    X(Pos, CPosOVRA, m_oPosOVRA)                            \
    X(Ipm, CIpmOVRA, m_oIpmOVRA)

class COvraManager {
public:
    COvraManager();
    ~COvraManager();
    COvraManager(const COvraManager &) = delete;
    COvraManager &operator=(const COvraManager &) = delete;

    // ---- the hub's own operations ------------------------------------------
    // Stores the record, then gives it to every area object (each copies it
    // under its own lock).
    void setLoginInfo(const DevLoginInfo &stInfo);
    DevLoginInfo &getLoginInfo(DevLoginInfo &stOut);
    // The device's digest-challenge cache, handed unchanged to every area.
    void setDigestCache(OvraDigestCache *pCache);
    // Ends the session's uploads and downloads in flight (they answer
    // 101200) and refuses those after it: the session's logout. Every area
    // sends its files under the hub's one cancel.
    void endFileTransfers() { m_oFileTransfers.cancel(); }
    void setVideoChnNum(uint32_t udwCount);
    // A camera with a single video channel numbers it 0 in its Ovra paths,
    // the SDK numbers channels from 1.
    uint32_t convertChannelID(uint32_t udwChn);

    // Size limit of one picture buffer, in bytes (3 MiB until changed).
    static uint32_t getPicMemSize();
    static void setPicMemPreSet(uint32_t udwMegabytes);

    template <typename Version>
    static uint32_t getVMSVersionInfo(const DevLoginInfo &stInfo, Version &&version)
    {
        return CUnfiledOVRA::getVMSVersionInfo(stInfo, std::forward<Version>(version));
    }

    // The channels of one kind, of the device itself (devID 0) or of one of
    // the devices it manages. List: the channel query list (OvraChnQueryTraits).
    template <typename List>
    uint32_t getDevChnList(int32_t dwDevID, uint32_t udwChnType, List &&list);

    // A picture of the device itself (devID -1) or straight from a managed
    // device, with that device's credentials and a digest cache of its own.
    // Detail: the managed device's detail record (OvraDevDetailTraits).
    template <typename Detail>
    uint32_t getSystemPicture_V30(int32_t dwDevID, const char *pszURL, int32_t dwSize, uint8_t *pszData);

    // The file at a path of the device's own ("HTTP://address:port" and the
    // record's path) into a local file or the record's buffer, as
    // CSystemOVRA::downloadFileStream says: 102 for a path that does not
    // begin with "/".
    uint32_t downloadOwnFile(DiagnosisFileInfo *pstInfo);
    // The record's two texts (each up to its terminator, within its field)
    // as the local path and the MD5 of CSystemOVRA::uploadCustomFile.
    uint32_t uploadCustomRecord(const UploadFileInfo &stInfo);

    // ---- forwarders that add a step of their own ---------------------------
    template <typename Type, typename... Args>
    uint32_t getLinkageActionList(uint32_t udwChn, Type type, Args &&...args)
    {
        uint32_t udwType = static_cast<uint32_t>(type);
        // Crowd-density group linkages address a group ID, not a channel.
        bool bGroup = udwType == 539 || udwType == 542 || udwType == 545;
        return m_oAlarmOVRA.getLinkageActionList(bGroup ? udwChn : convertChannelID(udwChn), type,
                                                 std::forward<Args>(args)...);
    }
    template <typename Type, typename... Args>
    uint32_t setLinkageActionList(uint32_t udwChn, Type type, Args &&...args)
    {
        uint32_t udwType = static_cast<uint32_t>(type);
        bool bGroup = udwType == 540 || udwType == 543 || udwType == 546;
        return m_oAlarmOVRA.setLinkageActionList(bGroup ? udwChn : convertChannelID(udwChn), type,
                                                 std::forward<Args>(args)...);
    }

    // The channel in the condition's first field is converted in the
    // caller's record, then the record is passed on.
    template <typename Cond, typename... Args>
    uint32_t getRecordStreamUrlByCond(Cond &&cond, Args &&...args)
    {
        convertRecordChannel(cond);
        return m_oMediaOVRA.getRecordStreamUrlByCond(std::forward<Cond>(cond), std::forward<Args>(args)...);
    }
    template <typename Cond, typename... Args>
    uint32_t getRecordDownloadUrl(Cond &&cond, Args &&...args)
    {
        convertRecordChannel(cond);
        return m_oMediaOVRA.getRecordDownloadUrl(std::forward<Cond>(cond), std::forward<Args>(args)...);
    }
    template <typename Cond, typename... Args>
    uint32_t getSmartRecordStreamUrl(Cond &&cond, Args &&...args)
    {
        convertRecordChannel(cond);
        return m_oMediaOVRA.getSmartRecordStreamUrl(std::forward<Cond>(cond), std::forward<Args>(args)...);
    }
    // The area receives (converted channel of the record, action).
    template <typename Action, typename Rec>
    uint32_t ctrlManualRecord(Action action, Rec &&rec)
    {
        return m_oMediaOVRA.ctrlManualRecord(recordChannel(rec), action);
    }
    // The area receives (converted channel of the condition, condition, out).
    template <typename Cond, typename... Args>
    uint32_t getAlarmInfoList(Cond &&cond, Args &&...args)
    {
        return m_oSystemOVRA.getAlarmInfoList(recordChannel(cond), std::forward<Cond>(cond),
                                              std::forward<Args>(args)...);
    }
    template <typename Cond, typename... Args>
    uint32_t getTrafficStatistic(Cond &&cond, Args &&...args)
    {
        return m_oSmartOVRA.getTrafficStatistic(recordChannel(cond), std::forward<Cond>(cond),
                                                std::forward<Args>(args)...);
    }
    // Sent without the SDK's RSA public key.
    template <typename DevID, typename Out>
    uint32_t getDevDetailInfo(DevID devID, Out &&out)
    {
        return m_oSystemOVRA.getDevDetailInfo(devID, std::forward<Out>(out), 0);
    }

    // The newer display-area request first; the older unfiled one only when
    // the device refused it (refusedByDevice): after a time-out or a lost
    // connection the wall may exist, and a second create would duplicate it.
    uint32_t createZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange);
    uint32_t modifyZRTVWallCfg(ZRTVWallCfg *pstTVWallCfg, uint32_t *pudwLastChange);
    // True for a code the device answered with (its status code, ResponseCode
    // 5, an authentication refusal); false for success, the transfer codes
    // (200, 114, -1), a reply that is no envelope (202) and a body that could
    // not be built (105).
    static bool refusedByDevice(uint32_t udwCode);
    // A scene is created the same way: the older request only after a refusal.
    template <typename A, typename B, typename C>
    uint32_t createZRSceneInfo(A &&a, B &&b, C &&c)
    {
        uint32_t udwRet = m_oDisplayOVRA.createZRSceneInfo(a, b, c);
        if (!refusedByDevice(udwRet)) {
            return udwRet;
        }
        return m_oUnfiledOVRA.createZRSceneInfo(std::forward<A>(a), std::forward<B>(b), std::forward<C>(c));
    }
    template <typename A, typename B>
    uint32_t getZRSceneCfgList(A &&a, B &&b)
    {
        uint32_t udwRet = m_oDisplayOVRA.getZRSceneCfgList(a, b);
        if (udwRet == 0 || udwRet == 11) {
            return udwRet;
        }
        return m_oUnfiledOVRA.getZRSceneCfgList(std::forward<A>(a), std::forward<B>(b));
    }
    // Texts by value: each area gets a copy.
    template <typename Text1, typename Text2>
    uint32_t uploadFirmwareChl(Text1 text1, Text2 text2)
    {
        uint32_t udwRet = m_oSystemOVRA.uploadFirmwareChl(text1, text2);
        if (udwRet == 0) {
            return 0;
        }
        return m_oUnfiledOVRA.uploadFirmwareChl(text1, text2);
    }
    uint32_t resetPassengerFlow(uint32_t udwChn)
    {
        uint32_t udwConverted = convertChannelID(udwChn);
        uint32_t udwRet = m_oSmartOVRA.resetPassengerFlow(udwConverted);
        if (udwRet == 0) {
            return 0;
        }
        return m_oUnfiledOVRA.resetPassengerFlow(udwConverted);
    }

    // Video-wall readers: the device names display formats, the records
    // carry their codes too. The first generation falls back to the unfiled
    // area (the list not after 11); the fallback's codes are not checked.
    uint32_t getZRTVWallCfgList_V30(CZRTVWallCfgQryList_V30 *pList);
    uint32_t getZRTVWallCfg_V30(uint32_t udwTVWallID, ZRTVWallCfg_V30 *pstTVWallCfg);
    uint32_t getZRTVWallCfgList(CZRTVWallCfgQryList *pList);
    uint32_t getZRTVWallCfg(uint32_t udwTVWallID, ZRTVWallCfg *pstTVWallCfg);

    // ---- forwarders of the catalogue ---------------------------------------
#define OVRA_AREA_BEGIN(area)
#define OVRA_AREA_END(area)
#define OVRA_OP(area, operation, kind) KV_OVRA_FORWARD_##kind(area, operation)
#define KV_OVRA_FORWARD_PLAIN(area, operation)                                \
    template <typename... Args>                                               \
    uint32_t operation(Args &&...args)                                        \
    {                                                                         \
        return ovraArea##area().operation(std::forward<Args>(args)...);       \
    }
#define KV_OVRA_FORWARD_CHN(area, operation)                                                \
    template <typename... Args>                                                             \
    uint32_t operation(uint32_t udwChn, Args &&...args)                                     \
    {                                                                                       \
        return ovraArea##area().operation(convertChannelID(udwChn), std::forward<Args>(args)...); \
    }
#define KV_OVRA_FORWARD_OWN(area, operation)
#define KV_OVRA_FORWARD_AREA(area, operation)
#include "src/ovra/request/ovra_catalogue.def"
#undef OVRA_AREA_BEGIN
#undef OVRA_AREA_END
#undef OVRA_OP
#undef KV_OVRA_FORWARD_PLAIN
#undef KV_OVRA_FORWARD_CHN
#undef KV_OVRA_FORWARD_OWN
#undef KV_OVRA_FORWARD_AREA

    // The area objects, for the device classes' own requests and for tests.
#define KV_OVRA_AREA_ACCESSOR(area, cls, member) \
    cls &ovraArea##area() { return member; }
    KV_OVRA_AREAS(KV_OVRA_AREA_ACCESSOR)
#undef KV_OVRA_AREA_ACCESSOR

    // ---- reply envelope ---------------------------------------------------
    // 0 with the nodes handed out; the accepted statuses 11201, 11211 and 3
    // also hand them out. 102 null text, 202 no JSON / no Response / no Data,
    // 5 ResponseCode 5, any other device status unchanged (-1 with no code).
    // The caller deletes *ppRoot once the nodes are read.
    static uint32_t parseResponse(const char *pszRetBuf, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);
    // As parseResponse, but a non-zero status is only logged: Data present is 0.
    static uint32_t parseResponseIgnoreStatus(const char *pszRetBuf, cJSON **ppCreatedID, cJSON **ppData,
                                              cJSON **ppRoot);
    // Percent-encodes udwLength bytes; digits, letters, "/" and "." stay.
    // -1 for a null text or when the result and its terminator do not fit
    // udwDstSize bytes (the destination is then empty).
    static int32_t urlEncode(uint32_t udwLength, const char *pszSrc, char *pszDst, uint32_t udwDstSize);

    // ---- authentication ---------------------------------------------------
    // True when the text holds "WWW-Authenticate:" (exact case).
    static bool hasAuthChallenge(const std::string &strReply);
    // True when one of the challenges names the scheme (any case).
    static bool offersAuthScheme(const std::string &strReply, const char *pszScheme);
    // The value of the named parameter of the reply's Digest challenge (the
    // one pickDigestChallenge answers; the first challenge when none is
    // Digest); left unchanged when absent.
    static void getChallengeValue(const std::string &strText, const std::string &strName, std::string &strValue);

    // The pre-emptive Digest line from a cached challenge, with the record's
    // user name, realm and password; empty when no nonce is cached, or when
    // a value cannot be written into the line (digestAuthorization).
    static std::string buildDigestAuthorization(const std::string &strMethod, const DevLoginInfo &stLoginInfo,
                                                const std::string &strNonce, const std::string &strQop,
                                                const std::string &strUri, const std::string &strAlgorithm);
    // Reads qop, algorithm, realm and nonce of the reply's challenge (a value
    // the challenge lacks stays as given, the realm starts empty), builds the
    // Digest answer (empty when a value cannot be written into it) and sets
    // the record's realm to the challenge's.
    static void parseAuthChallenge(DevLoginInfo &stLoginInfo, const std::string &strMethod,
                                   const std::string &strReply, const std::string &strUri, std::string &strNonce,
                                   std::string &strQop, std::string &strAlgorithm, std::string &strLine);
    static void buildDigestFromChallenge(DevLoginInfo &stLoginInfo, const std::string &strMethod,
                                         const std::string &strUri, const std::string &strReply,
                                         std::string &strNonce, std::string &strQop, std::string &strAlgorithm,
                                         std::string &strLine);
    // A Digest line; strMethod is the method tag ("GET:", "PUT:" ...). SHA-256
    // only for the exact text "SHA-256", otherwise MD5; nc is always 00000001.
    // Empty when a value cannot be written into it.
    static std::string buildDigestLine(const std::string &strMethod, const std::string &strUser,
                                       const std::string &strRealm, const std::string &strPassword,
                                       const std::string &strNonce, const std::string &strQop,
                                       const std::string &strUri, const std::string &strAlgorithm);
    static void buildBasicAuthorization(const std::string &strUser, const std::string &strPassword,
                                        std::string &strLine);
    static std::string buildNonceAuthorization(const std::string &strNonce);

    // ---- alarm type names <-> codes ----------------------------------------
    // Name of AlarmInfoTypeTable to its code: 0, or 11 (code untouched).
    static uint32_t convertToAlarmType(const char *pszName, uint32_t &udwCode);
    // Name to code over AlarmTypeTable / AlarmSubTypeTable; 65535 when absent.
    static uint32_t getAlarmTypeByName(const char *pszName);
    static uint32_t getAlarmSubTypeByName(const char *pszName);
    // Decimal code text (read as atoi reads it) to name: 0, or 65535 with the
    // name untouched.
    static uint32_t getAlarmTypeNameByText(const char *pszCode, std::string &strName);
    static uint32_t getAlarmSubTypeNameByText(const char *pszCode, std::string &strName);
    static uint32_t getAlarmSubTypeName(uint32_t udwCode, std::string &strName);
    static uint32_t getAlarmTypeName(uint32_t udwType, std::string &strName);
    // Comma-separated code list to the comma-separated name list, appended to
    // strOut: 0, or 101 for a null list or a list without any item. The
    // caller's list is left as it is.
    static uint32_t getAlarmDescribes(const char *pszList, std::string &strOut);
    static uint32_t getAlarmSubDescribes(const char *pszList, std::string &strOut);

    // ---- shared readers and writers of device JSON --------------------------
    // 0, or 204 for a null item. Counts and texts are cut to the record.
    // Base: OvraChnBaseInfo or the exported ChnBaseInfo (same field names).
    template <typename Base>
    static uint32_t parseChnBaseInfo(const cJSON *pItem, Base &stInfo);
    // 0; 102 null item or record; 105 a size beyond the picture limit or no
    // memory. Decoded data of 2 MiB or more is not stored.
    static uint32_t parseFileInfo(const cJSON *pItem, OvraFileInfo *pstInfo);

    // ---- the parts of an alarm's related data (ovra_alarm_data_readers.cpp)
    // Each fills a cleared record; every array or buffer it makes is tracked
    // and owned by that record (src/core/alarm_data_tree.h releases it), and
    // every count it leaves equals the entries it made.
    static void parseStructDataInfo(const cJSON *pNode, StructDataInfo *pstInfo);
    // The first udwNum pictures of a list, udwNum the pictures made;
    // bDataType: the list also carries "DataType".
    static AlarmImageInfo *parseAlarmImageList(const cJSON *pArray, uint32_t &udwNum, bool bDataType);
    static void parseSingleFaceInfo(const cJSON *pItem, SingleFaceInfo *pstInfo);
    static void parseSinglePersonInfo(const cJSON *pItem, SinglePersonInfo *pstInfo);
    static void parseSingleNonMotorVehInfo(const cJSON *pItem, SingleNonMotorVehInfo *pstInfo);
    static void parseSingleVehInfo(const cJSON *pItem, SingleVehInfo *pstInfo);
    static uint32_t parseCyberAttackInfo(const cJSON *pNode, CyberAttackInfo *pstInfo);
    static void parseConflagrationChannelInfo(const cJSON *pItem, ConflagrationChannelInfo *pstInfo);
    static void parseSmokeChannelInfo(const cJSON *pItem, SmokeChannelInfo *pstInfo);
    // RuleType and ValueType are 255 unless the node names them.
    static void parseTemperatureInfo(const cJSON *pNode, TemperatureInfo *pstInfo);
    // 0, or 102 for a null node or record.
    static uint32_t parsePersonInfo(const cJSON *pNode, OvraPersonInfo *pstInfo);
    static uint32_t praseFacePassRecordInfo(const cJSON *pNode, FacePassRecordInfo *pstInfo);
    static uint32_t praseVehPassRecordInfo(const cJSON *pNode, VehPassRecordInfo *pstInfo);
    // The channel number of an ID text: its first 14 characters become "0"
    // and the whole is read as hexadecimal (the last two digits of a 16-digit
    // ID), saturating at the 32-bit bounds.
    static int32_t parseIDIndex(std::string &strText);
    // The number between the first and the second "/": 0, -1 or 102.
    static uint32_t parseChannelID(const char *pszBuf, uint32_t &udwChn);
    // Splits a pushed alarm message: 0 with the nodes (the caller deletes
    // *ppRoot), or -1.
    static int32_t parseOvraJson(const char *pszRetBuf, uint32_t udwRefSize, char *pszReference, cJSON **ppAlarmInfo,
                                 cJSON **ppRoot, cJSON **ppRelatedObjects);

    // ---- pushed event messages (src/ovra/media/ovra_event_parsers.cpp) -----------
    // Each takes the received text, a request line and headers in front of
    // the body allowed, and a record the caller cleared; what it allocates
    // the record owns (freeAlarmLists).
    // Alarm, resource, alarm-point and door events for the V30 and V40 forms
    // (pszReference: 260 bytes or null). 0; 102 null argument; 202 no body,
    // no known kind or a resource item missing; 205 an empty resource list.
    static uint32_t parseOVRAEventMsg(const char *pszBuf, AlarmInfoV30 *pstReportInfo, char *pszReference);
    // An alarm for the V2 and Ex forms. 0; 102 null argument; -1 no body, no
    // "Reference" or no "AlarmInfo".
    static uint32_t parseOvraAlarmData(const char *pszBuf, OvraAlarmInfo *pstOvraAlarmData);
    // A resource change. 0; -1 no body; 204 no "ResInfos".
    static uint32_t parseOvraEventData(const char *pszBuf, OvraResChangeInfo *pstResChangeInfo);
    // A passenger-flow report. 0; 102 null text; -1 no body or no channel
    // number; 204 no "ObjectInfo" or no "PeopleCounting".
    static uint32_t parsePassengerFlowData(const char *pszBuf, PassengerFlowInfo *pstInfo);
    // 0 with the "AlarmInfo" node and the tree (the caller deletes *ppRoot); -1.
    static int32_t parseAlarmResponse(const char *pszBuf, cJSON **ppAlarmInfo, cJSON **ppRoot);
    // 1 with the head filled, 0 when the push names no alarm type.
    static uint32_t getAlarmListenInfo(const char *pszBuf, AlarmListenHead *pstHead);

    // ---- pushed smart events (src/event/smart_*_parsers.cpp), over the
    // readers of an alarm's related data above. Records come cleared; lists
    // and pictures they point to afterwards are the record's (freeAlarmLists).
    // Counts name the entries read, never more than the list holds. Data
    // pointers of pictures are filled only when null.
    // A person event. 0; 102 null argument; -1 no body.
    static uint32_t parsePersonAlarmData(const char *pszBuf, PersonEventInfo *pstPersonEventInfo);
    static uint32_t parsePersonEventInfo(const cJSON *pNode, PersonEventInfo *pstPersonEventInfo);
    static uint32_t praseFaceDetection(const cJSON *pNode, FaceDetectionCap *pstInfo);
    // A face snapshot. 0; 102 null argument; 202 no body; 210 no snapshot
    // picture (the record is still good); the member and snapshot readers'
    // codes.
    static uint32_t parseFaceSnapshotOVRAMsg(const char *pszBuf, FaceSnapshotInfo *pstReportInfo);
    // 0; 204 null argument.
    static uint32_t parseFaceMemberBasicInfo(const cJSON *pNode, FaceMemberInfo *pstInfo);
    // Pictures up to udwWorkSize bytes. 0; 130 null argument or no size; 210
    // no "Image"; 105 no memory.
    static uint32_t parseFaceMemberImageInfo(const cJSON *pNode, uint32_t udwWorkSize, FaceMemberInfo *pstInfo);
    // 0; -1 no size; 204 no "Area"; 105 no memory.
    static uint32_t parseSnapshotImageInfo(const cJSON *pNode, uint32_t udwWorkSize, SnapshotImageInfo *pstInfo);
    // Vehicle recognition and parking lot events. 0; 102 null argument; 202
    // no body.
    static uint32_t parseVehicleSnapshotOVRAMsg(const char *pszBuf, VehicleSnapshotInfo *pstReportInfo);
    static uint32_t parseParkEventInfo(const char *pszBuf, ParkEventInfo *pstReportInfo);
    static void parseEntrJsonInfo(const cJSON *pNode, ParkEnterInfo *pstInfo);
    static void parseExitJsonInfo(const cJSON *pNode, ParkExitInfo *pstInfo);
    // A plate or vehicle picture of a query reply. 0; -1 a size out of range.
    static uint32_t parsePlateVehImage(const cJSON *pNode, OvraFileInfo *pstInfo);
    // A passage of a face gate. 0; -1 null argument or no body.
    static uint32_t parseFGAlarmData(const char *pszBuf, PersonVerificationInfo *pstInfo);
    static uint32_t parsePersonVerificationInfo(const cJSON *pNode, PersonVerificationInfo *pstInfo);
    // The first udwNum items of a list into the array's entries.
    static void parseCtrlFaceInfo(const cJSON *pList, uint32_t udwNum, CtrlFaceInfo *pstList);
    static void parseFaceTemperatureList(const cJSON *pList, uint32_t udwNum, FaceTemperatureInfo *pstList);
    static void parseIDCardInfoList(const cJSON *pList, uint32_t udwNum, IDCardInfo *pstList);
    static void parseGateInfoList(const cJSON *pList, uint32_t udwNum, GateInfo *pstList);
    static void parseLibMatInfoList(const cJSON *pList, uint32_t udwNum, LibMatInfo *pstList);
    // Smart alarms. 0; 102 null argument; -1 no body; the smoke alarm 205
    // for a channel list without channels.
    static uint32_t parseConflagrationAlarmInfo(const char *pszBuf, ConflagrationAlarmInfo *pstAlarmInfo);
    static uint32_t parseConflagrationAlarmV30(const char *pszBuf, ConflagrationAlarmInfoV30 *pstAlarmInfo);
    static uint32_t parsePeopleCountAreaRuleAlarmInfo(const char *pszBuf, PeopleCountAlarmInfo *pstAlarmInfo);
    static uint32_t parsePeopleCountLineRuleAlarmInfo(const char *pszBuf, PeopleCountAlarmInfo *pstAlarmInfo);
    static uint32_t parseCrowdDensityAlarmInfo(const char *pszBuf, PeopleCountAlarmInfo *pstAlarmInfo);
    static uint32_t parsePicAlarmData(const char *pszBuf, PicAlarmInfo *pstAlarmPicData);
    static uint32_t parseIACAlarmData(const char *pszBuf, IACAlarmInfo *pstAlarmInfo);
    static uint32_t parseSmokeAlarmData(const char *pszBuf, SmokeAlarmInfo *pstSmokeAlarmData);
    static uint32_t parseTemperatureDetcData(const char *pszBuf, TemperatureAlarmInfo *pstTemperatureDetcData);
    static void parseFirePointInfo(const cJSON *pNode, FirePointInfo *pstInfo);
    // Structured data. 0; 102 null argument; -1 no body.
    static uint32_t parseStructAlarmData(const char *pszBuf, StructAlarmInfo *pstAlarmInfo,
                                         StructDataInfo *pstStructData);
    // 1 with the resolved address, 0 for an address that needs no resolving
    // or could not be resolved. The cloud may change the port.
    static uint32_t getHostByDomain(const char *pszAddr, const char *pszPassword, uint32_t &udwPort,
                                    std::string &strResolved);
    static uint32_t parseFontInfo(const cJSON *pItem, OvraFontInfo &stInfo);
    static uint32_t parseAnalogClockScaleInfo(const cJSON *pItem, OvraAnalogClockScale &stInfo);
    static uint32_t parseAnalogClockHandleInfo(const cJSON *pItem, OvraAnalogClockHand &stInfo);
    static uint32_t packageFontInfo(cJSON *pObj, const OvraFontInfo &stInfo);
    static uint32_t packageAnalogClockScaleStyle(cJSON *pObj, const OvraAnalogClockScale &stInfo);
    static uint32_t packageAnalogClockHandleInfo(cJSON *pObj, const OvraAnalogClockHand &stInfo);

private:
    template <typename Rec>
    uint32_t recordChannel(Rec &&rec)
    {
        auto *pRec = ovraRecordPtr(rec);
        return convertChannelID(pRec != nullptr ? ovraFirstField(*pRec) : 0);
    }
    template <typename Rec>
    void convertRecordChannel(Rec &&rec)
    {
        auto *pRec = ovraRecordPtr(rec);
        if (pRec != nullptr) {
            ovraSetFirstField(*pRec, convertChannelID(ovraFirstField(*pRec)));
        }
    }
    // "HTTP://%s:%hu%s" with the hub's own address and port, at most 1,023
    // characters.
    std::string ownPictureUrl(const char *pszURL);
    static std::string pictureUrl(const std::string &strAddr, uint32_t udwPort, const char *pszURL);
    // The path of a channel list of one kind; false for a kind without one.
    static bool devChnListPath(int32_t dwDevID, uint32_t udwChnType, char (&szPath)[1024]);
    // A request context of its own for a managed device's picture.
    uint32_t managedDevicePicture(DevLoginInfo &stInfo, const char *pszURL, int32_t dwSize, uint8_t *pszData);

    static std::atomic<uint32_t> s_udwPicMemPreSet;

    RWLock m_oLoginLock;
    DevLoginInfo m_stLoginInfo;
    // The device type of m_stLoginInfo, read by the channel rule without the
    // login lock.
    std::atomic<uint32_t> m_udwDevType{0};
    RWLock m_oChnNumLock;
    uint32_t m_udwVideoChnNum = 0;
    CTransferCancel m_oFileTransfers;  // before the areas, which hold it
    CAlarmOVRA m_oAlarmOVRA;
    CDisplayOVRA m_oDisplayOVRA;
    CImageOVRA m_oImageOVRA;
    CIOOVRA m_oIOOVRA;
    CMediaOVRA m_oMediaOVRA;
    CNetWorkOVRA m_oNetWorkOVRA;
    CPacsOVRA m_oPacsOVRA;
    CPeopleLibOVRA m_oPeopleLibOVRA;
    CPtzOVRA m_oPtzOVRA;
    CSecurityOVRA m_oSecurityOVRA;
    CSmartOVRA m_oSmartOVRA;
    CStorageOVRA m_oStorageOVRA;
    CSystemOVRA m_oSystemOVRA;
    CWanAlarm m_oWanAlarm;
    CUnfiledOVRA m_oUnfiledOVRA;
    CPosOVRA m_oPosOVRA;
    CIpmOVRA m_oIpmOVRA;
};

}  // namespace ns_Velkit

#include "src/ovra/request/ovra_manager_impl.h"
