// Reads a script: a sequence of JSON objects, with comments between and within them.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "script/json_view.h"

namespace cadhost {

/// Reads no further than the end of each step, so a program that feeds a pipe can wait for each answer.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& input) : input_(input) {}

    /// Empty at the end of the script. Throws a `StepError` where the script is not JSON.
    std::optional<JsonView> Next();

    /// The line on which the step read last begins, from 1, or where it stops being JSON.
    int Line() const { return stepLine_; }

private:
    JsonView Parse();
    int Take();
    void TakeString();
    void TakeComment();

    std::istream& input_;
    std::string text_;
    int line_ = 1;
    int stepLine_ = 1;
};

}  // namespace cadhost
