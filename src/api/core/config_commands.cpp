// The command table of the configuration and capability dispatchers.
#include "src/api/core/config_commands.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <tuple>
#include <type_traits>

#include "base/calendar.h"
#include "common/bp/log_writer.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/media_url_records.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kNoCommand = static_cast<uint32_t>(-1);
constexpr uint32_t kVPNCompatibilityMode = 255;

// The parameters of a device operation.
template <typename Fn>
struct OpSignature;
template <typename... Args>
struct OpSignature<uint32_t (CVudAdaice::*)(Args...)> {
    static constexpr size_t kArgs = sizeof...(Args);
    using Last = std::tuple_element_t<sizeof...(Args) - 1, std::tuple<Args...>>;
};

// The caller's buffer as the operation's record (a pointer or a reference).
template <typename Arg>
Arg bufferAs(void *pBuffer)
{
    if constexpr (std::is_pointer<Arg>::value) {
        return static_cast<Arg>(pBuffer);
    } else {
        return *static_cast<std::remove_reference_t<Arg> *>(pBuffer);
    }
}

template <typename Arg>
constexpr uint32_t recordSize()
{
    using Rec = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<Arg>>>;
    if constexpr (std::is_void<Rec>::value) {
        return 0;  // a record the device class defines: its size is the row's
    } else {
        return static_cast<uint32_t>(sizeof(Rec));
    }
}

constexpr bool behindSelector(CfgPass enPass)
{
    return enPass == CfgPass::SwitchPlan || enPass == CfgPass::InputLinkage || enPass == CfgPass::GroupLinkage;
}

// The least buffer of a row: the size the interface names, or the record's
// own where it is larger (records with pointers grow on 64-bit targets), so
// that no operation writes past the caller's buffer.
template <CfgPass P, auto Op>
constexpr uint32_t cfgNeed(uint32_t udwNamed)
{
    if constexpr (P == CfgPass::Value) {
        return udwNamed;
    } else {
        using Rec = typename OpSignature<decltype(Op)>::Last;
        constexpr uint32_t udwRecord = recordSize<Rec>() + (behindSelector(P) ? 4u : 0u);
        return udwNamed > udwRecord ? udwNamed : udwRecord;
    }
}

uint32_t firstWord(const void *pBuffer)
{
    uint32_t udw = 0;
    std::memcpy(&udw, pBuffer, sizeof(udw));
    return udw;
}

template <CfgPass P, auto Op>
uint32_t cfgInvoke(CVudAdaice &dev, const CfgCall &c)
{
    using Sig = OpSignature<decltype(Op)>;
    using Rec = typename Sig::Last;
    if constexpr (P == CfgPass::Record) {
        return (dev.*Op)(bufferAs<Rec>(c.pBuffer));
    } else if constexpr (P == CfgPass::ChannelRecord) {
        return (dev.*Op)(c.udwChannel, bufferAs<Rec>(c.pBuffer));
    } else if constexpr (P == CfgPass::CommandRecord) {
        return (dev.*Op)(c.udwChannel, c.udwCommand, bufferAs<Rec>(c.pBuffer));
    } else if constexpr (P == CfgPass::Value) {
        if constexpr (Sig::kArgs == 1) {
            return (dev.*Op)(firstWord(c.pBuffer));
        } else {
            return (dev.*Op)(c.udwChannel, firstWord(c.pBuffer));
        }
    } else if constexpr (P == CfgPass::CommandOnly) {
        return (dev.*Op)(c.udwCommand, bufferAs<Rec>(c.pBuffer));
    } else if constexpr (P == CfgPass::ModeRecord) {
        return (dev.*Op)(c.udwChannel, c.udwMode, bufferAs<Rec>(c.pBuffer));
    } else if constexpr (P == CfgPass::CompatRecord) {
        return (dev.*Op)(kVPNCompatibilityMode, bufferAs<Rec>(c.pBuffer));
    } else {
        // The record behind the selector starts at byte 4 of the buffer.
        static_assert(behindSelector(P), "a pass kind without a call");
        static_assert(alignof(std::remove_pointer_t<Rec>) <= 4, "a record behind the selector must align to 4");
        void *pRecord = static_cast<char *>(c.pBuffer) + 4;
        const uint32_t udwSelector = firstWord(c.pBuffer);
        if constexpr (P == CfgPass::SwitchPlan) {
            return (dev.*Op)(c.udwChannel, udwSelector, c.udwCommand, bufferAs<Rec>(pRecord));
        } else if constexpr (P == CfgPass::InputLinkage) {
            return (dev.*Op)(c.udwChannel * 100 + udwSelector, c.udwCommand, bufferAs<Rec>(pRecord));
        } else {
            return (dev.*Op)(udwSelector, c.udwCommand, bufferAs<Rec>(pRecord));
        }
    }
}

// Appends the entries of one list behind those already in the caller's.
void appendDisks(HDDInfoList &stTo, const HDDInfoList &stFrom)
{
    const uint32_t udwFrom = stFrom.udwNum < KORVAL_MAX_HDD_NUM ? stFrom.udwNum : KORVAL_MAX_HDD_NUM;
    const uint32_t udwRoom = KORVAL_MAX_HDD_NUM - stTo.udwNum;
    for (uint32_t i = 0; i < udwFrom && i < udwRoom; ++i) {
        stTo.astHDDInfo[stTo.udwNum++] = stFrom.astHDDInfo[i];
    }
}

