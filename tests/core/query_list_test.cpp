// The query-list walk (Find, FindNext, FindClose) over several families,
// through the export frame.
#include <array>
#include <cstring>

#include "KorvalSDK.h"
#include "core_fixture.h"
#include "src/api/core/export_frame.h"
#include "src/core/QueryLists.h"

// A record that owns two arrays, the way the permission and member families'
// records do.
struct TestPermission {
    uint32_t udwMajor;
    uint32_t udwOrgNum;
    uint32_t *pudwOrgList;
    uint32_t udwChannelNum;
    uint32_t *pudwChlList;
    uint8_t abyReserved[32];
};

template <>
struct ns_Velkit::QueryRecordArrays<TestPermission> {
    static constexpr bool kOwnsArrays = true;
    static const std::array<QueryArrayField, 2> &fields()
    {
        static const std::array<QueryArrayField, 2> kFields = {
            KV_QUERY_ARRAY(TestPermission, udwOrgNum, pudwOrgList, "pstPermissionInfo->pudwOrgList is NULL"),
            KV_QUERY_ARRAY(TestPermission, udwChannelNum, pudwChlList, "pstPermissionInfo->pudwChlList is NULL"),
        };
        return kFields;
    }
};

struct TestOrg {
    uint32_t udwID;
    char szName[64];
};

namespace core_test {

KV_QUERY_LIST(CTestPermissionList, TestPermission);
KV_QUERY_LIST(CTestOrgList, TestOrg);
KV_QUERY_LIST(CTestChannelList, SDKInfo);

// A family: its list class, how the device fills a record, and what its
// FindNext answers.
struct SdkInfoFamily {
    using List = CSDKInfoList;
    using Rec = SDKInfo;
    static constexpr FindFamily kFamily = QueryFamilyOf<CSDKInfoList>::kFamily;
    static Rec make(uint32_t i)
    {
        Rec rec{};
        snprintf(rec.szType, sizeof(rec.szType), "kit-%u", i);
        snprintf(rec.szVersion, sizeof(rec.szVersion), "1.%u", i);
        return rec;
    }
    static uint32_t id(const Rec &rec) { return static_cast<uint32_t>(atoi(rec.szType + 4)); }
    static void prepare(Rec &) {}
};

struct OrgFamily {
    using List = CTestOrgList;
    using Rec = TestOrg;
    static constexpr FindFamily kFamily{KORVAL_E_FIND_HANDLE, kThisHandleNotExistText, KORVAL_E_FIND_HANDLE,
                                        "KORVAL_FindNextOrgInfo, Find end, list size : %d"};
    static Rec make(uint32_t i)
    {
        Rec rec{};
        rec.udwID = i;
        snprintf(rec.szName, sizeof(rec.szName), "org %u", i);
        return rec;
    }
    static uint32_t id(const Rec &rec) { return rec.udwID; }
    static void prepare(Rec &) {}
};

// The three families whose handle-unknown code is 4.
struct ChannelFamily {
    using List = CTestChannelList;
    using Rec = SDKInfo;
    static constexpr FindFamily kFamily{kErrFindHandleAbsentShort, kFindHandleNotExistText, KORVAL_E_FIND_END,
                                        kFindEndText};
    static Rec make(uint32_t i) { return SdkInfoFamily::make(i); }
    static uint32_t id(const Rec &rec) { return SdkInfoFamily::id(rec); }
    static void prepare(Rec &) {}
};

struct PermissionFamily {
    using List = CTestPermissionList;
    using Rec = TestPermission;
    static constexpr FindFamily kFamily{KORVAL_E_FIND_LIST_GONE, kFindHandleNotExistText, KORVAL_E_FIND_END, kFindEndText};
    static Rec make(uint32_t i)
    {
        Rec rec{};
        rec.udwMajor = i;
        rec.udwOrgNum = i + 1;
        rec.pudwOrgList = KV_NEW_ARRAY(uint32_t, rec.udwOrgNum);
        for (uint32_t k = 0; k < rec.udwOrgNum; ++k) {
            rec.pudwOrgList[k] = 100 * i + k;
        }
        rec.udwChannelNum = 2;
        rec.pudwChlList = KV_NEW_ARRAY(uint32_t, 2);
        rec.pudwChlList[0] = 7;
        rec.pudwChlList[1] = 8;
        return rec;
    }
    static uint32_t id(const Rec &rec) { return rec.udwMajor; }
    static void prepare(Rec &rec)
    {
        static thread_local uint32_t aOrgs[16];
        static thread_local uint32_t aChls[16];
        rec.udwOrgNum = 16;
        rec.pudwOrgList = aOrgs;
        rec.udwChannelNum = 16;
        rec.pudwChlList = aChls;
    }
};

template <typename Family>
class QueryWalk : public ContextTest {
protected:
    using List = typename Family::List;
    using Rec = typename Family::Rec;

