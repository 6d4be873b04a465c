// Texts and marks for the cloud suites' records: fixed fields filled,
// filled to the brim without a terminator, or whole records marked so that
// what an export leaves alone shows.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace korval_test {

constexpr unsigned char kCloudMark = 0xA5;
constexpr unsigned int kCloudMarkWord = 0xA5A5A5A5u;

template <size_t N>
void setText(char (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// A text of len characters; one that fills the whole field is left unterminated.
template <size_t N>
void fillText(char (&field)[N], size_t len, char ch)
{
    if (len < N) {
        setText(field, std::string(len, ch));
    } else {
        std::memset(field, ch, N);
    }
}

template <typename T>
T markedRecord()
{
    T st;
    std::memset(static_cast<void *>(&st), kCloudMark, sizeof(st));
    return st;
}

// A handle as the log prints it.
inline std::string handleText(const void *p)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%p", p);
    return sz;
}

}  // namespace korval_test
