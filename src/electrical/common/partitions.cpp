/*
 * Reads, scales and styles the partition boards, which the map stores as text lists of
 * "offset*code" items parted by semicolons. `PartitionOffsets` shifts the stored offsets to count
 * from the tray's middle, and `PairedPartitions` does this for each end with that end's own width.
 * `ScalePartitions` works on the text itself, so that all but the numbers survives.
 */
#include "electrical/common/partitions.h"

#include "core/text.h"
#include "electrical/common/tray_keys.h"

namespace tray {

bool ShowsPartitions(const TDbXDataMap& map) {
    // Both keys must hold exactly 1; a missing one counts as no.
    return map.Find<int>(kHasPartitions) == 1 && map.Find<int>(kShowPartitions) == 1;
}

std::vector<double> PartitionOffsets(const TDbXDataMap& map, Key data, double width) {
    std::vector<double> offsets = GetRealsFromXDataString(map, data);
    // In a tray 200 wide, 50 becomes -50 and 100 lands on the middle.
    for (double& offset : offsets) offset -= width / 2;
    return offsets;
}

namespace {

/// "d*code;" with d scaled. An item without a number stays as it is.
CString ScaledItem(const CString& item, double scale) {
    // At scale 2, "50*1" becomes "100*1".
    const int star = item.Find(L'*');
    const CString number = star < 0 ? item : item.Left(star);
    if (CString(number).Trim().IsEmpty()) return item;
    CString scaled;
    scaled.Format(L"%.12g", _wtof(number) * scale);
    return star < 0 ? scaled : scaled + item.Mid(star);
}

}  // namespace

void ScalePartitions(TDbXDataMap& map, double scale) {
    if (scale == 1) return;
    for (const Key key : {kPartitionData, kPartitionData2}) {
        const auto text = map.Find<CString>(key);
        if (!text) continue;
        CString scaled;
        // "50*1;" yields "50*1" and an empty last item. A semicolon is written back only where one
        // was found, so a trailing one is neither lost nor doubled.
        for (int from = 0; from <= text->GetLength();) {
            int end = text->Find(L';', from);
            if (end < 0) end = text->GetLength();
            scaled += ScaledItem(text->Mid(from, end - from), scale);
            if (end < text->GetLength()) scaled += L';';
            from = end + 1;
        }
        map.SetAt(key, scaled);
    }
}

std::optional<std::vector<Partition>> PairedPartitions(const TDbXDataMap& map, double startWidth, double endWidth) {
    const std::vector<double> atStart = PartitionOffsets(map, kPartitionData, startWidth);
    const std::vector<double> atEnd = PartitionOffsets(map, kPartitionData2, endWidth);
    // Boards are paired by their place in the lists. Two empty lists do match, and give an empty
    // vector rather than nothing.
    if (atStart.size() != atEnd.size()) return std::nullopt;
    std::vector<Partition> boards;
    for (std::size_t i = 0; i < atStart.size(); ++i) boards.push_back({atStart[i], atEnd[i]});
    return boards;
}

ElementStyle PartitionLineStyle(const TDbXDataMap& map) {
    constexpr int kGreen = 3;
    return {.marker = kOwnColorMarker, .width = map.Get(keys::kEdgeWidth, 0.0), .color = kGreen};
}

}  // namespace tray
