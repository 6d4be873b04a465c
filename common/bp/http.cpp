#include "common/bp/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "common/base/protocol_text.h"
#include "common/bp/log_writer.h"
#include "common/bp/part_file.h"
#include "common/bp/transfer_cancel.h"
#include "common/bp/upload_file.h"

namespace ns_Velkit {

namespace {

std::atomic<uint32_t> s_udwTimeOut{CHttp::kDefaultTimeOut};
std::atomic<uint32_t> s_udwFileTimeOut{CHttp::kDefaultFileTimeOut};
std::atomic<size_t> s_replyLimit{CHttp::kDefaultReplyLimit};
std::mutex s_userAgentMutex;
std::string s_userAgentLine;  // "User-Agent: Manager%d-%s", empty until set

const char kConnClose[] = "Connection: close";
const char kJson[] = "Content-Type: application/json";
const char kNoExpect[] = "Expect:";
const char kUserAgentSlot[] = "";  // stands for the User-Agent line in a header order

// Where a reply held in memory goes: the text, and the bound past which the
// transfer is given up.
struct TextSink {
    std::string *output;
    size_t limit;
    bool over = false;
};

// Where ovraGetImageDataByHeader's body goes. Bytes beyond the capacity are
// only counted, up to limit.
struct BufferSink {
    char *buffer;
    int64_t capacity;
    int64_t received;
    int64_t limit;
    bool over = false;
};

// Where httpGetFileByHeader's body goes: the part file, written up to limit.
struct FileSink {
    CPartFile *part;
    size_t limit;
    bool over = false;
};

// A reply read only to be dropped, counted up to limit.
struct DiscardSink {
    size_t received = 0;
    size_t limit;
    bool over = false;
};

// The record of a reply given up at its bound (the caller logs the URL).
const char kTooLarge[] = "Http reply too large, limit : %zu bytes";

enum class Verb { Get, Post, Put, Delete };

// One request as the operations describe it; perform() runs it.
struct Exchange {
    Verb verb = Verb::Get;
    const char *body = nullptr;  // null: no body
    // Header lines in order; kUserAgentSlot is replaced by the User-Agent line.
    std::vector<const char *> headers;
    const char *callerHeader = nullptr;  // put where the order names nullptr
    std::vector<std::string> ownLines;   // whole lines sent before the ordered ones
    long connectTimeout = 0;             // 0: libcurl's default
    long totalTimeout = 0;
    bool includeHeaders = false;  // status line and headers before the body
    bool followRedirects = false;
    bool keepAuthLine = true;  // the result starts with the challenge line
    bool onlyOk = false;       // a status other than 200 and 401 fails and leaves an empty result
    CTransferCancel *cancel = nullptr;  // the session's, for a file's bytes
};

// The easy handle, header list and form of one request, always released.
class CurlRequest {
public:
    CurlRequest() : m_handle(curl_easy_init()) {}
    ~CurlRequest()
    {
        if (m_handle != nullptr) {
            curl_easy_cleanup(m_handle);
        }
        curl_slist_free_all(m_headers);
        curl_mime_free(m_mime);
    }
    CurlRequest(const CurlRequest &) = delete;
    CurlRequest &operator=(const CurlRequest &) = delete;

    CURL *handle() const { return m_handle; }
    bool addHeader(const char *line)
    {
        curl_slist *next = curl_slist_append(m_headers, line);
        if (next == nullptr) {
            return false;
        }
        m_headers = next;
        return true;
    }
    curl_slist *headers() const { return m_headers; }
    curl_mime *mime()
    {
        if (m_mime == nullptr) {
            m_mime = curl_mime_init(m_handle);
        }
        return m_mime;
    }
    long status() const
    {
        long code = 0;
        if (curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code == 0) {
            return -1;
        }
        return code;
    }

private:
    CURL *m_handle;
    curl_slist *m_headers = nullptr;
    curl_mime *m_mime = nullptr;
};

std::string userAgentLine()
{
    std::lock_guard<std::mutex> guard(s_userAgentMutex);
    return s_userAgentLine;
}

// Header lines in the order given; the caller's line stands at each nullptr.
// An empty User-Agent line (no colon) would not be sent anyway.
bool addHeaders(CurlRequest &request, const std::vector<const char *> &order, const char *callerHeader)
{
    std::string agent = userAgentLine();
    for (const char *line : order) {
        if (line == nullptr) {
            line = (callerHeader != nullptr) ? callerHeader : "";
        } else if (line == kUserAgentSlot) {
            line = agent.c_str();
        }
        if (line[0] != '\0' && !request.addHeader(line)) {
            return false;
        }
    }
    return true;
}

// Options every request carries. Only http and https are spoken, on the
// first request and on every redirect: a URL a device hands over cannot make
// the client talk another protocol to any port.
void setCommonOptions(CURL *curl, const char *url)
{
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
}

void setVerb(CURL *curl, Verb verb, const char *body)
{
    switch (verb) {
    case Verb::Get:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        return;
    case Verb::Post:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        break;
    case Verb::Put:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case Verb::Delete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    if (body != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
    }
}

void setTimeouts(CURL *curl, long connectSeconds, long totalSeconds)
{
    if (connectSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    }
    if (totalSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, totalSeconds);
    }
}

void captureAuthLine(CURL *curl, char *authLine)
{
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CHttp::headerCallback);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, authLine);
}

