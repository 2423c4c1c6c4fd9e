#include "hvac/snap_markers.h"

#include "cad/database/color.h"
#include "cad/editor/editor.h"
#include "core/settings.h"
#include "kernel/draw_stream.h"
#include "kernel/entity_base.h"

namespace {

AcCmColor BackgroundColor() {
    // Index 7 is shown black or white, whichever stands out against the background.
    constexpr int kContrasting = 7;
    constexpr int kWhite = 255;
    const std::uint32_t background = acedGetCurrentColors().dwGfxModelBkColor;
    AcCmColor color;
    color.setRGB(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF);
    return color.colorIndex() == kContrasting ? AcCmColor(kWhite) : color;
}

}  // namespace

void DrawSnapMarkers(std::span<const AcGePoint3d> points, AcDbObjectId layer, QXGiExplodeDrawBase& stream) {
    if (points.empty()) return;
    const AcCmColor color = BackgroundColor();
    // Each marker is a point made for the stream, which keeps it, or only shows it without one made on the heap.
    for (const AcGePoint3d& point : points) stream.DrawPoint(point, layer, color);
}

bool IsExploding() {
    return ContextValue(context::kExploding, 0) != 0;
}

Acad::ErrorStatus ExplodeWithoutMarkers(const TEntityBase& entity, AcDbVoidPtrArray& entities) {
    GetGlobalContext()->SetAt(context::kExploding, 1);
    const Acad::ErrorStatus status = entity.Explode(entities);
    GetGlobalContext()->SetAt(context::kExploding, 0);
    return status;
}
