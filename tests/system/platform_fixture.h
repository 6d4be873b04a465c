// A platform session logged in to devsim, with the process log in a
// directory of the test's own, and zeroed records of any size.
#pragma once

#include <gtest/gtest.h>

#include "KorvalSDK.h"
#include "support/exported_device.h"
#include "support/record_marks.h"

namespace platform_test {

using korval_test::zeroed;

using PlatformTest = korval_test::LoggedExportTest;

}  // namespace platform_test
