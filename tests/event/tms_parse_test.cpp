// TMS frames: how the bytes of a connection are cut into frames, what the
// parser reads from each family's XML and pictures, and the
// acknowledgements it writes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "src/event/tms_thread.h"
#include "src/onvif/xmlParse.h"
#include "tms_frames.h"

namespace {

using namespace ns_Velkit;
using namespace event_test;

// ---- the frame reader

struct ReaderCase {
    const char *pszName;
    // Each chunk is one append, as if it were one read from the socket.
    std::vector<std::string> chunks;
    std::vector<uint32_t> commands;  // of the frames handed out, in order
    // Counts the bytes passed over in all reads together; udwHeld counts what is still waiting
    // after the last one.
    size_t udwDropped;
    size_t udwHeld;
};

TEST(TmsFrameReader, CutsTheBytesIntoFrames)
{
    const std::string hb = heartbeat();
    std::string wrongTrailer = dataFrame(2011, "<x/>", {"abc"});
    // Only the last four bytes change, so the length still points to the end of the frame and the
    // trailer check alone can reject it.
    wrongTrailer.replace(wrongTrailer.size() - 4, 4, word(0x11111111));
    // 0xFFFFFFF8 plus the 12 bytes before the counted part is 4 in 32-bit arithmetic, so a size
    // check on the wrapped sum would take this for a tiny frame.
    const std::string wrapped = word(0x77AA77AA) + word(0xFFFFFFF8) + word(2) + word(101);
    // A length of 4 gives 16 bytes in total, which leaves no room for the trailer; the smallest
    // frame has a length of 8 and 20 bytes.
    const std::string tooShort = word(0x77AA77AA) + word(4) + word(2) + word(101);
    const std::string tooLong = word(0x77AA77AA) + word(CTmsFrameReader::kMaxFrame) + word(2) + word(101);
    // Pairs of a sync word and the largest length: each new pair decides
    // the one a frame before it, whatever is held.
    const std::string pair = word(0x77AA77AA) + word(CTmsFrameReader::kMaxFrame - 12);
    // Stops at the first multiple of 8 that reaches kMaxFrame. The first pair can then be judged:
    // a sync or length word stands where its trailer should be, so its 8 bytes go and pairs.size()
    // - 8 remain. Every further pair brings the buffer back to that size and costs one more pair.
    std::string pairs;
    while (pairs.size() < CTmsFrameReader::kMaxFrame) {
        pairs += pair;
    }
    std::vector<std::string> trickle = {pairs};
    trickle.insert(trickle.end(), 100000, pair);
    // A heartbeat has 52 bytes, so the numbers can be followed. Junk of 10 bytes loses 7 and keeps
    // 3, because a 4-byte sync word might begin in the last three. A rejected header costs its 16
    // bytes and the heartbeat behind it is still found. The wrong trailer costs the whole frame.
    const ReaderCase cases[] = {
        {"one frame", {hb}, {101}, 0, 0},
        {"two in one read", {hb + hb}, {101, 101}, 0, 0},
        {"split over three reads", {hb.substr(0, 3), hb.substr(3, 27), hb.substr(30)}, {101}, 0, 0},
        {"a frame and the start of the next", {hb + hb.substr(0, 20)}, {101}, 0, 20},
        {"bytes before the first frame", {"xyz12" + hb}, {101}, 5, 0},
        {"a length that wraps", {wrapped + hb}, {101}, 16, 0},
        {"a length below the header", {tooShort + hb}, {101}, 16, 0},
        {"a length over the largest frame", {tooLong + hb}, {101}, 16, 0},
        {"no trailer where the length puts it", {wrongTrailer + hb}, {101}, wrongTrailer.size(), 0},
        {"fewer bytes than a word", {"\x77\xAA"}, {}, 0, 2},
        {"junk without a sync word", {"0123456789"}, {}, 7, 3},
        {"a data frame between heartbeats", {hb + dataFrame(6061, "<a/>", {"p"}) + hb}, {101, 6061, 101}, 0, 0},
        {"a frame's worth of pairs, then a pair a read", trickle, {}, 8 + 100000 * 8, pairs.size() - 8},
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new reader for each case, as held bytes would otherwise run into the next one.
        CTmsFrameReader reader;
        std::vector<uint32_t> commands;
        size_t udwDropped = 0;
        for (const std::string &chunk : c.chunks) {
            reader.append(reinterpret_cast<const uint8_t *>(chunk.data()), chunk.size());
            const uint8_t *pFrame = nullptr;
            uint32_t udwLen = 0;
            // One read can complete several frames, so the reader is asked until it has no more.
            while (reader.next(pFrame, udwLen)) {
                std::string frame(reinterpret_cast<const char *>(pFrame), udwLen);
                // The length word leaves out the sync word, the length and the version, which are
                // 12 bytes together.
                EXPECT_EQ(wordAt(frame, 4) + 12, udwLen);
                commands.push_back(wordAt(frame, 12));
            }
            // takeDropped gives the bytes dropped since it was last asked, so the sum over all
            // reads is the total.
            udwDropped += reader.takeDropped();
        }
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(udwDropped, c.udwDropped);
        EXPECT_EQ(reader.held(), c.udwHeld);
        // A frame's room and a little more, however the reads came.
        EXPECT_LE(reader.capacity(), CTmsFrameReader::kMaxFrame + 256u * 1024);
    }
}

// ---- the parser

struct Parsed {
    int32_t dwRet = 0;
    std::string ack;
    TmsInterfaceData stData;
    std::string frame;  // the parse result points into it

