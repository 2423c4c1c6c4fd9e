// Typed reading of JSON, without the cost of including the JSON library.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cad/geometry/point.h"

namespace cadhost {

/// Objects keep their order, as parameter maps do.
using Json = nlohmann::ordered_json;

/// What is wrong with a step, as one sentence for its author.
class StepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A text that is not JSON, and how many of its bytes were read when that was found.
class NotJsonError : public StepError {
public:
    NotJsonError(const std::string& what, std::size_t bytesRead) : StepError(what), bytesRead(bytesRead) {}

    std::size_t bytesRead;
};

/// A read-only JSON value, or a part of one, that knows the name of the field it came from. Cheap to copy. Asking for
/// a part that is missing, or for the wrong type, throws a `StepError` that names the field.
class JsonView {
public:
    explicit JsonView(Json json);
    /// One JSON value, with comments allowed. Throws a `NotJsonError` where the text is not JSON.
    static JsonView Parse(std::string_view text);

    JsonView operator[](std::string_view field) const;
    JsonView operator[](std::size_t index) const;
    std::optional<JsonView> Find(std::string_view field) const;
    bool Has(std::string_view field) const { return Find(field).has_value(); }
    /// Throws unless this is an object whose fields are all among the words of `allowed`.
    void AllowFields(std::string_view allowed) const;

    /// The number of a list's elements or an object's fields.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /// The elements of a list, which must be so many when a count is given.
    std::vector<JsonView> Items(std::optional<std::size_t> count = {}) const;
    /// The elements of a list, or else the value itself.
    std::vector<JsonView> OneOrMany() const;
    /// The fields of an object, each with its `Name`.
    std::vector<JsonView> Fields() const;
    const std::string& Name() const { return name_; }

    bool IsNull() const;
    bool IsInt() const;
    bool IsNumber() const;
    bool IsText() const;
    bool IsList() const;

    bool Bool() const;
    int Int() const;
    /// A real or an int.
    double Real() const;
    std::string Text() const;
    std::wstring WideText() const;
    AcGePoint3d Point() const;
    AcGeVector3d Vector() const { return Point().asVector(); }
    /// A vector that is not zero.
    AcGeVector3d Direction() const;
    /// A real above zero.
    double Positive() const;
    std::vector<double> Reals(std::optional<std::size_t> count = {}) const;
    std::vector<AcGePoint3d> Points(std::optional<std::size_t> count = {}) const;
    /// Sixteen reals, row by row.
    AcGeMatrix3d Matrix() const;

    /// Throws: `Reject("must be positive")`.
    [[noreturn]] void Reject(std::string_view complaint) const;

    const Json& Raw() const { return *json_; }
    /// On one line.
    std::string Dump() const;
    /// Exact, but for the order of an object's fields.
    bool operator==(const JsonView& other) const;

private:
    JsonView(const JsonView& whole, const Json& part, std::string name);
    void Require(bool holds, std::string_view type) const;

    std::shared_ptr<const Json> json_;
    std::string name_;
};

std::ostream& operator<<(std::ostream& stream, const JsonView& json);

/// The text between double quotes, for messages.
std::string Quoted(std::string_view text);

/// The row of a table whose `name` the text gives. Throws for a name that no row has.
template <class Table>
const auto& RowNamed(const Table& table, const JsonView& text, std::string_view rowKind) {
    const std::string name = text.Text();
    for (const auto& row : table) {
        if (row.name == name) return row;
    }
    throw StepError("unknown " + std::string(rowKind) + " " + Quoted(name));
}

}  // namespace cadhost
