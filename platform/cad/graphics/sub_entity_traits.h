// The pen that an entity draws with: colour, layer, linetype and fill. A setting holds for the primitives drawn
// after it.
#pragma once

#include "cad/database/object_id.h"

enum AcGiFillType { kAcGiFillAlways = 1, kAcGiFillNever };

class AcGiSubEntityTraits {
public:
    virtual ~AcGiSubEntityTraits() = default;

    /// A colour index: 0 is by block, 256 by layer.
    int color() const { return color_; }
    void setColor(int color) { color_ = color; }

    AcDbObjectId layerId() const { return layer_; }
    void setLayer(AcDbObjectId layer) { layer_ = layer; }

    /// Null is by layer.
    AcDbObjectId lineTypeId() const { return linetype_; }
    void setLineType(AcDbObjectId linetype) { linetype_ = linetype; }

    /// Whether polygons are filled or only outlined.
    AcGiFillType fillType() const { return fillType_; }
    void setFillType(AcGiFillType fillType) { fillType_ = fillType; }

    /// A number that tells the parts of what is drawn apart; 0 for none.
    long selectionMarker() const { return marker_; }
    void setSelectionMarker(long marker) { marker_ = marker; }

private:
    int color_ = 256;
    AcDbObjectId layer_;
    AcDbObjectId linetype_;
    AcGiFillType fillType_ = kAcGiFillNever;
    long marker_ = 0;
};
