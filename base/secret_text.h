// A password held once however often its record is copied. Copies share one
// read-only store instead of duplicating the text; giving a copy a new value
// replaces its store and leaves the others as they were. The store wipes its
// bytes when the last copy lets go of it, so a session's password is gone
// from memory once the session's records are.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace ns_Velkit {

// Overwrites the bytes with zeros in a way the compiler cannot drop.
void wipeBytes(void *pData, size_t udwSize);
// Wipes a text's whole buffer and empties it.
void wipeText(std::string &strText);

class SecretText {
public:
    SecretText() = default;
    // Implicit, so that a password is assigned from a text as before.
    SecretText(const char *pszText);
    SecretText(const std::string &strText);
    SecretText(const char *pData, size_t udwSize);

    // Read wherever a text is read; the reference lives as long as this copy
    // keeps its value.
    const std::string &str() const { return m_pStore ? m_pStore->text : emptyText(); }
    operator const std::string &() const { return str(); }
    const char *c_str() const { return str().c_str(); }
    const char *data() const { return str().data(); }
    size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }

    friend bool operator==(const SecretText &a, const SecretText &b) { return a.str() == b.str(); }
    friend bool operator==(const SecretText &a, const std::string &b) { return a.str() == b; }
    friend bool operator==(const std::string &a, const SecretText &b) { return a == b.str(); }
    friend bool operator==(const SecretText &a, const char *b) { return a.str() == b; }
    friend bool operator==(const char *a, const SecretText &b) { return a == b.str(); }
    friend bool operator!=(const SecretText &a, const SecretText &b) { return !(a == b); }
    friend bool operator!=(const SecretText &a, const std::string &b) { return !(a == b); }
    friend bool operator!=(const std::string &a, const SecretText &b) { return !(a == b); }
    friend bool operator!=(const SecretText &a, const char *b) { return !(a == b); }
    friend bool operator!=(const char *a, const SecretText &b) { return !(a == b); }

private:
    // Built once at its final size and never changed, so no earlier copy of
    // the text is left behind in memory it gave back.
    struct Store {
        Store(const char *pData, size_t udwSize) : text(pData, udwSize) {}
        ~Store() { wipeBytes(&text[0], text.size()); }
        Store(const Store &) = delete;
        Store &operator=(const Store &) = delete;
        std::string text;
    };
    static const std::string &emptyText();

    std::shared_ptr<const Store> m_pStore;
};

}  // namespace ns_Velkit
