// The console's own promises: its values, its errors, and that a failed step changes nothing.
#include <cstdlib>
#include <fstream>

#include "support/console_test.h"

#include "cad/database/database.h"
#include "cad/database/resbuf.h"
#include "cad/editor/system_variables.h"
#include "kernel/globals.h"
#include "kernel/xdata_map.h"
#include "steps/objects.h"
#include "system/utf8.h"

namespace {

using testing::HasSubstr;

// The ends make a 3-4-5 triangle, so the line is 500 long and points on it come out as whole
// numbers. Tests below rely on its name as well as on its coordinates.
constexpr const char* kAddLine =
    R"({"do": "add", "as": "line", "primitive": {"type": "line", "points": [[0, 0, 0], [300, 400, 0]]}})";

using Steps = ConsoleTest;

// Each text is both the step's input and the expected answer, so it has to spell out every field
// that the answer gives, in the form in which the answer gives it.
TEST_F(Steps, EveryPrimitiveIsAnsweredAsItWasGivenAlsoAfterSavingInBothFormats) {
    const std::vector<std::string> primitives = {
        R"({"type": "point", "points": [[1, 2, 3]], "layer": "风管", "color": 3})",
        R"({"type": "line", "points": [[0, 0, 0], [3, 4, 5]], "linetype": "CENTER", "layer": "0", "color": 256})",
        R"({"type": "arc", "points": [[-5, 0, 2], [0, 5, 2], [5, 0, 2]]})",
        R"({"type": "face", "points": [[0, 0, 0], [1, 0, 0], [1, 1, 1], [0, 1, 1]]})",
        R"({"type": "solid", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]]})",
        R"({"type": "circle", "center": [1, 2, 3], "normal": [1, 0, 0], "radius": 4})",
        R"({"type": "ellipse", "center": [1, 2, 3], "normal": [0, 0, 1], "major": [0, 8, 0], "ratio": 0.5, "params": [1, 2]})",
        R"({"type": "polyline", "points": [[0, 7, 0], [4, 7, 0], [4, 7, 3]], "bulges": [0, 0.5, 0], "closed": true,
            "normal": [0, 1, 0], "widths": [1, 0, 2]})",
        R"({"type": "polyline", "points": [[0, 0, 5], [4, 0, 5]], "closed": false, "width": 2})",
        R"({"type": "polyline", "points": [[0, 0, 0], [6, 0, 0]], "bulges": [0, 0], "closed": false,
            "normal": [0, 0, 1], "widths": [0, 0], "endWidths": [3, 0]})",
        R"({"type": "text", "text": "送风 %%C200", "at": [1, 2, 0], "height": 350, "rotation": 1.5})",
        R"({"type": "insert", "block": "mark", "at": [1, 2, 3], "scale": [-1, 2, 3], "rotation": 0.5})",
        R"({"type": "hatch", "points": [[0, 0, 1], [4, 0, 1], [0, 3, 1]]})",
    };
    // The insert among the primitives refers to this block by name, so the block has to be there
    // before the loop adds it.
    Do(R"({"do": "block", "name": "mark", "entities": [$1]})", primitives[1]);
    for (int i = 0; i < std::ssize(primitives); ++i)
        Do(R"({"do": "add", "as": "$1", "primitive": $2})", i, primitives[i]);
    // The empty format checks the drawing before it is saved. The drawing is not built anew
    // between rounds, so the dxf round works on what the drw round left, and a loss in either
    // shows.
    for (const std::string format : {"", "drw", "dxf"}) {
        if (!format.empty()) SaveAndOpen(format);
        for (int i = 0; i < std::ssize(primitives); ++i) {
            // The objects are asked for by the names given when they were added, so the names have
            // to survive both formats too. The answer is a list, and the brackets demand exactly
            // one primitive in it.
            EXPECT_THAT(Ask(std::to_string(i), "draw2d"), JsonNear("[" + primitives[i] + "]")) << format;
        }
    }
}

