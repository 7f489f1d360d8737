// Which installed font family a control draws with. Kept free of Qt so the rule can be checked
// against any list of installed families.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The first of `wanted` that appears in `installed` (compared without regard to case), or an
// empty string when none does: the caller then leaves the choice to the platform's default.
std::string ChooseFontFace(const std::vector<std::string>& installed,
                           const std::vector<std::string_view>& wanted);

// The faces a control asks for, best first: its designed face and the fallback ("Verdana",
// then "Arial"), or, with the far-east flag, faces that carry Chinese and Japanese glyphs. For
// far-east text the language index (4 Traditional Chinese, 5 Simplified Chinese, 21 Japanese)
// puts the face with that language's glyph forms first.
std::vector<std::string_view> WantedFontFaces(bool farEast, int language,
                                              std::string_view designed = "Verdana");
