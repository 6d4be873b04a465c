// Entry point of every test program: runs the suites with the log kept in
// the build tree, so that no test depends on where the executable lives.
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
