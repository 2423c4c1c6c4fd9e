// The trough and ladder bodies of the upright tray tees, primitive by primitive, on one tee worked by hand: the main
// run 800 long along X with its opening up Z, the branch 500 long along ±Z, 200 wide and 80 high.
#include <gmock/gmock.h>

#include <algorithm>
#include <span>
#include <vector>

#include "electrical/tee/tee_ladder.h"
#include "electrical/tee/tee_shape.h"
#include "electrical/tee/tee_solid.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

namespace {

using namespace tray::tee;

// Draws each upright tee into a recording stream and compares what arrives with a table worked out
// by hand. Kinds builds that table, and its vertices are tuples in the tee's own frame, which At
// turns into points. ExpectSolid leaves out the entries that do not apply to the given cover and
// then compares primitive by primitive and vertex by vertex, in order. ExpectLadder compares only
// the extents of each prism. TeeMap supplies the input for both, so the directions and sizes there
// and in the table must change together.
constexpr double kNear = 1e-9;

// The sizes, and what the bodies take from them. None of these coincide, so that a point on the wrong station shows.
constexpr double L1 = 800, L2 = 500, B = 200, H = 80;
// The quarter comes from a midpoint: halfway between the branch's half extent and the main run's
// half length, (40 + 400) / 2 = 220. The next line does the same with B / 2, (100 + 400) / 2 =
// 250.
constexpr double qH = (L1 + H) / 4;                 // 220: half the opening of kinds 2 and 3
constexpr double qB = (L1 + B) / 4;                 // 250: half the opening of the others
// L2 counts from the main run's top edge, so a branch that leaves through the floor has 500 − 80 =
// 420 left below it.
constexpr double mUp = (L2 - H) / 2, eUp = L2 - H;  // 210, 420: a rising branch's middle and end
// Here the branch starts at the top edge, at 80, and ends at 500. The flare stops halfway between
// them.
constexpr double mDown = (L2 + H) / 2;              // 290: a falling branch's middle
constexpr double t = H - B / 2;                     // −20: the far side of a flush branch

/// What a stream was asked to draw, in order.
struct Primitive {
    // Tells which fields count: a mesh fills rows and columns and leaves faces empty, a shell
    // fills faces and leaves both sizes at 0.
    bool shell = false;
    int rows = 0, columns = 0;
    std::vector<P> vertices;
    std::vector<int> faces;
};

// Takes the place of a real drawing stream. The order of drawn is the order of the calls, and the
// checks rely on it.
class Recorder final : public QXGiExplodeDrawBase {
public:
    std::vector<Primitive> drawn;

private:
    // The failure is not fatal and the entity is not recorded, so the meshes and shells around it
    // are still compared.
    void Emit(std::unique_ptr<AcDbEntity>) override { ADD_FAILURE() << "a body draws only meshes and shells"; }
    void EmitMesh(int rows, int columns, std::span<const P> vertices) override {
        // The spans only view the caller's arrays, so the points are copied before the call
        // returns.
        drawn.push_back({false, rows, columns, {vertices.begin(), vertices.end()}, {}});
    }
    void EmitShell(std::span<const P> vertices, std::span<const int> faces) override {
        drawn.push_back({true, 0, 0, {vertices.begin(), vertices.end()}, {faces.begin(), faces.end()}});
    }
};

/// A point as the bodies write it: Mid + s·MajBr + u·MinBr + h·MajNor + w·MinNor + c·(MajBr × MinBr).
struct Tuple {
    // The default for c lets kind 4, which has no offset along that axis, write its points with
    // four numbers.
    double s, u, h, w, c = 0;
};
/// The frame of kinds 5, 8 and 9, which have no height along MajNor nor any c.
Tuple Side(double s, double u, double w) {
    // The height goes into u because MinBr runs along Z. The main run's top is u = 80 for kinds 5
    // and 8, whose branch points up, but u = −80 for kind 9, whose branch points down.
    return {s, u, 0, w};
}

// Covered means a "Cover" of exactly 1. The value 2 counts as open, just like 0.
enum class When { kAlways, kCovered, kOpen };

struct Expected {
    When when = When::kAlways;
    bool shell = false;
    int rows = 0, columns = 0;
    std::vector<Tuple> vertices;
    // Each face is its number of corners followed by their indices. A negative number makes it a
    // hole in the face just before it, so a hole must follow its own face directly.
    std::vector<int> faces;
};

// The vertices go row by row, so their number must be rows times columns.
Expected Mesh(int rows, int columns, std::vector<Tuple> vertices, When when = When::kAlways) {
    return {when, false, rows, columns, std::move(vertices), {}};
}
// The points are two rows of two, not a walk round the edge: p3 lies opposite p0, and p1 opposite
// p2.
Expected Quad(Tuple p0, Tuple p1, Tuple p2, Tuple p3, When when = When::kAlways) {
    return Mesh(2, 2, {p0, p1, p2, p3}, when);
}
// Rows and columns stay 0 because ExpectSolid compares them for shells too, and the recorder
// stores 0 there.
Expected Shell(std::vector<Tuple> vertices, std::vector<int> faces, When when = When::kAlways) {
    return {when, true, 0, 0, std::move(vertices), std::move(faces)};
}

/// A prism's extent along X, Y and Z.
struct Box {
    // World coordinates, not the tee's frame, with the lower bound first on each axis, since they
    // are compared with the smallest and largest values found.
    double x0, x1, y0, y1, z0, z1;
};

struct Kind {
    int code;
    V minorBranch, minorOpening;
    // Holds the primitives for every cover in one list, in drawing order. Those that depend on the
    // cover stand where they would be drawn.
    std::vector<Expected> solid;
    std::vector<Box> ladder;
    double branchWidth = B;  // "MinBrB" of a reducing tee
};

TDbXDataMap TeeMap(const Kind& kind, int cover) {
    TDbXDataMap map;
    map.SetAt(L"Tee", kind.code);
    map.SetAt(L"Mid", P(0, 0, 0));
    map.SetAt(L"MajBr", V(1, 0, 0));
    map.SetAt(L"MinBr", kind.minorBranch);
    map.SetAt(L"MajNor", V(0, 0, 1));
    map.SetAt(L"MinNor", kind.minorOpening);
    map.SetAt(L"L1", L1);
    map.SetAt(L"L2", L2);
    map.SetAt(L"B", B);
    map.SetAt(L"H", H);
    map.SetAt(L"Cover", cover);
    // An ordinary tee gets none of the three keys. For the reducing one MajBrB is 400 while B
    // stays 200, and the main run is still expected at ±100, so a body that took its width from
    // MajBrB would miss.
    if (kind.branchWidth != B) {
        map.SetAt(L"bTransFit", 1);
        map.SetAt(L"MajBrB", 2 * B);
        map.SetAt(L"MinBrB", kind.branchWidth);
    }
    return map;
}

P At(const Kind& kind, const Tuple& p) {
    // These repeat the MajBr, MajNor and Mid that TeeMap writes. For kind 2 the tuple {0, 420, 0,
    // 40, −100} gives 420 along −Z, 40 along −X and −100 along +Y, which is the point (−40, −100,
    // −420).
    const V a(1, 0, 0), na(0, 0, 1);
    return P(0, 0, 0) + a * p.s + kind.minorBranch * p.u + na * p.h + kind.minorOpening * p.w +
           a.crossProduct(kind.minorBranch) * p.c;
}

// Used only in failure messages. It prints six decimals, so a vertex that is off by less can look
// right here and still exceed kNear.
std::string Describe(const Primitive& p) {
    std::string text = p.shell ? "shell" : "mesh " + std::to_string(p.rows) + "x" + std::to_string(p.columns);
    for (const P& v : p.vertices)
        text += " (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
    return text;
}

void ExpectSolid(const Kind& kind, int cover) {
    SCOPED_TRACE("kind " + std::to_string(kind.code) + ", cover " + std::to_string(cover));
    const TDbXDataMap map = TeeMap(kind, cover);
    Recorder stream;
    DrawUprightSolid(*TeeFrame::Read(map), map, stream);
    std::vector<const Expected*> wanted;
    for (const Expected& e : kind.solid) {
        // With cover 1 the covered entries stay and the open ones drop out; with 0 or 2 it is the
        // other way round.
        if (e.when == When::kAlways || (e.when == When::kCovered) == (cover == 1)) wanted.push_back(&e);
    }
    // Leaves only this function, before the loop could index past the end of drawn. The caller
    // goes on with the next cover.
    ASSERT_EQ(stream.drawn.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const Primitive& got = stream.drawn[i];
        const Expected& e = *wanted[i];
        SCOPED_TRACE("primitive " + std::to_string(i) + ": " + Describe(got));
        EXPECT_EQ(got.shell, e.shell);
        EXPECT_EQ(got.rows, e.rows);
        EXPECT_EQ(got.columns, e.columns);
        EXPECT_EQ(got.faces, e.faces);
        ASSERT_EQ(got.vertices.size(), e.vertices.size());
        for (std::size_t k = 0; k < e.vertices.size(); ++k) {
            // Vertices are compared by position in the list, so the same face begun at another
            // corner fails.
            EXPECT_LT(got.vertices[k].distanceTo(At(kind, e.vertices[k])), kNear) << "vertex " << k;
        }
    }
}

void ExpectLadder(const Kind& kind) {
    SCOPED_TRACE("ladder of kind " + std::to_string(kind.code));
    // The ladder is drawn with cover 0 only.
    const TDbXDataMap map = TeeMap(kind, 0);
    Recorder stream;
    DrawLadder(*TeeFrame::Read(map), map, stream);
    // Each prism is its band of four faces, a 5 × 2 mesh, and its two ends.
    ASSERT_EQ(stream.drawn.size(), 3 * kind.ladder.size());
    for (std::size_t i = 0; i < kind.ladder.size(); ++i) {
        // The band comes first of its prism's three primitives, hence the step of 3. The two ends
        // are counted above but not looked at.
        const Primitive& band = stream.drawn[3 * i];
        ASSERT_EQ(band.rows, 5);
        // Starts far outside the tee, so the first vertex replaces all six values.
        double low[3] = {1e12, 1e12, 1e12}, high[3] = {-1e12, -1e12, -1e12};
        for (const P& v : band.vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], v[axis]);
                high[axis] = std::max(high[axis], v[axis]);
            }
        }
        const Box& e = kind.ladder[i];
        const double wanted[3][2] = {{e.x0, e.x1}, {e.y0, e.y1}, {e.z0, e.z1}};
        for (int axis = 0; axis < 3; ++axis) {
            // Only the extents count, so a band may start at any edge or run either way round. The
            // order of the prisms themselves does matter.
            EXPECT_NEAR(low[axis], wanted[axis][0], kNear) << "prism " << i << ", axis " << axis;
            EXPECT_NEAR(high[axis], wanted[axis][1], kNear) << "prism " << i << ", axis " << axis;
        }
    }
}

