/*
 * Answers for a piece of equipment from what its parameter map holds: port texts and a body under
 * one placement matrix, and the ids of its plan and body blocks. The port query with a direction
 * builds on the one by position. A section comes either from the body block, as a fill, or from
 * the shell's faces, as records. Snapping works on geometry drawn for that purpose, and a new
 * insertion point goes through `TransformBy`, so a derived class decides what moves.
 */
#include "entity/imp_spec_equipment.h"

#include "cad/database/entities/block_reference.h"
#include "cad/geometry/plane.h"
#include "core/edition.h"
#include "core/oriented_block.h"
#include "core/ucs.h"
#include "entity/generic_body.h"
#include "entity/generic_text.h"
#include "entity/palette.h"
#include "entity/sections.h"
#include "kernel/draw_stream.h"
#include "kernel/vyx_export.h"

int TImpSpecEquipment::GetInterfaceCount() const {
    return Map().Count(keys::kPortTexts);
}

// The text is carried through the stored placement as it is parsed, or through the identity if
// there is none. No text at the index, or one that does not parse, gives 0.
int TImpSpecEquipment::GetInterface(int index, TInterface& port) const {
    CString text;
    return Map().GetAt(keys::kPortTexts, index, text) &&
           ParsePortText(text, Map().Get(keys::kPlacement, AcGeMatrix3d()), port);
}

// The first port at the point wins, and `port` is written only on a match.
int TImpSpecEquipment::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    for (const TInterface& candidate : Ports()) {
        if (!IsAtPort(at, candidate.GetPosition())) continue;
        port = candidate;
        return 1;
    }
    return 0;
}

// Opposite directions count as parallel, so a port facing +X is found for -X too.
int TImpSpecEquipment::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    TInterface port;
    return GetInterface(at, port) && port.GetOutDir().isParallelTo(direction);
}

int TImpSpecEquipment::IsNormalAlongUcsX() const {
    return Map().Get(keys::kNormal, AcGeVector3d()).isParallelTo(GetUcsXAxis());
}

int TImpSpecEquipment::IsNormalAlongUcsY() const {
    return Map().Get(keys::kNormal, AcGeVector3d()).isParallelTo(GetUcsYAxis());
}

// The new transform stands on the left, so it acts after the stored placement: with a placement
// that shifts by (1,0,0), a quarter turn about Z takes the local origin to (0,1,0).
void TImpSpecEquipment::CarryPlacement(const AcGeMatrix3d& transform) const {
    Map().SetAt(keys::kPlacement, transform * Map().Get(keys::kPlacement, AcGeMatrix3d()));
}

Acad::ErrorStatus TImpSpecEquipment::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    DrawGenericBody(Map(), stream);
    return Acad::eOk;
}

Acad::ErrorStatus TImpSpecEquipment::subGetGeomExtents(AcDbExtents& extents) const {
    return GetBodyBox(extents) == 1 ? Acad::eOk : Acad::eNotImplementedYet;
}

Acad::ErrorStatus TImpSpecEquipment::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    AcDbExtents box;
    if (!IsSectioningEdition() || !GetBodyBox(box)) return Acad::eNotImplementedYet;
    low = box.minPoint();
    high = box.maxPoint();
    return Acad::eOk;
}

bool TImpSpecEquipment::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                   TSectionFills& fills) const {
    if (!IsSectioningEdition()) return false;
    const QXGeSectionPlane plane(cut, view);
    // Differing ids mean that the body has a block of its own. Equal ones, two absent ids
    // included, lead to the shell.
    const bool hasBodyBlock =
        Map().Get(keys::kPlanBlock, AcDbObjectId()) != Map().Get(keys::kBodyBlock, AcDbObjectId());
    return hasBodyBlock ? GetBlockSection(plane, fills) : GetShellSection(plane, records);
}

bool TImpSpecEquipment::GetShellSection(const QXGeSectionPlane& cut, TObjSectionRecords& records) const {
    const auto faces = ShellFaces(*this);
    if (faces) SectionWriter(Owner(), cut, TObjSectionRecord::kHvacEquipment, records).AddFaces(*faces);
    return faces.has_value();
}

bool TImpSpecEquipment::GetBlockSection(const QXGeSectionPlane& cut, TSectionFills& fills) const {
    const TDbXDataMap& map = Map();
    const AcGeVector3d factors = map.Get(keys::kBlockScale, AcGeVector3d());
    // Each axis is scaled by size times factor: a length of 200 with a factor of 0.01 gives 2. An
    // absent size or factor gives 0.
    AcGeScale3d scale(map.Get(keys::kLength, 0.0) * factors.x, map.Get(keys::kWidth, 0.0) * factors.y,
                      map.Get(keys::kHeight, 0.0) * factors.z);
    const AcDbObjectId block =
        MakeSpecEquipmentFrame(map.Get(keys::kBodyBlock, AcDbObjectId()), map.Get(keys::kNormal, AcGeVector3d()),
                               map.Get(keys::kLengthDirection, AcGeVector3d()), cut.View(), scale, nullptr);
    if (block.isNull()) return false;

    const AcGePlane plane = cut.Plane();
    const AcGePoint3d origin = map.Get(keys::kOrigin, AcGePoint3d());
    // Starting the box at the origin gives the fill two usable corners even if `GetBodyBox` adds
    // nothing.
    AcDbExtents box(origin, origin);
    GetBodyBox(box);
    fills.emplace_back(BlockRefInfo{block, scale, origin.orthoProject(plane), -plane.distanceTo(origin),
                                    box.maxPoint().orthoProject(plane), box.minPoint().orthoProject(plane)},
                       Owner().layerId());
    return true;
}

Acad::ErrorStatus TImpSpecEquipment::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick,
                                                       const AcGePoint3d& last, AcGePoint3dArray& points) const {
    const auto snapTo = [&](const AcDbEntity& entity) {
        AcDbIntArray geometryIds;
        entity.getOsnapPoints(mode, 0, pick, last, {}, points, geometryIds);
    };
    QXGiExplodeDraw stream;
    DrawSnapGeometry(stream);
    for (const auto& entity : stream.Collected()) {
        if (!AcDbBlockReference::cast(entity.get())) {
            snapTo(*entity);
            continue;
        }
        AcDbVoidPtrArray parts;
        // `explode` hands new entities to its caller, so they are released, but only once their
        // snap points have been taken.
        entity->explode(parts);
        for (const void* part : parts) snapTo(*static_cast<const AcDbEntity*>(part));
        VyxExport::ReleaseEntSet(parts);
    }
    return Acad::eOk;
}

PaletteRow TImpSpecEquipment::OriginRow(PaletteRequest& request) {
    return {keys::kOrigin, true, true, {}, [this, &request] {
                // The entered point becomes a shift: from (10,0,0) to (15,0,0) it is (5,0,0).
                // Writing "Pt0" alone would leave the placement of the ports and body behind. The
                // row refers to `this` and `request`, so it must not outlive either.
                if (const auto to = request.Pending<AcGePoint3d>()) {
                    TransformBy(AcGeMatrix3d::translation(*to - Map().Get(keys::kOrigin, AcGePoint3d())));
                    request.Consume();
                }
            }};
}
