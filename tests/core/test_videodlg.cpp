// The tutorial-video dialog: its size on small and large screens, the
// volume in the settings store, the texts of its two roles, and, through
// Debian's GStreamer plugins, two short clips played one after the other
// with frames arriving.

#include "DesktopOpen.h"
#include "GlobalConst.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "PluginLib.h"
#include "VideoCanvas.h"
#include "VideoDlg.h"
#include "ui_VideoDlg.h"

#include <QComboBox>

#include <QAbstractVideoSurface>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoProbe>
#include <QVideoWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString VOLUME_KEY = QStringLiteral("gui/videoVolume");

QStringList clips()
{
    return {QStringLiteral(SORVANTA_FIXTURE_DIR "/video/clip1.webm"),
            QStringLiteral(SORVANTA_FIXTURE_DIR "/video/clip2.webm")};
}

std::unique_ptr<VideoDlg> makeDlg(bool bModal = false, bool bOtherLanguage = false, QStringList files = clips(),
                                  int nFirst = 0, int nLast = 1)
{
    const QStringList titles = {"1/2: Üben mit Vorlage", "2/2: Freies Üben"};
    return std::make_unique<VideoDlg>(nullptr, bModal, titles, files, nFirst, nLast, QSize(960, 540), VOLUME_KEY,
                                      bOtherLanguage, QStringLiteral("https://example.org/videos"));
}

} // namespace

// The picture shrinks by tenths until the dialog fits the screen, never
// below 0.3 of 960 x 540, and the dialog's size is fixed at its hint.
TEST(VideoDlg, PictureShrinksInTenthsUntilTheDialogFitsTheScreen)
{
    CTestSettings settings;
    auto pDlg = makeDlg();
    const struct
    {
        QRect avail;
        double dFactor;
        QSize video;
    } cases[] = {
        {QRect(0, 0, 2560, 1440), 1.0, QSize(960, 540)},
        {QRect(0, 0, 300, 200), 0.3, QSize(288, 162)}, // the smallest, even when it does not fit
        {QRect(0, 0, 10, 10), 0.3, QSize(288, 162)},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(pDlg->fitToScreen(c.avail), c.dFactor) << c.avail.width();
        EXPECT_EQ(pDlg->ui()->wiCanvas->videoSize(), c.video) << c.avail.width();
        EXPECT_EQ(pDlg->layout()->sizeConstraint(), QLayout::SetFixedSize);
        EXPECT_EQ(pDlg->size(), pDlg->sizeHint());
    }
    // A screen between: the largest tenth whose dialog fits, and only that.
    const QSize full = (pDlg->fitToScreen(QRect(0, 0, 4000, 4000)), pDlg->size());
    const QRect mid(0, 0, full.width() - 100, full.height() - 100);
    const double dMid = pDlg->fitToScreen(mid);
    EXPECT_DOUBLE_EQ(dMid, 0.8);
    EXPECT_EQ(pDlg->ui()->wiCanvas->videoSize(), QSize(768, 432));
    EXPECT_LE(pDlg->width(), mid.width());
    EXPECT_LE(pDlg->height(), mid.height());
    EXPECT_EQ(pDlg->minimumSize(), pDlg->maximumSize());
}

namespace {

// The application's font, back as it was when the test ends.
struct CAppFontKeeper
{
    const QFont m_font = QApplication::font();
    ~CAppFontKeeper() { QApplication::setFont(m_font); }
};

// The width the style leaves for the text of the list's current entry: its
// edit field, of which the label keeps a pixel free on either side.
int titleRoom(QComboBox* cb)
{
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = cb->isEditable();
    opt.frame = cb->hasFrame();
    opt.currentText = cb->currentText();
    return cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb).width() - 2;
}

} // namespace

