// What both formats say about an object apart from its fields.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/database/open.h"
#include "cad/database/proxy.h"

class AcDbFiler;

using FieldFormat = AcDbProxyData::Format;

/// A class as a file describes it, whether or not this program has it.
struct FileClass {
    std::wstring name;
    std::wstring dxfName;
    std::wstring appName;
    std::int32_t dwgVersion = 0;
    std::int32_t maintenanceVersion = 0;
    std::int32_t proxyFlags = 0;
    bool isEntity = false;

    /// A proxy answers with the class that it stands for.
    static FileClass Of(const AcDbObject& object);
    /// The name for messages.
    std::string Title() const;

    auto operator<=>(const FileClass&) const = default;
};

/// Numbers the classes of the objects that are being written, in the order in which they are met.
class ClassList {
public:
    int IndexOf(const AcDbObject& object);
    const std::vector<FileClass>& classes() const { return classes_; }

private:
    int Enter(const FileClass& fileClass);

    std::vector<FileClass> classes_;
    std::map<FileClass, int> byDescription_;
    std::unordered_map<const AcRxClass*, int> byRuntimeClass_;
};

/// These two throw FileError: for an object that someone is changing, and for one that failed to write its fields.
TAcDbObjectPtr<AcDbObject> OpenForSaving(AcDbObjectId id);
void CheckWritten(const AcDbObject& object, const AcDbFiler& filer, Acad::ErrorStatus status);
