/*
 * Builds, reads and compares typed values kept in a variant. Numbers, points and ids sit in the
 * variant itself; text, matrices, arrays, maps and lists sit behind shared pointers, so copying a
 * value copies a pointer. The readers get a pointer to the held value, null on a type mismatch,
 * and copy through it only when it is there. Because boxes are shared, a list is changed only
 * after `OwnList` has separated it.
 */
#include "kernel/xdata.h"

#include <algorithm>

#include "cad/geometry/matrix.h"
#include "kernel/xdata_map.h"

namespace {

template <class T>
bool Assign(T& out, const T* value) {
    if (value) out = *value;
    return value != nullptr;
}

// The fallback, for types whose own `==` will do. The geometric overloads below keep the
// comparison exact, coordinate by coordinate.
template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}

bool Same(const AcGePoint3d& a, const AcGePoint3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(const AcGePoint3dArray& a, const AcGePoint3dArray& b) {
    return std::ranges::equal(a, b, [](const AcGePoint3d& p, const AcGePoint3d& q) { return Same(p, q); });
}

bool Same(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
    return std::ranges::equal(a.entry, b.entry, std::ranges::equal);
}

// Stands after the other overloads because its inner call finds only those declared before it; a
// geometric one placed later would lose to the fallback. Copies that still share a box are equal
// without a look at the contents.
template <class T>
bool Same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    return a == b || Same(*a, *b);
}

}  // namespace

// Null text becomes an empty string, which is still a value of type `kString` and not an empty
// value.
TXData::TXData(const wchar_t* text) : TXData(std::wstring_view(text ? text : L"")) {}
TXData::TXData(std::wstring_view text) : value_(std::make_shared<std::wstring>(text)) {}
TXData::TXData(const std::wstring& text) : TXData(std::wstring_view(text)) {}
TXData::TXData(const CString& text) : TXData(text.str()) {}
TXData::TXData(const AcGeMatrix3d& matrix) : value_(std::make_shared<AcGeMatrix3d>(matrix)) {}
TXData::TXData(const AcGePoint3dArray& points) : value_(std::make_shared<AcGePoint3dArray>(points)) {}
TXData::TXData(const AcGeDoubleArray& reals) : value_(std::make_shared<AcGeDoubleArray>(reals)) {}
TXData::TXData(const TDbXDataMap& map) : value_(std::make_shared<TDbXDataMap>(map)) {}
TXData::TXData(List list) : value_(std::make_shared<List>(std::move(list))) {}

TXData::Type TXData::GetType() const {
    // Follows the order of the variant's alternatives: an id is alternative 4 and gives `kId`,
    // 16390. The assertion checks only the number of entries, so a reordering must be made in both
    // places.
    static constexpr Type kByIndex[] = {kNone,   kInt,    kDouble, kPoint, kId,  kString,
                                        kMatrix, kPoints, kReals,  kMap,   kList};
    static_assert(std::size(kByIndex) == std::variant_size_v<decltype(value_)>);
    return kByIndex[value_.index()];
}

template <class T>
const T* TXData::Boxed() const {
    const auto* box = std::get_if<Shared<T>>(&value_);
    return box ? box->get() : nullptr;
}

bool TXData::Get(int& out) const {
    return Assign(out, std::get_if<int>(&value_));
}

bool TXData::Get(bool& out) const {
    const int* number = std::get_if<int>(&value_);
    if (number) out = *number != 0;
    return number != nullptr;
}

// Widens one way only: a held 3 reads as 3.0, but a held 3.0 does not read as an int.
bool TXData::Get(double& out) const {
    if (Assign(out, std::get_if<double>(&value_))) return true;
    const int* number = std::get_if<int>(&value_);
    if (number) out = *number;
    return number != nullptr;
}

bool TXData::Get(AcGePoint3d& out) const {
    return Assign(out, std::get_if<AcGePoint3d>(&value_));
}

bool TXData::Get(AcGeVector3d& out) const {
    const auto* point = std::get_if<AcGePoint3d>(&value_);
    if (point) out = point->asVector();
    return point != nullptr;
}

bool TXData::Get(AcDbObjectId& out) const {
    return Assign(out, std::get_if<AcDbObjectId>(&value_));
}

bool TXData::Get(CString& out) const {
    const auto* text = Boxed<std::wstring>();
    if (text) out = *text;
    return text != nullptr;
}

bool TXData::Get(std::wstring& out) const {
    return Assign(out, Boxed<std::wstring>());
}

bool TXData::Get(AcGeMatrix3d& out) const {
    return Assign(out, Boxed<AcGeMatrix3d>());
}

bool TXData::Get(AcGePoint3dArray& out) const {
    return Assign(out, Boxed<AcGePoint3dArray>());
}

bool TXData::Get(AcGeDoubleArray& out) const {
    return Assign(out, Boxed<AcGeDoubleArray>());
}

bool TXData::Get(TDbXDataMap& out) const {
    const TDbXDataMap* map = AsMap();
    // Through a copy, since this value may live inside `out`.
    if (map) out = TDbXDataMap(*map);
    return map != nullptr;
}

// Succeeds for an empty value too, and `out` then shares any box with this one.
bool TXData::Get(TXData& out) const {
    out = *this;
    return true;
}

const TDbXDataMap* TXData::AsMap() const {
    return Boxed<TDbXDataMap>();
}

const TXData::List* TXData::AsList() const {
    return Boxed<List>();
}

const AcGeMatrix3d* TXData::AsMatrix() const {
    return Boxed<AcGeMatrix3d>();
}

const AcGePoint3dArray* TXData::AsPoints() const {
    return Boxed<AcGePoint3dArray>();
}

const AcGeDoubleArray* TXData::AsReals() const {
    return Boxed<AcGeDoubleArray>();
}

const std::wstring* TXData::AsText() const {
    return Boxed<std::wstring>();
}

// Any value other than a list is dropped for an empty list. With two copies of a three-item list
// the use count is 2, so this one moves to a new box of three items and the other keeps the old.
TXData::List& TXData::OwnList() {
    const auto* list = std::get_if<Shared<List>>(&value_);
    if (!list || list->use_count() > 1) *this = TXData(list ? **list : List());
    return *std::get<Shared<List>>(value_);
}

bool TXData::operator==(const TXData& other) const {
    const auto sameAsOther = [&]<class T>(const T& value) { return Same(value, std::get<T>(other.value_)); };
    // The index test must come first, since `std::get` throws on another alternative. So int 1 and
    // real 1.0 differ, though both read as a real.
    return value_.index() == other.value_.index() && std::visit(sameAsOther, value_);
}
