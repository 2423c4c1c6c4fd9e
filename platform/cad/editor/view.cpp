#include "cad/editor/view.h"

#include <span>

#include "cad/database/database.h"
#include "cad/editor/editor_state.h"

namespace {

double ScreenAspect() {
    const AcGePoint3d& pixels = TheEditorState().screenSize;
    return pixels.x > 0 && pixels.y > 0 ? pixels.x / pixels.y : 1.0;
}

bool SetUcs(const AcGeMatrix3d& ucs) {
    return acedSetCurrentUCS(AsPoint(ucs.translation()), ucs.column(0), ucs.column(1)) == Acad::eOk;
}

bool RunUcsCommand(std::span<const CString> answers) {
    DocumentState& state = TheEditorState().current;
    if (answers.size() == 1 && answers[0].IsEmpty()) {
        return SetUcs(AcGeMatrix3d());
    }
    if (answers.size() != 2) return false;

    const CString& option = answers[0];
    const CString& name = answers[1];
    if (option == L"S") {
        state.savedUcs[name] = acedGetCurrentUCS();
        return true;
    }
    if (option == L"R" && state.savedUcs.contains(name)) return SetUcs(state.savedUcs[name]);
    return option == L"D" && state.savedUcs.erase(name) > 0;
}

}  // namespace

AcGeMatrix3d acedGetCurrentUCS() {
    AcGeMatrix3d ucs;
    if (const AcDbDatabase* drawing = acdbCurDwg()) {
        const AcGeVector3d& x = drawing->ucsxdir();
        const AcGeVector3d& y = drawing->ucsydir();
        ucs.setCoordSystem(drawing->ucsorg(), x, y, x.crossProduct(y));
    }
    return ucs;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis) {
    return acdbCurDwg() ? acdbCurDwg()->setUcs(origin, xAxis, yAxis) : Acad::eNoDatabase;
}

CoordinateSystem CoordinateSystem::Display() {
    const AcDbViewTableRecord& view = TheEditorState().current.view;
    // A twist turns the picture counter-clockwise, and so the screen's axes the other way.
    return CoordinateSystem(AcGeMatrix3d::translation(view.target.asVector()) *
                            AcGeMatrix3d::planeToWorld(view.viewDirection) *
                            AcGeMatrix3d::rotation(-view.viewTwist, AcGeVector3d::kZAxis));
}

AcGePoint3d acedTrans(const AcGePoint3d& point, const CoordinateSystem& from, const CoordinateSystem& to,
                      bool displacement) {
    const AcGeMatrix3d change = to.ToWorld().inverse() * from.ToWorld();
    return displacement ? AsPoint(change * point.asVector()) : change * point;
}

AcDbViewTableRecord acedGetCurrentView() {
    AcDbViewTableRecord view = TheEditorState().current.view;
    view.width = view.height * ScreenAspect();
    return view;
}

Acad::ErrorStatus acedSetCurrentView(const AcDbViewTableRecord& view) {
    const double height = std::max(view.height, view.width / ScreenAspect());
    if (!(height > 0) || view.viewDirection.normal().lengthSqrd() == 0) return Acad::eInvalidInput;
    AcDbViewTableRecord& current = TheEditorState().current.view;
    current = view;
    current.height = height;
    return Acad::eOk;
}

int acedCommandS(std::initializer_list<const wchar_t*> words) {
    std::vector<CString> capitals(words.begin(), words.end());
    for (CString& word : capitals) word.MakeUpper();
    if (capitals.empty()) return RTERROR;
    // "." asks for the built-in command whatever has been redefined, "_" for its untranslated name.
    CString& name = capitals.front();
    while (name.GetLength() > 1 && (name[0] == L'.' || name[0] == L'_')) name = name.Mid(1);
    if (name == L"UNDO") {
        if (capitals.size() != 2 || capitals[1] != L"MARK") return RTERROR;
        ++TheEditorState().current.undoMarks;
        return RTNORM;
    }
    if (name != L"UCS") return RTERROR;
    return RunUcsCommand(std::span(capitals).subspan(1)) ? RTNORM : RTERROR;
}

int UndoMarkCount() {
    return TheEditorState().current.undoMarks;
}
