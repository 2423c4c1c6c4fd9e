// How an air outlet draws: its plan symbol and label, its 3D block or plain body, and the outline that covers.
#include <cmath>
#include <optional>

#include "cad/database/curves/circle.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/curves/spline.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/text.h"
#include "cad/database/extents.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/angles.h"
#include "connection/working_record.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/duct_ports.h"
#include "hvac/equipment/air_outlet/air_outlet.h"
#include "hvac/equipment/air_outlet/air_outlet_keys.h"
#include "hvac/equipment/block_drawing.h"
#include "kernel/text.h"
#include "kernel/vyx_export.h"

using namespace air_outlet_keys;
using Status = TDbImpBase::Status;

namespace {

// Stands in for a missing size in the plain 3D body and the covering outline, so that both still
// have an extent. The body box and the shell ask for 0 instead.
constexpr double kAbsentSize = 50;
// Used when a label has text but no stored height.
constexpr double kDefaultTextHeight = 100;
/// Below this an extension is not drawn.
constexpr double kNoExtension = 0.001;
// In radians, about 0.06 degrees: how far a label may be off a quarter turn and still count as
// upright.
constexpr double kUpright = 0.001;

bool IsText(const AcDbEntity& entity) {
    return entity.isKindOf(AcDbText::desc()) || entity.isKindOf(TDbText::desc());
}

// Asks the class through the id, so the entity need not be opened. `IsText` does the same for
// pieces already in memory after an explode.
bool IsTextId(AcDbObjectId id) {
    return id.objectClass()->isDerivedFrom(AcDbText::desc()) || id.objectClass()->isDerivedFrom(TDbText::desc());
}

// The point count is what tells a body from an extension. A block that can't be opened counts as
// having none.
int CountPoints(AcDbObjectId block) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    if (!record) return 0;
    int points = 0;
    for (const AcDbObjectId id : record->entityIds()) points += id.objectClass()->isDerivedFrom(AcDbPoint::desc());
    return points;
}

struct FixedLengthParts {
    /// Each a nested block and its place within the outlet's block.
    AcDbObjectId body;
    AcGePoint3d bodyAt;
    AcDbObjectId extension;
    AcGePoint3d extensionAt;
};

// Accepts a block only if it holds texts and exactly two block references, and nothing else.
std::optional<FixedLengthParts> FindFixedLengthParts(AcDbObjectId block) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    if (!record) return std::nullopt;
    std::vector<std::pair<AcDbObjectId, AcGePoint3d>> references;
    for (const AcDbObjectId id : record->entityIds()) {
        if (IsTextId(id)) continue;
        const TAcDbObjectPtr<AcDbBlockReference> reference(id);
        // The typed open fails for a line, an arc or any other entity that is not a block
        // reference, so one such entity rules out the whole block.
        if (!reference) return std::nullopt;
        references.emplace_back(reference->blockTableRecord(), reference->position());
    }
    if (references.size() != 2) return std::nullopt;
    const int first = CountPoints(references[0].first);
    const int second = CountPoints(references[1].first);
    // Exactly one point over both blocks: counts of 1 and 0 pass in either order, while 0 and 0, 1
    // and 1, or 2 and 0 fail. After this test, a first count other than 1 means that the second
    // block is the body.
    if (first + second != 1) return std::nullopt;
    const auto& body = first == 1 ? references[0] : references[1];
    const auto& extension = first == 1 ? references[1] : references[0];
    return FixedLengthParts{body.first, body.second, extension.first, extension.second};
}

/// A closed outline across the UCS Z through its second vertex, so that it moves with the outlet wherever it stands.
/// Vertices that span no plane leave the outline at the height of `fallback`.
std::unique_ptr<AcDbPolyline> OutlineThroughCorner(std::span<const PolylineVertex> vertices,
                                                   const AcGePoint3d& fallback) {
    // The plane is worked out from the bare points, while the polyline is made from the vertices
    // with their arcs.
    std::vector<AcGePoint3d> points;
    for (const PolylineVertex& vertex : vertices) points.push_back(vertex.point);
    return MakePolyline(vertices, PlaneThroughCorner(points, GetUcsZAxis(), fallback), Closure::kClosed);
}

