// System area: the details of one channel by its kind, the local video
// inputs of a video-wall device, and the channels related to a channel.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/request/ovra_mapping.h"
#include "src/ovra/request/ovra_request_read.h"
#include "src/ovra/system/system_OVRA.h"
#include "src/ovra/system/unfiled_chn_records.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kChnTypeEncode = 0;
constexpr uint32_t kChnTypeDecode = 3;
constexpr uint32_t kChnTypeAudio = 4;
constexpr uint32_t kChnTypeLocalVideoIn = 8;

constexpr OvraField kStream[] = {
    OVRA_U32(StreamInfo, udwStreamIndex, "StreamIndex"),
    OVRA_U32(StreamInfo, udwEncodeFormat, "EncodeFormat"),
};
constexpr OvraField kEncode[] = {
    OVRA_U32(DevChnDetailInfo, udwPtzSupport, "PtzSupport"),
    OVRA_I32(DevChnDetailInfo, dwStreamNum, "StreamNum"),
};
constexpr OvraField kEncodeAudio[] = {
    OVRA_I32(DevChnDetailInfo, dwAudioResID, "AudioResID"),
};
constexpr OvraField kDecode[] = {
    OVRA_I32(DecodeChnDetailInfo, dwResolutionDefault, "ResolutionDefault"),
};
constexpr OvraField kAudio[] = {
    OVRA_I32(AudioChnDetailInfo, dwAssociatedResID, "AssociatedResID"),
};
constexpr OvraField kLocalVideoIn[] = {
    OVRA_I32(ZREncodeChnDetailInfo, dwVideoInPortType, "VideoInPortType"),
};

// At most 64 plain numbers of a present array; its count becomes the number written.
void readValueSet(const cJSON *pData, const char *pszKey, uint32_t &udwNum, uint32_t (&audwSet)[KORVAL_MAX_DECODE_SET_NUM])
{
    const cJSON *pSet = jsonMember(pData, pszKey);
    if (!cJSON_IsArray(pSet)) {
        return;
    }
    uint32_t udwCount = 0;
    for (const cJSON *p = pSet->child; p != nullptr && udwCount < KORVAL_MAX_DECODE_SET_NUM; p = p->next) {
        audwSet[udwCount++] = CJsonFunc::GetUIntFromJson(p);
    }
    udwNum = udwCount;
}

// GET the channel's path, fill the base part, then the kind's own fields.
template <typename Rec, typename Fill>
uint32_t readKind(COvraBase &area, const OvraCallSite &site, const char *pszFormat, int32_t dwChannelID, Rec *pstInfo,
                  const char *pszBaseFail, Fill &&fill)
{
    if (pstInfo == nullptr) {
        KLOG_ERR("Invalid param, pstChnDetailInfo : %p", static_cast<void *>(pstInfo));
        return KORVAL_E_INVALID_PARAM;
    }
    char szPath[1024] = {};
    std::snprintf(szPath, sizeof(szPath), pszFormat, dwChannelID);
    return ovraRequest(site, area, OvraVerb::Get, szPath, std::string(), [&](const cJSON *pData) {
        uint32_t udwRet = fill.base(pData, *pstInfo);
        if (udwRet != 0) {
            KLOG_ERR(pszBaseFail, static_cast<int>(udwRet));
            return udwRet;
        }
        fill(pData, *pstInfo);
        return 0u;
    });
}

// The base part lies at the start of the record or in its stBaseInfo member.
struct BaseAtStart {
    template <typename Rec>
    static uint32_t base(const cJSON *pData, Rec &stInfo)
    {
        return COvraManager::parseChnBaseInfo(pData, stInfo);
    }
};
struct BaseInMember {
    template <typename Rec>
    static uint32_t base(const cJSON *pData, Rec &stInfo)
    {
        return COvraManager::parseChnBaseInfo(pData, stInfo.stBaseInfo);
    }
};

}  // namespace

uint32_t CSystemOVRA::getEncodeChnDetail(int32_t dwChannelID, DevChnDetailInfo *pstInfo)
{
    struct Fill : BaseAtStart {
        void operator()(const cJSON *pData, DevChnDetailInfo &st) const
        {
            st.udwChnType = kChnTypeEncode;
            ovraReadRecord(pData, kEncode, st);
            uint32_t udwWritten = 0;
            const cJSON *pList = jsonMember(pData, "StreamInfoList");
            if (cJSON_IsArray(pList)) {
                for (const cJSON *p = pList->child; p != nullptr && udwWritten < KORVAL_MAX_CHN_STREAM_NUM;
                     p = p->next) {
                    if (cJSON_IsObject(p)) {
                        ovraReadRecord(p, kStream, st.astStreamInfo[udwWritten++]);
                    }
                }
            }
            // The count never claims more streams than the record holds.
            st.dwStreamNum = std::max(0, std::min<int32_t>(st.dwStreamNum, static_cast<int32_t>(udwWritten)));
            ovraReadRecord(pData, kEncodeAudio, st);
        }
    };
    return readKind(*this, OVRA_HERE, "/OVRA/V1.0/Channels/%d/System/VideoDetailInfos", dwChannelID, pstInfo,
                    "Parse encode channel info failed, retcode: %d,  ", Fill());
}

