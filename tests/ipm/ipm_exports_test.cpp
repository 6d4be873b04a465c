// The publishing exports that act once, one table: each export with each of
// its required pointers null (102 and its text, nothing sent), with a user
// handle nobody logged in (101200), against a server that refuses (its code
// and the export's failure text) and on an ONVIF session (203). Then the
// batches' check of their result room, and two walks against devsim's
// publishing server: a programme added, published and deleted, and a
// material uploaded in chunks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "auth_params.h"
#include "ipm_fixture.h"
#include "ipm/ovra_ipm.h"
#include "src/core/VudAdaice.h"
#include "src/core/sigleObject.h"
#include "src/device/onvif/NetOnvif.h"
#include "support/exported_device.h"
#include "support/record_marks.h"

using namespace ipm_test;
using korval_test::zeroed;

namespace {

// The code put into the canned server reply. The row tests expect the same number back from
// KORVAL_GetLastError(), so it has to differ from the codes the exports give themselves (102,
// 101200, 203, 130, 101); otherwise a local refusal could pass for the server's answer.
constexpr int kRefusal = 60019;

// Records every export of the table may be given; arrays of one entry.
struct Scratch {
    // Several members hold the address of a sibling: ids and order point at audwIDs, results at
    // result, binds at bind, checks at checkBuf. A Scratch must therefore stay where it was built;
    // one moved elsewhere would still point into the old object.
    Scratch()
    {
        setText(upload->szUploadTaskID, "t1");
        checks->udwNum = 1;
        checks->pstCheckInfoList = &check;
    }
    std::unique_ptr<PlayerDetails> details = zeroed<PlayerDetails>();
    char szPath[32] = {};
    char names[1][KORVAL_IPM_PROGRAM_NAME_SLOT] = {"Lobby"};
    // One input ID shared by ids, order and planStatus, each of which gives a count of 1. If one
    // count is raised, the array has to grow with it.
    UINT32 audwIDs[1] = {5};
    UINT32 audwOut[1] = {};
    IDList ids = {1, audwIDs};
    IDList out = {1, audwOut};
    OperateResult result = {};
    // Room for one result, which matches the one ID in ids. With less room the batch exports would
    // answer 130 by themselves and the row would not reach the server.
    OperateResultList results = {1, {}, &result};
    IPMPlayerOrderInfoList order = {1, audwIDs, 1, 0};
    IPMServerCapability cap = {};
    std::unique_ptr<PlanPublishInfo> planTask = zeroed<PlanPublishInfo>();
    std::unique_ptr<PlanTimeInfo> planTime = zeroed<PlanTimeInfo>();
    CheckInfo check = {501, 2, {}};
    // The comment text follows the record.
    alignas(CheckInfoList) char checkBuf[sizeof(CheckInfoList) + 16] = {};
    // The alignas on the buffer is what makes its address fit for a CheckInfoList. The 16 zeroed
    // bytes behind the record leave an empty comment text; the constructor fills in the count and
    // the array pointer.
    CheckInfoList *checks = reinterpret_cast<CheckInfoList *>(checkBuf);
    std::unique_ptr<IPMProgramInfo> programme = zeroed<IPMProgramInfo>();
    std::unique_ptr<IPMAddOrderPlanInfo> addPlan = zeroed<IPMAddOrderPlanInfo>();
    std::unique_ptr<IPMOrderPlanInfo> plan = zeroed<IPMOrderPlanInfo>();
    IPMOrderPlanStatus planStatus = {1, audwIDs, 1};
    BOOL bEnabled = 0;
    std::unique_ptr<MediaMaterialInfo> material = zeroed<MediaMaterialInfo>();
    std::unique_ptr<MediaMaterialUploadStatus> upload = zeroed<MediaMaterialUploadStatus>();
    // Path of the chunk file, empty until SetUp() fills it in. The upload row passes c_str(), so
    // the string must not change during the call.
    std::string strChunk;
    std::unique_ptr<SubSystemInfo> subSystem = zeroed<SubSystemInfo>();
    IPMResultInfo ipmResults = {};
    DeviceBindInfo bind = {7, "cam-7", {}};
    DeviceList binds = {1, &bind};
    DeviceBindResultList bindResults = {};
    IDInfo bound = {30, 7};
    SubSystemStatus status = {};
    std::unique_ptr<DatabaseConfig> database = zeroed<DatabaseConfig>();
    // One output word shared by the rows that hand back a single number. The row tests look at
    // return value, last error and log only, so what an earlier call left here does no harm.
    UINT32 udwOut = 0;
};

// One export: its call with every argument given (nullAt -1) or with its
// nullAt-th required pointer after lpUserID left null.
struct Row {
    const char *name;
    // A printf format with a single %d, one of kA and kB; failText() fills it in.
    const char *failFormat;  // (code)
    // The name the log gives each required pointer, in the order of the req() indexes used in the
    // call. The size of this list tells the test how many pointers to null. The texts follow the
    // log and not the parameter names: GetServerCapability logs its own export name here.
    std::vector<const char *> nullTexts;
    std::function<BOOL(void *, Scratch &, int)> call;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failure messages
// instead of a dump of the object's bytes.
void PrintTo(const Row &row, std::ostream *pOut) { *pOut << row.name; }

// The i-th required pointer, null when the call asks for it.
template <typename T>
T *req(int nullAt, int i, T *p)
{
    // Indexes count from 0 in the order of nullTexts, so nullAt -1 matches none and leaves every
    // pointer as given. With nullAt 1, DeleteProgram gets its ID list but a null result list.
    return nullAt == i ? nullptr : p;
}

// The exports log their failure in one of two wordings, which differ in "fail" or "failed" and in
// the spaces before the colons. Both stop before the handle's value, which changes from run to
// run.
constexpr const char *kA = "fail, retcode : %d, userID : ";
constexpr const char *kB = "failed, retcode: %d, userID: ";

// The row's failure text with a code.
std::string failText(const char *pszFormat, int dwCode)
{
    // The longest result is 38 characters: 27 or 28 of fixed text and at most 11 for an int with
    // its sign, so 64 bytes do not cut it. kB with 203 gives "failed, retcode: 203, userID: ".
    char sz[64];
    std::snprintf(sz, sizeof(sz), pszFormat, dwCode);
    return sz;
}

// The body is a whole return statement, semicolon included, pasted into a lambda without captures.
// Its commas must stay inside the call's parentheses, or the preprocessor would count them as
// further macro arguments. Rows without required pointers use neither s nor n, hence the
// maybe_unused marks.
#define ROW(name, failFormat, nullTexts, body) \
    Row { name, failFormat, nullTexts, [](void *lp, [[maybe_unused]] Scratch &s, [[maybe_unused]] int n) -> BOOL { body } }
// Braces do not hide commas from the preprocessor, so a bare {"a", "b"} would split into two
// arguments of ROW. The parentheses of NULLS(...) keep the list together until it is expanded.
#define NONE (std::vector<const char *>{})
#define NULLS(...) (std::vector<const char *>{__VA_ARGS__})

const std::vector<Row> &rows()
{
    // Built at the first call and kept for the whole run. Each name has two uses: it becomes part
    // of a test name, so it must be unique and made of letters, digits or underscores, and with
    // KORVAL_IPM_ before it it must match the export's name in the log.
    static const std::vector<Row> kRows = {
        ROW("GetPlayerDetails", kB, NULLS("pstPlayerDetails"),
            return KORVAL_IPM_GetPlayerDetails(lp, 1, req(n, 0, s.details.get()));),
        ROW("GetSnapshotPath", kB, NULLS("pcSnapshotPath"),
            return KORVAL_IPM_GetSnapshotPath(lp, 1, sizeof(s.szPath), req(n, 0, s.szPath));),
        ROW("SetPlayProgramByName", kB, NULLS("pszProgramName"),
            return KORVAL_IPM_SetPlayProgramByName(lp, 1, req(n, 0, "Lobby"));),
        ROW("DeleteProgramByName", kA, NULLS("pstProgramList"),
            return KORVAL_IPM_DeleteProgramByName(lp, 1, 1, req(n, 0, s.names));),
        ROW("SetPlayerOrder", kA, NULLS("pstIPMPlayerOrderInfoList"),
            return KORVAL_IPM_SetPlayerOrder(lp, req(n, 0, &s.order));),
        ROW("GetServerCapability", kA, NULLS("KORVAL_IPM_GetServerCapability"),
            return KORVAL_IPM_GetServerCapability(lp, req(n, 0, &s.cap));),
        ROW("AddImmediatePublishTask", kA, NULLS("pstPlayerIDList"),
            return KORVAL_IPM_AddImmediatePublishTask(lp, 31, 1, req(n, 0, &s.ids));),
        ROW("DeleteImmediatePublishTask", kA, NULLS("pstPublishIDList", "pstOperateResultList"),
            return KORVAL_IPM_DeleteImmediatePublishTask(lp, req(n, 0, &s.ids), req(n, 1, &s.results));),
        ROW("AddPlanPublishTask", kA, NULLS("pstPlanPublishInfo", "pstPublishIDList"),
            return KORVAL_IPM_AddPlanPublishTask(lp, req(n, 0, s.planTask.get()), req(n, 1, &s.out));),
        ROW("DeletePlanPublishTask", kA, NULLS("pstPublishIDList", "pstOperateResultList"),
            return KORVAL_IPM_DeletePlanPublishTask(lp, req(n, 0, &s.ids), req(n, 1, &s.results));),
        ROW("ModifyPlanPublish", kB, NULLS("pstPlanTimeInfo"),
            return KORVAL_IPM_ModifyPlanPublish(lp, 500, req(n, 0, s.planTime.get()));),
        ROW("SubmitPublishCheck", kA, NULLS("pstCheckInfoList"),
            return KORVAL_IPM_SubmitPublishCheck(lp, req(n, 0, s.checks));),
        ROW("DeletePublishCheck", kA, NULLS("pstPublishGroupIDList", "pstOperateResultList"),
            return KORVAL_IPM_DeletePublishCheck(lp, req(n, 0, &s.ids), req(n, 1, &s.results));),
        ROW("SetPublishStatus", kA, NONE, return KORVAL_IPM_SetPublishStatus(lp, 0);),
        ROW("GetPublishStatus", kA, NULLS("pbEnableCheck"),
            return KORVAL_IPM_GetPublishStatus(lp, req(n, 0, &s.bEnabled));),
        ROW("AddProgram", kA, NULLS("pstIPMProgramInfo"),
            return KORVAL_IPM_AddProgram(lp, req(n, 0, s.programme.get()));),
        ROW("ModifyProgram", kA, NULLS("pstIPMProgramInfo"),
            return KORVAL_IPM_ModifyProgram(lp, 4, req(n, 0, s.programme.get()));),
        ROW("DeleteProgram", kA, NULLS("pstIPMDelProgramIDList", "pstOperateResultList"),
            return KORVAL_IPM_DeleteProgram(lp, req(n, 0, &s.ids), req(n, 1, &s.results));),
        ROW("AddOrderPlan", kA, NULLS("pstIPMAddOrderPlanInfo", "pstOperateResultList"),
            return KORVAL_IPM_AddOrderPlan(lp, req(n, 0, s.addPlan.get()), req(n, 1, &s.out));),
        ROW("DeleteOrderPlan", kA, NULLS("pstIPMAddOrderPlanInfo", "pstAddResultInfo"),
            return KORVAL_IPM_DeleteOrderPlan(lp, req(n, 0, &s.ids), req(n, 1, &s.results));),
        ROW("ModifyOrderPlan", kA, NULLS("pstIPMOrderPlanInfo"),
            return KORVAL_IPM_ModifyOrderPlan(lp, req(n, 0, s.plan.get()));),
        ROW("SetOrderPlanStatus", kA, NULLS("KORVAL_IPM_SetOrderPlanStatus"),
            return KORVAL_IPM_SetOrderPlanStatus(lp, req(n, 0, &s.planStatus));),
        ROW("SetMaxUploadSize", kA, NONE, return KORVAL_IPM_SetMaxUploadSize(lp, 0);),
        ROW("GetMaxUploadSize", kA, NULLS("pudwMaxUploadSize"),
            return KORVAL_IPM_GetMaxUploadSize(lp, req(n, 0, &s.udwOut));),
        ROW("DeleteMediaMaterial", kA, NULLS("pstMediaMaterialIDList", "pstOperateResultList"),
            return KORVAL_IPM_DeleteMediaMaterial(lp, 3, req(n, 0, &s.ids), req(n, 1, &s.results));),
        ROW("CreateMediaMaterialUploadTask", kA, NULLS("pstMediaMaterialInfo", "pstMediaMaterialUploadStatus"),
            return KORVAL_IPM_CreateMediaMaterialUploadTask(lp, req(n, 0, s.material.get()),
                                                            req(n, 1, s.upload.get()));),
        ROW("GetMediaMaterialUploadStatus", kA, NULLS("pstMediaMaterialUploadStatus"),
            return KORVAL_IPM_GetMediaMaterialUploadStatus(lp, req(n, 0, s.upload.get()));),
        ROW("UploadMediaMaterialChunk", kA, NULLS("pcUploadTaskID", "pcChunkPath", "pudwUploadStatus"),
            return KORVAL_IPM_UploadMediaMaterialChunk(lp, 1, req(n, 0, "t1"), req(n, 1, s.strChunk.c_str()),
                                                       req(n, 2, &s.udwOut));),
        ROW("AddSubSystemCfg", kA, NULLS("pstSubSystemInfo", "pudwSubSystemID"),
            return KORVAL_IPM_AddSubSystemCfg(lp, req(n, 0, s.subSystem.get()), req(n, 1, &s.udwOut));),
        ROW("DeleteSubSystemCfg", kA, NULLS("pstSubSystemIDList", "pstResultInfo"),
            return KORVAL_IPM_DeleteSubSystemCfg(lp, req(n, 0, &s.ids), req(n, 1, &s.ipmResults));),
        ROW("ModifySubSystemCfg", kA, NULLS("pstSubSystemInfo"),
            return KORVAL_IPM_ModifySubSystemCfg(lp, 30, req(n, 0, s.subSystem.get()));),
        ROW("GetSubSystemCfg", kA, NULLS("pstSubSystemInfo"),
            return KORVAL_IPM_GetSubSystemCfg(lp, 30, req(n, 0, s.subSystem.get()));),
        ROW("DeleteSubSystem", kA, NONE, return KORVAL_IPM_DeleteSubSystem(lp, 30);),
        ROW("BindDeviceList", kA, NULLS("pstDeviceList", "pstResultInfo"),
            return KORVAL_IPM_BindDeviceList(lp, 30, req(n, 0, &s.binds), req(n, 1, &s.bindResults));),
        ROW("ModifyBindDeviceList", kA, NULLS("pstDeviceList", "pstResultInfo"),
            return KORVAL_IPM_ModifyBindDeviceList(lp, 30, req(n, 0, &s.binds), req(n, 1, &s.ipmResults));),
        ROW("UnBindDeviceList", kA, NULLS("pstDeviceIDList", "pstResultInfo"),
            return KORVAL_IPM_UnBindDeviceList(lp, 30, req(n, 0, &s.ids), req(n, 1, &s.ipmResults));),
        ROW("ModifyBindDevice", kA, NULLS("pstIDInfo", "pstDeviceBindInfo"),
            return KORVAL_IPM_ModifyBindDevice(lp, req(n, 0, &s.bound), req(n, 1, &s.bind));),
        ROW("GetBindDevice", kA, NULLS("pstIDInfo", "pstDeviceBindInfo"),
            return KORVAL_IPM_GetBindDevice(lp, req(n, 0, &s.bound), req(n, 1, &s.bind));),
        ROW("GetSubSystemStatus", kA, NULLS("pstSubSystemStatus"),
            return KORVAL_IPM_GetSubSystemStatus(lp, 30, req(n, 0, &s.status));),
        ROW("CreatDatabaseResource", kA, NULLS("pstDatabaseConfig", "pudwID"),
            return KORVAL_IPM_CreatDatabaseResource(lp, req(n, 0, s.database.get()), req(n, 1, &s.udwOut));),
        ROW("GetDatabaseCfg", kA, NULLS("pstDatabaseConfig"),
            return KORVAL_IPM_GetDatabaseCfg(lp, 60, req(n, 0, s.database.get()));),
        ROW("ModifyDatabaseCfg", kA, NULLS("pstDatabaseConfig"),
            return KORVAL_IPM_ModifyDatabaseCfg(lp, 60, req(n, 0, s.database.get()));),
        ROW("DeleteDatabaseResource", kA, NONE, return KORVAL_IPM_DeleteDatabaseResource(lp, 60);),
    };
    return kRows;
}

// GoogleTest makes a new fixture object for each test, so each row starts with a fresh scratch and
// does not see what another export wrote into its records.
class IpmExports : public korval_test::LoggedExportTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines after it use the base's log directory,
        // device and session handle.
        LoggedExportTest::SetUp();
        scratch.strChunk = m_logDir.file("chunk0");
        // The file has to exist: the upload export fails by itself when its chunk file is missing,
        // and the upload row would then send no request.
        ASSERT_TRUE(korval_test::writeFile(scratch.strChunk, "chunk"));
        // The session holds the device's key, so passwords can be encrypted.
        ns_Velkit::DevLoginInfo stRecord;
        // The record is read, changed in three fields and written back, so the rest of the login
        // stays as the session set it.
        dev().getLoginInfo(stRecord);
        stRecord.m_enAuthMode = 2;
        stRecord.m_strRSAPublicKeyE = device->rsaExponentHex();
        stRecord.m_strRSAPublicKeyN = device->rsaModulusHex();
        dev().setLoginInfo(stRecord);
    }
    // Drops what earlier steps left in the log, the request list and the last error, so that the
    // checks after it speak of the next calls alone. A reply set beforehand stays in force: the
    // tests call reply() first and clear() after it.
    void clear()
    {
        newLog();
        server.clearRequests();
        ns_Velkit::s_pSingleObj->setLastError(0);
    }
    // The user handle is the address of the session object, so a cast gives the object back. The
    // tests use it for what the exports do not show, such as the login record, the reference count
    // and the query lists.
    ns_Velkit::CVudAdaice &dev() { return *static_cast<ns_Velkit::CVudAdaice *>(lpUserID); }
    Scratch scratch;
};

