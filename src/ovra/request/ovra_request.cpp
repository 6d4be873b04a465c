#include "src/ovra/request/ovra_request.h"

#include <cstring>
#include <vector>

#include "base/json_func.h"
#include "src/ovra/request/ovra_manager.h"

namespace ns_Velkit {

bool ovraQueryPath(const char *pszPrefix, const char *pszText, char *pszPath, size_t udwSize)
{
    if (udwSize == 0) {
        return false;
    }
    pszPath[0] = '\0';
    std::vector<char> vecValue(udwSize);
    if (COvraManager::urlEncode(static_cast<uint32_t>(std::strlen(pszText)), pszText, vecValue.data(),
                                static_cast<uint32_t>(udwSize)) < 0) {
        return false;
    }
    int iLen = std::snprintf(pszPath, udwSize, "%s%s", pszPrefix, vecValue.data());
    if (iLen < 0 || static_cast<size_t>(iLen) >= udwSize) {
        pszPath[0] = '\0';
        return false;
    }
    return true;
}

bool OvraReply::createdID(uint32_t &udwID) const
{
    const cJSON *pResponse = jsonMember(m_pRoot, "Response");
    return pResponse != nullptr && CJsonFunc::GetUIntByKey(pResponse, "CreatedID", udwID) == 0;
}

namespace {

// The end of every area call: a failure logged under the area method's
// name, the tree of a refused status freed.
uint32_t areaCallEnd(uint32_t udwRet, const OvraCallSite &site, cJSON **ppData, cJSON **ppRoot)
{
    if (udwRet != 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "operation fail, retcode : %d", udwRet);
        cJSON_Delete(*ppRoot);
        *ppRoot = nullptr;
        *ppData = nullptr;
    }
    return udwRet;
}

}  // namespace

uint32_t ovraNullArgument(const void *p, const char *pszName, const OvraCallSite &site)
{
    LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "Invalid param, %s : %p", pszName, p);
    return KORVAL_E_INVALID_PARAM;
}

uint32_t ovraExchange(COvraBase &area, OvraVerb enVerb, const char *pszPath, const char *pszBody,
                      const OvraCallSite &site, cJSON **ppData, cJSON **ppRoot)
{
    return ovraExchangeWithTime(area, enVerb, pszPath, pszBody, 0, site, ppData, ppRoot);
}

uint32_t ovraExchangeWithTime(COvraBase &area, OvraVerb enVerb, const char *pszPath, const char *pszBody,
                              uint32_t udwTimeOut, const OvraCallSite &site, cJSON **ppData, cJSON **ppRoot)
{
    cJSON *pCreatedID = nullptr;
    *ppData = nullptr;
    *ppRoot = nullptr;
    const char *pszText = pszBody != nullptr ? pszBody : "";
    const bool bTimed = udwTimeOut != 0;
    uint32_t udwRet = 0;
    switch (enVerb) {
    case OvraVerb::Get:
        udwRet = bTimed ? area.ovraGetByHeaderWithTime(pszPath, udwTimeOut, &pCreatedID, ppData, ppRoot)
                        : area.ovraGetByHeader(pszPath, &pCreatedID, ppData, ppRoot);
        break;
    case OvraVerb::Put:
        udwRet = bTimed ? area.ovraPutWithTime(pszPath, pszText, udwTimeOut, &pCreatedID, ppData, ppRoot)
                        : area.ovraPutAll(pszPath, pszText, &pCreatedID, ppData, ppRoot);
        break;
    case OvraVerb::Post:
        udwRet = bTimed ? area.ovraPostWithTime(pszPath, pszText, udwTimeOut, &pCreatedID, ppData, ppRoot)
                        : area.ovraPostAll(pszPath, pszText, &pCreatedID, ppData, ppRoot);
        break;
    case OvraVerb::Delete:
        udwRet = bTimed ? area.ovraDeleteWithTime(pszPath, pszText, udwTimeOut, &pCreatedID, ppData, ppRoot)
                        : area.ovraDeleteAll(pszPath, pszText, &pCreatedID, ppData, ppRoot);
        break;
    }
    return areaCallEnd(udwRet, site, ppData, ppRoot);
}