// The list shows every title whole, clear of its arrow, in both languages,
// in the desktop's font and a large one, on a laptop's screen and on the
// smallest picture too: the position slider gives way, not the titles.
TEST(VideoDlg, TitlesKeepTheirRoomOnSmallScreens)
{
    CTestSettings settings;
    const CAppFontKeeper keeper;
    const QFont appFont = QApplication::font();
    QFont large = appFont;
    large.setPointSizeF(2 * appFont.pointSizeF());
    const struct
    {
        const char* szLang;
        QStringList titles;
    } langs[] = {{"en", {"1/2: Practice with a template", "2/2: Free practice"}},
                 {"de", {"1/2: Üben mit Vorlage", "2/2: Freies Üben"}}};
    for (const auto& lang : langs) {
        for (const QFont& font : {appFont, large}) {
            QApplication::setFont(font);
            VideoDlg dlg(nullptr, false, lang.titles, clips(), 0, 1, QSize(960, 540), VOLUME_KEY, false, QString());
            QComboBox* cb = dlg.ui()->cbVideo;
            for (const QRect& avail : {QRect(0, 0, 1366, 768 - 60), QRect(0, 0, 1060, 600), QRect(0, 0, 10, 10)}) {
                dlg.fitToScreen(avail);
                dlg.layout()->activate();
                for (const QString& s : lang.titles) {
                    const int nText = cb->fontMetrics().horizontalAdvance(s);
                    EXPECT_GE(cb->width(), cb->sizeHint().width()) << avail.width() << ": " << s.toStdString();
                    EXPECT_GT(cb->width(), nText) << avail.width() << ": " << s.toStdString();
                    EXPECT_GE(titleRoom(cb), nText) << avail.width() << ": " << s.toStdString() << " in " << cb->width()
                                                    << " px, " << font.pointSizeF() << " pt";
                }
                if (avail.width() == 1366 && font == appFont)
                    saveScreenshot(&dlg, QStringLiteral("videodlg_titles_%1").arg(lang.szLang));
            }
        }
    }
}

TEST(VideoDlg, CanvasPlacesTheVideoWidgetInsideItsMargin)
{
    VideoCanvas canvas;
    canvas.setVideoSize(QSize(288, 162));
    EXPECT_EQ(canvas.sizeHint(), QSize(288, 162));
    EXPECT_EQ(canvas.minimumSizeHint(), QSize(150, 100));
    resizeWidget(&canvas, QSize(300, 170));
    EXPECT_EQ(canvas.getVideoWidget()->geometry(), QRect(0, 0, 300, 170));
    // The canvas is black where no picture is.
    const QImage img = renderWidget(&canvas, QSize(300, 170));
    EXPECT_EQ(QColor(img.pixel(5, 5)).rgb() & 0xffffff, 0u);
}

// Without a stored value the volume is 75; a change is stored at once and
// the next dialog starts with it; a broken stored value is refused.
TEST(VideoDlg, VolumeIsStoredAtOnceAndRead)
{
    CTestSettings settings;
    const struct
    {
        QVariant stored;
        int nExpected;
    } cases[] = {{QVariant(), 75}, {30, 30}, {250, 100}, {-4, 0}, {QStringLiteral("laut"), 75}};
    for (const auto& c : cases) {
        if (c.stored.isValid())
            QSettings().setValue(VOLUME_KEY, c.stored);
        else
            QSettings().remove(VOLUME_KEY);
        auto pDlg = makeDlg();
        EXPECT_EQ(pDlg->ui()->volVolume->value(), c.nExpected) << qPrintable(c.stored.toString());
        EXPECT_EQ(pDlg->player()->volume(), c.nExpected) << qPrintable(c.stored.toString());
    }
    {
        auto pDlg = makeDlg();
        pDlg->ui()->volVolume->setValue(42);
        EXPECT_EQ(QSettings().value(VOLUME_KEY).toInt(), 42);
        EXPECT_EQ(pDlg->player()->volume(), 42);
    }
    auto pNext = makeDlg();
    EXPECT_EQ(pNext->ui()->volVolume->value(), 42);
}

// The close button names what follows; the problem strip with its links is
// there only when the videos are in another language than the program.
TEST(VideoDlg, TextsFollowModalityAndLanguage)
{
    CTestSettings settings;
    for (bool bModal : {false, true}) {
        for (bool bOther : {false, true}) {
            auto pDlg = makeDlg(bModal, bOther);
            EXPECT_EQ(pDlg->ui()->buClose->text(), bModal ? "Weiter" : "Schließen");
            EXPECT_EQ(pDlg->ui()->wiProblems->isVisibleTo(pDlg.get()), bOther);
            EXPECT_EQ(pDlg->windowTitle(), "Sorvanta - Video");
            EXPECT_TRUE(pDlg->ui()->lbInternet->text().contains("href=\"https://example.org/videos\""));
            // The link goes to the desktop, which says so when it has no browser.
            static QList<QUrl> s_opened;
            s_opened.clear();
            setDesktopOpenOverride([](const QUrl& url) {
                s_opened << url;
                return true;
            });
            emit pDlg->ui()->lbInternet->linkActivated("https://example.org/videos");
            setDesktopOpenOverride(nullptr);
            EXPECT_EQ(s_opened, QList<QUrl>{QUrl("https://example.org/videos")});
            EXPECT_EQ(pDlg->ui()->cbVideo->count(), 2);
            EXPECT_TRUE(pDlg->ui()->buPlay->isDefault());
            EXPECT_FALSE(pDlg->windowIcon().isNull());
        }
    }
}

