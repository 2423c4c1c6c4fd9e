// The steps that replace the drawing or write it out: new, open, save and plot.
#include "cad/database/database.h"
#include "connection/cover_relation.h"
#include "connection/interfaces_obj.h"
#include "connection/tool_kit.h"
#include "plot/display.h"
#include "plot/scene.h"
#include "plot/svg.h"
#include "steps/step.h"
#include "system/file_io.h"

namespace cadhost {
namespace {

// Replaces, saves or draws the session's drawing. New, open and save are left to the host, and the
// reports of the last two pass through Report; plot collects entities in a Scene and writes the
// picture as SVG. After new and open the current drawing is given its reactor again.
void Report(const Step& step, const FileReport& report) {
    // Stored before the error test, so a failed open or save still hands its warnings to the
    // reply.
    step.reply.warnings = report.warnings;
    if (!report.ok()) throw StepError(report.error);
}

void RebuildJointsAndCovers(const AcDbDatabase& drawing) {
    const AcDbObjectIdArray ids = drawing.entitiesOfClass(TDbInterfacesObj::desc());
    // Both calls work on the one list of ids gathered above, connections first and cover relations
    // after them.
    TDbInterfacesObj::UpdateRecInterface(ids);
    TCoverReleationManager::ProcessRelations(ids);
}

void New(const Step& step) {
    step.session.GetHost().New();
    MakeSureDbHasAssocReactor(&step.session.Drawing());
}

void OpenFile(const Step& step) {
    const std::string path = step["path"].Text();
    Report(step, step.session.GetHost().Open(path));
    // Drawing() must be asked again here, after Open; a failed open has already left through
    // Report.
    MakeSureDbHasAssocReactor(&step.session.Drawing());
    if (FormatOfPath(path) == DrawingFormat::kDxf) RebuildJointsAndCovers(step.session.Drawing());
}

void Save(const Step& step) {
    Report(step, step.session.GetHost().Save(step["path"].Text()));
}

void Plot(const Step& step) {
    const std::string path = step["path"].Text();
    const bool annotate = step.Find("annotate") && step["annotate"].Bool();
    const AcGeVector3d view = step.Find("view") ? step["view"].Direction() : PlanDirection();
    // Without "of", everything in model space is plotted.
    const AcDbObjectIdArray ids = step.Find("of") ? step.Selection() : step.session.Drawing().modelSpaceIds();
    std::string svg;
    if (const auto columns = step.Find("grid")) {
        if (columns->Int() < 1) columns->Reject("must be a count of columns, at least 1");
        std::vector<NamedPicture> cells;
        for (const AcDbObjectId id : ids) {
            // Each grid cell gets a scene of its own, so no object appears in another's picture.
            Scene scene(view);
            const auto entity = Open<AcDbEntity>(id);
            if (annotate) {
                // The annotation text is empty because the cell carries the object's name already.
                scene.AddAnnotated(*entity, {});
            } else {
                scene.Add(*entity);
            }
            cells.push_back({step.session.NameOf(id), scene.GetPicture()});
        }
        svg = ToSvgGrid(cells, columns->Int());
    } else {
        Scene scene(view);
        for (const AcDbObjectId id : ids) {
            const auto entity = Open<AcDbEntity>(id);
            if (annotate) {
                scene.AddAnnotated(*entity, step.session.NameOf(id));
            } else {
                scene.Add(*entity);
            }
        }
        svg = ToSvg(scene.GetPicture());
    }
    // A set error code means failure; an empty one converts to false.
    if (const std::error_code error = WriteFileSafely(path, svg)) {
        throw StepError("cannot write \"" + path + "\": " + DescribeWriteError(path, error));
    }
}

constexpr StepKind kSteps[] = {
    {"new", "", New},
    {"open", "path", OpenFile},
    {"save", "path", Save},
    {"plot", "path view of annotate grid", Plot},
};

}  // namespace

StepTable FileSteps() {
    return kSteps;
}

}  // namespace cadhost
