/*
 * Turns one binary frame from a device into a filled TmsInterfaceData and, where the command calls
 * for one, an acknowledgement frame. Control enters at parseTmsInterfaceData, which checks the
 * header, looks the command up in a table, splits the payload into XML text and pictures, and runs
 * the parser of that command's family. Texts and numbers are copied into the record, while picture
 * entries point into the received frame, so the frame must outlive them. Counts a message declares
 * are checked against what it really holds before arrays are sized. The arrays belong to the
 * record until freeTmsInterfaceData releases them.
 */
#include "src/onvif/xmlParse.h"

#include <mxml.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "common/bp/log_limit.h"
#include "common/bp/log_writer.h"
#include "common/bp/xml_text.h"
#include "common/bp/mem_management.h"
#include "common/base/korval_errors.h"
#include "src/ovra/media/push_body.h"

namespace ns_Velkit {

static_assert(kTmsMaxItems == PushBody::kMaxListItems, "a record holds as many items as a push's");

namespace {

constexpr uint32_t kHeaderBytes = 16;       // sync, length, version, command
// 16 bytes of header and three words of 4 bytes make 28, the size of a frame with no text and no
// pictures.
constexpr uint32_t kPacketDataMin = 28;     // header, XML length, picture count, trailer
constexpr uint32_t kAckXmlOffset = 20;      // the XML text after the header and its length
// This room is for the text and the trailer together, so the text itself may take at most
// kAckXmlRoom - 4 bytes.
constexpr uint32_t kAckXmlRoom = kTmsAckSize - kAckXmlOffset;

// Writes the highest byte first, whatever the host's byte order, as tmsWord reads it: 300 becomes
// 00 00 01 2C.
void putWord(uint8_t *p, uint32_t udwValue)
{
    p[0] = static_cast<uint8_t>(udwValue >> 24);
    p[1] = static_cast<uint8_t>(udwValue >> 16);
    p[2] = static_cast<uint8_t>(udwValue >> 8);
    p[3] = static_cast<uint8_t>(udwValue);
}

// ---- the XML document

void mxmlError(const char *pszMessage)
{
    KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "TMS xml : %s", pszMessage);
}

// Owns the parsed tree for the length of one parse. Nodes and the texts taken from them die with
// it, so the readers below copy what they keep. When the text cannot be parsed the tree is
// dropped, and root() then answers null as it does for a missing element.
class XmlDoc {
public:
    explicit XmlDoc(const std::string &strXml)
    {
        // Set again for each document: mxml built with thread support keeps this callback per
        // thread, so setting it once would cover one thread alone.
        mxmlSetErrorCallback(&mxmlError);
        m_pDoc = mxmlNewXML("1.0");
        if (m_pDoc != nullptr && loadXmlText(m_pDoc, strXml.c_str()) == nullptr) {
            mxmlDelete(m_pDoc);
            m_pDoc = nullptr;
        }
    }
    ~XmlDoc()
    {
        if (m_pDoc != nullptr) {
            mxmlDelete(m_pDoc);
        }
    }
    XmlDoc(const XmlDoc &) = delete;
    XmlDoc &operator=(const XmlDoc &) = delete;

