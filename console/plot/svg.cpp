/*
 * Turns a picture in eye coordinates into SVG text, either as one page fitted to it or as a grid
 * of cells. Both entry points first take the bounds of what is drawn and make a Page from them,
 * which holds the scale and the offsets. The element functions then use that page to turn each
 * item into markup, and Layers fixes the painting order, because SVG paints later elements over
 * earlier ones. Everything is built up in strings, and nothing is kept between calls.
 */
#include "plot/svg.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "plot/depth_order.h"

namespace cadhost {
namespace {

// Sizes on the page, in pixels.
constexpr double kLargestWidth = 1700;
constexpr double kLargestHeight = 1300;
// A narrower picture still gets a page this wide plus its margins, which leaves room for the
// longest scale bar and its label.
constexpr double kSmallestWidth = 300;
constexpr double kMargin = 50;
// The least width of a stroke on the page, so that one of width zero still shows.
constexpr double kHairline = 0.9;
constexpr double kDotSize = 3;
constexpr double kPortTick = 9;
constexpr double kCaptionDrop = 20;
constexpr double kLongestBar = 200;

/// In these fonts a Latin character advances by 0.6 of the size and a Chinese one by 1, as in the host's text.
constexpr std::string_view kTextFonts = "'DejaVu Sans Mono','Noto Sans CJK SC',monospace";
constexpr std::string_view kCaptionFonts = "'DejaVu Sans','Noto Sans CJK SC',sans-serif";

Bounds BoundsOf(const Picture& picture) {
    Bounds bounds;
    for (const Patch& face : picture.faces) bounds.Add(face.points);
    for (const Patch& fill : picture.fills) bounds.Add(fill.points);
    // A stroke's points run along its middle, so half its width lies outside them.
    for (const Stroke& stroke : picture.strokes) bounds.Add(stroke.points, stroke.width / 2);
    // Only the point counts: the tick has a fixed length in pixels, which has no length in drawing
    // units until the scale is known.
    for (const PortMark& port : picture.ports) bounds.Add({port.at});
    for (const Lettering& text : picture.texts) bounds.Add(text.box);
    // An empty picture gets the bounds of a single point, so that Page has sides to subtract.
    if (bounds.IsEmpty()) bounds.Add({EyePoint{}});
    return bounds;
}

/// Maps the picture onto the page, whose y runs downwards: a whole page fitted to it, or a cell of a grid.
class Page {
public:
    explicit Page(const Bounds& bounds) : bounds_(bounds) {
        // The direction that needs more shrinking decides. A picture of 3400 by 1300 units needs 2
        // units per pixel for its width and 1 for its height, so the scale is 0.5 and the page is
        // 1800 by 800 pixels.
        const double unitsPerPixel =
            std::max((bounds.right - bounds.left) / kLargestWidth, (bounds.top - bounds.bottom) / kLargestHeight);
        // Bounds without any extent would mean a division by zero, so one unit is then one pixel.
        scale_ = unitsPerPixel > 0 ? 1 / unitsPerPixel : 1;
        // Width() reads the scale, so the scale must be set first.
        centerX_ = Width() / 2;
        top_ = kMargin;
    }

    /// Centred in the box whose top left corner and size are given, as large as the box allows.
    Page(const Bounds& bounds, double left, double top, double width, double height) : bounds_(bounds) {
        const double unitsPerPixel =
            std::max((bounds.right - bounds.left) / width, (bounds.top - bounds.bottom) / height);
        scale_ = unitsPerPixel > 0 ? 1 / unitsPerPixel : 1;
        centerX_ = left + width / 2;
        // Shares the spare height equally above and below: a picture of 100 by 50 units in a box
        // 200 pixels square gets scale 2, is 100 pixels high and starts 50 below the box's top.
        top_ = top + (height - Length(bounds.top - bounds.bottom)) / 2;
    }

    double Length(double units) const { return units * scale_; }
    double Width() const { return std::max(Length(bounds_.right - bounds_.left), kSmallestWidth) + 2 * kMargin; }
    // One margin lies above the picture and two below it, where captions and the scale bar go.
    double Height() const { return Length(bounds_.top - bounds_.bottom) + 3 * kMargin; }
    // Measured from the middle, not the left edge, so that a picture narrower than the smallest
    // width stays centred.
    double X(const EyePoint& point) const { return centerX_ + Length(point.x - (bounds_.left + bounds_.right) / 2); }
    double Y(const EyePoint& point) const { return top_ + Length(bounds_.top - point.y); }

