/*
 * Names a cable tray or fitting, gives its model and unit, and turns its stored sizes into a
 * specification text and back. The data lives in the entity's parameter map, reached through Map;
 * the stored kind picks the case in each method, and partition and reducing flags refine it.
 * GetSpec and SetSpec share one text form, width, separator and height, with several parts joined
 * by " - ". SetSpec parses the whole text before it writes, so a refused text leaves the map as it
 * was. Without a map the getters answer empty texts and the setters 0.
 */
#include "annotation/tray_spec/cable_tray_fitting_tool.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "connection/interfaces_obj.h"
#include "core/text.h"
#include "electrical/common/tray_keys.h"
#include "kernel/entity_base.h"

namespace {

// These numbers are compared with the kind stored in the map, so they cannot be renumbered without
// misreading existing trays.
enum Kind { kRun = 1, kElbow = 2, kReducer = 4, kTee = 5, kCross = 7, kOffset = 10 };

/// Branch widths closer than this are the same.
constexpr double kSameWidth = 0.0001;
const wchar_t* const kPartSeparator = L" - ";
// The keys of the two partition lists: the first serves the only or the first end, the second the
// other end.
const wchar_t* const kFirstList = tray::kPartitionData.data();
const wchar_t* const kSecondList = tray::kPartitionData2.data();

// An unknown code gives an empty text, so a name built from it just lacks that piece. The answer
// points at the literal and not into the rows, so it outlives the call.
const wchar_t* Lookup(std::initializer_list<std::pair<int, const wchar_t*>> rows, int code) {
    for (const auto& [key, text] : rows) {
        if (key == code) return text;
    }
    return L"";
}

/// The kind names of a fitting with a horizontal branch: oblique or not, reducing or not.
CString BranchName(bool oblique, bool reducing, const wchar_t* ending) {
    // Reducing, oblique and the ending for a tee give 水平异径斜向三通.
    return CString(L"水平") + (reducing ? L"异径" : L"等径") + (oblique ? L"斜向" : L"") + ending;
}

double Sum(const CStringArray& widths) {
    double sum = 0;
    // A width that does not start with a number counts as 0.
    for (const CString& width : widths) sum += _wtof(width);
    // An infinite or undefined sum becomes 0, so it cannot reach the map.
    return std::isfinite(sum) ? sum : 0;
}

struct SizePart {
    CStringArray widths;
    double height = 0;
};

// Fails only when the size separator is empty or not in the text; a missing number is read as 0.
std::optional<SizePart> ParsePart(const CString& text, const CString& sizeSeparator, const CString& widthSeparator) {
    SizePart part;
    if (!SplitSpecPair(text, part.widths, part.height, sizeSeparator, widthSeparator)) return std::nullopt;
    return part;
}

/// The parts of a multi-part text, each parsed; empty when there are fewer than `count` or one fails.
std::optional<std::vector<SizePart>> ParseParts(const CString& text, std::size_t count, const CString& sizeSeparator,
                                                const CString& widthSeparator) {
    CStringArray pieces;
    TCableTrayFittingTool::StringSplit(text, kPartSeparator, pieces, 1);
    // Too few pieces fail, while surplus ones are ignored: for a count of 2, the text 100x50 -
    // 80x50 - 60x50 gives the first two.
    if (static_cast<std::size_t>(pieces.GetSize()) < count) return std::nullopt;
    std::vector<SizePart> parts;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<SizePart> part = ParsePart(pieces[static_cast<int>(i)], sizeSeparator, widthSeparator);
        if (!part) return std::nullopt;
        parts.push_back(std::move(*part));
    }
    return parts;
}

/// What a parse decided to write. Nothing is written until all of it is known to be good.
struct Writes {
    // Keyed by parameter name, so a second value for the same key replaces the first before
    // anything is stored.
    std::map<CString, double> sizes;
    std::map<CString, CString> lists;
};

}  // namespace

int SplitSpecPair(const CString& text, CStringArray& widths, double& height, const CString& separator,
                  const CString& widthSeparator) {
    // Splits at the first occurrence. On failure the answer is 0 and both outputs stay as they
    // were.
    const int at = separator.IsEmpty() ? -1 : text.Find(separator);
    if (at < 0) return 0;
    CString head = text.Left(at);
    // The brackets round a partition list are dropped: (100,200)x50 with the separators x and ,
    // gives the widths 100 and 200 and the height 50. A text without brackets passes the same way.
    head.TrimLeft(L"(").TrimLeft(L")").TrimRight(L")");
    widths.RemoveAll();
    // Empty pieces are kept, so the widths stay in step with the stored channels and there is at
    // least one entry, even for an empty head.
    TCableTrayFittingTool::StringSplit(head, widthSeparator, widths, 1);
    // _wtof stops at the first character that is not part of the number, so text after the height
    // is ignored.
    const double value = _wtof(text.Mid(at + separator.GetLength()));
    height = std::isfinite(value) ? value : 0;
    return 1;
}

