// ONVIF device class: privacy masks through the plus service, and the
// tamper, motion, cross-line and intrusion alarms as parameters of the
// channel's analytics rules and modules; the lookups both use.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/device/onvif/NetOnvif.h"

namespace ns_Velkit {

namespace {

// The far edge of the picture grid on both axes. Coordinates run from 0 to 10000 with both ends
// allowed: setPrivacyMaskCfg refuses anything larger, while onGrid pulls larger device values back
// to it.
constexpr uint32_t kGridEdge = 10000;
constexpr uint32_t kGridRows = KORVAL_MOTION_GRID_ROWS;
constexpr uint32_t kGridColumns = KORVAL_MOTION_GRID_COLUMNS;
constexpr uint32_t kGridCells = kGridRows * kGridColumns;      // 396
// One bit per cell, rounded up to whole bytes: (396 + 7) / 8 = 50. The last byte carries only 4
// cells, and its low 4 bits stay zero.
constexpr uint32_t kGridBytes = (kGridCells + 7) / 8;          // 50
// Room for the decoded but still packed "ActiveCell" bytes; the size is passed to the decoder
// together with the buffer.
constexpr uint32_t kActiveCellCapacity = 1024;
// Bounds, both inclusive, on the points of an enabled intrusion area when it is written. A
// disabled area is not checked against them.
constexpr uint32_t kIntrusionMinPoints = 3;
constexpr uint32_t kIntrusionMaxPoints = 6;

// Ties the two codes of an alarm kind to the word looked for in rule and module names. Both codes
// lead to the same word, so 204 and 205 find the same "Field" entries.
struct RuleKind {
    uint32_t udwRead;
    uint32_t udwWrite;
    const char *pszWord;
};
const RuleKind kRuleKinds[] = {
    {190, 191, "Tamper"}, {200, 201, "Motion"}, {202, 203, "Line"}, {204, 205, "Field"},
};

// Returns the name word for a read or a write code, or null for a code outside the table.
// getAnalysisBasicInfo takes null to mean that no name is to be matched.
const char *kindWord(uint32_t udwCode)
{
    for (const RuleKind &stKind : kRuleKinds) {
        if (stKind.udwRead == udwCode || stKind.udwWrite == udwCode) {
            return stKind.pszWord;
        }
    }
    return nullptr;
}

// A decimal value at the text: white space and a sign accepted, reading
// stops at the first other character; beyond the range of the type it is
// the range's end.
int32_t numberAt(const char *pszText)
{
    // long may be wider than 32 bits, so the value is clamped before it is narrowed; a bare cast
    // could turn a large number negative. "3000000000" gives 2147483647, and text that does not
    // begin with a number gives 0.
    const long lValue = strtol(pszText, nullptr, 10);
    return static_cast<int32_t>(std::max<long>(INT32_MIN, std::min<long>(INT32_MAX, lValue)));
}

// The decimal value of an item (as numberAt); no text is -1.
int32_t itemNumber(const std::string &strValue)
{
    // Keeps an empty value apart from a real zero: "" gives -1, "0" gives 0.
    return strValue.empty() ? -1 : numberAt(strValue.c_str());
}

// Applies fn to every simple item whose name contains the word.
template <typename Fn>
void eachItem(std::vector<OnvifConfigItem> &vecItems, const char *pszWord, Fn fn)
{
    // The match is a case-sensitive substring test, so "Enable" also hits "LineEnable". fn gets
    // the stored item itself, which is how the set methods change values in place.
    for (OnvifConfigItem &stItem : vecItems) {
        if (stItem.strName.find(pszWord) != std::string::npos) {
            fn(stItem);
        }
    }
}

// The value of the items whose names hold the word (the last wins), as a
// number or as a "true" flag.
void readNumber(std::vector<OnvifConfigItem> &vecItems, const char *pszWord, uint32_t &udwOut)
{
    // Without a matching item udwOut keeps what the caller put there. An empty value is stored as
    // -1 converted to unsigned, 4294967295.
    eachItem(vecItems, pszWord,
             [&](OnvifConfigItem &stItem) { udwOut = static_cast<uint32_t>(itemNumber(stItem.strValue)); });
}

// Only the exact text "true" gives 1; other text, the empty one included, gives 0. Without a
// matching item the flag keeps its earlier value.
void readFlag(std::vector<OnvifConfigItem> &vecItems, const char *pszWord, uint32_t &udwOut)
{
    eachItem(vecItems, pszWord, [&](OnvifConfigItem &stItem) { udwOut = stItem.strValue == "true" ? 1 : 0; });
}

// Returns a pointer into the vector, good only while the vector is neither resized nor destroyed;
// null when no name holds the word.
OnvifConfigItem *firstItem(std::vector<OnvifConfigItem> &vecItems, const char *pszWord)
{
    for (OnvifConfigItem &stItem : vecItems) {
        if (stItem.strName.find(pszWord) != std::string::npos) {
            return &stItem;
        }
    }
    return nullptr;
}

// A point's coordinate as the device wrote it, kept on the picture's grid.
uint32_t onGrid(const char *pszText)
{
    // The text needs no cutting at the attribute's closing quote, because the number reading stops
    // there. "-5" becomes 0 and "12000" becomes 10000.
    return static_cast<uint32_t>(std::max<int32_t>(0, std::min<int32_t>(kGridEdge, numberAt(pszText))));
}

// The x and y attribute values of the points of a polygon or polyline, in
// document order, each on the grid.
std::vector<std::pair<uint32_t, uint32_t>> pointsOf(const std::string &strXml)
{
    // Scans the text without an XML parser, so within a point x has to come before y, the order
    // pointXml writes.
    std::vector<std::pair<uint32_t, uint32_t>> vecPoints;
    size_t pos = 0;
    // Each round takes the quote after "x=", then the next "y=" and its quote, and reads both
    // numbers. In x="10" y="20" it stores (10, 20). The position then moves past the quote that
    // opens y, so the search always advances and ends; a last point without a y is dropped.
    while ((pos = strXml.find("x=", pos)) != std::string::npos) {
        size_t xq = strXml.find('"', pos);
        size_t ypos = strXml.find("y=", pos);
        if (xq == std::string::npos || ypos == std::string::npos) {
            break;
        }
        size_t yq = strXml.find('"', ypos);
        if (yq == std::string::npos) {
            break;
        }
        vecPoints.emplace_back(onGrid(strXml.c_str() + xq + 1), onGrid(strXml.c_str() + yq + 1));
        pos = yq + 1;
    }
    return vecPoints;
}

// Writes one point in the form pointsOf reads back. The tt prefix is not declared here, so the
// surrounding message has to bind it.
std::string pointXml(uint32_t x, uint32_t y)
{
    return "<tt:Point x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

std::string boolText(uint32_t udwFlag)
{
    // Only 1 counts as on, which matches the udwEnabled == 1 tests in the set methods; a flag of 2
    // is written as "false".
    return udwFlag == 1 ? "true" : "false";
}

}  // namespace

// ---- the lookups ------------------------------------------------------------------

uint32_t CNetOnvif::getAnalysisBasicInfo(uint32_t udwChannel, uint32_t udwAlarmType, uint32_t &udwRuleIndex,
                                         uint32_t &udwModuleIndex, std::string &strToken,
                                         std::vector<OnvifAnalyticsConfig> &vecRules,
                                         std::vector<OnvifAnalyticsConfig> &vecModules)
{
    {
        // The token is copied out under the read lock, and the block ends before the manager is
        // called, so m_lockChannel is not held during those calls. The channel and stream pointers
        // must not be used after the block.
        RWLockReadGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannel));
        const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pStream == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        strToken = pStream->stAnalytics.strToken;
    }
    // Rules and modules are two separate lists under the same analytics token, and both are
    // needed. If either request fails, its code goes back and the two indexes stay as the caller
    // set them.
    uint32_t udwRet = m_onvifManager.getRules(strToken, vecRules);
    if (udwRet != 0) {
        KLOG_ERR("Get rules fail, retcode : %d, IP : %s, chl : %d, alarm type : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), udwChannel, udwAlarmType, static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_onvifManager.getAnalyticsModules(strToken, vecModules);
    if (udwRet != 0) {
        KLOG_ERR("Get analytics modules fail, retcode : %d, IP : %s, chl : %d, alarm type : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), udwChannel, udwAlarmType, static_cast<void *>(this));
        return udwRet;
    }
    const char *pszWord = kindWord(udwAlarmType);
    size_t rule = 0;
    size_t module = 0;
    // Finds the first rule and, separately, the first module whose name holds the word. For code
    // 200, rules "MyLine", "MyMotion" and a single module "MotionModule" give rule 1 and module 0.
    // Both must be found; a rule without a module ends in the error below.
    if (pszWord != nullptr) {
        while (rule < vecRules.size() && vecRules[rule].strName.find(pszWord) == std::string::npos) {
            ++rule;
        }
        while (module < vecModules.size() && vecModules[module].strName.find(pszWord) == std::string::npos) {
            ++module;
        }
        if (rule < vecRules.size() && module < vecModules.size()) {
            udwRuleIndex = static_cast<uint32_t>(rule);
            udwModuleIndex = static_cast<uint32_t>(module);
            return 0;
        }
    } else {
        // For a code without a word, any rule and any module will do. The indexes are not written,
        // so the caller must have set them beforehand; RuleSet starts both at 0, the first entry
        // of each list.
        if (!vecRules.empty() && !vecModules.empty()) {
            return 0;
        }
        // Puts both positions at the list sizes, so the message below reports how many entries the
        // device had.
        rule = vecRules.size();
        module = vecModules.size();
    }
    // The text is the same for each alarm kind; the alarm type number tells them apart. A rule or
    // module number equal to its list's size means the search ran off the end.
    KLOG_ERR("No support Tamper Alarm rules or module, sign rule : %d, sign module : %d, IP : %s, chl : %d, alarm "
             "type : %d, userID : %p",
             static_cast<int32_t>(rule), static_cast<int32_t>(module), devIP().c_str(), udwChannel, udwAlarmType,
             static_cast<void *>(this));
    return kErrUnspecified;
}

// Answers from the count kept in the channel and asks the device only when none is known. Success
// always means a count of at least 1; a device without masks gives KORVAL_E_NOT_SUPPORTED.
// udwCount is written only on success.
uint32_t CNetOnvif::getPrivacyMaskCap(uint32_t udwChannel, uint32_t &udwCount)
{
    int32_t dwCount = -1;
    std::string strToken;
    {
        RWLockReadGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannel));
        const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pStream == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        dwCount = pChannel->dwPrivacyMaskCount;
        strToken = pStream->strVideoSourceCfgToken;
    }
    // A stored count below 1 is treated as unknown. A device that answered 0 is therefore asked
    // again on the next call.
    if (dwCount < 1) {
        uint32_t udwMaximum = 0;
        uint32_t udwRet = m_onvifManager.getPrivacyMaskCap(strToken, udwMaximum);
        if (udwRet != 0) {
            KLOG_ERR("Get privacy mask cap fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                     devIP().c_str(), static_cast<void *>(this));
            return udwRet;
        }
        // The read lock ended with its block, so the channel may have changed while the device was
        // asked. It is looked up again under the write lock instead of reusing the earlier
        // pointer.
        RWLockWriteGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannel));
        if (pChannel == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        dwCount = static_cast<int32_t>(udwMaximum);
        pChannel->dwPrivacyMaskCount = dwCount;
    }
    // Besides 0, this catches a device count too large for int32_t, which the conversion above
    // turns negative.
    if (dwCount <= 0) {
        KLOG_ERR("Not surport privacy mask, cap count : %d", dwCount);
        return KORVAL_E_NOT_SUPPORTED;
    }
    udwCount = static_cast<uint32_t>(dwCount);
    return 0;
}

// ---- privacy masks ------------------------------------------------------------------

uint32_t CNetOnvif::getPrivacyMaskCfg(uint32_t udwChannelID, void *pCfg)
{
    // pCfg is untyped and only checked for null; the caller must pass a PrivacyMaskCfgList.
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    auto *pstList = static_cast<PrivacyMaskCfgList *>(pCfg);
    std::string strToken;
    {
        RWLockReadGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannelID));
        if (pChannel == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        const OnvifStreamInfo *pStream = getVideoInParam(*pChannel, 0);
        if (pStream == nullptr) {
            KLOG_ERR("Get privacy mask info. Can not find the res, video source cfg token is empty, IP : %s, chl : %d, "
                     "stream type : %d, userID : %p",
                     devIP().c_str(), udwChannelID, 0, static_cast<void *>(this));
            return KORVAL_E_INVALID_PARAM;
        }
        strToken = pStream->strVideoSourceCfgToken;
    }
    OnvifMaskList stMasks;
    uint32_t udwRet = m_onvifManager.getPrivacyMasksInfo(strToken, stMasks);
    if (udwRet != 0) {
        KLOG_ERR("Get privacy masks info fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    // Areas and tokens are parallel lists that may differ in length. The shorter one sets the
    // count so that both can be indexed, and the limit below then keeps it within the caller's
    // array.
    size_t count = stMasks.vecAreas.size() < stMasks.vecTokens.size() ? stMasks.vecAreas.size()
                                                                      : stMasks.vecTokens.size();
    count = count < KORVAL_MAX_PRIVACY_MASK_NUM ? count : KORVAL_MAX_PRIVACY_MASK_NUM;
    pstList->udwNum = static_cast<uint32_t>(count);
    // Taken after the device has answered and held to the end, so another thread never sees a
    // half-filled token map.
    RWLockWriteGuard guard(m_lockPrivacyMask);
    // The indexes belong to this channel's masks only.
    std::map<uint32_t, std::string> &mapTokens = m_mapPrivacyMaskTokens[udwChannelID];
    // Drops the numbers of the previous reading; otherwise the index of a mask that is gone would
    // still lead to its old token.
    mapTokens.clear();
    for (size_t i = 0; i < count; ++i) {
        const OnvifMaskArea &stArea = stMasks.vecAreas[i];
        // Masks are numbered from 1 in list order: tokens A and B are noted as 1 and 2, and the
        // same numbers go out in udwIndex. setPrivacyMaskCfg and deletePrivacyMaskCfg use them to
        // get back to the token. Entries of astMask past the count are left untouched.
        mapTokens[static_cast<uint32_t>(i + 1)] = stMasks.vecTokens[i];
        PrivacyMaskArea &stEntry = pstList->astMask[i];
        stEntry.udwEnabled = stArea.udwEnable;
        stEntry.dwTopLeftX = static_cast<uint32_t>(stArea.dwTopLeftX);
        stEntry.dwTopLeftY = static_cast<uint32_t>(stArea.dwTopLeftY);
        stEntry.dwBottomRightX = static_cast<uint32_t>(stArea.dwBottomRightX);
        stEntry.dwBottomRightY = static_cast<uint32_t>(stArea.dwBottomRightY);
        stEntry.udwIndex = static_cast<uint32_t>(i + 1);
    }
    return 0;
}

// Brings the device's masks in line with the given list: it checks all areas, gets the limit and
// the current masks, then creates, changes or skips each one. Masks missing from the list are not
// deleted; that is deletePrivacyMaskCfg's work.
uint32_t CNetOnvif::setPrivacyMaskCfg(uint32_t udwChannelID, const void *pCfg)
{
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const auto *pstList = static_cast<const PrivacyMaskCfgList *>(pCfg);
    const uint32_t udwCount = pstList->udwNum < KORVAL_MAX_PRIVACY_MASK_NUM ? pstList->udwNum
                                                                            : KORVAL_MAX_PRIVACY_MASK_NUM;
    // All areas are checked before the first request, so one bad area leaves the device unchanged.
    // Disabled masks are checked too. Opposite edges may be equal, so an area of zero width or
    // height passes.
    for (uint32_t i = 0; i < udwCount; ++i) {
        const PrivacyMaskArea &stArea = pstList->astMask[i];
        if (stArea.dwTopLeftX > kGridEdge || stArea.dwTopLeftY > kGridEdge || stArea.dwBottomRightX > kGridEdge ||
            stArea.dwBottomRightY > kGridEdge || stArea.dwBottomRightX < stArea.dwTopLeftX ||
            stArea.dwBottomRightY < stArea.dwTopLeftY) {
            KLOG_ERR("Invalid param, privacy mask area info [%d], dwBottomRightX: %d, dwBottomRightY : %d, "
                     "dwTopLeftX : %d, dwTopLeftY : %d",
                     i, stArea.dwBottomRightX, stArea.dwBottomRightY, stArea.dwTopLeftX, stArea.dwTopLeftY);
            return KORVAL_E_INVALID_PARAM;
        }
    }
    // This call has to come first: it fills the channel's stored count, which is read again under
    // the lock further down.
    uint32_t udwMaximum = 0;
    uint32_t udwRet = getPrivacyMaskCap(udwChannelID, udwMaximum);
    if (udwRet != 0) {
        KLOG_ERR("Get Privacy Mask fail, retcode : %d, chl : %d", static_cast<int32_t>(udwRet), udwChannelID);
        return udwRet;
    }
    std::string strToken;
    {
        RWLockReadGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannelID));
        const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pStream == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        udwMaximum = pChannel->dwPrivacyMaskCount > 0 ? static_cast<uint32_t>(pChannel->dwPrivacyMaskCount) : 0;
        strToken = pStream->strVideoSourceCfgToken;
    }
    // The present masks serve two ends: to see whether a noted token still exists, and to leave
    // out masks that would not change.
    OnvifMaskList stDevice;
    udwRet = m_onvifManager.getPrivacyMasksInfo(strToken, stDevice);
    if (udwRet != 0) {
        KLOG_ERR("Get privacy masks info fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    // Masks beyond the device's limit are left out without an error: with 6 given and a limit of
    // 4, the first 4 are handled.
    uint32_t udwWrite = udwMaximum < udwCount ? udwMaximum : udwCount;
    {
        // A write lock, because operator[] adds an empty map for a channel not seen before. It is
        // held across the create and set calls, so getPrivacyMaskCfg cannot renumber the masks
        // midway. The block must end before that method is called below, since it takes the same
        // lock.
        RWLockWriteGuard guard(m_lockPrivacyMask);
        const std::map<uint32_t, std::string> &mapTokens = m_mapPrivacyMaskTokens[udwChannelID];
        for (uint32_t i = 0; i < udwWrite; ++i) {
            const PrivacyMaskArea &stEntry = pstList->astMask[i];
            OnvifMaskArea stArea;
            stArea.udwEnable = stEntry.udwEnabled;
            stArea.dwTopLeftX = static_cast<int32_t>(stEntry.dwTopLeftX);
            stArea.dwTopLeftY = static_cast<int32_t>(stEntry.dwTopLeftY);
            stArea.dwBottomRightX = static_cast<int32_t>(stEntry.dwBottomRightX);
            stArea.dwBottomRightY = static_cast<int32_t>(stEntry.dwBottomRightY);
            auto it = mapTokens.find(stEntry.udwIndex);
            size_t listed = stDevice.vecTokens.size();
            // Goes from the caller's index to the noted token, and from the token to its place in
            // the list just read. The index is not used as a position, because the device's list
            // may have changed since the numbers were given.
            if (it != mapTokens.end()) {
                for (size_t d = 0; d < stDevice.vecTokens.size() && d < stDevice.vecAreas.size(); ++d) {
                    if (stDevice.vecTokens[d] == it->second) {
                        listed = d;
                        break;
                    }
                }
            }
            // A mask without a noted token is new to the device. So is one whose token is gone:
            // with two masks listed, listed stays at 2, which is not below the two areas, and the
            // mask is created.
            if (it == mapTokens.end() || listed >= stDevice.vecAreas.size()) {
                udwRet = m_onvifManager.createPrivacyMasksInfo(strToken, stArea);
                if (udwRet != 0) {
                    KLOG_ERR("Create privacy masks info fail, retcode : %d, IP : %s, userID : %p",
                             static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this));
                    return udwRet;
                }
                // The new mask's token is not noted here; the reading at the end picks it up.
                continue;
            }
            const OnvifMaskArea &stOld = stDevice.vecAreas[listed];
            // A mask equal in all five values is not sent again, which spares the device a
            // request.
            if (stOld.udwEnable == stArea.udwEnable && stOld.dwTopLeftX == stArea.dwTopLeftX &&
                stOld.dwTopLeftY == stArea.dwTopLeftY && stOld.dwBottomRightX == stArea.dwBottomRightX &&
                stOld.dwBottomRightY == stArea.dwBottomRightY) {
                continue;
            }
            // Changes the mask under its existing token. A failure ends the loop, and masks
            // handled before it keep their new state on the device.
            udwRet = m_onvifManager.setPrivacyMasksInfo(strToken, stArea, it->second);
            if (udwRet != 0) {
                KLOG_ERR("Set privacy masks info fail, retcode : %d, IP : %s, userID : %p",
                         static_cast<int32_t>(udwRet), devIP().c_str(), static_cast<void *>(this));
                return udwRet;
            }
        }
    }
    // Reads the masks back only to renew the token map, so that created masks get an index. The
    // list itself is thrown away, and a failed reading does not turn the finished write into an
    // error.
    PrivacyMaskCfgList stScratch;
    std::memset(&stScratch, 0, sizeof(stScratch));
    getPrivacyMaskCfg(udwChannelID, &stScratch);
    return 0;
}

uint32_t CNetOnvif::deletePrivacyMaskCfg(uint32_t udwChannelID, uint32_t udwIndex)
{
    // Used only as a gate: a device without masks is turned away here, and the limit itself is not
    // needed.
    uint32_t udwMaximum = 0;
    uint32_t udwRet = getPrivacyMaskCap(udwChannelID, udwMaximum);
    if (udwRet != 0) {
        KLOG_ERR("Get Privacy Mask fail, retcode : %d, chl : %d", static_cast<int32_t>(udwRet), udwChannelID);
        return udwRet;
    }
    std::string strToken;
    {
        RWLockReadGuard guard(m_lockChannel);
        OnvifChannelInfo *pChannel = getChnVideoIn(static_cast<int32_t>(udwChannelID));
        const OnvifStreamInfo *pStream = pChannel != nullptr ? getVideoInParam(*pChannel, 0) : nullptr;
        if (pStream == nullptr) {
            return KORVAL_E_INVALID_PARAM;
        }
        strToken = pStream->strVideoSourceCfgToken;
    }
    if (strToken.empty()) {
        KLOG_ERR("Delete privacy mask info. Can not find the res, video source cfg token is empty, IP : %s, chl : %d, "
                 "userID : %p",
                 devIP().c_str(), udwChannelID, static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    std::string strMaskToken;
    {
        // A read lock is enough because the lookup uses find; operator[] could insert a channel
        // and would need the write lock.
        RWLockReadGuard guard(m_lockPrivacyMask);
        auto itChannel = m_mapPrivacyMaskTokens.find(udwChannelID);
        // The empty iterator only fills the other branch. It is never compared, since the test
        // below checks for a missing channel first and stops there.
        auto it = itChannel != m_mapPrivacyMaskTokens.end() ? itChannel->second.find(udwIndex)
                                                             : std::map<uint32_t, std::string>::const_iterator();
        if (itChannel == m_mapPrivacyMaskTokens.end() || it == itChannel->second.end()) {
            KLOG_ERR("Not find private mask token. index[%d]", udwIndex);
            return KORVAL_E_INVALID_PARAM;
        }
        // Copied, because the map may change once the lock is released and the device is asked.
        strMaskToken = it->second;
    }
    udwRet = m_onvifManager.deletePrivacyMasksInfo(strToken, strMaskToken);
    if (udwRet != 0) {
        KLOG_ERR("Delete privacy masks info fail, retcode : %d, IP : %s, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), static_cast<void *>(this));
        return udwRet;
    }
    // The index is forgotten only after the device has accepted the deletion, so a failed one can
    // be tried again. The other masks keep their numbers: removing 2 from 1, 2, 3 leaves 1 and 3,
    // and the next getPrivacyMaskCfg renumbers them 1 and 2.
    RWLockWriteGuard guard(m_lockPrivacyMask);
    m_mapPrivacyMaskTokens[udwChannelID].erase(udwIndex);
    return 0;
}

// ---- analytics rules ------------------------------------------------------------------

struct CNetOnvif::RuleSet {
    // Positions of the kind's first rule and first module in the two lists below. The zero start
    // matters for codes without a name word, where getAnalysisBasicInfo leaves them unset.
    uint32_t udwRule = 0;
    uint32_t udwModule = 0;
    std::string strToken;
    // The complete lists, other kinds included. writeRuleSet sends them back whole, so entries
    // that were not edited return as they were read.
    std::vector<OnvifAnalyticsConfig> vecRules;
    std::vector<OnvifAnalyticsConfig> vecModules;
};

// The k-th rule from the kind's first, while the list has one of the kind:
// a rule of another kind is never read or written as one of these.
static bool ruleOfKind(const std::vector<OnvifAnalyticsConfig> &vecRules, uint32_t udwFirst, uint32_t k,
                       const char *pszWord)
{
    // The limit on k comes first because callers use k as an index into astLine and astArea, and
    // the size test guards the element read after it. Rules of one kind must follow each other:
    // for Line, Line, Field, Line from 0, k = 0 and 1 pass and k = 2 ends the walk.
    return k < KORVAL_MAX_ALARM_RULE_NUM && udwFirst + k < vecRules.size() &&
           vecRules[udwFirst + k].strName.find(pszWord) != std::string::npos;
}

// The module's "Enable" item, when it has one, then each rule of the kind with
// its index; a rule's non-zero answer ends the walk with it.
template <typename Set, typename FnEnable, typename FnRule>
static uint32_t walkRules(Set &stSet, const char *pszKind, FnEnable onEnable, FnRule onRule)
{
    // udwModule must lie inside the list, which readRuleSet ensures before the walk. Without such
    // an item onEnable is not called, and a reader's udwEnabled keeps its earlier value.
    if (OnvifConfigItem *pEnable = firstItem(stSet.vecModules[stSet.udwModule].vecSimpleItems, "Enable")) {
        onEnable(*pEnable);
    }
    for (uint32_t k = 0; ruleOfKind(stSet.vecRules, stSet.udwRule, k, pszKind); ++k) {
        // onRule gets the rule stored in the set, not a copy, so what a set method changes here is
        // what writeRuleSet later sends.
        uint32_t udwRet = onRule(k, stSet.vecRules[stSet.udwRule + k]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

uint32_t CNetOnvif::readRuleSet(const void *pCfg, uint32_t udwChannel, uint32_t udwCode, bool bSizeCheck,
                                RuleSet &stSet)
{
    // The common null check of the alarm methods; they convert pCfg to its own type only after
    // this method has succeeded.
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    uint32_t udwRet = getAnalysisBasicInfo(udwChannel, udwCode, stSet.udwRule, stSet.udwModule, stSet.strToken,
                                           stSet.vecRules, stSet.vecModules);
    if (udwRet != 0) {
        KLOG_ERR("Get analysis basic info fail, retcode : %d, IP : %s, chl : %d, userID : %p",
                 static_cast<int32_t>(udwRet), devIP().c_str(), udwChannel, static_cast<void *>(this));
        return udwRet;
    }
    // The callers index both lists straight away, so a position outside them is refused here when
    // the check is asked for.
    if (bSizeCheck && (stSet.udwRule >= stSet.vecRules.size() || stSet.udwModule >= stSet.vecModules.size())) {
        KLOG_ERR("Analysis size error, IP : %s, chl : %d, userID : %p", devIP().c_str(), udwChannel,
                 static_cast<void *>(this));
        return KORVAL_E_INVALID_PARAM;
    }
    return 0;
}

uint32_t CNetOnvif::writeRuleSet(uint32_t udwChannel, const RuleSet &stSet, const char *pszModuleFailure)
{
    // Rules go first, then modules, as two separate requests. If the rules fail, the modules are
    // not sent; if the modules fail, the rules are already changed on the device.
    uint32_t udwRet = m_onvifManager.modifyRules(stSet.strToken, stSet.vecRules);
    if (udwRet != 0) {
        KLOG_ERR("Set rules fail, retcode : %d, IP : %s, chl : %d, userID : %p", static_cast<int32_t>(udwRet),
                 devIP().c_str(), udwChannel, static_cast<void *>(this));
        return udwRet;
    }
    udwRet = m_onvifManager.modifyAnalyticsModules(stSet.strToken, stSet.vecModules);
    if (udwRet != 0) {
        // The caller's text is used as the format string, so it must take exactly these four
        // values in this order: %d, %s, %d, %p.
        KLOG_ERR(pszModuleFailure, static_cast<int32_t>(udwRet), devIP().c_str(), udwChannel,
                 static_cast<void *>(this));
        return udwRet;
    }
    return 0;
}

uint32_t CNetOnvif::getTamperAlarmCfg(uint32_t udwChannelID, void *pCfg)
{
    RuleSet stSet;
    // The sensitivity sits in the module, yet the lookup also demands a rule with "Tamper" in its
    // name; without one the call fails.
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 190, false, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    auto *pstCfg = static_cast<TamperAlarmCfg *>(pCfg);
    readNumber(stSet.vecModules[stSet.udwModule].vecSimpleItems, "Sensitivity", pstCfg->udwSensitivity);
    return 0;
}

uint32_t CNetOnvif::setTamperAlarmCfg(uint32_t udwChannelID, const void *pCfg)
{
    RuleSet stSet;
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 191, false, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    const auto *pstCfg = static_cast<const TamperAlarmCfg *>(pCfg);
    // Changes only items the module already has. One without a sensitivity item is sent back as it
    // was read, and no item is added.
    eachItem(stSet.vecModules[stSet.udwModule].vecSimpleItems, "Sensitivity",
             [&](OnvifConfigItem &stItem) { stItem.strValue = std::to_string(pstCfg->udwSensitivity); });
    return writeRuleSet(udwChannelID, stSet, "fail, retcode : %d, IP : %s, chl : %d, userID : %p");
}

uint32_t CNetOnvif::getMotionAlarmCfg(uint32_t udwChannelID, void *pCfg)
{
    RuleSet stSet;
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 200, true, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    auto *pstCfg = static_cast<MotionAlarmCfg *>(pCfg);
    std::vector<OnvifConfigItem> &vecRule = stSet.vecRules[stSet.udwRule].vecSimpleItems;
    // "MinCount" is a number of grid cells; the last step of this method may turn it into a
    // percentage.
    readNumber(vecRule, "MinCount", pstCfg->udwObjectSize);
    eachItem(vecRule, "AlarmOnDelay", [&](OnvifConfigItem &stItem) {
        // Milliseconds to seconds; a delay below 0 is none.
        pstCfg->udwAlarmDelay = static_cast<uint32_t>(std::max(0, itemNumber(stItem.strValue)) / 1000);
    });
    // Undoes the three layers of the text: Base64, then PackBits, then one bit per cell, row after
    // row with the highest bit first. Cell 10 is in byte 1 at shift 7 - 2 = 5, the bit 0x20.
    eachItem(vecRule, "ActiveCell", [&](OnvifConfigItem &stItem) {
        uint8_t abyCoded[kActiveCellCapacity] = {};
        uint32_t udwCoded = CCommonFunc::Base64Decode(stItem.strValue.c_str(), sizeof(abyCoded), abyCoded);
        uint8_t abyBits[kGridBytes] = {};
        CCommonFunc::UnPackBits(abyCoded, kGridBytes, udwCoded, abyBits);
        for (uint32_t c = 0; c < kGridCells; ++c) {
            pstCfg->auwGrid[c / kGridColumns][c % kGridColumns] = (abyBits[c / 8] >> (7 - c % 8)) & 1;
        }
    });
    readNumber(stSet.vecModules[stSet.udwModule].vecSimpleItems, "Sensitivity", pstCfg->udwSensitivity);
    // For this device type the size goes out as a percentage. 99 cells give 99 * 1000 / 396 = 250
    // thousandths, which roundDiv10 brings to 25. The cap on the cells also keeps the product
    // within 32 bits.
    if (loginDevType() == 1) {
        // Cells of the grid, as a share of it: no more cells than it has.
        const uint32_t udwCells = std::min(pstCfg->udwObjectSize, kGridCells);
        pstCfg->udwObjectSize = roundDiv10(static_cast<int32_t>(udwCells * 1000 / kGridCells));
    }
    return 0;
}

uint32_t CNetOnvif::setMotionAlarmCfg(uint32_t udwChannelID, const void *pCfg)
{
    // Checked here as well as in readRuleSet, because the grid is read before that call.
    if (pCfg == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    const auto *pstCfg = static_cast<const MotionAlarmCfg *>(pCfg);
    // A cell is on or off; any other value would spill into its neighbours.
    uint8_t abyBits[kGridBytes] = {};
    // Builds the bit grid and refuses a bad cell before the device is asked for anything.
    for (uint32_t c = 0; c < kGridCells; ++c) {
        const uint16_t uwCell = pstCfg->auwGrid[c / kGridColumns][c % kGridColumns];
        if (uwCell > 1) {
            KLOG_ERR("Invalid param, motion grid cell [%d] : %d", c, uwCell);
            return KORVAL_E_INVALID_PARAM;
        }
        // The same bit order that getMotionAlarmCfg reads: cell 10 sets 0x20 in byte 1.
        abyBits[c / 8] |= static_cast<uint8_t>(uwCell << (7 - c % 8));
    }
    RuleSet stSet;
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 201, true, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    uint32_t udwObjectSize = pstCfg->udwObjectSize;
    // The way back from percent to cells, dividing by ten twice: 25 * 396 = 9900, then 990, then
    // 99 cells.
    if (loginDevType() == 1) {
        udwObjectSize = roundDiv10(static_cast<int32_t>(roundDiv10(static_cast<int32_t>(udwObjectSize * kGridCells))));
    }
    // PackBits can lengthen data without repeats by one control byte per 128 bytes, so 50 bytes
    // may need 51; two spare bytes cover that.
    uint8_t abyPacked[kGridBytes + 2] = {};
    const uint32_t udwPacked = CCommonFunc::PackBits(abyBits, kGridBytes, abyPacked);
    // Base64 writes 4 characters for each started group of 3 bytes, plus the closing zero: 52
    // bytes make 18 groups, so 4 * 18 + 1 = 73.
    char szCoded[4 * ((kGridBytes + 2 + 2) / 3) + 1] = {};
    CCommonFunc::Base64Encode(abyPacked, udwPacked, szCoded);
    std::vector<OnvifConfigItem> &vecRule = stSet.vecRules[stSet.udwRule].vecSimpleItems;
    eachItem(vecRule, "MinCount", [&](OnvifConfigItem &stItem) { stItem.strValue = std::to_string(udwObjectSize); });
    // Seconds to milliseconds, so 3 is written as "3000". Reading divides by 1000 and drops the
    // rest, so whole seconds come back unchanged.
    eachItem(vecRule, "AlarmOnDelay",
             [&](OnvifConfigItem &stItem) { stItem.strValue = std::to_string(pstCfg->udwAlarmDelay * 1000); });
    eachItem(vecRule, "ActiveCell", [&](OnvifConfigItem &stItem) { stItem.strValue = szCoded; });
    eachItem(stSet.vecModules[stSet.udwModule].vecSimpleItems, "Sensitivity",
             [&](OnvifConfigItem &stItem) { stItem.strValue = std::to_string(pstCfg->udwSensitivity); });
    return writeRuleSet(udwChannelID, stSet, "Set motion alarm info fail, retcode : %d, IP : %s, chl : %d, userID : %p");
}

uint32_t CNetOnvif::getCrossLineAlarmCfg(uint32_t udwChannelID, void *pCfg)
{
    RuleSet stSet;
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 202, true, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    auto *pstCfg = static_cast<CrossLineAlarmCfg *>(pCfg);
    // Rule k of the kind fills astLine[k]. Entries without a rule on the device are not touched,
    // so a caller who must tell them apart has to clear the structure first.
    return walkRules(
        stSet, "Line", [&](OnvifConfigItem &stEnable) { pstCfg->udwEnabled = stEnable.strValue == "true" ? 1 : 0; },
        [&](uint32_t k, OnvifAnalyticsConfig &stRule) {
            CrossLineRule &stLine = pstCfg->astLine[k];
            readFlag(stRule.vecSimpleItems, "LineEnable", stLine.udwEnabled);
            readNumber(stRule.vecSimpleItems, "Sensitivity", stLine.udwSensitivity);
            readNumber(stRule.vecSimpleItems, "TriggerDirec", stLine.udwDirection);
            if (OnvifConfigItem *pSegments = firstItem(stRule.vecElementItems, "Segments")) {
                auto vecPoints = pointsOf(pSegments->strValue);
                // Only the two ends of the polyline are kept: of three points the middle one is
                // lost, and a single point becomes both start and end. Without points the earlier
                // coordinates stay.
                if (!vecPoints.empty()) {
                    stLine.udwStartX = vecPoints.front().first;
                    stLine.udwStartY = vecPoints.front().second;
                    stLine.udwEndX = vecPoints.back().first;
                    stLine.udwEndY = vecPoints.back().second;
                }
            }
            return 0u;
        });
}

uint32_t CNetOnvif::setCrossLineAlarmCfg(uint32_t udwChannelID, const void *pCfg)
{
    RuleSet stSet;
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 202, true, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    const auto *pstCfg = static_cast<const CrossLineAlarmCfg *>(pCfg);
    // The answer can be ignored because this rule callback only ever returns 0. The changes are
    // made in stSet and reach the device through writeRuleSet.
    walkRules(
        stSet, "Line", [&](OnvifConfigItem &stEnable) { stEnable.strValue = boolText(pstCfg->udwEnabled); },
        [&](uint32_t k, OnvifAnalyticsConfig &stRule) {
            const CrossLineRule &stLine = pstCfg->astLine[k];
            // A line that is off is not written with the caller's values but with fixed ones:
            // sensitivity 50, direction 0 and both ends at 0,0. Its former settings on the device
            // are thereby replaced.
            const bool bOn = stLine.udwEnabled == 1;
            eachItem(stRule.vecSimpleItems, "LineEnable",
                     [&](OnvifConfigItem &stItem) { stItem.strValue = boolText(stLine.udwEnabled); });
            eachItem(stRule.vecSimpleItems, "Sensitivity", [&](OnvifConfigItem &stItem) {
                stItem.strValue = bOn ? std::to_string(stLine.udwSensitivity) : "50";
            });
            eachItem(stRule.vecSimpleItems, "TriggerDirec", [&](OnvifConfigItem &stItem) {
                stItem.strValue = bOn ? std::to_string(stLine.udwDirection) : "0";
            });
            // The polyline replaces the whole text of the rule's first element item. A rule
            // without element items is left without one; none is added.
            if (!stRule.vecElementItems.empty()) {
                stRule.vecElementItems[0].strValue =
                    "<tt:Polyline>" + pointXml(bOn ? stLine.udwStartX : 0, bOn ? stLine.udwStartY : 0) +
                    pointXml(bOn ? stLine.udwEndX : 0, bOn ? stLine.udwEndY : 0) + "</tt:Polyline>";
            }
            return 0u;
        });
    return writeRuleSet(udwChannelID, stSet,
                        "Set cross line alarm info fail, retcode : %d, IP : %s, chl : %d, userID : %p");
}

uint32_t CNetOnvif::getIntrusionAlarmCfg(uint32_t udwChannelID, void *pCfg)
{
    RuleSet stSet;
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 204, true, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    auto *pstCfg = static_cast<IntrusionAlarmCfg *>(pCfg);
    return walkRules(
        stSet, "Field", [&](OnvifConfigItem &stEnable) { pstCfg->udwEnabled = stEnable.strValue == "true" ? 1 : 0; },
        [&](uint32_t k, OnvifAnalyticsConfig &stRule) {
            IntrusionRule &stArea = pstCfg->astArea[k];
            readFlag(stRule.vecSimpleItems, "FieldEnable", stArea.udwEnabled);
            readNumber(stRule.vecSimpleItems, "Sensitivity", stArea.udwSensitivity);
            // The time is taken from between the first "T" and the last "S" of the duration: in
            // "PT5S" these are at 1 and 3, leaving "5". Text without both letters in that order
            // leaves the field unchanged.
            eachItem(stRule.vecSimpleItems, "Threshold", [&](OnvifConfigItem &stItem) {
                size_t t = stItem.strValue.find('T');
                size_t e = stItem.strValue.rfind('S');
                if (t != std::string::npos && e != std::string::npos && e > t) {
                    stArea.udwThresholdTime =
                        static_cast<uint32_t>(itemNumber(stItem.strValue.substr(t + 1, e - t - 1)));
                }
            });
            readNumber(stRule.vecSimpleItems, "Percent", stArea.udwPercent);
            if (OnvifConfigItem *pField = firstItem(stRule.vecElementItems, "Field")) {
                // Points past the array's limit are dropped, and udwPointNum tells how many were
                // stored. An element without readable points sets it to 0, and the old astPoint
                // entries are then not to be used.
                auto vecPoints = pointsOf(pField->strValue);
                const size_t count = vecPoints.size() < KORVAL_MAX_AREA_POINT_NUM ? vecPoints.size()
                                                                                   : KORVAL_MAX_AREA_POINT_NUM;
                stArea.udwPointNum = static_cast<uint32_t>(count);
                for (size_t p = 0; p < count; ++p) {
                    stArea.astPoint[p].udwX = vecPoints[p].first;
                    stArea.astPoint[p].udwY = vecPoints[p].second;
                }
            }
            return 0u;
        });
}

uint32_t CNetOnvif::setIntrusionAlarmCfg(uint32_t udwChannelID, const void *pCfg)
{
    RuleSet stSet;
    uint32_t udwRet = readRuleSet(pCfg, udwChannelID, 204, true, stSet);
    if (udwRet != 0) {
        return udwRet;
    }
    const auto *pstCfg = static_cast<const IntrusionAlarmCfg *>(pCfg);
    // Unlike for the line alarm, the answer counts here, because a bad point count stops the walk.
    // Nothing has been sent by then: the edits live in the local stSet and vanish on return.
    udwRet = walkRules(
        stSet, "Field", [&](OnvifConfigItem &stEnable) { stEnable.strValue = boolText(pstCfg->udwEnabled); },
        [&](uint32_t k, OnvifAnalyticsConfig &stRule) -> uint32_t {
            const IntrusionRule &stArea = pstCfg->astArea[k];
            // An area that is off gets fixed values in place of the caller's: sensitivity 50,
            // "PT1S", 1 percent and a polygon at 0,0.
            const bool bOn = stArea.udwEnabled == 1;
            eachItem(stRule.vecSimpleItems, "FieldEnable",
                     [&](OnvifConfigItem &stItem) { stItem.strValue = boolText(stArea.udwEnabled); });
            eachItem(stRule.vecSimpleItems, "Sensitivity", [&](OnvifConfigItem &stItem) {
                stItem.strValue = bOn ? std::to_string(stArea.udwSensitivity) : "50";
            });
            eachItem(stRule.vecSimpleItems, "Threshold", [&](OnvifConfigItem &stItem) {
                stItem.strValue = bOn ? "PT" + std::to_string(stArea.udwThresholdTime) + "S" : "PT1S";
            });
            eachItem(stRule.vecSimpleItems, "Percent", [&](OnvifConfigItem &stItem) {
                stItem.strValue = bOn ? std::to_string(stArea.udwPercent) : "1";
            });
            // There is no place for the polygon, so the rule keeps its other changes and its point
            // count is not checked.
            if (stRule.vecElementItems.empty()) {
                return 0u;
            }
            std::string strPolygon = "<tt:PolygonConfiguration><tt:Polygon>";
            if (!bOn) {
                // Three points, even if all the same, keep the polygon at the minimum count that
                // enabled areas must meet.
                strPolygon += pointXml(0, 0) + pointXml(0, 0) + pointXml(0, 0);
            } else if (stArea.udwPointNum < kIntrusionMinPoints || stArea.udwPointNum > kIntrusionMaxPoints) {
                // Only 3 to 6 points are accepted. The test must come before the loop below, which
                // uses udwPointNum as its bound when reading astPoint.
                KLOG_ERR("Invalid param, intrusion area [%d] point num : %d", k, stArea.udwPointNum);
                return KORVAL_E_INVALID_PARAM;
            } else {
                for (uint32_t p = 0; p < stArea.udwPointNum; ++p) {
                    strPolygon += pointXml(stArea.astPoint[p].udwX, stArea.astPoint[p].udwY);
                }
            }
            stRule.vecElementItems[0].strValue = strPolygon + "</tt:Polygon></tt:PolygonConfiguration>";
            return 0u;
        });
    if (udwRet != 0) {
        return udwRet;
    }
    // Reached only when all areas visited were accepted, so the device gets either the full set of
    // edits or none from a refused configuration.
    return writeRuleSet(udwChannelID, stSet,
                        "Set intrusion alarm info fail, retcode : %d, IP : %s, chl : %d, userID : %p");
}

}  // namespace ns_Velkit
