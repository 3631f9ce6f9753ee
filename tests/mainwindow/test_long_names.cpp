// A name from a score of any length keeps every dialog and dock within the
// screen: a part named with 200 characters (fixtures/long_part_name.mir),
// on a laptop's screen of 1366 x 768 with a window manager, in German and
// English. The import dialog and Choose Voice lie within the screen with
// their buttons and their title bar's close button, and their closed lists
// end the name in "…"; the display panel with its lyrics section expanded
// leaves the practice view most of the window, maximised and at the
// default size. The window's tests run in a child process on an X server
// of their own; pictures with --screenshots.

#include "HangLimit.h"
#include "LanguageGuiTest.h"

#include "DialogAnswers.h"
#include "DisplayWidget.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "GuiTest.h"
#include "PrivateWm.h"
#include "SmallWidgets.h"
#include "TestChild.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

const char* const LONG_NAMES_X_CHILD_ENV = "SORVANTA_LONG_NAMES_X_CHILD";

// The fixture's first part.
const QString LONG_NAME = QStringLiteral(
    "Sopran und Alt im Wechsel mit dem Chor der Gemeinde, dazu die Oberstimme der Orgel nach der Handschrift des "
    "Kantors aus dem Jahr siebzehnhundertzweiundvierzig, mit allen Strophen und den Verzierungen.");

QString rectText(const QRect& rc)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rc.x()).arg(rc.y()).arg(rc.width()).arg(rc.height());
}

class LongNamesOnX : public MusicFontLanguageTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(LONG_NAMES_X_CHILD_ENV))
            GTEST_SKIP() << "runs as the child of LongNames.StayWithinALaptopScreen";
        MusicFontLanguageTest::SetUp();
    }
    QRect avail() const { return w()->screen()->availableGeometry(); }
    // The window with the frame that the window manager gave it (its title
    // bar with the close button counts), once the manager has placed it
    // within the screen; a window it cannot place there keeps the test
    // waiting until the limit. Qt may not learn the frame's size on every
    // showing: the window alone counts then.
    QRect placed(QWidget* pWin) const
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pWin));
        (void)QTest::qWaitFor([this, pWin] { return avail().contains(pWin->frameGeometry()); }, HANG_LIMIT_MS);
        return pWin->frameGeometry();
    }
    // A dialog of the long name: within the screen with its frame, so with
    // its title bar's close button, and with every button of its button box;
    // its list of voices, showing the long name, ends it in "…".
    void checkDialog(QWidget* pDlg, const char* szWhat)
    {
        SCOPED_TRACE(szWhat);
        const QRect rcFrame = placed(pDlg);
        EXPECT_TRUE(avail().contains(rcFrame)) << "the dialog at " << rectText(rcFrame).toStdString() << ", the screen "
                                               << rectText(avail()).toStdString();
        auto* pBox = pDlg->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(pBox);
        for (QAbstractButton* pButton : pBox->buttons()) {
            const QRect rc(pButton->mapToGlobal(QPoint(0, 0)), pButton->size());
            EXPECT_TRUE(pButton->isVisible() && avail().contains(rc))
                << pButton->text().toStdString() << " at " << rectText(rc).toStdString();
        }
        auto* pVoices = pDlg->findChild<QComboBoxX*>(QStringLiteral("cbVoice"));
        ASSERT_TRUE(pVoices);
        const int nLong = pVoices->findText(LONG_NAME);
        ASSERT_GE(nLong, 0) << "no voice of the long name";
        pVoices->setCurrentIndex(nLong);
        QCoreApplication::processEvents();
        EXPECT_TRUE(pVoices->shownText().endsWith(QChar(0x2026))) << pVoices->shownText().toStdString();
        EXPECT_LE(pVoices->width(), avail().width() / 2);
        if (screenshotsEnabled()) { // as the screen shows it, with its frame, once it is painted
            EXPECT_TRUE(QTest::qWaitForWindowExposed(pDlg));
            flushPaints();
            saveScreenshot(
                w()->screen()->grabWindow(0, rcFrame.x(), rcFrame.y(), rcFrame.width(), rcFrame.height()).toImage(),
                QStringLiteral("longname_%1_%2").arg(szWhat, GetParam()));
        }
    }
};

} // namespace