// The fixture's base is not a parameterised one, so WithParamInterface is added beside it to
// supply GetParam().
class IpmExportRow : public IpmExports, public ::testing::WithParamInterface<Row> {};

// Takes one export through its checks in their order: null handle, each null pointer, unknown
// handle, the server's answer. Each step supplies what the earlier checks ask for, so the code
// that comes back tells which check gave it.
TEST_P(IpmExportRow, RefusesNullsAndUnknownHandlesAndPassesTheServersCode)
{
    const Row &row = GetParam();
    clear();
    // Only the handle is wrong here; nullAt -1 leaves the pointers as they are.
    EXPECT_FALSE(row.call(nullptr, scratch, -1));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_NE(newLog().find("Invalid param, lpUserID : "), std::string::npos);
    // Each required pointer is refused under its own name, before the
    // handle is looked up.
    int iUnknown = 0;
    // The handle is the address of a local int: not null, but registered nowhere. Were the lookup
    // done first, the answer would be KORVAL_E_DEVICE_NOT_FOUND, so KORVAL_E_INVALID_PARAM proves
    // the order of the checks. Rows with an empty nullTexts skip the loop.
    for (size_t i = 0; i < row.nullTexts.size(); ++i) {
        EXPECT_FALSE(row.call(&iUnknown, scratch, static_cast<int>(i)));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM) << row.nullTexts[i];
        EXPECT_NE(newLog().find(std::string("Invalid param, ") + row.nullTexts[i] + " : "), std::string::npos)
            << row.nullTexts[i];
    }
    // The same handle with every pointer given, so that only the lookup is left to refuse.
    EXPECT_FALSE(row.call(&iUnknown, scratch, -1));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_NE(newLog().find("Not find the device userID : "), std::string::npos);
    // The request list was last emptied before the first call, so this one check covers every
    // refusal so far. For DeleteProgram that is four calls: null handle, two null pointers,
    // unknown handle.
    EXPECT_TRUE(server.requests().empty());

    reply("{}", kRefusal);
    clear();
    EXPECT_FALSE(row.call(lpUserID, scratch, -1));
    // A refused chunk is reported as the upload's own failure.
    const int dwCode = std::string(row.name) == "UploadMediaMaterialChunk" ? 202 : kRefusal;
    // Apart from the upload row, the server's number must come through unchanged.
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(dwCode));
    const std::string strLog = newLog();
    // The text is searched with the code already in it, so a failure logged with a different code
    // does not match.
    const size_t udwAt = strLog.find(failText(row.failFormat, dwCode));
    ASSERT_NE(udwAt, std::string::npos) << strLog;
    // Steps back from the match to the start of its line, so that level, module and export name
    // are not found in an earlier line. When the match is in the first line there is no newline
    // before it and the text is taken from position 0.
    const size_t udwLine = strLog.rfind('\n', udwAt);
    const std::string strLine = strLog.substr(udwLine == std::string::npos ? 0 : udwLine + 1);
    EXPECT_NE(strLine.find("[ERR]"), std::string::npos) << strLine;
    EXPECT_NE(strLine.find("KorvalSDK_IPM"), std::string::npos) << strLine;
    EXPECT_NE(strLine.find(std::string("KORVAL_IPM_") + row.name), std::string::npos) << strLine;
    // A request did go out, so the code came from the server and not from a check made before
    // sending.
    EXPECT_FALSE(server.requests().empty());
}

