// The kernel's services to the package's modules. A null database is the working one.
#pragma once

#include <memory>

#include "cad/database/object_id.h"
#include "kernel/ptr_list.h"
#include "kernel/shapes.h"
#include "system/wide_string.h"

class AcDbBlockReference;
class AcDbDatabase;
class AcDbEntity;
class AcDbHatch;
class AcDbPolyline;

/// The text style of this name, made when it is missing.
AcDbObjectId InitTextStyle(const wchar_t* name, AcDbDatabase* database = nullptr);

namespace VyxExport {

/// Queues text for the command line.
void PostCommand(const wchar_t* text, bool echo = false);

/// Appends the entity to the working drawing's current space and closes it. Null when that fails.
AcDbObjectId AddToCurrentSpace(std::unique_ptr<AcDbEntity> entity);

/// Deletes the entities of an array and empties it.
void ReleaseEntSet(AcArray<void*>& entities);

/// The length in the drawing of so many pixels of the current view.
double PixelToWcs(int pixels);

/// The linetype of this name, made as a dashed one when it is missing.
AcDbObjectId InitLineType(const wchar_t* name, AcDbDatabase* database = nullptr);

/// The name of a layer, linetype, text style or block; empty for any other id.
CString GetSymbolName(AcDbObjectId record);

/// Whether the id names a block table record that is valid and not erased.
bool IsBlock(AcDbObjectId id);

/// The colour index of a layer; 7 for any other id.
int GetLayerColor(AcDbObjectId layer);

/// The size of a block reference along the world's axes. False, with zeros, when it shows nothing.
bool GetBlockRefSizeInfo(const AcDbBlockReference& reference, double& length, double& width, double& height);

}  // namespace VyxExport

namespace VyxExport2 {

/// Each replaces its second argument by the shape of its first.
void PolyConvert(const AcDbPolyline& polyline, QXGePoly2D& polygon);
void PolyConvert(const QXGePoly2D& polygon, AcDbPolyline& polyline);

/// Null for a polygon of fewer than two nodes.
std::unique_ptr<AcDbHatch> NewHatchFromPoly2D(const QXGePoly2D& polygon, const wchar_t* pattern, double scale);

/// The outline, seen from above, of the area that a heap of lines and arcs encloses: closed, counter-clockwise, at the
/// height of the first curve, with arcs kept as arcs. Loose ends are dropped, and of several separate areas the largest
/// is taken. False, with the boundary untouched, when the curves enclose nothing.
bool GetExternalBoundaryFromCurves(const TDPtrList<QXGeCurveSegment>& curves, QXGePoly2D& boundary);

}  // namespace VyxExport2
