// Every operation that the host or a sibling module can ask of an object, through its exported class.
#pragma once

#include <span>
#include <string>

class AcDbEntity;

struct Operation {
    const char* name;
    /// Gets the object open for write, and may close it. False when it gave a number that is not finite, or drew
    /// anything for a connectable object whose map holds one.
    bool (*run)(AcDbEntity& entity, const std::wstring& key);
};

std::span<const Operation> AllOperations();
