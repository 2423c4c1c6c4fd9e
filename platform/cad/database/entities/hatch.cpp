/*
 * Draws, measures, transforms and explodes a hatch whose loops are plane points with bulges.
 * Drawing flattens arcs to chords; a solid fill then sorts the polygons by nesting depth into
 * faces and holes, while a pattern fill clips each family of lines to them. Exploding a pattern
 * hands out those same strokes, so one density limit governs both. Extents and the explosion of a
 * solid fill work on the true arcs instead. ToWorld, built from the normal and elevation, takes
 * plane coordinates into space.
 */
#include "cad/database/entities/hatch.h"

#include "cad/database/curves/line.h"
#include "cad/database/curves/segmented_curve.h"
#include "cad/database/entities/common.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/polygon.h"
#include "cad/geometry/segment.h"

RX_DEFINE_HOST_CLASS(AcDbHatch, AcDbEntity, L"HATCH");

namespace {

using Polygon = std::vector<AcGePoint2d>;
using Stroke = std::array<AcGePoint3d, 2>;

constexpr double kDefaultSpacing = 3.175;
/// A chord of this angle strays from its arc by a thousandth of the radius.
constexpr double kChordAngle = Radians(5);
/// The most steps that drawing a pattern may take. A denser one is not drawn.
constexpr double kMaxPatternSteps = 1e6;

AcGePoint3d InSpace(const AcGePoint2d& point) {
    return {point.x, point.y, 0};
}

AcGePoint2d InPlane(const AcGePoint3d& point) {
    return {point.x, point.y};
}

// A loop is closed without repeating its first vertex: the edge of the last one wraps round to
// vertex 0. The loop must not be empty, as the index is taken modulo its size.
GeSegment EdgeOf(const AcDbHatch::Loop& loop, std::size_t i) {
    const AcGePoint2d& end = loop[(i + 1) % loop.size()].point;
    return GeSegment::Bulged(InSpace(loop[i].point), InSpace(end), loop[i].bulge, AcGeVector3d::kZAxis);
}

Polygon Flatten(const AcDbHatch::Loop& loop) {
    Polygon polygon;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        polygon.push_back(loop[i].point);
        const GeSegment edge = EdgeOf(loop, i);
        const int chords = edge.IsStraight() ? 1 : StepCount(edge.Span(), kChordAngle);
        for (int k = 1; k < chords; ++k)
            polygon.push_back(InPlane(edge.PointAt(edge.From() + edge.Span() * k / chords)));
    }
    return polygon;
}

std::vector<Polygon> Flatten(const std::vector<AcDbHatch::Loop>& loops) {
    std::vector<Polygon> polygons;
    for (const AcDbHatch::Loop& loop : loops) {
        // DrawRegions reads the first point of each polygon, so an empty loop must not become one.
        if (!loop.empty()) polygons.push_back(Flatten(loop));
    }
    return polygons;
}

/// Clips one family of pattern lines to the loops, in a frame where the lines run along X through the origin.
class PatternClipper {
public:
    // Moves the polygons into the frame of the lines; toWorld_ undoes that and then leaves the
    // plane. In the frame, offset_.y is the gap between neighbouring lines and offset_.x the shift
    // of the dashes from one line to the next. Only a reference to the dashes is kept, so the line
    // must outlive the clipper.
    PatternClipper(const AcDbHatch::PatternLine& line, std::vector<Polygon> polygons, const AcGeMatrix3d& toWorld)
        : dashes_(line.dashes),
          offset_(AcGeVector2d(line.offset).rotateBy(-line.angle)),
          polygons_(std::move(polygons)),
          toWorld_(toWorld * AcGeMatrix3d::translation(InSpace(line.base).asVector()) *
                   AcGeMatrix3d::rotation(line.angle, AcGeVector3d::kZAxis)) {
        if (offset_.y < 0) offset_ = -offset_;
        for (const double dash : dashes_) period_ += std::abs(dash);
        for (Polygon& polygon : polygons_) {
            for (AcGePoint2d& point : polygon) {
                point = AcGePoint2d() + (point - line.base).rotateBy(-line.angle);
                box_.addPoint(InSpace(point));
            }
            edgeCount_ += static_cast<double>(polygon.size());
        }
    }

