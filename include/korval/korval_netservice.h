/* KorvalSDK: Cloud access, WiFi, VPN, network diagnosis, CDN and SNMP settings. Included by KorvalSDK.h; do not
 * include directly. */
#ifndef KORVAL_NETSERVICE_H
#define KORVAL_NETSERVICE_H

KORVAL_EXTERN_C_BEGIN

/* The device's cloud access. A read leaves szPasswd as the caller had it: the
 * library does not hand passwords out of replies. */
typedef struct MyCloudInfo {
    UINT32 udwEnabled;
    UINT32 udwType;
    UINT32 udwConStatus;
    CHAR szDomain[64];
    CHAR szDeviceName[64];
    CHAR szUserName[64];
    CHAR szPasswd[64];
    UINT32 udwErrorCode;
    CHAR szRegisterCode[64];
    CHAR szRandomCode[32];
    UINT32 udwRegisterStatus;
    CHAR szActiveCode[64];
    CHAR szRedirectServer[128];
} MyCloudInfo;

#define KORVAL_MAX_SNIFFER_MAC_NUM 128

/* One station the WiFi sniffer saw (130 bytes). */
typedef struct SnifferMACInfo {
    CHAR szMAC[64];
    UINT16 uwMaxSig;
    CHAR szMaxSigTime[64];
} SnifferMACInfo;

/* The WiFi sniffer's stations: dwNums is the device's count, at most
 * KORVAL_MAX_SNIFFER_MAC_NUM entries are filled. */
typedef struct MACListInfo {
    INT32 dwNums;
    SnifferMACInfo astSnifferMAC[KORVAL_MAX_SNIFFER_MAC_NUM];
} MACListInfo;

/* The state of the WiFi link. */
typedef struct WiFiLinkStatusInfo {
    UINT32 udwConnected;
    CHAR szSSID[64];
    CHAR szAddress[64];
    CHAR szNetmask[64];
    CHAR szGateway[64];
    UINT32 udwSignalOnPCT;
} WiFiLinkStatusInfo;

/* A network capture to start: its size, count, duration and where it goes. */
typedef struct NetworkDiag {
    UINT32 udwSize;
    UINT32 udwNum;
    UINT32 udwDuration;
    CHAR szUrl[256];
} NetworkDiag;

/* The VPN client (864 bytes). szPIN is sent encrypted with the device's key
 * and never read back from the device. */
typedef struct VPNClientInfo {
    UINT32 udwEnabled;
    UINT32 udwCompatibilityMode;
    UINT32 udwAuthEnabled;
    UINT32 udwEncryptEnabled;
    UINT32 udwInterface;
    CHAR szLoginName[64];
    CHAR szPIN[256];
    UINT32 udwAddressType;
    CHAR szAddress[64];
    UINT32 udwPort;
    UINT32 udwQVNSuccessd;
    CHAR szQVNShareIPAddr[64];
    CHAR szQVNShareMask[64];
    CHAR szQVNShareWayAddr[64];
    BYTE byRes[256];
} VPNClientInfo;

/* The CDN server the device uses. */
typedef struct CDNSrvInfo {
    UINT32 udwState;
    float fSurplusFlux;
    CHAR szServerDomain[256];
} CDNSrvInfo;

/* The device's CDN rule. */
typedef struct CDNRule {
    UINT32 udwEnabled;
    UINT32 udwProtocolType;
} CDNRule;

/* One channel the device distributes over the CDN (524 bytes). */
typedef struct CDNChlInfo {
    UINT32 udwID;
    UINT32 udwStreamType;
    CHAR szStreamURL[260];
    BYTE byRes[256];
} CDNChlInfo;

/* The SNMP agent. szAuthKey and szPrivKey are sent encrypted with the
 * device's key and never read back. */
typedef struct SNMPInfo {
    INT32 dwEnabled;
    UINT32 udwType;
    CHAR szROCommunity[64];
    BYTE byRes[264];
    CHAR szUserName[32];
    CHAR szAuthMode[16];
    CHAR szAuthKey[64];
    CHAR szPrivMode[16];
    CHAR szPrivKey[64];
} SNMPInfo;

KORVAL_EXTERN_C_END

#endif /* KORVAL_NETSERVICE_H */