    // Parses a frame and keeps it for as long as the result is used. The pointers are taken in the
    // body, after the bytes have moved to their final place; taken from the argument they could
    // dangle. A null pbAbandon means that the parse cannot be given up.
    explicit Parsed(std::string bytes, const std::atomic<bool> *pbAbandon = nullptr) : frame(std::move(bytes))
    {
        stData.pData = reinterpret_cast<const uint8_t *>(frame.data());
        stData.udwDataLen = static_cast<uint32_t>(frame.size());
        stData.pbAbandon = pbAbandon;
        uint8_t abAck[kTmsAckSize] = {};
        uint32_t udwAckLen = 0;
        dwRet = CXmlParse::parseTmsInterfaceData(stData, abAck, udwAckLen);
        // The length the parser reports decides what is kept, so a refused frame leaves an empty
        // string and not a zeroed buffer.
        ack.assign(reinterpret_cast<const char *>(abAck), udwAckLen);
    }
    // Releases what the parse allocated. It runs for refused and abandoned frames too, so it has
    // to cope with a result that was filled in part or not at all.
    ~Parsed() { freeTmsInterfaceData(stData); }
    // A copy would point into the other object's frame, and both destructors would free the same
    // lists.
    Parsed(const Parsed &) = delete;
    Parsed &operator=(const Parsed &) = delete;

