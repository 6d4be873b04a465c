// The configuration and capability dispatchers against the simulated
// device. The command table drives one parameterised test: for every code of
// every row, one byte below the least size is refused with the row's size
// message and no request; the least size and one byte more reach the device
// (or answer 203 where only the other device class carries the operation).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KorvalSDK.h"
#include "request/ovra_test_util.h"
#include "src/api/core/config_commands.h"
#include "src/core/sigleObject.h"
#include "support/exported_device.h"

using namespace ns_Velkit;

namespace {

// The dispatcher is part of the key because dispatchers reuse numbers: code 1 exists both as a
// Capability and as a CapabilityList code, and those are different rows.
struct CodeKey {
    CfgDispatcher enDispatcher;
    uint32_t udwCode;
    // Orders by dispatcher first and by code second. std::set needs this to tell keys apart, and
    // codesOf() below relies on it to get the codes of one dispatcher in ascending order.
    bool operator<(const CodeKey &o) const
    {
        return std::make_pair(enDispatcher, udwCode) < std::make_pair(o.enDispatcher, o.udwCode);
    }
};

// Rows only the ONVIF device class answers: 203 from an Ovra device.
const std::set<CodeKey> kOnvifOnly = {
    {CfgDispatcher::Get, 110}, {CfgDispatcher::Get, 120}, {CfgDispatcher::Get, 140}, {CfgDispatcher::Get, 142},
    {CfgDispatcher::Get, 153}, {CfgDispatcher::Get, 170}, {CfgDispatcher::Get, 180}, {CfgDispatcher::Get, 190},
    {CfgDispatcher::Get, 200}, {CfgDispatcher::Get, 202}, {CfgDispatcher::Get, 204}, {CfgDispatcher::Get, 230},
    {CfgDispatcher::Get, 232}, {CfgDispatcher::Get, 234}, {CfgDispatcher::Set, 111}, {CfgDispatcher::Set, 121},
    {CfgDispatcher::Set, 141}, {CfgDispatcher::Set, 143}, {CfgDispatcher::Set, 152}, {CfgDispatcher::Set, 171},
    {CfgDispatcher::Set, 181}, {CfgDispatcher::Set, 182}, {CfgDispatcher::Set, 191}, {CfgDispatcher::Set, 201},
    {CfgDispatcher::Set, 203}, {CfgDispatcher::Set, 205}, {CfgDispatcher::Set, 231}, {CfgDispatcher::Set, 233},
    {CfgDispatcher::Set, 235}, {CfgDispatcher::Capability, 1},
};

// Rows whose device operation is not built yet: only their size check is
// looked at here. Take a row off when its operation reaches the device.
const std::set<CodeKey> kNotBuiltYet = {
};

// A zeroed buffer holds no caller arrays; the reads that need one get it here.
void prepareBuffer(const CodeKey &key, std::vector<uint8_t> &buffer)
{
    // Static because the list stores only a pointer to it, which has to stay valid after this
    // function returns and while the dispatcher runs.
    static SerialPortCfg astPorts[1];
    // Get 330 is the one read here that takes a caller's array. The cast writes straight into the
    // buffer, so the buffer must be at least as long as a SerialCfgList, and it must be zeroed
    // before this call, not after, or the count and pointer are lost.
    if (key.enDispatcher == CfgDispatcher::Get && key.udwCode == 330) {
        SerialCfgList *pList = reinterpret_cast<SerialCfgList *>(buffer.data());
        pList->udwNum = 1;
        pList->pstSerialPortList = astPorts;
    }
}

// One code paired with its table row. pRow points into the table itself and is not owned; a row
// with several codes gives several of these, all with the same pRow.
struct RowCode {
    const CfgCommand *pRow;
    uint32_t udwCode;
};

// Flattens the command table into one entry per code. It feeds ValuesIn() below, so it runs while
// the tests are being registered, before any fixture's SetUp(), and can't depend on an initialised
// SDK.
std::vector<RowCode> everyCode()
{
    std::vector<RowCode> codes;
    uint32_t udwCount = 0;
    const CfgCommand *pRows = cfgCommands(udwCount);
    for (uint32_t i = 0; i < udwCount; ++i) {
        for (uint32_t udwCode : pRows[i].audwCodes) {
            // A zero ends a row's code list early: a row holding 5, 6, 0 gives two entries. Code 0
            // can therefore never stand for a command in the table.
            if (udwCode == 0) {
                break;
            }
            codes.push_back({&pRows[i], udwCode});
        }
    }
    return codes;
}

// These strings become part of the test names, so they may hold only characters that gtest accepts
// there, and they must differ between dispatchers: code 1 gives "Cap1" for one and "V301" for the
// other.
const char *dispatcherName(CfgDispatcher enDispatcher)
{
    switch (enDispatcher) {
    case CfgDispatcher::Get:
        return "Get";
    case CfgDispatcher::Set:
        return "Set";
    case CfgDispatcher::Capability:
        return "Cap";
    case CfgDispatcher::CapabilityList:
    default:
        return "V30";
    }
}

// gtest finds this through the namespace of RowCode, so it has to stay beside that type. Without
// it a failing parameter is printed as raw bytes.
void PrintTo(const RowCode &rc, std::ostream *os)
{
    *os << dispatcherName(rc.pRow->enDispatcher) << " " << rc.udwCode << " (" << rc.pRow->pszName << ")";
}

// One call of the row's dispatcher on channel 2.
BOOL dispatch(const RowCode &rc, void *lpUserID, std::vector<uint8_t> &buffer, uint32_t udwSize, UINT32 &udwBytes)
{
    // udwSize is the size the SDK is told, which the test varies while the buffer keeps its full
    // length. The Set and V30 calls take no byte count, so udwBytes stays as it was for them.
    switch (rc.pRow->enDispatcher) {
    case CfgDispatcher::Get:
        return KORVAL_GetDevConfig(lpUserID, 2, rc.udwCode, buffer.data(), udwSize, &udwBytes);
    case CfgDispatcher::Set:
        return KORVAL_SetDevConfig(lpUserID, 2, rc.udwCode, buffer.data(), udwSize);
    case CfgDispatcher::Capability:
        return KORVAL_GetDeviceCapability(lpUserID, 2, rc.udwCode, buffer.data(), udwSize, &udwBytes);
    case CfgDispatcher::CapabilityList:
    default:
        // This call takes the size before the buffer, the reverse of the other three.
        return KORVAL_GetDevConfig_V30(lpUserID, 2, 0, rc.udwCode, udwSize, buffer.data());
    }
}

// The write codes whose message says "in buffer size".
const std::set<uint32_t> kInBufferCodes = {111, 113, 121, 123, 141, 143, 145, 147, 151, 152, 155, 161,
                                           171, 181, 182, 191, 201, 203, 205, 231, 233, 235, 554};

// Builds the expected log text, which must match character by character. With 3 bytes given and 4
// needed, an "out" row called X expects "X. Invalid param, out buffer size : [ 3 ] <  need size [
// 4 ]".
std::string sizeMessage(const RowCode &rc, uint32_t udwGiven)
{
    const CfgCommand &row = *rc.pRow;
    const std::string strGiven = std::to_string(udwGiven);
    const std::string strNeed = std::to_string(row.udwMinSize);
    // Being a write is not enough for the word "in": Set 125, for one, is not listed and its
    // message says "out" like those of the reads.
    const bool bIn = row.enDispatcher == CfgDispatcher::Set && kInBufferCodes.count(rc.udwCode) != 0;
    // Code 6 of the capability list has a single blank after the "<"; every other row has two.
    const bool bOneBlank = row.enDispatcher == CfgDispatcher::CapabilityList && rc.udwCode == 6;
    const char *pszKind = bIn ? "in" : "out";
    const char *pszGap = bOneBlank ? " " : "  ";
    return std::string(row.pszName) + ". Invalid param, " + pszKind + " buffer size : [ " + strGiven + " ] <" +
           pszGap + "need size [ " + strNeed + " ]";
}

// Each parameter is one code of one row, run as a test of its own with the exported device fixture
// set up around it.
class CommandRow : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<RowCode> {
protected:
    // Counts just the requests the simulated device marked as authenticated, so one that arrived
    // without accepted credentials does not pass for a row reaching the device.
    size_t accepted()
    {
        size_t n = 0;
        for (const devsim::Request &r : server.requests()) {
            n += r.authenticated ? 1 : 0;
        }
        return n;
    }
};

}  // namespace

