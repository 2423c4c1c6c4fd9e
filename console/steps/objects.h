// What the `add` and `put` steps do to an object once its map has changed.
#pragma once

#include <span>
#include <string_view>

class AcDbEntity;

namespace cadhost {

/// Has a connectable object rebuild itself from its map. False when the map names no known kind.
bool Rebuild(AcDbEntity& entity);

/// The keys that an object carries only for a label of it to show, which the object itself never reads; `add` and
/// `put` do not warn of them.
std::span<const std::wstring_view> KeysShownByLabels();

}  // namespace cadhost
