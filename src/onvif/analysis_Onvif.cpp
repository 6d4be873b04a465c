#include "src/onvif/analysis_Onvif.h"

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"

namespace ns_Velkit {

namespace {

void readConfigs(const tt__Config *pConfigs, int dwCount, std::vector<OnvifAnalyticsConfig> &vecOut)
{
    for (int i = 0; i < dwCount && pConfigs != nullptr; ++i) {
        const tt__Config &stConfig = pConfigs[i];
        OnvifAnalyticsConfig stOut;
        if (stConfig.Name != nullptr) {
            stOut.strName = stConfig.Name;
        }
        if (stConfig.Type != nullptr) {
            stOut.strType = stConfig.Type;
        }
        if (const tt__ItemList *pItems = stConfig.Parameters) {
            for (int s = 0; s < pItems->__sizeSimpleItem && pItems->SimpleItem != nullptr; ++s) {
                const _tt__ItemList_SimpleItem &stItem = pItems->SimpleItem[s];
                stOut.vecSimpleItems.push_back(
                    {stItem.Name != nullptr ? stItem.Name : "", stItem.Value != nullptr ? stItem.Value : ""});
            }
            for (int e = 0; e < pItems->__sizeElementItem && pItems->ElementItem != nullptr; ++e) {
                const _tt__ItemList_ElementItem &stItem = pItems->ElementItem[e];
                stOut.vecElementItems.push_back(
                    {stItem.Name != nullptr ? stItem.Name : "", stItem.__any != nullptr ? stItem.__any : ""});
            }
        }
        vecOut.push_back(stOut);
    }
}

// The request form of a list: the gSOAP records point into the copies kept
// here, which live as long as the request.
class ConfigRequest {
public:
    explicit ConfigRequest(const std::vector<OnvifAnalyticsConfig> &vecConfigs) : m_vecCopy(vecConfigs)
    {
        m_vecConfigs.resize(m_vecCopy.size());
        m_vecItems.resize(m_vecCopy.size());
        m_vecSimple.resize(m_vecCopy.size());
        m_vecElement.resize(m_vecCopy.size());
        for (size_t i = 0; i < m_vecCopy.size(); ++i) {
            OnvifAnalyticsConfig &stCopy = m_vecCopy[i];
            for (OnvifConfigItem &stItem : stCopy.vecSimpleItems) {
                _tt__ItemList_SimpleItem stSimple;
                stSimple.Name = &stItem.strName[0];
                stSimple.Value = &stItem.strValue[0];
                m_vecSimple[i].push_back(stSimple);
            }
            for (OnvifConfigItem &stItem : stCopy.vecElementItems) {
                _tt__ItemList_ElementItem stElement;
                stElement.Name = &stItem.strName[0];
                stElement.__any = &stItem.strValue[0];
                m_vecElement[i].push_back(stElement);
            }
            tt__ItemList &stItems = m_vecItems[i];
            stItems.__sizeSimpleItem = static_cast<int>(m_vecSimple[i].size());
            stItems.SimpleItem = m_vecSimple[i].empty() ? nullptr : m_vecSimple[i].data();
            stItems.__sizeElementItem = static_cast<int>(m_vecElement[i].size());
            stItems.ElementItem = m_vecElement[i].empty() ? nullptr : m_vecElement[i].data();
            tt__Config &stConfig = m_vecConfigs[i];
            stConfig.Name = &stCopy.strName[0];
            stConfig.Type = &stCopy.strType[0];
            stConfig.Parameters = &stItems;
        }
    }
    int size() const { return static_cast<int>(m_vecConfigs.size()); }
    tt__Config *data() { return m_vecConfigs.empty() ? nullptr : m_vecConfigs.data(); }

private:
    std::vector<OnvifAnalyticsConfig> m_vecCopy;
    std::vector<tt__Config> m_vecConfigs;
    std::vector<tt__ItemList> m_vecItems;
    std::vector<std::vector<_tt__ItemList_SimpleItem>> m_vecSimple;
    std::vector<std::vector<_tt__ItemList_ElementItem>> m_vecElement;
};

}  // namespace

uint32_t CAnalysisOnvif::getAnalyticsModules(const std::string &strConfigToken,
                                             std::vector<OnvifAnalyticsConfig> &vecModules)
{
    std::string strToken = strConfigToken;
    _tan__GetAnalyticsModules stReq;
    stReq.ConfigurationToken = &strToken[0];
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifAnalyticsNamespaces(), soap_call___tan__GetAnalyticsModules, stReq,
                     "Get analytics modules fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tan__GetAnalyticsModulesResponse &stResp) -> uint32_t {
            readConfigs(stResp.AnalyticsModule, stResp.__sizeAnalyticsModule, vecModules);
            return 0;
        });
}

uint32_t CAnalysisOnvif::modifyAnalyticsModules(const std::string &strConfigToken,
                                                const std::vector<OnvifAnalyticsConfig> &vecModules)
{
    std::string strToken = strConfigToken;
    ConfigRequest stList(vecModules);
    _tan__ModifyAnalyticsModules stReq;
    stReq.ConfigurationToken = &strToken[0];
    stReq.__sizeAnalyticsModule = stList.size();
    stReq.AnalyticsModule = stList.data();
    _tan__ModifyAnalyticsModulesResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifAnalyticsNamespaces(),
        "Modify analytics modules fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tan__ModifyAnalyticsModules, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

uint32_t CAnalysisOnvif::getRules(const std::string &strConfigToken, std::vector<OnvifAnalyticsConfig> &vecRules)
{
    std::string strToken = strConfigToken;
    _tan__GetRules stReq;
    stReq.ConfigurationToken = &strToken[0];
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifAnalyticsNamespaces(), soap_call___tan__GetRules, stReq,
                     "Get rules fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tan__GetRulesResponse &stResp) -> uint32_t {
            readConfigs(stResp.Rule, stResp.__sizeRule, vecRules);
            return 0;
        });
}

uint32_t CAnalysisOnvif::modifyRules(const std::string &strConfigToken,
                                     const std::vector<OnvifAnalyticsConfig> &vecRules)
{
    std::string strToken = strConfigToken;
    ConfigRequest stList(vecRules);
    _tan__ModifyRules stReq;
    stReq.ConfigurationToken = &strToken[0];
    stReq.__sizeRule = stList.size();
    stReq.Rule = stList.data();
    _tan__ModifyRulesResponse stResp;
    return ONVIF_REQUEST(
        serviceUrl(), onvifAnalyticsNamespaces(), "Modify rules fail, errcode : %d, retcode : %d, url : %s",
        soapCall(soap_call___tan__ModifyRules, stReq, stResp),
        [](struct soap *) -> uint32_t { return 0; });
}

}  // namespace ns_Velkit
