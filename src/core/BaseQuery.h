// Query lists: the whole result of one Find, held behind a find handle and
// drained record by record by FindNext without asking the device again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "common/bp/velkit_def.h"
#include "common/base/korval_errors.h"

namespace ns_Velkit {

// What one call gathers at most. The lists of real devices run to a few
// thousand entries; a device whose list never ends (a Total it never
// reaches, one reply of a hundred thousand entries) is stopped by these
// bounds rather than by the memory or the patience of the caller. One list
// holds at most kQueryListMaxEntries records and at most kQueryListMaxBytes
// of them, so a list of large records holds fewer (queryListCapacity). The
// bytes are the list's whole account (CBaseQuery::bytesHeld): its entries,
// the texts a device sends for them (takeTextBytes), however they are cut
// for the records, and every block its records own (nested arrays,
// pictures, compared persons, the objects of a result), which the readers
// ask the list for before they allocate it (queryFillTakes). One walk of a
// paged list asks at most kListWalkMaxPages pages. A call that goes past
// them fails with kErrBadReply, as a reply past its byte bound does, unless
// its request hands the caller counts that tell what it got (a page's Num
// beside its Total): those cut the page and say so (cutAtBound).
constexpr size_t kQueryListMaxEntries = 65536;
constexpr size_t kQueryListMaxBytes = size_t{64} << 20;
constexpr uint32_t kListWalkMaxPages = 512;

// What one entry of a list of Rec takes: the record, and the two links and
// the allocator's header of its node.
template <typename Rec>
constexpr size_t queryEntryBytes()
{
    return sizeof(Rec) + 4 * sizeof(void *);
}

template <typename Rec>
constexpr size_t queryListCapacity()
{
    return std::max<size_t>(1, std::min(kQueryListMaxEntries, kQueryListMaxBytes / queryEntryBytes<Rec>()));
}

class CBaseQuery {
public:
    CBaseQuery() = default;
    virtual ~CBaseQuery() = default;
    CBaseQuery(const CBaseQuery &) = delete;
    CBaseQuery &operator=(const CBaseQuery &) = delete;

    // Held while a FindNext looks at the front record and takes it, so that
    // two threads on one handle never take the same record.
    std::mutex &walkLock() { return m_walkLock; }

    // Whether a record, or a block one of its records was to own, was
    // refused because the list was full; overflowed: and the Find fails for
    // it (the device sent more than one call holds), as it does unless the
    // list cuts its page at the bound. Set by the appends and the asks
    // below, read once the list is filled (by the thread that fills it).
    bool full() const { return m_bFull; }
    bool overflowed() const { return m_bOverflowed; }
    void markOverflowed()
    {
        m_bFull = true;
        m_bOverflowed = true;
    }
    // The page this list takes tells the caller what came: a record that
    // does not fit ends the page there, and the Find goes on with what it
    // holds. The reader stops once the list is full().
    void cutAtBound() { m_bCutsAtBound = true; }

    // What the list holds: its entries, the texts taken for them and the
    // blocks its records own (while the list is filled, the tracked blocks
    // the filling thread allocated since the fill began and still holds,
    // CQueryFill; afterwards what they were when it ended).
    uint64_t bytesHeld() const;
    // Whether udwBytes more fit the bound: true, or the list is (now) full
    // (refuse()) and the answer is false.
    bool takeBytes(uint64_t udwBytes)
    {
        if (m_bFull || udwBytes > kQueryListMaxBytes || bytesHeld() > kQueryListMaxBytes - udwBytes) {
            refuse();
            return false;
        }
        return true;
    }

    // The texts a device sends for the records count toward the list's
    // bytes as they come, whole, before they are cut to what a record
    // takes: past kQueryListMaxBytes the list is full and the answer is
    // false, as for a record past the bound.
    bool takeTextBytes(size_t udwBytes)
    {
        m_udwTextBytes += udwBytes;
        if (bytesHeld() > kQueryListMaxBytes) {
            refuse();
            return false;
        }
        return true;
    }

