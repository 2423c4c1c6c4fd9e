#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cad/database/entities/common.h"
#include "cad/database/entities/hatch.h"
#include "cad/geometry/angles.h"
#include "system/utf8.h"

namespace {

/// The bits of a DXF loop's type.
constexpr int kExternalLoop = 1;
constexpr int kPolylineLoop = 2;

enum EdgeType { kLineEdge = 1, kArcEdge = 2, kEllipseEdge = 3, kSplineEdge = 4 };

/// A point's y follows its x, ten codes on.
constexpr int kCoordinateStep = 10;

/// The codes of a boundary's loops and their edges. Groups 72 and 73 mean one thing in a polyline loop and another in a
/// loop of edges.
enum BoundaryCode {
    kLoopType = 92,
    kLoopCount = 93,  ///< Of a loop's vertices or edges.
    kEdgeTypeOrHasBulges = 72,
    kIsClosedOrCounterClockwise = 73,
    kVertexOrCenter = 10,
    kEdgeEnd = 11,
    kBulge = 42,
    kRadius = 40,
    kStartAngle = 50,
    kEndAngle = 51,
    kSourceCount = 97,
    kSource = 330,
};

template <class T, class ReadOne>
void ReadList(AcDbDwgFiler& filer, std::vector<T>& list, ReadOne readOne) {
    std::int32_t count = 0;
    filer.readCount(&count);
    list.clear();
    for (int i = 0; i < count && filer.filerStatus() == Acad::eOk; ++i) readOne(list.emplace_back());
}

template <class T, class WriteOne>
void WriteList(AcDbDwgFiler& filer, const std::vector<T>& list, WriteOne writeOne) {
    filer.writeInt32(static_cast<std::int32_t>(list.size()));
    for (const T& element : list) writeOne(element);
}

/// An arc edge as DXF gives it: in degrees, which for a clockwise arc are measured clockwise too.
struct ArcEdge {
    AcGePoint2d center;
    double radius = 0;
    double start = 0;
    double end = 0;

    /// In two halves, since no one bulge makes a full circle.
    void AppendTo(AcDbHatch::Loop& loop, bool counterClockwise) const {
        const double sign = counterClockwise ? 1 : -1;
        const double turn = NormalizeAngle(Radians(end - start));
        const double sweep = turn == 0 ? kTwoPi : turn;
        for (const double angle : {Radians(start), Radians(start) + sweep / 2}) {
            loop.push_back({center + AcGeVector2d(radius, 0).rotateBy(sign * angle), sign * std::tan(sweep / 8)});
        }
    }
};

/// The groups of a boundary's loops and their edges, of every kind: its type, the count of its vertices or edges, the
/// bulge and closed flags or an edge's type, the points, a bulge, an arc's radius, angles and direction, and the
/// source objects with their count. The first other group ends the boundary.
bool IsBoundaryGroup(int code) {
    switch (code) {
        case kLoopType:
        case kLoopCount:
        case kEdgeTypeOrHasBulges:
        case kIsClosedOrCounterClockwise:
        case kVertexOrCenter:
        case kEdgeEnd:
        case kBulge:
        case kRadius:
        case kStartAngle:
        case kEndAngle:
        case kSourceCount:
        case kSource: return true;
        default: return false;
    }
}

/// What group 93 of a loop says it holds: vertices in a polyline loop, else edges, each of which begins with its type.
struct LoopCount {
    bool isPolyline = false;
    std::optional<std::int64_t> given;
    std::size_t edges = 0;
    /// Where the count is missing: the first group after its place, which follows a polyline loop's flags and an edge
    /// loop's type; empty at the end of the data.
    std::optional<std::wstring> after;

    /// Whether a group of the loop comes after the place of its count.
    bool IsAfterCount(int code) const {
        return code != kLoopCount &&
               (!isPolyline || (code != kEdgeTypeOrHasBulges && code != kIsClosedOrCounterClockwise));
    }
};

/// Names the counts that disagree with the loops that follow them: the loops that group 91 gives, and each loop's.
void WarnOfCounts(AcDbDxfFiler& filer, std::int64_t loopCount, const std::vector<AcDbHatch::Loop>& loops,
                  const std::vector<LoopCount>& counts) {
    WarnOfCount(filer, 91, loopCount, loops.size(), {"boundary loop", "boundary loops"});
    for (std::size_t index = 0; index < counts.size(); ++index) {
        const LoopCount& count = counts[index];
        if (!count.given) [[unlikely]] {
            const std::size_t read = count.isPolyline ? loops[index].size() : count.edges;
            const bool isOne = read == 1;
            filer.addWarning(std::wstring(L"the count of ") + (count.isPolyline ? L"vertices" : L"edges") +
                             L" (group 93) of its loop " + std::to_wstring(index + 1) + L" is missing " +
                             (count.after && !count.after->empty() ? L"before group " + *count.after
                                                                   : std::wstring(L"at the end of its data")) +
                             L"; the " + (isOne ? std::wstring() : std::to_wstring(read) + L" ") +
                             (count.isPolyline ? (isOne ? L"vertex" : L"vertices") : (isOne ? L"edge" : L"edges")) +
                             (isOne ? L" that follows is kept" : L" that follow are kept"));
            continue;
        }
        const std::string whose = "its loop " + std::to_string(index + 1);
        if (count.isPolyline) {
            WarnOfCount(filer, kLoopCount, *count.given, loops[index].size(), {"vertex", "vertices"}, whose);
        } else {
            WarnOfCount(filer, kLoopCount, *count.given, count.edges, {"edge", "edges"}, whose);
        }
    }
}

/// Where a hatch's group is missing: before the group just read, or at the end of its data.
std::wstring BeforeItem(const AcDbDxfFiler& filer, bool hasItem) {
    const std::wstring item = hasItem ? filer.describeItem() : std::wstring();
    return item.empty() ? L"at the end of its data" : L"before group " + item;
}

/// A hatch's words, each of them a fault and what stands for what it lost. A hatch kept as it came is written back so,
/// and nothing stands for a loss: its words are the faults alone.
class HatchWords {
public:
    explicit HatchWords(AcDbDxfFiler& filer) : filer_(filer), first_(filer.warnings().size()) {}

