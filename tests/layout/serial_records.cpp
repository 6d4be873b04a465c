#include "layout/layout_check.h"

KV_OFFSET(SerialTransAddr, szIPAddr, 4);
KV_OFFSET(SerialTransAddr, udwPort, 68);
KV_SIZE(SerialTransAddr, 72);

KV_OFFSET(SerialTransInfo, udwSerialID, 8);
KV_OFFSET(SerialTransInfo, stLocalAddr, 16);
KV_OFFSET(SerialTransInfo, stPeerAddr, 104);
KV_SIZE(SerialTransInfo, 192);

KV_OFFSET(SerialTransList, pstSerialTransList, 4);
KV_SIZE(SerialTransList, 8);
KV_OFFSET(SerialDataTransInfo, pszData, 8);
KV_SIZE(SerialDataTransInfo, 12);