std::unique_ptr<AcDbPolyline> OutlineThroughCorner(std::span<const AcGePoint3d> points, const AcGePoint3d& fallback) {
    return MakePolyline(points, PlaneThroughCorner(points, GetUcsZAxis(), fallback), Closure::kClosed);
}

}  // namespace

bool IsPartFixedLenArilets(const AcDbObjectId& block) {
    return FindFixedLengthParts(block).has_value();
}

Placement THImpHvacAirlets::Frame(double absent) const {
    // The width loses its sign here, because a mirrored outlet takes up the same space. Callers
    // choose through `absent` what a missing size becomes.
    return Placement::Make(Map().Get(kOrigin, AcGePoint3d()), Map().Get(kLengthDirection, AcGeVector3d()),
                           Map().Get(kNormal, AcGeVector3d()), Map().Get(kLength, absent),
                           std::abs(Map().Get(kWidth, absent)), Map().Get(kHeight, absent));
}

bool THImpHvacAirlets::FacesSideways() const {
    // This reads the geometry, not the "I11" flag that the covering outline goes by, so the two
    // are separate questions.
    return Map().Get(kNormal, AcGeVector3d()).isPerpendicularTo(GetUcsZAxis());
}

BlockInsert THImpHvacAirlets::PlaceBlock() const {
    TDbXDataMap& map = Map();
    const AcGeVector3d factors = map.Get(kBlockScale, AcGeVector3d());
    const bool sideways = FacesSideways();
    if (!map.Has(kVersion)) {
        // Taken before the height is rewritten, since the port's place can depend on the
        // thickness.
        const DuctPorts before = {Port()};
        // Storing the version makes the upgrade run once. The new height keeps the symbol's size:
        // with length 400 and factors 0.5 in x and 2 in z, the height becomes 400 * 0.5 / 2 = 100,
        // and the x scale below is 100 * 2 = 200, the same as 400 * 0.5.
        map.SetAt(kVersion, CString(kDrawnVersion));
        // A side outlet's symbol shows its thickness, which older outlets kept in the block's scale.
        if (sideways && factors.z != 0) map.SetAt(kHeight, map.Get(kLength, 1.0) * factors.x / factors.z);
        // Where "I11" is 0 the thickness lifts the port off the face, and the port's entry in the connection record
        // goes with it, joined as it was, as when the outlet itself is moved. A joint that the erasure of its duct has
        // set aside keeps the old place and learns the new one: the undo of an edit of the outlet takes back the
        // upgrade that the edit's draw made, and nothing takes back one that another's cover pass, a save or a plot
        // made.
        const DuctPorts after = {Port()};
        RecordPortMoves(*this, before, after);
        NoteSetAsidePortUpgraded(OwnerId(), before[0].at, after[0].at);
    }
    // The symbol lies in plan, its X along the normal of a side outlet, else along the length.
    const AcGeVector3d along = sideways ? map.Get(kNormal, AcGeVector3d()) : map.Get(kLengthDirection, AcGeVector3d());
    // The block's X carries the thickness of an outlet that faces sideways, and the length of any
    // other. A missing size counts as 1, which leaves the bare factor. The width goes in with its
    // sign, so a negative one mirrors the symbol.
    const double lengthScale = sideways ? map.Get(kHeight, 1.0) * factors.z : map.Get(kLength, 1.0) * factors.x;
    return {map.Get(kOrigin, AcGePoint3d()),
            {lengthScale, map.Get(kWidth, 1.0) * factors.y, 1.0},
            AngleAbout(along, GetUcsZAxis())};
}

