// Chains of lines and three-point arcs: the form in which every outline, inner line and cover edge is passed around.
//
// A chain keeps its elements in the order they were added and never merges them; consecutive elements need not touch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"
#include "core/export.h"

/// Markers with a meaning of their own. Any other marker only tells the parts of an outline apart.
inline constexpr int kCenterLineMarker = -1;
inline constexpr int kOwnColorMarker = -2;

namespace TDb {

/// The line from `start` to `second` when `second` and `end` coincide, else the arc through all three.
struct TCurveElement {
    AcGePoint3d start;
    AcGePoint3d second;
    AcGePoint3d end;
    std::uint16_t covered = 0;  ///< Non-zero for a piece that lies under another object.
    std::int32_t marker = 0;
    double width = 0.0;
    AcDbObjectId layer;       ///< Null leaves the choice to the drawing rules.
    AcDbObjectId linetype;    ///< Null leaves the linetype as it is.
    std::uint32_t color = 0;  ///< A colour index; 0 and 256 mean none.
};

}  // namespace TDb

/// How an element is drawn, apart from where: `ElementStyle{.marker = kCenterLineMarker, .width = 0.2}`.
struct ElementStyle {
    int marker = 0;
    double width = 0.0;
    AcDbObjectId layer{};
    AcDbObjectId linetype{};
    std::uint32_t color = 0;
};

TDb::TCurveElement LineElement(const AcGePoint3d& start, const AcGePoint3d& end, const ElementStyle& style = {});
TDb::TCurveElement ArcElement(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end,
                              const ElementStyle& style = {});
ElementStyle StyleOf(const TDb::TCurveElement& element);

/// Whether the second and the end point coincide, within the module's point tolerance.
bool IsLine(const TDb::TCurveElement& element);

/// An ordered chain of elements. An index outside the chain throws std::out_of_range.
class PIPEBASE_API TComplexCurve {
public:
    using Element = TDb::TCurveElement;

    TComplexCurve() = default;
    TComplexCurve(const TComplexCurve&) = default;
    TComplexCurve(TComplexCurve&&) noexcept = default;
    /// Beware: assignment APPENDS, which sibling modules rely on. To replace, `swap` or empty the chain first.
    TComplexCurve& operator=(const TComplexCurve& other);

    TComplexCurve& append(const TComplexCurve& other);
    /// Answers the new element's index.
    int append(const Element& element);

    Element at(int index) const;
    Element operator[](int index) const { return at(index); }
    Element& atByRef(int index);
    Element first() const { return at(0); }
    Element last() const { return at(length() - 1); }
    TComplexCurve& setAt(int index, const Element& element);

    int length() const { return static_cast<int>(elements_.size()); }
    int logicalLength() const { return length(); }
    int isEmpty() const { return elements_.empty(); }
    /// 0 empties the chain; any other length changes nothing.
    void setLogicalLength(int length);

    /// Compares the three points only.
    int isEqual(const Element& a, const Element& b) const;
    /// Leaves `index` alone when no element from `start` on is equal.
    int find(const Element& element, int& index, int start = 0) const;
    /// Removes every equal element from `start` on and answers whether there was one.
    int remove(const Element& element, int start = 0);
    Element removeAt(int index);
    Element removeFirst() { return removeAt(0); }
    Element removeLast() { return removeAt(length() - 1); }

    /// Gives every element this marker.
    void setSubElementGsMark(int marker);

    /// Makes room for this many elements, which changes nothing that the chain holds.
    void reserve(int count) { elements_.reserve(static_cast<std::size_t>(std::max(count, 0))); }
    /// Makes room for this many more, growing at least as appending them one by one would, so that a chain that many
    /// calls append to is not copied at each.
    void reserveMore(int count);
    void swap(TComplexCurve& other) noexcept { elements_.swap(other.elements_); }
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }
    auto begin() { return elements_.begin(); }
    auto end() { return elements_.end(); }

private:
    std::vector<Element> elements_;
};

/// Whether two elements are the same to the bit, in every field.
inline bool SameBits(const TDb::TCurveElement& a, const TDb::TCurveElement& b) {
    return SameBits(a.start, b.start) && SameBits(a.second, b.second) && SameBits(a.end, b.end) &&
           a.covered == b.covered && a.marker == b.marker && SameBits(a.width, b.width) && a.layer == b.layer &&
           a.linetype == b.linetype && a.color == b.color;
}

/// Whether two chains hold the same elements, each the same to the bit.
inline bool SameBits(const TComplexCurve& a, const TComplexCurve& b) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return SameBits(x, y); });
}

/// Appends a line from each point to the next.
void AppendPath(std::span<const AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain);
void AppendPath(std::initializer_list<AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain);

/// Appends the path and then the line from its last point back to its first.
void AppendRing(std::span<const AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain);
void AppendRing(std::initializer_list<AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain);

/// Appends the arcs through the points (0, 1, 2), (2, 3, 4) and so on.
void AppendArcs(std::span<const AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain);
