// One value of a parameter map, or of the property palette, with its type.
//
// Points and vectors are one type and an int reads as a real; any other mismatch reads as absent. Values too large to
// be held in place are shared between copies, which makes a whole map cheap to copy.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"
#include "system/wide_string.h"

class AcGeMatrix3d;
class TDbXDataMap;

class TXData {
public:
    /// These numbers are stored in drawings.
    enum Type {
        kNone = 0,
        kInt = 3,
        kDouble = 5,
        kString = 8,
        kPoint = 16389,
        kId,
        kMatrix,
        kPoints,
        kReals,
        kMap,
        kList,
    };

    /// Each element is a string or a map.
    using List = std::vector<TXData>;

    TXData() = default;
    TXData(int value) : value_(value) {}
    TXData(double value) : value_(value) {}
    TXData(const AcGePoint3d& point) : value_(point) {}
    TXData(const AcGeVector3d& vector) : value_(AsPoint(vector)) {}
    TXData(AcDbObjectId id) : value_(id) {}
    TXData(const wchar_t* text);
    TXData(std::wstring_view text);
    TXData(const std::wstring& text);
    TXData(const CString& text);
    TXData(const AcGeMatrix3d& matrix);
    TXData(const AcGePoint3dArray& points);
    TXData(const AcGeDoubleArray& reals);
    explicit TXData(const TDbXDataMap& map);
    explicit TXData(List list);
    template <class Code>
    requires std::is_enum_v<Code> TXData(Code code) : value_(static_cast<int>(code)) {}

    Type GetType() const;
    bool IsEmpty() const { return value_.index() == 0; }
    void Clear() { value_ = {}; }

    /// Each answers whether the value is of that type, and otherwise leaves `out` as it was.
    bool Get(int& out) const;
    bool Get(bool& out) const;
    bool Get(double& out) const;
    bool Get(AcGePoint3d& out) const;
    bool Get(AcGeVector3d& out) const;
    bool Get(AcDbObjectId& out) const;
    bool Get(CString& out) const;
    bool Get(std::wstring& out) const;
    bool Get(AcGeMatrix3d& out) const;
    bool Get(AcGePoint3dArray& out) const;
    bool Get(AcGeDoubleArray& out) const;
    bool Get(TDbXDataMap& out) const;
    bool Get(TXData& out) const;
    template <class Code>
    requires std::is_enum_v<Code>
    bool Get(Code& out) const {
        int number = 0;
        if (!Get(number)) return false;
        out = static_cast<Code>(number);
        return true;
    }

    template <class T>
    std::optional<T> As() const {
        T value{};
        if (!Get(value)) return std::nullopt;
        return value;
    }

    /// Null for a value of another type. These read a shared value in place, without a copy.
    const TDbXDataMap* AsMap() const;
    const List* AsList() const;
    const AcGeMatrix3d* AsMatrix() const;
    const AcGePoint3dArray* AsPoints() const;
    const AcGeDoubleArray* AsReals() const;
    const std::wstring* AsText() const;

    /// Exact, whatever the geometric tolerance.
    bool operator==(const TXData& other) const;

private:
    friend class TDbXDataMap;

    template <class T>
    using Shared = std::shared_ptr<T>;

    template <class T>
    const T* Boxed() const;
    /// The list, made first when this is none, and no longer shared with any copy.
    List& OwnList();

    std::variant<std::monostate, int, double, AcGePoint3d, AcDbObjectId, Shared<std::wstring>, Shared<AcGeMatrix3d>,
                 Shared<AcGePoint3dArray>, Shared<AcGeDoubleArray>, Shared<TDbXDataMap>, Shared<List>>
        value_;
};