TEST_P(LongNamesOnX, DialogsAndDocksStayWithinTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    build();
    w()->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w()));
    w()->initAfterShow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return w()->isMaximized() && w()->width() > 1000; }, HANG_LIMIT_MS))
        << "not maximised by the window manager";
    settle();

    // The import dialog, the long name chosen to practise.
    QTemporaryDir dir;
    const QString sScore = dir.filePath(QStringLiteral("Lied.mir"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(SORVANTA_SOURCE_DIR "/tests/mainwindow/fixtures/long_part_name.mir"), sScore));
    {
        CDialogAnswers a(
            {CDialogAnswers::then([this](QWidget* pDlg) { checkDialog(pDlg, "import"); }, CDialogAnswers::ok())});
        ASSERT_TRUE(w()->importSpec(sScore, true));
        EXPECT_EQ(0, a.unexpected());
        EXPECT_TRUE(a.allUsed());
    }
    settle();
    ASSERT_EQ(LONG_NAME, doc().m_vVoiceNames.at(size_t(doc().m_nPractVoice)));

    // Choose Voice.
    {
        CDialogAnswers a(
            {CDialogAnswers::then([this](QWidget* pDlg) { checkDialog(pDlg, "voice"); }, CModalDriver::dismiss())});
        w()->m_pActVoiceChoice->trigger();
        EXPECT_EQ(0, a.unexpected());
        EXPECT_TRUE(a.allUsed());
    }

    // The display panel docked, its lyrics section expanded, first with the
    // name cut to as many characters as a usual name has, then whole.
    const QSize winSize = w()->size();
    DisplayWidget* pDisplay = m_pGui->m_pDisplayWidget;
    const size_t nPract = size_t(doc().m_nPractVoice);
    doc().m_vVoiceNames[nPract] = LONG_NAME.left(20);
    pDisplay->_on_update();
    w()->m_pActShowDisplay->setChecked(true);
    settle();
    auto* pExpand = pDisplay->findChild<QToolButton*>(QStringLiteral("buLyricsExpand"));
    auto* pLyricsVoice = pDisplay->findChild<QComboBoxX*>(QStringLiteral("cbLyricsVoice"));
    ASSERT_TRUE(pExpand && pLyricsVoice);
    ASSERT_TRUE(pExpand->isVisible()) << "no lyrics section";
    QDockWidget* pDock = m_pGui->m_pDockDisplay;
    pDock->raise();
    pExpand->setChecked(true);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pLyricsVoice->isVisible(); }, HANG_LIMIT_MS));
    settle();
    const int nUsualWidth = pDock->width();
    doc().m_vVoiceNames[nPract] = LONG_NAME;
    pDisplay->_on_update(); // which folds the sections
    pExpand->setChecked(true);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pLyricsVoice->isVisible(); }, HANG_LIMIT_MS));
    settle();
    EXPECT_EQ(LONG_NAME, pLyricsVoice->currentText());
    EXPECT_TRUE(pLyricsVoice->shownText().endsWith(QChar(0x2026))) << pLyricsVoice->shownText().toStdString();
    EXPECT_EQ(winSize, w()->size());
    EXPECT_TRUE(avail().contains(placed(w()))) << rectText(w()->frameGeometry()).toStdString();
    // The list makes room for 20 average characters and "…", a little more
    // or less than those of the usual name.
    const QFontMetrics fm = pLyricsVoice->fontMetrics();
    const int nRoom = 20 * fm.averageCharWidth() + fm.horizontalAdvance(QChar(0x2026));
    EXPECT_LE(pDock->width(), nUsualWidth + std::max(0, nRoom - fm.horizontalAdvance(LONG_NAME.left(20))) + 2)
        << "the long name widened the dock";
    EXPECT_LT(pDock->width(), w()->width() / 2) << "the practice view keeps most of the window";
    EXPECT_LE(pDock->mapTo(w(), QPoint(pDock->width(), 0)).x(), w()->width()) << "the dock leaves the window";
    saveScreenshot(w()->grab().toImage(), QStringLiteral("longname_display_%1").arg(GetParam()));

    // The window at its default size keeps the practice view too.
    w()->showNormal();
    w()->resize(1060, 600);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !w()->isMaximized() && w()->size() == QSize(1060, 600); }, HANG_LIMIT_MS))
        << "not made normal: " << w()->width() << "x" << w()->height();
    settle();
    EXPECT_TRUE(pLyricsVoice->isVisible());
    EXPECT_LT(pDock->width(), w()->width() / 2) << "the practice view keeps most of the default window";
    saveScreenshot(w()->grab().toImage(), QStringLiteral("longname_display_default_%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, LongNamesOnX, ::testing::Values("de", "en"));

// The window's case in a child process on an X server of a laptop's screen
// with a window manager: dialogs are placed and framed as on a desktop. The
// tests' own process stays offscreen.
TEST(LongNames, StayWithinALaptopScreen)
{
    if (qEnvironmentVariableIsSet(LONG_NAMES_X_CHILD_ENV))
        GTEST_SKIP() << "the child runs the X server's cases only";
    CTestChild child;
    QString sWhy;
    if (!child.startX(sWhy, QStringLiteral("1366x768x24")))
        GTEST_SKIP() << sWhy.toStdString();
    CPrivateWm wm;
    if (!wm.start(child.display(), sWhy))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(LONG_NAMES_X_CHILD_ENV, QStringLiteral("1"));
    QStringList args;
    if (screenshotsEnabled())
        args << QStringLiteral("--screenshots=") + screenshotDir();
    const std::string sFail =
        child.failure(child.runCases("Languages/LongNamesOnX.*", 240000, args), 2, "the window on the laptop's screen");
    EXPECT_TRUE(sFail.empty()) << sFail;
}