    // For the appends below: a record refused (a list that cuts its page
    // fails too when it holds nothing, its first record being more than a
    // list holds), an entry added or taken.
    void refuse()
    {
        m_bFull = true;
        m_bOverflowed = m_bOverflowed || !m_bCutsAtBound || m_udwEntryBytes == 0;
    }
    void addEntryBytes(size_t udwBytes) { m_udwEntryBytes += udwBytes; }
    void dropEntryBytes(size_t udwBytes) { m_udwEntryBytes -= std::min(m_udwEntryBytes, udwBytes); }

private:
    friend class CQueryFill;

    std::mutex m_walkLock;
    bool m_bFull = false;
    bool m_bOverflowed = false;
    bool m_bCutsAtBound = false;
    bool m_bFilling = false;
    size_t m_udwEntryBytes = 0;
    size_t m_udwTextBytes = 0;
    uint64_t m_udwOwnedBytes = 0;  // when the fill ended
};

// The fill of a list by one device operation, on the calling thread (the
// Find's frame makes it): while it lasts, the list is the thread's list
// being filled, and every tracked block the thread allocates and still holds
// counts toward the list's bytes, as what its records own. A fill ends with
// the list's bytes settled; one past the bound (a block no reader asked for)
// leaves the list full. One list at a time is filled on a thread.
class CQueryFill {
public:
    explicit CQueryFill(CBaseQuery &list);
    ~CQueryFill();
    CQueryFill(const CQueryFill &) = delete;
    CQueryFill &operator=(const CQueryFill &) = delete;

private:
    CBaseQuery &m_list;
};

// Asked by a reader before it allocates a block that a record of a list is to
// own (an array of as many entries as the device sent, a picture, a record
// of its own): whether udwBytes fit the list the calling thread fills. False
// makes that list full (the reader leaves the block out and the record goes
// with the list's answer). True when the thread fills no list.
bool queryFillTakes(uint64_t udwBytes);

// Removes the memory-tracker record of a query list and deletes it through
// its virtual destructor.
void deleteTrackedQuery(CBaseQuery *pQuery);

// One array that a record owns: a count and a pointer to count elements
// allocated with the tracked array allocator. The caller's copy of such a
// record holds, per array, its capacity (the count on input) and its buffer.
struct QueryArrayField {
    size_t countOffset;
    size_t dataOffset;
    size_t elementSize;
    void (*freeArray)(void *);
    const char *missingText;  // logged when the caller gives a capacity but no buffer
};

template <typename E>
void queryFreeArray(void *p)
{
    KV_DELETE_ARRAY(static_cast<E *>(p));
}

// The description of one owned array of record type Rec, for
// QueryRecordArrays<Rec>::fields().
#define KV_QUERY_ARRAY(Rec, countField, dataField, text)                                                  \
    ns_Velkit::QueryArrayField                                                                            \
    {                                                                                                     \
        offsetof(Rec, countField), offsetof(Rec, dataField), sizeof(*static_cast<Rec *>(nullptr)->dataField), \
            &ns_Velkit::queryFreeArray<std::remove_pointer_t<decltype(Rec::dataField)>>, text             \
    }

// A record type owns no arrays unless this is specialised for it, with
// kOwnsArrays true and a static fields() that returns a reference to a
// static container of KV_QUERY_ARRAY descriptions (a std::array).
template <typename Rec>
struct QueryRecordArrays {
    static constexpr bool kOwnsArrays = false;
};

namespace query_detail {
inline uint32_t &countAt(void *rec, const QueryArrayField &f)
{
    return *reinterpret_cast<uint32_t *>(static_cast<char *>(rec) + f.countOffset);
}
inline void *&dataAt(void *rec, const QueryArrayField &f)
{
    return *reinterpret_cast<void **>(static_cast<char *>(rec) + f.dataOffset);
}

template <typename Rec>
void freeOwnedArrays(Rec &rec)
{
    if constexpr (QueryRecordArrays<Rec>::kOwnsArrays) {
        for (const QueryArrayField &f : QueryRecordArrays<Rec>::fields()) {
            void *&data = dataAt(&rec, f);
            if (data != nullptr) {
                f.freeArray(data);
                data = nullptr;
            }
            countAt(&rec, f) = 0;
        }
    } else {
        (void)rec;
    }
}
}  // namespace query_detail

// What a record still owns when its list goes without handing it out: the
// arrays of QueryRecordArrays by default; a record that owns a tree of
// buffers specialises this to free the whole tree.
template <typename Rec>
struct QueryRecordRelease {
    static void release(Rec &rec) { query_detail::freeOwnedArrays(rec); }
};

// Every record a query list takes goes through these, so that every list
// has the bound. An append to a full list refuses the record: what the
// record owns is released (the list had taken it over), the query list is
// full (and overflowed, unless it cuts its page) and the answer is false.
// owner is the query list the record list belongs to; what a record owns
// counts in its bytes already when it comes (its reader allocated it during
// the fill), so a record whose blocks do not fit is refused with them, and
// so is one a block of which was refused (the list is full since).
template <typename Rec>
size_t queryRoom(const CBaseQuery &owner, const std::list<Rec> &lst)
{
    if (owner.full() || lst.size() >= queryListCapacity<Rec>()) {
        return 0;
    }
    const uint64_t udwHeld = owner.bytesHeld();
    const uint64_t udwLeft = udwHeld < kQueryListMaxBytes ? kQueryListMaxBytes - udwHeld : 0;
    return static_cast<size_t>(
        std::min<uint64_t>(queryListCapacity<Rec>() - lst.size(), udwLeft / queryEntryBytes<Rec>()));
}

template <typename Rec, typename Given>
bool queryAppend(CBaseQuery &owner, std::list<Rec> &lst, Given &&rec)
{
    if (queryRoom(owner, lst) == 0) {
        Rec refused(std::forward<Given>(rec));
        QueryRecordRelease<Rec>::release(refused);
        owner.refuse();
        return false;
    }
    lst.push_back(std::forward<Given>(rec));
    owner.addEntryBytes(queryEntryBytes<Rec>());
    return true;
}

// A value-initialised record built in place at the back (some records are
// far too large for a stack); null when the list is full.
template <typename Rec>
Rec *queryEmplace(CBaseQuery &owner, std::list<Rec> &lst)
{
    if (queryRoom(owner, lst) == 0) {
        owner.refuse();
        return nullptr;
    }
    lst.emplace_back();
    owner.addEntryBytes(queryEntryBytes<Rec>());
    return &lst.back();
}

// Of udwSent entries a page holds, those a caller who asked udwLimit (0 for
// no limit) takes.
inline uint32_t queryLimited(uint32_t udwSent, uint32_t udwLimit)
{
    return udwLimit != 0 && udwLimit < udwSent ? udwLimit : udwSent;
}

// The query list of one record type. Records are appended at the back by
// the device operation and taken from the front, so the application sees
// them in the order the device delivered them. Arrays owned by records that
// are never drained are freed with the list.
template <typename Rec>
class CQueryList : public CBaseQuery {
public:
    using Record = Rec;

