#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/dictionary.h"
#include "cad/database/entities/attribute_definition.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/text.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/files/drw_file.h"
#include "cad/files/problems.h"
#include "platform/files/fixture.h"
#include "system/file_io.h"
#include "system/utf8.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

class BadFile : public DrawingFiles {
protected:
    std::string ErrorOf(std::string_view bytes, DrawingFormat format) {
        EXPECT_EQ(DecodeDrawing(bytes, format, report_), nullptr);
        return report_.error;
    }

    /// The least of three times that opening the DXF `bytes` takes, in seconds; a machine's load lengthens some.
    double LeastTimeToDecode(const std::string& bytes) {
        double time = 1e9;
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_NE(Decode(bytes, DrawingFormat::kDxf), nullptr) << report_.error;
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            time = std::min(time, took.count());
        }
        return time;
    }

    /// Damaged input may open or not; what opens must be whole enough to save and open again.
    void ExpectRefusedOrWhole(std::string_view bytes, DrawingFormat format) {
        const Drawing drawing = DecodeDrawing(bytes, format, report_);
        EXPECT_NE(drawing == nullptr, report_.ok());
        if (drawing) Reopen(*drawing, format);
    }

    const std::string drw_ = Encode(*Sample(), DrawingFormat::kDrw);
    const std::string dxf_ = Encode(*Sample(), DrawingFormat::kDxf);
};

TEST_F(BadFile, EachFaultOfADrwFileHasItsMessage) {
    const std::string contents = drw_.substr(kDrwHeaderSize);
    const std::pair<std::string, const char*> cases[] = {
        {"", "it is empty"},
        {dxf_, "it is not a drawing file"},
        {drw_.substr(0, 10), "it is truncated"},
        {drw_.substr(0, kDrwHeaderSize - 2), "it is truncated"},
        {drw_.substr(0, drw_.size() - 1), "it is truncated"},
        {drw_ + "x", "checksum"},
        {Replaced(drw_, "YJV", "YJW"), "checksum"},
        {SealDrw(contents, kDrwVersion + 1), "newer version"},
        {SealDrw("nonsense"), "it is corrupted"},
    };
    for (const auto& [bytes, message] : cases) EXPECT_THAT(ErrorOf(bytes, DrawingFormat::kDrw), HasSubstr(message));
}

TEST_F(BadFile, AnyByteOfADrwHeaderFlippedIsCorruption) {
    // Signature, version, the contents' checksum and size, and the header's own checksum: whatever a flip makes of
    // them, a newer version, a longer file or a foreign one, the header's checksum shows it up.
    for (std::size_t at = 0; at < kDrwHeaderSize; ++at) {
        for (const unsigned char flip : {0x01, 0x80}) {
            std::string damaged = drw_;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            ASSERT_THAT(ErrorOf(damaged, DrawingFormat::kDrw), HasSubstr("it is corrupted")) << at << " " << +flip;
        }
    }
}

TEST_F(BadFile, AFileOfTheFirstVersionStillOpens) {
    // Its header is the 24 bytes before the header's own checksum.
    const std::string contents = drw_.substr(kDrwHeaderSize);
    const Drawing drawing = DecodeDrawing(SealDrw(contents, 1), DrawingFormat::kDrw, report_);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_EQ(Encode(*drawing, DrawingFormat::kDrw), drw_);
    EXPECT_THAT(ErrorOf(SealDrw(contents, 1).substr(0, drw_.size() - 10), DrawingFormat::kDrw), HasSubstr("truncated"));
}

TEST_F(BadFile, EachFaultOfADxfFileHasItsMessage) {
    const auto entities = [](const std::string& groups) {
        return "0\nSECTION\n2\nENTITIES\n" + groups + "0\nENDSEC\n0\nEOF\n";
    };
    const std::pair<std::string, const char*> cases[] = {
        {drw_, "it is not a text DXF file"},
        {entities("0\nLINE\nten\n1\n"), "line 7: expected a group code, found \"ten\""},
        // Past the record's handle, the record is named by it.
        {entities("0\nLINE\n5\nA\n1O\n1\n"),
         "line 6: LINE #A is damaged: expected a group code at line 9, found \"1O\""},
        {entities("0\nLINE\n5\nG\n"), "not a handle"},
        // A record without a handle, as R12 writes a layer, is named by the line of its type, as its warnings name it.
        {"0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nL1\n70\n0\n62\nx\n6\nCONTINUOUS\n0\nENDTAB\n0"
         "\n"
         "ENDSEC\n0\nEOF\n",
         "line 12: LAYER at line 12 is damaged: group 62 holds \"x\" at line 17, which is not a number"},
        // A block's beginning holds its name and origin.
        {"0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nB\n10\nx\n0\nENDBLK\n0"
         "\n"
         "ENDSEC\n0\nEOF\n",
         "line 6: group 10 holds \"x\" at line 17, which is not a number"},
        // A record that the drawing stands on is refused with the line of its type and that of the group.
        {"0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n3\nX\n350\nB0\n0\nXRECORD\n5\nB0\n330\nC\n1"
         "00"
         "\nAcDbXrecord\n40\n2.x\n0\nENDSEC\n0\nEOF\n",
         "line 16: XRECORD #B0 is damaged: group 40 holds \"2.x\" at line 23, which is not a number"},
        {entities("0\nLINE\n5\nFFFFFFFFFFFFFFFF\n"), "out of range"},
        {entities("0\nLINE\n5\nA\n0\nLINE\n5\nA\n"), "line 10: LINE #A has the handle of another object"},
        {Replaced(dxf_, "  0\nENDSEC\n", ""), "expected a record or ENDSEC"},
    };
    for (const auto& [bytes, message] : cases) EXPECT_THAT(ErrorOf(bytes, DrawingFormat::kDxf), HasSubstr(message));

    // An entity that cannot be read is left out and named, and the rest of the file is kept: its record ends where the
    // next record's type begins.
    const std::pair<std::string, const char*> leftOut[] = {
        {entities("0\nLINE\n5\nA\n10\n1,5\n20\n0\n"),
         "LINE #A: it is damaged: group 10 holds \"1,5\" at line 9, which is not a number; it is not kept"},
        {entities("0\nCIRCLE\n40\nnan\n"), "not a number"},
        {entities("0\nSPLINE\n100\nAcDbEntity\n70\nx\n"), "not a number"},
        {entities("0\nLINE\n10\n1\n11\n2\n"), "point 10 has no y"},
        // Extended data that begin before the line's own groups end hold a group of the line's.
        {entities(
             "0\nLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n1001\nAPP\n31\n"
             "0\n"),
         "LINE #A: it is damaged: group 31 \"0\" at line 27 stands in its extended data, which begin at group 1001 "
         "\"APP\" at line 25 and hold no group of that code; it is not kept"},
        // So is one kept as it came, of an unknown class, and a polyline with its parts.
        {entities("0\nFOO\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n40\nabc\n"),
         "FOO #A: it is damaged: group 40 holds \"abc\" at line 15, which is not a number; it is not kept"},
        {entities("0\nPOLYLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n70\nx\n0\nSEQEND\n5\nB\n"),
         "POLYLINE #A: it is damaged: group 70 holds \"x\" at line 17, which is not a number; it is not kept"},
        {Replaced(dxf_, "100\nWidget\n", "100\nGadget\n"),
         "it is damaged: its subclass marker \"Widget\" is missing before group 100 \"Gadget\""},
        // Cut short after its common data, an object whose data no defaults stand for cannot be kept.
        {entities("0\nWIDGET\n5\nA\n100\nAcDbEntity\n8\n0\n92\n2\n310\n0102\n"),
         "WIDGET #A: it is damaged: it ends before its subclass marker \"Widget\"; it cannot be kept without the "
         "data that follow it; it is not kept"},
        // A marker left out before its data is missing, and the data are not given defaults in its place.
        {entities("0\nLINE\n5\nA\n100\nAcDbEntity\n8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"),
         "LINE #A: it is damaged: its subclass marker \"AcDbLine\" is missing before group 10 \"1\" at line 13; "
         "its "
         "data cannot be read without it; it is not kept"},
        {entities("0\nARC\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n40\n3\n50\n0\n51\n90\n"),
         "ARC #A: it is damaged: its subclass marker \"AcDbArc\" is missing before group 50 \"0\" at line 23; its "
         "data cannot be read without it; it is not kept"},
        {entities(
             "0\nATTDEF\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n3\nask\n2\n"
             "TAG\n70\n0\n"),
         "ATTDEF #A: it is damaged: its subclass marker \"AcDbAttributeDefinition\" is missing before group 3 "
         "\"ask\" at line 25; its data cannot be read without it; it is not kept"},
        // Another subclass's marker in its place, or a second marker of its name after its data.
        {entities("0\nARC\n5\nA\n100\nAcDbEntity\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n100\nAcDbArc\n50\n0\n51\n90\n"),
         "ARC #A: it is damaged: its subclass marker \"AcDbCircle\" is missing before group 10 \"1\" at line 13; "
         "its data cannot be read without it; it is not kept"},
        {entities("0\nATTDEF\n5\nA\n100\nAcDbEntity\n8\n0\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n100\n"
                  "AcDbAttributeDefinition\n280\n0\n3\nask\n2\nTAG\n70\n0\n"),
         "ATTDEF #A: it is damaged: its subclass marker \"AcDbText\" is missing before group 10 \"1\" at line 13; "
         "its data cannot be read without it; it is not kept"},
        {entities("0\nTEXT\n5\nA\n100\nAcDbEntity\n8\n0\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n100\nAcDbText\n73\n0\n"),
         "TEXT #A: it is damaged: its subclass marker \"AcDbText\" is missing before group 10 \"1\" at line 13; "
         "its data cannot be read without it; it is not kept"},
        // The word names where the data begin, the first group after the last marker that nothing read, rather than
        // the group that shows them to be there.
        {entities("0\nSPLINE\n5\nA\n100\nAcDbEntity\n8\n0\n70\n8\n71\n1\n72\n4\n73\n2\n40\n0\n40\n0\n40\n1\n40\n1\n"
                  "10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n"),
         "SPLINE #A: it is damaged: its subclass marker \"AcDbSpline\" is missing before group 70 \"8\" at "
         "line 13; its data cannot be read without it; it is not kept"},
        {entities(
             "0\nATTDEF\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n280\n0\n3\n"
             "ask\n2\nTAG\n70\n0\n"),
         "ATTDEF #A: it is damaged: its subclass marker \"AcDbAttributeDefinition\" is missing before group 280 "
         "\"0\" at line 25; its data cannot be read without it; it is not kept"},
    };
    for (const auto& [bytes, message] : leftOut) {
        SCOPED_TRACE(message);
        EXPECT_NE(DecodeDrawing(bytes, DrawingFormat::kDxf, report_), nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, Contains(AllOf(HasSubstr(message), EndsWith("; it is not kept"))));
    }

    // For each subclass, a group that all its records hold shows its data after the common data, from line 13, where
    // its marker is missing. The same data without that group show nothing: the record has ended before the marker,
    // and the object keeps its defaults.
    const std::string corners = "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n";
    const std::string otherCorners = "11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n";
    const std::string hatch = "210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n0\n75\n0\n76\n1\n98\n0\n";
    const std::array<std::string, 5> missingMarkers[] = {
        {"CIRCLE", "AcDbCircle", "10\n1\n20\n2\n30\n0\n40\n3\n", "10 \"1\"", "40\n3\n"},
        {"ELLIPSE", "AcDbEllipse", "10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n40\n0.5\n", "10 \"0\"",
         "11\n2\n21\n0\n31\n0\n40\n0.5\n"},
        {"RAY", "AcDbRay", "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n", "10 \"0\"", "11\n1\n21\n0\n31\n0\n"},
        {"POINT", "AcDbPoint", "10\n1\n20\n2\n30\n3\n", "10 \"1\"", "39\n1\n"},
        {"3DFACE", "AcDbFace", corners, "10 \"0\"", otherCorners},
        {"SOLID", "AcDbTrace", corners, "10 \"0\"", otherCorners},
        {"LWPOLYLINE", "AcDbPolyline", "90\n2\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n", "90 \"2\"",
         "70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n"},
        {"HATCH", "AcDbHatch", "10\n0\n20\n0\n30\n0\n" + hatch, "10 \"0\"", hatch},
    };
    for (const auto& [type, subclass, data, first, withoutHeld] : missingMarkers) {
        const std::string head = "0\n" + type + "\n5\nA\n100\nAcDbEntity\n8\n0\n";
        std::string warning = type;
        warning.append(" #A: it is damaged: its subclass marker \"").append(subclass);
        warning.append("\" is missing before group ")
            .append(first)
            .append(" at line 13; its data cannot be read without it; it is not kept");
        EXPECT_NE(DecodeDrawing(entities(head + data), DrawingFormat::kDxf, report_), nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, Contains(warning));
        EXPECT_NE(DecodeDrawing(entities(head + withoutHeld), DrawingFormat::kDxf, report_), nullptr)
            << type << ": " << report_.error;
        std::string endsBefore = type;
        endsBefore.append(" #A: it ends before its subclass marker \"").append(subclass).append("\": ");
        EXPECT_THAT(report_.warnings, testing::Contains(HasSubstr(endsBefore)));
    }
}

struct HeadCase {
    std::string groups;  ///< The line's own groups after its handle, ahead of its points.
    bool isMarked;       ///< Whether its class data follow, under their subclass markers.
    std::vector<std::string> warnings;
};

// A line's layer and colour put ahead of its first subclass marker lie where no class reads them: the two are named
// from the first of them, and an owner or reactors between them are no groups of the line's own. A record without
// markers is read whole up to its extended data, however its owner interrupts it.
TEST_F(BadFile, OwnGroupsAheadOfTheFirstMarkerAreCountedWithoutTheOwnerOrReactorsAmongThem) {
    const std::string unread = "LINE #A: 2 groups that it does not read, from group 8 \"0\" at line ";
    const HeadCase cases[] = {
        {"8\n0\n330\n0\n62\n3\n", true, {unread + "9, are not kept"}},
        {"8\n0\n102\n{ACAD_REACTORS\n330\n0\n102\n}\n62\n3\n", true, {unread + "9, are not kept"}},
        {"330\n0\n8\n0\n62\n3\n", true, {unread + "11, are not kept"}},
        {"8\n0\n330\n0\n62\n3\n", false, {}},
        {"8\n0\n62\n3\n", false, {}},
        // Each class sees the proxy graphics, which are in their place.
        {"8\n0\n92\n2\n310\n0102\n62\n3\n", false, {}},
    };
    const std::string points = "10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n";
    for (const HeadCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const std::string record = each.isMarked ? each.groups + "100\nAcDbEntity\n8\n0\n100\nAcDbLine\n" + points
                                                 : each.groups + points + "1001\nAPP\n1000\nx\n";
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n0\nLINE\n5\nA\n" + record + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        const TAcDbObjectPtr<AcDbLine> line(drawing->modelSpaceIds().at(0));
        EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 5, 6));
        // Unread, the colour stays by layer.
        EXPECT_EQ(line->colorIndex(), each.isMarked ? 256 : 3);
        if (each.isMarked) continue;
        const ResbufPtr xdata(line->xData(L"APP"));
        ASSERT_NE(xdata, nullptr);
        EXPECT_EQ(xdata->rbnext->resval.rstring, L"x");
    }
}

struct CommonGroupsCase {
    std::string groups;  ///< A line's groups of its entity level.
    std::wstring layer;
    int colorIndex;
};

// The chunks of proxy graphics are passed over after their size and without it, and what follows them is read; a layer
// named again, in another spelling or after another, is the one layer. Chunks without a size, or of fewer bytes than it
// says, are named: the third line's two runs (groups 310 at lines 71 and 75) and the fifth's one byte of two.
TEST_F(BadFile, AnEntitysCommonGroupsAreReadAroundItsProxyGraphics) {
    const CommonGroupsCase cases[] = {
        {"8\nA\n92\n4\n310\n0102\n310\n0304\n", L"A", 256}, {"8\nA\n92\n4\n310\n0102\n310\n0304\n62\n3\n", L"A", 3},
        {"8\na\n310\n0102\n62\n3\n310\n0304\n", L"A", 3},   {"92\n0\n62\n5\n8\nB\n", L"B", 5},
        {"8\nA\n62\n1\n92\n2\n311\n01\n", L"A", 1},
    };
    const std::string points = "10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n";
    std::string records;
    char handle = 'A';
    for (const CommonGroupsCase& each : cases) {
        records +=
            std::string("0\nLINE\n5\n") + handle++ + "\n100\nAcDbEntity\n" + each.groups + "100\nAcDbLine\n" + points;
    }
    const Drawing drawing = Decode("0\nSECTION\n2\nENTITIES\n" + records + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
    const std::string unsized = " follow no size of proxy graphics (group 92 or 160)";
    EXPECT_THAT(
        report_.warnings,
        ElementsAreArray({"LINE #C: the chunks from group 310 \"0102\" at line 71" + unsized,
                          "LINE #C: the chunks from group 310 \"0304\" at line 75" + unsized,
                          std::string("LINE #E: group 92 gives its proxy graphics 2 bytes, but the chunks after "
                                      "it hold 1")}));
    const auto ids = drawing->modelSpaceIds();
    ASSERT_EQ(ids.size(), std::size(cases));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].groups);
        const TAcDbObjectPtr<AcDbLine> line(ids[i]);
        EXPECT_EQ(std::wstring_view(line->layer()), cases[i].layer);
        EXPECT_EQ(line->colorIndex(), cases[i].colorIndex);
        EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 5, 6));
    }
}

struct StrayChunksCase {
    std::string type;
    std::string groups;  ///< After the entity level, to the record's end; the first of them at line 13.
    std::vector<std::string> warnings;
};

// Past its common data no class of an entity reads chunks: proxy graphics there, with their size or without, are named
// as a run from its first chunk, and what stands around them is read, a hatch's boundary type just before them too.
TEST_F(BadFile, ProxyGraphicsInsideASubclassAreNamed) {
    const std::string stand = "stand in its subclass \"AcDbLine\", past its common data, and are not kept";
    const std::string points = "10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n";
    const StrayChunksCase cases[] = {
        {"LINE",
         "100\nAcDbLine\n92\n2\n310\n0102\n" + points,
         {"LINE #A: the proxy graphics from group 310 \"0102\" at line 17 " + stand}},
        {"LINE",
         "100\nAcDbLine\n" + points + "310\n0102\n",
         {"LINE #A: the proxy graphics from group 310 \"0102\" at line 27 " + stand}},
        // Two runs, the size of the second left out.
        {"LINE",
         "100\nAcDbLine\n160\n1\n310\n01\n311\n02\n" + points + "312\n03\n",
         {"LINE #A: the proxy graphics from group 310 \"01\" at line 17 " + stand,
          "LINE #A: the proxy graphics from group 312 \"03\" at line 33 " + stand}},
        // In the second of two subclasses, and not in the first.
        {"ARC",
         "100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n40\n3\n100\nAcDbArc\n50\n0\n51\n90\n92\n1\n310\n01\n",
         {"ARC #A: the proxy graphics from group 310 \"01\" at line 31 stand in its subclass \"AcDbArc\", past its "
          "common data, and are not kept"}},
        // A unit square, one polyline loop; its group 92 is the loop's type.
        {"HATCH",
         "100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n2\n310\n0102"
         "\n72\n0\n"
         "73\n1\n93\n4\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n97\n0\n75\n0\n76\n1\n98\n0\n",
         {"HATCH #A: the proxy graphics from group 310 \"0102\" at line 37 stand in its subclass \"AcDbHatch\", past "
          "its common data, and are not kept"}},
    };
    for (const StrayChunksCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const Drawing drawing = Decode("0\nSECTION\n2\nENTITIES\n0\n" + each.type + "\n5\nA\n100\nAcDbEntity\n8\n0\n" +
                                           each.groups + "0\nENDSEC\n0\nEOF\n",
                                       DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        if (each.type == "HATCH") {
            const TAcDbObjectPtr<AcDbEntity> hatch(drawing->modelSpaceIds().at(0));
            AcDbExtents extents;
            ASSERT_EQ(hatch->getGeomExtents(extents), Acad::eOk);
            EXPECT_EQ(extents.minPoint(), AcGePoint3d(0, 0, 0));
            EXPECT_EQ(extents.maxPoint(), AcGePoint3d(1, 1, 0));
            continue;
        }
        const TAcDbObjectPtr<AcDbCurve> curve(drawing->modelSpaceIds().at(0));
        AcGePoint3d start;
        ASSERT_EQ(curve->getStartPoint(start), Acad::eOk);
        EXPECT_EQ(start, each.type == "LINE" ? AcGePoint3d(1, 2, 3) : AcGePoint3d(4, 2, 0));
    }
}

struct ChunksCase {
    std::string groups;  ///< A line's groups of its entity level, the first of them at line 11.
    std::vector<std::string> warnings;
};

// What the proxy graphics' size and chunks disagree on is named, and the line is read as it would be without them. A
// save draws the graphics afresh, but what the file lost is named all the same: the digits, and a size given twice.
TEST_F(BadFile, ProxyGraphicsThatDisagreeWithTheirSizeAreNamed) {
    const std::string size = "LINE #A: group 92 gives its proxy graphics ";
    const std::string notBytes = " is not bytes in hexadecimal digits";
    const std::string twice =
        "LINE #A: its proxy graphics have a size twice, in group 92 \"2\" at line 11 and in group ";
    const std::string byLast = "; the chunks are measured by the last";
    const std::string eachRun = "; each run of chunks is measured by the size before it";
    const ChunksCase cases[] = {
        {"92\n2\n310\n0102\n", {}},
        {"92\n0\n", {}},
        {"92\n11\n310\n0123456789\n310\naAbBcCdDeEfF\n", {}},
        {"92\n3\n310\n0102\n", {size + "3 bytes, but the chunks after it hold 2"}},
        // The size's 64-bit form.
        {"160\n2\n310\n0102\n", {}},
        {"160\n3\n310\n0102\n",
         {"LINE #A: group 160 gives its proxy graphics 3 bytes, but the chunks after it hold 2"}},
        {"92\n2\n310\n0102\n311\n0304\n", {size + "2 bytes, but the chunks after it hold 4"}},
        {"92\n2\n62\n3\n", {size + "2 bytes, but no chunks follow it"}},
        {"92\n2\n", {size + "2 bytes, but no chunks follow it"}},
        {"92\n2\n310\n010\n",
         {size + "2 bytes, but the chunks after it hold 1",
          "LINE #A: the chunk of group 310 \"010\" at line 13" + notBytes}},
        {"62\n3\n311\n0102\n",
         {"LINE #A: the chunks from group 311 \"0102\" at line 13 follow no size of proxy graphics (group 92 or 160)"}},
        {"92\n2\n310\n01G2\n", {"LINE #A: the chunk of group 310 \"01G2\" at line 13" + notBytes}},
        {"92\n5\n310\n01234567:9\n", {"LINE #A: the chunk of group 310 \"01234567:9\" at line 13" + notBytes}},
        {"92\n2\n92\n2\n310\n0102\n", {twice + "92 \"2\" at line 13" + byLast}},
        {"92\n2\n160\n2\n310\n0102\n", {twice + "160 \"2\" at line 13" + byLast}},
        {"92\n3\n160\n2\n310\n0102\n", {Replaced(twice, "92 \"2\"", "92 \"3\"") + "160 \"2\" at line 13" + byLast}},
        {"92\n2\n160\n3\n310\n0102\n",
         {"LINE #A: group 160 gives its proxy graphics 3 bytes, but the chunks after it hold 2",
          twice + "160 \"3\" at line 13" + byLast}},
        {"92\n2\n310\n0102\n92\n2\n310\n0304\n", {twice + "92 \"2\" at line 15" + eachRun}},
        {"92\n3\n310\n0102\n92\n2\n310\n0304\n",
         {size + "3 bytes, but the chunks after it hold 2",
          Replaced(twice, "92 \"2\"", "92 \"3\"") + "92 \"2\" at line 15" + eachRun}},
        {"92\n1\n", {size + "1 byte, but no chunks follow it"}},
    };
    for (const ChunksCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n0\nLINE\n5\nA\n100\nAcDbEntity\n" + each.groups +
                       "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n0\nENDSEC\n0\nEOF\n",
                   DrawingFormat::kDxf);
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        const TAcDbObjectPtr<AcDbLine> line(drawing->modelSpaceIds().at(0));
        EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 5, 6));
    }
}

// An entity of a class that the drawing does not know keeps its groups as they came and writes them back, its proxy
// graphics among them: what disagrees there is named, the digits of each chunk checked.
TEST_F(BadFile, AProxysProxyGraphicsThatDisagreeAreNamedAndKept) {
    const std::string proxy = "FOO is of an unknown class and is kept as a proxy";
    const std::string notBytes = " is not bytes in hexadecimal digits";
    const ChunksCase cases[] = {
        {"92\n2\n310\n0102\n", {proxy}},
        {"160\n2\n310\n0102\n", {proxy}},
        {"92\n11\n310\n0123456789\n310\naAbBcCdDeEfF\n", {proxy}},
        {"92\n3\n310\n0102\n",
         {"FOO #A: group 92 gives its proxy graphics 3 bytes, but the chunks after it hold 2", proxy}},
        {"92\n2\n310\n010\n",
         {"FOO #A: group 92 gives its proxy graphics 2 bytes, but the chunks after it hold 1",
          "FOO #A: the chunk of group 310 \"010\" at line 13" + notBytes, proxy}},
        // Each character next to a run of digits or letters, a control character that setting a bit would make a digit,
        // and a fault past the first eight characters.
        {"92\n2\n310\n01/2\n", {"FOO #A: the chunk of group 310 \"01/2\" at line 13" + notBytes, proxy}},
        {"92\n2\n310\n:102\n", {"FOO #A: the chunk of group 310 \":102\" at line 13" + notBytes, proxy}},
        {"92\n2\n310\n01@2\n", {"FOO #A: the chunk of group 310 \"01@2\" at line 13" + notBytes, proxy}},
        {"92\n2\n310\n01G2\n", {"FOO #A: the chunk of group 310 \"01G2\" at line 13" + notBytes, proxy}},
        {"92\n2\n310\n01`2\n", {"FOO #A: the chunk of group 310 \"01`2\" at line 13" + notBytes, proxy}},
        {"92\n2\n310\n01g2\n", {"FOO #A: the chunk of group 310 \"01g2\" at line 13" + notBytes, proxy}},
        {"92\n2\n310\n01\x12"
         "2\n",
         {"FOO #A: the chunk of group 310 \"01?2\" at line 13" + notBytes, proxy}},
        {"92\n5\n310\n01234567:9\n", {"FOO #A: the chunk of group 310 \"01234567:9\" at line 13" + notBytes, proxy}},
    };
    for (const ChunksCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const Drawing drawing = Decode("0\nSECTION\n2\nENTITIES\n0\nFOO\n5\nA\n100\nAcDbEntity\n" + each.groups +
                                           "100\nAcDbFoo\n1\nx\n0\nENDSEC\n0\nEOF\n",
                                       DrawingFormat::kDxf);
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        const std::string chunks = each.groups.substr(each.groups.find("310"));
        EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), HasSubstr("\n" + chunks + "100\nAcDbFoo\n"));
    }
}

// A reference of a record kept as it came to no object of the file is named with its line and made null, as a save
// writes it: the seed of new handles stays above the file's own (A and B), and no object made later can come to have
// that handle. The reference to the line stays.
TEST_F(BadFile, AProxysReferenceToNothingIsNamedAndMadeNull) {
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\nB\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n"
        "0\n"
        "31\n0\n0\nFOO\n5\nA\n100\nAcDbEntity\n100\nAcDbFoo\n340\nB\n340\n9990\n0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    EXPECT_THAT(report_.warnings,
                ElementsAre("FOO #A: the reference 340 \"9990\" at line 37 is to no object of the file; it is null now",
                            "FOO is of an unknown class and is kept as a proxy"));
    EXPECT_LT(drawing->handseed(), 0x9990);
    EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), HasSubstr("\n100\nAcDbFoo\n340\nB\n340\n0\n"));
    // Nor does its owner that is no object raise the seed: a save writes the owner that it has.
    const Drawing owned =
        Decode("0\nSECTION\n2\nENTITIES\n0\nFOO\n5\nA\n330\n9990\n100\nAcDbEntity\n100\nAcDbFoo\n0\nENDSEC\n0\nEOF\n",
               DrawingFormat::kDxf);
    ASSERT_NE(owned, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings, ElementsAre("FOO is of an unknown class and is kept as a proxy"));
    EXPECT_LT(owned->handseed(), 0x9990);
}

struct PartReferenceCase {
    std::string referrer;  ///< The record after the polyline's end, from line 45.
    std::vector<std::string> warnings;
    std::string saved;  ///< What the reference is written as.
};

// The vertices and end of a record kept as it came, a polyline here, are no objects, but they are the file's own and
// are written back with it: a reference to one, from a record kept as it came or from a line's extended data, is
// sound and stays. A reference to nothing is named and written as null, as its words say.
TEST_F(BadFile, AReferenceToAPartOfARecordKeptAsItCameStays) {
    // The vertex B from line 19, the end C from line 37.
    const std::string polyline =
        "0\nPOLYLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n70\n0\n"
        "0\nVERTEX\n5\nB\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n0\n20\n0\n30\n0\n"
        "0\nSEQEND\n5\nC\n100\nAcDbEntity\n8\n0\n";
    // The reference is at line 69 of the line, at line 53 of the record of an unknown class.
    const auto line = [](const std::string& handle) {
        return "0\nLINE\n5\nD\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
               "1001\nAPP\n1005\n" +
               handle + "\n";
    };
    const auto foo = [](const std::string& handle) {
        return "0\nFOO\n5\nD\n100\nAcDbEntity\n100\nAcDbFoo\n340\n" + handle + "\n";
    };
    const std::string fooKept = "FOO is of an unknown class and is kept as a proxy";
    const std::string polylineKept = "POLYLINE is of an unknown class and is kept as a proxy";
    const auto toNothing = [](const std::string& referrer, int code, int line, const std::string& handle = "9990") {
        return referrer + " #D: the reference " + std::to_string(code) + " \"" + handle + "\" at line " +
               std::to_string(line) + " is to no object of the file; it is null now";
    };
    const PartReferenceCase cases[] = {
        {line("B"), {polylineKept}, "1005\nB\n"},
        {line("C"), {polylineKept}, "1005\nC\n"},
        {foo("B"), {fooKept, polylineKept}, "340\nB\n"},
        {foo("C"), {fooKept, polylineKept}, "340\nC\n"},
        {line("9990"), {toNothing("LINE", 1005, 69), polylineKept}, "1005\n0\n"},
        {foo("9990"), {toNothing("FOO", 340, 53), fooKept, polylineKept}, "340\n0\n"},
        // E, the first handle past the file's, goes to a record that the writer makes: a reference to nothing that
        // kept it would name that record.
        {line("E"), {toNothing("LINE", 1005, 69, "E"), polylineKept}, "1005\n0\n"},
        {foo("E"), {toNothing("FOO", 340, 53, "E"), fooKept, polylineKept}, "340\n0\n"},
    };
    for (const PartReferenceCase& each : cases) {
        SCOPED_TRACE(each.referrer);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n" + polyline + each.referrer + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
        EXPECT_THAT(saved, HasSubstr("\n" + each.saved));
        EXPECT_THAT(saved, HasSubstr("\nVERTEX\n  5\nB\n"));
        EXPECT_THAT(saved, HasSubstr("\nSEQEND\n  5\nC\n"));
    }
}

// In a file of ours, the records that the writer makes for what the host holds no object of (the spaces' blocks and
// their ends, the layouts), from the comment's next handle up to the header's, are left out and made anew, and a new
// object may be given one of their handles. Extended data keep a handle as its text, which would then name that
// object: one to such a record, of a line read or of a record kept as it came, is to nothing, named and null.
TEST_F(BadFile, ExtendedDataToARecordThatTheWriterMakesAreToNothing) {
    AcDbDatabase own;
    own.append(std::make_unique<AcDbLine>(AcGePoint3d{0, 0, 0}, AcGePoint3d{1, 0, 0}));
    const std::string saved = Encode(own, DrawingFormat::kDxf);
    // The line is C, the writer's records D to 1B.
    ASSERT_THAT(saved, HasSubstr("999\ncadhost drawing, next handle D\n"));
    ASSERT_THAT(saved, HasSubstr("\n$HANDSEED\n  5\n1C\n"));
    ASSERT_THAT(saved, HasSubstr("\nLINE\n  5\nC\n"));
    const std::string entitiesEnd = "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n";
    const auto end = std::ranges::count(saved.substr(0, saved.find(entitiesEnd)), '\n') + 1;

    // The line's 1005 stands two lines after its data, where the section's end stood; the next object made is given D.
    const std::string toFirst = Replaced(saved, entitiesEnd, "1001\nAPP\n1005\nD\n" + entitiesEnd);
    const Drawing drawing = Decode(toFirst, DrawingFormat::kDxf);
    EXPECT_THAT(report_.warnings, ElementsAre("LINE #C: the reference 1005 \"D\" at line " + std::to_string(end + 2) +
                                              " is to no object of the file; it is null now"));
    const AcDbObjectId added = AddWidget(*drawing, 1, {});
    ASSERT_EQ(static_cast<std::uint64_t>(added.handle()), 0xDU);
    EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), HasSubstr("\n 31\n0\n1001\nAPP\n1005\n0\n"));

    // A record of an unknown class after the line, its 1005 at its eleventh line.
    const std::string foo = "0\nFOO\n5\n9990\n100\nAcDbEntity\n100\nAcDbFoo\n1001\nAPP\n1005\nE\n";
    const Drawing kept = Decode(Replaced(saved, entitiesEnd, foo + entitiesEnd), DrawingFormat::kDxf);
    EXPECT_THAT(report_.warnings,
                ElementsAre("FOO #9990: the reference 1005 \"E\" at line " + std::to_string(end + 10) +
                                " is to no object of the file; it is null now",
                            "FOO is of an unknown class and is kept as a proxy"));
    EXPECT_THAT(Encode(*kept, DrawingFormat::kDxf), HasSubstr("\n100\nAcDbFoo\n1001\nAPP\n1005\n0\n"));
}

