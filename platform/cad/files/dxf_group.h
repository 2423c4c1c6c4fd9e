// The words of DXF: pairs of lines, a group code and a value whose type follows from the code.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cad/database/object_id.h"

/// The codes that mean the same in every record.
namespace dxf {

inline constexpr int kType = 0;
inline constexpr int kName = 2;
inline constexpr int kHandle = 5;
inline constexpr int kLayer = 8;
inline constexpr int kVariable = 9;
inline constexpr int kInPaperSpace = 67;
inline constexpr int kFlags = 70;
inline constexpr int kSubclass = 100;
inline constexpr int kEmbeddedObject = 101;
inline constexpr int kBracket = 102;
inline constexpr int kDimStyleHandle = 105;
inline constexpr int kBinaryChunk = 310;
inline constexpr int kLastBinaryChunk = 319;
inline constexpr int kSoftPointer = 330;
inline constexpr int kSoftOwner = 350;
inline constexpr int kHardOwner = 360;
inline constexpr int kComment = 999;
inline constexpr int kApplication = 1001;
inline constexpr int kXDataHandle = 1005;

}  // namespace dxf

enum class DxfKind { kText, kReal, kInteger, kHandle };

namespace dxf {

inline constexpr int kHighestCode = 1071;

/// The kind of value of each code up to the highest, asked for at every group read.
inline constexpr auto kKinds = [] {
    std::array<DxfKind, kHighestCode + 1> kinds{};
    const auto mark = [&](DxfKind kind, std::initializer_list<std::pair<int, int>> ranges) {
        for (const auto& [first, last] : ranges) std::fill(&kinds[first], &kinds[last] + 1, kind);
    };
    mark(DxfKind::kReal, {{10, 59}, {110, 149}, {210, 239}, {460, 469}, {1010, 1059}});
    mark(DxfKind::kInteger,
         {{60, 99}, {160, 179}, {270, 299}, {370, 389}, {400, 409}, {420, 429}, {440, 459}, {1060, 1071}});
    mark(DxfKind::kHandle, {{5, 5}, {105, 105}, {320, 369}, {390, 399}, {480, 481}, {1005, 1005}});
    return kinds;
}();

}  // namespace dxf

inline DxfKind KindOfGroup(int code) {
    return code >= 0 && code <= dxf::kHighestCode ? dxf::kKinds[code] : DxfKind::kText;
}

/// Whether the code is the x of a point, whose y and z follow under the codes 10 and 20 higher.
inline bool StartsPoint(int code) {
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}
/// Whether the value is the handle of another object of the drawing.
bool IsReference(int code);

/// Sixteen bytes, since a file's groups are all kept while it is read. A scanner takes no longer value for a group.
struct DxfGroup {
    /// The longest value that a group holds.
    static constexpr std::size_t kLongest = UINT32_MAX;

    DxfGroup() = default;
    DxfGroup(int code, std::string_view value)
        : code(code), size_(static_cast<std::uint32_t>(value.size())), data_(value.data()) {}

    int code = 0;

    std::string_view value() const { return {data_, size_}; }

    /// Empty when the value is no such thing. A real is finite.
    std::optional<double> Real() const;
    std::optional<std::int64_t> Integer() const;
    std::optional<AcDbHandle> Handle() const;
    /// Without the blanks around it.
    std::string_view Word() const;
    /// With the escapes resolved: ^J for a line feed, "^ " for a caret, \U+98CE for a character.
    std::wstring Text() const;
    /// The same into `text`, whose room is used again.
    void ReadText(std::wstring& text) const;

    bool IsWellFormed() const;
    /// What is wrong with a group that is not.
    std::string Complaint() const;

private:
    std::uint32_t size_ = 0;
    const char* data_ = nullptr;
};

/// The value that `DxfGroup::Text` reads as this text.
std::string EscapeDxfText(std::wstring_view text);
/// The same at the end of `bytes`.
void AppendEscapedDxfText(std::wstring_view text, std::string& bytes);

/// Walks groups without copying them, passing over comments.
class DxfScanner {
public:
    explicit DxfScanner(std::string_view text) : rest_(text) {}

    /// False at the end of the text, and at a line that should be a group code and is none.
    bool Next(DxfGroup& group);
    /// What has not been read; after `Next` has answered false, empty unless it met a bad line.
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

/// The first group with the code, else one with an empty value.
DxfGroup FindGroup(std::span<const DxfGroup> groups, int code);
