/*
 * Widens the view for the length of a scope, so that two corner points are on the screen. The
 * constructor measures the corners against the current view and leaves `saved_` empty when both
 * are visible; otherwise it saves the state first and then changes it. The destructor takes
 * `saved_` as its sign that there is something to put back.
 */
#include "core/temp_zoom.h"

#include <algorithm>

#include "cad/editor/editor.h"
#include "cad/editor/system_variables.h"

namespace {

constexpr const wchar_t* kSavedUcsName = L"TTempZoom";

/// A rectangle in display coordinates.
struct Window {
    AcGePoint2d low;
    AcGePoint2d high;

    static Window Of(const AcDbViewTableRecord& view) {
        const AcGeVector2d half(view.width / 2, view.height / 2);
        return {view.centerPoint - half, view.centerPoint + half};
    }

    bool Contains(const AcGePoint2d& point) const {
        constexpr double kNoise = 1e-10;
        return point.x - low.x > kNoise && point.y - low.y > kNoise && point.x - high.x < kNoise &&
               point.y - high.y < kNoise;
    }

    void Include(const AcGePoint2d& point) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
};

AcGePoint2d OnDisplay(const double corner[3], bool isInUcs) {
    // The z that is dropped is the depth along the line of sight, which does not matter for what
    // fits on the screen.
    const AcGePoint3d point =
        acedTrans({corner[0], corner[1], corner[2]}, isInUcs ? CoordinateSystem::User() : CoordinateSystem::World(),
                  CoordinateSystem::Display());
    return {point.x, point.y};
}

/// Zooms out to the screen and the corners together. Corners on the screen's very edge need only a pan.
AcDbViewTableRecord ViewShowing(const AcGePoint2d& corner1, const AcGePoint2d& corner2, AcDbViewTableRecord view) {
    Window both = Window::Of(view);
    both.Include(corner1);
    both.Include(corner2);
    const AcGeVector2d size = both.high - both.low;
    // No growth means that the corners fit a window of the present size, so it is centered midway
    // between them. Otherwise the union is shown: a view from 0 to 100 in x with a corner at 130
    // becomes 130 wide, centered at 65.
    if (size.x - view.width < 1e-10 && size.y - view.height < 1e-10) {
        view.centerPoint = corner1 + (corner2 - corner1) / 2;
    } else {
        view.centerPoint = both.low + size / 2;
        view.width = size.x;
        view.height = size.y;
    }
    return view;
}

}  // namespace

TTempZoom::TTempZoom(const double corner1[3], const double corner2[3], int cornersAreInUcs) {
    const AcDbViewTableRecord view = acedGetCurrentView();
    // Both corners are translated before the UCS command below, because user coordinates refer to
    // the UCS that is current on entry.
    const AcGePoint2d first = OnDisplay(corner1, cornersAreInUcs != 0);
    const AcGePoint2d second = OnDisplay(corner2, cornersAreInUcs != 0);
    if (const Window screen = Window::Of(view); screen.Contains(first) && screen.Contains(second)) return;

    saved_ = {view, SystemVariable<int>(L"CMDECHO"), SystemVariable<double>(L"ELEVATION")};
    // The echo goes off before the first command, so that the UCS commands stay out of the command
    // line.
    acedSetVar(L"CMDECHO", 0);
    acedCommandS({L"UCS", L"S", kSavedUcsName});
    acedCommandS({L"UCS", L""});
    acedSetVar(L"ELEVATION", saved_->elevation);  // a change of UCS resets it
    acedSetCurrentView(ViewShowing(first, second, view));
    acedUpdateDisplay();
}

TTempZoom::~TTempZoom() {
    if (!saved_) return;
    acedSetCurrentView(saved_->view);
    acedCommandS({L"UCS", L"R", kSavedUcsName});
    acedCommandS({L"UCS", L"D", kSavedUcsName});
    // The echo comes back only after the last command. The elevation has to follow the restored
    // UCS, since a change of UCS resets it.
    acedSetVar(L"CMDECHO", saved_->commandEcho);
    acedSetVar(L"ELEVATION", saved_->elevation);
    acedUpdateDisplay();
}