// A reply that announces more than limit is refused before its body comes.
void refuseLongerThan(CURL *curl, size_t limit)
{
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
}

void collectInto(CURL *curl, TextSink *sink)
{
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CHttp::writeToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    refuseLongerThan(curl, sink->limit);
}

// Whether a transfer that ended with curlCode was given up for its length
// (the sink's bound, or the length the reply announced).
bool endedTooLong(CURLcode curlCode, bool bSinkOver)
{
    return bSinkOver || curlCode == CURLE_FILESIZE_EXCEEDED;
}

// The held text of a reply that was given up, let go at once.
void dropText(std::string &text)
{
    std::string().swap(text);
}

// The code of a transfer its session's cancel ended.
constexpr int32_t kEndedWithSession = static_cast<int32_t>(KORVAL_E_DEVICE_NOT_FOUND);
// A transfer whose cancel has no descriptor to wake it looks at it this often.
constexpr int kCancelLookMs = 200;

// Moves a transfer on until it is done, waiting on its sockets and on the
// cancel together; bEnded once the cancel came first.
CURLcode driveTransfer(CURLM *multi, CTransferCancel &cancel, bool &bEnded)
{
    const int iCancelFd = cancel.fd();
    for (;;) {
        int iRunning = 0;
        if (curl_multi_perform(multi, &iRunning) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
        int iLeft = 0;
        while (CURLMsg *pMsg = curl_multi_info_read(multi, &iLeft)) {
            if (pMsg->msg == CURLMSG_DONE) {
                return pMsg->data.result;
            }
        }
        if (cancel.cancelled()) {
            bEnded = true;
            return CURLE_ABORTED_BY_CALLBACK;
        }
        curl_waitfd stCancel{iCancelFd, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi, iCancelFd >= 0 ? &stCancel : nullptr, iCancelFd >= 0 ? 1u : 0u,
                        iCancelFd >= 0 ? 1000 : kCancelLookMs, nullptr);
    }
}

// Runs the transfer on the calling thread. With a cancel it waits on its
// sockets and on the cancel together and ends as soon as the cancel comes
// (bEnded set, the code then tells nothing), so that a peer that holds it
// keeps it no longer than the session; a cancel that came first sends
// nothing.
CURLcode runTransfer(CURL *curl, CTransferCancel *pCancel, bool &bEnded)
{
    bEnded = false;
    if (pCancel == nullptr) {
        return curl_easy_perform(curl);
    }
    CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
    if (pCancel->cancelled()) {
        bEnded = true;
    } else {
        CURLM *multi = curl_multi_init();
        if (multi == nullptr || curl_multi_add_handle(multi, curl) != CURLM_OK) {
            curl_multi_cleanup(multi);
            return CURLE_OUT_OF_MEMORY;
        }
        rc = driveTransfer(multi, *pCancel, bEnded);
        curl_multi_remove_handle(multi, curl);
        curl_multi_cleanup(multi);
    }
    if (bEnded) {
        const char *pszUrl = nullptr;
        curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &pszUrl);
        KLOG_ERR("Http transfer ended with its session, url : %s", pszUrl != nullptr ? pszUrl : "");
    }
    return rc;
}

// A transfer of one exchange: the easy handle and everything libcurl reads
// from or writes to while it runs.
class Transfer : public CHttpTransfer {
public:
    bool setUp(const char *url, const Exchange &exchange)
    {
        m_exchange = exchange;
        if (exchange.body != nullptr) {
            m_strBody = exchange.body;
            m_exchange.body = m_strBody.c_str();
        }
        if (exchange.callerHeader != nullptr) {
            m_strCallerHeader = exchange.callerHeader;
            m_exchange.callerHeader = m_strCallerHeader.c_str();
        }
        CURL *curl = m_request.handle();
        if (curl == nullptr) {
            KLOG_ERR("curl_easy_init fail, pCurlHandle : %p", static_cast<void *>(curl));
            return false;
        }
        for (const std::string &line : m_exchange.ownLines) {
            // A line end inside would start a header of its own.
            if (line.find_first_of("\r\n") != std::string::npos || !m_request.addHeader(line.c_str())) {
                KLOG_ERR("Invalid param, header : %s", line.c_str());
                return false;
            }
        }
        if (url == nullptr || !addHeaders(m_request, m_exchange.headers, m_exchange.callerHeader)) {
            KLOG_ERR("Invalid param, url : %p", static_cast<const void *>(url));
            return false;
        }
        setCommonOptions(curl, url);
        setVerb(curl, m_exchange.verb, m_exchange.body);
        setTimeouts(curl, m_exchange.connectTimeout, m_exchange.totalTimeout);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_request.headers());
        if (m_exchange.includeHeaders) {
            curl_easy_setopt(curl, CURLOPT_HEADER, 1L);
        }
        if (m_exchange.followRedirects) {
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        }
        if (m_exchange.keepAuthLine) {
            captureAuthLine(curl, m_authLine);
        }
        collectInto(curl, &m_sink);
        return true;
    }

    void *easyHandle() override { return m_request.handle(); }

    int32_t finish(int32_t curlCode) override
    {
        if (curlCode != CURLE_OK && endedTooLong(static_cast<CURLcode>(curlCode), m_sink.over)) {
            KLOG_ERR(kTooLarge, m_sink.limit);
            dropText(m_output);
            m_result.clear();
            return static_cast<int32_t>(kErrBadReply);
        }
        m_result.assign(m_authLine);
        m_result += m_output;
        if (curlCode != CURLE_OK) {
            KLOG_ERR("Http curl perform fail. retcode : %d", static_cast<int>(curlCode));
            return CHttp::mapCurlError(curlCode);
        }
        if (m_exchange.onlyOk) {
            long status = m_request.status();
            if (status != 200 && status != 401) {
                // An error page is not the file asked for.
                KLOG_ERR("Http get file fail, status : %d", static_cast<int>(status));
                m_result.clear();
                return CHttp::kFailed;
            }
        }
        return CHttp::kOk;
    }

    std::string &result() override { return m_result; }
    long status() const { return m_request.status(); }

