// An object's side of the cover relation, and its plan drawing with the covered pieces taken out.
#pragma once

#include "core/outline_edge.h"

class TDbInterfacesObj;

struct CoverState {
    /// The pieces of this object that others hide, each edge under the id of the object that hides it.
    TDbExtentsEdges edges;
    /// The objects that this one hides pieces of, each once.
    AcDbObjectIdArray covered;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
};

/// The ways in which the plans of runs, fittings and equipment differ under a cover.
struct CoverStyle {
    /// Draws the inner curves alone, as if they were the outline.
    bool singleLine = false;
    /// How far the outline stays open beyond each end of a covered piece.
    double gap = 0;
    /// Under the pipes of the water module the gap is left out.
    bool noGapUnderPipes = false;
    /// Covered pieces take the width of the first inner curve.
    bool innerWidth = false;
};

/// Draws the entity's outline and inner curves. What a visible object covers is drawn in the hidden style.
void DrawCoveredPlan(const TDbInterfacesObj& entity, const TDbExtentsEdges& coverEdges, const CoverStyle& style,
                     QXGiExplodeDrawBase& stream);
