// One export called by the sweep: its arguments as heap blocks of exactly
// their size (under AddressSanitizer; with guard bytes after them in a
// plain build), filled before the call and checked after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "sweep/record_visit.h"

namespace sweep {

// An output text buffer that a size parameter goes with, and untyped buffers.
constexpr uint32_t kBufferSize = 1024;
constexpr uint32_t kVoidBuffer = 4096;
// FindNext calls on one handle at most: more than any list of the device's
// replies holds.
constexpr uint32_t kMaxEntries = 2000;

// Whether blocks are exactly their size (AddressSanitizer reports a write
// past one), or followed by guard bytes that check() looks at.
bool exactBlocks();

class Call;
using CallFn = void (*)(Call &);
using NextFn = bool (*)(Call &, LPVOID);
using CloseFn = BOOL(KORVAL_STDCALL *)(LPVOID);

struct Export {
    const char *pszName;
    CallFn call;
};
struct LeftOut {
    const char *pszName;
    const char *pszWhy;
};
// Every export on a session handle the sweep calls, and those it leaves out.
const std::vector<Export> &allExports();
const std::vector<LeftOut> &leftOut();

// The inputs a call's texts come from, and the device's count of the
// requests it answered with the document since the call (or the last of
// several steps of it) began.
struct Inputs {
    std::string strFile;  // an existing small file, for paths read or written
    std::string strUrl;   // an address on the device
    std::atomic<unsigned> *pBudgetUsed = nullptr;
};

class Call : public Allocator {
public:
    Call(LPVOID lpUserID, const Inputs &inputs) : m_lpUserID(lpUserID), m_inputs(inputs) {}
    ~Call() override;
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

    LPVOID user() const { return m_lpUserID; }

    // One record (or value) filled, in a block of its exact size.
    template <typename T>
    T *record(const char *pszName)
    {
        constexpr size_t kTail = TailOf<T>::value;
        void *pBlock = block(sizeof(T) + kTail, pszName);
        Filler filler(*this);
        filler(*static_cast<T *>(pBlock), pszName);
        if constexpr (kTail != 0) {
            std::memcpy(static_cast<char *>(pBlock) + sizeof(T), "1", 2);
        }
        if constexpr (IsRecord<T>::value) {
            checkWith(pBlock, &checkRecords<T>);
        }
        snapshot();
        return static_cast<T *>(pBlock);
    }
    // A text buffer of size bytes (fillText), checked as one text.
    char *buffer(size_t size, const char *pszName);
    // A text the library allocated for the caller, which it says is
    // udwLength - 1 characters and its terminator.
    void libraryText(const char *pszText, int64_t udwLength, const char *pszName);
    // A text the export reads, chosen by the parameter's name.
    const char *input(const char *pszName) const;
    template <typename T>
    T number(const char *pszName) const
    {
        return static_cast<T>(plausibleNumber(pszName));
    }
    void returned(bool bSucceeded) { m_bSucceeded = bSucceeded; }
    // A call of many steps (one per command code) gives each step the
    // device's answers afresh.
    void newStep()
    {
        if (m_inputs.pBudgetUsed != nullptr) {
            *m_inputs.pBudgetUsed = 0;
        }
    }
    bool succeeded() const { return m_bSucceeded; }

    // A Find's list walked to its end: the FindNext that takes the handle
    // (of the candidates, nearest first), then the first FindClose that
    // closes it.
    template <size_t N, size_t M>
    void walk(LPVOID h, const NextFn (&next)[N], const CloseFn (&close)[M])
    {
        walk(h, next, N, close, M);
    }
    void walk(LPVOID h, const NextFn *pNext, size_t udwNext, const CloseFn *pClose, size_t udwClose);
    uint32_t entriesRead() const { return m_udwEntries; }
    // Called as each walk begins, the Find's handle open and holding what
    // it gathered (the cost benchmark weighs it there); none by default.
    static void (*s_pfnWalkBegins)();

    // Checks every block now (guards, texts) and frees those of the current
    // entry scope; faults go to faults().
    void check(size_t udwFrom = 0);
    // The blocks held now: check(blocks()) after more are made checks those.
    size_t blocks() const { return m_blocks.size(); }
    const std::vector<std::string> &faults() const { return m_findings.faults; }
    uint32_t textsWritten() const { return m_findings.udwTextsWritten; }

    // Allocator
    void *block(size_t size, const char *pszName) override;
    void checkWith(void *pBlock, Check check) override;

private:
    struct Block {
        unsigned char *p;
        size_t size;
        const char *pszName;
        std::vector<unsigned char> before;
        Check check;
        bool bText;
    };
    void snapshot();
    void verify(Block &b);
    void release(size_t udwFrom);

    LPVOID m_lpUserID;
    const Inputs &m_inputs;
    std::vector<Block> m_blocks;
    Findings m_findings;
    bool m_bSucceeded = false;
    uint32_t m_udwEntries = 0;
};

}  // namespace sweep
