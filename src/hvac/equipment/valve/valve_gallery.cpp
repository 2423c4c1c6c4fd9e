/*
 * Turns a valve's gallery block into placed blocks on a drawing stream, sized by the valve's
 * length and width factors. DrawGalleryBlock chooses by view and by the tail of the block's name:
 * in plan it tries alternating leaves, then the silencer, then loose sub-blocks, and falls back to
 * the whole block. Each attempt answers false before it has drawn anything, so the next can start
 * without doubling pieces. The pieces go out through Gallery::Draw and so share the valve's centre
 * and rotation.
 */
#include "hvac/equipment/valve/valve_gallery.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/text.h"
#include "cad/database/extents.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "core/text.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/valve/valve_keys.h"
#include "hvac/equipment/valve/valve_shape.h"
#include "kernel/draw_stream.h"
#include "kernel/vyx_export.h"
#include "kernel/xdata_map.h"

using namespace valve_keys;

namespace valve {
namespace {

constexpr double kNominalLength = 500;
constexpr double kWidthUnit = 1000;
/// A sub-block position this close to the axis is taken to lie on it.
constexpr double kOnAxis = 0.001;
/// No more leaves than this are drawn across a damper, however narrow its pitch.
constexpr int kMostLeaves = 1000;

/// Galleries whose damper leaves alternate across the width, and silencers.
constexpr const wchar_t* kAlternatingGalleries[] = {L"00000556", L"00000557", L"00000558",
                                                    L"00000561", L"00000562", L"00000563"};
constexpr const wchar_t* kSilencerGalleries[] = {L"00000599", L"00000600", L"00000606"};

/// The part of a block's name after its last "$".
CString GalleryTail(AcDbObjectId block) {
    // For "VALVE$0$00000556" this gives "00000556"; a name without "$" comes back whole.
    const CString name = GetBlockName(block);
    const int dollar = name.ReverseFind(L'$');
    return dollar < 0 ? name : name.Mid(dollar + 1);
}

bool IsAmong(const CString& tail, std::span<const wchar_t* const> names) {
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* name) { return tail.CompareNoCase(name) == 0; });
}

bool EndsWith(const CString& name, const wchar_t* role) {
    const int length = static_cast<int>(std::wcslen(role));
    return name.GetLength() >= length && name.Right(length).CompareNoCase(role) == 0;
}

struct SubBlock {
    AcDbObjectId block;
    AcGePoint3d position;
};

/// The sub-blocks of a gallery block, by role. A name with "_" in it may name a leaf.
struct SubBlocks {
    std::optional<SubBlock> centre, upperLeaf, lowerLeaf, handle, body;

    // Roles are told by how a name ends, in any letter case, and a later sub-block with the same
    // role replaces an earlier one. Positions are in the gallery block's own coordinates, not yet
    // scaled. A record that cannot be opened gives no parts.
    static SubBlocks Of(AcDbObjectId gallery, bool withLeaves) {
        SubBlocks parts;
        const TAcDbObjectPtr<AcDbBlockTableRecord> record(gallery);
        if (!record) return parts;
        for (const AcDbObjectId id : record->entityIds()) {
            const TAcDbObjectPtr<AcDbBlockReference> reference(id);
            if (!reference) continue;
            const CString name = GetBlockName(reference->blockTableRecord());
            const SubBlock part{reference->blockTableRecord(), reference->position()};
            if (withLeaves && name.Find(L'_') >= 0) {
                if (EndsWith(name, L"Cent_UP")) parts.upperLeaf = part;
                if (EndsWith(name, L"Cent_DN")) parts.lowerLeaf = part;
            }
            if (EndsWith(name, L"Cent")) parts.centre = part;
            if (EndsWith(name, L"Hand")) parts.handle = part;
            if (EndsWith(name, L"Body")) parts.body = part;
        }
        return parts;
    }

    bool IsEmpty() const { return !centre && !handle && !body; }
};

// 0 also stands for extents that could not be had, so callers test for a positive height before
// dividing by it.
double HeightOf(AcDbObjectId block) {
    AcDbExtents extents;
    return GetBlockExtents(block, extents) ? extents.maxPoint().y - extents.minPoint().y : 0;
}