// Only the writer's own records, owned by the root dictionary or by one another, are told by the comment's next handle:
// an extension dictionary and its record under handles among theirs, where the header's next handle was raised past
// them, are the drawing's, owned by its line, and kept.
TEST_F(BadFile, AnObjectThatTheDrawingOwnsIsKeptUnderAHandleAmongTheWritersOwn) {
    AcDbDatabase own;
    own.append(std::make_unique<AcDbLine>(AcGePoint3d{0, 0, 0}, AcGePoint3d{1, 0, 0}));
    const std::string saved = Encode(own, DrawingFormat::kDxf);
    // The line is C, the writer's records D to 1B.
    ASSERT_THAT(saved, HasSubstr("999\ncadhost drawing, next handle D\n"));
    const std::string objectsEnd = "  0\nENDSEC\n  0\nEOF\n";
    const std::string extended =
        Replaced(Replaced(Replaced(saved, "\n$HANDSEED\n  5\n1C\n", "\n$HANDSEED\n  5\n30\n"), "\nLINE\n  5\nC\n",
                          "\nLINE\n  5\nC\n102\n{ACAD_XDICTIONARY\n360\n20\n102\n}\n"),
                 objectsEnd,
                 "0\nDICTIONARY\n5\n20\n330\nC\n100\nAcDbDictionary\n280\n1\n281\n1\n3\nNOTE\n360\n21\n"
                 "0\nXRECORD\n5\n21\n330\n20\n100\nAcDbXrecord\n280\n1\n1\nhello\n" +
                     objectsEnd);
    const Drawing drawing = Decode(extended, DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings, IsEmpty());
    const std::string again = Encode(*drawing, DrawingFormat::kDxf);
    EXPECT_THAT(again, HasSubstr("\nLINE\n  5\nC\n102\n{ACAD_XDICTIONARY\n360\n20\n102\n}\n"));
    EXPECT_THAT(again, HasSubstr("\n  3\nNOTE\n360\n21\n"));
    EXPECT_THAT(again, HasSubstr("\n  1\nhello\n"));
}

// A block reference's reader keeps no attributes, and a reference to one, or to their end, is named so and written as
// null; but one that its reader refuses, kept as it came, writes them back, and a reference to one stays as it came,
// silently, also from a line that comes before the block reference. The attribute B from line 25, the end C from line
// 51, the reference at line 83 after them.
TEST_F(BadFile, AReferenceToAnAttributeStaysWhereTheBlockReferenceIsKeptAsItCame) {
    const auto reference = [](const std::string& block, const std::string& attribute = "B",
                              const std::string& end = "C") {
        return "0\nINSERT\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n66\n1\n" + block +
               "10\n0\n20\n0\n30\n0\n0\nATTRIB\n5\n" + attribute +
               "\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n1\nx\n100\nAcDbAttribute\n2\nT\n70"
               "\n0\n"
               "0\nSEQEND\n5\n" +
               end + "\n100\nAcDbEntity\n8\n0\n";
    };
    const auto line = [](const std::string& handle) {
        return "0\nLINE\n5\nD\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
               "1001\nAPP\n1005\n" +
               handle + "\n";
    };
    const std::string read = reference("2\nX\n");
    const std::string kept = reference("");
    const std::string keptWord = "INSERT #A: its block (group 2) is lost; it is kept as it came and written back so";
    const PartReferenceCase cases[] = {
        {read + line("B"),
         {"LINE #D: the reference 1005 \"B\" at line 83 is to an attribute that is not kept; it is null now",
          "not kept: the attributes of INSERT"},
         "1005\n0\n"},
        {read + line("C"),
         {"LINE #D: the reference 1005 \"C\" at line 83 is to the end of attributes that are not kept; it is null now",
          "not kept: the attributes of INSERT"},
         "1005\n0\n"},
        // The attribute E and its end F, past the file's last object, take no handle from new objects, and the first
        // record that the writer makes is given E: a reference to it that stayed would name that record.
        {reference("2\nX\n", "E", "F") + line("E"),
         {"LINE #D: the reference 1005 \"E\" at line 83 is to an attribute that is not kept; it is null now",
          "not kept: the attributes of INSERT"},
         "1005\n0\n"},
        {kept + line("B"), {keptWord}, "1005\nB\n"},
        {kept + line("C"), {keptWord}, "1005\nC\n"},
        {line("B") + kept, {keptWord}, "1005\nB\n"},
    };
    for (const PartReferenceCase& each : cases) {
        SCOPED_TRACE(each.referrer);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n" + each.referrer + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
        EXPECT_THAT(saved, HasSubstr("\n" + each.saved));
        EXPECT_EQ(saved.find("\nATTRIB\n  5\nB\n") != std::string::npos, each.warnings.front() == keptWord);
    }
}

struct CutShortCase {
    std::string type;
    std::string groups;   ///< After the entity level, to the record's end.
    std::string warning;  ///< None where empty.
};

// A record that ends just after a marker, or before it, has lost what that subclass holds, unless it is a second marker
// of the subclass, after which all may be left out. What is kept opens again as it was saved.
TEST_F(BadFile, AnEntityCutShortAfterItsMarkerIsNamed) {
    const std::string ends = "it ends at its subclass marker ";
    const std::string before = "it ends before its subclass marker ";
    const std::string arcLost = "its centre and radius are lost, and its angles are lost; it has a new arc's defaults";
    const std::string textLost = "its position, height and text are lost";
    const std::string tagLost = "its tag, prompt and flags are lost; it has a new attribute definition's defaults";
    const std::string text = "100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n";
    const CutShortCase cases[] = {
        {"LINE", "100\nAcDbLine\n", ends + "\"AcDbLine\": its points are lost; it has a new line's defaults"},
        {"CIRCLE", "100\nAcDbCircle\n",
         ends + "\"AcDbCircle\": its centre and radius are lost; it has a new circle's defaults"},
        {"ARC", "100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n40\n3\n100\nAcDbArc\n",
         ends + "\"AcDbArc\": its angles are lost; it has a new arc's defaults"},
        {"ELLIPSE", "100\nAcDbEllipse\n",
         ends + "\"AcDbEllipse\": its centre and axes are lost; it has a new ellipse's defaults"},
        {"RAY", "100\nAcDbRay\n",
         ends + "\"AcDbRay\": its base point and direction are lost; it has a new ray's defaults"},
        {"POINT", "100\nAcDbPoint\n", ends + "\"AcDbPoint\": its position is lost; it has a new point's defaults"},
        {"3DFACE", "100\nAcDbFace\n", ends + "\"AcDbFace\": its corners are lost; it has a new face's defaults"},
        {"SOLID", "100\nAcDbTrace\n", ends + "\"AcDbTrace\": its corners are lost; it has a new solid's defaults"},
        {"LWPOLYLINE", "100\nAcDbPolyline\n",
         ends + "\"AcDbPolyline\": its vertices are lost; it has a new polyline's defaults"},
        {"SPLINE", "100\nAcDbSpline\n",
         ends + "\"AcDbSpline\": its degree, knots and points are lost; it has a new spline's defaults"},
        {"TEXT", "100\nAcDbText\n",
         ends + "\"AcDbText\": its position, height and text are lost; it has a new text's defaults"},
        {"TEXT", "100\nAcDbText\n100\nAcDbText\n",
         ends + "\"AcDbText\": its position, height and text are lost; it has a new text's defaults"},
        // A text's vertical alignment, after its second marker, left out; the extended data follows the groups.
        {"TEXT", "100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n100\nAcDbText\n", ""},
        {"TEXT", "100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n100\nAcDbText\n1001\nACAD\n1000\nx\n", ""},
        {"HATCH", "100\nAcDbHatch\n",
         ends + "\"AcDbHatch\": its pattern and boundaries are lost; it has a new hatch's defaults"},
        // Cut short before a marker, after the common data or their proxy graphics: an arc lost its circle's data
        // and its own, a text only what may be left out.
        {"LINE", "", before + "\"AcDbLine\": its points are lost; it has a new line's defaults"},
        {"LINE", "92\n2\n310\n0102\n", before + "\"AcDbLine\": its points are lost; it has a new line's defaults"},
        {"ARC", "92\n2\n310\n0102\n", before + "\"AcDbCircle\": " + arcLost},
        {"ARC", "100\nAcDbCircle\n", ends + "\"AcDbCircle\": " + arcLost},
        {"ARC", "100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n40\n3\n",
         before + "\"AcDbArc\": its angles are lost; it has a new arc's defaults"},
        {"TEXT", "", before + "\"AcDbText\": its position, height and text are lost; it has a new text's defaults"},
        {"TEXT", "100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2.5\n1\nhi\n", ""},
        {"3DFACE", "", before + "\"AcDbFace\": its corners are lost; it has a new face's defaults"},
        // An attribute definition is a text with a tag, a prompt and flags, in a subclass of their own.
        {"ATTDEF", "", before + "\"AcDbText\": " + textLost + ", and " + tagLost},
        {"ATTDEF", "100\nAcDbText\n", ends + "\"AcDbText\": " + textLost + ", and " + tagLost},
        {"ATTDEF", text, before + "\"AcDbAttributeDefinition\": " + tagLost},
        {"ATTDEF", text + "100\nAcDbAttributeDefinition\n", ends + "\"AcDbAttributeDefinition\": " + tagLost},
        {"ATTDEF", text + "100\nAcDbAttributeDefinition\n3\nask\n2\nTAG\n70\n0\n", ""},
    };
    for (const CutShortCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const Drawing drawing = Decode("0\nSECTION\n2\nENTITIES\n0\n" + each.type + "\n5\nA\n100\nAcDbEntity\n8\n0\n" +
                                           each.groups + "0\nENDSEC\n0\nEOF\n",
                                       DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        if (each.warning.empty()) {
            EXPECT_THAT(report_.warnings, IsEmpty());
        } else {
            EXPECT_THAT(report_.warnings, ElementsAreArray({each.type + " #A: " + each.warning}));
        }
        EXPECT_EQ(Reopen(*drawing, DrawingFormat::kDxf)->modelSpaceIds().size(), 1u);
        EXPECT_THAT(report_.warnings, IsEmpty());
    }
}

struct PassedOverCase {
    std::string type;
    std::string groups;  ///< After the entity's layer, to the record's end; the first of them at line 13.
    std::vector<std::string> warnings;
};

// A group that an entity's reader does not take is lost, and named with the first of those lost; one that it takes and
// keeps, or that holds the value that its absence means, is not. A comment is no group of the entity's.
TEST_F(BadFile, GroupsThatAnEntitysReaderPassesOverAreNamed) {
    const auto unread = [](const std::string& type, const std::string& from, int line, int count = 1) {
        return type + " #A: " + std::to_string(count) + (count == 1 ? " group" : " groups") +
               " that it does not read, from group " + from + " at line " + std::to_string(line) +
               (count == 1 ? ", is not kept" : ", are not kept");
    };
    const std::string line = "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n";  // Lines 13 to 26.
    const std::string circle = "100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n40\n3\n";            // 13 to 22.
    const std::string corners = "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n";
    const std::string point = "100\nAcDbPoint\n10\n1\n20\n2\n30\n3\n";                     // 13 to 20.
    const std::string text = "100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\nhi\n";       // 13 to 24.
    const std::string reference = "100\nAcDbBlockReference\n2\nB\n10\n0\n20\n0\n30\n0\n";  // 13 to 22.
    const std::string definition = "100\nAcDbAttributeDefinition\n2\nT\n70\n0\n";          // After a text, 6 lines.
    const std::string aligned = text + "72\n1\n11\n1\n21\n1\n31\n0\n";                     // 13 to 32.
    // The loops and settings from line 33.
    const auto hatch = [](const std::string& link, const std::string& gradient,
                          const std::string& loops = "91\n0\n75\n0\n76\n1\n98\n0\n") {
        return "100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n" + link + "\n" +
               loops + "450\n" + gradient + "\n451\n0\n452\n0\n453\n0\n";
    };
    const std::string loop =
        "92\n3\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n97\n0\n";  // 22 lines.
    const std::string twoLoops = "91\n2\n" + loop + loop;                                 // 33 to 78.
    const std::string style = "75\n0\n76\n1\n98\n0\n";
    const std::string pattern =
        "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-1\n46\n1\n79\n0\n98\n0\n";
    // A pattern fill of one line, its settings from line 35 and its line from line 47 to line 58.
    const std::string patternFill =
        Replaced(hatch("0", "0", "91\n0\n" + pattern), "2\nSOLID\n70\n1\n", "2\nANSI31\n70\n0\n");
    // Loops of edges: a half disc, its diameter from (-1, 0) to (1, 0) and its arc back; a triangle of lines, which
    // its count gives a fourth edge.
    const std::string halfDisc =
        "92\n1\n93\n2\n72\n1\n10\n-1\n20\n0\n11\n1\n21\n0\n72\n2\n10\n0\n20\n0\n40\n1\n50\n0\n51\n180\n73\n1\n97\n0\n";
    const std::string triangle =
        "92\n1\n93\n4\n72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n72\n1\n10\n1\n20\n0\n11\n1\n21\n1\n72\n1\n10\n1\n20\n1\n"
        "11\n0\n21\n0\n97\n0\n";
    const std::string spline =
        "100\nAcDbSpline\n70\n8\n71\n1\n72\n4\n73\n2\n74\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
        "10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n";  // 13 to 44.
    const PassedOverCase cases[] = {
        {"LINE", line + "77\n5\n", {unread("LINE", "77 \"5\"", 27)}},
        {"LINE", line + "77\n5\n78\n6\n", {unread("LINE", "77 \"5\"", 27, 2)}},
        {"LINE", "77\n5\n" + line, {unread("LINE", "77 \"5\"", 13)}},
        {"LINE", line + "999\nnote\n", {}},
        {"LINE", line + "39\n5\n210\n0\n220\n0\n230\n-1\n", {}},
        {"CIRCLE", circle + "77\n5\n", {unread("CIRCLE", "77 \"5\"", 23)}},
        {"ARC", circle + "100\nAcDbArc\n50\n0\n51\n90\n77\n5\n", {unread("ARC", "77 \"5\"", 29)}},
        {"ELLIPSE",
         "100\nAcDbEllipse\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.28\n77\n5\n",
         {unread("ELLIPSE", "77 \"5\"", 33)}},
        // A vertex's identifier, after the count of vertices, which is taken.
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n90\n2\n70\n0\n10\n0\n20\n0\n91\n7\n10\n1\n20\n0\n",
         {unread("LWPOLYLINE", "91 \"7\"", 23)}},
        {"LWPOLYLINE", "100\nAcDbPolyline\n90\n2\n70\n0\n10\n0\n20\n0\n91\n0\n10\n1\n20\n0\n91\n0\n", {}},
        // A vertex's y given again at once is read with the last, as its x is, and named with each.
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n90\n2\n70\n0\n10\n0\n20\n0\n20\n5\n20\n6\n10\n1\n20\n0\n",
         {"LWPOLYLINE #A: the y of point 10 is given 3 times, \"0\" at line 21, \"5\" at line 23 and \"6\" at line 25; "
          "the last is kept"}},
        {"RAY", "100\nAcDbRay\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n77\n5\n", {unread("RAY", "77 \"5\"", 27)}},
        {"POINT", point + "50\n30\n", {"not kept: the x-axis angle of POINT"}},
        {"POINT", point + "210\n0\n220\n0\n230\n-1\n", {"not kept: the extrusion of POINT"}},
        {"POINT", point + "210\n0\n220\n0\n230\n1\n39\n0\n", {}},
        // An angle of 0, and an extrusion that is the Z axis within what a curve neglects, are what their absence
        // means.
        {"POINT", point + "50\n0\n210\n0\n220\n0\n230\n1.0000000000000002\n", {}},
        {"POINT", point + "210\n0\n220\n1e-9\n230\n1\n", {"not kept: the extrusion of POINT"}},
        // A whole number of turns draws as no turn at all; a turn and a half does not.
        {"POINT", point + "50\n360\n", {}},
        {"POINT", point + "50\n-720\n", {}},
        {"POINT", point + "50\n540\n", {"not kept: the x-axis angle of POINT"}},
        {"POINT", point + "50\n360.5\n", {"not kept: the x-axis angle of POINT"}},
        {"POINT", point + "39\n5\n77\n5\n", {"not kept: the thickness of POINT", unread("POINT", "77 \"5\"", 23)}},
        // A group given twice is named by its loss where the second holds something.
        {"POINT", point + "39\n0\n39\n5\n", {"not kept: the thickness of POINT"}},
        {"POINT", point + "39\n5\n39\n5\n", {"not kept: the thickness of POINT"}},
        // A point's x given again at once keeps the last, and is named with both; more briefly where they are the same.
        {"LINE",
         "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n11\n4\n21\n5\n31\n6\n",
         {"LINE #A: the x of point 11 is given twice, \"4\" at lines 21 and 23"}},
        {"LINE",
         "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n11\n7\n21\n5\n31\n6\n",
         {"LINE #A: the x of point 11 is given twice, \"4\" at line 21 and \"7\" at line 23; the last is kept"}},
        {"LINE",
         "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n11\n7\n11\n9\n21\n5\n31\n6\n",
         {"LINE #A: the x of point 11 is given 3 times, \"4\" at line 21, \"7\" at line 23 and \"9\" at line 25; the "
          "last is kept"}},
        // So does its y, with the z after it, which would otherwise be lost.
        {"LINE",
         "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n21\n8\n31\n6\n",
         {"LINE #A: the y of point 11 is given twice, \"5\" at line 23 and \"8\" at line 25; the last is kept"}},
        {"LINE",
         "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n21\n5\n31\n6\n",
         {"LINE #A: the y of point 11 is given twice, \"5\" at lines 23 and 25"}},
        {"LINE",
         "100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n11\n7\n21\n5\n21\n8\n31\n6\n",
         {"LINE #A: the x of point 11 is given twice, \"4\" at line 21 and \"7\" at line 23; the last is kept",
          "LINE #A: the y of point 11 is given twice, \"5\" at line 25 and \"8\" at line 27; the last is kept"}},
        // A group that a reader takes twice keeps the last, and is named with each; a point by its coordinates. The
        // same value twice loses nothing, and is named more briefly.
        {"LINE",
         "8\nB\n" + line,
         {"LINE #A: group 8 is given twice, \"0\" at line 11 and \"B\" at line 13; the last is kept"}},
        {"LINE",
         line + "39\n5\n39\n0\n",
         {"LINE #A: group 39 is given twice, \"5\" at line 27 and \"0\" at line 29; the last is kept"}},
        {"LINE",
         line + "39\n1\n39\n2\n39\n3\n",
         {"LINE #A: group 39 is given 3 times, \"1\" at line 27, \"2\" at line 29 and \"3\" at line 31; the last is "
          "kept"}},
        {"LINE", line + "10\n1\n20\n2\n30\n3\n", {"LINE #A: point 10 is given twice, \"1,2,3\" at lines 15 and 27"}},
        // A point given again without its z has lost it: the start kept is (1, 2, 0).
        {"LINE",
         line + "10\n1\n20\n2\n",
         {"LINE #A: point 10 is given twice, \"1,2,3\" at line 15 and \"1,2\" at line 27; the last is kept",
          "LINE #A: point 10 \"1,2\" at line 27 has no z (group 30); it is 0 now"}},
        // A point that lost its z has it 0, and is named wherever it is read, its extrusion too; a polyline's
        // vertices, above, have none.
        {"LINE",
         Replaced(line, "31\n6\n", ""),
         {"LINE #A: point 11 \"4,5\" at line 21 has no z (group 31); it is 0 now"}},
        {"3DFACE",
         "100\nAcDbFace\n" + Replaced(corners, "30\n0\n", ""),
         {"3DFACE #A: point 10 \"0,0\" at line 15 has no z (group 30); it is 0 now"}},
        {"INSERT",
         Replaced(reference, "30\n0\n", ""),
         {"INSERT #A: point 10 \"0,0\" at line 17 has no z (group 30); it is 0 now"}},
        {"TEXT",
         Replaced(text, "30\n0\n", ""),
         {"TEXT #A: point 10 \"0,0\" at line 15 has no z (group 30); it is 0 now"}},
        {"CIRCLE",
         circle + "210\n0\n220\n0\n",
         {"CIRCLE #A: point 210 \"0,0\" at line 23 has no z (group 230); it is 0 now"}},
        {"SPLINE",
         Replaced(spline, "10\n1\n20\n0\n30\n0\n", "10\n1\n20\n0\n"),
         {"SPLINE #A: point 10 \"1,0\" at line 39 has no z (group 30); it is 0 now"}},
        {"SPLINE",
         Replaced(spline, "74\n0\n", "74\n1\n") + "11\n5\n21\n6\n",
         {"SPLINE #A: point 11 \"5,6\" at line 45 has no z (group 31); it is 0 now"}},
        // So is a point of its extended data, whose z follows its y as a record's own does.
        {"LINE", line + "1001\nAPP\n1010\n1\n1020\n2\n1030\n3\n1013\n4\n1023\n5\n1033\n6\n", {}},
        {"LINE",
         line + "1001\nAPP\n1010\n1\n1020\n2\n1070\n5\n1013\n4\n1023\n5\n",
         {"LINE #A: point 1010 \"1,2\" at line 29 has no z (group 1030); it is 0 now",
          "LINE #A: point 1013 \"4,5\" at line 35 has no z (group 1033); it is 0 now"}},
        {"CIRCLE", circle + "40\n3\n", {"CIRCLE #A: group 40 is given twice, \"3\" at lines 21 and 23"}},
        {"CIRCLE",
         circle + "210\n0\n220\n0\n230\n-1\n210\n0\n220\n0\n230\n1\n",
         {"CIRCLE #A: point 210 is given twice, \"0,0,-1\" at line 23 and \"0,0,1\" at line 29; the last is kept"}},
        {"TEXT",
         text + "1\nbye\n",
         {"TEXT #A: group 1 is given twice, \"hi\" at line 23 and \"bye\" at line 25; the last is kept"}},
        // A polyline's vertices are a list; its count is one group.
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n90\n2\n90\n2\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n",
         {"LWPOLYLINE #A: group 90 is given twice, \"2\" at lines 15 and 17"}},
        // A group that every record of its kind holds, missing, as where a record is cut short in its data.
        {"TEXT",
         "100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n2.5\n",
         {"TEXT #A: its text (group 1) is missing; it has a new text's value"}},
        {"ARC",
         circle + "100\nAcDbArc\n50\n0\n",
         {"ARC #A: its end angle (group 51) is missing; it has a new arc's value"}},
        // A group of a negative code is no group that the record holds, such as its start point's.
        {"LINE",
         "100\nAcDbLine\n-54\nx\n11\n4\n21\n5\n31\n6\n",
         {unread("LINE", "-54 \"x\"", 15),
          "LINE #A: its start point (group 10) is missing; it has a new line's value"}},
        // The object has a new one of its own kind's groups, also where the group is of an earlier subclass.
        {"ARC",
         "100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n100\nAcDbArc\n50\n0\n51\n90\n",
         {"ARC #A: its radius (group 40) is missing; it has a new arc's value"}},
        {"ATTDEF",
         "100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n2.5\n" + definition,
         {"ATTDEF #A: its text (group 1) is missing; it has a new attribute definition's value"}},
        // A count of vertices that is missing or disagrees with them, also where the record is cut short after a
        // vertex; the vertices that follow are kept.
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n90\n3\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n",
         {"LWPOLYLINE #A: group 90 gives it 3 vertices, but 2 follow; they are kept"}},
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n90\n1\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n",
         {"LWPOLYLINE #A: group 90 gives it 1 vertex, but 2 follow; they are kept"}},
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n90\n4\n70\n1\n10\n0\n20\n0\n",
         {"LWPOLYLINE #A: group 90 gives it 4 vertices, but 1 follows; it is kept"}},
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n",
         {"LWPOLYLINE #A: its vertex count (group 90) is missing; the 2 vertices that follow are kept"}},
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n70\n0\n10\n0\n20\n0\n",
         {"LWPOLYLINE #A: its vertex count (group 90) is missing; the vertex that follows is kept"}},
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n90\n2\n70\n0\n",
         {"LWPOLYLINE #A: group 90 gives it 2 vertices, but none follow"}},
        {"LWPOLYLINE",
         "100\nAcDbPolyline\n70\n0\n",
         {"LWPOLYLINE #A: its vertex count (group 90) is missing, and no vertex follows"}},
        {"SOLID", "100\nAcDbTrace\n" + corners + "77\n5\n", {unread("SOLID", "77 \"5\"", 39)}},
        {"3DFACE", "100\nAcDbFace\n" + corners + "77\n5\n", {unread("3DFACE", "77 \"5\"", 39)}},
        {"TEXT", text + "77\n5\n100\nAcDbText\n73\n0\n", {unread("TEXT", "77 \"5\"", 25)}},
        {"TEXT", text + "100\nAcDbText\n73\n0\n74\n1\n", {unread("TEXT", "74 \"1\"", 29)}},
        {"INSERT", reference + "77\n5\n", {unread("INSERT", "77 \"5\"", 23)}},
        {"INSERT", reference + "44\n0\n45\n0\n70\n1\n71\n1\n", {}},
        // A reference keeps the first block that is named, where later names are given, and is named with them.
        {"INSERT",
         "100\nAcDbBlockReference\n2\nB\n2\n\n10\n0\n20\n0\n30\n0\n",
         {"INSERT #A: group 2 is given twice, \"B\" at line 15 and \"\" at line 17; the first is kept"}},
        {"INSERT",
         "100\nAcDbBlockReference\n2\n\n2\nB\n10\n0\n20\n0\n30\n0\n",
         {"INSERT #A: group 2 is given twice, \"\" at line 15 and \"B\" at line 17; the last is kept"}},
        {"INSERT",
         "100\nAcDbBlockReference\n2\n\n2\nB\n2\nC\n10\n0\n20\n0\n30\n0\n",
         {"INSERT #A: group 2 is given 3 times, \"\" at line 15, \"B\" at line 17 and \"C\" at line 19; \"B\" at line "
          "17 is kept"}},
        // An attribute definition's groups that the host does not keep are named where they are not their defaults,
        // and a repeat of the alignment point where it is another point.
        {"ATTDEF", text + definition + "280\n0\n71\n1\n72\n0\n", {}},
        {"ATTDEF", text + definition + "280\n1\n", {unread("ATTDEF", "280 \"1\"", 31)}},
        {"ATTDEF", text + definition + "71\n4\n", {unread("ATTDEF", "71 \"4\"", 31)}},
        {"ATTDEF", aligned + definition + "11\n1\n21\n1\n31\n0\n", {}},
        {"ATTDEF", aligned + definition + "11\n2\n21\n1\n31\n0\n", {unread("ATTDEF", "11 \"2\"", 39, 3)}},
        // A hatch's reader reads every group, and drops these.
        {"HATCH", hatch("1", "0"), {"not kept: the link to the boundary of HATCH"}},
        {"HATCH", hatch("0", "1"), {"not kept: the gradient of HATCH"}},
        {"HATCH", hatch("0", "0"), {}},
        // A style fills one or two loops as the host's does unless it leaves out the islands.
        {"HATCH", hatch("0", "0", "91\n0\n75\n2\n76\n1\n47\n0.01\n98\n0\n"), {}},
        {"HATCH", hatch("0", "0", twoLoops + "75\n1\n76\n1\n98\n0\n"), {}},
        {"HATCH", hatch("0", "0", twoLoops + "75\n2\n76\n1\n98\n0\n"), {"not kept: the island style of HATCH"}},
        // Three loops are filled alike by the outermost style only where none lies inside another, which the host does
        // not tell.
        {"HATCH",
         hatch("0", "0", "91\n3\n" + loop + loop + loop + "75\n1\n76\n1\n98\n0\n"),
         {"not kept: the island style of HATCH"}},
        // A pattern that is doubled is drawn single.
        {"HATCH", Replaced(patternFill, "77\n0\n", "77\n1\n"), {"not kept: the double pattern of HATCH"}},
        {"HATCH", hatch("0", "0", "91\n0\n75\n0\n76\n0\n98\n0\n"), {unread("HATCH", "76 \"0\"", 37)}},
        // A solid fill has no pattern: the line that it gives, from line 47, is not drawn, and a save does not write
        // it.
        {"HATCH",
         hatch("0", "0", "91\n0\n" + pattern),
         {"HATCH #A: its fill is solid, and its pattern line, from group 53 \"45\" at line 47, is not kept"}},
        {"HATCH",
         hatch("0", "0",
               "91\n0\n75\n0\n76\n1\n52\n0\n41\n1\n77\n1\n78\n1\n53\n45\n43\n0\n44\n0\n45\n1\n46\n1\n79\n0\n98\n0\n"),
         {"not kept: the double pattern of HATCH",
          "HATCH #A: its fill is solid, and its pattern line, from group 53 \"45\" at line 47, is not kept"}},
        // The loops that group 91 counts, and the vertices or edges that a loop's group 93 counts, are those that
        // follow: a second loop whose type is lost runs on into the first, and the groups of a first loop whose type
        // is lost, from line 35, belong to no loop.
        {"HATCH",
         hatch("0", "0", "91\n2\n" + loop + style),
         {"HATCH #A: group 91 gives it 2 boundary loops, but 1 follows"}},
        {"HATCH",
         hatch("0", "0", "91\n2\n" + loop + loop.substr(std::string("92\n3\n").size()) + style),
         {"HATCH #A: group 91 gives it 2 boundary loops, but 1 follows",
          "HATCH #A: group 93 of its loop 1 gives it 3 vertices, but 6 follow"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + loop.substr(std::string("92\n3\n").size()) + style),
         {"HATCH #A: group 91 gives it 1 boundary loop, but none follow", unread("HATCH", "72 \"0\"", 35, 10)}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(loop, "93\n3\n", "93\n4\n") + style),
         {"HATCH #A: group 93 of its loop 1 gives it 4 vertices, but 3 follow"}},
        // A group 77 inside a loop, or between two, is a stray group there and not the pattern's double flag, which
        // stands after the loops; what follows it of the loops is not read.
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(loop, "20\n0\n10\n1\n", "20\n0\n77\n5\n10\n1\n") + style),
         {"HATCH #A: group 93 of its loop 1 gives it 3 vertices, but 1 follows", unread("HATCH", "77 \"5\"", 47, 6)}},
        {"HATCH",
         hatch("0", "0", "91\n2\n" + loop + "77\n5\n" + loop + style),
         {"HATCH #A: group 91 gives it 2 boundary loops, but 1 follows", unread("HATCH", "77 \"5\"", 57, 12)}},
        {"HATCH", hatch("0", "0", "91\n1\n" + halfDisc + style), {}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + triangle + style),
         {"HATCH #A: group 93 of its loop 1 gives it 4 edges, but 3 follow"}},
        // Its elevation point has a z, which its loops' points have not.
        {"HATCH",
         Replaced(hatch("0", "0", "91\n1\n" + loop + style), "30\n0\n", ""),
         {"HATCH #A: point 10 \"0,0\" at line 15 has no z (group 30); it is 0 now"}},
        // A loop without their count, from line 33, is not read, its 3 vertices' 6 groups among its 11, and they are
        // not named for a z that they never have; the count is named where it is missing.
        {"HATCH",
         hatch("0", "0", loop + style),
         {unread("HATCH", "92 \"3\"", 33, 11),
          "HATCH #A: its count of boundary loops (group 91) is missing before group 92 \"3\" at line 33; no loop is "
          "read"}},
        // Each of the other groups that every hatch holds is named where it is missing, before the group in its place,
        // and a new hatch's value stands for it: the elevation point before the extrusion at line 15, the pattern's
        // name before the fill at line 27 and the fill before the link at line 29. An arc edge without its direction,
        // the half disc's second edge, is drawn counter-clockwise, as its source count at line 61 follows it.
        {"HATCH",
         Replaced(hatch("0", "0"), "10\n0\n20\n0\n30\n0\n", ""),
         {"HATCH #A: its elevation point (group 10) is missing before group 210 \"0\" at line 15; it has a new "
          "hatch's value"}},
        {"HATCH",
         Replaced(hatch("0", "0"), "2\nSOLID\n", ""),
         {"HATCH #A: its pattern name (group 2) is missing before group 70 \"1\" at line 27; it is \"SOLID\" now, as "
          "its fill is solid"}},
        {"HATCH",
         Replaced(hatch("0", "0"), "70\n1\n", ""),
         {"HATCH #A: its solid fill flag (group 70) is missing before group 71 \"0\" at line 29; it is a solid fill "
          "now, as its pattern name \"SOLID\" gives"}},
        {"HATCH",
         Replaced(hatch("0", "0"), "2\nSOLID\n70\n1\n", ""),
         {"HATCH #A: its pattern name (group 2) is missing before group 71 \"0\" at line 27; it is \"SOLID\" now, as "
          "its fill is solid",
          "HATCH #A: its solid fill flag (group 70) is missing before group 71 \"0\" at line 27; it is a solid fill "
          "now, as a new hatch is"}},
        // A pattern hatch's fill follows from its name, or else from its pattern lines, and a pattern fill whose name
        // is lost is named so.
        {"HATCH",
         Replaced(hatch("0", "0", "91\n0\n" + pattern), "2\nSOLID\n70\n1\n", "2\nANSI31\n"),
         {"HATCH #A: its solid fill flag (group 70) is missing before group 71 \"0\" at line 29; it is a pattern fill "
          "now, as its pattern name \"ANSI31\" gives"}},
        {"HATCH",
         Replaced(hatch("0", "0", "91\n0\n" + pattern), "2\nSOLID\n70\n1\n", "70\n0\n"),
         {"HATCH #A: its pattern name (group 2) is missing before group 70 \"0\" at line 27; it is \"LOST\" now, as "
          "its fill is a pattern"}},
        {"HATCH",
         Replaced(hatch("0", "0", "91\n0\n" + pattern), "2\nSOLID\n70\n1\n", ""),
         {"HATCH #A: its pattern name (group 2) is missing before group 71 \"0\" at line 27; it is \"LOST\" now, as "
          "its fill is a pattern",
          "HATCH #A: its solid fill flag (group 70) is missing before group 71 \"0\" at line 27; it is a pattern fill "
          "now, as its pattern lines give"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "73\n1\n", "") + style),
         {"HATCH #A: the direction (group 73) of the arc edge 2 of its loop 1 is missing before group 97 \"0\" at "
          "line 61; it is drawn counter-clockwise"}},
        // Each other group of an edge is named so too, before the group in its place, and a new edge's value stands
        // for it: of the half disc's arc from line 49, its centre, radius and angles, and both angles at once; of its
        // diameter from line 39, its start and its end.
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "72\n2\n10\n0\n20\n0\n", "72\n2\n") + style),
         {"HATCH #A: the centre (group 10) of the arc edge 2 of its loop 1 is missing before group 40 \"1\" at line "
          "51; "
          "it is 0,0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "40\n1\n", "") + style),
         {"HATCH #A: the radius (group 40) of the arc edge 2 of its loop 1 is missing before group 50 \"0\" at line "
          "55; "
          "it is 0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "50\n0\n", "") + style),
         {"HATCH #A: the start angle (group 50) of the arc edge 2 of its loop 1 is missing before group 51 \"180\" at "
          "line 57; it is 0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "51\n180\n", "") + style),
         {"HATCH #A: the end angle (group 51) of the arc edge 2 of its loop 1 is missing before group 73 \"1\" at line "
          "59; it is 0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "50\n0\n51\n180\n", "") + style),
         {"HATCH #A: the start angle (group 50) of the arc edge 2 of its loop 1 is missing before group 73 \"1\" at "
          "line 57; it is 0 now",
          "HATCH #A: the end angle (group 51) of the arc edge 2 of its loop 1 is missing before group 73 \"1\" at line "
          "57; it is 0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "72\n1\n10\n-1\n20\n0\n", "72\n1\n") + style),
         {"HATCH #A: the start point (group 10) of the line edge 1 of its loop 1 is missing before group 11 \"1\" at "
          "line 41; the edge before it runs to the edge after it"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "11\n1\n21\n0\n", "") + style),
         {"HATCH #A: the end point (group 11) of the line edge 1 of its loop 1 is missing before group 72 \"2\" at "
          "line "
          "45; it runs to the start of the edge after it"}},
        // A point of a loop that lost its x is read without it, and so is what follows it: the lone y of the half
        // disc's arc centre at line 51, of its diameter's start at line 41 and end at line 45, and of the loop's first
        // vertex at line 43.
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "72\n2\n10\n0\n20\n0\n", "72\n2\n20\n0\n") + style),
         {"HATCH #A: the centre of the arc edge 2 of its loop 1 has no x (group 10), before group 20 \"0\" at line 51; "
          "it is 0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "72\n1\n10\n-1\n20\n0\n", "72\n1\n20\n0\n") + style),
         {"HATCH #A: the start point of the line edge 1 of its loop 1 has no x (group 10), before group 20 \"0\" at "
          "line 41; it is 0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "11\n1\n21\n0\n", "21\n0\n") + style),
         {"HATCH #A: the end point of the line edge 1 of its loop 1 has no x (group 11), before group 21 \"0\" at line "
          "45; it is 0 now"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(loop, "93\n3\n10\n0\n", "93\n3\n") + style),
         {"HATCH #A: the vertex 1 of its loop 1 has no x (group 10), before group 20 \"0\" at line 43; it is 0 now"}},
        // Loops that end at a group that no hatch gives after them, here at line 57 after the arc's radius, may be
        // followed by the rest of the edge, which is not read rather than missing.
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "40\n1\n", "40\n1\n1\nx\n") + style),
         {"HATCH #A: the start angle (group 50) of the arc edge 2 of its loop 1 is not read, as the loops end before "
          "group 1 \"x\" at line 57; it is 0 now",
          "HATCH #A: the end angle (group 51) of the arc edge 2 of its loop 1 is not read, as the loops end before "
          "group "
          "1 \"x\" at line 57; it is 0 now",
          "HATCH #A: the direction (group 73) of the arc edge 2 of its loop 1 is not read, as the loops end before "
          "group "
          "1 \"x\" at line 57; it is drawn counter-clockwise",
          unread("HATCH", "1 \"x\"", 57, 5)}},
        // Seed points, which sound files have and the host does not keep, and a pattern line's offset before any
        // line.
        {"HATCH",
         hatch("0", "0", "91\n0\n75\n0\n76\n1\n98\n1\n10\n0\n20\n0\n"),
         {"not kept: the seed points of HATCH"}},
        {"HATCH",
         hatch("0", "0", "91\n0\n75\n0\n76\n1\n98\n2\n10\n0\n20\n0\n10\n1\n20\n1\n"),
         {"not kept: the seed points of HATCH"}},
        {"HATCH", hatch("0", "0", "91\n0\n75\n0\n76\n1\n45\n1\n98\n0\n"), {unread("HATCH", "45 \"1\"", 39)}},
        // Each group that every hatch holds after its loops, its style and pattern type, and a pattern fill's angle,
        // scale, double flag and count of lines, is named where it is missing, before the group in its place, and so is
        // each group of a pattern line; a solid fill, above, holds none of the pattern's.
        {"HATCH", patternFill, {}},
        {"HATCH",
         Replaced(patternFill, "75\n0\n", ""),
         {"HATCH #A: its island style (group 75) is missing before group 76 \"1\" at line 35; it has a new hatch's "
          "value"}},
        {"HATCH",
         Replaced(patternFill, "76\n1\n", ""),
         {"HATCH #A: its pattern type (group 76) is missing before group 52 \"0\" at line 37; it has a new hatch's "
          "value"}},
        {"HATCH",
         Replaced(patternFill, "52\n0\n", ""),
         {"HATCH #A: its pattern angle (group 52) is missing before group 41 \"1\" at line 39; it has a new hatch's "
          "value"}},
        {"HATCH",
         Replaced(patternFill, "41\n1\n", ""),
         {"HATCH #A: its pattern scale (group 41) is missing before group 77 \"0\" at line 41; it has a new hatch's "
          "value"}},
        {"HATCH",
         Replaced(patternFill, "77\n0\n", ""),
         {"HATCH #A: its double flag (group 77) is missing before group 78 \"1\" at line 43; it has a new hatch's "
          "value"}},
        {"HATCH",
         Replaced(patternFill, "78\n1\n", ""),
         {"HATCH #A: its count of pattern lines (group 78) is missing before group 53 \"45\" at line 45; the pattern "
          "lines that follow are kept"}},
        {"HATCH",
         Replaced(patternFill, "43\n0\n", ""),
         {"HATCH #A: the base x (group 43) of its pattern line 1 is missing before group 44 \"0\" at line 49; it is 0 "
          "now"}},
        {"HATCH",
         Replaced(patternFill, "44\n0\n", ""),
         {"HATCH #A: the base y (group 44) of its pattern line 1 is missing before group 45 \"-1\" at line 51; it is 0 "
          "now"}},
        {"HATCH",
         Replaced(patternFill, "45\n-1\n", ""),
         {"HATCH #A: the offset x (group 45) of its pattern line 1 is missing before group 46 \"1\" at line 53; it is "
          "0 now"}},
        {"HATCH",
         Replaced(patternFill, "46\n1\n", ""),
         {"HATCH #A: the offset y (group 46) of its pattern line 1 is missing before group 79 \"0\" at line 55; it is "
          "0 now"}},
        {"HATCH",
         Replaced(patternFill, "79\n0\n", ""),
         {"HATCH #A: the count of dashes (group 79) of its pattern line 1 is missing before group 98 \"0\" at line 57; "
          "the dashes that follow are kept"}},
        // A second line that lost its angle, from line 59, is a line of its own, and does not run into the first; the
        // counts of lines and of dashes are those that follow.
        {"HATCH",
         Replaced(Replaced(patternFill, "78\n1\n", "78\n2\n"), "79\n0\n",
                  "79\n0\n43\n0\n44\n1\n45\n-1\n46\n1\n79\n0\n"),
         {"HATCH #A: the angle (group 53) of its pattern line 2 is missing before group 43 \"0\" at line 59; it is 0 "
          "now"}},
        {"HATCH",
         Replaced(patternFill, "78\n1\n", "78\n2\n"),
         {"HATCH #A: group 78 gives it 2 pattern lines, but 1 follows"}},
        {"HATCH",
         Replaced(patternFill, "79\n0\n", "79\n1\n"),
         {"HATCH #A: group 79 of its pattern line 1 gives it 1 dash, but none follow"}},
        // A loop's count of vertices or edges, from line 41 of the loop of vertices and line 37 of the half disc, is
        // named where it is missing, and what follows is kept.
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(loop, "93\n3\n", "") + style),
         {"HATCH #A: the count of vertices (group 93) of its loop 1 is missing before group 10 \"0\" at line 41; the 3 "
          "vertices that follow are kept"}},
        {"HATCH",
         hatch("0", "0", "91\n1\n" + Replaced(halfDisc, "93\n2\n", "") + style),
         {"HATCH #A: the count of edges (group 93) of its loop 1 is missing before group 72 \"1\" at line 37; the 2 "
          "edges that follow are kept"}},
        // A spline's counts follow from its lists, and its tolerances are lost where they are coarser than the default.
        {"SPLINE", spline + "42\n1e-10\n43\n1e-07\n", {}},
        {"SPLINE", spline + "42\n0.5\n", {unread("SPLINE", "42 \"0.5\"", 45)}},
        {"SPLINE", spline + "43\n0.5\n", {unread("SPLINE", "43 \"0.5\"", 45)}},
        {"SPLINE", spline + "77\n5\n", {unread("SPLINE", "77 \"5\"", 45)}},
        // A count that disagrees with its list, and a degree left out, are named; so are weights that are not all 1
        // where the flags do not make the spline rational.
        {"SPLINE",
         Replaced(spline, "40\n1\n40\n1\n", "40\n1\n"),
         {"SPLINE #A: group 72 gives it 4 knots, but 3 follow"}},
        {"SPLINE",
         Replaced(spline, "10\n1\n20\n0\n30\n0\n", ""),
         {"SPLINE #A: group 73 gives it 2 control points, but 1 follows"}},
        {"SPLINE", spline + "11\n0\n21\n0\n31\n0\n", {"SPLINE #A: group 74 gives it 0 fit points, but 1 follows"}},
        {"SPLINE", Replaced(spline, "71\n1\n", ""), {"SPLINE #A: its degree (group 71) is missing; it is 1 now"}},
        {"SPLINE",
         spline + "41\n1\n41\n2\n",
         {"SPLINE #A: its weights (group 41) are not kept, since its flags (group 70) do not make it rational"}},
        {"SPLINE", spline + "41\n1\n41\n1\n", {}},
        {"SPLINE", Replaced(spline, "70\n8\n", "70\n12\n") + "41\n1\n41\n2\n", {}},
        // Its knots, weights and points are lists; its degree, flags and counts are single groups.
        {"SPLINE",
         Replaced(spline, "71\n1\n", "71\n2\n71\n1\n"),
         {"SPLINE #A: group 71 is given twice, \"2\" at line 17 and \"1\" at line 19; the last is kept"}},
        {"SPLINE",
         Replaced(spline, "72\n4\n", "72\n4\n72\n4\n"),
         {"SPLINE #A: group 72 is given twice, \"4\" at lines 19 and 21"}},
        {"SPLINE", spline + "70\n8\n", {"SPLINE #A: group 70 is given twice, \"8\" at lines 15 and 45"}},
    };
    for (const PassedOverCase& each : cases) {
        SCOPED_TRACE(each.type + "\n" + each.groups);
        const Drawing drawing = Decode("0\nSECTION\n2\nENTITIES\n0\n" + each.type + "\n5\nA\n100\nAcDbEntity\n8\n0\n" +
                                           each.groups + "0\nENDSEC\n0\nEOF\n",
                                       DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, testing::UnorderedElementsAreArray(each.warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), 1u);
    }
}

