// A guard that keeps a window of the drawing on the screen, for the selections that see only what is shown.
#pragma once

#include <optional>

#include "cad/editor/view.h"
#include "core/export.h"

class PIPEBASE_API TTempZoom {
public:
    /// Changes and restores nothing.
    TTempZoom() = default;
    /// Unless the window between the corners is on the screen already, switches to the world UCS and zooms out until
    /// it is. The view, the UCS, the command echo and the elevation come back at the end of the scope.
    TTempZoom(const double corner1[3], const double corner2[3], int cornersAreInUcs);
    ~TTempZoom();
    TTempZoom(const TTempZoom&) = delete;
    TTempZoom& operator=(const TTempZoom&) = delete;

private:
    struct Saved {
        AcDbViewTableRecord view;
        int commandEcho;
        double elevation;
    };

    std::optional<Saved> saved_;
};
