// A sibling module built against the 1.0 headers calls the functions below in their 1.0 forms, from the installed
// headers' inline code (a leaf entity's filing) or from its own subclasses. This program links against the module as
// a sibling does, so it reaches only what the module exports, and checks that each form still reads as 1.0 read.
#include <gtest/gtest.h>

#include <string>

#include "cad/database/database.h"
#include "cad/files/binary_filer.h"
#include "cad/files/dxf_group.h"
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

}  // namespace
