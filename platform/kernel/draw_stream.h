// The streams that entities draw themselves into. One routine serves the display, exploding, sections and snaps: only
// the stream differs.
//
// A stream copies what it is given. Lines, arcs, meshes, shells and blocks take the stream's colour, layer and
// linetype; an entity takes the stream's layer and linetype where it has none, and its colour for "by block".
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/matrix.h"
#include "kernel/shapes.h"

class AcCmColor;
class AcDbEntity;
class AcGiCommonDraw;
class AcGiViewport;

class QXGiExplodeDrawBase {
public:
    /// Which point of a text its location names.
    enum TextAlignment {
        kBaseLeft = 1,
        kBaseCenter,
        kBaseRight,
        kMiddleLeft,
        kMiddleCenter,
        kMiddleRight,
        kBottomLeft,
        kBottomCenter,
        kBottomRight,
        kTopLeft,
        kTopCenter,
        kTopRight,
    };

    static constexpr int kColorByLayer = 256;

    /// A null layer is the drawing's default, a null linetype is by layer.
    struct Pen {
        int color = kColorByLayer;
        AcDbObjectId layer;
        AcDbObjectId linetype;
    };

    QXGiExplodeDrawBase() = default;
    QXGiExplodeDrawBase(const QXGiExplodeDrawBase&) = delete;
    QXGiExplodeDrawBase& operator=(const QXGiExplodeDrawBase&) = delete;
    virtual ~QXGiExplodeDrawBase() = default;

    const Pen& GetPen() const { return pen_; }
    void SetPen(const Pen& pen) { pen_ = pen; }
    int Color() const { return pen_.color; }
    void SetColor(int color) { pen_.color = color; }
    AcDbObjectId Layer() const { return pen_.layer; }
    /// A null id leaves the layer as it is.
    void SetLayer(AcDbObjectId layer) {
        if (!layer.isNull()) pen_.layer = layer;
    }
    AcDbObjectId Linetype() const { return pen_.linetype; }
    void SetLinetype(AcDbObjectId linetype) { pen_.linetype = linetype; }

    void DrawLine(const AcGePoint3d& start, const AcGePoint3d& end);
    /// Collinear points draw the chord.
    void DrawArc(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end);
    /// A kernel text, or any other kernel entity, draws itself into the stream with its own properties.
    void DrawEntity(const AcDbEntity& entity);
    /// The same for an entity made only to be drawn, which the stream takes instead of a copy.
    void DrawEntity(std::unique_ptr<AcDbEntity> entity);
    /// Draws as the one above a point made for it with that layer, colour and position, set in that order; a stream
    /// that only shows it makes it for the call alone, not on the heap.
    void DrawPoint(const AcGePoint3d& position, AcDbObjectId layer, const AcCmColor& color);
    /// The rotation is about the world's Z axis. False, and nothing is drawn, when the id names no block.
    bool DrawBlock(AcDbObjectId block, const AcGePoint3d& position, const AcGeScale3d& scale, double rotation);

    /// A grid of quadrilaterals, its vertices row by row. Too few vertices draw nothing.
    void DrawMesh(int rows, int columns, std::span<const AcGePoint3d> vertices);
    void DrawMesh(int rows, int columns, std::initializer_list<AcGePoint3d> vertices) {
        DrawMesh(rows, columns, std::span(vertices.begin(), vertices.size()));
    }
    /// The face list holds, for each face, a vertex count and that many indices; a negative count makes the face a
    /// hole in the one before it. A list that is cut short or names a missing vertex draws nothing.
    void DrawShell(std::span<const AcGePoint3d> vertices, std::span<const int> faceList);
    /// The walls that a chain sweeps along a vector.
    void DrawExtrusion(const QXGePoly2D& profile, const AcGeVector3d& sweep);

    /// Tells the parts of a body apart: what is drawn from now on carries this number, until the next. It starts at
    /// 0, and the stream's properties do not touch it.
    void SetMarker(int marker) { marker_ = marker; }
    int Marker() const { return marker_; }

    /// Whether what is drawn becomes entities, as opposed to being shown.
    virtual bool IsCollecting() const { return false; }
    /// Null unless the stream draws for one viewport.
    virtual const AcGiViewport* Viewport() const { return nullptr; }
    /// Whether what the stream draws for has seen enough, as a crossing selection has once a piece meets its window.
    /// The stream then drops the lines, arcs and points that it is given. Entities still draw all they would, since
    /// drawing may note values in their maps.
    virtual bool IsAborted() const { return false; }

protected:
    /// Emits an entity with the stream's colour, layer and linetype.
    void EmitWithPen(std::unique_ptr<AcDbEntity> entity);

private:
    /// Draws a kernel entity, or drops a line, arc or point given after the stream has seen enough; false for an
    /// entity that is still to be emitted.
    bool DrawsItself(const AcDbEntity& entity);
    void ApplyPen(AcDbEntity& entity) const;
    /// For a stream that only shows: an entity made for one call, its pen applied.
    void ShowWithPen(AcDbEntity& entity);

