#include "asks/ask.h"

#include <nlohmann/json.hpp>

#include "connection/interfaces_obj.h"
#include "system/utf8.h"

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

void RunAsk(const Step& step) {
    static const std::vector<Question> kQuestions = AllQuestions();
    const Question& question = RowNamed(kQuestions, step["what"], "question");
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
