// cadhost as a program: scripts in, lines of JSON and an exit status out.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/console_test.h"
#include "system/file_io.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Program : public ConsoleTest {
protected:
    /// The script is in the file "script.json" and on standard input.
    /// A `limit` before the program bounds its address space (`ulimit -v`, in KiB). The program runs without the power
    /// to pass over permissions, which root has.
    int Launch(const std::string& arguments, const std::string& script, const std::string& limit = "") {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the shell starts.
        std::ofstream(TempPath("script.json")) << script;
        // Root without this capability is held to the permissions of a folder like any other user,
        // which the test of the locked folder needs.
        const std::string program =
            std::string(geteuid() == 0 ? "setpriv --bounding-set=-dac_override " : "") + CADHOST_PATH + " " + arguments;
        const std::string bound = limit.empty() ? "" : "ulimit -v " + limit + " && ";
        // The shell changes into the temporary folder first, so relative paths in scripts and
        // arguments, and the files out and err, all lie there. The limit is set in this same shell
        // and ends with it.
        const int status =
            std::system(Fill("cd $1 && $2$3 <script.json >out 2>err", TempPath(""), bound, program).c_str());
        std::ifstream out(TempPath("out"));
        // A test may launch several times, and each launch has to show its own answers alone.
        answers_.clear();
        text_.clear();
        for (std::string line; std::getline(out, line);) {
            text_ += line + '\n';
            // Help and version texts are not JSON; they are kept in the text but not parsed.
            if (!line.starts_with('{')) continue;
            answers_.push_back(JsonView::Parse(line));
        }
        // No test expects -1, so a shell that was ended by a signal fails the comparison of the
        // exit status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<JsonView> answers_;
    std::string text_;  ///< all that came out
};

TEST_F(Program, RunsSeveralScriptsInOneDrawing) {
    const char* script = R"(// A comment with a { brace.
        {"do": "add", "primitive": {"type": "text", "text": "a } \" // b", // and one within a step }
                                    "at": [0, 0, 0], "height": 1}}{"do": "ask", "what": "objects"} // the end)";
    ASSERT_EQ(Launch("--time script.json -", script), 0);
    // Two steps, read once from the file and once from standard input, give four answers. The last
    // one lists two texts, which shows that the second script found what the first had added.
    ASSERT_EQ(answers_.size(), 4);
    EXPECT_EQ(answers_[3]["value"].size(), 2);
    // An object that was given no name goes by a number sign and its handle.
    EXPECT_EQ(answers_[3]["value"][0]["id"].Text(), "#" + answers_[0]["handle"].Text());
    EXPECT_GE(answers_[0]["ms"].Real(), 0);
}

TEST_F(Program, AFailedStepNamesItsLineAndEndsTheRunUnlessToldToGoOn) {
    const char* script = "{\"do\": \"new\"}\n\n{\"do\":\n\"fly\"}\n{\"do\": \"new\"}";
    const auto ok = JsonNear(R"({"ok": true})");
    const auto failed = JsonNear(R"({"ok": false, "error": "script.json:3: unknown step \"fly\""})");
    // Two answers mean that neither the last step of the first script nor the whole second script
    // was run. Going on, below, answers the last step too but still exits with 1.
    EXPECT_EQ(Launch("script.json script.json", script), 1);
    EXPECT_THAT(answers_, ElementsAre(ok, failed));
    EXPECT_EQ(Launch("--keep-going script.json", script), 1);
    EXPECT_THAT(answers_, ElementsAre(ok, failed, ok));
}

TEST_F(Program, WhatIsNotJsonIsNamedByTheLineThatGoesWrong) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\"do\": \"add\",\n \"as\": \"a\",,\n \"class\": \"TDbEntity\"}", "script.json:3: not JSON"},
        {"{\"do\": \"layer\",\n \"name\": \"a\xFF\"}",
         "script.json:3: not JSON: syntax error while parsing value - invalid string: ill-formed UTF-8"},
        {"{\"do\": \"new\",\n /x\n}", "script.json:3: not JSON: a comment"},
        {"{\"do\": \"add\", \"as\": \"a\",\n \"class\": \"TDbEntity\", \"map\": {\n}\n",
         "script.json:2: not JSON: the script ends before this step does"},
    };
    for (const auto& [script, error] : cases) {
        EXPECT_EQ(Launch("script.json", "{\"do\": \"new\"}\n" + script), 2) << script;
        ASSERT_EQ(answers_.size(), 2) << script;
        EXPECT_THAT(answers_[1]["error"].Text(), HasSubstr(error)) << script;
    }
}

