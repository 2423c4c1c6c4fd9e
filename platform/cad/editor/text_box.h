// The box that a line of text would take, for code that sizes frames and tables around texts.
#pragma once

#include "cad/geometry/point.h"

struct resbuf;

/// Measures the TEXT that an entity list describes: RTDXF0 "TEXT", 1 its string, 40 its height, 41 its width factor
/// (1 when absent); its style (7) changes nothing, since the host has one measure of text. The box is in the text's own
/// coordinates: it starts at the origin, the host's texts having no descenders, and its far corner is (width, height,
/// 0). RTERROR, with the corners untouched, for a list that is no text or has no positive height.
int acedTextBox(const resbuf* entity, AcGePoint3d& lowerLeft, AcGePoint3d& upperRight);
