/* KorvalSDK: Server and platform settings, the photo server and custom protocols. Included by KorvalSDK.h; do not
 * include directly. */
#ifndef KORVAL_SERVER_H
#define KORVAL_SERVER_H

KORVAL_EXTERN_C_BEGIN

/* ---- server and platform settings */

#define KORVAL_MAX_DATA_SERVER_NUM 4
#define KORVAL_MAX_MANAGER_SERVER_NUM 4

/* The orientation and installation geometry of a camera (304 bytes). */
typedef struct VisibleRangeInfo {
    DOUBLE dAzimuthHorizontal KORVAL_ALIGN8;
    DOUBLE dAzimuthVertical;
    DOUBLE dInclinationHorizontal;
    DOUBLE dAngelHorizontal;
    DOUBLE dAngelVertical;
    DOUBLE dDistance;
    DOUBLE dInstallationHeight;
    BYTE byRes[248];
} VisibleRangeInfo;

/* Devices whose channels a platform synchronises: udwNum IDs at pudwDevIDs. */
typedef struct DevIDList {
    UINT32 udwNum;
    UINT32 *pudwDevIDs;
} DevIDList;

/* An address of the master-slave state (324 bytes). */
typedef struct MasterSlaveAddress {
    UINT32 udwAddressType;
    CHAR szAddress[64];
    BYTE byRes[256];
} MasterSlaveAddress;

typedef struct MasterSlaveHotStandbyParam {
    UINT32 udwVirtualRouterID;
    CHAR szVirtualNETMask[64];
    UINT32 udwCleanupFlag;
    MasterSlaveAddress stMasterAddress;
    MasterSlaveAddress stBackupAddress;
    MasterSlaveAddress stVirtualAddress;
    BYTE byRes[256];
} MasterSlaveHotStandbyParam;

/* The master-slave (hot-standby) state of a recorder. */
typedef struct MasterSlaveState {
    UINT32 udwMode;
    UINT32 udwStatus;
    MasterSlaveAddress stAddress; /* the device itself */
    UINT32 udwHotStandbyMode;
    MasterSlaveHotStandbyParam stHotStandbyParam;
    UINT32 udwOldHotStandbyMode;
} MasterSlaveState;

/* One intelligent (data) server the device reports to (1,336 bytes). The password is sent only when
 * udwPasswordChange is 1 and is never read back. */
typedef struct DataServerInfo {
    UINT32 udwIndex;
    UINT32 udwEnabled;
    UINT32 udwProtocol;
    CHAR szCameraID[128];
    CHAR szTollgateID[128];
    CHAR szAddress[32];
    UINT32 udwPort;
    CHAR szDrivewayID[64];
    CHAR szDirectionID[64];
    CHAR szDeviceID[64];
    CHAR szAreaId[64];
    CHAR szUserName[132];
    UINT32 udwPasswordChange;
    CHAR szPassword[384];
    UINT32 udwCoordinateType; /* image-database settings, sent with protocol 51 */
    CHAR szViidServerID[64];
    UINT32 udwConnectMode;
    UINT32 udwObjectType;
    BYTE byRes[180];
} DataServerInfo;

/* The intelligent servers of a channel (5,476 bytes). */
typedef struct IntelligentServerInfo {
    UINT32 udwNum;
    DataServerInfo astDataServer[KORVAL_MAX_DATA_SERVER_NUM];
    BYTE byRes[128];
} IntelligentServerInfo;

/* One management server the device registers with (688 bytes). The registration password is sent when not empty
 * and is never read back. */
typedef struct ManagerServerInfo {
    UINT32 udwIndex;
    UINT32 udwMngProtocol;
    CHAR szDeviceID[64];
    CHAR szServerID[64];
    CHAR szDeviceName[64];
    CHAR szRegPassword[32];
    CHAR szVideoChlID[64];
    CHAR szAudioChlID[64];
    UINT32 udwExpire;
    CHAR szAddress[64];
    UINT32 udwPort;
    BYTE byRes[256];
} ManagerServerInfo;

/* The management servers of the device (2,884 bytes). */
typedef struct ManagerServerCfg {
    UINT32 udwNum;
    ManagerServerInfo astManagerServer[KORVAL_MAX_MANAGER_SERVER_NUM];
    BYTE byRes[128];
} ManagerServerCfg;

/* The enhanced-feature switch (516 bytes). */
typedef struct EnhancedConfigInfo {
    UINT32 udwStorageEnable;
    BYTE byRes[512];
} EnhancedConfigInfo;

/* ---- photo server and custom protocols */

#define KORVAL_MAX_CUSTOM_PROTOCOL_NUM 64

/* The picture server of a channel (1,844 bytes); reading sets udwValid to 1. */
typedef struct PhotoServerCfg {
    UINT32 udwValid;
    UINT32 udwProtocol;
    UINT32 udwSubProtocol;
    UINT32 udwServerPort;
    CHAR szServerAddress[64];
    CHAR szTollgateID[64];
    CHAR szCameraID[64];
    BYTE byRes[1636];
} PhotoServerCfg;

/* The stream URLs of one stream of a custom protocol (644 bytes). */
typedef struct CustomProtocolStream {
    UINT32 udwEnabled;
    CHAR szStreamURL[128];
    CHAR szPlaybackStreamURL[128];
    BYTE byRes[384];
} CustomProtocolStream;

/* One custom protocol (2,648 bytes); udwProtocolID chooses it. */
typedef struct CustomProtocolCfg {
    UINT32 udwTransport;
    UINT32 udwPort;
    UINT32 udwProtocolID;
    CHAR szName[64];
    BYTE byRes1[128];
    CustomProtocolStream stMainStream;
    CustomProtocolStream stSubStream;
    CustomProtocolStream stThirdStream;
    UINT32 udwDevAccessCap;
    UINT32 udwSupportPTZ;
    CHAR szConfigurationToken[64];
    CHAR szPTZURL[128];
    CHAR szPTZProfileToken[64];
    UINT32 udwPTZPort;
    BYTE byRes2[244];
} CustomProtocolCfg;

/* A custom protocol in the list (196 bytes). */
typedef struct CustomProtocolSimpleInfo {
    UINT32 udwID;
    CHAR szName[64];
    BYTE byRes[128];
} CustomProtocolSimpleInfo;

/* Every custom protocol (13,060 bytes); udwNum is the number of entries filled. */
typedef struct CustomProtocolList {
    UINT32 udwNum;
    CustomProtocolSimpleInfo astProtocol[KORVAL_MAX_CUSTOM_PROTOCOL_NUM];
    BYTE byRes[512];
} CustomProtocolList;

KORVAL_EXTERN_C_END

#endif /* KORVAL_SERVER_H */
