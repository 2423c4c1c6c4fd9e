/*
 * Listens to the picks of two commands. For matching properties, the first pick fixes the source,
 * and later selections are the targets that it copies its properties to; only the source's id is
 * kept between calls, and the object is opened anew for each copy. For stretching, the selected
 * ids are passed on to the stretch selection.
 */
#include "connection/input_reactors.h"

#include "cad/database/open.h"
#include "cad/editor/selection.h"
#include "cad/editor/system_variables.h"
#include "connection/interfaces_obj.h"
#include "connection/stretch_selection.h"
#include "core/ucs.h"
#include "kernel/vyx_export.h"
#include "system/desktop.h"

namespace {

/// The entities about a picked point. "PICKBOX" is taken as a percentage of the screen's width.
AcDbObjectIdArray EntitiesAtPick(const AcGePoint3d& point) {
    // In whole numbers, a setting of 3 on a screen 1920 pixels wide gives 5760 / 100 = 57.
    const int pixels = SystemVariable<int>(L"PICKBOX") * GetSystemMetrics(SM_CXSCREEN) / 100;
    const double reach = pixels > 0 ? VyxExport::PixelToWcs(pixels) / 4 : 0;
    // acedSSGet takes its corners in the current UCS, so the diagonal is added after the
    // conversion.
    const AcGePoint3d center = WcsToUcs(point);
    const AcGeVector3d diagonal(reach, reach, 0);
    AcDbObjectIdArray ids;
    acedSSGet(L"C", {center - diagonal, center + diagonal}, {}, ids);
    return ids;
}

AcDbObjectId FirstOf(const AcDbObjectIdArray& ids) {
    return ids.isEmpty() ? AcDbObjectId() : ids.first();
}

}  // namespace

void TDbPipeMatchPropertiesReactor::endGetPoint(int status, const AcGePoint3d& point, const wchar_t*) {
    // A pick that finds nothing leaves the source null, so the next one tries again.
    if (status == RTNORM && source_.isNull()) source_ = FirstOf(EntitiesAtPick(point));
}

void TDbPipeMatchPropertiesReactor::endSSGet(int status, const AcDbObjectIdArray& selected) {
    if (status != RTNORM) return;
    if (source_.isNull()) {
        source_ = selected.isEmpty() ? FirstOf(acedSSGetFirst()) : selected.first();
    } else {
        CopyTo(selected);
    }
}

void TDbPipeMatchPropertiesReactor::ApplyMatchProperties(int, AcDbObjectId id) {
    if (source_.isNull()) {
        // An object of another kind is passed over, and the next one may still become the source.
        if (TAcDbObjectPtr<TDbInterfacesObj>(id)) source_ = id;
        return;
    }
    const TAcDbObjectPtr<TDbInterfacesObj> source(source_);
    if (source && TAcDbObjectPtr<AcDbCurve>(id)) source->CopyPropertiesTo(id, 0);
}

void TDbPipeMatchPropertiesReactor::CopyTo(const AcDbObjectIdArray& selected) const {
    const TAcDbObjectPtr<TDbInterfacesObj> source(source_);
    if (!source) return;
    AcDbObjectIdArray targets;
    for (const AcDbObjectId id : selected) {
        if (id != source_ && TAcDbObjectPtr<AcDbCurve>(id)) targets.append(id);
    }
    if (!targets.isEmpty()) source->CopyPropertiesTo(targets, 0);
}

void TDbDuctStretchRactor::endSSGet(int, const AcDbObjectIdArray& selected) {
    for (const AcDbObjectId id : selected) AddToStretchSelection(id);
}
