// The sound set-up wizard's picture of the help menu shows the window's real
// help menu: its entries, separators and shortcuts in order, per language.

#include "GuiFixture.h"
#include "LanguageGuiTest.h"

#include "../../resources/gui/HelpMenuEntries.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <iterator>

namespace {

class HelpMenuPictureTest : public LanguageGuiTest
{
};

// A menu entry as the picture draws it: the text without mnemonic marks,
// then its shortcut; a separator is empty.
QString entryText(const QString& sText, const QString& sShortcut)
{
    if (sText.isEmpty())
        return QString();
    QString s = sText;
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&');
    return s + " | " + sShortcut;
}

} // namespace

TEST_P(HelpMenuPictureTest, WizardPictureShowsTheWindowsHelpMenu)
{
    build();
    QMenu* pHelp = nullptr;
    for (QAction* a : w()->menuBar()->actions())
        if (a->menu())
            pHelp = a->menu(); // the last menu of the bar
    ASSERT_NE(pHelp, nullptr);
    QStringList real;
    for (QAction* a : pHelp->actions())
        real << (a->isSeparator() ? QString() : entryText(a->text(), a->shortcut().toString(QKeySequence::NativeText)));

    const bool bDe = QString(GetParam()) == "de";
    const HelpMenuEntry* pDrawn = bDe ? HELP_MENU_DE : HELP_MENU_EN;
    const int n = bDe ? int(std::size(HELP_MENU_DE)) : int(std::size(HELP_MENU_EN));
    QStringList drawn;
    for (int i = 0; i < n; ++i)
        drawn << entryText(QString::fromUtf8(pDrawn[i].szText), QString::fromUtf8(pDrawn[i].szShortcut));
    EXPECT_EQ(drawn, real);

    const QPixmap pic(QStringLiteral(":/gui/images/helpMenuGo_%1.png").arg(GetParam()));
    ASSERT_FALSE(pic.isNull());
    EXPECT_GE(pic.height(), 20 * 10); // one line for each of the ten commands
    // Every entry fits, text and shortcut (drawn from x 26, 13 pixels high).
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    const QFontMetrics fm(font);
    for (int i = 0; i < n; ++i) {
        const QString sText = QString::fromUtf8(pDrawn[i].szText), sKey = QString::fromUtf8(pDrawn[i].szShortcut);
        const int nNeed = 26 + fm.horizontalAdvance(sText) + (sKey.isEmpty() ? 0 : 16 + fm.horizontalAdvance(sKey));
        EXPECT_LE(nNeed, pic.width() - 8) << qPrintable(sText);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpMenuPictureTest, ::testing::Values("de", "en"));
