// The library's one-shot HTTP client over libcurl's easy interface.
//
// Every operation opens its own easy handle and its own connection
// ("Connection: close"), performs one request, and hands back a library
// code: 0 success, 200 could not connect, 114 timed out, 102 a URL of a
// scheme other than http and https (every transfer and redirect is held to
// those two), 202 a reply longer than the client keeps (the transfer ends as
// soon as it passes the bound, and nothing of it is handed back), -1
// anything else. The operations that send or fetch a file take the cancel of
// the session they serve (common/bp/transfer_cancel.h): it ends them at once,
// wherever they wait, with 101200 (KORVAL_E_DEVICE_NOT_FOUND, the session is
// gone), and one that comes first sends nothing. The uploads open the
// caller's file themselves (common/bp/upload_file.h): a path that is not a
// regular file gives 102 and one that cannot be opened -1, with nothing
// sent; a file that cannot be read to the length it had when opened ends the
// transfer as cut, 114. Operations that keep the authentication line hand back a text that starts
// with the reply's last "WWW-Authenticate:" header line (line end included)
// when there was one, so that the caller can answer a Digest or Basic
// challenge and send again. The verbs that hand back a reply's text also
// tell its HTTP status when asked (status: -1 when none came), so that a
// caller can tell an error page from a reply that only says little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/base/korval_errors.h"

namespace ns_Velkit {

class CTransferCancel;
class CUploadFile;

// One request of a verb set up on its own easy handle. Run on the calling
// thread (perform) or handed to a curl multi handle by a loop that runs many
// at once (CHttpMulti), it is the same request as the blocking verb of that
// name and ends with the same code and result.
class CHttpTransfer {
public:
    virtual ~CHttpTransfer() = default;
    // The CURL easy handle.
    virtual void *easyHandle() = 0;
    // The code of the transfer that libcurl ended with curlCode; result()
    // then holds what the blocking verb hands back.
    virtual int32_t finish(int32_t curlCode) = 0;
    virtual std::string &result() = 0;
    // Runs it on the calling thread and finishes it.
    int32_t perform();
};

class CHttp {
public:
    // Library codes besides KORVAL_E_CONNECT_FAILED and KORVAL_E_TIMEOUT.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kFailed = -1;
    // The status told when no reply (or no status line) came.
    static constexpr long kNoStatus = -1;
    // A status of success (2xx).
    static bool successStatus(long status) { return status >= 200 && status <= 299; }

    static constexpr uint32_t kDefaultTimeOut = 10;       // seconds
    static constexpr uint32_t kDefaultFileTimeOut = 300;  // seconds
    static constexpr uint32_t kDiskModeTimeOut = 20;      // seconds
    static constexpr size_t kAuthLineSize = 1024;
    // The longest reply held in memory until setReplyLimit raises it: room
    // for the largest Ovra lists and pictures in JSON, and for every ONVIF
    // page. A picture read into a caller's buffer is counted up to it (to
    // tell the size needed), and a picture downloaded to a file is bounded
    // by it.
    static constexpr size_t kDefaultReplyLimit = 64u << 20;
    // The longest file of other kinds a device hands over: a configuration
    // file (a backup's files together), a video wall's calibration or screen
    // parameter file; and a diagnosis package, which carries the device's
    // logs.
    static constexpr size_t kDeviceFileLimit = 64u << 20;
    static constexpr size_t kDiagnosisFileLimit = 256u << 20;

    // Body only, appended to output.
    static int32_t httpGet(const char *url, std::string &output);

