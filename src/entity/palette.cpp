#include "entity/palette.h"

#include "connection/interfaces_obj.h"

PaletteRows operator+(PaletteRows head, const PaletteRows& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

int PaletteRequest::Answer(const PaletteRows& rows) {
    const auto row =
        std::find_if(rows.begin(), rows.end(), [this](const PaletteRow& r) { return key_.CompareNoCase(r.key) == 0; });
    if (!info_ || row == rows.end()) return 0;

    key_ = CString(row->key);
    info_->firstFlag = row->firstFlag;
    info_->secondFlag = row->secondFlag;
    if (info_->choiceNames && info_->choiceValues) {
        for (const PaletteChoice& choice : row->choices) {
            info_->choiceNames->Add(choice.name);
            info_->choiceValues->Add(static_cast<std::uint32_t>(choice.value));
        }
    }
    if (row->act) row->act();
    return 1;
}

PaletteRow PaletteRequest::KindRow(const wchar_t* name, TDb::ObjectKind kind) {
    return {keys::kKind, true, false, {{name, kind}}, [this, kind] { IsPending() ? Consume() : Offer(kind); }};
}

void PaletteRequest::Consume() {
    if (Value()) Value()->Clear();
}

void PaletteRequest::Commit(keys::Key storedKey) {
    SetObjectXData(&owner_, storedKey, info_);
}

void PaletteRequest::Offer(const TXData& value) {
    if (Value()) *Value() = value;
}

void PaletteRequest::StandFor(keys::Key storedKey) {
    if (IsPending()) {
        Commit(storedKey);
    } else if (const TXData* stored = owner_.GetSpecialtyData()->Lookup(storedKey)) {
        Offer(*stored);
    }
}

void SetObjectXData(TDbInterfacesObj* entity, keys::Key key, TDb::OPMInfo* info) {
    if (!entity || !info || !info->value || info->value->IsEmpty()) return;
    entity->GetSpecialtyData()->SetAt(key, *info->value);
    info->value->Clear();
    entity->FlashCoverDisplay();
}
