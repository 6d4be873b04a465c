// The request verbs against a real HTTP server: lighttpd with mod_auth
// (htdigest, MD5 and SHA-256, qop auth) answering with JSON envelopes through
// a small CGI script, on a free 127.0.0.1 port.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "base/json_func.h"
#include "common/bp/http.h"
#include "src/ovra/request/OvraBase.h"
#include "src/ovra/request/ovra_manager.h"
#include "support/library_fixture.h"

using namespace ns_Velkit;

namespace {

const char kLighttpd[] = "/usr/sbin/lighttpd";
const char kRealm[] = "ovra device";
const char kUser[] = "admin";
const char kPass[] = "Secret:42";

// Returns the digest as lower-case hexadecimal, two characters a byte: 32 for MD5, 64 for SHA-256.
// The server's user file needs this form.
std::string hexDigest(const EVP_MD *md, const std::string &text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), out, &n, md, nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < n; ++i) {
        snprintf(two, sizeof(two), "%02x", out[i]);
        hex += two;
    }
    return hex;
}

void writeFile(const std::string &path, const std::string &text)
{
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next step uses it.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty text.
std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Binds to port 0 so that the kernel picks a free port, then asks which one it was. The socket is
// closed again because lighttpd has to bind the port itself. Returns 0 if either call fails.
uint16_t freePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}

// Connects and closes without sending a request, so the probe adds no line to the access log that
// the tests compare in full.
bool canConnect(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    close(fd);
    return ok;
}

// The CGI answers every Ovra path with an envelope naming what it received.
const char kScript[] = R"SH(#!/bin/sh
len=${CONTENT_LENGTH:-0}
body=$(head -c "$len")
printf 'Content-Type: application/json\r\n\r\n'
printf '{"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"Method":"%s","Uri":"%s","Body":"%s"}}}' \
  "$REQUEST_METHOD" "$REQUEST_URI" "$(printf '%s' "$body" | tr -d '"\\')"
)SH";

// Runs one lighttpd process out of its own temporary directory, which holds the configuration, the
// script, the user file and the logs. Call start() once, stop() before reading the access log; the
// destructor ends the process if need be and removes the directory.
class Lighttpd {
public:
    // Takes the algorithm name as lighttpd spells it. On failure the directory stays until
    // destruction, so errorLog() can still tell the reason.
    bool start(const std::string &algorithm)
    {
        // A writable array, because mkdtemp puts the chosen name in place of the X characters.
        char tmpl[] = "/tmp/korval_lighttpd_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            return false;
        }
        m_dir = tmpl;
        mkdir((m_dir + "/www").c_str(), 0700);
        writeFile(m_dir + "/www/ovra.cgi", kScript);
        chmod((m_dir + "/www/ovra.cgi").c_str(), 0700);
        const EVP_MD *md = algorithm == "SHA-256" ? EVP_sha256() : EVP_md5();
        // One line of user, realm and the hash of user, realm and password joined by colons. The
        // realm is part of the hash, so it has to equal the one in auth.require below, or no
        // password would match.
        writeFile(m_dir + "/htdigest", std::string(kUser) + ":" + kRealm + ":" +
                                           hexDigest(md, std::string(kUser) + ":" + kRealm + ":" + kPass) + "\n");
        m_port = freePort();
        std::ostringstream conf;
        // The alias leads every path under /OVRA/ to the one script. The log format holds method,
        // path and status; %U leaves out the query, so a request with ?Channel=1 is logged without
        // it.
        conf << "server.document-root = \"" << m_dir << "/www\"\n"
             << "server.bind = \"127.0.0.1\"\n"
             << "server.port = " << m_port << "\n"
             << "server.errorlog = \"" << m_dir << "/error.log\"\n"
             << "server.modules = (\"mod_alias\", \"mod_auth\", \"mod_authn_file\", \"mod_cgi\", \"mod_accesslog\")\n"
             << "accesslog.filename = \"" << m_dir << "/access.log\"\n"
             << "accesslog.format = \"%m %U %s\"\n"
             << "alias.url = (\"/OVRA/\" => \"" << m_dir << "/www/ovra.cgi/\")\n"
             << "cgi.assign = (\".cgi\" => \"/bin/sh\")\n"
             << "auth.backend = \"htdigest\"\n"
             << "auth.backend.htdigest.userfile = \"" << m_dir << "/htdigest\"\n"
             << "auth.require = (\"/\" => (\"method\" => \"digest\", \"realm\" => \"" << kRealm
             << "\", \"require\" => \"valid-user\", \"algorithm\" => \"" << algorithm << "\"))\n";
        writeFile(m_dir + "/lighttpd.conf", conf.str());

