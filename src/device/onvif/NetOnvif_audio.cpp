// ONVIF device class: the audio outputs of a decoder's panes. The decoder
// speaks Ovra for them, but callers name its audio outputs by the local
// numbers of KORVAL_ZR_GetAudioChlInfoList; each token of that numbering is
// the decimal text of the Ovra audio output ID. Writes translate a copy of
// the caller's record before anything is sent; reads translate only once
// every ID the device answered has a number, so a failed translation leaves
// the record as read.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

using AudioMap = std::map<uint32_t, std::string>;

// The Ovra ID of a local number.
bool deviceAudioID(const AudioMap &mapAudio, uint32_t udwLocal, uint32_t &udwDevice)
{
    const auto it = mapAudio.find(udwLocal);
    if (it == mapAudio.end()) {
        return false;
    }
    udwDevice = static_cast<uint32_t>(std::atol(it->second.c_str()));
    return true;
}

// The local number of an Ovra ID: the entry whose token is the ID's text.
bool localAudioNumber(const AudioMap &mapAudio, uint32_t udwDevice, uint32_t &udwLocal)
{
    char szToken[16];
    std::snprintf(szToken, sizeof(szToken), "%u", udwDevice);
    for (const auto &entry : mapAudio) {
        if (entry.second == szToken) {
            udwLocal = entry.first;
            return true;
        }
    }
    return false;
}

constexpr const char kEmptyMap[] = "faild, Audio Map is empty ,m_oAudioMap.size() = %d";
constexpr const char kNoDeviceID[] = "faild, token: %d AudioOutput ID can not found";
constexpr const char kNoLocalNumber[] = "faild, token: %d can not found";

// One output: the count check cannot fail once the map has an entry.
const CNetOnvif::AudioMapTexts kGetOneTexts = {"getAudioOutputInfo faild, Audio Map is empty ,m_oAudioMap.size() = %d",
                                               "", "getAudioOutputInfo faild, token: %d can not found"};
const CNetOnvif::AudioMapTexts kSetOneTexts = {kEmptyMap, "", kNoDeviceID};
const CNetOnvif::AudioMapTexts kGetListTexts = {kEmptyMap, "faild, pudwNum = %d,m_oAudioMap.size() = %d",
                                                kNoLocalNumber};
const CNetOnvif::AudioMapTexts kSetListTexts = {
    kEmptyMap, "faild,pstWindowAudioOutputList->udwNum = %d, m_oAudioMap.size() = %d", kNoDeviceID};

}  // namespace

uint32_t CNetOnvif::translateAudioIDs(uint32_t *const *ppudwIDs, uint32_t udwCount, bool bToDevice,
                                      const AudioMapTexts &texts)
{
    RWLockReadGuard guard(m_lockAudioMap);
    const uint32_t udwMapSize = static_cast<uint32_t>(m_oAudioMap.size());
    if (udwMapSize == 0) {
        KLOG_ERR(texts.pszEmpty, 0);
        return kErrUnspecified;
    }
    if (udwCount > udwMapSize) {
        KLOG_ERR(texts.pszCount, static_cast<int32_t>(udwCount), static_cast<int32_t>(udwMapSize));
        return kErrUnspecified;
    }
    std::vector<uint32_t> vecTranslated(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        const bool bFound = bToDevice ? deviceAudioID(m_oAudioMap, *ppudwIDs[i], vecTranslated[i])
                                      : localAudioNumber(m_oAudioMap, *ppudwIDs[i], vecTranslated[i]);
        if (!bFound) {
            KLOG_ERR(texts.pszMissing, static_cast<int32_t>(*ppudwIDs[i]));
            return kErrUnspecified;
        }
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        *ppudwIDs[i] = vecTranslated[i];
    }
    return 0;
}

