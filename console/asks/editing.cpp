// What the editor asks of an object before an edit: grips, stretch points, snaps and the curve protocol.
#include <nlohmann/json.hpp>

#include "asks/ask.h"
#include "cad/database/grip_data.h"
#include "cad/editor/view.h"
#include "connection/interfaces_obj.h"
#include "script/values.h"

namespace cadhost {
namespace {

// Answers four questions about the asked object by calling its platform getters and turning what
// they fill in into JSON. Grip, stretch and snap calls pass their status through ask.Result, while
// the curve question ignores statuses and goes by whether an output was written. Grips come from
// the grip-data call or, failing that, from the older point call, and both routes build their
// entries here. The table at the end ties each question's name and argument words to its function.
Json GripJson(const Ask& ask, int index, const AcGePoint3d& at, const CString& text) {
    const TDbInterfacesObj* connectable = TDbInterfacesObj::cast(ask.entity);
    return {{"at", PointJson(at)},
            {"position", connectable ? Json(static_cast<int>(connectable->ExplainGripIndex(index))) : Json(nullptr)},
            {"text", TextJson(text)}};
}

Json PointFormGrips(const Ask& ask) {
    AcGePoint3dArray points;
    AcDbIntArray modes;
    AcDbIntArray geometryIds;
    ask.Result(ask.entity->getGripPoints(points, modes, geometryIds));
    Json json = Json::array();
    for (int i = 0; i < points.length(); ++i) {
        CString text;
        // The text stays empty for an object without a kernel base, so the entry still has its
        // "text" key.
        if (const TEntityBase* base = TEntityBase::From(ask.entity)) base->GetGripText(i, text);
        json.push_back(GripJson(ask, i, points[i], text));
    }
    return json;
}

Json Grips(const Ask& ask) {
    constexpr int kGripPixels = 5;
    AcDbGripDataPtrArray grips;
    const int status =
        ask.Result(ask.entity->getGripPoints(grips, 1, kGripPixels, acedGetCurrentView().viewDirection, 0));
    // Falls back only when the call is not implemented and also left no grips. Any other status,
    // even a failure, keeps the grips that did arrive.
    if (status == Acad::eNotImplementedYet && grips.isEmpty()) return PointFormGrips(ask);
    Json json = Json::array();
    for (int i = 0; i < grips.length(); ++i) {
        // The caller owns the grip data, so each one is deleted at the end of its turn. The
        // pointers left in the array must not be used after that.
        const std::unique_ptr<AcDbGripData> grip(grips[i]);
        const GripToolTipPtr toolTip = grip->toolTipFunc();
        json.push_back(GripJson(ask, i, grip->gripPoint(), toolTip ? toolTip(grip.get()) : L""));
    }
    return json;
}

Json StretchPoints(const Ask& ask) {
    AcGePoint3dArray points;
    ask.Result(ask.entity->getStretchPoints(points));
    return PointsJson(points);
}

Json Snap(const Ask& ask) {
    const auto mode = static_cast<AcDb::OsnapMode>(ask["mode"].Int());
    // Without a pick or last point the world origin is passed instead.
    const AcGePoint3d pick = ask.Find("pick") ? ask["pick"].Point() : AcGePoint3d::kOrigin;
    const AcGePoint3d last = ask.Find("last") ? ask["last"].Point() : AcGePoint3d::kOrigin;
    const AcGeMatrix3d worldToEye = CoordinateSystem::Display().ToWorld().inverse();
    AcGePoint3dArray points;
    AcDbIntArray geometryIds;
    ask.Result(ask.entity->getOsnapPoints(mode, 0, pick, last, worldToEye, points, geometryIds));
    return PointsJson(points);
}

/// Many objects answer eOk without writing their output, so each output starts as not-a-number, which shows as null.
Json Curve(const Ask& ask) {
    constexpr double kUnanswered = std::numeric_limits<double>::quiet_NaN();
    const AcDbCurve* curve = AcDbCurve::cast(ask.entity);
    if (!curve) throw StepError("the object is no curve");
    const auto realJson = [](double real) { return std::isnan(real) ? Json() : Json(real); };
    const auto pointJson = [](const AcGePoint3d& point) { return std::isnan(point.x) ? Json() : PointJson(point); };
    // Only x is not-a-number, because pointJson tests x alone.
    AcGePoint3d start{kUnanswered, 0, 0}, end = start, closest = start;
    double endParam = kUnanswered, length = kUnanswered, distance = kUnanswered;

    curve->getStartPoint(start);
    curve->getEndPoint(end);
    curve->getEndParam(endParam);
    // The length is the distance at the end parameter, so it can be asked only once that is known.
    // Otherwise it stays null.
    if (!std::isnan(endParam)) curve->getDistAtParam(endParam, length);
    Json json{{"start", pointJson(start)}, {"end", pointJson(end)}, {"length", realJson(length)}};
    if (const auto pick = ask.Find("pick")) {
        curve->getClosestPointTo(pick->Point(), closest);
        // The distance is measured at the point just found on the curve, not at the pick, which
        // may lie off it.
        if (!std::isnan(closest.x)) curve->getDistAtPoint(closest, distance);
        json["closest"] = pointJson(closest);
        json["distance"] = realJson(distance);
    }
    return json;
}

constexpr Question kQuestions[] = {
    {"grips", "of", Grips},
    {"stretchPoints", "of", StretchPoints},
    {"snap", "of mode pick last", Snap},
    {"curve", "of pick", Curve},
};

}  // namespace

QuestionTable EditingQuestions() {
    return kQuestions;
}

}  // namespace cadhost
