/*
 * Keeps the registered commands in one list in order of registration, which a lookup scans from
 * the front, so the earliest match wins.
 */
#include "cad/editor/command_stack.h"

#include "cad/editor/editor_state.h"

namespace {

bool SameName(const CString& a, const CString& b) {
    return a.CompareNoCase(b) == 0;
}

}  // namespace

Acad::ErrorStatus AcEdCommandStack::addCommand(const wchar_t* group, const wchar_t* globalName,
                                               const wchar_t* localName, int flags, void (*function)()) {
    AcEdCommand added{group, globalName, localName, flags, function};
    if (added.globalName.IsEmpty() || !function) return Acad::eInvalidInput;
    // Only the pair of group and global name must be unique: "LINE" may stand in groups A and B,
    // but "line" is then refused in A. Local names are not compared.
    for (const AcEdCommand& command : commands_) {
        if (SameName(command.group, added.group) && SameName(command.globalName, added.globalName)) {
            return Acad::eDuplicateKey;
        }
    }
    commands_.push_back(std::move(added));
    return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const wchar_t* group) {
    const auto inGroup = [&](const AcEdCommand& command) { return SameName(command.group, group); };
    return std::erase_if(commands_, inGroup) > 0 ? Acad::eOk : Acad::eKeyNotFound;
}

// The answer points into the vector, so a later addCommand or removeGroup may leave it dangling.
const AcEdCommand* AcEdCommandStack::lookupCmd(const wchar_t* name) const {
    for (const AcEdCommand& command : commands_) {
        // Both names are tried before the next command, so an earlier local name beats a later
        // global one.
        if (SameName(command.globalName, name) || SameName(command.localName, name)) return &command;
    }
    return nullptr;
}

AcEdCommandStack* acedRegCmds() {
    return &TheEditorState().commandStack;
}