    // The document's root element of that name, or null.
    mxml_node_t *root(const char *pszName) const
    {
        // MXML_DESCEND searches all levels and gives the first match in document order.
        return m_pDoc != nullptr ? mxmlFindElement(m_pDoc, m_pDoc, pszName, nullptr, nullptr, MXML_DESCEND) : nullptr;
    }

private:
    mxml_node_t *m_pDoc = nullptr;
};

// A child element of the parent (not deeper), or null.
mxml_node_t *child(mxml_node_t *pParent, const char *pszName)
{
    // A null parent gives null, so lookups can be chained without a test after each one.
    // parseStrut relies on this when its root element is missing.
    return pParent != nullptr ? mxmlFindElement(pParent, pParent, pszName, nullptr, nullptr, MXML_DESCEND_FIRST)
                              : nullptr;
}

// The child elements of the parent in document order, whatever their names.
mxml_node_t *firstElement(mxml_node_t *pParent)
{
    mxml_node_t *p = mxmlGetFirstChild(pParent);
    // mxml keeps the text and line breaks between tags as nodes of their own, so whatever is not
    // an element is stepped over.
    while (p != nullptr && mxmlGetType(p) != MXML_ELEMENT) {
        p = mxmlGetNextSibling(p);
    }
    return p;
}

mxml_node_t *nextElement(mxml_node_t *pNode)
{
    mxml_node_t *p = mxmlGetNextSibling(pNode);
    while (p != nullptr && mxmlGetType(p) != MXML_ELEMENT) {
        p = mxmlGetNextSibling(p);
    }
    return p;
}

// Gives an empty string and not null for a missing or empty element, so callers can walk the
// result directly. The pointer belongs to the tree.
const char *textOf(mxml_node_t *pNode)
{
    const char *psz = pNode != nullptr ? mxmlGetOpaque(pNode) : nullptr;
    return psz != nullptr ? psz : "";
}

// The number its leading decimal digits give (0 for none), saturated.
uint32_t numberOf(const char *psz)
{
    uint64_t ullValue = 0;
    for (; std::isdigit(static_cast<unsigned char>(*psz)); ++psz) {
        // The value is held at UINT32_MAX after each digit, so the 64-bit product cannot overflow
        // however long the run is: "4294967296" gives 4294967295. Reading ends at the first
        // character that is no digit, so "12ab" gives 12 and "-5" gives 0.
        ullValue = std::min<uint64_t>(ullValue * 10 + static_cast<uint64_t>(*psz - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(ullValue);
}

// A text field: at most N - 1 characters, terminated. false when the element
// is missing.
template <size_t N>
bool readText(mxml_node_t *pParent, const char *pszName, char (&szOut)[N], size_t udwMax = N - 1)
{
    // A missing element leaves szOut untouched, while one that is there but empty clears it and
    // counts as read.
    mxml_node_t *p = child(pParent, pszName);
    if (p == nullptr) {
        return false;
    }
    const char *psz = textOf(p);
    // Both limits apply: udwMax is the caller's own, and N - 1 keeps a byte for the terminator.
    // The source is not scanned past udwMax, so a very long text costs no more than a short one.
    size_t len = std::min(strnlen(psz, udwMax), std::min(udwMax, N - 1));
    std::memcpy(szOut, psz, len);
    szOut[len] = '\0';
    return true;
}

// Tells a missing element (false, udwOut unchanged) from one without digits (true, and 0).
bool readNumber(mxml_node_t *pParent, const char *pszName, uint32_t &udwOut)
{
    mxml_node_t *p = child(pParent, pszName);
    if (p == nullptr) {
        return false;
    }
    udwOut = numberOf(textOf(p));
    return true;
}

// "left,top;right,bottom": false unless all four numbers are there.
bool readRect(const char *psz, TmsFaceInfo &stFace)
{
    // For "10,20;110,220" the loop reads a number, then the separator of the same index, which
    // gives left 10, top 20, right 110, bottom 220. Blanks are not skipped, so "10, 20;110,220" is
    // refused.
    const char kSeparators[] = {',', ';', ',', '\0'};
    int32_t adwValue[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool bNegative = *psz == '-';
        psz += bNegative ? 1 : 0;
        if (!std::isdigit(static_cast<unsigned char>(*psz))) {
            return false;
        }
        int64_t llValue = 0;
        for (; std::isdigit(static_cast<unsigned char>(*psz)); ++psz) {
            // Held at INT32_MAX before the sign is applied, so the negated value fits in 32 bits
            // as well.
            llValue = std::min<int64_t>(llValue * 10 + (*psz - '0'), INT32_MAX);
        }
        adwValue[i] = static_cast<int32_t>(bNegative ? -llValue : llValue);
        if (i < 3) {
            if (*psz != kSeparators[i]) {
                return false;
            }
            ++psz;
        }
    }
    // Written once all four numbers are read, so a refused text leaves the face's rectangle as it
    // was.
    stFace.dwLeft = adwValue[0];
    stFace.dwTop = adwValue[1];
    stFace.dwRight = adwValue[2];
    stFace.dwBottom = adwValue[3];
    return true;
}

// The flag asks for an early end and hands over no data, so a relaxed load is enough. A null
// pointer means the work cannot be abandoned.
bool abandoned(const std::atomic<bool> *pbAbandon)
{
    return pbAbandon != nullptr && pbAbandon->load(std::memory_order_relaxed);
}

// The child elements of that name (any name for null), counted up to
// udwMost.
size_t countElements(mxml_node_t *pParent, const char *pszName, uint64_t udwMost,
                     const std::atomic<bool> *pbAbandon)
{
    // When the work is abandoned the count comes out short. That does no harm, because
    // parseTmsInterfaceData tests the flag again before it acknowledges the frame.
    size_t n = 0;
    for (mxml_node_t *p = firstElement(pParent); p != nullptr && n < udwMost && !abandoned(pbAbandon);
         p = nextElement(p)) {
        if (pszName == nullptr || std::strcmp(mxmlGetElement(p), pszName) == 0) {
            ++n;
        }
    }
    return n;
}

// ---- pictures: each a u32 size and that many bytes, all before the trailer

class PictureWalk {
public:
    PictureWalk(const uint8_t *pArea, const uint8_t *pEnd) : m_p(pArea), m_pEnd(pEnd) {}
    // Gives a view of the next picture in the frame, not a copy. A size of 0 is a valid, empty
    // picture. On false stPic is untouched and the caller must stop, since the walk may already
    // stand behind a size word it could not satisfy.
    bool next(TmsPicRef &stPic)
    {
        if (m_pEnd - m_p < 4) {
            return false;
        }
        uint32_t udwSize = tmsWord(m_p);
        m_p += 4;
        // The size is compared with the bytes that are left and not added to the pointer first, so
        // a size near 4 GB cannot carry the pointer past the end.
        if (static_cast<uint64_t>(m_pEnd - m_p) < udwSize) {
            return false;
        }
        stPic.udwSize = udwSize;
        stPic.pData = m_p;
        m_p += udwSize;
        return true;
    }

private:
    const uint8_t *m_p;
    const uint8_t *m_pEnd;
};

// The payload of a data frame.
struct PacketData {
    const std::atomic<bool> *pbAbandon = nullptr;
    std::string strXml;
    uint32_t udwPicCount = 0;
    // Both pointers lead into the received frame, whereas strXml is a copy of its own.
    const uint8_t *pPicArea = nullptr;
    const uint8_t *pPicEnd = nullptr;  // the trailer
};

// Cuts the frame by its offsets: XML length at 16, text at 20, picture count right after the text,
// then the pictures up to the 4-byte trailer. In a frame of 100 bytes with 60 bytes of text, the
// count is at 80 and the pictures take bytes 84 to 95. udwDataLen must already be the length of
// this one frame, because the trailer is found from its end.
bool parseTMSPacketData(const TmsInterfaceData &stData, PacketData &stOut)
{
    if (stData.udwDataLen < kPacketDataMin) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "Tms real or recodecmd pkt ERROR,dwBuffLen(%u).",
                           stData.udwDataLen);
        return false;
    }
    uint32_t udwXmlLen = tmsWord(stData.pData + 16);
    // 24 is the header, the length word and the count word. The subtraction cannot wrap, since a
    // frame below 28 bytes was refused above.
    uint64_t ullRoom = stData.udwDataLen - 24;
    if (udwXmlLen > ullRoom) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP,
                           "Check pkt xml len ERROR, udwXmlLen(%u) > udwPktLeftLen(%u).", udwXmlLen,
                           static_cast<uint32_t>(ullRoom));
        return false;
    }
    stOut.pbAbandon = stData.pbAbandon;
    stOut.strXml.assign(reinterpret_cast<const char *>(stData.pData + 20), udwXmlLen);
    // The text ends at its first zero, as it would terminated in place.
    stOut.strXml.resize(strnlen(stOut.strXml.c_str(), udwXmlLen));
    // The pictures are placed by the length the frame declares, not by the text as shortened
    // above; otherwise a zero inside the text would shift them all.
    stOut.pPicArea = stData.pData + 24 + udwXmlLen;
    stOut.pPicEnd = stData.pData + stData.udwDataLen - 4;
    // A text that takes all the room pushes the area past its end: with 100 bytes and a text of
    // 76, it would start at 100 and end at 96. It is made empty, so that the differences taken
    // from these pointers are not negative.
    if (stOut.pPicEnd < stOut.pPicArea) {
        stOut.pPicEnd = stOut.pPicArea;
    }
    stOut.udwPicCount = tmsWord(stData.pData + 20 + udwXmlLen);
    return true;
}