TEST_P(CommandRow, LeastSizeIsCheckedBeforeTheDeviceIsAsked)
{
    const RowCode rc = GetParam();
    const CfgCommand &row = *rc.pRow;
    const CodeKey key{row.enDispatcher, rc.udwCode};
    // A least size of 0 would make the unsigned udwMinSize - 1 below wrap to 4294967295, and the
    // refusal could not be tested.
    ASSERT_GT(row.udwMinSize, 0u);
    // One byte longer than the least size, so that the "one byte more" call still describes memory
    // that exists.
    std::vector<uint8_t> buffer(row.udwMinSize + 1, 0);
    // 77 is an arbitrary marker: finding it again after the refused call shows that the byte count
    // was not written.
    UINT32 udwBytes = 77;

    {
        ovra_test::LogCapture log;
        reply("{}");
        EXPECT_FALSE(dispatch(rc, lpUserID, buffer, row.udwMinSize - 1, udwBytes));
        EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
        EXPECT_TRUE(log.contains(sizeMessage(rc, row.udwMinSize - 1))) << log.text();
        EXPECT_EQ(accepted(), 0u) << "nothing is asked of a buffer too small";
        EXPECT_EQ(udwBytes, 77u);
    }

    // Both passes keep their result and error code here, so that they can be compared after the
    // loop.
    BOOL bResult[2] = {};
    uint32_t udwError[2] = {};
    for (uint32_t udwExtra : {0u, 1u}) {
        SCOPED_TRACE(udwExtra == 0 ? "exact size" : "one byte more");
        ovra_test::LogCapture log;
        reply("{}");
        // The refused call above left KORVAL_E_INVALID_PARAM behind. Without this reset, a call
        // that failed and stored nothing would still seem to have set a code.
        s_pSingleObj->setLastError(0);
        // An earlier call may have written into the buffer, so each pass starts from zeros, and
        // prepareBuffer() then adds its pointer.
        std::fill(buffer.begin(), buffer.end(), 0);
        prepareBuffer(key, buffer);
        bResult[udwExtra] = dispatch(rc, lpUserID, buffer, row.udwMinSize + udwExtra, udwBytes);
        udwError[udwExtra] = KORVAL_GetLastError();
        // This is the part of the text that sizeMessage() gives every row, so no form of the size
        // message may appear in the log.
        EXPECT_FALSE(log.contains("Invalid param, ")) << log.text();
        if (kOnvifOnly.count(key) != 0) {
            EXPECT_FALSE(bResult[udwExtra]);
            EXPECT_EQ(udwError[udwExtra], KORVAL_E_NOT_SUPPORTED);
            EXPECT_EQ(accepted(), 0u);
        } else if (kNotBuiltYet.count(key) == 0) {
            EXPECT_GT(accepted(), 0u) << "the row reaches the device";
        } else {
            EXPECT_EQ(accepted(), 0u) << "reaches the device now: take it off the not-built list";
        }
        // Success is not demanded, as the device's answer "{}" carries no fields and a row may
        // reject it. What counts is that a failure leaves a nonzero code.
        if (!bResult[udwExtra]) {
            EXPECT_NE(udwError[udwExtra], 0u) << "a failure stores its code";
        }
    }
    // A larger buffer must behave like an exact one, which shows that the row tests for "less
    // than" and not for "different from".
    EXPECT_EQ(bResult[0], bResult[1]);
    EXPECT_EQ(udwError[0], udwError[1]);
}