/// The body's first text names the gallery entry, and is not shown on a drawn valve. This changes the block.
void HideFirstText(AcDbObjectId block) {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(block);
    if (!record) return;
    for (const AcDbObjectId id : record->entityIds()) {
        if (!id.objectClass()->isDerivedFrom(AcDbText::desc())) continue;
        if (const TAcDbObjectPtr<AcDbEntity> text(id, AcDb::kForWrite); text) text->setVisibility(AcDb::kInvisible);
        return;
    }
}

// Holds the stream, shape and map by reference, so it must not outlive them. The smaller factor
// scales the parts that have to keep their proportions: with length 2 and width 0.8 a handle is
// drawn at 0.8 both ways.
class Gallery {
public:
    Gallery(QXGiExplodeDrawBase& stream, const ValveShape& shape, const TDbXDataMap& map)
        : stream_(stream), shape_(shape), map_(map) {
        length_ = shape.lengthFactor;
        width_ = shape.widthFactor;
        least_ = std::min(length_, width_);
    }

    /// At the valve's centre, or `along` and `across` from it in the valve's axes; turned from the world X axis to
    /// "Vt5" about "Normal".
    void Draw(AcDbObjectId block, const AcGeScale3d& scale, double along = 0, double across = 0) const {
        const double rotation =
            AngleAboutUnlessLeaning(map_.Get(kLengthDirection, AcGeVector3d()), map_.Get(kNormal, AcGeVector3d()));
        DrawPlacedBlock(stream_, block, {shape_.box.At(along, across, 0), scale, rotation});
    }

    AcGeScale3d Mirrored(AcGeScale3d scale) const {
        if (shape_.mirrorsBlock) scale.sx = -scale.sx;
        return scale;
    }

    // A valve's factors serve directly as scales, but a cap's length is first divided by 500: 320
    // gives 0.64 for both x and y. A cap is not mirrored.
    AcGeScale3d Whole(AcDbObjectId block) const {
        if (!shape_.isCap) return Mirrored({length_, width_, 1});
        // A cap is scaled to the duct it closes, and as high as the valve.
        const double height = std::max(map_.Get(kHeight, 1.0), 1.0);
        double blockHeight = 0;
        const AcDbBlockReference reference(AcGePoint3d::kOrigin, block);
        double length = 0;
        double width = 0;
        VyxExport::GetBlockRefSizeInfo(reference, length, width, blockHeight);
        // Avoids dividing by almost nothing for a flat block; z is then scaled by 1.
        if (blockHeight < 1.0) blockHeight = height;
        return {length_ / kNominalLength, length_ / kNominalLength, height / blockHeight};
    }

    // The offset from the body is scaled by the smaller factor, then pushed out in the direction
    // where the valve has the larger one. With length 1 and width 1.5 a handle above the axis
    // moves 250 further across, half of the extra 500 of width. Without a body sub-block the
    // offset is taken from the gallery's origin.
    void DrawHandle(const SubBlocks& parts, const AcGeScale3d& scale) const {
        if (!parts.handle) return;
        const AcGePoint3d hand = parts.handle->position;
        const AcGePoint3d body = parts.body ? parts.body->position : AcGePoint3d::kOrigin;
        const double gap = std::abs(length_ - width_);
        double along = (hand.x - body.x) * least_;
        double across = (hand.y - body.y) * least_;
        const auto signOf = [](double coordinate) {
            return std::abs(coordinate) < kOnAxis ? 0.0 : coordinate < 0 ? -1.0 : 1.0;
        };
        // The handle keeps its distance from the body's edge as the body grows.
        if (length_ > width_) {
            along += gap * 0.25 * kNominalLength * signOf(hand.x);
        } else {
            across += gap * 0.5 * kWidthUnit * signOf(hand.y);
        }
        // A mirrored scale turns the handle only about its own insertion point, so its place along
        // the axis is turned separately.
        if (map_.Get(kMirrored, 0) == 1) along = -along;
        Draw(parts.handle->block, scale, along, across);
    }

    void DrawBody(const SubBlocks& parts, const AcGeScale3d& scale) const {
        if (!parts.body) return;
        HideFirstText(parts.body->block);
        Draw(parts.body->block, scale);
    }

