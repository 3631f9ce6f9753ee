// The help as the user gets it: Qt Assistant itself, under an Xvfb of the
// test's own, opens the built collection through our viewer at a help
// target. The test reads the viewer's window title, the page the viewer
// keeps as shown when the user quits it (in its cache copy of the
// collection, which also shows where that cache lies), and that page's
// title; the viewer's copy follows the help when the program moves. It
// leaves pictures of the viewer in build/screenshots. And the
// PDF manuals the build prints from the same pages.

#include "GlobalConst.h"
#include "HelpTargets.h"
#include "HelpViewer.h"
#include "PrivateXvfb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString HELP_DIR = QStringLiteral(SORVANTA_MODULE_DIR "/help");

// A tool's standard output, trimmed; empty when it failed.
QString run(const QString& sProgram, const QStringList& args)
{
    QProcess p;
    p.start(sProgram, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The viewer's window, waited for while the viewer runs: how soon it comes
// depends on the machine (on a busy one it took up to 16 s where it
// otherwise takes two). Empty when the viewer ended without one, or when
// none came within HANG_MS (it hangs).
const int HANG_MS = 120000;
QString waitForViewerWindow(const QtAssistant& viewer)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < HANG_MS) {
        const bool bRunning = viewer.isRunning();
        const QString sIds = run("xdotool", {"search", "--onlyvisible", "--class", "assistant"});
        if (!sIds.isEmpty())
            return sIds.section('\n', 0, 0);
        if (!bRunning)
            break;
        QTest::qWait(100);
    }
    return QString();
}

// A visible window of the viewer with this title (plain words), waited for
// like its main window; with bShown false, waits until there is none (empty
// then).
QString waitForWindow(const QtAssistant& viewer, const QString& sTitle, bool bShown = true)
{
    QElapsedTimer t;
    t.start();
    QString sIds;
    while (t.elapsed() < HANG_MS && viewer.isRunning()) {
        sIds = run("xdotool", {"search", "--onlyvisible", "--name", "^" + sTitle + "$"});
        if (sIds.isEmpty() != bShown)
            break;
        QTest::qWait(100);
    }
    return sIds.section('\n', 0, 0);
}

// Whether the viewer runs, else how it ended and what it wrote: for the
// message of a check that failed because the viewer was gone.
std::string viewerState(const QtAssistant& viewer)
{
    if (viewer.isRunning())
        return "the viewer runs";
    const QProcess& p = viewer.process();
    // A crash's exit code is the signal that ended it.
    const QString sEnd = p.exitStatus() == QProcess::CrashExit
                             ? QStringLiteral("crashed by signal %1").arg(p.exitCode())
                             : QStringLiteral("ended with exit code %1").arg(p.exitCode());
    return QStringLiteral("the viewer %1; its output: \"%2\"")
        .arg(sEnd, QString::fromLocal8Bit(viewer.output()).trimmed())
        .toStdString();
}

// One value of an SQLite file of Qt's help system (collection or documentation file).
QString queryText(const QString& sFile, const QString& sSql, const QString& sArg)
{
    QString sResult;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "helpTest");
        db.setDatabaseName(sFile);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(sSql);
            q.addBindValue(sArg);
            if (q.exec() && q.next())
                sResult = QString::fromUtf8(q.value(0).toByteArray());
        }
    }
    QSqlDatabase::removeDatabase("helpTest");
    return sResult;
}

// Sets a variable for the test's lifetime; the old value comes back after.
class EnvGuard
{
public:
    EnvGuard(const char* szName, const QByteArray& value)
        : m_szName(szName)
        , m_bHad(qEnvironmentVariableIsSet(szName))
        , m_old(qgetenv(szName))
    {
        qputenv(szName, value);
    }
    ~EnvGuard()
    {
        if (m_bHad)
            qputenv(m_szName, m_old);
        else
            qunsetenv(m_szName);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_szName;
    bool m_bHad;
    QByteArray m_old;
};

struct ViewerCase
{
    const char* szLang;
    QString sTarget;
    const char* szTitle; // the collection's and its page's title
    QString sHelpDir;    // where the collection lies
    QString sThenTarget; // a second request to the running viewer, if any
};

} // namespace

// The viewer starts while the test polls the display with short-lived
// tools. An X server that resets whenever its last client leaves refuses
// the connections that arrive meanwhile, and the viewer then ended at its
// start now and then ("could not connect to display"). A reset also drops
// the root window's properties, which shows it deterministically.
TEST(HelpAssistant, XServerKeepsItsStateWhenItsLastClientLeaves)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("xprop").isEmpty())
        << "xprop is missing (scripts/install-deps.sh installs x11-utils)";
    PrivateXvfb xvfb;
    if (!xvfb.start())
        GTEST_SKIP() << "Xvfb cannot start";
    const QString sDisplay = "-display";
    run("xprop", {sDisplay, xvfb.display(), "-root", "-f", "_SORVANTA_TEST", "8s", "-set", "_SORVANTA_TEST", "kept"});
    EXPECT_EQ(run("xprop", {sDisplay, xvfb.display(), "-root", "_SORVANTA_TEST"}).toStdString(),
              "_SORVANTA_TEST(STRING) = \"kept\"");
}

