#include "src/onvif/xmlParse.h"

#include <mxml.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/xml_text.h"
#include "src/onvif/OnvifBase.h"

namespace ns_Velkit {

namespace {

// How the message body of a topic is read.
enum class Body {
    TypeOnly,
    Generic,
    DigitalInput,
    Profile,
    SlotIndex,
    SlotAndChannel,
    RaidIndex,
    RuleItem,
    FieldDetector,
    Bandwidth,
    ConfigChange,
    SourceOnly,
    ObjectAttribute,
};

struct TopicRow {
    uint32_t udwType;
    const char *pszTopic;
    Body enBody;
};

constexpr TopicRow kTopicTable[] = {
    {1, "tns1:UserAlarm/Motion/AlarmOn", Body::TypeOnly},
    {2, "tns1:UserAlarm/Motion/AlarmOff", Body::TypeOnly},
    {1, "tns1:VideoSource/MotionAlarm", Body::Generic},
    {1, "tns1:RuleEngine/CellMotionDetector/Motion", Body::Generic},
    {5, "tns1:UserAlarm/MaskImage/AlarmOn", Body::TypeOnly},
    {6, "tns1:UserAlarm/MaskImage/AlarmOff", Body::TypeOnly},
    {5, "tns1:VideoSource/GlobalSceneChange/ImagingService", Body::Generic},
    {7, "tns1:UserAlarm/InputAlarm/AlarmOn", Body::TypeOnly},
    {8, "tns1:UserAlarm/InputAlarm/AlarmOff", Body::TypeOnly},
    {7, "tns1:Device/Trigger/DigitalInput", Body::DigitalInput},
    {9, "tns1:UserAlarm/HighTemperature/AlarmOn", Body::TypeOnly},
    {10, "tns1:UserAlarm/LowTemperature/AlarmOn", Body::TypeOnly},
    {11, "tns1:UserAlarm/Temperature/AlarmOff", Body::TypeOnly},
    {205, "tns1:Configuration/Profile", Body::Profile},
    {3, "tns1:VideoSource/VideoLossAlarm", Body::Generic},
    {605, "tns1:UserAlarm/DiskOffline", Body::SlotIndex},
    {603, "tns1:UserAlarm/DiskOnline", Body::SlotIndex},
    {607, "tns1:UserAlarm/DiskAbnormal", Body::SlotIndex},
    {609, "tns1:UserAlarm/StorageWillFull", Body::SlotAndChannel},
    {611, "tns1:UserAlarm/StorageIsFull", Body::SlotAndChannel},
    {617, "tns1:UserAlarm/RAIDDisabled", Body::RaidIndex},
    {615, "tns1:UserAlarm/RAIDDegraded", Body::RaidIndex},
    {624, "tns1:UserAlarm/RAIDRecovered", Body::RaidIndex},
    {1003, "tns1:RuleEngine/LineDetector/Crossed", Body::RuleItem},
    {1004, "tns1:RuleEngine/FieldDetector/ObjectsInside", Body::FieldDetector},
    {1005, "tns1:RuleEngine/FaceRecognitionDetector/ObjectIsRecognized", Body::RuleItem},
    {1010, "tns1:UserAlarm/BandwidthChange", Body::Bandwidth},
    {12, "tns1:AudioAnalytics/Audio/DetectedSound", Body::Generic},
    {1006, "tns1:VideoSource/ImageTooBlurry/AnalyticsService", Body::Generic},
    {1007, "tns1:VideoSource/GlobalSceneChange/AnalyticsService", Body::RuleItem},
    {1008, "tns1:VideoSource/SmartTracking/ObjectIsTracked", Body::Generic},
    {1009, "tns1:RuleEngine/LoiteringDetector/ObjectIsLoitering", Body::Generic},
    {1012, "tns1:Media/ConfigurationChanged", Body::ConfigChange},
    {1013, "tns1:UserAlarm/IVA/RemainArticle", Body::SourceOnly},
    {1014, "tns1:UserAlarm/IVA/Gather", Body::SourceOnly},
    {1015, "tns1:UserAlarm/IVA/AccessZone", Body::SourceOnly},
    {1016, "tns1:UserAlarm/IVA/LeaveZone", Body::SourceOnly},
    {1017, "tns1:UserAlarm/IVA/CareArticle", Body::SourceOnly},
    {1421, "tns1:UserAlarm/IVA/HumanShapeDetect", Body::Generic},
    {1422, "tns1:UserAlarm/IVA/HumanShapeDetectCleared", Body::TypeOnly},
    {922, "tns1:RuleEngine/FaceRecognitionDetector/ObjectAttribute", Body::ObjectAttribute},
};
static_assert(sizeof(kTopicTable) / sizeof(kTopicTable[0]) == 41, "one row per topic");

constexpr size_t longestTopic()
{
    size_t uLongest = 0;
    for (const TopicRow &row : kTopicTable) {
        const size_t uLength = std::char_traits<char>::length(row.pszTopic);
        uLongest = uLength > uLongest ? uLength : uLongest;
    }
    return uLongest;
}

// A key longer than this matches no row of the table.
constexpr size_t kLongestTopic = longestTopic();

constexpr const char *kXmlSpace = " \t\r\n";

std::string trimXmlSpace(const std::string &strText)
{
    const size_t uStart = strText.find_first_not_of(kXmlSpace);
    if (uStart == std::string::npos) {
        return std::string();
    }
    return strText.substr(uStart, strText.find_last_not_of(kXmlSpace) - uStart + 1);
}

const TopicRow *findTopic(const std::string &strTopic)
{
    for (const TopicRow &row : kTopicTable) {
        if (strTopic == row.pszTopic) {
            return &row;
        }
    }
    return nullptr;
}

// The reader of a type's body (the type the topic gave).
Body bodyOfType(uint32_t udwType)
{
    for (const TopicRow &row : kTopicTable) {
        if (row.udwType == udwType && row.enBody != Body::TypeOnly) {
            return row.enBody;
        }
    }
    return Body::Generic;
}

void copyToken(char *pszDest, const char *pszSrc)
{
    if (pszDest == nullptr) {
        return;
    }
    std::memset(pszDest, 0, kOnvifTokenSize);
    if (pszSrc != nullptr) {
        std::memcpy(pszDest, pszSrc, strnlen(pszSrc, kOnvifTokenSize - 1));
    }
}

// Decimal value; 0 when the text does not start with a digit, saturated
// instead of wrapping.
uint32_t decimalOf(const char *pszText)
{
    if (pszText == nullptr || *pszText < '0' || *pszText > '9') {
        return 0;
    }
    unsigned long long uValue = std::strtoull(pszText, nullptr, 10);
    return uValue > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(uValue);
}

uint32_t stateOf(const char *pszText)
{
    if (pszText != nullptr && std::strcmp(pszText, "true") == 0) {
        return 1;
    }
    if (pszText != nullptr && std::strcmp(pszText, "false") == 0) {
        return 0;
    }
    return decimalOf(pszText);
}

// Removes the root element's namespace prefix ("tt" of "<tt:Message ...")
// wherever it stands before a name: after "<", "</", white space or a quote.
void stripRootPrefix(std::string &strText)
{
    size_t uStart = strText.find_first_not_of(" \t\r\n");
    if (uStart == std::string::npos || strText[uStart] != '<') {
        return;
    }
    size_t uNameEnd = strText.find_first_of(" \t\r\n/>", uStart + 1);
    size_t uColon = strText.find(':', uStart + 1);
    if (uColon == std::string::npos || uColon == uStart + 1 || (uNameEnd != std::string::npos && uColon > uNameEnd) ||
        uColon - uStart - 1 > 99) {
        return;
    }
    const std::string strPrefix = strText.substr(uStart + 1, uColon - uStart - 1) + ":";
    std::string strOut;
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size();) {
        char cBefore = i == 0 ? '<' : strText[i - 1];
        bool bNameStart = cBefore == '<' || cBefore == '/' || cBefore == ' ' || cBefore == '\t' || cBefore == '\r' ||
                          cBefore == '\n' || cBefore == '"' || cBefore == '\'';
        if (bNameStart && strText.compare(i, strPrefix.size(), strPrefix) == 0) {
            i += strPrefix.size();
            continue;
        }
        strOut.push_back(strText[i++]);
    }
    strText.swap(strOut);
}

// The stripped message as a tree.
class MessageTree {
public:
    // The message hangs below a document node of its own, so that the root
    // element is found like any other.
    explicit MessageTree(const std::string &strText) : m_pRoot(mxmlNewXML("1.0"))
    {
        if (m_pRoot != nullptr && loadXmlText(m_pRoot, strText.c_str()) == nullptr) {
            mxmlDelete(m_pRoot);
            m_pRoot = nullptr;
        }
    }
    ~MessageTree() { mxmlDelete(m_pRoot); }
    MessageTree(const MessageTree &) = delete;
    MessageTree &operator=(const MessageTree &) = delete;

