// The DXF filer for writing. It sees to it that what it writes can be read: every handle resolves, every number is
// finite and every text stays on its line.
#pragma once

#include <set>
#include <string>
#include <unordered_set>

#include "cad/database/filer.h"
#include "cad/files/dxf_group.h"
#include "cad/files/problems.h"
#include "cad/files/proxy_graphics.h"

class DxfOutput final : public AcDbDxfFiler {
public:
    DxfOutput(AcDbDatabase& database, Warnings& warnings) : database_(database), warnings_(warnings) {}

    /// Says that the file will hold this handle. A reference to any other is written as null.
    void Declare(AcDbHandle handle) { declared_.insert(handle); }
    bool IsDeclared(AcDbObjectId id) const { return id.database() == &database_ && declared_.contains(id.handle()); }
    bool IsHandleDeclared(AcDbHandle handle) const { return declared_.contains(handle); }

    /// Writes a value as it stands.
    void Put(int code, std::string_view value);
    void PutHandle(int code, AcDbHandle handle);
    /// Writes a group of another file, unchanged but for a reference that no longer resolves.
    void Copy(const DxfGroup& group);
    /// While this is on, entities are marked as lying in paper space.
    void SetPaperSpace(bool on) { inPaperSpace_ = on; }

    /// Where the layers and linetypes stand in their tables, for the proxy graphics.
    void SetProxyGraphicsTables(ProxyGraphicsTables tables) { tables_ = std::move(tables); }
    /// While this is on, entities write their proxy graphics.
    void SetProxyGraphics(bool on) { withProxyGraphics_ = on; }

    /// The text written since the last call.
    std::string TakeText() { return std::exchange(text_, {}); }
    /// Puts back text that was taken.
    void PutText(std::string_view text) { text_ += text; }
    /// The applications that the extended data written so far belongs to.
    const std::set<std::string>& applications() const { return applications_; }

    AcDbDatabase* database() const override { return &database_; }
    Acad::ErrorStatus writeString(int code, std::wstring_view value) override;
    Acad::ErrorStatus writeInt(int code, std::int64_t value) override;
    Acad::ErrorStatus writeDouble(int code, double value) override;
    Acad::ErrorStatus writeObjectId(int code, AcDbObjectId id) override;
    /// Their byte count under 160, as R2018 has it, then the bytes in hexadecimal under 310, at most 127 bytes to a
    /// group.
    void writeProxyGraphics(const AcDbEntity& entity) override;

    Acad::ErrorStatus readItem(AcDbDxfItem* item) override;
    void pushBackItem() override {}
    bool atSubclassData(std::wstring_view) override { return false; }

private:
    /// A value under a code of another type would make the whole file unreadable, so it fails the save instead.
    Acad::ErrorStatus Expect(int code, DxfKind kind);

    AcDbDatabase& database_;
    Warnings& warnings_;
    std::unordered_set<AcDbHandle> declared_;
    std::set<std::string> applications_;
    std::string text_;
    std::string escaped_;  ///< A text value being written, whose room is used again.
    bool inPaperSpace_ = false;
    ProxyGraphicsTables tables_;
    std::string proxyGraphics_;  ///< An entity's, whose room is used again.
    bool withProxyGraphics_ = false;
};
