// Writes a picture as SVG.
#pragma once

#include <string>
#include <vector>

#include "plot/picture.h"

namespace cadhost {

/// An SVG document on white paper, fitted to what the picture holds, with a scale bar. All points must be finite.
std::string ToSvg(const Picture& picture);

struct NamedPicture {
    std::string name;
    Picture picture;
};

/// An SVG document of a grid with the given number of columns, one picture in each cell, named above it and drawn
/// as large as the cell allows, with its own scale bar; a cell whose picture is empty says so. The grid is 960 pixels
/// wide, to be read at a page's width.
std::string ToSvgGrid(const std::vector<NamedPicture>& cells, int columns);

}  // namespace cadhost
