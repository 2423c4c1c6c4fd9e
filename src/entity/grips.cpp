/*
 * Turns an entity's grip points into grip objects for the host, each carrying a record of its
 * index, point, position and owner. The tool tip and drawing callbacks find that record through
 * the grip's app data, and GripIndices reads the indices back from the same kind of pointer.
 */
#include "entity/grips.h"

#include "cad/database/open.h"
#include "cad/graphics/world_draw.h"
#include "connection/interfaces_obj.h"
#include "core/settings.h"

namespace {

constexpr int kLongestGripText = 65;
constexpr int kStartGripColor = 255;

class Grip final : public AcDbGripData {
public:
    explicit Grip(TDb::GripAppData record) : record_(std::move(record)) {
        setGripPoint(record_.point);
        // The pointer leads into this object, so the grip must not be moved or copied, and the
        // record lives as long as the grip.
        setAppData(&record_);
    }

private:
    TDb::GripAppData record_;
};

TDb::GripAppData& RecordOf(AcDbGripData* grip) {
    return *static_cast<TDb::GripAppData*>(grip->appData());
}

const wchar_t* GripToolTipCallback(AcDbGripData* grip) {
    TDb::GripAppData& record = RecordOf(grip);
    if (const TAcDbObjectPtr<TDbInterfacesObj> owner{record.owner}) {
        // Emptied first because GetGripText may leave it alone. If the owner cannot be opened, the
        // text already in the record is shown.
        record.text.Empty();
        owner->GetGripText(record.index, record.text);
        record.text = record.text.Left(kLongestGripText);
    }
    // The text sits in the record, so the returned pointer stays valid after the call.
    return record.text;
}

/// A start-drawing grip shows as a plus sign.
bool DrawStartGrip(AcDbGripData* grip, AcGiWorldDraw* draw, const AcDbObjectId&, int, AcGePoint3d*, double size) {
    const AcGePoint3d center = RecordOf(grip).point;
    const auto drawBar = [&](const AcGeVector3d& along, const AcGeVector3d& across) {
        const AcGePoint3d corners[] = {center - along - across, center - along + across, center + along + across,
                                       center + along - across};
        draw->geometry().polygon(4, corners);
    };
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    const int color = traits.color();
    const AcGiFillType fill = traits.fillType();
    traits.setColor(kStartGripColor);
    traits.setFillType(kAcGiFillAlways);
    // The size is half a bar's length: with 10, each bar is 20 long and 4 wide.
    drawBar({size, 0, 0}, {0, size / 5, 0});
    drawBar({0, -size, 0}, {size / 5, 0, 0});
    traits.setFillType(fill);
    traits.setColor(color);
    return true;
}

}  // namespace

void AppendGrips(const TDbInterfacesObj& owner, const AcGePoint3dArray& points, int limit,
                 AcDbGripDataPtrArray& grips) {
    const CString command = GetGlobalContext()->Get(context::kCabGripCmd, CString()).Left(kLongestGripText);
    for (int index = 0; index < std::min(points.length(), limit); ++index) {
        // One index serves both the point and the owner's explanation, so the points must come in
        // the owner's grip order.
        const TDb::Position position = owner.ExplainGripIndex(index);
        const bool startsDrawing = TDb::IsDrawGrip(position);
        auto grip = std::make_unique<Grip>(TDb::GripAppData{
            index, points[index], position, startsDrawing ? command : CString(L"拉伸夹点"), owner.objectId()});
        grip->setToolTipFunc(GripToolTipCallback);
        if (startsDrawing) grip->setWorldDraw(DrawStartGrip);
        // Ownership leaves with the raw pointer; until here the unique_ptr frees the grip if a
        // step throws.
        grips.append(grip.release());
    }
}

AcArray<int> GripIndices(const AcArray<void*>& gripAppData) {
    AcArray<int> indices;
    for (const void* record : gripAppData) {
        // Null entries are skipped, so the result can be shorter than the input.
        if (record) indices.append(static_cast<const TDb::GripAppData*>(record)->index);
    }
    return indices;
}
