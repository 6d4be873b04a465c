// The login record of an Ovra device on 127.0.0.1 (or another loopback
// address), as an application fills it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "KorvalSDK.h"

namespace korval_test {

inline DeviceLoginRecord ovraLoginRecord(uint16_t uwPort, const char *pszUser, const char *pszPassword,
                                         const char *pszAddress = "127.0.0.1")
{
    DeviceLoginRecord stRecord{};
    snprintf(stRecord.szDevIP, sizeof(stRecord.szDevIP), "%s", pszAddress);
    stRecord.udwDevPort = uwPort;
    snprintf(stRecord.szUserName, sizeof(stRecord.szUserName), "%s", pszUser);
    snprintf(stRecord.szPassword, sizeof(stRecord.szPassword), "%s", pszPassword);
    stRecord.udwProtocol = 1;
    stRecord.udwDevType = 1;
    return stRecord;
}

}  // namespace korval_test
