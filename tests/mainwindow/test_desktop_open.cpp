// Files and addresses that the program hands to the desktop: when the
// desktop refuses one (no PDF viewer, no video player, no opener at all),
// a box names it and says that no program could open it; in both languages,
// for every place that hands something over.

#include "GuiFixture.h"
#include "GuiTest.h"
#include "LanguageGuiTest.h"

#include "CourseVarrelDlg.h"
#include "DesktopOpen.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "InfoDlg.h"
#include "ModalDriver.h"
#include "TestChild.h"
#include "VideoDlg.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

QList<QUrl> g_refused;

bool refuse(const QUrl& url)
{
    g_refused << url;
    return false;
}

bool accept(const QUrl& url)
{
    g_refused << url;
    return true;
}

// Sets the stand-in for the desktop while it lives.
class CDesktopGuard
{
public:
    explicit CDesktopGuard(DesktopOpenFn fn)
    {
        g_refused.clear();
        setDesktopOpenOverride(fn);
    }
    ~CDesktopGuard() { setDesktopOpenOverride(nullptr); }
};

class DesktopOpenTest : public LanguageGuiTest
{
protected:
    QAction* helpCommand(int i) const
    {
        QMenu* pHelp = nullptr;
        for (QAction* a : w()->menuBar()->actions())
            if (a->menu())
                pHelp = a->menu(); // the last menu of the bar
        QList<QAction*> v;
        for (QAction* a : pHelp->actions())
            if (!a->isSeparator())
                v << a;
        return v.value(i);
    }
    QString noProgramFile() const
    {
        return GetParam() == QString("de") ? "Kein Programm konnte diese Datei öffnen:\n%1\n"
                                           : "No program could open this file:\n%1\n";
    }
};

} // namespace

TEST_P(DesktopOpenTest, EveryRefusedHandOverNamesTheFileInABox)
{
    build();
    QTemporaryDir dir;
    const QString sHistory = dir.filePath("History_x.rtf");
    InfoDlg info(w(), "Sorvanta", QPixmap(), "Sorvanta 1", "", "", {}, {}, sHistory);
    CourseVarrelDlg course(w());
    m_pGui->showVideoDlg(false, 0, 1);
    VideoDlg* pVideo = m_pGui->videoDlg();
    ASSERT_TRUE(pVideo);

    const QString sLang = GetParam();
    const struct
    {
        const char* szWhat;
        std::function<void()> command;
        QString sFile; // what the box names; empty: an address
        QUrl url;
    } CASES[] = {
        {"the PDF manual", [&]() { helpCommand(2)->trigger(); },
         k().getHelp()->helpDir() + QStringLiteral("/sorvanta-1-%1.pdf").arg(sLang), QUrl()},
        {"the course's sample pages",
         [&]() { emit course.findChild<QLabel*>("lbBookDemoHint")->linkActivated(CourseVarrelDlg::demoPagesUrl()); },
         QUrl(CourseVarrelDlg::demoPagesUrl()).toLocalFile(), QUrl()},
        {"the version history", [&]() { info.actHistory()->trigger(); }, sHistory, QUrl()},
        {"a video started directly",
         [&]() { emit pVideo->findChild<QLabel*>("lbStartDirect")->linkActivated("_LINK_"); },
         k().getLanguageDir(nullptr) + "/" + VIDEO_FILE[0].arg(sLang), QUrl()},
        {"a web link of the About box",
         [&]() { emit info.findChild<QLabel*>("lbTitle")->linkActivated("https://www.example.org/a b"); }, QString(),
         QUrl("https://www.example.org/a b")},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.szWhat);
        const QUrl expected = c.sFile.isEmpty() ? c.url : QUrl::fromLocalFile(c.sFile);
        {
            CDesktopGuard desktop(refuse);
            const bool bShoot = &c == &CASES[0] || &c == &CASES[4];
            CModalDriver drv([&](QWidget* pBox) {
                if (bShoot)
                    saveScreenshot(
                        pBox,
                        QStringLiteral("desktop_refused_%1_%2").arg(c.sFile.isEmpty() ? "address" : "file", sLang));
                CModalDriver::clickButton(QMessageBox::Ok)(pBox);
            });
            c.command();
            EXPECT_TRUE(drv.handled());
            EXPECT_FALSE(drv.failed());
            EXPECT_EQ(g_refused, QList<QUrl>{expected});
            const QString sNamed = c.sFile.isEmpty()
                                       ? (sLang == "de" ? QString("Kein Programm konnte diese Adresse öffnen:\n%1\n")
                                                        : QString("No program could open this address:\n%1\n"))
                                             .arg(c.url.toDisplayString())
                                       : noProgramFile().arg(QDir::toNativeSeparators(c.sFile));
            EXPECT_TRUE(drv.text().startsWith(sNamed)) << qPrintable(drv.text());
            EXPECT_EQ(drv.windowTitle(), "Sorvanta");
        }
        {
            // A desktop that opens it: no box.
            CDesktopGuard desktop(accept);
            CModalDriver drv(CModalDriver::dismiss());
            c.command();
            EXPECT_FALSE(drv.handled());
            EXPECT_EQ(g_refused, QList<QUrl>{expected});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DesktopOpenTest, ::testing::Values("de", "en"));

// The real desktop services need a real window system (the tests'
// offscreen platform opens nothing at all): these cases run in a child
// process on an X server of its own. Qt remembers the first opener it
// finds, so the case without one goes first.
const char* const XCB_CHILD_ENV = "SORVANTA_DESKTOP_XCB_CHILD";

class RealDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(XCB_CHILD_ENV))
            GTEST_SKIP() << "runs as the child of DesktopOpen.RealDesktopOnAnXServer";
    }
};

