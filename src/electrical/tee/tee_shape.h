// The frame of a tray tee: its middle, the directions of its main run and its branch and their openings, its sizes,
// and where its three ports lie.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "cad/geometry/point.h"
#include "kernel/xdata_map.h"

namespace tray::tee {

/// What "Tee" holds. Kind 6 has a name and no shape.
enum class TeeKind {
    kHorizontal = 1,
    kUp = 2,
    kDown = 3,
    kSideMiddleUp = 4,
    kSideDown = 5,
    kUpperCorner = 6,
    kCornerDown = 7,
    kSideMiddleDown = 8,
    kSideUp = 9,
};

std::optional<TeeKind> KindOf(const TDbXDataMap& map);

struct TeeFrame {
    TeeKind kind = TeeKind::kHorizontal;
    AcGePoint3d mid;
    /// Unit vectors: the main run from port 0 towards port 1, the branch, and for kind 7 the second leg; the openings
    /// of the main run, the branch and the second leg. Those that are absent are zero.
    AcGeVector3d a, b, b2, na, nb, nb2;
    double l1 = 0, l2 = 0, width = 0, height = 0;

    /// Empty when a key that places the ports is absent, or the kind has no shape.
    static std::optional<TeeFrame> Read(const TDbXDataMap& map);
    /// Whatever the map holds, an absent key as zero: the box and the section take the tee as it is stored.
    static TeeFrame AsStored(const TDbXDataMap& map);

