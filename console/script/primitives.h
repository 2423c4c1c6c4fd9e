// The JSON form of plain entities: lines, arcs, texts and the like.
#pragma once

#include <memory>

#include "script/json_view.h"

class AcDbEntity;

namespace cadhost {

class Session;

std::unique_ptr<AcDbEntity> ReadPrimitive(Session& session, const JsonView& json);
/// Sets whichever of "layer", "color" and "linetype" the JSON has.
void ReadProperties(Session& session, const JsonView& json, AcDbEntity& entity);
/// A colour index, 0 to 256.
int ReadColor(const JsonView& json);

/// An entity that is no primitive has its class name as "type", and no geometry.
Json PrimitiveJson(const Session& session, const AcDbEntity& entity);

}  // namespace cadhost