// A hatch with an elliptical or spline edge, which the host does not draw, is kept as it came, and its edges' groups
// are checked all the same: one that is missing, given again or none of the edge's is named, and so is a spline's
// count that disagrees with what follows or a weight that its rational flag does not give, since a save writes them
// back so. The loop's groups start at line 35.
TEST_F(BadFile, AnEllipticalOrSplineEdgeIsCheckedThoughItsHatchIsKeptAsItCame) {
    const std::string ellipse =
        "92\n1\n93\n1\n72\n3\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n50\n0\n51\n360\n73\n1\n97\n0\n";
    // Of degree 1, from (0, 0) to (2, 0), and a line back; its knots from line 51, its control points from line 59.
    const std::string spline =
        "92\n1\n93\n2\n72\n4\n94\n1\n73\n0\n74\n0\n95\n4\n96\n2\n40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n10\n2\n"
        "20\n0\n72\n1\n10\n2\n20\n0\n11\n0\n21\n0\n97\n0\n";
    const std::string kept = "; it is kept as it came and written back so";
    const std::string proxy = "HATCH is of a newer version or form and is kept as a proxy";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {ellipse, {proxy}},
        {Replaced(ellipse, "40\n0.5\n", ""),
         {"HATCH #A: the axis ratio (group 40) of the elliptical edge 1 of its loop 1 is missing before group 50 \"0\" "
          "at line 49" +
          kept}},
        {Replaced(ellipse, "40\n0.5\n", "40\n0.5\n42\n1\n"),
         {"HATCH #A: the elliptical edge 1 of its loop 1 holds group 42 \"1\" at line 51, which is none of its groups" +
          kept}},
        {Replaced(ellipse, "40\n0.5\n", "40\n0.5\n40\n0.7\n"),
         {"HATCH #A: the elliptical edge 1 of its loop 1 gives its axis ratio (group 40) again, \"0.7\" at line 51" +
          kept}},
        {spline, {proxy}},
        {Replaced(spline, "94\n1\n", ""),
         {"HATCH #A: the degree (group 94) of the spline edge 1 of its loop 1 is missing before group 73 \"0\" at line "
          "41" +
          kept}},
        {Replaced(spline, "40\n1\n40\n1\n", "40\n1\n"),
         {"HATCH #A: group 95 of the spline edge 1 of its loop 1 gives it 4 knots, but 3 follow" + kept}},
        // Its line edges are checked as a read hatch's are, and named without what would stand for a loss.
        {Replaced(spline, "11\n0\n21\n0\n", ""),
         {"HATCH #A: the end point (group 11) of the line edge 2 of its loop 1 is missing before group 97 \"0\" at "
          "line "
          "73" +
          kept}},
        {Replaced(spline, "72\n1\n10\n2\n", "72\n1\n"),
         {"HATCH #A: the start point of the line edge 2 of its loop 1 has no x (group 10), before group 20 \"0\" at "
          "line 69" +
          kept}},
        {Replaced(spline, "10\n0\n20\n0\n10\n2\n", "10\n0\n20\n0\n42\n1\n10\n2\n"),
         {"HATCH #A: the spline edge 1 of its loop 1 has 1 weight (group 42) for 2 control points, and its rational "
          "flag is 0" +
          kept}},
        // A point that lost its x is its lone y, and what follows it is read on: the groups after it, and the control
        // points, of which the lone y is the first of 2.
        {Replaced(ellipse, "10\n0\n20\n0\n", "20\n0\n"),
         {"HATCH #A: the centre of the elliptical edge 1 of its loop 1 has no x (group 10), before group 20 \"0\" at "
          "line 41" +
          kept}},
        {Replaced(ellipse, "11\n2\n21\n0\n", "21\n0\n"),
         {"HATCH #A: the major axis of the elliptical edge 1 of its loop 1 has no x (group 11), before group 21 \"0\" "
          "at line 45" +
          kept}},
        {Replaced(spline, "10\n0\n20\n0\n10\n2\n", "20\n0\n10\n2\n"),
         {"HATCH #A: control point 1 of the spline edge 1 of its loop 1 has no x (group 10), before group 20 \"0\" at "
          "line 59" +
          kept}},
        // Where the rational flag is lost, the weights say that it was 1: only the flag is named.
        {Replaced(Replaced(spline, "73\n0\n", ""), "20\n0\n10\n2\n20\n0\n", "20\n0\n42\n1\n10\n2\n20\n0\n42\n1\n"),
         {"HATCH #A: the rational flag (group 73) of the spline edge 1 of its loop 1 is missing before group 74 \"0\" "
          "at line 43" +
          kept}},
    };
    for (const auto& [loop, warnings] : cases) {
        SCOPED_TRACE(loop);
        const Drawing drawing = Decode(
            "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n"
            "210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n" +
                loop + "75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n",
            DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(warnings));
        ASSERT_EQ(drawing->modelSpaceIds().size(), 1u);
    }
}

// The groups that a hatch kept as it came gives before and after its loops are checked as a read hatch's are, since a
// save writes them back as they came: each that is missing is named, without what would stand for it. The pattern's
// groups start at line 59, after an elliptical edge's loop from line 35.
TEST_F(BadFile, TheHeadAndPatternOfAHatchKeptAsItCameAreChecked) {
    const std::string pattern =
        "75\n0\n76\n1\n52\n45\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-2.2\n46\n2.2\n79\n0\n";
    const std::string kept = "; it is kept as it came and written back so";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {pattern, {"HATCH is of a newer version or form and is kept as a proxy"}},
        {Replaced(pattern, "75\n0\n", ""),
         {"HATCH #A: its island style (group 75) is missing before group 76 \"1\" at line 59" + kept}},
        {Replaced(pattern, "52\n45\n", ""),
         {"HATCH #A: its pattern angle (group 52) is missing before group 41 \"1\" at line 63" + kept}},
        // A first line that lost its angle is written back with its other groups, which it is named with.
        {Replaced(pattern, "53\n45\n", ""),
         {"HATCH #A: the angle (group 53) of its pattern line 1 is missing before group 43 \"0\" at line 71" + kept}},
        {Replaced(pattern, "45\n-2.2\n", ""),
         {"HATCH #A: the offset x (group 45) of its pattern line 1 is missing before group 46 \"2.2\" at line 77" +
          kept}},
    };
    for (const auto& [tail, warnings] : cases) {
        SCOPED_TRACE(tail);
        const Drawing drawing = Decode(
            "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n"
            "210\n0\n220\n0\n230\n1\n2\nANSI31\n70\n0\n71\n0\n91\n1\n"
            "92\n1\n93\n1\n72\n3\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n50\n0\n51\n360\n73\n1\n97\n0\n" +
                tail + "98\n0\n0\nENDSEC\n0\nEOF\n",
            DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(warnings));
        ASSERT_EQ(drawing->modelSpaceIds().size(), 1u);
    }
}

// A hatch's elevation point is the one before its pattern, fill, link and loops: where the loops' count is lost, a
// loop's vertices are no elevation but groups that are not read, here the square's 4 vertices' 8 among the 13 of its
// loop from line 35.
TEST_F(BadFile, AHatchKeepsItsElevationWhereItsLoopsCountIsLost) {
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\n3F\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbHatch\n10\n0\n20\n0\n30\n"
        "250\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n100\n20\n0"
        "\n"
        "10\n100\n20\n100\n10\n0\n20\n100\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(
        report_.warnings,
        testing::UnorderedElementsAre(
            "HATCH #3F: 13 groups that it does not read, from group 92 \"3\" at line 35, are not kept",
            "HATCH #3F: its count of boundary loops (group 91) is missing before group 92 \"3\" at line 35; no loop is "
            "read"));
    const TAcDbObjectPtr<AcDbHatch> hatch(drawing->modelSpaceIds().at(0));
    EXPECT_EQ(hatch->elevation(), 250);
    EXPECT_THAT(hatch->loops(), IsEmpty());
}

namespace {

/// That a hatch's loop has these vertices and bulges, to rounding.
template <std::size_t N>
void ExpectVertices(const AcDbHatch::Loop& loop, const AcGePoint2d (&points)[N], const double (&bulges)[N]) {
    ASSERT_EQ(loop.size(), N);
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(loop[i].point.x, points[i].x, 1e-12);
        EXPECT_NEAR(loop[i].point.y, points[i].y, 1e-12);
        EXPECT_NEAR(loop[i].bulge, bulges[i], 1e-12);
    }
}

}  // namespace

// A hatch's arc edge that lost its direction (group 73) is drawn counter-clockwise: the half disc's diameter from
// (-1, 0) to (1, 0), then its arc about the origin from 0° to 180°, in two quarters from (1, 0) and (0, 1), each of
// whose bulges is the tangent of a sixteenth of a turn.
TEST_F(BadFile, AHatchsArcEdgeWithoutItsDirectionIsDrawnCounterClockwise) {
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n"
        "220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n72\n1\n10\n-"
        "1\n20\n0\n11\n1\n21\n0\n72\n2\n10\n0\n"
        "20\n0\n40\n1\n50\n0\n51\n180\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_EQ(report_.warnings.size(), 1u);
    const TAcDbObjectPtr<AcDbHatch> hatch(drawing->modelSpaceIds().at(0));
    ASSERT_EQ(hatch->loops().size(), 1u);
    const AcDbHatch::Loop& loop = hatch->loops().front();
    const double quarter = std::tan(std::numbers::pi / 8);
    const AcGePoint2d points[] = {{-1, 0}, {1, 0}, {0, 1}};
    const double bulges[] = {0, quarter, quarter};
    ExpectVertices(loop, points, bulges);
}

// An arc edge that lost its start angle starts at 0°, not at the angle of the arc before it: a disc of two half arcs
// about the origin, from 90° to 270° and back to 90°, whose second arc lost its start at line 61, is the left half in
// two quarters from (0, 1) and (-1, 0), then a quarter from (1, 0) in two eighths, from (1, 0) and at 45°, each of
// whose bulges is the tangent of a quarter of its sweep.
TEST_F(BadFile, AHatchsArcEdgeThatLostItsStartStartsAtNoughtDegrees) {
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n"
        "220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n72\n2\n10\n0\n20\n0\n40\n1\n50\n90\n51\n270\n73\n"
        "1\n"
        "72\n2\n10\n0\n20\n0\n40\n1\n51\n90\n73\n1\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings, ElementsAre("HATCH #A: the start angle (group 50) of the arc edge 2 of its loop 1 is "
                                              "missing before group 51 \"90\" at line 61; it is 0 now"));
    const TAcDbObjectPtr<AcDbHatch> hatch(drawing->modelSpaceIds().at(0));
    ASSERT_EQ(hatch->loops().size(), 1u);
    const AcDbHatch::Loop& loop = hatch->loops().front();
    const double quarter = std::tan(std::numbers::pi / 8);
    const double eighth = std::tan(std::numbers::pi / 16);
    const double diagonal = std::sqrt(0.5);
    const AcGePoint2d points[] = {{0, 1}, {-1, 0}, {1, 0}, {diagonal, diagonal}};
    const double bulges[] = {quarter, quarter, eighth, eighth};
    ExpectVertices(loop, points, bulges);
}

// A pattern hatch that lost its fill is a pattern fill still, as its name says, and is saved as the whole one is; one
// that lost its name keeps its pattern under a name that says so.
TEST_F(BadFile, APatternHatchThatLostItsFillOrItsNameKeepsItsPattern) {
    const std::string hatch =
        "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n"
        "220\n0\n230\n1\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1"
        "\n20\n1\n97\n0\n75\n0\n76\n1\n52\n30\n41\n2\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-2.2\n46\n2."
        "2\n79\n0\n98\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    const std::string whole = Encode(*Decode(hatch, DrawingFormat::kDxf), DrawingFormat::kDxf);
    EXPECT_THAT(whole, HasSubstr("\nANSI31\n 70\n0\n"));
    EXPECT_THAT(whole, HasSubstr("\n 78\n1\n 53\n45\n"));
    const Drawing withoutFill = Decode(Replaced(hatch, "70\n0\n", ""), DrawingFormat::kDxf);
    EXPECT_EQ(report_.warnings.size(), 1u);
    EXPECT_FALSE(TAcDbObjectPtr<AcDbHatch>(withoutFill->modelSpaceIds().at(0))->isSolidFill());
    EXPECT_EQ(Encode(*withoutFill, DrawingFormat::kDxf), whole);
    const Drawing withoutName = Decode(Replaced(hatch, "2\nANSI31\n", ""), DrawingFormat::kDxf);
    EXPECT_EQ(report_.warnings.size(), 1u);
    EXPECT_EQ(Encode(*withoutName, DrawingFormat::kDxf), Replaced(whole, "\nANSI31\n", "\nLOST\n"));
}

// A hatch's boundary ends at the first group that is no part of it: one whose style is left out reads the pattern
// after it, its angle of 30°, scale of 2 and one line, as the whole one does, the style in its absence being the
// host's, and names the style before the pattern's type at line 57.
TEST_F(BadFile, AHatchsBoundaryEndsAtTheFirstGroupThatIsNoPartOfIt) {
    const std::string head =
        "0\nSECTION\n2\nENTITIES\n0\nHATCH\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n"
        "220\n0\n230\n1\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1"
        "\n"
        "20\n1\n97\n0\n";
    const std::string pattern =
        "76\n1\n52\n30\n41\n2\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-2.2\n46\n2."
        "2\n79\n0\n98\n0\n0\nENDSEC\n0\nEOF\n";
    const std::string whole = Encode(*Decode(head + "75\n0\n" + pattern, DrawingFormat::kDxf), DrawingFormat::kDxf);
    EXPECT_THAT(whole, HasSubstr("\n 41\n2\n 77\n0\n 78\n1\n 53\n45\n"));
    const Drawing drawing = Decode(head + pattern, DrawingFormat::kDxf);
    EXPECT_THAT(report_.warnings,
                ElementsAre("HATCH #A: its island style (group 75) is missing before group 76 \"1\" at line 57; it has "
                            "a new hatch's value"));
    EXPECT_EQ(TAcDbObjectPtr<AcDbHatch>(drawing->modelSpaceIds().at(0))->loops().size(), 1u);
    EXPECT_EQ(Encode(*drawing, DrawingFormat::kDxf), whole);
}

// A point's x or y given again at once keeps the last, and the y or z after it.
TEST_F(BadFile, APointsXOrYGivenTwiceKeepsTheLast) {
    const std::pair<std::string, AcGePoint3d> cases[] = {
        {"11\n4\n11\n7\n21\n5\n31\n6\n", {7, 5, 6}},
        {"11\n4\n21\n5\n21\n8\n31\n6\n", {4, 8, 6}},
        {"11\n4\n11\n7\n21\n5\n21\n8\n31\n6\n", {7, 8, 6}},
    };
    for (const auto& [end, point] : cases) {
        SCOPED_TRACE(end);
        const Drawing drawing = Decode(
            "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n1\n20\n2\n30\n3\n" +
                end + "0\nENDSEC\n0\nEOF\n",
            DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_EQ(TAcDbObjectPtr<AcDbLine>(drawing->modelSpaceIds().at(0))->endPoint(), point);
    }
}

// A point that lost its z has it 0, and the groups after it are read as they stand: the face's first corner is
// (0, 0, 0), and the others keep their z of 3.
TEST_F(BadFile, APointWithoutItsZLeavesThePointsAfterItAsTheyAre) {
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbFace\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "31\n3\n12\n1\n22\n1\n32\n3\n13\n0\n23\n1\n33\n3\n0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings,
                ElementsAreArray({"3DFACE #A: point 10 \"0,0\" at line 15 has no z (group 30); it is 0 now"}));
    const TAcDbObjectPtr<AcDbFace> face(drawing->modelSpaceIds().at(0));
    const AcGePoint3d corners[] = {{0, 0, 0}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}};
    for (int index = 0; index < 4; ++index) {
        AcGePoint3d corner;
        face->getVertexAt(index, corner);
        EXPECT_EQ(corner, corners[index]) << index;
    }
}

// A polyline cut short after its first vertices keeps them.
TEST_F(BadFile, APolylineWhoseCountDisagreesKeepsTheVerticesThatFollow) {
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n4\n70\n1\n10\n0\n"
        "20\n0\n10\n3\n20\n0\n0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings,
                ElementsAreArray({"LWPOLYLINE #A: group 90 gives it 4 vertices, but 2 follow; they are kept"}));
    const TAcDbObjectPtr<AcDbPolyline> polyline(drawing->modelSpaceIds().at(0));
    ASSERT_EQ(polyline->numVerts(), 2);
    AcGePoint2d second;
    polyline->getPointAt(1, second);
    EXPECT_EQ(second, AcGePoint2d(3, 0));
}

// A record without markers is read by each class in turn, and what none of them takes is named.
TEST_F(BadFile, WhatNoClassOfARecordWithoutMarkersTakesIsNamed) {
    const std::string spline =
        "8\n0\n70\n8\n71\n1\n72\n4\n73\n2\n74\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
        "10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {spline, {}},
        {spline + "440\n33554559\n", {"not kept: the transparency of SPLINE"}},
    };
    for (const auto& [groups, warnings] : cases) {
        SCOPED_TRACE(groups);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n0\nSPLINE\n5\nA\n" + groups + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), 1u);
    }
}

// A record of the form without markers that lacks a group that every record of its type holds, as one cut short before
// it, is named for it as the newer form is, and has a new object's value there; a whole one is silent.
TEST_F(BadFile, ARecordWithoutMarkersNamesTheGroupsOfItsTypeThatItLacks) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"LINE\n5\nA\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n", {}},
        {"LINE\n5\nA\n8\n0\n10\n0\n20\n0\n",
         {"LINE #A: its end point (group 11) is missing; it has a new line's value"}},
        {"CIRCLE\n5\nA\n8\n0\n10\n0\n20\n0\n30\n0\n",
         {"CIRCLE #A: its radius (group 40) is missing; it has a new circle's value"}},
        {"ARC\n5\nA\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2\n50\n0\n",
         {"ARC #A: its end angle (group 51) is missing; it has a new arc's value"}},
        {"TEXT\n5\nA\n8\n0\n10\n1\n20\n1\n30\n0\n40\n2.5\n1\nHello\n", {}},
        {"TEXT\n5\nA\n8\n0\n10\n1\n20\n1\n30\n0\n40\n2.5\n",
         {"TEXT #A: its text (group 1) is missing; it has a new text's value"}},
        {"TEXT\n5\nA\n8\n0\n10\n1\n20\n1\n30\n0\n1\nHello\n",
         {"TEXT #A: its height (group 40) is missing; it has a new text's value"}},
    };
    for (const auto& [record, warnings] : cases) {
        SCOPED_TRACE(record);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n0\n" + record + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), 1u);
    }
}

struct RecordCase {
    std::string file;  ///< Sections and all.
    std::vector<std::string> warnings;
    /// The root dictionary's entries once opened, each its name and its object's handle, where the case mends them.
    std::optional<std::string> entries = std::nullopt;
};

/// The root dictionary's entries, as "A D, B E": each name and the handle of the object that it holds.
std::string RootEntries(AcDbDatabase& drawing) {
    const TAcDbObjectPtr<AcDbDictionary> root(drawing.namedObjectsDictionaryId());
    std::string text;
    for (const AcDbDictionary::Entry& entry : root->entries()) {
        text += (text.empty() ? "" : ", ") + ToUtf8(entry.name) + " " + HandleText(entry.id.handle());
    }
    return text;
}

