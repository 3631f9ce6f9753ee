// The overtone panel docked at the bottom of the window: its control strip
// shows while the mouse is over the panel and takes its room from the
// spectrum view, so that neither the dock nor any other dock nor the
// practice view moves when the mouse comes and goes. Docked alone, with
// every panel, and with every panel from the saved settings of an earlier
// window; in a small window and in one filling a laptop's screen, in both
// languages. Pictures before, during and after the visit with --screenshots.

#include "LanguageGuiTest.h"

#include "GuiTest.h"
#include "OvertoneControl.h"
#include "OvertoneView.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMap>
#include <QTest>
#include <QWindow>

#include <string>

namespace {

class OvertoneDockTest : public MusicFontLanguageTest
{
protected:
    // The overtone panel docked at the bottom, alone or with every panel;
    // the window kept at its size, as a window manager keeps a maximised one.
    void dock(bool bAll, const QSize& size)
    {
        m_pGui->m_pDockOvertone->setFloating(false);
        w()->m_pActShowOvertone->setChecked(true);
        if (bAll) {
            for (QAction* pAct :
                 {w()->m_pActShowMagnifier, w()->m_pActShowPitch, w()->m_pActShowSound, w()->m_pActShowDisplay})
                pAct->setChecked(true);
        }
        settle();
        waitPitchReleased();
        fitWindow(size);
    }
    // Every resize of the window holds the pitch meter at the height that
    // fits its width for a moment (as does showing its dock); its release
    // lays the window out anew, with or without the mouse in the panel.
    void waitPitchReleased()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_pGui->m_pPitchWidget->maximumHeight() == QWIDGETSIZE_MAX; }));
        settle();
    }
    void fitWindow(const QSize& size)
    {
        w()->resize(size);
        settle();
        waitPitchReleased();
    }
    // Where the window's parts lie: every shown dock and the practice view.
    std::string layout() const
    {
        QMap<QString, QRect> m;
        for (QDockWidget* pDock : w()->findChildren<QDockWidget*>())
            if (pDock->isVisible())
                m[pDock->objectName()] = pDock->geometry();
        m[QStringLiteral("central")] = w()->centralWidget()->geometry();
        m[QStringLiteral("window")] = w()->geometry();
        QString s;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            s += QStringLiteral("%1 %2,%3 %4x%5\n")
                     .arg(it.key())
                     .arg(it->x())
                     .arg(it->y())
                     .arg(it->width())
                     .arg(it->height());
        return s.toStdString();
    }
    // The mouse into the panel's view and out again into the practice view,
    // as the window system moves it.
    void moveMouseTo(QWidget* pOver)
    {
        const QPoint pt = pOver->mapTo(w(), QPoint(pOver->width() / 2, pOver->height() / 2));
        QTest::mouseMove(w()->windowHandle(), pt);
        settle();
    }
    OvertoneWidget* panel() const { return m_pGui->m_pOvertoneWidget; }

    // Three visits: nothing moves, during or after any of them; the strip
    // shows during each, above a view lowered by its height.
    void visit(const QString& sPicture)
    {
        ASSERT_TRUE(m_pGui->m_pDockOvertone->isVisible());
        ASSERT_FALSE(m_pGui->m_pDockOvertone->isFloating());
        ASSERT_EQ(Qt::BottomDockWidgetArea, w()->dockWidgetArea(m_pGui->m_pDockOvertone));
        moveMouseTo(w()->centralWidget());
        ASSERT_TRUE(panel()->getControl()->isHidden());
        const std::string before = layout();
        const int nView = panel()->getView()->height();
        if (!sPicture.isEmpty())
            saveScreenshot(w()->grab().toImage(), sPicture.arg(QStringLiteral("before")));
        for (int nPass = 1; nPass <= 3; ++nPass) {
            SCOPED_TRACE(nPass);
            moveMouseTo(panel()->getView());
            ASSERT_TRUE(panel()->getControl()->isVisible());
            EXPECT_EQ(before, layout()) << "the mouse entered";
            EXPECT_EQ(panel()->getView()->height(),
                      nView - panel()->getControl()->height() - panel()->layout()->spacing());
            if (nPass == 1 && !sPicture.isEmpty())
                saveScreenshot(w()->grab().toImage(), sPicture.arg(QStringLiteral("during")));
            moveMouseTo(w()->centralWidget());
            ASSERT_TRUE(panel()->getControl()->isHidden());
            EXPECT_EQ(before, layout()) << "the mouse left";
            EXPECT_EQ(nView, panel()->getView()->height());
        }
        if (!sPicture.isEmpty())
            saveScreenshot(w()->grab().toImage(), sPicture.arg(QStringLiteral("after")));
    }
};

const QSize SIZES[] = {QSize(1060, 600), QSize(1366, 768 - 60)};

} // namespace

TEST_P(OvertoneDockTest, WindowStaysWhileTheMouseVisitsTheDockedPanel)
{
    for (const bool bAll : {false, true}) {
        for (const QSize size : SIZES) {
            SCOPED_TRACE(testing::Message() << size.width() << (bAll ? " with every panel" : " alone"));
            m_pGui.reset();
            showWindow(size);
            importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
            ASSERT_TRUE(waitBarsAtRest());
            dock(bAll, size);
            visit(QStringLiteral("mainwindow_overtone_hover_%1_%2_%3_%4")
                      .arg(bAll ? QStringLiteral("all") : QStringLiteral("alone"))
                      .arg(size.width())
                      .arg(GetParam()));
        }
    }
}

// The docks as an earlier window left them, restored at the next start.
TEST_P(OvertoneDockTest, RestoredDockStaysWhileTheMouseVisitsThePanel)
{
    for (const QSize size : SIZES) {
        SCOPED_TRACE(size.width());
        m_pGui.reset();
        showWindow(size);
        dock(true, size);
        w()->close();
        m_pGui.reset();
        showWindow(size);
        ASSERT_TRUE(m_pGui->m_pDockPitch->isVisible());
        importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0});
        ASSERT_TRUE(waitBarsAtRest());
        fitWindow(size);
        visit(QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OvertoneDockTest, ::testing::Values("de", "en"));
