#include "electrical/common/partitions.h"

#include "core/text.h"
#include "electrical/common/tray_keys.h"

namespace tray {

bool ShowsPartitions(const TDbXDataMap& map) {
    return map.Find<int>(kHasPartitions) == 1 && map.Find<int>(kShowPartitions) == 1;
}

std::vector<double> PartitionOffsets(const TDbXDataMap& map, Key data, double width) {
    std::vector<double> offsets = GetRealsFromXDataString(map, data);
    for (double& offset : offsets) offset -= width / 2;
    return offsets;
}

std::optional<std::vector<Partition>> PairedPartitions(const TDbXDataMap& map, double startWidth, double endWidth) {
    const std::vector<double> atStart = PartitionOffsets(map, kPartitionData, startWidth);
    const std::vector<double> atEnd = PartitionOffsets(map, kPartitionData2, endWidth);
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