// The local disks, then the RAID disks, in the caller's one list (never
// more than it holds). One list failing is only a warning.
uint32_t mergeDiskLists(CVudAdaice &dev, const CfgCall &c)
{
    HDDInfoList &stCaller = *static_cast<HDDInfoList *>(c.pBuffer);
    stCaller.udwNum = 0;
    auto pLocal = std::make_unique<HDDInfoList>();
    std::memset(pLocal.get(), 0, sizeof(HDDInfoList));
    const uint32_t udwLocal = dev.getHDDInfoList(pLocal.get());
    if (udwLocal != 0) {
        KLOG_WAR("getHDDInfoList fail, cmd: %d", static_cast<int>(udwLocal));
    } else {
        appendDisks(stCaller, *pLocal);
    }
    std::memset(pLocal.get(), 0, sizeof(HDDInfoList));
    const uint32_t udwRaid = dev.getRAIDHDDInfoList(pLocal.get());
    if (udwRaid != 0) {
        KLOG_WAR("getRAIDHDDInfoList fail, cmd: %d", static_cast<int>(udwRaid));
    } else {
        appendDisks(stCaller, *pLocal);
    }
    return udwLocal == 0 || udwRaid == 0 ? 0 : kNoCommand;
}

#define CFG_CODES_(...) __VA_ARGS__
// A row: dispatcher, (codes), name, least size, size message, pass kind, operation.
#define CFG_ROW(disp, codes, name, size, text, pass, op)                                                         \
    {CfgDispatcher::disp,        {CFG_CODES_ codes},                                                             \
     name,                       cfgNeed<CfgPass::pass, &CVudAdaice::op>(size),                                  \
     CfgSizeText::text,          CfgPass::pass,                                                                  \
     &cfgInvoke<CfgPass::pass, &CVudAdaice::op>, 0}
// A capability row that also writes the bytes returned.
#define CFG_CAP_ROW(codes, name, size, pass, op, bytes)                                                          \
    {CfgDispatcher::Capability,  {CFG_CODES_ codes},                                                             \
     name,                       cfgNeed<CfgPass::pass, &CVudAdaice::op>(size),                                  \
     CfgSizeText::Out,           CfgPass::pass,                                                                  \
     &cfgInvoke<CfgPass::pass, &CVudAdaice::op>, bytes}

