/*
 * Finds out what an entity shows by letting it draw into a recorder that poses as a viewport, and
 * hands back the result as owned entities. An entity without a kernel base is cloned instead.
 * Block references are expanded by exploding them and passing each part through the same display
 * step, again and again until no reference is left or a limit stops it.
 */
#include "plot/display.h"

#include "cad/database/database.h"
#include "cad/database/entities/block_reference.h"
#include "cad/editor/view.h"
#include "cad/graphics/world_draw.h"
#include "kernel/draw_stream.h"
#include "kernel/entity_base.h"

namespace cadhost {
namespace {

/// A viewport that keeps what kernel entities draw, which is entities and meshes.
class Recorder final : public AcGiViewportDraw, private AcGiWorldGeometry {
public:
    Recorder(const AcGeVector3d& view, bool dragging) : viewport_(view), dragging_(dragging) {}

    // The recorder is its own geometry, so drawing calls come back to the private methods below.
    // The cast is needed because this method is const while drawing changes the stream.
    AcGiWorldGeometry& geometry() const override { return const_cast<Recorder&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return traits_; }
    const AcGiViewport& viewport() const override { return viewport_; }
    bool isDragging() const override { return dragging_; }

    Entities Take() { return stream_.Take(); }

private:
    bool draw(const AcDbEntity* entity) override {
        // Clears the pen that an earlier mesh may have set.
        stream_.SetPen({});
        stream_.DrawEntity(*entity);
        return true;
    }

    bool mesh(int rows, int columns, const AcGePoint3d* vertices) override {
        // The traits are read at each mesh, since the entity may change them between two calls.
        stream_.SetPen({traits_.color(), traits_.layerId(), traits_.lineTypeId()});
        stream_.DrawMesh(rows, columns, std::span(vertices, static_cast<std::size_t>(rows) * columns));
        return true;
    }

    AcGiViewport viewport_;
    bool dragging_;
    mutable AcGiSubEntityTraits traits_;
    QXGiExplodeDraw stream_;
};

void Inherit(const AcDbEntity& whole, AcDbEntity& part) {
    if (part.layerId().isNull() || part.layerId() == acdbCurDwg()->layerZero()) part.setLayer(whole.layerId());
    if (part.color().isByBlock()) part.setColor(whole.color());
}

/// `within` holds the blocks being expanded, so that one that contains itself ends.
void Expand(std::unique_ptr<AcDbEntity> entity, const AcGeVector3d& view, AcDbObjectIdArray& within, Entities& plain) {
    constexpr int kDeepestNesting = 64;
    const AcDbBlockReference* reference = AcDbBlockReference::cast(entity.get());
    if (!reference) return plain.push_back(std::move(entity));
    // A block already being expanded, or one nested deeper than the limit, is dropped with all its
    // contents.
    if (within.contains(reference->blockTableRecord()) || within.length() == kDeepestNesting) return;

    AcDbVoidPtrArray parts;
    reference->explode(parts);
    within.append(reference->blockTableRecord());
    for (const auto& part : Adopt(parts)) {
        for (auto& shown : Displayed(*part, view)) {
            // Must come before the part is expanded: a nested reference first takes its layer and
            // colour from the outer one, then passes them on to its own parts.
            Inherit(*reference, *shown);
            Expand(std::move(shown), view, within, plain);
        }
    }
    // Taken off again so that the same block may appear a second time beside this one.
    within.removeLast();
}

}  // namespace

Entities Adopt(const AcDbVoidPtrArray& entities) {
    Entities owned;
    for (void* entity : entities) owned.emplace_back(static_cast<AcDbEntity*>(entity));
    return owned;
}

AcGeVector3d PlanDirection() {
    return acedGetCurrentUCS().column(2);
}

Entities Displayed(const AcDbEntity& entity, const AcGeVector3d& view, bool dragging) {
    Entities shown;
    if (TEntityBase::From(&entity)) {
        Recorder recorder(view, dragging);
        entity.viewportDraw(&recorder);
        shown = recorder.Take();
        for (const auto& part : shown) {
            if (part->layerId().isNull()) part->setLayer(entity.layerId());
        }
    } else if (AcDbObject* copy = entity.clone()) {
        shown.emplace_back(AcDbEntity::cast(copy));
    }
    return shown;
}

Entities WithoutBlocks(Entities entities, const AcGeVector3d& view) {
    Entities plain;
    AcDbObjectIdArray within;
    for (auto& entity : entities) Expand(std::move(entity), view, within, plain);
    return plain;
}

}  // namespace cadhost
