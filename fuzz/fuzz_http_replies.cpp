// What a device answers the library's HTTP client, as each verb takes it:
// the first byte picks the verb (and a picture buffer's size), the rest is
// the whole reply a server on 127.0.0.1 writes (status line, headers, body).
// A verb's result must say no more than it was sent.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/bp/http.h"
#include "common/bp/log_writer.h"
#include "fuzz/scripted_peer.h"

using namespace ns_Velkit;

namespace {

std::string g_strFile;  // the downloads' file

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    CHttp::setTimeOut(2, 2);  // only a broken build waits this long
    char szPath[] = "/tmp/fuzz_http_replies.XXXXXX";
    int fd = mkstemp(szPath);
    if (fd < 0) {
        std::abort();
    }
    ::close(fd);
    g_strFile = szPath;
    std::atexit([] { ::unlink(g_strFile.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz_peer::ScriptedPeer peer;
    if (size == 0) {
        return 0;
    }
    const std::string strReply(reinterpret_cast<const char *>(data) + 1, size - 1);
    peer.script(strReply);
    const std::string strUrl = peer.url("http", "/OVRA/V1.0/Device");
    const char *pszUrl = strUrl.c_str();
    const char *pszAuth = "Authorization: Digest username=\"admin\"";
    std::string result;
    switch (data[0] % 10) {
    case 0:
        (void)CHttp::httpGetByHeader(pszUrl, pszAuth, result);
        break;
    case 1:
        (void)CHttp::httpGetBodyByHeader(pszUrl, pszAuth, result);
        break;
    case 2:
        (void)CHttp::httpGetFileByHeader(pszUrl, pszAuth, g_strFile.c_str(), result);
        break;
    case 3: {
        const int32_t dwCapacity = static_cast<int32_t>(data[0] / 10) * 64;
        std::vector<char> buffer(static_cast<size_t>(dwCapacity) + 1);
        int32_t dwReceived = 0;
        if (CHttp::ovraGetImageDataByHeader(pszUrl, pszAuth, dwCapacity, buffer.data(), &dwReceived, result) == 0 &&
            result.empty() && (dwReceived < 0 || dwReceived > dwCapacity)) {
            std::abort();  // a picture said to fit that does not
        }
        break;
    }
    case 4:
        (void)CHttp::httpPostAll(pszUrl, pszAuth, "{\"a\":1}", result);
        break;
    case 5:
        (void)CHttp::httpPutAll(pszUrl, pszAuth, "{\"a\":1}", result);
        break;
    case 6:
        (void)CHttp::httpDeleteAll(pszUrl, pszAuth, "{}", result);
        break;
    case 7:
        (void)CHttp::httpGet(pszUrl, result);
        break;
    case 8:
        (void)CHttp::httpPutByHeader(pszUrl, pszAuth, result);
        break;
    default: {
        auto pTransfer = CHttp::transferSoapPost(
            pszUrl, {"Content-Type: application/soap+xml; charset=utf-8"}, "<s:Envelope/>", 2);
        if (pTransfer) {
            (void)pTransfer->perform();
        }
        break;
    }
    }
    peer.settle();
    if (result.size() > strReply.size() + CHttp::kAuthLineSize) {
        std::abort();  // more than the server sent
    }
    return 0;
}
