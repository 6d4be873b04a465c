// The frame of an Ovra area request: the path, one verb of the area object,
// the record mapped in or out (or a JSON body the method built, or a reply it
// reads itself), the verb's failure logged as
// "operation fail, retcode : %d" under the area method's own name, and the
// reply tree freed on every road. With it an area method is its path and its
// record's description:
//
//   uint32_t CMediaOVRA::getVideoStreamInfoList(int32_t dwChn, VideoStreamList &stList)
//   {
//       OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Media/Video/Streams/DetailInfos", dwChn);
//       return OVRA_GET_RECORD(path, kStreamList, stList);
//   }
//   uint32_t CMediaOVRA::setVideoStreamInfoList(int32_t dwChn, const VideoStreamList &stList)
//   {
//       OvraPath<1024> path("/OVRA/V1.0/Channels/%d/Media/Video/Streams/DetailInfos", dwChn);
//       return OVRA_SEND_RECORD(OvraVerb::Put, path, kStreamList, stList, false, udwOmit);
//   }
#pragma once

#include <cjson/cJSON.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/base/korval_errors.h"
#include "common/bp/log_writer.h"
#include "src/ovra/request/OvraBase.h"
#include "src/ovra/request/ovra_mapping.h"

namespace ns_Velkit {

// A request path formatted into a fixed buffer: always cut and terminated
// inside it. Caller texts in a path are percent-encoded first
// (COvraManager::urlEncode).
template <size_t N>
class OvraPath {
public:
    OvraPath() = default;
    explicit OvraPath(const char *pszFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, pszFormat);
        std::vsnprintf(m_szPath, N, pszFormat, args);
        va_end(args);
    }
    const char *c_str() const { return m_szPath; }
    operator const char *() const { return m_szPath; }

private:
    char m_szPath[N] = {};
};

// A prefix and a caller's text as its one query value, percent-encoded so
// that the text can add no parameter and change no path: false when the
// whole does not fit (a cut text would name something else).
bool ovraQueryPath(const char *pszPrefix, const char *pszText, char *pszPath, size_t udwSize);

enum class OvraVerb { Get, Put, Post, Delete };

// Where an area method logs from.
struct OvraCallSite {
    const char *pszFile;
    int32_t dwLine;
    const char *pszFunction;
};
#define OVRA_HERE ::ns_Velkit::OvraCallSite{KORVAL_FILE, __LINE__, __func__}

