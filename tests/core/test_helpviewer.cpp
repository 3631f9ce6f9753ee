// The help viewer: its help folder and addresses, the start of one viewer
// process driven through its standard input (a stand-in "assistant" that
// logs what it receives), the clearing of its cache, and the help pages.

#include "FakeAssistant.h"
#include "GlobalConst.h"
#include "HelpTargets.h"
#include "HelpViewer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each entry must occur exactly once as an id in the German and in the English page. The tests
// below also use the size of this list, once as the exact number 18 and once as a lower bound for
// the number of headings, so a new target means changing that number too.
const QStringList ALL_TARGETS = {HELP_go_practModeFree,
                                 HELP_go_practModeSpec,
                                 HELP_go_courseVarrel,
                                 HELP_modeFree_tempo,
                                 HELP_modeFree_soundRewind_docDur,
                                 HELP_modeFree_noteWidget,
                                 HELP_modeFree_recogOpt,
                                 HELP_modeFree_overtoneWidget,
                                 HELP_modeSpec_mirMidiFileSearch,
                                 HELP_modeSpec_tempo,
                                 HELP_modeSpec_displayWidget,
                                 HELP_microphoneHints,
                                 HELP_tuning,
                                 HELP_midiFiles_alteration,
                                 HELP_midiFiles_quant,
                                 HELP_transp_instr,
                                 HELP_transp_sound_score,
                                 HELP_language};

} // namespace

// Version and language each appear twice in an address, in the namespace and in the page's file
// name, and the target becomes the fragment. Two different pairs, 1 with en and 2 with de, show
// that neither value is fixed.
TEST(HelpViewer, UrlOfATargetNamesThePageOfVersionAndLanguage)
{
    EXPECT_EQ(calcHelpUrl(1, "en", HELP_tuning),
              "qthelp://com.miradon-software.sorvanta-1-en/doc/sorvanta-1-en.html#tuning");
    EXPECT_EQ(calcHelpUrl(2, "de", HELP_language),
              "qthelp://com.miradon-software.sorvanta-2-de/doc/sorvanta-2-de.html#language");
}

// A raw "#" in a folder name would start the fragment and cut the path short there, so it has to
// be encoded as %23, just as a blank becomes %20. The third case ends its folder with a slash and
// must still give a single slash before the file name.
TEST(HelpViewer, FileAddressesKeepBlanksAndHashesOfTheFolder)
{
    struct Case
    {
        const char* szDir;
        const char* szEncoded;
    };
    const Case cases[] = {
        {"/opt/sorvanta/help", "file:///opt/sorvanta/help/sorvanta-1-de.pdf"},
        {"/home/a b/#1 Sorvanta/help", "file:///home/a%20b/%231%20Sorvanta/help/sorvanta-1-de.pdf"},
        {"/x/help/", "file:///x/help/sorvanta-1-de.pdf"},
    };
    for (const Case& c : cases) {
        // The pattern takes the version first and the language second, here giving
        // sorvanta-1-de.pdf.
        const QUrl url = calcHelpFileUrl(c.szDir, HELP_PDF_FILE.arg(1).arg("de"));
        EXPECT_TRUE(url.isLocalFile()) << c.szDir;
        EXPECT_FALSE(url.hasFragment()) << c.szDir;
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.szEncoded);
        // What a link in a label hands back parses to the same file.
        EXPECT_EQ(QUrl(url.toString(QUrl::FullyEncoded)).toLocalFile(),
                  QDir::cleanPath(QString(c.szDir) + "/sorvanta-1-de.pdf"));
    }
}

// The steps build on one another in a single folder: nothing there, then "help", then a plain file
// "help_linux", then a folder of that name. Only the last step may change the result.
TEST(HelpViewer, PlatformHelpFolderWinsWhereItExists)
{
    QTemporaryDir module;
    const QString sPlain = module.filePath("help");
    EXPECT_EQ(calcHelpDir(module.path()), sPlain); // not tested for existence
    QDir(module.path()).mkdir("help");
    EXPECT_EQ(calcHelpDir(module.path()), sPlain);
    // A file of that name is no folder of pages.
    QFile f(module.filePath("help_linux"));
    // Opening for writing is what creates the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(calcHelpDir(module.path()), sPlain);
    // The file has to go first, since mkdir cannot create a folder under a name that is taken.
    f.remove();
    QDir(module.path()).mkdir("help_linux");
    EXPECT_EQ(calcHelpDir(module.path()), module.filePath("help_linux"));
}

