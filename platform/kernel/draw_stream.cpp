/*
 * Turns draw calls into entities, or into calls on one of the host's draw contexts. The public
 * methods check their input, make an entity where one is needed, give it the pen and pass it to
 * the virtual methods that the stream classes fill in. A collecting stream stores the result,
 * while the display stream shows it at once and keeps nothing. A kernel entity is not stored as it
 * is: it calls back into the same stream, with its own properties pushed for that time. Streams
 * for temporary graphics share one static list, which each replaces when it ends.
 */
#include "kernel/draw_stream.h"

#include "cad/database/color.h"
#include "cad/database/curves/arc.h"
#include "cad/database/curves/line.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/point.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/circular_arc.h"
#include "cad/graphics/world_draw.h"
#include "kernel/entity_base.h"
#include "kernel/triangulation.h"
#include "kernel/vyx_export.h"

namespace {

// One outer loop with the holes that follow it in the face list.
struct ShellFace {
    FaceLoop rim;
    std::vector<FaceLoop> holes;
};

// Widened before the sign is dropped, because the magnitude of the smallest int does not fit in an
// int.
std::size_t LoopSize(int signedCount) {
    return static_cast<std::size_t>(std::abs(static_cast<long long>(signedCount)));
}

// Passes over the whole list before anything is drawn, so that a bad entry near the end cannot
// leave half a shell behind. A negative count at the front fails, since a hole needs a face before
// it.
bool IsSound(std::span<const int> faceList, std::size_t vertexCount) {
    if (faceList.empty() || faceList.front() < 0) return false;
    while (!faceList.empty()) {
        const std::size_t size = LoopSize(faceList.front());
        // The remaining list still includes the count itself, so equal sizes mean one index too
        // few: {4, 0, 1, 2} fails as 4 >= 4, while {3, 0, 1, 2} passes and leaves an empty rest.
        if (size >= faceList.size()) return false;
        for (const int index : faceList.subspan(1, size)) {
            if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) return false;
        }
        faceList = faceList.subspan(size + 1);
    }
    return true;
}

// Call only with a list that IsSound accepts: neither the indices nor the presence of a face
// before a hole is checked again. {4, 0, 1, 2, 3, -3, 4, 5, 6} gives one face with a rim of four
// points and one hole of three.
std::vector<ShellFace> Faces(std::span<const AcGePoint3d> vertices, std::span<const int> faceList) {
    std::vector<ShellFace> faces;
    while (!faceList.empty()) {
        const int count = faceList.front();
        FaceLoop& loop = count < 0 ? faces.back().holes.emplace_back() : faces.emplace_back().rim;
        for (const int index : faceList.subspan(1, LoopSize(count))) loop.push_back(vertices[index]);
        faceList = faceList.subspan(loop.size() + 1);
    }
    return faces;
}

/// What an arc is made of.
struct ArcParts {
    AcGePoint3d center;
    AcGeVector3d normal;
    double radius;
    // Both angles run about the normal, counted from the direction of its perpVector.
    double start;
    double end;
};

/// An arc in a horizontal plane faces up whichever way it was drawn, as one made by hand does.
ArcParts PartsOf(const AcGeCircArc3d& arc) {
    // Turning the normal over reverses the sense of rotation, so the old end point becomes the
    // start and the sweep keeps its size. A quarter drawn clockwise from (0, 1) to (1, 0) becomes
    // one that runs counter-clockwise from (1, 0) to (0, 1). An arc in a vertical plane keeps its
    // normal.
    const bool facesDown = arc.normal().z < -g_fZero;
    const AcGeVector3d normal = facesDown ? -arc.normal() : arc.normal();
    const AcGeVector3d toStart = (facesDown ? arc.endPoint() : arc.startPoint()) - arc.center();
    const double start = normal.perpVector().angleTo(toStart, normal);
    return {arc.center(), normal, arc.radius(), start, NormalizeAngle(start + arc.sweep())};
}

