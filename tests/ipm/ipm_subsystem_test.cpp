// Sub-systems, their device bindings and database resources of an Ovra
// session: bodies as the server receives them (the encrypted password
// checked by decrypting it), how the key-format word decides what a password
// can be sent as, the repetition with a fresh key after 60068, and what the
// replies leave in the caller's records and lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/bp/mem_management.h"
#include "ipm_fixture.h"
#include "src/core/VudAdaice.h"
#include "support/exported_device.h"

using namespace ipm_test;
using namespace ns_Velkit;

namespace {

// The tests use these paths both to build the expected requests and to count them. They are
// matched as part of a target, so a path with an ID after it counts too.
constexpr const char kSubSystems[] = "/OVRA/V1.0/IPM/SubSystem";
constexpr const char kDatabases[] = "/OVRA/V1.0/IPM/Program/Block/Database";

IPAddressInfo address(int32_t dwType, const char *pszIP, int32_t dwPort)
{
    IPAddressInfo a = cleared<IPAddressInfo>();
    a.dwType = dwType;
    setText(a.szIP, pszIP);
    a.dwPort = dwPort;
    return a;
}

SubSystemInfo subSystem(const char *pszPassword)
{
    // Everything not set here stays cleared, so the record has no backup addresses and EmptyPIN
    // off until a test changes them. The -1 makes a signed field visible in the body.
    SubSystemInfo s = cleared<SubSystemInfo>();
    s.dwEnabled = -1;
    s.udwProtocolType = 2;
    s.udwSubSystemID = 0;
    setText(s.szUserName, "operator");
    setText(s.szPassword, pszPassword);
    s.stIPAddress = address(0, "192.168.1.20", 8000);
    return s;
}

DatabaseConfig database(const char *pszPassword)
{
    // The address is a host name with type 1, where the sub-system uses a numeric address with
    // type 0, so both forms pass through the bodies.
    DatabaseConfig d = cleared<DatabaseConfig>();
    d.udwID = 0;
    d.udwType = 1;
    d.stIPAddress = address(1, "db.local", 3306);
    setText(d.szName, "visits");
    setText(d.szUserName, "reader");
    setText(d.szPassword, pszPassword);
    return d;
}

// Helpers to give the session a chosen key and to look at what reached the server. Tests with
// canned answers use reply(), while those that need stored passwords install devsim's routes and
// inspect its state.
class IpmSubSystems : public korval_test::LoggedExportTest {
protected:
    CVudAdaice &dev() { return *static_cast<CVudAdaice *>(lpUserID); }

    // The session's record with this key: the device's own texts, E in the
    // form its key word asks for, unless texts are given.
    void useKey(int32_t dwMode, const char *pszE = nullptr, const char *pszN = nullptr)
    {
        // The record is read first and written back whole, so everything in it but the key word
        // and the two key texts stays as the login left it.
        DevLoginInfo stRecord;
        dev().getLoginInfo(stRecord);
        stRecord.m_enAuthMode = dwMode;
        // Only nullptr asks for the device's own text. An empty string is taken as given, which is
        // how a test makes a session without a key.
        stRecord.m_strRSAPublicKeyE =
            pszE != nullptr ? pszE : (dwMode == 0 ? device->rsaExponentDecimal() : device->rsaExponentHex());
        stRecord.m_strRSAPublicKeyN = pszN != nullptr ? pszN : device->rsaModulusHex();
        dev().setLoginInfo(stRecord);
    }
    // Requests not marked authenticated are left out, so an exchange that needs a first attempt
    // without credentials still counts as one.
    std::vector<devsim::Request> accepted()
    {
        std::vector<devsim::Request> out;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                out.push_back(r);
            }
        }
        return out;
    }

    // The body of the last accepted request to the path, compact, its "PIN"
    // replaced by what it decrypts to ("<plain>") or left when empty.
    std::string bodyTo(const std::string &path)
    {
        devsim::Request r;
        if (!server.lastRequest(path, &r)) {
            return "";
        }
        // A request without a body does not parse and gives a null tree. cJSON accepts null in
        // each call below, so the result is an empty string, which the table uses to mean no body.
        cJSON *p = cJSON_Parse(r.body.c_str());
        cJSON *pin = cJSON_GetObjectItemCaseSensitive(p, "PIN");
        if (cJSON_IsString(pin) && *pin->valuestring != '\0') {
            std::string plain;
            EXPECT_EQ(std::strlen(pin->valuestring), 172u);
            EXPECT_TRUE(device->decrypt(pin->valuestring, &plain));
            // The brackets mark a password that was decrypted. One sent in the clear would fail
            // the decryption check, and an empty one stays "" without brackets.
            cJSON_SetValuestring(pin, ("<" + plain + ">").c_str());
        }
        // Printing keeps the members in the order they were sent and drops all white space, so the
        // expected texts fix the order of the members as well as their values.
        char *psz = cJSON_PrintUnformatted(p);
        std::string out = psz != nullptr ? psz : "";
        cJSON_free(psz);
        cJSON_Delete(p);
        return out;
    }
    // Counts by method and by any part of the target, so one call can cover a collection and the
    // entries below it, or the key reads of both versions.
    size_t requestsTo(const std::string &method, const std::string &pathPart)
    {
        size_t n = 0;
        for (const devsim::Request &r : server.requests()) {
            n += r.authenticated && r.method == method && r.target.find(pathPart) != std::string::npos;
        }
        return n;
    }
    std::string keyJson(bool decimal)
    {
        // The modulus is the same text in both forms. Only the exponent changes between decimal
        // and hexadecimal.
        return "\"RSAPublicKey\":{\"RSAPublicKeyE\":\"" +
               (decimal ? device->rsaExponentDecimal() : device->rsaExponentHex()) + "\",\"RSAPublicKeyN\":\"" +
               device->rsaModulusHex() + "\"}";
    }
};

