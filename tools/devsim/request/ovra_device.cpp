/*
 * Simulates the HTTP side of an OVRA device by registering routes on a Server and answering them
 * from the state in Impl. A guarded request takes the mutex, passes the digest check against the
 * current realm and nonce, on some routes meets a status chosen by a test, and then reaches its
 * handler. The keep methods create an area object and add its routes; before that, the getters of
 * that area return empty values. Client subscriptions of all kinds share one list, which the push
 * methods copy, so that posting happens without the mutex.
 */
#include "ovra_device.h"
#include "auth_params.h"
#include "system/ovra_accounts.h"
#include "smart/ovra_monitors.h"
#include "smart/ovra_vehicles.h"
#include "smart/ovra_counting.h"
#include "display/ovra_walls.h"
#include "smart/ovra_parking.h"
#include "display/ovra_wall_maps.h"
#include "display/ovra_led.h"
#include "smart/ovra_peoplelib.h"

#include <cjson/cJSON.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

namespace devsim {

namespace {

const char kLogin[] = "/OVRA/V1.0/System/Security/Login";
const char kLogout[] = "/OVRA/V1.0/System/Security/Logout";
const char kKeepAlive[] = "/OVRA/V1.0/System/Security/KeepAlive";
const char kChangePwd[] = "/OVRA/V1.0/System/Security/ChangePwd";
const char kRsaV10[] = "/OVRA/V1.0/System/Security/RSA";
const char kRsaV11[] = "/OVRA/V1.1/System/Security/RSA";
const char kDeviceInfo[] = "/OVRA/V1.0/System/DeviceInfo";
const char kNatOutAddress[] = "/OVRA/V1.0/Network/NATOutAddress";
const char kSubscription[] = "/OVRA/V1.0/System/Event/Subscription";
const char kSubscriptionAny[] = "/OVRA/V1.0/System/Event/Subscription/*";
const char kPermanent[] = "/OVRA/V1.0/System/Event/Subscription/Permanent";
const char kSmartSubscription[] = "/OVRA/V1.0/Channels/*/Smart/Subscription";
const char kSmartSubscriptionAny[] = "/OVRA/V1.0/Channels/*/Smart/Subscription/*";
const char kChannelsPrefix[] = "/OVRA/V1.0/Channels/";

// Writes the high half of a byte first, so 0x5f becomes "5f". Lower case matters here: digestOk
// hashes these texts again, and capitals would give a different result.
std::string hexOf(const unsigned char *data, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Gives 32 characters for MD5 and 64 for SHA-256. The buffer has room for the longest digest, so
// the length must come from n, which EVP_Digest fills in.
std::string digestHex(bool sha256, const std::string &text)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), md, &n, sha256 ? EVP_sha256() : EVP_md5(), nullptr);
    return hexOf(md, n);
}

// The text is twice as long as the number of bytes: the 16 asked for by the nonce become 32
// characters.
std::string randomHex(size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    RAND_bytes(raw.data(), static_cast<int>(bytes));
    return hexOf(raw.data(), bytes);
}

bool equalsNoCase(const std::string &a, const std::string &b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// ASCII letters in capitals (the C library's toupper follows the locale of
// the process the device runs in).
std::string upperCase(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}


std::string bnText(const BIGNUM *bn, bool hex)
{
    // OpenSSL allocates the text, so it is copied and then released with OPENSSL_free, which
    // accepts null. A failed conversion gives an empty string.
    char *text = hex ? BN_bn2hex(bn) : BN_bn2dec(bn);
    std::string out = text != nullptr ? text : "";
    OPENSSL_free(text);
    return out;
}

// Decodes padded Base64 and reports failure for empty text, a length that is not a multiple of
// four, or characters outside the alphabet. The output is written only on success.
bool base64Decode(const std::string &coded, std::string *plain)
{
    std::string text;
    // White space goes first, so that line breaks inside the text do not upset the length check
    // below.
    for (char c : coded) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            text += c;
        }
    }
    if (text.empty() || text.size() % 4 != 0) {
        return false;
    }
    std::vector<unsigned char> out(text.size());
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char *>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) {
        return false;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here. "YWI="
    // decodes to 3 bytes and loses 1, leaving "ab"; "YQ==" loses 2, leaving "a".
    size_t pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    plain->assign(reinterpret_cast<char *>(out.data()), static_cast<size_t>(n) - pad);
    return true;
}

// cJSON answers null for a null object or an absent key, and its type checks are false for null.
// Lookups can therefore be chained on a body that did not parse, with one check at the end.
const cJSON *member(const cJSON *obj, const char *key)
{
    return cJSON_GetObjectItemCaseSensitive(obj, key);
}

}  // namespace

// The state of one device and the handlers that work on it. The handlers do not lock: their caller
// already holds the mutex, and a std::mutex must not be taken twice by the same thread. The area
// objects stay null until a test asks for them.
struct OvraDevice::Impl {
    mutable std::mutex mutex;
    // Changed by setCredentials together with the main account; password() uses it to choose whose
    // password to return.
    std::string user = "admin";  // the account the device is set up with
    std::unique_ptr<OvraAccounts> accounts;
    std::unique_ptr<OvraFirmware> firmware;  // set by acceptFirmware()
    std::unique_ptr<OvraVms> vms;
    std::unique_ptr<OvraPeopleLib> peopleLib;  // set by keepPeopleLibraries()
    std::unique_ptr<OvraMonitors> monitors;    // set by keepMonitors()
    std::unique_ptr<OvraVehicles> vehicles;    // set by keepVehicleLibraries()
    std::unique_ptr<OvraCounting> counting;    // set by keepCounting()
    // Declared ahead of the objects that are built from it, so it is destroyed after them.
    std::unique_ptr<OvraWalls> walls;          // set by keepVideoWalls()
    std::unique_ptr<OvraParking> parking;      // set by keepParking()
    std::unique_ptr<OvraWallPlay> wallPlay;    // set by keepVideoWalls()
    std::unique_ptr<OvraWallMaps> wallMaps;    // set with walls
    std::unique_ptr<OvraLed> led;              // set by keepLEDScreen()
    std::unique_ptr<OvraWallSeq> wallSeq;      // set with walls
    std::unique_ptr<OvraWallVled> wallVled;    // set with walls
    std::unique_ptr<OvraWallPorts> wallPorts;  // set with walls
    std::unique_ptr<OvraWallAudio> wallAudio;  // set with walls
    std::unique_ptr<OvraPacs> pacs;            // set by keepAccessControl()
    std::unique_ptr<OvraIpm> ipm;              // set by keepInformationPublishing()
    // The callbacks into this Impl, kept for area objects that are created after the constructor
    // has run.
    OvraAccounts::Crypto crypto;
    std::unique_ptr<OvraPassRecords> passRecords;  // set by the first addPassRecord()
    std::unique_ptr<OvraSearches> searches;        // set by keepSearches()
    bool sha256 = false;
    bool qop = true;
    bool unquoted = false;
    bool capitals = false;
    std::string realm = "ovra-devsim";
    // Drawn once per device, so a client can go on answering its first challenge as long as the
    // realm, the digest settings and its credentials stay the same.
    std::string nonce = randomHex(16);
    int refusalStatus = 11201;
    int remainLockTimes = 5;
    int remainUnlockTime = 0;
    int keepAliveStatus = 0;
    // Seconds on the monotonic clock, one entry for each keep-alive that passed the digest check.
    // Only the differences between entries mean anything.
    std::vector<double> keepAliveTimes;
    std::string deviceStatusCode = "0";
    bool rsaV11 = true;
    std::string deviceInfo =
        "{\"ID\":1,\"DeviceType\":0,\"SerialNumber\":\"DS0001\",\"DeviceName\":\"devsim\","
        "\"DeviceModel\":\"OVRA-SIM\",\"FirmwareVersion\":\"1.0.0\",\"Manufacturer\":\"devsim\"}";
    uint32_t sessions = 0;
    uint32_t refusals = 0;
    // Owned by the device: rotateKey frees the old key when it swaps in a new one, and the
    // destructor frees the last.
    EVP_PKEY *key = nullptr;
    // Not owned; the server must live as long as the device uses it.
    Server *server = nullptr;
    std::string natOutAddress = "127.0.0.1";
    std::map<std::string, int> refused;  // "METHOD path" -> status
    // Ordinary, permanent and smart subscriptions together, in the order they were made. The find
    // methods return pointers into this vector, which are good only until the next insertion or
    // removal.
    std::vector<OvraSubscription> subs;
    // One counter for all three kinds, so no two subscriptions of a device share an ID. The first
    // gets 101.
    uint32_t nextSubId = 101;

