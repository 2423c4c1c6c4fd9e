// Hands MATCHPROP on to a kernel entity's `CopyPropertiesFrom`. A class attaches one as its protocol extension.
#pragma once

#include "cad/database/match_properties.h"

class ZarnMatchProp : public AcDbMatchProperties {
public:
    Acad::ErrorStatus copyProperties(AcDbEntity* source, AcDbEntity* target, unsigned flags) const override;
};