        // The -D option keeps lighttpd in the foreground, so m_pid is the server itself and can be
        // signalled and waited for.
        m_pid = fork();
        if (m_pid == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execl(kLighttpd, kLighttpd, "-D", "-f", (m_dir + "/lighttpd.conf").c_str(), static_cast<char *>(nullptr));
            // Reached only if execl fails. _exit leaves the child without running the exit
            // handlers and flushing the output buffers copied from the test process.
            _exit(127);
        }
        if (m_pid < 0) {
            return false;
        }
        // Ready once it accepts connections; give up after about five seconds.
        for (int i = 0; i < 100; ++i) {
            if (canConnect(m_port)) {
                return true;
            }
            int status = 0;
            // A server that ends early, for example over its configuration, is noticed here
            // instead of after all 100 rounds of 50 ms. It is reaped by this call, so m_pid goes
            // back to -1 and stop() will not signal a number that may belong to another process.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    // Stops the server, which also writes out its access log.
    void stop()
    {
        // Makes a second call harmless: the tests stop the server themselves and the destructor
        // calls stop() again.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            bool gone = false;
            // Allows about five seconds for an orderly end. After that SIGKILL is sent, and the
            // blocking waitpid collects the process so that no zombie stays.
            for (int i = 0; i < 100 && !gone; ++i) {
                gone = waitpid(m_pid, &status, WNOHANG) == m_pid;
                if (!gone) {
                    usleep(50 * 1000);
                }
            }
            if (!gone) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
            m_pid = -1;
        }
    }

    ~Lighttpd()
    {
        // The process goes first, as it still writes its logs into the directory removed next.
        stop();
        if (!m_dir.empty()) {
            std::string cmd = "rm -rf '" + m_dir + "'";
            if (std::system(cmd.c_str()) != 0) {
                std::fprintf(stderr, "could not remove %s\n", m_dir.c_str());
            }
        }
    }

