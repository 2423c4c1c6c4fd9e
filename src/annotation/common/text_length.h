// How long a label's text is in the drawing, for the labels that size their text lines and frames by it.
#pragma once

#include "cad/database/entity.h"
#include "cad/database/object_id.h"

/// From where the text box of the host starts to the far corner of a kernel text's extents, and one text height more
/// for the margins; 0 for an empty text. The text gets the label's properties, its style and its paper height at its
/// location; the print scale stretches both the box and the height.
double LabelTextLength(const AcDbEntity& label, const wchar_t* text, AcDbObjectId style, const AcGePoint3d& location,
                       double paperHeight, double printScale);