TEST(HelpViewer, TwoRequestsStartOneViewerAndSendTwoCommands)
{
    CFakeAssistant fake;
    QtAssistant a;
    a.setDir(fake.dir.path());
    a.setGuiLanguage("en");
    a.setCollectionFile("/x/help/sorvanta-1-en.qhc");
    ASSERT_TRUE(a.showContents());
    ASSERT_TRUE(a.showPage(calcHelpUrl(1, "en", HELP_tuning)));
    // The log is written by another process, so the lines have to be waited for, and their number
    // is asserted before they are indexed.
    const QStringList lines = fake.waitLines(3);
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith("start "));
    EXPECT_TRUE(lines[0].endsWith(" LANG=en -collectionFile /x/help/sorvanta-1-en.qhc "
                                  "-enableRemoteControl"))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], "show contents");
    EXPECT_EQ(lines[2], "setSource qthelp://com.miradon-software.sorvanta-1-en/doc/sorvanta-1-en.html#tuning");

    // Closed by the user: the next request starts it again.
    a.close();
    EXPECT_FALSE(a.isRunning());
    a.sendCommand("dropped"); // no viewer, no command
    ASSERT_TRUE(a.showIndex());
    // The log goes on across both processes: three old lines, the new start and its one command
    // make five. Had "dropped" been delivered, it would stand among them and upset the count or
    // the order.
    const QStringList more = fake.waitLines(5);
    ASSERT_EQ(more.size(), 5) << more.join('|').toStdString();
    EXPECT_TRUE(more[3].startsWith("start "));
    // Section 1 is the second word of a start line, which has to differ between the two starts.
    EXPECT_NE(more[3].section(' ', 1, 1), lines[0].section(' ', 1, 1)); // a new process
    EXPECT_EQ(more[4], "show index");
}

// No GUI language is set here, so the viewer must inherit LANG from this process. The test gives
// it a known value first, to have something definite to look for in the log.
TEST(HelpViewer, EmptyLanguageLeavesTheEnvironmentAlone)
{
    CFakeAssistant fake;
    const QByteArray saved = qgetenv("LANG");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag
    // decides between restoring and unsetting at the end.
    const bool bHad = qEnvironmentVariableIsSet("LANG");
    qputenv("LANG", "C.UTF-8");
    {
        QtAssistant a;
        a.setDir(fake.dir.path());
        a.setCollectionFile("c.qhc");
        ASSERT_TRUE(a.start());
        const QStringList lines = fake.waitLines(1);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(" LANG=C.UTF-8 ")) << lines[0].toStdString();
    } // the destructor ends the viewer
    if (bHad)
        qputenv("LANG", saved);
    else
        qunsetenv("LANG");
}