private:
    Exchange m_exchange;
    std::string m_strBody;
    std::string m_strCallerHeader;
    CurlRequest m_request;
    char m_authLine[CHttp::kAuthLineSize] = {0};
    std::string m_output;
    TextSink m_sink{&m_output, s_replyLimit.load()};
    std::string m_result;
};

// A transfer of the exchange set up on its easy handle; null (logged) when
// it cannot be.
std::unique_ptr<Transfer> makeOwnTransfer(const char *url, const Exchange &exchange)
{
    std::unique_ptr<Transfer> transfer(new (std::nothrow) Transfer);
    if (transfer == nullptr || !transfer->setUp(url, exchange)) {
        return nullptr;
    }
    return transfer;
}

std::unique_ptr<CHttpTransfer> makeTransfer(const char *url, const Exchange &exchange)
{
    return makeOwnTransfer(url, exchange);
}

// The reply's status to a caller that asked for it.
void tellStatus(long *status, long value)
{
    if (status != nullptr) {
        *status = value;
    }
}

// The JSON verbs: one exchange on the calling thread, the reply text in
// result and its status in status.
int32_t perform(const char *url, const Exchange &exchange, std::string &result, long *status)
{
    tellStatus(status, CHttp::kNoStatus);
    std::unique_ptr<Transfer> transfer = makeOwnTransfer(url, exchange);
    if (transfer == nullptr) {
        return CHttp::kFailed;
    }
    bool bEnded = false;
    CURLcode rc = runTransfer(static_cast<CURL *>(transfer->easyHandle()), exchange.cancel, bEnded);
    if (bEnded) {
        result.clear();
        return kEndedWithSession;
    }
    tellStatus(status, transfer->status());
    int32_t dwRet = transfer->finish(static_cast<int32_t>(rc));
    result.swap(transfer->result());
    return dwRet;
}

long normalTimeOut() { return static_cast<long>(s_udwTimeOut.load()); }
long fileTimeOut() { return static_cast<long>(s_udwFileTimeOut.load()); }

// Rewinds the upload's file for a transfer sent again (a redirect, a
// challenge answered).
int seekFile(void *file, curl_off_t offset, int origin)
{
    if (file == nullptr || origin != SEEK_SET || offset < 0 ||
        !static_cast<CUploadFile *>(file)->seek(static_cast<uint64_t>(offset))) {
        return CURL_SEEKFUNC_CANTSEEK;
    }
    return CURL_SEEKFUNC_OK;
}

// The content type of a form's file part, by the file's name, as libcurl
// gives a part it reads from a named file.
const char *partType(const std::string &strName)
{
    static const struct {
        const char *pszExtension;
        const char *pszType;
    } kTypes[] = {
        {".gif", "image/gif"},   {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},
        {".png", "image/png"},   {".svg", "image/svg+xml"},  {".txt", "text/plain"},
        {".htm", "text/html"},   {".html", "text/html"},     {".pdf", "application/pdf"},
        {".xml", "application/xml"},
    };
    for (const auto &type : kTypes) {
        const size_t udwLength = strlen(type.pszExtension);
        if (strName.size() >= udwLength &&
            asciiEqualNoCase(std::string_view(strName).substr(strName.size() - udwLength), type.pszExtension)) {
            return type.pszType;
        }
    }
    return "application/octet-stream";
}

// The code of an upload whose transfer ended with rc, when its file or its
// session ended it (false: neither did).
bool uploadEnded(bool bEnded, const CUploadFile &file, CURLcode rc, int32_t &dwCode)
{
    if (bEnded) {
        dwCode = kEndedWithSession;
        return true;
    }
    if (file.failed() && rc != CURLE_OK) {
        // The bytes did not all go: cut, as by a peer.
        dwCode = KORVAL_E_TIMEOUT;
        return true;
    }
    return false;
}