void THImpHvacAirlets::DrawFixedLenBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block,
                                         const BlockInsert& insert) const {
    // The parts stand where the block puts them about the position, that place mirrored and turned as the outlet
    // is, so that a turned or mirrored outlet keeps its body about its centre; each is then scaled and turned.
    AcDbBlockReference whole(AcGePoint3d::kOrigin, block);
    // Exploding hands over new entities that belong to the caller. Each goes straight into a
    // `unique_ptr`, so texts and strays are freed, and only the references are moved on to
    // `parts`.
    AcDbVoidPtrArray pieces;
    if (whole.explode(pieces) != Acad::eOk) return;
    std::vector<std::unique_ptr<AcDbBlockReference>> parts;
    bool others = false;
    for (void* piece : pieces) {
        std::unique_ptr<AcDbEntity> entity(static_cast<AcDbEntity*>(piece));
        if (IsText(*entity)) continue;
        if (AcDbBlockReference::cast(entity.get())) {
            parts.emplace_back(static_cast<AcDbBlockReference*>(entity.release()));
        } else {
            others = true;
        }
    }
    // Nothing is drawn unless two references are left and only one of them has points. The body
    // can be either one, as the order in the block is not fixed.
    if (others || parts.size() != 2) return;
    const bool firstIsBody = CountPoints(parts[0]->blockTableRecord()) > 0;
    if (firstIsBody == (CountPoints(parts[1]->blockTableRecord()) > 0)) return;
    AcDbBlockReference& body = *parts[firstIsBody ? 0 : 1];
    AcDbBlockReference& extension = *parts[firstIsBody ? 1 : 0];
    // The signs are taken out of the insert because `stretch` works out a new x scale from the
    // length and would otherwise lose the mirroring.
    const double sense = insert.scale.sx < 0 ? -1 : 1;
    const double acrossSense = insert.scale.sy < 0 ? -1 : 1;
    for (const auto& part : parts) {
        const AcGePoint3d at = part->position();
        // A part at (100, 0) in a block mirrored in x goes to (-100, 0), and a quarter turn then
        // takes it to (0, -100) from the insert's position. Its height is added separately and is
        // neither scaled nor turned.
        const AcGeVector3d offset =
            Rotated(AcGeVector3d(sense * at.x, acrossSense * at.y, 0), insert.rotation, AcGeVector3d::kZAxis);
        part->setPosition(insert.position + offset + AcGeVector3d(0, 0, at.z));
    }
    // Scales a part so that its X extent becomes `length`: a body 200 wide on an outlet 500 long
    // gets 2.5, or -2.5 when mirrored. The width must be measured before the insert's rotation is
    // set, because extents run along the world axes. A part with no measurable width returns
    // false, which also avoids dividing by zero.
    const auto stretch = [&](AcDbBlockReference& part, double length) {
        AcDbExtents extents;
        const double width =
            part.getGeomExtents(extents) == Acad::eOk ? std::abs(extents.maxPoint().x - extents.minPoint().x) : 0;
        if (width <= 0) return false;
        part.setScaleFactors({sense * length / width, insert.scale.sy, insert.scale.sz});
        part.setRotation(insert.rotation);
        return true;
    };
    // Without a usable body the extension is not drawn either, since it has no point to stand on.
    if (!stretch(body, Map().Get(kLength, 1.0))) return;
    const double extra = Map().Get(kExtraLength, 0.0);
    if (extra > kNoExtension && stretch(extension, extra)) {
        // The body is exploded only after it has been stretched and turned, so its point comes out
        // where the body really ends up. The extension moves there but keeps its own height.
        AcDbVoidPtrArray bodyPieces;
        if (body.explode(bodyPieces) == Acad::eOk) {
            for (void* piece : bodyPieces) {
                const std::unique_ptr<AcDbEntity> entity(static_cast<AcDbEntity*>(piece));
                if (const AcDbPoint* point = AcDbPoint::cast(entity.get())) {
                    extension.setPosition(WithZ(point->position(), extension.position().z));
                }
            }
        }
        stream.DrawEntity(extension);
    }
    stream.DrawEntity(body);
}

