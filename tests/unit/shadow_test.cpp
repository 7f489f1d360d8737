#include "core/wizard/Shadow.h"

#include <gtest/gtest.h>

namespace {
TEST(Shadow, AlphaFallsFrom150AtTheEdgeTo13AtTenPixels) {
    const ShadowParams p;
    EXPECT_EQ(ShadowAlphaAtDistance(0, p), 150);
    EXPECT_EQ(ShadowAlphaAtDistance(1, p), 136); // 150 * 10/11
    EXPECT_EQ(ShadowAlphaAtDistance(5, p), 81);  // 150 * 6/11
    EXPECT_EQ(ShadowAlphaAtDistance(10, p), 13); // 150 * 1/11
    EXPECT_EQ(ShadowAlphaAtDistance(10.01, p), 0);
}

TEST(Shadow, WindowMapHasTransparentContentAndRoundedBand) {
    const ShadowImage img = ComputeShadow(874, 654);
    ASSERT_EQ(img.width, 874);
    ASSERT_EQ(img.height, 654);
    // Content rectangle (10,10)-(863,643) stays clear.
    EXPECT_EQ(img.at(10, 10), 0);
    EXPECT_EQ(img.at(437, 327), 0);
    EXPECT_EQ(img.at(863, 643), 0);
    // Straight edges: distance is the gap to the content.
    EXPECT_EQ(img.at(9, 300), 136);
    EXPECT_EQ(img.at(0, 300), 13);
    EXPECT_EQ(img.at(864, 300), 136);
    EXPECT_EQ(img.at(873, 300), 13);
    EXPECT_EQ(img.at(400, 0), 13);
    EXPECT_EQ(img.at(400, 653), 13);
    // Corners are Euclidean: (3,3) is sqrt(98) ~ 9.9 away, (2,2) sqrt(128) ~ 11.3 is beyond.
    EXPECT_EQ(img.at(3, 3), 15);
    EXPECT_EQ(img.at(2, 2), 0);
    EXPECT_EQ(img.at(0, 0), 0);
    EXPECT_EQ(img.at(873, 653), 0);
}

TEST(Shadow, WiderBandKeepsASolidCore) {
    // size 14, sharpness 10: the first 4 pixels are solid, then the usual fade.
    const ShadowParams p{150, 10, 14};
    EXPECT_EQ(ShadowAlphaAtDistance(4, p), 150);
    EXPECT_EQ(ShadowAlphaAtDistance(5, p), 136);
    EXPECT_EQ(ShadowAlphaAtDistance(14, p), 13);
    EXPECT_EQ(ShadowAlphaAtDistance(15, p), 0);
}
} // namespace
