// The accounts a devsim::OvraDevice holds: users of both request
// generations, their passwords, lock states and roles, the roles
// themselves, the contact data of a password reset and the domain users it
// may authorise. Passwords arrive encrypted with the device's key; a body
// whose RSAPublicKey is not the device's current key is refused with 60068.
// Internal to devsim: OvraDevice serialises every call.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"

namespace devsim {

class OvraAccounts {
public:
    // What the accounts need of the device's key pair.
    struct Crypto {
        std::function<bool(const std::string &base64, std::string *plain)> decrypt;
        // The RSAPublicKey object of a body names the current key.
        std::function<bool(const cJSON *publicKey)> isCurrentKey;
    };

    // Statuses of refusals.
    static constexpr int kBadBody = 1;
    static constexpr int kKeyChanged = 60068;
    static constexpr int kBadCipher = 60013;
    static constexpr int kUserExists = 60010;
    static constexpr int kNoSuchUser = 60011;
    static constexpr int kWrongPassword = 60012;
    static constexpr int kNoSuchRole = 60014;
    static constexpr int kDomainRefused = 60015;
    static constexpr int kOwnAccount = 60016;  // the requesting user cannot delete itself

    explicit OvraAccounts(Crypto crypto);
    ~OvraAccounts();

    // The account the device is set up with (user ID 1); replaces its name
    // and password, keeps its other data.
    void setMainUser(const std::string &name, const std::string &password);
    std::string passwordOf(const std::string &name) const;  // empty when unknown
    void setPassword(const std::string &name, const std::string &password);
    // The password a Digest answer from this name must use: false for an
    // unknown or locked user.
    bool digestPassword(const std::string &name, std::string *password) const;
    void setDomainUser(const std::string &name, const std::string &password);
    std::vector<std::string> userNames() const;

    // The account requests; authUser is the name the request authenticated
    // with. Installs its routes on the server through route(method, path).
    static const std::vector<std::pair<std::string, std::string>> &routes();
    Reply handle(const Request &request, const std::string &authUser);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace devsim
