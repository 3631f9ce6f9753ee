// The status bar's fields as the window leaves full screen. A window
// manager takes a maximised window out of full screen through the normal
// state for a moment: the size grip shows there, the four fields move left
// by its width, and move back when the window is maximised again. A field
// that Qt moves by copying its old pixels within the window's buffer shows
// whatever that buffer held, stale text and no icon on an X server; each
// field that moved must be painted whole at its new place. Both languages,
// offscreen, and on an X server of the test's own with a window manager,
// where the bar as the X server shows it must be the bar as its widgets
// paint it (and is written as a picture, with --screenshots).

#include "HangLimit.h"
#include "LanguageGuiTest.h"

#include "GuiTest.h"
#include "MainStatusBar.h"
#include "PrivateWm.h"
#include "TestChild.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSizeGrip>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QWindowStateChangeEvent>

#include <memory>
#include <vector>

namespace {

const char* const STATUS_X_CHILD_ENV = "SORVANTA_STATUS_X_CHILD";

// What of a field was painted since it last moved: its own paint events
// and its children's, in the field's coordinates.
class CFieldPaints : public QObject
{
public:
    explicit CFieldPaints(QWidget* pField)
        : m_pField(pField)
        , m_pos(pField->pos())
    {
        m_pField->installEventFilter(this);
        for (QWidget* pChild : m_pField->findChildren<QWidget*>())
            pChild->installEventFilter(this);
    }
    bool moved() const { return m_bMoved; }
    QPoint from() const { return m_pos; }
    QRegion paintedSinceMove() const { return m_painted; }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pObj == m_pField && pEvent->type() == QEvent::Move) {
            m_bMoved = true;
            m_painted = QRegion();
        } else if (pEvent->type() == QEvent::Paint) {
            const QWidget* pW = static_cast<QWidget*>(pObj);
            const QPoint off = pW == m_pField ? QPoint() : pW->mapTo(m_pField, QPoint());
            m_painted += static_cast<QPaintEvent*>(pEvent)->region().translated(off);
        }
        return false;
    }

private:
    QWidget* m_pField;
    QPoint m_pos;
    bool m_bMoved = false;
    QRegion m_painted;
};

// The window shown over a template: all four fields, with the texts of a
// place in the second bar.
class StatusFieldsTest : public LanguageGuiTest
{
protected:
    void showOverTemplate()
    {
        build();
        w()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w()));
        w()->initAfterShow();
        importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
        ASSERT_EQ(1, doc().m_nPractMode);
        k().setMouseCursor(2.16);
    }
};

