// What all questions of the `ask` step share. Each subject has a table of its questions, in a file of its own.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "steps/step.h"

class AcDbEntity;
class TDbInterfacesObj;
class TEntityBase;

namespace cadhost {

/// A question in progress. Its object is open for read; asking for it as what it is not throws.
struct Ask : Step {
    AcDbEntity* entity = nullptr;

    TEntityBase& Base() const;
    TDbInterfacesObj& Connectable() const;
    /// Notes the number or status that the operation returned, and passes it on.
    int Result(int result) const { return *(reply.result = result); }
};

struct Question {
    std::string_view name;
    std::string_view fields;  ///< Those allowed beside "do" and "what". With "of", it is about one entity.
    Json (*answer)(const Ask& ask);
};

using QuestionTable = std::span<const Question>;

/// Asks the object, one after another until `enough` answers true, what an engineer next asks of it: each question
/// that needs nothing but the object, what the display draws of it in plan and in 3D, and whether it is valid (of a
/// copy, since the check mends what it checks).
void AskWhatIsNext(Session& session, AcDbEntity& entity, const std::function<bool()>& enough);
/// Whether the object's palette has a row for a key of its map, which shows the key's value.
bool PaletteShows(Session& session, AcDbEntity& entity, std::wstring_view key);

QuestionTable DescriptionQuestions();
QuestionTable ShapeQuestions();
QuestionTable EditingQuestions();
QuestionTable DrawingQuestions();

}  // namespace cadhost