// An entity of another class is kept as null, which makes the object answer as one without data.
TCableTrayFittingTool::TCableTrayFittingTool(AcDbEntity* tray)
    : tray_(tray && tray->isKindOf(TDbInterfacesObj::desc()) ? tray : nullptr) {}

TDbXDataMap* TCableTrayFittingTool::Map() const {
    TEntityBase* base = TEntityBase::From(tray_);
    return base ? base->GetSpecialtyData() : nullptr;
}

namespace {

// Accepts a null map, which lets GetType and GetUnit go without a test of their own. The usual
// fallback of -1 matches none of the codes and so leads to the default case.
int IntOf(const TDbXDataMap* map, keys::Key key, int fallback) {
    return map ? map->Get(key, fallback) : fallback;
}
// Stored values that are not finite are read as 0, so the width comparisons and the formatted text
// get usable numbers.
double RealOf(const TDbXDataMap* map, keys::Key key) {
    const double value = map ? map->Get(key, 0.0) : 0.0;
    return std::isfinite(value) ? value : 0;
}
CString TextOf(const TDbXDataMap* map, keys::Key key) {
    return map ? map->Get(key, L"") : CString();
}

}  // namespace

// Names the kind alone, without style or variant; GetName gives the full name.
CString TCableTrayFittingTool::GetRunTimeName() const {
    if (!Map()) return {};
    return Lookup({{kRun, L"桥架"},
                   {kElbow, L"弯通"},
                   {kReducer, L"变径"},
                   {kTee, L"三通"},
                   {kCross, L"四通"},
                   {kOffset, L"乙字弯"}},
                  IntOf(Map(), keys::kKind, -1));
}

// Puts the name together from the style, the variant of the kind and, in front, the partition
// mark. A disc-style run (style 1) without a large span is 盘式直通桥架, and with partitions 隔板盘式直通桥架.
CString TCableTrayFittingTool::GetName() const {
    const TDbXDataMap* map = Map();
    if (!map) return {};
    CString name = Lookup({{0, L"槽式"}, {1, L"盘式"}, {2, L"梯式"}}, IntOf(map, tray::kStyle, -1));
    const bool reducing = IntOf(map, tray::kReducing, 0) != 0;
    const bool oblique = IntOf(map, tray::kInclineFit, 0) != 0;
    switch (IntOf(map, keys::kKind, -1)) {
        case kRun: name += IntOf(map, L"BigSpan", -1) == 1 ? L"大跨距直通桥架" : L"直通桥架"; break;
        case kElbow: {
            const int code = IntOf(map, tray::kElbowKind, -1);
            // Only these two elbows are horizontal and can be reducing; the others have fixed
            // names. Code 2 with the reducing flag adds 135度水平异径弯通.
            if (code == 1 || code == 2) {
                name += CString(code == 2 ? L"135度" : L"") + (reducing ? L"水平异径弯通" : L"水平等径弯通");
            } else {
                name += Lookup({{3, L"垂直等径上弯通"},
                                {4, L"135度垂直等径上弯通"},
                                {5, L"垂直等径下弯通(右方向)"},
                                {6, L"135度垂直等径下弯通"},
                                {7, L"垂直等径左下弯通"},
                                {8, L"垂直等径右下弯通"},
                                {9, L"垂直等径左上弯通"},
                                {10, L"垂直等径右上弯通"},
                                {11, L"垂直等径转动弯通"},
                                {12, L"垂直等径Z字右偏弯通"},
                                {13, L"垂直等径Z字左偏弯通"},
                                {14, L"垂直高低等径弯通"},
                                {15, L"垂直等径下弯通(左方向)"}},
                               code);
            }
            break;
        }
        case kReducer:
            name += Lookup({{1, L"水平异径接头"},
                            {2, L"水平普通异径接头"},
                            {3, L"水平偏移(左)异径接头"},
                            {4, L"水平偏移(右)异径接头"}},
                           IntOf(map, tray::kReducerKind, -1));
            break;
        case kTee: {
            const int code = IntOf(map, tray::kTeeKind, -1);
            // Code 1 is the horizontal tee, the only one whose name depends on the oblique and
            // reducing flags.
            name += code == 1 ? BranchName(oblique, reducing, L"三通")
                              : CString(Lookup({{2, L"上垂直等径三通"},
                                                {3, L"下垂直等径三通"},
                                                {4, L"上边中间垂直等径三通"},
                                                {5, L"下边垂直等径三通"},
                                                {6, L"上角垂直等径三通"},
                                                {7, L"下角垂直等径三通"},
                                                {8, L"下边中间垂直等径三通"},
                                                {9, L"上边垂直等径三通"}},
                                               code));
            break;
        }
        case kCross: {
            const int code = IntOf(map, tray::kCrossKind, -1);
            // Codes 0 and 1 get the same name; what tells crosses apart here are the two flags.
            if (code == 0 || code == 1) name += BranchName(oblique, reducing, L"四通");
            if (code == 2) name += L"垂直等径四通";
            break;
        }
        case kOffset:
            name +=
                Lookup({{1, L"水平左偏移等径乙字弯通"}, {2, L"水平右偏移等径乙字弯通"}, {3, L"垂直偏移等径乙字弯通"}},
                       IntOf(map, tray::kOffsetKind, -1));
            break;
        default: break;
    }
    // The mark goes in front of the style, so it is added last.
    return IntOf(map, tray::kHasPartitions, -1) == 1 ? L"隔板" + name : name;
}

