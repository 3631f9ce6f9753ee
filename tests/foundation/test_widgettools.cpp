// Widget and dialog helpers: remembering file dialogs and tab pages in the
// settings store, combo-box data, actions by data, the menu time lock, the
// screen restriction and the small constructors.
#include "Clock.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "WidgetTools.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWizard>
#include <gtest/gtest.h>

namespace {
// Creates an empty file; the destructor of f closes it. A failed ASSERT_TRUE here leaves only this
// helper, and the calling test runs on.
void touch(const QString& sPath)
{
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(WidgetTools, FileDialogsStartInTheRememberedFolderAndRememberTheNewOne)
{
    CTestSettings store;
    QTemporaryDir a, b;
    touch(a.path() + "/one.sorvt");
    touch(b.path() + "/two.sorvt");
    // The blocks share this key. The second one relies on the folder that the first one stored;
    // the later ones set the key themselves.
    const QString sKey = "gui/lastFileDocDlgDir";

    // Nothing remembered: the default folder; the chosen file's folder is kept.
    {
        // The driver has to exist before the call, which returns only once the dialog has been
        // answered.
        CModalDriver drv(CModalDriver::chooseFile(a.path() + "/one.sorvt"));
        EXPECT_EQ(openFileDlgRememb(nullptr, "Öffnen", "", "*", sKey, b.path()), a.path() + "/one.sorvt");
        // For a file dialog the driver's text is the folder it started in. The file is chosen from
        // the other folder, so the start (b) and the folder stored afterwards (a) can be told
        // apart.
        EXPECT_EQ(drv.text(), b.path());
        EXPECT_EQ(QSettings().value(sKey).toString(), a.path());
    }
    // Remembered folder; cancelling changes nothing.
    {
        CModalDriver drv(CModalDriver::dismiss());
        EXPECT_EQ(openFileDlgRememb(nullptr, "Öffnen", "", "*", sKey, b.path()), QString());
        EXPECT_EQ(drv.text(), a.path());
        EXPECT_EQ(QSettings().value(sKey).toString(), a.path());
    }
    // An absolute file name is the start; the remembered folder is neither
    // read nor tested, but the result is still stored.
    {
        QSettings().setValue(sKey, "/no/such/folder");
        CModalDriver drv(CModalDriver::chooseFile(b.path() + "/two.sorvt"));
        openFileDlgRememb(nullptr, "Öffnen", b.path() + "/two.sorvt", "*", sKey, a.path());
        EXPECT_EQ(drv.text(), b.path());
        EXPECT_EQ(QSettings().value(sKey).toString(), b.path());
    }
    // A remembered folder that vanished gives way to the default folder...
    {
        QSettings().setValue(sKey, a.path() + "/gone");
        CModalDriver drv(CModalDriver::dismiss());
        // A relative name, unlike the absolute one above, does not decide the folder, so the
        // remembered one is looked at and found missing.
        saveFileDlgRememb(nullptr, "Speichern", "neu.sorvt", "*", sKey, b.path());
        EXPECT_EQ(drv.text(), b.path());
    }
    // ...unless that is ".", when the missing folder is passed as it is.
    {
        const QString sGone = a.path() + "/gone";
        QSettings().setValue(sKey, sGone);
        CModalDriver drv(CModalDriver::dismiss());
        saveFileDlgRememb(nullptr, "Speichern", "", "*", sKey, ".");
        EXPECT_TRUE(drv.handled());
        EXPECT_NE(drv.text(), b.path());
    }
}

TEST(WidgetTools, RemembersTheOpenTabPageByItsObjectName)
{
    CTestSettings store;
    QTabWidget tab;
    tab.setObjectName("tabMain");
    for (const char* name : {"pageA", "pageB", "pageC"}) {
        auto* p = new QWidget;
        p->setObjectName(name);
        tab.addTab(p, name);
    }
    tab.setCurrentIndex(2);
    // With an empty second argument the key is the prefix plus the tab widget's object name. The
    // value is the page's object name, not its index, so it does not depend on the order of the
    // pages.
    saveTabWidgetPage(&tab, "", "gui/dialogs/NoteSettingsDlg/");
    EXPECT_EQ(QSettings().value("gui/dialogs/NoteSettingsDlg/tabMain").toString(), "pageC");
    // Stored page 2, current page 0 and default page 1 all differ, so the result tells which of
    // them was used.
    tab.setCurrentIndex(0);
    restoreTabWidgetPage(&tab, "", "gui/dialogs/NoteSettingsDlg/", 1);
    EXPECT_EQ(tab.currentIndex(), 2);

    QSettings().setValue("gui/dialogs/NoteSettingsDlg/tabMain", "pageGone");
    restoreTabWidgetPage(&tab, "", "gui/dialogs/NoteSettingsDlg/", 1);
    EXPECT_EQ(tab.currentIndex(), 1);

    // No key at all: nothing stored, the default page.
    QTabWidget anon;
    anon.addTab(new QWidget, "x");
    anon.addTab(new QWidget, "y");
    saveTabWidgetPage(&anon, "", "");
    // The one key is still that of tabMain, so saving without a name wrote nothing.
    EXPECT_TRUE(QSettings().allKeys().size() == 1);
    restoreTabWidgetPage(&anon, "", "", 1);
    EXPECT_EQ(anon.currentIndex(), 1);
}

TEST(WidgetTools, ComboBoxDataAndTips)
{
    QComboBox combo;
    // Each entry gets its index as data: 0, 1, 2. The separator counts as an item too (index 3),
    // which puts "Eigen" at 4 and the count at 5.
    fillComboBox(&combo, {"Dur", "Moll", "dur"});
    addSeparator(&combo);
    combo.addItem("Eigen", QString("Abc"));
    ASSERT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.itemData(1).toInt(), 1);
    EXPECT_EQ(combo.itemIcon(0).isNull(), true);

    QSignalSpy spy(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
    setCurrentData(&combo, 2, false);
    EXPECT_EQ(combo.currentIndex(), 2);
    // The last argument decides what happens when the data is missing: false keeps the selection,
    // true clears it to -1.
    setCurrentData(&combo, 7, false); // missing: stays
    EXPECT_EQ(combo.currentIndex(), 2);
    setCurrentData(&combo, QString("abc"), true); // case-sensitive: missing, cleared
    EXPECT_EQ(combo.currentIndex(), -1);
    // With nothing selected, the second argument comes back as the default.
    EXPECT_EQ(getCurrentData(&combo, 99).toInt(), 99);
    setCurrentData(&combo, QString("Abc"), true);
    EXPECT_EQ(combo.currentIndex(), 4);
    const int nSignals = spy.count();
    combo.blockSignals(false);
    // The index goes from 4 to 0 without a signal. The count is compared with nSignals because the
    // earlier changes were counted by the spy.
    setCurrentDataBL(&combo, 0, false);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(spy.count(), nSignals);
    EXPECT_FALSE(combo.signalsBlocked());
    combo.blockSignals(true);
    setCurrentDataBL(&combo, 1, false);
    EXPECT_TRUE(combo.signalsBlocked()); // the earlier state comes back

    QWidget w;
    setToolAndStatusTip(&w, "Tipp");
    EXPECT_EQ(w.toolTip(), "Tipp");
    EXPECT_EQ(w.statusTip(), "Tipp");
    setStyleColor(&w, QColor(255, 0, 0, 10));
    // The alpha of 10 is dropped; only red, green and blue reach the style sheet.
    EXPECT_EQ(w.styleSheet(), "color: #ff0000;");
    setStyleBackground(&w, QColor(0, 0, 255));
    // Each call replaces the whole style sheet, so the text color set before is gone.
    EXPECT_EQ(w.styleSheet(), "background: #0000ff;");
}

TEST(WidgetTools, ActionsShortcutsLabelsAndWizardPages)
{
    QActionGroup group(nullptr);
    QAction* a = group.addAction("a");
    QAction* b = group.addAction("b");
    QAction* c = group.addAction("c");
    a->setData(1);
    b->setData(2);
    c->setData(2);
    // Both b and c carry 2: the first match in the group's order wins. Data that no action carries
    // gives null.
    EXPECT_EQ(findGroupAction(&group, 2), b);
    EXPECT_EQ(findGroupAction(&group, 3), nullptr);

    QWidget w;
    QShortcut* sc = addHelpShortcut(&w, nullptr, nullptr);
    EXPECT_EQ(sc->parent(), &w);
    EXPECT_EQ(sc->key(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(sc->context(), Qt::WindowShortcut);

    QPixmap pm(40, 20);
    // The label comes without a parent, so the caller owns it. A size of -1 sets no maximum and
    // leaves Qt's own limit.
    std::unique_ptr<QLabel> l1(createPixmapLabel(pm, QSize(-1, -1)));
    EXPECT_EQ(l1->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(l1->hasScaledContents());
    EXPECT_EQ(l1->alignment(), Qt::AlignCenter);
    EXPECT_EQ(l1->parent(), nullptr);
    std::unique_ptr<QLabel> l2(createPixmapLabel(pm, QSize(30, 10)));
    EXPECT_EQ(l2->maximumSize(), QSize(30, 10));

    QWizard wiz;
    auto* p1 = new QWizardPage;
    auto* p2 = new QWizardPage;
    wiz.setPage(5, p1);
    wiz.setPage(9, p2);
    // The result is the id given to setPage, not the position: p2 is the second page but has id 9.
    // A page outside the wizard gives -1.
    EXPECT_EQ(getPageId(&wiz, p2), 9);
    QWizardPage other;
    EXPECT_EQ(getPageId(&wiz, &other), -1);
}

TEST(WidgetTools, RestrictsRectanglesToTheScreen)
{
    QWidget w;
    const QRect A = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(restrictRectangleToScreen(QPoint(A.left() + 10, A.top() + 10), QSize(50, 50), &w),
              QPoint(A.left() + 10, A.top() + 10));
    // QRect::right() is the last column inside the rectangle, so a width of 50 ending there starts
    // 49 to the left of it; likewise 39 for the height of 40.
    EXPECT_EQ(restrictRectangleToScreen(QPoint(A.right(), A.bottom()), QSize(50, 40), &w),
              QPoint(A.right() - 49, A.bottom() - 39));
    EXPECT_EQ(restrictRectangleToScreen(QPoint(A.left() - 30, A.top() - 5), QSize(50, 40), &w), A.topLeft());
    // Larger than the screen: it overhangs to the top and left.
    const QPoint big = restrictRectangleToScreen(QPoint(0, 0), A.size() + QSize(100, 60), &w);
    // The right and bottom edges win over the left and top ones: 100 too wide and 60 too high
    // moves the corner by just that much beyond the screen's.
    EXPECT_EQ(big, A.topLeft() - QPoint(100, 60));
}

TEST(WidgetTools, MenuTimeLockCountsFromTheClosing)
{
    CFakeClock clock(500.0);
    QWidget button;
    resizeWidget(&button, QSize(60, 20));
    QMenu menu;
    menu.addAction("Eins");

    int nShown = 0;
    auto show = [&] {
        // The callback runs only if a menu really opens, so nShown stays as it is when the lock
        // refuses the call.
        CModalDriver drv(
            [&](QWidget* w) {
                ++nShown;
                // Advancing the clock while the menu is open sets the opening (500.0) apart from
                // the closing (501.0).
                clock.advance(1.0); // the menu stays open for a second
                w->close();
            },
            200);
        execWidgetMenuTimeLock(&button, &menu, true, 2);
    };
    show();
    EXPECT_EQ(nShown, 1); // closed at 501.0
    clock.set(501.1);
    // Counted from the opening, 1.1 s would have passed, more than the 0.25 s that suffice below;
    // the refusal shows that the closing counts.
    show();
    EXPECT_EQ(nShown, 1); // 0.1 s after the closing
    clock.set(501.25);
    show();
    EXPECT_EQ(nShown, 2);
}
