// What can go wrong with a file: one error that ends the work, and warnings that do not.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/runtime/status.h"

class AcDbFiler;

/// Stays inside this folder: drawing_file.cpp turns it into a report, and no filer throws it through an object's code.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Counts repeats, so that a thousand splines make one warning.
class Warnings {
public:
    void Add(const std::string& text) { ++counts_[text]; }
    void NotKept(const std::string& what) { Add("not kept: " + what); }
    /// Takes back what was said of an object that is then left out: the words that begin and end so.
    void Withdraw(std::string_view start, std::string_view end);
    std::vector<std::string> Lines() const;

private:
    std::map<std::string, std::size_t> counts_;
};

/// Readers refuse a handle above this, which leaves room for every object that can still be added.
inline constexpr AcDbHandle kHighestHandle = AcDbHandle{1} << 62;

/// Hexadecimal, as DXF has it.
std::string HandleText(AcDbHandle handle);

/// A piece of a file, made fit for a message: short, on one line and valid UTF-8.
std::string Excerpt(std::string_view bytes);

/// Whether the word of a group 102 that opens a bracket (`{MYAPP`) opens another application's group, which the host
/// does not keep: any but its own two, the reactors and the extension dictionary, and but the `}` that closes one; one
/// without a name too, and one that lost its `{`.
bool IsOtherApplicationsGroup(std::string_view opening);
/// What a warning calls such a group of a record, by the word that opens it: "the application group MYAPP of LINE", or
/// "the unnamed application group of LINE" for `{` alone, and the group itself with what follows it for a word without
/// its `{`.
std::string ApplicationGroupOf(std::string_view opening, std::string_view record);

/// What a warning says of a bracket of a record's head that lacks its `}`: `word` opens it, `opening` is the group that
/// opens it, with its line, and `before` the group before which it ends, of `code`, or empty where the record ends.
/// Another application's bracket says so, and that what it holds is not kept, but in a record that is (`isKept`).
std::string UnclosedBracket(std::string_view word, std::string_view opening, std::string_view before, int code,
                            bool isKept = false);
/// What a warning says of one of the host's own brackets whose word lost its `{`, or empty for any other word.
std::string OpeningLost(std::string_view word, std::string_view opening);

/// The filer's own message when it has one, else the name of the status.
std::string FailureText(const AcDbFiler& filer, Acad::ErrorStatus status);