// A group that the reader of a table record, a block's beginning or end, or a dictionary does not take is lost, and
// named with the first of those lost; one that it keeps, or that holds what the host writes or assumes in its place,
// is not, nor is a comment. A table record's groups from line 19, a dictionary's from 13, and a block's beginning's
// flags at 17 and its further groups from 29.
TEST_F(BadFile, GroupsThatARecordsReaderPassesOverAreNamed) {
    const auto unread = [](const std::string& title, const std::string& from, int line, int count = 1) {
        return title + ": " + std::to_string(count) + (count == 1 ? " group" : " groups") +
               " that it does not read, from group " + from + " at line " + std::to_string(line) +
               (count == 1 ? ", is not kept" : ", are not kept");
    };
    const auto lostName = [](const std::string& handle) {
        return "DICTIONARY #" + handle +
               ": the id that names it in its owner DICTIONARY #C has lost its name, and it is not kept";
    };
    const auto unnamed = [](const std::string& handle) {
        return "DICTIONARY #" + handle + ": no entry of its owner DICTIONARY #C names it, and it is not kept";
    };
    const auto lostId = [](const std::string& name, int line, const std::string& handle) {
        return "DICTIONARY #C: the entry \"" + name + "\" at line " + std::to_string(line) +
               " has lost its id; it is given DICTIONARY #" + handle +
               ", the one object that the dictionary owns and no entry names";
    };
    const auto table = [](const std::string& type, const std::string& subclass, const std::string& groups) {
        return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\n" + type + "\n0\n" + type +
               "\n5\nA\n100\nAcDbSymbolTableRecord\n100\n" + subclass + "\n2\nL\n" + groups +
               "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    };
    const auto layer = [&](const std::string& groups) { return table("LAYER", "AcDbLayerTableRecord", groups); };
    // What every layer holds.
    const std::string colourAndLinetype = "62\n7\n6\nContinuous\n";
    const auto linetype = [&](const std::string& groups) { return table("LTYPE", "AcDbLinetypeTableRecord", groups); };
    const auto style = [&](const std::string& groups) { return table("STYLE", "AcDbTextStyleTableRecord", groups); };
    const auto blockRecord = [&](const std::string& groups) {
        return table("BLOCK_RECORD", "AcDbBlockTableRecord", groups);
    };
    const auto dictionary = [](const std::string& groups) {
        return "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n" + groups +
               "0\nENDSEC\n0\nEOF\n";
    };
    const std::string layerObjects =
        "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n0\nACDBPLACEHOLDER\n5\n1F\n3"
        "3"
        "0\nC\n"
        "0\nMATERIAL\n5\n2A\n330\nC\n100\nAcDbMaterial\n1\nGlobal\n0\nMATERIAL\n5\n2B\n330\nC\n100\nAcDbMaterial\n1\nOt"
        "he"
        "r\n"
        "0\nENDSEC\n0\nEOF\n";
    const std::string entries =
        "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n0\nDICTIONARY\n5\nE\n330\nC\n100\nAcDbDictionary\n28"
        "1\n1\n";
    // The dictionaries D and E of C, and F of D, which D names Y.
    const std::string ownsF =
        "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nY\n350\nF\n0\nDICTIONARY\n5\nE\n330\nC\n100\n"
        "AcDbDictionary\n281\n1\n0\nDICTIONARY\n5\nF\n330\nD\n100\nAcDbDictionary\n281\n1\n";
    // The dictionary D, at line 19, that marks its ownership hard, and its entry X of the dictionary F.
    const auto hardOwner = [](const std::string& code) {
        return "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n280\n1\n281\n1\n3\nX\n" + code +
               "\nF\n0\nDICTIONARY\n5\nF\n330\nD\n100\nAcDbDictionary\n281\n1\n";
    };
    // The end's own groups from line 39 where the beginning has none more.
    const auto block = [](const std::string& begin, const std::string& end = "") {
        return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nB\n70\n0\n10\n0\n"
               "20\n0\n30\n0\n3\nB\n1\n\n" +
               begin + "0\nENDBLK\n5\nB\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n" + end + "0\nENDSEC\n0\nEOF\n";
    };
    // Lines 19 to 36: the flags, the comment, the alignment, the count, the length and two dashes.
    const std::string dashes = "70\n0\n3\n__ .\n72\n65\n73\n2\n40\n3\n49\n2\n74\n0\n49\n-1\n74\n0\n";
    const std::string roundedDashes =
        "70\n0\n3\n__ "
        ".\n72\n65\n73\n4\n40\n2.54\n49\n1.587\n74\n0\n49\n-0.318\n74\n0\n49\n0.318\n74\n0\n49\n-0.318\n74\n0\n";
    // Lines 19 to 34, as the host writes them.
    const std::string styleGroups = "70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n";
    const RecordCase cases[] = {
        {layer("70\n0\n62\n7\n6\nContinuous\n77\n5\n"), {unread("LAYER \"L\" #A", "77 \"5\"", 25)}},
        {layer("70\n0\n62\n7\n6\nContinuous\n370\n-3\n290\n1\n999\nnote\n"), {}},
        // Frozen, and referred to; frozen in new viewports.
        {layer("70\n65\n" + colourAndLinetype), {}},
        {layer("70\n2\n" + colourAndLinetype), {unread("LAYER \"L\" #A", "70 \"2\"", 19)}},
        // The plot style that the writer gives every layer is the file's first placeholder, and a layer without a
        // material of its own has the one named Global.
        {Replaced(layer("390\n1F\n347\n2A\n" + colourAndLinetype), "0\nEOF\n", layerObjects), {}},
        {Replaced(layer("390\n2A\n" + colourAndLinetype), "0\nEOF\n", layerObjects),
         {unread("LAYER \"L\" #A", "390 \"2A\"", 19)}},
        {Replaced(layer("347\n2B\n" + colourAndLinetype), "0\nEOF\n", layerObjects),
         {unread("LAYER \"L\" #A", "347 \"2B\"", 19)}},
        // One to no object of the file is named so, once.
        {Replaced(layer("390\n77\n" + colourAndLinetype), "0\nEOF\n", layerObjects),
         {"LAYER \"L\" #A: the reference 390 \"77\" at line 19 is to no object of the file; it is null now"}},
        // A record's data are read at any level: where a marker is missing, they are read without it, and it is named
        // before the group where it belongs. Another marker, which stands there, is no record's, and is lost.
        {Replaced(layer(colourAndLinetype), "100\nAcDbLayerTableRecord\n", ""),
         {"LAYER \"L\" #A: its subclass marker \"AcDbLayerTableRecord\" is missing before group 2 \"L\" at line 15; "
          "its data "
          "are read without it"}},
        {Replaced(layer(colourAndLinetype), "100\nAcDbSymbolTableRecord\n", ""),
         {"LAYER \"L\" #A: its subclass marker \"AcDbSymbolTableRecord\" is missing before group 100 "
          "\"AcDbLayerTableRecord\" at line 13; its data are read without it"}},
        {Replaced(layer(colourAndLinetype), "AcDbLayerTableRecord", "AcDbOther"),
         {unread("LAYER \"L\" #A", "100 \"AcDbOther\"", 15),
          "LAYER \"L\" #A: its subclass marker \"AcDbLayerTableRecord\" is missing before group 100 \"AcDbOther\" at "
          "line "
          "15; "
          "its data are read without it"}},
        // Without both, it is of the oldest form.
        {Replaced(layer(colourAndLinetype), "100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n", ""), {}},
        {linetype(dashes), {}},
        {linetype(dashes + "77\n5\n"), {unread("LTYPE \"L\" #A", "77 \"5\"", 37)}},
        {linetype(Replaced(dashes, "72\n65\n", "72\n66\n")), {unread("LTYPE \"L\" #A", "72 \"66\"", 23)}},
        {linetype(Replaced(dashes, "73\n2\n", "73\n3\n")),
         {"LTYPE \"L\" #A: group 73 gives it 3 dashes, but 2 follow"}},
        // A dash lost: its length is lost with it.
        {linetype(Replaced(dashes, "49\n-1\n74\n0\n", "")),
         {unread("LTYPE \"L\" #A", "40 \"3\"", 27), "LTYPE \"L\" #A: group 73 gives it 2 dashes, but 1 follows"}},
        // Whole numbers, as the host writes its dashes, are exact, and so is their sum.
        {linetype(Replaced(dashes, "40\n3\n", "40\n4\n")), {unread("LTYPE \"L\" #A", "40 \"4\"", 27)}},
        {linetype(Replaced(dashes, "40\n3\n", "40\n3.9\n")), {unread("LTYPE \"L\" #A", "40 \"3.9\"", 27)}},
        // Rounded to thousandths, these dashes sum to 2.541 and may have summed to anything within 0.002 of it.
        {linetype(roundedDashes), {}},
        {linetype(Replaced(roundedDashes, "40\n2.54\n", "40\n2.539\n")), {}},
        {linetype(Replaced(roundedDashes, "40\n2.54\n", "40\n2.5\n")), {unread("LTYPE \"L\" #A", "40 \"2.5\"", 27)}},
        {linetype(Replaced(dashes, "70\n0\n", "70\n16\n")), {unread("LTYPE \"L\" #A", "70 \"16\"", 19)}},
        {style(styleGroups), {}},
        {Replaced(style(styleGroups), "100\nAcDbTextStyleTableRecord\n", ""),
         {"STYLE \"L\" #A: its subclass marker \"AcDbTextStyleTableRecord\" is missing before group 2 \"L\" at line "
          "15; its "
          "data are read without it"}},
        {style(Replaced(styleGroups, "40\n0\n", "40\n0\n40\n3\n")),
         {"STYLE \"L\" #A: group 40 is given twice, \"0\" at line 21 and \"3\" at line 23; the last is kept"}},
        {style(Replaced(styleGroups, "70\n0\n", "70\n4\n")), {unread("STYLE \"L\" #A", "70 \"4\"", 19)}},
        // The last height used is the next text's default, which loses nothing drawn.
        {style(Replaced(styleGroups, "42\n2.5\n", "42\n3.5\n")), {}},
        {blockRecord("340\n0\n70\n0\n280\n1\n281\n0\n"), {}},
        {blockRecord("340\n0\n102\n{BLKREFS\n331\n0\n102\n}\n70\n0\n"), {}},
        {blockRecord("340\n0\n102\n{BLKREFS\n331\n0\n331\n0\n102\n}\n70\n0\n"), {}},
        {blockRecord("340\n0\n70\n0\n280\n0\n281\n1\n"), {unread("BLOCK_RECORD \"L\" #A", "280 \"0\"", 23, 2)}},
        // A preview, which is no proxy graphics.
        {blockRecord("310\n0102\n"), {unread("BLOCK_RECORD \"L\" #A", "310 \"0102\"", 19)}},
        {dictionary("281\n1\n"), {}},
        // The root dictionary is owned by nothing: an owner that it names is damage, and a save writes none.
        {Replaced(dictionary("281\n1\n"), "330\n0\n", "330\n9990\n"),
         {"DICTIONARY #C: the root dictionary has no owner, and its owner 330 \"9990\" at line 9 is not kept"}},
        // A dictionary has no form without markers: its data are read, and its marker named.
        {Replaced(dictionary("281\n1\n"), "100\nAcDbDictionary\n", ""),
         {"DICTIONARY #C: it has no subclass markers: its first, \"AcDbDictionary\", is missing before group 281 \"1\" "
          "at line 11; its data are read without them"}},
        {Replaced(dictionary(""), "100\nAcDbDictionary\n", ""), {}},
        // The writer marks the ownership hard where the owner is no dictionary, as the line that owns E is, and never
        // at the root.
        {dictionary("280\n1\n281\n1\n999\nnote\n"), {unread("DICTIONARY #C", "280 \"1\"", 13)}},
        // An owner that is no object, of an object that an entry names or that none names.
        {dictionary("281\n1\n3\nD\n350\nD\n0\nDICTIONARY\n5\nD\n330\n99\n100\nAcDbDictionary\n281\n1\n"),
         {"DICTIONARY #D: its owner 330 \"99\" at line 23 is no object of the file; it is kept in DICTIONARY #C, whose "
          "entry names it"}},
        {dictionary("281\n1\n3\nD\n350\nD\n0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nX\n350\nF\n"
                    "0\nXRECORD\n5\nF\n330\n99\n100\nAcDbXrecord\n1\nnote\n"),
         {"XRECORD #F: its owner 330 \"99\" at line 37 is no object of the file; it is kept in DICTIONARY #D, whose "
          "entry names it"}},
        {dictionary("281\n1\n0\nXRECORD\n5\nF\n330\n99\n100\nAcDbXrecord\n1\nnote\n"),
         {"not kept: XRECORD #F, whose owner 330 \"99\" at line 19 is no object of the file"}},
        // The objects of one such owner are named once, with their number, by where they are kept: two from line 15,
        // and one from line 35 of another owner; and two that C's entries name, from line 23.
        {dictionary("281\n1\n0\nXRECORD\n5\nF\n330\n99\n100\nAcDbXrecord\n1\nnote\n0\nXRECORD\n5\n10\n330\n99\n100\n"
                    "AcDbXrecord\n1\nnote\n0\nXRECORD\n5\n11\n330\n98\n100\nAcDbXrecord\n1\nnote\n"),
         {"not kept: 2 objects, the first XRECORD #F, whose owner 330 \"99\" at line 19 is no object of the file",
          "not kept: XRECORD #11, whose owner 330 \"98\" at line 39 is no object of the file"}},
        {dictionary("281\n1\n3\nA\n350\nF\n3\nB\n350\n10\n0\nXRECORD\n5\nF\n330\n99\n100\nAcDbXrecord\n1\nnote\n0\n"
                    "XRECORD\n5\n10\n330\n99\n100\nAcDbXrecord\n1\nnote\n"),
         {"2 objects, the first XRECORD #F: their owner 330 \"99\" at line 27 is no object of the file; they are kept "
          "in DICTIONARY #C, whose entries name them"}},
        // An owner that is no dictionary, the layer A, and does not name the object as its extension dictionary, is
        // damaged: the object is kept in the dictionary whose entry names it, and its owner group, at line 49, named.
        {Replaced(layer(colourAndLinetype), "0\nEOF\n", "") +
             dictionary("281\n1\n3\nN\n350\nF\n0\nXRECORD\n5\nF\n330\nA\n100\nAcDbXrecord\n1\nnote\n"),
         {"XRECORD #F: its owner 330 \"A\" at line 49 is no dictionary, and does not name it as its extension "
          "dictionary; it is kept in DICTIONARY #C, whose entry names it"},
         "N F"},
        // So is a dictionary, D, that has no entry for it and does not name it as its extension dictionary: the owner
        // group, at line 37, is damaged, and the entry of C wins.
        {dictionary("281\n1\n3\nD\n350\nD\n3\nN\n350\nF\n0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n0\n"
                    "XRECORD\n5\nF\n330\nD\n100\nAcDbXrecord\n1\nnote\n"),
         {"XRECORD #F: its owner 330 \"D\" at line 37 is a dictionary that has no entry for it, and does not name it "
          "as "
          "its extension dictionary; it is kept in DICTIONARY #C, whose entry names it"},
         "D D, N F"},
        // Where that is so of two: XRECORD 10 of C names E, whose entry p names XRECORD 11, which names F. Once 10 is
        // kept in C, E owns nothing that no entry names, and 11 is kept in E: the owner groups at lines 55 and 65.
        {dictionary(
             "281\n1\n3\nE\n350\nE\n3\nF\n350\nF\n3\no\n350\n10\n0\nDICTIONARY\n5\nE\n330\nC\n100\n"
             "AcDbDictionary\n281\n1\n3\np\n350\n11\n0\nDICTIONARY\n5\nF\n330\nC\n100\nAcDbDictionary\n281\n1\n"
             "0\nXRECORD\n5\n10\n330\nE\n100\nAcDbXrecord\n1\nO\n0\nXRECORD\n5\n11\n330\nF\n100\nAcDbXrecord\n1\nP\n"),
         {"XRECORD #10: its owner 330 \"E\" at line 55 is a dictionary that has no entry for it, and does not name it "
          "as its extension dictionary; it is kept in DICTIONARY #C, whose entry names it",
          "XRECORD #11: its owner 330 \"F\" at line 65 is a dictionary that has no entry for it, and does not name it "
          "as its extension dictionary; it is kept in DICTIONARY #E, whose entry names it"},
         "E E, F F, o 10"},
        // Only the entries that a dictionary keeps name an object: not the id of its own extension dictionary, from
        // line 23, nor a name's second id, at line 21, where the first is kept.
        {dictionary("281\n1\n3\nD\n350\nD\n0\nDICTIONARY\n5\nD\n102\n{ACAD_XDICTIONARY\n360\nF\n102\n}\n330\nC\n100\n"
                    "AcDbDictionary\n281\n1\n0\nXRECORD\n5\nF\n330\n99\n100\nAcDbXrecord\n1\nnote\n"),
         {"not kept: XRECORD #F, whose owner 330 \"99\" at line 39 is no object of the file"}},
        {dictionary("281\n1\n3\nN\n350\nD\n3\nN\n350\nF\n0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n0\n"
                    "XRECORD\n5\nF\n330\n99\n100\nAcDbXrecord\n1\nnote\n"),
         {"DICTIONARY #C: the entry \"N\" is given twice, \"D\" at line 17 and \"F\" at line 21; the first is kept",
          "not kept: XRECORD #F, whose owner 330 \"99\" at line 37 is no object of the file"}},
        {dictionary("280\n0\n281\n1\n999\nnote\n"), {}},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n3C\n102\n{ACAD_XDICTIONARY\n360\nE\n102\n}"
         "\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n"
         "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDSEC\n" +
             dictionary("281\n1\n0\nDICTIONARY\n5\nE\n330\n3C\n100\nAcDbDictionary\n280\n1\n281\n1\n"),
         {}},
        // Soft ownership where the owner is no dictionary is lost, as is hard ownership where the owner is a
        // dictionary and an entry, from line 29, holds a hard id; hard ownership over soft ids loses no id.
        {Replaced(
             Replaced(dictionary("281\n1\n0\nDICTIONARY\n5\nE\n330\n3C\n100\nAcDbDictionary\n280\n1\n281\n1\n"),
                      "0\nSECTION\n2\nOBJECTS",
                      "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n3C\n102\n{ACAD_XDICTIONARY\n360\nE\n102\n}"
                      "\n100\nAcDbEntity\n8\n0\n"
                      "100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS"),
             "280\n1\n", "280\n0\n"),
         {"DICTIONARY #E: its soft ownership of its entries, group 280 \"0\" at line 57, is not kept: owned by an "
          "object, it owns them hard"}},
        {dictionary("281\n1\n3\nA\n350\nD\n" + hardOwner("360")),
         {"DICTIONARY #D: its hard ownership of its entries, group 280 \"1\" at line 27, is not kept: owned by a "
          "dictionary, it owns them softly"}},
        {dictionary("281\n1\n3\nA\n350\nD\n" + hardOwner("350")), {}},
        // Hard ids under a soft mark, or none, where the owner is a dictionary are written soft.
        {dictionary("281\n1\n3\nA\n350\nD\n" + Replaced(hardOwner("360"), "280\n1\n", "280\n0\n")),
         {"DICTIONARY #D: its hard ownership of the entry \"X\", group 360 \"F\" at line 33, is not kept: owned by a "
          "dictionary, it owns its entries softly"}},
        {dictionary("281\n1\n3\nA\n350\nD\n" + Replaced(hardOwner("360"), "280\n1\n", "")),
         {"DICTIONARY #D: its hard ownership of the entry \"X\", group 360 \"F\" at line 31, is not kept: owned by a "
          "dictionary, it owns its entries softly"}},
        {dictionary(
             "281\n1\n3\nA\n350\nD\n0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nX\n360\nF\n3\n"
             "Y\n360\n1B\n0\nDICTIONARY\n5\nF\n330\nD\n100\nAcDbDictionary\n281\n1\n0\nDICTIONARY\n5\n1B\n330\nD\n100\n"
             "AcDbDictionary\n281\n1\n"),
         {"DICTIONARY #D: its hard ownership of 2 entries, from group 360 \"F\" at line 31, is not kept: owned by a "
          "dictionary, it owns its entries softly"}},
        {dictionary("281\n1\n3\nA\n350\nD\n" + Replaced(hardOwner("350"), "280\n1\n", "280\n2\n")),
         {unread("DICTIONARY #D", "280 \"2\"", 27)}},
        {dictionary("281\n0\n"), {unread("DICTIONARY #C", "281 \"0\"", 13)}},
        {dictionary("281\n1\n77\n5\n"), {unread("DICTIONARY #C", "77 \"5\"", 15)}},
        // Entries of the dictionaries D and E from line 15, each a name and then an id. An id without a name before
        // it is lost, and so is the dictionary that it names, which no entry names. A name that no id follows, or a
        // null one, lost its id: it is given the one dictionary that C owns and no entry names, else it is dropped.
        {dictionary("281\n1\n3\nA\n350\nD\n3\nB\n350\nE\n" + entries), {}, "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\nD\n350\nE\n" + entries),
         {unread("DICTIONARY #C", "350 \"E\"", 19), lostName("E")},
         "A D"},
        {dictionary("281\n1\n350\nD\n3\nB\n350\nE\n" + entries),
         {unread("DICTIONARY #C", "350 \"D\"", 15), lostName("D")},
         "B E"},
        // An empty name is none, since a dictionary's entries have names: with the id after it, from line 15.
        {dictionary("281\n1\n3\n\n350\nD\n3\nB\n350\nE\n" + entries),
         {unread("DICTIONARY #C", "3 \"\"", 15, 2), lostName("D")},
         "B E"},
        {dictionary("281\n1\n3\nA\n3\nB\n350\nE\n" + entries), {lostId("A", 15, "D")}, "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\n0\n3\nB\n350\nE\n" + entries), {lostId("A", 15, "D")}, "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\nD\n3\nB\n" + entries), {lostId("B", 19, "E")}, "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\nD\n3\nB\n" + entries.substr(0, entries.find("0\nDICTIONARY\n5\nE"))),
         {"DICTIONARY #C: the entry \"B\" at line 19 has lost its id, and is not kept"},
         "A D"},
        // Two names without ids, and one dictionary for them: neither can be told to be its, and the dictionary, which
        // no entry names, is not kept either.
        {dictionary("281\n1\n3\nA\n3\nB\n" + entries.substr(0, entries.find("0\nDICTIONARY\n5\nE"))),
         {"DICTIONARY #C: the entry \"A\" at line 15 has lost its id, and is not kept",
          "DICTIONARY #C: the entry \"B\" at line 17 has lost its id, and is not kept", unnamed("D")},
         ""},
        // An id at line 17 to no object of the file has lost its object as a missing id has: it is given the one
        // dictionary that C owns and no entry names, else it is dropped, and so are D and E, which no entry names.
        {dictionary("281\n1\n3\nA\n350\n9\n3\nB\n350\nE\n" + entries),
         {"DICTIONARY #C: the entry \"A\" at line 15 has an id to no object of the file, group 350 \"9\" at line 17; "
          "it is given DICTIONARY #D, the one object that the dictionary owns and no entry names"},
         "A D, B E"},
        // So has an id to an object that another owns, F under E: F is left to E, and A is given D. E has no entries,
        // but none of them lost its id: F, which it owns and no entry of its names, is kept as it came.
        {dictionary("281\n1\n3\nA\n350\nF\n3\nB\n350\nE\n" + entries +
                    "0\nDICTIONARY\n5\nF\n330\nE\n100\nAcDbDictionary\n281\n1\n"),
         {"DICTIONARY #C: the entry \"A\" at line 15 has an id to an object that another owns, group 350 \"F\" at line "
          "17; it is given DICTIONARY #D, the one object that the dictionary owns and no entry names"},
         "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\n9\n" + entries),
         {"DICTIONARY #C: the entry \"A\" at line 15 has an id to no object of the file, group 350 \"9\" at line 17, "
          "and is not kept",
          unnamed("D"), unnamed("E")},
         ""},
        // A name that lost its id and is given again with one, before it or after it, loses nothing: the entry that
        // lost its id is not kept, and E, which no entry names, is none of its. Each entry that lost its id is named
        // at its own line, also where another of its name comes before it.
        {dictionary("281\n1\n3\nA\n3\nA\n350\nD\n" + entries),
         {"DICTIONARY #C: the entry \"A\" at line 15 has lost its id, and is not kept: the name holds the id of its "
          "entry at line 17"},
         "A D"},
        {dictionary("281\n1\n3\nA\n350\nD\n3\nA\n" + entries),
         {"DICTIONARY #C: the entry \"A\" at line 19 has lost its id, and is not kept: the name holds the id of its "
          "entry at line 15"},
         "A D"},
        {dictionary("281\n1\n3\nA\n350\n9\n3\nA\n" + entries),
         {"DICTIONARY #C: the entry \"A\" at line 15 has an id to no object of the file, group 350 \"9\" at line 17, "
          "and is not kept",
          "DICTIONARY #C: the entry \"A\" at line 19 has lost its id, and is not kept", unnamed("D"), unnamed("E")},
         ""},
        // An entry given again, with its ids at lines 17 and 21, holds its first id; the object of a second id, which
        // no entry names then, is not kept. Where the first id is to no object of the file, the second's object is
        // the one that the dictionary owns and no entry names.
        {dictionary("281\n1\n3\nA\n350\nD\n3\nA\n350\nD\n3\nB\n350\nE\n" + entries),
         {"DICTIONARY #C: the entry \"A\" is given twice, \"D\" at lines 17 and 21"},
         "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\nD\n3\nA\n350\nE\n" + entries),
         {"DICTIONARY #C: the entry \"A\" is given twice, \"D\" at line 17 and \"E\" at line 21; the first is kept",
          "DICTIONARY #E: it is named only by the entry \"A\" given again at line 21, and is not kept: the name holds "
          "its first id"},
         "A D"},
        // An entry given three times is named once, with each id and its line.
        {dictionary("281\n1\n3\nA\n350\nD\n3\nA\n350\nD\n3\nA\n350\nD\n3\nB\n350\nE\n" + entries),
         {"DICTIONARY #C: the entry \"A\" is given 3 times, \"D\" at lines 17, 21 and 25"},
         "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\nD\n3\nA\n350\nE\n3\nA\n350\nD\n" + entries),
         {"DICTIONARY #C: the entry \"A\" is given 3 times, \"D\" at line 17, \"E\" at line 21 and \"D\" at line 25; "
          "the "
          "first is kept",
          "DICTIONARY #E: it is named only by the entry \"A\" given again at line 21, and is not kept: the name holds "
          "its first id"},
         "A D"},
        {dictionary("281\n1\n3\nA\n350\nE\n3\nA\n350\nD\n3\nA\n350\nD\n3\nB\n350\nE\n" + entries),
         {"DICTIONARY #C: the entry \"A\" is given 3 times, \"E\" at line 17, \"D\" at line 21 and \"D\" at line 25; "
          "\"D\" "
          "at line 21 is kept, since the first is the id of the entry \"B\""},
         "A D, B E"},
        // Where the later id's object is of the name's type, F, and the first's, E, is not, the later is kept, and E,
        // which no entry names then, is not kept.
        {dictionary("281\n1\n3\nXRECORD\n350\nE\n3\nXRECORD\n350\nF\n0\nDICTIONARY\n5\nE\n330\nC\n100\n"
                    "AcDbDictionary\n281\n1\n0\nXRECORD\n5\nF\n330\nC\n100\nAcDbXrecord\n1\nnote\n"),
         {"DICTIONARY #C: the entry \"XRECORD\" is given twice, \"E\" at line 17 and \"F\" at line 21; the last is "
          "kept, since the name is its object's type and not the first's",
          "DICTIONARY #E: it is named only by the entry \"XRECORD\" at line 15, which is given again, and is not kept: "
          "the name holds its last id"},
         "XRECORD F"},
        // Where the first id is that of another entry, B, and the later one is of no other entry, the later one is
        // kept, and nothing is lost.
        {dictionary("281\n1\n3\nA\n350\nE\n3\nA\n350\nD\n3\nB\n350\nE\n" + entries),
         {"DICTIONARY #C: the entry \"A\" is given twice, \"E\" at line 17 and \"D\" at line 21; the last is kept, "
          "since the first is the id of the entry \"B\""},
         "A D, B E"},
        {dictionary("281\n1\n3\nA\n350\n9\n3\nA\n350\nD\n3\nB\n350\nE\n" + entries),
         {"DICTIONARY #C: the entry \"A\" at line 15 has an id to no object of the file, group 350 \"9\" at line 17; "
          "it is given DICTIONARY #D, the one object that the dictionary owns and no entry names",
          "DICTIONARY #C: the entry \"A\" is given twice, \"9\" at line 17 and \"D\" at line 21; the first is kept"},
         "A D, B E"},
        // Two entries with one id, of which one has lost its own, and the file does not tell which: the first keeps
        // it, and the later one has lost its object, as where its id is to none; it is given E, the one dictionary
        // that C owns and no entry names, or else it is dropped.
        {dictionary("281\n1\n3\nA\n350\nD\n3\nB\n350\nD\n" + entries),
         {"DICTIONARY #C: the entries \"A\" at line 15 and \"B\" at line 19 hold one id, group 350 \"D\" at line 21, "
          "and one of them has lost its id; the first keeps the object, the later is taken as the one that lost it; it "
          "is given DICTIONARY #E, the one object that the dictionary owns and no entry names"},
         "A D, B E"},
        // Where the later one's name is the type of the object, F, and the first's is not, the object is the later
        // one's, and the first, A, has lost its own: it is given E.
        {dictionary("281\n1\n3\nA\n350\nF\n3\nXRECORD\n350\nF\n0\nDICTIONARY\n5\nE\n330\nC\n100\nAcDbDictionary\n281\n"
                    "1\n0\nXRECORD\n5\nF\n330\nC\n100\nAcDbXrecord\n1\nnote\n"),
         {"DICTIONARY #C: the entries \"A\" at line 15 and \"XRECORD\" at line 19 hold one id, group 350 \"F\" at "
          "line 17, and one of them has lost its id; the later, whose name is its object's type, keeps the object, the "
          "first is taken as the one that lost it; it is given DICTIONARY #E, the one object that the dictionary owns "
          "and no entry names"},
         "A E, XRECORD F"},
        // Where the first one's name is the type of the object that C owns and no entry names, F, and the later's is
        // not, the first, XRECORD, is the one that lost its own: it is given F, and A keeps E.
        {dictionary("281\n1\n3\nXRECORD\n350\nE\n3\nA\n350\nE\n0\nDICTIONARY\n5\nE\n330\nC\n100\nAcDbDictionary\n"
                    "281\n1\n0\nXRECORD\n5\nF\n330\nC\n100\nAcDbXrecord\n1\nnote\n"),
         {"DICTIONARY #C: the entries \"XRECORD\" at line 15 and \"A\" at line 19 hold one id, group 350 \"E\" at line "
          "17, and one of them has lost its id; the later keeps the object, and the first, whose name is the type of "
          "an "
          "object that the dictionary owns and no entry names, is taken as the one that lost it; it is given XRECORD "
          "#F, the one object that the dictionary owns and no entry names"},
         "XRECORD F, A E"},
        // Two entries that hold each other's ids, as the types tell: the name XRECORD is the type of F, which A holds,
        // and not of E, which XRECORD holds. Each is given the other's.
        {dictionary("281\n1\n3\nA\n350\nF\n3\nXRECORD\n350\nE\n0\nDICTIONARY\n5\nE\n330\nC\n100\nAcDbDictionary\n"
                    "281\n1\n0\nXRECORD\n5\nF\n330\nC\n100\nAcDbXrecord\n1\nnote\n"),
         {"DICTIONARY #C: the entries \"A\" at line 15 and \"XRECORD\" at line 19 hold each other's ids, group 350 "
          "\"F\" at line 17 and group 350 \"E\" at line 21: \"XRECORD\" is the type of XRECORD #F, and not of "
          "DICTIONARY #E; each is given the other's id"},
         "A E, XRECORD F"},
        // An entry whose name is the type of an object that C owns and no entry names, F, and not of its own, E, has
        // lost its id: it is given F, by its type, and A, which lost its id, E, the one left.
        {dictionary("281\n1\n3\nA\n3\nXRECORD\n350\nE\n0\nDICTIONARY\n5\nE\n330\nC\n100\nAcDbDictionary\n281\n1\n0\n"
                    "XRECORD\n5\nF\n330\nC\n100\nAcDbXrecord\n1\nnote\n"),
         {"DICTIONARY #C: the entry \"A\" at line 15 has lost its id; it is given DICTIONARY #E, the one object that "
          "the "
          "dictionary owns and no entry names",
          "DICTIONARY #C: the entry \"XRECORD\" at line 17 has an id to DICTIONARY #E, group 350 \"E\" at line 19, "
          "which "
          "is not of its name's type, and XRECORD #F is; it is given XRECORD #F, the one object of its name's type "
          "that "
          "the dictionary owns and no entry names"},
         "A E, XRECORD F"},
        // So has an entry that holds the object whose type is the name of an entry that lost its id, where none of
        // that type is left that no entry names: A holds F, of the type XRECORD, which is given it, and A is given E.
        {dictionary("281\n1\n3\nA\n350\nF\n3\nXRECORD\n0\nDICTIONARY\n5\nE\n330\nC\n100\nAcDbDictionary\n281\n1\n0\n"
                    "XRECORD\n5\nF\n330\nC\n100\nAcDbXrecord\n1\nnote\n"),
         {"DICTIONARY #C: the entry \"A\" at line 15 has an id to XRECORD #F, group 350 \"F\" at line 17, whose type "
          "is "
          "the name of the entry \"XRECORD\"; it is given DICTIONARY #E, the one object that the dictionary owns and "
          "no "
          "entry names",
          "DICTIONARY #C: the entry \"XRECORD\" at line 19 has lost its id; it is given XRECORD #F, the one object of "
          "its name's type that the dictionary owns and no entry names"},
         "A E, XRECORD F"},
        {dictionary("281\n1\n3\nA\n350\nD\n3\nB\n350\nE\n3\nX\n350\nD\n" + entries),
         {"DICTIONARY #C: the entries \"A\" at line 15 and \"X\" at line 23 hold one id, group 350 \"D\" at line 25, "
          "and one of them has lost its id; the first keeps the object, the later is taken as the one that lost it, "
          "and is not kept"},
         "A D, B E"},
        // An entry X at line 23 with an id to F, which D owns and names, is dropped also where C owns nothing that no
        // entry names: F is left to D.
        {dictionary("281\n1\n3\nA\n350\nD\n3\nB\n350\nE\n3\nX\n350\nF\n" + ownsF),
         {"DICTIONARY #C: the entry \"X\" at line 23 has an id to an object that another owns, group 350 \"F\" at line "
          "25, and is not kept"},
         "A D, B E"},
        // The later id of A, kept since the first is B's, is to F, which D owns: A has lost its object, and is given
        // D, the one dictionary that C owns and no entry names.
        {dictionary("281\n1\n3\nA\n350\nE\n3\nA\n350\nF\n3\nB\n350\nE\n" + ownsF),
         {"DICTIONARY #C: the entry \"A\" at line 19 has an id to an object that another owns, group 350 \"F\" at line "
          "21; it is given DICTIONARY #D, the one object that the dictionary owns and no entry names",
          "DICTIONARY #C: the entry \"A\" is given twice, \"E\" at line 17 and \"F\" at line 21; the last is kept, "
          "since the first is the id of the entry \"B\""},
         "A D, B E"},
        {block(""), {}},
        {block("4\n\n"), {}},
        // A block's beginning has no proxy graphics: its chunks are lost as any other group is, in its common data
        // (from line 13) or past it.
        {Replaced(block(""), "8\n0\n100\nAcDbBlockBegin", "8\n0\n92\n2\n310\n0102\n100\nAcDbBlockBegin"),
         {unread("BLOCK #A", "92 \"2\"", 13, 2)}},
        {Replaced(block(""), "8\n0\n100\nAcDbBlockBegin", "8\n0\n310\n0102\n100\nAcDbBlockBegin"),
         {unread("BLOCK #A", "310 \"0102\"", 13)}},
        {block("310\n0102\n"), {unread("BLOCK #A", "310 \"0102\"", 29)}},
        // The flags say no more than that the block has attributes and was referred to, or that it is anonymous, as
        // its name says; the flag of a block that depends on another file is lost.
        {Replaced(block(""), "70\n0\n", "70\n66\n"), {}},
        {Replaced(Replaced(block(""), "2\nB\n70\n0\n", "2\n*U1\n70\n1\n"), "3\nB\n", "3\n*U1\n"), {}},
        {Replaced(block(""), "70\n0\n", "70\n16\n"), {unread("BLOCK #A", "70 \"16\"", 17)}},
        {Replaced(block(""), "70\n0\n", "70\n1\n"), {unread("BLOCK #A", "70 \"1\"", 17)}},
        // The anonymous flag is checked against the name also where the name follows it.
        {Replaced(Replaced(block(""), "2\nB\n70\n0\n", "70\n1\n2\n*U1\n"), "3\nB\n", "3\n*U1\n"), {}},
        {Replaced(block(""), "2\nB\n70\n0\n", "70\n1\n2\nB\n"), {unread("BLOCK #A", "70 \"1\"", 15)}},
        // So is the name again, which is the name's or else not read.
        {Replaced(Replaced(block(""), "2\nB\n70", "70"), "3\nB\n", "3\nB\n2\nB\n"), {}},
        {Replaced(Replaced(block(""), "2\nB\n70", "70"), "3\nB\n", "3\nC\n2\nB\n"),
         {unread("BLOCK #A", "3 \"C\"", 23)}},
        {Replaced(Replaced(block(""), "2\nB\n", "2\n*U1\n"), "3\nB\n", "3\n*U1\n"),
         {unread("BLOCK #A", "70 \"0\"", 17)}},
        // A beginning and end that say that they are in paper space, as another program writes paper space's own.
        {Replaced(Replaced(block(""), "AcDbEntity\n8\n0\n100\nAcDbBlockBegin",
                           "AcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin"),
                  "AcDbEntity\n8\n0\n100\nAcDbBlockEnd", "AcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd"),
         {}},
        {block("4\nnote\n"), {unread("BLOCK #A", "4 \"note\"", 29)}},
        {block("", "77\n5\n"), {unread("ENDBLK #B of the block \"B\"", "77 \"5\"", 39)}},
        {Replaced(block(""), "3\nB\n", "3\nC\n"), {unread("BLOCK #A", "3 \"C\"", 25)}},
        {Replaced(block(""), "1\n\n", "1\nother.dxf\n"), {unread("BLOCK #A", "1 \"other.dxf\"", 27)}},
        {Replaced(block(""), "8\n0\n100\nAcDbBlockEnd", "8\nL\n100\nAcDbBlockEnd"),
         {unread("ENDBLK #B of the block \"B\"", "8 \"L\"", 35)}},
        // A block's end holds nothing that the host keeps: a value there that is not of its kind loses nothing.
        {block("", "67\nx\n"),
         {"ENDBLK #B of the block \"B\": it is damaged: group 67 holds \"x\" at line 39, which is not a number; it "
          "holds nothing that the block keeps"}},
        // The line is the group's that the read fails at, also past a damaged owner, which the read passes by and
        // which is named before it.
        {Replaced(block("", "67\nx\n"), "ENDBLK\n5\nB\n", "ENDBLK\n5\nB\n330\n2G\n"),
         {"ENDBLK #B of the block \"B\": it is damaged: group 330 holds \"2G\" at line 33, which is not a handle; it "
          "holds nothing that the block keeps",
          "ENDBLK #B of the block \"B\": it is damaged: group 67 holds \"x\" at line 41, which is not a number; it "
          "holds nothing that the block keeps"}},
        {Replaced(block(""), "ENDBLK\n5\nB\n", "ENDBLK\n5\nG!\n"),
         {"ENDBLK #G! of the block \"B\": it is damaged: group 5 holds \"G!\" at line 31, which is not a handle; it "
          "holds nothing that the block keeps"}},
        // The host gives a block's beginning and end handles and owners of their own: one there that is no handle loses
        // nothing, and the part is named by the text that it holds.
        {Replaced(block(""), "BLOCK\n5\nA\n", "BLOCK\n5\n3G\n"),
         {"BLOCK #3G: it is damaged: group 5 holds \"3G\" at line 7, which is not a handle; its handle and owner are "
          "made anew, "
          "and the block loses nothing by it"}},
        {Replaced(block(""), "BLOCK\n5\nA\n", "BLOCK\n5\nA\n330\n2G\n"),
         {"BLOCK #A: it is damaged: group 330 holds \"2G\" at line 9, which is not a handle; its handle and owner are "
          "made anew, "
          "and the block loses nothing by it"}},
        // Without a handle, it is named by its line.
        {Replaced(block(""), "BLOCK\n5\nA\n", "BLOCK\n330\n2G\n"),
         {"BLOCK \"B\" at line 6 has no handle (group 5); it is kept under a new handle",
          "BLOCK \"B\" at line 6: it is damaged: group 330 holds \"2G\" at line 7, which is not a handle; its handle "
          "and owner are made anew, and the block loses nothing by it"}},
        {Replaced(block(""), "ENDBLK\n5\nB\n", "ENDBLK\n5\nB\n330\n2G\n"),
         {"ENDBLK #B of the block \"B\": it is damaged: group 330 holds \"2G\" at line 33, which is not a handle; it "
          "holds nothing that the block keeps"}},
        // A damaged handle and a damaged owner are each named, and so is a value after them.
        {Replaced(block(""), "BLOCK\n5\nA\n", "BLOCK\n5\n3G\n330\n2G\n"),
         {"BLOCK #3G: it is damaged: group 330 holds \"2G\" at line 9, which is not a handle; its handle and owner are "
          "made anew, and the block loses nothing by it",
          "BLOCK #3G: it is damaged: group 5 holds \"3G\" at line 7, which is not a handle; its handle and owner are "
          "made anew, and the block loses nothing by it"}},
        {Replaced(block("", "67\nx\n"), "ENDBLK\n5\nB\n", "ENDBLK\n5\nG!\n330\n2G\n"),
         {"ENDBLK #G! of the block \"B\": it is damaged: group 330 holds \"2G\" at line 33, which is not a handle; it "
          "holds nothing that the block keeps",
          "ENDBLK #G! of the block \"B\": it is damaged: group 5 holds \"G!\" at line 31, which is not a handle; it "
          "holds nothing that the block keeps",
          "ENDBLK #G! of the block \"B\": it is damaged: group 67 holds \"x\" at line 41, which is not a number; it "
          "holds nothing that the block keeps"}},
    };
    for (const RecordCase& each : cases) {
        SCOPED_TRACE(each.file);
        const Drawing drawing = Decode(each.file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        if (each.entries) {
            EXPECT_EQ(RootEntries(*drawing), *each.entries);
        }
    }
}

