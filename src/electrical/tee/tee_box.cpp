// The tee's body box: the corners of its body, for the upright kinds as an equal tee of width "B" whatever its
// reduction, and for the level tee its plan raised by its height.
#include "core/vectors.h"
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_shape.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

namespace {

/// The corners of the main run's box: ±L1/2 along MajBr, from 0 to `height` along `rise`, ±B/2 along `across`.
void AppendMainBox(const TeeFrame& f, const AcGeVector3d& rise, const AcGeVector3d& across,
                   std::vector<AcGePoint3d>& points) {
    for (const double s : {-f.l1 / 2, f.l1 / 2}) {
        for (const double h : {0.0, f.height}) {
            for (const double w : {-f.width / 2, f.width / 2})
                points.push_back(f.mid + f.a * s + rise * h + across * w);
        }
    }
}

/// The corners of the branch's port end and of its middle section, and of the opening in the main run.
std::vector<AcGePoint3d> UprightCorners(const TeeFrame& f) {
    const double L1 = f.l1, L2 = f.l2, B = f.width, H = f.height;
    const AcGeVector3d w = f.Plane();
    std::vector<AcGePoint3d> points;
    switch (f.kind) {
        case TeeKind::kUp:
        case TeeKind::kDown: {
            // The opening lies in the floor of kind 2 and in the open top of kind 3.
            const bool up = f.kind == TeeKind::kUp;
            const double q = (L1 + H) / 4, end = up ? L2 - H : L2, middle = up ? (L2 - H) / 2 : (L2 + H) / 2;
            AppendMainBox(f, f.na, w, points);
            for (const double s : {-q, q}) {
                for (const double c : {-B / 2, B / 2}) points.push_back(f.At(s, 0, up ? 0 : H, 0, c));
            }
            for (const double d : {-H / 2, H / 2}) {
                for (const double c : {-B / 2, B / 2}) {
                    points.push_back(f.At(0, end, 0, d, c));
                    points.push_back(f.At(0, middle, 0, d, c));
                }
            }
            break;
        }
        case TeeKind::kSideMiddleUp:
        case TeeKind::kSideMiddleDown: {
            // The branch's middle section lies along MajNor from its port end.
            const bool up = f.kind == TeeKind::kSideMiddleUp;
            const double q = (L1 + B) / 4, end = up ? L2 - H : L2, rise = up ? (L2 - H) / 2 : (H - L2) / 2;
            AppendMainBox(f, f.na, f.nb, points);
            for (const double s : {-q, q}) {
                for (const double d : {-B / 2, B / 2}) points.push_back(f.At(s, 0, up ? 0 : H, d));
            }
            for (const double s : {-B / 2, B / 2}) {
                for (const double d : {-H / 2, H / 2}) {
                    points.push_back(f.At(s, end, 0, d));
                    points.push_back(f.At(s, end, rise, d));
                }
            }
            break;
        }
        case TeeKind::kSideDown: {
            const double q = (L1 + B) / 4, t = H - B / 2;
            AppendMainBox(f, f.na, f.nb, points);
            for (const double s : {-B / 2, B / 2}) {
                for (const double d : {-B / 2, t}) {
                    points.push_back(f.At(s, L2, 0, d));
                    points.push_back(f.At(s, (L2 + H) / 2, 0, d));
                }
            }
            for (const double s : {-q, q}) {
                points.push_back(f.At(s, 0, H, -B / 2));
                points.push_back(f.At(s, 0, H, t));
            }
            points.push_back(f.At(-L1 / 2, 0, H, t));
            points.push_back(f.At(L1 / 2, 0, H, t));
            break;
        }
        case TeeKind::kSideUp: {
            // The main run lies below its open face, along −MinBr.
            const double q = (L1 + B) / 4, t = H - B / 2;
            AppendMainBox(f, -f.b, f.nb, points);
            for (const double s : {-q, q}) {
                for (const double d : {-B / 2, B / 2}) points.push_back(f.At(s, 0, 0, d));
            }
            for (const double s : {-B / 2, B / 2}) {
                for (const double d : {-B / 2, t}) {
                    points.push_back(f.At(s, L2 - H, 0, d));
                    points.push_back(f.At(s, L2 - H, (L2 - H) / 2, d));
                }
            }
            break;
        }
        case TeeKind::kHorizontal:
        case TeeKind::kUpperCorner:
        case TeeKind::kCornerDown: break;
    }
    return points;
}

}  // namespace

int TEImpCabTee::GetBodyBox(AcDbExtents& box) const {
    const auto kind = tee::KindOf(Map());
    if (!kind || *kind == TeeKind::kUpperCorner) return 0;
    // Kind 7, and a level tee that does not lie in plan, take the box of their body: seen end-on, the outline holds
    // neither the arm that runs towards the eye nor the walls.
    if (*kind == TeeKind::kCornerDown) return GetSolidBox(box);
    if (*kind == TeeKind::kHorizontal) {
        const AcGeVector3d normal = TeeFrame::AsStored(Map()).Plane();
        if (normal.isZeroLength() || !normal.isParallelTo(AcGeVector3d::kZAxis)) return GetSolidBox(box);
        TComplexCurve outline;
        MakeOutline(outline);
        if (outline.isEmpty()) return GetSolidBox(box);
        const AcGeVector3d rise = UnitVector(Map(), keys::kNormal) * Map().Get(kHeight, 0.0);
        std::vector<AcGePoint3d> points;
        for (int i = 0; i < outline.length(); ++i) {
            for (const AcGePoint3d& p : {outline[i].start, outline[i].second, outline[i].end}) {
                points.push_back(p);
                points.push_back(p + rise);
            }
        }
        GetPointsExtents(points, box);
        return 1;
    }
    GetPointsExtents(UprightCorners(TeeFrame::AsStored(Map())), box);
    return 1;
}
