// The serialiser of a notification's topic text (wsnt__TopicText). A topic
// names its namespace by a prefix inside the text, which only means something
// while the bindings of the message around it are known: they are read here,
// as the SOAP engine reads the Topic element, and the text is handed on in
// the spelling of the topic table (onvifTopicKey). Written out, the text goes
// as it is.
#include <string>

#include "onvif/soapH.h"
#include "src/onvif/onvif_alarm_parse.h"

void soap_default_wsnt__TopicText(struct soap *soap, char **a)
{
    (void)soap;
    *a = nullptr;
}

void soap_serialize_wsnt__TopicText(struct soap *soap, char *const *a)
{
    (void)soap;
    (void)a;
}

const char *soap_wsnt__TopicText2s(struct soap *soap, char *a)
{
    (void)soap;
    return a;
}

int soap_s2wsnt__TopicText(struct soap *soap, const char *s, char **a)
{
    *a = s != nullptr ? soap_strdup(soap, s) : nullptr;
    return soap->error;
}

int soap_out_wsnt__TopicText(struct soap *soap, const char *tag, int id, char *const *a, const char *type)
{
    return soap_outstring(soap, tag, id, a, type, SOAP_TYPE_wsnt__TopicText);
}

char **soap_in_wsnt__TopicText(struct soap *soap, const char *tag, char **a, const char *type)
{
    (void)type;
    if (soap_element_begin_in(soap, tag, 1, nullptr) != SOAP_OK) {
        return nullptr;
    }
    if (a == nullptr && (a = static_cast<char **>(soap_malloc(soap, sizeof(char *)))) == nullptr) {
        return nullptr;
    }
    *a = nullptr;
    if (!soap->body) {
        *a = soap_strdup(soap, "");
        return a;
    }
    const char *pszText = soap_string_in(soap, 1, 0, -1, nullptr);
    if (pszText == nullptr) {
        return nullptr;
    }
    // The element's own bindings are in scope until its end tag is read.
    const std::string strKey = ns_Velkit::onvifTopicKey(pszText, [soap](const std::string &strPrefix) {
        const std::string strTag = strPrefix.empty() ? std::string("x") : strPrefix + ":x";
        return soap_current_namespace_tag(soap, strTag.c_str());
    });
    *a = soap_strdup(soap, strKey.c_str());
    if (*a == nullptr || soap_element_end_in(soap, tag) != SOAP_OK) {
        return nullptr;
    }
    return a;
}