    void Add(std::wstring fault, std::wstring_view kept) {
        faults_.emplace_back(filer_.warnings().size(), fault.size());
        filer_.addWarning(std::move(fault).append(L"; ").append(kept));
    }

    /// The words given since the hatch's own groups began, joined, each without what stands for its loss.
    std::wstring Faults() const {
        std::wstring faults;
        const std::vector<std::wstring>& words = filer_.warnings();
        for (std::size_t index = first_; index < words.size(); ++index) {
            const auto fault = std::ranges::find(faults_, index, &std::pair<std::size_t, std::size_t>::first);
            faults += (faults.empty() ? L"" : L"; ") +
                      (fault == faults_.end() ? words[index] : words[index].substr(0, fault->second));
        }
        return faults;
    }

private:
    AcDbDxfFiler& filer_;
    std::size_t first_;
    std::vector<std::pair<std::size_t, std::size_t>>
        faults_;  ///< Of each word given with what stands: its place, and the length of its fault.
};

/// An edge's groups, in their order, with what stands for each where it is missing.
struct EdgeGroup {
    int code;
    const wchar_t* what;
    const wchar_t* kept;
};

constexpr EdgeGroup kLineEdgeGroups[] = {
    {kVertexOrCenter, L"start point", L"the edge before it runs to the edge after it"},
    {kEdgeEnd, L"end point", L"it runs to the start of the edge after it"},
};

/// An arc edge is drawn at its direction, its last group, or where it ends without it.
constexpr EdgeGroup kArcEdgeGroups[] = {
    {kVertexOrCenter, L"centre", L"it is 0,0 now"},
    {kRadius, L"radius", L"it is 0 now"},
    {kStartAngle, L"start angle", L"it is 0 now"},
    {kEndAngle, L"end angle", L"it is 0 now"},
    {kIsClosedOrCounterClockwise, L"direction", L"it is drawn counter-clockwise"},
};

/// Of a line or arc edge's groups, those that it has given yet, and, for each of the others, the group that first
/// stood after its place, which names where it is missing.
class EdgeGroups {
public:
    void Begin(std::int64_t type, std::size_t loop, std::size_t edge) {
        *this = {};
        if (type == kLineEdge) groups_ = kLineEdgeGroups;
        if (type == kArcEdge) groups_ = kArcEdgeGroups;
        loop_ = loop;
        edge_ = edge;
    }

    void Note(const AcDbDxfFiler& filer, int code) {
        const auto rank =
            static_cast<std::size_t>(std::ranges::find(groups_, code, &EdgeGroup::code) - groups_.begin());
        if (rank == groups_.size()) return;
        given_[rank] = true;
        for (std::size_t index = 0; index < rank; ++index) {
            if (!given_[index] && !after_[index]) [[unlikely]]
                after_[index] = filer.describeItem();
        }
    }

    bool IsGiven(int code) const {
        const auto group = std::ranges::find(groups_, code, &EdgeGroup::code);
        return group == groups_.end() || given_[static_cast<std::size_t>(group - groups_.begin())];
    }

    /// Names each group that the edge has not given, and ends it.
    /// Where the loops end at a group that no hatch gives after them, `isCut`, a group that no later one of the edge
    /// has come after may stand among those that follow, and is not read rather than missing.
    void End(AcDbDxfFiler& filer, HatchWords& words, bool hasItem, bool isCut = false) {
        for (std::size_t index = 0; index < groups_.size(); ++index) {
            if (!given_[index]) [[unlikely]]
                NameMissing(filer, words, index, hasItem, isCut);
        }
        groups_ = {};
    }

    /// The edge's point of `code`, as its words name it: "the centre of the arc edge 2 of its loop 1". Empty where the
    /// edge has none of that code.
    std::wstring NamePoint(int code) const {
        const auto group = std::ranges::find(groups_, code, &EdgeGroup::code);
        return group == groups_.end() ? std::wstring() : L"the " + std::wstring(group->what) + L" of " + Whose();
    }

private:
    std::wstring Whose() const {
        return std::wstring(L"the ") + (groups_.data() == kArcEdgeGroups ? L"arc" : L"line") + L" edge " +
               std::to_wstring(edge_) + L" of its loop " + std::to_wstring(loop_);
    }

    [[gnu::noinline]] void NameMissing(const AcDbDxfFiler& filer, HatchWords& words, std::size_t index, bool hasItem,
                                       bool isCut) const {
        const EdgeGroup& group = groups_[index];
        const bool isBefore = after_[index] && !after_[index]->empty();
        const std::wstring where = isBefore ? L"is missing before group " + *after_[index]
                                   : isCut  ? L"is not read, as the loops end " + BeforeItem(filer, hasItem)
                                            : L"is missing " + BeforeItem(filer, hasItem);
        words.Add(L"the " + std::wstring(group.what) + L" (group " + std::to_wstring(group.code) + L") of " + Whose() +
                      L" " + where,
                  group.kept);
    }

