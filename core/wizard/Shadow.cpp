/*
 * Fills a row-major alpha map for a black drop shadow around an inset content rectangle.
 * ComputeShadow measures each pixel's distance to that rectangle, which is shrunk further when
 * size exceeds sharpness. ShadowAlphaAtDistance then turns that distance into a darkness that
 * fades linearly to zero at the edge of the band.
 */
#include "core/wizard/Shadow.h"

#include <algorithm>
#include <cmath>

int ShadowAlphaAtDistance(double d, const ShadowParams& p) {
    const int radius = std::max(p.size, p.sharpness);
    const int core = std::max(p.size - p.sharpness, 0);
    if (d > radius)
        return 0;
    if (d <= core)
        return p.darkness;
    // With the defaults (size 10, sharpness 10, darkness 150) core is 0. So d = 5 gives a fade of
    // 1 - 5/11 and alpha 81, and d = 10 still gives 13 before the band ends.
    const double fade = 1.0 - (d - core) / (p.sharpness + 1.0);
    return std::clamp(static_cast<int>(p.darkness * fade), 0, 255);
}

ShadowImage ComputeShadow(int width, int height, const ShadowParams& p) {
    ShadowImage img;
    if (width <= 0 || height <= 0)
        return img;
    img.width = width;
    img.height = height;
    img.alpha.assign(static_cast<size_t>(width) * height, 0);

    // Content rectangle, inclusive pixel bounds; the solid core comes from eroding it.
    const int erode = std::max(p.size - p.sharpness, 0);
    const int x0 = p.size + erode, y0 = p.size + erode;
    const int x1 = width - 1 - p.size - erode, y1 = height - 1 - p.size - erode;
    const int cx0 = p.size, cy0 = p.size, cx1 = width - 1 - p.size, cy1 = height - 1 - p.size;
    // A window too small for the eroded rectangle leaves the map all zero. With the defaults, any
    // width or height of 20 or less does this.
    if (x1 < x0 || y1 < y0)
        return img;

    for (int y = 0; y < height; ++y) {
        const bool contentRow = y >= cy0 && y <= cy1;
        for (int x = 0; x < width; ++x) {
            if (contentRow && x == cx0) {
                // The loop's ++x then resumes at cx1 + 1, so every pixel from cx0 to cx1 in a
                // content row keeps the zero from assign.
                x = cx1; // the content stays transparent; go on at its right edge
                continue;
            }
            const int dx = std::max({x0 - x, 0, x - x1});
            const int dy = std::max({y0 - y, 0, y - y1});
            const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
            img.alpha[static_cast<size_t>(y) * width + x] =
                static_cast<std::uint8_t>(ShadowAlphaAtDistance(d, p));
        }
    }
    return img;
}