// Made at the first call and shared by every screen stream.
QXGiExplodeDraw::Entities& ScreenGraphics() {
    static QXGiExplodeDraw::Entities graphics;
    return graphics;
}

}  // namespace

// The pen's colour wins over the entity's, but a null layer or linetype in the pen leaves the
// entity with its own.
void QXGiExplodeDrawBase::ApplyPen(AcDbEntity& entity) const {
    // Setting the index that an entity already has would cost it its true colour.
    if (entity.colorIndex() != pen_.color) entity.setColorIndex(pen_.color);
    // An entity of no drawing keeps a layer that it has, whether the check of it passes or fails, and so is spared the
    // check: the pen took the layer from a point or polyline made for the stream. Kernel entities, whose layer may be
    // set otherwise, draw themselves and never come here.
    const bool hasLayer = entity.objectId().isNull() && entity.layerId() == pen_.layer;
    if (!pen_.layer.isNull() && !hasLayer) entity.setLayer(pen_.layer);
    if (!pen_.linetype.isNull()) entity.setLinetype(pen_.linetype);
}

void QXGiExplodeDrawBase::EmitWithPen(std::unique_ptr<AcDbEntity> entity) {
    ApplyPen(*entity);
    Emit(std::move(entity));
}

void QXGiExplodeDrawBase::ShowWithPen(AcDbEntity& entity) {
    ApplyPen(entity);
    Show(entity);
}

void QXGiExplodeDrawBase::DrawLine(const AcGePoint3d& start, const AcGePoint3d& end) {
    if (IsAborted()) return;
    if (!OnlyShows()) {
        EmitWithPen(std::make_unique<AcDbLine>(start, end));
        return;
    }
    AcDbLine line(start, end);
    ShowWithPen(line);
}

void QXGiExplodeDrawBase::Show(const AcDbEntity& entity) {
    // The clone of an entity is an entity.
    Emit(std::unique_ptr<AcDbEntity>(static_cast<AcDbEntity*>(entity.clone())));
}

void QXGiExplodeDrawBase::DrawArc(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end) {
    if (IsAborted()) return;
    const AcGeCircArc3d arc(start, through, end);
    if (!arc.isValid()) return DrawLine(start, end);
    const ArcParts parts = PartsOf(arc);
    if (!OnlyShows()) {
        EmitWithPen(std::make_unique<AcDbArc>(parts.center, parts.normal, parts.radius, parts.start, parts.end));
        return;
    }
    AcDbArc shown(parts.center, parts.normal, parts.radius, parts.start, parts.end);
    ShowWithPen(shown);
}

// The kernel test comes first because a kernel curve is also an AcDbCurve, and would otherwise be
// dropped once the stream is aborted. Texts and block references give false even then, so they are
// still emitted.
bool QXGiExplodeDrawBase::DrawsItself(const AcDbEntity& entity) {
    if (const TEntityBase* kernelEntity = TEntityBase::From(&entity)) {
        kernelEntity->ExplodeOrDraw2d(*this);
        return true;
    }
    return IsAborted() && (entity.isKindOf(AcDbCurve::desc()) || entity.isKindOf(AcDbPoint::desc()));
}

void QXGiExplodeDrawBase::DrawEntity(const AcDbEntity& entity) {
    const TPushProperty properties(entity, *this);
    if (DrawsItself(entity)) return;
    if (std::unique_ptr<AcDbEntity> copy{static_cast<AcDbEntity*>(entity.clone())}) EmitWithPen(std::move(copy));
}

void QXGiExplodeDrawBase::DrawEntity(std::unique_ptr<AcDbEntity> entity) {
    if (!entity) return;
    // The entity is read only while this is constructed, so it may be moved away below although
    // the scope is still open.
    const TPushProperty properties(*entity, *this);
    if (!DrawsItself(*entity)) EmitWithPen(std::move(entity));
}

