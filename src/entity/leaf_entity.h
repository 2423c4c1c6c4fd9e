#pragma once

#include "connection/filing.h"
#include "core/export.h"

/// A concrete class, which files nothing but its version.
template <class Self, class Base>
class PIPEBASE_API LeafEntity : public Base {
public:
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        return WriteDwgLevel(Base::dwgOutFields(filer), filer, kVersion);
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
        return ReadDwgLevel(Base::dwgInFields(filer), filer, Self::className(), kVersion);
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
        return WriteDxfLevel(Base::dxfOutFields(filer), filer, Self::className(), kVersion);
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
        return ReadDxfLevel(Base::dxfInFields(filer), filer, Self::className(), kVersion);
    }

private:
    static constexpr int kVersion = 1;
};
