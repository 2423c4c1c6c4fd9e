/*
 * Builds coarse face models of boxes, tapers, round bodies and round-to-rectangular transitions. A
 * builder works out its sections as rings of corners, through RectSection or Polygon, and appends
 * faces behind whatever the given shell already holds; the two frustum builders join their rings
 * with AppendSides. Joined rings must start at matching corners and run the same way round, since
 * point k is tied to point k. The shell keeps bare pointers, and its destructor deletes no face.
 */
#include "core/shell.h"

#include "core/vectors.h"

namespace {

/// The corners of a regular polygon, counter-clockwise about `axis`.
template <std::size_t kCount>
std::array<AcGePoint3d, kCount> Polygon(const AcGePoint3d& center, double diameter, const AcGeVector3d& towardsFirst,
                                        const AcGeVector3d& axis) {
    // The corners lie on the circle and the edges run inside it: at diameter 100 a hexagon's
    // corners are 50 from the center, but the middles of its edges only about 43.3.
    const AcGeVector3d radius = towardsFirst.normal() * (diameter / 2);
    std::array<AcGePoint3d, kCount> corners;
    for (std::size_t k = 0; k < kCount; ++k) {
        corners[k] = center + Rotated(radius, kTwoPi * static_cast<double>(k) / kCount, axis);
    }
    return corners;
}

Quad RectSection(const AcGePoint3d& center, double width, double height, const AcGeVector3d& across,
                 const AcGeVector3d& up) {
    return RectangleAbout(center, across.normal() * (width / 2), up.normal() * (height / 2));
}

}  // namespace

TXShell::~TXShell() = default;

int TXShell::AppendFace(AcDbFace* face) {
    faces_.push_back(face);
    return GetCount() - 1;
}

int TXShell::AppendFace(const Quad& corners) {
    return AppendFace(NewFace(corners));
}

AcDbFace* TXShell::GetFace(int index) const {
    return index >= 0 && index < GetCount() ? faces_[index] : nullptr;
}

int TXShell::GetFacePtrs(CPtrArray& faces) const {
    for (AcDbFace* face : faces_) faces.Add(face);
    return GetCount();
}

int TXShell::Remove(int index) {
    // Faces behind the removed one move down by one index, so indices handed out earlier by
    // AppendFace no longer fit them. An index outside the list changes nothing.
    if (index >= 0 && index < GetCount()) faces_.erase(faces_.begin() + index);
    return 0;
}

void AppendSides(std::span<const AcGePoint3d> a, std::span<const AcGePoint3d> b, TXShell& shell) {
    const std::size_t count = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < count; ++k) {
        // The last point pairs with the first again: with six points, k = 5 gives next = 0. With
        // an empty ring the loop does not run, so there is no division by zero.
        const std::size_t next = (k + 1) % count;
        shell.AppendFace({a[k], a[next], b[next], b[k]});
    }
}

void MakeRectEndCap(const AcGePoint3d& center, double width, double height, const AcGeVector3d& up,
                    const AcGeVector3d& direction, TXShell& shell) {
    shell.AppendFace(RectSection(center, width, height, LeftOf(direction, up), up));
}

void MakeRectFrustumShell(const AcGePoint3d& center0, const AcGePoint3d& center1, const AcGeVector3d& up, double width0,
                          double height0, double width1, double height1, TXShell& shell,
                          const AcGeVector3d* widthDirection0, const AcGeVector3d* widthDirection1) {
    const AcGeVector3d left = LeftOf(center1 - center0, up);
    // Both ends share `up` and the same corner order, so each side joins like corners. Given width
    // directions have to point to the same side of the axis, or the sides would cross over.
    const Quad end0 = RectSection(center0, width0, height0, widthDirection0 ? *widthDirection0 : left, up);
    const Quad end1 = RectSection(center1, width1, height1, widthDirection1 ? *widthDirection1 : left, up);
    shell.AppendFace(end0);
    shell.AppendFace(end1);
    AppendSides(end0, end1, shell);
}

void MakeRoundEndCap(const AcGePoint3d& center, double diameter, const AcGeVector3d& startDirection,
                     const AcGeVector3d& axis, TXShell& shell) {
    const auto rim = Polygon<6>(center, diameter, startDirection, axis);
    shell.AppendFace({rim[0], rim[1], rim[2], rim[3]});
    shell.AppendFace({rim[3], rim[4], rim[5], rim[0]});
}

void MakeRoundFrustumShell(const AcGePoint3d& center0, const AcGePoint3d& center1, double diameter0, double diameter1,
                           TXShell& shell, const AcGeVector3d* startDirection0, const AcGeVector3d* startDirection1,
                           const AcGeVector3d* rotationAxis0, const AcGeVector3d* rotationAxis1) {
    const AcGeVector3d axis = center1 - center0;
    // perpVector depends on the axis alone, so without start directions both rings begin on the
    // same side and the body has no twist.
    const AcGeVector3d towards0 = startDirection0 && rotationAxis0 ? *startDirection0 : axis.perpVector();
    const AcGeVector3d towards1 = startDirection1 && rotationAxis1 ? *startDirection1 : axis.perpVector();
    // The two given axes oppose each other, so the second ring turns backwards to stay in step with the first.
    const bool ownAxes = rotationAxis0 && rotationAxis1;
    const auto rim0 = Polygon<6>(center0, diameter0, towards0, ownAxes ? *rotationAxis0 : axis);
    const auto rim1 = Polygon<6>(center1, diameter1, towards1, ownAxes ? -*rotationAxis1 : axis);

    AppendSides(rim0, rim1, shell);
    for (const auto& rim : {rim0, rim1}) {
        // A face holds four corners at most, so the hexagon is cut into two halves along the
        // diagonal from corner 2 to corner 5.
        shell.AppendFace({rim[0], rim[1], rim[2], rim[5]});
        shell.AppendFace({rim[2], rim[3], rim[4], rim[5]});
    }
}

void MakeRoundToRectShell(const AcGePoint3d& roundCenter, const AcGePoint3d& rectCenter, const AcGeVector3d& up,
                          double diameter, double width, double height, TXShell& shell,
                          const AcGeVector3d& widthDirection, const AcGeVector3d& rotationAxis) {
    const Quad section = RectSection(rectCenter, width, height, widthDirection, up);
    const Quad rect = {section[0], section[3], section[2], section[1]};  // in the octagon's sense of rotation
    const auto rim = Polygon<8>(roundCenter, diameter, widthDirection, rotationAxis);

    // Each rectangle corner takes two neighbouring octagon edges: k = 0 and 1 meet at rect[0], k =
    // 2 and 3 at rect[1].
    for (int k = 0; k < 8; ++k) shell.AppendFace(Triangle(rim[k], rim[(k + 1) % 8], rect[k / 2]));
    // These fill the gaps along the rectangle's edges. Edge 0 to 1 meets rim[2], which both
    // neighbouring fans share; edge 3 to 0 wraps round to rim[0].
    for (int k = 0; k < 4; ++k) shell.AppendFace(Triangle(rect[k], rect[(k + 1) % 4], rim[(2 * k + 2) % 8]));
    for (int k = 0; k < 8; k += 2) shell.AppendFace({rim[k], rim[k + 1], rim[(k + 2) % 8], roundCenter});
    shell.AppendFace(rect);
}
