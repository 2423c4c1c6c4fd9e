// The words of DXF: pairs of lines, a group code and a value whose type follows from the code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
inline constexpr int kSoftPointer = 330;
inline constexpr int kSoftOwner = 350;
inline constexpr int kHardOwner = 360;
inline constexpr int kComment = 999;
inline constexpr int kApplication = 1001;
inline constexpr int kXDataHandle = 1005;

}  // namespace dxf

enum class DxfKind { kText, kReal, kInteger, kHandle };

DxfKind KindOfGroup(int code);
/// Whether the code is the x of a point, whose y and z follow under the codes 10 and 20 higher.
bool StartsPoint(int code);
/// Whether the value is the handle of another object of the drawing.
bool IsReference(int code);

struct DxfGroup {
    int code = 0;
    std::string_view value;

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
};

/// The value that `DxfGroup::Text` reads as this text.
std::string EscapeDxfText(std::wstring_view text);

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