    virtual void Emit(std::unique_ptr<AcDbEntity> entity) = 0;
    /// Whether the stream only shows what it is given and keeps none of it, so that an entity made for one call
    /// need not be allocated.
    virtual bool OnlyShows() const { return false; }
    /// Shows such an entity, its pen applied; asked only of a stream that only shows. By default it emits a copy, so
    /// that a stream that says it only shows, but not how, still gives what it is given.
    virtual void Show(const AcDbEntity& entity);
    /// These two are given checked input only.
    virtual void EmitMesh(int rows, int columns, std::span<const AcGePoint3d> vertices) = 0;
    virtual void EmitShell(std::span<const AcGePoint3d> vertices, std::span<const int> faceList) = 0;

    Pen pen_;
    int marker_ = 0;
};

/// Turns what is drawn into entities.
///
/// Each mesh cell becomes an `AcDbFace`, row by row and degenerate cells included, with the corners (r, c), (r, c+1),
/// (r+1, c+1), (r+1, c). So does each shell face of three or four vertices; larger ones and those with holes become
/// triangles. A block stays one block reference and a kernel text becomes an `AcDbText`.
class QXGiExplodeDraw : public QXGiExplodeDrawBase {
public:
    using Entities = std::vector<std::unique_ptr<AcDbEntity>>;

    /// Set while the drawing is being exported to plain entities.
    static bool m_bExportVyx4;

    /// Keeps the entities until they are taken or the stream ends.
    QXGiExplodeDraw();
    /// Appends the entities to an array, each an `AcDbEntity*` that the caller owns.
    explicit QXGiExplodeDraw(AcArray<void*>& entities);
    ~QXGiExplodeDraw() override;

    const Entities& Collected() const { return collected_; }
    /// The marker that was set when the collected entity of that index was drawn.
    int MarkerOf(std::size_t index) const { return index < markers_.size() ? markers_[index] : 0; }
    Entities Take();

    bool IsCollecting() const override { return true; }

private:
    void Emit(std::unique_ptr<AcDbEntity> entity) override;
    void EmitMesh(int rows, int columns, std::span<const AcGePoint3d> vertices) override;
    void EmitShell(std::span<const AcGePoint3d> vertices, std::span<const int> faceList) override;

    Entities collected_;
    std::vector<int> markers_;
    AcArray<void*>* output_ = nullptr;
};

/// Temporary graphics: they replace the previous ones when the stream ends, and are no part of the drawing.
class QXGiScreenDrawStream final : public QXGiExplodeDraw {
public:
    ~QXGiScreenDrawStream() override;

    /// What the host would show if it had a screen.
    static const Entities& Shown();
};

/// Shows what is drawn, through one of the host's draw contexts.
class QXGiDisplayDraw final : public QXGiExplodeDrawBase {
public:
    explicit QXGiDisplayDraw(AcGiCommonDraw& context, const AcGiViewport* viewport = nullptr)
        : context_(context), viewport_(viewport) {}

    const AcGiViewport* Viewport() const override { return viewport_; }
    bool IsAborted() const override;

private:
    void Emit(std::unique_ptr<AcDbEntity> entity) override;
    bool OnlyShows() const override { return true; }
    void Show(const AcDbEntity& entity) override;
    void EmitMesh(int rows, int columns, std::span<const AcGePoint3d> vertices) override;
    void EmitShell(std::span<const AcGePoint3d> vertices, std::span<const int> faceList) override;
    void ApplyPen();

    AcGiCommonDraw& context_;
    const AcGiViewport* viewport_;
};

/// Puts a stream's colour, layer and linetype back at the end of the scope.
class TPushProperty {
public:
    [[nodiscard]] explicit TPushProperty(QXGiExplodeDrawBase& stream) : stream_(stream), saved_(stream.GetPen()) {}
    /// Meanwhile the stream draws with the entity's.
    [[nodiscard]] TPushProperty(const AcDbEntity& entity, QXGiExplodeDrawBase& stream);
    ~TPushProperty() { stream_.SetPen(saved_); }
    TPushProperty(const TPushProperty&) = delete;
    TPushProperty& operator=(const TPushProperty&) = delete;

private:
    QXGiExplodeDrawBase& stream_;
    QXGiExplodeDrawBase::Pen saved_;
};
