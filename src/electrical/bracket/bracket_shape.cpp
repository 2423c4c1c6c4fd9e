/*
 * Reads a bracket's parameter map into a BracketShape value and builds the 3D body from that value
 * as a list of boxes. Read fills the fields; BracketMeshes then chooses by kind and type which
 * plates, pillars and arms to build. BoxBuilder places them by the arm line, the direction across
 * it and the up direction, and appends six faces per box to one shared list.
 */
#include "electrical/bracket/bracket_shape.h"

#include <array>

#include "core/vectors.h"
#include "kernel/xdata_map.h"

using namespace bracket_keys;

namespace {

/// Four corners round a box's section, at either end.
using Ring = std::array<AcGePoint3d, 4>;

Ring Shifted(const Ring& ring, const AcGeVector3d& offset) {
    return {ring[0] + offset, ring[1] + offset, ring[2] + offset, ring[3] + offset};
}

/// The four sides between the rings, then each ring as a face.
void AppendBox(const Ring& first, const Ring& second, std::vector<tray::Profile>& meshes) {
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t next = (i + 1) % 4;
        // A mesh takes its corners row by row, not in a loop round the face. At i = 3, next wraps
        // to 0, so the last side closes the ring.
        meshes.push_back({first[i], second[i], first[next], second[next]});
    }
    // A ring does run round its face, so corners 2 and 3 swap to give the rows 0-1 and 3-2; in
    // ring order the mesh would cross itself.
    for (const Ring& ring : {first, second}) meshes.push_back({ring[0], ring[1], ring[3], ring[2]});
}

// Holds the shape by reference, so the shape must outlive the builder. Members initialise in
// declaration order, and along and across are computed from bracket, which therefore has to come
// first.
struct BoxBuilder {
    const BracketShape& bracket;
    AcGeVector3d along = bracket.Along();
    AcGeVector3d across = bracket.Across();
    std::vector<tray::Profile> meshes;

    /// Centred on the point in plan, hanging below it.
    void BasePlate(const AcGePoint3d& at) {
        const AcGeVector3d down = -bracket.up * bracket.baseHeight;
        const AcGeVector3d length = along * bracket.baseLength;
        const AcGePoint3d right = at - length / 2 - across * (bracket.baseWidth / 2);
        const AcGePoint3d left = at - length / 2 + across * (bracket.baseWidth / 2);
        AppendBox({right, right + length, right + length + down, right + down},
                  {left, left + length, left + length + down, left + down}, meshes);
    }

    void Pillar(const AcGePoint3d& from, const AcGePoint3d& to) {
        const AcGeVector3d width = across * bracket.pillarWidth;
        const AcGeVector3d length = along * bracket.pillarLength;
        const auto ring = [&](const AcGePoint3d& at) {
            const AcGePoint3d first = at - length / 2 + width / 2;
            return Ring{first, first - width, first - width + length, first + length};
        };
        AppendBox(ring(from), ring(to), meshes);
    }

    /// Along `direction` from the point, at least `least` long and overhanging both ends alike.
    void Arm(const AcGePoint3d& at, const AcGeVector3d& direction, double least) {
        // The box's top is level with the point. With armLength 700 and least 600 it starts 50
        // before the point and ends 50 past the 600; with armLength 500 the length is 600 and
        // nothing overhangs.
        const double length = std::max(bracket.armLength, least);
        const AcGeVector3d side = LeftOf(direction, bracket.up) * bracket.armWidth;
        const AcGeVector3d down = -bracket.up * bracket.armHeight;
        const AcGePoint3d corner = at - direction * ((length - least) / 2) + side / 2;
        const Ring near = {corner, corner - side, corner - side + down, corner + down};
        AppendBox(near, Shifted(near, direction * length), meshes);
    }

    void DoubleRow() {
        BasePlate(bracket.start);
        Pillar(bracket.pillarStart, bracket.pillarEnd);
        const AcGePoint3d right = bracket.start + along * (bracket.pillarWidth / 2);
        const AcGePoint3d left = bracket.start - along * (bracket.pillarWidth / 2);
        const auto armAt = [&](bool onRight, double height) {
            Arm(WithZ(onRight ? right : left, height), onRight ? along : -along, bracket.rowLength);
        };
        // The heights count only when there are no arm points, and each height makes an arm on
        // both sides.
        if (bracket.armPoints.empty()) {
            for (const double height : bracket.rowHeights) {
                armAt(true, height);
                armAt(false, height);
            }
        }
        // Each point makes one arm. Its z gives the height; its plan position just picks the side,
        // and a point that is not at the right start goes left.
        for (const AcGePoint3d& point : bracket.armPoints) armAt(IsEqual2d(point, right), point.z);
    }

