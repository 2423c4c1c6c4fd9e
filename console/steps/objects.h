// What the `add` and `put` steps do to an object once its map has changed.
#pragma once

class AcDbEntity;

namespace cadhost {

/// Has a connectable object rebuild itself from its map. False when the map names no known kind.
bool Rebuild(AcDbEntity& entity);

}  // namespace cadhost
