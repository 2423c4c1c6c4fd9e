#include "hvac/common/duct_fitting.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <typeinfo>

#include "cad/database/curves/polyline.h"
#include "connection/kept_ports.h"
#include "core/commands.h"
#include "core/settings.h"
#include "entity/edit_messages.h"
#include "hvac/common/clip_boundary.h"

using Status = DuctFitting::Status;

namespace {

constexpr TDb::Position kPortGrips[] = {TDb::kStartGrip, TDb::kEndGrip, TDb::kFittingPortGrip,
                                        TDb::Nth(TDb::kFittingPortGrip, 1)};

void AppendPortPoints(const DuctPorts& ports, AcGePoint3dArray& points) {
    for (const DuctPort& port : ports) points.append(port.at);
}

/// Appends the message that `make` gives for each port that has a partner, and answers whether there was any.
template <class Make>
int TellPartners(const DuctFitting& fitting, TInterfaceModifyMsgs& answers, Make make) {
    int told = 0;
    const DuctPorts ports = fitting.ReadPorts();
    for (int index = 0; index < std::ssize(ports); ++index) {
        const AcDbObjectId partner = fitting.FindConnectObject(ports[index].at, ports[index].out);
        if (partner.isNull()) continue;
        answers.append(make(index).AddressedTo(partner, ports[index].at));
        told = 1;
    }
    return told;
}

}  // namespace

DuctPort DuctFitting::StoredPort(keys::Key point, const AcGeVector3d& out, keys::Key width, keys::Key height) const {
    return {Map().Get(point, AcGePoint3d()), out, Section(), Map().Get(width, 0.0), Map().Get(height, 0.0)};
}

MapReading<DuctPorts> DuctFitting::KeptPorts() const {
    // Kept apart from the inline equipment's ports, which are read into the same type.
    return KeptReading<DuctFitting>(Owner(), Map(), [this] { return ReadPorts(); });
}

int DuctFitting::GetInterface(int index, TInterface& port) const {
    if (index < 0 || index >= GetInterfaceCount()) return 0;
    DescribePort(*this, (*KeptPorts())[index], port);
    return 1;
}

int DuctFitting::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    const auto ports = KeptPorts();
    const auto index = FindPort(*ports, at);
    if (index) DescribePort(*this, (*ports)[*index], port);
    return index.has_value();
}

int DuctFitting::HasInterfaceAt(const AcGePoint3d& at) const {
    const FittingLayout& layout = Layout();
    if (!layout.portsAtPoints) return FindPort(*KeptPorts(), at).has_value();
    // As `FindPort` tests each port's position.
    return std::ranges::any_of(layout.portPoints, [&](keys::Key point) {
        return at.distanceTo(Map().Get(point, AcGePoint3d())) < kPortTolerance;
    });
}

const DuctFitting* DuctFitting::Of(const TDbImpBase* imp) {
    if (!imp) return nullptr;
    struct Kind {
        const std::type_info* type;
        bool isFitting;
    };
    // Room for every family of implementation. Nothing here needs destroying, so that the module can be unloaded;
    // a type past the room is cast each time. A type is keyed by its address, which stays sound when another module
    // is unloaded: a duct fitting and all its families are this module's own and none is exported, so every entry that
    // says "fitting" names a type of this module, which goes only with the table. An entry for another module's type,
    // made by a service that it registers, says "no fitting"; should that module be unloaded and another module's type
    // come to the same address, that type is no fitting either, and the entry still holds.
    thread_local std::array<Kind, 64> kinds;
    thread_local std::size_t known = 0;
    const std::type_info* const type = &typeid(*imp);
    const auto end = kinds.begin() + static_cast<std::ptrdiff_t>(known);
    auto kind = std::find_if(kinds.begin(), end, [&](const Kind& each) { return each.type == type; });
    if (kind == end) {
        const bool isFitting = dynamic_cast<const DuctFitting*>(imp) != nullptr;
        if (known == kinds.size()) return isFitting ? static_cast<const DuctFitting*>(imp) : nullptr;
        *kind = {type, isFitting};
        ++known;
    }
    return kind->isFitting ? static_cast<const DuctFitting*>(imp) : nullptr;
}

