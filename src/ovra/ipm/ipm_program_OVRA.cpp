// Information-publishing area: programmes searched, deleted, added, changed
// and read back as page trees.
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "src/ovra/ipm/ipm_common.h"

namespace ns_Velkit {

namespace {

// The whole programme as a formatted body: 0, 102 for a null programme, or
// 105.
uint32_t programBody(const IPMProgramInfo *pstProgramInfo, std::string &strBody, const OvraCallSite &site)
{
    if (pstProgramInfo == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = ipm::newBody(site);
    if (pBody == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    uint32_t udwRet = CIpmOVRA::packageProgramInfo(pBody, pstProgramInfo);
    if (udwRet != 0) {
        cJSON_Delete(pBody);
        return udwRet;
    }
    return ovraTakeBody(pBody, true, strBody, site);
}

}  // namespace

uint32_t CIpmOVRA::getIPMProgramBasicInfoList(const IPMFindCond *pstFindCond, CIPMProgramBasicInfoQryList *pList,
                                              ListQueryResult *pstResult)
{
    if (pstFindCond == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Program/QueryByCondition?Limit=%d&Offset=%d",
                       static_cast<int32_t>(pstFindCond->udwLimit), static_cast<int32_t>(pstFindCond->udwOffset));
    return ipm::conditionQuery(*this, OVRA_HERE, path, pstFindCond, "BasicInfoList", ipm::kProgramBasicInfo, pList,
                               pstResult);
}

uint32_t CIpmOVRA::delIPMProgram(const IDList *pstIDList, OperateResultList *pstResultList)
{
    if (pstIDList == nullptr || pstResultList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    return ipm::batchDelete(*this, OVRA_HERE, "/OVRA/V1.0/IPM/Program",
                            ipm::idListBody("Num", "ProgramIDList", pstIDList, OVRA_HERE), pstResultList, true);
}

uint32_t CIpmOVRA::addIPMProgram(const IPMProgramInfo *pstProgramInfo)
{
    std::string strBody;
    uint32_t udwRet = programBody(pstProgramInfo, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Post, "/OVRA/V1.0/IPM/Program", strBody);
}

uint32_t CIpmOVRA::modifyIPMProgram(int32_t dwProgramID, const IPMProgramInfo *pstProgramInfo)
{
    std::string strBody;
    uint32_t udwRet = programBody(pstProgramInfo, strBody, OVRA_HERE);
    if (udwRet != 0) {
        return udwRet;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Program/%d", dwProgramID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Put, path, strBody);
}

uint32_t CIpmOVRA::getIPMProgramContentInfoList(int32_t dwProgramID, CIPMProgramPageInfoQryList *pList)
{
    if (pList == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<512> path("/OVRA/V1.0/IPM/Program/%d", dwProgramID);
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(),
                       [&](const cJSON *pData) { return parseProgramPageList(pData, *pList); });
}

}  // namespace ns_Velkit
