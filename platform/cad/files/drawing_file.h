// Opening and saving whole drawings. A path ending in ".dxf" is R2018 text DXF; any other is the host's own
// container (".drw"). Paths and messages are UTF-8.
//
// Nothing here touches the working drawing or sends an editor or application message: that is the caller's part.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AcDbDatabase;

enum class DrawingFormat { kDrw, kDxf };

DrawingFormat FormatOfPath(std::string_view path);

struct FileReport {
    std::string error;                  ///< One sentence; empty on success.
    std::vector<std::string> warnings;  ///< What could not be kept, or is kept only as a proxy.

    bool ok() const { return error.empty(); }
};

/// A new drawing with the file's contents, or null with the reason in the report.
std::unique_ptr<AcDbDatabase> OpenDrawing(const std::string& path, FileReport& report);

/// The path holds either what it held before or the complete drawing, whatever happens.
FileReport SaveDrawing(AcDbDatabase& database, const std::string& path);

/// The same two, from and to memory. `DecodeDrawing` is safe on any bytes.
std::unique_ptr<AcDbDatabase> DecodeDrawing(std::string_view bytes, DrawingFormat format, FileReport& report);
std::string EncodeDrawing(AcDbDatabase& database, DrawingFormat format, FileReport& report);