TEST_F(IpmSubSystems, EachOperationSendsItsPathAndBody)
{
    useKey(2);
    // The port of -1 has to appear as -1 in the body, which shows that ports are written signed.
    IPAddressInfo backups[2] = {address(0, "10.0.0.1", 80), address(1, "backup.local", -1)};
    SubSystemInfo withBackups = subSystem("s3cret");
    withBackups.udwBackupIPAddressNum = 2;
    withBackups.pstBackupIPAddressList = backups;
    // A count of 2 with no array behind it must not be followed. The expected body names neither
    // the count nor the list.
    SubSystemInfo countedWithoutList = subSystem("s3cret");
    countedWithoutList.udwBackupIPAddressNum = 2;
    // With EmptyPIN set the password text is not used: the body carries an empty PIN, though still
    // with the key.
    SubSystemInfo keepPassword = subSystem("ignored");
    keepPassword.udwEmptyPIN = 1;
    UINT32 udwID = 0;
    // The second ID has its top bit set, so the body shows how it is written. A list of IDs gives
    // -2147483648, while a device inside a binding gives 2147483648.
    UINT32 audwIDs[] = {1, 0x80000000u};
    const IDList two = {2, audwIDs};
    // The count says 2 but there is no array. The request still goes out, with a number of 0 and
    // an empty list.
    const IDList none = {2, nullptr};
    BatchResultInfo results[2] = {};
    IPMResultInfo resultInfo = {2, results};
    OperateResult bindRows[2] = {};
    DeviceBindResultList bindResults = {0, 2, bindRows};
    DeviceBindInfo devices[2] = {cleared<DeviceBindInfo>(), cleared<DeviceBindInfo>()};
    devices[0].udwDeviceID = 5;
    setText(devices[0].szRelativeDeviceCode, "cam-5");
    devices[1].udwDeviceID = 0x80000000u;
    const DeviceList bind = {2, devices};
    const DeviceList bindNone = {3, nullptr};
    // The sub-system's ID comes first and the device's second, giving the path
    // /4000000000/DeviceBind/5. The value is above 2147483647, so written as a signed number it
    // would come out negative.
    const IDInfo one = {4000000000u, 5};
    UINT32 udwNum = 0;
    CIPMSubSystemQryList systems;
    CIPMDeviceBindQryList bound;
    SubSystemInfo read = cleared<SubSystemInfo>();
    SubSystemStatus status = {};
    DeviceBindInfo binding = cleared<DeviceBindInfo>();
    const DatabaseConfig db = database("dbpass");
    DatabaseConfig dbRead = cleared<DatabaseConfig>();
    CIPMTableDataList tables;

    // The expected texts follow the values set by subSystem() and database(). A change there has
    // to be made here too.
    const std::string kHead = "\"Enabled\":-1,\"ProtocolType\":2,\"SubSystemID\":0,\"UserName\":\"operator\",";
    const std::string kAddress = "\"IPAddress\":{\"Type\":0,\"IP\":\"192.168.1.20\",\"Port\":8000}";
    const std::string kDbHead = "{\"ID\":0,\"Type\":1,\"IPAddress\":{\"Type\":1,\"IP\":\"db.local\",\"Port\":3306},"
                                "\"Name\":\"visits\",\"UserName\":\"reader\",";
    const std::string kOne = std::string(kSubSystems) + "/4000000000";
    // One operation with the request it must produce. The return value of the call is dropped,
    // since the table is about what is sent and the "{}" reply does not satisfy all of the reads.
    struct Row {
        const char *name;
        std::function<void()> call;
        std::string request;  // method and target
        std::string body;     // compact, the PIN decrypted; empty for none
    };
    // The lambdas hold references to the records above, so these must stay in scope until the loop
    // has run. Rows that share a result structure do not depend on what an earlier row left in it.
    const std::vector<Row> table = {
        {"a sub-system with two backup addresses", [&] { dev().addSubSystemCfg(&withBackups, &udwID); },
         std::string("POST ") + kSubSystems,
         "{" + kHead + keyJson(false) + ",\"PIN\":\"<s3cret>\"," + kAddress +
             ",\"BackupIPAddressNum\":2,\"BackupIPAddressList\":[{\"Type\":0,\"IP\":\"10.0.0.1\",\"Port\":80},"
             "{\"Type\":1,\"IP\":\"backup.local\",\"Port\":-1}]}"},
        {"backup addresses counted without their list", [&] { dev().addSubSystemCfg(&countedWithoutList, &udwID); },
         std::string("POST ") + kSubSystems, "{" + kHead + keyJson(false) + ",\"PIN\":\"<s3cret>\"," + kAddress + "}"},
        {"a sub-system changed, its password kept", [&] { dev().modifySubSystemCfg(4000000000u, &keepPassword); },
         "PUT " + kOne, "{" + kHead + keyJson(false) + ",\"PIN\":\"\"," + kAddress + "}"},
        {"sub-systems deleted", [&] { dev().deleteSubSystemCfg(&two, &resultInfo); },
         std::string("DELETE ") + kSubSystems, "{\"SubSystemNum\":2,\"SubSystemList\":[1,-2147483648]}"},
        {"sub-systems deleted without IDs", [&] { dev().deleteSubSystemCfg(&none, &resultInfo); },
         std::string("DELETE ") + kSubSystems, "{\"SubSystemNum\":0,\"SubSystemList\":[]}"},
        {"sub-systems listed", [&] { dev().getSubSystemCfgList(&udwNum, &systems); },
         std::string("GET ") + kSubSystems, ""},
        {"one sub-system read", [&] { dev().getSubSystemCfg(4000000000u, &read); }, "GET " + kOne, ""},
        {"one sub-system deleted", [&] { dev().deleteSubSystem(4000000000u); }, "DELETE " + kOne, ""},
        {"devices bound, IDs unsigned", [&] { dev().bindDeviceList(4000000000u, &bind, &bindResults); },
         "POST " + kOne + "/DeviceBind",
         "{\"DeviceNum\":2,\"DeviceList\":[{\"DeviceID\":5,\"RelativeDeviceCode\":\"cam-5\"},"
         "{\"DeviceID\":2147483648,\"RelativeDeviceCode\":\"\"}]}"},
        {"devices bound from a list without entries", [&] { dev().bindDeviceList(4000000000u, &bindNone, &bindResults); },
         "POST " + kOne + "/DeviceBind", "{\"DeviceNum\":0,\"DeviceList\":[]}"},
        {"devices rebound", [&] { dev().modifyBindDeviceList(4000000000u, &bind, &resultInfo); },
         "PUT " + kOne + "/DeviceBind",
         "{\"DeviceNum\":2,\"DeviceList\":[{\"DeviceID\":5,\"RelativeDeviceCode\":\"cam-5\"},"
         "{\"DeviceID\":2147483648,\"RelativeDeviceCode\":\"\"}]}"},
        {"bindings listed", [&] { dev().getDeviceBindList(4000000000u, &udwNum, &bound); },
         "GET " + kOne + "/DeviceBind", ""},
        {"devices unbound, IDs signed", [&] { dev().unBindDeviceList(4000000000u, &two, &resultInfo); },
         "DELETE " + kOne + "/DeviceBind", "{\"DeviceNum\":2,\"DeviceList\":[1,-2147483648]}"},
        {"devices unbound, none named", [&] { dev().unBindDeviceList(4000000000u, &none, &resultInfo); },
         "DELETE " + kOne + "/DeviceBind", "{\"DeviceNum\":0,\"DeviceList\":[]}"},
        {"one binding changed", [&] { dev().modifyBindDevice(&one, &devices[0]); }, "PUT " + kOne + "/DeviceBind/5",
         "{\"DeviceID\":5,\"RelativeDeviceCode\":\"cam-5\"}"},
        {"one binding read", [&] { dev().getBindDevice(&one, &binding); }, "GET " + kOne + "/DeviceBind/5", ""},
        {"a sub-system's state", [&] { dev().getSubSystemStatus(4000000000u, &status); }, "GET " + kOne + "/Status",
         ""},
        {"a database resource", [&] { dev().creatDatabaseResource(&db, &udwID); }, std::string("POST ") + kDatabases,
         kDbHead + keyJson(false) + ",\"PIN\":\"<dbpass>\"}"},
        {"a database resource changed", [&] { dev().modifyDatabaseCfg(4000000000u, &db); },
         std::string("PUT ") + kDatabases + "/4000000000", kDbHead + keyJson(false) + ",\"PIN\":\"<dbpass>\"}"},
        {"a database resource read", [&] { dev().getDatabaseCfg(7, &dbRead); }, std::string("GET ") + kDatabases + "/7",
         ""},
        {"a database resource deleted, no body", [&] { dev().deleteDatabaseResource(7); },
         std::string("DELETE ") + kDatabases + "/7", ""},
        {"table data", [&] { dev().getTableDataList(7, "select \"name\" from visits", &udwNum, &tables); },
         std::string("POST ") + kDatabases + "/7/Data", "{\"Command\":\"select \\\"name\\\" from visits\"}"},
    };
    for (const Row &row : table) {
        // accepted() looks at the whole record of requests and nothing else in the loop clears it,
        // so the check for exactly one request relies on reply() starting afresh for each row.
        reply("{}");
        row.call();
        const std::vector<devsim::Request> got = accepted();
        ASSERT_EQ(got.size(), 1u) << row.name;
        EXPECT_EQ(got[0].method + " " + got[0].target, row.request) << row.name;
        // The body is looked up by path, while the row above is compared with the full target, so
        // an unexpected query would show in that comparison.
        EXPECT_EQ(bodyTo(got[0].path), row.body) << row.name;
    }

    // A key read over V1.0 gives its exponent in decimal: the body names it
    // so, and the password is encrypted with it.
    useKey(0);
    reply("{}");
    ASSERT_EQ(dev().creatDatabaseResource(&db, &udwID), 0u);
    EXPECT_EQ(bodyTo(kDatabases), kDbHead + keyJson(true) + ",\"PIN\":\"<dbpass>\"}");
    EXPECT_EQ(newLog().find("dbpass"), std::string::npos) << "passwords are never logged";
}

