/*
 * Calls each exported operation of an object and answers whether the numbers that come back are
 * finite, whatever state the object's map is in. The results are drawings, points, boxes, chains
 * and text, and they go to the matching `IsFinite` overload, so an operation mostly just gathers
 * them. Functions that need a connectable object are wrapped by `IfConnectable`, which gives them
 * the signature that the table at the end requires. Grips, stretch points and neighbour messages
 * go through `EachFromSameMap`, which checks the map after each edit. The other edits return true
 * and leave the map to the caller.
 */
#include "module/catalogue/operations.h"

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "cad/database/grip_data.h"
#include "cad/editor/transcript.h"
#include "connection/interfaces_obj.h"
#include "connection/messages.h"
#include "core/curve_chain.h"
#include "core/shell.h"
#include "kernel/draw_stream.h"
#include "module/catalogue/figure.h"
#include "module/catalogue/hostile_keys.h"
#include "system/utf8.h"

namespace {

using Key = const std::wstring&;
using cadhost::Adopt;

constexpr AcGeVector3d kDrag(130, 70, 0);

bool IsFinite(const AcGePoint3d& point) {
    // A NaN or an infinity in one coordinate survives the addition, and opposite infinities add up
    // to NaN, so one test of the sum covers all three.
    return std::isfinite(point.x + point.y + point.z);
}

bool IsFinite(const AcGePoint3dArray& points) {
    // An empty list counts as finite, so an object that answers with no points passes.
    return std::all_of(points.begin(), points.end(), [](const AcGePoint3d& point) { return IsFinite(point); });
}

bool IsFinite(const AcDbExtents& box) {
    return IsFinite(box.minPoint()) && IsFinite(box.maxPoint());
}

bool IsFinite(const TComplexCurve& chain) {
    return std::all_of(chain.begin(), chain.end(), [](const TDb::TCurveElement& element) {
        return IsFinite(element.start) && IsFinite(element.second) && IsFinite(element.end) &&
               std::isfinite(element.width);
    });
}

bool IsFinite(const QXGePoly2D& polygon) {
    return std::all_of(polygon.Nodes().begin(), polygon.Nodes().end(),
                       [](const QXGePoly2D::Node& node) { return IsFinite(node.point) && std::isfinite(node.bulge); });
}

// Takes the entities by value and uses them up, so a caller that still needs to know something
// about them must ask first.
bool IsFinite(cadhost::Entities entities) {
    return Figure(cadhost::WithoutBlocks(std::move(entities), AcGeVector3d::kZAxis)).IsFinite();
}

bool IsFinite(const CString& text) {
    return !HasNonNumber(ToUtf8(text));
}

TEntityBase& Base(AcDbEntity& entity) {
    // There is no null check: every object put through these operations must have a `TEntityBase`.
    return *TEntityBase::From(&entity);
}

/// A point of the object's own to aim at, so that picks and cuts meet it.
AcGePoint3d Anchor(const AcDbEntity& entity) {
    AcGePoint3dArray points;
    entity.getStretchPoints(points);
    // An object without stretch points is aimed at through the origin, and one with a single point
    // through that point.
    return points.isEmpty() ? AcGePoint3d::kOrigin : Interpolate(points.first(), points.last(), 0.4);
}

/// Labels are not connectable, and have nothing to say to these.
template <bool (*run)(TDbInterfacesObj&, Key)>
bool IfConnectable(AcDbEntity& entity, Key key) {
    TDbInterfacesObj* object = TDbInterfacesObj::cast(&entity);
    // A label passes without `run` being called. As `run` is a template argument and not a
    // captured value, each instantiation is a plain function that fits the pointer in `Operation`.
    return !object || run(*object, key);
}

/// A connectable object whose map holds a number that is not finite draws nothing at all, whatever its family.
template <auto draw>
bool Draw(AcDbEntity& entity, Key) {
    QXGiExplodeDraw stream;
    (Base(entity).*draw)(stream);
    cadhost::Entities drawn = stream.Take();
    const bool drawable = !TDbInterfacesObj::cast(&entity) || IsFiniteMap(*Base(entity).GetSpecialtyData());
    // The left side must come first, because the move empties `drawn`. A connectable object with a
    // NaN in its map that draws one sound line fails here; if it draws nothing, it passes.
    return (drawable || drawn.empty()) && IsFinite(std::move(drawn));
}

bool Ports(TDbInterfacesObj& object, Key) {
    AcGePoint3dArray numbers;
    for (TInterface& port : object.Ports()) {
        AcGePoint3d size;
        port.GetSize(size.x, size.y);
        // Position, direction and size are noted before the lookups below, which get `port` itself
        // and are called only to see that they survive.
        numbers.append({port.GetPosition(), AsPoint(port.GetOutDir()), size});
        object.HasInterface(port.GetPosition(), port.GetOutDir());
        // The position goes in as a separate temporary because `port` is handed over in the same
        // call.
        object.GetInterface(AcGePoint3d(port.GetPosition()), port);
    }
    return IsFinite(numbers);
}

template <auto make>
bool Chain(TDbInterfacesObj& object, Key) {
    TComplexCurve chain;
    (object.*make)(chain);
    return IsFinite(chain);
}

bool Polyline(TDbInterfacesObj& object, Key) {
    AcDbEntity* polyline = object.MakePolyCurve();
    // No polyline is a valid answer; only one that was made has to be finite.
    return !polyline || IsFinite(Adopt({polyline}));
}

bool Faces(TDbInterfacesObj& object, Key) {
    AcDbVoidPtrArray faces;
    object.MakePolyCurveFaces(faces);
    return IsFinite(Adopt(faces));
}

bool Shell(TDbInterfacesObj& object, Key) {
    TXShell shell;
    object.GetXBaseShell(shell);
    cadhost::Entities faces;
    for (int i = 0; i < shell.GetCount(); ++i) faces.emplace_back(shell.GetFace(i));
    return IsFinite(std::move(faces));
}

bool BodyBox(TDbInterfacesObj& object, Key) {
    AcDbExtents box;
    object.GetBodyBox(box);
    return IsFinite(box);
}

bool Extents(AcDbEntity& entity, Key) {
    AcDbExtents box;
    AcGePoint3d low;
    AcGePoint3d high;
    // The returned status is ignored, so an object may refuse to give extents. Only the numbers
    // left in the box and the corners count.
    entity.getGeomExtents(box);
    Base(entity).GetExtents(low, high);
    return IsFinite(box) && IsFinite(low) && IsFinite(high);
}

bool Clip(AcDbEntity& entity, Key) {
    QXGePoly2D boundary;
    Base(entity).GetClipBoundary(boundary);
    return IsFinite(boundary);
}

/// Sections are the costliest operation, so the keys take turns between the two views.
bool Section(AcDbEntity& entity, Key key) {
    // The last character's code picks the view, so a key gets the same one on every run: "Runtime"
    // ends in e (101, odd) and looks along X, "Mid" in d (100, even) along Y. Emptiness is tested
    // first because `back()` on an empty string is undefined.
    const AcGeVector3d view = key.empty() || key.back() % 2 ? AcGeVector3d::kXAxis : AcGeVector3d::kYAxis;
    const AcGeVector3d across = view.perpVector() * 1e4;
    const AcGeVector3d up = AcGeVector3d::kZAxis * 1e4;
    const AcGePoint3d center = Anchor(entity);
    // The corners lie 1e4 to either side of the anchor both ways, which makes a square face of
    // 20000 that has the anchor at its middle.
    const AcDbFace cut(center - across - up, center + across - up, center + across + up, center - across + up);
    TObjSectionRecords records;
    TSectionFills fills;
    Base(entity).GetSection(cut, view, records, fills);
    return std::all_of(records.begin(), records.end(), [](const TObjSectionRecord& record) {
        return std::isfinite(record.depth) && IsFinite(record.outline);
    });
}

bool Describe(AcDbEntity& entity, Key) {
    CString text = Base(entity).GetXml(AcGeMatrix3d());
    TDPtrList<TObjInfoUnit> tips;
    Base(entity).GetTips(tips);
    // The space keeps the end of one value from running into the start of the next.
    for (const TObjInfoUnit* tip : tips) text += L" " + tip->value.str();
    entity.list();
    // `list` answers by printing, so the transcript can be taken only after it has run.
    for (const TranscriptEntry& entry : TakeTranscript()) text += L" " + entry.text;
    return IsFinite(text);
}

bool Snap(AcDbEntity& entity, Key) {
    const AcGePoint3d pick = Anchor(entity);
    AcGePoint3dArray points;
    AcDbIntArray geometryIds;
    for (const AcDb::OsnapMode mode : {AcDb::kOsModeEnd, AcDb::kOsModeMid, AcDb::kOsModeCen, AcDb::kOsModeNode,
                                       AcDb::kOsModeIns, AcDb::kOsModePerp, AcDb::kOsModeNear}) {
        // The last point is set off from the pick because a perpendicular snap is measured from
        // it. Points of all modes gather in one list.
        entity.getOsnapPoints(mode, 0, pick, pick + kDrag, AcGeMatrix3d(), points, geometryIds);
    }
    return IsFinite(points);
}

bool Curve(TDbInterfacesObj& object, Key) {
    // `reals` is no place but three numbers: the end parameter in x, the distance there in y and
    // the closest point's parameter in z. Each call feeds a later one: on a curve 1500 long, y is
    // 1500 and `onCurve` is asked for at 750.
    AcGePoint3d start, end, closest, onCurve, reals;
    AcGeVector3d tangent;
    object.getStartPoint(start);
    object.getEndPoint(end);
    object.getEndParam(reals.x);
    object.getDistAtParam(reals.x, reals.y);
    object.getPointAtDist(reals.y / 2, onCurve);
    object.getClosestPointTo(Anchor(object), closest);
    object.getParamAtPoint(closest, reals.z);
    object.getFirstDeriv(reals.z, tangent);
    AcDbVoidPtrArray pieces;
    object.getSplitCurves(AcGePoint3dArray{onCurve}, pieces);
    object.getOffsetCurves(100, pieces);
    // The curve protocol leaves split and offset curves to the caller, so they are taken over
    // here.
    Adopt(pieces);
    return IsFinite(AcGePoint3dArray{start, end, closest, onCurve, reals, AsPoint(tangent)});
}

bool Covers(TDbInterfacesObj& object, Key) {
    object.recordGraphicsModified();
    object.FlashCoverDisplay();
    return true;
}

// The edits answer through the map, which the caller looks at.

/// Calls `edit` with each index, from the same map every time.
template <class Edit>
bool EachFromSameMap(AcDbEntity& entity, int count, Edit edit) {
    TDbXDataMap& map = *Base(entity).GetSpecialtyData();
    const TDbXDataMap before = map;
    // A map that came with a number that is not finite keeps it; what counts is that an edit brings in none.
    const bool wasFinite = IsFiniteMap(before);
    for (int i = 0; i < count; ++i) {
        // Restoring first keeps one edit from building on another. The result of the last edit
        // stays in the map, as does one that fails, while a count of zero leaves the map
        // untouched.
        map = before;
        edit(i);
        if (wasFinite && !IsFiniteMap(map)) return false;
    }
    return true;
}

bool Grips(AcDbEntity& entity, Key) {
    AcDbGripDataPtrArray handedOver;
    AcGePoint3dArray points;
    // Objects that do not implement grip data are asked again through the older overload, which
    // gives bare points.
    if (entity.getGripPoints(handedOver, 1, 5, AcGeVector3d::kZAxis, 0) == Acad::eNotImplementedYet) {
        AcDbIntArray modes;
        AcDbIntArray geometryIds;
        entity.getGripPoints(points, modes, geometryIds);
    }
    // Owns the grip data until the function ends, since the edits below still pass its `appData`.
    const std::vector<std::unique_ptr<AcDbGripData>> grips(handedOver.begin(), handedOver.end());
    for (const auto& grip : grips) points.append(grip->gripPoint());
    return IsFinite(points) && EachFromSameMap(entity, points.length(), [&](int i) {
               // The move uses the same protocol that supplied the points. `points` was filled in
               // the order of `grips`, so one index serves both.
               grips.empty() ? entity.moveGripPointsAt(AcDbIntArray{i}, kDrag)
                             : entity.moveGripPointsAt(AcDbVoidPtrArray{grips[i]->appData()}, kDrag, 0);
           });
}

bool Stretch(AcDbEntity& entity, Key) {
    AcGePoint3dArray points;
    entity.getStretchPoints(points);
    return IsFinite(points) &&
           EachFromSameMap(entity, points.length(), [&](int i) { entity.moveStretchPointsAt({i}, kDrag); });
}

bool Transform(AcDbEntity& entity, Key) {
    // The slanting axis mixes all three coordinates, and the scaling doubles lengths, so 500
    // becomes 1000.
    entity.transformBy(AcGeMatrix3d::rotation(1, {1, 2, 3}) * AcGeMatrix3d::scaling(2));
    return true;
}

bool Extend(TDbInterfacesObj& object, Key) {
    // False extends the end and not the start, towards a point (13000, 7000, 0) from the anchor.
    object.extend(false, Anchor(object) + kDrag * 100);
    return true;
}

bool Validate(TDbInterfacesObj& object, Key) {
    // Either verdict will do; the call only has to return.
    object.IsValid(object.GetSpecialtyData());
    return true;
}

/// A neighbour at each port drags it, is turned, and changes its size.
bool Notify(TDbInterfacesObj& object, Key) {
    constexpr TDb::InterfaceOper kChanges[] = {TDb::kOperRelation, TDb::kOperTransform, TDb::kOperSize};
    const TInterfaces ports = object.Ports();
    // Three messages go to each port: `i / 3` picks the port and `i % 3` the change. With four
    // ports there are 12, and number 7 is `kOperTransform` at the port with index 2.
    return EachFromSameMap(object, ports.length() * 3, [&](int i) {
        TInterfaceModifyMsg message;
        message.SetMsgPoint(ports[i / 3].GetPosition());
        message.SetMsgOperateOn(object.objectId());
        message.SetMsgValidate(1);
        // Offset, turn and size are filled in whatever the change, so only the operation set below
        // differs between a port's three messages.
        message.SetMoveGripOffset(kDrag);
        message.SetTransform(AcGeMatrix3d::rotation(1, AcGeVector3d::kZAxis));
        message.SetSize(630, 400);
        message.SetSizeDir(AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
        message.SetInterfaceOper(kChanges[i % 3]);
        TInterfaceModifyMsgs answers;
        object.NotifyInterfaceToModify(message, answers);
    });
}

/// Asks about the key, then offers its present value back.
bool Palette(TDbInterfacesObj& object, Key key) {
    CStringArray names;
    CDWordArray choices;
    TXData value;
    // `info` only points to the three locals above, which must outlive both calls.
    TDb::OPMInfo info{.choiceNames = &names, .choiceValues = &choices, .value = &value};
    object.OPMInfo(key.c_str(), &info);
    // A value that does not read as a double counts as 0 and passes.
    if (!std::isfinite(value.As<double>().value_or(0))) return false;
    // The map is read only while the object is still open for write, and a key that it does not
    // hold is not offered back.
    if (object.isWriteEnabled() && object.GetSpecialtyData()->GetAt(key, value)) object.OPMInfo(key.c_str(), &info);
    return true;
}

bool SubTexts(AcDbEntity& entity, Key) {
    for (const long index : {0L, 1L, 1000L}) Base(entity).SetSubText(index, L"400x200");
    return true;
}

// An operation runs only if it has a row here, and its name is what identifies it to the caller.
constexpr Operation kOperations[] = {
    {"ports", IfConnectable<Ports>},
    {"MakeCurves", IfConnectable<Chain<&TDbInterfacesObj::MakeCurves>>},
    {"GetCurvesInSide", IfConnectable<Chain<&TDbInterfacesObj::GetCurvesInSide>>},
    {"MakePolyCurve", IfConnectable<Polyline>},
    {"MakePolyCurveFaces", IfConnectable<Faces>},
    {"ExplodeOrDraw2d", Draw<&TEntityBase::ExplodeOrDraw2d>},
    {"ExplodeOrDraw3d", Draw<&TEntityBase::ExplodeOrDraw3d>},
    {"GetXBaseShell", IfConnectable<Shell>},
    {"GetBodyBox", IfConnectable<BodyBox>},
    {"extents", Extents},
    {"GetClipBoundary", Clip},
    {"GetSection", Section},
    {"XML, tips and list", Describe},
    {"snaps", Snap},
    {"the curve protocol", IfConnectable<Curve>},
    {"FlashCoverDisplay", IfConnectable<Covers>},
    {"grips", Grips},
    {"stretch", Stretch},
    {"transformBy", Transform},
    {"extend", IfConnectable<Extend>},
    {"IsValid", IfConnectable<Validate>},
    {"NotifyInterfaceToModify", IfConnectable<Notify>},
    {"OPMInfo", IfConnectable<Palette>},
    {"SetSubText", SubTexts},
};

}  // namespace

std::span<const Operation> AllOperations() {
    // The table has static storage, so the span stays valid for the whole run.
    return kOperations;
}
