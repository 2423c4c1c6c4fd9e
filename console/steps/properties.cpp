// The steps in which a dialog of a sibling module talks to an object: palette, edittext and validate.
#include "annotation/duct_label/duct_label.h"
#include "connection/interfaces_obj.h"
#include "core/keys.h"
#include "script/values.h"
#include "steps/step.h"

namespace cadhost {
namespace {

TAcDbObjectPtr<TDbInterfacesObj> OpenConnectable(AcDbObjectId id) {
    if (!id.objectClass()->isDerivedFrom(TDbInterfacesObj::desc())) throw StepError("the object is not connectable");
    return Open<TDbInterfacesObj>(id, AcDb::kForWrite);
}

/// A label stores what it leaves pending under its key, as the palette does.
int OfferLabelValue(TDbHvacDimension* label, const std::wstring& key, TXData value) {
    TDb::OPMInfo info{.value = &value};
    const int accepted = label->OPMInfo(key.c_str(), &info);
    if (accepted && !value.IsEmpty()) label->SetAt(key, value);
    label->recordGraphicsModified();
    return accepted;
}

int OfferValue(AcDbObjectId id, const std::wstring& key, TXData value) {
    // A grid label is a duct label in C++ but registered beside it, so its runtime class does not tell.
    if (const auto entity = Open<AcDbEntity>(id, AcDb::kForWrite);
        auto* label = dynamic_cast<TDbHvacDimension*>(entity.get())) {
        return OfferLabelValue(label, key, value);
    }
    TDb::OPMInfo info{.value = &value};
    const int accepted = OpenConnectable(id)->OPMInfo(key.c_str(), &info);
    if (accepted && !value.IsEmpty() && key != keys::kKind) {
        // Opened anew, because some objects close themselves when they are done.
        const auto object = OpenConnectable(id);
        object->SetAt(key, value);
        object->recordGraphicsModified();
    }
    return accepted;
}

/// Answers the last object's result.
void Palette(const Step& step) {
    const AcDbObjectIdArray ids = step.Selection();
    const std::wstring key = step["key"].WideText();
    const TXData value = ReadValue(step.session, step["value"]);
    if (value.IsEmpty()) step["value"].Reject("cannot be null");
    step.AsCommand(L"PROPERTIES", ids, [&] {
        for (const AcDbObjectId id : ids) step.reply.result = OfferValue(id, key, value);
    });
}

void EditText(const Step& step) {
    const AcDbObjectIdArray ids = step.Selection();
    const int index = step["index"].Int();
    const CString text = step["text"].WideText();
    step.AsCommand(L"DDEDIT", ids, [&] {
        for (const AcDbObjectId id : ids) {
            const auto entity = Open<AcDbEntity>(id, AcDb::kForWrite);
            TEntityBase* base = TEntityBase::From(entity.get());
            if (!base) throw StepError("a plain entity has no sub-texts");
            entity->assertWriteEnabled();
            base->SetSubText(index, text);
        }
    });
}

void Validate(const Step& step) {
    const AcDbObjectId id = step.OneObject();
    step.AsCommand(L"VALIDATE", {id}, [&] {
        const auto object = OpenConnectable(id);
        object->assertWriteEnabled();
        step.reply.result = object->IsValid(object->GetSpecialtyData());
    });
}

constexpr StepKind kSteps[] = {
    {"palette", "of key value end", Palette},
    {"edittext", "of index text end", EditText},
    {"validate", "of end", Validate},
};

}  // namespace

StepTable PropertySteps() {
    return kSteps;
}

}  // namespace cadhost
