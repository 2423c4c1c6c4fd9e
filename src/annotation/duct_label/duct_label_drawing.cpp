// What a duct label draws, and where it stands on its duct.
#include <cmath>

#include "annotation/duct_label/duct_label.h"
#include "annotation/duct_label/duct_label_keys.h"
#include "cad/database/curves/arc.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "hvac/hvac_duct.h"
#include "kernel/document.h"
#include "kernel/draw_stream.h"
#include "kernel/text.h"

namespace {

/// The half-angle of a regular arrow's head.
const double kArrowHalfAngle = std::tan(8 * kPi / 180);
/// A dot's radius, as a part of the arrow length.
constexpr double kDotRadius = 0.8 / 12;

// A unit vector in the world XY plane for an angle in radians, so callers scale it by a plain
// distance.
AcGeVector3d Along(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

// Drops the height because polyline vertices are planar; whoever builds a polyline from such
// points has to give it its elevation back.
AcGePoint2d Flat(const AcGePoint3d& point) {
    return {point.x, point.y};
}

// Joins the points with straight segments and leaves the result open at elevation 0. Each caller
// sets the elevation before drawing, otherwise the shape would drop away from a label that stands
// at another height.
std::unique_ptr<AcDbPolyline> Polyline(std::initializer_list<AcGePoint3d> points) {
    auto polyline = std::make_unique<AcDbPolyline>();
    int i = 0;
    for (const AcGePoint3d& point : points) polyline->addVertexAt(i++, Flat(point));
    return polyline;
}

// The gap is a ratio of the text height, not a length: Layout() multiplies it by the scaled
// height. When the drawing's settings cannot be opened, the global ratio stands in.
double TextGap() {
    const TDbConfigPtr config = GetDwgGlobal(AcDb::kForRead);
    return config ? config->GetText2BaseRatio() : g_nText2BaseRatio;
}

}  // namespace

// Text height is stored in paper units and turned into model units here, so a height of 3.5 at a
// scale of 100 gives 350. The gap follows from that scaled height, so it must not be scaled again.
DuctLabelLayout TDbHvacDimension::Layout() const {
    const double height = GetTextHeigh() * GetPScale();
    return DuctLabelLayout::Of({.type = GetType(),
                                .base = GetBasePoint(),
                                .lead = GetLeadPoint(),
                                .textHeight = height,
                                .textAngle = GetTextAngle(),
                                .gap = TextGap() * height,
                                .text = GetText()});
}

std::vector<CString> TDbHvacDimension::SubTextParts() const {
    CStringArray parts;
    if (!GetEachStr(GetText(), parts)) return {};
    return {parts.begin(), parts.end()};
}

std::unique_ptr<TDbText> TDbHvacDimension::GetPartText(unsigned index) const {
    const std::vector<CString> parts = SubTextParts();
    // The index is unsigned, so a negative row passed by a caller wraps to a huge number and fails
    // this same test.
    if (index >= std::min<std::size_t>(parts.size(), kSubTextParts)) return nullptr;
    const DuctLabelLayout layout = Layout();
    auto text = std::make_unique<TDbText>();
    text->setPropertiesFrom(this);
    text->SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
    text->SetStyle(GetTextStyle());
    text->SetHeight(GetTextHeigh(), true);
    text->SetText(parts[index]);
    text->SetRotation(layout.readableAngle);
    // A text of other than four parts has no two-by-two table to stand in.
    text->SetLocation(layout.parts && parts.size() == kSubTextParts ? layout.positions[index] : GetBasePoint());
    return text;
}

AcGePoint3d TDbHvacDimension::GetTextBasePt(unsigned index) const {
    const DuctLabelLayout layout = Layout();
    return index < 4 ? layout.positions[index] : GetBasePoint();
}

// Lies a fixed 100 units past the leader point in the text's direction. It gives snapping a third
// corner from which the text's line can be followed.
AcGePoint3d TDbHvacDimension::GetDirectPoint() const {
    return GetLeadPoint() + Along(GetTextAngle()) * 100;
}

Acad::ErrorStatus TDbHvacDimension::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    const DuctLabelLayout layout = Layout();
    // Without split parts nothing at all is drawn, not even the leader, and the call still counts
    // as a success.
    if (!layout.parts) return Acad::eOk;
    // Named so that it lives until the method returns and spans every draw below; an unnamed
    // temporary would be gone at the end of this line.
    const TPushProperty pen(*this, stream);
    const LabelParts& parts = *layout.parts;
    const auto drawText = [&](const CString& string, const AcGePoint3d& at) {
        if (string.IsEmpty()) return;
        TDbText text;
        text.setPropertiesFrom(this);
        text.SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
        text.SetStyle(GetTextStyle());
        text.SetHeight(GetTextHeigh(), true);
        text.SetText(string);
        text.SetRotation(layout.readableAngle);
        text.SetLocation(at);
        stream.DrawEntity(text);
    };
    // An on-duct label is one line: the four parts are run together without a separator and
    // centred on the base point, so the table positions are not used.
    if (!layout.isLeader) {
        drawText(parts[0] + parts[1] + parts[2] + parts[3], GetBasePoint());
        return Acad::eOk;
    }
    for (int i = 0; i < 4; ++i) drawText(parts[i], layout.positions[i]);