    // The XML of a data acknowledgement after checking its frame.
    std::string ackXml(uint32_t udwAckCommand) const
    {
        // 24 bytes is an acknowledgement with empty XML: four header words, the XML length and the
        // trailer. The check is repeated as an if because EXPECT does not stop the function, and
        // the reads below would go past the end.
        EXPECT_GE(ack.size(), 24u);
        if (ack.size() < 24) {
            return std::string();
        }
        uint32_t udwXmlLen = wordAt(ack, 16);
        EXPECT_EQ(ack.size(), udwXmlLen + 24);
        EXPECT_EQ(wordAt(ack, 0), 0x77AA77AAu);
        // The 12 bytes on top of the XML are the command, the XML length word and the trailer.
        EXPECT_EQ(wordAt(ack, 4), udwXmlLen + 12);
        EXPECT_EQ(wordAt(ack, 8), 2u);
        EXPECT_EQ(wordAt(ack, 12), udwAckCommand);
        EXPECT_EQ(wordAt(ack, ack.size() - 4), 0x77AB77ABu);
        return ack.substr(20, udwXmlLen);
    }
};

// Builds the whole XML with its line ends, as the acknowledgement is compared byte by byte. The
// tag is CamID or DevID, depending on the command.
std::string ackText(const char *pszTag, const std::string &id, const std::string &record, uint32_t udwCommand)
{
    return std::string("<?xml version=\"1.0\"?>\r\n<Response>\r\n<") + pszTag + ">" + id + "</" + pszTag +
           ">\r\n<RecordID>" + record + "</RecordID>\r\n<Result>0</Result>\r\n<ReqCmdID>" +
           std::to_string(udwCommand) + "</ReqCmdID>\r\n<DBRecordID>0</DBRecordID>\r\n</Response>\r\n";
}

TEST(TmsParse, AHeartbeatIsEchoedWithCommand501)
{
    const std::string hb = heartbeat('x');
    Parsed p(hb);
    ASSERT_EQ(p.dwRet, 0);
    ASSERT_EQ(p.ack.size(), 52u);
    EXPECT_EQ(wordAt(p.ack, 12), 501u);
    // Everything but the command word at offset 12 comes back unchanged, fill bytes and trailer
    // included.
    EXPECT_EQ(p.ack.substr(0, 12), hb.substr(0, 12));
    EXPECT_EQ(p.ack.substr(16), hb.substr(16));
    // Bytes after the frame are not echoed.
    Parsed two(hb + hb);
    EXPECT_EQ(two.ack.size(), 52u);
    // An echo that would not fit the acknowledgement buffer is not sent.
    Parsed big(tmsFrame(101, std::string(500, 'b')));
    // The frame has 520 bytes: 500 of payload, 16 of header and 4 of trailer.
    EXPECT_EQ(big.dwRet, -1);
    EXPECT_TRUE(big.ack.empty());
}

TEST(TmsParse, RefusedFramesAreNotAcknowledged)
{
    std::string badSync = heartbeat();
    badSync[0] = 0x12;
    std::string cut = dataFrame(6061, heatMapXml(), {"p"});
    // Takes off the trailer and the last picture byte, while the length word still promises the
    // full frame.
    cut.resize(cut.size() - 5);
    std::string xmlPastEnd = tmsFrame(2011, word(1000) + "<Person/>" + word(0));
    // Each frame breaks one rule. Structured data needs XML and 1 to 10 pictures, or the frame is
    // refused outright. A heat map with 11 pictures is treated differently: it is acknowledged and
    // not delivered.
    const struct {
        const char *pszName;
        std::string frame;
    } cases[] = {
        {"sync word", badSync},
        {"version 4", tmsFrame(101, std::string(32, 'v'), 4)},
        {"shorter than its length", cut},
        {"shorter than a header", heartbeat().substr(0, 12)},
        {"unknown command", tmsFrame(999, std::string(32, 'u'))},
        {"XML past the frame", xmlPastEnd},
        {"structured data without pictures", dataFrame(2101, "<StructureInfo/>", {})},
        {"structured data with 11 pictures", dataFrame(2101, "<StructureInfo/>", std::vector<std::string>(11, "p"))},
        {"structured data without XML", dataFrame(2102, "", {"p"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszName);
        Parsed p(c.frame);
        EXPECT_EQ(p.dwRet, -1);
        EXPECT_TRUE(p.ack.empty());
    }
    // These two commands are accepted, unlike an unknown one, but they get no answer.
    for (uint32_t udwCommand : {2016u, 6010u}) {
        Parsed p(tmsFrame(udwCommand, std::string(8, 'a')));
        EXPECT_EQ(p.dwRet, 0) << udwCommand;
        EXPECT_TRUE(p.ack.empty()) << udwCommand;
    }
    // A parse given up (the server stops) answers nothing and keeps nothing.
    const std::atomic<bool> bAbandon{true};
    // The frame itself is valid, so the refusal can come from the flag alone.
    Parsed abandoned(dataFrame(2011, faceXml({0, 7}, 2, 1, faceElement(7, "1,2;3,4")), {"s", "f"}), &bAbandon);
    EXPECT_EQ(abandoned.dwRet, -1);
    EXPECT_TRUE(abandoned.ack.empty());
}

TEST(TmsParse, EachDataCommandIsAcknowledgedByItsTable)
{
    const std::string captureEnd =
        "<Message><CamID>cam-3</CamID><RecordID>end-1</RecordID><PassTime>t</PassTime><FaceID>4</FaceID>"
        "<FaceCaptureFinish>1</FaceCaptureFinish></Message>";
    const std::string face = faceXml({0, 7}, 2, 1, faceElement(7, "1,2;3,4"));
    // Car plates and structured data are answered with empty identifiers. The car plate XML does
    // hold cam-2 and cp-1, but the answer takes its texts from the face fields, which that command
    // does not fill. Heat maps are answered under DevID with their own values.
    const struct {
        uint32_t udwCommand;
        std::string xml;
        uint32_t udwAck;
        const char *pszTag;
        const char *pszID;
        const char *pszRecord;
    } cases[] = {
        {118, carPlateXml(), 16011, "CamID", "", ""},         {119, carPlateXml(), 16011, "CamID", "", ""},
        {2011, face, 6012, "CamID", "cam-1", "rec-9"},         {2012, face, 6012, "CamID", "cam-1", "rec-9"},
        {2015, captureEnd, 6014, "CamID", "cam-3", "end-1"},   {2101, "<StructureInfo/>", 16011, "CamID", "", ""},
        {2102, "<StructureInfo/>", 16011, "CamID", "", ""},    {6061, heatMapXml(), 16011, "DevID", "dev-7", "hm-1"},
        {6062, heatMapXml(), 16011, "DevID", "dev-7", "hm-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.udwCommand);
        Parsed p(dataFrame(c.udwCommand, c.xml, {"p1", "p2"}));
        ASSERT_EQ(p.dwRet, 0);
        EXPECT_EQ(p.ackXml(c.udwAck), ackText(c.pszTag, c.pszID, c.pszRecord, c.udwCommand));
    }
    // The end of a face capture is only acknowledged: nothing to deliver.
    Parsed end(dataFrame(2015, captureEnd, {}));
    // The picture count is what marks a message as having something to deliver, so 0 goes with the
    // fields below still being filled.
    EXPECT_EQ(end.stData.stPerson.udwPicNumber, 0u);
    EXPECT_EQ(end.stData.stPerson.udwFaceID, 4u);
    EXPECT_EQ(end.stData.stPerson.udwFaceCaptureFinish, 1u);
    EXPECT_STREQ(end.stData.stPerson.szPassTime, "t");
}

TEST(TmsParse, FaceSnapshotPicturesCarryTheirFaces)
{
    // A scene picture and a face picture; one face.
    Parsed one(dataFrame(2011, faceXml({0, 7}, 2, 1, faceElement(7, "10,20;30,40")), {"scene", "face7"}));
    ASSERT_EQ(one.dwRet, 0);
    EXPECT_EQ(one.ackXml(6012), ackText("CamID", "cam-1", "rec-9", 2011));
    const TmsPersonData &stPerson = one.stData.stPerson;
    ASSERT_EQ(stPerson.udwPicNumber, 2u);
    ASSERT_EQ(stPerson.udwImageCount, 2u);
    EXPECT_STREQ(stPerson.szCamID, "cam-1");
    EXPECT_STREQ(stPerson.szTollgateID, "gate");
    // With a single face both pictures carry its rectangle, even the scene picture, whose FaceID 0
    // matches no face. The position 10,20;30,40 is read as left, top, right and bottom.
    for (uint32_t i = 0; i < 2; ++i) {
        const TmsImageInfo &stImage = stPerson.pstImages[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(stImage.stFace.dwLeft, 10);
        EXPECT_EQ(stImage.stFace.dwTop, 20);
        EXPECT_EQ(stImage.stFace.dwRight, 30);
        EXPECT_EQ(stImage.stFace.dwBottom, 40);
        EXPECT_EQ(stImage.udwImageWidth, 640u);
        EXPECT_EQ(stImage.udwImageHeight, 480u);
    }
    // The data points into the frame and has no terminator, so the length has to be given.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(stPerson.pstImages[0].stPic.pData), 5), "scene");
    EXPECT_EQ(stPerson.pstImages[1].stPic.udwSize, 5u);
    EXPECT_EQ(stPerson.pstImages[0].udwFaceNum, 0u);  // image type 0
    EXPECT_EQ(stPerson.pstImages[1].udwFaceNum, 1u);  // image type 1
    EXPECT_STREQ(stPerson.pstImages[1].szPassTime, "t1");

    // Two faces: each picture the rectangle of its own face.
    Parsed two(dataFrame(2012,
                         faceXml({3, 4}, 2, 2, faceElement(3, "1,2;3,4") + faceElement(4, "5,6;7,8")),
                         {"a", "b"}));
    ASSERT_EQ(two.dwRet, 0);
    EXPECT_EQ(two.stData.stPerson.pstImages[0].stFace.dwLeft, 1);
    EXPECT_EQ(two.stData.stPerson.pstImages[1].stFace.dwLeft, 5);
    EXPECT_EQ(two.stData.stPerson.pstImages[1].stFace.dwBottom, 8);
    // Two faces of one FaceID: its picture carries the last.
    Parsed twice(dataFrame(2011, faceXml({5}, 1, 2, faceElement(5, "1,1;1,1") + faceElement(5, "9,9;9,9")), {"a"}));
    // The second face with ID 5 overwrites the first, so left is 9 and not 1.
    ASSERT_EQ(twice.stData.stPerson.udwImageCount, 1u);
    EXPECT_EQ(twice.stData.stPerson.pstImages[0].stFace.dwLeft, 9);
}

TEST(TmsParse, FaceSnapshotPictureCounts)
{
    // More pictures than described: the extra one is ignored.
    Parsed extra(dataFrame(2011, faceXml({1, 2}, 2, 1, faceElement(1, "0,0;1,1")), {"a", "b", "c"}));
    ASSERT_EQ(extra.dwRet, 0);
    EXPECT_EQ(extra.stData.stPerson.udwImageCount, 2u);
    // Fewer carried than described: those have no picture.
    Parsed fewer(dataFrame(2011, faceXml({1, 2, 3}, 3, 1, faceElement(1, "0,0;1,1")), {"a"}));
    ASSERT_EQ(fewer.dwRet, 0);
    // Three Image elements make three records even though one picture was sent; the other two have
    // size 0.
    ASSERT_EQ(fewer.stData.stPerson.udwImageCount, 3u);
    EXPECT_EQ(fewer.stData.stPerson.pstImages[0].stPic.udwSize, 1u);
    EXPECT_EQ(fewer.stData.stPerson.pstImages[2].stPic.udwSize, 0u);
    // Three described, two sent, two faces: the scene picture still carries
    // the last face.
    Parsed scene(dataFrame(2011, faceXml({0, 7}, 3, 2, faceElement(7, "1,2;3,4")), {"s", "f"}));
    // PicNumber says 3, but two elements and two pictures make two records. The announced number
    // is an upper limit and not the size of the list.
    ASSERT_EQ(scene.stData.stPerson.udwImageCount, 2u);
    EXPECT_EQ(scene.stData.stPerson.pstImages[0].stFace.dwLeft, 1);
    EXPECT_EQ(scene.stData.stPerson.pstImages[1].stFace.dwLeft, 1);
    // A count no element or picture backs makes no empty records.
    Parsed huge(dataFrame(2011, faceXml({1}, 4000000000u, 1, faceElement(1, "0,0;1,1")), {"a"}));
    // The announced 4000000000 must not size the list; the one element and its picture do.
    ASSERT_EQ(huge.dwRet, 0);
    EXPECT_EQ(huge.stData.stPerson.udwImageCount, 1u);
    // A picture size past the frame: not delivered, still acknowledged.
    std::string frame = dataFrame(2011, faceXml({1}, 1, 1, faceElement(1, "0,0;1,1")), {"abcd"});
    // The frame ends with the picture size, the 4 bytes abcd and the trailer, so the size word
    // starts 12 bytes from the end. It changes from 4 to 1000.
    frame.replace(frame.size() - 12, 4, word(1000));
    Parsed past(frame);
    ASSERT_EQ(past.dwRet, 0);
    EXPECT_EQ(past.stData.stPerson.udwPicNumber, 0u);
    EXPECT_EQ(past.ackXml(6012), ackText("CamID", "cam-1", "rec-9", 2011));
    // More Image elements than PicNumber, or more faces than FaceNum.
    Parsed images(dataFrame(2011, faceXml({1, 2}, 1, 1, faceElement(1, "0,0;1,1")), {"a"}));
    // Two Image elements against a PicNumber of 1 void the whole message. Below, two Face elements
    // against a FaceNum of 1 do the same, and that message is still acknowledged.
    EXPECT_EQ(images.stData.stPerson.udwPicNumber, 0u);
    Parsed faces(dataFrame(2011, faceXml({1}, 1, 1, faceElement(1, "0,0;1,1") + faceElement(2, "0,0;1,1")),
                           {"a"}));
    EXPECT_EQ(faces.stData.stPerson.udwPicNumber, 0u);
    EXPECT_FALSE(faces.ack.empty());
    // A position without its four numbers leaves the rectangle 0.
    Parsed position(dataFrame(2011, faceXml({1}, 1, 1, faceElement(1, "5,6;7")), {"a"}));
    ASSERT_EQ(position.stData.stPerson.udwPicNumber, 1u);
    // Three numbers are not used in part: left is 0 and not 5. The face itself is still matched to
    // its picture, as its ID shows.
    EXPECT_EQ(position.stData.stPerson.pstImages[0].stFace.dwLeft, 0);
    EXPECT_EQ(position.stData.stPerson.pstImages[0].stFace.udwFaceID, 1u);
}

TEST(TmsParse, HeatMapsAndCarPlates)
{
    // Ten is the largest number of pictures delivered. Each has its own letter and length, from
    // one a to ten j, so a mix-up of index or size would show.
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back(std::string(static_cast<size_t>(i + 1), static_cast<char>('a' + i)));
    }
    Parsed heat(dataFrame(6061, heatMapXml(), ten));
    ASSERT_EQ(heat.dwRet, 0);
    EXPECT_EQ(heat.ackXml(16011), ackText("DevID", "dev-7", "hm-1", 6061));
    const TmsHeatMapData &stHeat = heat.stData.stHeatMap;
    EXPECT_EQ(stHeat.udwPicNum, 10u);
    EXPECT_STREQ(stHeat.szCollectTime, "20240102030405");
    EXPECT_EQ(stHeat.udwColumns, 4u);
    EXPECT_EQ(stHeat.udwRows, 3u);
    EXPECT_EQ(stHeat.udwHoldTime, 60u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(stHeat.astPic[9].pData), stHeat.astPic[9].udwSize),
              std::string(10, 'j'));

    ten.push_back("k");
    Parsed eleven(dataFrame(6062, heatMapXml(), ten));
    ASSERT_EQ(eleven.dwRet, 0);
    // One picture too many empties the whole report; the first ten are not delivered without it.
    EXPECT_EQ(eleven.stData.stHeatMap.udwPicNum, 0u);  // acknowledged, not delivered
    EXPECT_EQ(eleven.ackXml(16011), ackText("DevID", "dev-7", "hm-1", 6062));
    Parsed none(dataFrame(6061, heatMapXml(), {}));
    EXPECT_EQ(none.stData.stHeatMap.udwPicNum, 0u);

    Parsed car(dataFrame(118, carPlateXml(), {"plate", "car"}));
    ASSERT_EQ(car.dwRet, 0);
    // Its acknowledgement carries the texts of the face family: empty.
    EXPECT_EQ(car.ackXml(16011), ackText("CamID", "", "", 118));
    const TmsCarPlateData &stCar = car.stData.stCarPlate;
    EXPECT_EQ(stCar.udwPicNum, 2u);
    EXPECT_STREQ(stCar.szCarPlate, "AB-123");
    EXPECT_STREQ(stCar.szLaneID, "2");
    EXPECT_EQ(stCar.udwPlateColor, 3u);
    // Without a CarPlate element there is nothing to report, so the count is 0 although a picture
    // was sent.
    Parsed noPlate(dataFrame(119, "<Vehicle><CamID>c</CamID></Vehicle>", {"p"}));
    EXPECT_EQ(noPlate.stData.stCarPlate.udwPicNum, 0u);
    EXPECT_FALSE(noPlate.ack.empty());
}

TEST(TmsParse, StructuredDataListsHoldWhatTheMessageHas)
{
    // The lists differ from their announced numbers on purpose: five non-vehicles are announced
    // and two sent, the second person stops after its first field, no faces are announced and
    // VehicleInfo is left out.
    const std::string xml =
        "<StructureInfo><CommonHeader><PlaceCode>pc</PlaceCode><PlaceName>Main &amp; First</PlaceName>"
        "<LaneDirection>n</LaneDirection><Direction>d</Direction><DirectionName>dn</DirectionName>"
        "<DevID>dev</DevID><LaneID>l</LaneID><LaneType>t</LaneType><LaneDescription>ld</LaneDescription>"
        "</CommonHeader>"
        "<NonVehicleInfo><NonVehicleNum>5</NonVehicleNum>"
        "<NonVehicle><AppearTime>a1</AppearTime><DisAppearTime>d1</DisAppearTime><DirectionType>x</DirectionType>"
        "<Speed>3</Speed></NonVehicle>"
        "<NonVehicle><AppearTime>a2</AppearTime><DisAppearTime>d2</DisAppearTime><DirectionType>y</DirectionType>"
        "<Speed>4</Speed></NonVehicle></NonVehicleInfo>"
        "<PersonInfo><PersonNum>2</PersonNum>"
        "<Person><AppearTime>p1</AppearTime><DisAppearTime>q1</DisAppearTime><MovingDirection>m</MovingDirection>"
        "</Person><Person><AppearTime>p2</AppearTime></Person></PersonInfo>"
        "<FaceInfo><FaceNum>0</FaceNum></FaceInfo></StructureInfo>";
    Parsed p(dataFrame(2101, xml, {"pic"}));
    ASSERT_EQ(p.dwRet, 0);
    EXPECT_EQ(p.ackXml(16011), ackText("CamID", "", "", 2101));
    const TmsStrutData &st = p.stData.stStrut;
    EXPECT_EQ(st.udwPicNum, 1u);
    // The XML entity is decoded, so the application gets a plain ampersand.
    EXPECT_STREQ(st.stHeader.szPlaceName, "Main & First");
    EXPECT_STREQ(st.stHeader.szLaneDescription, "ld");
    EXPECT_EQ(st.udwVehicleNum, 0u);  // no VehicleInfo
    // An absent list is a null pointer with count 0, so a reader must go by the count before
    // touching the pointer.
    EXPECT_EQ(st.pstVehicles, nullptr);
    ASSERT_EQ(st.udwNonVehicleNum, 2u);  // five announced, two sent
    EXPECT_STREQ(st.pstNonVehicles[1].szSpeed, "4");
    // The incomplete second person still counts as a record; the fields from the missing one on
    // stay empty.
    ASSERT_EQ(st.udwPersonNum, 2u);
    EXPECT_STREQ(st.pstPersons[0].szMovingDirection, "m");
    EXPECT_STREQ(st.pstPersons[1].szAppearTime, "p2");  // read until the missing field
    EXPECT_STREQ(st.pstPersons[1].szDisAppearTime, "");
    EXPECT_EQ(st.udwFaceNum, 0u);
}

}  // namespace