// An ONVIF session has no publishing requests: the lookup succeeds, the
// operation answers 203 and nothing is sent.
TEST_P(IpmExportRow, AnOnvifSessionAnswersNotSupportedWithoutAsking)
{
    // The pointers are all valid here, so the export gets past its own checks and the lookup, and
    // the session object itself gives the answer.
    const Row &row = GetParam();
    ns_Velkit::CNetOnvif *pOnvif = KV_NEW(ns_Velkit::CNetOnvif);
    ASSERT_NE(pOnvif, nullptr);
    // The session must be registered first; without this the lookup would answer
    // KORVAL_E_DEVICE_NOT_FOUND, as it does for the unknown handle.
    ns_Velkit::s_pSingleObj->addDevice(pOnvif);
    clear();
    EXPECT_FALSE(row.call(pOnvif, scratch, -1));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NOT_SUPPORTED);
    EXPECT_NE(newLog().find(failText(row.failFormat, 203)), std::string::npos);
    EXPECT_TRUE(server.requests().empty());
    // Erasing takes the session out of the table and hands back the pointer, whose reference is
    // then released. The checks between adding and erasing are EXPECTs, which do not leave the
    // test; an ASSERT failing there would skip this clean-up and leave the session registered.
    ns_Velkit::CVudAdaice *pErased = ns_Velkit::s_pSingleObj->eraseDevice(pOnvif);
    ns_Velkit::s_pSingleObj->releaseRef(pErased);
}

