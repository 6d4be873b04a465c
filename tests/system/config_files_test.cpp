// The configuration-file, customisation-file and diagnosis requests of the
// system area against the simulated device: the request each sends, the
// record or file it fills and its result.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "devsim.h"
#include "base/velkit_func.h"
#include "src/core/QueryLists.h"
#include "src/device/ovra/NetOVRA.h"
#include "src/ovra/request/OvraBase.h"
#include "src/ovra/request/ovra_manager.h"
#include "support/exported_device.h"
#include "support/temp_dir.h"
#include "system/maintenance_files.h"
#include "support/md5_hex.h"

using namespace ns_Velkit;
using korval_test::TempDir;
using korval_test::md5Hex;
using maintenance_test::writeFile;

namespace {

constexpr uint32_t kFail = static_cast<uint32_t>(-1);

// "METHOD target body; ..." with JSON bodies compact and forms by their part.
std::string describe(const std::vector<devsim::Request> &requests)
{
    std::string out;
    for (const devsim::Request &r : requests) {
        if (!r.authenticated) {
            continue;
        }
        out += (out.empty() ? "" : "; ") + r.method + " " + r.target;
        out += korval_test::describeBody(r.header("Content-Type"), r.body);
    }
    return out;
}

class ConfigFiles : public korval_test::ExportedDeviceTest {
protected:
    COvraManager &hub() { return static_cast<CNetOVRA *>(lpUserID)->manager(); }
    std::string deviceUrl(const std::string &strPath)
    {
        return COvraBase::buildUrl(hub().ovraAreaSystem().getLoginInfo(), strPath);
    }
    std::string sentHere()
    {
        std::string out = describe(server.requests());
        server.clearRequests();
        return out;
    }