size_t discard(char *, size_t size, size_t count, void *sink)
{
    DiscardSink *target = static_cast<DiscardSink *>(sink);
    const size_t length = size * count;
    target->received += length;
    if (target->received > target->limit) {
        target->over = true;
        return 0;  // ends the transfer
    }
    return length;
}

// The multipart uploads: one file part named partName.
int32_t postForm(const char *url, const char *header, const char *localPath, const char *partName, long connect,
                 long total, bool includeHeaders, bool mimeAll, CTransferCancel *pCancel, std::string &result,
                 long *status)
{
    tellStatus(status, CHttp::kNoStatus);
    if (localPath == nullptr) {
        KLOG_ERR("Invalid param, pszFile : %p", static_cast<const void *>(localPath));
        return CHttp::kFailed;
    }
    CUploadFile file;
    const int32_t dwOpened = file.open(localPath);
    if (dwOpened != 0) {
        return dwOpened;
    }
    const std::string strName = file.name();
    CurlRequest request;
    CURL *curl = request.handle();
    if (curl == nullptr) {
        KLOG_ERR("curl_easy_init fail, pCurlHandle : %p", static_cast<void *>(curl));
        return CHttp::kFailed;
    }
    void *handle = curl;
    if (url == nullptr || !addHeaders(request, {nullptr, kConnClose, kUserAgentSlot}, header)) {
        KLOG_ERR("CURLOPT_URL fail, pCurlHandle : %p", handle);
        return CHttp::kFailed;
    }
    char authLine[CHttp::kAuthLineSize] = {0};
    std::string output;
    TextSink sink{&output, s_replyLimit.load()};
    curl_mime *mime = request.mime();
    curl_mimepart *part = (mime != nullptr) ? curl_mime_addpart(mime) : nullptr;
    if (part == nullptr || curl_mime_name(part, partName) != CURLE_OK ||
        curl_mime_data_cb(part, static_cast<curl_off_t>(file.size()), &CHttp::readFromFile, &seekFile, nullptr,
                          &file) != CURLE_OK ||
        curl_mime_filename(part, strName.c_str()) != CURLE_OK || curl_mime_type(part, partType(strName)) != CURLE_OK) {
        KLOG_WAR("CURLOPT_HTTPPOST fail, pCurlHandle : %p", handle);
        return CHttp::kFailed;
    }
    setCommonOptions(curl, url);
    if (includeHeaders) {
        curl_easy_setopt(curl, CURLOPT_HEADER, 1L);
    }
    // Each setting is checked: the first that fails ends the request.
    struct Step {
        CURLcode rc;
        const char *failure;
    };
    const Step steps[] = {
        {total > 0 ? curl_easy_setopt(curl, CURLOPT_TIMEOUT, total) : CURLE_OK, "CURLOPT_TIMEOUT fail, pCurlHandle : %p"},
        {connect > 0 ? curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connect) : CURLE_OK,
         "CURLOPT_CONNECTTIMEOUT fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_POST, 1L), "httpPostMimeAll, CURLOPT_POST fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_URL, url), "CURLOPT_URL fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request.headers()), "CURLOPT_HTTPHEADER fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime), "CURLOPT_HTTPPOST fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_HEADERDATA, authLine), "CURLOPT_HEADERDATA fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CHttp::headerCallback),
         "CURLOPT_HEADERFUNCTION fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CHttp::writeToString),
         "CURLOPT_WRITEFUNCTION fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink), "CURLOPT_WRITEDATA fail, pCurlHandle : %p"},
        {curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit)),
         "CURLOPT_MAXFILESIZE_LARGE fail, pCurlHandle : %p"},
    };
    for (const Step &step : steps) {
        if (step.rc != CURLE_OK) {
            KLOG_WAR(step.failure, handle);
            return CHttp::mapCurlError(step.rc);
        }
    }
    bool bEnded = false;
    CURLcode rc = runTransfer(curl, pCancel, bEnded);
    int32_t dwEnded = 0;
    if (uploadEnded(bEnded, file, rc, dwEnded)) {
        return dwEnded;
    }
    tellStatus(status, request.status());
    if (rc != CURLE_OK && endedTooLong(rc, sink.over)) {
        // Whether the upload took cannot be told from an answer not read.
        KLOG_ERR(kTooLarge, sink.limit);
        dropText(output);
        result.clear();
        return static_cast<int32_t>(kErrBadReply);
    }
    result.assign(authLine);
    result += output;
    if (mimeAll) {
        if (rc != CURLE_OK) {
            KLOG_WAR("curl_easy_perform fail, pCurlHandle : %p", handle);
            KLOG_ERR("finish fail, pCurlHandle : %p", handle);
            return CHttp::mapCurlError(rc);
        }
        return CHttp::kOk;
    }
    // The upload went out; a failure writing the answer after it does not
    // undo it.
    if (rc != CURLE_OK && rc != CURLE_WRITE_ERROR) {
        KLOG_ERR("Http curl perform fail. retcode : %d. post file by commond fail, retcode : %d",
                 static_cast<int>(rc), static_cast<int>(request.status()));
        return CHttp::mapCurlError(rc);
    }
    return CHttp::kOk;
}

}  // namespace

