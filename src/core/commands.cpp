/*
 * Queues command text for the current document; a grip's command is looked up in the global
 * context and given the newline that enters it.
 */
#include "core/commands.h"

#include "cad/editor/editor.h"
#include "core/settings.h"
#include "kernel/xdata_map.h"

bool SendCommandToCurrentDoc(const wchar_t* text) {
    if (AcApDocument* document = curDoc()) acDocManager()->sendStringToExecute(document, text, true, false, true);
    return true;
}

void SendGripCommand(std::wstring_view contextKey) {
    const CString command = GetGlobalContext()->Get(contextKey, L"");
    if (!command.IsEmpty()) SendCommandToCurrentDoc(command + L'\n');
}
