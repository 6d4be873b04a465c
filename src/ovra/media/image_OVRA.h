// The image area: scenes, enhancement, exposure, white balance, lamp control.
// Operations not declared here answer 203 through the stubs of
// COvraAreaImage (ovra_catalogue.def); declaring one here replaces its stub.
#pragma once

#include <cjson/cJSON.h>

#include "KorvalSDK.h"
#include "src/ovra/request/ovra_area_stubs.h"

namespace ns_Velkit {

class CImageOVRA : public COvraAreaImage {
public:
    // ---- scenes of a channel (0, 102 for a null record, or the verb's code).
    // Lists fill at most 5 scenes, 4 triggers a scene and 2 conditions a
    // trigger; their counts say how many were filled.
    uint32_t getSceneAutoSwitchInfo(uint32_t udwChannel, ImageSceneAutoSwitchInfo *pstInfo);
    uint32_t setSceneAutoSwitchInfo(uint32_t udwChannel, const ImageSceneAutoSwitchInfo *pstInfo);
    uint32_t getCurrentSceneTemplateInfo(uint32_t udwChannel, ImageSceneTemplateInfo *pstInfo);
    uint32_t setCurrentSceneTemplateInfo(uint32_t udwChannel, const ImageSceneTemplateInfo *pstInfo);
    uint32_t getDefaultSceneTemplateInfo(uint32_t udwChannel, ImageSceneTemplateInfo *pstInfo);
    uint32_t setDefaultSceneTemplateInfo(uint32_t udwChannel, const ImageSceneTemplateInfo *pstInfo);
    uint32_t getSceneInfoList(uint32_t udwChannel, ImageAllSceneInfo *pstInfo);
    // Bodies carry the counts as the record holds them, with at most the
    // record's room of entries.
    uint32_t setSceneInfoList(uint32_t udwChannel, const ImageAllSceneInfo *pstInfo);
    // The scene of the record's udwID.
    uint32_t getSceneInfo(uint32_t udwChannel, ImageSceneInfo *pstInfo);
    uint32_t setSceneInfo(uint32_t udwChannel, const ImageSceneInfo *pstInfo);

    // ---- settings of a channel. The imaging values and the enhancement are
    // one device setting ("/Image/Enhance"): the first reads and writes four
    // of its keys as signed numbers, the second all seven as unsigned ones.
    uint32_t getImagingCfg(uint32_t udwChannel, ImagingCfg *pstCfg);
    uint32_t setImagingCfg(uint32_t udwChannel, const ImagingCfg *pstCfg);
    uint32_t getImageEnhance(uint32_t udwChannel, ImageEnhanceCfg *pstCfg);
    uint32_t setImageEnhance(uint32_t udwChannel, const ImageEnhanceCfg *pstCfg);
    uint32_t getImageExposure(uint32_t udwChannel, ImageExposureCfg *pstCfg);
    uint32_t setImageExposure(uint32_t udwChannel, const ImageExposureCfg *pstCfg);
    uint32_t getIamgeWhiteBalance(uint32_t udwChannel, ImageWhiteBalanceCfg *pstCfg);
    uint32_t setIamgeWhiteBalance(uint32_t udwChannel, const ImageWhiteBalanceCfg *pstCfg);
    uint32_t getIamgeLampCtrl(uint32_t udwChannel, ImageLampCtrlCfg *pstCfg);
    uint32_t setIamgeLampCtrl(uint32_t udwChannel, const ImageLampCtrlCfg *pstCfg);
    uint32_t resetImageParam(uint32_t udwChannel, uint32_t udwType);
    // The device's one back-focus motor: no channel.
    uint32_t setBackFocus(const BackFocusCtrl *pstCtrl);

    // ---- capabilities (image_cap_OVRA.cpp)
    uint32_t getImageCap(uint32_t udwChn, ImageCapInfo *pstCap);
    // Mode 0 every channel's entry, mode 2 the channel's into the first
    // entry; 11 for none, 130 for too few entries, 203 for another mode.
    uint32_t getImageCapList(uint32_t udwChn, uint32_t udwMode, ImageCapInfoList *pstList);
    // A capability object into the record; what it lacks stays as it was.
    static void parseImageCapabilities(const cJSON *pCap, ImageCapInfo &stCap);
};

}  // namespace ns_Velkit
