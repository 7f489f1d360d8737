// Decodes a JPEG file completely with libjpeg and prints "WIDTHxHEIGHT"; exit status 1 when
// the file is not a whole, valid JPEG. The conformance test uses it on camera snapshots.
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {
struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings = 0;
};
void onError(j_common_ptr c) { std::longjmp(reinterpret_cast<ErrorMgr*>(c->err)->jump, 1); }
void onMessage(j_common_ptr c, int level) {
    if (level < 0) // warnings, e.g. premature end of data: not a whole picture
        reinterpret_cast<ErrorMgr*>(c->err)->warnings++;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sim_jpeg_check FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    if (data.empty())
        return 1;
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::fprintf(stderr, "not a valid JPEG\n");
        return 1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), data.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_decompress(&cinfo);
    std::printf("%ux%u\n", cinfo.output_width, cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    if (err.warnings) {
        std::fprintf(stderr, "JPEG decoded with %d warnings\n", err.warnings);
        return 1;
    }
    return 0;
}