    TempDir dir;
};

// One call: what the fixture hands it, the answer it gets, the request it
// must send and what it must give back.
struct Case {
    struct Ctx {
        COvraManager &hub;
        const TempDir &dir;
        std::function<std::string(const std::string &)> url;
    };
    const char *name;
    std::function<uint32_t(Ctx &)> call;
    devsim::Reply answer;
    const char *request;
    uint32_t result;
    std::function<void(const TempDir &)> check;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The records the calls leave behind, checked after the call.
uint32_t g_udwNum;
CDiagnosisInfoList *g_pList;
DiagnosisFileInfo g_stFile;
char g_acBuffer[4096];

uint32_t listFiles(Case::Ctx &ctx, int64_t ddwBegin, int64_t ddwEnd)
{
    g_udwNum = 77;
    return ctx.hub.getSysDiagnosisInfoList(ddwBegin, ddwEnd, &g_udwNum, g_pList);
}

uint32_t download(Case::Ctx &ctx, uint32_t udwMode, const char *pszName, char *pBuffer, uint32_t udwSize)
{
    memset(&g_stFile, 0, sizeof(g_stFile));
    memset(g_acBuffer, 'x', sizeof(g_acBuffer));
    snprintf(g_stFile.szFilePath, sizeof(g_stFile.szFilePath), "/diag/pack");
    g_stFile.udwMode = udwMode;
    snprintf(g_stFile.szFileName, sizeof(g_stFile.szFileName), "%s", pszName);
    g_stFile.pBuffer = pBuffer;
    g_stFile.udwBufferSize = udwSize;
    return ctx.hub.downloadFileStream(ctx.url("/diag/pack").c_str(), &g_stFile);
}

std::string repeat(char c, size_t n)
{
    return std::string(n, c);
}

const std::string kConfig = std::string("cfg\0bytes\xff", 10);
const std::string kBody1000 = repeat('B', 1000);

const Case kCases[] = {
    {"ImportConfiguration",
     [](Case::Ctx &c) {
         writeFile(c.dir.file("saved.cfg"), "config-bytes");
         return c.hub.setConfigFile(c.dir.file("saved.cfg").c_str());
     },
     devsim::Reply::envelope(0), "POST /OVRA/V1.0/System/Configuration form:file=saved.cfg:config-bytes", 0, nullptr},
    {"ImportRefused",
     [](Case::Ctx &c) {
         writeFile(c.dir.file("saved.cfg"), "x");
         return c.hub.setConfigFile(c.dir.file("saved.cfg").c_str());
     },
     devsim::Reply::envelope(60001), "POST /OVRA/V1.0/System/Configuration form:file=saved.cfg:x", 60001, nullptr},
    {"ImportWithoutFile", [](Case::Ctx &c) { return c.hub.setConfigFile(c.dir.file("absent.cfg").c_str()); },
     devsim::Reply::envelope(0), "", kFail, nullptr},
    {"ImportNullPath", [](Case::Ctx &c) { return c.hub.setConfigFile(nullptr); }, devsim::Reply::envelope(0), "",
     102, nullptr},
    {"ExportConfiguration", [](Case::Ctx &c) { return c.hub.getConfigFile(c.dir.file("out.cfg").c_str()); },
     devsim::Reply::binary(kConfig), "GET /OVRA/V1.0/System/Configuration", 0,
     [](const TempDir &d) { EXPECT_EQ(korval_test::readFile(d.file("out.cfg")), kConfig); }},
    {"ExportRefusedLeavesNoFile", [](Case::Ctx &c) { return c.hub.getConfigFile(c.dir.file("out.cfg").c_str()); },
     devsim::Reply::text("denied", 403), "GET /OVRA/V1.0/System/Configuration", kFail,
     [](const TempDir &d) { EXPECT_FALSE(korval_test::fileExists(d.file("out.cfg"))); }},
    {"EmptyKeySendsEmptyObject", [](Case::Ctx &c) { return c.hub.setConfigFileKey(""); }, devsim::Reply::envelope(0),
     "PUT /OVRA/V1.0/System/Configuration/ConfigFileKey {}", 0, nullptr},
    {"KeyNull", [](Case::Ctx &c) { return c.hub.setConfigFileKey(nullptr); }, devsim::Reply::envelope(0), "", 102,
     nullptr},
    {"CustomFile",
     [](Case::Ctx &c) {
         writeFile(c.dir.file("custom.bin"), "logo");
         return c.hub.uploadCustomFile(c.dir.file("custom.bin").c_str(), "d41d8cd98f00b204e9800998ecf8427e");
     },
     devsim::Reply::envelope(0),
     "POST /OVRA/V1.0/System/Private/CustomizeCfg?Md5Data=d41d8cd98f00b204e9800998ecf8427e form:file=custom.bin:logo",
     0, nullptr},
    // The digest text cannot add a parameter or end the path.
    {"CustomFileDigestEncoded",
     [](Case::Ctx &c) {
         writeFile(c.dir.file("custom.bin"), "logo");
         return c.hub.uploadCustomFile(c.dir.file("custom.bin").c_str(), "ab&Force=1 #x");
     },
     devsim::Reply::envelope(0),
     "POST /OVRA/V1.0/System/Private/CustomizeCfg?Md5Data=ab%26Force%3D1%20%23x form:file=custom.bin:logo", 0,
     nullptr},
    {"CustomFileDigestTooLong",
     [](Case::Ctx &c) { return c.hub.uploadCustomFile(c.dir.file("custom.bin").c_str(), repeat('&', 400).c_str()); },
     devsim::Reply::envelope(0), "", 102, nullptr},
    {"DiagnosisList", [](Case::Ctx &c) { return listFiles(c, 1700000000, 1800000000); },
     devsim::Reply::envelope(0, R"({"Num":3,"DiagnosisInfoList":[{"Time":1700000100,"FileName":")" +
                                    repeat('n', 70) + R"(","Size":2048},5,{"Time":"17","Size":1}]})"),
     "GET /OVRA/V1.0/System/Diagnosis/Infos?Begin=1700000000&End=1800000000", 0,
     [](const TempDir &) {
         EXPECT_EQ(g_udwNum, 3u);
         ASSERT_EQ(g_pList->size(), 2u);  // the entry that is no object is skipped
         DiagnosisInfo st = g_pList->front();
         EXPECT_EQ(st.dwTime, 1700000100);
         EXPECT_EQ(std::string(st.szFileName), repeat('n', 63));
         EXPECT_EQ(st.dwSize, 2048);
         g_pList->popFront();
         st = g_pList->front();
         EXPECT_EQ(st.dwTime, 17);
         EXPECT_STREQ(st.szFileName, "");
         EXPECT_EQ(st.dwSize, 1);
     }},
    {"DiagnosisListEmpty", [](Case::Ctx &c) { return listFiles(c, -5, 0); },
     devsim::Reply::envelope(0, R"({"Num":0,"DiagnosisInfoList":[]})"),
     "GET /OVRA/V1.0/System/Diagnosis/Infos?Begin=-5&End=0", 11,
     [](const TempDir &) {
         EXPECT_EQ(g_udwNum, 0u);
         EXPECT_TRUE(g_pList->empty());
     }},
    {"DiagnosisListWithoutList", [](Case::Ctx &c) { return listFiles(c, 1, 2); },
     devsim::Reply::envelope(0, R"({"Num":2})"), "GET /OVRA/V1.0/System/Diagnosis/Infos?Begin=1&End=2", kFail,
     [](const TempDir &) {
         EXPECT_EQ(g_udwNum, 2u);
         EXPECT_TRUE(g_pList->empty());
     }},
    {"DiagnosisListRefused", [](Case::Ctx &c) { return listFiles(c, 1, 2); }, devsim::Reply::envelope(60001),
     "GET /OVRA/V1.0/System/Diagnosis/Infos?Begin=1&End=2", 60001,
     [](const TempDir &) { EXPECT_EQ(g_udwNum, 77u); }},
    {"DiagnosisListNullCount",
     [](Case::Ctx &c) { return c.hub.getSysDiagnosisInfoList(1, 2, nullptr, g_pList); }, devsim::Reply::envelope(0),
     "", 102, nullptr},
    {"DownloadIntoBuffer", [](Case::Ctx &c) { return download(c, 0, "", g_acBuffer, sizeof(g_acBuffer)); },
     devsim::Reply::binary(kBody1000), "GET /diag/pack", 0,
     [](const TempDir &) {
         EXPECT_EQ(g_stFile.udwBufferSize, 1000u);
         EXPECT_EQ(std::string(g_acBuffer, 1000), kBody1000);
         EXPECT_EQ(std::string(g_acBuffer + 1000, sizeof(g_acBuffer) - 1000), std::string(sizeof(g_acBuffer) - 1000, '\0'));
     }},
    // Too small: nothing copied, the size needed written back.
    {"DownloadBufferTooSmall", [](Case::Ctx &c) { return download(c, 0, "", g_acBuffer, 999); },
     devsim::Reply::binary(kBody1000), "GET /diag/pack", 130,
     [](const TempDir &) {
         EXPECT_EQ(g_stFile.udwBufferSize, 1000u);
         EXPECT_EQ(g_acBuffer[0], 'x');
     }},
    {"DownloadNullBuffer", [](Case::Ctx &c) { return download(c, 2, "", nullptr, 4096); },
     devsim::Reply::binary(kBody1000), "GET /diag/pack", 102,
     [](const TempDir &) { EXPECT_EQ(g_stFile.udwBufferSize, 4096u); }},
    {"DownloadEmptyIntoNoCapacity", [](Case::Ctx &c) { return download(c, 0, "", g_acBuffer, 0); },
     devsim::Reply::binary(""), "GET /diag/pack", 102, nullptr},
    // An error page is not the file.
    {"DownloadErrorPage", [](Case::Ctx &c) { return download(c, 0, "", g_acBuffer, sizeof(g_acBuffer)); },
     devsim::Reply::text("missing", 404), "GET /diag/pack", kFail,
     [](const TempDir &) {
         EXPECT_EQ(g_stFile.udwBufferSize, sizeof(g_acBuffer));
         EXPECT_EQ(g_acBuffer[0], 'x');
     }},
    {"DownloadIntoFileAddsTgz",
     [](Case::Ctx &c) { return download(c, 1, c.dir.file("new/sub/pack").c_str(), nullptr, 0); },
     devsim::Reply::binary(kBody1000), "GET /diag/pack", 0,
     [](const TempDir &d) {
         EXPECT_EQ(korval_test::readFile(d.file("new/sub/pack.tgz")), kBody1000);
         EXPECT_FALSE(korval_test::fileExists(d.file("new/sub/pack")));
     }},
    // A name that leaves no room for ".tgz" is refused rather than cut.
    {"DownloadNameTooLong",
     [](Case::Ctx &c) { return download(c, 1, (c.dir.path() + "/" + repeat('p', 250)).c_str(), nullptr, 0); },
     devsim::Reply::binary(kBody1000), "", 102, nullptr},
    {"DownloadUrlTooLong",
     [](Case::Ctx &c) {
         memset(&g_stFile, 0, sizeof(g_stFile));
         return c.hub.downloadFileStream(c.url("/diag/" + repeat('u', 1100)).c_str(), &g_stFile);
     },
     devsim::Reply::binary(kBody1000), "", 102, nullptr},
    {"DownloadFileRefused",
     [](Case::Ctx &c) { return download(c, 1, c.dir.file("pack").c_str(), nullptr, 0); },
     devsim::Reply::code(500), "GET /diag/pack", kFail,
     [](const TempDir &d) { EXPECT_FALSE(korval_test::fileExists(d.file("pack.tgz"))); }},
};