// ---- face snapshot

void readImage(mxml_node_t *pImage, TmsImageInfo &stImage)
{
    // A missing child ends the reading of this image; what was read stays.
    if (child(pImage, "ImageIndex") == nullptr || !readNumber(pImage, "FaceID", stImage.udwFaceID) ||
        !readNumber(pImage, "ImageType", stImage.udwImageType) ||
        !readNumber(pImage, "ImageFormat", stImage.udwImageFormat) ||
        !readText(pImage, "PassTime", stImage.szPassTime) ||
        !readNumber(pImage, "ImageWidth", stImage.udwImageWidth)) {
        return;
    }
    (void)readNumber(pImage, "ImageHeight", stImage.udwImageHeight);
}

// The faces, matched to the pictures in one pass over each: a picture
// carries the last face with its FaceID, and a scene picture (FaceID 0) of a
// message that describes more pictures than faces the last face of all.
bool parseFaces(mxml_node_t *pPerson, TmsPersonData &stPerson, const std::atomic<bool> *pbAbandon)
{
    struct LastFace {
        TmsFaceInfo stFace;
        bool bSeen = false;
    };
    // Only the FaceIDs the pictures have: at most one entry a picture.
    std::unordered_map<uint32_t, LastFace> mapLast;
    for (uint32_t i = 0; i < stPerson.udwImageCount; ++i) {
        // The lookup by [] creates the entry. This fixes the set of keys before any face is read,
        // and the last loop finds an entry for each picture.
        mapLast[stPerson.pstImages[i].udwFaceID];
    }
    TmsFaceInfo stLast;
    uint32_t udwFaces = 0;
    uint32_t udwUnread = 0;
    for (mxml_node_t *pFace = child(pPerson, "Face"); pFace != nullptr;
         pFace = mxmlFindElement(pFace, pPerson, "Face", nullptr, nullptr, MXML_NO_DESCEND)) {
        // One face more than FaceNum declares makes the whole snapshot fail, so the walk never
        // goes far beyond the declared count.
        if (++udwFaces > stPerson.udwFaceNum) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "parseTMSFaceXml,Xml Face node count error.");
            return false;
        }
        if (abandoned(pbAbandon)) {
            return false;
        }
        TmsFaceInfo stFace;
        mxml_node_t *pPosition = child(pFace, "Position");
        // A face that lacks one of these parts is counted for the log line but not dropped: it
        // still takes part in the matching with what was read of it.
        if (child(pFace, "AttachIndex") == nullptr || !readNumber(pFace, "FaceID", stFace.udwFaceID) ||
            pPosition == nullptr) {
            ++udwUnread;
        } else if (!readRect(textOf(pPosition), stFace)) {
            // A position that cannot be read becomes an empty rectangle, and the face itself
            // stays.
            stFace.dwLeft = stFace.dwTop = stFace.dwRight = stFace.dwBottom = 0;
        }
        // find() and not [], so that faces no picture refers to cannot make the map grow. An entry
        // already filled is overwritten, which is how the last face wins.
        auto it = mapLast.find(stFace.udwFaceID);
        if (it != mapLast.end()) {
            it->second = {stFace, true};
        }
        stLast = stFace;
    }
    if (udwUnread != 0) {
        // One line for the message, not one for each face.
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Call parseTMSFaceInfo ERROR.");
    }
    for (uint32_t i = 0; i < stPerson.udwImageCount; ++i) {
        // Pictures for which no face was seen keep the stFace they had.
        const LastFace &stMatch = mapLast[stPerson.pstImages[i].udwFaceID];
        if (stMatch.bSeen) {
            stPerson.pstImages[i].stFace = stMatch.stFace;
        }
    }
    // Only the first picture is looked at for this. With PicNumber 3, FaceNum 2 and a FaceID of 0
    // in the first picture, that picture gets the last face read, even if its own FaceID matched
    // another one.
    if (udwFaces != 0 && stPerson.udwImageCount != 0 && stPerson.pstImages[0].udwFaceID == 0 &&
        stPerson.udwFaceNum < stPerson.udwPicNumber) {
        stPerson.pstImages[0].stFace = stLast;
    }
    return true;
}

