/*
 * Draws, sections, edits and describes a bracket or hanger whose data lie in the map behind Map().
 * The drawing and description code works largely from the BracketShape that Shape() returns, while
 * the editing methods change the map entries themselves. The plan consists of arms and block
 * symbols, the body of meshes from BracketMeshes. Points, row heights, the up direction and symbol
 * rotations are separate entries, so a transform has to carry each of them to keep plan and body
 * together.
 */
#include "electrical/bracket/bracket.h"

#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/block_reference.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/vectors.h"
#include "electrical/common/description.h"
#include "entity/sections.h"
#include "entity/shape_keys.h"
#include "kernel/draw_stream.h"
#include "kernel/vyx_export.h"

using namespace bracket_keys;
using Status = TDbImpBase::Status;

namespace {

/// A rectangular arm narrower than this is drawn at the usual width.
constexpr double kLeastRectArmWidth = 1.0;
constexpr double kUsualRectArmWidth = 50.0;
constexpr int kLineArm = 1;
constexpr int kRectangularArm = 2;

// PlaceShape and TransformShape are handed these lists to know which map entries to treat as
// points, directions and sizes. The arm points and row heights are arrays and go through
// TransformArms instead.
const ShapeKeys& BracketShapeKeys() {
    static const ShapeKeys kShape = {
        .points = {keys::kStart, keys::kEnd, keys::kMid, kPillarStart, kPillarEnd, kPillarStart2, kPillarEnd2,
                   kRowStart1, kRowStart2},
        .directions = {keys::kNormal},
        .sizes = {kRowLength, kBaseWidth, kBaseHeight, kBaseLength, kArmWidth, kArmHeight, kArmLength, kPillarWidth,
                  kPillarLength, kRectArmWidth},
    };
    return kShape;
}

/// The arm points, and the heights of a double-row hanger's arms, are carried like the other points.
void TransformArms(const AcGeMatrix3d& transform, TDbXDataMap& map) {
    if (auto points = map.Find<AcGePoint3dArray>(kArmPoints)) {
        for (AcGePoint3d& point : *points) point = transform * point;
        map.SetAt(kArmPoints, *points);
    }
    if (auto heights = map.Find<AcGeDoubleArray>(kRowHeights)) {
        const AcGePoint3d start = map.Get(keys::kStart, AcGePoint3d());
        // A height is a bare z, so it is turned into a point above or below the start,
        // transformed, and read back as z. A move up by 200 takes 2800 to 3000. Under a tilt the
        // result depends on the start's x and y as well.
        for (double& height : *heights) height = (transform * WithZ(start, height)).z;
        map.SetAt(kRowHeights, *heights);
    }
}

}  // namespace

// Index 0 is the one grip that subGetGripPoints appends. For another index `text` stays as it
// came.
void TEImpBracket::GetGripText(int index, CString& text) const {
    if (index == 0) text = L"移动";
}

// Plan.

void TEImpBracket::DrawArm(const AcGePoint3d& from, const AcGePoint3d& to, QXGiExplodeDrawBase& stream) const {
    const AcGeVector3d stored = Map().Get(keys::kNormal, AcGeVector3d()).normal();
    // A missing or zero normal falls back to world Z, since both the sideways direction and the
    // polyline's plane need a real up direction.
    const AcGeVector3d up = stored.isZeroLength() ? AcGeVector3d::kZAxis : stored;
    std::vector<PolylineVertex> vertices;
    Closure closure = Closure::kOpen;
    const int form = Map().Get(kArmForm, kLineArm);
    if (form == kLineArm) {
        vertices = {from, to};
    } else if (form == kRectangularArm) {
        const double width = Map().Get(kRectArmWidth, 0.0);
        // A stored width of 30 puts the edges 15 to each side of the arm line; a missing width
        // reads as 0 and gives 25 to each side.
        const AcGeVector3d half =
            LeftOf(to - from, up) * ((width < kLeastRectArmWidth ? kUsualRectArmWidth : width) / 2);
        vertices = {from - half, from + half, to + half, to - half};
        closure = Closure::kClosed;
    }
    const std::unique_ptr<AcDbPolyline> arm = MakePolyline(vertices, {from, up}, closure);
    // This is the thickness of the drawn line, separate from the width of a rectangular arm.
    arm->setConstantWidth(Map().Get(keys::kEdgeWidth, 0.0));
    stream.DrawEntity(*arm);
}

// Without a stored block nothing is drawn, and a missing rotation counts as 0.
void TEImpBracket::DrawSymbol(const AcGePoint3d& at, keys::Key rotation, QXGiExplodeDrawBase& stream) const {
    const auto block = Map().Find<AcDbObjectId>(kSymbol);
    if (block) stream.DrawBlock(*block, at, AcGeScale3d(1, 1, 1), Map().Get(rotation, 0.0));
}