    std::span<const EdgeGroup> groups_;
    std::size_t loop_ = 0;
    std::size_t edge_ = 0;
    std::array<bool, std::size(kArcEdgeGroups)> given_{};
    std::array<std::optional<std::wstring>, std::size(kArcEdgeGroups)> after_{};
};

/// A group of an elliptical or spline edge that it holds once, in their order.
struct UnreadEdgeGroup {
    int code;
    const wchar_t* what;
};

constexpr UnreadEdgeGroup kEllipseEdgeGroups[] = {
    {kVertexOrCenter, L"centre"},  {kEdgeEnd, L"major axis"}, {kRadius, L"axis ratio"},
    {kStartAngle, L"start angle"}, {kEndAngle, L"end angle"}, {kIsClosedOrCounterClockwise, L"direction"},
};

/// Of a spline edge: its degree, flags and counts, then the knots, control points and weights, then the fit points,
/// their count and the tangents at the ends.
enum SplineEdgeCode {
    kDegree = 94,
    kIsRational = kIsClosedOrCounterClockwise,
    kIsPeriodic = 74,
    kKnotCount = 95,
    kControlCount = 96,
    kKnot = kRadius,
    kControlPoint = kVertexOrCenter,
    kWeight = kBulge,
    kFitCount = kSourceCount,
    kFitPoint = kEdgeEnd,
    kStartTangent = 12,
    kEndTangent = 13,
};

constexpr UnreadEdgeGroup kSplineEdgeGroups[] = {
    {kDegree, L"degree"},
    {kIsRational, L"rational flag"},
    {kIsPeriodic, L"periodic flag"},
    {kKnotCount, L"count of knots"},
    {kControlCount, L"count of control points"},
};

/// An elliptical or spline edge, which the host does not draw: a hatch that has one is kept as it came. Its groups are
/// checked all the same, so that one that lost a group or holds one that is none of its own says so.
class UnreadEdge {
public:
    void Begin(std::int64_t type, std::size_t loop, std::size_t edge) {
        *this = {};
        type_ = type;
        groups_ = type == kEllipseEdge ? std::span<const UnreadEdgeGroup>(kEllipseEdgeGroups)
                                       : std::span<const UnreadEdgeGroup>(kSplineEdgeGroups);
        whose_ = std::wstring(type == kEllipseEdge ? L"the elliptical" : L"the spline") + L" edge " +
                 std::to_wstring(edge) + L" of its loop " + std::to_wstring(loop);
    }

    bool IsOpen() const { return type_ != 0; }

    /// Whether a group that is no part of a loop of line and arc edges goes on this edge's data.
    static bool IsSplineGroup(int code) {
        return code == kDegree || code == kIsPeriodic || code == kKnotCount || code == kControlCount ||
               code == kStartTangent || code == kEndTangent;
    }

    /// Whether a group is the lone y of one of the edge's points, which lost its x: a centre or major axis, or a
    /// spline's control or fit point.
    static bool IsLoneY(int code) {
        return code == kVertexOrCenter + kCoordinateStep || code == kEdgeEnd + kCoordinateStep;
    }

    /// Whether the group is the edge's, which it takes; false where it ends the edge: another edge's or loop's type,
    /// a loop's source objects, or their count after a spline's fit points.
    bool Take(const AcDbDxfFiler& filer, const AcDbDxfItem& item) {
        if (IsLoneY(item.code)) [[unlikely]] {
            // The point without its x, which is named, and the groups that follow are read on.
            AcDbDxfItem point = item;
            point.code -= kCoordinateStep;
            faults_.push_back(NamePoint(point.code) + L" has no x (group " + std::to_wstring(point.code) +
                              L"), before group " + filer.describeItem());
            return Take(filer, point);
        }
        const int code = item.code;
        if (code == kEdgeTypeOrHasBulges || code == kLoopType || code == kSource) return false;
        if (type_ == kSplineEdge) {
            // Its lists follow the groups that it holds once.
            std::size_t* const list = code == kKnot           ? &knots_
                                      : code == kControlPoint ? &controls_
                                      : code == kWeight       ? &weights_
                                      : code == kFitPoint     ? &fits_
                                                              : nullptr;
            if (list || code == kFitCount || code == kStartTangent || code == kEndTangent) {
                // A second count after the control points is the loop's count of source objects.
                if (code == kFitCount && fitCount_) return false;
                if (code == kFitCount) fitCount_ = item.integer;
                if (list) ++*list;
                NoteAfter(filer, groups_.size());
                return true;
            }
        } else if (code == kSourceCount) {
            return false;
        }
        const auto place = std::ranges::find(groups_, code, &UnreadEdgeGroup::code);
        if (place == groups_.end()) {
            faults_.push_back(whose_ + L" holds group " + filer.describeItem() + L", which is none of its groups");
            return true;
        }
        if (given_[static_cast<std::size_t>(place - groups_.begin())]) {
            faults_.push_back(whose_ + L" gives its " + place->what + L" (group " + std::to_wstring(code) +
                              L") again, " + filer.describeItem().substr(std::to_wstring(code).size() + 1));
            return true;
        }
        const auto rank = static_cast<std::size_t>(place - groups_.begin());
        given_[rank] = true;
        if (code == kIsRational) isRational_ = item.integer != 0;
        if (code == kKnotCount) knotCount_ = item.integer;
        if (code == kControlCount) controlCount_ = item.integer;
        NoteAfter(filer, rank);
        return true;
    }

