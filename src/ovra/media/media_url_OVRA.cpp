// Media area: stream, replay, download and talk URLs, manual recording, day
// distribution searches, event records, voice broadcast and audio input.
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/core/sigleObject.h"
#include "src/ovra/media/media_OVRA.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kOvraPinTextMax = 259;  // characters of the encrypted PIN text read

#define OVRA_CHECK_PARAM(p)                                                     \
    do {                                                                        \
        if ((p) == nullptr) {                                                   \
            KLOG_ERR("Invalid param, " #p " : %p", static_cast<const void *>(p)); \
            return KORVAL_E_INVALID_PARAM;                                                 \
        }                                                                       \
    } while (0)

void setStreamCredentialFlag(uint32_t udwValue)
{
    if (s_pSingleObj != nullptr) {
        s_pSingleObj->m_bRSAStreamUrlFailed.store(udwValue, std::memory_order_relaxed);
    }
}

// The URL of a reply: required.
uint32_t readUrl(const cJSON *pData, std::string &strUrl, const char *pszLog = "Parse url faild. retcode: %d")
{
    std::string strValue;
    uint32_t udwRet = CJsonFunc::GetStdString(pData, "URL", strValue);
    if (udwRet != 0) {
        KLOG_ERR(pszLog, udwRet);
        return KORVAL_E_JSON_NODE;
    }
    strUrl = strValue;
    return 0;
}

void readOptionalText(const cJSON *pData, const char *pszKey, std::string &strOut)
{
    std::string strValue;
    if (CJsonFunc::GetStdString(pData, pszKey, strValue) == 0) {
        strOut = strValue;
    }
}

OvraPath<512> livePath(const OvraPreviewInfo &stInfo)
{
    uint32_t udwProtocol = stInfo.dwLinkMode == 1 ? 0 : 1;
    return OvraPath<512>("/OVRA/V1.0/Channels/%d/Media/Video/Streams/%d/LiveStreamURL?TransType=%d&TransProtocol=%d",
                         static_cast<int32_t>(stInfo.dwChannelID), static_cast<int32_t>(stInfo.dwStreamType),
                         static_cast<int32_t>(stInfo.dwTransType), static_cast<int32_t>(udwProtocol));
}

// ---- body descriptions -------------------------------------------------------

struct ManualRecordBody {
    int32_t dwAction;
};
constexpr OvraField kManualRecordBody[] = {
    OVRA_I32(ManualRecordBody, dwAction, "Action"),
};

struct BroadcastCtrlBody {
    uint32_t udwGroupID;
    int32_t dwChannelID;
    uint32_t udwStatus;
};
constexpr OvraField kBroadcastCtrlBody[] = {
    OVRA_U32(BroadcastCtrlBody, udwGroupID, "GroupID"),
    OVRA_I32(BroadcastCtrlBody, dwChannelID, "ChannelID"),
    OVRA_U32(BroadcastCtrlBody, udwStatus, "Status"),
};

constexpr OvraField kChannelSetBody[] = {
    OVRA_VALUES(OvraChannelSet, udwNum, audwChannels, nullptr, "ChannelIDs", OvraType::U32),
};
// The device spells the year in lower case here.
constexpr OvraField kMonthBody[] = {
    OVRA_U32(OvraMonthInfo, udwYear, "year"),
    OVRA_U32(OvraMonthInfo, udwMonth, "Month"),
    OVRA_U32(OvraMonthInfo, udwPosition, "Position"),
};

constexpr OvraField kEventRecordBody[] = {
    OVRA_PTR_VALUES(OvraEventRecordParam, udwChnNum, udwChnNum, pudwChannels, nullptr, "Channels", OvraType::U32),
    OVRA_U32(OvraEventRecordParam, udwRecordType, "RecordType"),
    OVRA_I64(OvraEventRecordParam, ddwBegin, "Begin"),
    OVRA_U32(OvraEventRecordParam, udwLimit, "Limit"),
    OVRA_I64(OvraEventRecordParam, ddwEnd, "End"),
    OVRA_U32(OvraEventRecordParam, udwPage, "Page"),
};

constexpr OvraField kAudioInputEntry[] = {
    OVRA_I32(OvraAudioInputEntry, dwID, "ID"),
    OVRA_U32(OvraAudioInputEntry, udwEnabled, "Enabled"),
    OVRA_U32(OvraAudioInputEntry, udwMode, "Mode"),
};
constexpr OvraField kAudioInputHead[] = {
    OVRA_U32(OvraAudioInputCfg, udwIsMute, "IsMute"),
    OVRA_U32(OvraAudioInputCfg, udwType, "Type"),
    OVRA_U32(OvraAudioInputCfg, udwEncodeFormat, "EncodeFormat"),
    OVRA_U32(OvraAudioInputCfg, udwSampleRate, "SampleRate"),
    OVRA_U32(OvraAudioInputCfg, udwInputGain, "InputGain"),
};

// Up to count entries (at most 16) of a reply list fill the entries.
void readAudioInputs(const cJSON *pList, OvraAudioInputEntry *pstEntries)
{
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && i < kOvraAudioInputMax; pItem = pItem->next, ++i) {
        ovraReadRecord(pItem, kAudioInputEntry, pstEntries[i]);
    }
}

