// The discovery exports and our discovery layer against a device peer on the
// loopback that answers WS-Discovery probes and address changes.
#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KorvalSDK.h"
#include "base/sha256.h"
#include "platform/discovery/kv_discovery.h"
#include "src/core/sigleObject.h"
#include "common/base/korval_errors.h"

namespace {

using namespace ns_Velkit;

// Runs the discovery exports against DevicePeer, a UDP responder with its own thread on a loopback
// address. The fixture creates the SDK context, starts the discovery layer and points it at the
// peer's port with a short wait. A search test registers onDevice with a Found, starts the search
// and calls DiscoveryWaitSearches before it reads the results, which it does without the lock. The
// peer mixes wrong answers with the right one, so exact counts show what was filtered out.
// TearDown restores the port, wait and listen settings, which are not held by the fixture.
int udpSocketOn(const char *pszIP, uint16_t usPort = 0)
{
    int sock = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(usPort);
    inet_pton(AF_INET, pszIP, &addr.sin_addr);
    if (bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

// A socket bound to port 0 gets its port from the system, and getsockname is how the number is
// learned. The result is in host byte order, as udpSocketOn expects it.
uint16_t portOf(int sock)
{
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &len);
    return ntohs(addr.sin_port);
}

// Returns the text between the first open and the next close, or an empty string if either is
// absent. For "k=[v]" with "=[" and "]", open is found at 1, b moves to 3, e is 4, and the result
// is "v".
std::string between(const std::string &text, const std::string &open, const std::string &close)
{
    size_t b = text.find(open);
    if (b == std::string::npos) {
        return std::string();
    }
    b += open.size();
    size_t e = text.find(close, b);
    return e == std::string::npos ? std::string() : text.substr(b, e - b);
}

// The line breaks around the scope text matter: the search test expects szScopes without them.
std::string oneMatch(const std::string &endpoint, const std::string &host)
{
    return "<dn:ProbeMatch><w:EndpointReference><w:Address>" + endpoint +
           "</w:Address></w:EndpointReference>"
           "<dn:Types>dn:NetworkVideoTransmitter</dn:Types>"
           "<dn:Scopes>\n onvif://www.onvif.org/type/video_encoder\n</dn:Scopes>"
           "<dn:XAddrs>http://" +
           host + "/onvif/device_service</dn:XAddrs></dn:ProbeMatch>";
}

// relatesTo must repeat the MessageID of the probe being answered; the peer also sends one answer
// with a foreign ID, which must be ignored.
std::string probeMatches(const std::string &relatesTo, const std::string &matches)
{
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:w=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
           "xmlns:dn=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><e:Header>"
           "<w:RelatesTo>" +
           relatesTo + "</w:RelatesTo></e:Header><e:Body><dn:ProbeMatches>" + matches +
           "</dn:ProbeMatches></e:Body></e:Envelope>";
}

std::string probeMatch(const std::string &relatesTo, const std::string &endpoint,
                       const std::string &host = "127.0.0.1")
{
    return probeMatches(relatesTo, oneMatch(endpoint, host));
}

// A device on one loopback address (127.0.0.1 unless told): answers every
// probe (and, to test the sender check, a stranger answers from another port
// too) and address changes for the account admin / secret. Told to, it also
// floods the prober with matches, or answers from another address as well.
class DevicePeer {
public:
    // Port 0 takes any free port. A failed bind leaves -1 in the socket and is not reported here,
    // so callers that ask for a fixed port check listening(). The thread starts last, when both
    // sockets are set.
    explicit DevicePeer(const char *pszIP = "127.0.0.1", uint16_t usPort = 0,
                        const std::string &endpoint = "urn:uuid:device-1")
        : m_ip(pszIP), m_endpoint(endpoint)
    {
        m_sock = udpSocketOn(pszIP, usPort);
        m_stranger = udpSocketOn(pszIP);
        m_thread = std::thread([this] { serve(); });
    }
    // The thread is joined before the sockets are closed, so serve() never uses a closed
    // descriptor. An idle thread sees the flag within one 50 ms poll.
    ~DevicePeer()
    {
        m_stop = true;
        m_thread.join();
        close(m_sock);
        close(m_stranger);
        if (m_spoof >= 0) {
            close(m_spoof);
        }
    }
    bool listening() const { return m_sock >= 0 && m_stranger >= 0; }
    uint16_t port() const { return portOf(m_sock); }
    void setSilent(bool bSilent) { m_silent = bSilent; }
    // Each probe is also answered by this many datagrams of this many
    // matches, every match another endpoint.
    void setFlood(int datagrams, int matches)
    {
        // The two numbers are stored separately, so set them before a search starts; otherwise a
        // probe could be answered with one new and one old value.
        m_floodDatagrams = datagrams;
        m_floodMatches = matches;
    }
    // Each probe is also answered from the discovery port of another
    // address, where no device reads: false when that port cannot be had.
    bool answerAlsoFrom(const char *pszIP)
    {
        // Binds the device's own port number on the other address, so only the sender's address
        // tells the two apart. The serving thread is already running, hence the atomic descriptor.
        m_spoof = udpSocketOn(pszIP, port());
        return m_spoof >= 0;
    }
    // Waits until the floods of this many probes have all been sent: false
    // when they were not within a bound only a broken build reaches.
    bool waitFloods(int count)
    {
        // count is a running total since the peer was built, not a number of further floods: after
        // a second search the caller waits for 2.
        std::unique_lock<std::mutex> guard(m_lock);
        return m_floodDone.wait_for(guard, std::chrono::seconds(60), [&] { return m_floods >= count; });
    }
    std::string lastModify()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lastModify;
    }
    int probes() const { return m_probes; }
    // "address:port" the last probe came from.
    std::string probeFrom()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_probeFrom;
    }

private:
    void reply(int sock, const sockaddr_in &to, const std::string &text)
    {
        sendto(sock, text.data(), text.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to));
    }
    void flood(const sockaddr_in &to, const std::string &id)
    {
        for (int d = 0; d < m_floodDatagrams; ++d) {
            std::string matches;
            for (int m = 0; m < m_floodMatches; ++m) {
                matches += oneMatch("urn:uuid:flood-" + std::to_string(d) + "-" + std::to_string(m), m_ip);
            }
            reply(m_sock, to, probeMatches(id, matches));
        }
        // Raised under the lock, so a waiter cannot miss the notification between testing the
        // count and going to sleep. The count rises even when no flood was set and nothing was
        // sent.
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_floods;
        m_floodDone.notify_all();
    }
    void serve()
    {
        // Larger than any UDP payload over IPv4, so a datagram is never cut short.
        char buf[65536];
        while (!m_stop) {
            pollfd p{m_sock, POLLIN, 0};
            // The timeout lets the loop look at m_stop again. If the bind failed, poll ignores the
            // negative descriptor and the thread just idles.
            if (poll(&p, 1, 50) <= 0) {
                continue;
            }
            sockaddr_in from{};
            socklen_t len = sizeof(from);
            ssize_t got = recvfrom(m_sock, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&from), &len);
            // A silent peer still reads the datagram, so it is neither counted as a probe nor
            // answered later when the peer speaks again.
            if (got <= 0 || m_silent) {
                continue;
            }
            std::string text(buf, static_cast<size_t>(got));
            if (text.find("Probe") != std::string::npos) {
                ++m_probes;
                {
                    char szFrom[INET_ADDRSTRLEN] = {};
                    inet_ntop(AF_INET, &from.sin_addr, szFrom, sizeof(szFrom));
                    std::lock_guard<std::mutex> guard(m_lock);
                    m_probeFrom = std::string(szFrom) + ":" + std::to_string(ntohs(from.sin_port));
                }
                // Depends on the prober writing the prefix "a:"; with another prefix the ID would
                // be empty and no answer would match.
                std::string id = between(text, "<a:MessageID>", "</a:MessageID>");
                if (m_spoof >= 0) {
                    reply(m_spoof, from, probeMatch(id, "urn:uuid:spoofed"));
                }
                // Right address and right message ID, but the wrong port. The wrong answers go out
                // before the genuine one, so they arrive when nothing has been accepted for this
                // address yet.
                reply(m_stranger, from, probeMatch(id, "urn:uuid:stranger"));
                // Right address and port, but it relates to a message the prober never sent.
                reply(m_sock, from, probeMatch("urn:uuid:not-ours", "urn:uuid:unrelated"));
                reply(m_sock, from, probeMatch(id, m_endpoint, m_ip));
                reply(m_sock, from, probeMatch(id, m_endpoint + "-again", m_ip));  // a repeated answer
                // Comes after the genuine answer, which is why the flood test can expect device-1
                // as the endpoint reported.
                flood(from, id);
                continue;
            }
            // The length is passed because recvfrom does not terminate the buffer.
            cJSON *req = cJSON_ParseWithLength(buf, static_cast<size_t>(got));
            if (req == nullptr) {
                continue;
            }
            std::string cmd = cJSON_GetObjectItem(req, "Cmd")->valuestring;
            // An address change takes two datagrams: the client asks for a nonce, then sends
            // ModifyAddr with its own CNonce and a digest over both.
            if (cmd == "ModifyAddrChallenge") {
                reply(m_sock, from, "{\"Nonce\":\"n0nce\"}");
            } else if (cmd == "ModifyAddr") {
                // The device's nonce stays the same: the client's makes every proof new.
                const cJSON *cnonce = cJSON_GetObjectItem(req, "CNonce");
                // The hashed text is user, device nonce, client nonce and password joined by
                // colons: a CNonce of "abc" would give "admin:n0nce:abc:secret".
                std::string proof =
                    std::string("admin:n0nce:") + (cJSON_IsString(cnonce) ? cnonce->valuestring : "") + ":secret";
                // 64 hexadecimal digits of SHA-256 and the terminator.
                char digest[65];
                SHA256_HexString(proof.data(), static_cast<uint32_t>(proof.size()), digest);
                // The type of CNonce is tested before its length is taken. Fewer than 32
                // characters is refused even if the digest is right.
                bool ok = cJSON_IsString(cnonce) && strlen(cnonce->valuestring) >= 32 &&
                          std::string(cJSON_GetObjectItem(req, "UserName")->valuestring) == "admin" &&
                          std::string(cJSON_GetObjectItem(req, "Digest")->valuestring) == digest;
                {
                    // Stored before the reply goes out, so a test that reads lastModify() after
                    // the export returns finds this request. Refused requests are stored as well.
                    std::lock_guard<std::mutex> guard(m_lock);
                    m_lastModify = text;
                }
                reply(m_stranger, from, "{\"Result\":0}");  // must not be believed
                // The wrong-password test expects 261 to surface as KORVAL_E_AUTH_FAILED.
                reply(m_sock, from, ok ? "{\"Result\":0}" : "{\"Result\":261}");
            }
            cJSON_Delete(req);
        }
    }

    std::string m_ip;
    std::string m_endpoint;
    int m_sock = -1;
    int m_stranger = -1;
    std::atomic<int> m_spoof{-1};
    std::atomic<int> m_floodDatagrams{0};
    std::atomic<int> m_floodMatches{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_probes{0};
    // Guards m_floods, m_lastModify and m_probeFrom, which the serving thread writes and the tests
    // read.
    std::mutex m_lock;
    std::condition_variable m_floodDone;
    int m_floods = 0;
    std::string m_lastModify;
    std::string m_probeFrom;
    std::thread m_thread;
};