    void SetUp() override
    {
        ContextTest::SetUp();
        m_udwLiveBefore = MEM_LiveCount();
        m_pDevice = login();
    }

    LPVOID find(uint32_t udwCount, uint32_t udwAnswer = 0)
    {
        return findList<List>(KV_SITE, m_pDevice, {KV_ARG(m_pDevice)}, [&](CVudAdaice &, List &list) {
            for (uint32_t i = 0; i < udwCount; ++i) {
                list.push(Family::make(i));
            }
            return udwAnswer;
        });
    }
    BOOL next(LPVOID lpFindHandle, Rec *pRecord)
    {
        return findNext<List>(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle), KV_ARG(pRecord)}, Family::kFamily,
                              pRecord);
    }
    BOOL close(LPVOID lpFindHandle) { return findClose(KV_SITE, lpFindHandle, {KV_ARG(lpFindHandle)}); }

    // Lists and the arrays of their records are all gone.
    void expectNothingLeft(size_t udwDevices = 1) { EXPECT_EQ(MEM_LiveCount(), m_udwLiveBefore + udwDevices); }

    size_t m_udwLiveBefore = 0;
    CVudAdaice *m_pDevice = nullptr;
};

using Families = ::testing::Types<SdkInfoFamily, OrgFamily, ChannelFamily, PermissionFamily>;
TYPED_TEST_SUITE(QueryWalk, Families);

TYPED_TEST(QueryWalk, RecordsComeInDeviceOrderThenTheEndCodeRepeats)
{
    LPVOID lpFindHandle = this->find(3);
    ASSERT_NE(lpFindHandle, nullptr);
    for (uint32_t i = 0; i < 3; ++i) {
        typename TestFixture::Rec rec{};
        TypeParam::prepare(rec);
        ASSERT_EQ(this->next(lpFindHandle, &rec), TRUE) << i;
        EXPECT_EQ(TypeParam::id(rec), i);
    }
    for (int again = 0; again < 2; ++again) {
        typename TestFixture::Rec rec{};
        s_pSingleObj->setLastError(0);
        LogWatch log;
        EXPECT_EQ(this->next(lpFindHandle, &rec), FALSE);
        EXPECT_EQ(KORVAL_GetLastError(), TypeParam::kFamily.udwEndCode);
        EXPECT_TRUE(log.saw("Find end, list size : 0"));
    }
    EXPECT_EQ(this->close(lpFindHandle), TRUE);
    this->expectNothingLeft();
}

TYPED_TEST(QueryWalk, EmptyResultEndsAtOnceAndLeavesTheRecordAlone)
{
    LPVOID lpFindHandle = this->find(0);
    ASSERT_NE(lpFindHandle, nullptr);
    typename TestFixture::Rec rec;
    std::memset(&rec, 0xA5, sizeof(rec));
    typename TestFixture::Rec before = rec;
    EXPECT_EQ(this->next(lpFindHandle, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), TypeParam::kFamily.udwEndCode);
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof(rec)), 0);
    EXPECT_EQ(this->close(lpFindHandle), TRUE);
}