// Each row runs through both TEST_P bodies above, so a line added to rows() is tested in full
// without further code. The lambda names each test after its export.
INSTANTIATE_TEST_SUITE_P(Exports, IpmExportRow, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

// A batch of three requests with a result list of the given room, its array
// there or not. udwAfter: the result list's count after the call.
struct BatchRow {
    const char *name;
    // The count comes back through a reference because the result list itself is a local of the
    // call and is gone when it returns.
    std::function<BOOL(void *, UINT32 udwRoom, bool bArray, UINT32 &udwAfter)> call;
};

void PrintTo(const BatchRow &row, std::ostream *pOut) { *pOut << row.name; }

using DeleteExport = std::function<BOOL(void *, IDList *, OperateResultList *)>;

// Makes a row for an export of the common delete shape: handle, ID list, result list. The batch
// has three IDs, the number the expected codes and counts of the test are built on.
BatchRow deletes(const char *name, DeleteExport call)
{
    // The export is captured by value because the lambda lives on in the static table after
    // deletes() has returned.
    return {name, [call](void *lp, UINT32 udwRoom, bool bArray, UINT32 &udwAfter) {
                UINT32 audwIDs[3] = {1, 2, 3};
                IDList ids = {3, audwIDs};
                OperateResult astRows[3] = {};
                // Without an array the list still claims udwRoom entries, which lets the test tell
                // too little room from a missing array. The array has three rows, so a case that
                // passes it must not claim more than 3; the case with room 8 passes none.
                OperateResultList results = {udwRoom, {}, bArray ? astRows : nullptr};
                const BOOL bOk = call(lp, &ids, &results);
                udwAfter = results.udwNum;
                return bOk;
            }};
}

const std::vector<BatchRow> &batchRows()
{
    static const std::vector<BatchRow> kRows = {
        deletes("DeleteImmediatePublishTask", KORVAL_IPM_DeleteImmediatePublishTask),
        deletes("DeletePlanPublishTask", KORVAL_IPM_DeletePlanPublishTask),
        deletes("DeletePublishCheck", KORVAL_IPM_DeletePublishCheck),
        deletes("DeleteProgram", KORVAL_IPM_DeleteProgram),
        deletes("DeleteOrderPlan", KORVAL_IPM_DeleteOrderPlan),
        deletes("DeleteMediaMaterial",
                [](void *lp, IDList *pIDs, OperateResultList *pResults) {
                    // This export takes one more argument after the handle, so a lambda fixes it
                    // and leaves the three arguments that deletes() expects.
                    return KORVAL_IPM_DeleteMediaMaterial(lp, 3, pIDs, pResults);
                }),
        // The room is that for one new order per player of the plan.
        {"AddOrderPlan",
         [](void *lp, UINT32 udwRoom, bool bArray, UINT32 &udwAfter) {
             // Written out by hand because the results are plain IDs in an IDList, and the size of
             // the batch comes from the plan's player count and not from an ID list. Three players
             // keep it in step with the delete rows.
             UINT32 audwPlayers[3] = {1, 2, 3};
             auto add = zeroed<IPMAddOrderPlanInfo>();
             add->udwPlayerIDNum = 3;
             add->pudwPlayerIDList = audwPlayers;
             UINT32 audwOrders[3] = {};
             IDList orders = {udwRoom, bArray ? audwOrders : nullptr};
             const BOOL bOk = KORVAL_IPM_AddOrderPlan(lp, add.get(), &orders);
             udwAfter = orders.udwNum;
             return bOk;
         }},
    };
    return kRows;
}

class IpmBatchRow : public IpmExports, public ::testing::WithParamInterface<BatchRow> {};

// Checks the order and the effect of the two local refusals, then that room for exactly the batch
// is enough to send it.
TEST_P(IpmBatchRow, TooLittleRoomOrNoArrayIsRefusedBeforeAnythingIsSent)
{
    const BatchRow &row = GetParam();
    // Taken before any call, as the value each call must return to. A path that returned early
    // without releasing the looked-up session would leave the count higher.
    const int32_t dwRefs = dev().RefCountForTesting();
    struct Case {
        UINT32 udwRoom;
        bool bArray;
        UINT32 udwCode;
        UINT32 udwAfter;
    };
    // The batch needs three entries. Room below that gives 130 and sets the count to 3, so the
    // caller learns what to allocate; {2, false} shows that room is checked before the array.
    // Enough room without an array gives 101 and leaves the count alone: 3 stays 3 and 8 stays 8.
    const Case cases[] = {
        {0, true, 130, 3},
        {2, true, 130, 3},
        {2, false, 130, 3},
        {3, false, 101, 3},
        {8, false, 101, 8},
    };
    for (const Case &c : cases) {
        clear();
        // Starts at 0, which no case expects, so the value compared below must have been set by
        // the call.
        UINT32 udwAfter = 0;
        EXPECT_FALSE(row.call(lpUserID, c.udwRoom, c.bArray, udwAfter)) << c.udwRoom;
        EXPECT_EQ(KORVAL_GetLastError(), c.udwCode) << c.udwRoom;
        EXPECT_EQ(udwAfter, c.udwAfter) << c.udwRoom;
        EXPECT_EQ(newLog().find("[ERR]"), std::string::npos) << "refusals are not logged";
        EXPECT_TRUE(server.requests().empty());
        EXPECT_EQ(dev().RefCountForTesting(), dwRefs) << "the lookup's reference is released";
    }
    // Room enough: the request goes out.
    reply("{}", kRefusal);
    clear();
    UINT32 udwAfter = 0;
    // Three entries for three IDs: the room check lets equality through, and the code is now the
    // server's.
    EXPECT_FALSE(row.call(lpUserID, 3, true, udwAfter));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(kRefusal));
    // The three IDs travel in one request, not one each.
    EXPECT_EQ(server.requests().size(), 1u);
    // The reference is released on this path too, where the request was sent and refused.
    EXPECT_EQ(dev().RefCountForTesting(), dwRefs);
}

