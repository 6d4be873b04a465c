#include "src/media/media_libs.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/bp/log_writer.h"
#include "platform/relay/zoma_rm.h"
#include "platform/rtmp/rivaru.h"
#include "src/core/sdk_services.h"
#include "src/core/sigleObject.h"
#include "src/media/NetMedia.h"

namespace ns_Velkit {

namespace {

struct CodePair {
    uint32_t udwFrom;
    uint32_t udwTo;
};

const CodePair kPlayerErrorMap[] = {
    {542, 410}, {270, 411}, {1285, 412}, {1286, 413}, {1537, 414}, {1538, 415}, {1539, 416}, {549, 473},
};

// Library code -> SDK code, first match wins (the rows are not sorted).
const CodePair kRelayErrorMap[] = {
    {0, 0},           {100, 1001},      {101, 1002},      {102, 2061},      {103, 2062},      {104, 1018},
    {105, 1019},      {106, 1020},      {308, 1021},      {310, 2005},      {311, 2006},      {313, 2004},
    {312, 2007},      {317, 1022},      {318, 2301},      {402, 1024},      {700, 1025},      {701, 1026},
    {702, 1027},      {703, 1028},      {704, 1029},      {705, 2008},      {707, 1030},      {10000, 2009},
    {10100, 2010},    {10101, 2001},    {10102, 2011},    {10103, 2301},    {10104, 2012},    {10105, 2013},
    {10106, 2014},    {10107, 2015},    {10108, 2016},    {10109, 2017},    {10110, 2018},    {10111, 2019},
    {10112, 2020},    {10113, 2021},    {10114, 2022},    {10115, 2023},    {10116, 2024},    {10117, 2025},
    {10118, 2026},    {10199, 2027},    {10400, 2028},    {10401, 2029},    {10402, 2030},    {10403, 2031},
    {10405, 2032},    {10406, 2033},    {10407, 2034},    {10408, 2035},    {10410, 2036},    {10411, 2037},
    {10412, 2038},    {10413, 2039},    {10414, 2040},    {10415, 2041},    {10451, 2042},    {10452, 2043},
    {10453, 2044},    {10454, 2045},    {10455, 2046},    {10456, 2047},    {10457, 2048},    {10458, 2049},
    {10459, 2050},    {10460, 2051},    {10461, 2052},    {10462, 2053},    {10500, 2054},    {10501, 2055},
    {10502, 2056},    {10503, 2057},    {10504, 2058},    {10505, 2059},    {10551, 2060},    {10119, 2063},
    {10120, 10803},   {10121, 1002},    {10122, 2064},    {10123, 2065},    {10404, 10806},
    {10124, KORVAL_E_STREAM_CREDENTIALS},
};
static_assert(sizeof(kRelayErrorMap) / sizeof(kRelayErrorMap[0]) == 84, "relay error rows");

// {library level, SDK level}; the three libraries share the rows.
const CodePair kLogLevelMap[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}};

int32_t libraryToSdkLevel(int32_t dwLevel)
{
    for (const CodePair &row : kLogLevelMap) {
        if (static_cast<int32_t>(row.udwFrom) == dwLevel) {
            return static_cast<int32_t>(row.udwTo);
        }
    }
    return LOG_LEVEL_INF;
}

int32_t sdkToLibraryLevel(int32_t dwLevel)
{
    for (const CodePair &row : kLogLevelMap) {
        if (static_cast<int32_t>(row.udwTo) == dwLevel) {
            return static_cast<int32_t>(row.udwFrom);
        }
    }
    return 4;
}

// Whether the layers are up; the same mutex guards the local port counter.
std::mutex g_mediaLibGuard;
bool g_bMediaLibsUp = false;
uint16_t g_usLocalPort = 20000;
std::atomic<uint32_t> g_udwPacketBufferNum{2000};

void writeLibraryLog(int32_t dwSdkLevel, const char *pszFile, int32_t dwLine, const char *pszFunction,
                     const char *pszText)
{
    // The text goes in as it is: a percent sign in it is not a format.
    LOG_Write(dwSdkLevel, pszFile != nullptr ? pszFile : "", dwLine, pszFunction, "%s", pszText);
}

// The first session playing stream udwSessionNo of udwSource, by its port.
void feedPlayer(uint32_t udwSource, uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen)
{
    CSingleObject *pContext = s_pSingleObj;
    if (pContext == nullptr) {
        return;
    }
    int32_t dwPort = 0;
    pContext->forEachMedia([&](CNetMedia *pMedia) {
        if (dwPort == 0 && pMedia->getStreamSessionNo(udwSource) == static_cast<int64_t>(udwSessionNo)) {
            dwPort = pMedia->getPlayerPort();
        }
    });
    if (dwPort != 0) {
        REZuvaze_InputData(dwPort, pData, udwLen);
    }
}

}  // namespace

