// The palette rows, XML rows and list lines that duct fittings have in common.
#pragma once

#include "hvac/common/description.h"
#include "hvac/common/section_shape.h"

class DuctFitting;

// The palette. The first row for a key answers, so a family's own rows go before these.

/// The centre line, single-line display, and the reducer's three choices, which do not apply.
PaletteRows FittingRows(PaletteRequest& request);
/// A row for each port's position. A new one moves the whole fitting.
PaletteRows PortPointRows(PaletteRequest& request, DuctFitting& fitting);

// XML.

CString WriteFittingXml(const wchar_t* name, XmlRows rows);
XmlRow DrawStyleRow(const XmlValues& value, const wchar_t* comment);
XmlRow SectionTypeRow(const XmlValues& value);
XmlRow NormalRow(const AcGeVector3d& normal);
XmlRow ObjectIdRow(const wchar_t* comment, AcDbObjectId id);
/// The start's and the end's point and direction: points moved by the matrix, directions as stored.
XmlRows MainRunRows(const XmlValues& value);
/// "PlusEdge" and "Curve": the collar and the curvature.
XmlRows SeamRows(const XmlValues& value);
/// "System" and "IsSingleLine".
XmlRows SystemRows(const XmlValues& value);
/// "HasLiningLine" and "LiningLineType".
XmlRows LiningRows(const XmlValues& value);

// The LIST command.

void ListKind(const wchar_t* name);
/// The kind, and the section on a line of its own.
void ListHeading(const wchar_t* name, SectionShape section);
/// The diameter of a round section, else the width and the height.
void ListSize(SectionShape section, double width, double height);
/// The start width, end width and height of a fitting that is not round.
void ListMainSizes(const TDbXDataMap& map);
void ListPoint(const wchar_t* label, const AcGePoint3d& point);
/// The start point and the end point.
void ListEnds(const TDbXDataMap& map);
/// The heading of a tee or cross, its curvature and its main run's sizes: the diameters where it is round, else the
/// widths and the height. Whether it is round, for the sizes of the branches that follow.
bool ListMainRun(const wchar_t* name, const TDbXDataMap& map);