int TEImpBracket::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    const BracketShape bracket = Shape();
    if (bracket.type == BracketType::kDoubleRow) {
        DrawSymbol(bracket.start, kSymbolRotation, stream);
        const double length = bracket.rowLength;
        for (const AcGePoint3d& row : {bracket.rowStart1, bracket.rowStart2}) {
            // Taking the start's z keeps the arm level, whatever height the row point has. The arm
            // then runs on outwards, away from the start: with the start at x = 0, a row at x =
            // 100 and a length of 400, it ends at x = 500.
            const AcGePoint3d from = WithZ(row, bracket.start.z);
            DrawArm(from, from + Direction(bracket.start, from) * length, stream);
        }
        return 1;
    }
    DrawArm(bracket.start, bracket.end, stream);
    // A bracket without this entry draws its symbols. The double-row form above has returned
    // already and does not consult it.
    if (Map().Get(kDrawsSymbol, 1) != 0) {
        DrawSymbol(bracket.start, kSymbolRotation, stream);
        if (bracket.type == BracketType::kDoubleArm) DrawSymbol(bracket.end, kSymbolRotation2, stream);
    }
    return 1;
}

// Body.

Status TEImpBracket::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const auto meshes = BracketMeshes(Shape());
    // Unusable shape data end the call before anything has reached the stream.
    if (!meshes) return Acad::eInvalidInput;
    for (const tray::Profile& mesh : *meshes) tray::DrawQuad(mesh, stream);
    return Acad::eOk;
}

bool TEImpBracket::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                              TSectionFills&) const {
    // The section is cut from the same body faces that GetBodyBox measures, so both follow the
    // body rather than the plan symbols.
    SectionWriter(Owner(), {cut, view}, TObjSectionRecord::kSupport, records).AddFaces(BodyFaces(*this));
    return true;
}

int TEImpBracket::GetBodyBox(AcDbExtents& box) const {
    return tray::GetFacesBox(BodyFaces(*this), box);
}

Status TEImpBracket::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    low = Map().Get(kPillarEnd, AcGePoint3d());
    high = Map().Get(keys::kStart, AcGePoint3d());
    return Acad::eOk;
}

// Editing.

Status TEImpBracket::subGetGripPoints(AcGePoint3dArray& points) const {
    points.append(Map().Get(keys::kStart, AcGePoint3d()));
    return Acad::eOk;
}

Status TEImpBracket::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(Map().Get(keys::kMid, AcGePoint3d()));
    return Acad::eOk;
}

// The indices are ignored: the bracket moves as a whole, whichever grip is dragged, and stretching
// does the same.
Status TEImpBracket::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
    const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);
    PlaceShape(BracketShapeKeys(), move, Map());
    // The start has already moved here, unlike in TransformBy. For a pure translation that is
    // harmless, because the new z does not depend on x and y.
    TransformArms(move, Map());
    return Acad::eOk;
}

Status TEImpBracket::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

Status TEImpBracket::TransformBy(const AcGeMatrix3d& transform) {
    // The shape and the up direction are read before anything changes; the turn of the arm and the
    // final write of the normal both need the old values.
    const BracketShape before = Shape();
    const AcGeVector3d armBefore = before.end - before.start;
    const auto up = Map().Find<AcGeVector3d>(keys::kNormal);
    // This must come before TransformShape: the row heights are transformed at the start point,
    // which has to be the old one still. With a start already carried, a tilt would be applied to
    // the wrong x and y.
    TransformArms(transform, Map());
    TransformShape(BracketShapeKeys(), transform, Map());
    // The up direction is carried as the vector it is: the arms and the body take only its sense.
    if (up) Map().SetAt(keys::kNormal, transform * *up);
    // The generic ports, where a creating module gave any.
    if (Map().Has(keys::kPortTexts) || Map().Has(keys::kPlacement)) CarryPlacement(transform);
    // Shape() is called again because `before` still holds the old points.
    const AcGeVector3d armAfter = Shape().end - Shape().start;

    // The symbols are turned about Z, as far as the arm line turned in plan.
    const AcGeVector3d from = ProjectedOnPlane(armBefore, AcGeVector3d::kZAxis);
    const AcGeVector3d to = ProjectedOnPlane(armAfter, AcGeVector3d::kZAxis);
    // A vertical or zero-length arm line has no direction in plan, so no turn can be measured and
    // the symbol rotations stay as they are.
    if (from.isZeroLength() || to.isZeroLength()) return Acad::eOk;
    // The turn is added to the stored rotation in radians: an arm that goes from +X to +Y adds
    // about 1.571.
    const double turn = from.angleTo(to, AcGeVector3d::kZAxis);
    Map().SetAt(kSymbolRotation, Map().Get(kSymbolRotation, 0.0) + turn);
    // A double-arm hanger gets its second rotation even if none was stored, starting from 0. Other
    // types have it updated only where it exists, so that no new entry appears.
    if (before.type == BracketType::kDoubleArm || Map().Has(kSymbolRotation2)) {
        Map().SetAt(kSymbolRotation2, Map().Get(kSymbolRotation2, 0.0) + turn);
    }
    return Acad::eOk;
}