    mxml_node_t *root() const { return m_pRoot; }
    mxml_node_t *message() const { return find(m_pRoot, "Message"); }
    // The first element of that name below the node.
    mxml_node_t *find(mxml_node_t *pNode, const char *pszName) const
    {
        return pNode == nullptr ? nullptr : mxmlFindElement(pNode, pNode, pszName, nullptr, nullptr, MXML_DESCEND);
    }
    // The next SimpleItem after the node in document order.
    mxml_node_t *nextItem(mxml_node_t *pNode) const
    {
        return pNode == nullptr ? nullptr : mxmlFindElement(pNode, m_pRoot, "SimpleItem", nullptr, nullptr, MXML_DESCEND);
    }

private:
    mxml_node_t *m_pRoot;
};

// A SimpleItem's Name and Value; false when it carries any other attribute.
struct SimpleItem {
    char szName[kOnvifTokenSize] = {};
    char szValue[kOnvifTokenSize] = {};
};

bool readItem(mxml_node_t *pItem, SimpleItem &stItem)
{
    if (pItem == nullptr) {
        return false;
    }
    int dwCount = mxmlElementGetAttrCount(pItem);
    for (int i = 0; i < dwCount; ++i) {
        const char *pszAttr = nullptr;
        (void)mxmlElementGetAttrByIndex(pItem, i, &pszAttr);
        if (pszAttr == nullptr || (std::strcmp(pszAttr, "Name") != 0 && std::strcmp(pszAttr, "Value") != 0)) {
            return false;
        }
    }
    copyToken(stItem.szName, mxmlElementGetAttr(pItem, "Name"));
    copyToken(stItem.szValue, mxmlElementGetAttr(pItem, "Value"));
    return true;
}

// The first SimpleItem that follows the element's start tag.
bool firstItem(const MessageTree &tree, mxml_node_t *pElement, SimpleItem &stItem, mxml_node_t **ppItem = nullptr)
{
    mxml_node_t *pItem = tree.nextItem(pElement);
    if (ppItem != nullptr) {
        *ppItem = pItem;
    }
    return readItem(pItem, stItem);
}

// From pStart (a SimpleItem, included) on, the first item of that name.
mxml_node_t *itemNamed(const MessageTree &tree, mxml_node_t *pStart, const char *pszName, SimpleItem &stItem)
{
    for (mxml_node_t *pItem = pStart; pItem != nullptr; pItem = tree.nextItem(pItem)) {
        if (!readItem(pItem, stItem)) {
            return nullptr;
        }
        if (std::strcmp(stItem.szName, pszName) == 0) {
            return pItem;
        }
    }
    return nullptr;
}

std::string textOf(mxml_node_t *pNode)
{
    std::string strText;
    for (mxml_node_t *pChild = mxmlGetFirstChild(pNode); pChild != nullptr; pChild = mxmlGetNextSibling(pChild)) {
        if (mxmlGetType(pChild) == MXML_OPAQUE && mxmlGetOpaque(pChild) != nullptr) {
            strText += mxmlGetOpaque(pChild);
        }
    }
    return strText;
}

// Digits at a position of the time text, at most uWidth of them.
bool digitsAt(const char *pszText, size_t uPos, size_t uWidth, int32_t &dwValue)
{
    dwValue = 0;
    size_t uLen = std::strlen(pszText);
    size_t n = 0;
    for (; n < uWidth && uPos + n < uLen && pszText[uPos + n] >= '0' && pszText[uPos + n] <= '9'; ++n) {
        dwValue = dwValue * 10 + (pszText[uPos + n] - '0');
    }
    return n > 0;
}

// The event time of the message: -1 when it has none or is an initial state.
int64_t readTime(const MessageTree &tree)
{
    mxml_node_t *pMessage = tree.message();
    if (pMessage == nullptr) {
        return -1;
    }
    const char *pszOperation = mxmlElementGetAttr(pMessage, "PropertyOperation");
    if (pszOperation != nullptr && std::strncmp(pszOperation, "Initialized", 31) == 0 &&
        std::strlen(pszOperation) == std::strlen("Initialized")) {
        return -1;
    }
    const char *pszUtc = mxmlElementGetAttr(pMessage, "UtcTime");
    if (pszUtc == nullptr) {
        return -1;
    }
    char szUtc[32] = {};
    std::strncpy(szUtc, pszUtc, sizeof(szUtc) - 1);
    int32_t adwField[6] = {};
    const size_t auPos[6] = {0, 5, 8, 11, 14, 17};
    for (size_t i = 0; i < 6; ++i) {
        if (!digitsAt(szUtc, auPos[i], i == 0 ? 4 : 2, adwField[i])) {
            return -1;
        }
    }
    return onvifUtcSeconds(adwField[0], adwField[1], adwField[2], adwField[3], adwField[4], adwField[5]);
}

// The body readers: true when the message is as the reader needs it.
struct BodyContext {
    const MessageTree &tree;
    mxml_node_t *pSource;
    mxml_node_t *pData;
    AlarmInfoRecord &stRecord;
    char *pszSourceToken;
    uint32_t udwState;
};

bool sourceToken(BodyContext &ctx)
{
    SimpleItem stItem;
    if (!firstItem(ctx.tree, ctx.pSource, stItem)) {
        return false;
    }
    copyToken(ctx.pszSourceToken, stItem.szValue);
    return true;
}

bool dataState(BodyContext &ctx, SimpleItem *pstItem = nullptr)
{
    SimpleItem stItem;
    if (!firstItem(ctx.tree, ctx.pData, stItem)) {
        return false;
    }
    ctx.udwState = stateOf(stItem.szValue);
    if (pstItem != nullptr) {
        *pstItem = stItem;
    }
    return true;
}

bool readDigitalInput(BodyContext &ctx)
{
    SimpleItem stState;
    if (!dataState(ctx, &stState)) {
        return false;
    }
    SimpleItem stToken;
    mxml_node_t *pFirst = ctx.tree.nextItem(ctx.pSource);
    if (itemNamed(ctx.tree, pFirst, "InputToken", stToken) == nullptr) {
        return false;
    }
    AlarmInfoRecord &rec = ctx.stRecord;
    if (rec.pszInputToken != nullptr) {
        copyToken(rec.pszInputToken, stToken.szValue);
    }
    const char *pszToken = rec.pszInputToken != nullptr ? rec.pszInputToken : "";
    const char *pszD = std::strstr(pszToken, "_D");
    if (pszD != nullptr) {
        rec.dwChannelID = decimalOf(pszD + 2);
    }
    const char *pszLast = std::strrchr(pszToken, '_');
    if (pszLast != nullptr) {
        rec.wIndex = static_cast<uint16_t>(decimalOf(pszLast + 1));
    }
    if (rec.dwChannelID == 0 && rec.wIndex == 0 && stState.szName[0] != '\0') {
        rec.wIndex = static_cast<uint16_t>(decimalOf(stToken.szValue) + 1);
    }
    return true;
}

bool readSlots(BodyContext &ctx, bool bChannel)
{
    if (!dataState(ctx)) {
        return false;
    }
    SimpleItem stItem;
    for (mxml_node_t *pItem = ctx.tree.nextItem(ctx.pSource); pItem != nullptr; pItem = ctx.tree.nextItem(pItem)) {
        if (!readItem(pItem, stItem)) {
            return false;
        }
        if (std::strcmp(stItem.szName, "SlotIndex") == 0) {
            ctx.stRecord.wIndex = static_cast<uint16_t>(decimalOf(stItem.szValue));
            if (!bChannel) {
                return true;
            }
        } else if (bChannel && std::strcmp(stItem.szName, "ChlIndex") == 0) {
            ctx.stRecord.dwChannelID = decimalOf(stItem.szValue);
            return true;
        }
    }
    return false;
}

bool readNamedIndex(BodyContext &ctx, const char *pszName)
{
    if (!dataState(ctx)) {
        return false;
    }
    SimpleItem stItem;
    if (itemNamed(ctx.tree, ctx.tree.nextItem(ctx.pSource), pszName, stItem) == nullptr) {
        return false;
    }
    ctx.stRecord.wIndex = static_cast<uint16_t>(decimalOf(stItem.szValue));
    return true;
}

bool readRuleItem(BodyContext &ctx)
{
    SimpleItem stItem;
    if (!firstItem(ctx.tree, ctx.pData, stItem)) {
        return false;
    }
    ctx.stRecord.wIndex = static_cast<uint16_t>(decimalOf(stItem.szValue));
    return sourceToken(ctx);
}

bool readFieldDetector(BodyContext &ctx)
{
    mxml_node_t *pKey = ctx.tree.find(ctx.tree.message(), "Key");
    SimpleItem stItem;
    if (pKey == nullptr || !dataState(ctx) || !sourceToken(ctx) || !firstItem(ctx.tree, pKey, stItem)) {
        return false;
    }
    ctx.stRecord.wIndex = static_cast<uint16_t>(decimalOf(stItem.szValue));
    return true;
}

// Every SimpleItem inside the element.
template <typename Fn>
bool eachItemIn(const MessageTree &tree, mxml_node_t *pElement, Fn fn)
{
    for (mxml_node_t *pItem = mxmlFindElement(pElement, pElement, "SimpleItem", nullptr, nullptr, MXML_DESCEND);
         pItem != nullptr; pItem = mxmlFindElement(pItem, pElement, "SimpleItem", nullptr, nullptr, MXML_DESCEND)) {
        SimpleItem stItem;
        if (!readItem(pItem, stItem)) {
            return false;
        }
        fn(stItem);
    }
    (void)tree;
    return true;
}

bool readBandwidth(BodyContext &ctx)
{
    bool bTotal = false;
    bool bRemain = false;
    AlarmInfoRecord &rec = ctx.stRecord;
    bool bOk = eachItemIn(ctx.tree, ctx.pData, [&](const SimpleItem &stItem) {
        uint32_t udwValue = decimalOf(stItem.szValue);
        if (std::strcmp(stItem.szName, "TotalBandwidth") == 0) {
            rec.udwTotalBandwidth = udwValue;
            bTotal = true;
        } else if (std::strcmp(stItem.szName, "RemainingBandwidth") == 0) {
            rec.udwRemainBandwidth = udwValue;
            bRemain = true;
        } else if (std::strcmp(stItem.szName, "TotalStreamNum") == 0) {
            rec.udwTotalStreamNum = udwValue;
        } else if (std::strcmp(stItem.szName, "FreeStreamNum") == 0) {
            rec.udwFreeStreamNum = udwValue;
        }
    });
    return bOk && bTotal && bRemain;
}

bool readConfigChange(BodyContext &ctx)
{
    if (!sourceToken(ctx)) {
        return false;
    }
    bool bEncoder = false;
    bool bOk = eachItemIn(ctx.tree, ctx.pSource, [&](const SimpleItem &stItem) {
        bEncoder = bEncoder || std::strcmp(stItem.szValue, "VideoEncoder") == 0;
    });
    return bOk && bEncoder;
}

bool readObjectAttribute(BodyContext &ctx)
{
    SimpleItem stItem;
    mxml_node_t *pId = itemNamed(ctx.tree, ctx.tree.nextItem(ctx.pData), "ObjectId", stItem);
    if (pId == nullptr) {
        return false;
    }
    ctx.stRecord.wIndex = static_cast<uint16_t>(decimalOf(stItem.szValue));
    mxml_node_t *pItem = ctx.tree.nextItem(pId);
    for (; pItem != nullptr; pItem = ctx.tree.nextItem(pItem)) {
        if (!readItem(pItem, stItem)) {
            return false;
        }
        if (std::strcmp(stItem.szName, "TemperatureState") == 0 || std::strcmp(stItem.szName, "HasMask") == 0) {
            break;
        }
    }
    if (pItem == nullptr) {
        return false;
    }
    if (std::strcmp(stItem.szName, "HasMask") == 0 && std::strcmp(stItem.szValue, "NoMask") == 0) {
        ctx.stRecord.dwAlarmType = 921;
    }
    return sourceToken(ctx);
}

bool readProfile(BodyContext &ctx)
{
    mxml_node_t *pElement = ctx.tree.find(ctx.pData, "ElementItem");
    if (pElement == nullptr) {
        return false;
    }
    ctx.udwState = decimalOf(textOf(pElement).c_str());
    return sourceToken(ctx);
}

bool readBody(Body enBody, BodyContext &ctx)
{
    switch (enBody) {
    case Body::DigitalInput:
        return readDigitalInput(ctx);
    case Body::Profile:
        return readProfile(ctx);
    case Body::SlotIndex:
        return readSlots(ctx, false);
    case Body::SlotAndChannel:
        return readSlots(ctx, true);
    case Body::RaidIndex:
        return readNamedIndex(ctx, "RAIDIndex");
    case Body::RuleItem:
        return readRuleItem(ctx);
    case Body::FieldDetector:
        return readFieldDetector(ctx);
    case Body::Bandwidth:
        return readBandwidth(ctx);
    case Body::ConfigChange:
        return readConfigChange(ctx);
    case Body::SourceOnly:
        return sourceToken(ctx);
    case Body::ObjectAttribute:
        return readObjectAttribute(ctx);
    case Body::TypeOnly:
    case Body::Generic:
        break;
    }
    return dataState(ctx) && sourceToken(ctx);
}

// The "off" type of a pair when the state is 0; the profile's three states.
uint32_t applyState(uint32_t udwType, uint32_t udwState)
{
    if (udwType == 205) {
        switch (udwState) {
        case 1:
            return 205;
        case 0:
            return 206;
        case 2:
            return 207;
        default:
            return 65535;
        }
    }
    if (udwState != 0) {
        return udwType;
    }
    switch (udwType) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 12:
    case 1421:
        return udwType + 1;
    case 1006:
        return 1026;
    case 1008:
        return 1027;
    default:
        return udwType;
    }
}

}  // namespace

