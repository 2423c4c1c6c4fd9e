/*
 * Moves a drawing between a path, its bytes and a database, one step at a time. Reading, decoding
 * and encoding run inside one wrapper that turns the expected exceptions into a report. The
 * wrapper clears the report first, so a step may follow another only after a check that the
 * earlier one was ok, or its error would be lost. The path is added to the message last.
 */
#include "cad/files/drawing_file.h"

#include "cad/database/database.h"
#include "cad/files/drw_file.h"
#include "cad/files/dxf_file.h"
#include "cad/files/problems.h"
#include "system/file_io.h"
#include "system/utf8.h"

namespace {

/// Runs one reading or writing and reports how it went. A failure gives an empty result and no warnings.
template <class Work>
auto Reporting(FileReport& report, Work work) {
    report = {};
    Warnings warnings;
    decltype(work(warnings)) result;
    try {
        // Assigned only when the work returns, so after a throw the result is still a null pointer
        // or an empty string.
        result = work(warnings);
        report.warnings = warnings.Lines();
    } catch (const FileError& error) {
        report.error = error.what();
    } catch (const std::bad_alloc&) {
        report.error = "there is not enough memory";
    } catch (const std::out_of_range&) {
        report.error = "an object's data is inconsistent";
    }
    return result;
}

void NameTheFile(FileReport& report, std::string_view verb, const std::string& path) {
    // Replaces the whole report, so warnings gathered before a failed write go too. An empty file
    // gives: cannot open "a.drw": it is empty.
    if (!report.ok()) report = {"cannot " + std::string(verb) + " \"" + path + "\": " + report.error};
}

}  // namespace

DrawingFormat FormatOfPath(std::string_view path) {
    // "PLAN.DXF" is DXF; "plan.dxf.bak" and a path without an extension are not.
    return CString(FromUtf8(path)).Right(4).CompareNoCase(L".dxf") == 0 ? DrawingFormat::kDxf : DrawingFormat::kDrw;
}

std::unique_ptr<AcDbDatabase> DecodeDrawing(std::string_view bytes, DrawingFormat format, FileReport& report) {
    return Reporting(report, [&](Warnings& warnings) {
        if (bytes.empty()) throw FileError("it is empty");
        return format == DrawingFormat::kDxf ? ReadDxf(bytes, warnings) : ReadDrw(bytes, warnings);
    });
}

std::string EncodeDrawing(AcDbDatabase& database, DrawingFormat format, FileReport& report) {
    return Reporting(report, [&](Warnings& warnings) {
        return format == DrawingFormat::kDxf ? WriteDxf(database, warnings) : WriteDrw(database);
    });
}

std::unique_ptr<AcDbDatabase> OpenDrawing(const std::string& path, FileReport& report) {
    const std::string bytes = Reporting(report, [&](Warnings&) {
        std::string contents;
        if (const std::error_code error = ReadWholeFile(path, contents)) throw FileError(error.message());
        return contents;
    });
    auto database = report.ok() ? DecodeDrawing(bytes, FormatOfPath(path), report) : nullptr;
    if (report.ok()) RemoveStaleTemporaries(path);
    NameTheFile(report, "open", path);
    return database;
}

FileReport SaveDrawing(AcDbDatabase& database, const std::string& path) {
    FileReport report;
    const std::string bytes = EncodeDrawing(database, FormatOfPath(path), report);
    if (report.ok()) {
        // The drawing is wholly encoded before the path is touched, so a failed encoding leaves
        // the old file as it was.
        if (const std::error_code error = WriteFileSafely(path, bytes)) report.error = DescribeWriteError(path, error);
    }
    NameTheFile(report, "save", path);
    return report;
}
