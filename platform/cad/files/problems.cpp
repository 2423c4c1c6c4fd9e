/*
 * Builds the wording of warnings and failures met while reading a file. Warnings are keyed by
 * their full text, so equal texts merge into one entry with a count. The bracket functions
 * normalise a group's word with HeadBrackets::Opening, and the wording then depends on whether the
 * group belongs to the host or to another application.
 */
#include "cad/files/problems.h"

#include <fmt/format.h>

#include <algorithm>

#include "cad/database/filer.h"
#include "cad/database/head_brackets.h"
#include "system/utf8.h"

// The map sorts by text, so the lines come out in that order and not in the order they were added.
std::vector<std::string> Warnings::Lines() const {
    std::vector<std::string> lines;
    for (const auto& [text, count] : counts_) {
        lines.push_back(count == 1 ? text : fmt::format("{} ({} times)", text, count));
    }
    return lines;
}

// The match is against the bare text, without the "(3 times)" that Lines appends, and a matching
// entry goes with its whole count.
void Warnings::Withdraw(std::string_view start, std::string_view end) {
    std::erase_if(counts_,
                  [&](const auto& each) { return each.first.starts_with(start) && each.first.ends_with(end); });
}

std::string HandleText(AcDbHandle handle) {
    return fmt::format("{:X}", handle);
}

// The limit counts bytes, not characters: 61 bytes give the first 60 and then "...".
std::string Excerpt(std::string_view bytes) {
    constexpr std::size_t kLongest = 60;
    std::wstring text = FromUtf8(bytes.substr(0, kLongest));
    // Control characters are replaced after decoding, because the bytes 0x80 to 0x9F also occur
    // inside ordinary UTF-8 characters.
    std::ranges::replace_if(
        text, [](wchar_t c) { return c < L' ' || (c >= 0x7F && c < 0xA0); }, L'?');
    return ToUtf8(text) + (bytes.size() > kLongest ? "..." : "");
}

bool IsOtherApplicationsGroup(std::string_view opening) {
    // A word that lost its "{" still opens a bracket to the reader, which passes over what follows it up to a "}".
    const std::string_view word = HeadBrackets::Opening(opening);
    return !word.empty() && word != "}" && !HeadBrackets::HoldsOnlyIds(word);
}

std::string ApplicationGroupOf(std::string_view opening, std::string_view record) {
    if (!opening.starts_with('{')) {
        return fmt::format(
            "the group 102 \"{}\" of {}, which lacks the \"{{\" of an application group, and what "
            "follows it up to a group 102 \"}}\"",
            Excerpt(opening), record);
    }
    const std::string_view name = opening.substr(1);
    if (name.empty()) return fmt::format("the unnamed application group of {}", record);
    return fmt::format("the application group {} of {}", Excerpt(name), record);
}

std::string UnclosedBracket(std::string_view word, std::string_view opening, std::string_view before, int code,
                            bool isKept) {
    constexpr int kOwner = 330;
    const std::string where = before.empty() ? "where the record ends" : fmt::format("before group {}", before);
    // With no group before which the bracket ends, the code plays no part.
    const std::string_view what = before.empty()   ? ""
                                  : code == kOwner ? ", the record's owner, which follows its brackets"
                                                   : ", which it cannot hold";
    // The normalised word decides here, so a host bracket that lost its "{" still gets the host's
    // wording, and isKept does not matter for it.
    if (!IsOtherApplicationsGroup(HeadBrackets::Opening(word))) {
        return fmt::format("its bracket {} lacks its \"}}\" {}{}; it is read as closed there", opening, where, what);
    }
    const std::string_view lost = isKept ? "" : ", and what it holds is not kept";
    if (!word.starts_with('{')) {
        return fmt::format(
            "its group {}, which lacks the \"{{\" of an application group, has no \"}}\" {}{}; it is read as another "
            "application's group, closed there{}",
            opening, where, what, lost);
    }
    return fmt::format("its bracket {} lacks its \"}}\" {}{}; it is read as closed there{}", opening, where, what,
                       lost);
}

std::string OpeningLost(std::string_view word, std::string_view opening) {
    const std::string_view whole = HeadBrackets::Opening(word);
    // Only a word that Opening changes gets a warning: ACAD_REACTORS becomes {ACAD_REACTORS and is
    // reported as the reactors.
    if (whole == word) return {};
    return fmt::format("its group {} lacks the \"{{\" of the bracket of its {}; it is read as that bracket", opening,
                       whole == "{ACAD_REACTORS" ? "reactors" : "extension dictionary");
}

std::string FailureText(const AcDbFiler& filer, Acad::ErrorStatus status) {
    if (!filer.errorMessage().empty()) return ToUtf8(filer.errorMessage());
    return ToUtf8(acadErrorStatusText(status));
}
