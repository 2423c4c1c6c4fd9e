#include "plot/depth_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace cadhost {
namespace {

/// Faces that only share an edge overlap by rounding error; that must not order them.
constexpr double kLeastOverlapArea = 1e-3;
constexpr double kLeastDepthGap = 1e-4;
constexpr double kEdgeOn = 1e-9;

/// Twice the area of the triangle in the picture, positive when it runs counter-clockwise.
double Turn(const EyePoint& a, const EyePoint& b, const EyePoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double SignedArea(const EyePath& polygon) {
    double twice = 0;
    for (std::size_t i = 2; i < polygon.size(); ++i) twice += Turn(polygon[0], polygon[i - 1], polygon[i]);
    return twice / 2;
}

EyePoint Mean(const EyePath& points) {
    EyePoint sum;
    for (const EyePoint& point : points) sum = {sum.x + point.x, sum.y + point.y, sum.z + point.z};
    const auto count = static_cast<double>(points.size());
    return {sum.x / count, sum.y / count, sum.z / count};
}

/// A face as the eye sees it, running counter-clockwise.
struct Silhouette : Bounds {
    EyePath points;
    EyePoint center;
    EyePoint normal;

    explicit Silhouette(const Patch& face) : points(face.points), center(Mean(points)), normal(FacingNormal(points)) {
        if (SignedArea(points) < 0) std::reverse(points.begin(), points.end());
        Add(points);
    }

    double DepthAt(const EyePoint& point) const {
        return center.z - (normal.x * (point.x - center.x) + normal.y * (point.y - center.y)) / normal.z;
    }
};

/// The part of a polygon to the left of the line from `from` to `to`.
EyePath LeftPart(const EyePath& polygon, const EyePoint& from, const EyePoint& to) {
    EyePath part;
    part.reserve(polygon.size() + 1);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const EyePoint& a = polygon[i];
        const EyePoint& b = polygon[(i + 1) % polygon.size()];
        const double sideA = Turn(from, to, a);
        const double sideB = Turn(from, to, b);
        if (sideA >= 0) part.push_back(a);
        if ((sideA >= 0) != (sideB >= 0)) {
            const double t = sideA / (sideA - sideB);
            part.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return part;
}

/// How much nearer `a` is than `b` in the middle of their overlap; 0 when they have none.
double DepthGap(const Silhouette& a, const Silhouette& b) {
    EyePath overlap = a.points;
    for (std::size_t i = 0; i < b.points.size() && !overlap.empty(); ++i) {
        overlap = LeftPart(overlap, b.points[i], b.points[(i + 1) % b.points.size()]);
    }
    if (SignedArea(overlap) < kLeastOverlapArea) return 0;
    const EyePoint middle = Mean(overlap);
    return a.DepthAt(middle) - b.DepthAt(middle);
}

template <class Key>
std::vector<std::size_t> SortedBy(const std::vector<Silhouette>& faces, Key key) {
    std::vector<std::size_t> order(faces.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return key(faces[a]) < key(faces[b]); });
    return order;
}

/// For each face, the faces that it partly hides. A sweep from left to right finds the pairs worth comparing.
std::vector<std::vector<std::size_t>> HiddenFaces(const std::vector<Silhouette>& faces) {
    auto byLeft = SortedBy(faces, [](const Silhouette& face) { return face.left; });
    std::erase_if(byLeft, [&](std::size_t i) { return faces[i].normal.z < kEdgeOn; });
    std::vector<std::vector<std::size_t>> hidden(faces.size());
    for (std::size_t i = 0; i < byLeft.size(); ++i) {
        const Silhouette& a = faces[byLeft[i]];
        for (std::size_t j = i + 1; j < byLeft.size(); ++j) {
            const Silhouette& b = faces[byLeft[j]];
            if (b.left >= a.right) break;
            if (b.bottom >= a.top || a.bottom >= b.top) continue;
            const double gap = DepthGap(a, b);
            if (gap > kLeastDepthGap) hidden[byLeft[i]].push_back(byLeft[j]);
            if (gap < -kLeastDepthGap) hidden[byLeft[j]].push_back(byLeft[i]);
        }
    }
    return hidden;
}

}  // namespace

std::vector<std::size_t> BackToFront(const std::vector<Patch>& faces) {
    const std::vector<Silhouette> silhouettes(faces.begin(), faces.end());
    auto hidden = HiddenFaces(silhouettes);

    // Depth first: a face is painted once everything that it hides has been.
    std::vector<std::size_t> order;
    std::vector<std::size_t> waiting;
    std::vector<bool> reached(faces.size());
    const auto reach = [&](std::size_t face) {
        if (!reached[face]) waiting.push_back(face);
        reached[face] = true;
    };
    for (const std::size_t first : SortedBy(silhouettes, [](const Silhouette& face) { return face.center.z; })) {
        reach(first);
        while (!waiting.empty()) {
            auto& behind = hidden[waiting.back()];
            if (behind.empty()) {
                order.push_back(waiting.back());
                waiting.pop_back();
            } else {
                reach(behind.back());
                behind.pop_back();
            }
        }
    }
    return order;
}

}  // namespace cadhost
