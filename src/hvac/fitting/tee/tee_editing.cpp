// The tee's grips, and how it follows the neighbours that moved or resized the ducts joined to it.
#include <algorithm>

#include "cad/database/open.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/port_change.h"
#include "hvac/fitting/tee/tee.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace tee_keys;
using Status = TDbImpBase::Status;

namespace {

/// How far a point may lie from a port and still be at it, in messages.
constexpr double kAtPort = 1e-6;

// Indexed by port number, so the order has to stay start, end, branch: FollowSizeMsg writes
// before[port] back through kPoints[port], and subMoveGripPointsAt turns a draw grip into an index
// here.
const keys::Key kPoints[] = {kStartPoint, kEndPoint, kBranchPoint};

// Port n's draw grip lies n places after kDrawGrip; subMoveGripPointsAt subtracts kDrawGrip to get
// the port back.
TDb::Position DrawGrip(int port) {
    return TDb::Nth(TDb::kDrawGrip, port);
}

/// The start-drawing grip at the junction.
constexpr TDb::Position kJunctionDrawGrip = TDb::kLastDrawGrip;

// Rectangular tees use style values such as kSocket, kMitred and kV too, so a style test alone
// would not tell a round tee.
bool IsRoundStyle(const TeeShape& tee, TeeStyle style) {
    return tee.IsRound() && tee.Is(style);
}

}  // namespace

// Each style finds its own spot. Where the key points are too few or the socket's lines do not
// meet, control drops through to the projection at the end, so a point always comes back.
AcGePoint3d THImpHvacTee::JunctionGrip() const {
    const TeeShape tee = Shape();
    const AcGePoint3d& p0 = tee.At(kStartPort);
    const AcGePoint3d& p3 = tee.At(kBranchPort);
    const AcGeVector3d& v0 = tee.storedOut[kStartPort];
    const AcGeVector3d& v2 = tee.storedOut[kBranchPort];
    if (tee.IsRectangularV()) {
        if (const auto k = KeyPoints(Map()); k && k->size() > 10) return (*k)[10];
    } else if (IsRoundStyle(tee, TeeStyle::kSocket)) {
        // From the side the working plane is the tee's own, spanned by v0 and v2; in other views
        // it is the UCS plan. The branch point is first brought into that plane through the start
        // port, so that a difference in level does not keep the two axes from meeting.
        const AcGeVector3d n = ClassifyView(tee) == TeeView::kSide ? v0.crossProduct(v2) : GetUcsZAxis();
        const AcGePoint3d branch = ProjectedOnPlane(p3, p0, n);
        if (const auto j = MeetLines(p0, v0, branch, v2)) return *j;
    } else if (IsRoundStyle(tee, TeeStyle::kMitred)) {
        return MidPoint(p0, tee.At(kEndPort));
    } else if (IsRoundStyle(tee, TeeStyle::kV)) {
        // Where the start's side A and the end's side B cross, the grip sits halfway from there to
        // the branch port. Walls that do not meet leave the end port's corner B to stand in for
        // the crossing.
        if (const auto j = MeetLines(tee.Port(kStartPort).CornerA(), tee.Out(kStartPort), tee.Port(kEndPort).CornerB(),
                                     tee.Out(kEndPort))) {
            return MidPoint(*j, p3);
        }
        return MidPoint(tee.Port(kEndPort).CornerB(), p3);
    }
    // The point on the start port's axis that is level with the branch: with p0 at (0,0,0), v0
    // along X and p3 at (500,300,0) it is (500,0,0). A zero v0 gives no plane to project on, so
    // the start port itself is returned.
    return v0.isZeroLength() ? p0 : ProjectedOnPlane(p0, p3, v0);
}