// Whether a password can be sent at all: only a key read over V1.0 or V1.1
// can protect it, and a password that cannot be protected is never sent
// empty; an empty password sent on purpose (EmptyPIN) needs no encryption.
TEST_F(IpmSubSystems, APasswordIsSentEncryptedOrNotAtAll)
{
    // The canned answers make way for devsim here, because the test has to see which password the
    // server ended up with.
    server.clearRoutes();
    device->keepInformationPublishing();
    device->installRoutes();
    struct Case {
        const char *name;
        int32_t mode;
        const char *e;  // nullptr: the device's own texts
        const char *n;
        uint32_t ret;
        bool sent;
    };
    // Key words 1 and 5 come with the device's good key and are refused for the word alone. The
    // last case has a valid word, but its three-byte modulus cannot hold even the four characters
    // of "pw-2". All four refusals give 200 before any request is made.
    const Case cases[] = {
        {"key word 2, hexadecimal exponent", 2, nullptr, nullptr, 0, true},
        {"key word 0, decimal exponent", 0, nullptr, nullptr, 0, true},
        {"key word 1", 1, nullptr, nullptr, 200, false},
        {"key word 5", 5, nullptr, nullptr, 200, false},
        {"no key at all", -1, "", "", 200, false},
        {"a key that cannot encrypt", 2, "010001", "C0FFEE", 200, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useKey(c.mode, c.e, c.n);
        server.clearRequests();
        // The text carries the key word, for example "pw-0", so a password found in the log or on
        // the server can be traced to its case.
        const std::string plain = std::string("pw-") + std::to_string(c.mode);
        SubSystemInfo s = subSystem(plain.c_str());
        UINT32 udwID = 0;
        EXPECT_EQ(dev().addSubSystemCfg(&s, &udwID), c.ret);
        DatabaseConfig d = database(plain.c_str());
        UINT32 udwDbID = 0;
        EXPECT_EQ(dev().creatDatabaseResource(&d, &udwDbID), c.ret);
        // One POST for the sub-system and one for the database make 2. On refusal the sum must be
        // 0, so neither operation sent anything, not even with an empty PIN.
        EXPECT_EQ(requestsTo("POST", kSubSystems) + requestsTo("POST", kDatabases), c.sent ? 2u : 0u);
        if (c.sent) {
            std::string sub;
            std::string db;
            // The server's state is reached inside the callback, so the passwords are copied out
            // and compared after it returns.
            device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) {
                sub = ipm.subSystemPassword(udwID);
                db = ipm.databasePassword(udwDbID);
            });
            EXPECT_EQ(sub, plain);
            EXPECT_EQ(db, plain);
        }
        EXPECT_EQ(newLog().find(plain), std::string::npos) << "passwords are never logged";
    }

    // EmptyPIN sends the key and an empty password whatever the key word;
    // the server keeps the password it holds.
    useKey(2);
    // The password to be kept is stored first, under a key word that allows encryption.
    SubSystemInfo s = subSystem("first");
    UINT32 udwID = 0;
    ASSERT_EQ(dev().addSubSystemCfg(&s, &udwID), 0u);
    // Key word 1 made an addition fail with 200 above. The modification succeeds under it, which
    // shows that an empty password skips encryption, and word 2 shows that a usable key makes no
    // difference.
    for (int32_t dwMode : {1, 2}) {
        useKey(dwMode);
        SubSystemInfo keep = subSystem("not sent");
        keep.udwEmptyPIN = 1;
        setText(keep.szUserName, "renamed");
        server.clearRequests();
        EXPECT_EQ(dev().modifySubSystemCfg(udwID, &keep), 0u) << dwMode;
        EXPECT_EQ(requestsTo("PUT", kSubSystems), 1u) << dwMode;
        std::string pin;
        device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) { pin = ipm.subSystemPassword(udwID); });
        EXPECT_EQ(pin, "first") << dwMode;
    }
    // The addition does not look at EmptyPIN.
    useKey(2);
    // The flag is set as in the modification above, but the server must hold "second" afterwards,
    // so the password was encrypted and sent.
    SubSystemInfo add = subSystem("second");
    add.udwEmptyPIN = 1;
    ASSERT_EQ(dev().addSubSystemCfg(&add, &udwID), 0u);
    std::string pin;
    device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) { pin = ipm.subSystemPassword(udwID); });
    EXPECT_EQ(pin, "second");
}