uint32_t CNetOnvif::getAudioOutputInfo(const ZRDisplayerID *pstDisplayerID, ZRAudioOutputInfo *pstAudioOutputInfo)
{
    if (pstAudioOutputInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwRet = m_ovraManager.getAudioOutputInfo(pstDisplayerID, pstAudioOutputInfo);
    if (udwRet != 0) {
        KLOG_ERR("getAudioOutputInfo fail, retcode : %d, userID : %p", static_cast<int32_t>(udwRet),
                 static_cast<void *>(this));
        return udwRet;
    }
    uint32_t *apudwIDs[] = {&pstAudioOutputInfo->udwID};
    return translateAudioIDs(apudwIDs, 1, false, kGetOneTexts);
}

uint32_t CNetOnvif::changeAudioOutputInfo(const ZRDisplayerID *pstDisplayerID,
                                          const ZRAudioOutputInfo *pstAudioOutputInfo, uint32_t *pudwLastChange,
                                          bool bDelete)
{
    if (pstAudioOutputInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    ZRAudioOutputInfo stDevice = *pstAudioOutputInfo;
    uint32_t *apudwIDs[] = {&stDevice.udwID};
    const uint32_t udwRet = translateAudioIDs(apudwIDs, 1, true, kSetOneTexts);
    if (udwRet != 0) {
        return udwRet;
    }
    return bDelete ? m_ovraManager.deleteAudioOutputInfo(pstDisplayerID, &stDevice, pudwLastChange)
                   : m_ovraManager.setAudioOutputInfo(pstDisplayerID, &stDevice, pudwLastChange);
}

uint32_t CNetOnvif::setAudioOutputInfo(const ZRDisplayerID *pstDisplayerID,
                                       const ZRAudioOutputInfo *pstAudioOutputInfo, uint32_t *pudwLastChange)
{
    return changeAudioOutputInfo(pstDisplayerID, pstAudioOutputInfo, pudwLastChange, false);
}

uint32_t CNetOnvif::deleteAudioOutputInfo(const ZRDisplayerID *pstDisplayerID,
                                          const ZRAudioOutputInfo *pstAudioOutputInfo, uint32_t *pudwLastChange)
{
    return changeAudioOutputInfo(pstDisplayerID, pstAudioOutputInfo, pudwLastChange, true);
}

uint32_t CNetOnvif::getAudioOutputList(uint32_t udwTVWallID, ZRWinAudioOutputList *pstList)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const uint32_t udwRet = m_ovraManager.getAudioOutputList(udwTVWallID, pstList);
    if (udwRet != 0) {
        KLOG_ERR("fail, retcode : %d, userID : %p", static_cast<int32_t>(udwRet), static_cast<void *>(this));
        return udwRet;
    }
    // The hub never reports more entries than the record holds.
    std::vector<uint32_t *> vecIDs;
    for (uint32_t i = 0; i < pstList->udwNum && i < KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT; ++i) {
        vecIDs.push_back(&pstList->astWinAudioOutput[i].stAudioOutputInfo.udwID);
    }
    return translateAudioIDs(vecIDs.data(), pstList->udwNum, false, kGetListTexts);
}

uint32_t CNetOnvif::changeAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList,
                                          uint32_t *pudwLastChange, bool bDelete)
{
    if (pstList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstList->udwNum == 0) {
        KLOG_ERR("faild, Audio Output Num :%d", 0);
        return kErrUnspecified;
    }
    std::unique_ptr<ZRWinAudioOutputList> pDevice(new ZRWinAudioOutputList(*pstList));
    std::vector<uint32_t *> vecIDs;
    for (uint32_t i = 0; i < pDevice->udwNum && i < KORVAL_ZR_MAX_WIN_AUDIO_OUTPUT; ++i) {
        vecIDs.push_back(&pDevice->astWinAudioOutput[i].stAudioOutputInfo.udwID);
    }
    const uint32_t udwRet = translateAudioIDs(vecIDs.data(), pDevice->udwNum, true, kSetListTexts);
    if (udwRet != 0) {
        return udwRet;
    }
    return bDelete ? m_ovraManager.deleteAudioOutputList(udwTVWallID, pDevice.get(), pudwLastChange)
                   : m_ovraManager.setAudioOutputList(udwTVWallID, pDevice.get(), pudwLastChange);
}

uint32_t CNetOnvif::setAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList,
                                       uint32_t *pudwLastChange)
{
    return changeAudioOutputList(udwTVWallID, pstList, pudwLastChange, false);
}

uint32_t CNetOnvif::deleteAudioOutputList(uint32_t udwTVWallID, const ZRWinAudioOutputList *pstList,
                                          uint32_t *pudwLastChange)
{
    return changeAudioOutputList(udwTVWallID, pstList, pudwLastChange, true);
}

}  // namespace ns_Velkit