// Fills the person's fields, then the image records, then the faces, because parseFaces matches
// against the FaceIDs in the records. A false answer can come after the images were allocated; the
// array then stays with stPerson for freeTmsInterfaceData.
bool parsePersonXml(const PacketData &stPacket, TmsPersonData &stPerson)
{
    XmlDoc doc(stPacket.strXml);
    mxml_node_t *pPerson = doc.root("Person");
    if (pPerson == nullptr) {
        return false;
    }
    if (!readText(pPerson, "CamID", stPerson.szCamID) || !readText(pPerson, "RecordID", stPerson.szRecordID) ||
        !readText(pPerson, "TollgateID", stPerson.szTollgateID) ||
        !readText(pPerson, "PassTime", stPerson.szPassTime) ||
        !readNumber(pPerson, "PicNumber", stPerson.udwPicNumber) ||
        !readNumber(pPerson, "FaceNum", stPerson.udwFaceNum)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Xml Parse Person xml error.");
        return false;
    }
    stPerson.udwFaceID = 0;
    mxml_node_t *pPictures = child(pPerson, "Pictures");
    if (pPictures == nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Xml Parse Person Picture xml error.");
        return false;
    }
    // Counting stops at one more than declared, which is enough to know there are too many. The
    // sum is made in 64 bits, since a declared 4294967295 plus one would wrap to 0.
    const size_t udwElements =
        countElements(pPictures, nullptr, static_cast<uint64_t>(stPerson.udwPicNumber) + 1, stPacket.pbAbandon);
    if (udwElements > stPerson.udwPicNumber) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "parseTMSPersonPicXml,Xml Image node count error.");
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Xml Parse Person Picture xml error.");
        return false;
    }
    // Pictures neither described nor carried would be empty records: the
    // array holds only those the message has (every picture carried takes
    // at least its size word), and no more than the records one message
    // may make.
    uint64_t ullCarried = std::min<uint64_t>(stPacket.udwPicCount, (stPacket.pPicEnd - stPacket.pPicArea) / 4);
    // The larger of described and carried, capped by the declared number and by kTmsMaxItems. With
    // PicNumber 5, two pictures described and three carried, three records are made. A frame that
    // claims 1000 pictures in 40 bytes counts as carrying at most 10.
    stPerson.udwImageCount = static_cast<uint32_t>(std::min<uint64_t>(
        {stPerson.udwPicNumber, std::max<uint64_t>(udwElements, ullCarried), kTmsMaxItems}));
    if (stPerson.udwImageCount != 0) {
        stPerson.pstImages = KV_NEW_ARRAY(TmsImageInfo, stPerson.udwImageCount);
        if (stPerson.pstImages == nullptr) {
            KLOG_ERR("parseTMSPersonPicXml,malloc failed");
            // The count goes back to 0 together with the null pointer, so that no loop over the
            // images runs without an array.
            stPerson.udwImageCount = 0;
            return false;
        }
    }
    uint32_t i = 0;
    // Descriptions fill the records in document order, whatever their element names. Records
    // beyond the last description are left for pictures that are carried but not described.
    for (mxml_node_t *pImage = firstElement(pPictures); pImage != nullptr && i < stPerson.udwImageCount;
         pImage = nextElement(pImage), ++i) {
        readImage(pImage, stPerson.pstImages[i]);
    }
    // At least one Face element is required; a snapshot without any fails as a whole.
    if (child(pPerson, "Face") == nullptr || !parseFaces(pPerson, stPerson, stPacket.pbAbandon)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Xml Parse Face xml error.");
        return false;
    }
    return true;
}

bool parseFaceSnapshot(const PacketData &stPacket, TmsPersonData &stPerson)
{
    if (!parsePersonXml(stPacket, stPerson)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Parse Face Xml Failure.");
        return false;
    }
    PictureWalk walk(stPacket.pPicArea, stPacket.pPicEnd);
    // Pictures belong to records by position: the first one carried goes to the first record.
    // Those beyond the number of records are not read.
    uint32_t udwCarried = std::min(stPacket.udwPicCount, stPerson.udwImageCount);
    for (uint32_t i = 0; i < udwCarried; ++i) {
        TmsImageInfo &stImage = stPerson.pstImages[i];
        // A picture that does not fit its frame fails the snapshot. The records before it keep
        // their pictures, but the caller then sets udwPicNumber to 0.
        if (!walk.next(stImage.stPic)) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Parse Every PicLen Failure.");
            return false;
        }
        // Records of ImageType 1 carry the message's face count; the others get 0.
        stImage.udwFaceNum = stImage.udwImageType == 1 ? stPerson.udwFaceNum : 0;
    }
    return true;
}

// Reads the fields in turn and stops at the first one missing. What was read before that stays in
// stPerson, where buildTMSAck takes the CamID and RecordID for its answer.
bool parseCaptureEnd(const PacketData &stPacket, TmsPersonData &stPerson)
{
    XmlDoc doc(stPacket.strXml);
    mxml_node_t *pMessage = doc.root("Message");
    return pMessage != nullptr && readText(pMessage, "CamID", stPerson.szCamID) &&
           readText(pMessage, "RecordID", stPerson.szRecordID) &&
           readText(pMessage, "PassTime", stPerson.szPassTime) &&
           readNumber(pMessage, "FaceID", stPerson.udwFaceID) &&
           readNumber(pMessage, "FaceCaptureFinish", stPerson.udwFaceCaptureFinish);
}

// ---- heat map and car plate: one to ten pictures

template <size_t N>
bool walkPictures(const PacketData &stPacket, TmsPicRef (&astPic)[N])
{
    // The caller must have held udwPicCount to the size of astPic, because the loop indexes by the
    // frame's count without a test of its own.
    PictureWalk walk(stPacket.pPicArea, stPacket.pPicEnd);
    for (uint32_t i = 0; i < stPacket.udwPicCount; ++i) {
        if (!walk.next(astPic[i])) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Parse Every Pic Data Failure.");
            return false;
        }
    }
    return true;
}