    // Looks up the path of the request itself and not the route's pattern: a status set for
    // ".../Subscription/101" leaves ".../Subscription/102" alone. Zero means that nothing is
    // refused.
    int refusal(const Request &request) const
    {
        auto it = refused.find(request.method + " " + request.path);
        return it == refused.end() ? 0 : it->second;
    }

    OvraSubscription *findSub(uint32_t id, bool permanent)
    {
        for (OvraSubscription &sub : subs) {
            if (sub.id == id && sub.permanent == permanent) {
                return &sub;
            }
        }
        return nullptr;
    }

    // The ID at the end of ".../Subscription/<id>"; false when it is none.
    static bool pathId(const Request &request, uint32_t *id)
    {
        // The route's glob guarantees the prefix and its '/'; sizeof counts
        // the '/' in place of the terminator.
        std::string tail = request.path.substr(sizeof(kSubscription));
        // Ten digits are the most a 32-bit number needs, and they fit the 64-bit value below, so
        // stoull cannot overflow. The digit check comes first because stoull would accept a sign
        // or leading spaces and throw on letters.
        if (tail.empty() || tail.size() > 10 ||
            !std::all_of(tail.begin(), tail.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        unsigned long long value = std::stoull(tail);
        // Ten digits can still be too large: 4294967295 passes, 4294967296 does not.
        if (value > 0xFFFFFFFFull) {
            return false;
        }
        *id = static_cast<uint32_t>(value);
        return true;
    }

    // Tells whether the body is a JSON object with a number of zero or more under the key. Callers
    // that need only this check pass null for value. A body that does not parse gives false, and
    // value is then left as it was.
    static bool bodyNumber(const std::string &body, const char *key, uint32_t *value)
    {
        cJSON *root = cJSON_Parse(body.c_str());
        const cJSON *item = member(root, key);
        bool ok = cJSON_IsNumber(item) && item->valuedouble >= 0;
        if (ok && value != nullptr) {
            *value = static_cast<uint32_t>(item->valuedouble);
        }
        cJSON_Delete(root);
        return ok;
    }

    // Checks the body only for the numbers listed here and keeps it whole. The address to post to
    // is read from the kept body at push time, so a subscription without a usable one is accepted
    // and then gets no posts.
    Reply subscribe(const Request &request, bool permanent)
    {
        bool ok = bodyNumber(request.body, "Type", nullptr);
        if (!permanent) {
            ok = ok && bodyNumber(request.body, "AddressType", nullptr) && bodyNumber(request.body, "Duration", nullptr);
        }
        if (!ok) {
            return Reply::envelope(kBadBody, "{}");
        }
        OvraSubscription sub;
        // The ID is taken only after the body has passed, so refused requests leave no gaps in the
        // numbering.
        sub.id = nextSubId++;
        sub.permanent = permanent;
        sub.body = request.body;
        // Not zero when the request came over a long connection; the push methods then send down
        // that connection and ignore any address in the body.
        sub.connection = request.connection;
        subs.push_back(sub);
        std::string id = std::to_string(sub.id);
        if (permanent) {
            return Reply::envelope(0, "{\"ID\":" + id + "}");
        }
        // The Reference holds the same text that sampleAlarm writes for this ID, so a client can
        // match an alarm to its subscription. For the first one it is "devsim-subscription-101".
        return Reply::envelope(0, "{\"ID\":" + id + ",\"Reference\":\"devsim-subscription-" + id +
                                      "\",\"CurrentTime\":1700000000,\"TerminationTime\":1700000600,"
                                      "\"SupportType\":255}");
    }

    Reply renew(const Request &request, bool permanent)
    {
        uint32_t id = 0;
        // A permanent subscription names its ID in the body, since its path is fixed; an ordinary
        // one has it at the end of the path.
        bool known = permanent ? bodyNumber(request.body, "ID", &id) : pathId(request, &id);
        OvraSubscription *sub = known ? findSub(id, permanent) : nullptr;
        if (sub == nullptr) {
            return Reply::envelope(kNoSuchSubscription, "{}");
        }
        // Checked after the lookup, so an unknown ID answers kNoSuchSubscription even when the
        // body is bad as well.
        if (!permanent && !bodyNumber(request.body, "Duration", nullptr)) {
            return Reply::envelope(kBadBody, "{}");
        }
        // Only the count changes. Nothing here expires, so the Duration sent is not kept.
        ++sub->renewals;
        return Reply::envelope(0, "{}");
    }

    Reply cancel(const Request &request, bool permanent)
    {
        uint32_t id = 0;
        bool known = permanent ? bodyNumber(request.body, "ID", &id) : pathId(request, &id);
        OvraSubscription *sub = known ? findSub(id, permanent) : nullptr;
        if (sub == nullptr) {
            return Reply::envelope(kNoSuchSubscription, "{}");
        }
        // The distance from the start of the vector's storage turns the pointer into an index, and
        // that into the iterator erase needs. The pointer is dead afterwards.
        subs.erase(subs.begin() + (sub - subs.data()));
        return Reply::envelope(0, "{}");
    }

    // The channel and the ID of ".../Channels/<n>/Smart/Subscription[/<id>]".
    static bool smartPath(const Request &request, uint32_t *channel, uint32_t *id)
    {
        const std::string &path = request.path;
        // The size counts the terminator, so one is taken off to land on the first character after
        // "Channels/".
        size_t at = sizeof(kChannelsPrefix) - 1;
        size_t end = path.find('/', at);
        // The channel must have one to nine digits. Nine digits stay below the 32-bit limit, so
        // the stoul below cannot overflow even where unsigned long has 32 bits.
        if (end == std::string::npos || end == at || end - at > 9) {
            return false;
        }
        std::string chn = path.substr(at, end - at);
        if (!std::all_of(chn.begin(), chn.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        *channel = static_cast<uint32_t>(std::stoul(chn));
        // A new subscription has no ID in its path yet; its caller passes null and wants the
        // channel only.
        if (id == nullptr) {
            return true;
        }
        size_t slash = path.rfind('/');
        std::string tail = path.substr(slash + 1);
        if (tail.empty() || tail.size() > 10 ||
            !std::all_of(tail.begin(), tail.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        unsigned long long value = std::stoull(tail);
        *id = static_cast<uint32_t>(value);
        // An ID above the 32-bit range has been cut short by the cast, so the result must be
        // checked before the ID is used.
        return value <= 0xFFFFFFFFull;
    }

    OvraSubscription *findSmart(uint32_t channel, uint32_t id)
    {
        for (OvraSubscription &sub : subs) {
            // The channel must match too: a subscription made on channel 3 is not found through
            // the path of channel 4, although its ID exists.
            if (sub.smart && sub.id == id && sub.channel == channel) {
                return &sub;
            }
        }
        return nullptr;
    }

    Reply subscribeSmart(const Request &request)
    {
        uint32_t channel = 0;
        cJSON *root = cJSON_Parse(request.body.c_str());
        const cJSON *types = member(root, "SmartTypeList");
        // The array check must come before the tree is deleted, because types points into it.
        // smartPath runs only if the array is there, and fills in the channel.
        bool ok = cJSON_IsArray(types) && smartPath(request, &channel, nullptr);
        cJSON_Delete(root);
        // Each call parses the body anew, which keeps the check simple; after the first failure
        // the remaining keys are skipped.
        for (const char *key : {"AddressType", "Port", "Duration", "Num"}) {
            ok = ok && bodyNumber(request.body, key, nullptr);
        }
        if (!ok) {
            return Reply::envelope(kBadBody, "{}");
        }
        OvraSubscription sub;
        sub.id = nextSubId++;
        sub.smart = true;
        sub.channel = channel;
        sub.body = request.body;
        sub.connection = request.connection;
        subs.push_back(sub);
        return Reply::envelope(0, "{\"ID\":" + std::to_string(sub.id) +
                                      ",\"CurrrntTime\":1700000000,\"EndTime\":1700000600}");
    }

    Reply renewOrCancelSmart(const Request &request, bool cancel)
    {
        uint32_t channel = 0;
        uint32_t id = 0;
        // One lookup serves both requests, so an unparsable path, an unknown ID and the wrong
        // channel all give the same status.
        OvraSubscription *sub = smartPath(request, &channel, &id) ? findSmart(channel, id) : nullptr;
        if (sub == nullptr) {
            return Reply::envelope(kNoSuchSubscription, "{}");
        }
        // Cancelling needs no body and must come before the Duration check, which would turn it
        // away.
        if (cancel) {
            subs.erase(subs.begin() + (sub - subs.data()));
            return Reply::envelope(0, "{}");
        }
        if (!bodyNumber(request.body, "Duration", nullptr)) {
            return Reply::envelope(kBadBody, "{}");
        }
        ++sub->renewals;
        return Reply::envelope(0, "{}");
    }

    // Builds the 401 answer from the current settings. With the defaults the line reads Digest
    // realm="ovra-devsim", qop="auth", nonce="..."; unquoted drops the quotation marks, and
    // capitals changes the words but not the values.
    Reply challenge() const
    {
        std::string q = unquoted ? "" : "\"";
        // The words of the protocol in the case the device writes them.
        auto word = [this](const char *pszWord) { return capitals ? upperCase(pszWord) : std::string(pszWord); };
        std::string line = word("Digest") + " " + word("realm") + "=" + q + realm + q;
        if (qop) {
            line += ", " + word("qop") + "=" + q + "auth" + q;
        }
        // No algorithm is named for MD5, which is what a client assumes when the parameter is
        // absent. The SHA-256 value has no quotation marks in either mode.
        if (sha256) {
            line += ", " + word("algorithm") + "=SHA-256";
        }
        line += ", " + word("nonce") + "=" + q + nonce + q;
        Reply r = Reply::text("Unauthorized", 401);
        r.header(word("WWW-Authenticate"), line);
        return r;
    }

    // Whether the request answers the current challenge with our credentials.
    bool digestOk(const Request &request) const
    {
        std::string line = request.header("Authorization");
        size_t space = line.find(' ');
        // The scheme is compared without regard to case, since a client may have copied the
        // capitals of the challenge.
        if (space == std::string::npos || !equalsNoCase(line.substr(0, space), "Digest")) {
            return false;
        }
        auto p = parseAuthParams(line.substr(space + 1));
        std::string password;
        // Wants a user the accounts have a password for, and the realm and nonce of the latest
        // challenge. After setRealm, answers made for the old realm fail here.
        if (!accounts->digestPassword(p["username"], &password) || p["realm"] != realm || p["nonce"] != nonce) {
            return false;
        }
        // Both sides must agree on the algorithm. With SHA-256 on, the client has to name it; with
        // it off, naming SHA-256 is refused, while MD5 or no algorithm at all passes.
        if (sha256 != equalsNoCase(p["algorithm"], "SHA-256")) {
            return false;
        }
        // The client hashes the uri it sends, so that has to be one that belongs to this request:
        // either the target or the path is accepted.
        if (p["uri"] != request.target && p["uri"] != request.path) {
            return false;
        }
        // The request's method is part of the second hash, so an answer computed for a GET does
        // not fit a PUT to the same uri.
        std::string ha1 = digestHex(sha256, p["username"] + ":" + realm + ":" + password);
        std::string ha2 = digestHex(sha256, request.method + ":" + p["uri"]);
        std::string expected;
        if (qop) {
            // Once the challenge offers qop, the client must use it: the shorter form without nc
            // and cnonce is turned down. Both values enter the hash exactly as sent.
            if (p["qop"] != "auth" || p["nc"].empty() || p["cnonce"].empty()) {
                return false;
            }
            expected = digestHex(sha256, ha1 + ":" + nonce + ":" + p["nc"] + ":" + p["cnonce"] + ":auth:" + ha2);
        } else {
            expected = digestHex(sha256, ha1 + ":" + nonce + ":" + ha2);
        }
        return equalsNoCase(expected, p["response"]);
    }

    // Tells a login that carries credentials from one that is only asking for the challenge. It
    // checks no value; digestOk does that.
    bool hasDigestName(const Request &request) const
    {
        std::string line = request.header("Authorization");
        // The size check also protects the substr(7) below, which throws when it starts beyond the
        // end. For "Digest" followed by one space it yields an empty string and so no user name.
        return line.size() > 6 && equalsNoCase(line.substr(0, 6), "Digest") &&
               parseAuthParams(line.substr(7)).count("username") != 0;
    }

    // The user name of the request's Digest answer.
    static std::string authUser(const Request &request)
    {
        std::string line = request.header("Authorization");
        size_t space = line.find(' ');
        // Without a scheme and parameters the name is empty. The guarded routes call this after
        // digestOk has passed, so there the name is that of the user who signed the request.
        return space == std::string::npos ? std::string() : parseAuthParams(line.substr(space + 1))["username"];
    }

    // Whether an RSAPublicKey object of a body names the current key: N in
    // hexadecimal, E in hexadecimal (V1.1) or decimal (V1.0).
    bool isCurrentKey(const cJSON *publicKey) const
    {
        const cJSON *e = member(publicKey, "RSAPublicKeyE");
        const cJSON *n = member(publicKey, "RSAPublicKeyN");
        if (!cJSON_IsString(e) || !cJSON_IsString(n)) {
            return false;
        }
        // These must start as null: OpenSSL then allocates the numbers, and they are ours to free.
        BIGNUM *keyE = nullptr;
        BIGNUM *keyN = nullptr;
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &keyE);
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &keyN);
        // Compared as text and not as numbers. For the exponent 65537 that means "010001" or
        // "65537" is accepted, but "10001" without its leading zero is not.
        bool same = equalsNoCase(n->valuestring, bnText(keyN, true)) &&
                    (equalsNoCase(e->valuestring, bnText(keyE, true)) || e->valuestring == bnText(keyE, false));
        BN_free(keyE);
        BN_free(keyN);
        return same;
    }

    // Login does its own digest handling, unlike the guarded routes: without a user name it
    // answers the 401 challenge, but a wrong answer gets an envelope with the refusal status and
    // is counted.
    Reply login(const Request &request)
    {
        if (!hasDigestName(request)) {
            return challenge();
        }
        if (!digestOk(request)) {
            ++refusals;
            // Built before the count goes down, so the first refusal reports the full number.
            // Starting from 5, the refusals report 5, 4, 3, 2, 1 and then 0 from there on.
            std::string data = "{\"RemainLockTimes\":" + std::to_string(remainLockTimes) +
                               ",\"RemainUnlockTime\":" + std::to_string(remainUnlockTime) + "}";
            // The count stops at 0 and is only reported: a right answer still logs in then, and a
            // successful login does not raise the count again. setRefusal is the way to set it
            // anew.
            if (remainLockTimes > 0) {
                --remainLockTimes;
            }
            return Reply::envelope(refusalStatus, data);
        }
        cJSON *body = cJSON_Parse(request.body.c_str());
        const cJSON *local = member(body, "LocalAddress");
        const cJSON *server = member(body, "ServerAddress");
        // All five values are required and of these types, but their contents are not looked at.
        // The pointers lead into the body, so the check has to finish before cJSON_Delete.
        bool ok = cJSON_IsString(member(local, "Address")) && cJSON_IsNumber(member(local, "AddressType")) &&
                  cJSON_IsNumber(member(body, "ServerPort")) && cJSON_IsString(member(server, "Address")) &&
                  cJSON_IsNumber(member(server, "AddressType"));
        cJSON_Delete(body);
        if (!ok) {
            return Reply::envelope(1, "{}");
        }
        // The running total doubles as the session number: the first login answers 1. Later
        // requests are not asked for it; they identify themselves by digest.
        ++sessions;
        return Reply::envelope(0, "{\"Session\":" + std::to_string(sessions) + "}");
    }

    Reply changePassword(const Request &request)
    {
        cJSON *body = cJSON_Parse(request.body.c_str());
        const cJSON *oldPwd = member(body, "oldpwd");
        const cJSON *newPwd = member(body, "newpwd");
        std::string oldPlain;
        std::string newPlain;
        // Both passwords are decoded here, while their strings still belong to the parsed body.
        // They come as Base64 of the plain text, without RSA encryption.
        bool ok = cJSON_IsString(oldPwd) && cJSON_IsString(newPwd) && base64Decode(oldPwd->valuestring, &oldPlain) &&
                  base64Decode(newPwd->valuestring, &newPlain);
        cJSON_Delete(body);
        if (!ok) {
            return Reply::envelope(1, "{}");
        }
        // The account to change is the one that signed the request; the body does not name it.
        std::string name = authUser(request);
        if (oldPlain != accounts->passwordOf(name)) {
            // This status is fixed; the one chosen with setRefusal applies to logins only.
            return Reply::envelope(11201, "{}");
        }
        accounts->setPassword(name, newPlain);
        return Reply::envelope(0, "{}");
    }

    // Decrypts one Base64 block encrypted with the current public key.
    bool decryptBlock(const std::string &base64, std::string *plain) const
    {
        std::string cipher;
        // Any failure, from bad Base64 to a block the key cannot open, returns false and leaves
        // plain untouched.
        if (!base64Decode(base64, &cipher)) {
            return false;
        }
        EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new(key, nullptr);
        if (ctx == nullptr) {
            return false;
        }
        bool ok = EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
        size_t outLen = 0;
        // Called without a buffer, this gives the largest size the plain text can have. The second
        // call decrypts and sets outLen to the true length, so out may have unused bytes at its
        // end.
        ok = ok && EVP_PKEY_decrypt(ctx, nullptr, &outLen, reinterpret_cast<const unsigned char *>(cipher.data()),
                                    cipher.size()) == 1;
        std::vector<unsigned char> out(outLen);
        ok = ok && EVP_PKEY_decrypt(ctx, out.data(), &outLen, reinterpret_cast<const unsigned char *>(cipher.data()),
                                    cipher.size()) == 1;
        EVP_PKEY_CTX_free(ctx);
        if (ok) {
            plain->assign(reinterpret_cast<char *>(out.data()), outLen);
        }
        return ok;
    }

    // Routes answered by one area object of the device, behind the digest
    // check and the device's lock; a refusable area first answers the status
    // a test set for the request's route.
    template <typename Routes, typename Area>
    void addRoutes(const Routes &routes, Area area, bool refusable = false)
    {
        // The handlers hold a bare pointer to Impl, so the server must not run them after the
        // device is destroyed.
        Impl *d = this;
        for (const auto &route : routes) {
            server->route(route.first, route.second, [d, area, refusable](const Request &request) {
                std::lock_guard<std::mutex> guard(d->mutex);
                if (!d->digestOk(request)) {
                    return d->challenge();
                }
                // Asked for only after the digest check, so a client without valid credentials
                // gets the challenge even on a refused route. The area's handler does not run when
                // a status is set, and its state stays as it was.
                const int status = refusable ? d->refusal(request) : 0;
                // The area is a pointer to a member and is followed at each request. When a keep
                // method replaces the object, routes registered earlier reach the new one.
                return status != 0 ? Reply::envelope(status, "{}") : (d->*area)->handle(request);
            });
        }
    }

    void installPeopleLibRoutes() { addRoutes(OvraPeopleLib::routes(), &Impl::peopleLib); }

    void installPacsRoutes() { addRoutes(OvraPacs::routes(), &Impl::pacs, true); }

    void installIpmRoutes() { addRoutes(OvraIpm::routes(), &Impl::ipm, true); }

    void installPassRecordRoutes() { addRoutes(OvraPassRecords::routes(), &Impl::passRecords); }

    void installSearchRoutes() { addRoutes(OvraSearches::routes(), &Impl::searches); }

    void installMonitorRoutes() { addRoutes(OvraMonitors::routes(), &Impl::monitors); }

    void installVehicleRoutes() { addRoutes(OvraVehicles::routes(), &Impl::vehicles); }

    void installCountingRoutes() { addRoutes(OvraCounting::routes(), &Impl::counting); }

    void installParkingRoutes() { addRoutes(OvraParking::routes(), &Impl::parking); }

    void installWallRoutes()
    {
        // The pane requests and a wall's own resources ahead of the walls'
        // catch-all patterns.
        addRoutes(OvraWallPlay::routes(), &Impl::wallPlay);
        addRoutes(OvraWallMaps::routes(), &Impl::wallMaps);
        // Order numbers of sequence resources ahead of the resources' own pattern.
        addRoutes(OvraWallPorts::routes(), &Impl::wallPorts);
        addRoutes(OvraWallSeq::routes(), &Impl::wallSeq);
        addRoutes(OvraWallVled::routes(), &Impl::wallVled);
        addRoutes(OvraWallAudio::routes(), &Impl::wallAudio);
        addRoutes(OvraWalls::routes(), &Impl::walls);
    }

    void installLedRoutes() { addRoutes(OvraLed::routes(), &Impl::led); }

    void installFirmwareRoutes() { addRoutes(OvraFirmware::routes(), &Impl::firmware); }

    // V1.0 gives the exponent in decimal and V1.1 in hexadecimal; the modulus is hexadecimal in
    // both. For the exponent 65537 these are "65537" and "010001".
    Reply rsaKey(bool v11) const
    {
        BIGNUM *e = nullptr;
        BIGNUM *n = nullptr;
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e);
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n);
        std::string data = "{\"RSAPublicKeyE\":\"" + bnText(e, v11) + "\",\"RSAPublicKeyN\":\"" + bnText(n, true) + "\"}";
        BN_free(e);
        BN_free(n);
        return Reply::envelope(0, data);
    }
};

// The order matters: the key and the server pointer must be set, and accounts and vms must exist,
// before the routes that use them are installed. The other area objects are created later by the
// keep methods.
OvraDevice::OvraDevice(Server &server) : m_impl(new Impl)
{
    m_impl->key = EVP_RSA_gen(1024);
    m_impl->server = &server;
    Impl *d = m_impl.get();
    OvraAccounts::Crypto crypto;
    // The callbacks go to the methods of Impl, which do not lock. They run inside handlers that
    // hold the mutex already, so going through OvraDevice::decrypt would lock it a second time.
    crypto.decrypt = [d](const std::string &base64, std::string *plain) { return d->decryptBlock(base64, plain); };
    crypto.isCurrentKey = [d](const cJSON *publicKey) { return d->isCurrentKey(publicKey); };
    m_impl->accounts.reset(new OvraAccounts(crypto));
    m_impl->vms.reset(new OvraVms(crypto));
    m_impl->crypto = crypto;
    installRoutes();
}

// Registers the routes a device has from the start, and those of area objects that already exist.
// It takes no lock itself.
void OvraDevice::installRoutes()
{
    Server &server = *m_impl->server;
    Impl *d = m_impl.get();
    // Every route but the login wants a correct answer to the current nonce.
    auto guarded = [d](Reply (*body)(Impl &, const Request &)) {
        // The body is a plain function pointer, so the lambdas passed in cannot capture anything;
        // they reach the device through the Impl argument.
        return [d, body](const Request &request) {
            std::lock_guard<std::mutex> guard(d->mutex);
            if (!d->digestOk(request)) {
                return d->challenge();
            }
            return body(*d, request);
        };
    };
    // Not wrapped in guarded, because a failed login must answer with its status and counters and
    // not with another challenge.
    server.route("PUT", kLogin, [d](const Request &request) {
        std::lock_guard<std::mutex> guard(d->mutex);
        return d->login(request);
    });
    // A logout ends the alarm subscriptions that name where to post: the
    // device pushes to that client no more. A device that never takes the
    // logout (frozen meanwhile) keeps them.
    server.route("PUT", kLogout, guarded([](Impl &i, const Request &) {
                     // Smart and permanent subscriptions survive a logout, and so do ordinary ones
                     // made over a long connection. The nonce and the session count are not
                     // touched.
                     i.subs.erase(std::remove_if(i.subs.begin(), i.subs.end(),
                                                 [](const OvraSubscription &sub) {
                                                     return !sub.smart && !sub.permanent && sub.connection == 0;
                                                 }),
                                  i.subs.end());
                     return Reply::envelope(0, "{}");
                 }));
    server.route("PUT", kKeepAlive, guarded([](Impl &i, const Request &) {
                     struct timespec now {};
                     clock_gettime(CLOCK_MONOTONIC, &now);
                     // Recorded before the status is looked at, so keep-alives that a test makes
                     // fail appear in the times as well.
                     i.keepAliveTimes.push_back(static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9);
                     if (i.keepAliveStatus != 0) {
                         return Reply::envelope(i.keepAliveStatus, "{}");
                     }
                     return Reply::envelope(0, "{\"DeviceStatusCode\":\"" + i.deviceStatusCode + "\"}");
                 }));
    server.route("PUT", kChangePwd, guarded([](Impl &i, const Request &r) { return i.changePassword(r); }));
    server.route("GET", kRsaV10, guarded([](Impl &i, const Request &) { return i.rsaKey(false); }));
    server.route("GET", kRsaV11, guarded([](Impl &i, const Request &) {
                     // The digest check comes first here too: a client without credentials sees
                     // 401, and only an accepted one learns that V1.1 is not there.
                     return i.rsaV11 ? i.rsaKey(true) : Reply::text("no such resource", 404);
                 }));
    server.route("GET", kDeviceInfo, guarded([](Impl &i, const Request &) { return Reply::envelope(0, i.deviceInfo); }));
    for (const auto &route : OvraAccounts::routes()) {
        server.route(route.first, route.second,
                     guarded([](Impl &i, const Request &r) { return i.accounts->handle(r, Impl::authUser(r)); }));
    }

    for (const auto &route : OvraVms::routes()) {
        server.route(route.first, route.second, guarded([](Impl &i, const Request &r) { return i.vms->handle(r); }));
    }

    // When the constructor calls this, the objects tested from here on are still null and nothing
    // is added. Each keep method installs the routes of its own area.
    if (d->peopleLib) {
        d->installPeopleLibRoutes();
    }
    if (d->monitors) {
        d->installMonitorRoutes();
    }
    if (d->counting) {
        d->installCountingRoutes();
    }
    if (d->vehicles) {
        d->installVehicleRoutes();
    }
    if (d->walls) {
        d->installWallRoutes();
    }
    if (d->parking) {
        d->installParkingRoutes();
    }
    if (d->firmware) {
        d->installFirmwareRoutes();
    }
    if (d->pacs) {
        d->installPacsRoutes();
    }
    if (d->passRecords) {
        d->installPassRecordRoutes();
    }
    if (d->ipm) {
        d->installIpmRoutes();
    }
    if (d->searches) {
        d->installSearchRoutes();
    }

    // Routes a test may make refuse with a status of its choice.
    using Body = Reply (*)(Impl &, const Request &);
    // One line of the table below. The body is a function pointer and not a std::function, so its
    // lambda must not capture; the device comes in as the first argument.
    struct Entry {
        const char *method;
        const char *path;
        Body body;
    };
    // The boolean argument tells the shared methods which kind of request they serve: permanent or
    // ordinary for the first group, cancel or renew for the smart ones.
    static const Entry kRefusable[] = {
        {"GET", kNatOutAddress,
         [](Impl &i, const Request &) { return Reply::envelope(0, "{\"IPAddress\":\"" + i.natOutAddress + "\"}"); }},
        {"POST", kSubscription, [](Impl &i, const Request &r) { return i.subscribe(r, false); }},
        {"POST", kPermanent, [](Impl &i, const Request &r) { return i.subscribe(r, true); }},
        {"PUT", kSubscriptionAny, [](Impl &i, const Request &r) { return i.renew(r, false); }},
        {"PUT", kPermanent, [](Impl &i, const Request &r) { return i.renew(r, true); }},
        {"DELETE", kSubscriptionAny, [](Impl &i, const Request &r) { return i.cancel(r, false); }},
        {"DELETE", kPermanent, [](Impl &i, const Request &r) { return i.cancel(r, true); }},
        {"POST", kSmartSubscription, [](Impl &i, const Request &r) { return i.subscribeSmart(r); }},
        {"PUT", kSmartSubscriptionAny, [](Impl &i, const Request &r) { return i.renewOrCancelSmart(r, false); }},
        {"DELETE", kSmartSubscriptionAny, [](Impl &i, const Request &r) { return i.renewOrCancelSmart(r, true); }},
    };
    for (const Entry &e : kRefusable) {
        Body body = e.body;
        // Like guarded, with one more step between the digest check and the body. A refused
        // request changes nothing: no subscription is added, renewed or removed.
        server.route(e.method, e.path, [d, body](const Request &request) {
            std::lock_guard<std::mutex> guard(d->mutex);
            if (!d->digestOk(request)) {
                return d->challenge();
            }
            int status = d->refusal(request);
            return status != 0 ? Reply::envelope(status, "{}") : body(*d, request);
        });
    }
}

// Like the other keep methods, this replaces the area object when called again, so what the
// earlier one had gathered is gone.
void OvraDevice::acceptFirmware(const std::string &expectedMd5, uint32_t percentStep)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->firmware.reset(new OvraFirmware(expectedMd5, percentStep));
    m_impl->installFirmwareRoutes();
}

void OvraDevice::keepPeopleLibraries()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->peopleLib.reset(new OvraPeopleLib());
    m_impl->installPeopleLibRoutes();
}

