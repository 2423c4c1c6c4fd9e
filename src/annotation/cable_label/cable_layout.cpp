// Where a cable label's rows go, and what it draws: the start symbol, the leader and the rows' lines, and the texts.
#include <cmath>

#include "annotation/cable_label/cable_label.h"
#include "annotation/common/text_length.h"
#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "core/ucs.h"
#include "kernel/draw_stream.h"
#include "kernel/text.h"

using Status = Acad::ErrorStatus;

namespace {

constexpr double kDotHalfWidth = 0.2;
constexpr int kTwoLineStyle = 2;
constexpr int kFramedStyle = 0;

// Drops z, because a polyline's vertices are flat; its height is set separately through
// setElevation.
AcGePoint2d Flat(const AcGePoint3d& point) {
    return {point.x, point.y};
}

}  // namespace

// Computed afresh from the current fields on each call. Lengths are already multiplied by the
// scale, and along and across are unit vectors, so callers can multiply the two directly.
TDbCableDim::Frame TDbCableDim::LayoutFrame() const {
    Frame frame;
    const double scale = GetPScale();
    frame.textHeight = scale * m_dTextHeight;
    // The row distance factor stretches the step between rows but not lineStep, which separates
    // the two lines of one row.
    frame.rowStep = 1.5 * frame.textHeight * m_dTextRowDisFact;
    frame.lineStep = 1.5 * frame.textHeight;
    frame.lineLength = scale * m_dMaxTextLen;
    frame.along = (m_vtDir.isZeroLength() ? GetUcsXAxis() : m_vtDir).normal();
    // The angle has no sign and runs from 0 to pi, so a line tilted up or down by less than a
    // quarter turn counts as pointing right.
    const double fromX = frame.along.angleTo(GetUcsXAxis());
    frame.pointsRight = fromX <= kHalfPi;
    frame.up = m_ptTurn.y > m_ptStart.y;
    // The sign of the turn depends on both directions, so that rows always grow away from the
    // start point. A line pointing right turns by +90 degrees to go up and by -90 to go down; for
    // one pointing left the signs swap.
    const double quarter = (fromX < kHalfPi) == frame.up ? kHalfPi : -kHalfPi;
    frame.across = AcGeVector3d(frame.along).rotateBy(quarter, GetUcsZAxis()).normal();
    return frame;
}

double TDbCableDim::GetTextLen(const wchar_t* string) const {
    return LabelTextLength(*this, string, m_idTextStyle, m_ptTurn, m_dTextHeight, GetPScale());
}

namespace {

/// A two-line row's head and tail, at the last split character; empty without one.
std::optional<std::pair<CString, CString>> SplitRow(const CString& row, wchar_t split) {
    // The search runs from the end, so "K1,K2,35" splits into "K1,K2" and "35". A null split
    // character means the row is not split.
    const int at = split ? row.ReverseFind(split) : -1;
    if (at < 0) return std::nullopt;
    return std::pair(row.Left(at), row.Mid(at + 1));
}

}  // namespace