TEST_F(Steps, AWblockBringsEachEntitysExtensionDictionaryAlongOwnedByItsCopy) {
    // Another program gave the line, the duct and the line in the block each a dictionary with a record of its own.
    Do(R"({"do": "add", "as": "duct", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
            "Start": [0, 0, 3000], "End": [4000, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}}
          {"do": "block", "name": "B", "entities": [{"type": "line", "points": [[0, 0, 0], [10, 0, 0]]}]}
          {"do": "add", "as": "ref", "primitive": {"type": "insert", "block": "B", "at": [0, 900, 0]}}
          {"do": "add", "as": "line", "primitive": {"type": "line", "points": [[0, 500, 0], [10, 500, 0]]}}
          {"do": "save", "path": "$1"})",
       TempPath("plain.dxf"));
    // The drawing is saved plain, a Python script adds the dictionaries to a copy, and the copy is
    // opened, so what is tested are records that this program did not make itself.
    const std::string foreign = TempPath("foreign.dxf");
    // The script's path is relative, so the tests have to be run from the folder that holds the
    // tests directory.
    ASSERT_EQ(std::system(Fill("/usr/bin/python3 tests/interchange/add_extension_dictionaries.py $1 $2",
                               TempPath("plain.dxf"), foreign)
                              .c_str()),
              0);
    Do(R"({"do": "open", "path": "$1"})", foreign);
    // The audit also fails where an object has two owners.
    const auto passesAudit = [](const std::string& path, const std::vector<std::string>& checks) {
        // Each check is a Python expression handed over as one argument in double quotes, which is
        // why the expressions themselves use single quotes.
        std::string command = "/usr/bin/python3 tests/platform/files/audit_dxf.py " + path;
        for (const std::string& check : checks) command += " \"" + check + '"';
        return std::system(command.c_str()) == 0;
    };
    // Each record holds the type name of the entity that it was given to, so a dictionary that
    // lands on an object of another type is told apart from the right one.
    const std::string line = "first('LINE').get_extension_dict()['MINE'].tags[0].value == 'LINE'";
    const std::string duct = "first('VYX_DBHVACDUCT').get_extension_dict()['MINE'].tags[0].value == 'VYX_DBHVACDUCT'";
    const std::string inBlock =
        "doc.blocks.get('B').query('LINE').first.get_extension_dict()['MINE'].tags[0].value == 'LINE'";
    // Counting the records in the whole file catches what the other checks pass over: records of
    // objects that were not asked for, or one brought along twice.
    const auto records = [](int count) { return "len(doc.objects.query('XRECORD')) == " + std::to_string(count); };
    // The reference has no dictionary of its own here; it brings the block's definition, and with
    // that the one record of the line inside. Everything together has to give 1 + 1 + 1 = 3
    // records.
    const struct {
        std::string of;
        std::vector<std::string> checks;
    } cases[] = {
        {R"("line")", {line, records(1)}},
        {R"("duct")", {duct, records(1)}},
        {R"("ref")", {inBlock, records(1)}},
        {R"("*")", {line, duct, inBlock, records(3)}},
    };
    for (const auto& [of, checks] : cases) {
        // Every case writes over the same file, and the audit runs before the next case does so.
        const std::string path = TempPath("written.dxf");
        Do(R"({"do": "wblock", "of": $1, "path": "$2"})", of, path);
        EXPECT_TRUE(passesAudit(path, checks)) << of;
    }
    // The originals keep their own.
    Do(R"({"do": "save", "path": "$1"})", TempPath("kept.dxf"));
    // This save comes after all four extracts, so a dictionary that was moved into a written file
    // instead of being copied would be missing here.
    EXPECT_TRUE(passesAudit(TempPath("kept.dxf"), {line, duct, inBlock, records(3)}));
}

// None of the layer, the block and the text style is selected by itself. They come along because a
// line, a reference and a text use them, and their dictionaries have to follow by the same way.
TEST_F(Steps, AWblockBringsTheExtensionDictionariesOfTheLayerBlockAndTextStyleThatItCopies) {
    // Another program's layer, block and text style each have a dictionary with a record, and so has the line on the
    // layer; the reference and the text use the other two.
    constexpr const char* kMakeFile = R"py(/usr/bin/python3 -c "import ezdxf, sys
doc = ezdxf.new('R2018')
model = doc.modelspace()
doc.layers.add('L1').new_extension_dict().add_xrecord('MINE').extend([(1, 'layer')])
block = doc.blocks.new('B2')
block.add_circle((0, 0), 1)
block.block_record.new_extension_dict().add_xrecord('MINE').extend([(1, 'block')])
doc.styles.new('S1', dxfattribs={'font': 'arial.ttf'}).new_extension_dict().add_xrecord('MINE').extend([(1, 'style')])
model.add_line((0, 0), (1, 0), dxfattribs={'layer': 'L1'}).new_extension_dict().add_xrecord('MINE').extend([(1, 'line')])
model.add_blockref('B2', (5, 5))
model.add_text('t', dxfattribs={'style': 'S1'})
doc.saveas(sys.argv[1])" $1)py";
    const std::string foreign = TempPath("records.dxf");
    // The Python text stands in double quotes for the shell and so keeps to single quotes itself.
    // The path is filled in for $1 before the shell sees the command, and Python reads it as its
    // first argument.
    ASSERT_EQ(std::system(Fill(kMakeFile, foreign).c_str()), 0);
    const std::string written = TempPath("written.dxf");
    Do(R"({"do": "open", "path": "$1"}
          {"do": "wblock", "of": "*", "path": "$2"})",
       foreign, written);
    // The four records belong to the layer, the block, the text style and the line. The block's
    // dictionary hangs on its block record, so it is looked up there and not on the block's layout
    // of entities.
    constexpr const char* kAudit =
        R"(/usr/bin/python3 tests/platform/files/audit_dxf.py $1 )"
        R"("doc.layers.get('L1').get_extension_dict()['MINE'].tags[0].value == 'layer'" )"
        R"("doc.blocks.get('B2').block_record.get_extension_dict()['MINE'].tags[0].value == )"
        R"('block'" "doc.styles.get('S1').get_extension_dict()['MINE'].tags[0].value == )"
        R"('style'" "len(doc.objects.query('XRECORD')) == 4")";
    EXPECT_EQ(std::system(Fill(kAudit, written).c_str()), 0);
}

