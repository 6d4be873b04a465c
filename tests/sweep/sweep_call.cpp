#include "sweep/sweep_call.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SWEEP_EXACT_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWEEP_EXACT_BLOCKS 1
#endif
#endif

namespace sweep {

namespace {

// Under AddressSanitizer a block is exactly its size, so that a write past
// it is reported where it happens; otherwise guard bytes follow it and are
// looked at after the call.
#ifdef SWEEP_EXACT_BLOCKS
constexpr size_t kGuard = 0;
#else
constexpr size_t kGuard = 64;
#endif
constexpr unsigned char kGuardByte = 0xCB;

bool names(const char *pszName, const char *pszPart)
{
    return std::strstr(pszName, pszPart) != nullptr;
}

}  // namespace

bool exactBlocks()
{
    return kGuard == 0;
}

void fillText(char *pText, size_t size, const char *pszName)
{
    if (size == 0) {
        return;
    }
    const char *pszValue = names(pszName, "IP") || names(pszName, "Addr") ? "127.0.0.1" : "1";
    std::memset(pText, kFill, size);
    const size_t length = std::min(std::strlen(pszValue), size - 1);
    std::memcpy(pText, pszValue, length);
    pText[length] = '\0';
}

int64_t plausibleNumber(const char *pszName)
{
    // Time-outs of the wall controller's requests are 10 to 60 seconds.
    if (names(pszName, "TimeOut") || names(pszName, "Timeout")) {
        return 10;
    }
    return 1;
}

std::string Path::text() const
{
    std::string out;
    for (const Part &part : m_parts) {
        if (part.pszName != nullptr && part.pszName[0] != '\0') {
            if (!out.empty()) {
                out += '.';
            }
            out += part.pszName;
        }
        if (part.index != SIZE_MAX) {
            out += '[' + std::to_string(part.index) + ']';
        }
    }
    return out;
}

void TextChecker::text(const char *pText, size_t size, const char *pszName)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(pText);
    const size_t offset = static_cast<size_t>(p - m_pBase);
    if (std::memcmp(p, m_pBefore + offset, size) == 0) {
        return;
    }
    ++m_findings.udwTextsWritten;
    if (std::memchr(p, 0, size) != nullptr) {
        return;
    }
    m_path.push(pszName);
    m_findings.faults.push_back(m_path.text() + " (" + std::to_string(size) +
                                " bytes) was written without a terminator");
    m_path.pop();
}

void TextChecker::reserved(const unsigned char *pBytes, size_t size, const char *pszName)
{
    if (std::strncmp(pszName, "byRes", 5) != 0 && std::strstr(pszName, "Reserved") == nullptr) {
        return;  // byte data of the record's own
    }
    const size_t offset = static_cast<size_t>(pBytes - m_pBase);
    if (std::memcmp(pBytes, m_pBefore + offset, size) != 0) {
        m_path.push(pszName);
        m_findings.faults.push_back(m_path.text() + " (" + std::to_string(size) + " reserved bytes) was written");
        m_path.pop();
    }
}

Call::~Call()
{
    release(0);
}

void *Call::block(size_t size, const char *pszName)
{
    unsigned char *p = static_cast<unsigned char *>(std::malloc(size + kGuard));
    if (p == nullptr) {
        return nullptr;
    }
    std::memset(p, 0, size);
    std::memset(p + size, kGuardByte, kGuard);
    m_blocks.push_back(Block{p, size, pszName, {}, nullptr, false});
    return p;
}

void Call::checkWith(void *pBlock, Check check)
{
    for (Block &b : m_blocks) {
        if (b.p == pBlock) {
            b.check = check;
        }
    }
}

char *Call::buffer(size_t size, const char *pszName)
{
    char *p = static_cast<char *>(block(size, pszName));
    fillText(p, size, pszName);
    m_blocks.back().bText = true;
    snapshot();
    return p;
}

void Call::libraryText(const char *pszText, int64_t udwLength, const char *pszName)
{
    if (pszText == nullptr) {
        return;
    }
    ++m_findings.udwTextsWritten;
    if (udwLength < 1 || pszText[udwLength - 1] != '\0' || std::strlen(pszText) != static_cast<size_t>(udwLength - 1)) {
        m_findings.faults.push_back(std::string(pszName) + ": the text is not its length (" +
                                    std::to_string(udwLength) + " - 1) characters and a terminator");
    }
}

const char *Call::input(const char *pszName) const
{
    if (names(pszName, "Path") || names(pszName, "File") || names(pszName, "path")) {
        return m_inputs.strFile.c_str();
    }
    if (names(pszName, "Url") || names(pszName, "URL")) {
        return m_inputs.strUrl.c_str();
    }
    if (names(pszName, "Uri")) {
        return "/OVRA/V1.0/System/DeviceInfo";  // a request of the caller's own
    }
    if (names(pszName, "IP") || names(pszName, "Ip")) {
        return "127.0.0.1";
    }
    return "1";
}

void Call::snapshot()
{
    for (Block &b : m_blocks) {
        if (b.before.empty()) {
            b.before.assign(b.p, b.p + b.size);
        }
    }
}

void Call::verify(Block &b)
{
    for (size_t i = 0; i < kGuard; ++i) {
        if (b.p[b.size + i] != kGuardByte) {
            m_findings.faults.push_back(std::string(b.pszName) + " (" + std::to_string(b.size) +
                                        " bytes): written past its end");
            break;
        }
    }
    if (b.bText && std::memcmp(b.p, b.before.data(), b.size) != 0) {
        ++m_findings.udwTextsWritten;
        if (std::memchr(b.p, 0, b.size) == nullptr) {
            m_findings.faults.push_back(std::string(b.pszName) + " (" + std::to_string(b.size) +
                                        " bytes) was written without a terminator");
        }
    }
    if (b.check != nullptr) {
        b.check(b.p, b.before.data(), m_findings, b.pszName);
    }
}

void Call::check(size_t udwFrom)
{
    for (size_t i = udwFrom; i < m_blocks.size(); ++i) {
        verify(m_blocks[i]);
    }
    release(udwFrom);
}

void Call::release(size_t udwFrom)
{
    for (size_t i = udwFrom; i < m_blocks.size(); ++i) {
        std::free(m_blocks[i].p);
    }
    m_blocks.resize(std::min(udwFrom, m_blocks.size()));
}

void (*Call::s_pfnWalkBegins)() = nullptr;

void Call::walk(LPVOID h, const NextFn *pNext, size_t udwNext, const CloseFn *pClose, size_t udwClose)
{
    if (s_pfnWalkBegins != nullptr) {
        s_pfnWalkBegins();
    }
    NextFn chosen = nullptr;
    for (uint32_t i = 0; i < kMaxEntries; ++i) {
        if (chosen == nullptr) {
            // The first entry finds the FindNext of the handle's family: the
            // others refuse the handle and leave the list as it is.
            for (size_t k = 0; k < udwNext && chosen == nullptr; ++k) {
                const size_t from = m_blocks.size();
                if (pNext[k](*this, h)) {
                    chosen = pNext[k];
                }
                check(from);
            }
            if (chosen == nullptr) {
                break;
            }
        } else {
            const size_t from = m_blocks.size();
            const bool bTaken = chosen(*this, h);
            check(from);
            if (!bTaken) {
                break;
            }
        }
        ++m_udwEntries;
    }
    for (size_t k = 0; k < udwClose; ++k) {
        if (pClose[k](h) != FALSE) {
            break;
        }
    }
}

}  // namespace sweep