// The order of appending is a contract with ExplainGripIndex, which knows a grip by its index
// alone. The ports come first as 0 to 2; what follows depends on the view, the section and the
// style, so a grip added or left out here has to be matched there.
Status THImpHvacTee::subGetGripPoints(AcGePoint3dArray& points) const {
    constexpr double k = HvacGripOffset;
    const TeeShape tee = Shape();
    const AcGePoint3d &p0 = tee.At(kStartPort), &p2 = tee.At(kEndPort), &p3 = tee.At(kBranchPort);
    const AcGeVector3d &v0 = tee.storedOut[kStartPort], &v1 = tee.storedOut[kEndPort];
    const AcGeVector3d& v2 = tee.storedOut[kBranchPort];
    for (const AcGePoint3d& port : {p0, p2, p3}) points.append(port);
    const bool v = tee.Is(TeeStyle::kV);
    switch (ClassifyView(tee)) {
        case TeeView::kPlan:
            if (v) {
                for (const AcGePoint3d& grip : {p0 - v2 * k, p2 - v2 * k, p3 + v2 * k}) points.append(grip);
                // With the three axes parallel to one another a rectangular V gets no junction
                // grip, and the list ends at index 5.
                if (tee.IsRectangularV() && !(v0.isParallelTo(v1) && v0.isParallelTo(v2))) {
                    points.append(JunctionGrip());
                }
            } else {
                for (const AcGePoint3d& grip : {p0 + v0 * k, p2 + v1 * k, p3 + v2 * k}) points.append(grip);
                if (tee.IsRectangular() || IsRoundStyle(tee, TeeStyle::kNormal)) points.append(JunctionGrip());
            }
            break;
        case TeeView::kEnd: {
            // Points away from the branch, square to the main run. The mitred grip below turns it
            // back to the branch's side; the other styles swing it by 45 degrees about the run.
            const AcGeVector3d across = -ProjectedOnPlane(v2, v0);
            if (tee.IsRectangular()) {
                points.append(v ? p0 - v2 * k : p0 + Rotated(-v2, kPi / 4, v0) * k);
                points.append(p3 + v2 * k);
            } else if (tee.IsRound()) {
                if (IsRoundStyle(tee, TeeStyle::kMitred)) {
                    points.append(p0 + (-across).normal() * k);
                } else if (!v && (tee.Is(TeeStyle::kNormal) || tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kY))) {
                    points.append(p0 + Rotated(across, kPi / 4, v0).normal() * k);
                }
                if (tee.Is(TeeStyle::kNormal) || tee.Is(TeeStyle::kY) || v) points.append(p3 + v2 * k);
            }
            break;
        }
        case TeeView::kSide: {
            // Halfway between the main run's direction and the direction square to it, so the V's
            // grips stand clear of the run's line.
            const AcGeVector3d e = Rotated((p2 - p0).normal(), kPi / 4, v2);
            points.append(v ? p0 + e * k : p0 + v0 * k);
            points.append(v ? p2 + e * k : p2 + v1 * k);
            // The sixth grip is drawn either at the junction or beside the branch port, yet
            // ExplainGripIndex reads index 5 as the branch's draw grip in both cases.
            const bool junction = tee.IsRound() && (tee.Is(TeeStyle::kMitred) || tee.Is(TeeStyle::kSocket) ||
                                                    tee.Is(TeeStyle::kSocketInserted));
            points.append(junction ? JunctionGrip() : p3 + e * k);
            break;
        }
        default: break;
    }
    return Acad::eOk;
}

// Repeats the view test of subGetGripPoints instead of storing what each grip was, so both have to
// see the same shape and view. An index outside the view's list falls back to kStartGrip.
TDb::Position THImpHvacTee::ExplainGripIndex(int index) const {
    // The port grips stand for their ports in every view, so that no drag edits another port than the one held.
    if (index >= 0 && index < 3) return PortGrip(index);
    const TeeShape tee = Shape();
    const bool roundV = IsRoundStyle(tee, TeeStyle::kV);
    switch (ClassifyView(tee)) {
        case TeeView::kPlan: return index <= 6 ? DrawGrip(index - 3) : TDb::kStartGrip;
        case TeeView::kEnd:
            // A round V shows no start draw grip in this view, so its branch grip moves up to
            // index 3.
            if (index == 3) return roundV ? DrawGrip(kBranchPort) : DrawGrip(kStartPort);
            return index == 4 ? DrawGrip(kBranchPort) : TDb::kStartGrip;
        case TeeView::kSide:
            if (index == 3) return roundV ? DrawGrip(kBranchPort) : DrawGrip(kStartPort);
            if (index == 4) return DrawGrip(kEndPort);
            return index == 5 ? DrawGrip(kBranchPort) : TDb::kStartGrip;
        default: return TDb::kStartGrip;
    }
}

