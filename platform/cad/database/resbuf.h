// Chains of typed values: extended data, selection filters, system variables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "cad/geometry/point.h"

/// `restype` is a DXF group code or one of the editor's result types, and says which member holds the value.
struct resbuf {
    struct Value {
        std::int32_t rint = 0;
        double rreal = 0;
        AcGePoint3d rpoint;
        std::wstring rstring;  ///< Also handles (1005) and binary chunks (1004), as the hexadecimal text of DXF.
    };

    resbuf() = default;
    explicit resbuf(int type) : restype(type) {}
    resbuf(int type, std::int32_t value) : restype(type), resval{.rint = value} {}
    resbuf(int type, double value) : restype(type), resval{.rreal = value} {}
    resbuf(int type, const AcGePoint3d& value) : restype(type), resval{.rpoint = value} {}
    resbuf(int type, std::wstring_view value) : restype(type), resval{.rstring = std::wstring(value)} {}

    resbuf* rbnext = nullptr;
    int restype = 0;
    Value resval;
};

namespace AcDb {

inline constexpr int kDxfXdAsciiString = 1000;
inline constexpr int kDxfRegAppName = 1001;

}  // namespace AcDb

/// Frees a whole chain; harmless for null.
void acutRelRb(resbuf* chain);

struct ResbufDeleter {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
using ResbufPtr = std::unique_ptr<resbuf, ResbufDeleter>;

/// A chain of copies: `MakeResbufChain({{1001, L"App"}, {1000, L"text"}})`.
ResbufPtr MakeResbufChain(const resbuf* items, std::size_t count);
inline ResbufPtr MakeResbufChain(std::initializer_list<resbuf> items) {
    return MakeResbufChain(items.begin(), items.size());
}