// Pasting is held to the opposite of what an extract does: the copied text comes without its
// dictionary, while the original keeps its own.
TEST_F(Steps, APasteBringsNoExtensionDictionaryAlsoOfARecordKeptAsItCameInsideAPastedBlock) {
    // Another program's anonymous block holds a text of a kind kept as it came, which owns a dictionary with a record.
    constexpr const char* kMakeFile = R"py(/usr/bin/python3 -c "import ezdxf, sys
doc = ezdxf.new('R2018')
block = doc.blocks.new_anonymous_block('U')
block.add_mtext('in block').new_extension_dict().add_xrecord('MINE').extend([(1, 'MTEXT')])
block.add_line((0, 0), (5, 0))
doc.modelspace().add_blockref(block.name, (100, 0))
doc.saveas(sys.argv[1])" $1)py";
    const std::string foreign = TempPath("kept.dxf");
    ASSERT_EQ(std::system(Fill(kMakeFile, foreign).c_str()), 0);
    // The paste takes in the reference, and with it the anonymous block that holds the text, so
    // the saved file has two such blocks.
    Do(R"({"do": "open", "path": "$1"}
          {"do": "paste", "of": "*", "by": [0, 500, 0], "as": ["pasted"]}
          {"do": "save", "path": "$2"})",
       foreign, TempPath("pasted.dxf"));
    // Two texts, one in each block, and only the original's dictionary and record.
    constexpr const char* kAudit = R"(/usr/bin/python3 tests/platform/files/audit_dxf.py $1 "$2(True) == 1" )"
                                   R"("$2(False) == 1" "len(doc.objects.query('XRECORD')) == 1")";
    // The text ends in the name of the list's count method, and the audit supplies the argument.
    // With the original and the pasted text the list holds one True and one False, so both counts
    // are 1; a dictionary pasted along would make them 2 and 0.
    const std::string texts = "[e.has_extension_dict for b in doc.blocks for e in b.query('MTEXT')].count";
    EXPECT_EQ(std::system(Fill(kAudit, TempPath("pasted.dxf"), texts).c_str()), 0);
}

TEST_F(Steps, AWblockNamesAnObjectThatARecordInAnExtensionDictionaryRefersToAndTheFileLacks) {
    // The handle is kept from the first step on. The message expected further down names it, so it
    // has to stay the same through the save, the other program and the opening.
    const std::string other = Do(R"({"do": "add", "as": "near", "primitive": {"type": "line",
            "points": [[0, 0, 0], [10, 0, 0]]}})")["handle"]
                                  .Text();
    Do(R"({"do": "add", "as": "far", "primitive": {"type": "line", "points": [[0, 500, 0], [10, 500, 0]]}}
          {"do": "save", "path": "$1"})",
       TempPath("plain.dxf"));
    // Another program gave the far line a dictionary whose record points at the near line.
    constexpr const char* kAddRecord = R"py(/usr/bin/python3 -c "import ezdxf, sys
doc = ezdxf.readfile(sys.argv[1])
near, far = doc.modelspace().query('LINE')
far.new_extension_dict().add_xrecord('MINE').extend([(1, 'points'), (340, near.dxf.handle)])
doc.saveas(sys.argv[2])" $1 $2)py";
    ASSERT_EQ(std::system(Fill(kAddRecord, TempPath("plain.dxf"), TempPath("foreign.dxf")).c_str()), 0);
    Do(R"({"do": "open", "path": "$1"})", TempPath("foreign.dxf"));
    const JsonView alone = Do(R"({"do": "wblock", "of": "far", "path": "$1"})", TempPath("alone.dxf"));
    // The line is written all the same; the missing target is told in the printed text of an
    // answer that succeeds.
    EXPECT_THAT(alone["printed"].Text(), HasSubstr("refers to #" + other + ", which the written file lacks"));
    // With both lines in the file the reference has its target, so nothing is to be printed at
    // all.
    EXPECT_FALSE(Do(R"({"do": "wblock", "of": ["far", "near"], "path": "$1"})", TempPath("both.dxf")).Has("printed"));
}

