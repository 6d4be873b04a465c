#include "layout/layout_check.h"

KV_OFFSET(SerialTransAddr, szIPAddr, 4);
KV_OFFSET(SerialTransAddr, udwPort, 68);
KV_SIZE(SerialTransAddr, 584);

KV_OFFSET(SerialTransInfo, udwSerialID, 8);
KV_OFFSET(SerialTransInfo, stLocalAddr, 16);
KV_OFFSET(SerialTransInfo, stPeerAddr, 600);
KV_OFFSET(SerialTransInfo, byRes, 1184);
KV_SIZE(SerialTransInfo, 2208);

KV_OFFSET(SerialTransList, pstSerialTransList, 4);
KV_SIZE(SerialTransList, 8);
KV_OFFSET(SerialDataTransInfo, pszData, 8);
KV_SIZE(SerialDataTransInfo, 12);

KV_SIZE(SerialPortCfg, 1052);
KV_OFFSET(SerialPortCfg, dwStopBit, 24);
KV_OFFSET(SerialCfgList, pstSerialPortList, 4);
KV_SIZE(SerialCfgList, 520);
