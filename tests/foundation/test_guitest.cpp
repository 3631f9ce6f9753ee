// The GUI test harness itself: rendering, repaint regions, seams and the
// driver of modal boxes and menus, which every later widget test relies on.
#include "Clock.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "KeyTools.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Left half red, right half blue; remembers the regions it was asked to paint.
class TwoColourWidget : public QWidget
{
public:
    std::vector<QRect> painted;

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        painted.push_back(pEvent->rect());
        QPainter p(this);
        p.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
    }
};

} // namespace

TEST(GuiHarness, RendersHiddenWidgetIntoArgb32AtRatioOne)
{
    TwoColourWidget w;
    const QImage img = renderWidget(&w, QSize(40, 10));
    ASSERT_EQ(img.size(), QSize(40, 10));
    EXPECT_EQ(img.format(), QImage::Format_ARGB32);
    EXPECT_EQ(img.devicePixelRatio(), 1.0);
    EXPECT_TRUE(sameColor(pixelAt(img, 5, 5), Qt::red));
    EXPECT_TRUE(sameColor(pixelAt(img, 35, 5), Qt::blue));

    w.painted.clear();
    const QImage part = renderWidgetRegion(&w, QRegion(20, 0, 10, 10));
    ASSERT_EQ(w.painted.size(), 1u);
    EXPECT_EQ(w.painted[0], QRect(20, 0, 10, 10));
    EXPECT_TRUE(sameColor(pixelAt(part, 25, 5), Qt::blue));
    EXPECT_EQ(pixelAt(part, 5, 5).alpha(), 0); // outside the region: untouched
}

TEST(GuiHarness, RecordsTheRegionsOfRepaints)
{
    TwoColourWidget w;
    ASSERT_TRUE(showWidget(&w, QSize(100, 20)));
    CPaintRecorder rec(&w);
    w.update(QRect(10, 0, 5, 20));
    w.update(QRect(60, 0, 5, 20));
    flushPaints();
    EXPECT_GE(rec.count(), 1);
    EXPECT_EQ(rec.united(), QRegion(10, 0, 5, 20) + QRegion(60, 0, 5, 20));
    rec.clear();
    flushPaints();
    EXPECT_EQ(rec.count(), 0);
}

// A recorder may outlive its widget (a widget deleted by the code under test).
TEST(GuiHarness, RecorderOutlivesItsWidget)
{
    auto pWidget = std::make_unique<TwoColourWidget>();
    ASSERT_TRUE(showWidget(pWidget.get(), QSize(100, 20)));
    CPaintRecorder rec(pWidget.get());
    pWidget->update();
    flushPaints();
    EXPECT_GE(rec.count(), 1);
    pWidget.reset();
    EXPECT_GE(rec.count(), 1); // what it recorded stays; its end touches no widget
}

TEST(GuiHarness, FakeClockAndModifiersReplaceTheRealOnesWhileTheyLive)
{
    {
        CFakeClock clock(50.0);
        EXPECT_EQ(getTickSecs(), 50.0);
        clock.advance(0.25);
        EXPECT_EQ(getTickSecs(), 50.25);
        clock.set(3.0);
        EXPECT_EQ(getTickSecs(), 3.0);
    }
    const double t0 = getTickSecs();
    EXPECT_GT(t0, 0.0);
    EXPECT_LT(t0, 1e5); // the real clock: seconds since start

    {
        CFakeModifiers mods(Qt::ControlModifier);
        EXPECT_EQ(queryKeyboardModifiersX(), Qt::KeyboardModifiers(Qt::ControlModifier));
        mods.set(Qt::ShiftModifier | Qt::AltModifier);
        EXPECT_EQ(queryKeyboardModifiersX(), Qt::ShiftModifier | Qt::AltModifier);
        mods.set(Qt::NoModifier);
        EXPECT_EQ(queryKeyboardModifiersX(), Qt::KeyboardModifiers(Qt::NoModifier));
    }
}

TEST(GuiHarness, EachTestGetsItsOwnSettingsStore)
{
    QString sFirstFile;
    {
        CTestSettings store;
        QSettings().setValue("gui/x", 7);
        sFirstFile = store.fileName();
        EXPECT_TRUE(sFirstFile.startsWith(store.folder()));
        EXPECT_EQ(QSettings().value("gui/x").toInt(), 7);
    }
    CTestSettings store;
    EXPECT_FALSE(QSettings().contains("gui/x"));
    EXPECT_NE(store.fileName(), sFirstFile);
}

