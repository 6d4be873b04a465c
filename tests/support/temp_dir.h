// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes away.
#pragma once

#include <string>
#include <vector>

namespace korval_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string readFile(const std::string &path);
std::vector<std::string> readLines(const std::string &path);
bool fileExists(const std::string &path);
long fileSize(const std::string &path);
// The bytes as the whole file; false when it cannot be written.
bool writeFile(const std::string &path, const std::string &bytes);
// The entries of a directory, "." and ".." and hidden ones aside.
size_t entriesOf(const std::string &dir);

// Routes the process log into dir/name, with every other setting at its default.
void logInto(const TempDir &dir, const char *name = "test.log");

}  // namespace korval_test
