/*
 * Files a tile's own values after its base class's, in the order x, y, side, link for both reading
 * and writing, and turns database events into the short texts that the tests compare.
 */
#include "platform/database/drawing_fixture.h"

#include "cad/database/filer.h"

RX_DEFINE_CLASS(Tile, AcDbEntity);
RX_DEFINE_CLASS(SpecialTile, Tile);

Acad::ErrorStatus Tile::subGetGeomExtents(AcDbExtents& extents) const {
    return extents.set({x, y, 0}, {x + side, y + side, 0});
}

Acad::ErrorStatus Tile::subErase(bool erasing) {
    subEraseCalls.push_back(erasing);
    return Acad::eOk;
}

// Only an erase counts, not its undoing. The tile is being notified, so it must gain write access
// before it drops the reactor, and then give that access back.
void Tile::erased(const AcDbObject* watched, bool erasing) {
    bool wasWritable = false;
    if (!erasing || upgradeFromNotify(wasWritable) != Acad::eOk) return;
    removePersistentReactor(watched->objectId());
    downgradeToNotify(wasWritable);
}

Acad::ErrorStatus Tile::dwgInFields(AcDbDwgFiler* filer) {
    AcDbEntity::dwgInFields(filer);
    for (double* value : {&x, &y, &side}) filer->readDouble(value);
    return filer->readSoftPointerId(&link);
}

Acad::ErrorStatus Tile::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbEntity::dwgOutFields(filer);
    for (const double value : {x, y, side}) filer->writeDouble(value);
    return filer->writeSoftPointerId(link);
}

void EventLog::objectAppended(const AcDbDatabase*, const AcDbObject* object) {
    Note("appended", object);
    // The event is noted first, so a change that the callback makes to x does not show in it.
    if (Tile* tile = Tile::cast(object); tile && onAppended) onAppended(*tile);
}

void EventLog::Note(const std::string& event, const AcDbObject* object) {
    const Tile* tile = Tile::cast(object);
    // Objects other than tiles leave no trace, and x is cut to a whole number: 2.7 gives 2.
    if (tile) events_ += (events_.empty() ? "" : ", ") + event + " " + std::to_string(static_cast<int>(tile->x));
}

void Drawing::Step(const std::function<void()>& edit) {
    db.beginUndoGroup();
    edit();
    db.endUndoGroup();
}

void PrintTo(AcDbObjectId id, std::ostream* stream) {
    *stream << "id " << id.asOldId();
}
