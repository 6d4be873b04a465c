#include "ovra_accounts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace devsim {

namespace {

const char kUserV10[] = "/OVRA/V1.0/System/Security/User";
const char kUserPin[] = "/OVRA/V1.0/System/Security/User/PIN";
const char kVertifyInfo[] = "/OVRA/V1.0/System/Security/User/PIN/VertifyInfo";
const char kCurrentPin[] = "/OVRA/V1.0/System/User/CurrentPIN";
const char kUserV11[] = "/OVRA/V1.1/System/Security/User";
const char kUserV11Org[] = "/OVRA/V1.1/System/Security/User/*";
const char kLockStatus[] = "/OVRA/V1.0/System/User/*/LockStatus";
const char kUserRoles[] = "/OVRA/V1.0/System/User/*/Role";
const char kRole[] = "/OVRA/V1.0/System/Role";
const char kRoleList[] = "/OVRA/V1.0/System/Role/RoleList";
const char kRoleOne[] = "/OVRA/V1.0/System/Role/*";
const char kDomainUser[] = "/OVRA/V1.0/System/LDAP/DomainUser/Authorization";
const char kCapabilities[] = "/OVRA/V1.0/System/Users/Capabilities";

constexpr int kMaxRoleNum = 16;
constexpr int kMaxUserNum = 32;

struct JsonFree {
    void operator()(cJSON *p) const { cJSON_Delete(p); }
};
using Json = std::unique_ptr<cJSON, JsonFree>;

std::string printed(const cJSON *item)
{
    char *text = cJSON_PrintUnformatted(item);
    std::string out = text != nullptr ? text : "{}";
    cJSON_free(text);
    return out;
}

const cJSON *member(const cJSON *obj, const char *key)
{
    return cJSON_GetObjectItemCaseSensitive(obj, key);
}

bool textOf(const cJSON *obj, const char *key, std::string *out)
{
    const cJSON *item = member(obj, key);
    if (!cJSON_IsString(item)) {
        return false;
    }
    *out = item->valuestring;
    return true;
}

bool numberOf(const cJSON *obj, const char *key, long long *out)
{
    const cJSON *item = member(obj, key);
    if (!cJSON_IsNumber(item)) {
        return false;
    }
    *out = static_cast<long long>(item->valuedouble);
    return true;
}

int hexValue(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// The value of one parameter of a query, percent-decoded.
std::string queryValue(const std::string &query, const std::string &name)
{
    size_t at = 0;
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        std::string pair = query.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) {
            std::string raw = pair.substr(name.size() + 1);
            std::string out;
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '%' && i + 2 < raw.size() && std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
                    std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
                    out += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
                    i += 2;
                } else {
                    out += raw[i];
                }
            }
            return out;
        }
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    return std::string();
}

