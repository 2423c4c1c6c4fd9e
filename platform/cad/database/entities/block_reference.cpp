#include "cad/database/entities/block_reference.h"

#include "cad/database/proxy.h"

#include <array>
#include <string>
#include <vector>

#include "cad/database/block_walks.h"
#include "cad/database/database.h"
#include "cad/database/entities/common.h"
#include "cad/database/owned_entities.h"
#include "cad/database/peek.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/angles.h"
#include "system/listed.h"

RX_DEFINE_HOST_CLASS(AcDbBlockReference, AcDbEntity, L"INSERT");

namespace {

/// Marks a block as being walked. A file can nest blocks in a circle, or so that a handful of them unfold into
/// billions of entities; a visit that would recur, go too deep or take too long is refused.
class BlockVisit {
public:
    explicit BlockVisit(AcDbObjectId block) {
        if (path_.empty()) visits_ = 0;
        allowed_ = path_.length() < kMaxDepth && visits_ < kMaxVisits && !path_.contains(block);
        if (!allowed_) return;
        ++visits_;
        path_.append(block);
        ++OtherBlockWalks();
    }
    ~BlockVisit() {
        if (!allowed_) return;
        path_.removeLast();
        --OtherBlockWalks();
    }
    BlockVisit(const BlockVisit&) = delete;
    BlockVisit& operator=(const BlockVisit&) = delete;

    explicit operator bool() const { return allowed_; }

private:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxVisits = 100000;
    static inline AcDbObjectIdArray path_;
    static inline int visits_ = 0;

    bool allowed_;
};

/// Works however the block and its entities are open.
template <class Function>
void ForEachEntityOf(AcDbObjectId blockId, Function function) {
    const BlockVisit visit(blockId);
    const auto* block = AcDbBlockTableRecord::cast(acdbPeekObject(blockId));
    if (!visit || !block) return;
    for (const AcDbObjectId id : block->entityIds()) {
        if (const AcDbEntity* entity = AcDbEntity::cast(acdbPeekObject(id))) function(*entity);
    }
}

AcGeVector3d OriginOf(AcDbObjectId blockId) {
    const auto* block = AcDbBlockTableRecord::cast(acdbPeekObject(blockId));
    return block ? block->origin().asVector() : AcGeVector3d();
}

bool AppendTransformedBlock(AcDbObjectId block, const AcGeMatrix3d& matrix, OwnedEntities& pieces);

/// An entity that cannot take the matrix whole is taken apart until its pieces can. A record kept as it came, which
/// can take none, is taken as filed.
bool AppendTransformed(const AcDbEntity& entity, const AcGeMatrix3d& matrix, OwnedEntities& pieces) {
    if (AcDbEntity* copy = nullptr; entity.getTransformedCopy(matrix, copy) == Acad::eOk && copy) {
        pieces.emplace_back(copy);
        return true;
    }
    if (acdbProxyData(&entity)) {
        std::unique_ptr<AcDbEntity> asFiled(AcDbEntity::cast(entity.clone()));
        if (!asFiled) return false;
        pieces.push_back(std::move(asFiled));
        return true;
    }
    if (const AcDbBlockReference* nested = AcDbBlockReference::cast(&entity)) {
        return AppendTransformedBlock(nested->blockTableRecord(), matrix * nested->blockTransform(), pieces);
    }
    OwnedEntities parts;
    if (ExplodeInto(entity, parts) != Acad::eOk) return false;
    return std::all_of(parts.begin(), parts.end(), [&](const auto& part) {
        return part->isA() != entity.isA() && AppendTransformed(*part, matrix, pieces);
    });
}

bool AppendTransformedBlock(AcDbObjectId block, const AcGeMatrix3d& matrix, OwnedEntities& pieces) {
    bool complete = true;
    ForEachEntityOf(block, [&](const AcDbEntity& entity) { complete &= AppendTransformed(entity, matrix, pieces); });
    return complete;
}

}  // namespace

void AcDbBlockReference::setPosition(const AcGePoint3d& position) {
    assertWriteEnabled();
    position_ = position;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
    if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) return Acad::eInvalidInput;
    assertWriteEnabled();
    scale_ = scale;
    return Acad::eOk;
}

void AcDbBlockReference::setRotation(double rotation) {
    assertWriteEnabled();
    rotation_ = NormalizeAngle(rotation);
}

void AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
    assertWriteEnabled();
    normal_ = UsableNormal(normal);
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    return AcGeMatrix3d::translation(position_.asVector()) * AcGeMatrix3d::planeToWorld(normal_) *
           AcGeMatrix3d::rotation(rotation_, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(scale_) *
           AcGeMatrix3d::translation(-OriginOf(block_));
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& matrix) {
    constexpr AcGeTol kSquare(1e-9);
    const AcGeVector3d x = matrix.column(0);
    const AcGeVector3d y = matrix.column(1);
    const AcGeVector3d z = matrix.column(2);
    if (!x.isPerpendicularTo(y, kSquare) || !y.isPerpendicularTo(z, kSquare) || !z.isPerpendicularTo(x, kSquare)) {
        return Acad::eCannotScaleNonUniformly;
    }

    // Y and Z keep their signs, so that a move changes no factor and a mirror only that of X.
    assertWriteEnabled();
    scale_.sy = std::copysign(y.length(), scale_.sy);
    scale_.sz = std::copysign(z.length(), scale_.sz);
    normal_ = z / scale_.sz;
    const AcGeVector3d direction = (y / scale_.sy).crossProduct(normal_);
    scale_.sx = x.dotProduct(direction);
    rotation_ = NormalizeAngle(normal_.perpVector().angleTo(direction, normal_));
    position_ = matrix * AsPoint(OriginOf(block_));
    return Acad::eOk;
}

bool AcDbBlockReference::subWorldDraw(AcGiWorldDraw* draw) const {
    AcGiWorldGeometry& geometry = draw->geometry();
    geometry.pushModelTransform(blockTransform());
    ForEachEntityOf(block_, [&](const AcDbEntity& entity) {
        if (entity.visibility() == AcDb::kVisible) geometry.draw(&entity);
    });
    geometry.popModelTransform();
    return true;
}