uint32_t CSystemOVRA::getDecodeChnDetail(int32_t dwChannelID, DecodeChnDetailInfo *pstInfo)
{
    struct Fill : BaseInMember {
        void operator()(const cJSON *pData, DecodeChnDetailInfo &st) const
        {
            st.stBaseInfo.udwChnType = kChnTypeDecode;
            readValueSet(pData, "ScreenSet", st.udwScreenNum, st.audwScreenSet);
            ovraReadRecord(pData, kDecode, st);
            readValueSet(pData, "ResolutionSet", st.udwResolutionNum, st.audwResolutionSet);
        }
    };
    return readKind(*this, OVRA_HERE, "/OVRA/V1.0/Channels/%d/System/DecodeDetailInfos", dwChannelID, pstInfo,
                    "Parse decode channel info failed, retcode: %d ", Fill());
}

uint32_t CSystemOVRA::getAudioChnDetail(int32_t dwChannelID, AudioChnDetailInfo *pstInfo)
{
    struct Fill : BaseInMember {
        void operator()(const cJSON *pData, AudioChnDetailInfo &st) const
        {
            st.stBaseInfo.udwChnType = kChnTypeAudio;
            ovraReadRecord(pData, kAudio, st);
        }
    };
    return readKind(*this, OVRA_HERE, "/OVRA/V1.0/Channels/%d/System/AudioDetailInfos", dwChannelID, pstInfo,
                    "Parse audio channel info failed, retcode: %d ", Fill());
}

uint32_t CSystemOVRA::getZREncodeChnDetail(int32_t dwChannelID, ZREncodeChnDetailInfo *pstInfo)
{
    struct Fill : BaseInMember {
        void operator()(const cJSON *pData, ZREncodeChnDetailInfo &st) const { ovraReadRecord(pData, kLocalVideoIn, st); }
    };
    return readKind(*this, OVRA_HERE, "/OVRA/V1.0/Channels/%d/System/Displayer/LocalVideoInChannelDetailInfo",
                    dwChannelID, pstInfo, "parseBaseChnInfo failed, retcode: %d", Fill());
}

uint32_t CSystemOVRA::getZREncodeChnList(const char *pszPath, CDevChnQryList *pList)
{
    if (pszPath == nullptr) {
        KLOG_ERR("Invalid param, url is null");
        return KORVAL_E_INVALID_PARAM;
    }
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, pszPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum <= 0) {
            KLOG_ERR("failed, Num is 0");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pInfos = jsonMember(pData, "DetailInfos");
        if (!cJSON_IsArray(pInfos)) {
            KLOG_ERR("failed, DetailInfos is null");
            return KORVAL_E_JSON_NODE;
        }
        int32_t dwIndex = 0;
        for (const cJSON *pItem = pInfos->child; pItem != nullptr && dwIndex < dwNum; pItem = pItem->next, ++dwIndex) {
            if (!cJSON_IsObject(pItem)) {
                continue;
            }
            ZREncodeChnDetailInfo stRec;
            std::memset(&stRec, 0, sizeof(stRec));
            stRec.stBaseInfo.udwChnType = kChnTypeLocalVideoIn;
            uint32_t udwRet = COvraManager::parseChnBaseInfo(pItem, stRec.stBaseInfo);
            if (udwRet != 0) {
                KLOG_ERR("parseBaseChnInfo failed, retcode: %d ", static_cast<int>(udwRet));
                return udwRet;
            }
            ovraReadRecord(pItem, kLocalVideoIn, stRec);
            if (!queryAppend(*pList, pList->m_lstZREncode, stRec)) {
                break;
            }
        }
        return 0u;
    });
}

uint32_t CSystemOVRA::getRelatedChannelList(int32_t dwChannelID, CRelatedChannelQryList *pList)
{
    if (pList == nullptr) {
        KLOG_ERR("Invalid param, pList : %p", static_cast<void *>(pList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path("/OVRA/V1.0/Channels/%d/System/RelatedChannel", dwChannelID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        CJsonFunc::GetINT32(pData, "Num", dwNum);
        if (dwNum <= 0) {
            KLOG_ERR("getRelatedChannelList faild, no result");
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pIDs = jsonMember(pData, "IDs");
        if (!cJSON_IsArray(pIDs)) {
            KLOG_ERR("RelatedChannel List is NULL");
            return KORVAL_E_FIND_END;
        }
        int32_t dwIndex = 0;
        for (const cJSON *pID = pIDs->child; pID != nullptr && dwIndex < dwNum; pID = pID->next, ++dwIndex) {
            pList->push(CJsonFunc::GetUIntFromJson(pID));
        }
        return 0u;
    });
}

}  // namespace ns_Velkit