    /// Names what the edge lacks, or holds where it holds something else, and ends it.
    void End(AcDbDxfFiler& filer, bool hasItem) {
        if (!IsOpen()) return;
        for (std::size_t index = 0; index < groups_.size(); ++index) {
            if (given_[index]) continue;
            const std::wstring where = after_[index] && !after_[index]->empty() ? L"before group " + *after_[index]
                                                                                : BeforeItem(filer, hasItem);
            faults_.push_back(L"the " + std::wstring(groups_[index].what) + L" (group " +
                              std::to_wstring(groups_[index].code) + L") of " + whose_ + L" is missing " + where);
        }
        if (type_ == kSplineEdge) {
            const std::string whose = ToUtf8(whose_);
            // A count that no fit point follows may be the loop's count of source objects, where the spline has no
            // fit points and gives no count of them. A count that is missing is named as such.
            const std::tuple<int, std::optional<std::int64_t>, std::size_t, DxfCountedItems> counts[] = {
                {kKnotCount, knotCount_, knots_, {"knot", "knots"}},
                {kControlCount, controlCount_, controls_, {"control point", "control points"}},
                {kFitCount, fits_ > 0 ? fitCount_ : std::nullopt, fits_, {"fit point", "fit points"}},
            };
            for (const auto& [code, given, read, items] : counts) {
                if (!given) continue;
                if (const std::string words = CountDisagreement(code, *given, read, items, whose); !words.empty()) {
                    faults_.push_back(FromUtf8(words));
                }
            }
            // A rational spline has a weight for each control point, and another none; where the flag is lost, the
            // weights are what tells.
            if (given_[kRationalRank] && weights_ != (isRational_ ? controls_ : 0)) {
                faults_.push_back(whose_ + L" has " + std::to_wstring(weights_) +
                                  (weights_ == 1 ? L" weight" : L" weights") + L" (group 42) for " +
                                  std::to_wstring(controls_) + L" control points, and its rational flag is " +
                                  (isRational_ ? L"1" : L"0"));
            }
        }
        for (std::wstring& fault : faults_) filer.addWarning(std::move(fault));
        *this = {};
    }

private:
    static constexpr std::size_t kRationalRank = 1;

    /// The edge's point of `code`, 10 or 11, as its words name it: "the centre of the elliptical edge 2 of its loop 1",
    /// "control point 3 of the spline edge 1 of its loop 2".
    std::wstring NamePoint(int code) const {
        if (type_ == kEllipseEdge)
            return std::wstring(code == kEdgeEnd ? L"the major axis" : L"the centre") + L" of " + whose_;
        return code == kControlPoint ? L"control point " + std::to_wstring(controls_ + 1) + L" of " + whose_
                                     : L"fit point " + std::to_wstring(fits_ + 1) + L" of " + whose_;
    }

    /// The group just read stands after the place of each group before `rank` that is not given yet.
    void NoteAfter(const AcDbDxfFiler& filer, std::size_t rank) {
        for (std::size_t index = 0; index < rank; ++index) {
            if (!given_[index] && !after_[index]) [[unlikely]]
                after_[index] = filer.describeItem();
        }
    }