// Two kinds of reference are held apart here: a definition that the image cannot do without is
// brought along silently, while the leader's note is an entity of its own, which is named as
// missing unless it is selected too.
TEST_F(Steps, AWblockBringsTheDefinitionThatAKeptImageRefersToAndNamesTheEntityThatALeaderRefersTo) {
    // Another program's image refers to its definition, which the image dictionary owns, and owns the tie that the
    // definition watches; its leader refers to its note. The handles go into a file of their own.
    constexpr const char* kMakeFile = R"py(/usr/bin/python3 -c "import ezdxf, sys
doc = ezdxf.new('R2018')
model = doc.modelspace()
definition = doc.add_image_def('pic.png', size_in_pixel=(100, 100))
image = model.add_image(definition, insert=(0, 30), size_in_units=(5, 5))
note = model.add_mtext('note', dxfattribs={'insert': (20, 20)})
leader = model.add_leader([(10, 10), (20, 20)])
leader.dxf.annotation_handle = note.dxf.handle
doc.saveas(sys.argv[1])
open(sys.argv[2], 'w').write(' '.join(e.dxf.handle for e in (image, definition, leader, note)))" $1 $2)py";
    const std::string foreign = TempPath("kept.dxf");
    ASSERT_EQ(std::system(Fill(kMakeFile, foreign, TempPath("handles.txt")).c_str()), 0);
    std::ifstream handles(TempPath("handles.txt"));
    std::string image, definition, leader, note;
    // The handles are read in the order in which the Python script writes them: image, definition,
    // leader, note. A change to one list has to be made in the other.
    handles >> image >> definition >> leader >> note;
    Do(R"({"do": "open", "path": "$1"})", foreign);
    // The message begins with a line break, and it is compared as a whole below, so any further
    // line in the printed text fails the test.
    const auto lacks = [](const std::string& type, const std::string& record, const std::string& object) {
        return "\n" + type + " #" + record + " refers to #" + object + ", which the written file lacks";
    };
    // The definition comes along under its name in the image dictionary, and with it the image's tie to it: other
    // programs drop an image without its definition.
    const std::string alone = TempPath("image.dxf");
    // The image has no name in the console, so it is addressed by a number sign and its handle.
    EXPECT_FALSE(Do(R"({"do": "wblock", "of": "#$1", "path": "$2"})", image, alone).Has("printed"));
    // The checks follow the tie both ways: from the image to its definition, which has to be the
    // very object listed in the image dictionary, and from the image's reactor back to the handle
    // of the image.
    EXPECT_EQ(std::system(Fill(R"(/usr/bin/python3 tests/platform/files/audit_dxf.py $1 )"
                               R"("len(model.query('IMAGE')) == 1" )"
                               R"("first('IMAGE').image_def.dxf.filename == 'pic.png'" )"
                               R"("doc.rootdict['ACAD_IMAGE_DICT']['pic.png'] is first('IMAGE').image_def" )"
                               R"("len(doc.objects.query('IMAGEDEF')) == 1" )"
                               R"("doc.entitydb[first('IMAGE').dxf.image_def_reactor_handle].dxf.image_handle == )"
                               R"(first('IMAGE').dxf.handle")",
                               alone)
                              .c_str()),
              0);
    // The leader alone is written with its note reported as lacking. Selecting leader and note
    // together, in the next step, has to print nothing.
    EXPECT_EQ(Do(R"({"do": "wblock", "of": "#$1", "path": "$2"})", leader, TempPath("leader.dxf"))["printed"].Text(),
              lacks("LEADER", leader, note));
    EXPECT_FALSE(Do(R"({"do": "wblock", "of": ["#$1", "#$2"], "path": "$3"})", leader, note, TempPath("both.dxf"))
                     .Has("printed"));
}

// The name is all that ties these entities to the style, so there is no handle that could be
// followed from them to it.
TEST_F(Steps, AWblockBringsTheDimensionStyleThatAKeptLeaderOrDimensionNamesByItsName) {
    // Another program's leader and dimension name a style of their own, whose text height is 7 and whose text style,
    // which it names by handle, is Notes.
    constexpr const char* kMakeFile = R"py(/usr/bin/python3 -c "import ezdxf, sys
doc = ezdxf.new('R2018')
doc.styles.new('Notes', dxfattribs={'font': 'txt'})
doc.dimstyles.new('MINE', dxfattribs={'dimtxt': 7, 'dimtxsty': 'Notes'})
model = doc.modelspace()
model.add_leader([(10, 10), (20, 20)], dimstyle='MINE')
model.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle='MINE').render()
doc.saveas(sys.argv[1])" $1)py";
    const std::string foreign = TempPath("styled.dxf");
    ASSERT_EQ(std::system(Fill(kMakeFile, foreign).c_str()), 0);
    Do(R"({"do": "open", "path": "$1"})", foreign);
    const std::string written = TempPath("styled_out.dxf");
    // A style that was left behind or could not be matched would be expected to show in the
    // printed text; there must be none.
    EXPECT_FALSE(Do(R"({"do": "wblock", "of": "*", "path": "$1"})", written).Has("printed"));
    // Once, for both, with the text style that it names.
    EXPECT_EQ(std::system(Fill(R"(/usr/bin/python3 tests/platform/files/audit_dxf.py $1 )"
                               R"("first('LEADER').dxf.dimstyle == 'MINE'" )"
                               R"("first('DIMENSION').dxf.dimstyle == 'MINE'" )"
                               R"("doc.dimstyles.get('MINE').dxf.dimtxt == 7" )"
                               R"("doc.dimstyles.get('MINE').dxf.dimtxsty == 'Notes'" )"
                               R"("len([s for s in doc.dimstyles if s.dxf.name.upper() == 'MINE']) == 1")",
                               written)
                              .c_str()),
              0);
    // The written file opened and saved again keeps it.
    Do(R"({"do": "open", "path": "$1"} {"do": "save", "path": "$2"})", written, TempPath("styled_again.dxf"));
    // The text height of 7 is the value to watch: a style that was made anew under the same name
    // would not carry it.
    EXPECT_EQ(std::system(Fill(R"(/usr/bin/python3 tests/platform/files/audit_dxf.py $1 )"
                               R"("doc.dimstyles.get('MINE').dxf.dimtxt == 7")",
                               TempPath("styled_again.dxf"))
                              .c_str()),
              0);
}

// A vertex and the closing record of a polyline have handles of their own but are written as parts
// of it. A reference to one can therefore fail in two ways, and the message has to say which.
TEST_F(Steps, AWblockNamesAReferenceToAPartOfAKeptRecordThatTheWrittenFileLacksOrNumbersAnew) {
    // Another program's polyline, kept as it came, has a dictionary whose record refers to its second vertex, and a
    // line's record refers to the polyline's end.
    constexpr const char* kMakeFile = R"py(/usr/bin/python3 -c "import ezdxf, sys
doc = ezdxf.new('R2018')
model = doc.modelspace()
polyline = model.add_polyline2d([(0, 0), (10, 0), (10, 10)])
vertex = polyline.vertices[1]
polyline.new_extension_dict().add_xrecord('MINE').extend([(340, vertex.dxf.handle)])
line = model.add_line((0, 20), (10, 20))
line.new_extension_dict().add_xrecord('MINE').extend([(340, polyline.seqend.dxf.handle)])
doc.saveas(sys.argv[1])
records = [e.get_extension_dict()['MINE'].dxf.handle for e in (polyline, line)]
open(sys.argv[2], 'w').write(' '.join([polyline.dxf.handle, vertex.dxf.handle, polyline.seqend.dxf.handle,
                                       line.dxf.handle] + records))" $1 $2)py";
    const std::string foreign = TempPath("parts.dxf");
    ASSERT_EQ(std::system(Fill(kMakeFile, foreign, TempPath("parts.txt")).c_str()), 0);
    std::ifstream handles(TempPath("parts.txt"));
    std::string polyline, vertex, end, line, polylineRecord, lineRecord;
    // Six handles in the order of the Python list: the polyline, its second vertex, its end, the
    // line, and then the records of the polyline and of the line.
    handles >> polyline >> vertex >> end >> line >> polylineRecord >> lineRecord;
    Do(R"({"do": "open", "path": "$1"})", foreign);
    // Both messages name the record, the part and the polyline that the part belongs to, and
    // differ in their last words alone.
    const auto refers = [&](const std::string& record, const std::string& part, const std::string& what) {
        return "\nXRECORD #" + record + " refers to #" + part + ", a part of POLYLINE #" + polyline +
               ", which the written file " + what;
    };
    // The polyline is in the file and its vertex with it, but under another number, so the old
    // handle would point at nothing or at a stranger. The reference is written as null, and the
    // message says so.
    EXPECT_EQ(
        Do(R"({"do": "wblock", "of": "#$1", "path": "$2"})", polyline, TempPath("polyline.dxf"))["printed"].Text(),
        refers(polylineRecord, vertex, "numbers anew: the reference is null there"));
    // Here the polyline itself stays behind, so its end is absent and not renumbered.
    EXPECT_EQ(Do(R"({"do": "wblock", "of": "#$1", "path": "$2"})", line, TempPath("line.dxf"))["printed"].Text(),
              refers(lineRecord, end, "lacks"));
}

TEST_F(Steps, EveryFormOfMapValueKeepsItsType) {
    // Each key holds one form of value, among them a null reference and a list with a map inside
    // it. The numbers are written with care: 3 is a whole number and 3.0 a real, and the answer
    // has to keep them apart.
    const std::string map = R"({"int": 3, "real": 3.0, "text": "桥架", "point": [1.0, 2.0, 3.0], "id": {"id": "line"},
        "none": {"id": null}, "layer": {"layer": "L"}, "linetype": {"linetype": "DASHED"}, "style": {"textStyle": "S"},
        "block": {"block": "B"}, "points": {"points": [[1.0, 2.0, 3.0]]}, "reals": {"reals": [0.5]},
        "matrix": {"matrix": [1.0, 0.0, 0.0, 7.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]},
        "list": {"list": ["a", {"inner": 1}]}})";
    // The line is added first because the map refers to it by name, and the block is made before
    // it is named in the map.
    Do(R"($1 {"do": "block", "name": "B", "entities": []} {"do": "add", "as": "e", "class": "TDbEntity", "map": $2})",
       kAddLine, map);
    // The texts are compared rather than the values, so that 3 and 3.0 count as different. The
    // expected text goes through the same parser and writer, which evens out its spacing and line
    // breaks.
    EXPECT_EQ(Ask("e", "map").Dump(), JsonView::Parse(map).Dump());

    // A null takes the key out of the map, and a text in place of a real changes the type of the
    // value as well.
    Do(R"({"do": "put", "of": "e", "map": {"int": null, "real": "now text"}, "xdata": {"App": ["one", "two"]}})");
    EXPECT_FALSE(Map("e").Has(L"int"));
    EXPECT_EQ(Map("e").Get(L"real", L""), L"now text");
    // The first link of the list is the application's name and the next is "one", so two links on
    // is the second string.
    EXPECT_EQ(ResbufPtr(Open<AcDbObject>("e")->xData(L"App"))->rbnext->rbnext->resval.rstring, L"two");
    Do(R"({"do": "undo"})");
    // One undo takes back the removed key and the changed one together, since both came from one
    // step.
    EXPECT_EQ(Ask("e", "map").Dump(), JsonView::Parse(map).Dump());
}

TEST_F(Steps, AKeyThatTheObjectDoesNotReadOrReadsAsAnotherTypeIsWarnedOf) {
    // "R2" is the width, read as a real; "Strat" is no key of a duct. The module reads the width as absent.
    const JsonView added = Do(R"({"do": "add", "as": "d", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit",
        "Runtime": 1, "Strat": [0, 0, 0], "End": [2000, 0, 0], "Normal": [0, 0, 1], "I4": 1, "I0": 0, "R2": "500",
        "R3": 250}})");
    // The two kinds of warning are not grouped: they are expected in the order in which the keys
    // stand in the step, "Strat" before "R2". The step succeeds in spite of them.
    EXPECT_EQ(added["warnings"].Dump(), JsonView::Parse(R"(["key \"Strat\" is not read by this object",
        "key \"R2\" holds a text but is read as a real"])")
                                            .Dump());
    // A whole number read as a real, and a key that the module reads, are no cause.
    EXPECT_FALSE(Do(R"({"do": "put", "of": "d", "map": {"Start": [0, 0, 0], "R2": 500}})").Has("warnings"));
    const JsonView put = Do(R"({"do": "put", "of": "d", "map": {"R3": [1, 2, 3], "Endd": 4}})");
    // The order follows the step here too, now with the wrong type before the unknown key. "R3" is
    // known to the duct, so it is warned of for its type alone.
    EXPECT_EQ(put["warnings"].Dump(), JsonView::Parse(R"(["key \"R3\" holds a point but is read as a real",
        "key \"Endd\" is not read by this object"])")
                                          .Dump());
}

