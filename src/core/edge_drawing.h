// Drawing many outline edges of one object together, within the module.
#pragma once

#include <optional>

#include "cad/database/object_id.h"
#include "core/curve_chain.h"

class QXGiExplodeDrawBase;
class TDbExtentsEdge;

/// Whether covered pieces are drawn, as the drawing's setting says, read at the first question and then kept: for one
/// drawing of many edges, which writes no setting.
class CoveredPiecesDrawn {
public:
    bool operator()();

private:
    std::optional<bool> drawn_;
};

/// Draws `edge` as `TDbExtentsEdge::ExplodeOrDraw2d` does, for one of many edges drawn together, which ask the setting
/// once.
bool DrawEdgeInPlan(const TDbExtentsEdge& edge, QXGiExplodeDrawBase& stream, AcDbObjectId layer, AcDbObjectId dashLayer,
                    AcDbObjectId centerLayer, const TDb::TCurveElement* widthSource, int edgeWeight, int centerWeight,
                    double printScale, CoveredPiecesDrawn& coveredDrawn);