CString TCableTrayFittingTool::GetType() const {
    const TDbXDataMap* map = Map();
    switch (IntOf(map, keys::kKind, -1)) {
        case kRun:
        case kElbow:
        case kReducer:
        case kTee:
        case kCross: return TextOf(map, tray::kModel);
        // The code of an offset is worked out from style and direction and not read from the
        // stored model. Style 2 with offset kind 1 gives T-20I, style 0 with offset kind 2 gives
        // C-20L.
        case kOffset: {
            const int style = IntOf(map, tray::kStyle, -1);
            const bool ladder = style == 2;
            CString code = Lookup({{0, L"C-20"}, {1, L"P-20"}, {2, L"T-20"}}, style);
            return code + Lookup({{1, ladder ? L"I" : L"M"}, {2, ladder ? L"H" : L"L"}, {3, ladder ? L"J" : L"N"}},
                                 IntOf(map, tray::kOffsetKind, -1));
        }
        default: return {};
    }
}

// Runs are counted by length, in metres, and fittings by the piece.
CString TCableTrayFittingTool::GetUnit() const {
    switch (IntOf(Map(), keys::kKind, -1)) {
        case kRun: return L"米";
        case kElbow:
        case kReducer:
        case kTee:
        case kCross:
        case kOffset: return L"件";
        default: return {};
    }
}

void TCableTrayFittingTool::StringSplit(const CString& text, const CString& separator, CStringArray& pieces,
                                        int keepEmpty) {
    // The output is cleared before the text is read, so the text must not be an element of the
    // same array.
    pieces.RemoveAll();
    const auto add = [&](const CString& piece) {
        if (keepEmpty || !piece.IsEmpty()) pieces.Add(piece);
    };
    // Without a separator there is nothing to split at.
    if (separator.IsEmpty()) {
        add(text);
        return;
    }
    int from = 0;
    // With the separator ; the text a;;b gives a, an empty piece and b, or just a and b when
    // keepEmpty is 0. The search goes on behind each separator, and as that is not empty here, the
    // loop ends.
    for (int at = text.Find(separator); at >= 0; at = text.Find(separator, from)) {
        add(text.Mid(from, at - from));
        from = at + separator.GetLength();
    }
    // The rest behind the last separator is a piece too: a; ends with an empty one, and an empty
    // text is one empty piece.
    add(text.Mid(from));
}

CString TCableTrayFittingTool::StringJoin(const CStringArray& items, const CString& separator, int trailing) {
    CString joined;
    for (int i = 0; i < items.GetSize(); ++i) {
        joined += items[i];
        // A trailing separator follows the last item only when asked for; an empty list gives an
        // empty text either way.
        if (i + 1 < items.GetSize() || trailing) joined += separator;
    }
    return joined;
}

