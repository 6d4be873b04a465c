// The readers of the times, zones and durations a device sends, over
// whatever text it may send: POSIX zone texts and their daylight-saving
// rules, xsd:dateTime and xsd:duration texts, the calendar fields of a
// device clock, the Ovra clock record, and a pull point's lifetime. Built
// with the undefined-behaviour sanitizer, an overflow anywhere on the way
// ends the run.
#include <cjson/cJSON.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "onvif/soapH.h"
#include "src/onvif/OnvifBase.h"
#include "src/onvif/events_Onvif.h"
#include "src/onvif/soap_time_types.h"
#include "src/ovra/system/system_OVRA.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

void readZone(const std::string &strText)
{
    uint32_t udwZone = 0;
    int32_t dwOffset = 0;
    (void)CCommonFunc::GetTimeZoneInfo(strText.c_str(), udwZone, dwOffset);
    std::string strStandard, strName, strRule;
    if (CCommonFunc::DevideTimeZoneInfo(strText.c_str(), strStandard, strName, strRule) == 0) {
        (void)CCommonFunc::GetTimeZoneInfo(strStandard.c_str(), udwZone, dwOffset);
        (void)CCommonFunc::GetTimeZoneInfo(strName.c_str(), udwZone, dwOffset);
        DSTInfo stDST = {};
        (void)CCommonFunc::GetDSTInfo(strRule.c_str(), stDST);
    }
    DSTInfo stDST = {};
    (void)CCommonFunc::GetDSTInfo(strText.c_str(), stDST);
}

void readDuration(const std::string &strText)
{
    int64_t ddwMs = 0;
    if (!onvifDurationMs(strText.c_str(), ddwMs)) {
        return;
    }
    // What is written reads back as the same count.
    char szText[kOnvifDurationTextSize];
    onvifDurationText(ddwMs, szText, sizeof(szText));
    int64_t ddwBack = 0;
    if (!onvifDurationMs(szText, ddwBack) || ddwBack != ddwMs) {
        std::abort();
    }
}

void readDateTime(struct soap *pSoap, const std::string &strText)
{
    int64_t ddwSeconds = 0;
    (void)onvifDateTimeSeconds(strText.c_str(), ddwSeconds);
    time_t tTime = 0;
    pSoap->error = SOAP_OK;
    (void)soap_s2xsd__dateTime(pSoap, strText.c_str(), &tTime);
}

void readClockFields(const uint8_t *data, size_t size)
{
    int32_t adwField[6] = {};
    std::memcpy(adwField, data, std::min(size, sizeof(adwField)));
    (void)onvifUtcSeconds(adwField[0], adwField[1], adwField[2], adwField[3], adwField[4], adwField[5]);
}

void readOvraClock(const std::string &strText)
{
    cJSON *pData = cJSON_Parse(strText.c_str());
    if (pData == nullptr) {
        // The text as the clock's number.
        pData = cJSON_CreateObject();
        cJSON_AddNumberToObject(pData, "DeviceTime", std::strtod(strText.c_str(), nullptr));
    }
    SystemTimeInfo stTime{};
    (void)CSystemOVRA::parseSystemTimeCfg(pData, &stTime);
    SystemTimeInfoV30 stTimeV30{};
    (void)CSystemOVRA::parseSystemTimeCfg_V30(pData, &stTimeV30);
    cJSON_Delete(pData);
}

void keepPullPoint(CEventsOnvif &events, const uint8_t *data, size_t size)
{
    int64_t ddwLifetime = 0;
    std::memcpy(&ddwLifetime, data, std::min(size, sizeof(ddwLifetime)));
    events.setPullPointAddr("http://127.0.0.1/pullpoint", std::chrono::seconds(ddwLifetime));
    int64_t ddwLeft = 0;
    if (events.pullPointLeft(ddwLeft) && ddwLifetime > 0 && ddwLeft < 0) {
        std::abort();  // a long life never ends in the past
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static struct soap *s_pSoap = soap_new();
    static CEventsOnvif s_events;
    const std::string strText(reinterpret_cast<const char *>(data), size);
    readZone(strText);
    readDuration(strText);
    readDateTime(s_pSoap, strText);
    readClockFields(data, size);
    readOvraClock(strText);
    keepPullPoint(s_events, data, size);
    soap_end(s_pSoap);
    return 0;
}