// A single point p walks across the rows, and each row's texts are placed relative to it. The
// steps must match those in ExplodeOrDraw2d, or the texts leave their lines.
AcArray<SCableDimTextInfo> TDbCableDim::GetTextAndPt() const {
    AcArray<SCableDimTextInfo> layout;
    const Frame f = LayoutFrame();
    std::vector<CString> rows;
    const AcArray<AcDbObjectId> objects = LabelledObjects();
    for (int i = 0; i < objects.length(); ++i) {
        // In older versions one object may be listed several times in a row; repeat tells
        // GetTextString which occurrence this is. For A, A, A it is 0, 1, 2.
        int repeat = 0;
        while (m_nVersion < kNewestVersion && i - repeat > 0 && objects[i - repeat - 1] == objects[i]) ++repeat;
        const CString row = GetTextString(objects[i], repeat);
        // Older versions keep an empty row, which still takes up its place; from kNewestVersion on
        // it is dropped and later rows close up.
        if (m_nVersion < kNewestVersion || !row.IsEmpty()) rows.push_back(row);
    }
    const double h = f.textHeight;
    // Half a text height in from the end where reading starts: the turn point when the line points
    // right, the far end when it points left.
    AcGePoint3d p = m_ptTurn + f.along * (f.pointsRight ? h / 2 : f.lineLength - h / 2);
    p.y += h / 4;
    if (m_nLableStyle == kFramedStyle) {
        if (!f.up) p += f.across * f.rowStep;
        // Centres the text in its frame and takes back the h / 4 added above. With a row distance
        // factor of 2 the row is 3h high, so the text is lifted by h and has h free above and
        // below.
        p.y += h * (1.5 * m_dTextRowDisFact - 1) / 2 - h / 4;
    } else if (m_nLableStyle != 1 && !f.up) {
        // Leaves room for the upper line of the first row, so that this line stands at the turn
        // point's line and the lower one under it.
        p += f.across * f.lineStep;
    }
    const wchar_t split = m_nVersion < kNewestVersion ? L',' : m_strLableFds.GetAt(0);
    const AcGeVector3d reading = f.pointsRight ? f.along : -f.along;
    for (const CString& row : rows) {
        if (m_nLableStyle != kTwoLineStyle) layout.append({p, row});
        // p moves on before the row is split, so q below steps back to the row's own position. A
        // row without a split character adds no text in the two-line style but still uses its
        // space.
        p += f.across * f.rowStep;
        if (m_nLableStyle != kTwoLineStyle) continue;
        if (const auto parts = SplitRow(row, split)) {
            const AcGePoint3d q = p - f.across * f.rowStep;
            // Half the difference in length centres the second text on the first: lengths 10 and 6
            // shift it by 2. A longer second text gives a negative shift, which moves it against
            // the reading direction.
            const double shift = (GetTextLen(parts->first) - GetTextLen(parts->second)) / 2;
            // The first part is above the line and the second below it in both cases. Since across
            // points up in one case and down in the other, subtracting lineStep lowers a text here
            // but raises it in the other branch.
            if (f.up) {
                layout.append({q, parts->first});
                layout.append({q - f.across * f.lineStep + reading * shift, parts->second});
            } else {
                layout.append({q - f.across * f.lineStep, parts->first});
                layout.append({q + reading * shift, parts->second});
            }
        }
        p += f.across * f.lineStep;
    }
    return layout;
}

double TDbCableDim::GetMaxTextLen() const {
    return GetMaxTextLen(m_arrLableEntsIds);
}

double TDbCableDim::GetMaxTextLen(const AcArray<AcDbObjectId>& objects) const {
    // For cables only the first object is measured, as in CableCount. For other rows of type 0 the
    // loop below must use the same repeat count and split character as GetTextAndPt, so that it
    // measures the texts that are placed.
    if (m_nLableEntsType == 1) {
        double longest = 0;
        std::vector<CString> cables;
        if (!objects.isEmpty()) ReadXData(objects[0], CableLayAppName(m_bIsMultiCableLayDim), cables);
        for (int i = 0; i < std::ssize(cables); ++i) {
            longest = std::max(longest, GetTextLen(GetCableLayString(objects[0], i)));
        }
        return longest;
    }
    if (m_nLableEntsType != 0) return 0;
    const wchar_t split = m_nVersion < kNewestVersion ? L',' : m_strLableFds.GetAt(0);
    double longest = 0;
    for (int i = 0; i < objects.length(); ++i) {
        int repeat = 0;
        while (m_nVersion < kNewestVersion && i - repeat > 0 && objects[i - repeat - 1] == objects[i]) ++repeat;
        CString row = GetTextString(objects[i], repeat);
        if (const int at = split ? row.ReverseFind(split) : -1; m_nLableStyle == kTwoLineStyle && at >= 0) {
            // The head ends where a separator of several characters begins, whose first character was found.
            const int more = m_nVersion < kNewestVersion ? 0 : std::max(m_strLableFds.GetLength() - 1, 0);
            row = row.Left(std::max(at - more, 0));
        }
        longest = std::max(longest, GetTextLen(row));
    }
    return longest;
}

