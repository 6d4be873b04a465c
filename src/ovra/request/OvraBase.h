// COvraBase: the base of every per-area Ovra request object. Its verbs carry
// every Ovra request: URL from the login record and the path, a pre-emptive
// Digest line from the device's challenge cache, one HTTP exchange, one
// answered challenge (Digest, else Basic unless the session already speaks
// Digest, else 11201) with the cache updated, one resend, and the JSON reply
// envelope.
//
// Envelope outputs: *ppCreatedID (only when the reply has CreatedID), *ppData
// and *ppRoot are written on 0 and on the accepted statuses 11201, 11211 and
// 3; the caller then owns *ppRoot and deletes it with cJSON_Delete.
//
// How a verb reads the envelope (COvraManager::parseResponse) is its
// Envelope: a device status is the code (but the accepted ones), a
// challenge after the answered one is 11201, and a reply without the
// envelope (no JSON object, no Response or no Data) is 202, unless the
// reading says otherwise.
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/bp/velkit_def.h"
#include "common/bp/http_multi.h"
#include "common/bp/transfer_cancel.h"
#include "src/core/DevLoginInfo.h"
#include "src/core/digest_cache.h"

namespace ns_Velkit {

// Method codes of ovraHttpWithoutParse.
enum : uint32_t {
    kOvraMethodPut = 1,
    kOvraMethodPost = 2,
    kOvraMethodGet = 3,
    kOvraMethodDelete = 4,
};

class COvraBase {
public:
    enum class Envelope {
        Strict,
        // A device status is only logged: Data present is 0.
        IgnoreStatus,
        // Every reply the envelope parser rejects, a device status
        // included, is 202 (a refusal of the credentials stays 11201).
        StrictAs202,
        // A reply without the envelope under an HTTP status other than
        // 2xx is the device's refusal, KORVAL_E_DEVICE_REFUSED; under 2xx
        // it stays 202.
        RefusedByStatus,
        // The device may leave the envelope out: a reply without it under
        // 2xx is 0 (done, and nothing to say), under any other status
        // KORVAL_E_DEVICE_REFUSED.
        Optional,
    };

    COvraBase();
    ~COvraBase();
    COvraBase(const COvraBase &) = delete;
    COvraBase &operator=(const COvraBase &) = delete;

    void setLoginInfo(const DevLoginInfo &stLoginInfo);
    DevLoginInfo getLoginInfo();
    // The device's challenge cache. It belongs to the device object and
    // outlives this object; without one every request starts unanswered.
    void setDigestCache(OvraDigestCache *pCache);
    // The cancel of the session's file transfers (its hub's): the verbs that
    // send or fetch a file hand it to the HTTP client, so that the session's
    // logout ends them with 101200. Without one they end at their time-outs.
    void setFileTransfers(CTransferCancel *pCancel);
    std::string getRealm();
    std::string getAddress();
    std::string getLocalAddress();

    // ---- the verbs; pszPath is the request path with its query ------------
    uint32_t ovraGetByHeader(const char *pszPath, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);
    uint32_t ovraGetByHeaderWithTime(const char *pszPath, uint32_t udwTimeOut, cJSON **ppCreatedID, cJSON **ppData,
                                     cJSON **ppRoot);
    // pszUrl is a full picture address; it is also the digest uri. No
    // credentials go to a host or port other than the device's own.
    uint32_t ovraGetImageDataByHeader(const char *pszUrl, int32_t dwCapacity, char *pBuffer, int32_t *pdwReceived);
    // With a file name the body goes to that file; without one the whole
    // reply text is handed back in strReply. In both forms a status other
    // than 200 fails (-1, or 11201 when the resend is refused again) and
    // leaves no file and strReply as it was. A file is at most udwLimit
    // bytes (0: the reply bound, as a picture; CHttp::httpGetFileByHeader),
    // a longer one fails with 202.
    uint32_t ovraGetFileByHeader(const char *pszUri, const char *pszUrl, const char *pszFileName,
                                 std::string &strReply, size_t udwLimit = 0);
    uint32_t ovraPutAll(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                        cJSON **ppRoot, Envelope enEnvelope = Envelope::Strict);
    uint32_t ovraPutAllSetDiskMode(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                                   cJSON **ppRoot);
    uint32_t ovraPutByHeader(const char *pszPath, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);
    uint32_t ovraPutWithTime(const char *pszPath, const char *pszBody, uint32_t udwTimeOut, cJSON **ppCreatedID,
                             cJSON **ppData, cJSON **ppRoot);
    uint32_t ovraPostAll(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                         cJSON **ppRoot);
    uint32_t ovraPostAllIgnoreStatus(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                                     cJSON **ppRoot);
    uint32_t ovraPostWithTime(const char *pszPath, const char *pszBody, uint32_t udwTimeOut, cJSON **ppCreatedID,
                              cJSON **ppData, cJSON **ppRoot);
    uint32_t ovraPostMimeAll(const char *pszPath, const char *pszFileName, cJSON **ppCreatedID, cJSON **ppData,
                             cJSON **ppRoot);
    uint32_t ovraPostFileByForm(const char *pszPath, const char *pszFileName, cJSON **ppCreatedID, cJSON **ppData,
                                cJSON **ppRoot, Envelope enEnvelope = Envelope::Strict);
    uint32_t ovraDeleteAll(const char *pszPath, const char *pszBody, cJSON **ppCreatedID, cJSON **ppData,
                           cJSON **ppRoot);
    uint32_t ovraDeleteByHeader(const char *pszPath, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);
    uint32_t ovraDeleteWithTime(const char *pszPath, const char *pszBody, uint32_t udwTimeOut, cJSON **ppCreatedID,
                                cJSON **ppData, cJSON **ppRoot);
    // ovraGetByHeader and ovraPutAll as steps (common/bp/http_multi.h), for
    // a loop that runs many requests at once: the same requests, log lines
    // and codes. Once they are over, result() gives the verb's code and its
    // envelope outputs. The area object must outlive its steps; null when
    // there is no memory.
    class CVerbSteps;
    std::unique_ptr<CVerbSteps> ovraGetByHeaderSteps(const char *pszPath);
    std::unique_ptr<CVerbSteps> ovraPutAllSteps(const char *pszPath, const char *pszBody);

