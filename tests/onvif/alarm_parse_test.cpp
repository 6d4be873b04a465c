// Notification messages into alarm records: one table of topic and message
// text against the type, channel, index and source token they give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/onvif/xmlParse.h"

using namespace ns_Velkit;

namespace {

// Both constants name the same instant and have to change together: message() writes the text
// form, and the checks compare parsed times with the number of seconds. PrefixesAndMessageForms
// spells out the same date and time in its own literal, so that text is tied to kTimeSeconds too.
constexpr const char *kTime = "2024-03-05T06:07:08Z";
constexpr int64_t kTimeSeconds = 1709618828;  // 2024-03-05 06:07:08 UTC

// A tt:Message with the given Source, Key and Data contents.
std::string message(const std::string &source, const std::string &data, const std::string &key = "",
                    const std::string &extraAttr = " PropertyOperation=\"Changed\"")
{
    // extraAttr follows the closing quote of UtcTime directly, so it must bring its own leading
    // space, as the default does.
    std::string text = "<tt:Message UtcTime=\"" + std::string(kTime) + "\"" + extraAttr + ">";
    text += "<tt:Source>" + source + "</tt:Source>";
    // An empty key or data drops the whole element, while tt:Source is written even when it is
    // empty. The "left behind" row uses this to send a message with no tt:Data at all.
    if (!key.empty()) {
        text += "<tt:Key>" + key + "</tt:Key>";
    }
    if (!data.empty()) {
        text += "<tt:Data>" + data + "</tt:Data>";
    }
    return text + "</tt:Message>";
}

// Name and value go in as they are, without XML escaping, so they must not hold quotes, ampersands
// or angle brackets.
std::string item(const std::string &name, const std::string &value)
{
    return "<tt:SimpleItem Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

// Sets all three topic flags, so a table row can fail only through its topic or its message text.
// Tests of missing topic parts clear one flag afterwards.
OnvifNotifyMessage notify(const std::string &topic, const std::string &msg)
{
    OnvifNotifyMessage stMsg;
    stMsg.bHasTopic = stMsg.bHasDialect = stMsg.bHasTopicText = true;
    stMsg.strDialect = "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet";
    stMsg.strTopic = topic;
    // An empty text stands for a notification without a message, which the rows "motion on, type
    // only" and "no message text" rely on.
    stMsg.bHasMessage = !msg.empty();
    stMsg.strMessage = msg;
    return stMsg;
}

// ret and type are checked for every row. channel, index, source and timed are compared only when
// ret is 0, so in a failing row their values have no effect.
struct Row {
    const char *name;
    std::string topic;
    std::string msg;
    int32_t ret;
    uint32_t type;
    uint32_t channel;
    uint16_t index;
    const char *source;
    // true when the record should carry kTimeSeconds, false when its time should be 0.
    bool timed;
};

// The source item shared by many rows. What comes back as the source is its value,
// VideoSourceToken_1, not its name.
const std::string kVs = item("VideoSourceConfigurationToken", "VideoSourceToken_1");

}  // namespace

// A failing parse can still set the type: "no message text" returns -1 with type 1, because the
// topic alone has already selected it. A topic that matches nothing, such as one with a trailing
// slash or in another case, returns -1 with type 0.
TEST(AlarmEventParse, TopicTable)
{
    // Token AlarmIn_D3_2 gives channel 3 and index 2, while the bare token 0 gives channel 0 and
    // index 1. The state picks one type of a pair: 7 for on and 8 for off at the digital input, 1
    // and 2 for motion. An Initialized message fails for VideoSource/MotionAlarm, yet
    // UserAlarm/Motion/AlarmOff returns 0 with one, since that topic settles the type without the
    // body.
    const Row rows[] = {
        {"motion on, type only", "tns1:UserAlarm/Motion/AlarmOn", "", 0, 1, 0, 0, "", false},
        {"motion off, no body read, initial state kept", "tns1:UserAlarm/Motion/AlarmOff",
         message(kVs, item("State", "true"), "", " PropertyOperation=\"Initialized\""), 0, 2, 0, 0, "", false},
        {"motion alarm true", "tns1:VideoSource/MotionAlarm", message(kVs, item("State", "true")), 0, 1, 0, 0,
         "VideoSourceToken_1", true},
        {"motion alarm false", "tns1:VideoSource/MotionAlarm", message(kVs, item("State", "false")), 0, 2, 0, 0,
         "VideoSourceToken_1", true},
        {"cell motion numeric state 0", "tns1:RuleEngine/CellMotionDetector/Motion",
         message(kVs, item("IsMotion", "0")), 0, 2, 0, 0, "VideoSourceToken_1", true},
        {"video loss off", "tns1:VideoSource/VideoLossAlarm", message(kVs, item("State", "false")), 0, 4, 0, 0,
         "VideoSourceToken_1", true},
        {"audio off", "tns1:AudioAnalytics/Audio/DetectedSound", message(kVs, item("IsSoundDetected", "false")), 0,
         13, 0, 0, "VideoSourceToken_1", true},
        {"blurry off", "tns1:VideoSource/ImageTooBlurry/AnalyticsService", message(kVs, item("State", "false")), 0,
         1026, 0, 0, "VideoSourceToken_1", true},
        {"tracking off", "tns1:VideoSource/SmartTracking/ObjectIsTracked", message(kVs, item("State", "false")), 0,
         1027, 0, 0, "VideoSourceToken_1", true},
        {"human shape on", "tns1:UserAlarm/IVA/HumanShapeDetect", message(kVs, item("State", "true")), 0, 1421, 0, 0,
         "VideoSourceToken_1", true},
        {"digital input _D3_2", "tns1:Device/Trigger/DigitalInput",
         message(item("InputToken", "AlarmIn_D3_2"), item("LogicalState", "true")), 0, 7, 3, 2, "", true},
        {"digital input plain 0 off", "tns1:Device/Trigger/DigitalInput",
         message(item("InputToken", "0"), item("LogicalState", "false")), 0, 8, 0, 1, "", true},
        {"digital input without token", "tns1:Device/Trigger/DigitalInput",
         message(item("Other", "0"), item("LogicalState", "true")), -1, 7, 0, 0, "", true},
        {"profile online", "tns1:Configuration/Profile",
         message(kVs, "<tt:ElementItem Name=\"State\">1</tt:ElementItem>"), 0, 205, 0, 0, "VideoSourceToken_1", true},
        {"profile deleted", "tns1:Configuration/Profile",
         message(kVs, "<tt:ElementItem Name=\"State\">2</tt:ElementItem>"), 0, 207, 0, 0, "VideoSourceToken_1", true},
        {"profile unknown state", "tns1:Configuration/Profile",
         message(kVs, "<tt:ElementItem Name=\"State\">5</tt:ElementItem>"), 0, 65535, 0, 0, "VideoSourceToken_1",
         true},
        {"disk offline slot", "tns1:UserAlarm/DiskOffline",
         message(item("Disk", "x") + item("SlotIndex", "4"), item("State", "true")), 0, 605, 0, 4, "", true},
        {"storage full slot and channel", "tns1:UserAlarm/StorageIsFull",
         message(item("SlotIndex", "2") + item("ChlIndex", "9"), item("State", "true")), 0, 611, 9, 2, "", true},
        {"storage full without channel", "tns1:UserAlarm/StorageWillFull",
         message(item("SlotIndex", "2"), item("State", "true")), -1, 609, 0, 0, "", true},
        {"raid degraded", "tns1:UserAlarm/RAIDDegraded", message(item("RAIDIndex", "3"), item("State", "1")), 0, 615,
         0, 3, "", true},
        {"line crossed rule", "tns1:RuleEngine/LineDetector/Crossed", message(kVs, item("ObjectId", "12")), 0, 1003,
         0, 12, "VideoSourceToken_1", true},
        {"field detector", "tns1:RuleEngine/FieldDetector/ObjectsInside",
         message(kVs, item("IsInside", "true"), item("Rule", "6")), 0, 1004, 0, 6, "VideoSourceToken_1", true},
        {"field detector without key", "tns1:RuleEngine/FieldDetector/ObjectsInside",
         message(kVs, item("IsInside", "true")), -1, 1004, 0, 0, "", true},
        {"config change of the encoder", "tns1:Media/ConfigurationChanged",
         message(item("Token", "enc_1") + item("Type", "VideoEncoder"), ""), 0, 1012, 0, 0, "enc_1", true},
        {"config change of something else", "tns1:Media/ConfigurationChanged",
         message(item("Token", "x") + item("Type", "AudioEncoder"), ""), -1, 1012, 0, 0, "", true},
        {"left behind", "tns1:UserAlarm/IVA/RemainArticle", message(kVs, ""), 0, 1013, 0, 0, "VideoSourceToken_1",
         true},
        {"no mask", "tns1:RuleEngine/FaceRecognitionDetector/ObjectAttribute",
         message(kVs, item("ObjectId", "5") + item("HasMask", "NoMask")), 0, 921, 0, 5, "VideoSourceToken_1", true},
        {"temperature", "tns1:RuleEngine/FaceRecognitionDetector/ObjectAttribute",
         message(kVs, item("ObjectId", "5") + item("TemperatureState", "High")), 0, 922, 0, 5, "VideoSourceToken_1",
         true},
        {"no time", "tns1:VideoSource/MotionAlarm",
         "<tt:Message><tt:Source>" + kVs + "</tt:Source><tt:Data>" + item("State", "true") + "</tt:Data></tt:Message>",
         -1, 1, 0, 0, "", false},
        {"initial state dropped", "tns1:VideoSource/MotionAlarm",
         message(kVs, item("State", "true"), "", " PropertyOperation=\"Initialized\""), -1, 1, 0, 0, "", false},
        {"third attribute", "tns1:VideoSource/MotionAlarm",
         message(kVs, "<tt:SimpleItem Name=\"State\" Value=\"true\" Extra=\"1\"/>"), -1, 1, 0, 0, "", true},
        {"bandwidth without the totals", "tns1:UserAlarm/BandwidthChange",
         message(kVs, item("TotalStreamNum", "8") + item("FreeStreamNum", "2")), -1, 1010, 0, 0, "", true},
        {"trailing slash", "tns1:VideoSource/MotionAlarm/", message(kVs, item("State", "true")), -1, 0, 0, 0, "",
         false},
        {"other case", "tns1:videosource/motionalarm", message(kVs, item("State", "true")), -1, 0, 0, 0, "", false},
        {"no message text", "tns1:VideoSource/MotionAlarm", "", -1, 1, 0, 0, "", false},
        {"not XML", "tns1:VideoSource/MotionAlarm", "<<tt:Message", -1, 1, 0, 0, "", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The buffers and the record are fresh for each row, so a token left by the row before
        // cannot meet an expectation.
        char szInput[kOnvifTokenSize] = {};
        char szSource[kOnvifTokenSize] = {};
        AlarmInfoRecord rec;
        // The digital input token is written through this pointer, so the buffer has to live as
        // long as the record is used.
        rec.pszInputToken = szInput;
        EXPECT_EQ(row.ret, CXmlParse::parseAlarmEvent(notify(row.topic, row.msg), rec, szSource));
        EXPECT_EQ(row.type, rec.dwAlarmType);
        // After a failure only the return value and the type count; the other outputs are left
        // unchecked.
        if (row.ret == 0) {
            EXPECT_EQ(row.channel, rec.dwChannelID);
            EXPECT_EQ(row.index, rec.wIndex);
            EXPECT_STREQ(row.source, szSource);
            EXPECT_EQ(row.timed ? kTimeSeconds : 0, rec.ddwAlarmTime);
        }
    }
}

TEST(AlarmEventParse, PrefixesAndMessageForms)
{
    // Prefixed and unprefixed messages read alike; the bandwidth fields.
    const std::string plain =
        "<Message UtcTime=\"2024-03-05T06:07:08.250+01:00\"><Source><SimpleItem Name=\"A\" Value=\"S\"/></Source>"
        "<Data><SimpleItem Name=\"TotalBandwidth\" Value=\"100\"/><SimpleItem Name=\"RemainingBandwidth\" "
        "Value=\"40\"/><SimpleItem Name=\"TotalStreamNum\" Value=\"8\"/><SimpleItem Name=\"FreeStreamNum\" "
        "Value=\"3\"/></Data></Message>";
    // The second form is derived from the first, so the two differ in nothing but the prefix.
    std::string prefixed = plain;
    for (const char *tag : {"Message", "Source", "Data", "SimpleItem"}) {
        // Opening and closing tags need separate searches, because the slash stands between the
        // bracket and the name.
        for (const std::string &open : {std::string("<"), std::string("</")}) {
            std::string from = open + tag;
            std::string to = open + "tt:" + tag;
            // The search resumes behind the inserted text: "<Data" at p becomes the eight
            // characters "<tt:Data", and the next find starts at p + 8.
            for (size_t p = prefixed.find(from); p != std::string::npos; p = prefixed.find(from, p + to.size())) {
                if (prefixed.compare(p, to.size(), to) != 0) {
                    prefixed.replace(p, from.size(), to);
                }
            }
        }
    }
    for (const std::string &text : {plain, prefixed}) {
        AlarmInfoRecord rec;
        char szSource[kOnvifTokenSize] = {};
        // The assertion prints the text, which tells which of the two forms failed to parse.
        ASSERT_EQ(0, CXmlParse::parseAlarmEvent(notify("tns1:UserAlarm/BandwidthChange", text), rec, szSource))
            << text;
        EXPECT_EQ(1010u, rec.dwAlarmType);
        EXPECT_EQ(100u, rec.udwTotalBandwidth);
        EXPECT_EQ(40u, rec.udwRemainBandwidth);
        EXPECT_EQ(8u, rec.udwTotalStreamNum);
        EXPECT_EQ(3u, rec.udwFreeStreamNum);
        EXPECT_EQ(kTimeSeconds, rec.ddwAlarmTime);  // fraction and zone suffix are not read
    }

    // Missing topic parts.
    AlarmInfoRecord rec;
    char szSource[kOnvifTokenSize] = {};
    OnvifNotifyMessage stMsg = notify("tns1:UserAlarm/Motion/AlarmOn", "");
    // The topic text itself stays filled in and is one the table accepts with 0, so the cleared
    // flag alone causes the failure. The next block does the same with bHasTopicText.
    stMsg.bHasDialect = false;
    EXPECT_EQ(-1, CXmlParse::parseAlarmEvent(stMsg, rec, szSource));
    stMsg = notify("tns1:UserAlarm/Motion/AlarmOn", "");
    stMsg.bHasTopicText = false;
    EXPECT_EQ(-1, CXmlParse::parseAlarmEvent(stMsg, rec, szSource));
    // A null message has its own code, 101, unlike the -1 that parseAlarmEvent gives for a bad
    // notification.
    EXPECT_EQ(101, CXmlParse::matchAlarmType(nullptr, rec, szSource));

    // Long values are cut inside their 64-byte buffers.
    const std::string longToken(200, 'k');
    // Filling the buffers with 'x' makes a missing terminator visible: the comparison would run on
    // past the 63 characters. A 200-character token must end as 63 of them plus the closing zero.
    char szInput[kOnvifTokenSize];
    std::memset(szInput, 'x', sizeof(szInput));
    std::memset(szSource, 'x', sizeof(szSource));
    AlarmInfoRecord recLong;
    recLong.pszInputToken = szInput;
    ASSERT_EQ(0, CXmlParse::parseAlarmEvent(
                     notify("tns1:Device/Trigger/DigitalInput",
                            message(item("InputToken", longToken), item("LogicalState", "true"))),
                     recLong, szSource));
    EXPECT_EQ(std::string(63, 'k'), szInput);
    ASSERT_EQ(0, CXmlParse::parseAlarmEvent(
                     notify("tns1:VideoSource/MotionAlarm", message(item("T", longToken), item("State", "true"))),
                     recLong, szSource));
    EXPECT_EQ(std::string(63, 'k'), szSource);
}

namespace {

// A topic's key is cut one character past the longest row of the topic table
// (it then matches none), however long the text and the namespaces its steps
// name; and a prefix is resolved once, however many steps it prefixes.
TEST(AlarmEventParse, TopicKeysAreBoundedAndEachPrefixResolvedOnce)
{
    // 58 characters long, so a key is cut at 59. If the topic table gains a longer row, this
    // string has to follow it.
    const std::string strLongest = "tns1:RuleEngine/FaceRecognitionDetector/ObjectIsRecognized";
    const std::string strUri = "urn:" + std::string(100000, 'u');
    size_t udwLookups = 0;
    // Stands in for the namespace lookup and counts its calls. "t" is the topic namespace, "p" the
    // very long one, and other prefixes, "q" and "tns1" among them, are unknown and give null. The
    // pointer for "p" stays valid because strUri is not changed afterwards.
    auto resolve = [&](const std::string &strPrefix) -> const char * {
        ++udwLookups;
        return strPrefix == "t" ? kOnvifTopicNamespace : (strPrefix == "p" ? strUri.c_str() : nullptr);
    };
    std::string strSteps;
    std::string strStepsKey = "tns1:a";
    // The text runs t:a/q:b/t:a/ and so on, and its key runs tns1:a/q:b/a/q:b. Only the first step
    // shows tns1:, later steps of the same namespace go bare, and an unknown prefix stays as
    // written.
    for (int i = 0; i < 100000; ++i) {
        strSteps += i % 2 == 0 ? "t:a/" : "q:b/";
        strStepsKey += i % 2 == 0 ? "/q:b" : "/a";
    }
    // The cut key of "a row and more" keeps the slash as its 59th character, so it differs from
    // the row it starts with. The long namespace gives a quote and 58 characters of the URI, again
    // 59. The last case expects two lookups for 100000 steps, so the null answer for "q" must be
    // remembered as well.
    const struct Case {
        const char *name;
        std::string text;
        std::string key;
        size_t lookups;
    } cases[] = {
        {"a row", "t:RuleEngine/t:FaceRecognitionDetector/t:ObjectIsRecognized", strLongest, 1},
        {"a row and more", strLongest + "/x", strLongest + "/", 1},
        {"one long namespace", "p:a", "\"" + strUri.substr(0, strLongest.size()), 1},
        {"many steps of two prefixes", strSteps, strStepsKey.substr(0, strLongest.size() + 1), 2},
    };
    for (const Case &c : cases) {
        // The lambda counts into this variable across cases, so it starts again at zero for each.
        udwLookups = 0;
        EXPECT_EQ(onvifTopicKey(c.text, resolve), c.key) << c.name;
        EXPECT_EQ(udwLookups, c.lookups) << c.name;
    }
}

}  // namespace