TEST(HelpViewer, CacheIsDeletedOnlyAfterTheViewerMoved)
{
    CFakeAssistant fake;
    const QString sData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_FALSE(sData.isEmpty());
    const QString sCache = sData + "/" + HELP_CACHE_DIR;
    // The ASSERT macros return without a value, so this lambda must stay void.
    auto makeCache = [&] {
        ASSERT_TRUE(QDir().mkpath(sCache));
        QFile f(sCache + "/sorvanta-1-en.qhc");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    QSettings().setValue(GLOB_SETT_KEY_LAST_ASSIST_DIR, "/an/old/place");
    makeCache();

    QtAssistant a;
    a.setDir(fake.dir.path());
    a.setCollectionFile("c.qhc");
    // Cache folder and key have to be set before start(), which does the check and stores the new
    // place.
    a.setWorkaroundCacheDir(HELP_CACHE_DIR);
    a.setWorkaroundKey(GLOB_SETT_KEY_LAST_ASSIST_DIR);
    ASSERT_TRUE(a.start());
    EXPECT_FALSE(QDir(sCache).exists()); // moved: the stale copy is gone
    EXPECT_EQ(QSettings().value(GLOB_SETT_KEY_LAST_ASSIST_DIR).toString(), fake.dir.path());

    a.close();
    makeCache();
    ASSERT_TRUE(a.start()); // same place: the viewer's cache stays
    EXPECT_TRUE(QFile::exists(sCache + "/sorvanta-1-en.qhc"));
    a.close();

    // Without a key nothing is checked nor stored.
    QSettings().setValue(GLOB_SETT_KEY_LAST_ASSIST_DIR, "/elsewhere");
    // The stored "/elsewhere" differs from the viewer's folder, so with a key this call would
    // delete the cache and overwrite the value.
    a.setWorkaroundKey(QString());
    a.workaround12050();
    EXPECT_TRUE(QDir(sCache).exists());
    EXPECT_EQ(QSettings().value(GLOB_SETT_KEY_LAST_ASSIST_DIR).toString(), "/elsewhere");
    QDir(sData + "/miradon-software").removeRecursively();
}

// The viewer here stays in the system's folder while the program moves, so
// a moved help folder alone must clear the copy as well.
TEST(HelpViewer, CacheIsDeletedAfterTheViewerOrTheHelpFolderMoved)
{
    const QString sCache = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + HELP_CACHE_DIR;
    struct Case
    {
        const char* szName;
        const char* szViewer;     // the viewer folder of this start
        const char* szCollection; // the collection of this start
        bool bDeleted;
    };
    // The rows depend on their order, because each is compared with the places stored by the row
    // before. In "other language" only the file name changes and the folder /opt/sorvanta/help
    // stays, so the copy is kept; in "program moved" the viewer stays but the help folder changes,
    // so it is deleted. The last row returns to places used earlier and still deletes, as only the
    // latest ones count.
    const Case cases[] = {
        {"first start", "/usr/lib/qt5/bin", "/opt/sorvanta/help/sorvanta-1-de.qhc", true},
        {"same places", "/usr/lib/qt5/bin", "/opt/sorvanta/help/sorvanta-1-de.qhc", false},
        {"other language", "/usr/lib/qt5/bin", "/opt/sorvanta/help/sorvanta-1-en.qhc", false},
        {"program moved", "/usr/lib/qt5/bin", "/home/u/my apps/sorvanta/help/sorvanta-1-en.qhc", true},
        {"viewer moved", "/usr/local/bin", "/home/u/my apps/sorvanta/help/sorvanta-1-en.qhc", true},
        {"both moved back", "/usr/lib/qt5/bin", "/opt/sorvanta/help/sorvanta-1-en.qhc", true},
    };
    QtAssistant a;
    a.setWorkaroundCacheDir(HELP_CACHE_DIR);
    a.setWorkaroundKey(GLOB_SETT_KEY_LAST_ASSIST_DIR);
    for (const Case& c : cases) {
        // An earlier row may have deleted the folder; mkpath also succeeds where it still exists.
        ASSERT_TRUE(QDir().mkpath(sCache));
        a.setDir(c.szViewer);
        a.setCollectionFile(c.szCollection);
        // Called directly instead of through start(), so the viewer folders in the table need not
        // hold a program.
        a.workaround12050();
        EXPECT_EQ(!QDir(sCache).exists(), c.bDeleted) << c.szName;
        EXPECT_EQ(QSettings().value(GLOB_SETT_KEY_LAST_ASSIST_DIR).toString(), c.szViewer) << c.szName;
    }
    QSettings().remove(GLOB_SETT_KEY_LAST_ASSIST_DIR);
    // Both keys are removed so that no place from these rows stays in the settings for other
    // tests.
    QSettings().remove(GLOB_SETT_KEY_LAST_ASSIST_DIR + "_help");
    QDir(sCache).removeRecursively();
}

TEST(HelpViewer, EveryTargetIsAnAnchorOfBothLanguagesPages)
{
    ASSERT_EQ(ALL_TARGETS.size(), 18);
    for (const char* lang : {"de", "en"}) {
        // The pages are read from the source folder, while the collection files checked below come
        // from the module folder, so the help has to be built before this test can pass.
        QFile f(QStringLiteral(SORVANTA_SOURCE_DIR "/help/sorvanta-%1.html").arg(lang));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << lang;
        const QString page = QString::fromUtf8(f.readAll());
        for (const QString& t : ALL_TARGETS)
            EXPECT_EQ(page.count(QStringLiteral("id=\"%1\"").arg(t)), 1) << lang << " " << t.toStdString();
        // The build made the collection and its documentation file.
        const QString sBase = QStringLiteral(SORVANTA_MODULE_DIR "/help/sorvanta-1-%1").arg(lang);
        EXPECT_TRUE(QFile::exists(sBase + ".qhc")) << lang;
        EXPECT_TRUE(QFile::exists(sBase + ".qch")) << lang;
    }
}

// The pages of both languages are one text: the same chapters and sections
// in the same order, and no link inside a page that leads nowhere.
TEST(HelpViewer, BothLanguagesPagesShareTheirOutlineAndLinksLeadToAnAnchor)
{
    // Only headings whose id directly follows the tag name count for the outline.
    const QRegularExpression reId(QStringLiteral("<h[1-6] id=\"([^\"]+)\""));
    const QRegularExpression reAnyId(QStringLiteral("\\sid=\"([^\"]+)\""));
    // The target may be empty here, unlike the ids above, so a bare "#" link is found too and
    // fails the check.
    const QRegularExpression reLink(QStringLiteral("href=\"#([^\"]*)\""));
    QStringList outlines[2];
    int nLang = 0;
    for (const char* lang : {"de", "en"}) {
        QFile f(QStringLiteral(SORVANTA_SOURCE_DIR "/help/sorvanta-%1.html").arg(lang));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << lang;
        const QString page = QString::fromUtf8(f.readAll());
        for (auto it = reId.globalMatch(page); it.hasNext();)
            outlines[nLang] << it.next().captured(1);
        QStringList ids;
        for (auto it = reAnyId.globalMatch(page); it.hasNext();)
            ids << it.next().captured(1);
        // removeDuplicates returns how many entries it removed, so 0 means that each id is unique
        // in its page.
        EXPECT_EQ(ids.removeDuplicates(), 0) << lang;
        int nLinks = 0;
        for (auto it = reLink.globalMatch(page); it.hasNext(); ++nLinks) {
            const QString sTarget = it.next().captured(1);
            EXPECT_TRUE(ids.contains(sTarget)) << lang << " #" << sTarget.toStdString();
        }
        // Guards the loop above, which would pass without checking anything if the pattern found
        // no links.
        EXPECT_GT(nLinks, 10) << lang;
        ++nLang;
    }
    // The lists are compared in order, so headings need the same ids in both languages, whatever
    // their visible text.
    EXPECT_EQ(outlines[0], outlines[1]);
    // Two empty outlines would be equal as well; this demands more headings than there are
    // targets, at least 19 for 18.
    EXPECT_GT(outlines[0].size(), ALL_TARGETS.size());
}