// Another application's group in a record's head, in brackets, is not kept: it is named by the application and the kind
// of record, once for each, wherever it stands, called unnamed where its bracket has no name, and named by its word,
// with what it swallows, where that lost its "{"; the record reads the rest as it stands. One that never closes ends
// before the owner (330) that the head's marker follows, or at the marker, and is named with its line. The extension
// dictionary and the reactors are the host's own, and hold only ids: one that lost its "}" ends at the first group that
// is none, or before the owner, and is named with its line and the group before which it ends; the record reads on as
// sound. One that lost its "{" is told by its name.
TEST_F(BadFile, AnotherApplicationsGroupInARecordsHeadIsNamed) {
    const std::string group = "102\n{MYAPP\n1\nhello\n102\n}\n";
    const std::string own = "102\n{ACAD_REACTORS\n330\n0\n102\n}\n102\n{ACAD_XDICTIONARY\n360\n0\n102\n}\n";
    const auto line = [](const std::string& head, const std::string& handle = "A") {
        return "0\nLINE\n5\n" + handle + "\n" + head +
               "100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    };
    const auto entities = [](const std::string& records) {
        return "0\nSECTION\n2\nENTITIES\n" + records + "0\nENDSEC\n0\nEOF\n";
    };
    const auto layerTable = [](const std::string& tableHead, const std::string& layerHead) {
        return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n" + tableHead +
               "100\nAcDbSymbolTable\n70\n1\n0\nLAYER\n5\nA\n" + layerHead +
               "100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nL\n70\n0\n62\n7\n6\nContinuous\n"
               "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    };
    const auto block = [](const std::string& beginHead, const std::string& endHead) {
        return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nA\n" + beginHead +
               "100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n1\n\n0\nENDBLK\n"
               "5\nB\n" +
               endHead + "100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n0\nEOF\n";
    };
    const auto dictionary = [](const std::string& head) {
        return "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n" + head +
               "330\n0\n100\nAcDbDictionary\n281\n1\n"
               "0\nENDSEC\n0\nEOF\n";
    };
    const auto named = [](const std::string& application, const std::string& type) {
        return "not kept: the application group " + application + " of " + type;
    };
    const auto lostOpening = [](const std::string& type) {
        return "not kept: the group 102 \"MYAPP\" of " + type +
               ", which lacks the \"{\" of an application group, and what follows it up to a group 102 \"}\"";
    };
    // A bracket of reactors, the null id and then the owner, without its "}", and what a word says of it: each head
    // here begins at line 9, but a layer's at 19 and a table's at 11.
    const std::string reactorsUnclosed = "102\n{ACAD_REACTORS\n330\n0\n330\n0\n";
    const auto unclosed = [](const std::string& title, const std::string& opening, int line,
                             const std::string& before) {
        return title + ": its bracket 102 \"" + opening + "\" at line " + std::to_string(line) + " lacks its \"}\" " +
               before + "; it is read as closed there";
    };
    // Another application's bracket that never closes ends where one of the host's own would, and is named with where.
    const auto noClose = [](const std::string& title, const std::string& opening, int line, const std::string& before) {
        return title + ": its group 102 \"" + opening + "\" at line " + std::to_string(line) +
               ", which lacks the \"{\" of an application group, has no \"}\" " + before +
               "; it is read as another application's group, closed there, and what it holds is not kept";
    };
    const auto beforeOwner = [&](const std::string& title, int line) {
        return unclosed(title, "{ACAD_REACTORS", line,
                        "before group 330 \"0\" at line " + std::to_string(line + 4) +
                            ", the record's owner, which follows its brackets");
    };
    const RecordCase cases[] = {
        {entities(line(group)), {named("MYAPP", "LINE")}},
        {entities(line(own + group)), {named("MYAPP", "LINE")}},
        {entities(line(own)), {}},
        {entities(line(group) + line(group, "B") + line("102\n{OTHER\n1\nx\n102\n}\n", "C")),
         {named("MYAPP", "LINE (2 times)"), named("OTHER", "LINE")}},
        {layerTable("", group), {named("MYAPP", "LAYER")}},
        {layerTable(group, ""), {named("MYAPP", "TABLE")}},
        {layerTable(own, own), {}},
        {block(group, ""), {named("MYAPP", "BLOCK")}},
        {block("", group), {named("MYAPP", "ENDBLK")}},
        {block(own, own), {}},
        {dictionary(group), {named("MYAPP", "DICTIONARY")}},
        {dictionary("102\n{ACAD_REACTORS\n330\n0\n102\n}\n"), {}},
        // A bracket without a name is another application's all the same.
        {entities(line("102\n{\n1\nlost\n102\n}\n")), {"not kept: the unnamed application group of LINE"}},
        {layerTable("102\n{\n1\nlost\n102\n}\n", ""), {"not kept: the unnamed application group of TABLE"}},
        // One that lost its "{" opens a bracket all the same, which holds what follows it up to its "}", here a layer.
        {entities(line("102\nMYAPP\n8\nLOST\n102\n}\n")), {lostOpening("LINE")}},
        {layerTable("102\nMYAPP\n8\nLOST\n102\n}\n", ""), {lostOpening("TABLE")}},
        {dictionary("102\nMYAPP\n8\nLOST\n102\n}\n"), {lostOpening("DICTIONARY")}},
        // Without its "}" it ends before the record's owner, or at the head's marker, and the line keeps its points.
        {entities(line("102\nMYAPP\n8\nLOST\n330\n0\n")),
         {noClose("LINE #A", "MYAPP", 9,
                  "before group 330 \"0\" at line 13, the record's owner, which follows its brackets")}},
        {entities(line("102\nMYAPP\n8\nLOST\n")),
         {noClose("LINE #A", "MYAPP", 9, "before group 100 \"AcDbEntity\" at line 13, which it cannot hold")}},
        {layerTable("102\nMYAPP\n8\nLOST\n", ""),
         {noClose("TABLE #2", "MYAPP", 11, "before group 100 \"AcDbSymbolTable\" at line 15, which it cannot hold")}},
        {entities(line("102\n{MYAPP\n1\nhello\n330\n0\n")),
         {"LINE #A: its bracket 102 \"{MYAPP\" at line 9 lacks its \"}\" before group 330 \"0\" at line 13, the "
          "record's owner, which follows its brackets; it is read as closed there, and what it holds is not kept"}},
        {entities(line(reactorsUnclosed)), {beforeOwner("LINE #A", 9)}},
        {layerTable("", reactorsUnclosed), {beforeOwner("LAYER \"L\" #A", 19)}},
        {layerTable(reactorsUnclosed, ""), {beforeOwner("TABLE #2", 11)}},
        {block(reactorsUnclosed, ""), {beforeOwner("BLOCK #A", 9)}},
        {dictionary("102\n{ACAD_REACTORS\n330\n0\n"), {beforeOwner("DICTIONARY #C", 9)}},
        // Another bracket, or a marker where the owner is lost too, ends it.
        {entities(line("102\n{ACAD_REACTORS\n330\n0\n102\n{ACAD_XDICTIONARY\n360\n0\n102\n}\n330\n0\n")),
         {unclosed("LINE #A", "{ACAD_REACTORS", 9,
                   "before group 102 \"{ACAD_XDICTIONARY\" at line 13, which it cannot hold")}},
        {entities(line("102\n{ACAD_XDICTIONARY\n360\n0\n")),
         {unclosed("LINE #A", "{ACAD_XDICTIONARY", 9,
                   "before group 100 \"AcDbEntity\" at line 13, which it cannot hold")}},
        // So does the record's end, here that of a dictionary without data.
        {"0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n102\n{ACAD_XDICTIONARY\n360\n0\n0\nENDSEC\n0\nEOF\n",
         {unclosed("DICTIONARY #C", "{ACAD_XDICTIONARY", 9, "where the record ends")}},
    };
    for (const RecordCase& each : cases) {
        SCOPED_TRACE(each.file);
        const Drawing drawing = Decode(each.file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        // Each line, the only entities here, has its end.
        for (const AcDbObjectId id : drawing->modelSpaceIds()) {
            const TAcDbObjectPtr<AcDbLine> read(id);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->endPoint(), AcGePoint3d(1, 0, 0));
        }
    }
    // The line A watches the line B, and so does FOO A, which is kept as it came; each one's save writes the bracket
    // closed, and the owner after it.
    const std::string watching = "102\n{ACAD_REACTORS\n330\nB\n330\n0\n";
    const std::string closed = "\n  5\nA\n102\n{ACAD_REACTORS\n330\nB\n102\n}\n330\n";
    for (const std::string& record :
         {line(watching), "0\nFOO\n5\nA\n" + watching + "100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n1\nx\n"}) {
        SCOPED_TRACE(record);
        const Drawing drawing = Decode(entities(record + line("", "B")), DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, Contains(beforeOwner(record.starts_with("0\nLINE") ? "LINE #A" : "FOO #A", 9)));
        EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), HasSubstr(closed));
    }
    // The host's own two that lost their "{" are told by their names, and kept: the line A watches the line B, and
    // has the extension dictionary C, after the root dictionary 9.
    const std::string xdictionary =
        "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\n9\n330\n0\n100\nAcDbDictionary\n281\n1\n"
        "0\nDICTIONARY\n5\nC\n330\nA\n100\nAcDbDictionary\n281\n1\n0\nENDSEC\n";
    const auto named_ = [](const std::string& opening, const std::string& what) {
        return "LINE #A: its group 102 \"" + opening + "\" at line 9 lacks the \"{\" of the bracket of its " + what +
               "; it is read as that bracket";
    };
    const RecordCase lostOpenings[] = {
        {"0\nSECTION\n2\nENTITIES\n" + line("102\nACAD_REACTORS\n330\nB\n102\n}\n") + line("", "B") +
             "0\nENDSEC\n0\nEOF\n",
         {named_("ACAD_REACTORS", "reactors")}},
        {"0\nSECTION\n2\nENTITIES\n" + line("102\nACAD_XDICTIONARY\n360\nC\n102\n}\n") + "0\nENDSEC\n" + xdictionary +
             "0\nEOF\n",
         {named_("ACAD_XDICTIONARY", "extension dictionary")}},
    };
    const std::string kept[] = {"\n  5\nA\n102\n{ACAD_REACTORS\n330\nB\n102\n}\n330\n",
                                "\n  5\nA\n102\n{ACAD_XDICTIONARY\n360\nC\n102\n}\n330\n"};
    for (std::size_t i = 0; i < std::size(lostOpenings); ++i) {
        SCOPED_TRACE(lostOpenings[i].file);
        const Drawing drawing = Decode(lostOpenings[i].file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(lostOpenings[i].warnings));
        EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), HasSubstr(kept[i]));
    }
    // FOO A, kept as it came, keeps another application's bracket that never closes, and its save writes it closed.
    const Drawing drawing =
        Decode(entities("0\nFOO\n5\nA\n102\nMYAPP\n1\nx\n330\n0\n100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n1\nx\n"),
               DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings,
                ElementsAre("FOO #A: its group 102 \"MYAPP\" at line 9, which lacks the \"{\" of an application group, "
                            "has no \"}\" before group 330 \"0\" at line 13, the record's owner, which follows its "
                            "brackets; it is read as another application's group, closed there",
                            "FOO is of an unknown class and is kept as a proxy"));
    EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), HasSubstr("\n  5\nA\n102\nMYAPP\n  1\nx\n102\n}\n330\n"));
}

// Mending a dictionary's entries costs a time in proportion to them, as reading them does. A dictionary C of many
// entries, each a name and a dictionary that C owns, at four lines from line 15; three are damaged: the middle one has
// lost its id, the first is given again at the end with an id to another dictionary B, and the second is given again
// without an id. Its open is timed against the sound one's, each the least of a few opens in one run, since a busy
// machine only ever adds to them.
TEST_F(BadFile, ADamagedDictionaryOfManyEntriesIsMendedInTimeInProportionToThem) {
    constexpr int kEntries = 40'000;
    constexpr int kLost = kEntries / 2;
    const auto handle = [](int entry) {
        std::ostringstream hex;
        hex << std::uppercase << std::hex << 0x100 + entry;
        return hex.str();
    };
    const auto file = [&](bool isDamaged) {
        std::string entries;
        std::string objects;
        for (int entry = 0; entry < kEntries; ++entry) {
            entries += "3\nN" + std::to_string(entry) + "\n";
            if (!isDamaged || entry != kLost) entries += "350\n" + handle(entry) + "\n";
            objects += "0\nDICTIONARY\n5\n" + handle(entry) + "\n330\nC\n100\nAcDbDictionary\n281\n1\n";
        }
        if (isDamaged) {
            entries += "3\nN0\n350\nB\n3\nN1\n";
            objects += "0\nDICTIONARY\n5\nB\n330\nC\n100\nAcDbDictionary\n281\n1\n";
        }
        return "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n" + entries +
               objects + "0\nENDSEC\n0\nEOF\n";
    };
    const double sound = LeastTimeToDecode(file(false));
    EXPECT_THAT(report_.warnings, IsEmpty());
    const double damaged = LeastTimeToDecode(file(true));
    // The entries after the lost one's two lines, and the two given again after all of them.
    const int given = 15 + 4 * kEntries - 2;
    EXPECT_THAT(report_.warnings,
                ElementsAre("DICTIONARY #B: it is named only by the entry \"N0\" given again at line " +
                                std::to_string(given + 2) + ", and is not kept: the name holds its first id",
                            "DICTIONARY #C: the entry \"N0\" is given twice, \"100\" at line 17 and \"B\" at line " +
                                std::to_string(given + 2) + "; the first is kept",
                            "DICTIONARY #C: the entry \"N1\" at line " + std::to_string(given + 4) +
                                " has lost its id, and is not kept: the name holds the id of its entry at line 19",
                            "DICTIONARY #C: the entry \"N" + std::to_string(kLost) + "\" at line " +
                                std::to_string(15 + 4 * kLost) + " has lost its id; it is given DICTIONARY #" +
                                handle(kLost) + ", the one object that the dictionary owns and no entry names"));
    constexpr double kMostRatio = 10;
    EXPECT_LT(damaged / sound, kMostRatio) << sound << " s sound, " << damaged << " s damaged";
}

/// Half the entries of a dictionary damaged alike: the lines of an entry so damaged, and the words for the first and
/// the last, from the line of its name.
struct DamagedHalfCase {
    const char* what;
    std::string (*entry)(const std::string& name, const std::string& handle);
    int lines;
    std::string (*warning)(const std::string& name, const std::string& handle, int line);
};

TEST_F(BadFile, ADictionaryWithHalfItsEntriesDamagedIsMendedInTimeInProportionToThem) {
    constexpr int kEntries = 20'000;
    const auto handle = [](int entry) {
        std::ostringstream hex;
        hex << std::uppercase << std::hex << 0x100 + entry;
        return hex.str();
    };
    // Every odd entry is damaged, and its object is missing with it, so that each damage gives one word.
    const DamagedHalfCase cases[] = {
        {"the id lost", [](const std::string& name, const std::string&) { return "3\n" + name + "\n"; }, 2,
         [](const std::string& name, const std::string&, int line) {
             return "DICTIONARY #C: the entry \"" + name + "\" at line " + std::to_string(line) +
                    " has lost its id, and is not kept";
         }},
        {"an id to no object",
         [](const std::string& name, const std::string& id) { return "3\n" + name + "\n350\n" + id + "\n"; }, 4,
         [](const std::string& name, const std::string& id, int line) {
             return "DICTIONARY #C: the entry \"" + name + "\" at line " + std::to_string(line) +
                    " has an id to no object of the file, group 350 \"" + id + "\" at line " +
                    std::to_string(line + 2) + ", and is not kept";
         }},
        {"the name given again with an id to no object",
         [](const std::string& name, const std::string& id) {
             return "3\n" + name + "\n350\n" + id + "\n3\n" + name + "\n350\nFFFFF\n";
         },
         8,
         [](const std::string& name, const std::string& id, int line) {
             return "DICTIONARY #C: the entry \"" + name + "\" is given twice, \"" + id + "\" at line " +
                    std::to_string(line + 2) + " and \"FFFFF\" at line " + std::to_string(line + 6) +
                    "; the first is kept";
         }},
    };
    const auto file = [&](const DamagedHalfCase* damage) {
        std::string entries;
        std::string objects;
        for (int entry = 0; entry < kEntries; ++entry) {
            const std::string name = "N" + std::to_string(entry);
            const bool isDamaged = damage && entry % 2 == 1;
            entries += isDamaged ? damage->entry(name, handle(entry)) : "3\n" + name + "\n350\n" + handle(entry) + "\n";
            // The object of the id given first is there where the name is given again.
            if (isDamaged && damage->lines != 8) continue;
            objects += "0\nDICTIONARY\n5\n" + handle(entry) + "\n330\nC\n100\nAcDbDictionary\n281\n1\n";
        }
        return "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n" + entries +
               objects + "0\nENDSEC\n0\nEOF\n";
    };
    const double sound = LeastTimeToDecode(file(nullptr));
    EXPECT_THAT(report_.warnings, IsEmpty());
    for (const DamagedHalfCase& damage : cases) {
        SCOPED_TRACE(damage.what);
        const double damaged = LeastTimeToDecode(file(&damage));
        // The entries start after the root's seven groups; each odd one is damaged.
        const auto lineOf = [&](int entry) { return 15 + 4 * (entry - entry / 2) + damage.lines * (entry / 2); };
        ASSERT_EQ(report_.warnings.size(), std::size_t{kEntries / 2});
        // The first and the last in the file.
        EXPECT_THAT(report_.warnings, Contains(damage.warning("N1", handle(1), lineOf(1))));
        EXPECT_THAT(report_.warnings, Contains(damage.warning("N" + std::to_string(kEntries - 1), handle(kEntries - 1),
                                                              lineOf(kEntries - 1))));
        // Each damaged entry's words cost a little more than a sound entry; a mend that walks the file or the entries
        // for each of them costs thousands of times more.
        constexpr double kMostRatio = 10;
        EXPECT_LT(damaged / sound, kMostRatio) << sound << " s sound, " << damaged << " s damaged";
    }
}

// Placing the objects whose owner is no object of the file costs a time in proportion to them, as reading them does.
// The root C names at line 15 the dictionary D, which names N records at four lines each and owns them, ten lines each
// from line 29 + 4N. Without D's record, they have an owner that is no object, and no entry names them; with D's
// owner damaged, D is kept in C, and with the records' owners damaged, they are kept in D, whose entries name them.
// Each open is timed against the sound one's, each the least of a few opens in one run, since a busy machine only
// ever adds to them.
TEST_F(BadFile, ObjectsWhoseOwnerIsNoObjectArePlacedInTimeInProportionToThem) {
    constexpr int kRecords = 20'000;
    const auto handle = [](int record) {
        std::ostringstream hex;
        hex << std::uppercase << std::hex << 0x100 + record;
        return hex.str();
    };
    const auto file = [&](bool hasDictionary, const std::string& dictionaryOwner, const std::string& recordOwner) {
        std::string entries;
        std::string records;
        for (int record = 0; record < kRecords; ++record) {
            entries += "3\nX" + std::to_string(record) + "\n350\n" + handle(record) + "\n";
            records += "0\nXRECORD\n5\n" + handle(record) + "\n330\n" + recordOwner + "\n100\nAcDbXrecord\n1\nnote\n";
        }
        return "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n3\nBIG\n350\nD\n" +
               (hasDictionary
                    ? "0\nDICTIONARY\n5\nD\n330\n" + dictionaryOwner + "\n100\nAcDbDictionary\n281\n1\n" + entries
                    : std::string()) +
               records + "0\nENDSEC\n0\nEOF\n";
    };
    const double sound = LeastTimeToDecode(file(true, "C", "D"));
    EXPECT_THAT(report_.warnings, IsEmpty());
    constexpr double kMostRatio = 10;
    const double withoutDictionary = LeastTimeToDecode(file(false, "C", "D"));
    EXPECT_THAT(
        report_.warnings,
        ElementsAre("DICTIONARY #C: the entry \"BIG\" at line 15 has an id to no object of the file, group 350 "
                    "\"D\" at line 17, and is not kept",
                    "not kept: " + std::to_string(kRecords) +
                        " objects, the first XRECORD #100, whose owner 330 \"D\" at line 23 is no object of the "
                        "file"));
    EXPECT_LT(withoutDictionary / sound, kMostRatio) << sound << " s sound, " << withoutDictionary << " s damaged";
    const double dictionaryLost = LeastTimeToDecode(file(true, "99", "D"));
    EXPECT_THAT(report_.warnings,
                ElementsAre("DICTIONARY #D: its owner 330 \"99\" at line 23 is no object of the file; "
                            "it is kept in DICTIONARY #C, whose entry names it"));
    EXPECT_LT(dictionaryLost / sound, kMostRatio) << sound << " s sound, " << dictionaryLost << " s damaged";
    const double recordsLost = LeastTimeToDecode(file(true, "C", "99"));
    const int firstOwner = 29 + 4 * kRecords + 4;
    EXPECT_THAT(
        report_.warnings,
        ElementsAre(std::to_string(kRecords) + " objects, the first XRECORD #100: their owner 330 \"99\" at line " +
                    std::to_string(firstOwner) +
                    " is no object of the file; they are kept in DICTIONARY #D, whose entries name them"));
    EXPECT_LT(recordsLost / sound, kMostRatio) << sound << " s sound, " << recordsLost << " s damaged";
}

// Naming the layers that lost their names costs a time in proportion to them and to the entities, as reading them
// does. N layers, each of 14 lines from line 9 once it has lost its name, and two lines on each; where every layer has
// lost its name, the entities' names may be any layer's, and each is kept under its handle. Its open is timed against
// the sound one's, each the least of a few opens in one run, since a busy machine only ever adds to them.
TEST_F(BadFile, ManyLayersThatLostTheirNamesAreNamedInTimeInProportionToThem) {
    constexpr int kLayers = 2'000;
    const auto handle = [](int object) {
        std::ostringstream hex;
        hex << std::uppercase << std::hex << 0x100 + object;
        return hex.str();
    };
    const auto file = [&](bool isDamaged) {
        std::string layers;
        std::string lines;
        for (int layer = 0; layer < kLayers; ++layer) {
            const std::string name = "L" + std::to_string(layer);
            layers += "0\nLAYER\n5\n" + handle(layer) + "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n" +
                      (isDamaged ? std::string() : "2\n" + name + "\n") + "70\n0\n62\n" +
                      std::to_string(1 + layer % 255) + "\n6\nContinuous\n";
            for (int line = 0; line < 2; ++line) {
                lines += "0\nLINE\n5\n" + handle(kLayers + 2 * layer + line) + "\n100\nAcDbEntity\n8\n" + name +
                         "\n100\nAcDbLine\n10\n0\n20\n" + std::to_string(layer) + "\n30\n0\n11\n1\n21\n" +
                         std::to_string(layer) + "\n31\n0\n";
            }
        }
        return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layers +
               "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + lines + "0\nENDSEC\n0\nEOF\n";
    };
    const double sound = LeastTimeToDecode(file(false));
    EXPECT_THAT(report_.warnings, IsEmpty());
    const double damaged = LeastTimeToDecode(file(true));
    const auto warning = [&](int layer) {
        return "LAYER #" + handle(layer) + " at line " + std::to_string(10 + 14 * layer) +
               ": its name (group 2) is missing; it is \"LOST #" + handle(layer) + "\" now, by its handle, since " +
               std::to_string(kLayers) + " layers lost their names, and the file's entities cannot tell which is which";
    };
    ASSERT_EQ(report_.warnings.size(), std::size_t{kLayers});
    EXPECT_EQ(report_.warnings.front(), warning(0));
    EXPECT_EQ(report_.warnings.back(), warning(kLayers - 1));
    constexpr double kMostRatio = 10;
    EXPECT_LT(damaged / sound, kMostRatio) << sound << " s sound, " << damaged << " s damaged";
}

struct ExtensionCase {
    std::string records;  ///< Ahead of the objects, which follow from line `ownerLine` - 10.
    int ownerLine;
    AcDbHandle extended;  ///< The object that names E as its extension dictionary; 0 for none.
    std::string title;    ///< Its title.
};

// An extension dictionary E whose owner is no object of the file is kept with what it holds by the entity or record
// that names it so, and named with its owner's group; one that nothing names so is not kept, and neither is its
// record F, which is named by its handle and by its owner.
TEST_F(BadFile, AnExtensionDictionaryWhoseOwnerIsNoObjectIsKeptByWhatNamesIt) {
    const std::string extension = "102\n{ACAD_XDICTIONARY\n360\nE\n102\n}\n";
    const auto objects = [](const std::string& owner) {
        return "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n0\nDICTIONARY\n5\nE\n"
               "330\n" +
               owner +
               "\n100\nAcDbDictionary\n280\n1\n281\n1\n3\nNOTE\n360\nF\n0\nXRECORD\n5\nF\n330\nE\n100\nAcDbXrecord\n1\n"
               "hello\n0\nENDSEC\n0\nEOF\n";
    };
    const ExtensionCase cases[] = {
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n3C\n" + extension +
             "100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDSEC\n",
         53, 0x3C, "LINE #3C"},
        {"0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n100\nAcDbSymbolTable\n70\n1\n0\nLAYER\n5\nA\n" + extension +
             "100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nL\n70\n0\n62\n7\n6\nContinuous\n0\nENDTAB\n0\n"
             "ENDSEC\n",
         59, 0xA, "LAYER \"L\" #A"},
        {"", 19, 0, ""},
    };
    for (const ExtensionCase& each : cases) {
        SCOPED_TRACE(each.records);
        if (each.extended != 0) {
            ASSERT_NE(Decode(each.records + objects(HandleText(each.extended)), DrawingFormat::kDxf), nullptr);
            EXPECT_THAT(report_.warnings, IsEmpty());
        }
        const Drawing drawing = Decode(each.records + objects("99"), DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        const std::string owner = "its owner 330 \"99\" at line " + std::to_string(each.ownerLine);
        if (each.extended == 0) {
            EXPECT_THAT(report_.warnings,
                        ElementsAre("not kept: DICTIONARY #E, whose " + owner.substr(4) + " is no object of the file",
                                    "not kept: XRECORD #F, whose owner DICTIONARY #E is not kept"));
            continue;
        }
        EXPECT_THAT(report_.warnings,
                    ElementsAre("DICTIONARY #E: " + owner +
                                " is no object of the file; it is kept as the extension dictionary of " + each.title +
                                ", which names it"));
        const AcDbObjectId dictionary = drawing->idOfHandle(0xE);
        ASSERT_FALSE(dictionary.isNull());
        EXPECT_EQ(TAcDbObjectPtr<AcDbObject>(dictionary)->ownerId(), drawing->idOfHandle(each.extended));
        EXPECT_EQ(TAcDbObjectPtr<AcDbObject>(drawing->idOfHandle(0xF))->ownerId(), dictionary);
    }
}

struct LayerCase {
    std::string groups;  ///< After its name, from line 19.
    std::vector<std::string> warnings;
    int colour = 150;
    std::wstring linetype = L"DASHED";  ///< Empty for none, which is continuous.
};

// A layer's data hold each group once, and each layer has its colour and linetype: a group given again is named with
// its values and lines, and the last is kept; one that is missing is named, and a new layer's value stands for it.
TEST_F(BadFile, ALayersGroupGivenTwiceOrMissingIsNamed) {
    const std::string given = "LAYER \"L\" #A: group ";
    const LayerCase cases[] = {
        {"70\n0\n62\n150\n6\nDASHED\n", {}},
        {"70\n0\n62\n150\n62\n3\n6\nDASHED\n",
         {given + "62 is given twice, \"150\" at line 21 and \"3\" at line 23; the last is kept"},
         3},
        {"70\n0\n62\n150\n62\n150\n6\nDASHED\n", {given + "62 is given twice, \"150\" at lines 21 and 23"}},
        {"70\n0\n62\n1\n62\n2\n62\n150\n6\nDASHED\n",
         {given + "62 is given 3 times, \"1\" at line 21, \"2\" at line 23 and \"150\" at line 25; the last is kept"}},
        {"70\n0\n62\n150\n6\nContinuous\n6\nDASHED\n",
         {given + "6 is given twice, \"Continuous\" at line 23 and \"DASHED\" at line 25; the last is kept"}},
        {"70\n0\n6\nDASHED\n", {"LAYER \"L\" #A: its colour (group 62) is missing; it has a new layer's value"}, 7},
        {"70\n0\n62\n150\n",
         {"LAYER \"L\" #A: its linetype (group 6) is missing; it has a new layer's value"},
         150,
         L""},
        // Cut short after its name, as where the table ends there.
        {"",
         {"LAYER \"L\" #A: its colour (group 62) is missing; it has a new layer's value",
          "LAYER \"L\" #A: its linetype (group 6) is missing; it has a new layer's value"},
         7,
         L""},
    };
    for (const LayerCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const Drawing drawing = Decode(
            "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n5\nA\n100\n"
            "AcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nL\n" +
                each.groups + "0\nENDTAB\n0\nENDSEC\n0\nEOF\n",
            DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        const TAcDbObjectPtr<AcDbLayerTableRecord> layer(drawing->findLayer(L"L"));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->color().colorIndex(), each.colour);
        EXPECT_EQ(layer->linetypeObjectId().isNull() ? L"" : acdbSymbolName(layer->linetypeObjectId()), each.linetype);
    }
}

struct ListCase {
    std::string file;  ///< Sections and all.
    std::vector<std::string> warnings;
    std::size_t modelSpace;  ///< Objects kept in it.
};