void OvraDevice::keepAccessControl()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->pacs.reset(new OvraPacs(m_impl->crypto));
    m_impl->installPacsRoutes();
}

// The callback runs with the mutex held. It must not call methods of the device that lock, such as
// users() or refuse(), and should not keep the reference, which dies when keepAccessControl is
// called again. Without that area it is not called at all.
void OvraDevice::inspectAccessControl(const std::function<void(OvraPacs &)> &inspect) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->pacs) {
        inspect(*m_impl->pacs);
    }
}

void OvraDevice::keepInformationPublishing()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->ipm.reset(new OvraIpm(m_impl->crypto));
    m_impl->installIpmRoutes();
}

void OvraDevice::inspectInformationPublishing(const std::function<void(OvraIpm &)> &inspect) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->ipm) {
        inspect(*m_impl->ipm);
    }
}

// The first record creates the store and its routes, so no keep method is needed. Until then the
// device has no pass record routes.
void OvraDevice::addPassRecord(PassKind kind, const std::string &recordJson, const std::string &picture)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (!m_impl->passRecords) {
        m_impl->passRecords.reset(new OvraPassRecords());
        m_impl->installPassRecordRoutes();
    }
    m_impl->passRecords->add(kind, recordJson, picture);
}

void OvraDevice::keepSearches()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->searches.reset(new OvraSearches());
    m_impl->installSearchRoutes();
}

