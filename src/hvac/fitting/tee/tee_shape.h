// A duct tee as a value: its three ports round a junction, and the key points of its draw style, from which every
// outline, face, polyline, body, grip and section of the tee is built.
#pragma once

#include <optional>
#include <vector>

#include "core/keys.h"
#include "hvac/common/junction_shape.h"

class TDbXDataMap;

namespace tee_keys {

using keys::Key;

inline constexpr Key kBranchPoint = L"Pt3";
inline constexpr Key kBranchDirection = L"Vt2";
inline constexpr Key kBranchWidth = L"R9";
inline constexpr Key kBranchHeight = L"R10";
inline constexpr Key kDamper = L"I8";
/// Never stored: the palette's name for the branch diameter of a round tee.
inline constexpr Key kBranchDiameter = L"R17";

}  // namespace tee_keys

enum class TeeStyle {
    kNormal = 1,
    kMitred,
    kRounded,
    kSocket,
    kY,
    kV,
    kT,
    kSocketInserted,
    kRoundedInserted,
};

/// The ports in the order of their index everywhere: connection points, grips and messages.
enum TeePort { kStartPort = 0, kEndPort = 1, kBranchPort = 2 };

/// The heights of the ports are those of the upper and lower key points: the end and the branch fall back to the
/// main run's. A style outside 1 to 9 draws as the normal tee where it draws at all.
struct TeeShape : JunctionShape<TeeStyle, TeePort, 3> {
    double collar = 0;

    static TeeShape Read(const TDbXDataMap& map);

    TeeStyle Style() const { return HasStyle() ? static_cast<TeeStyle>(style) : TeeStyle::kNormal; }
    /// A tee of another style has the normal tee's key points, but nothing draws it.
    bool HasStyle() const { return style >= 1 && style <= 9; }
    /// The V stands on its start port, which changes the roles of its start direction and its normal.
    bool IsRectangularV() const { return Is(TeeStyle::kV) && IsRectangular(); }
};

/// The plane of the tee: from the start and branch directions, else from the port points.
AcGeVector3d TeeNormal(const TDbXDataMap& map);

/// Whether the start and branch axes meet closely enough for the tee to be drawn from its ports as they stand.
bool DoPortAxesMeet(const TDbXDataMap& map);

/// The same tee with its end and branch ports moved into the plane through the start port.
TeeShape Flattened(const TeeShape& tee);

/// Where the start axis meets the branch axis; else the end axis; else halfway along the main run.
AcGePoint3d JunctionPoint(const TeeShape& tee);

/// The key points of the tee's style, flattened where the port axes do not meet unless `noProject`. Nothing when the
/// style's corners cannot be formed.
std::optional<std::vector<AcGePoint3d>> KeyPoints(const TDbXDataMap& map, bool noProject = false);
/// The same, for `tee` as read from `map` already.
std::optional<std::vector<AcGePoint3d>> KeyPoints(const TeeShape& tee, const TDbXDataMap& map, bool noProject = false);
std::optional<std::vector<AcGePoint3d>> KeyPointsOf(const TeeShape& tee);

/// The height at each key point of a rectangular tee: the start, branch or end port's.
std::vector<double> KeyPointHeights(const TeeShape& tee, std::size_t count);

/// A rounded corner between the line p1-p2 and the line p4-p5, of radius (k − ½)·min(w1, w2).
struct Fillet {
    AcGePoint3d onFirst;
    AcGePoint3d middle;
    AcGePoint3d onSecond;
};
std::optional<Fillet> FilletCorner(const AcGePoint3d& p1, const AcGePoint3d& p2, double w1, const AcGePoint3d& p4,
                                   const AcGePoint3d& p5, double w2, double k);
