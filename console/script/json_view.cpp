/*
 * Gives checked, typed access to JSON, and throws a StepError when a value is not what the caller
 * asked for. Parse makes the first view, and looking up fields or items makes further views of
 * parts of the same document. All of them share ownership of the whole, so a part stays valid
 * after the view it came from is gone, and no JSON is copied. The readers check with Require
 * before they convert, and each view carries a field name so that the complaint can say where the
 * value stood.
 */
#include "script/json_view.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "cad/geometry/matrix.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

// Matches whole words only: "R" is not found in "R2 x". Repeated spaces give empty words, which
// are skipped.
bool HasWord(std::string_view words, std::string_view word) {
    while (!words.empty()) {
        const std::size_t end = std::min(words.find(' '), words.size());
        if (end > 0 && words.substr(0, end) == word) return true;
        // The last word has no space after it, so the step is cut to what remains.
        words.remove_prefix(std::min(end + 1, words.size()));
    }
    return false;
}

bool AreEqual(const Json& a, const Json& b) {
    // Plain values go to the library's comparison, which takes 1 and 1.0 as equal although their
    // types differ.
    if (!a.is_structured() || a.type() != b.type()) return a == b;
    if (a.is_array()) return std::equal(a.begin(), a.end(), b.begin(), b.end(), AreEqual);
    for (const auto& [name, value] : a.items()) {
        // The order of the fields does not matter. The name must be looked up first, because
        // reading an absent field of a constant object is undefined.
        if (!b.contains(name) || !AreEqual(value, b[name])) return false;
    }
    // Every field of `a` is in `b` by now, so equal counts mean that `b` has no others.
    return a.size() == b.size();
}

/// Builds the value as the library's own parser does, and bounds its depth on the way, since copying and printing
/// JSON recurse. (The library's parser that takes a callback for this looks through the enclosing list or object at
/// the end of each object, which makes a long list of objects cost the square of its length.)
class BoundedParser {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit BoundedParser(Json& json) : dom_(json) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) { return dom_.number_float(value, text); }
    bool string(Json::string_t& value) { return dom_.string(value); }
    bool binary(Json::binary_t& value) { return dom_.binary(value); }
    bool key(Json::string_t& value) { return dom_.key(value); }
    // The depth is checked before the library's builder opens the object, so nothing deeper than
    // the limit is ever built.
    bool start_object(std::size_t size) { return Enter() && dom_.start_object(size); }
    bool end_object() { return Leave() && dom_.end_object(); }
    bool start_array(std::size_t size) { return Enter() && dom_.start_array(size); }
    bool end_array() { return Leave() && dom_.end_array(); }
    template <class Error>
    bool parse_error(std::size_t position, const std::string& lastToken, const Error& error) {
        // The builder throws here, and Parse turns that exception into its own error.
        return dom_.parse_error(position, lastToken, error);
    }

private:
    /// Lists and objects within one another.
    static constexpr int kDeepestNesting = 64;

    bool Enter() {
        // The 64th level is still accepted; the 65th ends the parse.
        if (++depth_ > kDeepestNesting) throw StepError("not JSON: nested too deeply");
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    Dom dom_;
    int depth_ = 0;
};

}  // namespace

JsonView::JsonView(Json json) : json_(std::make_shared<const Json>(std::move(json))) {}

// The pointer shares ownership of the whole document but points at the part, so `part` must lie
// inside that document.
JsonView::JsonView(const JsonView& whole, const Json& part, std::string name)
    : json_(whole.json_, &part), name_(std::move(name)) {}

JsonView JsonView::Parse(std::string_view text) {
    try {
        Json json;
        BoundedParser parser(json);
        // The first flag demands that nothing follows the value, and the second skips comments.
        Json::sax_parse(text, &parser, Json::input_format_t::json, true, true);
        return JsonView(std::move(json));
    } catch (const Json::exception& error) {
        // The library's message opens with its own error number, and a line that is not the script's.
        const std::string_view message = error.what();
        // A syntax error's text starts after the first ": ", and that of a number out of range
        // after "] ". A mark that is not found gives npos, the largest value, so min picks the one
        // that is there. With neither, the message stays whole.
        const std::size_t start = std::min(message.find(": "), message.find("] ", message.find("range")));
        // Only a syntax error knows its byte. For the rest, such as a number too large for a
        // double, the end of the text stands in.
        const auto* parseError = dynamic_cast<const Json::parse_error*>(&error);
        throw NotJsonError("not JSON: " + std::string(message.substr(start == message.npos ? 0 : start + 2)),
                           parseError ? parseError->byte : text.size());
    }
}

JsonView JsonView::operator[](std::string_view field) const {
    if (auto found = Find(field)) return *found;
    throw StepError("missing field " + Quoted(field));
}

JsonView JsonView::operator[](std::size_t index) const {
    Require(IsList(), "a list");
    if (index >= size()) Reject("has no element " + std::to_string(index));
    // An element keeps the name of its list, so a complaint about it names the field that holds
    // the list.
    return {*this, (*json_)[index], name_};
}

std::optional<JsonView> JsonView::Find(std::string_view field) const {
    Require(json_->is_object(), "an object");
    const auto found = json_->find(std::string(field));
    // Only an absent field gives nothing; one that holds null gives a view of null.
    if (found == json_->end()) return std::nullopt;
    return JsonView(*this, *found, found.key());
}