TEST(HelpAssistant, RealViewerOpensTheCollectionAtATarget)
{
    const QString sAssistant = QDir(defaultAssistantDir()).filePath("assistant");
    if (!QFileInfo(sAssistant).isExecutable())
        GTEST_SKIP() << "Qt Assistant is not installed at " << qPrintable(sAssistant)
                     << " (scripts/install-deps.sh installs qt5-assistant)";
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is missing (scripts/install-deps.sh installs it)";
    PrivateXvfb xvfb;
    if (!xvfb.start())
        GTEST_SKIP() << "Xvfb cannot start";
    // The viewer and the tools run on that display; this process stays offscreen.
    const EnvGuard display("DISPLAY", xvfb.display().toLocal8Bit());
    const EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    const QString sShots = QStringLiteral(SORVANTA_BINARY_DIR "/screenshots");
    QDir().mkpath(sShots);

    // The English help once more after the program moved to a folder with a
    // blank and "#" in its name: the viewer's copy must follow it there.
    QTemporaryDir moved;
    const QString sMovedHelp = moved.filePath("my apps #1/help");
    ASSERT_TRUE(QDir().mkpath(sMovedHelp));
    for (const char* szSuffix : {".qhc", ".qch"})
        ASSERT_TRUE(QFile::copy(HELP_DIR + "/sorvanta-1-en" + szSuffix, sMovedHelp + "/sorvanta-1-en" + szSuffix));

    const ViewerCase cases[] = {{"de", HELP_go_courseVarrel, "Sorvanta – Hilfe", HELP_DIR, HELP_microphoneHints},
                                {"en", HELP_tuning, "Sorvanta – Help", HELP_DIR, QString()},
                                {"en", HELP_language, "Sorvanta – Help", sMovedHelp, QString()}};
    for (const ViewerCase& c : cases) {
        SCOPED_TRACE(qPrintable(c.szLang + (" in " + c.sHelpDir)));
        const QString sBase = QStringLiteral("sorvanta-1-%1").arg(c.szLang);
        QString sUrl = calcHelpUrl(1, c.szLang, c.sTarget);
        QtAssistant viewer;
        viewer.setDir(defaultAssistantDir());
        viewer.setGuiLanguage(c.szLang);
        viewer.setCollectionFile(c.sHelpDir + "/" + HELP_COLL_FILE.arg(1).arg(c.szLang));
        viewer.setWorkaroundCacheDir(HELP_CACHE_DIR);
        viewer.setWorkaroundKey(GLOB_SETT_KEY_LAST_ASSIST_DIR);
        ASSERT_TRUE(viewer.showPage(sUrl));

        QElapsedTimer tStart;
        tStart.start();
        const QString sWin = waitForViewerWindow(viewer);
        ASSERT_FALSE(sWin.isEmpty()) << "no window of the help viewer after " << tStart.elapsed() << " ms; "
                                     << viewerState(viewer) << "; windows on the display: "
                                     << run("xdotool", {"search", "--name", ""}).replace('\n', ' ').toStdString();
        std::printf("the viewer's window came after %lld ms\n", tStart.elapsed());
        EXPECT_EQ(run("xdotool", {"getwindowname", sWin}).toStdString(), c.szTitle);
        QTest::qWait(1500); // the page is laid out and scrolled to its anchor
        const QString sShot =
            sShots + QStringLiteral("/help_viewer_%1%2.png").arg(c.szLang, c.sHelpDir == HELP_DIR ? "" : "_moved");
        // Written beside its place, then moved there in one step.
        const QString sPart = sShot + "." + QString::number(QCoreApplication::applicationPid());
        QProcess grab;
        grab.start(SORVANTA_SCREENGRAB, {sWin, sPart});
        EXPECT_TRUE(grab.waitForFinished(10000) && grab.exitCode() == 0 &&
                    std::rename(QFile::encodeName(sPart).constData(), QFile::encodeName(sShot).constData()) == 0)
            << "no picture of the viewer";
        if (!c.sThenTarget.isEmpty()) {
            // The next help request goes to the same viewer, on the same page.
            sUrl = calcHelpUrl(1, c.szLang, c.sThenTarget);
            // The viewer reads one command line each time data arrives on
            // its input (lines that arrive together wait for the next), and
            // handles them in turn. With its remote control's debugging on,
            // it shows a box for each command before handling it. So each
            // line is sent only once the box of the one before has been
            // seen and closed, and the box of a command after the page's
            // comes once the page has been taken.
            auto closeBox = [&](const char* szWhat) {
                const QString sBox = waitForWindow(viewer, "Debugging Remote Control");
                ASSERT_FALSE(sBox.isEmpty()) << "no box for " << szWhat << "; " << viewerState(viewer);
                run("xdotool", {"windowfocus", "--sync", sBox, "key", "Return"});
                ASSERT_TRUE(waitForWindow(viewer, "Debugging Remote Control", false).isEmpty())
                    << "the box for " << szWhat << " did not close; " << viewerState(viewer);
            };
            viewer.sendCommand("debug on;show contents");
            ASSERT_NO_FATAL_FAILURE(closeBox("the contents"));
            ASSERT_TRUE(viewer.showPage(sUrl));
            ASSERT_NO_FATAL_FAILURE(closeBox("the second page"));
            viewer.sendCommand("debug off");
            ASSERT_NO_FATAL_FAILURE(closeBox("the end of debugging"));
        }

        // Quit it as a user would; it then keeps the page it showed.
        run("xdotool", {"windowfocus", "--sync", sWin, "key", "ctrl+q"});
        QElapsedTimer t;
        t.start();
        while (viewer.isRunning() && t.elapsed() < HANG_MS)
            QTest::qWait(50);
        ASSERT_FALSE(viewer.isRunning()) << "the viewer did not quit";

        const QString sCache = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" +
                               HELP_CACHE_DIR + "/" + sBase + ".qhc";
        ASSERT_TRUE(QFile::exists(sCache)) << "no cache at " << qPrintable(sCache);
        const QString sShown = queryText(sCache, "SELECT Value FROM SettingsTable WHERE Key = ?", "LastShownPages");
        EXPECT_EQ(sShown.toStdString(), sUrl.toStdString());
        // The copy names the documentation file of this help folder.
        const QString sDocFile =
            queryText(sCache, "SELECT FilePath FROM NamespaceTable WHERE Name = ?", "com.miradon-software." + sBase);
        EXPECT_EQ(QFileInfo(QDir(QFileInfo(sCache).path()).filePath(sDocFile)).canonicalFilePath().toStdString(),
                  QFileInfo(c.sHelpDir + "/" + sBase + ".qch").canonicalFilePath().toStdString())
            << qPrintable(sDocFile);
        const QString sPage = QUrl(sShown).fileName();
        EXPECT_EQ(queryText(HELP_DIR + "/" + sBase + ".qch", "SELECT Title FROM FileNameTable WHERE Name = ?", sPage)
                      .toStdString(),
                  c.szTitle);
    }
}

