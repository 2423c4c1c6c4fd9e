#include "electrical/tray/tray_run_body.h"

#include <algorithm>
#include <functional>

#include "cad/database/extents.h"
#include "cad/geometry/angles.h"
#include "core/vectors.h"
#include "electrical/common/solids.h"
#include "kernel/draw_stream.h"

using namespace tray;

namespace {

/// Rungs lie this far apart along a ladder, and a short straight piece of an arc ladder has one near its middle.
constexpr double kRungSpacing = 400;
constexpr double kShortPieceRungShift = 10;
/// A ladder's cables lie on its rungs.
constexpr double kRungTop = kRungThickness;
/// A cut cable is drawn as this many chords, each as its two ends.
constexpr int kCableChords = 32;

/// A piece of the body between two points of the centre line, with the unit directions across it at either end.
struct Piece {
    AcGePoint3d from;
    AcGePoint3d to;
    AcGeVector3d acrossFrom;
    AcGeVector3d acrossTo;
};

std::vector<Piece> PiecesOf(const TrayRunShape& run) {
    const std::vector<AcGePoint3d> points = run.Pieces();
    std::vector<Piece> pieces;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const AcGePoint3d& from = points[i - 1];
        const AcGePoint3d& to = points[i];
        pieces.push_back(run.IsArc() ? Piece{from, to, run.Radial(from), run.Radial(to)}
                                     : Piece{from, to, run.Side(), run.Side()});
    }
    return pieces;
}

/// The walls and the floor, and the lid when there is one, as one band.
void DrawTroughSegment(const TrayRunShape& run, const Piece& piece, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d rise = run.Rise();
    const AcGePoint3d leftFrom = piece.from + piece.acrossFrom * (run.width / 2);
    const AcGePoint3d leftTo = piece.to + piece.acrossTo * (run.width / 2);
    const AcGePoint3d rightFrom = piece.from - piece.acrossFrom * (run.width / 2);
    const AcGePoint3d rightTo = piece.to - piece.acrossTo * (run.width / 2);
    std::vector<AcGePoint3d> rows = {leftFrom + rise, leftTo + rise, leftFrom,         leftTo,
                                     rightFrom,       rightTo,       rightFrom + rise, rightTo + rise};
    if (run.covered) rows.insert(rows.end(), {leftFrom + rise, leftTo + rise});
    stream.DrawMesh(static_cast<int>(rows.size() / 2), 2, rows);

    for (const double offset : run.boardOffsets) {
        const AcGePoint3d from = run.BoardPoint(piece.from, offset);
        const AcGePoint3d to = run.BoardPoint(piece.to, offset);
        DrawQuad({from, from + rise, to, to + rise}, stream);
    }
}

/// A rung whose far edge lies `reach` along the piece, across it from `edge`.
void DrawRungAt(const Piece& piece, const AcGePoint3d& edge, const AcGeVector3d& across, double reach,
                const TrayRunShape& run, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d along = Direction(piece.from, piece.to);
    const AcGePoint3d far = edge + along * reach;
    const AcGePoint3d farOther = far + across;
    const AcGeVector3d back = -along * kRungDepth;
    DrawExtrudedQuad({far + back, farOther + back, far, farOther}, run.up * kRungThickness, stream);
}

void DrawLadder3d(const TrayRunShape& run, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d side = run.Side();
    const AcGeVector3d rise = run.Rise();
    const auto [startLeft, startRight, endLeft, endRight] = run.Corners();
    DrawExtrudedQuad({startLeft + rise, endLeft + rise, startLeft, endLeft}, side * kRailWidth, stream);
    DrawExtrudedQuad({startRight, endRight, startRight + rise, endRight + rise}, -side * kRailWidth, stream);

    const Piece whole{run.start, run.end, side, side};
    const int rungs = StepCount(run.Length(), kRungSpacing);
    for (int k = 1; k <= rungs; ++k) DrawRungAt(whole, startRight, side * run.width, k * kRungSpacing, run, stream);
}