    std::string Points(const EyePath& path) const {
        std::string text;
        for (const EyePoint& point : path)
            text += fmt::format("{}{:.2f},{:.2f}", text.empty() ? "" : " ", X(point), Y(point));
        return text;
    }

private:
    Bounds bounds_;
    double scale_;
    double centerX_;  ///< Where the middle of the bounds lies on the page.
    double top_;      ///< Where their top lies.
};

std::string Hex(Rgb color) {
    return fmt::format("#{:02x}{:02x}{:02x}", color.red, color.green, color.blue);
}

// For text between tags only: quotes stay as they are, so the result does not fit inside an
// attribute.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            // XML forbids most control characters, so they become spaces. The cast keeps the bytes
            // of UTF-8 characters, which are negative where char is signed, from being taken for
            // control characters.
            default: escaped += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
        }
    }
    return escaped;
}

/// A tint of the ink, lit from above the eye's left shoulder.
Rgb Shaded(const Patch& face, double brightness) {
    // Its length is 1, so with a normal of length 1 the product below runs from -1 to 1 and `lit`
    // from 0 to 1.
    constexpr EyePoint kLight{-0.36, 0.72, 0.593};
    constexpr double kInkShare = 0.4;
    const EyePoint normal = FacingNormal(face.points);
    const double lit = (1 + normal.x * kLight.x + normal.y * kLight.y + normal.z * kLight.z) / 2;
    const auto shade = [&](int ink) {
        // Ink counts for 40% and white for 60%, and the light keeps 45% to 100% of that. Ink 100
        // at `lit` 0.5 and brightness 1 gives (40 + 153) * 0.725, cut to 139. Ink from 0 to 255
        // stays in that range, as the two digits in Hex need.
        return static_cast<int>((kInkShare * ink + (1 - kInkShare) * 255) * (0.45 + 0.55 * lit) * brightness);
    };
    return {shade(face.color.red), shade(face.color.green), shade(face.color.blue)};
}

// The text opens with a space because it directly follows another attribute. The lengths are
// pixels, so the dashes look the same at any scale.
std::string_view DashAttribute(Dashes dashes) {
    switch (dashes) {
        case Dashes::kDashed: return R"( stroke-dasharray="5 3")";
        case Dashes::kDashDot: return R"( stroke-dasharray="11 2.5 1.5 2.5")";
        case Dashes::kSolid: break;
    }
    return "";
}

// The outline is the same tint at 45% brightness, which keeps neighbouring faces of one colour
// apart.
std::string FaceElement(const Page& page, const Patch& face) {
    return fmt::format(R"(<polygon points="{}" fill="{}" stroke="{}"/>)", page.Points(face.points),
                       Hex(Shaded(face, 1)), Hex(Shaded(face, 0.45)));
}

std::string FillElement(const Page& page, const Patch& fill) {
    return fmt::format(R"(<polygon points="{}" fill="{}"/>)", page.Points(fill.points), Hex(fill.color));
}

std::string StrokeElement(const Page& page, const Stroke& stroke) {
    const double width = std::max(page.Length(stroke.width), kHairline);
    // A line through a single point would not show, so it becomes a dot of fixed size. The dot
    // names its own fill because the group around it sets none.
    if (stroke.points.size() == 1) {
        return fmt::format(R"(<circle cx="{:.2f}" cy="{:.2f}" r="{}" fill="{}"/>)", page.X(stroke.points[0]),
                           page.Y(stroke.points[0]), kDotSize / 2, Hex(stroke.color));
    }
    return fmt::format(R"(<polyline points="{}" stroke="{}" stroke-width="{:.2f}"{}/>)", page.Points(stroke.points),
                       Hex(stroke.color), width, DashAttribute(stroke.dashes));
}