INSTANTIATE_TEST_SUITE_P(Exports, IpmBatchRow, ::testing::ValuesIn(batchRows()),
                         [](const ::testing::TestParamInfo<BatchRow> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- against the publishing server

class IpmExportsServer : public IpmExports {
protected:
    // Replaces the canned replies with the simulated device's own publishing server. The old
    // routes must go before the device installs its own, or clearRoutes() would remove those as
    // well. The requests are cleared last so that a test starts with an empty list.
    void SetUp() override
    {
        IpmExports::SetUp();
        server.clearRoutes();
        device->keepInformationPublishing();
        device->installRoutes();
        server.clearRequests();
    }
    // Reads the list through the session object and copies the records out before the local query
    // list is destroyed. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value; after a failed query the caller gets whatever the list holds.
    std::vector<IPMProgramBasicInfo> programmes()
    {
        const IPMFindCond all = {0, 0, 0, nullptr};
        ListQueryResult page = {};
        ns_Velkit::CIPMProgramBasicInfoQryList list;
        EXPECT_EQ(dev().getIPMProgramBasicInfoList(&all, &list, &page), 0u);
        return std::vector<IPMProgramBasicInfo>(list.m_lstRecord.begin(), list.m_lstRecord.end());
    }
    // Returns the player IDs in the order the server lists them; the test below relies on the
    // positions, using the first as the player to act on and the second for comparison.
    std::vector<UINT32> players()
    {
        ns_Velkit::CIPMPlayerBasicInfoQryList list;
        EXPECT_EQ(dev().getIPMPlayerBasicInfoList(&list), 0u);
        std::vector<UINT32> ids;
        for (const IPMPlayerBasicCfg &p : list.m_lstRecord) {
            ids.push_back(p.udwPlayerID);
        }
        return ids;
    }
};

// One programme goes through its whole life, and each step relies on the one before: the ID comes
// from the listing, and playing and deleting by name use the name set by the modify call.
TEST_F(IpmExportsServer, AProgrammeIsAddedReadBackPublishedPlayedAndDeleted)
{
    TwoPageProgramme programme;
    ASSERT_TRUE(KORVAL_IPM_AddProgram(lpUserID, &programme.info)) << KORVAL_GetLastError();
    std::vector<IPMProgramBasicInfo> found = programmes();
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(found.size(), 1u);
    const UINT32 udwProgram = found[0].udwProgramID;
    {
        ns_Velkit::CIPMProgramPageInfoQryList pages;
        ASSERT_EQ(dev().getIPMProgramContentInfoList(static_cast<int32_t>(udwProgram), &pages), 0u);
        // Compares the pages as JSON: those read back from the server against those built from the
        // record that was sent, so a field lost on either way shows up as a difference.
        EXPECT_EQ(pagesJson(recordsOf(pages)), pageListOf(programmeJson(programme.info)));
    }
    setText(programme.info.stBasicInfo.szProgramName, "Lobby, winter");
    programme.info.udwProgramPageNum = 1;
    ASSERT_TRUE(KORVAL_IPM_ModifyProgram(lpUserID, udwProgram, &programme.info));
    // at() throws on an empty list, which fails the test cleanly instead of reading past the end.
    EXPECT_STREQ(programmes().at(0).szProgramName, "Lobby, winter");
    // The server holds one programme, so the next ID belongs to none and its "no such object" code
    // must reach the caller.
    EXPECT_FALSE(KORVAL_IPM_ModifyProgram(lpUserID, udwProgram + 1, &programme.info));
    EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(devsim::OvraIpm::kNoSuchObject));

    // Published to both players, played on the first by name.
    std::vector<UINT32> ids = players();
    // Both positions are used below, and the ID list claims two entries over this vector's
    // storage.
    ASSERT_EQ(ids.size(), 2u);
    IDList both = {2, ids.data()};
    ASSERT_TRUE(KORVAL_IPM_AddImmediatePublishTask(lpUserID, 31, udwProgram, &both));
    ASSERT_TRUE(KORVAL_IPM_SetPlayProgramByName(lpUserID, ids[0], "Lobby, winter"));
    auto details = zeroed<PlayerDetails>();
    ASSERT_TRUE(KORVAL_IPM_GetPlayerDetails(lpUserID, ids[0], details.get()));
    EXPECT_STREQ(details->szBrocastingProgram, "Lobby, winter");
    // The snapshot path is cut to the caller's room and terminated.
    char szPath[8];
    // The x bytes show how far the export writes. With room for 6 it stores the five characters
    // "/IPM/" and the terminator at index 5; index 6 must still be x, though the array has 8
    // bytes.
    std::memset(szPath, 'x', sizeof(szPath));
    ASSERT_TRUE(KORVAL_IPM_GetSnapshotPath(lpUserID, ids[0], 6, szPath));
    EXPECT_STREQ(szPath, "/IPM/");
    EXPECT_EQ(szPath[6], 'x');
    IPMServerCapability cap = {};
    ASSERT_TRUE(KORVAL_IPM_GetServerCapability(lpUserID, &cap));
    EXPECT_NE(cap.udwMaxPlayerNum, 0u);

    char names[1][KORVAL_IPM_PROGRAM_NAME_SLOT] = {"Lobby, winter"};
    ASSERT_TRUE(KORVAL_IPM_DeleteProgramByName(lpUserID, ids[0], 1, names));
    // Looks into the simulated server itself: the delete by name named the first player only, so
    // the second must still have the programme.
    device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) {
        EXPECT_TRUE(ipm.programmesOn(ids[0]).empty());
        EXPECT_EQ(ipm.programmesOn(ids[1]), std::vector<std::string>{"Lobby, winter"});
    });

    // One ID that exists and one that does not. The call as a whole succeeds, and each row carries
    // its own code. The list offers room for three and its count comes down to the two rows
    // filled.
    UINT32 audwGone[] = {udwProgram, 99};
    IDList gone = {2, audwGone};
    OperateResult astRows[3] = {};
    OperateResultList results = {3, {}, astRows};
    ASSERT_TRUE(KORVAL_IPM_DeleteProgram(lpUserID, &gone, &results));
    EXPECT_EQ(results.udwNum, 2u);
    // The array starts zeroed, so a result code of 0 alone would not prove that the row was
    // written; the ID does.
    EXPECT_EQ(astRows[0].udwID, udwProgram);
    EXPECT_EQ(astRows[0].udwResultCode, 0u);
    EXPECT_EQ(astRows[1].udwResultCode, static_cast<UINT32>(devsim::OvraIpm::kNoSuchObject));
    EXPECT_TRUE(programmes().empty());
}

