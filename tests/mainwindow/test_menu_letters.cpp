// Alt and a menu title's letter opens that menu: in English, whose texts are
// ours, no label or button of the window or of its panels takes such a
// letter away from the menu bar (Alt+W once reached the sound bar's "Wave:"
// and its slider instead of the Window menu). Every panel is shown, and each
// label and button counts whether its section is expanded or not, so the
// labels that only an expanded section or a hover strip shows count too.

#include "LanguageGuiTest.h"

#include "GuiTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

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

// Which texts a singer sees at once, so that Alt and a letter must reach
// one control only. The bars and strips around the view are always there
// (their hover strips count as shown); the pitch panel's tolerance strip lies
// beside them. Each panel is one group of its own: the display, sound and
// magnifier panels share one place as tabs, and the overtone panel floats.
// A panel's texts may share a letter with the bars: there are more texts
// than the 19 letters that the menu bar leaves, and a second Alt and the
// same letter moves on to the other control (Qt cycles through the shown
// controls of one letter and focuses them without pressing them).
QString groupOf(const QWidget* pW)
{
    for (const QWidget* p = pW; p; p = p->parentWidget())
        if (qobject_cast<const QDockWidget*>(p))
            return p->objectName() == QLatin1String("dockWidgetPitch") ? QStringLiteral("bars") : p->objectName();
    return QStringLiteral("bars");
}

// The display panel alone holds 20 texts: there, only the texts of one
// section must differ from each other and from the section titles, which
// always show; two sections opened together may share a letter. Its
// sections are folded at first: the outermost folded part names one.
QString sectionOf(const QWidget* pW)
{
    QString sSection;
    for (const QWidget* p = pW; p && !qobject_cast<const QDockWidget*>(p); p = p->parentWidget())
        if (p->isHidden())
            sSection = p->objectName().isEmpty() ? QString::number(quintptr(p)) : p->objectName();
    return sSection;
}

// Alt and a label's letter reach its buddy: a label without one takes no
// letter.
bool takesLetter(const QWidget* pW)
{
    if (const auto* pLabel = qobject_cast<const QLabel*>(pW))
        return pLabel->buddy() != nullptr;
    return true;
}

class MenuLettersTest : public MusicFontLanguageTest
{
};

} // namespace

TEST_P(MenuLettersTest, NoLabelOfTheWindowTakesAMenuTitlesLetter)
{
    showEveryPanel(QSize(1060, 600));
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
        const QString sText = letterText(pW);
        const QString sLetter = letterOf(sText);
        if (sLetter.isEmpty())
            continue;
        ++nLabels;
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
    // The sound bar, the octave bar and the panels.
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

    struct Text
    {
        QString sGroup, sSection, sText;
    };
    QMultiMap<QString, Text> byLetter;
    for (const QWidget* pW : w()->findChildren<QWidget*>()) {
        const QWidget* pWindow = pW->window();
        if (pWindow != w() && !qobject_cast<const QDockWidget*>(pWindow))
            continue;
        const QString sText = letterText(pW);
        const QString sLetter = letterOf(sText);
        if (sLetter.isEmpty() || !takesLetter(pW))
            continue;
        const QString sGroup = groupOf(pW);
        byLetter.insert(sLetter,
                        {sGroup, sGroup == QLatin1String("dockWidgetDisplay") ? sectionOf(pW) : QString(), sText});
    }
    EXPECT_GE(byLetter.size(), 40);
    for (const QString& sLetter : byLetter.uniqueKeys()) {
        const QList<Text> texts = byLetter.values(sLetter);
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const Text& a = texts[i];
                const Text& b = texts[j];
                const bool bApart = a.sSection != b.sSection && !a.sSection.isEmpty() && !b.sSection.isEmpty();
                EXPECT_TRUE(a.sGroup != b.sGroup || bApart)
                    << a.sGroup.toStdString() << ": \"" << a.sText.toStdString() << "\" and \"" << b.sText.toStdString()
                    << "\" share the letter " << sLetter.toStdString();
            }
    }
}

// The German letters are given as they are; Qt cycles through a menu title
// and a label of the same letter on a second press.
INSTANTIATE_TEST_SUITE_P(English, MenuLettersTest, ::testing::Values("en"));
