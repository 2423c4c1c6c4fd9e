#include "entity/generic_body.h"

#include "cad/database/entities/face.h"
#include "core/keys.h"
#include "core/quad.h"
#include "core/text.h"
#include "core/vectors.h"
#include "entity/generic_text.h"
#include "entity/shape_keys.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

namespace {

using Faces = std::vector<Quad>;
using Ring = std::vector<AcGePoint3d>;

/// What every shape's text holds: "sizes(base point)(directions)".
struct ShapeText {
    CString sizes;
    AcGePoint3d base;
    CString directions;  ///< From their opening parenthesis on, or all that follows the base when there is none.
    bool hasDirectionGroup = false;

    static std::optional<ShapeText> Parse(const CString& text) {
        const auto group = Parenthesised::Find(text);
        ShapeText shape;
        if (!group || !ParsePoint(group->inside, shape.base)) return std::nullopt;
        const int open = group->after.Find(L'(');
        shape.sizes = group->before;
        shape.hasDirectionGroup = open >= 0;
        shape.directions = group->after.Mid(std::max(open, 0));
        shape.directions.TrimLeft(L"(").TrimRight(L")");
        return shape;
    }

    std::optional<AcGeVector3d> Axis() const {
        AcGeVector3d axis;
        if (!hasDirectionGroup || !ParseVector(directions, axis)) return std::nullopt;
        return axis;
    }

    /// Three unit axes from nine numbers.
    std::optional<std::array<AcGeVector3d, 3>> Axes() const {
        CString text = directions;
        text.Replace(L"(", L" ");
        text.Replace(L")", L" ");
        const std::vector<double> n = ParseNumbers(text.Trim().TrimLeft(L","));
        if (n.size() != 9) return std::nullopt;
        const auto axis = [&n](int first) { return AcGeVector3d(n[first], n[first + 1], n[first + 2]).normal(); };
        return std::array{axis(0), axis(3), axis(6)};
    }
};

/// The corners of a body with rectangular ends, by the sign of their place along the first two axes.
struct Prism {
    AcGePoint3d base;
    std::array<AcGeVector3d, 3> axes;
    double bottomWidth, bottomDepth, topWidth, topDepth, height;

    AcGePoint3d Bottom(int u, int v) const { return base + Across(u * bottomWidth, v * bottomDepth); }
    AcGePoint3d Top(int u, int v) const { return base + height * axes[2] + Across(u * topWidth, v * topDepth); }
    AcGeVector3d Across(double width, double depth) const { return width / 2 * axes[0] + depth / 2 * axes[1]; }