// First and last are kept inside the list; the first one is selected.
TEST(VideoDlg, FirstIndexIsSelectedAndIndexesAreBounded)
{
    CTestSettings settings;
    const struct
    {
        int nFirst, nLast, nSelected;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {-3, 7, 0}, {5, 0, 1}};
    for (const auto& c : cases) {
        auto pDlg = makeDlg(false, false, clips(), c.nFirst, c.nLast);
        EXPECT_EQ(pDlg->currentIndex(), c.nSelected) << c.nFirst << ".." << c.nLast;
        EXPECT_EQ(pDlg->player()->media().request().url(), QUrl::fromLocalFile(clips()[c.nSelected]));
    }
}

// Closing pauses and hands the geometry to the coordinator.
TEST(VideoDlg, CloseAnnouncesTheGeometry)
{
    CTestSettings settings;
    auto pDlg = makeDlg();
    pDlg->show();
    QSignalSpy spy(pDlg.get(), &VideoDlg::si_saveGeometry);
    pDlg->ui()->buClose->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toRect(), pDlg->geometry());
    EXPECT_FALSE(pDlg->isVisible());
    EXPECT_EQ(pDlg->result(), QDialog::Rejected);
    EXPECT_NE(pDlg->player()->state(), QMediaPlayer::PlayingState);
}

// The first clip plays to its end, the second follows by itself, after the
// last nothing follows, and play starts it again from its beginning.
TEST(VideoDlg, ClipsPlayInTurnWithFramesArriving)
{
    CTestSettings settings;
    // The probe outlives the player (see PlaysOnTheScreen).
    QVideoProbe probe;
    int nFrames = 0;
    auto pDlg = makeDlg();
    QObject::connect(&probe, &QVideoProbe::videoFrameProbed, [&](const QVideoFrame&) { ++nFrames; });
    const bool bProbe = probe.setSource(pDlg->player());
    // Which video played, and whether the play button showed it.
    QList<int> played;
    bool bButtonFollows = true;
    QObject::connect(pDlg->player(), &QMediaPlayer::positionChanged, [&](qint64 nPos) {
        if (nPos <= 0 || pDlg->player()->state() != QMediaPlayer::PlayingState)
            return;
        if (played.isEmpty() || played.back() != pDlg->currentIndex())
            played << pDlg->currentIndex();
        bButtonFollows = bButtonFollows && pDlg->ui()->buPlay->isChecked();
        static bool bShot = false;
        if (!bShot && pDlg->currentIndex() == 1 && nPos > 300) {
            bShot = true;
            saveScreenshot(pDlg.get(), QStringLiteral("video_dialog_clip"));
        }
    });
    pDlg->show();
    const auto ended = [&] {
        return pDlg->player()->error() != QMediaPlayer::NoError ||
               (pDlg->currentIndex() == 1 && pDlg->player()->mediaStatus() == QMediaPlayer::EndOfMedia);
    };
    ASSERT_TRUE(QTest::qWaitFor(ended, 10000)) << "played: " << played.size();
    if (pDlg->player()->error() == QMediaPlayer::ServiceMissingError ||
        pDlg->player()->error() == QMediaPlayer::FormatError)
        GTEST_SKIP() << "GStreamer cannot play WebM/VP9 here: " << qPrintable(pDlg->player()->errorString());
    ASSERT_EQ(pDlg->player()->error(), QMediaPlayer::NoError) << qPrintable(pDlg->player()->errorString());
    EXPECT_EQ(played, (QList<int>{0, 1}));
    EXPECT_TRUE(bButtonFollows);
    EXPECT_TRUE(bProbe);
    EXPECT_GE(nFrames, 15) << "the clips have ten frames each";

    // After the last nothing follows: the player rests at its end.
    QTest::qWait(300);
    EXPECT_EQ(pDlg->currentIndex(), 1);
    EXPECT_NE(pDlg->player()->state(), QMediaPlayer::PlayingState);
    EXPECT_FALSE(pDlg->ui()->buPlay->isChecked());
    EXPECT_EQ(pDlg->player()->duration(), 1000);
    EXPECT_EQ(pDlg->ui()->slPos->maximum(), 1000);
    EXPECT_GE(pDlg->ui()->slPos->value(), 900);

    // Play again: from the beginning, and the button pauses it.
    pDlg->ui()->buPlay->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pDlg->player()->state() == QMediaPlayer::PlayingState; }, HANG_LIMIT_MS));
    EXPECT_TRUE(pDlg->ui()->buPlay->isChecked());
    EXPECT_LT(pDlg->player()->position(), 500);
    pDlg->ui()->buPlay->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pDlg->player()->state() != QMediaPlayer::PlayingState; }, HANG_LIMIT_MS));
    EXPECT_FALSE(pDlg->ui()->buPlay->isChecked());
    EXPECT_EQ(pDlg->player()->error(), QMediaPlayer::NoError) << qPrintable(pDlg->player()->errorString());
}