// On 60068 a sub-system addition or modification reads the key again (V1.1,
// then V1.0) into the session's record and is sent once more; a database
// request hands the code back.
TEST_F(IpmSubSystems, AChangedKeyIsReadAgainAndTheRequestSentOnceMore)
{
    server.clearRoutes();
    device->keepInformationPublishing();
    device->installRoutes();
    useKey(2);
    // The same record serves both rounds and the modifications after them, so the password has to
    // be encrypted again from its plain text each time the key changes.
    SubSystemInfo s = subSystem("after rotation");
    UINT32 udwID = 0;

    struct Case {
        const char *name;
        bool v11;
    };
    for (const Case &c : {Case{"the V1.1 key", true}, Case{"the V1.0 key after V1.1 failed", false}}) {
        SCOPED_TRACE(c.name);
        // The rotation leaves the session with a stale key. The first POST is answered with 60068,
        // the key is read, and the second POST passes, which is why 2 are expected. The rotation
        // must come before each round, or the key kept from the last round would be accepted at
        // once.
        device->rotateKey();
        device->setRsaV11(c.v11);
        server.clearRequests();
        // Throws away the log so far, so the search below sees only this round and can require the
        // message to appear once.
        newLog();
        ASSERT_EQ(dev().addSubSystemCfg(&s, &udwID), 0u);
        EXPECT_EQ(requestsTo("POST", kSubSystems), 2u);
        EXPECT_EQ(requestsTo("GET", "/V1.1/System/Security/RSA"), 1u);
        // V1.1 is asked first in both rounds. V1.0 is asked only when that failed, so the counts
        // are 1 and 0, then 1 and 1.
        EXPECT_EQ(requestsTo("GET", "/V1.0/System/Security/RSA"), c.v11 ? 0u : 1u);
        std::string pin;
        device->inspectInformationPublishing([&](devsim::OvraIpm &ipm) { pin = ipm.subSystemPassword(udwID); });
        EXPECT_EQ(pin, "after rotation");
        const std::string log = newLog();
        // The spelling and the double space are those of the logged message, so the two have to be
        // changed together.
        const size_t at = log.find("Get RSA Public Key EX  faild");
        EXPECT_EQ(at != std::string::npos, !c.v11);
        if (at != std::string::npos) {
            EXPECT_EQ(log.find("Get RSA Public Key EX  faild", at + 1), std::string::npos) << "once";
            // rfind starts at the message and searches backwards, so the level tag has to stand
            // before it.
            EXPECT_NE(log.rfind("[WAR]", at), std::string::npos);
        }
        // The session keeps the fresh key: the next request goes through at once.
        server.clearRequests();
        // Had the fresh key been used for the repetition alone, this request would meet 60068
        // again and be sent twice. After the second round it also shows that a key with a decimal
        // exponent is kept in a usable form.
        ASSERT_EQ(dev().modifySubSystemCfg(udwID, &s), 0u);
        EXPECT_EQ(requestsTo("PUT", kSubSystems), 1u);
    }
    // The last round left the V1.1 read failing. It is put back so that the database part starts
    // with both key reads available.
    device->setRsaV11(true);

    // A database request is not repeated.
    device->rotateKey();
    server.clearRequests();
    DatabaseConfig d = database("x");
    // The stale key draws the same code as before, but it goes straight to the caller after one
    // POST and without a key read. The caller has to renew the key itself.
    EXPECT_EQ(dev().creatDatabaseResource(&d, &udwID), 60068u);
    EXPECT_EQ(requestsTo("POST", kDatabases), 1u);
    EXPECT_EQ(requestsTo("GET", "/System/Security/RSA"), 0u);

    // A second 60068 ends the call; a failing key read ends it with that
    // read's code; another code is handed back at once.
    const std::string kKey = "{\"RSAPublicKeyE\":\"" + device->rsaExponentHex() + "\",\"RSAPublicKeyN\":\"" +
                             device->rsaModulusHex() + "\"}";
    struct Refusal {
        const char *name;
        int v11, v10;  // status of the key reads, -1 none
        uint32_t ret;
        size_t posts;
    };
    // In the first row the key read succeeds with 0, the request is repeated and the second 60068
    // is returned, making 2 posts. In the second row V1.1 gives 404 and V1.0 gives 60041. The code
    // of the last read is returned, and with no new key there is no second post.
    const Refusal refusals[] = {
        {"refused again", 0, -1, 60068, 2},
        {"no key to read", 404, 60041, 60041, 1},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        reply("{}", 60068);
        // The key reads get their own answers after reply() has set the general one, so that 60068
        // applies to the addition and not to them.
        answer("GET", "/OVRA/V1.1/System/Security/RSA", devsim::Reply::envelope(r.v11, r.v11 == 0 ? kKey : "{}"));
        if (r.v10 >= 0) {
            answer("GET", "/OVRA/V1.0/System/Security/RSA", devsim::Reply::envelope(r.v10, "{}"));
        }
        newLog();
        EXPECT_EQ(dev().addSubSystemCfg(&s, &udwID), r.ret);
        EXPECT_EQ(requestsTo("POST", kSubSystems), r.posts);
        if (r.v10 >= 0) {
            EXPECT_NE(newLog().find("Get RSA Public Key faild"), std::string::npos);
        }
    }
    // Any code other than 60068 leads to no key read and no repetition, so a single PUT is
    // expected.
    reply("{}", 60041);
    newLog();
    EXPECT_EQ(dev().modifySubSystemCfg(3, &s), 60041u);
    EXPECT_EQ(requestsTo("PUT", kSubSystems), 1u);
    EXPECT_NE(newLog().find("Parse responce fail, retcode : 60041"), std::string::npos);
}

