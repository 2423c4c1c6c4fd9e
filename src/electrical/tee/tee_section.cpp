// The tee in a section cut. The kinds whose branch leaves through a face of the main run (2, 4, 8 and 9) are cut as
// polygons of their walls, openings and flares; the others as the faces of their 3D body.
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_shape.h"
#include "entity/sections.h"

using namespace tray;
using tray::tee::TeeFrame;

namespace {

/// Adds the polygons of `lists`, each a length and that many indices into `corners`.
void AddPolygons(SectionWriter& writer, std::span<const AcGePoint3d> corners, std::span<const int> lists) {
    for (std::size_t at = 0; at < lists.size(); at += lists[at] + 1) {
        std::vector<AcGePoint3d> polygon;
        for (const int i : lists.subspan(at + 1, lists[at])) polygon.push_back(corners[i]);
        writer.AddPolygon(QXGePoly2D(polygon));
    }
}

}  // namespace

bool TEImpCabTee::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                             TSectionFills&) const {
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kTrayFitting, records);
    const auto kind = tee::KindOf(Map());
    const tee::UprightRow* row = kind ? tee::UprightRowOf(*kind) : nullptr;
    if (!row || row->sectionOpening == tee::SectionOpening::kNone) {
        writer.AddFaces(SectionFaces());
        return true;
    }
    const std::vector<AcGePoint3d> corners = tee::SectionVertices(TeeFrame::AsStored(Map()), *row);
    AddPolygons(writer, corners, row->section);
    const int cover = Map().Get(kCover, 0);
    if (row->sectionCoverOnlyWhenOne ? cover == 1 : cover != 0) AddPolygons(writer, corners, row->sectionCover);
    return true;
}