TEST_F(Program, HelpAndVersionAnswerWithoutAScript) {
    for (const char* arguments : {"--help", "-h", "--help script.json"}) {
        EXPECT_EQ(Launch(arguments, ""), 0) << arguments;
        EXPECT_THAT(text_, HasSubstr("Usage:")) << arguments;
        EXPECT_THAT(text_, HasSubstr("--version")) << arguments;
        // Help given together with a script leaves the script unrun.
        EXPECT_TRUE(answers_.empty()) << arguments;
    }
    EXPECT_EQ(Launch("--version", ""), 0);
    EXPECT_EQ(text_, "cadhost " CADHOST_VERSION "\n");
}

TEST_F(Program, BadUsageAndWhatIsNotJsonExitWithTwo) {
    for (const char* arguments : {"", "--fast script.json", "script.json missing.json"}) {
        EXPECT_EQ(Launch(arguments, R"({"do": "new"})"), 2) << arguments;
        // No answer at all, also for the missing second script: it is noticed before the first one
        // is run.
        EXPECT_TRUE(answers_.empty());
    }
    // Among these, an empty list is JSON but no step, 1e999 is too large for a double, and the
    // last is nested 100000 deep.
    const std::string scripts[] = {"hello",
                                   "[]",
                                   R"({"do": "new")",
                                   R"({"do": new})",
                                   R"({"a": 1e999})",
                                   "{\"a\": \"\xFF\"}",
                                   "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"};
    for (const std::string& script : scripts) {
        EXPECT_EQ(Launch("--keep-going -", "\n" + script), 2) << script.substr(0, 20);
        ASSERT_EQ(answers_.size(), 1);
        EXPECT_THAT(answers_[0]["error"].Text(), HasSubstr("standard input:2: not JSON"));
    }
}

}  // namespace

TEST_F(Program, AnArrayIsBoundedAndOneThatRunsOutOfMemoryIsTakenBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit in a small address space";
#endif
    // 2147483647 objects is all that model space holds. Just under that, the copies fill the 700 MB long before the
    // count is reached; the drawing then goes on as it was, and saves.
    const char* script = R"(
        {"do": "add", "as": "a", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
         "Start": [0, 0, 3000], "End": [4000, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}}
        {"do": "array", "of": "a", "by": [0, 1000, 0], "count": 2147483647}
        {"do": "array", "of": "a", "by": [0, 1000, 0], "count": 2147483645}
        {"do": "ask", "what": "objects"}
        {"do": "save", "path": "kept.drw"}
        {"do": "array", "of": "a", "by": [0, 1000, 0], "count": 2}
        {"do": "undo"}
        {"do": "open", "path": "kept.drw"}
        {"do": "ask", "what": "objects"})";
    EXPECT_EQ(Launch("--keep-going script.json", script, "700000"), 1);
    const auto ok = JsonNear(R"({"ok": true})");
    const auto onlyA = JsonNear(R"({"ok": true, "value": [{"id": "a", "class": "TDbHvacDuct"}]})");
    // The drawing holds one object already, so the first array may add 2147483646 at most and is
    // refused for one too many; the second asks for one fewer than that and fails on memory
    // instead. The later array and its undo show that editing still works, and the saved file,
    // written before them, holds the duct alone.
    EXPECT_THAT(answers_,
                ElementsAre(JsonNear(R"({"ok": true, "handle": "E"})"),
                            JsonNear(R"x({"ok": false, "error": "script.json:4: 2147483647 copies of 1 objects )x"
                                     R"x(are more than the drawing can hold (2147483646 more)"})x"),
                            JsonNear(R"({"ok": false, "error": "script.json:5: array ran out of memory and was taken )"
                                     R"(back; the drawing is as it was"})"),
                            onlyA, ok, ok, ok, ok, onlyA));
}

TEST_F(Program, ASaveIntoAFolderThatCannotBeWrittenNamesTheFolder) {
    const std::string folder = TempPath("locked");
    // Mode 0555 lets the folder be entered and listed but takes no new files.
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    const char* script = R"({"do": "save", "path": "locked/a.drw"} {"do": "plot", "path": "locked/a.svg"})";
    EXPECT_EQ(Launch("--keep-going script.json", script), 1);
    const std::string cause = "the folder \"" + folder + "\" cannot be written to (Permission denied)";
    ASSERT_EQ(answers_.size(), 2);
    EXPECT_EQ(answers_[0]["error"].Text(), "script.json:1: cannot save \"locked/a.drw\": " + cause);
    EXPECT_EQ(answers_[1]["error"].Text(), "script.json:1: cannot write \"locked/a.svg\": " + cause);
    // Without the right to write, nothing in the folder could be removed afterwards.
    chmod(folder.c_str(), 0755);
}
