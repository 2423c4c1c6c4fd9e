/*
 * Keeps one command name and one selection from the post until "ReSelOrig" runs; a later post
 * replaces both.
 */
#include "connection/reselection.h"

#include "cad/editor/selection.h"
#include "core/commands.h"
#include "kernel/vyx_export.h"

namespace {

CString g_command;
AcDbObjectIdArray g_selection;

}  // namespace

void PostReselection(const CString& command) {
    g_command = command;
    g_selection = acedGetCurrentSelectionSet();
    VyxExport::PostCommand(L"ReSelOrig\n");
}

void CancelReselection() {
    g_command.Empty();
    g_selection = {};
}

void ReSelOrig() {
    // If either is empty, as after a cancel, the command that was already posted does nothing.
    if (g_command.IsEmpty() || g_selection.isEmpty()) return;
    acedSSSetFirst(g_selection);
    SendCommandToCurrentDoc(L" ");
    VyxExport::PostCommand(g_command + L"\n");
    VyxExport::PostCommand(L"\x1b");
    CancelReselection();
}