    Faces Ends() const {
        return {{Top(1, -1), Top(1, 1), Top(-1, 1), Top(-1, -1)},
                {Bottom(1, -1), Bottom(1, 1), Bottom(-1, 1), Bottom(-1, -1)}};
    }
};

Faces Box(const ShapeText& shape) {
    const CString sizes = CString(shape.sizes).TrimRight(L",");
    const int first = sizes.Find(L',');
    const int last = sizes.ReverseFind(L',');
    const auto axes = shape.Axes();
    if (first < 0 || !axes) return {};
    const double width = _wtof(sizes.Left(first));
    const double depth = _wtof(sizes.Mid(first + 1, last - first - 1));
    const Prism box{shape.base, *axes, width, depth, width, depth, _wtof(sizes.Mid(last + 1))};

    Faces faces = box.Ends();
    for (const int v : {1, -1}) faces.push_back({box.Top(1, v), box.Bottom(1, v), box.Bottom(-1, v), box.Top(-1, v)});
    for (const int u : {1, -1}) faces.push_back({box.Top(u, -1), box.Bottom(u, -1), box.Bottom(u, 1), box.Top(u, 1)});
    return faces;
}

Faces RectangularFrustum(const ShapeText& shape) {
    const std::vector<double> sizes = ParseNumbers(shape.sizes);
    const auto axes = shape.Axes();
    if (sizes.size() != 5 || !shape.hasDirectionGroup || !axes) return {};
    const Prism body{shape.base, *axes, sizes[0], sizes[1], sizes[2], sizes[3], sizes[4]};

    Faces faces = body.Ends();
    for (const int u : {1, -1}) {
        faces.push_back({body.Top(u, 1), body.Top(u, -1), body.Bottom(u, -1), body.Bottom(u, 1)});
    }
    for (const int v : {1, -1}) {
        faces.push_back({body.Top(-1, v), body.Top(1, v), body.Bottom(1, v), body.Bottom(-1, v)});
    }
    return faces;
}

constexpr int kCircleSteps = 40;

Ring Circle(const AcGePoint3d& center, const AcGeVector3d& axis, double radius) {
    Ring ring;
    const AcGeVector3d spoke = axis.perpVector() * radius;
    for (int i = 0; i < kCircleSteps; ++i) ring.push_back(center + Rotated(spoke, kTwoPi * i / kCircleSteps, axis));
    return ring;
}

/// Visits the pairs of neighbouring points of a circle. The closing pair starts one point early and so overlaps the
/// pair before it; programs that read these bodies count on the faces as they are.
template <class Visit>
void ForEachChord(Visit visit) {
    for (int i = 0; i + 1 < kCircleSteps; ++i) visit(i, i + 1);
    visit(kCircleSteps - 2, 0);
}

Quad Fan(const Ring& ring, int from, int to, const AcGePoint3d& tip) {
    return {ring[from], ring[to], tip, ring[from]};
}

std::vector<double> RoundSizes(const ShapeText& shape) {
    return ParseNumbers(CString(shape.sizes).TrimRight(L",").TrimLeft());
}

Faces Cone(const ShapeText& shape) {
    const std::vector<double> sizes = RoundSizes(shape);
    const auto axis = shape.Axis();
    if (sizes.size() != 2 || !axis) return {};
    const Ring rim = Circle(shape.base, *axis, sizes[0]);
    const AcGePoint3d apex = shape.base + sizes[1] * axis->normal();

    Faces faces;
    ForEachChord([&](int i, int j) { faces.insert(faces.end(), {Fan(rim, i, j, apex), Fan(rim, i, j, shape.base)}); });
    return faces;
}

/// With two sizes a cylinder (radius, height), with three a frustum (both radii, height).
template <std::size_t kSizeCount>
Faces RoundFrustum(const ShapeText& shape) {
    const std::vector<double> sizes = RoundSizes(shape);
    const auto axis = shape.Axis();
    if (sizes.size() != kSizeCount || !axis) return {};
    const AcGePoint3d topCenter = shape.base + sizes.back() * axis->normal();
    const Ring bottom = Circle(shape.base, *axis, sizes.front());
    const Ring top = Circle(topCenter, *axis, sizes[kSizeCount - 2]);

    Faces faces;
    ForEachChord([&](int i, int j) {
        faces.insert(faces.end(), {Quad{bottom[i], bottom[j], top[j], top[i]}, Fan(bottom, i, j, shape.base),
                                   Fan(top, i, j, topCenter)});
    });
    return faces;
}

/// An arc of an ellipse, from the latitude of its rim up to the pole, turned about the shape's axis.
Faces Dome(const ShapeText& shape, double equatorRadius, double poleRadius, double rimLatitude) {
    constexpr int kProfileSteps = 29;
    constexpr int kTurnSteps = 36;
    const auto axis = shape.Axis();
    if (!axis) return {};
    const AcGeVector3d up = axis->normal();
    const AcGeVector3d out = up.crossProduct(up.perpVector());
    const auto point = [&](int turn, int step) {
        const double latitude = rimLatitude + (kHalfPi - rimLatitude) * step / kProfileSteps;
        return shape.base + Rotated(out, kTwoPi * turn / kTurnSteps, up) * equatorRadius * std::cos(latitude) +
               up * poleRadius * std::sin(latitude);
    };

    Faces faces;
    for (int turn = 0; turn < kTurnSteps; ++turn) {
        for (int step = 0; step < kProfileSteps; ++step) {
            faces.push_back(
                {point(turn, step), point(turn + 1, step), point(turn + 1, step + 1), point(turn, step + 1)});
        }
    }
    return faces;
}

/// The sizes of a head end with a separator, whatever character that is.
std::vector<double> HeadSizes(const ShapeText& shape) {
    return ParseNumbers(shape.sizes.Left(shape.sizes.GetLength() - 1));
}

Faces EllipsoidalHead(const ShapeText& shape) {
    const std::vector<double> sizes = HeadSizes(shape);
    return sizes.size() == 2 ? Dome(shape, sizes[0], sizes[1], 0) : Faces();
}

Faces SphericalHead(const ShapeText& shape) {
    const std::vector<double> sizes = HeadSizes(shape);
    if (sizes.size() != 2) return {};
    const double radius = sizes[0];
    const double height = sizes[1];
    if (radius <= 0 || height < 0 || height - radius > kNegligibleLength) return {};
    return Dome(shape, radius, radius, std::asin((radius - height) / radius));
}

/// How a round body or head, which stands where its own text puts it, reads its sizes and what ends them.
struct OwnPlacement {
    std::vector<double> (*sizes)(const ShapeText&);
    const wchar_t* sizesEnd;
};
constexpr OwnPlacement kRoundBody{RoundSizes, L""};
constexpr OwnPlacement kHead{HeadSizes, L","};

struct ShapeKind {
    keys::Key key;
    Faces (*build)(const ShapeText&);
    /// None for boxes and rectangular frustums, which stand where "Xform" puts them.
    std::optional<OwnPlacement> ownPlacement;
    bool numbersItsFaces = true;
};

constexpr ShapeKind kShapeKinds[] = {
    {L"CUBE", Box, std::nullopt},
    {L"CONE", Cone, kRoundBody},
    {L"ECONE", RoundFrustum<3>, kRoundBody},
    {L"CYLL", RoundFrustum<2>, kRoundBody},
    {L"DRED", RectangularFrustum, std::nullopt},
    {L"HELB", EllipsoidalHead, kHead, false},
    {L"HESP", SphericalHead, kHead},
};

/// The text of a round body or head after a transform: its sizes scaled, its base moved and its axis turned, in the
/// form in which it was read. Empty for a text that draws nothing, which is left as it stands.
CString CarriedText(const ShapeKind& kind, const CString& text, const AcGeMatrix3d& transform) {
    const auto shape = ShapeText::Parse(text);
    if (!kind.ownPlacement || !shape || kind.build(*shape).empty()) return {};
    std::vector<double> sizes = kind.ownPlacement->sizes(*shape);
    for (double& size : sizes) size *= transform.scale();
    const AcGePoint3d base = transform * shape->base;
    const AcGeVector3d axis = Turned(*shape->Axis(), transform);
    return FormatNumbers(sizes) + kind.ownPlacement->sizesEnd + L"(" + FormatNumbers({base.x, base.y, base.z}) + L")(" +
           FormatNumbers({axis.x, axis.y, axis.z}) + L")";
}

bool IsFinite(const Quad& corners) {
    return std::all_of(corners.begin(), corners.end(),
                       [](const AcGePoint3d& p) { return std::isfinite(p.x + p.y + p.z); });
}

}  // namespace