class StatusFieldsLeavingFullScreen : public StatusFieldsTest
{
protected:
    QList<QWidget*> fields() const
    {
        return {w()->m_pLbTime->parentWidget(), w()->m_pFrameBarBeat, w()->m_pLbPitch->parentWidget(),
                w()->m_pFrameTempo};
    }
    // The window maximised over a template (all four fields, with texts of
    // a place in the second bar) and painted.
    void showMaximised()
    {
        showOverTemplate();
        ASSERT_FALSE(HasFatalFailure());
        w()->setWindowState(Qt::WindowMaximized);
        flushPaints();
        ASSERT_TRUE(w()->m_pFrameTempo->isVisible());
        m_pGrip = w()->statusBar()->findChild<QSizeGrip*>();
        ASSERT_TRUE(m_pGrip);
        EXPECT_FALSE(m_pGrip->isVisible());
    }
    // The window manager tells the window its state, before any new frame
    // (as the window system's event does).
    void windowManagerReports(Qt::WindowStates state)
    {
        const Qt::WindowStates old = w()->windowState();
        w()->overrideWindowState(state);
        QWindowStateChangeEvent e(old);
        QCoreApplication::sendEvent(w(), &e);
    }
    // F11 twice, the second time left through the normal state as a window
    // manager does it; bPaintBetween: the normal state is painted before
    // the window is maximised again.
    void leaveFullScreenThroughNormal(bool bPaintBetween)
    {
        w()->m_pActWindFullScreen->trigger();
        ASSERT_TRUE(w()->isFullScreen());
        flushPaints();
        w()->m_pActWindFullScreen->trigger();
        ASSERT_FALSE(w()->isFullScreen());
        flushPaints();
        windowManagerReports(Qt::WindowNoState);
        if (bPaintBetween)
            flushPaints();
        else
            QCoreApplication::sendPostedEvents(); // the bar's layout, no paint
        EXPECT_TRUE(m_pGrip->isVisible());
        windowManagerReports(Qt::WindowMaximized);
        flushPaints();
        EXPECT_FALSE(m_pGrip->isVisible());
    }
    // Every field that moved on the way was painted whole after its last
    // move; true when one moved at all.
    bool expectMovedFieldsPaintedWhole(const std::vector<std::unique_ptr<CFieldPaints>>& paints, const char* szWhat)
    {
        bool bAnyMoved = false;
        for (size_t i = 0; i < paints.size(); ++i) {
            if (!paints[i]->moved())
                continue;
            bAnyMoved = true;
            const QRect rc = fields()[int(i)]->rect();
            const QRegion missed = QRegion(rc) - paints[i]->paintedSinceMove();
            EXPECT_TRUE(missed.isEmpty())
                << szWhat << ": field " << i << " moved from " << paints[i]->from().x() << " to "
                << fields()[int(i)]->x() << " and was not painted at " << missed.boundingRect().width() << " x "
                << missed.boundingRect().height() << " px";
        }
        return bAnyMoved;
    }
    // F11 twice; then the grip alone shows and hides again (the window
    // manager's normal state for a moment), painted between or only laid
    // out.
    void runCases()
    {
        ASSERT_NO_FATAL_FAILURE(showMaximised());
        {
            std::vector<std::unique_ptr<CFieldPaints>> paints;
            for (QWidget* pField : fields())
                paints.emplace_back(new CFieldPaints(pField));
            ASSERT_NO_FATAL_FAILURE(leaveFullScreenThroughNormal(true));
            EXPECT_TRUE(expectMovedFieldsPaintedWhole(paints, "F11 twice"));
        }
        struct CCase
        {
            const char* szWhat;
            bool bPaintBetween;
        };
        const CCase cases[] = {
            {"the normal state painted", true},
            {"the normal state laid out, not painted", false},
        };
        for (const CCase& c : cases) {
            std::vector<std::unique_ptr<CFieldPaints>> paints;
            for (QWidget* pField : fields())
                paints.emplace_back(new CFieldPaints(pField));
            m_pGrip->setVisible(true);
            if (c.bPaintBetween)
                flushPaints();
            else
                QCoreApplication::sendPostedEvents(); // the bar's layout, no paint
            m_pGrip->setVisible(false);
            flushPaints();
            // The grip's width is the fields' way: they did move.
            EXPECT_TRUE(expectMovedFieldsPaintedWhole(paints, c.szWhat)) << c.szWhat;
        }
    }

    QSizeGrip* m_pGrip = nullptr;
};

} // namespace

TEST_P(StatusFieldsLeavingFullScreen, MovedFieldsArePaintedWhole)
{
    if (qEnvironmentVariableIsSet(STATUS_X_CHILD_ENV))
        GTEST_SKIP() << "the X server's child runs its own cases";
    runCases();
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusFieldsLeavingFullScreen, ::testing::Values("de", "en"));

namespace {

class StatusFieldsOnX : public StatusFieldsTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(STATUS_X_CHILD_ENV))
            GTEST_SKIP() << "runs as the child of StatusBarOnScreen.FieldsStayWholeAfterFullScreenWithAWindowManager";
        StatusFieldsTest::SetUp();
    }
    QRect barRect() const
    {
        QStatusBar* pBar = w()->statusBar();
        return QRect(pBar->mapTo(w(), QPoint(0, 0)), pBar->size());
    }
    // The bar as the X server shows it.
    QImage barOnScreen() const
    {
        const QRect rc = barRect();
        return w()
            ->screen()
            ->grabWindow(w()->winId(), rc.x(), rc.y(), rc.width(), rc.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The bar as the widgets paint it now.
    QImage barRendered() const { return w()->grab(barRect()).toImage().convertToFormat(QImage::Format_RGB32); }
    bool gripVisible() const
    {
        const QSizeGrip* pGrip = w()->statusBar()->findChild<QSizeGrip*>();
        return pGrip && pGrip->isVisible();
    }
    bool waitForSize(const QSize& size, Qt::WindowState state)
    {
        return QTest::qWaitFor([&] { return w()->windowState() == state && w()->size() == size; }, HANG_LIMIT_MS);
    }
};

} // namespace