std::string onvifTopicKey(const std::string &strText, const std::function<const char *(const std::string &)> &resolve)
{
    const std::string strTopic = trimXmlSpace(strText);
    // Each prefix is looked up once: a lookup walks the message's bindings.
    std::vector<std::pair<std::string, const char *>> vecResolved;
    auto namespaceOf = [&](const std::string &strPrefix) {
        for (const auto &entry : vecResolved) {
            if (entry.first == strPrefix) {
                return entry.second;
            }
        }
        const char *pszNs = resolve(strPrefix);
        vecResolved.emplace_back(strPrefix, pszNs);
        return pszNs;
    };
    // The key grows no longer than one character past the longest row: that
    // much already matches none, and a topic's text may be as long as a
    // message while every step of it may name a long namespace.
    std::string strKey;
    auto append = [&strKey](const char *pszText, size_t uLength) {
        const size_t uRoom = kLongestTopic + 1 - strKey.size();
        strKey.append(pszText, uLength < uRoom ? uLength : uRoom);
    };
    size_t uStep = 0;
    for (bool bFirst = true; uStep <= strTopic.size() && strKey.size() <= kLongestTopic; bFirst = false) {
        size_t uEnd = strTopic.find('/', uStep);
        if (uEnd == std::string::npos) {
            uEnd = strTopic.size();
        }
        const std::string strStep = strTopic.substr(uStep, uEnd - uStep);
        const size_t uColon = strStep.find(':');
        const bool bPrefixed = uColon != std::string::npos && uColon > 0;
        const char *pszNs = nullptr;
        if (bPrefixed) {
            pszNs = namespaceOf(strStep.substr(0, uColon));
        } else if (bFirst && !strStep.empty()) {
            pszNs = namespaceOf(std::string());
            pszNs = pszNs != nullptr && *pszNs != '\0' ? pszNs : nullptr;
        }
        const std::string strName = bPrefixed ? strStep.substr(uColon + 1) : strStep;
        if (!bFirst) {
            append("/", 1);
        }
        if (pszNs == nullptr) {
            append(strStep.data(), strStep.size());
        } else if (std::strcmp(pszNs, kOnvifTopicNamespace) == 0) {
            if (bFirst) {
                append("tns1:", 5);
            }
            append(strName.data(), strName.size());
        } else {
            append("\"", 1);
            append(pszNs, std::strlen(pszNs));
            append("\":", 2);
            append(strName.data(), strName.size());
        }
        uStep = uEnd + 1;
    }
    return strKey;
}