/// `rungLimit` bounds the rungs of one piece, so that the whole arc has no more than one straight run may have.
void DrawArcLadderSegment(const TrayRunShape& run, const Piece& piece, int rungLimit, QXGiExplodeDrawBase& stream) {
    const AcGeVector3d along = Direction(piece.from, piece.to);
    AcGeVector3d outward = LeftOf(along, run.up);
    if (outward.dotProduct(piece.acrossFrom) < 0) outward = -outward;
    const AcGeVector3d rise = run.Rise();
    const AcGePoint3d outerFrom = piece.from + piece.acrossFrom * (run.width / 2);
    const AcGePoint3d outerTo = piece.to + piece.acrossTo * (run.width / 2);
    const AcGePoint3d innerFrom = piece.from - piece.acrossFrom * (run.width / 2);
    const AcGePoint3d innerTo = piece.to - piece.acrossTo * (run.width / 2);
    DrawExtrudedQuad({outerFrom + rise, outerTo + rise, outerFrom, outerTo}, outward * kRailWidth, stream);
    DrawExtrudedQuad({innerFrom, innerTo, innerFrom + rise, innerTo + rise}, -outward * kRailWidth, stream);

    // A piece too short for a rung at the usual spacing has one just past its middle, unless it is shorter than one.
    const double length = piece.from.distanceTo(piece.to);
    const double step = length > kRungDepth && length < kRungSpacing ? length / 2 + kShortPieceRungShift : kRungSpacing;
    const int rungs = StepCount(length, step, rungLimit);
    const AcGePoint3d edge = piece.from + outward * (run.width / 2);
    for (int k = 1; k <= rungs; ++k) DrawRungAt(piece, edge, -outward * run.width, k * step, run, stream);
}

}  // namespace

void DrawRunBody(const TrayRunShape& run, QXGiExplodeDrawBase& stream) {
    if (IsSolid(run.style)) {
        for (const Piece& piece : PiecesOf(run)) DrawTroughSegment(run, piece, stream);
    } else if (run.style == Style::kLadder) {
        if (!run.IsArc()) return DrawLadder3d(run, stream);
        const std::vector<Piece> pieces = PiecesOf(run);
        const int rungLimit = std::max(1, kMaxStepCount / std::max(1, static_cast<int>(pieces.size())));
        for (const Piece& piece : pieces) DrawArcLadderSegment(run, piece, rungLimit, stream);
    }
}

std::vector<Quad> RunBoxFaces(const TrayRunShape& run) {
    const AcGeVector3d rise = run.Rise();
    const auto [sl, sr, el, er] = run.Corners();
    return {
        {sl, sr, er, el},                              // floor
        {sl + rise, sr + rise, er + rise, el + rise},  // lid
        {sl, sr, sr + rise, sl + rise},                // start
        {sr + rise, sr, er, er + rise},                // right wall
        {er + rise, er, el, el + rise},                // end
        {sl, el, el + rise, sl + rise},                // left wall
    };
}

AcDbExtents RunBodyBox(const TrayRunShape& run) {
    std::vector<AcGePoint3d> corners;
    for (const Quad& face : RunBoxFaces(run)) corners.insert(corners.end(), face.begin(), face.end());
    AcDbExtents box;
    GetPointsExtents(corners, box);
    return box;
}

std::vector<LaidCable> GetCableCentres(const TrayRunShape& run, std::vector<double> radii) {
    std::ranges::sort(radii, std::greater<>());
    double diameters = 0;
    for (const double radius : radii) diameters += 2 * radius;
    const double gap = (run.width - diameters) / static_cast<double>(radii.size() + 1);

    const AcGeVector3d across = run.Side();
    const AcGeVector3d floor = run.style == Style::kLadder ? run.up * kRungTop : AcGeVector3d();
    AcGePoint3d edge = run.end - across * (run.width / 2) + floor;
    std::vector<LaidCable> cables;
    for (const double radius : radii) {
        const AcGePoint3d center = edge + across * (radius + gap);
        cables.push_back({center + run.up * radius, radius});
        edge = center + across * radius;
    }
    return cables;
}

std::vector<AcGePoint3d> MakeCableCircle(const TrayRunShape& run, const AcGePoint3d& center, double radius) {
    const AcGeVector3d axis = run.Chord();
    const AcGeVector3d first = axis.perpVector().normal() * radius;
    const auto rim = [&](int step) { return center + Rotated(first, kTwoPi * step / kCableChords, axis); };
    std::vector<AcGePoint3d> points;
    for (int chord = 0; chord < kCableChords; ++chord) points.insert(points.end(), {rim(chord), rim(chord + 1)});
    return points;
}
