// Alt and a menu title's letter opens that menu: in English, whose texts are
// ours, no label or button of the window or of its panels takes such a
// letter away from the menu bar (Alt+W once reached the sound bar's "Wave:"
// and its slider instead of the Window menu). Every panel is shown, and each
// label and button counts whether its section is expanded or not, so the
// labels that only an expanded section or a hover strip shows count too.
// Nor do two texts seen at once share a letter (Alt+O once reached
// "Octave:" and never "Tolerance:"): there are more texts than letters, so
// a text of lesser use is left without one, and Tab reaches it.

#include "LanguageGuiTest.h"

#include "GuiTest.h"

#include <algorithm>
#include <iterator>

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace {

// The text whose letter Alt reaches, or an empty one.
QString letterText(const QWidget* pW)
{
    if (const auto* pLabel = qobject_cast<const QLabel*>(pW))
        return pLabel->text();
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pW))
        return pButton->text();
    if (const auto* pBox = qobject_cast<const QGroupBox*>(pW))
        return pBox->title();
    return QString();
}

QString letterOf(const QString& sText)
{
    return QKeySequence::mnemonic(sText).toString().toLower();
}

// Where a text lies: in a panel (by its name) or in the bars and strips
// around the view, whose hover strips count as shown.
QString placeOf(const QWidget* pW)
{
    for (const QWidget* p = pW; p; p = p->parentWidget())
        if (qobject_cast<const QDockWidget*>(p))
            return p->objectName();
    return QStringLiteral("bars");
}

// What a singer can see at once, so that Alt and a letter must reach one
// control only. The display, sound and magnifier panels share one place as
// tabs, so one of them shows at a time; the pitch panel and the floating
// overtone panel show beside each. Every section of the display panel can
// be unfolded at once, so its sections count as one.
const QStringList kShownTogether[] = {
    {"bars", "dockWidgetPitch", "dockWidgetOvertones", "dockWidgetDisplay"},
    {"bars", "dockWidgetPitch", "dockWidgetOvertones", "dockWidgetSound"},
    {"bars", "dockWidgetPitch", "dockWidgetOvertones", "dockWidgetMagnifier"},
};

// Alt and a label's letter reach its buddy: a label without one takes no
// letter.
bool takesLetter(const QWidget* pW)
{
    if (const auto* pLabel = qobject_cast<const QLabel*>(pW))
        return pLabel->buddy() != nullptr;
    return true;
}

// A text that could take a letter, whether it has one or not: a label with a
// buddy, or a button other than a tool bar's button of an action (which
// shows the action's text without its letter). Many texts are left without
// one (Tab reaches them), so these are what shows that the bars and panels
// were all looked at.
bool mayTakeLetter(const QWidget* pW)
{
    const auto* pToolButton = qobject_cast<const QToolButton*>(pW);
    return !letterText(pW).isEmpty() && takesLetter(pW) && !(pToolButton && pToolButton->defaultAction());
}

class MenuLettersTest : public MusicFontLanguageTest
{
};

} // namespace

TEST_P(MenuLettersTest, NoLabelOfTheWindowTakesAMenuTitlesLetter)
{
    showEveryPanel(QSize(1060, 600));
    k().setArea(1.0, 2.0); // the practice-area bar shows
    settle();
    saveScreenshot(w(), QStringLiteral("menu_letters_%1").arg(GetParam()));

    QMap<QString, QString> menuLetters;
    for (const QAction* pAct : w()->menuBar()->actions())
        if (!letterOf(pAct->text()).isEmpty())
            menuLetters[letterOf(pAct->text())] = pAct->text();
    EXPECT_EQ(menuLetters.size(), 7);

    int nLabels = 0;
    for (const QWidget* pW : w()->findChildren<QWidget*>()) {
        // Alt reaches what lies in the window or in a panel (docked or
        // floating); a popup or a dialog takes its letters for itself.
        const QWidget* pWindow = pW->window();
        if (pWindow != w() && !qobject_cast<const QDockWidget*>(pWindow))
            continue;
        if (mayTakeLetter(pW))
            ++nLabels;
        const QString sText = letterText(pW);
        const QString sLetter = letterOf(sText);
        if (sLetter.isEmpty())
            continue;
        EXPECT_FALSE(menuLetters.contains(sLetter))
            << "\"" << sText.toStdString() << "\" takes the letter of \"" << menuLetters[sLetter].toStdString() << "\"";
    }
    // The tool bars' buttons show their actions' texts without letters,
    // but their overflow menus show them with theirs: those that no menu
    // holds (whose letters are the menu's) keep clear of the menu bar's too.
    const auto inMenu = [](const QAction* pAct) {
        for (const QWidget* pW : pAct->associatedWidgets())
            if (qobject_cast<const QMenu*>(pW))
                return true;
        return false;
    };
    for (const QToolBar* pBar : w()->findChildren<QToolBar*>())
        for (const QAction* pAct : pBar->actions())
            EXPECT_TRUE(inMenu(pAct) || !menuLetters.contains(letterOf(pAct->text())))
                << pBar->objectName().toStdString() << ": \"" << pAct->text().toStdString()
                << "\" takes the letter of \"" << menuLetters[letterOf(pAct->text())].toStdString() << "\"";
    // The sound bar, the octave bar and the panels, with or without letters.
    EXPECT_GE(nLabels, 40);

    for (QDockWidget* pDock : w()->findChildren<QDockWidget*>()) {
        pDock->raise();
        settle();
        saveScreenshot(pDock, QStringLiteral("menu_letters_%1_%2").arg(pDock->objectName()).arg(GetParam()));
    }
}

