#include "asks/ask.h"

#include <nlohmann/json.hpp>

#include "connection/interfaces_obj.h"
#include "kernel/xdata_map.h"
#include "plot/display.h"
#include "system/utf8.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace cadhost {
namespace {

std::vector<Question> AllQuestions() {
    std::vector<Question> all;
    for (const QuestionTable table :
         {DescriptionQuestions(), ShapeQuestions(), EditingQuestions(), DrawingQuestions()}) {
        all.insert(all.end(), table.begin(), table.end());
    }
    return all;
}

template <class T>
T& Required(T* object, const Ask& ask) {
    if (!object) throw StepError(ToUtf8(ask.entity->isA()->name()) + " does not answer " + Quoted(ask["what"].Text()));
    return *object;
}

const std::vector<Question>& Questions() {
    static const std::vector<Question> kQuestions = AllQuestions();
    return kQuestions;
}

/// The number or status that the question's operation returned, if the object answered.
std::optional<int> Answered(Session& session, AcDbEntity& entity, const Question& question, const Json& fields) {
    const JsonView view(fields);
    Reply reply;
    try {
        question.answer({{session, view, reply}, &entity});
    } catch (const StepError&) {
        // An object does not answer what it is not.
    }
    return reply.result;
}

void RunAsk(const Step& step) {
    const Question& question = RowNamed(Questions(), step["what"], "question");
    step.fields.AllowFields(std::string("do what ").append(question.fields));
    if (question.fields.starts_with("of")) {
        const auto entity = Open<AcDbEntity>(step.OneObject());
        step.reply.value.emplace(question.answer({step, entity.get()}));
    } else {
        step.reply.value.emplace(question.answer({step}));
    }
}

constexpr StepKind kSteps[] = {{"ask", "what of matrix mode pick last dragging face view key", RunAsk}};

}  // namespace

void AskWhatIsNext(Session& session, AcDbEntity& entity, const std::function<bool()>& enough) {
    for (const Question& question : Questions()) {
        if (enough()) return;
        // The palette is asked of a key, and a snap of a mode; a section needs a face.
        if (question.fields == "of" || question.fields == "of matrix" || question.fields == "of dragging" ||
            question.fields == "of pick") {
            Answered(session, entity, question, {{"do", "ask"}, {"what", question.name}});
        }
    }
    // The display draws what the plain drawing calls leave out, such as a plan symbol.
    for (const AcGeVector3d& view : {PlanDirection(), PlanDirection().perpVector()}) {
        if (enough()) return;
        Displayed(entity, view);
    }
    if (enough()) return;
    // The check of validity mends the object as it goes: it checks a copy, outside the drawing. Copying reads every
    // key, which is no read for its meaning.
    std::unique_ptr<AcRxObject> copy;
    {
        const TDbXDataMapReadLog::Unheeded copying;
        copy.reset(entity.clone());
    }
    if (auto* connectable = TDbInterfacesObj::cast(copy.get())) connectable->IsValid(connectable->GetSpecialtyData());
}

bool PaletteShows(Session& session, AcDbEntity& entity, std::wstring_view key) {
    static const Question& palette = *std::ranges::find(Questions(), "palette", &Question::name);
    return Answered(session, entity, palette, {{"do", "ask"}, {"what", "palette"}, {"key", ToUtf8(key)}}) == 1;
}

TEntityBase& Ask::Base() const {
    return Required(TEntityBase::From(entity), *this);
}

TDbInterfacesObj& Ask::Connectable() const {
    return Required(TDbInterfacesObj::cast(entity), *this);
}

StepTable AskSteps() {
    return kSteps;
}

}  // namespace cadhost