namespace {

/// The angle of the texts: along the line, and reading from left to right.
double TextRotation(const AcGeVector3d& along, bool pointsRight) {
    double alpha = along.angleTo(GetUcsXAxis());
    if (along.angleTo(GetUcsYAxis()) >= kHalfPi) alpha = kTwoPi - alpha;
    // A line pointing left would turn the text upside down, so half a turn is taken off: 150
    // degrees becomes -30.
    if (!pointsRight) alpha -= kPi;
    return TDbCableDim::UcsAngleToWcs(alpha);
}

}  // namespace

// Sends the point at this angle on the unit circle through the coordinate change and reads its
// angle back, which takes in the rotation of the user coordinate system.
double TDbCableDim::UcsAngleToWcs(double angle) {
    const AcGePoint3d turned = UcsToWcs(AcGePoint3d(std::cos(angle), std::sin(angle), 0), true);
    return NormalizeAngle(std::atan2(turned.y, turned.x));
}

// Builds a new entity that the caller owns. The label's general properties are copied first, so
// the text's own colour, set last, replaces the copied one.
std::unique_ptr<TDbText> TDbCableDim::RowTextEntity(const SCableDimTextInfo& row) const {
    const Frame f = LayoutFrame();
    auto text = std::make_unique<TDbText>();
    text->setPropertiesFrom(this);
    text->SetText(row.text);
    text->SetStyle(m_idTextStyle);
    text->SetLocation(row.point);
    text->SetHeight(m_dTextHeight, true);
    text->SetRotation(TextRotation(f.along, f.pointsRight));
    text->setColorIndex(m_nLableTextColor);
    return text;
}

// Picks the layout for the kind of object labelled. Other kinds have no rows, so GetSubText
// returns null for them.
AcArray<SCableDimTextInfo> TDbCableDim::Rows() const {
    return m_nLableEntsType == 0   ? GetTextAndPt()
           : m_nLableEntsType == 1 ? GetTextAndPtForLay()
                                   : AcArray<SCableDimTextInfo>();
}

long TDbCableDim::GetSubTextNum() const {
    if (m_nLableEntsType == 1) {
        if (LabelledObjects().isEmpty()) return 0;
        // The two-line style shows no cable texts in the table, only the sign, just as
        // GetTextAndPtForLay places them.
        const long cables = m_nLableStyle == kTwoLineStyle ? 0 : static_cast<long>(CableTexts().size());
        return cables + (m_strCabSign.IsEmpty() ? 0 : 1);
    }
    if (m_nLableEntsType != 0) return 0;
    long count = 0;
    for (const AcDbObjectId id : LabelledObjects()) {
        if (m_nVersion < kNewestVersion || !GetCableTrayString(id).IsEmpty()) ++count;
    }
    return m_nLableStyle == kTwoLineStyle ? 2 * count : count;
}

// The index runs over the laid-out rows and is checked against them, not against GetSubTextNum.
// The rotation computed for drawing is replaced by the stored m_dTextRotation.
std::unique_ptr<TDbText> TDbCableDim::GetSubText(long index) const {
    const AcArray<SCableDimTextInfo> rows = Rows();
    if (index < 0 || index >= rows.length()) return nullptr;
    auto text = RowTextEntity(rows[static_cast<int>(index)]);
    text->SetRotation(m_dTextRotation);
    return text;
}

