/*
 * Registers the cable-tray run entity and answers two questions about its tray: the board
 * direction at a point, and which end is which. The first goes to the implementation, the second
 * is drawn from the shape in the map.
 */
#include "electrical/electrical_cabletry.h"

#include "cad/editor/editor.h"
#include "cad/editor/view.h"
#include "core/registration.h"
#include "electrical/tray/tray_run.h"
#include "electrical/tray/tray_run_plan.h"
#include "kernel/draw_stream.h"

RX_DEFINE_CLASS(TDbECabletry, TDbPipeBase, EntityClassInfo(L"VYX_CABLETRY", ProxyNotice::kWithoutComma));
DEFINE_CLASS_HOOKS(TDbECabletry);

TDbECabletry::TDbECabletry() {
    StartWith(std::make_unique<TEImpCabletry>(), L"VYX_CABLETRY");
}

void TDbECabletry::GetClapDirByPt(const AcGePoint3d& point, AcGeVector3d& direction) const {
    // The cast is repeated on every call because the implementation may have been replaced by
    // another type.
    if (const auto* run = dynamic_cast<const TEImpCabletry*>(RunImp())) run->GetClapboardDirAt(point, direction);
}

void TDbECabletry::SetCabletryColor() const {
    constexpr int kEndColor = 3;    // green
    constexpr int kStartColor = 1;  // red
    const auto onScreen = [](const AcGePoint3d& point) {
        return acedTrans(point, CoordinateSystem::World(), CoordinateSystem::User());
    };
    // RunEndEdges puts the end's edge first and the start's second; the colours below depend on
    // that order.
    const std::array<EndEdge, 2> edges = RunEndEdges(TrayRunShape::Read(*GetSpecialtyData()));
    {
        // The inner block destroys the stream before the display is updated.
        QXGiScreenDrawStream stream;
        for (const auto& [edge, color] : {std::pair(edges[0], kEndColor), std::pair(edges[1], kStartColor)}) {
            stream.SetColor(color);
            stream.DrawLine(onScreen(edge.from), onScreen(edge.to));
        }
    }
    acedUpdateDisplay();
}
