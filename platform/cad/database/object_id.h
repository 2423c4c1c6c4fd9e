// The two names of a database object: its id, good while the drawing is open, and its handle, good in files.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "system/arrays.h"

class AcDbDatabase;
class AcRxClass;

/// Unique within one drawing and kept over save and open; 0 is no handle.
using AcDbHandle = std::uint64_t;

/// A small number, unique across drawings and never used twice. Any number is safe to ask about and to open.
class AcDbObjectId {
public:
    static const AcDbObjectId kNull;

    constexpr AcDbObjectId() = default;

    constexpr bool isNull() const { return number_ == 0; }
    constexpr void setNull() { number_ = 0; }
    /// Whether the id names an object, erased or not, of a drawing that is still open.
    bool isValid() const;
    bool isErased() const;
    /// Valid and not erased.
    bool isLive() const;

    AcDbDatabase* database() const;
    AcDbHandle handle() const;
    /// The class of the object, without opening it; null for an id that is not valid.
    AcRxClass* objectClass() const;

    constexpr std::int64_t asOldId() const { return number_; }
    /// A number that no id can have gives the null id.
    constexpr AcDbObjectId& setFromOldId(std::int64_t number) {
        number_ = number > 0 && number <= UINT32_MAX ? static_cast<std::uint32_t>(number) : 0;
        return *this;
    }

    friend constexpr auto operator<=>(AcDbObjectId, AcDbObjectId) = default;

private:
    std::uint32_t number_ = 0;
};

inline constexpr AcDbObjectId AcDbObjectId::kNull{};

using AcDbObjectIdArray = AcArray<AcDbObjectId>;

template <>
struct std::hash<AcDbObjectId> {
    std::size_t operator()(AcDbObjectId id) const noexcept { return static_cast<std::size_t>(id.asOldId()); }
};
