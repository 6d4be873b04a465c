// IO area: serial ports, data out of a serial port, and the transparent
// transmission by which the device relays a serial port over the network.
#include <cjson/cJSON.h>

#include <cstring>
#include <string>

#include "base/json_func.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/system/io_OVRA.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr OvraField kSerialParam[] = {
    OVRA_I32(SerialPortCfg, dwBaudRate, "BaudRate"),
    OVRA_I32(SerialPortCfg, dwDataBit, "DataBit"),
    OVRA_I32(SerialPortCfg, dwFlowCtrl, "FlowCtrl"),
    OVRA_I32(SerialPortCfg, dwParity, "Parity"),
    OVRA_I32(SerialPortCfg, dwStopBit, "StopBit"),
};
constexpr OvraField kSerialPort[] = {
    OVRA_I32(SerialPortCfg, dwChannelID, "ChannelID"),
    OVRA_I32(SerialPortCfg, dwMode, "Mode"),
    OVRA_OBJ(SerialPortCfg, "SerialParam", kSerialParam),
};
constexpr OvraField kSerialPortList[] = {
    OVRA_PTR_ARRAY(SerialCfgList, udwNum, udwNum, pstSerialPortList, "Num", "SerialPortList", kSerialPort),
};

// An address text the reply lacks, or gives as no text, is read as empty.
// Hand-built (custom lines of the tables): an address that is no text reads as empty.
uint32_t readAddressText(const cJSON *pObj, const char *pszKey, void *pField, uint32_t udwSize)
{
    char *pszText = static_cast<char *>(pField);
    pszText[0] = '\0';
    (void)CJsonFunc::GetStringByKey(pObj, pszKey, udwSize, pszText);
    return 0;
}

uint32_t writeAddressText(cJSON *pObj, const char *pszKey, const void *pField, uint32_t udwSize)
{
    const char *psz = static_cast<const char *>(pField);
    const std::string strText(psz, strnlen(psz, udwSize));
    return cJSON_AddStringToObject(pObj, pszKey, strText.c_str()) != nullptr ? 0 : KORVAL_E_NO_MEMORY;
}

constexpr OvraCustom kAddressText{readAddressText, writeAddressText};
// Every number is sent signed.
constexpr OvraField kTransAddress[] = {
    OVRA_I32(SerialTransAddr, udwAddrType, "AddressType"),
    OVRA_I32(SerialTransAddr, udwPort, "Port"),
    OVRA_CUSTOM(SerialTransAddr, szIPAddr, "IPAddress", kAddressText),
};
constexpr OvraField kTransPort[] = {
    OVRA_U32(SerialTransInfo, udwEnabled, "Enabled").readOnly(),
    OVRA_I32(SerialTransInfo, udwEnabled, "Enabled").writeOnly(),
    OVRA_I32(SerialTransInfo, udwSerialID, "SerialID"),
    OVRA_I32(SerialTransInfo, udwTransMode, "TransMode"),
    OVRA_SUBOBJ(SerialTransInfo, stLocalAddr, "LocalAddress", kTransAddress),
    OVRA_SUBOBJ(SerialTransInfo, stPeerAddr, "PeerAddress", kTransAddress),
};
constexpr OvraField kTrans[] = {
    OVRA_I32(SerialTransInfo, udwChannelID, "ChannelID"),
    OVRA_OBJ(SerialTransInfo, "TransPortCfg", kTransPort),
};
constexpr OvraField kTransList[] = {
    OVRA_PTR_ARRAY(SerialTransList, udwNum, udwNum, pstSerialTransList, "Num", "SerialTransList", kTrans),
};

constexpr const char *kSerialPortPath = "/OVRA/V1.0/IO/SerialPort";
constexpr const char *kSerialTransPath = "/OVRA/V1.0/IO/SerialTrans";

}  // namespace

uint32_t CIOOVRA::getSerialPort(SerialCfgList *pstList)
{
    if (pstList == nullptr || pstList->pstSerialPortList == nullptr) {
        return ovraNullArgument(pstList, "pstSerialPortList", OVRA_HERE);
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kSerialPortPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        const cJSON *pList = jsonMember(pData, "SerialPortList");
        if (pList == nullptr) {
            KLOG_ERR("getSerialPort. Infos Data NULL");
            return kErrUnspecified;
        }
        // Only the first port is ever read.
        const cJSON *pItem = cJSON_IsArray(pList) ? pList->child : nullptr;
        if (pItem == nullptr) {
            KLOG_ERR("getSerialPort. pJsSerialPortList is empty");
            return KORVAL_E_FIND_END;
        }
        if (!cJSON_IsObject(pItem)) {
            KLOG_WAR("getSerialPort. Enter count null");
            pstList->udwNum = 0;
            return 0u;
        }
        pstList->udwNum = 1;
        return ovraReadRecord(pItem, kSerialPort, pstList->pstSerialPortList[0]);
    });
}

OVRA_ROUTE_PUT(CIOOVRA, setSerialPort, SerialCfgList, kSerialPortPath, kSerialPortList, false)

// Hand-built: the data is the caller's text behind a pointer.
uint32_t CIOOVRA::setSerialDataTrans(const SerialDataTransInfo &stDataInfo)
{
    if (stDataInfo.pszData == nullptr) {
        return ovraNullArgument(stDataInfo.pszData, "pszData", OVRA_HERE);
    }
    cJSON *pBody = cJSON_CreateObject();
    if (pBody != nullptr &&
        (cJSON_AddNumberToObject(pBody, "ChannelID", static_cast<int32_t>(stDataInfo.udwChannelID)) == nullptr ||
         cJSON_AddNumberToObject(pBody, "DataLen", stDataInfo.udwDataLen) == nullptr ||
         cJSON_AddStringToObject(pBody, "Data", stDataInfo.pszData) == nullptr)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, "/OVRA/V1.0/IO/SerialDataTrans", pBody, true, nullptr);
}

uint32_t CIOOVRA::getSerialTrans(SerialTransList &stTransList)
{
    if (stTransList.pstSerialTransList == nullptr) {
        return ovraNullArgument(stTransList.pstSerialTransList, "pstSerialTransList", OVRA_HERE);
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, kSerialTransPath, std::string(), [&](const cJSON *pData) -> uint32_t {
        int32_t dwNum = 0;
        (void)CJsonFunc::GetINT32(pData, "Num", dwNum);
        // Only the first channel is ever read.
        if (dwNum <= 0) {
            KLOG_ERR("getSerialTrans Fail");
            return KORVAL_E_FIND_END;
        }
        stTransList.udwNum = 1;
        const cJSON *pList = jsonMember(pData, "SerialTransList");
        if (pList == nullptr) {
            KLOG_ERR("getSerialTrans  Data NULL");
            return kErrUnspecified;
        }
        const cJSON *pItem = cJSON_IsArray(pList) ? pList->child : nullptr;
        if (!cJSON_IsObject(pItem)) {
            KLOG_WAR("getSerialTrans Fail, retcode: %d", 0);
            stTransList.udwNum = 0;  // nothing was filled
            return 0u;
        }
        return ovraReadRecord(pItem, kTrans, stTransList.pstSerialTransList[0]);
    });
}

uint32_t CIOOVRA::setSerialTrans(const SerialTransList &stTransList)
{
    return OVRA_SEND_RECORD(OvraVerb::Put, kSerialTransPath, kTransList, stTransList, false, 0);
}

}  // namespace ns_Velkit
