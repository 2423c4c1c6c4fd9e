// Each drawing has a state of its own, found by the drawing or, where none is named, by the working one; a forgotten
// drawing's state goes with it, and one asked for after that is made afresh.
#include <gtest/gtest.h>

#include <memory>

#include "cad/database/database.h"
#include "cad/editor/host.h"
#include "connection/drawing_state.h"

namespace {

TEST(DrawingState, IsEachDrawingsOwnAndMadeAfreshOnceForgotten) {
    const Host host;
    AcDbDatabase& working = host.Drawing();
    auto other = std::make_unique<AcDbDatabase>();
    StateOf(&working).lastJointNotesChange = 1;
    StateOf(other.get()).lastJointNotesChange = 2;
    // Asked in turn, each drawing answers with its own, and no drawing named is the working one.
    EXPECT_EQ(StateOf(&working).lastJointNotesChange, 1);
    EXPECT_EQ(StateOf().lastJointNotesChange, 1);
    EXPECT_EQ(StateOf(other.get()).lastJointNotesChange, 2);
    EXPECT_EQ(&StateOf(nullptr), &StateOf(&working));

    // Forgotten right after it was asked for, the other drawing's state is made afresh, and the working one's stays.
    EXPECT_EQ(StateOf(other.get()).lastJointNotesChange, 2);
    ForgetDrawing(other.get());
    EXPECT_EQ(StateOf(other.get()).lastJointNotesChange, -1);
    EXPECT_EQ(StateOf(&working).lastJointNotesChange, 1);

    StateOf(&working).lastJointNotesChange = 4;
    StateOf(other.get()).lastJointNotesChange = 3;
    ForgetAllDrawings();
    EXPECT_EQ(StateOf(other.get()).lastJointNotesChange, -1);
    EXPECT_EQ(StateOf(&working).lastJointNotesChange, -1);
    ForgetAllDrawings();
}

}  // namespace