    /// An upper bound on the work of `AppendStrokes`; not a number for a pattern that makes no sense.
    double Steps() const {
        const AcGeVector3d size = box_.maxPoint() - box_.minPoint();
        const double dashCount = period_ > 0 ? (size.x / period_ + 1) * static_cast<double>(dashes_.size()) : 0;
        return (size.y / offset_.y + 1) * (edgeCount_ + dashCount);
    }

    void AppendStrokes(std::vector<Stroke>& strokes) const {
        const double first = std::ceil(box_.minPoint().y / offset_.y);
        const double count = std::floor(box_.maxPoint().y / offset_.y) - first + 1;
        for (int i = 0; i < count; ++i) {
            const AcGeVector2d origin = offset_ * (first + i);
            const std::vector<double> crossings = CrossingsAt(origin.y);
            // The crossings of all loops are sorted together, so pairs of them bound the filled
            // spans by the even-odd rule. An outer loop from 0 to 10 with a hole from 4 to 6 gives
            // 0, 4, 6, 10 and thus the spans 0 to 4 and 6 to 10.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
                AppendDashes(origin, crossings[k], crossings[k + 1], strokes);
        }
    }

private:
    std::vector<double> CrossingsAt(double y) const {
        std::vector<double> crossings;
        for (const Polygon& polygon : polygons_) {
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const AcGePoint2d& a = polygon[i];
                const AcGePoint2d& b = polygon[(i + 1) % polygon.size()];
                // A vertex right on the line counts as below it, so each closed polygon gives an
                // even number of crossings. A level edge fails the test, which keeps b.y - a.y
                // from being zero.
                if ((a.y > y) != (b.y > y)) crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        return crossings;
    }

    void AppendDashes(const AcGeVector2d& origin, double from, double to, std::vector<Stroke>& strokes) const {
        const auto append = [&](double start, double end) {
            strokes.push_back({toWorld_ * AcGePoint3d(start, origin.y, 0), toWorld_ * AcGePoint3d(end, origin.y, 0)});
        };
        if (to - from < kNegligibleLength) return;
        if (period_ == 0) return append(from, to);

        // Starts at the last period that begins at or before the span, so dashes line up across
        // holes. With an origin of 0, dashes 2 and -1 and a span from 4 to 9, x starts at 3: the
        // dash from 3 to 5 is cut to 4 to 5, and the next is 6 to 8. As x may start almost a
        // period early, one repeat more than the length needs is run.
        double x = origin.x + std::floor((from - origin.x) / period_) * period_;
        for (int repeat = 0; repeat <= (to - from) / period_ + 1; ++repeat) {
            for (const double dash : dashes_) {
                if (dash >= 0 && x < to && x + dash > from) append(std::max(x, from), std::min(x + dash, to));
                x += std::abs(dash);
            }
        }
    }

    const std::vector<double>& dashes_;
    AcGeVector2d offset_;
    std::vector<Polygon> polygons_;
    AcGeMatrix3d toWorld_;
    AcDbExtents box_;
    double period_ = 0;
    double edgeCount_ = 0;
};

/// Empty when the pattern is too dense.
std::vector<Stroke> PatternStrokes(const std::vector<AcDbHatch::PatternLine>& pattern,
                                   const std::vector<Polygon>& polygons, const AcGeMatrix3d& toWorld) {
    std::vector<Stroke> strokes;
    if (polygons.empty()) return strokes;
    double steps = 0;
    for (const AcDbHatch::PatternLine& line : pattern) {
        const PatternClipper clipper(line, polygons, toWorld);
        steps += clipper.Steps();
        // The negated test also stops on a total that is not a number, which a plain > would let
        // through. The limit covers all families together, and passing it drops the strokes
        // gathered so far.
        if (!(steps <= kMaxPatternSteps)) return {};
        clipper.AppendStrokes(strokes);
    }
    return strokes;
}

/// Draws each filled region as one face, followed by its holes.
void DrawRegions(const std::vector<Polygon>& polygons, const AcGeMatrix3d& toWorld, AcGiWorldGeometry& geometry) {
    // Compares addresses to keep a polygon from enclosing itself, so both arguments must be
    // elements of polygons and not copies. One vertex stands for the whole inner loop, which takes
    // loops not to cross.
    const auto encloses = [](const Polygon& outer, const Polygon& inner) {
        return &outer != &inner && PolygonEncloses(outer, inner.front());
    };
    std::vector<int> depths;
    for (const Polygon& inner : polygons) {
        depths.push_back(0);
        for (const Polygon& outer : polygons) depths.back() += encloses(outer, inner);
    }

    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (depths[i] % 2 != 0) continue;
        AcGePoint3dArray vertices;
        AcArray<std::int32_t> faces;
        const auto append = [&](const Polygon& polygon, int sign) {
            // A face list holds a count and then that many vertex indices; a negative count marks
            // a hole in the face before it. A square with a square hole gives 4, 0, 1, 2, 3, -4,
            // 4, 5, 6, 7.
            faces.append(sign * static_cast<int>(polygon.size()));
            for (const AcGePoint2d& point : polygon) faces.append(vertices.append(toWorld * InSpace(point)));
        };
        append(polygons[i], 1);
        const int rimCount = vertices.length();
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            if (depths[k] == depths[i] + 1 && encloses(polygons[i], polygons[k])) append(polygons[k], -1);
        }
        if (vertices.length() == rimCount) {
            geometry.polygon(rimCount, vertices.data());
        } else {
            geometry.shell(vertices.length(), vertices.data(), faces.length(), faces.data());
        }
    }
}

}  // namespace