const CfgCommand kCommands[] = {
    // ---- KORVAL_GetDevConfig
    CFG_ROW(Get, (100), "KORVAL_GET_DEVICECFG", 768, Out, Record, getDevConfig),
    CFG_ROW(Get, (110), "KORVAL_GET_NTPCFG", 140, Out, Record, getNTPCfg),
    CFG_ROW(Get, (112), "KORVAL_GET_NTPCFG", 1576, Out, Record, getNTPCfgList),
    CFG_ROW(Get, (120), "KORVAL_GET_STREAMCFG", 68, Out, ChannelRecord, getVideoStreamInfo),
    CFG_ROW(Get, (122), "KORVAL_GET_STREAMCFG_EX", 964, Out, ChannelRecord, getVideoStreamInfoList),
    CFG_ROW(Get, (124), "KORVAL_GET_VIDEOMODECFG", 12, Out, ChannelRecord, getVideoModeInfo),
    CFG_ROW(Get, (140), "KORVAL_GET_OSDCFG", 616, Out, ChannelRecord, getOSDCfg),
    CFG_ROW(Get, (142), "KORVAL_GET_OSDCFG_EX", 676, Out, ChannelRecord, getOSDCfgEx),
    CFG_ROW(Get, (144), "KORVAL_GET_OSD_CONTENT_CFG", 19144, Out, ChannelRecord, getOSDContent),
    CFG_ROW(Get, (146), "KORVAL_GET_OSD_CONTENT_STYLE_CFG", 56, Out, ChannelRecord, getOSDContentStyle),
    CFG_ROW(Get, (150), "KORVAL_GET_ALARM_OUTPUTCFG", 5124, Out, ChannelRecord, getAlarmOutputCfg),
    CFG_ROW(Get, (153), "KORVAL_GET_ALARM_INPUTCFG", 4100, Out, ChannelRecord, getAlarmInputCfg),
    CFG_ROW(Get, (154), "KORVAL_GET_MANUAL_ALARM_CFG", 900, Out, ChannelRecord, getAlarmOutputStatusList),
    CFG_ROW(Get, (156), "KORVAL_GET_INPUTSWITCH_LIST_CFG", 245764, Out, Record, getInputSwitchInfoList),
    CFG_ROW(Get, (160), "KORVAL_GET_IMAGECFG", 268, Out, ChannelRecord, getImageCfg),
    CFG_ROW(Get, (162), "KORVAL_GET_IMAGE_EXPOSURE", 1524, Out, ChannelRecord, getImageExposure),
    CFG_ROW(Get, (164), "KORVAL_GET_IMAGE_LAMP_CTRLCFG", 288, Out, ChannelRecord, getIamgeLampCtrl),
    CFG_ROW(Get, (166), "KORVAL_GET_IMAGE_WHITE_BALANCE", 268, Out, ChannelRecord, getIamgeWhiteBalance),
    CFG_ROW(Get, (170), "KORVAL_GET_NETWORKCFG", 584, Out, Record, getNetworkCfg),
    CFG_ROW(Get, (172), "KORVAL_GET_VPN_CFG", 864, Out, CompatRecord, getVPNClientInfo),
    CFG_ROW(Get, (175), "KORVAL_GET_DNS_CFG", 652, Out, Record, getDeviceDNSInfo),
    CFG_ROW(Get, (177), "KORVAL_GET_NETWORK_CARDS", 29228, Out, Record, getNetworkCardInfo),
    CFG_ROW(Get, (179), "KORVAL_GET_NETWORK_PORTS", 76, Out, Record, getDevPort),
    CFG_ROW(Get, (180), "KORVAL_GET_PRIVACYMASKCFG", 196, Out, ChannelRecord, getPrivacyMaskCfg),
    CFG_ROW(Get, (190), "KORVAL_GET_TAMPERALARM", 260, Out, ChannelRecord, getTamperAlarmCfg),
    CFG_ROW(Get, (200), "KORVAL_GET_MOTIONALARM", 868, Out, ChannelRecord, getMotionAlarmCfg),
    CFG_ROW(Get, (202), "KORVAL_GET_CROSSLINEALARM", 180, Out, ChannelRecord, getCrossLineAlarmCfg),
    CFG_ROW(Get, (204), "KORVAL_GET_INTRUSIONALARM", 596, Out, ChannelRecord, getIntrusionAlarmCfg),
    CFG_ROW(Get, (210), "KORVAL_GET_DISKSINFO", 13316, Out, Record, getDiskInfoList),
    CFG_ROW(Get, (230), "KORVAL_GET_FOCUSINFO", 20, Out, ChannelRecord, getFocusInfo),
    CFG_ROW(Get, (232), "KORVAL_GET_IRCUTFILTERINFO", 20, Out, ChannelRecord, getIrCutFilterInfo),
    CFG_ROW(Get, (234), "KORVAL_GET_DEFOGGINGINFO", 72, Out, ChannelRecord, getDefoggingInfo),
    CFG_ROW(Get, (237), "KORVAL_GET_CHL_IMAGE_ENHANCE", 280, Out, ChannelRecord, getImageEnhance),
    CFG_ROW(Get, (240), "KORVAL_GET_AUDIOIN_CFG", 4768, Out, ChannelRecord, getAudioInputCfg),
    CFG_ROW(Get, (260), "KORVAL_GET_DST_CFG", 168, Out, Record, getDSTCfg),
    CFG_ROW(Get, (270), "KORVAL_GET_RECORDPLANINFO", 8984, Out, ChannelRecord, getVideoPlanConfig),
    CFG_ROW(Get, (273), "KORVAL_GET_SNAPSHOT_CFG", 280, Out, ChannelRecord, getVideoSnapshotCfg),
    CFG_ROW(Get, (280, 282, 284, 286, 288, 290, 292, 298, 300, 302), "KORVAL_GET_WEEKPLANINFO", 4936, Out,
            CommandRecord, getWeekPlanInfo),
    CFG_ROW(Get, (294, 296), "KORVAL_GET_INPUTSWITCHES_WEEKPLAN", 5068, Out, SwitchPlan, getSwitchWeekPlan),
    CFG_ROW(Get, (320), "KORVAL_GET_RECORD_STATUS", 71684, Out, Record, getRecordStatus),
    CFG_ROW(Get, (330), "KORVAL_GET_SERIAL_CFG", 520, Out, Record, getSerialPort),
    CFG_ROW(Get, (340), "KORVAL_GET_AUDIO_DECODE_STATUS", 28, Out, ChannelRecord, getChnAudioDecodeStatus),
    CFG_ROW(Get, (400), "KORVAL_GET_VIDEO_LOSS_RULE_INFO", 260, Out, ChannelRecord, getVideoLossRuleInfo),
    CFG_ROW(Get, (410, 430, 450), "LINKAGE_ACTIONS", 657656, Out, CommandRecord, getLinkageActionList),
    CFG_ROW(Get, (420), "KORVAL_GET_TAMPER_DETECTION_RULE_INFO", 268, Out, ChannelRecord, getTamperDetectionRuleInfo),
    CFG_ROW(Get, (432), "KORVAL_TEMP_DETECTION_RULE_INFO_S", 54564, Out, ChannelRecord, getTempDetectionRuleInfo),
    CFG_ROW(Get, (434), "KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S", 532, Out, ChannelRecord,
            getTempDetectionBlackBodyInfo),
    CFG_ROW(Get, (436), "KORVAL_TEMP_DETECTION_CORRECT_INFO_S", 524, Out, ChannelRecord, getTempDetectionCorrectInfo),
    CFG_ROW(Get, (438), "KORVAL_TEMP_DETECTION_UNIT_INFO_S", 516, Out, ChannelRecord, getTempDetectionUnitInfo),
    CFG_ROW(Get, (440), "KORVAL_GET_MOTION_DETECTION_AREA_TYPE", 132, Out, ChannelRecord, getMotionDedectionAreaType),
    CFG_ROW(Get, (442), "KORVAL_GET_MOTION_DETECTION_AREA_GRID_INFO", 1056, Out, ChannelRecord,
            getMotionDedectionAreaGridInfo),
    CFG_ROW(Get, (444), "KORVAL_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST", 1444, Out, ChannelRecord,
            getMotionDedectionAreaRectInfoList),
    CFG_ROW(Get, (460), "KORVAL_GET_INPUT_SWITCHES_LINKAGE_ACTIONS", 657916, Out, InputLinkage, getLinkageActionList),
    CFG_ROW(Get, (470), "KORVAL_GET_RAID_STATUS", 132, Out, Record, getRAIDStatus),
    {CfgDispatcher::Get, {471}, "KORVAL_GET_RAID_STORAGE_CONTAINER_INFO_LIST",
     cfgNeed<CfgPass::Record, &CVudAdaice::getHDDInfoList>(8964), CfgSizeText::Out, CfgPass::Merge, &mergeDiskLists,
     0},
    CFG_ROW(Get, (472), "KORVAL_GET_STORAGE_CONTAINER_INFO_LIST", 40064, Out, Record, getStorageContainerInfoList),
    CFG_ROW(Get, (473), "KORVAL_GET_HDD_SMART_INFO", 28516, Out, Record, getHDDSmartInfo),
    CFG_ROW(Get, (475), "KORVAL_GET_RAID_STATUS_V30", 132, Out, Record, getRAIDStatusV30),
    CFG_ROW(Get, (480), "KORVAL_GET_CLOUD_CONVENIENT_ACCS_STATUS", 4, Out, Record, getConvenientAccsStatus),
    CFG_ROW(Get, (482), "KORVAL_GET_PHOTO_SERVER_INFO", 1844, Out, ChannelRecord, getPhotoServerConfigInfo),
    CFG_ROW(Get, (484), "KORVAL_GET_ENHANCED_CONFIG", 516, Out, Record, getEnhancedConfigInfo),
    CFG_ROW(Get, (486), "KORVAL_GET_INTELLIGENT_SERVER_INFO", 5476, Out, ChannelRecord, getIntelligentServerInfo),
    CFG_ROW(Get, (490), "KORVAL_MOTION_INTERVAL_INFO_S", 520, Out, ChannelRecord, getMotionIntervalInfo),
    CFG_ROW(Get, (492), "KORVAL_GET_MANAGER_SERVER_INFO", 2884, Out, Record, getManagerServerCfg),
    CFG_ROW(Get, (494), "KORVAL_GET_VISIBLE_RANGE_INFO", 304, Out, ChannelRecord, getVisibleRangeInfo),
    CFG_ROW(Get, (496), "KORVAL_GET_RESET_PWD_VERTIFY_INFO", 768, Out, Record, getResetPwdVertifyInfo),
    CFG_ROW(Get, (498), "KORVAL_GET_CHL_STORAGE_QUOTA_INFO", 300, Out, ChannelRecord, getChlStorageQuota),
    CFG_ROW(Get, (501), "KORVAL_GET_CUSTOM_PROTOCOL_INFO", 2648, Out, ChannelRecord, getCustomProtocolcfgInfo),
    CFG_ROW(Get, (503), "KORVAL_GET_CUSTOM_PROTOCOL_INFOLIST", 13060, Out, ChannelRecord, getCustomProtocolcfgInfoList),
    CFG_ROW(Get, (504), "KORVAL_GET_CHL_STORAGE_STRATEGY", 1320, Out, ChannelRecord, getChlStorageStrategy),
    CFG_ROW(Get, (508), "KORVAL_GET_SMART_ATTR_MONITOR", 1672, Out, ChannelRecord, getSmartAttrMonitor),
    CFG_ROW(Get, (510), "KORVAL_IMAGE_CORRECT_PARAM_S", 280, Out, Record, getImageCorrectParam),
    CFG_ROW(Get, (512), "KORVAL_GET_DEVICE_TIME_SYNCMODE", 260, Out, Record, getDeviceTimeSyncmode),
    CFG_ROW(Get, (514), "KORVAL_GET_IMAGE_SCENE_AUTO_SWITCH_INFO", 260, Out, ChannelRecord, getSceneAutoSwitchInfo),
    CFG_ROW(Get, (516), "KORVAL_GET_IMAGE_CURRENT_SCENE_TEMPLATE_INFO", 260, Out, ChannelRecord,
            getCurrentSceneTemplateInfo),
    CFG_ROW(Get, (518), "KORVAL_GET_IMAGE_DEFAULT_SCENE_TEMPLATE_INFO", 260, Out, ChannelRecord,
            getDefaultSceneTemplateInfo),
    CFG_ROW(Get, (520), "KORVAL_GET_IMAGE_ALL_SCENE_INFO", 18840, Out, ChannelRecord, getSceneInfoList),
    CFG_ROW(Get, (522), "KORVAL_GET_IMAGE_SPECIFIC_SCENE_INFO", 3716, Out, ChannelRecord, getSceneInfo),
    CFG_ROW(Get, (524), "KORVAL_GET_ATTR_COLLECT_INFO", 1732, Out, ChannelRecord, getAttrCollectInfo),
    CFG_ROW(Get, (526), "KORVAL_GET_SYS_TIMECFG", 240, Out, ChannelRecord, getSystemTimeCfgV30),
    CFG_ROW(Get, (528), "KORVAL_GET_NTPCFG_V30", 1576, Out, ChannelRecord, getNTPCfgListV30),
    CFG_ROW(Get, (530), "KORVAL_GET_DEVICE_TIME_SYNCMODE_EX", 260, Out, ChannelRecord, getDeviceTimeSyncmodeV30),
    CFG_ROW(Get, (532), "KORVAL_GET_AREA_PEOPLE_COUNT_RULE_INFO", 528, Out, ChannelRecord, getAreaPeopleCountRuleInfo),
    CFG_ROW(Get, (534), "KORVAL_GET_LINE_PEOPLE_COUNT_RULE_INFO", 528, Out, ChannelRecord, getLinePeopleCountRuleInfo),
    CFG_ROW(Get, (536), "KORVAL_GET_LINE_PEOPLE_COUNT_RESET_INFO", 324, Out, ChannelRecord,
            getLinePeopleCountResetInfo),
    CFG_ROW(Get, (538, 541, 544), "KORVAL_GET_CROWD_DENSITY_GROUPS_LINKAGE_ACTIONS", 264, Out, CommandOnly,
            getCrowdDensityGroupsLinkageActionList),
    CFG_ROW(Get, (539, 542, 545), "KORVAL_GET_CROWD_DENSITY_GROUP_LINKAGE_ACTIONS", 657916, Out, GroupLinkage,
            getLinkageActionList),
    CFG_ROW(Get, (547), "KORVAL_GET_BOX_DOME_LINKAGE_INFO", 2788, Out, Record, getBoxDomeLinkageInfo),
    CFG_ROW(Get, (548), "KORVAL_ZOOM_FOCUS_POS_S", 272, Out, ChannelRecord, getPTZZoomFocusPos),
    CFG_ROW(Get, (551), "KORVAL_GET_KVM_STATUS", 4, Out, ChannelRecord, getZRKVMStatus),
    CFG_ROW(Get, (553), "KORVAL_GET_OSD_CONTENT_CFG_EX", 281736, Out, ChannelRecord, getOSDContentEx),

    // ---- KORVAL_SetDevConfig
    CFG_ROW(Set, (111), "KORVAL_SET_NTPCFG", 140, In, Record, setDevConfig),
    CFG_ROW(Set, (113), "KORVAL_SET_NTPCFG", 1576, In, Record, setNTPCfgList),
    CFG_ROW(Set, (121), "KORVAL_SET_STREAMCFG", 68, In, ChannelRecord, setVideoStreamInfo),
    CFG_ROW(Set, (123), "KORVAL_SET_STREAMCFG_EX", 964, In, ChannelRecord, setVideoStreamInfoList),
    CFG_ROW(Set, (125), "KORVAL_SET_VIDEOMODECFG", 12, Out, ChannelRecord, setVideoModeInfo),
    CFG_ROW(Set, (141), "KORVAL_SET_OSDCFG", 616, In, ChannelRecord, setOSDCfg),
    CFG_ROW(Set, (143), "KORVAL_SET_OSDCFG_EX", 676, In, ChannelRecord, setOSDCfgEx),
    CFG_ROW(Set, (145), "KORVAL_SET_OSD_CONTENT_CFG", 19144, In, ChannelRecord, setOSDContent),
    CFG_ROW(Set, (147), "KORVAL_SET_OSD_CONTENT_STYLE_CFG", 56, In, ChannelRecord, setOSDContentStyle),
    CFG_ROW(Set, (151), "KORVAL_SET_ALARM_OUTPUTCFG", 80, In, Record, setAlarmOutputInfo),
    CFG_ROW(Set, (152), "KORVAL_TRIGGER_ALARM_OUTPUT", 68, In, Record, setDevConfig2),
    CFG_ROW(Set, (155), "KORVAL_SET_MANUAL_ALARM_CFG", 392, In, Record, setOutputSwitchesAlarmStatus),
    CFG_ROW(Set, (161), "KORVAL_SET_IMAGECFG", 268, In, ChannelRecord, setImageCfg),
    CFG_ROW(Set, (163), "KORVAL_SET_IMAGE_EXPOSURE", 1524, Out, ChannelRecord, setImageExposure),
    CFG_ROW(Set, (165), "KORVAL_SET_IMAGE_LAMP_CTRLCFG", 288, Out, ChannelRecord, setIamgeLampCtrl),
    CFG_ROW(Set, (167), "KORVAL_SET_IMAGE_WHITE_BALANCE", 268, Out, ChannelRecord, setIamgeWhiteBalance),
    CFG_ROW(Set, (168), "KORVAL_SET_IMAGE_PARAM_RESET", 4, Out, Value, resetImageParam),
    CFG_ROW(Set, (171), "KORVAL_SET_NETWORKCFG", 584, In, Record, setNetworkCfg),
    CFG_ROW(Set, (173), "KORVAL_Set_VPN_CFG", 864, Out, Record, setVPNClientInfo),
    CFG_ROW(Set, (174), "KORVAL_SET_DNS_CFG", 652, Out, Record, setDeviceDNSInfo),
    CFG_ROW(Set, (176), "KORVAL_SET_NETWORK_CARDS", 29228, Out, Record, setNetworkCardInfo),
    CFG_ROW(Set, (178), "KORVAL_SET_NETWORK_PORT", 76, Out, Record, setDevPort),
    CFG_ROW(Set, (181), "KORVAL_SET_PRIVACYMASKCFG", 196, In, ChannelRecord, setPrivacyMaskCfg),
    CFG_ROW(Set, (182), "KORVAL_DELETE_PRIVACYMASKCFG", 4, In, Value, deletePrivacyMaskCfg),
    CFG_ROW(Set, (191), "KORVAL_SET_TAMPERALARM", 260, In, ChannelRecord, setTamperAlarmCfg),
    CFG_ROW(Set, (201), "KORVAL_SET_MOTIONALARM", 868, In, ChannelRecord, setMotionAlarmCfg),
    CFG_ROW(Set, (203), "KORVAL_SET_CROSSLINEALARM", 180, In, ChannelRecord, setCrossLineAlarmCfg),
    CFG_ROW(Set, (205), "KORVAL_SET_INTRUSIONALARM", 596, In, ChannelRecord, setIntrusionAlarmCfg),
    CFG_ROW(Set, (231), "KORVAL_SET_FOCUSINFO", 20, In, ChannelRecord, setFocusInfo),
    CFG_ROW(Set, (233), "KORVAL_SET_IRCUTFILTERINFO", 20, In, ChannelRecord, setIrCutFilterInfo),
    CFG_ROW(Set, (235), "KORVAL_SET_DEFOGGINGINFO", 72, In, ChannelRecord, setDefoggingInfo),
    CFG_ROW(Set, (236), "KORVAL_SET_CHL_IMAGE_ENHANCE", 280, Out, ChannelRecord, setImageEnhance),
    CFG_ROW(Set, (241), "KORVAL_SET_AUDIOIN_CFG", 4768, Out, ChannelRecord, setAudioInputCfg),
    CFG_ROW(Set, (261), "KORVAL_SET_DST_CFG", 168, Out, Record, setDSTCfg),
    CFG_ROW(Set, (271), "KORVAL_SET_RECORDPLANINFO", 8984, Out, ChannelRecord, setVideoPlanConfig),
    CFG_ROW(Set, (272), "KORVAL_SET_SNAPSHOT_CFG", 280, Out, ChannelRecord, setVideoSnapshotCfg),
    CFG_ROW(Set, (281, 283, 285, 287, 289, 291, 293, 299, 301, 303), "KORVAL_SET_WEEKPLANINFO", 4936, Out,
            CommandRecord, setWeekPlanInfo),
    CFG_ROW(Set, (295, 297), "KORVAL_SET_INPUTSWITCHES_WEEKPLAN", 5068, Out, SwitchPlan, setSwitchWeekPlan),
    CFG_ROW(Set, (331), "KORVAL_SET_SERIAL_CFG", 520, Out, Record, setSerialPort),
    CFG_ROW(Set, (341), "KORVAL_SET_AUDIO_DECODE_STATUS", 28, Out, ChannelRecord, setChnAudioDecodeStatus),
    CFG_ROW(Set, (401), "KORVAL_SET_VIDEO_LOSS_RULE_INFO", 260, Out, ChannelRecord, setVideoLossRuleInfo),
    CFG_ROW(Set, (411, 431, 451), "LINKAGE_ACTIONS", 657656, Out, CommandRecord, setLinkageActionList),
    CFG_ROW(Set, (421), "KORVAL_SET_TAMPER_DETECTION_RULE_INFO", 268, Out, ChannelRecord, setTamperDetectionRuleInfo),
    CFG_ROW(Set, (433), "KORVAL_TEMP_DETECTION_RULE_INFO_S", 54564, Out, ChannelRecord, setTempDetectionRuleInfo),
    CFG_ROW(Set, (435), "KORVAL_TEMP_DETECTION_BLACKBODY_INFO_S", 532, Out, ChannelRecord,
            setTempDetectionBlackBodyInfo),
    CFG_ROW(Set, (437), "KORVAL_TEMP_DETECTION_CORRECT_INFO_S", 524, Out, ChannelRecord, setTempDetectionCorrectInfo),
    CFG_ROW(Set, (439), "KORVAL_TEMP_DETECTION_UNIT_INFO_S", 516, Out, ChannelRecord, setTempDetectionUnitInfo),
    CFG_ROW(Set, (441), "KORVAL_SET_MOTION_DETECTION_AREA_TYPE", 132, Out, ChannelRecord, setMotionDedectionAreaType),
    CFG_ROW(Set, (443), "KORVAL_SET_MOTION_DETECTION_AREA_GRID_INFO", 1056, Out, ChannelRecord,
            setMotionDedectionAreaGridInfo),
    CFG_ROW(Set, (445), "KORVAL_SET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST", 1444, Out, ChannelRecord,
            setMotionDedectionAreaRectInfoList),
    CFG_ROW(Set, (461), "KORVAL_SET_INPUT_SWITCHES_LINKAGE_ACTIONS", 657916, Out, InputLinkage, setLinkageActionList),
    CFG_ROW(Set, (474), "KORVAL_SET_HDD_SMART_INFO", 136, Out, Record, setHDDSmartCheckInfo),
    CFG_ROW(Set, (476), "KORVAL_SET_RAID_STATUS_V30", 132, Out, Record, setRAIDStatusV30),
    CFG_ROW(Set, (481), "KORVAL_SET_CLOUD_CONVENIENT_ACCS_STATUS", 4, Out, Value, setConvenientAccsStatus),
    CFG_ROW(Set, (483), "KORVAL_PHOTO_SERVER_CFG_INFO", 1844, Out, ChannelRecord, setPhotoServerConfigInfo),
    CFG_ROW(Set, (485), "KORVAL_SET_ENHANCED_CONFIG", 516, Out, Record, setEnhancedConfigInfo),
    CFG_ROW(Set, (487), "KORVAL_SET_INTELLIGENT_SERVER_INFO", 5476, Out, ChannelRecord, setIntelligentServerInfo),
    CFG_ROW(Set, (491), "KORVAL_MOTION_INTERVAL_INFO_S", 520, Out, ChannelRecord, setMotionIntervalInfo),
    CFG_ROW(Set, (493), "KORVAL_SET_MANAGER_SERVER_INFO", 2884, Out, Record, setManagerServerCfg),
    CFG_ROW(Set, (495), "KORVAL_SET_VISIBLE_RANGE_INFO", 304, Out, ChannelRecord, setVisibleRangeInfo),
    CFG_ROW(Set, (497), "KORVAL_SET_RESET_PWD_VERTIFY_INFO", 768, Out, Record, setResetPwdVertifyInfo),
    CFG_ROW(Set, (499), "KORVAL_SET_CHL_STORAGE_QUOTA_INFO", 300, Out, ChannelRecord, setChlStorageQuota),
    CFG_ROW(Set, (502), "KORVAL_SET_CUSTOM_PROTOCOL_INFO", 2648, Out, ChannelRecord, setCustomProtocolcfgInfo),
    CFG_ROW(Set, (505), "KORVAL_SET_CHL_STORAGE_STRATEGY", 1320, Out, ChannelRecord, setChlStorageStrategy),
    CFG_ROW(Set, (506), "KORVAL_SET_BACKFOCUS", 264, Out, Record, setBackFocus),
    CFG_ROW(Set, (509), "KORVAL_SET_SMART_ATTR_MONITOR", 1672, Out, ChannelRecord, setSmartAttrMonitor),
    CFG_ROW(Set, (513), "KORVAL_SET_DEVICE_TIME_SYNCMODE", 260, Out, Record, setDeviceTimeSyncmode),
    CFG_ROW(Set, (515), "KORVAL_SET_IMAGE_SCENE_AUTO_SWITCH_INFO", 260, Out, ChannelRecord, setSceneAutoSwitchInfo),
    CFG_ROW(Set, (517), "KORVAL_SET_IMAGE_CURRENT_SCENE_TEMPLATE_INFO", 260, Out, ChannelRecord,
            setCurrentSceneTemplateInfo),
    CFG_ROW(Set, (519), "KORVAL_SET_IMAGE_DEFAULT_SCENE_TEMPLATE_INFO", 260, Out, ChannelRecord,
            setDefaultSceneTemplateInfo),
    CFG_ROW(Set, (521), "KORVAL_SET_IMAGE_ALL_SCENE_INFO", 18840, Out, ChannelRecord, setSceneInfoList),
    CFG_ROW(Set, (523), "KORVAL_SET_IMAGE_SPECIFIC_SCENE_INFO", 3716, Out, ChannelRecord, setSceneInfo),
    CFG_ROW(Set, (525), "KORVAL_SET_ATTR_COLLECT_INFO", 1732, Out, ChannelRecord, setAttrCollectInfo),
    CFG_ROW(Set, (527), "KORVAL_SET_SYS_TIMECFG", 240, Out, ChannelRecord, setSystemTimeCfgV30),
    CFG_ROW(Set, (529), "KORVAL_SET_NTPCFG_V30", 1576, Out, ChannelRecord, setNTPCfgListV30),
    CFG_ROW(Set, (531), "KORVAL_SET_DEVICE_TIME_SYNCMODE_EX", 260, Out, ChannelRecord, setDeviceTimeSyncmodeV30),
    CFG_ROW(Set, (533), "KORVAL_SET_AREA_PEOPLE_COUNT_RULE_INFO", 528, Out, ChannelRecord, setAreaPeopleCountRuleInfo),
    CFG_ROW(Set, (535), "KORVAL_SET_LINE_PEOPLE_COUNT_RULE_INFO", 528, Out, ChannelRecord, setLinePeopleCountRuleInfo),
    CFG_ROW(Set, (537), "KORVAL_SET_LINE_PEOPLE_COUNT_RESET_INFO", 324, Out, ChannelRecord,
            setLinePeopleCountResetInfo),
    CFG_ROW(Set, (540, 543, 546), "KORVAL_SET_CROWD_DENSITY_GROUP_LINKAGE_ACTIONS", 657916, Out, GroupLinkage,
            setLinkageActionList),
    CFG_ROW(Set, (549), "KORVAL_ZOOM_FOCUS_POS_S", 272, Out, ChannelRecord, setPTZZoomFocusPos),
    CFG_ROW(Set, (550), "KORVAL_SET_PTZ_AREA_FOCUS_POS", 16, Out, ChannelRecord, setPTZAreaFocusPos),
    CFG_ROW(Set, (552), "KORVAL_SET_KVM_STATUS", 4, Out, ChannelRecord, setZRKVMStatus),
    CFG_ROW(Set, (554), "KORVAL_SET_OSD_CONTENT_CFG_EX", 281736, In, ChannelRecord, setOSDContentEx),

    // ---- KORVAL_GetDeviceCapability
    CFG_CAP_ROW((1), "KORVAL_CAP_VIDEO_ENCODE", 4752, ChannelRecord, getVideoEncodeCap, 0),
    CFG_CAP_ROW((2), "KORVAL_CAP_OSD", 780, ChannelRecord, getOSDCap, 0),
    CFG_CAP_ROW((3), "KORVAL_CAP_SMART", sizeof(SmartCapInfo), ChannelRecord, getSmartCapInfo,
                sizeof(SmartCapInfo)),
    CFG_CAP_ROW((4), "KORVAL_CAP_VIDEO_ENCODE_EX", 12612, ChannelRecord, getVideoStreamCap, 0),
    CFG_CAP_ROW((5), "KORVAL_CAP_IMAGE", 15328, ChannelRecord, getImageCap, 0),
    CFG_CAP_ROW((6), "KORVAL_CAP_AUDIO", 11024, ChannelRecord, getAudioCap, 0),
    CFG_CAP_ROW((7), "KORVAL_CAP_VIDEO_SNAP", 396, ChannelRecord, getVideoSnapCap, 0),
    CFG_CAP_ROW((10), "KORVAL_CAP_FACE_RECOGNAZE", 260, Record, getFaceRegcognizeCap, 260),
    CFG_CAP_ROW((11), "KORVAL_NIC_CAP_INFO_S", 652, Record, getDevNICCap, 0),
    CFG_CAP_ROW((12), "KORVAL_EXCP_ALARM_CAP_INFO_S", 772, Record, getExceptionAlarmCap, 0),
    CFG_CAP_ROW((13), "KORVAL_CHN_ALARM_CAP_INFO_S", 1956, ChannelRecord, getChannelsAlarmCap, 0),
    CFG_CAP_ROW((14), "KORVAL_SYS_CAPABILITY_S", 2064, Record, getSysCapability, 0),
    CFG_CAP_ROW((15), "KORVAL_PACS_CAP_INFO_S", 132, Record, getPACSCap, 0),
    CFG_CAP_ROW((16), "KORVAL_CAP_SMART_MANAGEMENT", 296, Record, getManagementCap, 0),
    CFG_CAP_ROW((17), "KORVAL_CAP_SMART_ALARM_RELATED", 276, Record, getAlarmRelatedDataCap, 0),
    CFG_CAP_ROW((18), "KORVAL_CAP_SEARCH_BY_IMAGE", 288, Record, getSearchByImageCap, 0),
    CFG_CAP_ROW((19), "KORVAL_CAP_FACE_SEARCH", 268, Record, getFaceSearchCap, 0),
    CFG_CAP_ROW((20), "KORVAL_CAP_PERSON_SEARCH", 268, Record, getPersonSearchCap, 0),
    CFG_CAP_ROW((21), "KORVAL_CAP_VEHICLE_SEARCH", 268, Record, getVehicleSearchCap, 0),
    CFG_CAP_ROW((22), "KORVAL_CAP_NON_MOTOR_VEHICLE_SEARCH", 268, Record, getNonMotorVehicleSearchCap, 0),
    CFG_CAP_ROW((23), "KORVAL_USER_MANAGE_CAP_INFO_S", 264, Record, getUserManageCapabilities, 0),
    CFG_CAP_ROW((24), "KORVAL_DEVICE_CAPABILITY_S", 520, Record, getPacsCapability, 0),

    // ---- KORVAL_GetDevConfig_V30
    CFG_ROW(CapabilityList, (1), "KORVAL_CMD_V30_GET_SMART_CAP", 520, Out, ModeRecord, getSmartCapList),
    CFG_ROW(CapabilityList, (2), "KORVAL_CMD_V30_GET_IMAGE_CAP", 520, Out, ModeRecord, getImageCapList),
    CFG_ROW(CapabilityList, (3), "KORVAL_CMD_V30_GET_VIDEO_SNAP_CAP", 520, Out, ModeRecord, getVideoSnapCapList),
    CFG_ROW(CapabilityList, (4), "KORVAL_CMD_V30_GET_VIDEO_CAP", 520, Out, ModeRecord, getVideoCapList),
    CFG_ROW(CapabilityList, (5), "KORVAL_CMD_V30_GET_PTZ_CAP", 520, Out, ModeRecord, getPTZCapList),
    CFG_ROW(CapabilityList, (6), "KORVAL_CMD_V30_GET_ALARM_CAP", 520, OutOneBlank, ModeRecord, getAlarmCapList),
};