// The kinds as their creators set them up: MinBr −Z for kinds 2, 4 and 9, +Z for the others; MinNor −X for 2 and 3,
// else Y. Kind 2's W = X × −Z is +Y, kind 3's is −Y.
std::vector<Kind> Kinds() {
    const V up(0, 0, 1), down(0, 0, -1), back(-1, 0, 0), across(0, 1, 0);
    // Builds the solid of kind 2 for a branch width wb. It is a function so that the plain and the
    // reducing tee share one list.
    const auto up2 = [](double wb) {
        // Points 0 to 7 are the trough's profile, each corner at both ends of the run. Points 8 to
        // 11 are the floor opening, listed in pairs across the run, which is why the hole goes 8,
        // 9, 11, 10: in plain order its outline would cross itself.
        const std::vector<Tuple> main = {
            {-L1 / 2, 0, H, 0, -B / 2}, {L1 / 2, 0, H, 0, -B / 2}, {-L1 / 2, 0, 0, 0, -B / 2},
            {L1 / 2, 0, 0, 0, -B / 2},  {-L1 / 2, 0, 0, 0, B / 2}, {L1 / 2, 0, 0, 0, B / 2},
            {-L1 / 2, 0, H, 0, B / 2},  {L1 / 2, 0, H, 0, B / 2},  {-qH, 0, 0, 0, -B / 2},
            {-qH, 0, 0, 0, B / 2},      {qH, 0, 0, 0, -B / 2},     {qH, 0, 0, 0, B / 2}};
        // The mesh covers three sides of the flare and branch and leaves out the one towards −X,
        // where w = H / 2. The first quad closes the slanted part of that side for any cover; the
        // last one closes the straight part, from 210 to 420, only when covered.
        return std::vector<Expected>{
            Shell(main, {4, 0, 1, 3, 2, 4, 6, 7, 5, 4, 4, 2, 3, 5, 4, -4, 8, 9, 11, 10}),
            Mesh(4, 3,
                 {{0, eUp, 0, H / 2, -wb / 2},
                  {0, mUp, 0, H / 2, -wb / 2},
                  {-qH, 0, 0, 0, -B / 2},
                  {0, eUp, 0, -H / 2, -wb / 2},
                  {0, mUp, 0, -H / 2, -wb / 2},
                  {qH, 0, 0, 0, -B / 2},
                  {0, eUp, 0, -H / 2, wb / 2},
                  {0, mUp, 0, -H / 2, wb / 2},
                  {qH, 0, 0, 0, B / 2},
                  {0, eUp, 0, H / 2, wb / 2},
                  {0, mUp, 0, H / 2, wb / 2},
                  {-qH, 0, 0, 0, B / 2}}),
            Quad({-qH, 0, 0, 0, -B / 2}, {-qH, 0, 0, 0, B / 2}, {0, mUp, 0, H / 2, -wb / 2},
                 {0, mUp, 0, H / 2, wb / 2}),
            Quad(main[0], main[1], main[6], main[7], When::kCovered),
            Quad({0, mUp, 0, H / 2, -wb / 2}, {0, mUp, 0, H / 2, wb / 2}, {0, eUp, 0, H / 2, -wb / 2},
                 {0, eUp, 0, H / 2, wb / 2}, When::kCovered),
        };
    };
    // The side rails lie outside the clear width, from 100 to 130. The floor rungs start at the
    // edge of the opening, at 220, and run 50 away from it; the branch rungs end at its middle, z
    // = −210.
    const std::vector<Box> up2Ladder = {{-400, 400, 100, 130, 0, 80},      {-400, 400, -130, -100, 0, 80},
                                        {-270, -220, -100, 100, 0, 10},    {220, 270, -100, 100, 0, 10},
                                        {-40, 40, -130, -100, -420, 0},    {-40, 40, 100, 130, -420, 0},
                                        {-40, -30, -100, 100, -210, -160}, {30, 40, -100, 100, -210, -160}};

    Kind kindUp{2, down, back, up2(B), up2Ladder};
    // A reducing kind 2 narrows only its branch's straight part and the flare's end at the branch; the ladder keeps B.
    Kind reducingUp{2, down, back, up2(160), up2Ladder, 160};

    // The branch leaves through the open top, so the floor has no hole and a plain mesh is enough
    // for the main run. Its cover comes in two pieces, from −400 to −220 and from 220 to 400, with
    // the flare between them. That also leaves room for a floor rung at the centre.
    Kind kindDown{3,
                  up,
                  back,
                  {
                      Mesh(4, 2,
                           {{-L1 / 2, 0, H, 0, -B / 2},
                            {L1 / 2, 0, H, 0, -B / 2},
                            {-L1 / 2, 0, 0, 0, -B / 2},
                            {L1 / 2, 0, 0, 0, -B / 2},
                            {-L1 / 2, 0, 0, 0, B / 2},
                            {L1 / 2, 0, 0, 0, B / 2},
                            {-L1 / 2, 0, H, 0, B / 2},
                            {L1 / 2, 0, H, 0, B / 2}}),
                      Mesh(4, 3,
                           {{0, L2, 0, H / 2, -B / 2},
                            {0, mDown, 0, H / 2, -B / 2},
                            {-qH, 0, H, 0, -B / 2},
                            {0, L2, 0, -H / 2, -B / 2},
                            {0, mDown, 0, -H / 2, -B / 2},
                            {qH, 0, H, 0, -B / 2},
                            {0, L2, 0, -H / 2, B / 2},
                            {0, mDown, 0, -H / 2, B / 2},
                            {qH, 0, H, 0, B / 2},
                            {0, L2, 0, H / 2, B / 2},
                            {0, mDown, 0, H / 2, B / 2},
                            {-qH, 0, H, 0, B / 2}}),
                      Quad({0, mDown, 0, H / 2, -B / 2}, {-qH, 0, H, 0, -B / 2}, {0, mDown, 0, H / 2, B / 2},
                           {-qH, 0, H, 0, B / 2}),
                      Quad({0, L2, 0, H / 2, -B / 2}, {0, mDown, 0, H / 2, -B / 2}, {0, L2, 0, H / 2, B / 2},
                           {0, mDown, 0, H / 2, B / 2}, When::kCovered),
                      Quad({-qH, 0, H, 0, -B / 2}, {-L1 / 2, 0, H, 0, -B / 2}, {-qH, 0, H, 0, B / 2},
                           {-L1 / 2, 0, H, 0, B / 2}, When::kCovered),
                      Quad({qH, 0, H, 0, -B / 2}, {qH, 0, H, 0, B / 2}, {L1 / 2, 0, H, 0, -B / 2},
                           {L1 / 2, 0, H, 0, B / 2}, When::kCovered),
                  },
                  {{-400, 400, -130, -100, 0, 80},
                   {-400, 400, 100, 130, 0, 80},
                   {-225, -175, -100, 100, 0, 10},
                   {-25, 25, -100, 100, 0, 10},
                   {175, 225, -100, 100, 0, 10},
                   {-40, 40, 100, 130, 80, 500},
                   {-40, 40, -130, -100, 80, 500},
                   {-40, -30, -100, 100, 290, 340},
                   {30, 40, -100, 100, 290, 340}}};

    // The branch is turned so that its width runs along the main run, so the opening reaches ±250
    // instead of ±220. Points 8 to 11 go round the opening here, and the hole can take them in
    // plain order.
    const std::vector<Tuple> middleUpMain = {{-L1 / 2, 0, H, -B / 2}, {L1 / 2, 0, H, -B / 2}, {-L1 / 2, 0, 0, -B / 2},
                                             {L1 / 2, 0, 0, -B / 2},  {-L1 / 2, 0, 0, B / 2}, {L1 / 2, 0, 0, B / 2},
                                             {-L1 / 2, 0, H, B / 2},  {L1 / 2, 0, H, B / 2},  {-qB, 0, 0, -B / 2},
                                             {-qB, 0, 0, B / 2},      {qB, 0, 0, B / 2},      {qB, 0, 0, -B / 2}};
    // The covered shell has 14 vertices: the first two come again at the end. The number is
    // compared, so they belong in the list although the cover face uses 0, 1, 7 and 6.
    std::vector<Tuple> middleUpCovered = middleUpMain;
    middleUpCovered.insert(middleUpCovered.end(), {middleUpMain[0], middleUpMain[1]});
    // The floor is the second face and its hole follows at once; the other wall has to wait until
    // after the hole.
    const std::vector<int> middleUpFaces = {4, 0, 1, 3, 2, 4, 2, 3, 5, 4, -4, 8, 9, 10, 11, 4, 4, 5, 7, 6};
    std::vector<int> middleUpCoveredFaces = middleUpFaces;
    middleUpCoveredFaces.insert(middleUpCoveredFaces.end(), {4, 0, 1, 7, 6});
    // The fifth row of the mesh repeats the first and closes the flare and branch into a tube, so
    // no cover quad follows. The tube narrows both ways, from ±250 to ±100 along X and from ±100
    // to ±40 along Y.
    Kind kindSideMiddleUp{4,
                          down,
                          across,
                          {
                              Shell(middleUpMain, middleUpFaces, When::kOpen),
                              Shell(middleUpCovered, middleUpCoveredFaces, When::kCovered),
                              Mesh(5, 3,
                                   {{-qB, 0, 0, -B / 2},
                                    {-B / 2, mUp, 0, -H / 2},
                                    {-B / 2, eUp, 0, -H / 2},
                                    {-qB, 0, 0, B / 2},
                                    {-B / 2, mUp, 0, H / 2},
                                    {-B / 2, eUp, 0, H / 2},
                                    {qB, 0, 0, B / 2},
                                    {B / 2, mUp, 0, H / 2},
                                    {B / 2, eUp, 0, H / 2},
                                    {qB, 0, 0, -B / 2},
                                    {B / 2, mUp, 0, -H / 2},
                                    {B / 2, eUp, 0, -H / 2},
                                    {-qB, 0, 0, -B / 2},
                                    {-B / 2, mUp, 0, -H / 2},
                                    {-B / 2, eUp, 0, -H / 2}}),
                          },
                          {{-400, 400, 100, 130, 0, 80},
                           {-400, 400, -130, -100, 0, 80},
                           {-150, -100, -100, 100, 0, 10},
                           {100, 150, -100, 100, 0, 10},
                           {-130, -100, -40, 40, -420, 0},
                           {100, 130, -40, 40, -420, 0},
                           {-100, 100, -40, -30, -210, -160},
                           {-100, 100, 30, 40, -210, -160}}};

    // From the row at the far end of the opening on, the cover rows give +s first. The one face where the order turns
    // lies along the main run's top edge at w = H − B/2, its four corners on one line, so nothing crosses there.
    const std::vector<Tuple> strip = {Side(-B / 2, L2, -B / 2),   Side(B / 2, L2, -B / 2), Side(-B / 2, mDown, -B / 2),
                                      Side(B / 2, mDown, -B / 2), Side(-qB, H, -B / 2),    Side(qB, H, -B / 2),
                                      Side(-L1 / 2, H, -B / 2),   Side(L1 / 2, H, -B / 2), Side(-L1 / 2, 0, -B / 2),
                                      Side(L1 / 2, 0, -B / 2),    Side(-L1 / 2, 0, B / 2), Side(L1 / 2, 0, B / 2),
                                      Side(-L1 / 2, H, B / 2),    Side(L1 / 2, H, B / 2)};
    // The strip runs down the back of the branch, under the main run and up its other wall. Four
    // more rows, 14 + 8 = 22 vertices in all, take it back over the top to w = −20 and up the
    // front of the branch to 500.
    std::vector<Tuple> coveredStrip = strip;
    coveredStrip.insert(coveredStrip.end(),
                        {Side(-L1 / 2, H, t), Side(L1 / 2, H, t), Side(qB, H, t), Side(-qB, H, t),
                         Side(B / 2, mDown, t), Side(-B / 2, mDown, t), Side(B / 2, L2, t), Side(-B / 2, L2, t)});
    // One side of the branch and flare, between w = −100 and w = −20. Its last face lies flat on
    // the main run's top plane, from 250 out to 400. A sense of 1 gives the −X side, −1 the +X
    // side.
    const auto sideWall = [](double sense) {
        return Mesh(2, 4,
                    {Side(-sense * B / 2, L2, -B / 2), Side(-sense * B / 2, mDown, -B / 2),
                     Side(-sense * qB, H, -B / 2), Side(-sense * L1 / 2, H, -B / 2), Side(-sense * B / 2, L2, t),
                     Side(-sense * B / 2, mDown, t), Side(-sense * qB, H, t), Side(-sense * L1 / 2, H, t)});
    };
    // One of the two strips drops out for any cover, so three primitives are drawn each time, the
    // −X side wall before the +X one. The ladder's branch rails fill the same band, y from −100 to
    // −20.
    Kind kindSideDown{
        5,
        up,
        across,
        {Mesh(7, 2, strip, When::kOpen), Mesh(11, 2, coveredStrip, When::kCovered), sideWall(1), sideWall(-1)},
        {{-130, -100, -100, -20, 80, 500},
         {100, 130, -100, -20, 80, 500},
         {-100, 100, -100, -90, 290, 340},
         {-150, -100, -100, 100, 70, 80},
         {100, 150, -100, 100, 70, 80},
         {-400, 400, -130, -100, 0, 80},
         {-400, 400, 100, 130, 0, 80},
         {-225, -175, -100, 100, 0, 10},
         {-25, 25, -100, 100, 0, 10},
         {175, 225, -100, 100, 0, 10}}};

    // "Cover" changes nothing: the top is always there.
    const std::vector<Expected> middleDown = {
        Mesh(5, 3,
             {Side(-B / 2, L2, -H / 2), Side(-B / 2, mDown, -H / 2), Side(-qB, H, -B / 2), Side(B / 2, L2, -H / 2),
              Side(B / 2, mDown, -H / 2), Side(qB, H, -B / 2), Side(B / 2, L2, H / 2), Side(B / 2, mDown, H / 2),
              Side(qB, H, B / 2), Side(-B / 2, L2, H / 2), Side(-B / 2, mDown, H / 2), Side(-qB, H, B / 2),
              Side(-B / 2, L2, -H / 2), Side(-B / 2, mDown, -H / 2), Side(-qB, H, -B / 2)}),
        Shell({Side(-L1 / 2, H, B / 2), Side(L1 / 2, H, B / 2), Side(-L1 / 2, H, -B / 2), Side(L1 / 2, H, -B / 2),
               Side(-L1 / 2, 0, -B / 2), Side(L1 / 2, 0, -B / 2), Side(-L1 / 2, 0, B / 2), Side(L1 / 2, 0, B / 2),
               Side(-qB, H, -B / 2), Side(qB, H, -B / 2), Side(qB, H, B / 2), Side(-qB, H, B / 2)},
              {4, 0, 1, 7, 6, 4, 2, 3, 5, 4, 4, 6, 7, 5, 4, 4, 0, 1, 3, 2, -4, 8, 9, 10, 11}),
    };
    // The hole is cut in the top face, which therefore comes last in the shell. The outer floor
    // rungs reach from 200 to 250, which is 25 further out than those of kind 5.
    Kind kindSideMiddleDown{8,
                            up,
                            across,
                            middleDown,
                            {{-130, -100, -40, 40, 80, 500},
                             {100, 130, -40, 40, 80, 500},
                             {-100, 100, -40, -30, 290, 340},
                             {-100, 100, 30, 40, 290, 340},
                             {-400, 400, -130, -100, 0, 80},
                             {-400, 400, 100, 130, 0, 80},
                             {-250, -200, -100, 100, 0, 10},
                             {200, 250, -100, 100, 0, 10},
                             {-25, 25, -100, 100, 0, 10},
                             {-150, -100, -100, 100, 70, 80},
                             {100, 150, -100, 100, 70, 80}}};

    // The branch points down, so u = −H is the top of the main run, z = 80, and u = 0 its floor,
    // where the opening lies.
    const std::vector<Tuple> sideUpMain = {Side(-L1 / 2, -H, B / 2),  Side(L1 / 2, -H, B / 2),  Side(-L1 / 2, 0, B / 2),
                                           Side(L1 / 2, 0, B / 2),    Side(-L1 / 2, 0, -B / 2), Side(L1 / 2, 0, -B / 2),
                                           Side(-L1 / 2, -H, -B / 2), Side(L1 / 2, -H, -B / 2), Side(-qB, 0, B / 2),
                                           Side(qB, 0, B / 2),        Side(qB, 0, -B / 2),      Side(-qB, 0, -B / 2)};
    // The back of the branch stays at w = −100 all the way, and only its front slants, from w =
    // 100 at the floor to −20 at u = 210. The first quad closes that slant for any cover, while
    // the straight front below it is closed only when covered.
    Kind kindSideUp{
        9,
        down,
        across,
        {
            Mesh(4, 3,
                 {Side(-qB, 0, B / 2), Side(-B / 2, mUp, t), Side(-B / 2, eUp, t), Side(-qB, 0, -B / 2),
                  Side(-B / 2, mUp, -B / 2), Side(-B / 2, eUp, -B / 2), Side(qB, 0, -B / 2), Side(B / 2, mUp, -B / 2),
                  Side(B / 2, eUp, -B / 2), Side(qB, 0, B / 2), Side(B / 2, mUp, t), Side(B / 2, eUp, t)}),
            Shell(sideUpMain, {4, 0, 1, 3, 2, 4, 2, 3, 5, 4, -4, 8, 9, 10, 11, 4, 6, 7, 5, 4}),
            Quad(Side(-qB, 0, B / 2), Side(-B / 2, mUp, t), Side(qB, 0, B / 2), Side(B / 2, mUp, t)),
            Quad(sideUpMain[0], sideUpMain[1], sideUpMain[6], sideUpMain[7], When::kCovered),
            Quad(Side(-B / 2, mUp, t), Side(-B / 2, eUp, t), Side(B / 2, mUp, t), Side(B / 2, eUp, t), When::kCovered),
        },
        {{-400, 400, 100, 130, 0, 80},
         {-400, 400, -130, -100, 0, 80},
         {-130, -100, -100, -20, -420, 0},
         {100, 130, -100, -20, -420, 0},
         {-100, 100, -100, -90, -210, -160},
         {-100, 100, -30, -20, -210, -160},
         {-150, -100, -100, 100, 0, 10},
         {100, 150, -100, 100, 0, 10}}};

    // Both entries of code 2 are traced as "kind 2". A failure of the reducing one shows in the
    // printed vertices, where its branch lies at y = ±80 instead of ±100.
    return {kindUp, reducingUp, kindDown, kindSideMiddleUp, kindSideDown, kindSideMiddleDown, kindSideUp};
}

TEST(UprightTeeBodies, EachKindDrawsItsFacesAndPrismsInItsOrder) {
    for (const Kind& kind : Kinds()) {
        // The value 2 is tried to check that only 1 adds the covers.
        for (const int cover : {0, 1, 2}) ExpectSolid(kind, cover);
        ExpectLadder(kind);
    }
}

}  // namespace