uint32_t mapPlayerError(uint32_t udwPlayerCode)
{
    for (const CodePair &row : kPlayerErrorMap) {
        if (row.udwFrom == udwPlayerCode) {
            return row.udwTo;
        }
    }
    return udwPlayerCode + 1000;
}

uint32_t mapRelayError(uint32_t udwRelayCode)
{
    for (const CodePair &row : kRelayErrorMap) {
        if (row.udwFrom == udwRelayCode) {
            return row.udwTo;
        }
    }
    return kErrStreamFailed;
}

int32_t mapPlayerLogLevelToSdk(int32_t dwLevel) { return libraryToSdkLevel(dwLevel); }
int32_t mapRelayLogLevelToSdk(int32_t dwLevel) { return libraryToSdkLevel(dwLevel); }
int32_t mapRtmpLogLevelToSdk(int32_t dwLevel) { return libraryToSdkLevel(dwLevel); }
int32_t mapSdkLogLevelToPlayer(int32_t dwLevel) { return sdkToLibraryLevel(dwLevel); }
int32_t mapSdkLogLevelToRelay(int32_t dwLevel) { return sdkToLibraryLevel(dwLevel); }
int32_t mapSdkLogLevelToRtmp(int32_t dwLevel) { return sdkToLibraryLevel(dwLevel); }

// ---------------------------------------------------------------- set-up and clean-up

void initMediaLibs(uint32_t udwMaxDecChlNum)
{
    std::lock_guard<std::mutex> lock(g_mediaLibGuard);
    if (g_bMediaLibsUp) {
        return;
    }
    g_bMediaLibsUp = true;
    // The results are not looked at: a layer that did not come up answers
    // the first session operation with its own code.
    ZOMA_RM_Init(udwMaxDecChlNum, &RM_ErrorReportCallBack, &RM_StreamDataCallBack, &RM_StreamDataCallBack,
                 &RM_LogCallBack);
    RIVaru_Init(udwMaxDecChlNum, &RTMP_ErrorReportCallBack_EX, &RTMP_StreamDataCallBack, &RTMP_LogCallBack);
    REZuvaze_Init(udwMaxDecChlNum);
    REZuvaze_SetLogCallBack(&PLAYER_LogCallBack);
    REZuvaze_CheckRuntime();
    REZuvaze_SetExceptionCallBack(&PLAYER_ExceptionCallBack);
}

void cleanupMediaLibs()
{
    std::lock_guard<std::mutex> lock(g_mediaLibGuard);
    if (!g_bMediaLibsUp) {
        return;
    }
    ZOMA_RM_Cleanup();
    REZuvaze_Cleanup();
    RIVaru_Cleanup();
    g_bMediaLibsUp = false;
}

bool mediaLibsInitialised()
{
    std::lock_guard<std::mutex> lock(g_mediaLibGuard);
    return g_bMediaLibsUp;
}

void setMediaLogLevel(int32_t dwLevel)
{
    ZOMA_RM_SetLog(mapSdkLogLevelToRelay(dwLevel));
    REZuvaze_SetLogLevel(mapSdkLogLevelToPlayer(dwLevel));
    RIVaru_SetLog(mapSdkLogLevelToRtmp(dwLevel));
}