    std::int64_t type_ = 0;
    std::span<const UnreadEdgeGroup> groups_;
    std::wstring whose_;  ///< "the spline edge 2 of its loop 1".
    std::array<bool, std::size(kEllipseEdgeGroups)> given_{};
    std::array<std::optional<std::wstring>, std::size(kEllipseEdgeGroups)> after_{};
    bool isRational_ = false;
    std::optional<std::int64_t> knotCount_;
    std::optional<std::int64_t> controlCount_;
    std::optional<std::int64_t> fitCount_;
    std::size_t knots_ = 0;
    std::size_t controls_ = 0;
    std::size_t weights_ = 0;
    std::size_t fits_ = 0;
    std::vector<std::wstring> faults_;
};

bool FollowsLoops(int code);

/// Reads the `loopCount` loops that group 91 gives, up to the first group that is no part of them, and names a count
/// that disagrees with them, and each group that a line or arc edge lacks, before the group that stands in its place.
/// False for a boundary with an elliptical or spline edge. `endsInLoop` tells whether the group that ends them stands
/// inside a loop: before the last loop holds what its count gives, or before the loops that group 91 gives.
bool ReadLoops(AcDbDxfFiler& filer, HatchWords& words, std::int64_t loopCount, std::vector<AcDbHatch::Loop>& loops,
               bool& endsInLoop) {
    endsInLoop = false;
    std::vector<LoopCount> counts;
    std::int64_t edgeType = kLineEdge;
    ArcEdge arc;
    EdgeGroups edge;
    UnreadEdge unread;
    bool hasUnread = false;
    // An arc edge that ends without its direction is drawn counter-clockwise.
    const auto endEdge = [&](bool hasItem, bool isCut = false) {
        if (edgeType == kArcEdge && !edge.IsGiven(kIsClosedOrCounterClockwise)) {
            arc.AppendTo(loops.back(), true);
        }
        edge.End(filer, words, hasItem, isCut);
    };
    for (AcDbDxfItem item; filer.readField(item);) {
        // Proxy graphics out of place are named where they stand, and end nothing.
        if (item.code >= AcDbDxfFiler::kFirstBinaryChunkCode && item.code <= AcDbDxfFiler::kLastBinaryChunkCode) {
            continue;
        }
        if (unread.IsOpen()) [[unlikely]] {
            if ((IsBoundaryGroup(item.code) || UnreadEdge::IsSplineGroup(item.code) ||
                 UnreadEdge::IsLoneY(item.code)) &&
                unread.Take(filer, item)) {
                continue;
            }
            unread.End(filer, true);
            edgeType = kLineEdge;
        }
        // The group that ends a loop stands after its count's place.
        const auto noteCountPlace = [&] {
            if (!counts.empty() && !counts.back().given && !counts.back().after) [[unlikely]]
                counts.back().after = filer.describeItem();
        };
        // A point of a loop that lost its x: its lone y, which would end the loops, is the point with an x of 0.
        if ((item.code == kVertexOrCenter + kCoordinateStep || item.code == kEdgeEnd + kCoordinateStep) &&
            !loops.empty()) [[unlikely]] {
            const std::wstring point = counts.back().isPolyline
                                           ? L"the vertex " + std::to_wstring(loops.back().size() + 1) +
                                                 L" of its loop " + std::to_wstring(loops.size())
                                           : edge.NamePoint(item.code - kCoordinateStep);
            if (!point.empty()) {
                words.Add(point + L" has no x (group " + std::to_wstring(item.code - kCoordinateStep) +
                              L"), before group " + filer.describeItem(),
                          L"it is 0 now");
                item.code -= kCoordinateStep;
                item.point = {0, item.real, 0};
            }
        }
        if (!IsBoundaryGroup(item.code)) {
            if (!counts.empty()) {
                const LoopCount& last = counts.back();
                const std::size_t read = last.isPolyline ? loops.back().size() : last.edges;
                endsInLoop = std::cmp_less(loops.size(), loopCount) || (last.given && std::cmp_less(read, *last.given));
            }
            // Where the loops end at a group that no hatch gives after them, what follows may be the edge's.
            endEdge(true, !FollowsLoops(item.code));
            noteCountPlace();
            filer.pushBackItem();
            break;
        }
        if (item.code == kLoopType || item.code == kEdgeTypeOrHasBulges || item.code == kSourceCount ||
            item.code == kSource) {
            endEdge(true);
        }
        if (item.code == kLoopType) {
            noteCountPlace();
            loops.emplace_back();
            counts.push_back({.isPolyline = (item.integer & kPolylineLoop) != 0});
            edgeType = kLineEdge;
        }
        // Before the first loop's type there is no loop to give them to.
        if (loops.empty()) {
            filer.passOverItem();
            continue;
        }
        AcDbHatch::Loop& loop = loops.back();
        LoopCount& count = counts.back();
        const AcGePoint2d point(item.point.x, item.point.y);

        if (item.code == kLoopCount) count.given = item.integer;
        if (!count.given && item.code != kLoopType && count.IsAfterCount(item.code)) noteCountPlace();
        if (item.code == kEdgeTypeOrHasBulges && !count.isPolyline) {
            edgeType = item.integer;
            ++count.edges;
            arc = {};
            edge.Begin(edgeType, loops.size(), count.edges);
        } else {
            edge.Note(filer, item.code);
        }
        if (edgeType == kLineEdge) {
            if (item.code == kVertexOrCenter) loop.push_back({point});
            if (item.code == kBulge && !loop.empty()) loop.back().bulge = item.real;
        } else if (edgeType == kArcEdge) {
            if (item.code == kVertexOrCenter) arc.center = point;
            if (item.code == kRadius) arc.radius = item.real;
            if (item.code == kStartAngle) arc.start = item.real;
            if (item.code == kEndAngle) arc.end = item.real;
            if (item.code == kIsClosedOrCounterClockwise) {
                arc.AppendTo(loop, item.integer != 0);
                endEdge(true);
            }
        } else if (edgeType == kEllipseEdge || edgeType == kSplineEdge) {
            edge.End(filer, words, true);
            unread.Begin(edgeType, loops.size(), count.edges);
            hasUnread = true;
        } else {
            return false;
        }
    }
    unread.End(filer, false);
    endEdge(false);
    WarnOfCounts(filer, loopCount, loops, counts);
    return !hasUnread;
}

/// A pattern line's groups, in their order, each of which every line holds, and the dashes, which follow them.
constexpr struct {
    int code;
    const wchar_t* what;
} kPatternLineGroups[] = {
    {53, L"angle"}, {43, L"base x"}, {44, L"base y"}, {45, L"offset x"}, {46, L"offset y"}, {79, L"count of dashes"},
};
constexpr int kDash = 49;
constexpr int kDashCount = 79;

/// Reads a hatch's pattern lines, each from its angle, and names each group that a line lacks before the group that
/// stands in its place, and a count of dashes that disagrees with them. A group that the line holds already, or one
/// that comes before it in a line, begins the next line, which lost its angle: the lines do not run into each other.
class PatternLines {
public:
    PatternLines(std::vector<AcDbHatch::PatternLine>& lines, HatchWords& words) : lines_(lines), words_(words) {}

    /// False for a group that is no part of a pattern line, or comes before the first. A hatch kept as it came writes
    /// back a first line that lost its angle with the rest, and so reads it, lacking its angle.
    bool Read(AcDbDxfFiler& filer, const AcDbDxfItem& item, bool isKept) {
        const std::size_t rank = RankOf(item.code);
        if (rank > kDashRank || (lines_.empty() && rank != 0 && !isKept)) return false;
        if (rank == 0 || lines_.empty() || (rank < kDashRank && rank <= last_)) {
            End(filer, true);
            lines_.emplace_back();
        }
        AcDbHatch::PatternLine& line = lines_.back();
        for (std::size_t index = 0; index < std::min(rank, std::size(kPatternLineGroups)); ++index) {
            if (!given_[index] && !after_[index]) [[unlikely]]
                after_[index] = filer.describeItem();
        }
        if (rank < kDashRank) given_[rank] = true;
        last_ = rank;
        switch (item.code) {
            case 53: line.angle = Radians(item.real); break;
            case 43: line.base.x = item.real; break;
            case 44: line.base.y = item.real; break;
            case 45: line.offset.x = item.real; break;
            case 46: line.offset.y = item.real; break;
            case kDashCount: dashCount_ = item.integer; break;
            default: line.dashes.push_back(item.real);
        }
        return true;
    }

    static bool IsGroup(int code) { return RankOf(code) != kNone; }