TEST_F(Steps, APutOfSeveralObjectsNamesTheObjectOfEachWarning) {
    // The second placeholder is the y of both ends, which lays the two ducts 1000 apart.
    const char* const duct = R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit",
        "Runtime": 1, "Start": [0, $2, 0], "End": [2000, $2, 0], "Normal": [0, 0, 1], "I4": 1, "I0": 0, "R2": 500,
        "R3": 250}})";
    Do(duct, "d1", "0");
    Do(duct, "d2", "1000");
    const JsonView put = Do(R"({"do": "put", "of": ["d1", "d2"], "map": {"Endd": 4, "R3": 300}})");
    // "R3" is sound for both ducts and gives no warning. Each message opens with the object's
    // name, which a put of a single object, as in the test above, leaves out.
    EXPECT_EQ(put["warnings"].Dump(), JsonView::Parse(R"(["d1: key \"Endd\" is not read by this object",
        "d2: key \"Endd\" is not read by this object"])")
                                          .Dump());
}

TEST_F(Steps, TheQuestionsAskedToCheckTheKeysAddNothingToTheAnswer) {
    // A duct without "Normal" alerts as it is drawn; "Zap" sends the check through every question it can ask.
    const char* const duct = R"({"do": "add", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
        "Start": [0, 0, 0], "End": [2000, 0, 0], "I0": 0, "R2": 500, "R3": 250$1}})";
    // The same duct is added twice, the second time with one more key, so any difference between
    // the answers comes from that key and the check that it sets off.
    const JsonView sound = Do(duct, "");
    const JsonView checked = Do(duct, R"(, "Zap": 1)");
    // Without this the next comparison could pass on two answers that hold no alerts at all, and
    // would prove nothing.
    ASSERT_TRUE(sound.Has("alerts"));
    // An alert raised again by the questions of the check would make this list longer than that of
    // the first duct.
    EXPECT_EQ(checked["alerts"].Dump(), sound["alerts"].Dump());
    EXPECT_FALSE(checked.Has("printed"));
    EXPECT_EQ(checked["warnings"].Dump(), JsonView::Parse(R"(["key \"Zap\" is not read by this object"])").Dump());
}