void AcDbHatch::setNormal(const AcGeVector3d& normal) {
    assertWriteEnabled();
    normal_ = UsableNormal(normal);
}

void AcDbHatch::setElevation(double elevation) {
    assertWriteEnabled();
    elevation_ = elevation;
}

void AcDbHatch::setPattern(const wchar_t* name, double scale) {
    assertWriteEnabled();
    patternName_ = name;
    solid_ = patternName_.CompareNoCase(L"SOLID") == 0;
    patternScale_ = scale;
    patternAngle_ = 0;
    pattern_.clear();
    if (!solid_) pattern_.push_back({kPi / 4, {}, AcGeVector2d(0, kDefaultSpacing * scale).rotateBy(kPi / 4), {}});
}

Acad::ErrorStatus AcDbHatch::appendLoop(const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges) {
    if (vertices.length() < 2) return Acad::eInvalidInput;
    assertWriteEnabled();
    Loop& loop = loops_.emplace_back();
    for (int i = 0; i < vertices.length(); ++i) loop.push_back({vertices[i], i < bulges.length() ? bulges[i] : 0});
    return Acad::eOk;
}

AcGePoint3dArray AcDbHatch::loopPoints(int index) const {
    AcGePoint3dArray points;
    if (index < 0 || index >= std::ssize(loops_)) return points;
    const AcGeMatrix3d toWorld = ToWorld();
    for (const Vertex& vertex : loops_[index]) points.append(toWorld * InSpace(vertex.point));
    return points;
}

AcGeMatrix3d AcDbHatch::ToWorld() const {
    return AcGeMatrix3d::planeToWorld(normal_) * AcGeMatrix3d::translation({0, 0, elevation_});
}

bool AcDbHatch::subWorldDraw(AcGiWorldDraw* draw) const {
    if (solid_) {
        const ScopedFill fill(draw->subEntityTraits());
        DrawRegions(Flatten(loops_), ToWorld(), draw->geometry());
    } else {
        for (const Stroke& stroke : PatternStrokes(pattern_, Flatten(loops_), ToWorld()))
            draw->geometry().polyline(2, stroke.data());
    }
    return true;
}