int32_t CHttpTransfer::perform()
{
    return finish(static_cast<int32_t>(curl_easy_perform(static_cast<CURL *>(easyHandle()))));
}

int32_t CHttp::mapCurlError(int32_t curlCode)
{
    switch (curlCode) {
    case CURLE_OK:
        return kOk;
    case CURLE_COULDNT_CONNECT:
        return KORVAL_E_CONNECT_FAILED;
    case CURLE_OPERATION_TIMEDOUT:
        return KORVAL_E_TIMEOUT;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // A URL (or a redirect) of a scheme other than http and https.
        return KORVAL_E_INVALID_PARAM;
    default:
        return kFailed;
    }
}

void CHttp::setTimeOut(uint32_t normalSeconds, uint32_t fileSeconds)
{
    s_udwTimeOut.store(normalSeconds);
    s_udwFileTimeOut.store(fileSeconds);
}

uint32_t CHttp::getTimeOut() { return s_udwTimeOut.load(); }
uint32_t CHttp::getFileTimeOut() { return s_udwFileTimeOut.load(); }

void CHttp::setReplyLimit(size_t bytes)
{
    s_replyLimit.store(bytes > kDefaultReplyLimit ? bytes : kDefaultReplyLimit);
}

size_t CHttp::getReplyLimit() { return s_replyLimit.load(); }

void CHttp::setManagerType(int32_t managerType, const char *version)
{
    char line[256];
    snprintf(line, sizeof(line), "User-Agent: Manager%d-%s", managerType, version != nullptr ? version : "");
    setUserAgentLine(line);
}

void CHttp::setUserAgentLine(const std::string &line)
{
    // A line end inside would start a header of the caller's choosing.
    std::string clean = line.substr(0, line.find_first_of("\r\n"));
    std::lock_guard<std::mutex> guard(s_userAgentMutex);
    s_userAgentLine = clean;
}

std::string CHttp::getUserAgentLine() { return userAgentLine(); }

size_t CHttp::headerCallback(char *data, size_t size, size_t count, void *authLine)
{
    size_t length = size * count;
    static const char kChallenge[] = "WWW-Authenticate:";
    if (data != nullptr && authLine != nullptr && memmem(data, length, kChallenge, sizeof(kChallenge) - 1) != nullptr) {
        size_t keep = length < kAuthLineSize - 1 ? length : kAuthLineSize - 1;
        char *line = static_cast<char *>(authLine);
        memcpy(line, data, keep);
        line[keep] = '\0';
    }
    return length;
}

size_t CHttp::writeToString(char *data, size_t size, size_t count, void *output)
{
    TextSink *sink = static_cast<TextSink *>(output);
    if (data == nullptr || sink == nullptr || sink->output == nullptr) {
        return 0;
    }
    const size_t length = size * count;
    if (length > sink->limit - sink->output->size()) {
        sink->over = true;
        return 0;  // ends the transfer: nothing past the bound is read
    }
    sink->output->append(data, length);
    return length;
}

size_t CHttp::writeToFile(char *data, size_t size, size_t count, void *sink)
{
    FileSink *target = static_cast<FileSink *>(sink);
    const size_t length = size * count;
    if (data == nullptr || target == nullptr || target->part == nullptr) {
        return 0;
    }
    if (length > target->limit - target->part->written()) {
        target->over = true;
        return 0;  // ends the transfer: nothing past the bound is written
    }
    return target->part->write(data, length) ? length : 0;
}

size_t CHttp::writeToBuffer(char *data, size_t size, size_t count, void *sink)
{
    size_t length = size * count;
    BufferSink *target = static_cast<BufferSink *>(sink);
    if (target == nullptr) {
        return 0;
    }
    int64_t old = target->received;
    target->received += static_cast<int64_t>(length);
    if (target->received > target->limit) {
        target->over = true;
        return 0;  // ends the transfer
    }
    if (data != nullptr && target->received <= target->capacity) {
        memcpy(target->buffer + old, data, length);
    }
    return length;
}

size_t CHttp::readFromFile(char *data, size_t size, size_t count, void *file)
{
    CUploadFile *upload = static_cast<CUploadFile *>(file);
    if (upload == nullptr) {
        return CURL_READFUNC_ABORT;
    }
    const size_t length = upload->read(data, size * count);
    // A read that failed is no end of the file.
    return length == 0 && upload->failed() ? CURL_READFUNC_ABORT : length;
}

int32_t CHttp::httpGet(const char *url, std::string &output)
{
    std::string reply;
    Exchange exchange;
    exchange.headers = {kConnClose, kUserAgentSlot};
    exchange.keepAuthLine = false;
    exchange.connectTimeout = exchange.totalTimeout = normalTimeOut();
    int32_t rc = perform(url, exchange, reply, nullptr);
    output += reply;
    return rc;
}

