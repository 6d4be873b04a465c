// Refused arguments: the frame's code, its message, and nothing sent.
#include <string>

#include "device/device_fixture.h"

namespace device_test {
namespace {

struct ArgCase {
    const char *name;
    BOOL (*call)(LPVOID lpUserID);  // with a registered user handle
    UINT32 error;
    const char *log;
};

const ArgCase kArgCases[] = {
    {"base_info_null_record", [](LPVOID u) { return KORVAL_GetDeviceBaseInfo(u, nullptr); }, 102,
     "Invalid param, pstDeviceInfo: (nil)"},
    {"device_info_null_record", [](LPVOID u) { return KORVAL_GetDeviceInfo(u, nullptr); }, 102,
     "Invalid param, pstWepstDevInfoekPlan : (nil)"},
    {"run_info_null_record", [](LPVOID u) { return KORVAL_GetDeviceRunInfo(u, nullptr); }, 102,
     " Invalid param, pstDeviceRunInfo: (nil)"},
    {"chn_type_null_out", [](LPVOID u) { return KORVAL_GetChnType(u, 1, nullptr); }, 102,
     "Invalid param, pdwChnType : (nil)"},
    {"find_dev_list_null_user", [](LPVOID) { return KORVAL_FindDevList(nullptr, 255) != nullptr ? TRUE : FALSE; }, 102,
     "KORVAL_FindDevList. Invalid param, lpUserID : (nil)"},
    {"unknown_user", [](LPVOID u) {
         DeviceBaseInfo st{};
         return KORVAL_GetDeviceBaseInfo(static_cast<char *>(u) + 1, &st);
     },
     101200, "Not find the device userID : "},
    {"next_unknown_handle", [](LPVOID u) {
         DevBasicInfo st{};
         return KORVAL_FindNextDevInfo(u, &st);
     },
     101200, "Invalid FindHandle : "},
    // Exports with texts of their own (the record puts one blank before a message).
    {"add_vehicles_unknown_user", [](LPVOID u) {
         VehicleMemberList l{};
         BatchResultList r{};
         return KORVAL_AddVehicleMemberList(static_cast<char *>(u) + 1, 7, &l, &r);
     },
     101200, "KORVAL_AddVehicleMemberList. Not find the device userID : "},
    {"person_sync_next_unknown_handle", [](LPVOID u) {
         LibSyncInfo st{};
         return KORVAL_FindNextPersonLibSyncInfo(u, &st);
     },
     101200, "  Invalid FindHandle : "},
    {"person_sync_detail_next_unknown_handle", [](LPVOID u) {
         PersonSyncInfo st{};
         return KORVAL_FindNextPersonLibSyncDetailInfo(u, &st);
     },
     101200, "  Invalid FindHandle : "},
};

class Arguments : public DeviceTest, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(Arguments, RefusedBeforeAnythingIsSent)
{
    ovra_test::LogCapture log;
    EXPECT_FALSE(GetParam().call(user()));
    EXPECT_EQ(KORVAL_GetLastError(), GetParam().error);
    EXPECT_TRUE(log.contains(GetParam().log)) << log.text();
    EXPECT_TRUE(m_server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Arguments, ::testing::ValuesIn(kArgCases),
                         [](const ::testing::TestParamInfo<ArgCase> &i) { return std::string(i.param.name); });

}  // namespace
}  // namespace device_test
