// The notification parser over whatever a device may send as a topic and a
// message: no crash, tokens stay terminated inside their buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "src/onvif/xmlParse.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize)
{
    // The first line is the topic, the rest the message text.
    std::string strInput(reinterpret_cast<const char *>(pData), uSize);
    size_t uEol = strInput.find('\n');
    OnvifNotifyMessage stMsg;
    stMsg.bHasTopic = stMsg.bHasDialect = stMsg.bHasTopicText = true;
    stMsg.strTopic = uEol == std::string::npos ? strInput : strInput.substr(0, uEol);
    stMsg.bHasMessage = uEol != std::string::npos;
    if (stMsg.bHasMessage) {
        stMsg.strMessage = strInput.substr(uEol + 1);
    }
    char szInput[kOnvifTokenSize];
    char szSource[kOnvifTokenSize];
    std::memset(szInput, 'x', sizeof(szInput));
    std::memset(szSource, 'x', sizeof(szSource));
    szSource[kOnvifTokenSize - 1] = '\0';
    AlarmInfoRecord stRecord;
    stRecord.pszInputToken = szInput;
    (void)CXmlParse::parseAlarmEvent(stMsg, stRecord, szSource);
    if (std::memchr(szSource, '\0', sizeof(szSource)) == nullptr) {
        std::abort();
    }
    // The message text is read again without a topic row, as the pull road does.
    std::string strAgain = stMsg.strMessage;
    stRecord.dwAlarmType = 7;
    (void)CXmlParse::matchAlarmType(&strAgain, stRecord, szSource);
    return 0;
}