// Reads the text first and the pictures last. DevID and RecordID lead the chain, so a message that
// fails further on can still be acknowledged with its own ids. udwPicNum is set at the very end,
// once all pictures are in place.
bool parseHeatMap(const PacketData &stPacket, TmsHeatMapData &stHeatMap)
{
    XmlDoc doc(stPacket.strXml);
    mxml_node_t *pEvent = doc.root("Event");
    if (pEvent == nullptr || !readText(pEvent, "DevID", stHeatMap.szDevID) ||
        !readText(pEvent, "RecordID", stHeatMap.szRecordID) ||
        !readText(pEvent, "CollectTime", stHeatMap.szCollectTime, 17) ||
        !readNumber(pEvent, "Columns", stHeatMap.udwColumns) || !readNumber(pEvent, "RowS", stHeatMap.udwRows) ||
        !readNumber(pEvent, "HoldTime", stHeatMap.udwHoldTime)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Parse Heat Map Xml Failure.");
        return false;
    }
    if (stPacket.udwPicCount == 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "parseTMSRecBufHeatMapPic PicNum is zero:%d", 0);
        return false;
    }
    if (stPacket.udwPicCount > KORVAL_TMS_PIC_COMMON_NUM) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr,
                           "parseTMSRecBufHeatMapPic pic num is larger than KORVAL_TMS_PIC_COMMON_NUM :%d ",
                           static_cast<int>(stPacket.udwPicCount));
        return false;
    }
    if (!walkPictures(stPacket, stHeatMap.astPic)) {
        return false;
    }
    stHeatMap.udwPicNum = stPacket.udwPicCount;
    return true;
}

// Goes the same way as parseHeatMap: all fields are required, then the picture count is checked
// before walkPictures relies on it, and udwPicNum is set last.
bool parseCarPlate(const PacketData &stPacket, TmsCarPlateData &stCarPlate)
{
    XmlDoc doc(stPacket.strXml);
    mxml_node_t *pVehicle = doc.root("Vehicle");
    if (pVehicle == nullptr || !readText(pVehicle, "CamID", stCarPlate.szCamID) ||
        !readText(pVehicle, "RecordID", stCarPlate.szRecordID) ||
        !readText(pVehicle, "TollgateID", stCarPlate.szTollgateID) ||
        !readText(pVehicle, "PassTime", stCarPlate.szPassTime) ||
        !readText(pVehicle, "LaneID", stCarPlate.szLaneID) ||
        !readText(pVehicle, "CarPlate", stCarPlate.szCarPlate) ||
        !readNumber(pVehicle, "PlateColor", stCarPlate.udwPlateColor)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "Parse Car Plate Xml Failure.");
        return false;
    }
    if (stPacket.udwPicCount == 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "parseTMSRecBufCarPlatePic, PicNum is Zero : %d", 0);
        return false;
    }
    if (stPacket.udwPicCount > KORVAL_TMS_PIC_COMMON_NUM) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr,
                           "parseTMSRecBufCarPlatePic, PicNum is larger than KORVAL_TMS_PIC_COMMON_NUM : %d",
                           static_cast<int>(stPacket.udwPicCount));
        return false;
    }
    if (!walkPictures(stPacket, stCarPlate.astPic)) {
        return false;
    }
    stCarPlate.udwPicNum = stPacket.udwPicCount;
    return true;
}

// ---- structured video data

bool parseCommonHeader(mxml_node_t *pInfo, TmsStrutCommonHeader &stHeader)
{
    // The chain ends at the first missing field. The fields before it stay filled, those after it
    // are not read, and the caller logs the failure and goes on.
    mxml_node_t *p = child(pInfo, "CommonHeader");
    return p != nullptr && readText(p, "PlaceCode", stHeader.szPlaceCode) &&
           readText(p, "PlaceName", stHeader.szPlaceName) &&
           readText(p, "LaneDirection", stHeader.szLaneDirection) &&
           readText(p, "Direction", stHeader.szDirection) &&
           readText(p, "DirectionName", stHeader.szDirectionName) && readText(p, "DevID", stHeader.szDevID) &&
           readText(p, "LaneID", stHeader.szLaneID) && readText(p, "LaneType", stHeader.szLaneType) &&
           readText(p, "LaneDescription", stHeader.szLaneDescription);
}

// The text fields of an item, in the order the document lists them.
template <typename Item>
struct ItemField {
    const char *pszName;
    // The member's type fixes the size at 32, so a field of another length does not compile in
    // these tables. readText then keeps at most 31 characters of each.
    char (Item::*pField)[32];
};

// Each name listed here is required: parseList ends at the first item that lacks one. Adding a row
// therefore also means refusing items that do not send that element.
const ItemField<TmsStrutVehicle> kVehicleFields[] = {
    {"AppearTime", &TmsStrutVehicle::szAppearTime},
    {"DisAppearTime", &TmsStrutVehicle::szDisAppearTime},
    {"RedLightStartTime", &TmsStrutVehicle::szRedLightStartTime},
    {"RedLightEndTime", &TmsStrutVehicle::szRedLightEndTime},
    {"RedLightTime", &TmsStrutVehicle::szRedLightTime},
    {"IdentifyTime", &TmsStrutVehicle::szIdentifyTime},
    {"CorrectTime", &TmsStrutVehicle::szCorrectTime},
    {"LimitedSpeed", &TmsStrutVehicle::szLimitedSpeed},
    {"MarkedSpeed", &TmsStrutVehicle::szMarkedSpeed},
    {"VehicleSpeed", &TmsStrutVehicle::szVehicleSpeed},
    {"VehicleType", &TmsStrutVehicle::szVehicleType},
    {"LogoAreaPosition", &TmsStrutVehicle::szLogoAreaPosition},
    {"ColorOfCarBody", &TmsStrutVehicle::szColorOfCarBody},
    {"DriverSunVisorStatus", &TmsStrutVehicle::szDriverSunVisorStatus},
    {"CodriverSunVisorStatus", &TmsStrutVehicle::szCodriverSunVisorStatus},
    {"DriverSeatBeltStatus", &TmsStrutVehicle::szDriverSeatBeltStatus},
    {"CodriverSeatBeltStatus", &TmsStrutVehicle::szCodriverSeatBeltStatus},
    {"DriverMobileStatus", &TmsStrutVehicle::szDriverMobileStatus},
    {"YellowPlateMarkStatus", &TmsStrutVehicle::szYellowPlateMarkStatus},
    {"PendantStatus", &TmsStrutVehicle::szPendantStatus},
    {"AimStatus", &TmsStrutVehicle::szAimStatus},
    {"DangerousGoodsMarkStatus", &TmsStrutVehicle::szDangerousGoodsMarkStatus},
    {"LaneQueueLength", &TmsStrutVehicle::szLaneQueueLength},
};
const ItemField<TmsStrutNonVehicle> kNonVehicleFields[] = {
    {"AppearTime", &TmsStrutNonVehicle::szAppearTime},
    {"DisAppearTime", &TmsStrutNonVehicle::szDisAppearTime},
    {"DirectionType", &TmsStrutNonVehicle::szDirectionType},
    {"Speed", &TmsStrutNonVehicle::szSpeed},
};
const ItemField<TmsStrutPerson> kPersonFields[] = {
    {"AppearTime", &TmsStrutPerson::szAppearTime},
    {"DisAppearTime", &TmsStrutPerson::szDisAppearTime},
    {"MovingDirection", &TmsStrutPerson::szMovingDirection},
};
const ItemField<TmsStrutFace> kFaceFields[] = {
    {"AppearTime", &TmsStrutFace::szAppearTime},
    {"DisAppearTime", &TmsStrutFace::szDisAppearTime},
};

