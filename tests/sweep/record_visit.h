// Walking the public records member by member. The generated
// sweep_records.h gives every record of the public header a Fields<Rec>
// that names its members (nested records and arrays of records included);
// the walkers here fill a record with plausible values before a call and
// check the texts in it after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace sweep {

// Specialised for every record by the generated sweep_records.h:
//   static constexpr const char *kName;
//   template <typename V> static void visit(V &v, Rec &r);  // v(r.member, "member") for each
template <typename T>
struct Fields;

template <typename T, typename = void>
struct IsRecord : std::false_type {};
template <typename T>
struct IsRecord<T, std::void_t<decltype(Fields<T>::kName)>> : std::true_type {};

// The bytes a record's block holds after the record: a text that follows
// it (a flexible member), Fields<Rec>::kTail where it has one.
template <typename T, typename = void>
struct TailOf {
    static constexpr size_t value = 0;
};
template <typename T>
struct TailOf<T, std::void_t<decltype(Fields<T>::kTail)>> {
    static constexpr size_t value = Fields<T>::kTail;
};

template <typename T>
constexpr bool kIsText = std::is_array<T>::value && std::is_same<std::remove_extent_t<T>, char>::value;

// A text in a record before the call: a plausible value, its terminator,
// then bytes that hold no terminator, so that a text the library writes
// without one is found however short it is.
constexpr unsigned char kFill = 0xA5;
void fillText(char *pText, size_t size, const char *pszName);

// Plausible numbers for a member or argument of that name: 1 (channel 1,
// one entry, ID 1, switched on) unless the name says otherwise.
int64_t plausibleNumber(const char *pszName);

// Where a walker keeps the path of the member it is at, for its messages.
class Path {
public:
    void push(const char *pszName, size_t index = SIZE_MAX)
    {
        m_parts.push_back({pszName, index});
    }
    void pop() { m_parts.pop_back(); }
    std::string text() const;

private:
    struct Part {
        const char *pszName;
        size_t index;
    };
    std::vector<Part> m_parts;
};

// What the checks after a call found: faults, and the texts the call wrote.
struct Findings {
    std::vector<std::string> faults;
    uint32_t udwTextsWritten = 0;
};

// The blocks a walker gives pointer members, and takes back (the Call of
// sweep_call.h implements it).
class Allocator {
public:
    virtual ~Allocator() = default;
    // A block of size bytes that the checks after the call cover; the
    // visit fills it.
    virtual void *block(size_t size, const char *pszName) = 0;
    // The checks of a record block after the call: check(base, before, after).
    using Check = void (*)(void *pBlock, const unsigned char *pBefore, struct Findings &findings,
                           const char *pszName);
    virtual void checkWith(void *pBlock, Check check) = 0;
};

template <typename T>
void checkRecords(void *pBlock, const unsigned char *pBefore, Findings &findings, const char *pszName);

// Fills a record: numbers plausible, texts as fillText, reserved bytes 0,
// a pointer member to one record (or value) of a block of its own, a
// pointer to text to a text of one character, callbacks and untyped
// pointers left null.
class Filler {
public:
    Filler(Allocator &allocator, int depth = 0) : m_allocator(allocator), m_depth(depth) {}

    template <typename T>
    void operator()(T &member, const char *pszName)
    {
        if constexpr (IsRecord<T>::value) {
            Fields<T>::visit(*this, member);
        } else if constexpr (kIsText<T>) {
            fillText(member, sizeof(member), pszName);
        } else if constexpr (std::is_array<T>::value) {
            if constexpr (std::is_same<std::remove_all_extents_t<T>, unsigned char>::value) {
                std::memset(member, 0, sizeof(member));  // reserved bytes and byte data
            } else {
                for (auto &element : member) {
                    (*this)(element, pszName);
                }
            }
        } else if constexpr (std::is_floating_point<T>::value) {
            member = static_cast<T>(1);
        } else if constexpr (std::is_integral<T>::value) {
            member = static_cast<T>(plausibleNumber(pszName));
        } else if constexpr (std::is_pointer<T>::value) {
            pointer(member, pszName);
        }
    }

private:
    template <typename P>
    void pointer(P &member, const char *pszName)
    {
        using Target = std::remove_pointer_t<P>;
        using Plain = std::remove_cv_t<Target>;
        member = nullptr;
        if constexpr (std::is_function<Target>::value || std::is_void<Plain>::value) {
            return;  // callbacks and untyped buffers stay null
        } else {
            if (m_depth >= kMaxDepth) {
                return;
            }
            // One entry: the counts beside it say 1. A text or byte buffer
            // gets one byte, a terminator, which a one-byte buffer holds.
            void *pBlock = m_allocator.block(sizeof(Plain), pszName);
            if (pBlock == nullptr) {
                return;
            }
            Plain *pTarget = static_cast<Plain *>(pBlock);
            if constexpr (std::is_same<Plain, char>::value || std::is_same<Plain, unsigned char>::value) {
                *pTarget = 0;
            } else {
                Filler inner(m_allocator, m_depth + 1);
                inner(*pTarget, pszName);
                if constexpr (IsRecord<Plain>::value) {
                    m_allocator.checkWith(pBlock, &checkRecords<Plain>);
                }
            }
            member = pTarget;
        }
    }

    static constexpr int kMaxDepth = 4;
    Allocator &m_allocator;
    int m_depth;
};

// Checks a record after the call against its bytes before: every text the
// call changed holds a terminator, and no reserved byte changed.
class TextChecker {
public:
    TextChecker(const void *pBase, const unsigned char *pBefore, Findings &findings)
        : m_pBase(static_cast<const unsigned char *>(pBase)), m_pBefore(pBefore), m_findings(findings)
    {
    }

    template <typename T>
    void operator()(T &member, const char *pszName)
    {
        if constexpr (IsRecord<T>::value) {
            m_path.push(pszName);
            Fields<T>::visit(*this, member);
            m_path.pop();
        } else if constexpr (kIsText<T>) {
            text(member, sizeof(member), pszName);
        } else if constexpr (std::is_array<T>::value) {
            if constexpr (std::is_same<std::remove_all_extents_t<T>, unsigned char>::value) {
                reserved(reinterpret_cast<const unsigned char *>(&member), sizeof(member), pszName);
            } else if constexpr (kIsText<std::remove_extent_t<T>> ||
                                 IsRecord<std::remove_all_extents_t<T>>::value) {
                for (size_t i = 0; i < std::extent<T>::value; ++i) {
                    m_path.push(pszName, i);
                    (*this)(member[i], "");
                    m_path.pop();
                }
            }
        }
    }

    Path &path() { return m_path; }

private:
    void text(const char *pText, size_t size, const char *pszName);
    // Reserved bytes (byRes..., by...Reserved) the call wrote: an entry
    // written past an array of a record lands there first.
    void reserved(const unsigned char *pBytes, size_t size, const char *pszName);

    const unsigned char *m_pBase;
    const unsigned char *m_pBefore;
    Findings &m_findings;
    Path m_path;
};

template <typename T>
void checkRecords(void *pBlock, const unsigned char *pBefore, Findings &findings, const char *pszName)
{
    TextChecker checker(pBlock, pBefore, findings);
    checker(*static_cast<T *>(pBlock), pszName);
}

}  // namespace sweep