// Names each test by dispatcher and code, such as "Get110". gtest requires unique names, so a code
// listed twice under one dispatcher breaks the registration as well as the table test below.
INSTANTIATE_TEST_SUITE_P(EveryCode, CommandRow, ::testing::ValuesIn(everyCode()),
                         [](const ::testing::TestParamInfo<RowCode> &info) {
                             return std::string(dispatcherName(info.param.pRow->enDispatcher)) +
                                    std::to_string(info.param.udwCode);
                         });

TEST(CommandTable, EveryCodeOfTheInterfaceHasOneRow)
{
    std::set<CodeKey> seen;
    for (const RowCode &rc : everyCode()) {
        // insert() reports false in second when the key is already there, which is how a duplicate
        // shows, whether in the same row or in another.
        EXPECT_TRUE(seen.insert({rc.pRow->enDispatcher, rc.udwCode}).second) << "code listed twice: " << rc.udwCode;
        // Compares addresses: the lookup has to return the very row of the table, not a copy or
        // another row with the same contents.
        EXPECT_EQ(findCfgCommand(rc.pRow->enDispatcher, rc.udwCode), rc.pRow);
        EXPECT_NE(rc.pRow->pszName, nullptr);
    }
    // Every code of the command-code interface, and no other.
    const std::vector<uint32_t> kGetCodes = {
        100, 110, 112, 120, 122, 124, 140, 142, 144, 146, 150, 153, 154, 156, 160, 162, 164, 166, 170, 172, 175,
        177, 179, 180, 190, 200, 202, 204, 210, 230, 232, 234, 237, 240, 260, 270, 273, 280, 282, 284, 286, 288,
        290, 292, 294, 296, 298, 300, 302, 320, 330, 340, 400, 410, 420, 430, 432, 434, 436, 438, 440, 442, 444,
        450, 460, 470, 471, 472, 473, 475, 480, 482, 484, 486, 490, 492, 494, 496, 498, 501, 503, 504, 508, 510,
        512, 514, 516, 518, 520, 522, 524, 526, 528, 530, 532, 534, 536, 538, 539, 541, 542, 544, 545, 547, 548,
        551, 553,
    };
    const std::vector<uint32_t> kSetCodes = {
        111, 113, 121, 123, 125, 141, 143, 145, 147, 151, 152, 155, 161, 163, 165, 167, 168, 171, 173, 174, 176,
        178, 181, 182, 191, 201, 203, 205, 231, 233, 235, 236, 241, 261, 271, 272, 281, 283, 285, 287, 289, 291,
        293, 295, 297, 299, 301, 303, 331, 341, 401, 411, 421, 431, 433, 435, 437, 439, 441, 443, 445, 451, 461,
        474, 476, 481, 483, 485, 487, 491, 493, 495, 497, 499, 502, 505, 506, 509, 513, 515, 517, 519, 521, 523,
        525, 527, 529, 531, 533, 535, 537, 540, 543, 546, 549, 550, 552, 554,
    };
    // Walks the set rather than the table, so the order of the rows does not matter, but the
    // expected lists must be written in ascending order.
    auto codesOf = [&](CfgDispatcher enDispatcher) {
        std::vector<uint32_t> codes;
        for (const CodeKey &k : seen) {
            if (k.enDispatcher == enDispatcher) {
                codes.push_back(k.udwCode);
            }
        }
        return codes;
    };
    EXPECT_EQ(codesOf(CfgDispatcher::Get), kGetCodes);
    EXPECT_EQ(codesOf(CfgDispatcher::Set), kSetCodes);
    // The numbers 8 and 9 are left out on purpose of the comparison: a row added for either, or
    // for any other unlisted code, fails here until the list is changed too.
    EXPECT_EQ(codesOf(CfgDispatcher::Capability),
              (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(codesOf(CfgDispatcher::CapabilityList), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}
