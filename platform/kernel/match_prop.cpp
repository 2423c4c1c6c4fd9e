/*
 * Lets a kernel entity copy the properties itself; without a source or kernel target, the host's
 * own copying runs.
 */
#include "kernel/match_prop.h"

#include "kernel/entity_base.h"

Acad::ErrorStatus ZarnMatchProp::copyProperties(AcDbEntity* source, AcDbEntity* target, unsigned flags) const {
    TEntityBase* kernelTarget = TEntityBase::From(target);
    if (!source || !kernelTarget) return AcDbMatchProperties::copyProperties(source, target, flags);
    kernelTarget->CopyPropertiesFrom(source, flags);
    return Acad::eOk;
}
