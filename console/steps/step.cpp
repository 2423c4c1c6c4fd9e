/*
 * Merges the step tables of all subjects into one list, picks the row that "do" names, checks the
 * fields and runs it. Steps that work as a host command pass their body to AsCommand, which brings
 * an exception out past the host.
 */
#include "steps/step.h"

#include <exception>

#include "system/utf8.h"

namespace cadhost {
namespace {

std::vector<StepKind> AllSteps() {
    std::vector<StepKind> all;
    for (const StepTable table : {AskSteps(), ObjectSteps(), EditSteps(), PropertySteps(), FileSteps(), SettingSteps(),
                                  TableSteps(), LabelSteps()}) {
        all.insert(all.end(), table.begin(), table.end());
    }
    return all;
}

}  // namespace

AcDbObjectId Step::OneObject() const {
    const AcDbObjectIdArray ids = Selection();
    if (ids.length() != 1) fields["of"].Reject("must name one object");
    return ids.first();
}

CommandEnd Step::End() const {
    struct Ending {
        std::string_view name;
        CommandEnd end;
    };
    static constexpr Ending kEndings[] = {{"cancel", CommandEnd::kCancel}, {"fail", CommandEnd::kFail}};
    const auto end = Find("end");
    return end ? RowNamed(kEndings, *end, "end").end : CommandEnd::kNormal;
}

void Step::AsCommand(const wchar_t* name, const AcDbObjectIdArray& selection, const std::function<void()>& work) const {
    // No exception may cross the host, so it is carried round.
    std::exception_ptr failure;
    const auto guardedWork = [&] {
        try {
            work();
            return Acad::eOk;
        } catch (...) {
            failure = std::current_exception();
            return Acad::eInvalidInput;
        }
    };
    // End() is evaluated before the command starts, so a throw over a bad "end" comes before any
    // work.
    const Acad::ErrorStatus status = RunCommand(name, selection, guardedWork, End());
    // Comes before the status check, so the step reports its own error and not the general
    // eInvalidInput.
    if (failure) std::rethrow_exception(failure);
    Check(status, ToUtf8(name));
}

void RunStep(const Step& step) {
    static const std::vector<StepKind> kSteps = AllSteps();
    const StepKind& kind = RowNamed(kSteps, step["do"], "step");
    // Rows leave out "do"; for "of end" the allowed fields become "do of end".
    step.fields.AllowFields(std::string("do ").append(kind.fields));
    kind.run(step);
}

}  // namespace cadhost