    /// Port 0, port 1 and port 2.
    std::array<AcGePoint3d, 3> Ports() const;
    /// The direction of the arm at each port, inwards or outwards as the grips need it: the way out of the tee.
    std::array<AcGeVector3d, 3> ArmDirections() const;
    /// a × b, the normal of the plane of the main run and the branch.
    AcGeVector3d Plane() const { return a.crossProduct(b); }
    /// Mid + s·a + u·b + h·na + w·nb + c·(a × b).
    AcGePoint3d At(double s, double u, double h, double w, double c = 0) const {
        return mid + a * s + b * u + na * h + nb * w + Plane() * c;
    }
};

/// A direction of the frame, as a column of the upright kinds' table names it.
enum class FrameVector { kMinorBranch, kMinorBranchBack, kMainOpening, kMainOpeningBack, kPlane, kMinorOpening, kMain };

/// Half the opening's length in a section cut: none, (L1 + H)/4, or (L1 + H − L2)/2.
enum class SectionOpening { kNone, kByHeight, kShifted };

/// When a piece of the trough or tray body is drawn, by "Cover".
enum class CoverOnly { kAny, kCovered, kOpen };

/// A piece of the trough or tray body: a mesh of `columns` vertices a row, or a shell with its own face list, its
/// vertices as indices into `BodyVertices`.
struct SolidPiece {
    CoverOnly when;
    int columns;
    std::span<const int> vertices;
    /// A shell's face list over `vertices`; empty for a mesh.
    std::span<const int> faces;
};

/// A step of an upright kind's ladder, in drawing order. Rungs are 50 wide; those beside an edge at ±x span
/// [−x − 50, −x] and [x, x + 50], those within it [−x, −x + 50] and [x − 50, x].
enum class LadderStep {
    kMainRails,             ///< the main run's rails, + then −
    kMainRailsMinusFirst,   ///< − then +
    kBranchRails,           ///< the branch's rails, − then +
    kBranchRungsFarFirst,   ///< a rung on each depth face of the branch by its middle section, d1 then d0
    kBranchRungsNearFirst,  ///< d0 then d1
    kBranchRungNear,        ///< on d0 only
    kRungsBesideOpening,    ///< main rungs beside ±(L1 + H)/4
    kRungsBesideBranch,     ///< main rungs beside ±B/2
    kRungsWithinOpening,    ///< main rungs within ±(L1 + B)/4
    kRungsAtQuarters,       ///< main rungs centred at −L1/4, 0 and L1/4
    kRungAtMiddle,          ///< a main rung centred at 0
    kTopBarsBesideBranch,   ///< bars along the main run's open side, beside ±B/2
};

/// Kinds 2, 3, 4, 5, 8 and 9 share one shape: the main run's box with an opening, and the branch's box, straight for
/// half its length and then flaring into the opening. A row holds what sets one kind apart.
struct UprightRow {
    TeeKind kind;
    /// The branch leaves the opening in the main run's floor and ends L2 − H along MinBr (2, 4, 9); else it enters
    /// the open top and ends L2 along it.
    bool rises;
    /// The branch stands flush with the main run's side at −B/2 along MinNor, from there to H − B/2 (5, 9); else it
    /// is centred, ±H/2 along MinNor.
    bool flush;
    /// The main box's height and its breadth.
    FrameVector mainRise, mainAcross;
    /// The branch's breadth, ±B/2.
    FrameVector branchAcross;
    /// Along which the box and the hull set the branch's middle section back from its end, to (L2 ∓ H)/2 along MinBr
    /// as the creators make the vectors; the body and the section always set it along MinBr.
    FrameVector boxFlare;
    /// Half the opening's length: (L1 + H)/4 when true, else (L1 + B)/4.
    bool openingByHeight;
    /// The opening runs across the main run as the branch does (5) rather than ±B/2, and the cover's edge beside it
    /// runs the main run's length.
    bool openingFlush;
    /// The hull's faces, as indices into `UprightVertices`.
    std::span<const std::array<int, 4>> hull;
    /// Half the length of the opening as the section cuts it; kinds that have none are cut as their body.
    SectionOpening sectionOpening;
    /// The section's polygons, and those of its cover, as indices into `SectionVertices`, each list after its
    /// length.
    std::span<const int> section, sectionCover;
    /// Whether "Cover" 1 only (2), or any non-zero "Cover" (4, 9), adds the cover's polygons.
    bool sectionCoverOnlyWhenOne;
    /// The main run's height as the body and the ladder take it: MinBr for kinds 5 and 8, whose box and hull take
    /// MajNor.
    FrameVector bodyRise;
    /// Whether a reducing tee narrows its branch to "MinBrB" in the body (2); the ladder keeps "B".
    bool narrowsBranch;
    /// The trough or tray body, in drawing order.
    std::span<const SolidPiece> solid;
    /// The ladder, in drawing order.
    std::span<const LadderStep> ladder;
};

/// The row of an upright kind; null for kinds 1, 6 and 7.
const UprightRow* UprightRowOf(TeeKind kind);

/// The frame's vector that `v` names.
AcGeVector3d VectorOf(const TeeFrame& frame, FrameVector v);

/// The corners of the main box (L1 by height by breadth: s, then h, then w), of the opening (s, then w), of the
/// branch's port end and middle section (breadth, then depth, then end before middle), and for a flush opening the
/// cover's edge at the main run's two ends.
std::vector<AcGePoint3d> UprightVertices(const TeeFrame& frame, const UprightRow& row);
/// The same corners as the section takes them: the main box along MajNor, the middle section along MinBr, and the
/// section's own opening.
std::vector<AcGePoint3d> SectionVertices(const TeeFrame& frame, const UprightRow& row);
/// The same corners as the body takes them: the main box along the row's body rise, the middle section along MinBr,
/// and the branch `branchWidth` broad.
std::vector<AcGePoint3d> BodyVertices(const TeeFrame& frame, const UprightRow& row, double branchWidth);

/// Where the branch's end lies along MinBr, and its middle section's offset from there along the row's flare vector.
double BranchEnd(const TeeFrame& frame, const UprightRow& row);
double FlareOffset(const TeeFrame& frame, const UprightRow& row);
/// The branch's extent along MinNor: ±H/2, or from −B/2 to H − B/2 when flush.
std::array<double, 2> BranchDepth(const TeeFrame& frame, const UprightRow& row);

/// What the outlines that show the ports record as "connectPoint1" to "connectPoint3": the two run ends and the branch
/// end. Kind 7 gives its legs first; a level tee of the first data version that reduces ends its branch where its
/// plan does.
std::array<AcGePoint3d, 3> ConnectPoints(const TeeFrame& frame, const TDbXDataMap& map);

}  // namespace tray::tee