void OvraDevice::addSearchResult(SearchKind kind, const std::string &itemJson)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // Without a call to keepSearches before, the result is dropped and nothing reports it.
    if (m_impl->searches) {
        m_impl->searches->addResult(kind, itemJson);
    }
}

void OvraDevice::addImageSearchResult(const std::string &listKey, const std::string &itemJson)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->searches) {
        m_impl->searches->addImageResult(listKey, itemJson);
    }
}

std::string OvraDevice::searchTargets(uint32_t taskId) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->searches ? m_impl->searches->targets(taskId) : std::string();
}

// An empty string stands for an area that is not kept; the other getters of single objects do the
// same.
std::string OvraDevice::keptPerson(uint32_t personId) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->peopleLib ? m_impl->peopleLib->person(personId) : std::string();
}

void OvraDevice::keepMonitors()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->monitors.reset(new OvraMonitors());
    m_impl->installMonitorRoutes();
}

void OvraDevice::keepVideoWalls(bool displayService)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    // The walls come first because most of the objects below are built from them. They have to be
    // renewed together: those left from an earlier call would belong to walls that no longer
    // exist. The mutex keeps requests out meanwhile.
    m_impl->walls.reset(new OvraWalls());
    m_impl->walls->setDisplayService(displayService);
    m_impl->wallPlay.reset(new OvraWallPlay(m_impl->crypto));
    m_impl->wallMaps.reset(new OvraWallMaps(*m_impl->walls));
    m_impl->wallSeq.reset(new OvraWallSeq(m_impl->crypto, *m_impl->walls));
    m_impl->wallVled.reset(new OvraWallVled(*m_impl->walls));
    m_impl->wallPorts.reset(new OvraWallPorts(*m_impl->walls));
    m_impl->wallAudio.reset(new OvraWallAudio(*m_impl->walls));
    m_impl->installWallRoutes();
}