TEST_F(IpmSubSystems, SubSystemRepliesFillWhatTheCallerHasRoomFor)
{
    const size_t udwLiveBefore = MEM_LiveCount();
    {
        // The count is 3 and the list has four entries, so the fourth is dropped. Backup addresses
        // follow the smaller of count and entries: 2 of 3 for the first, none for the second,
        // whose list is absent, and 1 for the third, which claims 5.
        reply(R"({"SubSystemNum":3,"SubSystemInfoList":[{"SubSystemID":1,"PIN":"as sent","IPAddress":{"IP":"a"},)"
              R"("BackupIPAddressNum":2,"BackupIPAddressList":[{"IP":"b1","Port":1},{"IP":"b2","Port":-2},{"IP":"b3"}]},)"
              R"({"SubSystemID":2,"BackupIPAddressNum":4},{"SubSystemID":3,"BackupIPAddressNum":5,)"
              R"("BackupIPAddressList":[{"IP":"c1"}]},{"SubSystemID":4}]})");
        // 99 marks the number as untouched, so a call that writes 0 can be told from one that
        // writes nothing.
        UINT32 udwNum = 99;
        CIPMSubSystemQryList list;
        ASSERT_EQ(dev().getSubSystemCfgList(&udwNum, &list), 0u);
        EXPECT_EQ(udwNum, 3u);
        // Copying a record copies only the pointer to its backup addresses. The list still owns
        // the arrays, so the copies are good only as long as the list is.
        const std::vector<SubSystemInfo> got(list.m_lstRecord.begin(), list.m_lstRecord.end());
        ASSERT_EQ(got.size(), 3u);
        EXPECT_STREQ(got[0].szPassword, "as sent");
        EXPECT_STREQ(got[0].stIPAddress.szIP, "a");
        ASSERT_EQ(got[0].udwBackupIPAddressNum, 2u);
        EXPECT_STREQ(got[0].pstBackupIPAddressList[1].szIP, "b2");
        EXPECT_EQ(got[0].pstBackupIPAddressList[1].dwPort, -2);
        EXPECT_EQ(got[1].udwBackupIPAddressNum, 0u);
        EXPECT_EQ(got[1].pstBackupIPAddressList, nullptr);
        ASSERT_EQ(got[2].udwBackupIPAddressNum, 1u);
        EXPECT_STREQ(got[2].pstBackupIPAddressList[0].szIP, "c1");
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore) << "the list frees the addresses it still holds";
    // A count of 0, a negative count, a count without a list and a list without a count all give
    // 11. The caller's number and list stay as they were, unlike the binding list further down,
    // which sets its number to 0.
    for (const char *data : {R"({"SubSystemNum":0,"SubSystemInfoList":[{}]})", R"({"SubSystemNum":-1,"SubSystemInfoList":[{}]})",
                             R"({"SubSystemNum":2})", R"({"SubSystemInfoList":[{}]})"}) {
        reply(data);
        UINT32 udwNum = 99;
        CIPMSubSystemQryList list;
        EXPECT_EQ(dev().getSubSystemCfgList(&udwNum, &list), 11u) << data;
        EXPECT_EQ(udwNum, 99u) << data;
        EXPECT_TRUE(list.empty()) << data;
    }

    // One sub-system: its backup addresses into the caller's array, up to
    // its room and the reply's count.
    struct One {
        uint32_t capacity;
        bool arrayGiven;
        const char *data;
        uint32_t num;
        const char *first;
    };
    const char *kThree = R"({"PIN":"p","BackupIPAddressNum":3,"BackupIPAddressList":[{"IP":"x"},{"IP":"y"},{"IP":"z"}]})";
    // With an array and both parts in the reply, the number becomes the smallest of room, count
    // and entries: 1 of 3, 3 in room for 4, and 1 when the count says 1 of 2. A reply without a
    // count gives 0. Without a caller's array, or with a count but no list, the 4 that went in
    // stays, so the number alone does not prove that addresses were written.
    const One ones[] = {
        {1, true, kThree, 1, "x"},
        {4, true, kThree, 3, "x"},
        {4, true, R"({"BackupIPAddressNum":1,"BackupIPAddressList":[{"IP":"x"},{"IP":"y"}]})", 1, "x"},
        {4, true, R"({"BackupIPAddressList":[{"IP":"x"}]})", 0, "kept"},
        {0, true, kThree, 0, "kept"},
        {4, false, kThree, 4, "kept"},
        {4, true, R"({"BackupIPAddressNum":3})", 4, "kept"},
    };
    for (const One &o : ones) {
        reply(o.data);
        // The slots are filled beforehand, so any slot that is written beyond the expected number
        // shows.
        IPAddressInfo addresses[4] = {address(9, "kept", 9), address(9, "kept", 9), address(9, "kept", 9),
                                      address(9, "kept", 9)};
        SubSystemInfo s = cleared<SubSystemInfo>();
        // EmptyPIN has no place in the reply. It is set so that the check at the end can show that
        // reading leaves it alone.
        s.udwEmptyPIN = 1;
        s.udwBackupIPAddressNum = o.capacity;
        s.pstBackupIPAddressList = o.arrayGiven ? addresses : nullptr;
        ASSERT_EQ(dev().getSubSystemCfg(1, &s), 0u) << o.data;
        EXPECT_EQ(s.udwBackupIPAddressNum, o.num) << o.data;
        EXPECT_STREQ(addresses[0].szIP, o.first) << o.data;
        const bool bWritten = std::string(o.first) == "x";
        // With room for more than one, the second slot is looked at and holds "y" if two or more
        // were written. With room for one or none, the last slot is looked at and must be
        // untouched. bWritten is needed because the number can be 4 with nothing written.
        EXPECT_STREQ(addresses[o.capacity > 1 ? 1 : 3].szIP, bWritten && o.num > 1 ? "y" : "kept") << o.data;
        EXPECT_EQ(s.udwEmptyPIN, 1u);
    }
}

