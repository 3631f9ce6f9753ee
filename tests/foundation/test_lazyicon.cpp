// The lazy icon: no file read before it is drawn, then the same pixels as QIcon(file).
#include "LazyIcon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 24x24 picture with partial alpha and colour steps, so that the disabled
// mode's grey and any scaling change visible pixels.
QImage makeSample()
{
    QImage img(24, 24, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgba(x * 10, 255 - y * 9, (x * y) % 256, x < 4 ? 0 : 60 + y * 8));
    return img;
}

QImage render(const QIcon& icon, int nSize, QIcon::Mode mode)
{
    QImage out(nSize + 6, nSize + 6, QImage::Format_ARGB32_Premultiplied);
    out.fill(qRgb(30, 90, 150));
    QPainter p(&out);
    icon.paint(&p, QRect(3, 3, nSize, nSize), Qt::AlignCenter, mode);
    return out;
}

} // namespace

TEST(LazyIcon, ReadsTheFileOnlyWhenDrawn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sFile = dir.filePath("late.png");
    const QIcon lazy = lazyIcon(sFile);
    // The file appears only after the icon exists; an icon that had read it
    // at creation would stay empty.
    ASSERT_TRUE(makeSample().save(sFile));
    const QIcon direct(sFile);
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(render(lazy, 24, QIcon::Normal), render(direct, 24, QIcon::Normal));
    EXPECT_EQ(lazy.actualSize(QSize(16, 16)), QSize(16, 16));

    // A missing file draws nothing, like QIcon(file).
    const QIcon missing = lazyIcon(dir.filePath("never.png"));
    EXPECT_EQ(missing.isNull(), QIcon(dir.filePath("never.png")).isNull());
    EXPECT_EQ(render(missing, 16, QIcon::Normal), render(QIcon(), 16, QIcon::Normal));
}

TEST(LazyIcon, DrawsLikeTheIconOfTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sFile = dir.filePath("sample.png");
    ASSERT_TRUE(makeSample().save(sFile));
    const QIcon direct(sFile);
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        for (int nSize : {16, 24, 32}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", size " << nSize);
            const QIcon lazy = lazyIcon(sFile);
            const QImage want = render(direct, nSize, mode);
            EXPECT_EQ(render(lazy, nSize, mode), want);
            EXPECT_EQ(lazy.pixmap(nSize, mode).toImage(), direct.pixmap(nSize, mode).toImage());
            // A copy that detaches (as adding a pixmap does) keeps the picture.
            QIcon copy = lazy;
            copy.addPixmap(QPixmap(8, 8), QIcon::Normal, QIcon::On);
            EXPECT_EQ(render(copy, nSize, mode), want);
        }
    EXPECT_EQ(lazyIcon(sFile).availableSizes(), direct.availableSizes());
}