class ConfigFilesGolden : public ConfigFiles, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(ConfigFilesGolden, RequestAndResult)
{
    const Case &c = GetParam();
    server.clearRoutes();
    server.route("*", "*", c.answer);
    server.clearRequests();
    CDiagnosisInfoList list;
    g_pList = &list;
    Case::Ctx ctx{hub(), dir, [this](const std::string &p) { return deviceUrl(p); }};
    EXPECT_EQ(c.call(ctx), c.result);
    EXPECT_EQ(sentHere(), c.request);
    if (c.check) {
        c.check(dir);
    }
    g_pList = nullptr;
}

INSTANTIATE_TEST_SUITE_P(SystemArea, ConfigFilesGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The key travels encrypted with the device's own public key, beside it.
TEST_F(ConfigFiles, KeyEncryptedForTheDevice)
{
    // The key as the login's V1.1 request leaves it in the session.
    CNetOVRA &dev = *static_cast<CNetOVRA *>(lpUserID);
    DevLoginInfo stLogin;
    dev.getLoginInfo(stLogin);
    stLogin.m_strRSAPublicKeyE = device->rsaExponentHex();
    stLogin.m_strRSAPublicKeyN = device->rsaModulusHex();
    stLogin.m_enAuthMode = 2;
    dev.setLoginInfo(stLogin);

    EXPECT_EQ(hub().setConfigFileKey("file-key-1"), 0u);
    devsim::Request r;
    ASSERT_TRUE(server.lastRequest("/OVRA/V1.0/System/Configuration/ConfigFileKey", &r));
    EXPECT_EQ(r.method, "PUT");
    cJSON *pBody = cJSON_Parse(r.body.c_str());
    ASSERT_NE(pBody, nullptr) << r.body;
    const cJSON *pPin = cJSON_GetObjectItem(pBody, "PIN");
    const cJSON *pKey = cJSON_GetObjectItem(pBody, "RSAPublicKey");
    ASSERT_TRUE(cJSON_IsString(pPin));
    ASSERT_TRUE(cJSON_IsObject(pKey));
    std::string strPlain;
    EXPECT_TRUE(device->decrypt(pPin->valuestring, &strPlain));
    EXPECT_EQ(strPlain, "file-key-1");
    const DevLoginInfo st = hub().ovraAreaSystem().getLoginInfo();
    EXPECT_EQ(std::string(cJSON_GetObjectItem(pKey, "RSAPublicKeyE")->valuestring), st.m_strRSAPublicKeyE);
    EXPECT_EQ(std::string(cJSON_GetObjectItem(pKey, "RSAPublicKeyN")->valuestring), st.m_strRSAPublicKeyN);
    cJSON_Delete(pBody);

    // A key the device's key cannot carry is refused, never sent empty.
    server.clearRequests();
    EXPECT_EQ(hub().setConfigFileKey(repeat('k', 200).c_str()), 200u);
    EXPECT_EQ(sentHere(), "");
}

// Files both ways over Digest: the configuration out and back in, the
// customisation file checked against its digest, and the diagnosis package
// found by a name that needs encoding and saved under its ".tgz" name.
TEST_F(ConfigFiles, FilesRoundTrip)
{
    server.clearRoutes();
    server.setAuth(devsim::Auth::DigestMD5, kUser, kPassword);
    const std::string strConfig = "<config>\n\x01\x02 binary\xfe</config>";
    std::string strImported;
    server.route("GET", "/OVRA/V1.0/System/Configuration", devsim::Reply::binary(strConfig));
    server.route("POST", "/OVRA/V1.0/System/Configuration", [&](const devsim::Request &r) {
        const std::string part = korval_test::formPart(r.body);
        strImported = part.substr(part.find(':') + 1);
        return devsim::Reply::envelope(0);
    });
    server.route("POST", "/OVRA/V1.0/System/Private/CustomizeCfg", [](const devsim::Request &r) {
        const std::string part = korval_test::formPart(r.body);
        // The device takes the file only when its digest matches.
        const bool bMatch = r.query == "Md5Data=" + md5Hex(part.substr(part.find(':') + 1));
        return devsim::Reply::envelope(bMatch ? 0 : 60010);
    });
    server.route("GET", "/OVRA/V1.0/System/Diagnosis/FileURL", [](const devsim::Request &r) {
        return r.query == "FileName=diag%20pack%26Begin%3D1%23.tgz"
                   ? devsim::Reply::envelope(0, R"({"Url":"/Diagnosis/Files/diag.tgz"})")
                   : devsim::Reply::envelope(60001);
    });
    const std::string strPackage(70000, '\x1f');
    server.route("GET", "/Diagnosis/Files/diag.tgz", devsim::Reply::binary(strPackage, "application/x-gzip"));

    const std::string strSaved = dir.file("export/device config.bin");
    ASSERT_EQ(CCommonFunc::CreateDirectoryW(strSaved.c_str()), 0u);
    ASSERT_EQ(hub().getConfigFile(strSaved.c_str()), 0u);
    EXPECT_EQ(korval_test::readFile(strSaved), strConfig);
    ASSERT_EQ(hub().setConfigFile(strSaved.c_str()), 0u);
    EXPECT_EQ(strImported, strConfig);

    const std::string strCustom = dir.file("logo & name.bin");
    writeFile(strCustom, std::string("\x89PNG custom", 11));
    EXPECT_EQ(hub().uploadCustomFile(strCustom.c_str(), md5Hex(std::string("\x89PNG custom", 11)).c_str()), 0u);
    EXPECT_EQ(hub().uploadCustomFile(strCustom.c_str(), md5Hex("other").c_str()), 60010u);

    DiagnosisInfoUrl stUrl{};
    ASSERT_EQ(hub().getSysDiagnosisFileUrl("diag pack&Begin=1#.tgz", &stUrl), 0u);
    DiagnosisFileInfo stFile{};
    snprintf(stFile.szFilePath, sizeof(stFile.szFilePath), "%s", stUrl.szUrl);
    stFile.udwMode = 1;
    snprintf(stFile.szFileName, sizeof(stFile.szFileName), "%s", dir.file("diag/2024/pack").c_str());
    ASSERT_EQ(hub().downloadFileStream(deviceUrl(stUrl.szUrl).c_str(), &stFile), 0u);
    EXPECT_EQ(korval_test::readFile(dir.file("diag/2024/pack.tgz")), strPackage);

    // Each request was answered after its Digest check, the download's over
    // the record's path.
    for (const devsim::Request &r : server.requests()) {
        if (r.authenticated) {
            EXPECT_NE(r.header("Authorization").find("uri=\"" + r.target + "\""), std::string::npos) << r.target;
        }
    }
    devsim::Request r;
    ASSERT_TRUE(server.lastRequest("/Diagnosis/Files/diag.tgz", &r));
    EXPECT_TRUE(r.authenticated);
}