namespace {

Exchange getByHeaderExchange(const char *header)
{
    Exchange exchange;
    exchange.headers = {kConnClose, kJson, nullptr, kUserAgentSlot};
    exchange.callerHeader = header;
    exchange.connectTimeout = exchange.totalTimeout = normalTimeOut();
    return exchange;
}

}  // namespace

int32_t CHttp::httpGetByHeader(const char *url, const char *header, std::string &result, long *status)
{
    return perform(url, getByHeaderExchange(header), result, status);
}

std::unique_ptr<CHttpTransfer> CHttp::transferGetByHeader(const char *url, const char *header)
{
    return makeTransfer(url, getByHeaderExchange(header));
}

int32_t CHttp::httpGetBodyByHeader(const char *url, const char *header, std::string &result, CTransferCancel *cancel)
{
    Exchange exchange;
    exchange.headers = {kConnClose, kJson, nullptr, kUserAgentSlot};
    exchange.callerHeader = header;
    exchange.connectTimeout = exchange.totalTimeout = normalTimeOut();
    exchange.onlyOk = true;
    exchange.cancel = cancel;
    return perform(url, exchange, result, nullptr);
}

int32_t CHttp::httpGetByHeaderWithTime(const char *url, const char *header, uint32_t seconds, std::string &result,
                                       long *status)
{
    Exchange exchange;
    exchange.headers = {kJson, nullptr, kConnClose, kUserAgentSlot};
    exchange.callerHeader = header;
    exchange.connectTimeout = exchange.totalTimeout = static_cast<long>(seconds);
    return perform(url, exchange, result, status);
}

namespace {

Exchange postOrPutExchange(Verb verb, const char *header, const char *body, long seconds, bool withHeaders)
{
    Exchange exchange;
    exchange.verb = verb;
    exchange.body = body != nullptr ? body : "";
    exchange.headers = {kJson, nullptr, kNoExpect, kConnClose, kUserAgentSlot};
    exchange.callerHeader = header;
    exchange.connectTimeout = exchange.totalTimeout = seconds;
    exchange.includeHeaders = withHeaders;
    return exchange;
}

int32_t postOrPut(Verb verb, const char *url, const char *header, const char *body, long seconds, bool withHeaders,
                  std::string &result, long *status)
{
    return perform(url, postOrPutExchange(verb, header, body, seconds, withHeaders), result, status);
}

int32_t deleteWith(const char *url, const char *header, const char *body, long seconds, bool withHeaders,
                   std::string &result, long *status)
{
    Exchange exchange;
    exchange.verb = Verb::Delete;
    exchange.body = body != nullptr ? body : "";
    exchange.headers = {kJson, nullptr, kConnClose, kUserAgentSlot};
    exchange.callerHeader = header;
    exchange.connectTimeout = exchange.totalTimeout = seconds;
    exchange.includeHeaders = withHeaders;
    return perform(url, exchange, result, status);
}

}  // namespace

int32_t CHttp::httpPostAll(const char *url, const char *header, const char *body, std::string &result, long *status)
{
    return postOrPut(Verb::Post, url, header, body, normalTimeOut(), true, result, status);
}

int32_t CHttp::httpPostWithTime(const char *url, const char *header, const char *body, uint32_t seconds,
                                std::string &result, long *status)
{
    return postOrPut(Verb::Post, url, header, body, static_cast<long>(seconds), true, result, status);
}

std::unique_ptr<CHttpTransfer> CHttp::transferPutAll(const char *url, const char *header, const char *body)
{
    return makeTransfer(url, postOrPutExchange(Verb::Put, header, body, normalTimeOut(), false));
}

std::unique_ptr<CHttpTransfer> CHttp::transferSoapPost(const char *url, const std::vector<std::string> &lines,
                                                       const std::string &body, uint32_t seconds)
{
    // The request's own lines (its content type and action) go first; the
    // reply keeps its status line and headers.
    Exchange exchange;
    exchange.verb = Verb::Post;
    exchange.body = body.c_str();
    exchange.headers = {kNoExpect, kConnClose, kUserAgentSlot};
    exchange.ownLines = lines;
    exchange.connectTimeout = exchange.totalTimeout = static_cast<long>(seconds);
    exchange.includeHeaders = true;
    exchange.keepAuthLine = false;
    return makeTransfer(url, exchange);
}

int32_t CHttp::httpPutByHeader(const char *url, const char *header, std::string &result, long *status)
{
    Exchange exchange;
    exchange.verb = Verb::Put;
    exchange.headers = {kJson, nullptr, kConnClose, kUserAgentSlot};
    exchange.callerHeader = header;
    exchange.connectTimeout = exchange.totalTimeout = normalTimeOut();
    exchange.includeHeaders = true;
    return perform(url, exchange, result, status);
}

int32_t CHttp::httpPutAll(const char *url, const char *header, const char *body, std::string &result, long *status)
{
    return postOrPut(Verb::Put, url, header, body, normalTimeOut(), false, result, status);
}

