// The graphics that a DXF file carries for an entity of a class that other programs do not know, so that they can
// still show it: what the entity draws in a plan view, as a little-endian stream of drawing commands.
#pragma once

#include <map>
#include <string>

#include "cad/database/object_id.h"

class AcDbEntity;

/// Where the commands name a layer or a linetype, they give its place in its table as the file lists it.
struct ProxyGraphicsTables {
    std::map<AcDbObjectId, int> layers;
    std::map<AcDbObjectId, int> linetypes;
    int byLayerLinetype = -1;  ///< The place of the linetype "ByLayer", or -1.
    AcDbObjectId byBlockLinetype;
    /// The font files of the drawing's text style, which a text that names its font draws with.
    std::wstring textFont = L"txt";
    std::wstring bigFont;
};

/// Empty when the entity draws nothing.
std::string ProxyGraphicsOf(const AcDbEntity& entity, const ProxyGraphicsTables& tables);
/// The same into `bytes`, whose room is used again.
void ProxyGraphicsOf(const AcDbEntity& entity, const ProxyGraphicsTables& tables, std::string& bytes);