// The batch results of the sub-system family: rows only when all fit, else
// the number the server gave so the caller can size its array.
TEST_F(IpmSubSystems, BatchResultsAreWrittenOnlyWhenTheyAllFit)
{
    UINT32 audwIDs[] = {1, 2, 3};
    const IDList ids = {3, audwIDs};
    // One device is sent for rebinding, while the canned replies carry three results. The rows
    // come from the reply and not from the request, so the room needed cannot be taken from the
    // number of devices sent.
    DeviceBindInfo devices[1] = {cleared<DeviceBindInfo>()};
    const DeviceList list = {1, devices};
    // 0 deletion, 1 unbinding, 2 rebinding.
    auto batch = [&](int which, IPMResultInfo *p) {
        // The three calls share one result structure but not their failure codes, so they run over
        // the same replies and are compared by index.
        switch (which) {
        case 0:
            return dev().deleteSubSystemCfg(&ids, p);
        case 1:
            return dev().unBindDeviceList(9, &ids, p);
        default:
            return dev().modifyBindDeviceList(9, &list, p);
        }
    };
    // The negative values test the conversion to unsigned fields: -1 becomes 0xFFFFFFFF and -2
    // becomes 0xFFFFFFFE.
    const std::string kThree = R"("Result":[{"ID":1,"ResultCode":0},{"ID":-1,"ResultCode":-2},{"ID":3,"ResultCode":5}])";
    struct Case {
        std::string data;
        uint32_t capacity;
        bool rowsGiven;
        uint32_t ret[3];
        uint32_t num[3];
    };
    const uint32_t kFail = 0xFFFFFFFFu;
    // Too little room, no array and an absent count all fail without writing rows, with 0xFFFFFFFF
    // for the first two calls and 130 for rebinding. In the first two of these the number is 3,
    // the room needed. A count of 2 with three results fills two rows. Without results the code is
    // 204, and the number is 3 for deletion and unbinding but 0 for rebinding.
    const Case cases[] = {
        {"{\"Num\":3," + kThree + "}", 3, true, {0, 0, 0}, {3, 3, 3}},
        {"{\"Num\":3," + kThree + "}", 2, true, {kFail, kFail, 130}, {3, 3, 3}},
        {"{\"Num\":2," + kThree + "}", 2, true, {0, 0, 0}, {2, 2, 2}},
        {"{\"Num\":3," + kThree + "}", 3, false, {kFail, kFail, 130}, {3, 3, 3}},
        {"{" + kThree + "}", 3, true, {kFail, kFail, 130}, {0, 0, 0}},
        {"{\"Num\":3}", 3, true, {204, 204, 204}, {3, 3, 0}},
    };
    for (const Case &c : cases) {
        reply(c.data);
        for (int which = 0; which < 3; ++which) {
            SCOPED_TRACE(c.data + ", batch " + std::to_string(which));
            // Each call gets fresh rows filled with 77, since a successful call before it would
            // otherwise leave values that look like its own.
            BatchResultInfo rows[3] = {{77, 77, {}}, {77, 77, {}}, {77, 77, {}}};
            IPMResultInfo info = {c.capacity, c.rowsGiven ? rows : nullptr};
            EXPECT_EQ(batch(which, &info), c.ret[which]);
            EXPECT_EQ(info.udwNum, c.num[which]);
            // After a failure the number may be 3 with nothing written, so the count of rows to
            // expect is 0 unless the call returned 0.
            const uint32_t written = c.ret[which] == 0 ? info.udwNum : 0;
            EXPECT_EQ(rows[1].udwID, written > 1 ? 0xFFFFFFFFu : 77u);
            EXPECT_EQ(rows[1].udwResultCode, written > 1 ? static_cast<uint32_t>(-2) : 77u);
            EXPECT_EQ(rows[2].udwID, written > 2 ? 3u : 77u);
        }
    }

    // A binding: its status, and the rows with their request numbers.
    struct Bind {
        const char *data;
        uint32_t capacity;
        uint32_t ret, num, status;
    };
    // Two results in room for five succeed. Room for one gives 130 with the needed number 2, and
    // the status is still written. Without results the number is 0 and the code 204. Without a
    // count or status the code is 130 and the status keeps the 9 it had.
    const Bind binds[] = {
        {R"({"Num":2,"Status":1,"Result":[{"ReqSeq":0,"ResultCode":0,"ID":5},{"ReqSeq":1,"ResultCode":7,"ID":6}]})", 5,
         0, 2, 1},
        {R"({"Num":2,"Status":1,"Result":[{"ID":5},{"ID":6}]})", 1, 130, 2, 1},
        {R"({"Num":2,"Status":1})", 5, 204, 0, 1},
        {R"({"Result":[{"ID":5}]})", 5, 130, 0, 9},
    };
    for (const Bind &b : binds) {
        reply(b.data);
        OperateResult rows[5];
        for (OperateResult &r : rows) {
            r = cleared<OperateResult>();
            // The other fields are cleared, so the request number alone carries the mark that
            // tells an untouched row from one written with zeros.
            r.udwReqSeq = 77;
        }
        // The members are the status, the number and the rows. The number goes in as the room and
        // comes back as the server's count.
        DeviceBindResultList result = {9, b.capacity, rows};
        EXPECT_EQ(dev().bindDeviceList(9, &list, &result), b.ret) << b.data;
        EXPECT_EQ(result.udwNum, b.num) << b.data;
        EXPECT_EQ(result.udwStatus, b.status) << b.data;
        EXPECT_EQ(rows[1].udwReqSeq, b.ret == 0 ? 1u : 77u) << b.data;
        EXPECT_EQ(rows[1].udwResultCode, b.ret == 0 ? 7u : 0u) << b.data;
        EXPECT_EQ(rows[1].udwID, b.ret == 0 ? 6u : 0u) << b.data;
    }

    // The binding list.
    struct Listed {
        std::string data;
        uint32_t ret, num;
        size_t appended;
    };
    // The number follows the entries really present, 2 where the reply claims 3. A count of 0 is
    // an error even with an entry in the list, and an absent list has a code of its own. Both set
    // the number to 0.
    const Listed listed[] = {
        {R"({"DeviceNum":3,"DeviceList":[{"DeviceID":1,"RelativeDeviceCode":")" + std::string(200, 'c') +
             R"("},{"DeviceID":2}]})",
         0, 2, 2},
        {R"({"DeviceNum":0,"DeviceList":[{"DeviceID":1}]})", kFail, 0, 0},
        {R"({"DeviceNum":2})", 205, 0, 0},
    };
    for (const Listed &l : listed) {
        reply(l.data);
        UINT32 udwNum = 99;
        CIPMDeviceBindQryList bound;
        EXPECT_EQ(dev().getDeviceBindList(9, &udwNum, &bound), l.ret) << l.data;
        EXPECT_EQ(udwNum, l.num) << l.data;
        ASSERT_EQ(bound.size(), l.appended) << l.data;
        if (l.appended != 0) {
            // The text of 200 characters is cut to 127, and the call still succeeds, so a caller
            // gets no sign of the cut.
            EXPECT_EQ(std::string(bound.front().szRelativeDeviceCode), std::string(127, 'c'));
        }
    }
}