    void Arms() {
        for (const AcGePoint3d& point : bracket.armPoints) Arm(point, along, bracket.start.distanceTo(bracket.end));
    }
};

AcGePoint3d PointOf(const TDbXDataMap& map, keys::Key key) {
    return map.Get(key, AcGePoint3d());
}

double SizeOf(const TDbXDataMap& map, keys::Key key) {
    return map.Get(key, 0.0);
}

}  // namespace

// Takes the map as it stands: a missing point reads as the origin, a missing size as 0, and a
// missing kind as kNoKind, for which BracketMeshes returns nothing.
BracketShape BracketShape::Read(const TDbXDataMap& map) {
    BracketShape bracket;
    bracket.kind = static_cast<TDb::ObjectKind>(map.Get(keys::kKind, static_cast<int>(TDb::kNoKind)));
    bracket.type = static_cast<BracketType>(map.Get(kType, 0));
    bracket.start = PointOf(map, keys::kStart);
    bracket.end = PointOf(map, keys::kEnd);
    bracket.up = map.Get(keys::kNormal, AcGeVector3d()).normal();
    bracket.pillarStart = PointOf(map, kPillarStart);
    bracket.pillarEnd = PointOf(map, kPillarEnd);
    bracket.pillarStart2 = PointOf(map, kPillarStart2);
    bracket.pillarEnd2 = PointOf(map, kPillarEnd2);
    const AcGePoint3dArray armPoints = map.Get(kArmPoints, AcGePoint3dArray());
    bracket.armPoints.assign(armPoints.begin(), armPoints.end());
    bracket.rowStart1 = PointOf(map, kRowStart1);
    bracket.rowStart2 = PointOf(map, kRowStart2);
    bracket.rowLength = SizeOf(map, kRowLength);
    const AcGeDoubleArray heights = map.Get(kRowHeights, AcGeDoubleArray());
    bracket.rowHeights.assign(heights.begin(), heights.end());
    bracket.baseWidth = SizeOf(map, kBaseWidth);
    bracket.baseHeight = SizeOf(map, kBaseHeight);
    bracket.baseLength = SizeOf(map, kBaseLength);
    bracket.armWidth = SizeOf(map, kArmWidth);
    bracket.armHeight = SizeOf(map, kArmHeight);
    bracket.armLength = SizeOf(map, kArmLength);
    bracket.pillarWidth = SizeOf(map, kPillarWidth);
    bracket.pillarLength = SizeOf(map, kPillarLength);
    return bracket;
}

AcGeVector3d BracketShape::Along() const {
    return Direction(start, end);
}

AcGeVector3d BracketShape::Across() const {
    return LeftOf(Along(), up);
}

// The type matters for hangers alone. A double-arm hanger with three arm points gives two plates,
// two pillars and three arms, so 7 boxes and 42 meshes.
std::optional<std::vector<tray::Profile>> BracketMeshes(const BracketShape& bracket) {
    BoxBuilder builder{bracket};
    if (bracket.kind == TDb::kHanger && bracket.type == BracketType::kDoubleRow) {
        builder.DoubleRow();
    } else if (bracket.kind == TDb::kHanger) {
        builder.BasePlate(bracket.pillarStart);
        builder.Pillar(bracket.pillarStart, bracket.pillarEnd);
        builder.Arms();
        if (bracket.type == BracketType::kDoubleArm) {
            builder.BasePlate(bracket.pillarStart2);
            builder.Pillar(bracket.pillarStart2, bracket.pillarEnd2);
        }
    } else if (bracket.kind == TDb::kSupport) {
        builder.Pillar(bracket.pillarStart, bracket.pillarEnd);
        builder.Arms();
    } else {
        return std::nullopt;
    }
    // A member is not moved implicitly on return; without std::move the whole list would be
    // copied.
    return std::move(builder.meshes);
}