TEST_F(Steps, AKeyReadOnlyByWhatIsNextAskedOfTheObjectIsNoCauseButItsTypeIsChecked) {
    // The system and the material are read by the duct's description alone, the air volume by a label of the duct.
    const char* const duct = R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit",
        "Runtime": 1, "Start": [0, 0, 0], "End": [2000, 0, 0], "Normal": [0, 0, 1], "I4": 1, "I0": 0, "R2": 500,
        "R3": 250, "I2": 1, "R27": 3600.0, "S2": "镀锌钢板", "S3": $2}})";
    // The second argument is pasted in as raw JSON, so the text brings its own quotes; the call
    // after it gives a bare 5, which arrives as a whole number.
    EXPECT_FALSE(Do(duct, "sound", R"("送风")").Has("warnings"));
    // The key is read late but is still checked for its type: a key that is known but wrongly
    // filled gives one warning, and not the one for an unknown key.
    EXPECT_EQ(Do(duct, "numbered", "5")["warnings"].Dump(),
              JsonView::Parse(R"(["key \"S3\" holds a whole number but is read as a text"])").Dump());
    // An offset in the length mode reads its length and sideways distance only when its validity is checked.
    EXPECT_FALSE(Do(R"({"do": "add", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 10,
        "Pt0": [0, 0, 0], "Pt2": [1600, 600, 0], "Vt0": [-1, 0, 0], "Vt1": [1, 0, 0], "I4": 1, "R0": 50.0,
        "R34": 0.7610127542247298, "I21": 3, "R28": 1600.0, "R2": 600.0, "I0": 0, "R5": 500.0, "R7": 500.0,
        "R3": 250.0}})")
                     .Has("warnings"));
}

