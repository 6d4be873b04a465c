// Decoding of ONVIF event notifications into the library's alarm records:
// the topic names the alarm type, the message body gives the time, the
// items each kind of alarm carries and the state that turns the "on" type
// of a pair into its "off" type. The source token is handed back for the
// device to turn into a channel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ns_Velkit {

constexpr uint32_t kOnvifTokenSize = 64;  // source and input tokens: 63 characters at most

// One NotificationMessage as the SOAP layer gave it. The message is the
// XML text of its tt:Message element, prefixes as the device wrote them.
struct OnvifNotifyMessage {
    bool bHasSubscriptionRef = false;
    std::string strSubscriptionRef;
    bool bHasTopic = false;
    bool bHasTopicText = false;
    std::string strTopic;
    bool bHasDialect = false;
    std::string strDialect;
    bool bHasMessage = false;
    std::string strMessage;
};

// The alarm record the decoding fills; fields a message does not carry are
// left as they were.
struct AlarmInfoRecord {
    uint32_t dwAlarmType = 0;
    int64_t ddwAlarmTime = 0;  // UTC seconds since 1970
    uint32_t dwChannelID = 0;
    uint32_t udwStreamIndex = 0;  // set by the device's channel lookup
    uint16_t wIndex = 0;
    char *pszInputToken = nullptr;  // kOnvifTokenSize bytes of the caller, or none
    uint32_t udwTotalBandwidth = 0;
    uint32_t udwRemainBandwidth = 0;
    uint32_t udwTotalStreamNum = 0;
    uint32_t udwFreeStreamNum = 0;
};

// The namespace of the ONVIF topic tree ("tns1" in the topic table).
constexpr const char *kOnvifTopicNamespace = "http://www.onvif.org/ver10/topics";

// A topic as the topic table spells it. XML white space around the text is
// trimmed and each step's prefix is read by the namespace it is bound to
// (resolve gives the namespace of a prefix, "" for the default namespace, or
// null when nothing binds it): the first step in the topic namespace is
// written "tns1:", a later step in it loses its prefix (a topic's children
// share its namespace), a step in another namespace is written
// "\"<namespace>\":<name>", and a prefix nothing binds stays as written. The
// first step without a prefix takes the default namespace. The key is cut one
// character past the longest row of the topic table (it then matches no row),
// and each prefix is resolved once.
std::string onvifTopicKey(const std::string &strText, const std::function<const char *(const std::string &)> &resolve);

// The decoding itself is CXmlParse's (xmlParse.h): parseAlarmEvent,
// matchAlarmType and topicAlarmType.

}  // namespace ns_Velkit