    CQueryList() = default;
    ~CQueryList() override
    {
        for (Rec &rec : m_lstRecord) {
            QueryRecordRelease<Rec>::release(rec);
        }
    }

    // false, and the record released, when the list is full (queryAppend).
    bool push(const Rec &rec) { return queryAppend(*this, m_lstRecord, rec); }
    bool push(Rec &&rec) { return queryAppend(*this, m_lstRecord, std::move(rec)); }
    Rec *emplace() { return queryEmplace(*this, m_lstRecord); }
    // The records the list still takes, owning nothing.
    size_t room() const { return queryRoom(*this, m_lstRecord); }
    // What a page that hands the caller its counts takes of the udwSent
    // entries it holds: no more than the caller asked (udwLimit, 0 for no
    // limit) and the list still takes. Such a page cuts at the bound: its
    // reader stops once the list is full, and its Num says what came.
    uint32_t pageCount(uint32_t udwSent, uint32_t udwLimit)
    {
        cutAtBound();
        return static_cast<uint32_t>(std::min<size_t>(queryLimited(udwSent, udwLimit), room()));
    }
    // Appends a record for each of up to udwCount items of a chain from
    // pFirst on (a reply's array, each item's next the one after it; the
    // chain's end ends it too), each filled by read(pItem, rec) (0, or the
    // reader's code). Reading ends once the list is full, a record, or a
    // block one was to own, refused there: the page ends, or the Find fails,
    // as the list says. The reader's first code (0 when the list was full),
    // what that record holds released; the records appended go to
    // *pudwTaken.
    template <typename Item, typename Read>
    uint32_t readItems(const Item *pFirst, uint32_t udwCount, Read &&read, uint32_t *pudwTaken = nullptr)
    {
        uint32_t udwTaken = 0;
        uint32_t udwRet = 0;
        for (const Item *pItem = pFirst; pItem != nullptr && udwTaken < udwCount && !full(); pItem = pItem->next) {
            Rec rec{};
            udwRet = read(pItem, rec);
            if (udwRet != 0 || full()) {
                QueryRecordRelease<Rec>::release(rec);
                udwRet = full() ? 0 : udwRet;
                break;
            }
            if (!push(std::move(rec))) {
                break;
            }
            ++udwTaken;
        }
        if (pudwTaken != nullptr) {
            *pudwTaken = udwTaken;
        }
        return udwRet;
    }
    size_t size() const { return m_lstRecord.size(); }
    bool empty() const { return m_lstRecord.empty(); }
    Rec &front() { return m_lstRecord.front(); }
    // Removes the front record without freeing its arrays (their ownership
    // has gone to whoever took them).
    void popFront()
    {
        m_lstRecord.pop_front();
        dropEntryBytes(queryEntryBytes<Rec>());
    }

