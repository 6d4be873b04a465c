// Access-control area: cards, and the cards of one person.
#include <mutex>

#include "base/velkit_func.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_rsa_retry.h"
#include "src/ovra/acs/pacs_OVRA.h"
#include "src/ovra/acs/pacs_common.h"

namespace ns_Velkit {

namespace {

using pacs::readText;
using pacs::readU32;

// A card's person comes with the card; its pictures are not wanted there,
// so the person reader gets scratch room only for small ones.
constexpr uint32_t kCardScratchSize = 128;

constexpr int32_t kKeyModeV10 = 0;  // key from the "/OVRA/V1.0/" request: decimal exponent
constexpr int32_t kKeyModeV11 = 2;  // key from the "/OVRA/V1.1/" request: hexadecimal exponent

// Encryptions of card passwords run one at a time under a lock of their own,
// so a slow key holds up no device lookup.
std::mutex &cardCipherLock()
{
    static std::mutex s_lock;
    return s_lock;
}

// The card's password encrypted with the key of the record: 0, or
// KORVAL_E_CONNECT_FAILED (nothing may be sent in its place).
uint32_t encryptCardPassword(const DevLoginInfo &stLogin, const ACSCardInfo &stCard, std::string &strCipher)
{
    if (stLogin.m_enAuthMode != kKeyModeV10 && stLogin.m_enAuthMode != kKeyModeV11) {
        KLOG_ERR("RSA public key mode not supported : %d", stLogin.m_enAuthMode);
        return KORVAL_E_CONNECT_FAILED;
    }
    const std::string strPlain(stCard.szPassword, strnlen(stCard.szPassword, sizeof(stCard.szPassword)));
    char szCipher[kRsaBase64Length + 1] = {};
    uint32_t udwRet = 0;
    {
        std::lock_guard<std::mutex> guard(cardCipherLock());
        udwRet = CCommonFunc::RSAEncode(stLogin.m_enAuthMode == kKeyModeV11 ? 1 : 0,
                                        stLogin.m_strRSAPublicKeyE.c_str(), stLogin.m_strRSAPublicKeyN.c_str(),
                                        strPlain.c_str(), szCipher);
    }
    if (udwRet != 0 || szCipher[0] == '\0') {
        return KORVAL_E_CONNECT_FAILED;
    }
    strCipher = szCipher;
    return 0;
}

// The modify body with the password encrypted under the record's key: 0 with
// the text, or the code (nothing to send).
// Hand-built: the password goes out encrypted with the session's key, the key beside it.
uint32_t cardModifyBody(const DevLoginInfo &stLogin, const ACSCardInfo &stCard, std::string &strBody,
                        const OvraCallSite &site)
{
    std::string strCipher;
    uint32_t udwRet = encryptCardPassword(stLogin, stCard, strCipher);
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON *pBody = pacs::newBody(site);
    if (pBody != nullptr &&
        !(pacs::addText(pBody, "CardNo", stCard.szCardNo) && pacs::addU32(pBody, "CardID", stCard.udwCardID) &&
          pacs::addU32(pBody, "Status", stCard.udwStatus) && pacs::addU32(pBody, "CardType", stCard.udwCardType) &&
          pacs::addTimeSection(pBody, "TimeSection", stCard.stTimeSection) &&
          cJSON_AddStringToObject(pBody, "Password", strCipher.c_str()) != nullptr &&
          ovraAddPublicKey(pBody, stLogin) == 0)) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

void readPersonCard(const cJSON *pItem, ACSPersonCardInfo &stCard)
{
    readU32(pItem, "CardID", stCard.udwCardID);
    readU32(pItem, "CardType", stCard.udwCardType);
    readText(pItem, "CardNo", stCard.szCardNo);
    readU32(pItem, "CardStatus", stCard.udwCardStatus);
    pacs::readTimeSection(pItem, "TimeSection", stCard.stTimeSection);
}

// "ReqSeq", "ResultCode" and "ID" of the first udwRows rows.
void readResultRows(const cJSON *pResult, uint32_t udwRows, ACSResultInfo *pstRows)
{
    pacs::forEachRow(pResult, udwRows, [&](uint32_t i, const cJSON *pRow) {
        readU32(pRow, "ReqSeq", pstRows[i].udwReqSeq);
        readU32(pRow, "ResultCode", pstRows[i].udwResultCode);
        readU32(pRow, "ID", pstRows[i].udwID);
    });
}

}  // namespace

// Hand-built: the card's person goes through the person reader with scratch room for its pictures.
uint32_t CPacsOVRA::parseACSCardInfo(const cJSON *pJsCard, ACSCardInfo *pstCardInfo)
{
    if (pJsCard == nullptr || pstCardInfo == nullptr) {
        KLOG_ERR("failed, ACS card info is null");
        return KORVAL_E_JSON_NODE;
    }
    readU32(pJsCard, "CardID", pstCardInfo->udwCardID);
    readU32(pJsCard, "CardType", pstCardInfo->udwCardType);
    readU32(pJsCard, "Status", pstCardInfo->udwStatus);
    readText(pJsCard, "CardNo", pstCardInfo->szCardNo);
    pacs::readTimeSection(pJsCard, "TimeSection", pstCardInfo->stTimeSection);
    const cJSON *pPerson = jsonMember(pJsCard, "ACSPersonBaseInfo");
    if (pPerson == nullptr) {
        return 0;
    }
    uint8_t aucScratchA[kCardScratchSize] = {};
    uint8_t aucScratchB[kCardScratchSize] = {};
    return ParseACSPersonInfo(pPerson, aucScratchA, aucScratchB, kCardScratchSize, &pstCardInfo->stPerson);
}

uint32_t CPacsOVRA::addACSCardList(const ACSCardList *pstCardList, ACSResultList *pstResultList)
{
    if (pstCardList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstCardList->pstCardList == nullptr) {
        KLOG_ERR("need malloc memory, card num : %u", pstCardList->udwNum);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr &&
        !pacs::addEntryList(pBody, "ACSCardList", pstCardList->pstCardList, pstCardList->udwNum,
                            [](cJSON *pItem, const ACSCardInfo &stCard) {
                                return pacs::addText(pItem, "CardNo", stCard.szCardNo) &&
                                       pacs::addU32(pItem, "ReqSeq", stCard.udwReqSeq) &&
                                       pacs::addU32(pItem, "CardID", stCard.udwCardID) &&
                                       pacs::addU32(pItem, "Status", stCard.udwStatus) &&
                                       pacs::addU32(pItem, "CardType", stCard.udwCardType);
                            })) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, "/OVRA/V1.0/PACS/Card", pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: results are cut to the list, Num and the room; a missing Result answers its code.
    const uint32_t udwNum = pacs::countOf(reply.data(), "Num");
    readU32(reply.data(), "Status", pstResultList->udwStatus);
    const cJSON *pResult = jsonMember(reply.data(), "Result");
    if (pResult == nullptr) {
        KLOG_ERR("result is NULL");
        return KORVAL_E_FIND_END;
    }
    // No result array: no room for rows.
    const uint32_t udwRoom = pstResultList->pstResult != nullptr ? pstResultList->udwNum : 0;
    const uint32_t udwRows = std::min({pacs::arrayLength(pResult), udwRoom, udwNum});
    pstResultList->udwNum = udwRows;
    readResultRows(pResult, udwRows, pstResultList->pstResult);
    return 0;
}

uint32_t CPacsOVRA::deleteACSCardList(const IDList *pstIDList, ACSDelResultList *pstResultList)
{
    if (pstIDList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstIDList->udwNum != 0 && pstIDList->pudwIDs == nullptr) {
        KLOG_ERR("Invalid param, pudwIDs : %p, udwNum : %u", static_cast<void *>(pstIDList->pudwIDs),
                 pstIDList->udwNum);
        return KORVAL_E_NULL_OBJECT;
    }
    cJSON *pBody = pacs::idListBody(*pstIDList, "IDList", OVRA_HERE);
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Delete, "/OVRA/V1.0/PACS/Card", pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: a missing Num keeps the caller's count as the limit, and rows are cut to the IDs sent.
    uint32_t udwNum = pstResultList->udwNum;
    readU32(reply.data(), "Num", udwNum);
    readU32(reply.data(), "Status", pstResultList->udwStatus);
    const cJSON *pResult = jsonMember(reply.data(), "Result");
    uint32_t udwRows = 0;
    if (udwNum != 0 && pResult != nullptr) {
        if (pacs::arrayLength(pResult) == 0) {
            pstResultList->udwNum = 0;
            KLOG_ERR("Get result size fail");
            return KORVAL_E_FIND_HANDLE;
        }
        // The result array has room for one row per identifier sent.
        udwRows = pstResultList->pstResult != nullptr
                      ? std::min({pacs::arrayLength(pResult), udwNum, pstIDList->udwNum})
                      : 0;
        pacs::forEachRow(pResult, udwRows, [&](uint32_t i, const cJSON *pRow) {
            readU32(pRow, "ResultCode", pstResultList->pstResult[i].udwResultCode);
            readU32(pRow, "ID", pstResultList->pstResult[i].udwID);
        });
    }
    // The count says how many rows were written, never more.
    pstResultList->udwNum = udwRows;
    return 0;
}

uint32_t CPacsOVRA::getACSCard(uint32_t udwCardID, ACSCardInfo *pstCardInfo)
{
    if (pstCardInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Card/%u", udwCardID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) {
        uint32_t udwRet = parseACSCardInfo(pData, pstCardInfo);
        if (udwRet != 0) {
            KLOG_ERR("Parse response fail, retcode : %d, url : %s", udwRet, path.c_str());
        }
        return udwRet;
    });
}

uint32_t CPacsOVRA::modifyACSCard(uint32_t udwCardID, const ACSCardInfo *pstCardInfo)
{
    if (pstCardInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Card/%u", udwCardID);
    DevLoginInfo stLogin = getLoginInfo();
    std::string strBody;
    uint32_t udwRet = cardModifyBody(stLogin, *pstCardInfo, strBody, OVRA_HERE);
    if (udwRet == 0) {
        udwRet = ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
    }
    if (udwRet != KORVAL_E_RSA_KEY_EXPIRED) {
        return udwRet;
    }
    // The device changed its key: read it again for this request only and
    // send once more.
    udwRet = ovraFetchDeviceKey(*this, stLogin);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = cardModifyBody(stLogin, *pstCardInfo, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CPacsOVRA::getACSCardList(const ACSCardQueryCond *pstQueryCond, CACSCardList *pList,
                                   ListQueryResult *pstResult)
{
    if (pstQueryCond == nullptr || pList == nullptr || pstResult == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Card?Status=%u&Limit=%u&Offset=%u", pstQueryCond->udwStatus,
                       pstQueryCond->udwLimit, pstQueryCond->udwOffset);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: each card goes through the card reader, and one whose person fails is left out.
        pacs::readListCounts(pData, *pstResult);
        if (pstResult->udwTotal == 0 || pstResult->udwNum == 0) {
            KLOG_ERR("Get total real row fail, url : %s", path.c_str());
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pCards = jsonMember(pData, "ACSCardList");
        if (pCards == nullptr) {
            KLOG_ERR("ACSCardList is NULL, url : %s", path.c_str());
            return KORVAL_E_JSON_NODE;
        }
        if (pacs::arrayLength(pCards) == 0) {
            KLOG_ERR("ACSCardList is empty, url : %s", path.c_str());
            return KORVAL_E_FIND_HANDLE;
        }
        // No more cards than the caller asked.
        uint32_t udwLeft = queryLimited(pacs::arrayLength(pCards), pstQueryCond->udwLimit);
        for (const cJSON *pItem = pCards->child; pItem != nullptr && udwLeft != 0; pItem = pItem->next, --udwLeft) {
            ACSCardInfo stCard;
            std::memset(&stCard, 0, sizeof(stCard));
            // A card whose person cannot be read is left out; past a full
            // list nothing more is read.
            if (parseACSCardInfo(pItem, &stCard) == 0 && !pList->push(stCard)) {
                break;
            }
        }
        return 0u;
    });
}

uint32_t CPacsOVRA::getACSPersonCardList(uint32_t udwPersonID, CACSPersonCardQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u/Card", udwPersonID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        // Hand-built: the entries go onto the caller's query list, and none counted answers 205.
        const uint32_t udwNum = pacs::countOf(pData, "Num");
        if (udwNum == 0) {
            return KORVAL_E_FIND_HANDLE;
        }
        const cJSON *pCards = jsonMember(pData, "ACSPersonCardList");
        if (pCards == nullptr) {
            KLOG_ERR("ACSPersonCardList info is NULL, url : %s", path.c_str());
            return KORVAL_E_FIND_HANDLE;
        }
        pacs::forEachRow(pCards, std::min(pacs::arrayLength(pCards), udwNum), [&](uint32_t, const cJSON *pItem) {
            ACSPersonCardInfo stCard;
            std::memset(&stCard, 0, sizeof(stCard));
            readPersonCard(pItem, stCard);
            pList->push(stCard);
        });
        return 0u;
    });
}

uint32_t CPacsOVRA::bindACSPersonCard(uint32_t udwPersonID, const ACSPersonCardList *pstCardList,
                                      ACSResultList *pstResultList)
{
    if (pstCardList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstCardList->pstCardList == nullptr) {
        KLOG_ERR("need malloc memory, card num : %u", pstCardList->udwNum);
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    const uint32_t udwSent = pstCardList->udwNum;
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr &&
        !pacs::addEntryList(pBody, "ACSPersonCardList", pstCardList->pstCardList, udwSent,
                            [](cJSON *pItem, const ACSPersonCardInfo &stCard) {
                                return pacs::addText(pItem, "CardNo", stCard.szCardNo) &&
                                       pacs::addU32(pItem, "ReqSeq", stCard.udwReqSeq) &&
                                       pacs::addU32(pItem, "CardID", stCard.udwCardID) &&
                                       pacs::addU32(pItem, "CardStatus", stCard.udwCardStatus) &&
                                       pacs::addU32(pItem, "CardType", stCard.udwCardType) &&
                                       pacs::addTimeSection(pItem, "TimeSection", stCard.stTimeSection);
                            })) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u/Card", udwPersonID);
    OvraReply reply;
    uint32_t udwRet = OVRA_SEND_JSON(OvraVerb::Post, path, pBody, true, &reply);
    if (udwRet != 0) {
        return udwRet;
    }
    // Hand-built: rows are cut to the list, Num, the cards sent and the room; an empty list answers 205.
    const uint32_t udwRoom = pstResultList->udwNum;
    const uint32_t udwNum = pacs::countOf(reply.data(), "Num");
    if (udwNum == 0) {
        pstResultList->udwNum = 0;
        return KORVAL_E_FIND_HANDLE;
    }
    if (pstResultList->pstResult == nullptr) {
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    readU32(reply.data(), "Status", pstResultList->udwStatus);
    const cJSON *pResult = jsonMember(reply.data(), "Result");
    uint32_t udwRows = 0;
    if (pResult != nullptr) {
        if (pacs::arrayLength(pResult) == 0) {
            pstResultList->udwNum = 0;
            KLOG_ERR("Get result size fail, url : %s", path.c_str());
            return KORVAL_E_FIND_HANDLE;
        }
        // Rows beyond the caller's array are not written.
        udwRows = std::min({pacs::arrayLength(pResult), udwNum, udwSent, udwRoom});
        readResultRows(pResult, udwRows, pstResultList->pstResult);
    }
    pstResultList->udwNum = udwRows;
    return 0;
}

uint32_t CPacsOVRA::unBindACSPersonCard(uint32_t udwPersonID, const IDList *pstIDList)
{
    if (pstIDList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    if (pstIDList->udwNum != 0 && pstIDList->pudwIDs == nullptr) {
        KLOG_ERR("Invalid param, pudwIDs : %p, udwNum : %u", static_cast<void *>(pstIDList->pudwIDs),
                 pstIDList->udwNum);
        return KORVAL_E_NULL_OBJECT;
    }
    cJSON *pBody = pacs::newBody(OVRA_HERE);
    if (pBody != nullptr &&
        !(pacs::addU32(pBody, "Num", pstIDList->udwNum) &&
          pacs::addIDArray(pBody, "CardIDList", pstIDList->udwNum,
                           [&](uint32_t i) { return pstIDList->pudwIDs[i]; }))) {
        cJSON_Delete(pBody);
        pBody = nullptr;
    }
    OvraPath<512> path("/OVRA/V1.0/PACS/Person/%u/Card", udwPersonID);
    return OVRA_SEND_JSON(OvraVerb::Delete, path, pBody, true, nullptr);
}

}  // namespace ns_Velkit