void OvraDevice::keepLEDScreen()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->led.reset(new OvraLed());
    m_impl->installLedRoutes();
}

std::string OvraDevice::keptLEDFile(const std::string &target) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->led ? m_impl->led->file(target) : std::string();
}

void OvraDevice::putLEDFile(const std::string &target, const std::string &bytes)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->led) {
        m_impl->led->setFile(target, bytes);
    }
}

std::string OvraDevice::keptLEDLayout() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->led ? m_impl->led->layout() : std::string();
}

std::string OvraDevice::keptWall(uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->walls ? m_impl->walls->wall(id) : std::string();
}

// The two outputs are written only when the map is found, and must not be null. A device without
// walls gives false, just like an unknown map.
bool OvraDevice::keptBaseMap(uint32_t wall, uint32_t id, std::string *picture, std::string *thumbnail) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    OvraWallMaps::BaseMap map;
    if (!m_impl->wallMaps || !m_impl->wallMaps->baseMap(wall, id, &map)) {
        return false;
    }
    *picture = map.picture;
    *thumbnail = map.thumbnail;
    return true;
}

std::vector<uint32_t> OvraDevice::boundTimeTemplates(uint32_t wall) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->wallMaps ? m_impl->wallMaps->boundTemplates(wall) : std::vector<uint32_t>();
}