void QXGiExplodeDrawBase::DrawPoint(const AcGePoint3d& position, AcDbObjectId layer, const AcCmColor& color) {
    const auto setUp = [&](AcDbPoint& point) {
        point.setLayer(layer);
        point.setColor(color);
        point.setPosition(position);
    };
    if (!OnlyShows()) {
        auto point = std::make_unique<AcDbPoint>();
        setUp(*point);
        DrawEntity(std::move(point));
        return;
    }
    AcDbPoint point;
    setUp(point);
    // As `DrawEntity` draws it: a point is no kernel entity, and is dropped once the stream has seen enough.
    const TPushProperty properties(point, *this);
    if (!IsAborted()) ShowWithPen(point);
}

bool QXGiExplodeDrawBase::DrawBlock(AcDbObjectId block, const AcGePoint3d& position, const AcGeScale3d& scale,
                                    double rotation) {
    if (!VyxExport::IsBlock(block)) return false;
    auto reference = std::make_unique<AcDbBlockReference>(position, block);
    // A reference cannot have a factor of zero, which is what an object without a height asks for.
    const auto nonZero = [](double factor) { return std::abs(factor) < g_fZero ? g_fZero : factor; };
    reference->setScaleFactors({nonZero(scale.sx), nonZero(scale.sy), nonZero(scale.sz)});
    reference->setRotation(rotation);
    EmitWithPen(std::move(reference));
    return true;
}

void QXGiExplodeDrawBase::DrawMesh(int rows, int columns, std::span<const AcGePoint3d> vertices) {
    // The order matters: rows is at least 2 when it divides. Dividing also avoids a product of
    // rows and columns that could overflow. For 3 rows of 4, 11 vertices give 11 / 3 = 3 and are
    // refused, 12 give 4 and pass.
    if (rows < 2 || columns < 2 || vertices.size() / rows < static_cast<std::size_t>(columns)) return;
    EmitMesh(rows, columns, vertices);
}

void QXGiExplodeDrawBase::DrawShell(std::span<const AcGePoint3d> vertices, std::span<const int> faceList) {
    if (IsSound(faceList, vertices.size())) EmitShell(vertices, faceList);
}

// Each profile point becomes a mesh row of two vertices, the point and its swept copy. Four points
// give three walls when open; when closed, the first row is repeated, so five rows give four
// walls. An empty profile, or a single point of an open one, has too few rows and DrawMesh drops
// it.
void QXGiExplodeDrawBase::DrawExtrusion(const QXGePoly2D& profile, const AcGeVector3d& sweep) {
    std::vector<AcGePoint3d> rungs;
    for (const AcGePoint3d& point : profile.Points()) rungs.insert(rungs.end(), {point, point + sweep});
    if (profile.IsClosed() && !rungs.empty()) rungs.insert(rungs.end(), {rungs[0], rungs[1]});
    DrawMesh(static_cast<int>(rungs.size() / 2), 2, rungs);
}

bool QXGiExplodeDraw::m_bExportVyx4 = false;

QXGiExplodeDraw::QXGiExplodeDraw() = default;
// Only the array's address is kept, so the array must outlive the stream.
QXGiExplodeDraw::QXGiExplodeDraw(AcArray<void*>& entities) : output_(&entities) {}
QXGiExplodeDraw::~QXGiExplodeDraw() = default;

QXGiExplodeDraw::Entities QXGiExplodeDraw::Take() {
    // Cleared together with the entities, so that the indices of the two lists start again at 0
    // together.
    markers_.clear();
    return std::exchange(collected_, {});
}

void QXGiExplodeDraw::Emit(std::unique_ptr<AcDbEntity> entity) {
    if (output_) {
        // Ownership passes to the array's owner here, and no marker is recorded.
        output_->append(entity.release());
    } else {
        collected_.push_back(std::move(entity));
        markers_.push_back(Marker());
    }
}

