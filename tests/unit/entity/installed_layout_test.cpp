// The module's installed classes keep the layout that the first installed headers gave them, so that a sibling built
// against those still runs against this module: one that calls through an object or an implementation, or registers
// implementations of its own through a creator service. Every virtual function keeps its place in its class's table,
// and each class its size. A virtual function added to a class that others derive from moves theirs, wherever in the
// class it is added; the module's own hooks go on interfaces of their own that are not installed.
//
// The places below are those of the first headers, counted by hand in each class's declaration order from where its
// base's table ends; a destructor that a class declares first takes two places. An override of a function that the
// primary base already has takes no new place.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "annotation/cable_label/cable_label.h"
#include "annotation/duct_label/duct_fields.h"
#include "annotation/duct_label/duct_label.h"
#include "annotation/duct_label/duct_label_layout.h"
#include "annotation/grid_label/grid_layout.h"
#include "cad/database/color.h"
#include "cad/database/filer.h"
#include "cad/database/object_id.h"
#include "cad/database/open.h"
#include "cad/database/owned_entities.h"
#include "cad/database/proxy.h"
#include "cad/database/resbuf.h"
#include "cad/editor/editor.h"
#include "cad/editor/edits.h"
#include "cad/editor/view.h"
#include "cad/files/drawing_file.h"
#include "cad/files/dxf_group.h"
#include "cad/files/dxf_input.h"
#include "cad/files/dxf_outline.h"
#include "cad/files/dxf_records.h"
#include "cad/files/file_class.h"
#include "cad/files/proxy_graphics.h"
#include "cad/geometry/intersection.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/point.h"
#include "cad/geometry/segment.h"
#include "cad/geometry/tolerance.h"
#include "cad/geometry/wave.h"
#include "cad/runtime/rx_object.h"
#include "connection/interface.h"
#include "connection/interfaces_obj.h"
#include "connection/kept_shape.h"
#include "connection/messages.h"
#include "connection/tool_kit.h"
#include "core/curve_chain.h"
#include "core/quad.h"
#include "entity/creator_service.h"
#include "entity/equipment_base.h"
#include "entity/imp_spec_equipment.h"
#include "entity/imp_spec_part.h"
#include "entity/part_base.h"
#include "hvac/common/duct_ports.h"
#include "hvac/duct_label_hook.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/grip_list.h"
#include "hvac/equipment/placement.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"
#include "kernel/document.h"
#include "kernel/draw_stream.h"
#include "kernel/ptr_list.h"
#include "kernel/shapes.h"
#include "kernel/text_position.h"
#include "kernel/xdata.h"
#include "kernel/xdata_key.h"
#include "kernel/xdata_map.h"
#include "system/arrays.h"
#include "system/registry.h"
#include "system/wide_string.h"