void JsonView::AllowFields(std::string_view allowed) const {
    for (const JsonView& field : Fields()) {
        if (!HasWord(allowed, field.name_)) throw StepError("unknown field " + Quoted(field.name_));
    }
}

std::size_t JsonView::size() const {
    // The library gives a number or a string the size 1, so these are refused before it is asked.
    Require(json_->is_structured(), "a list or an object");
    return json_->size();
}

std::vector<JsonView> JsonView::Items(std::optional<std::size_t> count) const {
    Require(IsList(), "a list");
    if (count && size() != *count) Require(false, "a list of " + std::to_string(*count));
    std::vector<JsonView> items;
    items.reserve(size());
    for (const Json& item : *json_) items.push_back({*this, item, name_});
    return items;
}

std::vector<JsonView> JsonView::OneOrMany() const {
    // Lets a script write 5 for [5]. An empty list gives no items.
    return IsList() ? Items() : std::vector{*this};
}

std::vector<JsonView> JsonView::Fields() const {
    Require(json_->is_object(), "an object");
    std::vector<JsonView> fields;
    fields.reserve(size());
    for (auto field = json_->begin(); field != json_->end(); ++field) fields.push_back({*this, *field, field.key()});
    return fields;
}

bool JsonView::IsNull() const {
    return json_->is_null();
}

bool JsonView::IsInt() const {
    // Goes by how the number is written: 3 is an integer, 3.0 is not.
    return json_->is_number_integer();
}

bool JsonView::IsNumber() const {
    return json_->is_number();
}

bool JsonView::IsText() const {
    return json_->is_string();
}

bool JsonView::IsList() const {
    return json_->is_array();
}

bool JsonView::Bool() const {
    Require(json_->is_boolean(), "true or false");
    return json_->get<bool>();
}

int JsonView::Int() const {
    using Limits = std::numeric_limits<int>;
    // A double holds every 32-bit integer exactly, so the limits compare without rounding. IsInt
    // comes first, so that text is reported as not an integer rather than by Real as not a number.
    Require(IsInt() && Real() >= Limits::min() && Real() <= Limits::max(), "a 32-bit integer");
    return json_->get<int>();
}

double JsonView::Real() const {
    Require(IsNumber(), "a number");
    return json_->get<double>();
}

std::string JsonView::Text() const {
    Require(IsText(), "a string");
    return json_->get<std::string>();
}

std::wstring JsonView::WideText() const {
    return FromUtf8(Text());
}

AcGePoint3d JsonView::Point() const {
    const Json& json = *json_;
    // The size is tested before the elements, because reading past the end of a constant list is
    // undefined.
    Require(IsList() && json.size() == 3 && json[0].is_number() && json[1].is_number() && json[2].is_number(),
            "three coordinates");
    return {json[0].get<double>(), json[1].get<double>(), json[2].get<double>()};
}

AcGeVector3d JsonView::Direction() const {
    // Refuses a vector too short to point anywhere. The length is otherwise kept as given, not
    // brought to 1.
    Require(Vector().length() > kNegligibleLength, "a direction");
    return Vector();
}

double JsonView::Positive() const {
    Require(Real() > 0, "positive");
    return Real();
}

std::vector<double> JsonView::Reals(std::optional<std::size_t> count) const {
    std::vector<double> reals;
    for (const JsonView& item : Items(count)) reals.push_back(item.Real());
    return reals;
}

std::vector<AcGePoint3d> JsonView::Points(std::optional<std::size_t> count) const {
    std::vector<AcGePoint3d> points;
    for (const JsonView& item : Items(count)) points.push_back(item.Point());
    return points;
}

AcGeMatrix3d JsonView::Matrix() const {
    const std::vector<double> entries = Reals(16);
    AcGeMatrix3d matrix;
    // The entries run row by row: entry 7 goes to row 1, column 3, both counted from 0.
    for (int i = 0; i < 16; ++i) matrix(i / 4, i % 4) = entries[i];
    return matrix;
}

void JsonView::Reject(std::string_view complaint) const {
    throw StepError((name_.empty() ? "the value" : Quoted(name_)) + " " + std::string(complaint));
}

void JsonView::Require(bool holds, std::string_view type) const {
    constexpr std::size_t kLongestQuote = 60;
    if (holds) return;
    // Reached only on failure, so a check that holds never pays for printing the value.
    const std::string found = Dump();
    // A field R that holds "x" gives: "R" must be a number, not "x". A value that prints longer
    // than 60 bytes is left out of the message.
    Reject("must be " + std::string(type) + (found.size() <= kLongestQuote ? ", not " + found : ""));
}

std::string JsonView::Dump() const {
    // Prints on a single line, which keeps each answer of a script on its own line. Invalid UTF-8
    // is replaced, where the library's default would throw.
    return json_->dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool JsonView::operator==(const JsonView& other) const {
    // Compares values only; the names under which the views were found play no part.
    return AreEqual(*json_, *other.json_);
}

std::ostream& operator<<(std::ostream& stream, const JsonView& json) {
    return stream << json.Dump();
}

std::string Quoted(std::string_view text) {
    return std::string(1, '"').append(text).append(1, '"');
}

}  // namespace cadhost
