/*
 * Finds one point to stand for a picked entity by having the entity write its DXF fields into a
 * filer that keeps nothing but a point. No case per entity type is needed for this. When no group
 * 10 arrives, the middle of the extents serves instead.
 */
#include "kernel/selection.h"

#include "cad/database/entity.h"
#include "cad/database/filer.h"
#include "cad/database/open.h"

namespace {

/// Keeps the first group 10 of what is written to it.
class PrimaryPointFiler final : public AcDbDxfFiler {
public:
    explicit PrimaryPointFiler(AcDbDatabase* database) : database_(database) {}

    const std::optional<AcGePoint3d>& Point() const { return point_; }

    Acad::ErrorStatus writeDouble(int code, double value) override {
        // A second group 10 raises the counter to 2, which stops later 20s and 30s from
        // overwriting the first point.
        if (code == 10 && ++pointCount_ == 1) point_.emplace();
        // Codes 10, 20 and 30 become indices 0, 1 and 2, as in 20 / 10 - 1 = 1.
        if (pointCount_ == 1 && (code == 10 || code == 20 || code == 30)) (*point_)[code / 10 - 1] = value;
        return Acad::eOk;
    }

    AcDbDatabase* database() const override { return database_; }
    Acad::ErrorStatus writeString(int, std::wstring_view) override { return Acad::eOk; }
    Acad::ErrorStatus writeInt(int, std::int64_t) override { return Acad::eOk; }
    Acad::ErrorStatus writeObjectId(int, AcDbObjectId) override { return Acad::eOk; }
    Acad::ErrorStatus readItem(AcDbDxfItem*) override { return Acad::eEndOfFile; }
    void pushBackItem() override {}
    bool atSubclassData(std::wstring_view) override { return false; }

private:
    AcDbDatabase* database_;
    std::optional<AcGePoint3d> point_;
    int pointCount_ = 0;
};

}  // namespace

std::optional<AcGePoint3d> TEntitySet::PrimaryPoint() const {
    const TAcDbObjectPtr<AcDbEntity> entity(id_);
    if (!entity) return std::nullopt;
    PrimaryPointFiler filer(entity->database());
    entity->dxfOutFields(&filer);
    if (filer.Point()) return filer.Point();

    AcDbExtents box;
    if (entity->getGeomExtents(box) != Acad::eOk || !box.isValid()) return std::nullopt;
    return Midpoint(box.minPoint(), box.maxPoint());
}
