// Objects under names. A drawing's named-object dictionary is the root of all that is not an entity or a table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/database/open.h"

/// Owns its objects. Names are compared without regard to case, and an erased object counts as absent.
class AcDbDictionary : public AcDbObject {
public:
    RX_DECLARE_CLASS(AcDbDictionary);

    struct Entry {
        std::wstring name;
        AcDbObjectId id;
    };

    /// Null when there is no such entry.
    AcDbObjectId idAt(std::wstring_view name) const;
    bool has(std::wstring_view name) const { return !idAt(name).isNull(); }
    Acad::ErrorStatus getAt(std::wstring_view name, AcDbObjectId& id) const;
    template <class T>
    Acad::ErrorStatus getAt(std::wstring_view name, T*& object, AcDb::OpenMode mode) const {
        object = nullptr;
        return has(name) ? acdbOpenObject(object, idAt(name), mode) : Acad::eKeyNotFound;
    }
    std::vector<Entry> entries() const;

    /// Adds a new object to the drawing and leaves it open for write; on failure it stays the caller's. An object
    /// that had the name is erased.
    Acad::ErrorStatus setAt(std::wstring_view name, AcDbObject* object, AcDbObjectId& id);
    /// For a file's reader: names an object that the loader has or will get. A null id stands for one that the file
    /// lost, until `restoreLostIds` gives the name its object or drops it.
    void restoreEntry(std::wstring_view name, AcDbObjectId id);
    /// For a file's reader: the names restored with a null id, in their order.
    std::vector<std::wstring> namesWithoutIds() const;
    /// For a file's reader, in one walk: gives each name restored with a null id, in their order, the object of the
    /// same place in `ids`, and drops those whose place holds a null id or none.
    void restoreLostIds(std::span<const AcDbObjectId> ids);
    /// For a file's reader, in one walk: gives the first entry with an id of each name in `others` the id that goes
    /// with that name instead, the last where a name comes more than once; a null one leaves the name without an id.
    void restoreOtherIds(std::span<const Entry> others);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    std::vector<Entry> entries_;
};

/// The names under which the drawing's named-object dictionary reaches the object, from the root's entry down, through
/// the dictionaries that own it in turn; empty for an object that no such walk reaches, an entity or a table's record.
std::vector<std::wstring> acdbNamesFromRoot(AcDbObjectId id);