// Without any opener on the search path, Qt refuses, and the box says so
// instead of a line on stderr.
TEST_F(RealDesktop, WithoutAnOpenerRefusesWithTheBox)
{
    QTemporaryDir emptyBin, dir;
    const QString sPdf = dir.filePath("Handbuch.pdf");
    QFile f(sPdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    const bool bOpened = openWithDesktop(nullptr, QUrl::fromLocalFile(sPdf));
    qputenv("PATH", oldPath);
    EXPECT_FALSE(bOpened);
    EXPECT_TRUE(drv.handled());
    EXPECT_TRUE(drv.text().contains(sPdf)) << qPrintable(drv.text());
}

// With an opener on the search path, the file goes to it, and no box
// appears. The opener writes its arguments beside the log and then renames
// that file into place: the shell creates a file it writes to before it
// writes, and a test that saw the log appear could read it still empty.
TEST_F(RealDesktop, HandsTheFileToTheOpener)
{
    QTemporaryDir bin, dir;
    const QString sLog = bin.filePath("opened");
    QFile opener(bin.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(
        QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(sLog).toLocal8Bit());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString sPdf = dir.filePath("Handbuch mit Leerzeichen.pdf");
    QFile f(sPdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();

    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + oldPath);
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    const bool bOpened = openWithDesktop(nullptr, QUrl::fromLocalFile(sPdf));
    qputenv("PATH", oldPath);
    EXPECT_TRUE(bOpened);
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(sLog) && t.elapsed() < HANG_LIMIT_MS)
        QTest::qWait(20);
    QFile log(sLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the opener was not started";
    const QString sArg = QString::fromLocal8Bit(log.readAll()).trimmed();
    EXPECT_EQ(QUrl(sArg).toLocalFile(), sPdf) << qPrintable(sArg);
    EXPECT_FALSE(drv.handled()) << qPrintable(drv.text());
}

// An opener that is there but knows no program for the file or the address
// ends with an error after it started: the box follows, for the About box's
// version history and its web links alike, and names what was asked for.
TEST_F(RealDesktop, AnOpenerThatFindsNoProgramGivesTheBox)
{
    QTemporaryDir bin, dir;
    const QString sLog = bin.filePath("asked");
    QFile opener(bin.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n"
                         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
                     .arg(sLog)
                     .toLocal8Bit());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString sHistory = dir.filePath("History_x.rtf");
    QFile history(sHistory);
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.write("{\\rtf1 }\n");
    history.close();
    const QString sAddress = QStringLiteral("https://www.example.org/a b");

    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + oldPath);
    InfoDlg info(nullptr, "Sorvanta", QPixmap(), "Sorvanta 1", "", "", {}, {}, sHistory);
    info.show();
    const struct
    {
        const char* szWhat;
        std::function<void()> command;
        QString sNamed; // the start of the box's text
    } CASES[] = {
        {"the version history", [&]() { info.actHistory()->trigger(); },
         QString("Kein Programm konnte diese Datei öffnen:\n%1\n").arg(QDir::toNativeSeparators(sHistory))},
        {"a web link", [&]() { emit info.findChild<QLabel*>("lbTitle")->linkActivated(sAddress); },
         QString("Kein Programm konnte diese Adresse öffnen:\n%1\n").arg(QUrl(sAddress).toDisplayString())},
    };
    int nAsked = 0;
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.szWhat);
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
        c.command();
        EXPECT_TRUE(drv.waitUntilDone());
        EXPECT_TRUE(drv.text().startsWith(c.sNamed)) << qPrintable(drv.text());
        ++nAsked;
    }
    qputenv("PATH", oldPath);
    QFile log(sLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the opener was not started";
    EXPECT_EQ(QString::fromLocal8Bit(log.readAll()).trimmed().split('\n').size(), nAsked);
}

TEST(DesktopOpen, RealDesktopOnAnXServer)
{
    if (qEnvironmentVariableIsSet(XCB_CHILD_ENV))
        GTEST_SKIP() << "the child runs the real desktop's cases only";
    CTestChild child;
    QString sWhy;
    if (!child.startX(sWhy))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(XCB_CHILD_ENV, "1");
    for (const char* sz : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        child.env().remove(sz); // no desktop's own opener
    const std::string sFail = child.failure(child.runCases("RealDesktop.*", 60000), 3, "the child");
    EXPECT_TRUE(sFail.empty()) << sFail;
}
