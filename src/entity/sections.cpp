/*
 * Turns faces into section records. A polygon is projected onto the cut's plane, and an outline
 * that remains is appended to the caller's list with the owner's id, layer and type. The free
 * functions collect the faces to feed in, from a shell or from an exploded body.
 */
#include "entity/sections.h"

#include "cad/database/entities/face.h"
#include "core/shell.h"
#include "entity/imp_base.h"
#include "kernel/draw_stream.h"

bool SectionWriter::AddPolygon(const QXGePoly2D& polygon) {
    QXGePoly2D outline;
    // The depth is the result and the shape comes back in `outline`, which tests false when
    // nothing is left to show.
    const double depth = SectionUtility::Projection_poly2plane(cut_, polygon, outline);
    if (!outline) return false;
    AddOutline(std::move(outline), depth);
    return true;
}

void SectionWriter::AddFaces(std::span<const Quad> faces) {
    for (const Quad& face : faces) AddPolygon(QXGePoly2D(face));
}

void SectionWriter::AddOutline(QXGePoly2D outline, double depth) {
    records_.push_back({owner_.objectId(), owner_.layerId(), type_, depth, std::move(outline)});
}

std::optional<std::vector<Quad>> ShellFaces(const TDbImpBase& imp) {
    TXShell shell;
    const int done = imp.GetXBaseShell(shell);
    std::vector<Quad> faces;
    for (int i = 0; i < shell.GetCount(); ++i) {
        const std::unique_ptr<AcDbFace> face(shell.GetFace(i));
        if (face) faces.push_back(CornersOf(*face));
    }
    // An empty vector means success without faces; after a failure, faces already gathered are
    // dropped.
    return done ? std::optional(std::move(faces)) : std::nullopt;
}

std::vector<Quad> BodyFaces(const TDbImpBase& imp) {
    QXGiExplodeDraw stream;
    imp.ExplodeOrDraw3d(stream);
    std::vector<Quad> faces;
    for (const auto& entity : stream.Collected()) {
        if (const AcDbFace* face = AcDbFace::cast(entity.get())) faces.push_back(CornersOf(*face));
    }
    return faces;
}