// The devices reported: every one counted, the first few kept.
struct Found {
    std::mutex lock;
    std::vector<DiscoveryDevInfo> devices;
    size_t count = 0;
};

// Counts first, then compares: the 64th device is still kept, the 65th only counted. A flood that
// got through would show in count without filling memory. The record is copied, so it does not
// depend on the pointer after the return.
void KORVAL_STDCALL onDevice(const DiscoveryDevInfo *pstDevInfo, LPVOID lpUserData)
{
    Found *pFound = static_cast<Found *>(lpUserData);
    std::lock_guard<std::mutex> guard(pFound->lock);
    if (++pFound->count <= 64) {
        pFound->devices.push_back(*pstDevInfo);
    }
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context comes first because the exports answer FALSE without it. If this assertion
        // fails, the test body is skipped but TearDown still runs.
        ASSERT_NE(createSingleObject(), nullptr);
        DiscoveryInit();
        DiscoverySetPort(m_peer.port());
        DiscoverySetWaitMs(300);
    }
    void TearDown() override
    {
        // Discovery is shut down before its settings go back to their defaults. m_peer is a member
        // of the fixture, so it is still serving at this point.
        DiscoveryCleanup();
        DiscoverySetPort(kDiscoveryPort);
        DiscoverySetWaitMs(3000);
        DiscoverySetListenPort(0);
        (void)DiscoverySetListenAddr("");
        destroySingleObject();
    }
    DevicePeer m_peer;
};

