/*
 * Picks font faces: WantedFontFaces lists the faces a control should try, in order, and
 * ChooseFontFace returns the first of them that is installed, spelled as it is installed.
 */
#include "core/platform/FontChoice.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameFace(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::string ChooseFontFace(const std::vector<std::string>& installed,
                           const std::vector<std::string_view>& wanted) {
    // The order of the wanted list rules, not the installed order; the comparison lowercases byte
    // by byte.
    for (std::string_view face : wanted)
        for (const std::string& have : installed)
            if (SameFace(face, have))
                return have;
    return {};
}

std::vector<std::string_view> WantedFontFaces(bool farEast, int language,
                                              std::string_view designed) {
    if (!farEast) {
        // Arial, in any case, is listed once rather than twice.
        if (SameFace(designed, "Arial"))
            return {"Arial"};
        // The returned views point into designed and into literals, so designed's text must
        // outlive the list.
        return {designed, "Arial"};
    }
    // Han characters are drawn differently in each of the three languages; lead with the face
    // made for the chosen one, then any other that has the glyphs at all.
    std::vector<std::string_view> faces;
    // Any language other than 4 and 21, 5 included, gets the Simplified Chinese faces first.
    switch (language) {
    case 4:
        faces = {"Microsoft JhengHei", "Noto Sans CJK TC", "Noto Sans TC"};
        break;
    case 21:
        faces = {"Meiryo", "Noto Sans CJK JP", "Noto Sans JP"};
        break;
    default:
        faces = {"Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans SC"};
        break;
    }
    // Faces already in the list are skipped, so language 21 ends with eight faces.
    for (std::string_view more :
         {"Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK TC", "WenQuanYi Micro Hei",
          "WenQuanYi Zen Hei", "Droid Sans Fallback"})
        if (std::find(faces.begin(), faces.end(), more) == faces.end())
            faces.push_back(more);
    return faces;
}