void THImpHvacAirlets::DrawPartBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, bool inPlan) const {
    // The first draw upgrades an older outlet whether or not its block can be drawn.
    const BlockInsert insert = PlaceBlock();
    if (!VyxExport::IsBlock(block)) return;
    // Fixed-length blocks go their own way in plan and in 3D alike, so their texts are skipped and
    // never become the label.
    if (IsPartFixedLenArilets(block)) {
        DrawFixedLenBlock(stream, block, insert);
        return;
    }
    if (!inPlan) {
        DrawPlacedBlock(stream, block, insert);
        return;
    }
    // A symbol with one text shows it as the outlet's label instead, and its own circles smooth.
    std::vector<AcDbObjectId> texts;
    if (const TAcDbObjectPtr<AcDbBlockTableRecord> record(block); record) {
        for (const AcDbObjectId id : record->entityIds()) {
            if (IsTextId(id)) texts.push_back(id);
        }
    }
    // With no text, or with several, there is no single label to take over, so the symbol is drawn
    // whole with its texts.
    if (texts.size() != 1) {
        DrawPlacedBlock(stream, block, insert);
        return;
    }
    // The reference gets the insert's matrix before it is exploded, so the pieces come out in
    // their final place and the text can be held back while the rest is drawn.
    AcDbBlockReference reference(AcGePoint3d::kOrigin, block);
    AcDbVoidPtrArray pieces;
    if (reference.setBlockTransform(insert.Transform(block)) != Acad::eOk || reference.explode(pieces) != Acad::eOk) {
        return;
    }
    // A stored label wins over the block's text, so the text is captured on the first draw only
    // and later changes to the label last.
    const bool hasLabel = Map().Has(kText);
    for (void* piece : pieces) {
        const std::unique_ptr<AcDbEntity> entity(static_cast<AcDbEntity*>(piece));
        if (!IsText(*entity)) {
            // What the block holds on layer 0 takes the outlet's layer, as it would inside a reference.
            if (VyxExport::GetSymbolName(entity->layerId()) == L"0") entity->setLayer(Owner().layerId());
            if (const AcDbCircle* circle = AcDbCircle::cast(entity.get())) {
                AcDbSpline* smooth = nullptr;
                // `getSpline` makes a new spline that the caller owns, hence the `unique_ptr`. A
                // circle that yields none is left out.
                if (circle->getSpline(smooth) == Acad::eOk) stream.DrawEntity(*std::unique_ptr<AcDbSpline>(smooth));
            } else {
                stream.DrawEntity(*entity);
            }
        } else if (!hasLabel) {
            CaptureLabelText(*entity);
        }
    }
}

// Fills the label's keys from either kind of text, so that `DrawLabelText` need not know which
// kind the block held.
void THImpHvacAirlets::CaptureLabelText(const AcDbEntity& text) const {
    TDbXDataMap& map = Map();
    if (const TDbText* kernelText = TDbText::cast(&text)) {
        map.SetAt(kTextPoint, kernelText->GetLocation());
        map.SetAt(kText, kernelText->GetText());
        map.SetAt(kTextLayer, kernelText->layerId());
        map.SetAt(kTextStyle, kernelText->GetStyle());
        map.SetAt(kTextHeight, kernelText->GetHeight(true));
        map.SetAt(kTextRotation, kernelText->GetRotation());
        return;
    }
    const AcDbText* plain = AcDbText::cast(&text);
    if (!plain) return;
    // This text is never drawn. It takes on the outlet's properties only to learn the print scale,
    // and a scale of 0 or less is replaced by 1 so that the height can be divided by it: 350 at a
    // scale of 100 is stored as 3.5.
    TDbText measure;
    measure.setPropertiesFrom(&Owner(), true);
    const double printScale = measure.GetPScale() > 0 ? measure.GetPScale() : 1.0;
    AcGePoint3d at = plain->position();
    // The label is drawn centred on its point, so the middle of the text's extents is stored
    // rather than its insertion point, which serves only when the extents can't be had.
    if (AcDbExtents extents; plain->getGeomExtents(extents) == Acad::eOk) {
        at = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2;
    }
    map.SetAt(kText, plain->textString());
    map.SetAt(kTextLayer, plain->layerId());
    map.SetAt(kTextStyle, plain->textStyle());
    map.SetAt(kTextHeight, plain->height() / printScale);
    map.SetAt(kTextRotation, plain->rotation());
    map.SetAt(kTextPoint, at);
}

