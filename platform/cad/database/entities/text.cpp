/*
 * Keeps a line of text as an anchor, a normal, a rotation and a few measures, and derives the
 * position, the box and the drawing from them on demand. Direction gives the base line and
 * AnchorOffset the way from the text's start to the anchor, so a change of mode moves the text and
 * not the anchor. Reading DXF first gathers the groups, then settles anchor, stretch and mirroring
 * in that order, as each builds on the one before.
 */
#include "cad/database/entities/text.h"

#include <optional>

#include "cad/database/database.h"
#include "cad/database/entities/common.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/plane.h"
#include "cad/graphics/text_metric.h"

RX_DEFINE_HOST_CLASS(AcDbText, AcDbEntity, L"TEXT");

namespace {

/// The bits of DXF's text generation flags.
constexpr int kBackward = 2;
constexpr int kUpsideDown = 4;

/// Such text runs from its position to a second point, which the width and rotation already account for.
bool IsBetweenPoints(AcDb::TextHorzMode mode) {
    return mode == AcDb::kTextAlign || mode == AcDb::kTextFit;
}

// The number comes from a file, so one outside the enum's 0 to 5 becomes left-aligned: 3 gives
// kTextAlign, 6 gives kTextLeft.
AcDb::TextHorzMode HorizontalModeOf(std::int64_t number) {
    return number >= 0 && number <= AcDb::kTextFit ? static_cast<AcDb::TextHorzMode>(number) : AcDb::kTextLeft;
}

AcDb::TextVertMode VerticalModeOf(std::int64_t number) {
    return number >= 0 && number <= AcDb::kTextTop ? static_cast<AcDb::TextVertMode>(number) : AcDb::kTextBase;
}

}  // namespace

AcDbText::AcDbText(const AcGePoint3d& position, const wchar_t* text, AcDbObjectId style, double height, double rotation)
    : anchor_(position), text_(text), style_(style), height_(height), rotation_(NormalizeAngle(rotation)) {}

// The rotation counts from perpVector, and subTransformBy measures it from there too. If one of
// them took another reference axis, text would turn with each transform.
AcGeVector3d AcDbText::Direction() const {
    return normal_.perpVector().rotateBy(rotation_, normal_);
}

// For text 10 wide and 2 high, right and top give 10 along and 2 up, while kTextMid gives 5 and 1
// whatever the vertical mode. Aligned and fitted text count as left, and kTextBottom counts as the
// base line.
AcGeVector3d AcDbText::AnchorOffset() const {
    const bool middle = horizontalMode_ == AcDb::kTextMid;
    const double along = horizontalMode_ == AcDb::kTextRight              ? 1
                         : middle || horizontalMode_ == AcDb::kTextCenter ? 0.5
                                                                          : 0;
    const double up = middle || verticalMode_ == AcDb::kTextVertMid ? 0.5 : verticalMode_ == AcDb::kTextTop ? 1 : 0;
    const AcGeVector3d direction = Direction();
    return direction * (along * TextWidth(text_, height_, widthFactor_)) +
           normal_.crossProduct(direction) * (up * height_);
}

AcGePoint3d AcDbText::position() const {
    return anchor_ - AnchorOffset();
}

void AcDbText::setPosition(const AcGePoint3d& position) {
    // The offset does not depend on the anchor, so adding it here is undone exactly by position().
    // The write check is made in setAlignmentPoint.
    setAlignmentPoint(position + AnchorOffset());
}

void AcDbText::setAlignmentPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    anchor_ = point;
}

void AcDbText::setRotation(double rotation) {
    assertWriteEnabled();
    rotation_ = NormalizeAngle(rotation);
}

// The rotation keeps its number, so the base line turns along with the plane while the anchor
// stays.
void AcDbText::setNormal(const AcGeVector3d& normal) {
    assertWriteEnabled();
    normal_ = UsableNormal(normal);
}

void AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
    assertWriteEnabled();
    horizontalMode_ = mode;
}

void AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
    assertWriteEnabled();
    verticalMode_ = mode;
}

// WriteTextGroups takes corner 1 as the end of the base line, so the order matters. The slant
// plays no part in the box.
std::array<AcGePoint3d, 4> AcDbText::corners() const {
    const AcGePoint3d start = position();
    const AcGeVector3d along = Direction() * TextWidth(text_, height_, widthFactor_);
    const AcGeVector3d up = normal_.crossProduct(Direction()) * height_;
    return {start, start + along, start + along + up, start + up};
}