    // The keys form a grid of three rows of three: 0 to 2 on the upper edge, 3 to 5 on the middle
    // line, 6 to 8 on the lower edge.
    const auto& k = layout.keys;
    const AcGePoint3d base = GetBasePoint();
    stream.DrawLine(base, GetLeadPoint());
    stream.DrawLine(k[3], k[5]);
    if (GetType() == TDb::kDimLeaderWithFrame) {
        // Draws one half of the frame as an open path that starts and ends on the middle line,
        // already drawn. The upper half runs 3, 0, 2, 5 with a divider from 1 to 4; the lower runs
        // 3, 6, 8, 5 with a divider from 4 to 7.
        const auto frame = [&](bool upper) {
            const int outer = upper ? 0 : 6;
            std::unique_ptr<AcDbPolyline> sides = Polyline({k[3], k[outer], k[outer + 2], k[5]});
            sides->setElevation(k[3].z);
            stream.DrawEntity(*sides);
            stream.DrawLine(upper ? k[1] : k[4], upper ? k[4] : k[7]);
        };
        // A half whose two texts are both empty gets no frame, so a label with only upper texts
        // has a box above the line and nothing below.
        if (!parts[0].IsEmpty() || !parts[1].IsEmpty()) frame(true);
        if (!parts[2].IsEmpty() || !parts[3].IsEmpty()) frame(false);
    }
    DrawArrow(stream);
    return Acad::eOk;
}

void TDbHvacDimension::DrawArrow(QXGiExplodeDrawBase& stream) const {
    const AcGePoint3d tip = GetBasePoint();
    const double length = GetPScale() * GetArrowLen();
    // Only the part of the leader lying in the UCS plane gives the arrow its direction.
    const AcGeVector3d toLead = (GetLeadPoint() - tip).orthoProject(GetUcsZAxis());
    const AcGeVector3d u = toLead.normal();
    switch (GetArrowStyle()) {
        // A leader that rises straight above its base has no direction in plan: the arrow and the dot then shrink to
        // the base, and are drawn all the same.
        case 1: {
            std::unique_ptr<AcDbPolyline> arrow = Polyline({tip, tip + u * length});
            // The width grows from 0 at the tip to its full size at the tail. kArrowHalfAngle
            // holds a tangent, about 0.1405, so a length of 300 gives a tail about 84 wide.
            arrow->setWidthsAt(0, 0, 2 * length * kArrowHalfAngle);
            arrow->setElevation(tip.z);
            stream.DrawEntity(*arrow);
            return;
        }
        case 2:
            // The cross follows the UCS axes, not the leader, and each arm reaches half the length
            // to both sides of the tip.
            for (const AcGeVector3d& axis : {GetUcsXAxis(), GetUcsYAxis()}) {
                stream.DrawLine(tip - axis.normal() * (length / 2), tip + axis.normal() * (length / 2));
            }
            return;
        case 3: {
            const double q = length * kDotRadius;
            // Two half circles, and the first vertex again to close them.
            std::unique_ptr<AcDbPolyline> dot = Polyline({tip + u * q, tip - u * q, tip + u * q});
            dot->setBulgeAt(0, 1);
            dot->setBulgeAt(1, 1);
            dot->setClosed(true);
            dot->setConstantWidth(2 * q);
            dot->setElevation(tip.z);
            stream.DrawEntity(*dot);
            return;
        }
        default: return;
    }
}

Acad::ErrorStatus TDbHvacDimension::ExplodeOrDraw3d(QXGiExplodeDrawBase&) const {
    // A duct label is read in plan only.
    return Acad::eNotImplementedYet;
}