Status TDbCableDim::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    const Frame f = LayoutFrame();
    const double scale = GetPScale();
    const TPushProperty pen(stream);
    // The start symbol.
    if (m_nLableStartStyle == 0) {
        // Two half circles, each with a bulge of 1, close into a ring of radius 0.2 times the
        // scale. Its width of one scale reaches past the centre and fills it, giving a solid dot
        // of radius 0.7. The axis is first projected to the world's xy plane because the vertices
        // are flat.
        const AcGeVector3d x = GetUcsXAxis().orthoProject(AcGeVector3d::kZAxis).normal() * (kDotHalfWidth * scale);
        AcDbPolyline dot;
        dot.addVertexAt(0, Flat(m_ptStart + x), 1);
        dot.addVertexAt(1, Flat(m_ptStart - x), 1);
        dot.setClosed(true);
        dot.setConstantWidth(scale);
        dot.setColorIndex(m_nLableLineColor);
        dot.setElevation(m_ptStart.z);
        stream.DrawEntity(dot);
    } else if (m_nLableStartStyle == 1) {
        const AcGePoint3d start = WcsToUcs(m_ptStart);
        const AcGePoint3d turn = WcsToUcs(m_ptTurn);
        // True when the leader rises to the right in user coordinates. The tick then falls at 45
        // degrees, otherwise it rises, so it crosses the leader: from (0, 0) to (5, 5) it is
        // perpendicular.
        const bool alike = (start.x <= turn.x && start.y <= turn.y) || (start.x >= turn.x && start.y >= turn.y);
        const AcGeVector3d u = AcGeVector3d(GetUcsXAxis()).rotateBy(alike ? -kPi / 4 : kPi / 4, GetUcsZAxis()).normal();
        const double half = GetStartLineLen() * scale / 2;
        stream.DrawLine(m_ptStart + u * half, m_ptStart - u * half);
    }
    if (m_nLableEntsType == 1) {
        DrawLayingTable(stream);
        for (const SCableDimTextInfo& row : GetTextAndPtForLay()) stream.DrawEntity(*RowTextEntity(row));
        return Acad::eOk;
    }
    if (m_nLableEntsType != 0) return Acad::eOk;

    const int objects = LabelledObjects().length();
    // A label of an old version draws its leader and text line even when its list of objects is empty.
    if (objects == 0 && m_nVersion >= kNewestVersion) return Acad::eOk;
    // A framed label needs one line more than it has rows, to close the last one.
    const int rows = objects + (m_nLableStyle == kFramedStyle ? 1 : 0);
    const AcGeVector3d line = f.along * f.lineLength;
    std::vector<AcGePoint3d> vertices{m_ptStart};
    for (const AcGePoint3d& point : m_arrDownLeadPts) vertices.push_back(point);
    vertices.push_back(m_ptTurn);
    vertices.push_back(m_ptTurn + line);
    // Must equal the distance GetTextAndPt moves per row, which in the two-line style includes
    // lineStep.
    const AcGeVector3d step = f.across * (f.rowStep + (m_nLableStyle == kTwoLineStyle ? f.lineStep : 0));
    AcGePoint3d rowStart = m_ptTurn;
    double elevation = m_ptStart.z;
    // The first line is already in the list. For each further one the path runs back to the row's
    // start, steps across and goes out again, so everything stays one connected polyline.
    for (int i = 1; i < rows; ++i) {
        elevation = rowStart.z;
        vertices.push_back(rowStart);
        rowStart += step;
        vertices.push_back(rowStart);
        vertices.push_back(rowStart + line);
    }
    // The steps have drawn the side at the turn point; going from the last line's end to the first
    // one's end draws the opposite side.
    if (m_nLableStyle == kFramedStyle) vertices.push_back(m_ptTurn + line);
    AcDbPolyline leader;
    for (std::size_t i = 0; i < vertices.size(); ++i) leader.addVertexAt(static_cast<int>(i), Flat(vertices[i]));
    leader.setColorIndex(m_nLableLineColor);
    leader.setElevation(rows < 2 ? m_ptStart.z : elevation);
    stream.DrawEntity(leader);

    for (const SCableDimTextInfo& row : GetTextAndPt()) {
        // Older versions keep empty rows in the layout for their spacing, but there is nothing to
        // draw.
        if (row.text.IsEmpty()) continue;
        stream.DrawEntity(*RowTextEntity(row));
    }
    return Acad::eOk;
}

Status TDbCableDim::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    return ExplodeOrDraw2d(stream);
}

// subMoveGripPointsAt depends on this order: 0 is the start point, 1 the turn point. Without
// columns, 2 is the line's end. With n columns, 2 to n + 1 are their far edges and n + 2 is the
// table's corner.
Status TDbCableDim::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    assertReadEnabled();
    const AcGeVector3d v = m_vtDir.isZeroLength() ? GetUcsXAxis() : m_vtDir;
    points.append(m_ptStart);
    points.append(m_ptTurn);
    if (m_arrLayColWidths.empty()) {
        points.append(m_ptTurn + v * (GetPScale() * m_dMaxTextLen));
        return Acad::eOk;
    }
    double boundary = 0;
    for (const double width : m_arrLayColWidths) points.append(m_ptTurn + v * (boundary += width));
    points.append(GetSizePt());
    return Acad::eOk;
}