// Reads a list such as 100*1;200*2 into the pairs (100, 1) and (200, 2). The pairs are appended,
// so the caller passes an empty list to get just the stored ones.
void TCableTrayFittingTool::GetClapWidtdAisle(ChannelList& channels, const CString& key) const {
    const TDbXDataMap* map = Map();
    if (!map) return;
    CStringArray items;
    StringSplit(TextOf(map, key), L";", items, 1);
    for (const CString& item : items) {
        CStringArray fields;
        StringSplit(item, L"*", fields, 1);
        // An item without a * is dropped. This also covers an empty or missing list, which splits
        // into one empty item.
        if (fields.GetSize() >= 2) channels.emplace_back(fields[0], fields[1]);
    }
}

namespace {

// Writes the form that GetClapWidtdAisle reads. The last ; is trimmed, and no channels give an
// empty text.
CString ListText(const TCableTrayFittingTool::ChannelList& channels) {
    CString text;
    for (const auto& [width, channel] : channels) text += width + L"*" + channel + L";";
    return text.TrimRight(L";");
}

/// The stored channels with new widths, as a list text; empty when the numbers differ.
std::optional<CString> WithWidths(const TCableTrayFittingTool& tool, const CStringArray& widths, const CString& key) {
    TCableTrayFittingTool::ChannelList channels;
    tool.GetClapWidtdAisle(channels, key);
    // A specification text holds widths but no channels, so the channels come from the stored list
    // and the numbers must match. Stored 100*1;200*2 with the widths 150 and 250 becomes
    // 150*1;250*2; a third width is refused.
    if (channels.size() != static_cast<std::size_t>(widths.GetSize())) return std::nullopt;
    for (std::size_t i = 0; i < channels.size(); ++i) channels[i].first = widths[static_cast<int>(i)];
    return ListText(channels);
}

// Lists the widths alone, without their channels. GetSpec and SetSpec take an empty answer as a
// sign that the end has no partition list.
CString PartitionText(const TCableTrayFittingTool& tool, const wchar_t* key, const CString& separator) {
    TCableTrayFittingTool::ChannelList channels;
    tool.GetClapWidtdAisle(channels, key);
    CString text;
    for (const auto& channel : channels) text += channel.first + separator;
    return separator.IsEmpty() ? text : text.TrimRight(separator);
}

}  // namespace

int TCableTrayFittingTool::SetClapWidtdAisle(const ChannelList& channels, const CString& key) {
    TDbXDataMap* map = Map();
    const CString text = ListText(channels);
    // An empty list is refused, so this method cannot clear a stored one.
    if (!map || text.IsEmpty()) return 0;
    map->SetAt(key, text);
    return 1;
}

int TCableTrayFittingTool::SetClapWidtdAisle(const CStringArray& widths, const CString& key) {
    // Changes the widths only: the answer is 0 when their number differs from that of the stored
    // channels.
    const std::optional<CString> text = Map() ? WithWidths(*this, widths, key) : std::nullopt;
    if (!text || text->IsEmpty()) return 0;
    Map()->SetAt(key, *text);
    return 1;
}