std::string TextElement(const Page& page, const Lettering& text) {
    // Renderers set type badly at sizes near 1, so it is set at this size and scaled.
    constexpr double kTypeSize = 100;
    const double x = page.X(text.box[0]);
    const double y = page.Y(text.box[0]);
    // The natural length is that of type of size 1. It must not be zero, since the matrix divides
    // by this product.
    const double length = text.naturalLength * kTypeSize;
    // The first pair of the matrix lays the type's length along the edge from corner 0 to corner
    // 1, and the second lays its size along the edge from corner 3 to corner 0, so slanted,
    // stretched or mirrored lettering follows its box. With a natural length of 3 and corner 1
    // lying 60 pixels to the right, the first number is 60 / 300 = 0.2.
    return fmt::format(
        R"svg(<text transform="matrix({:.5f} {:.5f} {:.5f} {:.5f} {:.2f} {:.2f})" font-size="{}" fill="{}">{}</text>)svg",
        (page.X(text.box[1]) - x) / length, (page.Y(text.box[1]) - y) / length, (x - page.X(text.box[3])) / kTypeSize,
        (y - page.Y(text.box[3])) / kTypeSize, x, y, kTypeSize, Hex(text.color), Escaped(text.text));
}

std::string PortElement(const Page& page, const PortMark& port) {
    // The y of `out` changes sign because the page's y runs downwards. A joined port takes the
    // group's fill and so is solid, while any other is white inside.
    return fmt::format(R"(<path d="M{0:.2f} {1:.2f}l{2:.2f} {3:.2f}"/><circle cx="{0:.2f}" cy="{1:.2f}" r="2"{4}/>)",
                       page.X(port.at), page.Y(port.at), port.out.x * kPortTick, -port.out.y * kPortTick,
                       port.joined ? "" : R"( fill="white")");
}

std::string CaptionElement(const Page& page, const Caption& caption) {
    return fmt::format(R"(<text x="{:.2f}" y="{:.2f}">{}</text>)", page.X(caption.above),
                       page.Y(caption.above) + kCaptionDrop, Escaped(caption.text));
}

/// A bar of a round length, at most `longest` pixels long, whose left end is at the point given.
std::string ScaleBar(const Page& page, double left, double y, double longest) {
    // The largest power of ten whose bar still fits. At scale 0.5 and 200 pixels, 400 units fit,
    // so the power is 100.
    const double power = std::pow(10, std::floor(std::log10(longest / page.Length(1))));
    // Tries 5, then 2, then 1 times the power. In the same example 500 units would take 250
    // pixels, but 200 units take 100, so the bar stands for 200.
    const double units = power * (page.Length(5 * power) <= longest ? 5 : page.Length(2 * power) <= longest ? 2 : 1);
    return fmt::format(R"(<path d="M{} {:.2f}v4h{:.2f}v-4" fill="none" stroke="#6b7280"/>)"
                       R"(<text x="{:.2f}" y="{:.2f}" text-anchor="start">{:g} mm</text>)",
                       left, y - 4, page.Length(units), left + page.Length(units) + 6, y, units);
}

// Shared attributes stand once on the group, and its elements inherit those they do not set
// themselves. An empty list gives no group at all.
template <class Item>
std::string Group(std::string_view attributes, const Page& page, const std::vector<Item>& items,
                  std::string (*element)(const Page&, const Item&)) {
    if (items.empty()) return {};
    std::string group = fmt::format("<g {}>\n", attributes);
    for (const Item& item : items) group += element(page, item) + '\n';
    return group + "</g>\n";
}

/// The picture's layers, painted onto the page.
std::string Layers(const Page& page, const Picture& picture, const std::string& captionStyle) {
    std::vector<Patch> faces;
    // SVG has no depth, so the order of the faces alone decides which one covers another. The
    // other layers keep the picture's order and lie over all faces.
    for (const std::size_t index : BackToFront(picture.faces)) faces.push_back(picture.faces[index]);
    std::string svg;
    svg += Group(R"(id="faces" stroke-width="0.4")", page, faces, FaceElement);
    // Fills let a quarter of what is beneath them through. Under the even-odd rule, a part that
    // the outline encloses twice stays open.
    svg += Group(R"(id="fills" fill-opacity="0.75" fill-rule="evenodd")", page, picture.fills, FillElement);
    svg += Group(R"(id="strokes" fill="none")", page, picture.strokes, StrokeElement);
    svg += Group(fmt::format(R"(id="texts" font-family="{}")", kTextFonts), page, picture.texts, TextElement);
    svg += Group(R"(id="ports" fill="#f97316" stroke="#f97316")", page, picture.ports, PortElement);
    svg += Group(R"(id="captions" )" + captionStyle, page, picture.captions, CaptionElement);
    return svg;
}

std::string CaptionStyle() {
    return fmt::format(R"(font-family="{}" font-size="11" fill="#6b7280" text-anchor="middle")", kCaptionFonts);
}

// The view box equals the size, so one SVG unit is one pixel. Runs of spaces in the drawing's
// texts are preserved. The caller must close the svg element.
std::string Opening(double width, double height) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0:.0f}" height="{1:.0f}" )"
                       R"(viewBox="0 0 {0:.0f} {1:.0f}" stroke-linejoin="round" xml:space="preserve">)"
                       "\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
                       width, height);
}

}  // namespace