#undef CFG_CAP_ROW
#undef CFG_ROW
#undef CFG_CODES_

}  // namespace

const CfgCommand *findCfgCommand(CfgDispatcher enDispatcher, uint32_t udwCode)
{
    if (udwCode == 0) {
        return nullptr;  // no command; 0 also ends a row's codes
    }
    for (const CfgCommand &row : kCommands) {
        if (row.enDispatcher != enDispatcher) {
            continue;
        }
        for (uint32_t udwRowCode : row.audwCodes) {
            if (udwRowCode == 0) {
                break;
            }
            if (udwRowCode == udwCode) {
                return &row;
            }
        }
    }
    return nullptr;
}

const CfgCommand *cfgCommands(uint32_t &udwCount)
{
    udwCount = static_cast<uint32_t>(sizeof(kCommands) / sizeof(kCommands[0]));
    return kCommands;
}

uint32_t _getSysUtcTime_(CVudAdaice &dev, int64_t *pddwSeconds)
{
    if (pddwSeconds == nullptr) {
        return KORVAL_E_INVALID_PARAM;
    }
    SystemTimeInfo stTime;
    std::memset(&stTime, 0, sizeof(stTime));
    const uint32_t udwRet = dev.getSystemTimeCfg(&stTime);
    if (udwRet != 0) {
        KLOG_ERR("Get system utc time fail, retcode : %d, userID : %p", static_cast<int>(udwRet),
                 static_cast<void *>(&dev));
        return udwRet;
    }
    struct tm stTm;
    if (!calendarToTm(stTime.dwYear, stTime.dwMonth, stTime.dwDay, stTime.dwHour, stTime.dwMinute, stTime.dwSecond,
                      stTm)) {
        KLOG_ERR("Get system utc time fail, year : %d, month : %d, userID : %p", stTime.dwYear, stTime.dwMonth,
                 static_cast<void *>(&dev));
        return kErrUnspecified;
    }
    stTm.tm_isdst = 0;
    *pddwSeconds = static_cast<int64_t>(mktime(&stTm));
    return 0;
}

}  // namespace ns_Velkit