// Sorts a drag into three outcomes: the whole tee moves, a port's grip is handed over with the
// offset, or drawing starts from a port or the junction. Other grips are accepted without effect.
Status THImpHvacTee::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    constexpr double kNoOffset = 1e-6;
    if (offset.length() < kNoOffset) return Acad::eNotImplementedYet;
    if (indices.isEmpty()) return Acad::eOk;
    TDb::Position grip = ExplainGripIndex(indices[0]);
    if (indices.length() > 1) {
        // Of several grips the last two that move or size the tee decide: two of them move it whole.
        int counted = 0;
        for (int i = indices.length() - 1; i >= 0 && counted < 2; --i) {
            const int position = ExplainGripIndex(indices[i]);
            if (position > TDb::kEndGrip && position != TDb::kSizeGrip && position != TDb::kSizeGrip + 1 &&
                position != TDb::kLabelGrip + 1) {
                continue;
            }
            grip = static_cast<TDb::Position>(position);
            ++counted;
        }
        // None of the held grips moves or sizes the tee, so nothing happens. With exactly one, the
        // drag goes on below as if that grip were held alone.
        if (counted == 0) return Acad::eOk;
        if (counted == 2) {
            Translate(offset);
            // The branch point is read after Translate, so the announcement carries its place
            // after the move.
            AnnounceGripMove(Map().Get(kBranchPoint, AcGePoint3d()), TDb::kMoveGrip, offset);
            return Acad::eOk;
        }
    }
    if (grip == TDb::kStartGrip || grip == TDb::kEndGrip || grip == TDb::kFittingPortGrip) {
        const int port = grip == TDb::kStartGrip ? 0 : grip == TDb::kEndGrip ? 1 : 2;
        HandOverGrip(Map().Get(kPoints[port], AcGePoint3d()), grip, offset);
    } else if (TDb::IsDrawGrip(grip)) {
        AcGePoint3d at;
        // The junction has no entry in kPoints and must be caught before the lookup. Drawing
        // starts from the junction itself, which need not be where JunctionGrip shows the grip:
        // for a round V that lies partway to the branch.
        if (grip == kJunctionDrawGrip) {
            const TeeShape tee = Shape();
            at = IsRoundStyle(tee, TeeStyle::kMitred) ? MidPoint(tee.At(kStartPort), tee.At(kEndPort))
                                                      : JunctionPoint(tee);
        } else {
            at = Map().Get(kPoints[grip - TDb::kDrawGrip], AcGePoint3d());
        }
        return StartDrawingAt(at, grip, offset, {Layout().kind});
    }
    return Acad::eOk;
}

Status THImpHvacTee::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // The count decides, not which points were caught: three or more move the tee whole.
    if (indices.length() < 3) return Acad::eNotImplementedYet;
    Translate(offset);
    return Acad::eOk;
}

Status THImpHvacTee::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                       AcGePoint3dArray& points) const {
    if (mode == AcDb::kOsModeMid) {
        points.append(MidPoint(Map().Get(kStartPoint, AcGePoint3d()), Map().Get(kEndPoint, AcGePoint3d())));
    }
    return DuctFitting::subGetOsnapPoints(mode, pick, last, points);
}

Status THImpHvacTee::getEndParam(double& param) const {
    param = 0.1;
    return Acad::eOk;
}

Status THImpHvacTee::getDistAtParam(double, double& distance) const {
    distance = 0.1;
    return Acad::eOk;
}

// Compares the ports with where the message's point ends up: a point at x = 0 with an offset of
// 100 matches a port at x = 100. A point missing from the map is read as the origin.
bool THImpHvacTee::IsMovedPointOnPort(const TInterfaceModifyMsg& message) const {
    const AcGePoint3d moved = message.GetMsgPoint() + message.GetMoveGripOffset();
    return std::any_of(std::begin(kPoints), std::end(kPoints),
                       [&](keys::Key key) { return Map().Get(key, AcGePoint3d()).distanceTo(moved) < kAtPort; });
}

int THImpHvacTee::FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    // The tee has followed already: the chain of moves came back to it.
    if (IsMovedPointOnPort(message)) return 0;
    return DuctFitting::FollowMoveMsg(message, answers);
}

