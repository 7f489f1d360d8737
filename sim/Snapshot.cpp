/*
 * Draws a test picture in an RGB buffer and encodes it into memory with libjpeg. makeSnapshotJpeg
 * first fills diagonal colour bands whose offset moves with the given milliseconds. It then draws
 * a yellow square whose x position cycles every four seconds. Finally it draws black bars at the
 * top and bottom holding the local time and the caption, in a built-in 5x7 font rendered by
 * Canvas::text. encode feeds the finished canvas to libjpeg one row at a time and returns the
 * compressed bytes, or an empty string when libjpeg reports an error.
 */
#include "Snapshot.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <jpeglib.h>

namespace sim {

namespace {

// 5 x 7 glyphs, one string of 35 cells per character ('#' = ink).
struct Glyph {
    char c;
    const char* rows;
};
// Each rows string is read row by row, five cells per row over seven rows: cell i sits at column
// i%5, row i/5. Characters not listed have no glyph.
const Glyph kFont[] = {
    {'0', " ### #   ##  ### # ###  ##   # ### "}, {'1', "  #   ##    #    #    #    #   ### "},
    {'2', " ### #   #    #   #   #   #   #####"}, {'3', "#####   #   #     #     ##   # ### "},
    {'4', "   #   ##  # # #  # #####   #    # "}, {'5', "######    ####     #    ##   # ### "},
    {'6', "  ##  #   #    #### #   ##   # ### "}, {'7', "#####    #   #   #   #    #    #   "},
    {'8', " ### #   ##   # ### #   ##   # ### "}, {'9', " ### #   ##   # ####    #   #  ##  "},
    {':', "      ##   ##        ##   ##       "}, {'.', "                          ##   ##  "},
    {'-', "                ###                "}, {' ', "                                   "},
    {'A', " ### #   ##   #######   ##   ##   #"}, {'B', "#### #   ##   ##### #   ##   ##### "},
    {'C', " ### #   ##    #    #    #   # ### "}, {'D', "#### #   ##   ##   ##   ##   ##### "},
    {'E', "######    #    #### #    #    #####"}, {'F', "######    #    #### #    #    #    "},
    {'G', " ### #   ##    # ####   ##   # ####"}, {'H', "#   ##   ##   #######   ##   ##   #"},
    {'I', " ###   #    #    #    #    #   ### "}, {'J', "  ###   #    #    #    # #  #  ##  "},
    {'K', "#   ##  # # #  ##   # #  #  # #   #"}, {'L', "#    #    #    #    #    #    #####"},
    {'M', "#   ### ### # ## # ##   ##   ##   #"}, {'N', "#   ##   ###  ## # ##  ###   ##   #"},
    {'O', " ### #   ##   ##   ##   ##   # ### "}, {'P', "#### #   ##   ##### #    #    #    "},
    {'Q', " ### #   ##   ##   ## # ##  #  ## #"}, {'R', "#### #   ##   ##### # #  #  # #   #"},
    {'S', " #####    #     ###     #    ##### "}, {'T', "#####  #    #    #    #    #    #  "},
    {'U', "#   ##   ##   ##   ##   ##   # ### "}, {'V', "#   ##   ##   ##   ##   # # #   #  "},
    {'W', "#   ##   ##   ## # ## # ## # # # # "}, {'X', "#   ##   # # #   #   # # #   ##   #"},
    {'Y', "#   ##   # # #   #    #    #    #  "}, {'Z', "#####    #   #   #   #   #    #####"},
};

// Lowercase letters are folded to uppercase before a linear search of the table, so 'a' and 'A'
// draw alike. Any character without an entry gets nullptr, which text() renders as a blank space.
const char* glyphFor(char c) {
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    for (const auto& g : kFont)
        if (g.c == c)
            return g.rows;
    return nullptr;
}

// Pixels are three bytes (R, G, B) each, stored row by row, w*h*3 bytes in all. px must already
// have that size before fill or text is called.
struct Canvas {
    int w, h;
    std::vector<unsigned char> px;
    // Paints the half-open rectangle [x0,x1) x [y0,y1) after clipping it to the canvas, so
    // anything off the edge is dropped rather than written out of range. For example, fill(-5, 0,
    // 3, 1, ...) paints columns 0 to 2 of row 0.
    void fill(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 > w) x1 = w;
        if (y1 > h) y1 = h;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                unsigned char* p = &px[(size_t(y) * w + x) * 3];
                p[0] = r;
                p[1] = g;
                p[2] = b;
            }
    }
    // Each ink cell becomes a white scale x scale square, so at scale 5 a glyph covers 25 x 35
    // pixels starting at (x, y).
    void text(int x, int y, int scale, const std::string& s) {
        for (char c : s) {
            const char* rows = glyphFor(c);
            if (rows) {
                // The rows[i] test stops early on a glyph string shorter than 35 cells.
                for (int i = 0; i < 35 && rows[i]; ++i)
                    if (rows[i] == '#')
                        fill(x + (i % 5) * scale, y + (i / 5) * scale, x + (i % 5 + 1) * scale,
                             y + (i / 5 + 1) * scale, 255, 255, 255);
            }
            // The pen advances six cells, five for the glyph and one for the gap, whether or not a
            // glyph was found.
            x += 6 * scale;
        }
    }
};