namespace {

/// The place of a virtual function in its class's table. On the ABI that the module is built for, a pointer to one
/// holds its offset in the table, in bytes, plus one.
template <class Member>
std::ptrdiff_t PlaceOf(Member member) {
    // The language has no cast from a pointer to member to an integer, so the bytes are copied.
    // Such a pointer is two words on this ABI, and the copy takes the first. The second, the
    // adjustment of `this`, is left out, so the place is counted in the table that the adjusted
    // object points to.
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &member, sizeof offset);
    // Taking one off leaves the offset, and dividing by a pointer's size turns bytes into places.
    // With pointers of 8 bytes, place 65 lies at byte 520, is held as 521 and comes back as (521 -
    // 1) / 8 = 65. Place 0 is held as 1, since a zero word is the null pointer to member. A
    // function that is not virtual holds its address instead, which gives a number far larger than
    // the places listed below.
    return (offset - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

/// The virtual functions that a class adds to its base's, in the first headers' order, from the place of the first.
struct Table {
    // Printed with a failure, since one loop checks all the tables and the line number would not
    // tell them apart.
    std::string className;
    // Where the base's run ends: the base's own first place plus the number of functions it adds.
    // TDbPipeBase starts at 140 and adds 6, so TDbHvacDuct starts at 146.
    std::ptrdiff_t first;
    // The places that this build gives, worked out by PlaceOf. An entry's index decides the place
    // expected of it, so its position matters as much as its name: sorting the list, or taking a
    // line out of it, changes what is expected of those that follow.
    std::vector<std::ptrdiff_t> places;
};

// Holds a class to one unbroken run of places. A function put into the middle of the class shifts
// those after it by one, so the first failure marks where it went in. One put at the end leaves
// its own class's run as it was and shows in a class that derives from it: a fourth function on
// NetworkEntity would move TDbPipeBase's StartPoint from 140 to 141.
void ExpectPlaces(const Table& table) {
    for (std::size_t i = 0; i < table.places.size(); ++i) {
        // EXPECT lets the loop go on, so one run reports each function that moved. The index is
        // cast so that both sides of the comparison are signed. It counts from zero: function 16
        // of TDbInterfacesObj is `normal`, expected at 65 + 16 = 81.
        EXPECT_EQ(table.places[i], table.first + std::ptrdiff_t(i)) << table.className << ", function " << i;
    }
}

using Status = Acad::ErrorStatus;

// Each reaches its class's protected functions, as a sibling's subclass does; none of them is ever made.

struct ObjectTable : TDbInterfacesObj {
    // The 59 functions take places 65 to 123. Overloads have an entry each, picked by a cast to
    // the exact signature, `const` included: GetInterface by index is expected at 66 and by point
    // at 67. If such a signature changes, the cast no longer compiles, and the build stops before
    // a place is compared.
    static Table Get() {
        using O = TDbInterfacesObj;
        // After the curve entity's 65 places.
        return {
            "TDbInterfacesObj",
            65,
            {PlaceOf(&O::GetInterfaceCount),
             PlaceOf(static_cast<int (O::*)(int, TInterface&) const>(&O::GetInterface)),
             PlaceOf(static_cast<int (O::*)(const AcGePoint3d&, TInterface&) const>(&O::GetInterface)),
             PlaceOf(&O::HasInterfaceAt),
             PlaceOf(&O::HasInterface),
             PlaceOf(static_cast<int (O::*)(const AcGePoint3d&, AcDbObjectId)>(&O::SetInterfaceRelation)),
             PlaceOf(static_cast<int (O::*)(const AcGePoint3d&, AcDbObjectId, AcDbObjectId)>(&O::SetInterfaceRelation)),
             PlaceOf(&O::RemoveInterfaceRelation),
             PlaceOf(&O::PartnerKey),
             PlaceOf(&O::MayAnswerPartner),
             PlaceOf(&O::NotifyInterfaceToModify),
             PlaceOf(&O::NoteJointsAgain),
             PlaceOf(&O::FindInterfaceRec),
             PlaceOf(static_cast<int (O::*)(const AcGePoint3d&, const AcGeVector3d&) const>(&O::UpdateInterfaceRec)),
             PlaceOf(static_cast<int (O::*)(const AcGePoint3d&, const AcGePoint3d&) const>(&O::UpdateInterfaceRec)),
             PlaceOf(static_cast<int (O::*)(const AcGeMatrix3d&, const AcGePoint3d*) const>(&O::UpdateInterfaceRec)),
             PlaceOf(&O::normal),
             PlaceOf(&O::setNormal),
             PlaceOf(&O::UpdateNormal),
             PlaceOf(&O::GetElevation),
             PlaceOf(&O::MakeCurves),
             PlaceOf(&O::GetCurvesInSide),
             PlaceOf(&O::MakePlanCurves),
             PlaceOf(&O::MakePolyCurve),
             PlaceOf(&O::MakePolyCurveFaces),
             PlaceOf(&O::MakePolyCurveQuads),
             PlaceOf(&O::MakeCoverArea),
             PlaceOf(&O::GetXBaseShell),
             PlaceOf(&O::GetBodyBox),
             PlaceOf(&O::GetGeomExtentsEdge),
             PlaceOf(&O::GetOutlineWithExtents),
             PlaceOf(&O::AddCoverEdge),
             PlaceOf(&O::RemoveCoverEdge),
             PlaceOf(&O::GetCoverEdgeIds),
             PlaceOf(&O::AddIdsCoverByMe),
             PlaceOf(&O::GetIdsCoverByMe),
             PlaceOf(&O::UpdateCoverDisplay),
             PlaceOf(&O::FlashCoverDisplay),
             PlaceOf(&O::DashLayer),
             PlaceOf(&O::SetDashLayer),
             PlaceOf(&O::CenterLayer),
             PlaceOf(&O::SetCenterLayer),
             PlaceOf(&O::GetPrintScale),
             PlaceOf(&O::SetPrintScale),
             PlaceOf(&O::GetLayoutRotationAngle),
             PlaceOf(&O::SetLayoutRotationAngle),
             PlaceOf(&O::GetKindName),
             PlaceOf(static_cast<void (O::*)(CMapStringToString&) const>(&O::GetTips)),
             PlaceOf(static_cast<void (O::*)(TDPtrList<TObjInfoUnit>&) const>(&O::GetTips)),
             PlaceOf(&O::ExplainGripIndex),
             PlaceOf(&O::GetGripText),
             PlaceOf(&O::OPMInfo),
             PlaceOf(&O::IsValid),
             PlaceOf(&O::UserCall),
             PlaceOf(static_cast<void (O::*)(const AcDbObjectIdArray&, unsigned)>(&O::CopyPropertiesTo)),
             PlaceOf(static_cast<void (O::*)(AcDbObjectId, unsigned)>(&O::CopyPropertiesTo)),
             PlaceOf(&O::CopyPropertiesFrom),
             PlaceOf(&O::GetEditMethod),
             PlaceOf(&O::GetFirstVersion)}};
    }
};

// Besides its list, this struct carries a size out to the last test: the nested type is named
// here, inside a derived struct, and the test reads the constant rather than naming the type
// itself.
struct ImplementedTable : ImplementedEntity {
    /// What `Unanswered`, which a sibling's entity may answer, returns.
    static constexpr std::size_t kStatusesSize = sizeof(Statuses);

    // The last five entries are named through ImplementedTable and the others through the entity.
    // A derived class may take the address of a protected member through its own name but not
    // through its base's, so those five would not compile as `&E::`. The place comes out the same
    // either way, as the struct overrides nothing.
    static Table Get() {
        using E = ImplementedEntity;
        // TDbInterfacesObj's 65 places of the curve entity and its own 59 give the start, 124. The
        // 13 functions here run to 136.
        return {"ImplementedEntity",
                124,
                {PlaceOf(&E::ReCreateByXDataMap), PlaceOf(&E::Imp), PlaceOf(&E::StoredImp), PlaceOf(&E::GetExtents),
                 PlaceOf(&E::GetSection), PlaceOf(&E::GetClipBoundary), PlaceOf(&E::IsMeClip), PlaceOf(&E::IsClipMe),
                 PlaceOf(&ImplementedTable::ExplodeOrDraw2d), PlaceOf(&ImplementedTable::ExplodeOrDraw3d),
                 PlaceOf(&ImplementedTable::Unanswered), PlaceOf(&ImplementedTable::DrawIn2d),
                 PlaceOf(&ImplementedTable::DrawIn3d)}};
    }
};

// Declares no virtual function of its own, and must not: the entries are named through this
// struct, so an override here could be measured in place of the entity's function.
struct NetworkTable : NetworkEntity {
    static Table Get() {
        // Places 137 to 139. Three tables go on from 140, those of TDbPipeBase, TDbHvacFitting and
        // TDbEquipmentBase, so one more virtual function on the network entity would show in all
        // three.
        return {
            "NetworkEntity",
            137,
            {PlaceOf(&NetworkTable::GetXml), PlaceOf(&NetworkTable::GripLimit), PlaceOf(&NetworkTable::GripOffset)}};
    }
};

// From here the entity classes branch, and a place number means nothing without its class: 140 is
// StartPoint on a pipe, WriteMoveTransMsg on a duct fitting and SetTransform on equipment.
struct PipeTable : TDbPipeBase {
    static Table Get() {
        // Six functions, at 140 to 145. The getters for both ends come before the setters, so
        // SetStartPoint is expected at 142, not beside StartPoint.
        return {"TDbPipeBase",
                140,
                {PlaceOf(&PipeTable::StartPoint), PlaceOf(&PipeTable::EndPoint), PlaceOf(&PipeTable::SetStartPoint),
                 PlaceOf(&PipeTable::SetEndPoint), PlaceOf(&PipeTable::CoverGap), PlaceOf(&PipeTable::FitToAxis)}};
    }
};

// An implementation's table starts afresh from its own base, so its numbers are unrelated to the
// entity's even where the names agree: GetKindName is expected at 111 on TDbInterfacesObj and at
// 41 here.
struct ImpTable : TDbImpBase {
    // The 65 functions take places 4 to 68, and both TImpSpecPart and TImpSpecEquipment go on from
    // 69. The return type counts in the casts too, so a curve function that stops returning a
    // Status breaks the build. `CurveAnswer` stands last, at 68, and is named through the struct
    // because the base's name would not reach it if protected.
    static Table Get() {
        using I = TDbImpBase;
        // After the port source's two and the destructor's two.
        return {
            "TDbImpBase",
            4,
            {PlaceOf(&I::normal),
             PlaceOf(static_cast<int (I::*)(const AcGePoint3d&, TInterface&) const>(&I::GetInterface)),
             PlaceOf(&I::HasInterfaceAt),
             PlaceOf(&I::HasInterface),
             PlaceOf(static_cast<int (I::*)(const AcGePoint3d&, AcDbObjectId)>(&I::SetInterfaceRelation)),
             PlaceOf(static_cast<int (I::*)(const AcGePoint3d&, AcDbObjectId, AcDbObjectId)>(&I::SetInterfaceRelation)),
             PlaceOf(&I::RemoveInterfaceRelation),
             PlaceOf(&I::PartnerKey),
             PlaceOf(&I::MayAnswerPartner),
             PlaceOf(&I::NotifyInterfaceToModify),
             PlaceOf(&I::FindConnectObject),
             PlaceOf(&I::MakeCurves),
             PlaceOf(&I::GetCurvesInSide),
             PlaceOf(&I::MakePlanCurves),
             PlaceOf(&I::MakePolyCurve),
             PlaceOf(&I::MakePolyCurveFaces),
             PlaceOf(&I::MakeCoverArea),
             PlaceOf(&I::ExplodeOrDraw3d),
             PlaceOf(&I::DrawOutline2d),
             PlaceOf(&I::GetXBaseShell),
             PlaceOf(&I::GetBodyBox),
             PlaceOf(&I::GetExtents),
             PlaceOf(&I::subGetGeomExtents),
             PlaceOf(&I::GetSection),
             PlaceOf(&I::GetClipBoundary),
             PlaceOf(&I::IsMeClip),
             PlaceOf(&I::IsClipMe),
             PlaceOf(&I::subTransformBy),
             PlaceOf(&I::subGetGripPoints),
             PlaceOf(&I::ExplainGripIndex),
             PlaceOf(&I::subMoveGripPointsAt),
             PlaceOf(&I::subGetStretchPoints),
             PlaceOf(&I::subMoveStretchPointsAt),
             PlaceOf(&I::subGetOsnapPoints),
             PlaceOf(&I::subErase),
             PlaceOf(&I::IsValid),
             PlaceOf(&I::UserCall),
             PlaceOf(&I::GetKindName),
             PlaceOf(&I::GetTips),
             PlaceOf(&I::OPMInfo),
             PlaceOf(&I::subList),
             PlaceOf(&I::GetXml),
             PlaceOf(&I::subGetClassID),
             PlaceOf(&I::MakeQueryCurve),
             PlaceOf(&I::getStartPoint),
             PlaceOf(&I::getEndPoint),
             PlaceOf(&I::getStartParam),
             PlaceOf(&I::getEndParam),
             PlaceOf(&I::getPointAtParam),
             PlaceOf(&I::getParamAtPoint),
             PlaceOf(&I::getDistAtParam),
             PlaceOf(&I::getParamAtDist),
             PlaceOf(&I::getDistAtPoint),
             PlaceOf(&I::getPointAtDist),
             PlaceOf(static_cast<Status (I::*)(double, AcGeVector3d&) const>(&I::getFirstDeriv)),
             PlaceOf(static_cast<Status (I::*)(const AcGePoint3d&, AcGeVector3d&) const>(&I::getFirstDeriv)),
             PlaceOf(static_cast<Status (I::*)(const AcGePoint3d&, AcGePoint3d&, bool) const>(&I::getClosestPointTo)),
             PlaceOf(static_cast<Status (I::*)(const AcGePoint3d&, const AcGeVector3d&, AcGePoint3d&, bool) const>(
                 &I::getClosestPointTo)),
             PlaceOf(&I::getOffsetCurves),
             PlaceOf(static_cast<Status (I::*)(const AcGeDoubleArray&, AcDbVoidPtrArray&) const>(&I::getSplitCurves)),
             PlaceOf(static_cast<Status (I::*)(const AcGePoint3dArray&, AcDbVoidPtrArray&) const>(&I::getSplitCurves)),
             PlaceOf(&I::subIntersectWith),
             PlaceOf(static_cast<Status (I::*)(bool, const AcGePoint3d&)>(&I::extend)),
             PlaceOf(static_cast<Status (I::*)(double)>(&I::extend)),
             PlaceOf(&ImpTable::CurveAnswer)}};
    }
};

// Where a sibling derives its own service from this class, calls from the module go through a
// table that the sibling's build laid out. Had CreateSpecialPipe moved from place 4 to 5, the
// module's call would land on the sibling's CreateSpecialEquipment, with no error from the
// compiler or the linker.
struct CreatorTable : TDbFittingCreatorService {
    // The destructor's two places and isA's one put the first function at 3. `Kinds`, the fifth,
    // is expected at 7, so a new kind of creation function cannot be slipped in beside the other
    // four without moving it.
    static Table Get() {
        using C = TDbFittingCreatorService;
        // After the service's destructor and isA.
        return {"TDbFittingCreatorService",
                3,
                {PlaceOf(&C::CreateSpecialFitting), PlaceOf(&C::CreateSpecialPipe), PlaceOf(&C::CreateSpecialEquipment),
                 PlaceOf(&C::CreateSpecialPart), PlaceOf(&CreatorTable::Kinds)}};
    }
};

// The labels do not derive from TDbInterfacesObj's chain of tables, so their runs begin at 40 and
// a change to the interface classes above does not show here.
struct DuctLabelTable : TDbHvacDimension {
    // The 39 functions take places 40 to 78. An entry tells of the label's own table as long as
    // the label overrides or declares the function. For one that it merely inherits, `&L::` gives
    // a pointer to the base's member, and the place is then that of the base's table. Dropping an
    // override from the label can therefore fail an entry though nothing was reordered.
    static Table Get() {
        using L = TDbHvacDimension;
        // After the kernel entity's 40 places. The duct label hook's three and the kernel entity base's functions
        // that it overrides come from bases that are not the first, so they take new places after its own.
        return {"TDbHvacDimension",
                40,
                {PlaceOf(static_cast<int (L::*)(const wchar_t*, TDb::OPMInfo*)>(&L::OPMInfo)),
                 PlaceOf(&L::GetBasePoint),
                 PlaceOf(&L::GetLeadPoint),
                 PlaceOf(&L::GetType),
                 PlaceOf(&L::GetText),
                 PlaceOf(&L::GetFormatStr),
                 PlaceOf(&L::GetTextStyle),
                 PlaceOf(&L::GetTextHeigh),
                 PlaceOf(&L::GetTextAngle),
                 PlaceOf(&L::GetArrowLen),
                 PlaceOf(&L::GetArrowStyle),
                 PlaceOf(&L::GetEleType),
                 PlaceOf(&L::SetBasePoint),
                 PlaceOf(&L::SetLeadPoint),
                 PlaceOf(&L::SetType),
                 PlaceOf(&L::SetText),
                 PlaceOf(&L::SetFormatStr),
                 PlaceOf(&L::SetTextStyle),
                 PlaceOf(&L::SetTextHeigh),
                 PlaceOf(&L::SetTextAngle),
                 PlaceOf(&L::SetArrowLen),
                 PlaceOf(&L::SetArrowStyle),
                 PlaceOf(&L::SetEleType),
                 PlaceOf(&L::ResetDimLoct),
                 PlaceOf(&L::InitDuctXData),
                 PlaceOf(&L::TransTextToResult),
                 PlaceOf(&L::GetEachStr),
                 PlaceOf(&L::GetDirectPoint),
                 PlaceOf(&L::IsDuctLabel),
                 PlaceOf(&L::UpdateDataMap),
                 PlaceOf(&L::TurnWithDuct),
                 PlaceOf(&L::ExplodeOrDraw2d),
                 PlaceOf(&L::ExplodeOrDraw3d),
                 PlaceOf(&L::GetFirstVersion),
                 PlaceOf(&L::GetSubTextNum),
                 PlaceOf(&L::GetSubText),
                 PlaceOf(&L::SetSubText),
                 PlaceOf(&L::FindSubText),
                 PlaceOf(&L::ReplaceSubText)}};
    }
};

// Starts at 40 as the duct label does, but the two runs are unrelated past that point:
// ExplodeOrDraw2d is expected at 71 on the duct label and at 64 on this one. Neither order can be
// copied from the other.
struct CableLabelTable : TDbCableDim {
    // The 33 functions take places 40 to 72. With GetEditMethod first, the label's other functions
    // start at 41. If that override went away, the ones after it would move down by one, down to
    // ReplaceSubText from 72 to 71.
    static Table Get() {
        using L = TDbCableDim;
        // After the kernel entity's 40 places; the class hooks' override of the entity base's edit method takes the
        // first, and the entity base's others that it overrides follow its own.
        return {"TDbCableDim",
                40,
                {PlaceOf(&L::GetEditMethod),
                 PlaceOf(&L::GetTextHeight),
                 PlaceOf(&L::GetTextStyleId),
                 PlaceOf(&L::SetTextHeight),
                 PlaceOf(&L::SetTextStyleId),
                 PlaceOf(&L::SetPrintScale),
                 PlaceOf(&L::SetLayoutRotationAngle),
                 PlaceOf(&L::SetCableLabelType),
                 PlaceOf(&L::GetStartPt),
                 PlaceOf(&L::GetTurnPt),
                 PlaceOf(&L::GetVtDir),
                 PlaceOf(&L::GetLableStyle),
                 PlaceOf(&L::GetLableStartStyle),
                 PlaceOf(&L::GetLableEntsType),
                 PlaceOf(&L::GetDataValidPrecision),
                 PlaceOf(&L::GetLableEntsIds),
                 PlaceOf(&L::GetTextRowDisFact),
                 PlaceOf(&L::GetLableFds),
                 PlaceOf(&L::GetLableLineColor),
                 PlaceOf(&L::GetLableTextColor),
                 PlaceOf(&L::GetPrintScale),
                 PlaceOf(&L::GetLayoutRotationAngle),
                 PlaceOf(&L::GetCableLabelType),
                 PlaceOf(&L::RenewCableLen),
                 PlaceOf(&L::ExplodeOrDraw2d),
                 PlaceOf(&L::ExplodeOrDraw3d),
                 PlaceOf(&L::GetFirstVersion),
                 PlaceOf(&L::GetSubTextNum),
                 PlaceOf(&L::GetSubText),
                 PlaceOf(&L::HitTestText),
                 PlaceOf(&L::SetSubText),
                 PlaceOf(&L::FindSubText),
                 PlaceOf(&L::ReplaceSubText)}};
    }
};

// Bases stand before the classes that go on from them, so the first table to fail is the one to
// look at. To check a further class, count its first place from the end of its base's run and list
// its functions in the order in which the first headers declare them.
TEST(InstalledLayout, EachVirtualFunctionOfTheFirstHeadersKeepsItsPlace) {
    // Taking a member's address makes no object, so abstract classes can be listed too. A name can
    // stand in several tables at different places: WriteMoveTransMsg is the duct's fifth function,
    // at 150, and the fitting's first, at 140.
    const Table tables[] = {
        {"PortSource",
         0,
         {PlaceOf(&PortSource::GetInterfaceCount),
          PlaceOf(static_cast<int (PortSource::*)(int, TInterface&) const>(&PortSource::GetInterface))}},
        ObjectTable::Get(),
        ImplementedTable::Get(),
        NetworkTable::Get(),
        PipeTable::Get(),
        {"TDbHvacDuct",
         146,
         {PlaceOf(&TDbHvacDuct::IsArcDuct), PlaceOf(&TDbHvacDuct::GetCirCenter), PlaceOf(&TDbHvacDuct::GetDirect),
          PlaceOf(&TDbHvacDuct::IsVertical), PlaceOf(&TDbHvacDuct::WriteMoveTransMsg),
          PlaceOf(&TDbHvacDuct::WriteSizeChangeMsg), PlaceOf(&TDbHvacDuct::UpdateDimData),
          PlaceOf(&TDbHvacDuct::MoveNextToAirLet), PlaceOf(&TDbHvacDuct::UpdateRalatCover)}},
        // The fitting and part bases add none to the network entity's and the implemented entity's.
        {"TDbHvacFitting", 140, {PlaceOf(&TDbHvacFitting::WriteMoveTransMsg)}},
        {"TDbEquipmentBase",
         140,
         {PlaceOf(&TDbEquipmentBase::SetTransform), PlaceOf(&TDbEquipmentBase::GetTransform),
          PlaceOf(&TDbEquipmentBase::SetSubText)}},
        ImpTable::Get(),
        {"TImpSpecPart", 69, {PlaceOf(&TImpSpecPart::ExplodeOrDraw2d)}},
        {"TImpSpecEquipment",
         69,
         {PlaceOf(&TImpSpecEquipment::setNormal), PlaceOf(&TImpSpecEquipment::ExplodeOrDraw2d),
          PlaceOf(&TImpSpecEquipment::DrawLabel2d), PlaceOf(&TImpSpecEquipment::DrawSnapGeometry),
          PlaceOf(&TImpSpecEquipment::TransformBy), PlaceOf(&TImpSpecEquipment::GetGripText),
          PlaceOf(&TImpSpecEquipment::SetSubText)}},
        CreatorTable::Get(),
        DuctLabelTable::Get(),
        CableLabelTable::Get(),
        // After the destructor's two.
        {"TToolKitBase",
         2,
         {PlaceOf(&TToolKitBase::TrytoAddTeeOnInterface), PlaceOf(&TToolKitBase::DispatchInterfaceMsgOut)}},
    };
    // Tables are checked even after one fails. A function added in the middle of TDbInterfacesObj
    // therefore shows there and again in ImplementedEntity, NetworkEntity and those after them:
    // one cause, many failures.
    for (const Table& table : tables) ExpectPlaces(table);
}

// Suppose a base grew from 24 to 32 bytes. The module would keep its new field at bytes 24 to 31,
// where a sibling compiled with 24 may have its own first field, and each would overwrite the
// other's.
TEST(InstalledLayout, EachClassKeepsItsSize) {
    // An implementation holds its map and its owner; a sibling's derives from one and lays out its own data after.
    struct Size {
        // The class as text for the failure message, since `sizeof` leaves a bare number behind.
        const char* className;
        // Measured in this build, padding and the pointers to tables included.
        std::size_t size;
        // The size that siblings already built were compiled with. When a row fails, the class has
        // to go back to this number; writing the new size here would change nothing in those
        // siblings.
        std::size_t first;
    };
    // Some classes are as large as the one they extend: TDbHvacDuct and TDbPipeBase are both 264,
    // and the two specialised implementations are 24, as is TDbImpBase. Fields have to go
    // elsewhere than in these classes. The two rows of 8 bytes have room for one table pointer and
    // no data at all.
    const Size sizes[] = {
        {"TDbInterfacesObj", sizeof(TDbInterfacesObj), 192},
        {"ImplementedEntity", sizeof(ImplementedEntity), 192},
        {"NetworkEntity", sizeof(NetworkEntity), 240},
        {"TDbPipeBase", sizeof(TDbPipeBase), 264},
        {"TDbHvacDuct", sizeof(TDbHvacDuct), 264},
        {"TDbFittingBase", sizeof(TDbFittingBase), 264},
        {"TDbHvacFitting", sizeof(TDbHvacFitting), 264},
        {"TDbEquipmentBase", sizeof(TDbEquipmentBase), 264},
        {"TDbHvacEquipment", sizeof(TDbHvacEquipment), 272},
        {"TDbPartBase", sizeof(TDbPartBase), 216},
        {"TDbImpBase", sizeof(TDbImpBase), 24},
        {"TImpSpecPart", sizeof(TImpSpecPart), 24},
        {"TImpSpecEquipment", sizeof(TImpSpecEquipment), 24},
        {"TDbFittingCreatorService", sizeof(TDbFittingCreatorService), 8},
        {"TToolKitBase", sizeof(TToolKitBase), 8},
        {"TDbHvacDimension", sizeof(TDbHvacDimension), 184},
        {"TDbCableDim", sizeof(TDbCableDim), 528},
    };
    // Equality, not an upper limit: a class that shrank fails too, since a sibling would still
    // place its own fields by the old size.
    for (const Size& size : sizes) EXPECT_EQ(size.size, size.first) << size.className;
}

// What a function of the installed headers takes or returns by value, the caller lays out as its headers do: a 1.0
// sibling sets aside the 1.0 size for an answer, and a larger one overwrites what lies past it.
TEST(InstalledLayout, EachTypePassedByValueKeepsItsSize) {
    // A struct of this test alone; the one in the test before has the same name but ends with that
    // test's scope.
    struct Size {
        const char* typeName;
        // For a template this is the size of the one instance named, as another argument makes
        // another class.
        std::size_t size;
        // The room that a sibling's caller sets aside for such a value, fixed when the sibling was
        // built.
        std::size_t first;
    };
    // A type held by value inside another passes its growth on, so one change can fail several
    // rows; start with the innermost type. Where a type holds members from the standard library,
    // that library's layout counts in its size as well. A type needs a row once an installed
    // function takes or returns it by value, even if no sibling derives from it.
    const Size sizes[] = {
        {"AcArray<AcDbObjectId>", sizeof(AcArray<AcDbObjectId>), 24},
        {"AcArray<SCableDimTextInfo>", sizeof(AcArray<SCableDimTextInfo>), 24},
        {"AcCmColor", sizeof(AcCmColor), 6},
        {"AcColorSettings", sizeof(AcColorSettings), 4},
        {"AcDbDxfItem", sizeof(AcDbDxfItem), 96},
        {"AcDbObjectId", sizeof(AcDbObjectId), 4},
        {"AcDbObjectIdArray", sizeof(AcDbObjectIdArray), 24},
        {"AcDbProxyData", sizeof(AcDbProxyData), 144},
        {"AcDbViewTableRecord", sizeof(AcDbViewTableRecord), 120},
        {"AcGeMatrix3d", sizeof(AcGeMatrix3d), 128},
        {"AcGePlane", sizeof(AcGePlane), 48},
        {"AcGePoint2d", sizeof(AcGePoint2d), 16},
        {"AcGePoint3d", sizeof(AcGePoint3d), 24},
        {"AcGePoint3dArray", sizeof(AcGePoint3dArray), 24},
        {"AcGeScale3d", sizeof(AcGeScale3d), 24},
        {"AcGeTol", sizeof(AcGeTol), 16},
        {"AcGeVector2d", sizeof(AcGeVector2d), 16},
        {"AcGeVector3d", sizeof(AcGeVector3d), 24},
        {"AcRxClassInfo", sizeof(AcRxClassInfo), 32},
        {"AtMostFour<double>", sizeof(AtMostFour<double>), 40},
        {"BlockInsert", sizeof(BlockInsert), 56},
        {"CString", sizeof(CString), 32},
        {"CoordinateSystem", sizeof(CoordinateSystem), 128},
        {"Crossings", sizeof(Crossings), 72},
        {"DuctFieldSource", sizeof(DuctFieldSource), 48},
        {"DuctLabelLayout", sizeof(DuctLabelLayout), 464},
        {"DuctPort", sizeof(DuctPort), 72},
        {"DxfCountedItems", sizeof(DxfCountedItems), 32},
        {"DxfGroup", sizeof(DxfGroup), 16},
        {"DxfOutline", sizeof(DxfOutline), 48},
        {"DxfRecordHead", sizeof(DxfRecordHead), 32},
        {"ElementStyle", sizeof(ElementStyle), 32},
        {"EquipmentGrips", sizeof(EquipmentGrips), 24},
        {"FileClass", sizeof(FileClass), 112},
        {"FileReport", sizeof(FileReport), 56},
        {"GeSegment", sizeof(GeSegment), 144},
        {"GridFlags", sizeof(GridFlags), 24},
        {"GridTable", sizeof(GridTable), 48},
        {"GridWidths", sizeof(GridWidths), 56},
        {"HeldWithPlan", sizeof(HeldWithPlan), 24},
        {"LabelPose", sizeof(LabelPose), 64},
        {"OwnedEntities", sizeof(OwnedEntities), 24},
        {"Placement", sizeof(Placement), 120},
        {"PolyCurveWithExtents", sizeof(PolyCurveWithExtents), 72},
        {"ProxyGraphicsTables", sizeof(ProxyGraphicsTables), 168},
        {"QXGiExplodeDraw::Entities", sizeof(QXGiExplodeDraw::Entities), 24},
        {"Quad", sizeof(Quad), 96},
        {"RegistryValue", sizeof(RegistryValue), 40},
        {"ResbufPtr", sizeof(ResbufPtr), 8},
        {"TADSGePoint3d", sizeof(TADSGePoint3d), 24},
        {"TAcDbObjectPtr<AcDbObject>", sizeof(TAcDbObjectPtr<AcDbObject>), 16},
        {"TComplexCurve", sizeof(TComplexCurve), 24},
        {"TComplexCurve::Element", sizeof(TComplexCurve::Element), 104},
        {"TDPtrList<AcDbObjectId>", sizeof(TDPtrList<AcDbObjectId>), 32},
        {"TDb::TCurveElement", sizeof(TDb::TCurveElement), 104},
        {"TDbConfigPtr", sizeof(TDbConfigPtr), 8},
        {"TDbXDataMap", sizeof(TDbXDataMap), 40},
        {"TDbXDataMap::Key", sizeof(TDbXDataMap::Key), 16},
        {"TInterface", sizeof(TInterface), 120},
        {"TInterfaceModifyMsg", sizeof(TInterfaceModifyMsg), 288},
        {"TInterfaces", sizeof(TInterfaces), 24},
        {"TMakeObjAssocMsg", sizeof(TMakeObjAssocMsg), 32},
        {"TTextPosition", sizeof(TTextPosition), 8},
        {"TXData", sizeof(TXData), 32},
        {"TXData::List", sizeof(TXData::List), 24},
        {"TXDataKey", sizeof(TXDataKey), 16},
        {"Wave", sizeof(Wave), 40},
        {"WrappedObject", sizeof(WrappedObject), 144},
        {"edit::Result", sizeof(edit::Result), 64},
        {"ImplementedEntity::Statuses", ImplementedTable::kStatusesSize, 16},
    };
    // All rows are compared even after a failure, which shows how far a change to one small type,
    // such as a point or an object id, has spread.
    for (const Size& size : sizes) EXPECT_EQ(size.size, size.first) << size.typeName;
}

}  // namespace