    std::list<Rec> m_lstRecord;
};

// Declares a query-list class of one record type. Every family has its own
// class, so that a find handle of one family is never drained as another.
#define KV_QUERY_LIST(Class, Rec)                          \
    class Class : public ns_Velkit::CQueryList<Rec> {      \
    public:                                                \
        Class() = default;                                 \
        ~Class() override = default;                       \
    }

// What a FindNext family answers when the handle's device has no such list
// and when the list is drained, and what it logs for a handle no device
// holds (101200).
struct FindFamily {
    uint32_t udwNotFoundCode;
    const char *pszNotFoundText;  // with the find handle
    uint32_t udwEndCode;
    const char *pszEndText;       // with the list size
    const char *pszNoHandleText = "Invalid FindHandle : %p";
};
constexpr const char *kFindHandleNotExistText = "Find handle not exist : %p";
constexpr const char *kThisHandleNotExistText = "This handle not exist, find handle : %p";
constexpr const char *kFindEndText = "Find end, list size : %d";
constexpr FindFamily kFamilyEnd11{KORVAL_E_FIND_LIST_GONE, kFindHandleNotExistText, KORVAL_E_FIND_END, kFindEndText};
constexpr FindFamily kFamilyEnd205{KORVAL_E_FIND_HANDLE, kThisHandleNotExistText, KORVAL_E_FIND_HANDLE, kFindEndText};

// A list as a FindNext holds it: a list that is closed, or whose device
// logs out, while a FindNext still reads it goes when that FindNext is done.
using QueryHold = std::shared_ptr<CBaseQuery>;

// A device's own table of query lists: find handle -> list. The table owns
// the lists. Both device classes keep one.
class CQueryMap {
public:
    CQueryMap() = default;
    ~CQueryMap();  // frees the lists still held
    CQueryMap(const CQueryMap &) = delete;
    CQueryMap &operator=(const CQueryMap &) = delete;

    // Takes ownership of the tracked list; an existing key keeps its entry.
    void addFindHandle(void *lpFindHandle, CBaseQuery *pQuery);
    QueryHold getFindHandle(void *lpFindHandle);
    void eraseFindHandle(void *lpFindHandle);
    void clearQueryMap();
    size_t size();

private:
    RWLock m_lock;
    std::map<void *, QueryHold> m_mapQuery;
};

}  // namespace ns_Velkit