// Ahead of its first record a section has only its name, a table only its own groups, and a block's beginning its own:
// where the first record lost its type line, its groups stand there, and that record is named as lost from the first of
// them, with its handle where that is not the first, as a later record's would be. A line's groups from its handle make
// 20 lines; a section's first record starts at line 5, a table's at 15 and a block's at 29. A table's own groups come
// in their order, its owner ahead of its marker and its count, so that a record's owner after them, or a name or a
// count again, as a record of the oldest form begins, is the record's; the dimension style table's head runs on to the
// handle of its record at line 21, and its record begins at 23. A table whose head is whole gives no word.
TEST_F(BadFile, TheFirstRecordOfAListWithoutItsTypeLineIsNamed) {
    const auto line = [](const std::string& handle) {
        return "5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    };
    const auto lost = [](const std::string& title, const std::string& from) {
        return title + ": the groups that follow, from group " + from +
               ", are those of an object whose type is missing, and that object is not kept";
    };
    // A table's count gives the record that is lost.
    const auto noLayer = [](const std::string& title) {
        return title + ": group 70 gives it 1 LAYER record, but none follow";
    };
    const std::string end = "0\nENDSEC\n0\nEOF\n";
    const std::string entities = "0\nSECTION\n2\nENTITIES\n";
    const std::string layerTable = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n100\nAcDbSymbolTable\n70\n1\n";
    const std::string layer =
        "100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nL\n70\n0\n62\n7\n6\nContinuous\n";
    const std::string block =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nB\n70\n0\n10\n0\n20\n0\n"
        "30\n"
        "0\n3\nB\n1\n\n";
    const std::string blockEnd = "0\nENDBLK\n5\nB\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
    const std::string dictionary = "330\n0\n100\nAcDbDictionary\n281\n1\n";
    const std::string dimStyleTable =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n5\nA\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
        "100\nAcDbDimStyleTable\n71\n1\n340\n27\n";
    const std::string dimStyle =
        "105\n27\n330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nStandard\n70\n0\n";
    const ListCase cases[] = {
        {entities + line("A") + "0\nLINE\n" + line("B") + end, {lost("section ENTITIES", "5 \"A\" at line 5")}, 1},
        {entities + "330\n0\n" + line("A") + "0\nLINE\n" + line("B") + end,
         {lost("section ENTITIES", "330 \"0\" at line 5, with its handle 5 \"A\" at line 7")},
         1},
        {layerTable + "5\nA\n" + layer + "0\nENDTAB\n" + end,
         {noLayer("TABLE #2"), lost("TABLE #2", "5 \"A\" at line 15")},
         0},
        {"0\nSECTION\n2\nTABLES\n2\nLAYER\n5\n2\n100\nAcDbSymbolTable\n70\n0\n0\nENDTAB\n" + end,
         {lost("section TABLES", "2 \"LAYER\" at line 5, with its handle 5 \"2\" at line 7")},
         0},
        {block + line("C") + "0\nLINE\n" + line("D") + blockEnd + end, {lost("BLOCK #A", "5 \"C\" at line 29")}, 0},
        {"0\nSECTION\n2\nOBJECTS\n5\nC\n" + dictionary + "0\nDICTIONARY\n5\nD\n" + dictionary + end,
         {lost("section OBJECTS", "5 \"C\" at line 5")},
         0},
        {"0\nSECTION\n2\nCLASSES\n1\nWIDGET\n2\nWidget\n3\napp\n90\n0\n91\n0\n280\n0\n281\n1\n" + end,
         {lost("section CLASSES", "1 \"WIDGET\" at line 5")},
         0},
        {layerTable + "330\n2\n5\nA\n" + layer + "0\nENDTAB\n" + end,
         {noLayer("TABLE #2"), lost("TABLE #2", "330 \"2\" at line 15, with its handle 5 \"A\" at line 17")},
         0},
        // Extensions hold only pointers: one whose closing bracket is lost ends before the owner, which the marker
        // follows, and is named so, and the record's handle after the count, at line 21, is its own.
        {Replaced(layerTable, "5\n2\n", "5\n2\n102\n{ACAD_XDICTIONARY\n360\n3\n330\n0\n") + "5\nA\n330\n2\n" + layer +
             "0\nENDTAB\n" + end,
         {noLayer("TABLE #2"),
          "TABLE #2: its bracket 102 \"{ACAD_XDICTIONARY\" at line 11 lacks its \"}\" before group 330 \"0\" at line "
          "15, "
          "the record's owner, which follows its brackets; it is read as closed there",
          lost("TABLE #2", "5 \"A\" at line 21")},
         0},
        {"0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n100\nAcDbSymbolTable\n70\n1\n330\n0\n" + layer + "0\nENDTAB\n" +
             end,
         {noLayer("TABLE \"LAYER\""), lost("TABLE \"LAYER\"", "330 \"0\" at line 13")},
         0},
        {"0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n2\nAxis\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n" + end,
         {noLayer("TABLE \"LAYER\""), lost("TABLE \"LAYER\"", "2 \"Axis\" at line 11")},
         0},
        {dimStyleTable + dimStyle + "0\nENDTAB\n" + end,
         {"TABLE #A: group 70 gives it 1 DIMSTYLE record, but none follow", lost("TABLE #A", "105 \"27\" at line 23")},
         0},
    };
    for (const ListCase& each : cases) {
        SCOPED_TRACE(each.file);
        const Drawing drawing = Decode(each.file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), each.modelSpace);
    }
    const std::string endTable = "0\nENDTAB\n" + end;
    const std::string wholeHeads[] = {
        dimStyleTable + "0\nDIMSTYLE\n" + dimStyle + endTable,
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n102\n{ACAD_XDICTIONARY\n360\n3\n102\n}\n330\n0\n100\n"
        "AcDbSymbolTable\n70\n1\n0\nLAYER\n5\nA\n330\n2\n" +
            layer + "0\nENDTAB\n" + end,
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nAxis\n70\n0\n62\n7\n6\nCONTINUOUS\n" + endTable,
        // Another application's group holds any codes, up to its closing bracket, and it alone is named, as not kept.
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n102\n{MYAPP\n1\nnote\n40\n2.5\n102\n}\n330\n0\n100\n"
        "AcDbSymbolTable\n70\n1\n0\nLAYER\n5\nA\n330\n2\n" +
            layer + endTable,
    };
    for (const std::string& file : wholeHeads) {
        SCOPED_TRACE(file);
        ASSERT_NE(Decode(file, DrawingFormat::kDxf), nullptr) << report_.error;
        const bool hasApplication = file.find("{MYAPP") != std::string::npos;
        EXPECT_THAT(
            report_.warnings,
            ElementsAreArray(hasApplication ? std::vector<std::string>{"not kept: the application group MYAPP of TABLE"}
                                            : std::vector<std::string>{}));
    }
}

// An object whose type line is lost after the attributes of a block reference and their end stands among the groups of
// that end, where only its handle follows a marker: its groups are named from that handle, at line 59, and titled by
// the reference, which keeps its own; the line is not kept.
TEST_F(BadFile, AnObjectWithoutItsTypeLineAfterAnEntitysAttributesIsNamed) {
    const std::string file =
        "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n66\n1\n2\nB\n10\n0\n"
        "20\n0\n30\n0\n0\nATTRIB\n5\nB\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n1\nx\n100\n"
        "AcDbAttribute\n2\nT\n70\n0\n0\nSEQEND\n5\nC\n100\nAcDbEntity\n8\n0\n5\nD\n100\nAcDbEntity\n8\n0\n100\nAcDbLine"
        "\n"
        "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n";
    const Drawing drawing = Decode(file, DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings,
                testing::UnorderedElementsAre("not kept: the attributes of INSERT",
                                              "INSERT #A: the groups that follow, from group 5 \"D\" at line 59, are "
                                              "those of an object whose type is missing, and that object is not kept"));
    const auto ids = drawing->modelSpaceIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(TAcDbObjectPtr<AcDbBlockReference>(ids.front()));
}

// A record of the oldest form, without markers, has its handle once, at its head: a second one there, or in one of its
// attributes or their end, begins the groups of an object whose type line is lost, which are named from it and not
// kept, while the record keeps its own groups and handle: the line A its end point (1, 0), the block's definition A its
// tag, and the reference A its block.
TEST_F(BadFile, AnObjectWithoutItsTypeLineInAFileWithoutMarkersIsNamed) {
    const auto lost = [](const std::string& title, const std::string& handle, int line) {
        return title + ": the groups that follow, from group 5 \"" + handle + "\" at line " + std::to_string(line) +
               ", are those of an object whose type is missing, and that object is not kept";
    };
    const std::string end = "0\nENDSEC\n0\nEOF\n";
    const std::string definition = "8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n\n3\n\n2\n";
    const RecordCase cases[] = {
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n5\nA\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n5\nB\n8\n0\n10\n5\n20"
         "\n"
         "5\n30\n0\n11\n6\n21\n5\n31\n0\n" +
             end,
         {lost("LINE #A", "B", 23)}},
        {"0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nK\n70\n2\n10\n0\n20\n0\n30\n0\n3\nK\n0\nATTDEF\n5\nA\n" +
             definition + "T1\n70\n0\n5\nB\n" + definition + "T2\n70\n0\n0\nENDBLK\n8\n0\n" + end,
         {lost("ATTDEF #A", "B", 43)}},
        {"0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nK\n70\n0\n10\n0\n20\n0\n30\n0\n3\nK\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\nA\n8\n0\n66\n1\n2\nK\n10\n0\n20\n0\n30\n0\n0\nATTRIB\n5\nB\n8\n0\n10\n"
         "0"
         "\n20\n0\n30\n0\n40\n1\n1\nx\n2\nT\n70\n0\n0\nSEQEND\n5\nC\n8\n0\n5\nD\n8\n0\n2\nL\n10\n5\n20\n5\n30\n0\n" +
             end,
         {"not kept: the attributes of INSERT", lost("INSERT #A", "D", 73)}},
    };
    for (const RecordCase& each : cases) {
        SCOPED_TRACE(each.file);
        const Drawing drawing = Decode(each.file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, testing::UnorderedElementsAreArray(each.warnings));
        const AcDbObjectId kept = drawing->idOfHandle(0xA);
        if (const TAcDbObjectPtr<AcDbLine> line(kept); line.openStatus() == Acad::eOk) {
            EXPECT_EQ(line->endPoint(), AcGePoint3d(1, 0, 0));
        } else if (const TAcDbObjectPtr<AcDbAttributeDefinition> attribute(kept); attribute.openStatus() == Acad::eOk) {
            EXPECT_EQ(attribute->tag(), CString(L"T1"));
        } else {
            const TAcDbObjectPtr<AcDbBlockReference> reference(kept);
            ASSERT_EQ(reference.openStatus(), Acad::eOk);
            EXPECT_FALSE(reference->blockTableRecord().isNull());
            EXPECT_EQ(reference->blockTableRecord(), drawing->findBlock(L"K"));
        }
    }
}

// A table's count (group 70 of its head) that gives more records than follow it is named, since a record may be lost,
// and each record is kept. The count is the most that the table holds: one below the records, as other programs write
// in sound files and as a count at the most that its 16 bits hold gives over more, loses nothing and is not named.
// Each table is counted, whether the host keeps its records or not, up to its end or, where that is missing, the next
// table or the section's end.
TEST_F(BadFile, ATableWhoseCountGivesMoreThanItsRecordsIsNamed) {
    const auto table = [](const std::string& type, const std::string& handle, const std::string& count,
                          const std::string& records) {
        return "0\nTABLE\n2\n" + type + "\n5\n" + handle + "\n100\nAcDbSymbolTable\n70\n" + count + "\n" + records;
    };
    const auto layer = [](const std::string& name, const std::string& handle) {
        return "0\nLAYER\n5\n" + handle + "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n" + name +
               "\n70\n0\n62\n7\n6\nContinuous\n";
    };
    const auto application = [](int count) {
        std::string records;
        for (int i = 0; i < count; ++i) records += "0\nAPPID\n2\nA" + std::to_string(i) + "\n70\n0\n";
        return records;
    };
    const std::string layers = layer("0", "A") + layer("L", "B");
    const std::string end = "0\nENDTAB\n";
    const RecordCase cases[] = {
        {table("LAYER", "2", "2", layers + end), {}},
        {table("LAYER", "2", "3", layers + end), {"TABLE #2: group 70 gives it 3 LAYER records, but 2 follow"}},
        {table("LAYER", "2", "1", layers + end), {}},
        {table("LAYER", "2", "1", end), {"TABLE #2: group 70 gives it 1 LAYER record, but none follow"}},
        {table("LAYER", "2", "0", layer("0", "A") + end), {}},
        // Without its end, up to the next table, or to the end of the section.
        {table("LAYER", "2", "3", layers) + table("APPID", "3", "1", application(1) + end),
         {"TABLE #2: group 70 gives it 3 LAYER records, but 2 follow"}},
        {table("APPID", "3", "1", application(1) + end) + table("LAYER", "2", "3", layers),
         {"TABLE #2: group 70 gives it 3 LAYER records, but 2 follow"}},
        {table("APPID", "3", "2", application(1) + end),
         {"TABLE #3: group 70 gives it 2 APPID records, but 1 follows"}},
        {table("VPORT", "4", "2",
               "0\nVPORT\n5\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n*Active\n" + end),
         {"TABLE #4: group 70 gives it 2 VPORT records, but 1 follows"}},
        {table("VPORT", "4", "0",
               "0\nVPORT\n5\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n*Active\n" + end),
         {}},
        {table("APPID", "3", "32767", application(32768) + end), {}},
        {table("APPID", "3", "32766", application(32768) + end), {}},
        {table("APPID", "3", "32767", application(32766) + end),
         {"TABLE #3: group 70 gives it 32767 APPID records, but 32766 follow"}},
    };
    for (const RecordCase& each : cases) {
        SCOPED_TRACE(each.file.substr(0, 200));
        const Drawing drawing =
            Decode("0\nSECTION\n2\nTABLES\n" + each.file + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        if (each.file.find("\nL\n") != std::string::npos) {
            EXPECT_FALSE(drawing->findLayer(L"L").isNull());
        }
    }
}

// An entity kept as it came, of a class that the host does not have or cut short, after whose own groups, or after
// whose vertices and their end, stand those of a line that lost its type line, keeps and writes back only its own: the
// line's groups are named from its handle and not kept.
TEST_F(BadFile, AnObjectWithoutItsTypeLineIsLeftOutOfTheRecordKeptBeforeIt) {
    const std::string line = "5\nB\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string vertices =
        "0\nVERTEX\n5\nC\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n0\n20\n0\n30\n0\n70\n"
        "32\n0\nSEQEND\n5\nD\n100\nAcDbEntity\n8\n0\n";
    const auto lost = [](const std::string& title, int at) {
        return title + ": the groups that follow, from group 5 \"B\" at line " + std::to_string(at) +
               ", are those of an object whose type is missing, and that object is not kept";
    };
    const struct {
        std::string record;  ///< From its type line.
        std::vector<std::string> warnings;
        std::string kept;  ///< The last of its own groups, as the save writes them.
    } cases[] = {
        {"0\nFOO\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n1\nx\n" + line,
         {lost("FOO #A", 17), "FOO is of an unknown class and is kept as a proxy"},
         "100\nAcDbFoo\n  1\nx\n"},
        {"0\nPOLYLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n1\n70\n8\n" + vertices + line,
         {lost("POLYLINE #A", 47), "POLYLINE is of an unknown class and is kept as a proxy"},
         "SEQEND\n  5\n"},
        // A block reference that names no block is kept as it came.
        {"0\nINSERT\n5\nA\n100\nAcDbEntity\n8\n0\n" + line,
         {"INSERT #A: it ends before its subclass marker \"AcDbBlockReference\": its block and position are lost; it "
          "is "
          "kept as it came and written back so",
          lost("INSERT #A", 13)},
         "100\nAcDbEntity\n  8\n0\n  0\nENDSEC\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.record);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n" + each.record + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), 1u);
        const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
        EXPECT_THAT(saved, HasSubstr(each.kept));
        EXPECT_THAT(saved, Not(HasSubstr("\nAcDbLine\n")));
    }
}

