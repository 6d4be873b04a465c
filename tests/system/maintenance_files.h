// Files of the maintenance suites, written for an upload.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace maintenance_test {

inline void writeFile(const std::string &strPath, const std::string &strData)
{
    FILE *pFile = fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr) << strPath;
    fwrite(strData.data(), 1, strData.size(), pFile);
    fclose(pFile);
}

}  // namespace maintenance_test