bool CXmlParse::topicAlarmType(const std::string &strTopic, uint32_t &udwType, bool &bTypeOnly)
{
    const TopicRow *pRow = findTopic(strTopic);
    if (pRow == nullptr) {
        return false;
    }
    udwType = pRow->udwType;
    bTypeOnly = pRow->enBody == Body::TypeOnly;
    return true;
}

int32_t CXmlParse::matchAlarmType(std::string *pstrMessage, AlarmInfoRecord &stRecord, char *pszSourceToken)
{
    if (pstrMessage == nullptr) {
        return KORVAL_E_NULL_OBJECT;
    }
    stripRootPrefix(*pstrMessage);
    MessageTree tree(*pstrMessage);
    int64_t ddwTime = readTime(tree);
    if (ddwTime < 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "parse Alarm Time fail");
        return -1;
    }
    stRecord.ddwAlarmTime = ddwTime;

    const Body enBody = bodyOfType(stRecord.dwAlarmType);
    mxml_node_t *pMessage = tree.message();
    mxml_node_t *pSource = tree.find(pMessage, "Source");
    mxml_node_t *pData = tree.find(pMessage, "Data");
    BodyContext ctx{tree, pSource, pData, stRecord, pszSourceToken, 0};
    bool bNeedsData = enBody != Body::ConfigChange && enBody != Body::SourceOnly;
    if (pSource == nullptr || (bNeedsData && pData == nullptr) || !readBody(enBody, ctx)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Msg invalid, Parse Msg failed");
        return -1;
    }
    KLOG_DBG("matchAlarmType,stAlarmInfo.dwAlarmType:%d,udwState:%d", static_cast<int>(stRecord.dwAlarmType),
             static_cast<int>(ctx.udwState));
    stRecord.dwAlarmType = applyState(stRecord.dwAlarmType, ctx.udwState);
    return 0;
}

