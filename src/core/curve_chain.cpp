/*
 * Builds line and arc elements and keeps them in a chain backed by one vector. Both kinds share a
 * layout: a line is stored as an arc whose second and end points coincide, and that is how it is
 * told apart later. The functions at the end turn lists of points into elements and add them to a
 * chain that the caller owns, making room first. Searching and removing compare points alone, so
 * style plays no part in them.
 */
#include "core/curve_chain.h"

#include <algorithm>

#include "core/tolerance.h"

namespace {

constexpr double kSameElementDistance = 1e-6;

}  // namespace

TDb::TCurveElement LineElement(const AcGePoint3d& start, const AcGePoint3d& end, const ElementStyle& style) {
    // Passing `end` twice is what makes `IsLine` answer true for the result.
    return ArcElement(start, end, end, style);
}

TDb::TCurveElement ArcElement(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end,
                              const ElementStyle& style) {
    // The 0 is `covered`. `StyleOf` does not carry that flag either, so an element rebuilt from
    // another's style starts out uncovered.
    return {start, onArc, end, 0, style.marker, style.width, style.layer, style.linetype, style.color};
}

ElementStyle StyleOf(const TDb::TCurveElement& element) {
    return {element.marker, element.width, element.layer, element.linetype, element.color};
}

bool IsLine(const TDb::TCurveElement& element) {
    return element.second.distanceTo(element.end) < g_globalTol.equalPoint();
}

TComplexCurve& TComplexCurve::operator=(const TComplexCurve& other) {
    // Without this test `chain = chain` would double the chain, since assignment appends.
    if (this != &other) append(other);
    return *this;
}

TComplexCurve& TComplexCurve::append(const TComplexCurve& other) {
    // By index, since a chain may be appended to itself.
    const int count = other.length();
    reserveMore(count);
    // `count` was read before the loop, so a chain of 3 appended to itself stops at 6.
    for (int i = 0; i < count; ++i) append(other.at(i));
    return *this;
}

int TComplexCurve::append(const Element& element) {
    elements_.push_back(element);
    return length() - 1;
}

TComplexCurve::Element TComplexCurve::at(int index) const {
    // A negative index turns into a huge unsigned one and throws too, as `last()` does on an empty
    // chain.
    return elements_.at(static_cast<std::size_t>(index));
}

TComplexCurve::Element& TComplexCurve::atByRef(int index) {
    return elements_.at(static_cast<std::size_t>(index));
}

TComplexCurve& TComplexCurve::setAt(int index, const Element& element) {
    atByRef(index) = element;
    return *this;
}

void TComplexCurve::setLogicalLength(int length) {
    // Assigning a new vector gives up the reserved room as well as the elements.
    if (length == 0) elements_ = std::vector<Element>();
}

int TComplexCurve::isEqual(const Element& a, const Element& b) const {
    return a.start.distanceTo(b.start) < kSameElementDistance && a.second.distanceTo(b.second) < kSameElementDistance &&
           a.end.distanceTo(b.end) < kSameElementDistance;
}

int TComplexCurve::find(const Element& element, int& index, int start) const {
    for (int i = start; i < length(); ++i) {
        if (isEqual(at(i), element)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int TComplexCurve::remove(const Element& element, int start) {
    int firstEqual = 0;
    if (!find(element, firstEqual, start)) return 0;
    // A copy, because `element` may be one of those that move.
    const auto matches = [this, unwanted = element](const Element& other) { return isEqual(other, unwanted); };
    // Starting at the first match leaves everything before `start` untouched, and the elements
    // kept stay in order.
    elements_.erase(std::remove_if(begin() + firstEqual, end(), matches), end());
    return 1;
}

TComplexCurve::Element TComplexCurve::removeAt(int index) {
    // Read first because `at` checks the index, which `erase` does not.
    const Element removed = at(index);
    elements_.erase(begin() + index);
    return removed;
}

void TComplexCurve::reserveMore(int count) {
    const std::size_t needed = elements_.size() + static_cast<std::size_t>(std::max(count, 0));
    // With 8 elements in room for 8, one more asks for 16, not 9.
    if (needed > elements_.capacity()) elements_.reserve(std::max(needed, 2 * elements_.capacity()));
}

void TComplexCurve::setSubElementGsMark(int marker) {
    for (Element& element : elements_) element.marker = marker;
}

void AppendPath(std::span<const AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain) {
    // The test keeps `size() - 1` from wrapping round for an empty list.
    if (points.size() > 1) chain.reserveMore(static_cast<int>(points.size() - 1));
    for (std::size_t i = 1; i < points.size(); ++i) chain.append(LineElement(points[i - 1], points[i], style));
}

void AppendPath(std::initializer_list<AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain) {
    AppendPath(std::span(points), style, chain);
}

void AppendRing(std::span<const AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain) {
    chain.reserveMore(static_cast<int>(points.size()));
    AppendPath(points, style, chain);
    // A single point adds nothing; two points give a line there and a line back.
    if (points.size() > 1) chain.append(LineElement(points.back(), points.front(), style));
}

void AppendRing(std::initializer_list<AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain) {
    AppendRing(std::span(points), style, chain);
}

void AppendArcs(std::span<const AcGePoint3d> points, const ElementStyle& style, TComplexCurve& chain) {
    // Five points give two arcs; with four, the last point is left unused.
    if (points.size() > 2) chain.reserveMore(static_cast<int>((points.size() - 1) / 2));
    for (std::size_t i = 2; i < points.size(); i += 2) {
        chain.append(ArcElement(points[i - 2], points[i - 1], points[i], style));
    }
}
