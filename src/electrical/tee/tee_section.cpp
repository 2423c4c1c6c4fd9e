// The tee in a section cut. The kinds whose branch leaves through a face of the main run (2, 4, 8 and 9) are cut as
// polygons of their walls, openings and flares; the others as the faces of their 3D body.
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_shape.h"
#include "entity/sections.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

namespace {

using Polygon = std::vector<int>;

/// The corners, and the polygons as lists of their indices.
struct SectionPolygons {
    std::vector<AcGePoint3d> corners;
    std::vector<Polygon> polygons;
};

/// (s, u, h, w, c): Mid + s·a + u·b + h·na + w·nb + c·(a × b).
using Row = std::array<double, 5>;

std::vector<AcGePoint3d> CornersOf(const TeeFrame& f, std::span<const Row> rows) {
    std::vector<AcGePoint3d> corners;
    for (const Row& r : rows) corners.push_back(f.At(r[0], r[1], r[2], r[3], r[4]));
    return corners;
}

/// Kind 2: two ten-corner side outlines, B apart along a × b, and the faces that join them.
SectionPolygons Up(const TeeFrame& f, int cover) {
    const double L1 = f.l1, L2 = f.l2, B = f.width, H = f.height, q = (L1 + H) / 4, m = (L2 - H) / 2, e = L2 - H;
    std::vector<Row> rows;
    for (const double side : {-B / 2, B / 2}) {
        const Row half[] = {{-L1 / 2, 0, 0, 0, side}, {-L1 / 2, 0, H, 0, side}, {L1 / 2, 0, H, 0, side},
                            {L1 / 2, 0, 0, 0, side},  {q, 0, 0, 0, side},       {0, m, 0, -H / 2, side},
                            {0, e, 0, -H / 2, side},  {0, e, 0, H / 2, side},   {0, m, 0, H / 2, side},
                            {-q, 0, 0, 0, side}};
        rows.insert(rows.end(), std::begin(half), std::end(half));
    }
    SectionPolygons p{CornersOf(f, rows),
                      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
                       {0, 9, 19, 10},
                       {3, 4, 14, 13},
                       {4, 5, 15, 14},
                       {9, 8, 18, 19},
                       {5, 6, 16, 15},
                       {5, 6, 7, 8},
                       {15, 16, 17, 18}}};
    if (cover == 1) p.polygons.insert(p.polygons.end(), {{1, 2, 12, 11}, {8, 7, 17, 18}});
    return p;
}

/// Kind 4: the main run's walls B apart along MinNor, its floor open where the branch leaves, and the branch walled
/// on four sides.
SectionPolygons SideMiddleUp(const TeeFrame& f, int cover) {
    const double L1 = f.l1, L2 = f.l2, B = f.width, H = f.height, o = (L1 + H - L2) / 2, m = (L2 - H) / 2, e = L2 - H;
    std::vector<Row> rows;
    for (const double sense : {1.0, -1.0}) {
        const Row half[] = {{-L1 / 2, 0, 0, sense * B / 2, 0}, {-L1 / 2, 0, H, sense * B / 2, 0},
                            {L1 / 2, 0, H, sense * B / 2, 0},  {L1 / 2, 0, 0, sense * B / 2, 0},
                            {o, 0, 0, sense * B / 2, 0},       {B / 2, m, 0, sense * H / 2, 0},
                            {-B / 2, m, 0, sense * H / 2, 0},  {-o, 0, 0, sense * B / 2, 0},
                            {B / 2, e, 0, sense * H / 2, 0},   {-B / 2, e, 0, sense * H / 2, 0}};
        rows.insert(rows.end(), std::begin(half), std::end(half));
    }
    SectionPolygons p{CornersOf(f, rows),
                      {{0, 1, 2, 3},
                       {4, 5, 6, 7},
                       {5, 8, 9, 6},
                       {10, 11, 12, 13},
                       {14, 15, 16, 17},
                       {15, 18, 19, 16},
                       {0, 7, 17, 10},
                       {6, 7, 17, 16},
                       {9, 6, 16, 19},
                       {3, 4, 14, 13},
                       {4, 5, 15, 14},
                       {5, 8, 18, 15}}};
    if (cover != 0) p.polygons.push_back({1, 2, 12, 11});
    return p;
}