int32_t CXmlParse::parseAlarmEvent(const OnvifNotifyMessage &stMsg, AlarmInfoRecord &stRecord,
                                          char *pszSourceToken)
{
    if (!stMsg.bHasTopic || !stMsg.bHasDialect) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Msg invalid, Topic or dialect is null");
        return -1;
    }
    if (!stMsg.bHasTopicText) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Msg invalid, Address[%p] __mixed[%p]",
                           static_cast<const void *>(stMsg.strSubscriptionRef.c_str()), nullptr);
        return -1;
    }
    // Devices pad the topic with white space and line breaks.
    const std::string strTopic = trimXmlSpace(stMsg.strTopic);
    const TopicRow *pRow = findTopic(strTopic);
    if (pRow == nullptr) {
        // Once a second for each topic.
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, strTopic.c_str(), "invalid alarm info: %s", strTopic.c_str());
        return -1;
    }
    stRecord.dwAlarmType = pRow->udwType;
    if (pRow->enBody == Body::TypeOnly) {
        return 0;
    }
    std::string strMessage = stMsg.strMessage;
    int32_t dwRet = matchAlarmType(stMsg.bHasMessage ? &strMessage : nullptr, stRecord, pszSourceToken);
    if (dwRet != 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, strTopic.c_str(), "match Alarm Type fail, strReportAlarm:%s, iRet:%d",
                           strTopic.c_str(), dwRet);
        return -1;
    }
    return 0;
}

}  // namespace ns_Velkit