    /// Names what the last line lacks, and ends it.
    void End(AcDbDxfFiler& filer, bool hasItem) {
        if (lines_.empty() || last_ == kNone) return;
        const std::string whose = "its pattern line " + std::to_string(lines_.size());
        for (std::size_t index = 0; index < std::size(kPatternLineGroups); ++index) {
            if (given_[index]) continue;
            const auto& [code, what] = kPatternLineGroups[index];
            const std::wstring where = after_[index] && !after_[index]->empty() ? L"before group " + *after_[index]
                                                                                : BeforeItem(filer, hasItem);
            words_.Add(L"the " + std::wstring(what) + L" (group " + std::to_wstring(code) + L") of " + FromUtf8(whose) +
                           L" is missing " + where,
                       code == kDashCount ? L"the dashes that follow are kept" : L"it is 0 now");
        }
        if (dashCount_)
            WarnOfCount(filer, kDashCount, *dashCount_, lines_.back().dashes.size(), {"dash", "dashes"}, whose);
        given_ = {};
        after_ = {};
        dashCount_.reset();
        last_ = kNone;
    }

private:
    static constexpr std::size_t kDashRank = std::size(kPatternLineGroups);
    static constexpr std::size_t kNone = kDashRank + 1;

    /// The place of a group in a line: that of its groups, then the dashes, and past them for any other.
    static std::size_t RankOf(int code) {
        if (code == kDash) return kDashRank;
        const auto* group = std::ranges::find(kPatternLineGroups, code,
                                              &std::ranges::range_value_t<decltype(kPatternLineGroups)>::code);
        return group == std::end(kPatternLineGroups) ? kNone
                                                     : static_cast<std::size_t>(group - std::begin(kPatternLineGroups));
    }

    std::vector<AcDbHatch::PatternLine>& lines_;
    HatchWords& words_;
    std::size_t last_ = kNone;  ///< The place of the last group read in the line, kNone before any.
    std::array<bool, std::size(kPatternLineGroups)> given_{};
    std::array<std::optional<std::wstring>, std::size(kPatternLineGroups)> after_{};
    std::optional<std::int64_t> dashCount_;
};

/// The settings that the host writes one way, and keeps no other: the pattern is a named one.
constexpr struct {
    int code;
    std::int64_t kept;
} kFixedSettings[] = {{76, 1}};

/// Whether a hatch style fills the loops as the host's does, alternating inward. One loop is filled alike by every
/// style, and two loops, of which one lies inside the other or none does, alike by the outermost style too.
bool FillsAsKept(std::int64_t style, std::size_t loops) {
    enum Style { kAlternate = 0, kOutermost = 1 };
    return style == kAlternate || loops <= 1 || (style == kOutermost && loops == 2);
}

bool IsFixedSetting(const AcDbDxfItem& item) {
    return std::ranges::any_of(kFixedSettings,
                               [&](const auto& each) { return each.code == item.code && each.kept == item.integer; });
}

/// A gradient's groups: whether there is one, which is named with the file's losses, and what describes it, from its
/// kind to its name, with its colours' values and indexes.
bool IsGradientGroup(int code) {
    constexpr int kIsGradient = 450;
    constexpr int kGradientName = 470;
    constexpr int kColorValue = 421;
    constexpr int kColorIndex = 63;
    return code == kColorValue || code == kColorIndex || (code >= kIsGradient && code <= kGradientName);
}

/// Whether a group is one that a hatch gives after its loops: its style, its pattern and the pattern's lines, the size
/// of a pixel, the count of seed points, or a gradient's.
bool FollowsLoops(int code) {
    constexpr int kAfterLoops[] = {75, 76, 52, 41, 77, 78, 47, 98};
    return std::ranges::find(kAfterLoops, code) != std::end(kAfterLoops) || PatternLines::IsGroup(code) ||
           IsGradientGroup(code);
}

constexpr int kPatternName = 2;
constexpr int kSolidFill = 70;

/// The groups that every hatch holds, in their order: the elevation point, the pattern's name, the fill, the loops'
/// count, the style and the pattern's type, and those that a pattern fill holds after them, its angle, scale, double
/// flag and count of lines, with what a record that lacks one keeps. What stands for the name or the fill follows from
/// the other and from the pattern lines.
constexpr struct {
    int code;
    const wchar_t* what;
    const wchar_t* kept;
    bool ofPattern = false;
} kHeldGroups[] = {
    {10, L"elevation point", L"it has a new hatch's value"},
    {kPatternName, L"pattern name", nullptr},
    {kSolidFill, L"solid fill flag", nullptr},
    {91, L"count of boundary loops", L"no loop is read"},
    {75, L"island style", L"it has a new hatch's value"},
    {76, L"pattern type", L"it has a new hatch's value"},
    {52, L"pattern angle", L"it has a new hatch's value", true},
    {41, L"pattern scale", L"it has a new hatch's value", true},
    {77, L"double flag", L"it has a new hatch's value", true},
    {78, L"count of pattern lines", L"the pattern lines that follow are kept", true},
};

/// The name that a pattern fill has where its own is lost, which no sound file gives for its own.
constexpr const wchar_t* kLostPatternName = L"LOST";

/// The place of a group among those that every hatch gives, in the order of `kHeldGroups`, with the extrusion and the
/// link to the boundary among them; every other group follows them.
std::size_t RankOf(int code) {
    constexpr int kOrder[] = {10, 210, 2, 70, 71, 91, 75, 76, 52, 41, 77, 78};
    return static_cast<std::size_t>(std::ranges::find(kOrder, code) - std::begin(kOrder));
}

/// Of the groups that every hatch holds, those that the record has given yet, and, for each of the others, the group
/// that first stood after its place, which names where it is missing.
class HeldGroups {
public:
    void Note(const AcDbDxfFiler& filer, int code, bool isTaken) {
        hasAny_ = true;
        const std::size_t rank = RankOf(code);
        for (std::size_t index = 0; index < std::size(kHeldGroups); ++index) {
            const int held = kHeldGroups[index].code;
            if (held == code) {
                given_[index] = given_[index] || isTaken;
            } else if (!given_[index] && !after_[index] && RankOf(held) < rank) [[unlikely]] {
                after_[index] = filer.describeItem();
            }
        }
    }