/// Kind 8: the main run closed but for the opening in its top, from which the branch leaves.
SectionPolygons SideMiddleDown(const TeeFrame& f) {
    const double L1 = f.l1, L2 = f.l2, B = f.width, H = f.height, o = (L1 + H - L2) / 2, m = (L2 + H) / 2;
    const Row rows[] = {
        {L1 / 2, 0, H, -B / 2, 0},  {o, 0, H, -B / 2, 0},      {o, 0, H, B / 2, 0},        {L1 / 2, 0, H, B / 2, 0},
        {B / 2, m, 0, -H / 2, 0},   {B / 2, m, 0, H / 2, 0},   {B / 2, L2, 0, -H / 2, 0},  {B / 2, L2, 0, H / 2, 0},
        {-B / 2, L2, 0, -H / 2, 0}, {-B / 2, m, 0, -H / 2, 0}, {-B / 2, m, 0, H / 2, 0},   {-B / 2, L2, 0, H / 2, 0},
        {-o, 0, H, -B / 2, 0},      {-o, 0, H, B / 2, 0},      {-L1 / 2, 0, H, -B / 2, 0}, {-L1 / 2, 0, H, B / 2, 0},
        {-L1 / 2, 0, 0, -B / 2, 0}, {L1 / 2, 0, 0, -B / 2, 0}, {-L1 / 2, 0, 0, B / 2, 0},  {L1 / 2, 0, 0, B / 2, 0}};
    return {CornersOf(f, rows),
            {{0, 1, 2, 3},
             {1, 4, 5, 2},
             {4, 6, 7, 5},
             {8, 9, 10, 11},
             {9, 12, 13, 10},
             {12, 14, 15, 13},
             {4, 6, 8, 9},
             {1, 4, 9, 12},
             {14, 16, 17, 0},
             {5, 7, 11, 10},
             {2, 5, 10, 13},
             {15, 18, 19, 3},
             {16, 17, 19, 18}}};
}

/// Kind 9: as kind 4, with the branch flush with the main run's side at −B/2 along MinNor.
SectionPolygons SideUp(const TeeFrame& f, int cover) {
    const double L1 = f.l1, L2 = f.l2, B = f.width, H = f.height, o = (L1 + H - L2) / 2, m = (L2 - H) / 2, e = L2 - H,
                 t = H - B / 2;
    const Row rows[] = {
        {-L1 / 2, 0, 0, -B / 2, 0}, {-L1 / 2, 0, H, -B / 2, 0}, {L1 / 2, 0, H, -B / 2, 0}, {L1 / 2, 0, 0, -B / 2, 0},
        {o, 0, 0, -B / 2, 0},       {B / 2, m, 0, -B / 2, 0},   {B / 2, e, 0, -B / 2, 0},  {-B / 2, e, 0, -B / 2, 0},
        {-B / 2, m, 0, -B / 2, 0},  {-o, 0, 0, -B / 2, 0},      {-L1 / 2, 0, 0, B / 2, 0}, {-L1 / 2, 0, H, B / 2, 0},
        {L1 / 2, 0, H, B / 2, 0},   {L1 / 2, 0, 0, B / 2, 0},   {o, 0, 0, B / 2, 0},       {B / 2, m, 0, t, 0},
        {-B / 2, m, 0, t, 0},       {-o, 0, 0, B / 2, 0},       {-B / 2, e, 0, t, 0},      {B / 2, e, 0, t, 0}};
    SectionPolygons p{CornersOf(f, rows),
                      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                       {10, 11, 12, 13},
                       {14, 15, 16, 17},
                       {0, 9, 17, 10},
                       {8, 9, 17, 16},
                       {7, 8, 16, 18},
                       {3, 4, 14, 13},
                       {4, 5, 15, 14},
                       {5, 6, 19, 15}}};
    if (cover != 0) p.polygons.insert(p.polygons.end(), {{1, 2, 12, 11}, {15, 19, 18, 16}});
    return p;
}

}  // namespace

bool TEImpCabTee::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                             TSectionFills&) const {
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kTrayFitting, records);
    const TeeFrame f = TeeFrame::AsStored(Map());
    const int cover = Map().Get(kCover, 0);
    const auto kind = tee::KindOf(Map());
    std::optional<SectionPolygons> own;
    if (kind == TeeKind::kUp) own = Up(f, cover);
    if (kind == TeeKind::kSideMiddleUp) own = SideMiddleUp(f, cover);
    if (kind == TeeKind::kSideMiddleDown) own = SideMiddleDown(f);
    if (kind == TeeKind::kSideUp) own = SideUp(f, cover);
    if (!own) {
        writer.AddFaces(SectionFaces());
        return true;
    }
    for (const Polygon& polygon : own->polygons) {
        std::vector<AcGePoint3d> corners;
        for (const int i : polygon) corners.push_back(own->corners[i]);
        writer.AddPolygon(QXGePoly2D(corners));
    }
    return true;
}