Acad::ErrorStatus AcDbHatch::subGetGeomExtents(AcDbExtents& extents) const {
    const AcGeMatrix3d toWorld = ToWorld();
    AcDbExtents all;
    for (const Loop& loop : loops_) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            // The arc itself is measured, not just its ends: with a bulge of 1 from (0, 0) to (2,
            // 0) in the XY plane, the extreme along Y adds (1, -1), which no vertex shows.
            const GeSegment edge = EdgeOf(loop, i).Transformed(toWorld);
            all.addPoint(edge.Start());
            for (const AcGeVector3d& axis : {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis}) {
                for (const double param : edge.ExtremesAlong(axis)) all.addPoint(edge.PointAt(param));
            }
        }
    }
    if (!all.isValid()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subTransformBy(const AcGeMatrix3d& matrix) {
    const AcGeMatrix3d toWorld = matrix * ToWorld();
    const AcGeVector3d x = toWorld.column(0);
    const AcGeVector3d y = toWorld.column(1);
    // The normal follows the plane's axes, also through a mirror, so that bulges keep their signs.
    const AcGeVector3d normal = x.normal().crossProduct(y.normal()).normal();
    if (normal.lengthSqrd() == 0) return Acad::eDegenerateGeometry;
    const AcGeMatrix3d change = AcGeMatrix3d::worldToPlane(normal) * toWorld;
    const auto turned = [&](const AcGeVector2d& v) {
        return InPlane(AsPoint(change * AcGeVector3d(v.x, v.y, 0))).asVector();
    };
    // A bulge describes only a circular arc, so arcs survive only where the new Y axis is still
    // the X axis turned by 90° at the same length. Doubling X alone gives x = (2, 0, 0) and y =
    // (0, 1, 0), while the normal crossed with x is (0, 2, 0): the arcs become chords.
    const bool keepsArcs = (normal.crossProduct(x) - y).length() <= kNegligibleLength * x.length();

    assertWriteEnabled();
    normal_ = normal;
    elevation_ = change.translation().z;
    for (Loop& loop : loops_) {
        if (!keepsArcs) {
            const Polygon chords = Flatten(loop);
            loop.clear();
            for (const AcGePoint2d& point : chords) loop.push_back({point});
        }
        for (Vertex& vertex : loop) vertex.point = InPlane(change * InSpace(vertex.point));
    }
    for (PatternLine& line : pattern_) {
        // The stretch of the direction scales the dashes: with X doubled, a line at 45° turns to
        // about 26.6° and its dashes grow by about 1.58.
        const AcGeVector2d direction = turned(AcGeVector2d(1, 0).rotateBy(line.angle));
        line.angle = direction.angle();
        line.base = InPlane(change * InSpace(line.base));
        line.offset = turned(line.offset);
        for (double& dash : line.dashes) dash *= direction.length();
    }
    // Drawing uses pattern_ alone; the angle and scale are kept in step for filing, the scale by
    // the stretch of the plane's X axis.
    patternAngle_ = turned(AcGeVector2d(1, 0).rotateBy(patternAngle_)).angle();
    patternScale_ *= x.length();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subExplode(AcDbVoidPtrArray& pieces) const {
    const auto handOut = [&](std::unique_ptr<AcDbEntity> piece) {
        piece->setPropertiesFrom(this);
        pieces.append(piece.release());
    };
    if (solid_) {
        // A filled area leaves its rims: a line or an arc for each edge of each loop. A clockwise arc is run
        // backwards, so that it keeps the hatch's normal.
        const AcGeMatrix3d toWorld = ToWorld();
        // The array may already hold the caller's entries, so success means that it grew.
        const int before = pieces.length();
        for (const Loop& loop : loops_) {
            for (std::size_t i = 0; i < loop.size(); ++i) {
                GeSegment edge = EdgeOf(loop, i);
                if (loop[i].bulge < 0)
                    edge = GeSegment::Bulged(edge.End(), edge.Start(), -loop[i].bulge, AcGeVector3d::kZAxis);
                edge = edge.Transformed(toWorld);
                if (!edge.IsPoint()) handOut(MakeCurve(edge));
            }
        }
        return pieces.length() > before ? Acad::eOk : Acad::eCannotExplodeEntity;
    }
    const std::vector<Stroke> strokes = PatternStrokes(pattern_, Flatten(loops_), ToWorld());
    if (strokes.empty()) return Acad::eCannotExplodeEntity;
    for (const auto& [start, end] : strokes) handOut(std::make_unique<AcDbLine>(start, end));
    return Acad::eOk;
}