TEST_F(IpmSubSystems, TableDataKeepsTheShapeTheReplyGives)
{
    const std::string cell300(300, 'v');
    const size_t udwLiveBefore = MEM_LiveCount();
    {
        // Three tables come with a count of 2, so "t3" is dropped. In the first table, a field
        // name that is a number becomes an empty text and keeps its place, and rows without column
        // data become empty rows. The second table claims a field without a list of names, and its
        // row claims 2 columns of the three given.
        reply(R"({"DataNum":2,"DataInfoList":[{"TableName":")" + cell300 +
              R"(","FieldNum":3,"FieldNameList":["a",5,"c"],"RowNum":2,"RowDataList":[{"ColumnNum":4},)"
              R"({"ColumnNum":1}]},{"TableName":"t2","FieldNum":1,"RowNum":1,"RowDataList":[{"ColumnNum":2,)"
              R"("ColumnDataList":[")" + cell300 + R"(",null,"x"]}]},{"TableName":"t3"}]})");
        UINT32 udwNum = 99;
        CIPMTableDataList list;
        ASSERT_EQ(dev().getTableDataList(7, "select", &udwNum, &list), 0u);
        EXPECT_EQ(udwNum, 2u);
        ASSERT_EQ(list.size(), 2u);
        // These are references into the list, including the texts they point to, so they are read
        // inside the block, before the list goes.
        const TableData &first = list.front();
        EXPECT_EQ(std::string(first.szTableName), std::string(255, 'v'));
        ASSERT_EQ(first.udwFieldNum, 3u);
        EXPECT_STREQ(first.pszFieldNameList[0], "a");
        EXPECT_STREQ(first.pszFieldNameList[1], "");
        EXPECT_STREQ(first.pszFieldNameList[2], "c");
        ASSERT_EQ(first.udwRowNum, 2u);
        // The row claimed 4 columns but brought none, so the number drops to 0 along with the null
        // pointer. A loop over the number then never touches the pointer.
        EXPECT_EQ(first.pstRowDataList[0].udwColumnNum, 0u);
        EXPECT_EQ(first.pstRowDataList[0].pszColumnDataList, nullptr);
        const TableData &second = list.m_lstRecord.back();
        EXPECT_EQ(second.udwFieldNum, 0u);
        EXPECT_EQ(second.pszFieldNameList, nullptr);
        ASSERT_EQ(second.udwRowNum, 1u);
        const TableRowData &row = second.pstRowDataList[0];
        ASSERT_EQ(row.udwColumnNum, 2u);
        // A cell keeps up to 256 characters of the 300, while the table name above was cut to 255.
        EXPECT_EQ(std::string(row.pszColumnDataList[0]), std::string(256, 'v'));
        // Built with a length, the string takes in the bytes after the terminator too. The slot is
        // thus 512 bytes, 256 of text and 256 of zeros, with nothing left over from other data.
        EXPECT_EQ(std::string(row.pszColumnDataList[0], KORVAL_IPM_TABLE_TEXT_SLOT),
                  std::string(256, 'v') + std::string(256, '\0'));
        EXPECT_STREQ(row.pszColumnDataList[1], "");
    }
    EXPECT_EQ(MEM_LiveCount(), udwLiveBefore) << "the list frees the tables it still holds";

    struct Empty {
        const char *data;
        uint32_t num;
    };
    // All three replies give 205. A count of 0 is written through to the caller, while a count
    // whose list is absent or is not an array leaves the 99 in place.
    for (const Empty &e : {Empty{R"({"DataNum":0,"DataInfoList":[{}]})", 0}, Empty{R"({"DataNum":2})", 99},
                           Empty{R"({"DataNum":2,"DataInfoList":"x"})", 99}}) {
        reply(e.data);
        UINT32 udwNum = 99;
        CIPMTableDataList list;
        EXPECT_EQ(dev().getTableDataList(7, "select", &udwNum, &list), 205u) << e.data;
        EXPECT_EQ(udwNum, e.num) << e.data;
        EXPECT_TRUE(list.empty()) << e.data;
    }

    // The command goes as one JSON text of at most 1,023 characters, and is
    // never logged; a longer one is refused whole.
    const std::string command = "select secret_column from t where k = '" + std::string(1023 - 40, 'k') + "'";
    // The text before the key has 39 characters, then come 983 times "k" and the closing quote,
    // 1,023 in all. The check guards this sum, since the limit below is tested to the character.
    ASSERT_EQ(command.size(), 1023u);
    reply("{}", 60041);
    UINT32 udwNum = 0;
    CIPMTableDataList list;
    // The server's own code comes back, so a command of full length was sent and not refused
    // beforehand.
    EXPECT_EQ(dev().getTableDataList(7, command.c_str(), &udwNum, &list), 60041u);
    EXPECT_EQ(requestsTo("POST", "/Data"), 1u);
    EXPECT_EQ(newLog().find("secret_column"), std::string::npos);
    server.clearRequests();
    // One character more gives 102 with no request made. A cut command could mean something else
    // to the database, so nothing shortened may go out.
    EXPECT_EQ(dev().getTableDataList(7, (command + "x").c_str(), &udwNum, &list), 102u);
    EXPECT_EQ(requestsTo("POST", "/Data"), 0u);
}

