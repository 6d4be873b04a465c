// The device interface behind every user handle. Each exported device
// function calls exactly one of its operations; the two device classes
// (ONVIF and Ovra) override what they support and leave the rest to the
// shared stub bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "KorvalSDK.h"
#include "common/bp/velkit_def.h"
#include "base/kv_rsa.h"
#include "src/core/DevLoginInfo.h"
#include "src/core/SnapShotRequest.h"
#include "src/core/digest_cache.h"
#include "common/base/korval_errors.h"

namespace ns_Velkit {

class CBaseQuery;
class CKeepAliveSteps;
using QueryHold = std::shared_ptr<CBaseQuery>;  // a list held by a FindNext
// Records of the channel-list, stream URL and recording operations
// (src/ovra/system/unfiled_chn_records.h, src/ovra/media/media_url_records.h).
struct OvraVideoChlInfo;
struct OvraVideoChlInfoEx;
struct OvraVideoChnQuery;
struct OvraVideoChnModifyList;
struct OvraModifyResultList;
struct OvraChnNameInfo;
class CDevChnQryList;
class CDevVideoChnInfoQryList;
class CDevCapbilityQryList;
class CSystemCapbilityQryList;
struct OvraPreviewInfo;
struct OvraPlayBackCond;
struct OvraPlaybackUrlCond;
struct OvraBroadcastChnList;
struct OvraBroadcastGroupState;
struct OvraBroadcastModify;
struct OvraBroadcastCtrl;
struct OvraManualRecordCfg;
struct OvraMonthInfo;
struct OvraMonthStatus;
struct OvraChannelSet;
struct OvraEventRecordParam;
struct OvraListQueryResult;
struct OvraAudioInputCfg;
class CEventRecordInfo;
class CSDKInfoList;
class CRecordQryList;
class CAlarmPicQryList;
class COrgQryList;
class COrgChnQryList;
class CDevInfoQryList;
class CDiscoverDevInfoQryList;
class CDevChlInfoQryList;
class CRolePermissionList;
class CRoleList;
class CRoleBaseList;
class CUserDetailInfoList;
class CScheduleRecordList;
class CCDNChlQryList;
class CTimeTemplateBaseInfoList;
class CExcpAlarmCapQryList;
class CAlarmPlanInfoList;
class CCustomAlarmQryList;
class CRecordLabelQryList;
class CRecordLockInfoList;
class CUpgradeStatusQryList;
class CViewQryList;
class CViewResQryList;
class CZRViewPlansInfoQryList;
class CZRScenesPlansInfoQryList;
class CAlarmTaskQryList;
class CEMapPicQryList;
class CEMapMarkerQryList;
class CDCSchemeResQryList;
class CFaceFeatureQryList;
class CFaceDBImportQryList;
class CAbnChgRuleInfoQryList;
class CPassRecordList;
class CTmpVehChgRecordList;
class CChnPermissionQryList;
class CLogQryList;
class CLogQryListV30;
class CAlarmLogQryList;
class CACSPersonInfoQryList;
class CACSPersonCardQryList;
class CACSCardList;
class CACSPersonBlackListInfoQryList;
class CACSPermissionGroupList;
class CACSAttendanceLogInfoQryList;
class CACSVisitLogInfoQryList;
class CDoorDetailInfoQryList;
class CAttendanceRecordQryList;
class CACSPermissionStatus;
class CAlarmQryList;
class CAlarmRelatedDataList;
class COutputSwitchStatusQryList;
class CVideoCapbilityQryList;
class CDiagnosisInfoList;
class CAlarmInputQryList;
class CAlarmOutputQryList;
class CAudioFileInfoQryList;
class CRelatedChannelQryList;
class CPersonAndVehicleLibQryList;
class CPersonInfoQryList;
class CFaceRecordDetailList;
class CVehicleRecordInfoList;
class CNonMotorVehicleRecordList;
class CPersonPassRecordList;
class CFaceAndVehicleMonitorList;
class CLinkageAction;
class CMonitorResultList;
class CMemberMonitorStatusList;
class CPersonLibCustomAttrList;
class CPersonVerifyInfoList;
class CStructDataInfoList;
class CVehicleLibMemberQryList;
class CPersonLibSyncInfoList;
class CPersonSyncInfoList;
class CVehicleSyncInfo;
class CMemberStatusInfo;
class CTrafficStatisticQryList;
class CCrowdDensityGroupQryList;
class CIPMPlayerProgramInfoQryList;
class CIPMPlayerNameList;
class CIPMPlayerBasicInfoQryList;
class CIPMPublishInfoList;
class CIPMPublishCheckList;
class CIPMProgramBasicInfoQryList;
class CIPMProgramPageInfoQryList;
class CIPMOrderPlanInfoQryList;
class CIPMMediaMaterialInfoList;
class CIPMSubSystemQryList;
class CIPMDeviceBindQryList;
class CIPMTableDataList;
class CPicDataQryList;
class CObjectSearchDataQryList;
class CSearchResultList;
class CZRTVWallCfgQryList;
class CZRTVWallCfgQryList_V30;
class CWndInfoList;
class CZRWndInfoQryList;
class CZRDecodeInfoList;
class CZRTVWallBaseMapQryList;
class CWiredCfgList;
class CRecvCardsStatusInfoList;
class CStreamInfoList;
class CLiveBindSourceList;
class CSequenceBindSourceList;
class CSequenceStatusList;
class CScenesPlansInfoList;
class CZRVirtualLEDInfoQryList;
class CZRSceneInfoQryList;
class CAudioOutChnQryList;

// Protocol types understood by CVudAdaice::CreateDevice.
constexpr int32_t kProtocolOnvif = 0;
constexpr int32_t kProtocolOvra = 1;
// The protocol of a device object that speaks neither.
constexpr int32_t kProtocolNone = -1;

class CVudAdaice;
// The makers of the device classes, one per protocol type, each defined
// beside its class: the interface creates the classes without knowing them.
CVudAdaice *makeOnvifDevice();
CVudAdaice *makeOvraDevice();

// A stored callback of any signature; the exports cast it back to their own
// type, which gives back the very pointer they stored.
using KvCallback = void (*)();

class CVudAdaice : public CRefObject {
public:
    CVudAdaice() = default;
    ~CVudAdaice() override = default;

    // A new, unregistered and not logged-in device object with reference
    // count 1: protocol 0 ONVIF, 1 Ovra, anything else (or no memory) null.
    // The device type does not choose the class.
    static CVudAdaice *CreateDevice(int32_t dwProtocolType, int32_t dwDevType);

    // The protocol the object speaks to its device, the type CreateDevice
    // made it of: a session is one login of one protocol.
    virtual int32_t protocolType() const;

#define KV_OP(ret, name, params, args, stub) virtual ret name params;
#include "src/core/vudadaice_ops.def"
#undef KV_OP

    // The keep-alive as steps (src/core/keepalive_steps.h), so that the
    // keep-alive threads can keep many devices alive at once without a
    // thread per exchange; a class whose keep-alive talks to the device
    // offers it. Null: the threads call keepAlive themselves.
    virtual std::unique_ptr<CKeepAliveSteps> keepAliveSteps();
};

}  // namespace ns_Velkit
