// Where a duct's grips are and what each is for.
#pragma once

#include <vector>

#include "connection/protocol_types.h"
#include "hvac/duct/duct_shape.h"

struct DuctGrip {
    AcGePoint3d point;
    TDb::Position position;
};

/// Size grips come in pairs: the first pair sets the width of a run but the height of a rectangular riser, whose width
/// is the second pair's.
inline constexpr TDb::Position kSecondSizePair = TDb::Nth(TDb::kSizeGrip, 2);
inline constexpr TDb::Position kDrawAtEndGrip = TDb::Nth(TDb::kDrawGrip, 1);
inline constexpr TDb::Position kDrawAtSideGrip = TDb::Nth(TDb::kDrawGrip, 2);

/// By index. A riser has no grips at its ends, which coincide in plan.
std::vector<DuctGrip> DuctGrips(const DuctShape& duct);

/// The size grip of a round riser.
AcGePoint3d GetSideGripPoint(const DuctShape& duct);
/// The grip that bends an arc. It keeps clear of the move grip in the middle.
AcGePoint3d GetBulgeGripPoint(const DuctShape& duct);

/// How far, about the UCS Z axis, a duct has turned round its end at `pivot` when its other end was dragged by
/// `offset` to `moved`.
double EndDragTurn(const AcGePoint3d& pivot, const AcGePoint3d& moved, const AcGeVector3d& offset);
