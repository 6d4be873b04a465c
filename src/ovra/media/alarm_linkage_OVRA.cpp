// Alarm area: the linkage actions of an alarm source, and the linkage
// actions of an alarm plan's rules to and from their JSON array.
#include <cjson/cJSON.h>

#include <string>

#include "base/json_func.h"
#include "common/base/common_utils.h"
#include "common/bp/log_writer.h"
#include "src/ovra/media/alarm_OVRA.h"
#include "src/ovra/request/ovra_request.h"
#include "src/ovra/request/ovra_request_read.h"

namespace ns_Velkit {

namespace {

constexpr uint32_t kInvalidParam = 102;
constexpr uint32_t kNodeMissing = 204;
constexpr uint32_t kBadReply = 202;

// Hand-built: an action's parameter keys depend on its ActID, and output numbers split and join by device kind.
// ---- what both action records share

constexpr OvraField kPreset[] = {
    OVRA_I32(LinkagePreset, dwChannelID, "ChannelID"),
    OVRA_I32(LinkagePreset, dwPresetID, "PresetID"),
};

// Types 1 to 3. Together with isRecorder this leaves a third group, such as 4, 100 or 104, for
// which both answer false; the plan functions treat that group separately, while splitSrcOutput
// handles it like a recorder.
bool isCamera(uint32_t udwDevType)
{
    return udwDevType >= 1 && udwDevType <= 3;
}

bool isRecorder(uint32_t udwDevType)
{
    return udwDevType >= 101 && udwDevType <= 103;
}

// The reply's "Num" of a parameter object, 0 when missing or negative.
uint32_t paramCount(const cJSON *pParam)
{
    // Read as signed so that a negative count shows up as such. Taken as unsigned, -1 would become
    // 4294967295 and pass every "smaller" limit as the largest value.
    int32_t dwNum = 0;
    (void)CJsonFunc::GetINT32(pParam, "Num", dwNum);
    return dwNum > 0 ? static_cast<uint32_t>(dwNum) : 0;
}

uint32_t smaller(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// The output switch numbers of "IDs" (at most udwCapacity, and no more than
// "Num" says), each split by split(number, entry); the count is the entries
// filled, or "Num" within the capacity when there is no list.
template <typename Split>
uint32_t readOutputSwitches(const cJSON *pParam, uint32_t udwCapacity, LinkageOutputSwitch *pEntries, Split split)
{
    const uint32_t udwNum = paramCount(pParam);
    const cJSON *pIDs = jsonMember(pParam, "IDs");
    if (!cJSON_IsArray(pIDs)) {
        // Without a list split is not called, so the entries keep what the caller had in them.
        return smaller(udwNum, udwCapacity);
    }
    uint32_t i = 0;
    // The smallest of three limits: with Num 5, three numbers in IDs and room for more, three
    // entries are filled. The capacity is what keeps pEntries[i] inside its array.
    const uint32_t udwFill = smaller(smaller(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pIDs))), udwCapacity);
    for (const cJSON *pItem = pIDs->child; pItem != nullptr && i < udwFill; pItem = pItem->next, ++i) {
        split(CJsonFunc::GetUIntFromJson(pItem), pEntries[i]);
    }
    return i;
}

// "Num" and, when it is not 0, "IDs" with one number per entry.
template <typename Join>
bool writeOutputSwitches(cJSON *pParam, uint32_t udwNum, const LinkageOutputSwitch *pEntries, Join join)
{
    // Num goes out even when it is 0; only IDs is left out then. The count is not checked against
    // the array here, so callers must reject a count beyond its room first.
    if (cJSON_AddNumberToObject(pParam, "Num", static_cast<double>(udwNum)) == nullptr) {
        return false;
    }
    if (udwNum == 0) {
        return true;
    }
    // The new array already belongs to pParam, so a failure further down needs no clean-up here:
    // what was built is freed with the tree around it.
    cJSON *pIDs = cJSON_AddArrayToObject(pParam, "IDs");
    if (pIDs == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateNumber(static_cast<double>(join(pEntries[i])));
        if (pItem == nullptr) {
            return false;
        }
        // Hands the number node to the array, which frees it from now on.
        cJSON_AddItemToArray(pIDs, pItem);
    }
    return true;
}

// An object {"ActID", "ActParam": {}} appended to the array; the parameter
// object, or null when nothing could be made.
cJSON *appendAction(cJSON *pActions, uint32_t udwActID, bool bWithParam)
{
    cJSON *pAction = cJSON_CreateObject();
    if (pAction == nullptr) {
        return nullptr;
    }
    // Attached before it is filled, so that the caller's tree owns it from the start. When a later
    // step fails, an incomplete action remains in the array and the caller has to discard the
    // tree.
    cJSON_AddItemToArray(pActions, pAction);
    if (cJSON_AddNumberToObject(pAction, "ActID", static_cast<double>(udwActID)) == nullptr) {
        return nullptr;
    }
    // With bWithParam false the action itself is returned, merely as a sign of success. Writing
    // parameters into it would place them beside ActID instead of inside ActParam.
    return bWithParam ? cJSON_AddObjectToObject(pAction, "ActParam") : pAction;
}

// ---- the actions of an alarm source

constexpr uint32_t kMaxActions = KORVAL_MAX_LINKAGE_ACTION_NUM;

// Num has a write row of its own next to the list row. On reading, the list row alone provides
// count and values.
constexpr OvraField kSrcChannels[] = {
    OVRA_U32(LinkageActionInfo, udwChannelNum, "Num").writeOnly(),
    OVRA_VALUES(LinkageActionInfo, udwChannelNum, audwChannelID, "Num", "IDs", OvraType::U32)
        .count(OvraCount::ClampToKey)
        .countApart()
        .nonZero(),
};
constexpr OvraField kSrcEnabled[] = {OVRA_I32(LinkageActionInfo, dwEnabled, "Enabled")};
constexpr OvraField kSrcPresets[] = {
    OVRA_ARRAY(LinkageActionInfo, udwPresetNum, astPreset, "Num", "ChannelPresetList", kPreset)
        .count(OvraCount::ClampToKey),
};

// The first four kinds have parameters. Bare stands for an action written as its ActID alone, Skip
// for one that is not written at all; when reading, both keep just the ActID.
enum class SrcKind { Channels, Enabled, Presets, Outputs, Bare, Skip };

// These numbers hold for alarm sources only. Plans number differently: 6 is a channel list here
// but a snapshot list in kPlanActions, so the two mappings cannot be merged.
SrcKind srcKind(uint32_t udwActID)
{
    switch (udwActID) {
    case 0:
    case 3:
    case 6:
        return SrcKind::Channels;
    case 1:
    case 2:
    case 7:
        return SrcKind::Enabled;
    case 4:
        return SrcKind::Presets;
    case 5:
        return SrcKind::Outputs;
    default:
        // What arrives here is 8 and above. 8 to 14, 16 and 17 are Bare; 15 and everything from 18
        // on is Skip.
        return udwActID == 15 || udwActID > 17 ? SrcKind::Skip : SrcKind::Bare;
    }
}

// A recorder numbers its output switches ID x 100 + index; a camera has one
// device, ID 1.
void splitSrcOutput(uint32_t udwDevType, uint32_t udwNumber, LinkageOutputSwitch &stOut)
{
    // For a recorder 203 splits into ID 2 and index 3. For a camera the ID is fixed at 1 and the
    // index is still the last two digits, so 3 becomes ID 1, index 3.
    const int32_t dwNumber = static_cast<int32_t>(udwNumber);
    stOut.udwID = isCamera(udwDevType) ? 1u : static_cast<uint32_t>(dwNumber / 100);
    stOut.udwIndex = static_cast<uint32_t>(dwNumber % 100);
}

void readSrcAction(const cJSON *pAction, uint32_t udwDevType, LinkageActionInfo &stAct)
{
    (void)CJsonFunc::GetUIntByKey(pAction, "ActID", stAct.udwActID);
    // ActID has to be read before this point, as it decides which table applies to ActParam. An
    // action without parameters is complete with its ID.
    const cJSON *pParam = jsonMember(pAction, "ActParam");
    if (pParam == nullptr) {
        return;
    }
    switch (srcKind(stAct.udwActID)) {
    case SrcKind::Channels:
        (void)ovraReadRecord(pParam, kSrcChannels, stAct);
        break;
    case SrcKind::Enabled:
        (void)ovraReadRecord(pParam, kSrcEnabled, stAct);
        break;
    case SrcKind::Presets:
        (void)ovraReadRecord(pParam, kSrcPresets, stAct);
        break;
    case SrcKind::Outputs:
        // The count is replaced by the number of entries really filled; the lambda carries the
        // device type along, because the numbers cannot be split without it.
        stAct.udwOutputSwitchNum = readOutputSwitches(
            pParam, KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM, stAct.astOutputSwitch,
            [udwDevType](uint32_t v, LinkageOutputSwitch &stOut) { splitSrcOutput(udwDevType, v, stOut); });
        break;
    default:
        break;
    }
}

// 0, 102 for a channel list beyond its room, or 105.
uint32_t writeSrcAction(cJSON *pActions, const LinkageActionInfo &stAct, uint32_t udwCommand)
{
    const SrcKind enKind = srcKind(stAct.udwActID);
    // Reports success without adding anything, so setLinkageActionList goes on with the next
    // action.
    if (enKind == SrcKind::Skip) {
        return 0;
    }
    // Too many presets or output switches drop just this action, with a warning, while too many
    // channels further down fail the whole call. All these checks precede appendAction, so a
    // refused action leaves no trace in the array.
    if (enKind == SrcKind::Presets && stAct.udwPresetNum > KORVAL_MAX_LINKAGE_PRESET_NUM) {
        KLOG_WAR("Set PresetAct, udwNum : %u, MaxNum:%u", stAct.udwPresetNum, KORVAL_MAX_LINKAGE_PRESET_NUM);
        return 0;
    }
    if (enKind == SrcKind::Outputs && stAct.udwOutputSwitchNum > KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM) {
        KLOG_WAR("Set OutputSwitchAct, udwNum : %u, MaxNum:%u", stAct.udwOutputSwitchNum,
                 KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM);
        return 0;
    }
    if (enKind == SrcKind::Channels && stAct.udwChannelNum > KORVAL_MAX_LINKAGE_CHANNEL_NUM) {
        KLOG_ERR("Set linkage action detail info fail, Invalid param,udwChannelNum: %u, dwCommand:%u",
                 stAct.udwChannelNum, udwCommand);
        return KORVAL_E_INVALID_PARAM;
    }
    // For a Bare action this is the action object itself; the switch then falls to its default and
    // adds nothing to it.
    cJSON *pParam = appendAction(pActions, stAct.udwActID, enKind != SrcKind::Bare);
    if (pParam == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    switch (enKind) {
    case SrcKind::Channels:
        return ovraWriteRecord(pParam, kSrcChannels, stAct);
    case SrcKind::Enabled:
        return ovraWriteRecord(pParam, kSrcEnabled, stAct);
    case SrcKind::Presets:
        return ovraWriteRecord(pParam, kSrcPresets, stAct);
    case SrcKind::Outputs:
        // Joins the pair back into one number, ID 2 and index 3 giving 203. The array cannot be
        // overrun, as the count was checked above.
        return writeOutputSwitches(pParam, stAct.udwOutputSwitchNum, stAct.astOutputSwitch,
                                   [](const LinkageOutputSwitch &s) { return s.udwID * 100u + s.udwIndex; })
                   ? 0
                   : KORVAL_E_NO_MEMORY;
    default:
        return 0;
    }
}

// The URL of a command's resource: 0, or the look-up's code (logged).
uint32_t linkagePath(const char *pszVerb, uint32_t udwCommand, uint32_t udwNumber, OvraPath<1024> &path)
{
    std::string strFormat;
    const uint32_t udwRet = CAlarmOVRA::getLinkageActionURL(udwCommand, strFormat);
    if (udwRet != 0) {
        // The cast to signed makes the look-up's -1 appear as -1 in the log and not as a ten-digit
        // number. On this way out path is left as it came in.
        KLOG_ERR("%s linkage action Url fail, retcode : %d, dwCommand:%d", pszVerb, static_cast<int32_t>(udwRet),
                 static_cast<int32_t>(udwCommand));
        return udwRet;
    }
    // The formats are the table's own, each with one %d.
    path = OvraPath<1024>(strFormat.c_str(), static_cast<int32_t>(udwNumber));
    return 0;
}

// ---- the actions of a plan's rule

constexpr OvraField kPlanPresets[] = {
    OVRA_U32(PlanLinkageAction, udwPresetNum, "Num").writeOnly(),
    OVRA_ARRAY(PlanLinkageAction, udwPresetNum, astPreset, "Num", "ChannelPresetList", kPreset)
        .count(OvraCount::ClampToKey)
        .countApart()
        .nonZero(),
};
constexpr OvraField kPlanVoice[] = {
    OVRA_I32(PlanLinkageAction, udwVoiceEnabled, "Enabled"),
    OVRA_TEXT(PlanLinkageAction, szVoiceTextContent, "VoiceTextContent"),
};
// UploadCloudEnable takes two rows, one for each direction, so the table has five rows for four
// keys. kSnapshots has to state that number.
constexpr OvraField kSnapshot[] = {
    OVRA_U32(PlanSnapshotParam, udwChannelID, "ChannelID"),
    OVRA_I64(PlanSnapshotParam, ddwInterval, "Interval"),
    OVRA_U32(PlanSnapshotParam, udwMaxSnapshotNum, "MaxSnapshotNum"),
    OVRA_U32(PlanSnapshotParam, udwUploadCloudEnable, "UploadCloudEnable").readOnly(),
    OVRA_I32(PlanSnapshotParam, udwUploadCloudEnable, "UploadCloudEnable").writeOnly(),
};
constexpr OvraField kStorage[] = {
    OVRA_U32(PlanStorageParam, udwChannelID, "ChannelID"),
    OVRA_I64(PlanStorageParam, ddwPreRecordTime, "PreRecordTime"),
    OVRA_I64(PlanStorageParam, ddwPostRecordTime, "PostRecordTime"),
};
constexpr OvraField kTvwallTask[] = {
    OVRA_I32(PlanTvwallTaskParam, dwDuration, "Duration"),
    OVRA_I32(PlanTvwallTaskParam, dwTaskID, "TaskID"),
};
constexpr OvraField kRealplay[] = {
    OVRA_I32(PlanRealplayParam, dwDuration, "Duration"),
    OVRA_I32(PlanRealplayParam, dwChannelID, "ChannelID"),
};

// One of the caller's pointer lists of a plan action.
template <typename Entry, size_t N>
struct PlanList {
    // Pointers to members rather than to data: one constant description serves any action, and the
    // list is reached through stAct.*list.pudwNum and stAct.*list.ppEntries.
    uint32_t PlanLinkageAction::*pudwNum;
    Entry *PlanLinkageAction::*ppEntries;
    const char *pszKey;
    // A reference to the array, so its length N stays part of the type when it is passed on to the
    // record helpers.
    const OvraField (&fields)[N];
    // Used as a format string, so it must contain %d and then %p, matching the arguments in
    // writePlanList. The parse text below it is printed through %s and takes no arguments.
    const char *pszNullLog;   // writing: a count without its list
    const char *pszParseLog;  // reading: a list whose length is not its "Num"
};

// The number in the type must equal the rows of the field table, here the five of kSnapshot; a row
// added there without changing it does not compile. This constant and its three siblings need
// static storage, because ListParam takes them as reference template arguments.
constexpr PlanList<PlanSnapshotParam, 5> kSnapshots{&PlanLinkageAction::udwSnapshotNum,
                                                    &PlanLinkageAction::pstSnapshot,
                                                    "ChannelSnapshotList",
                                                    kSnapshot,
                                                    "chl snap list is null, num:%d, list:%p",
                                                    "parse ChannelSnapshotList fail"};
constexpr PlanList<PlanStorageParam, 3> kStorages{&PlanLinkageAction::udwStorageNum,
                                                  &PlanLinkageAction::pstStorage,
                                                  "ChannelStorageList",
                                                  kStorage,
                                                  "chl storage list is null, num:%d, list:%p",
                                                  "parse ChannelStorageList fail"};
constexpr PlanList<PlanTvwallTaskParam, 2> kTvwallTasks{&PlanLinkageAction::udwTvwallTaskNum,
                                                        &PlanLinkageAction::pstTvwallTask,
                                                        "TvwallTaskList",
                                                        kTvwallTask,
                                                        "tvwall task list is null, num:%d, list:%p",
                                                        "parse TvwallTaskList fail"};
constexpr PlanList<PlanRealplayParam, 2> kRealplays{&PlanLinkageAction::udwRealplayNum,
                                                    &PlanLinkageAction::pstRealplay,
                                                    "RealplayList",
                                                    kRealplay,
                                                    "real play param list is null, num:%d, list:%p",
                                                    "parse realplaylist fail"};

template <typename Entry, size_t N>
uint32_t writePlanList(cJSON *pParam, const PlanLinkageAction &stAct, const PlanList<Entry, N> &list)
{
    // Num is written first and stands alone for an empty list, which may then have a null pointer.
    // A count above 0 without a list is refused with KORVAL_E_NULL_OBJECT; by then Num is already
    // in the object, so the caller must not send it.
    const uint32_t udwNum = stAct.*list.pudwNum;
    const Entry *pEntries = stAct.*list.ppEntries;
    if (cJSON_AddNumberToObject(pParam, "Num", static_cast<double>(udwNum)) == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    if (udwNum == 0) {
        return 0;
    }
    if (pEntries == nullptr) {
        KLOG_ERR(list.pszNullLog, static_cast<int32_t>(udwNum), static_cast<const void *>(pEntries));
        return KORVAL_E_NULL_OBJECT;
    }
    cJSON *pList = cJSON_AddArrayToObject(pParam, list.pszKey);
    if (pList == nullptr) {
        return KORVAL_E_NO_MEMORY;
    }
    for (uint32_t i = 0; i < udwNum; ++i) {
        cJSON *pItem = cJSON_CreateObject();
        if (pItem == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        // The entry joins the list before its fields are written, so an early return below leaves
        // it owned by the tree and nothing leaks.
        cJSON_AddItemToArray(pList, pItem);
        const uint32_t udwRet = ovraWriteRecord(pItem, list.fields, pEntries[i]);
        if (udwRet != 0) {
            return udwRet;
        }
    }
    return 0;
}

// The list's count is its capacity on entry; the reply's "Num" on return.
template <typename Entry, size_t N>
uint32_t readPlanList(const cJSON *pParam, PlanLinkageAction &stAct, const PlanList<Entry, N> &list)
{
    // A reference, because this one field is both the caller's capacity and the answer. A caller
    // that reuses the action must set it to the capacity again before the next read.
    uint32_t &udwNum = stAct.*list.pudwNum;
    Entry *pEntries = stAct.*list.ppEntries;
    uint32_t udwReply = 0;
    (void)CJsonFunc::GetUIntByKey(pParam, "Num", udwReply);
    // With room for 4 and a reply of 6, the count becomes 6 and the code asks for more memory, so
    // the caller can allocate six entries and read again. A null list takes the same way out, even
    // when Num is 0.
    if (udwNum < udwReply || pEntries == nullptr) {
        KLOG_ERR("data num:%d, user num:%d, user data:%p", static_cast<int32_t>(udwReply),
                 static_cast<int32_t>(udwNum), static_cast<void *>(pEntries));
        udwNum = udwReply;
        return KORVAL_E_NEED_MORE_MEMORY;
    }
    udwNum = udwReply;
    const cJSON *pList = jsonMember(pParam, list.pszKey);
    if (pList == nullptr) {
        return 0;
    }
    // Requiring the exact length also bounds the loop below, which has no index test of its own:
    // the items equal udwReply, and that is known not to exceed the caller's capacity.
    if (!cJSON_IsArray(pList) || static_cast<uint32_t>(cJSON_GetArraySize(pList)) != udwReply) {
        KLOG_ERR("%s", list.pszParseLog);
        return kErrBadReply;
    }
    uint32_t i = 0;
    for (const cJSON *pItem = pList->child; pItem != nullptr; pItem = pItem->next, ++i) {
        (void)ovraReadRecord(pItem, list.fields, pEntries[i]);
    }
    return 0;
}

// Output switch numbers of plans by device type: a camera sends 1, a
// recorder ID x 100 + index, any other device the ID.
uint32_t joinPlanOutput(uint32_t udwDevType, const LinkageOutputSwitch &s)
{
    // By device, an entry with ID 2 and index 3 goes out as 1 from a camera, as 203 from a
    // recorder and as 2 from any other type.
    if (isCamera(udwDevType)) {
        return 1;
    }
    return isRecorder(udwDevType) ? s.udwID * 100u + s.udwIndex : s.udwID;
}

void splitPlanOutput(uint32_t udwDevType, uint32_t udwNumber, LinkageOutputSwitch &stOut)
{
    // Only a recorder's number holds an index, so in the other two branches udwIndex keeps what
    // the caller had there. This differs from splitSrcOutput, which sets the index for cameras
    // too.
    if (isCamera(udwDevType)) {
        stOut.udwID = 1;
    } else if (isRecorder(udwDevType)) {
        const int32_t dwNumber = static_cast<int32_t>(udwNumber);
        stOut.udwID = static_cast<uint32_t>(dwNumber / 100);
        stOut.udwIndex = static_cast<uint32_t>(dwNumber % 100);
    } else {
        stOut.udwID = udwNumber;
    }
}

// How the parameters of a plan action travel, both ways; an action without
// a row sends an empty parameter object and reads nothing.
struct PlanActionCodec {
    uint32_t udwActID;
    // Plain function pointers with one signature, so different codecs fit in one constant table.
    // The device type is passed to all of them, although only OutputParam makes use of it.
    uint32_t (*write)(cJSON *pParam, const PlanLinkageAction &stAct, uint32_t udwDevType);
    uint32_t (*read)(const cJSON *pParam, PlanLinkageAction &stAct, uint32_t udwDevType);
};

// Parameters that are fields of the action itself; a reply that lacks some
// leaves them as they were.
template <const auto &fields>
struct RecordParam {
    static uint32_t write(cJSON *pParam, const PlanLinkageAction &stAct, uint32_t)
    {
        return ovraWriteRecord(pParam, fields, stAct);
    }
    // The record helper's code is dropped and 0 returned, so an incomplete parameter object does
    // not stop parseLinkActList.
    static uint32_t read(const cJSON *pParam, PlanLinkageAction &stAct, uint32_t)
    {
        (void)ovraReadRecord(pParam, fields, stAct);
        return 0;
    }
};

// Parameters held in one of the caller's pointer lists.
template <const auto &list>
struct ListParam {
    static uint32_t write(cJSON *pParam, const PlanLinkageAction &stAct, uint32_t)
    {
        return writePlanList(pParam, stAct, list);
    }
    // In contrast to RecordParam, the code is passed on: a list that is too small or of the wrong
    // length ends the parsing of the whole action array.
    static uint32_t read(const cJSON *pParam, PlanLinkageAction &stAct, uint32_t)
    {
        return readPlanList(pParam, stAct, list);
    }
};

// Output switches, numbered by the device's type.
struct OutputParam {
    static uint32_t write(cJSON *pParam, const PlanLinkageAction &stAct, uint32_t udwDevType)
    {
        // Must come before writeOutputSwitches, which trusts the count. Too many switches are an
        // error here, whereas writeSrcAction leaves such an action out and carries on.
        if (stAct.udwOutputSwitchNum > KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM) {
            KLOG_ERR("Invalid param, count : %u, capacity : %u, key : IDs", stAct.udwOutputSwitchNum,
                     KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM);
            return KORVAL_E_INVALID_PARAM;
        }
        return writeOutputSwitches(pParam, stAct.udwOutputSwitchNum, stAct.astOutputSwitch,
                                   [udwDevType](const LinkageOutputSwitch &s) { return joinPlanOutput(udwDevType, s); })
                   ? 0
                   : KORVAL_E_NO_MEMORY;
    }
    // Reading cannot fail: a longer list is cut to the room in astOutputSwitch and the count says
    // how many entries were kept.
    static uint32_t read(const cJSON *pParam, PlanLinkageAction &stAct, uint32_t udwDevType)
    {
        stAct.udwOutputSwitchNum = readOutputSwitches(
            pParam, KORVAL_MAX_LINKAGE_OUTPUT_SWITCH_NUM, stAct.astOutputSwitch,
            [udwDevType](uint32_t v, LinkageOutputSwitch &stOut) { splitPlanOutput(udwDevType, v, stOut); });
        return 0;
    }
};

// Turns a codec type into a table row by taking the addresses of its two static functions; a new
// kind of parameter needs just such a pair and a row in kPlanActions.
template <typename Codec>
constexpr PlanActionCodec planAction(uint32_t udwActID)
{
    return {udwActID, &Codec::write, &Codec::read};
}

// An ActID may appear once only, as the look-up below stops at the first match. The order of the
// rows does not matter.
constexpr PlanActionCodec kPlanActions[] = {
    planAction<RecordParam<kPlanPresets>>(4), planAction<OutputParam>(5),
    planAction<ListParam<kSnapshots>>(6),     planAction<ListParam<kStorages>>(9),
    planAction<RecordParam<kPlanVoice>>(24),  planAction<ListParam<kTvwallTasks>>(26),
    planAction<ListParam<kRealplays>>(27),
};

// Null is a normal answer, meaning the action has no parameters of its own; both callers test for
// it.
const PlanActionCodec *planActionCodec(uint32_t udwActID)
{
    for (const PlanActionCodec &stCodec : kPlanActions) {
        if (stCodec.udwActID == udwActID) {
            return &stCodec;
        }
    }
    return nullptr;
}

}  // namespace

// ---- the actions of an alarm source ----------------------------------------------

uint32_t CAlarmOVRA::getLinkageActionURL(uint32_t udwCommand, std::string &strFormat)
{
    // strFormat is assigned only after a hit, so for an unknown command the caller's string stays
    // as it was.
    const char *pszFormat = tableTextOf(linkageActionUrlTable, udwCommand);
    if (pszFormat == nullptr) {
        KLOG_ERR("Invalid Linkage Action URL Info: udwCommand %u", udwCommand);
        return kErrUnspecified;
    }
    strFormat = pszFormat;
    return 0;
}

uint32_t CAlarmOVRA::getLinkageActionList(uint32_t udwNumber, uint32_t udwCommand,
                                          LinkageActionList *pstLinkageActionList)
{
    if (pstLinkageActionList == nullptr) {
        KLOG_ERR("getLinkageActionList. Invalid param, pstLinkageActionList : %p",
                 static_cast<void *>(pstLinkageActionList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path;
    // Resolved before anything is sent, so an unknown command returns without a request.
    uint32_t udwRet = linkagePath("Get", udwCommand, udwNumber, path);
    if (udwRet != 0) {
        return udwRet;
    }
    LinkageActionList &stList = *pstLinkageActionList;
    // Taken once, ahead of the request, because readSrcAction is a free function and has no access
    // to the login data.
    const uint32_t udwDevType = getLoginInfo().m_udwDevType;
    return ovraRequest(OVRA_HERE, *this, OvraVerb::Get, path, std::string(), [&](const cJSON *pData) -> uint32_t {
        uint32_t udwNum = 0;
        (void)CJsonFunc::GetUIntByKey(pData, "Num", udwNum);
        const cJSON *pActions = jsonMember(pData, "Actions");
        if (!cJSON_IsArray(pActions)) {
            KLOG_ERR("Link Info info is  NULL");
            return KORVAL_E_JSON_NODE;
        }
        // The lower of announced and real length: Num 4 with three actions gives 3. Without Num
        // the result is 0 actions and success, even if the array has items.
        stList.udwNum = smaller(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pActions)));
        if (stList.udwNum > kMaxActions) {
            // The count tells how many the device has; nothing else is read.
            KLOG_ERR("Get linkage action detail info fail, Invalid param,udwNum: %d, dwCommand:%d",
                     static_cast<int32_t>(stList.udwNum), static_cast<int32_t>(udwCommand));
            return KORVAL_E_INVALID_PARAM;
        }
        uint32_t i = 0;
        for (const cJSON *pItem = pActions->child; pItem != nullptr && i < stList.udwNum; pItem = pItem->next, ++i) {
            // The entries are not cleared first. A field for which the reply has no key keeps the
            // caller's value, so a reused list should be zeroed by the caller.
            readSrcAction(pItem, udwDevType, stList.astActions[i]);
        }
        return 0u;
    });
}

uint32_t CAlarmOVRA::setLinkageActionList(uint32_t udwNumber, uint32_t udwCommand,
                                          const LinkageActionList *pstLinkageActionList)
{
    if (pstLinkageActionList == nullptr) {
        KLOG_ERR("setLinkageActionList. Invalid param, pstLinkageActionList : %p",
                 static_cast<const void *>(pstLinkageActionList));
        return KORVAL_E_INVALID_PARAM;
    }
    OvraPath<1024> path;
    uint32_t udwRet = linkagePath("Set", udwCommand, udwNumber, path);
    if (udwRet != 0) {
        return udwRet;
    }
    const LinkageActionList &stList = *pstLinkageActionList;
    // Checked before any JSON is built, and needed because the loop below indexes the fixed array
    // astActions by this count.
    if (stList.udwNum > kMaxActions) {
        KLOG_ERR("Set linkage action detail info fail, Invalid param,udwNum: %d, dwCommand:%d",
                 static_cast<int32_t>(stList.udwNum), static_cast<int32_t>(udwCommand));
        return KORVAL_E_INVALID_PARAM;
    }
    cJSON *pBody = cJSON_CreateObject();
    cJSON *pActions = nullptr;
    // Assumes failure until all three nodes exist. The condition stops at the first one that
    // cannot be made, so no call is given a null parent and a single exit covers every case.
    udwRet = KORVAL_E_NO_MEMORY;
    if (pBody != nullptr && cJSON_AddNumberToObject(pBody, "Num", static_cast<double>(stList.udwNum)) != nullptr &&
        (pActions = cJSON_AddArrayToObject(pBody, "Actions")) != nullptr) {
        udwRet = 0;
        for (uint32_t i = 0; i < stList.udwNum && udwRet == 0; ++i) {
            // The first code other than 0 ends the loop through its condition; the remaining
            // actions are not built and nothing is sent.
            udwRet = writeSrcAction(pActions, stList.astActions[i], udwCommand);
        }
    }
    if (udwRet != 0) {
        // Deleting the root also frees the array and every action attached so far. cJSON_Delete
        // accepts null, which covers a body that could not be created.
        cJSON_Delete(pBody);
        return udwRet;
    }
    return OVRA_SEND_JSON(OvraVerb::Put, path, pBody, true, nullptr);
}

// ---- the actions of a plan's rule --------------------------------------------------

uint32_t CAlarmOVRA::createLinkActList(uint32_t udwNum, const PlanLinkageAction *pstLinkActList,
                                       cJSON *pJsLinkageActionList)
{
    // A null list is refused even when udwNum is 0, so callers with no actions still have to pass
    // a pointer.
    if (pstLinkActList == nullptr || pJsLinkageActionList == nullptr) {
        KLOG_ERR("null pointer, pstLinkActList:%p, pJsLinkageActionList:%p", static_cast<const void *>(pstLinkActList),
                 static_cast<void *>(pJsLinkageActionList));
        return KORVAL_E_NULL_OBJECT;
    }
    const uint32_t udwDevType = getLoginInfo().m_udwDevType;
    for (uint32_t i = 0; i < udwNum; ++i) {
        const PlanLinkageAction &stAct = pstLinkActList[i];
        // Asks for a parameter object every time, so an action without a codec goes out with an
        // empty ActParam, where a Bare source action has none.
        cJSON *pParam = appendAction(pJsLinkageActionList, stAct.udwActID, true);
        if (pParam == nullptr) {
            return KORVAL_E_NO_MEMORY;
        }
        const PlanActionCodec *pCodec = planActionCodec(stAct.udwActID);
        const uint32_t udwRet = pCodec != nullptr ? pCodec->write(pParam, stAct, udwDevType) : 0;
        if (udwRet != 0) {
            // Actions appended so far, including the one that failed, stay in the caller's array;
            // freeing it is up to the caller.
            return udwRet;
        }
    }
    return 0;
}

uint32_t CAlarmOVRA::parseLinkActList(const cJSON *pJsLinkageActionList, const DevLoginInfo &stLoginInfo,
                                      uint32_t &udwNum, PlanLinkageAction *pstLinkActList)
{
    if (pJsLinkageActionList == nullptr || pstLinkActList == nullptr) {
        KLOG_ERR("null pointer, pJsLinkageActionList:%p, pstLinkActList:%p",
                 static_cast<const void *>(pJsLinkageActionList), static_cast<void *>(pstLinkActList));
        return KORVAL_E_NULL_OBJECT;
    }
    // Something other than an array counts as an empty list and not as an error.
    if (!cJSON_IsArray(pJsLinkageActionList)) {
        udwNum = 0;
        return 0;
    }
    // On entry the room in pstLinkActList, from here on the number of actions to read: with room
    // for 4 and six in the array, the first four are taken and the rest ignored without an error.
    udwNum = smaller(udwNum, static_cast<uint32_t>(cJSON_GetArraySize(pJsLinkageActionList)));
    // Comes from the parameter, not from getLoginInfo() as in createLinkActList, so the caller
    // decides which device's numbering applies.
    const uint32_t udwDevType = stLoginInfo.m_udwDevType;
    uint32_t i = 0;
    for (const cJSON *pItem = pJsLinkageActionList->child; pItem != nullptr && i < udwNum;
         pItem = pItem->next, ++i) {
        PlanLinkageAction &stAct = pstLinkActList[i];
        (void)CJsonFunc::GetUIntByKey(pItem, "ActID", stAct.udwActID);
        const cJSON *pParam = jsonMember(pItem, "ActParam");
        // Looked up with the ActID just read. An unknown ID, or an action without ActParam, yields
        // 0 and the loop goes on.
        const PlanActionCodec *pCodec = planActionCodec(stAct.udwActID);
        const uint32_t udwRet = pParam != nullptr && pCodec != nullptr ? pCodec->read(pParam, stAct, udwDevType) : 0;
        if (udwRet != 0) {
            // Stops at the first failing action, with later ones unread. If two lists are too
            // small, the caller learns of the second only after enlarging the first, and udwNum
            // still holds the full number of actions, not those finished.
            return udwRet;
        }
    }
    return 0;
}

}  // namespace ns_Velkit