// One list: its count element, then its items in document order. The array
// holds the items the message has, no more than its count says nor than a
// record holds; the count is the array's length. false when a part is
// missing or an item lacks a field: the items read before and what was
// read of that one stay, nothing after it is read.
template <typename Item, size_t N>
bool parseList(mxml_node_t *pInfo, const char *pszList, const char *pszCount, const char *pszItem,
               const ItemField<Item> (&fields)[N], uint32_t &udwNum, Item *&pItems,
               const std::atomic<bool> *pbAbandon)
{
    mxml_node_t *pList = child(pInfo, pszList);
    uint32_t udwCount = 0;
    if (pList == nullptr || !readNumber(pList, pszCount, udwCount)) {
        return false;
    }
    // The smaller of the two counts wins: VehicleNum 5 with three Vehicle elements gives 3, and
    // VehicleNum 2 with three gives 2. A large declared number alone thus allocates nothing.
    const size_t udwItems = countElements(pList, pszItem, std::min(udwCount, kTmsMaxItems), pbAbandon);
    // An empty list is a success and leaves udwNum and pItems as they were.
    if (udwItems == 0) {
        return true;
    }
    pItems = KV_NEW_ARRAY(Item, static_cast<uint32_t>(udwItems));
    if (pItems == nullptr) {
        KLOG_ERR("parse %s, malloc failed, items : %zu", pszList, udwItems);
        return false;
    }
    // Zeroed so that the fields of an item cut short read as empty strings. This needs Item to be
    // a plain structure of bytes and numbers.
    std::memset(static_cast<void *>(pItems), 0, sizeof(Item) * udwItems);
    uint32_t i = 0;
    bool bWhole = true;
    for (mxml_node_t *pItem = child(pList, pszItem); pItem != nullptr && i < udwItems && bWhole;
         pItem = mxmlFindElement(pItem, pList, pszItem, nullptr, nullptr, MXML_NO_DESCEND), ++i) {
        for (const ItemField<Item> &field : fields) {
            // The table gives both the element's name and the member to fill, so this one loop
            // serves all four kinds of item.
            if (!readText(pItem, field.pszName, pItems[i].*field.pField)) {
                bWhole = false;
                break;
            }
        }
    }
    // The step ++i also runs after an item that was cut short, so that item is counted: when the
    // second of three lacks a field, udwNum is 2 and the third is never read.
    udwNum = i;
    return bWhole;
}

void freeStrutItems(TmsStrutData &stStrut)
{
    KV_DELETE_ARRAY(stStrut.pstVehicles);
    KV_DELETE_ARRAY(stStrut.pstNonVehicles);
    KV_DELETE_ARRAY(stStrut.pstPersons);
    KV_DELETE_ARRAY(stStrut.pstFaces);
    // The pointers are cleared because this can run twice on one record, first for a failed parse
    // in parseTmsInterfaceData and later from freeTmsInterfaceData.
    stStrut.pstVehicles = nullptr;
    stStrut.pstNonVehicles = nullptr;
    stStrut.pstPersons = nullptr;
    stStrut.pstFaces = nullptr;
    stStrut.udwVehicleNum = stStrut.udwNonVehicleNum = stStrut.udwPersonNum = stStrut.udwFaceNum = 0;
}

// Trouble in the text is logged and tolerated, but the pictures are not optional: an empty text, a
// picture count outside the range or a picture that does not fit makes the result false. The
// caller then frees the lists that were read.
bool parseStrut(const PacketData &stPacket, TmsStrutData &stStrut)
{
    stStrut.udwPicNum = stPacket.udwPicCount;
    if (stPacket.strXml.empty()) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "parseTMSRecBufStrutXml. Invalid param");
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "Parse struct Xml info Failure.");
        return false;
    }
    // Each part that cannot be read is left empty; the others are read.
    XmlDoc doc(stPacket.strXml);
    // May be null. The header and the four lists then each fail through child(), and a message
    // with good pictures is still accepted.
    mxml_node_t *pInfo = doc.root("StructureInfo");
    if (!parseCommonHeader(pInfo, stStrut.stHeader)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "parse CommonHeader fail");
    }
    if (!parseList(pInfo, "VehicleInfo", "VehicleNum", "Vehicle", kVehicleFields, stStrut.udwVehicleNum,
                   stStrut.pstVehicles, stPacket.pbAbandon)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "parse VehicleInfo fail");
    }
    if (!parseList(pInfo, "NonVehicleInfo", "NonVehicleNum", "NonVehicle", kNonVehicleFields,
                   stStrut.udwNonVehicleNum, stStrut.pstNonVehicles, stPacket.pbAbandon)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "parse NonVehicleInfo fail");
    }
    if (!parseList(pInfo, "PersonInfo", "PersonNum", "Person", kPersonFields, stStrut.udwPersonNum,
                   stStrut.pstPersons, stPacket.pbAbandon)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "parse PersonInfo fail");
    }
    if (!parseList(pInfo, "FaceInfo", "FaceNum", "Face", kFaceFields, stStrut.udwFaceNum, stStrut.pstFaces,
                   stPacket.pbAbandon)) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_WAR, nullptr, "parse FaceInfo fail");
    }
    if (stPacket.udwPicCount == 0 || stPacket.udwPicCount > KORVAL_TMS_PIC_COMMON_NUM) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "parseTMSRecBufStructInfoPic, Picture Num error ,PicNum : %d",
                           static_cast<int>(stPacket.udwPicCount));
        return false;
    }
    if (!walkPictures(stPacket, stStrut.astPic)) {
        return false;
    }
    return true;
}

