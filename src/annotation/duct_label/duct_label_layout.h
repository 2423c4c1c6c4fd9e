// Where a duct label's texts, table and arrow go: one value that the drawing, the grips and the sub-texts share.
#pragma once

#include <array>
#include <optional>

#include "annotation/duct_label/duct_fields.h"
#include "cad/geometry/point.h"

/// What the layout needs of a label; sizes in the drawing, that is times the print scale.
struct DuctLabelLook {
    int type = 0;
    AcGePoint3d base;  ///< P, the labelled point and the arrow's tip.
    AcGePoint3d lead;  ///< L, where the leader meets the table.
    double textHeight = 0;
    double textAngle = 0;
    double gap = 0;  ///< Between a text and its cell's border.
    CString text;
};

/// The angle of a text along `angle`, turned so that it reads from left to right or upwards in the UCS.
double ReadableAngle(double angle);

/// Whether a leader label's table is laid out from its far end, turned half round: when the leader runs against the
/// text as it reads. For a level text that is a leader running leftwards; a turned label's table turns with it.
bool TableTurnsRound(const AcGeVector3d& leader, double textAngle);

struct DuctLabelLayout {
    static constexpr int kKeyPoints = 9;
    using KeyPoints = std::array<AcGePoint3d, kKeyPoints>;

    std::optional<LabelParts> parts;  ///< Empty when the text has no four parts; nothing is drawn then.
    bool isLeader = false;
    double readableAngle = 0;
    /// The table of a leader label: K0 K1 K2 on the upper border, K3 K4 K5 on the middle line, K6 K7 K8 below.
    KeyPoints keys{};
    /// Where each part stands: its cell's middle for a leader label, else the base point.
    std::array<AcGePoint3d, 4> positions{};

    static DuctLabelLayout Of(const DuctLabelLook& look);
};

/// The width of a text of that height, by the host's one metric.
double LabelTextWidth(const CString& text, double height);

inline bool IsLeaderType(int type) {
    return type == 3 || type == 4;
}