Status TDbCableDim::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(m_ptTurn);
    return Acad::eOk;
}

// Stretching has one point, with index 0, and grip 0 moves the start and turn points together. A
// stretch therefore shifts both by the offset.
Status TDbCableDim::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return subMoveGripPointsAt(indices, offset);
}

Status TDbCableDim::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    ReadIsMulitCableLayDim();
    // Moves that involve several grips at once are ignored and still report success.
    if (indices.length() != 1 || indices[0] < 0) return Acad::eOk;
    const AcGeVector3d o(offset.x, offset.y, 0);
    if (std::abs(o.x) <= g_fZero && std::abs(o.y) <= g_fZero) return Acad::eOk;
    const AcGeVector3d v = m_vtDir.isZeroLength() ? GetUcsXAxis() : m_vtDir;
    switch (indices[0]) {
        case 0:
            m_ptStart += o;
            m_ptTurn += o;
            return Acad::eOk;
        case 1: {
            const AcGeVector3d leg = m_ptTurn - m_ptStart;
            // The leg's signed length along the line. If it is 5 and the offset adds -8, the turn
            // point has passed the start point and the direction is reversed below.
            const double along = leg.length() * std::cos(v.angleTo(leg));
            m_ptTurn += o;
            // The line keeps pointing away from the start point when the turn point passes it.
            if (along + o.length() * std::cos(v.angleTo(o)) < 0.001) m_vtDir = -m_vtDir;
            return Acad::eOk;
        }
        default: {
            const int columns = static_cast<int>(m_arrLayColWidths.size());
            const int column = indices[0] - 2;
            if (column < columns) {
                // A column is never narrower than the text line.
                double& width = m_arrLayColWidths[column];
                const double lineLength = GetPScale() * m_dMaxTextLen;
                // Only the part of the offset along the line changes the width; sideways movement
                // has no effect.
                width += o.length() * std::cos(v.angleTo(o));
                if (width - lineLength < 0.001) width = lineLength;
                return Acad::eOk;
            }
            if (columns > 0 && column == columns) {
                const AcGeVector3d across = LayoutFrame().across;
                double height = GetDimHeight() + o.length() * std::cos(across.angleTo(o));
                // CalcGripPntForLay takes the absolute height, so without this a drag past the
                // turn point's line would make the table grow again.
                if (height < 0.001) height = 0;
                CalcGripPntForLay(height);
                return Acad::eOk;
            }
            const double scale = GetPScale();
            const AcGeVector3d unit = v.normal();
            if (unit.isZeroLength() || scale <= 0) return Acad::eOk;
            const AcGePoint3d end = m_ptTurn + unit * (scale * m_dMaxTextLen);
            // The dragged end is projected onto the line, so the drag can change its length or
            // reverse it but not tilt it. A line of 10 dragged by -14 ends up 4 long and pointing
            // the other way.
            const AcGePoint3d closest = m_ptTurn + unit * ((end + o - m_ptTurn).dotProduct(unit));
            const AcGeVector3d line = closest - m_ptTurn;
            if (line.isZeroLength()) return Acad::eOk;
            m_vtDir = line.normal();
            // Stored without the scale, since drawing multiplies it in again: 500 at a scale of
            // 100 is kept as 5.
            m_dMaxTextLen = line.length() / scale;
            return Acad::eOk;
        }
    }
}

Status TDbCableDim::subTransformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    TDbEntity::subTransformBy(transform);
    m_ptStart = transform * m_ptStart;
    m_ptTurn = transform * m_ptTurn;
    // The direction turns but keeps its length: the end grip stands at the stored direction times the line's length,
    // so a scaled direction would put it off the drawn end. What a scale changes is the label's size.
    m_vtDir = (transform * m_vtDir).normal() * m_vtDir.length();
    if (const double scale = transform.scale(); scale != 1) ScaleSizes(scale);
    // The leader points are read before the loop and written after it, so that what is written are
    // the transformed points.
    ReadDownLeadData();
    for (AcGePoint3d& point : m_arrDownLeadPts) point = transform * point;
    WriteDownLeadData();
    return Acad::eOk;
}