    // url: the full URL; header: the caller's extra line (an "Authorization:"
    // line, or empty / a blank for none); body: a zero-terminated text (null
    // is sent as empty); result: replaced by authentication line + reply.
    static int32_t httpGetByHeader(const char *url, const char *header, std::string &result, long *status = nullptr);
    static int32_t httpGetByHeaderWithTime(const char *url, const char *header, uint32_t seconds,
                                           std::string &result, long *status = nullptr);
    // As httpGetByHeader for a file's bytes: a status other than 200 gives -1
    // and an empty result; 401 gives 0 with the challenge.
    static int32_t httpGetBodyByHeader(const char *url, const char *header, std::string &result,
                                       CTransferCancel *cancel = nullptr);
    // httpGetByHeader, httpPutAll and a SOAP POST as transfers; null (logged)
    // when one cannot be set up. The SOAP POST sends the request's own lines
    // (its content type, its action), waits seconds for connection and
    // transfer, and its result carries the status line and the headers.
    static std::unique_ptr<CHttpTransfer> transferGetByHeader(const char *url, const char *header);
    static std::unique_ptr<CHttpTransfer> transferPutAll(const char *url, const char *header, const char *body);
    static std::unique_ptr<CHttpTransfer> transferSoapPost(const char *url, const std::vector<std::string> &lines,
                                                           const std::string &body, uint32_t seconds);
    // The result also carries the status line and the headers before the body.
    static int32_t httpPostAll(const char *url, const char *header, const char *body, std::string &result,
                               long *status = nullptr);
    static int32_t httpPostWithTime(const char *url, const char *header, const char *body, uint32_t seconds,
                                    std::string &result, long *status = nullptr);
    // No body; the result carries the status line and the headers.
    static int32_t httpPutByHeader(const char *url, const char *header, std::string &result,
                                   long *status = nullptr);
    static int32_t httpPutAll(const char *url, const char *header, const char *body, std::string &result,
                              long *status = nullptr);
    // 20 s for connection and transfer, whatever the configured time-outs.
    static int32_t httpPutAllSetDiskMode(const char *url, const char *header, const char *body,
                                         std::string &result, long *status = nullptr);
    static int32_t httpPutWithTime(const char *url, const char *header, const char *body, uint32_t seconds,
                                   std::string &result, long *status = nullptr);
    // Body " "; the result carries the status line and the headers.
    static int32_t httpDeleteByHeader(const char *url, const char *header, std::string &result,
                                      long *status = nullptr);
    static int32_t httpDeleteAll(const char *url, const char *header, const char *body, std::string &result,
                                 long *status = nullptr);
    static int32_t httpDeleteWithTime(const char *url, const char *header, const char *body, uint32_t seconds,
                                      std::string &result, long *status = nullptr);

    // Downloads the body into localPath: into a new file beside it, which
    // replaces localPath only once the whole body has come with status 200,
    // so that any failure leaves nothing and a file at localPath as it was.
    // A status other than 200 gives -1; 401 gives 0 with the challenge in
    // result. A body longer than limit (0: the reply bound, getReplyLimit),
    // or one announced so, fails with 202.
    static int32_t httpGetFileByHeader(const char *url, const char *header, const char *localPath,
                                       std::string &result, size_t limit = 0, CTransferCancel *cancel = nullptr);
    // Downloads a picture into buffer (cleared to capacity first). received
    // ends as the reply's full length; a picture larger than capacity gives
    // -1, and so does a status other than 200 (401 gives 0 and the challenge).
    static int32_t ovraGetImageDataByHeader(const char *url, const char *header, int32_t capacity, char *buffer,
                                            int32_t *received, std::string &result,
                                            CTransferCancel *cancel = nullptr);
    // POSTs the file's bytes; with a user name (and a password) they
    // authenticate with Digest only, never in clear. Success needs status 200.
    static int32_t httpPostFile(const char *url, const char *localPath, const char *user, const char *password,
                                CTransferCancel *cancel = nullptr);
    // The same for a file the caller has opened, sent from its start.
    static int32_t httpPostFile(const char *url, CUploadFile &file, const char *user, const char *password,
                                CTransferCancel *cancel = nullptr);
    // Multipart form with one file part named "file"; file time-out.
    static int32_t httpPostFileByForm(const char *url, const char *header, const char *localPath,
                                      std::string &result, CTransferCancel *cancel = nullptr, long *status = nullptr);
    // Multipart form with one file part named "filename"; normal time-out.
    static int32_t httpPostMimeAll(const char *url, const char *header, const char *localPath,
                                   std::string &result, CTransferCancel *cancel = nullptr, long *status = nullptr);

    // libcurl result -> library code.
    static int32_t mapCurlError(int32_t curlCode);

    // Process-wide settings read by every request when it is set up.
    static void setTimeOut(uint32_t normalSeconds, uint32_t fileSeconds);
    static uint32_t getTimeOut();
    static uint32_t getFileTimeOut();
    // The longest reply held in memory (at least kDefaultReplyLimit).
    static void setReplyLimit(size_t bytes);
    static size_t getReplyLimit();
    // "User-Agent: Manager%d-%s"; sent on every request from then on.
    static void setManagerType(int32_t managerType, const char *version);
    static void setUserAgentLine(const std::string &line);
    static std::string getUserAgentLine();

    // Callbacks handed to libcurl.
    static size_t headerCallback(char *data, size_t size, size_t count, void *authLine);
    // output: the client's bounded text sink.
    static size_t writeToString(char *data, size_t size, size_t count, void *output);
    // sink: the download's part file and its bound.
    static size_t writeToFile(char *data, size_t size, size_t count, void *sink);
    static size_t writeToBuffer(char *data, size_t size, size_t count, void *sink);
    // file: the upload's CUploadFile. A read that fails ends the transfer.
    static size_t readFromFile(char *data, size_t size, size_t count, void *file);
};

}  // namespace ns_Velkit