std::string OvraDevice::keptSequencePlan(uint32_t wall, uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->wallMaps ? m_impl->wallMaps->plan(wall, id) : std::string();
}

std::string OvraDevice::keptManageWall(uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->walls ? m_impl->walls->manageWall(id) : std::string();
}

uint32_t OvraDevice::wallLastChange() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->walls ? m_impl->walls->lastChange() : 0;
}

// Takes effect only after keepVideoWalls; before that the function is discarded. A later
// keepVideoWalls makes a new wallSeq, so the scrambler has to be set again.
void OvraDevice::setSourceScrambler(std::function<std::string(const std::string &)> scrambler)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->wallSeq) {
        m_impl->wallSeq->setScrambler(std::move(scrambler));
    }
}

std::vector<OvraSourceCredential> OvraDevice::sourceCredentials() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->wallSeq ? m_impl->wallSeq->credentials() : std::vector<OvraSourceCredential>();
}

// Runs the reader under the mutex and returns its text, so several facts can be read in one
// consistent state. The reader must not call locking methods of the device.
std::string OvraDevice::readWallPorts(const std::function<std::string(const OvraWallPorts &)> &read) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->wallPorts ? read(*m_impl->wallPorts) : std::string();
}

void OvraDevice::setWallAudioPorts(uint32_t wall, std::vector<OvraAudioPort> ports)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->wallAudio) {
        m_impl->wallAudio->setPorts(wall, std::move(ports));
    }
}

std::map<std::pair<uint32_t, uint32_t>, OvraAudioOutput> OvraDevice::wallAudioOutputs(uint32_t wall) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->wallAudio ? m_impl->wallAudio->outputs(wall)
                             : std::map<std::pair<uint32_t, uint32_t>, OvraAudioOutput>();
}

std::vector<uint32_t> OvraDevice::relatedChannels(uint32_t channel) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->wallAudio ? m_impl->wallAudio->relatedChannels(channel) : std::vector<uint32_t>();
}

std::vector<OvraPaneTask> OvraDevice::paneTasks() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->wallPlay ? m_impl->wallPlay->tasks() : std::vector<OvraPaneTask>();
}

void OvraDevice::setPaneTaskNo(uint32_t taskNo)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->wallPlay) {
        m_impl->wallPlay->setTaskNo(taskNo);
    }
}

void OvraDevice::setDecoderListens(bool listens)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->wallPlay) {
        m_impl->wallPlay->setDecoderListens(listens);
    }
}

