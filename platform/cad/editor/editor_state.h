// All that the editor remembers, in one place so that a host can start afresh. Private to this folder.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "cad/editor/command_stack.h"
#include "cad/editor/editor.h"
#include "cad/editor/transcript.h"
#include "cad/editor/view.h"

/// A command that has started and whose end the reactors have not yet finished hearing of.
struct RunningCommand {
    CString name;
    AcDbObjectIdArray selection;
};

using VariableValue = std::variant<int, double, AcGePoint3d, CString>;

/// What goes with the drawing and starts afresh with the next one.
struct DocumentState {
    DocumentState() : DocumentState(nullptr) {}
    explicit DocumentState(AcDbDatabase* database) : document(database) {}

    AcApDocument document;
    AcDbObjectIdArray pickFirst;
    AcDbViewTableRecord view;
    std::map<CString, AcGeMatrix3d> savedUcs;
    int undoMarks = 0;
};

struct EditorState {
    AcEditor editor;
    AcEdCommandStack commandStack;
    DocumentState current;
    /// The outermost first.
    std::vector<RunningCommand> running;

    /// The variables that are no part of the view, by their names in capitals.
    std::map<CString, VariableValue> variables = {
        {L"CMDECHO", 1},        {L"CVPORT", 2},         {L"ELEVATION", 0.0},    {L"ISOLINES", 4},
        {L"OSMODE", 4133},      {L"PICKBOX", 3},        {L"USERS1", CString()}, {L"USERS2", CString()},
        {L"USERS3", CString()}, {L"USERS4", CString()}, {L"USERS5", CString()},
    };
    AcGePoint3d screenSize{1600, 1000, 0};
    int displayUpdates = 0;

    std::vector<TranscriptEntry> transcript;
    /// Every entry recorded, heard or not, whether or not it has been taken.
    std::uint64_t recordings = 0;
    ProgressMeter meter;
    void (*meterWatcher)(const ProgressMeter&) = nullptr;
};

EditorState& TheEditorState();
