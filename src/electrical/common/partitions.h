// The partition boards that divide a tray into channels along its length.
#pragma once

#include <optional>
#include <vector>

#include "core/curve_chain.h"
#include "core/keys.h"

class TDbXDataMap;

namespace tray {

/// Whether there are boards and they are shown.
bool ShowsPartitions(const TDbXDataMap& map);

/// How far each board listed under `data` lies from the middle of a tray that wide, along the boards' direction.
std::vector<double> PartitionOffsets(const TDbXDataMap& map, keys::Key data, double width);

/// Multiplies the offsets of "ClapboardData" and "ClapboardData2" by `scale`, as a transform scales the width that
/// they divide, and keeps the channel codes and the lists' shape as they are.
void ScalePartitions(TDbXDataMap& map, double scale);

/// A board of a fitting, by its offsets at the two ports.
struct Partition {
    double atStart = 0;
    double atEnd = 0;
};

/// The boards of "ClapboardData" and "ClapboardData2", shown or not. Nothing when the lists differ in length.
std::optional<std::vector<Partition>> PairedPartitions(const TDbXDataMap& map, double startWidth, double endWidth);

/// Green, and as wide as the outline.
ElementStyle PartitionLineStyle(const TDbXDataMap& map);

}  // namespace tray
