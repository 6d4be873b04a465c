// The structured data of one object, read through the device into a query
// list against the simulated device.
#include <string>

#include "common/bp/mem_management.h"
#include "smart/smart_fixture.h"
#include "src/core/QueryLists.h"
#include "src/core/VudAdaice.h"

using namespace smart_test;

namespace {

class StructData : public SmartTest {
protected:
    ns_Velkit::CVudAdaice &dev() { return *static_cast<ns_Velkit::CVudAdaice *>(lpUserID); }
};

TEST_F(StructData, OneObjectQueuedWithItsCountsCutToItsLists)
{
    struct Case {
        const char *name;
        UINT32 type;
        UINT32 id;
        std::string reply;
        std::string request;
        size_t queued;
        UINT32 faces;
        UINT32 images;
    };
    const Case kCases[] = {
        {"types and IDs signed", 4294967295u, 2147483648u, "{}",
         "GET /OVRA/V1.0/Smart/MixDetection/Structure?ObjectType=-1&ObjectID=-2147483648", 0, 0, 0},
        {"faces above their list", 1, 7,
         R"({"StructureDataInfo":{"ObjInfo":{"FaceNum":3,"FaceInfoList":[{"FaceID":1},{"FaceID":2}]},)"
         R"("ImageNum":1,"ImageInfoList":[{"Index":1,"Size":8,"Data":"aGVsbG8="}]}})",
         "GET /OVRA/V1.0/Smart/MixDetection/Structure?ObjectType=1&ObjectID=7", 1, 2, 1},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reply(c.reply);
        size_t udwLive = MEM_LiveCount();
        {
            ns_Velkit::CStructDataInfoList list;
            EXPECT_EQ(dev().getStructInfo(c.type, c.id, &list), 0u);
            EXPECT_EQ(sent(), c.request);
            ASSERT_EQ(list.size(), c.queued);
            if (c.queued != 0) {
                const StructDataInfo &st = list.front();
                EXPECT_EQ(st.udwFaceNum, c.faces);
                EXPECT_EQ(st.pstFaceInfoList[1].udwFaceID, 2u);
                EXPECT_EQ(st.udwImageNum, c.images);
                EXPECT_EQ(st.pstImageInfoList[0].udwSize, 5u);
            }
        }
        EXPECT_EQ(MEM_LiveCount(), udwLive);  // the list freed what its record owned
    }
    reply("{}", 60001);
    ns_Velkit::CStructDataInfoList list;
    EXPECT_NE(dev().getStructInfo(1, 1, &list), 0u);
    EXPECT_TRUE(list.empty());
}

}  // namespace