TEST(GuiHarness, DrivesMessageBoxesMenusAndFileDialogs)
{
    {
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::No));
        const auto res = QMessageBox::question(nullptr, "Frage", "Wirklich?");
        EXPECT_EQ(res, QMessageBox::No);
        EXPECT_TRUE(drv.handled());
        EXPECT_FALSE(drv.failed());
        EXPECT_EQ(drv.windowTitle(), "Frage");
        EXPECT_EQ(drv.text(), "Wirklich?");
    }
    {
        QMenu menu;
        menu.addAction("&Eins");
        QAction* pTwo = menu.addAction("Zwei");
        CModalDriver drv(CModalDriver::triggerMenuText("Zwei"));
        EXPECT_EQ(menu.exec(QPoint(0, 0)), pTwo);
        EXPECT_TRUE(drv.handled());
        CModalDriver drv2(CModalDriver::dismiss());
        EXPECT_EQ(menu.exec(QPoint(0, 0)), nullptr);
        EXPECT_TRUE(drv2.handled());
    }
    {
        QTemporaryDir dir;
        const QString sPath = dir.path() + "/song.sorvt";
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        CModalDriver drv(CModalDriver::chooseFile(sPath));
        const QString sGot = QFileDialog::getOpenFileName(nullptr, "Öffnen", dir.path(), QString(), nullptr,
                                                          QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(sGot, sPath);
        EXPECT_EQ(drv.text(), dir.path()); // the folder the dialog opened in
    }
}

// The file dialogs the program opens through the static functions, without
// asking for Qt's own: the test main makes them widgets the driver can answer.
TEST(GuiHarness, DrivesTheStaticFileDialogs)
{
    QTemporaryDir dir;
    const QString sOld = dir.path() + "/old.sorvt";
    QFile f(sOld);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    struct Case
    {
        const char* szName;
        bool bSave;
        QString sChoice;
        QString sResult; // what the dialog returns
        bool bFailed;
    };
    const std::vector<Case> cases = {
        {"open an existing file", false, sOld, sOld, false},
        {"open a missing file", false, dir.path() + "/missing.sorvt", QString(), true},
        {"save a new file", true, dir.path() + "/new.sorvt", dir.path() + "/new.sorvt", false},
        {"save over a file", true, sOld, sOld, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The name field has the focus, as in the active dialog of a user.
        const CModalDriver::Handler choose = CModalDriver::chooseFile(c.sChoice);
        CModalDriver drv([&choose](QWidget* w) {
            QApplication::setActiveWindow(w);
            if (auto* pEdit = w->findChild<QLineEdit*>("fileNameEdit"))
                pEdit->setFocus();
            choose(w);
        });
        const QString sGot = c.bSave ? QFileDialog::getSaveFileName(nullptr, "Speichern", dir.path(), "*.sorvt")
                                     : QFileDialog::getOpenFileName(nullptr, "Öffnen", dir.path(), "*.sorvt");
        EXPECT_TRUE(drv.handled());
        EXPECT_EQ(drv.className(), "QFileDialog");
        EXPECT_EQ(sGot, c.sResult);
        EXPECT_EQ(drv.failed(), c.bFailed);
    }
}

TEST(GuiHarness, ModalDriverNeverLeavesATestHanging)
{
    // A handler that leaves the box open: the driver closes it and reports.
    {
        CModalDriver drv([](QWidget*) {});
        QMessageBox::information(nullptr, "Info", "offen");
        EXPECT_TRUE(drv.handled());
        EXPECT_TRUE(drv.failed());
    }
    // Nothing opens: the driver gives up after its timeout.
    {
        CModalDriver drv(CModalDriver::dismiss(), 20);
        QElapsedTimer t;
        t.start();
        while (!drv.failed() && t.elapsed() < HANG_LIMIT_MS)
            QCoreApplication::processEvents();
        EXPECT_TRUE(drv.failed());
        EXPECT_FALSE(drv.handled());
    }
}
