#include "annotation/duct_label/duct_label_layout.h"
#include "annotation/common/directions.h"

#include <algorithm>
#include <cmath>

#include "cad/geometry/angles.h"
#include "cad/graphics/text_metric.h"
#include "core/ucs.h"

namespace {

/// A column narrower than this holds no text and gets no margins.
constexpr double kEmptyColumn = 0.001;

AcGeVector3d Along(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

double PlanAngle(const AcGeVector3d& direction) {
    const double angle = std::atan2(direction.y, direction.x);
    return angle < 0 ? angle + kTwoPi : angle;
}

}  // namespace

double LabelTextWidth(const CString& text, double height) {
    return TextWidth(text.str(), height);
}

double ReadableAngle(double angle) {
    if (!std::isfinite(angle)) return 0;
    AcGeVector3d direction = Along(angle);
    if (direction.angleTo(GetUcsXAxis()) > kHalfPi) direction = -direction;
    if (direction.isCodirectionalTo(-GetUcsYAxis())) direction = GetUcsYAxis();
    return PlanAngle(direction);
}

bool TableTurnsRound(const AcGeVector3d& leader, double textAngle) {
    return RunsAgainst(leader, Along(ReadableAngle(textAngle)));
}

DuctLabelLayout DuctLabelLayout::Of(const DuctLabelLook& look) {
    DuctLabelLayout layout;
    layout.parts = SplitLabelParts(look.text);
    layout.isLeader = IsLeaderType(look.type);
    layout.readableAngle = ReadableAngle(look.textAngle);
    layout.positions.fill(look.base);
    if (!layout.parts || !layout.isLeader) return layout;

    const LabelParts& parts = *layout.parts;
    const auto width = [&](int i) { return LabelTextWidth(parts[i], look.textHeight); };
    const double m = look.gap;
    const double rowHeight = look.textHeight + 2 * m;
    const auto column = [&](double w) { return w > kEmptyColumn ? w + 2 * m : w; };
    const double columnA = column(std::max(width(0), width(2)));
    const double columnB = column(std::max(width(1), width(3)));

    // The table always spans from the leader point along the text; a leader that runs against the text as it reads,
    // leftwards for a level text, lays it out from the far end, turned half round, so that its texts still read
    // from left to right.
    double e = look.textAngle;
    AcGePoint3d m0 = look.lead;
    if (TableTurnsRound(look.lead - look.base, look.textAngle)) {
        e += kPi;
        m0 = look.lead + Along(look.textAngle) * (columnA + columnB);
    }
    const AcGePoint3d m1 = m0 + Along(e) * columnA;
    const AcGePoint3d m2 = m1 + Along(e) * columnB;
    const AcGeVector3d up = Along(e + kHalfPi) * rowHeight;
    layout.keys = {m0 + up, m1 + up, m2 + up, m0, m1, m2, m0 - up, m1 - up, m2 - up};

    const KeyPoints& k = layout.keys;
    constexpr std::array<std::array<int, 2>, 4> kCells = {{{0, 4}, {1, 5}, {3, 7}, {4, 8}}};
    for (int i = 0; i < 4; ++i) {
        const AcGePoint3d& a = k[kCells[i][0]];
        const AcGePoint3d& b = k[kCells[i][1]];
        layout.positions[i] = a + (b - a) / 2;
    }
    return layout;
}