    // Leaves are laid out about the centre at the spacing the two leaf sub-blocks have in the
    // gallery. With width 1 and a pitch of 200 there are 5, at 400, 200, 0, -200 and -400,
    // beginning with a lower leaf.
    bool DrawAlternatingCentreBlock(AcDbObjectId gallery) const {
        const SubBlocks parts = SubBlocks::Of(gallery, true);
        if (!parts.upperLeaf || !parts.lowerLeaf) return false;
        AcGeScale3d leaf(-least_, least_, 1);
        // Each flag turns the leaves once, so the two set together cancel out.
        if (map_.Get(kMirrored, 0) == 1) leaf.sx = -leaf.sx;
        if (map_.Get(kReversedX, 0) == 1) leaf.sx = -leaf.sx;

        const double pitch = parts.upperLeaf->position.distanceTo(parts.lowerLeaf->position);
        const double half = pitch / 2;
        // Used when fewer than two leaves fit: the pair is still drawn, but closer together on a
        // narrow valve. A pitch of 200 and width 0.15 put it at 15 and -15.
        const double offset = width_ < 1.0 ? half * width_ : half;
        double first = offset;
        double last = -offset;
        // The 0.5 lets a width that rounding left just short of a whole number of pitches still
        // count its last leaf.
        const double count = pitch > 0 ? std::floor((width_ * kWidthUnit + 0.5) / pitch) : 0;
        // The limit comes before the conversion, because a double too large for an int has no
        // defined result.
        const int leaves = count > kMostLeaves ? kMostLeaves : static_cast<int>(std::max(count, 0.0));
        if (leaves <= 1) {
            Draw(parts.upperLeaf->block, leaf, 0, first);
            Draw(parts.lowerLeaf->block, leaf, 0, last);
        } else {
            first = leaves * pitch / 2 - half;
            last = first - (leaves - 1) * pitch;
            for (int i = 0; i < leaves; ++i) {
                Draw((i % 2 ? parts.upperLeaf : parts.lowerLeaf)->block, leaf, 0, first - i * pitch);
            }
        }
        if (parts.centre) {
            const double height = HeightOf(parts.centre->block);
            AcGeScale3d centre = leaf;
            // Spans the first leaf to the last: 800 for the 5 leaves above, so a centre 400 high
            // is scaled by 2.
            if (height > 0) centre.sy = (first - last) / height;
            Draw(parts.centre->block, centre);
        }
        DrawBody(parts, Mirrored({length_, width_, 1}));
        DrawHandle(parts, leaf);
        return true;
    }

    bool DrawSilencerBlock(AcDbObjectId gallery) const {
        const SubBlocks parts = SubBlocks::Of(gallery, true);
        if (!parts.centre) return false;
        const double height = HeightOf(parts.centre->block);
        const double overshoot = map_.Get(kSilencerOvershoot, 100.0);
        // The centre reaches past the width on both sides: width 0.5, an overshoot of 100 and a
        // centre 100 high give (500 + 200) / 100 = 7.
        const double across = height > 0 ? (width_ * kWidthUnit + 2 * overshoot) / height : width_;
        Draw(parts.centre->block, Mirrored({length_, across, -1.0}));
        DrawBody(parts, Mirrored({length_, width_, 1}));
        return true;
    }

    /// Answers false when the gallery has none of the three sub-blocks.
    bool DrawFromParts(AcDbObjectId gallery) const {
        const SubBlocks parts = SubBlocks::Of(gallery, false);
        if (parts.IsEmpty()) return false;
        const AcGeScale3d small = Mirrored({least_, least_, 1});
        if (parts.centre) Draw(parts.centre->block, small);
        DrawBody(parts, Mirrored({length_, width_, 1}));
        DrawHandle(parts, small);
        return true;
    }

private:
    QXGiExplodeDrawBase& stream_;
    const ValveShape& shape_;
    const TDbXDataMap& map_;
    double length_;
    double width_;
    double least_;
};

}  // namespace

bool DrawGalleryBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const ValveShape& shape, const TDbXDataMap& map,
                      View view) {
    if (!VyxExport::IsBlock(block)) return false;
    const Gallery gallery(stream, shape, map);
    const CString tail = GalleryTail(block);
    if (view == View::kPlan) {
        if (IsAmong(tail, kAlternatingGalleries) && gallery.DrawAlternatingCentreBlock(block)) return true;
        if (IsAmong(tail, kSilencerGalleries) && gallery.DrawSilencerBlock(block)) return true;
        if (gallery.DrawFromParts(block)) return true;
    } else if (IsAmong(tail, kSilencerGalleries)) {
        // A silencer's body comes from its own box.
        return true;
    }
    // Reached in plan by a gallery with none of the known parts, and in the body view by all but
    // silencers.
    gallery.Draw(block, gallery.Whole(block));
    return true;
}

}  // namespace valve