// A missing file: the player's error in a box titled "Video"; the dialog
// stays and the other video can be chosen.
TEST(VideoDlg, MissingFileShowsThePlayersErrorAndOtherVideosStillPlay)
{
    CTestSettings settings;
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    auto pDlg = makeDlg(false, false, {QStringLiteral("/nonexistent/clip.webm"), clips()[1]}, 0, 0);
    pDlg->show();
    ASSERT_TRUE(drv.waitUntilDone());
    EXPECT_EQ(drv.windowTitle(), "Video");
    EXPECT_EQ(drv.text(), "Das Video kann nicht gezeigt werden.");
    EXPECT_FALSE(drv.detailedText().isEmpty()) << "the player's own words";
    EXPECT_TRUE(pDlg->isVisible());
    pDlg->ui()->cbVideo->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return pDlg->player()->state() == QMediaPlayer::PlayingState ||
                   pDlg->player()->error() != QMediaPlayer::NoError;
        },
        5000));
    if (pDlg->player()->error() == QMediaPlayer::ServiceMissingError ||
        pDlg->player()->error() == QMediaPlayer::FormatError)
        GTEST_SKIP() << "GStreamer cannot play WebM/VP9 here";
    EXPECT_EQ(pDlg->player()->error(), QMediaPlayer::NoError);
}

// Without the video plugin the dialog still opens at its size, says in the
// box of a player's error which library is missing, and its controls do
// nothing harmful.
TEST(VideoDlg, MissingVideoPluginIsShownAndTheControlsStaySafe)
{
    CTestSettings settings;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QSize withPlugin = makeDlg()->size();
    const QString sReal = getPluginDirPath();
    setPluginDirPath(dir.path());
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    auto pDlg = makeDlg();
    EXPECT_EQ(pDlg->player(), nullptr);
    EXPECT_EQ(pDlg->ui()->wiCanvas->getVideoWidget(), nullptr);
    EXPECT_EQ(pDlg->size(), withPlugin);
    pDlg->show();
    const bool bHandled = drv.waitUntilDone();
    setPluginDirPath(sReal);
    ASSERT_TRUE(bHandled);
    EXPECT_EQ(drv.windowTitle(), "Video");
    EXPECT_EQ(drv.text(), "Das Video kann nicht gezeigt werden.");
    EXPECT_TRUE(drv.detailedText().startsWith(dir.path() + "/libsorvanta-video.so: "))
        << qPrintable(drv.detailedText());
    pDlg->ui()->buPlay->click();
    EXPECT_FALSE(pDlg->ui()->buPlay->isChecked());
    pDlg->ui()->buBack->click();
    pDlg->ui()->volVolume->setValue(20);
    EXPECT_EQ(QSettings().value(VOLUME_KEY).toInt(), 20);
    pDlg->ui()->cbVideo->setCurrentIndex(1);
    emit pDlg->ui()->slPos->sliderMoved(10);
    QSignalSpy spy(pDlg.get(), &VideoDlg::si_saveGeometry);
    pDlg->ui()->buClose->click();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(pDlg->isVisible());
}