// ---- the acknowledgement

// The text with the characters XML gives a meaning to written as entities.
std::string xmlEscaped(const char *psz)
{
    // The ids come from parsed text, in which entities are already decoded, so they must be
    // encoded again to stand inside an element. Quotes can stay, since the ids are never written
    // into an attribute. Each & grows to five characters, which counts against the room of the
    // acknowledgement.
    std::string strOut;
    for (; *psz != '\0'; ++psz) {
        switch (*psz) {
        case '&':
            strOut += "&amp;";
            break;
        case '<':
            strOut += "&lt;";
            break;
        case '>':
            strOut += "&gt;";
            break;
        default:
            strOut += *psz;
        }
    }
    return strOut;
}

// Names the parser a command goes to. Accepted is for commands that are known but whose payload is
// not read: they succeed with an acknowledgement length of 0.
enum class TmsFamily { None, FaceSnapshot, CaptureEnd, Strut, HeatMap, CarPlate, Accepted };

struct CommandRow {
    uint32_t udwCommand;
    TmsFamily enFamily;
    uint32_t udwAckCommand;
};

// Supporting another command of a known family takes one row here. The last number is the command
// the answer carries, and several families share 16011. Heartbeats are not listed, because they
// are answered before the table is searched.
const CommandRow kCommands[] = {
    {118, TmsFamily::CarPlate, 16011},  {119, TmsFamily::CarPlate, 16011},
    {2011, TmsFamily::FaceSnapshot, 6012}, {2012, TmsFamily::FaceSnapshot, 6012},
    {2015, TmsFamily::CaptureEnd, 6014},   {2016, TmsFamily::Accepted, 0},
    {6010, TmsFamily::Accepted, 0},        {2101, TmsFamily::Strut, 16011},
    {2102, TmsFamily::Strut, 16011},       {6061, TmsFamily::HeatMap, 16011},
    {6062, TmsFamily::HeatMap, 16011},
};

}  // namespace

// Reads four bytes with the highest first; the caller must know they are there. Each byte is
// widened before its shift, since a byte of 0x80 or more moved up by 24 would not fit a signed
// int.
uint32_t tmsWord(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Releases what parsing allocated: the image array and the four lists of structured data. It is
// needed after a failure too, because a snapshot that failed late keeps its images. The frame at
// pData is not touched.
void freeTmsInterfaceData(TmsInterfaceData &stData)
{
    KV_DELETE_ARRAY(stData.stPerson.pstImages);
    stData.stPerson.pstImages = nullptr;
    stData.stPerson.udwImageCount = 0;
    freeStrutItems(stData.stStrut);
}

// Answers the command or -1. The 64-bit result keeps the two apart, since a command may be any
// 32-bit number, 0xFFFFFFFF included.
int64_t CXmlParse::parseTMSPacketHeader(const uint8_t *pData, uint32_t udwLen)
{
    if (pData == nullptr || udwLen < kHeaderBytes) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "TMS wrong pkt data len(%u)", udwLen);
        return -1;
    }
    uint32_t udwSync = tmsWord(pData);
    uint32_t udwDataLen = tmsWord(pData + 4);
    uint32_t udwVersion = tmsWord(pData + 8);
    uint32_t udwCommand = tmsWord(pData + 12);
    if (udwSync != kTmsSyncHeader) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "TMS wrong pkt sync header(0x%x)", udwSync);
        return -1;
    }
    if (udwDataLen < kTmsFrameOverhead || udwDataLen > udwLen) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "TMS wrong pkt data len(%u)", udwDataLen);
        return -1;
    }
    if (udwVersion != 2 && udwVersion != 3) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "TMS wrong Protocol version(%u))", udwVersion);
        return -1;
    }
    // The length field leaves out kTmsFrameOverhead bytes of the frame, so the buffer must hold
    // that many more than it says. The sum is made in 64 bits so that it cannot wrap, and passing
    // this test is what lets the caller make it again in 32.
    if (static_cast<uint64_t>(udwLen) < static_cast<uint64_t>(udwDataLen) + kTmsFrameOverhead) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, nullptr, "TMS wrong pkt data len(%u)", udwDataLen);
        return -1;
    }
    KLOG_DBG("parse packet header succeed,udwTmsProtoSyncHdr:0x%x,udwTmsPktDataLen:%u,udwTmsProtoVer:%u,"
             "udwTmsProtoCmd:%u",
             udwSync, udwDataLen, udwVersion, udwCommand);
    return udwCommand;
}