std::string ToSvg(const Picture& picture) {
    const Page page(BoundsOf(picture));
    const std::string captionStyle = CaptionStyle();
    std::string svg = Opening(page.Width(), page.Height());
    svg += Layers(page, picture, captionStyle);
    return svg + fmt::format("<g id=\"scale\" {}>{}</g>\n</svg>\n", captionStyle,
                             ScaleBar(page, kMargin, page.Height() - kMargin / 2, kLongestBar));
}

std::string ToSvgGrid(const std::vector<NamedPicture>& cells, int columns) {
    // Each cell is drawn to its own scale, with its name above and its scale bar below.
    constexpr double kGridWidth = 960;
    constexpr double kCellPadding = 14;
    constexpr double kNameHeight = 22;
    constexpr double kBarHeight = 22;
    // Zero or fewer columns count as one, and more columns than cells shrink to the number of
    // cells, so that the first row fills the width. The upper limit is at least 1 even without
    // cells, because clamp needs its limits in order.
    columns = std::clamp(columns, 1, static_cast<int>(std::max<std::size_t>(cells.size(), 1)));
    const double cellWidth = kGridWidth / columns;
    const double cellHeight = cellWidth * 0.8 + kNameHeight + kBarHeight;
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    const auto rows = static_cast<int>((cells.size() + columns - 1) / columns);
    const std::string captionStyle = CaptionStyle();
    std::string svg = Opening(kGridWidth, std::max(rows, 1) * cellHeight);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const std::size_t row = index / static_cast<std::size_t>(columns);
        const std::size_t column = index % static_cast<std::size_t>(columns);
        const double left = static_cast<double>(column) * cellWidth;
        const double top = static_cast<double>(row) * cellHeight;
        // With 3 columns a cell is 320 by 300 pixels and the picture's box 292 by 242, which
        // leaves 7 pixels free below the name and above the bar's strip.
        const Page page(BoundsOf(cells[index].picture), left + kCellPadding, top + kNameHeight + kCellPadding / 2,
                        cellWidth - 2 * kCellPadding, cellHeight - kNameHeight - kBarHeight - kCellPadding);
        // Half a pixel in on each side, so that the outline, one pixel wide, stays within its
        // cell.
        svg += fmt::format(R"(<rect x="{:.2f}" y="{:.2f}" width="{:.2f}" height="{:.2f}" fill="none" )"
                           R"(stroke="#e5e7eb"/>)"
                           "\n",
                           left + 0.5, top + 0.5, cellWidth - 1, cellHeight - 1);
        svg += fmt::format(R"(<text x="{:.2f}" y="{:.2f}" font-family="{}" font-size="14" fill="#111827" )"
                           R"(text-anchor="middle">{}</text>)"
                           "\n",
                           left + cellWidth / 2, top + kNameHeight - 4, kCaptionFonts, Escaped(cells[index].name));
        const Picture& picture = cells[index].picture;
        // Ports and captions do not count here: a cell with nothing else gets the notice, and
        // neither layers nor a scale bar.
        if (picture.faces.empty() && picture.fills.empty() && picture.strokes.empty() && picture.texts.empty()) {
            svg += fmt::format(R"(<text x="{:.2f}" y="{:.2f}" {}>nothing in this view</text>)"
                               "\n",
                               left + cellWidth / 2, top + cellHeight / 2, captionStyle);
            continue;
        }
        svg += Layers(page, picture, captionStyle);
        // The bar takes at most half the cell's width, which leaves the rest for its label.
        svg += fmt::format("<g {}>{}</g>\n", captionStyle,
                           ScaleBar(page, left + kCellPadding, top + cellHeight - kBarHeight / 2, cellWidth / 2));
    }
    return svg + "</svg>\n";
}

}  // namespace cadhost
