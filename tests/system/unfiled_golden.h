// The golden rows of the platform requests of an Ovra session: the reply
// the device gives, the call, what it must return and the requests it must
// send. Records start filled with a marker so that untouched fields show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "KorvalSDK.h"
#include "src/core/QueryLists.h"
#include "src/core/VudAdaice.h"
#include "support/exported_device.h"
#include "support/record_marks.h"

namespace unfiled_test {

using korval_test::kMark;
using korval_test::kMarkWord;
using korval_test::marked;
using korval_test::repeat;
using korval_test::zeroed;

struct Golden {
    const char *name;
    std::string replyData;
    std::string createdID;  // the envelope's CreatedID, "" for none
    int status;
    std::function<uint32_t(ns_Velkit::CVudAdaice &)> call;
    uint32_t result;
    std::string request;  // "" when nothing may reach the device, "*" when not compared
};

inline void PrintTo(const Golden &g, std::ostream *os)
{
    *os << g.name;
}

// A logged-in Ovra session against devsim.
class UnfiledSession : public korval_test::ExportedDeviceTest {
protected:
    ns_Velkit::CVudAdaice &dev() { return *static_cast<ns_Velkit::CVudAdaice *>(lpUserID); }
};

class UnfiledGolden : public UnfiledSession, public ::testing::WithParamInterface<Golden> {};

// A call that fills a list nobody looks at, for rows about codes alone: the
// operation with its leading arguments, the list last.
template <typename List, typename Op, typename... Args>
std::function<uint32_t(ns_Velkit::CVudAdaice &)> drained(Op op, Args... args)
{
    return [op, args...](ns_Velkit::CVudAdaice &dev) {
        List list;
        return (dev.*op)(args..., &list);
    };
}

inline std::string goldenName(const ::testing::TestParamInfo<Golden> &info)
{
    return info.param.name;
}

}  // namespace unfiled_test
