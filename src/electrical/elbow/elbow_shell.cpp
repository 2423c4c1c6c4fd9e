/*
 * Builds the closed body of an elbow as a list of corners and a list of faces that index them.
 * EnvelopeOf picks one builder by family; each builder places the ends of the two legs from Mid,
 * steps back along the legs to the bend, and returns the corners with a fixed face table. The
 * order in which corners are stored is therefore part of the result: moving one means renumbering
 * the table beside it. Envelope::Faces then turns the indices into points. The builders rely on
 * directions that suit their family and do not check them.
 */
#include "electrical/elbow/elbow_shell.h"

#include <cmath>

#include "core/lines.h"
#include "core/vectors.h"

namespace elbow {
namespace {

using Face = std::array<int, 4>;
using Faces = std::vector<Face>;

/// Adds above the flat elbow's floor its roof: corner i + n, with n the floor's corners, stands the height above i.
void AppendRoof(std::vector<AcGePoint3d>& corners, const ElbowShape& s) {
    // The count is taken before the loop, since every push lengthens the vector and a live size
    // would never be reached.
    const std::size_t floor = corners.size();
    for (std::size_t i = 0; i < floor; ++i) corners.push_back(corners[i] + s.n * s.height);
}

/// Appends faces whose corner numbers count from `first`.
void AppendFrom(int first, std::initializer_list<Face> shape, Faces& faces) {
    // With first at 8, the face 0, 2, 4, 6 becomes 8, 10, 12, 14.
    for (const Face& f : shape) faces.push_back({f[0] + first, f[1] + first, f[2] + first, f[3] + first});
}

// The floor has seven corners because the inner corner is cut off. With B 200, L 500 and Mid at
// the origin, a along X and b along Y, the outer corner p1 is (100, -100) and the cut runs from p5
// (-250, 100) to p4 (-100, 250). L is thus the full outer edge, from p0 to p1. The floor is split
// into two quads and a triangle, and the roof likewise.
Envelope Flat90(const ElbowShape& s) {
    const double B = s.width, L = s.length, k = L - B / 2;
    const AcGeVector3d c1 = s.SideOfA(), c2 = s.SideOfB();
    std::vector<AcGePoint3d> p(7);
    p[0] = s.mid - s.a * k + c1 * (B / 2);
    p[6] = p[0] - c1 * B;
    p[2] = s.mid + s.b * k + c2 * (B / 2);
    p[3] = p[2] - c2 * B;
    // Where no intersection is found the outer corner falls back on p0, so the vector never holds
    // an unset corner.
    p[1] = IntersectLines(p[0], p[2], s.a, -s.b).value_or(p[0]);
    p[4] = p[3] - s.b * ((L - B) / 2);
    p[5] = p[6] + s.a * ((L - B) / 2);
    // The roof goes on only when all seven floor corners are set, as the table takes corner i + 7
    // to be above i.
    AppendRoof(p, s);
    // Bottom 0 to 6, top 7 to 13.
    return {p, Faces{{0, 6, 13, 7},
                     {0, 1, 8, 7},
                     {1, 2, 9, 8},
                     {2, 3, 10, 9},
                     {3, 4, 11, 10},
                     {4, 5, 12, 11},
                     {5, 6, 13, 12},
                     {0, 1, 5, 6},
                     {1, 5, 4, 1},
                     {1, 4, 3, 2},
                     {7, 8, 12, 13},
                     {8, 12, 11, 8},
                     {8, 11, 10, 9}}};
}

// Here a and b both lead away from Mid, and d halves the angle between them. The mitre points lie
// on d at half the width over cos 22.5°: 108.24 for B 200. That leaves the inner edges exactly L
// long, while the outer ones gain twice 41.42.
Envelope Flat135(const ElbowShape& s) {
    const double B = s.width, k = s.length + kTan22 * B / 2;
    const AcGeVector3d c1 = s.SideOfA(), c2 = s.SideOfB(), d = (s.a + s.b).normal();
    const double r = (B / std::cos(kPi / 8)) / 2;
    std::vector<AcGePoint3d> p = {s.mid + s.a * k - c1 * (B / 2), s.mid + d * r, s.mid + s.b * k + c2 * (B / 2),
                                  s.mid + s.b * k - c2 * (B / 2), s.mid - d * r, s.mid + s.a * k + c1 * (B / 2)};
    AppendRoof(p, s);
    return {p, Faces{{6, 7, 10, 11},
                     {7, 8, 9, 10},
                     {0, 1, 4, 5},
                     {1, 2, 3, 4},
                     {0, 1, 7, 6},
                     {1, 2, 8, 7},
                     {2, 3, 9, 8},
                     {3, 4, 10, 9},
                     {4, 5, 11, 10},
                     {0, 5, 11, 6}}};
}

// Both legs share the corners t4 and t5, which are reached from leg 1 alone, so the outer walls
// meet only where n runs against b and m runs along a. Then, with L 500 and H 100, t4 lies 100
// past Mid on both outer sides, and the inner corner at Mid is cut from 150 before it on leg 1 to
// 150 after it on leg 2.
Envelope Up90(const ElbowShape& s) {
    const double B = s.width, H = s.height, L = s.length;
    const AcGeVector3d w = s.LegNormal();
    const AcGePoint3d start = s.mid - s.a * (L - H), end = s.mid + s.b * (L - H);
    std::vector<AcGePoint3d> t(14);
    t[0] = start + w * (B / 2);
    t[1] = start - w * (B / 2);
    t[2] = t[0] + s.n * H;
    t[3] = t[1] + s.n * H;
    t[4] = t[2] + s.a * L;
    t[5] = t[3] + s.a * L;
    t[12] = t[0] + s.a * (L / 2);
    t[13] = t[1] + s.a * (L / 2);
    t[8] = end + w * (B / 2);
    t[9] = end - w * (B / 2);
    t[6] = t[8] + s.m * H;
    t[7] = t[9] + s.m * H;
    t[10] = t[8] - s.b * (L / 2);
    t[11] = t[9] - s.b * (L / 2);
    return {t, Faces{{0, 1, 3, 2},
                     {2, 4, 12, 0},
                     {0, 1, 13, 12},
                     {1, 3, 5, 13},
                     {2, 3, 5, 4},
                     {6, 7, 9, 8},
                     {5, 7, 9, 11},
                     {4, 6, 8, 10},
                     {4, 5, 7, 6},
                     {8, 9, 11, 10},
                     {5, 11, 13, 5},
                     {4, 10, 12, 4},
                     {10, 11, 13, 12}}};
}

// Each leg is a box whose side towards its opening is longer by tan 22.5° of the height, 41.42 for
// H 100. With both openings on the outside of the bend, the slanted ends coincide.
Envelope Up135(const ElbowShape& s) {
    const double B = s.width, H = s.height, L = s.length, k = kTan22 * H + L;
    const AcGeVector3d w = s.LegNormal();
    std::vector<AcGePoint3d> p(16);
    // Leg 1 is K0 to K7, leg 2 J0 to J7 at 8 to 15.
    const auto leg = [&](int first, const AcGePoint3d& port, const AcGeVector3d& in, const AcGeVector3d& up) {
        AcGePoint3d* q = &p[first];
        q[2] = port - w * (B / 2);
        q[4] = port + w * (B / 2);
        q[0] = q[2] + up * H;
        q[6] = q[4] + up * H;
        q[3] = q[2] + in * L;
        q[5] = q[4] + in * L;
        q[1] = q[0] + in * k;
        q[7] = q[6] + in * k;
    };
    leg(0, s.mid - s.a * L, s.a, s.n);
    leg(8, s.mid + s.b * L, -s.b, s.m);
    Faces faces;
    // The slanted end 1, 3, 5, 7 gets no face in either leg, because it lies inside the body.
    for (const int first : {0, 8})
        AppendFrom(first, {{0, 2, 4, 6}, {0, 1, 3, 2}, {0, 1, 7, 6}, {2, 3, 5, 4}, {4, 5, 7, 6}}, faces);
    return {p, faces};
}

Envelope Down90(const ElbowShape& s) {
    const double B = s.width, H = s.height, L = s.length;
    // The cross product is not normalised, so the width comes out as B only while the legs are
    // perpendicular unit vectors.
    const AcGeVector3d c = s.a.crossProduct(s.b);
    const AcGePoint3d end = s.mid + s.b * L;
    // X0 to X5, Y3 to Y6 at 6 to 9, Z3 to Z6 at 10 to 13.
    std::vector<AcGePoint3d> p(14);
    p[0] = end + c * (B / 2);
    p[3] = end - c * (B / 2);
    p[1] = p[0] - s.b * L;
    p[4] = p[3] - s.b * L;
    p[2] = p[1] + s.a * L;
    p[5] = p[4] + s.a * L;
    p[6] = p[2] + s.n * H;
    p[7] = p[6] - s.a * (L / 2);
    p[9] = p[0] + s.m * H;
    p[8] = p[9] - s.b * (L / 2);
    // Z3 to Z6 repeat Y3 to Y6 on the other side wall, so 6 to 9 must be set first.
    for (int i = 6; i < 10; ++i) p[i + 4] = p[i] - c * B;
    // The names must keep the order of the indices above. X1 and X4 serve as the apex of a
    // triangle where the inner corner is cut: with L 500 and H 100, from 250 along one leg to 250
    // along the other.
    enum { X0, X1, X2, X3, X4, X5, Y3, Y4, Y5, Y6, Z3, Z4, Z5, Z6 };
    return {p, Faces{{X0, X1, X4, X3},
                     {X1, X2, X5, X4},
                     {X0, X1, Y5, Y6},
                     {X1, Y4, Y5, X1},
                     {X1, X2, Y3, Y4},
                     {X3, X4, Z5, Z6},
                     {X4, Z4, Z5, X4},
                     {X4, X5, Z3, Z4},
                     {Y3, Y4, Z4, Z3},
                     {Y4, Y5, Z5, Z4},
                     {Y5, Y6, Z6, Z5},
                     {X3, X0, Y6, Z6},
                     {X5, X2, Y3, Z3}}};
}

// The reverse of the 135° rising bend: the openings face inward, so the open side is the shorter,
// 500 against 541.42 for L 500 and H 100. Corners t1 and t10 are found from leg 2 only and serve
// leg 1 too, which holds while n and m both point into the bend.
Envelope Down135(const ElbowShape& s) {
    const double B = s.width, H = s.height, L = s.length, k = L + kTan22 * H;
    const AcGePoint3d start = s.mid + s.a * k, end = s.mid + s.b * k;
    const AcGeVector3d w = s.LegNormal();
    std::vector<AcGePoint3d> t(12);
    t[3] = end + w * (B / 2);
    t[6] = end - w * (B / 2);
    t[0] = t[3] + s.m * H;
    t[9] = t[6] + s.m * H;
    t[4] = t[3] - s.b * k;
    t[7] = t[6] - s.b * k;
    t[1] = t[0] - s.b * L;
    t[10] = t[9] - s.b * L;
    t[5] = start + w * (B / 2);
    t[8] = start - w * (B / 2);
    t[2] = t[5] + s.n * H;
    t[11] = t[8] + s.n * H;
    return {t, Faces{{0, 1, 10, 9},
                     {1, 2, 11, 10},
                     {2, 11, 8, 5},
                     {4, 5, 8, 7},
                     {4, 7, 6, 3},
                     {6, 7, 10, 9},
                     {11, 8, 7, 10},
                     {0, 1, 4, 3},
                     {2, 1, 4, 5},
                     {0, 3, 6, 9}}};
}

// The second leg rises from one side wall of the first, with its width along a and its depth H
// along m. Corner w9 is reached along n and w10 along b, so they close the end squarely only where
// n and b agree. With B 200, H 100, L1 600 and L2 500, the chamfer runs from 300 along a (w15) to
// 300 along b (w13).
Envelope SideDown(const ElbowShape& s) {
    const double B = s.width, H = s.height, L1 = s.length1, L2 = s.length2, k = L1 - B / 2;
    const AcGePoint3d f = s.mid + s.b * L2 - s.m * (B / 2);
    std::vector<AcGePoint3d> w(18);
    w[2] = s.mid + s.a * k + s.m * (B / 2);
    w[4] = s.mid + s.a * k - s.m * (B / 2);
    w[0] = w[2] + s.n * H;
    w[6] = w[4] + s.n * H;
    w[3] = w[2] - s.a * L1;
    w[1] = w[3] + s.n * H;
    w[5] = w[3] - s.m * B;
    w[7] = w[5] + s.n * H;
    w[8] = w[7] + s.m * H;
    w[9] = w[8] + s.n * (L2 - H);
    w[10] = f - s.a * (B / 2);
    w[11] = f + s.a * (B / 2);
    w[12] = w[11] + s.m * H;
    w[13] = w[11] - s.b * ((L2 - H) / 2);
    w[14] = w[13] + s.m * H;
    w[15] = w[6] - s.a * ((L1 - B) / 2);
    w[16] = w[15] + s.m * H;
    w[17] = w[6] + s.m * H;
    return {w, Faces{{0, 1, 3, 2},
                     {2, 3, 5, 4},
                     {4, 5, 7, 6},
                     {0, 2, 4, 6},
                     {1, 3, 5, 7},
                     {1, 8, 17, 0},
                     {9, 10, 11, 12},
                     {6, 15, 16, 17},
                     {13, 14, 16, 15},
                     {8, 9, 10, 7},
                     {10, 11, 13, 7},
                     {11, 12, 14, 13},
                     {8, 9, 12, 14},
                     {14, 8, 16, 14},
                     {13, 7, 15, 13}}};
}

// The second leg stands on the first through a tapering piece. With B 200, H 100, L1 600 and L2
// 500, its foot is 400 along a by 200 along m, narrows to 200 by 100 at 200 up b, and goes on
// straight to 400.
Envelope SideUp(const ElbowShape& s) {
    const double B = s.width, H = s.height, L1 = s.length1, L2 = s.length2;
    const AcGePoint3d start = s.mid + s.a * (L1 - B / 2), g = s.mid + s.b * (L2 - H) - s.m * (B / 2);
    // A0 to A9, then D0 to D11 at 10 to 21.
    std::vector<AcGePoint3d> p(22);
    p[2] = start - s.m * (B / 2);
    p[4] = start + s.m * (B / 2);
    p[0] = p[2] + s.n * H;
    p[6] = p[4] + s.n * H;
    p[3] = p[2] - s.a * L1;
    p[5] = p[4] - s.a * L1;
    p[1] = p[3] + s.n * H;
    p[7] = p[5] + s.n * H;
    p[8] = p[2] - s.a * ((L1 - B) / 2);
    p[9] = p[4] - s.a * ((L1 - B) / 2);
    AcGePoint3d* d = &p[10];
    d[0] = p[8];
    d[3] = d[0] + s.m * B;
    d[9] = d[0] - s.a * ((L1 + B) / 2);
    d[6] = d[9] + s.m * B;
    d[2] = g + s.a * (B / 2);
    d[11] = g - s.a * (B / 2);
    d[5] = d[2] + s.m * H;
    d[8] = d[11] + s.m * H;
    const AcGeVector3d back = s.b * ((L2 - H) / 2);
    d[1] = d[2] - back;
    d[4] = d[5] - back;
    d[10] = d[11] - back;
    d[7] = d[8] - back;
    // The last face covers the first leg only from its port to the foot of the taper; the foot
    // itself stays open, being inside the body.
    Faces faces = {{0, 1, 3, 2}, {1, 3, 5, 7}, {4, 5, 7, 6}, {0, 2, 4, 6}, {0, 1, 7, 6}, {2, 4, 9, 8}};
    AppendFrom(10,
               {{0, 1, 4, 3},
                {1, 2, 5, 4},
                {0, 1, 10, 9},
                {1, 2, 11, 10},
                {6, 7, 10, 9},
                {7, 8, 11, 10},
                {3, 4, 7, 6},
                {4, 5, 8, 7},
                {2, 5, 8, 11}},
               faces);
    return {p, faces};
}

// Leg 2 is walked back from its port along n, not b, so n has to run with b for r8 and r9 to come
// level with Mid. With L 500, H 100 and m along a, the inner cut goes from 150 before Mid, 100
// deep (r12), to 250 down leg 2 (r5).
Envelope DownOutward(const ElbowShape& s) {
    const double B = s.width, H = s.height, L = s.length;
    const AcGePoint3d start = s.mid - s.a * (L - H), end = s.mid + s.b * L;
    const AcGeVector3d c = s.a.crossProduct(s.b);
    std::vector<AcGePoint3d> r(18);
    r[3] = end + c * (B / 2);
    r[2] = end - c * (B / 2);
    r[0] = r[2] + s.m * H;
    r[1] = r[3] + s.m * H;
    r[4] = r[0] - s.n * (L / 2);
    r[5] = r[2] - s.n * (L / 2);
    r[6] = r[1] - s.n * (L / 2);
    r[7] = r[3] - s.n * (L / 2);
    r[8] = r[0] - s.n * L;
    r[9] = r[1] - s.n * L;
    r[15] = start + c * (B / 2);
    r[14] = start - c * (B / 2);
    r[16] = r[14] + s.n * H;
    r[17] = r[15] + s.n * H;
    r[10] = r[14] + s.a * (L / 2);
    r[11] = r[15] + s.a * (L / 2);
    r[12] = r[10] + s.n * H;
    r[13] = r[11] + s.n * H;
    return {r, Faces{{0, 1, 3, 2},
                     {0, 1, 6, 4},
                     {0, 2, 5, 4},
                     {2, 3, 7, 5},
                     {1, 3, 7, 6},
                     {10, 11, 15, 14},
                     {12, 13, 17, 16},
                     {10, 12, 16, 14},
                     {14, 15, 17, 16},
                     {11, 13, 17, 15},
                     {5, 12, 13, 7},
                     {4, 5, 12, 8},
                     {8, 12, 10, 8},
                     {9, 13, 7, 6},
                     {9, 11, 13, 9},
                     {4, 6, 9, 8},
                     {8, 9, 11, 10}}};
}

}  // namespace

std::vector<Quad> Envelope::Faces() const {
    std::vector<Quad> quads;
    // A triangle's repeated index yields a quad with two equal corners, which users of the quads
    // must accept.
    for (const auto& f : faces) quads.push_back({corners[f[0]], corners[f[1]], corners[f[2]], corners[f[3]]});
    return quads;
}

std::optional<Envelope> EnvelopeOf(const ElbowShape& s) {
    switch (s.family) {
        case Family::kFlat90:
            // As a runs towards Mid, the angle from a to -b is the one between the legs. A right
            // angle, 1.57, truncates to 1 and passes; 50°, 0.87, truncates to 0 and gives nothing.
            if (std::trunc(s.a.angleTo(-s.b)) < 1) return std::nullopt;
            return Flat90(s);
        case Family::kFlat135: return Flat135(s);
        case Family::kUp90: return Up90(s);
        case Family::kUp135: return Up135(s);
        case Family::kDown90: return Down90(s);
        case Family::kDown135: return Down135(s);
        case Family::kSideDown: return SideDown(s);
        case Family::kSideUp: return SideUp(s);
        case Family::kDownOutward: return DownOutward(s);
        case Family::kNone: break;
    }
    return std::nullopt;
}

}  // namespace elbow