int32_t CHttp::httpPutAllSetDiskMode(const char *url, const char *header, const char *body, std::string &result,
                                     long *status)
{
    return postOrPut(Verb::Put, url, header, body, kDiskModeTimeOut, false, result, status);
}

int32_t CHttp::httpPutWithTime(const char *url, const char *header, const char *body, uint32_t seconds,
                               std::string &result, long *status)
{
    return postOrPut(Verb::Put, url, header, body, static_cast<long>(seconds), false, result, status);
}

int32_t CHttp::httpDeleteByHeader(const char *url, const char *header, std::string &result, long *status)
{
    return deleteWith(url, header, " ", normalTimeOut(), true, result, status);
}

int32_t CHttp::httpDeleteAll(const char *url, const char *header, const char *body, std::string &result,
                             long *status)
{
    return deleteWith(url, header, body, normalTimeOut(), false, result, status);
}

int32_t CHttp::httpDeleteWithTime(const char *url, const char *header, const char *body, uint32_t seconds,
                                  std::string &result, long *status)
{
    return deleteWith(url, header, body, static_cast<long>(seconds), false, result, status);
}

int32_t CHttp::httpGetFileByHeader(const char *url, const char *header, const char *localPath, std::string &result,
                                   size_t limit, CTransferCancel *cancel)
{
    if (localPath == nullptr) {
        KLOG_ERR("Invalid param, pszFile : %p", static_cast<const void *>(localPath));
        return kFailed;
    }
    CurlRequest request;
    CURL *curl = request.handle();
    if (curl == nullptr) {
        KLOG_ERR("curl_easy_init fail, pCurlHandle : %p", static_cast<void *>(curl));
        return kFailed;
    }
    if (url == nullptr || !addHeaders(request, {kJson, nullptr, kConnClose, kUserAgentSlot}, header)) {
        return kFailed;
    }
    // The body goes to a file of its own beside the caller's, which takes the
    // caller's name only once the whole body is there: a failed download
    // leaves nothing behind and keeps a file of that name as it was.
    CPartFile part(localPath);
    if (!part.open()) {
        KLOG_ERR("Http get file. Create file on disk fail, pszFile : %s", localPath);
        return kFailed;
    }
    FileSink sink{&part, limit != 0 ? limit : s_replyLimit.load()};
    char authLine[kAuthLineSize] = {0};
    setCommonOptions(curl, url);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    setTimeouts(curl, 0, normalTimeOut());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request.headers());
    captureAuthLine(curl, authLine);
    refuseLongerThan(curl, sink.limit);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CHttp::writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    bool bEnded = false;
    CURLcode rc = runTransfer(curl, cancel, bEnded);
    // Whatever failed below, no partial file or error page is left behind
    // (the part goes with its object).
    const bool bWritten = part.close();
    if (bEnded) {
        result.clear();
        return kEndedWithSession;
    }
    result.assign(authLine);
    long status = request.status();
    if (rc != CURLE_OK && endedTooLong(rc, sink.over)) {
        // Past the bound of what the file may be: nothing of it is kept.
        KLOG_ERR(kTooLarge, sink.limit);
        result.clear();
        return static_cast<int32_t>(kErrBadReply);
    }
    if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        KLOG_ERR("Http get file. Scheme not allowed, url : %s", url);
        return mapCurlError(rc);
    }
    if (rc != CURLE_OK) {
        // A device that never answered (no status at all) times out as every
        // request does.
        KLOG_ERR("Http curl perform fail. retcode : %d. Download fail, retcode : %d", static_cast<int>(rc),
                 static_cast<int>(status));
        return mapCurlError(rc);
    }
    if (status != 200 && status != 401) {
        return kFailed;
    }
    if (status == 401) {
        return kOk;
    }
    if (!bWritten || !part.commit()) {
        KLOG_ERR("Http get file. Write file on disk fail, pszFile : %s", localPath);
        return kFailed;
    }
    return kOk;
}

