/*
 * Turns quads into heap-allocated faces and back; listed faces are stored as AcDbEntity pointers,
 * the type a void* must be cast back to.
 */
#include "core/quad.h"

#include "cad/database/entities/face.h"

AcDbFace* NewFace(const Quad& corners) {
    return new AcDbFace(corners[0], corners[1], corners[2], corners[3]);
}

Quad CornersOf(const AcDbFace& face) {
    return face.vertices();
}

void AppendFaces(std::span<const Quad> quads, AcArray<void*>& faces) {
    for (const Quad& quad : quads) faces.append(static_cast<AcDbEntity*>(NewFace(quad)));
}