TEST_F(DiscoveryTest, SearchReportsOnlyAnswersOfProbedAddresses)
{
    Found found;
    ASSERT_TRUE(KORVAL_SetDiscoveryCallBack(onDevice, &found));
    ASSERT_TRUE(KORVAL_Discovery("127.0.0.1", "127.0.0.1"));
    DiscoveryWaitSearches();
    // The peer sent at least four answers to this probe, two of them valid. Only the first valid
    // one may be reported, since the second comes from the same address under another endpoint.
    ASSERT_EQ(found.devices.size(), 1u);
    const DiscoveryDevInfo &dev = found.devices[0];
    EXPECT_STREQ(dev.szIPAddress, "127.0.0.1");
    EXPECT_STREQ(dev.szEndpoint, "urn:uuid:device-1");
    EXPECT_STREQ(dev.szTypes, "dn:NetworkVideoTransmitter");
    EXPECT_STREQ(dev.szScopes, "onvif://www.onvif.org/type/video_encoder");
    EXPECT_STREQ(dev.szXAddrs, "http://127.0.0.1/onvif/device_service");
}

TEST_F(DiscoveryTest, NoHostAnswersForAnotherAddress)
{
    // The device on 127.0.0.1 also answers from 127.0.0.2, where nothing
    // reads the probe sent there: it can only quote the probe it received.
    ASSERT_TRUE(m_peer.answerAlsoFrom("127.0.0.2"));
    Found found;
    ASSERT_TRUE(KORVAL_SetDiscoveryCallBack(onDevice, &found));
    ASSERT_TRUE(KORVAL_Discovery("127.0.0.1", "127.0.0.2"));
    DiscoveryWaitSearches();
    ASSERT_EQ(found.count, 1u);
    EXPECT_STREQ(found.devices[0].szIPAddress, "127.0.0.1");
    EXPECT_STREQ(found.devices[0].szEndpoint, "urn:uuid:device-1");
}

