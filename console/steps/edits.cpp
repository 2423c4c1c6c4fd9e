// The steps that are the host's own editing commands.
#include "cad/editor/edits.h"

#include <fmt/core.h>

#include "cad/geometry/angles.h"
#include "steps/step.h"

namespace cadhost {
namespace {

// Turns each editing step of a script into one call of an edit function. A handler reads its
// arguments from the step, passes step.End() along with them and hands the edit::Result to Finish,
// which raises a StepError or passes the status on to Check. Steps that can name their new objects
// go through FinishAndName, so names are given only once Finish has returned. The table at the end
// ties step names to handlers.
void Finish(const Step& step, const edit::Result& result) {
    // The edit's own message comes first, as it says more than a status; a failure without one
    // falls through to the tests below.
    if (!result && !result.message.empty()) throw StepError(result.message);
    if (result.status == Acad::eOutOfMemory) {
        throw StepError(step["do"].Text() + " ran out of memory and was taken back; the drawing is as it was");
    }
    Check(result.status, step["do"].Text());
}

/// The names in "as", which must be `count` when there are any.
std::vector<std::string> NewNames(const Step& step, std::optional<std::size_t> count = {}) {
    const auto given = step.Find("as");
    if (!given) return {};
    std::vector<std::string> names;
    // Callers read the names before they run the edit, so a name or count that is rejected stops
    // the step before anything is edited.
    for (const JsonView& name : given->OneOrMany()) names.push_back(NewName(name));
    // With three objects selected, two names are rejected; leaving out "as" altogether is accepted
    // above, whatever the count.
    if (count && names.size() != *count) given->Reject("must have one name for each object");
    return names;
}

void FinishAndName(const Step& step, const edit::Result& result, const std::vector<std::string>& names) {
    Finish(step, result);
    // Names and created objects are paired by position up to the shorter list: two names and three
    // new objects leave the third unnamed.
    for (int i = 0; i < result.created.length() && i < std::ssize(names); ++i) {
        step.session.GiveName(names[i], result.created[i]);
    }
}

template <auto copy>
void Duplicate(const Step& step) {
    const edit::Ids ids = step.Selection();
    // The selection's size is the count here, because one name belongs to each object copied.
    const std::vector<std::string> names = NewNames(step, ids.size());
    FinishAndName(step, copy(ids, step["by"].Vector(), step.End()), names);
}

void Break(const Step& step) {
    // No count is passed, since how many objects a break creates is known only from its result.
    const std::vector<std::string> names = NewNames(step);
    FinishAndName(step, edit::Break(step.OneObject(), step["at"].Points(), step.End()), names);
}

/// `points` names what "index" counts, and `question` the "what" of "ask" that lists them.
template <auto drag>
void Drag(const Step& step, std::string_view points, std::string_view question) {
    std::vector<int> indices;
    for (const JsonView& index : step["index"].OneOrMany()) indices.push_back(index.Int());
    const edit::Result result = drag(step.Selection(), indices, step["by"].Vector(), step.End());
    // Caught ahead of Finish so that the error points at the "index" field and tells the user
    // where to look up valid numbers.
    if (result.status == Acad::eInvalidIndex) {
        step["index"].Reject(
            fmt::format(R"(is not among an object's {} (ask "{}" lists them, from 0))", points, question));
    }
    Finish(step, result);
}

void Grip(const Step& step) {
    Drag<edit::Grip>(step, "grips", "grips");
}

void Stretch(const Step& step) {
    // The two words differ here: the first is for the reader of the message, the second is what
    // "ask" takes.
    Drag<edit::Stretch>(step, "stretch points", "stretchPoints");
}

void Move(const Step& step) {
    Finish(step, edit::Move(step.Selection(), step["by"].Vector(), step.End()));
}

void Array(const Step& step) {
    Finish(step, edit::Array(step.Selection(), step["by"].Vector(), step["count"].Int(), step.End()));
}

void Rotate(const Step& step) {
    // Without "axis" the turn is about the Z axis, that is, within the XY plane.
    const AcGeVector3d axis = step.Find("axis") ? step["axis"].Direction() : AcGeVector3d::kZAxis;
    // Scripts give degrees and the edit takes radians: 90 becomes about 1.5708.
    const double angle = Radians(step["degrees"].Real());
    Finish(step, edit::Rotate(step.Selection(), step["about"].Point(), angle, axis, step.End()));
}

void Mirror(const Step& step) {
    Finish(step, edit::Mirror(step.Selection(), step["about"].Point(), step["normal"].Direction(), step.End()));
}

void Scale(const Step& step) {
    Finish(step, edit::Scale(step.Selection(), step["about"].Point(), step["factor"].Positive(), step.End()));
}

void Extend(const Step& step) {
    // A missing "start" counts as false.
    const bool atStart = step.Find("start") && step["start"].Bool();
    Finish(step, edit::Extend(step.Selection(), atStart, step["to"].Point(), step.End()));
}

template <auto command>
void OnSelection(const Step& step) {
    Finish(step, command(step.Selection(), step.End()));
}

void MatchProperties(const Step& step) {
    // "at" takes precedence: when it is given, "from" is not read.
    if (const auto at = step.Find("at"))
        return Finish(step, edit::MatchPropertiesAt(at->Point(), step.Selection(), step.End()));
    Finish(step, edit::MatchProperties(step.session.Object(step["from"]), step.Selection(), step.End()));
}

void Wblock(const Step& step) {
    Finish(step, edit::Wblock(step.Selection(), step["path"].Text(), step.End()));
}

template <auto travel>
void History(const Step& step) {
    const edit::Result result = travel(step.End());
    // Handled before Finish to give a plain sentence, such as "there is nothing to undo".
    if (result.status == Acad::eNotApplicable) throw StepError("there is nothing to " + step["do"].Text());
    Finish(step, result);
}

void Command(const Step& step) {
    Finish(step, edit::Command(step["name"].WideText(), step.End()));
}

// The middle text lists the fields a handler reads; "end" stands in every row because every
// handler passes step.End().
constexpr StepKind kSteps[] = {
    {"move", "of by end", Move},
    {"copy", "of by as end", Duplicate<edit::Copy>},
    {"paste", "of by as end", Duplicate<edit::Paste>},
    {"array", "of by count end", Array},
    {"rotate", "of about degrees axis end", Rotate},
    {"mirror", "of about normal end", Mirror},
    {"scale", "of about factor end", Scale},
    {"grip", "of index by end", Grip},
    {"stretch", "of index by end", Stretch},
    {"break", "of at as end", Break},
    {"extend", "of start to end", Extend},
    {"erase", "of end", OnSelection<edit::Erase>},
    {"explode", "of end", OnSelection<edit::Explode>},
    {"matchprop", "from at of end", MatchProperties},
    {"wblock", "of path end", Wblock},
    {"undo", "end", History<edit::Undo>},
    {"redo", "end", History<edit::Redo>},
    {"command", "name end", Command},
};

}  // namespace

StepTable EditSteps() {
    return kSteps;
}

}  // namespace cadhost