uint16_t OvraDevice::decoderPort(bool udp)
{
    return m_impl->wallPlay ? m_impl->wallPlay->decoderPort(udp) : 0;
}

// Does not take the device's mutex, so requests go on being handled during the call. Without walls
// it returns an empty string at once.
std::string OvraDevice::decoderStream(uint32_t taskNo, size_t atLeast) const
{
    return m_impl->wallPlay ? m_impl->wallPlay->decoderStream(taskNo, atLeast) : std::string();
}

std::vector<std::string> OvraDevice::decoderDatagrams(uint32_t taskNo, size_t atLeast) const
{
    return m_impl->wallPlay ? m_impl->wallPlay->decoderDatagrams(taskNo, atLeast) : std::vector<std::string>();
}

bool OvraDevice::decoderPeerClosed(uint32_t taskNo) const
{
    return m_impl->wallPlay && m_impl->wallPlay->decoderPeerClosed(taskNo);
}

uint32_t OvraDevice::decoderConnections(uint32_t taskNo) const
{
    return m_impl->wallPlay ? m_impl->wallPlay->decoderConnections(taskNo) : 0;
}

std::string OvraDevice::keptMonitorTask(uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->monitors ? m_impl->monitors->task(id) : std::string();
}

std::string OvraDevice::keptFaceMember(uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->monitors ? m_impl->monitors->member(id) : std::string();
}

void OvraDevice::keepParking()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->parking.reset(new OvraParking());
    m_impl->installParkingRoutes();
}

// Hands out the object for changes under the mutex, so a client sees all the changes made in one
// call together. The callback must not call locking methods of the device.
void OvraDevice::withParking(const std::function<void(OvraParking &)> &use)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->parking) {
        use(*m_impl->parking);
    }
}

void OvraDevice::keepVehicleLibraries()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->vehicles.reset(new OvraVehicles());
    m_impl->installVehicleRoutes();
}

std::string OvraDevice::keptVehicle(uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->vehicles ? m_impl->vehicles->vehicle(id) : std::string();
}

void OvraDevice::keepCounting()
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->counting.reset(new OvraCounting());
    m_impl->installCountingRoutes();
}

// Ignored unless keepCounting was called first; a later keepCounting starts again without these
// counts.
void OvraDevice::setChannelCounts(uint32_t channel, const std::vector<uint32_t> &enter,
                                  const std::vector<uint32_t> &exit)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (m_impl->counting) {
        m_impl->counting->setCounts(channel, enter, exit);
    }
}

std::string OvraDevice::keptCrowdGroup(uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->counting ? m_impl->counting->group(id) : std::string();
}

std::vector<OvraFirmwareUpload> OvraDevice::firmwareUploads() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->firmware ? m_impl->firmware->uploads() : std::vector<OvraFirmwareUpload>();
}

std::vector<OvraVideoChannel> OvraDevice::videoChannels() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->vms->channels();
}

std::vector<OvraOrganisation> OvraDevice::organisations() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->vms->organisations();
}

std::vector<OvraAudioFile> OvraDevice::audioFiles() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->vms->audioFiles();
}

// The text is placed between quotation marks in the JSON answer as it stands, so it must not
// contain characters that JSON needs escaped.
void OvraDevice::setNatOutAddress(const std::string &address)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->natOutAddress = address;
}

// The method and path must be written as the request will carry them, with a concrete ID where the
// route has a pattern. Status 0 lifts the refusal; a second call for the same pair replaces the
// status. Only the refusable routes look at this.
void OvraDevice::refuse(const std::string &method, const std::string &path, int statusCode)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    if (statusCode == 0) {
        m_impl->refused.erase(method + " " + path);
    } else {
        m_impl->refused[method + " " + path] = statusCode;
    }
}

// Returns a copy, which later requests do not change. The push methods depend on this to work
// through the list without holding the mutex.
std::vector<OvraSubscription> OvraDevice::subscriptions() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->subs;
}

// A fixed motion alarm in which only the Reference varies, so a test can tell which subscription
// an alarm was sent for.
std::string OvraDevice::sampleAlarm(uint32_t subscriptionId)
{
    return "{\"Reference\":\"devsim-subscription-" + std::to_string(subscriptionId) +
           "\",\"AlarmInfo\":{\"AlarmType\":\"MotionAlarmOn\",\"AlarmSubType\":0,\"AlarmLevel\":1,"
           "\"TimeStamp\":1798372800,\"AlarmSeq\":1,\"AlarmSrcType\":1,\"AlarmSrcID\":1,"
           "\"AlarmSrcName\":\"Entrance\",\"IsAlarmSnapExisted\":0,\"DeviceID\":\"DS-NVR-0001\","
           "\"RelatedID\":\"\"},\"RelatedObjects\":{\"ObjectNum\":0,\"ObjectList\":[]}}";
}

namespace {

// Posts the body (or the sample alarm) to where each chosen subscription
// named, or down the long connection it was made on; the number that took
// it.
template <typename Chosen>
uint32_t postToSubscribers(Server &server, const std::vector<OvraSubscription> &subs, const std::string &path,
                           const std::string &bodyJson, Chosen &&chosen)
{
    uint32_t reached = 0;
    for (const OvraSubscription &sub : subs) {
        if (!chosen(sub)) {
            continue;
        }
        // The sample is made anew for each subscription because it carries that subscription's ID;
        // a body given by the caller goes to all of them unchanged.
        std::string body = bodyJson.empty() ? OvraDevice::sampleAlarm(sub.id) : bodyJson;
        // Sent as a whole HTTP request down the connection the client opened. One that cannot be
        // sent is not counted, and the loop goes on with the next subscription.
        if (sub.connection != 0) {
            reached += server.push(sub.connection, OvraDevice::pushRequest(path, body)) ? 1 : 0;
            continue;
        }
        cJSON *root = cJSON_Parse(sub.body.c_str());
        const cJSON *address = member(root, "IPAddress");
        const cJSON *portItem = member(root, "Port");
        bool ok = cJSON_IsString(address) && cJSON_IsNumber(portItem) && portItem->valuedouble > 0 &&
                  portItem->valuedouble < 65536;
        uint32_t port = ok ? static_cast<uint32_t>(portItem->valuedouble) : 0;
        // Copied out before the tree is deleted, since the string belongs to it. Without a usable
        // address and port the subscription is skipped and not counted.
        std::string host = ok ? address->valuestring : "";
        cJSON_Delete(root);
        if (!ok) {
            continue;
        }
        // From the device's own address, as a device posts.
        if (postEvent(host, static_cast<uint16_t>(port), path, body, nullptr, 10000, server.address())) {
            ++reached;
        }
    }
    return reached;
}

}  // namespace

uint32_t OvraDevice::pushAlarm(const std::string &path, const std::string &bodyJson) const
{
    // A permanent subscription is only ever made over a long connection.
    return postToSubscribers(*m_impl->server, subscriptions(), path, bodyJson, [](const OvraSubscription &sub) {
        // Smart subscriptions are left to pushSmart. Permanent ones are taken only with a
        // connection, so their body is not searched for an address.
        return !sub.smart && (!sub.permanent || sub.connection != 0);
    });
}

// Reaches smart subscriptions on all channels. The mutex is free again once the list has been
// copied, so a client may call the device while it takes the post.
uint32_t OvraDevice::pushSmart(const std::string &path, const std::string &bodyJson) const
{
    return postToSubscribers(*m_impl->server, subscriptions(), path, bodyJson,
                             [](const OvraSubscription &sub) { return sub.smart; });
}