// Holds the list of keys that labels are said to show against what labels really read: a key that
// is put on the list without a label that reads it fails here by name.
TEST_F(Steps, EachKeyThatObjectsCarryForTheirLabelsIsReadByALabel) {
    Do(R"({"do": "add", "as": "fan", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 12,
        "Pt0": [0, 0, 3000], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R2": 800.0, "R3": 600.0, "R28": 1200.0,
        "S5": "FAN-1", "R27": 5000.0}})");
    Do(R"({"do": "add", "as": "tray", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
        "Start": [0, -9000, 3000], "End": [6000, -9000, 3000], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0, "Style": 0,
        "Type": "GQ1", "No": "T1"}})");
    // The log is begun after the fan and the tray have been added, so that reads made by those
    // steps are not taken for those of a label.
    const TDbXDataMapReadLog reads;
    // This label belongs to the fan and the next one to the tray. Between them they have to read
    // the whole list, so a new key may need a further object or a further field here.
    Do(R"({"do": "add", "class": "TDbHvacDimensionEx", "labels": ["fan"], "properties": {
        "FormatStr": "DV_NAME|DV_AIRVOLm³/h", "Type": 4, "TextHeigh": 3.5, "BasePoint": [0, 0, 3000],
        "LeadPoint": [600, 1500, 3000], "ColumnCount": 2, "UpGrid": [1, 1], "DownGrid": [1, 0]}})");
    Do(R"({"do": "add", "class": "TDbCableDim", "labels": ["tray"], "properties": {"StartPt": [3000, -9000, 3000],
        "TurnPt": [3500, -7000, 3000], "VtDir": [1, 0, 0], "TextHeight": 3.0, "LableFds": "/", "LableStyle": 0,
        "LableStartStyle": 0}})");
    // The loop runs over the program's own list instead of a copy of it, so the test follows when
    // the list grows.
    for (const std::wstring_view key : cadhost::KeysShownByLabels()) {
        EXPECT_TRUE(reads.WasRead(key)) << "no label reads " << ToUtf8(key);
    }
}

TEST_F(Steps, ABadStepSaysWhatIsWrongAndChangesNothing) {
    // Each pair is a step and a piece of the error that it has to give. Several steps are sound in
    // their first part and wrong later on: one names a new layer and then holds 3000000000, which
    // is more than the 2147483647 that fits a signed 32-bit number. Such steps show whether the
    // part already done is taken back.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"do": "fly"})", R"(unknown step "fly")"},
        {R"({"of": "line"})", R"(missing field "do")"},
        {R"({"do": "move", "of": "line", "by": [1, 0, 0], "bye": 1})", R"(unknown field "bye")"},
        {R"({"do": "move", "of": ["line", "nobody"], "by": [1, 0, 0]})", R"(unknown name "nobody")"},
        {R"({"do": "move", "of": "#FFFF", "by": [1, 0, 0]})", "is not in this drawing"},
        {R"({"do": "move", "of": "line", "by": [1, 0]})", R"("by" must be three coordinates)"},
        {R"({"do": "move", "of": "line", "by": [1, 0, 0], "end": "never"})", R"(unknown end "never")"},
        {R"({"do": "grip", "of": "line", "index": [0, 3], "by": [1, 0, 0]})",
         R"("index" is not among an object's grips (ask "grips")"},
        {R"({"do": "stretch", "of": "line", "index": -1, "by": [1, 0, 0]})", R"(stretch points (ask "stretchPoints")"},
        {R"({"do": "copy", "of": "line", "by": [1, 0, 0], "as": ["a", "b"]})", "one name for each"},
        {R"({"do": "ask", "of": "line", "what": "ports"})", R"(AcDbLine does not answer "ports")"},
        {R"({"do": "ask", "of": "line", "what": "curve", "mode": 1})", R"(unknown field "mode")"},
        {R"({"do": "add", "class": "Nothing"})", R"(unknown class "Nothing")"},
        {R"({"do": "call", "of": "line", "name": "ResetDimLot"})", R"("ResetDimLot" is no operation of AcDbLine)"},
        {R"({"do": "add", "class": "TDbHvacDuct", "layer": "new", "map": {"FitSrv": "HvacFit", "Runtime": 99}})",
         "no known kind"},
        {R"({"do": "add", "class": "TDbEntity", "map": {"a": {"layer": "new"}, "b": 3000000000}})", "32-bit"},
        {R"({"do": "add", "class": "TDbEntity", "map": {"on": true}})", R"("on" is no map value: a map holds 1 or 0)"},
        {R"({"do": "add", "class": "TDbEntity", "map": {"a": {}}})", R"("a" is no map value: a typed one)"},
        {R"({"do": "add", "primitive": {"type": "insert", "block": "none", "at": [0, 0, 0]}})", "unknown block"},
        {R"({"do": "put", "of": "line", "xdata": {"App": "text"}, "map": {}})", "has no map"},
        {R"({"do": "layer", "name": "new", "color": 300})", "0 to 256"},
        {R"({"do": "set", "context": {"a": 1}, "variables": {"OSMODE": 7, "NOSUCH": 1}})",
         R"(unknown variable "NOSUCH")"},
        {R"({"do": "set", "variables": {"OSMODE": "all"}})",
         R"("OSMODE" cannot be "all": the variable holds an integer)"},
        {R"({"do": "open", "path": "/no/such.drw"})", "/no/such.drw"},
        {R"({"do": "plot", "path": "/no/such.svg"})", "/no/such.svg"},
        {R"({"do": "redo"})", "nothing to redo"},
    };
    Do(kAddLine);
    // State and snap modes are noted once, before the first bad step. All cases run in the same
    // drawing without a restart, so something left behind by one would also show in those after
    // it.
    const JsonView state = Ask("", "state");
    const int snapModes = SystemVariable<int>(L"OSMODE");
    for (const auto& [step, error] : cases) {
        SCOPED_TRACE(step);
        EXPECT_THAT(DoFailing(step), HasSubstr(error));
        EXPECT_THAT(Ask("", "objects"), JsonNear(R"([{"id": "line", "class": "AcDbLine"}])"));
        // The line keeps its exact ends: a move, copy or stretch that fails must not have shifted
        // it first.
        EXPECT_THAT(AskPoints("line", "draw2d"), PointsAre({{0, 0, 0}, {300, 400, 0}}));
        EXPECT_EQ(Ask("", "state"), state);
        // One case sets OSMODE to 7 beside a variable that does not exist, so the sound setting
        // must not be kept when the other is refused.
        EXPECT_EQ(SystemVariable<int>(L"OSMODE"), snapModes);
        // Several of the bad steps name a layer "new", which must not be made on the way to the
        // error.
        EXPECT_TRUE(acdbCurDwg()->findLayer(L"new").isNull());
        // The put that fails for want of a map also carries extended data, which must not be left
        // on the line.
        EXPECT_FALSE(ResbufPtr(Open<AcDbObject>("line")->xData()));
    }
}