void THImpHvacAirlets::DrawLabelText(QXGiExplodeDrawBase& stream) const {
    const TDbXDataMap& map = Map();
    const CString text = map.Get(kText, L"");
    if (text.IsEmpty()) return;
    const TPushProperty pen(stream);
    stream.SetColor(QXGiExplodeDrawBase::kColorByLayer);
    // Turned half round where it would read upside down in the UCS; upright, it runs along the UCS X axis.
    double rotation = map.Get(kTextRotation, 0.0);
    const AcGeVector3d direction =
        WcsToUcs(AsPoint(AcGeVector3d(std::cos(rotation), std::sin(rotation), 0)), true).asVector();
    // `angleTo` gives 0 to pi whichever way the text turns, so one test covers both directions.
    // With the UCS on the world axes, 150 degrees becomes 330, and 200 degrees measures as 160 and
    // becomes 380, which is normalised to 20. A text at 90 or 270 degrees counts as upright.
    const double inUcs = AcGeVector3d::kXAxis.angleTo(AcGeVector3d(direction.x, direction.y, 0));
    if (std::abs(inUcs - kHalfPi) < kUpright) {
        const AcGeVector3d ucsX = GetUcsXAxis();
        rotation = std::atan2(ucsX.y, ucsX.x);
    } else if (inUcs > kHalfPi + kUpright) {
        rotation += kPi;
    }
    TDbText label;
    label.SetText(text);
    if (const AcDbObjectId layer = map.Get(kTextLayer, AcDbObjectId()); !layer.isNull()) label.setLayer(layer);
    label.SetStyle(map.Get(kTextStyle, AcDbObjectId()));
    label.SetHeight(map.Get(kTextHeight, kDefaultTextHeight), true);
    label.SetLocation(map.Get(kTextPoint, AcGePoint3d()));
    label.SetRotation(NormalizeAngle(rotation));
    label.SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
    label.setPropertiesFrom(&Owner(), true);
    label.ExplodeOrDraw2d(stream);
}

int THImpHvacAirlets::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    // The symbol goes first because drawing it may capture the label, which the next call then
    // shows in the same pass.
    DrawPartBlock(stream, Map().Get(kPlanBlock, AcDbObjectId()), true);
    DrawLabelText(stream);
    return 0;
}

Status THImpHvacAirlets::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const AcDbObjectId body = Map().Get(kBodyBlock, AcDbObjectId());
    DrawPartBlock(stream, body, false);
    // Equal ids mean that the symbol has no 3D block of its own. That includes the case where
    // neither is stored, as two null ids are equal.
    if (body == Map().Get(kPlanBlock, AcDbObjectId())) Draw3dBody(stream);
    return Acad::eOk;
}