uint32_t getPacketBufferNum()
{
    return g_udwPacketBufferNum.load();
}

void setPacketBufferNum(uint32_t udwBlocks)
{
    g_udwPacketBufferNum.store(udwBlocks);
}

// ---------------------------------------------------------------- local ports

uint16_t allocLocalPort()
{
    std::lock_guard<std::mutex> lock(g_mediaLibGuard);
    g_usLocalPort = static_cast<uint16_t>(g_usLocalPort + 2);
    if (g_usLocalPort >= 40000) {
        g_usLocalPort = 20000;
    }
    return g_usLocalPort;
}

int32_t probeUdpPort(const char *pszAddr, uint16_t *pusPort)
{
    int iSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (iSocket < 0) {
        return -1;
    }
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    in_addr given = {};
    if (pszAddr != nullptr && pszAddr[0] != '\0' && inet_pton(AF_INET, pszAddr, &given) == 1 && given.s_addr != 0) {
        addr.sin_addr = given;
    }
    for (int i = 0; i < 3; ++i) {
        uint16_t usPort = allocLocalPort();
        if (pusPort != nullptr) {
            *pusPort = usPort;
        }
        addr.sin_port = htons(usPort);
        if (bind(iSocket, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0) {
            close(iSocket);
            return 0;
        }
    }
    close(iSocket);
    return -1;
}

// ---------------------------------------------------------------- data

void feedRelayDataToPlayer(uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen)
{
    feedPlayer(kStreamFromRelay, udwSessionNo, pData, udwLen);
}

void feedRtmpDataToPlayer(uint32_t udwHandle, const uint8_t *pData, uint32_t udwLen)
{
    feedPlayer(kStreamFromRtmp, udwHandle, pData, udwLen);
}

void RM_StreamDataCallBack(uint32_t udwSessionNo, const uint8_t *pData, uint32_t udwLen)
{
    feedRelayDataToPlayer(udwSessionNo, pData, udwLen);
}

void RTMP_StreamDataCallBack(uint32_t udwHandle, const uint8_t *pData, uint32_t udwLen)
{
    feedRtmpDataToPlayer(udwHandle, pData, udwLen);
}

// ---------------------------------------------------------------- logs

void RM_LogCallBack(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
{
    char szText[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    writeLibraryLog(mapRelayLogLevelToSdk(dwLevel), pszFile, dwLine, "MEDIA-RM", szText);
}

void RTMP_LogCallBack(int32_t dwLevel, const char *pszFile, int32_t dwLine, const char *pszFormat, ...)
{
    char szText[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    writeLibraryLog(mapRtmpLogLevelToSdk(dwLevel), pszFile, dwLine, "MEDIA-RTMP", szText);
}

void PLAYER_LogCallBack(int32_t dwLevel, uint32_t, uint32_t, const char *pszFile, int32_t dwLine,
                        const char *pszMessage)
{
    char szText[512];
    snprintf(szText, sizeof(szText), "%s", pszMessage != nullptr ? pszMessage : "");
    writeLibraryLog(mapPlayerLogLevelToSdk(dwLevel), pszFile, dwLine, "MEDIA-KV", szText);
}

// ---------------------------------------------------------------- reports

void PLAYER_ExceptionCallBack(uint32_t udwValue, const REZuvaze_ExceptionInfo *pInfo)
{
    if (pInfo == nullptr) {
        return;
    }
    PlayerReportRecord record;
    memset(&record, 0, sizeof(record));
    record.udwValue = udwValue;
    record.ullReserved = pInfo->udwReserved;
    snprintf(record.szText, 256, "%.255s", pInfo->szMessage);
    Player_ErrorReportCallBack(pInfo->udwPort, mapPlayerError(pInfo->udwErrorCode), pInfo->udwReserved, &record);
}

}  // namespace ns_Velkit
