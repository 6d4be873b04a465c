// The JSON reply envelope of every Ovra request and the percent-encoding of
// texts that go into request paths.
#include <cstring>

#include "base/json_func.h"
#include "base/log_mask.h"
#include "common/bp/json_text.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

namespace {

// Statuses with which a device still sends its data node (a refused login
// carries its lock counters there).
bool isAcceptedStatus(int32_t dwStatus)
{
    return dwStatus == 0 || dwStatus == 11201 || dwStatus == 11211 || dwStatus == 3;
}

// Parses the JSON object that starts at the reply's first "{"; text after it
// is ignored. Null when the reply holds no object, or more values than a
// parse builds (common/bp/json_text.h).
cJSON *parseBody(const char *pszRetBuf)
{
    const char *pszOpen = std::strchr(pszRetBuf, '{');
    if (pszOpen == nullptr || std::strchr(pszRetBuf, '}') == nullptr) {
        return nullptr;
    }
    return loadJsonText(pszOpen);
}

enum class StatusRule { Strict, Ignore };

uint32_t parseEnvelope(const char *pszRetBuf, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot,
                       StatusRule enRule)
{
    if (pszRetBuf == nullptr) {
        KLOG_ERR("Invalid param.RetBuf : %p", static_cast<const void *>(pszRetBuf));
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pRoot = parseBody(pszRetBuf);
    if (pRoot == nullptr) {
        KLOG_ERR("Parse response message fail, RetBuf : %s", maskSecretsForLog(pszRetBuf).c_str());
        return kErrBadReply;
    }
    cJSON *pResponse = jsonMember(pRoot, "Response");
    if (pResponse == nullptr) {
        cJSON_Delete(pRoot);
        return kErrBadReply;
    }

    int32_t dwStatus = -1;
    if (jsonMember(pResponse, "ResponseCode") != nullptr) {
        dwStatus = 0;
        CJsonFunc::GetINT32(pResponse, "ResponseCode", dwStatus);
        if (dwStatus == 5) {
            if (enRule == StatusRule::Strict) {
                KLOG_ERR("Get ResponseCode fail: %d", dwStatus);
            } else {
                KLOG_ERR("Get ResponseCode fail : %d", dwStatus);
            }
            cJSON_Delete(pRoot);
            return kErrUserNotExist;
        }
    }
    CJsonFunc::GetINT32(pResponse, "StatusCode", dwStatus);

    if (enRule == StatusRule::Strict) {
        if (!isAcceptedStatus(dwStatus)) {
            cJSON_Delete(pRoot);
            return static_cast<uint32_t>(dwStatus);
        }
    } else if (dwStatus != 0) {
        std::string strStatus;
        CJsonFunc::GetStdString(pResponse, "StatusString", strStatus);
        KLOG_DBG("StatusCode[%d], StatusString[%s]", dwStatus, strStatus.c_str());
    }

    cJSON *pCreatedID = jsonMember(pResponse, "CreatedID");
    if (pCreatedID == nullptr) {
        if (enRule == StatusRule::Strict) {
            KLOG_DBG("Get CreatedID failed. RetBuf : %s", maskSecretsForLog(pszRetBuf).c_str());
        } else {
            KLOG_WAR("Get CreatedID failed. RetBuf : %s", maskSecretsForLog(pszRetBuf).c_str());
        }
    }
    cJSON *pData = jsonMember(pResponse, "Data");
    if (pData == nullptr) {
        KLOG_ERR("Get Data failed. RetBuf : %s", maskSecretsForLog(pszRetBuf).c_str());
        cJSON_Delete(pRoot);
        return kErrBadReply;
    }

    if (pCreatedID != nullptr && ppCreatedID != nullptr) {
        *ppCreatedID = pCreatedID;
    }
    if (ppData != nullptr) {
        *ppData = pData;
    }
    if (ppRoot != nullptr) {
        *ppRoot = pRoot;
    } else {
        // Nobody to hand the tree to: the nodes would dangle, so drop them too.
        if (ppData != nullptr) {
            *ppData = nullptr;
        }
        if (pCreatedID != nullptr && ppCreatedID != nullptr) {
            *ppCreatedID = nullptr;
        }
        cJSON_Delete(pRoot);
    }
    return enRule == StatusRule::Strict ? static_cast<uint32_t>(dwStatus) : 0;
}

}  // namespace

uint32_t COvraManager::parseResponse(const char *pszRetBuf, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot)
{
    return parseEnvelope(pszRetBuf, ppCreatedID, ppData, ppRoot, StatusRule::Strict);
}

uint32_t COvraManager::parseResponseIgnoreStatus(const char *pszRetBuf, cJSON **ppCreatedID, cJSON **ppData,
                                                 cJSON **ppRoot)
{
    return parseEnvelope(pszRetBuf, ppCreatedID, ppData, ppRoot, StatusRule::Ignore);
}

int32_t COvraManager::urlEncode(uint32_t udwLength, const char *pszSrc, char *pszDst, uint32_t udwDstSize)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (pszSrc == nullptr || pszDst == nullptr || udwDstSize == 0) {
        return -1;
    }
    uint32_t udwOut = 0;
    for (uint32_t i = 0; i < udwLength; ++i) {
        unsigned char c = static_cast<unsigned char>(pszSrc[i]);
        bool bPlain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' ||
                      c == '.';
        uint32_t udwNeed = bPlain ? 1 : 3;
        // Keep room for the terminator; a cut text would name another path,
        // so a text that does not fit gives nothing at all.
        if (static_cast<uint64_t>(udwOut) + udwNeed >= udwDstSize) {
            KLOG_ERR("Destination too small, size : %u, source length : %u", udwDstSize, udwLength);
            pszDst[0] = '\0';
            return -1;
        }
        if (bPlain) {
            pszDst[udwOut++] = static_cast<char>(c);
        } else {
            pszDst[udwOut++] = '%';
            pszDst[udwOut++] = kHex[c >> 4];
            pszDst[udwOut++] = kHex[c & 0x0F];
        }
    }
    pszDst[udwOut] = '\0';
    return 0;
}

}  // namespace ns_Velkit
