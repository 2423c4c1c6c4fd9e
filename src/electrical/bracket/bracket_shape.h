// The geometry of a tray hanger or support as a value, and its 3D body: a base plate under the pillar's foot, the
// pillar, and the arms that carry the trays, each a box.
#pragma once

#include <optional>
#include <vector>

#include "electrical/bracket/bracket_keys.h"
#include "electrical/common/solids.h"
#include "entity/object_kind.h"

class TDbXDataMap;

struct BracketShape {
    TDb::ObjectKind kind = TDb::kNoKind;
    BracketType type = BracketType::kSupport;
    AcGePoint3d start, end;
    AcGeVector3d up;  ///< "Normal" as a unit vector; zero when it is absent.
    AcGePoint3d pillarStart, pillarEnd, pillarStart2, pillarEnd2;
    std::vector<AcGePoint3d> armPoints;
    AcGePoint3d rowStart1, rowStart2;
    double rowLength = 0;
    std::vector<double> rowHeights;
    double baseWidth = 0, baseHeight = 0, baseLength = 0;
    double armWidth = 0, armHeight = 0, armLength = 0;
    double pillarWidth = 0, pillarLength = 0;

    static BracketShape Read(const TDbXDataMap& map);

    /// The unit direction of the arm line, and square to it about the up direction.
    AcGeVector3d Along() const;
    AcGeVector3d Across() const;
};

/// The body as 2 × 2 meshes, six for each box. Nothing for a kind that is neither a hanger nor a support.
std::optional<std::vector<tray::Profile>> BracketMeshes(const BracketShape& bracket);