TEST_F(Steps, EachEditReachesItsCommandAndIsOneUndoStep) {
    // Each entry is the edit, with the step's name and its fields as raw JSON, and the ends of the
    // object then called "line". The mirror plane at x = 100 takes 0 to 200 and 300 to -100;
    // scaling by 2 about (300, 400) takes the origin to (-300, -400).
    const std::pair<const char*, std::vector<AcGePoint3d>> cases[] = {
        {R"("move", "by": [10, 20, 30])", {{10, 20, 30}, {310, 420, 30}}},
        {R"("rotate", "about": [0, 0, 0], "degrees": 90)", {{0, 0, 0}, {-400, 300, 0}}},
        {R"("rotate", "about": [0, 0, 0], "degrees": 90, "axis": [1, 0, 0])", {{0, 0, 0}, {300, 0, 400}}},
        {R"("mirror", "about": [100, 0, 0], "normal": [1, 0, 0])", {{200, 0, 0}, {-100, 400, 0}}},
        {R"("scale", "about": [300, 400, 0], "factor": 2)", {{-300, -400, 0}, {300, 400, 0}}},
        {R"("grip", "index": 1, "by": [5, 0, 0])", {{0, 0, 0}, {305, 400, 0}}},
        {R"("stretch", "index": [0, 1], "by": [5, 0, 0])", {{5, 0, 0}, {305, 400, 0}}},
        {R"("extend", "start": true, "to": [-30, -40, 0])", {{-30, -40, 0}, {300, 400, 0}}},
        {R"("copy", "by": [0, 9, 0], "as": "line")", {{0, 9, 0}, {300, 409, 0}}},
        {R"("paste", "by": [0, 9, 0], "as": "line")", {{0, 9, 0}, {300, 409, 0}}},
        {R"("break", "at": [[30, 40, 0]], "as": ["stub", "line"])", {{30, 40, 0}, {300, 400, 0}}},
    };
    for (const auto& [edit, ends] : cases) {
        SCOPED_TRACE(edit);
        Restart();
        // The handle is kept because copy, paste and break give the name "line" to another object,
        // while the check after the undo is about the first one.
        const std::string original = "#" + Do(kAddLine)["handle"].Text();
        // The edit is run twice, first with "end": "fail", and that run must leave nothing behind.
        // Were it kept, the move by (10, 20, 30) would end up at (20, 40, 60). The "do" stands
        // last because the entry continues the step from there.
        Do(R"({"of": "line", "end": "fail", "do": $1} {"of": "line", "do": $1})", edit);
        EXPECT_THAT(AskPoints("line", "curve"), PointsAre(ends));
        Do(R"({"do": "undo"})");
        // A single undo leaves one object, so the copies and the second piece of the break are
        // gone with the step that made them.
        EXPECT_EQ(Ask("", "objects").size(), 1);
        // The line runs along (0.6, 0.8), so the pick at (500, 0) falls on it 500 * 0.6 = 300 from
        // its start, at (180, 240). The distance is measured along the line; straight from the
        // pick to that point it would be 400.
        EXPECT_THAT(Ask(original, "curve", R"("pick": [500, 0, 0])"),
                    JsonNear(R"({"end": [300, 400, 0], "length": 500, "closest": [180, 240, 0], "distance": 300})"));
    }
}

TEST_F(Steps, SettingsTakeEffectAndEndWithTheConsole) {
    // The state of a console that has been given no settings yet, to be met again after the
    // restart.
    const JsonView fresh = Ask("", "state");
    Do(R"({"do": "set", "context": {"AutoOffset": 1}, "drawing": {"Qolm_HideExtent": 2.5}, "saveVersion": 9,
           "variables": {"USERS5": "note", "VIEWSIZE": 500}})");
    // HideDraw is expected beside the new value though the step does not name it: setting one
    // entry leaves the others in place.
    EXPECT_THAT(Ask("", "state"), JsonNear(R"({"openObjects": 0, "context": {"HideDraw": 1, "AutoOffset": 1},
                                               "drawing": {"Qolm_HideExtent": 2.5}})"));
    // The system variables are not among the fields expected from the state above, so they are
    // read directly, one as a text and one as a real.
    EXPECT_EQ(SystemVariable<CString>(L"USERS5"), L"note");
    EXPECT_EQ(SystemVariable<double>(L"VIEWSIZE"), 500);
    EXPECT_EQ(g_nSaveZarnVer, 9);
    // The version to save as is a global variable that would outlive the console, so the restart
    // has to put it back from 9 to 10 just as it does the context and the drawing's settings.
    Restart();
    EXPECT_EQ(Ask("", "state"), fresh);
    EXPECT_EQ(g_nSaveZarnVer, 10);
}

}  // namespace