// pub must stay the first member, so that the jpeg_error_mgr pointer libjpeg keeps in cinfo->err
// can be cast back to ErrorMgr.
struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's default error_exit ends the process; this version jumps back to the setjmp in encode
// instead.
void onJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1);
}

std::string encode(const Canvas& c, int quality) {
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onJpegError;
    // Control comes back here through longjmp when libjpeg reports an error. The compressor and
    // any output buffer libjpeg had allocated are then released, and the empty string signals the
    // failure. The handler is installed before jpeg_create_compress, so errors during creation
    // land here too.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates the output buffer and updates outSize as it writes. The bytes are copied
    // into a std::string and the buffer is then released with std::free.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(c.w);
    cinfo.image_height = JDIMENSION(c.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline-compatible values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Each scanline points straight into the canvas at offset next_scanline*w*3. libjpeg only
        // reads from it, so no copy of the row is made.
        JSAMPROW row = const_cast<unsigned char*>(&c.px[size_t(cinfo.next_scanline) * c.w * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string data(reinterpret_cast<char*>(out), outSize);
    std::free(out);
    return data;
}

} // namespace

std::string makeSnapshotJpeg(int width, int height, int quality, long long ms,
                             const std::string& caption) {
    Canvas c{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
    // Diagonal colour bands drifting with time.
    int shift = int((ms / 10) % 1024);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v = (x + y + shift) & 255;
            unsigned char* p = &c.px[(size_t(y) * width + x) * 3];
            // Red follows v and blue is its complement. Green mixes 3v with the row number, so
            // rows of equal v still differ.
            p[0] = (unsigned char)(v);
            p[1] = (unsigned char)((v * 3 + y) & 255);
            p[2] = (unsigned char)(255 - v);
        }
    }
    // A block that crosses the picture every four seconds.
    int block = height / 6 + 1;
    int bx = int((ms % 4000) * (width - block) / 4000);
    c.fill(bx, height / 2 - block / 2, bx + block, height / 2 + block / 2, 250, 250, 40);
    // The clock: wall-clock time plus tenths, and the caption.
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    // Hours, minutes and seconds come from the wall clock in local time. The tenths digit comes
    // from the simulator's ms, e.g. 12345 ms gives 123 % 10 = 3.
    localtime_r(&now, &tmv);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d.%lld", tmv.tm_hour, tmv.tm_min, tmv.tm_sec,
                  (ms / 100) % 10);
    // At height 360, scale is 5. The top bar is 50 pixels tall and the clock's 35-pixel glyphs
    // start 7 pixels down. The caption starts at 360 - 40 - 2 = 318 and ends at 353, inside the
    // bottom bar that spans 310 to 360.
    int scale = height / 90 + 1;
    c.fill(0, 0, width, 10 * scale, 0, 0, 0);
    c.text(scale, scale + scale / 2, scale, clock);
    c.fill(0, height - 10 * scale, width, height, 0, 0, 0);
    c.text(scale, height - 8 * scale - scale / 2, scale, caption);
    return encode(c, quality);
}

} // namespace sim