// Hand-built: the list is cut to 16 while its signed count goes out as the caller gave it.
cJSON *audioInputList(const OvraAudioInputEntry *pstEntries, int32_t dwNum)
{
    cJSON *pList = cJSON_CreateArray();
    uint32_t udwNum = dwNum > 0 ? static_cast<uint32_t>(dwNum) : 0;
    if (udwNum > kOvraAudioInputMax) {
        udwNum = kOvraAudioInputMax;
    }
    for (uint32_t i = 0; pList != nullptr && i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr || ovraWriteRecord(pItem, kAudioInputEntry, pstEntries[i]) != 0) {
            cJSON_Delete(pItem);
            cJSON_Delete(pList);
            return nullptr;
        }
        cJSON_AddItemToArray(pList, pItem);
    }
    return pList;
}

// Hand-built: the IDs are one member of each caller entry, sent as bare numbers.
cJSON *channelIdArray(const OvraBroadcastChnList &stList)
{
    cJSON *pList = cJSON_CreateArray();
    for (int32_t i = 0; pList != nullptr && i < stList.dwNum; ++i) {
        cJSON_AddItemToArray(pList, cJSON_CreateNumber(static_cast<double>(stList.pstChannels[i].udwChannelID)));
    }
    return pList;
}

// Day words from a DailyStatuses array, at most 31; later words keep theirs.
void readDailyStatuses(const cJSON *pList, OvraMonthStatus &stStatus)
{
    uint32_t d = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr && d < kOvraMonthDays; pItem = pItem->next, ++d) {
        stStatus.audwDayStatus[d] = CJsonFunc::GetUIntFromJson(pItem);
    }
}

}  // namespace

// ---- GET and read URL ----------------------------------------------------------

uint32_t CMediaOVRA::getUrlByPath(const char *pszPath, std::string &strUrl)
{
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, pszPath, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return readUrl(reply.data(), strUrl);
}

uint32_t CMediaOVRA::getLivingStreamUrl(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl,
                                        std::string &strLoginName, std::string &strPin)
{
    OVRA_CHECK_PARAM(pstPreviewInfo);
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, livePath(*pstPreviewInfo), std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = readUrl(reply.data(), strUrl);
    if (udwRet != 0) {
        return udwRet;
    }
    readOptionalText(reply.data(), "LoginName", strLoginName);
    readOptionalText(reply.data(), "PIN", strPin);
    return 0;
}

