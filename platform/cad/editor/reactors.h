// What the editor tells those who listen. Every notification does nothing unless it is overridden.
#pragma once

#include "cad/database/object_id.h"
#include "cad/editor/result_codes.h"
#include "cad/geometry/point.h"

class AcDbDatabase;

/// Hears of drawings and commands. Attach it with AcEditor::addReactor.
class AcEditorReactor {
public:
    virtual ~AcEditorReactor() = default;

    /// Sent for every drawing that the host makes, the hidden ones behind the clipboard and WBLOCK included.
    virtual void databaseConstructed(AcDbDatabase* /*database*/) {}
    virtual void databaseToBeDestroyed(AcDbDatabase* /*database*/) {}

    virtual void endDwgOpen(const wchar_t* /*fileName*/, AcDbDatabase* /*database*/) {}
    virtual void beginSave(AcDbDatabase* /*database*/, const wchar_t* /*fileName*/) {}
    virtual void beginWblock(AcDbDatabase* /*target*/, AcDbDatabase* /*source*/) {}
    virtual void endWblock(AcDbDatabase* /*target*/) {}

    /// Each start is followed by exactly one of the other three.
    virtual void commandWillStart(const wchar_t* /*command*/) {}
    virtual void commandEnded(const wchar_t* /*command*/) {}
    virtual void commandCancelled(const wchar_t* /*command*/) {}
    virtual void commandFailed(const wchar_t* /*command*/) {}
};

/// Hears of the user's picks. Attach it to a document's input-point manager. The status is RTNORM for a good pick.
class AcEdInputContextReactor {
public:
    virtual ~AcEdInputContextReactor() = default;

    /// The point is in world coordinates.
    virtual void endGetPoint(int /*status*/, const AcGePoint3d& /*point*/, const wchar_t* /*keyword*/) {}
    virtual void endSSGet(int /*status*/, const AcDbObjectIdArray& /*selected*/) {}
};
