// The geometry of the cover relation: which pieces of a chain lie under an outline.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/curve_chain.h"
#include "core/plan_box.h"
#include "core/quad.h"

/// What an object hides things with: its outline in plan, and the faces that fill the outline at their heights.
struct CoveringShape {
    TComplexCurve outline;
    std::vector<Quad> faces;
};

/// Which of the outline's lines a covered line is tried against.
enum class EdgeSearch {
    /// Only those whose boxes in plan come near its own; what is found is that of `kEvery`.
    kNearby,
    /// All of them: the plain search that `kNearby` is checked against.
    kEvery,
};

class AcDbCurve;

/// A chain's elements made into curves as each is first needed, so that a chain cut by many outlines, or an outline
/// that cuts many chains, makes each curve once. It answers for the chain it was made for, which must outlive it and
/// stay as it is from the first question on.
class ChainCurves {
public:
    explicit ChainCurves(const TComplexCurve& chain);
    ~ChainCurves();
    ChainCurves(const ChainCurves&) = delete;
    ChainCurves& operator=(const ChainCurves&) = delete;

    /// The curve of the chain's element at `index`; null for one that makes none.
    const AcDbCurve* At(int index) const;

    /// The outline's lines that make a curve, each with its box in plan if it is drawn as a line, in order.
    struct Edge {
        const AcDbCurve* curve;
        std::optional<PlanBox> lineBox;
    };
    const std::vector<Edge>& Edges() const;

private:
    const TComplexCurve& chain_;
    mutable std::vector<std::unique_ptr<AcDbCurve>> curves_;
    mutable std::vector<bool> made_;
    mutable std::optional<std::vector<Edge>> edges_;
};

/// The faces of a covering shape as points are tested under them: each face's normal and its area, and the highest
/// corner, worked out once for all the points of all the chains tested, as they are first needed. It answers for the
/// faces it was made for, which must outlive it and stay as they are from the first question on.
class FaceTests {
public:
    explicit FaceTests(const std::vector<Quad>& faces);
    ~FaceTests();
    FaceTests(const FaceTests&) = delete;
    FaceTests& operator=(const FaceTests&) = delete;

    /// The highest corner of any face; minus infinity without faces.
    double Highest() const;
    /// Whether a point lies under the faces, by the first face in line with it.
    bool IsUnder(const AcGePoint3d& point) const;

private:
    struct Face;
    const std::vector<Face>& Faces() const;

    const std::vector<Quad>& quads_;
    mutable std::optional<double> highest_;
    mutable std::optional<std::vector<Face>> faces_;
};

/// Cuts the curves where they cross the outline in plan, and appends the pieces whose middles lie under a face.
/// A piece is marked as covered and keeps only its curve's marker.
void AppendCoveredPieces(const TComplexCurve& curves, const CoveringShape& above, TComplexCurve& pieces,
                         EdgeSearch search = EdgeSearch::kNearby);

/// The same, with the curves of `curves` and of `above`'s outline, and the tests of its faces, taken from those made
/// for them already.
void AppendCoveredPieces(const TComplexCurve& curves, const ChainCurves& made, const FaceTests& aboveFaces,
                         const ChainCurves& aboveOutline, TComplexCurve& pieces,
                         EdgeSearch search = EdgeSearch::kNearby);
