#include "electrical/electrical_cabletry.h"

#include "core/registration.h"
#include "electrical/tray/tray_run.h"

RX_DEFINE_CLASS(TDbECabletry, TDbPipeBase, EntityClassInfo(L"VYX_CABLETRY", ProxyNotice::kWithoutComma));
DEFINE_CLASS_HOOKS(TDbECabletry);

TDbECabletry::TDbECabletry() {
    StartWith(std::make_unique<TEImpCabletry>(), L"VYX_CABLETRY");
}

void TDbECabletry::GetClapDirByPt(const AcGePoint3d& point, AcGeVector3d& direction) const {
    if (const auto* run = dynamic_cast<const TEImpCabletry*>(RunImp())) run->GetClapboardDirAt(point, direction);
}