// F11 twice on a maximised window, as the window manager does it: the
// window leaves full screen through the normal state for a moment, whose
// size grip moves the fields there and back.
TEST_P(StatusFieldsOnX, FieldsStayWholeAfterFullScreenTwice)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    showOverTemplate();
    ASSERT_FALSE(HasFatalFailure());
    // Normal and smaller than the screen first, so that maximising shows
    // in the size.
    const QSize smaller = w()->screen()->availableSize() * 3 / 4;
    w()->setWindowState(Qt::WindowNoState);
    w()->resize(smaller);
    ASSERT_TRUE(waitForSize(smaller, Qt::WindowNoState))
        << "not made normal: " << w()->width() << "x" << w()->height() << " state " << int(w()->windowState());
    const QSize normal = w()->size();
    w()->setWindowState(Qt::WindowMaximized);
    // The window manager maximised it (on an X server alone its size would
    // stay).
    ASSERT_TRUE(QTest::qWaitFor([&] { return w()->isMaximized() && w()->size() != normal; }, HANG_LIMIT_MS))
        << "not maximised by the window manager: " << normal.width() << "x" << normal.height() << " -> " << w()->width()
        << "x" << w()->height() << " state " << int(w()->windowState());
    const QSize maximised = w()->size();
    ASSERT_TRUE(w()->m_pFrameTempo->isVisible());
    ASSERT_FALSE(gripVisible());

    w()->m_pActWindFullScreen->trigger();
    ASSERT_TRUE(waitForSize(w()->screen()->size(), Qt::WindowFullScreen)) << "full screen not reached";
    w()->m_pActWindFullScreen->trigger();
    ASSERT_TRUE(waitForSize(maximised, Qt::WindowMaximized)) << "maximised not reached again";
    EXPECT_FALSE(gripVisible());

    // A stale field stays until the next resize; a whole one is there as
    // soon as the X server has the last paint.
    QImage onScreen;
    const bool bSame = QTest::qWaitFor(
        [&] {
            onScreen = barOnScreen();
            return onScreen == barRendered();
        },
        5000);
    saveScreenshot(
        onScreen,
        QStringLiteral("statusbar_after_fullscreen_%1_%2").arg(qEnvironmentVariable(STATUS_X_CHILD_ENV), GetParam()));
    EXPECT_TRUE(bSame) << "the bar on the X server differs from its fields as painted (its picture: "
                          "SORVANTA_SCREENSHOTS)";
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusFieldsOnX, ::testing::Values("de", "en"));

// The X server's case in a child process on an X server with a window
// manager of its own, on a screen of the default window's size and on a
// laptop's: the tests' own process stays offscreen.
class StatusBarOnScreen : public ::testing::TestWithParam<const char*>
{
};

TEST_P(StatusBarOnScreen, FieldsStayWholeAfterFullScreenWithAWindowManager)
{
    if (qEnvironmentVariableIsSet(STATUS_X_CHILD_ENV))
        GTEST_SKIP() << "the child runs the X server's cases only";
    const char* szScreen = GetParam();
    CTestChild child;
    QString sWhy;
    if (!child.startX(sWhy, QString::fromLatin1(szScreen) + QStringLiteral("x24")))
        GTEST_SKIP() << sWhy.toStdString();
    CPrivateWm wm;
    if (!wm.start(child.display(), sWhy))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(STATUS_X_CHILD_ENV, QString::fromLatin1(szScreen));
    const std::string sFail = child.failure(child.runCases("Languages/StatusFieldsOnX.*", 120000), 2, szScreen);
    EXPECT_TRUE(sFail.empty()) << sFail;
}

INSTANTIATE_TEST_SUITE_P(Screens, StatusBarOnScreen, ::testing::Values("1060x600", "1366x768"));