// Rebuilds the arc from its two ends and the bulge in R23. The arc is already written when the
// radius is tested at the end, so a caller must not use it after a false result.
bool TDbHvacDimension::GetDuctArc(AcDbArc& arc) const {
    const DuctFieldSource source = Fields();
    if (!source.duct) return false;
    const TDbXDataMap& duct = *source.duct;
    const AcGePoint3d start = duct.Get(L"Start", AcGePoint3d::kOrigin);
    const AcGePoint3d end = duct.Get(L"End", AcGePoint3d::kOrigin);
    const AcGeVector3d normal = duct.Get(L"Normal", AcGeVector3d::kZAxis);
    const double bulge = duct.Get(L"R23", 0.0);
    const AcGeVector3d chord = end - start;
    // A bulge near zero is a straight duct, whose radius would grow without bound in the division
    // below.
    if (chord.isZeroLength() || normal.isZeroLength() || std::abs(bulge) < 1e-9 || !std::isfinite(bulge)) return false;
    const AcGeVector3d side = chord.crossProduct(normal).normal();  // the chord turned by -90° about the normal
    const AcGePoint3d middle = start + chord / 2 + side * (chord.length() / 2 * bulge);
    const double quarter = std::atan(std::abs(bulge));
    // The chord from the arc's middle to its end spans half the arc, so half of that chord over
    // the sine of a quarter angle is the radius. For ends (0,0) and (2,0) with bulge 1, the middle
    // is (1,-1), the radius 1 and the centre (1,0).
    const double radius = middle.distanceTo(end) / 2 / std::sin(quarter);
    const AcGePoint3d center = middle - (side * bulge).normal() * radius;
    const AcGeVector3d x = GetUcsXAxis().orthoProject(normal).normal();
    const AcGeVector3d ocsX = x.isZeroLength() ? normal.perpVector() : x;
    const auto angleOf = [&](const AcGePoint3d& p) { return ocsX.angleTo(p - center, normal); };
    double first = angleOf(start);
    double last = angleOf(end);
    // An arc runs counterclockwise from its first angle to its last; a negative bulge runs
    // clockwise from Start to End, so the two change places.
    if (bulge < 0) std::swap(first, last);
    arc.setCenter(center);
    arc.setNormal(normal);
    arc.setRadius(center.distanceTo(start));
    arc.setStartAngle(first);
    arc.setEndAngle(last);
    return std::isfinite(radius);
}

AcGePoint3d TDbHvacDimension::GetArcDuctCenter() const {
    AcDbArc arc;
    // The origin also stands for "no arc", so a caller that must tell the two apart has to ask
    // GetDuctArc().
    return GetDuctArc(arc) ? arc.center() : AcGePoint3d::kOrigin;
}

int TDbHvacDimension::GetArcDuctClosePt(const AcGePoint3d& point, AcGePoint3d& closest) const {
    AcDbArc arc;
    // The point is left untouched when the duct has no arc.
    return GetDuctArc(arc) && arc.getClosestPointTo(point, closest) == Acad::eOk;
}

void TDbHvacDimension::ResetDimLoct() {
    const DuctFieldSource source = Fields();
    if (!source.duct) return;
    const TDbXDataMap& duct = *source.duct;
    const double scale = GetPScale();
    const double gap = GetGlobalContext()->Get(L"HVAC_DIMTEXTTODUCT", 0.0) * scale;

    AcGePoint3d middle;
    AcGeVector3d direction;
    AcDbArc arc;
    // A duct marked as bent whose arc cannot be built falls through to the straight case and is
    // labelled at the middle of its chord.
    if (duct.Get(L"I4", 1) == 2 && GetDuctArc(arc)) {
        double from = 0;
        double to = 0;
        arc.getStartParam(from);
        arc.getEndParam(to);
        arc.getPointAtParam((from + to) / 2, middle);
        arc.getFirstDeriv((from + to) / 2, direction);
    } else {
        const AcGePoint3d start = duct.Get(L"Start", AcGePoint3d::kOrigin);
        const AcGePoint3d end = duct.Get(L"End", AcGePoint3d::kOrigin);
        middle = start + (end - start) / 2;
        direction = end - start;
    }
    direction = direction.orthoProject(AcGeVector3d::kZAxis).normal();
    // Keeps the text readable by turning a direction more than 90° from the UCS X axis around:
    // (-1,1) becomes (1,-1) in a world UCS.
    if (direction.angleTo(GetUcsXAxis()) > kHalfPi) direction = -direction;
    // Straight down is exactly 90° from the X axis and escapes the test above, so it is turned
    // here to read upwards.
    if (direction.isCodirectionalTo(-GetUcsYAxis())) direction = GetUcsYAxis();
    const double angle = std::atan2(direction.y, direction.x);

    // Half the text height clears the text's own middle. With height 3, scale 100 and a gap
    // setting of 1 this is 150 + 100 = 250; a duct 400 wide with Single at 0 adds 200.
    double offset = GetTextHeigh() * scale * 0.5 + gap;
    if (duct.Get(L"Single", 1) == 0) offset += source.Width() / 2;
    // The direction turned by +90°. It is taken after the flips above, so left means above the
    // readable text, whichever way the duct was drawn.
    const AcGeVector3d left(-direction.y, direction.x, 0);
    switch (GetType()) {
        case TDb::kDimOnDuctLeftUp: middle += left * offset; break;
        case TDb::kDimOnDuctRightDown: middle -= left * offset; break;
        case TDb::kDimOnDuctMiddle: break;
        default: SetType(TDb::kDimOnDuctMiddle); break;
    }
    // One sum tests all three coordinates, since an infinity or a NaN in any of them makes it
    // non-finite. The label then keeps its old place and angle.
    if (!std::isfinite(middle.x + middle.y + middle.z)) return;
    SetBasePoint(middle);
    SetTextAngle(NormalizeAngle(angle));
}