bool AcDbText::subWorldDraw(AcGiWorldDraw* draw) const {
    draw->geometry().text(position(), normal_, Direction(), height_, widthFactor_, oblique_, text_);
    return true;
}

Acad::ErrorStatus AcDbText::subGetGeomExtents(AcDbExtents& extents) const {
    return ExtentsOfCorners(corners(), extents);
}

Acad::ErrorStatus AcDbText::subTransformBy(const AcGeMatrix3d& matrix) {
    // The images of the base line and of an upright stroke give all: the plane, the height, the width and the slant.
    const AcGeVector3d direction = Direction();
    const AcGeVector3d along = matrix * direction;
    // The stroke is one unit high and leans along the base line by the tangent of the slant.
    const AcGeVector3d stroke = matrix * (normal_.crossProduct(direction) + direction * std::tan(oblique_));
    const AcGeVector3d normal = along.normal().crossProduct(stroke.normal()).normal();
    // A matrix that flattens the text brings both images into line and leaves no plane. This
    // return comes before any member is changed.
    if (normal.lengthSqrd() == 0) return Acad::eDegenerateGeometry;
    // The part of the stroke's image at right angles to the new base line. As the normal is built
    // from the same two images, this is positive even for a mirroring, which turns the normal over
    // and not the height.
    const double rise = stroke.dotProduct(normal.crossProduct(along.normal()));

    assertWriteEnabled();
    anchor_.transformBy(matrix);
    normal_ = normal;
    rotation_ = NormalizeAngle(normal.perpVector().angleTo(along, normal));
    height_ *= rise;
    // Doubling x alone on unrotated, upright text gives a length of 2 and a rise of 1: the height
    // stays and the width factor doubles. Doubling everything gives 2 and 2: the height doubles
    // and the factor stays.
    widthFactor_ *= along.length() / rise;
    oblique_ = std::atan2(stroke.dotProduct(along.normal()), rise);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subGetOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d&, const AcGePoint3d&,
                                              const AcGeMatrix3d&, AcGePoint3dArray& points, AcDbIntArray&) const {
    // The insertion point is the anchor, so right-aligned text snaps at its end and not at its
    // start.
    if (mode == AcDb::kOsModeIns) points.append(anchor_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readPoint3d(&anchor_);
    filer->readVector3d(&normal_);
    filer->readString(&text_);
    filer->readHardPointerId(&style_);
    // The four doubles carry no tags, so this list and the one in dwgOutFields must keep the same
    // order.
    for (double* value : {&height_, &widthFactor_, &rotation_, &oblique_}) filer->readDouble(value);
    std::uint8_t horizontal = 0;
    std::uint8_t vertical = 0;
    filer->readUInt8(&horizontal);
    filer->readUInt8(&vertical);
    // The bytes go through the same range checks as DXF's numbers, so the members hold only values
    // of their enums.
    horizontalMode_ = HorizontalModeOf(horizontal);
    verticalMode_ = VerticalModeOf(vertical);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const auto status = AcDbEntity::dwgOutFields(filer); status != Acad::eOk) return status;
    filer->writePoint3d(anchor_);
    filer->writeVector3d(normal_);
    filer->writeString(text_);
    filer->writeHardPointerId(style_);
    for (const double value : {height_, widthFactor_, rotation_, oblique_}) filer->writeDouble(value);
    filer->writeUInt8(horizontalMode_);
    return filer->writeUInt8(verticalMode_);
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* filer) {
    // Here the second subclass bears the same name as the first, so only their order tells them
    // apart.
    return ReadTextGroups(filer, L"AcDbText", 73);
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* filer) const {
    if (const auto status = WriteTextGroups(filer); status != Acad::eOk) return status;
    filer->writeSubclass(L"AcDbText");
    return filer->writeInt(73, verticalMode_);
}