    /// Names each group that is missing, with what stands for it: for the pattern name or the fill, `nameKept` or
    /// `fillKept`. A solid fill holds no pattern's groups.
    void NameMissing(HatchWords& words, const std::wstring& nameKept, const std::wstring& fillKept,
                     bool isSolid) const {
        for (std::size_t index = 0; index < std::size(kHeldGroups); ++index) {
            if (given_[index] || (isSolid && kHeldGroups[index].ofPattern)) continue;
            const auto& [code, what, kept, ofPattern] = kHeldGroups[index];
            const std::wstring where = after_[index] && !after_[index]->empty() ? L"before group " + *after_[index]
                                                                                : L"at the end of its data";
            words.Add(L"its " + std::wstring(what) + L" (group " + std::to_wstring(code) + L") is missing " + where,
                      code == kPatternName ? nameKept
                      : code == kSolidFill ? fillKept
                                           : std::wstring(kept));
        }
    }

    bool IsGiven(int code) const {
        const auto* held =
            std::ranges::find(kHeldGroups, code, &std::ranges::range_value_t<decltype(kHeldGroups)>::code);
        return given_[static_cast<std::size_t>(held - std::begin(kHeldGroups))];
    }

    bool HasAny() const { return hasAny_; }

private:
    bool hasAny_ = false;
    std::array<bool, std::size(kHeldGroups)> given_{};
    std::array<std::optional<std::wstring>, std::size(kHeldGroups)> after_{};
};

/// What stands for a hatch's pattern name or fill where it is missing, in the words of its warning.
struct FillKept {
    std::wstring name;
    std::wstring fill;
};

/// Where its fill is missing, a hatch is filled as what it still holds says: a pattern name other than SOLID, or else
/// pattern lines, give a pattern fill, and SOLID or nothing a solid one. Where its name is missing, a pattern fill is
/// named so that a reader sees that its name is lost, and keeps its lines; a solid one is SOLID.
[[gnu::noinline]] FillKept KeepFill(bool hasName, bool hasFill, bool hasLines, CString& name, bool& solid) {
    FillKept kept;
    if (!hasFill) {
        if (hasName) {
            solid = name.CompareNoCase(L"SOLID") == 0;
            kept.fill = std::wstring(solid ? L"it is a solid fill now" : L"it is a pattern fill now") +
                        L", as its pattern name \"" + name.GetString() + L"\" gives";
        } else {
            solid = !hasLines;
            kept.fill = solid ? L"it is a solid fill now, as a new hatch is"
                              : L"it is a pattern fill now, as its pattern "
                                L"lines give";
        }
    }
    if (!hasName) {
        name = solid ? L"SOLID" : kLostPatternName;
        kept.name = L"it is \"" + std::wstring(name.GetString()) + L"\" now, as its fill is " +
                    (solid ? L"solid" : L"a pattern");
    }
    return kept;
}

void WriteLoop(AcDbDxfFiler& filer, const AcDbHatch::Loop& loop, bool isExternal) {
    filer.writeInt(kLoopType, kPolylineLoop | (isExternal ? kExternalLoop : 0));
    filer.writeInt(kEdgeTypeOrHasBulges, 1);         // With bulges.
    filer.writeInt(kIsClosedOrCounterClockwise, 1);  // Closed.
    filer.writeInt(kLoopCount, std::ssize(loop));
    for (const AcDbHatch::Vertex& vertex : loop) {
        filer.writePoint2d(kVertexOrCenter, vertex.point);
        filer.writeDouble(kBulge, vertex.bulge);
    }
    filer.writeInt(kSourceCount, 0);  // No source objects.
}

void WritePatternLine(AcDbDxfFiler& filer, const AcDbHatch::PatternLine& line) {
    filer.writeDouble(53, Degrees(line.angle));
    filer.writeDouble(43, line.base.x);
    filer.writeDouble(44, line.base.y);
    filer.writeDouble(45, line.offset.x);
    filer.writeDouble(46, line.offset.y);
    filer.writeInt(79, std::ssize(line.dashes));
    for (const double dash : line.dashes) filer.writeDouble(49, dash);
}

}  // namespace

Acad::ErrorStatus AcDbHatch::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readVector3d(&normal_);
    filer->readString(&patternName_);
    filer->readBool(&solid_);
    for (double* value : {&elevation_, &patternScale_, &patternAngle_}) filer->readDouble(value);
    ReadList(*filer, loops_, [&](Loop& loop) {
        ReadList(*filer, loop, [&](Vertex& vertex) {
            filer->readPoint2d(&vertex.point);
            filer->readDouble(&vertex.bulge);
        });
    });
    ReadList(*filer, pattern_, [&](PatternLine& line) {
        filer->readPoint2d(&line.base);
        for (double* value : {&line.angle, &line.offset.x, &line.offset.y}) filer->readDouble(value);
        ReadList(*filer, line.dashes, [&](double& dash) { filer->readDouble(&dash); });
    });
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const auto status = AcDbEntity::dwgOutFields(filer); status != Acad::eOk) return status;
    filer->writeVector3d(normal_);
    filer->writeString(patternName_);
    filer->writeBool(solid_);
    for (const double value : {elevation_, patternScale_, patternAngle_}) filer->writeDouble(value);
    WriteList(*filer, loops_, [&](const Loop& loop) {
        WriteList(*filer, loop, [&](const Vertex& vertex) {
            filer->writePoint2d(vertex.point);
            filer->writeDouble(vertex.bulge);
        });
    });
    WriteList(*filer, pattern_, [&](const PatternLine& line) {
        filer->writePoint2d(line.base);
        for (const double value : {line.angle, line.offset.x, line.offset.y}) filer->writeDouble(value);
        WriteList(*filer, line.dashes, [&](double dash) { filer->writeDouble(dash); });
    });
    return filer->filerStatus();
}