COvraAreaCallSteps::COvraAreaCallSteps(COvraBase &area, OvraVerb enVerb, const char *pszPath,
                                       const std::string &strBody, const OvraCallSite &site)
    : m_site(site)
{
    if (enVerb == OvraVerb::Get) {
        m_pVerb = area.ovraGetByHeaderSteps(pszPath);
    } else if (enVerb == OvraVerb::Put) {
        m_pVerb = area.ovraPutAllSteps(pszPath, strBody.c_str());
    }
}

std::unique_ptr<CHttpTransfer> COvraAreaCallSteps::next()
{
    return m_pVerb != nullptr ? m_pVerb->next() : nullptr;
}

void COvraAreaCallSteps::take(int32_t dwRet, std::string &strReply)
{
    m_pVerb->take(dwRet, strReply);
}

uint32_t COvraAreaCallSteps::result(OvraReply &oReply)
{
    cJSON *pCreatedID = nullptr;
    oReply.m_pData = nullptr;
    oReply.m_pRoot = nullptr;
    // Only GET and PUT come as steps; nothing else was sent.
    uint32_t udwRet = m_pVerb != nullptr ? m_pVerb->result(&pCreatedID, &oReply.m_pData, &oReply.m_pRoot)
                                         : static_cast<uint32_t>(KORVAL_E_NO_MEMORY);
    return areaCallEnd(udwRet, m_site, &oReply.m_pData, &oReply.m_pRoot);
}

uint32_t ovraPostFile(COvraBase &area, const char *pszPath, const char *pszFile, const OvraCallSite &site,
                      COvraBase::Envelope enEnvelope)
{
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = area.ovraPostFileByForm(pszPath, pszFile, &pCreatedID, &pData, &pRoot, enEnvelope);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "operation fail, retcode : %d", udwRet);
    }
    return udwRet;
}

uint32_t ovraPutWithoutBody(COvraBase &area, const char *pszPath, const OvraCallSite &site)
{
    cJSON *pCreatedID = nullptr;
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = area.ovraPutByHeader(pszPath, &pCreatedID, &pData, &pRoot);
    cJSON_Delete(pRoot);
    if (udwRet != 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "operation fail, retcode : %d", udwRet);
    }
    return udwRet;
}

uint32_t ovraTakeBody(cJSON *pBody, bool bFormatted, std::string &strBody, const OvraCallSite &site)
{
    bool bPrinted = ovraPrintJson(pBody, bFormatted, strBody);
    cJSON_Delete(pBody);
    if (!bPrinted) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "print json body fail");
        return KORVAL_E_NO_MEMORY;
    }
    return 0;
}

uint32_t ovraSendJson(COvraBase &area, OvraVerb enVerb, const char *pszPath, cJSON *pBody, bool bFormatted,
                      OvraReply *pReply, const OvraCallSite &site)
{
    std::string strBody;
    uint32_t udwRet = ovraTakeBody(pBody, bFormatted, strBody, site);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraReply oOwn;
    return ovraAreaCall(area, enVerb, pszPath, strBody, pReply != nullptr ? *pReply : oOwn, site);
}

uint32_t ovraGetRecordFields(COvraBase &area, const char *pszPath, const OvraField *pFields, uint32_t udwCount,
                             void *pRec, const OvraCallSite &site)
{
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    uint32_t udwRet = ovraExchange(area, OvraVerb::Get, pszPath, nullptr, site, &pData, &pRoot);
    if (udwRet != 0) {
        return udwRet;
    }
    udwRet = ovraReadFields(pData, pFields, udwCount, pRec);
    cJSON_Delete(pRoot);
    return udwRet;
}

uint32_t ovraSendRecordFields(COvraBase &area, OvraVerb enVerb, const char *pszPath, const OvraField *pFields,
                              uint32_t udwCount, const void *pRec, bool bFormatted, uint32_t udwOmit,
                              const OvraCallSite &site)
{
    std::string strBody;
    uint32_t udwRet = ovraBuildBodyFields(pFields, udwCount, pRec, udwOmit, bFormatted, strBody);
    if (udwRet != 0) {
        return udwRet;
    }
    cJSON *pData = nullptr;
    cJSON *pRoot = nullptr;
    udwRet = ovraExchange(area, enVerb, pszPath, strBody.c_str(), site, &pData, &pRoot);
    cJSON_Delete(pRoot);
    return udwRet;
}

}  // namespace ns_Velkit