    // udwMethod: 1 PUT, 2 POST, 3 GET, 4 DELETE; the reply text goes to the
    // caller unparsed. Any other method gives -1 before anything is sent.
    uint32_t ovraHttpWithoutParse(const char *pszPath, uint32_t udwMethod, const char *pszBody,
                                  std::string &strReply);

    // "HTTP://%s:%hu%s" from the address and port of a login record.
    static std::string buildUrl(const DevLoginInfo &stLoginInfo, const std::string &strPath);
    // True when a full URL names the record's own host and port.
    static bool isDeviceUrl(const DevLoginInfo &stLoginInfo, const std::string &strUrl);
    // The code of a reply to an authenticated request that parsed to
    // udwParseRet: refused again (a challenge) with no envelope to tell more,
    // typically a wrong user or password, is 11201.
    static uint32_t refusedAnswerCode(const std::string &strReply, uint32_t udwParseRet);

protected:
    // True once the device has authenticated this session with Digest: a
    // nonce in hand (strNonce, or the device's cache). Such a session never
    // answers a Basic challenge, which would put the password on the wire.
    bool digestEstablished(const std::string &strNonce) const;
    // Stores a challenge that the area read itself (the login) in the
    // device's cache; an empty strRealm is filled from the cache.
    void storeLoginChallenge(const std::string &strNonce, const std::string &strQop, const std::string &strAlgorithm,
                             std::string &strRealm);

    using Sender = std::function<int32_t(const char *pszUrl, const char *pszHeader, std::string &strReply)>;
    enum class FailText { Plain, WithoutParse };

    struct ExchangeResult {
        uint32_t udwRet = 0;
        bool bResent = false;           // a challenge was answered and the request sent again
        bool bChallengedAgain = false;  // the resend was answered by another challenge
    };

    // Steps shared by every verb: cache, pre-emptive line, send, one answered
    // challenge, cache update, resend. The sender carries the request (the
    // area's HTTP client or a connection of its own).
    ExchangeResult exchange(const char *pszVerb, const char *pszTag, const std::string &strUri, const std::string &strUrl,
                            bool bCredentialsAllowed, FailText enFailText, const Sender &send,
                            std::string &strReply);

    // exchange() in steps, for a caller that sends by itself: exchangeBegin()
    // gives the line of the first request (or ends the exchange, its result
    // in the state, before anything is sent); exchangeAnswer() takes each reply
    // and answers true with the line to send again, or false once the
    // exchange is over (its result in the state).
    struct ExchangeState {
        ExchangeState(const char *pszVerbIn, const char *pszTagIn, std::string strUriIn, std::string strUrlIn,
                      bool bAllowed, FailText enText)
            : pszVerb(pszVerbIn),
              pszTag(pszTagIn),
              strUri(std::move(strUriIn)),
              strUrl(std::move(strUrlIn)),
              bCredentialsAllowed(bAllowed),
              enFailText(enText)
        {
        }
        const char *pszVerb;
        const char *pszTag;
        std::string strUri;
        std::string strUrl;
        bool bCredentialsAllowed;
        FailText enFailText;
        DevLoginInfo stLogin;
        std::string strNonce;
        std::string strQop;
        std::string strAlgorithm;
        ExchangeResult stResult;
    };
    std::string exchangeBegin(ExchangeState &st);
    bool exchangeAnswer(ExchangeState &st, int32_t dwRet, const std::string &strReply, std::string &strLine);
    // The exchange ends failed (11201) where the Digest answer due cannot be
    // written (digestAuthorization): nothing more is sent.
    static void unwritableAnswer(ExchangeState &st);

private:
    // A sender that also tells the reply's HTTP status (CHttp::kNoStatus
    // when none came).
    using StatusSender =
        std::function<int32_t(const char *pszUrl, const char *pszHeader, std::string &strReply, long &lStatus)>;
    uint32_t envelopeVerb(const char *pszVerb, const char *pszTag, const char *pszPath, const StatusSender &send,
                          Envelope enEnvelope, bool bSpacedText, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);
    // The envelope of a reply that came back with that HTTP status, its
    // failure logged.
    uint32_t envelopeOf(const char *pszVerb, const std::string &strUrl, const std::string &strReply, long lStatus,
                        Envelope enEnvelope, bool bSpacedText, cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);

    RWLock m_oLoginLock;
    DevLoginInfo m_stLoginInfo;
    OvraDigestCache *m_pDigestCache = nullptr;
    CTransferCancel *m_pFileTransfers = nullptr;
};

class COvraBase::CVerbSteps : public CHttpSteps {
public:
    // pszBody null: a GET.
    CVerbSteps(COvraBase &area, const char *pszVerb, const char *pszTag, const char *pszPath, const char *pszBody);
    std::unique_ptr<CHttpTransfer> next() override;
    void take(int32_t dwRet, std::string &strReply) override;
    // As the verb answers, once next() gave null.
    uint32_t result(cJSON **ppCreatedID, cJSON **ppData, cJSON **ppRoot);

private:
    COvraBase &m_area;
    ExchangeState m_state;
    bool m_bPut;
    std::string m_strBody;
    std::string m_strLine;
    std::string m_strReply;
    bool m_bOver = false;
    uint32_t m_udwRet = 0;
};

}  // namespace ns_Velkit