// A polyline kept as it came, one of whose vertices lost its type line, loses that vertex alone: its groups, from its
// handle at line 39 up to the next vertex's type line, are named and left out, and the vertices after it and their end
// stay. Two in a row are named each from its handle, and the first vertex is left out alone as any other. Where its end
// lost its type line (its handle at line 99), or is lost whole, the vertices are written back with an end of their own,
// owned by the polyline, since another program reads no vertices without it.
TEST_F(BadFile, AVertexOrTheEndWithoutItsTypeLineIsLeftOutAloneOfThePolylineKeptAsItCame) {
    const auto vertex = [](const std::string& handle, const std::string& x, const std::string& y) {
        return "5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n" + x +
               "\n20\n" + y + "\n30\n" + x + "\n70\n32\n";
    };
    const std::string head = "0\nPOLYLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n1\n70\n8\n";
    const std::string first = "0\nVERTEX\n" + vertex("B", "0", "0");
    const std::string last = "0\nVERTEX\n" + vertex("D", "2", "0") + "0\nVERTEX\n" + vertex("E", "3", "3");
    const std::string end = "5\nF\n100\nAcDbEntity\n8\n0\n";
    // A polyface of three vertices and a face, whose vertex C is at line 43.
    const auto polyfaceVertex = [](const std::string& handle, const std::string& x, const std::string& y) {
        return "0\nVERTEX\n5\n" + handle +
               "\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n10\n" + x + "\n20\n" + y +
               "\n30\n" + x + "\n70\n192\n";
    };
    const std::string faceRecord =
        "0\nVERTEX\n5\nE\n100\nAcDbEntity\n8\n0\n100\nAcDbFaceRecord\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n"
        "73\n3\n";
    const auto polyface = [&](const std::string& secondVertex, const std::string& face) {
        return "0\nPOLYLINE\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyFaceMesh\n66\n1\n70\n64\n71\n3\n72\n1\n" +
               polyfaceVertex("B", "0", "0") + secondVertex + polyfaceVertex("D", "2", "0") + face + "0\nSEQEND\n" +
               end;
    };
    // Another entity after the polyline, where another program looks for the vertices' end.
    const std::string line =
        "0\nLINE\n5\n10\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string kept = "POLYLINE is of an unknown class and is kept as a proxy";
    const auto lost = [](const std::string& handle, int at) {
        return "POLYLINE #A: the groups that follow, from group 5 \"" + handle + "\" at line " + std::to_string(at) +
               ", are those of an object whose type is missing, and that object is not kept";
    };
    const std::string endLost = "POLYLINE #A: its vertices lack their end (SEQEND); they are written back with one";
    const std::string all =
        "[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == "
        "[(0, 0, 0), (1, 1, 1), (2, 0, 2), (3, 3, 3)]";
    const struct {
        std::string record;
        std::vector<std::string> warnings;
        std::vector<std::string> checks;  ///< Of the save, as ezdxf reads it.
    } cases[] = {
        {head + first + "0\nVERTEX\n" + vertex("C", "1", "1") + last + "0\nSEQEND\n" + end,
         {kept},
         {all, "first('POLYLINE').seqend.dxf.handle == 'F'"}},
        {head + first + vertex("C", "1", "1") + last + "0\nSEQEND\n" + end,
         {lost("C", 39), kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (2, 0, 2), (3, 3, 3)]",
          "first('POLYLINE').seqend.dxf.handle == 'F'"}},
        {head + first + "0\nVERTEX\n" + vertex("C", "1", "1") + last + end,
         {lost("F", 99), endLost, kept},
         {all, "first('POLYLINE').seqend.dxf.owner == 'A'"}},
        {head + first + "0\nVERTEX\n" + vertex("C", "1", "1") + last,
         {endLost, kept},
         {all, "first('POLYLINE').seqend.dxf.owner == 'A'"}},
        // A vertex in space that lost its z, its point at line 51, is named, and written back with a 0 in its place, as
        // another program reads it; so is one that lost its y, which another program would refuse without it.
        {head + first + "0\nVERTEX\n" + Replaced(vertex("C", "1", "1"), "30\n1\n", "") + last + "0\nSEQEND\n" + end,
         {"POLYLINE #A: point 10 \"1,1\" at line 51 of its vertex #C has no z (group 30); it is 0 now", kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (1, 1, 0), (2, 0, 2), (3, 3, "
          "3)]"}},
        {head + first + "0\nVERTEX\n" + Replaced(vertex("C", "1", "1"), "20\n1\n", "") + last + "0\nSEQEND\n" + end,
         {"POLYLINE #A: point 10 \"1\" at line 51 of its vertex #C has no y (group 20); it is 0 now", kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (1, 0, 1), (2, 0, 2), (3, 3, "
          "3)]"}},
        // A vertex that lost its x, its y at line 51, is named so, and one whose flags are 0, which a writer may leave
        // them, lost its z in the polyline that the head's flags say is 3D.
        {head + first + "0\nVERTEX\n" + Replaced(vertex("C", "1", "1"), "10\n1\n", "") + last + "0\nSEQEND\n" + end,
         {"POLYLINE #A: point 10 of its vertex #C has no x (group 10), before group 20 \"1\" at line 51; it is 0 now",
          kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (0, 1, 1), (2, 0, 2), (3, 3, "
          "3)]"}},
        // One that lost its x and y, its z at line 51, is given both; one that lost its whole point, its type at line
        // 39, is given all three, after its markers.
        {head + first + "0\nVERTEX\n" + Replaced(vertex("C", "1", "1"), "10\n1\n20\n1\n", "") + last + "0\nSEQEND\n" +
             end,
         {"POLYLINE #A: point 10 of its vertex #C has no x (group 10) and no y (group 20), before group 30 \"1\" at "
          "line "
          "51; they are 0 now",
          kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (0, 0, 1), (2, 0, 2), (3, 3, "
          "3)]"}},
        {head + first + "0\nVERTEX\n" + Replaced(vertex("C", "1", "1"), "10\n1\n20\n1\n30\n1\n", "") + last +
             "0\nSEQEND\n" + end,
         {"POLYLINE #A: its vertex #C at line 39 has no point (groups 10, 20 and 30); it is 0,0,0 now", kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (0, 0, 0), (2, 0, 2), (3, 3, "
          "3)]"}},
        {head + first + "0\nVERTEX\n" + Replaced(vertex("C", "1", "1"), "30\n1\n70\n32\n", "70\n0\n") + last +
             "0\nSEQEND\n" + end,
         {"POLYLINE #A: point 10 \"1,1\" at line 51 of its vertex #C has no z (group 30); it is 0 now", kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (1, 1, 0), (2, 0, 2), (3, 3, "
          "3)]"}},
        // A polyface's vertex (flags 64 and 128), its point at line 55, counts its z; its face record (128 alone)
        // has a point that counts for nothing, and loses nothing without its z, or without all of it.
        {polyface(Replaced(polyfaceVertex("C", "1", "1"), "30\n1\n", ""), faceRecord),
         {"POLYLINE #A: point 10 \"1,1\" at line 55 of its vertex #C has no z (group 30); it is 0 now", kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices][:3] == [(0, 0, 0), (1, 1, 0), (2, 0, 2)]"}},
        {polyface(polyfaceVertex("C", "1", "1"), Replaced(faceRecord, "10\n0\n20\n0\n30\n0\n", "")),
         {kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices[:3]] == [(0, 0, 0), (1, 1, 1), (2, 0, 2)]"}},
        {polyface(polyfaceVertex("C", "1", "1"), Replaced(faceRecord, "30\n0\n", "")),
         {kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices][:3] == [(0, 0, 0), (1, 1, 1), (2, 0, 2)]"}},
        // Two vertices in a row lost their type lines: each is named.
        {head + first + vertex("C", "1", "1") + vertex("D", "2", "0") + "0\nVERTEX\n" + vertex("E", "3", "3") +
             "0\nSEQEND\n" + end,
         {lost("C", 39), lost("D", 57), kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (3, 3, 3)]",
          "first('POLYLINE').seqend.dxf.handle == 'F'"}},
        // The first vertex lost its type line: it alone is left out.
        {head + vertex("B", "0", "0") + "0\nVERTEX\n" + vertex("C", "1", "1") + last + "0\nSEQEND\n" + end,
         {lost("B", 19), kept},
         {"[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(1, 1, 1), (2, 0, 2), (3, 3, 3)]",
          "first('POLYLINE').seqend.dxf.handle == 'F'"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.record);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n" + each.record + line + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, testing::UnorderedElementsAreArray(each.warnings));
        EXPECT_TRUE(PassesAudit(*drawing, each.checks));
    }
}

// A polyline kept as it came without a handle is named by the line of its type, line 6, also after one of its
// vertices, whose handle is at line 37, is left out, and its end, which is lost, is given.
TEST_F(BadFile, APolylineKeptAsItCameWithoutAHandleIsNamedByItsLineAfterAVertexIsLeftOut) {
    const auto vertex = [](const std::string& handle) {
        return "5\n" + handle +
               "\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n0\n20\n0\n30\n0\n70\n32\n";
    };
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n1\n70\n8\n0\nVERTEX\n" +
            vertex("B") + vertex("C") + "0\nVERTEX\n" + vertex("D") + "0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(
        report_.warnings,
        testing::UnorderedElementsAre(
            "POLYLINE at line 6 has no handle (group 5); it is kept under a new handle",
            "POLYLINE at line 6: the groups that follow, from group 5 \"C\" at line 37, are those of an object whose "
            "type is missing, and that object is not kept",
            "POLYLINE at line 6: its vertices lack their end (SEQEND); they are written back with one",
            "POLYLINE is of an unknown class and is kept as a proxy"));
}

// In a polyline kept as it came whose vertices have no handles, a vertex that lost its type line follows the one
// before it: its first group, from line 35, and its point or marker given again tell it, and it is left out alone. A
// sound one, whose first vertex is at line 17, loses nothing.
TEST_F(BadFile, AVertexWithoutAHandleThatLostItsTypeLineIsLeftOutOfThePolylineKeptAsItCame) {
    const auto vertex = [](const std::string& x, const std::string& y) {
        return "100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n" + x + "\n20\n" + y + "\n30\n" +
               x + "\n70\n32\n";
    };
    const std::string head =
        "0\nPOLYLINE\n100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n66\n1\n70\n8\n0\nVERTEX\n" + vertex("0", "0");
    const std::string last = "0\nVERTEX\n" + vertex("2", "0") + "0\nSEQEND\n100\nAcDbEntity\n8\n0\n";
    const std::vector<std::string> kept = {"POLYLINE at line 6 has no handle (group 5); it is kept under a new handle",
                                           "POLYLINE is of an unknown class and is kept as a proxy"};
    const struct {
        std::string record;
        std::vector<std::string> warnings;
        std::string check;  ///< Of the save, as ezdxf reads it.
    } cases[] = {
        {head + "0\nVERTEX\n" + vertex("1", "1") + last, kept,
         "[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (1, 1, 1), (2, 0, 2)]"},
        {head + vertex("1", "1") + last,
         {kept[0], kept[1],
          "POLYLINE at line 6: the groups that follow, from group 100 \"AcDbEntity\" at line 35, are those of an "
          "object whose type is missing, and that object is not kept"},
         "[tuple(v.dxf.location) for v in first('POLYLINE').vertices] == [(0, 0, 0), (2, 0, 2)]"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.record);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n" + each.record + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, testing::UnorderedElementsAreArray(each.warnings));
        EXPECT_TRUE(PassesAudit(*drawing, {each.check}));
    }
}

// The end that the writer gives to a polyline kept as it came, whose own is lost, is in the polyline's space and on its
// layer: here paper space (67 1) and the layer "Pipes", as the polyline's head gives them.
TEST_F(BadFile, TheEndGivenToThePartsOfARecordKeptAsItCameIsInItsSpace) {
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n5\nA\n100\nAcDbEntity\n67\n1\n8\nPipes\n100\nAcDb3dPolyline\n66\n1\n70\n"
        "8\n0\nVERTEX\n5\nB\n100\nAcDbEntity\n8\nPipes\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n0\n20\n0\n30\n0"
        "\n"
        "70\n32\n0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings,
                testing::UnorderedElementsAre(
                    "POLYLINE #A: its vertices lack their end (SEQEND); they are written back with one",
                    "POLYLINE is of an unknown class and is kept as a proxy"));
    const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
    const std::size_t end = saved.find("\nSEQEND\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_THAT(saved.substr(end, saved.find("\n  0\n", end) - end),
                testing::EndsWith("\n330\nA\n100\nAcDbEntity\n 67\n1\n  8\nPipes"));
}

// A block reference that lost its block is kept as it came with its attributes. Where its first attribute lost its type
// line, that attribute alone is left out, its groups named from its handle at line 23, and the attribute after it and
// the end stay; where the end is lost too, nothing of its attributes is left, and the head, which gives them (66 1), is
// written back with an end of its own, since another program reads no reference that gives attributes without it.
TEST_F(BadFile, AnAttributeWithoutItsTypeLineIsLeftOutAloneOfTheReferenceKeptAsItCame) {
    const auto attribute = [](const std::string& handle, const std::string& tag) {
        return "5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n1\nx\n100\n" +
               "AcDbAttribute\n2\n" + tag + "\n70\n0\n";
    };
    const std::string head =
        "0\nINSERT\n5\nA\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n66\n1\n10\n0\n20\n0\n30\n0\n";
    const std::string line =
        "0\nLINE\n5\n10\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string kept = "INSERT #A: its block (group 2) is lost; it is kept as it came and written back so";
    const std::string lost =
        "INSERT #A: the groups that follow, from group 5 \"B\" at line 23, are those of an object whose type is "
        "missing, and that object is not kept";
    const struct {
        std::string record;
        std::vector<std::string> warnings;
        std::vector<std::string> saved;  ///< The types of the save's entities, in order.
        std::vector<std::string> kept;   ///< Of the save.
    } cases[] = {
        {head + attribute("B", "T1") + "0\nATTRIB\n" + attribute("C", "T2") +
             "0\nSEQEND\n5\nD\n100\nAcDbEntity\n8\n0\n",
         {kept, lost},
         {"INSERT", "ATTRIB", "SEQEND", "LINE"},
         {"ATTRIB\n  5\nC\n", "\nT2\n", "SEQEND\n  5\nD\n"}},
        {head + attribute("B", "T1"),
         {kept, lost,
          "INSERT #A: group 66 gives it attributes, but neither they nor their end (SEQEND) follow; it is written back "
          "with an end"},
         {"INSERT", "SEQEND", "LINE"},
         {"SEQEND\n  5\n"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.record);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n" + each.record + line + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, testing::UnorderedElementsAreArray(each.warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), 2u);
        // Another program drops a reference that names no block, so the save is looked at as it stands: its
        // entities' types, and the handles that it keeps.
        const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
        const std::size_t entities = saved.find("\nENTITIES\n");
        std::vector<std::string> types;
        for (std::size_t at = saved.find("\n  0\n", entities); at < saved.find("\n  0\nENDSEC\n", entities);
             at = saved.find("\n  0\n", at + 1)) {
            types.push_back(saved.substr(at + 5, saved.find('\n', at + 5) - at - 5));
        }
        EXPECT_THAT(types, ElementsAreArray(each.saved));
        for (const std::string& group : each.kept) EXPECT_THAT(saved, HasSubstr(group));
        EXPECT_THAT(saved, Not(HasSubstr("\nT1\n")));
    }
}

// A record with subclass markers has a handle, by which the others refer to it. One without it is kept under a new
// handle and named by its type, its name where it is a table's record or a block's beginning, and the line of its type,
// and so is a block's beginning or end, whose handles the writer makes anew; what referred to it cannot be told from a
// reference to any other lost object, and is named on its own as a reference to nothing, while a record that nothing
// refers to loses nothing more. A record of the oldest form may have no handle.
TEST_F(BadFile, ARecordWithoutItsHandleIsNamedAndKept) {
    const auto without = [](const std::string& title, int line, int code = 5) {
        return title + " at line " + std::to_string(line) + " has no handle (group " + std::to_string(code) +
               "); it is kept under a new handle";
    };
    const std::string end = "0\nENDSEC\n0\nEOF\n";
    const std::string tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\n";
    const std::string record = "\n330\n0\n100\nAcDbSymbolTableRecord\n100\n";
    const std::string dictionary = "100\nAcDbDictionary\n281\n1\n";
    const RecordCase cases[] = {
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n"
         "0\n31\n0\n" +
             end,
         {without("LINE", 6)}},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n" + end, {}},
        {tables + "LAYER\n0\nLAYER" + record +
             "AcDbLayerTableRecord\n2\nAxis\n70\n0\n62\n7\n6\nContinuous\n0\nENDTAB\n" + end,
         {without("LAYER \"Axis\"", 10)}},
        // Whatever else is said of it titles it so too.
        {tables + "LAYER\n0\nLAYER" + record +
             "AcDbLayerTableRecord\n2\nAxis\n70\n0\n62\n7\n6\nContinuous\n77\n5\n0\nENDTAB\n" + end,
         {without("LAYER \"Axis\"", 10),
          "LAYER \"Axis\" at line 10: 1 group that it does not read, from group 77 \"5\" at line 25, is not kept"}},
        {tables + "DIMSTYLE\n0\nDIMSTYLE" + record + "AcDbDimStyleTableRecord\n2\nStandard\n70\n0\n0\nENDTAB\n" + end,
         {without("DIMSTYLE \"Standard\"", 10, 105)}},
        // The root dictionary's entry E, at line 15, has its id at line 17 to the dictionary without its handle, at
        // line 20, which the root owns and no entry names: it is given that dictionary.
        {"0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n" + dictionary +
             "3\nE\n350\nE\n0\nDICTIONARY\n330\nC\n" + dictionary + end,
         {"DICTIONARY #C: the entry \"E\" at line 15 has an id to no object of the file, group 350 \"E\" at line 17; "
          "it "
          "is given DICTIONARY at line 20, the one object that the dictionary owns and no entry names",
          without("DICTIONARY", 20)}},
        {"0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n" + dictionary + "0\nDICTIONARY\n330\nC\n" + dictionary +
             end,
         {without("DICTIONARY", 16)}},
        {"0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nB\n70\n0\n10\n0\n20\n0\n"
         "30\n0\n3\nB\n1\n\n0\nENDBLK\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n" +
             end,
         {without("BLOCK \"B\"", 6), without("ENDBLK", 28)}},
    };
    for (const RecordCase& each : cases) {
        SCOPED_TRACE(each.file);
        const Drawing drawing = Decode(each.file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), each.file.find("ENTITIES") == std::string::npos ? 0u : 1u);
    }
}

// Entities outside any block are a block's whose beginning lost its type line, and with it the block's name: they are
// named as not kept, up to that block's end, and the rest of the file is kept. The lost beginning's groups are named
// where they stand, at the head of the section or in the end of the block before. A block part makes 24 lines, a line
// 22 and a block's end 10; a beginning without its type line 22, from line 5 or, after the block K, from line 61.
TEST_F(BadFile, EntitiesOutsideAnyBlockAreNamedAndTheRestKept) {
    const auto block = [](const std::string& name, const std::string& handle) {
        return "0\nBLOCK\n5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n" + name +
               "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n1\n\n";
    };
    const auto line = [](const std::string& handle) {
        return "0\nLINE\n5\n" + handle +
               "\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    };
    const auto blockEnd = [](const std::string& handle) {
        return "0\nENDBLK\n5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
    };
    const auto file = [&](const std::string& blocks) {
        return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + line("50") +
               "0\nENDSEC\n0\nEOF\n";
    };
    const auto lost = [](const std::string& title, int line) {
        return title + ": the groups that follow, from group 5 \"A\" at line " + std::to_string(line) +
               ", are those of an object whose type is missing, and that object is not kept";
    };
    const std::string blockK = block("K", "1A") + line("1B") + blockEnd("1C");
    const std::string typeLine = "0\nBLOCK\n";
    const std::string endTypeLine = "0\nENDBLK\n";
    const std::string lostBlock = block("B", "A").substr(typeLine.size());
    const RecordCase cases[] = {
        {file(lostBlock + line("C") + line("D") + blockEnd("E") + blockK),
         {lost("section BLOCKS", 5),
          "the 2 entities from LINE at line 28 stand outside any block: they are of a block whose beginning is "
          "missing, and are not kept"}},
        {file(blockK + lostBlock + line("C") + line("D") + blockEnd("E")),
         {lost("ENDBLK #1C of the block \"K\"", 61),
          "the 2 entities from LINE at line 84 stand outside any block: they are of a block whose beginning is "
          "missing, and are not kept"}},
        {file(blockK + lostBlock + line("C") + blockEnd("E")),
         {lost("ENDBLK #1C of the block \"K\"", 61),
          "LINE at line 84 stands outside any block: it is of a block whose beginning is missing, and is not kept"}},
        {file(blockK + blockEnd("E")), {"ENDBLK at line 62 ends no block; it holds nothing that a block keeps"}},
        // A block that lost its end as well is ended by the next block's beginning: the entities outside blocks on
        // either side of K, from line 28 and from line 128, are of two blocks.
        {file(lostBlock + line("C") + blockK + block("G", "2A").substr(typeLine.size()) + line("D") + line("F") +
              blockEnd("E")),
         {"ENDBLK #1C of the block \"K\": the groups that follow, from group 5 \"2A\" at line 105, are those of an "
          "object whose type is missing, and that object is not kept",
          "LINE at line 28 stands outside any block: it is of a block whose beginning is missing, and is not kept",
          lost("section BLOCKS", 5),
          "the 2 entities from LINE at line 128 stand outside any block: they are of a block whose beginning is "
          "missing, and are not kept"}},
        // A block's end that lost its type line follows the block's last entity, or its beginning, and the next block
        // begins after it: the end is named, and the blocks are kept.
        {file(block("K", "1A") + line("1B") + blockEnd("1C").substr(endTypeLine.size()) + block("G", "2A") +
              blockEnd("2B")),
         {"ENDBLK #1C of the block \"K\": its type is missing before group 5 \"1C\" at line 51; it holds nothing that "
          "the block keeps"}},
        {file(block("G", "2A") + blockEnd("2B").substr(endTypeLine.size()) + blockK),
         {"ENDBLK #2B of the block \"G\": its type is missing before group 5 \"2B\" at line 29; it holds nothing that "
          "the block keeps"}},
    };
    for (const RecordCase& each : cases) {
        SCOPED_TRACE(each.file);
        const Drawing drawing = Decode(each.file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        EXPECT_EQ(drawing->modelSpaceIds().size(), 1u);
        const TAcDbObjectPtr<AcDbBlockTableRecord> kept(drawing->findBlock(L"K"));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->entityIds().size(), 1u);
        EXPECT_TRUE(drawing->findBlock(L"B").isNull());
    }
}

// A reference to nothing by an owner or a name is named. Entities stand where the file has them, whatever their owners
// say. A linetype, text style or block that an object names and the file lacks is made by that name, and named with
// what uses it: a block so made is empty, and each reference to it is named, which draws nothing. A layer that is only
// named is made with a new layer's settings and loses nothing, since a layer needs no record. A block whose
// record is missing is made again from its beginning, whose entities name the same record, with one word. The
// drawing's own records, such as the layer 0 of the block's line, are made where they are missing without one, and so
// is every record of a table that the file does not have at all, such as the text's style.
TEST_F(BadFile, ReferencesToNothingAreNamed) {
    // The linetype from line 9, the layer from 63, the block's record from 101, the block from 161 and its line from
    // 187, the reference from 229 and the line on the layer from 247.
    const std::string linetype =
        "0\nLTYPE\n5\n10\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nDASHED\n"
        "70\n0\n3\n\n72\n65\n73\n2\n40\n3\n49\n2\n74\n0\n49\n-1\n74\n0\n";
    const std::string layer =
        "0\nLAYER\n5\n11\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nNotes\n70\n0\n62\n2\n6\nDASHED\n";
    const std::string namelessDoors =
        "0\nLAYER\n5\n19\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n70\n0\n62\n3\n6\nContinuous\n";
    const std::string blockRecord =
        "0\nBLOCK_RECORD\n5\n12\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\nVALVE\n";
    const std::string block =
        "0\nBLOCK\n5\n13\n330\n12\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\nVALVE\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "3\nVALVE\n1\n\n"
        "0\nLINE\n5\n14\n330\n12\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
        "0\nENDBLK\n5\n15\n330\n12\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
    const std::string entities =
        "0\nINSERT\n5\n16\n100\nAcDbEntity\n8\nNotes\n100\nAcDbBlockReference\n2\nVALVE\n10\n0\n20\n0\n30\n0\n"
        "0\nLINE\n5\n17\n100\nAcDbEntity\n8\nNotes\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string text =
        "0\nTEXT\n5\n18\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n1\nhi\n7\nFancy\n";
    const std::string standardStyle =
        "0\nSTYLE\n5\n23\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nStandard\n70\n0\n40\n0\n"
        "41\n1\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n";
    const std::string modelSpace =
        "0\nBLOCK\n5\n30\n330\n98\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*Model_Space\n70\n0\n10\n0\n"
        "20\n0\n30\n0\n3\n*Model_Space\n1\n\n0\nENDBLK\n5\n31\n330\n98\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
    // Each table keeps a record of the drawing's own, as a file that has the table has.
    const auto file = [&](const std::string& linetypes, const std::string& layers, const std::string& blockRecords,
                          const std::string& blocks, const std::string& entities) {
        return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n" + linetypes +
               "0\nLTYPE\n5\n20\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nContinuous\n"
               "70\n0\n3\n\n72\n65\n73\n0\n40\n0\n0\nENDTAB\n"
               "0\nTABLE\n2\nLAYER\n" +
               layers +
               "0\nLAYER\n5\n21\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n62\n7\n"
               "6\nContinuous\n0\nENDTAB\n"
               "0\nTABLE\n2\nBLOCK_RECORD\n" +
               blockRecords +
               "0\nBLOCK_RECORD\n5\n22\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Model_Space\n"
               "0\nENDTAB\n"
               "0\nTABLE\n2\nSTYLE\n" +
               standardStyle +
               "0\nENDTAB\n"
               "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
               blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    };
    const std::string sound = file(linetype, layer, blockRecord, block, entities);
    const std::string lostOwner = " is no object of the file; it is kept in ";
    const RecordCase cases[] = {
        {sound, {}},
        {file(linetype, layer, blockRecord, block, Replaced(entities, "5\n17\n", "5\n17\n330\n9999\n")),
         {"LINE #17: its owner 330 \"9999\" at line 251" + lostOwner + "model space, where the file has it"}},
        {file(linetype, layer, blockRecord, Replaced(block, "5\n14\n330\n12\n", "5\n14\n330\n99\n"), entities),
         {"LINE #14: its owner 330 \"99\" at line 191" + lostOwner + "the block \"VALVE\", where the file has it"}},
        {file(linetype, layer, "", block, entities),
         {"BLOCK #13: its owner 330 \"12\" at line 155, the block's record, is no object of the file; the block "
          "\"VALVE\" is made again from its beginning, with a new record"}},
        // Both entities name one owner, named once; the reference's is at line 233.
        {file(linetype, layer, blockRecord, block,
              Replaced(Replaced(entities, "5\n16\n", "5\n16\n330\n9999\n"), "5\n17\n", "5\n17\n330\n9999\n")),
         {"2 entities, the first INSERT #16: their owner 330 \"9999\" at line 233 is no object of the file; they are "
          "kept in model space, where the file has them"}},
        // Without the table of block records, no owner is an object, and nothing is lost.
        {Replaced(file(linetype, layer, "", block, Replaced(entities, "5\n17\n", "5\n17\n330\n9999\n")),
                  "0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n22\n100\nAcDbSymbolTableRecord\n100\n"
                  "AcDbBlockTableRecord\n2\n*Model_Space\n0\nENDTAB\n",
                  ""),
         {}},
        // Model space's record is made wherever it is missing.
        {file(linetype, layer, blockRecord, modelSpace + block, entities), {}},
        // A layer needs no record: a file may only name it, as some writers do, and loses nothing.
        {file(linetype, "", blockRecord, block, entities), {}},
        {Replaced(file(linetype, "", blockRecord, block, entities), "LAYER\n0\nLAYER", "LAYER\n70\n1\n0\nLAYER"), {}},
        // But where its table lost a record, as its count says, a layer made by name may have been that record.
        {Replaced(file(linetype, "", blockRecord, block, entities), "LAYER\n0\nLAYER", "LAYER\n70\n2\n0\nLAYER"),
         {"TABLE \"LAYER\": group 70 gives it 2 LAYER records, but 1 follows",
          "the layer \"Notes\" is not in the file, and 2 objects use it: it is made with a new layer's settings"}},
        {Replaced(file(linetype, layer, blockRecord, block, entities), "LAYER\n0\nLAYER", "LAYER\n70\n3\n0\nLAYER"),
         {"TABLE \"LAYER\": group 70 gives it 3 LAYER records, but 2 follow"}},
        {file("", layer, blockRecord, block, entities),
         {"the linetype \"DASHED\" is not in the file, and LAYER \"Notes\" #11 uses it: it is made without a pattern, "
          "as a "
          "continuous line"}},
        {file(linetype, layer, "", "", entities),
         {"INSERT #16: the block \"VALVE\" that it names is not in the file; it is made again empty, and the "
          "reference draws nothing"}},
        {file(linetype, layer, blockRecord, block, entities + text),
         {"the text style \"Fancy\" is not in the file, and TEXT #18 uses it: it is made with a new style's font and "
          "height"}},
        // The text's type is at line 270.
        {file(linetype, layer, blockRecord, block, entities + Replaced(text, "5\n18\n", "")),
         {"TEXT at line 270 has no handle (group 5); it is kept under a new handle",
          "the text style \"Fancy\" is not in the file, and TEXT at line 270 uses it: it is made with a new style's "
          "font and height"}},
        {Replaced(file(linetype, layer, blockRecord, block, entities + text), standardStyle, ""), {}},
        // A layer that lost its name keeps its handle and settings, under the one name that the entities give a layer
        // and the layers do not, or else under one made of its handle, where the line names another layer too.
        {file(linetype, Replaced(layer, "2\nNotes\n", ""), blockRecord, block, entities),
         {"LAYER #11 at line 64: its name (group 2) is missing; it is \"Notes\" now, the one layer's name that the "
          "file's entities give and its layers do not"}},
        {file(linetype, Replaced(layer, "2\nNotes\n", ""), blockRecord, block,
              Replaced(entities, "8\nNotes\n100\nAcDbLine", "8\nOther\n100\nAcDbLine")),
         {"LAYER #11 at line 64: its name (group 2) is missing; it is \"LOST #11\" now, by its handle, since the "
          "file's entities tell no name for it"}},
        // Where a second layer, #19 from line 77, lost its name too, the one name that the entities give may be
        // either's: each is kept under its handle, and the entities' layer is made by its name.
        {file(linetype, Replaced(layer, "2\nNotes\n", "") + namelessDoors, blockRecord, block, entities),
         {"LAYER #11 at line 64: its name (group 2) is missing; it is \"LOST #11\" now, by its handle, since 2 "
          "layers lost their names, and the file's entities cannot tell which is which",
          "LAYER #19 at line 78: its name (group 2) is missing; it is \"LOST #19\" now, by its handle, since 2 "
          "layers lost their names, and the file's entities cannot tell which is which"}},
    };
    for (const RecordCase& each : cases) {
        SCOPED_TRACE(each.file);
        const Drawing drawing = Decode(each.file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        EXPECT_GE(drawing->modelSpaceIds().size(), 2u);
        const TAcDbObjectPtr<AcDbBlockTableRecord> valve(drawing->findBlock(L"VALVE"));
        ASSERT_TRUE(valve);
        EXPECT_EQ(valve->entityIds().size(), each.file.find("AcDbBlockBegin") == std::string::npos ? 0u : 1u);
    }
    // The layer that lost its name keeps its colour 2, not a new layer's, and the entities that name it are on it.
    const Drawing nameless =
        Decode(file(linetype, Replaced(layer, "2\nNotes\n", ""), blockRecord, block, entities), DrawingFormat::kDxf);
    ASSERT_NE(nameless, nullptr) << report_.error;
    const TAcDbObjectPtr<AcDbLayerTableRecord> notes(nameless->findLayer(L"Notes"));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->objectId().handle(), 0x11u);
    EXPECT_EQ(notes->color().colorIndex(), 2);
    for (const AcDbObjectId id : nameless->modelSpaceIds()) {
        EXPECT_EQ(TAcDbObjectPtr<AcDbEntity>(id)->layerId(), notes->objectId());
    }
    // Two that lost their names keep their colours 2 and 3, and neither is the entities' layer.
    const Drawing twoNameless =
        Decode(file(linetype, Replaced(layer, "2\nNotes\n", "") + namelessDoors, blockRecord, block, entities),
               DrawingFormat::kDxf);
    ASSERT_NE(twoNameless, nullptr) << report_.error;
    const TAcDbObjectPtr<AcDbLayerTableRecord> first(twoNameless->findLayer(L"LOST #11"));
    const TAcDbObjectPtr<AcDbLayerTableRecord> second(twoNameless->findLayer(L"LOST #19"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->objectId().handle(), 0x11u);
    EXPECT_EQ(first->color().colorIndex(), 2);
    EXPECT_EQ(second->objectId().handle(), 0x19u);
    EXPECT_EQ(second->color().colorIndex(), 3);
    const TAcDbObjectPtr<AcDbLayerTableRecord> made(twoNameless->findLayer(L"Notes"));
    ASSERT_TRUE(made);
    for (const AcDbObjectId id : twoNameless->modelSpaceIds()) {
        EXPECT_EQ(TAcDbObjectPtr<AcDbEntity>(id)->layerId(), made->objectId());
    }
}

// The extension dictionary that an entity names and does not keep as such, since it is no object of the file, no
// dictionary or another's, is named with the one that the entity keeps in its place: the dictionary E that it owns,
// or none. The line #3C names its extension dictionary at line 11, the line #3D at line 39.
TEST_F(BadFile, AnExtensionDictionaryNamedAmissIsNamed) {
    const auto file = [](const std::string& named, const std::string& alsoNamed, const std::string& owned) {
        const auto line = [](const std::string& handle, const std::string& extension) {
            return "0\nLINE\n5\n" + handle + "\n102\n{ACAD_XDICTIONARY\n360\n" + extension +
                   "\n102\n}\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
        };
        return "0\nSECTION\n2\nENTITIES\n" + line("3C", named) + line("3D", alsoNamed) +
               "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n" + owned +
               "0\nENDSEC\n0\nEOF\n";
    };
    const std::string owned = "0\nDICTIONARY\n5\nE\n330\n3C\n100\nAcDbDictionary\n280\n1\n281\n1\n";
    const std::string keeps = "; it keeps DICTIONARY #E, which it owns, in its place";
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {file("E", "0", owned), {}},
        {file("99", "0", owned),
         {"LINE #3C: its extension dictionary, 360 \"99\" at line 11, is no object of the file" + keeps}},
        {file("99", "0", ""),
         {"LINE #3C: its extension dictionary, 360 \"99\" at line 11, is no object of the file; "
          "it has none"}},
        {file("3D", "0", owned),
         {"LINE #3C: its extension dictionary, 360 \"3D\" at line 11, is LINE #3D, which is no dictionary" + keeps}},
        {file("C", "0", owned),
         {"LINE #3C: its extension dictionary, 360 \"C\" at line 11, is DICTIONARY #C, the root dictionary" + keeps}},
        {file("E", "E", owned),
         {"LINE #3D: its extension dictionary, 360 \"E\" at line 39, is DICTIONARY #E, which LINE #3C owns; it has "
          "none"}},
        // The line that names it wins over the owner group, at line 81, that names the other line.
        {file("E", "0", Replaced(owned, "330\n3C\n", "330\n3D\n")),
         {"DICTIONARY #E: its owner 330 \"3D\" at line 81 is LINE #3D, which does not name it as its extension "
          "dictionary; it is kept as the extension dictionary of LINE #3C, which names it"}},
        // Given twice, at lines 11 and 17: the last that it owns is the one that a save names.
        {file("E\n102\n}\n102\n{ACAD_XDICTIONARY\n360\nF", "0", owned + Replaced(owned, "5\nE\n", "5\nF\n")),
         {"LINE #3C: its extension dictionary is given twice, 360 \"E\" at line 11 and 360 \"F\" at line 17; it keeps "
          "DICTIONARY #F as such, and DICTIONARY #E as a dictionary that it owns and nothing names"}},
    };
    for (const auto& [text, warnings] : cases) {
        SCOPED_TRACE(text);
        const Drawing drawing = Decode(text, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(warnings));
        // The save names what each line keeps, and reads without a word.
        const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
        EXPECT_EQ(saved.find("{ACAD_XDICTIONARY") != std::string::npos, text.find("5\nE\n") != std::string::npos);
        ASSERT_NE(Decode(saved, DrawingFormat::kDxf), nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, IsEmpty());
        if (text.find("5\nE\n330\n3D\n") != std::string::npos) {
            EXPECT_THAT(saved, HasSubstr("\n3C\n102\n{ACAD_XDICTIONARY\n360\nE\n102\n}\n"));
        }
    }
}

struct CircleCase {
    std::string blocks;    ///< The blocks A, B and C, from line 5.
    std::string inserted;  ///< The block that model space inserts.
    std::vector<std::string> warnings;
    std::array<std::size_t, 3> references;  ///< Those kept in A, B and C.
};

// A block reference that would make a block hold itself is left out and named with its block and line, so that the
// save is a file that other programs read: one that inserts a space, and the one that closes a circle of blocks, which
// the blocks, walked down from what model space inserts, reach on their way down. Each block's beginning takes 24
// lines, a reference 18, with its type on the second, and an end 10.
TEST_F(BadFile, AReferenceThatMakesABlockHoldItselfIsLeftOut) {
    const auto insert = [](const std::string& handle, const std::string& name) {
        return "0\nINSERT\n5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\n" + name +
               "\n10\n0\n20\n0\n30\n0\n";
    };
    const auto block = [](const std::string& name, const std::string& handle, const std::string& held) {
        return "0\nBLOCK\n5\n" + handle + "1\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n" + name +
               "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n1\n\n" + held + "0\nENDBLK\n5\n" + handle +
               "2\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
    };
    const std::string circle = ", and a block cannot hold itself; it is not kept";
    const CircleCase cases[] = {
        {block("A", "A", insert("F1", "B")) + block("B", "B", insert("F2", "C")) + block("C", "C", ""),
         "A",
         {},
         {1, 1, 0}},
        // A block reached twice, but not on the way down, closes no circle.
        {block("A", "A", insert("F1", "B") + insert("F2", "C")) + block("B", "B", "") +
             block("C", "C", insert("F3", "B")),
         "A",
         {},
         {2, 0, 1}},
        {block("A", "A", insert("F1", "A")) + block("B", "B", "") + block("C", "C", ""),
         "A",
         {"INSERT #F1 at line 30, in the block \"A\": it inserts the block that holds it, which cannot hold itself; it "
          "is not kept"},
         {0, 0, 0}},
        // B's reference, at line 82, closes the circle that model space enters at A, and A's it enters at B.
        {block("A", "A", insert("F1", "B")) + block("B", "B", insert("F2", "A")) + block("C", "C", ""),
         "A",
         {"INSERT #F2 at line 82, in the block \"B\": it inserts the block \"A\", which holds \"B\"" + circle},
         {1, 0, 0}},
        {block("A", "A", insert("F1", "B")) + block("B", "B", insert("F2", "A")) + block("C", "C", ""),
         "B",
         {"INSERT #F1 at line 30, in the block \"A\": it inserts the block \"B\", which holds \"A\"" + circle},
         {0, 1, 0}},
        {block("A", "A", insert("F1", "B")) + block("B", "B", insert("F2", "C")) + block("C", "C", insert("F3", "A")),
         "A",
         {"INSERT #F3 at line 134, in the block \"C\": it inserts the block \"A\", which holds \"C\" through \"B\"" +
          circle},
         {1, 1, 0}},
        {block("A", "A", insert("F1", "*Model_Space")) + block("B", "B", "") + block("C", "C", ""),
         "A",
         {"INSERT #F1 at line 30, in the block \"A\": it inserts the model space, which no block holds; it is not "
          "kept"},
         {0, 0, 0}},
        // Model space's own reference to itself, after the blocks' 98 lines and the section's 6, is at line 114.
        {block("A", "A", "") + block("B", "B", "") + block("C", "C", ""),
         "*Model_Space",
         {"INSERT #E1 at line 114: it inserts the model space, which no block holds; it is not kept"},
         {0, 0, 0}},
    };
    for (const CircleCase& each : cases) {
        SCOPED_TRACE(each.blocks + each.inserted);
        const std::string file = "0\nSECTION\n2\nBLOCKS\n" + each.blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                                 insert("E1", each.inserted) + "0\nENDSEC\n0\nEOF\n";
        const Drawing drawing = Decode(file, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        for (std::size_t i = 0; i < 3; ++i) {
            const TAcDbObjectPtr<AcDbBlockTableRecord> held(drawing->findBlock(std::wstring(1, L"ABC"[i])));
            ASSERT_TRUE(held);
            EXPECT_EQ(held->entityIds().size(), each.references[i]) << "ABC"[i];
        }
        EXPECT_EQ(drawing->modelSpaceIds().size(), each.inserted == "*Model_Space" ? 0u : 1u);
        EXPECT_TRUE(PassesAudit(*drawing));
        ASSERT_NE(Reopen(*drawing, DrawingFormat::kDxf), nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, IsEmpty());
    }
}

struct HeaderCase {
    std::string groups;  ///< The header's, from line 5.
    std::vector<std::string> warnings;
    AcGeVector3d yAxis = {0, 0, 1};
    AcGePoint3d origin = {5, 6, 7};
    bool isSeedWorkedOut = false;  ///< As where the header lacks $HANDSEED.
};

// Each header variable that the host reads takes its own groups once. One that it does not take, or one that it has
// had already, which stands where the name of the next variable was lost, is named and left, and gives the variable no
// value; a variable that lacks a group keeps its default, and one given again is named. The UCS stands at (5, 6, 7)
// with the X axis (1, 0, 0), its default, and the Y axis (0, 0, 1); the next handle is 42. The host writes every
// drawing as metric. A value that is not of its group's kind is none, and an integer written as a real is read as the
// integer that it is.
TEST_F(BadFile, AHeaderVariableTakesOnlyItsOwnGroups) {
    // Lines 5 to 32.
    const std::string sound =
        "9\n$HANDSEED\n5\n42\n9\n$UCSORG\n10\n5\n20\n6\n30\n7\n9\n$UCSXDIR\n10\n1\n20\n0\n30\n0\n9\n$UCSYDIR\n10\n0\n"
        "20\n0\n30\n1\n";
    const auto open = [&](const std::string& groups) {
        return Decode("0\nSECTION\n2\nHEADER\n" + groups + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
    };
    const AcDbHandle handseed = open(sound)->handseed();
    const AcDbHandle workedOut = open(Replaced(sound, "9\n$HANDSEED\n5\n42\n", ""))->handseed();
    ASSERT_NE(workedOut, handseed);
    const std::string workedOutWord = "it is worked out from the handles that the file holds";
    const std::string twice = " belong to a variable whose name is missing, and are not kept";
    const HeaderCase cases[] = {
        {sound, {}},
        {Replaced(sound, "9\n$UCSXDIR\n", ""),
         {"the header variable $UCSORG has group 10 twice: the 3 groups from group 10 \"1\" at line 17" + twice}},
        {Replaced(sound, "5\n42\n", "5\n42\n77\n5\n"),
         {"the header variable $HANDSEED takes no group 77: group 77 \"5\" at line 9 is not kept"}},
        {Replaced(sound, "10\n0\n20\n0\n30\n1\n", "10\n0\n"),
         {"the header variable $UCSYDIR lacks its groups 20 and 30; it keeps its default"},
         {0, 1, 0}},
        {"10\n1\n" + sound,
         {"the header's group 10 \"1\" at line 5 comes before any variable's name, and is not kept"}},
        {"10\n1\n20\n2\n" + sound,
         {"the header's groups from group 10 \"1\" at line 5 come before any variable's name, and are not kept"}},
        {sound + "9\n$INSUNITS\n70\n4\n10\n0\n20\n0\n",
         {"the header variable $INSUNITS takes no groups 10 and 20: the 2 groups from group 10 \"0\" at line 37 are "
          "not kept"}},
        // A variable that the host does not know has its codes once too.
        {sound + "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n10\n1\n",
         {"not kept: the header variables other than the UCS",
          "the header variable $EXTMIN has group 10 twice: group 10 \"1\" at line 41 belongs to a variable whose name "
          "is missing, and is not kept"}},
        // The origin's name is lost after the UCS's name, which takes no point: the origin keeps its default.
        {Replaced(sound, "9\n$UCSORG\n", "9\n$UCSNAME\n2\nWORLD\n"),
         {"not kept: the header variables other than the UCS",
          "the header variable $UCSNAME takes no groups 10, 20 and 30: the 3 groups from group 10 \"5\" at line 13 "
          "are not kept"},
         {0, 0, 1},
         {0, 0, 0}},
        {Replaced(sound, "9\n$UCSORG\n", "9\n$UCSNAME\n2\nWORLD\n9\n$UCSORG\n"),
         {"not kept: the header variables other than the UCS"}},
        // Axes that make no frame are named, and the UCS keeps its origin with the world's axes: the X axis
        // (1, 0, 0) and the Y axis (0, 1, 0).
        {Replaced(sound, "$UCSXDIR\n10\n1\n", "$UCSXDIR\n10\n0\n"),
         {"the header variable $UCSXDIR \"0,0,0\" at line 17 is not kept: the UCS's x axis is zero; the UCS has the "
          "world's axes about its origin"},
         {0, 1, 0}},
        {Replaced(sound, "30\n1\n", "30\n0\n"),
         {"the header variable $UCSYDIR \"0,0,0\" at line 25 is not kept: the UCS's y axis is zero; the UCS has the "
          "world's axes about its origin"},
         {0, 1, 0}},
        {Replaced(Replaced(sound, "$UCSXDIR\n10\n1\n", "$UCSXDIR\n10\n0\n"), "30\n1\n", "30\n0\n"),
         {"the header variables $UCSXDIR \"0,0,0\" at line 17 and $UCSYDIR \"0,0,0\" at line 25 are not kept: the "
          "UCS's axes are zero; the UCS has the world's axes about its origin"},
         {0, 1, 0}},
        {Replaced(sound, "10\n0\n20\n0\n30\n1\n", "10\n-2\n20\n0\n30\n0\n"),
         {"the header variables $UCSXDIR \"1,0,0\" at line 17 and $UCSYDIR \"-2,0,0\" at line 25 are not kept: the "
          "UCS's axes are parallel; the UCS has the world's axes about its origin"},
         {0, 1, 0}},
        // Where the X axis is not given, its default is not named.
        {Replaced(Replaced(sound, "9\n$UCSXDIR\n10\n1\n20\n0\n30\n0\n", ""), "10\n0\n20\n0\n30\n1\n",
                  "10\n1\n20\n0\n30\n0\n"),
         {"the header variable $UCSYDIR \"1,0,0\" at line 17 is not kept: the UCS's axes are parallel; the UCS has the "
          "world's axes about its origin"},
         {0, 1, 0}},
        {sound + "9\n$MEASUREMENT\n70\n1\n", {}},
        {sound + "9\n$MEASUREMENT\n70\n0\n", {"not kept: the imperial measurement; it is metric"}},
        {sound + "9\n$MEASUREMENT\n70\n2\n", {"not kept: the measurement 2; it is metric"}},
        // A variable given again is named with its values and the lines of its names, and only the last is kept: the
        // units in millimetres, the UCS at (1, 2, 3), or at its default where the last lacks its z, and then neither
        // is. Where the last is itself named as not kept, units in inches or an imperial measurement, it alone is not
        // kept where an earlier value is the host's own, millimetres or metric, which the drawing keeps; else neither
        // is. Nor is either of a variable that the host does not keep, or of the version and the code page, which it
        // writes itself.
        {sound + "9\n$INSUNITS\n70\n4\n9\n$INSUNITS\n70\n4\n",
         {"the header variable $INSUNITS is given twice, \"4\" at lines 33 and 37"}},
        {sound + "9\n$INSUNITS\n70\n6\n9\n$INSUNITS\n70\n4\n",
         {"the header variable $INSUNITS is given twice, \"6\" at line 33 and \"4\" at line 37; the last is kept"}},
        {sound + "9\n$INSUNITS\n70\n4\n9\n$INSUNITS\n70\n4\n9\n$INSUNITS\n70\n4\n",
         {"the header variable $INSUNITS is given 3 times, \"4\" at lines 33, 37 and 41"}},
        {sound + "9\n$INSUNITS\n70\n6\n9\n$INSUNITS\n70\n5\n9\n$INSUNITS\n70\n4\n",
         {"the header variable $INSUNITS is given 3 times, \"6\" at line 33, \"5\" at line 37 and \"4\" at line 41; "
          "the "
          "last is kept"}},
        {sound + "9\n$INSUNITS\n70\n4\n9\n$INSUNITS\n70\n1\n",
         {"not kept: the units; lengths are millimetres",
          "the header variable $INSUNITS is given twice, \"4\" at line 33 and \"1\" at line 37; the last is not kept"}},
        {sound + "9\n$INSUNITS\n70\n6\n9\n$INSUNITS\n70\n1\n",
         {"not kept: the units; lengths are millimetres",
          "the header variable $INSUNITS is given twice, \"6\" at line 33 and \"1\" at line 37; neither is kept"}},
        {sound + "9\n$INSUNITS\n70\n6\n9\n$INSUNITS\n70\n0\n9\n$INSUNITS\n70\n1\n",
         {"not kept: the units; lengths are millimetres",
          "the header variable $INSUNITS is given 3 times, \"6\" at line 33, \"0\" at line 37 and \"1\" at line 41; "
          "the last is not "
          "kept"}},
        {sound + "9\n$MEASUREMENT\n70\n1\n9\n$MEASUREMENT\n70\n0\n",
         {"not kept: the imperial measurement; it is metric",
          "the header variable $MEASUREMENT is given twice, \"1\" at line 33 and \"0\" at line 37; the last is not "
          "kept"}},
        {sound + "9\n$UCSORG\n10\n1\n20\n2\n30\n3\n",
         {"the header variable $UCSORG is given twice, \"5,6,7\" at line 9 and \"1,2,3\" at line 33; the last is kept"},
         {0, 0, 1},
         {1, 2, 3}},
        {sound + "9\n$UCSORG\n10\n1\n20\n2\n",
         {"the header variable $UCSORG is given twice, \"5,6,7\" at line 9 and \"1,2\" at line 33; neither is kept: "
          "the last lacks a group, and the default stands",
          "the header variable $UCSORG lacks its group 30; it keeps its default"},
         {0, 0, 1},
         {0, 0, 0}},
        {sound + "9\n$ACADVER\n1\nAC1009\n9\n$ACADVER\n1\nAC1032\n",
         {"the header variable $ACADVER is given twice, \"AC1009\" at line 33 and \"AC1032\" at line 37; neither is "
          "kept: the host writes its own"}},
        {sound + "9\n$DWGCODEPAGE\n3\nANSI_1252\n9\n$DWGCODEPAGE\n3\nANSI_1252\n9\n$DWGCODEPAGE\n3\nUTF8\n",
         {"the header variable $DWGCODEPAGE is given 3 times, \"ANSI_1252\" at line 33, \"ANSI_1252\" at line 37 and "
          "\"UTF8\" at line 41; none is "
          "kept: the host writes its own"}},
        // A header section given again is read with the first.
        {sound + "0\nENDSEC\n0\nSECTION\n2\nHEADER\n9\n$UCSORG\n10\n1\n20\n2\n30\n3\n",
         {"the header variable $UCSORG is given twice, \"5,6,7\" at line 9 and \"1,2,3\" at line 39; the last is kept"},
         {0, 0, 1},
         {1, 2, 3}},
        {sound + "9\n$INSUNITS\n70\nabc\n",
         {"the header variable $INSUNITS: group 70 holds \"abc\" at line 35, which is not a number; it keeps its "
          "default"}},
        {sound + "9\n$INSUNITS\n70\n4.0\n",
         {"the header variable $INSUNITS: group 70 holds \"4.0\" at line 35, which is not an integer; it is read as "
          "4"}},
        {sound + "9\n$INSUNITS\n70\n4\n9\n$INSUNITS\n70\nabc\n",
         {"the header variable $INSUNITS is given twice, \"4\" at line 33 and \"abc\" at line 37; neither is kept: the "
          "last is damaged, and the default stands",
          "the header variable $INSUNITS: group 70 holds \"abc\" at line 39, which is not a number; it keeps its "
          "default"}},
        {Replaced(sound, "20\n6\n", "20\nabc\n"),
         {"the header variable $UCSORG: group 20 holds \"abc\" at line 13, which is not a number; it keeps its "
          "default"},
         {0, 0, 1},
         {0, 0, 0}},
        {Replaced(sound, "5\n42\n", "5\nZZ\n"),
         {"the header variable $HANDSEED: group 5 holds \"ZZ\" at line 7, which is not a handle; " + workedOutWord},
         {0, 0, 1},
         {5, 6, 7},
         true},
        {Replaced(sound, "5\n42\n", "70\nF5\n"),
         {"the header variable $HANDSEED lacks its group 5; " + workedOutWord,
          "the header variable $HANDSEED takes no group 70: group 70 \"F5\" at line 7 is not kept"},
         {0, 0, 1},
         {5, 6, 7},
         true},
        {sound + "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$EXTMIN\n10\n1\n20\n1\n30\n1\n",
         {"not kept: the header variables other than the UCS",
          "the header variable $EXTMIN is given twice, \"0,0,0\" at line 33 and \"1,1,1\" at line 41; neither is "
          "kept"}},
    };
    for (const HeaderCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const Drawing drawing = open(each.groups);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        EXPECT_EQ(drawing->ucsorg(), each.origin);
        EXPECT_EQ(drawing->ucsxdir(), AcGeVector3d(1, 0, 0));
        EXPECT_EQ(drawing->ucsydir(), each.yAxis);
        EXPECT_EQ(drawing->handseed(), each.isSeedWorkedOut ? workedOut : handseed);
    }
}

// What ezdxf writes of each kind that the host reads is taken whole, in the forms of R2000, R2010 and R2018. The later
// form's attribute definitions carry groups that hold their defaults, and repeat the alignment point. Its table
// records, blocks and dictionaries give no word either: the only words are of what the files hold and the host does not
// keep, the header's other variables, the layer Defpoints that does not plot, and the later file's units, which are
// metres.
TEST_F(BadFile, EachKindThatEzdxfWritesOpensWithoutAWordOfIt) {
    const std::vector<std::string> words = {"not kept: the header variables other than the UCS",
                                            "not kept: the no-plot setting of LAYER"};
    std::vector<std::string> laterWords = words;
    laterWords.emplace_back("not kept: the units; lengths are millimetres");
    const std::vector<std::string> kinds = {"LINE",   "ARC",   "CIRCLE", "LWPOLYLINE", "TEXT",
                                            "INSERT", "POINT", "SOLID",  "3DFACE",     "ELLIPSE"};
    std::vector<std::string> laterKinds = kinds;
    laterKinds.insert(laterKinds.end(), {"RAY", "ATTDEF", "ATTDEF", "SPLINE", "SPLINE", "HATCH", "HATCH"});
    struct File {
        const char* path;
        const std::vector<std::string>& kinds;
        const std::vector<std::string>& words;
    };
    const File files[] = {
        {"tests/fixtures/each_kind_by_ezdxf_r2000.dxf", kinds, words},
        {"tests/fixtures/each_kind_by_ezdxf_r2010.dxf", kinds, words},
        {"tests/fixtures/each_kind_by_ezdxf_r2018.dxf", laterKinds, laterWords},
    };
    for (const auto& [path, expected, expectedWords] : files) {
        SCOPED_TRACE(path);
        const Drawing drawing = OpenDrawing(path, report_);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(expectedWords));
        const auto ids = drawing->modelSpaceIds();
        ASSERT_EQ(ids.size(), expected.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(expected[i]);
            EXPECT_EQ(std::wstring_view(TAcDbObjectPtr<AcDbEntity>(ids[i])->isA()->dxfName()), FromUtf8(expected[i]));
            EXPECT_THAT(report_.warnings, Each(Not(HasSubstr(expected[i]))));
        }
        // The first save may differ from the file, which holds records that the writer makes anew, but a save of it
        // opened again is the same: the writer's records keep their handles.
        const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
        const Drawing reopened = Decode(saved, DrawingFormat::kDxf);
        ASSERT_NE(reopened, nullptr) << report_.error;
        EXPECT_EQ(Encode(*reopened, DrawingFormat::kDxf), saved);
    }
}

struct BlockReferenceCase {
    std::string groups;  ///< After the record's handle, to its end.
    std::string warning;
    std::string saved;  ///< What the record is written back as after its owner, to the next record.
};

// A new block reference's defaults would name no block: one whose record lacks its block, cut short before its marker,
// at it or later, or naming a block without a name, is kept as it came and written back so.
// One that lacks only its position stands at the origin, with a new one's scale, rotation and extrusion, which a file
// may leave out; one whose data end at its block's name, also before extended data, has lost what followed it, each of
// those that it lacks. Either
// saves as what opens again with the same word and saves alike.
TEST_F(BadFile, ABlockReferenceThatLacksItsBlockOrPositionIsNamed) {
    const std::string kept = "; it is kept as it came and written back so";
    const std::string lostBoth = ": its block and position are lost" + kept;
    const std::string atOrigin = " 10\n0\n 20\n0\n 30\n0\n 41\n1\n 42\n1\n 43\n1\n 50\n0\n210\n0\n220\n0\n230\n1\n";
    const std::string endsAtName = "its data end at its block's name (group 2): ";
    const std::string allLost =
        "its position (group 10), scale (groups 41 to 43), rotation (group 50) and extrusion "
        "(group 210) are lost; it is at the origin, with a new one's scale, rotation and "
        "extrusion";
    const BlockReferenceCase cases[] = {
        {"100\nAcDbEntity\n8\n0\n", "it ends before its subclass marker \"AcDbBlockReference\"" + lostBoth,
         "100\nAcDbEntity\n  8\n0\n"},
        {"100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n",
         "it ends at its subclass marker \"AcDbBlockReference\"" + lostBoth,
         "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n"},
        {"100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n10\n1\n20\n2\n30\n0\n", "its block (group 2) is lost" + kept,
         "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n 10\n1\n 20\n2\n 30\n0\n"},
        {"100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\n\n10\n1\n20\n2\n30\n0\n",
         "its block (group 2) is lost" + kept,
         "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n\n 10\n1\n 20\n2\n 30\n0\n"},
        {"100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nB\n", endsAtName + allLost,
         "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nB\n" + atOrigin},
        {"8\n0\n2\nB\n", endsAtName + allLost, "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nB\n" + atOrigin},
        {"100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nB\n1001\nAPP\n1000\nx\n", endsAtName + allLost,
         "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nB\n" + atOrigin + "1001\nAPP\n1000\nx\n"},
        {"100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nB\n42\n2\n",
         "its position (group 10) is lost; it is at the origin",
         "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nB\n 10\n0\n 20\n0\n 30\n0\n 41\n1\n 42\n2\n 43\n1\n "
         "50\n0\n210\n0\n"
         "220\n0\n230\n1\n"},
        {"100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n41\n2\n210\n0\n220\n0\n230\n1\n2\nB\n",
         endsAtName + "its position (group 10) and rotation (group 50) are lost; it is at the origin, with a new one's "
                      "rotation",
         "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nB\n 10\n0\n 20\n0\n 30\n0\n 41\n2\n 42\n1\n 43\n1\n "
         "50\n0\n210\n0\n"
         "220\n0\n230\n1\n"},
    };
    for (const BlockReferenceCase& each : cases) {
        SCOPED_TRACE(each.groups);
        const Drawing drawing = Decode(
            "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\nA\n" + each.groups + "0\nENDSEC\n0\nEOF\n", DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray({"INSERT #A: " + each.warning}));
        const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
        const std::string owner = HandleText(drawing->modelSpaceId().handle());
        EXPECT_THAT(saved, HasSubstr("\n  0\nINSERT\n  5\nA\n330\n" + owner + "\n" + each.saved + "  0\nENDSEC\n"));
        const Drawing again = Decode(saved, DrawingFormat::kDxf);
        ASSERT_NE(again, nullptr) << report_.error;
        const bool isKept = each.warning.ends_with(kept);
        EXPECT_THAT(report_.warnings,
                    ElementsAreArray(isKept ? std::vector{"INSERT #A: " + each.warning} : std::vector<std::string>{}));
        EXPECT_EQ(Encode(*again, DrawingFormat::kDxf), saved);
    }
}

// A block reference with another subclass's marker in place of its own is kept as it came, and named by that marker,
// but for a grid of references, whose marker is its own: it is of another form, and named as such.
TEST_F(BadFile, ABlockReferenceWithAnotherSubclassMarkerIsNamedByIt) {
    const auto insert = [](const std::string& marker) {
        return "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\nA\n100\nAcDbEntity\n8\n0\n100\n" + marker +
               "\n2\nB\n70\n2\n71\n3\n10\n1\n20\n2\n30\n0\n0\nENDSEC\n0\nEOF\n";
    };
    const std::string missing = "INSERT #A: its subclass marker \"AcDbBlockReference\" is missing before group 100 ";
    const std::string kept = "; it is kept as it came and written back so";
    const Drawing drawing = Decode(insert("AcDbOther"), DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    // The marker is on line 13, after the type's line 6, the handle's 7 and 8, and the entity's four lines.
    EXPECT_THAT(report_.warnings, ElementsAre(missing + "\"AcDbOther\" at line 13" + kept));
    const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
    EXPECT_THAT(saved, HasSubstr("100\nAcDbOther\n  2\nB\n 70\n2\n 71\n3\n"));
    ASSERT_NE(Decode(saved, DrawingFormat::kDxf), nullptr) << report_.error;
    EXPECT_THAT(report_.warnings, ElementsAre(AllOf(StartsWith(missing + "\"AcDbOther\" at line "), EndsWith(kept))));

    ASSERT_NE(Decode(insert("AcDbMInsertBlock"), DrawingFormat::kDxf), nullptr) << report_.error;
    EXPECT_THAT(report_.warnings, ElementsAre("INSERT is of a newer version or form and is kept as a proxy"));
}

// Kept as it came, a block reference in the form of R12 that names no block would be written back without the subclass
// markers that R2018 demands of every entity: it is not kept, and is named by its handle, or by the line of its type
// where it has none. The line after it stays.
TEST_F(BadFile, ABlockReferenceOfTheFormOfR12ThatNamesNoBlockIsNotKept) {
    const std::string since = " in the form of R12, since its block (group 2) is lost";
    const std::pair<std::string, std::string> cases[] = {
        {"5\nA\n8\n0\n10\n1\n20\n2\n30\n0\n", "not kept: INSERT #A" + since},
        {"8\n0\n2\n\n10\n1\n20\n2\n30\n0\n", "not kept: INSERT at line 6" + since},
    };
    for (const auto& [groups, warning] : cases) {
        SCOPED_TRACE(groups);
        const Drawing drawing =
            Decode("0\nSECTION\n2\nENTITIES\n0\nINSERT\n" + groups +
                       "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n",
                   DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray({warning}));
        const auto ids = drawing->modelSpaceIds();
        ASSERT_EQ(ids.size(), 1);
        EXPECT_EQ(ids[0].objectClass(), AcDbLine::desc());
        EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), Not(HasSubstr("INSERT")));
    }
}

TEST_F(BadFile, ADxfFileCutAnywhereIsCalledTruncated) {
    // Past the last section's ENDSEC only the file's end is lost, which opens with a warning (below).
    const std::size_t lastEnd = dxf_.rfind("ENDSEC") + std::string_view("ENDSEC").size();
    for (std::size_t size = 60; size < lastEnd; size += 7) {
        const std::string_view cut = std::string_view(dxf_).substr(0, size);
        // Its last line is the one that its last line feed ends, or the part of a line after it.
        const auto lastLine = std::ranges::count(cut, '\n') + (cut.ends_with('\n') ? 0 : 1);
        ASSERT_THAT(ErrorOf(cut, DrawingFormat::kDxf),
                    StartsWith("it is truncated: it ends at line " + std::to_string(lastLine) + ", "))
            << size;
    }
}

// A text that is not UTF-8 in a file whose form is UTF-8 is named where it stands, and kept with U+FFFD in its place. A
// file of the code-page form, before R2007 and with no code page of UTF-8, has its text in the code page that its
// header names, and is read in it: only a byte that begins no character of it is named, where it stands, as not of the
// code page. A code page that the header does not name, or that the host cannot read, leaves one word for the file.
TEST_F(BadFile, EachTextThatIsNotUtf8IsNamedByItsRecordAndLine) {
    // Twelve lines of header, eight of them the variables, then the entities: the text's string follows its code at
    // line 37, and the line's layer follows its code at line 45.
    const auto file = [](std::string_view variables) {
        return "0\nSECTION\n2\nHEADER\n" + std::string(variables) +
               "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
               "0\nTEXT\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\nMa\xdf 5\n"
               "0\nLINE\n5\n2B\n100\nAcDbEntity\n8\nGr\xf6\xdf"
               "e\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
               "0\nENDSEC\n0\nEOF\n";
    };
    const std::string r2018 = "9\n$ACADVER\n1\nAC1032\n";
    const std::string r2000 = "9\n$ACADVER\n1\nAC1015\n";
    const std::string units = "9\n$INSUNITS\n70\n4\n";
    const std::string ansi = "9\n$DWGCODEPAGE\n3\nANSI_1252\n";
    // Each byte that begins no character of UTF-8 with the bytes after it stands as one U+FFFD.
    const std::string kept = "\", with U+FFFD in place of what is not";
    const std::string text =
        "TEXT #2A: group 1 at line 37 holds a text that is not UTF-8: it is kept as \"Ma\uFFFD 5" + kept;
    const std::string layer =
        "LINE #2B: group 8 at line 45 holds a text that is not UTF-8: it is kept as \"Gr\uFFFD\uFFFDe" + kept;
    const std::string codePage = "not kept: characters that are not UTF-8";
    const struct {
        std::string variables;
        std::vector<std::string> warnings;
        std::wstring text = L"Ma\uFFFD 5";
        std::wstring layer = L"Gr\uFFFD\uFFFDe";
    } cases[] = {
        {r2018 + units, {layer, text}},
        // R2007 and later are UTF-8 whatever their code page says, and so is an earlier file whose code page is UTF-8.
        {r2018 + ansi, {layer, text}},
        {r2000 + "9\n$DWGCODEPAGE\n3\nUTF8\n", {layer, text}},
        {r2000 + units, {codePage}},
        {units + "9\n$MEASUREMENT\n70\n1\n", {codePage}},
        {r2000 + "9\n$DWGCODEPAGE\n3\nANSI_9999\n", {codePage}},
        // In ANSI_1252 each byte is a letter: DF is ß, F6 ö.
        {r2000 + ansi, {}, L"Ma\u00DF 5", L"Gr\u00F6\u00DFe"},
        // In ANSI_936 (GBK) F6 DF is one character, U+9C9E; DF begins none with the blank after it.
        {r2000 + "9\n$DWGCODEPAGE\n3\nANSI_936\n",
         {"TEXT #2A: group 1 at line 37 holds a text that is not of its code page ANSI_936: it is kept as \"Ma\uFFFD "
          "5" +
          kept},
         L"Ma\uFFFD 5",
         L"Gr\u9C9Ee"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.variables);
        const Drawing drawing = Decode(file(each.variables), DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
        const auto ids = drawing->modelSpaceIds();
        ASSERT_EQ(ids.size(), 2);
        EXPECT_EQ(std::wstring_view(TAcDbObjectPtr<AcDbText>(ids[0])->textString()), each.text);
        EXPECT_EQ(std::wstring_view(TAcDbObjectPtr<AcDbLine>(ids[1])->layer()), each.layer);
    }
    // A text that no reader of a record reads as one, such as that of a header variable that the host does not keep,
    // is named where it stands.
    ASSERT_NE(Decode(file(r2018 + "9\n$PROJECTNAME\n1\nP\xff\n"), DrawingFormat::kDxf), nullptr);
    EXPECT_THAT(report_.warnings,
                ElementsAre(layer, text, "not kept: the header variables other than the UCS",
                            "the header variable $PROJECTNAME: group 1 at line 11 holds a text that is not UTF-8"));
}

// A table holds a name once: a record whose name another before it has is not kept, and what names it has the other.
// Two names that differ in the file, and are made one by U+FFFD, which stands for what is no character in each, are
// named so. After ten lines of header, each layer's name follows its code at line 27 and 43.
TEST_F(BadFile, ARecordWhoseNameAnotherHasIsNamedWithThatOne) {
    const auto file = [](std::string_view first, std::string_view second) {
        std::string layers;
        for (const auto& [handle, name] : {std::pair{"A", first}, std::pair{"B", second}}) {
            layers += "0\nLAYER\n5\n" + std::string(handle) +
                      "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n" + std::string(name) +
                      "\n70\n0\n62\n1\n6\nContinuous\n";
        }
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" +
               layers + "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    };
    const std::string kept = "; it is not kept, and what names it has LAYER ";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {file("L", "M"), {}},
        {file("L", "L"), {"LAYER \"L\" #B: its name is that of LAYER \"L\" #A" + kept + "\"L\" #A in its place"}},
        // CB and C5 each begin a character of UTF-8 that the next byte does not go on with.
        {file("\xcb\xcd", "\xcb\xc5"),
         {"LAYER \"\uFFFD\uFFFD\" #A: group 2 at line 27 holds a text that is not UTF-8: it is kept as "
          "\"\uFFFD\uFFFD\", with U+FFFD in place of what is not",
          "LAYER \"\uFFFD\uFFFD\" #B: group 2 at line 43 holds a text that is not UTF-8: it is kept as "
          "\"\uFFFD\uFFFD\", with U+FFFD in place of what is not",
          "LAYER \"\uFFFD\uFFFD\" #B: its name, group 2 at line 43, differs in the file from that of LAYER "
          "\"\uFFFD\uFFFD\" #A, but is the same once U+FFFD stands in each for what is no character" +
              kept + "\"\uFFFD\uFFFD\" #A in its place"}},
    };
    for (const auto& [bytes, warnings] : cases) {
        SCOPED_TRACE(bytes);
        const Drawing drawing = Decode(bytes, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(warnings));
    }
}

// What names such a record by its handle, here a record of an unknown class after ten lines of header and the two
// layers of 16 lines each, its reference at line 67, names the record itself, which is not kept: it is named, and null.
TEST_F(BadFile, AReferenceByHandleToARecordWhoseNameAnotherHasIsNamed) {
    std::string layers;
    for (const char* handle : {"A", "B"}) {
        layers += "0\nLAYER\n5\n" + std::string(handle) +
                  "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nL\n70\n0\n62\n1\n6\nContinuous\n";
    }
    const Drawing drawing =
        Decode("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" +
                   layers +
                   "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nFOO\n5\nC\n100\nAcDbEntity\n100\nAcDbFoo\n340\nB"
                   "\n0\nENDSEC\n0"
                   "\nEOF\n",
               DrawingFormat::kDxf);
    EXPECT_THAT(report_.warnings,
                ElementsAre("FOO #C: the reference 340 \"B\" at line 67 is to LAYER \"L\" #B, which is not kept; it is "
                            "null now",
                            "FOO is of an unknown class and is kept as a proxy",
                            "LAYER \"L\" #B: its name is that of LAYER \"L\" #A; it is not kept, and what names it has "
                            "LAYER \"L\" #A in its place"));
    EXPECT_THAT(Encode(*drawing, DrawingFormat::kDxf), HasSubstr("\n100\nAcDbFoo\n340\n0\n"));
}

// Each record whose name one before it has finds that one by its id, whatever the number of records before it: a
// table of 20,000 layers each given twice opens in time in proportion to its records, timed against a sound table of
// as many, each the least of a few opens in one run, since a busy machine only ever adds to them.
TEST_F(BadFile, ManyRecordsWhoseNamesOthersHaveAreNamedInTimeInProportionToThem) {
    constexpr int kNames = 20'000;
    const auto handle = [](int record) {
        std::ostringstream hex;
        hex << std::uppercase << std::hex << 0x100 + record;
        return hex.str();
    };
    const auto file = [&](bool isDamaged) {
        std::string layers;
        for (int record = 0; record < 2 * kNames; ++record) {
            const int name = isDamaged ? record % kNames : record;
            layers += "0\nLAYER\n5\n" + handle(record) +
                      "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nL" + std::to_string(name) +
                      "\n70\n0\n62\n1\n6\nContinuous\n";
        }
        return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layers + "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    };
    const double sound = LeastTimeToDecode(file(false));
    EXPECT_THAT(report_.warnings, IsEmpty());
    const double damaged = LeastTimeToDecode(file(true));
    ASSERT_EQ(report_.warnings.size(), static_cast<std::size_t>(kNames));
    EXPECT_THAT(report_.warnings, Contains("LAYER \"L" + std::to_string(kNames - 1) + "\" #" + handle(2 * kNames - 1) +
                                           ": its name is that of LAYER \"L" + std::to_string(kNames - 1) + "\" #" +
                                           handle(kNames - 1) + "; it is not kept, and what names it has LAYER \"L" +
                                           std::to_string(kNames - 1) + "\" #" + handle(kNames - 1) + " in its place"));
    constexpr double kMostRatio = 3;
    EXPECT_LT(damaged / sound, kMostRatio) << sound << " s sound, " << damaged << " s damaged";
}

// A block is found by its name, also by what the file does not hold, such as a module that finds the parts of its
// symbols by theirs: a block whose name is kept with U+FFFD is named for that too. Its record's name follows its code
// at line 27, its beginning's at line 47.
TEST_F(BadFile, ABlockWhoseNameIsNotUtf8IsNamedForWhatLooksItUpByName) {
    const auto file = [](std::string_view name) {
        const std::string block(name);
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_"
               "RECORD\n0\n"
               "BLOCK_RECORD\n5\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n" +
               block +
               "\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nB\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBeg"
               "in\n2\n" +
               block + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + block +
               "\n1\n\n0\nENDBLK\n5\nC\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n0\nEOF\n";
    };
    ASSERT_NE(Decode(file("KB"), DrawingFormat::kDxf), nullptr) << report_.error;
    EXPECT_THAT(report_.warnings, IsEmpty());
    ASSERT_NE(Decode(file("K\xff"
                          "B"),
                     DrawingFormat::kDxf),
              nullptr)
        << report_.error;
    const std::string kept =
        " holds a text that is not UTF-8: it is kept as \"K\uFFFDB\", with U+FFFD in place of what is not";
    EXPECT_THAT(
        report_.warnings,
        ElementsAre("BLOCK #B: group 2 at line 47" + kept + "; so is the same text in 1 more place",
                    "BLOCK_RECORD \"K\uFFFDB\" #A: group 2 at line 27" + kept,
                    "BLOCK_RECORD \"K\uFFFDB\" #A: its name is kept with U+FFFD in place of what is no character, "
                    "and what looks the block up by the name that the file gives it does not find it"));
}

// A polyline kept as it came, on a layer whose name is not UTF-8, is written back on the layer as it is kept, with
// U+FFFD, its head, its vertex and its end with it, and so the four places are counted with the line's, the first, at
// line 21, and none is named apart; an ezdxf reading of the save finds them all on the one layer that it holds.
TEST_F(BadFile, ARecordKeptAsItCameOnALayerThatIsNotUtf8StaysOnTheLayerAsItIsKept) {
    const std::string gbk = "\xcb\xcd\xb7\xe7";  // As in the test below.
    const std::string kept = "\uFFFD\u0377\uFFFD";
    const std::string file =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2A\n"
        "100\nAcDbEntity\n8\n" +
        gbk + "\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nPOLYLINE\n5\n2B\n100\nAcDbEntity\n8\n" +
        gbk + "\n100\nAcDb3dPolyline\n66\n1\n70\n8\n0\nVERTEX\n5\n2C\n100\nAcDbEntity\n8\n" + gbk +
        "\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n1\n20\n2\n30\n3\n70\n32\n0\nSEQEND\n5\n2D\n100\n"
        "AcDbEntity\n8\n" +
        gbk + "\n0\nENDSEC\n0\nEOF\n";
    const Drawing drawing = Decode(file, DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    EXPECT_THAT(report_.warnings,
                ElementsAre("LINE #2A: group 8 at line 21 holds a text that is not UTF-8: it is kept as \"" + kept +
                                "\", with U+FFFD in place of what is not; so is the same text in 3 more places",
                            "POLYLINE is of an unknown class and is kept as a proxy"));
    const std::string saved = Encode(*drawing, DrawingFormat::kDxf);
    EXPECT_THAT(saved, Not(HasSubstr(gbk)));
    EXPECT_TRUE(PassesAudit(
        *drawing,
        {"'" + kept + "' in [layer.dxf.name for layer in doc.layers]", "first('POLYLINE').dxf.layer == '" + kept + "'",
         "[vertex.dxf.layer for vertex in first('POLYLINE').vertices] == ['" + kept + "']",
         "first('POLYLINE').seqend.dxf.layer == '" + kept + "'"}));
}

// The same text that is not UTF-8 in many places, such as the name of a layer that every entity is on, is named once by
// its first place, with the number of the others, and they are told apart in a time in proportion to them.
TEST_F(BadFile, ATextThatIsNotUtf8InManyPlacesIsNamedOnceWithTheirNumber) {
    // Ten lines of header, and the entities' start in four more; each line is 22 lines long, its layer's code at its
    // seventh, and the header variable's value at line 11.
    const auto file = [](int lines, std::string_view layer, std::string_view variables = {}) {
        std::string entities;
        for (int line = 0; line < lines; ++line) {
            std::ostringstream handle;
            handle << std::hex << std::uppercase << 0x2A + line;
            entities += "0\nLINE\n5\n" + handle.str() + "\n100\nAcDbEntity\n8\n" + std::string(layer) +
                        "\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
        }
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n" + std::string(variables) +
               "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    };
    // "送风" in GBK: CB is followed by no continuation byte, CD B7 is a character of UTF-8 (U+0377), and E7 begins one
    // that the text's end cuts short.
    const std::string gbk = "\xcb\xcd\xb7\xe7";
    const auto layer = [](int line) {
        return "LINE #2A: group 8 at line " + std::to_string(line) +
               " holds a text that is not UTF-8: it is kept as \"\uFFFD\u0377\uFFFD\", with U+FFFD in place of what is "
               "not";
    };
    const std::string twoVariables = "9\n$PROJECTNAME\n1\n" + gbk + "\n9\n$TITLE\n1\n" + gbk + "\n";
    const std::string project = "the header variable $PROJECTNAME: group 1 at line 11 holds a text that is not UTF-8";
    const std::string notKept = "not kept: the header variables other than the UCS";
    struct Case {
        int lines;
        std::string variables;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {1, {}, {layer(21)}},
        {2, {}, {layer(21) + "; so is the same text in 1 more place"}},
        {5, {}, {layer(21) + "; so is the same text in 4 more places"}},
        // A text that no reader reads as one is counted likewise, apart from those that a reader named. Each variable
        // takes four lines.
        {2,
         twoVariables,
         {layer(29) + "; so is the same text in 1 more place", notKept, project + "; so does 1 more place"}},
        {1, twoVariables + "9\n$AUTHOR\n1\n" + gbk + "\n", {layer(33), notKept, project + "; so do 2 more places"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.variables + std::to_string(each.lines));
        ASSERT_NE(Decode(file(each.lines, gbk, each.variables), DrawingFormat::kDxf), nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray(each.warnings));
    }
    // Telling each place from those named before by a walk over them costs a time that grows with the square of the
    // places: with these, more than ten times the time of the sound file, where naming the texts costs about twice.
    constexpr int kLines = 60000;
    const double sound = LeastTimeToDecode(file(kLines, "\xe9\x80\x81\xe9\xa3\x8e"));
    EXPECT_THAT(report_.warnings, IsEmpty());
    const double damaged = LeastTimeToDecode(file(kLines, gbk));
    EXPECT_THAT(report_.warnings,
                ElementsAre(layer(21) + "; so is the same text in " + std::to_string(kLines - 1) + " more places"));
    constexpr double kMostRatio = 5;
    EXPECT_LT(damaged / sound, kMostRatio) << sound << " s sound, " << damaged << " s damaged";
}

TEST_F(BadFile, ADxfFileCutShortNamesTheRecordThatItEndsIn) {
    // Ten lines of header, and the entities' start in four more; the line has its handle at line 18.
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
    const std::string entities = header + "0\nSECTION\n2\nENTITIES\n";
    const std::string line = entities + "0\nLINE\n5\n2A\n8\n0\n10\n";
    const std::pair<std::string, std::string> cases[] = {
        {header.substr(0, header.find("4\n")), "it ends at line 7, inside the header variable $INSUNITS"},
        {header + "0\nSECTION\n", "it ends at line 12, after the section HEADER"},
        {entities, "it ends at line 14, inside the section ENTITIES"},
        {entities + "0\nLINE\n8\n0\n", "it ends at line 18, inside LINE at line 16"},
        {line, "it ends at line 21, inside LINE #2A"},
        {line + "10", "it ends at line 22, inside LINE #2A"},
        {line + "1000\n21\n0\n31\n0\n0\nVERTEX\n", "it ends at line 28, inside LINE #2A"},
        {entities + "0\nLINE\n5\nZZ\n8\n", "it ends at line 19, inside LINE #ZZ"},
    };
    for (const auto& [text, where] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf(text, DrawingFormat::kDxf), "it is truncated: " + where);
    }
}

// The opening comment's lines are read as every other line: a file of ours keeps the handles of the records made up
// for it, and saves again as it came.
TEST_F(BadFile, OurDxfFileWithCrLineEndsOrBlanksAfterItsCodesSavesAsItCame) {
    const auto rewritten = [&](std::string_view codeEnd, std::string_view lineEnd) {
        std::string text;
        std::size_t line = 0;
        for (std::size_t at = 0; at < dxf_.size(); ++line) {
            const std::size_t feed = std::min(dxf_.find('\n', at), dxf_.size());
            text += dxf_.substr(at, feed - at);
            if (line % 2 == 0) text += codeEnd;
            if (feed < dxf_.size()) text += lineEnd;
            at = feed + 1;
        }
        return text;
    };
    for (const auto& [codeEnd, lineEnd] : {std::pair{"", "\r\n"}, {"  ", "\n"}, {" ", "\r\n"}}) {
        SCOPED_TRACE(testing::PrintToString(std::string(codeEnd) + lineEnd));
        const Drawing drawing = Decode(rewritten(codeEnd, lineEnd), DrawingFormat::kDxf);
        EXPECT_THAT(report_.warnings, IsEmpty());
        EXPECT_EQ(Encode(*drawing, DrawingFormat::kDxf), dxf_);
    }
}

TEST_F(BadFile, ADxfFileThatLacksOnlyItsEndOpensWithAWarning) {
    // Twenty lines of entities, a line among them, and the objects' start, in six more.
    const std::string entities = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string start = entities + "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n";
    const std::pair<std::string, std::string> cases[] = {
        {"0\nENDSEC\n", "the file ends at line 28 without EOF, after the section OBJECTS"},
        {"0\nENDSEC", "the file ends at line 28 without EOF, after the section OBJECTS"},
        {"0\nEOF\n", "the section OBJECTS lacks its ENDSEC before EOF at line 28"},
        {"0\nENDSEC\n0\n",
         "the file ends at line 29 with the group code 0 and no value, after the section OBJECTS, without EOF"},
        {"0\nENDSEC\n  0",
         "the file ends at line 29 with the group code 0 and no value, after the section OBJECTS, without EOF"},
    };
    for (const auto& [end, warning] : cases) {
        SCOPED_TRACE(end);
        const Drawing drawing = Decode(start + end, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray({warning}));
        const auto ids = drawing->modelSpaceIds();
        ASSERT_EQ(ids.size(), 1);
        EXPECT_EQ(ids[0].objectClass(), AcDbLine::desc());
    }
    // A record cut after a group may have lost more of itself: it is still refused.
    EXPECT_EQ(ErrorOf(entities, DrawingFormat::kDxf), "it is truncated: it ends at line 20, inside LINE at line 6");
    // After the last ENDSEC, a last line that is no group code is not taken for one.
    EXPECT_EQ(ErrorOf(start + "0\nENDSEC\nxyz", DrawingFormat::kDxf),
              "it is truncated: it ends at line 29, after the section OBJECTS");
}

TEST_F(BadFile, ADxfFileThatEndsAfterAnEarlierSectionIsTruncated) {
    // A header of R2000, whose objects follow its entities, in ten lines; each section after it starts four lines on.
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string tables = header + "0\nSECTION\n2\nTABLES\n";
    const std::string entities = header + "0\nSECTION\n2\nENTITIES\n" + line;
    const std::pair<std::string, std::string> cases[] = {
        // Whatever followed the section that the EOF closes is lost.
        {header.substr(0, header.find("0\nENDSEC")) + "0\nEOF\n", "it ends at line 10, inside the section HEADER"},
        {tables + "0\nEOF\n", "it ends at line 16, inside the section TABLES"},
        {entities + "0\nEOF\n", "it ends at line 32, inside the section ENTITIES"},
        {entities + "0\nENDSEC\n", "it ends at line 32, after the section ENTITIES"},
    };
    for (const auto& [text, where] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf(text, DrawingFormat::kDxf), "it is truncated: " + where);
    }
}

TEST_F(BadFile, OurDxfFileWhoseObjectsLackTheirRootDictionaryIsNamed) {
    // The objects' records cut away, as a file cut there and given its end again would have them.
    const auto withoutObjects = [](std::string_view text, std::string_view end) {
        const std::size_t objects = text.find("OBJECTS\n") + std::string_view("OBJECTS\n").size();
        return std::string(text.substr(0, objects)) + std::string(end);
    };
    const std::string lost =
        "the file lacks the root dictionary of its objects, which every file of ours has: what it named is lost";
    for (const std::string_view end : {"  0\nENDSEC\n  0\nEOF\n", "  0\nEOF\n"}) {
        SCOPED_TRACE(end);
        ASSERT_NE(Decode(withoutObjects(dxf_, end), DrawingFormat::kDxf), nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, Contains(lost));
    }
    // Nor may it lack a section: each lost after the last kept is named.
    const auto endingBefore = [&](std::string_view name) {
        const std::size_t section = dxf_.find("  0\nSECTION\n  2\n" + std::string(name) + "\n");
        EXPECT_NE(section, std::string::npos) << name;
        return dxf_.substr(0, section) + "  0\nEOF\n";
    };
    // The layers' plot style, the placeholder among the objects, went with them, and that is said once, for the file.
    const auto withoutHeader = [&](std::string text) {
        const std::size_t header = text.find("  0\nSECTION\n  2\nHEADER\n");
        const std::size_t end = text.find("  0\nENDSEC\n", header) + std::string_view("  0\nENDSEC\n").size();
        EXPECT_NE(header, std::string::npos);
        return text.erase(header, end - header);
    };
    const std::pair<std::string, std::string> sections[] = {
        {endingBefore("OBJECTS"),
         "the file lacks the section OBJECTS, which every file of ours has: what it held is lost"},
        {endingBefore("TABLES"),
         "the file lacks the sections TABLES, BLOCKS, ENTITIES and OBJECTS, which every file of ours has: what they "
         "held is lost"},
        {withoutHeader(endingBefore("OBJECTS")),
         "the file lacks the sections HEADER and OBJECTS, which every file of ours has: what they held is lost"},
    };
    for (const auto& [text, words] : sections) {
        SCOPED_TRACE(words);
        ASSERT_NE(Decode(text, DrawingFormat::kDxf), nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAre(words));
    }
    // Another writer's file, without our opening comment, may have no objects.
    const std::string other = dxf_.substr(dxf_.find('\n', dxf_.find('\n') + 1) + 1);
    ASSERT_NE(Decode(withoutObjects(other, "  0\nENDSEC\n  0\nEOF\n"), DrawingFormat::kDxf), nullptr) << report_.error;
    EXPECT_THAT(report_.warnings, Not(Contains(lost)));
}

TEST_F(BadFile, ADxfFileOfTheOldFormMayEndAfterItsEntities) {
    // The entities of a file of R12, or of one without a header, are its last section; it starts four lines on, and
    // its line in sixteen more.
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string r12 = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
    const std::string entities = "0\nSECTION\n2\nENTITIES\n" + line;
    const std::pair<std::string, std::string> cases[] = {
        {r12 + entities + "0\nENDSEC\n", "the file ends at line 32 without EOF, after the section ENTITIES"},
        {r12 + entities + "0\nEOF\n", "the section ENTITIES lacks its ENDSEC before EOF at line 32"},
        {entities + "0\nENDSEC\n", "the file ends at line 22 without EOF, after the section ENTITIES"},
        {entities + "0\nEOF\n", "the section ENTITIES lacks its ENDSEC before EOF at line 22"},
    };
    for (const auto& [text, warning] : cases) {
        SCOPED_TRACE(text);
        const Drawing drawing = Decode(text, DrawingFormat::kDxf);
        ASSERT_NE(drawing, nullptr) << report_.error;
        EXPECT_THAT(report_.warnings, ElementsAreArray({warning}));
        ASSERT_EQ(drawing->modelSpaceIds().size(), 1);
    }
}

TEST_F(BadFile, DamagePastTheChecksumIsSafe) {
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        std::string contents = drw_.substr(kDrwHeaderSize);
        contents[random() % contents.size()] = static_cast<char>(round % 2 ? random() : random() % 16);
        ExpectRefusedOrWhole(SealDrw(contents), DrawingFormat::kDrw);
    }
}

TEST_F(BadFile, ShuffledDxfGroupsAreSafe) {
    std::vector<std::string> lines;
    std::istringstream stream(dxf_);
    for (std::string line; std::getline(stream, line);) lines.push_back(line + '\n');
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // One group takes the value of another, and mostly its code too.
        auto damaged = lines;
        const std::size_t to = random() % (lines.size() / 2) * 2;
        const std::size_t from = random() % (lines.size() / 2) * 2;
        if (round % 3) damaged[to] = lines[from];
        damaged[to + 1] = lines[from + 1];
        std::string bytes;
        for (const std::string& line : damaged) bytes += line;
        ExpectRefusedOrWhole(bytes, DrawingFormat::kDxf);
    }
}

TEST_F(BadFile, AFailedSaveOrOpenNamesTheFileAndChangesNothing) {
    const Drawing drawing = Sample();
    const std::string path = folder_ / "a.drw";
    EXPECT_EQ(OpenDrawing(path, report_), nullptr);
    EXPECT_EQ(report_.error, "cannot open \"" + path + "\": No such file or directory");

    ASSERT_FALSE(WriteFileSafely(path, "old"));
    {
        const ScopedWriteFailure failure(1);
        EXPECT_EQ(SaveDrawing(*drawing, path).error, "cannot save \"" + path + "\": No space left on device");
    }
    const TAcDbObjectPtr<AcDbEntity> busy(drawing->modelSpaceIds().at(0), AcDb::kForWrite);
    EXPECT_THAT(SaveDrawing(*drawing, path).error, MatchesRegex("cannot save .* is still open for write"));
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

}  // namespace
