// One line of text, measured by the host's text metric.
//
// Left-aligned text on its base line is placed by its position. Any other is placed by its alignment point, and its
// position follows from that. Points are in world coordinates; the rotation is in the object coordinates of the
// normal and stays in [0, 2π).
#pragma once

#include <array>

#include "cad/database/entity.h"
#include "system/wide_string.h"

struct AcDbDxfItem;

namespace AcDb {
enum TextHorzMode { kTextLeft = 0, kTextCenter, kTextRight, kTextAlign, kTextMid, kTextFit };
enum TextVertMode { kTextBase = 0, kTextBottom, kTextVertMid, kTextTop };
}  // namespace AcDb

class AcDbText : public AcDbEntity {
public:
    RX_DECLARE_CLASS(AcDbText);

    AcDbText() = default;
    AcDbText(const AcGePoint3d& position, const wchar_t* text, AcDbObjectId style = {}, double height = 1,
             double rotation = 0);

    /// Where the first character starts, on the base line.
    AcGePoint3d position() const;
    void setPosition(const AcGePoint3d& position);
    /// The position, for text that is not aligned.
    AcGePoint3d alignmentPoint() const { return anchor_; }
    void setAlignmentPoint(const AcGePoint3d& point);

    const CString& textString() const { return text_; }
    AcDbObjectId textStyle() const { return style_; }
    double height() const { return height_; }
    double widthFactor() const { return widthFactor_; }
    double rotation() const { return rotation_; }
    void setRotation(double rotation);
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& normal);

    /// Changing a mode keeps the alignment point and moves the text about it.
    AcDb::TextHorzMode horizontalMode() const { return horizontalMode_; }
    void setHorizontalMode(AcDb::TextHorzMode mode);
    AcDb::TextVertMode verticalMode() const { return verticalMode_; }
    void setVerticalMode(AcDb::TextVertMode mode);

    /// The text's box, counter-clockwise from its position.
    std::array<AcGePoint3d, 4> corners() const;

    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix) override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pick,
                                        const AcGePoint3d& last, const AcGeMatrix3d& view, AcGePoint3dArray& points,
                                        AcDbIntArray& geometryIds) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    /// In DXF each kind of text has a second subclass, which holds the vertical mode under a code of its own. Reading
    /// takes in both subclasses and hands the groups of the second to `ReadOwnGroup`; writing stops before the second.
    Acad::ErrorStatus ReadTextGroups(AcDbDxfFiler* filer, std::wstring_view secondSubclass, int verticalModeCode);
    /// Whether the group was the subclass's own.
    virtual bool ReadOwnGroup(const AcDbDxfItem& /*item*/) { return false; }
    Acad::ErrorStatus WriteTextGroups(AcDbDxfFiler* filer) const;

private:
    AcGeVector3d Direction() const;
    /// From the position to the alignment point.
    AcGeVector3d AnchorOffset() const;
    /// Makes aligned or fitted text as long as its base line, given in object coordinates.
    void StretchAlong(const AcGeVector2d& baseLine);

    AcGePoint3d anchor_;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    CString text_;
    AcDbObjectId style_;
    double height_ = 1;
    double widthFactor_ = 1;
    double rotation_ = 0;
    double oblique_ = 0;
    AcDb::TextHorzMode horizontalMode_ = AcDb::kTextLeft;
    AcDb::TextVertMode verticalMode_ = AcDb::kTextBase;
};
