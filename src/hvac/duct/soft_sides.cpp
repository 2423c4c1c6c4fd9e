#include "hvac/duct/soft_sides.h"

#include "core/ucs.h"
#include "core/vectors.h"

namespace {

/// The length of one wave along the axis. The last takes what remains.
constexpr double kStationSpacing = 100;

/// The stations, as parts of the duct's length.
std::vector<double> StationFractions(double length) {
    std::vector<double> fractions = {0};
    for (int i = 1; i <= StepCount(length, kStationSpacing); ++i) {
        if (length - i * kStationSpacing > 1e-6) fractions.push_back(i * kStationSpacing / length);
    }
    fractions.push_back(1);
    return fractions;
}

/// The crest lies beside the point where the side's tangents at the two stations meet, as far from it as they are.
/// On a straight side that makes the wave a half circle.
AcGePoint3d Crest(const AcGePoint3d& from, const AcGePoint3d& to, double turn, bool toTheLeft) {
    const AcGeVector3d halfChordLeft = GetUcsZAxis().crossProduct(to - from) / 2;
    const AcGePoint3d apex = MidPoint(from, to) - halfChordLeft * std::tan(turn / 2);
    return apex + halfChordLeft * ((toTheLeft ? 1 : -1) / std::cos(turn / 2));
}

std::vector<AcGePoint3d> MakeZigzag(const DuctShape& duct, double offset) {
    const auto station = [&](double fraction) {
        const AcGePoint3d onAxis = duct.PointAt(fraction);
        return onAxis + (duct.IsBent() ? duct.Radial(onAxis) : LeftOf(duct.Chord(), GetUcsZAxis())) * offset;
    };
    const std::vector<double> fractions = StationFractions(duct.Length());
    std::vector<AcGePoint3d> points = {station(0)};
    for (std::size_t i = 1; i < fractions.size(); ++i) {
        const AcGePoint3d next = station(fractions[i]);
        points.push_back(Crest(points.back(), next, duct.Sweep() * (fractions[i] - fractions[i - 1]), i % 2 == 1));
        points.push_back(next);
    }
    return points;
}

}  // namespace

SoftSides::SoftSides(const DuctShape& duct)
    : first(MakeZigzag(duct, duct.width / 2)), second(MakeZigzag(duct, -duct.width / 2)), turnsLeft_(duct.bulge > 0) {}

void SoftSides::AppendTies(const ElementStyle& style, TComplexCurve& lines) const {
    const auto& left = turnsLeft_ ? second : first;
    const auto& right = turnsLeft_ ? first : second;
    for (std::size_t k = 1; k + 2 < left.size(); k += 4) lines.append(LineElement(left[k + 2], right[k], style));
}
