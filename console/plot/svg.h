// Writes a picture as SVG.
#pragma once

#include <string>

#include "plot/picture.h"

namespace cadhost {

/// An SVG document on white paper, fitted to what the picture holds, with a scale bar. All points must be finite.
std::string ToSvg(const Picture& picture);

}  // namespace cadhost