// The parameter s stands between width and height, p between the widths of one partition list.
// With x and , a plain size reads 200x50 and a partitioned one (100,100)x50.
CString TCableTrayFittingTool::GetSpec(const CString& s, const CString& p) const {
    const TDbXDataMap* map = Map();
    if (!map) return {};
    const CString t1 = PartitionText(*this, kFirstList, p);
    const CString t2 = PartitionText(*this, kSecondList, p);
    const bool partitioned = IntOf(map, tray::kHasPartitions, -1) == 1;
    const double b = RealOf(map, tray::kWidth);
    const double h = RealOf(map, tray::kHeight);
    // %g leaves out needless zeros: 200 and 62.5 are written as they stand here.
    const auto plain = [&](double width, double height) { return Format(L"%g%s%g", width, s, height); };
    const auto channels = [&](const CString& list, double height) { return Format(L"(%s)%s%g", list, s, height); };
    const auto join = [](std::initializer_list<CString> parts) {
        CString text;
        for (const CString& part : parts) text += (text.IsEmpty() ? L"" : kPartSeparator) + part;
        return text;
    };
    switch (IntOf(map, keys::kKind, -1)) {
        case kRun: return partitioned ? channels(t1, h) : plain(b, h);
        case kElbow:
        case kOffset:
            // A partitioned fitting with no first list falls through to the plain size. With just
            // the first list, one part stands for both ends.
            if (partitioned && !t1.IsEmpty())
                return t2.IsEmpty() ? channels(t1, h) : join({channels(t1, h), channels(t2, h)});
            // Only elbows have the two-width form without partitions; an offset goes on to its
            // single width.
            if (!partitioned && IntOf(map, keys::kKind, -1) == kElbow && IntOf(map, tray::kReducing, 0)) {
                return join({plain(RealOf(map, tray::kMainWidth), h), plain(RealOf(map, tray::kBranchWidth), h)});
            }
            return plain(b, h);
        case kReducer: {
            const double h1 = RealOf(map, tray::kHeight1);
            const double h2 = RealOf(map, tray::kHeight2);
            // The second end uses its own list when there is one, else its plain width. A first
            // list 100,100 at height 50 and a second end of 150 by 50 without a list give
            // (100,100)x50 - 150x50.
            const CString second =
                partitioned && !t2.IsEmpty() ? channels(t2, h2) : plain(RealOf(map, tray::kWidth2), h2);
            // The first list decides for both ends: without it the second end is written plain
            // too, even if it has a list.
            return join({partitioned && !t1.IsEmpty() ? channels(t1, h1) : plain(RealOf(map, tray::kWidth1), h1),
                         partitioned && !t1.IsEmpty() ? second : plain(RealOf(map, tray::kWidth2), h2)});
        }
        case kTee: {
            if (!IntOf(map, tray::kReducing, 0)) return plain(b, h);
            const double major = RealOf(map, tray::kMainWidth);
            const double third = RealOf(map, tray::kArmWidth[2]);
            // A third width of about 0 counts as not set, and the main width is repeated. Main
            // 300, branch 200, third 0 and height 100 give 300x100 - 200x100 - 300x100.
            return join({plain(major, h), plain(RealOf(map, tray::kBranchWidth), h),
                         plain(std::abs(third) <= kSameWidth ? major : third, h)});
        }
        case kCross: {
            if (!IntOf(map, tray::kReducing, 0)) return plain(b, h);
            const double d[] = {RealOf(map, tray::kArmWidth[0]), RealOf(map, tray::kArmWidth[1]),
                                RealOf(map, tray::kArmWidth[2]), RealOf(map, tray::kArmWidth[3])};
            // Arms 0 and 2 face each other, as do 1 and 3. All four are written when a facing pair
            // differs; 400, 200, 400 and 200 need just 400x100 - 200x100.
            if (std::abs(d[0] - d[2]) > kSameWidth || std::abs(d[1] - d[3]) > kSameWidth) {
                return join({plain(d[0], h), plain(d[1], h), plain(d[2], h), plain(d[3], h)});
            }
            return join({plain(d[0], h), plain(d[1], h)});
        }
        default: return {};
    }
}