std::vector<AcGePoint3d> DuctFitting::PortPositions() const {
    const auto ports = KeptPorts();
    std::vector<AcGePoint3d> positions;
    positions.reserve(ports->size());
    for (const DuctPort& port : *ports) {
        TInterface answer;
        DescribePort(*this, port, answer);
        positions.push_back(answer.GetPosition());
    }
    return positions;
}

int DuctFitting::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    return HasPort(*KeptPorts(), at, direction);
}

int DuctFitting::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    return JoinPort(Map(), ReadPorts(), at, partner);
}

int DuctFitting::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    return ForgetPartner(partner, Map());
}

int DuctFitting::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    const bool follows = IsAutoOffset() && IsAddressee(message);
    int result = 0;
    switch (message.GetInterfaceOper()) {
        case TDb::kOperRelation:
            if (follows && !message.GetMoveGripOffset().isZeroLength()) result = FollowMoveMsg(message, answers);
            break;
        case TDb::kOperTransform:
            if (follows) result = FollowTransformMsg(message, answers);
            break;
        case TDb::kOperSize: result = FollowSizeMsg(message, answers); break;
        default: return 0;
    }
    Owner().recordGraphicsModified(true);
    return result;
}

int DuctFitting::FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (message.GetGripPosition() > std::end(kPortGrips)[-1]) return 0;
    return MoveAndPassOn(message.GetMoveGripOffset(), answers);
}

int DuctFitting::FollowTransformMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    const AcGeMatrix3d transform = message.GetTransform();
    const int passedOn = PassOn(FollowTransformMessage({}, {}, transform), answers);
    PlaceShape(Layout().shape, transform, Map());
    UpdateIntfRecordTransform(transform);
    return passedOn;
}

int DuctFitting::MoveAndPassOn(const AcGeVector3d& offset, TInterfaceModifyMsgs& answers) const {
    const int passedOn = TellPartners(*this, answers, [&](int port) {
        TInterfaceModifyMsg message = FollowOffsetMessage({}, {}, offset);
        message.SetGripPosition(PortGrip(port));
        return message;
    });
    Translate(offset);
    return passedOn;
}

int DuctFitting::PassOn(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const {
    return TellPartners(*this, answers, [&](int) { return message; });
}

void DuctFitting::Translate(const AcGeVector3d& offset) const {
    const AcGeMatrix3d translation = AcGeMatrix3d::translation(offset);
    PlaceShape(Layout().shape, translation, Map());
    UpdateIntfRecordTransform(translation);
}

void DuctFitting::AnnounceGripMove(const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset) const {
    if (!OwnerId().isNull()) WriteMovedMessage(OwnerId(), point, grip, offset);
}

void DuctFitting::CloseAndRedraw() const {
    Owner().close();
    SendCommandToCurrentDoc(L"redraw\n");
}

void DuctFitting::MoveWhole(const AcGeMatrix3d& translation) {
    // The neighbours go along at once, whether or not they follow a transform; the transform's message then finds
    // them moved already. A duct joined across the move is carried whole, so that no joint is held apart.
    const JointsBeforeEdit joints(*this);
    subTransformBy(translation);
    joints.MoveConnectedObjects(CrossingDuct::kCarried);
}

Status DuctFitting::subTransformBy(const AcGeMatrix3d& transform) {
    TransformShape(Layout().shape, transform, Map());
    AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

Status DuctFitting::subGetStretchPoints(AcGePoint3dArray& points) const {
    AppendPortPoints(ReadPorts(), points);
    return Acad::eOk;
}

Status DuctFitting::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    AcGePoint3dArray points;
    subGetStretchPoints(points);
    // A single point never stretches, even where it is the only one: the host moves what lies wholly in the window.
    if (indices.length() < std::max(2, points.length())) return Acad::eNotImplementedYet;
    Translate(offset);
    return OwnerId().isNull() ? Acad::eNotImplementedYet : Acad::eOk;
}

Status DuctFitting::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d&, const AcGePoint3d&,
                                      AcGePoint3dArray& points) const {
    if (mode == AcDb::kOsModeEnd) AppendPortPoints(ReadPorts(), points);
    return Acad::eOk;
}

