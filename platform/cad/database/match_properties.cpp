#include "cad/database/match_properties.h"

#include "cad/database/entity.h"

RX_DEFINE_HOST_CLASS(AcDbMatchProperties, AcRxObject);

Acad::ErrorStatus AcDbMatchProperties::copyProperties(AcDbEntity* source, AcDbEntity* target, unsigned flags) const {
    if (!source || !target) return Acad::eNullObjectPointer;
    if (flags & kColorFlag) target->setColor(source->color());
    if (flags & kLtscaleFlag) target->setLinetypeScale(source->linetypeScale());
    if (flags & kLweightFlag) target->setLineWeight(source->lineWeight());
    if (source->database() && target->database() && source->database() != target->database()) return Acad::eOk;

    if (flags & kLayerFlag) target->AcDbEntity::setLayer(source->layerId());
    if (flags & kLtypeFlag) target->setLinetype(source->linetypeId());
    if (flags & kMaterialFlag) target->setMaterial(source->materialId());
    return Acad::eOk;
}

const AcDbMatchProperties& AcDbMatchProperties::For(const AcDbEntity& target) {
    static const AcDbMatchProperties plain;
    const AcDbMatchProperties* extension = cast(target.queryX(desc()));
    return extension ? *extension : plain;
}
