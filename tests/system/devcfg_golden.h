// Golden rows of the configuration areas, run through a logged-in session
// against the simulated device: the session's device type, the reply the
// device gives, the operation, the code it must return and the requests it
// must send ("" when nothing may reach the device, "*" when not compared).
// Records are filled with a marker (korval_test::marked) so that fields a
// request must leave alone show.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include "src/core/VudAdaice.h"
#include "support/exported_device.h"
#include "support/record_marks.h"

namespace devcfg_test {

using korval_test::kMark;
using korval_test::kMarkWord;
using korval_test::marked;
using korval_test::repeat;
using korval_test::zeroed;

constexpr uint32_t kAnyType = 0;     // the session's own (no channel mapping)
constexpr uint32_t kCamera = 1;      // numbers its single channel from 0
constexpr uint32_t kRecorder = 101;  // numbers switches group x 100 + index
constexpr uint32_t kPlatform = 501;

struct Golden {
    const char *name;
    uint32_t devType;
    std::string replyData;
    int status;
    std::function<uint32_t(ns_Velkit::CVudAdaice &)> call;
    uint32_t result;
    std::string request;
};

inline void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

class DevCfgGolden : public korval_test::ExportedDeviceTest, public ::testing::WithParamInterface<Golden> {};

// The raw body of the last accepted request (for the printer's form).
std::string lastBody(devsim::Server &server);

// A write that must succeed, and whether its body goes out compact (no line
// breaks) or formatted.
struct PrinterCase {
    const char *name;
    std::function<uint32_t()> call;
    bool compact;
};
void expectPrinterForms(devsim::Server &server, std::initializer_list<PrinterCase> cases);

}  // namespace devcfg_test