Status DuctFitting::subGetGripPoints(AcGePoint3dArray& points) const {
    const DuctPorts ports = ReadPorts();
    AppendPortPoints(ports, points);
    for (const DuctPort& port : ports) points.append(port.at + port.out.normal() * HvacGripOffset);
    return Acad::eOk;
}

TDb::Position DuctFitting::PortGrip(int port) {
    return kPortGrips[port];
}

std::optional<int> DuctFitting::PortOfGrip(TDb::Position grip) const {
    for (int port = 0; port < GetInterfaceCount(); ++port) {
        if (grip == PortGrip(port) || grip == TDb::Nth(TDb::kDrawGrip, port)) return port;
    }
    return std::nullopt;
}

TDb::Position DuctFitting::ExplainGripIndex(int index) const {
    const int ports = GetInterfaceCount();
    if (index < 0 || index >= 2 * ports) return TDb::kStartGrip;
    return index < ports ? PortGrip(index) : TDb::Nth(TDb::kDrawGrip, index - ports);
}

std::optional<DuctFitting::DraggedGrip> DuctFitting::ChooseGrip(const AcDbIntArray& indices) const {
    if (indices.length() == 1) return DraggedGrip{ExplainGripIndex(indices[0])};
    std::optional<DraggedGrip> chosen;
    for (int i = indices.length() - 1; i >= 0; --i) {
        const TDb::Position grip = ExplainGripIndex(indices[i]);
        if (grip > TDb::kEndGrip) continue;
        if (chosen) return DraggedGrip{grip, true};
        chosen = DraggedGrip{grip};
    }
    return chosen;
}

Status DuctFitting::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const TDb::Position grip = ExplainGripIndex(indices[0]);
    const auto port = PortOfGrip(grip);
    if (!port) return Acad::eOk;
    const AcGePoint3d point = ReadPorts()[*port].at;
    if (TDb::IsDrawGrip(grip)) return StartDrawingAt(point, grip, offset, {Layout().kind});
    HandOverGrip(point, grip, offset);
    return Acad::eOk;
}

TInterfaceModifyMsg DuctFitting::PreviewMessage(const AcGePoint3d& point, TDb::Position grip,
                                                const AcGeVector3d& offset, Preview preview) const {
    TInterfaceModifyMsg message = StartDrawingMessage(*this, point, grip, offset);
    message.SetPreviewObjToCreate(preview.kind, preview.variant);
    return message;
}

void DuctFitting::HandOverGrip(const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset) const {
    WriteMessage(PreviewMessage(point, grip, offset, {Layout().kind}));
    SendEscape();
    SendCommandToCurrentDoc(L"znyd\n");
}

Status DuctFitting::StartDrawingAt(const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset,
                                   Preview preview) const {
    if (GetGlobalContext()->Get(context::kHvacGripCmd, L"").IsEmpty()) return Acad::eNotApplicable;
    StartDrawing(PreviewMessage(point, grip, offset, preview), context::kHvacGripCmd);
    return Acad::eOk;
}

Status DuctFitting::GetClipBoundary(QXGePoly2D& boundary) const {
    return MakeClipBoundary(MakePolyCurve().get(), boundary);
}

Status DuctFitting::subGetClassID(CLSID* classId) const {
    if (!classId) return Acad::eInvalidInput;
    *classId = {0x4A036BCA, 0x27A6, 0x47C1, {0xBE, 0x36, 0x1B, 0x4F, 0xCA, 0x61, 0x82, 0xDF}};
    return Acad::eOk;
}