std::string OvraDevice::pushRequest(const std::string &path, const std::string &bodyJson)
{
    // Content-Length counts the bytes of the body, 2 for an empty JSON object; the client needs it
    // to find the end of one request on a connection that stays open.
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(bodyJson.size()) + "\r\n\r\n" + bodyJson;
}

// Sends the bytes as they are, without adding HTTP headers, so a test can send partial or
// malformed requests. False when no subscription with this ID has a long connection, or when the
// push fails.
bool OvraDevice::pushOn(uint32_t subscriptionId, const std::string &bytes) const
{
    for (const OvraSubscription &sub : subscriptions()) {
        if (sub.id == subscriptionId && sub.connection != 0) {
            return m_impl->server->push(sub.connection, bytes);
        }
    }
    return false;
}

// Forgets the subscriptions on long connections and closes those connections, returning how many
// the server reports as dropped. Subscriptions that name an address stay.
uint32_t OvraDevice::dropLongConnections()
{
    std::vector<uint32_t> connections;
    {
        // The mutex covers only the list. It is released before the connections are dropped, so
        // the server can finish a request that is waiting for it.
        std::lock_guard<std::mutex> guard(m_impl->mutex);
        for (auto it = m_impl->subs.begin(); it != m_impl->subs.end();) {
            if (it->connection != 0) {
                connections.push_back(it->connection);
                // erase returns the element that follows, so the loop must not step on by itself
                // after a removal.
                it = m_impl->subs.erase(it);
            } else {
                ++it;
            }
        }
    }
    uint32_t dropped = 0;
    for (uint32_t connection : connections) {
        dropped += m_impl->server->dropConnection(connection) ? 1 : 0;
    }
    return dropped;
}

OvraDevice::~OvraDevice()
{
    EVP_PKEY_free(m_impl->key);
}

// Changes the name and the account in one locked step, so password() does not look for a user the
// accounts do not have yet. Digest answers made with the old password fail from the next request
// on.
void OvraDevice::setCredentials(const std::string &user, const std::string &password)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->user = user;
    m_impl->accounts->setMainUser(user, password);
}

std::string OvraDevice::password() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->accounts->passwordOf(m_impl->user);
}

std::string OvraDevice::passwordOf(const std::string &user) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->accounts->passwordOf(user);
}

std::vector<std::string> OvraDevice::users() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->accounts->userNames();
}

void OvraDevice::setDomainUser(const std::string &user, const std::string &password)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->accounts->setDomainUser(user, password);
}

void OvraDevice::rotateKey()
{
    // The new key is made before the mutex is taken, because generating one is slow and would hold
    // up requests. Only the swap is locked, so no handler is using the old key when it is freed.
    // Blocks encrypted for the old key can no longer be read.
    EVP_PKEY *fresh = EVP_RSA_gen(1024);
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    EVP_PKEY_free(m_impl->key);
    m_impl->key = fresh;
}

// Applies from the next request on. A client that still answers in the old way gets a new
// challenge on the guarded routes, but at the login it is refused and counted, because it did send
// a user name.
void OvraDevice::setDigest(bool sha256, bool qop)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->sha256 = sha256;
    m_impl->qop = qop;
}

void OvraDevice::setUnquotedChallenge(bool unquoted)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->unquoted = unquoted;
}

void OvraDevice::setCapitalChallenge(bool capitals)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->capitals = capitals;
}

void OvraDevice::setRealm(const std::string &realm)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->realm = realm;
}

std::string OvraDevice::realm() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->realm;
}

std::string OvraDevice::nonce() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->nonce;
}

// Sets what a failed login reports. The lock count is where the countdown starts, so with 2 the
// next refusals report 2, 1 and then 0.
void OvraDevice::setRefusal(int statusCode, int remainLockTimes, int remainUnlockTime)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->refusalStatus = statusCode;
    m_impl->remainLockTimes = remainLockTimes;
    m_impl->remainUnlockTime = remainUnlockTime;
}

std::vector<double> OvraDevice::keepAliveTimes() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->keepAliveTimes;
}

// A status other than 0 is answered alone, and the device status code appears only when the status
// is 0. That code goes into the JSON text between quotation marks, unescaped.
void OvraDevice::setKeepAlive(int statusCode, const std::string &deviceStatusCode)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->keepAliveStatus = statusCode;
    m_impl->deviceStatusCode = deviceStatusCode;
}

void OvraDevice::setRsaV11(bool available)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->rsaV11 = available;
}

// Adds a route that answers the same data each time, behind the digest check. The data is copied
// into the handler, so changing it means registering the route again. A status set with refuse()
// has no effect on it.
void OvraDevice::answer(const std::string &method, const std::string &path, const std::string &dataJson)
{
    Impl *d = m_impl.get();
    d->server->route(method, path, [d, dataJson](const Request &request) {
        std::lock_guard<std::mutex> guard(d->mutex);
        if (!d->digestOk(request)) {
            return d->challenge();
        }
        return Reply::envelope(0, dataJson);
    });
}

SettingsStore OvraDevice::store(const std::string &pathPattern, const std::string &initialDataJson)
{
    Impl *d = m_impl.get();
    SettingsStore values(initialDataJson);
    for (const char *method : {"GET", "PUT", "POST"}) {
        // The three handlers and the caller each hold their own copy of values, so a PUT shows up
        // in a later GET only because copies of a SettingsStore refer to the same data.
        d->server->route(method, pathPattern, [d, values](const Request &request) {
            {
                // The lock ends with this block: it covers the digest check only, and the store
                // handles the request without the device's mutex.
                std::lock_guard<std::mutex> guard(d->mutex);
                if (!d->digestOk(request)) {
                    return d->challenge();
                }
            }
            return values.handle(request);
        });
    }
    return values;
}

void OvraDevice::setDeviceInfo(const std::string &dataJson)
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    m_impl->deviceInfo = dataJson;
}

// The current key's exponent in the notation of the V1.1 answer, "010001" for 65537. It is read
// under the mutex because rotateKey may free the key at the same time.
std::string OvraDevice::rsaExponentHex() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    BIGNUM *e = nullptr;
    EVP_PKEY_get_bn_param(m_impl->key, OSSL_PKEY_PARAM_RSA_E, &e);
    std::string out = bnText(e, true);
    BN_free(e);
    return out;
}

std::string OvraDevice::rsaExponentDecimal() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    BIGNUM *e = nullptr;
    EVP_PKEY_get_bn_param(m_impl->key, OSSL_PKEY_PARAM_RSA_E, &e);
    std::string out = bnText(e, false);
    BN_free(e);
    return out;
}

std::string OvraDevice::rsaModulusHex() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    BIGNUM *n = nullptr;
    EVP_PKEY_get_bn_param(m_impl->key, OSSL_PKEY_PARAM_RSA_N, &n);
    std::string out = bnText(n, true);
    BN_free(n);
    return out;
}

// Lets a test open a block with the same code the handlers use. It locks, so code already running
// under the mutex has to use decryptBlock.
bool OvraDevice::decrypt(const std::string &base64, std::string *plain) const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->decryptBlock(base64, plain);
}

// The number of successful logins since the device was made; a logout does not lower it.
uint32_t OvraDevice::sessions() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->sessions;
}

// Counts logins with a wrong digest answer only. Requests that got the 401 challenge and logins
// with a bad body are not included.
uint32_t OvraDevice::refusals() const
{
    std::lock_guard<std::mutex> guard(m_impl->mutex);
    return m_impl->refusals;
}

}  // namespace devsim