TEST_F(DiscoveryTest, AFloodOfMatchesReportsTheAddressOnce)
{
    // 60,000 matches of distinct endpoints in 3,000 datagrams, per probe.
    m_peer.setFlood(3000, 20);
    Found found;
    ASSERT_TRUE(KORVAL_SetDiscoveryCallBack(onDevice, &found));
    for (int search = 1; search <= 2; ++search) {
        ASSERT_TRUE(KORVAL_Discovery("127.0.0.1", "127.0.0.1"));
        DiscoveryWaitSearches();
        // The peer answers the next probe only once this flood is out.
        ASSERT_TRUE(m_peer.waitFloods(search));
        // The address is reported once per search, not once for good: the count is 1 after the
        // first round and 2 after the second.
        ASSERT_EQ(found.count, static_cast<size_t>(search));
        EXPECT_STREQ(found.devices.back().szEndpoint, "urn:uuid:device-1");
    }
}

TEST_F(DiscoveryTest, EveryResponderOfTheRangeIsFound)
{
    // Three more devices on the same port of other addresses; the rest of
    // the range is silent.
    const char *const others[] = {"127.0.0.2", "127.0.0.4", "127.0.0.7"};
    std::vector<std::unique_ptr<DevicePeer>> peers;
    for (const char *pszIP : others) {
        // The extra peers share the fixture's port because a search sends to one discovery port.
        // Each endpoint contains its address, so the check below can work out what to expect.
        peers.emplace_back(new DevicePeer(pszIP, m_peer.port(), std::string("urn:uuid:") + pszIP));
        ASSERT_TRUE(peers.back()->listening()) << pszIP;
    }
    Found found;
    ASSERT_TRUE(KORVAL_SetDiscoveryCallBack(onDevice, &found));
    ASSERT_TRUE(KORVAL_Discovery("127.0.0.1", "127.0.0.8"));
    DiscoveryWaitSearches();
    std::set<std::string> seen;
    for (const DiscoveryDevInfo &dev : found.devices) {
        const std::string ip = dev.szIPAddress;
        EXPECT_TRUE(seen.insert(ip).second) << ip;
        EXPECT_EQ(std::string(dev.szEndpoint), ip == "127.0.0.1" ? "urn:uuid:device-1" : "urn:uuid:" + ip);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.4", "127.0.0.7"}));
    // The set shows which addresses answered; the count shows that none was reported twice,
    // although each peer sends two valid answers.
    EXPECT_EQ(found.count, 4u);
}

TEST_F(DiscoveryTest, ListenSettingsNameWhereProbesAreSentFrom)
{
    // Finds a free port by binding to 0 and noting the number. The socket must be closed again
    // before the search, which binds that port itself.
    int holder = udpSocketOn("127.0.0.1");
    const uint16_t port = portOf(holder);
    close(holder);
    Found found;
    ASSERT_TRUE(KORVAL_SetDiscoveryCallBack(onDevice, &found));
    EXPECT_TRUE(KORVAL_SetListenPort(KORVAL_LISTEN_DISCOVERY, port));
    EXPECT_TRUE(KORVAL_SetListenAddr(KORVAL_LISTEN_DISCOVERY, "127.0.0.1"));
    ASSERT_TRUE(KORVAL_Discovery("127.0.0.1", "127.0.0.1"));
    DiscoveryWaitSearches();
    EXPECT_EQ(m_peer.probeFrom(), "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(found.devices.size(), 1u);

    // Refused texts and ports change nothing.
    EXPECT_FALSE(KORVAL_SetListenAddr(KORVAL_LISTEN_DISCOVERY, "not an address"));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    // One more than the largest port; cut to 16 bits it would become 0, which means any port.
    EXPECT_FALSE(KORVAL_SetListenPort(KORVAL_LISTEN_DISCOVERY, 65536));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    ASSERT_TRUE(KORVAL_Discovery("127.0.0.1", "127.0.0.1"));
    DiscoveryWaitSearches();
    // The probe still leaves from the port set earlier, so neither refused call disturbed the
    // settings.
    EXPECT_EQ(m_peer.probeFrom(), "127.0.0.1:" + std::to_string(port));

    // Back to any port.
    EXPECT_TRUE(KORVAL_SetListenPort(KORVAL_LISTEN_DISCOVERY, 0));
    EXPECT_TRUE(KORVAL_SetListenAddr(KORVAL_LISTEN_DISCOVERY, ""));
    ASSERT_TRUE(KORVAL_Discovery("127.0.0.1", "127.0.0.1"));
    DiscoveryWaitSearches();
    EXPECT_NE(m_peer.probeFrom(), "127.0.0.1:" + std::to_string(port));
    // Three searches of one address each; the refused settings sent nothing.
    EXPECT_EQ(m_peer.probes(), 3);
}

TEST_F(DiscoveryTest, AddressRangesOfTheSearch)
{
    struct Case {
        const char *begin;
        const char *end;
        BOOL result;
    };
    // 127.0.0.1 .. 127.0.8.1 is 2,049 addresses, the most a search takes.
    const Case cases[] = {
        {"0.0.0.0", "0.0.0.0", TRUE},        {"127.0.0.1", "127.0.8.1", TRUE},
        {"127.0.0.1", "127.0.8.2", FALSE},   {"127.0.0.10", "127.0.0.9", FALSE},
        {"0.0.0.0", "127.0.0.1", FALSE},     {"127.0.0.1", "0.0.0.0", FALSE},
        {"not an address", "127.0.0.1", FALSE}, {"127.0.0.1", "127.0.0.256", FALSE},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the code read below cannot be left over from an earlier
        // refusal.
        s_pSingleObj->setLastError(0);
        EXPECT_EQ(KORVAL_Discovery(c.begin, c.end), c.result) << c.begin << " - " << c.end;
        EXPECT_EQ(KORVAL_GetLastError(), c.result ? 0u : KORVAL_E_INVALID_PARAM) << c.begin << " - " << c.end;
    }
    EXPECT_FALSE(KORVAL_Discovery(nullptr, "127.0.0.1"));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_FALSE(KORVAL_Discovery("127.0.0.1", nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    DiscoveryWaitSearches();
    EXPECT_EQ(m_peer.probes(), 1);  // "0.0.0.0" probes nobody; the wide range reached the peer once
}

TEST_F(DiscoveryTest, SearchFailureCodeIsStoredAsItIs)
{
    // Stops the layer while the context stays, so the export gets as far as the search and passes
    // on its code. TearDown calls DiscoveryCleanup again, so it has to stand a second call.
    DiscoveryCleanup();
    EXPECT_FALSE(KORVAL_Discovery("127.0.0.1", "127.0.0.1"));
    EXPECT_EQ(KORVAL_GetLastError(), kDiscoveryFail);
}

// The structure starts zeroed and snprintf terminates each text, cutting it if it is too long. The
// endpoint matches the peer's default, and the account is the one the peer accepts.
DeviceAddrModifyInfo modifyInfo(const char *pszDevIP, const char *pszPassword)
{
    DeviceAddrModifyInfo st{};
    snprintf(st.szDevEndpoint, sizeof(st.szDevEndpoint), "urn:uuid:device-1");
    snprintf(st.szDevIP, sizeof(st.szDevIP), "%s", pszDevIP);
    snprintf(st.szNewIP, sizeof(st.szNewIP), "127.0.0.99");
    snprintf(st.szNetmask, sizeof(st.szNetmask), "255.0.0.0");
    snprintf(st.szGateway, sizeof(st.szGateway), "127.0.0.254");
    snprintf(st.szUserName, sizeof(st.szUserName), "admin");
    snprintf(st.szPassword, sizeof(st.szPassword), "%s", pszPassword);
    return st;
}

TEST_F(DiscoveryTest, ModifyAddressWithDigestOfThePassword)
{
    DeviceAddrModifyInfo st = modifyInfo("127.0.0.1", "secret");
    ASSERT_TRUE(KORVAL_ModifyDeviceAddr(&st));
    std::string sent = m_peer.lastModify();
    EXPECT_NE(sent.find("\"IPAddress\":\"127.0.0.99\""), std::string::npos);
    EXPECT_NE(sent.find("\"Gateway\":\"127.0.0.254\""), std::string::npos);
    EXPECT_EQ(sent.find("secret"), std::string::npos);  // never the password itself

    // The device hands out the same nonce again: the proof is new all the same.
    ASSERT_TRUE(KORVAL_ModifyDeviceAddr(&st));
    const std::string again = m_peer.lastModify();
    // With the password and the device nonce unchanged, only a fresh CNonce can make the digest
    // differ.
    EXPECT_NE(between(again, "\"CNonce\":\"", "\""), between(sent, "\"CNonce\":\"", "\""));
    EXPECT_NE(between(again, "\"Digest\":\"", "\""), between(sent, "\"Digest\":\"", "\""));

    // Every slot full to its last byte, without a terminator: read no further.
    memset(st.szPassword, 'p', sizeof(st.szPassword));
    memset(st.szUserName, 'u', sizeof(st.szUserName));
    // The refusal comes from the peer, which knows no user of that name: the request was built and
    // sent from the unterminated fields.
    EXPECT_FALSE(KORVAL_ModifyDeviceAddr(&st));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);
}

TEST_F(DiscoveryTest, ModifyFailuresAreMappedToSdkCodes)
{
    DeviceAddrModifyInfo wrong = modifyInfo("127.0.0.1", "guess");
    EXPECT_FALSE(KORVAL_ModifyDeviceAddr(&wrong));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_AUTH_FAILED);

    // The peer stays silent for the rest of the test. The first case below runs into the missing
    // answer; the last two are refused for their input.
    m_peer.setSilent(true);
    DeviceAddrModifyInfo silent = modifyInfo("127.0.0.1", "secret");
    EXPECT_FALSE(KORVAL_ModifyDeviceAddr(&silent));
    EXPECT_EQ(KORVAL_GetLastError(), 12800u);

    DeviceAddrModifyInfo bad = modifyInfo("no address", "secret");
    EXPECT_FALSE(KORVAL_ModifyDeviceAddr(&bad));
    EXPECT_EQ(KORVAL_GetLastError(), kErrUnspecified);

    EXPECT_FALSE(KORVAL_ModifyDeviceAddr(nullptr));
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
}

// Uses no fixture, so there is no context. It relies on every earlier test having destroyed its
// own, which the first assertion checks. The last error is not read here.
TEST(DiscoveryNoContext, ExportsAnswerFalse)
{
    ASSERT_EQ(s_pSingleObj, nullptr);
    EXPECT_FALSE(KORVAL_SetDiscoveryCallBack(nullptr, nullptr));
    EXPECT_FALSE(KORVAL_Discovery("127.0.0.1", "127.0.0.1"));
    EXPECT_FALSE(KORVAL_ModifyDeviceAddr(nullptr));
}

}  // namespace
