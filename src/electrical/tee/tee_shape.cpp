/*
 * Turns a tee's stored data into a frame of directions and sizes, then derives its ports and the
 * numbered corners that its hull, section and body are drawn from. Six of the kinds share one
 * corner builder, `Vertices`, and differ by a row of `kUprightRows`. The index tables name corners
 * by their place in the builder's output, so the order in which it appends points is a contract
 * with every table here. Three entry points call the builder with their own main rise, flare
 * vector, opening length or branch width, which moves corners but never renumbers them.
 */
#include "electrical/tee/tee_shape.h"

#include "electrical/common/tray_keys.h"

namespace tray::tee {

// An absent key reads as 0 and so falls out with the other codes outside 1 to 9. Code 6 is
// accepted here even though it has no shape; callers that need a shape must exclude it themselves.
std::optional<TeeKind> KindOf(const TDbXDataMap& map) {
    const int code = map.Get(kTeeKind, 0);
    if (code < 1 || code > 9) return std::nullopt;
    return static_cast<TeeKind>(code);
}

// The strict way in, for callers that need usable ports. The main run's opening is not among the
// required keys because no port is computed from it.
std::optional<TeeFrame> TeeFrame::Read(const TDbXDataMap& map) {
    const auto kind = KindOf(map);
    if (!kind || *kind == TeeKind::kUpperCorner) return std::nullopt;
    if (!HasKeys(map, {keys::kMid, kMainBranch, kMinorBranch, kMinorOpening, kLength1, kLength2, kWidth, kHeight}))
        return std::nullopt;
    return AsStored(map);
}

TeeFrame TeeFrame::AsStored(const TDbXDataMap& map) {
    TeeFrame f;
    // A missing or unknown code becomes the kind without a shape, which has no upright row, so
    // `Ports` then puts all three ports at the middle.
    f.kind = KindOf(map).value_or(TeeKind::kUpperCorner);
    f.mid = map.Get(keys::kMid, AcGePoint3d());
    f.a = UnitVector(map, kMainBranch);
    f.b = UnitVector(map, kMinorBranch);
    f.b2 = UnitVector(map, kMinorBranch2);
    f.na = UnitVector(map, kMainOpening);
    f.nb = UnitVector(map, kMinorOpening);
    f.nb2 = UnitVector(map, kMinorOpening2);
    f.l1 = map.Get(kLength1, 0.0);
    f.l2 = map.Get(kLength2, 0.0);
    f.width = map.Get(kWidth, 0.0);
    f.height = map.Get(kHeight, 0.0);
    return f;
}

// The main run is centred on the middle, while the branch is measured outwards from it. The order
// of the result must match `ArmDirections`, which gives the direction for the same index.
std::array<AcGePoint3d, 3> TeeFrame::Ports() const {
    const AcGePoint3d& M = mid;
    const double B = width;
    const AcGePoint3d start = M - a * (l1 / 2), end = M + a * (l1 / 2);
    // An upright branch's port lies on the near depth face, not on the branch's axis. For kind 2
    // with L2 = 500 and H = 100 it is 400 along `b` and -50 along `nb`.
    if (const UprightRow* row = UprightRowOf(kind))
        return {start, end, M + b * BranchEnd(*this, *row) + nb * BranchDepth(*this, *row)[0]};
    switch (kind) {
        // With L2 = 500 and B = 200 the branch port lies 400 from the middle.
        case TeeKind::kHorizontal: return {start, end, M + b * (l2 - B / 2)};
        // Kind 7 has no straight run, so `start` and `end` do not apply: each port belongs to one
        // leg. With L1 = 600 and B = 200, ports 0 and 2 lie 500 along `a` and `b2`, and port 1
        // lies the full L2 along `b`, shifted by -100 along `nb`.
        case TeeKind::kCornerDown: return {M + a * (l1 - B / 2), M + b * l2 - nb * (B / 2), M + b2 * (l1 - B / 2)};
        default: break;
    }
    // Reached by kind 6, as the upright kinds have returned before the switch.
    return {M, M, M};
}

namespace {

using enum FrameVector;

// The hulls' faces keep each kind's own order.
constexpr std::array<int, 4> kUpHull[] = {{2, 6, 4, 0},     {1, 5, 7, 3},     {0, 8, 9, 1},     {4, 5, 11, 10},
                                          {2, 0, 1, 3},     {6, 4, 5, 7},     {2, 6, 7, 3},     {9, 11, 17, 19},
                                          {19, 17, 16, 18}, {16, 18, 14, 12}, {14, 12, 13, 15}, {15, 8, 10, 13},
                                          {15, 8, 9, 19},   {14, 15, 19, 18}, {13, 10, 11, 17}, {12, 13, 17, 16}};
// The last two faces are the top on either side of the opening; the gap between corners 8 to 11 is
// where the branch enters. Unlike the trough bodies, a hull also closes the main run's ends, {6,
// 4, 5, 7} and {2, 0, 1, 3}, and the branch's end, {14, 12, 16, 18}.
constexpr std::array<int, 4> kDownHull[] = {{2, 6, 4, 0},     {4, 0, 1, 5},     {1, 5, 7, 3},     {6, 4, 5, 7},
                                            {2, 0, 1, 3},     {14, 15, 13, 12}, {12, 13, 17, 16}, {17, 16, 18, 19},
                                            {14, 15, 19, 18}, {14, 12, 16, 18}, {15, 8, 10, 13},  {13, 10, 11, 17},
                                            {17, 11, 9, 19},  {15, 8, 9, 19},   {8, 2, 3, 9},     {6, 10, 11, 7}};
constexpr std::array<int, 4> kSideMiddleUpHull[] = {
    {2, 6, 4, 0},     {6, 4, 5, 7},     {1, 5, 7, 3},     {2, 0, 1, 3},     {2, 6, 7, 3},     {4, 10, 11, 5},
    {0, 1, 9, 8},     {15, 14, 12, 13}, {13, 12, 16, 17}, {17, 16, 18, 19}, {15, 14, 18, 19}, {14, 12, 16, 18},
    {17, 19, 11, 10}, {15, 19, 11, 9},  {15, 13, 8, 9},   {13, 17, 10, 8}};
// The only hull that names corners 20 and 21. They exist only for a row with a flush opening, so
// these faces cannot be reused for another kind: its corner list stops at 19.
constexpr std::array<int, 4> kSideDownHull[] = {
    {14, 15, 13, 12}, {12, 13, 17, 16}, {16, 17, 19, 18}, {14, 15, 19, 18}, {14, 12, 16, 18}, {17, 19, 11, 10},
    {13, 17, 10, 8},  {13, 15, 9, 8},   {15, 19, 11, 9},  {2, 6, 4, 0},     {6, 7, 5, 4},     {7, 5, 1, 3},
    {3, 1, 0, 2},     {0, 4, 5, 1},     {7, 21, 20, 3},   {6, 10, 11, 21},  {8, 2, 20, 9}};
constexpr std::array<int, 4> kSideMiddleDownHull[] = {
    {2, 6, 4, 0},     {6, 4, 5, 7},     {1, 5, 7, 3},     {2, 0, 1, 3},     {0, 4, 5, 1},     {6, 10, 11, 7},
    {2, 3, 9, 8},     {15, 14, 12, 13}, {13, 12, 16, 17}, {17, 16, 18, 19}, {15, 14, 18, 19}, {14, 12, 16, 18},
    {17, 19, 11, 10}, {15, 19, 11, 9},  {15, 13, 8, 9},   {13, 17, 10, 8}};
constexpr std::array<int, 4> kSideUpHull[] = {{3, 7, 5, 1},     {7, 5, 4, 6},     {0, 4, 6, 2},     {3, 1, 0, 2},
                                              {3, 7, 6, 2},     {5, 11, 10, 4},   {1, 0, 8, 9},     {14, 15, 13, 12},
                                              {12, 13, 17, 16}, {16, 17, 19, 18}, {14, 15, 19, 18}, {12, 14, 18, 16},
                                              {17, 19, 11, 10}, {13, 15, 9, 8},   {13, 17, 10, 8},  {15, 19, 11, 9}};

// The section polygons, each after its length.
// clang-format off
constexpr int kUpSection[] = {
    10, 0, 2, 6, 4, 10, 13, 12, 14, 15, 8,  10, 1, 3, 7, 5, 11, 17, 16, 18, 19, 9,  4, 0, 8, 9, 1,  4, 4, 10, 11, 5,
    4, 10, 13, 17, 11,  4, 8, 15, 19, 9,  4, 13, 12, 16, 17,  4, 13, 12, 14, 15,  4, 17, 16, 18, 19
};
// The main run's raised face, then the far depth face of the branch's straight half.
constexpr int kUpCover[] = {
    4, 2, 6, 7, 3,  4, 15, 14, 18, 19
};
constexpr int kSideMiddleUpSection[] = {
    4, 1, 3, 7, 5,  4, 11, 19, 15, 9,  4, 19, 18, 14, 15,  4, 0, 2, 6, 4,  4, 10, 17, 13, 8,  4, 17, 16, 12, 13,
    4, 1, 9, 8, 0,  4, 15, 9, 8, 13,  4, 14, 15, 13, 12,  4, 5, 11, 10, 4,  4, 11, 19, 17, 10,  4, 19, 18, 16, 17
};
constexpr int kSideMiddleUpCover[] = {
    4, 3, 7, 6, 2
};
// The opening is in the raised face here, so that face appears as the two pieces 6, 10, 11, 7 and
// 8, 2, 3, 9, while the floor 0, 4, 5, 1 is whole.
constexpr int kSideMiddleDownSection[] = {
    4, 6, 10, 11, 7,  4, 10, 17, 19, 11,  4, 17, 16, 18, 19,  4, 12, 13, 15, 14,  4, 13, 8, 9, 15,  4, 8, 2, 3, 9,
    4, 17, 16, 12, 13,  4, 10, 17, 13, 8,  4, 2, 0, 4, 6,  4, 19, 18, 14, 15,  4, 11, 19, 15, 9,  4, 3, 1, 5, 7,
    4, 0, 4, 5, 1
};
// The ten-cornered outline joins the main run's wall, the flare and the straight branch in one
// polygon. That works because the branch is flush: its near depth face and the wall both lie at
// -B/2 along MinNor.
constexpr int kSideUpSection[] = {
    10, 0, 2, 6, 4, 10, 17, 16, 12, 13, 8,  4, 1, 3, 7, 5,  4, 11, 19, 15, 9,  4, 0, 8, 9, 1,  4, 13, 8, 9, 15,
    4, 12, 13, 15, 14,  4, 4, 10, 11, 5,  4, 10, 17, 19, 11,  4, 17, 16, 18, 19
};
constexpr int kSideUpCover[] = {
    4, 2, 6, 7, 3,  4, 19, 18, 14, 15
};

// The trough or tray bodies. The corners are numbered as `UprightVertices` lists them: the main box 0 to 7 as
// 4·(at its end) + 2·(raised) + (on the + side), the opening 8 to 11 as 8 + 2·(at its end) + (on the + side or the far
// depth), the branch 12 to 19 as 12 + 4·(on the + side) + 2·(at the far depth) + (at the middle section), and the
// flush opening's cover edge at the main run's start and end 20 and 21.
constexpr int kUpMain[] = {2, 6, 0, 4, 1, 5, 3, 7, 8, 9, 10, 11};
// These numbers are positions in `kUpMain`, not corners: 0, 1, 3, 2 means corners 2, 6, 4, 0. A
// negative count marks a hole in the face just before it, so the -4 list has to stay directly
// behind the floor. It ends in 11, 10 to walk round the opening; 10, 11 would cross it.
constexpr int kUpMainFaces[] = {4, 0, 1, 3, 2,  4, 6, 7, 5, 4,  4, 2, 3, 5, 4,  -4, 8, 9, 11, 10};
// Each row runs from the branch's end over its middle section to the opening. Four rows make three
// sides, leaving the far depth side open along the whole branch. The flare's part of that side is
// always closed by a separate piece, the straight part only by the cover.
constexpr int kFlaringBranch[] = {14, 15, 8,  12, 13, 10,  16, 17, 11,  18, 19, 9};
constexpr int kUpOpenFlare[] = {8, 9, 15, 19};
constexpr int kMainCover[] = {2, 6, 3, 7};
constexpr int kUpBranchCover[] = {15, 19, 14, 18};
constexpr SolidPiece kUpSolid[] = {
    {CoverOnly::kAny, 0, kUpMain, kUpMainFaces},
    {CoverOnly::kAny, 3, kFlaringBranch, {}},
    {CoverOnly::kAny, 2, kUpOpenFlare, {}},
    {CoverOnly::kCovered, 2, kMainCover, {}},
    {CoverOnly::kCovered, 2, kUpBranchCover, {}},
};

// Wall, floor, wall: the rows go down one side and up the other, and the top 2, 6, 7, 3 stays
// open.
constexpr int kTrough[] = {2, 6,  0, 4,  1, 5,  3, 7};
constexpr int kDownOpenFlare[] = {15, 8, 19, 9};
constexpr int kDownBranchCover[] = {14, 15, 18, 19};
// The cover from the main run's start to the near edge of the opening; `kDownEndCover` does the
// same from the far edge to the end.
constexpr int kDownStartCover[] = {8, 2, 9, 3};
constexpr int kDownEndCover[] = {10, 11, 6, 7};
constexpr SolidPiece kDownSolid[] = {
    {CoverOnly::kAny, 2, kTrough, {}},
    {CoverOnly::kAny, 3, kFlaringBranch, {}},
    {CoverOnly::kAny, 2, kDownOpenFlare, {}},
    {CoverOnly::kCovered, 2, kDownBranchCover, {}},
    // The main cover in two pieces beside the branch.
    {CoverOnly::kCovered, 2, kDownStartCover, {}},
    {CoverOnly::kCovered, 2, kDownEndCover, {}},
};

// The covered main shell holds the first two corners again, which no face names.
constexpr int kSideMiddleUpMain[] = {2, 6, 0, 4, 1, 5, 3, 7, 8, 9, 11, 10};
constexpr int kSideMiddleUpCoveredMain[] = {2, 6, 0, 4, 1, 5, 3, 7, 8, 9, 11, 10, 2, 6};
// The main corners are listed with 11 before 10, so here the hole reads 8, 9, 10, 11 and still
// goes round the opening.
constexpr int kSideMiddleUpFaces[] = {4, 0, 1, 3, 2,  4, 2, 3, 5, 4,  -4, 8, 9, 10, 11,  4, 4, 5, 7, 6};
// Adds one face to the open list, positions 0, 1, 7, 6, which are corners 2, 6, 7, 3: the cover
// over the main run.
constexpr int kSideMiddleUpCoveredFaces[] = {4, 0, 1, 3, 2,  4, 2, 3, 5, 4,  -4, 8, 9, 10, 11,  4, 4, 5, 7, 6,
                                             4, 0, 1, 7, 6};
// A closed tube: the last row repeats the first.
constexpr int kSideMiddleUpTube[] = {8, 13, 12,  9, 15, 14,  11, 19, 18,  10, 17, 16,  8, 13, 12};
// The first two pieces exclude each other, so one main shell is drawn whether or not the tee is
// covered.
constexpr SolidPiece kSideMiddleUpSolid[] = {
    {CoverOnly::kOpen, 0, kSideMiddleUpMain, kSideMiddleUpFaces},
    {CoverOnly::kCovered, 0, kSideMiddleUpCoveredMain, kSideMiddleUpCoveredFaces},
    {CoverOnly::kAny, 3, kSideMiddleUpTube, {}},
};

// The branch's floor continues the main run's wall; the main run; its cover; the branch's cover. From the far end of
// the opening on, the cover rows give the + side first: the face where the order turns has its four corners on the
// main run's top edge, so none is twisted, and the branch's cover faces the other way.
constexpr int kSideDownStrip[] = {12, 16,  13, 17,  8, 10,  2, 6,  0, 4,  1, 5,  3, 7};
// The first seven rows repeat the open strip. Rows 3, 7 and 20, 21 span the main cover from the
// far wall to the opening's edge, and the last rows close the flare and the straight branch.
constexpr int kSideDownCoveredStrip[] = {12, 16,  13, 17,  8, 10,  2, 6,  0, 4,  1, 5,  3, 7,
                                         20, 21,  11, 9,  19, 15,  18, 14};
// The branch's side walls, each ending in a ledge on the main run's open side.
constexpr int kSideDownStartWall[] = {12, 13, 8, 2,  14, 15, 9, 20};
// Four columns a row: branch end, middle section, opening, main run's end. The last column makes
// the ledge, from the opening's edge to corners 6 and 21.
constexpr int kSideDownEndWall[] = {16, 17, 10, 6,  18, 19, 11, 21};
constexpr SolidPiece kSideDownSolid[] = {
    {CoverOnly::kOpen, 2, kSideDownStrip, {}},
    {CoverOnly::kCovered, 2, kSideDownCoveredStrip, {}},
    {CoverOnly::kAny, 4, kSideDownStartWall, {}},
    {CoverOnly::kAny, 4, kSideDownEndWall, {}},
};

constexpr int kSideMiddleDownTube[] = {12, 13, 8,  16, 17, 10,  18, 19, 11,  14, 15, 9,  12, 13, 8};
// The opening is listed as 8, 10, 11, 9, already in order round its edge, so the hole in the face
// list can count straight through.
constexpr int kSideMiddleDownMain[] = {3, 7, 2, 6, 0, 4, 1, 5, 8, 10, 11, 9};
// Both walls, the floor, and the top with the opening; the top is always there.
constexpr int kSideMiddleDownFaces[] = {4, 0, 1, 7, 6,  4, 2, 3, 5, 4,  4, 6, 7, 5, 4,  4, 0, 1, 3, 2,
                                        -4, 8, 9, 10, 11};
constexpr SolidPiece kSideMiddleDownSolid[] = {
    {CoverOnly::kAny, 3, kSideMiddleDownTube, {}},
    {CoverOnly::kAny, 0, kSideMiddleDownMain, kSideMiddleDownFaces},
};

constexpr int kSideUpBranch[] = {9, 15, 14,  8, 13, 12,  10, 17, 16,  11, 19, 18};
constexpr int kSideUpMain[] = {3, 7, 1, 5, 0, 4, 2, 6, 9, 11, 10, 8};
// There is no face for the top 2, 6, 7, 3, which comes from `kSideUpMainCover` when covered. The
// hole follows the floor it cuts, and the second wall comes after it.
constexpr int kSideUpMainFaces[] = {4, 0, 1, 3, 2,  4, 2, 3, 5, 4,  -4, 8, 9, 10, 11,  4, 6, 7, 5, 4};
// Closes the flare on the far depth side, which the four rows of `kSideUpBranch` leave open.
constexpr int kSideUpOpenFlare[] = {9, 15, 11, 19};
constexpr int kSideUpMainCover[] = {3, 7, 2, 6};
constexpr int kSideUpBranchCover[] = {15, 14, 19, 18};
constexpr SolidPiece kSideUpSolid[] = {
    {CoverOnly::kAny, 3, kSideUpBranch, {}},
    {CoverOnly::kAny, 0, kSideUpMain, kSideUpMainFaces},
    {CoverOnly::kAny, 2, kSideUpOpenFlare, {}},
    {CoverOnly::kCovered, 2, kSideUpMainCover, {}},
    {CoverOnly::kCovered, 2, kSideUpBranchCover, {}},
};

using enum LadderStep;
constexpr LadderStep kUpLadder[] = {kMainRails, kRungsBesideOpening, kBranchRails, kBranchRungsFarFirst};
// Rungs at the quarters suit kind 3 because its opening is in the top and its floor is unbroken.
// Kind 2 has the opening in the floor, so its rungs stand beside it: with L1 = 1000 and H = 100
// they begin at ±275.
constexpr LadderStep kDownLadder[] = {kMainRails, kRungsAtQuarters, kBranchRails, kBranchRungsFarFirst};
constexpr LadderStep kSideMiddleUpLadder[] = {kMainRails, kRungsBesideBranch, kBranchRails, kBranchRungsNearFirst};
constexpr LadderStep kSideDownLadder[] = {kBranchRails, kBranchRungNear, kTopBarsBesideBranch, kMainRailsMinusFirst,
                                          kRungsAtQuarters};
constexpr LadderStep kSideMiddleDownLadder[] = {kBranchRails,        kBranchRungsNearFirst, kMainRailsMinusFirst,
                                                kRungsWithinOpening, kRungAtMiddle,         kTopBarsBesideBranch};
constexpr LadderStep kSideUpLadder[] = {kMainRails, kBranchRails, kBranchRungsNearFirst, kRungsBesideBranch};

// The rows are filled by position, so the columns must follow the member order of `UprightRow`.
// Swapping two neighbouring flags or two neighbouring vectors still compiles and silently changes
// the shape. A row with `kNone` leaves its section lists empty, since such a kind is cut from its
// body's faces.
constexpr UprightRow kUprightRows[] = {
    // kind                    rises  flush  main rise         main across    branch across  box flare         opening by H  opening flush
    //                         hull                  section opening            section                 section cover         cover only at 1  body rise
    //                         narrows solid                ladder
    {TeeKind::kUp,             true,  false, kMainOpening,     kPlane,        kPlane,        kMinorBranch,     true,         false,
                               kUpHull,              SectionOpening::kByHeight, kUpSection,             kUpCover,             true,            kMainOpening,
                               true,  kUpSolid,             kUpLadder},
    {TeeKind::kDown,           false, false, kMainOpening,     kPlane,        kPlane,        kMinorBranch,     true,         false,
                               kDownHull,            SectionOpening::kNone,     {},                     {},                   false,           kMainOpening,
                               false, kDownSolid,           kDownLadder},
    {TeeKind::kSideMiddleUp,   true,  false, kMainOpening,     kMinorOpening, kMain,         kMainOpeningBack, false,        false,
                               kSideMiddleUpHull,    SectionOpening::kShifted,  kSideMiddleUpSection,   kSideMiddleUpCover,   false,           kMainOpening,
                               false, kSideMiddleUpSolid,   kSideMiddleUpLadder},
    {TeeKind::kSideDown,       false, true,  kMainOpening,     kMinorOpening, kMain,         kMinorBranch,     false,        true,
                               kSideDownHull,        SectionOpening::kNone,     {},                     {},                   false,           kMinorBranch,
                               false, kSideDownSolid,       kSideDownLadder},
    {TeeKind::kSideMiddleDown, false, false, kMainOpening,     kMinorOpening, kMain,         kMainOpening,     false,        false,
                               kSideMiddleDownHull,  SectionOpening::kShifted,  kSideMiddleDownSection, {},                   false,           kMinorBranch,
                               false, kSideMiddleDownSolid, kSideMiddleDownLadder},
    {TeeKind::kSideUp,         true,  true,  kMinorBranchBack, kMinorOpening, kMain,         kMainOpeningBack, false,        false,
                               kSideUpHull,          SectionOpening::kShifted,  kSideUpSection,         kSideUpCover,         false,           kMinorBranchBack,
                               false, kSideUpSolid,         kSideUpLadder},
};
// clang-format on

}  // namespace

// A null result doubles as the test for a kind that is not upright. The pointer is into the
// constant table, so it stays valid and must not be freed.
const UprightRow* UprightRowOf(TeeKind kind) {
    for (const UprightRow& row : kUprightRows) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// The plane vector is computed from `a` and `b` on each call, so it is zero if either of them is
// absent, and whatever is laid out across it then collapses onto a line.
AcGeVector3d VectorOf(const TeeFrame& f, FrameVector v) {
    switch (v) {
        case kMinorBranch: return f.b;
        case kMinorBranchBack: return -f.b;
        case kMainOpening: return f.na;
        case kMainOpeningBack: return -f.na;
        case kPlane: return f.Plane();
        case kMinorOpening: return f.nb;
        case kMain: return f.a;
    }
    return {};
}

namespace {

// Appends the main box (0 to 7), the opening (8 to 11), the branch (12 to 19) and, for a flush
// opening, 20 and 21. Changing a loop's nesting or the order of its values renumbers corners and
// breaks the index tables. `q` is half the opening's length along the main run.
std::vector<AcGePoint3d> Vertices(const TeeFrame& f, const UprightRow& row, const AcGeVector3d& rise,
                                  const AcGeVector3d& flare, double q, double branchWidth) {
    const double L1 = f.l1, B = f.width;
    const AcGeVector3d across = VectorOf(f, row.mainAcross);
    const std::array<double, 2> depth = BranchDepth(f, row);
    std::vector<AcGePoint3d> points;
    // The innermost loop varies fastest, which gives the numbering: corner 5 is 4 + 0 + 1, at the
    // run's end, on the floor, on the + side.
    for (const double s : {-L1 / 2, L1 / 2}) {
        for (const double h : {0.0, f.height}) {
            for (const double w : {-B / 2, B / 2}) points.push_back(f.mid + f.a * s + rise * h + across * w);
        }
    }
    // The opening lies in the floor when the branch leaves downwards, else in the open top.
    const AcGePoint3d level = f.mid + rise * (row.rises ? 0 : f.height);
    // A flush opening is only as wide as the branch is deep. With B = 300 and H = 100 it runs from
    // -150 to -50 instead of -150 to 150.
    const std::array<double, 2> span = row.openingFlush ? depth : std::array{-B / 2, B / 2};
    for (const double s : {-q, q}) {
        for (const double w : span) points.push_back(level + f.a * s + across * w);
    }
    const AcGeVector3d branchAcross = VectorOf(f, row.branchAcross);
    const AcGePoint3d end = f.mid + f.b * BranchEnd(f, row);
    // The flare vector is a parameter because the box and hull follow the row's own vector, while
    // the section and body pass `b`.
    const AcGePoint3d middle = end + flare * FlareOffset(f, row);
    for (const double w : {-branchWidth / 2, branchWidth / 2}) {
        for (const double d : depth) {
            for (const AcGePoint3d& at : {end, middle}) points.push_back(at + branchAcross * w + f.nb * d);
        }
    }
    // Corners 20 and 21 continue the opening's far edge to both ends of the main run, giving the
    // main cover a straight edge to stop at.
    if (row.openingFlush) {
        for (const double s : {-L1 / 2, L1 / 2}) points.push_back(level + f.a * s + across * span[1]);
    }
    return points;
}

// With L1 = 1000, B = 300 and H = 100 this is 275 by height and 325 by width.
double OpeningHalf(const TeeFrame& f, const UprightRow& row) {
    return (f.l1 + (row.openingByHeight ? f.height : f.width)) / 4;
}

}  // namespace

std::vector<AcGePoint3d> UprightVertices(const TeeFrame& f, const UprightRow& row) {
    return Vertices(f, row, VectorOf(f, row.mainRise), VectorOf(f, row.boxFlare), OpeningHalf(f, row), f.width);
}

// Takes the main run's opening vector as the rise and `b` as the flare whatever the row says, so
// these corners can differ from those of the hull and the body.
std::vector<AcGePoint3d> SectionVertices(const TeeFrame& f, const UprightRow& row) {
    // With L1 = 1000, H = 100 and L2 = 500 the two formulas give 275 and 300. `kNone` has no
    // formula of its own; `GetSection` turns such rows away before calling this.
    const double q =
        row.sectionOpening == SectionOpening::kByHeight ? (f.l1 + f.height) / 4 : (f.l1 + f.height - f.l2) / 2;
    return Vertices(f, row, f.na, f.b, q, f.width);
}

// `branchWidth` moves only the branch's corners 12 to 19. The main box and the opening keep the
// frame's width, so a narrowed branch still flares out to the full opening.
std::vector<AcGePoint3d> BodyVertices(const TeeFrame& f, const UprightRow& row, double branchWidth) {
    return Vertices(f, row, VectorOf(f, row.bodyRise), f.b, OpeningHalf(f, row), branchWidth);
}

double BranchEnd(const TeeFrame& f, const UprightRow& row) {
    return row.rises ? f.l2 - f.height : f.l2;
}

// Both cases come to (H - L2)/2, negative while L2 exceeds H, so the offset leads from the
// branch's end back towards the main run. With L2 = 500 and H = 100, a rising branch goes from 400
// to 200 and the other from 500 to 300.
double FlareOffset(const TeeFrame& f, const UprightRow& row) {
    // The middle section lies (L2 − H)/2 or (L2 + H)/2 along MinBr.
    const double middle = row.rises ? (f.l2 - f.height) / 2 : (f.l2 + f.height) / 2;
    return middle - BranchEnd(f, row);
}

// The lower value comes first, and that order matters: the first entry is the near face, which
// holds port 2 and the lower-numbered corners of each pair. With B = 300 and H = 100 the result is
// -150 and -50 when flush, else -50 and 50.
std::array<double, 2> BranchDepth(const TeeFrame& f, const UprightRow& row) {
    if (row.flush) return {-f.width / 2, f.height - f.width / 2};
    return {-f.height / 2, f.height / 2};
}

// Port 0 is at the start of the main run, so its way out is `-a`. Kind 7 has its ports at the ends
// of its legs, so each leg's own vector already points outwards.
std::array<AcGeVector3d, 3> TeeFrame::ArmDirections() const {
    if (kind == TeeKind::kCornerDown) return {a, b, b2};
    return {-a, a, b};
}

}  // namespace tray::tee