void QXGiExplodeDraw::EmitMesh(int rows, int columns, std::span<const AcGePoint3d> vertices) {
    for (int row = 0; row + 1 < rows; ++row) {
        // In a grid of 4 columns, row 1 starts at vertex 4 and the next at 8, so its first cell
        // has the corners 4, 5, 9, 8. They go round the cell, which keeps the face from crossing
        // itself.
        const auto here = vertices.subspan(static_cast<std::size_t>(row) * columns);
        const auto next = here.subspan(columns);
        for (int c = 0; c + 1 < columns; ++c) {
            EmitWithPen(std::make_unique<AcDbFace>(here[c], here[c + 1], next[c + 1], next[c]));
        }
    }
}

void QXGiExplodeDraw::EmitShell(std::span<const AcGePoint3d> vertices, std::span<const int> faceList) {
    for (const auto& [rim, holes] : Faces(vertices, faceList)) {
        if (holes.empty() && (rim.size() == 3 || rim.size() == 4)) {
            // A face has four corners, so a triangle repeats its third: rim.back() is rim[2] for
            // three points and rim[3] for four.
            EmitWithPen(std::make_unique<AcDbFace>(rim[0], rim[1], rim[2], rim.back()));
            continue;
        }
        for (const auto& [a, b, c] : Triangulate(rim, holes)) EmitWithPen(std::make_unique<AcDbFace>(a, b, c));
    }
}

QXGiScreenDrawStream::~QXGiScreenDrawStream() {
    // The base part still exists here, so its entities can be moved out. A stream that drew
    // nothing thereby clears what was shown before.
    ScreenGraphics() = Take();
}

const QXGiExplodeDraw::Entities& QXGiScreenDrawStream::Shown() {
    return ScreenGraphics();
}

bool QXGiDisplayDraw::IsAborted() const {
    return context_.regenAbort();
}

void QXGiDisplayDraw::Emit(std::unique_ptr<AcDbEntity> entity) {
    Show(*entity);
}

void QXGiDisplayDraw::Show(const AcDbEntity& entity) {
    // Set for each entity, as the marker may change between two draws.
    context_.subEntityTraits().setSelectionMarker(Marker());
    context_.geometry().draw(&entity);
}

void QXGiDisplayDraw::EmitMesh(int rows, int columns, std::span<const AcGePoint3d> vertices) {
    // A mesh goes to the host whole, with no entity to carry the pen, so the traits must carry it.
    ApplyPen();
    context_.geometry().mesh(rows, columns, vertices.data());
}

/// As the faces that an explode gives, so that no receiver has to triangulate.
void QXGiDisplayDraw::EmitShell(std::span<const AcGePoint3d> vertices, std::span<const int> faceList) {
    QXGiExplodeDraw faces;
    // The inner stream starts with a default pen and marker 0, so both are handed over. Its faces
    // come back with the pen already applied, which is why they go to Emit and not EmitWithPen.
    faces.SetPen(GetPen());
    faces.SetMarker(Marker());
    faces.DrawShell(vertices, faceList);
    for (auto& face : faces.Take()) Emit(std::move(face));
}

void QXGiDisplayDraw::ApplyPen() {
    AcGiSubEntityTraits& traits = context_.subEntityTraits();
    traits.setColor(Color());
    if (!Layer().isNull()) traits.setLayer(Layer());
    traits.setLineType(Linetype());
    traits.setSelectionMarker(Marker());
}

// The delegated constructor saves the pen before anything changes. With a stream colour of 3, an
// entity of colour 5 draws in 5 and one by block in 3; afterwards 3 is back. SetLayer ignores a
// null id by itself, but SetLinetype would store it, hence the test.
TPushProperty::TPushProperty(const AcDbEntity& entity, QXGiExplodeDrawBase& stream) : TPushProperty(stream) {
    if (entity.colorIndex() != AcDb::kColorByBlock) stream.SetColor(entity.colorIndex());
    stream.SetLayer(entity.layerId());
    if (!entity.linetypeId().isNull()) stream.SetLinetype(entity.linetypeId());
}