TYPED_TEST(QueryWalk, SecondCloseIsAnUnknownHandle)
{
    LPVOID lpFindHandle = this->find(2);
    ASSERT_NE(lpFindHandle, nullptr);
    EXPECT_EQ(this->close(lpFindHandle), TRUE);
    this->expectNothingLeft();  // undrained records and their arrays went with the list
    LogWatch log;
    EXPECT_EQ(this->close(lpFindHandle), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_TRUE(log.saw("Invalid FindHandle : "));
    typename TestFixture::Rec rec{};
    EXPECT_EQ(this->next(lpFindHandle, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
}

TYPED_TEST(QueryWalk, HandleOfALoggedOutDevice)
{
    LPVOID lpFindHandle = this->find(2);
    ASSERT_NE(lpFindHandle, nullptr);
    this->logout(this->m_pDevice);
    this->expectNothingLeft(0);
    typename TestFixture::Rec rec{};
    EXPECT_EQ(this->next(lpFindHandle, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_EQ(this->close(lpFindHandle), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    s_pSingleObj->removeFindHandle(lpFindHandle);
}

TYPED_TEST(QueryWalk, HandleItsDeviceNoLongerHolds)
{
    LPVOID lpFindHandle = this->find(1);
    ASSERT_NE(lpFindHandle, nullptr);
    this->m_pDevice->eraseFindHandle(lpFindHandle);  // gone on the device's side only
    typename TestFixture::Rec rec{};
    EXPECT_EQ(this->next(lpFindHandle, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), TypeParam::kFamily.udwNotFoundCode);
    EXPECT_EQ(this->close(lpFindHandle), TRUE);
}

TYPED_TEST(QueryWalk, FailedFindLeavesNothingBehind)
{
    EXPECT_EQ(this->find(2, 11), nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), 11u);
    this->expectNothingLeft();
}

TYPED_TEST(QueryWalk, ArgumentsBeforeLookups)
{
    LPVOID lpFindHandle = this->find(1);
    ASSERT_NE(lpFindHandle, nullptr);
    EXPECT_EQ(this->next(lpFindHandle, nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    typename TestFixture::Rec rec{};
    EXPECT_EQ(this->next(nullptr, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(this->close(nullptr), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_INVALID_PARAM);
    EXPECT_EQ(this->close(lpFindHandle), TRUE);
}

// ---------------------------------------------------------------- one family's specifics

using PermissionWalk = QueryWalk<PermissionFamily>;

TEST_F(PermissionWalk, SmallCapacityWritesTheNeededCountsAndKeepsTheRecord)
{
    LPVOID lpFindHandle = find(1);
    ASSERT_NE(lpFindHandle, nullptr);
    uint32_t aOrgs[1] = {};
    uint32_t aChls[4] = {};
    TestPermission rec{};
    rec.udwOrgNum = 0;  // the record has one organisation
    rec.pudwOrgList = aOrgs;
    rec.udwChannelNum = 4;
    rec.pudwChlList = aChls;
    EXPECT_EQ(next(lpFindHandle, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NEED_MORE_MEMORY);
    EXPECT_EQ(rec.udwOrgNum, 1u);
    EXPECT_EQ(rec.udwChannelNum, 2u);

    // A capacity without a buffer.
    rec.udwOrgNum = 1;
    rec.pudwOrgList = nullptr;
    rec.udwChannelNum = 4;
    LogWatch log;
    EXPECT_EQ(next(lpFindHandle, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_NULL_OBJECT);
    EXPECT_TRUE(log.saw("pstPermissionInfo->pudwOrgList is NULL"));

    // Large enough: the same record.
    rec.pudwOrgList = aOrgs;
    EXPECT_EQ(next(lpFindHandle, &rec), TRUE);
    EXPECT_EQ(rec.udwMajor, 0u);
    EXPECT_EQ(rec.udwOrgNum, 1u);
    EXPECT_EQ(rec.pudwOrgList, aOrgs);
    EXPECT_EQ(aOrgs[0], 0u);
    EXPECT_EQ(rec.udwChannelNum, 2u);
    EXPECT_EQ(rec.pudwChlList, aChls);
    EXPECT_EQ(aChls[0], 7u);
    EXPECT_EQ(aChls[1], 8u);
    EXPECT_EQ(aChls[2], 0u);
    EXPECT_EQ(next(lpFindHandle, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_END);
    EXPECT_EQ(close(lpFindHandle), TRUE);
    expectNothingLeft();
}

// A list holds its bound and no more: a record past it is refused, what it
// owns is freed, and the Find answers 202 with no handle left behind.
TEST_F(PermissionWalk, AFullListRefusesRecordsAndItsFindFails)
{
    const size_t udwCapacity = queryListCapacity<TestPermission>();
    EXPECT_EQ(udwCapacity, kQueryListMaxEntries);
    // Large records are bounded by the bytes they take.
    EXPECT_LE(queryListCapacity<ZRSequencePlanInfo>() * sizeof(ZRSequencePlanInfo), kQueryListMaxBytes);
    EXPECT_GE(queryListCapacity<ZRSequencePlanInfo>(), 100u);
    LogWatch log;
    LPVOID lpFindHandle =
        findList<CTestPermissionList>(KV_SITE, m_pDevice, {}, [&](CVudAdaice &, CTestPermissionList &list) {
            for (size_t i = 0; i < udwCapacity; ++i) {
                EXPECT_TRUE(list.push(TestPermission{})) << i;
            }
            EXPECT_EQ(list.room(), 0u);
            EXPECT_FALSE(list.overflowed());
            const size_t udwLive = MEM_LiveCount();
            TestPermission stExtra{};
            stExtra.udwOrgNum = 1;
            stExtra.pudwOrgList = KV_NEW_ARRAY(uint32_t, 1);
            EXPECT_FALSE(list.push(stExtra));
            EXPECT_EQ(list.emplace(), nullptr);
            EXPECT_EQ(MEM_LiveCount(), udwLive);
            EXPECT_TRUE(list.overflowed());
            EXPECT_EQ(list.size(), udwCapacity);
            return 0u;
        });
    EXPECT_EQ(lpFindHandle, nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);
    EXPECT_TRUE(log.saw("the device sent more than one list holds"));
    expectNothingLeft();
}

// What records own counts toward the list's 64 MiB as they are read: an
// array the device names is asked of the list before it is allocated, and
// one past the room is never allocated; the list is full from then on. A
// list that fails past its bound answers 202; one whose page says what came
// keeps the records before the one that did not fit, unless it took none.
TEST_F(PermissionWalk, WhatRecordsOwnCountsTowardTheListsBytes)
{
    constexpr uint32_t kOrgs = (1u << 20) / sizeof(uint32_t);  // 1 MiB a record
    auto fill = [&](CTestPermissionList &list, uint32_t udwFirstOrgs) {
        for (uint32_t i = 0; i < 100; ++i) {
            TestPermission st{};
            st.udwOrgNum = i == 0 ? udwFirstOrgs : kOrgs;
            st.pudwOrgList = newClearedArray<uint32_t>(st.udwOrgNum);
            if (st.pudwOrgList == nullptr) {
                EXPECT_TRUE(list.full());
                EXPECT_FALSE(list.push(st));
                return i;
            }
            EXPECT_TRUE(list.push(st)) << i;
            EXPECT_LE(list.bytesHeld(), kQueryListMaxBytes);
        }
        return 100u;
    };
    // Outside a fill nothing is asked.
    EXPECT_TRUE(queryFillTakes(uint64_t{1} << 40));
    const size_t udwLive = MEM_LiveCount();
    uint32_t udwTaken = 0;
    LPVOID lpFindHandle =
        findList<CTestPermissionList>(KV_SITE, m_pDevice, {}, [&](CVudAdaice &, CTestPermissionList &list) {
            udwTaken = fill(list, kOrgs);
            EXPECT_TRUE(list.overflowed());
            EXPECT_EQ(list.emplace(), nullptr);
            return 0u;
        });
    EXPECT_GE(udwTaken, 60u);
    EXPECT_LT(udwTaken, 64u);
    EXPECT_EQ(lpFindHandle, nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);
    EXPECT_EQ(MEM_LiveCount(), udwLive);

    // A reader that answers it had no memory for the refused block fails the
    // Find with 202 as well.
    EXPECT_EQ(findList<CTestPermissionList>(KV_SITE, m_pDevice, {},
                                            [&](CVudAdaice &, CTestPermissionList &list) {
                                                return fill(list, kOrgs) < 100 ? KORVAL_E_NO_MEMORY : 0u;
                                            }),
              nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);

    lpFindHandle = findList<CTestPermissionList>(KV_SITE, m_pDevice, {}, [&](CVudAdaice &, CTestPermissionList &list) {
        EXPECT_EQ(list.pageCount(100, 0), 100u);
        udwTaken = fill(list, kOrgs);
        EXPECT_FALSE(list.overflowed());
        return 0u;
    });
    ASSERT_NE(lpFindHandle, nullptr);
    EXPECT_GE(udwTaken, 60u);
    EXPECT_LT(udwTaken, 64u);
    EXPECT_EQ(close(lpFindHandle), TRUE);

    // The first record alone more than a list holds: nothing to cut to.
    EXPECT_EQ(findList<CTestPermissionList>(KV_SITE, m_pDevice, {},
                                            [&](CVudAdaice &, CTestPermissionList &list) {
                                                (void)list.pageCount(100, 0);
                                                EXPECT_EQ(fill(list, 65u << 20 >> 2), 0u);
                                                return 0u;
                                            }),
              nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), kErrBadReply);
    expectNothingLeft();
}

using SdkInfoWalk = QueryWalk<SdkInfoFamily>;

TEST_F(SdkInfoWalk, HandleOfAnotherFamilyIsNotThisFamilysList)
{
    LPVOID lpOrgHandle = findList<CTestOrgList>(KV_SITE, m_pDevice, {}, [](CVudAdaice &, CTestOrgList &list) {
        list.push(OrgFamily::make(1));
        return 0u;
    });
    ASSERT_NE(lpOrgHandle, nullptr);
    SDKInfo rec{};
    LogWatch log;
    EXPECT_EQ(findNext<CSDKInfoList>(KV_SITE, lpOrgHandle, {}, &rec), FALSE);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_FIND_LIST_GONE);
    EXPECT_TRUE(log.saw("Find handle not exist : "));
    EXPECT_EQ(findClose(KV_SITE, lpOrgHandle, {}), TRUE);
}

TEST_F(SdkInfoWalk, UnknownDeviceForFind)
{
    void *pUnknown = reinterpret_cast<void *>(0x7777);
    LogWatch log;
    EXPECT_EQ(findList<CSDKInfoList>(KV_SITE, pUnknown, {KV_ARG(pUnknown)},
                                     [](CVudAdaice &, CSDKInfoList &) { return 0u; }),
              nullptr);
    EXPECT_EQ(KORVAL_GetLastError(), KORVAL_E_DEVICE_NOT_FOUND);
    EXPECT_TRUE(log.saw("Not find the device userID : "));
    expectNothingLeft();
}

}  // namespace core_test
