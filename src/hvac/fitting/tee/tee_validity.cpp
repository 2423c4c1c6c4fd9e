// The tee's ports are checked, and may be corrected, by the HVAC command module, which is loaded for each check.
#include <memory>

#include "cad/editor/transcript.h"
#include "cad/geometry/line.h"
#include "hvac/fitting/tee/tee.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/xdata_map.h"
#include "siblings/hvac_commands.h"
#include "system/module_loader.h"

using namespace fitting_keys;
using namespace tee_keys;

namespace {

constexpr const wchar_t* kCommandModule = L"vyx_HvacAcCmd.arx";
/// How far a corrected start port is set beyond where the socket's branch wall meets the main wall.
constexpr double kSocketClearance = 50.0;

struct ModuleDeleter {
    void operator()(void* module) const { FreeLibrary(module); }
};
using LoadedModule = std::unique_ptr<void, ModuleDeleter>;

/// What the module is asked about, and what it may change.
struct TeeQuery {
    AcGePoint3d center;
    AcGeVector3d normal;
    AcGeVector3d out[3];
    double widths[3] = {};
    double collar = 0, curvature = 0, angle = 0, startOffset = 0, endOffset = 0;
    int style = 1, section = 0;
    AcGePoint3d points[3];
    AcGeLine3d guide;
};

TeeQuery MakeQuery(const TDbXDataMap& map) {
    const TeeShape tee = TeeShape::Read(map);
    TeeQuery query;
    query.normal = tee.Normal();
    for (int port = 0; port < 3; ++port) {
        query.out[port] = tee.storedOut[port];
        query.widths[port] = tee.junction.ports[port].width;
        query.points[port] = tee.junction.ports[port].at;
    }
    query.collar = tee.collar;
    query.curvature = map.Get(kCurvature, 0.0);
    query.style = tee.style;
    query.section = tee.section;
    query.center = JunctionPoint(tee);
    const AcGePoint3d &p0 = query.points[kStartPort], &p2 = query.points[kEndPort], &p3 = query.points[kBranchPort];
    if (tee.IsRectangularV()) {
        query.center = p3 - tee.storedOut[kBranchPort] * tee.collar;
        query.angle = (p2 - p3).angleTo(p0 - p3);
        const AcGeLine3d branchAxis(p3, tee.storedOut[kBranchPort] * 100);
        query.startOffset = branchAxis.distanceTo(p0);
        query.endOffset = branchAxis.distanceTo(p2);
    } else if (tee.IsRound() && (tee.Is(TeeStyle::kMitred) || tee.Is(TeeStyle::kSocket))) {
        query.angle = tee.storedOut[kBranchPort].angleTo(tee.storedOut[kEndPort]);
    }
    if (tee.Is(TeeStyle::kY)) query.guide = AcGeLine3d(p2, tee.storedOut[kEndPort] * 100);
    return query;
}

/// The module's answer, or 0 where it cannot be asked. A text that it throws is shown.
int Ask(TeeQuery& q) {
    const LoadedModule module(LoadLibraryW(kCommandModule));
    if (!module) return 0;
    const auto isValidTee = reinterpret_cast<decltype(&IsValidTee)>(GetProcAddress(module.get(), "IsValidTee"));
    if (!isValidTee) return 0;
    try {
        return isValidTee(q.center, q.normal, q.out[0], q.out[1], q.out[2], q.widths[0], q.widths[1], q.widths[2],
                          q.collar, q.curvature, q.angle, q.startOffset, q.endOffset, q.style, q.section, q.points[0],
                          q.points[1], q.points[2], q.guide);
    } catch (const wchar_t* text) {
        if (text && *text) acutPrintf(L"%s", text);
        return 0;
    }
}

/// The returned point, slid onto the port's own line where the module turned the port.
AcGePoint3d OnPortLine(const AcGePoint3d& old, const AcGeVector3d& returnedOut, const AcGePoint3d& returned) {
    if (returnedOut.isZeroLength()) return returned;
    return AcGeLine3d(old, returnedOut).closestPointTo(returned);
}

void StorePorts(TDbXDataMap& map, const AcGePoint3d (&points)[3]) {
    const keys::Key keys[] = {kStartPoint, kEndPoint, kBranchPoint};
    for (int port = 0; port < 3; ++port) map.SetAt(keys[port], points[port]);
}

}  // namespace

int THImpHvacTee::IsValid(TDbXDataMap* other) {
    const DuctPorts before = ReadPorts();
    TeeQuery query = MakeQuery(Map());
    const int answer = Ask(query);
    if (answer == 0) return 0;

    AcGePoint3d points[3] = {query.points[kStartPort],
                             OnPortLine(before[kEndPort].at, query.out[kEndPort], query.points[kEndPort]),
                             OnPortLine(before[kBranchPort].at, query.out[kBranchPort], query.points[kBranchPort])};
    StorePorts(Map(), points);

    // A round socket's branch wall may meet the main wall beyond the start port: the start moves out past it.
    const TeeShape tee = Shape();
    if (tee.IsRound() && tee.Is(TeeStyle::kSocket)) {
        if (const auto k = RoundKeyPoints(Map()); k && k->size() == 13) {
            const AcGeVector3d u = (points[kStartPort] - points[kEndPort]).normal();
            const AcGeVector3d w = ((*k)[2] - (*k)[9]).normal();
            if (u.dotProduct(w) < 0) points[kStartPort] += u * ((*k)[2].distanceTo((*k)[9]) + kSocketClearance);
            StorePorts(Map(), points);
        }
    }
    if (other && other != &Map()) StorePorts(*other, points);
    if (!OwnerId().isNull()) RecordPortMoves(*this, before, ReadPorts());
    return answer;
}