// The decimal number between "<prefix>" and the next '/' (or the end).
bool pathNumber(const std::string &path, const std::string &prefix, uint32_t *out)
{
    if (path.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    std::string tail = path.substr(prefix.size());
    tail = tail.substr(0, tail.find('/'));
    if (tail.empty() || tail.size() > 9 ||
        !std::all_of(tail.begin(), tail.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return false;
    }
    *out = static_cast<uint32_t>(std::strtoul(tail.c_str(), nullptr, 10));
    return true;
}

Reply ok(const std::string &data = "{}")
{
    return Reply::envelope(0, data);
}

Reply refused(int status)
{
    return Reply::envelope(status, "{}");
}

// Body keys that are credentials or name the account; never stored as data.
const std::set<std::string> &credentialKeys()
{
    static const std::set<std::string> keys = {"PIN", "NewPIN", "CurrentPIN", "OldPIN", "RSAPublicKey", "UserName",
                                               "UerID"};
    return keys;
}

std::vector<uint32_t> idsOf(const cJSON *array)
{
    std::vector<uint32_t> ids;
    const cJSON *item = nullptr;
    cJSON_ArrayForEach(item, array)
    {
        if (cJSON_IsNumber(item)) {
            ids.push_back(static_cast<uint32_t>(item->valuedouble));
        }
    }
    return ids;
}

cJSON *idArray(const std::vector<uint32_t> &ids)
{
    cJSON *array = cJSON_CreateArray();
    for (uint32_t id : ids) {
        cJSON_AddItemToArray(array, cJSON_CreateNumber(id));
    }
    return array;
}

}  // namespace

struct OvraAccounts::Impl {
    struct User {
        uint32_t id = 0;
        std::string name;
        std::string password;
        bool locked = false;
        std::vector<uint32_t> roles;
        Json data{cJSON_CreateObject()};  // the account's other keys as last sent
    };
    struct Role {
        uint32_t id = 0;
        Json data;
    };

    Crypto crypto;
    std::vector<User> users;
    std::vector<Role> roles;
    std::map<std::string, std::string> domainUsers;
    uint32_t nextUserId = 2;
    uint32_t nextRoleId = 1;
    std::string resetMail;
    std::string resetPhone;

    User *findUser(const std::string &name)
    {
        for (User &u : users) {
            if (u.name == name) {
                return &u;
            }
        }
        return nullptr;
    }

    User *findUser(uint32_t id)
    {
        for (User &u : users) {
            if (u.id == id) {
                return &u;
            }
        }
        return nullptr;
    }

    Role *findRole(uint32_t id)
    {
        for (Role &r : roles) {
            if (r.id == id) {
                return &r;
            }
        }
        return nullptr;
    }

    // 0 with the plain text of a credential key (an empty text stands for
    // itself), or the refusal status.
    int credential(const cJSON *body, const char *key, std::string *plain) const
    {
        std::string coded;
        if (!textOf(body, key, &coded)) {
            return kBadBody;
        }
        if (coded.empty()) {
            plain->clear();
            return 0;
        }
        return crypto.decrypt(coded, plain) ? 0 : kBadCipher;
    }

    // A body that carries credentials must name the device's current key.
    int checkKey(const cJSON *body) const
    {
        const cJSON *key = member(body, "RSAPublicKey");
        if (!cJSON_IsObject(key)) {
            return kBadBody;
        }
        return crypto.isCurrentKey(key) ? 0 : kKeyChanged;
    }

    static void storeFields(User &user, const cJSON *body)
    {
        const cJSON *item = nullptr;
        cJSON_ArrayForEach(item, body)
        {
            if (credentialKeys().count(item->string) != 0) {
                continue;
            }
            if (std::string(item->string) == "RoleIDList") {
                user.roles = idsOf(item);
                continue;
            }
            if (std::string(item->string) == "RoleNum") {
                continue;
            }
            cJSON_DeleteItemFromObjectCaseSensitive(user.data.get(), item->string);
            cJSON_AddItemToObject(user.data.get(), item->string, cJSON_Duplicate(item, 1));
        }
    }

    cJSON *userJson(const User &user) const
    {
        cJSON *out = cJSON_Duplicate(user.data.get(), 1);
        cJSON_AddNumberToObject(out, "UerID", user.id);
        cJSON_AddStringToObject(out, "UserName", user.name.c_str());
        cJSON_AddNumberToObject(out, "RoleNum", static_cast<double>(user.roles.size()));
        cJSON_AddItemToObject(out, "RoleIDList", idArray(user.roles));
        return out;
    }

    Reply userList(const cJSON *orgFilter)
    {
        cJSON *data = cJSON_CreateObject();
        cJSON *list = cJSON_AddArrayToObject(data, "UserDetailInfoList");
        int n = 0;
        for (const User &u : users) {
            if (orgFilter != nullptr) {
                const cJSON *org = member(u.data.get(), "OrgID");
                if (!cJSON_IsNumber(org) || org->valuedouble != orgFilter->valuedouble) {
                    continue;
                }
            }
            cJSON_AddItemToArray(list, userJson(u));
            ++n;
        }
        cJSON_AddNumberToObject(data, "Num", n);
        Reply r = ok(printed(data));
        cJSON_Delete(data);
        return r;
    }

    Reply oneUser(const std::string &name)
    {
        User *user = findUser(name);
        if (user == nullptr) {
            return refused(kNoSuchUser);
        }
        cJSON *data = userJson(*user);
        Reply r = ok(printed(data));
        cJSON_Delete(data);
        return r;
    }

    Reply addUser(const cJSON *body)
    {
        std::string name;
        std::string password;
        if (!textOf(body, "UserName", &name) || name.empty()) {
            return refused(kBadBody);
        }
        int status = checkKey(body);
        status = status != 0 ? status : credential(body, "PIN", &password);
        if (status != 0) {
            return refused(status);
        }
        if (findUser(name) != nullptr) {
            return refused(kUserExists);
        }
        User user;
        user.id = nextUserId++;
        user.name = name;
        user.password = password;
        storeFields(user, body);
        users.push_back(std::move(user));
        return ok();
    }

    // A change of the account's keys; a new password needs the current one
    // when the body carries it.
    Reply modifyUser(User *user, const cJSON *body, const char *newKey, const char *currentKey)
    {
        if (user == nullptr) {
            return refused(kNoSuchUser);
        }
        int status = checkKey(body);
        if (status != 0) {
            return refused(status);
        }
        std::string fresh;
        std::string current;
        bool hasNew = member(body, newKey) != nullptr;
        bool hasCurrent = member(body, currentKey) != nullptr;
        status = hasNew ? credential(body, newKey, &fresh) : 0;
        status = status == 0 && hasCurrent ? credential(body, currentKey, &current) : status;
        if (status != 0) {
            return refused(status);
        }
        if (hasCurrent && !current.empty() && current != user->password) {
            return refused(kWrongPassword);
        }
        storeFields(*user, body);
        if (hasNew && !fresh.empty()) {
            user->password = fresh;
        }
        return ok();
    }

    int removeUser(const std::string &name, const std::string &authUser)
    {
        if (name == authUser) {
            return kOwnAccount;
        }
        auto it = std::find_if(users.begin(), users.end(), [&](const User &u) { return u.name == name; });
        if (it == users.end()) {
            return kNoSuchUser;
        }
        users.erase(it);
        return 0;
    }

    Reply deleteUsers(const cJSON *body, const std::string &authUser)
    {
        cJSON *data = cJSON_CreateObject();
        cJSON *results = cJSON_AddArrayToObject(data, "Result");
        int n = 0;
        const cJSON *item = nullptr;
        cJSON_ArrayForEach(item, member(body, "UserNameList"))
        {
            std::string name = cJSON_IsString(item) ? item->valuestring : "";
            User *user = findUser(name);
            uint32_t id = user != nullptr ? user->id : 0;
            cJSON *result = cJSON_CreateObject();
            cJSON_AddNumberToObject(result, "ID", id);
            cJSON_AddNumberToObject(result, "ResultCode", removeUser(name, authUser));
            cJSON_AddItemToArray(results, result);
            ++n;
        }
        cJSON_AddNumberToObject(data, "Num", n);
        Reply r = ok(printed(data));
        cJSON_Delete(data);
        return r;
    }

    Reply changePin(User *user, const cJSON *body, const char *currentKey)
    {
        if (user == nullptr) {
            return refused(kNoSuchUser);
        }
        std::string fresh;
        std::string current;
        int status = checkKey(body);
        status = status != 0 ? status : credential(body, "NewPIN", &fresh);
        status = status != 0 ? status : credential(body, currentKey, &current);
        if (status != 0) {
            return refused(status);
        }
        if (fresh.empty()) {
            return refused(kBadBody);
        }
        if (!current.empty() && current != user->password) {
            return refused(kWrongPassword);
        }
        user->password = fresh;
        return ok();
    }

    Reply role(const Request &request)
    {
        Json body(cJSON_Parse(request.body.c_str()));
        if (request.path == kRoleList) {
            cJSON *data = cJSON_CreateObject();
            cJSON_AddNumberToObject(data, "Num", static_cast<double>(roles.size()));
            cJSON *list = cJSON_AddArrayToObject(data, "Roles");
            for (const Role &r : roles) {
                cJSON *entry = cJSON_CreateObject();
                cJSON_AddNumberToObject(entry, "ID", r.id);
                for (const char *key : {"Level", "Name", "Desc", "OrgID"}) {
                    const cJSON *value = member(r.data.get(), key);
                    if (value != nullptr) {
                        cJSON_AddItemToObject(entry, key, cJSON_Duplicate(value, 1));
                    }
                }
                cJSON_AddItemToArray(list, entry);
            }
            Reply reply = ok(printed(data));
            cJSON_Delete(data);
            return reply;
        }
        if (request.path == kRole) {
            if (request.method == "POST") {
                if (!cJSON_IsObject(body.get())) {
                    return refused(kBadBody);
                }
                Role r;
                r.id = nextRoleId++;
                r.data.reset(cJSON_Duplicate(body.get(), 1));
                roles.push_back(std::move(r));
                return Reply::envelope(0, "{}", "{\"ID\":" + std::to_string(roles.back().id) + "}");
            }
            // DELETE {Num, IDs}
            for (uint32_t id : idsOf(member(body.get(), "IDs"))) {
                roles.erase(std::remove_if(roles.begin(), roles.end(), [id](const Role &r) { return r.id == id; }),
                            roles.end());
            }
            return ok();
        }
        uint32_t id = 0;
        Role *r = pathNumber(request.path, std::string(kRole) + "/", &id) ? findRole(id) : nullptr;
        if (r == nullptr) {
            return refused(kNoSuchRole);
        }
        if (request.method == "GET") {
            cJSON *data = cJSON_Duplicate(r->data.get(), 1);
            cJSON_DeleteItemFromObjectCaseSensitive(data, "ID");
            cJSON_AddNumberToObject(data, "ID", r->id);
            Reply reply = ok(printed(data));
            cJSON_Delete(data);
            return reply;
        }
        if (request.method == "PUT") {
            if (!cJSON_IsObject(body.get())) {
                return refused(kBadBody);
            }
            r->data.reset(cJSON_Duplicate(body.get(), 1));
            return ok();
        }
        roles.erase(std::remove_if(roles.begin(), roles.end(), [id](const Role &x) { return x.id == id; }),
                    roles.end());
        return ok();
    }

    Reply userWords(const Request &request, const cJSON *body)
    {
        uint32_t id = 0;
        User *user = pathNumber(request.path, "/OVRA/V1.0/System/User/", &id) ? findUser(id) : nullptr;
        if (user == nullptr) {
            return refused(kNoSuchUser);
        }
        bool lock = request.path.size() > 11 && request.path.compare(request.path.size() - 11, 11, "/LockStatus") == 0;
        if (lock) {
            long long locked = 0;
            if (request.method == "PUT") {
                if (!numberOf(body, "Locked", &locked)) {
                    return refused(kBadBody);
                }
                user->locked = locked != 0;
                return ok();
            }
            return ok(std::string("{\"Locked\":") + (user->locked ? "1" : "0") + "}");
        }
        if (request.method == "PUT") {
            user->roles = idsOf(member(body, "RoleIDList"));
            return ok();
        }
        cJSON *data = cJSON_CreateObject();
        cJSON_AddNumberToObject(data, "RoleNum", static_cast<double>(user->roles.size()));
        cJSON *list = cJSON_AddArrayToObject(data, "RoleInfoList");
        for (uint32_t roleId : user->roles) {
            Role *r = findRole(roleId);
            std::string name;
            if (r != nullptr) {
                textOf(r->data.get(), "Name", &name);
            }
            cJSON *entry = cJSON_CreateObject();
            cJSON_AddNumberToObject(entry, "ID", roleId);
            cJSON_AddStringToObject(entry, "RoleName", name.c_str());
            cJSON_AddItemToArray(list, entry);
        }
        Reply reply = ok(printed(data));
        cJSON_Delete(data);
        return reply;
    }
};

OvraAccounts::OvraAccounts(Crypto crypto) : m_impl(new Impl)
{
    m_impl->crypto = std::move(crypto);
    Impl::User main;
    main.id = 1;
    main.name = "admin";
    main.password = "admin";
    cJSON_AddNumberToObject(main.data.get(), "level", 0);
    cJSON_AddNumberToObject(main.data.get(), "Level", 0);
    m_impl->users.push_back(std::move(main));
}

OvraAccounts::~OvraAccounts() = default;

void OvraAccounts::setMainUser(const std::string &name, const std::string &password)
{
    Impl::User *main = m_impl->findUser(1u);
    main->name = name;
    main->password = password;
}

std::string OvraAccounts::passwordOf(const std::string &name) const
{
    Impl::User *user = m_impl->findUser(name);
    return user != nullptr ? user->password : std::string();
}

void OvraAccounts::setPassword(const std::string &name, const std::string &password)
{
    Impl::User *user = m_impl->findUser(name);
    if (user != nullptr) {
        user->password = password;
    }
}

bool OvraAccounts::digestPassword(const std::string &name, std::string *password) const
{
    Impl::User *user = m_impl->findUser(name);
    if (user != nullptr) {
        if (user->locked) {
            return false;
        }
        *password = user->password;
        return true;
    }
    auto it = m_impl->domainUsers.find(name);
    if (it == m_impl->domainUsers.end()) {
        return false;
    }
    *password = it->second;
    return true;
}

void OvraAccounts::setDomainUser(const std::string &name, const std::string &password)
{
    m_impl->domainUsers[name] = password;
}

std::vector<std::string> OvraAccounts::userNames() const
{
    std::vector<std::string> names;
    for (const Impl::User &u : m_impl->users) {
        names.push_back(u.name);
    }
    return names;
}

const std::vector<std::pair<std::string, std::string>> &OvraAccounts::routes()
{
    static const std::vector<std::pair<std::string, std::string>> kRoutes = {
        {"POST", kUserV10},     {"GET", kUserV10},         {"PUT", kUserV10},      {"DELETE", kUserV10},
        {"PUT", kUserPin},      {"PUT", kVertifyInfo},     {"GET", kVertifyInfo},  {"PUT", kCurrentPin},
        {"POST", kUserV11},     {"GET", kUserV11},         {"PUT", kUserV11},      {"DELETE", kUserV11},
        {"GET", kUserV11Org},   {"PUT", kLockStatus},      {"GET", kLockStatus},   {"PUT", kUserRoles},
        {"GET", kUserRoles},    {"POST", kRole},           {"DELETE", kRole},      {"GET", kRoleList},
        {"GET", kRoleOne},      {"PUT", kRoleOne},         {"DELETE", kRoleOne},   {"PUT", kDomainUser},
        {"GET", kCapabilities},
    };
    return kRoutes;
}

Reply OvraAccounts::handle(const Request &request, const std::string &authUser)
{
    Impl &d = *m_impl;
    Json body(cJSON_Parse(request.body.c_str()));
    const cJSON *b = body.get();
    const std::string &path = request.path;
    const std::string &method = request.method;
    if (method != "GET" && !cJSON_IsObject(b) && !(method == "DELETE" && path.compare(0, sizeof(kRole) - 1, kRole) == 0)) {
        return refused(kBadBody);
    }

    if (path == kUserV10 || path == kUserV11) {
        bool v11 = path == kUserV11;
        std::string name = queryValue(request.query, "UserName");
        if (method == "GET") {
            return request.query.empty() ? d.userList(nullptr) : d.oneUser(name);
        }
        if (method == "POST") {
            return d.addUser(b);
        }
        if (method == "PUT") {
            if (v11) {
                long long id = 0;
                std::string byName;
                Impl::User *user = numberOf(b, "UerID", &id) ? d.findUser(static_cast<uint32_t>(id)) : nullptr;
                if (user == nullptr && textOf(b, "UserName", &byName)) {
                    user = d.findUser(byName);
                }
                return d.modifyUser(user, b, "NewPIN", "OldPIN");
            }
            return d.modifyUser(d.findUser(name), b, "NewPIN", "CurrentPIN");
        }
        if (v11) {
            return d.deleteUsers(b, authUser);
        }
        std::string target;
        if (!textOf(b, "UserName", &target)) {
            return refused(kBadBody);
        }
        int status = d.removeUser(target, authUser);
        return status == 0 ? ok() : refused(status);
    }
    if (method == "GET" && path.compare(0, sizeof(kUserV11), std::string(kUserV11) + "/") == 0) {
        cJSON *org = cJSON_CreateNumber(std::strtod(path.c_str() + sizeof(kUserV11), nullptr));
        Reply r = d.userList(org);
        cJSON_Delete(org);
        return r;
    }
    if (path == kUserPin) {
        std::string name;
        textOf(b, "UserName", &name);
        return d.changePin(d.findUser(name), b, "CurrentPIN");
    }
    if (path == kCurrentPin) {
        return d.changePin(d.findUser(authUser), b, "OldPIN");
    }
    if (path == kVertifyInfo) {
        if (method == "GET") {
            cJSON *data = cJSON_CreateObject();
            cJSON_AddStringToObject(data, "E-Mail", d.resetMail.c_str());
            cJSON_AddStringToObject(data, "Phone", d.resetPhone.c_str());
            Reply r = ok(printed(data));
            cJSON_Delete(data);
            return r;
        }
        int status = d.checkKey(b);
        std::string mail = d.resetMail;
        std::string phone = d.resetPhone;
        status = status == 0 && member(b, "E-Mail") != nullptr ? d.credential(b, "E-Mail", &mail) : status;
        status = status == 0 && member(b, "Phone") != nullptr ? d.credential(b, "Phone", &phone) : status;
        if (status != 0) {
            return refused(status);
        }
        d.resetMail = mail;
        d.resetPhone = phone;
        return ok();
    }
    if (path == kDomainUser) {
        std::string name;
        std::string password;
        int status = d.checkKey(b);
        status = status != 0 ? status : (textOf(b, "DomainUserName", &name) ? 0 : kBadBody);
        status = status != 0 ? status : d.credential(b, "PIN", &password);
        if (status != 0) {
            return refused(status);
        }
        auto it = d.domainUsers.find(name);
        return it != d.domainUsers.end() && it->second == password ? ok() : refused(kDomainRefused);
    }
    if (path == kCapabilities) {
        return ok("{\"MaxRoleNum\":" + std::to_string(kMaxRoleNum) + ",\"MaxUserNum\":" + std::to_string(kMaxUserNum) +
                  "}");
    }
    if (path.compare(0, sizeof(kRole) - 1, kRole) == 0) {
        return d.role(request);
    }
    return d.userWords(request, b);
}

}  // namespace devsim
