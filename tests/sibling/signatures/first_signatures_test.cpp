// A sibling module built against the 1.0 headers calls the functions below in their 1.0 forms, from the installed
// headers' inline code (a leaf entity's filing) or from its own subclasses. This program links against the module as
// a sibling does, so it reaches only what the module exports, and checks that each form still reads as 1.0 read.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cad/database/database.h"
#include "cad/files/binary_filer.h"
#include "cad/files/dxf_group.h"
#include "cad/files/dxf_input.h"
#include "cad/files/dxf_outline.h"
#include "cad/files/problems.h"
#include "connection/filing.h"
#include "host/binary_notes.h"
#include "hvac/hvac_duct.h"

namespace {

using Status = Acad::ErrorStatus;

/// A sibling's duct, which reaches the levels' protected readers as its own filing would.
struct SiblingDuct : TDbHvacDuct {
    Status ReadOwnLevel(Status base, AcDbDwgFiler* filer) { return ReadDwgOwnLevel(base, filer); }
    Status ReadCoverLevel(AcDbDwgFiler* filer) { return ReadLevelWithCover(filer); }
    /// The duct's fields up to its cover level, as a subclass of the network entity files them.
    std::string CoverLevel(const AcDbDatabase& database) const {
        BinaryFiler filer(database);
        WriteLevelWithCover(&filer);
        return filer.TakeOutput();
    }
};

/// The versions, each written as a level writes it.
std::string Levels(const AcDbDatabase& database, std::initializer_list<int> versions) {
    BinaryFiler filer(database);
    for (const int version : versions) WriteDwgLevel(Status::eOk, &filer, version);
    return filer.TakeOutput();
}

TEST(FirstSignatures, ALevelReadsItsVersionAndKeepsANewerObjectAsItCame) {
    const AcDbDatabase database;
    const std::string bytes = Levels(database, {1, 3});
    NotingBinaryFiler filer(database, bytes);
    int version = 0;
    EXPECT_EQ(ReadDwgLevel(Status::eOk, &filer, 2, &version), Status::eOk);
    EXPECT_EQ(version, 1);
    // The 1.0 reader names no level, but the object is kept all the same, saying why.
    EXPECT_EQ(ReadDwgLevel(Status::eOk, &filer, 2), Status::eMakeMeProxy);
    EXPECT_EQ(filer.TakeKeptBecause(),
              L"its level that its reader does not name is of version 3, and the newest read is 2");
    EXPECT_TRUE(filer.AtEnd());
}

TEST(FirstSignatures, ALevelAfterAFailureReadsNothing) {
    const AcDbDatabase database;
    const std::string bytes = Levels(database, {1});
    BinaryFiler filer(database, bytes);
    SiblingDuct duct;
    EXPECT_EQ(ReadDwgLevel(Status::eInvalidInput, &filer, 2), Status::eInvalidInput);
    EXPECT_EQ(ReadMapLevel(Status::eInvalidInput, &filer, duct), Status::eInvalidInput);
    EXPECT_EQ(duct.ReadOwnLevel(Status::eInvalidInput, &filer), Status::eInvalidInput);
    EXPECT_FALSE(filer.AtEnd());
}

TEST(FirstSignatures, TheMapLevelOfTheNewestVersionLeavesTheMapToTheKernel) {
    const AcDbDatabase database;
    const std::string bytes = Levels(database, {kMapLevelVersion, kMapLevelVersion + 1});
    NotingBinaryFiler filer(database, bytes);
    SiblingDuct duct;
    duct.GetSpecialtyData()->SetAt(L"R2", 500.0);
    EXPECT_EQ(ReadMapLevel(Status::eOk, &filer, duct), Status::eOk);
    EXPECT_FALSE(filer.AtEnd());
    EXPECT_EQ(duct.ReadOwnLevel(Status::eOk, &filer), Status::eMakeMeProxy);
    EXPECT_EQ(filer.TakeKeptBecause(),
              L"its level that its reader does not name is of version 3, and the newest read is 2");
    double width = 0;
    EXPECT_TRUE(duct.GetSpecialtyData()->GetAt(L"R2", width));
    EXPECT_EQ(width, 500.0);
}

TEST(FirstSignatures, TheCoverLevelReadsBackWhatItWrote) {
    const AcDbDatabase database;
    SiblingDuct written;
    written.GetSpecialtyData()->SetAt(L"R2", 500.0);
    const std::string bytes = written.CoverLevel(database);
    BinaryFiler filer(database, bytes);
    SiblingDuct read;
    EXPECT_EQ(read.ReadCoverLevel(&filer), Status::eOk);
    EXPECT_TRUE(filer.AtEnd());
    double width = 0;
    EXPECT_TRUE(read.GetSpecialtyData()->GetAt(L"R2", width));
    EXPECT_EQ(width, 500.0);
}

TEST(FirstSignatures, AGroupSaysWhatIsWrongWithItWithoutALine) {
    EXPECT_EQ(DxfGroup(5, "XYZ").Complaint(), "group 5 holds \"XYZ\", which is not a handle");
    EXPECT_EQ(DxfGroup(70, "1.5x").Complaint(), "group 70 holds \"1.5x\", which is not a number");
}

// The outline and the record's head keep the 1.0 layout that a 1.0 caller receives them in. The outline's 1.0 form has
// no warnings to give, so it refuses what 1.0 refused, a file that lacks its end, and names it.
TEST(FirstSignatures, TheOutlineRefusesAFileThatLacksItsEndAndTheHeadNamesItsFirstDamage) {
    const std::string sound = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    EXPECT_EQ(OutlineDxf(sound).sections.size(), 1);
    const std::string cut = sound.substr(0, sound.size() - std::string("  0\nEOF\n").size());
    std::vector<std::string> warnings;
    EXPECT_EQ(OutlineDxf(cut, warnings).sections.size(), 1);
    ASSERT_EQ(warnings.size(), 1);
    try {
        OutlineDxf(cut);
        ADD_FAILURE() << "a file without EOF was read as sound";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), warnings.front());
    }

    const DxfGroup head[] = {{5, "XYZ"}, {330, "QQ"}, {100, "AcDbEntity"}};
    const DxfRecordHead read = DxfRecordHead::Read(head);
    EXPECT_EQ(read.malformed, &head[0]);
    EXPECT_EQ(read.handle, 0);
    EXPECT_EQ(read.owner, 0);
    EXPECT_TRUE(read.hasMarkers);
    EXPECT_EQ(DxfRecordHead::Malformed(head), (std::array<const DxfGroup*, 2>{&head[0], &head[1]}));
}

}  // namespace
