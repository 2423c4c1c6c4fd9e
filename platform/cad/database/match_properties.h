// The protocol extension through which MATCHPROP copies one entity's properties to another.
#pragma once

#include "cad/runtime/rx_object.h"
#include "cad/runtime/status.h"

class AcDbEntity;

class AcDbMatchProperties : public AcRxObject {
public:
    RX_DECLARE_CLASS(AcDbMatchProperties);

    enum Flags : unsigned {
        kColorFlag = 0x1,
        kLayerFlag = 0x2,
        kLtypeFlag = 0x4,
        kLtscaleFlag = 0x10,
        kLweightFlag = 0x100,
        kMaterialFlag = 0x2000,
        kSetAllFlagsOn = 0xFFFF,
    };

    /// This default copies the properties that all entities have; ids only within one drawing.
    virtual Acad::ErrorStatus copyProperties(AcDbEntity* source, AcDbEntity* target, unsigned flags) const;

    /// The extension of the target's class, else the default.
    static const AcDbMatchProperties& For(const AcDbEntity& target);
};