// On a real X display (tests/core/video_xvfb.sh runs this under Xvfb): the
// dialog takes the size the screen allows, the video plays on the screen
// with frames arriving, and the picture is not black.
TEST(VideoDlgXvfb, PlaysOnTheScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (video_xvfb.sh)";
    CTestSettings settings;
    const QStringList parts = qEnvironmentVariable("SORVANTA_VIDEO_EXPECT").split('x');
    ASSERT_EQ(parts.size(), 2) << "SORVANTA_VIDEO_EXPECT=<width>x<height> of the picture";
    const QSize expected(parts[0].toInt(), parts[1].toInt());
    // The program's own video where the build has it, else the test clip.
    QString sFile = QStringLiteral(SORVANTA_MODULE_DIR "/language/de/video/svt-de-1-PracticingWithScore.webm");
    if (!QFile::exists(sFile))
        sFile = clips()[0];
    // The probe outlives the player: taken off a stream that still plays,
    // it can be freed while GStreamer's streaming thread is inside it (seen:
    // "QMutex: destroying locked mutex", then a corrupted heap). The player
    // goes first and stops its stream.
    QVideoProbe probe;
    int nFrames = 0;
    auto pDlg = makeDlg(false, false, {sFile, sFile}, 0, 0);
    EXPECT_EQ(pDlg->ui()->wiCanvas->videoSize(), expected);
    QObject::connect(&probe, &QVideoProbe::videoFrameProbed, [&](const QVideoFrame&) { ++nFrames; });
    ASSERT_TRUE(probe.setSource(pDlg->player()));
    pDlg->show();
    // Frames keep arriving while the video plays. A machine busy with other
    // work makes the player drop late frames, as it should: so the test
    // waits for three frames, not for three within the first 600 ms.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (pDlg->player()->position() > 600 && nFrames >= 3) ||
                   pDlg->player()->error() != QMediaPlayer::NoError;
        },
        60000))
        << "position " << pDlg->player()->position() << ", " << nFrames << " frames";
    ASSERT_EQ(pDlg->player()->error(), QMediaPlayer::NoError) << qPrintable(pDlg->player()->errorString());
    EXPECT_GE(nFrames, 3);
    if (sFile != clips()[0]) {
        // Further into the program's video, where there is singing to see.
        // A seek before the stream is seekable is dropped.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pDlg->player()->isSeekable(); }, HANG_LIMIT_MS));
        pDlg->ui()->slPos->setSliderDown(true); // as the user drags it
        pDlg->ui()->slPos->setSliderPosition(40000);
        pDlg->ui()->slPos->setSliderDown(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pDlg->player()->position() > 40500; }, HANG_LIMIT_MS))
            << "position " << pDlg->player()->position();
    }
    const QRect rc(pDlg->ui()->wiCanvas->mapToGlobal(QPoint(0, 0)), pDlg->ui()->wiCanvas->size());
    // The controls above may be wider than a small picture; the picture
    // keeps its proportions in the middle of the canvas.
    EXPECT_EQ(rc.height(), expected.height());
    EXPECT_GE(rc.width(), expected.width());
    const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(rc);
    int nLit = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            nLit += qGray(img.pixel(x, y)) > 40;
    EXPECT_GT(nLit, 20) << "the picture on the screen is black";
    saveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(pDlg->frameGeometry()),
                   QStringLiteral("video_dialog_%1x%2").arg(expected.width()).arg(expected.height()));
}

// The build installs both videos of each language where the program looks
// for them, each a WebM file of a few MB at most.
TEST(VideoDlg, VideosOfBothLanguagesAreInstalled)
{
    for (const char* szLang : {"de", "en"}) {
        for (const QString& sEntry : VIDEO_FILE) {
            QFile f(QStringLiteral(SORVANTA_MODULE_DIR "/language/%1/").arg(szLang) + sEntry.arg(szLang));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
            EXPECT_TRUE(f.read(4) == QByteArray("\x1a\x45\xdf\xa3"))
                << "not Matroska/WebM: " << qPrintable(f.fileName());
            EXPECT_GT(f.size(), 100 * 1000);
            EXPECT_LT(f.size(), 5 * 1000 * 1000);
        }
    }
}
