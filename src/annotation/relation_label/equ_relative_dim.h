// The label of an object's control points: a leader from the object, a frame and one line such as DI=4,DO=2,POS=B3,
// made from the strings that the object carries in its extended data. Its content, points and sizes are worked out
// once, when it is made; they are kept in its parameter map, which the kernel base files.
#pragma once

#include "core/export.h"
#include "entity/class_hooks.h"
#include "kernel/entity_base.h"
#include "kernel/selection.h"

class PIPEBASE_API TDbEquRelativeDim : public TDbEntity {
public:
    RX_DECLARE_CLASS(TDbEquRelativeDim);

    /// The dialog that edits labels, and the kernel's match-properties protocol; sibling modules set them.
    DECLARE_CLASS_HOOKS();

    /// Labels the picked object; a colour of 255 puts the label on the equipment layer in that layer's colour.
    TDbEquRelativeDim(const TEntitySet& labelled, int color);
    TDbEquRelativeDim();

    /// The content of the labelled object's control points; answers 1.
    int GetDimContent(CString& content) const;
    double GetTextLen(const wchar_t* text) const;

    AcGePoint3d BasePoint() const;
    AcGePoint3d KneePoint() const;
    CString Content() const;

    Acad::ErrorStatus ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    /// The leader and the frame, and the text: nothing for an empty content.
    void ExplodeOrDraw2dLine(QXGiExplodeDrawBase& stream) const;
    void ExplodeOrDraw2dText(QXGiExplodeDrawBase& stream) const;
    /// Carries the base and knee points; the kernel base alone would only record the edit.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
    /// Grip 0 is the labelled point, where the leader starts; grip 1 the knee, from which the frame and text hang.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    /// The stretch points are the grip points, so that a stretch over the whole label moves it whole.
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

private:
    void Init(double textHeight);

    TEntitySet labelled_;
};
