#include "cad/database/id_table.h"

#include "cad/database/object_store.h"

AcDbObjectId IdTable::Allocate(ObjectStore& store) {
    const std::uint32_t number = ++lastNumber_;
    const std::size_t index = number / kPageSize;
    if (index >= pages_.size()) pages_.resize(index + 1);
    std::unique_ptr<Page>& page = pages_[index];
    if (!page) page = std::make_unique<Page>();
    ++page->used;
    page->slots[number % kPageSize].store = &store;
    return AcDbObjectId().setFromOldId(number);
}

void IdTable::Release(AcDbObjectId id) {
    ObjectSlot* slot = Find(id);
    if (!slot) return;
    *slot = {};
    std::unique_ptr<Page>& page = pages_[static_cast<std::size_t>(id.asOldId()) / kPageSize];
    if (--page->used == 0) page.reset();
}

bool AcDbObjectId::isValid() const {
    const ObjectSlot* slot = IdTable::Instance().Find(*this);
    return slot && slot->object;
}

bool AcDbObjectId::isErased() const {
    return isValid() && SlotOf(*this).isErased;
}

bool AcDbObjectId::isLive() const {
    return isValid() && !SlotOf(*this).isErased;
}

AcDbDatabase* AcDbObjectId::database() const {
    const ObjectSlot* slot = IdTable::Instance().Find(*this);
    return slot ? &slot->store->Database() : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
    const ObjectSlot* slot = IdTable::Instance().Find(*this);
    return slot ? slot->handle : 0;
}

AcRxClass* AcDbObjectId::objectClass() const {
    return isValid() ? SlotOf(*this).object->isA() : nullptr;
}