bool AcDbHatch::EndsElevationGroups(int code) {
    constexpr int kLink = 71;
    constexpr int kLoops = 91;
    return code == kPatternName || code == kSolidFill || code == kLink || code == kLoops || code == kLoopType ||
           code == kEdgeTypeOrHasBulges || code == kLoopCount;
}

Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbHatch")) return Acad::eBadDxfSequence;
    loops_.clear();
    pattern_.clear();
    bool beforeLoops = true;
    bool atElevation = true;
    std::int64_t seeds = 0;  // The seed points that the count (98) gives, which are yet to come.
    HeldGroups held;
    std::wstring firstPatternLine;  // Where the first pattern line begins, which a solid fill does not keep.
    HatchWords words(*filer);
    PatternLines lines(pattern_, words);
    // A hatch whose loops the host does not read is kept as it came; the groups after them are checked all the same.
    bool isKept = false;
    std::optional<std::int64_t> lineCount;
    bool endsInLoop = false;  // Whether the loops ended inside one, at the group that follows them.
    for (AcDbDxfItem item; filer->readField(item);) {
        const bool inLoop = std::exchange(endsInLoop, false);
        if (EndsElevationGroups(item.code)) atElevation = false;
        if (!PatternLines::IsGroup(item.code)) lines.End(*filer, true);
        held.Note(*filer, item.code, (item.code != 10 || atElevation) && (item.code != 77 || !inLoop));
        switch (item.code) {
            case 10:
                // After the elevation, group 10 is a seed point, which the host does not keep, or a loop's vertex
                // where the loops' count is lost.
                if (atElevation) {
                    elevation_ = item.point.z;
                } else if (seeds > 0) {
                    --seeds;
                } else {
                    filer->passOverItem();
                }
                break;
            // The seed points, which the host does not keep, are named with the file's losses.
            case 98: seeds = item.integer; break;
            case 210: setNormal(item.vector()); break;
            case 2: patternName_ = item.text; break;
            case 70: solid_ = item.integer != 0; break;
            case 52: patternAngle_ = Radians(item.real); break;
            case 41: patternScale_ = item.real; break;
            // The double flag, which stands after the loops: one inside a loop is a stray group there. Named with
            // the file's losses where the pattern is doubled.
            case 77:
                if (inLoop) filer->passOverItem();
                break;
            // Named with the file's losses where it links the boundary; and the size of a pixel, which each display
            // works out anew.
            case 71:
            case 47: break;
            case 78: lineCount = item.integer; break;
            // Left, and named with the file's losses, where it fills the loops otherwise than the host's.
            case 75:
                if (!FillsAsKept(item.integer, loops_.size())) filer->passOverItem();
                break;
            case 91:
                if (!std::exchange(beforeLoops, false)) {
                    filer->passOverItem();
                } else if (!ReadLoops(*filer, words, item.integer, loops_, endsInLoop)) {
                    isKept = true;
                }
                break;
            default:
                if (!IsFixedSetting(item) && !IsGradientGroup(item.code) && !lines.Read(*filer, item, isKept)) {
                    filer->passOverItem();
                } else if (pattern_.size() == 1 && firstPatternLine.empty()) [[unlikely]] {
                    firstPatternLine = filer->describeItem();
                }
        }
    }
    lines.End(*filer, false);
    if (lineCount) WarnOfCount(*filer, 78, *lineCount, pattern_.size(), {"pattern line", "pattern lines"});
    // Data lost whole are named as such.
    if (filer->filerStatus() == Acad::eOk && held.HasAny()) {
        FillKept kept;
        if (!held.IsGiven(kPatternName) || !held.IsGiven(kSolidFill)) [[unlikely]] {
            kept =
                KeepFill(held.IsGiven(kPatternName), held.IsGiven(kSolidFill), !pattern_.empty(), patternName_, solid_);
        }
        held.NameMissing(words, kept.name, kept.fill, solid_);
    }
    // Kept as it came, it names what it lacks or holds where it holds another, since a save writes that back too.
    if (filer->filerStatus() == Acad::eOk && isKept) [[unlikely]] {
        const std::wstring lost = words.Faults();
        return lost.empty() ? Acad::eMakeMeProxy : filer->keepAsItCame(lost);
    }
    // A solid fill has no pattern: lines that the record gives with it are not drawn, and a save does not write them.
    if (filer->filerStatus() == Acad::eOk && solid_ && !pattern_.empty()) [[unlikely]] {
        const bool isOne = pattern_.size() == 1;
        filer->addWarning(
            L"its fill is solid, and its " +
            (isOne ? std::wstring(L"pattern line") : std::to_wstring(pattern_.size()) + L" pattern lines") +
            L", from group " + firstPatternLine + (isOne ? L", is" : L", are") + L" not kept");
        pattern_.clear();
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* filer) const {
    if (const auto status = AcDbEntity::dxfOutFields(filer); status != Acad::eOk) return status;
    filer->writeSubclass(L"AcDbHatch");
    filer->writePoint3d(10, {0, 0, elevation_});
    filer->writeVector3d(210, normal_);
    filer->writeString(2, patternName_);
    filer->writeInt(70, solid_);
    filer->writeInt(71, 0);  // Not associative.
    filer->writeInt(91, std::ssize(loops_));
    for (const Loop& loop : loops_) WriteLoop(*filer, loop, &loop == &loops_.front());
    filer->writeInt(75, 0);  // Nested loops alternate.
    filer->writeInt(76, 1);  // A named pattern.
    if (!solid_) {
        filer->writeDouble(52, Degrees(patternAngle_));
        filer->writeDouble(41, patternScale_);
        filer->writeInt(77, 0);  // Not doubled.
        filer->writeInt(78, std::ssize(pattern_));
        for (const PatternLine& line : pattern_) WritePatternLine(*filer, line);
    }
    return filer->writeInt(98, 0);  // No seed points.
}