// Against devsim playing the server: what is sent is what reads back.
TEST_F(IpmSubSystems, SubSystemsBindingsAndDatabasesRoundTrip)
{
    server.clearRoutes();
    device->keepInformationPublishing();
    device->installRoutes();
    useKey(2);
    IPAddressInfo backups[1] = {address(0, "10.0.0.9", 81)};
    SubSystemInfo s = subSystem("pw");
    s.udwBackupIPAddressNum = 1;
    s.pstBackupIPAddressList = backups;
    UINT32 udwID = 0;
    ASSERT_EQ(dev().addSubSystemCfg(&s, &udwID), 0u);
    // The record was sent with an ID of 0, so a value other than 0 can only be the one the server
    // assigned.
    ASSERT_NE(udwID, 0u);

    UINT32 udwNum = 0;
    {
        CIPMSubSystemQryList list;
        ASSERT_EQ(dev().getSubSystemCfgList(&udwNum, &list), 0u);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().udwSubSystemID, udwID);
        EXPECT_EQ(list.front().dwEnabled, -1);
        ASSERT_EQ(list.front().udwBackupIPAddressNum, 1u);
        EXPECT_STREQ(list.front().pstBackupIPAddressList[0].szIP, "10.0.0.9");
    }
    // The caller offers room for two addresses and the server holds one, so the number must come
    // back as 1 and the rest of the array is not to be read.
    IPAddressInfo readBack[2] = {};
    SubSystemInfo one = cleared<SubSystemInfo>();
    one.udwBackupIPAddressNum = 2;
    one.pstBackupIPAddressList = readBack;
    ASSERT_EQ(dev().getSubSystemCfg(udwID, &one), 0u);
    EXPECT_STREQ(one.szUserName, "operator");
    EXPECT_EQ(one.stIPAddress.dwPort, 8000);
    EXPECT_EQ(one.udwBackupIPAddressNum, 1u);
    EXPECT_EQ(readBack[0].dwPort, 81);
    SubSystemStatus status = {};
    ASSERT_EQ(dev().getSubSystemStatus(udwID, &status), 0u);
    EXPECT_EQ(status.udwStatus, 1u);

    DeviceBindInfo devices[2] = {cleared<DeviceBindInfo>(), cleared<DeviceBindInfo>()};
    devices[0].udwDeviceID = 5;
    setText(devices[0].szRelativeDeviceCode, "cam-5");
    devices[1].udwDeviceID = 6;
    setText(devices[1].szRelativeDeviceCode, "cam-6");
    const DeviceList bind = {2, devices};
    OperateResult rows[2] = {};
    DeviceBindResultList bound = {0, 2, rows};
    ASSERT_EQ(dev().bindDeviceList(udwID, &bind, &bound), 0u);
    EXPECT_EQ(rows[1].udwID, 6u);
    // Only device 5 is named in this request. The listing below still has both devices, so
    // rebinding changes those named and does not replace the whole set.
    setText(devices[0].szRelativeDeviceCode, "cam-five");
    const DeviceList rebind = {1, devices};
    BatchResultInfo results[1] = {};
    IPMResultInfo info = {1, results};
    ASSERT_EQ(dev().modifyBindDeviceList(udwID, &rebind, &info), 0u);
    DeviceBindInfo six = devices[1];
    setText(six.szRelativeDeviceCode, "cam-six");
    // The pair names one binding by sub-system and device, and the same pair is used to read it
    // back afterwards.
    const IDInfo sixID = {udwID, 6};
    ASSERT_EQ(dev().modifyBindDevice(&sixID, &six), 0u);
    {
        CIPMDeviceBindQryList list;
        ASSERT_EQ(dev().getDeviceBindList(udwID, &udwNum, &list), 0u);
        ASSERT_EQ(udwNum, 2u);
        // The server lists the bindings in the order they were made, and each of the two ways to
        // change one has reached its own device only.
        EXPECT_STREQ(list.front().szRelativeDeviceCode, "cam-five");
        EXPECT_STREQ(list.m_lstRecord.back().szRelativeDeviceCode, "cam-six");
    }
    DeviceBindInfo got = cleared<DeviceBindInfo>();
    ASSERT_EQ(dev().getBindDevice(&sixID, &got), 0u);
    EXPECT_STREQ(got.szRelativeDeviceCode, "cam-six");
    UINT32 audwGone[] = {5, 6};
    const IDList gone = {2, audwGone};
    BatchResultInfo goneRows[2] = {};
    IPMResultInfo goneInfo = {2, goneRows};
    ASSERT_EQ(dev().unBindDeviceList(udwID, &gone, &goneInfo), 0u);
    EXPECT_EQ(goneInfo.udwNum, 2u);
    {
        CIPMDeviceBindQryList list;
        // A sub-system with no binding is reported as a failure, not as an empty list with 0.
        // Callers have to allow for that when they treat the return value as an error.
        EXPECT_EQ(dev().getDeviceBindList(udwID, &udwNum, &list), 0xFFFFFFFFu) << "no binding left";
    }
    ASSERT_EQ(dev().deleteSubSystem(udwID), 0u);
    // The record that was read successfully before is used again, so the code comes from the
    // server no longer knowing the ID.
    EXPECT_EQ(dev().getSubSystemCfg(udwID, &one), 60041u);

    DatabaseConfig d = database("dbpw");
    UINT32 udwDbID = 0;
    ASSERT_EQ(dev().creatDatabaseResource(&d, &udwDbID), 0u);
    setText(d.szName, "visits-2");
    // The body carries the ID as well as the path, so the record has to take the assigned one
    // before the change is sent. It still held 0 from its creation.
    d.udwID = udwDbID;
    ASSERT_EQ(dev().modifyDatabaseCfg(udwDbID, &d), 0u);
    DatabaseConfig dbRead = cleared<DatabaseConfig>();
    ASSERT_EQ(dev().getDatabaseCfg(udwDbID, &dbRead), 0u);
    EXPECT_EQ(dbRead.udwID, udwDbID);
    EXPECT_STREQ(dbRead.szName, "visits-2");
    EXPECT_STREQ(dbRead.stIPAddress.szIP, "db.local");
    {
        CIPMTableDataList tables;
        ASSERT_EQ(dev().getTableDataList(udwDbID, "select 1", &udwNum, &tables), 0u);
        ASSERT_EQ(udwNum, 1u);
        const TableData &t = tables.front();
        // devsim answers with one table named after the resource, whose single row holds the
        // command and the user name. The new name shows that the change arrived, and the first
        // column shows that the command did.
        EXPECT_STREQ(t.szTableName, "visits-2");
        ASSERT_EQ(t.udwRowNum, 1u);
        ASSERT_EQ(t.pstRowDataList[0].udwColumnNum, 2u);
        EXPECT_STREQ(t.pstRowDataList[0].pszColumnDataList[0], "select 1");
        EXPECT_STREQ(t.pstRowDataList[0].pszColumnDataList[1], "reader");
    }
    ASSERT_EQ(dev().deleteDatabaseResource(udwDbID), 0u);
    // Reading a deleted database gives the same code as a deleted sub-system, so callers can
    // handle both alike.
    EXPECT_EQ(dev().getDatabaseCfg(udwDbID, &dbRead), 60041u);
}

}  // namespace