// A null argument of an area method: 102, logged as the method's
// "Invalid param, <name> : (nil)".
uint32_t ovraNullArgument(const void *p, const char *pszName, const OvraCallSite &site);
// Inside an area method: returns that when the pointer is null.
#define OVRA_REQUIRE(p)                                               \
    do {                                                              \
        if ((p) == nullptr) {                                         \
            return ::ns_Velkit::ovraNullArgument((p), #p, OVRA_HERE); \
        }                                                             \
    } while (0)

// One verb over the area object: 0, or the verb's code (logged). On 0 the
// caller owns *ppRoot (may be null) and deletes it.
uint32_t ovraExchange(COvraBase &area, OvraVerb enVerb, const char *pszPath, const char *pszBody,
                      const OvraCallSite &site, cJSON **ppData, cJSON **ppRoot);
// The same through the verb's WithTime form: udwTimeOut seconds as both the
// connect and the total time-out (0: the HTTP layer's own time-outs).
uint32_t ovraExchangeWithTime(COvraBase &area, OvraVerb enVerb, const char *pszPath, const char *pszBody,
                              uint32_t udwTimeOut, const OvraCallSite &site, cJSON **ppData, cJSON **ppRoot);

// The reply tree of one area request held for the reader and freed on every
// road.
class OvraReply {
public:
    OvraReply() = default;
    ~OvraReply() { cJSON_Delete(m_pRoot); }
    OvraReply(const OvraReply &) = delete;
    OvraReply &operator=(const OvraReply &) = delete;

    const cJSON *data() const { return m_pData; }
    // The envelope's CreatedID as an unsigned number: false (udwID as it
    // was) when the envelope carries none.
    bool createdID(uint32_t &udwID) const;

    cJSON *m_pData = nullptr;
    cJSON *m_pRoot = nullptr;
};

// One exchange whose reply the caller reads; an empty text is the body of
// the requests that send none.
inline uint32_t ovraAreaCall(COvraBase &area, OvraVerb enVerb, const char *pszPath, const std::string &strBody,
                             OvraReply &oReply, const OvraCallSite &site)
{
    return ovraExchange(area, enVerb, pszPath, strBody.c_str(), site, &oReply.m_pData, &oReply.m_pRoot);
}

// ovraAreaCall of a GET or a PUT as steps (common/bp/http_multi.h), for a
// loop that runs many requests at once; the area object must outlive them.
class COvraAreaCallSteps : public CHttpSteps {
public:
    COvraAreaCallSteps(COvraBase &area, OvraVerb enVerb, const char *pszPath, const std::string &strBody,
                       const OvraCallSite &site);
    std::unique_ptr<CHttpTransfer> next() override;
    void take(int32_t dwRet, std::string &strReply) override;
    // What ovraAreaCall answers, once next() gave null.
    uint32_t result(OvraReply &oReply);

private:
    std::unique_ptr<COvraBase::CVerbSteps> m_pVerb;
    OvraCallSite m_site;
};

// A JSON body the area method built, printed (formatted or not) into
// strBody and deleted: 0, or KORVAL_E_NO_MEMORY (logged) when it could not be
// built (null) or printed.
uint32_t ovraTakeBody(cJSON *pBody, bool bFormatted, std::string &strBody, const OvraCallSite &site);

// A JSON body the area method built, sent with the verb. The body is taken
// and deleted on every road. One that could not be built (null) or printed
// sends nothing and is KORVAL_E_NO_MEMORY. With a reply the caller reads its
// Data; without one the reply is freed here.
uint32_t ovraSendJson(COvraBase &area, OvraVerb enVerb, const char *pszPath, cJSON *pBody, bool bFormatted,
                      OvraReply *pReply, const OvraCallSite &site);

uint32_t ovraGetRecordFields(COvraBase &area, const char *pszPath, const OvraField *pFields, uint32_t udwCount,
                             void *pRec, const OvraCallSite &site);
uint32_t ovraSendRecordFields(COvraBase &area, OvraVerb enVerb, const char *pszPath, const OvraField *pFields,
                              uint32_t udwCount, const void *pRec, bool bFormatted, uint32_t udwOmit,
                              const OvraCallSite &site);

// A local file uploaded as a form to the path, its reply read as enEnvelope
// says; the reply carries nothing the caller reads. 0, or the verb's code
// (logged).
uint32_t ovraPostFile(COvraBase &area, const char *pszPath, const char *pszFile, const OvraCallSite &site,
                      COvraBase::Envelope enEnvelope = COvraBase::Envelope::Strict);

// A PUT that sends no body at all (not even an empty object); the reply
// carries nothing the caller reads. 0, or the verb's code (logged).
uint32_t ovraPutWithoutBody(COvraBase &area, const char *pszPath, const OvraCallSite &site);

// GET the path and read the reply's Data into the record.
template <size_t N, typename Rec>
uint32_t ovraGetRecord(COvraBase &area, const char *pszPath, const OvraField (&fields)[N], Rec &rec,
                       const OvraCallSite &site)
{
    return ovraGetRecordFields(area, pszPath, fields, static_cast<uint32_t>(N), &rec, site);
}
// PUT, POST or DELETE the record as the body; the reply's Data is not read.
template <size_t N, typename Rec>
uint32_t ovraSendRecord(COvraBase &area, OvraVerb enVerb, const char *pszPath, const OvraField (&fields)[N],
                        const Rec &rec, bool bFormatted, uint32_t udwOmit, const OvraCallSite &site)
{
    return ovraSendRecordFields(area, enVerb, pszPath, fields, static_cast<uint32_t>(N), &rec, bFormatted, udwOmit,
                                site);
}

// A record read from, or written to, the path of one channel (pszFormat
// holds the channel's one conversion, of the channel's own type). A null
// record is 102 (logged) and sends nothing.
template <size_t N, typename Chn, typename Rec>
uint32_t ovraGetChannelRecord(COvraBase &area, const char *pszFormat, Chn chn, const OvraField (&fields)[N], Rec *pRec,
                              const OvraCallSite &site)
{
    if (pRec == nullptr) {
        return ovraNullArgument(pRec, "pstRecord", site);
    }
    OvraPath<1024> path(pszFormat, chn);
    return ovraGetRecord(area, path, fields, *pRec, site);
}
template <size_t N, typename Chn, typename Rec>
uint32_t ovraSendChannelRecord(COvraBase &area, OvraVerb enVerb, const char *pszFormat, Chn chn,
                               const OvraField (&fields)[N], const Rec *pRec, bool bFormatted, uint32_t udwOmit,
                               const OvraCallSite &site)
{
    if (pRec == nullptr) {
        return ovraNullArgument(pRec, "pstRecord", site);
    }
    OvraPath<1024> path(pszFormat, chn);
    return ovraSendRecord(area, enVerb, path, fields, *pRec, bFormatted, udwOmit, site);
}

// Area methods that are one record over one path, written as rows (class,
// method, record, path, field table, for a PUT the body's form) instead of
// bodies. A null record is 102, logged as the method's.
//
//   OVRA_ROUTE_GET(CStorageOVRA, getRAIDStatus, RAIDStatus, "/OVRA/V1.0/Storage/RAID", kRAIDRead)
//
// defines getRAIDStatus(RAIDStatus *), a GET into the record;
// OVRA_ROUTE_PUT(..., bFormatted) a method taking const Rec *, a PUT of the
// record; OVRA_ROUTE_RECORD both. The _AT forms take a number first (a
// channel, an ID) and put it into the path, whose one conversion is of the
// number's type:
//
//   OVRA_ROUTE_RECORD_AT(CImageOVRA, getImageExposure, setImageExposure, uint32_t, ImageExposureCfg,
//                        "/OVRA/V1.0/Channels/%d/Image/Advanced/Exposure", kExposure, false)
#define OVRA_ROUTE_GET(Class, name, Rec, path, fields)                                 \
    uint32_t Class::name(Rec *pstRecord)                                               \
    {                                                                                  \
        OVRA_REQUIRE(pstRecord);                                                       \
        return ::ns_Velkit::ovraGetRecord(*this, path, fields, *pstRecord, OVRA_HERE); \
    }
#define OVRA_ROUTE_PUT(Class, name, Rec, path, fields, formatted)                                                     \
    uint32_t Class::name(const Rec *pstRecord)                                                                        \
    {                                                                                                                 \
        OVRA_REQUIRE(pstRecord);                                                                                      \
        return ::ns_Velkit::ovraSendRecord(*this, ::ns_Velkit::OvraVerb::Put, path, fields, *pstRecord, formatted, 0, \
                                           OVRA_HERE);                                                                \
    }
#define OVRA_ROUTE_RECORD(Class, getName, setName, Rec, path, fields, formatted) \
    OVRA_ROUTE_GET(Class, getName, Rec, path, fields)                            \
    OVRA_ROUTE_PUT(Class, setName, Rec, path, fields, formatted)
#define OVRA_ROUTE_GET_AT(Class, name, Num, Rec, format, fields)                                       \
    uint32_t Class::name(Num number, Rec *pstRecord)                                                   \
    {                                                                                                  \
        return ::ns_Velkit::ovraGetChannelRecord(*this, format, number, fields, pstRecord, OVRA_HERE); \
    }
#define OVRA_ROUTE_PUT_AT(Class, name, Num, Rec, format, fields, formatted)                                  \
    uint32_t Class::name(Num number, const Rec *pstRecord)                                                   \
    {                                                                                                        \
        return ::ns_Velkit::ovraSendChannelRecord(*this, ::ns_Velkit::OvraVerb::Put, format, number, fields, \
                                                  pstRecord, formatted, 0, OVRA_HERE);                       \
    }
#define OVRA_ROUTE_RECORD_AT(Class, getName, setName, Num, Rec, format, fields, formatted) \
    OVRA_ROUTE_GET_AT(Class, getName, Num, Rec, format, fields)                            \
    OVRA_ROUTE_PUT_AT(Class, setName, Num, Rec, format, fields, formatted)

// Inside an area method (this is the area object).
#define OVRA_GET_RECORD(path, fields, rec) ::ns_Velkit::ovraGetRecord(*this, path, fields, rec, OVRA_HERE)
#define OVRA_SEND_RECORD(verb, path, fields, rec, formatted, omit) \
    ::ns_Velkit::ovraSendRecord(*this, verb, path, fields, rec, formatted, omit, OVRA_HERE)
#define OVRA_SEND_JSON(verb, path, body, formatted, reply) \
    ::ns_Velkit::ovraSendJson(*this, verb, path, body, formatted, reply, OVRA_HERE)

}  // namespace ns_Velkit
