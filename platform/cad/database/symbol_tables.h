// A drawing's named blocks, layers, linetypes and text styles.
//
// Names are compared without regard to case, and an erased record counts as absent. A table or block does not file its
// members: each member names its owner. The DXF form of tables and records is the file's business.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/database/color.h"
#include "cad/database/open.h"
#include "cad/geometry/point.h"
#include "system/wide_string.h"

class AcDbEntity;

inline constexpr const wchar_t* ACDB_MODEL_SPACE = L"*Model_Space";

class AcDbSymbolTableRecord : public AcDbObject {
public:
    RX_DECLARE_CLASS(AcDbSymbolTableRecord);

    const std::wstring& name() const { return name_; }
    /// Refuses a name that another record of the same table has.
    Acad::ErrorStatus setName(std::wstring_view name);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

protected:
    AcDbSymbolTableRecord() = default;

private:
    std::wstring name_;
};

/// The name of the record with this id, however it is open; empty when the id names no record.
std::wstring acdbSymbolName(AcDbObjectId recordId);

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    RX_DECLARE_CLASS(AcDbBlockTableRecord);

    const AcGePoint3d& origin() const { return origin_; }
    void setOrigin(const AcGePoint3d& origin);

    /// Adds a new entity to the drawing and leaves it open for write; on failure it stays the caller's. The block must
    /// be in a drawing and open for write.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    /// The entities that are not erased, in database order.
    std::vector<AcDbObjectId> entityIds() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    friend class ObjectStore;

    AcGePoint3d origin_;
    std::vector<AcDbObjectId> members_;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    RX_DECLARE_CLASS(AcDbLayerTableRecord);

    const AcCmColor& color() const { return color_; }
    void setColor(const AcCmColor& color);
    /// Null means continuous.
    AcDbObjectId linetypeObjectId() const { return linetypeId_; }
    void setLinetypeObjectId(AcDbObjectId id);
    bool isOff() const { return isOff_; }
    void setIsOff(bool off);
    bool isFrozen() const { return isFrozen_; }
    void setIsFrozen(bool frozen);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    AcCmColor color_{7};
    AcDbObjectId linetypeId_;
    bool isOff_ = false;
    bool isFrozen_ = false;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
public:
    RX_DECLARE_CLASS(AcDbLinetypeTableRecord);

    const std::wstring& comments() const { return comments_; }
    void setComments(std::wstring_view comments);
    /// The pattern: a positive length is a dash, a negative one a gap, zero a dot. Empty for a continuous line.
    const std::vector<double>& dashes() const { return dashes_; }
    void setDashes(std::vector<double> dashes);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    std::wstring comments_;
    std::vector<double> dashes_;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
public:
    RX_DECLARE_CLASS(AcDbTextStyleTableRecord);

    const std::wstring& fileName() const { return fileName_; }
    void setFileName(std::wstring_view name);
    const std::wstring& bigFontFileName() const { return bigFontFileName_; }
    void setBigFontFileName(std::wstring_view name);
    /// Zero leaves the height to each text.
    double textSize() const { return textSize_; }
    void setTextSize(double size);
    double xScale() const { return xScale_; }
    void setXScale(double scale);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    std::wstring fileName_ = L"txt";
    std::wstring bigFontFileName_;
    double textSize_ = 0;
    double xScale_ = 1;
};

class AcDbSymbolTable : public AcDbObject {
public:
    RX_DECLARE_CLASS(AcDbSymbolTable);

    /// Null when there is no such record.
    AcDbObjectId idAt(std::wstring_view name) const;
    /// The records that are not erased, in database order.
    std::vector<AcDbObjectId> recordIds() const;
    bool has(std::wstring_view name) const { return !idAt(name).isNull(); }
    Acad::ErrorStatus getAt(std::wstring_view name, AcDbObjectId& id) const;
    template <class T>
    Acad::ErrorStatus getAt(std::wstring_view name, T*& record, AcDb::OpenMode mode) const {
        record = nullptr;
        return has(name) ? acdbOpenObject(record, idAt(name), mode) : Acad::eKeyNotFound;
    }

    /// Adds a new record to the drawing and leaves it open for write; on failure it stays the caller's. A block without
    /// a name gets an anonymous one, "*U" and a number.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);

    virtual AcRxClass* recordClass() const = 0;

private:
    friend class AcDbSymbolTableRecord;
    friend class ObjectStore;

    void IndexName(const AcDbSymbolTableRecord& record);

    std::vector<AcDbObjectId> members_;
    /// By a hash of every name that a record has had, so that undo need not keep it up to date.
    std::unordered_multimap<std::size_t, AcDbObjectId> byName_;
};

class AcDbBlockTable : public AcDbSymbolTable {
public:
    RX_DECLARE_CLASS(AcDbBlockTable);
    AcRxClass* recordClass() const override { return AcDbBlockTableRecord::desc(); }
};

class AcDbLayerTable : public AcDbSymbolTable {
public:
    RX_DECLARE_CLASS(AcDbLayerTable);
    AcRxClass* recordClass() const override { return AcDbLayerTableRecord::desc(); }
};

class AcDbLinetypeTable : public AcDbSymbolTable {
public:
    RX_DECLARE_CLASS(AcDbLinetypeTable);
    AcRxClass* recordClass() const override { return AcDbLinetypeTableRecord::desc(); }
};

class AcDbTextStyleTable : public AcDbSymbolTable {
public:
    RX_DECLARE_CLASS(AcDbTextStyleTable);
    AcRxClass* recordClass() const override { return AcDbTextStyleTableRecord::desc(); }
};
