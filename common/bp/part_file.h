// A file written under a name of its own beside the name it is meant for, and
// moved onto that name only once it is whole. Until then a file of that name
// stays as it was; a part given up leaves nothing behind. The part is always
// a new file (never one that exists, nor the target of a symbolic link), and
// the move replaces a symbolic link at the name instead of following it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ns_Velkit {

class CPartFile {
public:
    explicit CPartFile(std::string strTarget);
    ~CPartFile();  // removes the part unless it was committed
    CPartFile(const CPartFile &) = delete;
    CPartFile &operator=(const CPartFile &) = delete;

    // Makes the part, empty, in the target's folder and opens it for
    // writing: false, with nothing made, when it cannot be.
    bool open();
    // Writes all of the bytes: false when they did not all go.
    bool write(const char *pData, size_t udwLength);
    // Closes the part: false when what was written did not all reach it.
    bool close();
    // Closes the part and moves it onto the target: false (the part removed,
    // the target as it was) when it cannot be.
    bool commit();
    // Removes the part.
    void discard();

    uint64_t written() const { return m_ddwWritten; }

private:
    std::string m_strTarget;
    std::string m_strPart;  // empty until made and after it went
    FILE *m_pFile = nullptr;
    bool m_bWriteFailed = false;
    uint64_t m_ddwWritten = 0;
};

}  // namespace ns_Velkit