// Reads the text in the form that the tray's stored kind and flags call for; these are not changed
// by the text. Answers 1 when the sizes were stored and 0 when the text was refused.
int TCableTrayFittingTool::SetSpec(const CString& text, const CString& s, const CString& p) {
    TDbXDataMap* map = Map();
    if (!map || text.IsEmpty()) return 0;
    const CString t1 = PartitionText(*this, kFirstList, p);
    const CString t2 = PartitionText(*this, kSecondList, p);
    const bool partitioned = IntOf(map, tray::kHasPartitions, -1) == 1;
    const bool reducing = IntOf(map, tray::kReducing, 0) != 0;
    Writes writes;

    // Takes the first width only. A text with more parts passes as well, as the height is read up
    // to the first character that is no number.
    const auto plainSize = [&] {
        const std::optional<SizePart> part = ParsePart(text, s, p);
        if (!part || part->widths.IsEmpty()) return false;
        writes.sizes[CString(tray::kHeight)] = part->height;
        writes.sizes[CString(tray::kWidth)] = _wtof(part->widths[0]);
        return true;
    };
    // Plans the new text for a partition list and fails when the text has another number of widths
    // than the list has channels. An end without a stored list therefore fails too.
    const auto list = [&](const SizePart& part, const wchar_t* key) {
        const std::optional<CString> stored = WithWidths(*this, part.widths, key);
        if (stored) writes.lists[key] = *stored;
        return stored.has_value();
    };
    // The tray's width follows its partitions: (100,200)x50 stores the width 300 and the height 50
    // beside the list.
    const auto runPartitions = [&] {
        const std::optional<SizePart> part = ParsePart(text, s, p);
        if (!part || !list(*part, kFirstList)) return false;
        writes.sizes[CString(tray::kHeight)] = part->height;
        writes.sizes[CString(tray::kWidth)] = Sum(part->widths);
        return true;
    };
    /// Two partitioned ends; answers the two sums.
    const auto twoLists = [&](double& first, double& second) {
        const auto parts = ParseParts(text, 2, s, p);
        // The first list may already be planned when the second fails; that does no harm, since a
        // refused text has its plans thrown away.
        if (!parts || !list((*parts)[0], kFirstList) || !list((*parts)[1], kSecondList)) return false;
        // There is one height for both ends, and the second part's is the one kept.
        writes.sizes[CString(tray::kHeight)] = (*parts)[1].height;
        first = Sum((*parts)[0].widths);
        second = Sum((*parts)[1].widths);
        return true;
    };
    // The keys must be given in the order of the parts in the text, as they are paired by
    // position. The height comes from the last part read.
    const auto branches = [&](std::initializer_list<keys::Key> wanted) {
        const auto parts = ParseParts(text, wanted.size(), s, p);
        if (!parts) return false;
        writes.sizes[CString(tray::kHeight)] = parts->back().height;
        int i = 0;
        for (const keys::Key key : wanted) writes.sizes[CString(key)] = Sum((*parts)[i++].widths);
        return true;
    };

    bool accepted = false;
    double s1 = 0;
    double s2 = 0;
    switch (IntOf(map, keys::kKind, -1)) {
        case kRun: accepted = partitioned ? runPartitions() : plainSize(); break;
        case kElbow:
            // The same order of tests as in GetSpec: no first list means a plain or a two-width
            // size, a first list alone one part, and both lists two parts.
            if (!partitioned || t1.IsEmpty()) {
                accepted = !partitioned && reducing ? branches({tray::kMainWidth, tray::kBranchWidth}) : plainSize();
            } else if (t2.IsEmpty()) {
                accepted = runPartitions();
            } else if ((accepted = twoLists(s1, s2))) {
                // Sums of 200 and 300 go to the main and the branch width; equal sums go to the
                // single width instead.
                if (std::abs(s1 - s2) > kSameWidth) {
                    writes.sizes[CString(tray::kMainWidth)] = s1;
                    writes.sizes[CString(tray::kBranchWidth)] = s2;
                } else {
                    writes.sizes[CString(tray::kWidth)] = (s1 + s2) / 2;
                }
            }
            break;
        case kReducer: {
            const auto parts = ParseParts(text, 2, s, p);
            // Leaving the switch here keeps accepted false, so the text is refused.
            if (!parts) break;
            const SizePart& first = (*parts)[0];
            const SizePart& second = (*parts)[1];
            if (partitioned && !t1.IsEmpty()) {
                // Without a second list the second part needs no matching channels, and its widths
                // count only through their sum.
                accepted = list(first, kFirstList) && (t2.IsEmpty() || list(second, kSecondList));
                writes.sizes[CString(tray::kWidth1)] = Sum(first.widths);
                writes.sizes[CString(tray::kWidth2)] = Sum(second.widths);
            } else {
                accepted = !first.widths.IsEmpty() && !second.widths.IsEmpty();
                if (accepted) {
                    writes.sizes[CString(tray::kWidth1)] = _wtof(first.widths[0]);
                    writes.sizes[CString(tray::kWidth2)] = _wtof(second.widths[0]);
                }
            }
            // Unlike the other fittings, a reducer keeps a height for each end.
            writes.sizes[CString(tray::kHeight1)] = first.height;
            writes.sizes[CString(tray::kHeight2)] = second.height;
            break;
        }
        case kTee:
            // A reducing tee needs all three parts, as GetSpec writes them. A third width that was
            // filled in from the main width is stored as a width of its own.
            accepted = reducing ? branches({tray::kMainWidth, tray::kBranchWidth, tray::kArmWidth[2]}) : plainSize();
            break;
        case kCross:
            accepted = reducing
                           ? branches({tray::kArmWidth[0], tray::kArmWidth[1], tray::kArmWidth[2], tray::kArmWidth[3]})
                           : plainSize();
            break;
        case kOffset:
            if (!partitioned || t1.IsEmpty()) {
                accepted = plainSize();
            } else if (t2.IsEmpty()) {
                accepted = runPartitions();
            } else if ((accepted = twoLists(s1, s2))) {
                // An offset has a single width, so it gets the mean of the two sums: 200 and 300
                // give 250.
                writes.sizes[CString(tray::kWidth)] = (s1 + s2) / 2;
            }
            break;
        default: break;
    }
    // The one gate before the map is changed. A kind without a case above also ends here.
    if (!accepted) return 0;
    for (const auto& [key, value] : writes.lists) map->SetAt(key, value);
    for (const auto& [key, value] : writes.sizes) map->SetAt(key, value);
    return 1;
}
