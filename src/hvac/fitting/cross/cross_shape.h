// A duct cross as a value: its four ports round a junction, and the corners of its normal style, from which the
// outlines, faces, polyline, body and validity of the cross are built.
//
// Every construction lies in the cross's own plane: lines meet as seen along the cross's normal, so an upright cross
// is built as a level one is.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/keys.h"
#include "hvac/common/junction_shape.h"

class TDbXDataMap;

namespace cross_keys {

using keys::Key;

inline constexpr Key kBranch1Point = L"Pt4";
inline constexpr Key kBranch2Point = L"Pt5";
inline constexpr Key kBranch1Direction = L"Vt3";
inline constexpr Key kBranch2Direction = L"Vt4";
inline constexpr Key kBranch1Width = L"R11";
inline constexpr Key kBranch2Width = L"R13";
inline constexpr Key kBranch1Height = L"R12";
inline constexpr Key kBranch2Height = L"R14";
/// Never stored: the palette's names for the branch diameters of a round cross.
inline constexpr Key kBranch1Diameter = L"R18";
inline constexpr Key kBranch2Diameter = L"R19";

}  // namespace cross_keys

enum class CrossStyle {
    kNormal = 1,
    kSocket,
    kMitred,
    kRounded,
    kRightAngle,
    kCrossing,
    kSocketInserted,
    kRoundedInserted,
};

/// The ports in the order of their index everywhere: connection points, grips, messages and partner keys.
enum CrossPort { kCrossStart = 0, kCrossEnd = 1, kCrossBranch1 = 2, kCrossBranch2 = 3 };
inline constexpr CrossPort kCrossPorts[] = {kCrossStart, kCrossEnd, kCrossBranch1, kCrossBranch2};

/// The ports' widths are 300 where the map has none; their heights are those of the body: the main run's everywhere
/// but a socket's branch.
struct CrossShape : JunctionShape<CrossStyle, CrossPort, 4> {
    /// The widths as the map holds them, 0 where it has none. What measures the stored sizes (the body's sections,
    /// the plain body, where a socket's port is placed) takes these rather than the stand-ins that the styles draw.
    std::array<double, 4> storedWidth{};
    /// How far a port's collar reaches in.
    double seam = 50.0;
    /// Whether the map holds the collar: where it does not, each style has its own.
    bool seamStored = false;

    /// With `keepWidths` false a single-line cross takes the global "HideWidth" for every width, where it is set.
    static CrossShape Read(const TDbXDataMap& map, bool keepWidths = true);

    CrossStyle Style() const { return static_cast<CrossStyle>(style); }
    /// The socket styles, whose branches may stand above or below the main run.
    bool IsSocket() const { return Is(CrossStyle::kSocket) || Is(CrossStyle::kSocketInserted); }
};

/// The unit normal of the cross's plane, "Vt0" × "Vt3"; zero where they are parallel or absent.
AcGeVector3d CrossNormal(const TDbXDataMap& map);

/// The lowest port along the UCS Z axis, the earlier of two as low.
AcGePoint3d LowestPort(const CrossShape& cross);

/// Where the line through `p` along `u` meets the line through `q` along `v`, both seen along `normal`: the point
/// lies on the first line. Nothing for parallel lines or a zero direction.
std::optional<AcGePoint3d> MeetAlong(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q,
                                     const AcGeVector3d& v, const AcGeVector3d& normal);

/// Whether `inner` lies behind `mouth`, seen along the port's outward `direction`.
bool LiesInward(const AcGePoint3d& inner, const AcGePoint3d& mouth, const AcGeVector3d& direction);

/// The two corners beside a branch: where the wall of the port before it meets the branch's first wall, and where
/// the branch's second wall meets the wall of the port after it. Branch 1 lies between the start and the end,
/// branch 2 between the end and the start.
struct BranchCorners {
    AcGePoint3d before;
    AcGePoint3d after;
};
std::optional<BranchCorners> CornersBeside(const JunctionPort& from, const JunctionPort& branch, const JunctionPort& to,
                                           const AcGeVector3d& normal);

/// The outline of the normal style, rectangular: the ports' corners and the four corners between them.
struct NormalCorners {
    BranchCorners branch1;  ///< between the start and branch 1, and branch 1 and the end
    BranchCorners branch2;  ///< between the end and branch 2, and branch 2 and the start
    /// Where each branch axis meets the start axis.
    AcGePoint3d startBranch1, startBranch2;
    /// Whether every port reaches beyond the corners beside it.
    bool valid = false;
};
std::optional<NormalCorners> NormalCornersOf(const CrossShape& cross);

/// The round normal style: the main run passes straight between its collars, and each branch meets its wall in an
/// arc that bulges into the main run.
struct RoundBranch {
    AcGePoint3d before, after;  ///< where the branch's collar walls meet the main run's wall
    AcGePoint3d bulge;          ///< the middle of the arc between them
};
struct RoundCorners {
    RoundBranch branch1, branch2;
    AcGePoint3d startBranch1, startBranch2;
    bool valid = false;
};
std::optional<RoundCorners> RoundCornersOf(const CrossShape& cross);

/// The collar points of a port: its corners and centre moved in by the seam, which is never less than 0.01.
double CollarDepth(const CrossShape& cross);

/// Where the line through `p` and `q`, laid into the circle's plane, crosses the circle; none for a line that only
/// touches it or misses it.
std::vector<AcGePoint3d> CrossCircle(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& center,
                                     double radius, const AcGeVector3d& normal);

/// Whether every branch axis meets both axes of the main run. Outside the socket styles the heights must pair up
/// (the start's with branch 2's, the end's with branch 1's); a rectangular socket's branch may run above or below
/// the main run's axis by half the difference of their heights.
bool CrossPortAxesMeet(const TDbXDataMap& map);

/// The normal style's outline is sound: every port reaches beyond the corners beside it.
bool IsNormalShapeValid(const CrossShape& cross);

/// The rounded style: each branch leaves the main run like an elbow, a fillet on its start side and a wider arc
/// about the same centre on its end side that runs into the end's wall. Nothing where two ports face the same way.
struct RoundedArc {
    AcGePoint3d from, middle, to;
};
struct RoundedBranch {
    AcGePoint3d startWall;  ///< where the start's wall leaves for the fillet
    RoundedArc fillet;      ///< from the start's wall to the branch's first wall
    RoundedArc outer;       ///< from the branch's second wall to the end's wall
};
struct RoundedCorners {
    RoundedBranch branch1, branch2;
    AcGePoint3d startBranch1, startBranch2;
};
std::optional<RoundedCorners> RoundedCornersOf(const CrossShape& cross);

/// The round mitred style: a collar at each port, the start's side of each branch straight across to the start's
/// collar, and its end side meeting the end's collar in a mitre. Nothing where a mitre cannot be formed.
struct MitredCorners {
    AcGePoint3d mitre1, mitre2;  ///< the mitre corners beside branch 1 and branch 2
};
std::optional<MitredCorners> MitredCornersOf(const CrossShape& cross);

/// How far the end port of a mitred cross stands from its start: `extra` beyond the least multiple of 50 that holds
/// the branches at `angle` (radians) from the main run. Nothing for a branch along the main run.
std::optional<double> MitredBranchLength(double endWidth, double branchWidth1, double branchWidth2, double extra,
                                         double angle);
