// The camera preview's decoder against pictures whose frame header claims 45000 x 45000 in a
// few hundred bytes: refused before libjpeg reserves anything, while an honest picture still
// decodes. The peak resident size of the process is the measure, so each case runs first.
#include "ui/controls/Preview.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(SKARVEL_HOSTILE_FILES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(PreviewDecode, BombsAreRefusedBeforeTheDecoderAllocates) {
    for (const char* name : {"bomb-progressive-45000.jpg", "bomb-baseline-45000.jpg"}) {
        const std::string bytes = Fixture(name);
        ASSERT_GT(bytes.size(), 500u) << name;
        const long before = PeakKiB();
        const auto start = std::chrono::steady_clock::now();
        const QImage image = CPreview::Decode(bytes, QSize(320, 170));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(image.isNull()) << name;
        EXPECT_LT(PeakKiB() - before, 64 * 1024) << name << ": peak grew in KiB";
        EXPECT_LT(took, std::chrono::milliseconds(200)) << name;
    }
    // The same little picture with its true header decodes.
    std::string honest = Fixture("bomb-progressive-45000.jpg");
    const size_t sof = honest.find("\xff\xc2");
    ASSERT_NE(sof, std::string::npos);
    honest.replace(sof + 5, 4, std::string("\x00\x40\x00\x40", 4)); // 64 x 64
    const QImage image = CPreview::Decode(honest, QSize(320, 170));
    EXPECT_FALSE(image.isNull());
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
