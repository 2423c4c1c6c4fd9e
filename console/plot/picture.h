// A picture: what a view shows, flattened and free of any drawing or entity. Coordinates are drawing units in the
// frame of the eye: x to the right, y up and z towards the eye.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace cadhost {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct EyePoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

using EyePath = std::vector<EyePoint>;

/// A box in the picture, empty at first.
struct Bounds {
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double bottom = left;
    double top = -left;

    bool IsEmpty() const { return left > right; }
    void Add(const EyePath& points, double reach = 0);
};

enum class Dashes { kSolid, kDashed, kDashDot };

/// An open run of straight segments. A single point shows as a dot.
struct Stroke {
    EyePath points;
    Rgb color;
    Dashes dashes = Dashes::kSolid;
    double width = 0;  ///< Never shown thinner than a hairline.
};

/// A closed polygon.
struct Patch {
    EyePath points;
    Rgb color;
};

/// One line of text, stretched over its box.
struct Lettering {
    std::string text;          ///< UTF-8
    EyePath box;               ///< The start and the end of the base line, then the two corners above them.
    double naturalLength = 0;  ///< When its height is 1.
    Rgb color;
};

/// A remark of the plot's own, centred below a point. It has the same size whatever the scale.
struct Caption {
    std::string text;
    EyePoint above;
};

/// A port, marked by a ring (filled when joined) and a short tick towards `out`.
struct PortMark {
    EyePoint at;
    EyePoint out;
    bool joined = false;
};

/// The members are painted in this order.
struct Picture {
    std::vector<Patch> faces;  ///< Shaded, and hiding one another by depth.
    std::vector<Patch> fills;
    std::vector<Stroke> strokes;
    std::vector<Lettering> texts;
    std::vector<PortMark> ports;
    std::vector<Caption> captions;
};

/// The unit normal of a polygon, turned towards the eye. Zero when the polygon has no area.
EyePoint FacingNormal(const EyePath& polygon);

/// A screen colour, 0xRRGGBB, as it is printed on white paper: white is black, and pale colours are darkened.
Rgb InkColor(std::uint32_t screenColor);

}  // namespace cadhost