void THImpHvacAirlets::Draw3dBody(QXGiExplodeDrawBase& stream) const {
    Placement box = Frame(kAbsentSize);
    // Only section 0 is drawn as a box. Every other value, flat-oval included, falls through to
    // the disc below.
    if (Map().Get(kSection, 0) == 0) {
        const double extra = Map().Get(kExtraLength, 0.0);
        if (IsPartFixedLenArilets(Map().Get(kBodyBlock, AcDbObjectId())) && extra > kNoExtension) {
            // The extension lengthens the box at one end only, so the centre moves by half of it.
            // A length of 600 with 200 extra spans -300 to 500 about the old centre when the x
            // factor is positive, and -500 to 300 otherwise.
            box.length += extra;
            box.origin += Map().Get(kLengthDirection, AcGeVector3d()).normal() *
                          (Map().Get(kBlockScale, AcGeVector3d()).x > 0 ? extra / 2 : -extra / 2);
        }
        // The base and how far it is drawn up the UCS Z axis: in plan, the face, drawn as thick as the outlet; on a
        // duct's side, the section across the normal, drawn as long as the outlet.
        const AcGeVector3d up = GetUcsZAxis();
        const AcGeVector3d along = Map().Get(kLengthDirection, AcGeVector3d()).normal();
        const double width = std::abs(Map().Get(kWidth, kAbsentSize));
        AcGePoint3d a, b, c, d;
        double rise = box.height;
        if (FacesSideways()) {
            const AcGeVector3d across = up.crossProduct(Map().Get(kNormal, AcGeVector3d())).normal();
            // The corners run round the section: `a` and `d` lie on the face, `b` and `c` a
            // thickness further along the normal, with the width between the two pairs.
            a = box.origin + across * (width / 2) - along * (box.length / 2);
            b = a + box.z * box.height;
            c = b - across * width;
            d = a - across * width;
            rise = box.length;
        } else {
            const AcGeVector3d across = up.crossProduct(along).normal();
            // Here the corners run round the face itself: `a` to `b` is the length and `b` to `c`
            // the width, both centred on the origin.
            a = box.origin - along * (box.length / 2) + across * (width / 2);
            b = a + along * box.length;
            c = b - across * width;
            d = a - across * width;
        }
        const AcGeVector3d lift = up * rise;
        const AcGePoint3d at = a + lift, bt = b + lift, ct = c + lift, dt = d + lift;
        // Each five points go round one end of the box and return to the first corner, so this
        // mesh wraps four faces without a gap. The two meshes after it close the ends.
        stream.DrawMesh(2, 5, {at, dt, d, a, at, bt, ct, c, b, bt});
        stream.DrawMesh(2, 2, {at, a, dt, d});
        stream.DrawMesh(2, 2, {bt, b, ct, c});
        return;
    }
    const double step = GetMinDiffAng();
    // One node more than there are steps, to bring the rim back round to its start: 36 steps give
    // 37 nodes.
    const int count = 1 + StepCount(kTwoPi, step);
    QXGePoly2D rim;
    for (int i = 0; i < count; ++i) {
        const double angle = i * step;
        rim.AppendNode(box.At(box.length / 2 * std::sin(angle), box.length / 2 * std::cos(angle), 0));
    }
    stream.DrawExtrusion(rim, box.z * box.height);
}

int THImpHvacAirlets::GetBodyBox(AcDbExtents& extents) const {
    Placement box = Frame(0);
    // A round section takes its width as the diameter, so both sides of the box are set to it.
    if (Map().Get(kSection, 0) == 1) box.length = box.width;
    box.Extents(false, extents);
    return 1;
}

int THImpHvacAirlets::GetXBaseShell(TXShell& shell) const {
    const Placement box = Frame(0);
    const int section = Map().Get(kSection, 0);
    if (section == 0) box.AppendShell(false, shell);
    // Equal diameters at both ends make the frustum a plain cylinder, as tall as the outlet is
    // thick.
    if (section == 1) MakeRoundFrustumShell(box.origin, box.At(0, 0, box.height), box.width, box.width, shell);
    // For any other section the shell is left untouched and the result is 0.
    return section == 0 || section == 1;
}