uint32_t CMediaOVRA::getLivingStreamUrlRSA(const OvraPreviewInfo *pstPreviewInfo, std::string &strUrl,
                                           std::string &strLoginName, std::string &strPin)
{
    OVRA_CHECK_PARAM(pstPreviewInfo);
    // The library's own public key: the device encrypts the stream PIN with it.
    // Hand-built: the key is the library's, read under its lock; the PIN comes back encrypted.
    cJSON *pBody = cJSON_CreateObject();
    if (s_pSingleObj != nullptr) {
        RWLockReadGuard guard(s_pSingleObj->m_lockRSAKey);
        cJSON_AddStringToObject(pBody, "RSAPublicKeyE", s_pSingleObj->m_szRSAPublicKeyE);
        cJSON_AddStringToObject(pBody, "RSAPublicKeyN", s_pSingleObj->m_szRSAPublicKeyN);
    } else {
        cJSON_AddStringToObject(pBody, "RSAPublicKeyE", "");
        cJSON_AddStringToObject(pBody, "RSAPublicKeyN", "");
    }
    // A body that cannot be sent is no refused request: the flag stays.
    std::string strBody;
    uint32_t udwRet = ovraTakeBody(pBody, true, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply reply;
    udwRet = ovraAreaCall(*this, OvraVerb::Post, livePath(*pstPreviewInfo), strBody, reply, OVRA_HERE);
    if (udwRet != 0) {
        setStreamCredentialFlag(0);
        return udwRet;
    }
    udwRet = readUrl(reply.data(), strUrl);
    if (udwRet != 0) {
        return udwRet;
    }
    if (jsonMember(reply.data(), "RSAPublicKey") == nullptr) {
        setStreamCredentialFlag(0);
        return 0;
    }

    std::string strName;
    if (CJsonFunc::GetStdString(reply.data(), "LoginName", strName) == 0) {
        char szName[kScrambleMax + 1] = {};
        CCommonFunc::unscramblePasswd(strName.c_str(), szName);
        strLoginName = szName;
    }

    char szPinText[kOvraPinTextMax + 1] = {};
    CJsonFunc::GetStringByKey(reply.data(), "PIN", sizeof(szPinText), szPinText);
    uint8_t aucCipher[kRsaBlockBytes] = {};
    uint32_t udwCipherLen = CCommonFunc::Base64Decode(szPinText, sizeof(aucCipher), aucCipher);
    // RSADecode fills its whole output; only the first block's worth is the PIN.
    uint8_t aucPlain[kRsaDecodeCapacity] = {};
    if (udwCipherLen != kRsaBlockBytes || CCommonFunc::RSADecode(aucCipher, aucPlain) != 0) {
        KLOG_WAR("PassWord decode fail");
        std::memset(aucPlain, 0, sizeof(aucPlain));
    }
    aucPlain[kRsaBlockBytes - 1] = '\0';
    strPin = reinterpret_cast<const char *>(aucPlain);
    std::memset(aucPlain, 0, sizeof(aucPlain));
    setStreamCredentialFlag(1);
    return 0;
}

uint32_t CMediaOVRA::getReplayUrl(int32_t dwChn, std::string &strUrl)
{
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Media/Video/Streams/RecordURL", dwChn);
    return getUrlByPath(path, strUrl);
}

uint32_t CMediaOVRA::getDCRecordTransUrl(int32_t dwChn, uint32_t udwSessionID, uint32_t udwTransType,
                                         int64_t ddwBegin, int64_t ddwEnd, std::string &strUrl)
{
    OvraPath<512> path(
        "/OVRA/V1.0/Channels/%d/Media/Video/Streams/RecordURL?Begin=%lld&End=%lld&SessionID=%d&TransType=%d", dwChn,
        static_cast<long long>(ddwBegin), static_cast<long long>(ddwEnd), static_cast<int32_t>(udwSessionID),
        static_cast<int32_t>(udwTransType));
    return getUrlByPath(path, strUrl);
}

uint32_t CMediaOVRA::getRecordStreamUrlByCond(const OvraPlayBackCond *pstCond, std::string &strUrl)
{
    OVRA_CHECK_PARAM(pstCond);
    OvraPath<512> path;
    if (pstCond->dwSessionForm == 0) {
        path = OvraPath<512>(
            "/OVRA/V1.0/Channels/%d/Media/Video/Streams/RecordURL?Begin=%lld&End=%lld&Types=%d&Position=%d"
            "&TransType=%d&ServerID=%u",
            static_cast<int32_t>(pstCond->dwChannelID), static_cast<long long>(pstCond->tBeginTime),
            static_cast<long long>(pstCond->tEndTime), static_cast<int32_t>(pstCond->dwFileType),
            static_cast<int32_t>(pstCond->dwRecordLocation), static_cast<int32_t>(pstCond->dwTransType),
            pstCond->dwServerID);
    } else {
        path = OvraPath<512>(
            "/OVRA/V1.0/Channels/%d/Media/Video/Streams/%u/RecordURL?Begin=%lld&End=%lld&Types=%d"
            "&RelationOfTypes=%u&Position=%u&SessionID=%u&TransType=%d",
            static_cast<int32_t>(pstCond->dwChannelID), pstCond->dwStreamIndex,
            static_cast<long long>(pstCond->tBeginTime), static_cast<long long>(pstCond->tEndTime),
            static_cast<int32_t>(pstCond->dwFileType), pstCond->dwRelationOfTypes, pstCond->dwSessionPosition,
            pstCond->dwSessionID, static_cast<int32_t>(pstCond->dwTransType));
    }
    return getUrlByPath(path, strUrl);
}

uint32_t CMediaOVRA::getRecordDownloadUrl(const OvraPlayBackCond *pstCond, std::string &strUrl)
{
    OVRA_CHECK_PARAM(pstCond);
    // The singular "Channel" and the "&" before Begin are what devices answer to.
    OvraPath<512> path(
        "/OVRA/V1.0/Channel/%d/Media/DownloadStream/RecordLocation/%d/StreamType/%d&Begin=%lld&End=%lld"
        "&ServerID=%u",
        static_cast<int32_t>(pstCond->dwChannelID), static_cast<int32_t>(pstCond->dwRecordLocation),
        static_cast<int32_t>(pstCond->dwFileType), static_cast<long long>(pstCond->tBeginTime),
        static_cast<long long>(pstCond->tEndTime), pstCond->dwServerID);
    return getUrlByPath(path, strUrl);
}

uint32_t CMediaOVRA::getSmartRecordStreamUrl(const OvraPlayBackCond *pstCond, std::string &strUrl)
{
    OVRA_CHECK_PARAM(pstCond);
    OvraPath<512> path(
        "/OVRA/V1.0/Channels/%d/Media/Video/Streams/SmartRecordURL?Begin=%lld&End=%lld&Position=%d"
        "&ServerID=%u",
        static_cast<int32_t>(pstCond->dwChannelID), static_cast<long long>(pstCond->tBeginTime),
        static_cast<long long>(pstCond->tEndTime), static_cast<int32_t>(pstCond->dwRecordLocation),
        pstCond->dwServerID);
    return getUrlByPath(path, strUrl);
}

// ---- manual recording, day search, event records, playback URL -----------------

uint32_t CMediaOVRA::ctrlManualRecord(int32_t dwChn, int32_t dwAction)
{
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Media/Streams/ManualRecord", dwChn);
    ManualRecordBody stBody{dwAction};
    return OVRA_SEND_RECORD(OvraVerb::Put, path, kManualRecordBody, stBody, true, 0);
}

uint32_t CMediaOVRA::getManualRecordStatus(const OvraManualRecordCfg *pstCfg, uint32_t *pudwStatus)
{
    OVRA_CHECK_PARAM(pstCfg);
    OVRA_CHECK_PARAM(pudwStatus);
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Media/Streams/ManualRecord/Status", pstCfg->dwChannelID);
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    if (CJsonFunc::GetUIntByKey(reply.data(), "Status", *pudwStatus) != 0) {
        KLOG_ERR("getManualRecordStatus, Parse url faild");
        return KORVAL_E_JSON_NODE;
    }
    return 0;
}

uint32_t CMediaOVRA::readMonthStatus(const cJSON *pData, OvraMonthStatus &stStatus, const char *pszMissingLog)
{
    CJsonFunc::GetUIntByKey(pData, "Nums", stStatus.udwNums);
    const cJSON *pList = jsonMember(pData, "DailyStatuses");
    if (!cJSON_IsArray(pList)) {
        KLOG_ERR("%s", pszMissingLog);
        return KORVAL_E_JSON_NODE;
    }
    readDailyStatuses(pList, stStatus);
    return 0;
}

uint32_t CMediaOVRA::quickSearch(uint32_t udwChn, const OvraMonthInfo *pstMonthInfo, OvraMonthStatus *pstMonthStatus)
{
    OVRA_CHECK_PARAM(pstMonthInfo);
    OVRA_CHECK_PARAM(pstMonthStatus);
    OvraPath<512> path(
        "/OVRA/V1.0/Channels/%u/Media/Video/Streams/Records/DailyDistribution?Year=%u&Month=%u&Position=%u", udwChn,
        pstMonthInfo->udwYear, pstMonthInfo->udwMonth, pstMonthInfo->udwPosition);
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return readMonthStatus(reply.data(), *pstMonthStatus, "Link Info info is NULL");
}

uint32_t CMediaOVRA::quickSearchMultiChl(const OvraChannelSet *pstChannels, const OvraMonthInfo *pstMonthInfo,
                                         OvraMonthStatus *pstMonthStatus)
{
    OVRA_CHECK_PARAM(pstChannels);
    OVRA_CHECK_PARAM(pstMonthInfo);
    OVRA_CHECK_PARAM(pstMonthStatus);
    if (pstChannels->udwNum > kOvraChannelSetMax) {
        KLOG_ERR("Invalid param, channel num : %u", pstChannels->udwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    // The channels' keys, then the month's, in one body.
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr && (ovraWriteRecord(pBody, kChannelSetBody, *pstChannels) != 0 ||
                             ovraWriteRecord(pBody, kMonthBody, *pstMonthInfo) != 0)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution",
                                     pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    return readMonthStatus(reply.data(), *pstMonthStatus, "quickSearchMultiChl, dailystatuses is NULL");
}

uint32_t CMediaOVRA::getEventRecordList(const OvraEventRecordParam *pstParam, OvraListQueryResult *pstResult,
                                        CEventRecordInfo *pList)
{
    OVRA_CHECK_PARAM(pstParam);
    OVRA_CHECK_PARAM(pstResult);
    OVRA_CHECK_PARAM(pList);
    if (pstParam->udwChnNum != 0 && pstParam->pudwChannels == nullptr) {
        KLOG_ERR("Invalid param, channel list is null, size: %u", pstParam->udwChnNum);
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strBody;
    uint32_t udwRet = ovraBuildBody(kEventRecordBody, *pstParam, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply reply;
    udwRet = ovraAreaCall(*this, OvraVerb::Put, "/OVRA/V1.0/Channels/Media/Video/Streams/EventRecords", strBody,
                          reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    // Without a record count in the reply, the caller's num word caps the
    // records kept; a count above what the reply lists is lowered to it.
    uint32_t udwNums = pstResult->udwNum;
    CJsonFunc::GetUIntByKey(reply.data(), "Total", pstResult->udwTotal);
    CJsonFunc::GetUIntByKey(reply.data(), "Nums", udwNums);
    const cJSON *pInfos = jsonMember(reply.data(), "RecordInfos");
    uint32_t udwCount = 0;
    if (cJSON_IsArray(pInfos)) {
        uint32_t udwSize = static_cast<uint32_t>(cJSON_GetArraySize(pInfos));
        udwCount = udwNums < udwSize ? udwNums : udwSize;
    }
    uint32_t udwKept = 0;
    const cJSON *pItem = pInfos != nullptr ? pInfos->child : nullptr;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        if (!cJSON_IsObject(pItem) || pItem->child == nullptr) {
            continue;  // an empty entry
        }
        OvraEventRecord stRecord{};
        CJsonFunc::GetUIntByKey(pItem, "ChannelID", stRecord.udwChannelID);
        CJsonFunc::GetUIntByKey(pItem, "RecordType", stRecord.udwRecordType);
        CJsonFunc::GetUIntByKey(pItem, "Begin", stRecord.udwBegin);
        CJsonFunc::GetUIntByKey(pItem, "End", stRecord.udwEnd);
        pList->push(stRecord);
        ++udwKept;
    }
    pstResult->udwNum = udwKept;  // never more than the list holds
    return 0;
}

uint32_t CMediaOVRA::getPlaybackUrl(const OvraPlaybackUrlCond *pstCond, std::string &strUrl)
{
    OVRA_CHECK_PARAM(pstCond);
    DevLoginInfo stInfo = getLoginInfo();
    OvraPath<512> path;
    if (pstCond->udwExtended != 0) {
        path = OvraPath<512>(
            "/OVRA/V1.0/Channels/%u/Media/Video/Streams/%u/RecordURL?Begin=%u&End=%u&Types=%u"
            "&RelationOfTypes=%u&Position=%u&SessionID=%u&TransType=%u",
            pstCond->udwChannelID, pstCond->udwStreamIndex, pstCond->udwBegin, pstCond->udwEnd, pstCond->udwTypes,
            pstCond->udwRelationOfTypes, pstCond->udwPosition, pstCond->udwSessionID, pstCond->udwTransType);
    } else if (stInfo.m_udwDevType == 101 || stInfo.m_udwDevType == 102 || stInfo.m_udwDevType == 103 ||
               stInfo.m_udwDevType == 202) {
        path = OvraPath<512>(
            "/OVRA/V1.0/Channels/%u/Media/Video/Streams/RecordURL?Begin=%u&End=%u&Types=%u&RelationOfTypes=%u",
            pstCond->udwChannelID, pstCond->udwBegin, pstCond->udwEnd, pstCond->udwTypes, pstCond->udwRelationOfTypes);
    } else {
        // No plain form is known for other devices; nothing is sent.
        KLOG_ERR("get Playback url, no url form for device type : %u", stInfo.m_udwDevType);
        return KORVAL_E_NOT_SUPPORTED;
    }
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    readOptionalText(reply.data(), "URL", strUrl);
    return 0;
}

// ---- voice talk, broadcast, audio input ------------------------------------------

uint32_t CMediaOVRA::getAudioComUrl(int32_t dwChn, std::string &strUrl)
{
    OvraPath<512> path("/OVRA/V1.0/Channels/%d/Media/Talk", dwChn);
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    std::string strValue;
    if (CJsonFunc::GetStdString(reply.data(), "URL", strValue) != 0) {
        KLOG_ERR("GetAudioComUrl, Parse url faild");
        return KORVAL_E_JSON_NODE;
    }
    strUrl = strValue;
    return 0;
}

uint32_t CMediaOVRA::getVoiceBroadcastInfo(const OvraBroadcastChnList *pstChnList, std::string &strUrl,
                                           uint32_t *pudwGroupID)
{
    OVRA_CHECK_PARAM(pstChnList);
    OVRA_CHECK_PARAM(pudwGroupID);
    if (pstChnList->dwNum > 0 && pstChnList->pstChannels == nullptr) {
        KLOG_ERR("Invalid param, channel list is null, size: %d", pstChnList->dwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "Num", pstChnList->dwNum);
        cJSON_AddItemToObject(pBody, "IDs", channelIdArray(*pstChnList));
    }
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/Media/Audio/Broadcast", pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    readOptionalText(reply.data(), "URL", strUrl);
    CJsonFunc::GetUIntByKey(reply.data(), "GroupID", *pudwGroupID);
    return 0;
}

uint32_t CMediaOVRA::getVoiceBroadcastChlStatus(uint32_t udwGroupID, OvraBroadcastGroupState *pstGroupInfo)
{
    OVRA_CHECK_PARAM(pstGroupInfo);
    OvraPath<512> path("/OVRA/V1.0/Media/Audio/Broadcast/%u", udwGroupID);
    OvraReply reply;
    uint32_t udwRet = ovraAreaCall(*this, OvraVerb::Get, path, std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    int32_t dwNum = 0;
    CJsonFunc::GetINT32(reply.data(), "Num", dwNum);
    uint32_t udwCount = dwNum > 0 ? static_cast<uint32_t>(dwNum) : 0;
    if (udwCount > kOvraBroadcastGroupMax) {
        udwCount = kOvraBroadcastGroupMax;
    }
    pstGroupInfo->udwNum = udwCount;
    const cJSON *pList = jsonMember(reply.data(), "GroupInfos");
    if (udwCount != 0 && !cJSON_IsArray(pList)) {
        KLOG_ERR("getVoiceBroadcastChlStatus, Parse response fail, retcode : %d", 0);
        return KORVAL_E_JSON_NODE;
    }
    const cJSON *pItem = pList != nullptr ? pList->child : nullptr;
    for (uint32_t i = 0; i < udwCount && pItem != nullptr; ++i, pItem = pItem->next) {
        OvraBroadcastChnState &stEntry = pstGroupInfo->astChannels[i];
        CJsonFunc::GetUIntByKey(pItem, "ID", stEntry.udwID);
        CJsonFunc::GetUIntByKey(pItem, "ResultCode", stEntry.udwResultCode);
        CJsonFunc::GetUIntByKey(pItem, "Status", stEntry.udwStatus);
    }
    return 0;
}

uint32_t CMediaOVRA::modifyVoiceBroadcastGroup(uint32_t udwGroupID, const OvraBroadcastModify *pstModifyInfo)
{
    OVRA_CHECK_PARAM(pstModifyInfo);
    const OvraBroadcastChnList *pstAdd = pstModifyInfo->pstAddList;
    const OvraBroadcastChnList *pstDel = pstModifyInfo->pstDeleteList;
    if (pstAdd != nullptr && pstAdd->pstChannels == nullptr) {
        KLOG_ERR("Invalid param, add channel list is null, size: %d", pstAdd->dwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstDel != nullptr && pstDel->pstChannels == nullptr) {
        KLOG_ERR("Invalid param, delete channel list is null, size: %d", pstDel->dwNum);
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "GroupID", udwGroupID);
        cJSON_AddNumberToObject(pBody, "AddNum", pstAdd != nullptr ? pstAdd->dwNum : 0);
        if (pstAdd != nullptr) {
            cJSON_AddItemToObject(pBody, "AddIDs", channelIdArray(*pstAdd));
        }
        cJSON_AddNumberToObject(pBody, "DeleteNum", pstDel != nullptr ? pstDel->dwNum : 0);
        if (pstDel != nullptr) {
            cJSON_AddItemToObject(pBody, "DeleteIDs", channelIdArray(*pstDel));
        }
    }
    OvraPath<512> path("/OVRA/V1.0/Media/Audio/Broadcast/%u", udwGroupID);
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

uint32_t CMediaOVRA::modifyVoiceBroadcastStatus(uint32_t udwGroupID, const OvraBroadcastCtrl *pstCtrlInfo)
{
    OVRA_CHECK_PARAM(pstCtrlInfo);
    BroadcastCtrlBody stBody{udwGroupID, pstCtrlInfo->dwChannelID, pstCtrlInfo->udwStatus};
    return OVRA_SEND_RECORD(OvraVerb::Put, "/OVRA/V1.0/Channels/Media/Audio/Broadcast/AudioControl", kBroadcastCtrlBody,
                            stBody, true, 0);
}

uint32_t CMediaOVRA::getAudioInputCfg(uint32_t udwChn, OvraAudioInputCfg *pstCfg)
{
    (void)udwChn;  // the request names no channel
    OVRA_CHECK_PARAM(pstCfg);
    OvraReply reply;
    uint32_t udwRet =
        ovraAreaCall(*this, OvraVerb::Get, "/OVRA/V1.0/Media/Audio/Input", std::string(), reply, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    ovraReadRecord(reply.data(), kAudioInputHead, *pstCfg);
    // Hand-built: which list is read depends on the reply's Type, and each missing part has its own code.
    const cJSON *pNoise = jsonMember(reply.data(), "NoiseReduction");
    if (pNoise == nullptr) {
        KLOG_ERR("Audio Noise Reduction Data is NULL, retcode: %d", 0);
        return KORVAL_E_JSON_NODE;
    }
    uint32_t udwEnabled = 0;
    if (CJsonFunc::GetUIntByKey(pNoise, "Enabled", udwEnabled) == 0) {
        pstCfg->dwNoiseReduction = static_cast<int32_t>(udwEnabled);
    }
    if (CJsonFunc::GetINT32(reply.data(), "AudioInputNum", pstCfg->dwAudioInputNum) != 0) {
        KLOG_ERR("Parse AudioInputNum fail, retcode : %d ", -1);
        return KORVAL_E_JSON_NODE;
    }
    if (pstCfg->dwAudioInputNum >= 1 && pstCfg->udwType == 0) {
        const cJSON *pList = jsonMember(reply.data(), "AudioInputList");
        if (!cJSON_IsArray(pList)) {
            KLOG_ERR("AudioInputList Data is NULL");
            return KORVAL_E_JSON_NODE;
        }
        if (cJSON_GetArraySize(pList) == 0) {
            KLOG_ERR("Get pJsAudioInInfoList, url ");
            return KORVAL_E_JSON_NODE;
        }
        readAudioInputs(pList, pstCfg->astAudioInput);
    }
    if (CJsonFunc::GetINT32(reply.data(), "SerialInputNum", pstCfg->dwSerialInputNum) != 0) {
        KLOG_ERR("Parse SerialInputNum fail, retcode : %d", -1);
        return KORVAL_E_JSON_NODE;
    }
    if (pstCfg->dwSerialInputNum >= 1 && pstCfg->udwType == 1) {
        const cJSON *pList = jsonMember(reply.data(), "SerialInputList");
        if (!cJSON_IsArray(pList)) {
            KLOG_ERR("SerialInputList Data is NULL, url ");
            return kErrUnspecified;
        }
        if (cJSON_GetArraySize(pList) == 0) {
            KLOG_ERR("Get pJsAudioInInfoList, url ");
            return KORVAL_E_JSON_NODE;
        }
        readAudioInputs(pList, pstCfg->astSerialInput);
    }
    return 0;
}

uint32_t CMediaOVRA::setAudioInputCfg(uint32_t udwChn, const OvraAudioInputCfg *pstCfg)
{
    (void)udwChn;
    OVRA_CHECK_PARAM(pstCfg);
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr) {
        cJSON_AddNumberToObject(pBody, "IsMute", static_cast<int32_t>(pstCfg->udwIsMute));
        cJSON_AddNumberToObject(pBody, "Type", pstCfg->udwType);
        cJSON_AddNumberToObject(pBody, "EncodeFormat", pstCfg->udwEncodeFormat);
        cJSON_AddNumberToObject(pBody, "SampleRate", pstCfg->udwSampleRate);
        cJSON_AddNumberToObject(pBody, "InputGain", pstCfg->udwInputGain);
        cJSON *pNoise = cJSON_AddObjectToObject(pBody, "NoiseReduction");
        if (pNoise != nullptr) {
            cJSON_AddNumberToObject(pNoise, "Enabled", pstCfg->dwNoiseReduction);
        }
        cJSON_AddNumberToObject(pBody, "AudioInputNum", pstCfg->dwAudioInputNum);
        cJSON_AddItemToObject(pBody, "AudioInputList", audioInputList(pstCfg->astAudioInput, pstCfg->dwAudioInputNum));
        cJSON_AddNumberToObject(pBody, "SerialInputNum", pstCfg->dwSerialInputNum);
        cJSON_AddItemToObject(pBody, "SerialInputList",
                              audioInputList(pstCfg->astSerialInput, pstCfg->dwSerialInputNum));
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/Media/Audio/Input", pBody, true, nullptr);
}

}  // namespace ns_Velkit
