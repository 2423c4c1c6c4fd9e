// Keeps joints in step with the user's commands: it gives each drawing its working record, runs the commands that edit
// many objects as batches, and passes the queued changes on when a command ends.
#pragma once

#include "cad/editor/reactors.h"
#include "connection/drain.h"
#include "connection/input_reactors.h"

/// There is one, for as long as the module is loaded. It listens to the editor from construction to destruction.
class TDbRelInterfaceReactor : public AcEditorReactor {
public:
    TDbRelInterfaceReactor();
    ~TDbRelInterfaceReactor() override;

    /// Null while the module is not initialised.
    static TDbRelInterfaceReactor* Instance();

    void AddToolKit(TToolKitBase* toolKit) { toolKits_.Add(toolKit); }
    void RemoveToolKit(TToolKitBase* toolKit) { toolKits_.Remove(toolKit); }
    void ProcessModifyMsgs(const CString& command) const { ::ProcessModifyMsgs(command, toolKits_); }

    void databaseConstructed(AcDbDatabase* database) override;
    void databaseToBeDestroyed(AcDbDatabase* database) override;
    void endDwgOpen(const wchar_t* fileName, AcDbDatabase* database) override;
    void beginSave(AcDbDatabase* database, const wchar_t* fileName) override;
    void beginWblock(AcDbDatabase* target, AcDbDatabase* source) override;
    void endWblock(AcDbDatabase* target) override;

    void commandWillStart(const wchar_t* command) override;
    void commandEnded(const wchar_t* command) override;
    void commandCancelled(const wchar_t* command) override;
    void commandFailed(const wchar_t* command) override;

private:
    void StopWatchingPicks(const CString& command);
    void Abandon(const CString& command);

    ToolKits toolKits_;
    TDbPipeMatchPropertiesReactor matchReactor_;
    TDbDuctStretchRactor stretchReactor_;
    /// While "wmpe" runs, the batches of the commands that it calls wait for its own end.
    bool holdBatches_ = false;
    /// The commands running, those that others call among them. Only one that no other calls is counted as started:
    /// the commands that it calls belong to its undo step.
    int runningCommands_ = 0;
};
