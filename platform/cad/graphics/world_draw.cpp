#include "cad/graphics/world_draw.h"

#include "cad/database/symbol_tables.h"
#include "cad/editor/system_variables.h"

int AcGiCommonDraw::numberOfIsolines() const {
    return SystemVariable(L"ISOLINES", 4);
}

bool AcGiViewport::layerVisible(AcDbObjectId layer) const {
    const TAcDbObjectPtr<AcDbLayerTableRecord> record(layer);
    return !record || !(record->isOff() || record->isFrozen());
}