// The caller splits the file; the server joins the chunks by their IDs and
// checks the whole against the MD5 the task announced.
TEST_F(IpmExportsServer, AMaterialUploadedInChunksThroughTheThreeExports)
{
    std::string bytes;
    // The pattern runs through every byte value, zero included, so a chunk handled as a terminated
    // string would come out short.
    for (int i = 0; i < 9000; ++i) {
        bytes += static_cast<char>((i * 17 + 3) & 0xFF);
    }
    // Set before the task is created, because the server divides the file when it answers that
    // call: 9000 bytes at 4096 each make chunks of 4096, 4096 and 808, hence the three expected
    // below.
    device->inspectInformationPublishing([](devsim::OvraIpm &ipm) { ipm.setChunkSize(4096); });
    ASSERT_TRUE(KORVAL_IPM_SetMaxUploadSize(lpUserID, 1u << 20));
    UINT32 udwMax = 0;
    ASSERT_TRUE(KORVAL_IPM_GetMaxUploadSize(lpUserID, &udwMax));
    EXPECT_EQ(udwMax, 1u << 20);

    auto material = zeroed<MediaMaterialInfo>();
    setText(material->szName, "menu.mp4");
    // Size and MD5 describe the whole file, not a chunk; the server needs them to judge the joined
    // bytes at the end.
    material->ddwSize = static_cast<INT64>(bytes.size());
    material->udwOrgID = 3;
    material->udwType = 2;
    setText(material->szMD5, devsim::md5Hex(bytes).c_str());
    auto task = zeroed<MediaMaterialUploadStatus>();
    ASSERT_TRUE(KORVAL_IPM_CreateMediaMaterialUploadTask(lpUserID, material.get(), task.get()));
    ASSERT_EQ(task->udwNum, 3u);
    const std::string strTask = task->szUploadTaskID;

    for (UINT32 i = 0; i < task->udwNum; ++i) {
        const std::string strChunk = m_logDir.file("part" + std::to_string(i));
        // For the last chunk substr() starts at 8192 and stops at the end of the string, giving
        // the remaining 808 bytes. The 4096 here must equal the chunk size set on the server.
        ASSERT_TRUE(korval_test::writeFile(strChunk, bytes.substr(i * 4096, 4096)));
        UINT32 udwStatus = 0;
        // The chunk ID is taken from the task's list and not from the loop index, since it is the
        // server that numbers the chunks.
        ASSERT_TRUE(KORVAL_IPM_UploadMediaMaterialChunk(lpUserID, task->astChunkUploadStatusList[i].udwChunkID,
                                                        strTask.c_str(), strChunk.c_str(), &udwStatus))
            << KORVAL_GetLastError();
        EXPECT_EQ(udwStatus, 1u);
        // Halfway, the task still waits for its last chunk.
        if (i == 1) {
            // A new record with only the task ID filled in, which is the query's input. After i =
            // 1 two of the three chunks are there, so the entry at index 2 is still 0.
            auto state = zeroed<MediaMaterialUploadStatus>();
            setText(state->szUploadTaskID, strTask.c_str());
            ASSERT_TRUE(KORVAL_IPM_GetMediaMaterialUploadStatus(lpUserID, state.get()));
            EXPECT_EQ(state->udwStatus, devsim::OvraIpm::kUploading);
            EXPECT_EQ(state->astChunkUploadStatusList[2].udwUploadStatus, 0u);
        }
    }
    // A chunk file that is not there fails and is reported.
    UINT32 udwStatus = 7;
    // The status is preset to 7, a value the upload above does not give, to show that a failed
    // call leaves the caller's variable untouched.
    EXPECT_FALSE(KORVAL_IPM_UploadMediaMaterialChunk(lpUserID, 1, strTask.c_str(),
                                                     m_logDir.file("missing").c_str(), &udwStatus));
    EXPECT_NE(KORVAL_GetLastError(), 0u);
    EXPECT_EQ(udwStatus, 7u);

    auto state = zeroed<MediaMaterialUploadStatus>();
    setText(state->szUploadTaskID, strTask.c_str());
    ASSERT_TRUE(KORVAL_IPM_GetMediaMaterialUploadStatus(lpUserID, state.get()));
    // Asked after the failed call, so this also shows that the missing file did not disturb the
    // finished task.
    EXPECT_EQ(state->udwStatus, devsim::OvraIpm::kUploaded);
    ASSERT_EQ(state->udwNum, 3u);
    std::string received;
    device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) { received = ipm.uploadedBytes(strTask); });
    // Compared as a bool so that a mismatch prints the number of bytes received and not 9000 bytes
    // of binary data.
    EXPECT_TRUE(received == bytes) << "received " << received.size() << " bytes";
}

}  // namespace