    // "METHOD path status" per request, in order.
    std::vector<std::string> accessLog() const
    {
        std::vector<std::string> lines;
        std::istringstream in(readFile(m_dir + "/access.log"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    std::string errorLog() const { return readFile(m_dir + "/error.log"); }

    uint16_t port() const { return m_port; }

private:
    std::string m_dir;
    uint16_t m_port = 0;
    // Above 0 only while there is a child to stop and reap.
    pid_t m_pid = -1;
};

// Takes the three output pointers of one verb call. Only root is deleted, so data may be read only
// while this object lives. Use a new one for each call: a second call into the same object would
// overwrite root and lose the first tree.
struct Outputs {
    cJSON *created = nullptr;
    cJSON *data = nullptr;
    cJSON *root = nullptr;
    ~Outputs() { cJSON_Delete(root); }
    std::string text(const char *key) const
    {
        // A key that is missing or no text leaves this empty, so the comparison in the test fails
        // with a readable message.
        std::string v;
        CJsonFunc::GetStdString(data, key, v);
        return v;
    }
};

// The parameter is the digest algorithm, used for the server's configuration and again for the
// challenge expected in the cache.
class LighttpdPeer : public ::testing::TestWithParam<const char *> {};

class LighttpdLogin : public library_test::LibraryTest {};

}  // namespace

TEST_P(LighttpdPeer, VerbsAuthenticateAndPreemptFromAnotherArea)
{
    if (access(kLighttpd, X_OK) != 0) {
        GTEST_SKIP() << "lighttpd is not installed (Debian package lighttpd): real-peer test skipped";
    }
    const std::string algorithm = GetParam();
    Lighttpd server;
    ASSERT_TRUE(server.start(algorithm)) << server.errorLog();
    CHttp::setTimeOut(10, 10);

    DevLoginInfo login;
    login.m_strDevIP = "127.0.0.1";
    login.m_udwPort = server.port();
    login.m_strUserName = kUser;
    login.m_strPassword = kPass;
    // Declared before the area objects that are given its address, so it is destroyed after them.
    OvraDigestCache cache;
    COvraBase system, media, security;
    // All three areas get the same cache; a challenge met by one then serves the others.
    for (COvraBase *area : {&system, &media, &security}) {
        area->setDigestCache(&cache);
        area->setLoginInfo(login);
    }

    Outputs get;
    ASSERT_EQ(system.ovraGetByHeader("/OVRA/V1.0/System/DeviceInfo?Channel=1", &get.created, &get.data, &get.root), 0u);
    EXPECT_EQ(get.text("Method"), "GET");
    EXPECT_EQ(get.text("Uri"), "/OVRA/V1.0/System/DeviceInfo?Channel=1");
    // The first GET has filled the cache from the server's 401, so the fields must be those of the
    // configuration.
    const OvraDigestChallenge stCached = cache.read();
    EXPECT_EQ(stCached.strAlgorithm, algorithm);
    EXPECT_EQ(stCached.strQop, "auth");
    EXPECT_EQ(stCached.strRealm, kRealm);
    // The server picks the nonce, so only its length can be checked.
    EXPECT_GT(stCached.strNonce.size(), 8u);

    Outputs put;
    ASSERT_EQ(media.ovraPutAll("/OVRA/V1.0/Media/Config", R"({"Enable":1})", &put.created, &put.data, &put.root), 0u);
    EXPECT_EQ(put.text("Method"), "PUT");
    // The script drops double quotes and backslashes from the body to keep its own envelope valid
    // JSON; the braces and the colon remain.
    EXPECT_EQ(put.text("Body"), "{Enable:1}");
    Outputs post;
    ASSERT_EQ(system.ovraPostAll("/OVRA/V1.0/System/Users", R"({"Name":"u1"})", &post.created, &post.data, &post.root),
              0u);
    EXPECT_EQ(post.text("Method"), "POST");
    Outputs del;
    ASSERT_EQ(media.ovraDeleteAll("/OVRA/V1.0/System/Users/1", "{}", &del.created, &del.data, &del.root), 0u);
    EXPECT_EQ(del.text("Method"), "DELETE");
    Outputs delNoBody;
    ASSERT_EQ(security.ovraDeleteByHeader("/OVRA/V1.0/System/Users/2", &delNoBody.created, &delNoBody.data,
                                          &delNoBody.root),
              0u);

    // A wrong password: refused twice with lighttpd's HTML page -> 11201.
    COvraBase wrong;
    DevLoginInfo bad = login;
    bad.m_strPassword = "not it";
    // With the shared cache even the first request carries an answer, made with the wrong
    // password. That is the first 401; the answer to the new challenge gets the second.
    wrong.setDigestCache(&cache);
    wrong.setLoginInfo(bad);
    Outputs refused;
    EXPECT_EQ(wrong.ovraGetByHeader("/OVRA/V1.0/System/DeviceInfo", &refused.created, &refused.data, &refused.root),
              11201u);
    // The refusal is no JSON envelope, so no tree comes back.
    EXPECT_EQ(refused.root, nullptr);

    // Must come before accessLog(), or the last lines may still be in the server's buffer.
    server.stop();
    std::vector<std::string> expected = {
        "GET /OVRA/V1.0/System/DeviceInfo 401",  // empty cache: challenged and answered
        "GET /OVRA/V1.0/System/DeviceInfo 200",
        "PUT /OVRA/V1.0/Media/Config 200",       // pre-emptive from another area object
        "POST /OVRA/V1.0/System/Users 200",
        "DELETE /OVRA/V1.0/System/Users/1 200",
        "DELETE /OVRA/V1.0/System/Users/2 200",
        "GET /OVRA/V1.0/System/DeviceInfo 401",  // wrong password: one answer, no more
        "GET /OVRA/V1.0/System/DeviceInfo 401",
    };
    EXPECT_EQ(server.accessLog(), expected) << server.errorLog();
}

INSTANTIATE_TEST_SUITE_P(Algorithms, LighttpdPeer, ::testing::Values("MD5", "SHA-256"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the hyphen of SHA-256 has to go.
                             return std::string(info.param) == "MD5" ? std::string("MD5") : std::string("SHA256");
                         });

// The session's two-step login against the same server: the answer to its
// challenge is refused with an HTML page, which says no more than that.
TEST_F(LighttpdLogin, RefusedPasswordOrUserIsAnAuthenticationFailure)
{
    if (access(kLighttpd, X_OK) != 0) {
        GTEST_SKIP() << "lighttpd is not installed (Debian package lighttpd): real-peer test skipped";
    }
    Lighttpd server;
    ASSERT_TRUE(server.start("MD5")) << server.errorLog();
    ASSERT_EQ(KORVAL_Init(), TRUE);
    struct Case {
        const char *name;
        const char *pszUser;
        const char *pszPassword;
    };
    const Case cases[] = {{"wrong password", kUser, "not it"}, {"unknown user", "nobody", kPass}};
    for (const Case &c : cases) {
        // Zeroed for each case, so nothing of the previous login is carried over.
        DeviceLoginRecord stRecord{};
        snprintf(stRecord.szDevIP, sizeof(stRecord.szDevIP), "127.0.0.1");
        stRecord.udwDevPort = server.port();
        snprintf(stRecord.szUserName, sizeof(stRecord.szUserName), "%s", c.pszUser);
        snprintf(stRecord.szPassword, sizeof(stRecord.szPassword), "%s", c.pszPassword);
        stRecord.udwProtocol = 1;
        stRecord.udwDevType = 1;
        LoginLockInfo stLock{};
        // Both cases must end alike, with no handle and the same error. The error is read right
        // after the login, before another call can replace it.
        EXPECT_EQ(KORVAL_Login_V30(&stRecord, &stLock), nullptr) << c.name;
        EXPECT_EQ(KORVAL_GetLastError(), static_cast<UINT32>(KORVAL_E_AUTH_FAILED)) << c.name;
    }
    server.stop();
    // Each login: the challenge, then the refused answer; nothing more.
    const std::vector<std::string> expected(4, "PUT /OVRA/V1.0/System/Security/Login 401");
    EXPECT_EQ(server.accessLog(), expected) << server.errorLog();
}
