/*
 * Decides whether a check is waived for an object of a catalogue, from a table whose rows hold
 * four columns: catalogue, objects, checks and reason. ReadExceptions splits the rows into lists
 * of words, IsExcepted matches names against them as shell patterns, and the test checks the table
 * against the real catalogues. The path is relative, so both need the project's root as the
 * working directory.
 */
#include "module/catalogue/exceptions.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "support/catalogue.h"

namespace {

using Words = std::vector<std::string>;

struct Exception {
    std::string line;
    Words catalogue;
    Words objects;
    Words checks;
    Words reason;
};

Words NextColumn(std::istream& row) {
    std::string column;
    std::getline(row, column, '|');
    std::istringstream words(column);
    return {std::istream_iterator<std::string>(words), {}};
}

std::vector<Exception> ReadExceptions() {
    std::ifstream file("tests/module/catalogue/exceptions.txt");
    if (!file) throw std::runtime_error("the table of exceptions cannot be read; tests run from the project's root");
    std::vector<Exception> exceptions;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream row(line);
        // Braced initializers are evaluated from left to right, so the four calls take the columns
        // in order. A column missing at the end of a row comes out empty.
        exceptions.push_back({line, NextColumn(row), NextColumn(row), NextColumn(row), NextColumn(row)});
    }
    return exceptions;
}

// An empty list of patterns matches nothing.
bool Matches(const Words& patterns, const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return fnmatch(pattern.c_str(), name.c_str(), 0) == 0; });
}

TEST(Exceptions, EachNamesObjectsThatExistAndGivesAReason) {
    for (const Exception& exception : ReadExceptions()) {
        // This must stop the test when it fails, since the first word is read below.
        ASSERT_EQ(exception.catalogue.size(), 1) << exception.line;
        EXPECT_FALSE(exception.reason.empty()) << exception.line;
        const Words objects = Catalogue::Named(exception.catalogue[0]).Objects();
        for (const std::string& pattern : exception.objects) {
            const auto isMeant = [&](const std::string& object) { return Matches({pattern}, object); };
            EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), isMeant)) << pattern << " in " << exception.line;
        }
    }
}

}  // namespace

bool IsExcepted(const std::string& catalogue, const std::string& object, const std::string& check) {
    // Read once, at the first call, and kept for the rest of the run.
    static const std::vector<Exception> kExceptions = ReadExceptions();
    return std::any_of(kExceptions.begin(), kExceptions.end(), [&](const Exception& exception) {
        return Matches(exception.catalogue, catalogue) && Matches(exception.objects, object) &&
               Matches(exception.checks, check);
    });
}