Acad::ErrorStatus AcDbText::ReadTextGroups(AcDbDxfFiler* filer, std::wstring_view secondSubclass,
                                           int verticalModeCode) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbText")) return Acad::eBadDxfSequence;

    // Both points and the flags wait in locals, since what they mean depends on the modes and the
    // normal, which may come later in the file. The optional tells a missing second point from one
    // at the origin.
    AcGePoint3d start;
    std::optional<AcGePoint3d> second;
    std::int64_t generation = 0;
    for (AcDbDxfItem item; filer->readField(item);) {
        switch (item.code) {
            case 1: text_ = item.text; break;
            case 7: style_ = filer->database()->ensureTextStyle(item.text); break;
            case 10: start = item.point; break;
            case 11: second = item.point; break;
            case 40: height_ = item.real; break;
            case 41: widthFactor_ = item.real; break;
            // Files hold degrees and members radians; the setter also brings the angle into one
            // turn, so 450 is kept as π/2.
            case 50: setRotation(Radians(item.real)); break;
            case 51: oblique_ = Radians(item.real); break;
            case 71: generation = item.integer; break;
            case 72: horizontalMode_ = HorizontalModeOf(item.integer); break;
            case 210: setNormal(item.vector()); break;
            default: filer->passOverItem();
        }
    }
    // Another marker where the second belongs leaves what follows it unread, and the text as read so far.
    const bool hasSecondSubclass = filer->atSubclassData(secondSubclass);
    if (!hasSecondSubclass) filer->goesOnWithoutMarker();
    for (AcDbDxfItem item; hasSecondSubclass && filer->readField(item);) {
        // Later files repeat the alignment point after the second subclass's own groups; the same point is no loss.
        const bool isRepeat = item.code == 11 && second && item.point.isEqualTo(*second);
        // The vertical mode and a repeated point are dealt with before ReadOwnGroup, so an
        // override sees neither.
        if (item.code == verticalModeCode) {
            verticalMode_ = VerticalModeOf(item.integer);
        } else if (!isRepeat && !ReadOwnGroup(item)) {
            filer->passOverItem();
        }
    }

    // The second point places the text only if a mode differs from left and base. Right-aligned
    // text with points (0,0) and (10,0) is anchored at (10,0), or at (0,0) if the second is
    // missing; aligned and fitted text keep the first.
    const bool aligned = horizontalMode_ != AcDb::kTextLeft || verticalMode_ != AcDb::kTextBase;
    const bool betweenPoints = IsBetweenPoints(horizontalMode_);
    anchor_ = AcGeMatrix3d::planeToWorld(normal_) * (aligned && !betweenPoints ? second.value_or(start) : start);
    // The points are still in plane coordinates here, as the rotation is. The text, height and
    // width factor must be read by now, since the stretch measures with them.
    if (betweenPoints && second) StretchAlong({second->x - start.x, second->y - start.y});

    // Mirrored text is plain text seen from behind.
    if (generation & kBackward) subTransformBy(AcGeMatrix3d::mirroring({anchor_, Direction()}));
    // Both planes go through the anchor, which therefore stays in place. With both flags, 6, the
    // two mirrorings add up to a half turn and the normal ends as it began. They come last because
    // they replace the normal and the rotation.
    if (generation & kUpsideDown) subTransformBy(AcGeMatrix3d::mirroring({anchor_, normal_.crossProduct(Direction())}));
    return filer->filerStatus();
}

void AcDbText::StretchAlong(const AcGeVector2d& baseLine) {
    const double width = TextWidth(text_, height_, widthFactor_);
    // Text without width or points that coincide leave even the rotation as it was read, and the
    // division below never meets zero.
    if (width <= 0 || baseLine.length() == 0) return;
    // Text 5 wide on a base line of 10 gets twice the width factor if fitted and twice the height
    // if aligned, which widens it in proportion.
    rotation_ = baseLine.angle();
    (horizontalMode_ == AcDb::kTextFit ? widthFactor_ : height_) *= baseLine.length() / width;
}

// No generation flags are written: mirrored text already lies in a turned normal and rotation.
Acad::ErrorStatus AcDbText::WriteTextGroups(AcDbDxfFiler* filer) const {
    if (const auto status = AcDbEntity::dxfOutFields(filer); status != Acad::eOk) return status;
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal_);
    filer->writeSubclass(L"AcDbText");
    filer->writePoint3d(10, toPlane * position());
    filer->writeDouble(40, height_);
    filer->writeString(1, text_);
    filer->writeDouble(50, Degrees(rotation_));
    filer->writeDouble(41, widthFactor_);
    filer->writeDouble(51, Degrees(oblique_));
    if (style_.isLive()) filer->writeString(7, acdbSymbolName(style_));
    filer->writeInt(72, horizontalMode_);
    // Aligned and fitted text are anchored at their start, so the far end comes from the box.
    // Reading it back finds a base line as long as the text, a stretch of 1.
    filer->writePoint3d(11, toPlane * (IsBetweenPoints(horizontalMode_) ? corners()[1] : anchor_));
    return filer->writeVector3d(210, normal_);
}
