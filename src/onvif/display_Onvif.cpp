#include "src/onvif/display_Onvif.h"

#include "onvif/soapH.h"
#include "src/onvif/onvif_namespaces.h"
#include "src/onvif/onvif_values.h"

namespace ns_Velkit {

namespace {

void readCoordinate(const float *pValue, int32_t &dwField)
{
    if (pValue != nullptr) {
        dwField = onvifFloatToI32(*pValue);
    }
}

}  // namespace

uint32_t CDisplayOnvif::getPaneCfg(const std::string &strVideoOutput, const std::string &strPane,
                                   std::string &strReceiverToken)
{
    _tls__GetPaneConfiguration stReq;
    stReq.VideoOutput = soapText(strVideoOutput);
    stReq.Pane = soapText(strPane);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifDisplayNamespaces(), soap_call___tls__GetPaneConfiguration, stReq,
                     "Get pane cfg fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tls__GetPaneConfigurationResponse &stResp) -> uint32_t {
            if (stResp.PaneConfiguration != nullptr && stResp.PaneConfiguration->ReceiverToken != nullptr) {
                strReceiverToken = stResp.PaneConfiguration->ReceiverToken;
            }
            return 0;
        });
}

uint32_t CDisplayOnvif::getLayout(const std::string &strVideoOutput, std::vector<OnvifPaneLayout> &vecPanes)
{
    _tls__GetLayout stReq;
    stReq.VideoOutput = soapText(strVideoOutput);
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifDisplayNamespaces(), soap_call___tls__GetLayout, stReq,
                     "Get layout fail, errcode : %d, retcode : %d, url : %s",
                     [&](const _tls__GetLayoutResponse &stResp) -> uint32_t {
            const tt__Layout *pLayout = stResp.Layout;
            for (int i = 0; pLayout != nullptr && pLayout->PaneLayout != nullptr && i < pLayout->__sizePaneLayout;
                 ++i) {
                const tt__PaneLayout &stIn = pLayout->PaneLayout[i];
                OnvifPaneLayout stPane;
                if (stIn.Pane != nullptr) {
                    stPane.strPane = stIn.Pane;
                }
                if (const tt__Rectangle *pArea = stIn.Area) {
                    readCoordinate(pArea->left, stPane.dwLeft);
                    readCoordinate(pArea->top, stPane.dwTop);
                    readCoordinate(pArea->right, stPane.dwRight);
                    readCoordinate(pArea->bottom, stPane.dwBottom);
                }
                vecPanes.push_back(stPane);
            }
            return 0;
        });
}

uint32_t CDisplayOnvif::setLayout(const std::string &strVideoOutput, const std::vector<OnvifPaneLayout> &vecPanes)
{
    struct PaneWire {
        float afArea[4];  // bottom, top, right, left
        tt__Rectangle stArea;
    };
    std::vector<PaneWire> vecWire(vecPanes.size());
    std::vector<tt__PaneLayout> vecLayouts(vecPanes.size());
    for (size_t i = 0; i < vecPanes.size(); ++i) {
        PaneWire &stWire = vecWire[i];
        stWire.afArea[0] = static_cast<float>(vecPanes[i].dwBottom);
        stWire.afArea[1] = static_cast<float>(vecPanes[i].dwTop);
        stWire.afArea[2] = static_cast<float>(vecPanes[i].dwRight);
        stWire.afArea[3] = static_cast<float>(vecPanes[i].dwLeft);
        stWire.stArea.bottom = &stWire.afArea[0];
        stWire.stArea.top = &stWire.afArea[1];
        stWire.stArea.right = &stWire.afArea[2];
        stWire.stArea.left = &stWire.afArea[3];
        vecLayouts[i].Pane = soapText(vecPanes[i].strPane);
        vecLayouts[i].Area = &stWire.stArea;
    }
    tt__Layout stLayout;
    stLayout.__sizePaneLayout = static_cast<int>(vecLayouts.size());
    stLayout.PaneLayout = vecLayouts.empty() ? nullptr : vecLayouts.data();
    _tls__SetLayout stReq;
    stReq.VideoOutput = soapText(strVideoOutput);
    stReq.Layout = &stLayout;
    return soapQuery(ONVIF_HERE, serviceUrl(), onvifDisplayNamespaces(), soap_call___tls__SetLayout, stReq,
                     "Set layout fail, errcode : %d, retcode : %d, url : %s");
}

}  // namespace ns_Velkit
