#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {
TEST(Artwork, TableIsCleanAndEveryNamedNumberLoadsSharp) {
    EXPECT_TRUE(ResourceImages::Catalogue().problems.empty())
        << ResourceImages::Catalogue().problems.front();
    for (int id : kNamedArtIds) {
        const QSize logical = ResourceImages::LogicalSize(id);
        ASSERT_TRUE(logical.isValid()) << "resource " << id << " is not in the table";
        for (qreal dpr : {1.0, 2.0}) {
            const QPixmap pix = ResourceImages::Pixmap(id, logical, dpr);
            ASSERT_FALSE(pix.isNull()) << "resource " << id << " at " << dpr << "x";
            // Drawn for the device pixels, not scaled up from a 1x picture.
            EXPECT_EQ(pix.size(), logical * dpr) << "resource " << id;
            EXPECT_EQ(pix.devicePixelRatio(), dpr);
            const QImage img = pix.toImage();
            bool drawn = false;
            for (int y = 0; y < img.height() && !drawn; y += 3)
                for (int x = 0; x < img.width() && !drawn; x += 3)
                    drawn = qAlpha(img.pixel(x, y)) != 0;
            EXPECT_TRUE(drawn) << "resource " << id << " renders empty";
        }
    }
}

TEST(Artwork, UnknownNumberGivesNothingAndStretchingFollowsTheRequest) {
    EXPECT_TRUE(ResourceImages::Pixmap(1).isNull());
    EXPECT_FALSE(ResourceImages::Has(-5));
    // Button faces are stretched to the control, e.g. Next to its text width.
    const QPixmap wide = ResourceImages::Pixmap(IDB_BTN_NEXT_NORMAL, QSize(213, 43), 2.0);
    EXPECT_EQ(wide.size(), QSize(426, 86));
    // Cached: the same request gives the same pixmap.
    EXPECT_EQ(ResourceImages::Pixmap(IDB_BTN_NEXT_NORMAL, QSize(213, 43), 2.0).cacheKey(),
              wide.cacheKey());
}
} // namespace
