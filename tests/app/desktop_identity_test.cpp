#include "app/desktop_identity.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace ardevo::testing {
namespace {

// The bundled icon, read a size at a time: each size drawn is there, a size between two is
// scaled down from the next larger one, a size past the largest is the largest, and what is
// drawn is the picture, not an empty square.
TEST(DesktopIdentityTest, BundledIconDrawsEverySizeAskedFromTheNearestPicture) {
    const QIcon icon = BundledIcon();
    if (icon.isNull())
        GTEST_SKIP() << "a build that drew no PNG icons";
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.front(), QSize(16, 16));
    for (const QSize size : sizes)
        EXPECT_EQ(icon.pixmap(size).size(), size) << size.width();

    struct Case {
        QSize asked, drawn;
    } const cases[] = {
        {{40, 40}, {40, 40}},
        {{20, 10}, {10, 10}},
        {{4096, 4096}, sizes.back()},
    };
    for (const auto& [asked, drawn] : cases) {
        EXPECT_EQ(icon.actualSize(asked), drawn) << asked.width() << "x" << asked.height();
        EXPECT_EQ(icon.pixmap(asked).size(), drawn) << asked.width() << "x" << asked.height();
    }

    const QImage image = icon.pixmap(QSize(48, 48)).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(opaque, 48 * 48 / 4);
}

}  // namespace
}  // namespace ardevo::testing