Acad::ErrorStatus AcDbBlockReference::subGetGeomExtents(AcDbExtents& extents) const {
    const AcGeMatrix3d matrix = blockTransform();
    AcDbExtents all;
    ForEachEntityOf(block_, [&](const AcDbEntity& entity) {
        AcDbExtents one;
        if (entity.getGeomExtents(one) != Acad::eOk || !one.isValid()) return;
        one.transformBy(matrix);
        all.addExt(one);
    });
    if (!all.isValid()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& matrix) {
    const AcGeScale3d before = scale_;
    const Acad::ErrorStatus status = setBlockTransform(matrix * blockTransform());
    if (status != Acad::eOk || !matrix.isUniScaledOrtho()) return status;
    // Measured off the matrix, a factor of 2 would come out of a rotation as 1.9999999999999998.
    for (int axis = 0; axis < 3; ++axis) scale_[axis] = std::copysign(before[axis] * matrix.scale(), scale_[axis]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pick,
                                                        const AcGePoint3d& last, const AcGeMatrix3d& view,
                                                        AcGePoint3dArray& points, AcDbIntArray& geometryIds) const {
    if (mode == AcDb::kOsModeIns) {
        points.append(position_);
        return Acad::eOk;
    }
    const AcGeMatrix3d matrix = blockTransform();
    ForEachEntityOf(block_, [&](const AcDbEntity& entity) {
        OwnedEntities pieces;
        AppendTransformed(entity, matrix, pieces);
        for (const auto& piece : pieces) piece->getOsnapPoints(mode, marker, pick, last, view, points, geometryIds);
    });
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subExplode(AcDbVoidPtrArray& pieces) const {
    OwnedEntities copies;
    if (!block_.isLive() || !AppendTransformedBlock(block_, blockTransform(), copies))
        return Acad::eCannotExplodeEntity;
    for (auto& copy : copies) pieces.append(copy.release());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readHardPointerId(&block_);
    filer->readPoint3d(&position_);
    for (double* value : {&scale_.sx, &scale_.sy, &scale_.sz, &rotation_}) filer->readDouble(value);
    return filer->readVector3d(&normal_);
}

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const auto status = AcDbEntity::dwgOutFields(filer); status != Acad::eOk) return status;
    filer->writeHardPointerId(block_);
    filer->writePoint3d(position_);
    for (const double value : {scale_.sx, scale_.sy, scale_.sz, rotation_}) filer->writeDouble(value);
    return filer->writeVector3d(normal_);
}

namespace {

/// What a reference without its position has lost. Its scale, rotation and extrusion may be left out where they have a
/// new one's values, as other programs write them, but a record whose data end at its block's name has lost whatever
/// followed it there, also where extended data follow: those it lacks are named with the position.
class LostValues {
public:
    void Note(int code) {
        endsAtName_ = code == kNameCode;
        for (Optional& value : optional_) value.isGiven |= code >= value.first && code <= value.last;
    }

    std::wstring Words() const {
        std::vector<std::wstring> lost = {L"position (group 10)"};
        std::vector<std::wstring> stand;
        for (const Optional& value : optional_) {
            if (!endsAtName_ || value.isGiven) continue;
            lost.emplace_back(std::wstring(value.name) + L" (" + value.groups + L")");
            stand.emplace_back(value.name);
        }
        const std::wstring ends = endsAtName_ ? L"its data end at its block's name (group 2): " : L"";
        if (stand.empty()) return ends + L"its position (group 10) is lost; it is at the origin";
        return ends + L"its " + Listed<wchar_t>(lost) + L" are lost; it is at the origin, with a new one's " +
               Listed<wchar_t>(stand);
    }

private:
    static constexpr int kNameCode = 2;
    struct Optional {
        int first;
        int last;
        const wchar_t* name;
        const wchar_t* groups;
        bool isGiven = false;
    };
    std::array<Optional, 3> optional_{{{41, 43, L"scale", L"groups 41 to 43"},
                                       {50, 50, L"rotation", L"group 50"},
                                       {210, 210, L"extrusion", L"group 210"}}};
    bool endsAtName_ = false;
};

constexpr std::wstring_view kMarker = L"AcDbBlockReference";

/// For a record without the marker: a grid of references has a subclass of its own, and is kept as another form of a
/// block reference; another subclass's marker in its place is named. The record is kept as it came either way.
Acad::ErrorStatus KeepWithoutMarker(AcDbDxfFiler& filer) {
    AcDbDxfItem item;
    if (filer.filerStatus() != Acad::eOk || filer.readItem(&item) != Acad::eOk) return Acad::eMakeMeProxy;
    const std::wstring found = filer.describeItem();
    filer.pushBackItem();
    if (item.code != AcDbDxfFiler::kSubclassCode || item.text == L"AcDbMInsertBlock" || found.empty()) {
        return Acad::eMakeMeProxy;
    }
    return filer.keepAsItCame(L"its subclass marker \"" + std::wstring(kMarker) + L"\" is missing before group " +
                              found);
}

}  // namespace

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dxfInFields(filer); status != Acad::eOk) return status;
    // A grid of references has another subclass, or counts of columns and rows. It is kept, but not understood.
    if (!filer->atSubclassData(kMarker)) return KeepWithoutMarker(*filer);
    bool hasBlock = false;
    bool hasPosition = false;
    LostValues lost;
    for (AcDbDxfItem item; filer->readField(item);) {
        lost.Note(item.code);
        switch (item.code) {
            // A grid of one column and one row is one reference, whatever its spacing.
            case 70:
            case 71:
                if (item.integer > 1) return Acad::eMakeMeProxy;
                break;
            // The spacing of the columns and of the rows, which a grid of one column and one row does not use.
            case 44:
            case 45: break;
            case 2:
                // The first name that names a block holds; an empty name names none.
                if (hasBlock) {
                    filer->keepEarlierItem();
                    break;
                }
                block_ = filer->database()->ensureBlock(item.text);
                hasBlock = !block_.isNull();
                break;
            case 10:
                position_ = item.point;
                hasPosition = true;
                break;
            case 41:
            case 42:
            case 43:
                if (item.real != 0) scale_[item.code - 41] = item.real;
                break;
            case 50: setRotation(Radians(item.real)); break;
            case 210: setNormal(item.vector()); break;
            default: filer->passOverItem();
        }
    }
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    // Without its block a reference cannot stand as one, which a new one's defaults would make of it; without its
    // position it stands where a new one does.
    if (!hasBlock) return filer->keepAsItCame(L"its block (group 2) is lost");
    if (!hasPosition) filer->addWarning(lost.Words());
    position_.transformBy(AcGeMatrix3d::planeToWorld(normal_));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* filer) const {
    if (const auto status = AcDbEntity::dxfOutFields(filer); status != Acad::eOk) return status;
    filer->writeSubclass(L"AcDbBlockReference");
    filer->writeString(2, acdbSymbolName(block_));
    filer->writePoint3d(10, AcGeMatrix3d::worldToPlane(normal_) * position_);
    for (int axis = 0; axis < 3; ++axis) filer->writeDouble(41 + axis, scale_[axis]);
    filer->writeDouble(50, Degrees(rotation_));
    return filer->writeVector3d(210, normal_);
}