// Builds the outline that covers what lies beneath the outlet. Its shape depends on the section,
// on the "I11" flag and on which UCS axis the outlet lies nearest to.
std::unique_ptr<AcDbPolyline> THImpHvacAirlets::MakePolyCurve() const {
    Placement box = Frame(kAbsentSize);
    // Sizes below 1 are raised to 1, so that the outline never shrinks to a line or a point.
    box.length = std::max(box.length, 1.0);
    box.width = std::max(box.width, 1.0);
    box.height = std::max(box.height, 1.0);
    const AcGeVector3d x = GetUcsXAxis();
    const AcGeVector3d y = GetUcsYAxis();
    const AcGeVector3d z = GetUcsZAxis();
    // Either sense of the axis counts: directions at 30 and 150 degrees to it are near, one at 60
    // is not. As the limit is under 45 degrees, no direction is near two UCS axes at once, so the
    // order of the tests below doesn't change the result.
    const auto near = [](const AcGeVector3d& a, const AcGeVector3d& axis) {
        return a.angleTo(axis) < kPi / 4 || a.angleTo(-axis) < kPi / 4;
    };
    const AcGePoint3d& p = box.origin;
    const AcGeVector3d& v = box.x;
    const AcGeVector3d& n = box.z;
    // Length and width are halved because the origin is at their middle. The height stays whole,
    // as the thickness runs from the origin to one side.
    const double l = box.length / 2;
    const double w = box.width / 2;
    const double h = box.height;
    // Puts all points at the origin's height, which flattens a tilted outline.
    const auto level = [&](std::vector<AcGePoint3d> points) {
        for (AcGePoint3d& point : points) point.z = p.z;
        return points;
    };
    const bool side = Map().Get(kSideOutlet, 0) == 1;
    std::vector<AcGePoint3d> corners;
    if (Map().Get(kSection, 0) == 0) {
        if (side) {
            const AcGeVector3d s = Rotated(n, kHalfPi, v).normal();
            const AcGePoint3d aPlus = p + s * w + v * l, aMinus = p + s * w - v * l;
            const AcGePoint3d bPlus = p - s * w + v * l, bMinus = p - s * w - v * l;
            // A length near UCS X gives the face, length by width. Near UCS Y it gives length by
            // thickness, and otherwise width by thickness, with those last corners left at their
            // own heights.
            if (near(v, x)) {
                corners = level({bPlus, bMinus, aMinus, aPlus});
            } else if (near(v, y)) {
                corners = level({aPlus, aMinus, aMinus + n * h, aPlus + n * h});
            } else {
                corners = {aMinus, bMinus, bMinus + n * h, aMinus + n * h};
            }
        } else {
            const AcGeVector3d s = Rotated(v, kHalfPi, n).normal();
            const AcGePoint3d c1 = p + s * w - v * l, c2 = p + s * w + v * l, c3 = p - s * w + v * l,
                              c4 = p - s * w - v * l;
            // Only the level part of the thickness. It is nothing for a normal straight up or down
            // and the full height for a level one.
            const AcGeVector3d lift(n.x * h, n.y * h, 0);
            // A normal near UCS X sweeps the width edge along the thickness, and one near UCS Y
            // sweeps the length edge. Otherwise the whole face is the outline.
            if (near(n, x)) {
                corners = level({c4 + lift, c4, c1, c1 + lift});
            } else if (near(n, y)) {
                corners = level({c1 + lift, c1, c2, c2 + lift});
            } else {
                corners = {c1, c4, c3, c2};
            }
        }
        return OutlineThroughCorner(corners, p);
    }
    if (side) {
        if (near(v, x)) {
            auto outline = std::make_unique<AcDbPolyline>();
            MakeRoundSectionPolyline(p, box.length, n, z, *outline);
            return outline;
        }
        // The rectangle is the length, here the diameter, by the thickness. The diameter runs
        // along the length direction when that is near UCS Y, and otherwise square to both it and
        // the normal.
        const AcGeVector3d s = near(v, y) ? v : Rotated(n, kHalfPi, v).normal();
        return OutlineThroughCorner(
            std::vector<AcGePoint3d>{p + s * l, p - s * l, p - s * l + n * h, p + s * l + n * h}, p);
    }
    const AcGeVector3d s = Rotated(v, kHalfPi, n).normal();
    // Drops the vertical part of an offset, so the point stays at the origin's height.
    const auto flat = [&](const AcGeVector3d& offset) { return p + AcGeVector3d(offset.x, offset.y, 0); };
    // Two opposite points, each with a bulge of 1, which is a half circle, close into a full
    // circle with the length as diameter.
    if (near(n, z))
        return OutlineThroughCorner(std::vector<PolylineVertex>{{flat(s * l), 1.0}, {flat(-s * l), 1.0}}, p);
    if (near(n, x)) {
        return OutlineThroughCorner(
            std::vector<AcGePoint3d>{flat(s * l), flat(-s * l), flat(-s * l) + n * h, flat(s * l) + n * h}, p);
    }
    if (near(n, y)) {
        return OutlineThroughCorner(
            std::vector<AcGePoint3d>{flat(-v * l) + n * h, flat(v * l) + n * h, flat(v * l), flat(-v * l)}, p);
    }
    // Reached when the normal is near none of the three axes: one along (1, 1, 1) in the UCS is
    // about 55 degrees from each. Callers then get no outline.
    return nullptr;
}