// Finds the resized port by the message's point, stores the new size, then goes one of three ways:
// a round V shifts whole, a round mitred or socket tee keeps its branch in place, and the rest are
// checked and pass their port displacements on to the partners.
int THImpHvacTee::FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs&) {
    if (!IsAddressee(message)) return 0;
    const TeeShape tee = Shape();
    const AcGeVector3d offset = message.GetMoveGripOffset();
    const AcGePoint3d at = message.GetMsgPoint();
    // Taken before the map is written, since restoring points and measuring displacements below
    // both start from it.
    const DuctPorts before = ReadPorts();

    // Whether each partner really has its port there, the message's offset allowed for.
    bool follows[3] = {};
    for (int port = 0; port < 3; ++port) {
        const TAcDbObjectPtr<TDbInterfacesObj> partner(Map().Get(keys::kPartner[port], AcDbObjectId()));
        if (!partner) continue;
        // The sender has already moved its end. With a port at x = 500 and an offset of 20 its
        // partner is sought at 520, the other partners at their ports' stored places.
        const AcGePoint3d probe =
            before[port].at + (before[port].at.distanceTo(at) < kAtPort ? offset : AcGeVector3d());
        TInterface found;
        follows[port] = partner->GetInterface(probe, found) != 0;
    }

    const PortSize size = SizeFromMessage(message, static_cast<SectionShape>(tee.section), normal());
    const bool rectangular = tee.IsRectangular();
    const bool roundV = IsRoundStyle(tee, TeeStyle::kV);
    // These styles keep the branch's height under its own key, so resizing the branch leaves the
    // common height alone.
    const bool socketHeight =
        tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted) || tee.Is(TeeStyle::kRoundedInserted);
    int resized = kStartPort;
    int result = 0;
    // A round tee stores its diameter as the width and has no height to write. If no port matches,
    // resized stays at the start port, so it means something only together with result.
    const auto resize = [&](int port, keys::Key width, keys::Key height) {
        if (tee.IsRectangular() || tee.IsRound()) Map().SetAt(width, size.width);
        if (rectangular) Map().SetAt(height, size.height);
        resized = port;
    };
    if (before[kStartPort].at.distanceTo(at) < kAtPort) {
        resize(kStartPort, kStartWidth, keys::kHeight);
        // A round V takes a new main width without moving its port or telling its partners.
        if (roundV) return 0;
        Map().SetAt(kStartPoint, before[kStartPort].at + offset);
        result = 1;
    } else if (before[kEndPort].at.distanceTo(at) < kAtPort) {
        resize(kEndPort, kEndWidth, Map().Has(kEndHeight) ? kEndHeight : keys::kHeight);
        if (roundV) return 0;
        Map().SetAt(kEndPoint, before[kEndPort].at + offset);
        result = 1;
    } else if (before[kBranchPort].at.distanceTo(at) < kAtPort) {
        resize(kBranchPort, kBranchWidth, socketHeight ? kBranchHeight : keys::kHeight);
        Map().SetAt(kBranchPoint, before[kBranchPort].at + offset);
        result = 1;
    }

    if (roundV) {
        if (offset.length() <= kAtPort) return 1;
        // The branch point was already written with the offset. Without this step Translate would
        // shift it twice: from 300 by 20 to 340 instead of 320.
        Map().SetAt(kBranchPoint, before[kBranchPort].at);
        Translate(offset);
        for (const TeePort port : {kStartPort, kEndPort}) {
            MoveConnectedObjectRecursive(Map().Get(keys::kPartner[port], AcDbObjectId()), offset, OwnerId(),
                                         before[port].at);
        }
        return 1;
    }
    if (tee.IsRound() && (tee.Is(TeeStyle::kMitred) || tee.Is(TeeStyle::kSocket))) {
        // The branch of these keeps its place; a resized main port keeps its new one.
        if (offset.isZeroLength()) {
            for (int port = 0; port < 3; ++port) Map().SetAt(kPoints[port], before[port].at);
        } else if (resized == kBranchPort) {
            Map().SetAt(kBranchPoint, before[kBranchPort].at);
        }
        RecordPortMoves(*this, before, ReadPorts());
        return result;
    }

    // The resized port's entry follows it first; the check then moves the entries of what it corrects.
    if (!OwnerId().isNull()) RecordPortMoves(*this, before, ReadPorts());
    // Called for its corrections and not for its answer, so the ports are read again only
    // afterwards.
    IsValid(nullptr);
    const DuctPorts after = ReadPorts();
    int passed = 0;
    for (int port = 0; port < 3; ++port) {
        AcGeVector3d displacement = after[port].at - before[port].at;
        AcGePoint3d joint = before[port].at;
        if (port == resized && result) {
            // The sender has moved its end already; the tee gives way along the port only.
            joint = before[port].at + offset;
            // Drops the part along the tee's normal, then the part across the port: (30,40,5) with
            // normal Z and the port facing X leaves (30,0,0).
            displacement = ComponentAlong(ProjectedOnPlane(displacement, normal()), after[port].out);
        }
        // A partner that had no port at the joint is left alone, so a stale link does not drag an
        // unrelated duct along.
        if (displacement.length() > kAtPort && follows[port]) {
            MoveConnectedObjectRecursive(Map().Get(keys::kPartner[port], AcDbObjectId()), displacement, OwnerId(),
                                         joint);
            passed = 1;
        }
    }
    // Tells whether a partner was moved, not whether the tee changed: a resize that displaces no
    // partner returns 0 although the new size is stored.
    return passed;
}
