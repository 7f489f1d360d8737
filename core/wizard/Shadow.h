// The main window's drop shadow as a per-pixel alpha map, computed without any toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ShadowParams {
    int darkness = 150; // alpha at the content edge
    int sharpness = 10; // width of the fade in pixels
    int size = 10;      // width of the shadow band around the content rectangle
};

struct ShadowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha; // row-major, width * height; colour is black (premultiplied)

    std::uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// Alpha of one pixel at Euclidean distance d (> 0) from the content shape; 0 beyond the band.
int ShadowAlphaAtDistance(double d, const ShadowParams& p);

// The shadow of a width x height window whose content is the rectangle inset by `size` on every
// side. Pixels inside the content stay fully transparent so the page host shows through.
ShadowImage ComputeShadow(int width, int height, const ShadowParams& p = {});