Status TEImpBracket::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d&,
                                       AcGePoint3dArray& points) const {
    if (mode != AcDb::kOsModeNear) return Acad::eOk;
    TComplexCurve lines;
    // The line from start to end is always a candidate, even when the plan holds no symbol.
    lines.append(LineElement(Map().Get(keys::kStart, AcGePoint3d()), Map().Get(keys::kEnd, AcGePoint3d())));
    QXGiExplodeDraw plan;
    // The plan is drawn into a collector to find the symbols as they are placed and turned now.
    // Only block references are opened, so the outline of a rectangular arm offers no snap.
    ExplodeOrDraw2d(plan);
    for (const auto& entity : plan.Collected()) {
        if (!AcDbBlockReference::cast(entity.get())) continue;
        AcDbVoidPtrArray parts;
        entity->explode(parts);
        for (const void* part : parts) {
            // One level of the block is searched, and only for straight lines; arcs, polylines and
            // nested blocks give no candidates.
            if (const auto* line = AcDbLine::cast(static_cast<const AcDbEntity*>(part))) {
                lines.append(LineElement(line->startPoint(), line->endPoint()));
            }
        }
        // Exploding creates new entities that belong to the caller. Their end points have been
        // copied into `lines` by now, so the parts can go.
        VyxExport::ReleaseEntSet(parts);
    }
    AcGePoint3d nearest;
    if (FindNearestSegment(lines, pick, nearest)) points.append(nearest);
    return Acad::eOk;
}

Status TEImpBracket::subGetClassID(CLSID* classId) const {
    *classId = {0x1FFE479F, 0x7A69, 0x4E21, {0x80, 0x06, 0x79, 0xA1, 0x62, 0x37, 0x5F, 0x1F}};
    return Acad::eOk;
}

// Description.

CString TEImpBracket::GetXml(const AcGeMatrix3d&) const {
    // Every point is written as it is stored, whatever the matrix.
    const XmlValues value(Map());
    const BracketShape bracket = Shape();
    const bool isDoubleRow = bracket.type == BracketType::kDoubleRow;
    const auto row = [](keys::Key tag, const wchar_t* name, const wchar_t* comment, CString text) {
        return XmlRow{.tag = CString(tag), .name = name, .comment = comment, .text = std::move(text)};
    };
    const auto same = [&](keys::Key key, const wchar_t* name) { return tray::PointRow(value, key, name); };
    const auto size = [&](keys::Key key, const wchar_t* name) { return tray::SizeRow(value, key, name); };

    CString armPoints;
    for (std::size_t i = 0; i < bracket.armPoints.size(); ++i) {
        // The separator goes before each point but the first, so two points give "p1;p2" with
        // nothing trailing.
        armPoints += (i > 0 ? L";" : L"") + XmlText(bracket.armPoints[i]);
    }
    CString firstHeight;
    // Only the first height is written, however many are stored. For other types the row stays in
    // the list with an empty name, comment and text.
    if (isDoubleRow && !bracket.rowHeights.empty()) firstHeight = Format(L"%f", bracket.rowHeights.front());
    XmlRow angle2 = row(kSymbolRotation2, L"底座图块2旋转角度", L"角度", value.Real(kSymbolRotation2, 16));
    // The second angle and the row length are switched through `present`, as they apply to one
    // type each: double-arm and double-row.
    angle2.present = bracket.type == BracketType::kDoubleArm;
    XmlRow rowLength = size(kRowLength, L"托臂长度");
    rowLength.present = isDoubleRow;

    return WriteXml(
        {.tag = L"VYX_EQUIPMENT", .name = value.Int(keys::kKind), .comment = L"26:吊架 27:支架"},
        {tray::IntRow(value, kType, L"吊架样式", L"0:支架 1:双臂吊架 2:单臂吊架"),
         same(keys::kStart, L"起点"),
         same(keys::kEnd, L"终点"),
         same(kPillarStart, L"立柱1起点"),
         same(kPillarEnd, L"立柱1终点"),
         same(kPillarStart2, L"立柱2起点"),
         same(kPillarEnd2, L"立柱2终点"),
         rowLength,
         row(kArmPoints, L"托臂起点", L"托臂起点集", armPoints),
         row(L"Support_ptlist_H", isDoubleRow ? L"托臂高度" : L"", isDoubleRow ? L"托臂高度" : L"", firstHeight),
         same(kRowStart1, L"双排吊架托臂2d起点1"),
         same(kRowStart2, L"双排吊架托臂2d起点2"),
         size(kBaseWidth, L"底座截面宽度"),
         size(kBaseHeight, L"底座截面高度"),
         size(kBaseLength, L"底座截面长度"),
         size(kArmWidth, L"托臂截面宽度"),
         size(kArmHeight, L"托臂截面高度"),
         size(kArmLength, L"托臂截面长度"),
         size(kPillarWidth, L"立柱截面宽度"),
         size(kPillarLength, L"立柱截面长度"),
         tray::VectorRow(value, keys::kNormal, L"法相量"),
         row(kSymbolRotation, L"底座图块1旋转角度", L"角度", value.Real(kSymbolRotation, 16)),
         angle2,
         row(L"BLOCK2d", L"BLOCK2d", L"二维吊架图案", value.SymbolName(kSymbol)),
         tray::IdRow(OwnerId(), L"支吊架ID")});
}