TEST_P(MenuLettersTest, NoTwoTextsShownAtOnceShareALetter)
{
    showEveryPanel(QSize(1366, 708));
    k().setArea(1.0, 2.0);
    settle();
    saveScreenshot(w(), QStringLiteral("menu_letters_1366_%1").arg(GetParam()));

    struct Text
    {
        QString sPlace, sText;
    };
    QMultiMap<QString, Text> byLetter;
    QSet<QString> places;
    int nTexts = 0;
    for (const QWidget* pW : w()->findChildren<QWidget*>()) {
        const QWidget* pWindow = pW->window();
        if ((pWindow != w() && !qobject_cast<const QDockWidget*>(pWindow)) || !mayTakeLetter(pW))
            continue;
        ++nTexts;
        places.insert(placeOf(pW));
        const QString sLetter = letterOf(letterText(pW));
        if (!sLetter.isEmpty())
            byLetter.insert(sLetter, {placeOf(pW), letterText(pW)});
    }
    EXPECT_GE(nTexts, 40);
    // The table holds while the display, sound and magnifier panels are tabs
    // of one place.
    QStringList tabs;
    for (const QDockWidget* pTab :
         w()->tabifiedDockWidgets(w()->findChild<QDockWidget*>(QStringLiteral("dockWidgetDisplay"))))
        tabs.append(pTab->objectName());
    tabs.sort();
    EXPECT_EQ(tabs, QStringList({"dockWidgetMagnifier", "dockWidgetSound"}));
    // The bars, the pitch, overtone, display and sound panels (the magnifier
    // has no text), each in the table.
    EXPECT_GE(places.size(), 5);
    for (const QString& sPlace : places)
        EXPECT_TRUE(std::any_of(std::begin(kShownTogether), std::end(kShownTogether),
                                [&](const QStringList& group) { return group.contains(sPlace); }))
            << sPlace.toStdString() << " is in no group";

    // A pair that several groups show is named once.
    QSet<QString> named;
    for (const QStringList& group : kShownTogether)
        for (const QString& sLetter : byLetter.uniqueKeys()) {
            QList<Text> texts;
            for (const Text& t : byLetter.values(sLetter))
                if (group.contains(t.sPlace))
                    texts.append(t);
            for (int i = 0; i < texts.size(); ++i)
                for (int j = i + 1; j < texts.size(); ++j) {
                    const Text& a = texts[i];
                    const Text& b = texts[j];
                    const QString sPair = a.sPlace + a.sText + '|' + b.sPlace + b.sText;
                    if (named.contains(sPair))
                        continue;
                    named.insert(sPair);
                    ADD_FAILURE() << a.sPlace.toStdString() << " \"" << a.sText.toStdString() << "\" and "
                                  << b.sPlace.toStdString() << " \"" << b.sText.toStdString() << "\" share the letter "
                                  << sLetter.toStdString();
                }
        }
}

// The German letters are given as they are; Qt cycles through a menu title
// and a label of the same letter on a second press.
INSTANTIATE_TEST_SUITE_P(English, MenuLettersTest, ::testing::Values("en"));