void DrawGenericBody(const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const AcGeMatrix3d transform = map.Get(keys::kPlacement, AcGeMatrix3d());
    TDbXDataMap part;
    for (int index = 0; map.GetAt(keys::kBodyParts, index, part); ++index) {
        for (const ShapeKind& kind : kShapeKinds) {
            const auto shape = ShapeText::Parse(part.Get(kind.key, CString()));
            if (!shape) continue;
            for (Quad corners : kind.build(*shape)) {
                if (!kind.ownPlacement) {
                    for (AcGePoint3d& corner : corners) corner.transformBy(transform);
                }
                if (!IsFinite(corners)) continue;
                // Each face carries its body's number, counted from 1; an ellipsoidal head takes none of its own.
                if (kind.numbersItsFaces) stream.SetMarker(index + 1);
                stream.DrawEntity(AcDbFace(corners[0], corners[1], corners[2], corners[3]));
            }
        }
    }
}

void CarryShapesOutsidePlacement(TDbXDataMap& map, const AcGeMatrix3d& transform) {
    TDbXDataMap part;
    for (int index = 0; map.GetAt(keys::kBodyParts, index, part); ++index) {
        bool carried = false;
        for (const ShapeKind& kind : kShapeKinds) {
            const CString text = CarriedText(kind, part.Get(kind.key, CString()), transform);
            if (text.IsEmpty()) continue;
            part.SetAt(kind.key, text);
            carried = true;
        }
        if (carried) map.SetAt(keys::kBodyParts, index, part);
    }
}