int32_t CHttp::ovraGetImageDataByHeader(const char *url, const char *header, int32_t capacity, char *buffer,
                                        int32_t *received, std::string &result, CTransferCancel *cancel)
{
    if (buffer == nullptr || capacity < 0) {
        KLOG_ERR("Invalid param, pszFile : %p", static_cast<void *>(buffer));
        return kFailed;
    }
    int32_t ignored = 0;
    if (received == nullptr) {
        received = &ignored;
    }
    *received = 0;
    memset(buffer, 0, static_cast<size_t>(capacity));
    CurlRequest request;
    CURL *curl = request.handle();
    if (curl == nullptr) {
        KLOG_ERR("curl_easy_init fail, pCurlHandle : %p", static_cast<void *>(curl));
        return kFailed;
    }
    if (url == nullptr || !addHeaders(request, {"Content-Type: image/jpeg", nullptr, kUserAgentSlot}, header)) {
        return kFailed;
    }
    char authLine[kAuthLineSize] = {0};
    // Past the capacity the picture is only counted, to tell the caller the
    // size to provide; past the reply bound it is given up.
    const int64_t llLimit = std::max<int64_t>(capacity, static_cast<int64_t>(s_replyLimit.load()));
    BufferSink sink{buffer, capacity, 0, llLimit};
    setCommonOptions(curl, url);
    refuseLongerThan(curl, static_cast<size_t>(llLimit));
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    setTimeouts(curl, 0, normalTimeOut());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request.headers());
    captureAuthLine(curl, authLine);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CHttp::writeToBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    bool bEnded = false;
    CURLcode rc = runTransfer(curl, cancel, bEnded);
    if (bEnded) {
        *received = 0;
        memset(buffer, 0, static_cast<size_t>(capacity));
        return kEndedWithSession;
    }
    result.assign(authLine);
    *received = sink.received > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sink.received);
    long status = request.status();
    if (rc != CURLE_OK && endedTooLong(rc, sink.over)) {
        KLOG_ERR(kTooLarge, static_cast<size_t>(llLimit));
        memset(buffer, 0, static_cast<size_t>(capacity));
        return static_cast<int32_t>(kErrBadReply);
    }
    if (rc != CURLE_OK) {
        KLOG_ERR("Http curl perform fail. retcode : %d. Download fail, retcode : %d", static_cast<int>(rc),
                 static_cast<int>(status));
        return mapCurlError(rc);
    }
    if (status != 200 && status != 401) {
        // An error page is no picture.
        KLOG_ERR("Http get picture fail, status : %d", static_cast<int>(status));
        memset(buffer, 0, static_cast<size_t>(capacity));
        return kFailed;
    }
    if (sink.received > sink.capacity) {
        KLOG_ERR("Not enough memory.BufferSize:%d. RealSize:%d", capacity, *received);
        return kFailed;
    }
    return kOk;
}

int32_t CHttp::httpPostFile(const char *url, const char *localPath, const char *user, const char *password,
                            CTransferCancel *cancel)
{
    if (localPath == nullptr) {
        KLOG_ERR("Http post file. Invalid param, pszFile : %p", static_cast<const void *>(localPath));
        return kFailed;
    }
    CUploadFile file;
    const int32_t dwOpened = file.open(localPath);
    if (dwOpened != 0) {
        KLOG_ERR("Http post file. Open file fail, pszFile : %s", localPath);
        return dwOpened;
    }
    return httpPostFile(url, file, user, password, cancel);
}

int32_t CHttp::httpPostFile(const char *url, CUploadFile &file, const char *user, const char *password,
                            CTransferCancel *cancel)
{
    if (!file.seek(0)) {
        KLOG_ERR("Http post file. Invalid param, file not open, url : %s", url != nullptr ? url : "");
        return kFailed;
    }
    CurlRequest request;
    CURL *curl = request.handle();
    if (curl == nullptr) {
        KLOG_ERR("curl_easy_init fail, pCurlHandle : %p", static_cast<void *>(curl));
        return kFailed;
    }
    if (url == nullptr ||
        !addHeaders(request, {"Content-Type: application/octet-stream", kConnClose, kUserAgentSlot}, nullptr)) {
        return kFailed;
    }
    setCommonOptions(curl, url);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(file.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &CHttp::readFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, &seekFile);
    curl_easy_setopt(curl, CURLOPT_SEEKDATA, &file);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request.headers());
    DiscardSink sink;
    sink.limit = s_replyLimit.load();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    setTimeouts(curl, 0, fileTimeOut());
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    if (user != nullptr && user[0] != '\0' && password != nullptr) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user);
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password);
        // Digest only, as the login: a server that asks for Basic would get
        // the password in clear, so it gets no credentials and refuses. The
        // file goes first without credentials (a server that asks for none
        // takes it at once), and again only to answer a Digest challenge.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_DIGEST | CURLAUTH_ONLY));
    }
    bool bEnded = false;
    CURLcode rc = runTransfer(curl, cancel, bEnded);
    int32_t dwEnded = 0;
    if (uploadEnded(bEnded, file, rc, dwEnded)) {
        return dwEnded;
    }
    long status = request.status();
    if (rc != CURLE_OK && sink.over) {
        KLOG_ERR(kTooLarge, sink.limit);
        return static_cast<int32_t>(kErrBadReply);
    }
    if (rc != CURLE_OK || status != 200) {
        KLOG_ERR("Http curl perform fail. retcode : %d. Upload fail, retcode : %d", static_cast<int>(rc),
                 static_cast<int>(status));
        return rc != CURLE_OK ? mapCurlError(rc) : kFailed;
    }
    return kOk;
}

int32_t CHttp::httpPostFileByForm(const char *url, const char *header, const char *localPath, std::string &result,
                                  CTransferCancel *cancel, long *status)
{
    return postForm(url, header, localPath, "file", 0, fileTimeOut(), true, false, cancel, result, status);
}

int32_t CHttp::httpPostMimeAll(const char *url, const char *header, const char *localPath, std::string &result,
                               CTransferCancel *cancel, long *status)
{
    return postForm(url, header, localPath, "filename", normalTimeOut(), normalTimeOut(), false, true, cancel, result,
                    status);
}

}  // namespace ns_Velkit
