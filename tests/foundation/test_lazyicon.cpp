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

QImage render(const QIcon& icon, int nSize, QIcon::Mode mode, QIcon::State state = QIcon::Off)
{
    QImage out(nSize + 6, nSize + 6, QImage::Format_ARGB32_Premultiplied);
    out.fill(qRgb(30, 90, 150));
    QPainter p(&out);
    icon.paint(&p, QRect(3, 3, nSize, nSize), Qt::AlignCenter, mode, state);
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

namespace {

// A square picture of n pixels whose colours depend on n, so that a wrong
// choice among the sizes shows, with partial alpha for the modes' pictures.
QImage makeSized(int n)
{
    QImage img(n, n, QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            img.setPixel(x, y, qRgba((x * 255) / n, (n * 5) % 256, (y * 255) / n, x < n / 6 ? 0 : 80 + (y * 170) / n));
    return img;
}

const int SIZES[] = {16, 24, 48};

QVector<QPair<QString, QSize>> sizedFiles(const QTemporaryDir& dir)
{
    QVector<QPair<QString, QSize>> v;
    for (int n : SIZES)
        v.push_back({dir.filePath(QStringLiteral("icon%1.png").arg(n)), QSize(n, n)});
    return v;
}

// The QIcon that reads every file at once.
QIcon eagerIcon(const QVector<QPair<QString, QSize>>& vFiles)
{
    QIcon icon;
    for (const auto& f : vFiles)
        icon.addFile(f.first, f.second, QIcon::Normal, QIcon::Off);
    return icon;
}

} // namespace

TEST(LazyIcon, SizedIconGivesWhatTheIconOfAllFilesGives)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QVector<QPair<QString, QSize>> vFiles = sizedFiles(dir);
    for (const auto& f : vFiles)
        ASSERT_TRUE(makeSized(f.second.width()).save(f.first));
    const QIcon eager = eagerIcon(vFiles);
    const QIcon lazy = lazyIcon(vFiles);

    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", state " << state);
            EXPECT_EQ(lazy.availableSizes(mode, state), eager.availableSizes(mode, state));
            // Exact sizes, between them, below the smallest, above the largest
            // and not square.
            for (QSize size : {QSize(16, 16), QSize(20, 20), QSize(24, 24), QSize(30, 30), QSize(48, 48), QSize(8, 8),
                               QSize(64, 64), QSize(40, 20)}) {
                SCOPED_TRACE(testing::Message() << "size " << size.width() << "x" << size.height());
                EXPECT_EQ(lazy.actualSize(size, mode, state), eager.actualSize(size, mode, state));
                EXPECT_EQ(lazy.pixmap(size, mode, state).toImage(), eager.pixmap(size, mode, state).toImage());
            }
            for (int n : {12, 24, 36, 60})
                EXPECT_EQ(render(lazy, n, mode), render(eager, n, mode)) << n;
        }
    EXPECT_FALSE(lazy.isNull());

    // A detached copy with one more picture chooses among all of them.
    QIcon lazyCopy = lazy, eagerCopy = eager;
    const QPixmap extra = QPixmap::fromImage(makeSized(32));
    lazyCopy.addPixmap(extra, QIcon::Normal, QIcon::Off);
    eagerCopy.addPixmap(extra, QIcon::Normal, QIcon::Off);
    EXPECT_EQ(lazyCopy.availableSizes(), eagerCopy.availableSizes());
    for (int n : {16, 30, 32, 40})
        EXPECT_EQ(lazyCopy.pixmap(n).toImage(), eagerCopy.pixmap(n).toImage()) << n;
}

TEST(LazyIcon, SizedIconReadsOnlyTheFileOfTheSizeAskedFor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QVector<QPair<QString, QSize>> vFiles = sizedFiles(dir);
    const QIcon lazy = lazyIcon(vFiles);
    // Its sizes are known before any file is there.
    EXPECT_EQ(lazy.availableSizes(), QList<QSize>({QSize(16, 16), QSize(24, 24), QSize(48, 48)}));
    EXPECT_EQ(lazy.actualSize(QSize(32, 32)), QSize(32, 32));

    // Only the smallest file exists when the small size is drawn; the large
    // one appears afterwards and still shows: it was not read before.
    ASSERT_TRUE(makeSized(16).save(vFiles[0].first));
    const QImage small16 = lazy.pixmap(16).toImage();
    for (const auto& f : vFiles.mid(1))
        ASSERT_TRUE(makeSized(f.second.width()).save(f.first));
    const QIcon eager = eagerIcon(vFiles);
    EXPECT_EQ(small16, eager.pixmap(16).toImage());
    EXPECT_EQ(lazy.pixmap(48).toImage(), eager.pixmap(48).toImage());
    EXPECT_EQ(lazy.pixmap(24, QIcon::Disabled).toImage(), eager.pixmap(24, QIcon::Disabled).toImage());

    // A file that cannot be read drops out of the choice, as it never joins
    // the icon of all files.
    QFile::remove(vFiles[1].first);
    const QIcon lazyGap = lazyIcon(vFiles);
    const QIcon eagerGap = eagerIcon(vFiles);
    EXPECT_EQ(lazyGap.pixmap(24).toImage(), eagerGap.pixmap(24).toImage());
    EXPECT_EQ(lazyGap.availableSizes(), eagerGap.availableSizes());
}

TEST(LazyIcon, CheckedStateDrawsItsOwnFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sOff = dir.filePath("off.png");
    const QString sOn = dir.filePath("on.png");
    // Made before both files exist: neither may be read yet.
    const QIcon lazy = lazyIcon(sOff, sOn);
    ASSERT_TRUE(makeSample().save(sOff));
    ASSERT_TRUE(makeSample().mirrored(true, false).save(sOn));
    QIcon direct(sOff);
    direct.addFile(sOn, QSize(), QIcon::Normal, QIcon::On);
    for (QIcon::State state : {QIcon::Off, QIcon::On})
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            for (int nSize : {16, 24}) {
                SCOPED_TRACE(testing::Message() << "state " << state << ", mode " << mode << ", size " << nSize);
                EXPECT_EQ(render(lazy, nSize, mode, state), render(direct, nSize, mode, state));
                EXPECT_EQ(lazy.pixmap(nSize, mode, state).toImage(), direct.pixmap(nSize, mode, state).toImage());
            }
    EXPECT_NE(render(lazy, 24, QIcon::Normal, QIcon::On), render(lazy, 24, QIcon::Normal, QIcon::Off));
}
