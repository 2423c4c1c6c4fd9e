// The DXF filer for reading. It holds one record at a time and is reused for the next.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cad/database/filer.h"
#include "cad/files/dxf_group.h"

class AcDbObject;

class DxfInput final : public AcDbDxfFiler {
public:
    explicit DxfInput(AcDbDatabase& database) : database_(database) {}

    /// Starts on the groups that follow a record's type. The text must outlive the reading.
    void Load(std::string_view record);
    /// The object's own groups.
    std::span<const DxfGroup> fields() const { return fields_; }
    /// Gives the object the record's persistent reactors and extended data.
    Acad::ErrorStatus ReadAttachments(AcDbObject& object);

    AcDbDatabase* database() const override { return &database_; }
    Acad::ErrorStatus readItem(AcDbDxfItem* item) override;
    void pushBackItem() override { next_ = previous_; }
    /// Records of the oldest form have no markers; there every subclass sees all the groups.
    bool atSubclassData(std::wstring_view name) override;

    Acad::ErrorStatus writeString(int, std::wstring_view) override { return RefuseWriting(); }
    Acad::ErrorStatus writeInt(int, std::int64_t) override { return RefuseWriting(); }
    Acad::ErrorStatus writeDouble(int, double) override { return RefuseWriting(); }
    Acad::ErrorStatus writeObjectId(int, AcDbObjectId) override { return RefuseWriting(); }

private:
    Acad::ErrorStatus RefuseWriting() { return setFilerStatus(Acad::eNotOpenForWrite); }
    /// Reads the item at `index`, which moves past it.
    void Decode(std::span<const DxfGroup> groups, std::size_t& index, AcDbDxfItem& item);
    template <class T>
    T Checked(const std::optional<T>& value, const DxfGroup& group);

    AcDbDatabase& database_;
    std::vector<DxfGroup> fields_;
    std::vector<DxfGroup> reactors_;
    std::vector<DxfGroup> xdata_;
    bool hasMarkers_ = false;
    std::size_t next_ = 0;
    std::size_t previous_ = 0;
    std::wstring text_;
};

/// What comes before a record's first subclass marker.
struct DxfRecordHead {
    AcDbHandle handle = 0;
    AcDbHandle owner = 0;
    bool hasMarkers = false;

    /// Throws FileError for a malformed handle.
    static DxfRecordHead Of(std::string_view record);
};
