// The help menu's commands in each language: contents and index reach the
// help viewer as its commands, the getting-started entries and the search
// for templates open the page of this language at their targets, and the
// PDF manual goes to the desktop as a local file in the help folder.

#include "GuiFixture.h"
#include "LanguageGuiTest.h"

#include "HelpTargets.h"
#include "HelpViewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QUrl>

namespace {

// Takes the addresses the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void open(const QUrl& url) { m_urls << url; }
};

class HelpCommandsTest : public LanguageGuiTest
{
protected:
    // The fixture's stand-in viewer: only the commands it received.
    QStringList waitLog(int n) const { return m_fakeAssist.waitLines(n, true); }
    QList<QAction*> helpCommands() const
    {
        QMenu* pHelp = nullptr;
        for (QAction* a : w()->menuBar()->actions())
            if (a->menu())
                pHelp = a->menu(); // the last menu of the bar
        QList<QAction*> v;
        if (pHelp)
            for (QAction* a : pHelp->actions())
                if (!a->isSeparator())
                    v << a;
        return v;
    }
};

} // namespace

TEST_P(HelpCommandsTest, HelpMenuOpensThePagesAndTheManualOfTheLanguage)
{
    build();
    const QString sLang = GetParam();
    const QList<QAction*> cmds = helpCommands();
    ASSERT_EQ(cmds.size(), 10);

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    cmds[2]->trigger(); // the PDF manual
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.m_urls.size(), 1);
    const QUrl pdf = catcher.m_urls[0];
    EXPECT_TRUE(pdf.isLocalFile());
    EXPECT_EQ(pdf.fileName(), QStringLiteral("sorvanta-1-%1.pdf").arg(sLang));
    EXPECT_EQ(pdf.toLocalFile(), k().getHelp()->helpDir() + QStringLiteral("/sorvanta-1-%1.pdf").arg(sLang));

    // Contents, index, the three getting-started pages, the template search.
    for (int i : {0, 1, 3, 4, 5, 6})
        cmds[i]->trigger();
    const QStringList expected = {
        "show contents",
        "show index",
        "setSource " + calcHelpUrl(1, sLang, HELP_go_practModeFree),
        "setSource " + calcHelpUrl(1, sLang, HELP_go_practModeSpec),
        "setSource " + calcHelpUrl(1, sLang, HELP_go_courseVarrel),
        "setSource " + calcHelpUrl(1, sLang, HELP_modeSpec_mirMidiFileSearch),
    };
    EXPECT_EQ(waitLog(6), expected);
    EXPECT_TRUE(k().getHelp()->viewer()->collectionFile().endsWith(QStringLiteral("/sorvanta-1-%1.qhc").arg(sLang)));
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpCommandsTest, ::testing::Values("de", "en"));

#include "test_help_commands.moc"
