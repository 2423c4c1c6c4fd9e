// The palette choices and XML rows that HVAC objects have in common.
#pragma once

#include "entity/palette.h"
#include "entity/xml_description.h"
#include "hvac/common/section_shape.h"

inline constexpr PaletteChoice kRectangularOrRound[] = {{L"矩形", 0}, {L"圆形", 1}};
inline constexpr PaletteChoice kHiddenOrShown[] = {{L"隐藏", 0}, {L"显示", 1}};
inline constexpr PaletteChoice kDoubleOrSingle[] = {{L"双线", 0}, {L"单线", 1}};

/// The "comment" of a root element.
inline constexpr const wchar_t* kObjectNameComment = L"澄梧对象名称";

/// For the LIST command; null for a code that is no section.
const wchar_t* SectionName(SectionShape section);

/// Whether edges, centre lines and end lines are drawn wide, and then how wide.
XmlRows LineWidthRows(const XmlValues& value);