// The manual holds the text of the help page: every chapter and section
// heading of the page, in its order, read back from the PDF.
TEST(HelpAssistant, BuildPrintsTheHelpPagesAsAManual)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty())
        << "pdftotext is missing (scripts/install-deps.sh installs poppler-utils)";
    const QRegularExpression reHead(QStringLiteral("<h([1-3])[^>]*>(.*?)</h\\1>"));
    for (const char* szLang : {"de", "en"}) {
        SCOPED_TRACE(szLang);
        const QString sPdf = HELP_DIR + "/" + HELP_PDF_FILE.arg(1).arg(szLang);
        QFile pdf(sPdf);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray data = pdf.readAll();
        EXPECT_TRUE(data.startsWith("%PDF-"));
        EXPECT_GE(data.count("/Type /Page\n"), 8);

        QFile page(QStringLiteral(SORVANTA_SOURCE_DIR "/help/sorvanta-%1.html").arg(szLang));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString sPage = QString::fromUtf8(page.readAll());
        // Compatibility form: the PDF's ligatures (fi, ff) become their letters.
        const QString sText =
            run("pdftotext", {"-enc", "UTF-8", sPdf, "-"}).normalized(QString::NormalizationForm_KC).simplified();
        ASSERT_FALSE(sText.isEmpty());
        int nFrom = 0, nHeads = 0;
        for (auto it = reHead.globalMatch(sPage); it.hasNext(); ++nHeads) {
            QTextDocument head;
            head.setHtml(it.next().captured(2));
            const QString sHead = head.toPlainText().simplified();
            const int nAt = sText.indexOf(sHead, nFrom);
            EXPECT_GE(nAt, 0) << "heading missing or out of order: " << sHead.toStdString();
            if (nAt >= 0)
                nFrom = nAt + sHead.size();
        }
        EXPECT_GT(nHeads, 30);
    }
}