int32_t CXmlParse::buildTMSAck(uint32_t udwCommand, uint32_t udwAckCommand, uint32_t udwResult,
                               const TmsInterfaceData &stData, uint8_t *pAck, uint32_t &udwAckLen)
{
    // These two commands are answered with a DevID element in place of CamID, and their ids come
    // from the heat map record.
    bool bHeatMap = udwCommand == 6061 || udwCommand == 6062;
    const char *pszTag = bHeatMap ? "DevID" : "CamID";
    std::string strId = xmlEscaped(bHeatMap ? stData.stHeatMap.szDevID : stData.stPerson.szCamID);
    std::string strRecord = xmlEscaped(bHeatMap ? stData.stHeatMap.szRecordID : stData.stPerson.szRecordID);
    char *pszXml = reinterpret_cast<char *>(pAck + kAckXmlOffset);
    // The text is written straight to its final place, and the header is filled in once the length
    // is known. snprintf returns the length the full text needs even when it had to cut it, so the
    // test below notices a cut text.
    int n = std::snprintf(pszXml, kAckXmlRoom,
                          "<?xml version=\"1.0\"?>\r\n<Response>\r\n<%s>%s</%s>\r\n<RecordID>%s</RecordID>\r\n"
                          "<Result>%u</Result>\r\n<ReqCmdID>%u</ReqCmdID>\r\n<DBRecordID>0</DBRecordID>\r\n"
                          "</Response>\r\n",
                          pszTag, strId.c_str(), pszTag, strRecord.c_str(), udwResult, udwCommand);
    // The trailer follows the text inside the buffer.
    if (n < 0 || static_cast<uint32_t>(n) + 4 > kAckXmlRoom) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "TMS ack does not fit, length : %d", n);
        udwAckLen = 0;
        return -1;
    }
    uint32_t udwXmlLen = static_cast<uint32_t>(n);
    putWord(pAck, kTmsSyncHeader);
    putWord(pAck + 4, udwXmlLen + kTmsFrameOverhead);
    putWord(pAck + 8, 2);
    putWord(pAck + 12, udwAckCommand);
    putWord(pAck + 16, udwXmlLen);
    putWord(pAck + kAckXmlOffset + udwXmlLen, kTmsSyncTrailer);
    // Header 16, length word 4 and trailer 4 make the 24: a text of 200 bytes puts the trailer at
    // 220 and gives a frame of 224. Unlike a data frame, the answer has no picture count.
    udwAckLen = udwXmlLen + 24;
    return 0;
}

// The entry point for one frame. pAck must have room for kTmsAckSize bytes. A result of 0 with
// udwAckLen 0 means the frame was accepted and nothing is to be sent; -1 means it was refused. In
// either case stData may own arrays afterwards, which freeTmsInterfaceData releases.
int32_t CXmlParse::parseTmsInterfaceData(TmsInterfaceData &stData, uint8_t *pAck, uint32_t &udwAckLen)
{
    // Cleared before the first return, so that a refused frame cannot leave an old length behind.
    udwAckLen = 0;
    int64_t llCommand = parseTMSPacketHeader(stData.pData, stData.udwDataLen);
    if (llCommand < 0) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "invalid packet header fail");
        return -1;
    }
    uint32_t udwCommand = static_cast<uint32_t>(llCommand);
    stData.udwCommand = udwCommand;
    // Bytes after the first frame are not part of it.
    stData.udwDataLen = tmsWord(stData.pData + 4) + kTmsFrameOverhead;
    // A heartbeat is answered with its own bytes, in which the command word at offset 12 is
    // replaced. It needs no parsing, but the frame has to fit the acknowledgement buffer.
    if (udwCommand == kTmsCmdHeartbeat) {
        if (stData.udwDataLen >= kTmsAckSize) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "TMS Ack Buff Max Length is not enough");
            return -1;
        }
        std::memcpy(pAck, stData.pData, stData.udwDataLen);
        putWord(pAck + 12, kTmsCmdHeartbeatAck);
        udwAckLen = stData.udwDataLen;
        KLOG_DBG("TMS frame handled, command : %u", udwCommand);
        return 0;
    }
    const CommandRow *pRow = nullptr;
    for (const CommandRow &row : kCommands) {
        if (row.udwCommand == udwCommand) {
            pRow = &row;
        }
    }
    if (pRow == nullptr) {
        KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "TMS DealPktDataByCmd CMD(%u) ERROR.", udwCommand);
        return -1;
    }
    if (pRow->enFamily != TmsFamily::Accepted) {
        PacketData stPacket;
        if (!parseTMSPacketData(stData, stPacket)) {
            KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "parse TMS Packet Data fail");
            return -1;
        }
        // A family that could not be read keeps nothing to deliver; the
        // frame is still acknowledged, except structured data.
        switch (pRow->enFamily) {
        case TmsFamily::FaceSnapshot:
            if (!parseFaceSnapshot(stPacket, stData.stPerson)) {
                stData.stPerson.udwPicNumber = 0;
            }
            break;
        case TmsFamily::CaptureEnd:
            (void)parseCaptureEnd(stPacket, stData.stPerson);
            // Cleared whatever the parser answered, since the end of a capture brings no pictures
            // to deliver.
            stData.stPerson.udwPicNumber = 0;
            break;
        case TmsFamily::HeatMap:
            if (!parseHeatMap(stPacket, stData.stHeatMap)) {
                stData.stHeatMap.udwPicNum = 0;
            }
            break;
        case TmsFamily::CarPlate:
            if (!parseCarPlate(stPacket, stData.stCarPlate)) {
                stData.stCarPlate.udwPicNum = 0;
            }
            break;
        case TmsFamily::Strut:
            if (!parseStrut(stPacket, stData.stStrut)) {
                KLOG_ONCE_A_SECOND(LOG_LEVEL_ERR, stData.szPeerIP, "Parse struct Xml information Failure.");
                // Freed at once, because the lists may have been read in full before the pictures
                // failed.
                freeStrutItems(stData.stStrut);
                stData.stStrut.udwPicNum = 0;
                return -1;
            }
            break;
        default:
            break;
        }
        // Tested after the parsers and before the answer: a parser that was stopped early may have
        // counted too few items, and such a frame must not be acknowledged as handled.
        if (abandoned(stData.pbAbandon)) {
            KLOG_WAR("TMS frame abandoned, the server stops, command : %u", udwCommand);
            return -1;
        }
        if (buildTMSAck(udwCommand, pRow->udwAckCommand, 0, stData, pAck, udwAckLen) != 0) {
            return -1;
        }
    }
    KLOG_ONCE_A_SECOND(LOG_LEVEL_INF, stData.szPeerIP, "TMS frame handled, command : %u", udwCommand);
    return 0;
}

}  // namespace ns_Velkit
